// An example facility brought in as a new user does it, offscreen: the three
// sheets imported through the File menu, the summaries and the unit material
// balance opened from the View menu. Every number shown agrees with what the
// unattended "auto[" name "]" mode writes for the same sheets, the units are
// drawn within the visible sheet, and no window opens in the middle of a
// report.
#include "mainwindowfixture.h"

#include "support/badsheets.h"
#include "support/batchfile.h"
#include "support/reportlines.h"
#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include "app/batch/automodes.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "platform/batchmessages.h"
#include "reports/summaries/autosummary.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/treatment.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::app {
namespace {

namespace fs = std::filesystem;
using tarven::testing::readFile;

using tarven::testing::BatchLine;

// Runs "auto[name]" on a copy of the example's sheets; the batch summary
// file by compound name.
std::map<std::string, BatchLine> batchsummary(const std::string& name) {
    tarven::testing::TempDir d;
    const std::string work = d.folder("work");
    for (const char* ext : {".unt", ".cmp", ".was"})
        fs::copy_file(std::string(TARVEN_EXAMPLES_DIR) + name + "/" + name + ext, work + name + ext);
    d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
    platform::HeadlessPlatform headless;
    platform::BatchMessageBoxes errors;
    Session s(headless.platform(errors));
    if (startup(s.databases, work, s.calc.curcompound, s.platform)) return {};
    s.loadunittypes();
    s.commandline = "auto[" + name + "]";
    EXPECT_EQ(runbatchmode(s, errors), 0) << readFile(work + "auto.err");
    return tarven::testing::batchfile(readFile(work + "auto[" + name + "].out")).bycompound;
}

class MenuImport : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        window->addReports(printer, &sums);
        window->show();
    }

    QAction* action(const char* name) const { return window->menuBar()->findChild<QAction*>(QString::fromLatin1(name)); }
    void trigger(const char* name) {
        QAction* a = action(name);
        ASSERT_TRUE(a) << name;
        a->trigger();
    }

    // Clicks entry `row` of the project compound list.
    void clickcompound(int row) {
        auto* list = window->findChild<QListWidget*>(QStringLiteral("List3"));
        ASSERT_TRUE(list);
        ASSERT_LT(row, list->count());
        list->show();
        QListWidgetItem* item = list->item(row);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        ASSERT_EQ(list->currentRow(), row);
    }

    std::vector<std::string> shown() const { return tarven::testing::shownlines(session->report); }

    // The summary I row of a compound, cut at its columns: name, rate, air,
    // removal, exit and the rest (adsorbed, error, annual emission).
    std::vector<std::string> summary1row(const std::string& compound) const {
        for (const std::string& l : shown()) {
            if (l.size() < 73 || trimends(l.substr(0, 39)) != compound) continue;
            return {compound, l.substr(39, 8), l.substr(47, 9), l.substr(56, 8), l.substr(64, 8), l.substr(72)};
        }
        return {};
    }

    // The value after `label` on the first shown line that starts with it.
    double after(const std::string& label) const {
        for (const std::string& l : shown())
            if (l.starts_with(label)) return leadingnumber(std::string_view(l).substr(label.size()));
        ADD_FAILURE() << "no line " << label;
        return 0;
    }

    // The whole round of a facility: import, summaries I and II and the
    // unit balance of the first compound, each against the batch run.
    void checkfacility(const std::string& name, int units) {
        const std::map<std::string, BatchLine> batch = batchsummary(name);
        ASSERT_FALSE(batch.empty());

        const std::vector<std::string> boxes = importfacility(name);
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_TRUE(boxes[0].starts_with(std::to_string(units) + " units read from ")) << boxes[0];
        EXPECT_TRUE(boxes[1].starts_with(std::to_string(batch.size()) + " compounds read from ")) << boxes[1];
        for (const std::string& b : boxes) EXPECT_EQ(std::count(b.begin(), b.end(), '\n'), 1) << "a problem: " << b;

        // The drawing spans the visible sheet: the units' start points lie
        // inside the canvas and cover a good share of its width.
        auto* canvas = window->findChild<QWidget*>(QStringLiteral("Picture1"));
        ASSERT_TRUE(canvas);
        int left = canvas->width(), right = 0, top = canvas->height(), bottom = 0;
        for (int u = 1; u <= session->project.unitcount; ++u) {
            const unitrec& unit = session->project.units[static_cast<std::size_t>(u)];
            if (unit.sheet != 1 || unit.type == 0) continue;
            const int x = window->scale().px(unit.xstart), y = window->scale().px(unit.ystart);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        EXPECT_GE(left, 0);
        EXPECT_LE(right, canvas->width());
        EXPECT_GE(top, 0);
        EXPECT_LE(bottom, canvas->height());
        EXPECT_GT(right - left, canvas->width() / 2) << "the units crowd into a corner";
        window->grab().save(QString::fromStdString(std::string(TARVEN_BINARY_DIR) + "/menu-import-" + name + ".png"));

        // A list command that opens the compound editor leaves that mode
        // behind; no report may open a window in its middle.
        session->window.listclickmode = 1;

        // Summary I: each compound's rate and shares as the batch file has them.
        headless.messages.shown.clear();
        trigger("cmdoverall");
        for (const auto& m : headless.messages.shown) ADD_FAILURE() << "a box in the summary: " << m.text;
        // The report window opens over the main window, below its menu bar,
        // wide enough for the report's widest line.
        QWidget* report = window->reportHost()->reportwindow();
        ASSERT_TRUE(report);
        const QRect r = report->frameGeometry();
        EXPECT_GE(r.top(), window->menuBar()->mapToGlobal(QPoint(0, window->menuBar()->height())).y());
        EXPECT_TRUE(window->frameGeometry().contains(r.center())) << "the report opened away from the window";
        // The summaries' rates are of all that enters, what livestock units
        // form included; the file's loads are those of the wastes: the two
        // stand in the ratio of the whole load to the wastes' load.
        const auto wholeload = [&](const std::string& compound) {
            for (int i = 1; i <= lastCompound; ++i)
                if (trimright(session->project.compounds[static_cast<std::size_t>(i)].name) == compound) {
                    const reports::compoundsumrec t = sums.sums(i);
                    return t.sumWaste > 0 ? static_cast<double>(systemload(t)) / t.sumWaste : 1.0;
                }
            return 1.0;
        };
        for (const auto& [compound, b] : batch) {
            SCOPED_TRACE(name + " " + compound);
            const std::vector<std::string> c = summary1row(compound);
            ASSERT_GE(c.size(), 6u) << [&] {
                std::string all;
                for (const std::string& l : shown()) all += l + "\n";
                return all;
            }();
            const double rate = leadingnumber(c[1]);
            const double emitted = b.emitted * wholeload(compound);
            EXPECT_NEAR(rate * reports::poundsPerYearPerGram, emitted, 0.006 * emitted + 1e-9);
            EXPECT_NEAR(leadingnumber(c[2]), b.emitted / b.entering, 1e-5);
            EXPECT_NEAR(leadingnumber(c[3]), b.removed / b.entering, 1e-4);
            // Adsorbed, the error and the annual emission share the last cell;
            // the exit column and the adsorbed share make up the exits' share.
            const std::string last = c[5];
            const std::size_t paren = last.find('(');
            ASSERT_NE(paren, std::string::npos);
            const double adsorbed = leadingnumber(last.substr(0, 8));
            EXPECT_NEAR(leadingnumber(c[4]) + adsorbed, b.exits / b.entering, 2e-4);
            // A balance that closes shows an error of 0, without a sign.
            const std::string errortext(trimends(last.substr(8, paren - 8)));
            EXPECT_EQ(errortext.find('-'), std::string::npos) << errortext;
            const double error = leadingnumber(errortext);
            EXPECT_NEAR(error, 1 - leadingnumber(c[2]) - leadingnumber(c[3]) - leadingnumber(c[4]) - adsorbed, 3e-4);
            EXPECT_NEAR(leadingnumber(std::string_view(last).substr(paren + 1)), rate * reports::megagramsPerYear,
                        0.006 * rate * reports::megagramsPerYear + 1e-9);
        }

        // Summary II: the same rates and air fractions in its fixed columns.
        trigger("cmdemissumII");
        for (const auto& [compound, b] : batch) {
            SCOPED_TRACE(name + " II " + compound);
            bool found = false;
            for (const std::string& l : shown()) {
                if (l.size() < 60 || trimends(l.substr(0, 39)) != compound) continue;
                found = true;
                const double rate = leadingnumber(l.substr(39, 10));
                const double emitted = b.emitted * wholeload(compound);
                EXPECT_NEAR(rate * reports::poundsPerYearPerGram, emitted, 0.006 * emitted + 1e-9);
                EXPECT_NEAR(leadingnumber(l.substr(49, 10)), b.emitted / b.entering, 1e-5);
                const double perday = emitted / reports::poundsPerYearPerGram * 86400 / 454;
                EXPECT_NEAR(leadingnumber(l.substr(59, 10)), perday, 1e-4 * perday + 1e-5);
            }
            EXPECT_TRUE(found);
        }

        // The unit balance of the first compound, chosen after the summaries
        // left the results of another: calculated for the compound it names.
        clickcompound(0);
        trigger("cmdmatbal");
        const std::string first(trimright(session->project.compounds[1].name));
        const std::vector<std::string> balance = shown();
        ASSERT_GT(balance.size(), 2u);
        EXPECT_NE(balance[1].find(first), std::string::npos) << balance[1];
        const BatchLine& b = batch.at(first);
        EXPECT_NEAR(after("Fraction lost to the air "), b.emitted / b.entering, 2e-6) << [&] {
            std::string all;
            for (const std::string& l : balance) all += l + "\n";
            return all;
        }();
        EXPECT_NEAR(after("Fraction error in overall material balance "), 0, 1e-5);
    }

    reports::EngineSums sums{session->compoundsums};
};

