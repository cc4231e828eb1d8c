/*
 * Ties the slot numbers of a unit's result record to its fields through constant tables of member
 * pointers, and judges whether a record may be reported. Slot reads and writes look up an entry by
 * number and follow the one pointer its kind calls for. The result check first asks whether every
 * number is finite, using a flat list built at compile time from the slot and fate tables, and
 * then holds the fate fields against a floor just below zero. Two helpers settle rounding in loads
 * and shares by the same tolerances. Apart from the constant tables nothing is shared between
 * calls.
 */
#include "engine/resultrec.h"

#include "core/fixedrec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace tarven {

namespace {

// Entry k must describe slot k, because resultslot indexes the table without searching. The kind
// must match the pointer that is set: Whole the first, Single the second, Double the third;
// otherwise a read would go through a null member pointer. Slots 40 and 41 name the same field, so
// a write to either shows in both.
constexpr ResultSlot kSlots[resultSlotCount] = {
    {0, "linkno", SlotKind::Whole, &resultrec::linkno},
    {1, "yearshare", SlotKind::Single, nullptr, &resultrec::yearshare},
    {2, "cwaste", SlotKind::Double, nullptr, nullptr, &resultrec::cwaste},
    {3, "cvent", SlotKind::Double, nullptr, nullptr, &resultrec::cvent},
    {4, "ewaste", SlotKind::Double, nullptr, nullptr, &resultrec::ewaste},
    {5, "eendofline", SlotKind::Double, nullptr, nullptr, &resultrec::eendofline},
    {6, "eheadin", SlotKind::Double, nullptr, nullptr, &resultrec::eheadin},
    {7, "eheadout", SlotKind::Double, nullptr, nullptr, &resultrec::eheadout},
    {8, "eline", SlotKind::Double, nullptr, nullptr, &resultrec::eline},
    {9, "eunit", SlotKind::Double, nullptr, nullptr, &resultrec::eunit},
    {10, "exitload", SlotKind::Double, nullptr, nullptr, &resultrec::exitload},
    {11, "ehub", SlotKind::Double, nullptr, nullptr, &resultrec::ehub},
    {12, "cup", SlotKind::Double, nullptr, nullptr, &resultrec::cup},
    {13, "cin", SlotKind::Double, nullptr, nullptr, &resultrec::cin},
    {14, "cline", SlotKind::Double, nullptr, nullptr, &resultrec::cline},
    {15, "cout", SlotKind::Double, nullptr, nullptr, &resultrec::cout},
    {16, "crem", SlotKind::Double, nullptr, nullptr, &resultrec::crem},
    {17, "cmtr", SlotKind::Double, nullptr, nullptr, &resultrec::cmtr},
    {18, "yin", SlotKind::Double, nullptr, nullptr, &resultrec::yin},
    {19, "yventout", SlotKind::Double, nullptr, nullptr, &resultrec::yventout},
    {20, "yup", SlotKind::Double, nullptr, nullptr, &resultrec::yup},
    {21, "ytoup", SlotKind::Double, nullptr, nullptr, &resultrec::ytoup},
    {22, "yline", SlotKind::Double, nullptr, nullptr, &resultrec::yline},
    {23, "yout", SlotKind::Double, nullptr, nullptr, &resultrec::yout},
    {24, "yvent", SlotKind::Double, nullptr, nullptr, &resultrec::yvent},
    {25, "", SlotKind::Reserved},
    {26, "yunit", SlotKind::Double, nullptr, nullptr, &resultrec::yunit},
    {27, "vin", SlotKind::Double, nullptr, nullptr, &resultrec::vin},
    {28, "vup", SlotKind::Double, nullptr, nullptr, &resultrec::vup},
    {29, "vline", SlotKind::Double, nullptr, nullptr, &resultrec::vline},
    {30, "vout", SlotKind::Double, nullptr, nullptr, &resultrec::vout},
    {31, "vvent", SlotKind::Double, nullptr, nullptr, &resultrec::vvent},
    {32, "gastempin", SlotKind::Single, nullptr, &resultrec::gastempin},
    {33, "fedrop", SlotKind::Double, nullptr, nullptr, &resultrec::fedrop},
    {34, "fevent", SlotKind::Double, nullptr, nullptr, &resultrec::fevent},
    {35, "feline", SlotKind::Double, nullptr, nullptr, &resultrec::feline},
    {36, "fewind", SlotKind::Double, nullptr, nullptr, &resultrec::fewind},
    {37, "feunit", SlotKind::Double, nullptr, nullptr, &resultrec::feunit},
    {38, "fbio", SlotKind::Double, nullptr, nullptr, &resultrec::fbio},
    {39, "fremain", SlotKind::Double, nullptr, nullptr, &resultrec::fremain},
    {40, "foil", SlotKind::Double, nullptr, nullptr, &resultrec::foil},
    {41, "foil", SlotKind::Double, nullptr, nullptr, &resultrec::foil},
    {42, "fsludge", SlotKind::Double, nullptr, nullptr, &resultrec::fsludge},
    {43, "fsolids", SlotKind::Double, nullptr, nullptr, &resultrec::fsolids},
    {44, "", SlotKind::Reserved},
    {45, "fe", SlotKind::Double, nullptr, nullptr, &resultrec::fe},
    {46, "p", SlotKind::Single, nullptr, &resultrec::p},
    {47, "econtrol", SlotKind::Double, nullptr, nullptr, &resultrec::econtrol},
    {48, "forcedvent", SlotKind::Single, nullptr, &resultrec::forcedvent},
    {49, "ventclass", SlotKind::Whole, &resultrec::ventclass},
    {50, "koc", SlotKind::Single, nullptr, &resultrec::koc},
    {51, "dl", SlotKind::Single, nullptr, &resultrec::dl},
    {52, "dv", SlotKind::Single, nullptr, &resultrec::dv},
    {53, "srcheight", SlotKind::Single, nullptr, &resultrec::srcheight},
    {54, "area", SlotKind::Single, nullptr, &resultrec::area},
    {55, "e", SlotKind::Double, nullptr, nullptr, &resultrec::e},
    {56, "gmline", SlotKind::Double, nullptr, nullptr, &resultrec::gmline},
    {57, "gmduct", SlotKind::Double, nullptr, nullptr, &resultrec::gmduct},
    {58, "gmout", SlotKind::Double, nullptr, nullptr, &resultrec::gmout},
    {59, "gmup", SlotKind::Double, nullptr, nullptr, &resultrec::gmup},
    {60, "gmtoup", SlotKind::Double, nullptr, nullptr, &resultrec::gmtoup},
    {61, "gmvent", SlotKind::Double, nullptr, nullptr, &resultrec::gmvent},
    {62, "gmwater", SlotKind::Single, nullptr, &resultrec::gmwater},
    {63, "gmunit", SlotKind::Double, nullptr, nullptr, &resultrec::gmunit},
    {64, "fdissol", SlotKind::Single, nullptr, &resultrec::fdissol},
    {65, "bios", SlotKind::Single, nullptr, &resultrec::bios},
    {66, "bioadd", SlotKind::Single, nullptr, &resultrec::bioadd},
    {67, "kg", SlotKind::Single, nullptr, &resultrec::kg},
    {68, "kl", SlotKind::Single, nullptr, &resultrec::kl},
    {69, "nocout", SlotKind::Single, nullptr, &resultrec::nocout},
    {70, "divload", SlotKind::Single, nullptr, &resultrec::divload},
    {71, "nocadd", SlotKind::Single, nullptr, &resultrec::nocadd},
    {72, "nocloss", SlotKind::Single, nullptr, &resultrec::nocloss},
    {73, "cremhyd", SlotKind::Double, nullptr, nullptr, &resultrec::cremhyd},
    {74, "socout", SlotKind::Single, nullptr, &resultrec::socout},
    {75, "fflow", SlotKind::Single, nullptr, &resultrec::fflow},
    {76, "", SlotKind::Reserved},
    {77, "", SlotKind::Reserved},
    {78, "uwflow", SlotKind::Single, nullptr, &resultrec::uwflow},
    {79, "ventdiff", SlotKind::Single, nullptr, &resultrec::ventdiff},
    {80, "gastemp", SlotKind::Single, nullptr, &resultrec::gastemp},
    {81, "unittrans", SlotKind::Double, nullptr, nullptr, &resultrec::unittrans},
    {82, "wasteflowin", SlotKind::Single, nullptr, &resultrec::wasteflowin},
    {83, "upflow", SlotKind::Single, nullptr, &resultrec::upflow},
    {84, "wfactor", SlotKind::Single, nullptr, &resultrec::wfactor},
    {85, "gmwaterin", SlotKind::Single, nullptr, &resultrec::gmwaterin},
    {86, "gmdryin", SlotKind::Single, nullptr, &resultrec::gmdryin},
    {87, "gmdry", SlotKind::Single, nullptr, &resultrec::gmdry},
    {88, "ventgas", SlotKind::Single, nullptr, &resultrec::ventgas},
    {89, "ventin", SlotKind::Single, nullptr, &resultrec::ventin},
    {90, "loadmult", SlotKind::Whole, &resultrec::loadmult},
    {91, "fsludgekept", SlotKind::Double, nullptr, nullptr, &resultrec::fsludgekept},
    {92, "divslots", SlotKind::Slots},
    {93, "divslots", SlotKind::Slots},
    {94, "divslots", SlotKind::Slots},
    {95, "divslots", SlotKind::Slots},
    {96, "divslots", SlotKind::Slots},
    {97, "divslots", SlotKind::Slots},
};

// The fields of a unit's fate that are never below zero: what it sends to
// the air and its control device, the shares it emits, degrades and sorbs,
// and the loads that enter, leave and are removed. (The parts of a
// collection unit's emission and its gas loads may be: air drawn in at a hub
// carries the compound back in.) The load a unit passes on is checked only
// at a unit without flow diversions: their loads are taken off it after its
// model worked on all that entered.
struct FateField {
    // A row sets either this pointer or the next, chosen by the width of the field and not by its
    // meaning: fbio is a share, yet as a double it is reached through load.
    float resultrec::*share = nullptr;
    double resultrec::*load = nullptr;
    std::string_view name;
    // Besides being returned in the fault, this text picks the tolerance: "share" rows get a fixed
    // floor, the others one that grows with the load passing the unit.
    std::string_view what;
    bool undiverted = false;
    bool routed = false; // set by the routing after the passes, not by the unit's model
};
// The order decides which field is reported when several fail, since the check stops at the first.
// fkept and cexposed have no slot, so these rows alone bring them into the finite check.
constexpr FateField kFate[] = {
    {nullptr, &resultrec::e, "e", "emission"},
    {nullptr, &resultrec::eunit, "eunit", "emission"},
    {nullptr, &resultrec::econtrol, "econtrol", "emission"},
    {nullptr, &resultrec::fe, "fe", "share"},
    {nullptr, &resultrec::feunit, "feunit", "share"},
    {nullptr, &resultrec::fbio, "fbio", "share"},
    {nullptr, &resultrec::fkept, "fkept", "share"},
    {nullptr, &resultrec::fsludge, "fsludge", "share"},
    {nullptr, &resultrec::fsolids, "fsolids", "share"},
    {nullptr, &resultrec::cin, "cin", "load"},
    {nullptr, &resultrec::cout, "cout", "load", true},
    {nullptr, &resultrec::cline, "cline", "load", true},
    {nullptr, &resultrec::crem, "crem", "load"},
    {nullptr, &resultrec::cexposed, "cexposed", "load"},
    {nullptr, &resultrec::exitload, "exitload", "load", false, true},
};

// Every single and double of a record that must be a number: the fate's
// fields and those of the slots, laid out once. A sound record (all but
// always) is passed in one loop over them; only a record with a value that
// is no number goes through the slots in their order to name it.
struct NumberFields {
    // Both arrays have room for every fate row and every slot being of one width. Entries from the
    // count onward stay null and must not be followed.
    std::array<float resultrec::*, std::size(kFate) + resultSlotCount> singles{};
    std::array<double resultrec::*, std::size(kFate) + resultSlotCount> doubles{};
    std::size_t singlecount = 0, doublecount = 0;
};
// A field found in both tables, such as cin, is listed twice, which only repeats a test. Whole
// slots are left out because an integer is always finite; reserved and diversion slots have no
// pointer to list.
constexpr NumberFields kNumbers = [] {
    NumberFields n;
    for (const FateField& f : kFate) {
        if (f.share) n.singles[n.singlecount++] = f.share;
        if (f.load) n.doubles[n.doublecount++] = f.load;
    }
    for (const ResultSlot& s : kSlots) {
        if (s.kind == SlotKind::Single) n.singles[n.singlecount++] = s.single;
        if (s.kind == SlotKind::Double) n.doubles[n.doublecount++] = s.dbl;
    }
    return n;
}();

// Widening a float to double is exact, so the comparison and the reported value are those of the
// field itself.
double fatevalue(const resultrec& r, const FateField& f) {
    return f.share ? static_cast<double>(r.*(f.share)) : r.*(f.load);
}

// Infinities fail as well as NaN. Once one value fails, the flag stays false and the remaining
// turns of the loops test nothing more.
bool allnumbers(const resultrec& r) {
    bool all = true;
    for (std::size_t k = 0; k < kNumbers.singlecount; ++k) all = all && std::isfinite(r.*(kNumbers.singles[k]));
    for (std::size_t k = 0; k < kNumbers.doublecount; ++k) all = all && std::isfinite(r.*(kNumbers.doubles[k]));
    return all;
}

} // namespace

