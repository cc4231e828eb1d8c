// The aerator analysis of an aerated basin's report. Expected numbers come
// from aeratorreport_reference.py beside this file or from the hand
// arithmetic in the comments.
#include "core/columnline.h"
#include "treatmentfixture.h"

#include "core/numtext.h"
#include "support/tempdir.h"
#include "treatment/aeratorreport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// Checks the lines that aeratorreport appends to the report, and the oxygen saturation it relies
// on. A typical test builds a world with reportworld(), changes settings or a copy of inputs(),
// and calls run(), which returns just the lines added by that call. The results are then compared
// as whole lines through has(), or by their beginning through starts() where the figure does not
// matter or the line must be absent. Settings have to be in the world before run(), because the
// report is written during that call. The later tests also check that a report leaves the basin's
// own values alone and can be repeated.
const std::string kRule = "=========================================";

// The basin of the reference (IN): 20 m long, 3 m deep, 200 m2, two 10-hp
// aerators over 50 m2 each, 25 C, 0.05 m3/s, 60 % of 10 mg/L biodegraded,
// 0.5 mg/L in the basin, Kmax 20, 4 h, 2 g/L, 2 m3/s of pumping, 0.05 m3/s
// of air, stripping time constant 30 min; air at 20 C and 60 %; the gas side
// of the spray coefficient (general choice 2).
AeratorInputs inputs() {
    AeratorInputs in;
    // Lengths go in as centimetres: 2000 is printed as a distance of 20 m, and the 300 below with
    // the 200 m2 surface gives the 600 m3 volume (200 x 3).
    in.L = 2000;
    in.h = 300;
    in.rpm = 1200;
    in.dimp = 60;
    in.P = 10;
    in.e = 0.83;
    in.alpha = 0.83;
    in.a = 50;
    // Two aerators of 10 hp make the 20 hp total, and two areas of 50 m2 on 200 m2 make the
    // agitated fraction of 0.5.
    in.n = 2;
    in.A = 200;
    in.T = 25;
    in.Q = 0.05;
    in.fb = 0.6;
    in.C = 10;
    in.Cu = 0.5;
    in.Kmax = 20;
    in.t = 4;
    in.X = 2;
    // Counts for the whole basin, not per aerator: 600 m3 / 2 m3/s = 300 s, so one turnover takes
    // 5 minutes and the five turnovers of the mixing time take 25.
    in.Qp = 2;
    in.Qa = 0.05;
    in.unit = 1;
    return in;
}

// Builds a world in which the basin's results already stand in resultlist, since the report reads
// them from there rather than from its inputs. With analysis false the switch is left for the
// caller to set.
std::unique_ptr<TreatmentWorld> reportworld(bool analysis = true) {
    auto w = makeTreatmentWorld();
    w->calc.parmlist[2] = 25;
    auto& rl = w->calc.resultlist;
    // The stripping time constant in minutes. With the 3 m depth it gives the effective KL of the
    // first line, 3 / 30 / 60 = 0.00167 m/s.
    rl[179] = 30;
    // Entries 172, 175, 300 and 301 come back in the closing block as the turbulent, quiescent,
    // Reinhardt and spray gas phase coefficients. Their values differ, so a mixed-up index shows.
    rl[172] = 0.5;
    rl[175] = 0.005;
    rl[300] = 0.4;
    rl[301] = 1.5;
    w->project.generalSettings().airTemperature() = 20;
    w->project.generalSettings().relativeHumidity() = 60;
    w->project.generalSettings().agitatedSurfaceOption() = 2;
    // The switch of the long analysis. Without it the report stops after its six opening lines, as
    // SwitchAndDetails checks.
    if (analysis) w->project.wastes[54].spare = 1.0f;
    // With 0 here the report writes nothing at all, even when the analysis is switched on.
    w->report.printdetails = 1;
    return w;
}

