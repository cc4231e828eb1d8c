// The editor's commands keep the plant whole, driven as a user drives them
// (menus, keys and buttons of the main window, offscreen): Reconnect on the
// two-sheet sample of examples/ keeps its manhole's line to the basin on
// sheet 2 (before, it proposed the loop 3 -> 4 -> 3, which Update refused);
// "Add a line" lays its line with its type's defaults, so the plant saves as
// laid (before, a manhole got a pipe radius of 0 and the save was refused);
// and every type's defaults, in a new project and in each shipped set, lie
// within their rows' ranges (before, the sets saved by earlier releases
// gave an open U drain or a covered trench a channel 10.16 m wide: the
// general pipe radius in cm).
#include "plantwindowsfixture.h"

#include "core/defaults.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/projectfiles.h"
#include "support/tempdir.h"

#include <QFontMetrics>
#include <QGroupBox>

#include <cmath>
#include <sstream>

namespace tarven::app {
namespace {

// Each unit's type, start unit, end unit and end point.
struct Link {
    int type, start, end, xend, yend;
    bool operator==(const Link&) const = default;
};

class EditorKeepsThePlant : public PlantWindowsFixture {
protected:
    // File > New project, then the three sheets of the two-sheet sample
    // imported through the File menu.
    void importsample() {
        clickmenu("mnufile", "cmdnew");
        const std::string examples = TARVEN_EXAMPLES_DIR;
        headless.files.answers = {examples + "autounit.txt", examples + "autocomp.txt", examples + "autowast.txt"};
        for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"})
            tarven::testing::control<QAction>(window.get(), item)->trigger();
        QTest::mouseClick(mainbutton("Command6"), Qt::LeftButton);
        ASSERT_EQ(session->project.unitcount, 5);
    }
    std::vector<Link> links() const {
        std::vector<Link> out;
        for (int n = 1; n <= session->project.unitcount; ++n) {
            const unitrec& u = session->project.units[static_cast<std::size_t>(n)];
            out.push_back({u.type, u.startunit, u.endunit, u.xend, u.yend});
        }
        return out;
    }
    std::map<std::string, std::vector<float>> allfigures() {
        std::vector<int> all;
        for (int n = 1; n <= session->project.unitcount; ++n) all.push_back(n);
        return compoundfigures(all);
    }
    paramrec record(long n) const { return session->databases.params.record(n); }
};

TEST_F(EditorKeepsThePlant, ReconnectOnTheTwoSheetSampleKeepsItsLineToTheBasin) {
    importsample();
    const std::vector<Link> before = links();
    ASSERT_EQ(before[3].end, 5); // manhole 4 leads to the basin on sheet 2
    const auto figures = allfigures();
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Return" : "OK");
        headless.messages.shown.clear();
        // With no answer scripted the box takes its default button, as Return does.
        headless.messages.answers.clear();
        if (!enter) headless.messages.answers = {platform::Answer::Ok};
        clickmenu("mnuunits", "cmdrecon");
        ASSERT_EQ(said().size(), 1u);
        EXPECT_EQ(said()[0], "No unit's links changed. Where the places on the sheets would lead the water elsewhere, "
                             "the units keep their ends:\n- unit 4 (manhole to basin) ends where unit 3 (manhole) "
                             "starts on sheet 1, but it leads to unit 5 (basin) on sheet 2: it keeps that end");
        EXPECT_TRUE(links() == before);
        expectsamefigures(figures, allfigures());
        for (const std::string& m : said()) EXPECT_EQ(m.find("loop"), std::string::npos) << m;
    }
}

TEST_F(EditorKeepsThePlant, AddALineLaysItWithItsTypesDefaultsAndThePlantSaves) {
    importsample();
    Project& p = session->project;
    window->sheet().Label6Click(1);
    // The dialog names the types it takes, then the one typed, whole at its
    // size.
    clickmenu("mnuunits", "cmdaddline");
    auto* frame = window->findChild<QGroupBox*>(QStringLiteral("Frame2"));
    ASSERT_TRUE(frame && frame->isVisible());
    auto* label13 = tarven::testing::control<QLabel>(frame, "Label13");
    auto* text6 = tarven::testing::control<QLineEdit>(frame, "Text6");
    const auto whole = [](QLabel* l) {
        const QRect need = l->fontMetrics().boundingRect(l->contentsRect(), Qt::TextWordWrap, l->text());
        return need.height() <= l->contentsRect().height() && need.width() <= l->contentsRect().width();
    };
    EXPECT_EQ(label13->text().toStdString(), "unit type number: 1 to 49 or 51 to 56");
    EXPECT_TRUE(whole(label13)) << label13->text().toStdString();
    text6->setFocus();
    text6->selectAll();
    QTest::keyClicks(text6, QStringLiteral("5"));
    EXPECT_EQ(label13->text().toStdString(), "unit type number 5: manhole");
    EXPECT_TRUE(whole(label13));
    QTest::mouseClick(tarven::testing::control<QPushButton>(frame, "Command22"), Qt::LeftButton);

    // From a lone unit to another, both laid on sheet 2, one line of each
    // kind of unit: a collection line, a channel, a treatment unit and a
    // livestock unit.
    const int types[] = {5, 1, 25, 51};
    int n = p.unitcount;
    std::vector<int> lines;
    for (int k = 0; k < 4; ++k) {
        unitrec& from = place(n + 1, 46, 1000 + 2000 * k, 5000, 1000 + 2000 * k, 5000);
        unitrec& to = place(n + 2, 46, 1000 + 2000 * k, 7000, 1000 + 2000 * k, 7000);
        from.sheet = to.sheet = 2;
        headless.messages.shown.clear();
        rangedialog("cmdaddline", -1, {n + 1, n + 2, types[k]});
        EXPECT_EQ(said(), std::vector<std::string>{});
        ASSERT_EQ(p.unitcount, n + 3);
        lines.push_back(n + 3);
        n += 3;
    }
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const unitrec& u = p.units[static_cast<std::size_t>(lines[k])];
        SCOPED_TRACE(types[k]);
        EXPECT_EQ(u.type, types[k]);
        const std::string list = record(paramrecord::typeBase + types[k]).text1.str();
        // Its rows hold their records' defaults: the manhole's pipe radius,
        // the drain's channel width in m, the clarifier's diameter.
        const auto fields = unitsheetfields(types[k]);
        for (std::size_t row = 2; row < fields.size() && row <= 19; ++row) {
            const int r = listposition(list, static_cast<int>(row));
            unitrec copy = u;
            const float* v = unitsinglevalue(copy, fields[row - 1]);
            if (r <= 0 || !v) continue;
            EXPECT_NEAR(*v, record(r).defaultvalue, 1e-6 * std::max(1.0f, std::fabs(record(r).defaultvalue)))
                << "row " << row << " " << trimright(record(r).caption.str());
        }
    }
    EXPECT_EQ(p.units[static_cast<std::size_t>(lines[0])].rad, 10.16f);
    EXPECT_NEAR(p.units[static_cast<std::size_t>(lines[1])].rad, 0.1016f, 1e-7);