// With 50 g/s handled the bound is 5e-5: a load of -2e-5 becomes 0, while -1e-4 is returned
// unchanged so that the result check can still see it. With nothing handled, any negative value
// stays. NaN fails the first comparison and is returned as it is.
double roundingtozero(double v, double handled) {
    return v < 0 && -v <= loadRounding * std::fabs(handled) ? 0.0 : v;
}

// Works in place on the caller's variables. Shares of 0.7, 0.2 and 0.100004 add up to 1.000004;
// the others make 0.300004, so the largest becomes 0.699996.
void fitshares(double& a, double& b, double& c) {
    const double sum = a + b + c;
    // Written as a negation so that a NaN sum also returns here, with the shares untouched.
    if (!(sum > 1) || sum > 1 + shareRounding) return;
    // A reference, so that the assignment below reaches the caller's share. On a tie the earlier
    // argument is the one reduced.
    double& largest = a >= b && a >= c ? a : b >= c ? b : c;
    const double others = sum - largest;
    // The subtraction rounds too, so the new total may still lie a last place above 1; the loop
    // then steps the share down one representable value at a time until it fits.
    largest = std::max(0.0, 1 - others);
    while (largest > 0 && largest + others > 1) largest = std::nextafter(largest, 0.0);
}

// Finiteness has to be settled before the floors are applied: NaN compares false with any floor
// and would pass, and an infinite load would make the floor itself infinite.
std::optional<ResultFault> resultfault(const resultrec& r, ResultStage stage) {
    // The fate first, so that a value that is no number is named where it
    // arose rather than in a copy of it.
    if (!allnumbers(r)) {
        for (const FateField& f : kFate)
            if (const double v = fatevalue(r, f); !std::isfinite(v)) return ResultFault{f.name, "value", v};
        // Reached when the fate fields are all finite and the bad value lies in another slot, for
        // instance a mole fraction or a coefficient.
        for (const ResultSlot& s : kSlots) {
            if (s.kind != SlotKind::Single && s.kind != SlotKind::Double) continue;
            const double v = s.kind == SlotKind::Single ? static_cast<double>(r.*(s.single)) : r.*(s.dbl);
            if (!std::isfinite(v)) return ResultFault{s.name, "value", v};
        }
    }
    // Starts at element 1 because element 0 holds the diverted flow, which is no unit number.
    const bool diverted = std::any_of(r.divslots.begin() + 1, r.divslots.end(), [](std::int16_t d) { return d != 0; });
    // The largest magnitude among the loads that may stand for what the unit handled. Entering
    // load and added load are also taken singly, since they can cancel: 5 and -5 g/s add up to 0,
    // but the scale stays 5.
    const double passing = std::max({std::fabs(static_cast<double>(r.cin)), std::fabs(static_cast<double>(r.cup)),
                                     std::fabs(static_cast<double>(r.cwaste)),
                                     std::fabs(static_cast<double>(r.cin) + r.unittrans),
                                     std::fabs(static_cast<double>(r.unittrans))});
    for (const FateField& f : kFate) {
        // On a diverted unit this passes over cout and cline; at the Stored stage it passes over
        // exitload.
        if ((f.undiverted && diverted) || (f.routed && stage == ResultStage::Stored)) continue;
        const double v = fatevalue(r, f);
        // With 20 g/s passing, a load may reach about -2e-5 before it counts as a fault, while a
        // share may reach -1e-5 whatever the load. The trace term keeps the floor above zero at a
        // unit that nothing passes.
        const double floor = f.what == "share" ? shareRounding : loadRounding * passing + traceLoad;
        if (v < -floor) return ResultFault{f.name, f.what, v};
    }
    return std::nullopt;
}

