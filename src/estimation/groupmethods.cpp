#include "estimation/groupmethods.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "properties/groupcode.h"

#include <array>
#include <cctype>
#include <cmath>
#include <ctime>
#include <string>

namespace tarven {

namespace {

using unifac::UnifacTables;

constexpr int kLastFragment = kFragmentGroupMax; // fragment records 0 to 115

// The groups of a record's code in slots 1 to 11. `estimateDecoder` picks the
// decoder of the single-compound estimates (parsecode2), else the plain one
// (codetogroups). A group beyond the fragment records is taken out with its
// count, so that it contributes nothing and indexes no table.
GroupRow recordGroups(const compoundrec& rec, bool estimateDecoder) {
    GroupRow row;
    std::string workcode = codefromrecord(rec);
    if (estimateDecoder)
        parsecode2(workcode, row, kCodeGroupMax);
    else
        codetogroups(workcode, row, kCodeGroupMax);
    for (int s = 1; s <= kCodeSlots; ++s) {
        if (row.groups[s] < 0 || row.groups[s] > kLastFragment) row.groups[s] = row.counts[s] = 0;
    }
    return row;
}

const unifac::fragrec& frag(const UnifacTables& t, int g) { return t.fragdata[static_cast<std::size_t>(g)]; }
const unifac::fragrec2& frag2(const UnifacTables& t, int g) { return t.fragdata2[static_cast<std::size_t>(g)]; }

// ---------------------------------------------------------------------------
// pKa

// The priority list as text: 36 entries of nine characters (group in 1-3,
// pKa in 4-8, kind in 9), joined from four literals (entries 1-11, 12-19,
// 20-28, 29-36). Group 34 stands twice; its second entry is never reached.
constexpr std::string_view kPriorityText1 =
    " 90 21.6b 86 14.7b 58  1.8a 44 3.75a 94    4a 43  4.8a 32 10.7b 33 11.2b 29 10.6b 30 10.6b102 6.81a";
constexpr std::string_view kPriorityText2 = " 31 10.6b 56  8.9a 61 9.53a 35  9.8b 19 8.93b 39    7b 91  7.4b 40  6.7b";
constexpr std::string_view kPriorityText3 =
    " 18 10.2a 96 12.8a 21 13.3a 63 15.1a 38 5.17b 36  6.5b 15   15a 16 15.3a 85  6.7b";
constexpr std::string_view kPriorityText4 = " 34  4.6b 37 4.48b 42 1.39b 98  .63b 34 -.19b 25 -3.7b 26-3.59b104-6.51b";

constexpr int kPriorityEntries = 36;
constexpr std::size_t kEntryWidth = 9;
static_assert(kPriorityText1.size() == 11 * kEntryWidth && kPriorityText2.size() == 8 * kEntryWidth &&
              kPriorityText3.size() == 9 * kEntryWidth && kPriorityText4.size() == 8 * kEntryWidth);

std::array<PkaPriority, kPriorityEntries> parsePriority() {
    const std::string text = std::string(kPriorityText1) + std::string(kPriorityText2) +
                             std::string(kPriorityText3) + std::string(kPriorityText4);
    std::array<PkaPriority, kPriorityEntries> out{};
    for (int i = 0; i < kPriorityEntries; ++i) {
        const auto e = std::string_view(text).substr(static_cast<std::size_t>(i) * kEntryWidth, kEntryWidth);
        out[static_cast<std::size_t>(i)] = {static_cast<int>(leadingnumber(e.substr(0, 3))),
                                            leadingnumber(e.substr(3, 5)), e[8]};
    }
    return out;
}

// Parameter rows of fragdata2 and their defaults.
constexpr int kRepeatRow = 17;        // pkarow(u): exponent for another group occurring more than once
constexpr int kOwnRepeatRow = 100;    // pkarow(v + g): exponent for the ionising group occurring more than twice
constexpr int kDiacidRow = 78;        // the row of an acid with two carboxylic groups
constexpr int kTriacidRow = 99;       // the row of an acid with three
constexpr int kDiacidOffset = 35;     // 43 + 35 = 78
constexpr int kTriacidOffset = 56;    // 43 + 56 = 99
constexpr int kExtraRow = 1;          // pkaadd: the correction of the "DINOCAP" rule
constexpr int kCarboxylic = 43;
constexpr int kChlorinatedShiftIndex = 50; // pkarow(50) of record 43
constexpr float kChlorinatedShiftDefault = -2.2f;
constexpr double kRuleDefault = 0.2;
constexpr double kExponentDefault = 1.0;
constexpr double kPolyacidPkaDefault = 0.2;
constexpr long kFourNitroException = 1532; // the compound that skips the "4 NITRO" test

double orDefault(float v, double def) { return v == 0.0f ? def : static_cast<double>(v); }

// The shift of record r for group u, with the default of the carboxylic
// acid's chlorinated shift (any value below 1e-5 stands for -2.2).
double pkashift(const UnifacTables& t, int r, int u) {
    const float v = frag2(t, r).pkarow[static_cast<std::size_t>(u)];
    if (r == kCarboxylic && u == kChlorinatedShiftIndex && v < 0.00001f) return kChlorinatedShiftDefault;
    return v;
}

// Name tests read the name in capitals with a hyphen as a blank, so that
// "3 NITRO" finds "3-nitrophenol".
std::string nameForRules(const std::string& name) {
    std::string out = name;
    for (char& ch : out) ch = ch == '-' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

// Whether a name already read by nameForRules holds the text (written as
// nameForRules would read it: capitals, blanks for hyphens).
bool has(const std::string& ruleName, std::string_view text) { return ruleName.find(text) != std::string::npos; }

// What a name rule asks of step 8: a pattern index of the ionising group's
// row, the extra correction of record 1, or nothing (a rule that held but
// whose name tests all failed).
struct RuleHit {
    bool applies = false;
    int t = 0;
    bool extra = false;
};

// The first name rule that applies to the ionising group g and another
// group u (also an empty slot); name is the record's name as nameForRules
// reads it.
RuleHit nameRule(int g, int u, double h, const compoundrec& rec, const std::string& name) {
    auto firstOf = [&](std::initializer_list<std::pair<std::string_view, int>> tests) {
        RuleHit hit{true, 0, false};
        for (const auto& [text, t] : tests) {
            if (has(name, text)) {
                hit.t = t;
                break;
            }
        }
        return hit;
    };
    if (g == 58 && u == 18 && h < 200) {
        if (has(name, "3 NITRO")) return {true, 78, false};
        if (has(name, "2 NITRO")) return {true, 79, false};
        if (rec.number != kFourNitroException && has(name, "4 NITRO")) return {true, 80, false};
        return {true, 0, false};
    }
    if (g == 58 && u == 37 && h < 200) return firstOf({{"2 NITRO", 83}, {"4 NITRO", 84}});
    if (g == 58 && u == 10 && h < 200) return firstOf({{"2,6 DINITRO", 81}, {"2,5 DINITRO", 82}});
    if (g == 58 && u == 10 && h > 200) return {true, 0, has(name, "DINOCAP")};
    if (g == 18 && has(name, "METHYLENEBIS")) return {true, 81, false};
    if (g == 18 && u == 54 && h < 300) {
        if (has(name, "TRICHL") && has(name, "2") && has(name, "6")) return {true, 79, false};
        return firstOf({{"3 CHLORO", 82}, {"4 CHLORO", 78}, {"2,6 DICHLORO", 80}, {"2,4 DICHLORO", 84}});
    }
    if (g == 37 && u == 10 && h < 200)
        return firstOf({{"P PHENYL", 78}, {"2 CHLORO", 79}, {"4 NITRO", 80}, {"2 NITRO", 81}});
    if (g == 94 && u == 10 && h < 200) return firstOf({{"2 CHLORO", 78}, {"O TOLUI", 79}});
    return {};
}

// The correction a rule adds: entry t of the ionising group's own row, or
// record 1's extra correction; 0.2 where the table holds 0.
double ruleCorrection(const UnifacTables& t, int g, const RuleHit& hit) {
    if (hit.t > 0 && hit.t < 100) return orDefault(frag2(t, g).pkarow[static_cast<std::size_t>(hit.t)], kRuleDefault);
    if (hit.extra) return orDefault(frag2(t, kExtraRow).pkaadd, kRuleDefault);
    return 0;
}

// ---------------------------------------------------------------------------
// Hine-Mookerjee

constexpr double kHmFactor = 1357.58;
constexpr double kHmExponent = 2.30226;
constexpr float kNoValue = 99.0f; // HMgroup or tlvrate of a group without a value
constexpr int kHmWeightLimitConst = 50; // frag2consts element of record 94
constexpr int kHmWeightLimitRecord = 94;

double F(const UnifacTables& t, int k) { return frag(t, k).HMgroup2; }

// ---------------------------------------------------------------------------
// Oxygen demand

constexpr double kOxygen = 16.0; // g per mol of O atoms

// 16 x the sum of count x codoxygen over the groups of a record.
double oxygenAtoms(const UnifacTables& t, const compoundrec& rec) {
    const GroupRow row = recordGroups(rec, false);
    double sum = 0;
    for (int s = 1; s <= kCodeSlots; ++s)
        sum += kOxygen * frag2(t, row.groups[s]).frag2consts[unifac::kGroupSums] * row.counts[s];
    return sum;
}

} // namespace

std::span<const PkaPriority> pkapriority() {
    static const std::array<PkaPriority, kPriorityEntries> table = parsePriority();
    return table;
}

void pkaestimate(const UnifacTables& tables, const compoundrec& record, double& pKa, int& kind, int& group) {
    const GroupRow row = recordGroups(record, true);
    double h = record.mw;
    if (h == 0) h = 100;

    // The ionising group: the first priority entry that a counted slot holds.
    int d = 0;
    for (int s = 1; s <= kCodeSlots; ++s) d += row.counts[s];
    const PkaPriority* chosen = nullptr;
    int m = 0;
    for (const PkaPriority& e : pkapriority()) {
        for (int s = 1; s <= kCodeSlots && !chosen; ++s) {
            if (row.counts[s] > 0 && row.groups[s] == e.group) {
                chosen = &e;
                m = row.counts[s];
            }
        }
        if (chosen) break;
    }
    if (!chosen) {
        pKa = 0;
        kind = 0;
        group = 0;
        return;
    }

    const int g = chosen->group;
    kind = chosen->kind == 'a' ? 1 : -1;
    double p = orDefault(frag2(tables, g).pka, chosen->pka);
    int v = 0;
    if (g == kCarboxylic && m == 3) {
        v = kTriacidOffset;
        p = orDefault(frag2(tables, kTriacidRow).pka, kPolyacidPkaDefault);
    } else if (g == kCarboxylic && m == 2) {
        v = kDiacidOffset;
        if (row.groups[1] != 2) p = orDefault(frag2(tables, kDiacidRow).pka, kPolyacidPkaDefault);
    }
    const int r = g + v;
    const std::string name = nameForRules(record.name);
    const bool chainInSlot1 = v == kDiacidOffset && row.groups[1] == 2;

    for (int s = 1; s <= kCodeSlots; ++s) {
        const int u = row.groups[s];
        const int c = row.counts[s];
        double o = (u < 101 && c > 0) ? pkashift(tables, r, u) : 0.0;
        if (u != g) {
            const RuleHit hit = nameRule(g, u, h, record, name);
            if (hit.applies) p += ruleCorrection(tables, g, hit);
            if (v == kDiacidOffset && u == 2) {
                if (c > 0) o *= std::pow(static_cast<double>(c), -0.5);
            } else if (c >= 2) {
                const double w = u < 100 ? orDefault(frag2(tables, kRepeatRow).pkarow[static_cast<std::size_t>(u)],
                                                     kExponentDefault)
                                         : kExponentDefault;
                o *= std::pow(static_cast<double>(c), w) - 1;
            }
            p += o / m;
        } else {
            RuleHit hit;
            if (g == 33 && h < 100) hit = {true, d == 2 ? 78 : 0, false};
            if (g == 18 && h < 200) {
                const int t = has(name, "3 AMINO") ? 79 : has(name, "2 AMINO") ? 83 : 0;
                hit = {true, t, false};
            }
            if (g == kCarboxylic) hit = {true, has(name, "MALEIC") ? 78 : 0, false};
            if (hit.applies) p += ruleCorrection(tables, g, hit);
            if (chainInSlot1) {
                o = 0;
            } else if (c > 2 && v + u < 99) {
                const double w = orDefault(frag2(tables, kOwnRepeatRow).pkarow[static_cast<std::size_t>(v + u)],
                                           kExponentDefault);
                o *= std::pow(static_cast<double>(c), w);
            }
            p += o;
        }
    }
    pKa = p;
    group = g;
}

void hmestimate(const UnifacTables& tables, const compoundrec& record, double& H, int& hasgroups, double& missing,
                double& mw) {
    missing = 0;
    const GroupRow row = recordGroups(record, true);
    double N = 0, S = 0, weight = 0, A = 0, B = 0, R = 0;
    bool novalue = false;
    std::array<bool, unifac::kMainGroupSlots> present{};
    for (int s = 1; s <= kCodeSlots; ++s) {
        const int g = row.groups[s];
        const int c = row.counts[s];
        const unifac::fragrec& f = frag(tables, g);
        N += c;
        S += c * static_cast<double>(f.HMgroup);
        weight += c * static_cast<double>(f.fmwt);
        if (f.HMgroup == kNoValue) missing = 1;
        if (c > 0 && f.HMgroup == kNoValue) novalue = true;
        if (c > 0 && f.nktab < present.size()) present[f.nktab] = true;
        if (g == 2) A = c;
        if (g == 25) B = c;
        if (f.nktab == 3 || f.nktab == 4 || g == 18 || g == 37 || g == 54 || g == 58 || g == 71 || g == 90) R += c;
    }
    mw = weight;
    hasgroups = N != 0 ? 1 : 0;
    H = 0;
    // No estimate without groups, nor when a group has no value.
    if (N <= 0 || novalue) return;
    const double limit = frag2(tables, kHmWeightLimitRecord).frag2consts[kHmWeightLimitConst];
    if (present[11] && A > 13)
        S = S - F(tables, 88) * (A - 13) * (A - 13) + F(tables, 89);
    else if (present[11] && A > 8)
        S += F(tables, 90);
    else if (present[5] && A > 11)
        S += F(tables, 91) * (A - 11);
    else if (present[5] && B > 0)
        S += F(tables, 98);
    else if (A > 11)
        S += F(tables, 99) * std::pow(A - 11, F(tables, 100));
    else if (R > 4 && present[20])
        S += F(tables, 97);
    else if (weight > limit)
        S += F(tables, 95) * (weight - F(tables, 94));
    H = kHmFactor * std::exp(-kHmExponent * S);
}

std::string datetoday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%m-%d-%Y", &local);
    return buf;
}

void hmevaluation(const Databases& db, compoundrec& curcompound, PropWorkList& proplist, Report& report,
                  platform::EventPump& events, std::string_view today) {
    constexpr std::size_t kLineWidth = 110;
    constexpr int kRefTexts = 256;
    proplist.setNumber(PropWorkList::kEvaluationTemperature, 25);

    report.clear();
    report.reportcount = 5;
    report.pagetable() = "5";
    report.setline(1, "        Hines Mookerjee Estimation Validation");
    report.setline(2, std::string(17, ' ') + std::string(today));
    report.setline(3, "  ");
    report.setline(4, "Compound name                                H(y/x,25C) estimated     ");
    report.setline(5, "  ");

    // hlrefs[p + 1] is the text of reference position p.
    std::array<std::string, kRefTexts + 1> hlrefs;
    for (int i = 1; i <= kRefTexts; ++i) hlrefs[static_cast<std::size_t>(i)] = db.henryref(i);
    hlrefs[1] = "no database value";
    hlrefs[2] = "measured-individual estimate";
    hlrefs[3] = "Dorvel recommended (RAZ project)";

    const NumberMask numberMask("####");
    const NumberMask refMask("###");
    long n = 0;
    double q = 0;
    const long records = db.compounds.recordCount();
    for (long k = 1; k <= records; ++k) {
        db.compounds.readMaster(k, curcompound);
        std::string line(kLineWidth, ' ');
        const double Hdb = static_cast<double>(curcompound.hl) * 55555;
        writecolumn(line, 1, numberMask.apply(static_cast<double>(curcompound.number)));
        writecolumn(line, 6, trimmedName(curcompound));
        writecolumn(line, 47, fmtnum(Hdb));
        double est = 0, missing = 0, mw = 0;
        int hasgroups = 0;
        hmestimate(db.unifac, curcompound, est, hasgroups, missing, mw);
        const int position = curcompound.hlref;
        if (hasgroups == 1 && position > 1 && Hdb > 0 && est > 0) {
            writecolumn(line, 60, fmtnum(est));
            writecolumn(line, 75, fmtnum(Hdb / est));
            writecolumn(line, 88, refMask.apply(static_cast<double>(position)));
            writecolumn(line, 95, hlrefs[static_cast<std::size_t>(position + 1)]);
            ++n;
            const double lr = std::log(Hdb / est);
            q += lr * lr;
            report.printline(std::string_view(line));
        }
        events.giveTurn();
    }

    report.printline(std::string(56, '_'));
    if (n > 0) {
        const double meanSquare = q / static_cast<double>(n);
        report.printline("  Average square of log(prediction/database) " + fmtnum(meanSquare));
        report.printline("  Number of compounds evaluated: " + numtext(n));
        // The root of the mean square of the natural-log ratios.
        report.printline("  Log root mean square error estimate: " + formatmask(std::sqrt(meanSquare), ""));
    }
    report.printline(std::string_view("#"));
}

void groupestimate(const UnifacTables& tables, const compoundrec& record, double& TLV, int& hasgroups,
                   double& missing, double& mw) {
    if (record.number > 3000 || record.number < 1) {
        TLV = 0;
        return;
    }
    const GroupRow row = recordGroups(record, false);
    double N = 0, T = 0, weight = 0;
    bool novalue = false;
    for (int s = 1; s <= kCodeSlots; ++s) {
        const int g = row.groups[s];
        const int c = row.counts[s];
        const unifac::fragrec& f = frag(tables, g);
        N += c;
        if (c > 0) {
            T += c * static_cast<double>(f.tlvrate);
            weight += c * static_cast<double>(f.fmwt);
        }
        if (f.tlvrate == kNoValue) missing = 1;
        if (c > 0 && f.tlvrate == kNoValue) novalue = true;
    }
    mw = weight;
    hasgroups = N != 0 ? 1 : 0;
    // A group without a value leaves the compound without an estimate.
    if (novalue) {
        TLV = 100000;
        return;
    }
    if (N > 0) {
        double P = 0;
        for (int i = 1; i <= kCodeSlots; ++i) {
            for (int j = 1; j <= kCodeSlots; ++j) {
                const int gi = row.groups[i], gj = row.groups[j];
                if (row.counts[i] > 0 && row.counts[j] > 0 && gi < 100 && gj < 100)
                    P += row.counts[i] * static_cast<double>(frag(tables, gi).fragparams[static_cast<std::size_t>(gj)]);
            }
        }
        if (T + P > 0) T += P;
    }
    const int basis = record.tlvbasis;
    if (basis >= 1 && basis <= 99) T *= frag(tables, 17).fragparams[static_cast<std::size_t>(basis)];
    TLV = T > 0 ? 1 / T : 100000;
}

double combustionvalue(int group) {
    switch (group) {
    case 1: return 20416;
    case 3: return 10000;
    case 4: return 8000;
    case 5: return 19153;
    case 6: return 19500;
    case 9: return 17000;
    case 10: return 17446;
    case 11: return 16000;
    case 14: return 21000;
    case 15: return 1000;
    case 18:
    case 20: return 4000;
    case 19: return 14000;
    case 24: return 20000;
    case 30: return 7000;
    case 43:
    case 54: return 3000;
    case 93: return -1500;
    case 99:
    case 100: return 15000;
    default: return 19000; // 2, 7, 8, 12, 22 and every group not named
    }
}

double groupconstant(unifac::UnifacMixture& mix, std::span<unifac::mixcomprec> components,
                     const compoundrec& curcompound, const CompoundDatabases& databases) {
    // Any identifier from 1 up stands for curcompound; its own number would
    // end the list at once when it is 0 and name another component when it
    // is negative.
    mix.mixcomponents.fill(0);
    mix.mixcomponents[1] = curcompound.number > 0 ? curcompound.number : std::int16_t{1};
    mix.setmixture(components, curcompound, databases);
    if (components.size() < 2 || mix.mixcompcount != 1) return 0;
    // setmixture replaced the group of each slot in use by its place in mixgroups.
    double Q = 0;
    const int used = components[1].groupcount;
    for (int s = 1; s <= used && s <= kCodeSlots; ++s) {
        const int i = mix.compgroups(s, 1);
        if (i < 1 || i > mix.mixgroupcount) continue;
        const int g = mix.mixgroups[static_cast<std::size_t>(i)];
        if (g < 0 || g > kLastFragment) continue;
        Q += mix.compcounts(s, 1) * static_cast<double>(frag(mix.tables(), g).fmwt) * combustionvalue(g);
    }
    return Q;
}

float optgroupsums(const UnifacTables& tables, const Project& project, int k) {
    if (k < 1 || k > lastCompound) return 0;
    const compoundrec& rec = project.compounds[static_cast<std::size_t>(k)];
    if (rec.mw == 0) return 0;
    return static_cast<float>(oxygenAtoms(tables, rec) / rec.mw);
}

float optgroupsums2(const UnifacTables& tables, const Project& project, int w) {
    if (w < 0 || w > lastWaste) return 0;
    const wasterec& waste = project.wastes[static_cast<std::size_t>(w)];
    double cod = 0;
    for (int i = 1; i < static_cast<int>(wasterec::concCount); ++i) {
        const compoundrec& rec = project.compounds[static_cast<std::size_t>(i)];
        const double x = waste.conc[static_cast<std::size_t>(i)];
        if (rec.mw > 0 && x > 0) cod += oxygenAtoms(tables, rec) * x / rec.mw;
    }
    return static_cast<float>(cod);
}

} // namespace tarven
