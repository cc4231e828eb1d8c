// The H2S burst calculator on the property dialog: the sheet the menu
// command builds, and the estimate that Enter shows in Label2(1), on the
// dialog's logic and on the window offscreen. The estimate's own numbers are
// worked in tests/livestock/bubbleburst_reference.py (Henry's law constant
// 0.1 atm-m3/mol, which the cases write into record 592).
#include "support/qtapp.h"
#include "support/tempdir.h"
#include "support/windowtest.h"
#include "unitinput/bubbleburst.h"
#include "unitinput/ui/bubbleburstwindow.h"
#include "unitinput/ui/frmproperty.h"

#include "platform/headless.h"
#include "platform/qt/twips.h"
#include "session/session.h"

#include "support/numberneighbours.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace tarven;
using namespace tarven::unitinput;
using tarven::platform::twipsToPixels;

namespace {

class CountingStore : public SheetStore {
public:
    int calls = 0;
    void storesheet(const SheetOwner&, int) override { ++calls; }
};

class BurstSheet : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(session.databases.compounds.openFiles(dir.path(), &error)) << error;
        compoundrec h2s;
        h2s.number = 592;
        h2s.hl = 0.1f;
        ASSERT_TRUE(session.databases.compounds.writeMaster(592, h2s));
    }
    tarven::testing::TempDir dir;
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
    CountingStore store;
};

const char* const kFirstLines =
    "The equil. H2S buildup time is 1.679e+05 sec  (46.647 hr)\n"
    "The average release rate is 8.5e-04 g/sec (3.06 g/hr) (0.24132 ppmv gas)\n"
    "The minimum long term release rate is 4.25e-04 g/sec (1.53 g/hr) (0.12066 ppmv gas)\n";

TEST_F(BurstSheet, MenuCommandBuildsTheTwelveRowsWithTheirInitialValues) {
    PropertyDialog d(session, store);
    session.propdialog.propmode = 11; // a unit sheet's mode, left from before
    session.propdialog.sheetparamlist = " 41 42";
    cmddiffusion(d);
    EXPECT_EQ(d.caption, "H2S burst prediction");
    EXPECT_EQ(session.propdialog.proppurpose, 48);
    EXPECT_EQ(session.propdialog.propmode, 0);
    EXPECT_EQ(session.propdialog.sheetrows, 12);
    EXPECT_TRUE(d.visible);
    // The text after each row's semicolon, its blank included.
    const char* values[] = {" 800", " 1.2", " 1000", " 100", " .000015", " 9100", " .2", " 1.015", " 25", " .000015",
                            " .5", " .67"};
    const char* labels[] = {" area of surface (m2)", " depth (m)", " Total sulfur ppmw", " retention time(hr)",
                            " H2S rate constant (/hr) ", " vent rate m3/hr  ", " solids (cc/cc)", " wet density (g/cc)",
                            " temperature (C) ", " conversion carbon (/hr)", " gas entrainment factor (fraction)",
                            " ratio of C in methane to gas (fraction)"};
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(d.text1[static_cast<std::size_t>(i)].text, values[i - 1]) << i;
        EXPECT_EQ(d.label1[static_cast<std::size_t>(i)].text, labels[i - 1]) << i;
        EXPECT_TRUE(d.text1[static_cast<std::size_t>(i)].visible) << i;
        // Boxes right of the longest caption (41 characters from column 2).
        EXPECT_GT(d.text1[static_cast<std::size_t>(i)].left, (2 + 41) * 115.0) << i;
    }
    EXPECT_FALSE(d.text1[13].visible);
    // 56 columns and 25 for the result; 13 rows and 17 for the result.
    EXPECT_EQ(d.width, (56 + 25) * 105 + 500);
    EXPECT_EQ(d.height, (13 + 17) * 220 + 1300);
}

TEST_F(BurstSheet, EnterShowsTheEstimateAndOkRemembersTheRows) {
    PropertyDialog d(session, store);
    cmddiffusion(d);
    d.enterrule();
    EXPECT_TRUE(d.helpline.text.starts_with(kFirstLines)) << d.helpline.text;
    EXPECT_NE(d.helpline.text.find("\n 87  100. hrs.  g/hr= 3.06\n"), std::string::npos);
    EXPECT_EQ(d.helpline.height, d.height - d.helpline.top);
    EXPECT_GT(d.command1.top, d.helpline.top + 18 * 200); // eighteen lines above the buttons

    // A row is read whole: "1 (all)" is no number and no estimate is made,
    // the result label names the row; an empty row is 0.
    const std::string estimate = d.helpline.text;
    d.settext(11, "1 (all)");
    d.enterrule();
    EXPECT_EQ(d.helpline.text,
              "\"gas entrainment factor (fraction)\": text \"1 (all)\" is not a number; no estimate was made.");
    d.settext(11, "1");
    d.settext(9, "");
    d.enterrule();
    EXPECT_NE(d.helpline.text.find("The minimum long term release rate is 0. g/sec (0. g/hr) (0. ppmv gas)\n"),
              std::string::npos);
    // Row 5 is entered per hour.
    d.settext(5, ".000030");
    d.enterrule();
    EXPECT_NE(d.helpline.text.find("The average release rate is 0.0017 g/sec"), std::string::npos);

    // OK keeps a row only as one number: "1 (all)" is refused, naming the
    // row, and nothing is remembered until it is mended.
    d.settext(11, "1 (all)");
    d.ok();
    EXPECT_EQ(store.calls, 0);
    EXPECT_TRUE(d.visible);
    EXPECT_EQ(d.refusedrow, 11);
    ASSERT_FALSE(headless.messages.shown.empty());
    EXPECT_EQ(headless.messages.shown.back().text,
              "H2S burst prediction: \"gas entrainment factor (fraction)\", row 11: text \"1 (all)\" is not a number. "
              "Correct it, or Cancel to keep the settings as they were.");
    d.settext(11, "1");
    d.ok();
    EXPECT_EQ(store.calls, 1);
    cmddiffusion(d);
    EXPECT_EQ(d.text1[5].text, "3E-05");
    EXPECT_EQ(d.text1[11].text, "1");
    EXPECT_EQ(d.text1[9].text, " 25"); // an empty row shows its initial value again
}

