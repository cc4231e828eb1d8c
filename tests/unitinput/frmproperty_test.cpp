// The property dialog as a user works it: rows found by their control names,
// keys and clicks through QTest, on a parameter database the cases write.
#include "sheetfixture.h"
#include "support/captioncheck.h"
#include "support/qtapp.h"
#include "support/tempdir.h"
#include "support/windowtest.h"
#include "unitinput/ui/frmproperty.h"

#include "core/reportoutput.h"
#include "core/ui/frmdisplay.h"
#include "platform/headless.h"
#include "platform/qt/twips.h"
#include "session/session.h"

#include "support/numberneighbours.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <memory>

using namespace tarven;
using namespace tarven::unitinput;
using tarven::unitinput::ui::FrmProperty;
using tarven::testing::unitLine;
using tarven::testing::unitSheet;
using tarven::ui::FrmDisplay;
using tarven::platform::twipsToPixels;

namespace {

// What the store was handed on OK.
class RecordingStore : public SheetStore {
public:
    // A copy of what one OK handed over. The text of row k stands at index 10 + k, so row 1 is at
    // 11 and row 20 at 30.
    struct Call {
        std::int16_t mode;
        int rows;
        std::array<std::string, 41> texts;
    };
    explicit RecordingStore(Session& s) : session_(s) {}
    // The call passes the owner and the row count but not the texts, which the dialog leaves in
    // the session. They are copied here at the moment of the call, so later changes to the session
    // do not alter what was recorded.
    void storesheet(const SheetOwner& owner, int rows) override {
        calls.push_back({owner.mode, rows, session_.propdialog.proptexts});
    }
    std::vector<Call> calls;

private:
    Session& session_;
};

// The values come in the order default, high, low, unlike the paramrecord helper, which takes low,
// default, high. Swapping them compiles without a word.
paramrec param(const std::string& text1, float def, float high, float low, const std::string& text2 = "") {
    paramrec r;
    r.caption = "caption";
    r.text1 = text1;
    r.text2 = text2;
    r.defaultvalue = def;
    r.high = high;
    r.low = low;
    return r;
}

// Three-digit fields of a parameter list.
std::string paramlist(std::initializer_list<int> records) {
    std::string s;
    // Each number is set to the right in three characters, so {0, 5, 7} gives "  0  5  7". The
    // k-th entry normally belongs to row k, and 0 means the row has no record. Numbers must stay
    // below 1000: with four digits the count of blanks would go below zero in an unsigned type.
    for (int r : records) s += std::string(3 - std::to_string(r).size(), ' ') + std::to_string(r);
    return s;
}

// Drives the dialog against a real session and parameter database, with the platform replaced by a
// headless one that records messages and help requests. A case usually sets the session, calls
// build, works the rows through focus, type and click, and then reads the widgets, the session or
// the recording store.
class PropertyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        tarven::testing::testApplication();
        session.databases.datafolder = dir.path();
        session.databases.workfolder = dir.folder("work");
        ASSERT_TRUE(session.databases.params.open(dir.path()));
        session.databases.params.write(5, param("depth of liquid in the unit (cm)", 2.5f, 10, 0.1f));
        // The second text carries a help context after "&H". The cases expect it as 123, so the
        // digits are read as a decimal number and not as hexadecimal.
        session.databases.params.write(7, param("fraction of the flow diverted", 0, 1, 0, "see also &H123 here"));
        session.databases.params.write(9, param("animal type", 7, 15, 5));
    }
    // The windows go first because they work on the session, store and platform held by the
    // fixture, which are destroyed after this. A window that is already gone has a null pointer
    // here, and deleting null does nothing.
    void TearDown() override {
        delete window.data();
        delete report.data();
    }

    // Loads the dialog with hooks that count their calls. A dialog already loaded is kept, so a
    // rule set on the result of one call is still there when build calls this again.
    FrmProperty* open() {
        FrmProperty::Context ctx{session, store};
        ctx.hooks.hidePopupButtons = [this] { ++popupHides; };
        ctx.showReport = [this] {
            ++reportsShown;
            // The report window gets references and callbacks into the session, so it reads the
            // folders and the parameter entry when it needs them and not as they were when it was
            // opened.
            FrmDisplay::showReport(
                report, FrmDisplay::Context{session.report, session.platform, headless.printer, printSettings,
                                            [this]() -> double& { return session.calc.parmlist[885]; },
                                            [this] { return session.databases.datafolder; },
                                            [this] { return session.databases.workfolder; }});
        };
        return FrmProperty::load(window, ctx);
    }
    // The sheet of the lines with the purpose and mode, shown and active.
    FrmProperty* build(const std::vector<std::string>& lines, std::int16_t purpose, std::int16_t mode,
                       const std::string& list) {
        // The caption, purpose, mode and parameter list must be in place before buildsheet, which
        // lays out the sheet from them.
        FrmProperty* w = open();
        w->dialog().caption = "Sump  (no. 3)";
        session.propdialog.proppurpose = purpose;
        session.propdialog.propmode = mode;
        session.propdialog.sheetparamlist = list;
        // Element 0 of the lines is not a row, so a list of five elements makes a sheet of four
        // rows.
        const int n = static_cast<int>(lines.size()) - 1;
        SheetValues values(n, 1);
        w->buildsheet(lines, n, values);
        w->activateWindow();
        // Qt reports a focus widget only for the active window, so without this wait focusedRow
        // could answer -1. EXPECT is used since ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // A unit sheet of n rows.
    FrmProperty* build(int n, std::int16_t purpose, std::int16_t mode, const std::string& list) {
        return build(unitSheet(n), purpose, mode, list);
    }
    template <class T>
    T* child(const char* name, int index = -1) {
        return tarven::testing::control<T>(window, name, index);
    }
    QLineEdit* row(int k) { return child<QLineEdit>("text1", k); }
    QLabel* label(int k) { return child<QLabel>("label1", k); }
    QLabel* helpline() { return child<QLabel>("Label2", 1); }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // The events are processed so that whatever the dialog does when a row gains focus, such as
    // filling the help line, is done before the case looks.
    void focus(int k) {
        row(k)->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // Types a text into row k, replacing what it held.
    void type(int k, const QString& text) {
        focus(k);
        row(k)->selectAll();
        QTest::keyClicks(row(k), text);
    }
    // Pastes a text over row k's (one change, where typing makes one per key).
    void paste(int k, const QString& text) {
        focus(k);
        row(k)->selectAll();
        row(k)->insert(text);
    }
    // Gives -1 when nothing has the focus or when it is on a control other than a row, such as the
    // converter's input box.
    int focusedRow() {
        QWidget* f = QApplication::focusWidget();
        return f && f->objectName() == QStringLiteral("text1") ? f->property("index").toInt() : -1;
    }
    void grab(const char* name) { tarven::testing::grabWindow(window, name); }

    tarven::testing::TempDir dir;
    platform::HeadlessPlatform headless;
    // The order of these members matters: the session is built on the headless platform and the
    // store keeps a reference to the session. Members are created in this order and destroyed in
    // reverse, so neither reference outlives its target.
    Session session{headless.platform()};
    RecordingStore store{session};
    ReportPrintSettings printSettings;
    QPointer<FrmProperty> window;
    QPointer<FrmDisplay> report;
    int popupHides = 0;
    int reportsShown = 0;
};

// Numbers are written with a blank for the sign and without a zero before the point, hence the two
// blanks before 2.5 and the bare ".1".
const std::string kHelpOfRecord5 =
    "depth of liquid in the unit (cm)\n Default value =  2.5\n Expected high of range =  10\n Expected low of range =  .1";

} // namespace

