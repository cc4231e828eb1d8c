// The stripping-rate explanation of an aerated basin. Expected numbers come
// from aeratedbasin_reference.py beside this file (stripping) or from the
// hand arithmetic in the comments.
#include "core/columnline.h"
#include "basinfixture.h"
#include "treatmentfixture.h"

#include "core/numtext.h"
#include "treatment/mixedfate.h"
#include "treatment/strippingreport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// Unit 1: a basin of 30 m x 20 m x 4 m with 100 L/s carrying 1 g/s
// (10 mg/L), two 10-hp aerators over 50 m2 each and 0.02 m3/s of submerged
// air.
unitrec& stripbasin(TreatmentWorld& w, int type = 28) {
    unitrec& u = w.unit(1, type, 1.0f, 100.0f);
    basinfields(u, {.length = 30, .width = 20, .depth = 4, .air = 0.02f});
    return u;
}

std::vector<std::string> runStrippingreport(TreatmentWorld& w, int unit = 1) {
    Engine e = w.engine();
    std::int16_t u = static_cast<std::int16_t>(unit);
    strippingreport(e, u);
    // The stored lines count from 1, so element 0 is skipped; a reportcount of 21 copies elements
    // 1 to 21, and a count of 0 gives an empty vector.
    const auto begin = w.report.reportlines.begin() + 1;
    return {begin, begin + w.report.reportcount};
}

// Rates are compared as printed text with six decimals, so a difference too small to change those
// digits does not fail a case.
std::string rateline(const std::string& head, double v) { return head + maskfigure(v, "##.######") + " per hr."; }

TEST(StrippingReport, OpenBasinLineByLine) {
    auto w = makeTreatmentWorld();
    stripbasin(*w);
    w->report.printdetails = 0; // written whatever it holds
    const auto lines = runStrippingreport(*w);
    ASSERT_EQ(lines.size(), 21u) << ::testing::PrintToString(lines);
    // "stripping" of the reference.
    const double K = 0.000570372828618161, ks = 0.513335545756345, kb = 0.006748112416107383;
    // ks is K x 3600 / 4 m of depth, about 0.5133 per hour; with kb the total is about 0.5201,
    // which gives a time constant near 115 minutes and a half-life near 80.
    const double total = ks + kb;
    // Residence time in hours: 30 x 20 x 4 m3 is 2,400,000 L, and 100 L/s is 360,000 L/h, so about
    // 6.67 h.
    const double tau = 2400000.0 / 360000.0;
    // Moles of gas per m3: 44.64 at 273 K, scaled to 298 K, gives about 40.9.
    const double ca = (1 / 0.0224) * 273 / 298;
    const std::vector<std::string> expected = {
        "The submerged air specified by inputs is " + fmtnum(0.02f) + " m3/s.",
        "The inlet concentration before vent addition is " + fmtnum(10.0) + " ppmv.",
        "The submerged air after vent addition is " + fmtnum(0.02f) + " m3/s.",
        "The inlet concentration after vent addition is " + fmtnum(10.0) + " ppmv.",
        "The overall mass transfer coefficient is " + maskfigure(K, "#.###e+00 m/s."),
        "The depth of the system is " + maskfigure(4.0, "##.### m."),
        "The ratio of the mass transfer coef. to the", // the report keeps no trailing blank
        " depth is the surface rate constant.",
        rateline("The rate constant from surface stripping is ", ks),
        "The air rate is " + maskfigure(72000.0, "#.###e+00 l/hr."),
        "The Henry's law constant is " + maskfigure(5.5e-3, "#.###e+00 atm/(g-m/m3)."),
        "The air density at the surface is " + maskfigure(ca, "#.###e+00 g-m/m3."),
        "The volume of the system is " + maskfigure(2400000.0, "####### l."),
        "The concentration into the unit with recycle is " + fmtnum(10.0) + " ppmw.",
        "The flow rate into the unit with recycle is " + fmtnum(100.0) + " L/s.",
        "The hydraulic residence time is " + maskfigure(tau / 24, "###.### day.") + ";  " +
            maskfigure(tau, "####.### hr.") + ";  " + maskfigure(60 * tau, "#####.## min."),
        "The rate constant from air stripping is air * hl * airdens / vol  (hr-1)",
        rateline("The rate constant from submerged air stripping is ", kb),
        rateline("The total rate constant from surface and submerged air is ", total),
        "The stripping time constant is " + maskfigure(60 / total, "###### min."),
        "The stripping half-life is " + maskfigure(0.693 * 60 / total, "###### min."),
    };
    // Lines are matched by position, so the order of the list counts; the size assertion above
    // keeps lines[i] in range.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(w->results(1).area, 600.0f);
    EXPECT_EQ(w->calc.controleff, 0.0);
    EXPECT_EQ(w->report.printdetails, 0);
}

TEST(StrippingReport, OtherTypesOnlyLoadTheirParameters) {
    for (int type : {24, 26, 38}) {
        SCOPED_TRACE(type);
        auto w = makeTreatmentWorld();
        stripbasin(*w, type);
        // Cleared first, so that the 1 found afterwards can only come from the call having
        // selected the unit.
        w->calc.currentunit = 0;
        EXPECT_TRUE(runStrippingreport(*w).empty());
        EXPECT_EQ(w->calc.currentunit, 1);
        EXPECT_EQ(w->calc.parmlist[3], 30.0);
        EXPECT_EQ(w->calc.parmlist[8], 10.0);
    }
}

