// The sentences under a unit's result lines that say where all that enters
// it goes, read back from the reports as a reader adds them: in the unit's
// own report (the pop-up's View) and in "Detailed unit calculations", for
// every unit and compound of the municipal works with odour control, the
// town and the refinery with loops of vent links. Their shares add up to 1,
// each is its load over what enters, and the figures they name are those of
// the lines above them.
#include "facilityrun.h"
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

// A share as the reports print it (fmtnum: five significant digits, four
// in exponent form) is within this of its value.
constexpr double shareprint = 5e-6;
// A load (four significant digits) within this share of its value.
constexpr double loadprint = 5e-4;

// One unit's part of a report: its result lines and the note under them.
struct UnitPart {
    int unit = 0;
    std::vector<std::string> lines;
    std::string note; // the note's wrapped lines joined
};

bool startswith(const std::string& l, const std::string& p) { return l.rfind(p, 0) == 0; }

// The value of the result line `caption` (its caption from column 4, its
// value from column 45); NaN when the part has none.
double resultline(const UnitPart& p, const std::string& caption) {
    for (const std::string& l : p.lines)
        if (l.size() > 44 && std::string(trimends(l.substr(0, 44))) == caption) return leadingnumber(l.substr(44));
    return std::nan("");
}
// The number after `prefix` at the start of a line; NaN when none.
double linevalue(const UnitPart& p, const std::string& prefix) {
    for (const std::string& l : p.lines)
        if (startswith(l, prefix)) return leadingnumber(l.substr(prefix.size()));
    return std::nan("");
}

// The note of a part: the line that opens it and the indented lines it
// wraps onto.
std::string noteof(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!startswith(lines[i], "The fractions above") && !startswith(lines[i], "All the compound")) continue;
        std::string text = lines[i];
        for (++i; i < lines.size() && startswith(lines[i], "  ") && !startswith(lines[i], "   "); ++i)
            text += " " + std::string(trimends(lines[i]));
        return text;
    }
    return {};
}

// The units' parts of "Detailed unit calculations", each from its heading.
std::vector<UnitPart> detailparts(const std::vector<std::string>& lines) {
    std::vector<UnitPart> parts;
    for (const std::string& l : lines) {
        if (startswith(l, "DETAILED CALCULATIONS at Unit")) {
            parts.push_back({static_cast<int>(leadingnumber(l.substr(29))), {}, {}});
            continue;
        }
        if (!parts.empty()) parts.back().lines.push_back(l);
    }
    for (UnitPart& p : parts) p.note = noteof(p.lines);
    return parts;
}

const std::string number = R"(([-0-9.]+(?:e[-+][0-9]+)?))";

// The sentence of all that enters, read back: what enters (in the water,
// in the gas and formed in the unit) and each share with its load.
struct Whole {
    bool found = false;
    double enters = 0, water = 0, gas = 0, formed = 0;
    std::vector<double> shares, loads;
    std::vector<std::string> what; // the words after each share
};
Whole wholeof(const std::string& note) {
    Whole w;
    static const std::regex head("All the compound that enters the unit, " + number + " g/s \\(" + number +
                                 " g/s in its water(?:, " + number + " g/s in the gas that [^),]*)?(?:, " + number +
                                 " g/s formed in it)?\\), goes: (.*): the shares add up to 1\\.$");
    std::smatch m;
    if (!std::regex_search(note, m, head)) return w;
    w.found = true;
    w.enters = std::stod(m[1]);
    w.water = std::stod(m[2]);
    w.gas = m[3].matched ? std::stod(m[3]) : 0.0;
    w.formed = m[4].matched ? std::stod(m[4]) : 0.0;
    // A share, its load and its words, up to the next share.
    static const std::regex part(number + " \\(" + number + " g/s\\)(.*?)(?=(?:,| and) " + number + " \\(|$)");
    const std::string rest = m[5];
    for (std::sregex_iterator i(rest.begin(), rest.end(), part), end; i != end; ++i) {
        w.shares.push_back(std::stod((*i)[1]));
        w.loads.push_back(std::stod((*i)[2]));
        w.what.push_back((*i)[3]);
    }
    return w;
}