// Returns the lines of this one call, also when the world already holds earlier reports: the count
// is noted first and the range runs from there to the new count.
std::vector<std::string> run(TreatmentWorld& w, const AeratorInputs& in) {
    const long before = w.report.reportcount;
    Engine e = w.engine();
    aeratorreport(e, in);
    // Report lines count from 1, so element 0 is skipped: with 10 lines before the call, the first
    // new one is element 11. The iterator is taken after the call because growth of the store
    // during the report could invalidate an earlier one.
    const auto begin = w.report.reportlines.begin() + 1;
    return {begin + before, begin + w.report.reportcount};
}

std::string rtrim(std::string s) {
    // For an empty or all-blank string find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // the whole string is erased instead of the call failing.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Looks for a complete line, not a part of one. Trailing blanks are cut from the wanted text but
// not from the report's lines, which are expected to come without them.
bool has(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), rtrim(text)) != lines.end();
}

// Matches from the first character, so the indentation in head has to be exact. Blanks at the end
// of head count too, unlike in has().
bool starts(const std::vector<std::string>& lines, const std::string& head) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(head); });
}

std::string f(double v) { return fmtnum(v); }

// Pins the whole report: wording, indentation, order and figures. Any line added, dropped or moved
// in the report must be changed here too.
TEST(AeratorReport, FullAnalysisLineByLine) {
    auto w = reportworld();
    const auto lines = run(*w, inputs());
    // The values of aeratorreport_reference.py.
    const double N = 2.412, r = 0.0875017639953, yw = 0.0311784306578, ya = 0.0137115326112;
    // The drift of 0.0004 m3/s and this evaporation explain two constants further down: the loss
    // is (0.0004 + 0.003878) / 0.05 = 8.556 %, and the outflow Qo is 0.05 - 0.0004 - 0.003878 =
    // 0.045722 m3/s.
    const double kw = 3.46113626119e-05, Qe = 0.00387802162739, ko = 0.00384748439202, Oa = 96.9566066789;
    // The oxygen transferred is ko x 200 x 6.3 = 4.8478 g/s. Spread over 2 m3/s of pumping it
    // raises the returning 2 ppm to Cx = 4.4239. Over 20 hp it is 4.8478 x 3600 / 453.6 / 20 =
    // 1.9237 lb/hp-hr (Nm), and 38.475 lb/hr x 24 / 2000 = 0.4617 tons a day (Wt).
    const double Cx = 4.42391516697, Nt = 2.53445400427, Nm = 1.92374219601, Wt = 0.461698127042;
    // Oe is 4.56621 ppm per g biomass and hour x 2 g/L x 4 h = 36.53, and Sb is what remains, Oa -
    // Oe = 60.43. Rt is 4.8478 g/s x 3600 / 600 m3 = 29.087. Rw adds the oxygen for the compound
    // to the endogenous use: 6 / 4 + 36.53 / 4 = 10.632.
    const double Oe = 36.5296803653, Sb = 60.4269263136, Rt = 29.0869820037, Rw = 10.6324200913;
    const double Rs = 78.6885245902, dz = 7.98086884468, Qo = 0.0457219783726, Xe = 4.67618093135;
    // Ob is the 3 ppm of oxygen over the 4.38 ppm of biomass. Wd is the 9 ppm consumed in the
    // inlet flow: 9 x 0.05 x 86400 / 453.6 / 2000 = 0.042857 tons a day.
    const double Kalt = 0.351111026839, Ob = 0.684931506849, Wd = 0.0428571428571, loss = 8.55604325478;
    // The first six lines are the short block; the analysis follows, its sections divided by
    // kRule. The oxygen left after a turnover is Cx less the uptake over 5 minutes: 4.4239 - 11.3
    // x 5 / 60 = 3.4822 for the reported rate, and 4.4239 - 40 x 5 / 60 = 1.0906 for Kmax.
    const std::vector<std::string> expected = {
        " The effective KL (surface + diffused air) is " + f(3.0 / 30 / 60) + " m/s. ",
        " The effective stripping time (surface + diffused air) is " + f(30) + " minutes. (" + f(0.5) + " hrs.)",
        " The pump mixing time is 5 x the pumping recirculation time, " + f(25) + " min.",
        " The ratio of the mixing to the stripping (surface + diffused air) is " + f(25.0 / 30),
        " The mean residence time is " + f(240) + " min. (" + f(4) + " hr.)",
        " The ratio of the pump mixing to the residence time is " + f(25.0 / 240),
        kRule,
        "    Surface aerator pumping analysis__________",
        "        The mix time for 5 turnovers is " + f(25) + " minutes.",
        "        The stripping time constant is " + f(30) + " minutes. (" + f(0.5) + " hours.)",
        "        The ratio of 5 turnover times to stripping time is " + f(25.0 / 30),
        "        The total power of surface aeration is " + f(20) + " Hp.",
        "        The volume of the system is " + f(600000) + " L. (" + f(600) + " M3.)(" + f(600000.0 / 3785) +
            " gal.)",
        "        The power per volume is " + f(20.0 / 600000 * 1000000) + " HP/1000-M3 (" +
            f(20.0 / 600000 * 3785) + " Hp per 1000 gal.)",
        "        Good mixing is 20-50 HP/1000 M3.",
        "        The fraction of surface that is agitated is " + f(0.5) + ".",
        kRule,
        "    Aerator dispersion analysis__________",
        "        The dispersion factor in the unit is  " + f(0.067) + " m2/s.",
        "        The retention time in the reactor is  " + f(4) + " hours.",
        "        The distance across the reactor is    " + f(20) + " m.",
        "        The average velocity across the reactor is " + f(5) + " m/hr.",
        "        The dispersion number (D/UL) is " + f(N),
        "        The mixing time ratio is " + f(r),
        "        The mixing time is " + f(4 * r) + " hrs.",
        "        The stripping time constant is " + f(0.5) + " hrs.",
        "        The ratio of mixing time to stripping time is " + f(4 * r / 0.5),
        "        A ratio that is less than 0.05 is a favorable ratio for reducing air emissions.",
        kRule,
        "    Surface aerator oxygen analysis__________",
        "        At 2 lb O2/Hp-hr the transfer is " + f(100.8) + " sBOD",
        "        At 2 lb O2/HP-hr the oxygen rate is " + f(20.0 * 2 / 3600 / 32 * 453.6 * 0.0224 / 0.21) + " m3/s",
        "      mixing zone diameter (m) " + f(dz),
        "      Estimated oxygen overall mass transfer (m/s) " + f(ko),
        "      Saturated oxygen at process temperature (ppm O2) " + f(8.3f),
        "      Oxygen concentration in agtator return (ppm O2) " + f(2),
        "         Estimated oxygen max driving force (ppm O2) " + f(8.3f - 2.0),
        "         Estimated oxygen in water exiting agitators (ppm O2) " + f(Cx),
        "      Predicted max overall oxygen transfer " + f(Nm) + " lb O2/HP-hr " + f(Wt) + " tons O2/day",
        "      Predicted test conditions oxygen transfer " + f(Nt) + " lb O2/HP-hr",
        "      Time for agitator turnover " + f(5) + " minutes.",
        "      Reported DOUR is " + f(11.3) + " ppmw O2/hr  for " + f(5.0 / 60) + " hours.",
        "      Predicted oxygen concentration in turnover return (ppm O2) " + f(3.48224850031),
        "      DOUR from Kmax and BOD is " + f(40) + " ppmw O2/hr  for " + f(5.0 / 60) + " hours.",
        "      Kmax predicted oxygen concentration in turnover return (ppm O2) " + f(1.09058183364),
        "      DOUR from TARVEN (with endog.) is " + f(Rw) + " ppmw O2/hr  for " + f(5.0 / 60) + " hours.",
        "      TARVEN predicted oxygen concentration in turnover return (ppm O2) " + f(3.53788015936),
        kRule,
        "    dissolved oxygen uptake rate DOUR________",
        "      The predicted dissolved o2 uptake rate from oxygen transfer " + f(Rt) + " ppmw O2/hr.",
        "      The maximum dissolved o2 uptake rate from submerged aeration " + f(Rs) + " ppmw O2/hr.",
        "      The predicted dissolved o2 uptake rate from TARVEN " + f(Rw) + " ppmw O2/hr.",
        "      The predicted maximum (kmax) o2 uptake rate " + f(40) + " ppmw O2/hr.",
        "      The measured dissolved o2 uptake rate  " + f(11.3) + " ppmw O2/hr.",
        "      The maximum data base Monod biorate (mg/gbio-hr) is " + f(20),
        "      The TARVEN biorate in the system (mg/gbio-hr) is " + f(0.75),
        kRule,
        "  ____drift and evaporation analysis________",
        "      The aerator pumping (m3/s) is " + f(2),
        "      The basin turnover time from pumping is " + maskfigure(5.0, "####0.00") + " minutes.",
        "      The fraction of pumping that is drift is " + f(0.0002),
        "         The water loss from drift is " + f(0.0004) + " m3/s",
        // Of the compound entering: 100 Cu Qd / (C Q).
        "         The compound loss from drift is " + f(0.0002) + " g/s (" + f(0.04) + " %)",
        "      The air temperature (C) is " + f(20),
        "      The air humidity (mole fraction) is  " + f(ya),
        "      The air humidity over the water (mole fraction)is  " + f(yw),
        "      The water mass transfer coefficitent to the air is (m/s) " + f(kw),
        "         The water loss from evaporation is " + f(Qe) + " m3/s",
        "      The total loss to air of water is " + f(loss) + " %.",
        kRule,
        "  ____oxygen availability and use________",
        "      Maximum oxygen addition by oxygen surface transfer (ppm O2) " + f(Oa),
        "      Oxygen removal by biomass endogenous respriration (ppm O2) " + f(Oe),
        "                                              ____________________________________",
        "      Maximum sBOD removal by oxygen surface transfer (ppm sBOD) " + f(Sb),
        "      Ratio of BOD to compound concentration " + f(1),
        "      Predicted compound removal by limitation of air supply (ppm) " + f(Sb),
        "      Compound loading into this system (ppm) " + f(10),
        "      Predicted TARVEN compound removal by biodegradation (ppm) " + f(6),
        "         Excess air supply relative to the predicted biodegradation " + f(Sb - 6) + " ppmw.",
        // Ra / C = 6.04: the air supply allows all of it.
        "         fraction biodegraded based only on air supply " + f(1) + " predicted: " + f(0.6),
        kRule,
        "    oxygen yield balance on inlet loading________",
        "      Total biomass retention: " + f(6) + " ppm compound is converted to " + f(4.38) +
            " ppm biomass, at a yield of " + f(0.73),
        "      Oxygen consumption compound " + f(6) + " ppm X " + f(1) + " is " + f(6) + " ppm O2.",
        "      Oxygen consumption biomass " + f(4.38) + " ppm X " + f(Ob) + " is " + f(3) + " ppm O2.",
        "      Total Oxygen consumption per wastewater inlet " + f(9) + " ppm O2.",
        "      COD estimate: compound O2 + biomass degradation O2 divided by compound degraded is  " + f(1.5),
        "      oxygen estimated from aerator " + f(Wt) + " tons O2 per day.",
        "      oxygen requirement from total oxygen consumption " + f(Wd) + " tons O2 per day.",
        kRule,
        "    biomass generation________",
        "      data base yield for this compound " + f(0.73) + " g biomass/g compound",
        "      Biomass created from compound degradation yield  " + f(4.38) + " ppmw",
        "      Endogenous decay rate for this compound " + f(0.16) + " g biomass/g biomass per day.",
        "      Estimated Endogenous oxygen consumption for biomass " + f(4.56621004566) + " ppmO2/g biomass-hr.",
        "      Biomass removed from biomass degradation,  " + f(1000.0 * 2 * 0.16 / 24) + " g/m3-hr",
        "      Biomass created from compound degradation,  " + f(4.38 / 4) + " g/m3-hr",
        "      Estimated flow out " + f(Qo) + " m3/s from inlet flow of " + f(0.05) + " m3/s.",
        "      The estimated biomass concentration from this compound " + f(Xe) + " ppmw biomass.",
        "      The specified biomass concentration from this compound " + f(2000) + " ppmw biomass.",
        kRule,
        "      The quiescent gas phase mass transfer coefficient is " + f(0.005) + " m/s",
        "      The turbulent gas phase mass transfer coefficient is " + f(0.5) + " m/s",
        "      The alternative gas phase mass transfer coefficient is " + f(Kalt) + " m/s",
        "      The Reinhardt gas phase mass transfer coefficient is " + f(0.4) + " m/s",
        "      The spray gas phase mass transfer coefficient is " + f(1.5) + " m/s",
    };
    // The sizes must agree before the loop, which indexes lines by the positions of expected and
    // would read past the end of a shorter report. On failure the whole report is printed.
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], rtrim(expected[i])) << "line " << i;

    // By hand: dz = 2 (50 / 3.14)^0.5 = 7.98; Cs at 25 C halfway between 9.1
    // and 7.5 = 8.3; dC = 8.3 - 2; Xb = 0.73 x 10 x 0.6 = 4.38; Oa = ko x 200
    // x 6.3 / 0.05.
    EXPECT_NEAR(dz, 2 * std::sqrt(50 / 3.14), 1e-9);
    // This and its neighbours test the reference constants themselves, not the report: 0.00384748
    // x 200 x 6.3 / 0.05 = 96.957.
    EXPECT_NEAR(Oa, ko * 200 * 6.3 / 0.05, 1e-6);
    // The biomass in the basin against the outflow in L/s: 1000 Q Y C fb /
    // (1000 Qo + V kd / 86400).
    EXPECT_NEAR(Xe, 1000 * 0.05 * 0.73 * 6 / (1000 * Qo + 600000 * 0.16 / 86400), 1e-9);
}

