// The weir correlations. Expected numbers come from clarifier_reference.py
// beside this file (WEIR_CASES, the same names), worked from the published
// correlations; the first three rows are also the correlations' published
// worked values (10 m of weir, 0.1 m3/s, 1 m drop: q_u = 36 m3/h per m).
#include "core/report.h"
#include "treatment/weir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// One call of the routine: its inputs, then what it must return or write back. The expected
// numbers of a row hang together as R = exp(lnR) and fO2 = 1 - 1/R, so the primary row's R of
// 1.297267 gives 0.229149.
struct WeirCase {
    const char* name;
    double Lw, q, h, Dl;
    // 5 and 20 select the primary form, 11 the secondary form and 0 the Nakasone form.
    int sel;
    // Pool depth on entry, in m. The Nakasone form turns 0 into 0.3, but the negative-flow row
    // shows that it stays 0 when nothing falls.
    double H;
    // Expected, with q and H as the routine leaves them.
    double qout, Hout, lnR, R, fO2, KO2, Kc;
};

// Relative tolerance of 1e-7 with a floor of 1e-30. The floor is that small so that a Kc of 1e-20,
// expected of the Pincince forms when nothing falls, still differs from the 0 of the Nakasone
// form.
void nearWeir(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, std::max(std::fabs(expected) * 1e-7, 1e-30)) << what;
}

// KO2 is q / (Lw h) times fO2 in the Pincince rows but times ln R in the Nakasone rows: 0.01 *
// 0.22915 = 0.0022915 against 0.01 * 0.25054 = 0.0025054. Where water falls, Kc equals KO2 at a Dl
// of 2.4e-5 and is larger at 2.5e-5.
TEST(WeirTransfer, TableOfCorrelations) {
    const std::vector<WeirCase> cases = {
        {"primary", 10, 0.1, 1, 2.5e-5, 5, 0, 0.1, 0, 0.2602599028, 1.297267206, 0.2291487866, 0.002291487866,
         0.002355026703},
        // The rectangular clarifier's selector is the primary form; a
        // Pincince selector leaves the pool depth alone.
        {"selector 20, pool kept", 10, 0.1, 1, 2.5e-5, 20, 0.7, 0.1, 0.7, 0.2602599028, 1.297267206, 0.2291487866,
         0.002291487866, 0.002355026703},
        {"secondary", 10, 0.1, 1, 2.5e-5, 11, 0, 0.1, 0, 0.8196913945, 2.269799257, 0.5594324049, 0.005594324049,
         0.005749444591},
        {"nakasone", 10, 0.1, 1, 2.4e-5, 0, 0.3, 0.1, 0.3, 0.2505386402, 1.284717231, 0.2216185974, 0.002505386402,
         0.002505386402},
        {"nakasone pool 0 becomes 0.3", 10, 0.1, 1, 2.4e-5, 0, 0, 0.1, 0.3, 0.2505386402, 1.284717231, 0.2216185974,
         0.002505386402, 0.002505386402},
        // h = 1.2 and q_u = 235 exactly: the first row (0.0785, 1.31, 0.428).
        {"nakasone_bounds", 1, 235.0 / 3600.0, 1.2, 2.4e-5, 0, 0.3, 235.0 / 3600.0, 0.3, 0.6494207374, 1.914431549,
         0.477651734, 0.03532728548, 0.03532728548},
        // 0.1 m3/s over 1 m: q_u = 360, the high-discharge rows.
        {"nakasone_high_discharge", 1, 0.1, 1, 2.4e-5, 0, 0.3, 0.1, 0.3, 0.4380851646, 1.549736884, 0.3547291737,
         0.04380851646, 0.04380851646},
        {"nakasone_high_both", 1, 0.1, 2, 2.4e-5, 0, 0.5, 0.1, 0.5, 0.9924418663, 2.697814137, 0.6293295427,
         0.04962209331, 0.04962209331},
        {"nakasone_high_drop", 10, 0.1, 2, 2.4e-5, 0, 0.5, 0.1, 0.5, 0.5667895045, 1.762599141, 0.4326560268,
         0.002833947522, 0.002833947522},
        // Nothing falls: a negative flow is written back as 0.
        {"negative flow, primary", 10, -0.05, 1, 2.5e-5, 5, 0, 0, 0, 0, 1, 0, 0, 1e-20},
        {"negative flow, nakasone", 10, -0.05, 1, 2.4e-5, 0, 0, 0, 0, 0, 1, 0, 0, 0},
        {"no weir length, secondary", 0, 0.1, 1, 2.5e-5, 11, 0, 0.1, 0, 0, 1, 0, 0, 1e-20},
        {"no drop, nakasone", 10, 0.1, 0, 2.4e-5, 0, 0.4, 0.1, 0.4, 0, 1, 0, 0, 0},
    };
    for (const WeirCase& c : cases) {
        SCOPED_TRACE(c.name);
        Report report;
        // Copies, because the routine writes q and H back and the table is const.
        double q = c.q, H = c.H;
        const WeirTransfer w = weirtransfer(report, c.Lw, q, c.h, c.Dl, c.sel, H);
        // Compared exactly: q and H are either left as given or replaced by a constant, 0 for q
        // and 0.3 for H.
        EXPECT_EQ(q, c.qout);
        EXPECT_EQ(H, c.Hout);
        nearWeir(w.lnR, c.lnR, "ln R");
        nearWeir(w.R, c.R, "R");
        nearWeir(w.fO2, c.fO2, "f_O2");
        nearWeir(w.KO2, c.KO2, "K_O2");
        nearWeir(w.Kc, c.Kc, "K_c");
        // Without printdetails set, the routine must add no line to the report.
        EXPECT_EQ(report.reportcount, 0);
    }
}

