// A share has one name and one figure wherever it stands, and a unit's
// result lines do not depend on what the report ran before them: the
// unit's own report (the pop-up's View) and "Detailed unit calculations",
// for every unit and compound of the town and the municipal works.
#include "facilityrun.h"
#include "unitreport.h"

#include "support/reportlines.h"
#include "support/storedsums.h"

#include "core/textutil.h"
#include "engine/gaslinks.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/resultlines.h"
#include "reports/summaries/unitdetails.h"
#include "reports/unitbalance/unitdetail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

bool startswith(const std::string& l, const std::string& p) { return l.rfind(p, 0) == 0; }

// The lines a unit's part ends with: its `count` result lines and the note
// under them (its wrapped lines joined), from the end of the part back.
std::vector<std::string> resulttail(const std::vector<std::string>& part, std::size_t count) {
    std::size_t end = part.size();
    while (end > 0 && (part[end - 1] == "#" || part[end - 1].empty() || startswith(part[end - 1], "Annual emissions")))
        --end;
    // The note: its first line and the lines it wraps onto.
    std::string note;
    for (std::size_t i = 0; i < end; ++i)
        if (startswith(part[i], "The fractions above") || startswith(part[i], "All the compound")) {
            note = part[i];
            for (std::size_t k = i + 1; k < end; ++k) note += " " + std::string(trimends(part[k]));
            end = i;
            break;
        }
    if (count > end) return {};
    std::vector<std::string> tail(part.begin() + static_cast<long>(end - count), part.begin() + static_cast<long>(end));
    if (!note.empty()) tail.push_back(note);
    return tail;
}

// The units' parts of "Detailed unit calculations", by unit.
std::map<int, std::vector<std::string>> detailparts(const std::vector<std::string>& lines) {
    std::map<int, std::vector<std::string>> parts;
    int unit = 0;
    for (const std::string& l : lines) {
        if (startswith(l, "DETAILED CALCULATIONS at Unit")) {
            unit = static_cast<int>(leadingnumber(l.substr(29)));
            continue;
        }
        if (unit > 0) parts[unit].push_back(l);
    }
    return parts;
}

std::unique_ptr<FacilityRun> runfromsheets(const std::string& folder, const std::string& name, TempDir& d) {
    const std::string fixtures = TARVEN_FACILITY_FIXTURES;
    const std::string sheets = d.folder("sheets");
    for (const char* ext : {".unt", ".cmp", ".was"})
        fs::copy_file(fixtures + folder + "/" + name + ext, sheets + name + ext);
    auto run = std::make_unique<FacilityRun>(name, sheets);
    EXPECT_NE(run->status, -1);
    return run;
}

// The lines of every unit's part of "Detailed unit calculations" and of its
// own report, for every compound of the plant run from its sheets.
void expectsamelinesalone(const std::string& folder, const std::string& name) {
    TempDir d;
    const auto run = runfromsheets(folder, name, d);
    Session& s = *run->s;
    for (int k = 1; k <= s.mainview().list3().count(); ++k) {
        updatewith(s, k);
        SCOPED_TRACE(name + ", " + std::string(trimright(s.calc.curcompound.name)));
        std::map<int, std::vector<std::string>> all;
        {
            reports::RecordingReportHost host(s);
            StoredSums stored;
            reports::ReportContext c{s, host, stored};
            reports::detailedunitcalcs(c, [](Session&, const reports::InputListingRequest&) {});
            all = detailparts(shownlines(s.report));
        }
        ASSERT_FALSE(all.empty());
        for (const auto& [u, part] : all) {
            const int type = s.project.units[static_cast<std::size_t>(u)].type;
            // (A vent link's own report gives its line variables alone.)
            if (type == 16) continue;
            const std::size_t count = reports::resultlines(s.databases.params, type, {}).size();
            const std::vector<std::string> among = resulttail(part, count);
            const std::vector<std::string> alone = resulttail(unitreport(s, k, u), count);
            EXPECT_GE(among.size(), count) << "unit " << u;
            EXPECT_EQ(among, alone) << "unit " << u;
        }
    }
}

// The API separator (unit 5) of the refinery with a loop of vent links
// through it and the steam stripper: its control device takes 0.9 of the
// gas it gives off, so that the share given off to its gas past the device
// is a tenth of what its model gives off (its "total fraction removed"), of
// the water's load and the gas link 12 brings, which its model takes in.
// Before, the line read 1 for hexane, the share before the device.
TEST(UnitShareFigures, TheSeparatorsShareGivenOffIsWhatPassesItsControlDevice) {
    TempDir d;
    const std::string fixtures = TARVEN_FACILITY_FIXTURES;
    const std::string sheets = d.folder("sheets");
    fs::copy_file(fixtures + "vent-links/refinery-loop-stripper-separator.unt", sheets + "hand.unt");
    for (const char* ext : {".cmp", ".was"}) fs::copy_file(fixtures + "refinery-plant/hand" + ext, sheets + "hand" + ext);
    FacilityRun run("hand", sheets);
    Session& s = *run.s;
    ASSERT_EQ(s.project.units[5].type, 21);
    for (int k = 1; k <= s.mainview().list3().count(); ++k) {
        const std::vector<std::string> lines = unitreport(s, k, 5);
        SCOPED_TRACE(std::string(trimright(s.calc.curcompound.name)));
        double given = std::nan(""), removed = std::nan(""), emission = std::nan(""), control = std::nan("");
        double water = std::nan(""), recovered = std::nan("");
        std::string joined;
        for (const std::string& l : lines) {
            const std::string caption = l.size() > 44 ? std::string(trimends(l.substr(0, 44))) : std::string();
            const double value = l.size() > 44 ? leadingnumber(l.substr(44)) : std::nan("");
            if (caption == givenoffcaption) given = value;
            if (caption == "total fraction removed") removed = value;
            if (caption == "emission, g/s") emission = value;
            if (startswith(l, "compound rate recovered by controls ")) control = leadingnumber(l.substr(36));
            if (startswith(l, "compound rate into the unit ")) water = leadingnumber(l.substr(28));
            if (startswith(l, "fraction recovered by controls ")) recovered = leadingnumber(l.substr(31));
            joined += " " + std::string(trimends(l));
        }
        // What the model works on: its water's load and what link 12 brings.
        const std::size_t at = joined.find("The fractions above are shares of the ");
        ASSERT_NE(at, std::string::npos) << joined;
        const double base = leadingnumber(joined.substr(at + 38));
        const double link = s.calc.unitresults[12].gmvent * s.calc.unitresults[12].yvent * s.calc.curcompound.mw;
        EXPECT_NEAR(base, water + link, 5e-4 * base);
        EXPECT_NEAR(given, 0.1 * removed, 5e-6 + 5e-4 * given);
        // What passes the device leaves to the air at the unit or down link
        // 13; the device takes the rest of what the model gives off.
        const double down = s.calc.unitresults[13].vup;
        EXPECT_NEAR(given * base, emission + down, 2e-3 * given * base + 1e-12);
        EXPECT_NEAR(control, 0.9 * removed * base, 2e-3 * control + 1e-12);
        // The share the device takes is of the same load.
        EXPECT_NEAR(recovered, 0.9 * removed, 5e-6 + 5e-4 * recovered);
        if (k == 1) {
            EXPECT_NEAR(given, 0.1, 5e-6);
        }
    }
}

TEST(UnitShareFigures, AUnitsLinesAreTheSameAloneAndAmongAllUnits) {
    expectsamelinesalone("town-plant", "town");
    expectsamelinesalone("municipal-odour", "plant");
}

} // namespace
} // namespace tarven::testing
