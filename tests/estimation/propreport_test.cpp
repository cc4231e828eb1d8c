// The compound property report, the property look-up by column and the
// tray-efficiency factor.
#include "estfixture.h"
#include "support/testpaths.h"

#include "core/numtext.h"
#include "core/project.h"
#include "estimation/estimationchain.h"
#include "estimation/unifacestimates.h"
#include "estimation/unitprops.h"
#include "estimation/vaporpressure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::testing;

namespace {

// The captions of the shipped collect.cwp (records 175 to 185), as
// data/src/collect_propcaptions.tsv gives them.
const char* const kCaptions[] = {
    "",
    "molecular weight, g/mol",
    "(caption not shown)",
    "liquid diffusion coefficient, cm2/s",
    "gas diffusion coefficient, cm2/s",
    "vapor pressure, mm Hg",
    "Henry's law constant, atm-m3/mol",
    "biorate Kmax, mg/g-hr",
    "biorate K1, L/g-hr",
    "log octanol-water partition coef.",
    "density, g/cm3",
    "Antoine coef. A, B, C (mm Hg, deg.C)",
};
std::string caption(int k) {
    std::string c = kCaptions[k];
    return c + std::string(40 - c.size(), ' ');
}

// The number after the last "is " of a report line.
double numberAfterIs(const std::string& line) { return leadingnumber(line.substr(line.rfind("is ") + 3)); }

struct Stripper : StripperReadout {
    bool selected = false;
    std::string caption;
    bool efficiencyselected() const override { return selected; }
    std::string trayratiocaption() const override { return caption; }
};

} // namespace

class PropertyReport : public EstimationFixture {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(db->compounds.openFiles(TARVEN_BUILD_DATA_DIR, &error)) << error;
        ASSERT_TRUE(db->params.open(TARVEN_BUILD_DATA_DIR, &error)) << error;
        ASSERT_TRUE(db->henryrefs.openReadOnly(std::string(TARVEN_BUILD_DATA_DIR) + Databases::kHenryRefsName,
                                               hlrefRecordLength));
        ASSERT_TRUE(db->compounds.readMaster(150, toluene));
        ASSERT_EQ(trimmedName(toluene), "toluene");
        toluene.density = 0.87f;
        float mw = toluene.mw, density = toluene.density;
        toluene.dv = static_cast<float>(dvestimate(mw, density));
        toluene.kmax = 12;
        toluene.k1 = 1.2f;
        toluene.hlref = 2;
    }

    // The report of `c` at T; its lines.
    std::vector<std::string> reportOf(const compoundrec& c, double T, std::int16_t editslot = 0) {
        cur = c;
        report = Report{};
        report.pagetable() = "0";
        propreport(ctx, *project, editslot, windows, refchoice, T);
        return lines();
    }
    static long count(const std::vector<std::string>& lines, const std::string& start) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }
    static std::string lineStarting(const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0) return l;
        ADD_FAILURE() << "no line starting \"" << start << "\"";
        return {};
    }

    compoundrec toluene;
    std::unique_ptr<Project> project = std::make_unique<Project>();
    EstimationWindows windows;
    std::int16_t refchoice = -1;
};

