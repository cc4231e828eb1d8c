// The optimization window offscreen, driven through its controls on a small
// project: a waste into an aerated basin that ends at an exit.
#include "analysis/ui/frmoptzp.h"
#include "engine/driver.h"
#include "platform/headless.h"
#include "support/numberneighbours.h"
#include "support/qtapp.h"
#include "support/tempdir.h"
#include "support/windowtest.h"
#include "treatment/basinfixture.h"
#include "treatment/treatmentfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

using analysis::ui::FrmOptzp;

struct WindowWorld {
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
    QPointer<FrmOptzp> window;
    int reports = 0;

    WindowWorld() {
        testApplication();
        Project& p = session.project;
        p.unittemplates[generalSettingsTemplate].stat1 = 1;
        p.generalSettings().systemPasses() = 1;
        p.generalSettings().windSpeed() = 335.3f;
        for (int t = 1; t < generalSettingsTemplate; ++t) p.unittemplates[static_cast<std::size_t>(t)].stat1 = 1;
        fixturecompound(p.compounds[1]);
        wasterec& waste = p.wastes[1];
        waste.name = "process water";
        waste.flow = 50;
        waste.temp = 25;
        waste.conc[1] = 10;
        p.wastecount = 1;
        unitrec& basin = p.units[1];
        basin.name = "basin";
        basin.type = 28;
        basin.endunit = 2;
        basin.stat1 = 1;
        basin.waste = 1;
        basinfields(basin,
                    {.temp = 20, .length = 20, .width = 10, .depth = 3, .air = 0.05f, .biomass = 2, .pumping = 1});
        unitrec& exit = p.units[2];
        exit.name = "outfall";
        exit.type = 46;
        exit.endunit = 2;
        exit.stat1 = 1;
        p.unitcount = 2;
        session.calc.compoundindex = 1;
        session.calc.curcompound = p.compounds[1];
    }

    FrmOptzp* open() {
        return FrmOptzp::show(window, FrmOptzp::Context{session, [this] { ++reports; }, {}});
    }
    template <class T>
    T* get(const char* name, int index = -1) {
        return control<T>(window, name, index);
    }
    void type(const char* name, int index, const char* text) {
        QLineEdit* box = get<QLineEdit>(name, index);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
    }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    // Row 0 on the basin with a target of 2 ppmw, and variable k ticked.
    void basinrow(int k) {
        type("Text3", 0, "1");
        type("Text2", 0, "2");
        QTest::mouseClick(get<QCheckBox>("Check1", k), Qt::LeftButton);
    }
};

TEST(FrmOptzpWindow, EvaluateShowsThePredictionAndTheObjective) {
    WindowWorld w;
    FrmOptzp* f = w.open();
    EXPECT_EQ(f->windowTitle(), "Optimization");
    EXPECT_TRUE(w.get<QRadioButton>("Option1", 0)->isChecked()); // "concentration"
    EXPECT_TRUE(w.get<QRadioButton>("Option2", 0)->isChecked()); // "ratio"
    EXPECT_EQ(w.get<QLabel>("Label1")->text().trimmed(), "benzene");
    EXPECT_EQ(w.get<QLineEdit>("Text1", 0)->text(), "305.5525");
    w.type("Text3", 0, "1");
    w.type("Text2", 0, "2");
    w.click("Command1");
    const resultrec& r = w.session.calc.unitresults[1];
    ASSERT_GT(r.cout, 0);
    const double predicted = 1000.0 * r.cout / 50;
    EXPECT_EQ(w.get<QLabel>("Label5", 0)->text().toStdString(), "basin  " + fmtnum(predicted) + "(ppmw); ");
    double q = predicted / 2;
    if (q < 1) q = 1 / q;
    EXPECT_EQ(w.get<QLabel>("Label10")->text().toStdString(), fmtnum((q - 1) * (q - 1)));
    EXPECT_TRUE(w.get<QLabel>("Label9", 0)->text().startsWith(" f bio="));
    EXPECT_TRUE(w.get<QLabel>("Label7")->text().startsWith("sumbiodegraded "));
    // Nothing ticked: the basin keeps its own values (the temperature box
    // holds 25).
    EXPECT_FLOAT_EQ(w.session.project.units[1].leng, 20);
    EXPECT_FLOAT_EQ(w.session.project.units[1].rsv6, 0);
    EXPECT_FLOAT_EQ(w.session.project.wastes[1].dissolved, 0);
}

TEST(FrmOptzpWindow, OptimizeDisablesTheRunButtonsAndStopLetsUpdateComputeAgain) {
    WindowWorld w;
    w.open();
    w.type("Text3", 0, "1");
    w.type("Text2", 0, "2");
    w.type("Text6", -1, "3");
    QTest::mouseClick(w.get<QCheckBox>("Check1", 7), Qt::LeftButton);
    ASSERT_TRUE(w.get<QCheckBox>("Check1", 7)->isChecked());
    int turns = 0;
    bool disabled = true, green = false;
    w.headless.events.hook = [&] {
        ++turns;
        disabled = disabled && !w.get<QPushButton>("Command1")->isEnabled() &&
                   !w.get<QPushButton>("Command4")->isEnabled();
        green = green || w.get<QLineEdit>("Text1", 7)->palette().color(QPalette::Base) == QColor(192, 255, 192);
        if (turns == 6) w.click("Command5");
    };
    w.click("Command4");
    w.headless.events.hook = nullptr;
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(green);
    EXPECT_TRUE(w.get<QPushButton>("Command1")->isEnabled());
    EXPECT_TRUE(w.get<QPushButton>("Command4")->isEnabled());
    EXPECT_TRUE(w.get<QLabel>("Label7")->text().startsWith("stopped")) << w.get<QLabel>("Label7")->text().toStdString();
    EXPECT_EQ(w.get<QLineEdit>("Text1", 7)->palette().color(QPalette::Base), QColor(Qt::white));
    // The main window's "Update" computes again.
    w.session.calc.unitresults[1] = resultrec{};
    Engine e = w.session.engine();
    totalcalculate(e);
    EXPECT_GT(w.session.calc.unitresults[1].cin, 0);
}