TEST_F(PropertyWindow, ShowsTheSheetAsAToolWindowWithTheFirstRowInFocus) {
    FrmProperty* w = build(4, 20, 11, paramlist({0, 5, 7, 9}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::Tool);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sump  (no. 3)"));
    EXPECT_EQ(w->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(w->font().bold());
    EXPECT_EQ(focusedRow(), 1);
    EXPECT_EQ(row(1)->toolTip(), QStringLiteral("Enter the property value in this box."));
    EXPECT_EQ(child<QPushButton>("Command1")->text(), QStringLiteral("&OK"));
    EXPECT_EQ(child<QPushButton>("Command3")->toolTip(),
              QStringLiteral("Print this form so that you have a copy of the properties."));
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(row(k)->isVisible()) << k;
    // Rows outside the sheet still exist as controls but stay hidden, which is why they can be
    // asked for here. Row 0 is never part of a sheet.
    EXPECT_FALSE(row(5)->isVisible());
    EXPECT_FALSE(row(0)->isVisible());
    EXPECT_EQ(label(2)->text(), QStringLiteral(" parameter 2"));
    // Rows 2 to 5, and 5 more for a unit sheet: 10 x 220 + 1300 twips high,
    // 50 x 105 + 500 wide (15 twips a pixel).
    EXPECT_EQ(w->height(), 233);
    // 50 x 105 + 500 = 5750 twips, and 5750 / 15 = 383.3, which comes out as 383 pixels.
    EXPECT_EQ(w->width(), 383);
    // The converter stays closed until asked for.
    EXPECT_FALSE(child<QLineEdit>("Text2")->isVisible());
    EXPECT_EQ(child<QListWidget>("List1")->count(), 17);
    grab("frmproperty-unit-sheet");
}

TEST_F(PropertyWindow, NothingOverlapsAndEverythingFitsInTheWindow) {
    // A nonzero unit help context makes Command5 appear, so the help button takes part in the
    // overlap check.
    session.calc.parmlist[885] = 4;
    // Captions as long as the shipped ones (up to 39 characters).
    const char* captions[] = {"friction factor of vents and headspaces", "oil partition (0 Kow,1 solub.,2 UNIFAC)",
                              "design ventilation of manholes, ft/min"};
    std::vector<std::string> lines{""};
    for (int i = 1; i <= 19; ++i) lines.push_back(unitLine(i, i == 1 ? "name" : captions[i % 3]));
    FrmProperty* w = build(lines, 20, 11, paramlist({0, 5, 7, 9}));
    // Row 2 belongs to record 5, whose help text takes four lines. The help line is thus full when
    // the converter opens and the places are compared.
    focus(2);
    click("Command4");
    QApplication::processEvents();
    std::vector<QWidget*> controls;
    for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Text2", "List1", "Label3"})
        controls.push_back(child<QWidget>(name));
    controls.push_back(helpline());
    // The last row stands for all the rows, being the one nearest to the controls below the sheet.
    controls.push_back(row(19));
    // The converter's three controls meet edge to edge (their places overlap
    // by 15 twips, a pixel).
    auto neighbours = [](QWidget* a, QWidget* b) {
        const QString pair = a->objectName() + "+" + b->objectName();
        return pair == "Text2+List1" || pair == "List1+Text2" || pair == "List1+Label3" || pair == "Label3+List1";
    };
    for (QWidget* a : controls) {
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
        EXPECT_TRUE(w->rect().contains(a->geometry())) << a->objectName().toStdString();
        for (QWidget* b : controls) {
            if (a == b) continue;
            if (neighbours(a, b)) {
                // Rectangles that do not meet have an intersection of width 0, so this accepts a
                // clean gap as well as the one pixel of overlap.
                EXPECT_LE(a->geometry().intersected(b->geometry()).width(), 1);
            } else {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " and " << b->objectName().toStdString();
            }
        }
    }
    auto* list = child<QListWidget>("List1");
    for (int i = 0; i < list->count(); ++i)
        EXPECT_LE(list->visualItemRect(list->item(i)).left() + list->fontMetrics().horizontalAdvance(list->item(i)->text()),
                  list->viewport()->width())
            << list->item(i)->text().toStdString();
    // The help line's four lines fit its height.
    EXPECT_GE(helpline()->height(), helpline()->heightForWidth(helpline()->width()));
    for (int k = 1; k <= 19; ++k) {
        EXPECT_GE(row(k)->width(), row(k)->fontMetrics().horizontalAdvance(row(k)->text())) << k;
        // The caption's text ends before its text box.
        EXPECT_LT(label(k)->x() + label(k)->fontMetrics().horizontalAdvance(label(k)->text()), row(k)->x())
            << label(k)->text().toStdString();
    }
    grab("frmproperty-converter");
}

// A unit type whose list names nothing (an exit) gives a sheet of no rows:
// the window still shows its buttons whole, the unit's help among them.
TEST_F(PropertyWindow, ASheetWithoutRowsShowsItsButtonsWhole) {
    // With a help context set, the unit's help button is shown even though there is no row to give
    // a record.
    session.calc.parmlist[885] = 46;
    FrmProperty* w = build(0, 20, 11, "");
    for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5"}) {
        QPushButton* b = child<QPushButton>(name);
        EXPECT_TRUE(b->isVisible()) << name;
        EXPECT_TRUE(w->rect().contains(b->geometry())) << name;
    }
    // Comparing with an empty list, instead of asking for a count of 0, makes a failure print the
    // captions that are cut.
    EXPECT_EQ(tarven::testing::cutcaptions(w), std::vector<std::string>{});
    EXPECT_EQ(tarven::testing::overlappingcontrols(w), std::vector<std::string>{});
    grab("frmproperty-no-rows");
}

TEST_F(PropertyWindow, EnterMovesToTheNextRowAndWrapsFromTheLast) {
    build(3, 20, 11, paramlist({0, 5, 7}));
    focus(1);
    QTest::keyClick(row(1), Qt::Key_Return);
    EXPECT_EQ(focusedRow(), 2);
    // Key_Enter is the key of the number pad and Key_Return the one of the main keyboard; both
    // have to move on.
    QTest::keyClick(row(2), Qt::Key_Enter);
    EXPECT_EQ(focusedRow(), 3);
    QTest::keyClick(row(3), Qt::Key_Return);
    EXPECT_EQ(focusedRow(), 1);
    // In the converter's input box Enter moves no focus.
    click("Command4");
    auto* text2 = child<QLineEdit>("Text2");
    text2->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(text2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), text2);
}

