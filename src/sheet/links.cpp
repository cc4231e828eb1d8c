#include "sheet/links.h"

#include "engine/gaslinks.h"
#include "sheet/unittypes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarven::sheet {

namespace {

constexpr double scanReach = 200;

// The units up to unitcount, never beyond 400.
int lastUnit(const Project& p) { return std::clamp<int>(p.unitcount, 0, maxUnits); }

unitrec& at(Project& p, int n) { return p.units[static_cast<std::size_t>(n)]; }
const unitrec& at(const Project& p, int n) { return p.units[static_cast<std::size_t>(n)]; }

bool isUnitNumber(int n) { return n >= 1 && n <= maxUnits; }

bool near(int x1, int y1, int x2, int y2) { return std::abs(x1 - x2) < linkReach && std::abs(y1 - y2) < linkReach; }

// Clears record n with the blank record; no link is left in it.
void deleteUnit(Project& p, int n) {
    p.clearUnit(n);
    at(p, n).startunit = 0;
    at(p, n).endunit = 0;
}

std::int16_t number(int n) { return static_cast<std::int16_t>(n); }

// When the point (x, y) lies within reach of (tx, ty) it moves there and
// `link` names unit i.
bool snap(std::int16_t& x, std::int16_t& y, std::int16_t tx, std::int16_t ty, std::int16_t& link, int i) {
    if (!near(x, y, tx, ty)) return false;
    x = tx;
    y = ty;
    link = number(i);
    return true;
}

// Vent link n linked anew from its places. Never into a link that draws
// its gas from another unit, nor out of one that hands it to another: the
// calculation could follow neither. Its end goes to the unit the sheet
// links it to (linkendonsheet, the rule the design check's advice names).
// Its start stays at the unit it starts at while that unit's end still
// lies there and it may start there: where several units end at one point
// (a unit and a link laid to end on the point it hands its gas on at), the
// link goes on taking its gas where it took it, and Reconnect turns no
// link of a sound layout to another source.
void reconnectlink(Project& p, int n) {
    unitrec& u = at(p, n);
    if (const int on = linkendonsheet(p, n); on != 0) {
        u.xend = at(p, on).xstart;
        u.yend = at(p, on).ystart;
        u.endunit = number(on);
    }
    const int last = lastUnit(p);
    int from = 0;
    bool stays = false;
    for (int i = 1; i <= last; ++i) {
        const unitrec& other = at(p, i);
        if (i == n || other.sheet != u.sheet || !near(u.xstart, u.ystart, other.xend, other.yend) ||
            !linkmayjoin(p, n, i, false))
            continue;
        from = i;
        if (i == u.startunit) stays = true;
    }
    if (from == 0) return;
    if (stays) from = u.startunit;
    u.xstart = at(p, from).xend;
    u.ystart = at(p, from).yend;
    u.startunit = number(from);
}

} // namespace

void reconnect(Project& project) {
    const int last = lastUnit(project);
    for (int j = 1; j <= last; ++j) {
        unitrec& u = at(project, j);
        if (u.startunit == 0) {
            for (int i = 1; i <= last; ++i)
                if (at(project, i).endunit == j) u.startunit = number(i);
        }
        const int down = u.endunit;
        if (down != j && isUnitNumber(down) && at(project, down).sheet == u.sheet) {
            u.xend = at(project, down).xstart;
            u.yend = at(project, down).ystart;
        }
    }
}

void reconnectunit(Project& project, int n) {
    if (!isUnitNumber(n)) return;
    unitrec& u = at(project, n);
    if (u.divert < 1) u.endunit = number(n);
    if (!isUnitNumber(u.startunit) || at(project, u.startunit).type == 0) u.startunit = 0;
    if (u.type == 0) {
        deleteUnit(project, n);
        return;
    }
    const int kind = u.type;
    if (kind == unittype::ventLink) {
        reconnectlink(project, n);
        return;
    }
    const int last = lastUnit(project);
    for (int i = 1; i <= last; ++i) {
        unitrec& other = at(project, i);
        if (other.sheet != u.sheet) continue;
        if (unittype::isDiversion(kind)) {
            if (i == n || unittype::inDiversionRange(other.type)) continue;
            snap(u.xstart, u.ystart, other.xstart, other.ystart, u.startunit, i);
            snap(u.xend, u.yend, other.xstart, other.ystart, u.endunit, i);
        } else {
            const int t = other.type;
            if (t == 0 || t == unittype::ventLink || unittype::inDiversionRange(t)) continue;
            if (snap(u.xend, u.yend, other.xstart, other.ystart, u.endunit, i) && other.startunit == 0)
                other.startunit = number(n);
        }
    }
    if (unittype::isDiversion(kind) && u.startunit == 0 && u.endunit == n) deleteUnit(project, n);
}