// Covers the two settings that decide how much is written: the detail flag decides whether there
// is a report, and the switch value whether the analysis follows the six opening lines.
TEST(AeratorReport, SwitchAndDetails) {
    struct Case {
        float setvalue;
        int details;
        bool shortblock, analysis;
    };
    // 0.999 and 2 lie on either side of 1 and both leave the analysis off, so a test for "at least
    // 1" or a rounded comparison would fail here. The fourth row shows that the detail flag
    // overrules the switch.
    const Case cases[] = {
        {0.999f, 1, true, false}, {2, 1, true, false}, {1, 1, true, true},
        {1, 0, false, false},     {0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.setvalue << " " << c.details);
        auto w = reportworld(false);
        w->project.wastes[54].spare = c.setvalue;
        w->report.printdetails = static_cast<std::int16_t>(c.details);
        const auto lines = run(*w, inputs());
        // Six lines is exactly the short block, so this and the next check tell apart none, the
        // short block alone, and the short block with the analysis.
        EXPECT_EQ(lines.size() >= 6, c.shortblock);
        EXPECT_EQ(lines.size() > 6, c.analysis);
        EXPECT_EQ(w->report.printdetails, c.details);
    }
}

// Without pumping there is no turnover time to divide out. The opening block then shows 0 for the
// mixing time and its ratios, and the analysis replaces the turnover lines by a note.
TEST(AeratorReport, NoPumping) {
    auto w = reportworld();
    AeratorInputs in = inputs();
    in.Qp = 0;
    const auto lines = run(*w, in);
    EXPECT_TRUE(has(lines, " The pump mixing time is 5 x the pumping recirculation time, " + f(0) + " min."));
    EXPECT_TRUE(has(lines, " The ratio of the mixing to the stripping (surface + diffused air) is " + f(0)));
    EXPECT_TRUE(has(lines, " The ratio of the pump mixing to the residence time is " + f(0)));
    EXPECT_TRUE(has(lines, "        There is no pump rate specified in (18) m3/s per agitator.default 0.1 per HP"));
    EXPECT_FALSE(starts(lines, "        The mix time for 5 turnovers is "));
    EXPECT_FALSE(starts(lines, "      The basin turnover time from pumping is "));
    // Zero, not the returning 2 ppm: the rise in oxygen is the transfer divided by the pumping,
    // which has no value here.
    EXPECT_TRUE(has(lines, "         Estimated oxygen in water exiting agitators (ppm O2) " + f(0)));
}

