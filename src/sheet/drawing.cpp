/*
 * Draws units of the sheet on the canvas or the printer: the run from start to end point with its
 * markers, then the icon and its labels. showxline draws the run, records the unit in the window
 * state's drawnunit, asks uniticon which icon goes where and hands that to drawunit. drawunit
 * looks the shape up and lets DRAW interpret it, then takes its labels from drawnunit, so that
 * number has to be set first. iconbounds walks the same shape strings without drawing, so a change
 * to the icon language in DRAW has to be made there too. Drawing is not read-only: it can rewrite
 * a unit's end point, end unit and divert fields.
 */
#include "sheet/drawing.h"

#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/textutil.h"
#include "sheet/icons.h"
#include "sheet/unittypes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tarven::sheet {

using platform::CircleParts;
using platform::FillStyle;

namespace {

constexpr double halfPi = 1.570796;

// Start angle, end angle and aspect of the circle kinds 0 to 11 of "C".
struct ArcKind {
    double start, end, aspect;
};
// The index is the kind number that a "C" command carries in its second field. Start and end both
// 0 tell circlev to draw a whole circle, and aspect 0 means that no aspect is given, so neither
// can be used as an ordinary value here.
constexpr ArcKind arcKinds[12] = {
    {0, 0, 0},                  // whole circle
    {-halfPi, halfPi, 0},       // whole circle and a radius straight up
    {0.01, 3.141592, 0},        // upper half
    {halfPi, 4.712388, 0},      // left half
    {3.141592, 6.283184, 0},    // lower half
    {0.001, halfPi, 0},         // upper right quarter, then a barb
    {halfPi, 3.141592, 0},      // upper left quarter
    {0, 0, 0.5},                // ellipse half as high as wide
    {3.141592, 6.283184, 0.5},  // its lower half
    {0, halfPi, 0},             // upper right quarter
    {0, 0, 2},                  // ellipse twice as high as wide
    {0, 0, 0.45},               // ellipse 0.45 times as high as wide
};

constexpr platform::Color darkGreen = colors::darkGreen;

// Clamps before the cast, because converting a double outside the 16-bit range is undefined: 32700
// + 500 becomes 32767. A fraction is cut off, not rounded.
std::int16_t toInt16(double v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
}

} // namespace

// Only the flow diversions, vent links and fences have a colour of their own; every other type
// runs in black. showxline replaces the result by white when it erases.
platform::Color runColor(int type) {
    switch (type) {
    case unittype::waterDiversion: return colors::blue;
    case unittype::oilDiversion: return colors::grey;
    case unittype::solidsDiversion: return colors::brown;
    case unittype::ventLink:
    case unittype::fence: return colors::paleBlue;
    default: return platform::black;
    }
}

// Reads one three-character number of a shape string without ever failing: leading spaces, one
// sign, digits and one point are taken, and the first other character ends the number. "-.5" gives
// -0.5, "12 " gives 12, and a blank field gives 0.
double shapefield(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    double sign = 1;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        if (field[i] == '-') sign = -1;
        ++i;
    }
    // A place of 0 also serves as the flag that no point was seen, which is why a second point
    // falls through to the break.
    double value = 0, place = 0; // place: the value of the next fraction digit, 0 before the point
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (place == 0) {
                value = value * 10 + (c - '0');
            } else {
                // For ".25" the place is 0.1 for the 2 and 0.01 for the 5, giving 0.2 + 0.05.
                value += (c - '0') * place;
                place /= 10;
            }
        } else if (c == '.' && place == 0) {
            place = 0.1;
        } else {
            break;
        }
    }
    return sign * value;
}

// Printer access goes through here, so printing without a printer raises PrinterError instead of
// using a null pointer.
platform::Printer& SheetDrawing::thePrinter() {
    if (!printer) throw platform::PrinterError("there is no printer");
    return *printer;
}

