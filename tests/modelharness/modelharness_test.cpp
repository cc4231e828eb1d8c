// Every registered unit model, on generated networks, keeps its result
// record sound: finite values, fractions within 0 to 1, no negative loads,
// and the load that enters equal to what it emits, degrades, keeps, hands
// to its vent link and passes on; and no calculation of values the entry
// paths take stops.
#include "modelharness.h"

#include "core/projectfiles.h"
#include "engine/resultrec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::testing {
namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The first value of the case's units and wastes that the entry paths (the
// property sheet, the imports, a project load) refuse; empty when they take
// them all.
std::string refusedinput(const Project& p) {
    for (int n = 1; n <= p.unitcount; ++n)
        if (std::string bad = unitrecproblem(p.units[at(n)], "unit " + std::to_string(n)); !bad.empty()) return bad;
    for (int n = 1; n <= p.wastecount; ++n)
        if (std::string bad = wasterecproblem(p.wastes[at(n)], "waste " + std::to_string(n)); !bad.empty())
            return bad;
    return {};
}

// What is wrong with the unit's results after the calculation; empty when
// nothing is.
std::vector<std::string> brokeninvariants(HarnessWorld& w, const HarnessCase& c) {
    std::vector<std::string> out;
    const Session& s = w.session();
    const Project& p = s.project;
    const Calc& calc = s.calc;
    const int U = HarnessWorld::unitUnder;
    const resultrec& r = calc.unitresults[at(U)];
    auto fail = [&](const std::string& what) { out.push_back(what); };

    // A stop clears every result, on which every balance below holds: a
    // case that stopped fails unless one of its values is one that the
    // entry paths refuse, which no user's project can hold.
    // Air flows of the collection system with no balanced solution (a
    // drop's or a link's air that has no way in or out) stop the compound
    // as well: such a case is counted as stopped, its check that no figure
    // is left in place of the balance.
    if (calc.faultunit != 0 && calc.stopnote.find("the air flows of the collection system did not converge") !=
                                   std::string::npos) {
        if (!calc.resultsstopped()) fail("the air flows stopped the calculation, yet the results are not stopped");
        for (const std::string& kept : keptfigures(calc, p.unitcount))
            fail(kept + " kept a figure after the air flows stopped the calculation");
        return out;
    }
    if (calc.faultunit != 0) {
        if (refusedinput(p).empty()) {
            std::string why = "the calculation stopped at unit " + std::to_string(calc.faultunit);
            for (const auto& m : w.headless().messages.shown)
                if (m.text.find(" stopped at unit ") != std::string::npos) why += ": " + m.text;
            if (why.find(':') == std::string::npos) why += ": " + calc.stopnote;
            fail(why);
        }
        return out;
    }

    for (int n = 1; n <= p.unitcount; ++n)
        for (const ResultSlot& slot : resultslots())
            if (!std::isfinite(slotvalue(calc.unitresults[at(n)], slot.slot)))
                fail("unit " + std::to_string(n) + " " + std::string(slot.name) + " is not finite");
    if (!out.empty()) return out;

    const struct {
        const char* name;
        double v;
    } fractions[] = {{"fedrop", r.fedrop}, {"fevent", r.fevent}, {"feline", r.feline},
                     {"feunit", r.feunit}, {"fbio", r.fbio},     {"foil", r.foil},
                     {"fsludge", r.fsludge}, {"fsolids", r.fsolids}, {"fsludgekept", r.fsludgekept}};
    constexpr double eps = 1e-6;
    // A drain hub whose opening draws its headspace gas past its water
    // (vin below 0) books in fevent the relative change of that gas, below
    // 0 where the gas gives up compound to the water (the gas a vent link or
    // a gas stream brings joining its headspace): no share of the water.
    const bool hubstage = r.vin < 0;
    for (const auto& f : fractions) {
        if (hubstage && std::string_view(f.name) == "fevent" && f.v < 0) continue;
        if (f.v < -eps || f.v > 1 + eps) fail(std::string(f.name) + " = " + std::to_string(f.v) + " outside 0 to 1");
    }
    const double F = static_cast<double>(r.feunit) + r.fbio + r.fsludgekept;
    if (F > 1 + 1e-5) fail("feunit + fbio + fsludgekept = " + std::to_string(F) + " above 1");

    const struct {
        const char* name;
        double v;
    } loads[] = {{"cwaste", r.cwaste}, {"ewaste", r.ewaste}, {"cin", r.cin},   {"cline", r.cline},
                 {"cout", r.cout},     {"crem", r.crem},     {"eunit", r.eunit}, {"e", r.e},
                 {"econtrol", r.econtrol}, {"fremain", r.fremain}};
    // A load's rounding is weighed against the load the unit apportions:
    // what arrives and what the unit adds (unittrans, e.g. the compound its
    // vent gas brings), the shares summing to 1 within a float's rounding.
    const double scale = std::max({r.cin + std::max(0.0, r.unittrans),
                                   static_cast<double>(r.cwaste), 1e-30});
    for (const auto& l : loads)
        if (l.v < -1e-6 * scale) fail(std::string(l.name) + " = " + std::to_string(l.v) + " g/s is negative");
    if (c.type >= 17 && r.unittrans < -1e-6 * scale) fail("unittrans is negative");

    // The gas a vent link brings to a unit is counted there: a treatment or
    // livestock unit books its compound as its addition (a livestock unit's
    // addition holds what forms in it as well), a collection unit as the
    // gas its links bring (vup), which its models do not take in. A
    // receptor (57) is no source: it sums what the others emit.
    const bool collection = c.type < 16;
    if (c.gasin && (collection || c.type > 17) && !(c.type >= 47 && c.type <= 50) && c.type != 57) {
        const resultrec& g = calc.unitresults[at(HarnessWorld::gasLink)];
        const double arriving = static_cast<double>(g.gmvent) * g.yvent * s.calc.curcompound.mw;
        const double booked = collection ? r.vup : r.unittrans;
        if (booked < arriving * (1 - 1e-5)) {
            std::ostringstream m;
            m << "the gas stream brings " << arriving << " g/s but the unit books " << booked;
            fail(m.str());
        }
    }
    // What vent links bring to a collection unit.
    const double linkgas = collection ? std::max(0.0, r.vup) : 0.0;

    if (c.type >= 17 || c.type == 13) {
        // The stream balance's own account of the unit: what enters (the
        // arriving load, the waste lying in an exposed waste without flow,
        // and the unit's additions) is emitted (to the air, to
        // the control device or through the vent link), degraded, kept with
        // the sludge or in the unit, or passed on to the line and the
        // diversions.
        const double in = static_cast<double>(r.cin) + r.unittrans + linkgas;
        const double handed = c.link ? calc.unitresults[at(HarnessWorld::linkUnit)].vup : 0.0;
        const double diverted = c.diversion ? calc.unitresults[at(HarnessWorld::diversionUnit)].cin : 0.0;
        const double emitted = static_cast<double>(r.e) + r.econtrol + handed;
        // The land units keep their remaining load (g/s) in fremain.
        const double kept = static_cast<double>(r.fsludgekept) * in + r.fremain;
        const double outs = emitted + r.crem + kept + r.cout + diverted;
        if (std::fabs(in - outs) > 1e-6 * std::max(in, outs) + 1e-15) {
            std::ostringstream m;
            m << "balance: in " << in << " (cin " << r.cin << " + unittrans " << r.unittrans 
              << ") but out " << outs
              << " (e " << r.e << " + econtrol " << r.econtrol << " + to the link " << handed << " + crem "
              << r.crem << " + kept " << kept << " + cout " << r.cout << " + diverted " << diverted
              << "); feunit " << r.feunit << ", fbio " << r.fbio;
            fail(m.str());
        }
    } else {
        // A collection unit: its own wastes' load (dropped, vented or into
        // its water) and what vent links bring is emitted (every emission
        // path, the end of its line included), controlled, degraded, handed
        // to its vent link or leaves with the water. What its line's air
        // gives its water (cmtr) adds nothing: that air is the unit's own
        // headspace gas (the outside air its opening lets in, what the links
        // bring and what its water gave off; no unit's line ends at it), so
        // the water leaves with what it takes and the gas that leaves (by
        // the link, at the end of the line) carries that much less.
        const double in = static_cast<double>(r.cwaste) + r.cup + linkgas;
        const double diverted = c.diversion ? calc.unitresults[at(HarnessWorld::diversionUnit)].cin : 0.0;
        // The emission paths as the collection summary adds them up, and
        // the gas the vent link that starts here draws (no emission path of
        // the unit: the gas links carry it on). The generated networks end
        // at an exit, whose gas the link draws from below is clean. A lift
        // station's link takes its share of the air the station lets out,
        // which the station's vent emission (eunit) leaves to it.
        const double emitted = static_cast<double>(r.ewaste) + r.ehub + r.eheadin + r.eunit + r.eheadout + r.eline +
                               r.eendofline;
        const double handed = c.link ? calc.unitresults[at(HarnessWorld::linkUnit)].vup : 0.0;
        const double outs = emitted + r.econtrol + handed + r.crem + r.cout + diverted;
        // The collection units work their emissions out on the gas side
        // (mole fractions times gas flows) and their water on the liquid
        // side: the two agree to 1e-4.
        // A headspace stage runs a water without compound on a weight
        // fraction of 1e-14: its water flow (g/s) times that is the floor.
        const double floor = 1e-14 * 1000 * std::max(0.0f, p.units[at(U)].wflow) * 10 + 1e-15;
        if (std::fabs(in - outs) > 1e-4 * std::max(in, outs) + floor) {
            std::ostringstream m;
            m << "balance: in " << in << " (cwaste " << r.cwaste << " + cup " << r.cup << " + vent links " << linkgas
              << "; cmtr " << r.cmtr << ") but out " << outs << " (e " << r.e << " = ewaste " << r.ewaste << " + ehub " << r.ehub
              << " + eheadin " << r.eheadin << " + eunit " << r.eunit << " + eheadout " << r.eheadout
              << " + eline " << r.eline << " + eendofline " << r.eendofline << "; econtrol " << r.econtrol
              << " + to the link " << handed << " + crem " << r.crem << " + cout " << r.cout << " + diverted "
              << diverted << "); cvent " << r.cvent << ", vin " << r.vin << ", fevent " << r.fevent << ", feunit " << r.feunit
              << ", feline " << r.feline;
            fail(m.str());
        }
    }
    return out;
}

