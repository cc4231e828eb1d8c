// The estimates the compound editing window shows beside its boxes: the
// pop-ups, the ionisation and pH report and the automatic property view.
// Expected numbers are worked from the published formulas, not taken from
// the code.
#include "compoundtools/estimateviews.h"

#include "support/reportlines.h"

#include "core/columnline.h"
#include "core/fixedrec.h"
#include "estimation/vaporpressure.h"
#include "platform/headless.h"
#include "properties/groupcode.h"
#include "session/session.h"
#include "unifac/groupdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tarven::compoundtools {
namespace {

using tarven::testing::shownlines;

compoundrec compound(const char* name, int number, float mw) {
    compoundrec c;
    c.name = fixedText(name, compoundfield::nameWidth);
    c.number = static_cast<std::int16_t>(number);
    c.mw = mw;
    return c;
}

class EstimateViewsTest : public ::testing::Test {
protected:
    platform::HeadlessPlatform headless;
    Session s{headless.platform()};

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(unifac::loadunifac(TARVEN_BUILD_DATA_DIR, s.databases.unifac, error)) << error;
    }
    // The editing window's logic on project compound 1.
    CompoundEditor& edit(const compoundrec& c) {
        s.project.compounds[1] = c;
        s.calc.curcompound = c;
        s.calc.editslot = 1;
        ed = std::make_unique<CompoundEditor>(s);
        ed->load();
        return *ed;
    }
    std::vector<std::string> lines() const { return shownlines(s.report); }
    std::string find(const std::string& start) const {
        for (const std::string& l : lines())
            if (l.find(start) != std::string::npos) return l;
        return "no line with \"" + start + "\"";
    }
    std::string startingwith(const std::string& start) const {
        for (const std::string& l : lines())
            if (l.starts_with(start)) return l;
        return "no line starting \"" + start + "\"";
    }
    std::unique_ptr<CompoundEditor> ed;
};

TEST_F(EstimateViewsTest, PopupsWithoutGroupCode) {
    CompoundEditor& e = edit(compound("no code", 0, 78.11f));
    // The molecular weight of no groups is 0; the compound keeps its own.
    EXPECT_EQ(mousetag(e, 12), "UNIFAC (mwt) = 0;  TLV= missing: no TLV values of the groups");
    EXPECT_EQ(e.record().mw, 78.11f);
    EXPECT_EQ(s.calc.curcompound.mw, 78.11f);
    // A UNIFAC Kow of 0: K1 shows its group part and twelve blanks.
    const std::string k1 = *mousetag(e, 3);
    EXPECT_TRUE(k1.starts_with("K1 frag. ")) << k1;
    EXPECT_TRUE(k1.ends_with("K1 frag. " + maskfigure(0.0f, "###.###") + std::string(12, ' '))) << k1;
    // hl 0: only the UNIFAC part of K at 100 C.
    const std::string k100 = *mousetag(e, 11);
    EXPECT_EQ(k100, "UNIFAC (y/x 100) =" + fmtnum(0.0) + std::string(12, ' '));
    // n = 9 without molecular weight leaves the box's text (nothing built).
    CompoundEditor& zero = edit(compound("no weight", 0, 0));
    EXPECT_FALSE(mousetag(zero, 9).has_value());
    EXPECT_FALSE(mousetag(zero, 14).has_value());
}

TEST_F(EstimateViewsTest, KAt25WithTheHydrolysisCaptionShowsTheFormattedZero) {
    compoundrec c = compound("hydrolysing", 0, 100);
    c.hydroka = 1e-5f;
    CompoundEditor& e = edit(c);
    ASSERT_EQ(e.label33(), "hydrolysis rate (/s)");
    e.settext(4, "10");   // vapour pressure
    e.settext(16, "500"); // solubility
    const std::string t = *mousetag(e, 1);
    EXPECT_NE(t.find("    sol+Vp K= " + fmtnum(0.0) + "    LSM    K= "), std::string::npos) << t;
    EXPECT_TRUE(t.starts_with("UNIFAC K= ")) << t;
    EXPECT_EQ(s.calc.propworklist.number(PropWorkList::kEvaluationTemperature), 25);
    EXPECT_TRUE(headless.messages.shown.empty());
}

