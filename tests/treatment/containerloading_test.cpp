// Container loading. Expected numbers come from storage_reference.py beside
// this file (the same cases by name), worked from the loading-loss equation
// L = 12.46 S M p / T and the spill factors.
#include "core/columnline.h"
#include "treatmentfixture.h"

#include "core/numtext.h"
#include "treatment/containerloading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

constexpr int kType = 41;

void runloading(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    containerloadingmodel(e, unit);
}

// Barrels of 0.208 m3 filled from 5 L/s carrying 0.5 g/s (100 mg/L), not
// sealed, submerged, water (18).
unitrec& loadingunit(TreatmentWorld& w, double kind) {
    unitrec& u = w.unit(1, kType, 0.5f, 5.0f);
    w.parms({{2, 25}, {3, kind}, {4, 0.208}, {5, 0}, {6, 0}, {7, 0}, {8, 18}, {9, 0}, {10, 0}, {11, 0}, {19, 7}});
    return u;
}

void nearContainerloading(double actual, double expected, const char* what, double rel = 1e-5) {
    EXPECT_NEAR(actual, expected, std::max(std::fabs(expected) * rel, 1e-25)) << what;
}

std::string lineafter(const std::vector<std::string>& text, const std::string& head) {
    for (const std::string& s : text)
        if (s.starts_with(head)) return s.substr(head.size());
    return "(missing)";
}

// The loading fraction of benzene in water does not depend on its
// concentration: 12.46 S HL 14.7 (453.6 / 3.785) / T_R.
constexpr double kLoadPerS = 0.3259859971218349 / 1.45;