// The world of this test program, opened once.
HarnessWorld& sharedworld() {
    static std::unique_ptr<HarnessWorld> world = std::make_unique<HarnessWorld>();
    return *world;
}

// The seed of case k of a type under the base seed.
std::uint64_t caseseed(std::uint64_t seed, int type, long k) {
    return seed * 1000003ULL + static_cast<std::uint64_t>(type) * 7919ULL + static_cast<std::uint64_t>(k);
}

// The unit's main results, for TARVEN_HARNESS_VERBOSE.
std::string resultline(HarnessWorld& w) {
    const Calc& calc = w.session().calc;
    const resultrec& r = calc.unitresults[at(HarnessWorld::unitUnder)];
    const resultrec& l = calc.unitresults[at(HarnessWorld::linkUnit)];
    std::ostringstream m;
    m << "  cin " << r.cin << " unittrans " << r.unittrans << " e " << r.e << " eunit " << r.eunit << " econtrol "
      << r.econtrol << " feunit " << r.feunit << " fbio " << r.fbio << " cline " << r.cline << " cout " << r.cout
      << " vout " << r.vout << " gmvent " << r.gmvent << " ventgas " << r.ventgas << " yout " << r.yout << " gmout "
      << r.gmout << " gmline " << r.gmline << " gmduct " << r.gmduct << " vin " << r.vin << " ehub " << r.ehub
      << "; link vup " << l.vup << " e " << l.e << " gmvent " << l.gmvent << " yvent " << l.yvent;
    return m.str();
}

