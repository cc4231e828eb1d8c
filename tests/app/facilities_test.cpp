// The example facilities of examples/, run end to end through the "auto["
// name "]" mode: the run ends without a problem, every unit's fractions lie
// within 0 and 1, every compound's balance over every unit (what enters it,
// and in a livestock unit what forms in it) and over the facility closes, a second run
// writes the same bytes, and the batch summary file matches its reviewed copy
// beside this test (a changed model shows here as a diff to review).
#include "collectiontables.h"
#include "facilityrun.h"

#include "support/programrun.h"
#include "support/detailtables.h"
#include "support/reportlines.h"
#include "support/storedsums.h"
#include "support/unitbalancerows.h"
#include "support/tabtext.h"
#include "support/tempdir.h"

#include "app/batch/automodes.h"
#include "app/calcrecords.h"
#include "reports/unitbalance/unitbalance.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/sums.h"
#include "exchange/sewerrun.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "reports/summaries/emissionsummaries.h"
#include "reports/summaries/plantbalance.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/treatment.h"
#include "reports/summaries/unitcompounds.h"
#include "reports/summaries/wastelistings.h"
#include "session/projectcommands.h"
#include "reports/unitbalance/unitdetail.h"
#include "session/session.h"
#include "session/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <regex>
#include <utility>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

class Facility : public ::testing::TestWithParam<const char*> {};

TEST_P(Facility, RunsEndToEndAndMatchesItsReviewedSummary) {
    const std::string name = GetParam();
    FacilityRun first(name);
    ASSERT_EQ(first.status, 0) << first.file("auto.err");
    const std::string out = "auto[" + name + "].out";
    const std::string summary = first.file(out);

    // Every unit of every compound: its fractions, and the shares of what
    // enters that it emits and passes on, within 0 and 1.
    Session& s = *first.s;
    Engine e = s.engine();
    const int count = s.mainview().list3().count();
    ASSERT_GT(count, 0);
    for (int i = 1; i <= count; ++i) {
        calccompounds(e, i);
        const std::string compound(trimright(s.project.compounds[static_cast<std::size_t>(i)].name));
        for (int u = 1; u <= s.project.unitcount; ++u) {
            const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(u)];
            SCOPED_TRACE(compound + " unit " + std::to_string(u));
            for (float f : {r.fbio, r.fsludge, r.fsolids}) {
                EXPECT_GE(f, 0.0f);
                EXPECT_LE(f, 1.0f);
            }
            // Every unit keeps the compound's balance: what enters it (its
            // wastes, what arrives in the water, with the line air or
            // through vent links and what forms in it) is emitted,
            // biodegraded, removed or passed on in the water, sorbed or not,
            // with the line air or by its vent links.
            const unitbalance b = balanceofunit(s.project, s.calc, u);
            if (!(b.entering > 0)) continue;
            for (double part : {b.emitted, b.biodegraded, b.sorbed, b.removed, b.passedon, b.passedonbygas,
                                b.passedonbylink}) {
                EXPECT_GE(part, 0.0);
                EXPECT_LE(part / b.entering, 1.0 + 1e-6);
            }
            EXPECT_NEAR(b.leaving(), b.entering, 1e-6 * b.entering) << "the balance of the unit does not close";
        }
    }

    // A second run of the same files writes the same bytes.
    FacilityRun second(name);
    ASSERT_EQ(second.status, 0) << second.file("auto.err");
    EXPECT_EQ(second.file(out), summary);
    for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www"})
        EXPECT_EQ(second.file(name + ext), first.file(name + ext)) << ext;

    // The reviewed summary. TARVEN_WRITE_REVIEWED=1 writes the new one for review.
    const std::string reviewed = std::string(TARVEN_FACILITY_FIXTURES) + name + ".out";
    if (std::getenv("TARVEN_WRITE_REVIEWED")) std::ofstream(reviewed, std::ios::binary) << summary;
    EXPECT_EQ(summary, readFile(reviewed)) << "the summary of " << name << " changed: review it";

    // Each compound's line: eight fields, and the loads are not negative.
    // The shares of what the wastes bring (field 3, lb/yr) close: the units'
    // emissions, what they remove (biodegraded, sorbed, kept), what goes to
    // control and what reaches the exits (fields 4, 5, 7 and 8) add up to
    // it within 1e-6. Field 6 sums the units' fractions remaining, no load.
    for (const std::string& line : crlflines(summary)) {
        const auto f = tabfields(line);
        ASSERT_EQ(f.size(), 8u) << line;
        for (std::size_t k = 2; k < 8; ++k) EXPECT_GE(std::stod(f[k]), 0.0) << line;
        const double waste = std::stod(f[2]);
        const double leaving = std::stod(f[3]) + std::stod(f[4]) + std::stod(f[6]) + std::stod(f[7]);
        EXPECT_NEAR(leaving, waste, 1e-6 * waste) << "the balance of " << f[0] << " does not close";
    }
}

// The air of the units: air that leaves the water in equilibrium with it
// takes H G / (Q + H G) of what enters, from the Henry's constants of the
// shipped records (tests/app/facilities/basin_reference.py works them out):
// the diffused air of the aerated basins (G / Q = 7.5), and the air that the
// water displaces at the process facility's drain hubs and lift station
// (G = Q). A basin's open surface adds about 0.002; the program's gas and
// water constants differ from the reference's by a few parts in a thousand.
TEST(FacilityUnits, TheFarmsBatchSummaryCountsTheWastesLoadAlone) {
    FacilityRun run("farm");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    // The wash water, 0.5 L/s with 50 mg/L of ammonia: 0.025 g/s, at
    // 31,557,600 / 453.592 lb/yr per g/s 1,739.3164 lb/yr. The barn forms
    // far more, which the file leaves out; the shares of the waste's load
    // close over fields 4, 5, 7 and 8.
    const double K = 31557600.0 / 453.592;
    const std::string summary = run.file("auto[farm].out");
    bool found = false;
    for (const std::string& line : crlflines(summary)) {
        const auto f = tabfields(line);
        ASSERT_EQ(f.size(), 8u) << line;
        if (f[0] != "ammonia") continue;
        found = true;
        EXPECT_NEAR(std::stod(f[2]), 0.5 * 50 / 1000 * K, 1e-3) << line;
        EXPECT_GT(std::stod(f[3]), 0.0) << line;
    }
    EXPECT_TRUE(found) << summary;
}

TEST(FacilityUnits, StripWhatTheirAirCarriesAwayInEquilibrium) {
    struct Case {
        const char* facility;
        int unit;
        const char* compound;
        double stripped;
    };
    const Case cases[] = {
        {"process", 8, "benzene", 0.6275},      {"process", 8, "toluene", 0.6802},
        {"process", 8, "ethylbenzene", 0.7025}, {"process", 8, "m-xylene", 0.6776},
        {"process", 8, "chloroform", 0.5626},   {"municipal", 5, "chloroform", 0.5626},
        {"municipal", 5, "trichloroethylene", 0.7528}, {"municipal", 5, "tetrachloroethylene", 0.8213},
        {"municipal", 5, "toluene", 0.6802},
        {"process", 1, "benzene", 0.1834},      {"process", 1, "toluene", 0.2209},
        {"process", 1, "ethylbenzene", 0.2394}, {"process", 1, "m-xylene", 0.2189},
        {"process", 1, "chloroform", 0.1464},   {"process", 2, "benzene", 0.1834},
        {"process", 6, "benzene", 0.1834},      {"process", 6, "chloroform", 0.1464},
    };
    for (const char* facility : {"process", "municipal"}) {
        FacilityRun run(facility);
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        Session& s = *run.s;
        Engine e = s.engine();
        for (const Case& c : cases) {
            if (std::string(c.facility) != facility) continue;
            SCOPED_TRACE(std::string(facility) + " unit " + std::to_string(c.unit) + " " + c.compound);
            const unitrec& unit = s.project.units[static_cast<std::size_t>(c.unit)];
            int position = 0;
            for (int i = 1; i <= s.mainview().list3().count(); ++i)
                if (trimright(s.project.compounds[static_cast<std::size_t>(i)].name) == c.compound) position = i;
            ASSERT_GT(position, 0);
            calccompounds(e, position);
            const unitbalance b = balanceofunit(unit, s.calc.unitresults[static_cast<std::size_t>(c.unit)]);
            ASSERT_GT(b.entering, 0);
            const double emitted = b.emitted / b.entering;
            EXPECT_GE(emitted, c.stripped - 0.003);
            EXPECT_LE(emitted, c.stripped + 0.005);
        }
    }
}

