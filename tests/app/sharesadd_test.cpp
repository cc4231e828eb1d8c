// The shares a user adds up: every row of summary I, of "compound at each
// unit", of the example tool's treatment summary and of the parameter sweep's
// fraction emitted is a share of what it says it divides, checked against
// the loads the batch summary file, the unit results and the reports print.
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/programrun.h"
#include "support/reportlines.h"
#include "support/tabtext.h"

#include "app/calcrecords.h"
#include "core/defaults.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "reports/summaries/databasescans.h"
#include "reports/summaries/emissionsummaries.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/treatment.h"
#include "reports/summaries/unitcompounds.h"
#include "engine/unitparms.h"
#include "reports/unitbalance/unitbalance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

std::size_t rowat(int i) { return static_cast<std::size_t>(i); }

std::string refineryfolder() { return std::string(TARVEN_FACILITY_FIXTURES) + "refinery-plant/"; }

// The refinery plant of the fixture run unattended from its sheets
// ("auto[hand]"), or an example facility.
FacilityRun refinery() { return FacilityRun("hand", refineryfolder()); }

// Summary I's compound rows: the printed shares of each compound.
struct SummaryRow {
    double air = 0, removal = 0, exit = 0, adsorb = 0, error = 0, kept = 0;
    double sum() const { return air + removal + exit + adsorb + kept; }
};
std::map<std::string, SummaryRow> summaryone(Session& s) {
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    reports::treatmentsummary1(c);
    std::map<std::string, SummaryRow> rows;
    std::string last;
    for (long i = 1; i <= s.report.reportcount; ++i) {
        const std::vector<std::string> cl = cells(s.report.reportlines[rowat(i)]);
        if (cl.size() == 2 && cl[0].starts_with("kept in a landfill")) {
            rows[last].kept = leadingnumber(cl[1]);
            continue;
        }
        if (cl.size() != 6 || cl[5].find("Mg/yr)") == std::string::npos) continue;
        SummaryRow& r = rows[last = cl[0]];
        r.air = leadingnumber(cl[2]);
        r.removal = leadingnumber(cl[3]);
        r.exit = leadingnumber(cl[4]);
        std::istringstream rest(cl[5]);
        std::string adsorb, error;
        rest >> adsorb >> error;
        r.adsorb = leadingnumber(adsorb);
        r.error = leadingnumber(error);
    }
    return rows;
}

// Half the last decimal of summary I's four-decimal masks, for each share
// of a sum.
constexpr double printed = 0.00005;

// The separator's control device (0.9) takes part of every compound, the
// land farm keeps part of phenol: summary I counts both, each row's shares
// add up to 1 and its error column says what they leave. The shares are
// those of the batch summary file's loads (what the wastes bring, the
// plant has no livestock): emitted, removed and sent to control, at the
// exits, kept.
TEST(SharesAddUp, SummaryOneCountsWhatControlDevicesTake) {
    FacilityRun run = refinery();
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    const BatchFile batch = batchfile(run.file("auto[hand].out"));
    const auto rows = summaryone(*run.s);
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& [name, r] : rows) {
        SCOPED_TRACE(name);
        ASSERT_EQ(batch.bycompound.count(name), 1u);
        const std::array<double, 6> l = batch.bycompound.at(name).loads();
        const double in = l[0];
        ASSERT_GT(in, 0);
        // Every compound reaches the separator's control device.
        EXPECT_GT(l[4] / in, 1e-4);
        EXPECT_NEAR(r.air, l[1] / in, printed);
        EXPECT_NEAR(r.removal, (l[2] + l[4]) / in, printed);
        EXPECT_NEAR(r.exit + r.adsorb, l[5] / in, 2 * printed);
        EXPECT_NEAR(r.kept, l[3] / in, printed);
        EXPECT_NEAR(r.sum() + r.error, 1.0, 5 * printed);
        EXPECT_EQ(r.error, 0.0);
    }
    // Hexane: 44.0005 of its 9,740.17 lb/yr go to the control device.
    EXPECT_NEAR(rows.at("hexane").removal, 0.0045, 1e-9);
}

// Summary IV's compound rows: control, emitted, remaining at the exits,
// biodegraded (the masks' columns 42, 52, 62, 72) and the kept line under
// a row; and the report's lines.
struct SummaryFourRow {
    double control = 0, air = 0, exit = 0, removal = 0, kept = 0;
    double sum() const { return control + air + exit + removal + kept; }
};
std::map<std::string, SummaryFourRow> summaryfour(Session& s, std::vector<std::string>& lines) {
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    reports::treatmentsummary4(c);
    lines = shownlines(s.report);
    std::map<std::string, SummaryFourRow> rows;
    std::string last;
    bool table = false;
    for (const std::string& l : lines) {
        if (l.find("removal") != std::string::npos) {
            table = true;
            continue;
        }
        if (!table) continue;
        if (l.starts_with("_____")) break;
        if (l.starts_with("  kept in a landfill, waste pile or soil")) {
            rows[last].kept = leadingnumber(trimends(l.substr(61)));
            continue;
        }
        if (l.size() < 72) continue;
        SummaryFourRow& r = rows[last = std::string(trimends(l.substr(0, 41)))];
        r.control = leadingnumber(trimends(l.substr(41, 10)));
        r.air = leadingnumber(trimends(l.substr(51, 10)));
        r.exit = leadingnumber(trimends(l.substr(61, 10)));
        r.removal = leadingnumber(trimends(l.substr(71)));
    }
    return rows;
}

