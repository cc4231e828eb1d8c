// Vent links among collection units and links that share a start unit, as
// the user lays them: the town with links between two of its manholes, or
// between a manhole and the junction box, both ways (a loop of links); a
// trunk sewer of 40 manholes with two of them linked both ways beside a
// water recycle; two links from one treatment unit. Run through facility_summary,
// every row of the treatment summary adds up to 1 by sums made here and a
// link's row gives what it carries; the vent pattern listing gives every
// unit the air it sends down its links, so that each unit's air balances; a
// link that carries none of what its start unit gives off is named once.
#include "facilityrun.h"

#include "support/reportlines.h"
#include "support/sheetedits.h"
#include "support/tabtext.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "session/projectcommands.h"
#include "engine/driver.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/wastelistings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {
namespace {

constexpr std::size_t emittedshare = 0, linkshare = 6;

std::string fixtures() { return std::string(TARVEN_FACILITY_FIXTURES); }
std::string townsheets() { return fixtures() + "town-plant/"; }

// A vent link to add to a units sheet: from unit `start` to unit `end`,
// design flow `flow` (cm3/s).
struct NewLink {
    int start, end;
    std::string flow;
};

// The units sheet `text` with `links` added after its last unit, numbered
// on from it, each named "link S to E".
std::string withlinks(const std::string& text, const std::vector<NewLink>& links) {
    std::string out;
    int last = 0;
    bool general = true; // the first line holds the general settings
    for (const std::string& line : crlflines(text)) {
        if (line.empty()) continue;
        out += line + "\r\n";
        const std::vector<std::string> f = tabfields(line);
        if (!general && !f.empty()) last = std::max(last, std::stoi(f[0]));
        general = false;
    }
    for (const NewLink& l : links)
        out += ventlinkline(std::vector<std::string>(31, "0"), ++last, l.start, l.end, l.flow) + "\r\n";
    return out;
}

// A folder of `d` holding plant `name`'s compounds and wastes sheets from
// `folder` and the units sheet `units`; its path.
std::string plantsheets(TempDir& d, const std::string& folder, const std::string& name, const std::string& units) {
    const std::string sheets = d.folder("sheets");
    for (const char* ext : {".cmp", ".was"})
        std::ofstream(sheets + name + ext, std::ios::binary) << readFile(folder + name + ext);
    d.write("sheets/" + name + ".unt", units);
    return sheets;
}

// A units sheet written into `d`; its path.
std::string written(TempDir& d, const std::string& name, const std::string& text) {
    d.write(name, text);
    return d.file(name);
}

// The town's 40-manhole trunk with its return sludge (unit 14) made a water
// diversion of `share` of the secondary clarifier's water back to unit `to`.
std::string trunkwithrecycle(int to, const std::string& share) {
    const std::string sheet = readFile(fixtures() + "collection-lines/town-manhole-chain-40.unt");
    EXPECT_NE(sheet.find("14\t49\t10\t9\t0\t0\t0\t0\t0\t0\treturn sludge\t15\t0.95\t0"), std::string::npos);
    return editedsheet(sheet, {{15, 2, "47"}, {15, 4, std::to_string(to)}, {15, 14, share}});
}

struct LoopCase {
    const char* what;
    std::string sheet; // the units sheet's text
    std::vector<int> links; // the vent links the case lays between collection units
};

std::vector<LoopCase> loopcases() {
    const std::string loop = readFile(fixtures() + "vent-links/town-loop-mh2-junction-box.unt");
    return {
        {"MH-2 and the junction box linked both ways (links 15 and 16)", loop, {15, 16}},
        {"MH-1 and MH-2 linked both ways", editedsheet(loop, {{16, 3, "3"}, {16, 4, "4"}, {17, 3, "4"}, {17, 4, "3"}}),
         {15, 16}},
        {"MH-1 and MH-2 linked both ways at 50000 and 500 cm3/s",
         editedsheet(loop, {{16, 3, "3"}, {16, 4, "4"}, {16, 14, "50000"}, {17, 3, "4"}, {17, 4, "3"}, {17, 14, "500"}}),
         {15, 16}},
        {"the trunk with copies 30 and 31 linked both ways, the return sludge at 0.9 to the lift station",
         withlinks(trunkwithrecycle(5, "0.9"), {{30, 31, "448.8"}, {31, 30, "1.346e+05"}}), {55, 56}},
        {"the trunk with MH-1 and the last copy linked both ways, the return sludge at 0.9 to the basin",
         withlinks(trunkwithrecycle(9, "0.9"), {{3, 54, "5000"}, {54, 3, "500"}}), {55, 56}},
    };
}

// Every row of every case adds up to 1 (JB's rows added up to 0.7428 for
// chloroform, MH-1's to 0.9209 and copy 31's to 0.4244 in the trunk: what
// their links carry was left out where the links lead round); a link's row
// gives what it carries, all of it carried on to its end unit, and the
// unit it starts at carries that on down it.
TEST(VentLinkShares, EveryRowOfALoopOfLinksAmongCollectionUnitsAddsUpToOne) {
    for (const LoopCase& k : loopcases()) {
        SCOPED_TRACE(k.what);
        TempDir d;
        const FacilitySummary summary = facilitysummaryof("town", townsheets(), written(d, "town.unt", k.sheet));
        ASSERT_EQ(summary.status, 0) << summary.output;
        EXPECT_EQ(summary.errors, "");
        ASSERT_EQ(summary.units.size(), 4u) << summary.output;
        summary.expectrowsaddtoone();
        const std::map<int, SummaryUnitRow>& chloroform = summary.units.at("chloroform");
        for (int link : k.links) {
            SCOPED_TRACE(link);
            ASSERT_EQ(chloroform.count(link), 1u);
            const SummaryUnitRow& row = chloroform.at(link);
            EXPECT_GT(row.in, 0) << row.line;
            EXPECT_EQ(row.shares[linkshare], 1.0) << row.line;
        }
        // What the start units of the links carry down them is what the
        // links carry: each link starts at a unit of its own here.
        std::map<int, int> startof;
        for (const std::string& line : crlflines(k.sheet)) {
            const std::vector<std::string> f = tabfields(line);
            if (f.size() > 3 && f[1] == "16") startof[std::stoi(f[0])] = std::stoi(f[2]);
        }
        for (const auto& [compound, rows] : summary.units)
            for (int link : k.links) {
                SCOPED_TRACE(compound + ", link " + std::to_string(link));
                const SummaryUnitRow& start = rows.at(startof.at(link));
                const double carried = start.in * start.shares[linkshare];
                EXPECT_NEAR(rows.at(link).in, carried, 0.00005 * start.in + 1e-3 * carried) << start.line;
            }
    }
}

// The vent pattern listing's second table of the last calculation: each
// unit's air in and out with the atmosphere and with other units (L/s), and
// the listing's lines.
struct UnitAir {
    double in = 0, out = 0, fromunits = 0, tounits = 0;
};
std::map<int, UnitAir> ventpatternsofunits(Session& s, std::vector<std::string>& lines) {
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    reports::ventpatterns(c);
    lines = shownlines(s.report);
    std::map<int, UnitAir> air;
    bool second = false;
    int last = 0;
    for (const std::string& l : lines) {
        if (l.find("open or") != std::string::npos) second = true;
        if (!second || l.size() <= 74) continue;
        if (trimends(l.substr(0, 54)) == "with other units" && last > 0) {
            air[last].fromunits = leadingnumber(trimends(l.substr(64, 10)));
            air[last].tounits = leadingnumber(trimends(l.substr(74)));
            continue;
        }
        if (!hasleadingnumber(trimends(l.substr(0, 4)))) continue;
        last = static_cast<int>(leadingnumber(trimends(l.substr(0, 4))));
        air[last].in = leadingnumber(trimends(l.substr(64, 10)));
        air[last].out = leadingnumber(trimends(l.substr(74)));
    }
    return air;
}

// The loops of links among collection units, calculated: every listed unit
// takes in as much air as it lets out (a unit that starts a link, whose row
// read "sealed 0 0" with no "with other units" line or left out the air its
// link draws, now sends that air down the link), and the listed units take
// in all the air they send one another.
TEST(VentLinkShares, TheVentPatternsGiveEveryUnitTheAirItSendsDownItsLinks) {
    for (const LoopCase& k : loopcases()) {
        SCOPED_TRACE(k.what);
        TempDir d;
        const std::string sheets = plantsheets(d, townsheets(), "town", k.sheet);
        FacilityRun run("town", sheets);
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        Session& s = *run.s;
        Engine e = s.engine();
        calccompounds(e, 1);
        s.project.needupdate = 0;
        std::vector<std::string> lines;
        const std::map<int, UnitAir> air = ventpatternsofunits(s, lines);
        for (const std::string& l : lines) EXPECT_EQ(l.find("do not take in"), std::string::npos) << l;
        for (const auto& [u, a] : air) {
            SCOPED_TRACE("unit " + std::to_string(u));
            const double scale = a.in + a.out + a.fromunits + a.tounits;
            EXPECT_NEAR(a.in + a.fromunits, a.out + a.tounits, 1e-3 + 1e-4 * scale);
        }
        for (int link : k.links) {
            const int start = s.project.units[static_cast<std::size_t>(link)].startunit;
            SCOPED_TRACE("link " + std::to_string(link) + " from unit " + std::to_string(start));
            ASSERT_EQ(air.count(link), 1u);
            ASSERT_EQ(air.count(start), 1u);
            // The air the link takes in, from its start unit, which sends it.
            EXPECT_GT(air.at(link).fromunits, 0);
            EXPECT_GE(air.at(start).tounits, air.at(link).fromunits * (1 - 1e-6));
        }
    }
}

struct TwoLinkCase {
    const char* what;
    std::string folder, name; // the plant's sheets
    std::string sheet;        // its units sheet's text
    int start;                // the unit both links start at
    int carrier, idle;        // the link that carries what the unit gives off, the one that carries none
};

std::vector<TwoLinkCase> twolinkcases() {
    const std::string refinery = readFile(fixtures() + "refinery-plant/hand.unt");
    return {
        {"the town's new link numbered 13, the clarifier vent 15", townsheets(), "town",
         readFile(fixtures() + "vent-links/town-link-13-primary-clarifier-to-lift-station.unt"), 8, 13, 15},
        {"the town's clarifier vent 13, the new link 15", townsheets(), "town",
         readFile(fixtures() + "vent-links/town-link-15-primary-clarifier-to-lift-station.unt"), 8, 13, 15},
        {"the refinery's stripper linked to the separator (14) and the tank (15)", fixtures() + "refinery-plant/",
         "hand", withlinks(refinery, {{6, 5, "1000"}, {6, 7, "1000"}}), 6, 14, 15},
        {"the refinery's stripper linked to the tank (14) and the separator (15)", fixtures() + "refinery-plant/",
         "hand", withlinks(refinery, {{6, 7, "1000"}, {6, 5, "1000"}}), 6, 14, 15},
    };
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The sentence that names link `idle` of unit `start`, whose gas goes down
// link `carrier` (as the project names its units).
std::string idlesentence(const Project& p, int start, int carrier, int idle) {
    return "The vent link " + p.unitcalled(idle) + " carries none of what " + p.unitcalled(start) +
           " gives off to its gas: the unit hands it all to the lowest-numbered vent link that starts at it, " +
           p.unitcalled(carrier) + ".";
}

// A treatment unit hands all its gas to the lowest-numbered of the links
// that start at it (the rule stored projects are calculated by): the other
// link, which the rule passed over without a word while the figures hung on
// the numbering, is named once in auto.err of "auto[NAME]" and of
// facility_summary, and in one message of Update on the saved set; its row
// of the treatment summary carries nothing, and the carrier's row what the
// unit's carries down its links.
TEST(VentLinkShares, ALinkThatCarriesNoneOfItsStartUnitsGasIsNamedOnce) {
    for (const TwoLinkCase& k : twolinkcases()) {
        SCOPED_TRACE(k.what);
        TempDir d;
        const std::string sheets = plantsheets(d, k.folder, k.name, k.sheet);

        FacilityRun run(k.name, sheets);
        const Project& p = run.s->project;
        const std::string sentence = idlesentence(p, k.start, k.carrier, k.idle);
        const std::string errors = run.file("auto.err");
        EXPECT_EQ(count(errors, "carries none of what"), 1u) << errors;
        EXPECT_EQ(count(errors, sentence), 1u) << errors;
        EXPECT_EQ(run.status, 1);

        const FacilitySummary summary = facilitysummaryof(k.name, sheets);
        EXPECT_EQ(count(summary.errors, "carries none of what"), 1u) << summary.errors;
        EXPECT_EQ(count(summary.errors, sentence), 1u) << summary.errors;
        summary.expectrowsaddtoone();
        for (const auto& [compound, rows] : summary.units) {
            SCOPED_TRACE(compound);
            ASSERT_EQ(rows.count(k.idle), 1u);
            EXPECT_EQ(rows.at(k.idle).in, 0.0) << rows.at(k.idle).line;
            const SummaryUnitRow& start = rows.at(k.start);
            const double carried = start.in * start.shares[linkshare];
            EXPECT_NEAR(rows.at(k.carrier).in, carried, 0.00005 * start.in + 1e-3 * carried) << start.line;
        }

        // The saved set, loaded by a program whose messages are boxes and
        // calculated as Update does: one box each time.
        platform::HeadlessPlatform headless;
        headless.messages.answers = {platform::Answer::Ok};
        const auto session = std::make_unique<Session>(headless.platform());
        Session& s = *session;
        ASSERT_FALSE(startup(s.databases, run.work, s.calc.curcompound, s.platform));
        s.loadunittypes();
        s.project.loadname = run.work + k.name + ".wwd";
        s.project.loadbyname = 1;
        ASSERT_TRUE(cmdload(s));
        for (int compound = 1; compound <= 3; ++compound) {
            SCOPED_TRACE(compound);
            headless.messages.shown.clear();
            updatewith(s, compound);
            int named = 0;
            for (const platform::MessageRequest& m : headless.messages.shown)
                if (m.text.find("carries none of what") != std::string::npos) {
                    ++named;
                    EXPECT_EQ(count(m.text, sentence), 1u) << m.text;
                }
            EXPECT_EQ(named, 1);
        }
    }
}


// The design flow `flow` (cm3/s) of outside air drawn at a unit at `T` C, as
// the link carries it: saturated air above 100 C is taken at 100 C (273 is
// the system's 0 C in kelvin).
double outsideair(double flow, double T) { return flow * (std::min(T, 100.0) + 273) / (T + 273); }

// The link a treatment unit passes over carries none of the unit's air:
// only its design flow of outside air, drawn at the unit (none where its
// flow is 0, the clarifier vent of the town's first case). Before, it
// carried the air the unit gives out or the flows of both links (the
// refinery's link to the tank took 2 L/s "from the stripper" that the
// stripper never sent, the town's new link 128 L/s into the lift station),
// and the listing said the listed units sent one another air they did not
// take in. Every listed unit balances, on both numberings, for every
// compound, and the carrier takes what its start unit sends it.
TEST(VentLinkShares, ALinkThatCarriesNoneOfItsStartUnitsGasDrawsOnlyOutsideAir) {
    for (const TwoLinkCase& k : twolinkcases()) {
        SCOPED_TRACE(k.what);
        TempDir d;
        const std::string sheets = plantsheets(d, k.folder, k.name, k.sheet);
        FacilityRun run(k.name, sheets);
        ASSERT_EQ(run.status, 1) << run.file("auto.err");
        Session& s = *run.s;
        const unitrec& idle = s.project.units[static_cast<std::size_t>(k.idle)];
        const double drawn = outsideair(idle.cmr, s.project.units[static_cast<std::size_t>(k.start)].temp);
        Engine e = s.engine();
        for (int compound = 1; compound <= s.mainview().list3().count(); ++compound) {
            SCOPED_TRACE("compound " + std::to_string(compound));
            calccompounds(e, compound);
            s.project.needupdate = 0;
            EXPECT_NEAR(idle.uvent, drawn, 1e-3);
            std::vector<std::string> lines;
            const std::map<int, UnitAir> air = ventpatternsofunits(s, lines);
            // A node may leave unbalanced what lies within the network's
            // tolerance (cm3/s; the listing gives L/s).
            const double tolerance = std::as_const(s.project).generalSettings().convergenceTolerance();
            for (const std::string& l : lines) {
                EXPECT_EQ(l.find("do not take in"), std::string::npos) << l;
                if (const std::size_t at = l.find("leaves unbalanced"); at != std::string::npos) {
                    EXPECT_LE(std::fabs(1000 * leadingnumber(trimends(l.substr(at + 17)))), tolerance) << l;
                }
            }
            // Every node and link passes on what it takes in (the stripper
            // raises steam: the listing books that apart).
            for (const auto& [u, a] : air) {
                if (s.project.units[static_cast<std::size_t>(u)].type > 16) continue;
                SCOPED_TRACE("unit " + std::to_string(u));
                const double scale = a.in + a.out + a.fromunits + a.tounits;
                EXPECT_NEAR(a.in + a.fromunits, a.out + a.tounits, 1e-3 + 1e-4 * scale);
            }
            ASSERT_EQ(air.count(k.idle), 1u);
            EXPECT_NEAR(air.at(k.idle).in, drawn / 1000, 1e-6 * drawn / 1000);
            EXPECT_EQ(air.at(k.idle).fromunits, 0);
            if (air.count(k.start)) {
                ASSERT_EQ(air.count(k.carrier), 1u);
                EXPECT_NEAR(air.at(k.start).tounits, air.at(k.carrier).fromunits, 1e-6 * air.at(k.start).tounits);
            }
        }
    }
}

// Figures hang on the numbering by the rule alone: the link it passes over,
// set to draw no outside air, changes no figure of the refinery, whichever
// link carries the stripper's gas. Before, the link to the tank took the
// stripper's air, so that the tank stripped more of its compounds (hexane's
// figures moved by a quarter).
TEST(VentLinkShares, APassedOverLinkThatDrawsNoAirChangesNoFigure) {
    const std::string refinery = readFile(fixtures() + "refinery-plant/hand.unt");
    for (int end : {5, 7}) {
        const int other = end == 5 ? 7 : 5;
        SCOPED_TRACE("the stripper's gas to unit " + std::to_string(end));
        std::string figures[2];
        for (int k = 0; k < 2; ++k) {
            std::vector<NewLink> links = {{6, end, "1000"}};
            if (k == 1) links.push_back({6, other, "0"});
            TempDir d;
            const std::string sheets =
                plantsheets(d, fixtures() + "refinery-plant/", "hand", withlinks(refinery, links));
            FacilityRun run("hand", sheets);
            EXPECT_EQ(run.status, k) << run.file("auto.err");
            figures[k] = run.file("auto[hand].out");
        }
        EXPECT_NE(figures[0], "");
        EXPECT_EQ(figures[1], figures[0]);
    }
}

} // namespace
} // namespace tarven::testing
