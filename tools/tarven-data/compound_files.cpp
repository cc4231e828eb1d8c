// The compound databases master.ch7 and masterLKS.ch7, the class defaults
// defprop.cwp and the Henry's-law references cmpref.cwp, from
//   compounds_master.tsv     the shipped compounds with their published values
//   compounds_fixed.tsv      the records other parts of the program read by number
//   compounds_constants.tsv  constants of the diffusivity correlations
//   defprop_classes.tsv      the ten compound classes
//   cmpref_sources.tsv       the Henry's-law reference texts
//   smiles_fragments.tsv     the fragment table (group codes from SMILES)
// Every conversion from the published units is here; the sources say which.
#include "smiles_source.h"
#include "tsv.h"

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "platform/codepage.h"
#include "properties/cas.h"
#include "properties/compounddb.h"
#include "core/compoundrec.h"
#include "properties/groupcode.h"
#include "properties/smilestocode.h"
#include "unifac/mixture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::datagen {

namespace {

constexpr long kLastRecord = 3999;                    // the editing window writes records 1 to 3999
// Pressures go from Pa to mmHg by the factor 760 / 101325, and Henry's law values from Pa to atm
// by dividing by 101325.
constexpr double kPaPerAtm = 101325.0;
constexpr double kMmHgPerAtm = 760.0;
constexpr double kWaterMolarDensity = 55344.59;       // mol/m3, the reference tables' Henry conversion
constexpr double kKelvinOffset = 273.15;
constexpr double kT25 = 298.15;

// Holds the constants by name, looked up with the call operator as in k("pressure_bar"). A missing
// name throws when it is first asked for, so a constant used only for some compounds is missed
// only once such a compound comes up.
struct Constants {
    std::map<std::string, double> v;
    double operator()(const std::string& name) const {
        auto it = v.find(name);
        if (it == v.end()) throw DataError(std::string("compounds_constants.tsv: constant ") + name + " is missing");
        return it->second;
    }
};

Constants readConstants(const Context& ctx) {
    Constants c;
    const auto table = TsvTable::read(ctx.source("compounds_constants.tsv"), {"name", "value", "source"});
    for (const auto& row : table.rows()) {
        if (row.empty("source")) row.fail("constant without a source");
        // emplace leaves an existing entry alone and reports false, which is how a second row with
        // the same name is caught instead of silently winning or losing.
        if (!c.v.emplace(row.text("name"), row.number("value")).second) row.fail("constant defined twice");
    }
    return c;
}

// A group or count of a group list: a whole number from 1 to 999 (far above
// any group number or count a code can carry, which codeOf checks).
std::optional<int> groupListNumber(std::string_view text) {
    const std::optional<double> v = wholenumber(text);
    // wholenumber hands back a double, so fractions are refused here, and the bounds are tested
    // before the cast to int.
    if (!v || *v != std::floor(*v) || *v < 1 || *v > 999) return std::nullopt;
    return static_cast<int>(*v);
}

// "1:2 9:5" in the published numbering (or, with `published` false, in this
// program's) -> groups and counts in this program's numbering; nothing when a
// subgroup has no group here.
std::optional<std::map<int, int>> publishedGroups(const TsvRow& row, const std::string& text, bool published) {
    std::map<int, int> out;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        // Without a colon both numbers stay empty and the row fails. For "9:5" the colon is at 1,
        // so the group is 9 and the count 5.
        const std::size_t colon = item.find(':');
        const std::optional<int> g = colon == std::string::npos ? std::nullopt : groupListNumber(item.substr(0, colon));
        const std::optional<int> n = colon == std::string::npos ? std::nullopt : groupListNumber(item.substr(colon + 1));
        if (!g || !n) row.fail("group list item \"" + item + "\" is not group:count");
        const int group = published ? programGroup(*g) : *g;
        // One subgroup without a counterpart drops the whole list, not just the item, since a code
        // built from the remaining groups would describe another molecule.
        if (group == 0) return std::nullopt;
        // A group that comes up again adds to its count, also when two published subgroups map to
        // the same group here: "1:2 1:3" read with `published` false gives group 1 five times.
        out[group] += *n;
    }
    return out;
}