// The window as the user works it: Enter in a row moves on and shows the
// estimate in Label2(1).
class BurstWindow : public BurstSheet {
protected:
    void SetUp() override {
        BurstSheet::SetUp();
        tarven::testing::testApplication();
    }
    void TearDown() override { delete window.data(); }
    QLineEdit* row(int k) { return tarven::testing::control<QLineEdit>(window, "text1", k); }
    QLabel* result() { return tarven::testing::control<QLabel>(window, "Label2", 1); }
    QPointer<ui::FrmProperty> window;
};

TEST_F(BurstWindow, EnterInARowShowsTheEstimate) {
    ui::FrmProperty* w = ui::FrmProperty::load(window, ui::FrmProperty::Context{session, store});
    ui::cmddiffusion(*w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("H2S burst prediction"));
    EXPECT_EQ(w->width(), twipsToPixels((56 + 25) * 105 + 500));

    row(11)->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    row(11)->selectAll();
    QTest::keyClicks(row(11), "1");
    QTest::keyClick(row(11), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), row(12));
    const std::string text = result()->text().toStdString();
    EXPECT_TRUE(text.starts_with("The equil. H2S buildup time is 1.679e+05 sec  (46.647 hr)\n")) << text;
    EXPECT_NE(text.find("The minimum long term release rate is 0. g/sec (0. g/hr) (0. ppmv gas)\n"), std::string::npos)
        << text;
    EXPECT_TRUE(result()->isVisible());
    EXPECT_NEAR(result()->y() + result()->height(), w->height(), 1); // down to the bottom, to a pixel
    tarven::testing::grabWindow(w, "h2s-burst");
}

// Enter reads every row whole: a row holding anything but one number, or one
// single precision holds as 0, is named in the result label by its caption
// and no estimate is made (once "1 (all)" was taken as 1 and "12abc" as 12).
TEST_F(BurstWindow, EnterNamesARowThatHoldsNoNumberInPlaceOfTheEstimate) {
    ui::FrmProperty* w = ui::FrmProperty::load(window, ui::FrmProperty::Context{session, store});
    ui::cmddiffusion(*w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const std::string row11 = "\"gas entrainment factor (fraction)\": text \"";
    const std::string none = "; no estimate was made.";
    struct Case {
        std::string typed;
        std::string said; // empty: an estimate
    };
    std::vector<Case> cases = {{"0", ""}, {"-0", ""}, {"", ""}, {".5", ""}, {"1", ""},
                               {"1e39", row11 + "1e39\" is beyond single precision" + none},
                               {"1 (all)", row11 + "1 (all)\" is not a number" + none}};
    for (const std::string& t : tarven::testing::nonumbertexts) cases.push_back({t, row11 + t + "\" is not a number" + none});
    for (const auto& t : tarven::testing::toosmalltexts)
        cases.push_back({t.text, row11 + t.text + "\" " + tarven::testing::toosmallwhy + none});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        row(11)->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        row(11)->selectAll();
        QTest::keyClick(row(11), Qt::Key_Delete);
        QTest::keyClicks(row(11), QString::fromStdString(c.typed));
        QTest::keyClick(row(11), Qt::Key_Return);
        const std::string text = result()->text().toStdString();
        if (c.said.empty()) EXPECT_TRUE(text.starts_with("The equil. H2S buildup time is ")) << text;
        else EXPECT_EQ(text, c.said);
    }
    // A NUL, which no key types but a paste may bring, is no number either.
    QApplication::clipboard()->setText(QString::fromLatin1("1\0", 2));
    row(11)->setFocus(Qt::OtherFocusReason);
    row(11)->selectAll();
    QTest::keyClick(row(11), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(row(11)->text(), QString::fromLatin1("1\0", 2));
    QTest::keyClick(row(11), Qt::Key_Return);
    EXPECT_EQ(result()->text().toStdString(), row11 + std::string("1\0", 2) + "\" is not a number" + none);
}

} // namespace
