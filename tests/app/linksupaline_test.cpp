// A vent link between two units of one collection line leads the line's air
// round: what it carries is solved for with the line, each link held at a
// load while the sweeps settle the line and stepped to the load its start
// unit hands it. No held load is left in a unit's or a link's figures, and
// no run leaves a batch line open without a stop.
#include "layoutruns.h"

#include "support/batchfile.h"
#include "support/sheetedits.h"
#include "support/tabtext.h"
#include "support/tempdir.h"

#include "engine/gaslinks.h"
#include "engine/system.h"
#include "engine/water.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

struct Layout {
    std::string what;
    const char* plant; // the folder of facilities/ holding the compounds and wastes
    const char* name;
    std::size_t compounds;
    std::string unt; // the units sheet
};

// The plant's own units sheet with a vent link from `from` to `to` of `flow`
// cm3/s added as unit `number`, and each unit of `shares` (unit, share)
// given that share (a flow diversion's or recycle's).
std::string withlink(const std::string& plant, const std::string& name, int number, int from, int to,
                     const std::string& flow, const std::vector<std::pair<int, std::string>>& shares = {}) {
    std::string unt = readFile(std::string(TARVEN_FACILITY_FIXTURES) + plant + "/" + name + ".unt");
    std::vector<SheetEdit> edits;
    int line = 0;
    for (const std::string& text : crlflines(unt)) {
        ++line;
        const std::vector<std::string> f = tabfields(text);
        for (const auto& [unit, share] : shares)
            if (line > 1 && !f.empty() && f[0] == std::to_string(unit)) edits.push_back({line, 14, share});
    }
    unt = editedsheet(unt, edits);
    if (number == 0) return unt;
    std::vector<std::string> f(31, "0");
    f[29] = "300";
    f[30] = "300";
    return unt + ventlinkline(f, number, from, to, flow) + "\r\n";
}

std::string fixture(const std::string& unt) {
    return readFile(std::string(TARVEN_FACILITY_FIXTURES) + "links-up-a-line/" + unt);
}

std::string sheetsof(TempDir& d, const Layout& k) {
    const std::string sheets = d.folder("sheets");
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + k.plant + "/" + k.name;
    fs::copy_file(from + ".cmp", sheets + k.name + ".cmp");
    fs::copy_file(from + ".was", sheets + k.name + ".was");
    std::ofstream(sheets + k.name + ".unt", std::ios::binary) << k.unt;
    return sheets;
}

// Each vent link carries what the unit it ends at took in of it (the links
// ending at one unit together), within a part in a million of the larger
// of that load and what the unit's water brings it.
void expectlinkstaken(Session& s) {
    const double MW = s.calc.curcompound.mw;
    const int n = s.project.unitcount;
    std::vector<double> carried(static_cast<std::size_t>(n) + 1, 0.0);
    for (int l = 1; l <= n; ++l) {
        const unitrec& u = s.project.units[static_cast<std::size_t>(l)];
        if (u.type == 16 && u.endunit >= 1 && u.endunit <= n && u.endunit != l &&
            s.project.units[static_cast<std::size_t>(u.endunit)].type < 16)
            carried[static_cast<std::size_t>(u.endunit)] += linkload(s.calc.unitresults[static_cast<std::size_t>(l)], MW);
    }
    for (int v = 1; v <= n; ++v) {
        const double a = carried[static_cast<std::size_t>(v)];
        if (a == 0) continue;
        const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(v)];
        const double b = r.vup;
        EXPECT_LE(std::fabs(a - b), 1e-6 * std::max({std::fabs(a), std::fabs(b), std::fabs(static_cast<double>(r.cin))}))
            << s.calc.curcompound.name << ": the links ending at unit " << v << " carry " << a << " g/s, it took in "
            << b;
    }
}

