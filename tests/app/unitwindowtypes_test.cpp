// The condenser, air stripper and steam stripper windows as a user meets
// them, offscreen: the process example imported through the File menu, a
// drain hub laid feeding a unit, that unit changed to each of the three
// types through its pop-up ("Change unit", the type list) and its window
// opened ("Edit Properties"). Each window opens with its own unit's figures
// as the project holds them, or says that none are calculated, never with
// what another type's window computed; and what the windows compute does
// not reach the next Update.
#include "mainwindowfixture.h"

#include "support/tempdir.h"
#include "support/windowtest.h"

#include "core/defaults.h"
#include "reports/summaries/systemsums.h"
#include "support/reportlines.h"
#include "core/numtext.h"
#include "unitinput/airstripform.h"
#include "unitinput/stripperform.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <array>
#include <cctype>
#include <utility>

#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

constexpr int kUnit = 12;
constexpr int kHub = 13;

class UnitWindowTypes : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        window->endProgram = [] {};
        window->show();
        click(3000, 3000); // the start screen gives way
    }

    // File > the three imports of examples/process, then a drain hub (unit
    // 13, waste 1, its type's defaults) laid into unit 12, an open surface
    // (its type's defaults) that drains into the clarifier; benzene chosen
    // and calculated, with no stop. The hub is set open to the air so that
    // the air its drop draws has a way out: covered, as its type's defaults
    // lay it, its air has no balanced solution and the calculation would
    // stop.
    void processwithhub() {
        importfacility("process");
        ASSERT_EQ(session->project.unitcount, 10);
        unitrec& unit = place(kUnit, 21, 4000, 5000, 7000, 5000, 9);
        unitrec& hub = place(kHub, 3, 1500, 5000, 4000, 5000, kUnit);
        hub.waste = 1;
        for (unitrec* u : {&unit, &hub}) u->stat1 = 0;
        DefaultsWork w = session->defaults();
        for (int n : {kUnit, kHub}) showtypedefaults(w, n);
        session->project.units[kHub].open = 1;
        choose("benzene");
        window->sheet().Label6Click(0);
        update();
        EXPECT_EQ(session->calc.faultunit, 0) << session->calc.stopnote;
    }

    // The unit's pop-up (a click on its icon) and one of its buttons.
    void popup(const char* button, int unit = kUnit) {
        QGroupBox* frame = popupof(unit);
        ASSERT_TRUE(frame);
        QTest::mouseClick(control<QPushButton>(frame, button), Qt::LeftButton);
    }
    // "Change unit" and the type's entry in the type list.
    void changetype(int type) {
        popup("Command4");
        auto* list = control<QListWidget>(window.get(), "List1");
        ASSERT_TRUE(list && list->isVisible());
        QListWidgetItem* item = list->item(type - 1);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        ASSERT_EQ(session->project.units[kUnit].type, type);
    }
    template <class W>
    W* openwindow(const char* name) {
        popup("Command2");
        auto* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w && w->isVisible()) << name;
        return w;
    }
    // The text of a box or label by its name (and index); a label that is
    // hidden shows nothing.
    static std::string text(QWidget* w, const char* name, int index = -1) {
        const auto indexed = [index](QWidget* c) { return index < 0 || c->property("index").toInt() == index; };
        for (auto* box : w->findChildren<QLineEdit*>(QString::fromLatin1(name)))
            if (indexed(box)) return box->text().toStdString();
        for (auto* label : w->findChildren<QLabel*>(QString::fromLatin1(name)))
            if (indexed(label)) return label->isVisible() ? label->text().toStdString() : std::string();
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    void exitwindow(QWidget* w) {
        QTest::mouseClick(control<QPushButton>(w, "Command1"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Text typed into a box of a window, as keys.
    static void type(QWidget* w, const char* name, int index, const std::string& t) {
        auto* box = index < 0 ? control<QLineEdit>(w, name) : control<QLineEdit>(w, name, index);
        ASSERT_TRUE(box) << name << " " << index;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromStdString(t));
    }
    std::string boxes() const {
        std::string out;
        for (const platform::MessageRequest& m : headless.messages.shown) out += m.text + "\n";
        return out;
    }
};

TEST_F(UnitWindowTypes, EachTypesWindowOpensWithItsOwnFiguresAndLeavesNothingForUpdate) {
    // The three type changes without a window, then Update.
    processwithhub();
    for (int type : {18, 17, 19}) changetype(type);
    headless.messages.shown.clear();
    update();
    ASSERT_EQ(boxes(), "");
    ASSERT_EQ(session->calc.faultunit, 0);
    const std::vector<float> plain = figures();
    const resultrec stripped = session->calc.unitresults[kUnit];
    ASSERT_GT(stripped.cin, 0);

    // New project, the same again, each type's window opened and left by
    // its "Exit".
    headless.messages.answers = {platform::Answer::No, platform::Answer::Cancel};
    control<QAction>(window.get(), "cmdnew")->trigger();
    processwithhub();

    changetype(18);
    auto* condenser = openwindow<QWidget>("frmcondenser");
    ASSERT_TRUE(condenser);
    grabWindow(condenser, "unit-window-condenser-after-type-change");
    // No vent link feeds it: no gas arrives; and it is not calculated as a
    // condenser: no figure of the model's (its result labels keep their
    // captions).
    EXPECT_EQ(text(condenser, "Text1", 10), " 0");
    EXPECT_EQ(text(condenser, "Text1", 11), " 0");
    EXPECT_NE(text(condenser, "calculated").find("not calculated"), std::string::npos);
    EXPECT_EQ(text(condenser, "Label2", 0), "humidity (g/m3)");
    EXPECT_EQ(text(condenser, "Label2", 1), "Fraction removed");
    // A gas flow typed in its yellow box gives the model's figures, a trial.
    type(condenser, "Text1", 10, "2");
    EXPECT_EQ(text(condenser, "Label2", 0).rfind("y = ", 0), 0u) << text(condenser, "Label2", 0);
    EXPECT_NE(text(condenser, "Label2", 1).find("cond. flow = "), std::string::npos);
    exitwindow(condenser);

    changetype(17);
    auto* airstrip = openwindow<QWidget>("frmAirStrip");
    ASSERT_TRUE(airstrip);
    grabWindow(airstrip, "unit-window-air-stripper-after-condenser");
    // The unit is not calculated as an air stripper: no inlet figures, and
    // the window says why; none of the condenser's condensate.
    EXPECT_EQ(text(airstrip, "Text4"), " 0");
    EXPECT_EQ(text(airstrip, "Text2"), " 0");
    EXPECT_NE(text(airstrip, "calculated").find("not calculated"), std::string::npos) << text(airstrip, "calculated");
    // " update": no temperature of a gas of a calculation it has not had.
    QTest::mouseClick(control<QPushButton>(airstrip, "Command2"), Qt::LeftButton);
    EXPECT_EQ(text(airstrip, "Label10"), "");
    exitwindow(airstrip);

    changetype(19);
    auto* stripper = openwindow<QWidget>("frmStripper");
    ASSERT_TRUE(stripper);
    grabWindow(stripper, "unit-window-steam-stripper-after-air-stripper");
    EXPECT_EQ(text(stripper, "Text1", 12), " 0");
    EXPECT_NE(text(stripper, "calculated").find("not calculated"), std::string::npos) << text(stripper, "calculated");
    exitwindow(stripper);

    headless.messages.shown.clear();
    update();
    EXPECT_EQ(boxes(), "");
    EXPECT_EQ(session->calc.faultunit, 0);
    EXPECT_EQ(figures(), plain);

    // Calculated, the steam stripper's window opens with the feed that
    // reaches it: the load over the water after recycle.
    stripper = openwindow<QWidget>("frmStripper");
    ASSERT_TRUE(stripper);
    grabWindow(stripper, "unit-window-steam-stripper-calculated");
    const resultrec& r = session->calc.unitresults[kUnit];
    ASSERT_GT(r.uwflow, 0);
    EXPECT_FLOAT_EQ(std::stof(text(stripper, "Text1", 12)), r.cin / r.uwflow * 1000);
    // The hub alone feeds the unit, and no water is diverted to it: the load
    // is what leaves the hub, and the water, that leaving the column, is the
    // hub's waste times the column's water-flow factor (the water out per
    // litre of feed).
    const Project& p = session->project;
    for (int n = 1; n <= p.unitcount; ++n) {
        if (n != kHub && n != kUnit) {
            EXPECT_NE(p.units[static_cast<std::size_t>(n)].endunit, kUnit) << n;
        }
    }
    EXPECT_FLOAT_EQ(r.cin, session->calc.unitresults[kHub].cout);
    ASSERT_GT(r.wfactor, 0);
    EXPECT_FLOAT_EQ(r.uwflow, p.wastes[static_cast<std::size_t>(p.units[kHub].waste)].flow * r.wfactor);
    EXPECT_EQ(text(stripper, "calculated"), "");
    // Typing a steam rate reruns the column in the window alone: the
    // results stay those of the Update.
    auto* steam = control<QLineEdit>(stripper, "Text1", 4);
    steam->selectAll();
    QTest::keyClicks(steam, "0.3");
    EXPECT_EQ(figures(), plain);
    stripper->close(); // by its title bar: nothing stored
    update();
    EXPECT_EQ(boxes(), "");
    EXPECT_EQ(figures(), plain);
}

// The air stripper's window on unit 12 as a packed air system: the same
// typed inputs (packing, holdup, porosity, depth, gas, bed, water and its
// concentration, no compound in the gas) and " update" give the same result
// whether the unit was calculated as one or not: the bed runs on what the
// boxes hold and the figures the window shows, not on what an earlier
// calculation or window run left in the unit's results.
TEST_F(UnitWindowTypes, TheAirStrippersWindowGivesTheSameResultForTheSameInputs) {
    processwithhub();
    // The steam stripper's window first: its runs leave nothing behind.
    changetype(19);
    update();
    QWidget* stripper = openwindow<QWidget>("frmStripper");
    ASSERT_TRUE(stripper);
    stripper->close();
    changetype(17);
    auto trial = [this](const char* grab) {
        std::array<std::string, 3> shown;
        QWidget* w = openwindow<QWidget>("frmAirStrip");
        if (!w) return shown;
        const struct {
            const char* name;
            int index;
            const char* text;
        } typed[] = {{"Text1", 3, "5"},  {"Text1", 4, ".05"}, {"Text1", 5, ".9"}, {"Text1", 7, "3"}, {"Text1", 8, "1"},
                     {"Text1", 14, "2"}, {"Text4", -1, ".01"}, {"Text2", -1, "10"}, {"Text3", -1, "0"}};
        for (const auto& t : typed) type(w, t.name, t.index, t.text);
        QTest::mouseClick(control<QPushButton>(w, "Command2"), Qt::LeftButton);
        grabWindow(w, grab);
        shown = {text(w, "Label4"), text(w, "Label6"), text(w, "Label9")};
        w->close(); // by its title bar: nothing stored
        QApplication::processEvents();
        return shown;
    };
    const auto uncalculated = trial("unit-window-air-stripper-typed-not-calculated");
    EXPECT_NE(uncalculated[0], "") << uncalculated[2];
    EXPECT_EQ(uncalculated[2], "");
    headless.messages.shown.clear();
    update();
    ASSERT_EQ(session->calc.faultunit, 0) << session->calc.stopnote;
    ASSERT_GT(session->calc.unitresults[kUnit].cin, 0);
    const auto calculated = trial("unit-window-air-stripper-typed-calculated");
    EXPECT_EQ(calculated, uncalculated);
    // The figures these inputs give on the unit calculated as a packed air
    // system, in a run of the program before this window's mend.
    EXPECT_EQ(uncalculated[0], "1.841 E+00 ppmw");
    EXPECT_EQ(uncalculated[1].substr(0, 16), "2.5542 E+01 ppmv");
}

// The pharma plant's first form (its three sheets imported), whose packed
// air system (unit 4) has no vent link bringing it air: its window says in
// its own words that the yellow boxes, the gas flow among them, are a trial
// that Update does not use, and the gas flow's help line says what 0 and a
// typed flow do. A flow typed and stored changes no figure of the next
// Update: the window's words are true.
TEST_F(UnitWindowTypes, TheAirStrippersWindowSaysWhichBoxesUpdateDoesNotUse) {
    constexpr int kBed = 4;
    const std::string base = std::string(TARVEN_FACILITY_FIXTURES) + "pharma-plant/pharmasheets";
    headless.files.answers = {base + ".unt", base + ".cmp", base + ".was"};
    for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"})
        control<QAction>(window.get(), item)->trigger();
    QTest::mouseClick(mainbutton("Command6"), Qt::LeftButton);
    ASSERT_EQ(session->project.units[kBed].type, 17);
    choose("toluene");
    window->sheet().Label6Click(0);
    update();
    ASSERT_EQ(session->calc.faultunit, 0) << session->calc.stopnote;
    const std::vector<float> before = figures();

    QGroupBox* frame = popupof(kBed);
    ASSERT_TRUE(frame);
    QTest::mouseClick(control<QPushButton>(frame, "Command2"), Qt::LeftButton);
    auto* w = window->findChild<QWidget*>(QStringLiteral("frmAirStrip"));
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(text(w, "Label14"), unitinput::AirStripForm::trialNote);
    auto* gas = control<QLineEdit>(w, "Text1", unitinput::AirStripForm::gasflowBox);
    // A click into the box; the offscreen window is not active, so the
    // focus it gives is sent as the click would.
    QTest::mouseClick(gas, Qt::LeftButton);
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(gas, &focus);
    const std::string help = text(w, "Label9");
    EXPECT_NE(help.find(unitinput::AirStripForm::gasflowHelp), std::string::npos) << help;
    grabWindow(w, "unit-window-air-stripper-gas-flow-help");
    type(w, "Text1", unitinput::AirStripForm::gasflowBox, "0.5");
    QTest::mouseClick(control<QPushButton>(w, "Command1"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(session->project.units[kBed].uvent, 0.5f);
    update();
    EXPECT_EQ(figures(), before);
}

} // namespace
} // namespace tarven::app

namespace tarven::app {
namespace {

// Unit 12 changed to a steam stripper, the project saved and loaded, the
// pop-up's "Edit Properties", twice: the unit is not calculated, and the
// window shows no figure of an inflow it has not received. It showed
// "Feed ppmw 1" (what the unit's record keeps in that element),
// "Condensate ppmw 30.913", "c g/s=0.002015" and "nc m/s=0.003304" at every
// opening; and the column's figures of a run on no feed ("Fraction removed
// 1", an "Exit T" and an "Eff.Steam" under the line that says the unit is
// not calculated). A feed typed in the yellow box gives the column's figures
// and its treated and condensate figures as a trial, which the note under
// the boxes says; the vent flows, which need the water the unit receives,
// stay blank.
TEST_F(UnitWindowTypes, TheSteamStrippersWindowShowsNoFigureOfAnInflowItHasNotReceived) {
    processwithhub();
    changetype(19);
    tarven::testing::TempDir dir;
    const std::string saved = dir.file("stripper.wwd");
    headless.files.answers = {saved};
    headless.messages.answers = {platform::Answer::Ok};
    control<QAction>(window.get(), "cmdsave")->trigger();
    headless.files.answers = {saved};
    headless.messages.answers = {platform::Answer::No, platform::Answer::Ok};
    control<QAction>(window.get(), "cmdload")->trigger();
    ASSERT_EQ(session->project.units[kUnit].type, 19);

    const char* inflowfigures[] = {"Label4", "Label11", "Label27", "Label28", "Label32", "Label35"};
    const char* columnfigures[] = {"Label21", "Label13", "Label10", "Label6", "Label20", "Label22", "Label23"};
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        auto* stripper = openwindow<QWidget>("frmStripper");
        ASSERT_TRUE(stripper);
        grabWindow(stripper, ("steam-stripper-not-calculated-" + std::to_string(opening)).c_str());
        EXPECT_NE(text(stripper, "calculated").find("not calculated"), std::string::npos);
        EXPECT_EQ(text(stripper, "trialnote"), unitinput::SteamStripperForm::trialNote);
        EXPECT_EQ(text(stripper, "Text1", 12), " 0");
        for (const char* name : inflowfigures) EXPECT_EQ(text(stripper, name), "") << name;
        for (const char* name : columnfigures) EXPECT_EQ(text(stripper, name), "") << name;
        EXPECT_NE(text(stripper, "helpline").find("No results: no feed has reached the unit"), std::string::npos)
            << text(stripper, "helpline");
        if (opening == 2) {
            type(stripper, "Text1", 12, "5");
            grabWindow(stripper, "steam-stripper-not-calculated-trial-feed");
            const double removed = leadingnumber(text(stripper, "Label13"));
            ASSERT_GT(removed, 0);
            // The treated feed is the typed feed less what the column removes.
            EXPECT_NEAR(leadingnumber(text(stripper, "Label4")), 5 * (1 - removed), 5e-3);
            EXPECT_NE(text(stripper, "Label11"), "");
            for (const char* name : {"Label27", "Label28", "Label32"}) EXPECT_EQ(text(stripper, name), "") << name;
            for (const char* name : columnfigures) EXPECT_NE(text(stripper, name), "") << name;
        }
        stripper->close(); // by its title bar: nothing stored
        QApplication::processEvents();
    }
}

} // namespace
} // namespace tarven::app

namespace tarven::app {
namespace {

// The process example with a drain hub and an open surface laid by hand
// (units 13 and 12), calculated; both deleted from their pop-ups ("Delete
// line"); View > "a compound unit summaries". The report listed rows "12: 0"
// and "13: 0" for the deleted records, beside the last Update's figures with
// no word that they were from before the deletion. It lists the units the
// project holds and says that its figures are of the last Update; after
// Update it says nothing of the kind.
TEST_F(UnitWindowTypes, TheUnitSummariesListTheUnitsTheProjectHoldsAndSayWhenTheFiguresAreOld) {
    reports::EngineSums sums(session->compoundsums);
    window->addReports(printer, &sums);
    processwithhub();
    for (int unit : {kHub, kUnit}) popup("Command11", unit);
    ASSERT_EQ(session->project.units[kUnit].type, 0);
    ASSERT_EQ(session->project.units[kHub].type, 0);
    ASSERT_GE(session->project.unitcount, kUnit) << "the deleted records lie past the last unit";

    const std::string note = "These figures are of the last Update, not of the project as it stands";
    const auto report = [&](const char* grab) {
        control<QAction>(window.get(), "cmdus")->trigger();
        auto* shown = window->reportHost()->reportwindow();
        EXPECT_TRUE(shown && shown->isVisible());
        if (shown) grabWindow(shown, grab);
        std::string words;
        std::vector<std::string> rows;
        for (const std::string& l : tarven::testing::shownlines(session->report)) {
            words += l + " ";
            if (l.size() > 4 && l[0] == ' ' && std::isdigit(static_cast<unsigned char>(l[1]))) rows.push_back(l);
        }
        return std::pair{words, rows};
    };
    const auto [before, beforerows] = report("unit-summaries-after-delete");
    EXPECT_NE(before.find(note), std::string::npos) << before;
    // One row in each table for each of units 1 to 10, and none for 12, 13.
    std::vector<std::string> expected;
    for (int u = 1; u <= 10; ++u)
        expected.push_back(numtext(u) + ":" + numtext(static_cast<int>(session->project.units[static_cast<std::size_t>(u)].type)));
    const auto labels = [](const std::vector<std::string>& rows) {
        std::vector<std::string> out;
        for (const std::string& r : rows) out.push_back(r.substr(0, r.find(' ', r.find(':') + 2)));
        return out;
    };
    std::vector<std::string> twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(labels(beforerows), twice);

    update();
    const auto [after, afterrows] = report("unit-summaries-after-update");
    EXPECT_EQ(after.find(note), std::string::npos) << after;
    EXPECT_EQ(labels(afterrows), twice);
}

} // namespace
} // namespace tarven::app
