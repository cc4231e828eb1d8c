// The line listings of the View menu on the example facilities, after their
// unattended run: what each column says agrees with the figure under it.
#include "facilityrun.h"

#include "support/detailtables.h"
#include "support/fieldcolumns.h"
#include "support/reportlines.h"
#include "support/tabtext.h"

#include "core/numtext.h"
#include "core/reportoutput.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/routing.h"
#include "exchange/mosketimport.h"
#include "reports/summaries/emissionsummaries.h"
#include "reports/summaries/plantbalance.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/treatment.h"
#include "reports/summaries/unitcompounds.h"
#include "reports/summaries/unitdetails.h"
#include "reports/summaries/unitlistings.h"
#include "reports/summaries/wastelistings.h"
#include "reports/unitbalance/unitdetail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {
namespace {

struct Listed {
    FacilityRun run;
    reports::RecordingReportHost host{*run.s};
    reports::EngineSums sums{run.s->compoundsums};
    reports::ReportContext c{*run.s, host, sums};

    explicit Listed(const char* name) : run(name) {}
    Session& s() { return *run.s; }
    std::vector<std::string> show(void (*report)(reports::ReportContext&)) {
        report(c);
        return shownlines(s().report);
    }
    // The shown line of unit u: the first whose first column is its number.
    std::string row(const std::vector<std::string>& lines, int u) const {
        const std::string number = std::to_string(u);
        for (const std::string& l : lines)
            if (l.substr(0, 4).find(number) != std::string::npos && std::string(trimends(l.substr(0, 4))).starts_with(number) &&
                (l.size() < 5 || l[1 + number.size()] == ' ' || l[1 + number.size()] == ':'))
                return l;
        return {};
    }
};

// The water column holds the line's water flow as a mass flow, g/s, and
// says so: 10 L/s at the process facility's first drain hub is 1e4 g/s.
TEST(ExampleListings, OilAndSolidsGiveTheWaterInGramsPerSecond) {
    Listed l("process");
    ASSERT_EQ(l.run.status, 0) << l.run.file("auto.err");
    const auto lines = l.show(reports::lineoilsolids);
    ASSERT_GT(lines.size(), 5u);
    EXPECT_NE(lines[2].find("units of flow in g/s"), std::string::npos);
    EXPECT_NE(lines[3].find("Water (g/s)"), std::string::npos) << lines[3];
    EXPECT_EQ(lines[3].find("l/s"), std::string::npos) << lines[3];
    const struct {
        int unit;
        const char* water;
    } cases[] = {{1, "1.e+04"}, {2, "2.e+03"}, {3, "1.2e+04"}, {10, "1.2e+04"}};
    for (const auto& c : cases) {
        const std::string r = l.row(lines, c.unit);
        EXPECT_TRUE(r.ends_with(c.water)) << r;
    }
}

// Units 1 and 2 feed unit 3 of the process facility; the municipal sewer's
// second manhole takes manhole 1 and the industrial lateral. The type code
// stands apart from the name, and the pressures are the air-flow network's.
TEST(ExampleListings, ConnectionsListTheUpstreamUnitsAndThePressures) {
    for (const char* name : {"process", "municipal"}) {
        SCOPED_TRACE(name);
        Listed l(name);
        ASSERT_EQ(l.run.status, 0) << l.run.file("auto.err");
        const auto lines = l.show(reports::unitconnections);
        const std::vector<std::pair<int, std::string>> upstream =
            std::string(name) == "process"
                ? std::vector<std::pair<int, std::string>>{{1, "none"}, {3, "1 2"}, {4, "3"}, {10, "9"}}
                : std::vector<std::pair<int, std::string>>{{1, "none"}, {2, "1 8"}, {4, "3"}, {8, "none"}};
        for (const auto& [u, feeders] : upstream) {
            const std::string r = l.row(lines, u);
            ASSERT_GT(r.size(), 45u) << u;
            EXPECT_EQ(trimends(r.substr(29, 16)), feeders) << r;
        }
        for (int u = 1; u <= l.s().project.unitcount; ++u) {
            const std::string r = l.row(lines, u);
            const unitrec& unit = l.s().project.units[static_cast<std::size_t>(u)];
            // "u: type", a blank, then the name.
            const std::string head = numtext(u) + ":" + numtext(static_cast<int>(unit.type));
            EXPECT_EQ(r.substr(0, head.size() + 1), head + " ") << r;
            EXPECT_EQ(trimends(r.substr(9, 19)), trimright(unit.name.str())) << r;
            // Two numbers, the upstream and the downstream end's pressure.
            const ventrec& v = l.s().calc.ventrec[static_cast<std::size_t>(u)];
            const std::string p(trimends(r.substr(69)));
            const std::size_t gap = p.find("  ");
            ASSERT_NE(gap, std::string::npos) << r;
            EXPECT_NEAR(leadingnumber(p.substr(0, gap)), v.pup, 1e-6) << r;
            EXPECT_NEAR(leadingnumber(p.substr(gap)), v.pdown, 1e-6) << r;
            EXPECT_EQ(p.find("--"), std::string::npos) << r;
        }
    }
}

// A manhole placed on the sheet and joined to nothing, without water, has
// no air through it: its vent and line flows are 0, and it adds nothing to
// the totals of air in and out. So also where a treatment unit's start unit
// names it: a sheet may have drawn it there, but no water or gas comes to
// the treatment unit from it (what feeds a unit follows from the end units).
class ExampleLoneUnit : public ::testing::TestWithParam<bool> {};

TEST_P(ExampleLoneUnit, AUnitWithoutWaterOrLinksMovesNoAir) {
    Listed l("process");
    ASSERT_EQ(l.run.status, 0) << l.run.file("auto.err");
    const auto before = l.show(reports::ventpatterns);
    Session& s = l.s();
    if (GetParam()) {
        int treatment = 0;
        for (int u = 1; u <= s.project.unitcount && treatment == 0; ++u)
            if (s.project.units[static_cast<std::size_t>(u)].type >= 17 && !startcounts(s.project.units[static_cast<std::size_t>(u)].type))
                treatment = u;
        ASSERT_NE(treatment, 0);
        s.project.units[static_cast<std::size_t>(treatment)].startunit = 11;
    }
    unitrec& lone = s.project.units[11];
    lone = s.project.unittemplates[5];
    lone.type = 5;
    lone.name = "lone manhole";
    lone.sheet = 1;
    lone.endunit = 11;
    s.project.unitcount = 11;
    Engine e = s.engine();
    calccompounds(e, 1);
    EXPECT_EQ(lone.vent, 0);
    EXPECT_EQ(lone.uvent, 0);
    const auto lines = l.show(reports::ventpatterns);
    std::vector<std::string> rows;
    for (const std::string& line : lines)
        if (line.starts_with(" 11 ")) rows.push_back(line);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(54), "0         0         no water") << rows[0];
    EXPECT_EQ(rows[1].substr(54), "sealed     0         0") << rows[1];
    // The totals stay those of the facility alone.
    EXPECT_EQ(lines.back(), before.back());
    EXPECT_EQ(lines[lines.size() - 2], before[before.size() - 2]);
}