// A title typed for a sheet stays with it when the user goes to another
// sheet and back.
TEST_F(MenuImport, ASheetKeepsTheTitleTypedForIt) {
    auto tab = [&](int i) {
        for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("Label6")))
            if (l->property("index").toInt() == i) return l;
        return static_cast<QLabel*>(nullptr);
    };
    ASSERT_TRUE(tab(0) && tab(1));
    QTest::mouseClick(tab(0), Qt::LeftButton, {}, tab(0)->rect().center());
    auto* title = window->findChild<QLineEdit*>(QStringLiteral("Text1"));
    ASSERT_TRUE(title);
    ASSERT_TRUE(title->isVisible());
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("drains of the east block"));
    QTest::mouseClick(tab(1), Qt::LeftButton, {}, tab(1)->rect().center());
    EXPECT_EQ(title->text(), QString());
    QTest::keyClicks(title, QStringLiteral("treatment"));
    QTest::mouseClick(tab(0), Qt::LeftButton, {}, tab(0)->rect().center());
    EXPECT_EQ(title->text().trimmed(), QStringLiteral("drains of the east block"));
    QTest::mouseClick(tab(1), Qt::LeftButton, {}, tab(1)->rect().center());
    EXPECT_EQ(title->text().trimmed(), QStringLiteral("treatment"));
}