TEST_F(PropertyWindow, CalculatorPurposeRunsItsEnterRuleAfterTheFocusMoved) {
    int ran = 0;
    // The rule is put on the dialog before the sheet is built because its 25 widens the sheet: (50
    // + 25) x 105 + 500 = 8375 twips. The rule writes the focused row into the help line, which
    // makes the order of the focus move and the rule visible.
    open()->dialog().rules().set(48, PurposeRule{0, 25, [&](PropertyDialog& d) {
                                                     ++ran;
                                                     d.helpline.text = "burst at row " + std::to_string(focusedRow());
                                                 }});
    FrmProperty* w = build(2, 48, 0, "");
    EXPECT_EQ(w->width(), twipsToPixels((50 + 25) * 105 + 500));
    focus(1);
    QTest::keyClick(row(1), Qt::Key_Return);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(focusedRow(), 2);
    EXPECT_EQ(helpline()->text(), QStringLiteral("burst at row 2")) << "the rule runs once the focus has moved";
}

TEST_F(PropertyWindow, UpAndDownStopAtTheEnds) {
    build(3, 20, 11, paramlist({0, 5, 7}));
    focus(1);
    // Unlike Enter, the arrow keys do not wrap: Up in the first row and Down in the last leave the
    // focus where it is.
    QTest::keyClick(row(1), Qt::Key_Up);
    EXPECT_EQ(focusedRow(), 1);
    QTest::keyClick(row(1), Qt::Key_Down);
    EXPECT_EQ(focusedRow(), 2);
    QTest::keyClick(row(2), Qt::Key_Down);
    EXPECT_EQ(focusedRow(), 3);
    QTest::keyClick(row(3), Qt::Key_Down);
    EXPECT_EQ(focusedRow(), 3);
    QTest::keyClick(row(3), Qt::Key_Up);
    EXPECT_EQ(focusedRow(), 2);
}

