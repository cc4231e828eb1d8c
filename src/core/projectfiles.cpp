#include "core/projectfiles.h"

#include "core/compoundrec.h"
#include "core/defaults.h"
#include "core/fieldranges.h"
#include "core/setjournal.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "core/wastegrid.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tarven {

std::string FileFault::description() const { return file.empty() ? reason : reason + ": " + file; }

FileFault filefault(int err, const std::string& file) {
    FileFault f;
    f.file = file;
    f.reason = std::strerror(err);
    switch (err) {
    case ENOENT: f.number = 53; break;
    case ENOTDIR: f.number = 76; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: f.number = 61; break;
    case EIO: f.number = 57; break;
    default: f.number = 75; break;
    }
    return f;
}

std::string projectbase(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || dot < start) return std::string(path);
    std::string extension(path.substr(dot));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (std::string_view known : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
        if (extension == known) return std::string(path.substr(0, dot));
    return std::string(path);
}

ProjectSetNames projectsetnames(const std::string& chosenwwd) {
    const std::string base = projectbase(chosenwwd);
    return ProjectSetNames{chosenwwd, base + ".wwt", base + ".ccc", base + ".wwa", base + ".www", base + ".comments"};
}

namespace {

// A member opened for reading. It must exist: a load creates nothing.
std::optional<FileFault> openmember(RecordFile& f, const std::string& path, std::size_t length) {
    if (f.openReadOnly(path, length)) return std::nullopt;
    return filefault(errno, path);
}

FileFault contentfault(int number, std::string reason, const std::string& file) {
    FileFault f;
    f.number = number;
    f.reason = std::move(reason);
    f.file = file;
    return f;
}

} // namespace

namespace {

// A named single-precision value of a record.
struct NamedValue {
    const char* name;
    float value;
};

} // namespace

FieldRange wastefieldrange(std::string_view field) {
    if (field == "solids" || field == "oil" || field == "dissolved" || field.starts_with("conc"))
        return FieldRange::Ppm;
    if (field == "flow") return FieldRange::Flow;
    if (field == "radius" || field == "drop") return FieldRange::NotNegative;
    // A waste is water entering a unit: the drop into a hub takes the
    // compound's properties at its temperature, and the sewer exchange mixes
    // it into the branch's. A gas stream (tagged GAS) enters the vent link at
    // it, as the headspaces' gas at their water's temperature.
    if (field == "temp") return FieldRange::WaterTemperature;
    return FieldRange::Any;
}

std::string wasterecproblem(const wasterec& w, const std::string& place) {
    const NamedValue fields[] = {{"solids", w.solids},  {"oil", w.oil},       {"dissolved", w.dissolved},
                                 {"temp", w.temp},      {"flow", w.flow},     {"radius", w.radius},
                                 {"drop", w.drop},      {"dropfraction", w.dropfraction}};
    for (const NamedValue& f : fields)
        if (const std::string why = fieldvalueproblem(f.value, wastefieldrange(f.name)); !why.empty())
            return refusedvaluetext(place, f.name, f.value, why);
    for (std::size_t k = 1; k < w.conc.size(); ++k)
        if (const std::string why = fieldvalueproblem(w.conc[k], FieldRange::Ppm); !why.empty())
            return refusedvaluetext(place, "conc(" + std::to_string(k) + ")", w.conc[k], why);
    return {};
}

namespace {

// The single-precision values of a compound record by name.
struct CompoundValueField {
    std::string_view name;
    float compoundrec::*value;
    std::string_view caption;
};
constexpr CompoundValueField compoundValueFields[] = {
    {"mw", &compoundrec::mw, "molecular weight"},
    {"density", &compoundrec::density, "density"},
    {"vp25", &compoundrec::vp25, "vapour pressure at 25 C"},
    {"hl", &compoundrec::hl, "Henry's law constant"},
    {"dl", &compoundrec::dl, "liquid diffusivity"},
    {"dv", &compoundrec::dv, "gas diffusivity"},
    {"bp", &compoundrec::bp, "boiling point"},
    {"antoinea", &compoundrec::antoinea, "Antoine constant A"},
    {"antoineb", &compoundrec::antoineb, "Antoine constant B"},
    {"antoinec", &compoundrec::antoinec, "Antoine constant C"},
    {"logkow", &compoundrec::logkow, "log Kow"},
    {"kmax", &compoundrec::kmax, "Kmax"},
    {"k1", &compoundrec::k1, "K1"},
    {"hydroka", &compoundrec::hydroka, "hydrolysis rate or Ka"},
    {"solubility", &compoundrec::solubility, "solubility"},
    {"tempfactor", &compoundrec::tempfactor, "biorate temperature factor"},
    {"k100", &compoundrec::k100, "K (y/x) at 100 C"}};

} // namespace

std::string compoundvalueproblem(std::string_view field, double v) {
    const FieldRange range = compoundfieldrange(field);
    if (range == FieldRange::Positive && v == 0) return {};
    return fieldvalueproblem(v, range);
}

std::vector<RefusedValue> compoundrecrefusals(const compoundrec& c) {
    std::vector<RefusedValue> out;
    for (const CompoundValueField& f : compoundValueFields)
        if (std::string why = compoundvalueproblem(f.name, c.*f.value); !why.empty())
            out.push_back(RefusedValue{std::string(f.name), c.*f.value, std::move(why)});
    return out;
}

float* compoundvalue(compoundrec& c, std::string_view field) {
    for (const CompoundValueField& f : compoundValueFields)
        if (f.name == field) return &(c.*f.value);
    return nullptr;
}

std::string compoundfieldcaption(std::string_view field) {
    for (const CompoundValueField& f : compoundValueFields)
        if (f.name == field) return std::string(f.caption) + " (" + std::string(f.name) + ")";
    return std::string(field);
}

std::string compoundrecproblem(const compoundrec& c, const std::string& place) {
    const std::vector<RefusedValue> refused = compoundrecrefusals(c);
    if (refused.empty()) return {};
    return refusedvaluetext(place, refused.front().field, refused.front().value, refused.front().why);
}

std::string conduitcodeproblem(int type, double v) {
    if (type < 1 || type > 15 || isstoredcode(v)) return {};
    return "is not a conduit model code (1 municipal, 3 turbulent, another whole number the trench model)";
}

