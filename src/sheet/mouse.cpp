#include "sheet/mouse.h"

#include "core/defaults.h"
#include "core/mapposition.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/textutil.h"
#include "engine/gaslinks.h"
#include "session/projectcommands.h"
#include "sheet/links.h"
#include "sheet/unittypes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::sheet {

namespace {

// Colours 15 and 4 of the 16-colour palette: the rubber band is erased in
// white and drawn in red.
constexpr platform::Color bandColor = platform::rgb(128, 0, 0);

// A pointer position as the whole twips a unit record holds.
std::int16_t twip(float v) {
    return static_cast<std::int16_t>(std::clamp(roundhalfeven(v), -32768.0, 32767.0));
}

bool isunit(int n) { return n >= 1 && n <= maxUnits; }

} // namespace

std::string notexittext(int unit, int endunit) {
    return "A new line starts only at the end point of an exit. Unit " + std::to_string(unit) +
           " flows on to unit " + std::to_string(endunit) + ": \"break\" its end first to lay a line from it.";
}

namespace {

// The pop-up's background by the unit's type; none: the button face.
std::optional<platform::Color> popupbackground(int type) {
    switch (type) {
    case unittype::ventLink: return platform::rgb(128, 255, 255);
    case unittype::waterDiversion: return platform::rgb(200, 200, 250);
    case unittype::oilDiversion: return platform::rgb(180, 180, 180);
    case unittype::solidsDiversion: return platform::rgb(255, 224, 192);
    default: return std::nullopt;
    }
}

// The pop-up stands beside the readout of its unit, not over it: to its
// right, or to its left where the canvas has no room on the right.
void besidereadout(PopupFrame& f, const ReadoutLabel& label, double canvaswidth) {
    constexpr double gap = 60;
    if (!label.visible) return;
    const bool across = f.left < label.left + label.width && label.left < f.left + popupWidth;
    const bool along = f.top < label.top + label.height && label.top < f.top + f.height;
    if (!across || !along) return;
    const double right = label.left + label.width + gap;
    const double left = label.left - gap - popupWidth;
    if (right + popupWidth <= canvaswidth) f.left = right;
    else if (left >= 0) f.left = left;
}

} // namespace

const char* diversionword(int type) {
    switch (type) {
    case unittype::ventLink: return "edit vent diversion ";
    case unittype::waterDiversion: return "edit water diversion ";
    case unittype::oilDiversion: return "edit oil diversion ";
    case unittype::solidsDiversion: return "edit solids diversion ";
    default: return "";
    }
}

int Editor::nextunitnumber() const {
    const Project& p = s_.project;
    int n = std::max<int>(p.unitcount, 0) + 1;
    // The walk back over free records below it.
    while (n > 1 && n - 1 <= maxUnits && p.isFreeUnitNumber(n - 1)) --n;
    return n <= maxUnits ? n : 0;
}

std::string Editor::drawmodetoggle() {
    MainWindowState& w = s_.window;
    const std::string caption(advancedrawmode(w.drawmode));
    if (w.drawmode == 1) {
        // Into move mode: no line is being laid or dragged any more.
        endline();
        w.dragstate = 0;
        pointer_.window = PointerShape::Custom;
        pointer_.canvas = PointerShape::Custom;
        pointer_.picture = PointerShape::DrawCursor;
        if (w.activeunittype == 0 || w.activeunittype == unittype::ventLink) w.activeunittype = 14;
        sheetwindow_.showActiveTypeBox(drawing_.defaultunit());
    } else {
        pointer_.window = PointerShape::Default;
        pointer_.canvas = PointerShape::Default;
    }
    window_.setPointer(pointer_);
    return caption;
}

void Editor::help(std::int32_t context) {
    s_.helpcontext = context;
    showhelp(s_.platform.help, s_.databases.datafolder, s_.helpcontext);
}

void Editor::redraw() { sheet_.Label6Click(s_.window.currentsheet - 1); }

