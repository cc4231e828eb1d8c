// Every unit's reports tell one story of where its load goes, read as a user
// reads them: the unit's own report (the pop-up's View), "Detailed unit
// calculations" and "material balance" of the View menu, offscreen through
// the real menus, on five plants with vent links into treatment units,
// control devices and sludge lines, and the report of a gas stream led to a
// livestock unit.
// Each unit's sentence is there, adds up to 1 and names every vent link that
// brings it compound or carries its gas on; every row of the unit material
// balance closes.
#include "facilityrun.h"
#include "reportwindowfixture.h"
#include "sharenotes.h"
#include "unitreport.h"

#include "support/reportlines.h"
#include "support/storedsums.h"
#include "support/unitbalancerows.h"

#include "app/calcrecords.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/gaslinks.h"
#include "engine/sums.h"
#include "reports/summaries/reporthost.h"
#include "reports/unitbalance/balancediagram.h"
#include "reports/unitbalance/unitbalance.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

// A unit that a report explains with a calculations page and its sentence:
// not a pipe, a vent link or a flow diversion.
bool explainedunit(int type) { return type >= 1 && type != 14 && type != 16 && (type < 47 || type > 50); }

// The vent links a unit's sentence must name: those that start at it and
// carry on compound of its gas (not a gas stream's), and those that end at
// it and bring it compound.
std::vector<int> sentencelinks(const Session& s, int u) {
    std::vector<int> links;
    const Project& p = s.project;
    for (int l = 1; l <= p.unitcount; ++l) {
        const unitrec& link = p.units[static_cast<std::size_t>(l)];
        if (link.type != 16) continue;
        const double load = linkload(s.calc.unitresults[static_cast<std::size_t>(l)], s.calc.curcompound.mw);
        if (!(realload(load) > 0)) continue;
        const bool from = link.startunit == u && s.calc.ventrec[static_cast<std::size_t>(l)].ventfix != 4;
        if (from || (link.endunit == u && link.startunit != u)) links.push_back(l);
    }
    return links;
}

// Unit u's part of a report: its sentence there, adding up to 1, naming
// each of its links with its name.
void expectunitsentence(const Session& s, const sharenotes::UnitPart& p) {
    SCOPED_TRACE("unit " + std::to_string(p.unit));
    const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(p.unit)];
    // A unit that only traces reach has nothing to tell.
    if (!(realload(static_cast<double>(r.cin) + r.cwaste + r.cup + r.unittrans + r.vup) > 0)) return;
    ASSERT_FALSE(p.note.empty()) << joined(p.lines);
    sharenotes::expectnoteaddsup(p);
    for (int l : sentencelinks(s, p.unit)) {
        const std::string name = std::string(trimright(s.project.units[static_cast<std::size_t>(l)].name.str()));
        EXPECT_NE(p.note.find(" " + std::to_string(l) + " (" + name + ")"), std::string::npos)
            << "link " << l << ": " << p.note;
    }
}

struct SharePlant {
    const char* folder;
    const char* name; // the saved set name.wwd
};
const SharePlant shareplants[] = {
    {"petrochemical-works", "petro"}, {"municipal-odour", "plant"}, {"refinery-plant", "refinery"},
    {"town-plant", "town"},           {"chem-plant", "chem"},
};

// The plant's sheets `name`.unt, .cmp and .was of fixture folder `folder`,
// run through the "auto[" mode.
std::unique_ptr<FacilityRun> sheetsrunof(const std::string& folder, const std::string& name, TempDir& d) {
    const std::string sheets = d.folder("sheets");
    for (const char* ext : {".unt", ".cmp", ".was"})
        fs::copy_file(std::string(TARVEN_FACILITY_FIXTURES) + folder + "/" + name + ext, sheets + name + ext);
    auto run = std::make_unique<FacilityRun>(name, sheets);
    EXPECT_EQ(run->status, 0) << run->file("auto.err");
    return run;
}

