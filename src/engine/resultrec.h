// The result record of one unit for the compound being calculated, and the
// numbering of its four-byte slots.
//
// Every unit model leaves the fate of the current compound in its unit's
// record; the routing steps, the balances and every report read the same
// fields by these names. The compound's loads and emissions (g/s, the c*,
// e*, v* fields, econtrol, unittrans, cremhyd) and its mole fractions in the
// gas (the y* fields) are double precision, as is `foil`; the 16-bit
// integers are `linkno`, `ventclass`, `loadmult` and `divslots`; every other
// value (the shares a model works out, flows, coefficients) is single.
// What goes round a loop of vent links or a collection line's air may be
// hundreds of times what enters the plant: in single precision one step of
// its rounding would be more than the facility's balance allows for the
// plant's own loads. The record is held in memory only.
// Loads are g/s, water flows L/s, molar gas flows mol/s, gas flows cm3/s.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tarven {

struct resultrec {
    std::int16_t linkno = 0;   // the type-16 vent link that starts at the unit, 0 = none
    float yearshare = 0;       // share of the year the unit's load is present, 0 to 1
    double cwaste = 0;          // g/s entering with the unit's own wastes (and cexposed)
    double cvent = 0;           // g/s of the own-waste load that enters the unit's water
    double ewaste = 0;          // g/s lost at the drops of the entering wastes
    double eendofline = 0;      // g/s emitted at the end of a vent line
    double eheadin = 0;         // g/s from the headspace at the inlet
    double eheadout = 0;        // g/s from the headspace at the outlet
    double eline = 0;           // g/s along the line
    double eunit = 0;           // g/s from the unit's own surface
    double exitload = 0;        // g/s leaving the system at an exit unit
    double ehub = 0;            // g/s at a hub or vent opening
    double cup = 0;             // g/s arriving from upstream
    double cin = 0;             // g/s entering the unit (all sources)
    double cline = 0;           // g/s passed on into the line
    double cout = 0;            // g/s leaving by the exit line
    double crem = 0;            // g/s removed (biodegraded)
    double cmtr = 0;            // g/s added by mass transfer
    double yin = 0;             // mole fractions: vent base,
    double yventout = 0;        //   copy of yvent kept by the vent outflow step,
    double yup = 0;             //   gas arriving from upstream or vent links,
    double ytoup = 0;           //   gas leaving towards upstream units,
    double yline = 0;           //   line entrance,
    double yout = 0;            //   gas leaving the unit,
    double yvent = 0;           //   vent top (of a link: the gas it carries),
    double yunit = 0;           //   mixed headspace gas
    double vin = 0;             // g/s in the gas: vent base,
    double vup = 0;             //   arriving,
    double vline = 0;           //   line gas,
    double vout = 0;            //   gas exit,
    double vvent = 0;           //   through the vent
    float gastempin = 0;       // C, of the gas arriving from vent links
    double fedrop = 0;          // fractions: emitted at waste drops,
    double fevent = 0;          //   through the vent,
    double feline = 0;          //   along the line,
    double fewind = 0;          //   by wind,
    double feunit = 0;          //   by the unit,
    double fbio = 0;            //   biodegraded,
    double fremain = 0;         //   remaining in the unit (land treatment, landfill),
    double foil = 0;           //   in the oil phase,
    double fsludge = 0;         //   sorbed on biomass,
    double fsolids = 0;         //   sorbed on suspended solids,
    double fe = 0;              //   emitted, as the unit records dump prints it
    float p = 0;               // pressure at the unit (air-flow network)
    double econtrol = 0;        // g/s sent to a control device
    float forcedvent = 0;      // cm3/s, defined vent flow
    std::int16_t ventclass = 0; // vent class 0 to 6
    float koc = 0;             // Henry's-law partition value at the unit
    float dl = 0;              // cm2/s, liquid diffusivity at the unit's temperature
    float dv = 0;              // cm2/s, gas diffusivity
    float srcheight = 0;       // m, source height for dispersion; above 1000 is kept
    float area = 0;            // m2, emitting area
    double e = 0;               // g/s, total loss to the air; above 0 marks an emitting unit
    double gmline = 0;         // mol/s: down the line,
    double gmduct = 0;         //   drawn by the vent link that starts at the unit,
    double gmout = 0;          //   leaving the unit,
    double gmup = 0;           //   arriving from upstream or vent links,
    double gmtoup = 0;         //   leaving towards upstream units,
    double gmvent = 0;         //   through the vent (a treatment unit's exhaust),
    float gmwater = 0;         //   water vapour of the vent gas,
    double gmunit = 0;         //   of the headspace (lift station)
    float fdissol = 0;         // share of the dissolved solids the unit removes
    float bios = 0;            // g/s biosolids leaving the unit
    float bioadd = 0;          // g/s biosolids generated in the unit
    float kg = 0;              // m/s gas-side coefficient
    float kl = 0;              // m/s liquid-side coefficient
    float nocout = 0;          // g/s NOC leaving the unit
    float divload = 0;         // g/s gathered by a diversion, not yet released
    float nocadd = 0;          // g/s NOC added in the unit
    float nocloss = 0;         // g/s NOC lost in the unit
    double cremhyd = 0;         // g/s removed by biodegradation and hydrolysis
    float socout = 0;          // g/s SOC leaving the unit
    float fflow = 0;
    float uwflow = 0;          // L/s through the unit after recycle
    float ventdiff = 0;        // cm3/s specified minus delivered vent flow
    float gastemp = 0;         // C, of the unit's vent gas
    double unittrans = 0;       // g/s added from vents or generated in the unit
    float wasteflowin = 0;     // L/s direct waste inflow
    float upflow = 0;          // L/s net of the unit's own waste flow
    float wfactor = 0;         // water-flow factor of a steam stripper
    float gmwaterin = 0;       // mol/s water vapour arriving through vent links
    float gmdryin = 0;         // mol/s dry gas arriving through vent links
    float gmdry = 0;           // mol/s dry part of the vent gas
    float ventgas = 0;         // cm3/s vent gas flow
    float ventin = 0;          // cm3/s vent flow arriving from links
    std::int16_t loadmult = 0; // multiplier of the unit's load in the stream balance, 0 = none
    double fsludgekept = 0;     // share of the load that leaves with an impoundment's sludge
    // g/s of the waste lying in an exposed waste that no flow feeds: the
    // compound of the waste that lies there over its exposure time, which
    // the unit's model works out. The stream balance takes it up with the
    // unit's own wastes (cwaste), so that every balance counts it where it
    // enters. No slot of the record holds it.
    double cexposed = 0;
    // The share of all that enters a land unit (what arrives and what it
    // adds) that stays in it, as its model worked it out: fremain is that
    // share of the load the model apportioned. The stream balance keeps this
    // share of whatever load it books at the unit, so that the unit's shares
    // are those of its model whichever load reaches it since. No slot of the
    // record holds it.
    double fkept = 0;
    // Where the gas a unit's vent links bring passes through it (its model
    // takes in none), the shares above count that gas in with the water's
    // load, and what they leave of the water is known only to the rounding
    // of that gas. What the unit's water holds is kept apart here, as the
    // model worked it out before that gas joined: the gas that passes (g/s,
    // part of unittrans; 0 where none does), what the model added to the
    // water (g/s), and the shares of what arrives in its water that leave it
    // (emitted, biodegraded, kept with its sludge: feunit + fbio +
    // fsludgekept), that it biodegrades, and that stays in it (fkept). The
    // stream balance takes these where gas passes. No slot of the record
    // holds them.
    double passinggas = 0;
    double wateradded = 0;
    double waterlost = 0;
    double waterbio = 0;
    double waterkept = 0;
    // Element 0: the diverted water flow in whole L/s; 1 to 10: the unit's
    // diversion slots (unit numbers of the diversions that start at it, 0 = empty).
    std::array<std::int16_t, 11> divslots{};

