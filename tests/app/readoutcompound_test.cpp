// The hover readout shows no figure under another compound's name: after a
// click in the compound list and before Update, resting on a unit in a mode
// whose figures one compound's calculation gave says that Update will
// calculate the compound chosen; after Update it shows that compound's
// figures. Offscreen, on the municipal example imported through the File
// menu, with the main window's own list, menu and Update button.
#include "mainwindowfixture.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include "compoundtools/ui/compoundwindows.h"
#include "engine/sums.h"
#include "core/numtext.h"
#include "core/textutil.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

class ReadoutCompound : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        window->show();
        importfacility("municipal");
        ASSERT_EQ(session->project.units[basin].type, 28);
    }

    // The readout of unit `unit`, the pointer resting on its start.
    std::string reston(std::size_t unit) {
        const unitrec& u = session->project.units[unit];
        window->sheet().Label6Click(u.sheet - 1);
        rest(u.xstart, u.ystart);
        auto* label = control<QLabel>(window.get(), "Label1");
        EXPECT_TRUE(label->isVisible());
        return label->text().toStdString();
    }
    std::string calculated() const { return std::string(trimright(session->calc.resultcompound.name)); }

    static constexpr std::size_t basin = 5;
};

TEST_F(ReadoutCompound, UntilUpdateTheFractionAirLossNamesNoFigureOfAnotherCompound) {
    update();
    control<QAction>(window.get(), "cmdfraair")->trigger(); // "fraction air loss"
    const std::string first = calculated();
    ASSERT_FALSE(first.empty());
    const std::string before = reston(basin);
    EXPECT_NE(before.find("fe air " + sharefigure(emittedshare(session->project, session->calc, basin))),
              std::string::npos)
        << before;

    choose("tetrachloroethylene");
    ASSERT_EQ(trimright(session->calc.curcompound.name), "tetrachloroethylene");
    ASSERT_EQ(calculated(), first) << "the click calculated";
    const std::string waiting = reston(basin);
    grabWindow(window.get(), "readout-compound-not-calculated");
    EXPECT_EQ(waiting.find("fe "), std::string::npos) << "a figure of " << first << ": " << waiting;
    EXPECT_NE(waiting.find("tetrachloroethylene is not calculated yet:"), std::string::npos) << waiting;
    EXPECT_NE(waiting.find("Update will calculate it."), std::string::npos) << waiting;
    EXPECT_NE(waiting.find("The results are of " + first + "."), std::string::npos) << waiting;

    update();
    ASSERT_EQ(calculated(), "tetrachloroethylene");
    const std::string after = reston(basin);
    grabWindow(window.get(), "readout-compound-calculated");
    const std::string fe = "fe air " + sharefigure(emittedshare(session->project, session->calc, basin));
    EXPECT_NE(after.find(fe), std::string::npos) << after;
    EXPECT_EQ(before.find(fe), std::string::npos) << "the two compounds leave the same share: " << fe;
    EXPECT_EQ(after.find("not calculated"), std::string::npos) << after;
}

// A load after a calculation of another project: the results left are of no
// calculation of the loaded project, and the readout shows none of them as
// its results until Update calculates it, though the compound is the same.
TEST_F(ReadoutCompound, AfterALoadTheFiguresOfAnotherProjectAreNotShown) {
    tarven::testing::TempDir dir;
    const std::string saved = dir.file("plant.wwd");
    // The process facility imported and saved as it stands.
    headless.messages.answers = {platform::Answer::No, platform::Answer::Cancel};
    control<QAction>(window.get(), "cmdnew")->trigger();
    importfacility("process");
    ASSERT_EQ(session->project.unitcount, 10);
    headless.files.answers = {saved};
    headless.messages.answers = {platform::Answer::Ok};
    control<QAction>(window.get(), "cmdsave")->trigger();
    ASSERT_TRUE(std::filesystem::exists(saved));
    // Another project: the same with twice the process water, calculated.
    session->project.wastes[1].flow *= 2;
    update();
    ASSERT_EQ(calculated(), "benzene");

    headless.files.answers = {saved};
    headless.messages.answers = {platform::Answer::No, platform::Answer::Ok};
    control<QAction>(window.get(), "cmdload")->trigger();
    ASSERT_EQ(trimright(session->calc.curcompound.name), "benzene");
    control<QAction>(window.get(), "cmdcompoundpartitioning")->trigger();
    constexpr std::size_t aerated = 8; // the aerated basin
    const std::string loaded = reston(aerated);
    grabWindow(window.get(), "readout-after-load");
    EXPECT_EQ(loaded.find("results of"), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find("in water"), std::string::npos) << loaded;
    EXPECT_NE(loaded.find("benzene is not calculated yet:"), std::string::npos) << loaded;

    update();
    const std::string after = reston(aerated);
    EXPECT_NE(after.find("in water"), std::string::npos) << after;
    EXPECT_NE(after.find("results of benzene"), std::string::npos) << after;
}