TEST(AeratorReport, MixingTimeRatioOfTheDispersionNumber) {
    // E from entry 56 of waste 98, 60 m across, 1 h: N = E / (3600 / 1 / 3600) = E.
    for (const double N : {7.0, 6.0}) {
        auto w = reportworld();
        // Entry 56 replaces the dispersion factor of 0.067 m2/s that the full analysis uses, where
        // N is 0.067 x 3600 x 4 / 20^2 = 2.412.
        w->project.wastes[98].conc[56] = static_cast<float>(N);
        AeratorInputs in = inputs();
        in.L = 6000;
        in.t = 1;
        const auto lines = run(*w, in);
        // The fitted curve holds up to and including 6, and above it the ratio is fixed at 0.01.
        // At 7 the curve would give 0.0039, so the two branches can be told apart. The same curve
        // gives the 0.0875 of the full analysis at N = 2.412.
        const double r = N > 6 ? 0.01 : 0.314375 / std::sqrt(6.0) - 0.114921; // about 0.0134
        EXPECT_TRUE(has(lines, "        The mixing time ratio is " + f(r))) << N;
    }
}

// Covers a tabulated point, a value between two points and both ends. Above 40 C the value stays
// at 6.4, while below 10 C it keeps rising by 0.33 a degree: 11.3 + 15 x 0.33 = 16.25 at -5 C.
TEST(AeratorReport, OxygenSaturation) {
    const std::pair<float, float> cases[] = {{10, 11.3f}, {25, 8.3f}, {40, 6.4f}, {55, 6.4f}, {-5, 16.25f}};
    for (const auto& [T, expected] : cases) {
        float s = 0;
        oxygensaturation(T, s);
        EXPECT_NEAR(s, expected, 1e-5) << T;
    }
}

