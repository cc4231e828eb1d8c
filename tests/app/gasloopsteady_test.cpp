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
#include "engine/system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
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
    for (const AddedLink& l : added) {
        std::vector<std::string> f = tabfields(modelline);
        f[0] = std::to_string(l.number);
        f[2] = std::to_string(l.start);
        f[3] = std::to_string(l.end);
        f[10] = "link " + std::to_string(l.start) + " to " + std::to_string(l.end);
        f[13] = l.flow;
        out += tabline(f) + "\r\n";
    }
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

// The loads of a run's results: what link `l` carries (g/s).
double carried(const Session& s, int l) {
    const resultrec& r = s.calc.unitresults[at(l)];
    return static_cast<double>(r.gmvent) * r.yvent * s.calc.curcompound.mw;
}

// The loop of the refinery's stripper (6) and API separator (5), worked out
// by hand on the shares of the compound last calculated: of all the
// separator holds (W, what its water brings, and x, what link 12 brings) it
// passes on the share p to the stripper in its water and the share q to
// link 13; the stripper strips the share f of its water into link 12, which
// takes on link 13's gas as well: x = (f p + q) (W + x), so
// x = g W / (1 - g) with g = f p + q.
void checkstripperloop(const Session& s) {
    constexpr int separator = 5, stripper = 6, tostripper = 13, fromstripper = 12;
    const resultrec& sep = s.calc.unitresults[at(separator)];
    const resultrec& strip = s.calc.unitresults[at(stripper)];
    const double W = sep.cin, held = W + sep.unittrans;
    ASSERT_GT(held, 0);
    const double p = sep.cout / held, q = carried(s, tostripper) / held, f = strip.fe;
    const double g = f * p + q;
    ASSERT_LT(g, 1);
    const double x = g * W / (1 - g);
    // Within the rounding of the loads, some parts in 1e8 of what enters.
    const double rounding = 1e-7 * systeminput(s.project, s.calc);
    EXPECT_NEAR(sep.unittrans, x, 1e-5 * x + rounding);
    EXPECT_NEAR(carried(s, fromstripper), x, 1e-5 * x + rounding);
    EXPECT_NEAR(strip.cin, sep.cout, 1e-6 * held);
    // Nothing below 0 in what the stripper passes on.
    EXPECT_GE(strip.cline, 0);
    EXPECT_GE(strip.cout, 0);
}

TEST(GasLoopSteady, LoopsOfTwoLinksThroughTheSteamStripperSettleAtTheirSteadyState) {
    const std::string refinery = fixture("refinery-plant/hand.unt");
    const std::string pharma = fixture("pharma-plant/pharmasheets2.unt");
    const struct {
        const char* what;
        const char* plant;
        const char* name;
        std::string unt;
        int compounds;
        std::function<void(const Session&)> check;
    } cases[] = {
        {"the stripper and the API separator", "refinery-plant", "hand",
         fixture("vent-links/refinery-loop-stripper-separator.unt"), 3, checkstripperloop},
        {"the lift station and the stripper", "refinery-plant", "hand",
         withlinks(refinery, 13, {{14, 3, 6, "3000"}, {15, 6, 3, "3000"}}), 3, {}},
        {"the stripper and the trickling filter", "pharma-plant", "pharmasheets2",
         withlinks(pharma, 13, {{15, 4, 5, "200"}, {16, 5, 4, "200"}}), 4, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const Plain plain = plainrun(k.plant, k.name);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetsof(k.plant, k.name, sheets, k.unt);
        expectclosed(k.name, sheets, k.compounds, plain.status, plain.notes, k.check);
    }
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

} // namespace gasloopsteady
} // namespace
} // namespace tarven::testing