// Draws, builds and calculates one case; what is wrong with it.
std::vector<std::string> runcase(HarnessWorld& w, int type, std::uint64_t seed, HarnessCase& c) {
    std::mt19937_64 rng;
    c = drawcase(type, seed, rng);
    w.build(c, rng);
    w.run();
    return brokeninvariants(w, c);
}

class ModelHarness : public ::testing::TestWithParam<int> {};

// TARVEN_HARNESS_CASES cases of every registered type (40 by default) under
// TARVEN_HARNESS_SEED; TARVEN_HARNESS_CASE runs the one case of that seed
// and TARVEN_HARNESS_VERBOSE=1 prints every case with its results.
TEST_P(ModelHarness, EveryCaseKeepsTheBalance) {
    const int type = GetParam();
    HarnessWorld& world = sharedworld();
    ASSERT_TRUE(world.ready);
    const long cases = envnumber("TARVEN_HARNESS_CASES", 40);
    const auto seed = static_cast<std::uint64_t>(envnumber("TARVEN_HARNESS_SEED", 20261212));
    const long only = envnumber("TARVEN_HARNESS_CASE", -1);
    const bool verbose = envnumber("TARVEN_HARNESS_VERBOSE", 0) != 0;
    std::vector<std::uint64_t> seeds;
    if (only >= 0) seeds.push_back(static_cast<std::uint64_t>(only));
    else
        for (long k = 0; k < cases; ++k) seeds.push_back(caseseed(seed, type, k));
    int failed = 0;
    for (std::uint64_t s : seeds) {
        if (failed >= 5) break;
        HarnessCase c;
        const std::vector<std::string> broken = runcase(world, type, s, c);
        if (verbose) std::cout << c.text() << "\n" << resultline(world) << "\n";
        if (broken.empty()) continue;
        ++failed;
        std::string all;
        for (const std::string& b : broken) all += "\n  " + b;
        ADD_FAILURE() << "TARVEN_HARNESS_CASE=" << s << ": " << c.text() << all;
    }
}