// Both targets get coordinates rounded to single precision first, so a line has the same end
// points on the canvas and on paper.
void SheetDrawing::linev(double x1, double y1, double x2, double y2) {
    const auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    if (toPrinter()) {
        thePrinter().line(f(x1), f(y1), f(x2), f(y2));
    } else {
        canvas_.line(f(x1), f(y1), f(x2), f(y2));
    }
}

// Angles are in radians, counted anticlockwise from the right. The printer needs a separate call
// for each combination of whole circle and aspect, while the canvas takes a whole ellipse as an
// arc from 0 to 0 with an aspect.
void SheetDrawing::circlev(double x, double y, double r, double start, double end, double aspect) {
    const bool whole = start == 0 && end == 0;
    if (toPrinter()) {
        platform::Printer& p = thePrinter();
        if (whole && aspect == 0) p.circle(x, y, r);
        else if (whole) p.circle(x, y, r, CircleParts::ellipse(aspect));
        else if (aspect != 0) p.circle(x, y, r, CircleParts::arc(start, end, aspect));
        else if (end != 0) p.circle(x, y, r, CircleParts::arc(start, end));
        // An arc from a start angle to 0 without aspect: the printer draws nothing.
        return;
    }
    if (whole && aspect == 0) canvas_.circle(x, y, r);
    else if (aspect != 0) canvas_.circle(x, y, r, CircleParts::arc(start, end, aspect));
    else canvas_.circle(x, y, r, CircleParts::arc(start, end));
}

// Runs a shape string of seven-character commands: a letter and two three-character numbers, both
// multiplied by the scale. Characters left over after the last full seven are ignored, and so are
// unknown letters. The pen starts at the icon's origin (x, y).
void SheetDrawing::DRAW(double size, double scale, double x, double y, std::string_view shape) {
    // A size counts only strictly between 10 and 1000. Callers pass 0 to get the scale of the
    // icon's own row.
    double s = size > 10 && size < 1000 ? size : scale;
    s *= session_.window.iconscale;
    double ox = x, oy = y;   // the origin
    double px = ox, py = oy; // the pen
    const std::size_t commands = shape.size() / 7;
    for (std::size_t i = 0; i < commands; ++i) {
        const std::string_view c = shape.substr(i * 7, 7);
        canvas_.setFillStyle(FillStyle::Transparent);
        if (c[0] == 'T') {
            // The six characters go to the canvas's own current position, not to the pen, and the
            // pen stays where it is.
            canvas_.text(canvas_.currentX(), canvas_.currentY(), std::string(c.substr(1, 6)));
            continue;
        }
        const double dx = shapefield(c.substr(1, 3)) * s;
        const double dy = shapefield(c.substr(4, 3)) * s;
        switch (c[0]) {
        case 'M':
            // M counts from the origin, whereas L counts from the pen. With the origin at 100 and
            // a scaled dx of 20, M puts the pen at 120 each time, while a repeated L moves on to
            // 140, 160 and so on.
            px = ox + dx;
            py = oy + dy;
            break;
        case 'L':
            linev(px, py, px + dx, py + dy);
            px += dx;
            py += dy;
            break;
        case 'B':
            // B moves origin and pen to a scaled position on the canvas itself, so later M
            // commands no longer count from the unit.
            ox = px = dx;
            oy = py = dy;
            break;
        case 'E':
            canvas_.box(px, py, px + dx, py + dy, platform::white, true);
            break;
        case 'R':
            // Vertical strokes 5 twips apart, each rising by a random share of dy plus 1. A dx of
            // 12 gives three strokes, at 0, 5 and 10; a negative dx gives none. Each stroke takes
            // a number from the session's generator, so the strokes differ at each redraw. The pen
            // does not move.
            if (dx >= 0) {
                const long strokes = static_cast<long>(std::floor(dx / 5));
                for (long k = 0; k <= strokes; ++k) {
                    const double v = px + 5.0 * static_cast<double>(k);
                    const double u = session_.platform.random.uniform();
                    canvas_.line(v, py, v, py - u * dy - 1, darkGreen);
                }
            }
            break;
        case 'C':
            for (int k = 0; k < 12; ++k) {
                // dy was already multiplied by s, so the kind is compared in scaled form. A whole
                // number in the field gives exactly the same product, so the test for equality
                // holds; a fraction or a number above 11 matches no kind and draws nothing.
                if (dy != s * k) continue;
                const ArcKind& a = arcKinds[k];
                circlev(px, py, dx, a.start, a.end, a.aspect);
                // The barb runs from the right end of the arc inwards and up: with radius 100,
                // from (100, 0) to (80, -30) relative to the pen.
                if (k == 5) linev(px + dx, py, px + dx - 0.2 * dx, py - 0.3 * dx);
                break;
            }
            break;
        default: break;
        }
    }
    // The commands drew with a transparent fill; whatever is drawn next, such as the run markers,
    // expects a solid one.
    canvas_.setFillStyle(FillStyle::Solid);
}

