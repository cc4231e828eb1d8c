// The gas a vent link brings to a closed headspace joins the headspace's air
// and leaves it by the ways the air-flow network sends that air: down or up
// the line, out of the opening, down the unit's own link. A unit whose row
// of the vent pattern listing lets no air out to the atmosphere emits
// nothing, and the water of a covered sump meets the mixture of all the gas
// that crosses its headspace, the links' gas included.
//
// Before, that gas was booked as emitted at the unit it entered: three
// covered sumps in a line whose middle one (the junction, no opening) takes
// in a link of 200,000 cm3/s from the lower one (sumps-loop) emitted 0.1688
// g/s of benzene at the junction, which lets out 0 L/s, and the facility
// 0.179 g/s against 0.0328 with the link at 0; the chem plant's junction box
// emitted the separator's gas that link 25 brings, the town's MH-2 the gas
// of the loop of links through the junction box.
#include "facilityrun.h"
#include "ventpattern.h"

#include "support/reportlines.h"
#include "support/sheetedits.h"

#include "core/textutil.h"
#include "engine/sums.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/unitdetails.h"
#include "reports/summaries/wastelistings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {
namespace linkgasheadspace {

std::string fixtures() { return std::string(TARVEN_FACILITY_FIXTURES); }

// The air each sealed unit of the vent pattern listing of the last
// calculation lets out (L/s): to the atmosphere, as its row prints it, and
// into units the listing leaves out (a treatment unit its line ends at,
// whose gas goes to the air there), as the rows under the totals print it.
// An open unit's surface is open to the air: it has no such figure.
std::map<int, double> airletout(Session& s) {
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    s.report.reportcount = 0;
    reports::ventpatterns(c);
    std::map<int, double> out;
    bool second = false, leaves = false;
    static const std::regex into(R"(air from unit (\d+) .* into unit \d+ )");
    eachlistingline(s.report, [&](const std::string& line, const std::vector<std::string>& t,
                                  const std::string& shown) {
        if (shown.starts_with("No.") && line.find("open or") != std::string::npos) second = true;
        if (shown.starts_with("total in L/s")) second = false;
        if (shown.starts_with("What the totals leave out")) leaves = true;
        if (second && t.size() == 6 && hasleadingnumber(t[0]) && t[3] == "sealed")
            out[static_cast<int>(leadingnumber(t[0]))] = leadingnumber(t[5]);
        std::smatch m;
        if (leaves && t.size() == 2 && hasleadingnumber(t[1]) && std::regex_search(t[0], m, into)) {
            const auto u = out.find(std::stoi(m[1]));
            if (u != out.end() && leadingnumber(t[1]) < 0) u->second -= leadingnumber(t[1]);
        }
    });
    EXPECT_FALSE(out.empty()) << "no rows in the vent pattern listing";
    return out;
}

// The units of the calculated compound that let out no air: each emits
// nothing. Their numbers.
std::vector<int> expectnoemissionwherenoairleaves(Session& s) {
    std::vector<int> shut;
    for (const auto& [unit, out] : airletout(s)) {
        if (out != 0) continue;
        shut.push_back(unit);
        const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(unit)];
        EXPECT_EQ(r.e, 0.0f) << s.calc.curcompound.name << " at " << s.project.unitcalled(unit)
                             << ", which lets out no air";
    }
    return shut;
}

// What the water of collection unit `u` gives up to its headspace gas, as
// a share of the load its water brings (below 0 what it takes up).
double stripped(const Session& s, int u) {
    const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(u)];
    return r.cin > 0 ? (static_cast<double>(r.feunit) * r.cin - r.unittrans) / r.cin : 0.0;
}

// Field `field` (from 1) of unit `unit`'s line of the units sheet `unt` set
// to `value`.
std::string withfield(const std::string& unt, int unit, int field, const std::string& value) {
    int line = 0;
    bool general = true;
    for (const std::string& text : crlflines(unt)) {
        ++line;
        const std::vector<std::string> f = tabfields(text);
        if (!general && !f.empty() && f[0] == std::to_string(unit)) return editedsheet(unt, {{line, field, value}});
        general = false;
    }
    ADD_FAILURE() << "no line of unit " << unit;
    return unt;
}

// A units sheet's field of a vent link's flow (cm3/s), of a unit's end unit
// and of its first waste.
constexpr int kLinkFlow = 14, kEndUnit = 4, kWaste = 7;

struct Edit {
    int unit, field;
    const char* value;
};

// How a case compares with the plant without the links' gas at the
// junction. Loop: the links bring back the junction's own gas (the line's
// air led round), which its water meets at equilibrium: the facility emits
// no more than 1.5 times what it emits without them, and the junction's
// water gives up no more of its load. Emission: the links bring other air
// round (a separator's sweep gas, far cleaner than the junction's), which
// rightly takes more from its water: the emission alone is compared.
// Clean: a link brings another sump's air: the junction's water gives up
// less than into the same air brought clean.
enum class Compare { Loop, Emission, Clean };