std::string typename_(const ::testing::TestParamInfo<int>& info) { return "type" + std::to_string(info.param); }

INSTANTIATE_TEST_SUITE_P(Registered, ModelHarness, ::testing::ValuesIn(registeredtypes()), typename_);

// Cases the harness found broken, each kept whole now that its fault is
// mended.
TEST(ModelHarnessMends, CasesThatBrokeTheBalance) {
    const struct {
        int type;
        std::uint64_t seed;
        const char* fault;
    } cases[] = {
        {22, 20261272957879ULL, "a swept surface without sweep air hands its vent link no gas and lost its emission"},
        {21, 20261272949941ULL, "the gas links took the emission of a treatment unit that handed its link no gas"},
        {40, 20261273100422ULL, "the rectangular clarifier's controlled share passed on with the water as well"},
        {44, 20261273132080ULL, "the waste pile's remaining load was passed on as well"},
        {45, 20261273139992ULL, "the land treatment's remaining load was passed on as well"},
        {19, 20261272934098ULL, "the steam stripper's diversion took its share of the load before the stripping"},
        {19, 20261272934267ULL, "a steam stripper whose feed boils away left less than no water and vent gas, and "
                                "the stripped load reached its vent link at a mole fraction of 0"},
        {3, 20261272807400ULL, "a drain hub's stage put compound into gas that left the hub by no path"},
        {51, 20261273187608ULL, "a small doubling rise of the nitrogen conversion gave 0 times infinity"},
        {17, 20261272918286ULL, "the packed air system that stripped all it was fed emitted 1e-5 more than entered"},
        {17, 777137061ULL, "the packed air system that stripped all it was fed emitted 1e-5 more than entered"},
        {37, 20261273076750ULL, "the packed bed that stripped all it was fed emitted 1e-5 more than entered"},
        {37, 777295355ULL, "the packed bed that stripped all it was fed emitted 1e-5 more than entered"},
        {3, 20261272807438ULL, "a vent link drawing a drain hub's gas took the line's outlet gas, not its opening's"},
        {4, 20261272815318ULL, "a vent link drawing a covered hub's gas took the line's outlet gas, not its opening's"},
        {5, 20261272823245ULL, "a vent link drawing a manhole's gas took the line's outlet gas, not its opening's"},
        {10, 20261272862870ULL, "a vent link drawing an area drain's gas took the line's outlet gas, not its opening's"},
        {12, 20261272878756ULL, "a vent link drawing a sealed headspace took the line's outlet gas, not its opening's"},
        {13, 20261272886921ULL, "an open waterfall hands its vent link no gas, yet the gas links took its emission"},
        {13, 20261272886781ULL, "the open waterfall's emission was lost with a vent link and a water diversion"},
        {36, 777287705ULL, "the settling impoundment's kept sludge share was taken of the load its other paths leave"},
        {36, 5286034ULL, "the settling impoundment's diversions took the dissolved compound by their share of all the "
                         "flow, the stream balance by their share of the water"},
        {2, 20261272799755ULL, "a run's water below a mole fraction of 1e-25 started its co-current steps from 1e-25 "
                               "and left with 43 times its load (feline -42)"},
        {2, 20261272799753ULL, "the same with a water diversion and a gas stream (feline -44)"},
        {2, 20261272799644ULL, "the same behind a vent link without capacity (feline -58)"},
        {2, 20261272799798ULL, "the run's equilibrium stage stripped into the vent flow's moles at 273.16 K, the line "
                               "booked the network's gmline at 273 K"},
        {3, 20261272807569ULL, "the hub's stage stripped into the vent flow's moles, its balance booked the "
                               "network's gmvent"},
        {2, 777018264ULL, "a 0 ppm water below a mole fraction of 1e-25 with a rich gas stream (feline -55)"},
        {2, 777018492ULL, "the run's equilibrium stage at 140 C on other moles than the line's gmline"},
        {2, 20261272799569ULL, "a run that loses 98 % of its load: the exit took what the single-precision line "
                               "fraction left, the run passed on its own figure, 1e-6 apart (no leak)"},
        {2, 20261272799642ULL, "the same at 99.4 % lost"},
        {2, 20261272799769ULL, "the same at 99.5 % lost, 3e-6 apart"},
        {3, 777026175ULL, "the hub's stage at 173 C on other moles than the network's gmvent"},
        {2, 4242032548ULL, "the turbulent film's smooth-wall friction velocity of a 0.1 mm stream ended below 0: "
                           "a negative transfer rate ran the water's load up to infinity"},
        {2, 4242032974ULL, "the gas leaving the run was capped at a mole fraction of 0.5 and the water lost "
                           "what the gas could not take"},
        {2, 777020262ULL, "the same cap, the run's gas drawn by a vent link"},
        {18, 20261272926182ULL, "the condenser booked only the condensate's compound as its addition: the exit "
                                "gas's compound entered by no path"},
        {18, 777144876ULL, "the condenser booked only the condensate's compound as its addition: the exit gas's "
                           "compound entered by no path"},
        {20, 20261272942031ULL, "the gas-phase unit did not book the compound its gas brings"},
        {20, 777160721ULL, "the gas-phase unit did not book the compound its gas brings"},
        {21, 20261272950125ULL, "a load within a float's rounding below 0 was weighed against the water's load "
                                "alone, not the gas's too"},
        {22, 20261272957891ULL, "a load within a float's rounding below 0 was weighed against the water's load "
                                "alone, not the gas's too"},
        {22, 777176788ULL, "a load within a float's rounding below 0 was weighed against the water's load alone, "
                           "not the gas's too"},
        {26, 777208399ULL, "a load within a float's rounding below 0 was weighed against the water's load alone, "
                           "not the gas's too"},
        // The shares a model stores in single precision passed 1 by their
        // rounding; the exit took the load a few parts in ten million of the
        // unit's below zero as its own, and the compound stopped there.
        {19, 20261272934110ULL, "a steam stripper's shares left the exit a load of -3.5e-13 g/s"},
        {21, 20261272949937ULL, "an open surface's shares left the exit a load of -7.6e-13 g/s"},
        {22, 20261272957872ULL, "an open quiescent surface's shares left the exit a load below 0"},
        {44, 20261273132077ULL, "a waste pile's shares left the exit a load below 0"},
        {45, 20261273139998ULL, "a land treatment's shares left the exit a load of -3.8e-11 g/s"},
        {19, 20261272934128ULL, "a steam stripper's shares left the exit a load of -5.6e-11 g/s"},
        {21, 20261272949954ULL, "an open surface's shares left the exit a load of -2.7e-12 g/s"},
        {15, 20261272902586ULL, "a lift station open to the air took its emission as all its water gives off, the "
                                "air its vent link takes included"},
        {15, 20261272902609ULL, "the same with a link that takes part of that air and a water diversion"},
        {15, 777121118ULL, "the same with a rich gas stream through the station"},
        {15, 4242131537ULL, "the same with a link of large capacity"},
        {15, 5286134668ULL, "the same with a gas stream that brings more than the water"},
        {15, 20261272902446ULL, "a lift station pumping 17 L/s without compound gave off 1.2e-10 g/s from the "
                                "1e-14 its headspace stage runs such water on, below the balance's floor"},
        {57, 20261273235042ULL, "the gas a vent link brings to a receptor, which takes in no gas, was let out by no "
                                "path and taken off what livestock units form"},
    };
    HarnessWorld& world = sharedworld();
    ASSERT_TRUE(world.ready);
    for (const auto& k : cases) {
        HarnessCase c;
        const std::vector<std::string> broken = runcase(world, k.type, k.seed, c);
        std::string all;
        for (const std::string& b : broken) all += "\n  " + b;
        EXPECT_TRUE(broken.empty()) << k.fault << "\nTARVEN_HARNESS_CASE=" << k.seed << ": " << c.text() << all;
    }
}