// The farm's field releases ammonia from the slurry it receives: the
// published share of its ammoniacal nitrogen over the week the example
// spreads it.
TEST(FacilityUnits, TheFarmsFieldEmitsAmmonia) {
    FacilityRun run("farm");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    Engine e = s.engine();
    int ammonia = 0;
    for (int i = 1; i <= s.mainview().list3().count(); ++i)
        if (trimright(s.project.compounds[static_cast<std::size_t>(i)].name) == "ammonia") ammonia = i;
    ASSERT_GT(ammonia, 0);
    calccompounds(e, ammonia);
    const resultrec& field = s.calc.unitresults[3];
    EXPECT_GT(field.e, 0.0f);
    EXPECT_GT(field.area, 0.0f);
}

// The municipal sewer's manholes take in through their openings the air
// the wastes' drops draw (as much as the water that falls in): 40 L/s at
// manhole 1, 10 L/s at the industrial lateral's manhole. Both lines bring it
// to manhole 2; it leaves through the openings of manholes 2 and 3 (line 3
// ends at the clarifier, which has no headspace, so none moves along it).
// The network converges to its tolerance of 1 cm3/s (a run whose network
// does not is a problem of the run).
TEST(FacilityUnits, TheMunicipalSewersLinesCarryAir) {
    FacilityRun run("municipal");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    const Project& p = run.s->project;
    const struct {
        int unit;
        float line;
    } lines[] = {{1, 40000}, {8, 10000}, {3, 0}};
    for (const auto& l : lines) {
        SCOPED_TRACE("manhole " + std::to_string(l.unit));
        const unitrec& unit = p.units[static_cast<std::size_t>(l.unit)];
        EXPECT_GT(unit.csecth, 0.0f);
        EXPECT_NEAR(unit.uvent, l.line, 1.0f);
    }
    // Line 2 carries what manhole 2's opening does not let out.
    const unitrec& second = p.units[2];
    const unitrec& third = p.units[3];
    EXPECT_LT(second.vent, 0.0f);
    EXPECT_LT(third.vent, 0.0f);
    EXPECT_NEAR(second.uvent, -third.vent, 1.0f);
    EXPECT_NEAR(second.vent + third.vent, -50000.0f, 2.0f);
}

// The municipal sewer on sheet 2 through the sewer-model exchange: TARVEN
// writes TRNK's input from the sheet, the shipped script runs the built trnk,
// and its report trnk.out, shown under the run's heading, carries the
// sewer's flows and what its lines strip of chloroform. The figures worked
// out apart (facilities/municipal_sewer_reference.py): 0.9 mg/s enter, the
// industrial lateral leaves at 0.04792 mg/L of its 0.05, and manhole 2 (node
// 1) emits 0.02561 mg/s; the report prints them to its digits. A vent link
// from the industrial lateral to manhole 3 carries no water: it is no line
// of TRNK (which has no line of diameter 0), and every figure stays.
int addventlink(Session& s, int start, int end, float cmr);

TEST(FacilityUnits, TheMunicipalSewerRunsThroughTheSewerModel) {
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "with a vent link from unit 8 to manhole 3" : "as the example stands");
        FacilityRun run("municipal");
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        Session& s = *run.s;
        if (link) {
            const int l = addventlink(s, 8, 3, 5000);
            s.project.units[static_cast<std::size_t>(l)].sheet = 2;
        }
        for (const char* name : {"isbl.fin", "trnk.fin"})
            fs::copy_file(std::string(TARVEN_BUILD_DATA_DIR) + "../work/" + name, run.work + name);
        s.databases.appfolder = TARVEN_TRNK_DIR;
        s.calc.compoundindex = 1;
        struct Wait : exchange::SewerRunWait {
            void begin(const std::string&, int) override {}
            void progress(int) override {}
            bool cancelled() override { return false; }
            void done() override {}
        } wait;
        int shown = 0;
        const exchange::SewerRunResult r = exchange::cmdquorvane(s, wait, [&] { ++shown; });
        ASSERT_EQ(r.end, exchange::SewerRunEnd::Shown) << r.why;
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(trimright(s.calc.curcompound.name), "chloroform");

        // The report's values by their labels.
        const std::string out = run.file("trnk.out");
        auto value = [&](const std::string& label) {
            const std::size_t at = out.find(label);
            if (at == std::string::npos) {
                ADD_FAILURE() << "no " << label << " in\n" << out;
                return 0.0;
            }
            return leadingnumber(std::string_view(out).substr(at + label.size()));
        };
        // Manhole 1's line, manholes 2 and 3's, and the industrial lateral.
        const double flows[] = {40, 50, 50, 10};
        for (int b = 1; b <= 4; ++b) {
            const std::string n = (b < 10 ? "  " : " ") + std::to_string(b);
            EXPECT_NEAR(value("Qbr(" + n + ") ="), flows[b - 1], 5e-4) << b;
            EXPECT_NEAR(value(" Tbr(" + n + ") ="), 20, 5e-4) << b;
        }
        ASSERT_NE(out.find("Open Trench assumption"), std::string::npos) << out;
        EXPECT_NEAR(value("Total mass entering system="), 0.9, 0.005);
        EXPECT_NEAR(value("Cbri(  4)="), 0.050, 5e-4);
        EXPECT_NEAR(value("Cbre(  4)="), 0.04792, 5e-4);
        EXPECT_NEAR(value("Mass emissions from node  1="), 0.02561, 5e-4);
        EXPECT_GT(value("Total network emissions="), 0.0);
        // The air the wind and the water move through the two manholes.
        EXPECT_GT(value("Qgas(  1)="), 0.0);

        // The report shows the output after its heading.
        long heading = 0;
        for (long i = 1; i <= s.report.reportcount; ++i)
            if (s.report.line(i) == "Quorvane CALCULATIONS:Outside the battery limit") heading = i;
        ASSERT_GT(heading, 0);
        bool flow = false;
        for (long i = heading; i <= s.report.reportcount; ++i) flow = flow || s.report.line(i) == "Qbr(  4) =  10.000";
        EXPECT_TRUE(flow);
        EXPECT_EQ(out.find("Qbr(  5)"), std::string::npos);
    }
}

