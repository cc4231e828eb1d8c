// Gas that goes round through two vent links, and gas that goes round beside
// water that goes round: the plants as the user gives them, each run through
// "auto[NAME]", through facility_summary, and its saved set loaded and
// calculated as Update does.
// - Loops of two links through a steam stripper: the refinery's stripper and
//   API separator linked both ways (fixture
//   vent-links/refinery-loop-stripper-separator.unt), its lift station and
//   stripper linked both ways, and the pharma plant's stripper and trickling
//   filter linked both ways. Before, 2-butanone stopped on a load cline below
//   0 at the stripper, and dichloromethane on gas the stripper took in that
//   its links did not carry: the stream balance took the gas the links
//   bring the column as a share of all it held, which the water it brings
//   now may make more than that gas.
// - The refinery with a link from the stripper to the separator beside its
//   shipped links and the clarifier's water recycled to the lift station
//   (vent-links/refinery-link-stripper-to-separator-recycle-0.5.unt): 19.4
//   g/s go round for 0.2 g/s that enter, and 2-butanone stopped on the
//   rounding of the single-precision loads, 4.92e-06 % of what goes round.
// - The chemical plant's aeration basin and equalization tank venting into
//   each other: toluene and trichloroethylene stopped on a unit residue of
//   12.2 % and 13.9 % at the tank, naming no link, though the basin's water
//   lets part of the gas out of the loop.
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/sheetedits.h"
#include "support/tabtext.h"

#include "engine/facilitybalance.h"
#include "engine/sums.h"
#include "engine/system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {
namespace {
namespace gasloopsteady {

namespace fs = std::filesystem;

std::size_t at(int u) { return static_cast<std::size_t>(u); }

std::string fixture(const std::string& path) { return readFile(std::string(TARVEN_FACILITY_FIXTURES) + path); }

// A vent link added to a units sheet: its number, start and end units and
// design flow (cm3/s).
struct AddedLink {
    int number, start, end;
    const char* flow;
};

// The units sheet `text` with the links `added`, each a copy of the line of
// vent link `model` with its own number, ends, name and design flow.
std::string withlinks(const std::string& text, int model, const std::vector<AddedLink>& added) {
    std::string out = text, modelline;
    for (const std::string& line : crlflines(text)) {
        const std::vector<std::string> f = tabfields(line);
        if (f.size() > 13 && f[0] == std::to_string(model) && f[1] == "16") modelline = line;
    }
    EXPECT_NE(modelline, "") << "no vent link " << model;
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    for (const AddedLink& l : added)
        out += ventlinkline(tabfields(modelline), l.number, l.start, l.end, l.flow) + "\r\n";
    return out;
}

// The sheets of plant folder `plant` named `name` in `folder`, the units
// sheet replaced by `unt`.
void sheetsof(const std::string& plant, const std::string& name, const std::string& folder, const std::string& unt) {
    for (const char* ext : {".cmp", ".was"})
        fs::copy_file(std::string(TARVEN_FACILITY_FIXTURES) + plant + "/" + name + ext, folder + name + ext);
    std::ofstream(folder + name + ".unt", std::ios::binary) << unt;
}

// The plant `name` of `sheets` run as the user gives it: "auto[NAME]" ends
// as the plant without the links does (`status`, and `notes`, the
// auto.err of the plant's own sheets, are the same), every compound has a
// batch line that closes by sums made here and no compound stops;
// facility_summary too, with every row of its treatment summary adding to
// 1; and the saved set, loaded and calculated as Update does, gives every
// compound figures that close, `check` looking at each besides.
void expectclosed(const std::string& name, const std::string& sheets, int compounds, int status,
                  const std::string& notes, const std::function<void(const Session&)>& check = {}) {
    FacilityRun run(name, sheets);
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.file("auto.err"), notes);
    const BatchFile batch = batchfile(run.file("auto[" + name + "].out"));
    EXPECT_EQ(batch.lines.size(), static_cast<std::size_t>(compounds));
    for (const auto& [compound, line] : batch.bycompound) EXPECT_FALSE(line.stopped) << compound;
    expectlinesclose(batch);
    const FacilitySummary summary = facilitysummaryof(name, sheets);
    EXPECT_EQ(summary.status, status) << summary.output;
    EXPECT_EQ(summary.errors, notes);
    summary.expectrowsaddtoone();
    EXPECT_EQ(summary.units.size(), static_cast<std::size_t>(compounds)) << summary.output;
    updateeverycompound(run.work + name + ".wwd", compounds, check);
}

// What the plant's own sheets write to auto.err, and their exit status.
struct Plain {
    int status;
    std::string notes;
};
Plain plainrun(const std::string& plant, const std::string& name) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetsof(plant, name, sheets, fixture(plant + "/" + name + ".unt"));
    FacilityRun run(name, sheets);
    return {run.status, run.file("auto.err")};
}

// A plant's sheets with links laid (`unt`), which should end as the plant's
// own sheets do, each compound closing (expectclosed).
struct PlantCase {
    const char* what;
    const char* plant;
    const char* name;
    std::string unt;
    int compounds;
    std::function<void(const Session&)> check = {};
};
void expectplantcloses(const PlantCase& k) {
    SCOPED_TRACE(k.what);
    const Plain plain = plainrun(k.plant, k.name);
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetsof(k.plant, k.name, sheets, k.unt);
    expectclosed(k.name, sheets, k.compounds, plain.status, plain.notes, k.check);
}

// The loads of a run's results: what link `l` carries (g/s).
double carried(const Session& s, int l) {
    const resultrec& r = s.calc.unitresults[at(l)];
    return static_cast<double>(r.gmvent) * r.yvent * s.calc.curcompound.mw;
}