// On a unit's sheet the help line gives the range the row's field accepts:
// the record's expected range within it, the accepted range where the record
// gives none (its low and high alike), and the accepted range in words.
TEST_F(PropertyWindow, HelpLineGivesTheRangeTheRowAccepts) {
    session.databases.params.write(11, param("water temperature", 25, 0, 0));
    session.databases.params.write(12, param("vent air", 0, 0, 0));
    // This range is wider than a fraction at both ends, so the help line has to cut -1 to 5 down
    // to 0 to 1.
    session.databases.params.write(13, param("oil-film fraction", 0, 5, -1));
    session.calc.workunit.type = 21; // an open quiescent surface
    // Rows 2 (leng: water temperature), 7 (vent: a measure, from 0 to 1e9),
    // 9 (csecth: a fraction), 10 (csectl, the oil molecular weight: a
    // measure) and 12 (dp, the active biomass: a measure).
    build(12, 20, 11, paramlist({0, 11, 0, 0, 0, 0, 12, 0, 13, 12, 0, 5}));
    // Rows 2, 7 and 10 have records whose low and high are both 0, so the accepted range is shown
    // in their place. Row 9 has its range cut to the accepted one, and row 12 keeps its .1 to 10,
    // which already lies within 0 to 1e9.
    const struct {
        int row;
        const char* range; // the two lines of the expected range and the accepted line
    } cases[] = {
        {2, "\n Expected high of range =  100\n Expected low of range =  0\n Accepted values: a water temperature "
            "from 0 to 100 C"},
        {7, "\n Expected high of range =  1E+09\n Expected low of range =  0\n Accepted values: from 0 to 1e+09"},
        {9, "\n Expected high of range =  1\n Expected low of range =  0\n Accepted values: a fraction from 0 to 1"},
        {10, "\n Expected high of range =  1E+09\n Expected low of range =  0\n Accepted values: from 0 to 1e+09"},
        {12, "\n Expected high of range =  10\n Expected low of range =  .1\n Accepted values: from 0 to 1e+09"},
    };
    for (const auto& c : cases) {
        focus(c.row);
        const std::string help = helpline()->text().toStdString();
        // If the help line has no range, find gives npos. Taking the smaller of that and the size
        // yields an empty tail and a failed comparison, where substr with npos would throw.
        const std::string tail = help.substr(std::min(help.size(), help.find("\n Expected")));
        EXPECT_EQ(tail, c.range) << "row " << c.row;
    }
}