TEST_F(PropertyReport, TheLinesAt25C) {
    const std::vector<std::string> out = reportOf(toluene, 25);
    double k1, kmax, dl, dv, vp, hl;
    compoundprops(toluene, *project, report, k1, kmax, dl, dv, vp, hl, 25, 0);
    const std::vector<std::string> head = {
        "",
        "COMPOUND PROPERTIES OF toluene at 25 deg.C",
        "",
        "Type of compound       H",
        caption(10) + "   " + fmtnum(0.87f),
        caption(1) + "    " + fmtnum(toluene.mw),
        caption(3) + "    " + fmtnum(dl),
        caption(4) + "    " + fmtnum(dv),
        caption(5) + "    " + fmtnum(vp) + " (" + fmtnum(vp * 14.7 / 760) + " psia.)",
        caption(6) + "    " + fmtnum(hl) + "   y/x= " + fmtnum(hl * 55555),
        "   Reference for Henry's law: Dorvel recommended (RAZ project)",
        caption(11) + "    " + fmtnum(toluene.antoinea) + "    " + fmtnum(toluene.antoineb) + "    " +
            fmtnum(toluene.antoinec),
        // estimation_reference.py (report_values): 85.99196 cal/cc.
        "The enthalpy of vaporization " + fmtnum(85.9919612) + " cal/cc.",
        caption(7) + "    " + fmtnum(kmax),
        caption(8) + "    " + fmtnum(k1),
        caption(9) + "    " + fmtnum(toluene.logkow),
        // The record holds no solubility (0): missing, not a value of 0.
        "solubility ppmw missing",
    };
    ASSERT_EQ(toluene.solubility, 0.0f);
    ASSERT_GE(out.size(), head.size() + 4);
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(refchoice, 2);

    // The density line has three blanks after its caption, the others four.
    EXPECT_EQ(out[4].substr(40, 3), "   ");
    EXPECT_NE(out[4][43], ' ');
    EXPECT_EQ(out[5].substr(40, 4), "    ");
    EXPECT_NE(out[5][44], ' ');

    // UNIFAC at 25 C (estimation_reference.py) and no lines at T.
    EXPECT_NEAR(numberAfterIs(out[head.size()]) / 12055.7013, 1, 1e-3) << out[head.size()];
    EXPECT_EQ(out[head.size()].rfind("the UNIFAC activity coef. in water at 25 deg. C is ", 0), 0u);
    EXPECT_NEAR(numberAfterIs(out[head.size() + 1]) / 424.189922, 1, 1e-3) << out[head.size() + 1];
    EXPECT_NEAR(numberAfterIs(out[head.size() + 2]) / 1.84492107, 1, 1e-3) << out[head.size() + 2];
    EXPECT_EQ(count(out, "the UNIFAC activity coef. in water at 30"), 0);
    EXPECT_EQ(count(out, "The water solubility estimated from the UNIFAC"), 0);
    EXPECT_EQ(out[head.size() + 3], "UNIFAC code    " + toluene.code1 + " ;     CAS code  108-88-3");

    // The stored values are the database's: neither check line.
    EXPECT_EQ(count(out, "          The estimated"), 0);
    EXPECT_EQ(out.size(), head.size() + 4);
    // The page is closed.
    long first = 0, last = 0;
    report.pagelines(1, first, last);
    EXPECT_EQ(first, 1);
    long total = 0;
    for (long p = 1; p < static_cast<long>(report.pagetable().size()); ++p) {
        report.pagelines(p, first, last);
        total += last - first + 1;
    }
    EXPECT_EQ(total, report.reportcount);
}

// Every stored figure is printed whole, however large: a biorate of 5e30
// mg/g-hr, which a record could hold before its range was bounded, printed
// "biorate Kmax, mg/g-hr    error"; a log Kow or an Antoine constant beyond
// 1e30 as well.
TEST_F(PropertyReport, AStoredFigureBeyond1e30IsPrintedWhole) {
    compoundrec c = toluene;
    c.kmax = 5e30f;
    c.k1 = 2e31f;
    c.logkow = -3e35f;
    c.antoinea = 1.5e32f;
    const std::vector<std::string> out = reportOf(c, 25);
    for (const std::string& line : out) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    EXPECT_EQ(lineStarting(out, caption(7)), caption(7) + "    5.e+30");
    EXPECT_EQ(lineStarting(out, caption(8)), caption(8) + "    2.e+31");
    EXPECT_EQ(lineStarting(out, caption(9)), caption(9) + "    -3.e+35");
    const std::string antoine = lineStarting(out, caption(11));
    EXPECT_EQ(antoine.rfind(caption(11) + "    1.5e+32    ", 0), 0u) << antoine;
}