// Links up and down a line of the works, the petrochemical works and the
// chem plant, from 500 to 1,000,000 cm3/s: each closes on every path, and
// each link carries what the unit it ends at took in. Before, the first
// two stopped tetrachloroethylene at the link, its end unit having taken in
// the load held as a trial (50 % more, 49.7 % less than the link carries);
// the third ran some 7 minutes and stopped benzene at the lift station, the
// fourth 1,3-butadiene there; the chem plant's link stopped methanol after
// a minute, its end unit 48.7 % short of what the link carries. The
// petrochemical works' junction box, a covered sump, with a link of 50,000
// cm3/s up to MH-5 above it: its stage, worked out on the gas of the pass
// before, answered each pass with the opposite of the last, and the passes
// swung between two states until styrene stopped at the lift station
// below, worked out on the other one (4.5 % short). Links of 1,000,000
// cm3/s up a line, which lead many times what enters round it: the works'
// from MH-5 up to MH-I1 (beside its recycle as laid and at 0.9), whose
// junction box answered each pass's held link with the opposite of the
// last until tetrachloroethylene stopped at the lift station 4.72 % short
// (the facility 11.3 %); the meat-packing plant's from unit 17 up to unit
// 16 and the petrochemical works' from MH-7 up to MH-6, whose line sweeps
// stopped while their loads still changed by some parts in 1e8 of what
// goes round, more than a part in a million of what enters (hydrogen
// sulfide stopped at the junction box, toluene at the API separator; the
// petrochemical works' 1,3-butadiene on sweeps that did not settle). The
// petrochemical works' links of 1,000,000 cm3/s from MH-2, MH-3, MH-4 and
// MH-5 up to MH-1 carry 150 to 230 g/s of 1,3-butadiene round, 15,000 to
// 20,000 times what enters: the gains measured at no load led the held link
// to 6,000 to 8,000 g/s, more than all of its air would weigh, where the
// sweeps no longer settled (the first three stopped at the lift station on
// lines that did not settle in 2000 sweeps); MH-5's closed only because its
// steps met the rounding of its loads by chance (held within some parts in
// 1e10 of what it carries, the link left the facility's balance 1.5e-5 of
// what enters open, beyond the check).
TEST(LinksUpALine, EachClosesOnEveryPathWithItsLinksTakenWhole) {
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
    const std::vector<Layout> layouts = {
        {"the works, MH-5 -> MH-1 at 500", "municipal-odour", "plant", 5, fixture("works-link-MH-5-to-MH-1-500.unt")},
        {"the works, junction box -> MH-3 at 500", "municipal-odour", "plant", 5,
         fixture("works-link-junction-box-to-MH-3-500.unt")},
        {"the works, MH-5 -> MH-2 at 50,000", "municipal-odour", "plant", 5,
         fixture("works-link-MH-5-to-MH-2-50000.unt")},
        {"the petrochemical works, MH-7 -> MH-2 at 500", "petrochemical-works", "petro", 6,
         fixture("petro-link-MH-7-to-MH-2-500.unt")},
        {"the chem plant, MH-P7 -> MH-P2 at 1,000,000", "chem-plant", "chem", 5,
         withlink("chem-plant", "chem", 26, 6, 15, "1000000")},
        {"the petrochemical works, junction box -> MH-5 at 50,000", "petrochemical-works", "petro", 6,
         withlink("petrochemical-works", "petro", 35, 28, 20, "50000")},
        {"the works, MH-5 -> MH-I1 at 1,000,000", "municipal-odour", "plant", 5,
         withlink("municipal-odour", "plant", 27, 4, 23, "1000000")},
        {"the works, MH-5 -> MH-I1 at 1,000,000, recycle 0.9", "municipal-odour", "plant", 5,
         withlink("municipal-odour", "plant", 27, 4, 23, "1000000", {{11, "0.9"}})},
        {"the meat-packing plant, unit 17 -> unit 16 at 1,000,000", "meat-packing", "meat", 6,
         withlink("meat-packing", "meat", 35, 17, 16, "1000000")},
        {"the petrochemical works, MH-7 -> MH-6 at 1,000,000", "petrochemical-works", "petro", 6,
         withlink("petrochemical-works", "petro", 35, 13, 2, "1000000")},
        {"the petrochemical works, MH-2 -> MH-1 at 1,000,000", "petrochemical-works", "petro", 6,
         withlink("petrochemical-works", "petro", 35, 26, 34, "1000000")},
        {"the petrochemical works, MH-3 -> MH-1 at 1,000,000, recycle 0.9", "petrochemical-works", "petro", 6,
         withlink("petrochemical-works", "petro", 35, 6, 34, "1000000", {{1, "0.9"}})},
        {"the petrochemical works, MH-4 -> MH-1 at 1,000,000", "petrochemical-works", "petro", 6,
         withlink("petrochemical-works", "petro", 35, 7, 34, "1000000")},
        {"the petrochemical works, MH-5 -> MH-1 at 1,000,000", "petrochemical-works", "petro", 6,
         withlink("petrochemical-works", "petro", 35, 20, 34, "1000000")},
    };
    for (std::size_t k = 0; k < layouts.size(); ++k) {
        if (thin && k % 3 != 0) continue;
        SCOPED_TRACE(layouts[k].what);
        TempDir d;
        const std::string sheets = sheetsof(d, layouts[k]);
        expectlayoutcloses(d, sheets, layouts[k].name, layouts[k].compounds, expectlinkstaken);
    }
}