// The span views a constant table that lives as long as the program, so callers may keep it.
std::span<const ResultSlot> resultslots() { return kSlots; }

// Callers must test for null before use; the entry itself is constant and is not theirs to free.
const ResultSlot* resultslot(int slot) {
    if (slot < 0 || slot >= resultSlotCount) return nullptr;
    return &kSlots[slot];
}

// A 0 may mean a field that holds zero, a slot without a number or a number out of range; only the
// slot's kind tells these apart.
double slotvalue(const resultrec& r, int slot) {
    const ResultSlot* s = resultslot(slot);
    if (!s) return 0;
    switch (s->kind) {
    case SlotKind::Whole: return r.*(s->whole);
    case SlotKind::Single: return r.*(s->single);
    case SlotKind::Double: return r.*(s->dbl);
    default: return 0;
    }
}

// A Single slot keeps only float precision, so a value such as 0.1 reads back slightly changed.
// Nothing here tests whether v is finite; resultfault finds that later.
void setslotvalue(resultrec& r, int slot, double v) {
    const ResultSlot* s = resultslot(slot);
    if (!s) return;
    switch (s->kind) {
    case SlotKind::Whole: r.*(s->whole) = roundToInt16(v); break;
    case SlotKind::Single: r.*(s->single) = static_cast<float>(v); break;
    case SlotKind::Double: r.*(s->dbl) = v; break;
    default: break;
    }
}

} // namespace tarven