// The refinery's API separator (unit 5: a swept headspace whose control
// device takes 0.9 of its gas), 2-butanone, which link 12 brings it: its
// own report said "fraction emitted from the unit 1." with no sentence,
// where every other view gives the share that reaches the air, and the
// diagram showed "removal g/s= 0." beside what its controls recover. Now
// its model's line names what its figure is, the share its water and its
// link give off to its gas, ten times fe air; the sentence gives fe air to
// the air and nine times as much to the device, as a device of 0.9 takes,
// names the link, and the diagram's removal holds what the device takes.
TEST(UnitShares, TheSeparatorsOwnReportAgreesWithEveryOtherViewOfIt) {
    LaidPlant plant("refinery-plant", "refinery");
    ASSERT_TRUE(plant.load());
    Session& s = plant.s;
    constexpr int separator = 5, butanone = 3;
    const std::vector<std::string> lines = unitreport(s, butanone, separator);
    ASSERT_EQ(std::string(trimright(s.calc.curcompound.name)), "2-butanone");
    const sharenotes::UnitPart p{separator, lines, sharenotes::noteof(lines)};
    EXPECT_TRUE(std::isnan(sharenotes::resultline(p, "fraction emitted from the unit"))) << joined(lines);

    sharenotes::expectnoteaddsup(p);
    const sharenotes::Whole w = sharenotes::wholeof(p.note);
    ASSERT_GE(w.what.size(), 3u) << p.note;
    // Its control device takes 0.9 of what its gas takes: fe air is a
    // tenth of what it gives off to its gas, of what enters in its water
    // and its link's gas alike.
    const double feair = emittedshare(s.project, s.calc, separator);
    EXPECT_NEAR(sharenotes::resultline(p, "fraction given off to the unit's gas"), 10 * feair, 5e-6 + 1e-4 * feair);
    EXPECT_NEAR(w.shares[0], feair, 5e-6);
    double control = -1;
    for (std::size_t k = 0; k < w.what.size(); ++k)
        if (w.what[k].find("to its control device") != std::string::npos) control = w.loads[k];
    EXPECT_NEAR(control, 9 * w.loads[0], 1e-3 * control);
    const double recovered = sharenotes::linevalue(p, "compound rate recovered by controls ");
    EXPECT_NEAR(control, recovered, 5e-4 * recovered);
    EXPECT_NE(p.note.find("in the gas that vent link 12 ("), std::string::npos) << p.note;

    const reports::BalanceDiagram diagram = reports::balancediagram(s, separator);
    const std::string& box = diagram.boxes[9];
    const std::size_t at = box.find("removal g/s= ");
    ASSERT_NE(at, std::string::npos) << box;
    EXPECT_NEAR(leadingnumber(box.substr(at + 13)), recovered, 5e-4 * recovered) << box;
    EXPECT_NE(box.find("to control g/s= "), std::string::npos) << box;
}

// The petrochemical works' clarifier B (unit 11), benzene: the treatment
// summary gave 0.0343 of what enters it as leaving sorbed, while its two
// sludge lines (units 22 and 30) alone carry 7.3 % of it sorbed: the share
// was taken of what its own line carries on, as if the sludge lines had
// taken none of its solids. Its sorbed share counts what leaves on the
// solids and biomass by every way, the sludge lines' too.
TEST(UnitShares, AClarifiersSorbedShareCountsWhatItsSludgeLinesCarry) {
    const FacilitySummary f =
        facilitysummaryof("petro", std::string(TARVEN_FACILITY_FIXTURES) + "petrochemical-works/");
    // (The works warns of its second links from the separator and the tank,
    // which carry nothing.)
    ASSERT_NE(f.status, -1) << f.output;
    f.expectrowsaddtoone();
    const auto& rows = f.units.at("benzene");
    const SummaryUnitRow& clarifier = rows.at(11);
    const double sludge = rows.at(22).in * rows.at(22).shares[2] + rows.at(30).in * rows.at(30).shares[2];
    EXPECT_GT(sludge / clarifier.in, 0.07);
    EXPECT_GE(clarifier.shares[2] + 1e-4, sludge / clarifier.in) << clarifier.line;
}

// The barn plant of the gas-stream fixtures: the drain hub's gas stream goes
// down link 5 to the manure pit. The unit material balance booked the
// benzene the link brings as "Part of loading due to generation
// .0006498212 g/s" and counted it twice ("Error in overall material
// balance 6.4982e-04 g/s", "Fraction error .171022"): it entered at the
// hub, and the pit forms none.
TEST(UnitShares, ALinksGasAtALivestockUnitEntersNoneFormed) {
    TempDir d;
    const auto run = sheetsrunof("gas-streams", "barn", d);
    Session& s = *run->s;
    updatewith(s, 1);
    ASSERT_EQ(std::string(trimright(s.calc.curcompound.name)), "benzene");
    ASSERT_GT(s.calc.unitresults[3].vup, 1e-4f);
    reports::RecordingReportHost host(s);
    StoredSums stored;
    reports::ReportContext c{s, host, stored};
    app::CalcBalanceRecords records(s);
    reports::unitmaterialbalance(c, records);
    EXPECT_EQ(linestarting(s.report, "     Part of loading due to generation"), "");
    const std::string error = linestarting(s.report, "Fraction error in overall material balance");
    ASSERT_FALSE(error.empty());
    EXPECT_LE(std::fabs(leadingnumber(error.substr(44))), 1e-5) << error;
    for (const auto& [u, row] : unitbalancerows(s.report))
        EXPECT_LE(std::fabs(row.sum), 5e-3 * rowscale(row) + 1e-15) << "unit " << u;
    // Every unit's own report tells where its load goes, naming link 5.
    for (int u = 1; u <= s.project.unitcount; ++u) {
        if (!explainedunit(s.project.units[static_cast<std::size_t>(u)].type)) continue;
        const std::vector<std::string> lines = unitreport(s, 1, u);
        expectunitsentence(s, {u, lines, sharenotes::noteof(lines)});
    }
}