// What the vent links that end at unit `unit` carry to it (g/s), link
// `except` left out.
double broughtto(const Session& s, int unit, int except) {
    double v = 0;
    for (int l = 1; l <= s.project.unitcount; ++l) {
        const unitrec& u = s.project.units[at(l)];
        if (u.type == 16 && u.endunit == unit && u.startunit != unit && l != except) v += carried(s, l);
    }
    return v;
}

// The loop of the refinery's stripper (6) and API separator (5), worked out
// by hand on the shares of the compound last calculated: of all the
// separator holds (W, what its water brings, e, what links from outside the
// loop bring it, and x, what the stripper's link `fromstripper` brings) it
// passes on the share p to the stripper in its water and the share q to its
// link `tostripper` (0: none); the stripper strips the share f of its water
// (that and w, what water from other units brings it) into its link, which
// takes on the gas its other links bring as well (q of the separator's and
// h from outside the loop): x = f (p (W + e + x) + w) + q (W + e + x) + h,
// so x = ((f p + q) (W + e) + f w + h) / (1 - f p - q).
std::function<void(const Session&)> stripperloop(int fromstripper, int tostripper = 0) {
    return [=](const Session& s) {
        constexpr int separator = 5, stripper = 6;
        const resultrec& sep = s.calc.unitresults[at(separator)];
        const resultrec& strip = s.calc.unitresults[at(stripper)];
        const double W = sep.cin, e = broughtto(s, separator, fromstripper);
        const double held = W + sep.unittrans;
        ASSERT_GT(held, 0);
        const double p = sep.cout / held, q = tostripper ? carried(s, tostripper) / held : 0.0, f = strip.fe;
        const double h = broughtto(s, stripper, tostripper);
        double w = 0;
        for (int u = 1; u <= s.project.unitcount; ++u)
            if (u != separator && s.project.units[at(u)].endunit == stripper) w += s.calc.unitresults[at(u)].cout;
        const double g = f * p + q;
        ASSERT_LT(g, 1);
        const double x = (g * (W + e) + f * w + h) / (1 - g);
        // Within the rounding of the loads, some parts in 1e8 of what enters,
        // and of the shares read here: each is kept in single precision (6e-8
        // each time it is stored, some three stores in g), which the loop
        // raises by 1 / (1 - g), some 600 times where it carries 500 times
        // what enters.
        const double rounding = 1e-7 * systeminput(s.project, s.calc);
        const double room = (1e-5 + 3e-7 / (1 - g)) * x + rounding;
        EXPECT_NEAR(sep.unittrans, x + e, room);
        EXPECT_NEAR(carried(s, fromstripper), x, room);
        EXPECT_NEAR(strip.cin, sep.cout + w, 1e-6 * held);
        // Nothing below 0 in what the stripper passes on.
        EXPECT_GE(strip.cline, 0);
        EXPECT_GE(strip.cout, 0);
    };
}

TEST(GasLoopSteady, LoopsOfTwoLinksThroughTheSteamStripperSettleAtTheirSteadyState) {
    const std::string refinery = fixture("refinery-plant/hand.unt");
    const std::string pharma = fixture("pharma-plant/pharmasheets2.unt");
    const PlantCase cases[] = {
        {"the stripper and the API separator", "refinery-plant", "hand",
         fixture("vent-links/refinery-loop-stripper-separator.unt"), 3, stripperloop(12, 13)},
        {"the lift station and the stripper", "refinery-plant", "hand",
         withlinks(refinery, 13, {{14, 3, 6, "3000"}, {15, 6, 3, "3000"}}), 3, {}},
        {"the stripper and the trickling filter", "pharma-plant", "pharmasheets2",
         withlinks(pharma, 13, {{15, 4, 5, "200"}, {16, 5, 4, "200"}}), 4, {}},
    };
    for (const PlantCase& k : cases) expectplantcloses(k);
}

// What goes round in the refinery with the stripper's vapour led to the
// separator and the clarifier's water recycled to the lift station settles
// far inside the balance check: for the compound whose link carries a
// hundred times what enters round the loop (2-butanone), what is left of
// the facility's balance is a tenth of its tolerance or less.
TEST(GasLoopSteady, GasBesideAWaterRecycleSettlesFarInsideTheBalanceCheck) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetsof("refinery-plant", "hand", sheets, fixture("vent-links/refinery-link-stripper-to-separator-recycle-0.5.unt"));
    bool roundsmuch = false;
    expectclosed("hand", sheets, 3, 0, "", [&roundsmuch](const Session& s) {
        const FacilitySides sides = facilitysides(s.project, s.calc);
        if (!(carried(s, 14) > 50 * sides.entering)) return;
        roundsmuch = true;
        const double scale = std::max(std::fabs(sides.entering), std::fabs(sides.leaving));
        EXPECT_LE(std::fabs(sides.entering - sides.leaving),
                  0.1 * balanceTolerance * scale + balancefloor(s.project));
    });
    // 2-butanone's link carries some hundred times what enters.
    EXPECT_TRUE(roundsmuch);
}

// The chemical plant (without its water recycle) with the equalization
// tank's vent link (23) led back to the aeration basin, whose own link (11)
// vents into the tank: the basin's water takes part of the gas out of the
// loop, and every compound gets figures.
TEST(GasLoopSteady, TheBasinAndTheTankVentingIntoEachOtherAreCalculated) {
    const std::string unt = fixture("chem-plant/chem-no-water-recycle.unt");
    ASSERT_EQ(tabfields(crlflines(unt).at(23)).at(0), "23");
    ASSERT_EQ(tabfields(crlflines(unt).at(23)).at(3), "7");
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetsof("chem-plant", "chem", sheets, editedsheet(unt, {{24, 4, "1"}}));
    expectclosed("chem", sheets, 5, 0, "", [](const Session& s) {
        // What the loop carries is the loop's steady state: the basin
        // takes in what the tank's link carries, the tank what the basin's.
        const double rounding = 1e-7 * systeminput(s.project, s.calc);
        EXPECT_NEAR(s.calc.unitresults[1].vup, carried(s, 23), 1e-5 * carried(s, 23) + rounding);
        EXPECT_NEAR(s.calc.unitresults[8].vup, carried(s, 11), 1e-5 * carried(s, 11) + rounding);
    });
}

