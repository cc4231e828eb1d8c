// The last pages of the detailed unit report: the line variable listing and
// the page that reruns the unit's model with its step lines, the rates, the
// summary results under their captions and the annual note; and that
// viewing the report leaves what a save writes unchanged.
#include "detailfixture.h"

#include "core/projectfiles.h"
#include "core/textutil.h"
#include "reports/unitbalance/unitdetail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

class DetailCalc : public DetailFixture {
protected:
    DetailCalc() {
        caption(153, "emissions (g/s)");
        caption(154, "emissions (Mg/yr)");
        caption(155, "emission per area");
        caption(160, "exit concentration (mg/L)");
        caption(180, "first summary result");
        caption(181, "second summary result");
        results(403, positions({180, 181}));
        results(421, positions({180, 181}));
        name(417, "packed system");
        results(417, positions({180, 181}));
        name(454, "field application");
        name(420, "gas unit");
        name(402, "trench");
        s().calc.curcompound.logkow = 2;
        s().loadunittypes();
    }
    void results(long n, const std::string& list) {
        paramrec r = record(n);
        r.text2 = list;
        write(n, r);
    }
    void report(int unit) {
        s().window.selectedunit = static_cast<std::int16_t>(unit);
        reports::ReportContext c = w.context();
        reports::unitdetailreport(c);
    }
    using DetailFixture::report;
    long count(const std::string& prefix) {
        const std::vector<std::string> all = lines();
        return std::count_if(all.begin(), all.end(),
                             [&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; });
    }
    bool has(const std::string& prefix) { return count(prefix) > 0; }
    // The raw lines stored directly after the last shown line with `prefix`.
    long indexof(const std::string& prefix) {
        for (long i = report().reportcount; i >= 1; --i)
            if (line(i).compare(0, prefix.size(), prefix) == 0) return i;
        return 0;
    }
};

// A manhole fed by its first and third inlet, draining into an exit.
TEST_F(DetailCalc, CollectionUnitPageRatesAndSummaryLines) {
    unitrec& u = w.unit(1, 3, 2, "hub one");
    u.temp = 25;
    u.wflow = 2;
    u.uvent = 100;
    u.cmarea = 20;
    u.waste = 1;
    u.waste3 = 3;
    w.waste(1, 1.5f, "", 10).drop = 30;
    w.waste(1, 1.5f, "", 10).radius = 5;
    w.waste(2, 1, "", 5);
    w.waste(3, 0.5f, "", 4);
    w.unit(2, 5, 2, "exit");
    report(1);

    EXPECT_EQ(count("l open     "), 1);
    EXPECT_TRUE(has("@NEW PAGE"));
    const std::vector<std::string> all = lines();
    const auto page = std::find(all.begin(), all.end(), "DETAILED CALCULATIONS at Unit 1 hub one");
    ASSERT_NE(page, all.end());
    EXPECT_EQ(*(page + 1), "Type: manhole");
    EXPECT_EQ(*(page + 2), "COMPOUND: test solvent");
    // The drops of the first and the third waste; the vent flow estimate of a hub.
    EXPECT_EQ(count("Open waste drop into a hub.__________waste  1 ") +
                  count("Closed or sealed waste drop into the unit.__________waste  1 "),
              1);
    EXPECT_EQ(count("Closed or sealed waste drop into the unit.__________waste  3 ") +
                  count("Open waste drop into a hub.__________waste  3 "),
              1);
    EXPECT_EQ(count("Closed or sealed waste drop into the unit.__________waste  2 ") +
                  count("Open waste drop into a hub.__________waste  2 "),
              0);
    EXPECT_TRUE(has("Vent flow estimation____"));

    // Rates from the rerun's results: MGD = L/s / 0.04381 / 1000,
    // lb/hr = g/s / 453.6 x 3600.
    const resultrec& q = w.results(1);
    EXPECT_NEAR(valueafter(report(), "Waste rate in the unit "), q.uwflow, 1e-4);
    const std::string rate = linestarting(report(), "Waste rate in the unit ");
    EXPECT_NE(rate.find(" (L/s)   " + fmtnum(q.uwflow / 0.04381 / 1000) + " (MGD)"), std::string::npos) << rate;
    const std::string in = linestarting(report(), "compound rate into the unit ");
    EXPECT_EQ(in, trimright("compound rate into the unit " + fmtnum(q.cin) + " (g/s)   " +
                            fmtnum(q.cin / 453.6 * 3600) + " (lb/hr) "));
    EXPECT_EQ(q.uwflow > 0, has("concentration into the unit "));
    EXPECT_TRUE(has("compound rate recovered by controls "));

    // Summary lines: fields 1 and 2, then the four standard results; 80
    // columns each, caption from column 4, value from column 45.
    const std::vector<double>& list = s().calc.resultlist;
    EXPECT_EQ(list[189], q.e);
    EXPECT_NEAR(list[190], 31.536 * q.e, 1e-9 + 1e-6 * q.e);
    EXPECT_NEAR(list[192], q.cout / 2.0 * 1000, 1e-6);
    const long last = report().reportcount;
    const char* captions[] = {"first summary result", "second summary result", "emissions (g/s)",
                              "emissions (Mg/yr)",    "emission per area",     "exit concentration (mg/L)"};
    for (int k = 0; k < 6; ++k) {
        const std::string& l = line(last - 5 + k);
        ASSERT_EQ(l.size(), 80u) << k;
        EXPECT_EQ(l.substr(0, 3), "   ");
        EXPECT_EQ(trimright(l.substr(3, 41)), captions[k]);
        const double value = list[static_cast<std::size_t>(k < 2 ? 171 + k : 189 + (k - 2))];
        EXPECT_EQ(trimright(l.substr(44)), fmtnum(value)) << k;
    }
    EXPECT_EQ(report().printdetails, 0);
}

