#include "support/resultfixture.h"

#include "core/reportoutput.h"

#include <gtest/gtest.h>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

namespace {

// Ammonia at a barn (1) that drains to an exit (2); the barn's NOC waste
// brings 3 L/s x 40 mg/L = 0.12 g N/s.
struct AmmoniaFarm : ResultProject {
    AmmoniaFarm() : ResultProject("ammonia", 75, 17.03f) {
        waste(1, 3, "NOC40");
        unit(1, 52, 2, "barn").waste = 1;
        resultrec& r1 = results(1);
        r1.nocadd = 0.05f;
        r1.nocloss = 0.02f;
        r1.nocout = 0.15f;
        r1.e = 0.017f;
        r1.eunit = 0.017f;
        setslotvalue(r1, 73, 0.001); // fixation
        unit(2, 46, 2, "outfall");
        results(2).nocout = 0.13f;
        results(2).cout = 0.034f;
        results(2).exitload = 0.034f;
        nitrogenrow(1, 1, 0.002, 0.003, 0.004);
        nitrogenrow(2, 2, 0, 0, 0);
    }
    void run() {
        ReportContext c = context();
        unitmaterialbalance(c, records);
    }
    // The lines from the one that reads `from`.
    std::vector<std::string> from(const std::string& first) const {
        const std::vector<std::string> all = shownlines(report());
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == first) return std::vector<std::string>(all.begin() + static_cast<long>(i), all.end());
        return {};
    }
};

} // namespace

// W = 0.12 (the barn's NOC waste), A = 0.05, X = 0.02, R = 0.13 (the exit's
// organic nitrogen); A + W = 0.17: converted 0.02 / 0.17 = 0.117647, error
// 0.17 - 0.13 - 0.02 = 0.02.
// Emissions: the barn's NH3 0.017 x 14 / 17 = 0.014 g N/s, 100 x 0.014 /
// 0.17 = 8.235294 per cent emitted, its fixation 0.001; the exit's NH3 left
// in the water 0.034 x 14 / 17 = 0.028 g N/s. Emitted 0.014 + 0.003 + 0.002
// + 0.004 = 0.023, 0.023 / 0.17 = 0.135294 of the input (no waste brings
// ammonia); the exit keeps 0.028 + 0.13 = 0.158, 0.929412 of it, which
// leaves 1 - 0.135294 - 0.929412 = -0.064706 as the error.
TEST(UnitBalanceNitrogen, NitrogenBalanceAndEmissionsOfAmmonia) {
    AmmoniaFarm f;
    f.run();
    const std::vector<std::string> expect = {
        "NITROGEN BALANCE",
        "Unit                    waste in     add        remove      remaining",
        "                        (g/s)       (g/s)       (g/s)       (g/s)",
        "________________________________________________________________________________",
        " 1:barn                 1.2E-01     5.E-02      2.E-02      0E+00       (0.15)",
        " 2:outfall              0E+00       0E+00       0E+00       1.3E-01     (0.13)",
        "________________________________________________________________________________",
        "TOTALS                  1.2 E-01    5. E-02     2. E-02     1.3 E-01",
        "Total inlet loading and generation of organic N 1.7 E-01 g/s.",
        "Fraction of organic N converted .117647",
        "Error in overall material balance 2.e-02 g/s",
        "Fraction error in overall material balance .117647",
        "@NEW PAGE",
        "NITROGEN COMPOUND EMISSIONS g/s as N",
        "Unit                    NH3 air     N2O         NO          N2          NH3 remain  Nfix      N emitted",
        "                        (g/s)       (g/s)       (g/s)       (g/s)       (g/s)       (g/s)     (%)",
        "________________________________________________________________________________",
        "1.barn                  0.014       0.003       0.002       0.004       0.           0.001     8.23529",
        "2.outfall               0.          0.          0.          0.          0.028        0.        0.",
        "________________________________________________________________________________",
        "Totals                  0.014       0.003       0.002       0.004       0.028   0.001",
        "The total nitrogen compound emissions are 0.023 g/s",
        "The total nitrogen waste loading is 0.17 g/s: organic N 0.17 g/s and the ammonia N the wastes bring 0. g/s",
        "The nitrogen fixation rate is 0.001 g/s as N",
        "The ammonia the units remove (converted, to control devices, with solids) is 0. g N/s",
        "The residual ammonia in the waste is 0.028 g N/s (0.034 g NH3/s)",
        "The residual organic nitrogen in the waste is 0.13 g N/s",
        "The fraction of nitrogen as emissions 0.13529",
        "The fraction of nitrogen removed as ammonia 0.",
        "The fraction of nitrogen remaining in the waste 0.92941",
        "Fraction error in overall nitrogen balance -.064706",
        "@NEW PAGE",
    };
    std::vector<std::string> got = f.from("NITROGEN BALANCE");
    ASSERT_GE(got.size(), expect.size());
    got.resize(expect.size());
    EXPECT_EQ(got, expect);
    // Every headspace table follows, then the window.
    EXPECT_EQ(shownlines(f.report()).back(), std::string(80, '_'));
    EXPECT_EQ(f.host->log, std::vector<std::string>{"show"});
    // The NOC scan left the nitrogen entering the exit in the working state:
    // the barn's organic nitrogen 0.15 g/s.
    EXPECT_NEAR(f.session->calc.nitrogenstate.tknadded, 0.15, 1e-7);
}