// Modes that show no figure of a calculation (the unit's name and type, its
// wastes) read as before while another compound waits for Update.
TEST_F(ReadoutCompound, ModesWithoutCompoundFiguresReadAsBefore) {
    update();
    choose("tetrachloroethylene");
    control<QAction>(window.get(), "cmdnameandtype")->trigger();
    const std::string shown = reston(basin);
    EXPECT_TRUE(shown.starts_with("aeration basin")) << shown;
    EXPECT_EQ(shown.find("not calculated"), std::string::npos) << shown;
}

// A compound looked up in the compound selection window (searched, neither
// tagged nor transferred) is not a project compound: Update does not
// calculate it, and the readout promises nothing for it. It shows the
// figures there are under the name of their compound, before Update and
// after it.
class ReadoutLookedUp : public ReadoutCompound {
protected:
    void SetUp() override {
        ReadoutCompound::SetUp();
        if (HasFatalFailure()) return;
        window->openSubWindow = [this](SubWindow w) {
            return compoundtools::ui::opencompoundwindow(w, *session, windows, window.get());
        };
    }
    void TearDown() override {
        delete windows.tagform.data();
        ReadoutCompound::TearDown();
    }
    // Waste > "add compounds to list", the name typed in the search box,
    // "next" pressed.
    void lookup(const char* name) {
        control<QAction>(window.get(), "cmdaddcoms")->trigger();
        ASSERT_FALSE(windows.tagform.isNull());
        QWidget* tag = windows.tagform.data();
        auto* text1 = control<QLineEdit>(tag, "Text1");
        text1->selectAll();
        QTest::keyClicks(text1, QString::fromLatin1(name));
        QTest::mouseClick(control<QPushButton>(tag, "Command1"), Qt::LeftButton); // "next"
        ASSERT_EQ(trimright(session->calc.curcompound.name), name);
    }
    compoundtools::ui::CompoundWindows windows;
};

TEST_F(ReadoutLookedUp, TheReadoutNamesTheCompoundOfItsFiguresAndPromisesNoneForALookUp) {
    control<QAction>(window.get(), "cmdfraair")->trigger(); // "fraction air loss"
    choose("tetrachloroethylene");
    update();
    ASSERT_EQ(calculated(), "tetrachloroethylene");
    const int listed = control<QListWidget>(window.get(), "List3")->count();

    lookup("acrolein");
    ASSERT_EQ(control<QListWidget>(window.get(), "List3")->count(), listed) << "acrolein was transferred";
    const std::string fe = "fe air " + sharefigure(emittedshare(session->project, session->calc, basin));
    const std::string looked = reston(basin);
    grabWindow(window.get(), "readout-compound-looked-up");
    EXPECT_EQ(looked.find("acrolein"), std::string::npos) << looked;
    EXPECT_EQ(looked.find("Update"), std::string::npos) << looked;
    EXPECT_NE(looked.find(fe), std::string::npos) << looked;
    EXPECT_NE(looked.find("results of tetrachloroethylene"), std::string::npos) << looked;

    // Update calculates the project compound; the figures are named.
    update();
    ASSERT_EQ(calculated(), "tetrachloroethylene");
    const std::string after = reston(basin);
    grabWindow(window.get(), "readout-compound-after-update");
    EXPECT_NE(after.find("fe air 0.82169"), std::string::npos) << after;
    EXPECT_NE(after.find("results of tetrachloroethylene"), std::string::npos) << after;
    EXPECT_EQ(after.find("not calculated"), std::string::npos) << after;
}

} // namespace
} // namespace tarven::app