// The chemical plant as laid: the aeration basin's link (11) carries its
// gas to the equalization tank, which is worked out before the basin (the
// water runs from the tank to the basin), beside the return sludge and the
// water recycle. For every compound, the tank (and every unit vent links
// end at) takes in what the links carry within the rounding of its own
// loads, 1e-6 of what enters it, however small these are beside the
// facility's. Before, what goes round was taken as settled within the
// rounding of the facility's loads: the stripper recovers nearly all the
// toluene (0.22 of 0.24 g/s), and the tank, with 1.35e-4 g/s entering it,
// took in 1.5e-10 g/s less than link 11 carried (1.1e-6 of its load);
// trichloroethylene's 2.8e-6 of its load.
TEST(GasLoopSteady, AUnitTakesInWhatItsLinksCarryWithinTheRoundingOfItsOwnLoads) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetsof("chem-plant", "chem", sheets, fixture("chem-plant/chem.unt"));
    expectclosed("chem", sheets, 5, 0, "", [](const Session& s) {
        const std::vector<LinkDelivery> deliveries = linkdeliveries(s.project, s.calc);
        bool tank = false;
        for (const LinkDelivery& d : deliveries) {
            SCOPED_TRACE(s.calc.curcompound.name + " at unit " + std::to_string(d.unit));
            tank = tank || (d.unit == 8 && d.link == 11);
            const double entering = balanceofunit(s.project, s.calc, d.unit).entering;
            EXPECT_NEAR(d.taken, d.carried, 1e-6 * entering + 1e-15);
        }
        EXPECT_TRUE(tank);
    });
}

// Loops of links through the pharma plant's vent condenser (unit 10), beside
// a water recycle from the activated sludge basin (6) back to the manhole (2):
// - the condenser and manhole MH-1 linked both ways: the manhole lets out at
//   its openings the gas the condenser sends it, as it does where its link
//   leads back to it along collection units. Before, it carried that gas on
//   to the condenser, the air going round grew with every pass, and aniline
//   stopped on gas the condenser took in that its links did not carry;
// - the steam stripper on a water recycle, with the separator's gas brought
//   to it: the load the recycle brings back lost the share of that gas,
//   which leaves with the vapour, not the water (refinery, stripper and API
//   separator linked both ways, the clarifier's water recycled to the lift
//   station). Before, phenol stopped at the stripper, 1.07e-6 of its load
//   missing.
TEST(GasLoopSteady, LoopsBesideAWaterRecycleThroughTheCondenserOrTheStripperClose) {
    const auto recycle = [](int number, int start, int end, const char* share) {
        return tabline({std::to_string(number), "47", std::to_string(start), std::to_string(end), "0", "0", "0", "0",
                        "0", "0", "recycle", "0.2", "1", share}) +
               "\r\n";
    };
    const std::string pharma = fixture("pharma-plant/pharmasheets.unt");
    const std::string refinery = fixture("refinery-plant/hand.unt");
    for (const char* share : {"0.5", "0.9"}) {
        SCOPED_TRACE(std::string("recycle ") + share);
        const PlantCase cases[] = {
            {"MH-1 and the condenser", "pharma-plant", "pharmasheets",
             withlinks(pharma, 13, {{15, 2, 10, "5000"}, {16, 10, 2, "5000"}}) + recycle(17, 6, 2, share), 4},
            {"the API separator and the stripper", "refinery-plant", "hand",
             withlinks(refinery, 13, {{14, 5, 6, "5000"}, {15, 6, 5, "5000"}}) + recycle(16, 7, 3, share), 3},
        };
        for (const PlantCase& k : cases) expectplantcloses(k);
    }
}

