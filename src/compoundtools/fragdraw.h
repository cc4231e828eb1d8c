// Sketches of the UNIFAC fragments in the group-code editor's drawing area.
//
// Every fragment (group 1 to 105) has a fixed drawing string: a sequence of
// tokens of exactly five characters (a shorter rest is ignored):
//   1      kind: "E" atom, "B" single bond, "F" bond to a neighbouring
//          fragment (yellow), "D" double bond, "T" triple bond (to the
//          right), "H" hydrogen, "A" aromatic ring carbon; others draw nothing
//   2      direction 1 up, 2 up right, 3 right ... 8 up left, 0 (only "D" and
//          "F"); anything but a digit reads 0. For "A" a character other than
//          a blank is the ring atom.
//   3, 4   the label printed for the token
//   5      "R": the base point moves to the end of the bond
// Offsets are in twips from the base point, which starts at the fragment's
// place; y grows downwards.
#pragma once

#include "platform/canvas.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarven::compoundtools {

// Groups that have a list entry and a drawing string.
inline constexpr int kListedGroups = 105;

// The drawing strings by group number; element 0 is empty.
extern const std::array<std::string_view, kListedGroups + 1> fragdrawtable;

// The drawing string of a group; empty for a group without one.
std::string_view fragdrawstring(int group);

// The drawing area: its extent in twips and its colours.
inline constexpr double kPictureWidth = 4095;
inline constexpr double kPictureHeight = 5535;
inline constexpr platform::Color kPictureBackground = platform::rgb(0xE0, 0xE0, 0xE0);
inline constexpr platform::Color kNeighbourColor = platform::rgb(255, 255, 0);
inline constexpr platform::Color kRingColor = platform::rgb(128, 0, 128);
// Sketch text is written in the window's font.
inline constexpr const char* kSketchFont = "DejaVu Sans";
inline constexpr double kSketchFontSize = 8.25;

// The most fragments the area shows (its slots 1 to 11).
inline constexpr int kSketchSlots = 11;

struct SketchPoint {
    double x = 0, y = 0;
};

// Where the fragment of slot 1 to 11 is drawn: columns of four, four and
// three slots at x 400, 1700 and 3000, rows at y 700, 2000, 3300 and 4600;
// group 62 stands 300 twips further right.
SketchPoint fragmentplace(int slot, int group);

// Draws one drawing string with its base point at (x, y).
void drawc(platform::DrawingSurface& picture, double x, double y, std::string_view drawing);

// Clears the area to its background and draws the fragments of the given
// slots (element 0 is slot 1; at most eleven are drawn), each at its place
// shifted by `origin`. A group without a drawing string leaves its place
// empty. (A few fragments reach beyond the area's edges at some places; a
// window with a margin around the area passes the margin as the origin.)
void drawfragments(platform::Canvas& picture, std::span<const std::int16_t> slotgroups, SketchPoint origin = {});

} // namespace tarven::compoundtools