// The refinery's sewer (the hubs, the lift station and the force main) on
// sheet 2 through the sewer-model exchange, the hubs' wastes at their first
// inlets, where TRNK's sources are taken from. TRNK takes gravity pipes
// only: the exchange refuses the force main before anything runs, naming it
// and the way to export the lines above it. With the force main on sheet 1
// the lines above it run whole; the wait names the lift station TRNK is
// handed as a gravity pipe.
TEST(FacilityUnits, TheRefinerysForceMainIsRefusedAndTheLinesAboveItRun) {
    LaidPlant plant("refinery-plant", "refinery");
    ASSERT_TRUE(plant.load());
    FacilityRun& run = plant.run;
    Session& s = plant.s;
    for (int u = 1; u <= 4; ++u) s.project.units[static_cast<std::size_t>(u)].sheet = 2;
    for (int u = 1; u <= 2; ++u) {
        unitrec& hub = s.project.units[static_cast<std::size_t>(u)];
        std::swap(hub.waste, hub.waste2);
    }
    for (const char* name : {"isbl.fin", "trnk.fin"})
        fs::copy_file(std::string(TARVEN_BUILD_DATA_DIR) + "../work/" + name, run.work + name);
    s.databases.appfolder = TARVEN_TRNK_DIR;
    s.calc.compoundindex = 1;
    struct Wait : exchange::SewerRunWait {
        std::string text;
        void begin(const std::string& t, int) override { text = t; }
        void progress(int) override {}
        bool cancelled() override { return false; }
        void done() override {}
    } wait;
    exchange::SewerRunResult r = exchange::cmdquorvane(s, wait, {});
    EXPECT_EQ(r.end, exchange::SewerRunEnd::Failed);
    EXPECT_EQ(r.why.rfind("TRNK takes gravity pipes only", 0), 0u) << r.why;
    EXPECT_NE(r.why.find("unit 4 \"force main\" is a pressure conduit, so the sewer was not exported. To export "
                         "the lines above it, put unit 4 \"force main\" and the units its water reaches on another "
                         "sheet"),
              std::string::npos)
        << r.why;
    EXPECT_NE(r.why.find("at unit 3 \"lift station\"."), std::string::npos) << r.why;
    EXPECT_EQ(wait.text, "");
    EXPECT_FALSE(fs::exists(run.work + "trnk.out"));

    s.project.units[4].sheet = 1;
    r = exchange::cmdquorvane(s, wait, {});
    ASSERT_EQ(r.end, exchange::SewerRunEnd::Shown) << r.why;
    EXPECT_EQ(wait.text, std::string(exchange::sewerWaitText) +
                             "\n\nTRNK takes every line of sheet 2 as a gravity pipe of its diameter, length and "
                             "slope; it is handed these pumped units as gravity pipes: unit 3 \"lift station\" (lift "
                             "station) as branch 3.");
    EXPECT_NE(run.file("trnk.out").find("Stripping Efficiency"), std::string::npos) << run.file("trnk.out");
}

int compoundposition(Session& s, const std::string& name) {
    for (int i = 1; i <= s.mainview().list3().count(); ++i)
        if (trimright(s.project.compounds[static_cast<std::size_t>(i)].name) == name) return i;
    return 0;
}

// Benzene's place in the compound list of the process example run
// unattended; 0 when the run failed.
int processbenzene(FacilityRun& run) { return run.status == 0 ? compoundposition(*run.s, "benzene") : 0; }

// The detailed reports of the process facility's collection units, then
// with every collection and every treatment type in the place of its open
// drain hub A (its waste drops in) and of its closed lift station (fed from
// upstream): each balance table (gas, node gas flows, liquid, combined,
// node, line) of what the calculation stored adds up to the balance it
// prints, and that balance is 0 to the resolution the report prints it at.
TEST(FacilityUnits, DetailedBalancesOfTheHubsTheLiftStationAndEveryCollectionTypeClose) {
    FacilityRun run("process");
    const int benzene = processbenzene(run);
    ASSERT_GT(benzene, 0) << run.file("auto.err");
    Session& s = *run.s;
    Engine e = s.engine();
    reports::RecordingReportHost host(s);
    StoredSums sums;
    reports::ReportContext c{s, host, sums};
    calccompounds(e, benzene);
    expectcollectiontablesclose(s, c);
    const Project facility = s.project;
    std::vector<int> types = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int t = 17; t <= 45; ++t) types.push_back(t);
    types.insert(types.end(), {55, 56});
    std::vector<std::pair<int, int>> stopped;
    for (int unit : {1, 6}) {
        for (int type : types) {
            SCOPED_TRACE("unit " + std::to_string(unit) + " as type " + std::to_string(type));
            s.project = facility;
            s.project.units[static_cast<std::size_t>(unit)].type = static_cast<std::uint8_t>(type);
            // Results start clean: a field that only the unit's former type
            // sets is not this type's.
            for (resultrec& r : s.calc.unitresults) r = resultrec{};
            calccompounds(e, benzene);
            // A type whose model cannot take the unit's values stops the
            // compound: its reports then say so, with no tables. The weir
            // surface (type 33) at the lift station is the only one: only
            // the type changes here (a user's change of type gives the unit
            // the type's defaults), so the weir reads the station's record
            // in its own layout: a water temperature of 12192 C (the length),
            // an oil-film zone 90 parts covered by oil (the vent height)
            // and an oil of density 12000 (the vent flow). A covered share
            // of 90 gives the zone an exponent below 0 and benzene an
            // emission of -0.3777 g/s: the stop is right. With values of its
            // own the weir there calculates (WeirSurfaceInPlaceOfTheLiftStation).
            if (s.calc.resultsstopped()) {
                stopped.emplace_back(unit, type);
                s.window.selectedunit = static_cast<std::int16_t>(unit);
                reports::unitdetailreport(c);
                EXPECT_NE(s.report.reportlines[4].find("The calculation of benzene stopped at unit " +
                                                        std::to_string(unit)),
                          std::string::npos)
                    << s.report.reportlines[4];
                continue;
            }
            expectcollectiontablesclose(s, c);
        }
    }
    const std::vector<std::pair<int, int>> expectstopped = {{6, 33}};
    EXPECT_EQ(stopped, expectstopped);
}

// The weir surface in place of the process facility's lift station, with
// values of its own (a 10 m2 pool, a 5 m2 zone half covered by an oil of
// 0.9 g/cm3, a weir 2 m long with a drop of 50 cm): benzene is calculated
// there, the unit emits a share between 0 and 1 of what enters it and passes
// on the rest, and the skimmed oil's share takes nothing from what it passes
// on.
TEST(FacilityUnits, WeirSurfaceInPlaceOfTheLiftStation) {
    FacilityRun run("process");
    const int benzene = processbenzene(run);
    ASSERT_GT(benzene, 0) << run.file("auto.err");
    unitrec& weir = run.s->project.units[6];
    weir.type = 33;
    weir.leng = 25;     // water temperature, C
    weir.rad = 10;      // pool, m2
    weir.cmr = 5;       // oil-film zone, m2
    weir.cmdrop = 0.5;  // share of the zone covered by oil
    weir.cmarea = 0;    // oil content from the unit's loads
    weir.vent = 0.9;    // oil density, g/cm3
    weir.uvent = 280;   // oil molecular weight
    weir.csecth = 50;   // drop, cm
    weir.csectl = 2;    // weir length, m
    weir.depth = 0.5;   // skimmed share of the oil
    weir.stat1 = 1;
    Engine e = run.s->engine();
    calccompounds(e, benzene);
    const Calc& c = run.s->calc;
    ASSERT_EQ(c.resultstate, Calc::Results::Complete) << c.stopnote;
    const resultrec& r = c.unitresults[6];
    EXPECT_GT(r.cin, 0.0f);
    EXPECT_GT(r.e, 0.0f);
    EXPECT_LT(r.e, r.cin);
    EXPECT_NEAR(r.e + r.cout, r.cin, 1e-6 * r.cin);
    EXPECT_NEAR(c.unitresults[7].cin, r.cout, 1e-6 * r.cin);
}

// The lines of the report in the buffer.
std::vector<std::string> bufferlines(const Session& s) {
    std::vector<std::string> out;
    for (long i = 1; i <= s.report.reportcount; ++i) out.push_back(s.report.reportlines[static_cast<std::size_t>(i)]);
    return out;
}