TEST(UnitBalanceNitrogen, EmptyTableAndNoNitrogenInput) {
    {
        AmmoniaFarm f;
        for (auto& row : f.session->calc.nitrogentable) row.fill(0);
        f.run();
        const std::vector<std::string> table = f.from("NITROGEN COMPOUND EMISSIONS g/s as N");
        ASSERT_GE(table.size(), 9u);
        // No species released; the barn's row holds the ammonia it emits,
        // the exit's the ammonia left in its water.
        EXPECT_EQ(table[4], "1.barn                  0.014       0.          0.          0.          0.           0.001     8.23529");
        EXPECT_EQ(table[5], "2.outfall               0.          0.          0.          0.          0.028        0.        0.");
        EXPECT_EQ(table[6], std::string(80, '_'));
        EXPECT_EQ(table[7], "Totals                  0.014       0.          0.          0.          0.028   0.001");
        EXPECT_EQ(table[8], "The total nitrogen compound emissions are 0.014 g/s");
        // The balance still lists both units.
        EXPECT_EQ(f.from("NITROGEN BALANCE")[5].substr(0, 10), " 2:outfall");
    }
    {
        // No NOC waste and nothing added: A + W = 0.
        AmmoniaFarm f;
        f.session->project.units[1].waste = 0;
        f.results(1).nocadd = 0;
        f.run();
        const std::vector<std::string> balance = f.from("NITROGEN BALANCE");
        ASSERT_GE(balance.size(), 10u);
        EXPECT_EQ(balance[8], "Total inlet loading and generation of organic N 0 E+00 g/s.");
        EXPECT_EQ(balance[9], "@NEW PAGE");
        const std::vector<std::string> table = f.from("NITROGEN COMPOUND EMISSIONS g/s as N");
        ASSERT_GE(table.size(), 9u);
        // No percent after the fixation; no summary lines after the totals.
        EXPECT_EQ(table[4], "1.barn                  0.014       0.003       0.002       0.004       0.           0.001");
        EXPECT_EQ(table[7].substr(0, 6), "Totals");
        EXPECT_EQ(table[8], "@NEW PAGE");
    }
}

TEST(UnitBalanceNitrogen, ABatchRunEndsAsTheBatchOutputExpects) {
    {
        // Ammonia: the report ends with the emissions table's "@NEW PAGE".
        AmmoniaFarm f;
        f.session->window.batchmode = 1;
        f.run();
        const std::vector<std::string> all = shownlines(f.report());
        EXPECT_EQ(all.back(), "@NEW PAGE");
        EXPECT_EQ(all[all.size() - 2], "Fraction error in overall nitrogen balance -.064706");
        EXPECT_TRUE(f.host->log.empty());
    }
    {
        // Another compound: the last line is the rule under the mole fractions.
        AmmoniaFarm f;
        f.session->calc.curcompound.number = 4;
        f.session->window.batchmode = 1;
        f.run();
        const std::vector<std::string> all = shownlines(f.report());
        EXPECT_EQ(all.back(), std::string(80, '_'));
        EXPECT_EQ(all[all.size() - 2], " 2> 2    *0 E+00        *0 E+00        0 E+00         0 E+00    0");
        EXPECT_TRUE(f.host->log.empty());
        for (const auto& l : all) EXPECT_NE(l, "NITROGEN BALANCE");
    }
}
