// The detailed unit calculations over whole plants: each unit's model runs
// again from the results of the Update, and what its rerun changes is put
// back after it, so that the next unit's rerun starts from the same
// records. Checked over plants with vent links, loops through links, a
// lift station, a condenser, a steam stripper, gas-stream wastes, water
// and sludge recycles and livestock units.
#include "facilityrun.h"

#include "support/reportlines.h"
#include "support/storedsums.h"

#include "core/numtext.h"
#include "engine/keptresults.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/unitdetails.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Alike to the bit, or equal (a record holding a NaN is alike to itself).
template <class T>
bool alike(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0 || a == b;
}

bool alike(const Project::FilledRecord& a, const Project::FilledRecord& b) {
    return a.filled == b.filled && alike(a.before, b.before) && alike(a.after, b.after);
}

// What a report that calculates must leave as the Update left it: the
// project's records and the results with what they hold.
struct Records {
    Project project;
    decltype(Calc::unitresults) results;
    decltype(Calc::ventrec) nodes;
    compoundrec compound;
    Calc::Results state;
    std::vector<std::uint8_t> image;
    std::string stopnote, unsettledair;
    std::int16_t unsettledairunit, faultunit;

    explicit Records(const Session& s)
        : project(s.project), results(s.calc.unitresults), nodes(s.calc.ventrec), compound(s.calc.resultcompound),
          state(s.calc.resultstate), image(s.calc.resultimage), stopnote(s.calc.stopnote),
          unsettledair(s.calc.unsettledair), unsettledairunit(s.calc.unsettledairunit), faultunit(s.calc.faultunit) {}

    // What differs from `now`, named record by record; empty when nothing does.
    std::string differences(const Records& now) const {
        std::string out;
        const auto each = [&](const char* what, const auto& a, const auto& b) {
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!alike(a[i], b[i])) out += std::string(" ") + what + std::to_string(i);
        };
        const Project& p = project;
        const Project& q = now.project;
        each("unit", p.units, q.units);
        each("template", p.unittemplates, q.unittemplates);
        each("waste", p.wastes, q.wastes);
        each("compound", p.compounds, q.compounds);
        each("filled unit", p.filledunits, q.filledunits);
        each("filled template", p.filledtemplates, q.filledtemplates);
        each("results", results, now.results);
        each("node", nodes, now.nodes);
        if (!alike(p.sysdesc, q.sysdesc)) out += " description";
        if (p.unitcomments != q.unitcomments || p.commentowners != q.commentowners) out += " comments";
        if (p.unitcount != q.unitcount || p.wastecount != q.wastecount) out += " counts";
        if (p.compoundchanged != q.compoundchanged || p.sumsvalid != q.sumsvalid || p.sumscount != q.sumscount ||
            p.needupdate != q.needupdate || p.sumsimage != q.sumsimage || p.savedimage != q.savedimage)
            out += " project state";
        if (!alike(compound, now.compound) || state != now.state || image != now.image || stopnote != now.stopnote ||
            unsettledair != now.unsettledair || unsettledairunit != now.unsettledairunit || faultunit != now.faultunit)
            out += " result state";
        return out;
    }
};

bool covered(int type) { return type != 0 && type != 14 && (type < 47 || type > 50); }

struct Plant {
    std::string name, folder;
};

// Plant `name` of fixture folder `plant` with its units sheet replaced by
// the fixture file `unt`.
Plant variant(TempDir& d, const std::string& plant, const std::string& name, const std::string& unt) {
    const std::string folder = d.folder(std::filesystem::path(unt).stem().string());
    const std::string fixtures = TARVEN_FACILITY_FIXTURES;
    for (const char* ext : {".cmp", ".was"})
        std::filesystem::copy_file(fixtures + plant + "/" + name + ext, folder + name + ext);
    std::filesystem::copy_file(fixtures + unt, folder + name + ".unt");
    return {name, folder};
}

std::vector<Plant> plants(TempDir& d) {
    const std::string f = TARVEN_FACILITY_FIXTURES;
    return {{"process", ""},
            {"municipal", ""},
            {"farm", ""},
            {"town", f + "town-plant/"},
            {"pharmasheets", f + "pharma-plant/"},
            {"chem", f + "chem-plant/"},
            {"hand", f + "refinery-plant/"},
            {"plant", f + "municipal-odour/"},
            {"barn", f + "gas-streams/"},
            {"basin", f + "gas-streams/"},
            {"tank", f + "vent-links/"},
            variant(d, "town-plant", "town", "town-plant/town-loop-mh2-junction-box-recycle-0.9.unt"),
            variant(d, "town-plant", "town", "vent-links/town-link-15-primary-clarifier-to-lift-station.unt"),
            variant(d, "town-plant", "town", "sludge-lines/town-waste-sludge-beside-return-sludge.unt"),
            variant(d, "refinery-plant", "hand", "vent-links/refinery-loop-stripper-separator.unt")};
}

void nolisting(Session&, const reports::InputListingRequest&) {}

// Runs `check` on each plant run as "auto" runs it, with what its reports
// need; the report's clock stands still.
template <class Check>
void eachplant(Check check) {
    TempDir d;
    for (const Plant& plant : plants(d)) {
        SCOPED_TRACE(plant.folder + plant.name);
        FacilityRun run(plant.name, plant.folder);
        ASSERT_TRUE(run.s);
        run.headless.clock.fixed = platform::DateTime{2026, 12, 16, 11, 5, 9};
        reports::RecordingReportHost host(*run.s);
        StoredSums sums;
        reports::ReportContext c{*run.s, host, sums};
        check(*run.s, c);
    }
}