// The dark pixels of an image: the ink of black text on a light ground.
int inkof(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// The municipal plant's compound, tetrachloroethylene, is wider than the
// column beside the canvas that names the active compound: it shows whole,
// broken over two lines, with all the ink of the name written out in one
// line on a wide page.
TEST_F(MenuImport, TheActiveCompoundsNameShowsWholeInItsColumn) {
    importfacility("municipal");
    auto* list = window->findChild<QListWidget*>(QStringLiteral("List3"));
    auto* label = window->findChild<QLabel*>(QStringLiteral("Label3"));
    ASSERT_TRUE(list && label);
    int row = 0;
    while (row < list->count() && !list->item(row)->text().contains(QStringLiteral("tetrachloroethylene"))) ++row;
    clickcompound(row);
    ASSERT_EQ(label->text().trimmed().toStdString(), "tetrachloroethylene");
    ASSERT_TRUE(label->isVisible());
    ASSERT_GT(label->fontMetrics().horizontalAdvance(label->text().trimmed()), label->contentsRect().width());
    const QImage shown = label->grab().toImage();
    shown.save(QString::fromStdString(std::string(TARVEN_BINARY_DIR) + "/menu-import-compound-name.png"));
    QImage whole(4 * label->fontMetrics().horizontalAdvance(label->text()), 4 * label->fontMetrics().height(),
                 QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
        QPainter p(&whole);
        p.setFont(label->font());
        p.setPen(Qt::black);
        p.drawText(label->fontMetrics().height(), 2 * label->fontMetrics().height(), label->text());
    }
    const int all = inkof(whole);
    ASSERT_GT(all, 0);
    EXPECT_GT(inkof(shown), 0.9 * all) << "of " << all;
}

TEST_F(MenuImport, TheProcessFacilityShowsWhatTheUnattendedRunWrites) { checkfacility("process", 10); }

// The balances are of the compound the main window names: the first of the
// list right after the imports, the one clicked afterwards, also when a
// summary over all compounds ran in between.
TEST_F(MenuImport, BalancesAreOfTheCompoundTheWindowNames) {
    importfacility("process");
    auto* label = window->findChild<QLabel*>(QStringLiteral("Label3"));
    auto* list = window->findChild<QListWidget*>(QStringLiteral("List3"));
    ASSERT_TRUE(label && list);
    auto named = [&] { return std::string(trimright(label->text().toStdString())); };
    auto heading = [&] { return shown().size() > 1 ? shown()[1] : std::string(); };
    EXPECT_EQ(named(), "benzene");
    EXPECT_EQ(list->currentRow(), 0);
    for (const char* report : {"cmdmatbal", "cmdus"}) {
        SCOPED_TRACE(report);
        trigger(report);
        EXPECT_NE(heading().find("benzene"), std::string::npos) << heading();
        EXPECT_EQ(named(), "benzene");
    }

    clickcompound(1);
    EXPECT_EQ(named(), "toluene");
    window->grab().save(QString::fromStdString(std::string(TARVEN_BINARY_DIR) + "/menu-import-named-compound.png"));
    trigger("cmdoverall");
    for (const char* report : {"cmdus", "cmdmatbal"}) {
        SCOPED_TRACE(report);
        trigger(report);
        EXPECT_NE(heading().find("toluene"), std::string::npos) << heading();
        EXPECT_EQ(heading().find("benzene"), std::string::npos) << heading();
        EXPECT_EQ(named(), "toluene");
    }
    // The compound balance's loading is toluene's: what the two drain hubs'
    // wastes bring of it.
    trigger("cmdus");
    const double loading = after("Total loading of compound   ");
    const wasterec& a = session->project.wastes[1];
    const wasterec& b = session->project.wastes[2];
    EXPECT_NEAR(loading, (a.flow * a.conc[2] + b.flow * b.conc[2]) / 1000, 1e-6);
    // The report window, open since the first report, draws this one.
    auto* report = window->reportHost()->reportwindow();
    ASSERT_TRUE(report);
    const auto& drawn = report->drawnLines();
    ASSERT_GT(drawn.size(), 1u);
    std::string second;
    for (const auto& run : drawn[1]) second += run.text;
    EXPECT_NE(second.find("toluene"), std::string::npos) << second;
    report->grab().save(QString::fromStdString(std::string(TARVEN_BINARY_DIR) + "/menu-import-compound-balance.png"));
}

TEST_F(MenuImport, TheFarmShowsOneAmmoniaShareAndEmissionEverywhere) { checkfacility("farm", 5); }

} // namespace
} // namespace tarven::app

