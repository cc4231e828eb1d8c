/*
 * Edits runs of unit records and drives the dialog that asks for their numbers. The free functions
 * check their input, change the Project and return a RangeResult whose message says why nothing
 * was done. RangeDialog keeps its texts in state_, and the caption of its action button,
 * command21, decides which operation Command21Click runs. Units name each other by number in
 * startunit and endunit, so an operation that adds, moves or removes records must also translate
 * or rebuild those links. Sets of fenced units travel through files in which links are record
 * numbers, turned back into unit numbers when placed.
 */
#include "sheet/unitranges.h"

#include "collection/ventnetwork.h"
#include "core/defaults.h"
#include "core/fieldranges.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/projectfiles.h"
#include "core/records.h"
#include "core/textutil.h"
#include "engine/system.h"
#include "engine/water.h"
#include "session/projectcommands.h"
#include "sheet/links.h"
#include "sheet/unittypes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace tarven::sheet {

namespace {

// Unit n lies at index n, with no range check here, so callers test the number with isunit first.
// Index 0 is no unit: its record is the starting value for new and freed records.
unitrec& unitof(Project& p, int n) { return p.units[static_cast<std::size_t>(n)]; }
const unitrec& unitof(const Project& p, int n) { return p.units[static_cast<std::size_t>(n)]; }

// A unit number of the project: 1 to unitcount.
bool isunit(const Project& p, int n) { return n >= 1 && n <= std::min<int>(p.unitcount, maxUnits); }

std::string notaunit(const Project& p, int n) {
    if (p.unitcount < 1) return "The project has no units yet.";
    return std::to_string(n) + " is not a unit of this project: units are numbered 1 to " +
           std::to_string(std::min<int>(p.unitcount, maxUnits)) + ".";
}

std::string toomany(int count) {
    return "This would give the project " + std::to_string(count) + " units; it can hold " +
           std::to_string(maxUnits) + ". Nothing was changed.";
}

// A position in whole twips, held within what a record can store.
std::int16_t twips(double v) {
    // Halves round to the even twip, and a value beyond 16 bits stops at the limit instead of
    // wrapping round: 40000 is stored as 32767.
    const double r = roundhalfeven(v);
    return static_cast<std::int16_t>(std::clamp(r, static_cast<double>(std::numeric_limits<std::int16_t>::min()),
                                                static_cast<double>(std::numeric_limits<std::int16_t>::max())));
}

// Both ends move by the same offset, so length and direction stay, except where an end is held at
// the 16-bit limit.
void shift(unitrec& u, double dx, double dy) {
    u.xstart = twips(u.xstart + dx);
    u.ystart = twips(u.ystart + dy);
    u.xend = twips(u.xend + dx);
    u.yend = twips(u.yend + dy);
}

// The bounds may come in either order, because a line can be drawn in either direction.
bool between(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }
bool strictlyBetween(double v, double a, double b) { return v > std::min(a, b) && v < std::max(a, b); }

// Why record `u` of a unit-range file of `records` records cannot be placed,
// as the message of the first value refused; empty when it can. The values
// are checked as a project set's unit records are (each parameter within the
// range of its type), and further: the type is a unit type, the line flow is
// not negative, the wastes are wastes 0 to 100, the diversion names a
// waste (or none), and the links are record numbers of the file (0: none).
std::string rangerecordproblem(const unitrec& u, int records, const std::string& place) {
    // The general record check runs first; the tests below add what applies just to a record that
    // is about to be placed in a project.
    if (std::string bad = unitrecproblem(u, place); !bad.empty()) return bad;
    if (!isunittype(u.type)) return refusedvaluetext(place, "type", u.type, "is not a unit type");
    if (const std::string why = fieldvalueproblem(u.wflow, FieldRange::NotNegative); !why.empty())
        return refusedvaluetext(place, "wflow", u.wflow, why);
    // Each row gives the highest value allowed; the lowest is 0 throughout. A null text marks the
    // two links, whose message has to name the number of records in the file.
    const struct {
        const char* name;
        int value, last;
        const char* what;
    } numbers[] = {{"waste", u.waste, lastWaste, "is not a waste 0 to 100"},
                   {"waste2", u.waste2, lastWaste, "is not a waste 0 to 100"},
                   {"waste3", u.waste3, lastWaste, "is not a waste 0 to 100"},
                   {"divert", u.divert, lastWaste + 1, "is not a diversion 0 to 101"},
                   {"startunit", u.startunit, records, nullptr},
                   {"endunit", u.endunit, records, nullptr}};
    for (const auto& f : numbers)
        if (f.value < 0 || f.value > f.last)
            return refusedvaluetext(place, f.name, f.value,
                                    f.what ? f.what
                                           : "is not a record of the file (1 to " + std::to_string(records) +
                                                 ", or 0 for none)");
    return {};
}

} // namespace

