// The oxygen-transfer analysis of a biological unit and its report, and the
// optimization report, on a fixture basin whose figures the cases work out
// from the published relations of the analysis.
#include "analysis/optimizationreport.h"
#include "analysis/optimizer.h"
#include "analysis/oxygenanalysis.h"
#include "core/numtext.h"
#include "engine/loads.h"
#include "estimation/databases.h"
#include "support/reportlines.h"
#include "support/testpaths.h"
#include "treatment/basinfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tarven::testing {
namespace {

// Works out the basin's oxygen figures by hand and compares them with what the analysis returns,
// stores in the calculation and prints. Each case builds its own world, changes the basin if it
// needs to, takes a context and then runs the analysis or the report. No calculation is run: the
// constructor writes the unit's results itself. The context refers to this world's calculation and
// report, so results are read back from the world afterwards. The databases stand before the
// calculation because its initializer uses them.
struct OxygenWorld {
    Databases databases;
    Project project;
    Calc calc{databases.unifac};
    Report report;
    std::vector<std::string> types = std::vector<std::string>(55);

    // Unit 1: an aerated basin 20 m x 10 m x 3 m with 50 L/s, two aerators
    // of 10 hp over 50 m2 each, 0.0390625 m3/s of submerged air and 2 g/L
    // of biomass growing at 5; waste 1 brings 200 ppm of dissolved solids.
    OxygenWorld() {
        // The name list is indexed by type minus 1, so entry 27 names type 28. Its 55 entries end
        // at type 55; a higher type needs its name from elsewhere.
        types[27] = "aerated basin";
        project.generalSettings().windSpeed() = 335.3f;
        unitrec& u = project.units[1];
        u.name = "basin";
        u.type = 28;
        u.endunit = 1;
        u.temp = 25;
        u.wflow = 50;
        u.waste = 1;
        // 0.0390625 is 5/128, which a float holds exactly, so the hourly air rate comes out as
        // 140625 L with no rounding.
        basinfields(u, {.length = 20, .width = 10, .depth = 3, .air = 0.0390625f, .biomass = 2, .pumping = 1});
        u.rsv6 = 5;
        project.unitcount = 1;
        project.wastes[1].flow = 50;
        project.wastes[1].dissolved = 200;
        project.wastecount = 1;
        calc.curcompound.logkow = 2.13f;
        calc.curcompound.kmax = 20;
        calc.curcompound.k1 = 2;
        calc.curcompound.hl = 5.5e-3f;
        resultrec& r = calc.unitresults[1];
        r.cin = 0.5f;
        r.cout = 0.2f;
        r.fbio = 0.4f;
        r.e = 0.1f;
    }
    unitrec& basin() { return project.units[1]; }
    analysis::OxygenContext context() { return {project, calc, report, types, databases.params, "12-13-2026"}; }
    std::vector<std::string> lines() const { return shownlines(report); }
};

// The error is measured against the second argument, so the expected value goes there. The floor
// of 1e-30 avoids dividing by zero: an expected 0 passes only when the result is 0 or next to it.
double relative(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-30); }

// Splits at blanks, so a text of two words takes two places and shifts the indexes after it.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The line that begins with `head`, or the empty text.
std::string linestarting(const std::vector<std::string>& lines, const std::string& head) {
    // The first match wins and blanks in the head count: " 1 agit" is a dissolved-oxygen row,
    // while " 1  basin" with two blanks is a summary row.
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(head); });
    return it == lines.end() ? std::string() : *it;
}

// True when no line shows a failed number. The search is for bare letters anywhere in a line, so a
// unit name or wording that contains "inf" would fail it too.
bool hasnonumber(const std::vector<std::string>& lines) {
    return std::none_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("nan") != std::string::npos || l.find("inf") != std::string::npos ||
               l.find("error") != std::string::npos;
    });
}