TEST(FrmOptzpWindow, LabelClickAppliesThatVariable) {
    WindowWorld w;
    w.open();
    w.type("Text3", 0, "1");
    w.type("Text1", 10, "31");
    QTest::mouseClick(w.get<QLabel>("Label8", 6), Qt::LeftButton); // "Temperature C"
    EXPECT_FLOAT_EQ(w.session.project.units[1].leng, 31);
    // Henry's law through its label reaches the current compound only.
    w.type("Text1", 0, "111.11");
    QTest::mouseClick(w.get<QLabel>("Label2"), Qt::LeftButton);
    EXPECT_FLOAT_EQ(w.session.calc.curcompound.hl, static_cast<float>(111.11 / 55555));
    EXPECT_FLOAT_EQ(w.session.project.compounds[1].hl, 5.5e-3f);
}

// A fraction agitated typed as -0.5 and ticked: Evaluate leaves the basin's
// area as it was and says why; typed as .5 it is applied. The negative
// value made the basin's area negative without a word.
TEST(FrmOptzpWindow, AFractionAgitatedBelowZeroIsRefusedByEvaluate) {
    WindowWorld w;
    FrmOptzp* f = w.open();
    const float area = w.session.project.units[1].cmarea;
    w.type("Text3", 0, "1");
    w.type("Text1", 8, "-0.5");
    QTest::mouseClick(w.get<QCheckBox>("Check1", 8), Qt::LeftButton);
    w.click("Command1");
    grabWindow(f, "frmoptzp-refused");
    EXPECT_FLOAT_EQ(w.session.project.units[1].cmarea, area);
    ASSERT_FALSE(w.headless.messages.shown.empty());
    const platform::MessageRequest& told = w.headless.messages.shown.back();
    EXPECT_EQ(told.title, "Optimization");
    EXPECT_NE(told.text.find("fraction agitated (variable 8) value -0.5 is negative; it is not applied"),
              std::string::npos)
        << told.text;
    EXPECT_EQ(w.get<QLineEdit>("Text1", 8)->text(), "-0.5");

    w.type("Text1", 8, ".5");
    w.click("Command1");
    const unitrec& basin = w.session.project.units[1];
    EXPECT_FLOAT_EQ(basin.cmarea, static_cast<float>(static_cast<double>(basin.rad) * basin.cmr * 0.5));
    EXPECT_GT(basin.cmarea, 0);
}

// The messages the window showed since `from`.
std::vector<std::string> toldsince(const WindowWorld& w, std::size_t from) {
    std::vector<std::string> out;
    for (std::size_t k = from; k < w.headless.messages.shown.size(); ++k)
        out.push_back(w.headless.messages.shown[k].text);
    return out;
}

// A variable's box holding "nan", "inf" or "abc" is no number: Evaluate
// refuses it with the window's message and the project keeps its value.
// (It was applied as 0: the Henry's law constant became 0 and the
// facility's emission 3.9e-25 g/s, without a word.)
TEST(FrmOptzpWindow, ABoxThatHoldsNoNumberIsRefused) {
    WindowWorld w;
    FrmOptzp* f = w.open();
    w.type("Text3", 0, "1");
    QTest::mouseClick(w.get<QCheckBox>("Check1", 0), Qt::LeftButton);
    const float hl = w.session.project.compounds[1].hl;
    for (const char* typed : {"nan", "inf", "abc"}) {
        SCOPED_TRACE(typed);
        const std::size_t before = w.headless.messages.shown.size();
        w.type("Text1", 0, typed);
        w.click("Command1");
        EXPECT_FLOAT_EQ(w.session.project.compounds[1].hl, hl);
        EXPECT_FLOAT_EQ(w.session.calc.curcompound.hl, hl);
        const auto told = toldsince(w, before);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(std::string("Henry' law const (variable 0) text \"") + typed +
                               "\" is not a number; it is not applied"),
                  std::string::npos)
            << told[0];
        EXPECT_EQ(w.headless.messages.shown.back().title, "Optimization");
        EXPECT_GT(w.session.calc.unitresults[1].cin, 0);
    }
    grabWindow(f, "frmoptzp-no-number");
}

// The number of passes typed as no count of passes: Optimize refuses it
// naming the box, as the variables' boxes are refused, and runs nothing.
// (It ran no pass, or a billion, and said "finished".)
TEST(FrmOptzpWindow, APassCountThatIsNoCountIsRefused) {
    WindowWorld w;
    FrmOptzp* f = w.open();
    w.basinrow(7);
    const float biomass = w.session.project.units[1].rsv2;
    const struct {
        const char* typed;
        const char* said;
    } cases[] = {
        {"abc", "number passes text \"abc\" is not a number"},
        {"nan", "number passes text \"nan\" is not a number"},
        {"-5", "field number passes value -5 is negative"},
        {"2.5", "field number passes value 2.5 is not a whole number"},
        {"0", "field number passes value 0 is not above 0"},
        {"1e9", "field number passes value 1e+09 is above 10000 passes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w.session.calc.unitresults[1] = resultrec{};
        const std::size_t before = w.headless.messages.shown.size();
        w.type("Text6", -1, c.typed);
        w.click("Command4");
        const auto told = toldsince(w, before);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(std::string("Optimization window: ") + c.said + "; the search does not start"),
                  std::string::npos)
            << told[0];
        EXPECT_EQ(w.get<QLabel>("Label7")->text().toStdString(), "not started: a value is refused");
        // Nothing was calculated or applied.
        EXPECT_EQ(w.session.calc.unitresults[1].cin, 0);
        EXPECT_FLOAT_EQ(w.session.project.units[1].rsv2, biomass);
    }
    grabWindow(f, "frmoptzp-passes-refused");
    // A count runs.
    w.type("Text6", -1, "1");
    w.click("Command4");
    EXPECT_TRUE(w.get<QLabel>("Label7")->text().startsWith("finished; best objective "));
}