INSTANTIATE_TEST_SUITE_P(ExampleListings, ExampleLoneUnit, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("StartOfATreatmentUnitDrawnAtIt") : std::string("Alone");
                         });

// The rows of the second table of the vent pattern listing in the report
// buffer: unit number to air in and air out (L/s).
std::map<int, std::pair<double, double>> ventpatternair(Session& s, reports::ReportContext& c) {
    reports::ventpatterns(c);
    const std::vector<std::string> lines = shownlines(s.report);
    std::map<int, std::pair<double, double>> air;
    bool second = false;
    for (const std::string& l : lines) {
        if (l.find("open or") != std::string::npos) second = true;
        if (!second || l.size() <= 74 || !hasleadingnumber(trimends(l.substr(0, 4)))) continue;
        const std::string state(trimends(l.substr(54, 10)));
        if (state != "open" && state != "sealed") continue;
        air[static_cast<int>(leadingnumber(trimends(l.substr(0, 4))))] = {leadingnumber(trimends(l.substr(64, 10))),
                                                                         leadingnumber(trimends(l.substr(74)))};
    }
    return air;
}

// The air unit u takes in from and lets out to the atmosphere (L/s), read
// from its detailed report's node gas flow summary: the rows of its vent,
// of the air it lets out, of its open surface and of the open lines above it.
std::pair<double, double> nodesummaryair(Session& s, reports::ReportContext& c, int u) {
    s.window.selectedunit = static_cast<std::int16_t>(u);
    reports::unitdetailreport(c);
    double in = 0, out = 0;
    bool table = false, found = false;
    for (long i = 1; i <= s.report.reportcount; ++i) {
        const std::string& l = s.report.reportlines[static_cast<std::size_t>(i)];
        if (l == "  Node Gas flow summary______________") {
            table = found = true;
            continue;
        }
        if (!table) continue;
        if (l.starts_with("balance gas flow")) break;
        if (!l.starts_with("Flow added from unit vent") && !l.starts_with("Flow to atmosphere from unit") &&
            !l.starts_with("Flow to atm.")) continue;
        const double v = detailtablereading::lastnumber(l) / 1000;
        if (v > 0) in += v;
        else out -= v;
    }
    EXPECT_TRUE(found) << "no node gas flow summary for unit " << u;
    return {in, out};
}

