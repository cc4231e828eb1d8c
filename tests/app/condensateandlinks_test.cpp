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
// - The town with a link from the lift station (5) to the odour control (12)
//   and one from the odour control into the junction box (6): the link's air
//   comes back up the line from the junction box into the lift station. The
//   lift station's model takes that gas in as its line brings it (yline),
//   while the balances book it entering the line's end at the junction box's
//   fraction: where the two drift apart, phenol stopped at the lift station
//   ("0.000517 % less leaves than enters", 1.1e-6 g/s at 5,000,000 cm3/s).
#include "facilityrun.h"

#include "support/sheetedits.h"
#include "support/tabtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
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

// The town with link 15 from the lift station (5) to the odour control (12)
// and link 16 from `from` to `to`, both of each flow of `flows` (cm3/s): run
// through "auto[NAME]" and facility_summary every compound closes
// (expectclosed), and so it does in the saved set calculated as Update
// does, where `check` looks at each compound's results besides.
void expecttownloopcloses(int from, int to, const std::vector<const char*>& flows,
                          const std::function<void(const Session&)>& check) {
    for (const char* flow : flows) {
        SCOPED_TRACE(std::string(flow) + " cm3/s");
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetswithlinks("town-plant", "town", sheets, {{15, 5, 12}, {16, from, to}}, flow);
        FacilityRun run("town", sheets);
        expectclosed(run, "town", sheets, 4);
        updateeverycompound(run.work + "town.wwd", 4, check);
    }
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
    expecttownloopcloses(12, 3, {"100000", "1000000", "10000000"}, checkjunctionbox);
}

// The lift station of the town (unit 5) with its line to the junction box
// (6), worked out here from their results. Gas coming up the line enters
// it at its end at the fraction the junction box gives it up at (ytoup);
// gas going down leaves the station at its headspace's fraction. Along the
// line the gas takes what the line's water gives off (cline less cout). The
// headspace takes in what the lines above bring down, the gas coming up
// the line as it arrives (yline) and what the water gives off in it (cin
// less cline); it lets out its emission, what its vent link takes, what
// goes back up the lines above and what goes down its line, all at its own
// fraction (yunit).
void checkliftstation(const Session& s) {
    constexpr int station = 5, box = 6;
    const resultrec& r = s.calc.unitresults[at(station)];
    const double MW = s.calc.curcompound.mw;
    const double line = r.gmline, head = r.yunit;
    const double atend = line < 0 ? -line * s.calc.unitresults[at(box)].ytoup * MW : 0.0;
    const double arrives = line < 0 ? -line * r.yline * MW : 0.0;
    const double down = line > 0 ? line * head * MW : 0.0;
    const double brought = static_cast<double>(r.gmup) * r.yup * MW;
    const double ducted = static_cast<double>(r.gmduct) * head * MW;
    const double backup = static_cast<double>(r.gmtoup) * head * MW;
    const double given = static_cast<double>(r.cin) - r.cline, lineadds = static_cast<double>(r.cline) - r.cout;
    // The water's loads are floats: what they give is known to their digits.
    const double digits = 1e-6 * r.cin + 1e-15;
    // The headspace.
    const double in = brought + arrives + given, out = static_cast<double>(r.e) + ducted + backup + down;
    EXPECT_NEAR(in, out, digits) << s.calc.curcompound.name;
    // The line, where the gas comes up it.
    EXPECT_NEAR(line < 0 ? atend + lineadds : 0.0, arrives, digits) << s.calc.curcompound.name;
    // The station with its line: what the water and the gas at both ends
    // bring leaves in its emission, its link, the water at the line's end
    // and the gas back up the lines above or out at the line's end.
    const double atexit = line > 0 ? static_cast<double>(r.gmout) * r.yout * MW : 0.0;
    const double entering = static_cast<double>(r.cwaste) + r.cup + atend + brought;
    const double leaving = static_cast<double>(r.e) + ducted + backup + r.cout + atexit;
    EXPECT_NEAR(entering, leaving, digits) << s.calc.curcompound.name;
}

// Links of 1,000,000 to 20,000,000 cm3/s: every compound closes, and the
// lift station lets out what the gas up its line and its water bring.
TEST(LinkAirDownTheLines, ALoopThroughTheOdourControlIntoTheJunctionBoxCloses) {
    expecttownloopcloses(12, 6, {"1000000", "5000000", "20000000"}, checkliftstation);
}

} // namespace condensateandlinks
} // namespace
} // namespace tarven::testing
