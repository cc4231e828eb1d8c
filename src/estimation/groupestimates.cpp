/*
 * Sums contributions of UNIFAC groups to estimate boiling points, K1 and weights for one compound.
 * Both boiling-point entry points run one shared routine, which rebuilds the mixture with the
 * current compound alone, totals three constants over its groups and applies one of two formulas.
 * K1 reads the digits of the code text directly, while the weight functions decode the code into a
 * row and share one summing helper. The mixture in the context is scratch space: the boiling
 * points rebuild it, K1 overwrites row 1 and the weights overwrite row 0 and the work code.
 */
#include "estimation/groupestimates.h"

#include "core/numtext.h"
#include "estimation/unifaccalls.h"
#include "properties/groupcode.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarven {

using namespace estimation_detail;

namespace {

// Molar refraction a, parachor b and structural constant c of the groups
// that the first boiling-point estimate takes from this table; other groups
// take theirs from the second fragment records.
struct BpRow {
    int group;
    double a, b, c;
};
// Rows are found by group number, not by position, so gaps such as 16 and 17 are allowed. A group
// should stand once, because the search stops at its first match.
constexpr BpRow kBoilingTable[] = {
    {1, 5.718, 55.4, -250}, {2, 4.618, 40, -250}, {3, 3.518, 24.6, -250}, {4, 2.418, 9.2, -4000},
    {5, 9.869, 83.6, -3000}, {6, 8.769, 68.9, -2500}, {7, 8.769, 68.9, -2500}, {8, 7.669, 52.8, -550},
    {9, 6.5696, 37.4, -700}, {10, 4.2, 31.67, -1250}, {11, 3.1, 16.27, -3500}, {12, 8.818, 71.67, -100},
    {13, 7.718, 56.27, 1100}, {14, 6.618, 40.87, -417}, {15, 2.625, 30, 16500}, {18, 6.825, 46.27, 16084},
    {19, 10.347, 103.6, 16000}, {20, 9.247, 88.2, 16000}, {21, 5.729, 63.6, 12400}, {22, 11.872, 119.4, 15000},
    {23, 10.772, 104, 15000}, {24, 7.254, 79.4, 14400}, {25, 7.361, 75.4, 6800}, {26, 6.261, 60, 5500},
    {27, 5.161, 44.6, 5500}, {28, 6.261, 60, 5500}, {29, 10.24, 103.7, 6500}, {30, 9.14, 88.3, 10900},
    {31, 8.04, 72.9, 6700}, {32, 9.32, 88.3, 10400}, {33, 8.22, 72.9, 5000}, {34, 7.12, 57.5, 2700},
    {35, 8.558, 72.9, -1000}, {36, 7.458, 57.5, -2000}, {37, 9.622, 64.57, 20000}, {38, 8.414, 94.28, 22060},
    {39, 24.529, 182.1, 3800}, {40, 23.429, 166.7, 3000}, {41, 13.652, 120.1, 8000}, {42, 12.552, 104.7, 20000},
    {43, 7.254, 79.4, 29800}, {44, 8.354, 94.8, 28000}, {45, 10.585, 95, 7000}, {46, 9.485, 79.6, 5000},
    {47, 8.385, 64.2, 4000}, {48, 16.552, 150, 4000}, {49, 15.452, 134.6, 6400}, {50, 14.352, 119.2, 3300},
    {52, 20.319, 174.2, 3500}, {54, 9.067, 71.27, 4500}, {55, 10.08, 130, 29650}, {56, 11.88, 135.5, 30500},
    {57, 10.78, 120.1, 34000}, {58, 10.362, 111.77, 38000}, {61, 12.308, 90, -250}, {62, 22.71, 186.2, 15000},
    {64, 13.9, 90, -4000}, {65, 8.865, 69, 3800}, {66, 8.334, 71.8, -500}, {67, 7.234, 56.1, -500},
    {70, 5.967, 55, 1050}, {71, 4.05, 41.7667, 3500}, {73, 17.237, 142.1, -3000}, {74, 5.268, 85.7, 4000},
    {75, 4.318, 60.2, 4000}, {76, 3.368, 34.7, 4000}, {77, 6.154, 64, 15000}, {85, 2.84, 17.5, -3000},
    {86, 9.1151, 96.5, 6500}, {87, 18.905, 176.5, 10000}, {88, 17.805, 161.1, 10000}, {89, 16.705, 145.7, 10000},
    {90, 13.447, 119.87, 12500}, {91, 8.829, 79.87, 15000}, {92, 13.685, 111.27, 3500},
    {93, 11.965, 85.27, 3000}, {94, 16.705, 145.7, 28000}, {95, 3.28, 40, 10000}, {96, 4.268, 50, 20000},
    {97, 10.54, 135.5, 40000}, {98, 10.54, 135.5, 40000}
};

// The zero defaults matter: b left at 0 marks a group for which no constants were found.
struct BpConstants {
    double a = 0.0, b = 0.0, c = 0.0;
};

BpConstants recordConstants(const unifac::fragrec2& r) {
    return {r.frag2consts[unifac::kBpa], r.frag2consts[unifac::kBpb], r.frag2consts[unifac::kBpc]};
}

// Guards the fragment arrays, since group numbers come from code text and may lie outside them.
bool validGroup(int g) { return g >= 0 && g < unifac::kFragSlots; }

// The two boiling-point estimates; `fromRecords` selects the second. A group
// without constants (not in the fixed table and parachor b 0 in its record,
// or outside the records) is never summed as 0: it goes into `missing`, and
// the estimate is then 0 (missing data).
double boilingpoint(EstimationContext& ctx, bool fromRecords, std::vector<int>& missing) {
    const compoundrec& cur = ctx.curcompound;
    const unifac::UnifacTables& tables = ctx.tables();
    unifac::UnifacMixture& mix = ctx.mixture;
    Report& rep = ctx.report;
    const bool details = rep.printdetails == 1;
    missing.clear();

    ComponentTable comps{};
    // The current compound is the only component, so its counts are read below as column 1.
    buildmixture(ctx, comps, {cur.number});
    if (details && ctx.estimatereport == 0) rep.printline("COMPOUND: " + cur.name);
    if (mix.mixgroupcount == 0) return 0.0;

    double A = 0.0, B = 0.0, C = 0.0, M = 0.0;
    for (int i = 1; i <= mix.mixgroupcount; ++i) {
        const int g = mix.mixgroups[static_cast<std::size_t>(i)];
        const int n = mix.compcounts(i, 1);
        const bool known = validGroup(g);
        // Index 0 only keeps the subscript in range for an unknown group; the uses of gi below are
        // guarded by known.
        const auto gi = static_cast<std::size_t>(known ? g : 0);
        if (details)
            rep.printline("   Fragment " + numtext(g) + "  " + (known ? tables.fragdata[gi].gnam : std::string()) +
                          "  number units:" + numtext(n));
        BpConstants k;
        bool fixed = false;
        if (!fromRecords) {
            for (const BpRow& row : kBoilingTable) {
                if (row.group == g) {
                    k = {row.a, row.b, row.c};
                    fixed = true;
                    break;
                }
            }
        }
        if (!fixed && known) k = recordConstants(tables.fragdata2[gi]);
        // No value at hand for this group.
        if (!fixed && k.b == 0.0 && std::find(missing.begin(), missing.end(), g) == missing.end()) missing.push_back(g);
        A += n * k.a;
        B += n * k.b;
        C += n * k.c;
        if (known) M += n * static_cast<double>(tables.fragdata[gi].fmwt);
        if (details)
            rep.printline("    constants:  " + numtext(static_cast<float>(k.a)) + "  " + numtext(static_cast<float>(k.b)) +
                          "  " + numtext(static_cast<float>(k.c)));
    }
    // A gap of up to 2 is ignored. A record weight of 100 against a group sum of 97 gives D = 3,
    // against 99 it gives 0.
    const double D = cur.mw > M + 2.0 ? cur.mw - M : 0.0;
    if (details) rep.printline("    Totals:  " + numtext(A) + "  " + numtext(B) + "  " + numtext(C));

    auto constant = [&](int record) {
        return static_cast<double>(tables.fragdata2[static_cast<std::size_t>(record)].frag2consts[unifac::kAqconst]);
    };
    const double c4 = constant(3), c5 = constant(4), c6 = constant(5), c7 = constant(6);
    double result = 0.0;
    // Tells a computed value that happens to be 0 from no estimate, but only for the report line;
    // the result itself is 0 in both cases.
    bool estimated = false;
    if (!missing.empty()) {
        // No estimate from part of the groups.
    } else if (!fromRecords) {
        // A negative A would make the fractional power NaN, and B is the divisor. Two units of
        // group 1 give A = 11.436, B = 110.8 and C = -500, hence about -71 C.
        if (A > 0.0 && B > 0.0) {
            result = -273.16 + (637.0 * std::pow(A, 1.47) + C) / B;
            estimated = true;
            if (details)
                rep.printline("  BP = -273.16 + ((637 * " + numtext(A) + " ^ 1.47) + " + numtext(C) + ") / " + numtext(B));
        }
    } else if (B > 0.0 && c4 > 0.0 && c5 > 0.0) {
        // A fractional power of a negative A would be NaN. With A at 0 and c4 positive the power
        // is 0, which leaves C / B.
        if (A < 0.0) A = 0.0;
        result = -273.16 + (c5 * std::pow(A, c4) + C) / B;
        // D is either 0 or above 2, so the test skips just the case of no gap, where 0 raised to
        // c7 could give 1 or infinity.
        if (D >= 1.0) result += c6 * std::pow(D, c7);
        // Constants from the records can overflow the powers; such a result becomes 0 and is
        // reported as missing data.
        estimated = std::isfinite(result);
        if (!estimated) result = 0.0;
        if (details && estimated)
            rep.printline("  BP = -273.16 + ((c5 * " + numtext(A) + " ^ c4) + " + numtext(C) + ") / " + numtext(B));
    }
    if (details) {
        if (estimated)
            rep.printline("  ESTIMATED BOILING POINT  (C) " + formatmask(result, "#####.##"));
        else
            rep.printline("  UNIFAC DATA MISSING " + formatmask(0.0, "#####.##"));
    }
    return result;
}

} // namespace