// The refinery's stripper (unit 6) vents into the API separator (5) by its
// link, with a second link laid from the stripper to another unit beside
// it: the stripper hands all its gas to its lowest-numbered link, and the
// other draws outside air alone. That link carries nothing round: every
// compound closes, the stripper's link carries the loop's steady state, and
// the second link none of the compound; the run is told once that the
// second link carries none of the stripper's gas. Before, 2-butanone
// stopped at the second link: "of every gram of the compound it carries, 1 g
// come back to it".
TEST(GasLoopSteady, ASecondLinkFromTheStripperCarriesNothingRound) {
    const std::string withlink12 = fixture("collection-lines/refinery-vent-link-12-from-stripper.unt");
    const struct {
        std::string what, unt;
        int first, second;
        std::string firstname, secondname;
    } cases[] = {
        {"link 15 to drain hub A", fixture("refinery-plant/refinery-stripper-second-link-to-hub-A.unt"), 14, 15,
         "loop 6 to 5", "loop 6 to 1"},
        {"to drain hub A at 10 cm3/s", withlinks(withlink12, 13, {{14, 6, 1, "10"}}), 12, 14, "vent LS to API sep",
         "link 6 to 1"},
        {"to drain hub B", withlinks(withlink12, 13, {{14, 6, 2, "6792"}}), 12, 14, "vent LS to API sep", "link 6 to 2"},
        {"to the lift station", withlinks(withlink12, 13, {{14, 6, 3, "6792"}}), 12, 14, "vent LS to API sep",
         "link 6 to 3"},
        {"to the API separator", withlinks(withlink12, 13, {{14, 6, 5, "6792"}}), 12, 14, "vent LS to API sep",
         "link 6 to 5"},
        {"to the equalization tank", withlinks(withlink12, 13, {{14, 6, 7, "6792"}}), 12, 14, "vent LS to API sep",
         "link 6 to 7"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetsof("refinery-plant", "hand", sheets, k.unt);
        const std::string note = "The vent link unit " + std::to_string(k.second) + " (" + k.secondname +
                                 ") carries none of what unit 6 (steam stripper) gives off to its gas: the unit hands "
                                 "it all to the lowest-numbered vent link that starts at it, unit " +
                                 std::to_string(k.first) + " (" + k.firstname +
                                 "). Lead one vent link from the unit, or lead this one from another unit.\r\n";
        const auto loop = stripperloop(k.first);
        expectclosed("hand", sheets, 3, 1, note, [&](const Session& s) {
            EXPECT_EQ(carried(s, k.second), 0);
            loop(s);
        });
    }
}

// The refinery's stripper (unit 6) venting into the API separator (5), beside
// the clarifier's water recycled to the lift station (3), with gas brought
// into the stripper from outside the loop or water led into it: the stripper
// is worked out where the separator's water reaches it, so that the link
// that leads its gas back up to the separator stays the loop's way back.
// Every compound closes at the loop's steady state, worked out by hand with
// the gas brought in. Before, the stripper was worked out first, where the
// gas or the water from outside reached it, the loop's gas came round within
// the pass, and 2-butanone stopped: at the stripper, the facility 0.0205 %
// short (a link from drain hub A into the stripper, recycle 0.5), or on a
// loop said to give back 1.6545 g of every gram it carries (recycle 0.9).
TEST(GasLoopSteady, GasOrWaterLedIntoTheStripperOnALoopWithARecycleCloses) {
    const std::string hubinto = fixture("refinery-plant/refinery-link-hub-A-into-stripper-recycle-0.5.unt");
    const std::string recycle05 = fixture("vent-links/refinery-link-stripper-to-separator-recycle-0.5.unt");
    // The stripper and the separator linked both ways (links 12 and 13), the
    // sludge line made a water recycle to the lift station.
    const auto bothways = [](const char* share) {
        return editedsheet(fixture("vent-links/refinery-loop-stripper-separator.unt"),
                           {{12, 2, "47"}, {12, 4, "3"}, {12, 14, share}});
    };
    const PlantCase cases[] = {
        {"a link from drain hub A, recycle 0.5", "refinery-plant", "hand", hubinto, 3, stripperloop(14)},
        {"a link from drain hub A, recycle 0.9", "refinery-plant", "hand", editedsheet(hubinto, {{12, 14, "0.9"}}), 3,
         stripperloop(14)},
        {"a link from drain hub B, recycle 0.9", "refinery-plant", "hand",
         editedsheet(hubinto, {{12, 14, "0.9"}, {16, 3, "2"}}), 3, stripperloop(14)},
        {"both ways and a link from drain hub A, recycle 0.5", "refinery-plant", "hand",
         withlinks(bothways("0.5"), 13, {{14, 1, 6, "12.15"}}), 3, stripperloop(12, 13)},
        {"both ways and a link from drain hub A, recycle 0.9", "refinery-plant", "hand",
         withlinks(bothways("0.9"), 13, {{14, 1, 6, "1000"}}), 3, stripperloop(12, 13)},
        {"drain hub B's water led into the stripper, recycle 0.5", "refinery-plant", "hand",
         editedsheet(recycle05, {{3, 4, "6"}}), 3, stripperloop(14)},
    };
    for (const PlantCase& k : cases) expectplantcloses(k);
}

// A load that leaves the loop's balance still stops the compound: with a
// share of what the stripper's link carries lost at the end of every pass
// (a hundredth, and 2e-6, some 2e-4 of what enters the facility, far above
// the rounding of the loads), 2-butanone stops at a unit whose balance does
// not close, and hexane, which the loop carries little of, calculates.
TEST(GasLoopSteady, ALoadLostOnTheLoopStillStops) {
    for (const float kept : {0.99f, 0.999998f}) {
        SCOPED_TRACE(kept);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetsof("refinery-plant", "hand", sheets,
                 fixture("refinery-plant/refinery-link-hub-A-into-stripper-recycle-0.5.unt"));
        FacilityRun run("hand", sheets);
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        run.rerun([kept](Session& s) {
            const auto links = s.road.steps.gaslinks;
            s.road.steps.gaslinks = [=](Engine& e) {
                links(e);
                if (trimright(e.calc.curcompound.name) == "2-butanone") e.calc.unitresults[14].yvent *= kept;
            };
        });
        EXPECT_EQ(run.status, 1);
        const std::vector<std::string> err = crlflines(run.file("auto.err"));
        ASSERT_EQ(err.size(), 1u) << run.file("auto.err");
        EXPECT_TRUE(err[0].starts_with("The calculation of 2-butanone stopped at ")) << err[0];
        EXPECT_NE(err[0].find(": its balance does not close: "), std::string::npos) << err[0];
        const BatchFile batch = batchfile(run.file("auto[hand].out"));
        EXPECT_TRUE(batch.bycompound.at("2-butanone").stopped);
        EXPECT_FALSE(batch.bycompound.at("hexane").stopped);
    }
}

// The town with a vent link from manhole MH-1 (unit 3) to the junction box
// (6) of 50,000 to 200,000 cm3/s, alone and with a link back, and the
// secondary clarifier's water (or the primary's) recycled at 0.9 to the lift
// station (5): the junction box's headspace, swept by the link's air, ties
// the lift station's line air to it, and the load the lift station worked on
// swung from pass to pass, closing by some 15 % a pass. Before, the passes
// ended with the lift station some parts in 1e5 off what reached it, and
// chloroform, ethylbenzene and 2-butanone stopped at the lift station, the
// equalization tank or the aeration basin.
TEST(GasLoopSteady, ALinkIntoTheJunctionBoxBesideARecycleOfNineTenthsCloses) {
    const auto recycle = [](int number, int start, int end) {
        return tabline({std::to_string(number), "47", std::to_string(start), std::to_string(end), "0", "0", "0", "0",
                        "0", "0", "recycle", "0.2", "1", "0.9"}) +
               "\r\n";
    };
    const std::string town = fixture("town-plant/town.unt");
    for (const char* flow : {"50000", "200000"})
        for (const int from : {10, 8}) {
            SCOPED_TRACE(std::string(flow) + " cm3/s, recycle from unit " + std::to_string(from));
            const PlantCase cases[] = {
                {"the link alone", "town-plant", "town", withlinks(town, 13, {{15, 3, 6, flow}}) + recycle(16, from, 5), 4},
                {"with a link back", "town-plant", "town",
                 withlinks(town, 13, {{15, 3, 6, flow}, {16, 6, 3, flow}}) + recycle(17, from, 5), 4},
            };
            for (const PlantCase& k : cases) expectplantcloses(k);
        }
}

// The town with the junction box's headspace (a covered sump, unit 6) swept
// by large link air beside a water recycle from the secondary clarifier
// (10) to the lift station (5): the loop of links MH-2 -> junction box ->
// MH-2 (fixture town-plant/town-loop-mh2-junction-box-recycle-0.9),
// a link from the odour control (12) into the junction box, and the primary
// clarifier's air (8) led to the lift station. The first pass works the
// lift station out on the load the recycle brings back before any unit's
// losses, some nine times what reaches it once they settle, and the
// junction box's water took up from that gas more than the settled lines
// then brought it. Before, chloroform and ethylbenzene stopped at the
// junction box on an emission below 0 ("-1.80808e-05" for the fixture).
// Every unit's emission and headspace mixture is 0 or more.
TEST(GasLoopSteady, TheJunctionBoxSweptByLinkAirBesideARecycleIsNeverBelowZero) {
    const auto recycle = [](int number, const char* share) {
        return tabline({std::to_string(number), "47", "10", "5", "0", "0", "0", "0", "0", "0", "water recycle", "0",
                        "0", share}) +
               "\r\n";
    };
    const std::string town = fixture("town-plant/town.unt");
    // The primary clarifier's vent link (13) led to the lift station.
    const auto clarifier = [&town](const char* flow) { return editedsheet(town, {{14, 4, "5"}, {14, 14, flow}}); };
    const auto nonenegative = [](const Session& s) {
        for (int u = 1; u <= s.project.unitcount; ++u) {
            SCOPED_TRACE(s.calc.curcompound.name + " at unit " + std::to_string(u));
            EXPECT_GE(s.calc.unitresults[at(u)].e, 0.0f);
            EXPECT_GE(s.calc.unitresults[at(u)].yunit, 0.0f);
        }
    };
    const PlantCase cases[] = {
        {"the loop MH-2 -> junction box -> MH-2, recycle 0.9", "town-plant", "town",
         fixture("town-plant/town-loop-mh2-junction-box-recycle-0.9.unt"), 4, nonenegative},
        {"odour control -> junction box 100,000 cm3/s, recycle 0.9", "town-plant", "town",
         withlinks(town, 13, {{15, 12, 6, "100000"}}) + recycle(16, "0.9"), 4, nonenegative},
        {"odour control -> junction box 1,000,000 cm3/s, recycle 0.5", "town-plant", "town",
         withlinks(town, 13, {{15, 12, 6, "1000000"}}) + recycle(16, "0.5"), 4, nonenegative},
        {"primary clarifier -> lift station 300,000 cm3/s, recycle 0.8", "town-plant", "town",
         clarifier("300000") + recycle(15, "0.8"), 4, nonenegative},
        {"primary clarifier -> lift station 1,000,000 cm3/s, recycle 0.9", "town-plant", "town",
         clarifier("1000000") + recycle(15, "0.9"), 4, nonenegative},
    };
    for (const PlantCase& k : cases) expectplantcloses(k);
}

// The chemical plant with its fields drawn at 0.1 to 3 times their values
// (fixture chem-plant/chem-fields-drawn): the
// line of MH-P2 (unit 15) takes up trichloroethylene from air drawn up it,
// and a sweep with the water and one against it gave it loads that differ
// in their last places, each handing the other its own. Before, the sweeps
// ended on "The loads of the collection lines did not settle in 200 sweeps
// ...", naming no place; every sweep after repeats the two, and the plant
// is calculated.
TEST(GasLoopSteady, LineSweepsThatRepeatTwoStatesEnd) {
    expectplantcloses({"the chemical plant drawn", "chem-plant", "chem",
                       fixture("chem-plant/chem-fields-drawn.unt"), 5});
}

// The pharma plant with its steam stripper (pharmasheets2) and the vent
// condenser's condensate (unit 10) led to the covered tank (3) or to the
// stripper (4), with vent links from the stripper to manhole MH-1 (2) and
// from MH-1 to the condenser: what goes round passes through the links, the
// manhole's line air and the condensate's water. Before, the gas-loop
// solver took the links' loads for all that goes round, its probes left the
// water and the line air of the probe before, and dichloromethane stopped at
// the tank 797 % over, methanol and toluene at the links.
TEST(GasLoopSteady, ALoopThroughTheCondensateWaterSettles) {
    const std::string pharma = fixture("pharma-plant/pharmasheets2.unt");
    for (const char* end : {"3", "4"}) {
        SCOPED_TRACE(std::string("condensate to unit ") + end);
        expectplantcloses({"the stripper, MH-1 and the condenser", "pharma-plant", "pharmasheets2",
                           withlinks(editedsheet(pharma, {{11, 4, end}}), 13, {{15, 4, 2, "5000"}, {16, 2, 10, "5000"}}),
                           4});
    }
}

// The pharma plant's vent condenser (unit 10) vented into the covered
// equalization tank (3), whose own link (13) vents into the condenser: each
// passes on all the gas its links bring it, so the air going round grows
// with every pass and has no steady state. Every compound stops once, at
// the tank's link, saying so and what to change. Before, the loads crept up
// with the air and aniline stopped on a balance that did not close.
TEST(GasLoopSteady, AnAirLoopWithNoWayOutStopsNamingTheLink) {
    for (const char* flow : {"500", "50000"}) {
        SCOPED_TRACE(flow);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetsof("pharma-plant", "pharmasheets", sheets,
                 withlinks(fixture("pharma-plant/pharmasheets.unt"), 13, {{15, 10, 3, flow}}));
        FacilityRun run("pharmasheets", sheets);
        EXPECT_EQ(run.status, 1);
        const std::string err = run.file("auto.err");
        const BatchFile batch = batchfile(run.file("auto[pharmasheets].out"));
        ASSERT_EQ(batch.lines.size(), 4u) << err;
        for (const auto& [compound, line] : batch.bycompound) {
            EXPECT_TRUE(line.stopped) << compound;
            const std::string stop = "The calculation of " + compound +
                                     " stopped at unit 13 (tank vent to conde): the air it carries goes round a loop "
                                     "of vent links that lets none of it out: every unit of the loop passes on all "
                                     "the gas its links bring it, so that the air going round grows by ";
            const std::size_t at = err.find(stop);
            ASSERT_NE(at, std::string::npos) << err;
            EXPECT_EQ(err.find(stop, at + 1), std::string::npos) << err;
            EXPECT_NE(err.find(" cm3/s with every system pass. No number of system passes mends this: let the gas of "
                               "the loop leave it (lead a link to the air or to a unit that lets the gas out), or lead "
                               "the link to another unit.",
                               at),
                      std::string::npos);
        }
    }
}

// What a compound's calculation leaves of every unit: its emission, what it
// passes on and what its vent links carry (g/s).
struct Figures {
    std::vector<double> e, cout, vup, scale;
};
Figures figuresof(const Session& s) {
    Figures f;
    for (int u = 1; u <= s.project.unitcount; ++u) {
        const resultrec& r = s.calc.unitresults[at(u)];
        f.e.push_back(r.e);
        f.cout.push_back(r.cout);
        f.vup.push_back(r.vup);
        f.scale.push_back(unitbalancescale(balanceofunit(s.project, s.calc, u)) + unitbalancefloor(s.project, u));
    }
    return f;
}

// Each compound of the saved set `wwd` calculated as Update does, on the
// air flows it works out from a newly loaded project, and as the reports
// over every compound calculate it, after the compounds before it and on
// the air flows the first of them left: the figures are the same within the
// rounding of each unit's own loads.
void expectsamefirstorafter(const std::string& wwd, int count) {
    const auto loaded = [&wwd](FacilityRun& run) {
        run.headless.messages.answers = {platform::Answer::Ok};
        run.s->project.loadname = wwd;
        run.s->project.loadbyname = 1;
        return cmdload(*run.s);
    };
    FacilityRun after("");
    ASSERT_TRUE(loaded(after));
    std::vector<Figures> later(static_cast<std::size_t>(count) + 1);
    for (int k = 1; k <= count; ++k) {
        Engine e = after.s->engine();
        calccompounds(e, k);
        EXPECT_EQ(after.s->calc.stopnote, "") << k;
        later[at(k)] = figuresof(*after.s);
    }
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE("compound " + std::to_string(k));
        FacilityRun first("");
        ASSERT_TRUE(loaded(first));
        updatewith(*first.s, k);
        EXPECT_EQ(first.s->calc.stopnote, "");
        const Figures a = figuresof(*first.s), &b = later[at(k)];
        ASSERT_EQ(a.e.size(), b.e.size());
        for (std::size_t u = 0; u < a.e.size(); ++u) {
            SCOPED_TRACE("unit " + std::to_string(u + 1));
            const double room = balanceTolerance * std::max(a.scale[u], b.scale[u]);
            EXPECT_NEAR(a.e[u], b.e[u], room);
            EXPECT_NEAR(a.cout[u], b.cout[u], room);
            EXPECT_NEAR(a.vup[u], b.vup[u], room);
        }
    }
}