// Summary IV of the refinery, run from its sheets ("auto[hand]") and from
// its saved set loaded and calculated: every row adds up to 1 with the share
// a land unit keeps (phenol's .0132 at the land farm, which the row left
// out: it added up to .9867), each share is summary I's (summary I's removal
// counts what control devices take beside what is biodegraded, its exit and
// adsorbed columns together what leaves at the exits), and the legend says
// what the fractions divide.
TEST(SharesAddUp, SummaryFoursRowsCountWhatLandUnitsKeep) {
    FacilityRun run = refinery();
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    LaidPlant laid("refinery-plant", "refinery");
    ASSERT_TRUE(laid.load());
    laid.update();
    for (Session* s : {run.s.get(), &laid.s}) {
        SCOPED_TRACE(s == &laid.s ? "the saved set" : "auto[hand]");
        const auto one = summaryone(*s);
        std::vector<std::string> lines;
        const auto four = summaryfour(*s, lines);
        ASSERT_EQ(four.size(), 3u);
        ASSERT_EQ(one.size(), four.size());
        for (const auto& [name, r] : four) {
            SCOPED_TRACE(name);
            ASSERT_EQ(one.count(name), 1u);
            const SummaryRow& i = one.at(name);
            EXPECT_NEAR(r.sum(), 1.0, 5 * printed);
            EXPECT_NEAR(r.air, i.air, 2 * printed);
            EXPECT_NEAR(r.control + r.removal, i.removal, 3 * printed);
            EXPECT_NEAR(r.exit, i.exit + i.adsorb, 3 * printed);
            EXPECT_EQ(r.kept, i.kept);
        }
        EXPECT_GT(four.at("phenol").kept, 0.01);
        // (0.0132 while the stripper read phenol's K at 100 C as 0: it removed
        // a little more of it.)
        EXPECT_NEAR(four.at("phenol").kept, 0.0133, 1e-9);
        const auto legend = std::find(lines.begin(), lines.end(),
                                      "Each fraction is a share of the compound entering the system (in its wastes and "
                                      "formed");
        ASSERT_NE(legend, lines.end());
        ASSERT_LT(legend + 2, lines.end());
        EXPECT_EQ(legend[1], "in units): sent to control devices, emitted, remaining at the exits, biodegraded and kept");
        EXPECT_EQ(legend[2], "in a landfill, waste pile or soil; together they make 1.");
    }
}

// The other saved plants of the fixtures (the refinery's is above), loaded
// and calculated: each row of summary IV adds up to 1, and keeps what
// summary I keeps.
TEST(SharesAddUp, SummaryFoursRowsOfTheOtherSavedPlantsAddUpToOne) {
    const std::pair<const char*, const char*> sets[] = {{"pharma-plant", "pharma"}, {"hand-laid-plant", "myplant"}};
    for (const auto& [folder, name] : sets) {
        SCOPED_TRACE(name);
        LaidPlant laid(folder, name);
        ASSERT_TRUE(laid.load());
        laid.update();
        const auto one = summaryone(laid.s);
        std::vector<std::string> lines;
        const auto four = summaryfour(laid.s, lines);
        ASSERT_FALSE(four.empty());
        for (const auto& [compound, r] : four) {
            SCOPED_TRACE(compound);
            EXPECT_NEAR(r.sum(), 1.0, 5 * printed);
            ASSERT_EQ(one.count(compound), 1u);
            EXPECT_EQ(r.kept, one.at(compound).kept);
        }
    }
}

// The farm's ammonia: what the barn, the pit and the field form counts in
// what enters; the share sorbed at the field's edge is part of what leaves
// there, so that the exit and adsorbed columns add up to the exit's share
// and the row to 1.
TEST(SharesAddUp, SummaryOnesRowsOfTheFarmAddUpToOne) {
    FacilityRun run("farm");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    const auto rows = summaryone(*run.s);
    ASSERT_EQ(rows.count("ammonia"), 1u);
    for (const auto& [name, r] : rows) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(r.sum(), 1.0, 5 * printed);
        EXPECT_EQ(r.error, 0.0);
    }
    const SummaryRow& nh3 = rows.at("ammonia");
    EXPECT_GT(nh3.adsorb, 0.01);
    // The field edge's cout over all that enters: 2.25e-2 of 0.4487664 g/s.
    const compoundsumrec sums = run.s->compoundsums.sums(1);
    const double in = static_cast<double>(sums.sumWaste) + sums.sumGeneration;
    const double exit = run.s->calc.unitresults[4].cout;
    EXPECT_NEAR(nh3.exit + nh3.adsorb, exit / in, 2 * printed);
}