// A "W" row typed in the dissolved-organics mode before its target: the
// target box still shows its caption "Text2", and the refusal names the row
// and what it lacks, not the caption.
TEST(FrmOptzpWindow, AWasteRowWithoutATargetIsToldByItsRow) {
    WindowWorld w;
    FrmOptzp* f = w.open();
    w.session.project.wastes[1].dissolved = 5;
    QTest::mouseClick(w.get<QRadioButton>("Option1", 1), Qt::LeftButton);
    ASSERT_EQ(w.get<QLineEdit>("Text2", 1)->text(), "Text2");
    w.type("Text3", 1, "W1");
    QTest::keyClick(w.get<QLineEdit>("Text3", 1), Qt::Key_Return);
    const auto told = toldsince(w, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Optimization window, row 1 \"W1\": no target (dissolved solids of waste 1) is typed in "
                           "the row; it is not written, the waste keeps 5"),
              std::string::npos)
        << told[0];
    EXPECT_EQ(told[0].find("Text2"), std::string::npos) << told[0];
    EXPECT_FLOAT_EQ(w.session.project.wastes[1].dissolved, 5);
    EXPECT_EQ(w.get<QLabel>("Label9", 1)->text(), "no target typed; waste 1 dis.sol(ppm) = 5");
    grabWindow(f, "frmoptzp-waste-row-without-target");
}

// The buttons that apply the variables say that only the ticked ones are
// applied, as a user hovering them reads; "Save set" asks under its own
// title.
TEST(FrmOptzpWindow, TheApplyingButtonsSayOnlyTickedValuesAreApplied) {
    WindowWorld w;
    w.open();
    for (const char* name : {"Command1", "Command10"}) {
        QPushButton* b = w.get<QPushButton>(name);
        QHelpEvent hover(QEvent::ToolTip, QPoint(3, 3), b->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(b, &hover);
        EXPECT_NE(b->toolTip().indexOf("ticked values"), -1) << name << ": " << b->toolTip().toStdString();
        EXPECT_NE(b->toolTip().indexOf("unticked value is not"), -1) << name << ": " << b->toolTip().toStdString();
    }
    // Evaluate with the biomass box changed and unticked: the basin keeps
    // its biomass; ticked, it takes it.
    const float biomass = w.session.project.units[1].rsv2;
    w.type("Text3", 0, "1");
    w.type("Text1", 7, ".004");
    w.click("Command1");
    EXPECT_FLOAT_EQ(w.session.project.units[1].rsv2, biomass);
    QTest::mouseClick(w.get<QCheckBox>("Check1", 7), Qt::LeftButton);
    w.click("Command1");
    EXPECT_FLOAT_EQ(w.session.project.units[1].rsv2, 0.004f);

    TempDir dir;
    w.session.project.projectopen = 1;
    w.headless.files.answers.push_back(dir.file("set.mes"));
    w.headless.messages.answers.push_back(platform::Answer::Ok);
    const std::size_t before = w.headless.messages.shown.size();
    w.click("Command8");
    ASSERT_EQ(w.headless.messages.shown.size(), before + 1);
    EXPECT_EQ(w.headless.messages.shown.back().title, "Save set");
    EXPECT_TRUE(std::filesystem::exists(dir.file("set.mes")));
}

// The unit variables are checked against the basin's own ranges (the table
// every entry of a unit's values uses): an aerator power (6), biomass (7),
// given mass transfer (9) or growth rate (12) of -5, a temperature (10) of
// 3.4e38 C, a half-saturation concentration (13) of -5. Each is refused with
// the window's message; the basin keeps its value. (9 at -5 silenced the
// basin's emission.)
TEST(FrmOptzpWindow, UnitVariablesOutOfTheUnitsRangeAreRefused) {
    struct Case {
        int k;
        const char* typed;
        float unitrec::*field; // nullptr: the general settings
        const char* said;
    } cases[] = {
        {6, "-5", &unitrec::uvent, "field uvent value -5 is negative; HP aerator (variable 6) is not applied"},
        {7, "-5", &unitrec::rsv2, "field rsv2 value -5 is negative; biomass g/L (variable 7) is not applied"},
        {9, "-5", &unitrec::rsv4, "field rsv4 value -5 is negative; mass transfer (variable 9) is not applied"},
        {12, "-5", &unitrec::rsv6, "field rsv6 value -5 is negative; max rate biogrowth (variable 12) is not applied"},
        {10, "3.4e38", &unitrec::leng,
         "field leng value 3.4e+38 is not a water temperature from 0 to 100 C; Temperature C (variable 10) is not "
         "applied"},
        {13, "-5", nullptr, "half concentration (variable 13) value -5 is negative; it is not applied"},
        // The active share of the biomass created is a fraction (-20 was
        // taken).
        {11, "-20", nullptr,
         "use updated biomass (variable 11) value -20 is not a fraction from 0 to 1; it is not applied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        WindowWorld w;
        FrmOptzp* f = w.open();
        w.type("Text3", 0, "1");
        w.type("Text1", c.k, c.typed);
        QTest::mouseClick(w.get<QCheckBox>("Check1", c.k), Qt::LeftButton);
        const unitrec basin = w.session.project.units[1];
        const float half = w.session.project.generalSettings().biomassValue();
        const std::array<double, 3> parms{w.session.calc.parmlist[25], w.session.calc.parmlist[27],
                                          w.session.calc.parmlist[28]};
        const unitrec settings = w.session.project.unittemplates[50];
        w.click("Command1");
        EXPECT_EQ(w.session.calc.parmlist[25], parms[0]);
        EXPECT_EQ(w.session.calc.parmlist[27], parms[1]);
        EXPECT_EQ(w.session.calc.parmlist[28], parms[2]);
        EXPECT_TRUE(w.session.project.unittemplates[50] == settings);
        if (c.field) {
            EXPECT_EQ(w.session.project.units[1].*c.field, basin.*c.field);
        }
        EXPECT_FLOAT_EQ(w.session.project.generalSettings().biomassValue(), half);
        const auto told = toldsince(w, 0);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.said), std::string::npos) << told[0];
        if (c.k == 11) grabWindow(f, "frmoptzp-biomass-refused");
    }
}

