// The detailed unit report's frame (heading, page table, input listing,
// property report by type, the report window) and the phase partitioning of
// a hard pipe connection, worked from the phase fractions the report stores.
#include "detailfixture.h"

#include "engine/driver.h"
#include "reports/unitbalance/unitdetail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

class DetailReport : public DetailFixture {
protected:
    DetailReport() {
        s().calc.curcompound.logkow = 3;
        s().project.compounds[1].logkow = 3;
    }
    void report(int unit) {
        s().window.selectedunit = static_cast<std::int16_t>(unit);
        reports::ReportContext c = w.context();
        reports::unitdetailreport(c);
    }
    using DetailFixture::report;
    bool has(const std::string& prefix) { return !linestarting(report(), prefix).empty(); }
    // The number after `prefix` among the phase concentrations, which follow
    // their heading at the end of the report.
    double phase(const std::string& prefix) {
        const std::vector<std::string> shown = shownlines(report());
        auto l = std::find(shown.begin(), shown.end(), "   The concentration in the phases (ppmw)");
        for (; l != shown.end(); ++l)
            if (l->compare(0, prefix.size(), prefix) == 0) return leadingnumber(std::string_view(*l).substr(prefix.size()));
        return std::nan("");
    }
    // The number after `text` within the line starting with `prefix`.
    double after(const std::string& prefix, const std::string& text) {
        const std::string l = linestarting(report(), prefix);
        const std::size_t at = l.find(text, prefix.size());
        return at == std::string::npos ? std::nan("") : leadingnumber(std::string_view(l).substr(at + text.size()));
    }
};

TEST_F(DetailReport, HeadingPageTableAndWindow) {
    w.unit(7, 3, 7, "hub seven").temp = 30;
    report(7);
    ASSERT_GE(report().reportcount, 4);
    EXPECT_EQ(line(1), "         WASTEWATER TREATMENT UNIT  7  12-31-2005");
    EXPECT_EQ(line(2), "  Fixture plant" + std::string(40 - 13, ' ') + "   test solvent");
    EXPECT_EQ(line(3), "");
    EXPECT_EQ(line(4), "Type of unit is manhole");
    EXPECT_EQ(report().pagetable().front(), '3');
    EXPECT_EQ(w.host->log.back(), "show");
    EXPECT_EQ(report().printdetails, 0);
}

// The report calculates first when the results are not those of the
// project as it stands, whatever the project's flag of a change says; it
// reads them as they are while they are.
TEST_F(DetailReport, CalculatesFirstOnlyWhileTheResultsAreNotTheProjects) {
    w.unit(7, 3, 7, "hub seven").temp = 30;
    int runs = 0;
    // (The session's own calculations: not that of the copy on which the
    // flows every compound starts from are worked out after an edit.)
    s().road.steps.wasteflows = [&runs, &own = s().calc](Engine& e) { runs += &e.calc == &own ? 1 : 0; };
    s().window.selectedunit = 7;
    reports::ReportContext c = w.context();
    reports::unitdetailreport(c);
    EXPECT_EQ(runs, 0) << "the results are the project's";
    s().project.units[7].temp = 31;
    s().project.needupdate = 0;
    reports::unitdetailreport(c);
    EXPECT_EQ(runs, 1) << "the hub changed since";
    ASSERT_TRUE(resultsfresh(s().project, s().calc)) << s().calc.stopnote;
    reports::unitdetailreport(c);
    EXPECT_EQ(runs, 1);
}

// Which units get the property report, and at which temperature.
TEST_F(DetailReport, PropertyReportByType) {
    struct Case {
        int type;
        const char* at; // nullptr: none
    };
    const Case cases[] = {{3, " at 30 deg.C"},  {14, " at 30 deg.C"}, {15, " at 30 deg.C"}, {16, nullptr},
                          {18, nullptr},        {20, nullptr},        {21, " at 12 deg.C"}, {45, " at 12 deg.C"},
                          {46, nullptr},        {47, nullptr},        {52, nullptr}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        unitrec& u = w.unit(9, k.type, 9, "unit");
        u.temp = 30;
        u.leng = 12;
        report(9);
        const std::string l = linestarting(report(), "COMPOUND PROPERTIES OF ");
        if (k.at == nullptr) {
            EXPECT_EQ(l, "");
        } else {
            EXPECT_NE(l.find(k.at), std::string::npos) << l;
        }
        // A hard pipe connection has no input listing.
        EXPECT_EQ(has("Type of unit is "), k.type != 14);
    }
}

