// The editor does what it advises and says what it does, offscreen through
// the canvas's own mouse events, the menus and the "Update" button:
// Update's advice to reconnect a vent link puts that link where it says and
// moves no other; a vent link's design flow says what it does at the unit
// the link starts from, and a link that will carry nothing is named; a unit
// window's red line names the number its unit holds now; a notice of a
// link passed over is given once per Update, not again by each report.
#include "plantwindowsfixture.h"

#include "core/numtext.h"
#include "engine/driver.h"
#include "support/reportlines.h"
#include "support/windowtest.h"
#include "unitinput/ui/frmproperty.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;

class EditorAdvice : public PlantWindowsFixture {
protected:
    const unitrec& unit(int n) const { return session->project.units[static_cast<std::size_t>(n)]; }
    // The boxes "Update" shows.
    std::vector<std::string> updatesays() {
        headless.messages.shown.clear();
        update();
        return said();
    }
    // Each unit's links and places, units 1 to `last`.
    struct Placed {
        int type, start, end, xs, ys, xe, ye;
        bool operator==(const Placed&) const = default;
    };
    std::vector<Placed> network(int last) const {
        std::vector<Placed> out;
        for (int n = 1; n <= last; ++n) {
            const unitrec& u = unit(n);
            out.push_back({u.type, u.startunit, u.endunit, u.xstart, u.ystart, u.xend, u.yend});
        }
        return out;
    }
    // The three sheets of `unitsheet` beside the plant `folder`/`name`'s
    // compounds and wastes, imported through the File menu.
    void importsheets(const std::string& unitsheet, const std::string& folder, const std::string& name) {
        const std::string base = std::string(TARVEN_FACILITY_FIXTURES) + folder + "/" + name;
        headless.files.answers = {unitsheet, base + ".cmp", base + ".was"};
        for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"})
            control<QAction>(window.get(), item)->trigger();
        QTest::mouseClick(mainbutton("Command6"), Qt::LeftButton);
        window->sheet().Label6Click(0);
    }
    // The property sheet of unit `n` (Units > "Unit property edit"), the
    // pointer in its row `row`; the help line it shows.
    std::string helpline(int n, int row) {
        openunit(n);
        unitinput::ui::FrmProperty* w = window->propertyWindow();
        EXPECT_TRUE(w && w->isVisible());
        if (!w) return {};
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        QLineEdit* box = nullptr;
        for (QLineEdit* e : w->findChildren<QLineEdit*>(QStringLiteral("text1")))
            if (e->property("index").toInt() == row) box = e;
        EXPECT_TRUE(box);
        if (!box) return {};
        box->setFocus();
        QApplication::processEvents();
        return control<QLabel>(w, "Label2")->text().toStdString();
    }
    // The row of the sheet on show whose text is typed over with `typed`;
    // the help line after.
    std::string typeinrow(int row, const char* typed) {
        unitinput::ui::FrmProperty* w = window->propertyWindow();
        for (QLineEdit* e : w->findChildren<QLineEdit*>(QStringLiteral("text1")))
            if (e->property("index").toInt() == row) {
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, QString::fromLatin1(typed));
            }
        return control<QLabel>(w, "Label2")->text().toStdString();
    }
};

std::size_t occurrences(const std::vector<std::string>& texts, const std::string& part) {
    std::size_t n = 0;
    for (const std::string& t : texts)
        for (std::size_t at = t.find(part); at != std::string::npos; at = t.find(part, at + 1)) ++n;
    return n;
}