void Editor::eraseband() {
    // The band is taken away by drawing the sheet again without it: a band
    // erased in white would take with it every line it lay over (a vent link
    // laid from where another starts wiped that link from the drawing).
    sheet_.drawunits(s_.window.lineunit);
}

void Editor::lookmouse(float& x, float& y, std::optional<int>& status) {
    MainWindowState& w = s_.window;
    const HitResult hit = hittest(s_, drawing_.canvas(), x, y);
    x = hit.x;
    y = hit.y;
    if (hit.status) status = hit.status;
    pointer_.window = hit.windowpointer;
    pointer_.canvas = hit.canvaspointer;
    if (hit.canvaspicture) pointer_.picture = *hit.canvaspicture;
    if (hit.hidelabel) label_.visible = false;
    // The readout runs over a receptor (unless one is being summed), for an
    // icon, and for a diversion tool's icon outside move mode.
    const int n = w.hoverunit;
    const bool receptor =
        w.receptorbusy != receptorBusy && isunit(n) && unit(n).type == unittype::receptor;
    const bool readoutran =
        hit.commentended || receptor || status == 1 || (status == 2 && w.drawmode != 1);
    // A readout that ended early (display modes 18 and 23) ends the call:
    // neither the prompts nor the diversion lookup run.
    bool readoutendedearly = false;
    readout(s_, hit, status, sheetwindow_, drawing_.canvas(), label_, &readoutendedearly);
    if (!(readoutran && readoutendedearly)) popuppart(hit, status, readoutran);
    show();
}

void Editor::popuppart(const HitResult& hit, std::optional<int> status, bool readoutran) {
    MainWindowState& w = s_.window;
    if (!readoutran) {
        const int st = status.value_or(0);
        if (st == -1) {
            if (w.divertsource < 0) {
                // The number prompt is open: only its hint changes.
                window_.setDivertButton(0, "SELECT UNIT ");
                return;
            }
            const int e = w.endhitunit; // 0 on a vent link's point
            window_.setDivertButton(0, "divert flow from " + numtext(e));
            window_.setDivertButton(1, "Divert" + numtext(e) + " to waste");
            w.divertsource = static_cast<std::int16_t>(e);
            const unitrec& u = unit(isunit(e) ? e : 0);
            label_.visible = false;
            label_.caption = "exit flow unit " + numtext(e) + "\n" + unittypename(w.unittypes, s_.databases.params, u.type) + "\n" +
                             "to unit " + numtext(u.endunit);
            label_.left = u.xend;
            label_.top = u.yend + 100;
            label_.width = 1300;
            label_.height = 680;
            label_.visible = w.drawmode != 1;
        } else if (st == 3) {
            const int e = w.endhitunit;
            const unitrec& u = unit(isunit(e) ? e : 0);
            label_.width = 1300;
            label_.height = 680;
            label_.caption = "Vent addition \nexit flow unit " + numtext(e) + "\n";
            label_.left = u.xend;
            label_.top = u.yend + 100;
            label_.visible = w.drawmode != 1;
        } else if (st != 5) {
            label_.visible = false;
            if (w.dragstate == 0 && w.drawmode == 1) pointer_.picture = PointerShape::DrawCursor;
        }
    }
    diversionlookup(hit);
}

void Editor::diversionlookup(const HitResult& hit) {
    if (window_.popupVisible()) return;
    MainWindowState& w = s_.window;
    const int d = hit.divertend;
    const int dtype = isunit(d) ? unit(d).type : 0;
    if (hit.ventstart == 0 && !unittype::isDiversion(dtype)) return;
    const int chosen = hit.ventstart != 0 ? hit.ventstart : d;
    const int type = hit.ventstart != 0 ? unittype::ventLink : dtype;
    w.diversionunit = static_cast<std::int16_t>(chosen);
    window_.showDiversionLookup(diversionword(type) + numtext(chosen));
}