// On paper the text is set at size 8 and the font then goes back to printerSize, which the caller
// must have read beforehand. On the canvas printerSize is not used.
void SheetDrawing::label(double x, double y, const std::string& text, double printerSize) {
    if (!toPrinter()) {
        canvas_.text(x, y, text);
        return;
    }
    platform::Printer& p = thePrinter();
    p.setFontSize(8);
    p.text(x, y, text);
    p.setFontSize(printerSize);
}

// The type and place come from the caller, but the labels below come from drawnunit. A type
// without an icon row draws no icon, yet still gets its labels.
void SheetDrawing::drawunit(int type, double x, double y, double size) {
    const double printerSize = toPrinter() ? thePrinter().fontSize() : 0;
    // Texts are placed by their size on the canvas, also when they are printed.
    const auto height = [this](const std::string& t) { return canvas_.textHeight(t); };

    if (type == unittype::exit) label(x - 60, y - 170 - height("EXIT") / 2, "EXIT", printerSize);
    if (const IconRow* row = findicon(type)) DRAW(size, row->scale, x, y, row->shape);

    // The labels belong to the unit drawn last.
    const int d = session_.window.drawnunit;
    // Before a unit has been drawn there is no valid number to index the units with.
    if (d < 1 || d > maxUnits) return;
    unitrec& u = session_.project.units[static_cast<std::size_t>(d)];
    if (u.divert == 1) {
        if (u.endunit != 0 && u.endunit != d) {
            const std::string t = "...to unit " + numtext(u.endunit);
            label(u.xend + 40, u.yend - height(t) / 2, t, printerSize);
        } else {
            // Diverted to nothing: the unit is an exit.
            u.endunit = static_cast<std::int16_t>(d);
            // Clearing divert along with setting endunit to the unit itself keeps the pair
            // consistent, and the next drawing no longer enters this branch.
            u.divert = 0;
        }
    } else if (u.divert > 1 && u.sheet == session_.window.currentsheet) {
        // Values above 1 hold the waste number plus 1, because 1 means "to a unit": a divert of 4
        // is labelled as waste 3.
        const std::string t = "...to waste " + numtext(u.divert - 1);
        label(u.xend + 40, u.yend - height(t) / 2, t, printerSize);
    }
    if (u.waste >= 1) {
        const std::string t(trimends(numtext(u.waste)));
        label(x - canvas_.textWidth(t) / 2, y - 410 - height(t) / 2, t, printerSize);
        DRAW(0, wasteCircleScale, x, y, wasteCircleShape);
        if (resultsOf(d).cwaste > 0 && session_.window.showwasteload == 1)
            DRAW(0, wasteCircleScale, x, y, wasteLoadingCircleShape);
    }
}

ActiveTypeCaptions SheetDrawing::activeTypeCaptions() const {
    return ActiveTypeCaptions{"edit unit " + numtext(session_.project.unitcount),
                              unittypename(session_.window.unittypes, session_.databases.params, session_.window.activeunittype)};
}