// Lays a new line from the end of unit a to the start of unit b and hangs it between them. With 10
// units, connecting 3 to 5 makes unit 11 with startunit 3 and endunit 5, and then 3 ends in 11 and
// 5 starts from 11. The checks come before the first change, so a refusal leaves the project as it
// was.
RangeResult connectunits(Project& project, int sheet, int a, int b, int T) {
    for (int n : {a, b})
        if (!isunit(project, n)) return {notaunit(project, n)};
    if (unittypelistindex(T) < 0)
        return {"A line takes a unit type of the unit-type list, 1 to 49 or 51 to 56; " + std::to_string(T) + " is none."};
    // A vent link or a diversion carries none of unit a's water on: it is
    // laid beside a's line, which stays.
    const bool beside = T == unittype::ventLink || unittype::isDiversion(T);
    unitrec& from = unitof(project, a);
    // An end unit of 0 means no link and an end unit equal to a means that a is an exit; both
    // leave the place free for a new line.
    if (!beside && from.endunit > 0 && from.endunit != a)
        return {"You already have a line exiting from unit " + formatmask(a, "###")};
    if (project.unitcount + 1 > maxUnits) return {toomany(project.unitcount + 1)};
    const int n = ++project.unitcount;
    unitrec& u = unitof(project, n);
    // Starting from record 0 removes whatever an earlier unit left in this slot.
    u = project.units[0];
    u.type = static_cast<std::uint8_t>(T);
    u.sheet = static_cast<std::int16_t>(sheet);
    // A diversion starts where the unit it takes water from starts.
    u.xstart = unittype::isDiversion(T) ? from.xstart : from.xend;
    u.ystart = unittype::isDiversion(T) ? from.ystart : from.yend;
    // The line ends where b starts, so the drawing agrees with the link set below.
    u.xend = unitof(project, b).xstart;
    u.yend = unitof(project, b).ystart;
    u.startunit = static_cast<std::int16_t>(a);
    u.endunit = static_cast<std::int16_t>(b);
    // For a vent link or a diversion the links of a and b stay untouched; the new record alone
    // names them.
    if (!beside) {
        from.endunit = static_cast<std::int16_t>(n);
        unitof(project, b).startunit = static_cast<std::int16_t>(n);
    }
    return {};
}

// Copies units a to b so that the first copy replaces unit t and the others are added after the
// last unit. With 10 units, copying 3 to 5 onto 8 puts unit 3 into 8, unit 4 into 11 and unit 5
// into 12. When b is less than a nothing is copied, but the links are still rebuilt and the result
// is a success.
RangeResult copyunits(Project& project, int a, int b, int t) {
    if (!isunit(project, t)) return {notaunit(project, t)};
    if (b >= a) {
        for (int n : {a, b})
            if (!isunit(project, n)) return {notaunit(project, n)};
        // The first copy takes over an existing number, so the project grows by one less than the
        // length of the run.
        const int count = project.unitcount + (b - a);
        if (count > maxUnits) return {toomany(count)};
        // What is copied is the run as it was: the receiving unit may lie
        // inside it.
        const std::vector<unitrec> run(project.units.begin() + a, project.units.begin() + b + 1);
        const unitrec& to = unitof(project, t);
        // Offsets, sheet and start link are read before the loop, because its first pass
        // overwrites the record that `to` refers to.
        const double dx = to.xstart - run.front().xstart;
        const double dy = to.ystart - run.front().ystart;
        const std::int16_t sheet = to.sheet;
        const std::int16_t start = to.startunit;
        for (int i = a; i <= b; ++i) {
            const int target = i == a ? t : ++project.unitcount;
            unitrec& u = unitof(project, target);
            u = run[static_cast<std::size_t>(i - a)];
            // A copy is a new unit: a window open on the unit copied stays
            // with that one (and one open on the receiving unit finds its
            // unit replaced).
            if (target != i) u.tag = {};
            u.sheet = sheet;
            // The copies get the start link the receiving unit had, not that of their originals,
            // which would tie them to the old run.
            u.startunit = start;
            // A copy ends where its place on the sheet links it (below),
            // not at the unit the one it copies flows into.
            if (u.divert < 1) u.endunit = static_cast<std::int16_t>(target);
            shift(u, dx, dy);
        }
    }
    // Rebuilds the links after the copies have their final positions; run earlier it would see
    // units still at the old place.
    cmdrecon(project);
    return {};
}

