// The gas-flow tables of the collection units' detailed reports (the gas
// table, the node gas flow summary and the node table) where gas comes into
// a collection unit from a treatment unit's vent link, and where an open U
// drain takes the gas of a covered line, on the town plant run unattended
// from its sheets: every batch line closes, and so does every table of
// every collection unit's detailed report.
#include "plantsheets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// The town plant's sheets (town-plant/town.unt): line 14 is the clarifier
// vent, link 13 from the primary clarifier (unit 8) to the odour control
// (12), its end unit in field 4; line 7 the junction box (unit 6) under the
// lift station's covered line, its type in field 2.
const char* const townplant = "town-plant";

// The clarifier's vent gas led into the junction box or into manhole MH-1.
// The air-flow network counted it at the clarifier's gas temperature as the
// cleared results of a new calculation hold it before the clarifier's model
// has run (0 C), while the link brings it at 20 C: the junction box's node
// gas flow summary let out 9.3 L/s more than came in (MH-1's 9.5 L/s). Into
// the lift station (unit 5) as well, whose own air-flow sums take the
// link's gas.
TEST(GasFlowTables, ATreatmentUnitsVentGasIntoACollectionUnit) {
    for (const char* end : {"6", "3", "5"}) expectbalancesclose(townplant, "town", {{14, 4, end}});
}

// The junction box as an open U drain (type 1) with a channel 0.6 m high:
// its headspace is the open air, and what the lift station's line brings
// that does not leave up its vent leaves at its surface. Its gas table and
// node gas flow summary listed 37.61 L/s coming in and 9.76 L/s leaving
// (27.85 L/s in no row), and its node table booked the gas leaving up the
// vent twice.
TEST(GasFlowTables, AnOpenUDrainBelowACoveredLine) {
    expectbalancesclose(townplant, "town", {{7, 2, "1"}, {7, 23, "0.6"}});
}

// The clarifier's vent from the equalization tank (unit 7, an open basin
// whose model hands its link no gas) with a design flow of 5 L/s, into a
// manhole or the junction box: the air-flow network lets the link carry its
// design flow of outside air to its end, while the link came there empty,
// so the end unit's gas table and node gas flow summary let out 5 L/s more
// than came in.
TEST(GasFlowTables, AnEmptyTreatmentUnitsLinkCarriesItsDesignFlow) {
    const struct {
        const char *end, *flow;
    } links[] = {{"3", "5000"}, {"4", "5000"}, {"6", "5000"}, {"6", "200000"}, {"3", "0"}};
    for (const auto& l : links) expectbalancesclose(townplant, "town", {{14, 3, "7"}, {14, 4, l.end}, {14, 14, l.flow}});
}

// A lift station (unit 5) that a vent link feeds and that starts a vent link
// of its own: the odour control (line 13) made a second link. The station's
// link carries the arriving gas on, beside the air the station lets out,
// while the air-flow network sent it on down the station's line as well:
// the tables of the unit below counted it twice, and the station's own
// tables listed it coming in and in no row leaving (4.9 L/s).
TEST(GasFlowTables, ALiftStationBetweenTwoVentLinks) {
    const auto links = [](const char* from, const char* in, const char* to, const char* out) {
        return std::vector<SheetEdit>{{14, 3, from}, {14, 4, "5"},  {14, 14, in},  {13, 2, "16"},
                                      {13, 3, "5"},  {13, 4, to},   {13, 12, "0"}, {13, 14, out}};
    };
    const struct {
        const char *from, *in, *to, *out;
    } cases[] = {
        {"3", "5000", "6", "5000"}, {"4", "5000", "6", "500"},   {"3", "50000", "6", "5000"},
        {"7", "5000", "6", "5000"}, {"3", "5000", "3", "20000"}, {"6", "5000", "4", "5000"},
        {"3", "0", "6", "5000"},
    };
    for (const auto& c : cases) expectbalancesclose(townplant, "town", links(c.from, c.in, c.to, c.out));
}

} // namespace
} // namespace tarven::testing