// Clears the box in the canvas's top right corner before drawing, since the icon of the type shown
// before would otherwise remain beneath the new one. Size 0 keeps the icon at its row's scale.
ActiveTypeCaptions SheetDrawing::defaultunit() {
    const double left = canvas_.width() - activeTypeBoxWidth, top = 0;
    if (toPrinter()) thePrinter().box(left, top, left + activeTypeBoxWidth, top + activeTypeBoxHeight, platform::white, true);
    else canvas_.box(left, top, left + activeTypeBoxWidth, top + activeTypeBoxHeight, platform::white, true);
    drawunit(session_.window.activeunittype, activeTypeIconX(), activeTypeIconY(), 0);
    return activeTypeCaptions();
}

// Draws unit n, or with -1 draws the unit drawn last once more in white to erase its run. An
// erased unit keeps its icon, and a unit of type 0 draws nothing.
void SheetDrawing::showxline(int n) {
    MainWindowState& w = session_.window;
    const bool erase = n == -1;
    if (erase) n = w.drawnunit;
    if (n < 1 || n > maxUnits) return; // no unit was drawn yet, or no unit number
    unitrec& u = session_.project.units[static_cast<std::size_t>(n)];
    if (erase) {
        canvas_.setFillColor(platform::white);
        canvas_.setForeColor(platform::white);
    }
    if (u.type == 0) return;
    const int type = u.type;
    const bool printing = toPrinter();

    // The run's geometry: P1 and P2 lie 60 twips inside its ends.
    const double xs = u.xstart, ys = u.ystart, xe = u.xend, ye = u.yend;
    // The signs are taken from the true differences; only then is a zero replaced by 1, so that a
    // run of no length does not divide 0 by 0. For a run from (0, 0) to (300, 400), cx is 0.6 and
    // cy 0.8, which puts P1 at (36, 48) and P2 at (264, 352).
    double ddx = xs - xe, ddy = ys - ye;
    const double sx = ddx < 0 ? -1 : 1, sy = ddy < 0 ? -1 : 1;
    if (ddx == 0) ddx = 1;
    if (ddy == 0) ddy = 1;
    const double cx = std::sqrt(ddx * ddx / (ddx * ddx + ddy * ddy));
    const double cy = std::sqrt(ddy * ddy / (ddx * ddx + ddy * ddy));
    const double p1x = xs - 60 * sx * cx, p1y = ys - 60 * sy * cy;
    const double p2x = xe + 60 * sx * cx, p2y = ye + 60 * sy * cy;

    // The unit's number at the quarter point, 100 twips higher.
    if (w.shownumbers == 1) {
        const std::string t = std::string(trimends(numtext(n))) + (u.commentslot != 0 ? " C" : "");
        const double tx = xs * 3 / 4 + xe / 4, ty = ys * 3 / 4 + ye / 4 - 100;
        if (printing) {
            platform::Printer& p = thePrinter();
            const double size = p.fontSize();
            p.setFontSize(8);
            p.setFontTransparent(true);
            p.text(tx, ty, t);
            p.setFontSize(size);
        } else {
            canvas_.setForeColor(erase ? platform::white : colors::orange);
            canvas_.text(tx, ty, t);
            if (!erase) canvas_.setForeColor(platform::black);
        }
    }

    // The flow arrow, seven eighths of the way along the run.
    if (w.showarrows == 1 && type != unittype::fence && type != unittype::receptor && !printing) {
        if (!erase) canvas_.setForeColor(platform::black);
        const double qx = xs / 8 + 7 * xe / 8, qy = ys / 8 + 7 * ye / 8;
        // The 1000 only avoids a division by zero: barbs of a vertical run are replaced by fixed
        // ones further down.
        const double slope = xe == xs ? 1000 : (ye - ys) / std::fabs(xe - xs);
        const double g = xe < xs ? 3.14159 / 2 : 0;
        double barbs[2][2];
        for (int i = 0; i < 2; ++i) {
            // Each barb is 200 long and leans 0.15 radians off the run. For a level run to the
            // right from 0 to 800 the tip is at 700 and the barbs end near 502, 30 above and
            // below. A run to the left turns the angle by a quarter and swaps sine and cosine,
            // which mirrors the same barbs.
            const double a = std::atan(slope) + g + (i == 0 ? -0.15 : 0.15);
            const double b1 = 200 * std::cos(a), b2 = 200 * std::sin(a);
            barbs[i][0] = xe < xs ? -b2 : b1;
            barbs[i][1] = xe < xs ? -b1 : b2;
        }
        if (xe == xs && ys < ye) {
            barbs[0][0] = 30, barbs[0][1] = 180, barbs[1][0] = -30, barbs[1][1] = 180;
        } else if (xe == xs && ye < ys) {
            barbs[0][0] = 30, barbs[0][1] = -180, barbs[1][0] = -30, barbs[1][1] = -180;
        }
        for (const auto& b : barbs) canvas_.line(qx, qy, qx - b[0], qy - b[1]);
    }

    // The emission mark: a hatched circle above P1 while the unit emits.
    if (w.emissionimage == 1 && !printing) {
        canvas_.setFillStyle(FillStyle::UpwardDiagonal);
        if (resultsOf(n).e != 0)
            canvas_.circle(p1x, p1y - 300, 120, CircleParts::outline(erase ? platform::white : colors::darkRed));
    }
    // Without this the hatching of the emission mark would also fill the markers below.
    canvas_.setFillStyle(FillStyle::Solid);

    // The markers at P1, P2 and the start point (the end point on paper).
    if (type != unittype::receptor && type != unittype::fence) {
        if (printing) {
            platform::Printer& p = thePrinter();
            p.circle(p1x, p1y, 30);
            p.circle(p2x, p2y, 30);
            p.circle(xe, ye, 50);
        } else {
            const struct {
                double x, y, r;
                platform::Color fill, outline;
            } dots[] = {{p1x, p1y, 30, colors::red, colors::darkRed},
                        {p2x, p2y, 30, colors::green, colors::darkGreen},
                        {xs, ys, 50, colors::blue, colors::darkBlue}};
            for (const auto& d : dots) {
                if (!erase) canvas_.setFillColor(d.fill);
                canvas_.circle(d.x, d.y, d.r, CircleParts::outline(erase ? platform::white : d.outline));
            }
        }
    }

    const platform::Color color = erase ? platform::white : runColor(type);
    if (!erase && w.toprinter == 0) canvas_.setFillColor(platform::black);

    if (type == unittype::receptor) {
        // A receptor has no run: its end point stands 500 twips beside its
        // start, and its wind sector is drawn on the canvas.
        u.xend = toInt16(u.cmr > 180 ? xs + 500 : xs - 500);
        u.yend = u.ystart;
        // Turns a bearing clockwise from the top into an angle anticlockwise from the right: 90
        // becomes 0, and 270 becomes -180 and then 180 degrees.
        double F = 90 - u.cmr;
        if (F < 0) F += 360;
        F = F / 180 * 3.1415;
        const double f = u.cmdrop < 1 ? 1.0 : u.cmdrop;
        // The sector is 0.5 radians wide at most and narrows as cmdrop grows: a cmdrop of 2 gives
        // 0.25.
        const double W = F + 0.5 / f;
        // The minus signs in the arc call ask for the radii that close the sector. Zero has no
        // usable sign, so a tiny angle stands in for it; W is already computed and keeps its
        // value.
        if (F == 0) F = 0.001;
        const platform::Color fill = canvas_.fillColor();
        canvas_.setFillColor(colors::pink);
        canvas_.circle(xs, ys, u.leng, CircleParts::arc(-F, -W).in(colors::darkRed));
        canvas_.setFillColor(fill);
    } else if (printing) {
        thePrinter().line(xs, ys, xe, ye, color);
    } else {
        canvas_.line(xs, ys, xe, ye, color);
    }

    // Must come before drawunit, which labels the unit named here.
    w.drawnunit = static_cast<std::int16_t>(n);
    if (erase) return; // the icon stays

    if (const auto icon = uniticon(u)) drawunit(icon->type, icon->x, icon->y, icon->size);
}

