#include "sheet/hittest.h"

#include "sheet/drawing.h"
#include "sheet/unittypes.h"

#include <cmath>

namespace tarven::sheet {

namespace {

bool near(double px, double py, double qx, double qy, double radius) {
    return std::hypot(px - qx, py - qy) < radius;
}

// The unit on `sheet` whose icon covers (x, y), other than vent links and
// diversions (which have no icon of their own): of several, the one whose
// start point lies nearest; 0 for none.
int uniticonat(const Project& project, int sheet, double iconscale, double x, double y) {
    int found = 0;
    double best = 0;
    for (int k = 1; k <= maxUnits; ++k) {
        const unitrec& u = project.units[static_cast<std::size_t>(k)];
        if (u.type == 0 || u.sheet != sheet || u.type == unittype::ventLink || unittype::inDiversionRange(u.type))
            continue;
        const auto icon = uniticon(u);
        const auto box = icon ? iconbounds(*icon, iconscale) : std::nullopt;
        if (!box || !box->contains(x, y)) continue;
        const double d = std::hypot(x - u.xstart, y - u.ystart);
        if (found == 0 || d < best) {
            found = k;
            best = d;
        }
    }
    return found;
}

} // namespace

HitResult hittest(Session& s, const platform::Canvas& canvas, double px, double py) {
    MainWindowState& w = s.window;
    const Project& project = s.project;
    HitResult r;

    // The pointer stays inside the canvas, clear of its edges and of the
    // tabs along its foot.
    const float W = static_cast<float>(canvas.width());
    const float H = static_cast<float>(canvas.height());
    float x = static_cast<float>(px), y = static_cast<float>(py);
    if (x > W) x = W - 50;
    if (y > H - 400) y = H - 500;
    if (x < 50) x = 50;
    if (y < 400) y = 400;
    r.x = x;
    r.y = y;

    if (w.dragstate == 0) w.endpointflag = 0;
    r.windowpointer = r.canvaspointer = w.drawmode == 1 ? PointerShape::Custom : PointerShape::Default;

    w.hoverunit = 0;
    w.endhitunit = 0;
    w.pickunit = 0;

    const double dx = x, dy = y;
    const int sheet = w.currentsheet;
    // Grab points and end points.
    for (int k = 1; k <= maxUnits; ++k) {
        const unitrec& u = project.units[static_cast<std::size_t>(k)];
        if (u.sheet != sheet) continue;
        const bool vent = u.type == unittype::ventLink;
        const bool diversion = unittype::isDiversion(u.type);
        if (vent || diversion) {
            const double qx = 0.75 * u.xstart + 0.25 * u.xend;
            const double qy = 0.75 * u.ystart + 0.25 * u.yend;
            if (near(dx, dy, qx, qy - grabLift, pointRadius)) w.hoverunit = static_cast<std::int16_t>(k);
        }
        if (near(dx, dy, u.xend, u.yend, pointRadius)) {
            if (diversion) r.divertend = k;
            else if (vent) r.ventend = k;
            else w.endhitunit = static_cast<std::int16_t>(k);
        }
    }
    // Start points: an ordinary unit's start beats any grab point.
    for (int k = 1; k <= maxUnits; ++k) {
        const unitrec& u = project.units[static_cast<std::size_t>(k)];
        if (u.sheet != sheet || !near(dx, dy, u.xstart, u.ystart, pointRadius)) continue;
        if (unittype::isDiversion(u.type)) r.divertstart = k;
        else if (u.type == unittype::ventLink) r.ventstart = k;
        else w.hoverunit = static_cast<std::int16_t>(k);
    }
    // A commented unit's midpoint beats everything: its comment is shown and
    // the test ends there. Slots name their units by number; a slot naming
    // no unit of 1 to 400 never matches.
    for (int k = 1; k <= maxUnits; ++k) {
        const unitrec& u = project.units[static_cast<std::size_t>(k)];
        if (u.sheet != sheet) continue;
        const double mx = (static_cast<double>(u.xstart) + u.xend) / 2;
        const double my = (static_cast<double>(u.ystart) + u.yend) / 2;
        if (!near(dx, dy, mx, my, commentRadius)) continue;
        int slot = 0;
        for (int c = 1; c <= lastCommentSlot; ++c)
            if (project.commentowners[static_cast<std::size_t>(c)] == k) slot = c;
        if (slot == 0) continue;
        w.hoverunit = static_cast<std::int16_t>(k);
        r.commentended = true;
        r.commentslot = slot;
        return r;
    }
    if (w.endhitunit == 0) w.endhitunit = static_cast<std::int16_t>(r.divertend);

    auto snap = [&](int u, bool end) {
        const unitrec& rec = project.units[static_cast<std::size_t>(u)];
        r.x = end ? rec.xend : rec.xstart;
        r.y = end ? rec.yend : rec.ystart;
        w.pickunit = static_cast<std::int16_t>(u);
    };
    // A point a press in move mode starts to drag; while a drag runs the
    // status stays -1.
    auto dragpoint = [&](std::int16_t endpoint) {
        if (w.dragstate != 0) return;
        r.canvaspicture = PointerShape::HitCursor;
        w.endpointflag = endpoint;
        r.hidelabel = true;
        r.status = 5;
    };

    const int hover = w.hoverunit, endhit = w.endhitunit;
    if (w.activeunittype == unittype::ventLink) {
        if (w.layingline == 0) {
            // Looking for the new link's source.
            if (endhit != 0) {
                r.windowpointer = PointerShape::Move;
                snap(endhit, true);
                r.status = 3;
            } else if (r.ventend != 0) {
                r.windowpointer = PointerShape::Move;
                snap(r.ventend, true);
                r.status = 7;
            }
        } else if (r.ventstart != 0) {
            // Looking for its target.
            r.windowpointer = PointerShape::Move;
            snap(r.ventstart, false);
            r.status = 6;
        } else if (const int icon = hover == 0 ? uniticonat(project, sheet, w.iconscale, dx, dy) : 0; icon != 0) {
            // Over a unit's icon, away from its start point: the link ends
            // at that unit all the same.
            r.windowpointer = PointerShape::Move;
            snap(icon, false);
            r.status = 9;
        } else if (hover == 0) {
            r.status = -2;
        } else {
            r.windowpointer = PointerShape::Move;
            snap(hover, false);
            r.status = 9;
        }
    } else if (hover == 0 && endhit == 0) {
        if (r.ventstart != 0 && w.drawmode == 1) {
            r.windowpointer = PointerShape::Icon;
            snap(r.ventstart, false);
            r.status = -1;
            dragpoint(0);
        } else if (r.ventend != 0 && w.drawmode == 1) {
            r.windowpointer = PointerShape::Icon;
            snap(r.ventend, true);
            r.status = -1;
            dragpoint(1);
        }
    } else if (hover == 0) {
        r.windowpointer = PointerShape::Icon;
        snap(endhit, true);
        r.status = -1;
        if (w.drawmode == 1) dragpoint(1);
    } else if (unittype::isDiversion(w.activeunittype) && w.drawmode == 0) {
        r.windowpointer = PointerShape::Move;
        snap(hover, false);
        r.status = 2;
    } else {
        if (w.drawmode == 1) r.canvaspicture = PointerShape::HitCursor;
        else r.windowpointer = PointerShape::SizeWE;
        snap(hover, false);
        r.status = 1;
    }
    return r;
}

} // namespace tarven::sheet