// The farm's two nitrogen pages of the material balance. The first balances
// the organic nitrogen (what the barn and the pit add, converted, left at
// the field's edge); the second sets what is emitted and what the field's
// edge keeps, as ammonia and as organic nitrogen, against all the nitrogen
// that enters: that organic nitrogen and the ammonia of the barn's wash
// water, 0.5 L/s x 50 mg/L x 14/17 = 0.0205882 g N/s. By hand 0.6358 g/s
// enter, 0.35104 are emitted, 0.26622 leave as organic nitrogen and 0.01853
// as ammonia (2.25e-2 g NH3/s at the field's edge, which forms nothing).
TEST(SharesAddUp, TheFarmsNitrogenPagesCountAllTheNitrogenTheyDivide) {
    FacilityRun run("farm");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    Engine e = s.engine();
    calccompounds(e, 1);
    ASSERT_EQ(s.calc.curcompound.number, 75);
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    app::CalcBalanceRecords records(s);
    reports::unitmaterialbalance(c, records);
    std::map<std::string, double> said;
    const char* texts[] = {"Total inlet loading and generation of organic N ",
                           "Fraction of organic N converted ",
                           "Fraction error in overall material balance ",
                           "The total nitrogen compound emissions are ",
                           "The total nitrogen waste loading is ",
                           "The residual ammonia in the waste is ",
                           "The residual organic nitrogen in the waste is ",
                           "The fraction of nitrogen as emissions ",
                           "The fraction of nitrogen remaining in the waste ",
                           "Fraction error in overall nitrogen balance "};
    bool nitrogen = false;
    for (long i = 1; i <= s.report.reportcount; ++i) {
        const std::string& line = s.report.reportlines[rowat(i)];
        if (line.starts_with("NITROGEN BALANCE")) nitrogen = true;
        if (!nitrogen) continue;
        for (const char* t : texts)
            if (line.starts_with(t) && !said.count(t)) {
                const std::string rest = line.substr(std::string(t).size());
                // "#.## E+00" prints the digits before a blank and the power.
                const std::size_t power = rest.find(" E");
                said[t] = leadingnumber(rest) *
                          (power == std::string::npos ? 1.0 : std::pow(10.0, leadingnumber(rest.substr(power + 2))));
            }
    }
    for (const char* t : texts) ASSERT_EQ(said.count(t), 1u) << t;
    // The organic nitrogen the second page counts is the first page's.
    double organic = 0;
    for (long i = 1; i <= s.report.reportcount; ++i) {
        const std::string& line = s.report.reportlines[rowat(i)];
        if (line.starts_with(texts[4])) organic = leadingnumber(line.substr(line.find("organic N ") + 10));
    }
    EXPECT_NEAR(organic, said[texts[0]], 0.005);
    // The organic balance closes.
    EXPECT_NEAR(said[texts[2]], 0.0, 1e-5);
    const double ammoniain = 0.5 * 50 / 1000 * 14.0 / 17.0;
    const double whole = organic + ammoniain;
    EXPECT_NEAR(said[texts[4]], whole, 1e-4);
    EXPECT_NEAR(said[texts[4]], 0.6358, 1e-4);
    EXPECT_NEAR(said[texts[3]], 0.35104, 1e-5);
    // The field's edge keeps the ammonia and the organic nitrogen the
    // first page leaves at it.
    const resultrec& edge = s.calc.unitresults[4];
    EXPECT_NEAR(said[texts[5]], edge.cout * 14.0 / 17.0, 1e-5);
    EXPECT_NEAR(said[texts[5]], 0.01853, 1e-5);
    EXPECT_NEAR(said[texts[6]], edge.nocout, 1e-5);
    EXPECT_NEAR(said[texts[6]], 0.26622, 1e-5);
    // Shares of one whole: emitted, remaining and the error add up to 1.
    EXPECT_NEAR(said[texts[7]], 0.35104 / 0.6358, 1e-4);
    EXPECT_NEAR(said[texts[8]], (0.26622 + 0.01853) / 0.6358, 1e-4);
    EXPECT_NEAR(said[texts[7]] + said[texts[8]] + said[texts[9]], 1.0, 2e-5);
    EXPECT_NEAR(said[texts[9]], 0.0, 1e-4);
}

// "compound at each unit": every unit's load counts what forms in it, so
// that the rows add up to the total, which is all that enters the system:
// the ammonia the wastes bring and what the farm's units form.
TEST(SharesAddUp, CompoundAtEachUnitCountsWhatFormsInTheUnits) {
    FacilityRun run("farm");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    reports::unitloadingsummary(c);
    const compoundsumrec nh3 = s.compoundsums.sums(1);
    const double in = static_cast<double>(nh3.sumWaste) + nh3.sumGeneration;
    ASSERT_GT(nh3.sumGeneration, 0);
    double rows = 0, total = -1, air = 0;
    // The ammonia page's rows and totals, read from the report's cells.
    for (long i = 1; i <= s.report.reportcount; ++i) {
        const std::string& raw = s.report.reportlines[rowat(i)];
        if (raw.find("hydrogen sulfide") != std::string::npos) break;
        const std::vector<std::string> cl = cells(raw);
        if (cl.size() < 6) continue;
        // "#.## E+00": the digits before the blank, times the power.
        const std::string& t = cl[2];
        const double load = leadingnumber(t) * std::pow(10.0, leadingnumber(t.substr(t.find('E') + 1)));
        if (cl[0] == "TOTALS FOR ALL UNITS") {
            total = load;
            continue;
        }
        if (cl[0].find(':') == std::string::npos) continue;
        rows += load;
        air += leadingnumber(cl[3]);
    }
    // 2.5e-2 g/s in the wastes and 0.4237664 g/s formed, to the two digits
    // the mask prints.
    EXPECT_NEAR(total, in, 0.005 * in);
    EXPECT_NEAR(total, 0.4487664, 0.005);
    EXPECT_NEAR(rows, total, 0.01 * total);
    EXPECT_NEAR(air, nh3.sumEmis, 1e-5);
}