// Every batch line of the run closes by its own sums, or is stopped with the
// stop in auto.err (`errors`).
void expectclosedorstopped(const FacilityRun& run, const Layout& k, const std::string& errors) {
    const BatchFile batch = batchfile(run.file("auto[" + std::string(k.name) + "].out"));
    EXPECT_EQ(batch.lines.size(), k.compounds);
    for (const BatchLine& b : batch.lines) {
        if (b.stopped) {
            EXPECT_NE(errors.find("The calculation of " + b.compound + " stopped"), std::string::npos) << errors;
            continue;
        }
        const auto v = b.loads();
        const double out = v[1] + v[2] + v[3] + v[4] + v[5];
        EXPECT_LE(std::fabs(v[0] - out), batchdigits * std::max(std::fabs(v[0]), 1.0)) << b.text;
    }
}

// Links that lead many times what enters round a line, beside a recycle:
// every batch line either closes by its own sums or is stopped, with the
// stop in auto.err. Before, the petrochemical works with a link MH-6 ->
// MH-1 of 1,000,000 cm3/s beside its recycle to the EQ tank at 0.9 left
// 1,3-butadiene's batch line 0.0405 % short, and the kraft mill with its
// manhole links MH-2 -> MH-1 and MH-1 -> MH-2 at 1,000,000 left hydrogen
// sulfide's 5.3e-5 short, each with only a note that the lines did not
// settle.
TEST(LinksUpALine, NoBatchLineIsLeftOpenWithoutAStop) {
    const std::vector<Layout> layouts = {
        {"the petrochemical works, MH-6 -> MH-1 at 1,000,000, recycle 0.9", "petrochemical-works", "petro", 6,
         withlink("petrochemical-works", "petro", 35, 2, 34, "1000000", {{1, "0.9"}})},
        {"the kraft mill, its manhole links at 1,000,000", "kraft-mill", "kraft", 6,
         withlink("kraft-mill", "kraft", 0, 0, 0, "", {{8, "1000000"}, {29, "1000000"}})},
    };
    for (const Layout& k : layouts) {
        SCOPED_TRACE(k.what);
        TempDir d;
        const std::string sheets = sheetsof(d, k);
        FacilityRun run(k.name, sheets);
        expectclosedorstopped(run, k, run.file("auto.err"));
    }
}

// A link of 500,000 to 2,000,000 cm3/s from MH-5 of the petrochemical works
// up its own line to MH-1, beside the recycle as laid and at 0.9: the link's
// gas goes down the line and back up from the junction box, a covered sump,
// and the line's air leaves by the openings, so that the loop brings back
// less than it carries. No run stops telling of more than a gram back of
// each gram a link carries (beyond the rounding of the probes that measure
// it), and every batch line closes by its own sums or is stopped, with the
// stop in auto.err. Before, at 1,000,000 1,3-butadiene stopped at the link
// telling of 1.0002 g back: in the probe that measured it, the junction
// box's stage, worked out again in each sweep, gave off a ten-thousandth
// more of the 8,500 g/s in its water, a change the sweeps took as none, so
// that its gas took 1 g/s more than its water lost.
TEST(LinksUpALine, ALinkUpItsOwnLineBringsBackNoMoreThanItCarries) {
    static const std::regex back(R"(of every gram of the compound it carries, (\S+) g come back)");
    for (const char* share : {"", "0.9"})
        for (const char* flow : {"500000", "1000000", "2000000"}) {
            std::vector<std::pair<int, std::string>> shares;
            if (*share) shares.emplace_back(1, share);
            const Layout k{std::string("MH-5 -> MH-1 at ") + flow + (*share ? ", recycle 0.9" : ""),
                           "petrochemical-works", "petro", 6,
                           withlink("petrochemical-works", "petro", 35, 20, 34, flow, shares)};
            SCOPED_TRACE(k.what);
            TempDir d;
            FacilityRun run(k.name, sheetsof(d, k));
            const std::string errors = run.file("auto.err");
            for (auto m = std::sregex_iterator(errors.begin(), errors.end(), back); m != std::sregex_iterator(); ++m)
                EXPECT_LE(std::stod((*m)[1]), 1 + 1e-5) << errors;
            expectclosedorstopped(run, k, errors);
        }
}