// An edit set holding NaN, infinity or a value above 1e30 (which the boxes
// would show as "error", read as 0) is damaged: no box changes, and one
// message names every record no box can take.
TEST(FrmOptzpWindow, EditSetValuesNoBoxCanHoldAreRefused) {
    TempDir dir;
    WindowWorld w;
    w.open();
    analysis::EditSet set{};
    set[14 + 0].value = std::numeric_limits<float>::quiet_NaN();
    set[14 + 6].value = std::numeric_limits<float>::infinity();
    set[14 + 7].value = 2e30f;
    set[14 + 10].value = 30;
    set[3].value = -std::numeric_limits<float>::infinity(); // target of row 3
    const Bytes bytes = analysis::packeditset(set);
    ASSERT_TRUE(writeFileAtomically(dir.file("bad.mes"), bytes));
    const QString hl = w.get<QLineEdit>("Text1", 0)->text();
    w.headless.files.answers.push_back(dir.file("bad.mes"));
    w.click("Command9");
    EXPECT_EQ(w.get<QLineEdit>("Text1", 0)->text(), hl);
    EXPECT_EQ(w.get<QLineEdit>("Text1", 6)->text(), ".2");
    EXPECT_EQ(w.get<QLineEdit>("Text1", 7)->text(), ".001");
    EXPECT_EQ(w.get<QLineEdit>("Text1", 10)->text(), "25");
    EXPECT_EQ(w.get<QLineEdit>("Text2", 3)->text(), "Text2");
    const auto told = toldsince(w, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("bad.mes is damaged; nothing is loaded"), std::string::npos) << told[0];
    for (const char* said : {"record 15, Henry' law const (variable 0): value nan is not a finite number",
                             "record 21, HP aerator (variable 6): value inf is not a finite number",
                             "record 22, biomass g/L (variable 7): value 2.00000003e+30 is beyond 1e+30",
                             "record 4, target of row 3: value -inf is not a finite number"})
        EXPECT_NE(told[0].find(said), std::string::npos) << said << "\n" << told[0];
}

// "Save set" holds each box to the rule "Load set" reads it by, so that
// every set saved loads again: the set's own end (1e30, which single
// precision holds as 1.00000002e30) is saved and loads; 5e30, 1e38 and a
// number single precision holds beyond 1e30 are refused naming the box and
// what it holds, and no file is written (they were written without a word,
// and the load then refused the file as damaged: "value 1.00000002e+30 is
// beyond 1e+30"). A variable is shown through fmtnum, which writes -1e30 as
// "error": its box is held above it.
TEST(FrmOptzpWindow, EverySetSavedLoadsAgain) {
    TempDir dir;
    struct Case {
        const char* box;
        int index;
        const char* typed;
        std::string said; // empty: saved
    } cases[] = {
        {"Text2", 3, "1e30", ""},
        {"Text2", 3, "-1e30", ""},
        {"Text5", 2, "1e30", ""},
        {"Text1", 6, "1e30", ""},
        {"Text1", 6, "-9.9e29", ""},
        {"Text2", 3, "5e30", "\"target of row 3\": text \"5e30\" is beyond 1e+30"},
        {"Text5", 2, "1e38", "\"recycle factor of row 2\": text \"1e38\" is beyond 1e+30"},
        {"Text2", 5, "-1.0000001e30", "\"target of row 5\": text \"-1.0000001e30\" is beyond 1e+30"},
        {"Text1", 6, "1e38", "HP aerator (variable 6) text \"1e38\" is beyond 1e+30"},
        {"Text1", 7, "-1e30",
         "biomass g/L (variable 7) text \"-1e30\" is -1e+30 or below, which its box shows as \"error\""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + "(" + std::to_string(c.index) + ") " + c.typed);
        const std::string file = dir.file("set" + std::to_string(++n) + ".mes");
        WindowWorld w;
        w.open();
        w.type(c.box, c.index, c.typed);
        w.headless.files.answers.push_back(file);
        w.click("Command8");
        const auto told = toldsince(w, 0);
        if (!c.said.empty()) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find("Optimization window: " + c.said + "; the set is not saved"), std::string::npos)
                << told[0];
            EXPECT_FALSE(std::filesystem::exists(file));
            continue;
        }
        EXPECT_TRUE(told.empty()) << told[0];
        ASSERT_TRUE(std::filesystem::exists(file));
        // Loaded into a window of its own, the box holds the value saved.
        WindowWorld other;
        other.open();
        other.headless.files.answers.push_back(file);
        other.click("Command9");
        EXPECT_TRUE(toldsince(other, 0).empty()) << toldsince(other, 0)[0];
        const std::string shown = other.get<QLineEdit>(c.box, c.index)->text().toStdString();
        const std::optional<double> v = numberfield(shown);
        ASSERT_TRUE(v) << shown;
        EXPECT_EQ(static_cast<float>(*v), static_cast<float>(std::stod(c.typed))) << shown;
    }
}

