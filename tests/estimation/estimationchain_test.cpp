// The estimation chain and its note variant: the order of the steps, the
// identities between the properties, the class defaults, the UNIFAC steps
// that only a group code opens, the explanatory lines and the copy into the
// project list.
#include "estfixture.h"

#include "core/numtext.h"
#include "core/project.h"
#include "estimation/estimationchain.h"
#include "estimation/groupestimates.h"
#include "estimation/unifacestimates.h"
#include "estimation/unitprops.h"
#include "estimation/vaporpressure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::testing;

namespace {

// The main window's menu item as a test sets it.
struct MenuItem : BiorateCorrelationItem {
    bool on = false;
    bool checked() const override { return on; }
};

// Class defaults of the small cases: class 1 ("H") and class 2 ("C").
compoundrec classDefaults(char letter, float mw, float density, float vp, float hl, float kmax, float k1) {
    compoundrec c;
    c.classcode = std::string(1, letter) + "    ";
    c.mw = mw;
    c.density = density;
    c.vp25 = vp;
    c.hl = hl;
    c.kmax = kmax;
    c.k1 = k1;
    return c;
}

// A compound of class 1 without a group code.
compoundrec uncoded(const std::string& name = "plain") {
    compoundrec c = compoundWith(name, {}, 100.0f, 7);
    c.classcode = "H    ";
    return c;
}

} // namespace