// Checks which setting wins over the built-in figure, each time in a world of its own so that one
// setting cannot reach the next case.
TEST(AeratorReport, SettingsInTheirOrder) {
    const auto drift = [](float entry) {
        auto w = reportworld();
        // Entry 52 is the fraction of the pumping lost as drift. It is taken only when above zero;
        // 0 and -1 both fall back to 0.0002.
        w->project.wastes[98].conc[52] = entry;
        return run(*w, inputs());
    };
    EXPECT_TRUE(has(drift(0.001f), "      The fraction of pumping that is drift is " + f(0.001f)));
    EXPECT_TRUE(has(drift(0), "      The fraction of pumping that is drift is " + f(0.0002)));
    EXPECT_TRUE(has(drift(-1), "      The fraction of pumping that is drift is " + f(0.0002)));

    // Entry 58 chooses and entry 57 supplies: with a positive choice the measured uptake is the 8
    // set here, and with 0 it stays at 11.3 although the 8 is present.
    const auto dour = [](float s58) {
        auto w = reportworld();
        w->project.wastes[58].spare = s58;
        w->project.wastes[57].spare = 8;
        return run(*w, inputs());
    };
    EXPECT_TRUE(has(dour(5), "      The measured dissolved o2 uptake rate  " + f(8.0f) + " ppmw O2/hr."));
    EXPECT_TRUE(has(dour(0), "      The measured dissolved o2 uptake rate  " + f(11.3) + " ppmw O2/hr."));
}