// The petrochemical works with 1,3-butadiene at 12, 25 and 0.5 mg/L in its
// three wastes (0.35 g/s, 32 times the plant's own) and a link of 1,000,000
// cm3/s from MH-2 or MH-5 up to MH-1: the loop brings back all but some
// 1e-4 of each gram it carries, and what goes round would settle at more
// than all of the link's air would weigh. No such state is one of a trace
// in air: the compound stops once, naming the link and the load, which is
// beyond a fifth of its air (2,100 to 2,200 g/s of butadiene in 1 m3/s),
// and nothing is left in the batch line. Before, the held link was stepped
// to 8,000 g/s and more, where the lines' sweeps did not settle, and the
// stop named the lift station.
TEST(LinksUpALine, ALoopWhoseSteadyStateIsNoTraceInItsAirStopsNamingItsLink) {
    static const std::regex beyond(
        R"(The calculation of 1,3-butadiene stopped at unit 35 \(link (\d+) to 34\): the gas that goes round through it )"
        R"(has no steady state the models hold: .*it would carry (\S+) g/s, more than 20 % of what all of its air )"
        R"(would weigh were it the compound alone \((\S+) g/s\))");
    for (int from : {26, 20}) {
        const Layout k{"MH-" + std::string(from == 26 ? "2" : "5") + " -> MH-1 at 1,000,000", "links-up-a-line",
                       "petro-butadiene", 1, withlink("petrochemical-works", "petro", 35, from, 34, "1000000")};
        SCOPED_TRACE(k.what);
        TempDir d;
        FacilityRun run(k.name, sheetsof(d, k));
        const std::string errors = run.file("auto.err");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(errors, m, beyond)) << errors;
        EXPECT_EQ(std::stoi(m[1]), from);
        EXPECT_GT(std::stod(m[2]), 0.2 * std::stod(m[3])) << errors;
        // 1 m3/s of air drawn at the start unit (MH-2 at 40 C, MH-5 at 28 C),
        // all of it butadiene (54.09 g/mol): 22,414 cm3/mol at 0 C.
        const double air = 1e6 / 22414 * 273.15 / (273.15 + (from == 26 ? 40 : 28)) * 54.09;
        EXPECT_NEAR(std::stod(m[3]), air, 0.005 * air) << errors;
        EXPECT_EQ(errors.find("stopped", m.position(0) + m.length(0)), std::string::npos) << errors;
        expectclosedorstopped(run, k, errors);
    }
}

// A link of 10,000,000 cm3/s from MH-7 of the petrochemical works up its
// line to MH-6: 1,3-butadiene's loop brings back all it carries and stops
// as a loop with no steady state; every other compound closes. Before,
// benzene and toluene stopped on the junction box's balance: the lines
// settled to some parts in 1e9 of their loads, and what the link's start
// unit handed it moved by some parts in 1e11 of 700 g/s from one call of
// the sweeps to the next, more than the solve of the held link allows.
TEST(LinksUpALine, ALinkOfTenMillionUpALineStopsOnlyWhereItsLoopHasNoSteadyState) {
    const Layout k{"MH-7 -> MH-6 at 10,000,000", "petrochemical-works", "petro", 6,
                   withlink("petrochemical-works", "petro", 35, 13, 2, "10000000")};
    TempDir d;
    FacilityRun run(k.name, sheetsof(d, k));
    const std::string errors = run.file("auto.err");
    static const std::regex stop(R"(The calculation of (.+?) stopped at unit (\d+) \([^)]*\): ([^.]*))");
    int stops = 0;
    for (auto m = std::sregex_iterator(errors.begin(), errors.end(), stop); m != std::sregex_iterator(); ++m) {
        ++stops;
        EXPECT_EQ((*m)[1], "1,3-butadiene") << errors;
        EXPECT_EQ((*m)[2], "35") << errors;
        EXPECT_NE((*m)[3].str().find("it carries gas round a loop that has no steady state"), std::string::npos)
            << errors;
    }
    EXPECT_EQ(stops, 1) << errors;
    expectclosedorstopped(run, k, errors);
}