TEST(OxygenAnalysis, QuantitiesOfTheBasin) {
    OxygenWorld w;
    auto x = w.context();
    const analysis::OxygenFigures f = analysis::oxygenanalysis(x, 1, false);
    ASSERT_EQ(f.zeroinput, "");
    double Sup = 0, Bup = 0, Oup = 0, DSup = 0;
    // Only the dissolved solids total is used below; the other three are there because the call
    // fills all four.
    sumupstream(w.project, nullptr, 1, Sup, Bup, Oup, DSup);
    // One m2 of surface by 1 cm of depth is 10 L, so 200 m2 x 300 cm gives V = 600000 L. Air goes
    // from m3/s to L/hr and the flow from L/s to L/hr: 140625 and 180000.
    const double A = 20.0 * 10.0, Dcm = 300, V = 10 * A * Dcm, Air = 3.6e6 * 0.0390625, F = 3600.0 * 50;
    // Moles of gas in a m3 at 25 C, from 0.0224 m3 per mole at 273 K: 12187.5 / 298, about 40.9.
    const double airdens = (273 / 0.0224) / (25 + 273.0);
    const double Food = 0.5 * 3.6e6 * DSup;
    // The uncut growth is 0.5 x 2 x 5 x 600000 = 3000000 mg/hr. The analysis cuts to 0.999 of the
    // food, not to the food itself, so this expectation holds only while the growth stays below
    // the food.
    const double Growth = std::min(0.5 * 2 * 5 * V, Food);
    struct Row {
        const char* name;
        double got, want;
    };
    // Inputs the fixture stores as floats need the same float here: 2.13 as a double would miss
    // the Kp row's tolerance. The ks row takes K from the analysis, so it checks the relation
    // between the two and not K itself.
    const Row rows[] = {
        {"A", f.A, A},
        {"V", f.V, 600000},
        {"Air", f.Air, 140625},
        {"tau (hr)", f.tau, 1000.0 * 20 * 10 * 3 / F},
        {"theta (hr)", f.theta, V / F},
        {"Kp", f.Kp, std::pow(10.0, 0.67 * static_cast<double>(2.13f) - 2.61)},
        {"airdens", f.airdens, airdens},
        {"kdiff", f.kdiff, Air * 20 * airdens / V},
        {"ks", f.ks, 3600.0 * 100 * f.K / Dcm},
        {"S", f.S, 0.2 * 1000 * (14 * Air / 24.4 / 2) / V / 1.5},
        {"Food", f.Food, Food},
        {"Growth", f.Growth, Growth},
        {"fraction agitated", f.fa, 2 * 50 / A},
        {"agitated zone (m3)", f.Va, 3.0 * 100},
        {"quiescent zone (m3)", f.Vq, 3.0 * 100},
        {"zones (m3)", f.Vt, V / 1000},
    };
    for (const Row& r : rows) EXPECT_LT(relative(r.got, r.want), 1e-9) << r.name << ": " << r.got << " vs " << r.want;
    EXPECT_NEAR(f.theta, 3.3333333, 1e-6); // hours: 600 m3 at 180 m3/hr
    // With no food the growth would be cut to nothing and the ratio checked below would be 0 / 0.
    EXPECT_GT(Food, 0);
    // The stores the analysis leaves.
    EXPECT_FLOAT_EQ(w.calc.unitresults[1].bios, static_cast<float>(Growth / 1000 / 3600));
    // The stored growth is in g/s, 3000000 / 1000 / 3600 = 0.833, and fdissol is the share of the
    // food it uses.
    EXPECT_FLOAT_EQ(w.calc.unitresults[1].fdissol, static_cast<float>(Growth / Food));
    // The split of the first-order removal: fractions that add up to at most 1.
    const double surface = w.calc.resultlist[180], bubbles = w.calc.resultlist[181];
    EXPECT_GE(surface, 0);
    EXPECT_GE(bubbles, 0);
    EXPECT_LE(surface + bubbles, 1);
    // Both losses are first order in the same concentration, so their shares stand in the ratio of
    // their rate constants.
    EXPECT_NEAR(bubbles / surface, f.kdiff / f.ks, 1e-9);
    // The constants are per hour, so 60 over their sum is a time in minutes: a sum of 2 per hour
    // would give 30.
    EXPECT_DOUBLE_EQ(w.calc.resultlist[179], 60 / (f.kdiff + f.ks));
}

TEST(OxygenAnalysis, GrowthAboveTheFoodIsCut) {
    OxygenWorld w;
    w.basin().rsv6 = 100; // 0.5 x 2 x 100 x 600000 mg/hr
    auto x = w.context();
    const analysis::OxygenFigures f = analysis::oxygenanalysis(x, 1, false);
    // Makes sure the case reaches the cut: the growth asked for, 60000000 mg/hr, has to exceed the
    // food.
    EXPECT_GT(0.5 * 2 * 100 * f.V, f.Food);
    EXPECT_DOUBLE_EQ(f.Growth, 0.999 * f.Food);
    EXPECT_FLOAT_EQ(w.calc.unitresults[1].fdissol, 0.999f);
}