struct Case {
    const char* what;
    const char* folder; // under the fixtures, with the sheets `name`.*
    const char* name;
    const char* unt;    // another units sheet, under the fixtures; empty: the folder's
    int compounds;
    int junction;       // the unit whose water meets the links' gas
    // The plant without the gas the links bring there: the loop's links at
    // 0 or leading to the air, or (where the link draws air that was not
    // there without it) the same air brought clean.
    std::vector<Edit> without;
    Compare compare;
};

const Case cases[] = {
    {"three covered sumps, a link of 200,000 cm3/s from the lower one into the junction", "settling-and-link-gas/sumps-loop/",
     "loop", "", 1, 2, {{7, kLinkFlow, "0"}}, Compare::Loop},
    {"the same line, the link's air drawn from another sump on the same waste",
     "settling-and-link-gas/sumps-link-from-another-sump/", "loop", "", 1, 2, {{5, kWaste, "2"}}, Compare::Clean},
    {"the chem plant, the separator's gas led by link 25 to the junction box", "chem-plant/", "chem", "", 5, 4,
     {{25, kEndUnit, "25"}}, Compare::Emission},
    {"the town, links 15 and 16 between MH-2 and the junction box", "town-plant/", "town",
     "vent-links/town-loop-mh2-junction-box.unt", 4, 6, {{15, kLinkFlow, "0"}, {16, kLinkFlow, "0"}}, Compare::Loop},
};

// The case's sheets in `folder`, with the edits of `without` when `bare`.
void sheetsof(const Case& k, const std::string& folder, bool bare) {
    const std::string from = fixtures() + k.folder + k.name;
    for (const char* ext : {".cmp", ".was"}) std::filesystem::copy_file(from + ext, folder + k.name + ext);
    std::string unt = readFile(std::string(k.unt).empty() ? from + ".unt" : fixtures() + k.unt);
    if (bare)
        for (const Edit& x : k.without) unt = withfield(unt, x.unit, x.field, x.value);
    std::ofstream(folder + k.name + ".unt", std::ios::binary) << unt;
}

// Every compound of the case through "auto[NAME]", facility_summary and the
// saved set calculated as Update does: no compound stopped and the batch
// lines close, every summary row adds to 1, and a unit whose row of the vent
// pattern listing lets out no air emits nothing (in the listing's
// calculation and in the summary's rows). The facility's emission and the
// junction's stripped share of each compound.
struct Figures {
    std::vector<double> emitted, stripped;
};
Figures runcase(const Case& k, bool bare) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetsof(k, sheets, bare);
    FacilityRun run(k.name, sheets);
    EXPECT_EQ(run.file("auto.err").find("stopped"), std::string::npos) << run.file("auto.err");
    const BatchFile batch = batchfile(run.file(std::string("auto[") + k.name + "].out"));
    EXPECT_EQ(batch.lines.size(), static_cast<std::size_t>(k.compounds));
    expectlinesclose(batch);

    const FacilitySummary summary = facilitysummaryof(k.name, sheets);
    summary.expectrowsaddtoone();
    EXPECT_EQ(summary.units.size(), static_cast<std::size_t>(k.compounds)) << summary.output;

    Figures f;
    std::vector<std::vector<int>> shut;
    updateeverycompound(run.work + k.name + ".wwd", k.compounds, [&](Session& s) {
        shut.push_back(expectnoemissionwherenoairleaves(s));
        double emitted = 0;
        for (int u = 1; u <= s.project.unitcount; ++u) emitted += s.calc.unitresults[static_cast<std::size_t>(u)].e;
        f.emitted.push_back(emitted);
        f.stripped.push_back(stripped(s, k.junction));
    });
    // The summary's rows of those units: none emitted.
    std::size_t c = 0;
    for (const auto& [compound, rows] : summary.units) {
        if (c >= shut.size()) break;
        for (int u : shut[c]) {
            if (const auto row = rows.find(u); row != rows.end()) {
                EXPECT_EQ(row->second.shares[0], 0.0) << compound << ": " << row->second.line;
            }
        }
        ++c;
    }
    return f;
}

// Each case against the plant without the links' gas at the junction
// (Compare). Under the sanitizers (TARVEN_THIN_TABLES set) every third case
// runs.
TEST(LinkGasHeadspace, AUnitThatLetsNoAirOutEmitsNoneOfTheGasItsLinksBring) {
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
    int n = 0;
    for (const Case& k : cases) {
        if (thin && n++ % 3 != 0) continue;
        SCOPED_TRACE(k.what);
        const Figures with = runcase(k, false);
        const Figures bare = runcase(k, true);
        ASSERT_EQ(with.emitted.size(), bare.emitted.size());
        for (std::size_t c = 0; c < with.emitted.size(); ++c) {
            SCOPED_TRACE("compound " + std::to_string(c + 1));
            if (k.compare == Compare::Clean) {
                EXPECT_LT(with.stripped[c], bare.stripped[c]);
                continue;
            }
            EXPECT_LE(with.emitted[c], 1.5 * bare.emitted[c]);
            // Within the rounding of the stage's loads.
            if (k.compare == Compare::Loop) {
                EXPECT_LE(with.stripped[c], bare.stripped[c] + 1e-5);
            }
        }
    }
}

