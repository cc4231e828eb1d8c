// The dispersion window offscreen through its controls, its presets and
// toggles, and the two versions of the dispersion analysis report.
#include "analysis/dispersionwindow.h"
#include "analysis/ui/frmdiff.h"
#include "platform/headless.h"
#include "platform/qt/qtprinter.h"
#include "support/numberneighbours.h"
#include "support/pdf.h"
#include "support/qtapp.h"
#include "support/reportlines.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace tarven::testing {
namespace {

using analysis::DispersionBoxes;
using analysis::ui::FrmDiff;

// Drives the dispersion window offscreen: each test builds a fresh world, calls open(), then
// types, clicks and picks through the real controls and reads back labels, list, picture, messages
// and reports. The members depend on their order, since session is built from headless. open()
// must come first, because the helpers find their controls through window. The headless platform
// records the messages shown and the event turns, so a test can tell a refused calculation from
// one that ran.
struct DiffWorld {
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
    QPointer<FrmDiff> window;
    int reports = 0;

    DiffWorld() {
        testApplication();
        // With the clock fixed, the reports made through the window carry the date 03-04-2026,
        // which the tests compare as text.
        headless.clock.fixed = platform::DateTime{2026, 3, 4, 10, 0, 0};
    }
    FrmDiff* open(platform::Printer* printer = nullptr) {
        // show() fills the window pointer that the other helpers use. The callback captures this
        // world's address and counts requests for the report window, so the world has to stay
        // where it is while the window lives.
        return FrmDiff::show(window, FrmDiff::Context{session, printer, [this] { ++reports; }});
    }
    template <class T>
    T* get(const char* name) {
        return control<T>(window, name);
    }
    QLineEdit* box(int n) { return get<QLineEdit>(("Text" + std::to_string(n)).c_str()); }
    // Selecting everything first makes the keys replace the old text. An empty text sends no keys,
    // so Delete has to remove the selection. The text ends at its first NUL, so a text holding one
    // cannot be typed this way.
    void type(int n, const char* text) {
        QLineEdit* b = box(n);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, QString::fromLatin1(text));
        if (std::string(text).empty()) QTest::keyClick(b, Qt::Key_Delete);
    }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    std::string label15() { return get<QLabel>("Label15")->text().toStdString(); }
    void pick(int row) {
        QListWidget* list = get<QListWidget>("List2");
        const QRect r = list->visualItemRect(list->item(row));
        list->scrollToItem(list->item(row));
        // The rectangle is in viewport coordinates and moves when the list scrolls, so it is asked
        // for after scrollToItem and the click goes to the viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        (void)r;
    }
    void list1_clear() { get<QListWidget>("List1")->clear(); }
    std::vector<std::string> list1() {
        std::vector<std::string> out;
        QListWidget* l = get<QListWidget>("List1");
        for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
        return out;
    }
};

// Reads what follows the equals sign: "D/uL =  .88128" gives 0.88128. Without an equals sign, npos
// + 1 wraps to 0 and the whole label is read.
double dispersionnumber(const std::string& label) { return leadingnumber(label.substr(label.find('=') + 1)); }