namespace tarven::app {
namespace {

// A units sheet of the process facility with two refused lines, chosen
// through File > "Import units spreadsheet .txt file": the drain hub B's
// length (field 14) reads "abc" and the oil-water separator's oil-film
// fraction (field 19) is -0.5. The other lines were taken, units 2 and 7
// left empty (or as they were), and on an empty project the lift station's
// run was drawn to the sheet's corner. Now nothing is taken: the project,
// its drawing and its label stay as they were, on an empty project and on
// the facility imported before, and one box names both lines.
TEST_F(MenuImport, ARefusedUnitsSheetLeavesTheProjectAndItsDrawingAsTheyWere) {
    tarven::testing::TempDir d;
    std::string units = readFile(std::string(TARVEN_EXAMPLES_DIR) + "process/process.unt");
    const std::string hubB = "drain hub B\t25\t0\t45.6\t";
    const std::string film = "19.81\t3.96\t1.68\t0\t0\t0\t";
    const std::size_t b = units.find(hubB), f = units.find(film);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(f, std::string::npos);
    ASSERT_LT(b, f);
    units.replace(f, film.size(), "19.81\t3.96\t1.68\t0\t0\t-0.5\t");
    units.replace(b, hubB.size(), "drain hub B\t25\t0\tabc\t");
    // Three heading lines, as the menu's sheets have them.
    d.write("refused.unt", "units\r\nof the\r\nprocess\r\n" + units);
    const std::string path = d.file("refused.unt");

    auto* canvas = window->findChild<QWidget*>(QStringLiteral("Picture1"));
    auto* label = window->findChild<QLabel*>(QStringLiteral("Label8"));
    ASSERT_TRUE(canvas && label);
    for (const bool facility : {false, true}) {
        SCOPED_TRACE(facility ? "over the facility" : "on an empty project");
        if (facility) {
            importfacility("process"); // back from the waste grid to the sheet
        } else {
            click(3000, 3000); // the start screen's click: an empty project
        }
        ASSERT_TRUE(canvas->isVisible());
        QApplication::processEvents();
        const auto before = std::make_unique<Project>(session->project);
        const QImage drawn = canvas->grab().toImage();
        const QString caption = label->text();

        headless.files.answers = {path};
        headless.messages.shown.clear();
        clickmenu("mnufile", "cmdimportspreadsheet");

        ASSERT_EQ(headless.files.answers.size(), 0u) << "the file dialog was not asked";
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text,
                  "Nothing was imported from " + path + ": the project is as it was.\n" + path +
                      " line 6: unit 2 (type 3): field 14 \"opening area, cm2\" text \"abc\" is not a number\n" + path +
                      " line 11: unit 7 (type 21): field 19 \"oil-film fraction, fraction\" value -0.5 is not a "
                      "fraction from 0 to 1\n");
        EXPECT_EQ(projectimage(session->project), projectimage(*before));
        EXPECT_EQ(session->project.units, before->units); // positions and runs as drawn
        EXPECT_EQ(session->project.needupdate, before->needupdate);
        EXPECT_EQ(label->text(), caption);
        EXPECT_EQ(canvas->grab().toImage(), drawn);
        window->grab().save(QString::fromStdString(std::string(TARVEN_BINARY_DIR) + "/menu-import-refused-" +
                                                   (facility ? "facility" : "empty") + ".png"));
    }
}

// The example sheets with one field or line no sheet may hold (a text where
// a number belongs, a number no unit, waste or type can have, a wind no air
// can have, a sheet that holds nothing), each chosen in its File menu import
// over the process facility: one box names line, waste, unit or compound,
// field and value, and the project, its drawing, its waste grid, its
// compound list and the sheet file stay as they were.
TEST_F(MenuImport, RefusedExampleSheetsChangeNothing) {
    importfacility("process"); // back from the waste grid to the sheet
    auto* canvas = window->findChild<QWidget*>(QStringLiteral("Picture1"));
    auto* grid = window->findChild<QTableWidget*>(QStringLiteral("Grid1"));
    auto* list = window->findChild<QListWidget*>(QStringLiteral("List3"));
    ASSERT_TRUE(canvas && grid && list);
    auto compounds = [&] {
        std::vector<QString> out;
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text());
        return out;
    };
    const std::vector<QString> listed = compounds();
    ASSERT_FALSE(listed.empty());
    ASSERT_TRUE(canvas->isVisible());
    QApplication::processEvents();
    const auto before = std::make_unique<Project>(session->project);
    const QImage drawn = canvas->grab().toImage();
    const QString solids = grid->item(1, 1) ? grid->item(1, 1)->text() : QString();
    ASSERT_FALSE(solids.isEmpty());