// A "W" row's target typed "nan" or "abc" is no number: the waste keeps its
// dissolved solids, and the refusal is told once per Evaluate (it was told
// when the typing ended and again by the Evaluate's refresh).
TEST(FrmOptzpWindow, AWasteRowsTargetThatIsNoNumberIsToldOncePerEvaluate) {
    WindowWorld w;
    w.open();
    w.session.project.wastes[1].dissolved = 5;
    QTest::mouseClick(w.get<QRadioButton>("Option1", 1), Qt::LeftButton);
    w.type("Text2", 1, "5");
    w.type("Text3", 1, "W1");
    for (const char* typed : {"nan", "abc"}) {
        SCOPED_TRACE(typed);
        const std::size_t before = w.headless.messages.shown.size();
        w.type("Text2", 1, typed);
        w.click("Command1");
        EXPECT_FLOAT_EQ(w.session.project.wastes[1].dissolved, 5);
        const auto told = toldsince(w, before);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(std::string("row 1 \"W1\": field target (dissolved solids of waste 1) text \"") + typed +
                               "\" is not a number"),
                  std::string::npos)
            << told[0];
        // A second Evaluate tells it again, once.
        w.click("Command1");
        EXPECT_EQ(toldsince(w, before).size(), 2u);
    }
}

TEST(FrmOptzpWindow, AWasteRowTypedInDissolvedOrganicsMode) {
    WindowWorld w;
    w.open();
    QTest::mouseClick(w.get<QRadioButton>("Option1", 1), Qt::LeftButton);
    ASSERT_TRUE(w.get<QRadioButton>("Option1", 1)->isChecked());
    w.type("Text2", 1, "60");
    w.type("Text3", 1, "W12");
    EXPECT_FLOAT_EQ(w.session.project.wastes[1].dissolved, 0);
    EXPECT_FLOAT_EQ(w.session.project.wastes[0].dissolved, 0);
    QTest::keyClick(w.get<QLineEdit>("Text3", 1), Qt::Key_Return);
    EXPECT_FLOAT_EQ(w.session.project.wastes[12].dissolved, 60);
    EXPECT_FLOAT_EQ(w.session.project.wastes[1].dissolved, 0);
    EXPECT_EQ(w.get<QLabel>("Label9", 1)->text(), "food target 600.; waste 12 dis.sol(ppm) = 60");
}

// The objective of a window's basin row 0 against a target of 2 ppmw in the
// ratio form, worked out from the basin's results.
double basinobjective(WindowWorld& w) {
    const resultrec& r = w.session.calc.unitresults[1];
    double q = 1000.0 * r.cout / 50 / 2;
    if (q < 1 && q != 0) q = 1 / q;
    return (q - 1) * (q - 1);
}

// The text after `label` in a text, up to the next ";".
std::string printedafter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return {};
    const std::size_t from = at + label.size();
    return text.substr(from, text.find(';', from) - from);
}

// The Henry's law constant typed as 1000 (the compound holds 305.5525),
// one pass, Optimize pressed without Evaluate: the search starts from 1000,
// so the best objective it reports is that of the value it leaves in the box,
// in the project and in the optimization report, as Evaluate on that value
// in a fresh window gives it. (The first evaluation took the compound's own
// constant: the best objective reported was that of 305.5525, the box and
// the report kept 1000.)
TEST(FrmOptzpWindow, OptimizeReportsTheObjectiveOfTheValuesItLeaves) {
    WindowWorld w;
    FrmOptzp* f = w.open();
    ASSERT_EQ(w.get<QLineEdit>("Text1", 0)->text(), "305.5525");
    w.type("Text3", 0, "1");
    w.type("Text2", 0, "2");
    QTest::mouseClick(w.get<QCheckBox>("Check1", 0), Qt::LeftButton);
    w.type("Text1", 0, "1000");
    w.type("Text6", -1, "1");
    w.click("Command4");
    grabWindow(f, "frmoptzp-optimize-from-the-boxes");
    const std::string results = w.get<QLabel>("Label7")->text().toStdString();
    ASSERT_EQ(results.rfind("finished; best objective", 0), 0u) << results;
    // The objective as the window prints every objective (fmtnum), not in
    // fifteen digits.
    const std::string besttext = printedafter(results, "best objective ");
    const double best = leadingnumber(besttext);
    const std::string kept = w.get<QLineEdit>("Text1", 0)->text().toStdString();
    const double keptvalue = leadingnumber(kept);
    // Eleven tries of at most 4 % each, from 1000.
    EXPECT_GT(keptvalue, 1000 * std::pow(0.96, 11)) << kept;
    EXPECT_LT(keptvalue, 1000 * std::pow(1.04, 11)) << kept;
    EXPECT_FLOAT_EQ(w.session.project.compounds[1].hl, static_cast<float>(keptvalue / 55555));
    // The window's own last evaluation is that of the values kept.
    EXPECT_EQ(besttext, fmtnum(basinobjective(w)));
    // The optimization report lists the value kept.
    w.click("Command11");
    bool listed = false;
    for (long i = 1; i <= 40; ++i) {
        const std::string line = w.session.report.line(i);
        if (line.find("Henry' law const") == std::string::npos) continue;
        listed = line.find(kept) != std::string::npos;
        EXPECT_TRUE(listed) << line;
        break;
    }
    EXPECT_TRUE(listed);

    // Evaluate on the value kept, in a fresh window over the same project.
    WindowWorld fresh;
    fresh.open();
    fresh.type("Text3", 0, "1");
    fresh.type("Text2", 0, "2");
    QTest::mouseClick(fresh.get<QCheckBox>("Check1", 0), Qt::LeftButton);
    fresh.type("Text1", 0, kept.c_str());
    fresh.click("Command1");
    const double evaluated = basinobjective(fresh);
    EXPECT_EQ(fresh.get<QLabel>("Label10")->text().toStdString(), fmtnum(evaluated));
    EXPECT_EQ(besttext, fmtnum(evaluated)) << results;
    // And it is not the objective of the compound's own constant.
    WindowWorld own;
    own.open();
    own.type("Text3", 0, "1");
    own.type("Text2", 0, "2");
    own.click("Command1");
    EXPECT_GT(std::fabs(best - basinobjective(own)), 0.01 * best);
}

