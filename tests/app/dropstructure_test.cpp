// The municipal works' drop structure (unit 14, a covered weir between MH-3,
// unit 24, and MH-4, unit 21) where the line air that reaches it carries
// more compound than its water holds at equilibrium: its water colder than
// the sewer above it, or a vent link from a manhole above it drawing the
// air of the lines below up past it. Its water then takes compound up from
// that air, which the unit's balance and the facility's book alike: what the
// air loses the water gains. Before, the drop structure's balance counted
// what its water took up twice (once in the line air that brings it, once
// as an addition of its own), and chloroform, benzene and hydrogen sulfide
// stopped at the drop structure at 14 C, "0.0922 % less leaves than
// enters", every compound at 12 C and below, and three or four compounds
// with a draw of 39,610 cm3/s (0.026 %), 50,000 (0.34 %) or 1,000,000
// cm3/s (4.9 %) from MH-3, while the facility closed.
#include "facilityrun.h"
#include "layoutruns.h"

#include "support/batchfile.h"
#include "support/sheetedits.h"
#include "support/tabtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {
namespace dropstructure {

constexpr int kDrop = 14, kMH3 = 24, kCompounds = 5;
constexpr int kTemperature = 12; // field of a unit's water temperature, C

// A whole number of degrees as a sheet field.
std::string numbertext(double v) { return std::to_string(static_cast<int>(std::lround(v))); }

// The line of unit `n` of a units sheet (the first line holds the general
// settings), its fields.
std::vector<std::string> unitline(const std::string& unt, int n) {
    bool general = true;
    for (const std::string& line : crlflines(unt)) {
        const std::vector<std::string> f = tabfields(line);
        if (!general && !f.empty() && f[0] == std::to_string(n)) return f;
        general = false;
    }
    ADD_FAILURE() << "no line of unit " << n;
    return {};
}

// The works' units sheet with every collection unit's water at `sewer` C and
// the drop structure's at `drop` C, and a vent link of `flow` cm3/s from
// `from` to `to` when `from` is not 0.
std::string worksat(double sewer, double drop, int from = 0, int to = 0, const std::string& flow = {}) {
    const std::string unt = sumpsheets::works();
    std::vector<SheetEdit> edits;
    bool general = true;
    int line = 0;
    for (const std::string& text : crlflines(unt)) {
        ++line;
        const std::vector<std::string> f = tabfields(text);
        if (!general && f.size() > kTemperature && std::stoi(f[1]) < 16) {
            const double t = std::stoi(f[0]) == kDrop ? drop : sewer;
            edits.push_back({line, kTemperature, numbertext(t)});
        }
        general = false;
    }
    std::string out = editedsheet(unt, edits);
    if (from != 0) out += ventlinkline(unitline(unt, 3), 27, from, to, flow) + "\r\n";
    return out;
}

// The compound the line of unit `u` carries across its end into the unit
// below (g/s; below 0 what the unit below gives up into it).
double lineend(const Session& s, int u) {
    const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(u)];
    if (r.gmout < 0) return r.vout;
    return static_cast<double>(r.gmout) * r.yout * s.calc.curcompound.mw;
}

struct ColdCase {
    const char* what;
    double drop;
    int to;            // the end of a link from MH-3, 0: none
    const char* flow;
};

// Each compound of the works closes ("auto[plant]", facility_summary, and
// the saved set calculated as Update does), and at the drop structure what
// its water gains (what leaves in its water less what arrives in it) is
// what the line air loses between arriving from MH-3 and leaving for MH-4
// (its emission aside): by the test's own sums.
TEST(DropStructure, ItsWaterTakesUpWhatTheLineAirThatReachesItLoses) {
    const Plain plain = plainrun();
    const ColdCase cases[] = {
        {"the drop structure at 14 C, the sewer at 15 C", 14, 0, ""},
        {"the drop structure at 12 C", 12, 0, ""},
        {"the drop structure at 5 C", 5, 0, ""},
        {"a link of 39,610 cm3/s from MH-3 to the lift station", 15, 6, "39610"},
        {"a link of 50,000 cm3/s from MH-3 to the aeration basin", 15, 2, "50000"},
        {"a link of 1,000,000 cm3/s from MH-3 to the lift station", 15, 6, "1000000"},
    };
    for (const ColdCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        // The sewer at 15 C as the works has it, the industrial manholes
        // and the units below the junction box at their own temperatures.
        std::string unt = editedsheet(sumpsheets::works(), {{kDrop + 1, kTemperature, numbertext(c.drop)}});
        if (c.to != 0) unt += ventlinkline(unitline(sumpsheets::works(), 3), 27, kMH3, c.to, c.flow) + "\r\n";
        worksheetsin(sheets, unt);
        FacilityRun run("plant", sheets);
        expectendsasplain(run, plain, kCompounds);
        const FacilitySummary summary = facilitysummaryof("plant", sheets);
        EXPECT_EQ(summary.status, plain.status) << summary.output;
        EXPECT_EQ(summary.errors, plain.notes);
        summary.expectrowsaddtoone();
        bool takesup = false;
        updateeverycompound(run.work + "plant.wwd", kCompounds, [&](const Session& s) {
            const resultrec& r = s.calc.unitresults[kDrop];
            const double gained = static_cast<double>(r.cout) - r.cup;
            const double lost = lineend(s, kMH3) - lineend(s, kDrop) - r.e;
            const double scale = static_cast<double>(r.cup) + std::fabs(lineend(s, kMH3));
            EXPECT_NEAR(gained, lost, 1e-6 * scale) << s.calc.curcompound.name;
            takesup = takesup || gained > 1e-4 * scale;
        });
        EXPECT_TRUE(takesup) << "no compound's water took any up";
    }
}

// The works with its collection units' water at 5 to 45 C, its drop
// structure's 10 C below or above (at 0 C where that is below freezing), and
// a vent link of 1,000 to 1,000,000 cm3/s from each manhole above the drop
// structure (MH-1, MH-2, MH-3) to the lift station or the aeration basin:
// each closes, no compound stopped and every batch line closing by its own
// sums. Under the sanitizers (TARVEN_THIN_TABLES set) every third case runs.
TEST(DropStructure, TheWorksClosesAtEveryTemperatureWithADrawFromAnyManholeAbove) {
    const Plain plain = plainrun();
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
    const double sewers[] = {5, 25, 45};
    const int manholes[] = {17, 7, kMH3};
    const char* flows[] = {"1000", "40000", "1000000"};
    int k = 0;
    for (std::size_t t = 0; t < std::size(sewers); ++t)
        for (const double below : {-10.0, 10.0})
            for (std::size_t m = 0; m < std::size(manholes); ++m, ++k) {
                if (thin && k % 3 != 0) continue;
                const double drop = std::max(0.0, sewers[t] + below);
                const char* flow = flows[(t + m) % std::size(flows)];
                const int to = (m + (below < 0 ? 0 : 1)) % 2 == 0 ? 6 : 2;
                SCOPED_TRACE("sewer " + numbertext(sewers[t]) + " C, drop structure " + numbertext(drop) +
                             " C, link of " + flow + " cm3/s from unit " + std::to_string(manholes[m]) +
                             " to unit " + std::to_string(to));
                TempDir d;
                const std::string sheets = d.folder("sheets");
                worksheetsin(sheets, worksat(sewers[t], drop, manholes[m], to, flow));
                expectendsasplain(FacilityRun("plant", sheets), plain, kCompounds);
            }
}

} // namespace dropstructure
} // namespace
} // namespace tarven::testing