namespace {

// A set of unit types (1 to 63) as a mask.
using TypeSet = std::uint64_t;
constexpr TypeSet types(std::initializer_list<int> list) {
    TypeSet m = 0;
    for (int t : list) m |= TypeSet{1} << t;
    return m;
}
constexpr TypeSet typesfrom(int first, int last) {
    TypeSet m = 0;
    for (int t = first; t <= last; ++t) m |= TypeSet{1} << t;
    return m;
}

// The range of a parameter field of the units of a set of types: the rows of
// the types' property sheets whose meaning (a length, an area, a flow, a
// fraction, a count, the water temperature) bounds the values their models
// can take. Fields not listed for a type take any finite value.
struct TypeFieldRange {
    TypeSet types;
    std::string_view field;
    FieldRange range;
};

// A measure (a length, area, volume, time, rate, ...) and a count of a unit
// are not negative and bounded (largestMeasure); a flow of water is bounded
// as the wastes' flows are.
constexpr FieldRange NN = FieldRange::Measure;
constexpr FieldRange FR = FieldRange::Fraction;
constexpr FieldRange CT = FieldRange::MeasureCount;
constexpr FieldRange FL = FieldRange::Flow;
constexpr FieldRange PC = FieldRange::Percent;
constexpr FieldRange WT = FieldRange::WaterTemperature;

constexpr TypeSet collection = typesfrom(1, 15);
constexpr TypeSet packed = types({17, 37});          // packed air systems
constexpr TypeSet separators = types({21, 22});      // open quiescent surfaces (oil-water separators)
constexpr TypeSet basins = types({24, 26, 28, 29, 38}); // mix tank and aerated basins
constexpr TypeSet clarifiers = types({25, 32});      // circular clarifiers
constexpr TypeSet barns = types({52, 58});           // confinement structure and feedlot

constexpr TypeFieldRange unitFieldRanges[] = {
    // The water temperature: row 2 of the collection elements, and of the
    // treatment and livestock types whose row 2 is "water temperature, C".
    {collection, "temp", WT},
    {packed | typesfrom(21, 22) | typesfrom(24, 41) | typesfrom(43, 45) | typesfrom(51, 56) | typesfrom(58, 61),
     "leng", WT},
    // Collection elements: total waste flow (L/s), opening area (cm2), vent
    // radius (cm), pipe radius or channel width, run length; channel height
    // (1, 2); sump surface area and depth (7 to 9); drains sharing the flow
    // (10); J trap exchange length and oscillation amplitude (11); lift
    // station approach to equilibrium (15).
    {collection, "twastef", FL}, {collection, "cmarea", NN}, {collection, "cmr", NN},
    {collection, "leng", NN},
    // A pipe or channel of no size is none: its water would have no room.
    // (A pressure conduit runs full and passes no air whatever its size;
    // the predecessor's hardpipes come without one.)
    {types({14}), "rad", NN}, {collection, "rad", FieldRange::PipeSize},
    // Open to the air, entrance and exit sealed: flags the models take as
    // set at 1 and as clear at 0 only.
    {collection, "open", FieldRange::Flag}, {collection, "openi", FieldRange::Flag},
    {collection, "openo", FieldRange::Flag},
    {types({1, 2}), "rsv1", FieldRange::ChannelHeight}, {types({7, 8, 9, 11}), "rsv1", NN}, {types({7, 8, 9, 11}), "rsv2", NN},
    {types({10}), "rsv3", NN}, {types({15}), "rsv1", FR},
    // Covered sump: the share of its vent's emission its control device takes.
    {types({8}), "rsv3", FR},
    {types({16}), "cmr", NN}, // vent link: design air flow
    // Packed air systems: packing diameter, liquid holdup, porosity, biomass
    // thickness, packing depth, gas flow, transfer rate, droplet fall, spray
    // loss, active biomass, bed diameter, recycle.
    {packed, "rad", NN}, {packed, "cmr", FR}, {packed, "cmdrop", FR}, {packed, "cmarea", NN},
    {packed, "vent", NN}, {packed, "uvent", NN}, {packed, "csecth", NN}, {packed, "csectl", NN},
    {packed, "dp", FR}, {packed, "rsv5", NN}, {packed, "rsv6", NN}, {packed, "rsv1", FR},
    // Condenser: oil fraction of the condensate, direct cooling water (L/s);
    // steam stripper: stages, above 0 (a column of no stages is none; with
    // the efficiency option the model works with a share of the stages
    // given, and it takes at most 30); gas-phase unit: removal efficiency.
    {types({18}), "leng", FR}, {types({18}), "cmarea", FL}, {types({19}), "cmarea", FieldRange::Positive},
    {types({20}), "leng", FR},
    // Oil-water separators: kl, length, width, depth, vent air, oil-film
    // fraction, active biomass, control-device efficiency, sweep air.
    {separators, "rad", NN}, {separators, "cmr", NN}, {separators, "cmdrop", NN},
    {separators, "cmarea", NN}, {separators, "vent", NN}, {separators, "csecth", FR},
    {separators, "dp", NN}, {separators, "rsv1", FR}, {separators, "rsv2", NN},
    // Mix tank and aerated basins: length, width, depth, area agitated per
    // aerator, aerators, power per aerator, impeller diameter, power
    // efficiency, substrate removal rate, diffused air; the basins' biomass,
    // the mix tank's control-device efficiency; aerator pumping (38: the
    // control-device efficiency). Basin 30: length, width, depth, turbulent
    // and further surface fractions, removal rate, diffused air, biomass.
    {basins | types({30}), "rad", NN}, {basins | types({30}), "cmr", NN}, {basins | types({30}), "cmdrop", NN},
    {basins, "cmarea", NN}, {basins, "vent", CT}, {basins, "uvent", NN}, {basins, "csecth", NN},
    {basins, "depth", FR}, {basins | types({30}), "rsv6", NN}, {basins | types({30}), "rsv1", NN},
    {types({26, 28, 29, 30, 38}), "rsv2", NN}, {types({24}), "rsv2", FR},
    {types({24, 26, 28, 29}), "rsv4", NN}, {types({38}), "rsv4", FR},
    {types({30}), "cmarea", FR}, {types({30}), "vent", FR},
    // Circular clarifiers: diameter, depth, settled fraction, weir drop,
    // control-device efficiency, vent air per area.
    {clarifiers, "rad", NN}, {clarifiers, "cmr", NN}, {clarifiers, "cmdrop", FR},
    {clarifiers, "cmarea", NN}, {clarifiers, "rsv1", FR}, {clarifiers, "rsv2", NN},
    // Trickling filter: media size, holdup, void fraction, depth, air flow,
    // transfer rate, spray height, spray loss, biomass, diameter, recirculation.
    {types({27}), "rad", NN}, {types({27}), "cmr", FR}, {types({27}), "cmdrop", FR},
    {types({27}), "vent", NN}, {types({27}), "uvent", NN}, {types({27}), "csecth", NN},
    {types({27}), "csectl", NN}, {types({27}), "dp", FR}, {types({27}), "rsv5", NN},
    {types({27}), "rsv6", NN}, {types({27}), "rsv1", FR},
    // Cooling tower: recirculation, plan length and width, packing height and
    // area, holdup coefficient, air velocity, void fraction.
    {types({31}), "rad", FR}, {types({31}), "cmr", NN}, {types({31}), "cmdrop", NN},
    {types({31}), "cmarea", NN}, {types({31}), "vent", NN}, {types({31}), "uvent", NN},
    {types({31}), "depth", NN}, {types({31}), "dp", FR},
    // Open surface with weir: pool and film-zone areas, oil-covered fraction,
    // weir drop and length, skimmed fraction.
    {types({33}), "rad", NN}, {types({33}), "cmr", NN}, {types({33}), "cmdrop", FR},
    {types({33}), "csecth", NN}, {types({33}), "csectl", NN}, {types({33}), "depth", FR},
    // Storage tank: holding time, diameter, vapour space height, liquid depth.
    {types({34}), "cmarea", NN}, {types({34}), "uvent", NN}, {types({34}), "csecth", NN},
    {types({34}), "depth", NN},
    // Exposed waste: length, width, depth. Surface impoundment: length,
    // depth, width, active biomass.
    {types({35}), "cmr", NN}, {types({35}), "cmdrop", NN}, {types({35, 36}), "cmarea", NN},
    {types({36}), "rad", NN}, {types({36}), "cmr", NN}, {types({36}), "cmdrop", NN},
    // Open surface with sorption: area, air velocity, length, width, depth,
    // air per area, gas-space height, skimmed fraction.
    {types({39}), "rad", NN}, {types({39}), "cmr", NN}, {types({39}), "cmdrop", NN},
    {types({39}), "cmarea", NN}, {types({39}), "vent", NN}, {types({39}), "uvent", NN},
    {types({39}), "csecth", NN}, {types({39}), "depth", FR},
    // Rectangular clarifier: inlet depth, depth, weir drop and length, length
    // and width of one clarifier, control-device efficiency, vent air.
    {types({40}), "rad", NN}, {types({40}), "cmr", NN}, {types({40}), "cmarea", NN},
    {types({40}), "vent", NN}, {types({40}), "uvent", NN}, {types({40}), "csecth", NN},
    {types({40}), "rsv1", FR}, {types({40}), "rsv2", NN},
    // Container loading: volume, holding time.
    {types({41}), "cmr", NN}, {types({41}), "cmdrop", NN},
    // Landfill: cap thickness and porosities, cell area, breathing fraction,
    // liquid content, cell depth, biomass. Waste pile and land treatment:
    // incorporation depth, porosities, evaluation time, area.
    {types({43, 44, 45}), "rad", NN}, {types({43, 44, 45}), "cmr", FR}, {types({43, 44, 45}), "cmdrop", FR},
    {types({43}), "cmarea", NN}, {types({43}), "vent", FR}, {types({43}), "dp", FR},
    {types({43}), "rsv1", NN}, {types({43}), "rsv3", NN},
    {types({44, 45}), "vent", NN}, {types({44, 45}), "depth", NN},
    // Flow diversions: target flow, diverted fraction of the water, of the
    // passing oil (48) or solids (49).
    {typesfrom(47, 49), "twastef", FL}, {typesfrom(47, 49), "rsv4", FR}, {types({48, 49}), "rsv5", FR},
    // Livestock impoundment: length, depth, width, biomass.
    {types({51}), "rad", NN}, {types({51}), "cmr", NN}, {types({51}), "cmdrop", NN}, {types({51}), "cmarea", NN},
    // Barn and feedlot: animals per barn or lot, mass per animal, floor or lot
    // area, barns or lots; the feedlot's scraping interval and soil NO fraction.
    {barns, "rad", CT}, {barns, "cmr", NN}, {barns, "rsv1", NN}, {barns, "rsv4", CT},
    {types({58}), "vent", NN}, {types({58}), "uvent", FR},
    // Spray field: droplet diameter, field area, infiltration time. Flux
    // chamber: zone depth, area, chamber air flow. Floating-roof tank:
    // diameter, liquid height. Discharge pipe: diameter, drop. Receptor: wind
    // speed, receptor height.
    {types({53}), "cmdrop", NN}, {types({53}), "vent", NN}, {types({53}), "csecth", NN},
    {types({54}), "rad", NN}, {types({54}), "depth", NN}, {types({54}), "dp", NN},
    {types({55, 56}), "rad", NN}, {types({55}), "cmdrop", NN}, {types({56}), "cmr", NN},
    {types({57}), "leng", FieldRange::WindSpeed}, {types({57}), "cmarea", NN},
    // Broadcast application: depth, time, area, solids fraction. Pit storage:
    // length, depth, width, storage time. Field application: time, area.
    {types({59}), "rad", NN}, {types({59, 61}), "vent", NN}, {types({59, 61}), "depth", NN}, {types({59}), "dp", FR},
    {types({60}), "rad", NN}, {types({60}), "cmr", NN}, {types({60}), "cmdrop", NN}, {types({60}), "uvent", NN},
    // The pH of the water, row 19 of every type that holds one, and of every
    // other type but the vent link: the compound's properties at a unit are
    // taken at its pH, whether its sheet shows the row or not.
    {typesfrom(1, 62) & ~types({16, 47, 48, 49}), "pH", FieldRange::PH},
    // Switches the models read as 1 or not: a collection line's equilibrium
    // model; the steam stripper's trays estimated; the open quiescent
    // surfaces' swept headspace (to a control device); the clarifiers' cover;
    // the container sealed after loading, splash loaded, cleaning, dedicated
    // and vapour-balance services; the
    // impoundments' plug flow and settling solids, the livestock
    // impoundment's predicted temperature; the flux chamber's test report;
    // the floating-roof tank out of the wind. Each 0 or 1, as the parameter
    // database bounds it.
    {collection, "rsv6", FieldRange::Flag}, {types({19}), "leng", FieldRange::Flag},
    {separators, "rsv3", FieldRange::Flag}, {clarifiers | types({40}), "rsv3", FieldRange::Flag},
    {types({41}), "cmarea", FieldRange::Flag}, {types({41}), "vent", FieldRange::Flag},
    {types({41}), "csecth", FieldRange::Flag}, {types({41}), "csectl", FieldRange::Flag},
    {types({41}), "depth", FieldRange::Flag}, {types({36, 51}), "vent", FieldRange::Flag},
    {types({36, 51}), "csectl", FieldRange::Flag}, {types({51}), "rsv6", FieldRange::Flag},
    {types({54}), "rsv6", FieldRange::Flag},
    {types({55}), "cmarea", FieldRange::Flag},
    // Codes: the basins' flow mode (0 mixed, 1 or 2 plug) and cover (below 0
    // a control device's share, 1 closed, above 0 sweep air per area); the
    // container kind (0 barrels to 4 barges); the animal code of barns,
    // feedlots and pit storage (0 to 15), as the parameter database bounds
    // them; the barn's
    // management option, the feedlot's management code and the broadcast
    // application method, whose models take their own branch for a code
    // they do not know.
    {basins | types({30}), "rsv5", FieldRange::CodeTo2}, {basins | types({30}), "rsv3", FieldRange::Cover},
    {types({41}), "rad", FieldRange::CodeTo4}, {barns, "cmdrop", FieldRange::CodeTo15},
    {types({60}), "depth", FieldRange::CodeTo15},
    {types({52}), "csecth", FieldRange::Code}, {types({58}), "rsv6", FieldRange::Code},
    {types({59}), "cmarea", FieldRange::Code},
    // The clarifiers' liquid-side switch (above 0.01 the larger factor); the
    // condenser's pressure, psig (a full vacuum is none).
    {clarifiers, "uvent", NN}, {types({18}), "rsv5", FieldRange::GaugePressure},
    // Collection elements: vent height (the pool depth below a waterfall, m),
    // slope of the pipe or channel; the design ventilation velocity (ft/min,
    // read by the air-flow network in vent design modes 1 and 2), signed:
    // below 0 the air is drawn in at the opening, as the predecessor import
    // writes it.
    {collection, "cmdrop", NN}, {collection, "slope", NN}, {collection, "rsv4", FieldRange::SignedMeasure},
    // Packed air systems and the trickling filter: droplet diameter; the
    // packed systems' overall biorate.
    {types({17, 27, 37}), "depth", NN}, {types({17, 37}), "rsv2", NN},
    // Condenser: exit temperature, entering gas temperature, its relative
    // humidity, non-condensable fraction, entering gas (mol/s), compound in
    // it (ppmv), cooling-water temperature. The exit gas leaves over its
    // condensate, water, and the model works out the water it holds at the
    // exit temperature from the vapour pressure of liquid water, which it
    // takes from 0 to 100 C only (below, a fixed share; from 100 C on, all
    // of the gas): the exit temperature and the cooling water are water
    // temperatures. The entering gas temperature, which the calculation
    // fills from the vent links, is a temperature of the gas they bring
    // (FieldRange::GasTemperature). The values the model works out
    // and stores (the stripper's K, vapour ratio and temperatures, the
    // stored oil ratio) take what it stores.
    {types({18}), "rad", WT}, {types({18}), "cmr", FieldRange::GasTemperature},
    {types({18}), "cmdrop", FieldRange::RelativeHumidity},
    {types({18}), "csecth", FR}, {types({18}), "csectl", NN}, {types({18}), "depth", FieldRange::Ppm},
    {types({18}), "dp", WT},
    // Steam stripper: feed temperature, steam to feed ratio, wastewater inlet
    // temperature, column pressure (psia), non-condensable gas, feed
    // concentration (ppmw); the pressure of the steam supplied (psig: steam
    // below the atmosphere's pressure is no supply, and the steam table
    // starts at 0 psig); the oil to compound ratio and the temperature it
    // keeps with the unit, which the calculation reads not but which are
    // a ratio and a temperature all the same. The feed, the wastewater
    // before the feed heater and the kept temperature are water of the
    // column, which the steam balance takes from 0 C to the hottest feed
    // that leaves water in it (FieldRange::ColumnTemperature). The
    // exit and column temperatures it works out (rsv3, rsv4) take what it
    // stores.
    {types({19}), "rad", FieldRange::ColumnTemperature}, {types({19}), "cmr", NN},
    {types({19}), "uvent", FieldRange::ColumnTemperature}, {types({19}), "csecth", NN},
    {types({19}), "csectl", NN}, {types({19}), "dp", FieldRange::Ppm}, {types({19}), "vent", NN},
    {types({19}), "cmdrop", NN}, {types({19}), "depth", FieldRange::ColumnTemperature},
    // Oil-water separators: oil content (%), oil molecular weight and
    // density; identical units (22).
    {separators, "uvent", PC}, {separators, "csectl", NN}, {separators, "depth", NN}, {types({22}), "rsv5", CT},
    // Mix tank and aerated basins (not 30): impeller speed, oxygen-transfer
    // correction.
    {basins, "csectl", NN}, {basins, "dp", FR},
    // Clarifiers: weir length as a multiple of the rim, identical units.
    {clarifiers, "vent", NN}, {clarifiers | types({40}), "csectl", CT},
    // Cooling tower: the air's temperature and relative humidity.
    {types({31}), "csecth", FieldRange::AirTemperature}, {types({31}), "csectl", FieldRange::RelativeHumidity},
    // Open surface with weir: oil content (%), oil density and molecular
    // weight. Open surface with sorption: oil content.
    {types({33}), "cmarea", PC}, {types({33}), "vent", NN}, {types({33}), "uvent", NN}, {types({39}), "dp", PC},
    // Storage tank: open surface area, loading multiplier, liquid molecular
    // weight, paint factor, daily temperature change, oil content, working
    // loss product factor.
    {types({34}), "rad", NN}, {types({34}), "cmr", NN}, {types({34}), "cmdrop", NN}, {types({34}), "vent", NN},
    {types({34}), "csectl", NN}, {types({34}), "dp", PC}, {types({34}), "rsv5", NN},
    // Exposed waste: percentage P, density, exposure time, molecular weight.
    // Surface impoundment: holding time, biomass growth factor.
    {types({35}), "rad", PC}, {types({35}), "uvent", NN}, {types({35}), "csecth", NN}, {types({35}), "csectl", NN},
    {types({36}), "uvent", NN}, {types({36}), "csecth", NN},
    // Container loading: liquid molecular weight.
    {types({41}), "uvent", NN},
    // Landfill: barometric change, oil molecular weight, evaluation time,
    // biogas yield and factor. Waste pile and land treatment: oil molecular
    // weight, biodegradation factor, waste loading.
    {types({43}), "uvent", NN}, {types({43}), "rsv5", NN}, {types({43}), "rsv6", NN}, {types({43}), "rsv2", NN},
    {types({43}), "rsv4", NN}, {types({44, 45}), "cmarea", NN}, {types({44, 45}), "uvent", NN},
    {types({44, 45}), "csecth", NN},
    // Livestock impoundment: holding time, biomass rate factor, N conversion
    // rate, the rise that doubles it, organic N. Barn and feedlot: water use;
    // the barn's removal interval. Spray field: spraying time, spray height.
    {types({51}), "uvent", NN}, {types({51}), "csecth", NN}, {types({51}), "depth", NN}, {types({51}), "dp", NN},
    {types({51}), "rsv5", NN}, {barns, "cmarea", NN}, {types({52}), "rsv6", NN},
    {types({53}), "rad", NN}, {types({53}), "cmarea", NN},
    // Flux chamber: porosities, oil molecular weight, days between
    // applications, biomass, waste loading.
    {types({54}), "cmr", FR}, {types({54}), "cmdrop", FR}, {types({54}), "cmarea", NN}, {types({54}), "vent", NN},
    {types({54}), "uvent", NN}, {types({54}), "csecth", NN},
    // Floating-roof tank: shell height, roof travel, the loss factors, the
    // roof support columns, the wind exponent, liquid molecular weight.
    {types({55}), "cmr", NN}, {types({55}), "vent", NN}, {types({55}), "uvent", NN}, {types({55}), "csecth", NN},
    {types({55}), "csectl", NN}, {types({55}), "depth", NN}, {types({55}), "dp", NN}, {types({55}), "rsv5", CT},
    {types({55}), "rsv6", NN}, {types({55}), "rsv1", NN}, {types({55}), "rsv2", NN}, {types({55}), "rsv3", NN},
    {types({55}), "rsv4", NN},
    // Receptor: temperature of the wind (the outside air, as the general
    // air temperature), reflection factor of the ground.
    {types({57}), "rad", FieldRange::AirTemperature}, {types({57}), "vent", FR},
    // Broadcast application: porosities, biomass, manure bulk density. Field
    // application: application rate.
    {types({59}), "cmr", FR}, {types({59}), "cmdrop", FR}, {types({59}), "uvent", NN}, {types({59}), "csecth", NN},
    {types({61}), "cmr", NN},
};

} // namespace