// Layouts where what goes round many times what enters it passes a steam
// stripper's vapour, nearly all water vapour, on to a condenser:
// - the pharma plant with the vent condenser's condensate led to the covered
//   tank (3) or to the stripper (4), and vent links from the stripper to
//   MH-1 (15) and from MH-1 to the condenser (16), each at 10 to 2,000
//   cm3/s (fixture loops-and-recycles/pharma2-condensate-to-tank-links-4-2-
//   10-at-10): the condenser lets out what its dry gas carries, and the dry
//   gas was the links' whole flow less their water vapour, two single-
//   precision totals of some 29.66 mol/s whose difference (0.067 mol/s)
//   moved by their last place whenever the stripper's vapour did. A pass
//   from the same loads then gave condensate 1.1e-5 g/s apart, by turns,
//   and dichloromethane (with the condensate to the tank and link 16 below
//   2,000 cm3/s) or toluene (condensate to the stripper, link 16 at 10)
//   stopped on the stripper's or the link's balance some 2.6e-6 of their
//   loads off, on a first calculation only;
// - the refinery with drain hub A (1) vented into the lift station (3), the
//   lift station into the stripper (6) and the stripper back into hub A,
//   beside a water recycle of 0.95 from the clarifier (8) or the
//   equalization tank (7) to the lift station, at 3,000 and 10,000 cm3/s:
//   some 282 g/s go round for 0.2 g/s that enter. Before, the steps that
//   spread what the facility's balance still missed over the links closed
//   a third of it each, and 2-butanone stopped with the facility 3.5e-6 of
//   what enters apart once they ran out.
// Each runs as the user gives it and ends as the plant without the links,
// and each compound's figures are the same calculated first or after
// another. Before, the pharma layouts' air and water flows, which go round
// through the condensate and the stripper's vapour, were left after three
// runs of the flow steps some 3.5e-4 from where they settle, and a compound
// calculated on the air flows kept from another (methanol after aniline)
// got figures 4e-5 of its loads apart from its own. Under the sanitizers (TARVEN_THIN_TABLES set) every third case
// runs.
// A case's units sheet is made by `unt` when the case runs: the table is
// listed in every start of the test program, which then reads no sheet.
struct RoundCase {
    std::string what, plant, name;
    std::function<std::string()> unt;
    int compounds;
};
std::vector<RoundCase> roundcases() {
    std::vector<RoundCase> out;
    for (const char* end : {"3", "4"})
        for (const char* a : {"10", "100", "1000", "2000"})
            for (const char* b : {"10", "100", "1000", "2000"})
                out.push_back({std::string("condensate_to_") + end + "_links_" + a + "_" + b, "pharma-plant",
                               "pharmasheets2",
                               [end, a, b] {
                                   return withlinks(editedsheet(fixture("pharma-plant/pharmasheets2.unt"), {{11, 4, end}}),
                                                    13, {{15, 4, 2, a}, {16, 2, 10, b}});
                               },
                               4});
    // The recycle from the clarifier, or from the equalization tank (7).
    for (const auto& [flow, from] : {std::pair{"3000", "8"}, std::pair{"10000", "7"}})
        out.push_back({std::string("refinery_hub_A_lift_station_stripper_") + flow + "_recycle_from_" + from,
                       "refinery-plant", "hand",
                       [flow, from] {
                           return withlinks(fixture("refinery-plant/hand.unt"), 13,
                                            {{14, 1, 3, flow}, {15, 3, 6, flow}, {16, 6, 1, flow}}) +
                                  tabline({"17", "47", from, "3", "0", "0", "0", "0", "0", "0", "recycle", "0.2", "1",
                                           "0.95"}) +
                                  "\r\n";
                       },
                       3});
    return out;
}