// The yield has three sources in falling order: entry 50 of waste 98, the compound's extended
// record, and the built-in 0.73. A zero in one passes on to the next.
TEST(AeratorReport, YieldFromTheExtendedRecord) {
    // Declared ahead of the worlds that open database files in it, so the directory outlives them.
    TempDir dir;
    const auto yield = [&](float extended, float entry, long number) {
        auto w = reportworld();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // lambda that returns the lines.
        EXPECT_TRUE(w->databases.compounds.openFiles(dir.path()));
        compoundrec rec;
        rec.dl = extended; // the place of the yield
        rec.dv = 0.2f;     // and of the decay rate
        // Record 4 is written anew in each call, so a value from the previous case does not linger
        // in the shared directory.
        EXPECT_TRUE(w->databases.compounds.writeExtended(4, rec));
        // Ties the current compound to the record: 4 finds the one just written, 0 stands for no
        // database number.
        w->calc.curcompound.number = number;
        w->project.wastes[98].conc[50] = entry;
        const compoundrec before = w->calc.curcompound;
        const auto lines = run(*w, inputs());
        EXPECT_EQ(w->calc.curcompound, before); // read into a record of its own
        return lines;
    };
    const std::string head = "      data base yield for this compound ";
    EXPECT_TRUE(has(yield(0, 0, 4), head + f(0.73) + " g biomass/g compound"));
    EXPECT_TRUE(has(yield(0.5f, 0, 4), head + f(0.5f) + " g biomass/g compound"));
    EXPECT_TRUE(has(yield(0.5f, 0.6f, 4), head + f(0.6f) + " g biomass/g compound"));
    // A compound without a database number has no extended record.
    const auto none = yield(0.5f, 0, 0);
    // Record 4 holds a yield of 0.5 and a decay rate of 0.2 at this point. Seeing 0.73 and 0.16
    // instead shows that it was not read.
    EXPECT_TRUE(has(none, head + f(0.73) + " g biomass/g compound"));
    EXPECT_TRUE(
        has(none, "      Endogenous decay rate for this compound " + f(0.16) + " g biomass/g biomass per day."));
}