FieldRange unitfieldrange(int type, std::string_view field) {
    if (type < 1 || type > 63) return FieldRange::Any;
    for (const TypeFieldRange& r : unitFieldRanges)
        if ((r.types >> type & 1) != 0 && field == r.field) return r.range;
    return FieldRange::Any;
}

namespace {

constexpr std::string_view collectionSheet[] = {"name",  "temp", "twastef", "cmarea", "cmr",  "cmdrop", "open",
                                                "openi", "openo", "rad",    "leng",   "slope", "rsv1",  "rsv2",
                                                "rsv3",  "rsv4", "rsv5",    "rsv6",   "pH"};
constexpr std::string_view treatmentSheet[] = {"name",  "leng", "rad",  "cmr",  "cmdrop", "cmarea", "vent",
                                               "uvent", "csecth", "csectl", "depth", "dp",  "rsv5",   "rsv6",
                                               "rsv1",  "rsv2", "rsv3", "rsv4", "pH"};
constexpr std::string_view diversionSheet[] = {"name", "twastef", "rsv5", "rsv4"};
constexpr std::string_view generalSheet[] = {"twastef", "cmarea", "cmr",  "cmdrop", "oil",  "solids", "vent",
                                             "uvent",   "rsv1",   "dissol", "leng", "slope", "rsv3",  "rsv2",
                                             "rad",     "temp",   "dp",   "rsv5",   "fra",  "rsv4"};

// The parameter and result fields of a unit record by name: all but its
// name, type, placement, links, wastes, comment, height and stored mark.
struct UnitValueField {
    std::string_view name;
    float unitrec::*single;
    std::int16_t unitrec::*whole;
};
constexpr UnitValueField unitValueFields[] = {
    {"temp", &unitrec::temp, nullptr},     {"oil", &unitrec::oil, nullptr},       {"solids", &unitrec::solids, nullptr},
    {"openi", nullptr, &unitrec::openi},   {"openo", nullptr, &unitrec::openo},   {"open", nullptr, &unitrec::open},
    {"slope", &unitrec::slope, nullptr},   {"wflow", &unitrec::wflow, nullptr},   {"leng", &unitrec::leng, nullptr},
    {"rad", &unitrec::rad, nullptr},       {"cmr", &unitrec::cmr, nullptr},       {"cmdrop", &unitrec::cmdrop, nullptr},
    {"cmarea", &unitrec::cmarea, nullptr}, {"vflag", nullptr, &unitrec::vflag},   {"vent", &unitrec::vent, nullptr},
    {"uvent", &unitrec::uvent, nullptr},   {"csecth", &unitrec::csecth, nullptr}, {"csectl", &unitrec::csectl, nullptr},
    {"depth", &unitrec::depth, nullptr},   {"dp", &unitrec::dp, nullptr},         {"rsv5", &unitrec::rsv5, nullptr},
    {"rsv6", &unitrec::rsv6, nullptr},     {"rsv1", &unitrec::rsv1, nullptr},     {"rsv2", &unitrec::rsv2, nullptr},
    {"rsv3", &unitrec::rsv3, nullptr},     {"rsv4", &unitrec::rsv4, nullptr},     {"dissol", &unitrec::dissol, nullptr},
    {"pH", &unitrec::pH, nullptr},         {"sludge", &unitrec::sludge, nullptr}, {"twastef", &unitrec::twastef, nullptr},
    {"fra", &unitrec::fra, nullptr},
};

// The fields the calculation sets for a unit type whatever its sheet row
// holds: a covered channel is open to the air, a pressure conduit sealed at
// both ends.
struct ForcedField {
    int type;
    std::string_view name;
};
constexpr ForcedField forcedFields[] = {{7, "open"}, {14, "openi"}, {14, "openo"}};

bool forcedfield(int type, std::string_view name) {
    return std::any_of(std::begin(forcedFields), std::end(forcedFields),
                       [&](const ForcedField& f) { return f.type == type && f.name == name; });
}

// What the user enters of unit u: its record with every value field that is
// no named row of its sheet, or that the calculation sets for its type,
// cleared. A record of no unit type (a free number, the optimization
// settings) is entered as it stands.
unitrec enteredunit(const unitrec& u, const SheetRows& rows) {
    if (u.type < 1 || u.type > 63) return u;
    const std::span<const std::string_view> layout = unitsheetfields(u.type);
    const std::uint32_t named = rows.named[u.type];
    unitrec e = u;
    for (const UnitValueField& f : unitValueFields) {
        const auto at = std::find(layout.begin(), layout.end(), f.name);
        const auto row = at - layout.begin() + 1;
        if (at != layout.end() && ((named >> row) & 1u) != 0 && !forcedfield(u.type, f.name)) continue;
        if (f.single) e.*f.single = 0;
        else e.*f.whole = 0;
    }
    return e;
}

// `into` with the part of `from` that filling a unit in writes: its name,
// parameter fields and stored mark (not where it is drawn, its links and
// inlets).
unitrec fillpart(const unitrec& from, unitrec into) {
    into.name = from.name;
    into.stat1 = from.stat1;
    for (const UnitValueField& f : unitValueFields) {
        if (f.single) into.*f.single = from.*f.single;
        else into.*f.whole = from.*f.whole;
    }
    return into;
}

} // namespace