namespace tarven::app {
namespace {

// The process example calculated; then a drain hub laid on an empty sheet
// and unit 6 (the lift station) copied onto it from the pop-ups. Before
// Update the readout of "inlet and outlet units" and "water flow" over the
// new unit showed the water flow of its type's default (10 L/s) and then
// that of unit 6 it was copied from (12 L/s): figures that were not the
// unit's. Until Update it says that the unit is not calculated (so does
// every unit: the project changed since the figures); after Update it shows
// the water the routing gives it.
class ReadoutBeforeUpdate : public EmptyProjectFixture {
protected:
    void SetUp() override {
        EmptyProjectFixture::SetUp();
        if (HasFatalFailure()) return;
        window->show();
        importfacility("process");
        ASSERT_EQ(session->project.unitcount, 10);
        choose("benzene");
        update();
        ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete);
    }
    std::string reston(int unit) {
        const unitrec& u = session->project.units[static_cast<std::size_t>(unit)];
        window->sheet().Label6Click(u.sheet - 1);
        rest(u.xstart, u.ystart);
        auto* label = control<QLabel>(window.get(), "Label1");
        EXPECT_TRUE(label->isVisible());
        return label->text().toStdString();
    }
    void popupbutton(int unit, const char* name, int index) {
        QGroupBox* frame = popupof(unit);
        ASSERT_TRUE(frame);
        QTest::mouseClick(control<QPushButton>(frame, name, index), Qt::LeftButton);
    }
};

TEST_F(ReadoutBeforeUpdate, AUnitLaidOrPastedSaysItIsNotCalculatedUntilUpdate) {
    constexpr int station = 6;
    struct Mode {
        const char* action;
        const char* flowline;
    };
    const Mode modes[] = {{"cmdinout", "line flow (l/s)"}, {"cmdshowwater", "water flow (L/s)"}};
    for (const Mode& m : modes) {
        control<QAction>(window.get(), m.action)->trigger();
        const std::string calculated = reston(station);
        EXPECT_NE(calculated.find(m.flowline + numtext(session->project.units[station].wflow)), std::string::npos)
            << calculated;
    }

    // A drain hub laid on sheet 7, which holds no unit.
    window->sheet().Label6Click(6);
    choosetype(3);
    QTest::mousePress(window->canvas(), Qt::LeftButton, {}, at(2000, 2000));
    rest(4000, 2000);
    QTest::mouseRelease(window->canvas(), Qt::LeftButton, {}, at(4000, 2000));
    const int hub = session->project.unitcount;
    ASSERT_EQ(hub, 11);
    ASSERT_EQ(session->project.units[hub].type, 3);
    ASSERT_GT(session->project.units[hub].wflow, 0) << "the type's default holds no flow";

    const auto notcalculated = [&](int unit, const char* grab) {
        for (const Mode& m : modes) {
            SCOPED_TRACE(m.action);
            control<QAction>(window.get(), m.action)->trigger();
            const std::string shown = reston(unit);
            grabWindow(window.get(), (std::string(grab) + "-" + m.action).c_str());
            EXPECT_EQ(shown.find(m.flowline), std::string::npos) << shown;
            EXPECT_EQ(shown.find(" full"), std::string::npos) << shown;
            EXPECT_NE(shown.find("not calculated"), std::string::npos) << shown;
            EXPECT_NE(shown.find("Update will calculate it."), std::string::npos) << shown;
            // The unit's own entries stand beside: in "inlet and outlet
            // units" its name; else the readout names the unit.
            const std::string name(trimright(session->project.units[static_cast<std::size_t>(unit)].name.str()));
            EXPECT_NE(shown.find(name), std::string::npos) << shown;
        }
    };
    notcalculated(hub, "readout-new-hub");
    notcalculated(station, "readout-station-after-new-hub");

    popupbutton(station, "Command15", 0); // copy
    popupbutton(hub, "Command15", 1);     // paste
    ASSERT_EQ(session->project.units[hub].type, session->project.units[station].type);
    notcalculated(hub, "readout-pasted-station");

    update();
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete) << session->calc.stopnote;
    // The pasted station ends nowhere but at itself and takes the wastes of
    // unit 6: the water the routing gives it is what those wastes bring.
    const unitrec& pasted = session->project.units[hub];
    double wastes = 0;
    for (int w : {pasted.waste, pasted.waste2, pasted.waste3})
        if (w > 0) wastes += session->project.wastes[static_cast<std::size_t>(w)].flow;
    EXPECT_NEAR(pasted.wflow, wastes, 1e-4 * std::max(1.0, wastes));
    for (const Mode& m : modes) {
        control<QAction>(window.get(), m.action)->trigger();
        const std::string shown = reston(hub);
        grabWindow(window.get(), (std::string("readout-pasted-station-calculated-") + m.action).c_str());
        EXPECT_NE(shown.find(m.flowline + numtext(pasted.wflow)), std::string::npos) << shown;
        EXPECT_EQ(shown.find("not calculated"), std::string::npos) << shown;
    }
}

} // namespace
} // namespace tarven::app