// Every collection unit's air in and air out in the vent pattern listing is
// what its own node gas flow summary gives it; the listing's totals add up
// its rows. Returns the number of units compared.
int expectventpatternsasthenodes(Session& s) {
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    const auto air = ventpatternair(s, c);
    const std::vector<std::string> lines = shownlines(s.report);
    double totalin = 0, totalout = 0;
    for (const auto& [u, flows] : air) {
        totalin += flows.first;
        totalout += flows.second;
    }
    // The totals close the table; notes on lines no air passes may follow.
    auto total = [&lines](const std::string& label) {
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&label](const std::string& l) { return l.rfind(label, 0) == 0; });
        EXPECT_NE(it, lines.end()) << label;
        return it == lines.end() ? -1.0 : leadingnumber(trimends(it->substr(label.size())));
    };
    EXPECT_NEAR(total(" total in L/s  "), totalin, 1e-3);
    EXPECT_NEAR(total(" total out L/s  "), totalout, 1e-3);
    int checked = 0;
    for (int u = 1; u <= s.project.unitcount; ++u) {
        const int type = s.project.units[static_cast<std::size_t>(u)].type;
        if (type < 1 || type > 15 || type == 14) continue;
        SCOPED_TRACE("unit " + std::to_string(u));
        EXPECT_TRUE(air.count(u));
        if (!air.count(u)) continue;
        const auto [in, out] = nodesummaryair(s, c, u);
        EXPECT_NEAR(air.at(u).first, in, 1e-3 + 1e-5 * in);
        EXPECT_NEAR(air.at(u).second, out, 1e-3 + 1e-5 * out);
        ++checked;
    }
    return checked;
}

TEST(ExampleListings, VentPatternsGiveEachUnitTheAirOfItsNodeSummary) {
    for (const char* name : {"process", "municipal", "farm"}) {
        SCOPED_TRACE(name);
        Listed l(name);
        ASSERT_EQ(l.run.status, 0) << l.run.file("auto.err");
        Engine e = l.s().engine();
        calccompounds(e, 1);
        l.s().project.needupdate = 0;
        const int checked = expectventpatternsasthenodes(l.s());
        // The farm has no collection units.
        if (std::string(name) != "farm") {
            EXPECT_GT(checked, 0);
        }
    }
}

// The predecessor example imported as the main window's import of a
// predecessor file imports it.
exchange::MosketImportEnd importpredecessor(Listed& l) {
    l.run.headless.files.answers.push_back(std::string(TARVEN_EXAMPLES_DIR) + "mosket/municipal.cwd");
    exchange::MosketLogState log;
    return exchange::cmdmosketimp(l.s(), log, [] {});
}

// The imported predecessor example, calculated as Update calculates it.
TEST(ExampleListings, VentPatternsOfTheImportedPredecessorExampleGiveEachUnitTheAirOfItsNodeSummary) {
    Listed l("");
    ASSERT_EQ(l.run.status, 0);
    Session& s = l.s();
    ASSERT_EQ(importpredecessor(l), exchange::MosketImportEnd::Imported);
    Engine e = s.engine();
    calccompounds(e, 1);
    s.project.needupdate = 0;
    EXPECT_GT(expectventpatternsasthenodes(s), 0);
}