// The air flow down the line of collection unit `u` is the same in its
// detailed report's node gas flow summary, in its listing of line variables
// and in the vent pattern listing: the unit's line air `uvent`.
void expectlineflowagrees(Session& s, reports::ReportContext& c, int u) {
    SCOPED_TRACE("line of unit " + std::to_string(u));
    const float uvent = s.project.units[static_cast<std::size_t>(u)].uvent;
    s.window.selectedunit = static_cast<std::int16_t>(u);
    reports::unitdetailreport(c);
    std::vector<std::string> lines = bufferlines(s);
    const std::string node =
        "Flow added from line downstream " + maskfigure(u, "####  ") + maskfigure(-uvent, "  ######.#");
    EXPECT_NE(std::find(lines.begin(), lines.end(), node), lines.end()) << node;
    const std::string listed = "l uvent (cm/s)   " + numtext(uvent);
    EXPECT_NE(std::find(lines.begin(), lines.end(), listed), lines.end()) << listed;
    reports::ventpatterns(c);
    lines = bufferlines(s);
    // The unit's row of the first table (its vent, line and G/L columns).
    bool row = false;
    for (const std::string& l : lines) {
        const std::vector<std::string> cl = cells(l);
        if (cl.size() < 6 || cl[0] != std::to_string(u)) continue;
        row = true;
        EXPECT_EQ(cl[4], trimends(formatmask(uvent, "######.#"))) << l;
        break;
    }
    EXPECT_TRUE(row);
}

// Draws a vent link (a type-16 unit) from unit `start` to unit `end` that
// takes `cmr` cm3/s, as a user draws one on the sheet, and calculates the
// project for its first compound as Update does. Returns the link.
int addventlink(Session& s, int start, int end, float cmr) {
    const int l = s.project.unitcount + 1;
    unitrec& link = s.project.units[static_cast<std::size_t>(l)];
    link = s.project.unittemplates[16];
    link.type = 16;
    link.name = fixedText("duct", 18);
    link.sheet = 1;
    link.startunit = static_cast<std::int16_t>(start);
    link.endunit = static_cast<std::int16_t>(end);
    link.cmr = cmr;
    s.project.unitcount = static_cast<std::int16_t>(l);
    s.project.needupdate = 1;
    s.project.sumsvalid = 0;
    Engine e = s.engine();
    s.calc.compoundindex = 1;
    s.calc.curcompound = s.project.compounds[1];
    totalcalculate(e);
    s.project.needupdate = 0;
    return l;
}

// A vent link (unit 9 of the municipal sewer) takes 3 L/s of headspace gas
// (its capacity) from manhole 2 to the aeration basin. The manhole's node
// gas summary lists its duct, as its gas table does ("gas out duct" 3 L/s),
// and closes; manhole 3, which manhole 2's line reaches, gets the gas left
// after the duct, and its tables close too; so do those of every other
// collection unit.
TEST(FacilityUnits, AUnitsOwnVentLinkIsListedWhereItsGasLeaves) {
    const struct {
        const char* facility;
        int start, basin;
    } cases[] = {{"municipal", 2, 5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.facility) + ", link from unit " + std::to_string(k.start));
        FacilityRun run(k.facility);
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        Session& s = *run.s;
        const int link = addventlink(s, k.start, k.basin, 3000);
        ASSERT_EQ(s.calc.unitresults[static_cast<std::size_t>(k.start)].ventgas, 3000.0f);
        reports::RecordingReportHost host(s);
        StoredSums sums;
        reports::ReportContext c{s, host, sums};
        expectcollectiontablesclose(s, c);

        s.window.selectedunit = static_cast<std::int16_t>(k.start);
        reports::unitdetailreport(c);
        const std::vector<std::string> duct = gasrow(s.report, "gas out duct");
        ASSERT_GE(duct.size(), 4u);
        EXPECT_EQ(trimends(duct[3]), "3");
        // The link takes its gas at the end of the manhole's line: the line
        // table's row names it, and the node gas flow summary sends the
        // manhole's whole line air down the line.
        bool linerow = false;
        for (const std::string& l : bufferlines(s)) {
            const std::vector<std::string> cl = cells(l);
            if (cl.size() > 3 && cl[0] == std::to_string(link) && cl[1] == "duct outflow")
                linerow = std::fabs(leadingnumber(cl[3]) - 3) < 1e-3;
        }
        EXPECT_TRUE(linerow);
        expectlineflowagrees(s, c, k.start);
    }
}

// The municipal sewer's second manhole lets its headspace gas out up its
// vent: the gas table's vent row is below 0, and the row "air emissions"
// shows what the manhole emits (e, as the summaries count it), with the part
// that leaves up the vent below it; the table closes.
TEST(FacilityUnits, AManholeThatEmitsUpItsVentShowsItsEmission) {
    FacilityRun run("municipal");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    reports::RecordingReportHost host(s);
    StoredSums sums;
    reports::ReportContext c{s, host, sums};
    s.window.selectedunit = 2;
    reports::unitdetailreport(c);
    expecttablesclose(s.report);
    const resultrec& r = s.calc.unitresults[2];
    const double MW = s.calc.curcompound.mw;
    const double vent = static_cast<double>(r.gmvent) * r.yin * MW;
    ASSERT_LT(vent, 0);
    ASSERT_GT(r.e, 0);
    const std::vector<std::string> emissions = gasrow(s.report, "air emissions");
    ASSERT_GE(emissions.size(), 3u);
    EXPECT_NEAR(leadingnumber(emissions[2]), r.e, 1e-3 * r.e);
    const std::vector<std::string> upvent = gasrow(s.report, "of which up the vent");
    ASSERT_GE(upvent.size(), 3u);
    EXPECT_NEAR(leadingnumber(upvent[2]), -vent, 1e-3 * -vent);
}

// The treatment summary that scripts/run-example prints (examples/
// facility_summary): in every unit row the shares of what enters, line air
// included, add up to 1 within the digits they are printed with (six
// shares of four decimals).
TEST_P(Facility, TheSummarysSharesOfEveryUnitAddUpToOne) {
    const std::string name = GetParam();
    const FacilitySummary summary = facilitysummaryof(name, std::string(TARVEN_EXAMPLES_DIR) + name + "/");
    ASSERT_EQ(summary.status, 0) << summary.output;
    summary.expectrowsaddtoone();
    EXPECT_GT(summary.rowcount(), 0u) << summary.output;
}

// What the summaries print of a facility: every share lies within 0 and 1,
// and nothing prints what only the traces of a compound that a waste does
// not hold leave (a load or concentration with an exponent of -13 or less).
struct SummaryCheck {
    Session& s;
    reports::ReportContext& c;

    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (long i = 1; i <= s.report.reportcount; ++i) out.push_back(s.report.reportlines[static_cast<std::size_t>(i)]);
        return out;
    }
    static void share(const std::string& text, const std::string& where) {
        const std::string t(trimends(text));
        if (t.empty() || !hasleadingnumber(t)) return;
        const double v = leadingnumber(t);
        EXPECT_GE(v, 0.0) << where;
        EXPECT_LE(v, 1.0) << where;
    }
    void notraces(const std::string& report) const {
        for (const std::string& l : lines()) EXPECT_FALSE(tracenumber(l)) << report << ": " << l;
    }
    static bool unitrow(const std::vector<std::string>& c) { return !c.empty() && c[0].find(':') != std::string::npos; }

    // The activated sludge summary of the current compound: the three
    // fractions of both fraction tables and fe and fe tot.
    void activatedsludge() const {
        reports::activatedsludgesummary(c);
        notraces("activated sludge summary");
        bool concentrations = false;
        for (const std::string& l : lines()) {
            if (l == "  Concentrations in units__________") concentrations = true;
            const std::vector<std::string> cl = cells(l);
            if (!unitrow(cl) || cl.size() < 6) continue;
            if (concentrations) {
                share(cl[4], "fe: " + l);
                share(cl[5], "fe tot: " + l);
            } else {
                for (std::size_t k = 2; k <= 4; ++k) share(cl[k], l);
            }
        }
    }

    // The reports over all compounds.
    void allcompounds() const {
        reports::treatmentsummary1(c);
        notraces("summary I");
        reports::treatmentsummary3(c);
        notraces("summary III");
        reports::treatmentsummary4(c);
        notraces("summary IV");
        reports::allunitemissions(c);
        notraces("all-unit report");
        for (const std::string& l : lines()) {
            const std::vector<std::string> f = tabfields(l);
            if (f.size() < 6 || trimends(f[0]) == "COMPOUND NAME" || !hasleadingnumber(trimends(f[1]))) continue;
            share(f[2], "fe air: " + l);
            share(f[3], "fe bio: " + l);
        }
        reports::unitloadingsummary(c);
        notraces("unit loading summary");
        for (const std::string& l : lines()) {
            const std::vector<std::string> cl = cells(l);
            if (!unitrow(cl) || cl.size() < 6) continue;
            for (std::size_t k = 3; k <= 5; ++k) share(cl[k], l);
        }
        Engine e = s.engine();
        for (int i = 1; i <= s.mainview().list3().count(); ++i) {
            calccompounds(e, i);
            SCOPED_TRACE("compound " + std::to_string(i));
            activatedsludge();
            reports::compoundmaterialbalance(c);
            notraces("material balance");
            expectcollectiontablesclose(s, c);
        }
    }
};

