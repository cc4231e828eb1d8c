// What a calculation leaves in the project records is no work of the user:
// for every unit type, on the harness's generated networks, a project marked
// as saved still counts as saved after "Update" and after the all-compound
// run of a summary; an edit of a row its sheet shows makes it unsaved.
#include "modelharness.h"

#include "core/paramdb.h"
#include "core/projectfiles.h"
#include "engine/sums.h"
#include "session/projectcommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::testing::derived {
namespace {

// Where two images of the project first differ, for the failure message:
// the unit and the byte of its record (the layout of core/records.h), or
// the part of the project past the units.
std::string firstdifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int unitcount) {
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (mismatch.first == a.end() && mismatch.second == b.end()) return "no difference";
    const auto at = static_cast<std::size_t>(mismatch.first - a.begin());
    const std::size_t units = static_cast<std::size_t>(unitcount) * unitrec::recordLength;
    if (at < units)
        return "unit " + std::to_string(at / unitrec::recordLength + 1) + ", byte " +
               std::to_string(at % unitrec::recordLength) + " of its record";
    return "byte " + std::to_string(at - units) + " past the units";
}

// A new value in the unit field that a sheet row stores into.
void editfield(unitrec& u, std::string_view field) {
    struct Single {
        std::string_view name;
        float unitrec::*at;
    };
    static constexpr Single singles[] = {
        {"temp", &unitrec::temp},     {"twastef", &unitrec::twastef}, {"cmarea", &unitrec::cmarea},
        {"cmr", &unitrec::cmr},       {"cmdrop", &unitrec::cmdrop},   {"rad", &unitrec::rad},
        {"leng", &unitrec::leng},     {"slope", &unitrec::slope},     {"rsv1", &unitrec::rsv1},
        {"rsv2", &unitrec::rsv2},     {"rsv3", &unitrec::rsv3},       {"rsv4", &unitrec::rsv4},
        {"rsv5", &unitrec::rsv5},     {"rsv6", &unitrec::rsv6},       {"pH", &unitrec::pH},
        {"vent", &unitrec::vent},     {"uvent", &unitrec::uvent},     {"csecth", &unitrec::csecth},
        {"csectl", &unitrec::csectl}, {"depth", &unitrec::depth},     {"dp", &unitrec::dp},
    };
    if (field == "name") u.name = std::string(u.name.trimmed()) == "edited" ? "edited again" : "edited";
    else if (field == "open") u.open = u.open == 1 ? 0 : 1;
    else if (field == "openi") u.openi = u.openi == 1 ? 0 : 1;
    else if (field == "openo") u.openo = u.openo == 1 ? 0 : 1;
    for (const Single& f : singles)
        if (f.name == field) u.*f.at = u.*f.at == 0 ? 1.0f : u.*f.at * 2;
}

HarnessWorld& derivedworld() {
    static std::unique_ptr<HarnessWorld> w = std::make_unique<HarnessWorld>();
    return *w;
}

class DerivedFields : public ::testing::TestWithParam<int> {};

// Cases of every registered type (the harness's draws: links, diversions
// and gas streams among them; every other case's unit never edited, on its
// defaults): saved, calculated, summed, still saved.
TEST_P(DerivedFields, ACalculationAndASummaryLeaveTheProjectSaved) {
    const int type = GetParam();
    HarnessWorld& w = derivedworld();
    ASSERT_TRUE(w.ready);
    Session& s = w.session();
    const long cases = envnumber("TARVEN_HARNESS_CASES", 12);
    std::mt19937_64 rng;
    int failed = 0;
    for (long k = 0; k < cases && failed < 3; ++k) {
        const std::uint64_t seed = 20261214ULL * 1000003ULL + static_cast<std::uint64_t>(type) * 7919ULL +
                                   static_cast<std::uint64_t>(k);
        HarnessCase c = drawcase(type, seed, rng);
        w.build(c, rng);
        s.road.steps.checkbalance = false;
        if (k % 2 == 1) {
            // A unit laid and never edited: the calculation gives it its
            // type's defaults.
            const unitrec drawn = s.project.units[static_cast<std::size_t>(HarnessWorld::unitUnder)];
            s.project.clearUnit(HarnessWorld::unitUnder);
            unitrec& u = s.project.units[static_cast<std::size_t>(HarnessWorld::unitUnder)];
            u.type = drawn.type;
            u.endunit = drawn.endunit;
            u.waste = drawn.waste;
        }
        markunchanged(s);
        const std::vector<std::uint8_t> saved = s.project.savedimage;
        Engine e = s.engine();
        totalcalculate(e);
        if (projectchanged(s)) {
            ++failed;
            ADD_FAILURE() << "after Update, " << c.text() << ": "
                          << firstdifference(saved, projectimage(s.project, 0, ImageOf::Entries), s.project.unitcount);
            continue;
        }
        setsums(e, s.compoundsums, 1, SumsThreads{1});
        totalcalculate(e);
        if (projectchanged(s)) {
            ++failed;
            ADD_FAILURE() << "after a summary, " << c.text() << ": "
                          << firstdifference(saved, projectimage(s.project, 0, ImageOf::Entries), s.project.unitcount);
            continue;
        }
        // Every row the unit's sheet names is the user's: a new value in it
        // is work to save, the old one put back is none.
        const std::string list(s.databases.params.record(paramrecord::typeBase + type).text1);
        unitrec& u = s.project.units[static_cast<std::size_t>(HarnessWorld::unitUnder)];
        const unitrec calculated = u;
        for (int row = 1; row <= 19; ++row) {
            if (row > 1 && listposition(list, row) <= 0) continue;
            const std::string_view field = unitsheetfields(type)[static_cast<std::size_t>(row - 1)];
            // A covered channel is open and a pressure conduit sealed
            // whatever their rows say: the calculation sets them.
            if ((type == 7 && field == "open") || (type == 14 && (field == "openi" || field == "openo"))) continue;
            editfield(u, field);
            EXPECT_TRUE(projectchanged(s)) << "type " << type << ", row " << row << " (" << field << ")" ;
            u = calculated;
            EXPECT_FALSE(projectchanged(s)) << "type " << type << ", row " << row << " (" << field << ") put back";
        }
    }
}

std::string derivedname(const ::testing::TestParamInfo<int>& info) { return "type" + std::to_string(info.param); }

INSTANTIATE_TEST_SUITE_P(Registered, DerivedFields, ::testing::ValuesIn(registeredtypes()), derivedname);

} // namespace
} // namespace tarven::testing::derived
