// The pointer hit test of the drawing canvas: every press, move and release
// on the canvas first keeps the pointer inside the canvas, finds the unit of
// the current sheet under it, snaps the pointer to the point of that unit it
// touches, chooses the pointer shape and tells the mouse handlers, the
// readout and the unit pop-up what the pointer is on. It draws nothing.
#pragma once

#include "platform/canvas.h"
#include "session/session.h"

#include <cstdint>
#include <optional>

namespace tarven::sheet {

// The pointer shapes of the main window and its canvas. `Custom` is the
// canvas's current custom picture (one of the three pictures below).
enum class PointerShape : std::uint8_t {
    Default,
    Move,   // four-way arrows
    SizeWE, // east-west sizing
    Icon,
    NoDrop,
    Custom,
    HitCursor,   // move mode, the pointer snapped to a unit
    DrawCursor,  // move mode, nothing under the pointer
    DragPicture, // a unit being dragged
};

// Distances, in twips, within which the pointer is on a point (strictly
// closer than the radius).
inline constexpr double pointRadius = 200;
inline constexpr double commentRadius = 100;
// The grab point of vent links and diversions stands this far above the
// point a quarter of the way along the unit.
inline constexpr double grabLift = 100;

// What one hit test found. hoverunit, endhitunit, pickunit and endpointflag
// are written into the session's window state.
struct HitResult {
    // The new status; empty: unchanged, the caller's value stands.
    //  1 an ordinary unit's icon; 2 the same with a diversion tool in draw
    //  mode; 3, 7 a vent link's source picked at an end point; 6, 9 its
    //  target picked at a start point; -2 no target under the pointer; -1 an
    //  end point (or a vent link's point in move mode) under the pointer;
    //  5 a point that a press in move mode starts to drag.
    std::optional<int> status;
    // The pointer: clamped into the canvas, or the snapped point.
    float x = 0, y = 0;
    // The candidates of this call: diversions (types 47 to 49) whose end or
    // start point, vent links (type 16) whose start or end point is hit.
    int divertend = 0, divertstart = 0, ventstart = 0, ventend = 0;
    // The window's pointer and the canvas's (Default or Custom); the
    // canvas's custom picture when this call changed it.
    PointerShape windowpointer = PointerShape::Default;
    PointerShape canvaspointer = PointerShape::Default;
    std::optional<PointerShape> canvaspicture;
    // The readout label is to be hidden (a point to drag in move mode).
    bool hidelabel = false;
    // A commented unit's midpoint ended the test: the comment of slot
    // `commentslot` is shown for it (hoverunit), with no status.
    bool commentended = false;
    int commentslot = 0;
};

// Runs the hit test for the pointer at (x, y) in canvas twips on `canvas`
// (whose width and height bound the pointer).
HitResult hittest(Session& s, const platform::Canvas& canvas, double x, double y);

} // namespace tarven::sheet