TEST_P(Facility, SummariesKeepSharesWithinZeroAndOneAndPrintNoTraces) {
    FacilityRun run(GetParam());
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    SummaryCheck{s, c}.allcompounds();
}

// The process facility with its aerated basin as an activated sludge basin:
// it gets what drain hub A brings and what drain hub B, later in number
// order, brings on a side branch.
TEST(FacilityUnits, TheProcessBasinAsActivatedSludgeKeepsItsSharesWithinZeroAndOne) {
    FacilityRun run("process");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    s.project.units[8].type = 28;
    s.project.sumsvalid = 0;
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    SummaryCheck{s, c}.allcompounds();
}

// Vent links drawn on the municipal example as a user draws them: from the
// industrial lateral (unit 8) and from manhole 1, which take in air at their
// openings where their wastes fall, to manhole 3, to the aeration basin and
// to the primary clarifier, at a few gas flows.
struct MunicipalLink {
    int start, end;
    float cmr;
};
constexpr MunicipalLink municipallinks[] = {{8, 3, 5000}, {8, 3, 1000}, {1, 3, 5000}, {1, 5, 5000}, {8, 4, 2000}};

std::string linkname(const MunicipalLink& k) {
    return "link from unit " + std::to_string(k.start) + " to unit " + std::to_string(k.end) + " at " +
           std::to_string(static_cast<int>(k.cmr)) + " cm3/s";
}

// Checks the municipal example after its batch run with each set of links
// drawn in turn (one after the other, as a user lays them) and the project
// calculated.
template <class Check>
void eachmunicipallinkset(const std::vector<std::vector<MunicipalLink>>& sets, Check check) {
    for (const std::vector<MunicipalLink>& links : sets) {
        std::string names;
        for (const MunicipalLink& k : links) names += (names.empty() ? "" : ", ") + linkname(k);
        SCOPED_TRACE(names);
        FacilityRun run("municipal");
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        for (const MunicipalLink& k : links) addventlink(*run.s, k.start, k.end, k.cmr);
        check(*run.s);
    }
}

// The same with each link drawn alone.
template <std::size_t N, class Check>
void eachmunicipallink(const MunicipalLink (&links)[N], Check check) {
    std::vector<std::vector<MunicipalLink>> sets;
    for (const MunicipalLink& k : links) sets.push_back({k});
    eachmunicipallinkset(sets, check);
}

// Several links at once: two and three from the industrial lateral (unit 8),
// and links from two units (the lateral and manhole 1) to one (manhole 3).
const std::vector<std::vector<MunicipalLink>> municipallinksets = {
    {{8, 3, 5000}, {8, 3, 3000}},
    {{8, 3, 5000}, {8, 3, 3000}, {8, 4, 2000}},
    {{8, 3, 5000}, {1, 3, 5000}},
};

// The compound a vent link carries away from its start unit leaves that
// unit's water once: the shares of every compound (emitted, biodegraded,
// sent to control, at the exit: the rows of summaries I and IV) add up to
// 1; the facility's balance closes (all that enters is emitted, removed or
// leaves at the exit); every unit's balance closes; and every unit's stored
// emission is the one its detailed report works out from the loads the
// calculation leaves.
void expectlinkloadscountedonce(Session& s) {
    Engine e = s.engine();
    const int count = s.mainview().list3().count();
    ASSERT_GT(count, 0);
    CompoundSums table;
    setsums(e, table, count, SumsThreads{1});
    for (int i = 1; i <= count; ++i) {
        SCOPED_TRACE("compound " + std::to_string(i));
        const compoundsumrec sums = table.sums(i);
        ASSERT_GT(sums.sumWaste, 0);
        EXPECT_NEAR(static_cast<double>(sums.sumEmis) + sums.sumRemov + sums.sumExit + sums.sumcontrol, 1.0, 1e-4);
    }

    reports::RecordingReportHost host(s);
    StoredSums stored;
    reports::ReportContext c{s, host, stored};
    const int n = s.project.unitcount;
    for (int i = 1; i <= count; ++i) {
        SCOPED_TRACE("compound " + std::to_string(i));
        calccompounds(e, i);
        double waste = 0, generation = 0;
        systemloads(s.project, s.calc, waste, generation);
        double leaving = 0;
        for (int u = 1; u <= n; ++u) {
            const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(u)];
            leaving += static_cast<double>(r.e) + r.crem + r.econtrol + r.fremain;
            if (s.project.units[static_cast<std::size_t>(u)].endunit == u) leaving += r.cout;
            SCOPED_TRACE("unit " + std::to_string(u));
            // A unit's own balance leaves out what its water diversions
            // take (they are units of their own).
            bool diverts = false;
            for (int d = 1; d <= n; ++d)
                diverts = diverts || (s.project.units[static_cast<std::size_t>(d)].type == 47 &&
                                      s.project.units[static_cast<std::size_t>(d)].startunit == u);
            // A vent link holds no water: what it carries is booked at its
            // start and end units, what it emits in the facility's balance.
            if (diverts || s.project.units[static_cast<std::size_t>(u)].type == 16) continue;
            const unitbalance b = balanceofunit(s.project, s.calc, u);
            EXPECT_NEAR(b.leaving(), b.entering, 1e-6 * b.entering) << "the balance of the unit does not close";
        }
        EXPECT_NEAR(leaving, waste + generation, 1e-6 * (waste + generation));

        const auto results = s.calc.unitresults;
        for (int u = 1; u <= n; ++u) {
            if (s.project.units[static_cast<std::size_t>(u)].type == 16) continue;
            SCOPED_TRACE("report of unit " + std::to_string(u));
            s.window.selectedunit = static_cast<std::int16_t>(u);
            reports::unitdetailreport(c);
            const float was = results[static_cast<std::size_t>(u)].e;
            EXPECT_NEAR(s.calc.unitresults[static_cast<std::size_t>(u)].e, was, 1e-6 * std::fabs(was));
            s.calc.unitresults = results;
        }
    }
}

TEST(FacilityVentLinks, TheLoadALinkCarriesIsCountedOnce) { eachmunicipallink(municipallinks, expectlinkloadscountedonce); }

// Every link a unit starts takes its share of the unit's gas once, and the
// links that end at one unit each bring theirs.
TEST(FacilityVentLinks, TheLoadsOfSeveralLinksAreCountedOnce) {
    eachmunicipallinkset(municipallinksets, expectlinkloadscountedonce);
}

