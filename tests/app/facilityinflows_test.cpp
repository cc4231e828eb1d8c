// What enters a facility and what stays in it, run unattended on small
// plants and checked against figures worked out by hand: the sludge a
// settling impoundment keeps is the batch file's "remaining" and part of
// the unit's own balance; the compound a gas stream brings through a vent
// link is part of what enters, once, whether the link ends at a treatment
// unit or at a livestock unit that forms the compound itself.
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/sheetedits.h"

#include "engine/sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// Grams per second as the batch file's pounds per year: a year of 365.25
// days, a pound of 453.592 g.
constexpr double lbperyear = 365.25 * 86400 / 453.592;

// The sheets `name`.unt, .cmp and .was of the fixture folder `plant`, with
// `unitedits` made to the units sheet and `wasteedits` to the wastes sheet,
// run as "auto[name]": it ends well, writes nothing to auto.err, and every
// compound's batch line closes by its own columns.
std::unique_ptr<FacilityRun> runplant(const std::string& plant, const std::string& name,
                                      const std::vector<SheetEdit>& unitedits = {},
                                      const std::vector<SheetEdit>& wasteedits = {}) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetswith(plant, name, sheets, unitedits, wasteedits);
    auto run = std::make_unique<FacilityRun>(name, sheets);
    EXPECT_EQ(run->status, 0) << run->file("auto.err");
    EXPECT_EQ(run->file("auto.err"), "");
    return run;
}

// The batch file of `run`, its lines checked to close; `compounds` lines.
BatchFile closedbatch(const FacilityRun& run, const std::string& name, std::size_t compounds) {
    const BatchFile batch = batchfile(run.file("auto[" + name + "].out"));
    EXPECT_EQ(batch.lines.size(), compounds) << run.file("auto[" + name + "].out");
    expectlinesclose(batch);
    return batch;
}

// The settling pond (settling-pond/pond.*): 10 L/s with 2000 ppm solids and
// 5 ppm each of benzene, ethylbenzene and phenol into a pond whose solids
// settle (line 2, field 20), with a water diversion (line 3) that draws a
// quarter of the water (field 14) to the outfall.
//
// By hand: the pond and its diversion hold 20 g/s of solids in the 10 L/s,
// whose water is 9.98 L/s (the solids as 0.02 L/s); a compound of log Kow
// k sorbs on them with the partition 10^(0.67 k - 2.61) L/g, so R = 20 x
// that / 9.98 and the sorbed share is R / (1 + R) (benzene .1162,
// ethylbenzene .3882, phenol .0460). Of what is sorbed the pond keeps what
// the diversion does not draw: 1 - 2.5 / 10 = .75 of it. Each compound
// enters at 0.05 g/s, 3478.6 lb/yr; ethylbenzene's kept sludge is .75 x
// .3882 x 0.05 = 0.01456 g/s, 1012.7 lb/yr.
//
// Before, the kept sludge was in no column: the batch lines said 0
// remaining and missed what enters by it (ethylbenzene 334.5 emitted,
// 2131.4 leaving at the exits of 3478.6 entering: 29 % short; benzene 8.7 %,
// phenol 3.5 %), and the pond's own balance missed it as well.
struct PondCase {
    const char* what;
    std::vector<SheetEdit> edits;
    double kept; // the share of the sorbed load the pond keeps
};

TEST(SettlingPond, TheSludgeItKeepsIsRemainingInTheFacilityAndInThePond) {
    const PondCase cases[] = {
        {"a quarter of the water diverted", {}, 0.75},
        // The diversion's line made an exit of its own that nothing reaches.
        {"no diversion", {{3, 2, "46"}, {3, 3, "0"}, {3, 4, "2"}, {3, 14, ""}}, 1.0},
        {"the solids pass on", {{2, 20, "0"}}, 0.0},
    };
    for (const PondCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = runplant("settling-pond", "pond", c.edits);
        const BatchFile batch = closedbatch(*run, "pond", 3);
        Session& s = *run->s;
        for (int k = 1; k <= 3; ++k) {
            const compoundrec& compound = s.project.compounds[static_cast<std::size_t>(k)];
            const std::string name(trimright(compound.name));
            SCOPED_TRACE(name);
            const double entering = 5 * 10 / 1000.0; // g/s
            const double R = 20 * std::pow(10.0, 0.67 * compound.logkow - 2.61) / 9.98;
            const double kept = c.kept * R / (1 + R) * entering;

            const auto line = batch.bycompound.find(name);
            ASSERT_NE(line, batch.bycompound.end());
            EXPECT_NEAR(line->second.entering, entering * lbperyear, 1e-6 * entering * lbperyear);
            EXPECT_NEAR(line->second.remaining, kept * lbperyear, 1e-5 * entering * lbperyear);

            // The same compound calculated again in the session: the sums
            // and the pond's own balance count the kept sludge as removed in
            // the unit, and the pond's balance closes.
            updatewith(s, k);
            const compoundsumrec sums = findsums(s.project, s.calc);
            EXPECT_NEAR(sums.sumRemain, kept / entering, 1e-5);
            const unitbalance pond = balanceofunit(s.project, s.calc, 1);
            EXPECT_NEAR(pond.entering, entering, 1e-6 * entering);
            EXPECT_NEAR(pond.removed, kept, 1e-5 * entering);
            EXPECT_NEAR(pond.leaving(), pond.entering, batchdigits * entering);
        }
    }
}