// The example tool's treatment summary of the refinery plant: every row adds
// up to 1, the clarifier's too, whose solids diversion sends 2.518e-6 of the
// 4.027e-5 g/s of hexane to the land farm: that share is passed on.
TEST(SharesAddUp, TheTreatmentSummaryCountsWhatADiversionTakes) {
    const FacilitySummary summary = facilitysummaryof("hand", refineryfolder());
    ASSERT_EQ(summary.status, 0) << summary.output;
    summary.expectrowsaddtoone();
    ASSERT_EQ(summary.units.count("hexane"), 1u) << summary.output;
    const auto& hexane = summary.units.at("hexane");
    ASSERT_EQ(hexane.count(8), 1u) << summary.output;
    ASSERT_EQ(hexane.count(11), 1u) << summary.output;
    const SummaryUnitRow& clarifier = hexane.at(8);
    const double diverted = hexane.at(11).in;
    EXPECT_NEAR(clarifier.in, 4.027e-5, 0.0005e-5);
    EXPECT_NEAR(diverted, 2.518e-6, 0.0005e-6);
    // Emitted .0263 and sorbed .0638 leave .9099: .8473 along the clarifier's
    // line and .0625 to the land farm.
    EXPECT_NEAR(clarifier.shares[4], 1 - clarifier.shares[0] - clarifier.shares[2], 2 * printed);
    EXPECT_GT(clarifier.shares[4], diverted / clarifier.in);
}

// The example tool's treatment summary counts what a unit's vent links carry
// on of its gas, in a column of its own, so that every row adds up to 1
// (before, the vent link's share was in no column: the town's clarifier's
// chloroform row added up to .9114, the pharma tank's dichloromethane row to
// .9991). What a link carries on is what its end unit takes in: the town's
// covered clarifier (unit 8) sends all its gas down link 13 to the odour
// control (unit 12), 7.77e-5 of the 8.77e-4 g/s of chloroform that enter
// it; the pharma plant's tank (unit 3) gives off 7000 cm3/s of gas, of
// which link 13 takes the 200 it carries to the condenser (unit 10) and the
// other 6800 leave to the air at the tank: the condenser takes in 200/6800
// of what the tank emits.
TEST(SharesAddUp, TheTreatmentSummaryCountsWhatVentLinksCarryOn) {
    constexpr std::size_t emitted = 0, link = 6;
    {
        const FacilitySummary town =
            facilitysummaryof("town", std::string(TARVEN_FACILITY_FIXTURES) + "town-plant/");
        ASSERT_EQ(town.status, 0) << town.output;
        town.expectrowsaddtoone();
        for (const auto& [compound, rows] : town.units) {
            SCOPED_TRACE(compound);
            ASSERT_EQ(rows.count(8), 1u) << town.output;
            ASSERT_EQ(rows.count(12), 1u) << town.output;
            const SummaryUnitRow& clarifier = rows.at(8);
            ASSERT_GT(clarifier.in, 0);
            EXPECT_EQ(clarifier.shares[emitted], 0.0) << clarifier.line;
            EXPECT_NEAR(clarifier.shares[link], rows.at(12).in / clarifier.in, printed + 1e-3 * clarifier.shares[link])
                << clarifier.line;
        }
        const SummaryUnitRow& chloroform = town.units.at("chloroform").at(8);
        EXPECT_NEAR(chloroform.in, 8.77e-4, 0.005e-4);
        EXPECT_NEAR(chloroform.shares[link], 7.77e-5 / 8.77e-4, 2 * printed);
    }
    const FacilitySummary pharma =
        facilitysummaryof("pharmasheets", std::string(TARVEN_FACILITY_FIXTURES) + "pharma-plant/");
    ASSERT_EQ(pharma.status, 0) << pharma.output;
    pharma.expectrowsaddtoone();
    for (const char* compound : {"dichloromethane", "toluene"}) {
        SCOPED_TRACE(compound);
        ASSERT_EQ(pharma.units.count(compound), 1u) << pharma.output;
        const auto& rows = pharma.units.at(compound);
        ASSERT_EQ(rows.count(3), 1u) << pharma.output;
        ASSERT_EQ(rows.count(10), 1u) << pharma.output;
        const SummaryUnitRow& tank = rows.at(3);
        const double condenser = rows.at(10).in;
        // The tank's emission in g/s follows what enters and the seven shares.
        std::istringstream fields(tank.line.substr(29));
        std::vector<double> figures;
        for (double x; fields >> x;) figures.push_back(x);
        ASSERT_EQ(figures.size(), 10u) << tank.line;
        const double air = figures[8];
        EXPECT_NEAR(condenser, air * 200 / 6800, 1e-3 * condenser) << tank.line;
        EXPECT_NEAR(tank.shares[link], condenser / tank.in, printed) << tank.line;
        EXPECT_GT(tank.shares[link], 0.0) << tank.line;
    }
}