TEST_F(PropertyReport, TheLinesAtAnotherTemperature) {
    const std::vector<std::string> out = reportOf(toluene, 30);
    EXPECT_EQ(out[1], "COMPOUND PROPERTIES OF toluene at 30 deg.C");
    // estimation_reference.py (report_values) at 30 C.
    EXPECT_EQ(lineStarting(out, "The enthalpy"), "The enthalpy of vaporization " + fmtnum(85.3689172) + " cal/cc.");
    const std::string t = fmtnum(30.0);
    const std::string water = lineStarting(out, "the UNIFAC activity coef. in water at " + t + " deg. C is ");
    EXPECT_NEAR(numberAfterIs(water) / 11268.3507, 1, 1e-3) << water;
    const std::string sol = lineStarting(out, "The water solubility estimated from the UNIFAC activity coef. " + t + " C is ");
    EXPECT_NEAR(numberAfterIs(sol) / 453.822613, 1, 1e-3) << sol;
    EXPECT_EQ(sol.substr(sol.size() - 5), " ppmw");
    const std::string octanol = lineStarting(out, "the UNIFAC activity coef. in octanol at " + t + " deg. C is ");
    EXPECT_NEAR(numberAfterIs(octanol) / 1.82146387, 1, 1e-3) << octanol;
    // The aqueous variant at 30 C.
    cur = toluene;
    double aq = 0;
    solaqueous(ctx, 30, cur.number, aq);
    EXPECT_EQ(lineStarting(out, "The water solubility estimated from the UNIFACa"),
              "The water solubility estimated from the UNIFACa activity coef. " + t + " C is " + fmtnum(aq) + " ppmw");
    // The 25 C lines stay.
    EXPECT_EQ(count(out, "the UNIFAC activity coef. in water at 25 deg. C is "), 1);
}

TEST_F(PropertyReport, CheckLinesForTheGasDiffusivityAndTheVapourPressure) {
    float mw = toluene.mw, density = 0.87f;
    const double E = dvestimate(mw, density);
    const std::string dvline = "          The estimated vapor diffusion coefficient is" + numtext(static_cast<float>(E)) + " cm2/s";
    const std::string vpline = "          The estimated vapor pressure is ";
    compoundrec c = toluene;

    c.dv = static_cast<float>(E * 1.09);
    EXPECT_EQ(count(reportOf(c, 25), dvline), 0);
    c.dv = static_cast<float>(E * 1.5);
    EXPECT_EQ(count(reportOf(c, 25), dvline), 1);

    // A stored vapour pressure far from the Antoine one at 30 C:
    // estimation_reference.py gives 36.65001 mmHg.
    c = toluene;
    c.vp25 = 100;
    EXPECT_EQ(lineStarting(reportOf(c, 30), vpline), vpline + numtext(36.650013f) + " mm Hg.");
    c.antoineb = 0;
    EXPECT_EQ(count(reportOf(c, 30), vpline), 0);
    c = toluene;
    c.vp25 = 100;
    c.antoinea = 0;
    EXPECT_EQ(count(reportOf(c, 30), vpline), 0);
}

TEST_F(PropertyReport, ReferencesAndEnthalpy) {
    compoundrec c = toluene;
    for (int p : {0, 1, 2, 3}) {
        c.hlref = static_cast<std::uint8_t>(p);
        const char* text[] = {"no database value", "measured-individual estimate", "Dorvel recommended (RAZ project)",
                              "Sander 2023 compilation, value at 25 C"};
        EXPECT_EQ(lineStarting(reportOf(c, 25), "   Reference"), std::string("   Reference for Henry's law: ") + text[p]);
        EXPECT_EQ(refchoice, p);
    }
    c.mw = 0;
    const std::vector<std::string> out = reportOf(c, 25);
    EXPECT_EQ(count(out, "The enthalpy"), 0);
    EXPECT_EQ(cur.mw, 90.0f); // the diffusivity check took 90 for it
}

TEST_F(PropertyReport, TheChainFirstWhenTheEstimateReportIsOn) {
    compoundrec c = toluene;
    c.kmax = 0;
    ctx.estimatereport = 1;
    const std::vector<std::string> out = reportOf(c, 25, 4);
    // The chain's lines stand between the heading and the property lines.
    EXPECT_EQ(out[3], " The following compound properties are estimated.");
    EXPECT_EQ(out[4], "");
    EXPECT_EQ(out[5], " The biorate Kmax is estimated from the default.");
    const auto type = std::find(out.begin(), out.end(), "Type of compound       H");
    ASSERT_NE(type, out.end());
    for (auto it = out.begin() + 5; it != type; ++it) EXPECT_EQ(it->rfind(" The ", 0), 0u) << *it;
    EXPECT_EQ(mix->mixcompoundindex[1], 4);
    EXPECT_EQ(project->compounds[4].number, 150);
}