TEST_F(PropertyWindow, HelpLineShowsTheRecordsTextDefaultAndRange) {
    session.calc.parmlist[885] = 4; // the unit's help
    build(4, 20, 11, paramlist({0, 5, 7, 0}));
    focus(2);
    EXPECT_EQ(helpline()->text().toStdString(), kHelpOfRecord5);
    EXPECT_TRUE(helpline()->isVisible());
    // 0.95 of the dialog's width (50 x 105 + 500 twips).
    EXPECT_EQ(helpline()->width(), 364);
    auto* help = child<QPushButton>("Command5");
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->text(), QStringLiteral("Unit Help"));
    click("Command5");
    ASSERT_EQ(headless.help.requests.size(), 1u);
    EXPECT_EQ(headless.help.requests[0].helpFile, dir.path() + "TARVEN.hlp");
    EXPECT_EQ(headless.help.requests[0].context, 4);
    // A record whose second text names a help context: "Special Help" opens it.
    focus(3);
    EXPECT_EQ(help->text(), QStringLiteral("Special Help"));
    // The context of the focused row's record goes to entry 886 and is used before the unit's own
    // in entry 885, which still holds 4.
    EXPECT_DOUBLE_EQ(session.calc.parmlist[886], 123);
    click("Command5");
    EXPECT_EQ(headless.help.requests.back().context, 123);
    EXPECT_EQ(session.helpcontext, 123);
    // A row without a record.
    focus(4);
    // The entry 0 in the list means no record. The button falls back to the unit's help because
    // entry 885 is still set.
    EXPECT_EQ(helpline()->text(), QStringLiteral("no comment...."));
    EXPECT_EQ(help->text(), QStringLiteral("Unit Help"));
}