// The process plant with a vent link (unit 11, 1000 cm3/s) from manhole 2 to
// the covered lift station: the link draws its air up the line from the
// station, so the station's air goes back up the line into manhole 2 and
// returns by the link. That air is in both rows, as line air the station
// passes on and as part of what enters manhole 2, so that both rows add up
// to 1 (before, manhole 2's added up to 1.0151 to 1.0196 and the station's
// to 0.9808 to 0.9881). Manhole 2 (sealed, no opening) emits nothing: all
// the air that comes up the line leaves by the link, which the station takes
// in; the station's water is manhole 2's water.
TEST(SharesAddUp, TheTreatmentSummaryCountsTheAirALiftStationSendsBackUpTheLine) {
    constexpr std::size_t emitted = 0, passed = 4, lineair = 5, link = 6;
    const FacilitySummary summary =
        facilitysummaryof("process", std::string(TARVEN_EXAMPLES_DIR) + "process/",
                          std::string(TARVEN_FACILITY_FIXTURES) + "collection-lines/process-link-into-lift-station.unt");
    ASSERT_EQ(summary.status, 0) << summary.output;
    summary.expectrowsaddtoone();
    ASSERT_EQ(summary.units.size(), 7u) << summary.output;
    for (const auto& [compound, rows] : summary.units) {
        SCOPED_TRACE(compound);
        ASSERT_EQ(rows.count(5), 1u) << summary.output;
        ASSERT_EQ(rows.count(6), 1u) << summary.output;
        const SummaryUnitRow& manhole = rows.at(5);
        const SummaryUnitRow& station = rows.at(6);
        if (!(manhole.in > 0)) continue;
        EXPECT_EQ(manhole.shares[emitted], 0.0) << manhole.line;
        // What the line brings up is what the link carries on.
        const double up = manhole.in * manhole.shares[link];
        // The volatile compounds (all but phenol and methanol) go round
        // by more than a hundredth of what enters.
        if (station.shares[emitted] > 0.1) {
            EXPECT_GT(manhole.shares[link], 0.01) << manhole.line;
        }
        EXPECT_NEAR(station.in * station.shares[lineair], up, 2e-4 * station.in) << station.line;
        // What enters the station: manhole 2's water and the link's air.
        EXPECT_NEAR(station.in, manhole.in * manhole.shares[passed] + up, 2e-4 * station.in) << station.line;
        EXPECT_NEAR(station.in, manhole.in, 1e-3 * station.in) << station.line;
    }
    // The legend says what the shares divide and that they add up to 1.
    EXPECT_NE(summary.output.find("Each unit row gives what enters the unit (in: its wastes, the water from upstream, "
                                  "the line air and\n  the vent links' gas that arrive"),
              std::string::npos)
        << summary.output;
    EXPECT_NE(summary.output.find("the seven shares add up to 1."), std::string::npos);
}