// Every balance table of the detailed reports of the collection units
// closes with a vent link: at the link's start unit the liquid, combined
// and node tables book what the hub's water gives to the gas the link
// takes; at its end unit, where the link draws from the line of a unit that
// drains into it (manhole 2's line ends at manhole 3), the node tables take
// in the gas the link brings, once.
void expectlinktablesclose(Session& s) {
    eachcompound(s, [&s](reports::ReportContext& c) { expectcollectiontablesclose(s, c); });
    reports::RecordingReportHost host(s);
    StoredSums sums;
    reports::ReportContext c{s, host, sums};
    // The tables of a link's start unit list the link with its flow: the
    // line table under the link's number (the link takes its gas at the end
    // of the unit's line, down which the node gas flow summary sends the
    // unit's whole line air), the gas table with a row for each of the
    // unit's links.
    for (int l = 1; l <= s.project.unitcount; ++l) {
        const unitrec& link = s.project.units[static_cast<std::size_t>(l)];
        if (link.type != 16) continue;
        SCOPED_TRACE("link " + std::to_string(l));
        s.window.selectedunit = link.startunit;
        expectlineflowagrees(s, c, link.startunit);
        reports::unitdetailreport(c);
        const std::vector<std::string> lines = bufferlines(s);
        int links = 0;
        for (int k = 1; k <= s.project.unitcount; ++k) {
            const unitrec& other = s.project.units[static_cast<std::size_t>(k)];
            if (other.type == 16 && other.startunit == link.startunit) ++links;
        }
        int gasrows = 0;
        bool linerow = false;
        for (const std::string& l2 : lines) {
            const std::vector<std::string> cl = cells(l2);
            if (cl.size() > 3 && cl[1] == "gas out duct") ++gasrows;
            if (cl.size() > 3 && cl[0] == std::to_string(l) && cl[1] == "duct outflow")
                linerow = std::fabs(leadingnumber(cl[3]) - link.cmr / 1000) < 1e-3;
        }
        EXPECT_EQ(gasrows, links);
        EXPECT_TRUE(linerow);
    }
}

TEST(FacilityVentLinks, TheDetailedReportsOfALinksStartAndEndUnitsClose) {
    const MunicipalLink cases[] = {{1, 3, 5000}, {8, 3, 5000}, {2, 3, 5000}};
    eachmunicipallink(cases, expectlinktablesclose);
}

// The same with several links from one unit and links from two units to one.
TEST(FacilityVentLinks, TheDetailedReportsCloseWithSeveralLinks) {
    eachmunicipallinkset(municipallinksets, expectlinktablesclose);
}

// The page of the current compound as the View menu item writes it from the
// stored results.
std::map<int, BalanceRow> materialbalancepage(Session& s) {
    reports::RecordingReportHost host(s);
    StoredSums stored;
    reports::ReportContext c{s, host, stored};
    app::CalcBalanceRecords records(s);
    reports::unitmaterialbalance(c, records);
    return unitbalancerows(s.report);
}

// Every unit's row on the page closes, for every compound: what enters in
// the liquid and the gas leaves in them, to the air or removed (the sum is
// the single-precision rounding of the loads, nothing more).
void expectmaterialbalancerowsclose(Session& s) {
    Engine e = s.engine();
    for (int i = 1; i <= s.mainview().list3().count(); ++i) {
        SCOPED_TRACE("compound " + std::to_string(i));
        calccompounds(e, i);
        const std::map<int, BalanceRow> rows = materialbalancepage(s);
        ASSERT_EQ(static_cast<int>(rows.size()), s.project.unitcount);
        for (const auto& [u, row] : rows) {
            EXPECT_LE(std::fabs(row.sum), 1e-6 * rowscale(row) + 1e-15) << "unit " << u << " in " << row.liquidin << " + "
                                                                << row.gasin << ", out " << row.liquidout << " + "
                                                                << row.gasout << ", air " << row.air;
        }
    }
}

TEST(FacilityUnits, EveryRowOfTheUnitMaterialBalanceCloses) {
    for (const char* name : {"process", "municipal", "farm"}) {
        SCOPED_TRACE(name);
        FacilityRun run(name);
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        expectmaterialbalancerowsclose(*run.s);
    }
}

TEST(FacilityVentLinks, EveryRowOfTheUnitMaterialBalanceClosesWithLinks) {
    eachmunicipallink(municipallinks, expectmaterialbalancerowsclose);
    eachmunicipallinkset(municipallinksets, expectmaterialbalancerowsclose);
}

// Loops of vent links: the refinery's steam stripper and API separator each
// take the other's gas (alone, and beside a third link and a water recycle),
// two town manholes and the junction box trade gas both ways, and the
// municipal works' grit channel and primary clarifier send their gas to each
// other. The stripper's row booked no gas in, while the separator's link
// carried it there: "air: 0 (in), 3E-07 (out)", sum -3E-07 g/s of hexane,
// -3.19e-6 of phenol, -1.51e-3 of 2-butanone.
TEST(FacilityVentLinks, EveryRowOfTheUnitMaterialBalanceClosesOnLoopsOfLinks) {
    const std::string fixtures = TARVEN_FACILITY_FIXTURES;
    const struct {
        const char *folder, *name, *unt;
    } plants[] = {
        {"refinery-plant/", "hand", "vent-links/refinery-loop-stripper-separator.unt"},
        {"refinery-plant/", "hand", "vent-links/refinery-link-stripper-to-separator-recycle-0.5.unt"},
        {"town-plant/", "town", "vent-links/town-loop-mh2-junction-box.unt"},
        {"municipal-odour/", "plant", ""},
    };
    for (const auto& p : plants) {
        SCOPED_TRACE(std::string(p.folder) + p.unt);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        for (const char* ext : {".unt", ".cmp", ".was"})
            fs::copy_file(std::string(ext) == ".unt" && *p.unt ? fixtures + p.unt : fixtures + p.folder + p.name + ext,
                          sheets + p.name + ext);
        FacilityRun run(p.name, sheets);
        // The works warns that its second link from the primary clarifier
        // carries nothing; it calculates.
        ASSERT_NE(run.status, -1);
        expectmaterialbalancerowsclose(*run.s);
    }
}

// The rows of the lateral (unit 8), its links and manhole 3, where the
// links end, worked out from the flows themselves. A link draws its flow
// (cm3/s) from the lateral's headspace at the lateral's temperature,
// cmr / 22400 x 273 / (T + 273) mol/s, at the gas's mole fraction there
// (yout of the lateral); manhole 2's line brings gmout x yout of manhole 2.
// Toluene (MW 92.14) with links of 5000 and 3000 cm3/s at 25 C:
//   link 9:  5000 / 22400 x 273 / 298 = 0.204488 mol/s x 5.8647e-6 x 92.14
//            = 1.1050e-4 g/s in and out
//   link 10: 0.122693 mol/s: 6.630e-5 g/s
//   line of manhole 2: 0.685903 mol/s x 1.66858e-6 x 92.14 = 1.0545e-4
//   manhole 3: gas in 1.1050e-4 + 6.630e-5 + 1.0545e-4 = 2.8225e-4 g/s, all
//   of it to the air (its line ends at the grit chamber, a treatment unit).
// Before, its gas in left out manhole 2's line (1.77e-4: sum -1.05e-4) and
// the links kept their gas (sums +1.1e-4 and +6.63e-5).
TEST(FacilityVentLinks, TheMaterialBalancePageBooksALinksGasWhereItArrives) {
    const std::vector<std::vector<MunicipalLink>> sets = {{{8, 3, 5000}}, {{8, 3, 5000}, {8, 3, 3000}}};
    eachmunicipallinkset(sets, [](Session& s) {
        Engine e = s.engine();
        calccompounds(e, 4);
        ASSERT_EQ(trimends(s.calc.curcompound.name), "toluene");
        const double MW = s.calc.curcompound.mw;
        const auto& res = s.calc.unitresults;
        const unitrec& lateral = s.project.units[8];
        const std::map<int, BalanceRow> rows = materialbalancepage(s);
        auto near = [](double got, double want) { EXPECT_NEAR(got, want, 0.006 * want) << "want " << want; };

        double links = 0;
        for (int l = 9; l <= s.project.unitcount; ++l) {
            SCOPED_TRACE("link " + std::to_string(l));
            const double load = s.project.units[static_cast<std::size_t>(l)].cmr / 22400.0 * 273 /
                                (lateral.temp + 273) * res[8].yout * MW;
            links += load;
            near(rows.at(l).gasin, load);
            near(rows.at(l).gasout, load);
            EXPECT_LE(std::fabs(rows.at(l).sum), 1e-6 * load);
        }
        const double line2 = static_cast<double>(res[2].gmout) * res[2].yout * MW;
        const BalanceRow& m3 = rows.at(3);
        near(m3.gasin, line2 + links);
        EXPECT_EQ(m3.gasout, 0);
        near(m3.air, line2 + links);
        near(m3.liquidin, res[3].cup);
        near(m3.liquidout, res[3].cup);
        EXPECT_LE(std::fabs(m3.sum), 1e-6 * m3.liquidin);
        // The lateral: its own line's gas to manhole 2 and the links' gas out.
        near(rows.at(8).gasout, static_cast<double>(res[8].gmout) * res[8].yout * MW + links);
    });
}