TEST(StrippingReport, NoFlowWritesOnlyTheVentAddition) {
    auto w = makeTreatmentWorld();
    // The flow is held both in the unit and in its results; both are zeroed so that neither can
    // supply one. The report then ends after its four opening lines, before any residence time
    // would be divided by the flow.
    stripbasin(*w).wflow = 0;
    w->results(1).uwflow = 0;
    const auto lines = runStrippingreport(*w);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[3].starts_with("The inlet concentration after vent addition is "));
}

TEST(StrippingReport, CoveredWithoutSweepStripsOnlyWithTheSubmergedAir) {
    struct Case {
        float cover;
        double controleff;
    };
    // A cover value of 1 leaves the control efficiency at 0. A negative value gives the efficiency
    // as its magnitude, limited to 1: -0.4 becomes 0.4 and -3 becomes 1.
    for (const Case c : {Case{1, 0}, Case{-0.4f, 0.4f}, Case{-3, 1}}) {
        SCOPED_TRACE(c.cover);
        auto w = makeTreatmentWorld();
        stripbasin(*w).rsv3 = c.cover;
        const auto lines = runStrippingreport(*w);
        ASSERT_EQ(lines.size(), 21u);
        // The closed surface gets a coefficient of 1e-20, not 0. Its rate, 1e-20 x 3600 / 4,
        // vanishes in six decimals, so the total printed below equals the submerged-air rate
        // alone.
        EXPECT_EQ(lines[4], "The overall mass transfer coefficient is " + maskfigure(1e-20, "#.###e+00 m/s."));
        const double kb = 0.006748112416107383;
        EXPECT_EQ(lines[18], rateline("The total rate constant from surface and submerged air is ", kb));
        EXPECT_NEAR(w->calc.controleff, c.controleff, 1e-7);
        for (int s = 172; s <= 177; ++s) EXPECT_EQ(w->calc.resultlist[static_cast<std::size_t>(s)], 1e-20);
    }
}

TEST(StrippingReport, SweepAirLimitsTheSurfaceRate) {
    auto w = makeTreatmentWorld();
    stripbasin(*w).rsv3 = 0.001f;
    const auto lines = runStrippingreport(*w);
    ASSERT_EQ(lines.size(), 21u);
    // S x HL x ca / V with S = 600 m2 x 3600 x 1000 x 0.001 L/h.
    const double ca = (1 / 0.0224) * 273 / 298;
    // The sweep is 2,160,000 L/h, which can carry off about 0.2024 per hour. That is below the
    // open basin's 0.5133, so the sweep sets the printed rate. The cast keeps the value as the
    // float field holds it.
    const double limit = 600.0 * 3600 * 1000 * static_cast<double>(0.001f) * 5.5e-3 * ca / 2400000.0;
    EXPECT_EQ(lines[8], rateline("The rate constant from surface stripping is ", limit));
    EXPECT_NEAR(limit, 0.20244337248322147, 1e-6); // "stripping sweep" of the reference
}

TEST(StrippingReport, RisingAirBasinCountsItsVirtualAerators) {
    auto w = makeTreatmentWorld();
    // Type 30 takes its aerated area from fractions of the 50 m x 20 m surface: 0.05 x 1000 and
    // 0.1 x 1000 m2.
    unitrec& u = stripbasin(*w, 30);
    u.rad = 50;       // 1000 m2
    u.cmarea = 0.05f; // A1 = 50 m2
    u.vent = 0.1f;    // A2 = 100 m2
    const auto lines = runStrippingreport(*w);
    ASSERT_EQ(lines.size(), 21u);
    // A = 150 m2 under na = 2 aerators of aa = 75 m2 each.
    EXPECT_EQ(lines[12], "The volume of the system is " + maskfigure(10.0 * 150 * 400, "####### l."));
    // The expected coefficient comes from a direct call in a second world, where no report has
    // loaded the parameters, so entry 2 is set by hand.
    auto v = makeTreatmentWorld();
    v->calc.parmlist[2] = 25;
    double dimp = 60, eta = 0.85, alpha = 0.86, aa = 75, H = 55555 * 5.5e-3;
    const double K = agitatedsurface(v->project, v->calc, v->report, 5000, 400, 1200, dimp, 0.088, 15, eta, alpha,
                                     aa, 2, 9.8e-6, H, 150, 0);
    EXPECT_EQ(lines[4], "The overall mass transfer coefficient is " + maskfigure(K, "#.###e+00 m/s."));
}

TEST(StrippingReport, NoDepthShowsNoRates) {
    auto w = makeTreatmentWorld();
    // With no depth the volume is 0 too, and both are divisors of the rates; the report must print
    // 0 for them.
    stripbasin(*w).cmdrop = 0;
    const auto lines = runStrippingreport(*w);
    ASSERT_EQ(lines.size(), 19u) << ::testing::PrintToString(lines); // no time constant, no half-life
    EXPECT_EQ(lines[8], rateline("The rate constant from surface stripping is ", 0));
    EXPECT_EQ(lines[17], rateline("The rate constant from submerged air stripping is ", 0));
    EXPECT_EQ(lines[18], rateline("The total rate constant from surface and submerged air is ", 0));
    // Scans the whole report, since a division by zero could also show in a line that is not
    // compared above.
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find("nan"), std::string::npos) << l;
        EXPECT_EQ(l.find("inf"), std::string::npos) << l;
    }
}

} // namespace
} // namespace tarven::testing