class GasRoundTable : public ::testing::TestWithParam<std::size_t> {};

TEST_P(GasRoundTable, SettlesAndGivesTheSameFiguresFirstOrAfterAnother) {
    const std::vector<RoundCase> cases = roundcases();
    const std::size_t k = GetParam();
    if (std::getenv("TARVEN_THIN_TABLES") != nullptr && k % 3 != 0) GTEST_SKIP() << "thin table";
    const RoundCase& c = cases.at(k);
    SCOPED_TRACE(c.what);
    const Plain plain = plainrun(c.plant, c.name);
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetsof(c.plant, c.name, sheets, c.unt());
    FacilityRun run(c.name, sheets);
    EXPECT_EQ(run.status, plain.status);
    EXPECT_EQ(run.file("auto.err"), plain.notes);
    const BatchFile batch = batchfile(run.file("auto[" + c.name + "].out"));
    EXPECT_EQ(batch.lines.size(), static_cast<std::size_t>(c.compounds));
    expectlinesclose(batch);
    const FacilitySummary summary = facilitysummaryof(c.name, sheets);
    EXPECT_EQ(summary.status, plain.status) << summary.output;
    EXPECT_EQ(summary.errors, plain.notes);
    summary.expectrowsaddtoone();
    updateeverycompound(run.work + c.name + ".wwd", c.compounds);
    expectsamefirstorafter(run.work + c.name + ".wwd", c.compounds);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GasRoundTable, ::testing::Range<std::size_t>(0, 34),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return roundcases().at(info.param).what;
                         });