// "compound summary at one unit" at manhole 1 of the imported predecessor
// example: the sewer's inflow brings 1E-6 ppm of each compound, so each
// concentration at the manhole (at most that) prints in the exponent form,
// nine characters from the Cin column; the manhole is a collection unit,
// whose fe column holds the marker "*". The marker stood one column too far
// left and took the last digit ("8.535e-0*" for 8.535e-07).
TEST(ExampleListings, TheConcentrationSummaryAtAManholeKeepsEveryDigitBesideItsMarker) {
    Listed l("");
    ASSERT_EQ(l.run.status, 0);
    Session& s = l.s();
    ASSERT_EQ(importpredecessor(l), exchange::MosketImportEnd::Imported);
    int manhole = 0;
    for (int u = 1; u <= s.project.unitcount && manhole == 0; ++u)
        if (trimends(s.project.units[static_cast<std::size_t>(u)].name.str()) == "manhole 1") manhole = u;
    ASSERT_GT(manhole, 0);
    l.host.activeunit = std::to_string(manhole);
    ASSERT_EQ(reports::unitconcentrationsummary(l.c), reports::Prepared::Ready);
    const std::vector<std::string> lines = shownlines(s.report);
    ASSERT_GT(lines.size(), 6u);
    const std::string& heading = lines[4];
    // Where the columns start (from 0): Cin's heading "  Cin  " and fe's " fe air".
    const std::size_t cincolumn = heading.find("Cin") - 2, fecolumn = heading.find("fe air") - 1;
    int rows = 0;
    for (std::size_t i = 6; i < lines.size() && !lines[i].starts_with("* collection units"); ++i) {
        const std::string& row = lines[i];
        SCOPED_TRACE(row);
        ++rows;
        // The marker stands alone in the fe column, after a blank.
        ASSERT_GT(row.size(), fecolumn);
        EXPECT_EQ(row.substr(fecolumn - 1, 2), " *");
        // The whole Cin text before it: the compound's concentration, at
        // most the 1E-6 ppm of the inflow and far above 1E-8.
        const std::string cin(trimends(row.substr(cincolumn, fecolumn - cincolumn)));
        EXPECT_NE(cin.find("e-0"), std::string::npos);
        const std::optional<double> v = wholenumber(cin);
        ASSERT_TRUE(v);
        EXPECT_LE(*v, 1e-6 * (1 + 1e-4));
        EXPECT_GT(*v, 1e-7);
    }
    EXPECT_EQ(rows, 6);
}

// The process facility: the lift station lets out the 12 L/s its vent takes
// in; drain hubs A and B, open above lines that carry no air, let out at
// their surfaces the 10 and 2 L/s their vents take in.
TEST(ExampleListings, VentPatternsOfTheProcessFacilityLetOutWhatItsUnitsTakeIn) {
    Listed l("process");
    ASSERT_EQ(l.run.status, 0) << l.run.file("auto.err");
    const auto air = ventpatternair(l.s(), l.c);
    EXPECT_EQ(air.at(1), (std::pair<double, double>{10, 10}));
    EXPECT_EQ(air.at(2), (std::pair<double, double>{2, 2}));
    int lift = 0;
    for (int u = 1; u <= l.s().project.unitcount; ++u)
        if (l.s().project.units[static_cast<std::size_t>(u)].type == 15) lift = u;
    ASSERT_GT(lift, 0);
    EXPECT_EQ(air.at(lift), (std::pair<double, double>{12, 12}));
}

// The municipal sewer's air as the air-flow network moves it: the wastes
// falling into manhole 1 and the lateral's manhole draw in 40 and 10 L/s at
// their openings, and manholes 2 and 3 let that air out. The second table
// of the vent pattern listing counts each vent flow in that direction, and
// the sewer takes in as much air as it lets out.
TEST(ExampleListings, VentPatternsCountTheAirWhereTheNetworkMovesIt) {
    Listed l("municipal");
    ASSERT_EQ(l.run.status, 0) << l.run.file("auto.err");
    const auto air = ventpatternair(l.s(), l.c);
    EXPECT_EQ(air.at(1), (std::pair<double, double>{40, 0}));
    EXPECT_EQ(air.at(8), (std::pair<double, double>{10, 0}));
    for (int u : {2, 3}) {
        EXPECT_EQ(air.at(u).first, 0) << u;
        EXPECT_GT(air.at(u).second, 1) << u;
    }
    EXPECT_NEAR(air.at(2).second + air.at(3).second, 50, 1e-3);
    const std::vector<std::string> lines = shownlines(l.s().report);
    const auto total = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.starts_with(" total in L/s  "); });
    ASSERT_TRUE(total != lines.end() && total + 1 != lines.end());
    const std::string in = *total, out = *(total + 1);
    ASSERT_TRUE(out.starts_with(" total out L/s  ")) << out;
    EXPECT_NEAR(leadingnumber(trimends(in.substr(15))), 50, 1e-3) << in;
    EXPECT_NEAR(leadingnumber(trimends(out.substr(16))), 50, 1e-3) << out;
    // What the air-flow network leaves unbalanced at a node, which the
    // listing names below the totals, is within the convergence tolerance
    // (cm3/s).
    const double tolerance = std::as_const(l.s().project).generalSettings().convergenceTolerance() / 1000;
    for (auto line = total + 2; line != lines.end(); ++line) {
        if (line->find(" leaves unbalanced") == std::string::npos) continue;
        const std::size_t at = line->find_last_of(' ');
        EXPECT_LE(std::fabs(leadingnumber(line->substr(at + 1))), tolerance) << *line;
    }

}