TEST(FrmDiffWindow, DispersionNumberFromTheWatchedBoxes) {
    DiffWorld w;
    FrmDiff* f = w.open();
    EXPECT_EQ(f->windowTitle(), "MonteCarlo diffusion");
    EXPECT_EQ(w.label15(), "");
    EXPECT_TRUE(w.box(6)->isHidden());
    EXPECT_TRUE(w.get<QLabel>("Label10")->isHidden());
    w.type(5, ".068"); // a watched box changes
    // Diffusivity times residence time in seconds over the width squared: .068 * 9 * 3600 / 50^2 =
    // 2203.2 / 2500 = .88128.
    EXPECT_EQ(w.label15(), "D/uL =  .88128");

    // The third preset: a length of 87.3 into the hidden box, 40 hours.
    w.pick(2);
    EXPECT_EQ(w.box(6)->text(), "87.3");
    EXPECT_EQ(w.box(3)->text(), "40");
    EXPECT_EQ(w.box(5)->text(), "0.068");
    EXPECT_EQ(w.box(1)->text(), "73.15");
    // The tank divides by its width squared, 73.15^2, giving about 1.83. The 87.3 that the preset
    // put into the hidden length box plays no part yet.
    EXPECT_NEAR(dispersionnumber(w.label15()), 0.068 * 40 * 3600 / (73.15 * 73.15), 1e-12);

    // The shape toggle leaves the number until a watched box changes.
    const std::string tank = w.label15();
    w.click("Command3");
    EXPECT_EQ(w.get<QPushButton>("Command3")->text(), "trench model");
    EXPECT_FALSE(w.box(6)->isHidden());
    EXPECT_EQ(w.label15(), tank);
    // The box already holds 87.3, but replacing it key by key changes the text, and that triggers
    // the new number. As a trench the divisor is the length squared: 9792 / 7621.29, about 1.285.
    w.type(6, "87.3");
    EXPECT_NEAR(dispersionnumber(w.label15()), 0.068 * 40 * 3600 / (87.3 * 87.3), 1e-12);
    // The number of runs is not watched.
    w.type(4, "7");
    EXPECT_NEAR(dispersionnumber(w.label15()), 0.068 * 40 * 3600 / (87.3 * 87.3), 1e-12);

    // Zero and empty are not the same as negative here: a negative time replaces the number with a
    // message, while an empty box counts as a very short time.
    w.type(3, "-2");
    EXPECT_EQ(w.label15(), "improper input");
    w.type(3, ""); // empty: 0.001 hours
    // The expected number is only about 3.2e-5, so the tolerance is tightened to 1e-15 to keep the
    // comparison meaningful.
    EXPECT_NEAR(dispersionnumber(w.label15()), 0.068 * 0.001 * 3600 / (87.3 * 87.3), 1e-15);
}

TEST(FrmDiffWindow, PresetsAndToggles) {
    DiffWorld w;
    w.open();
    QListWidget* list = w.get<QListWidget>("List2");
    std::vector<std::string> captions;
    for (int i = 0; i < list->count(); ++i) captions.push_back(list->item(i)->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"bio basin 40 m, 50 hr", "bio basin 50 m, 8.3 hr",
                                                  "basin 73.15 m, 40 hr", "bio basin 64 m, 192 hr",
                                                  "basin 17.6 m, 7.15 hr", "basin 8 m, 6.1 hr", "trench"}));
    // Set before the preset is picked, to show that a preset writes boxes 1 to 12 and leaves the
    // clarifier time in box 13 as the user had it.
    w.type(13, "2.5");
    w.pick(0);
    const char* first[] = {"40", "8.4", "50", "100", "0.068", "100", "4", "40", "11", "0.1", "80", "0.358"};
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(w.box(n)->text().toStdString(), first[n - 1]) << "Text" << n;
    EXPECT_EQ(w.box(13)->text(), "2.5");

    // Each toggle's cycle, through the buttons.
    struct Cycle {
        const char* button;
        std::vector<std::string> captions;
    };
    // Each list starts with the caption shown before the first click and ends with the same
    // caption, which proves that the cycle closes. The caption is checked before each click, so
    // every button ends one step past its start.
    for (const Cycle& c : {Cycle{"Command4", {"narrow exit", "wide exit", "narrow exit"}},
                           Cycle{"Command7", {"Edge inlet", "Center inlet", "Distributed inlet", "Edge inlet"}},
                           Cycle{"Command8", {"Full Curve", "Mixing Time", "Mixing Time 5hr", "Full Curve"}},
                           Cycle{"Command3", {"aerated tank model", "trench model", "aerated tank model"}}}) {
        for (std::size_t i = 0; i < c.captions.size(); ++i) {
            EXPECT_EQ(w.get<QPushButton>(c.button)->text().toStdString(), c.captions[i]) << c.button;
            w.click(c.button);
        }
    }
    // A caption outside a cycle.
    struct Unknown {
        std::string (*next)(const std::string&);
        const char* caption;
        const char* after;
    };
    // The inlet and curve mode functions hand an unknown caption back unchanged. The exit and
    // shape functions have two states and answer as if the first one had been given, so "gate"
    // leads to "wide exit" just as "narrow exit" does.
    for (const Unknown& u : {Unknown{analysis::nextinlet, "side inlet", "side inlet"},
                             Unknown{analysis::nextcurvemode, "Curve", "Curve"},
                             Unknown{analysis::nextexit, "gate", "wide exit"},
                             Unknown{analysis::nextshape, "basin", "trench model"}})
        EXPECT_EQ(u.next(u.caption), u.after);
}