TEST_F(DetailCalc, TypesThatEndEarly) {
    // A vent link: the listing and its page break, no page.
    w.unit(3, 16, 3, "link").startunit = 1;
    w.unit(1, 3, 1, "hub");
    report(3);
    EXPECT_EQ(lines().back(), "@NEW PAGE");
    EXPECT_FALSE(has("DETAILED CALCULATIONS at Unit"));
    // A free number (type 0): the balances and the listing, no page.
    w.unit(4, 0, 4, "free");
    report(4);
    EXPECT_EQ(lines().back(), "@NEW PAGE");
    EXPECT_FALSE(has("DETAILED CALCULATIONS at Unit"));
    // A diversion: nothing after the input listing.
    w.unit(5, 47, 1, "split").startunit = 1;
    report(5);
    EXPECT_FALSE(has("DETAILED CALCULATIONS at Unit"));
    EXPECT_FALSE(has("l open     "));
}

TEST_F(DetailCalc, FieldApplicationEndsAfterItsModel) {
    w.unit(6, 54, 6, "field");
    report(6);
    EXPECT_TRUE(has("DETAILED CALCULATIONS at Unit 6 field"));
    EXPECT_TRUE(has("Type: field application"));
    EXPECT_FALSE(has("compound rate into the unit "));
    EXPECT_FALSE(has("Waste rate in the unit "));
    EXPECT_FALSE(has("   emissions (g/s)"));
    EXPECT_EQ(report().printdetails, 0);
}

TEST_F(DetailCalc, PackedSystemSetsItsResultsWithoutListingThem) {
    unitrec& u = w.unit(7, 17, 7, "packed");
    u.wflow = 4;
    s().calc.resultlist.assign(401, -1);
    report(7);
    const resultrec& q = w.results(7);
    const std::vector<double>& list = s().calc.resultlist;
    EXPECT_FALSE(has("   first summary result"));
    EXPECT_FALSE(has("   emissions (g/s)"));
    EXPECT_EQ(list[189], q.e);
    EXPECT_NEAR(list[190], 31.536 * q.e, 1e-9 + 1e-6 * q.e);
    EXPECT_EQ(list[191], q.area > 0 ? q.e / q.area / 10000 : list[191]);
    EXPECT_NEAR(list[192], q.cout / 4.0 * 1000, 1e-6);
}