// Builds the group code from a group-to-count map. The map hands the groups over in ascending
// order, so the order in the source text has no influence; slots beyond the last group stay 0. An
// empty map, more groups than kCodeSlots or a refusal by buildcode gives nothing, and the caller
// decides whether that is an error.
std::optional<std::string> codeOf(const std::map<int, int>& groups) {
    if (groups.empty() || groups.size() > static_cast<std::size_t>(kCodeSlots)) return std::nullopt;
    std::array<int, kCodeSlots> g{};
    std::array<double, kCodeSlots> c{};
    int k = 0;
    for (const auto& [group, count] : groups) {
        g[static_cast<std::size_t>(k)] = group;
        c[static_cast<std::size_t>(k)] = count;
        ++k;
    }
    BuiltCode built = buildcode(g, c);
    if (!built.ok) return std::nullopt;
    return built.code;
}

// Takes its own copy because it sorts. An even count gives the mean of the middle two: 1, 2, 4, 10
// gives (2 + 4) / 2 = 3. An empty list gives 0, the same value the records carry where nothing is
// known.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Records 1 to 6 and 8 take no compound: a mixture names database record n
// by the identifier -n, and those identifiers name a built-in solvent or the
// reference oil, so the compound could never enter a mixture.
void refuseUnnameableRecord(const TsvRow& row, long n) {
    if (unifac::namesDatabaseRecord(n)) return;
    const std::string id = std::to_string(n);
    row.fail("record " + id + " cannot hold a compound: identifier -" + id + " of a mixture names " +
             (-n == unifac::kOilReference ? "the reference oil" : "a built-in solvent") + ", not this record");
}

// The two records of one compound, which share a number: master goes to the main database,
// extended to the same position of the second one.
struct Built {
    compoundrec master;
    compoundrec extended;
};

} // namespace

// Derives a group code from a SMILES string, or nothing when the string is not fully accounted
// for. Besides the two refusal flags, a zero first count in the group row refuses it, and so does
// any letter other than x, or a #, still standing in the working text, because part of the
// structure then has no group.
std::optional<std::string> smilesGroupCode(const std::string& smiles, const SmilesFragTable& frags) {
    if (smiles.empty()) return std::nullopt;
    GroupRow row;
    SmilesCode sc = smilestocode(smiles, frags, row);
    if (sc.tooManyGroups || sc.codeUnfit || row.counts[1] == 0) return std::nullopt;
    for (char ch : sc.working)
        if ((std::isalpha(static_cast<unsigned char>(ch)) && ch != 'x') || ch == '#') return std::nullopt;
    return sc.workcode;
}

