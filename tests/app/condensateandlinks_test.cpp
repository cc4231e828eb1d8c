// Vent links whose air goes down the collection lines, run as the user gives
// the plant: through "auto[NAME]", through facility_summary, and the saved
// set loaded and calculated as Update does.
// - The town with a link from the lift station (5) to the odour control (12)
//   and one from the odour control back to manhole MH-1 (3): the link's air
//   goes down the line from MH-1 through the lift station and on through
//   the junction box (6). The junction box's water took up, of the gas its
//   model saw, more than the gas its balance booked brings (the gas of the
//   line above as an earlier pass left it, before the lift station's model
//   changed it), and phenol stopped on an emission below 0 at the junction
//   box (-1.03e-06 g/s at 1,000,000 cm3/s).
#include "facilityrun.h"

#include "support/sheetedits.h"
#include "support/tabtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {
namespace condensateandlinks {

std::size_t at(int u) { return static_cast<std::size_t>(u); }

// The sheets of plant folder `plant` named `name` copied into `folder`, the
// units sheet with the vent links `links` (number, start, end) of design
// flow `flow` (cm3/s) added.
struct Link {
    int number, start, end;
};
void sheetswithlinks(const std::string& plant, const std::string& name, const std::string& folder,
                     const std::vector<Link>& links, const std::string& flow) {
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + plant + "/" + name;
    for (const char* ext : {".cmp", ".was"}) std::ofstream(folder + name + ext, std::ios::binary) << readFile(from + ext);
    std::string unt = readFile(from + ".unt");
    if (!unt.empty() && unt.back() != '\n') unt += "\r\n";
    for (const Link& l : links) unt += ventlinkline({}, l.number, l.start, l.end, flow) + "\r\n";
    std::ofstream(folder + name + ".unt", std::ios::binary) << unt;
}

// The junction box of the town (unit 6) lets out by its vent and down its
// line to the equalization tank (a treatment unit) all the gas that passes
// it: its emission, with what its control device takes, is what the line
// above brings it, with what its water gives off, less what its water takes
// up, worked out here from its results. What the water takes up is no more
// than the gas brings.
void checkjunctionbox(const Session& s) {
    constexpr int box = 6;
    const resultrec& r = s.calc.unitresults[at(box)];
    const double MW = s.calc.curcompound.mw;
    const double brought = static_cast<double>(r.gmup) * r.yup * MW;
    const double given = static_cast<double>(r.cin) * r.feunit;
    EXPECT_GE(r.e, 0);
    EXPECT_GE(r.yunit, 0);
    EXPECT_LE(r.unittrans, brought * (1 + 1e-5) + 1e-12);
    const double emitted = static_cast<double>(r.e) + r.econtrol;
    const double expected = brought + given - r.unittrans;
    EXPECT_NEAR(emitted, expected, 1e-5 * std::max(brought, given) + 1e-12) << s.calc.curcompound.name;
}

// Links of 100,000 to 10,000,000 cm3/s: every compound closes, and at the
// junction box the air brings what leaves.
TEST(LinkAirDownTheLines, ALoopThroughTheOdourControlIntoManholeOneCloses) {
    for (const char* flow : {"100000", "1000000", "10000000"}) {
        SCOPED_TRACE(std::string(flow) + " cm3/s");
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetswithlinks("town-plant", "town", sheets, {{15, 5, 12}, {16, 12, 3}}, flow);
        FacilityRun run("town", sheets);
        expectclosed(run, "town", sheets, 4);
        updateeverycompound(run.work + "town.wwd", 4, checkjunctionbox);
    }
}

} // namespace condensateandlinks
} // namespace
} // namespace tarven::testing