// When the drift takes more than the inflow, the outflow would be negative. The report must say so
// and work out the biomass without an outflow.
TEST(AeratorReport, DriftAboveTheFlowLeavesNoExitStream) {
    auto w = reportworld();
    w->project.wastes[98].conc[52] = 0.5f; // Qd = 0.5 x 10 m3/s against 1 m3/s
    AeratorInputs in = inputs();
    in.Qp = 10;
    in.Q = 1;
    const auto lines = run(*w, in);
    EXPECT_TRUE(has(lines, "      No exit stream, only inlet because of drift."));
    EXPECT_FALSE(starts(lines, "      Estimated flow out "));
    // Growth against decay alone: 4.38 ppm made in 4 h is 1.095 g/m3-hr, and a decay of 0.16 / 24
    // per hour balances that at 164.25 ppmw.
    const double Xs = 24 * 0.73 * 10 * 0.6 / (4 * 0.16);
    EXPECT_TRUE(has(lines, "      The estimated biomass concentration from this compound " + f(Xs) + " ppmw biomass."));
}

// A zero inlet concentration would be a divisor in the loss and removal fractions, so the report
// reckons with 1 ppm.
TEST(AeratorReport, NoInletConcentrationCountsOne) {
    auto w = reportworld();
    w->calc.inletconc = 0;
    AeratorInputs in = inputs();
    in.C = 0;
    const auto lines = run(*w, in);
    EXPECT_TRUE(has(lines, "      Compound loading into this system (ppm) " + f(1)));
    // With 1 ppm instead of 10 the same drift of 0.0002 g/s is ten times the share: 100 x 0.5 x
    // 0.0004 / 0.05 = 0.4 %, against 0.04 % in the full analysis.
    EXPECT_TRUE(has(lines, "         The compound loss from drift is " + f(0.0002) + " g/s (" +
                               f(100 * 0.5 * 0.0004 / 0.05) + " %)"));
    EXPECT_TRUE(starts(lines, "         fraction biodegraded based only on air supply " + f(1) + " predicted: "));
    // The 1 ppm is used for the report alone and must not be written back, or later calculations
    // would see a load that does not exist.
    EXPECT_EQ(w->calc.inletconc, 0.0);
}