// Runs the routine with details on and returns what it reported. q and H are by-value parameters,
// so callers can pass literals while the routine still has variables to write to.
std::vector<std::string> weirlines(double Lw, double q, double h, double Dl, int sel, double H) {
    Report report;
    report.printdetails = 1;
    weirtransfer(report, Lw, q, h, Dl, sel, H);
    // Lines are counted from 1, so element 0 is skipped.
    return {report.reportlines.begin() + 1, report.reportlines.begin() + 1 + report.reportcount};
}

// Lines are stored right-trimmed.
TEST(WeirTransfer, ReportOfTheNakasoneForm) {
    // The pool depth goes in as 0 and is reported as 0.3. The reported R follows from 0.0785 * 1 *
    // 36^0.428 * 0.3^0.31 = 0.2505, whose exponential is 1.28472.
    const auto lines = weirlines(10, 0.1, 1, 2.4e-5, 0, 0);
    const std::vector<std::string> expected = {
        "Weir mass transfer is estimated from the Nakasone model with a pool depth 0.3 m",
        " The water drop was 1. m.",
        " The water flow rate was 0.1 m3/s. (36. m3/hr-m)",
        " R = Exp(0.0785* drop ^ 1.31* (q * 3600 / cir) ^ 0.428* 0.3 ^ 0.31",
        " R = 1.28472",
        "The diffusion constant correction is (2.4e-05/.000024)^.677",
        "The unadjusted fraction O2 lost from the model is 0.22162.",
        "The overall O2 mass transfer coefficient from the model is 0.002505 m/s.",
        "The overall compound mass transfer coefficient from the model is 0.002505 m/s.",
    };
    EXPECT_EQ(lines, expected);
}

TEST(WeirTransfer, ReportOfAPincinceFormHasNoFormulaLine) {
    const auto lines = weirlines(10, 0.1, 1, 2.5e-5, 11, 0);
    // One line fewer than the Nakasone report, so R moves up to index 3. The assertion stops the
    // test before a short report is indexed.
    ASSERT_EQ(lines.size(), 8u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "Weir mass transfer is estimated from the Pincince 11/7/89 secondary model");
    EXPECT_EQ(lines[3], " R = 2.2698");
    EXPECT_EQ(weirlines(10, 0.1, 1, 2.5e-5, 5, 0)[0],
              "Weir mass transfer is estimated from the Pincince 11/7/89 primary model");
}

TEST(WeirTransfer, ReportOfAWeirWithoutLength) {
    // With no length there is no flow per metre to work out: the model's name, the flow, the
    // formula and R are left out, and one message stands in their place. A zero prints as "0.",
    // hence the two dots where it ends a sentence.
    const auto lines = weirlines(0, 0.1, 1, 2.4e-5, 0, 0);
    const std::vector<std::string> expected = {
        "Weir mass transfer is estimated from the",
        " The water drop was 1. m.",
        "weir is specified as zero, please correct.",
        "The diffusion constant correction is (2.4e-05/.000024)^.677",
        "The unadjusted fraction O2 lost from the model is 0..",
        "The overall O2 mass transfer coefficient from the model is 0. m/s.",
        "The overall compound mass transfer coefficient from the model is 0. m/s.",
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace tarven::testing