    bool operator==(const resultrec&) const = default;
};

inline constexpr int lastResultUnit = 401; // unitresults 0 to 401

// The slot numbering of the record: 98 slots, 0 to 97, as the reports and
// the sweeps number the fields. Four slots hold no named field (25, after
// `yvent`; 44, after `fsolids`; 76 and 77, after `fflow`); `foil` fills 40
// and 41; `divslots` fill 92 to 97. A slot of kind Double holds a double
// field (the loads, the mole fractions and `foil`).
enum class SlotKind : std::uint8_t { Whole, Single, Double, Reserved, Slots };

struct ResultSlot {
    int slot;
    std::string_view name;
    SlotKind kind;
    std::int16_t resultrec::*whole = nullptr;
    float resultrec::*single = nullptr;
    double resultrec::*dbl = nullptr;
};

inline constexpr int resultSlotCount = 98;

// Every slot 0 to 97, in order (slot k at index k).
std::span<const ResultSlot> resultslots();
// The slot, or nothing for a number outside 0 to 97.
const ResultSlot* resultslot(int slot);
// The value of a numeric slot (the double `foil` at slot 40 and 41);
// 0 for a reserved slot, the diversion slots and numbers outside 0 to 97.
double slotvalue(const resultrec& r, int slot);
// Stores v (rounded to the field's width) into a numeric slot; reserved
// slots, the diversion slots and numbers outside 0 to 97 change nothing.
void setslotvalue(resultrec& r, int slot, double v);

