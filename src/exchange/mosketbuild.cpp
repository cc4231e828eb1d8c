/*
 * Turns a kind-mapped MosketFile into chained units behind the project's last one, once for
 * elements 16 to 30 and once for elements 1 to 15. Both builders drive one Builder over a copy of
 * the project and move that copy back at the end, so an exception on the way leaves the caller's
 * data alone. The caller sets the links S and E, the points, the type T and the flow Q; store or
 * split then writes unit n and raises n. Settings stay until overwritten, and links to later units
 * rely on the exact number of units made in between.
 */
#include "exchange/mosketbuild.h"

#include "core/numtext.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "core/wastegrid.h"
#include "transfer/hydraulics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::exchange {
namespace {

constexpr int openingType = 10;    // "upstream opening."
constexpr int sideType = 12;       // "side addition"
constexpr int pipeType = 14;       // "hardpipe"
constexpr int splitType = 47;      // "exit split"
// A kind code, not a unit type: mosketkind gives it for kind 3 and convert turns it into type 1.
// The test with == holds because both places use the literal 1.1f.
constexpr float uDrainMarker = 1.1f;
constexpr float defaultVelocity = 0.3f; // m/s, when an element gives none
constexpr int noDestination = 888;

// Twips as stored: whole numbers, halves to even.
std::int16_t twips(double v) { return static_cast<std::int16_t>(std::lrint(v)); }

// Positions count from 1, so digit("21304", 2) is 1; the position must lie within the text.
int digit(std::string_view digits, int position) { return digits[static_cast<std::size_t>(position - 1)] - '0'; }

// The running state of one build: the working record, the number the next
// unit gets, and the links, points and type of that unit.
class Builder {
public:
    // first_ copies n, which works because n is declared before it in the class.
    Builder(const MosketFile& f, Project& p, MosketSpacing step, int sheet)
        : f_(f), p_(p), dx(step.dx), dy(step.dy), sheet_(sheet), n(p.unitcount + 1), first_(n) {}

    MosketFile f_;    // a copy: converting a U drain rewrites its kind code
    Project& p_;
    const double dx, dy;
    const int sheet_;
    int n;            // the number the next unit gets
    const int first_;
    int element = 0;  // the element being converted, for messages
    unitrec work{};
    // Numbers of the units before and after unit n; S is 0 where nothing lies upstream.
    int S = 0, E = 0;
    double xs = 0, ys = 0, xe = 0, ye = 0;
    float T = 0;
    float Q = 0;
    // Copies taken at the moment of storing: a later relinking of a unit in the project does not
    // reach them.
    std::vector<std::pair<int, unitrec>> stored;

    unitrec& unit(int k) { return p_.units[static_cast<std::size_t>(k)]; }
    float v(int e, int j) const { return f_.value(e, j); }

    void points(double x0, double y0, double x1, double y1) { xs = x0; ys = y0; xe = x1; ye = y1; }

    void room() const {
        // unit(n) does not test its index, so this has to pass before unit n is written.
        if (n > maxUnits)
            throw MosketError("element " + std::to_string(element) + ": the import would make unit " +
                              std::to_string(n) + "; a project holds units 1 to " + std::to_string(maxUnits) +
                              mosketmakeroom("delete units it does not need"));
    }

    // A unit whose values the conversion carried out of range (a product
    // beyond single precision) stops the build, naming element and field.
    void check(const unitrec& u) const {
        if (const std::string bad = unitrecproblem(u, "element " + std::to_string(element) + ", unit " +
                                                          std::to_string(n));
            !bad.empty())
            throw MosketError(bad + "; the file is not imported. The import works that field out from the values of "
                                    "element " + std::to_string(element) + ": correct them in the file (or in the "
                                    "project the predecessor program saved it from, saving it again), then import the "
                                    "file again");
    }