// An estimate that rests on a UNIFAC pair without a parameter is shown as
// unreliable under its line: when the chain runs in the report, and in a
// later report of the same record as long as it holds the estimate.
TEST_F(PropertyReport, UnreliableEstimatesAreShownUnderTheirLines) {
    EstimateFlagBook book;
    ctx.flagbook = &book;
    compoundrec pce;
    ASSERT_TRUE(db->compounds.readMaster(148, pce));
    ASSERT_EQ(trimmedName(pce), "tetrachloroethylene");
    pce.hl = 0;
    const std::string flag = "      unreliable estimate: no UNIFAC parameters for CL-(C=C) with H2O";
    auto under = [&](const std::vector<std::string>& out, int k) {
        const auto at = std::find_if(out.begin(), out.end(),
                                     [&](const std::string& l) { return l.rfind(caption(k), 0) == 0; });
        return at == out.end() || at + 1 == out.end() ? std::string() : *(at + 1);
    };

    ctx.estimatereport = 1;
    std::vector<std::string> out = reportOf(pce, 25);
    EXPECT_EQ(count(out, "   The Henry's law estimate is unreliable: no UNIFAC parameters for CL-(C=C) with H2O."), 1);
    EXPECT_EQ(under(out, 6), flag);
    EXPECT_EQ(under(out, 5).rfind("      ", 0), std::string::npos); // the published vapour pressure is not
    // The UNIFAC values of the report rest on the same pair.
    EXPECT_EQ(count(out, "      unreliable UNIFAC values: no UNIFAC parameters for CL-(C=C) with H2O"), 1);

    // The record as the chain left it, reported again without the chain.
    const compoundrec estimated = cur;
    ctx.estimatereport = 0;
    out = reportOf(estimated, 25);
    EXPECT_EQ(under(out, 6), flag);
    // A measured value typed over the estimate is not flagged; the
    // solubility the chain made from the estimate still is.
    compoundrec typed = estimated;
    typed.hl = 0.0177f;
    out = reportOf(typed, 25);
    EXPECT_NE(under(out, 6), flag);
    EXPECT_EQ(count(out, "      unreliable estimate"), 1);
    const auto solubility = std::find_if(out.begin(), out.end(),
                                         [](const std::string& l) { return l.rfind("solubility ppmw ", 0) == 0; });
    ASSERT_NE(solubility, out.end());
    EXPECT_EQ(*(solubility + 1), flag);
    EXPECT_EQ(count(out, "      unreliable UNIFAC values"), 1);

    // Toluene: nothing unreliable anywhere.
    out = reportOf(toluene, 25);
    EXPECT_EQ(count(out, "      unreliable"), 0);
}

// The first compound of examples/autocomp.txt that the database does not
// hold, as the compounds sheet import makes it: fields 5 to 18 are Henry's
// law, vp, A, B, C, Dv, Dl, density, MW, Kmax, K1, log Kow, bp and
// solubility; the import numbers it from 1801.
compoundrec sheetcompound() {
    std::ifstream in(std::string(TARVEN_EXAMPLES_DIR) + "autocomp.txt");
    std::string line;
    std::vector<std::string> f;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        f.assign(1, "");
        for (char ch : line) {
            if (ch == '\t') f.emplace_back();
            else f.back() += ch;
        }
        if (f.size() > 18 && leadingnumber(f[0]) > 0 && leadingnumber(f[2]) == 0) break;
        f.clear();
    }
    compoundrec c;
    if (f.size() <= 18) {
        ADD_FAILURE() << "no new compound in examples/autocomp.txt";
        return c;
    }
    c.number = 1801;
    c.name = fixedText(f[1], compoundfield::nameWidth);
    float* fields[] = {&c.hl, &c.vp25, &c.antoinea, &c.antoineb, &c.antoinec, &c.dv,     &c.dl,
                       &c.density, &c.mw, &c.kmax, &c.k1, &c.logkow, &c.bp, &c.solubility};
    for (int v = 0; v < 14; ++v) *fields[v] = static_cast<float>(leadingnumber(f[static_cast<std::size_t>(4 + v)]));
    return c;
}