void Editor::openpopup(int n) {
    MainWindowState& w = s_.window;
    if (pointer_.window != PointerShape::Custom) {
        pointer_.window = PointerShape::Default;
        pointer_.canvas = PointerShape::Default;
    }
    s_.helpcontext = popupHelpContext;
    const unitrec& u = unit(n);
    const platform::Canvas& canvas = drawing_.canvas();
    PopupFrame f;
    f.left = u.xstart + popupOffset;
    f.top = u.ystart + popupOffset;
    f.height = popupHeight;
    if (f.top + f.height > canvas.height()) f.top = canvas.height() - f.height;
    if (f.left + popupWidth > canvas.width()) f.left = canvas.width() - popupWidth;
    besidereadout(f, label_, canvas.width());
    const bool divertkind = u.type == unittype::ventLink || unittype::isDiversion(u.type);
    f.unitbuttons = !divertkind;
    f.background = popupbackground(u.type);
    f.caption = "Unit " + numtext(n);
    window_.showPopup(f);
    s_.mainview().setActiveUnitLabel(numtext(n));
    w.drawnunit = static_cast<std::int16_t>(n);
    w.selectedunit = static_cast<std::int16_t>(n);
    w.pickunit = 0;
}

void Editor::press(MouseButton button, float x, float y) {
    MainWindowState& w = s_.window;
    w.mousedownflag = 1;
    if (button == MouseButton::Right) {
        help(canvasHelpContext);
        return;
    }
    if (pointer_.window == PointerShape::Custom && pointer_.picture != PointerShape::DragPicture) {
        pointer_.picture = PointerShape::DragPicture;
        window_.setPointer(pointer_);
    }
    if (window_.popupVisible()) {
        // A press beside the open pop-up closes it, and does nothing else.
        s_.mainview().hideUnitPopup();
        return;
    }
    if (window_.startScreenShown()) {
        // The first press on the start screen begins a new, empty project.
        sheet_.clearscr();
        erasearrays(s_);
        return;
    }
    if (w.layingline == 1) return; // the second click of a two-click line: the release ends it
    std::optional<int> found;
    lookmouse(x, y, found);
    const int status = found.value_or(0);
    auto icondrag = [&] {
        if (w.pickunit == 0) return;
        w.drawnunit = w.pickunit;
        const unitrec& u = unit(w.drawnunit);
        w.trackx = u.xstart;
        w.tracky = u.ystart;
        dragx_ = u.xstart;
        dragy_ = u.ystart;
        w.dragstate = 1;
    };
    if (status == 1) {
        if (w.drawmode == 1) icondrag();
        else openpopup(w.pickunit);
        return;
    }
    if (w.endpointflag == 1) {
        if (w.pickunit == 0) return;
        w.drawnunit = w.pickunit;
        w.dragstate = 2;
        w.selectedunit = w.pickunit;
        w.pickunit = 0;
        return;
    }
    if (status == -1 && w.pickunit != 0 && !s_.project.isExit(w.pickunit)) {
        // A line starts only at an exit's end point.
        pointer_.window = PointerShape::NoDrop;
        pointer_.canvas = PointerShape::NoDrop;
        window_.setPointer(pointer_);
        s_.platform.messages.inform(notexittext(w.pickunit, unit(w.pickunit).endunit));
        return;
    }
    if (status == 5 && w.drawmode == 1) {
        icondrag();
        return;
    }
    // A press that lays nothing says why: the draw mode first, which no
    // tool lays in, then what the tool needs.
    const int t = w.activeunittype;
    if (w.drawmode > 0) {
        s_.platform.messages.inform(w.drawmode == 1 ? moveModeText : linesOffText);
        return;
    }
    if (t == unittype::ventLink && status != 3 && status != 7) {
        s_.platform.messages.inform(ventStartText);
        return;
    }
    if (unittype::isDiversion(t) && status != 2) {
        s_.platform.messages.inform(diversionStartText);
        return;
    }
    startline(x, y);
}

