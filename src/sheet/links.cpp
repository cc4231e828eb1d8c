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

// Of the units the sheet finds for a point of unit n (`found`, in
// increasing order; n itself among them where a unit ends on its own
// start), the one the point is linked to, given the unit it is linked to
// now (`now`) and whether that one may stay (`stays`): the unit it is
// linked to while the sheet finds it there too or finds no other unit
// (a line to another sheet, or one drawn away from its unit, is never
// cut); else the highest-numbered unit found; 0 for none.
int chosen(const std::vector<int>& found, int n, int now, bool stays) {
    const bool there = std::find(found.begin(), found.end(), now) != found.end();
    if (stays && there) return now;
    int other = 0;
    for (int i : found)
        if (i != n) other = i;
    if (other != 0) return other;
    if (stays) return now;
    return found.empty() ? 0 : found.back();
}

// Unit i is a unit of the project other than n.
bool otherunit(const Project& p, int n, int i) { return i != n && isUnitNumber(i) && i <= lastUnit(p) && at(p, i).type != 0; }

// The units on n's sheet, other than n where `self` is false, that pass
// `takes` and whose point (`theirend` true: end point, else start point)
// lies within reach of (x, y), in increasing order.
template <class Takes>
std::vector<int> foundat(const Project& p, int n, std::int16_t x, std::int16_t y, bool theirend, bool self,
                         Takes takes) {
    std::vector<int> found;
    const int last = lastUnit(p);
    const int sheet = at(p, n).sheet;
    for (int i = 1; i <= last; ++i) {
        const unitrec& other = at(p, i);
        if ((i == n && !self) || other.type == 0 || other.sheet != sheet || !takes(i)) continue;
        if (near(x, y, theirend ? other.xend : other.xstart, theirend ? other.yend : other.ystart)) found.push_back(i);
    }
    return found;
}

// The start of a vent link or a diversion names the unit it draws from
// (the sheet lays it from the unit's icon or its end alike): while that
// unit may be its start it stays, wherever the sheet finds other units.
std::vector<int> startfound(std::vector<int> found, int now, bool stays) {
    if (stays) std::erase_if(found, [now](int i) { return i != now; });
    return found;
}

// A point (x, y) of unit n linked anew: of the units found there
// (foundat, with `theirend` as given it), the one `chosen` picks from
// `now` and `stays` goes into `field`, and the point moves onto that
// unit's point where it was found there. Nothing changes when none is
// picked.
void relink(const Project& p, int n, const std::vector<int>& found, int now, bool stays, bool theirend,
            std::int16_t& x, std::int16_t& y, std::int16_t& field) {
    const int pick = chosen(found, n, now, stays);
    if (pick == 0) return;
    if (std::find(found.begin(), found.end(), pick) != found.end()) {
        x = theirend ? at(p, pick).xend : at(p, pick).xstart;
        y = theirend ? at(p, pick).yend : at(p, pick).ystart;
    }
    field = number(pick);
}

// Vent link n linked anew from its places. Never into a link that draws
// its gas from another unit, nor out of one that hands it to another: the
// calculation could follow neither (linkmayjoin). Its end goes to the
// unit the sheet links it to (as linkendonsheet finds it, the rule the
// design check's advice names) unless the unit it ends at now lies there
// too or the sheet finds none; its start likewise stays at the unit it
// starts at unless the sheet finds another unit whose end lies there.
void reconnectlink(Project& p, int n, int endnow) {
    unitrec& u = at(p, n);
    const auto endjoins = [&](int i) { return linkmayjoin(p, n, i, true); };
    relink(p, n, foundat(p, n, u.xend, u.yend, false, false, endjoins), endnow,
           otherunit(p, n, endnow) && endjoins(endnow), false, u.xend, u.yend, u.endunit);
    const int startnow = u.startunit;
    const auto startjoins = [&](int i) { return linkmayjoin(p, n, i, false); };
    const bool starts = otherunit(p, n, startnow) && startjoins(startnow);
    relink(p, n, startfound(foundat(p, n, u.xstart, u.ystart, true, false, startjoins), startnow, starts), startnow,
           starts, true, u.xstart, u.ystart, u.startunit);
}