// Summary I of the project as it stands: every compound's row, its balance
// error (what enters less what its shares account for) within what the
// printed digits leave open.
void expectsummaryonecloses(Session& s) {
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    reports::treatmentsummary1(c);
    int rows = 0;
    for (const std::string& line : bufferlines(s)) {
        if (line.size() < 90 || line.find("Mg/yr)") == std::string::npos) continue;
        ++rows;
        EXPECT_LT(std::fabs(leadingnumber(line.substr(81, 7))), 1e-3) << line;
    }
    EXPECT_EQ(rows, s.mainview().list3().count());
}

// Vent links drawn from the process facility's lift station (unit 6) to
// the aerated basin (8) at 5000 cm3/s, to the clarifier (9) at 3000 and to
// the oil-water separator (7) at 6000. The station pumps 12 L/s: it lets
// out 12000 cm3/s of displaced air (nothing comes to its headspace from
// upstream or up its line), which carries all that its water gives off,
// the share feunit of what enters it (cin). Worked by hand: the links take
// together the smaller of their flows and the 12000 cm3/s, each its flow's
// share of that, and so that share of the loss; the station emits the rest:
//   one link:    5000 cm3/s, 5/12 of the loss; the station 7/12;
//   two links:   5000 and 3000, 5/12 and 3/12; the station 4/12;
//   three links: 14000 cm3/s asked, 12000 taken: 5/14, 3/14 and 6/14 of
//                12000 (4285.7, 2571.4 and 5142.9 cm3/s) and of the loss;
//                the station none. No air comes to the links from
//                elsewhere, open station or closed: each carries its share
//                of the 12000.
// The end unit of each link takes in exactly what the link carries.
struct StationLink {
    int end;
    float cmr;
    double share; // of the displaced air and its compound
};
const std::vector<std::vector<StationLink>> stationlinksets = {
    {{8, 5000, 5.0 / 12}},
    {{8, 5000, 5.0 / 12}, {9, 3000, 3.0 / 12}},
    {{8, 5000, 5.0 / 14}, {9, 3000, 3.0 / 14}, {7, 6000, 6.0 / 14}},
};

// The same holds for a station open to the air (its "open to the air" field
// set to 1), whose emission the gas balance works out from what its water
// gives off: its links take their share of it, the station emits the rest.
// Before, the open station emitted all that its water gives off (12/12 of
// the loss), what its links take counted twice.
TEST(FacilityVentLinks, TheLinksOfALiftStationTakeTheirShareOfItsDisplacedAirOnce) {
    constexpr int station = 6;
    for (const std::int16_t open : {0, 1}) {
        for (const std::vector<StationLink>& links : stationlinksets) {
            SCOPED_TRACE(std::to_string(links.size()) + " links from the lift station" +
                         (open ? ", open to the air" : ""));
            FacilityRun run("process");
            ASSERT_EQ(run.status, 0) << run.file("auto.err");
            Session& s = *run.s;
            ASSERT_EQ(s.project.units[station].type, 15);
            s.project.units[station].open = open;
            std::vector<int> numbers;
            for (const StationLink& k : links) numbers.push_back(addventlink(s, station, k.end, k.cmr));
            double taken = 0;
            for (const StationLink& k : links) taken += k.share;

            eachcompound(s, [&](reports::ReportContext& c) {
                const double MW = s.calc.curcompound.mw;
                const resultrec& r = s.calc.unitresults[station];
                const double loss = static_cast<double>(r.cin) * r.feunit;
                ASSERT_GT(loss, 0);
                EXPECT_NEAR(r.e, (1 - taken) * loss, 1e-5 * loss);
                for (std::size_t k = 0; k < links.size(); ++k) {
                    SCOPED_TRACE("link to unit " + std::to_string(links[k].end));
                    const int l = numbers[k];
                    const resultrec& lr = s.calc.unitresults[static_cast<std::size_t>(l)];
                    const double carried = static_cast<double>(lr.gmvent) * lr.yvent * MW;
                    EXPECT_NEAR(carried, links[k].share * loss, 1e-5 * loss);
                    EXPECT_NEAR(s.project.units[static_cast<std::size_t>(l)].uvent, 12000 * links[k].share, 0.01);
                    const resultrec& end = s.calc.unitresults[static_cast<std::size_t>(links[k].end)];
                    EXPECT_NEAR(end.vup, carried, 1e-6 * carried);
                }
                expectcollectiontablesclose(s, c);
            });
            // The station's node gas flow summary lets out to the atmosphere
            // what its links leave of the 12000 cm3/s.
            reports::RecordingReportHost host(s);
            StoredSums stored;
            reports::ReportContext c{s, host, stored};
            s.window.selectedunit = station;
            reports::unitdetailreport(c);
            const std::vector<std::string> lines = bufferlines(s);
            const std::string out = "Flow to atmosphere from unit  " + maskfigure(-12000 * (1 - taken), "  ######.#");
            if (taken < 1) {
                EXPECT_NE(std::find(lines.begin(), lines.end(), out), lines.end()) << out;
            }
            for (std::size_t k = 0; k < links.size(); ++k) {
                const std::string row = "Flow out unit duct " + maskfigure(numbers[k], "####  ") +
                                        maskfigure(-12000 * links[k].share, "  ######.#");
                EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << row;
            }
            expectlinkloadscountedonce(s);
            s.project.sumsvalid = 0;
            expectsummaryonecloses(s);
        }
    }
}

// The plant laid by hand from an empty project (facilities/hand-laid-plant):
// drain hub 1 (8 L/s) into sealed line 2, manhole 3 with its own waste
// (2 L/s), mix tank 4, aerated basin 5, clarifier 6, exit 7, a diversion 8,
// and vent link 9 of 5000 cm3/s from the manhole to the basin. Loaded by
// name as a user loads it, and calculated as Update does.
struct HandLaidPlant : LaidPlant {
    HandLaidPlant() : LaidPlant("hand-laid-plant", "myplant") {}
    // The plant as laid with unit 3 (the link's start) of type `start`, unit
    // 4 (where unit 3's line ends) of type `lineend`, the link ending at unit
    // `linkend`, and the lift station among units 3 and 4 open to the air
    // where `open`; calculated afresh.
    void relay(const Project& laid, int start, int lineend, int linkend, bool open) {
        s.project = laid;
        s.project.units[3].type = static_cast<std::uint8_t>(start);
        s.project.units[4].type = static_cast<std::uint8_t>(lineend);
        s.project.units[9].endunit = static_cast<std::int16_t>(linkend);
        if (open) s.project.units[start == 15 ? 3 : 4].open = 1;
        // The water diversion takes its share of the basin's flow instead of
        // the mix tank's, which may be a collection unit here.
        s.project.units[8].startunit = 5;
        for (resultrec& r : s.calc.unitresults) r = resultrec{};
        update();
    }
};