// The dissolved-oxygen rows for DO 1 and 9 against the zone relations.
TEST(OxygenAnalysis, DissolvedOxygenRows) {
    OxygenWorld w;
    w.basin().vent = 1; // one aerator: agitated 150 m3, quiescent 450 m3
    auto x = w.context();
    // This case calls the analysis without the report function, so it sets the detail flag itself.
    // Doing so after taking the context works because the context refers to this same report.
    w.report.printdetails = 1;
    const analysis::OxygenFigures f = analysis::oxygenanalysis(x, 1, true);
    EXPECT_DOUBLE_EQ(f.Va, 150);
    EXPECT_DOUBLE_EQ(f.Vq, 450);
    // With a single aerator the total power and the power per aerator are both 10 hp, so the SAE
    // column is SOTR / 10 in either zone.
    const double p12 = w.calc.parmlist[12], p8 = 10;
    const auto lines = w.lines();
    for (int DO : {1, 9}) {
        for (bool agitated : {true, false}) {
            const std::string head = " " + std::to_string(DO) + (agitated ? " agit" : " qui");
            const std::vector<std::string> v = words(linestarting(lines, head));
            // Stops before the indexing below if the row is absent or short. The words are DO,
            // zone, SOTR, SAE and then three forms of the uptake rate.
            ASSERT_GE(v.size(), 7u) << head << "\n" << ::testing::PrintToString(lines);
            // 3600 x 100 turns m/s into cm/hr, and dividing by the 300 cm of depth gives a rate
            // per hour: 1200 times the coefficient.
            const double kla = 3600.0 * 100 * (agitated ? f.kla : f.klq) / 300;
            // SOTR is taken at zero dissolved oxygen, so the full 9 ppm drives it. Ppm times m3 is
            // grams and 453.6 g make a pound: the 150 m3 zone gives 9 x 150 / 453.6 = 2.98 lb/hr
            // for each unit of kla, before the division by p12.
            const double sotr = 9 / 453.6 * (agitated ? f.Va : f.Vq) * kla / p12;
            const double cod = (9 - DO) * kla;
            // The values are read back from printed text, which carries few digits, hence the
            // wider tolerance than for the figures themselves.
            EXPECT_LT(relative(leadingnumber(v[2]), sotr), 1e-3) << head << " SOTR";
            EXPECT_LT(relative(leadingnumber(v[3]), sotr / p8), 1e-3) << head << " SAE";
            // At DO 9 the driving force 9 - DO is 0 and a relative error means nothing, so the
            // printed rate is compared with 0 directly.
            if (DO < 9) {
                EXPECT_LT(relative(leadingnumber(v[4]), cod / 453.6), 1e-3) << head;
                EXPECT_LT(relative(leadingnumber(v[5]), cod), 1e-3) << head << " COD";
                EXPECT_LT(relative(leadingnumber(v[6]), cod / 1.5), 1e-3) << head;
            } else {
                EXPECT_EQ(leadingnumber(v[5]), 0) << head;
            }
        }
    }
    // The submerged air: 32 x Air / 24.4 / V_t ppm/hr.
    const std::vector<std::string> sub = words(linestarting(lines, " 0 sub.aer."));
    ASSERT_EQ(sub.size(), 8u);
    // 140625 / 24.4 is 5763 mol/hr, times 32 is 184426 g/hr, and over 600 m3 that is about 307
    // ppm/hr.
    const double cb = 32 * f.Air / 24.4 / f.Vt;
    EXPECT_LT(relative(leadingnumber(sub[6]), cb), 1e-3);
    EXPECT_LT(relative(leadingnumber(sub[7]), cb / 1.5), 1e-3);
    // In hours, the air-limited removal is tau x S.
    const std::string removal = linestarting(lines, "      The maximum removal rate for CH2-");
    EXPECT_LT(relative(leadingnumber(removal.substr(removal.find(" is ") + 4)), f.tau * f.S), 1e-3) << removal;
    // Biomass in mg/L: 1000 x bios / Q.
    const std::string production = linestarting(lines, "    The biomass production rate is ");
    const std::string mgl = production.substr(production.find("(") + 1);
    // Grams per second over litres per second, times 1000, is mg/L: 0.833 / 50 gives about 16.7.
    // The figure stands after the opening bracket.
    EXPECT_LT(relative(leadingnumber(mgl), 1000 * f.bios / 50), 1e-3) << production;
    // Large numbers keep their digits.
    EXPECT_EQ(linestarting(lines, "    The air rate is "), "    The air rate is 140625 L per hr.");
    EXPECT_TRUE(hasnonumber(lines));
}