// Oil 100, solids 200 and biomass 300 g/s in 2 L/s: 0.6 L/s not water.
TEST_F(DetailReport, HardPipeWithEveryPhase) {
    unitrec& u = w.unit(7, 14, 8, "pipe");
    w.unit(8, 5, 8, "exit");
    u.temp = 30;
    u.wflow = 2;
    u.oil = 100;
    u.solids = 200;
    u.sludge = 300;
    w.results(7).cin = 0.5f;
    w.results(7).cline = 0.5f;
    w.results(7).yearshare = 0.5f;
    s().calc.daysflag = 1; // a seasonal waste in the run
    s().calc.solidscarbon = -1; // solids sorb as biomass does
    report(7);
    const resultrec& q = w.results(7);
    ASSERT_GT(q.fsolids, 0);
    ASSERT_GT(q.fsludge, 0);
    const double cin = 0.5, Ls = cin * q.fsolids, Lb = cin * q.fsludge, Lo = cin * q.foil;
    const double F = static_cast<double>(q.fsolids) + q.fsludge + q.foil, Lw = (1 - F) * cin;
    const double Lsum = Ls + Lb + Lo + Lw;
    const auto near = [](double got, double want) { EXPECT_NEAR(got, want, std::fabs(want) * 1e-4 + 1e-9); };

    EXPECT_TRUE(has("In the partition calculations, the following partition coefficients are used."));
    near(valueafter(report(), " Flow rate of waste liquid "), 2);
    near(valueafter(report(), " Flow rate not water (assume 1 g/cc)"), 0.6);
    near(valueafter(report(), " Flow rate of water "), 1.4);
    near(after(" Flow rate of water ", " L/s,  "), 70);
    EXPECT_FALSE(has("  Water flow minimum in waste is "));
    near(after(" Flow rate of solids ", " g/s,  "), 10);
    near(after(" Flow rate of oil    ", " g/s,  "), 5);
    near(after(" Flow rate of biomass ", " g/s,  "), 15);
    near(valueafter(report(), "Total flow of component     "), 0.5);
    near(valueafter(report(), "Average flow (days corrected) "), 0.25);
    near(valueafter(report(), "  solids flow of component  "), Ls);
    near(valueafter(report(), "  biomass flow of component "), Lb);
    near(valueafter(report(), "  oil flow of component     "), Lo);
    near(valueafter(report(), "  water flow of component   "), Lw);
    near(valueafter(report(), "Sum of component flows        "), Lsum);
    near(valueafter(report(), " The fraction sorbed on solids and oil is "), F);
    near(valueafter(report(), "   solids fraction sorbed   "), Ls / Lsum);
    near(valueafter(report(), "   fraction in water        "), Lw / Lsum);
    near(valueafter(report(), "   Bulk concentration   "), 250);
    near(phase("   solids  "), Ls / 200 * 1e6);
    near(phase("   biomass "), Lb / 300 * 1e6);
    near(phase("   oil     "), Lo / 100 * 1e6);
    near(phase("   water   "), Lw / 1.4 * 1000);
    // The report ends after the phases: no balances.
    EXPECT_EQ(shownlines(report()).back(), "   water   " + fmtnum(Lw / 1.4 * 1000));
}

// 0.6 L/s of oil, solids and biomass in 0.5 L/s: the water is taken as 5 %.
TEST_F(DetailReport, HardPipeWhosePhasesExceedTheFlow) {
    unitrec& u = w.unit(7, 14, 7, "pipe");
    u.temp = 25;
    u.wflow = 0.5f;
    u.oil = 300;
    u.solids = 200;
    u.sludge = 100;
    w.results(7).cin = 0.2f;
    w.results(7).cline = 0.2f;
    // A share of the year left from an earlier run with seasonal wastes: this
    // run has none, so its flow is the average.
    w.results(7).yearshare = 0.5f;
    report(7);
    const resultrec& q = w.results(7);
    const double Lw = (1 - (static_cast<double>(q.fsolids) + q.fsludge + q.foil)) * 0.2;
    EXPECT_NEAR(valueafter(report(), " Flow rate of water "), -0.1, 1e-6);
    EXPECT_NEAR(after(" Flow rate of water ", " L/s,  "), -20, 1e-4);
    EXPECT_NEAR(valueafter(report(), "  Water flow minimum in waste is "), 0.025, 1e-9);
    EXPECT_NEAR(after("  Water flow minimum in waste is ", " L/s,  "), 5, 1e-6);
    EXPECT_FALSE(has("Average flow (days corrected) "));
    EXPECT_NEAR(phase("   water   "), Lw / 0.025 * 1000, std::fabs(Lw / 0.025 * 1000) * 1e-4);
}

TEST_F(DetailReport, HardPipeWithoutFlowLoadOrPhases) {
    // No flow: the report ends after the flow line.
    unitrec& u = w.unit(7, 14, 7, "pipe");
    report(7);
    std::vector<std::string> shown = shownlines(report());
    EXPECT_EQ(shown.back(), "No flow in line.");
    EXPECT_EQ(shown[shown.size() - 2], " Flow rate of waste liquid " + fmtnum(0.0) + " L/s");

    // No load: no fraction lines, but the sum and the sorbed fraction.
    u.wflow = 1;
    u.solids = 50;
    report(7);
    EXPECT_TRUE(has("Sum of component flows        "));
    EXPECT_TRUE(has(" The fraction sorbed on solids and oil is "));
    EXPECT_FALSE(has("   solids fraction sorbed   "));
    EXPECT_FALSE(has("   fraction in water        "));

    // Only water: the bulk and water concentrations.
    u.solids = 0;
    w.results(7).cin = 0.1f;
    report(7);
    shown = shownlines(report());
    const auto heading = std::find(shown.begin(), shown.end(), "   The concentration in the phases (ppmw)");
    ASSERT_EQ(shown.end() - heading, 3);
    EXPECT_EQ(heading[1], "   Bulk concentration   " + fmtnum(100.0f) + " ppmw");
    EXPECT_EQ(heading[2], "   water   " + fmtnum(100.0));
}

} // namespace
} // namespace tarven::testing