// The refinery: drain hub B (2) ends where the lift station (3) starts; the
// station's end is the force main's (4) start, where its vent links 12 and
// 13 start. A vent link laid from hub B's end to that point is joined to
// link 13's start (the new link 14: start 2, end 13), and Update refuses it
// advising Reconnect to put its end on the force main. Before, Reconnect
// left link 14 ending at link 13 and turned link 13's start from the lift
// station to link 14, without a word, and the next Update calculated that
// other network. Followed, the advice now puts link 14's end on the force
// main and leaves every other unit as it was before the link was laid; it
// says too that Update refuses a link there, and Update then does, naming it.
TEST_F(EditorAdvice, ReconnectDoesWhatUpdatesAdviceSays) {
    loadplant("refinery-plant", "refinery");
    ASSERT_EQ(session->project.unitcount, 13);
    ASSERT_EQ(unit(2).endunit, 3);
    ASSERT_EQ(unit(4).type, 14);
    ASSERT_EQ(unit(13).startunit, 3);
    ASSERT_EQ(unit(12).startunit, 3);
    ASSERT_EQ(unit(13).xstart, unit(4).xstart);
    ASSERT_EQ(unit(13).ystart, unit(4).ystart);
    const std::vector<Placed> before = network(13);
    window->sheet().Label6Click(0);
    choosetype(16);
    headless.messages.shown.clear();

    layline(unit(2).xend, unit(2).yend, unit(4).xstart, unit(4).ystart);
    ASSERT_EQ(session->project.unitcount, 14);
    ASSERT_EQ(unit(14).type, 16);
    ASSERT_EQ(unit(14).startunit, 2);
    ASSERT_EQ(unit(14).endunit, 13);
    const std::string link = session->project.unitcalled(14);
    const std::string refusal = "To put the end of " + link +
                                " back on unit 4 (force main), whose start it lies on, choose Units > \"Reconnect "
                                "units\". Update refuses it there too: it ends at unit 4 (force main), a pressure "
                                "conduit, which runs full and has no headspace to take the gas in.";
    std::vector<std::string> says = updatesays();
    ASSERT_EQ(says.size(), 1u);
    const std::string named = "U" + link.substr(1);
    EXPECT_NE(says[0].find(named + " ends at unit 13"), std::string::npos) << says[0];
    EXPECT_NE(says[0].find(refusal), std::string::npos) << says[0];
    EXPECT_FALSE(resultsfresh(session->project, session->calc));

    // As the advice says.
    clickmenu("mnuunits", "cmdrecon");
    EXPECT_EQ(network(13), before);
    EXPECT_EQ(unit(14).startunit, 2);
    EXPECT_EQ(unit(14).endunit, 4);
    says = updatesays();
    ASSERT_EQ(says.size(), 1u);
    EXPECT_NE(says[0].find(named + " ends at unit 4 (force main), a pressure conduit"), std::string::npos) << says[0];
    EXPECT_EQ(says[0].find("Reconnect"), std::string::npos) << says[0];
    EXPECT_FALSE(resultsfresh(session->project, session->calc));
}

// A vent link laid by hand takes the type's design flow, 0. From the process
// example's manhole 2 (5) to the aerated basin (8) it carries nothing (a
// manhole's link draws its design flow), while its sheet said "0 takes
// all", and Update said nothing. The town's "clarifier vent" (13) from the
// covered primary clarifier, given the flow 0, takes all the clarifier gives
// off. Each sheet says what its flow does at the unit the link starts from; the
// manhole's link says that it will carry nothing, until it is given a flow.
TEST_F(EditorAdvice, ALinksFlowOfZeroSaysWhatItDoesAtItsStartUnit) {
    importfacility("process");
    window->sheet().Label6Click(0);
    choosetype(16);
    const int laid = session->project.unitcount + 1;
    layline(unit(5).xend, unit(5).yend, unit(8).xstart, unit(8).ystart);
    ASSERT_EQ(unit(laid).type, 16);
    ASSERT_EQ(unit(laid).startunit, 5);
    ASSERT_EQ(unit(laid).endunit, 8);
    ASSERT_EQ(unit(laid).cmr, 0.0f);
    const std::string called = "Vent link " + session->project.unitcalled(laid).substr(5);
    const std::string nothing = called + " will carry nothing: it draws its design flow, 0 cm3/s, from unit 5 "
                                         "(manhole 2). Give it the flow it draws.";

    update();
    ASSERT_TRUE(resultsfresh(session->project, session->calc));
    EXPECT_EQ(session->calc.unitresults[static_cast<std::size_t>(laid)].gmvent, 0.0f);

    constexpr int flowrow = 4;
    std::string help = helpline(laid, flowrow);
    EXPECT_NE(help.find("The link draws this flow from the headspace of unit 5 (manhole 2); 0 draws nothing."),
              std::string::npos)
        << help;
    EXPECT_NE(help.find(nothing), std::string::npos) << help;
    EXPECT_EQ(help.find("takes all"), std::string::npos) << help;
    help = typeinrow(flowrow, "500");
    EXPECT_EQ(help.find("will carry nothing"), std::string::npos) << help;
    QTest::mouseClick(control<QPushButton>(window->propertyWindow(), "Command1"), Qt::LeftButton);
    ASSERT_EQ(unit(laid).cmr, 500.0f);
    update();
    EXPECT_GT(session->calc.unitresults[static_cast<std::size_t>(laid)].gmvent, 0.0f);

    loadplant("town-plant", "town");
    ASSERT_EQ(unit(13).type, 16);
    ASSERT_EQ(unit(13).startunit, 4);
    helpline(13, flowrow);
    help = typeinrow(flowrow, "0");
    EXPECT_NE(help.find("The link takes the gas unit 4 (" + std::string(unit(4).name.trimmed()) +
                        ") gives off up to this flow, the rest leaving to the air there; 0 takes all the unit gives "
                        "off."),
              std::string::npos)
        << help;
    EXPECT_EQ(help.find("will carry nothing"), std::string::npos) << help;
    QTest::mouseClick(control<QPushButton>(window->propertyWindow(), "Command1"), Qt::LeftButton);
    ASSERT_EQ(unit(13).cmr, 0.0f);
    update();
    EXPECT_GT(session->calc.unitresults[13].gmvent, 0.0f);
}