    void place(unitrec& u) {
        // Checked before n goes up, because the message names unit n.
        check(u);
        u.startunit = static_cast<std::int16_t>(S);
        u.endunit = static_cast<std::int16_t>(E);
        u.xstart = twips(xs);
        u.ystart = twips(ys);
        u.xend = twips(xe);
        u.yend = twips(ye);
        u.sheet = static_cast<std::int16_t>(sheet_);
        u.stat1 = 1;
        // n and unitcount rise together, which keeps n at unitcount + 1 through the whole build.
        ++n;
        p_.unitcount = static_cast<std::int16_t>(p_.unitcount + 1);
    }

    // The working record as unit n.
    void store() {
        room();
        unitrec& u = unit(n);
        u = work;
        // Type 25 is stored as 32: a file kind of 5 becomes 25 in mosketkind and ends as 32 here.
        long type = std::lrint(T);
        u.type = static_cast<std::uint8_t>(type == 25 ? 32 : type);
        // place raises n, so the number meant for the hook is kept first.
        const int made = n;
        place(u);
        stored.emplace_back(made, u);
    }

    // A pipe (type 14) or an exit split (type 47) written straight into unit n.
    // An exit split never carries a negative flow.
    void split() {
        room();
        // Written as !(Q >= 0) so that a flow that is not a number is refused too. A hardpipe
        // ignores Q, which may still hold the flow of an earlier split.
        if (std::lrint(T) == splitType && !(Q >= 0))
            throw MosketError("element " + std::to_string(element) + ": its exit split would carry " +
                              std::string(trimends(numtext(Q))) + " L/s, which is no flow; the file is not imported. "
                              "Correct the flows the plant's elements send on (their value 18) in the file, then "
                              "import the file again");
        unitrec& u = unit(n);
        u.type = static_cast<std::uint8_t>(std::lrint(T));
        u.name = u.type == splitType ? "exit split" : "hardpipe";
        u.twastef = u.type == splitType ? Q : 0.0f;
        place(u);
    }

    // The working record of an opening unit in front of collection element e.
    void opening(int e, bool first, float A) {
        // units[0] serves as the blank record, so nothing of the previous element carries over.
        work = p_.units[0];
        if (first) {
            T = openingType;
            work.name = "upstream opening.";
            work.open = work.openi = work.openo = 0;
        } else {
            T = sideType;
            work.name = "side addition";
            work.open = 0;
            work.openi = work.openo = 1;
        }
        work.temp = v(e, 2);
        work.twastef = A;
        work.cmarea = 10000;
        work.cmr = 0;
        work.cmdrop = 0;
        work.vflag = 0;
        work.vent = 0;
        work.rad = 20.32f;
        work.leng = 500;
        work.slope = 0.015f;
        work.stat1 = 1;
    }