// A unit's help context beyond what a help page number can be (a damaged
// parameter list) opens no page and says why; the largest one opens.
TEST_F(PropertyWindow, HelpButtonRefusesAContextNoHelpPageHas) {
    // The parameter list holds doubles, so a context can be larger than an int. 2147483647 is the
    // largest 32-bit signed number and therefore the last one that opens a page.
    struct Case {
        double context;
        const char* said; // empty: the page opens
    } cases[] = {
        {1e12, "The help context 1e+12 names no help page: it is not a help context from 0 to 2147483647."},
        {3e9, "The help context 3e+09 names no help page: it is not a help context from 0 to 2147483647."},
        {2147483647.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        session.calc.parmlist[885] = c.context;
        // The 7 is a marker: a refused context must leave it, and an accepted one must replace it.
        session.helpcontext = 7;
        headless.help.requests.clear();
        headless.messages.shown.clear();
        build(4, 20, 11, paramlist({0, 5, 7, 0}));
        // Row 4 has no record, so the button stands for the unit's context under test and not for
        // one found in a record.
        focus(4);
        ASSERT_TRUE(child<QPushButton>("Command5")->isVisible());
        click("Command5");
        if (*c.said) {
            EXPECT_TRUE(headless.help.requests.empty());
            ASSERT_EQ(headless.messages.shown.size(), 1u);
            EXPECT_EQ(headless.messages.shown[0].text, c.said);
            EXPECT_EQ(session.helpcontext, 7);
        } else {
            EXPECT_TRUE(headless.messages.shown.empty());
            ASSERT_EQ(headless.help.requests.size(), 1u);
            EXPECT_EQ(headless.help.requests[0].context, 2147483647);
            EXPECT_EQ(session.helpcontext, 2147483647);
        }
    }
}

TEST_F(PropertyWindow, HelpButtonHiddenWithoutAnyHelpContext) {
    // Entry 885 is left at 0 and record 5 has an empty second text, so neither the unit nor the
    // row offers a context.
    build(3, 20, 11, paramlist({0, 5, 0}));
    focus(2);
    EXPECT_FALSE(child<QPushButton>("Command5")->isVisible());
    click("Command5");
    EXPECT_TRUE(headless.help.requests.empty());
}

TEST_F(PropertyWindow, FileLocationsAndProjectInformationShowNoHelpLine) {
    for (std::int16_t mode : {14, 10}) {
        FrmProperty* w = open();
        session.propdialog.proppurpose = 0;
        session.propdialog.propmode = mode;
        // Both rows name record 5, which has a help text. An absent help line is therefore due to
        // the purpose and mode, not to a row without a record.
        session.propdialog.sheetparamlist = paramlist({5, 5});
        const auto lines = tarven::testing::sheetLines({" 1  1  2 41 18  4  1  directory for program files ; 0",
                                                        " 2  1  3 41 18  4  2  directory for project files ; 0"});
        SheetValues values(2, 1);
        w->buildsheet(lines, 2, values);
        focus(2);
        EXPECT_FALSE(helpline()->isVisible()) << mode;
        EXPECT_FALSE(w->dialog().helpline.text.starts_with("depth")) << mode;
        // On this sheet the rows are filled from the session's folders, in the order program files
        // and then project files, and not from the values passed in.
        if (mode == 14) {
            EXPECT_EQ(row(1)->text().toStdString(), dir.path());
            EXPECT_EQ(row(2)->text().toStdString(), dir.path() + "work/");
        }
        // Cancel hides the sheet and clears its purpose, so the second mode starts on a closed
        // dialog.
        click("Command2");
    }
}

TEST_F(PropertyWindow, SecondGeneralDefaultsSheetTakesHelpFromTheTenthEntry) {
    // Nine zeros come before the 5 and the 7, so on this sheet row k takes entry 9 + k: row 1 has
    // record 5 and row 2 has record 7.
    build(2, 13, 16, paramlist({0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 7}));
    focus(1);
    EXPECT_EQ(helpline()->text().toStdString(), kHelpOfRecord5);
    focus(2);
    EXPECT_DOUBLE_EQ(session.calc.parmlist[886], 123);
}

TEST_F(PropertyWindow, LivestockRowsAddTheirCodeLists) {
    // The sheet has one row for each list entry, and row 5 has record 9. The record's text is just
    // "animal type"; the list of codes after it is added by the dialog for this purpose.
    build(5, 52, 11, paramlist({0, 0, 0, 0, 9}));
    focus(5);
    EXPECT_EQ(helpline()->text().toStdString(),
              "animal type 5:layers 6:broilers  7:dairy  8:beef  9:sheep  10:horses 11:calves 12:turkey 13:mink 14:fox "
              "15:other\n Default value =  7\n Expected high of range =  15\n Expected low of range =  5");
}

TEST_F(PropertyWindow, ContainerCodesSetTheVolumeAndTheOptions) {
    build(11, 41, 11, paramlist({}));
    // A known volume goes in first, so that later it can be told whether a container code replaced
    // row 4 or left it alone.
    type(4, "55");
    type(3, "3");
    EXPECT_EQ(label(4)->text(), QStringLiteral(" marine ship volume (m3)"));
    EXPECT_GE(label(4)->width(), label(4)->fontMetrics().horizontalAdvance(label(4)->text())) << "shown whole";
    // The fraction is cut off and not rounded: 2.7 gives the rail volume, where rounding up would
    // give 3 and the marine ship again.
    type(3, "2.7");
    EXPECT_EQ(label(4)->text(), QStringLiteral(" rail volume (m3)"));
    EXPECT_EQ(row(4)->text(), QStringLiteral("114"));
    EXPECT_EQ(label(9)->text(), QStringLiteral(" clean tank =1"));
    EXPECT_EQ(label(10)->text(), QStringLiteral(" dedicated service =1"));
    EXPECT_EQ(label(11)->text(), QStringLiteral(" vapor balance =1"));
    EXPECT_EQ(row(9)->text(), QStringLiteral("1"));
    EXPECT_EQ(row(10)->text(), QStringLiteral("0"));
    EXPECT_EQ(row(11)->text(), QStringLiteral("0"));
    // The options exclude each other; their labels take row 7's width.
    type(10, "1");
    EXPECT_EQ(row(9)->text(), QStringLiteral("0"));
    EXPECT_EQ(row(11)->text(), QStringLiteral("0"));
    // These widths are those of the dialog's own layout record; the next line checks the width of
    // the label actually drawn.
    EXPECT_EQ(window->dialog().label1[10].width, window->dialog().label1[7].width);
    EXPECT_GE(label(10)->width(), label(10)->fontMetrics().horizontalAdvance(label(10)->text())) << "shown whole";
    // Code 5 leaves row 4 alone and marks the options not applicable.
    type(4, "55");
    type(3, "5");
    EXPECT_EQ(row(4)->text(), QStringLiteral("55"));
    for (int k = 9; k <= 11; ++k) EXPECT_EQ(label(k)->text(), QStringLiteral(" not applicable")) << k;
    // A negative code leaves row 4 alone and offers the options again.
    paste(3, "-1");
    EXPECT_EQ(row(4)->text(), QStringLiteral("55"));
    EXPECT_EQ(label(9)->text(), QStringLiteral(" clean tank =1"));
    EXPECT_EQ(row(9)->text(), QStringLiteral("1"));
    // Code 0: a drum.
    type(3, "0");
    EXPECT_EQ(label(4)->text(), QStringLiteral(" drum volume (m3)"));
    EXPECT_EQ(row(4)->text(), QStringLiteral("0.208"));
    EXPECT_EQ(label(9)->text(), QStringLiteral(" not applicable"));
    grab("frmproperty-container");
}

TEST_F(PropertyWindow, OkHandsEveryRowAndTheRowCountToTheStore) {
    session.calc.parmlist[885] = 4;
    // The scope is set to a nonzero value so that its reset by OK can be seen.
    session.propdialog.editscope = 1;
    build(20, 13, 13, paramlist({5}));
    // Every row gets a different text, so a row stored at a neighbour's place would be noticed.
    for (int k = 1; k <= 20; ++k) type(k, QString::number(k * 10));
    click("Command1");
    ASSERT_EQ(store.calls.size(), 1u);
    EXPECT_EQ(store.calls[0].mode, 13);
    EXPECT_EQ(store.calls[0].rows, 20);
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(store.calls[0].texts[static_cast<std::size_t>(10 + k)], std::to_string(k * 10)) << k;
    EXPECT_EQ(session.propdialog.editscope, 0);
    EXPECT_EQ(session.propdialog.proppurpose, 0);
    EXPECT_EQ(session.propdialog.propmode, 0);
    // OK also clears the unit's help context, so the sheet opened next does not inherit the help
    // button of this one.
    EXPECT_DOUBLE_EQ(session.calc.parmlist[885], 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(popupHides, 1);
}

TEST_F(PropertyWindow, OkOfAShortSheetEmptiesTheTextsOfRowsItDoesNotHave) {
    // Index 25 belongs to row 15, which a sheet of three rows does not have. A leftover text there
    // must not reach the store as if it had been entered.
    session.propdialog.proptexts[25] = "stale";
    build(3, 20, 11, paramlist({}));
    type(2, "7.5");
    click("Command1");
    ASSERT_EQ(store.calls.size(), 1u);
    EXPECT_EQ(store.calls[0].rows, 3);
    EXPECT_EQ(store.calls[0].texts[12], "7.5");
    EXPECT_EQ(store.calls[0].texts[25], "");
}

TEST_F(PropertyWindow, CancelStoresNothingAndLeavesNoScope) {
    session.calc.parmlist[885] = 4;
    session.propdialog.editscope = 3;
    build(3, 20, 11, paramlist({0, 5, 7}));
    // Row 3 has record 7, which puts 123 into entry 886. Without this step the check for 0 below
    // would pass even if Cancel cleared nothing.
    focus(3);
    click("Command2");
    EXPECT_TRUE(store.calls.empty());
    EXPECT_EQ(session.propdialog.editscope, 0);
    EXPECT_EQ(session.propdialog.proppurpose, 0);
    // Here Cancel differs from OK, which sets the mode to 0 as well.
    EXPECT_EQ(session.propdialog.propmode, 11) << "the mode keeps its value";
    EXPECT_DOUBLE_EQ(session.calc.parmlist[885], 0);
    EXPECT_DOUBLE_EQ(session.calc.parmlist[886], 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(popupHides, 1);
}

TEST_F(PropertyWindow, ClosingIsCancelAndUnloadsTheDialog) {
    session.propdialog.editscope = 1;
    build(3, 20, 11, paramlist({0, 5, 7}));
    const long turns = headless.events.turns;
    window->close();
    QApplication::processEvents();
    // The close box destroys the window, while the OK and Cancel buttons only hide it. The null
    // pointer shows the difference.
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(store.calls.empty());
    EXPECT_EQ(session.propdialog.editscope, 0);
    EXPECT_EQ(session.propdialog.proppurpose, 0);
    EXPECT_EQ(headless.events.turns, turns + 1);
    // The next use loads it again.
    EXPECT_NE(build(2, 20, 11, paramlist({})), nullptr);
}

TEST_F(PropertyWindow, PrintWritesNineteenRowsUnderThreeHeadingLines) {
    build(3, 20, 11, paramlist({}));
    type(1, "Sump A");
    type(2, "2.5");
    click("Command3");
    const Report& r = session.report;
    // Three heading lines and 19 rows make 22, although this sheet has only three rows; the
    // missing ones are printed as blank lines.
    EXPECT_EQ(r.reportcount, 22);
    EXPECT_EQ(r.line(1), "Sump  (no. 3)");
    EXPECT_EQ(r.line(2), "");
    EXPECT_EQ(r.line(3), "");
    // The label from column 1, the text from column 45.
    EXPECT_EQ(cleantabs(r, 5).substr(0, 47), std::string(" parameter 2") + std::string(32, ' ') + "2.5");
    EXPECT_EQ(cleantabs(r, 4).substr(0, 50), std::string(" name") + std::string(39, ' ') + "Sump A");
    EXPECT_EQ(cleantabs(r, 22).find_first_not_of(' '), std::string::npos) << "row 19, empty, is printed too";
    EXPECT_EQ(r.pagetable().substr(0, 1), "3");
    EXPECT_EQ(reportsShown, 1);
    ASSERT_FALSE(report.isNull());
    EXPECT_TRUE(report->isVisible());

    // A sheet of 21 rows prints them all.
    report->close();
    build(21, 20, 11, paramlist({}));
    click("Command3");
    // 3 + 21 = 24. The count starts over with each print, since it would otherwise include the 22
    // lines of the first one.
    EXPECT_EQ(session.report.reportcount, 24);
}

TEST_F(PropertyWindow, AirRateTooltipOfRowSixteen) {
    session.project.units[3].type = 3;
    // The tooltip depends on the unit being drawn, so the index here has to match the unit given
    // its type above.
    session.window.drawnunit = 3;
    build(16, 20, 9, paramlist({}));
    type(4, "100");
    type(16, "50");
    // The two inputs are typed first and the mouse moved over the row last, so that the text is
    // checked after the move with both values in place.
    QTest::mouseMove(row(16));
    QApplication::processEvents();
    // 0.508 x 50 x 100 / 1000 = 2.54
    EXPECT_EQ(row(16)->toolTip(), QStringLiteral("air rate down opening = 2.54 L/s"));
}

TEST_F(PropertyWindow, ConverterFollowsTheInputAndCopiesIntoARow) {
    // The flow matters only for the "cm/hr > m2" conversion further down, which divides the
    // selected unit's flow by the typed rate.
    session.project.units[3].wflow = 5;
    session.window.selectedunit = 3;
    FrmProperty* w = build(3, 20, 11, paramlist({}));
    const int height = w->height();
    // Closed: a double click changes nothing.
    QTest::mouseDClick(row(2), Qt::LeftButton);
    // An untouched row holds one blank and not an empty text, so this is the unchanged state.
    EXPECT_EQ(row(2)->text(), QStringLiteral(" "));

    click("Command4");
    EXPECT_EQ(w->height(), height + 53); // 800 twips
    auto* text2 = child<QLineEdit>("Text2");
    auto* list = child<QListWidget>("List1");
    auto* result = child<QLabel>("Label3");
    EXPECT_TRUE(text2->isVisible());
    // Nothing chosen: the number itself.
    QTest::keyClicks(text2, "12.5");
    EXPECT_EQ(result->text(), QStringLiteral("12.5"));
    list->setCurrentRow(7); // "F to C"
    text2->clear();
    QTest::keyClicks(text2, "212");
    // (212 - 32) x 5 / 9 = 100. The result keeps the blank for the sign, and the double click
    // below copies it into the row without that blank.
    EXPECT_EQ(result->text(), QStringLiteral(" 100"));
    QTest::mouseDClick(row(2), Qt::LeftButton);
    EXPECT_EQ(row(2)->text(), QStringLiteral("100"));

    list->setCurrentRow(9); // "m2 to m dia."
    text2->clear();
    QTest::keyClicks(text2, "-1");
    // The refusal replaces the typed text in the input box itself, and the result falls to 0 so
    // that no earlier number can be copied by mistake.
    EXPECT_EQ(text2->text(), QStringLiteral("no neg."));
    EXPECT_EQ(result->text(), QStringLiteral(" 0"));

    list->setCurrentRow(16); // "cm/hr > m2" over the selected unit's 5 L/s
    text2->clear();
    QTest::keyClicks(text2, "10");
    // 5 L/s is 18 m3 an hour and 10 cm an hour is 0.1 m, so the area is 18 / 0.1 = 180 m2. An
    // input of 0 would mean a division by zero, which is why the result then stays as it was.
    EXPECT_EQ(result->text(), QStringLiteral(" 180"));
    text2->clear();
    QTest::keyClicks(text2, "0");
    EXPECT_EQ(result->text(), QStringLiteral(" 180")) << "an input of 0 leaves the result";

    // The input is read whole: one that is not one number is converted to
    // nothing, and a double click copies nothing (once "12abc" gave 12's).
    list->setCurrentRow(7); // "F to C"
    const QString before = row(2)->text();
    // A lone "-" is what the box holds halfway through typing a negative number; it counts as no
    // number until a digit follows. The shared lists add further texts that cannot be read and
    // numbers too small to hold.
    std::vector<std::string> nonumbers = {"abc", "1e39", "-"};
    for (const std::string& t : tarven::testing::nonumbertexts) nonumbers.push_back(t);
    for (const auto& t : tarven::testing::toosmalltexts) nonumbers.push_back(t.text);
    for (const std::string& t : nonumbers) {
        SCOPED_TRACE(t);
        text2->clear();
        QTest::keyClicks(text2, QString::fromStdString(t));
        EXPECT_EQ(result->text(), QStringLiteral("not a number"));
        QTest::mouseDClick(row(2), Qt::LeftButton);
        EXPECT_EQ(row(2)->text(), before);
    }
    // A blank input counts as 0, and (0 - 32) x 5 / 9 = -17.78; "-0" gives the same. A negative
    // result has its minus sign where the others have the blank.
    struct Taken {
        const char* typed;
        const char* shown;
    } taken[] = {{"32", " 0"}, {"-40", "-40"}, {"", "-17.7777777777778"}, {"-0", "-17.7777777777778"}};
    for (const Taken& t : taken) {
        text2->clear();
        QTest::keyClicks(text2, t.typed);
        // With an empty text no key is sent, so a single blank is typed to make the box report a
        // change while still holding no number.
        if (std::string(t.typed).empty()) QTest::keyClicks(text2, " ");
        EXPECT_EQ(result->text().toStdString(), t.shown) << t.typed;
    }

    click("Command4");
    EXPECT_EQ(w->height(), height);
    EXPECT_FALSE(text2->isVisible());
    // The converter still held a result when it was closed, so the unchanged row shows that being
    // closed is what stops the copy.
    QTest::mouseDClick(row(3), Qt::LeftButton);
    EXPECT_EQ(row(3)->text(), QStringLiteral(" "));
}