namespace {

// The ranges of temperatures, whose ends are what their models hold.
bool temperaturerange(FieldRange range) {
    return range == FieldRange::WaterTemperature || range == FieldRange::AirTemperature ||
           range == FieldRange::GasTemperature || range == FieldRange::ColumnTemperature ||
           range == FieldRange::Temperature;
}

// Value `v` of a temperature field beyond `range` taken at its nearest end,
// as `why` says it; false for a value that is no finite number or lies
// within the range. An open end (-273 C) lies beyond the range itself: the
// value is taken at the nearest the field holds within (-272.999969).
bool mendtemperature(float& v, FieldRange range, std::string& why) {
    if (!temperaturerange(range) || !std::isfinite(v)) return false;
    why = fieldvalueproblem(v, range);
    if (why.empty()) return false;
    const RangeBounds b = fieldrangebounds(range);
    const bool below = v <= b.low;
    if (below && b.lowopen) {
        v = std::nextafter(static_cast<float>(b.low), std::numeric_limits<float>::infinity());
        why += "; taken as " + refusednumber(v) + ", the nearest value within its range";
        return true;
    }
    const double end = below ? b.low : b.high;
    v = static_cast<float>(end);
    why += "; taken as " + refusednumber(end) + ", the nearest end of its range";
    return true;
}

} // namespace