// The loop the water of ordinary unit n would go round were its end unit
// `first`: n, `first` and the units their ends lead to, up to n again;
// empty where they lead to an exit, to no unit, to a waste (a unit diverted
// to one) or round a loop that n is not on.
std::vector<int> loopthrough(const Project& p, int n, int first) {
    std::vector<int> path{n};
    const int last = lastUnit(p);
    int i = first;
    for (int steps = 0; steps <= last; ++steps) {
        if (i == n) {
            path.push_back(n);
            return path;
        }
        if (!isUnitNumber(i) || i > last || at(p, i).type == 0 || at(p, i).divert > 1) return {};
        path.push_back(i);
        const int next = at(p, i).endunit;
        if (next == i) return {};
        i = next;
    }
    return {};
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

void reconnectunit(Project& project, int n, std::vector<KeptEnd>* kept) {
    if (!isUnitNumber(n)) return;
    unitrec& u = at(project, n);
    const int endnow = u.endunit;
    const bool diverted = u.divert >= 1;
    if (!diverted) u.endunit = number(n);
    if (!isUnitNumber(u.startunit) || at(project, u.startunit).type == 0) u.startunit = 0;
    if (u.type == 0) {
        deleteUnit(project, n);
        return;
    }
    const int kind = u.type;
    if (kind == unittype::ventLink) {
        reconnectlink(project, n, endnow);
        return;
    }
    if (unittype::isDiversion(kind)) {
        // A diversion starts on the start point of the unit whose water it
        // takes and ends on the start point of the unit it takes it to.
        const auto ordinary = [&project](int i) { return !unittype::inDiversionRange(at(project, i).type); };
        const int startnow = u.startunit;
        const bool starts = otherunit(project, n, startnow) && ordinary(startnow);
        relink(project, n, startfound(foundat(project, n, u.xstart, u.ystart, false, false, ordinary), startnow, starts),
               startnow, starts, false, u.xstart, u.ystart, u.startunit);
        relink(project, n, foundat(project, n, u.xend, u.yend, false, false, ordinary), endnow,
               otherunit(project, n, endnow) && ordinary(endnow), false, u.xend, u.yend, u.endunit);
        if (u.startunit == 0 && u.endunit == n) deleteUnit(project, n);
        return;
    }
    // A unit diverted by number flows where its diversion says, whatever the
    // sheet shows.
    if (diverted) return;
    const auto ordinary = [&project](int i) {
        const int t = at(project, i).type;
        return t != 0 && t != unittype::ventLink && !unittype::inDiversionRange(t);
    };
    const std::vector<int> ends = foundat(project, n, u.xend, u.yend, false, true, ordinary);
    const bool stays = otherunit(project, n, endnow) && ordinary(endnow);
    // A line to another sheet leads where the sheet cannot show: whatever
    // its end point lies on here, its end stays.
    if (stays && at(project, endnow).sheet != u.sheet) {
        u.endunit = number(endnow);
        int drawn = 0;
        for (int i : ends)
            if (i != n) drawn = i;
        if (kept && drawn != 0) kept->push_back({n, drawn, endnow, {}});
        return;
    }
    // An end that would lead the water round back to n is not taken: n
    // keeps the end it has (an exit stays one).
    if (const int pick = chosen(ends, n, endnow, stays); pick != 0 && pick != n && pick != endnow) {
        if (std::vector<int> loop = loopthrough(project, n, pick); !loop.empty()) {
            const int keep = stays ? endnow : n;
            u.endunit = number(keep);
            if (kept) kept->push_back({n, pick, keep, std::move(loop)});
            return;
        }
    }
    for (int i : ends)
        if (at(project, i).startunit == 0) at(project, i).startunit = number(n);
    relink(project, n, ends, endnow, stays, false, u.xend, u.yend, u.endunit);
}

void cmdrecon(Project& project, std::vector<KeptEnd>* kept) {
    const int last = lastUnit(project);
    for (int n = 1; n <= last; ++n) reconnectunit(project, n, kept);
}

std::string keptendnote(const Project& project, const std::vector<KeptEnd>& kept) {
    std::string note;
    for (const KeptEnd& k : kept) {
        const unitrec& u = at(project, k.unit);
        note += "\n- " + project.unitcalled(k.unit) + " ends where " + project.unitcalled(k.drawn) + " starts";
        if (k.loop.empty()) {
            note += " on sheet " + std::to_string(u.sheet) + ", but it leads to " + project.unitcalled(k.kept) +
                    " on sheet " + std::to_string(at(project, k.kept).sheet) + ": it keeps that end";
            continue;
        }
        std::string round;
        for (int i : k.loop) round += (round.empty() ? "" : " -> ") + std::to_string(i);
        note += ", but its water would go round in a loop (" + round + ") that reaches no exit: it keeps its end " +
                (k.kept == k.unit ? std::string("at itself, an exit") : "at " + project.unitcalled(k.kept));
    }
    return note;
}

std::vector<LinkChange> linkchanges(const UnitRecords& before, const Project& after) {
    std::vector<LinkChange> out;
    const int last = std::max(lastUnit(after), 0);
    for (int n = 1; n <= last; ++n) {
        const unitrec &b = before[static_cast<std::size_t>(n)], &a = at(after, n);
        if (b.type == a.type && b.startunit == a.startunit && b.endunit == a.endunit) continue;
        out.push_back({n, b.type, a.type, b.startunit, a.startunit, b.endunit, a.endunit});
    }
    return out;
}

namespace {

// Unit i of `units` as the messages name it ("unit 7 (tank)"), or "no unit".
std::string called(const UnitRecords& units, int i) {
    if (!isUnitNumber(i) || units[static_cast<std::size_t>(i)].type == 0) return "no unit";
    const std::string name(units[static_cast<std::size_t>(i)].name.trimmed());
    return "unit " + std::to_string(i) + (name.empty() ? std::string() : " (" + name + ")");
}

// Where the end of unit n of `units` leads, as a phrase after "ends" ("at
// unit 4 (clarifier)", "at itself, an exit").
std::string endphrase(const UnitRecords& units, int n, int end) {
    if (end != n) return "at " + called(units, end);
    return units[static_cast<std::size_t>(n)].type == unittype::ventLink ? "at itself, letting its gas out to the air"
                                                                          : "at itself, an exit";
}

} // namespace

std::string linkchangenote(const UnitRecords& before, const Project& after, const std::vector<LinkChange>& changes) {
    std::string note;
    for (const LinkChange& c : changes) {
        note += "\n- " + called(before, c.unit);
        if (c.typeafter == 0) {
            note += " was deleted: the sheet finds no unit at its start or its end";
            continue;
        }
        std::string parts;
        // What it was linked to before: ", no longer at unit 6", or " (no
        // unit before)".
        const auto was = [&](int i, const std::string& phrase) {
            return called(before, i) == "no unit" ? std::string(" (no unit before)") : ", no longer " + phrase;
        };
        if (c.endafter != c.endbefore)
            parts += " now ends " + endphrase(after.units, c.unit, c.endafter) +
                     was(c.endbefore, endphrase(before, c.unit, c.endbefore));
        if (c.startafter != c.startbefore)
            parts += std::string(parts.empty() ? "" : ";") + " now starts at " + called(after.units, c.startafter) +
                     was(c.startbefore, "at " + called(before, c.startbefore));
        note += parts;
    }
    return note;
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
