// UNIFAC group data: UNIFAC.CH7, fragmentdata.CH7 and fragmentdata2.CH7 from
//   unifac_elements.tsv      atomic weights for the group formulas
//   unifac_groups.tsv        one row per group: name, main group, R and Q (or
//                            the groups whose R and Q add up to them), formula
//   unifac_interactions.tsv  published main-group parameters a(m, n)
//   fragment_values.tsv      further per-group values of the fragment records
//
// Computed here: each group's molecular weight and carbon and chlorine mass
// fractions from its formula, and the aqueous rows and water parameters of the
// fragment records from the main-group parameters (the standard parameters).
#include "generator.h"
#include "tsv.h"

#include "core/fixedrec.h"
#include "unifac/groupdata.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarven::datagen {

namespace {
using namespace tarven::unifac;

// Water's place in the group table. The interaction parameters are keyed by main group, so the
// main group in that row is looked up before use.
constexpr int kWaterGroup = 17;

// One row of unifac_groups.tsv. For a composed group r and q stay empty until the second pass of
// readGroups; after it each group has both.
struct Group {
    int number = 0;
    std::string name;
    int main = 0;
    std::optional<double> r, q;
    bool direct = false; // R and Q given in the row, not composed
    std::string composition;
    std::string formula;
    // Carbon and chlorine are masses here; they become fractions only when the files are written,
    // by dividing by mw.
    double mw = 0, carbon = 0, chlorine = 0; // g/mol of the group, and of its C and Cl
};

// Maps each element symbol to its atomic weight. Weights must be above zero, which keeps each
// group's mass above zero and the later divisions by it defined.
std::map<std::string, double> readElements(const Context& ctx) {
    auto table = TsvTable::read(ctx.source("unifac_elements.tsv"), {"element", "atomic_weight", "source"});
    std::map<std::string, double> out;
    for (const auto& row : table.rows()) {
        const std::string& el = row.text("element");
        if (el.empty()) row.fail("empty element symbol");
        if (row.empty("source")) row.fail("no source for the atomic weight of " + el);
        double w = row.number("atomic_weight");
        if (w <= 0) row.fail("atomic weight of " + el + " is not positive");
        if (!out.emplace(el, w).second) row.fail("element " + el + " defined twice");
    }
    return out;
}

// "C2H3O2" -> the group's mass and the mass of its carbon and chlorine.
void weighFormula(const TsvRow& row, const std::map<std::string, double>& elements, Group& g) {
    const std::string& f = g.formula;
    if (f.empty()) row.fail("group " + std::to_string(g.number) + " has no formula");
    std::size_t i = 0;
    while (i < f.size()) {
        // Each turn reads one capital, at most one small letter and an optional count. "CH2Cl"
        // gives C once, H twice and Cl once: the small letter is taken before the symbol is looked
        // up, so chlorine is not mistaken for carbon. An element may occur several times, as its
        // masses add up.
        if (f[i] < 'A' || f[i] > 'Z') row.fail("formula \"" + f + "\": element symbol expected at \"" + f.substr(i) + "\"");
        std::string sym(1, f[i++]);
        if (i < f.size() && f[i] >= 'a' && f[i] <= 'z') sym += f[i++];
        long count = 1;
        if (i < f.size() && f[i] >= '0' && f[i] <= '9') {
            auto [ptr, ec] = std::from_chars(f.data() + i, f.data() + f.size(), count);
            // An explicit zero is refused, as is a count above 1000 or one too large for a long.
            // Without digits the count stays 1.
            if (ec != std::errc() || count <= 0 || count > 1000) row.fail("formula \"" + f + "\": bad atom count");
            i = static_cast<std::size_t>(ptr - f.data());
        }
        auto it = elements.find(sym);
        if (it == elements.end()) row.fail("formula \"" + f + "\": element " + sym + " has no atomic weight");
        double mass = it->second * static_cast<double>(count);
        g.mw += mass;
        if (sym == "C") g.carbon += mass;
        if (sym == "Cl") g.chlorine += mass;
    }
}

// Works in two passes: the first reads and weighs each row, the second works out the compositions.
// A composition can therefore name a group that is listed further down.
std::vector<Group> readGroups(const Context& ctx, const std::map<std::string, double>& elements) {
    auto table = TsvTable::read(ctx.source("unifac_groups.tsv"),
                                {"group", "name", "main_group", "R", "Q", "composition", "formula", "source"});
    std::vector<Group> groups(1); // slot 0 unused
    // Points into the table's rows, which do not change after reading, so that the second pass can
    // still name the line of a bad composition. The pointers hold only while table lives, that is,
    // within this function.
    std::vector<const TsvRow*> rowOf(1, nullptr);
    for (const auto& row : table.rows()) {
        Group g;
        g.number = static_cast<int>(row.integer("group", 1, kFragSlots - 1));
        // With slot 0 counted, the size is the number due next: 1 for the first row, 2 for the
        // second. This makes the group number the index in the vector, which the code below relies
        // on.
        if (g.number != static_cast<int>(groups.size()))
            row.fail("group " + std::to_string(g.number) + " where group " + std::to_string(groups.size()) +
                     " comes next (groups are listed 1, 2, 3, ... once each)");
        g.name = row.text("name");
        if (g.name.empty() || g.name.size() > kNameWidth)
            row.fail("group name \"" + g.name + "\" must have 1 to 12 characters");
        // UNIFAC.CH7 gets the name between double quotes in a comma-separated line, without any
        // escaping.
        if (g.name.find_first_of(",\"") != std::string::npos)
            row.fail("group name \"" + g.name + "\" must not hold a comma or a double quote");
        g.main = static_cast<int>(row.integer("main_group", 1, kMainGroupSlots - 1));
        g.r = row.optionalNumber("R");
        g.q = row.optionalNumber("Q");
        g.composition = row.text("composition");
        if (g.r.has_value() != g.q.has_value()) row.fail("R and Q are given together or not at all");
        // The two sides are equal in just the two wrong cases: R given along with a composition,
        // or neither given.
        if (g.r.has_value() == !g.composition.empty())
            row.fail("give either R and Q or a composition, not both and not neither");
        if (g.r && (*g.r < 0 || *g.q < 0)) row.fail("negative R or Q");
        g.direct = g.r.has_value();
        if (row.empty("source")) row.fail("group " + std::to_string(g.number) + " says nowhere where its numbers come from");
        g.formula = row.text("formula");
        weighFormula(row, elements, g);
        groups.push_back(std::move(g));
        rowOf.push_back(&row);
    }
    const int count = static_cast<int>(groups.size()) - 1;
    // The text file is written from groups 1 to kTextGroups without a further check, so a shorter
    // table must stop here.
    if (count < kTextGroups)
        throw DataError(table.path() + ": " + std::to_string(count) + " groups; at least " +
                        std::to_string(kTextGroups) + " are needed");

    // A composition sums the published R and Q of other groups: "11+19", "89-2-2".
    for (int k = 1; k <= count; ++k) {
        Group& g = groups[k];
        if (g.composition.empty()) continue;
        const TsvRow& row = *rowOf[k];
        double r = 0, q = 0;
        std::size_t i = 0;
        const std::string& c = g.composition;
        // Each turn takes a sign and a group number; only the first sign may be left out. "89-2-2"
        // starts at 0, adds the R of group 89 and subtracts that of group 2 twice, and Q goes the
        // same way.
        while (i < c.size()) {
            int sign = 1;
            if (c[i] == '+' || c[i] == '-') {
                sign = c[i] == '-' ? -1 : 1;
                ++i;
            } else if (i != 0) {
                row.fail("composition \"" + c + "\": '+' or '-' expected");
            }
            long ref = 0;
            auto [ptr, ec] = std::from_chars(c.data() + i, c.data() + c.size(), ref);
            // from_chars takes a minus sign itself, so "11--2" yields -2 for the second number,
            // which the range check below then refuses.
            if (ec != std::errc() || ptr == c.data() + i) row.fail("composition \"" + c + "\": group number expected");
            i = static_cast<std::size_t>(ptr - c.data());
            // Only groups with R and Q from their own row may be used. This rules out chains and a
            // group that names itself, and makes the order of the second pass irrelevant.
            if (ref < 1 || ref > count || !groups[ref].direct)
                row.fail("composition \"" + c + "\": group " + std::to_string(ref) + " has no R and Q of its own");
            r += sign * *groups[ref].r;
            q += sign * *groups[ref].q;
        }
        if (r <= 0 || q < 0) row.fail("composition \"" + c + "\" gives R or Q below zero");
        // The sums carry the four decimals of the published values.
        g.r = std::round(r * 1e4) / 1e4;
        g.q = std::round(q * 1e4) / 1e4;
    }
    return groups;
}

using Interactions = std::map<std::pair<int, int>, double>;

// The pair is ordered: a(m, n) and a(n, m) are separate entries, and giving one does not supply
// the other. Only the same ordered pair twice is an error.
Interactions readInteractions(const Context& ctx) {
    auto table =
        TsvTable::read(ctx.source("unifac_interactions.tsv"), {"main_group_m", "main_group_n", "a_mn_K", "source"});
    Interactions out;
    for (const auto& row : table.rows()) {
        int m = static_cast<int>(row.integer("main_group_m", 1, kMainGroupSlots - 1));
        int n = static_cast<int>(row.integer("main_group_n", 1, kMainGroupSlots - 1));
        if (m == n) row.fail("a(" + std::to_string(m) + "," + std::to_string(n) + ") of a main group with itself is 0");
        if (row.empty("source")) row.fail("no source for this parameter");
        if (!out.emplace(std::make_pair(m, n), row.number("a_mn_K")).second)
            row.fail("a(" + std::to_string(m) + "," + std::to_string(n) + ") given twice");
    }
    return out;
}

// The standard parameter a(m, n): 0 for m = n and for a pair without data.
double standardParam(const Interactions& a, int m, int n) {
    // The fragment records thus show a missing pair as a plain 0, whereas UNIFAC.CH7 marks it with
    // kMissingPairMarker.
    auto it = a.find({m, n});
    return it == a.end() ? 0.0 : it->second;
}

// Where fragment_values.tsv may put a value: a scalar field, an element of an
// array field, or a named element of frag2consts.
struct FieldRef {
    // At most one of the two pointers is set. Both null means an unknown name, and size counts
    // only for an array.
    float* scalar = nullptr;
    float* array = nullptr;
    int size = 0;
};

// The pointers lead into the records passed in, so these must stay where they are while the
// reference is used. Names, main group, R, Q, weight and mass fractions are not on the list, so
// fragment_values.tsv cannot replace them; the computed aqrow and frag2consts values it can.
FieldRef fieldOf(const std::string& name, fragrec& f, fragrec2& f2) {
    static_assert(sizeof(float) == 4);
    if (name == "HMgroup") return {&f.HMgroup};
    if (name == "biorate") return {&f.biorate};
    if (name == "tlvrate") return {&f.tlvrate};
    if (name == "HMgroup2") return {&f.HMgroup2};
    if (name == "id") return {&f.id};
    if (name == "fragparams") return {nullptr, f.fragparams.data(), static_cast<int>(f.fragparams.size())};
    if (name == "aqrow") return {nullptr, f.aqrow.data(), static_cast<int>(f.aqrow.size())};
    if (name == "pka") return {&f2.pka};
    if (name == "pkaadd") return {&f2.pkaadd};
    if (name == "pkarow") return {nullptr, f2.pkarow.data(), static_cast<int>(f2.pkarow.size())};
    if (name == "frag2consts") return {nullptr, f2.frag2consts.data(), static_cast<int>(f2.frag2consts.size())};
    if (name == "frag2row") return {nullptr, f2.frag2row.data(), static_cast<int>(f2.frag2row.size())};
    // Each name stands for one element of frag2consts and behaves as a scalar, so its row must
    // leave the index empty.
    static const std::pair<const char*, int> named[] = {
        {"waterint", kWaterint}, {"bpa", kBpa}, {"bpb", kBpb}, {"bpc", kBpc},
        {"aqwater", kAqwater}, {"aqmulti", kAqmulti}, {"aqconst", kAqconst},
    };
    for (const auto& [n, e] : named)
        if (name == n) return {&f2.frag2consts[static_cast<std::size_t>(e)]};
    return {};
}

// Writes the table's values straight over what the records already hold, so it must run after the
// computed values are in and before the records are packed.
void applyFragmentValues(const Context& ctx, std::vector<fragrec>& frags, std::vector<fragrec2>& frags2) {
    auto table = TsvTable::read(ctx.source("fragment_values.tsv"), {"group", "field", "index", "value", "source"});
    const int count = static_cast<int>(frags.size()) - 1;
    // Keyed by the value's place, so that a named element and its index
    // ("bpa" and frag2consts 1) count as one value.
    std::set<std::pair<int, const float*>> seen;
    for (const auto& row : table.rows()) {
        // The upper bound is the last group present, so both vectors have an element g.
        int g = static_cast<int>(row.integer("group", 1, count));
        const std::string& field = row.text("field");
        FieldRef ref = fieldOf(field, frags[g], frags2[g]);
        if (!ref.scalar && !ref.array) row.fail("\"" + field + "\" is not a field that this file fills");
        if (row.empty("source")) row.fail("no source for this value");
        long index = -1;
        float* target = ref.scalar;
        // An array field needs an index from 0 to size - 1, a scalar must have none. An index on a
        // scalar is an error rather than ignored, since it hints at a wrong field name.
        if (ref.array) {
            if (row.empty("index")) row.fail(field + " needs an index");
            index = row.integer("index", 0, ref.size - 1);
            target = ref.array + index;
        } else if (!row.empty("index")) {
            row.fail(field + " takes no index");
        }
        if (!seen.emplace(g, target).second) row.fail("group " + std::to_string(g) + " " + field + " given twice");
        *target = static_cast<float>(row.number("value"));
    }
}

// Shortest text that reads back as the same value.
template <typename T>
std::string numberText(T v) {
    // The type decides the digits: the float 0.1 gives "0.1", but the same value widened to double
    // would give "0.10000000149011612". to_chars also ignores the locale, so the decimal sign
    // cannot turn into a comma and split a field.
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    // to_chars writes no terminating null, so the end comes from ptr.
    return std::string(buf, ptr);
}

} // namespace