// Henry's law constants the treatment models cannot take (1e30 and 3e38
// y/x: 1.8e25 and 5.4e33 atm-m3/mol) are refused by Evaluate and by
// Optimize, which then does not start; the compound keeps its constant. The
// largest the range takes (5.5555e7 y/x, 1000 atm-m3/mol) is applied and
// the basin's results stay sound.
TEST(FrmOptzpWindow, AHenrysLawConstantTheModelsCannotTakeIsRefused) {
    for (const char* typed : {"1e30", "3e38"}) {
        SCOPED_TRACE(typed);
        WindowWorld w;
        FrmOptzp* f = w.open();
        w.basinrow(0);
        const float hl = w.session.project.compounds[1].hl;
        w.type("Text1", 0, typed);
        w.click("Command1");
        EXPECT_FLOAT_EQ(w.session.project.compounds[1].hl, hl);
        EXPECT_FLOAT_EQ(w.session.calc.curcompound.hl, hl);
        auto told = toldsince(w, 0);
        ASSERT_EQ(told.size(), 1u);
        const std::string said = std::string("Henry' law const (variable 0) value ") +
                                 (typed[0] == '1' ? "1e+30 (1.8e+25" : "3e+38 (5.4e+33") + " atm-m3/mol) is above";
        EXPECT_NE(told[0].find(said), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("is above 1000 atm-m3/mol (55555000 y/x), the largest Henry's law constant the "
                               "treatment models take; it is not applied"),
                  std::string::npos)
            << told[0];

        w.type("Text6", -1, "1");
        const int reportsbefore = w.reports;
        w.click("Command4");
        if (typed[0] == '3') grabWindow(f, "frmoptzp-henry-refused");
        EXPECT_FLOAT_EQ(w.session.project.compounds[1].hl, hl);
        EXPECT_EQ(w.get<QLabel>("Label7")->text().toStdString().rfind("not started", 0), 0u)
            << w.get<QLabel>("Label7")->text().toStdString();
        told = toldsince(w, 1);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(said), std::string::npos) << told[0];
        EXPECT_EQ(w.reports, reportsbefore);
    }
    WindowWorld w;
    w.open();
    w.type("Text3", 0, "1");
    w.type("Text2", 0, "2");
    QTest::mouseClick(w.get<QCheckBox>("Check1", 0), Qt::LeftButton);
    w.type("Text1", 0, "5.5555e7");
    w.click("Command1");
    EXPECT_TRUE(w.headless.messages.shown.empty());
    EXPECT_FLOAT_EQ(w.session.project.compounds[1].hl, 1000.0f);
    const resultrec& r = w.session.calc.unitresults[1];
    EXPECT_GT(r.cin, 0);
    EXPECT_GE(r.cout, 0);
    EXPECT_GT(r.feunit, 0.99);
}

TEST(FrmOptzpWindow, PrintAndViewFillTheReport) {
    WindowWorld w;
    w.open();
    w.type("Text3", 0, "1");
    w.click("Command1");
    w.click("Command6");
    EXPECT_EQ(w.reports, 1);
    EXPECT_EQ(w.session.report.line(1), "  An analysis of oxygen transfer into the biotreatment zones");
    w.click("Command11");
    EXPECT_EQ(w.reports, 2);
    EXPECT_EQ(w.session.report.line(1), "  An Optimization Report");
}

// The results line at the window's default size shows every text a run
// leaves whole: Evaluate's sums, a finished search and a stopped one (the
// longest), and it lies clear of the rows and the buttons. (It stood at the
// top right, where "finished; best objective ...; its values are applied"
// was cut after the objective.)
TEST(FrmOptzpWindow, TheResultsLineShowsWholeAtTheDefaultSize) {
    WindowWorld w;
    FrmOptzp* f = w.open();
    QLabel* results = w.get<QLabel>("Label7");
    w.type("Text3", 0, "1");
    w.type("Text2", 0, "2");
    QTest::mouseClick(w.get<QCheckBox>("Check1", 0), Qt::LeftButton);
    w.type("Text6", -1, "1");
    const QRect area = f->rect();
    std::vector<std::string> seen;
    auto shown = [&](const char* starts, const char* grab) {
        const QString t = results->text();
        seen.push_back(t.toStdString());
        EXPECT_TRUE(t.startsWith(QString::fromLatin1(starts))) << t.toStdString();
        EXPECT_LE(results->fontMetrics().horizontalAdvance(t), results->contentsRect().width()) << t.toStdString();
        EXPECT_LE(results->fontMetrics().height(), results->height());
        const QRect at(results->mapTo(f, QPoint(0, 0)), results->size());
        EXPECT_TRUE(area.contains(at));
        for (QWidget* other : f->findChildren<QWidget*>()) {
            if (other == results || !other->isVisible() || other->parentWidget() != f) continue;
            EXPECT_FALSE(at.intersects(other->geometry())) << other->objectName().toStdString();
        }
        grabWindow(f, grab);
    };
    w.click("Command1");
    shown("sumbiodegraded ", "frmoptzp-results-evaluate");
    w.click("Command4");
    shown("finished; best objective", "frmoptzp-results-finished");
    w.type("Text6", -1, "3");
    int turns = 0;
    w.headless.events.hook = [&] {
        if (++turns == 6) w.click("Command5");
    };
    w.click("Command4");
    w.headless.events.hook = nullptr;
    shown("stopped; best objective", "frmoptzp-results-stopped");
    EXPECT_EQ(seen.back().find("(Evaluate or Update recalculates)") + 33, seen.back().size()) << seen.back();
}