// A unit window opened on a unit not calculated says so in its red line.
// After Units > "Renumber a unit set" (the refinery's steam stripper 6 to
// 10) or File > "compress line set" (the pharma plant's exit 9 deleted, its
// condenser 10 closing the gap) the caption showed the new number while the
// red line kept "Unit 6 is not calculated ...". Both name the number the
// unit holds now.
TEST_F(EditorAdvice, AWindowsRedLineNamesTheNumberItsUnitHoldsNow) {
    const struct {
        const char* what;
        const char* plant;
        const char* window;
        int unit;
        std::function<void()> operation;
        int now;
    } cases[] = {
        {"the steam stripper, renumbered", "refinery-plant", "frmStripper", 6,
         [this] { rangedialog("cmdrenumber", 0, {6, 10}); }, 10},
        {"the condenser, the gaps closed", "pharma-plant", "frmcondenser", 10,
         [this] {
             rangecommand("cmddeleteline", 9);
             clickmenu("mnufile", "cmdcrpmress");
         },
         9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loadplant(c.plant, c.plant == std::string("refinery-plant") ? "refinery" : "pharma");
        openunit(c.unit);
        const QPointer<QWidget> w = shown(c.window);
        ASSERT_TRUE(w);
        const auto redline = [&](int n) {
            return "Unit " + std::to_string(n) + " is not calculated for the project as it stands";
        };
        ASSERT_NE(label(w, "calculated").find(redline(c.unit)), std::string::npos) << label(w, "calculated");
        c.operation();
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_TRUE(w->windowTitle().toStdString().ends_with("unit " + numtext(c.now))) << w->windowTitle().toStdString();
        EXPECT_NE(label(w, "calculated").find(redline(c.now)), std::string::npos) << label(w, "calculated");
        EXPECT_EQ(label(w, "calculated").find(redline(c.unit)), std::string::npos) << label(w, "calculated");
        w->close();
        QApplication::processEvents();
    }
}

// The town with a second link from its covered primary clarifier (link 15
// to the lift station, beside the clarifier vent 13): the clarifier hands
// all its gas to link 13, and the notice naming link 15 was given by the
// Update and again by every report that calculates the compounds. It is
// given once by each Update, and by no report while the layout is as it
// was.
TEST_F(EditorAdvice, ANoticeOfAPassedOverLinkIsGivenOncePerUpdate) {
    importsheets(std::string(TARVEN_FACILITY_FIXTURES) + "vent-links/town-link-15-primary-clarifier-to-lift-station.unt",
                 "town-plant", "town");
    const std::string notice = "carries none of what";
    std::vector<std::string> says = updatesays();
    EXPECT_EQ(occurrences(says, notice), 1u) << tarven::testing::joined(says);
    const auto report = [&] {
        headless.messages.shown.clear();
        clickmenu("mnuview", "cmdoverall");
        if (QWidget* r = window->reportHost()->reportwindow()) r->close();
        QApplication::processEvents();
        return said();
    };
    says = report();
    EXPECT_EQ(occurrences(says, notice), 0u) << tarven::testing::joined(says);
    says = updatesays();
    EXPECT_EQ(occurrences(says, notice), 1u) << tarven::testing::joined(says);
    says = report();
    EXPECT_EQ(occurrences(says, notice), 0u) << tarven::testing::joined(says);
}

} // namespace
} // namespace tarven::app