TEST_F(DetailCalc, TreatmentUnitRatesWithAndWithoutFlow) {
    unitrec& u = w.unit(8, 21, 8, "basin");
    u.leng = 25;
    report(8);
    // No flow after recycle: zero flows and no concentration line, the rate
    // into the unit still follows.
    EXPECT_EQ(w.results(8).uwflow, 0);
    EXPECT_TRUE(has("Waste rate in the unit "));
    EXPECT_FALSE(has("concentration into the unit "));
    EXPECT_TRUE(has("compound rate into the unit "));
    // Treatment types skip the first label field.
    EXPECT_FALSE(has("   first summary result"));
    EXPECT_TRUE(has("   second summary result"));

    u.wflow = 3;
    u.waste = 1;
    w.waste(1, 3, "", 10);
    report(8);
    const resultrec& q = w.results(8);
    if (q.uwflow > 0) {
        EXPECT_NEAR(valueafter(report(), "concentration into the unit "), 1000 * q.cin / q.uwflow,
                    1e-4 * 1000 * q.cin / q.uwflow);
    }
}

TEST_F(DetailCalc, GasUnitTakesItsUpstreamGasLoad) {
    w.unit(9, 20, 9, "gas unit");
    report(9);
    EXPECT_FALSE(has("Waste rate in the unit "));
    const resultrec& q = w.results(9);
    EXPECT_EQ(linestarting(report(), "concentration into the unit "),
              "concentration into the unit " + fmtnum(q.yup) + " (mol fraction in gas)");
    EXPECT_EQ(linestarting(report(), "compound rate into the unit "),
              trimright("compound rate into the unit " + fmtnum(q.vup) + " (g/s)   " + fmtnum(q.vup / 453.6 * 3600) +
                        " (lb/hr) "));
}

TEST_F(DetailCalc, TypeWithoutNameAndAStoppedCalculation) {
    w.unit(10, 50, 10, "fifty");
    report(10);
    EXPECT_TRUE(has("Type of unit is"));
    EXPECT_FALSE(has("DETAILED CALCULATIONS at Unit"));

    unitrec& u = w.unit(11, 21, 11, "stopped");
    u.wflow = 1;
    w.results(11).cin = 0.25f;
    s().calc.stopflag = 1;
    report(11);
    EXPECT_EQ(report().printdetails, 0);
    EXPECT_EQ(w.results(11).cin, 0.25f); // the stored results stand
    EXPECT_EQ(linestarting(report(), "compound rate into the unit "),
              trimright("compound rate into the unit " + fmtnum(0.25f) + " (g/s)   " +
                        fmtnum(0.25f / 453.6 * 3600) + " (lb/hr) "));
}

TEST_F(DetailCalc, ConduitStepsOfATrenchAppearTwice) {
    unitrec& u = w.unit(12, 2, 13, "trench");
    u.temp = 20;
    u.wflow = 2;
    u.leng = 1000;
    u.rad = 0.5f;
    u.csectl = 100;
    u.csecth = 50;
    u.uvent = 200;
    w.unit(13, 5, 13, "exit");
    report(12);
    EXPECT_EQ(count("  The length of the run of conduit line is "), 2);
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The rerun stores drop fractions into the waste records and a diverted
// flow as a DIVERT waste: none of it reaches what a save writes.
TEST_F(DetailCalc, ViewingTheReportLeavesTheSavedProjectAlone) {
    unitrec& u = w.unit(1, 3, 2, "hub");
    u.temp = 25;
    u.wflow = 2;
    u.waste = 1;
    u.divert = 3; // its outflow goes into waste 2
    u.rad = 10.16f;
    w.waste(1, 2, "", 10).drop = 40;
    w.waste(1, 2, "", 10).radius = 4;
    s().project.wastes[1].dropfraction = 0.123f; // stale: the rerun writes its own
    w.unit(2, 5, 2, "exit").rad = 10.16f;
    s().project.wastecount = 3;
    const std::string before = dir.file("before.wwd"), after = dir.file("after.wwd");
    ASSERT_FALSE(writeprojectset(s().project, 1, before));
    report(1);
    ASSERT_FALSE(writeprojectset(s().project, 1, after));
    for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"}) {
        SCOPED_TRACE(ext);
        const std::string b = slurp(dir.file(std::string("before") + ext));
        EXPECT_EQ(b, slurp(dir.file(std::string("after") + ext)));
    }
}

} // namespace
} // namespace tarven::testing
