// The UNIFAC Henry's law estimates of the shipped compounds, as the listings
// and the compound editing window show them: an estimate whose water mixture
// lacks a main-group pair (the chloro-alkene group with water, which the
// published table does not give and the engines read as 0) says so wherever
// it is shown; one whose pairs are all published says nothing; the two
// database listings say which calculation their estimate is.
#include "compoundtools/estimateviews.h"
#include "compoundtools/henryreports.h"

#include "support/reportlines.h"

#include "platform/headless.h"
#include "session/session.h"
#include "session/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tarven::compoundtools {
namespace {

using tarven::testing::shownlines;

const std::string kChloroAlkene = "no UNIFAC parameters for CL-(C=C) with H2O";

// Records of the shipped compound database.
constexpr int kAcrylonitrile = 12, kBenzene = 95, kPce = 148, kToluene = 150, kTce = 156;

class UnifacPairs : public ::testing::Test {
protected:
    void SetUp() override {
        const auto failure = startup(s.databases, std::string(TARVEN_BINARY_DIR) + "/bin/", s.calc.curcompound,
                                     s.platform);
        ASSERT_FALSE(failure) << failure->message;
        ASSERT_TRUE(s.databases.compounds.isOpen());
    }
    std::vector<std::string> lines() const { return shownlines(s.report); }
    // The line of a compound's name in a listing, and the one under it.
    std::pair<std::string, std::string> row(const std::string& name) const {
        const std::vector<std::string> all = lines();
        for (std::size_t i = 0; i + 1 < all.size(); ++i)
            if (all[i].rfind(name + " ", 0) == 0) return {all[i], all[i + 1]};
        ADD_FAILURE() << "no line of " << name;
        return {};
    }
    // The tab-separated row of a compound in the three-method table (its
    // name is the third field) and the line under it.
    std::pair<std::string, std::string> tabrow(const std::string& name) const {
        for (long i = 1; i < s.report.reportcount; ++i) {
            const std::string l = s.report.line(i);
            if (l.find("\t" + name + " ") != std::string::npos || l.find("\t" + name + "\t") != std::string::npos)
                return {l, s.report.line(i + 1)};
        }
        ADD_FAILURE() << "no row of " << name;
        return {};
    }
    CompoundEditor& edit(int record) {
        const compoundrec c = s.databases.compounds.master(record);
        s.project.compounds[1] = c;
        s.calc.curcompound = c;
        s.calc.editslot = 1;
        ed = std::make_unique<CompoundEditor>(s);
        ed->load();
        return *ed;
    }