void Editor::startline(float x, float y) {
    MainWindowState& w = s_.window;
    Project& p = s_.project;
    const int n = nextunitnumber();
    if (n == 0) {
        s_.platform.messages.inform(unitLimitText);
        return;
    }
    w.layingline = 1;
    w.lineunit = static_cast<std::int16_t>(n);
    p.unitcount = static_cast<std::int16_t>(n);
    sheetwindow_.showActiveTypeBox(drawing_.defaultunit());
    unitrec& u = unit(n);
    const int t = w.activeunittype;
    if (t >= 0 && t < unittype::diversion50) {
        u = p.unittemplates[static_cast<std::size_t>(t)];
    } else if (t > unittype::diversion50) {
        // A type without a template takes its defaults from its records now,
        // not at the next calculation.
        u = p.units[0];
        u.type = static_cast<std::uint8_t>(t);
        u.stat1 = 0;
        DefaultsWork dw = s_.defaults();
        showtypedefaults(dw, n);
    }
    u.startunit = w.pickunit;
    u.endunit = static_cast<std::int16_t>(n);
    u.xstart = twip(x);
    u.ystart = twip(y);
    w.trackx = x;
    w.tracky = y;
}

void Editor::move(float x, float y) {
    MainWindowState& w = s_.window;
    if (w.redrawpending == 1) {
        redraw();
        w.redrawpending = 0;
    }
    std::optional<int> status;
    lookmouse(x, y, status);
    platform::Canvas& canvas = drawing_.canvas();
    if (w.layingline == 1) {
        const int n = w.lineunit;
        if (!isunit(n)) return;
        const unitrec& u = unit(n);
        eraseband();
        w.trackx = x;
        w.tracky = y;
        canvas.line(u.xstart, u.ystart, x, y, bandColor);
        return;
    }
    const int d = w.drawnunit;
    if (w.mousedownflag == 1 && w.dragstate > 0 && w.endpointflag == 1 && isunit(d)) {
        drawing_.showxline(-1);
        canvas.setForeColor(platform::black);
        unit(d).xend = twip(x);
        unit(d).yend = twip(y);
        drawing_.showxline(d);
        pointer_.picture = PointerShape::DragPicture;
        window_.setPointer(pointer_);
        window_.hideActiveTypeBox();
        return;
    }
    if (w.dragstate > 0 && w.drawmode != 0 && isunit(d)) {
        const int type = unit(d).type;
        canvas.setForeColor(platform::white);
        drawing_.drawunit(type, w.trackx, w.tracky, 0);
        canvas.setForeColor(platform::black);
        drawing_.drawunit(type, x, y, 0);
        pointer_.picture = PointerShape::DragPicture;
        window_.setPointer(pointer_);
        w.trackx = x;
        w.tracky = y;
        if (w.displaymode == 14) {
            unit(d).xstart = twip(x);
            unit(d).ystart = twip(y);
            std::string lat, lon;
            unitlatlong(s_.project, d, lat, lon);
            window_.setLatLong("lat=" + lat + "\n" + "long=" + lon, true);
        }
        window_.hideActiveTypeBox();
        return;
    }
    window_.setLatLong({}, false);
}

void Editor::release(float x, float y) {
    MainWindowState& w = s_.window;
    w.mousedownflag = 0;
    window_.setLatLong({}, false);
    if (w.drawmode == 1) {
        if (w.dragstate != 0) drop(x, y);
        w.dragstate = 0;
        return;
    }
    w.dragstate = 0;
    if (w.layingline == 1) finishline(x, y);
}