void boilpoint(EstimationContext& ctx, double& result, std::vector<int>* missing) {
    std::vector<int> groups;
    // The local vector takes the group numbers when the caller passes no list; a list that is
    // passed is emptied first.
    result = boilingpoint(ctx, false, missing ? *missing : groups);
}

void boilpoint2(EstimationContext& ctx, double& result, std::vector<int>* missing) {
    std::vector<int> groups;
    result = boilingpoint(ctx, true, missing ? *missing : groups);
}

void k1estimate(EstimationContext& ctx, float mode, compoundrec& compound, float& k1) {
    if (mode != 1.0f) return;
    std::string& field = compound.code1;
    // The explicit length 2 makes the null character count as blank; without it the view would end
    // before that character. An empty field passes the test as well.
    if (field.find_first_not_of(std::string_view(" \0", 2)) == std::string::npos)
        field = std::string(compoundfield::code1Width, '0');
    std::string work = field;
    // Leaves the decoded groups in row 1 of the mixture; the sum below reads the field itself, not
    // this row.
    parsecode(work, ctx.mixture.grouprows[1]);

    const unifac::UnifacTables& tables = ctx.tables();
    float sum = 0.0f;
    for (std::size_t k = 0; k < 6; ++k) {
        // Character 0 is skipped, and pairs start at 1. In "22112" the pairs are "21" and "12":
        // two of group 1 and one of group 2.
        const std::size_t at = 1 + 2 * k;
        if (at + 1 >= field.size()) break;
        // Characters count up from "0", so ":" stands for 10. The unsigned cast keeps bytes above
        // 127 from turning negative.
        const int count = static_cast<unsigned char>(field[at]) - 48;
        const int group = static_cast<unsigned char>(field[at + 1]) - 48;
        if (count > 0 && group > 0 && validGroup(group))
            sum += static_cast<float>(count) * tables.fragdata[static_cast<std::size_t>(group)].biorate;
        // The floor applies after each pair, so order matters: contributions of -3 then 5 give 5,
        // but 5 then -3 give 2.
        if (sum < 0.0f) sum = 0.0f;
    }
    k1 = sum;
}