namespace {

// The temperatures of record `u` beyond the ranges `range` gives its fields,
// each taken at the nearest value within.
template <class Range>
std::vector<RefusedValue> mendtemperaturesin(unitrec& u, Range range) {
    std::vector<RefusedValue> out;
    for (const UnitValueField& f : unitValueFields) {
        if (!f.single) continue;
        const float read = u.*f.single;
        if (std::string why; mendtemperature(u.*f.single, range(f.name), why))
            out.push_back(RefusedValue{std::string(f.name), read, std::move(why)});
    }
    return out;
}

} // namespace

std::vector<RefusedValue> mendtemperatures(unitrec& u) {
    return mendtemperaturesin(u, [&u](std::string_view field) { return unitfieldrange(u.type, field); });
}

std::vector<RefusedValue> mendgeneraltemperatures(unitrec& g) {
    return mendtemperaturesin(g, [](std::string_view field) { return generalfieldrange(field); });
}

std::span<const std::string_view> generalsheetfields() { return generalSheet; }

float* unitsinglevalue(unitrec& u, std::string_view field) {
    for (const UnitValueField& f : unitValueFields)
        if (f.name == field && f.single) return &(u.*f.single);
    return nullptr;
}

std::span<const std::string_view> unitsheetfields(int type) {
    if (type < 16) return collectionSheet;
    if (type >= 47 && type <= 49) return diversionSheet;
    return treatmentSheet;
}

std::string unitrowcaption(const ParamDatabase& db, int type, int row) {
    const int r = listposition(db.record(paramrecord::typeBase + type).text1.str(), row);
    if (row < 1 || r <= 0) return {};
    return std::string(trimright(db.record(r).caption.str()));
}

std::string unitfieldcaption(const ParamDatabase& db, int type, std::string_view field) {
    const std::span<const std::string_view> layout = unitsheetfields(type);
    auto at = std::find(layout.begin(), layout.end(), field);
    // A treatment unit's temperature is row 2's, which its sheet shows once.
    if (at == layout.end() && field == "temp" && layout.size() > 1 && layout[1] == "leng") at = layout.begin() + 1;
    if (at == layout.end()) return {};
    return unitrowcaption(db, type, static_cast<int>(at - layout.begin()) + 1);
}

namespace {

// Every field of unit record `u` that holds no finite number, then every one
// out of the range `range` gives it (none: only the first check).
template <class RangeOf>
std::vector<RefusedValue> unitvaluerefusals(const unitrec& u, const RangeOf* range) {
    const NamedValue fields[] = {{"temp", u.temp},     {"oil", u.oil},       {"solids", u.solids}, {"slope", u.slope},
                                 {"wflow", u.wflow},   {"leng", u.leng},     {"rad", u.rad},       {"cmr", u.cmr},
                                 {"cmdrop", u.cmdrop}, {"cmarea", u.cmarea}, {"vent", u.vent},     {"uvent", u.uvent},
                                 {"csecth", u.csecth}, {"csectl", u.csectl}, {"depth", u.depth},   {"dp", u.dp},
                                 {"rsv5", u.rsv5},     {"rsv6", u.rsv6},     {"rsv1", u.rsv1},     {"rsv2", u.rsv2},
                                 {"rsv3", u.rsv3},     {"rsv4", u.rsv4},     {"dissol", u.dissol}, {"pH", u.pH},
                                 {"sludge", u.sludge}, {"twastef", u.twastef}, {"fra", u.fra},
                                 // The whole-number fields that have a range.
                                 {"open", static_cast<float>(u.open)}, {"openi", static_cast<float>(u.openi)},
                                 {"openo", static_cast<float>(u.openo)}};
    std::vector<RefusedValue> out;
    // A value that is no number is named before the ranges.
    for (const bool ranged : {false, true}) {
        if (ranged && !range) break;
        for (const NamedValue& f : fields) {
            if (std::any_of(out.begin(), out.end(), [&](const RefusedValue& r) { return r.field == f.name; })) continue;
            const FieldRange within = ranged ? (*range)(f.name) : FieldRange::Any;
            if (std::string why = fieldvalueproblem(f.value, within); !why.empty())
                out.push_back(RefusedValue{f.name, f.value, std::move(why)});
        }
    }
    return out;
}

} // namespace

namespace {

// The cross-section the calculation derives from a unit's dimensions, which
// it keeps in single-precision fields: a collection pipe's, a vent link's and
// a diversion's (3.141592 x radius squared, cm2; the number the hydraulics
// take for pi) and a channel's (width x height, both m, in cm2). A radius of
// 1e30 cm is a number a field holds, its section (3.1e60 cm2) none: the
// radius is refused where it enters, as the field of the section it gives.
std::optional<RefusedValue> sectionrefusal(const unitrec& u) {
    constexpr double largest = std::numeric_limits<float>::max();
    const int t = u.type;
    if (t == 1 || t == 2) {
        const double width = u.rad * 100.0, height = u.rsv1 * 100.0;
        if (std::fabs(width) > largest)
            return RefusedValue{"rad", u.rad, "gives a channel width beyond single precision (" + refusednumber(width) +
                                                   " cm)"};
        if (std::fabs(width * height) > largest)
            return RefusedValue{"rsv1", u.rsv1, "gives with the channel width " + refusednumber(u.rad) +
                                                    " m a cross-section beyond single precision (" +
                                                    refusednumber(width * height) + " cm2)"};
    } else if ((t >= 3 && t <= 16) || (t >= 47 && t <= 49)) {
        const double section = 3.141592 * u.rad * u.rad;
        if (section > largest)
            return RefusedValue{"rad", u.rad, "gives a cross-section beyond single precision (" +
                                                  refusednumber(section) + " cm2)"};
    }
    return std::nullopt;
}

} // namespace

std::vector<RefusedValue> unitrecrefusals(const unitrec& u, bool bytype) {
    const auto bytyperange = [&](std::string_view field) { return unitfieldrange(u.type, field); };
    std::vector<RefusedValue> out = unitvaluerefusals(u, bytype ? &bytyperange : nullptr);
    if (std::optional<RefusedValue> section = bytype ? sectionrefusal(u) : std::nullopt;
        section && std::none_of(out.begin(), out.end(), [&](const RefusedValue& r) { return r.field == section->field; }))
        out.push_back(std::move(*section));
    const bool rsv5named = std::any_of(out.begin(), out.end(), [](const RefusedValue& r) { return r.field == "rsv5"; });
    if (std::string why = conduitcodeproblem(u.type, u.rsv5); !why.empty() && !rsv5named)
        out.push_back(RefusedValue{"rsv5", u.rsv5, std::move(why)});
    return out;
}

std::vector<RefusedValue> generalrecrefusals(const unitrec& g) {
    FieldRange (*const range)(std::string_view) = generalfieldrange;
    std::vector<RefusedValue> out = unitvaluerefusals(g, &range);
    // Settings never filled (their mark 0) hold 0 in every field until the
    // first operation that needs them fills them from the defaults: such a
    // 0 is no setting (a project saved before it holds a pipe radius of 0).
    if (g.stat1 == 0) std::erase_if(out, [](const RefusedValue& r) { return r.value == 0; });
    return out;
}

std::string templateproblem(const unitrec& t, int n, const std::string& place) {
    if (n != generalSettingsTemplate) return unitrecproblem(t, place, false);
    const std::vector<RefusedValue> refused = generalrecrefusals(t);
    if (refused.empty()) return {};
    // The weather settings by their captions, the field after them.
    const RefusedValue& r = refused.front();
    const std::string caption = generalfieldcaption(r.field);
    return refusedvaluetext(place + " (the general settings)", caption.empty() ? r.field : caption + " (" + r.field + ")",
                            r.value, r.why);
}

std::string unitrefusaltext(const unitrec& u, int n, const RefusedValue& r, const ParamDatabase* params) {
    const std::string name(trimright(u.name.str()));
    const std::string caption = params ? unitfieldcaption(*params, u.type, r.field) : std::string();
    const std::string field = caption.empty() ? "field " + r.field : "\"" + caption + "\" (" + r.field + ")";
    return "unit " + std::to_string(n) + (name.empty() ? std::string() : " (" + name + ")") + ": " + field + " value " +
           refusednumber(r.value) + " " + r.why;
}