TEST_F(EstimateViewsTest, BoilingPointFromTheBoxesFeedsTheAntoineFit) {
    CompoundEditor& e = edit(compound("benzene", 0, 78.11f));
    e.settext(5, "6.90565");
    e.settext(6, "1211.033");
    e.settext(7, "220.79");
    e.settext(4, "95.2");
    e.settext(10, "80");
    const std::string bp = *mousetag(e, 8);
    // 1211.033 / (6.90565 - ln 760 / 2.30257) - 220.79 = 80.1014
    EXPECT_NEAR(e.estbp, 80.1014, 1e-3);
    EXPECT_NE(bp.find("    Bpt coef. =80.1 C    "), std::string::npos) << bp;
    EXPECT_TRUE(bp.ends_with(" deg.K=353.16     ")) << bp;
    float A = 0, B = 0, C = 0;
    antoinefit(25, 95.2, 80.1014050513, 760, 0, 0, A, B, C);
    EXPECT_EQ(*mousetag(e, 10), "Est from Bpt.    a =" + numtext(A) + "    b =" + numtext(B) + "    c =" + numtext(C));
}

TEST_F(EstimateViewsTest, KmaxTemperatureAndUndefinedValues) {
    CompoundEditor& e = edit(compound("biodegradable", 0, 50));
    e.settext(14, "36");
    e.settext(15, "0");
    // 36 / 3600000 = 1E-05; 36 x 24 / 1000 = .864
    EXPECT_EQ(kmaxpopup(e), "1.E-5 g/gbio s.; 8.64E-1 g/gbio day.;  ");
    e.settext(15, "4");
    EXPECT_EQ(kmaxpopup(e), "1.E-5 g/gbio s.; 8.64E-1 g/gbio day.;  9. Ks, mg/L");

    // 1.05 ^ (35 - 25) = 1.628895
    e.settext(23, "35");
    e.settext(35, "1.05");
    EXPECT_EQ(temperaturepopup(e), " temperature explore = 35.  K1= 6.51558;  Kmax= 58.64");
    // A factor of 0 below 25 C: 0 to a negative power.
    e.settext(23, "20");
    e.settext(35, "0");
    EXPECT_EQ(temperaturepopup(e), " temperature explore = 20.  K1= error;  Kmax= error");
    // An Antoine C of -25 divides by 0.
    e.settext(5, "7");
    e.settext(6, "1500");
    e.settext(7, "-25");
    EXPECT_TRUE(mousetag(e, 2)->starts_with("Vp coef= error mmHg    ")) << *mousetag(e, 2);
    // The dimensionless constant of the K box, with the pop-up's own factor.
    e.settext(8, "100");
    EXPECT_EQ(*mousetag(e, 16), " .0734 g/cc gas per g/cc liquid.");
}

TEST_F(EstimateViewsTest, KocPartsAndK1Correlation) {
    // 0.135 x 100 ^ 0.38 = 0.77684
    EXPECT_EQ(k1pctext(100), "K1 PCmethod .777");
    const std::string koc = kocparts(250, 0, 0);
    EXPECT_TRUE(koc.starts_with("UNIFAC ln OCPC=2.398    UNIFAC OCPC=2.5E+02    ")) << koc;
    EXPECT_NE(koc.find("Kollig (UNIFAC) OCPC=error"), std::string::npos) << koc;
    EXPECT_TRUE(koc.ends_with(std::string(4, ' '))) << "no data-base part without log Kow";
    // 10 ^ (2 - 0.32) = 47.863
    EXPECT_TRUE(kocparts(250, 100, 2).ends_with("Kollig (data base) OCPC=47.863"));
}


TEST_F(EstimateViewsTest, PhReportOfAnAcid) {
    compoundrec c = compound("acetic acid", 0, 60.05f);
    c.tail[5] = 'k';
    c.hydroka = 1.8e-5f;
    c.hl = 1e-7f;
    c.solubility = 1e6f;
    c.vp25 = 15.7f;
    c.density = 1.05f;
    const compoundrec before = c;
    CompoundEditor& e = edit(c);
    const compoundrec edited = e.record();
    phview(e);
    EXPECT_EQ(lines().front(), "  pH EFFECTS ON COMPOUND IONIZATION");
    EXPECT_EQ(find("The compound is ionized"), "The compound is ionized and is acidic.");
    // 1000 ppmw: ten passes of r = Ka / sqrt(x Ka + 1e-14), x = C / (r + 1)
    // give pH 3.2689 and a fraction not ionised of 0.967659.
    const std::string row = find("  1.e+03 ");
    EXPECT_EQ(row.substr(27, 7), "0.96766") << row;
    EXPECT_EQ(row.substr(53, 4), "3.27") << row;
    // pH 8 and above: more hydroxide than hydrogen ion.
    const std::string ph8 = startingwith("   8.");
    EXPECT_EQ(ph8.substr(44), "ionized with base.") << ph8;
    EXPECT_EQ(s.project.compounds[1], before) << "the project list is unchanged";
    EXPECT_EQ(s.calc.curcompound, before);
    EXPECT_EQ(e.record(), edited);
    EXPECT_EQ(s.report.printdetails, 0);
}