TEST(OxygenAnalysis, ReportCases) {
    struct Case {
        const char* name;
        std::function<void(OxygenWorld&)> setup;
        std::function<void(const std::vector<std::string>&)> check;
    };
    auto count = [](const std::vector<std::string>& lines, const std::string& head) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(head); });
    };
    const std::vector<Case> cases = {
        {"the basin",
         [](OxygenWorld&) {},
         [&](const std::vector<std::string>& lines) {
             EXPECT_EQ(lines[0], "  An analysis of oxygen transfer into the biotreatment zones");
             EXPECT_EQ(lines[1], "              12-13-2026");
             EXPECT_EQ(count(lines, "____Oxygen supply analysis for basin"), 1);
             EXPECT_EQ(count(lines, " 1  basin"), 1); // the summary line
             EXPECT_EQ(count(lines, "kdiff (/hr)"), 1);
             EXPECT_EQ(count(lines, "    The total power of surface aeration is 20. Hp."), 1);
         }},
        {"no air",
         [](OxygenWorld& w) { w.basin().rsv1 = 0; },
         [&](const std::vector<std::string>& lines) {
             // Without air the diffusion lines are left out, but the submerged-air row is still
             // printed, with zeros.
             EXPECT_EQ(count(lines, "kdiff (/hr)"), 0);
             EXPECT_EQ(count(lines, "    The air rate is"), 0);
             EXPECT_EQ(words(linestarting(lines, " 0 sub.aer.")),
                       (std::vector<std::string>{"0", "sub.aer.", "0.", "not", "app.", "0.", "0.", "0."}));
         }},
        {"no aerators",
         [](OxygenWorld& w) { w.basin().vent = 0; },
         [&](const std::vector<std::string>& lines) {
             EXPECT_EQ(count(lines, "    The total power"), 0);
             EXPECT_EQ(count(lines, "    The power per volume"), 0);
         }},
        {"diffused air only: no aerator power",
         [](OxygenWorld& w) { w.basin().vent = 0, w.basin().uvent = 0; },
         [&](const std::vector<std::string>& lines) {
             EXPECT_EQ(count(lines, " 5 agit"), 1);
             // With no power to divide by, the SAE column has to show 0 and not an infinite value.
             EXPECT_EQ(words(linestarting(lines, " 5 qui"))[3], "0."); // SAE without power
             EXPECT_EQ(count(lines, "kdiff (/hr)"), 1);
         }},
        // A basin without water, surface or depth: its section says why
        // nothing is analysed and the summary has no row for it.
        {"no flow",
         [](OxygenWorld& w) { w.basin().wflow = 0; },
         [&](const std::vector<std::string>& lines) {
             EXPECT_EQ(count(lines, "    The unit's flow is 0: no oxygen analysis."), 1);
             EXPECT_EQ(count(lines, " 1 agit"), 0);
             EXPECT_EQ(count(lines, " 1  basin"), 0);
         }},
        {"no surface",
         [](OxygenWorld& w) { w.basin().rad = 0; },
         [&](const std::vector<std::string>& lines) {
             EXPECT_EQ(count(lines, "    The unit's surface area (length x width) is 0: no oxygen analysis."), 1);
             EXPECT_EQ(count(lines, " 1  basin"), 0);
         }},
        {"no depth",
         [](OxygenWorld& w) { w.basin().cmdrop = 0; },
         [&](const std::vector<std::string>& lines) {
             EXPECT_EQ(count(lines, "    The unit's depth is 0: no oxygen analysis."), 1);
             EXPECT_EQ(count(lines, " 1  basin"), 0);
         }},
        {"a unit of type 0 in row 1, the basin in row 8",
         [](OxygenWorld& w) {
             w.project.units[2].name = "empty";
             w.project.unitcount = 2;
         },
         [&](const std::vector<std::string>& lines) {
             EXPECT_EQ(count(lines, "____Oxygen supply analysis for empty"), 1);
             // A unit of type 0 still gets its section heading, but no summary row.
             EXPECT_EQ(count(lines, " 2  empty"), 0);
         }},
    };
    for (const Case& c : cases) {
        OxygenWorld w;
        c.setup(w);
        auto x = w.context();
        // The basin stands in six of the twelve rows, yet the first case expects a single section
        // and a single summary line for it.
        std::vector<std::string> rows = {"1", "0", "0", "0", "0", "0", "0", "1", "1", "1", "1", "1"};
        // The rows are chosen by the case's name, so renaming that case would silently give it the
        // ordinary rows.
        if (std::string(c.name).starts_with("a unit of type 0")) rows[0] = "0", rows[1] = "2";
        analysis::oxygenreport(x, rows);
        const auto lines = w.lines();
        SCOPED_TRACE(c.name);
        c.check(lines);
        EXPECT_TRUE(hasnonumber(lines)) << ::testing::PrintToString(lines);
        EXPECT_EQ(w.report.printdetails, 0);
        EXPECT_EQ(w.report.pagetable().substr(0, 1), "0");
        // Catches a division by zero that reached the stored results without showing in the
        // printed lines.
        for (double v : w.calc.resultlist) ASSERT_TRUE(std::isfinite(v));
    }
}