TEST(FrmDiffWindow, CalculateFillsTheListAndDrawsTheGraph) {
    DiffWorld w;
    w.open();
    // A width of 0 is refused, naming the box; the list stays.
    w.type(1, "0");
    w.click("Command1");
    ASSERT_FALSE(w.headless.messages.shown.empty());
    EXPECT_NE(w.headless.messages.shown.back().text.find("width"), std::string::npos);
    EXPECT_TRUE(w.list1().empty());

    w.type(1, "50");
    w.type(4, "20");
    bool disabled = true;
    // The hook runs while the calculation lets events through. One sighting of an enabled button
    // turns the flag false for good. It captures locals by reference, so it is taken off again
    // right after the click.
    w.headless.events.hook = [&] { disabled = disabled && !w.get<QPushButton>("Command1")->isEnabled(); };
    w.click("Command1");
    w.headless.events.hook = nullptr;
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(w.get<QPushButton>("Command1")->isEnabled());
    EXPECT_FALSE(w.list1().empty());
    EXPECT_TRUE(w.get<QLabel>("Label8")->text().startsWith("iteration "));
    const QImage& picture = w.window->picture();
    bool drawn = false;
    // A cleared picture is white, so the search stops at the first pixel of another colour.
    for (int y = 0; y < picture.height() && !drawn; ++y)
        for (int x = 0; x < picture.width() && !drawn; ++x) drawn = picture.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(drawn);
    // A click on the picture grows it to the window's edges; the drawing stays.
    QWidget* picture1 = w.get<QWidget>("Picture1");
    // picture refers to the window's own image, which the click enlarges; the copy keeps the state
    // from before it.
    const QImage before = picture.copy();
    QTest::mouseClick(picture1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(picture1->x() + picture1->width(), w.window->width());
    EXPECT_EQ(picture1->y() + picture1->height(), w.window->height());
    // Growth adds area at the right and bottom, so the old drawing must be found unchanged in the
    // top left corner at its old size.
    EXPECT_EQ(w.window->picture().copy(0, 0, before.width(), before.height()), before);
    // "cls" clears it.
    w.click("Command9");
    EXPECT_EQ(w.window->picture().pixel(10, 10), qRgb(255, 255, 255));
}

// A value outside its box's range is refused as the user types it and
// presses "calculate": the message names the box and the value, and the
// list and graph of the last calculation stay. (A fraction speciated of 2
// and one recycled of 1.5 were taken: the profile showed an active biomass
// of 8 g/L at the entrance with a biomass of 4 g/L.)
TEST(FrmDiffWindow, ValuesOutsideTheirRangeAreRefusedNamingTheBox) {
    DiffWorld w;
    w.open();
    w.type(4, "20");
    w.click("Command1");
    // The lines and picture of a valid run are kept as the reference that each refused input below
    // must leave untouched.
    const std::vector<std::string> good = w.list1();
    ASSERT_FALSE(good.empty());
    const QImage graph = w.window->picture().copy();
    // The messages quote the text as typed, so "-.2" is expected back as -.2 and not as -0.2.
    const struct {
        int box;
        const char* text;
        const char* message;
    } cases[] = {
        {10, "2", "The fraction speciated must be a fraction from 0 to 1; it is 2."},
        {12, "1.5", "The fraction recycled must be a fraction from 0 to 1; it is 1.5."},
        {10, "-.2", "The fraction speciated must be a fraction from 0 to 1; it is -.2."},
        {7, "-4", "The biomass g/l must be a number of 0 or more; it is -4."},
        {8, "-5", "The biorate l/g-s must be a number of 0 or more; it is -5."},
        {9, "-11", "The inlet conc. ppmw must be a number of 0 or more; it is -11."},
        {11, "-40", "The Kmax mg/g-hr must be a number of 0 or more; it is -40."},
        {13, "-1", "The clarifier time (hr) must be a number of 0 or more; it is -1."},
        {2, "-25", "The depth (m) must be a number above 0; it is -25."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The old text is put back at the end of the case, so that only one box is wrong at a time
        // and the message can name no other.
        const std::string before = w.box(c.box)->text().toStdString();
        w.type(c.box, c.text);
        const std::size_t shown = w.headless.messages.shown.size();
        int turns = w.headless.events.turns;
        w.click("Command1");
        ASSERT_EQ(w.headless.messages.shown.size(), shown + 1);
        EXPECT_EQ(w.headless.messages.shown.back().text, c.message);
        // A calculation gives the event queue turns as it works, so an unchanged count shows that
        // the refusal came before the particle loop.
        EXPECT_EQ(w.headless.events.turns, turns) << "no particle was released";
        EXPECT_EQ(w.list1(), good);
        EXPECT_EQ(w.window->picture(), graph);
        EXPECT_TRUE(w.get<QPushButton>("Command1")->isEnabled());
        if (c.box == 12) grabWindow(w.window, "frmdiff-refused-recycled");
        w.type(c.box, before.c_str());
    }
    // The fractions' ends are taken.
    w.type(10, "1");
    w.type(12, "1");
    const std::size_t shown = w.headless.messages.shown.size();
    w.click("Command1");
    EXPECT_EQ(w.headless.messages.shown.size(), shown);
    EXPECT_FALSE(w.list1().empty());
}

// Every box is read whole when "calculate" is pressed: a text that is no
// one number (once read by the number it began with, "12abc" as 12) or one
// single precision holds as 0 is refused naming the box, and no particle is
// released; the range's ends and a fraction are taken as typed.
TEST(FrmDiffWindow, BoxesAreReadWholeNamingTheBoxThatHoldsNoNumber) {
    DiffWorld w;
    w.open();
    w.type(4, "20");
    const std::string box = "\"fraction recycled\": ";
    struct Case {
        std::string typed;
        std::string said; // empty: taken
    };
    // Three outcomes are told apart: taken, not readable as a number, and readable but out of
    // range. 1.5 is a proper number and so gets the range message, while 1e39 exceeds the largest
    // single precision value of about 3.4e38. The string of "1" and a NUL is built with an
    // explicit length, since it would otherwise end at the NUL.
    std::vector<Case> cases = {
        {"0", ""},   {"-0", ""},  {"", ""},   {"1", ""}, {".5", ""},
        {"abc", box + "text \"abc\" is not a number."},
        {"1e39", box + "text \"1e39\" is beyond single precision."},
        {"1.5", "The fraction recycled must be a fraction from 0 to 1; it is 1.5."},
        {std::string("1\0", 2), box + "text \"" + std::string("1\0", 2) + "\" is not a number."},
    };
    for (const std::string& t : nonumbertexts) cases.push_back({t, box + "text \"" + t + "\" is not a number."});
    for (const auto& t : toosmalltexts) cases.push_back({t.text, box + "text \"" + t.text + "\" " + toosmallwhy + "."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptying the list before each case lets its content afterwards tell whether this click
        // calculated, whatever the case before it left behind.
        w.list1_clear();
        // Key clicks go through a C string and would lose the NUL, so this text is set directly
        // with its length of two.
        if (c.typed.find('\0') != std::string::npos) w.box(12)->setText(QString::fromLatin1(c.typed.data(), 2));
        else w.type(12, c.typed.c_str());
        const std::size_t shown = w.headless.messages.shown.size();
        const int turns = w.headless.events.turns;
        w.click("Command1");
        if (c.said.empty()) {
            EXPECT_EQ(w.headless.messages.shown.size(), shown);
            EXPECT_FALSE(w.list1().empty());
            continue;
        }
        ASSERT_EQ(w.headless.messages.shown.size(), shown + 1);
        EXPECT_EQ(w.headless.messages.shown.back().text, c.said);
        EXPECT_EQ(w.headless.events.turns, turns) << "no particle was released";
        EXPECT_TRUE(w.list1().empty());
    }
    // The tank shows no length box: what it holds is not read; the trench
    // reads it.
    w.type(12, ".4");
    ASSERT_EQ(w.get<QPushButton>("Command3")->text(), "aerated tank model");
    // Set directly because the box is hidden while the tank is chosen and the user could not type
    // into it.
    w.box(6)->setText("12abc");
    const std::size_t shown = w.headless.messages.shown.size();
    w.click("Command1");
    EXPECT_EQ(w.headless.messages.shown.size(), shown);
    w.click("Command3");
    ASSERT_EQ(w.get<QPushButton>("Command3")->text(), "trench model");
    w.type(6, "12abc");
    w.click("Command1");
    // The same text that the tank ignored is now refused, and the count grows by exactly one over
    // both calculations.
    ASSERT_EQ(w.headless.messages.shown.size(), shown + 1);
    EXPECT_EQ(w.headless.messages.shown.back().text, "\"length (m)\": text \"12abc\" is not a number.");
}

TEST(FrmDiffWindow, EachCalculationDrawsItsGraphOnACleanPicture) {
    // A first run of 9 hours, then one of 40 hours: the picture then shows
    // what the 40-hour run alone draws (each run starts its random numbers
    // from the same seed here).
    DiffWorld w;
    w.open();
    w.type(4, "20");
    w.click("Command1");
    // A deep copy, because the next calculation draws on the same picture.
    const QImage first = w.window->picture().copy();
    w.type(3, "40");
    w.click("Command1");
    const QImage second = w.window->picture().copy();
    grabWindow(w.window, "frmdiff-second-run");

    // A second world has its own platform and window, so its 40-hour run starts from the same
    // random state as the runs above and has no earlier graph under it.
    DiffWorld alone;
    alone.open();
    alone.type(4, "20");
    alone.type(3, "40");
    alone.click("Command1");
    // The two residence times must draw different graphs; otherwise the equality below would hold
    // even if the second run had drawn nothing.
    EXPECT_NE(first, second);
    EXPECT_EQ(second, alone.window->picture());
}

TEST(FrmDiffWindow, ClosingDuringACalculationStopsIt) {
    DiffWorld w;
    w.open();
    // Enough runs that the calculation is still under way at the third event turn, when the hook
    // closes the window.
    w.type(4, "200");
    int turns = 0;
    // The close happens inside the calculation, with the button's click handler still on the
    // stack. The window therefore has to outlive this call and may only be deleted later.
    w.headless.events.hook = [&] {
        if (++turns == 3) w.window->close();
    };
    w.click("Command1");
    w.headless.events.hook = nullptr;
    // Deferred deletions are normally carried out by an event loop, and none runs here, so they
    // are delivered by hand. The QPointer turns null once the window is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.window.isNull());
}

TEST(FrmDiffWindow, NoCaptionIsCutAtTheDefaultSize) {
    DiffWorld w;
    FrmDiff* f = w.open();
    w.click("Command3"); // the length box and its label shown as well
    grabWindow(f, "frmdiff");
    for (QLabel* l : f->findChildren<QLabel*>()) {
        // Label8 is left out because its text is the progress of a calculation and not a fixed
        // caption.
        if (l->isHidden() || l->objectName() == "Label8") continue;
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << l->text().toStdString();
    }
    // Buttons need room for their frame besides the text, hence the 6 pixels added to the text's
    // width.
    for (QPushButton* b : f->findChildren<QPushButton*>())
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 6, b->width()) << b->text().toStdString();
    // Measured against the viewport, which is the width left for the text once frame and any
    // scroll bar are taken off.
    QListWidget* list = w.get<QListWidget>("List2");
    for (int i = 0; i < list->count(); ++i)
        EXPECT_LE(list->fontMetrics().horizontalAdvance(list->item(i)->text()), list->viewport()->width())
            << list->item(i)->text().toStdString();
}

// ---------------------------------------------------------------------------
// The reports

DispersionBoxes defaultboxes() {
    DispersionBoxes b;
    const char* texts[] = {"50", "25", "9", "100", ".068", "100", "4", "5", "11", ".2", "40", ".4", "1"};
    for (std::size_t k = 0; k < 13; ++k) b.text[k] = texts[k];
    b.shape = "aerated tank model";
    b.exit = "narrow exit";
    b.inlet = "Edge inlet";
    b.curvemode = "Full Curve";
    return b;
}

TEST(DispersionReports, BothVersionsBeforeAnyCalculation) {
    const DispersionBoxes tank = defaultboxes();
    Report report;
    analysis::dispersionreport(report, tank, false, {}, "03-04-2026");
    // The 3 matches the heading's three lines: the title, the shape with the date, and an empty
    // line.
    EXPECT_EQ(report.pagetable().substr(0, 1), "3");
    // For the tank no length is listed, although its box holds 100.
    EXPECT_EQ(shownlines(report), (std::vector<std::string>{
                                      " DISPERSION ANALYSIS OF FLOW REACTORS",
                                      "  aerated tank model   03-04-2026",
                                      "",
                                      " Specified values_______",
                                      "    width of unit (m)             50",
                                      "    depth of unit (m)             25",
                                      "    mean residence time (hr)      9",
                                      "    dispersion coefficient (m2/s) .068",
                                      "    inlet concentration (ppmw)    11",
                                      "    biomass concentration (g/L)   4",
                                      "    fraction speciated biomass    .2",
                                      "       biorate (l/g-s)            5",
                                      "       biorate (mg/g-hr)          40",
                                      "    recycle ratio                 .4",
                                      "    clarifier holding time (hr)   1",
                                      "    Edge inlet",
                                      " Calculated values_______",
                                  }));
    DispersionBoxes trench = tank;
    trench.shape = "trench model";
    // The printed version opens with two blank lines and sets each result line in by four spaces.
    // For this trench the length follows the dispersion coefficient, and the l/g-s biorate, the
    // recycle ratio, the clarifier time and the inlet are not listed.
    EXPECT_EQ(analysis::dispersionprintlines(trench, true, {"line a", "line b"}, "03-04-2026"),
              (std::vector<std::string>{
                  " ", " ", " DISPERSION ANALYSIS OF FLOW REACTORS", "  trench model   03-04-2026", "  ",
                  " Specified values_______", "    width of unit (m)             50",
                  "    depth of unit (m)             25", "    mean residence time (hr)      9",
                  "    dispersion coefficient (m2/s) .068", "    length of unit (m)            100",
                  "    inlet concentration (ppmw)    11", "    biomass concentration (g/L)   4",
                  "    fraction speciated biomass    .2", "       biorate (mg/g-hr)          40",
                  " Calculated values_______", "    line a", "    line b"}));
}

TEST(DispersionReports, TheReportWindowRepeatsItsHeadingOnEveryPage) {
    // Sixty result lines are too many for one page, so the report has to break.
    std::vector<std::string> results(60, "result");
    Report report;
    analysis::dispersionreport(report, defaultboxes(), true, results, "03-04-2026");
    // The first entry of the page table stands for the heading and is not counted as a page.
    const long pages = static_cast<long>(report.pagetable().size()) - 1;
    EXPECT_GE(pages, 3);
    long first = 0, last = 0;
    report.pagelines(0, first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(report.line(2), "  aerated tank model   03-04-2026");
}

TEST(DispersionReports, FromTheWindow) {
    DiffWorld w;
    w.open();
    w.click("Command2");
    EXPECT_EQ(w.reports, 1);
    const auto lines = shownlines(w.session.report);
    EXPECT_EQ(lines[1], "  aerated tank model   03-04-2026");
    // The leading spaces are part of the search, so only an entry of the value list can match.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("    length"); }),
              0);
    w.click("Command3");
    w.click("Command2");
    const auto trench = shownlines(w.session.report);
    const auto at = std::find(trench.begin(), trench.end(), "    length of unit (m)            100");
    // Checked with ASSERT because the lines before and after the found one are read next, which
    // would be undefined from end().
    ASSERT_NE(at, trench.end());
    EXPECT_EQ(*(at - 1), "    dispersion coefficient (m2/s) .068");
    EXPECT_EQ(*(at + 1), "    inlet concentration (ppmw)    11");
}

TEST(DispersionPrinting, APdfOfTwoPagesWithTheGraph) {
    TempDir dir;
    DiffWorld w;
    platform::QtPrinter printer;
    printer.setPdfFile(dir.file("dispersion.pdf"));
    // The text in the printer's current font, small enough for one page.
    printer.setFontSize(8);
    w.open(&printer);
    w.type(4, "20");
    w.click("Command1");
    ASSERT_FALSE(w.list1().empty());
    w.click("Command6");
    EXPECT_TRUE(w.headless.messages.shown.empty());
    // Opened as binary so that the bytes reach the page count and the search unchanged.
    std::ifstream in(dir.file("dispersion.pdf"), std::ios::binary);
    std::stringstream pdf;
    pdf << in.rdbuf();
    // One page holds the text and one the graph; the number of result lines is printed on failure
    // because too many of them would spill onto a further page.
    EXPECT_EQ(pdfPageCount(pdf.str()), 2) << w.list1().size() << " result lines";
    EXPECT_EQ(printer.pagesBegun(), 0); // the document was ended
    // A PDF marks an embedded raster picture with this entry, so finding it shows that the graph
    // was written as an image.
    EXPECT_NE(pdf.str().find("/Subtype /Image"), std::string::npos);
}

TEST(DispersionPrinting, AFailureAtEachOperationShowsOneMessageAndLeavesNoDocumentOpen) {
    // The operations of a whole job.
    long operations = 0;
    {
        // A job without a failure comes first. It gives the number of printer operations that the
        // loop below goes through, and its pages are checked on the way. No calculation has run,
        // so the job also shows that printing works with an empty result list.
        DiffWorld w;
        platform::RecordingPrinter printer;
        w.open(&printer);
        w.click("Command6");
        operations = printer.operations;
        ASSERT_EQ(printer.documents.size(), 1u);
        const platform::RecordedDocument& doc = printer.documents.back();
        EXPECT_TRUE(doc.ended);
        ASSERT_EQ(doc.pages.size(), 2u);
        // Index 2, because the printed version starts with two blank lines.
        EXPECT_EQ(doc.pages[0].lines[2], " DISPERSION ANALYSIS OF FLOW REACTORS");
        EXPECT_TRUE(doc.pages[1].lines.empty());
        ASSERT_EQ(doc.pages[1].pictures.size(), 1u);
        const auto& p = doc.pages[1].pictures[0];
        EXPECT_EQ(p.pixelWidth, w.window->picture().width());
        EXPECT_EQ(p.pixelHeight, w.window->picture().height());
        EXPECT_NEAR(p.width, printer.pageWidth(), 1e-9); // across the page
        // The picture's top lies at 0.1 / 1.3 of the page height, about 7.7 percent down.
        EXPECT_NEAR(p.top, 0.1 / 1.3 * printer.pageHeight(), 1e-9);
    }
    // Guards the loop: with hardly any operations counted, it would pass while testing next to
    // nothing.
    ASSERT_GT(operations, 5);
    for (long n = 0; n < operations; ++n) {
        // A new world and printer for each failure point, so that the single message counted below
        // belongs to this job alone.
        DiffWorld w;
        platform::RecordingPrinter printer;
        printer.failAt = n;
        w.open(&printer);
        w.click("Command6");
        ASSERT_EQ(w.headless.messages.shown.size(), 1u) << "failing at " << n;
        EXPECT_EQ(w.headless.messages.shown[0].text, "printer error");
        // An ended and a killed document are both closed; what must not remain is one that is
        // neither.
        for (const platform::RecordedDocument& d : printer.documents)
            EXPECT_TRUE(d.ended || d.killed) << "failing at " << n;
    }
}

} // namespace
} // namespace tarven::testing
