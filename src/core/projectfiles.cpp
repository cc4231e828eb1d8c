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

std::string wasterecproblem(const wasterec& w, const std::string& place) {
    constexpr FieldRange NotNegative = FieldRange::NotNegative;
    const NamedValue fields[] = {{"solids", w.solids, NotNegative}, {"oil", w.oil, NotNegative},
                                 {"dissolved", w.dissolved, NotNegative}, {"temp", w.temp},
                                 {"flow", w.flow, NotNegative},     {"radius", w.radius, NotNegative},
                                 {"drop", w.drop, NotNegative},     {"dropfraction", w.dropfraction}};
    if (std::string bad = firstrefused(fields, place); !bad.empty()) return bad;
    for (std::size_t k = 1; k < w.conc.size(); ++k)
        if (const std::string why = fieldvalueproblem(w.conc[k], NotNegative); !why.empty())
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

std::string unitrecproblem(const unitrec& u, const std::string& place) {
    const NamedValue fields[] = {{"temp", u.temp},     {"oil", u.oil},       {"solids", u.solids}, {"slope", u.slope},
                                 {"wflow", u.wflow},   {"leng", u.leng},     {"rad", u.rad},       {"cmr", u.cmr},
                                 {"cmdrop", u.cmdrop}, {"cmarea", u.cmarea}, {"vent", u.vent},     {"uvent", u.uvent},
                                 {"csecth", u.csecth}, {"csectl", u.csectl}, {"depth", u.depth},   {"dp", u.dp},
                                 {"rsv5", u.rsv5},     {"rsv6", u.rsv6},     {"rsv1", u.rsv1},     {"rsv2", u.rsv2},
                                 {"rsv3", u.rsv3},     {"rsv4", u.rsv4},     {"dissol", u.dissol}, {"pH", u.pH},
                                 {"sludge", u.sludge}, {"twastef", u.twastef}, {"fra", u.fra}};
    if (std::string bad = firstrefused(fields, place); !bad.empty()) return bad;
    if (const std::string why = conduitcodeproblem(u.type, u.rsv5); !why.empty())
        return refusedvaluetext(place, "rsv5", u.rsv5, why);
    return {};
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
            if (const std::string bad = unitrecproblem(t, names.wwa + " record " + std::to_string(n)); !bad.empty()) {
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
    auto check = [](const unitrec& u, const std::string& place, const std::string& file) -> std::optional<FileFault> {
        const std::string bad = unitrecproblem(u, place);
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
                           names.wwa))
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