// A name of 18 characters and the longest type name: the section heading
// keeps a blank between them, and the summary row shows name, type and the
// number of aerators each whole under its heading.
TEST(OxygenAnalysis, NameTypeAndNumbersStandApart) {
    OxygenWorld w;
    w.types[27] = "aerated or biological basin";
    w.basin().name = "secondary clarifie";
    auto x = w.context();
    analysis::oxygenreport(x, std::vector<std::string>{"1"});
    const std::vector<std::string> lines = w.lines();
    EXPECT_EQ(linestarting(lines, "____Oxygen supply analysis for "),
              "____Oxygen supply analysis for secondary clarifie aerated or biological basin");
    const std::string heading = linestarting(lines, "No.");
    const std::string row = linestarting(lines, " 1  secondary");
    ASSERT_FALSE(row.empty());
    const std::size_t type = heading.find("Unit type"), aerators = heading.find("no.aer.");
    ASSERT_NE(aerators, std::string::npos);
    // The column positions come from the heading, so the check follows a moved column. 27 is the
    // length of the type name and must change with it; the column has to be at least that wide, as
    // the subtraction is unsigned.
    EXPECT_EQ(row.substr(type, aerators - type), "aerated or biological basin" + std::string(aerators - type - 27, ' '));
    EXPECT_EQ(words(row.substr(aerators))[0], "2.") << row;
}

// A unit of a livestock type after the unit-type list or a receptor is
// named by its type's own record in its section heading and summary row.
TEST(OxygenAnalysis, LivestockAndReceptorUnitsNameTheirType) {
    struct Case {
        int type;
        std::string name;
    };
    for (const Case& c : {Case{57, "receptor"}, Case{60, "pit storage"}, Case{61, "field application"}}) {
        SCOPED_TRACE(c.type);
        OxygenWorld w;
        // These types lie past the 55 names of the fixture's list, so the parameter database must
        // be open for their names to be found.
        ASSERT_TRUE(w.databases.params.openReadOnly(TARVEN_BUILD_DATA_DIR));
        w.basin().type = static_cast<std::uint8_t>(c.type);
        w.basin().name = "eighteen char unit";
        auto x = w.context();
        analysis::oxygenreport(x, std::vector<std::string>{"1"});
        const std::vector<std::string> lines = w.lines();
        EXPECT_EQ(linestarting(lines, "____Oxygen supply analysis for "),
                  "____Oxygen supply analysis for eighteen char unit " + c.name);
        // The unit keeps the fixture's flow, surface and depth: the summary
        // has its row.
        const std::string row = linestarting(lines, " 1  eighteen");
        ASSERT_FALSE(row.empty());
        EXPECT_NE(row.find(" " + c.name + " "), std::string::npos) << row;
    }
}