// What a unit's own report says is sorbed, and of what. Three figures that
// read alike are shares of different things, and each line says of what:
// - a basin's step line "The fraction sorbed (of the compound in the liquid
//   it sends on)": the partition of its outflow between water and the
//   solids, biomass and oil (the three partition lines below it);
// - a clarifier's "fraction of inflow removed with solids": its model's
//   share of what enters it in its water, the sorbed partition (oil too)
//   times the share of the solids that settles, before its losses;
// - the sentence's "on sorbed on the solids and biomass it sends on": of all
//   that enters the unit, what leaves on the solids and biomass of every
//   stream it sends on (its line and its sludge lines), oil not counted.
// Each figure is checked against the one worked out from the report's other
// lines and the unit's inputs.
struct SorbedCase {
    const char* folder;
    const char* name;   // the saved set name.wwd
    int compound;       // its position in the project's compound list
    const char* called; // the compound's name
    int unit;
    double settled; // a clarifier's settled share of the solids (its input); 0 for a basin
};

// The petrochemical works numbered in flow order: basin A 13, clarifier B 16
// (0.95 of its solids settle, as its input gives); the
// municipal works' aeration basin 2.
const SorbedCase sorbedcases[] = {
    {"petrochemical-works", "petro", 1, "benzene", 16, 0.95},
    {"municipal-odour", "plant", 5, "1,4-dichlorobenzene", 2, 0},
    {"petrochemical-works", "petro", 1, "benzene", 13, 0},
    {"municipal-odour", "plant", 2, "benzene", 2, 0},
};

// The share of the sentence's part that names `what`; NaN
// when it has none.
double sentencepart(const sharenotes::Whole& w, const std::string& what) {
    for (std::size_t k = 0; k < w.what.size(); ++k)
        if (w.what[k].find(what) != std::string::npos) return w.shares[k];
    return std::nan("");
}

TEST(UnitShares, EachSorbedFigureIsTheShareItsLineNames) {
    for (const SorbedCase& c : sorbedcases) {
        SCOPED_TRACE(std::string(c.name) + " unit " + std::to_string(c.unit) + " " + c.called);
        LaidPlant plant(c.folder, c.name);
        ASSERT_TRUE(plant.load());
        Session& s = plant.s;
        const std::vector<std::string> lines = unitreport(s, c.compound, c.unit);
        ASSERT_EQ(std::string(trimright(s.calc.curcompound.name)), c.called);
        const sharenotes::UnitPart p{c.unit, lines, sharenotes::noteof(lines)};

        // The partition of what the unit sends on: the clarifier lists it
        // always, a basin with the sorption option.
        const double solids = sharenotes::linevalue(p, "   solids fraction sorbed   ");
        const double biomass = sharenotes::linevalue(p, "   biomass fraction sorbed  ");
        const double oil = sharenotes::linevalue(p, "   oil fraction sorbed      ");
        const bool listed = !std::isnan(solids + biomass + oil);
        const double partition = solids + biomass + oil;
        const double printed = 3 * sharenotes::shareprint;
        // The result lines' fractions are shares of what the note names.
        static const std::regex base("^The fractions above are shares of the " + sharenotes::number + " g/s");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(p.note, m, base)) << p.note;

        if (c.settled > 0) {
            ASSERT_TRUE(listed) << joined(lines);
            // Of what enters in its water, the note says; the inlet data
            // give that load.
            const double r = sharenotes::resultline(p, "fraction of inflow removed with solids");
            EXPECT_NEAR(r, partition * c.settled, printed) << joined(lines);
            EXPECT_NE(p.note.find("g/s that enter the unit in its water."), std::string::npos) << p.note;
            const double inflow = sharenotes::linevalue(p, "compound rate into the unit ");
            EXPECT_NEAR(std::stod(m[1]), inflow, sharenotes::loadprint * inflow) << p.note;
        } else {
            // The basin's model gives what it takes by sorption as a share
            // of what it works on; its step line, where the option prints
            // it, gives the partition and says so.
            EXPECT_FALSE(std::isnan(sharenotes::resultline(p, "fraction sorbed on solids and oil"))) << joined(lines);
            const double fs =
                sharenotes::linevalue(p, "    The fraction sorbed (of the compound in the liquid it sends on) is ");
            EXPECT_EQ(std::isnan(fs), !listed) << joined(lines);
            if (listed) {
                EXPECT_NEAR(fs, partition, printed) << joined(lines);
            }
        }

        // Of all that enters: the solids and biomass share of what it sends
        // on in its water and on its solids, wherever that goes.
        sharenotes::expectnoteaddsup(p);
        const sharenotes::Whole w = sharenotes::wholeof(p.note);
        const double sorbed = sentencepart(w, "on sorbed on the solids and biomass it sends on");
        const double water = sentencepart(w, "on in its water");
        ASSERT_FALSE(std::isnan(sorbed) || std::isnan(water)) << p.note;
        if (listed) {
            EXPECT_NEAR(sorbed, (solids + biomass) * (sorbed + water), printed) << p.note;
            // What it emits and degrades is not sent on: the share of what
            // enters is below the partition.
            EXPECT_LT(sorbed, solids + biomass) << p.note;
        }
    }
}