// Removes the line together with its place in the calculated results, then works out the water
// flows again, since they depend on the links just changed. The sums are marked out of date for
// the same reason.
RangeResult deleteunit(Engine& e, int a) {
    if (!isunit(e.project, a)) return {notaunit(e.project, a)};
    drop_line(e.project, a, e.calc.unitresults);
    waterflows(e);
    e.project.sumsvalid = 0;
    return {};
}

// Exchanges the numbers of two units; the others keep theirs. With a 2 and b 5, a unit that flowed
// into 2 flows into 5 afterwards, which is the same record as before. An exit, which names itself,
// stays an exit, because its own link is turned over too.
RangeResult renumberunits(Project& project, int a, int b) {
    for (int n : {a, b})
        if (!isunit(project, n)) return {notaunit(project, n)};
    if (a == b) return {};
    // The records change places, then every link that named one of the two
    // names the other, in the two records themselves as in every other.
    std::swap(unitof(project, a), unitof(project, b));
    auto swapped = [a, b](std::int16_t& link) {
        if (link == a) link = static_cast<std::int16_t>(b);
        else if (link == b) link = static_cast<std::int16_t>(a);
    };
    // The loop runs over the whole table, not just to unitcount, so no record keeps an old number.
    for (int i = 1; i <= maxUnits; ++i) {
        unitrec& u = unitof(project, i);
        swapped(u.startunit);
        swapped(u.endunit);
    }
    return {};
}

// Works out the question to put before an exchange that affects the free node, and changes nothing
// itself. An empty result means there is nothing to ask: equal or invalid numbers, another design
// mode, or neither number being the free node's.
std::optional<std::string> renumberfreenode(const Project& project, int a, int b) {
    if (a == b || !isunit(project, a) || !isunit(project, b)) return std::nullopt;
    if (project.generalSettings().venttargetmode() != designModeFreeNode) return std::nullopt;
    if (a != designFreeNode && b != designFreeNode) return std::nullopt;
    // The unit that will carry the free node's number after the exchange.
    const int other = a == designFreeNode ? b : a;
    const std::string freenode = "unit " + std::to_string(designFreeNode);
    // The network's nodes are the collection units; the others take no air of it.
    auto collection = [&project](int n) { return unitof(project, n).type < unittype::ventLink; };
    // Whether the unit can be the free node is the set-up's own rule.
    const std::string cannot = nofreenode(project, other);
    return "Units " + std::to_string(std::min(a, b)) + " and " + std::to_string(std::max(a, b)) +
           " exchange their numbers. " + freenodetext(freenode) + ": " + project.unitcalled(other) + " becomes " +
           freenode +
           (cannot.empty() ? " and so the free node"
                           : " but cannot be the free node: " + cannot + ", so the network will have no free node") +
           ", and " + project.unitcalled(designFreeNode) + " becomes unit " + std::to_string(other) +
           (collection(designFreeNode) ? ", its vent flow imposed." : ".");
}

// Scales the sheet about its origin, so units move towards or away from the corner at 0,0 as well
// as changing size. The factor is held between 0.2 and 3: 50 gives 0.5, while 10 gives 0.2.
void changesize(Project& project, int sheet, double percent) {
    const double f = std::clamp(percent / 100, 0.2, 3.0);
    const int last = std::min<int>(project.unitcount, maxUnits);
    for (int i = 1; i <= last; ++i) {
        unitrec& u = unitof(project, i);
        if (u.sheet != sheet) continue;
        // Start and end are scaled and rounded alike, so two ends that met at one point still
        // meet.
        u.xend = twips(u.xend * f);
        u.yend = twips(u.yend * f);
        u.xstart = twips(u.xstart * f);
        u.ystart = twips(u.ystart * f);
    }
}

// Writes the values of option k into each unit of type T, on every sheet. The range test must come
// first because k indexes the option table. When no unit has the type, the result is still a
// success and needupdate is left alone.
RangeResult applyagitator(Project& project, int k, int T) {
    if (k < 0 || k > 4) return {"The agitator option must be 0 to 4; nothing was changed."};
    const AgitatorOption& o = agitatorOptions[k];
    const int last = std::min<int>(project.unitcount, maxUnits);
    for (int i = 1; i <= last; ++i) {
        unitrec& u = unitof(project, i);
        if (u.type != T) continue;
        u.uvent = static_cast<float>(o.hp);
        u.cmarea = static_cast<float>(o.companion);
        project.needupdate = 1;
    }
    return {};
}