void cmdrecon(Project& project) {
    const int last = lastUnit(project);
    for (int n = 1; n <= last; ++n) reconnectunit(project, n);
}

void drop_line(Project& project, int j, std::span<const resultrec> unitresults) {
    if (!isUnitNumber(j)) return;
    for (int i = 1; i <= maxUnits; ++i) {
        if (i == j) continue;
        unitrec& u = at(project, i);
        const bool link = u.type == unittype::ventLink || unittype::isDiversion(u.type);
        const auto r = static_cast<std::size_t>(i);
        // A vent link or diversion that starts or ends at the unit is drawn
        // from or to it alone: it goes with it.
        if ((link && (u.startunit == j || u.endunit == j)) ||
            (u.type == unittype::ventLink && r < unitresults.size() && unitresults[r].divslots[1] == j)) {
            deleteUnit(project, i);
            continue;
        }
        if (u.endunit == j) u.endunit = number(i);
        if (u.startunit == j) u.startunit = 0;
    }
    deleteUnit(project, j);
}

void replaceln(Project& project, int nownumber, int nextnumber) {
    for (int i = 1; i <= maxUnits; ++i) {
        unitrec& u = at(project, i);
        if (u.startunit == nownumber) u.startunit = number(nextnumber);
        if (u.endunit == nownumber) u.endunit = number(nextnumber);
    }
}

int scanup(const Project& project, double x, double y, int& status) {
    status = 0;
    for (int i = 1; i <= maxUnits; ++i) {
        const unitrec& u = at(project, i);
        if (std::hypot(u.xend - x, u.yend - y) < scanReach) {
            status = -1;
            return i;
        }
    }
    return 0;
}

void moveunitstart(Project& project, int d, int x, int y) {
    if (!isUnitNumber(d)) return;
    unitrec& moved = at(project, d);
    const int oldx = moved.xstart, oldy = moved.ystart;
    const int last = lastUnit(project);
    for (int k = 1; k <= last; ++k) {
        if (k == d) continue;
        unitrec& u = at(project, k);
        if (u.endunit == d && u.divert < 1) {
            u.xend = number(x);
            u.yend = number(y);
        } else if (u.type == unittype::ventLink && u.xstart == oldx && u.ystart == oldy) {
            u.xstart = number(x);
            u.ystart = number(y);
        } else if (u.startunit == d && unittype::isDiversion(u.type)) {
            u.xstart = number(x);
            u.ystart = number(y);
        }
    }
    moved.xstart = number(x);
    moved.ystart = number(y);
}

std::vector<CapturedLink> captureventlinks(Project& project, int u, int sheet) {
    std::vector<CapturedLink> moved;
    if (!isUnitNumber(u)) return moved;
    const unitrec& laid = at(project, u);
    for (int k = 1; k <= maxUnits; ++k) {
        unitrec& v = at(project, k);
        if (k != u && v.type == unittype::ventLink && v.sheet == sheet && near(v.xend, v.yend, laid.xstart, laid.ystart)) {
            if (v.endunit != u) moved.push_back({k, v.endunit});
            v.endunit = number(u);
        }
    }
    return moved;
}

std::string capturenote(const Project& project, int u, const std::vector<CapturedLink>& moved) {
    std::string note;
    for (const CapturedLink& m : moved) {
        const std::string link = project.unitcalled(m.link);
        note += "Vent link " + link.substr(5) + " ended where " + project.unitcalled(u) + " starts: it now ends at unit " +
                std::to_string(u);
        if (m.before == m.link) note += ", no longer letting its gas out to the air.";
        else if (isUnitNumber(m.before) && at(project, m.before).type != 0)
            note += ", no longer at " + project.unitcalled(m.before) + ".";
        else note += ".";
        if (const auto fault = linklayfault(project, m.link); fault && fault->atend) {
            note += " Update will refuse that: it " + fault->why + ".";
            if (linkendonsheet(project, m.link) == m.before && m.before != m.link)
                note += " Units > \"Reconnect units\" puts its end back on " + project.unitcalled(m.before) + ".";
        }
        note += " ";
    }
    if (!note.empty()) note.pop_back();
    return note;
}

} // namespace tarven::sheet