// Neither facility has a pressure conduit: the listing says so, and its one
// page is counted.
TEST(ExampleListings, PartitioningWithoutConduitsSaysSoOnOnePage) {
    for (const char* name : {"process", "municipal"}) {
        SCOPED_TRACE(name);
        Listed l(name);
        ASSERT_EQ(l.run.status, 0) << l.run.file("auto.err");
        const auto lines = l.show(reports::pipepartitioning);
        EXPECT_EQ(lines.back(), "The project has no pressure conduits (hard pipes).");
        EXPECT_EQ(pageCaption(1, pageCount(l.s().report)), "page 1 of 1 pages.");
    }
}

// The municipal plant's aeration basin is an activated sludge unit: the
// summary lists it with the shares the calculation gave it.
TEST(ExampleListings, TheMunicipalActivatedSludgeSummaryShowsTheBasin) {
    Listed l("municipal");
    ASSERT_EQ(l.run.status, 0) << l.run.file("auto.err");
    Engine e = l.s().engine();
    calccompounds(e, 1);
    l.s().project.needupdate = 0;
    const auto lines = l.show(reports::activatedsludgesummary);
    const resultrec& basin = l.s().calc.unitresults[5];
    ASSERT_GT(basin.cin, 0.0f);
    std::vector<std::string> rows;
    for (const std::string& line : lines)
        if (line.starts_with(" 5: 28")) rows.push_back(line);
    // A row of each of its three tables.
    ASSERT_EQ(rows.size(), 3u) << [&] {
        std::string all;
        for (const std::string& x : lines) all += x + "\n";
        return all;
    }();
    // Its own inlet load's share emitted, as the unit results hold it, and
    // the share of all that enters the plant.
    const NumberMask share("#.####");
    EXPECT_NE(rows[0].find(share.apply(basin.e / basin.cin)), std::string::npos) << rows[0];
    const double entering = systemload(findsums(l.s().project, l.s().calc));
    EXPECT_NE(rows[1].find(share.apply(basin.e / entering)), std::string::npos) << rows[1];
}

// The all-unit all-compound report of each example: fe air and fe bio are
// shares of all that enters the unit. A unit whose load all comes in its
// liquid (no gas arriving, nothing formed in it) passes on the share conc
// out / conc in, so the three add up to 1 within the digits printed (four
// significant digits of the concentrations); elsewhere the two shares add
// up to no more than 1.
TEST(ExampleListings, TheSharesOfAnAllUnitRowAddUpToOne) {
    for (const char* name : {"process", "municipal", "farm"}) {
        SCOPED_TRACE(name);
        Listed l(name);
        ASSERT_EQ(l.run.status, 0) << l.run.file("auto.err");
        Session& s = l.s();
        reports::allunitemissions(l.c);
        // The stored lines, whose cells the tab characters end.
        const std::vector<std::string> lines(s.report.reportlines.begin() + 1,
                                             s.report.reportlines.begin() + s.report.reportcount + 1);
        std::map<std::string, int> position;
        for (int i = 1; i <= s.mainview().list3().count(); ++i)
            position[std::string(trimright(s.project.compounds[static_cast<std::size_t>(i)].name))] = i;
        Engine e = s.engine();
        int unit = 0, rows = 0, whole = 0;
        for (const std::string& line : lines) {
            const std::string head = "SUMMARY FOR EMISSIONS AT UNIT ";
            if (line.starts_with(head)) {
                unit = std::atoi(line.c_str() + head.size());
                continue;
            }
            const std::vector<std::string> f = tabfields(line);
            if (f.size() < 6 || !position.count(std::string(trimends(f[0])))) continue;
            const double cin = leadingnumber(f[1]), fe = leadingnumber(f[2]), fbio = leadingnumber(f[3]),
                         cout = leadingnumber(f[4]);
            if (!(cin > 0)) continue;
            ++rows;
            calccompounds(e, position[std::string(trimends(f[0]))]);
            const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(unit)];
            const bool liquidonly = r.vup == 0 && r.gmup * r.yup == 0 && r.unittrans == 0;
            const double shares = fe + fbio + (liquidonly ? cout / cin : 0.0);
            if (liquidonly) {
                ++whole;
                EXPECT_NEAR(shares, 1.0, 2e-3) << "unit " << unit << ": " << line;
            } else {
                EXPECT_LE(shares, 1.0 + 1e-5) << "unit " << unit << ": " << line;
            }
        }
        EXPECT_GT(rows, 0);
        EXPECT_GT(whole, 0);
    }
}