// Collects both records of each compound in recs, then packs them. The order matters:
// compounds_master.tsv fills recordOfCas, which the fixed rows and the odour rows look up; the
// odour data is added to extended records already filled; and the class medians come last, when
// the master values are complete.
void generateCompoundFiles(const Context& ctx) {
    const Constants k = readConstants(ctx);
    const SmilesFragTable frags = readSmilesFragments(ctx);

    // Henry's-law references.
    std::map<std::string, int> hlrefOf;
    std::vector<std::string> refTexts;
    const auto refTable = TsvTable::read(ctx.source("cmpref_sources.tsv"), {"record", "text", "source"});
    for (const auto& row : refTable.rows()) {
        const long n = row.integer("record", 1, 256);
        // Numbers without a gap make the position in refTexts equal to the record number less 1,
        // which the file layout at the end relies on.
        if (n != static_cast<long>(refTexts.size()) + 1) row.fail("records must follow each other from 1");
        // The limit is the width of one slot in cmpref.cwp; the texts are written there back to
        // back, 40 bytes each.
        if (row.text("text").size() > 40) row.fail("a reference text has at most 40 characters");
        refTexts.push_back(row.text("text"));
        // Compounds store the reference counted from 0, so records 1 to 256 become 0 to 255 and
        // just fit the byte of hlref. Should two rows name the same source, the later one is used.
        if (!row.empty("source")) hlrefOf[row.text("source")] = static_cast<int>(n - 1);
    }

    // Classes.
    std::vector<std::pair<char, std::string>> classes;
    const auto classTable = TsvTable::read(ctx.source("defprop_classes.tsv"), {"record", "letter", "name"});
    for (const auto& row : classTable.rows()) {
        const long n = row.integer("record", 1, 10);
        const std::string& letter = row.text("letter");
        if (n != static_cast<long>(classes.size()) + 1) row.fail("classes must follow each other from 1");
        if (letter.size() != 1 || !std::isupper(static_cast<unsigned char>(letter[0]))) row.fail("the class letter must be one capital letter");
        for (const auto& c : classes)
            if (c.first == letter[0]) row.fail("class letter " + letter + " used twice");
        classes.emplace_back(letter[0], row.text("name"));
    }
    // The rows are already held to 1 to 10 in sequence, so this catches a table that stops early.
    if (classes.size() != 10) throw DataError(ctx.source("defprop_classes.tsv") + ": ten classes are needed");
    // Tests the length first, so that code[0] is read only from a text of exactly one character;
    // an empty class fails too.
    auto knownClass = [&](const TsvRow& row, const std::string& code) {
        if (code.size() != 1 || std::none_of(classes.begin(), classes.end(), [&](const auto& c) { return c.first == code[0]; }))
            row.fail("class \"" + code + "\" is not a letter of defprop_classes.tsv");
    };

    std::map<long, Built> recs;
    std::map<std::string, long> recordOfCas;
    // Opens a record under a number not yet taken. The test must come before recs[n], which
    // creates the entry. The returned reference stays good while further records are added, since
    // a std::map does not move its elements.
    auto fresh = [&](const TsvRow& row, long n) -> Built& {
        if (recs.count(n)) row.fail("record " + std::to_string(n) + " defined twice");
        Built& b = recs[n];
        b.master.number = b.extended.number = static_cast<std::int16_t>(n);
        return b;
    };
    // casconvert works on a copy of the text and delivers the packed form, which is then brought
    // to the width of the field.
    auto setCas = [&](const TsvRow& row, compoundrec& rec, const std::string& cas) {
        std::string text = cas, packed;
        if (!casconvert(0, text, packed)) row.fail("CAS number " + cas + " does not fit the record");
        rec.cas = fixedText(packed, compoundfield::casWidth);
    };

    const double air = k("air_diffusion_volume"), mAir = k("air_molar_mass");
    // The part of the Wilke-Chang equation that is the same for every compound, worked out once.
    // Only the division by the molar volume to the power 0.6 is left for the row.
    const double wcFactor = k("wilke_chang_constant") * std::sqrt(k("water_association_factor") * k("water_molar_mass")) *
                            k("temperature_K") / k("water_viscosity_cP");

    auto master = TsvTable::read(ctx.source("compounds_master.tsv"),
                                 {"record", "cas", "name", "class", "hap", "smiles", "mw", "mw_source", "rho_kg_m3", "rho_source", "tb_K",
                                  "tb_source", "antoine_A", "antoine_B_K", "antoine_C_K", "antoine_Tmin_K", "antoine_Tmax_K",
                                  "antoine_source", "dippr_C1", "dippr_C2", "dippr_C3", "dippr_C4", "dippr_C5", "dippr_Tmin_K",
                                  "dippr_Tmax_K", "dippr_source", "logkow", "logkow_source", "henry_Hxp_Pa",
                                  "henry_source", "henry_tdep_A", "henry_tdep_B_K", "henry_tdep_source", "fuller_volume", "vb_m3_mol",
                                  "diffusion_source", "unifac_published"});
    for (const auto& row : master.rows()) {
        const long n = row.integer("record", 1, kLastRecord);
        refuseUnnameableRecord(row, n);
        Built& b = fresh(row, n);
        compoundrec& r = b.master;
        // A value needs its source; a source without a value is a slip too.
        auto valued = [&](const char* value, const char* source) {
            // The two cells must be both filled or both empty; the result tells whether there is a
            // value to use.
            if (row.empty(value) != row.empty(source)) row.fail(std::string(value) + " and " + source + " must be given together");
            return !row.empty(value);
        };
        r.name = fixedText(utf8ToCp1252(row.text("name")), compoundfield::nameWidth);
        knownClass(row, row.text("class"));
        r.classcode = fixedText(row.text("class"), compoundfield::classcodeWidth);
        if (row.text("cas").empty()) row.fail("a compound needs its CAS number");
        // The key is the CAS number as written in the source, not its packed form, so the fixed
        // and odour tables must spell it the same way to find the compound.
        if (!recordOfCas.emplace(row.text("cas"), n).second) row.fail("CAS number " + row.text("cas") + " listed twice");
        setCas(row, r, row.text("cas"));
        r.hapflag = static_cast<std::int16_t>(row.integer("hap", 0, 1));
        if (valued("mw", "mw_source")) r.mw = static_cast<float>(row.number("mw"));
        // From kg/m3 to g/cm3: 998 becomes 0.998.
        if (valued("rho_kg_m3", "rho_source")) r.density = static_cast<float>(row.number("rho_kg_m3") / 1000.0);
        if (valued("tb_K", "tb_source")) r.bp = static_cast<float>(row.number("tb_K") - kKelvinOffset);
        if (valued("logkow", "logkow_source")) r.logkow = static_cast<float>(row.number("logkow"));

        // The vapour pressure at 25 C comes from the set whose range holds
        // 298.15 K, the Antoine set first; a set used outside its range only
        // when neither holds it (the reference table's own order of
        // preference). The Antoine constants go into the record in any case.
        auto covers = [&](const char* lo, const char* hi) { return row.number(lo) <= kT25 && kT25 <= row.number(hi); };
        std::optional<double> antoineVp, dipprVp;
        bool antoineCovers = false, dipprCovers = false;
        if (valued("antoine_A", "antoine_source")) {
            // The published set gives log10 of the pressure in Pa. Changing to mmHg adds log10(760
            // / 101325) = -2.1249 to A and leaves B alone: 10.1962 becomes 8.0713.
            const double a = row.number("antoine_A") + std::log10(kMmHgPerAtm / kPaPerAtm);
            const double bb = row.number("antoine_B_K");
            // Moves the temperature scale from K to degrees C: C = -39.72 becomes 233.43, so that
            // 25 + c equals 298.15 + C.
            const double c = row.number("antoine_C_K") + kKelvinOffset;
            // At a sum of 0 the formula divides by zero, and below 0 it is past its pole, where
            // the pressure has no meaning.
            if (25.0 + c <= 0) row.fail("the Antoine set has no value at 25 C");
            r.antoinea = static_cast<float>(a);
            r.antoineb = static_cast<float>(bb);
            r.antoinec = static_cast<float>(c);
            // Uses the double values, not the rounded ones in the record. With A = 8.0713, B =
            // 1730.63 and C = 233.43 it gives 10^(8.0713 - 6.6967), about 23.7 mmHg.
            antoineVp = std::pow(10.0, a - bb / (25.0 + c));
            antoineCovers = covers("antoine_Tmin_K", "antoine_Tmax_K");
        }
        if (valued("dippr_C1", "dippr_source")) {
            const double t = kT25;
            // This set gives the natural logarithm of the pressure in Pa, with T in K, so the
            // result goes through exp and is then scaled to mmHg.
            const double lnp = row.number("dippr_C1") + row.number("dippr_C2") / t + row.number("dippr_C3") * std::log(t) +
                               row.number("dippr_C4") * std::pow(t, row.number("dippr_C5"));
            dipprVp = std::exp(lnp) * kMmHgPerAtm / kPaPerAtm;
            dipprCovers = covers("dippr_Tmin_K", "dippr_Tmax_K");
        }
        double vp = 0;
        // Antoine 300 to 400 K with DIPPR 250 to 500 K takes DIPPR, the only one holding 298.15 K.
        // With DIPPR from 310 K neither holds it and Antoine is used. Without any set vp stays 0.
        if (antoineVp && (antoineCovers || !dipprCovers))
            vp = *antoineVp;
        else if (dipprVp)
            vp = *dipprVp;
        // Catches an overflow of pow or exp as well as a NaN. A plain 0 passes, because it stands
        // for a compound without a vapour pressure set.
        if (!std::isfinite(vp) || vp < 0) row.fail("the vapour pressure at 25 C is not a finite positive number");
        r.vp25 = static_cast<float>(vp);

        std::optional<double> tdep;
        // exp(A + B / T) is a Henry constant in Pa, so it takes the same two divisions as
        // henry_Hxp_Pa below. It is kept apart because the extended record gets it even when the
        // master record uses the other value.
        if (valued("henry_tdep_A", "henry_tdep_source"))
            tdep = std::exp(row.number("henry_tdep_A") + row.number("henry_tdep_B_K") / kT25) / kWaterMolarDensity / kPaPerAtm;
        auto refOf = [&](const char* col) {
            auto it = hlrefOf.find(row.text(col));
            if (it == hlrefOf.end()) row.fail("Henry's law source " + row.text(col) + " has no text in cmpref_sources.tsv");
            return static_cast<std::uint8_t>(it->second);
        };
        if (valued("henry_Hxp_Pa", "henry_source")) {
            // Pa divided by mol/m3 and by Pa per atm gives atm m3/mol: 3.0e7 Pa becomes 542.06 Pa
            // m3/mol and then 0.00535. This value has precedence; the temperature-dependent one
            // stands in only where it is absent, and hlref follows whichever was used.
            r.hl = static_cast<float>(row.number("henry_Hxp_Pa") / kWaterMolarDensity / kPaPerAtm);
            r.hlref = refOf("henry_source");
        } else if (tdep) {
            r.hl = static_cast<float>(*tdep);
            r.hlref = refOf("henry_tdep_source");
        }

        const bool diffusion = !row.empty("fuller_volume") || !row.empty("vb_m3_mol");
        // The two flags have opposite senses, so equal means wrong: inputs with an empty source,
        // or a source without any input.
        if (diffusion == row.empty("diffusion_source")) row.fail("diffusion inputs and diffusion_source must be given together");
        // Needs r.mw, set further up from the same row. Without a molar mass the compound gets no
        // diffusivity in air, and the division by r.mw is avoided.
        if (!row.empty("fuller_volume") && r.mw > 0) {
            // Fuller's combined molar mass, twice the reciprocal of the summed reciprocals: 78 and
            // 29 give 2 / (1/78 + 1/29) = 42.3.
            const double mab = 2.0 / (1.0 / r.mw + 1.0 / mAir);
            const double s = std::cbrt(row.number("fuller_volume")) + std::cbrt(air);
            r.dv = static_cast<float>(k("fuller_constant") * std::pow(k("temperature_K"), 1.75) / (k("pressure_bar") * std::sqrt(mab) * s * s));
        }
        if (!row.empty("vb_m3_mol")) {
            // The correlation takes cm3/mol: 9.6e-5 m3/mol becomes 96.
            const double vb = row.number("vb_m3_mol") * 1e6; // cm3/mol
            if (vb <= 0) row.fail("vb_m3_mol is not positive");
            r.dl = static_cast<float>(wcFactor / std::pow(vb, 0.6));
        }

        std::optional<std::string> code;
        // The published groups go first. If they are absent, include one unknown here or do not
        // fit a code, the SMILES string is tried; if that fails as well, the compound simply has
        // no group code.
        if (!row.empty("unifac_published")) {
            if (auto g = publishedGroups(row, row.text("unifac_published"), true)) code = codeOf(*g);
        }
        if (!code) code = smilesGroupCode(row.text("smiles"), frags);
        if (code) codetorecord(*code, r);

        // The extended record repeats only the name and CAS number and carries the second Henry's
        // law value; the odour data is added later.
        compoundrec& x = b.extended;
        x.name = r.name;
        x.cas = r.cas;
        if (tdep) x.hl = static_cast<float>(*tdep); // the second Henry's law value
    }

    const auto fixed = TsvTable::read(ctx.source("compounds_fixed.tsv"),
                                      {"record", "role", "in_master", "name", "cas", "class", "mw", "groups", "kind", "hydroka"});
    for (const auto& row : fixed.rows()) {
        const long n = row.integer("record", 1, kLastRecord);
        if (row.empty("role")) row.fail("a fixed record needs its role");
        const std::string& in = row.text("in_master");
        Built* b = nullptr;
        if (in == "yes") {
            // A "yes" row adds no compound. It pins one to its number, so that moving it in
            // compounds_master.tsv stops the run instead of misleading code that reads the record
            // by number.
            auto it = recordOfCas.find(row.text("cas"));
            if (it == recordOfCas.end() || it->second != n)
                row.fail("compound " + row.text("cas") + " is not at record " + std::to_string(n) + " of compounds_master.tsv");
            b = &recs[n];
            if (!row.empty("class") || !row.empty("mw") || !row.empty("groups"))
                row.fail("a compound of compounds_master.tsv takes its values from there");
        } else if (in == "no") {
            // A blank record or a template may stand anywhere; a compound not.
            for (const char* column : {"cas", "class", "mw", "groups", "kind"})
                if (!row.empty(column)) refuseUnnameableRecord(row, n);
            // Fails as well when compounds_master.tsv already uses this number.
            b = &fresh(row, n);
            compoundrec& r = b->master;
            r.name = fixedText(row.text("name"), compoundfield::nameWidth);
            if (!row.empty("cas")) setCas(row, r, row.text("cas"));
            if (!row.empty("class")) {
                knownClass(row, row.text("class"));
                r.classcode = fixedText(row.text("class"), compoundfield::classcodeWidth);
            }
            if (!row.empty("mw")) r.mw = static_cast<float>(row.number("mw"));
            if (!row.empty("groups")) {
                auto g = publishedGroups(row, row.text("groups"), false);
                // The groups are in this program's numbering here, and there is no SMILES string
                // to fall back on, so a list that makes no code is an error.
                auto code = g ? codeOf(*g) : std::nullopt;
                if (!code) row.fail("the groups do not make a group code");
                codetorecord(*code, r);
            }
            b->extended.name = r.name;
            b->extended.cas = r.cas;
        } else {
            row.fail("in_master must be yes or no");
        }
        if (!row.empty("kind")) {
            const std::string& kind = row.text("kind");
            if (kind != "k" && kind != "b") row.fail("the kind letter is k (acid) or b (base)");
            if (row.empty("hydroka")) row.fail("a kind letter needs its Ka");
            // Applies to both "yes" and "no" rows; the letter and its Ka go into the master record
            // only.
            b->master.tail[5] = kind[0];
            b->master.hydroka = static_cast<float>(row.number("hydroka"));
        }
    }
    // Either table may supply these records. As the check leaves recs with at least these entries,
    // the last key can be read below without a test for an empty map.
    for (long n : {1L, 2L, 8L, 75L, 95L, 466L, 592L, 763L, 981L})
        if (!recs.count(n)) throw DataError(ctx.source("compounds_fixed.tsv") + ": record " + std::to_string(n) + " has no role row");

    // Odour thresholds (mg/m3) and descriptions of the extended records, by
    // CAS number; a row without a CAS number or threshold, or whose compound
    // is not shipped, gives nothing.
    const auto odour = TsvTable::read(ctx.source("odour_thresholds.tsv"), {"cas", "threshold_mg_per_m3", "odour_description"});
    std::map<std::string, int> odourRowOfCas;
    for (const auto& row : odour.rows()) {
        if (row.empty("cas") || row.empty("threshold_mg_per_m3")) continue;
        // Tested before the compound is looked up, so a duplicate is refused even for a compound
        // that is not shipped.
        if (!odourRowOfCas.emplace(row.text("cas"), row.line()).second) row.fail("CAS number " + row.text("cas") + " listed twice");
        const double threshold = row.number("threshold_mg_per_m3");
        // Written as a negation so that a NaN is refused too.
        if (!(threshold > 0)) row.fail("an odour threshold must be above 0");
        const std::string& description = row.text("odour_description");
        if (description.size() > compoundfield::code1Width) row.fail("an odour description has at most 14 characters");
        // The loop variable is unsigned so that bytes from 0x80 up compare as large values, not as
        // negative ones.
        for (unsigned char ch : description)
            if (ch < 0x20 || ch > 0x7e) row.fail("an odour description is plain ASCII text");
        auto it = recordOfCas.find(row.text("cas"));
        if (it == recordOfCas.end()) continue;
        // Starts from the record as built so far and changes just the two odour fields before
        // packing it back.
        ExtendedCompoundData x = extendedFromRecord(recs[it->second].extended);
        x.odourthreshold = static_cast<float>(threshold);
        x.odour = description;
        extendedToRecord(x, recs[it->second].extended);
    }

    // Both files have every record from 1 to the last one; a gap is a blank
    // record carrying its number.
    const long last = recs.rbegin()->first;
    // Record n begins at (n - 1) times the record length, so readers can find it by number alone;
    // both files have the same size.
    Bytes masterBytes(static_cast<std::size_t>(last) * kCompoundRecLength);
    Bytes extendedBytes(masterBytes.size());
    for (long n = 1; n <= last; ++n) {
        Built b;
        if (auto it = recs.find(n); it != recs.end()) b = it->second;
        // Needed for the gaps, where the default-built pair has not been given its number by
        // fresh.
        b.master.number = b.extended.number = static_cast<std::int16_t>(n);
        const std::size_t off = static_cast<std::size_t>(n - 1) * kCompoundRecLength;
        packCompound(b.master, std::span<std::uint8_t>(masterBytes).subspan(off, kCompoundRecLength));
        packCompound(b.extended, std::span<std::uint8_t>(extendedBytes).subspan(off, kCompoundRecLength));
    }
    ctx.writeData(CompoundDatabases::kMasterName, masterBytes);
    ctx.writeData(CompoundDatabases::kExtendedName, extendedBytes);

    // Class defaults: medians of the shipped compounds of each class.
    Bytes defBytes(classes.size() * kCompoundRecLength);
    for (std::size_t c = 0; c < classes.size(); ++c) {
        std::vector<double> mw, density, vp, hl;
        for (const auto& [n, b] : recs) {
            const compoundrec& r = b.master;
            // A record with a blank CAS field is no compound and must not weigh in the medians,
            // even if it carries a class letter.
            if (r.classcode[0] != classes[c].first || r.cas == std::string(compoundfield::casWidth, ' ')) continue;
            // Zero means unknown, so it is left out of each list; counted in, it would pull the
            // median down. Each property therefore may rest on a different number of compounds.
            if (r.mw > 0) mw.push_back(r.mw);
            if (r.density > 0) density.push_back(r.density);
            if (r.vp25 > 0) vp.push_back(r.vp25);
            if (r.hl > 0) hl.push_back(r.hl);
        }
        compoundrec d;
        d.number = static_cast<std::int16_t>(c + 1);
        d.name = fixedText(classes[c].second, compoundfield::nameWidth);
        d.classcode = fixedText(std::string(1, classes[c].first), compoundfield::classcodeWidth);
        // A class in which no compound has the property gets 0 here, from the empty list.
        d.mw = static_cast<float>(median(mw));
        d.density = static_cast<float>(median(density));
        d.vp25 = static_cast<float>(median(vp));
        d.hl = static_cast<float>(median(hl));
        packCompound(d, std::span<std::uint8_t>(defBytes).subspan(c * kCompoundRecLength, kCompoundRecLength));
    }
    ctx.writeData("defprop.cwp", defBytes);

    Bytes refBytes(refTexts.size() * 40);
    // Text i lands at i * 40, the slot that an hlref of i points to.
    for (std::size_t i = 0; i < refTexts.size(); ++i) putText(refBytes, i * 40, 40, refTexts[i]);
    ctx.writeData("cmpref.cwp", refBytes);
}

} // namespace tarven::datagen