    const std::string bad = std::string(TARVEN_EXCHANGE_FIXTURES) + "bad-sheets/";
    for (const tarven::testing::BadSheet& c : tarven::testing::badsheets) {
        SCOPED_TRACE(c.fixture);
        // Each sheet is imported from its own item.
        const std::string_view ext = c.ext;
        const char* item = ext == ".was"   ? "cmdwasteimporttxt"
                           : ext == ".cmp" ? "cmdcompdimporttxt"
                                           : "cmdimportspreadsheet";
        const std::string path = bad + c.fixture;
        const std::string content = readFile(path);
        headless.files.answers = {path};
        headless.messages.shown.clear();
        clickmenu("mnufile", item);

        ASSERT_EQ(headless.files.answers.size(), 0u) << "the file dialog was not asked";
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text,
                  "Nothing was imported from " + path + ": the project is as it was.\n" + path +
                      (c.menusaid ? c.menusaid : c.said) + "\n");
        EXPECT_EQ(projectimage(session->project), projectimage(*before));
        EXPECT_EQ(session->project.units, before->units);
        EXPECT_EQ(session->project.wastes, before->wastes);
        EXPECT_EQ(canvas->grab().toImage(), drawn);
        EXPECT_EQ(grid->item(1, 1) ? grid->item(1, 1)->text() : QString(), solids);
        EXPECT_EQ(compounds(), listed);
        EXPECT_EQ(readFile(path), content);
        window->grab().save(QString::fromStdString(std::string(TARVEN_BINARY_DIR) + "/menu-import-bad-" +
                                                   c.fixture + ".png"));
    }
}