// The whole chain and the report over every shipped compound, as shipped
// and with its vapour pressure and Antoine constants left out (as a user's
// new compound has them), and over the new compound of examples/autocomp.txt
// (acetaldehyde, boiling at 20.8 C): no vapour pressure below 760 mmHg above
// the boiling point (nor, for an estimate from it, above 760 mmHg below it),
// no Antoine curve that falls as the temperature rises, no negative enthalpy
// of vaporisation; a value the chain cannot give reads "missing".
TEST_F(PropertyReport, EveryShippedCompoundGetsAPhysicalVapourPressure) {
    ASSERT_NO_FATAL_FAILURE(openShipped());
    ctx.estimatereport = 1;
    std::vector<std::pair<compoundrec, bool>> cases; // the record, whether its vp is to be estimated
    for (long n = 1; n <= db->compounds.recordCount(); ++n) {
        compoundrec c;
        if (!db->compounds.readMaster(n, c) || c.number == 0 || trimmedName(c).empty()) continue;
        cases.emplace_back(c, c.vp25 == 0.0f && c.antoineb == 0.0f);
        for (float* v : {&c.vp25, &c.antoinea, &c.antoineb, &c.antoinec}) *v = 0;
        cases.emplace_back(c, true);
    }
    const compoundrec sheet = sheetcompound();
    ASSERT_EQ(trimmedName(sheet), "acetaldehyde");
    cases.emplace_back(sheet, true);

    int belowBoiling = 0;
    for (const auto& [c, estimated] : cases) {
        SCOPED_TRACE(trimmedName(c) + (estimated ? " (vp estimated)" : ""));
        const std::vector<std::string> out = reportOf(c, 25);
        EXPECT_GE(cur.antoineb, 0.0f);
        EXPECT_GE(cur.vp25, 0.0f);
        if (cur.bp != 0.0f && cur.vp25 > 0.0f) {
            if (cur.bp < 25.0f) {
                ++belowBoiling;
                EXPECT_GE(cur.vp25, 760.0f) << "boiling point " << cur.bp;
            } else if (estimated && cur.bp > 25.0f) {
                EXPECT_LE(cur.vp25, 760.0f) << "boiling point " << cur.bp;
            }
        }
        if (cur.antoineb > 0.0f && cur.bp != 0.0f && cur.bp < 25.0f) {
            double P = 0;
            vpantoine(cur, 25, P);
            EXPECT_GE(P, 1.0 - 1e-4) << "Antoine curve at 25 C, atm";
        }
        const std::string vp = lineStarting(out, caption(5));
        EXPECT_TRUE(vp.substr(44) == "missing" || leadingnumber(vp.substr(44)) > 0) << vp;
        const std::string enthalpy = lineStarting(out, "The enthalpy of vaporization");
        EXPECT_TRUE(enthalpy.starts_with("The enthalpy of vaporization is missing: ") ||
                    leadingnumber(enthalpy.substr(29)) > 0)
            << enthalpy;
    }
    // The diazomethane, carbonyl sulfide, oxirane, formaldehyde and
    // acetaldehyde kind: gases at 25 C.
    EXPECT_GT(belowBoiling, 10);
}

