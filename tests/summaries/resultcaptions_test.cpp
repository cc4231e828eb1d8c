// The result captions of the shipped collect.cwp against the models that
// fill the slots: every registered unit type runs on the generated networks
// of the model harness, and the unit's model is then run once more, as the
// detailed unit report runs it, over result slots 171 to 188 marked
// beforehand. A slot the type's list names must be one the model writes; a
// slot the report shows that the model fills with more than one value
// besides 0 must be named, by a record that holds a caption (one value
// besides 0 is a constant, such as the sorbing surface's fixed overall
// coefficient or the steam stripper's 100, which no caption names).
#include "modelharness/modelharness.h"

#include "engine/dispatch.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace tarven::testing {
namespace {

constexpr double unwritten = -7.654321e33;

// The values the model of the type wrote into each slot: 30 cases, and more
// (up to 300) while a slot that the type's list names is still unwritten, as
// with a model that most drawn parameters end early (the landfill without an
// evaluation time).
std::map<int, std::set<double>> writtenslots(HarnessWorld& world, int type, const std::string& list) {
    std::map<int, std::set<double>> seen;
    Session& s = world.session();
    auto missing = [&] {
        for (int slot = 171; slot <= 188; ++slot)
            if (listposition(list, slot - 170) > 0 && !seen.contains(slot)) return true;
        return false;
    };
    for (int k = 0; k < 300 && (k < 30 || missing()); ++k) {
        std::mt19937_64 rng;
        HarnessCase c = drawcase(type, 20261213ULL * 1000 + static_cast<std::uint64_t>(type) * 97 + k, rng);
        world.build(c, rng);
        world.run();
        for (int slot = 171; slot <= 188; ++slot) s.calc.resultlist[static_cast<std::size_t>(slot)] = unwritten;
        Engine e = s.engine();
        std::int16_t u = HarnessWorld::unitUnder;
        calcunit(e, u);
        for (int slot = 171; slot <= 188; ++slot) {
            const double v = s.calc.resultlist[static_cast<std::size_t>(slot)];
            if (v != unwritten) seen[slot].insert(v);
        }
    }
    return seen;
}

TEST(ModelResultCaptions, EveryTypeNamesTheSlotsItsModelFills) {
    HarnessWorld world;
    ASSERT_TRUE(world.ready);
    const ParamDatabase& params = world.session().databases.params;
    int named = 0;
    for (int type : registeredtypes()) {
        SCOPED_TRACE("type " + std::to_string(type));
        const std::string list = params.record(paramrecord::typeBase + type).text2.str();
        const std::map<int, std::set<double>> seen = writtenslots(world, type, list);
        // Below type 16 the report shows slot 171 too.
        const int first = type < 16 ? 171 : 172;
        for (int slot = 171; slot <= 188; ++slot) {
            const int record = listposition(list, slot - 170);
            const auto it = seen.find(slot);
            const std::set<double> none;
            const std::set<double>& values = it == seen.end() ? none : it->second;
            if (record > 0) {
                ++named;
                EXPECT_FALSE(params.record(record).caption.trimmed().empty()) << "slot " << slot << " record " << record;
                EXPECT_FALSE(values.empty()) << "slot " << slot << " is named by record " << record
                                             << ", but the model never writes it";
            } else if (slot >= first) {
                std::set<double> besideszero = values;
                besideszero.erase(0.0);
                EXPECT_LE(besideszero.size(), 1u) << "slot " << slot << " holds " << besideszero.size()
                                                  << " values besides 0, but no record names it";
            }
        }
    }
    // The lists are there at all: the collection types and the other models.
    EXPECT_GT(named, 300);
}

} // namespace
} // namespace tarven::testing