// A file that is no waste print file (fewer than its three heading lines, or
// none), or one whose second waste number names no waste, is refused before
// the waste grid and the compound list are cleared: waste 1, the compounds
// and what a save writes stay as they were.
TEST_F(MenuImport, ARefusedWastePrintFileChangesNothing) {
    importfacility("process");
    auto* grid = window->findChild<QTableWidget*>(QStringLiteral("Grid1"));
    auto* list = window->findChild<QListWidget*>(QStringLiteral("List3"));
    ASSERT_TRUE(grid && list);
    ASSERT_GT(list->count(), 0);
    auto cells = [&] {
        std::vector<QString> out;
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 4; ++c) out.push_back(grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return out;
    };
    const std::vector<QString> shownbefore = cells();
    ASSERT_FALSE(shownbefore[1 * 4 + 1].isEmpty());
    const int compounds = list->count();
    const auto before = std::make_unique<Project>(session->project);
    const std::string listfile = session->listfile;

    tarven::testing::TempDir d;
    // Print files of a waste 1 and then a waste number no waste has (0, -0,
    // .5, -1, a text, nothing): the grid and the compounds were replaced by
    // waste 1 of the file.
    auto printfile = [](const std::string& lead) {
        const std::string heading = "WASTE PRINT\r\nsampling programme\r\n3  numbered wastes\r\n";
        auto line = [](const std::string& w, const std::string& compound, const std::string& number) {
            std::string l = w;
            l.resize(2, ' ');
            l += std::string(9, ' ') + "60" + compound + std::string(33 - compound.size(), ' ');
            l += std::string(10 - number.size(), ' ') + number + std::string(15, ' ') + "5" + "Plant A";
            return l + "\r\n";
        };
        return heading + line("1", "Benzene", "95") + line(lead, "Toluene", "150");
    };
    std::vector<std::string> bodies = {"", "heading\r\n", "one\r\ntwo\r\n"};
    for (const char* lead : {" 0", "-0", ".5", "-1", "na", ""}) bodies.push_back(printfile(lead));
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        d.write("short.prn", body);
        headless.files.answers = {d.file("short.prn")};
        headless.messages.shown.clear();
        headless.messages.answers = {platform::Answer::Ok, platform::Answer::Ok};
        clickmenu("mnuwaste", "cmdwasteprint");
        ASSERT_EQ(headless.files.answers.size(), 0u) << "the file dialog was not asked";
        ASSERT_FALSE(headless.messages.shown.empty());
        const std::string& said = headless.messages.shown.back().text;
        EXPECT_TRUE(said.find("nothing was imported") != std::string::npos ||
                    said.find("nothing of the file is imported") != std::string::npos)
            << said;
        EXPECT_EQ(cells(), shownbefore);
        EXPECT_EQ(list->count(), compounds);
        EXPECT_EQ(projectimage(session->project), projectimage(*before));
        EXPECT_EQ(session->listfile, listfile);
    }
    window->grab().save(QString::fromStdString(std::string(TARVEN_BINARY_DIR) + "/waste-print-refused.png"));
}

