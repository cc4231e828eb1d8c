// A compound's figures depend on the project alone: the refinery plant of
// facilities/refinery-plant (drain hubs, a lift station with two vent links,
// a force main, an API separator with a control device, a steam stripper,
// an equalization tank, a clarifier, a land farm; hexane, phenol and
// 2-butanone) gives every compound the same figures whichever compound, run
// or load came before it, loaded as a set or run from its sheets; and its
// steam stripper removes a share between 0 and 1 of every compound of the
// database.
#include "facilityrun.h"

#include "app/batch/sweep.h"
#include "core/textutil.h"
#include "engine/dispatch.h"
#include "engine/driver.h"
#include "reports/summaries/autosummary.h"
#include "session/projectcommands.h"
#include "support/batchfile.h"
#include "support/reportlines.h"
#include "support/stopmessages.h"
#include "support/tabtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kStripper = 6;
const std::string kPlant = std::string(TARVEN_FACILITY_FIXTURES) + "refinery-plant/";

// What the plant gives one compound: every unit's emission, entering load
// and load leaving; whether its calculation stopped; and the plant's totals
// in g/s: what the wastes bring, what all units emit, remove, keep (land
// units), send to control devices, and what leaves at the exits.
struct Figures {
    std::vector<float> e, cin, cout;
    bool stopped = false;
    double in = 0, emitted = 0, removed = 0, remaining = 0, control = 0, exits = 0;
};

Figures figuresof(const Session& s) {
    Figures f;
    for (int u = 1; u <= s.project.unitcount; ++u) {
        const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(u)];
        f.e.push_back(r.e);
        f.cin.push_back(r.cin);
        f.cout.push_back(r.cout);
        f.in += r.cwaste;
        f.emitted += r.e;
        f.removed += r.crem;
        f.remaining += r.fremain;
        f.control += r.econtrol;
        if (s.project.units[static_cast<std::size_t>(u)].endunit == u) f.exits += r.cout;
    }
    f.stopped = s.calc.faultunit != 0;
    return f;
}

// Equal within `tolerance` of the larger value (0: the same bits).
void expectsame(const Figures& a, const Figures& b, double tolerance, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(a.stopped);
    EXPECT_FALSE(b.stopped);
    ASSERT_EQ(a.e.size(), b.e.size());
    for (std::size_t k = 0; k < a.e.size(); ++k) {
        SCOPED_TRACE("unit " + std::to_string(k + 1));
        for (const auto& [x, y] : {std::pair{a.e[k], b.e[k]}, {a.cin[k], b.cin[k]}, {a.cout[k], b.cout[k]}}) {
            if (tolerance == 0) EXPECT_EQ(x, y);
            else EXPECT_NEAR(x, y, tolerance * std::max(std::fabs(x), std::fabs(y)) + 1e-12);
        }
    }
}

// "Update" with project compound i (1 hexane, 2 phenol, 3 2-butanone).
Figures updatecompound(Session& s, int i) {
    updatewith(s, i);
    return figuresof(s);
}

// The plant's project set copied into a scratch work folder and loaded as
// a user loads it by name, with its sheets (hand.*) and the sweep's list
// (sw1.txt) beside it.
struct RefineryAndSheets : LaidPlant {
    RefineryAndSheets() : LaidPlant("refinery-plant", "refinery") {
        for (const char* file : {"hand.unt", "hand.cmp", "hand.was", "sw1.txt"})
            fs::copy_file(kPlant + file, run.work + file);
        run.headless.messages.answers = {};
    }
    Figures update(int i) { return updatecompound(s, i); }
    // The messages that said a calculation stopped.
    std::vector<std::string> stops() const { return stopmessages(run.headless.messages); }
};