TEST(FrmOptzpWindow, NoCaptionIsCutAtTheDefaultSize) {
    WindowWorld w;
    FrmOptzp* f = w.open();
    grabWindow(f, "frmoptzp");
    const QRect area = f->rect();
    for (QLabel* l : f->findChildren<QLabel*>()) {
        const QString name = l->objectName();
        if (name == "Label5" || name == "Label9" || name == "Label7" || name == "Label10" || name == "Label1") continue;
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << l->text().toStdString();
        EXPECT_LE(l->fontMetrics().height(), l->height()) << l->text().toStdString();
    }
    for (QAbstractButton* b : f->findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty()) continue;
        const int room = b->width() - (qobject_cast<QPushButton*>(b) ? 8 : 22);
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), room) << b->text().toStdString();
        EXPECT_TRUE(area.contains(QRect(b->mapTo(f, QPoint(0, 0)), b->size()))) << b->text().toStdString();
    }
    QGroupBox* frame = w.get<QGroupBox>("Frame1");
    EXPECT_LE(frame->fontMetrics().horizontalAdvance(frame->title()) + 16, frame->width());
    for (QLineEdit* e : f->findChildren<QLineEdit*>())
        EXPECT_TRUE(area.contains(QRect(e->mapTo(f, QPoint(0, 0)), e->size()))) << e->objectName().toStdString();
}

// Enters `text` into a box as a user does: typed key by key, emptied with a
// backspace, or a control character pasted in.
void enter(WindowWorld& w, const char* name, int index, const std::string& text) {
    QLineEdit* box = w.get<QLineEdit>(name, index);
    if (text.empty() || text.find('\0') != std::string::npos) {
        box->setFocus();
        box->selectAll();
        if (text.empty()) QTest::keyClick(box, Qt::Key_Backspace);
        else box->insert(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        return;
    }
    w.type(name, index, text.c_str());
}

// The boxes of a target row and the step fraction are read whole: a box
// that holds no one number a single-precision field holds is refused by its
// caption, and Evaluate (or Optimize, for the step) applies and calculates
// nothing; a number is taken as it stands. ("12abc" was read as 12: a row
// named unit 12, a target or recycle factor of 12; "1e-400" and "abc" as 0.)
TEST(FrmOptzpWindow, RowBoxesAreReadWholeNamingTheBox) {
    struct Box {
        const char* name;
        int index;
        std::string caption;
        const char* button;
        std::string what, notrun;
    };
    const std::vector<Box> boxes = {
        {"Text3", 1, "unit number of row 1", "Command1", "nothing is evaluated", "not evaluated: a box holds no number"},
        {"Text2", 1, "target of row 1", "Command1", "nothing is evaluated", "not evaluated: a box holds no number"},
        {"Text5", 1, "recycle factor of row 1", "Command1", "nothing is evaluated",
         "not evaluated: a box holds no number"},
        {"Text4", -1, "step fraction", "Command4", "the search does not start", "not started: a value is refused"},
    };
    struct Case {
        std::string typed;
        std::string why;     // empty: taken
        std::string unitwhy; // the unit number's, where it differs (a count)
    };
    std::vector<Case> cases = {
        {"0", "", ""},
        {"-0", "", ""},
        {"", "", ""},
        {"3", "", ""},
        {"1.5", "", "value 1.5 is not a whole number"},
        {"-1", "", "value -1 is negative"},
        {"1e39", "text \"1e39\" is beyond single precision", ""},
        {std::string("1\0", 2), "text \"" + std::string("1\0", 2) + "\" is not a number", ""},
    };
    for (const std::string& t : nonumbertexts) cases.push_back({t, "text \"" + t + "\" is not a number", ""});
    for (const auto& t : toosmalltexts) cases.push_back({t.text, "text \"" + t.text + "\" " + toosmallwhy, ""});
    for (const Box& b : boxes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(b.name) + " \"" + c.typed + "\"");
            WindowWorld w;
            w.open();
            w.basinrow(3); // Area of agitators, 250
            w.type("Text6", -1, "1");
            const float area = w.session.project.units[1].cmarea;
            ASSERT_NE(area, 250.0f);
            enter(w, b.name, b.index, c.typed);
            const std::string why = std::string(b.name) == "Text3" && !c.unitwhy.empty() ? c.unitwhy : c.why;
            const bool refused = !why.empty() || (std::string(b.name) == "Text3" && !c.unitwhy.empty());
            const std::size_t shown = w.headless.messages.shown.size();
            const int turns = w.headless.events.turns;
            w.click(b.button);
            if (!refused) {
                EXPECT_EQ(w.headless.messages.shown.size(), shown) << toldsince(w, shown).front();
                EXPECT_NE(w.get<QLabel>("Label7")->text().toStdString(), b.notrun);
                // Evaluate applies the area as typed; the search varies it.
                if (std::string(b.button) == "Command1") {
                    EXPECT_FLOAT_EQ(w.session.project.units[1].cmarea, 250.0f);
                } else {
                    EXPECT_GT(w.headless.events.turns, turns);
                }
                continue;
            }
            const auto told = toldsince(w, shown);
            ASSERT_EQ(told.size(), 1u);
            const std::string said = "Optimization window: \"" + b.caption + "\": " + why + "; " + b.what;
            EXPECT_NE(told[0].find(said), std::string::npos) << told[0];
            EXPECT_FLOAT_EQ(w.session.project.units[1].cmarea, area) << "nothing is applied";
            EXPECT_EQ(w.headless.events.turns, turns) << "nothing is calculated";
            EXPECT_EQ(w.get<QLabel>("Label7")->text().toStdString(), b.notrun);
        }
}

