// The optimization window's logic: applying the variables, the rows, the
// objective, the random-step search on a stub calculation, the settings
// record and the edit sets.
#include "optimizerfixture.h"

#include "core/fixedrec.h"
#include "core/projectfiles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

namespace tarven::testing {
namespace {

using analysis::EditSet;
using analysis::OptimizeForm;
using analysis::RowMode;

// Everything the optimizer may write.
struct Snapshot {
    std::array<unitrec, optimizeElement + 1> units;
    std::array<unitrec, lastTemplate + 1> templates;
    std::array<wasterec, lastWaste + 1> wastes;
    std::array<compoundrec, lastCompound + 1> compounds;
    compoundrec current;
    std::vector<double> parmlist;

    explicit Snapshot(const OptimizerWorld& w)
        : units(w.project.units), templates(w.project.unittemplates), wastes(w.project.wastes),
          compounds(w.project.compounds), current(w.calc.curcompound), parmlist(w.calc.parmlist) {}
};

// The first element where two arrays differ, for the message.
template <class A>
std::string firstdifference(const A& a, const A& b, const char* what) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return std::string(what) + " " + std::to_string(i) + " differs";
    return {};
}

void expectsame(const Snapshot& want, const Snapshot& got, const std::string& label) {
    EXPECT_EQ(firstdifference(want.units, got.units, "unit"), "") << label;
    EXPECT_EQ(firstdifference(want.templates, got.templates, "template"), "") << label;
    EXPECT_EQ(firstdifference(want.wastes, got.wastes, "waste"), "") << label;
    EXPECT_EQ(firstdifference(want.compounds, got.compounds, "compound"), "") << label;
    EXPECT_TRUE(want.current == got.current) << label << ": current compound";
    EXPECT_EQ(firstdifference(want.parmlist, got.parmlist, "parmlist"), "") << label;
}

// Rows: 0 the basin (type 28, row factor 0), 1 the drain (type 5).
void targetrows(OptimizeForm& f) {
    f.text3[0] = "5";
    f.text3[1] = "3";
    f.text5[0] = "0";
}

struct VariableCase {
    int k;
    const char* text;
    std::function<void(Snapshot&)> change; // what applying it must change
};

TEST(OptimizerVariables, EachVariableChangesExactlyItsFields) {
    const std::vector<VariableCase> cases = {
        {0, "555.55", [](Snapshot& s) { s.current.hl = s.compounds[1].hl = static_cast<float>(555.55 / 55555.0); }},
        {1, "25", [](Snapshot& s) { s.current.kmax = s.compounds[1].kmax = 25; }},
        {2, "4", [](Snapshot& s) { s.current.k1 = s.compounds[1].k1 = 4; }},
        {3, "120", [](Snapshot& s) { s.units[5].cmarea = 120, s.templates[50].yend = 0; }},
        {4, ".6", [](Snapshot& s) { s.units[7].rsv4 = 0.6f; }},
        {5, "8", [](Snapshot& s) { s.units[7].twastef = 8; }},
        {6, "15", [](Snapshot& s) { s.units[5].uvent = 15, s.templates[50].yend = 0; }},
        {7, ".004", [](Snapshot& s) { s.units[5].rsv2 = 0.004f; }},
        {8, ".5", [](Snapshot& s) { s.units[5].cmarea = 100, s.templates[50].yend = 0; }},
        {9, ".3", [](Snapshot& s) { s.units[5].rsv4 = 0.3f, s.templates[50].yend = 1; }},
        {10, "30", [](Snapshot& s) { s.units[5].leng = 30; }},
        {11, ".7", [](Snapshot& s) { s.parmlist[25] = 0.7, s.templates[50].split1 = 1; }},
        {12, "2.5", [](Snapshot& s) { s.units[5].rsv6 = 2.5f; }},
        {13, "12", [](Snapshot& s) { s.templates[50].wflow = 12; }},
        {14, "800", [](Snapshot& s) { s.wastes[1].dissolved = 800; }},
        {15, ".25", [](Snapshot& s) { s.parmlist[28] = 0.25, s.parmlist[27] = 1; }},
    };
    for (const VariableCase& c : cases) {
        for (bool collectiononly : {false, true}) {
            OptimizerWorld w;
            targetrows(w.form());
            if (collectiononly) w.form().text3[0] = "0";
            // Flags at a value no case writes, so that every write shows.
            w.project.unittemplates[50].yend = 7;
            w.project.unittemplates[50].split1 = 7;
            w.form().text1[static_cast<std::size_t>(c.k)] = c.text;
            w.form().check1[static_cast<std::size_t>(c.k)] = true;
            Snapshot want(w);
            // A row naming only a unit of type 16 or below gets none of
            // variables 3 to 15.
            if (!collectiononly || c.k <= 2) c.change(want);
            w.optimizer.updated(c.k, w.optimizer.tickedmask());
            expectsame(want, Snapshot(w), "variable " + std::to_string(c.k) + (collectiononly ? " (drain only)" : ""));
        }
    }
}

TEST(OptimizerVariables, FractionAgitatedAboveOneBecomesOne) {
    OptimizerWorld w;
    targetrows(w.form());
    w.form().text1[8] = "1.5";
    w.form().check1[8] = true;
    w.optimizer.applyset();
    EXPECT_EQ(w.form().text1[8], "1.00");
    EXPECT_FLOAT_EQ(w.project.units[5].cmarea, 200.0f); // 20 m x 10 m, all of it
}

// The messages shown since the last call, as one text.
std::string shownsince(OptimizerWorld& w, std::size_t& seen) {
    std::string out;
    for (; seen < w.headless.messages.shown.size(); ++seen) out += w.headless.messages.shown[seen].text + "\n";
    return out;
}

// Values out of their variable's range, or that would give a unit a value
// its field cannot hold, are not applied, and one message names them: an
// area never becomes negative or infinite. A fraction agitated of -0.5 made
// the basin's area negative, one of -2e38 minus infinity.
TEST(OptimizerVariables, ValuesOutOfTheirRangeAreNotApplied) {
    struct Case {
        int k;
        const char* text;
        const char* named; // in the message
        std::function<void(OptimizerWorld&)> setup;
    };
    const std::vector<Case> cases = {
        {8, "-0.5", "fraction agitated (variable 8) value -0.5 is negative", nullptr},
        {8, "-2e38", "fraction agitated (variable 8) value -2e+38 is negative", nullptr},
        {3, "-10", "Area of agitators (variable 3) value -10 is negative", nullptr},
        {3, "1e39", "Area of agitators (variable 3) value 1e+39 is beyond single precision", nullptr},
        {6, "1e39", "HP aerator (variable 6) value 1e+39 is beyond single precision", nullptr},
        {14, "-5", "initial waste 1 dis sol (variable 14) value -5 is negative", nullptr},
        {14, "3.4e38", "initial waste 1 dis sol (variable 14) value 3.4e+38 is above 1000000 ppm", nullptr},
        {0, "1e300", "Henry' law const (variable 0) value 1e+300 is beyond single precision", nullptr},
        // The compound's values are not negative (Henry's law constant -1
        // gave an emission of 0, and the save kept it).
        {0, "-1", "Henry' law const (variable 0) value -1 is negative", nullptr},
        {1, "-2", "Biorate Kmax (variable 1) value -2 is negative", nullptr},
        {2, "-0.5", "Biorate K1, 1st order (variable 2) value -0.5 is negative", nullptr},
        // The temperature lies above absolute zero.
        {10, "-300", "Temperature C (variable 10) value -300 is at or below absolute zero", nullptr},
        {10, "-273.16", "Temperature C (variable 10) value -273.16 is at or below absolute zero", nullptr},
        {10, "1e39", "Temperature C (variable 10) value 1e+39 is beyond single precision", nullptr},
        // The basin's water temperature, as every other path takes it.
        {10, "100.01", "unit 5 basin: field leng value 100.01 is not a water temperature from 0 to 100 C", nullptr},
        {10, "1e8", "unit 5 basin: field leng value 100000000 is not a water temperature from 0 to 100 C", nullptr},
        {10, "-0.01", "unit 5 basin: field leng value -0.01 is not a water temperature from 0 to 100 C", nullptr},
        // Within its range, but the basin's surface times one half is
        // beyond what its area can hold.
        {8, ".5", "unit 5 basin: field cmarea value 4.99999984e+38 is beyond single precision",
         [](OptimizerWorld& w) { w.project.units[5].rad = 1e38f; }},
        // The recycle fraction times the row's factor.
        {4, "1e30", "unit 7 recycle: field rsv4 value 1e+40 is beyond single precision",
         [](OptimizerWorld& w) {
             w.form().text5[0] = "1e10";
             w.form().text1[5] = "";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + " " + c.text);
        OptimizerWorld w;
        targetrows(w.form());
        if (c.setup) c.setup(w);
        w.form().text1[static_cast<std::size_t>(c.k)] = c.text;
        w.form().check1[static_cast<std::size_t>(c.k)] = true;
        const Snapshot before(w);
        std::size_t seen = 0;
        w.optimizer.evaluate();
        expectsame(before, Snapshot(w), "evaluate");
        const std::string told = shownsince(w, seen);
        EXPECT_NE(told.find(c.named), std::string::npos) << told;
        EXPECT_NE(told.find("not applied"), std::string::npos) << told;
        // The label click says so as well.
        w.optimizer.labelclick(c.k);
        expectsame(before, Snapshot(w), "label click");
        EXPECT_NE(shownsince(w, seen).find(c.named), std::string::npos);
    }
}

// The settings record restored with a value out of its variable's range
// (a fraction agitated of -2e38 read from a project set): its box keeps
// its text, a message names the field, and Evaluate gives the basin an area
// from the box. The stored value went into the box and from there into the
// basin's area as minus infinity.
TEST(OptimizerRecord, AStoredValueOutOfItsRangeIsNotRestored) {
    OptimizerWorld w;
    analysis::OptimizeSettings<unitrec> s(w.project.optimizerec());
    s.name() = "optimize";
    s.rowUnit(0) = 5;
    s.variable(7) = 0.003f;
    s.variable(8) = -2e38f;
    s.variable(6) = 1.5f;
    w.optimizer.restore();
    EXPECT_EQ(w.form().text1[8], ".2");
    EXPECT_EQ(w.form().text1[7], " .003");
    EXPECT_EQ(w.form().text1[6], " 1.5");
    std::size_t seen = 0;
    const std::string told = shownsince(w, seen);
    EXPECT_NE(told.find("unit record 401): field pH, fraction agitated (variable 8) value -1.99999994e+38 is negative; the "
                        "box keeps \".2\""),
              std::string::npos)
        << told;
    w.form().check1[8] = true;
    w.optimizer.evaluate();
    EXPECT_FLOAT_EQ(w.project.units[5].cmarea, 40.0f); // 20 m x 10 m x .2

    // "Update units" stores no value out of its range either, and with one
    // refused it stores nothing.
    w.form().text1[8] = "-0.5";
    w.form().text2[3] = "1e39";
    w.optimizer.updateunits();
    EXPECT_FLOAT_EQ(s.variable(8), -2e38f); // as it was
    EXPECT_FLOAT_EQ(s.variable(7), 0.003f);
    EXPECT_FLOAT_EQ(s.rowTarget(3), 0);
    const std::string stored = shownsince(w, seen);
    EXPECT_NE(stored.find("fraction agitated (variable 8) value -0.5 is negative; it is not stored"), std::string::npos)
        << stored;
    EXPECT_NE(stored.find("\"target of row 3\": text \"1e39\" is beyond single precision; nothing is stored"),
              std::string::npos)
        << stored;
}

TEST(OptimizerVariables, RowFactorScalesTheRecycle) {
    struct Case {
        const char* factor;
        float fraction, flow;
    };
    // Recycle fraction .2 and 5 L/s; the diversion holds .3 and 4 L/s.
    for (const Case& c : {Case{"-1", 0.3f, 4}, Case{"0", 0.2f, 5}, Case{"2", 0.4f, 10}, Case{"Text5", 0.2f, 5}}) {
        OptimizerWorld w;
        targetrows(w.form());
        w.form().text5[0] = c.factor;
        w.form().text1[4] = ".2";
        w.form().text1[5] = "5";
        w.form().check1[4] = w.form().check1[5] = true;
        w.optimizer.applyset();
        EXPECT_FLOAT_EQ(w.project.units[7].rsv4, c.fraction) << c.factor;
        EXPECT_FLOAT_EQ(w.project.units[7].twastef, c.flow) << c.factor;
    }
}

TEST(OptimizerVariables, ApplySetAndEvaluateWriteOnlyTickedFilledBoxes) {
    // The window's defaults: nothing ticked, empty boxes for 12 to 17, a
    // temperature of 25 in box 10. Nothing of the project may change.
    OptimizerWorld w;
    targetrows(w.form());
    w.optimizer.restore();
    const Snapshot before(w);
    w.optimizer.applyset();
    expectsame(before, Snapshot(w), "apply set");
    w.optimizer.evaluate();
    Snapshot after(w);
    expectsame(before, after, "evaluate");
    // A ticked but empty box writes nothing either.
    w.form().check1[12] = w.form().check1[14] = true;
    w.optimizer.applyset();
    expectsame(before, Snapshot(w), "ticked empty boxes");
}

TEST(OptimizerRows, ConcentrationRowsAndUnitsOutsideTheArray) {
    OptimizerWorld w;
    w.calc.unitresults[5].cout = 0.05f; // g/s in 10 L/s: 5 mg/L
    w.calc.unitresults[5].cin = 0.1f;
    w.calc.unitresults[5].fbio = 0.25f;
    struct Case {
        const char* text;
        std::string label5;
    };
    for (const Case& c : {Case{"5", "basin  5.(ppmw); "}, Case{"3", "drain  not run"}, Case{"999", "  not run"},
                          Case{"-4", "  not run"}, Case{"401", "  not run"}}) {
        w.calc.unitresults[3].cout = 1; // the drain has flow but is not computed: no results wanted
        w.project.units[3].wflow = c.text == std::string("3") ? 0 : 2;
        w.form().text3[0] = c.text;
        w.optimizer.predictedconc[0] = 7;
        w.optimizer.refreshrow(0);
        EXPECT_EQ(w.form().label5[0], c.label5) << c.text;
        EXPECT_NEAR(w.optimizer.predictedconc[0], c.text == std::string("5") ? 5.0 : 7.0, 1e-6) << c.text;
    }
    w.form().text3[0] = "5";
    w.optimizer.refreshrow(0);
    // Fraction agitated: 2 aerators x 50 m2 of 200 m2; half the load leaves.
    EXPECT_EQ(w.form().label9[0].substr(0, 43), " f bio=0.250 frem:0.5; fr agit= 0.500 bio g");
    EXPECT_NE(w.form().label9[0].find("bio gen ppmw ="), std::string::npos);
}

// A row's frem is what leaves the unit in its water over what entered it,
// said to be taken up from the gas where it passes 1; the share
// agitated shows only for a unit with an agitated surface, worked out from
// its own fields. (The works' MH-3 showed "frem:1.; fr agit= -6624.475"
// from its vent fields, a vent link of 1e6 cm3/s "fr agit= 84183.019", a
// drop structure "frem:2.348" without a word.)
TEST(OptimizerRows, FremAndTheShareAgitatedSayWhatTheyAre) {
    struct Case {
        const char* what;
        int type;
        float rad, cmr, cmarea, vent; // the unit's fields
        float cin, cout;              // g/s in and out in its water
        std::string label9;           // up to " bio gen"
    };
    const Case cases[] = {
        // 3 aerators x 40 m2 over 20 m x 12 m: 120 / 240 = 0.5; 0.03 of 0.12 g/s leaves.
        {"aerated basin", 28, 20, 12, 40, 3, 0.12f, 0.03f, " f bio=0.250 frem:0.25; fr agit= 0.500"},
        {"mix tank", 24, 10, 10, 25, 2, 0.1f, 0.1f, " f bio=0.250 frem:1.; fr agit= 0.500"},
        // Its turbulent share of the surface.
        {"submerged aerators", 30, 20, 10, 0.05f, 0.1f, 0.1f, 0.05f, " f bio=0.250 frem:0.5; fr agit= 0.050"},
        // A manhole's vent fields are no aerators.
        {"manhole", 5, 15.24f, 9000, 45.6f, -6624.475f, 0.2f, 0.2f, " f bio=0.250 frem:1."},
        {"vent link", 16, 0, 1e6f, 0, 84183.02f, 0, 0, " f bio=0.250 frem:0."},
        // 0.02348 of 0.01 g/s: the fall took compound up from the line air.
        {"drop structure", 13, 15.24f, 9000, 0, 5.1f, 0.01f, 0.02348f, " f bio=0.250 frem:2.348 (took up from gas)"},
        {"clarifier", 25, 15, 3.5f, 0, 0, 0.1f, 0.09f, " f bio=0.250 frem:0.9"},
    };
    for (const Case& c : cases) {
        OptimizerWorld w;
        unitrec& u = w.project.units[5];
        u.type = static_cast<decltype(u.type)>(c.type);
        u.rad = c.rad;
        u.cmr = c.cmr;
        u.cmarea = c.cmarea;
        u.vent = c.vent;
        resultrec& r = w.calc.unitresults[5];
        r.cin = c.cin;
        r.cout = c.cout;
        r.fbio = 0.25f;
        w.form().text3[0] = "5";
        w.optimizer.refreshrow(0);
        const std::string& label = w.form().label9[0];
        EXPECT_EQ(label.substr(0, label.find(" bio gen")), c.label9) << c.what;
    }
}

TEST(OptimizerObjective, RatioAndDifferenceForms) {
    struct Case {
        bool ratio;
        double predicted;
        const char* target;
        double objective;
    };
    const Case cases[] = {
        {true, 20, "10", 1},     // twice the target
        {true, 5, "10", 1},      // half the target
        {true, 0, "10", 1},      // no prediction
        {true, 10, "10", 0},
        {true, 40, "10", 9},
        {false, 7, "10", 9},
        {false, 0, "10", 100},
        {true, 20, "Text2", 0},  // no target
        {true, 20, "-3", 0},
    };
    for (const Case& c : cases) {
        OptimizerWorld w;
        w.form().ratio = c.ratio;
        w.form().text3[0] = "5";
        w.form().text2[0] = c.target;
        w.optimizer.predictedconc[0] = c.predicted;
        EXPECT_DOUBLE_EQ(w.optimizer.findobjective1(), c.objective) << c.predicted << " for " << c.target;
    }
    // Row 11 never counts; a row without a unit in the array neither.
    OptimizerWorld w;
    w.form().text3[11] = "5";
    w.form().text2[11] = "10";
    w.optimizer.predictedconc[11] = 20;
    w.form().text3[3] = "1234";
    w.form().text2[3] = "10";
    EXPECT_DOUBLE_EQ(w.optimizer.findobjective1(), 0.0);
}

// ---------------------------------------------------------------------------
// The search

// A stub whose prediction at the basin is 10 x biomass / 0.003: with a
// target of 10 the ratio objective is 0 at a biomass of 0.003 g/L.
struct SearchWorld : OptimizerWorld {
    std::map<float, double> seen; // biomass tried -> objective
    SearchWorld() {
        stub = [this] {
            const float biomass = project.units[5].rsv2;
            calc.unitresults[5].cout = project.units[5].wflow / 1000.0f * 10.0f * biomass / 0.003f;
            const double q = 10.0 * biomass / 0.003 / 10.0;
            const double r = q < 1 && q != 0 ? 1 / q : q;
            seen[biomass] = (r - 1) * (r - 1);
        };
        form().text3[0] = "5";
        form().text2[0] = "10";
        form().text5[0] = "0";
        form().text1[7] = ".001";
        form().check1[7] = true;
        form().text6 = "20";
    }
};

TEST(OptimizerSearch, LowersTheObjectiveAndEndsWithTheBestValues) {
    SearchWorld w;
    // Ticked variables 15 to 17 never vary; variable 3 at 0 never moves.
    w.form().text1[15] = ".25";
    w.form().text1[16] = "5";
    w.form().check1[15] = w.form().check1[16] = w.form().check1[17] = true;
    w.form().text1[3] = "0";
    w.form().check1[3] = true;
    const Snapshot before(w);
    w.optimizer.optimize();

    ASSERT_FALSE(w.seen.empty());
    const auto best = std::min_element(w.seen.begin(), w.seen.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LT(best->second, 4.0 * 0.5); // from (3 - 1)^2 = 4 at .001
    EXPECT_FLOAT_EQ(static_cast<float>(leadingnumber(w.form().text1[7])), best->first);
    EXPECT_FLOAT_EQ(w.project.units[5].rsv2, best->first);
    EXPECT_EQ(w.form().text1[15], ".25");
    EXPECT_EQ(w.form().text1[16], "5");
    EXPECT_EQ(leadingnumber(w.form().text1[3]), 0);
    EXPECT_EQ(w.calc.stopflag, 0);
    EXPECT_EQ(w.calc.stopoptimize, 0);
    EXPECT_NE(w.form().label7.find("finished"), std::string::npos) << w.form().label7;
    // 1 + 20 passes x 11 tries of each of the two variables + the final evaluation.
    EXPECT_EQ(w.calculations, 1 + 20 * 22 + 1);
    // Only the ticked biomass (and the 0 area) reached the project.
    Snapshot want = before;
    want.units[5].rsv2 = w.project.units[5].rsv2;
    want.units[5].cmarea = 0;
    want.templates[50].yend = 0;
    want.parmlist = w.calc.parmlist;
    expectsame(want, Snapshot(w), "after the search");
}

TEST(OptimizerSearch, TheSameSeedRepeatsTheSearch) {
    auto run = [] {
        SearchWorld w;
        w.form().text6 = "5";
        w.optimizer.optimize();
        return w.seen;
    };
    EXPECT_EQ(run(), run());
}

TEST(OptimizerSearch, StopEndsTheRunClearsTheFlagsAndAppliesTheBest) {
    SearchWorld w;
    w.form().text6 = "100";
    int turns = 0;
    int nested = 0;
    w.headless.events.hook = [&] {
        ++turns;
        // A second run pressed meanwhile does not start inside the first.
        const int before = w.calculations;
        w.optimizer.evaluate();
        w.optimizer.optimize();
        nested += w.calculations - before;
        if (turns == 15) w.optimizer.stop();
    };
    w.optimizer.optimize();
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(w.optimizer.running());
    EXPECT_LT(w.calculations, 20);
    EXPECT_EQ(w.calc.stopflag, 0);
    EXPECT_EQ(w.calc.stopoptimize, 0);
    EXPECT_NE(w.form().label7.find("stopped"), std::string::npos) << w.form().label7;
    const auto best = std::min_element(w.seen.begin(), w.seen.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_FLOAT_EQ(w.project.units[5].rsv2, best->first);
    // A calculation after the stop computes.
    w.headless.events.hook = nullptr;
    const int before = w.calculations;
    w.seen.clear();
    w.optimizer.evaluate();
    EXPECT_EQ(w.calculations, before + 1);
    EXPECT_FALSE(w.seen.empty());
}

// The basin's temperature (variable 10) searched from 99 C towards a fit
// that a warmer basin improves: a try above 100 C, which the basin's own
// range refuses, is not taken. (Its box showed the try while the basin kept
// the temperature before it, the try's objective was that of the kept
// temperature, and the best "value" could be one the basin never took: the
// box ended on it and a message told of every refused try.)
TEST(OptimizerSearch, ATryTheUnitsRangeRefusesIsNotTaken) {
    OptimizerWorld w;
    std::map<float, double> seen; // temperature calculated -> objective
    w.stub = [&] {
        const float t = w.project.units[5].leng;
        w.calc.unitresults[5].cout = w.project.units[5].wflow / 1000.0f * t; // predicts t ppmw
        const double q = 1000.0 / t;
        seen[t] = (q - 1) * (q - 1);
    };
    w.form().text3[0] = "5";
    w.form().text2[0] = "1000";
    w.form().text5[0] = "0";
    w.form().text1[10] = "99";
    w.form().check1[10] = true;
    w.form().text6 = "5";
    w.optimizer.optimize();

    ASSERT_FALSE(seen.empty());
    for (const auto& [t, objective] : seen) EXPECT_LE(t, 100.0f) << objective;
    const double kept = leadingnumber(w.form().text1[10]);
    EXPECT_LE(kept, 100);
    EXPECT_GT(kept, 99);
    EXPECT_FLOAT_EQ(w.project.units[5].leng, static_cast<float>(kept));
    EXPECT_TRUE(w.headless.messages.shown.empty());
    const std::string& results = w.form().label7;
    ASSERT_EQ(results.rfind("finished; best objective", 0), 0u) << results;
    const std::size_t from = std::string("finished; best objective ").size();
    EXPECT_EQ(results.substr(from, results.find(';', from) - from), fmtnum(seen.at(w.project.units[5].leng)))
        << results;
}

// ---------------------------------------------------------------------------
// The settings record

TEST(OptimizerRecord, FieldsAtTheirOffsets) {
    OptimizerWorld w;
    OptimizeForm& f = w.form();
    for (int i = 0; i < 12; ++i) {
        f.text3[static_cast<std::size_t>(i)] = std::to_string(10 + i);
        f.text2[static_cast<std::size_t>(i)] = std::to_string(100 + i) + ".5";
        f.text5[static_cast<std::size_t>(i)] = "0";
    }
    f.text3[4] = "14";
    f.text5[2] = ".25";
    f.text5[9] = ".75";
    const char* variables[] = {"31", "32", "33", "34", "35", ".36"}; // the last a fraction agitated
    for (int k = 3; k <= 8; ++k) f.text1[static_cast<std::size_t>(k)] = variables[k - 3];
    w.calc.compoundindex = 2;
    w.calc.curcompound = w.project.compounds[2];
    w.optimizer.updatecompound();
    w.optimizer.updateunits();
    Bytes b(unitrec::recordLength);
    pack(w.project.optimizerec(), b);

    EXPECT_EQ(getText(b, 0, 18), "optimize          ");
    EXPECT_EQ(getByte(b, 22), 111);
    struct Int {
        std::size_t offset;
        int value;
    };
    for (const Int& c : {Int{24, 10}, Int{26, 13}, Int{28, 11}, Int{30, 12}, Int{32, 14}, Int{34, 15}, Int{36, 16},
                         Int{38, 17}, Int{40, 2}, Int{42, 19}, Int{44, 20}, Int{46, 21}, Int{48, 18}, Int{148, 3},
                         Int{60, 10}, Int{62, 0}})
        EXPECT_EQ(getInt16(b, c.offset), c.value) << "offset " << c.offset;
    struct Single {
        std::size_t offset;
        float value;
    };
    for (const Single& c :
         {Single{64, 100.5f}, Single{54, 101.5f}, Single{72, 102.5f}, Single{122, 103.5f}, Single{114, 104.5f},
          Single{142, 105.5f}, Single{50, 106.5f}, Single{126, 107.5f}, Single{130, 108.5f}, Single{134, 109.5f},
          Single{138, 110.5f}, Single{118, 111.5f}, Single{88, 31}, Single{84, 32}, Single{76, 33}, Single{94, 34},
          Single{154, 35}, Single{150, 0.36f}, Single{98, 0.25f}, Single{158, 0.75f}, Single{162, 0},
          Single{102, 6.6e-3f}, Single{106, 30}, Single{110, 3}})
        EXPECT_FLOAT_EQ(getSingle(b, c.offset), c.value) << "offset " << c.offset;
}

TEST(OptimizerRecord, RecycleSlotsTakeThreeAndEmptyTheRest) {
    OptimizerWorld w;
    OptimizeForm& f = w.form();
    for (std::string& t : f.text5) t = "0";
    const char* factors[] = {".5", ".6", ".7", ".8", ".9"};
    for (int i = 0; i < 5; ++i) f.text5[static_cast<std::size_t>(2 * i)] = factors[i];
    w.optimizer.updateunits();
    analysis::OptimizeSettings<const unitrec> s(w.project.optimizerec());
    EXPECT_FLOAT_EQ(s.recycleFactor(0), 0.5f);
    EXPECT_FLOAT_EQ(s.recycleFactor(1), 0.6f);
    EXPECT_FLOAT_EQ(s.recycleFactor(2), 0.7f);
    EXPECT_EQ(s.recycleRow(0), 1);
    EXPECT_EQ(s.recycleRow(1), 3);
    EXPECT_EQ(s.recycleRow(2), 5);
    // One factor left: the other two slots are emptied, so that a restore
    // brings back only that one.
    for (std::string& t : f.text5) t = "0";
    f.text5[6] = ".4";
    w.optimizer.updateunits();
    EXPECT_EQ(s.recycleRow(0), 7);
    EXPECT_EQ(s.recycleRow(1), 0);
    EXPECT_EQ(s.recycleRow(2), 0);
    EXPECT_FLOAT_EQ(s.recycleFactor(1), 0);
    OptimizerWorld again;
    again.project.optimizerec() = w.project.optimizerec();
    again.optimizer.restore();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(again.form().text5[static_cast<std::size_t>(i)], i == 6 ? " .4" : "0") << "row " << i;
}

TEST(OptimizerRecord, TravelsWithTheProjectFilesAndEraseRemovesIt) {
    TempDir dir;
    OptimizerWorld w;
    w.form().text3[0] = "5";
    w.form().text2[0] = "12";
    w.form().text1[7] = ".004";
    w.optimizer.updatecompound();
    w.optimizer.updateunits();
    w.project.units[3].rad = 10.16f; // the drain's pipe, which a saved unit needs
    ASSERT_FALSE(writeprojectset(w.project, 2, dir.file("p.wwd")));
    auto read = std::make_unique<Project>();
    int compounds = 0;
    ASSERT_FALSE(readprojectset(dir.file("p.wwd"), *read, compounds));
    EXPECT_EQ(read->unitcount, 7);
    EXPECT_TRUE(read->hasOptimizeRecord());
    EXPECT_TRUE(read->optimizerec() == w.project.optimizerec());

    w.optimizer.erase();
    ASSERT_FALSE(writeprojectset(w.project, 2, dir.file("p.wwd")));
    OptimizerWorld reopened;
    ASSERT_FALSE(readprojectset(dir.file("p.wwd"), reopened.project, compounds));
    EXPECT_FALSE(reopened.project.hasOptimizeRecord());
    reopened.optimizer.restore();
    const OptimizeForm defaults = OptimizeForm::defaults();
    EXPECT_EQ(reopened.form().text3, defaults.text3);
    EXPECT_EQ(reopened.form().text2, defaults.text2);
    EXPECT_EQ(reopened.form().text1[7], ".001");
    EXPECT_EQ(reopened.form().text1[0], "305.5525"); // 5.5e-3 x 55555
    EXPECT_EQ(reopened.form().text1[1], "20");
    // The first row's basin gives its own area.
    EXPECT_EQ(reopened.form().text1[3], " 50");
}

TEST(OptimizerRecord, RestoreTakesTheStoredCompoundWithItsIndex) {
    struct Case {
        int stored;
        float henry, kmax;
        int index;             // compound for evaluation after the restore
        const char* henrytext; // Text1(0)
    };
    const Case cases[] = {
        {2, 1e-3f, 9, 2, "55.555"},   // stored values over compound 2
        {2, 0, 9, 2, "366.663"},      // a stored constant of 0 keeps compound 2's own
        {5, 1e-3f, 9, 1, "305.5525"}, // past the project's two compounds: ignored
        {0, 1e-3f, 9, 1, "305.5525"},
    };
    for (const Case& c : cases) {
        OptimizerWorld w;
        analysis::OptimizeSettings<unitrec> s(w.project.optimizerec());
        s.name() = "optimize";
        s.compoundIndex() = static_cast<std::int16_t>(c.stored);
        s.henry() = c.henry;
        s.kmax() = c.kmax;
        s.k1() = 1;
        w.optimizer.restore();
        EXPECT_EQ(w.calc.compoundindex, c.index) << c.stored;
        EXPECT_EQ(w.form().text1[0], c.henrytext) << c.stored;
        // "Apply set" with the compound ticked writes the compound shown,
        // never another compound's record.
        const compoundrec other = w.project.compounds[static_cast<std::size_t>(3 - c.index)];
        w.form().check1[0] = true;
        w.optimizer.applyset();
        EXPECT_TRUE(w.project.compounds[static_cast<std::size_t>(3 - c.index)] == other) << c.stored;
        EXPECT_FLOAT_EQ(w.project.compounds[static_cast<std::size_t>(c.index)].hl,
                        static_cast<float>(leadingnumber(c.henrytext) / 55555.0))
            << c.stored;
    }
}

// Stored compound values beyond the compound's own range (a Kmax of 5e30
// mg/g-hr, read from a project set) are not restored: the compound keeps
// its own, and a message names the field.
TEST(OptimizerRecord, AStoredBiorateOutOfTheCompoundsRangeIsNotRestored) {
    OptimizerWorld w;
    analysis::OptimizeSettings<unitrec> s(w.project.optimizerec());
    s.name() = "optimize";
    s.compoundIndex() = 2;
    s.henry() = 1e-3f;
    s.kmax() = 5e30f;
    s.k1() = 4;
    w.optimizer.restore();
    EXPECT_EQ(w.calc.compoundindex, 2);
    EXPECT_FLOAT_EQ(w.calc.curcompound.hl, 1e-3f);
    EXPECT_FLOAT_EQ(w.calc.curcompound.kmax, 30); // toluene's own
    EXPECT_FLOAT_EQ(w.calc.curcompound.k1, 4);
    EXPECT_EQ(w.form().text1[1], "30");
    std::size_t seen = 0;
    const std::string told = shownsince(w, seen);
    EXPECT_NE(told.find("unit record 401): field kmax value 4.99999992e+30 is above 1e+09, beyond any biorate the "
                        "models take; the compound keeps its own value"),
              std::string::npos)
        << told;
}

// Once another project has taken the place of the one the optimizer was
// opened on, no entry point writes into the project or calculates it.
TEST(OptimizerProject, NothingReachesAProjectThatReplacedTheOne) {
    OptimizerWorld w;
    targetrows(w.form());
    for (int k : {0, 1, 2, 3, 6, 7, 10, 13, 14}) w.form().check1[static_cast<std::size_t>(k)] = true;
    w.form().text1 = {"300", "40", "5", "60", ".5", "3", "2", ".004", ".5", ".2", "30", ".5", "", "7", "900", ".1"};
    w.form().mode = analysis::RowMode::DissolvedOrganics;
    w.form().text3[1] = "W1";
    w.form().text2[1] = "700";
    w.optimizer.projectreplaced();
    const Snapshot before(w);
    w.optimizer.applyset();
    for (int k = 0; k < analysis::optimizeVariableCount; ++k) w.optimizer.labelclick(k);
    w.optimizer.targetchange(1);
    w.optimizer.refreshrow(1);
    w.optimizer.evaluate();
    w.optimizer.optimize();
    w.optimizer.updatecompound();
    w.optimizer.updateunits();
    w.optimizer.erase();
    expectsame(before, Snapshot(w), "after the project was replaced");
    EXPECT_EQ(w.calculations, 0);
}

// ---------------------------------------------------------------------------
// Edit sets

TEST(OptimizerEditSet, LayoutByteByByte) {
    OptimizerWorld w;
    OptimizeForm& f = w.form();
    f.text3[0] = "5";
    f.text2[0] = "12.5";
    f.text5[0] = ".5";
    f.text1[0] = "300";
    f.check1[0] = true;
    f.text1[15] = ".25";
    f.text1[16] = "9"; // not in the file
    f.check1[16] = true;
    const Bytes b = analysis::packeditset(w.optimizer.editset());
    ASSERT_EQ(b.size(), 330u);
    const Bytes record1 = {0x05, 0x00, 0x00, 0x00, 0x48, 0x41, 0x00, 0x00, 0x00, 0x3f, 0x00};
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 11), record1);
    const Bytes record15 = {0x00, 0x00, 0x00, 0x00, 0x96, 0x43, 0x00, 0x00, 0x80, 0xbf, 0x01};
    EXPECT_EQ(Bytes(b.begin() + 14 * 11, b.begin() + 15 * 11), record15);
    const Bytes record30 = {0x00, 0x00, 0x00, 0x00, 0x80, 0x3e, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Bytes(b.begin() + 29 * 11, b.end()), record30);
    EXPECT_EQ(Bytes(b.begin() + 12 * 11, b.begin() + 14 * 11), Bytes(22, 0)); // records 13 and 14
    // Records 2 to 12 hold the default rows: unit 0, no target, no factor.
    EXPECT_EQ(getInt16(b, 11), 0);
    EXPECT_FLOAT_EQ(getSingle(b, 13), 0);
}

TEST(OptimizerEditSet, SaveAndLoadThroughTheDialogs) {
    TempDir dir;
    OptimizerWorld w;
    OptimizeForm& f = w.form();
    f.text3[2] = "5";
    f.text2[2] = "7.5";
    f.text5[2] = "2";
    f.text1[4] = ".35";
    f.check1[4] = true;
    f.text1[14] = "640";
    f.ratio = false;
    w.headless.files.answers.push_back(dir.file("set.mes"));
    w.optimizer.saveset();
    ASSERT_TRUE(std::filesystem::exists(dir.file("set.mes")));
    EXPECT_EQ(w.headless.files.asked.back().title, "Save TARVEN macro edit set");
    EXPECT_EQ(w.headless.files.asked.back().initialName, "*.mes");

    OptimizerWorld other;
    other.headless.files.answers.push_back(dir.file("set.mes"));
    other.optimizer.loadset();
    const OptimizeForm& g = other.form();
    EXPECT_FALSE(g.ratio);
    EXPECT_EQ(g.text3[2], " 5");
    EXPECT_EQ(g.text2[2], " 7.5");
    EXPECT_EQ(g.text5[2], " 2");
    EXPECT_EQ(g.text1[4], "0.35");
    EXPECT_TRUE(g.check1[4]);
    EXPECT_EQ(g.text1[14], "640.");
    EXPECT_EQ(g.text3[1], " 0");
    // Nothing reaches the project until the set is applied.
    EXPECT_FLOAT_EQ(other.project.units[7].rsv4, 0.3f);
}

TEST(OptimizerEditSet, NamesThatWriteOrReadNothing) {
    TempDir dir;
    OptimizerWorld w;
    // The dialog's name left as it was.
    w.headless.files.answers.push_back(dir.file("*.mes"));
    w.optimizer.saveset();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // A project open: the confirmation's Cancel writes nothing.
    w.project.projectopen = 1;
    w.headless.files.answers.push_back(dir.file("a.mes"));
    w.headless.messages.answers.push_back(platform::Answer::Cancel);
    w.optimizer.saveset();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_EQ(w.headless.messages.shown.back().text,
              "You may save the optimization edit set as " + dir.file("a.mes") + " if you continue.");
    w.project.projectopen = 0;

    // A name that does not exist: a message, no file, the boxes unchanged.
    const OptimizeForm before = w.form();
    w.headless.files.answers.push_back(dir.file("missing.mes"));
    w.optimizer.loadset();
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.mes")));
    EXPECT_NE(w.headless.messages.shown.back().text.find(dir.file("missing.mes")), std::string::npos);
    EXPECT_EQ(w.form().text3, before.text3);
    EXPECT_EQ(w.form().text1, before.text1);

    // A folder that is not there: the message names the file.
    w.headless.files.answers.push_back(dir.file("no/such/folder/x.mes"));
    w.optimizer.saveset();
    EXPECT_NE(w.headless.messages.shown.back().text.find(dir.file("no/such/folder/x.mes")), std::string::npos);
}

TEST(OptimizerEditSet, AShortFileReadsZeros) {
    EditSet set{};
    set[0] = {5, 12.5f, 0.5f, 0};
    set[1] = {6, 13.5f, 0.25f, 0};
    Bytes b = analysis::packeditset(set);
    b.resize(11 + 5); // record 1 and part of record 2
    const EditSet read = analysis::unpackeditset(b);
    EXPECT_TRUE(read[0] == set[0]);
    EXPECT_TRUE(read[1] == analysis::mesrec{});
    EXPECT_TRUE(read[29] == analysis::mesrec{});
}

// ---------------------------------------------------------------------------
// Dissolved-organics rows

TEST(OptimizerOrganics, WasteAndUnitRows) {
    struct Case {
        const char* text;
        std::string label5, label9;
        int waste;        // the waste whose dissolved solids become 50; -1 none
    };
    const Case cases[] = {
        {"W", "not run", "Label9", -1},   // waste 0 is never written
        {"3W", "not run", "Label9", -1},  // the text after the first character: waste 0
        {"W101", "not run", "Label9", -1},
        {"w3", "Label5", "Label9", -1},   // a small w names unit 0: nothing changes
        {"W2", "COD 0.00; Biomass 0.00", "food target 500.; waste 2 dis.sol(ppm) = 50", 2}, // no compounds: 10 x the target
        {"5", "basin  biomass(g/l) .002", "biomass prediction", -1},
        {"987", "not run", "Label9", -1},
        // Read whole: a waste or unit number followed by more names none
        // (they were waste 2 and unit 5).
        {"W2abc", "not run", "Label9", -1},
        {"W2.5", "not run", "Label9", -1},
        {"W2e", "not run", "Label9", -1},
        {"5abc", "Label5", "Label9", -1},
    };
    for (const Case& c : cases) {
        OptimizerWorld w;
        w.project.units[5].sludge = 0.02f;
        w.form().mode = RowMode::DissolvedOrganics;
        w.form().text3[0] = c.text;
        w.form().text2[0] = "50";
        const Snapshot before(w);
        w.optimizer.refreshrow(0);
        EXPECT_EQ(w.form().label5[0], c.label5) << c.text;
        EXPECT_EQ(w.form().label9[0], c.label9) << c.text;
        Snapshot want = before;
        if (c.waste > 0) want.wastes[static_cast<std::size_t>(c.waste)].dissolved = 50;
        expectsame(want, Snapshot(w), c.text);
        EXPECT_DOUBLE_EQ(w.optimizer.predictedconc[0], 0) << c.text;
    }
}

TEST(OptimizerOrganics, AWasteRowIsAppliedWhenItsTextIsComplete) {
    OptimizerWorld w;
    w.form().mode = RowMode::DissolvedOrganics;
    w.form().text2[0] = "75";
    const Snapshot before(w);
    for (const char* typed : {"W", "W1", "W12"}) {
        w.form().text3[0] = typed;
        w.optimizer.refreshrow(0, false);
    }
    expectsame(before, Snapshot(w), "while typing");
    w.optimizer.refreshrow(0, true);
    EXPECT_FLOAT_EQ(w.project.wastes[12].dissolved, 75);
    EXPECT_FLOAT_EQ(w.project.wastes[1].dissolved, 400);
    // A new target goes to the same waste.
    w.form().text2[0] = "90";
    w.optimizer.targetchange(0, false); // still typing
    EXPECT_FLOAT_EQ(w.project.wastes[12].dissolved, 75);
    w.optimizer.targetchange(0);
    EXPECT_FLOAT_EQ(w.project.wastes[12].dissolved, 90);
    EXPECT_EQ(w.form().label9[0], "food target; waste 12 dis.sol(ppm) = 90");
    EXPECT_EQ(w.wastesshown, (std::vector<int>{12, 12}));
    // In concentration mode a target change does nothing.
    w.form().mode = RowMode::Concentration;
    w.form().text2[0] = "20";
    w.optimizer.targetchange(0);
    EXPECT_FLOAT_EQ(w.project.wastes[12].dissolved, 90);
}

// A waste row's target is checked as variable 14 is before it reaches the
// waste: -5 became the waste's dissolved solids (a load then dropped the
// whole waste) and 1e39 an infinite load in every unit downstream. On a
// row refresh, a change of the target and Evaluate alike the waste keeps
// its value, the row says so, and one message names the row and the value.
TEST(OptimizerOrganics, AWasteRowsTargetOutOfRangeIsNotWritten) {
    struct Case {
        const char* target;
        const char* told;
    };
    const Case cases[] = {{"-5", "value -5 is negative"},
                         {"1e39", "value 1e+39 is beyond single precision"},
                         {"3.4e38", "value 3.4e+38 is above 1000000 ppm (all of the water)"},
                         {"1000001", "value 1000001 is above 1000000 ppm"}};
    using Action = std::pair<const char*, std::function<void(OptimizerWorld&)>>;
    const Action actions[] = {
        {"row refresh", [](OptimizerWorld& w) { w.optimizer.refreshrow(0); }},
        {"target change", [](OptimizerWorld& w) { w.optimizer.targetchange(0); }},
        {"evaluate", [](OptimizerWorld& w) { w.optimizer.evaluate(); }},
    };
    for (const Case& c : cases)
        for (const auto& [what, act] : actions) {
            SCOPED_TRACE(std::string(c.target) + ", " + what);
            OptimizerWorld w;
            w.form().mode = RowMode::DissolvedOrganics;
            w.form().text3[0] = "W1";
            w.form().text2[0] = c.target;
            const Snapshot before(w);
            act(w);
            w.optimizer.tellrefused();
            expectsame(before, Snapshot(w), what);
            EXPECT_TRUE(w.wastesshown.empty());
            EXPECT_EQ(w.form().label9[0], "target refused; waste 1 dis.sol(ppm) = 400");
            ASSERT_FALSE(w.headless.messages.shown.empty());
            const std::string told = w.headless.messages.shown.back().text;
            EXPECT_NE(told.find("row 0 \"W1\": field target (dissolved solids of waste 1) " + std::string(c.told)),
                      std::string::npos)
                << told;
            EXPECT_NE(told.find("the waste keeps 400"), std::string::npos) << told;
        }
    // Within range the target is written, and the row says what went where.
    OptimizerWorld w;
    w.form().mode = RowMode::DissolvedOrganics;
    w.form().text3[0] = "W1";
    w.form().text2[0] = "800";
    w.optimizer.refreshrow(0);
    EXPECT_FLOAT_EQ(w.project.wastes[1].dissolved, 800);
    EXPECT_EQ(w.form().label9[0], "food target 8000.; waste 1 dis.sol(ppm) = 800");
    EXPECT_EQ(w.wastesshown, std::vector<int>{1});
    EXPECT_TRUE(w.headless.messages.shown.empty());
}

// "stop" stops a run of the window and ends with it: pressed while nothing
// runs it leaves no request behind, and a stop during Evaluate is cleared
// when Evaluate ends, so that the next calculation computes.
TEST(OptimizerSearch, AStopEndsWithTheRunItStops) {
    OptimizerWorld w;
    targetrows(w.form());
    w.optimizer.stop();
    EXPECT_EQ(w.calc.stopflag, 0);
    EXPECT_EQ(w.calc.stopoptimize, 0);
    int stubbed = 0;
    w.stub = [&] { ++stubbed; };
    w.headless.events.hook = [&] { w.optimizer.stop(); };
    w.optimizer.evaluate();
    EXPECT_EQ(w.calc.stopflag, 0);
    EXPECT_EQ(w.calc.stopoptimize, 0);
    w.headless.events.hook = nullptr;
    w.optimizer.evaluate();
    EXPECT_EQ(stubbed, 2);
}

} // namespace
} // namespace tarven::testing