// Reads and checks the sources and builds the three files in memory before it writes the first, so
// a bad row leaves the files in the data folder untouched.
void generateUnifacFiles(const Context& ctx) {
    const auto elements = readElements(ctx);
    const auto groups = readGroups(ctx, elements);
    const auto params = readInteractions(ctx);
    const int count = static_cast<int>(groups.size()) - 1;
    const int waterMain = groups[kWaterGroup].main;

    // UNIFAC.CH7: the leading pair is the number of groups and of interaction
    // rows in the file; the program does not use it.
    std::string text = std::to_string(kTextGroups) + "," + std::to_string(kTextMainRows) + "\n";
    for (int k = 1; k <= kTextGroups; ++k) {
        const Group& g = groups[k];
        // R and Q go out as the doubles they were read or rounded as. Weight and fractions are
        // narrowed to float first, which matches the values in the fragment records and keeps the
        // text short.
        text += numberText(*g.r) + "," + numberText(*g.q) + "," + std::to_string(g.main) + ",\"" + g.name + "\"," +
                numberText(static_cast<float>(g.mw)) + "," + numberText(static_cast<float>(g.carbon / g.mw)) + "," +
                numberText(static_cast<float>(g.chlorine / g.mw)) + "\n";
    }
    for (int m = 1; m <= kTextMainRows; ++m) {
        // One line per pair, n running fastest, without m and n in the line: the pair is known
        // only by its position, so a pair without data needs its line too. Each line holds a mark
        // and the parameter, with mark 0 where the value counts.
        for (int n = 1; n <= kTextMainCols; ++n) {
            auto it = params.find({m, n});
            if (m == n)
                text += "0,0\n";
            else if (it == params.end())
                text += std::to_string(kMissingPairMarker) + ",0\n";
            else
                text += "0," + numberText(it->second) + "\n";
        }
    }

    // Element 0 stays unused, so that a group's number is its index. Unlike the text file, the
    // records cover each group of the table.
    std::vector<fragrec> frags(static_cast<std::size_t>(count) + 1);
    std::vector<fragrec2> frags2(static_cast<std::size_t>(count) + 1);
    for (int k = 1; k <= count; ++k) {
        const Group& g = groups[k];
        fragrec& f = frags[k];
        f.HMgroupname = g.name;
        f.gnam = g.name;
        f.nktab = static_cast<std::uint8_t>(g.main);
        f.rr = static_cast<float>(*g.r);
        f.qq = static_cast<float>(*g.q);
        f.fmwt = static_cast<float>(g.mw);
        f.fcar = static_cast<float>(g.carbon / g.mw);
        f.fchl = static_cast<float>(g.chlorine / g.mw);
        // Aqueous row: column j is group j (1..101), with the standard
        // parameter of the two groups' main groups.
        for (int j = 1; j < static_cast<int>(f.aqrow.size()) && j <= count; ++j)
            f.aqrow[static_cast<std::size_t>(j)] = static_cast<float>(standardParam(params, g.main, groups[j].main));

        fragrec2& f2 = frags2[k];
        f2.frag2name = g.name;
        // Water is the first index here, giving a(water, group). The opposite direction, a(group,
        // water), is what the aqueous row holds in water's column.
        const float withWater = static_cast<float>(standardParam(params, waterMain, g.main));
        // Both elements start with the same value, but fragment_values.tsv may change either one
        // alone through its own name.
        f2.frag2consts[kWaterint] = withWater;
        f2.frag2consts[kAqwater] = withWater;
    }
    applyFragmentValues(ctx, frags, frags2);

    // The files have no record for slot 0: group k starts at (k - 1) times the record length, so
    // group 1 is at offset 0 and group 3 after two records.
    Bytes frag(static_cast<std::size_t>(count) * kFragRecordLength);
    Bytes frag2(static_cast<std::size_t>(count) * kFrag2RecordLength);
    for (int k = 1; k <= count; ++k) {
        packFragRec(frags[k], std::span<std::uint8_t>(frag).subspan((k - 1) * kFragRecordLength, kFragRecordLength));
        packFragRec2(frags2[k],
                     std::span<std::uint8_t>(frag2).subspan((k - 1) * kFrag2RecordLength, kFrag2RecordLength));
    }

    ctx.writeData("UNIFAC.CH7", text);
    ctx.writeData("fragmentdata.CH7", frag);
    ctx.writeData("fragmentdata2.CH7", frag2);
}

} // namespace tarven::datagen
