// A calculation starts from the project as the user made it: what a run
// before wrote into the unit records (the routed water and loads, the air
// flows, the gas the vent links carry, a condenser's condensate and exit
// gas, a gas-phase unit's gas, a steam stripper's column temperature) never
// enters its figures. The kraft mill (facilities/kraft-mill: vent links from
// four junction boxes and a spill tank to an incinerator, a stripper's
// overhead, a loop of two links between manholes, a lift station) and the
// pharmaceutical plant (facilities/pharma-plant: a vent link from the tank to
// a vent condenser, a steam stripper) and the meat packing plant
// (facilities/meat-packing: a water recycle, covered units drawn to a
// gas-phase odour control unit) give each compound the figures of its
// first Update after a load whichever compounds were calculated before it,
// and a set saved after any calculation gives those of the set as laid.
//
// Every compound starts from where the flows of the project's first
// compound settle from nothing, worked out once for the project as it
// stands: an edit between two Updates gives the figures of the edited
// project laid afresh, and a compound's figures are those it gets at the
// head of the list (from where its own flows settle from nothing) to far
// below the places any report prints.
#include "facilityrun.h"

#include "engine/sums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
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
    std::vector<float> drop; // the fraction each waste's drop gave off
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
    for (int w = 1; w <= s.project.wastecount; ++w) f.drop.push_back(s.project.wastes[static_cast<std::size_t>(w)].dropfraction);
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
const WrittenPlant kWrittenPlants[] = {
    {"kraft-mill", "kraft", 6}, {"pharma-plant", "pharma", 4}, {"meat-packing", "meat", 6}};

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

// An edit of what a compound's calculation starts from, between two
// Updates: the second gives the figures of the edited project as a program
// that loads it and calculates it first gives them, for the first compound
// (whose flows the start is worked out with) and another. Before, the
// second Update started from what the first left in the unit records.
TEST(RunWrittenFields, AnEditBetweenTwoUpdatesGivesTheFiguresOfTheEditedProjectLaidAfresh) {
    // Each edit of every unit of a type.
    const auto everyunit = [](Project& p, int type, const std::function<void(unitrec&)>& change) {
        for (int u = 1; u <= p.unitcount; ++u)
            if (p.units[static_cast<std::size_t>(u)].type == type) change(p.units[static_cast<std::size_t>(u)]);
    };
    struct Edit {
        const char* what;
        std::function<void(Project&)> change;
    };
    const Edit edits[] = {
        {"the vent links' design flows", [&](Project& p) { everyunit(p, 16, [](unitrec& u) { u.cmr *= 1.5f; }); }},
        {"the manholes' water temperature", [&](Project& p) { everyunit(p, 5, [](unitrec& u) { u.temp -= 10; }); }},
        {"a vent condenser's exit temperature", [&](Project& p) { everyunit(p, 18, [](unitrec& u) { u.rad += 5; }); }},
        {"a waste's flow", [](Project& p) { p.wastes[1].flow *= 1.5f; }},
        {"the wind speed", [](Project& p) { p.generalSettings().windSpeed() += 200; }},
        {"the first compound's Henry's law constant", [](Project& p) { p.compounds[1].hl *= 2; }},
    };
    for (const WrittenPlant* plant : {&kWrittenPlants[0], &kWrittenPlants[1]})
        for (const Edit& edit : edits)
            for (int k : {1, 3}) {
                SCOPED_TRACE(std::string(plant->name) + ": " + edit.what + ", compound " + std::to_string(k));
                LoadedSet edited(*plant);
                ASSERT_TRUE(edited.loaded);
                edited.update(k);
                edit.change(edited.s.project);
                const UnitFigures after = edited.update(k);
                LoadedSet laid(*plant);
                ASSERT_TRUE(laid.loaded);
                edit.change(laid.s.project);
                EXPECT_EQ(laid.update(k), after);
            }
}

// Compound k of each plant moved to the head of the list (its
// concentrations with it): the flows every compound starts from are then
// where its own settle from nothing. It gets the figures it gets below the
// head within 1e-5 of the largest load it has at any unit (a compound of
// the kraft mill differs by 2.8e-6 of that at one manhole, 0.17 % of the
// manhole's own figure: the air flows of the vent links, worked out for
// each compound, settle to the tolerance of the general settings from
// where they start); a compound with loads below 1e-18 g/s everywhere
// (rounding of nothing) within that.
TEST(RunWrittenFields, ACompoundGetsTheFiguresItGetsAtTheHeadOfTheList) {
    for (const WrittenPlant& p : kWrittenPlants) {
        for (int k = 2; k <= p.compounds; ++k) {
            SCOPED_TRACE(std::string(p.name) + " compound " + std::to_string(k));
            LoadedSet below(p);
            ASSERT_TRUE(below.loaded);
            const UnitFigures there = below.update(k);
            LoadedSet head(p);
            ASSERT_TRUE(head.loaded);
            Project& q = head.s.project;
            std::swap(q.compounds[1], q.compounds[static_cast<std::size_t>(k)]);
            for (wasterec& w : q.wastes) std::swap(w.conc[1], w.conc[static_cast<std::size_t>(k)]);
            const UnitFigures first = head.update(1);
            ASSERT_EQ(first.stop, "");
            ASSERT_EQ(there.stop, "");
            double largest = 0;
            for (const std::vector<float>* v : {&there.e, &there.cout, &there.vup})
                for (const float x : *v) largest = std::max(largest, std::fabs(static_cast<double>(x)));
            const double room = std::max(1e-5 * largest, 1e-18);
            for (std::size_t u = 0; u < there.e.size(); ++u) {
                EXPECT_NEAR(there.e[u], first.e[u], room) << "unit " << u + 1;
                EXPECT_NEAR(there.cout[u], first.cout[u], room) << "unit " << u + 1;
                EXPECT_NEAR(there.vup[u], first.vup[u], room) << "unit " << u + 1;
            }
        }
    }
}

} // namespace
} // namespace tarven::testing