// A gas stream: a waste tagged "GAS" at a drain hub (gas-streams/, waste 2,
// 2 L/s at 20 C) feeds the vent link that starts at the hub, which carries
// it to a treatment unit (basin.*: an aerated basin) or to a livestock unit
// (barn.*: the manure pit below a dairy barn, which forms ammonia of its
// own). The water (waste 1) enters at the hub too.
//
// By hand: the gas is 2 / (22.4 x 293 / 273) = 0.08319 mol/s, so c ppmv of a
// compound of molecular weight M bring 0.08319 x c x 1e-6 x M g/s: benzene's
// 100 ppmv 6.498e-4 g/s, 45.2 lb/yr. What enters is that and what the water
// brings: in the basin's 10 L/s 5 ppm, 0.05 g/s; in the barn's 0.5 L/s 5 ppm
// of benzene, 50 of ammonia.
//
// Before, no entering column counted the gas: the basin's lines did not
// close (benzene 2701.4 emitted and 822.5 at the exit of 3478.6 entering,
// 1.3 % more leaving than entering), and at the pit the gas counted as
// what the pit forms: the barn's lines gave 173.9 lb/yr of benzene entering
// where 219.1 enter, and the ammonia the pit forms was 0.307839 g/s where it
// forms 0.307811.
struct GasCase {
    const char* name;
    double waterflow;                        // L/s
    std::map<std::string, double> water;     // ppm
    std::map<std::string, double> gas;      // ppmv
};

TEST(GasStreams, WhatAGasStreamBringsEntersOnceWhereverItsLinkEnds) {
    const GasCase cases[] = {
        {"basin", 10, {{"benzene", 5}, {"toluene", 5}}, {{"benzene", 100}, {"toluene", 50}}},
        {"barn", 0.5, {{"benzene", 5}, {"ammonia", 50}}, {{"benzene", 100}, {"ammonia", 20}}},
    };
    const double mols = 2 / (22.4 * 293 / 273);
    for (const GasCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runplant("gas-streams", c.name);
        const BatchFile batch = closedbatch(*run, c.name, c.water.size());
        Session& s = *run->s;
        // The same sheets with the gas stream's flow 0 (waste 2, line 7).
        const auto nogas = runplant("gas-streams", c.name, {}, {{7, 2, "0"}});
        const BatchFile without = closedbatch(*nogas, c.name, c.water.size());
        for (int k = 1; k <= static_cast<int>(c.water.size()); ++k) {
            const compoundrec& compound = s.project.compounds[static_cast<std::size_t>(k)];
            const std::string name(trimright(compound.name));
            SCOPED_TRACE(name);
            const double water = c.water.at(name) * c.waterflow / 1000;
            const double gas = mols * c.gas.at(name) * 1e-6 * compound.mw;
            const auto line = batch.bycompound.find(name);
            ASSERT_NE(line, batch.bycompound.end());
            EXPECT_NEAR(line->second.entering, (water + gas) * lbperyear, 1e-6 * (water + gas) * lbperyear);
            const auto dry = without.bycompound.find(name);
            ASSERT_NE(dry, without.bycompound.end());
            EXPECT_NEAR(dry->second.entering, water * lbperyear, 1e-6 * water * lbperyear);

            // What livestock units form is the same with the gas stream and
            // without it: the pit forms ammonia from the cows' nitrogen,
            // whatever the gas brings it.
            updatewith(s, k);
            const compoundsumrec sums = findsums(s.project, s.calc);
            updatewith(*nogas->s, k);
            const compoundsumrec drysums = findsums(nogas->s->project, nogas->s->calc);
            EXPECT_NEAR(sums.sumWaste, water + gas, 1e-6 * (water + gas));
            EXPECT_NEAR(sums.sumGeneration, drysums.sumGeneration, 1e-6 * (drysums.sumGeneration + water));
            if (name == "ammonia") EXPECT_GT(sums.sumGeneration, 0.1);
            else EXPECT_EQ(sums.sumGeneration, 0);
        }
    }
}

} // namespace
} // namespace tarven::testing
