// A calculation starts from the project as the user made it: what a run
// before wrote into the unit records (the routed water and loads, the air
// flows, the gas the vent links carry, a condenser's condensate and exit
// gas, a gas-phase unit's gas, a steam stripper's column temperature) never
// enters its figures. The kraft mill (facilities/kraft-mill: vent links from
// four junction boxes and a spill tank to an incinerator, a stripper's
// overhead, a loop of two links between manholes, a lift station) and the
// pharmaceutical plant (facilities/pharma-plant: a vent link from the tank to
// a vent condenser, a steam stripper) give each compound the figures of its
// first Update after a load whichever compounds were calculated before it,
// and a set saved after any calculation gives those of the set as laid.
#include "facilityrun.h"

#include "engine/sums.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <filesystem>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

// What a compound's calculation leaves at every unit: its emission, the load
// it passes on, the compound its vent links bring; and the note of a stop.
struct UnitFigures {
    std::vector<float> e, cout, vup;
    std::string stop;
    bool operator==(const UnitFigures&) const = default;
};
UnitFigures unitfiguresof(const Session& s) {
    UnitFigures f;
    for (int u = 1; u <= s.project.unitcount; ++u) {
        const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(u)];
        f.e.push_back(r.e);
        f.cout.push_back(r.cout);
        f.vup.push_back(r.vup);
    }
    f.stop = s.calc.stopnote;
    return f;
}

// The first unit whose figures differ, for a failure's message.
void PrintTo(const UnitFigures& f, std::ostream* os) {
    *os << f.e.size() << " units";
    if (!f.stop.empty()) *os << ", stopped: " << f.stop;
    for (std::size_t u = 0; u < f.e.size(); ++u)
        *os << (u % 8 ? " " : "\n") << u + 1 << ": " << f.e[u] << "/" << f.cout[u] << "/" << f.vup[u];
}

struct WrittenPlant {
    const char* folder;
    const char* name;
    int compounds;
};
const WrittenPlant kWrittenPlants[] = {{"kraft-mill", "kraft", 6}, {"pharma-plant", "pharma", 4}};

// A program started on an empty project, with the plant's saved set (or the
// set `wwd` of another folder) loaded by name.
struct LoadedSet {
    FacilityRun run{""};
    Session& s = *run.s;
    explicit LoadedSet(const WrittenPlant& p, const std::string& wwd = {}) {
        std::string set = wwd;
        if (set.empty()) {
            const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + p.folder + "/";
            for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
                fs::copy_file(from + p.name + ext, run.work + p.name + ext);
            set = run.work + p.name + ".wwd";
        }
        run.headless.messages.answers = {platform::Answer::Ok};
        s.project.loadname = set;
        s.project.loadbyname = 1;
        loaded = cmdload(s);
    }
    UnitFigures update(int k) {
        updatewith(s, k);
        return unitfiguresof(s);
    }
    bool loaded = false;
};

// Each compound's figures on its first Update after the plant is loaded.
std::vector<UnitFigures> firstupdates(const WrittenPlant& p) {
    std::vector<UnitFigures> first(static_cast<std::size_t>(p.compounds) + 1);
    for (int k = 1; k <= p.compounds; ++k) {
        LoadedSet plant(p);
        EXPECT_TRUE(plant.loaded);
        first[static_cast<std::size_t>(k)] = plant.update(k);
        EXPECT_EQ(first[static_cast<std::size_t>(k)].stop, "") << p.name << " compound " << k;
    }
    return first;
}

// Each compound's figures as the reports over every compound calculate it
// after a load: compound 1 on air flows of its own, the others after it on
// those.
std::vector<UnitFigures> reportruns(const WrittenPlant& p) {
    std::vector<UnitFigures> report(static_cast<std::size_t>(p.compounds) + 1);
    LoadedSet plant(p);
    EXPECT_TRUE(plant.loaded);
    Engine e = plant.s.engine();
    for (int k = 1; k <= p.compounds; ++k) {
        calccompounds(e, k);
        report[static_cast<std::size_t>(k)] = unitfiguresof(plant.s);
    }
    return report;
}

// Update of every compound, first to last and back, in one program: each
// gives the figures of its first Update, to the bit; and a run of the
// reports over every compound after them gives those of the run after a
// load. Before, dimethyl sulfide of the kraft mill calculated after
// chloroform and acetone started from the gas their runs left in the vent
// links and the routed flows, and got figures up to a tenth apart at some
// units.
TEST(RunWrittenFields, EachCompoundGivesTheFiguresOfItsFirstUpdateWhateverRanBefore) {
    for (const WrittenPlant& p : kWrittenPlants) {
        SCOPED_TRACE(p.name);
        const std::vector<UnitFigures> first = firstupdates(p), report = reportruns(p);
        LoadedSet plant(p);
        ASSERT_TRUE(plant.loaded);
        std::vector<int> order;
        for (int k = 1; k <= p.compounds; ++k) order.push_back(k);
        for (int k = p.compounds; k >= 1; --k) order.push_back(k);
        for (int k : order) EXPECT_EQ(plant.update(k), first[static_cast<std::size_t>(k)]) << "Update of compound " << k;
        Engine e = plant.s.engine();
        for (int k = 1; k <= p.compounds; ++k) {
            calccompounds(e, k);
            EXPECT_EQ(unitfiguresof(plant.s), report[static_cast<std::size_t>(k)]) << "compound " << k << " of a report";
        }
    }
}

// The set saved after Update of any compound (after the others, each
// leaving its run's values in the unit records that are saved with it),
// loaded in a program started afresh, gives every compound the figures of
// the set as laid.
TEST(RunWrittenFields, ASetSavedAfterAnyCalculationGivesTheFiguresOfTheSetAsLaid) {
    for (const WrittenPlant& p : kWrittenPlants) {
        SCOPED_TRACE(p.name);
        const std::vector<UnitFigures> first = firstupdates(p);
        for (int last = 1; last <= p.compounds; ++last) {
            SCOPED_TRACE("saved after compound " + std::to_string(last));
            LoadedSet plant(p);
            ASSERT_TRUE(plant.loaded);
            for (int k = p.compounds; k >= 1; --k)
                if (k != last) plant.update(k);
            plant.update(last);
            const std::string saved = plant.run.work + "saved.wwd";
            ASSERT_TRUE(saveproject(plant.s, saved));
            LoadedSet again(p, saved);
            ASSERT_TRUE(again.loaded);
            for (int k = 1; k <= p.compounds; ++k)
                EXPECT_EQ(again.update(k), first[static_cast<std::size_t>(k)]) << "compound " << k;
        }
    }
}

} // namespace
} // namespace tarven::testing
