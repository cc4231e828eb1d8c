// The sentences under a unit's result lines that say where all that enters
// it goes, read back from the reports as a reader adds them: in the unit's
// own report (the pop-up's View) and in "Detailed unit calculations", for
// every unit and compound of the municipal works with odour control, the
// town and the refinery with loops of vent links. Their shares add up to 1,
// each is its load over what enters, and the figures they name are those of
// the lines above them.
#include "facilityrun.h"
#include "sharenotes.h"
#include "unitreport.h"

#include "support/reportlines.h"
#include "support/sheetedits.h"
#include "support/storedsums.h"

#include "core/textutil.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/unitdetails.h"
#include "reports/unitbalance/unitdetail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;


struct Plant {
    const char* folder;
    const char* name;
    const char* unt; // a units sheet of the vent-link fixtures in place of the plant's own, or none
    int notes;       // at least this many notes for every compound (the units on loops of gas)
};
const Plant plants[] = {
    {"municipal-odour/", "plant", "", 10},
    {"town-plant/", "town", "", 3},
    {"refinery-plant/", "hand", "vent-links/refinery-loop-stripper-separator.unt", 3},
    {"refinery-plant/", "hand", "vent-links/refinery-link-stripper-to-separator-recycle-0.5.unt", 3},
    {"town-plant/", "town", "vent-links/town-loop-mh2-junction-box.unt", 3},
};

// The plant run from its sheets ("auto[NAME]").
std::unique_ptr<FacilityRun> runof(const Plant& p, TempDir& d) {
    const std::string fixtures = TARVEN_FACILITY_FIXTURES;
    const std::string sheets = d.folder("sheets");
    for (const char* ext : {".unt", ".cmp", ".was"})
        fs::copy_file(std::string(ext) == ".unt" && *p.unt ? fixtures + p.unt : fixtures + p.folder + p.name + ext,
                      sheets + p.name + ext);
    auto run = std::make_unique<FacilityRun>(p.name, sheets);
    // The works warns that its second link from the primary clarifier
    // carries nothing; it calculates.
    EXPECT_NE(run->status, -1);
    return run;
}

// Unit `unit`'s own report after Update with project compound `compound`,
// as the pop-up's View opens it.
sharenotes::UnitPart ownreport(Session& s, int compound, int unit) {
    const std::vector<std::string> lines = unitreport(s, compound, unit);
    return {unit, lines, sharenotes::noteof(lines)};
}

// Every plant run from its sheets, every compound calculated as Update
// does, and `notes` of the plant's report context: the report's parts;
// every note of them adds up, and there are as many as the plant says.
template <class Parts>
void eachplantandcompound(Parts notes) {
    for (const Plant& p : plants) {
        SCOPED_TRACE(std::string(p.folder) + p.unt);
        TempDir d;
        const auto run = runof(p, d);
        Session& s = *run->s;
        for (int k = 1; k <= s.mainview().list3().count(); ++k) {
            SCOPED_TRACE("compound " + std::to_string(k));
            updatewith(s, k);
            reports::RecordingReportHost host(s);
            StoredSums stored;
            reports::ReportContext c{s, host, stored};
            EXPECT_GE(sharenotes::expectnotesaddup(notes(s, c)), p.notes);
        }
    }
}

// Before, "Detailed unit calculations" ran every unit's model again in
// turn and formed each note on what the runs before it left: the works'
// lift station, grit channel and MH-7 counted 2.2e-5 g/s of chloroform's
// line air twice, their shares adding up to 0.996862, 1.003542 and 1.001588
// (hydrogen sulfide's to 0.992555, 1.010253, 1.003774).
TEST(ShareSentences, EveryNoteOfDetailedUnitCalculationsAddsUpToOne) {
    eachplantandcompound([](Session& s, reports::ReportContext& c) {
        reports::detailedunitcalcs(c, [](Session&, const reports::InputListingRequest&) {});
        return sharenotes::detailparts(shownlines(s.report));
    });
}