class EstimationChain : public EstimationFixture {
protected:
    void SetUp() override {
        Bytes bytes;
        for (const compoundrec& c : {classDefaults('H', 100, 0.8f, 10, 0.001f, 5, 0.5f),
                                     classDefaults('C', 150, 1.3f, 20, 0.002f, 2, 0.2f)}) {
            const Bytes b = packCompound(c);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        dir_.write(Databases::kClassDefaultsName, bytes);
        ASSERT_TRUE(db->classdefaults.open(dir_.file(Databases::kClassDefaultsName), kCompoundRecLength));
        db->classcodes = {0, 'H', 'C', 0, 0, 0, 0, 0, 0, 0, 0};
    }

    // autoprops on `c` (the current compound afterwards); the code flag.
    std::int16_t run(const compoundrec& c, std::int16_t editslot = 0) {
        cur = c;
        std::int16_t hascode = -1;
        autoprops(ctx, *project, editslot, windows, hascode);
        return hascode;
    }
    std::string note(const compoundrec& c) {
        cur = c;
        std::string text = "left over";
        std::int16_t hascode = -1;
        autopropsnote(ctx, windows, hascode, text);
        return text;
    }

    // Group biorates for ACH and ACCH3.
    void biorates() {
        db->unifac.fragdata[kACH].biorate = 0.02f;
        db->unifac.fragdata[kACCH3].biorate = 0.1f;
    }

    std::unique_ptr<Project> project = std::make_unique<Project>();
    MenuItem item;
    EstimationWindows windows{&item, nullptr};

private:
    TempDir dir_;
};

TEST_F(EstimationChain, AFilledRecordKeepsEveryValueAndIsStillCopied) {
    const compoundrec start = withProperties(toluene(150));
    EXPECT_EQ(run(start, 3), 1);
    EXPECT_EQ(cur, start);
    EXPECT_EQ(project->compounds[3], start);

    // With the biorate correlation on, K1 alone becomes the group estimate:
    // 5 x 0.02 + 0.1 with these group biorates (the shipped groups carry none).
    biorates();
    item.on = true;
    run(start, 3);
    compoundrec expect = start;
    expect.k1 = 5 * 0.02f + 0.1f;
    EXPECT_EQ(cur, expect);
    EXPECT_EQ(project->compounds[3], expect);

    // Without a code the option has nothing to go on.
    compoundrec plain = withProperties(uncoded());
    run(plain);
    EXPECT_EQ(cur, plain);
}

TEST_F(EstimationChain, IdentitiesBetweenTheProperties) {
    // Values of tests/estimation/estimation_reference.py (small_cases).
    {
        // K at 100 C of 25.0 is unset: (0.001 x 55555)^0.71 x 49.5.
        compoundrec c = withProperties(uncoded());
        c.k100 = 25.0f;
        c.hl = 0.001f;
        run(c);
        EXPECT_NEAR(cur.k100, 857.745901, 1e-3);
    }
    {
        // Antoine A 8, B 1500, C 230: the vapour pressure comes from them,
        // not from the boiling point that the code would give.
        compoundrec c = withProperties(toluene(150));
        c.vp25 = 0;
        c.bp = 0;
        c.antoinea = 8;
        c.antoineb = 1500;
        c.antoinec = 230;
        run(c);
        EXPECT_FLOAT_EQ(cur.vp25, 131.097504f);
        EXPECT_GT(cur.bp, 0.0f); // estimated, and not used for the vapour pressure
    }
    {
        // 0.01 x 1000 x 759.992384 / 100, then A from that vapour pressure.
        compoundrec c = withProperties(uncoded());
        c.vp25 = 0;
        c.antoinea = c.antoineb = c.antoinec = 0;
        c.bp = 0;
        c.hl = 0.01f;
        c.solubility = 1000;
        c.mw = 100;
        run(c);
        EXPECT_FLOAT_EQ(cur.vp25, 75.9992371f);
        EXPECT_FLOAT_EQ(cur.antoinea, static_cast<float>(std::log(75.9992371) / 2.3026));
    }
    {
        // No boiling point to fit with: A = ln 10 / 2.3026, B and C 0.
        compoundrec c = withProperties(uncoded());
        c.vp25 = 10;
        c.antoinea = 3;
        c.antoineb = 0;
        c.antoinec = 40;
        c.bp = 0;
        run(c);
        EXPECT_FLOAT_EQ(cur.antoinea, 0.999993503f);
        EXPECT_EQ(cur.antoineb, 0.0f);
        EXPECT_EQ(cur.antoinec, 0.0f);
        EXPECT_EQ(cur.bp, 0.0f);
    }
    {
        // log Kow 2: K1 = 0.135 x (e^4.6052)^0.38, shortened.
        compoundrec c = withProperties(uncoded());
        c.k1 = 0;
        c.logkow = 2;
        run(c);
        EXPECT_FLOAT_EQ(cur.k1, 0.776852727f);
    }
    {
        // Henry's law from vapour pressure and solubility; then the solubility
        // back from them is the one given.
        compoundrec c = withProperties(uncoded());
        c.hl = 0;
        c.vp25 = 28.4f;
        c.solubility = 526;
        c.mw = 92.14f;
        run(c);
        EXPECT_FLOAT_EQ(cur.hl, static_cast<float>(92.14f * 28.4f / 526.0f / 759.992384));
    }
}

TEST_F(EstimationChain, ClassDefaultsFillWhatNothingElseCan) {
    compoundrec c = uncoded();
    c.mw = 0;
    c.classcode = "Cl   "; // class 2 by its first letter
    run(c);
    EXPECT_EQ(cur.density, 1.3f);
    EXPECT_EQ(cur.mw, 150.0f);
    EXPECT_EQ(cur.vp25, 20.0f);
    EXPECT_EQ(cur.hl, 0.002f);
    EXPECT_EQ(cur.kmax, 2.0f);
    EXPECT_EQ(cur.k1, 0.2f);
    // The rest follows from them.
    EXPECT_FLOAT_EQ(cur.antoinea, static_cast<float>(std::log(20.0) / 2.3026));
    EXPECT_FLOAT_EQ(cur.k100, static_cast<float>(std::pow(0.002f * 55555.0, 0.71) * 49.5));
    float mw = 150, density = 1.3f;
    EXPECT_FLOAT_EQ(cur.dl, static_cast<float>(dlestimate(mw, density)));
    EXPECT_FLOAT_EQ(cur.dv, static_cast<float>(dvestimate(mw, density)));
    EXPECT_FLOAT_EQ(cur.solubility, static_cast<float>(150.0f * 20.0f / 0.002f / 759.992384));

    // A class letter that no class has: class 1.
    c.classcode = "Z    ";
    run(c);
    EXPECT_EQ(cur.density, 0.8f);
}

TEST_F(EstimationChain, ACodeOfTenGroupsIsNoCode) {
    // ":" opens the code of ten groups: no UNIFAC step, so Henry's law, the
    // molecular weight and log Kow are not estimated from groups.
    compoundrec c = withProperties(uncoded());
    c.code1 = ":1A1B1C1D1E1F1";
    c.hl = 0;
    c.mw = 0;
    c.logkow = 0;
    c.k1 = 0;
    ctx.estimatereport = 1;
    EXPECT_EQ(run(c), 0);
    EXPECT_EQ(cur.hl, 0.001f);
    EXPECT_EQ(cur.mw, 100.0f);
    EXPECT_EQ(cur.logkow, 0.0f);
    EXPECT_EQ(cur.k1, 0.5f);
    EXPECT_EQ(lines().at(2), " The UNIFAC code is not present.");

    // The flag: a digit 1 to 9 first and more than four characters.
    for (const char* code : {"21A1B         ", "1234          ", "0123456789    ", ";1A1B1C1D1E1F1", "              "}) {
        compoundrec k;
        k.code1 = code;
        EXPECT_EQ(unifaccodeflag(k), std::string(code).substr(0, 5) == "21A1B" ? 1 : 0) << code;
    }
}

TEST_F(EstimationChain, CopiesIntoProjectSlotsOneTo200Only) {
    const compoundrec c = withProperties(uncoded("copied"));
    for (std::int16_t slot : {-4, 0, 201}) {
        run(c, slot);
        for (int i = 0; i <= lastCompound; ++i) ASSERT_EQ(project->compounds[static_cast<std::size_t>(i)], compoundrec{}) << slot;
    }
    run(c, 1);
    EXPECT_EQ(project->compounds[1], cur);
    run(c, 200);
    EXPECT_EQ(project->compounds[200], cur);
    EXPECT_EQ(project->compounds[2], compoundrec{});
}

TEST_F(EstimationChain, ExplanatoryLinesAtLevelOne) {
    compoundrec c = uncoded();
    c.mw = 0;
    c.hl = 0.001f;
    c.vp25 = 0;
    worklist.setNumber(146, 1);
    for (std::int16_t level : {0, 2}) {
        ctx.estimatereport = level;
        run(c);
        EXPECT_EQ(report.reportcount, 0) << level;
    }
    EXPECT_EQ(worklist.number(146), 0.0);

    ctx.estimatereport = 1;
    run(c);
    const std::vector<std::string> expect = {
        " The following compound properties are estimated.",
        "",
        " The UNIFAC code is not present.",
        " The density is estimated from the default values.",
        " The molecular weight is estimated from the default values.",
        " The vapor pressure is estimated from the default value.",
        " The biorate Kmax is estimated from the default.",
        " The liquid diffusion coef. is estimated from the correlation.",
        " The vapor diffusion coef. is estimated from the correlation.",
        " The solubility is estimated from the vapor pressure and Henry's law.",
    };
    EXPECT_EQ(lines(), expect);
    EXPECT_EQ(report.printdetails, 0);
}

TEST_F(EstimationChain, BoilingPointAndVapourPressureWriteTheirDerivation) {
    compoundrec c = toluene(150);
    ctx.estimatereport = 1;
    report.printdetails = 0;
    run(c);
    const std::vector<std::string> out = lines();
    auto at = [&](const std::string& text) {
        for (std::size_t i = 0; i < out.size(); ++i)
            if (out[i] == text) return static_cast<long>(i);
        return -1L;
    };
    const long bp = at(" Prediction of the boiling point by the modified MESSINGER METHOD");
    const long vp = at(" The vapor pressure is estimated from the UNIFAC code.");
    ASSERT_GE(bp, 0);
    ASSERT_GT(vp, bp);
    EXPECT_EQ(out[static_cast<std::size_t>(bp) + 1].rfind("   Fragment", 0), 0u) << out[static_cast<std::size_t>(bp) + 1];
    EXPECT_EQ(out[static_cast<std::size_t>(vp) + 1], " The Antoine's coefficients are estimated from the UNIFAC code and Bpt.");
    EXPECT_EQ(out[static_cast<std::size_t>(vp) + 2].rfind("   Type of Compound", 0), 0u); // no compound line
    EXPECT_GE(at(" Henry's law is estimated from the UNIFAC method."), 0);
    EXPECT_GE(at(" The octanol water partition coef. is estimated from the UNIFAC method."), 0);
    EXPECT_EQ(at(" The UNIFAC code is not present."), -1);
    EXPECT_EQ(report.printdetails, 0);
}

TEST_F(EstimationChain, TolueneFromItsCodeAlone) {
    // The shipped record with every property but the code, name, class and
    // molecular weight cleared; the shipped class defaults.
    ASSERT_NO_FATAL_FAILURE(openShipped());
    compoundrec c;
    ASSERT_TRUE(db->compounds.readMaster(150, c));
    ASSERT_EQ(trimmedName(c), "toluene");
    for (float* f : {&c.density, &c.vp25, &c.hl, &c.dl, &c.dv, &c.bp, &c.antoinea, &c.antoineb, &c.antoinec,
                     &c.logkow, &c.kmax, &c.k1, &c.solubility, &c.k100})
        *f = 0;
    const compoundrec start = c;
    ASSERT_EQ(run(c, 5), 1);
    EXPECT_TRUE(boxes.shown.empty());

    // tests/estimation/estimation_reference.py (toluene_chain): each value
    // from the published equations, in the chain's order.
    const compoundrec defaults = db->classdefault(compoundclass(start, db->classcodes));
    EXPECT_EQ(cur.density, defaults.density);
    EXPECT_EQ(cur.mw, start.mw);
    EXPECT_NEAR(cur.bp, 106.480095, 1e-4);
    EXPECT_NEAR(cur.vp25 / 35.8993492, 1, 1e-6);
    EXPECT_NEAR(cur.antoinea, 6.8512969, 1e-5);
    EXPECT_NEAR(cur.antoineb, 1292.41626, 1e-3);
    EXPECT_NEAR(cur.antoinec, 219.028381, 1e-4);
    EXPECT_NEAR(cur.hl / 0.0102650998, 1, 1e-4);
    EXPECT_NEAR(cur.k100 / 4327.18506, 1, 1e-4);
    EXPECT_NEAR(cur.logkow, 2.77625036, 1e-4);
    EXPECT_NEAR(cur.k1, 1.53219998, 1e-4);
    EXPECT_NEAR(cur.solubility / 423.989319, 1, 1e-4);
    // The shipped class defaults carry no biorate: Kmax stays missing.
    EXPECT_EQ(cur.kmax, defaults.kmax);

    EXPECT_EQ(project->compounds[5], cur);
    const compoundrec done = cur;

    // Each equals the estimate of its own procedure on what came before.
    compoundrec step = start;
    step.density = defaults.density;
    {
        cur = step;
        double bp = 0;
        boilpoint(ctx, bp);
        step.bp = static_cast<float>(bp);
        cur = step;
        vpfromboil(ctx, step.vp25, step.antoinea, step.antoineb, step.antoinec);
        cur = step;
        double yx = 0, h = 0;
        henryunifac(ctx, 25, step.number, yx, h);
        step.hl = static_cast<float>(h);
        double kow = 0;
        kowunifac(ctx, 25, step.number, kow);
        step.logkow = static_cast<float>(std::log(kow) / 2.3026);
    }
    cur = done;
    EXPECT_EQ(cur.bp, step.bp);
    EXPECT_EQ(cur.vp25, step.vp25);
    EXPECT_EQ(cur.antoinea, step.antoinea);
    EXPECT_EQ(cur.antoineb, step.antoineb);
    EXPECT_EQ(cur.antoinec, step.antoinec);
    EXPECT_EQ(cur.hl, step.hl);
    EXPECT_EQ(cur.logkow, step.logkow);
    float mw = start.mw, density = defaults.density;
    EXPECT_EQ(cur.dl, static_cast<float>(dlestimate(mw, density)));
    EXPECT_EQ(cur.dv, static_cast<float>(dvestimate(mw, density)));
    EXPECT_EQ(cur.solubility, static_cast<float>(static_cast<double>(cur.mw) * cur.vp25 / cur.hl / 759.992384));

    // A second run changes nothing.
    run(done, 5);
    EXPECT_EQ(cur, done);
}

TEST_F(EstimationChain, MolecularWeightFromTheCode) {
    // 5 ACH (CH) + ACCH3 (C2H3): 7 C and 8 H.
    compoundrec c = withProperties(toluene(150));
    c.mw = 0;
    run(c);
    EXPECT_NEAR(cur.mw, 7 * 12.011 + 8 * 1.008, 0.02);
    EXPECT_FLOAT_EQ(cur.mw, static_cast<float>(groupmolweight(ctx)));
}

TEST_F(EstimationChain, NoteNamesTheEstimates) {
    {
        // log Kow 6: K1 = 0.135 x (10^6)^0.38 = 25.72 (estimation_reference.py),
        // taken as 6 by the note variant, as it stands by autoprops.
        compoundrec c = withProperties(uncoded());
        c.k1 = 0;
        c.logkow = 6;
        EXPECT_EQ(note(c), " k1 OWPC");
        EXPECT_EQ(cur.k1, 6.0f);
        run(c);
        EXPECT_NEAR(cur.k1, 25.724594, 1e-4);
    }
    {
        // A code, no boiling point, vapour pressure, Antoine B or Henry's law.
        compoundrec c = withProperties(toluene(150));
        c.bp = c.vp25 = c.antoinea = c.antoineb = c.antoinec = c.hl = 0;
        EXPECT_EQ(note(c), "Bp est.; vp est.;  HL from UNIFAC.");
        EXPECT_GT(cur.bp, 0.0f);
        EXPECT_GT(cur.vp25, 0.0f);
        // The group-constant A and B were not kept; step 10 fitted them.
        compoundrec fit = cur;
        antoinefit(25, cur.vp25, cur.bp, 760, 0, 0, fit.antoinea, fit.antoineb, fit.antoinec);
        EXPECT_EQ(cur.antoinea, fit.antoinea);
        EXPECT_EQ(cur.antoineb, fit.antoineb);
    }
    {
        // Henry's law from the class default replaces the whole note.
        compoundrec c = withProperties(uncoded());
        c.hl = 0;
        c.vp25 = 0;
        c.antoineb = 0;
        EXPECT_EQ(note(c), "4. HL from default.");
        EXPECT_EQ(cur.hl, 0.001f);
    }
    {
        compoundrec c = withProperties(uncoded());
        c.hl = 0;
        EXPECT_EQ(note(c), "Hl:vp/sol ");
        c.vp25 = 0;
        c.hl = 0.001f;
        EXPECT_EQ(note(c), "Antoine coefficients; ");
        c.antoineb = 0;
        EXPECT_EQ(note(c), ""); // from Henry's law and the solubility: no note
        c.solubility = 0;
        // From the boiling point, also without a code.
        EXPECT_EQ(note(c), "vp est.; ");
        c.bp = 0;
        EXPECT_EQ(note(c), "Bp est.; vp default; ");
        c = withProperties(uncoded());
        c.k1 = 0;
        c.logkow = 0;
        EXPECT_EQ(note(c), " bio df ");
        EXPECT_EQ(cur.k1, 0.5f);
    }
    {
        // The biorate correlation: K1 from the groups, noted.
        biorates();
        item.on = true;
        EXPECT_EQ(note(withProperties(toluene(150))), " k1 UNF");
        item.on = false;
    }
    {
        // No lines but the Kmax one, and no copy.
        ctx.estimatereport = 1;
        compoundrec c = uncoded();
        note(c);
        EXPECT_EQ(lines(), std::vector<std::string>{" The biorate Kmax is estimated from the default."});
        for (int i = 0; i <= lastCompound; ++i) ASSERT_EQ(project->compounds[static_cast<std::size_t>(i)], compoundrec{});
    }
}

// Over every shipped compound: what the chain stores is possible. No
// solubility above all of the liquid (record 141 would get 1,225,811 ppm
// from its vapour pressure and Henry's law), and no vapour pressure from a
// boiling point of 0, which means "no estimate" and not 0 C.
TEST_F(EstimationChain, ShippedCompoundsGetNoImpossibleValues) {
    ASSERT_NO_FATAL_FAILURE(openShipped());

    compoundrec r141;
    ASSERT_TRUE(db->compounds.readMaster(141, r141));
    r141.solubility = 0;
    run(r141);
    EXPECT_EQ(cur.solubility, 1000000.0f);

    int withoutBoilingPoint = 0;
    for (long n = 1; n <= db->compounds.recordCount(); ++n) {
        compoundrec c;
        if (!db->compounds.readMaster(n, c) || c.number == 0) continue;
        run(c);
        EXPECT_LE(cur.solubility, 1000000.0f) << n;
        EXPECT_TRUE(std::isfinite(cur.vp25)) << n;

        // The vapour pressure to be estimated: neither Antoine constants nor
        // Henry's law with solubility to go on.
        compoundrec bare = c;
        for (float* f : {&bare.vp25, &bare.bp, &bare.antoinea, &bare.antoineb, &bare.antoinec, &bare.solubility})
            *f = 0;
        bare.hl = 0;
        const std::int16_t coded = run(bare);
        if (coded == 1 && cur.bp == 0.0f) {
            ++withoutBoilingPoint;
            const compoundrec defaults = db->classdefault(compoundclass(bare, db->classcodes));
            EXPECT_EQ(cur.vp25, defaults.vp25) << n;
        }
    }
    RecordProperty("coded compounds without a boiling point estimate", withoutBoilingPoint);
}

// A coded compound whose groups give no boiling point takes the class
// default vapour pressure, not one from a boiling point of 0 C.
TEST_F(EstimationChain, NoBoilingPointEstimateIsNoVapourPressureFromIt) {
    // Group 16 has no row in the fixed boiling table; its record constants 0.
    compoundrec c = compoundWith("no boiling data", {{1, 16}}, 32.0f, 7);
    c.classcode = "H    ";
    for (auto& v : db->unifac.fragdata2[16].frag2consts) v = 0;
    run(c);
    ASSERT_EQ(unifaccodeflag(c), 1);
    EXPECT_EQ(cur.bp, 0.0f);
    EXPECT_EQ(cur.vp25, 10.0f); // class 1's default
}

// A boiling point below 0 C is a real value: a gas gets its vapour pressure
// and Antoine constants from it (the boiling point of 0, "no value", still
// gets the class default, above).
TEST_F(EstimationChain, AGasGetsItsVapourPressureFromABoilingPointBelowZero) {
    // Ethane, 2 CH3, Tb = -88.6 C (184.57 K). The class method with Kf = 1
    // (main group 1): C = 18 - 0.19 Tb(K) + 273.16, BV = (8.75 + 1.987 ln
    // Tb(K)) / 0.97 / 1.987 x Tb(K), ln P(atm) = BV (Tb + C)^2 / Tb(K)^2 x
    // (1/(Tb + C) - 1/(25 + C)).
    compoundrec c = compoundWith("ethane", {{2, kCH3}}, 30.07f, 7);
    c.classcode = "H    ";
    c.bp = -88.6f;
    worklist.setNumber(PropWorkList::kEvaluationTemperature, 25);
    run(c);
    const double tbK = -88.6 + 273.16, C = 18 - 0.19 * tbK + 273.16;
    const double BV = (8.75 + 1.987 * std::log(tbK)) / 0.97 / 1.987 * tbK;
    const double L = BV * (-88.6 + C) * (-88.6 + C) / (tbK * tbK) * (1 / (-88.6 + C) - 1 / (25 + C));
    EXPECT_NEAR(cur.vp25 / (760 * std::exp(L)), 1, 1e-4);
    EXPECT_GT(cur.vp25, 10 * 760.0f); // far above the class default of 10 mmHg
    EXPECT_NEAR(cur.antoinec, C, 1e-3);
    EXPECT_GT(cur.antoineb, 0.0f);

    // With the vapour pressure at hand and no Antoine constants, the
    // constants are fitted through (25 C, vp) and (Tb, 760) as for a liquid,
    // not left flat (B 0, which would give no Henry's law from UNIFAC).
    compoundrec gas = compoundWith("ethane", {{2, kCH3}}, 30.07f, 7);
    gas.classcode = "H    ";
    gas.bp = -88.6f;
    gas.vp25 = 31000;
    run(gas);
    compoundrec fit = gas;
    antoinefit(25, 31000, -88.6f, 760, 0, 0, fit.antoinea, fit.antoineb, fit.antoinec);
    EXPECT_GT(fit.antoineb, 0.0f);
    EXPECT_EQ(cur.antoinea, fit.antoinea);
    EXPECT_EQ(cur.antoineb, fit.antoineb);
    EXPECT_EQ(cur.antoinec, fit.antoinec);
    EXPECT_GT(cur.hl, 0.001f); // from UNIFAC, no longer the class default
}

// A group without boiling-point constants is not summed as 0: the boiling
// point stays missing and the chain says which group; an estimate from a
// UNIFAC pair without a parameter is kept and flagged wherever it is told.
TEST_F(EstimationChain, EstimatesOnMissingGroupDataAreFlagged) {
    EstimateFlagBook book;
    ctx.flagbook = &book;
    ctx.estimatereport = 1;

    // Dimethyl disulfide: 2 CH3 + 2 S; S has no constants. Without the mend
    // the sum of the two CH3 alone gave -71 C (published 109.7 C).
    compoundrec dmds = compoundWith("dimethyl disulfide", {{2, kCH3}, {2, 99}}, 94.2f, 9);
    dmds.classcode = "H    ";
    run(dmds);
    EXPECT_EQ(cur.bp, 0.0f);
    EXPECT_EQ(cur.vp25, 10.0f); // as for a compound without a boiling point: the class default
    const std::vector<std::string> out = lines();
    EXPECT_NE(std::find(out.begin(), out.end(), "  UNIFAC DATA MISSING ."), out.end());
    EXPECT_NE(std::find(out.begin(), out.end(), " The boiling point is not estimated: group S without Bp constants."),
              out.end());
    EstimateFlags flags = book.current(cur);
    EXPECT_EQ(flags.reasons(Estimate::bp), std::vector<std::string>{"group S without Bp constants"});
    EXPECT_NE(note(dmds).find(" UNRELIABLE Bp: group S without Bp constants."), std::string::npos) << note(dmds);

    // Tetrachloroethylene with no class default: UNIFAC is the only
    // estimate at hand, kept and flagged. Henry's law, its K at 100 C (from
    // that Henry's law) and the solubility made from it rest on the pair;
    // the Antoine constants do not.
    db->classcodes[3] = 'Z'; // a class past the defaults file: all its defaults 0
    compoundrec pce = withProperties(compoundWith("tetrachloroethylene", {{1, 9}, {4, 70}}, 165.83f, 148));
    pce.classcode = "Z    ";
    pce.hl = 0;
    pce.k100 = 0;
    pce.solubility = 0;
    report = Report{};
    run(pce);
    EXPECT_GT(cur.hl, 0.0f); // the number is kept
    const std::string pair = "no UNIFAC parameters for CL-(C=C) with H2O";
    const std::vector<std::string> pceLines = lines();
    const auto henry = std::find(pceLines.begin(), pceLines.end(), " Henry's law is estimated from the UNIFAC method.");
    ASSERT_NE(henry, pceLines.end());
    EXPECT_EQ(*(henry + 1), "   The Henry's law estimate is unreliable: " + pair + ".");
    flags = book.current(cur);
    EXPECT_EQ(flags.count(), 3);
    for (Estimate e : {Estimate::hl, Estimate::k100, Estimate::solubility})
        EXPECT_EQ(flags.reasons(e), std::vector<std::string>{pair}) << estimatename(e);
    EXPECT_EQ(note(pce), " HL from UNIFAC. UNRELIABLE HL,K100,sol: " + pair + ".");

    // Siloxanes: log Kow from UNIFAC with SIO beyond the engine's table, and
    // K1 from that log Kow.
    compoundrec siloxane = withProperties(compoundWith("octamethylcyclotetrasiloxane", {{8, kCH3}, {4, 84}}, 296.6f, 508));
    siloxane.classcode = "H    ";
    siloxane.logkow = 0;
    siloxane.k1 = 0;
    run(siloxane);
    flags = book.current(cur);
    EXPECT_TRUE(flags.flagged(Estimate::logkow));
    EXPECT_TRUE(flags.flagged(Estimate::k1));
    EXPECT_FALSE(flags.flagged(Estimate::hl)); // stored

    // Toluene from its code alone: every pair published, nothing flagged.
    compoundrec tol = toluene(150);
    run(tol);
    EXPECT_FALSE(book.current(cur).any());
    EXPECT_EQ(note(tol).find("UNRELIABLE"), std::string::npos);
}

// A UNIFAC Henry's law whose mixture lacks a pair (tetrachloroethylene:
// CL-(C=C) with water, read as 0, gives about 1e-4 of the published
// constant) gives way to an estimate that does not rest on one: the vapour
// pressure over the solubility, else the class default; its K at 100 C
// then comes from the correlation with Henry's law at 25 C. A compound
// whose pairs are all published keeps UNIFAC.
TEST_F(EstimationChain, UnifacOnAMissingPairGivesWayToAnotherEstimate) {
    EstimateFlagBook book;
    ctx.flagbook = &book;
    ctx.estimatereport = 1;
    const std::string pair = "no UNIFAC parameters for CL-(C=C) with H2O";
    compoundrec pce = withProperties(compoundWith("tetrachloroethylene", {{1, 9}, {4, 70}}, 165.83f, 148));
    pce.classcode = "C    ";
    pce.hl = 0;
    pce.k100 = 0;
    pce.vp25 = 0;
    struct Case {
        const char* what;
        float solubility;
        double hl;             // expected, atm-m3/mol
        double k100;           // expected, y/x
        const char* line;      // the chain's line on Henry's law
    };
    // The vapour pressure is estimated (from the Antoine constants, 28.4018
    // mmHg at 25 C) after the chain's first look at vapour pressure and
    // solubility: 165.83 g/mol x 28.4018 mmHg / 150 ppmw / 759.992 mmHg/atm
    // = 0.041315. Class C's default is 0.002 (SetUp). K at 100 C (y/x) by
    // the correlation with Henry's law at 25 C (atm-m3/mol), 49.5 (55555
    // H)^0.71: 49.5 x 2295.25^0.71 = 12044.68 and 49.5 x 111.11^0.71 =
    // 1403.10.
    const Case cases[] = {
        {"vapour pressure over solubility", 150.0f, 0.041315, 12044.68,
         " Henry's law is estimated from the vapor pressure and the solubility, not from UNIFAC:"},
        {"class default", 0.0f, 0.002, 1403.10, " Henry's law is estimated from the default value, not from UNIFAC:"},
    };
    // A line followed by the pair that made the chain pass UNIFAC over.
    auto saidwhy = [&](const std::vector<std::string>& out, const std::string& head) {
        int n = 0;
        for (std::size_t i = 0; i + 1 < out.size(); ++i) n += out[i] == head && out[i + 1] == "   " + pair + ".";
        return n;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        compoundrec c = pce;
        c.solubility = k.solubility;
        report = Report{};
        run(c);
        EXPECT_NEAR(cur.hl, k.hl, k.hl * 1e-4);
        EXPECT_NEAR(cur.k100, k.k100, k.k100 * 1e-4);
        const std::vector<std::string> out = lines();
        EXPECT_EQ(saidwhy(out, k.line), 1);
        EXPECT_EQ(saidwhy(out, " The K at 100 C is estimated from Henry's law at 25 C, not from UNIFAC:"), 1);
        EXPECT_EQ(std::count(out.begin(), out.end(), " Henry's law is estimated from the UNIFAC method."), 0);
        // Nothing rests on the pair any more.
        EXPECT_FALSE(book.current(cur).flagged(Estimate::hl));
        EXPECT_FALSE(book.current(cur).flagged(Estimate::k100));
    }
    compoundrec insoluble = pce;
    insoluble.solubility = 0;
    EXPECT_EQ(note(insoluble).rfind("4. HL from default, not from UNIFAC: " + pair + ".", 0), 0u) << note(insoluble);

    // A database value always holds.
    compoundrec stored = pce;
    stored.hl = 0.0177f;
    run(stored);
    EXPECT_EQ(cur.hl, 0.0177f);

    // Toluene, every pair published: UNIFAC (within a factor 1.5 of the
    // published 0.0066 atm-m3/mol), and K at 100 C from the UNIFAC ratio.
    compoundrec tol = withProperties(toluene(150));
    tol.hl = 0;
    tol.k100 = 0;
    tol.solubility = 0;
    report = Report{};
    run(tol);
    const std::vector<std::string> out = lines();
    EXPECT_EQ(std::count(out.begin(), out.end(), " Henry's law is estimated from the UNIFAC method."), 1);
    EXPECT_LT(std::abs(std::log(cur.hl / 0.0066)), std::log(1.5)) << cur.hl;
    const double correlated = 49.5 * std::pow(cur.hl * 55555.0, 0.71);
    EXPECT_GT(std::abs(cur.k100 - correlated), 1.0) << "the UNIFAC ratio, not the correlation";
}

// The book keeps a compound's flags for later reports as long as the record
// holds the flagged values, and a later run replaces only what it attempted.
TEST(EstimateFlagBook, FlagsLastWhileTheRecordHoldsTheirValues) {
    compoundrec c = compoundWith("pce", {{1, 9}, {4, 70}}, 165.83f, 148);
    c.hl = 0.01f;
    c.k100 = 500;
    EstimateFlags run;
    run.number = 148;
    run.name = "pce";
    run.attempted[static_cast<std::size_t>(Estimate::hl)] = true;
    run.attempted[static_cast<std::size_t>(Estimate::k100)] = true;
    run.flags = {{Estimate::hl, 0.01f, "pair"}, {Estimate::k100, 500, "pair"}};
    EstimateFlagBook book;
    book.record(run);
    EXPECT_EQ(book.current(c).count(), 2);
    EXPECT_EQ(book.current(c).remark(), " UNRELIABLE HL,K100: pair.");

    // A value typed over the estimate is no longer flagged.
    compoundrec typed = c;
    typed.hl = 0.02f;
    EXPECT_EQ(book.current(typed).count(), 1);
    // Another compound (number or name) has none.
    compoundrec other = c;
    other.number = 149;
    EXPECT_FALSE(book.current(other).any());
    other = compoundWith("tce", {{1, 9}}, 131.4f, 148);
    EXPECT_FALSE(book.current(other).any());

    // A run that attempted K100 again without a flag clears that flag only.
    EstimateFlags again;
    again.number = 148;
    again.name = "pce";
    again.attempted[static_cast<std::size_t>(Estimate::k100)] = true;
    book.record(again);
    EXPECT_EQ(book.current(c).reasons(Estimate::hl), std::vector<std::string>{"pair"});
    EXPECT_FALSE(book.current(c).flagged(Estimate::k100));

    // The lines of the property report: unreliable, or not estimated for a
    // property left missing.
    EstimateFlags missing;
    missing.flags = {{Estimate::bp, 0, "group S without Bp constants"}, {Estimate::hl, 0.01f, "pair"}};
    EXPECT_EQ(missing.lines(Estimate::bp, "  "), std::vector<std::string>{"  not estimated: group S without Bp constants"});
    EXPECT_EQ(missing.lines(Estimate::hl, "  "), std::vector<std::string>{"  unreliable estimate: pair"});
}