// The spray line closes the report only under choice 2 of the fixture. Under choice 1 entry 301 is
// still filled, yet the report ends with the Reinhardt line.
TEST(AeratorReport, SprayCoefficientOnlyForItsChoice) {
    auto w = reportworld();
    w->project.generalSettings().agitatedSurfaceOption() = 1;
    const auto lines = run(*w, inputs());
    EXPECT_FALSE(starts(lines, "      The spray gas phase mass transfer coefficient is "));
    EXPECT_EQ(lines.back(), "      The Reinhardt gas phase mass transfer coefficient is " + f(0.4) + " m/s");
}

TEST(AeratorReport, LeavesTheBasinsValuesAsTheyWere) {
    auto w = reportworld();
    auto& rl = w->calc.resultlist;
    // Gives each of these entries a value equal to its own index, so that an overwritten or
    // exchanged entry cannot pass unnoticed.
    for (int s = 172; s <= 178; ++s) rl[static_cast<std::size_t>(s)] = s;
    const std::vector<double> before = rl;
    AeratorInputs in = inputs();
    in.a = 0; // the transfer evaluations would widen it to the surface
    run(*w, in);
    // Exact equality over the whole list is intended: the entries must be untouched or put back,
    // not recomputed to nearly the same value.
    EXPECT_EQ(rl, before); // 300 and 301 too
    EXPECT_EQ(w->report.printdetails, 1);
}

// Zeroes the sizes, the residence time and the stripping time constant together, so that many
// quotients lose their divisor in one report. In floating point these would give inf or nan
// without stopping the run.
TEST(AeratorReport, QuotientsWithoutADivisorShowZero) {
    auto w = reportworld();
    w->calc.resultlist[179] = 0; // no stripping time constant
    AeratorInputs in = inputs();
    in.t = 0;
    in.h = 0;
    in.A = 0;
    in.L = 0;
    in.a = 0;
    const auto lines = run(*w, in);
    // Makes sure the analysis was written; with the short block alone the loop would pass without
    // having looked at most of the quotients.
    ASSERT_GT(lines.size(), 6u);
    for (const std::string& l : lines) {
        // These are plain substring searches, so a report label that happened to contain "nan",
        // "inf" or "error" would fail here as well.
        EXPECT_EQ(l.find("nan"), std::string::npos) << l;
        EXPECT_EQ(l.find("inf"), std::string::npos) << l;
        EXPECT_EQ(l.find("error"), std::string::npos) << l;
    }
    EXPECT_TRUE(has(lines, " The effective KL (surface + diffused air) is " + f(0) + " m/s. "));
    EXPECT_TRUE(has(lines, "      The alternative gas phase mass transfer coefficient is " + f(0) + " m/s"));
}

// Repeats the report in one world to show that the line store keeps up with many blocks and that a
// report does not change the next one.
TEST(AeratorReport, SixtyBlocksKeepEveryLine) {
    auto w = reportworld();
    const auto one = run(*w, inputs());
    for (int i = 1; i < 60; ++i) run(*w, inputs());
    // Must hold before the last block is cut out below, since that range is computed from 59 full
    // blocks of equal length.
    ASSERT_EQ(w->report.reportcount, static_cast<long>(60 * one.size()));
    const auto begin = w->report.reportlines.begin() + 1;
    // Skips 59 blocks, so the range starts at the first line of the sixtieth and should match the
    // first block line for line.
    const std::vector<std::string> last(begin + 59 * static_cast<long>(one.size()), begin + w->report.reportcount);
    EXPECT_EQ(last, one);
}

} // namespace
} // namespace tarven::testing