// Closes the gaps left by free records, so that the units in use are numbered from 1 without
// holes. The links are renumbered gap by gap, then the leftover tail is blanked, and the stored
// head results, unit links and water flows are renewed for the new numbers.
void compresslineset(Engine& e) {
    Project& project = e.project;
    const int old = std::clamp<int>(project.unitcount, 0, maxUnits);
    int n = old;
    int p = 1;
    while (p <= n) {
        if (unitof(project, p).type != 0) {
            // p moves on just when its record is in use. After a gap is closed the next record has
            // dropped into p and may be free as well, so it is tested again.
            ++p;
            continue;
        }
        // Moves the records after p down by one. The target lies before the source, which is the
        // direction in which std::copy may overlap.
        std::copy(project.units.begin() + p + 1, project.units.begin() + n + 1, project.units.begin() + p);
        for (int i = 1; i <= maxUnits; ++i) {
            unitrec& u = unitof(project, i);
            // Numbers above the gap drop by one: with record 3 free, a link to 5 becomes 4 and a
            // link to 2 stays.
            if (u.endunit > p) --u.endunit;
            if (u.startunit > p) --u.startunit;
        }
        --n;
    }
    // Shifting down leaves old copies behind the new last unit; they are blanked here, and the
    // type is set to 0 whatever record 0 holds.
    for (int i = n + 1; i <= old; ++i) {
        unitrec& u = unitof(project, i);
        u = project.units[0];
        u.type = 0;
    }
    // A unit that flows into nothing (or into a free record) becomes an exit.
    for (int i = 1; i <= n; ++i) {
        // The range test guards the index, as endunit comes from the record itself and need not be
        // a valid number.
        unitrec& u = unitof(project, i);
        if (u.endunit >= 0 && u.endunit <= maxUnits && unitof(project, u.endunit).type == 0)
            u.endunit = static_cast<std::int16_t>(i);
    }
    // The new count is stored before the calls below, which work on the project as it now stands.
    project.unitcount = static_cast<std::int16_t>(n);
    clearhead(e.calc);
    cmdrecon(project);
    waterflows(e);
}

// Finds the units of the sheet that have a fence on each of their four sides, and returns their
// numbers in ascending order. Just the start point of a unit counts, so a line that begins inside
// and ends outside belongs to the set. Fences themselves are left out.
std::vector<int> fencedunits(const Project& project, int sheet) {
    const int last = std::min<int>(project.unitcount, maxUnits);
    std::vector<const unitrec*> fences;
    for (int i = 1; i <= last; ++i)
        if (unitof(project, i).type == fenceType) fences.push_back(&unitof(project, i));
    std::vector<int> members;
    for (int i = 1; i <= last; ++i) {
        const unitrec& u = unitof(project, i);
        if (u.sheet != sheet || u.type == fenceType) continue;
        const double x = u.xstart, y = u.ystart;
        bool right = false, left = false, below = false, above = false;
        for (const unitrec* f : fences) {
            // Each fence counts as a vertical line at its start x and as a
            // horizontal line at its start y.
            if (between(y, f->ystart, f->yend)) {
                // A fence that spans the unit's y closes off one side: a unit starting at x 500
                // has a fence at x 900 to its right and one at x 100 to its left. A unit exactly
                // on the line gets neither from it.
                right = right || x < f->xstart;
                left = left || x > f->xstart;
            }
            // y grows downwards, so a fence with the larger y lies below. With fences at y 100 and
            // y 900, a unit at y 500 has the first above it and the second below.
            if (y < f->ystart && between(x, f->xstart, f->xend)) below = true;
            if (y > f->ystart && strictlyBetween(x, f->xstart, f->xend)) above = true;
        }
        // The four sides may come from different fences; one open side is enough to leave the unit
        // out.
        if (right && left && below && above) members.push_back(i);
    }
    return members;
}

// Packs the units one after another and turns their links into record numbers counted from 1. For
// members 4, 9 and 12 a link to 9 is written as 2, and a link to 7, which is not in the set, as 0.
Bytes rangefile(const Project& project, const std::vector<int>& members) {
    std::map<int, int> record;
    for (std::size_t k = 0; k < members.size(); ++k) record[members[k]] = static_cast<int>(k + 1);
    auto translate = [&](std::int16_t link) {
        const auto it = record.find(link);
        return static_cast<std::int16_t>(it == record.end() ? 0 : it->second);
    };
    Bytes out(members.size() * unitrec::recordLength);
    for (std::size_t k = 0; k < members.size(); ++k) {
        // A copy is translated, so the project's own links stay as they are.
        unitrec u = unitof(project, members[k]);
        u.startunit = translate(u.startunit);
        u.endunit = translate(u.endunit);
        pack(u, std::span<std::uint8_t>(out).subspan(k * unitrec::recordLength, unitrec::recordLength));
    }
    return out;
}

