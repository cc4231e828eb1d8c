// The collection units of the town and refinery plants at temperatures of
// their own, run unattended from their sheets. A unit colder than the gas
// that reaches it takes compound up from that gas into its water, and the
// air of a warmer line shrinks as it reaches a colder unit. Before, the
// water gained what it took up while the gas kept it (the town's junction
// box at 10 C made 13.3 lb/yr of chloroform and 55.0 of ethylbenzene, the
// refinery's lift station at 0 C 28.0 lb/yr of 2-butanone), and the air-flow
// network balanced the volumes of its lines at their own temperatures, so
// that the junction box's line carried off 53.84 L/s where 42.33 + 10.02
// arrived. Every batch line now closes, and so does every table of every
// collection unit's detailed report, at every temperature drawn.
#include "plantsheets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// The town: park hubs A and B at 28 and 30 C (lines 2, 3), manholes MH-1 at 26 C
// and MH-2 (4, 5), the lift station (6) and the junction box (7) at 20 C.
const char* const town = "town-plant";
// The refinery: drain hubs A at 45 C and B at 35 C (lines 2, 3), the lift
// station at 40 C (4), the force main (5).
const char* const refinery = "refinery-plant";
constexpr int temperaturefield = 12;

// A junction box colder than the lift station before it (the cold water
// took ethylbenzene up from the station's gas that the gas still carried:
// 3.1 % of what enters made at 10 C, 5.0 % at 5 C); warmer (30 C, which
// closed); a hot station before a cool box (16.8 % of ethylbenzene made).
TEST(CollectionTemperatures, TheTownsJunctionBoxAtTemperaturesOfItsOwn) {
    for (const char* t : {"10", "5", "30"}) expectbalancesclose(town, "town", {{7, temperaturefield, t}});
    expectbalancesclose(town, "town", {{6, temperaturefield, "44"}, {7, temperaturefield, "17"}});
}

// The refinery's open lift station below its hubs at 45 and 35 C: at 10 C
// it made 8.3 lb/yr of 2-butanone, at 0 C 28.0.
TEST(CollectionTemperatures, TheRefinerysLiftStationColderThanItsHubs) {
    for (const char* t : {"10", "0"}) expectbalancesclose(refinery, "hand", {{4, temperaturefield, t}});
}

// Seeded draws of every collection unit's temperature from 5 to 45 C (the
// town's balance was open in 68 draws of 100, the refinery's in 20).
TEST(CollectionTemperatures, DrawnTemperaturesOfEveryCollectionUnit) {
    std::mt19937 draw(20261215);
    std::uniform_int_distribution<int> celsius(5, 45);
    const struct {
        const char* plant;
        const char* name;
        int first, last; // the lines of the collection units
    } plants[] = {{town, "town", 2, 7}, {refinery, "hand", 2, 5}};
    for (const auto& p : plants)
        for (int k = 0; k < 10; ++k) {
            std::vector<SheetEdit> edits;
            for (int line = p.first; line <= p.last; ++line)
                edits.push_back({line, temperaturefield, std::to_string(celsius(draw))});
            expectbalancesclose(p.plant, p.name, edits);
        }
}

// A vent link from one collection unit to another (line 14, link 13, from
// its start unit, field 3, to its end unit, field 4, with its design flow,
// field 14). The part of the link's draw that the start unit's line gas does
// not cover is gas from below its line's end: before, the link carried its
// compound while the unit below kept it too (from manhole MH-1 to the
// junction box at 5000 cm3/s with every collection unit at 26 C, 1.2 % of
// the chloroform and 1.7 % of the ethylbenzene that enter were made). Down
// the line and up it, and a design flow of 0 (takes all); 5000 cm3/s is more
// than the manholes' lines bring. Far more (50,000 cm3/s from MH-1, 200,000
// from park hub A) draws gas up through the lift station, which let out to
// the air the gas drawn on up through it as well (0.65 % of the chloroform
// that enters made at 50,000). From the open park hub A to MH-2 the gas
// drawn up MH-1's line was booked at MH-2's incoming mixture when MH-1 alone
// was balanced again, as its detailed report does (MH-2's node table then
// missed 2.4e-6 g/s). The lift station's own links: up the line its links
// had no gas in the first pass (a false stop), and a link drawing more than
// the air it lets out carried less than the air-flow network brought to its
// end unit; links ending at the station brought gas its model did not let
// out. From the open park hub B the combined table added loads far below
// those of its gas table, and hub A's link into MH-1 printed mole fractions
// of traces.
TEST(CollectionTemperatures, VentLinksBetweenCollectionUnits) {
    std::vector<SheetEdit> warm;
    for (int line = 2; line <= 7; ++line) warm.push_back({line, temperaturefield, "26"});
    const auto link = [](const char* from, const char* to, const char* flow) {
        return std::vector<SheetEdit>{{14, 3, from}, {14, 4, to}, {14, 14, flow}};
    };
    std::vector<SheetEdit> town26 = link("3", "6", "5000");
    town26.insert(town26.end(), warm.begin(), warm.end());
    expectbalancesclose(town, "town", town26);
    const struct {
        const char *from, *to, *flow;
    } links[] = {
        {"3", "6", "5000"}, {"6", "3", "5000"}, {"4", "6", "5000"}, {"4", "1", "5000"},
        {"3", "6", "0"},    {"6", "3", "0"},    {"5", "6", "5000"}, {"3", "6", "50000"},
        {"1", "4", "5000"}, {"1", "4", "0"},    {"1", "6", "200000"}, {"4", "2", "50000"},
        {"5", "3", "5000"}, {"5", "6", "50000"}, {"3", "5", "500"},    {"6", "5", "200000"},
        {"2", "4", "20000"}, {"1", "3", "5000"},
    };
    for (const auto& l : links) expectbalancesclose(town, "town", link(l.from, l.to, l.flow));
}

} // namespace
} // namespace tarven::testing