    // Element e converted into the working record; Qref (L/s) is the flow the
    // slope is worked out for. `inflow`: the element receives the collection
    // inflow and keeps the vent flow the caller set.
    void convert(int e, float Qref, bool inflow) {
        // This is the settings record of the project being built, so the change below stays in the
        // project after a successful import.
        unitrec& general = p_.unittemplates[generalSettingsTemplate];
        general.waste2 = 2;
        T = v(e, 0);
        work.temp = v(e, 2);
        work.twastef = f_.cumulative(e) - f_.cumulative(e - 1);
        work.cmarea = v(e, 3);
        work.cmr = 10;
        work.cmdrop = 61;
        work.open = static_cast<std::int16_t>(storedcode(v(e, 13)));
        work.openi = 0;
        work.openo = 0;
        // For the inflow element, vent already holds 1000 times its own inflow, set by
        // buildmosketcollection, and must survive.
        if (!inflow) work.vent = -(work.cmarea * v(e, 4) * 0.508f);
        // Half the diameter times 100: a value 8 of 0.4 gives 20. Type 1 and the U drain overwrite
        // this below with an unscaled value.
        work.rad = v(e, 8) * 50;
        work.leng = v(e, 9) * 100;
        if (T == 7) work.rsv1 = v(e, 5) * 10000;
        if (T == 15) work.rsv1 = v(e, 14);
        work.rsv2 = v(e, 11);
        if (T == 7 || T == 8) work.rsv3 = 50;

        // A weir gives no velocity of its own: it takes the default.
        float V = 0;
        if (T == 13) {
            work.cmr = v(e, 4);
        } else if (T == 1) {
            work.rad = v(e, 8);
            work.rsv1 = v(e, 8);
            V = v(e, 7);
        } else if (T == uDrainMarker) {
            work.twastef = 0;
            work.open = work.openi = work.openo = 1;
            // Value 5 is half the width and value 6 the depth: with 0.5 and 0.3, a Qref of 90 L/s
            // gives V = 90 / 0.3 / 1 / 1000 = 0.3 m/s.
            work.rad = v(e, 5);
            work.rsv1 = v(e, 6);
            work.leng = v(e, 4) * 100;
            // A drain without a depth or a width has no velocity here.
            V = (v(e, 6) == 0 || work.rad == 0) ? 0.0f : Qref / v(e, 6) / (2 * work.rad) / 1000;
            T = 1;
            // buildmosketplant reads the kind again after this call and so gets the same type that
            // T now holds.
            f_.value(e, 0) = 1;
            work.type = 1;
        } else {
            V = v(e, 7);
            work.rsv4 = -v(e, 4);
        }
        // Covers the weir, a drain without a cross-section and an element whose value 7 is 0.
        if (V == 0) V = defaultVelocity;
        if (work.rad == 0) work.rad = 10;
        double slope = 0;
        // Type 1 keeps rad unscaled, so the factor 100 is applied in the call; in the other branch
        // rad already contains it.
        if (T == 1)
            manningslope(general, Qref, V, work.rad * 100.0, slope);
        else
            frictionslope(general, Qref, V, work.rad, slope);
        work.slope = static_cast<float>(slope);
        work.rsv6 = 1;
        work.stat1 = 1;
    }

    // When nothing was made, n still equals first_ and lastunit comes out one below firstunit,
    // which marks the empty range.
    MosketBuildResult result() const { return {sheet_, first_, n - 1}; }
};

// Passing this also makes w a valid column and index for the steps that follow.
void checkwaste(int w, const char* what) {
    if (w < 1 || w > lastWaste)
        throw MosketError(std::string("the ") + what + " waste " + std::to_string(w) + " is not a waste 1 to " +
                          std::to_string(lastWaste) +
                          mosketmakeroom("set the flow of a lower-numbered waste it does not use to 0 in the waste "
                                         "grid"));
}

// Waste w into column w of the grid, row 1 showing `name`.
void mosketwastecolumn(const Project& p, platform::GridControl& grid, int w, std::string_view name) {
    // A copy, so the grid shows the given name while the project's waste keeps its own.
    wasterec shown = p.wastes[static_cast<std::size_t>(w)];
    shown.name = name;
    constexpr auto number = [](float v) { return numtext(v); };
    constexpr auto bare = [](float v) {
        std::string t = numtext(v);
        if (!t.empty() && t.front() == ' ') t.erase(0, 1);
        return t;
    };
    writewastecolumn(shown, grid, w, WasteColumnTexts{number, number, bare});
}

// Reads nothing but b.stored, so it still works after the builder's project has been moved away.
void replay(const Builder& b, const MosketStoreHook& hook) {
    if (!hook) return;
    for (const auto& [unit, record] : b.stored) hook(unit, record);
}

} // namespace

MosketSpacing mosketcollectionspacing(CanvasExtent canvas) { return {canvas.width / 10, canvas.height / 3}; }
MosketSpacing mosketplantspacing(CanvasExtent canvas) { return {canvas.width / 8, canvas.height / 3}; }

// At the limit, new units share the last sheet: with sheet 6 in use and last = 6 the result is 6
// again.
int mosketsheet(const Project& p, int last) {
    int highest = 0;
    for (int u = 1; u <= p.unitcount && u <= maxUnits; ++u)
        highest = std::max<int>(highest, p.units[static_cast<std::size_t>(u)].sheet);
    return std::min(highest + 1, last);
}