// Acrolein added to the municipal example with no waste concentration
// enters no unit: summary I says it has no load where the balance error of
// the other compounds stands, which stays 0.
TEST(ExampleListings, SummaryOneSaysACompoundThatEntersNoUnitHasNoLoad) {
    Listed l("municipal");
    ASSERT_EQ(l.run.status, 0) << l.run.file("auto.err");
    Session& s = l.s();
    const int n = reports::projectcompoundcount(s) + 1;
    const compoundrec acrolein = s.databases.compounds.master(9);
    ASSERT_EQ(trimmedName(acrolein), "acrolein");
    s.project.compounds[static_cast<std::size_t>(n)] = acrolein;
    s.project.sumsvalid = 0;
    const std::vector<std::string> lines = l.show([](reports::ReportContext& c) { reports::treatmentsummary1(c); });
    // Every row's figures under their headings, apart from each other.
    ASSERT_GT(lines.size(), 6u);
    const std::vector<ListingColumn> columns = {{1, ""},         {40, "(g/s)"},  {48, "Air"},   {57, "Removal"},
                                                {65, "Exit"},    {73, "Adsorb"}, {82, "error"}};
    std::vector<std::string> table;
    for (std::size_t i = 6; i < lines.size() && !lines[i].starts_with("____"); ++i) table.push_back(lines[i]);
    EXPECT_EQ(table.size(), static_cast<std::size_t>(n));
    for (const std::string& fault : listingfaults(lines[4], columns, table)) ADD_FAILURE() << fault;
    int rows = 0;
    for (const std::string& line : lines) {
        if (line.size() < 90 || line.find("Mg/yr)") == std::string::npos) continue;
        ++rows;
        const std::string error = line.substr(81, 7);
        if (line.starts_with("acrolein ")) {
            EXPECT_EQ(error, "no load") << line;
        } else {
            EXPECT_NE(error, "no load") << line;
            EXPECT_LT(std::fabs(leadingnumber(error)), 1e-3) << line;
        }
    }
    EXPECT_EQ(rows, n);
}

// The detailed report of a unit with step lines: each step writes its gas
// side coefficient once. The municipal plant's aeration basin works out the
// quiescent surface's coefficient (model 2) once and raises that same value
// for its agitated zone.
TEST(ExampleListings, TheDetailedReportWritesEachStepsGasSideCoefficientOnce) {
    for (const char* name : {"process", "municipal", "farm"}) {
        SCOPED_TRACE(name);
        Listed l(name);
        ASSERT_EQ(l.run.status, 0) << l.run.file("auto.err");
        Session& s = l.s();
        for (int u = 1; u <= s.project.unitcount; ++u) {
            s.window.selectedunit = static_cast<std::int16_t>(u);
            reports::unitdetailreport(l.c);
            std::string before;
            int quiescent = 0;
            bool inquiescent = false;
            for (long i = 1; i <= s.report.reportcount; ++i) {
                const std::string& line = s.report.reportlines[static_cast<std::size_t>(i)];
                if (line.starts_with("kg is estimated as")) {
                    EXPECT_NE(line, before) << "unit " << u << ", line " << i;
                }
                if (line.starts_with("________")) inquiescent = line.find("Quiescent") != std::string::npos;
                if (inquiescent && line.starts_with("kg is estimated") && line.ends_with("Model: 2")) ++quiescent;
                before = line;
            }
            if (std::string(name) == "municipal" && u == 5) {
                EXPECT_EQ(quiescent, 1);
            }
        }
    }
}

} // namespace
} // namespace tarven::testing