// The refinery's lift station (unit 3), hexane: the water loses .97635 of
// what it brings to the station's gas, while the station's emission is
// .65776 of all that enters it (the water and the line air that arrives).
// "compound summary at one unit" showed the first under "Air fe" and "all
// compound emissions at selected unit" the emission over the water's load
// alone (1.28462, no share) under "FE.": both now show the share emitted
// under the all-unit report's name, "fe air", with its figure, as the
// treatment summary gives it, and say what it divides.
TEST(SharesAddUp, TheLiftStationsSharesNameWhatTheyDivide) {
    constexpr int station = 3;
    FacilityRun run = refinery();
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    reports::RecordingReportHost host(s);
    host.activeunit = std::to_string(station);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};

    // The figures of the row that starts with `start`, from column `from`
    // on (a mask's "." reads as 0).
    auto rowfigures = [](const std::vector<std::string>& lines, const std::string& start, std::size_t from) {
        std::vector<double> figures;
        const auto row = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
        if (row == lines.end()) return figures;
        std::istringstream fields(row->substr(from));
        for (std::string f; fields >> f;) figures.push_back(leadingnumber(f));
        return figures;
    };
    const std::vector<std::string> feairlegend = {
        "fe air: the unit's emission over all the compound entering the unit (its water, the line air",
        "and vent-link gas that arrive, what forms in it)."};
    reports::unitconcentrationsummary(c);
    std::vector<std::string> one = shownlines(s.report);
    // Cin, fe air, fbio, Cout.
    const std::vector<double> row = rowfigures(one, "hexane ", 34);
    ASSERT_EQ(row.size(), 4u);
    const double fe = row[1];
    EXPECT_NEAR(fe, 0.65776, 1e-9);
    EXPECT_EQ(one.end()[-3], feairlegend[0]);
    EXPECT_EQ(one.end()[-2], feairlegend[1]);
    EXPECT_EQ(one.end()[-1], "Removal fbio: the share biodegraded.");

    reports::unitairemissions(c);
    const std::vector<std::string> air = shownlines(s.report);
    // Loading, fe air, FBIO, emission.
    const std::vector<double> airrow = rowfigures(air, " 1  hexane", 39);
    ASSERT_EQ(airrow.size(), 4u);
    const double loading = airrow[0], airfe = airrow[1], airemission = airrow[3];
    EXPECT_NEAR(airfe, 0.65776, 1e-9);
    // The loading is all that enters, the line air with the water's load:
    // the row multiplies within the four decimals of loading and emission.
    EXPECT_NEAR(loading * airfe, airemission, 0.5e-4 * (1 + airfe) + 0.5e-5 * loading);
    EXPECT_EQ(air.end()[-4], " " + feairlegend[0]);
    EXPECT_EQ(air.end()[-3], " " + feairlegend[1]);
    EXPECT_EQ(air.end()[-2], " loading: all that compound, g/s, so that loading x fe air = EMISS.");
    EXPECT_EQ(air.end()[-1], " FBIO: the share of the load its water brings biodegraded.");

    reports::allunitemissions(c);
    const std::vector<std::string> all = shownlines(s.report);
    const auto page = std::find_if(all.begin(), all.end(), [](const std::string& l) {
        return l.starts_with("SUMMARY FOR EMISSIONS AT UNIT 3 ");
    });
    ASSERT_NE(page, all.end());
    const auto hexane =
        std::find_if(page, all.end(), [](const std::string& l) { return l.starts_with("hexane "); });
    ASSERT_NE(hexane, all.end());
    std::istringstream cells(hexane->substr(6));
    double conc = 0, feair = 0, febio = 0, out = 0, emission = 0;
    cells >> conc >> feair >> febio >> out >> emission;
    ASSERT_TRUE(cells) << *hexane;
    const auto legend = std::find(hexane, all.end(),
                                  "fe air and fe bio: the unit's emission and what it biodegrades, each over all the "
                                  "compound");
    ASSERT_NE(legend, all.end());
    EXPECT_EQ(legend[1], "entering the unit (its water, the line air and vent-link gas that arrive, what forms in it).");

    // The treatment summary's row: what enters and the share emitted.
    const FacilitySummary summary = facilitysummaryof("hand", refineryfolder());
    ASSERT_EQ(summary.status, 0) << summary.output;
    const SummaryUnitRow& r = summary.units.at("hexane").at(station);
    EXPECT_NEAR(feair, r.shares[0], printed + 1e-6);
    EXPECT_NEAR(feair * r.in, emission, 1e-3 * emission);
    EXPECT_NEAR(feair, 0.65776, 1e-9);
    EXPECT_EQ(feair, fe);
    EXPECT_EQ(feair, airfe);
    // What enters: the share emitted of it is the emission (four decimals).
    EXPECT_NEAR(airfe * r.in, airemission, 0.00005);
}

// The sweep of the fixture (sw1.txt): the steam stripper's fraction emitted
// (code 2) at each steam to feed ratio is its emission (code 4) over what
// enters it, which leaves as the emission or the outflow (code 1):
// .0389, .0972, .1552 and .2868 of phenol, as the column's equations give them
// (its ten actual trays 3 theoretical ones at its K at 100 C).
TEST(SharesAddUp, TheSweepGivesTheSteamStrippersFractionEmitted) {
    FacilityRun run = refinery();
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    std::filesystem::copy_file(refineryfolder() + "sw1.txt", run.work + "sw1.txt");
    ASSERT_EQ(run.sweep("hand.wwd", "sw1.txt"), 0) << run.file("auto.err");
    const std::vector<std::string> out = crlflines(run.file("sw1 out.txt"));
    ASSERT_EQ(out.size(), 5u);
    // stripper_reference.py at each ratio (0.02, 0.05, 0.08, 0.15).
    const double expected[] = {0.03892598, 0.09723949, 0.15521611, 0.28677907};
    for (std::size_t n = 1; n < out.size(); ++n) {
        SCOPED_TRACE(out[n]);
        const std::vector<std::string> f = tabfields(out[n]);
        ASSERT_GE(f.size(), 4u);
        const double fe = leadingnumber(f[1]), cout = leadingnumber(f[2]), e = leadingnumber(f[3]);
        ASSERT_GT(e, 0);
        EXPECT_NEAR(fe, e / (e + cout), 1e-5);
        // To the seven significant digits printed (within one in the last:
        // the sweep keeps single precision).
        EXPECT_NEAR(fe, expected[n - 1], 1e-6 * expected[n - 1]);
    }
}