// Walks the line with two running flows, C0 for the last cumulative value and P for the flow
// already placed. p is the number of the last unit on the line, to which the next one is linked,
// and c counts existing elements and so picks row and column.
MosketBuildResult buildmosketcollection(const MosketFile& file, Project& project, platform::GridControl& grid,
                                        int collectionwaste, CanvasExtent canvas, const MosketStoreHook& hook) {
    checkwaste(collectionwaste, "collection");
    Project copy = project;
    Builder b(file, copy, mosketcollectionspacing(canvas), mosketsheet(copy, 6));
    const double dx = b.dx, dy = b.dy;
    const int W = file.inflowrank();
    int p = 0, c = 0;
    float P = 0, C0 = 0;
    bool inflowcolumn = false;
    for (int e = 16; e <= mosketElements; ++e) {
        b.element = e;
        const float own = b.v(e, 6) * 1000, cum = b.v(e, 10) * 1000;
        // What the line gains beyond the element's own inflow: a rise from 20 to 30 L/s with 4 of
        // its own leaves a side addition of 6.
        float A = cum - C0 - own;
        C0 = cum;
        if (A < 0) A = 0;
        // P can run ahead of the cumulative flow. An own inflow of 15 against a cumulative 10
        // leaves P at 15; if the next element has a cumulative 20 and no inflow, A starts at 10,
        // the sum 25 exceeds 20, and A is cut to 5.
        if (P + own + A > cum) {
            A -= P + own + A - cum;
            if (A < 0) A = 0;
        }
        P += own + A;
        // Tested after the sums, so the values of an absent element still move C0 and P on.
        if (!b.f_.exists(e)) continue;

        ++c;
        const double x = (c <= 8 ? c : c - 8) * dx, y = (c <= 8 ? 1 : 2) * dy;
        // The ninth element opens the second row, and the unit before it is stretched to its
        // start. This must come before the opening is stored, or n - 1 would be the side addition.
        if (c == 9) {
            b.unit(b.n - 1).xend = twips(x);
            b.unit(b.n - 1).yend = twips(y);
        }
        if (A != 0 || c == 1) {
            b.opening(e, c == 1, A);
            b.S = 0;
            // The element's own unit is stored right after the opening and gets number n + 1.
            b.E = b.n + 1;
            b.points(x - 0.4 * dx, y + 0.3 * dy, x, y);
            // The first opening is the head of the line, so the first element links back to it. A
            // later side addition stays out of p and joins through its own endunit.
            if (c == 1) p = b.n;
            b.store();
        }
        b.work = copy.units[0];
        b.work.name = b.f_.text(e - 1);
        b.work.vflag = 1;
        // W is compared with the running count of existing elements, not with the element number
        // e.
        if (c == W) {
            b.work.waste = static_cast<std::int16_t>(collectionwaste);
            b.work.vent = 1000 * own;
        } else {
            b.work.waste = 0;
        }
        b.convert(e, cum, c == W);
        b.S = p;
        // An element's unit is stored with itself as its end and relinked here once its follower
        // has a number; the last unit of the line keeps its own number.
        if (p > 0) b.unit(p).endunit = static_cast<std::int16_t>(b.n);
        b.E = b.n;
        p = b.n;
        if (e == 16) inflowcolumn = true;
        b.points(x, y, x + dx, y);
        b.store();
    }

    // b still refers to copy, but replay and result need just the builder's own members, so both
    // may run after the move.
    project = std::move(copy);
    if (inflowcolumn) mosketwastecolumn(project, grid, collectionwaste, "collection loading");
    replay(b, hook);
    return b.result();
}