// The swept surface of the first case hands its vent link no gas: it keeps
// its emission as its own (e is its whole emitted share, the link carries
// nothing) and the user is told once.
TEST(ModelHarnessMends, AUnitThatHandsItsLinkNoGasKeepsItsEmission) {
    HarnessWorld& world = sharedworld();
    ASSERT_TRUE(world.ready);
    HarnessCase c;
    EXPECT_TRUE(runcase(world, 22, 20261272957879ULL, c).empty());
    ASSERT_TRUE(c.link);
    const Calc& calc = world.session().calc;
    const resultrec& r = calc.unitresults[at(HarnessWorld::unitUnder)];
    const resultrec& l = calc.unitresults[at(HarnessWorld::linkUnit)];
    EXPECT_GT(r.feunit, 0.5f);
    EXPECT_NEAR(r.e + r.econtrol, r.feunit * (r.cin + r.unittrans), 1e-6 * r.cin);
    EXPECT_EQ(l.vup, 0.0f);
    int told = 0;
    for (const auto& m : world.headless().messages.shown)
        if (m.text.find("no gas: its emission is reported as the unit's own") != std::string::npos) ++told;
    EXPECT_EQ(told, 1);
}

// The lift station of the first type-15 case above is open to the air (its
// "open to the air" parameter, element 7, is 1), pumps the waste's 5.46112
// cm3/s at its water temperature of 25 C and so lets out as much displaced
// air, 5.46112 / 22400 x 273 / 298 = 2.23347e-4 mol/s (no gas reaches its
// headspace up its line or from upstream lines); its vent link, of 237174
// cm3/s, takes all of it. So the station emits nothing of its own, and the
// link carries all that the water gives off (cin - cout) and the compound
// the gas stream brings through the station: 0.309958 L/s of gas at
// 21.4979 C and 0.0120049 ppmv of allyl chloride (MW 76.53), by hand
//   0.309958 / 22.4 x 273 / 294.4979 = 0.0128272 mol/s
//   x 0.0120049e-6 x 76.53 = 1.17846e-8 g/s.
// Before, the gas balance took an open station's emission as all that its
// water gives off, the link's take included: 1.51085e-5 g/s, the link's
// load once more.
TEST(ModelHarnessMends, AnOpenLiftStationEmitsWhatItsLinkLeavesOfTheAirItLetsOut) {
    HarnessWorld& world = sharedworld();
    ASSERT_TRUE(world.ready);
    HarnessCase c;
    EXPECT_TRUE(runcase(world, 15, 20261272902586ULL, c).empty());
    ASSERT_TRUE(c.link);
    ASSERT_TRUE(c.gasin);
    const Session& s = world.session();
    ASSERT_EQ(s.project.units[at(HarnessWorld::unitUnder)].open, 1);
    const resultrec& r = s.calc.unitresults[at(HarnessWorld::unitUnder)];
    const resultrec& l = s.calc.unitresults[at(HarnessWorld::linkUnit)];
    const double MW = s.calc.curcompound.mw;
    ASSERT_EQ(s.project.units[at(HarnessWorld::unitUnder)].temp, 25.0f);
    EXPECT_NEAR(r.ventgas, 5.46112, 1e-4);
    EXPECT_NEAR(r.gmduct, 2.23347e-4, 1e-9);
    const double loss = static_cast<double>(r.cin) - r.cout;
    ASSERT_GT(loss, 1e-6);
    const double stream = 0.309958 / 22.4 * 273 / (21.4979 + 273) * 0.0120049e-6 * MW;
    EXPECT_NEAR(stream, 1.17846e-8, 1e-12);
    EXPECT_NEAR(r.vup, stream, 1e-3 * stream);
    EXPECT_LE(std::fabs(r.e), 1e-6 * loss);
    EXPECT_LE(std::fabs(r.eunit), 1e-6 * loss);
    EXPECT_NEAR(l.vup, loss + stream, 1e-5 * loss);
}