// Each unit's rerun, as the report runs it, leaves every record as the
// Update left it once what it changed is put back: the unit's own results,
// what it handed its vent links, a lift station's links, the waste its
// outflow is diverted to. So each unit's part of the report is what its
// model writes from the results of the Update.
TEST(DetailedUnitCalculations, EachUnitsRerunIsPutBack) {
    eachplant([](Session& s, reports::ReportContext& c) {
        // The report calculates the chosen compound where its results are
        // another's.
        reports::detailedunitcalcs(c, nolisting);
        const Records update(s);
        const reports::RerunReach reach(s.project);
        for (int u = 1; u <= s.project.unitcount; ++u) {
            if (!covered(s.project.units[at(u)].type)) continue;
            {
                reports::KeptRerun kept(s, reach, u);
                reports::unitdetailsection(c, nolisting, u, {});
            }
            EXPECT_EQ(update.differences(Records(s)), "") << "after unit " << u;
        }
    });
}

// The report is the one that puts every record back before each unit's
// rerun, line by line: the parts of the units one after another, each
// from the Update's records in full.
TEST(DetailedUnitCalculations, TheReportIsEachUnitsRerunFromTheUpdate) {
    eachplant([](Session& s, reports::ReportContext& c) {
        s.report.reportcount = 0;
        reports::detailedunitcalcs(c, nolisting);
        const std::vector<std::string> shown = shownlines(s.report);
        const Records after(s);

        std::vector<reports::UnitNote> notes(at(s.project.unitcount) + 1);
        for (int u = 1; u <= s.project.unitcount; ++u)
            if (covered(s.project.units[at(u)].type)) notes[at(u)] = reports::unitnote(s, u);
        s.report.reportcount = 0;
        s.report.printdetails = 1;
        for (int u = 1; u <= s.project.unitcount; ++u) {
            if (!covered(s.project.units[at(u)].type)) continue;
            KeptResults whole(s.project, s.calc, *s.calcwindow);
            reports::unitdetailsection(c, nolisting, u, notes[at(u)]);
        }
        s.report.printdetails = 0;
        const std::vector<std::string> each = shownlines(s.report);
        ASSERT_FALSE(each.empty());
        // The report's units' parts start at its first unit's heading.
        const auto first = std::find(shown.begin(), shown.end(), each.front());
        ASSERT_NE(first, shown.end());
        const std::vector<std::string> parts(first, shown.end());
        ASSERT_EQ(parts.size(), each.size());
        for (std::size_t i = 0; i < each.size(); ++i) ASSERT_EQ(parts[i], each[i]) << "line " << i;
        // And the report leaves the records as they were.
        EXPECT_EQ(after.differences(Records(s)), "");
    });
}

// The lift station of gas-streams/basin-station.unt takes a gas stream that
// its first vent link (5) carries, 2000 cm3/s; its own link 6 is set here to
// 9000 cm3/s. By hand: the hub's line brings 10 L/s of air and the pump
// displaces the station's 10 L/s of water, 20000 cm3/s in; its line takes
// 10000 on to the basin (all at 25 C), so it lets out 10000, of which link 6
// takes its 9000: less than the line's 10000, so the station reports that
// its links cannot take the pump's working loss. Counting the stream's link
// too (11000) it reported an excess of makeup air of 1000 cm3/s instead.
TEST(DetailedUnitCalculations, ALiftStationsMakeupAirLeavesOutItsGasStreamsLink) {
    TempDir d;
    const std::string folder = d.folder("station");
    const std::string fixtures = TARVEN_FACILITY_FIXTURES;
    for (const char* ext : {".cmp", ".was"})
        std::filesystem::copy_file(fixtures + "gas-streams/basin" + ext, folder + "basin" + ext);
    std::ifstream in(fixtures + "gas-streams/basin-station.unt");
    std::ostringstream units;
    for (std::string line; std::getline(in, line);) {
        const std::string link6 = "6\t16\t";
        const std::size_t flow = line.find("\t5000\t");
        if (line.rfind(link6, 0) == 0 && flow != std::string::npos) line.replace(flow, 6, "\t9000");
        units << line << "\n";
    }
    std::ofstream(folder + "basin.unt") << units.str();

    FacilityRun run("basin", folder);
    ASSERT_TRUE(run.s);
    Session& s = *run.s;
    const auto& u = s.project.units;
    ASSERT_NEAR(u[5].uvent, 2000, 1e-3);
    ASSERT_NEAR(u[6].uvent, 9000, 1e-3);
    EXPECT_NEAR(u[2].uvent, 10000, 0.1);
    reports::RecordingReportHost host(s);
    StoredSums sums;
    reports::ReportContext c{s, host, sums};
    reports::detailedunitcalcs(c, nolisting);
    const Report& r = s.report;
    const std::string gin = linestarting(r, "  Total inlet gas flow into unit ");
    const std::string gout = linestarting(r, "  Total inlet gas flow from unit ");
    EXPECT_NEAR(leadingnumber(gin.substr(gin.find("unit ") + 5)), 20000, 0.5) << gin;
    EXPECT_NEAR(leadingnumber(gout.substr(gout.find("unit ") + 5)), 10000, 0.5) << gout;
    EXPECT_NE(linestarting(r, "The working loss from a high capacity pump is greater than vent capacity."), "");
    EXPECT_EQ(linestarting(r, "  Excess Inlet flow of makeup air"), "");
    EXPECT_EQ(linestarting(r, "  Volume of air is assumed equal to working loss"), "");
}

} // namespace
} // namespace tarven::testing