// The unit's own report, as the pop-up's View opens it, for every unit.
// Before, the works' primary clarifier said its fractions were shares of
// the 0.007119 g/s of chloroform that enter it, its water's 0.007092 and
// the 2.696e-5 that link 15 brings, and gave 0.060611 as the fraction given
// off to its gas where its line above gave 0.05704: its model's fractions
// are shares of what its water brings, and the gas of the link passes
// through.
TEST(ShareSentences, EveryNoteOfAUnitsOwnReportAddsUpToOne) {
    eachplantandcompound([](Session& s, reports::ReportContext& c) {
        std::vector<sharenotes::UnitPart> parts;
        for (int u = 1; u <= s.project.unitcount; ++u) {
            s.window.selectedunit = static_cast<std::int16_t>(u);
            reports::unitdetailreport(c);
            const std::vector<std::string> lines = shownlines(s.report);
            parts.push_back({u, lines, sharenotes::noteof(lines)});
        }
        return parts;
    });
}

// The works' primary clarifier (unit 12) with chloroform, worked out from
// its own lines: its water brings 0.007142 g/s, of which it gives off
// 0.05704 to its gas, 0.05704 x 0.007142 = 4.074e-4 g/s; with the
// 3.533e-5 g/s link 15 brings from the grit channel (its own 5 L/s and the
// 5 L/s that link 26 brings the channel, which it carries on) all that
// enters is 0.007142 + 3.533e-5 = 0.007177 g/s; its gas leaves by link 8
// to the basin and to the air at the unit (its emission).
TEST(ShareSentences, ThePrimaryClarifiersGasIsWhatItsWaterGivesOffAndItsLinkBrings) {
    TempDir d;
    const auto run = runof(plants[0], d);
    const sharenotes::UnitPart p = ownreport(*run->s, 1, 12);
    const std::string& note = p.note;
    const double water = sharenotes::linevalue(p, "compound rate into the unit ");
    const double given = sharenotes::resultline(p, "fraction given off to the unit's gas");
    const double emission = sharenotes::resultline(p, "emission, g/s");
    EXPECT_NEAR(water, 0.007142, 0.0000005);
    EXPECT_NEAR(given, 0.05704, 0.000005);
    EXPECT_NE(note.find("The fractions above are shares of the 0.007142 g/s that enter the unit in its water. Of them "
                        "0.05704 (4.074e-04 g/s) is the fraction given off to the unit's gas; the 3.533e-05 g/s that "
                        "its vent links bring pass through into that gas."),
              std::string::npos)
        << note;
    const sharenotes::Whole w = sharenotes::wholeof(note);
    ASSERT_TRUE(w.found) << note;
    EXPECT_EQ(w.enters, 0.007177);
    // To the air, on in its water, on sorbed on its solids and biomass,
    // down link 8 and what else it may send on.
    ASSERT_GE(w.what.size(), 4u) << note;
    EXPECT_NE(w.what[2].find("on sorbed on the solids and biomass it sends on"), std::string::npos) << note;
    EXPECT_NE(w.what[3].find("down vent link 8 (PC air to basin) on to unit 2 (aeration basin)"), std::string::npos);
    EXPECT_NE(note.find("in the gas that vent link 15 (grit air to PC) brings"), std::string::npos) << note;
    // What the gas carries: given off by the water and brought by link 15,
    // leaving by link 8 and to the air at the unit.
    EXPECT_NEAR(given * water + w.gas, w.loads[3] + emission, 2e-3 * (w.loads[3] + emission));
}

// The barn plant of the gas-stream fixtures with its vent link (unit 5,
// line 6) led from the manure pit (unit 3), which forms ammonia from the
// cows' nitrogen, to the dairy barn. The pit's note counts what forms in it
// as what it is: before, the note took what forms for gas its vent links
// bring.
TEST(ShareSentences, ALivestockUnitsNoteCountsWhatFormsInIt) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetswith("gas-streams", "barn", sheets, {{6, 3, "3"}, {6, 4, "2"}});
    FacilityRun run("barn", sheets);
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    const sharenotes::UnitPart p = ownreport(s, 2, 3);
    ASSERT_EQ(std::string(trimright(s.calc.curcompound.name)), "ammonia");
    sharenotes::expectnoteaddsup(p);
    static const std::regex formed("\\(" + sharenotes::number + " g/s in its water, " + sharenotes::number + " g/s formed in it\\)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(p.note, m, formed)) << p.note;
    EXPECT_EQ(p.note.find("in the gas that its vent links bring"), std::string::npos) << p.note;
    const resultrec& pit = s.calc.unitresults[3];
    EXPECT_NEAR(std::stod(m[2]), pit.unittrans - pit.vup, sharenotes::loadprint * pit.unittrans);
}

} // namespace
} // namespace tarven::testing