void Editor::drop(float x, float y) {
    MainWindowState& w = s_.window;
    Project& p = s_.project;
    const int d = w.drawnunit;
    if (!isunit(d)) return;
    // In the map-position mode the icon followed the pointer: the drop
    // starts from where the drag began.
    if (w.dragstate == 1) {
        unit(d).xstart = dragx_;
        unit(d).ystart = dragy_;
    }
    std::optional<int> found;
    lookmouse(x, y, found);
    const int status = found.value_or(0);
    const std::int16_t X = twip(x), Y = twip(y);
    unitrec& u = unit(d);
    const bool receptor = u.type == unittype::receptor;
    auto receptorends = [&] {
        u.xstart = X;
        u.ystart = Y;
        u.xend = static_cast<std::int16_t>(u.cmr > 180 ? X + 500 : X - 500);
        u.yend = Y;
    };
    if (w.dragstate == 1 && status == 1 && w.pickunit != d) {
        s_.platform.messages.inform("Please separate the units on the screen! Will move back to starting position.");
        redraw();
        return;
    }
    if (w.dragstate == 2 && w.endpointflag == 1) {
        u.xend = X;
        u.yend = Y;
        if (u.divert < 1) u.endunit = w.pickunit;
        w.endpointflag = 0;
        for (int k = 1; k <= maxUnits; ++k) {
            unitrec& v = unit(k);
            if (k != d && v.type == unittype::ventLink && v.startunit == d) {
                v.xstart = X;
                v.ystart = Y;
            }
        }
    } else if (w.dragstate == 1 && !receptor && w.endhitunit > 0) {
        u.xstart = X;
        u.ystart = Y;
        unit(w.endhitunit).endunit = static_cast<std::int16_t>(d);
        w.endhitunit = 0;
        const int last = std::clamp<int>(p.unitcount, 0, maxUnits);
        for (int k = 1; k <= last; ++k) {
            if (k == d) continue;
            unitrec& v = unit(k);
            if (v.type == unittype::ventLink && v.startunit == d) {
                v.xstart = X;
                v.ystart = Y;
            } else if (v.endunit == d) {
                v.xend = X;
                v.yend = Y;
            }
        }
    } else if (w.dragstate == 1 && receptor && w.endhitunit > 0) {
        receptorends();
        w.endhitunit = 0;
    } else if (w.dragstate == 1) {
        if (receptor) receptorends();
        moveunitstart(p, d, X, Y);
    } else {
        return;
    }
    redraw();
}

void Editor::endline() {
    MainWindowState& w = s_.window;
    const int n = w.lineunit;
    if (w.layingline == 1 && isunit(n)) eraseband();
    tarven::endline(s_);
}

void Editor::finishline(float x, float y) {
    MainWindowState& w = s_.window;
    Project& p = s_.project;
    // The unit this line's press started, whatever numbers came into use since.
    const int n = w.lineunit;
    if (!isunit(n)) {
        tarven::endline(s_);
        return;
    }
    // Released where it was pressed: the line waits for a second click. A
    // diversion is drawn out of its unit's icon, where a click opens nothing:
    // that click lays nothing either and leaves no line waiting, so that no
    // later line of another type starts there and takes over the units
    // flowing into that icon.
    if (twip(x) == unit(n).xstart && twip(y) == unit(n).ystart) {
        if (unittype::isDiversion(w.activeunittype)) endline();
        return;
    }
    eraseband();
    if (std::hypot(x - unit(n).xstart, y - unit(n).ystart) < shortestRun) {
        tarven::endline(s_);
        return;
    }
    std::optional<int> found;
    lookmouse(x, y, found);
    const int status = found.value_or(0);
    unitrec& u = unit(n);
    const int pick = w.pickunit;
    std::vector<CapturedLink> captured;
    switch (status) {
    case -1:
        if (p.isExit(pick)) {
            s_.platform.messages.inform("WHICH WAY IS DOWNSTREAM? ASK ANY FISH!");
            tarven::endline(s_);
            return;
        }
        if (isunit(pick)) u.endunit = unit(pick).endunit;
        break;
    case 1:
    case 6:
        u.endunit = static_cast<std::int16_t>(pick);
        if (isunit(pick) && unit(pick).startunit == 0) unit(pick).startunit = static_cast<std::int16_t>(n);
        captured = captureventlinks(p, n, w.currentsheet);
        break;
    case 9:
        if (!takesventgas(isunit(pick) ? unit(pick).type : 0)) {
            s_.platform.messages.inform("Do not divert vent to this type of unit!!");
            tarven::endline(s_);
            return;
        }
        u.endunit = static_cast<std::int16_t>(pick);
        captured = captureventlinks(p, n, w.currentsheet);
        break;
    case -2: captured = captureventlinks(p, n, w.currentsheet); break;
    case 2: u.endunit = static_cast<std::int16_t>(pick); break;
    default: break;
    }
    u.xend = twip(x);
    u.yend = twip(y);
    u.type = static_cast<std::uint8_t>(w.activeunittype);
    u.sheet = w.currentsheet;
    drawing_.showxline(n);
    if (u.type != unittype::ventLink && !unittype::inDiversionRange(u.type)) {
        // A line laid from an exit's end point goes on from that exit (and
        // from another exit ending there). One started anywhere else (in
        // empty space, or where a line that waited began) rewires no unit:
        // a unit that flows somewhere keeps its end unit.
        int st = 0;
        const int up = scanup(p, u.xstart, u.ystart, st);
        w.pickunit = static_cast<std::int16_t>(up);
        const bool fromexit = u.startunit > 0 && p.isExit(u.startunit);
        if (fromexit && up > 0 && up != n && p.isExit(up) && unit(up).sheet == u.sheet)
            unit(up).endunit = static_cast<std::int16_t>(n);
        if (fromexit) unit(u.startunit).endunit = static_cast<std::int16_t>(n);
    }
    w.layingline = 0;
    w.lineunit = 0;
    // The links whose end the new unit took are named, with what they ended
    // at before.
    if (const std::string note = capturenote(p, n, captured); !note.empty()) s_.platform.messages.inform(note);
}