// Places the records of a unit set with the first one starting at x, y on the given sheet. That
// first record replaces unit tounit and the others are added after the last unit. The length, the
// unit numbers and each record are checked before the first write, so a refusal leaves the project
// unchanged.
RangeResult placerangefile(Project& project, std::span<const std::uint8_t> data, int sheet, int x, int y,
                           int tounit, const std::string& name) {
    constexpr std::size_t L = unitrec::recordLength;
    if (data.empty()) return {"The unit set file holds no units; nothing was pasted."};
    // A remainder would mean a torn last record or some other kind of file.
    if (data.size() % L != 0)
        return {"The file is not a unit set: its length is not a whole number of " + std::to_string(L) +
                "-byte unit records. Nothing was pasted."};
    if (!isunit(project, tounit)) return {notaunit(project, tounit)};
    const int N = static_cast<int>(std::min<std::size_t>(data.size() / L, maxUnits));
    const int C = project.unitcount;
    // One record reuses tounit, hence the minus 1: a file of 4 records brings a project of 10
    // units to 13.
    if (C + N - 1 > maxUnits) return {toomany(C + N - 1)};
    std::vector<unitrec> records(static_cast<std::size_t>(N), project.units[0]);
    for (int k = 0; k < N; ++k) unpack(data.subspan(static_cast<std::size_t>(k) * L, L), records[static_cast<std::size_t>(k)]);
    // Every record is checked before any is placed: a refused file places nothing.
    for (int k = 1; k <= N; ++k)
        if (const std::string bad = rangerecordproblem(records[static_cast<std::size_t>(k - 1)], N,
                                                       name + " record " + std::to_string(k));
            !bad.empty())
            return {bad + ". Nothing was pasted."};
    // One offset serves the whole set, which keeps the units' positions relative to each other.
    const double dx = x - records.front().xstart;
    const double dy = y - records.front().ystart;
    // Record k of the file becomes unit `tounit` (k = 1) or C + k - 1; a link
    // to no record of the file is dropped.
    auto number = [&](int k) { return k == 1 ? tounit : C + k - 1; };
    auto translate = [&](std::int16_t link) {
        return static_cast<std::int16_t>(link >= 1 && link <= N ? number(link) : 0);
    };
    // With tounit 5 and 10 units before, records 1, 2 and 3 become units 5, 11 and 12, and a link
    // to record 3 becomes 12. C must stay the old count throughout, so unitcount is raised after
    // the loop.
    for (int k = 1; k <= N; ++k) {
        unitrec u = records[static_cast<std::size_t>(k - 1)];
        shift(u, dx, dy);
        u.sheet = static_cast<std::int16_t>(sheet);
        u.startunit = translate(u.startunit);
        u.endunit = translate(u.endunit);
        // The whole record of tounit is replaced, its own links included; links in other units
        // that name tounit stay and now lead to the pasted unit.
        unitof(project, number(k)) = u;
    }
    project.unitcount = static_cast<std::int16_t>(C + N - 1);
    return {};
}

// Moves the given units as one set until their surrounding box fits the part of the canvas where
// they can be picked. Numbers that are no units are passed over, both in measuring and in moving.
void keepwithincanvas(Project& project, const std::vector<int>& units, double width, double height) {
    const double right = width - pickMargin, bottom = height - canvasFoot - pickMargin;
    // The limits start inside out, so the first unit measured replaces them. If none was measured,
    // x0 is still above x1 and nothing is moved.
    double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (int n : units) {
        if (!isunit(project, n)) continue;
        const unitrec& u = unitof(project, n);
        x0 = std::min({x0, double(u.xstart), double(u.xend)});
        x1 = std::max({x1, double(u.xstart), double(u.xend)});
        y0 = std::min({y0, double(u.ystart), double(u.yend)});
        y1 = std::max({y1, double(u.ystart), double(u.yend)});
    }
    if (x0 > x1) return;
    // Past the far edge the set moves back; then, past the near edge (or
    // too large for the box), it moves forward.
    auto offset = [](double low, double high, double nearedge, double faredge) {
        // With edges 10 and 100, a span of 80 to 120 moves by -20. A span of 0 to 150 would move
        // by -50, which puts its start before the near edge, so it moves by +10 instead and hangs
        // over the far edge.
        double d = high > faredge ? faredge - high : 0;
        if (low + d < nearedge) d = nearedge - low;
        return d;
    };
    const double dx = offset(x0, x1, pickMargin, right), dy = offset(y0, y1, pickMargin, bottom);
    if (dx == 0 && dy == 0) return;
    for (int n : units)
        if (isunit(project, n)) shift(unitof(project, n), dx, dy);
}

// The range dialog.