// The first pass makes the units of the elements and notes in F the number that was next when an
// element came up, and in L the last unit made so far. The second pass draws the return lines from
// these, which has to wait because a return may lead to a later element.
MosketBuildResult buildmosketplant(const MosketFile& file, Project& project,
                                   std::array<resultrec, lastResultUnit + 1>& unitresults,
                                   platform::GridControl& grid, int plantwaste, CanvasExtent canvas,
                                   const MosketStoreHook& hook) {
    checkwaste(plantwaste, "plant");
    Project copy = project;
    // The diversion slots are filled in a copy too, so a refusal halfway leaves none of them set.
    auto results = unitresults;
    Builder b(file, copy, mosketplantspacing(canvas), mosketsheet(copy, 7));
    const double dx = b.dx, dy = b.dy;
    const MosketFile& f = b.f_;
    std::array<int, 16> F{}, L{};
    int c = 0, Lp = 0;
    const float Qref = copy.wastes[static_cast<std::size_t>(plantwaste)].flow;
    const std::array<float, 16> flows = mosketplantflows(f, Qref);

    for (int e = 1; e <= 15; ++e) {
        b.element = e;
        const float Qp = flows[static_cast<std::size_t>(e)];
        // Set before the existence test: for an absent element F names the first unit made after
        // it, so a return to it, or the plant inflow for element 1, lands there.
        F[e] = b.n;
        if (!f.exists(e)) continue;

        ++c;
        // Every element starts from the blank record.
        b.work = copy.units[0];
        b.work.waste = 0;
        // mosketkind gives at most 15 for the kinds that convert handles and 21 or more for those
        // whose values are copied field by field.
        if (f.value(e, 0) < 17) {
            b.work.name = f.text(e);
            b.convert(e, Qref, false);
        } else {
            b.work.name = f.text(e + 30);
            float* fields[] = {&b.work.leng,   &b.work.rad,  &b.work.cmr,    &b.work.cmdrop, &b.work.cmarea,
                               &b.work.vent,   &b.work.uvent, &b.work.csecth, &b.work.csectl, &b.work.depth,
                               &b.work.dp,     &b.work.rsv5, &b.work.rsv6,   &b.work.rsv1,   &b.work.rsv2,
                               &b.work.rsv3,   &b.work.rsv4};
            // The order of the 17 pointers is the mapping: value 2 goes to leng, value 3 to rad,
            // and value 18 to rsv4.
            for (int j = 2; j <= 18; ++j) *fields[j - 2] = f.value(e, j);
            b.work.stat1 = 1;
        }

        // 6 or more parallel units make none: any larger count is 6.
        const int k = static_cast<int>(std::min(std::floor(f.value(e, 1)), 6.0f));
        // Seven elements fit in a row; the eighth starts the second row at 0.4 dx.
        const double x = (c <= 7 ? c - 0.6 : c - 7.6) * dx, y = (c <= 7 ? 1 : 2) * dy;
        const int B = b.n;
        const float kind = f.value(e, 0);
        if (k < 2) {
            b.S = Lp;
            if (Lp > 0) b.unit(Lp).endunit = static_cast<std::int16_t>(b.n);
            b.E = b.n;
            b.points(x, y, x + dx, y);
            b.T = kind;
            b.store();
        } else if (k <= 5) {
            const int fk = k < 4 ? 1 : 0;
            // Counted from B come two inlet pipes, k - 1 splits, k units and the outlet pipe, 2k +
            // 2 in all. M is the parallel unit on the centre line: for k = 3 the units are B + 4
            // to B + 6 and M is B + 5; for k = 5 they are B + 6 to B + 10 and M is B + 8.
            const int M = k < 4 ? B + k + 2 : B + k + 3;
            // Inlet pipes.
            b.S = Lp;
            // The unit before now leads into the first inlet pipe and is pulled back by 0.4 dx to
            // make room for the pipes.
            if (c > 1 && Lp > 0) {
                b.unit(Lp).endunit = static_cast<std::int16_t>(B);
                b.unit(Lp).xend = twips(x - 0.4 * dx);
            }
            b.E = B + 1;
            b.points(x - 0.4 * dx, y, x - 0.2 * dx, y);
            b.T = pipeType;
            b.split();
            b.S = B + 1;
            b.E = M;
            b.points(x - 0.4 * dx, y, x, y);
            b.split();
            // Splits to the parallel units.
            for (int j = 2; j <= k; ++j) {
                // Splits 2 and 3 leave the second inlet pipe and splits 4 and 5 the first, so
                // neither pipe needs more than diversion slots 1 and 2.
                b.S = j <= 3 ? B + 1 : B;
                b.E = B + 1 + digit("2000350045705689", 4 * (k - 2) + j - 1);
                b.points(j <= 3 ? x - 0.2 * dx : x - 0.4 * dx, y, x, y + (digit("21304", j) - 2) * 0.2 * dy);
                b.T = splitType;
                b.Q = Qp / k;
                const int slot = (j == 2 || j == 4) ? 1 : 2;
                // The slot below takes number n, so the limit is tested first; split raises n and
                // therefore has to follow the assignment.
                b.room();
                results[static_cast<std::size_t>(b.S)].divslots[static_cast<std::size_t>(slot)] =
                    static_cast<std::int16_t>(b.n);
                b.split();
            }
            // The parallel units.
            for (int j = 1; j <= k; ++j) {
                b.S = B + digit("042135", fk + j);
                // This is the outlet pipe, made right after the loop.
                b.E = B + 2 * k + 1;
                // For k = 3 the units start at -0.2, 0 and 0.2 dy from the centre line; their ends
                // meet on it.
                b.points(x, y + (j - 3 + fk) * 0.2 * dy, x + 0.4 * dx, y);
                b.T = kind;
                b.store();
            }
            // Outlet pipe.
            b.S = M;
            // Ends in itself until a following element relinks it through Lp.
            b.E = b.n;
            b.points(x + 0.4 * dx, y, x + dx, y);
            b.T = pipeType;
            b.split();
        }
        // An element of 6 or more parallel units makes none; its neighbours
        // link past it.
        if (b.n > B) Lp = b.n - 1;
        // For an element that made nothing, this repeats the last unit before it, or 0 when there
        // is none.
        L[e] = Lp;
    }

    // Return lines.
    for (int e = 1; e <= 15; ++e) {
        b.element = e;
        if (!(f.value(e, 19) > 0 && f.value(e, 1) > 0 && f.value(e, 0) > 0 && f.value(e, 18) > 0)) continue;
        const long D = storedcode(f.value(e, 19), -1);
        if (D == 0 || D == noDestination) continue; // nothing to return to
        if (D < 0 || D > 15)
            throw MosketError("element " + std::to_string(e) + ": the return destination " + std::to_string(D) +
                              " is not an element 1 to 15" +
                              mosketnotimported("value 19 of element " + std::to_string(e) +
                                                " (the plant element its flow returns to)", ""));
        // No unit exists up to this element, so its return has nothing to start from.
        if (L[e] < 1) continue;
        const unitrec& from = b.unit(L[e]);
        const unitrec& to = b.unit(F[static_cast<std::size_t>(D)]);
        // The return runs along 1.4 dy, between the two rows at dy and 2 dy.
        const double xa = from.xstart, ya = from.ystart, xd = to.xstart, yd = to.ystart;
        b.S = L[e];
        b.E = b.n + 1;
        b.points(xa, ya, xa, 1.4 * dy);
        b.T = splitType;
        // From m3/s to L/s: a value 18 of 0.02 makes a split of 20.
        b.Q = f.value(e, 18) * 1000;
        b.split();
        // split has raised n, so n - 1 is the exit split just made and n + 1 the closing pipe
        // still to come.
        b.S = b.n - 1;
        b.E = b.n + 1;
        b.points(xa, 1.4 * dy, xd, 1.4 * dy);
        b.T = pipeType;
        b.split();
        b.S = b.n - 1;
        // The closing pipe ends at the destination's first unit; T is still pipeType.
        b.E = F[static_cast<std::size_t>(D)];
        b.points(xd, 1.4 * dy, xd, yd);
        b.split();
    }

    // The plant inflow enters the first unit (when the plant made one).
    if (F[1] >= b.first_ && F[1] < b.n) copy.units[static_cast<std::size_t>(F[1])].waste = static_cast<std::int16_t>(plantwaste);

    project = std::move(copy);
    unitresults = results;
    mosketwastecolumn(project, grid, plantwaste, "plant loading");
    replay(b, hook);
    return b.result();
}

} // namespace tarven::exchange
