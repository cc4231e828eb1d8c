// A vent link's design flow as the user typed it, on three saved plants (the
// refinery, the municipal works, the meat packer's plant): a link of 0, 1,000
// and 50,000 cm3/s from a manhole, a lift station (alone and beside another
// link), a treatment unit, a covered tank and a unit another link feeds.
// Each carries what its sheet's help line says (a link whose help says it
// will carry nothing carries nothing, and one that carries nothing is told
// so), the set saved after Update holds every link's flow as typed, and a
// second Update gives the same figures as the first.
#include "facilityrun.h"

#include "engine/gaslinks.h"
#include "engine/unitparms.h"
#include "session/projectcommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {
namespace linkdesignflow {

// What a link does with its design flow, by the unit it starts from.
enum class Kind {
    draws,     // draws its flow from a collection unit's headspace
    station,   // takes its share of the air a lift station lets out
    gives,     // takes the gas a treatment unit gives off up to its flow
    outsideair // carries its flow of outside air, none of its unit's compound
};

struct LinkCase {
    const char* what;
    const char* folder;
    const char* set;
    int compounds;
    int link;
    Kind kind;
    // The gas the start unit lets out or gives off (cm3/s), worked out by
    // hand from its inputs; 0 where the reference run (every link of the
    // unit at 0, which takes all of it) gives it.
    double gas = 0;
    // Whether the link carries on the gas other links bring to its unit.
    bool carrieson = false;
    // A change of the plant besides the link's flow.
    std::function<void(Project&)> variant = {};
    // What a notice of the Update says about the link, where it carries none
    // of its unit's compound.
    const char* notice = nullptr;
};

unitrec& unitof(Session& s, int n) { return s.project.units[static_cast<std::size_t>(n)]; }
const resultrec& resultof(const Session& s, int n) { return s.calc.unitresults[static_cast<std::size_t>(n)]; }

// The links that start at the start unit of `link`, itself included.
std::vector<int> siblings(Session& s, int link) {
    std::vector<int> out;
    const int start = unitof(s, link).startunit;
    for (int l = 1; l <= s.project.unitcount; ++l)
        if (unitof(s, l).type == 16 && unitof(s, l).startunit == start) out.push_back(l);
    return out;
}

// The gas (cm3/s) the links that end at the start unit of `link` bring it,
// those that start there left out.
double arriving(Session& s, int link) {
    const int start = unitof(s, link).startunit;
    double sum = 0;
    for (int l = 1; l <= s.project.unitcount; ++l)
        if (l != link && unitof(s, l).type == 16 && unitof(s, l).endunit == start && unitof(s, l).startunit != start)
            sum += unitof(s, l).uvent;
    return sum;
}

// Every figure a compound's Update leaves that the test compares: each
// unit's emission and each link's gas and compound.
using Figures = std::vector<double>;
Figures figuresof(const Session& s) {
    Figures out;
    for (int u = 1; u <= s.project.unitcount; ++u) {
        const resultrec& r = resultof(s, u);
        out.push_back(r.e);
        if (s.project.units[static_cast<std::size_t>(u)].type == 16) {
            out.push_back(s.project.units[static_cast<std::size_t>(u)].uvent);
            out.push_back(r.vup);
        }
    }
    return out;
}

struct Loaded {
    LaidPlant plant;
    Loaded(const LinkCase& c) : plant(c.folder, c.set) {
        EXPECT_TRUE(plant.load());
        if (c.variant) c.variant(plant.s.project);
        // The notices of the Updates, one a line.
        EXPECT_TRUE(plant.run.errors.open(plant.run.work + "notices"));
    }
    std::string notices() {
        plant.run.errors.close();
        return plant.run.file("notices");
    }
    // Update of every compound; the figures of each.
    std::vector<Figures> update(int compounds) {
        std::vector<Figures> out;
        for (int k = 1; k <= compounds; ++k) {
            plant.update(k);
            EXPECT_EQ(plant.s.calc.stopnote, "") << "compound " << k;
            out.push_back(figuresof(plant.s));
        }
        return out;
    }
};

// The meat packer's equalization tank (unit 19) swept with 0.0005 m3/s of
// air per m2 of its cover.
void sweptcover(Project& p) { *treatmentfield(p.units[19], 17) = 0.0005f; }

constexpr double pi = 3.14159265358979;

const LinkCase cases[] = {
    {"refinery: link 12 from the lift station beside link 13 (3,000 cm3/s)", "refinery-plant", "refinery", 3, 12,
     Kind::station},
    {"works: link 20 from the lift station, its only link, link 3 bringing it gas", "municipal-odour", "plant", 5, 20,
     Kind::station, 0, true},
    {"works: link 3 from manhole MH-7", "municipal-odour", "plant", 5, 3, Kind::draws},
    // The covered primary clarifier, 18 m across, lets out 0.0005 m3/s of
    // air per m2 of its surface; link 15 brings it gas too, which its first
    // link carries on.
    {"works: link 8 from the covered primary clarifier", "municipal-odour", "plant", 5, 8, Kind::gives,
     0.0005 * pi * 9 * 9 * 1e6, true},
    {"works: link 15 from the grit channel, which link 26 feeds", "municipal-odour", "plant", 5, 15, Kind::draws, 0,
     true},
    {"meat: link 31 from the lift station, its only link", "meat-packing", "meat", 6, 31, Kind::station},
    // MH-12's link leads to the junction box, whose link leads back: the gas
    // that one brings is not carried on.
    {"meat: link 32 from manhole MH-12, in a loop of two links", "meat-packing", "meat", 6, 32, Kind::draws},
    {"meat: link 30 from the covered tank, no air through it", "meat-packing", "meat", 6, 30, Kind::outsideair, 0,
     false, {},
     "unit 19 (EQ tank) is covered and no air passes its headspace (no sweep air, no air blown through its water, no "
     "gas a vent link brings), so it gives off nothing: unit 30 (EQ vent to OC) too carries only its design flow of "
     "outside air."},
    // 20 x 12 m swept with 0.0005 m3/s per m2.
    {"meat: link 30 from the covered tank with a sweep cover", "meat-packing", "meat", 6, 30, Kind::gives,
     20 * 12 * 0.0005 * 1e6, false, sweptcover},
    {"meat: link 34, the covered tank's second link", "meat-packing", "meat", 6, 34, Kind::outsideair, 0, false,
     sweptcover},
};

// The gas a lift station lets out: with all its links at 0 they take all
// of it.
double stationgas(const LinkCase& c) {
    Loaded ref(c);
    Session& s = ref.plant.s;
    for (int l : siblings(s, c.link)) unitof(s, l).cmr = 0;
    ref.plant.update(1);
    double sum = 0;
    for (int l : siblings(s, c.link)) sum += unitof(s, l).uvent;
    return sum - (c.carrieson ? arriving(s, c.link) : 0.0);
}

// What the link carries (cm3/s) at design flow F, as its help line says.
double expectedflow(const LinkCase& c, Session& s, double F, double gas) {
    const double brought = c.carrieson ? arriving(s, c.link) : 0.0;
    switch (c.kind) {
    case Kind::draws:
    case Kind::outsideair:
        return F + brought;
    case Kind::gives:
        return (F > 0 ? std::min(F, gas) : gas) + brought;
    case Kind::station: {
        double flows = 0;
        int count = 0;
        for (int l : siblings(s, c.link)) {
            flows += unitof(s, l).cmr;
            ++count;
        }
        const double share = flows > 0 ? F / flows : 1.0 / count;
        return std::min(gas, flows > 0 ? flows : gas) * share + brought;
    }
    }
    return 0;
}

TEST(LinkDesignFlow, ALinkCarriesWhatItsHelpSaysAndItsFlowStaysAsTyped) {
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
    std::map<std::string, double> gases;
    int k = 0;
    for (const LinkCase& c : cases)
        for (const double F : {0.0, 1000.0, 50000.0}) {
            if (thin && k++ % 3 != 0) continue;
            SCOPED_TRACE(std::string(c.what) + ", design flow " + std::to_string(static_cast<int>(F)));
            double gas = c.gas;
            if (c.kind == Kind::station) {
                if (!gases.count(c.what)) gases[c.what] = stationgas(c);
                gas = gases[c.what];
                ASSERT_GT(gas, 0);
            }
            Loaded run(c);
            Session& s = run.plant.s;
            unitof(s, c.link).cmr = static_cast<float>(F);
            std::vector<float> typed;
            for (int u = 0; u <= s.project.unitcount; ++u) typed.push_back(unitof(s, u).cmr);

            const std::vector<Figures> first = run.update(c.compounds);
            const double carried = unitof(s, c.link).uvent;
            const double expected = expectedflow(c, s, F, gas);
            EXPECT_NEAR(carried, expected, 0.005 * expected + 0.5);

            // The help line says whether it carries anything.
            const LinkFlowRole role = linkflowrole(s.project, c.link, F);
            EXPECT_EQ(role.nothing.empty(), expected > 0.5) << role.meaning << " / " << role.nothing;
            if (c.kind == Kind::outsideair) {
                EXPECT_NE(role.meaning.find("outside air"), std::string::npos) << role.meaning;
            }
            if (c.carrieson) {
                EXPECT_NE(role.meaning.find("It carries on besides the gas"), std::string::npos) << role.meaning;
            }

            // The link carries its share of the unit's compound: a covered
            // tank's gas goes to its link, the rest of it leaving at the tank.
            const double vup = resultof(s, c.link).vup;
            if (c.kind == Kind::outsideair) {
                EXPECT_EQ(vup, 0.0);
            }
            if (c.kind == Kind::gives && !c.carrieson) {
                const double atunit = resultof(s, unitof(s, c.link).startunit).e;
                EXPECT_NEAR(vup / (vup + atunit), (F > 0 ? std::min(F, gas) : gas) / gas, 0.005) << vup << " " << atunit;
            }

            if (c.notice) {
                EXPECT_NE(run.notices().find(c.notice), std::string::npos) << c.notice;
            }

            // Every link's flow as typed, in memory and in the set saved.
            for (int u = 1; u <= s.project.unitcount; ++u) {
                if (unitof(s, u).type == 16) {
                    EXPECT_EQ(unitof(s, u).cmr, typed[static_cast<std::size_t>(u)]) << "link " << u;
                }
            }
            ASSERT_TRUE(saveproject(s, run.plant.run.work + "saved"));
            FacilityRun reloaded("");
            reloaded.headless.messages.answers = {platform::Answer::Ok};
            reloaded.s->project.loadname = run.plant.run.work + "saved.wwd";
            reloaded.s->project.loadbyname = 1;
            ASSERT_TRUE(cmdload(*reloaded.s));
            for (int u = 1; u <= s.project.unitcount; ++u) {
                if (unitof(s, u).type == 16) {
                    EXPECT_EQ(unitof(*reloaded.s, u).cmr, typed[static_cast<std::size_t>(u)]) << "link " << u;
                }
            }

            // A second Update gives the same figures.
            const std::vector<Figures> second = run.update(c.compounds);
            ASSERT_EQ(second.size(), first.size());
            for (std::size_t n = 0; n < first.size(); ++n)
                for (std::size_t i = 0; i < first[n].size(); ++i)
                    EXPECT_NEAR(second[n][i], first[n][i], 1e-5 * std::fabs(first[n][i]) + 1e-12)
                        << "compound " << n + 1 << ", figure " << i;
        }
}

} // namespace linkdesignflow
} // namespace
} // namespace tarven::testing