// The note of a part adds up, as a reader adds it from the report's own
// lines.
void expectnoteaddsup(const UnitPart& p) {
    SCOPED_TRACE("unit " + std::to_string(p.unit) + ": " + p.note);
    const Whole w = wholeof(p.note);
    ASSERT_TRUE(w.found);
    ASSERT_GE(w.shares.size(), 2u);
    // What enters is its water, its gas and what forms in it.
    // Each printed load is off by at most loadprint of itself.
    EXPECT_NEAR(w.water + w.gas + w.formed, w.enters, loadprint * (w.water + w.gas + w.formed + w.enters));
    double shares = 0, loads = 0;
    for (std::size_t k = 0; k < w.shares.size(); ++k) {
        shares += w.shares[k];
        loads += w.loads[k];
        // Each share is its load over what enters.
        EXPECT_NEAR(w.shares[k], w.loads[k] / w.enters, shareprint + 2 * loadprint * w.shares[k]) << w.what[k];
    }
    EXPECT_NEAR(shares, 1.0, shareprint * static_cast<double>(w.shares.size()));
    EXPECT_NEAR(loads, w.enters, loadprint * (loads + w.enters));
    // The first share is what is emitted at the unit: the emission line.
    ASSERT_NE(w.what[0].find("to the air at the unit"), std::string::npos);
    const double emission = resultline(p, "emission, g/s");
    if (!std::isnan(emission)) {
        EXPECT_NEAR(w.loads[0], emission, loadprint * emission + 1e-12);
    }

    // A treatment unit's share given off to its gas is the figure of its
    // line of that name, of the load the note names, which is what the
    // inlet data give as entering in the water (with the gas of its vent
    // links where its model takes that in).
    static const std::regex given("shares of the " + number + " g/s.*? Of them " + number + " \\(" + number +
                                  " g/s\\) is the fraction given off to the unit's gas");
    std::smatch m;
    if (!std::regex_search(p.note, m, given)) return;
    const double base = std::stod(m[1]), share = std::stod(m[2]), load = std::stod(m[3]);
    EXPECT_EQ(share, resultline(p, "fraction given off to the unit's gas"));
    EXPECT_NEAR(load, share * base, loadprint * load + 1e-12);
    // (The unit's own report gives it in its inlet data.)
    const double water = linevalue(p, "compound rate into the unit ");
    const bool takesgas = p.note.find("that its model works on") != std::string::npos;
    if (!std::isnan(water)) {
        EXPECT_NEAR(base, takesgas ? water + w.gas : water, loadprint * base);
    }
}

// Every note of the parts adds up; how many notes there were.
int expectnotesaddup(const std::vector<UnitPart>& parts) {
    int notes = 0;
    for (const UnitPart& p : parts) {
        if (p.note.empty()) continue;
        ++notes;
        expectnoteaddsup(p);
    }
    return notes;
}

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
UnitPart ownreport(Session& s, int compound, int unit) {
    const std::vector<std::string> lines = unitreport(s, compound, unit);
    return {unit, lines, noteof(lines)};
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
            EXPECT_GE(expectnotesaddup(notes(s, c)), p.notes);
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
        return detailparts(shownlines(s.report));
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
        std::vector<UnitPart> parts;
        for (int u = 1; u <= s.project.unitcount; ++u) {
            s.window.selectedunit = static_cast<std::int16_t>(u);
            reports::unitdetailreport(c);
            const std::vector<std::string> lines = shownlines(s.report);
            parts.push_back({u, lines, noteof(lines)});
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
    const UnitPart p = ownreport(*run->s, 1, 12);
    const std::string& note = p.note;
    const double water = linevalue(p, "compound rate into the unit ");
    const double given = resultline(p, "fraction given off to the unit's gas");
    const double emission = resultline(p, "emission, g/s");
    EXPECT_NEAR(water, 0.007142, 0.0000005);
    EXPECT_NEAR(given, 0.05704, 0.000005);
    EXPECT_NE(note.find("The fractions above are shares of the 0.007142 g/s that enter the unit in its water. Of them "
                        "0.05704 (4.074e-04 g/s) is the fraction given off to the unit's gas; the 3.533e-05 g/s that "
                        "its vent links bring pass through into that gas."),
              std::string::npos)
        << note;
    const Whole w = wholeof(note);
    ASSERT_TRUE(w.found) << note;
    EXPECT_EQ(w.enters, 0.007177);
    ASSERT_EQ(w.what.size(), 4u) << note;
    EXPECT_NE(w.what[2].find("down vent link 8 (PC air to basin) on to unit 2 (aeration basin)"), std::string::npos);
    // What the gas carries: given off by the water and brought by link 15,
    // leaving by link 8 and to the air at the unit.
    EXPECT_NEAR(given * water + w.gas, w.loads[2] + emission, 2e-3 * (w.loads[2] + emission));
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
    const UnitPart p = ownreport(s, 2, 3);
    ASSERT_EQ(std::string(trimright(s.calc.curcompound.name)), "ammonia");
    expectnoteaddsup(p);
    static const std::regex formed("\\(" + number + " g/s in its water, " + number + " g/s formed in it\\)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(p.note, m, formed)) << p.note;
    EXPECT_EQ(p.note.find("in the gas that its vent links bring"), std::string::npos) << p.note;
    const resultrec& pit = s.calc.unitresults[3];
    EXPECT_NEAR(std::stod(m[2]), pit.unittrans - pit.vup, loadprint * pit.unittrans);
}

} // namespace
} // namespace tarven::testing