TEST(ContainerLoading, KindsAndServices) {
    struct Case {
        const char* name;
        double kind;
        int splash, clean, dedicated, balance;
        double S, sf, h, a;
    } cases[] = {
        {"barrels", 0, 0, 0, 0, 0, 1.45, 0.0001, 1, 1},
        {"barrels, splash flag", 0, 1, 1, 0, 0, 1.45, 0.0001, 1, 1},
        {"trucks submerged clean", 1, 0, 1, 0, 0, 0.5, 0.00001, 1, 30},
        {"trucks splash clean", 1, 1, 1, 0, 0, 1.45, 0.00001, 1, 30},
        {"trucks submerged dedicated", 1, 0, 0, 1, 0, 0.6, 0.00001, 1, 30},
        {"trucks splash dedicated", 1, 1, 0, 1, 0, 1.45, 0.00001, 1, 30},
        {"rail cars vapour balance, submerged", 2, 0, 0, 0, 1, 1.0, 0.00001, 1, 30},
        {"rail cars vapour balance, splash", 2, 1, 0, 0, 1, 1.0, 0.00001, 1, 30},
        {"trucks without a service", 1, 1, 0, 0, 0, 0, 0.00001, 1, 30},
        {"ships", 3, 0, 0, 0, 0, 0.2, 0.00001, 10, 10},
        {"barges", 4, 0, 0, 0, 0, 0.5, 0.00001, 5, 10},
        {"kind 7", 7, 0, 0, 0, 0, 0, 0.00001, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        loadingunit(*w, c.kind);
        w->parms({{7, c.splash}, {9, c.clean}, {10, c.dedicated}, {11, c.balance}});
        w->report.printdetails = 1;
        runmodelfinite(*w, 1, runloading);
        const resultrec& r = w->results(1);
        const double fe = kLoadPerS * c.S + c.sf * 0.5;
        nearContainerloading(w->calc.unitfe, fe, "unitfe");
        nearContainerloading(r.feunit, fe, "stored fraction");
        EXPECT_EQ(r.area, static_cast<float>(c.a));
        EXPECT_EQ(r.srcheight, static_cast<float>(c.h));
        const auto text = reportedlines(w->report);
        EXPECT_EQ(lineafter(text, "  The loading factor S is "), maskfigure(c.S, "0.###") + ".");
        EXPECT_EQ(lineafter(text, "  The fraction air emissions from storage is "),
                  c.sf == 0.0001 ? "5.e-05" : "5.e-06");
        // Line 1 names the kind; none for a kind outside 0 to 4.
        EXPECT_EQ(text.front().starts_with("The c") || text.front().starts_with("The t"), c.kind <= 4)
            << text.front();
        // The total line: the loading loss over the year and the spills.
        const double I = 0.005 * 365.25 * 24 * 3600;
        EXPECT_EQ(lineafter(text, "The total air emissions are "),
                  maskfigure(fe * 100 * I / 1e6, "0.###e+##") + " Mg/yr.");
    }
}

TEST(ContainerLoading, TableOfCasesAgainstTheIndependentWorking) {
    struct Case {
        const char* name;
        float cin, oil;
        double mwliq, hl;
        double fe, p;
    } cases[] = {
        {"barrels", 0.5f, 0, 18, 5.5e-3, 0.3260359971218349, 0.10350787351171424},
        // 200000 mg/L: Henry's law would give 10.35 psia, the compound alone 1.84.
        {"volatile aqueous", 1000, 0, 18, 5.5e-3, 0.0029495877339590403, 1.8413684210526315},
        // A liquid weight of 10 is read as 18, which marks water, oil or not.
        {"liquid weight 10 with oil", 0.5f, 0.5f, 10, 5.5e-3, -1, -1},
        // 20000 mg/L in 1e-4 of oil of weight 20: the oil cannot hold more
        // than the pure compound (x = 1).
        {"oily, much compound", 100, 0.5f, 20, 5.5e-3, 0.029045877339590402, 1.8413684210526315},
        // A loading loss of 2.96 times the loading is capped at the whole.
        {"loss above the loading", 0.5f, 0, 18, 0.05, 1, 0.9409806682883114},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        loadingunit(*w, 0);
        w->results(1).cin = c.cin;
        w->project.units[1].oil = c.oil;
        w->calc.curcompound.hl = static_cast<float>(c.hl);
        w->parms({{8, c.mwliq}});
        w->report.printdetails = 1;
        runmodelfinite(*w, 1, runloading);
        const resultrec& r = w->results(1);
        const auto text = reportedlines(w->report);
        if (c.fe < 0) {
            // The oil-corrected Henry's law of the aqueous matrix.
            auto x = makeTreatmentWorld();
            loadingunit(*x, 0);
            x->project.units[1].oil = c.oil;
            runmodelfinite(*x, 1, runloading);
            EXPECT_EQ(w->calc.unitfe, x->calc.unitfe);
            EXPECT_NE(lineafter(text, "The oil corrected aqueous HL is "), "(missing)");
            continue;
        }
        nearContainerloading(w->calc.unitfe, c.fe, "unitfe");
        EXPECT_EQ(lineafter(text, "  The true vapor pressure of the compound is "),
                  maskfigure(c.p, ".##e+##") + " psia.");
        EXPECT_GE(r.cout, 0);
        EXPECT_LE(r.e + r.cout, r.cin * (1 + 1e-6));
        EXPECT_LE(w->calc.unitfe, 1);
    }
}

// The holding time enters the report only; without it the volume and flow
// give it, and without either the model ends.
TEST(ContainerLoading, HoldingTime) {
    std::vector<double> fe;
    std::vector<std::string> flowline;
    for (double t : {0.0, 3.0}) {
        auto w = makeTreatmentWorld();
        loadingunit(*w, 0);
        w->parms({{5, t}});
        w->report.printdetails = 1;
        runmodelfinite(*w, 1, runloading);
        fe.push_back(w->calc.unitfe);
        flowline.push_back(lineafter(reportedlines(w->report), "liquid flowrate (from unit holding) is "));
    }
    EXPECT_EQ(fe[0], fe[1]);
    // 0.208 m3 over its own filling time is the flow; over 3 days less.
    EXPECT_EQ(flowline[0], "5.e-03 M3/s");
    EXPECT_EQ(flowline[1], "8.025e-07 M3/s");

    for (double volume : {0.208, 0.0}) {
        auto w = makeTreatmentWorld();
        unitrec& u = loadingunit(*w, 0);
        w->parms({{4, volume}});
        if (volume != 0) u.wflow = 0;
        w->results(1).cout = 0.25f;
        w->calc.unitfe = 0.5;
        std::int16_t unit = 1;
        runloading(*w, unit);
        EXPECT_EQ(w->calc.unitfe, 0);
        EXPECT_EQ(w->results(1).cout, 0.25f) << "nothing is stored";
    }
}

TEST(ContainerLoading, ReportOfBarrels) {
    auto w = makeTreatmentWorld();
    loadingunit(*w, 0);
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runloading);
    const auto text = reportedlines(w->report);
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text[0], "The containers are barrels with splash filling.");
    EXPECT_EQ(text[1], "The unit is not sealed after loading.");
    const auto part1 = std::find(text.begin(), text.end(), "Part 1. loading emissions.");
    ASSERT_NE(part1, text.end());
    const std::vector<std::string> expected = {
        "Part 1. loading emissions.",
        "The concentration to the container loading area is 1.e+02 ppmw",
        "The flowrate of waste liquid is 5.e-03 M3/s",
        "liquid flowrate (from unit holding) is 5.e-03 M3/s",
        "The total loading of the compound is 1.58e+07 g/yr.",
        "The equation for the loading emissions is L =12.46 SMP/T",
        "  The loading factor S is 1.45.",
        "  The molecular weight of vapors is 78.11",
        "  The true vapor pressure of the compound is .1e+0 psia.",
        "  The temperature (R) is 537.",
        "  The air emissions from loading is 2.72e-01 lb./thousand gal. of liquid loaded.",
        "  The fraction air emissions from loading is 3.26e-01",
        "",
        "Part 2. storage spill emissions.",
        "",
        "The flowrate of liquid is 5.e-03 M3/s",
        "liquid flowrate (from unit holding) is 5.e-03 M3/s",
        "The total loading of the compound is 1.58e+07 g/yr.",
        "The equation for storage emissions is E = sf I W V",
        "  The spill factor sf is  0.0001",
        "  The throughput I, Mg/yr is 2E+05.", // no wider than its mask "0.###"
        "  The compound weight fraction W is 1.e-04",
        "  The volatilization fraction V is 0.5",
        "  The storage emissions are estimated as 7.889E-04 Mg/yr.",
        "  The fraction air emissions from storage is 5.e-05",
        "The storage emissions are estimated based upon spills due to container failure.",
        "For more accurate site-specific modeling of a spill, consider the use of other TARVEN units.",
        "The container is not sealed. The storage emissions from open containers should be",
        "estimated from another model.  There is a storage tank unit and there is a",
        "porous solids unit.",
        "",
        "Part 3. Total loading and storage emissions.",
        "The total air emissions are 5.144e+0 Mg/yr.",
        "The total fraction loss loading and storage spills is 3.26e-1",
    };
    EXPECT_EQ(std::vector<std::string>(part1, text.end()), expected);
}

} // namespace
} // namespace tarven::testing