std::optional<RefusedValue> unitrecrefusal(const unitrec& u, bool bytype) {
    std::vector<RefusedValue> all = unitrecrefusals(u, bytype);
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

std::string unitrecproblem(const unitrec& u, const std::string& place, bool bytype) {
    const auto r = unitrecrefusal(u, bytype);
    return r ? refusedvaluetext(place, r->field, r->value, r->why) : std::string();
}

std::optional<FileFault> readcompoundfile(const std::string& path, Project& p, bool normalisefactors, int& count) {
    count = 0;
    RecordFile f;
    if (auto fault = openmember(f, path, kCompoundRecLength)) return fault;
    const long records = f.count();
    if (records > lastCompound)
        return contentfault(9,
                            "the compound file holds " + std::to_string(records) + " compounds, more than the " +
                                std::to_string(lastCompound) + " a project holds",
                            path);
    Bytes buf(kCompoundRecLength);
    for (long n = 1; n <= records; ++n) {
        if (!f.read(n, buf)) return filefault(EIO, path);
        compoundrec c = unpackCompound(buf);
        if (normalisefactors) normaliseTempFactor(c);
        p.compounds[static_cast<std::size_t>(n)] = std::move(c);
        count = static_cast<int>(n);
    }
    return std::nullopt;
}

std::optional<FileFault> readwastefile(const std::string& path, Project& p, std::vector<std::string>* refused,
                                       std::vector<std::string>* mended) {
    RecordFile f;
    if (auto fault = openmember(f, path, wasterec::recordLength)) return fault;
    p.wastes[99].code = "";
    const long records = std::min<long>(f.count(), lastWaste + 1);
    Bytes buf(wasterec::recordLength);
    for (long n = 1; n <= records; ++n) {
        if (!f.read(n, buf)) return filefault(EIO, path);
        wasterec w;
        unpack(buf, w);
        // A temperature beyond its range is taken at its nearest end; a
        // waste with another value out of its range is left as it was.
        const std::string place = path + " record " + std::to_string(n) + " (waste " + std::to_string(n - 1) + ")";
        const float read = w.temp;
        std::string temperature;
        const bool temperaturemended = mendtemperature(w.temp, wastefieldrange("temp"), temperature);
        const std::string bad = wasterecproblem(w, place);
        if (bad.empty()) {
            p.wastes[static_cast<std::size_t>(n - 1)] = w;
            if (temperaturemended && mended) mended->push_back(refusedvaluetext(place, "temp", read, temperature));
        } else if (refused)
            refused->push_back(bad);
        p.wastecount = static_cast<std::int16_t>(n - 1);
    }
    return std::nullopt;
}

void readcommentstext(std::string_view text, Project& p) {
    std::size_t pos = 0;
    for (int k = 1; k <= lastCommentSlot; ++k) {
        // An entry is an owner and a text; a file that ends before both ends the reading.
        while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) ++pos;
        if (pos >= text.size()) return;
        const std::string owner = readlistitem(text, pos);
        if (pos >= text.size() && text.back() != ',') return;
        std::string comment = readlistitem(text, pos);
        // The owner is read whole: "12abc" names no unit 12; an owner that
        // is no one finite number owns the comment no unit, as 0.
        const std::optional<double> n = numberfield(owner);
        p.commentowners[static_cast<std::size_t>(k)] =
            n && std::isfinite(*n) ? roundToInt16(*n) : std::int16_t{0};
        p.unitcomments[static_cast<std::size_t>(k)] = std::move(comment);
    }
}

void readcommentsfile(const std::string& path, Project& p) {
    Bytes bytes;
    if (!readWholeFile(path, bytes)) return;
    readcommentstext(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), p);
}

std::string commentstext(const Project& p) {
    std::string out;
    for (int k = 1; k <= lastCommentSlot; ++k) {
        out += std::to_string(p.commentowners[static_cast<std::size_t>(k)]);
        out += ',';
        out += quotedlistitem(p.unitcomments[static_cast<std::size_t>(k)]);
        out += "\r\n";
    }
    return out;
}

namespace {
std::vector<std::string> memberpaths(const ProjectSetNames& n) { return {n.wwd, n.wwt, n.www, n.wwa, n.ccc, n.comments}; }
// The names of the files to read, in the order of memberpaths.
ProjectSetNames readnames(const ProjectSetNames& n, const std::vector<std::string>& paths) {
    if (paths.size() != 6) return n;
    return ProjectSetNames{paths[0], paths[1], paths[4], paths[3], paths[2], paths[5]};
}
} // namespace

std::optional<FileFault> finishprojectset(const std::string& wwd, const SetAccess& access) {
    const ProjectSetNames names = projectsetnames(wwd);
    platform::FolderLock lock;
    return openset(lock, projectbase(wwd), memberpaths(names), access, SetUse::Reading);
}

std::optional<FileFault> readwasteset(const std::string& chosen, Project& p, int& compoundsread,
                                      const SetAccess& access, std::vector<std::string>* refused) {
    compoundsread = 0;
    const std::string base = projectbase(chosen);
    platform::FolderLock lock;
    std::vector<std::string> paths;
    if (auto fault = openset(lock, base, memberpaths(projectsetnames(base + ".wwd")), access, SetUse::Reading, &paths))
        return fault;
    const ProjectSetNames names = readnames(projectsetnames(base + ".wwd"), paths);
    if (auto fault = readcompoundfile(names.ccc, p, false, compoundsread)) return fault;
    return readwastefile(names.www, p, refused, access.mended);
}

std::optional<SetReadFault> readprojectset(const std::string& wwd, Project& p, int& compoundsread,
                                           const SetAccess& access, std::vector<std::string>* refused) {
    compoundsread = 0;
    auto fail = [](std::string_view step, FileFault f) {
        return std::optional<SetReadFault>(SetReadFault{std::string(step), std::move(f)});
    };

    // A save that was interrupted is finished first; the folder stays locked
    // while the set is read, so no other run replaces members meanwhile.
    platform::FolderLock lock;
    std::vector<std::string> paths;
    if (auto fault = openset(lock, projectbase(wwd), memberpaths(projectsetnames(wwd)), access, SetUse::Reading, &paths))
        return fail(loadstep::units, *fault);
    const ProjectSetNames names = readnames(projectsetnames(wwd), paths);

    // Units, and the optimization record after the last of them.
    {
        RecordFile f;
        if (auto fault = openmember(f, names.wwd, unitrec::recordLength)) return fail(loadstep::units, *fault);
        const long records = f.count();
        Bytes buf(unitrec::recordLength);
        long read = 0;
        p.unitcount = 0;
        for (long n = 1; n <= records && n <= optimizeElement; ++n) {
            if (!f.read(n, buf)) return fail(loadstep::units, filefault(EIO, names.wwd));
            unitrec u = p.units[0];
            unpack(buf, u);
            // Past the last unit number only the optimization record has a place.
            if (n == optimizeElement && !hasOptimizeName(u)) break;
            // A temperature beyond its range is taken at its nearest end;
            // a unit with another value out of its range is not taken.
            const std::vector<RefusedValue> mended = mendtemperatures(u);
            if (const std::optional<RefusedValue> r = unitrecrefusal(u)) {
                if (refused)
                    refused->push_back(names.wwd + " record " + std::to_string(n) + ": " +
                                       unitrefusaltext(u, static_cast<int>(n), *r, access.params));
                continue;
            }
            if (access.mended)
                for (const RefusedValue& m : mended)
                    access.mended->push_back(names.wwd + " record " + std::to_string(n) + ": " +
                                             unitrefusaltext(u, static_cast<int>(n), m, access.params));
            p.units[static_cast<std::size_t>(n)] = u;
            read = n;
            if (u.type != 0) p.unitcount = static_cast<std::int16_t>(n);
        }
        if (hasOptimizeName(p.units[static_cast<std::size_t>(p.unitcount)]) && p.unitcount > 0) {
            p.units[optimizeElement] = p.units[static_cast<std::size_t>(p.unitcount)];
            --p.unitcount;
        } else {
            for (long e = read + 1; e <= optimizeElement; ++e) p.units[static_cast<std::size_t>(e)] = p.units[0];
        }
    }

    // The system description.
    {
        RecordFile f;
        if (auto fault = openmember(f, names.wwt, systemrec::recordLength)) return fail(loadstep::system, *fault);
        Bytes buf(systemrec::recordLength);
        if (!f.read(1, buf))
            return fail(loadstep::system, contentfault(62, "the file holds no complete system record", names.wwt));
        unpack(buf, p.sysdesc);
    }

    if (auto fault = readcompoundfile(names.ccc, p, true, compoundsread))
        return fail(loadstep::compounds, *fault);

    // Unit templates.
    {
        RecordFile f;
        if (auto fault = openmember(f, names.wwa, unitrec::recordLength)) return fail(loadstep::templates, *fault);
        const long records = std::min<long>(f.count(), lastTemplate);
        Bytes buf(unitrec::recordLength);
        for (long n = 1; n <= records; ++n) {
            if (!f.read(n, buf)) return fail(loadstep::templates, filefault(EIO, names.wwa));
            unitrec t;
            unpack(buf, t);
            const std::string place = names.wwa + " record " + std::to_string(n);
            // The general settings' temperatures as the units' are: one that
            // an earlier release took beyond what the models hold is taken
            // at the nearest value within, and the load says so.
            const std::vector<RefusedValue> mended =
                n == generalSettingsTemplate ? mendgeneraltemperatures(t) : std::vector<RefusedValue>{};
            if (const std::string bad = templateproblem(t, static_cast<int>(n), place); !bad.empty()) {
                if (refused) refused->push_back(bad);
                continue;
            }
            if (access.mended)
                for (const RefusedValue& m : mended) {
                    const std::string caption = generalfieldcaption(m.field);
                    access.mended->push_back(refusedvaluetext(place + " (the general settings)",
                                                              caption.empty() ? m.field : caption + " (" + m.field + ")",
                                                              m.value, m.why));
                }
            p.unittemplates[static_cast<std::size_t>(n)] = t;
        }
        // A channel width stored as a pipe radius by an earlier release
        // takes its row's default again.
        if (access.params) mendchannelwidths(p, *access.params);
    }

    if (auto fault = readwastefile(names.www, p, refused, access.mended)) return fail(loadstep::wastes, *fault);
    readcommentsfile(names.comments, p);
    return std::nullopt;
}