// The sumps' loop worked out by hand. The junction and the lower sump are
// both at 18 C and their stages reach equilibrium (approach 1): the lower
// sump's water comes from the junction in equilibrium with the junction's
// gas, so the air the link brings back is the junction's own gas, which
// neither gains nor loses compound on its way round. At the steady state
// the junction's gas Yo solves Yo N = s (a + NL Yo), with N = 8.85896 mol/s
// crossing the junction (211,524.8 cm3/s at 18 C), NL = 8.37629 of it the
// link's (200,000 cm3/s), a = 0.0030725 mol/s entering (0.187892 g/s in the
// water, 0.0521077 g/s in the upper sump's air) and s = 0.74388 the share of
// what enters the stage that its gas takes at equilibrium (the stage's water
// 12 L/s against 8.85896 mol/s of gas): Yo = s a / (N - s NL) = 8.697e-4.
// Only the 0.482673 mol/s (11,524.8 cm3/s) the lower sump lets out of its
// opening leaves: 0.482673 x 8.697e-4 x 78.11 = 0.03279 g/s, what the line
// emits with the link at 0; the junction's water takes up 0.0193 g/s of it
// (0.20721 g/s leave in its water).
TEST(LinkGasHeadspace, TheSumpsLoopEmitsWhatItsGasLetsOut) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetsof(cases[0], sheets, false);
    FacilityRun run("loop", sheets);
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    updatewith(s, 1);
    const resultrec& junction = s.calc.unitresults[2];
    const resultrec& lower = s.calc.unitresults[3];
    EXPECT_EQ(junction.e, 0.0f);
    EXPECT_NEAR(junction.yout, 8.697e-4, 0.001e-4);
    EXPECT_NEAR(lower.e, 0.03279, 0.00001);
    EXPECT_NEAR(junction.cout, 0.20721, 0.00002);
    EXPECT_NEAR(lower.cout, 0.20721, 0.00002);
    // What the link carries is the junction's gas, 8.37629 mol/s of it.
    const resultrec& link = s.calc.unitresults[7];
    EXPECT_NEAR(link.gmvent * link.yvent * s.calc.curcompound.mw, 8.37629 * 8.697e-4 * 78.1118, 0.0001);
}

// The chem plant with a loop of links of 5,000 cm3/s between MH-P7 and the
// vent condenser and 95 % of the basin's water led back to the lift station,
// whose water meets the gas link 17 brings MH-P7's air in (link 27's gas
// with it) and takes up more of it than it gives off. The station books the
// share it gives off as into clean gas and what it takes up before it, so
// that the recycle carries on the share its stage keeps of the load: before,
// it booked what it took up alone, the recycle swung between the station
// giving off and taking up from pass to pass, and trichloroethylene stopped
// at the station, "its emission e came out as -244937".
TEST(LinkGasHeadspace, ALiftStationOnARecycleTakesUpItsLinksGasAndSettles) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    const std::string from = fixtures() + "chem-plant/chem";
    for (const char* ext : {".cmp", ".was"}) std::filesystem::copy_file(from + ext, sheets + "chem" + ext);
    std::string unt = readFile(from + ".unt");
    if (!unt.empty() && unt.back() != '\n') unt += "\n";
    unt += ventlinkline({}, 26, 6, 14, "5000") + "\n" + ventlinkline({}, 27, 14, 6, "5000") + "\n";
    unt += tabline({"28", "47", "1", "13", "0", "0", "0", "0", "0", "0", "recycle", "0.2", "1", "0.95"}) + "\n";
    std::ofstream(sheets + "chem.unt", std::ios::binary) << unt;
    FacilityRun run("chem", sheets);
    EXPECT_EQ(run.file("auto.err").find("stopped"), std::string::npos) << run.file("auto.err");
    Session& s = *run.s;
    constexpr int station = 13, trichloroethylene = 4;
    updatewith(s, trichloroethylene);
    ASSERT_EQ(s.calc.stopnote, "");
    const resultrec& r = s.calc.unitresults[station];
    ASSERT_GT(r.unittrans, 0.0f);
    // What the water keeps of all it holds leaves in it.
    const double held = static_cast<double>(r.cin) + r.unittrans;
    EXPECT_NEAR(held * (1 - static_cast<double>(r.feunit)), r.cout, 1e-4 * r.cout);
    // The note under its result lines names what its given-off share divides.
    const std::string note = reports::unitnote(s, station).text;
    EXPECT_NE(note.find("its water holds once it took up"), std::string::npos) << note;
}

} // namespace linkgasheadspace
} // namespace
} // namespace tarven::testing