// "Update units", "Save set", "print" and "View" read the row boxes whole
// as well: a row holding no one number stores, writes or reports nothing.
// ("12abc" was stored and saved as unit 12.)
TEST(FrmOptzpWindow, ARowThatHoldsNoNumberIsNotStoredSavedOrReported) {
    TempDir dir;
    struct Case {
        const char* button;
        std::string what;
    };
    for (const Case& c : {Case{"Command7", "nothing is stored"}, Case{"Command8", "the set is not saved"},
                          Case{"Command6", "nothing is printed"}, Case{"Command11", "nothing is shown"}}) {
        SCOPED_TRACE(c.button);
        WindowWorld w;
        w.open();
        w.basinrow(3);
        w.type("Text3", 2, "12abc");
        w.type("Text2", 4, "1e-320"); // a waste row's target as well
        const Bytes record = [&] {
            Bytes b(unitrec::recordLength);
            pack(w.session.project.optimizerec(), b);
            return b;
        }();
        w.headless.files.answers.push_back(dir.file("rows.mes"));
        w.click(c.button);
        const auto told = toldsince(w, 0);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("\"unit number of row 2\": text \"12abc\" is not a number; " + c.what),
                  std::string::npos)
            << told[0];
        Bytes after(unitrec::recordLength);
        pack(w.session.project.optimizerec(), after);
        EXPECT_EQ(after, record);
        EXPECT_FALSE(std::filesystem::exists(dir.file("rows.mes")));
        EXPECT_EQ(w.reports, 0);
        if (std::string(c.button) == "Command7") {
            EXPECT_NE(told[0].find("\"target of row 4\": text \"1e-320\" " + toosmallwhy), std::string::npos);
        }
    }
}

// An edit-set file that is not whole records, or whose records hold what
// no box takes (a negative unit number, a tick that is neither 0 nor 1, a
// value that no box shows), is damaged: the
// message names the file and each record, no box changes and nothing
// reaches the project (a waste row's target would be written into its
// waste).
TEST(FrmOptzpWindow, ADamagedEditSetFileIsRefusedNamingItsRecords) {
    TempDir dir;
    analysis::EditSet sound{};
    sound[1].value = 900;
    sound[14 + 3].value = 75;
    struct Case {
        std::string name;
        std::function<Bytes()> bytes;
        std::vector<std::string> said;
    };
    auto with = [&](const std::function<void(analysis::EditSet&)>& damage) {
        return [=] {
            analysis::EditSet set = sound;
            damage(set);
            return analysis::packeditset(set);
        };
    };
    const std::vector<Case> cases = {
        {"short.mes",
         [&] {
             Bytes b = analysis::packeditset(sound);
             b.resize(25);
             return b;
         },
         {"is 25 bytes long, not up to 30 records of 11 bytes"}},
        {"long.mes",
         [&] {
             Bytes b = analysis::packeditset(sound);
             b.resize(b.size() + 11);
             return b;
         },
         {"is 341 bytes long"}},
        {"unit.mes", with([](analysis::EditSet& s) { s[2].unit = -4; }),
         {"record 3, unit number of row 2: value -4 is negative"}},
        {"tick.mes", with([](analysis::EditSet& s) { s[15].tick = 7; }),
         {"record 16, Biorate Kmax (variable 1): tick 7 is neither 0 nor 1"}},
        {"form.mes",
         with([](analysis::EditSet& s) {
             s[5].second = 2e30f;
             s[14].second = std::numeric_limits<float>::quiet_NaN();
         }),
         {"record 6, recycle factor of row 5: value 2.00000003e+30 is beyond 1e+30",
          "record 15, objective form: value nan is not a finite number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowWorld w;
        w.open();
        QTest::mouseClick(w.get<QRadioButton>("Option1", 1), Qt::LeftButton);
        w.type("Text3", 1, "W1");
        const float dissolved = w.session.project.wastes[1].dissolved;
        ASSERT_TRUE(writeFileAtomically(dir.file(c.name), c.bytes()));
        std::vector<QString> texts;
        for (const char* name : {"Text1", "Text2", "Text3", "Text5"})
            for (int i = 0; i < 12; ++i) texts.push_back(w.get<QLineEdit>(name, i)->text());
        const std::size_t shown = w.headless.messages.shown.size();
        w.headless.files.answers.push_back(dir.file(c.name));
        w.click("Command9");
        const auto told = toldsince(w, shown);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.name + " is damaged; nothing is loaded"), std::string::npos) << told[0];
        for (const std::string& said : c.said) EXPECT_NE(told[0].find(said), std::string::npos) << told[0];
        std::size_t n = 0;
        for (const char* name : {"Text1", "Text2", "Text3", "Text5"})
            for (int i = 0; i < 12; ++i) EXPECT_EQ(w.get<QLineEdit>(name, i)->text(), texts[n++]) << name << i;
        EXPECT_EQ(w.session.project.wastes[1].dissolved, dissolved);
    }
    // The sound set loads, and its waste row writes its target.
    WindowWorld w;
    w.open();
    QTest::mouseClick(w.get<QRadioButton>("Option1", 1), Qt::LeftButton);
    ASSERT_TRUE(writeFileAtomically(dir.file("sound.mes"), analysis::packeditset(sound)));
    w.headless.files.answers.push_back(dir.file("sound.mes"));
    w.click("Command9");
    EXPECT_EQ(w.get<QLineEdit>("Text1", 3)->text(), "75.");
    EXPECT_TRUE(toldsince(w, 0).empty());
}

} // namespace
} // namespace tarven::testing