// Picks the icon's type, place and size from the unit's data. An exit's icon stands at the end of
// the run, the others at its start. Size 0 leaves the scale to the icon's row.
std::optional<UnitIcon> uniticon(const unitrec& u) {
    const double xs = u.xstart, ys = u.ystart;
    switch (u.type) {
    case unittype::exit: return UnitIcon{unittype::exit, static_cast<double>(u.xend), static_cast<double>(u.yend), 0};
    case unittype::containerLoading: {
        // The rounded rad selects the icon: 2 gives type 412, and 2.5 also gives 412, since halves
        // go to the even number. Values that are not finite or reach 1000 in size are refused
        // before the cast to int, and the unit then has no icon.
        const double kind = roundhalfeven(u.rad);
        if (!std::isfinite(kind) || !(std::fabs(kind) < 1000)) return std::nullopt;
        return UnitIcon{410 + static_cast<int>(kind), xs, ys, 0};
    }
    case unittype::storageTank:
        // A uvent of 10 gives size 60. From 480 on the size reaches 1000, which DRAW no longer
        // accepts, so the row's own scale applies.
        return UnitIcon{u.type, xs, ys, u.uvent < 0.5 ? 30 : u.uvent < 1 ? 40 : 2 * u.uvent + 40};
    case unittype::type51: return UnitIcon{u.type, xs, ys, u.rad < 15 ? 30 : 2 * u.rad};
    default: return UnitIcon{u.type, xs, ys, 0};
    }
}

