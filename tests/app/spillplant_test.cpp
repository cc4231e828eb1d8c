// A plant with a spill held in containment: an exposed waste that no water
// flows through, whose waste lies there for a month, draining into a basin
// that a waste flows through, on to the outfall. The compound of the waste
// lying in the spill is what it brings: before, no column of the batch file
// counted it as entering, the spill emitted out of nothing and its
// calculation stopped on the facility's balance.
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace tarven::testing {
namespace {

constexpr int spill = 1, basin = 2, outfall = 3;

// The spill: 5 m x 5 m, 0.1 m deep, density 1, one month, molecular weight
// 99, at 25 C, its waste 1 (no flow; 500 ppm benzene, 200 ppm phenol). The
// basin: 10 m x 10 m, 1 m deep, flow through (exposure time 0), its waste 2
// (2 L/s of 5 ppm of both).
constexpr const char* basinline =
    "2\t35\t0\t3\t0\t0\t2\t0\t0\t0\tbasin\t25\t100\t10\t10\t1\t0\t1\t0\t99\t0\t0\t0\t0\t0\t0\t0\t0\t7\t200\t100\r\n";
void writeplant(const std::string& folder, const std::string& second = basinline) {
    std::ofstream(folder + "spill.unt", std::ios::binary)
        << "1\t1\t-999\t30\t0\t0\t90\t0\t0\t1000\t600\r\n"
           "1\t35\t0\t2\t0\t0\t1\t0\t0\t0\tspill\t25\t100\t5\t5\t0.1\t0\t1\t1\t99\t0\t0\t0\t0\t0\t0\t0\t0\t7\t100\t100\r\n"
        << second
        << "3\t46\t0\t3\t0\t0\t0\t0\t0\t0\toutfall\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t300\t100\r\n";
    std::ofstream(folder + "spill.cmp", std::ios::binary) << "1\tbenzene\t95\t0\r\n2\tphenol\t130\t0\r\n";
    // Name, solids, oil, dissolved solids, second name, temperature, flow,
    // tag, drop, radius, then the concentrations (ppm) of compounds 1 and 2.
    std::ofstream(folder + "spill.was", std::ios::binary)
        << "spill\tbasin feed\r\n0\t0\r\n0\t0\r\n0\t0\r\n\t\r\n25\t25\r\n0\t2\r\n\t\r\n0\t0\r\n0\t0\r\n"
           "500\t5\r\n200\t5\r\n";
}

// g/s to lb/yr: a year of 365.25 days, 453.592 g a pound.
constexpr double lbPerYear = 365.25 * 24 * 3600 / 453.592;

// The plant with `second` as unit 2's line, run unattended; it calculates
// without a word.
std::unique_ptr<FacilityRun> runplant(const std::string& second = basinline) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    writeplant(sheets, second);
    auto run = std::make_unique<FacilityRun>("spill", sheets);
    EXPECT_EQ(run->status, 0);
    EXPECT_EQ(run->file("auto.err"), "");
    return run;
}

// The compound's batch line: what enters is `entering` g/s, and its columns
// add up to it.
void expectcloses(const BatchFile& batch, const std::string& compound, double entering) {
    SCOPED_TRACE(compound);
    ASSERT_TRUE(batch.bycompound.count(compound));
    const BatchLine& b = batch.bycompound.at(compound);
    ASSERT_FALSE(b.stopped) << b.text;
    EXPECT_NEAR(b.entering, entering * lbPerYear, 1e-6 * entering * lbPerYear) << b.text;
    const double leaving = b.emitted + b.removed + b.remaining + b.control + b.exits;
    EXPECT_NEAR(leaving, b.entering, 1e-5 * b.entering) << b.text;
}

TEST(SpillPlant, TheWasteLyingExposedEntersEveryBalance) {
    const auto run = runplant();
    // The spill's load, C x depth x area over a month of 2,629,800 s, and the
    // basin's waste, C x flow (g/s).
    struct Expected {
        const char* compound;
        double lying, fed;
    } expected[] = {
        {"benzene", 500 * 0.1 * 25 / 2629800.0, 5 * 2 / 1000.0},
        {"phenol", 200 * 0.1 * 25 / 2629800.0, 5 * 2 / 1000.0},
    };
    const BatchFile batch = batchfile(run->file("auto[spill].out"));
    ASSERT_EQ(batch.lines.size(), 2u);
    for (const Expected& x : expected) {
        expectcloses(batch, x.compound, x.lying + x.fed);
        // The spill emits part of what lies there, and the rest leaves at
        // the outfall.
        EXPECT_GT(batch.bycompound.at(x.compound).emitted, 0);
        EXPECT_GT(batch.bycompound.at(x.compound).exits, 0);
    }

    // Phenol, as Update calculates it: the spill's own waste is what lies
    // there, it emits part of it and passes the rest on to the basin, which
    // takes it in beside its own waste. (Benzene evaporates whole within
    // the month.)
    updatewith(*run->s, 2);
    const Calc& c = run->s->calc;
    ASSERT_EQ(c.resultstate, Calc::Results::Complete) << c.stopnote;
    const Expected& x = expected[1];
    ASSERT_EQ(c.curcompound.name.substr(0, 6), x.compound);
    const resultrec& s = c.unitresults[spill];
    const resultrec& b = c.unitresults[basin];
    const double lying = x.lying;
    EXPECT_NEAR(s.cexposed, lying, 1e-6 * lying);
    EXPECT_NEAR(s.cwaste, lying, 1e-6 * lying);
    EXPECT_NEAR(s.cin, lying, 1e-6 * lying);
    EXPECT_GT(s.e, 0);
    EXPECT_GT(s.cout, 0);
    EXPECT_NEAR(static_cast<double>(s.e) + s.cout, lying, 1e-6 * lying);
    EXPECT_NEAR(b.cup, s.cout, 1e-6 * s.cout);
    EXPECT_NEAR(b.cwaste, x.fed, 1e-6 * x.fed);
    EXPECT_EQ(c.unitresults[outfall].exitload, c.unitresults[outfall].cout);
}

// Two spills in a row, neither fed by a flow: what the first leaves passes
// on to the second, which emits its share of it beside its own waste's.
// The second lies 2 m x 2 m, 0.05 m deep, for half a month, on waste 1 too.
TEST(SpillPlant, ASpillBelowASpill) {
    const auto run = runplant("2\t35\t0\t3\t0\t0\t1\t0\t0\t0\tsecond spill\t25\t100\t2\t2\t0.05\t0\t1\t0.5\t99\t0\t0\t0"
                              "\t0\t0\t0\t0\t0\t7\t200\t100\r\n");
    const BatchFile batch = batchfile(run->file("auto[spill].out"));
    for (const auto& [compound, conc] : {std::pair{"benzene", 500.0}, std::pair{"phenol", 200.0}})
        expectcloses(batch, compound, conc * 0.1 * 25 / 2629800.0 + conc * 0.05 * 4 / (0.5 * 2629800.0));
    // Phenol: the second spill takes in what the first passes on.
    updatewith(*run->s, 2);
    const Calc& c = run->s->calc;
    ASSERT_EQ(c.resultstate, Calc::Results::Complete) << c.stopnote;
    const resultrec& first = c.unitresults[spill];
    const resultrec& second = c.unitresults[basin];
    ASSERT_GT(first.cout, 0);
    EXPECT_NEAR(second.cup, first.cout, 1e-6 * first.cout);
    const double in = static_cast<double>(second.cexposed) + second.cup;
    EXPECT_NEAR(second.cin, in, 1e-6 * in);
    EXPECT_NEAR(static_cast<double>(second.e) + second.cout, in, 1e-6 * in);
}

// The spill laid as another unit type keeps nothing of the waste that lay
// there: nothing enters, nothing is emitted.
TEST(SpillPlant, AnotherTypeKeepsNoWasteLying) {
    const auto run = runplant();
    Session& s = *run->s;
    updatewith(s, 1);
    ASSERT_GT(s.calc.unitresults[spill].cexposed, 0);
    s.project.units[spill].type = 22; // an open surface: without water it works nothing out
    updatewith(s, 1);
    ASSERT_EQ(s.calc.resultstate, Calc::Results::Complete) << s.calc.stopnote;
    const resultrec& r = s.calc.unitresults[spill];
    EXPECT_EQ(r.cexposed, 0);
    EXPECT_EQ(r.cwaste, 0);
    EXPECT_EQ(r.e, 0);
}

} // namespace
} // namespace tarven::testing