// A compound without groups that boils below 25 C: its vapour pressure and
// Antoine constants come from the boiling point (heat factor 1), as
// estimation_reference.py (below_25) works them out; a stored vapour
// pressure that disagrees with the boiling point gives no Antoine constants,
// and the report says why.
TEST_F(PropertyReport, AGasWithoutGroupsAndAVapourPressureAgainstItsBoilingPoint) {
    ASSERT_NO_FATAL_FAILURE(openShipped());
    ctx.estimatereport = 1;
    compoundrec c = sheetcompound();
    std::vector<std::string> out = reportOf(c, 25);
    EXPECT_NEAR(cur.vp25, 879.627991, 1e-3);
    EXPECT_NEAR(cur.antoinea, 6.81556225, 1e-5);
    EXPECT_NEAR(cur.antoineb, 1007.70026, 1e-2);
    EXPECT_NEAR(cur.antoinec, 235.307602, 1e-3);
    EXPECT_NEAR(leadingnumber(lineStarting(out, "The enthalpy of vaporization").substr(29)), 105.851718, 1e-2);
    EXPECT_EQ(count(out, " The vapor pressure is estimated from the default value."), 0);
    EXPECT_EQ(count(out, " The vapor pressure and the Antoine's coefficients are estimated from the Bpt."), 1);
    for (const char* start : {"the UNIFAC activity coef. in water at 25 deg. C is missing: no UNIFAC groups",
                              "The activity coefficient in octanol at 25 deg. C is missing: no UNIFAC groups"})
        EXPECT_EQ(count(out, start), 1) << start;
    EXPECT_TRUE(boxes.shown.empty());

    compoundrec diazomethane;
    ASSERT_TRUE(db->compounds.readMaster(48, diazomethane));
    ASSERT_EQ(trimmedName(diazomethane), "Diazomethane");
    reportOf(diazomethane, 25);
    EXPECT_NEAR(cur.vp25, 3811.9939, 1e-2);
    EXPECT_NEAR(cur.antoineb, 864.732178, 1e-2);

    // 8.4 mmHg typed for a compound that boils at 20.8 C.
    c.vp25 = 8.4f;
    out = reportOf(c, 25);
    EXPECT_EQ(cur.antoineb, 0.0f);
    EXPECT_EQ(lineStarting(out, caption(11)), caption(11) + "    missing");
    const std::string why = "vapor pressure 8.4 mmHg at 25 C against the boiling point 20.8 C";
    EXPECT_EQ(count(out, " The Antoines coefficients are not estimated: " + why + "."), 1);
    EXPECT_EQ(count(out, "The enthalpy of vaporization is missing: no Antoine coefficients."), 1);

    // A boiling point beyond the method (T + C below 0 at 25 C): the vapour
    // pressure is missing too, with the reason under its line.
    c.vp25 = 0;
    c.bp = 1500;
    out = reportOf(c, 25);
    EXPECT_EQ(cur.vp25, 0.0f);
    EXPECT_EQ(lineStarting(out, caption(5)), caption(5) + "    missing");
    // Under the vapour pressure, the Antoine constants and the solubility
    // made from that vapour pressure.
    EXPECT_EQ(count(out, "      not estimated: boiling point 1500 C beyond the boiling-point method"), 3);
    EXPECT_EQ(lineStarting(out, "solubility ppmw "), "solubility ppmw missing");
    EXPECT_EQ(lineStarting(out, caption(11)), caption(11) + "    missing");
}

class PropertyLookUp : public EstimationFixture {
protected:
    // Label and value of column `c` for `rec`, starting from the caller's texts.
    std::pair<std::string, std::string> look(const compoundrec& rec, int c, int index = 0, double T = 25) {
        cur = rec;
        std::string value = "caller value", label = "caller label";
        propbycolumn(ctx, *project, windows, tables, T, c, index, value, label);
        return {label, value};
    }
    using LV = std::pair<std::string, std::string>;

    compoundrec coded() {
        compoundrec c = compoundWith("toluene", {{5, kACH}, {1, kACCH3}}, 92.14f, 150);
        c = withAntoine(c, 6.954f, 1344.8f, 219.48f, 0.0066f);
        c.vp25 = 28.4f;
        c.k100 = 20;
        c.logkow = 2.73f;
        return c;
    }

    std::unique_ptr<Project> project = std::make_unique<Project>();
    std::unique_ptr<FractionTables> tables_ = std::make_unique<FractionTables>();
    FractionTables& tables = *tables_;
    Stripper stripper;
    EstimationWindows windows{nullptr, &stripper};
};

TEST_F(PropertyLookUp, ColumnsOutsideTheTableKeepTheCallersTexts) {
    for (int c : {0, 30, 33, -1})
        EXPECT_EQ(look(coded(), c), (LV{"caller label", "caller value"})) << c;
}