    // File > Save writes it, and File > Load brings it back as laid.
    tarven::testing::TempDir dir;
    const std::string saved = dir.file("laid.wwd");
    const std::vector<unitrec> laid(p.units.begin(), p.units.begin() + p.unitcount + 1);
    headless.files.answers = {saved};
    headless.messages.answers = {platform::Answer::Ok};
    headless.messages.shown.clear();
    clickmenu("mnufile", "cmdsave");
    EXPECT_EQ(said(), std::vector<std::string>{"You may save the project files " + saved + " if you continue."});
    headless.files.answers = {saved};
    headless.messages.answers = {platform::Answer::Ok, platform::Answer::Ok};
    clickmenu("mnufile", "cmdload");
    ASSERT_EQ(p.unitcount, n);
    for (const int line : lines) {
        unitrec was = laid[static_cast<std::size_t>(line)], is = p.units[static_cast<std::size_t>(line)];
        was.tag = is.tag = {};
        EXPECT_TRUE(is == was) << "unit " << line;
    }
}

// Every type's defaults, as a new unit takes them (its type's default
// record, or the records of a type without one), lie within the expected
// range of the row that shows them and the range of the field they fill:
// in a new project, they are the rows' defaults; in each shipped set, the
// set's default records (a channel width of 10.16 m, the general pipe
// radius in cm, is no width a trench row allows).
TEST_F(EditorKeepsThePlant, EveryTypesDefaultsLieWithinTheirRowsAndFields) {
    struct Project_ {
        const char* what;
        const char *folder, *name;
    };
    const Project_ projects[] = {{"a new project", nullptr, nullptr},       {"the town plant", "town-plant", "town"},
                                 {"the refinery", "refinery-plant", "refinery"}, {"the pharma plant", "pharma-plant", "pharma"},
                                 {"the hand-laid plant", "hand-laid-plant", "myplant"}, {"the chem plant", "chem-plant", "chem"}};
    std::ostringstream wrong;
    for (const Project_& pr : projects) {
        if (pr.folder) loadplant(pr.folder, pr.name);
        else clickmenu("mnufile", "cmdnew");
        Project& p = session->project;
        // One unit of every type the type list offers, given its defaults as
        // a unit never edited is.
        const int first = p.unitcount + 1;
        int n = first - 1;
        for (int t = 1; t <= 56; ++t) {
            if (unittypelistindex(t) < 0 || t == 16) continue;
            unitrec& u = place(++n, t, 500, 500, 900, 500);
            u.stat1 = 0;
        }
        {
            DefaultsWork w = session->defaults();
            for (int k = first; k <= n; ++k) showtypedefaults(w, k);
        }
        for (int k = first; k <= n; ++k) {
            unitrec u = p.units[static_cast<std::size_t>(k)];
            const int t = u.type;
            const std::string list = record(paramrecord::typeBase + t).text1.str();
            const auto fields = unitsheetfields(t);
            for (std::size_t row = 2; row < fields.size() && row <= 19; ++row) {
                const int r = listposition(list, static_cast<int>(row));
                const float* v = unitsinglevalue(u, fields[row - 1]);
                if (r <= 0 || !v) continue;
                const paramrec rec = record(r);
                const std::string where = std::string(pr.what) + ", type " + std::to_string(t) + " row " +
                                          std::to_string(row) + " \"" + std::string(trimright(rec.caption.str())) + "\"";
                if (!pr.folder && *v != rec.defaultvalue)
                    wrong << where << ": " << *v << ", its record's default " << rec.defaultvalue << "\n";
                if (rec.low < rec.high && (*v < rec.low || *v > rec.high))
                    wrong << where << ": " << *v << " outside " << rec.low << " to " << rec.high << "\n";
                if (const std::string why = fieldvalueproblem(*v, unitfieldrange(t, fields[row - 1])); !why.empty())
                    wrong << where << ": " << *v << " " << why << "\n";
            }
        }
    }
    EXPECT_EQ(wrong.str(), "");
}

} // namespace
} // namespace tarven::app