int RangeDialog::field(const std::string& text) const {
    // Halves go to the even number, so 2.5 gives 2. The limits keep the conversion to int defined
    // for huge entries; such a number then fails the unit checks.
    const double v = roundhalfeven(leadingnumber(text));
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

// Fills the whole dialog for one operation and shows it. The action text is more than a caption:
// Command21Click compares it to choose the operation, so the two must be changed together. A
// missing label13 leaves the earlier label in place, which the callers use where the third box is
// hidden.
void RangeDialog::setup(const std::string& caption, const std::string& label11, bool second, bool third,
                        const std::optional<std::string>& label13, const std::string& action,
                        const std::string& text4) {
    // Each operation starts from its own texts, not the last one's.
    state_.text4 = text4;
    state_.text5 = "0";
    state_.text6 = "0";
    state_.visible = true;
    state_.caption = caption;
    state_.label11 = label11;
    state_.secondshown = second;
    state_.thirdshown = third;
    if (label13) state_.label13 = *label13;
    state_.command21 = action;
    notify();
}

void RangeDialog::cmdaddline() {
    setup("Add line connecting two lines", "starting unit no.", true, true, lineTypesText, "connect");
}
void RangeDialog::cmdcopyset() {
    setup("Copy unit set", "starting unit no.", true, true, "Starting unit receiving the copy of units", "copy");
}
void RangeDialog::cmddeleteline() { setup("Delete unit line", "unit number", false, false, std::nullopt, "delete"); }
void RangeDialog::cmdeditunitline() { setup("Edit unit", "unit number", false, false, std::nullopt, "edit"); }
void RangeDialog::cmdrenumber(int index) {
    if (index == 0) {
        setup("Renumber a unit set", "initial unit no.", true, false, std::nullopt, "renumber");
        return;
    }
    setup("Shrink or expand this sheet", "shrinkage factor, %", false, false, std::nullopt, "change size", "50");
}
void RangeDialog::cmdglobbuttons() {
    state_.visible = true;
    state_.caption = "Global input options";
    state_.secondshown = false;
    state_.thirdshown = true;
    state_.label13 = "unit type number (see documentation)";
    state_.text5 = "0";
    // Neither call notifies, so the view sees one finished change at the end; the second value, 0,
    // is the one that stays.
    setText4("2");
    setText4("0");
    setText6("28");
    // Set after the boxes, because setText4 writes its own label here when the action still reads
    // "Apply to all" from an earlier opening.
    state_.label11 = "option " + formatmask(0, "## ") + "7.5 hp for agitators";
    state_.command21 = "Apply to all";
    notify();
}
// The first box now takes a file name, so it starts empty instead of with a number.
void RangeDialog::setupsave() {
    setup("Save fenced units to a file", "file name", false, false, " ", "save", "");
}

void RangeDialog::cmdglobval() {
    const platform::Answer answer = session_.platform.messages.show(platform::MessageRequest{
        "All of the unit type selected will be updated to the specified values.  You will ERASE all current values "
        "for that type of unit. ",
        "Global update of units", platform::Buttons::OkCancel, std::nullopt, platform::Icon::Exclamation});
    if (answer == platform::Answer::Ok) {
        // The answer just prepares the update: scope 3 tells the property dialog that the type
        // picked next is to be changed in all its units.
        session_.propdialog.editscope = 3;
        if (hooks_.showtypelist) hooks_.showtypelist();
    }
    session_.project.needupdate = 1;
}

// Stores the text and refreshes the label that depends on it, but leaves the notification to the
// caller, so that several texts can be set in one change.
void RangeDialog::setText4(const std::string& text) {
    state_.text4 = text;
    if (state_.command21 == "Apply to all") optionlabel();
}
void RangeDialog::setText6(const std::string& text) {
    state_.text6 = text;
    if (state_.command21 == "Apply to all") typelabel();
    // The line's type is named as it is typed.
    if (state_.command21 == "connect") {
        // An entry that is not a whole valid number counts as type 0, which is not in the type
        // list, so the general label comes back while the user is still typing.
        const BoxNumber read = readbox("", text);
        const int t = read.value ? field(text) : 0;
        const std::string name = unittypelistindex(t) >= 0 ? unittypename(session_.window.unittypes, session_.databases.params, t) : "";
        state_.label13 = name.empty() ? lineTypesText : "unit type number " + std::to_string(t) + ": " + std::string(trimright(name));
    }
}

void RangeDialog::optionlabel() {
    const double k = leadingnumber(state_.text4);
    std::string label = "option " + formatmask(k, "## ");
    // The outer test lets through entries that round outside the table: 4.6 rounds to 5 and shows
    // "hp= " without a number. The inner test keeps the index within 0 to 4.
    if (k > -1 && k < 5) {
        const double r = roundhalfeven(k);
        label += "hp= ";
        if (r >= 0 && r <= 4) label += numtext(agitatorOptions[static_cast<int>(r)].hp);
    }
    state_.label11 = label;
}

void RangeDialog::typelabel() {
    // The box counts from 1 and the list from 0, so 28 shows entry 27; a number outside the list
    // clears the label.
    const int position = field(state_.text6) - 1;
    const auto& list = session_.window.unittypes;
    state_.label13 = position >= 0 && position < static_cast<int>(list.size())
                         ? list[static_cast<std::size_t>(position)]
                         : std::string();
}

void RangeDialog::Text4Change(const std::string& text) {
    setText4(text);
    notify();
}
void RangeDialog::Text5Change(const std::string& text) {
    state_.text5 = text;
    notify();
}
void RangeDialog::Text6Change(const std::string& text) {
    setText6(text);
    notify();
}

// Shows the message and leaves the dialog open, so the entry can be corrected and tried again.
void RangeDialog::refuse(const std::string& message) { session_.platform.messages.inform(message); }

void RangeDialog::close() {
    state_.visible = false;
    notify();
    if (hooks_.redraw) hooks_.redraw();
}

// Hides the dialog without the redraw that close() does, as nothing was changed.
void RangeDialog::Command22Click() {
    state_.visible = false;
    notify();
}

void RangeDialog::Command21Click() {
    // Each number box shown is read whole before anything changes: "12abc"
    // names no unit 12, nor "abc" unit 0 (the save's box holds a file name).
    if (state_.command21 != "save")
        for (const auto& [shown, caption, text] :
             {std::tuple{true, &state_.label11, &state_.text4}, std::tuple{state_.secondshown, &state_.label12, &state_.text5},
              std::tuple{state_.thirdshown, &state_.label13, &state_.text6}})
            if (const BoxNumber read = readbox(*caption, *text); shown && !read.value)
                return refuse(read.refusal + "; nothing was changed.");
    // The operations add, remove, renumber and move units: a line being laid
    // ends first.
    endline(session_);
    Project& project = session_.project;
    // Read after endline, and valid for each operation: a box that is not used by the chosen one
    // is simply ignored.
    const int a = field(state_.text4), b = field(state_.text5), t = field(state_.text6);
    const int sheet = session_.window.currentsheet;
    // A reference, so it changes as soon as setup writes a new action; a branch that calls setup
    // must return before the comparisons that follow.
    const std::string& action = state_.command21;
    auto moved = [&] {
        if (hooks_.unitsmoved) hooks_.unitsmoved();
    };
    // Owners of unit positions are told before the dialog closes and redraws; a refusal keeps it
    // open with its entries.
    auto finish = [&](const RangeResult& r) {
        if (r.ok()) {
            moved();
            close();
        } else {
            refuse(*r.message);
        }
    };
    // The marker in the first box takes the set from a file instead of from the project, and unit
    // t gives both the position and the number to be replaced.
    if (action == "copy") {
        if (a == pasteMarker) {
            if (!isunit(project, t)) return refuse(notaunit(project, t));
            pastemacro(unitof(project, t).xstart, unitof(project, t).ystart, t);
            moved();
            // Hidden without close(), because pastemacro has already redrawn the sheet if it
            // placed anything.
            state_.visible = false;
            notify();
            return;
        }
        return finish(copyunits(project, a, b, t));
    }
    if (action == "delete") {
        Engine e = session_.engine();
        const RangeResult r = deleteunit(e, a);
        if (r.ok() && hooks_.redraw) hooks_.redraw();
        if (r.ok() && hooks_.unitsdeleted) hooks_.unitsdeleted();
        return finish(r);
    }
    if (action == "renumber") {
        // Which unit the air-flow network balances at follows the numbers:
        // the user sees which one it becomes before the numbers change.
        if (const auto freenode = renumberfreenode(project, a, b))
            if (!session_.platform.messages.confirm(*freenode, "Renumber a unit set")) return;
        return finish(renumberunits(project, a, b));
    }
    if (action == "edit") {
        if (!isunit(project, a)) return refuse(notaunit(project, a));
        // The selection is what hands the unit to the code behind the hooks, so it is set before
        // either of them is called.
        session_.window.selectedunit = static_cast<std::int16_t>(a);
        if (unitof(project, a).type == fenceType) {
            // The dialog turns into the save of the fenced units and stays.
            setupsave();
            if (hooks_.redraw) hooks_.redraw();
            // The action now reads "save"; going on would reach the save branch at once, with the
            // file name still empty.
            return;
        }
        if (hooks_.setwaterspecs) hooks_.setwaterspecs();
        return close();
    }
    if (action == "save") return save();
    if (action == "change size") {
        // The percentage is read from the text again because `a` is rounded to a whole number:
        // 62.5 must not become 62.
        changesize(project, sheet, leadingnumber(state_.text4));
        return close();
    }
    if (action == "connect") {
        // The line is laid as a hand lays one: with its type's defaults, so
        // that the plant can be saved and calculated as it stands.
        const RangeResult r = connectunits(project, sheet, a, b, t);
        if (r.ok()) {
            DefaultsWork dw = session_.defaults();
            // The line just laid has the highest number, so unitcount names it.
            showtypedefaults(dw, project.unitcount);
        }
        return finish(r);
    }
    if (action == "Apply to all") {
        if (applytoall()) close();
    }
}

// Checks that option and type fit together before the update. A valid option with a type outside
// 28 to 30 is not applied: the type box is set to 28, a hint is shown and false keeps the dialog
// open for a second press. An option out of range goes on to applyagitator, which refuses it with
// a message.
bool RangeDialog::applytoall() {
    const double k = leadingnumber(state_.text4);
    const double T = leadingnumber(state_.text6);
    if (k > -1 && k < 5 && !(T > 27 && T < 31)) {
        setText6("28");
        // Must follow setText6, which puts the type's name into the same label.
        state_.label13 = "28-30 valid for option " + numtext(k);
        notify();
        return false;
    }
    const RangeResult r = applyagitator(session_.project, field(state_.text4), field(state_.text6));
    if (!r.ok()) {
        refuse(*r.message);
        return false;
    }
    return true;
}

// Writes the fenced units of the current sheet to a .cld file in the work folder. Without any
// fenced unit the dialog closes and no file is written; too many units, an empty name or a failed
// write are reported and leave it open.
void RangeDialog::save() {
    const Project& project = session_.project;
    const std::vector<int> members = fencedunits(project, session_.window.currentsheet);
    if (members.empty()) return close();
    if (static_cast<int>(members.size()) > maxRangeUnits)
        return refuse("There are " + std::to_string(members.size()) + " units inside the fences; a unit set holds at most " +
                      std::to_string(maxRangeUnits) + ". Nothing was saved.");
    // Trailing blanks are cut before the extension is added, and a name of blanks alone counts as
    // empty.
    const std::string name(trimright(state_.text4));
    if (name.empty()) return refuse("Type the name of the unit set file first.");
    const std::string path = session_.databases.workfolder + name + ".cld";
    std::string error;
    if (!writeFileAtomically(path, rangefile(project, members), &error))
        return refuse("The unit set could not be saved to " + path + ": " + error);
    close();
}

// Asks for a unit set file and places it with its first unit at the given point, in the record of
// tounit. True means the units were placed; a cancelled choice, a declined question, an unreadable
// file or a refused set gives false with no unit placed.
bool RangeDialog::pastemacro(int xStart1, int yStart1, int tounit) {
    platform::FileDialogRequest request;
    request.save = false;
    request.title = "Open TARVEN paste line set";
    request.filter = "TARVEN project files (*.cld)|*.cld";
    request.defaultExtension = "cld";
    request.initialFolder = session_.databases.workfolder;
    request.initialName = "*.cld";
    const std::optional<std::string> file = session_.platform.files.choose(request);
    if (!file) return false;
    if (session_.project.projectopen &&
        !session_.platform.messages.confirm("You may paste the line set " + *file + " if you continue.",
                                            "Load Project Files"))
        return false;
    endline(session_); // the units placed take the numbers after the last
    Bytes data;
    std::string error;
    if (!readWholeFile(*file, data, &error)) {
        refuse("The unit set could not be read from " + *file + ": " + error);
        return false;
    }
    // Taken after endline, which may itself change the count; the units above this number are then
    // exactly those the file added.
    const int before = session_.project.unitcount;
    const RangeResult r =
        placerangefile(session_.project, data, session_.window.currentsheet, xStart1, yStart1, tounit, *file);
    if (!r.ok()) {
        refuse(*r.message);
        return false;
    }
    // Without the hook the canvas size is unknown and the units stay where the file's offsets put
    // them.
    if (hooks_.canvassize) {
        // The receiving unit and the units added after the last one.
        std::vector<int> placed{tounit};
        for (int n = before + 1; n <= session_.project.unitcount; ++n) placed.push_back(n);
        const auto [width, height] = hooks_.canvassize();
        keepwithincanvas(session_.project, placed, width, height);
    }
    // Comes after the units were moved into the canvas, so the sheet is drawn once with their
    // final positions.
    if (hooks_.redraw) hooks_.redraw();
    return true;
}

} // namespace tarven::sheet