// One unit of every treatment type that emits, each given the sizes its
// type's defaults leave at 0 (the others keep their defaults), fed by the
// refinery's desalter brine (8 L/s of phenol at 40 ppm: 0.32 g/s; the
// gas-phase unit takes no water). The units that take in gas get, through a
// vent link from a drain hub fed by a gas waste, 10 L/s of gas at 25 C
// with 100 ppmv of phenol: 10 / 22.4 x 273 / 298 mol/s x 1e-4 x 94.11 g/mol
// = 3.849e-3 g/s. The sweep's code 2 of each is its emission over what
// enters it; the gas-phase unit, which removes half, emits half of the gas's
// phenol.
struct TypeCase {
    int type;
    bool gas;                                   // takes in gas through a vent link
    std::vector<std::pair<int, float>> elements; // element (2 to 19) and its value
};
const std::vector<TypeCase> emittingtypes = {
    {17, true, {{3, 5}, {4, 0.05f}, {5, 0.7f}, {7, 3}, {8, 1}, {14, 2}}},
    {18, true, {{3, 10}, {12, 10}}},
    {19, false, {}},
    {20, true, {{2, 0.5f}}},
    {21, false, {{4, 10}}},
    {22, false, {{4, 10}}},
    {24, true, {{3, 10}, {4, 10}, {7, 1}, {8, 10}}},
    {25, false, {}},
    {26, true, {{3, 30}, {4, 20}}},
    {27, true, {{4, 0.05f}, {8, 1}, {14, 10}}},
    {28, true, {{3, 30}, {4, 20}}},
    {29, true, {{3, 30}, {4, 20}}},
    {30, true, {{3, 30}, {4, 20}}},
    {31, false, {{4, 5}, {5, 5}, {6, 5}, {7, 100}, {8, 100}, {11, 2}, {12, 0.9f}}},
    {32, false, {}},
    {33, false, {{3, 100}, {9, 50}, {10, 5}}},
    {34, false, {}},
    {35, false, {}},
    {36, false, {{3, 50}, {5, 30}}},
    {37, true, {{3, 5}, {4, 0.05f}, {5, 0.7f}, {7, 3}, {8, 1}, {14, 2}}},
    {38, true, {{3, 30}, {4, 20}}},
    {39, false, {}},
    {40, false, {{6, 10}, {7, 10}, {8, 30}, {9, 10}}},
    {41, false, {}},
    {43, false, {{4, 0.2f}, {6, 1000}, {12, 0.1f}, {14, 12}, {15, 5}}},
    {44, false, {}},
    {45, false, {{5, 0.2f}, {7, 30}, {11, 1000}}},
    {55, false, {{3, 20}, {4, 40}, {5, 8}}},
    {56, false, {{4, 100}}},
};

TEST(SharesAddUp, CodeTwoOfEveryTreatmentTypeIsItsEmissionOverWhatEnters) {
    FacilityRun run = refinery();
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Project& p = run.s->project;
    for (int k = 1; k <= maxUnits; ++k) p.units[rowat(k)] = unitrec{};
    unitrec& exit = p.units[1];
    exit.type = 46;
    exit.endunit = 1;
    exit.name = "exit";
    exit.stat1 = 1;
    // Waste 2 is gas.
    const int gaswaste = 2;
    wasterec& g = p.wastes[rowat(gaswaste)];
    g = wasterec{};
    g.name = "gas";
    g.code = "GAS";
    g.flow = 10;
    g.temp = 25;
    g.conc[2] = 100;
    // The gas the links carry reaches the units from the second pass on.
    const int passes = 4;
    p.generalSettings().systemPasses() = passes;
    int u = 1;
    for (const TypeCase& t : emittingtypes) {
        unitrec& x = p.units[rowat(++u)];
        x.type = static_cast<std::uint8_t>(t.type);
        x.endunit = 1;
        x.waste = 1;
        x.sheet = 1;
        x.name = "type " + std::to_string(t.type);
    }
    const int last = u;
    std::vector<int> links; // the vent links, in the order of the table
    // The gas reaches a unit through a vent link from a drain hub that
    // holds the gas waste alone.
    for (int k = 2; k <= last; ++k) {
        if (!emittingtypes[rowat(k - 2)].gas) continue;
        unitrec& hub = p.units[rowat(++u)];
        hub.type = 3;
        hub.endunit = 1;
        hub.waste = gaswaste;
        hub.sheet = 1;
        hub.name = "gas hub " + std::to_string(k);
        const int from = u;
        links.push_back(u + 1);
        unitrec& l = p.units[rowat(++u)];
        l.type = 16;
        l.startunit = static_cast<std::int16_t>(from);
        l.endunit = static_cast<std::int16_t>(k);
        l.sheet = 1;
        l.name = "gas to " + std::to_string(k);
        l.stat1 = 1;
    }
    p.unitcount = static_cast<std::int16_t>(u);
    for (int t = 17; t <= 45; ++t) p.unittemplates[rowat(t)].stat1 = 0;
    {
        DefaultsWork w = run.s->defaults();
        resetdefaults(w);
    }
    for (int k = 2; k <= last; ++k) {
        unitrec& x = p.units[rowat(k)];
        const TypeCase& t = emittingtypes[rowat(k - 2)];
        const unitrec kept = x;
        DefaultsWork w = run.s->defaults();
        showtypedefaults(w, k);
        x.name = kept.name;
        x.stat1 = 1;
        for (const auto& [element, value] : t.elements) *treatmentfield(x, element) = value;
    }
    ASSERT_FALSE(writeprojectset(p, 3, run.work + "types.wwd"));
    // Compound 2 (phenol); an input column that no calculation reads, then
    // code 2 of every unit.
    std::string units = "\t555", codes = "\t6", titles = "case\tnone";
    for (int k = 2; k <= last; ++k) {
        units += "\t" + std::to_string(k);
        codes += "\t2";
        titles += "\tfe";
    }
    run.d.write("work/types.txt", titles + "\r\n\t2\t999\r\n" + units + "\r\n" + codes + "\r\n999\t0\r\n");
    // The set's own notes are problem lines of the sweep, and its status is
    // then 1. Nothing else: every case was calculated. Unit 1 takes the air
    // of six units: the network leaves out the vent links past the sixth,
    // whose headspace air feeds it; the rectangular clarifier (type 40),
    // whose channel gives no liquid-side coefficient, says so at each pass
    // of the one run of the flow steps phenol's calculation makes from
    // where the flows of the set's first compound settle (the gas-phase
    // unit at the temperature of the gas it takes, which that calculation,
    // on a copy that says nothing, worked out in two runs).
    const int status = run.sweep("types.wwd", "types.txt");
    const std::vector<std::string> notes = crlflines(run.file("auto.err"));
    const std::string klnote = "kl = 0, a default of 1e-20 is assumed";
    std::vector<std::string> expected;
    ASSERT_GT(links.size(), 6u);
    for (std::size_t j = 6; j < links.size(); ++j) {
        const std::string n = std::to_string(links[j]);
        expected.push_back("The headspace air of unit " + n +
                           " feeds unit 1, which already takes the air of six units. The air-flow network leaves "
                           "unit " + n + " out of the feeders of unit 1.");
    }
    const auto klzero =
        std::count_if(emittingtypes.begin(), emittingtypes.end(), [](const TypeCase& t) { return t.type == 40; });
    ASSERT_EQ(klzero, 1);
    const int runs = 1;
    expected.insert(expected.end(), static_cast<std::size_t>(klzero * passes * runs), klnote);
    EXPECT_EQ(status, 1) << run.file("auto.err");
    EXPECT_EQ(notes, expected) << run.file("auto.err");
    for (const std::string& l : notes)
        EXPECT_TRUE(l.find("which already takes the air of six units.") != std::string::npos || l == klnote) << l;
    const std::vector<std::string> out = crlflines(run.file("types out.txt"));
    ASSERT_EQ(out.size(), 2u) << run.file("auto.err");
    const std::vector<std::string> f = tabfields(out[1]);
    ASSERT_GE(f.size(), emittingtypes.size() + 1);
    const double brine = 40.0 * 8 / 1000;
    const double gas = 10 / 22.4 * 273 / 298 * 1e-4 * 94.11;
    for (int k = 2; k <= last; ++k) {
        const TypeCase& t = emittingtypes[rowat(k - 2)];
        SCOPED_TRACE("type " + std::to_string(t.type));
        const resultrec& r = run.s->calc.unitresults[rowat(k)];
        const double water = t.type == 20 ? 0.0 : brine, air = t.gas ? gas : 0.0;
        EXPECT_NEAR(r.cin, water, 1e-6);
        EXPECT_NEAR(r.vup, air, 1e-6);
        EXPECT_GT(r.e, 0);
        // To the digits of the hand's molar volume and molecular weight.
        const double fe = r.e / (water + air);
        EXPECT_NEAR(leadingnumber(f[rowat(k - 1)]), fe, 5e-5 * fe + 1e-9);
        if (t.type == 20) {
            EXPECT_NEAR(leadingnumber(f[rowat(k - 1)]), 0.5, 1e-5);
        }
    }
}