// The compounds sheet and the wastes sheet `cmp` and `was` with compound
// `first` moved to the head of the list (the others after it in their
// order), each waste's concentrations moved with their compounds.
std::pair<std::string, std::string> compoundfirst(const std::string& cmp, const std::string& was, int first) {
    const std::vector<std::string> compounds = crlflines(cmp), wastes = crlflines(was);
    // The wastes sheet: a line of names, a line per waste field, then a
    // line per compound.
    const std::size_t head = wastes.size() - compounds.size();
    std::vector<std::size_t> order{static_cast<std::size_t>(first - 1)};
    for (std::size_t k = 0; k < compounds.size(); ++k)
        if (k != order[0]) order.push_back(k);
    std::string c, w;
    for (std::size_t k = 0; k < head; ++k) w += wastes[k] + "\r\n";
    for (std::size_t k = 0; k < order.size(); ++k) {
        std::vector<std::string> f = tabfields(compounds[order[k]]);
        f[0] = std::to_string(k + 1);
        c += tabline(f) + "\r\n";
        w += wastes[head + order[k]] + "\r\n";
    }
    return {c, w};
}

// The pharma plant's condensate led to the covered tank (3) or to the
// stripper (4), with a vent link of 1,000 cm3/s from the stripper to MH-1
// and one of 10 on to the condenser, each compound first on the sheets:
// the unattended run works the air flows out for it, and it closes with the
// figures it has after the others. Before, dichloromethane first stopped at
// MH-1 on an infinite vup: with the load of the link to the condenser held
// at a trial value, the passes gave the same figures whatever MH-1 held
// before them, and the steps that mix the passes towards their steady state,
// taken from the passes before that, grew without end.
TEST(GasLoopSteady, ACompoundFirstOnTheSheetsClosesWithTheFiguresItHasAfterTheOthers) {
    const std::string cmp = fixture("pharma-plant/pharmasheets2.cmp"), was = fixture("pharma-plant/pharmasheets2.was");
    for (const char* end : {"3", "4"}) {
        SCOPED_TRACE(std::string("condensate to unit ") + end);
        const std::string unt = withlinks(editedsheet(fixture("pharma-plant/pharmasheets2.unt"), {{11, 4, end}}), 13,
                                          {{15, 4, 2, "1000"}, {16, 2, 10, "10"}});
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetsof("pharma-plant", "pharmasheets2", sheets, unt);
        FacilityRun laid("pharmasheets2", sheets);
        const BatchFile after = batchfile(laid.file("auto[pharmasheets2].out"));
        ASSERT_EQ(after.lines.size(), 4u);
        expectlinesclose(after);
        for (int first = 2; first <= 4; ++first) {
            const std::string name = after.lines[static_cast<std::size_t>(first - 1)].compound;
            SCOPED_TRACE(name + " first");
            const auto [c, w] = compoundfirst(cmp, was, first);
            const std::string folder = d.folder("first" + std::string(end) + "_" + std::to_string(first));
            std::ofstream(folder + "pharmasheets2.unt", std::ios::binary) << unt;
            std::ofstream(folder + "pharmasheets2.cmp", std::ios::binary) << c;
            std::ofstream(folder + "pharmasheets2.was", std::ios::binary) << w;
            FacilityRun run("pharmasheets2", folder);
            EXPECT_EQ(run.status, laid.status);
            const BatchFile batch = batchfile(run.file("auto[pharmasheets2].out"));
            ASSERT_EQ(batch.lines.size(), 4u) << run.file("auto.err");
            EXPECT_EQ(batch.lines[0].compound, name);
            expectlinesclose(batch);
            for (const auto& [compound, line] : batch.bycompound) {
                const BatchLine& other = after.bycompound.at(compound);
                for (std::size_t j = 0; j < 6; ++j)
                    EXPECT_NEAR(line.loads()[j], other.loads()[j], balanceTolerance * other.entering)
                        << line.text << "\n" << other.text;
            }
        }
    }
}