// Every order of the three compounds, a second Update of each, a reload
// between: each compound's figures are those of its first Update after a
// load, to the bit, and no calculation stops.
TEST(CompoundOrder, EveryOrderGivesEachCompoundTheSameFigures) {
    std::map<int, Figures> first;
    for (int i = 1; i <= 3; ++i) {
        RefineryAndSheets plant;
        ASSERT_TRUE(plant.load());
        first[i] = plant.update(i);
        EXPECT_EQ(joined(plant.stops()), "");
    }
    // 2-butanone's stripper strips nearly all it receives; the plant emits
    // most of each compound.
    EXPECT_GT(first[3].e[kStripper - 1], 0.9 * first[3].cin[kStripper - 1]);
    // Phenol's share, as worked out by hand (stripper_reference.py).
    EXPECT_NEAR(first[2].e[kStripper - 1] / first[2].cin[kStripper - 1], 0.15521611, 1e-6);

    RefineryAndSheets plant;
    ASSERT_TRUE(plant.load());
    std::array<int, 3> order{1, 2, 3};
    do {
        for (int i : order) {
            const std::string what = "compound " + std::to_string(i) + " in the order " + std::to_string(order[0]) +
                                     std::to_string(order[1]) + std::to_string(order[2]);
            expectsame(plant.update(i), first[i], 0, what);
            expectsame(plant.update(i), first[i], 0, what + ", second Update");
        }
        ASSERT_TRUE(plant.load());
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(joined(plant.stops()), "");
}

// The plant run from its three sheets ("auto[hand]") and the set loaded and
// run unattended ("A$") give the figures of Update; the parameter sweep of
// the stripper's steam ratio at the set's own ratio too.
TEST(CompoundOrder, TheUnattendedModesAndTheSweepGiveTheFiguresOfUpdate) {
    std::map<int, Figures> first;
    {
        RefineryAndSheets plant;
        ASSERT_TRUE(plant.load());
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(plant.load());
            first[i] = plant.update(i);
        }
    }

    RefineryAndSheets sheets;
    sheets.run.rerun({}, "auto[hand]");
    EXPECT_EQ(sheets.run.status, 0) << sheets.run.file("auto.err");
    EXPECT_EQ(sheets.run.file("auto.err"), "");
    for (int i = 1; i <= 3; ++i)
        expectsame(updatecompound(*sheets.run.s, i), first[i], 1e-5, "auto[hand], compound " + std::to_string(i));
    // What the mode wrote, a line per compound in lb/yr: the totals of
    // Update's figures.
    const BatchFile batch = batchfile(sheets.run.file("auto[hand].out"));
    ASSERT_EQ(batch.lines.size(), 3u) << sheets.run.file("auto[hand].out");
    for (int i = 1; i <= 3; ++i) {
        const BatchLine& line = batch.lines[static_cast<std::size_t>(i - 1)];
        SCOPED_TRACE(line.text);
        EXPECT_EQ(line.compound, trimright(sheets.run.s->project.compounds[static_cast<std::size_t>(i)].name));
        const Figures& f = first[i];
        ASSERT_GT(f.in, 0);
        const double totals[] = {f.in, f.emitted, f.removed, f.remaining, f.control, f.exits};
        const std::array<double, 6> loads = line.loads();
        for (std::size_t k = 0; k < 6; ++k) {
            const double expected = totals[k] * reports::poundsPerYearPerGram;
            EXPECT_NEAR(loads[k], expected, 1e-5 * std::fabs(expected) + 1e-9) << "field " << k + 3;
        }
    }

    // The set loaded and calculated unattended ("A$": summary II over every
    // compound, then Update of the first and its unit material balance).
    RefineryAndSheets set;
    set.run.rerun({}, "A$" + set.run.work + "refinery.wwd|" + set.run.work);
    EXPECT_EQ(set.run.status, 0) << set.run.file("auto.err");
    EXPECT_EQ(set.run.file("auto.err"), "");
    const std::string agauto = set.run.file("agauto.txt");
    ASSERT_FALSE(agauto.empty());
    EXPECT_EQ(agauto.find("stopped"), std::string::npos);
    // Summary II's total emission (g/s) is the sum of the compounds' of
    // Update, to the three digits printed ("0.00E+00").
    const std::string total = "TOTAL EMISSIONS ALL COMPOUNDS", unit = " g/s air emissions";
    std::string printedtotal;
    for (const std::string& line : crlflines(agauto))
        if (line.starts_with(total) && line.ends_with(unit)) {
            EXPECT_EQ(printedtotal, "") << "a second total: " << line;
            printedtotal = trimends(line.substr(total.size(), line.size() - total.size() - unit.size()));
        }
    ASSERT_NE(printedtotal.find('E'), std::string::npos) << agauto;
    const double emitted = first[1].emitted + first[2].emitted + first[3].emitted;
    const double lastdigit = 0.01 * std::pow(10.0, std::stoi(printedtotal.substr(printedtotal.find('E') + 1)));
    EXPECT_NEAR(std::stod(printedtotal), emitted, lastdigit / 2 + 1e-6 * emitted) << printedtotal;

    // The sweep calculates the set's compound (phenol) at four steam ratios;
    // the third is the set's own (0.08): its stripper's load out and
    // emission and the outfall's load are those of Update.
    RefineryAndSheets sweep;
    EXPECT_EQ(sweep.run.sweep("refinery.wwd", "sw1.txt"), 0) << sweep.run.file("auto.err");
    ASSERT_EQ(sweep.run.s->calc.compoundindex, 2);
    const std::string result = fs::path(sweepresultname(sweep.run.work + "sw1.txt")).filename().string();
    const std::vector<std::string> lines = crlflines(sweep.run.file(result));
    ASSERT_GE(lines.size(), 4u) << sweep.run.file(result);
    const std::vector<std::string> row = tabfields(lines[3]);
    ASSERT_GE(row.size(), 6u) << lines[3];
    EXPECT_EQ(row[0], "0.08");
    const Figures& phenol = first[2];
    EXPECT_NEAR(std::stod(row[2]), phenol.cout[kStripper - 1], 1e-6 * phenol.cout[kStripper - 1]);
    EXPECT_NEAR(std::stod(row[3]), phenol.e[kStripper - 1], 1e-6 * phenol.e[kStripper - 1]);
    EXPECT_NEAR(std::stod(row[5]), phenol.cout[8], 1e-6 * phenol.cout[8]);
}