// Manhole 3 takes 8000 cm3/s of line air from the sealed line and 2000
// through its vent, 10000 cm3/s (by hand), all of which goes down its line;
// the link takes its 5000 at the line's end, into the basin, and the rest
// reaches the mix tank, where it leaves to the air. Every table of the
// manhole's report closes, with that end-of-line gas counted once: in the
// line exit row, as part of the emission; the node gas flow summary, the
// line variables and the vent pattern listing give the line the same air;
// the basin takes in what the link carries.
TEST(FacilityVentLinks, AManholesLinkIntoATreatmentUnitIsCountedOnce) {
    HandLaidPlant plant;
    ASSERT_TRUE(plant.load());
    plant.update();
    Session& s = plant.s;
    ASSERT_EQ(s.project.units[9].type, 16);
    ASSERT_EQ(s.project.units[9].startunit, 3);
    ASSERT_EQ(s.project.units[9].endunit, 5);
    EXPECT_NEAR(s.project.units[3].uvent, 10000, 1);
    eachcompound(s, [&](reports::ReportContext& c) {
        const double MW = s.calc.curcompound.mw;
        const resultrec& link = s.calc.unitresults[9];
        const double carried = static_cast<double>(link.gmvent) * link.yvent * MW;
        ASSERT_GT(carried, 0);
        EXPECT_NEAR(s.calc.unitresults[5].vup, carried, 1e-6 * carried);
        expectcollectiontablesclose(s, c);
        s.window.selectedunit = 3;
        reports::unitdetailreport(c);
        // The emission at the line's end is the line exit's gas.
        const std::vector<std::string> exit = gasrow(s.report, "gas out unit line exit");
        const std::vector<std::string> end = gasrow(s.report, "of which at end of line");
        ASSERT_GE(exit.size(), 4u);
        ASSERT_GE(end.size(), 3u);
        EXPECT_EQ(end[2], exit[2]);
        EXPECT_NEAR(leadingnumber(gasrow(s.report, "air emissions")[2]), s.calc.unitresults[3].e,
                    1e-3 * s.calc.unitresults[3].e);
        expectlineflowagrees(s, c, 3);
    });
    expectlinkloadscountedonce(s);
    s.project.sumsvalid = 0;
    expectsummaryonecloses(s);
}

// The same plant with its link's start unit, the end unit of that unit's
// line and the link's end unit each of a collection or a treatment type:
// every table of every collection unit's report closes, for every compound,
// and so does the plant's balance.
TEST(FacilityVentLinks, EveryTableOfALinksStartUnitClosesWhateverItsEndsAre) {
    HandLaidPlant plant;
    ASSERT_TRUE(plant.load());
    const Project laid = plant.s.project;
    const struct {
        int start;    // type of unit 3, where the link starts
        int lineend;  // type of unit 4, where unit 3's line ends
        int linkend;  // unit the link ends at
        bool open = false; // the lift station among them open to the air
    } cases[] = {
        {5, 24, 5},  // manhole, mix tank, into the basin (as laid)
        {5, 24, 4},  // into the mix tank its line reaches
        {5, 24, 2},  // back into the sealed line above it
        {5, 24, 9},  // to the air
        {5, 5, 5},   // its line ends at a manhole
        {5, 5, 4},   // into that manhole
        {5, 15, 6},  // its line ends at a lift station; into the clarifier
        {5, 15, 4},  // into that lift station
        {15, 24, 5}, // a lift station, into the basin
        {15, 5, 4},  // a lift station whose line ends at a manhole, into it
        {15, 24, 5, true}, // a lift station open to the air, into the basin
        {15, 5, 4, true},  // an open lift station with gas coming up its line, into the manhole it reaches
        {5, 15, 6, true},  // its line ends at an open lift station; into the clarifier
        {5, 15, 4, true},  // into that open lift station
        {12, 24, 5}, // a sealed headspace unit, into the basin
        {12, 5, 4},  // a sealed headspace unit into the manhole its line reaches
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("start type " + std::to_string(k.start) + ", line end type " + std::to_string(k.lineend) +
                     ", link to unit " + std::to_string(k.linkend) + (k.open ? ", the lift station open" : ""));
        Session& s = plant.s;
        plant.relay(laid, k.start, k.lineend, k.linkend, k.open);
        eachcompound(s, [&s](reports::ReportContext& c) { expectcollectiontablesclose(s, c); });
        expectlinkloadscountedonce(s);
    }
}

// Unit 3 an open lift station whose line ends at manhole 4, with the link
// from it into that manhole: the manhole's headspace sends gas up the
// station's line, and the link takes its share of the air the station lets
// out. The station's emission is all its headspace takes in less what the
// link carries: the line air from sealed line 2 (its gmout at its yout), the
// gas coming up its line (what the line's water gives it, cline - cout, on
// the gas entering the line's lower end, -vout), what its water and its
// opening give off (cin x feunit, vin), less the link's load, which the
// manhole takes in. For compound 1 (chloroform, 119.38 g/mol) by hand:
// 0.327181 mol/s x 2.43077e-5 x 119.38 = 9.4943e-4 g/s from line 2,
// 6.87869e-3 - 6.61767e-3 = 2.6102e-4 g/s from the line's water, none from
// the water in the station or its opening, less the link's 0.204488 mol/s x
// 1.21344e-5 x 119.38 = 2.9622e-4 g/s: 9.1423e-4 g/s. Before, the station's
// balance took the link for one that draws from its line and rewrote the gas
// in its line (the unit and plant balances 4.5e-5 g/s short), and its
// detailed report ran the line without the transfer against the rising gas,
// from the station's headspace gas instead of the manhole's (7.97e-4 g/s).
TEST(FacilityVentLinks, AnOpenLiftStationWithGasComingUpItsLineEmitsWhatItsLinkLeaves) {
    HandLaidPlant plant;
    ASSERT_TRUE(plant.load());
    const Project laid = plant.s.project;
    plant.relay(laid, 15, 5, 4, true);
    Session& s = plant.s;
    ASSERT_LT(s.project.units[3].uvent, 0) << "the air-flow network sends no gas up the station's line";
    ASSERT_GT(s.calc.unitresults[3].gmduct, 0);
    eachcompound(s, [&](reports::ReportContext& c) {
        const double MW = s.calc.curcompound.mw;
        const resultrec& station = s.calc.unitresults[3];
        EXPECT_LT(station.gmline, 0) << "the station's gas balance turned its line's gas around";
        const resultrec& line = s.calc.unitresults[2];
        const resultrec& link = s.calc.unitresults[9];
        const double upstream = static_cast<double>(line.gmout) * line.yout * MW;
        const double rising = static_cast<double>(station.cline) - station.cout - station.vout;
        const double own = static_cast<double>(station.cin) * station.feunit + station.vin;
        const double carried = static_cast<double>(link.gmvent) * link.yvent * MW;
        ASSERT_GT(rising, 0);
        ASSERT_GT(carried, 0);
        const double emitted = upstream + rising + own - carried;
        EXPECT_NEAR(station.e, emitted, 1e-5 * emitted);
        EXPECT_NEAR(s.calc.unitresults[4].vup, carried, 1e-6 * carried);
        const auto results = s.calc.unitresults;
        s.window.selectedunit = 3;
        reports::unitdetailreport(c);
        EXPECT_NEAR(leadingnumber(gasrow(s.report, "air emissions")[2]), emitted, 1e-3 * emitted);
        EXPECT_NEAR(s.calc.unitresults[3].e, results[3].e, 1e-6 * results[3].e);
        s.calc.unitresults = results;
        expectcollectiontablesclose(s, c);
    });
    expectlinkloadscountedonce(s);
    s.project.sumsvalid = 0;
    expectsummaryonecloses(s);
}

INSTANTIATE_TEST_SUITE_P(Examples, Facility, ::testing::Values("process", "municipal", "farm"));

} // namespace
} // namespace tarven::testing