class UnitShareTable : public app::ReportWindowFixture {
protected:
    // The plant brought in as a user brings it: File > Load project of its
    // saved set.
    void bringin(const SharePlant& p) {
        headless.messages.answers = {platform::Answer::Ok};
        loadset(p.folder, p.name);
        headless.messages.answers = {};
    }
    int compoundcount() const { return window->findChild<QListWidget*>(QStringLiteral("List3"))->count(); }
    std::string compoundname(int row) const {
        return std::string(trimright(window->findChild<QListWidget*>(QStringLiteral("List3"))->item(row)->text().toStdString()));
    }
};

// Five plants, every compound: "Detailed unit calculations" and "material
// balance" from the View menu, and for the first compound every unit's own
// report from its pop-up. Before, the separator, the basins, clarifiers,
// DAF unit, land unit and sludge tank printed no sentence; collection units
// carried their gas "down its vent links" without naming them.
TEST_F(UnitShareTable, EveryUnitsSentenceAddsUpNamingItsLinksAndEveryBalanceRowCloses) {
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
    for (const SharePlant& p : shareplants) {
        SCOPED_TRACE(p.name);
        bringin(p);
        const Session& s = *session;
        ASSERT_GT(s.project.unitcount, 0);
        const int compounds = compoundcount();
        for (int k = 0; k < compounds; ++k) {
            if (thin && k > 0) break;
            const std::string compound = compoundname(k);
            SCOPED_TRACE(compound);
            choose(compound);
            update();
            ASSERT_EQ(std::string(trimright(s.calc.curcompound.name)), compound);
            ASSERT_TRUE(s.calc.stopnote.empty()) << s.calc.stopnote;

            clickmenu("mnuview", "cmdmatbal");
            const std::map<int, BalanceRow> rows = unitbalancerows(s.report);
            EXPECT_EQ(static_cast<int>(rows.size()), s.project.unitcount);
            for (const auto& [u, row] : rows) {
                // The page prints three significant digits of every figure.
                EXPECT_LE(std::fabs(row.sum), 5e-3 * rowscale(row) + 1e-15)
                    << "unit " << u << " in " << row.liquidin << " + " << row.gasin << ", out " << row.liquidout
                    << " + " << row.gasout << ", air " << row.air << ", removal " << row.removal;
            }
            // The compound's own balance (the nitrogen balance of ammonia,
            // which follows, has one of its own).
            const std::string error = linestarting(s.report, "Fraction error in overall material balance");
            if (!error.empty()) {
                EXPECT_LE(std::fabs(leadingnumber(error.substr(44))), 1e-5) << error;
            }

            clickmenu("mnuview", "cmddetcalc");
            std::map<int, bool> seen;
            for (const sharenotes::UnitPart& part : sharenotes::detailparts(shownlines(s.report))) {
                seen[part.unit] = true;
                // (A vent link's part lists its inputs alone.)
                if (explainedunit(s.project.units[static_cast<std::size_t>(part.unit)].type))
                    expectunitsentence(s, part);
            }
            for (int u = 1; u <= s.project.unitcount; ++u)
                if (explainedunit(s.project.units[static_cast<std::size_t>(u)].type)) {
                    EXPECT_TRUE(seen[u]) << u;
                }

            if (k > 0) continue;
            for (int u = 1; u <= s.project.unitcount; ++u) {
                if (!explainedunit(s.project.units[static_cast<std::size_t>(u)].type)) continue;
                const std::vector<std::string> lines = viewunitreport(u);
                expectunitsentence(s, {u, lines, sharenotes::noteof(lines)});
            }
        }
    }
}

} // namespace
} // namespace tarven::testing