TEST_F(PropertyLookUp, PropertiesThatNeedAGroupCode) {
    for (const char* code : {"              ", ":1A1B1C1D1E1F1", ";1A1B1C1D1E1F1"}) {
        compoundrec c = coded();
        c.code1 = code;
        EXPECT_EQ(look(c, 9), (LV{"25D fm", "unknown"})) << code;
        EXPECT_EQ(look(c, 10), (LV{"305 fm", "unknown"})) << code;
        EXPECT_EQ(look(c, 32), (LV{"K1 (UNIFAC)", "unknown"})) << code;
        EXPECT_EQ(look(c, 31), (LV{"K1 (OWpartition)", fmtnum(0.135 * std::pow(std::exp(2.3026 * 2.73f), 0.38))}))
            << code;
        c.logkow = 0;
        EXPECT_EQ(look(c, 31), (LV{"K1 (OWpartition)", "unknown"})) << code;
    }
    compoundrec c = coded();
    c.logkow = 0;
    EXPECT_EQ(look(c, 31), (LV{"K1 (OWpartition)", fmtnum(0.135)}));
    EXPECT_EQ(fmtnum(0.135), "0.135");
    db->unifac.fragdata[kACH].biorate = 0.02f;
    EXPECT_EQ(look(c, 32), (LV{"K1 (UNIFAC)", fmtnum(5 * 0.02f)}));

    // The test-method recoveries: entry 146 picks the solvent.
    worklist.setNumber(139, 25);
    double R = 0, Q = 0;
    cur = c;
    solventactivity(ctx, 25, c.number, -5, R, Q);
    ASSERT_GT(R, 0);
    EXPECT_EQ(look(c, 10), (LV{"305 fm", fmtnum(R / 100)}));
    // Toluene's Method 25D reading counts its carbon as methane: R x Q / 100
    // = 1.2166, no fraction.
    ASSERT_GT(R * Q / 100, 1);
    EXPECT_EQ(look(c, 9), (LV{"25D fm", "n/a >1"}));
    EXPECT_EQ(fm25dfraction(50, 1.2), 0.6);
    EXPECT_EQ(fm25dfraction(100, 1.0), 1.0);
    worklist.setNumber(146, 1);
    double R3 = 0, Q3 = 0;
    cur = c;
    solventactivity(ctx, 25, c.number, -3, R3, Q3);
    EXPECT_EQ(look(c, 10), (LV{"305 fm", fmtnum(R3 / 100)}));
}

TEST_F(PropertyLookUp, RecordColumnsAndTheirMasks) {
    compoundrec c = coded();
    c.bp = 110.6f;
    c.kmax = 12;
    c.k1 = 1.2f;
    c.solubility = 526;
    c.number = 0;
    EXPECT_EQ(look(c, 1), (LV{"mol.wt.", fmtnum(92.14f)}));
    EXPECT_EQ(look(c, 2), (LV{"vp mmHg", fmtnum(28.4f)}));
    EXPECT_EQ(look(c, 3), (LV{"K25 y/x", fmtnum(0.0066f * 55555.0)}));
    EXPECT_EQ(look(c, 4), (LV{"Kmax", "12."}));
    EXPECT_EQ(look(c, 5), (LV{"K1 l/gs", fmtnum(1.2f)}));
    EXPECT_EQ(look(c, 6), (LV{"Solub.", fmtnum(526.0f)}));
    EXPECT_EQ(look(c, 7), (LV{"LogOWPC.", fmtnum(2.73f)}));
    EXPECT_EQ(look(c, 8), (LV{"K100 y/x", "20."}));
    EXPECT_EQ(look(c, 12), (LV{"numb.", ""}));
    c.number = 150;
    EXPECT_EQ(look(c, 12), (LV{"numb.", "150"}));
    EXPECT_EQ(look(c, 13), (LV{"Coef. B", "1344.8"}));
    EXPECT_EQ(look(c, 14), (LV{"Bpt.", "110.6"}));
    const LV code = look(c, 18);
    EXPECT_EQ(code.first, "UCode");
    EXPECT_EQ(code.second.size(), 14u);
    EXPECT_EQ(code.second, c.code1);
    EXPECT_EQ(look(c, 19), (LV{"H a-m3/m ", fmtnum(0.0066f)}));
    EXPECT_EQ(look(c, 24), (LV{"HAP index", ""}));
    c.hapflag = 1;
    EXPECT_EQ(look(c, 24), (LV{"HAP index", "1"}));

    // The CAS number as text; zero bytes of the field become blanks.
    c.cas = std::string("108-88-3") + '\0';
    EXPECT_EQ(look(c, 25), (LV{"CAS", "108-88-3 "}));
    EXPECT_EQ(cur.cas, "108-88-3 ");

    // Henry's law in Antoine form through (25 C, 55.555) and (100 C, 555.55):
    // estimation_reference.py gives A 6.720146 and B 1483.475.
    c.hl = 0.001f;
    c.k100 = 555.55f;
    EXPECT_EQ(look(c, 16), (LV{"Ant.K, A", "6.72015"}));
    EXPECT_EQ(look(c, 17), (LV{"Ant.K, B", "1483.48"}));
}