// Gives the box around the icon's figures, or nothing when the type has no icon or its shape draws
// no figure. Size and scale must be chosen exactly as in DRAW, or the box no longer fits what is
// on the sheet.
std::optional<IconBounds> iconbounds(const UnitIcon& icon, double iconscale) {
    const IconRow* row = findicon(icon.type);
    if (!row) return std::nullopt;
    // The figures of the icon language, as DRAW lays them, without drawing.
    double s = icon.size > 10 && icon.size < 1000 ? icon.size : row->scale;
    s *= iconscale;
    double ox = icon.x, oy = icon.y, px = ox, py = oy;
    std::optional<IconBounds> b;
    auto take = [&b](double x, double y) {
        // The first point starts the box; starting from zeros would stretch it to the canvas's
        // corner.
        if (!b) b = IconBounds{x, y, x, y};
        b->left = std::min(b->left, x);
        b->right = std::max(b->right, x);
        b->top = std::min(b->top, y);
        b->bottom = std::max(b->bottom, y);
    };
    const std::string_view shape = row->shape;
    for (std::size_t i = 0; i < shape.size() / 7; ++i) {
        const std::string_view c = shape.substr(i * 7, 7);
        // Text does not widen the box, and neither do M and B, which only move the pen.
        if (c[0] == 'T') continue;
        const double dx = shapefield(c.substr(1, 3)) * s;
        const double dy = shapefield(c.substr(4, 3)) * s;
        switch (c[0]) {
        case 'M':
            px = ox + dx;
            py = oy + dy;
            break;
        case 'L':
            take(px, py);
            px += dx;
            py += dy;
            take(px, py);
            break;
        case 'B':
            ox = px = dx;
            oy = py = dy;
            break;
        case 'E':
        case 'R':
            take(px, py);
            // Strokes rise from the pen, so their height is taken upwards; a box extends by dy as
            // given.
            take(px + dx, py + (c[0] == 'R' ? -dy : dy));
            break;
        case 'C':
            // Arcs and ellipses count as the full circle of their radius, so the box can be larger
            // than the figure drawn.
            take(px - dx, py - dx);
            take(px + dx, py + dx);
            break;
        default: break;
        }
    }
    return b;
}

} // namespace tarven::sheet