int compoundclass(const compoundrec& compound, const std::array<char, 11>& classcodes) {
    const char letter = classLetter(compound);
    int result = 1;
    for (int i = 1; i <= 10; ++i)
        if (letter != 0 && classcodes[static_cast<std::size_t>(i)] == letter) result = i;
    return result;
}

namespace {

// The weights of one mole of the groups of the current compound's code (all
// 11 slots), decoded into row 0 of the mixture.
struct CodeWeights {
    double molweight = 0.0, carbon = 0.0, chlorine = 0.0;
};

CodeWeights codeweights(EstimationContext& ctx) {
    unifac::UnifacMixture& mix = ctx.mixture;
    const unifac::UnifacTables& tables = ctx.tables();
    mix.workcode = codefromrecord(ctx.curcompound);
    GroupRow& row = mix.grouprows[0];
    parsecode2(mix.workcode, row);
    CodeWeights w;
    for (int s = 1; s <= kCodeSlots; ++s) {
        const int g = row.groups[static_cast<std::size_t>(s)];
        const double n = row.counts[static_cast<std::size_t>(s)];
        if (!validGroup(g)) continue;
        const unifac::fragrec& f = tables.fragdata[static_cast<std::size_t>(g)];
        w.molweight += f.fmwt * n;
        // fcar and fchl act as mass fractions of the group, so the sums are weights in the same
        // unit as molweight.
        w.carbon += f.fmwt * n * f.fcar;
        w.chlorine += f.fmwt * n * f.fchl;
    }
    return w;
}

} // namespace

void groupsums(EstimationContext& ctx, double& molweight, double& carbon, double& chlorine) {
    const CodeWeights w = codeweights(ctx);
    molweight = w.molweight;
    carbon = w.carbon;
    chlorine = w.chlorine;
    // Gives callers a weight other than 0 to divide by.
    if (molweight == 0.0) molweight = carbon = 12.0;
}

// Skips the one-carbon substitute of groupsums, so 0 still shows that no weight was found.
double groupmolweight(EstimationContext& ctx) { return codeweights(ctx).molweight; }

} // namespace tarven
