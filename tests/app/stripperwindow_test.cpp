// The refinery plant of facilities/refinery-plant driven as a user drives
// it, offscreen: File > Load, a compound chosen in the list, Update, the
// steam stripper's report from its pop-up (View), then another compound and
// Update. No calculation stops, and each compound's figures are those of its
// first Update after a load, whatever was calculated and reported before.
#include "mainwindowfixture.h"

#include "core/textutil.h"
#include "reports/summaries/ui/windowreporthost.h"
#include "reports/summaries/systemsums.h"
#include "support/reportlines.h"
#include "support/stopmessages.h"
#include "support/windowtest.h"
#include "unitinput/ui/frmstripper.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

constexpr int kStripper = 6;

class RefineryOrderWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        window->addReports(printer, sums.get());
        window->show();
    }

    // File > Load project, the set chosen in the dialog.
    void load() {
        headless.messages.answers = {platform::Answer::Ok, platform::Answer::Ok};
        loadset("refinery-plant", "refinery");
        ASSERT_EQ(session->project.unitcount, 13);
    }
    // The compound `name` chosen in the list: it is the current compound.
    void choosecompound(const std::string& name) {
        choose(name);
        ASSERT_EQ(trimright(session->calc.curcompound.name), name);
    }
    // The stripper's pop-up (a click on its icon) and its "View": the
    // unit's report in the report window.
    void viewstripper() {
        QGroupBox* popup = popupof(kStripper);
        ASSERT_TRUE(popup);
        ASSERT_EQ(popup->title().toStdString(), "Unit  6");
        QTest::mouseClick(control<QPushButton>(popup, "Command10", 0), Qt::LeftButton);
        ASSERT_TRUE(window->reportHost()->reportwindow());
        ASSERT_TRUE(window->reportHost()->reportwindow()->isVisible());
    }
    void exitreport() {
        QTest::mouseClick(control<QPushButton>(window->reportHost()->reportwindow(), "Command1"), Qt::LeftButton);
    }
    std::string stops() const { return tarven::testing::joined(tarven::testing::stopmessages(headless.messages)); }

    std::unique_ptr<reports::EngineSums> sums = std::make_unique<reports::EngineSums>(session->compoundsums);
};

TEST_F(RefineryOrderWindow, EachCompoundGivesTheSameFiguresAfterAnotherAndAfterTheStrippersReport) {
    // Each compound's first Update after a load.
    std::map<std::string, std::vector<float>> first;
    for (const char* name : {"hexane", "phenol", "2-butanone"}) {
        load();
        choosecompound(name);
        update();
        first[name] = figures();
        EXPECT_EQ(session->calc.faultunit, 0) << name;
    }
    ASSERT_EQ(stops(), "");
    // 2-butanone is stripped: nearly all that reaches the stripper leaves
    // with its vapour (the ten actual trays are 3 theoretical ones at its K
    // at 100 C).
    const std::vector<float>& mek = first["2-butanone"];
    EXPECT_GT(mek[3 * (kStripper - 1) + 1], 0.98f * mek[3 * (kStripper - 1)]);

    // Phenol, its stripper's report, then hexane, 2-butanone, phenol again,
    // each Updated twice, with the report between.
    load();
    choosecompound("phenol");
    update();
    viewstripper();
    grabWindow(window->reportHost()->reportwindow(), "refinery-stripper-report-phenol");
    exitreport();
    for (const char* name : {"hexane", "2-butanone", "phenol"}) {
        choosecompound(name);
        update();
        EXPECT_EQ(figures(), first[name]) << name << ", first Update";
        viewstripper();
        exitreport();
        update();
        EXPECT_EQ(figures(), first[name]) << name << ", second Update";
    }
    grabWindow(window.get(), "refinery-after-three-compounds");
    EXPECT_EQ(stops(), "");
}