TEST_F(PropertyLookUp, PropertiesAtTheCallersTemperature) {
    const compoundrec c = coded();
    double k1, kmax, dl, dv, vp, hl;
    compoundprops(c, *project, report, k1, kmax, dl, dv, vp, hl, 40, 0);
    EXPECT_GT(vp, 28.4 * 1.5);
    EXPECT_EQ(look(c, 26, 0, 40), (LV{"vp(T)", fmtnum(vp)}));
    EXPECT_EQ(look(c, 27, 0, 40), (LV{"y/x(T)", fmtnum(hl * 55555)}));
    EXPECT_EQ(look(c, 28, 0, 40), (LV{"Dv(T)", fmtnum(dv)}));
    EXPECT_EQ(look(c, 29, 0, 40), (LV{"Dl(T)", fmtnum(dl)}));
}

TEST_F(PropertyLookUp, FractionTablesByPosition) {
    const compoundrec c = coded();
    // Unset entries and positions outside the tables: empty values.
    for (int index : {-1, 0, 7, 301, 402}) {
        EXPECT_EQ(look(c, 15, index), (LV{"Col fe", ""})) << index;
        for (int col = 20; col <= 23; ++col) EXPECT_EQ(look(c, col, index).second, "") << col << " " << index;
    }
    tables.collection[401] = 0.25f;
    EXPECT_EQ(look(c, 15, 401), (LV{"Col fe", ".25"}));
    tables.fractions[300] = {0.5f, 0.25f, 9.0f, 0.125f, 0.0625f, 9.0f, 9.0f};
    EXPECT_EQ(look(c, 20, 300), (LV{"fe water", fmtnum(0.5f)}));
    EXPECT_EQ(look(c, 21, 300), (LV{"fb water", fmtnum(0.25f)}));
    EXPECT_EQ(look(c, 22, 300), (LV{"fe coll.", fmtnum(0.125f)}));
    EXPECT_EQ(look(c, 23, 300), (LV{"fe CWT", fmtnum(0.0625f)}));
    EXPECT_EQ(look(c, 20, 299).second, "");
}

TEST_F(PropertyLookUp, SteamStrippingFraction) {
    compoundrec c = coded(); // K at 100 C of 20
    worklist.setNumber(64, 10);
    // Option not selected: one stage; a caption without a number: L/V 10.
    // s = 10 / 20, A = (1/s)^2 = 4, F = (A - 1/s) / (A - 1) = 2/3.
    stripper.caption = "V/L ratio";
    EXPECT_EQ(look(c, 11), (LV{"Steam fr", fmtnum(2.0 / 3.0)}));
    // No stripper window: the same.
    windows.stripper = nullptr;
    EXPECT_EQ(look(c, 11), (LV{"Steam fr", fmtnum(2.0 / 3.0)}));
    windows.stripper = &stripper;
    // Selected, 10 actual trays at efficiency 0.3 (K / 0.25 = 80): 3 stages;
    // V/L 0.5 gives L/V 2: s = 0.1, A = 10^4, F = (10^4 - 10) / (10^4 - 1).
    stripper.selected = true;
    stripper.caption = "0.5";
    EXPECT_EQ(look(c, 11), (LV{"Steam fr", fmtnum(9990.0 / 9999.0)}));
    EXPECT_EQ(fmtnum(9990.0 / 9999.0), "0.9991");
    c.k100 = 0;
    EXPECT_EQ(look(c, 11), (LV{"Steam fr", fmtnum(0.0)}));
}

TEST(TrayEfficiency, NinePointTableAtKOver025) {
    compoundrec c;
    const float trays = 10;
    auto factor = [&](float k100) {
        c.k100 = k100;
        float result = -1;
        tablefactor(c, result, trays);
        return result / trays;
    };
    EXPECT_FLOAT_EQ(factor(0), 1.0f);
    EXPECT_FLOAT_EQ(factor(0.25f), 0.48f);
    // x = 4: 0.34 + (5 - 4) x (0.41 - 0.34) / 3.
    EXPECT_NEAR(factor(1), 0.34 + 0.07 / 3, 1e-6);
    for (float k : {2.5f, 25.0f, 80.0f, 1000.0f}) EXPECT_FLOAT_EQ(factor(k), 0.3f) << k;
    // Below the first point the first segment goes on: x = -0.1 gives 1.14.
    EXPECT_NEAR(factor(-0.025f), 1.14, 1e-5);
    EXPECT_EQ(trays, 10.0f);
}