// File > Import of a units sheet over a project that holds a water
// diversion laid by hand (from manhole 2 of the process facility), which
// the sheet does not name: the diversion keeps its name and fields. (The
// import gave every unit whose parameters were never set its type's
// defaults: the diversion was renamed "def.water diversio".)
TEST_F(MenuImport, AUnitTheSheetDoesNotNameKeepsItsNameAndFields) {
    importfacility("process");
    const unitrec& manhole = session->project.units[5];
    window->sheet().Label6Click(manhole.sheet - 1);
    const int count = session->project.unitcount;
    choosetype(47); // water diversion
    const QPoint from = at(manhole.xstart, manhole.ystart), to = at(manhole.xstart + 200, manhole.ystart + 1500);
    QTest::mousePress(window->canvas(), Qt::LeftButton, {}, from);
    QTest::mouseMove(window->canvas(), (from + to) / 2);
    QTest::mouseMove(window->canvas(), to);
    QTest::mouseRelease(window->canvas(), Qt::LeftButton, {}, to);
    ASSERT_EQ(session->project.unitcount, count + 1);
    const int laid = count + 1;
    const unitrec before = session->project.units[static_cast<std::size_t>(laid)];
    ASSERT_EQ(before.type, 47);
    ASSERT_EQ(before.stat1, 0);

    const std::string sheet = std::string(TARVEN_EXAMPLES_DIR) + "process/process.unt";
    headless.files.answers = {sheet};
    headless.messages.shown.clear();
    clickmenu("mnufile", "cmdimportspreadsheet");
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, std::to_string(count) + " units read from " + sheet + ".\n");
    tarven::testing::grabWindow(window.get(), "menu-import-keeps-laid-diversion");

    const unitrec& after = session->project.units[static_cast<std::size_t>(laid)];
    EXPECT_EQ(after.name, before.name);
    EXPECT_NE(std::string(trimright(after.name)), "def.water diversio");
    unitrec placed = before; // its end point follows its end unit, as every unit's does
    placed.xend = after.xend;
    placed.yend = after.yend;
    EXPECT_TRUE(after == placed) << "the sheet changed a unit it does not name";
}

} // namespace
} // namespace tarven::app