// The gas link of this case brings a receptor, which takes in no gas, a gas
// stream of 135.373 L/s at 5.89013 C and 18.5125 ppmv of benzo[a]pyrene
// (MW 252.31); by hand
//   135.373 / 22.4 x 273 / 278.89013 x 18.5125e-6 x 252.31 = 0.0276320 g/s.
// The link lets it out at the receptor as its end-of-line emission, as a
// link that ends at itself does; before, it was let out by no path.
TEST(ModelHarnessMends, ALinkEndingAtAUnitThatTakesNoGasLetsItsGasOut) {
    HarnessWorld& world = sharedworld();
    ASSERT_TRUE(world.ready);
    HarnessCase c;
    EXPECT_TRUE(runcase(world, 57, 20261273235042ULL, c).empty());
    ASSERT_TRUE(c.gasin);
    const Calc& calc = world.session().calc;
    ASSERT_EQ(calc.faultunit, 0);
    const resultrec& l = calc.unitresults[at(HarnessWorld::gasLink)];
    EXPECT_NEAR(l.eendofline, 0.0276320, 2e-6);
    EXPECT_EQ(l.e, l.eendofline);
    EXPECT_EQ(calc.unitresults[at(HarnessWorld::unitUnder)].e, 0.0f);
}

// A calculation that stops clears every result, and every balance holds on
// the zeros it leaves: the harness fails such a case, unless one of its
// values is one that the entry paths refuse.
TEST(ModelHarnessStops, AStoppedCaseFailsUnlessItsInputIsRefused) {
    HarnessWorld world;
    ASSERT_TRUE(world.ready);
    // The open surface of the case leaves an emission below zero.
    world.session().road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        r.e = r.eunit = -0.5f * r.cin - 1e-3f;
    });
    HarnessCase c;
    const std::vector<std::string> broken = runcase(world, 21, 20261272949937ULL, c);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].rfind("the calculation stopped at unit 1: The calculation of phenol stopped at unit 1 "
                              "(def.open quiescent): its emission e came out as -",
                              0),
              0u)
        << broken[0];

    // The same with the unit's water at -5 C, which no entry path takes.
    std::mt19937_64 rng;
    c = drawcase(21, 20261272949937ULL, rng);
    world.build(c, rng);
    world.session().project.units[at(HarnessWorld::unitUnder)].leng = -5;
    world.run();
    EXPECT_NE(world.session().calc.faultunit, 0);
    EXPECT_TRUE(brokeninvariants(world, c).empty());
}

} // namespace
} // namespace tarven::testing
