// The all-compound sums through the session's road (the collection,
// treatment and livestock models the program registers), over the data
// files of the build: on every core they equal those of one thread, unit
// results and messages included.
#include "sessionfixture.h"

#include "engine/driver.h"
#include "engine/sums.h"
#include "engine/system.h"
#include "session/compoundestimates.h"
#include "unifac/groupdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace tarven::testing {
namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

class SumsRoad : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        std::string error;
        ASSERT_TRUE(unifac::loadunifac(s->databases.datafolder, s->databases.unifac, error)) << error;
        ASSERT_TRUE(s->databases.classdefaults.openReadOnly(s->databases.datafolder + Databases::kClassDefaultsName,
                                                            kCompoundRecLength));
    }

    // Waste 1 (5 L/s at 25 C with oil and solids) into the drain hub 1, then
    // the manhole 2, the open surface 3, the circular clarifier 4 and the
    // covered surface 6 to the exit 7; the water diversion 5 takes a fifth
    // of what passes the open surface to the covered surface. The units but
    // the open surface and the diversion take their parameters from the
    // defaults of the parameter database.
    // Compounds: master records 9 to 8 + `count` with their missing properties
    // estimated, at 1 to `count` ppm.
    void network(int count) {
        Project& p = s->project;
        auto unit = [&](int n, int type, int end) -> unitrec& {
            unitrec& u = p.units[at(n)];
            u.type = static_cast<std::uint8_t>(type);
            u.endunit = static_cast<std::int16_t>(end);
            u.name = "unit " + std::to_string(n);
            if (n > p.unitcount) p.unitcount = static_cast<std::int16_t>(n);
            return u;
        };
        unit(1, 3, 2).waste = 1;
        unit(2, 5, 3);
        // The open surface: 25 C, kl 1e-5, 20 m by 5 m, 1 m deep, vent air
        // 0.01, an oil film of 0.1 cm of molecular weight 282, biomass 0.1.
        unitrec& surface = unit(3, 21, 4);
        surface.leng = 25;
        surface.rad = 1e-5f;
        surface.cmr = 20;
        surface.cmdrop = 5;
        surface.cmarea = 1;
        surface.vent = 0.01f;
        surface.csecth = 0.1f;
        surface.csectl = 282;
        surface.dp = 0.1f;
        surface.pH = 7;
        surface.stat1 = 1;
        unit(4, 25, 6);
        unitrec& d = unit(5, 47, 6);
        d.startunit = 3;
        d.rsv4 = 0.2f;
        d.stat1 = 1;
        unit(6, 22, 7);
        unit(7, 46, 7);
        wasterec& w = p.wastes[1];
        w.name = "plant";
        w.flow = 5;
        w.temp = 25;
        w.oil = 20;
        w.solids = 200;
        p.wastecount = 1;
        for (int k = 1; k <= count; ++k) {
            p.compounds[at(k)] = s->databases.compounds.master(8 + k);
            w.conc[at(k)] = static_cast<float>(k);
            view().compoundlist.append(p.compounds[at(k)].name);
            s->calc.curcompound = p.compounds[at(k)];
            s->calc.editslot = static_cast<std::int16_t>(k);
            std::int16_t hascode = 0;
            autoprops(*s, hascode);
        }
        s->platform.events.giveTurn();
    }
};

TEST_F(SumsRoad, EveryCoreGivesWhatOneThreadGives) {
    constexpr int count = 8;
    struct Run {
        std::vector<compoundsumrec> sums;
        std::vector<resultrec> results;
        std::vector<std::string> messages;
    };
    std::vector<Run> runs;
    for (int threads : {1, 4}) {
        s = std::make_unique<Session>(headless.platform());
        headless.messages.shown.clear();
        SessionTest::SetUp();
        SetUp();
        network(count);
        Engine e = s->engine();
        setsums(e, s->compoundsums, count, SumsThreads{threads});
        ASSERT_EQ(s->project.sumsvalid, 2);
        Run r;
        for (int k = 1; k <= count; ++k) r.sums.push_back(s->compoundsums.sums(k));
        r.results.assign(s->calc.unitresults.begin(), s->calc.unitresults.end());
        r.messages = messages();
        runs.push_back(std::move(r));
    }
    // The models did work: every compound entered, and some emitted.
    int emitting = 0;
    for (int k = 1; k <= count; ++k) {
        EXPECT_NEAR(runs[0].sums[at(k - 1)].sumWaste, 5.0 * k / 1000, 1e-6) << k;
        if (runs[0].sums[at(k - 1)].sumEmis > 0) ++emitting;
    }
    EXPECT_GT(emitting, count / 2);
    EXPECT_EQ(runs[0].sums, runs[1].sums);
    EXPECT_TRUE(runs[0].results == runs[1].results);
    EXPECT_EQ(runs[0].messages, runs[1].messages);
}

TEST_F(SumsRoad, TheSameAsTheCompoundsOneAfterAnotherInPlace) {
    // The compounds calculated one after another in place give the sums of
    // the preparation, whose compounds all start from what the first left.
    // The one thing this network carries from one compound to the next is
    // its air-flow pressures: every calculation converges them again from
    // where the one before left them, within the tolerance (1 cm3/s), so the
    // sums agree to that, not to the last bit.
    constexpr int count = 8;
    network(count);
    Engine e = s->engine();
    s->calc.compoundindex = 1;
    s->calc.curcompound = s->project.compounds[1];
    totalcalculate(e);
    std::vector<compoundsumrec> inplace;
    for (int k = 1; k <= count; ++k) {
        clearhead(s->calc);
        calccompounds(e, k);
        inplace.push_back(findsums(s->project, s->calc));
    }
    s->project.sumsvalid = 0;
    setsums(e, s->compoundsums, count, SumsThreads{4});
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE("compound " + std::to_string(k));
        const compoundsumrec& a = s->compoundsums.sums(k);
        const compoundsumrec& b = inplace[at(k - 1)];
        auto same = [](float x, float y) { EXPECT_NEAR(x, y, 1e-3 * std::max(std::abs(x), std::abs(y))); };
        for (auto f : {&compoundsumrec::sumannual, &compoundsumrec::sumWaste, &compoundsumrec::sumGeneration,
                       &compoundsumrec::sumcollect, &compoundsumrec::sumcontrol, &compoundsumrec::sumEmis,
                       &compoundsumrec::sumExit, &compoundsumrec::sumRemov, &compoundsumrec::sumAds,
                       &compoundsumrec::sumRemain})
            same(a.*f, b.*f);
        EXPECT_EQ(a.sumWaste, b.sumWaste);
    }
}

} // namespace
} // namespace tarven::testing