// The rounding in a unit's fate: the shares a model works out (some of them
// in single precision within the model) may together pass 1 by a few parts
// in ten million, and what a unit passes on may then come out below zero
// by as much of the load it handled. A load or emission
// below zero by no more than `loadRounding` of the load the unit handles
// (and a trace of `traceLoad` g/s), or a share below zero by no more than
// `shareRounding`, is rounding: it counts as 0.
inline constexpr double loadRounding = 1e-6;
// The rounding of the compound's figures held in double precision (loads,
// mole fractions, shares), as the sums and steps that carry them leave it.
// Two such figures within this share of the larger (or of the largest of
// their kind) are the same. What goes round a loop of vent links and lines
// settles to loopRounding: within this share, a loop that carries ten
// thousand times what enters the plant would leave the facility's balance
// 1e-5 of what enters open, beyond its check (balanceTolerance, 1e-6).
inline constexpr double figureRounding = 1e-9;
// The share of a load within which what goes round a loop of vent links and
// collection lines is settled: the line sweeps take a load that moved by
// no more than this as the same, and a vent link held at a load in them
// carries what its start unit hands it within it. A loop may carry some
// 10,000 times what enters the plant, and what it carries more or less
// than it is handed stays in the facility's balance, whose check allows
// 1e-6 of what enters; in doubles it is some thousands of units in the
// last place.
inline constexpr double loopRounding = 1e-12;
inline constexpr double shareRounding = 1e-5;
inline constexpr double traceLoad = 1e-15; // g/s, what the traces of a waste without the compound bring
// A load `v` that a unit which handled `handled` leaves (both in the same
// measure, without the trace): 0 where v is below zero within rounding of
// what the unit handled, else v as it is.
double roundingtozero(double v, double handled);
// The shares of one load a unit stores in single precision (emitted,
// biodegraded, kept with the sludge): where their rounding alone makes them
// pass 1 (by no more than `shareRounding`), the largest is taken down to
// what the others leave of 1, so that what they leave to pass on is not
// below 0. Shares that pass 1 by more are left as they are: what they leave
// below 0 is a fault the result check finds.
void fitshares(double& a, double& b, double& c);

// A value of a unit's results that no calculation may report: any number of
// the record that is not finite, or an emission, share or load of its fate
// below zero beyond rounding (the load it passes on only at a unit without
// flow diversions, whose loads are taken off it after its model), weighed
// against the load that passes the unit: what enters it and what it adds.
// (What a unit passes on to the next is settled by roundingtozero where it
// is handed on, so that no unit receives the rounding of another.) At `Stored`,
// as a unit's model stores its results, the exit load is left out: the
// routing sets it after the passes, and an earlier pass's may still stand.
enum class ResultStage { Stored, Complete };
struct ResultFault {
    std::string_view field; // the slot's name
    std::string_view what;  // "emission", "share", "load" or "value"
    double value;
};
std::optional<ResultFault> resultfault(const resultrec& r, ResultStage stage = ResultStage::Complete);

} // namespace tarven