// Three covered sumps in a line (sumps-loop: the upper one takes in air by
// its opening, the junction has none, the lower one lets the air out by
// its opening) with a water recycle of 0.8 to 0.95 from the lower sump to
// the upper one, with the vent link of 200,000 cm3/s from the lower sump
// back into the junction and with that link at 0. Each sump's water meets
// its headspace gas to equilibrium, so that all the compound leaves at the
// lower sump's stage, by its opening or with its water, its gas and the
// water it lets go in equilibrium (y = K x, x as a mole fraction), however
// much the recycle and the link lead round: with W entering, N mol/s of air
// let out and Q cm3/s of water to the outfall, W = N K x' MW + Q x, x' =
// x / (x + (1 - x) MW / 18). The link carries its own air at that gas, and
// the recycle r / (1 - r) Q of that water. So each layout gives the figures
// of that hand solve, the same with the link as without it. Before, beside
// a recycle of 0.9 or 0.95 with the link, benzene's passes swung wider and
// wider (at first its loads ran to infinity from the 0.24 g/s that enter;
// later it stopped on the junction sump's balance).
TEST(LinksUpALine, CoveredSumpsBesideAWaterRecycleSettleWithOrWithoutTheLink) {
    const std::string folder = "settling-and-link-gas/sumps-loop";
    const std::string loop = readFile(std::string(TARVEN_FACILITY_FIXTURES) + folder + "/loop.unt");
    constexpr int kLower = 3, kOutfall = 4, kLink = 7, kRecycle = 8;
    int linkline = 0, line = 0;
    for (const std::string& text : crlflines(loop)) {
        ++line;
        const std::vector<std::string> f = tabfields(text);
        if (line > 1 && !f.empty() && f[0] == std::to_string(kLink)) linkline = line;
    }
    ASSERT_NE(linkline, 0);
    for (const char* share : {"0.8", "0.85", "0.9", "0.95"})
        for (const char* flow : {"200000", "0"}) {
            std::vector<std::string> f(31, "0");
            f[0] = std::to_string(kRecycle);
            f[1] = "47";
            f[2] = std::to_string(kLower);
            f[3] = "1";
            f[10] = "recycle to upper";
            f[13] = share;
            f[29] = "100";
            f[30] = "450";
            const Layout k{std::string("recycle ") + share + ", link " + flow, folder.c_str(), "loop", 1,
                           editedsheet(loop, {{linkline, 14, flow}}) + tabline(f) + "\n"};
            SCOPED_TRACE(k.what);
            TempDir d;
            const std::string sheets = sheetsof(d, k);
            expectlayoutcloses(d, sheets, k.name, k.compounds, [&](Session& s) {
                expectlinkstaken(s);
                const auto result = [&s](int u) -> const resultrec& {
                    return s.calc.unitresults[static_cast<std::size_t>(u)];
                };
                const double W = systeminput(s.project, s.calc), MW = s.calc.curcompound.mw;
                const double K = result(kLower).koc, N = std::fabs(result(kLower).gmvent);
                const double Q = 1000 * throughwater(s.project, s.calc, kOutfall), r = std::stod(share);
                const auto molar = [MW](double x) { return x / (x + (1 - x) * MW / 18); };
                double x = W / Q;
                // x' / x hardly moves with x: a few rounds settle it.
                for (int round = 0; round < 8; ++round) x = W / (Q + N * K * MW * molar(x) / x);
                const double gas = K * molar(x) * MW; // g of the compound in a mol of the gas let out
                double emitted = 0;
                for (int u = 1; u <= s.project.unitcount; ++u) emitted += result(u).e;
                // The rounding of the loads that go round: single-precision
                // shares of all that meets the lower sump's stage.
                const double room =
                    1e-6 * (result(kLower).cin + linkload(result(kLink), MW) + result(kRecycle).cin + W);
                EXPECT_NEAR(emitted, N * gas, room);
                EXPECT_NEAR(result(kOutfall).cin, Q * x, room);
                EXPECT_NEAR(result(kRecycle).cin, r / (1 - r) * Q * x, room);
                EXPECT_NEAR(linkload(result(kLink), MW), result(kLink).gmvent * gas, room);
                if (std::string(flow) != "0") {
                    EXPECT_GT(result(kLink).gmvent, 10 * N);
                }
            });
        }
}

} // namespace
} // namespace tarven::testing
