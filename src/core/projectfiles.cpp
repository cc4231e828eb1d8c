#include "core/projectfiles.h"

#include "core/compoundrec.h"
#include "core/setjournal.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/textutil.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <span>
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

// A named single-precision value of a record and the range it must lie in.
struct NamedValue {
    const char* name;
    float value;
    FieldRange range = FieldRange::Any;
};

// The message of the first value out of its range; empty when there is none.
std::string firstrefused(std::span<const NamedValue> values, const std::string& place) {
    for (const NamedValue& f : values)
        if (const std::string why = fieldvalueproblem(f.value, f.range); !why.empty())
            return refusedvaluetext(place, f.name, f.value, why);
    return {};
}

} // namespace

FieldRange wastefieldrange(std::string_view field) {
    if (field == "solids" || field == "oil" || field == "dissolved" || field.starts_with("conc"))
        return FieldRange::Ppm;
    if (field == "flow") return FieldRange::Flow;
    if (field == "radius" || field == "drop") return FieldRange::NotNegative;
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

std::string compoundrecproblem(const compoundrec& c, const std::string& place) {
    const NamedValue fields[] = {{"mw", c.mw},           {"density", c.density},   {"vp25", c.vp25},
                                 {"hl", c.hl},           {"dl", c.dl},             {"dv", c.dv},
                                 {"bp", c.bp},           {"antoinea", c.antoinea}, {"antoineb", c.antoineb},
                                 {"antoinec", c.antoinec}, {"logkow", c.logkow},   {"kmax", c.kmax},
                                 {"k1", c.k1},           {"hydroka", c.hydroka},   {"solubility", c.solubility},
                                 {"tempfactor", c.tempfactor}, {"k100", c.k100}};
    return firstrefused(fields, place);
}

std::string conduitcodeproblem(int type, double v) {
    if (type < 1 || type > 15 || isstoredcode(v)) return {};
    return "is not a conduit model code (1 municipal, 3 turbulent, another whole number the trench model)";
}

namespace {

// The range of a parameter field of the units of types first to last: the
// rows of the type's property sheet whose meaning (a length, an area, a flow,
// a fraction, a count, the water temperature) bounds the values its model can
// take. Fields not listed for a type take any finite value.
struct TypeFieldRange {
    int first, last;
    std::string_view field;
    FieldRange range;
};

constexpr FieldRange NN = FieldRange::NotNegative;
constexpr FieldRange FR = FieldRange::Fraction;
constexpr FieldRange CT = FieldRange::Count;
constexpr FieldRange WT = FieldRange::WaterTemperature;

constexpr TypeFieldRange unitFieldRanges[] = {
    // Collection elements: water temperature, total waste flow (L/s), opening
    // area (cm2), vent radius (cm), pipe radius or channel width, run length.
    {1, 15, "temp", WT}, {1, 15, "twastef", NN}, {1, 15, "cmarea", NN}, {1, 15, "cmr", NN},
    {1, 15, "rad", NN}, {1, 15, "leng", NN},
    {1, 2, "rsv1", NN},                      // channel height, m
    {7, 9, "rsv1", NN}, {7, 9, "rsv2", NN},  // sump: liquid surface area, depth
    {10, 10, "rsv3", NN},                    // number of drains sharing the flow
    {11, 11, "rsv1", NN}, {11, 11, "rsv2", NN}, // J trap: exchange length, oscillation amplitude
    {15, 15, "rsv1", FR},                    // lift station: approach to equilibrium
    {16, 16, "cmr", NN},                     // vent link: design air flow
    // Packed air systems: packing diameter, liquid holdup, porosity, biomass
    // thickness, packing depth, gas flow, transfer rate, droplet fall, spray
    // loss, active biomass, bed diameter, recycle.
    {17, 17, "leng", WT}, {37, 37, "leng", WT},
    {17, 17, "rad", NN}, {37, 37, "rad", NN}, {17, 17, "cmr", FR}, {37, 37, "cmr", FR},
    {17, 17, "cmdrop", FR}, {37, 37, "cmdrop", FR}, {17, 17, "cmarea", NN}, {37, 37, "cmarea", NN},
    {17, 17, "vent", NN}, {37, 37, "vent", NN}, {17, 17, "uvent", NN}, {37, 37, "uvent", NN},
    {17, 17, "csecth", NN}, {37, 37, "csecth", NN}, {17, 17, "csectl", NN}, {37, 37, "csectl", NN},
    {17, 17, "dp", FR}, {37, 37, "dp", FR}, {17, 17, "rsv5", NN}, {37, 37, "rsv5", NN},
    {17, 17, "rsv6", NN}, {37, 37, "rsv6", NN}, {17, 17, "rsv1", FR}, {37, 37, "rsv1", FR},
    {18, 18, "leng", FR},   // condenser: oil fraction of the condensate
    {18, 18, "cmarea", NN}, // direct cooling water, L/s
    {19, 19, "cmarea", CT}, // steam stripper: stages
    {20, 20, "leng", FR},   // gas-phase unit: removal efficiency
    // Open quiescent surfaces (oil-water separators): kl, length, width,
    // depth, vent air, oil-film fraction, active biomass, control-device
    // efficiency, sweep air.
    {21, 22, "leng", WT}, {21, 22, "rad", NN}, {21, 22, "cmr", NN}, {21, 22, "cmdrop", NN},
    {21, 22, "cmarea", NN}, {21, 22, "vent", NN}, {21, 22, "csecth", FR}, {21, 22, "dp", NN},
    {21, 22, "rsv1", FR}, {21, 22, "rsv2", NN},
    // Mix tank and aerated basins: length, width, depth, area agitated per
    // aerator, aerators, power per aerator, impeller diameter, power
    // efficiency, substrate removal rate, diffused air, biomass (basins) or
    // control-device efficiency (mix tank), aerator pumping (38: control).
    {24, 24, "leng", WT}, {26, 26, "leng", WT}, {28, 29, "leng", WT}, {38, 38, "leng", WT},
    {24, 24, "rad", NN}, {26, 26, "rad", NN}, {28, 29, "rad", NN}, {38, 38, "rad", NN},
    {24, 24, "cmr", NN}, {26, 26, "cmr", NN}, {28, 29, "cmr", NN}, {38, 38, "cmr", NN},
    {24, 24, "cmdrop", NN}, {26, 26, "cmdrop", NN}, {28, 29, "cmdrop", NN}, {38, 38, "cmdrop", NN},
    {24, 24, "cmarea", NN}, {26, 26, "cmarea", NN}, {28, 29, "cmarea", NN}, {38, 38, "cmarea", NN},
    {24, 24, "vent", CT}, {26, 26, "vent", CT}, {28, 29, "vent", CT}, {38, 38, "vent", CT},
    {24, 24, "uvent", NN}, {26, 26, "uvent", NN}, {28, 29, "uvent", NN}, {38, 38, "uvent", NN},
    {24, 24, "csecth", NN}, {26, 26, "csecth", NN}, {28, 29, "csecth", NN}, {38, 38, "csecth", NN},
    {24, 24, "depth", FR}, {26, 26, "depth", FR}, {28, 29, "depth", FR}, {38, 38, "depth", FR},
    {24, 24, "rsv6", NN}, {26, 26, "rsv6", NN}, {28, 30, "rsv6", NN}, {38, 38, "rsv6", NN},
    {24, 24, "rsv1", NN}, {26, 26, "rsv1", NN}, {28, 30, "rsv1", NN}, {38, 38, "rsv1", NN},
    {24, 24, "rsv2", FR}, {26, 26, "rsv2", NN}, {28, 30, "rsv2", NN}, {38, 38, "rsv2", NN},
    {24, 24, "rsv4", NN}, {26, 26, "rsv4", NN}, {28, 29, "rsv4", NN}, {38, 38, "rsv4", FR},
    // Basin 30: length, width, depth, turbulent and further surface fractions.
    {30, 30, "leng", WT}, {30, 30, "rad", NN}, {30, 30, "cmr", NN}, {30, 30, "cmdrop", NN},
    {30, 30, "cmarea", FR}, {30, 30, "vent", FR},
    // Circular clarifiers: diameter, depth, settled fraction, weir drop,
    // control-device efficiency, vent air per area.
    {25, 25, "leng", WT}, {32, 32, "leng", WT}, {25, 25, "rad", NN}, {32, 32, "rad", NN},
    {25, 25, "cmr", NN}, {32, 32, "cmr", NN}, {25, 25, "cmdrop", FR}, {32, 32, "cmdrop", FR},
    {25, 25, "cmarea", NN}, {32, 32, "cmarea", NN}, {25, 25, "rsv1", FR}, {32, 32, "rsv1", FR},
    {25, 25, "rsv2", NN}, {32, 32, "rsv2", NN},
    // Trickling filter: media size, holdup, void fraction, depth, air flow,
    // transfer rate, spray height, spray loss, biomass, diameter, recirculation.
    {27, 27, "leng", WT}, {27, 27, "rad", NN}, {27, 27, "cmr", FR}, {27, 27, "cmdrop", FR},
    {27, 27, "vent", NN}, {27, 27, "uvent", NN}, {27, 27, "csecth", NN}, {27, 27, "csectl", NN},
    {27, 27, "dp", FR}, {27, 27, "rsv5", NN}, {27, 27, "rsv6", NN}, {27, 27, "rsv1", FR},
    // Cooling tower: recirculation, plan length and width, packing height and
    // area, holdup coefficient, air velocity, void fraction.
    {31, 31, "leng", WT}, {31, 31, "rad", FR}, {31, 31, "cmr", NN}, {31, 31, "cmdrop", NN},
    {31, 31, "cmarea", NN}, {31, 31, "vent", NN}, {31, 31, "uvent", NN}, {31, 31, "depth", NN},
    {31, 31, "dp", FR},
    // Open surface with weir: pool and film-zone areas, oil-covered fraction,
    // weir drop and length, skimmed fraction.
    {33, 33, "leng", WT}, {33, 33, "rad", NN}, {33, 33, "cmr", NN}, {33, 33, "cmdrop", FR},
    {33, 33, "csecth", NN}, {33, 33, "csectl", NN}, {33, 33, "depth", FR},
    // Storage tank: holding time, diameter, vapour space height, liquid depth.
    {34, 34, "leng", WT}, {34, 34, "cmarea", NN}, {34, 34, "uvent", NN}, {34, 34, "csecth", NN},
    {34, 34, "depth", NN},
    // Exposed waste: length, width, depth.
    {35, 35, "leng", WT}, {35, 35, "cmr", NN}, {35, 35, "cmdrop", NN}, {35, 35, "cmarea", NN},
    // Surface impoundment: length, depth, width, active biomass.
    {36, 36, "leng", WT}, {36, 36, "rad", NN}, {36, 36, "cmr", NN}, {36, 36, "cmdrop", NN},
    {36, 36, "cmarea", NN},
    // Open surface with sorption: area, air velocity, length, width, depth,
    // air per area, gas-space height, skimmed fraction.
    {39, 39, "leng", WT}, {39, 39, "rad", NN}, {39, 39, "cmr", NN}, {39, 39, "cmdrop", NN},
    {39, 39, "cmarea", NN}, {39, 39, "vent", NN}, {39, 39, "uvent", NN}, {39, 39, "csecth", NN},
    {39, 39, "depth", FR},
    // Rectangular clarifier: inlet depth, depth, weir drop and length, length
    // and width of one clarifier, control-device efficiency, vent air.
    {40, 40, "leng", WT}, {40, 40, "rad", NN}, {40, 40, "cmr", NN}, {40, 40, "cmarea", NN},
    {40, 40, "vent", NN}, {40, 40, "uvent", NN}, {40, 40, "csecth", NN}, {40, 40, "rsv1", FR},
    {40, 40, "rsv2", NN},
    // Container loading: volume, holding time.
    {41, 41, "leng", WT}, {41, 41, "cmr", NN}, {41, 41, "cmdrop", NN},
    // Landfill: cap thickness and porosities, cell area, breathing fraction,
    // liquid content, cell depth, biomass.
    {43, 43, "leng", WT}, {43, 43, "rad", NN}, {43, 43, "cmr", FR}, {43, 43, "cmdrop", FR},
    {43, 43, "cmarea", NN}, {43, 43, "vent", FR}, {43, 43, "dp", FR}, {43, 43, "rsv1", NN},
    {43, 43, "rsv3", NN},
    // Waste pile and land treatment: incorporation depth, porosities,
    // evaluation time, area.
    {44, 45, "leng", WT}, {44, 45, "rad", NN}, {44, 45, "cmr", FR}, {44, 45, "cmdrop", FR},
    {44, 45, "vent", NN}, {44, 45, "depth", NN},
    // Flow diversions: target flow, diverted fraction of the water, of the
    // passing oil (48) or solids (49).
    {47, 49, "twastef", NN}, {47, 49, "rsv4", FR}, {48, 49, "rsv5", FR},
    // Livestock: impoundment length, depth, width, biomass.
    {51, 51, "leng", WT}, {51, 51, "rad", NN}, {51, 51, "cmr", NN}, {51, 51, "cmdrop", NN},
    {51, 51, "cmarea", NN},
    // Confinement structure (barn) and feedlot: animals per barn or lot,
    // mass per animal, floor or lot area, barns or lots; the feedlot's
    // scraping interval and soil NO fraction.
    {52, 52, "leng", WT}, {58, 58, "leng", WT}, {52, 52, "rad", CT}, {58, 58, "rad", CT},
    {52, 52, "cmr", NN}, {58, 58, "cmr", NN}, {52, 52, "rsv1", NN}, {58, 58, "rsv1", NN},
    {52, 52, "rsv4", CT}, {58, 58, "rsv4", CT}, {58, 58, "vent", NN}, {58, 58, "uvent", FR},
    // Spray field: droplet diameter, field area, infiltration time.
    {53, 53, "leng", WT}, {53, 53, "cmdrop", NN}, {53, 53, "vent", NN}, {53, 53, "csecth", NN},
    // Flux chamber: zone depth, area, chamber air flow.
    {54, 54, "leng", WT}, {54, 54, "rad", NN}, {54, 54, "depth", NN}, {54, 54, "dp", NN},
    // Floating-roof tank: diameter, liquid height. Discharge pipe: diameter, drop.
    {55, 56, "leng", WT}, {55, 56, "rad", NN}, {55, 55, "cmdrop", NN}, {56, 56, "cmr", NN},
    // Receptor: wind speed, receptor height.
    {57, 57, "leng", NN}, {57, 57, "cmarea", NN},
    // Broadcast application: depth, time, area, solids fraction.
    {59, 59, "leng", WT}, {59, 59, "rad", NN}, {59, 59, "vent", NN}, {59, 59, "depth", NN}, {59, 59, "dp", FR},
    // Pit storage: length, depth, width, storage time.
    {60, 60, "leng", WT}, {60, 60, "rad", NN}, {60, 60, "cmr", NN}, {60, 60, "cmdrop", NN}, {60, 60, "uvent", NN},
    // Field application: application time, specified area.
    {61, 61, "leng", WT}, {61, 61, "vent", NN}, {61, 61, "depth", NN},
};

} // namespace

FieldRange unitfieldrange(int type, std::string_view field) {
    for (const TypeFieldRange& r : unitFieldRanges)
        if (type >= r.first && type <= r.last && field == r.field) return r.range;
    return FieldRange::Any;
}

std::optional<RefusedValue> unitrecrefusal(const unitrec& u, bool bytype) {
    const NamedValue fields[] = {{"temp", u.temp},     {"oil", u.oil},       {"solids", u.solids}, {"slope", u.slope},
                                 {"wflow", u.wflow},   {"leng", u.leng},     {"rad", u.rad},       {"cmr", u.cmr},
                                 {"cmdrop", u.cmdrop}, {"cmarea", u.cmarea}, {"vent", u.vent},     {"uvent", u.uvent},
                                 {"csecth", u.csecth}, {"csectl", u.csectl}, {"depth", u.depth},   {"dp", u.dp},
                                 {"rsv5", u.rsv5},     {"rsv6", u.rsv6},     {"rsv1", u.rsv1},     {"rsv2", u.rsv2},
                                 {"rsv3", u.rsv3},     {"rsv4", u.rsv4},     {"dissol", u.dissol}, {"pH", u.pH},
                                 {"sludge", u.sludge}, {"twastef", u.twastef}, {"fra", u.fra}};
    for (const bool typed : {false, true}) {
        if (typed && !bytype) break;
        for (const NamedValue& f : fields) {
            const FieldRange range = typed ? unitfieldrange(u.type, f.name) : FieldRange::Any;
            if (std::string why = fieldvalueproblem(f.value, range); !why.empty())
                return RefusedValue{f.name, f.value, std::move(why)};
        }
    }
    if (std::string why = conduitcodeproblem(u.type, u.rsv5); !why.empty())
        return RefusedValue{"rsv5", u.rsv5, std::move(why)};
    return std::nullopt;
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

std::optional<FileFault> readwastefile(const std::string& path, Project& p, std::vector<std::string>* refused) {
    RecordFile f;
    if (auto fault = openmember(f, path, wasterec::recordLength)) return fault;
    p.wastes[99].code = "";
    const long records = std::min<long>(f.count(), lastWaste + 1);
    Bytes buf(wasterec::recordLength);
    for (long n = 1; n <= records; ++n) {
        if (!f.read(n, buf)) return filefault(EIO, path);
        wasterec w;
        unpack(buf, w);
        // A waste with a value out of its range is left as it was.
        const std::string bad =
            wasterecproblem(w, path + " record " + std::to_string(n) + " (waste " + std::to_string(n - 1) + ")");
        if (bad.empty())
            p.wastes[static_cast<std::size_t>(n - 1)] = w;
        else if (refused)
            refused->push_back(bad + "; the waste is left as it was");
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
        const double n = leadingnumber(owner);
        p.commentowners[static_cast<std::size_t>(k)] =
            std::isfinite(n) ? roundToInt16(n) : std::int16_t{0};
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
    return readwastefile(names.www, p, refused);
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
            // A unit with a value that is no number is left as it was.
            if (const std::string bad = unitrecproblem(u, names.wwd + " record " + std::to_string(n)); !bad.empty()) {
                if (refused) refused->push_back(bad + "; unit " + std::to_string(n) + " is left as it was");
                continue;
            }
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

    if (auto fault = readcompoundfile(names.ccc, p, true, compoundsread)) return fail(loadstep::compounds, *fault);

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
            if (const std::string bad = unitrecproblem(t, names.wwa + " record " + std::to_string(n), false);
                !bad.empty()) {
                if (refused) refused->push_back(bad + "; the unit defaults are left as they were");
                continue;
            }
            p.unittemplates[static_cast<std::size_t>(n)] = t;
        }
    }

    if (auto fault = readwastefile(names.www, p, refused)) return fail(loadstep::wastes, *fault);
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
std::optional<FileFault> refusedunitvalue(const Project& p, int unitcount, const ProjectSetNames& names) {
    auto check = [](const unitrec& u, const std::string& place, const std::string& file,
                    bool bytype = true) -> std::optional<FileFault> {
        const std::string bad = unitrecproblem(u, place, bytype);
        if (bad.empty()) return std::nullopt;
        return contentfault(refusedValueFault, bad + "; a load would refuse it", file);
    };
    for (int n = 1; n <= unitcount; ++n)
        if (auto f = check(p.units[static_cast<std::size_t>(n)], "unit " + std::to_string(n), names.wwd)) return f;
    if (p.hasOptimizeRecord())
        if (auto f = check(p.units[optimizeElement],
                           "the optimization settings (record " + std::to_string(unitcount + 1) + ")", names.wwd))
            return f;
    for (int t = 1; t <= lastTemplate; ++t)
        if (auto f = check(p.unittemplates[static_cast<std::size_t>(t)], "unit template " + std::to_string(t),
                           names.wwa, false))
            return f;
    return std::nullopt;
}

} // namespace

Bytes projectimage(const Project& p, int laid) {
    Bytes image;
    int unitcount = std::clamp<int>(p.unitcount, 0, maxUnits);
    if (laid >= 1 && laid == unitcount) --unitcount;
    for (int n = 1; n <= unitcount; ++n) appendRecord(image, n == laid ? p.units[0] : p.units[static_cast<std::size_t>(n)]);
    appendRecord(image, p.units[optimizeElement]);
    appendRecord(image, p.sysdesc);
    for (const compoundrec& c : p.compounds) appendCompound(image, c);
    for (int t = 1; t <= lastTemplate; ++t)
        if (t != displaySettingsTemplate1 && t != displaySettingsTemplate2)
            appendRecord(image, p.unittemplates[static_cast<std::size_t>(t)]);
    for (const wasterec& w : p.wastes) appendRecord(image, w);
    const std::string comments = std::to_string(p.wastecount) + "\n" + commentstext(p);
    image.insert(image.end(), comments.begin(), comments.end());
    return image;
}

std::optional<FileFault> writeprojectset(const Project& p, int compoundcount, const std::string& wwd,
                                         const SetAccess& access) {
    const ProjectSetNames names = projectsetnames(wwd);
    std::vector<Member> members;

    const int unitcount = std::clamp<int>(p.unitcount, 0, maxUnits);
    if (auto fault = refusedunitvalue(p, unitcount, names)) return fault;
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