// The plant's steam stripper (18 psia, 105.4 C, ten actual trays, steam to
// feed 0.08, pH 7) fed 1 g/s of each compound of the database: the fraction
// it removes lies within 0 and 1, and what leaves its water and its vapour
// make up the load fed. Volatile (hexane, benzene), in-between
// (2-butanone) and soluble compounds (phenol, methanol) alike.
TEST(CompoundOrder, TheStripperRemovesAShareWithinZeroAndOneOfEveryCompound) {
    RefineryAndSheets plant;
    ASSERT_TRUE(plant.load());
    Session& s = plant.s;
    Engine e = s.engine();
    updatecompound(s, 2);
    const CompoundDatabases& db = s.databases.compounds;
    int tried = 0;
    std::map<std::string, float> removed;
    double phenolhenry = 0;
    for (long n = 1; n <= db.recordCount(); ++n) {
        const compoundrec c = db.master(n);
        if (c.number <= 0 || !(c.mw > 0)) continue;
        s.calc.curcompound = c;
        resultrec& r = s.calc.unitresults[kStripper];
        r.cin = 1;
        s.calc.faultunit = 0;
        std::int16_t unit = kStripper;
        calcunit(e, unit);
        const std::string name(trimright(c.name));
        SCOPED_TRACE(name + " (record " + std::to_string(n) + ")");
        const double fr = s.calc.resultlist[181];
        EXPECT_GE(fr, 0.0);
        EXPECT_LE(fr, 1.0);
        // The share it gives is the emission over the load fed.
        EXPECT_NEAR(r.fe, r.e / r.cin, 1e-5 * r.fe + 1e-12);
        EXPECT_GE(r.cout, 0.0f);
        EXPECT_NEAR(r.cout + r.e, 1.0, 1e-6); // no vent link: the vapour goes to the air
        EXPECT_EQ(s.calc.faultunit, 0);
        removed[name] = static_cast<float>(fr);
        if (name == "phenol") phenolhenry = s.calc.parmlist[13];
        ++tried;
    }
    EXPECT_GT(tried, 300);
    for (const char* name : {"hexane", "benzene", "2-butanone", "phenol", "methanol"})
        EXPECT_TRUE(removed.count(name)) << name;
    EXPECT_GT(removed["hexane"], 0.999f);
    EXPECT_GT(removed["benzene"], 0.999f);
    // Phenol worked out from the column's equations (stripper_reference.py)
    // with its Henry's law constant at the column, 2.3690196 y/x.
    EXPECT_NEAR(phenolhenry, 2.3690196, 1e-6);
    EXPECT_NEAR(removed["phenol"], 0.15521611, 1e-6);
}

} // namespace
} // namespace tarven::testing