// The stripper's window opened right after an Update of the loaded plant,
// from its pop-up ("Edit Properties") and from Units > "Unit property
// edit": it opens with that calculation's figures, the feed the Update
// brought to the column (its load over its water after recycle), and says
// nothing of a project not calculated. Again after a second load.
TEST_F(RefineryOrderWindow, TheStrippersWindowOpensWithTheFiguresOfTheUpdateBeforeIt) {
    auto popupwindow = [this] {
        QGroupBox* popup = popupof(kStripper);
        ASSERT_TRUE(popup);
        QTest::mouseClick(control<QPushButton>(popup, "Command2", 0), Qt::LeftButton);
    };
    auto menuwindow = [this] {
        control<QAction>(window.get(), "cmdeditunitline")->trigger();
        auto* number = control<QLineEdit>(window.get(), "Text4");
        number->selectAll();
        QTest::keyClicks(number, "6");
        QTest::mouseClick(control<QPushButton>(window.get(), "Command21"), Qt::LeftButton);
    };
    const struct {
        const char* way;
        std::function<void()> open;
        bool reload;
    } ways[] = {{"pop-up", popupwindow, true}, {"Units menu", menuwindow, false}, {"pop-up after a reload", popupwindow, true}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        if (w.reload) {
            load();
            update();
            ASSERT_EQ(stops(), "");
        }
        const resultrec r = session->calc.unitresults[kStripper];
        ASSERT_GT(r.uwflow, 0);
        ASSERT_GT(r.cin, 0);
        w.open();
        QApplication::processEvents();
        auto* stripper = window->findChild<unitinput::ui::FrmStripper*>(QStringLiteral("frmStripper"));
        ASSERT_TRUE(stripper && stripper->isVisible());
        grabWindow(stripper, w.reload ? "refinery-stripper-window-after-update-popup"
                                      : "refinery-stripper-window-after-update-menu");
        EXPECT_FALSE(control<QLabel>(stripper, "calculated")->isVisible())
            << control<QLabel>(stripper, "calculated")->text().toStdString();
        EXPECT_EQ(stripper->form().calculated(), "");
        EXPECT_FLOAT_EQ(std::stof(stripper->form().text1[12]), r.cin / r.uwflow * 1000);
        // Opening it changed no figure of the Update.
        EXPECT_EQ(session->calc.unitresults[kStripper].cin, r.cin);
        stripper->close();
        QApplication::processEvents();
    }
}

// The stripper's window opened as the user opens it ("Edit Properties" of
// its pop-up) for tetrachloroethylene, whose water mixture has no UNIFAC
// parameters for its chlorinated double bond with water: beside the K the
// window shows (a UNIFAC estimate at the column temperature) its help line
// names the missing pair. Hexane's mixture lacks none: no such line.
TEST_F(RefineryOrderWindow, TheStripperWindowNamesThePairsItsUnifacKLacks) {
    constexpr int kPce = 148;
    const std::string lacking = "no UNIFAC parameters for CL-(C=C) with H2O";
    load();
    Project& p = session->project;
    const int n = session->mainview().list3().count() + 1;
    p.compounds[static_cast<std::size_t>(n)] = session->databases.compounds.master(kPce);
    session->mainview().list3().append(p.compounds[static_cast<std::size_t>(n)].name);
    ASSERT_EQ(p.units[kStripper].type, 19);
    for (const char* name : {"tetrachloroethylene", "hexane"}) {
        SCOPED_TRACE(name);
        choosecompound(name);
        QGroupBox* popup = popupof(kStripper);
        ASSERT_TRUE(popup);
        QTest::mouseClick(control<QPushButton>(popup, "Command2", 0), Qt::LeftButton);
        QApplication::processEvents();
        auto* stripper = window->findChild<unitinput::ui::FrmStripper*>(QStringLiteral("frmStripper"));
        ASSERT_TRUE(stripper && stripper->isVisible());
        const std::string help = control<QLabel>(stripper, "helpline")->text().toStdString();
        const bool pce = std::string(name) == "tetrachloroethylene";
        if (pce) {
            EXPECT_NE(help.find("K  at column T: " + lacking), std::string::npos) << help;
            grabWindow(stripper, "frmStripper-tetrachloroethylene");
        } else {
            EXPECT_EQ(help.find("no UNIFAC parameters"), std::string::npos) << help;
        }
        delete stripper;
    }
}

} // namespace
} // namespace tarven::app