TEST_F(EstimateViewsTest, PhReportOfBases) {
    compoundrec c = compound("ammonia", 0, 17.03f);
    c.tail[5] = 'b';
    c.hydroka = 5.6e-10f;
    c.hl = 1.6e-5f;
    c.solubility = 500000;
    CompoundEditor& e = edit(c);
    phview(e);
    // 1000 ppmw: twenty passes give pH 11.0069.
    EXPECT_EQ(find("  1.e+03 ").substr(53, 5), "11.01");
    // At or above the solubility: no pH, molarity or mol/kg-bar.
    EXPECT_EQ(find("  5.e+05 ").substr(53), "above solubility in water");
    EXPECT_EQ(startingwith("   1.").substr(44), "ionized with acid.");

    // Ka 0: Kb 0, every row fraction 1 at pH 7; a molecular weight below 1 takes 100.
    c.hydroka = 0;
    c.mw = 0.5f;
    CompoundEditor& zero = edit(c);
    phview(zero);
    const std::string row = find("  1.e+03 ");
    EXPECT_EQ(row.substr(27, 2), "1.") << row;
    EXPECT_EQ(row.substr(53, 2), "7.") << row;
    // 1000 ppmw of molecular weight 100: 0.01 molar.
    EXPECT_EQ(row.substr(64, 4), ".01 ") << row;
}

TEST_F(EstimateViewsTest, PhReportWithoutHenryConstant) {
    compoundrec c = compound("weak acid", 0, 100);
    c.tail[5] = 'k';
    c.hydroka = 1e-5f;
    c.hl = 0;
    c.solubility = 1000;
    CompoundEditor& e = edit(c);
    phview(e);
    const std::vector<std::string> all = lines();
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const std::string& l) { return l.starts_with("   1."); }))
        << "no pH rows";
    // The concentration table: 1 / (r + 1) needs no Henry's constant.
    const std::string row = find("  1.e-02 ");
    EXPECT_NE(row.substr(27, 2), "er") << row;
    EXPECT_TRUE(headless.messages.shown.empty());
}

TEST_F(EstimateViewsTest, AutomaticView) {
    auto listings = [this] {
        const std::vector<std::string> all = lines();
        return std::count_if(all.begin(), all.end(), [](const std::string& l) { return l.starts_with("COMPOUND PROPERTIES OF "); });
    };
    compoundrec c = compound("own compound", 0, 50);
    const compoundrec before = c;
    CompoundEditor& own = edit(c);
    autoview(own);
    EXPECT_EQ(lines().front(), "  PROCEDURES FOR AUTOMATIC PROPERTY CALCULATIONS");
    EXPECT_EQ(listings(), 0) << "number 0: no property listing";
    EXPECT_EQ(s.report.printdetails, 0);
    EXPECT_EQ(s.compoundestimates.estimatereport, 0);
    EXPECT_EQ(s.project.compounds[1], before);

    CompoundEditor& listed = edit(compound("listed", 7, 50));
    autoview(listed);
    EXPECT_EQ(listings(), 1) << "at 25 C only";
    listed.settext(23, "40");
    autoview(listed);
    EXPECT_EQ(listings(), 2);
    EXPECT_EQ(s.report.printdetails, 0);
    EXPECT_EQ(s.compoundestimates.estimatereport, 0);
    EXPECT_EQ(s.project.compounds[1].name, fixedText("listed", 40));
    EXPECT_EQ(s.project.compounds[1].vp25, 0.0f) << "nothing estimated into the project";
}

} // namespace
} // namespace tarven::compoundtools