    platform::HeadlessPlatform headless;
    Session s{headless.platform()};
    std::unique_ptr<CompoundEditor> ed;
};

// The aqueous validation: its calculation named at the head, the missing
// pair under tetrachloroethylene's and trichloroethylene's lines (their
// estimates 0.24651 and 1.54944 y/x against 833 and 552 in the database),
// nothing under benzene's or toluene's.
TEST_F(UnifacPairs, AqueousValidationNamesItsCalculationAndTheMissingPair) {
    ASSERT_TRUE(cmdunifacaqueous(s));
    EXPECT_EQ(s.report.line(3),
              "  estimated: UNIFAC aqueous parameters, x = 0.00001 in water at 25 C, times the record's vapor pressure");
    for (const char* name : {"tetrachloroethylene", "trichloroethylene"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(row(name).second, "      " + kChloroAlkene);
    }
    for (const char* name : {"benzene", "toluene", "acrylonitrile"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(row(name).second.find("no UNIFAC parameters"), std::string::npos) << row(name).second;
    }
}

// The re-estimation from the groups names its calculation; tetrachloro- and
// trichloroethylene no longer take Henry's law from a mixture without the
// pair, and their lines say why.
TEST_F(UnifacPairs, ReestimationNamesItsCalculationAndTheMissingPair) {
    ASSERT_TRUE(cmduniface(s));
    EXPECT_EQ(s.report.line(3), "  estimated: the estimation chain from the groups alone (Bp, vapor pressure, "
                                "Antoine and Henry's law afresh)");
    for (const char* name : {"tetrachloroethylene", "trichloroethylene"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(row(name).second, "      not from UNIFAC: " + kChloroAlkene);
    }
    for (const char* name : {"benzene", "toluene"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(row(name).second.find("UNIFAC"), std::string::npos) << row(name).second;
    }
}

// The three-method table: its key names both UNIFAC columns; the pair stands
// on the line under a row whose mixture lacks it.
TEST_F(UnifacPairs, ThreeMethodTableSaysWhatItsUnifacColumnsAre) {
    ASSERT_TRUE(cmdthreementhods(s));
    EXPECT_EQ(s.report.line(3).rfind("  HL UNIFAC: the estimation chain", 0), 0u) << s.report.line(3);
    EXPECT_NE(s.report.line(3).find("HL UNIFAC mod.: UNIFAC aqueous parameters"), std::string::npos);
    for (const char* name : {"tetrachloroethylene", "trichloroethylene"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(tabrow(name).second, "      " + kChloroAlkene);
    }
    for (const char* name : {"benzene", "toluene"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(tabrow(name).second.find("no UNIFAC parameters"), std::string::npos);
    }
}

// The number after a pop-up's caption.
double after(const std::string& popup, const std::string& caption) {
    const std::size_t at = popup.find(caption);
    return at == std::string::npos ? std::nan("") : std::stod(popup.substr(at + caption.size()));
}

// The Henry's law pop-ups of the editing window. The general engine's K
// comes from the record's number (it was asked for compound 0, which ends
// the mixture's list: "UNIFAC K= 0.00E+00" and "UNIFAC (y/x 100) =0." for
// every compound). Benzene's values from tests/unifac/unifac_reference.py:
// gamma 2411.98 at 25 C and 1217.99 at 100 C at x = 0.00001 in water, times
// 95.129 / 760 atm (the vapour-pressure box) and the Antoine pressure at 100
// C, 1.78021 atm: 301.91 and 2168.29.
TEST_F(UnifacPairs, HenryPopupsGiveTheEstimateAndTheMissingPair) {
    const std::string benzene1 = *mousetag(edit(kBenzene), 1);
    EXPECT_NEAR(after(benzene1, "UNIFAC K= "), 301.91, 0.05) << benzene1;
    EXPECT_NEAR(after(benzene1, "UNIFACaqu="), 301.91, 0.05) << benzene1;
    const std::string benzene11 = *mousetag(*ed, 11);
    EXPECT_NEAR(after(benzene11, "UNIFAC (y/x 100) ="), 2168.29, 2168.29 * 1e-3) << benzene11;
    for (int k : {1, 11, 31}) {
        EXPECT_EQ(mousetag(*ed, k)->find("no UNIFAC"), std::string::npos) << k;
        EXPECT_EQ(mousetag(edit(kToluene), k)->find("no UNIFAC"), std::string::npos) << k;
    }

    for (int record : {kPce, kTce}) {
        SCOPED_TRACE(record);
        CompoundEditor& e = edit(record);
        for (int k : {1, 11, 31}) {
            const std::string popup = *mousetag(e, k);
            EXPECT_EQ(popup.size() - popup.rfind(kChloroAlkene), kChloroAlkene.size()) << k << ": " << popup;
        }
    }
}

// "view auto": tetrachloroethylene's K at 100 C, missing from the database,
// comes from its Henry's law at 25 C, not from UNIFAC, and the report says
// why; benzene's says nothing of missing pairs.
TEST_F(UnifacPairs, AutomaticViewSaysWhatTheUnifacValuesLack) {
    autoview(edit(kPce));
    std::vector<std::string> out = lines();
    const auto k100 =
        std::find(out.begin(), out.end(), " The K at 100 C is estimated from Henry's law at 25 C, not from UNIFAC:");
    ASSERT_NE(k100, out.end());
    EXPECT_EQ(*(k100 + 1), "   " + kChloroAlkene + ".");
    EXPECT_EQ(std::count(out.begin(), out.end(), "      unreliable UNIFAC values: " + kChloroAlkene), 1);
    autoview(edit(kBenzene));
    out = lines();
    EXPECT_EQ(std::count_if(out.begin(), out.end(),
                            [](const std::string& l) { return l.find("no UNIFAC parameters") != std::string::npos; }),
              0);
}

} // namespace
} // namespace tarven::compoundtools