// The refinery with a loop of three vent links through its steam stripper
// (6), the API separator (5) and the lift station (3), both ways round (a
// loop through the force main, 4, is refused: a pressure conduit runs full
// and has no headspace to take gas in or draw it from), beside the equalization tank's water (or the
// clarifier's) recycled to the lift station at 0.5 to 0.95: every unit of
// the loop lets gas out of it (the stripper's vapour into its link, the
// separator and the lift station by emission and their
// water), so that what goes round has a steady state. Every compound
// closes, every unit vent links end at takes in what they carry, and where
// the stripper vents into the separator its link carries the loop's steady
// state worked out by hand (stripperloop). Before, on the loop 4 -> 6 -> 5
// -> 4, 2-butanone stopped at the stripper's link beside the recycle of 0.9
// on a loop of which "as much of the compound comes back to it as it
// carries, or more", and at the stripper beside the recycle of 0.8 on a
// balance 1.97e-6 % off: the steady state of the links' loads, solved with
// rows exchanged, left the link 4 -> 6, which carries nothing, at -2.8e-17
// g/s, a load below 0, taken for no steady state, while the loop gives back
// 0.998 of what it carries (113.8 g/s go round for 0.2 that enter).
TEST(GasLoopSteady, ALoopOfThreeLinksThroughTheStripperBesideARecycleCloses) {
    const Plain plain = plainrun("refinery-plant", "hand");
    const std::string refinery = fixture("refinery-plant/hand.unt");
    const auto recycle = [](int from, const char* share) {
        return tabline({"17", "47", std::to_string(from), "3", "0", "0", "0", "0", "0", "0", "recycle", "0.2", "1",
                        share}) +
               "\r\n";
    };
    const std::vector<std::vector<int>> loops = {{3, 6, 5}, {3, 5, 6}};
    const struct {
        int from;
        const char* share;
    } recycles[] = {{7, "0.5"}, {7, "0.8"}, {7, "0.9"}, {7, "0.95"}, {8, "0.9"}};
    for (const std::vector<int>& loop : loops)
        for (const auto& r : recycles) {
            std::string what = "loop";
            std::vector<AddedLink> links;
            for (std::size_t k = 0; k < loop.size(); ++k) {
                what += " " + std::to_string(loop[k]);
                links.push_back({14 + static_cast<int>(k), loop[k], loop[(k + 1) % loop.size()], "5000"});
            }
            what += ", recycle of " + std::string(r.share) + " from unit " + std::to_string(r.from);
            SCOPED_TRACE(what);
            // Link 15 leads the stripper's vapour to the separator on the
            // loop 3 6 5.
            const bool intoseparator = loop[1] == 6;
            const auto loopstate = stripperloop(15);
            TempDir d;
            const std::string sheets = d.folder("sheets");
            sheetsof("refinery-plant", "hand", sheets, withlinks(refinery, 13, links) + recycle(r.from, r.share));
            expectclosed("hand", sheets, 3, plain.status, plain.notes, [&](const Session& s) {
                for (const LinkDelivery& l : linkdeliveries(s.project, s.calc)) {
                    SCOPED_TRACE(s.calc.curcompound.name + " at unit " + std::to_string(l.unit));
                    const double entering = balanceofunit(s.project, s.calc, l.unit).entering;
                    EXPECT_NEAR(l.taken, l.carried, 1e-6 * entering + 1e-15);
                }
                if (intoseparator) loopstate(s);
            });
        }
}

} // namespace gasloopsteady
} // namespace
} // namespace tarven::testing