void Editor::popuppress(MouseButton button) {
    if (button == MouseButton::Right) {
        help(popupAreaHelpContext);
        return;
    }
    if (button != MouseButton::Left) return;
    if (!s_.mainview().openWindow(SubWindow::BalanceDiagram))
        s_.platform.messages.inform(notavailabletext(SubWindow::BalanceDiagram));
    s_.mainview().hideUnitPopup();
}

void Editor::listpress(MouseButton button) {
    if (button == MouseButton::Right) help(typeListHelpContext);
}

void Editor::listclick(int entry) {
    MainWindowState& w = s_.window;
    Project& p = s_.project;
    if (entry < 1) return;
    // A line waiting for its second click ends: the next press lays a new
    // one of the type chosen, never the waiting one.
    endline();
    const int t = entry <= 49 ? entry : entry + 1;
    w.activeunittype = static_cast<std::int16_t>(t);
    sheetwindow_.hideTypeList();
    s_.mainview().hideUnitPopup();
    const int scope = s_.propdialog.editscope;
    if ((scope == 1 || scope == 3) && t < unittype::diversion50) {
        // A type's default record, or the values for all units of the type.
        unitrec& work = s_.calc.workunit;
        work = p.unittemplates[static_cast<std::size_t>(t)];
        if (scope == 3) {
            for (int k = maxUnits; k >= 1; --k)
                if (unit(k).type == t) {
                    work = unit(k);
                    break;
                }
        }
        w.selectedunit = static_cast<std::int16_t>(t);
        work.name = (scope == 1 ? "default " : "global ") + unittypename(w.unittypes, s_.databases.params, t);
        work.type = static_cast<std::uint8_t>(t);
        if (setwaterspecs) setwaterspecs();
        return;
    }
    if (w.changetypeflag == 1) {
        w.changetypeflag = 0;
        const int n = w.selectedunit;
        if (isunit(n) && unit(n).type != t) {
            unitrec& u = unit(n);
            u.type = static_cast<std::uint8_t>(t);
            u.stat1 = 0;
            drawing_.drawunit(0, u.xstart, u.ystart, 0);
            drawing_.drawunit(t, u.xstart, u.ystart, 0);
            DefaultsWork dw = s_.defaults();
            showtypedefaults(dw, n);
            redraw();
        }
    }
    sheetwindow_.showActiveTypeBox(drawing_.defaultunit());
}

} // namespace tarven::sheet