namespace {

template <class R>
void appendRecord(Bytes& out, const R& r) {
    const std::size_t at = out.size();
    out.resize(at + R::recordLength);
    pack(r, std::span<std::uint8_t>(out.data() + at, R::recordLength));
}

void appendCompound(Bytes& out, const compoundrec& c) {
    const std::size_t at = out.size();
    out.resize(at + kCompoundRecLength);
    packCompound(c, std::span<std::uint8_t>(out.data() + at, kCompoundRecLength));
}

using Member = SetMember;

// Whether two members of the set would have the same name.
std::optional<FileFault> checknames(const std::vector<Member>& members) {
    for (std::size_t i = 0; i < members.size(); ++i)
        for (std::size_t j = i + 1; j < members.size(); ++j)
            if (members[i].path == members[j].path)
                return contentfault(75, "two members of the project set would have the same name", members[i].path);
    return std::nullopt;
}

// The first value of a unit record to be written that a load would refuse.
// A unit's is named by the unit and, with `params`, by the caption of the row
// of its sheet the user typed it into.
std::optional<FileFault> refusedunitvalue(const Project& p, int unitcount, const ProjectSetNames& names,
                                          const ParamDatabase* params) {
    auto fault = [](const std::string& bad, const std::string& file) -> std::optional<FileFault> {
        if (bad.empty()) return std::nullopt;
        return contentfault(refusedValueFault, bad + "; a load would refuse it", file);
    };
    for (int n = 1; n <= unitcount; ++n) {
        const unitrec& u = p.units[static_cast<std::size_t>(n)];
        if (const std::optional<RefusedValue> r = unitrecrefusal(u))
            return contentfault(refusedValueFault, unitrefusaltext(u, n, *r, params) + "; a load would refuse it",
                                names.wwd);
    }
    if (p.hasOptimizeRecord())
        if (auto f = fault(unitrecproblem(p.units[optimizeElement],
                                          "the optimization settings (record " + std::to_string(unitcount + 1) + ")"),
                           names.wwd))
            return f;
    for (int t = 1; t <= lastTemplate; ++t)
        if (auto f = fault(templateproblem(p.unittemplates[static_cast<std::size_t>(t)], t,
                                           "unit template " + std::to_string(t)),
                           names.wwa))
            return f;
    return std::nullopt;
}

} // namespace

SheetRows sheetrows(const ParamDatabase& params) {
    SheetRows rows;
    for (int t = 1; t < static_cast<int>(rows.named.size()); ++t) {
        const std::string list = params.record(paramrecord::typeBase + t).text1.str();
        std::uint32_t named = 0;
        for (int j = 1; j <= 19; ++j)
            if (listposition(list, j) > 0) named |= 1u << j;
        if (named != 0) rows.named[static_cast<std::size_t>(t)] = named;
    }
    return rows;
}

namespace {

// Where projectimage's bytes go: appended to a buffer, or compared with an
// image taken before, record by record, without building another.
// The parts of an image (a unit record, a compound, the comments) in the
// order imageinto writes them; the sinks other than ImageParts pass them by.
enum class PartKind : std::uint8_t { Unit, Optimization, Description, Compound, Template, Waste, Comments };

struct ImageBuffer {
    Bytes& out;
    void part(PartKind, int) {}
    template <class Pack>
    void put(std::size_t length, Pack pack) {
        const std::size_t at = out.size();
        out.resize(at + length);
        pack(std::span<std::uint8_t>(out.data() + at, length));
    }
    void put(const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
};

struct ImageComparison {
    explicit ImageComparison(const Bytes& with) : image(with) {}
    void part(PartKind, int) {}
    const Bytes& image;
    std::size_t at = 0;
    bool same = true;
    Bytes scratch;
    template <class Pack>
    void put(std::size_t length, Pack pack) {
        if (!same) return;
        if (image.size() - at < length) {
            same = false;
            return;
        }
        scratch.assign(length, 0);
        pack(std::span<std::uint8_t>(scratch.data(), length));
        same = std::memcmp(scratch.data(), image.data() + at, length) == 0;
        at += length;
    }
    void put(const std::string& text) {
        if (!same) return;
        same = image.size() - at >= text.size() && std::memcmp(text.data(), image.data() + at, text.size()) == 0;
        at += text.size();
    }
};

// Where each part of an image begins; the sizes only are counted.
struct ImageParts {
    struct Part {
        PartKind kind;
        int index;
        std::size_t at;
    };
    std::vector<Part> parts;
    std::size_t at = 0;
    void part(PartKind kind, int index) { parts.push_back({kind, index, at}); }
    template <class Pack>
    void put(std::size_t length, Pack) {
        at += length;
    }
    void put(const std::string& text) { at += text.size(); }
};

template <class Sink, class R>
void putRecord(Sink& sink, const R& r) {
    sink.put(R::recordLength, [&r](std::span<std::uint8_t> to) { pack(r, to); });
}

template <class Sink>
void putCompound(Sink& sink, const compoundrec& c) {
    sink.put(kCompoundRecLength, [&c](std::span<std::uint8_t> to) { packCompound(c, to); });
}

template <class Sink>
void imageinto(Sink& image, const Project& p, int laid, ImageOf of, const SheetRows& rows) {
    const bool entries = of == ImageOf::Entries;
    const int unitcount = projectimageunits(p, laid);
    for (int n = 1; n <= unitcount; ++n) {
        image.part(PartKind::Unit, n);
        const unitrec& u = n == laid ? p.units[0] : p.units[static_cast<std::size_t>(n)];
        if (!entries) {
            putRecord(image, u);
            continue;
        }
        // A record that holds what the calculation filled in is what the
        // user left before it.
        const Project::FilledRecord& f = p.filledunits[static_cast<std::size_t>(n)];
        unitrec e = enteredunit(u, rows);
        // (The stored mark aside: a model may store the values it ran on.)
        auto filledvalues = [](unitrec r) {
            r = fillpart(r, unitrec{});
            r.stat1 = 0;
            return r;
        };
        if (n != laid && f.filled && filledvalues(e) == filledvalues(enteredunit(f.after, rows)))
            e = fillpart(enteredunit(f.before, rows), e);
        putRecord(image, e);
    }
    image.part(PartKind::Optimization, 0);
    putRecord(image, p.units[optimizeElement]);
    image.part(PartKind::Description, 0);
    putRecord(image, p.sysdesc);
    for (std::size_t k = 0; k < p.compounds.size(); ++k) {
        image.part(PartKind::Compound, static_cast<int>(k));
        putCompound(image, p.compounds[k]);
    }
    for (int t = 1; t <= lastTemplate; ++t)
        if (t != displaySettingsTemplate1 && t != displaySettingsTemplate2) {
            image.part(PartKind::Template, t);
            const unitrec& r = p.unittemplates[static_cast<std::size_t>(t)];
            const Project::FilledRecord& f = p.filledtemplates[static_cast<std::size_t>(t)];
            putRecord(image, entries && f.filled && r == f.after ? f.before : r);
        }
    for (int k = 0; k <= lastWaste; ++k) {
        image.part(PartKind::Waste, k);
        const wasterec& w = p.wastes[static_cast<std::size_t>(k)];
        if (!entries) {
            putRecord(image, w);
        } else if (claimedwaste(w, k)) {
            putRecord(image, wasterec{});
        } else {
            wasterec e = w;
            e.dropfraction = 0;
            putRecord(image, e);
        }
    }
    // The waste count is a part of the wastes; the comments follow it.
    image.part(PartKind::Waste, lastWaste + 1);
    image.put(std::to_string(p.wastecount) + "\n");
    image.part(PartKind::Comments, 0);
    image.put(commentstext(p));
}

// The parts of an image of `units` unit records: each with the bytes it
// spans in `image` (the last runs to the image's end).
std::map<std::pair<PartKind, int>, std::string_view> imageparts(const Bytes& image, int units) {
    auto blank = std::make_unique<Project>();
    blank->unitcount = static_cast<std::int16_t>(std::clamp(units, 0, maxUnits));
    ImageParts layout;
    imageinto(layout, *blank, 0, ImageOf::Records, SheetRows());
    std::map<std::pair<PartKind, int>, std::string_view> parts;
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    // The records have their lengths; the waste count's line has the length
    // of its digits, and the comments run to the end.
    std::size_t countline = bytes.size();
    for (std::size_t i = 0; i < layout.parts.size(); ++i) {
        const ImageParts::Part& part = layout.parts[i];
        std::size_t from = std::min(part.at, bytes.size());
        std::size_t to = i + 1 < layout.parts.size() ? std::min(layout.parts[i + 1].at, bytes.size()) : bytes.size();
        if (part.kind == PartKind::Waste && part.index > lastWaste) {
            const std::size_t end = bytes.find('\n', from);
            to = countline = end == std::string_view::npos ? bytes.size() : end + 1;
        } else if (part.kind == PartKind::Comments) {
            from = countline;
            to = bytes.size();
        }
        parts[{part.kind, part.index}] = bytes.substr(from, to - from);
    }
    return parts;
}

// Sorted numbers as a text: "3", "3 and 7", "3, 7 and 15", a run of three
// or more as "1 to 10" ("1 to 10 and 15").
std::string numberlist(const std::vector<int>& numbers) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        if (j - i >= 2) {
            items.push_back(std::to_string(numbers[i]) + " to " + std::to_string(numbers[j]));
        } else {
            for (std::size_t k = i; k <= j; ++k) items.push_back(std::to_string(numbers[k]));
        }
        i = j + 1;
    }
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}


} // namespace