TEST(OxygenAnalysis, AgitatedShareOfTheSurface) {
    struct Case {
        float aerators, area;
        const char* shown;
    };
    // 4 aerators on half the surface; 10 of 50 m2 would be 2.5 surfaces.
    for (const Case& c : {Case{4, 25, "0.5"}, Case{10, 50, "1"}}) {
        OxygenWorld w;
        w.basin().vent = c.aerators;
        w.basin().cmarea = c.area;
        auto x = w.context();
        analysis::oxygenreport(x, std::vector<std::string>{"1"});
        const std::vector<std::string> summary = words(linestarting(w.lines(), " 1  basin"));
        ASSERT_FALSE(summary.empty());
        // Both sides are read as numbers, so the way the report writes a fraction does not matter.
        EXPECT_EQ(leadingnumber(summary.back()), leadingnumber(c.shown)) << c.aerators;
        const analysis::OxygenFigures f = analysis::oxygenanalysis(x, 1, false);
        EXPECT_LE(f.Va + f.Vq, f.V / 1000 * (1 + 1e-12));
        // Ten aerators of 50 m2 over 3 m would agitate 1500 m3 of a 600 m3 basin; the capped zones
        // must still add up to the basin.
        EXPECT_DOUBLE_EQ(f.Va + f.Vq, 600);
    }
}

// ---------------------------------------------------------------------------
// The optimization report

TEST(OptimizationReport, VariablesTargetsAndForm) {
    OxygenWorld w;
    w.project.sysdesc.maintitle = "Plant A";
    // These give the last column of the target line: 0.1 lost to air out of 0.5 entering is 0.2.
    w.calc.unitresults[1].cin = 0.5f;
    w.calc.unitresults[1].e = 0.1f;
    w.project.units[2].name = "  dry  ";
    w.project.units[2].type = 28;
    analysis::OptimizeForm f = analysis::OptimizeForm::defaults();
    // text3 holds the unit number of a target row and text2 its target, so the first row asks for
    // 7 ppmw at unit 1.
    f.text3[0] = "1";
    f.text2[0] = "7";
    f.text3[3] = "2";     // no flow, no inlet load
    f.text3[5] = "999";   // past the unit array
    f.text3[7] = "-1";
    f.check1[4] = true;
    f.label7 = "results line";
    for (bool ratio : {true, false}) {
        f.ratio = ratio;
        analysis::optimizationreport(f, w.project, w.calc, w.report, "12-13-2026");
        const auto lines = w.lines();
        EXPECT_EQ(lines[0], "  An Optimization Report");
        EXPECT_TRUE(lines[1].starts_with("Plant A")) << lines[1];
        EXPECT_TRUE(lines[1].ends_with("  12-13-2026")) << lines[1];
        // Eighteen variables whatever their ticks, in columns 1, 25 and 50.
        const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("variable"); });
        ASSERT_NE(first, lines.end()) << ::testing::PrintToString(lines);
        EXPECT_EQ(first->find("value"), 24u);
        EXPECT_EQ(first->find("checked"), 49u);
        EXPECT_EQ(*(first + 2), "Henry' law const" + std::string(33, ' ') + " 0");
        // The fifth variable is the one ticked above. Every variable line is padded to 49
        // characters before its tick, so the ticks line up whether or not a value is shown.
        EXPECT_EQ(*(first + 6), "Recycle fraction        .2" + std::string(23, ' ') + " 1");
        EXPECT_EQ(*(first + 19), "Tem" + std::string(46, ' ') + " 0");
        const std::string& heading = *(first + 20);
        EXPECT_EQ(words(heading), (std::vector<std::string>{"No.", "Name", "conc", "ppmw", "target", "ppmw", "fbio", "fair"}));
        EXPECT_EQ(heading.find("conc"), 29u);
        EXPECT_EQ(heading.find("fair"), 74u);
        // Target lines for the rows with a unit above 0 in the array.
        EXPECT_EQ(words(*(first + 21)), (std::vector<std::string>{"1", "basin", "4.", "7", "0.4", "0.2"}));
        // The unit without flow keeps its line, marked as not run, with the form's default text as
        // its target. The optimization line follows at once, which shows that units 999 and -1 got
        // no line.
        EXPECT_EQ(words(*(first + 22)), (std::vector<std::string>{"2", "dry", "not", "run", "Text2", "0.", "0."}));
        EXPECT_EQ(*(first + 23), ratio ? "Optimization for  (ratio - 1) squared." : "Optimization for  difference squared.");
        EXPECT_EQ(*(first + 24), "results line");
        // Nothing may follow the results line. On the second pass this also shows that the report
        // starts afresh and does not add to the first.
        EXPECT_EQ(first + 25, lines.end());
    }
}

} // namespace
} // namespace tarven::testing