// "Scan list of compounds" on the refinery laid in the window, its list
// naming the database record of the project's 2-butanone: the scan runs the
// record with its estimates, not the project's compound. Its heading says
// which it calculates with; it said nothing of it. (The two differed, .96942
// against .98045, while the stripper read the project record's K at 100 C
// of 0; both now run at the K the estimates give, and agree closely.)
TEST(SharesAddUp, TheListScanSaysItCalculatesTheDatabaseRecords) {
    // Laid as LaidPlant lays it, on a session whose boxes a user answers.
    FacilityRun run("");
    for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
        std::filesystem::copy_file(refineryfolder() + "refinery" + ext, run.work + "refinery" + ext);
    Session s{run.headless.platform()};
    ASSERT_FALSE(startup(s.databases, run.work, s.calc.curcompound, s.platform));
    s.loadunittypes();
    run.headless.messages.answers = {platform::Answer::Ok};
    s.project.loadname = run.work + "refinery.wwd";
    s.project.loadbyname = 1;
    ASSERT_TRUE(cmdload(s));
    int butanone = 0;
    for (int k = 1; k <= 3; ++k)
        if (trimends(s.project.compounds[rowat(k)].name) == "2-butanone") butanone = k;
    ASSERT_GT(butanone, 0);
    const int record = s.project.compounds[rowat(butanone)].number;
    ASSERT_GT(record, 0);
    updatewith(s, butanone);
    const auto one = summaryone(s);
    ASSERT_EQ(one.count("2-butanone"), 1u);

    run.d.write("work/butanone.css", std::to_string(record) + "\r\n");
    run.headless.files.answers = {run.work + "butanone.css"};
    run.headless.messages.answers = {platform::Answer::Ok};
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    reports::compoundlistscan(c);
    const std::vector<std::string> lines = shownlines(s.report);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[3], "Each compound is calculated with its database record (missing values estimated),");
    EXPECT_EQ(lines[4], "not with the project's record of it: its figures may differ from the project's reports.");
    EXPECT_EQ(lines[5].find("Fraction"), 62u) << lines[5];
    const auto row = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.find(" 2-butanone ") != std::string::npos; });
    ASSERT_NE(row, lines.end());
    // The air share stands in columns 53 to 61.
    const double air = leadingnumber(trimends(row->substr(52, 9)));
    EXPECT_NEAR(air, one.at("2-butanone").air, 0.001) << *row;
}

} // namespace
} // namespace tarven::testing
