// The waste report: the receptor table of waste 1 after a calculation, its
// weather lines, and the flame temperatures of the wastes, the scan checked
// against the formula with a Henry's law constant of the test's own.
#include "compoundtools/compoundreports.h"

#include "dbreportfixture.h"

#include "estimation/groupmethods.h"
#include "unifac/mixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarven::testing {
namespace {

using namespace compoundtools;

class WasteReport : public DatabaseReports {
protected:
    void SetUp() override {
        session.headlessview.compoundlist.clear();
        compoundrec a = filledRecord(1, "benzene", 78.11f, 200.0, 5.0f, "71-43-2");
        a.code1 = fixedText("16:00000000000", compoundfield::code1Width);
        a.antoinea = 6.9f;
        a.antoineb = 1211.0f;
        a.antoinec = 220.8f;
        compoundrec b = filledRecord(2, "nogroups", 60.0f, 10.0, 1.0f);
        compoundrec c = filledRecord(3, "abc", 60.0f, 10.0, 1.0f);
        session.project.compounds[1] = a;
        session.project.compounds[2] = b;
        session.project.compounds[3] = c;
        for (const char* n : {"benzene", "nogroups", "abc"}) session.headlessview.compoundlist.append(n);
        wasterec& w = session.project.wastes[1];
        w.name = "first";
        w.temp = 23;
        w.flow = 2;
        w.color = "7.5 pH";
        w.conc[1] = 100;
        w.conc[2] = 50;
    }
    void receptor(int owner) {
        session.calc.receptors[1].receptorowner = static_cast<std::int16_t>(owner);
        session.calc.receptors[1].conc[1] = 1.5f;
        unitrec& u = session.project.units[static_cast<std::size_t>(owner)];
        u.type = 57;
        u.name = "fence";
        u.leng = 0.5f;   // cm/s
        u.cmr = 90;
        u.cmdrop = 0;
        u.vent = -0.2f;
        u.rad = 18;
        session.project.unitcount = static_cast<std::int16_t>(owner);
        // An earlier receptor unit: the weather is still the owner's.
        session.project.units[2].type = 57;
        session.project.units[2].name = "other";
        session.project.units[2].leng = 500;
    }
};

TEST_F(WasteReport, WithoutACalculationOnlyTheFlameTableWithoutHeadings) {
    session.project.wastes[2].flow = 0; // no line
    session.project.wastes[3].flow = 1; // flow, no compound
    session.project.wastes[3].name = "empty";
    const auto before = session.project.compounds;
    ASSERT_TRUE(cmdwastereport(session));
    const std::vector<std::string> l = lines();
    ASSERT_GE(l.size(), 7u);
    EXPECT_EQ(l[0], "         ESTIMATED EXPLOSIVE WASTE TEMPERATURES");
    EXPECT_EQ(l[4], "  Waste number                  (ppmw)        (Deg. C)     (ppmw)");
    // The table, then what the report stored in the project compounds.
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[6].substr(0, 9), " 3   empt");
    EXPECT_TRUE(trimends(l[7]).empty()) << l[7];
    EXPECT_TRUE(l[8].starts_with("The waste report stored")) << l[8];
    EXPECT_EQ(l[8].find("stored nothing") != std::string::npos, before == session.project.compounds) << l[8];
    EXPECT_EQ(l[6].substr(33), "0.             750.      0.");
    EXPECT_TRUE(session.report.pagetable().empty() || session.report.pagetable()[0] == '0');
    // Waste 1: C is both compounds, TOC counts the one without groups fully
    // as carbon.
    EXPECT_EQ(l[5].substr(33, 4), "150.");
}