int projectimageunits(const Project& p, int laid) {
    int unitcount = std::clamp<int>(p.unitcount, 0, maxUnits);
    if (laid >= 1 && laid == unitcount) --unitcount;
    return unitcount;
}

std::vector<std::string> projectimagechanges(const Bytes& before, int beforeunits, const Bytes& after, int afterunits) {
    const auto was = imageparts(before, beforeunits);
    const auto now = imageparts(after, afterunits);
    std::vector<int> units;
    bool kinds[7] = {};
    auto differs = [&](const std::pair<PartKind, int>& key) {
        const auto a = was.find(key), b = now.find(key);
        const std::string_view none;
        return (a == was.end() ? none : a->second) != (b == now.end() ? none : b->second);
    };
    auto look = [&](const auto& parts) {
        for (const auto& [key, bytes] : parts) {
            if (!differs(key)) continue;
            if (key.first == PartKind::Unit) {
                if (std::find(units.begin(), units.end(), key.second) == units.end()) units.push_back(key.second);
            } else {
                kinds[static_cast<int>(key.first)] = true;
            }
        }
    };
    look(was);
    look(now);
    std::sort(units.begin(), units.end());
    std::vector<std::string> changes;
    if (!units.empty()) changes.push_back((units.size() == 1 ? "unit " : "units ") + numberlist(units));
    static constexpr std::pair<PartKind, const char*> named[] = {
        {PartKind::Description, "the project and sheet titles"},
        {PartKind::Compound, "the compound list"},
        {PartKind::Waste, "the wastes"},
        {PartKind::Comments, "the unit comments"},
        {PartKind::Template, "the unit defaults and general settings"},
        {PartKind::Optimization, "the optimization settings"},
    };
    for (const auto& [kind, name] : named)
        if (kinds[static_cast<int>(kind)]) changes.emplace_back(name);
    return changes;
}

Bytes projectimage(const Project& p, int laid, ImageOf of, const SheetRows& rows) {
    Bytes bytes;
    ImageBuffer image{bytes};
    imageinto(image, p, laid, of, rows);
    return bytes;
}

bool isprojectimage(const Project& p, const Bytes& image) {
    ImageComparison compared{image};
    imageinto(compared, p, 0, ImageOf::Records, SheetRows());
    return compared.same && compared.at == image.size();
}

std::optional<FileFault> writeprojectset(const Project& p, int compoundcount, const std::string& wwd,
                                         const SetAccess& access) {
    const ProjectSetNames names = projectsetnames(wwd);
    std::vector<Member> members;

    const int unitcount = std::clamp<int>(p.unitcount, 0, maxUnits);
    if (auto fault = refusedunitvalue(p, unitcount, names, access.params)) return fault;
    Bytes units;
    for (int n = 1; n <= unitcount; ++n) appendRecord(units, p.units[static_cast<std::size_t>(n)]);
    if (p.hasOptimizeRecord()) appendRecord(units, p.units[optimizeElement]);
    members.push_back({names.wwd, std::move(units)});

    Bytes system;
    appendRecord(system, p.sysdesc);
    members.push_back({names.wwt, std::move(system)});

    // The compounds written, and the list places they came from: the
    // concentrations follow their compounds.
    Bytes compounds;
    std::vector<int> kept; // kept[j - 1] = list place of the j-th compound written
    const int count = std::clamp(compoundcount, 0, lastCompound);
    for (int i = 1; i <= count; ++i) {
        const compoundrec& c = p.compounds[static_cast<std::size_t>(i)];
        if (c.number < 0) continue;
        appendCompound(compounds, c);
        kept.push_back(i);
    }
    const bool moved = static_cast<int>(kept.size()) != count;

    Bytes wastes;
    const int wastecount = std::clamp<int>(p.wastecount, 0, lastWaste);
    for (int w = 0; w <= wastecount; ++w) {
        wasterec r = p.wastes[static_cast<std::size_t>(w)];
        if (moved) {
            // Drop the concentrations of the compounds left out; the rest move up.
            std::vector<float> conc;
            for (std::size_t k = 1; k < wasterec::concCount; ++k) {
                const bool dropped = static_cast<int>(k) <= count &&
                                     p.compounds[k].number < 0;
                if (!dropped) conc.push_back(r.conc[k]);
            }
            conc.resize(wasterec::concCount - 1, 0.0f);
            std::copy(conc.begin(), conc.end(), r.conc.begin() + 1);
        }
        // A waste that a load would refuse is not written: the load would
        // leave it blank.
        if (const std::string bad = wasterecproblem(r, "waste " + std::to_string(w)); !bad.empty())
            return contentfault(refusedValueFault, bad + "; a load would refuse it", names.www);
        appendRecord(wastes, r);
    }
    members.push_back({names.www, std::move(wastes)});

    Bytes templates;
    for (int t = 1; t <= lastTemplate; ++t) appendRecord(templates, p.unittemplates[static_cast<std::size_t>(t)]);
    members.push_back({names.wwa, std::move(templates)});

    members.push_back({names.ccc, std::move(compounds)});

    const std::string comments = commentstext(p);
    members.push_back({names.comments, Bytes(comments.begin(), comments.end())});

    if (auto fault = checknames(members)) return fault;

    std::vector<std::string> paths;
    for (const Member& m : members) paths.push_back(m.path);
    const std::string base = projectbase(wwd);
    platform::FolderLock lock;
    if (auto fault = openset(lock, base, paths, access, SetUse::Writing)) return fault;
    return replaceset(base, members, access.fs());
}

std::optional<std::time_t> filetime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_mtime;
}

} // namespace tarven