TEST_F(WasteReport, ReceptorTableHeadsEveryPage) {
    receptor(4);
    ASSERT_TRUE(cmdwastereport(session));
    const std::vector<std::string> l = lines();
    EXPECT_EQ(session.report.pagetable()[0], '6');
    EXPECT_EQ(l[1], "         Waste 1 at 23. Deg.C   pH= 7.5   03-04-2026");
    // One line per compound with a name of four characters or more.
    EXPECT_EQ(l[6].substr(0, 12), "1    benzene");
    EXPECT_EQ(l[7].substr(0, 13), "2    nogroups");
    EXPECT_EQ(l[8], "________________________________________________________");
    EXPECT_EQ(l[9], "Name of the receptor: fence");
    EXPECT_EQ(l[11], "Wind speed (10 m,m/s):  .01");
    EXPECT_EQ(l[12], "Wind angle from north (degrees clockwise):  90");
    EXPECT_EQ(l[13], "Stability of the wind:  4");
    EXPECT_EQ(l[14], "Reflection factor:  1");
    EXPECT_EQ(l[15], "Temperature of the wind:  18 deg.C");
    EXPECT_EQ(l[6].substr(90, 9), "1.500E+00");
    // At 23 C the partition coefficient is 0.000734 Hyx: Hyx from the
    // stored constant carried to 23 C by the Antoine ratio (benzene is
    // neither acid nor base, so the pH changes nothing).
    const compoundrec& a = session.project.compounds[1];
    const double ratio = std::pow(10.0, -1211.0 / (23.0 + 220.8) + 1211.0 / (25.0 + 220.8));
    const double Hyx = 55555.0 * a.hl * ratio;
    EXPECT_NEAR(std::stod(l[6].substr(60, 9)) / (0.000734 * Hyx), 1.0, 2e-3);
    // E = 18 Hyx c / M.
    EXPECT_NEAR(std::stod(l[6].substr(75, 9)) / (18.0 * Hyx * 100.0 / 78.11), 1.0, 2e-3);
}

TEST_F(WasteReport, PHThatIsNoNumberIsZero) {
    receptor(4);
    session.project.wastes[1].color = "acidic";
    ASSERT_TRUE(cmdwastereport(session));
    EXPECT_EQ(lines()[1], "         Waste 1 at 23. Deg.C   pH= 0.   03-04-2026");
}

// A Henry's law constant of the test's own: 1e-4 atm-m3/mol growing tenfold
// every 100 C.
double stubhenry(EstimationContext&, double T, int) { return 1e-4 * std::pow(10.0, T / 100.0); }

TEST_F(WasteReport, FlameScanAgainstTheFormula) {
    const compoundrec benzene = session.project.compounds[1];
    compoundrec work;
    unifac::UnifacMixture mix(session.databases.unifac);
    PropWorkList wl;
    Report scratch;
    EstimationContext ctx{work, mix, session.databases, wl, scratch, headless.messages};
    std::array<unifac::mixcomprec, unifac::kMaxComponents + 1> comps{};
    const double G = groupconstant(mix, comps, benzene, session.databases.compounds);
    ASSERT_GT(G, 0.0);
    const double K = G / (1.8 * 30 * 0.29);
    const double c = 2000.0;
    int expected = 750;
    for (int T = -40; T <= 750; ++T)
        if (K * c * stubhenry(ctx, T, 1) / 78.11 / (1500.0 - T) > 1.0) {
            expected = T;
            break;
        }
    ASSERT_LT(expected, 750);
    ASSERT_GT(expected, -40);
    EXPECT_EQ(flametemperature(ctx, {benzene}, {c}, 0.0, stubhenry), expected);
    // As an acid of Ka 1e-5 at pH 7 only 1 / (1 + 100) of it volatilises.
    compoundrec acid = benzene;
    acid.hydroka = 1e-5f;
    acid.tail[5] = 'k';
    const double share = 1.0 / (1.0 + static_cast<double>(acid.hydroka) / 1e-7);
    int acidic = 750;
    for (int T = -40; T <= 750; ++T)
        if (K * c * share * stubhenry(ctx, T, 1) / 78.11 / (1500.0 - T) > 1.0) {
            acidic = T;
            break;
        }
    ASSERT_GT(acidic, expected);
    EXPECT_EQ(flametemperature(ctx, {acid}, {c}, 7.0, stubhenry), acidic);
    EXPECT_EQ(flametemperature(ctx, {acid}, {c}, 0.0, stubhenry), expected);
    // A compound without groups adds nothing: no flame up to 750.
    EXPECT_EQ(flametemperature(ctx, {session.project.compounds[2]}, {c}, 0.0, stubhenry), 750);
}

} // namespace
} // namespace tarven::testing
