// Where a unit stands on the ground. Each sheet is tied to a map by the
// settings in its unit template (Project::sheetMap): the latitude and
// longitude of the canvas's top-left corner in degrees, minutes and seconds
// (longitudes count west, latitudes north) and the metres that the screen's
// width and height span. The screen's extent is 8775 x 5895 twips whatever
// the canvas's size.
#pragma once

#include "core/project.h"

#include <string>

namespace tarven {

// The screen extent, in twips, that the map settings span.
inline constexpr double mapScreenWidth = 8775;
inline constexpr double mapScreenHeight = 5895;

// Unit n's start point as latitude and longitude texts: degrees "#0", the
// degree sign, minutes " #0'", seconds " #0.##" and a double quote, with the
// settings of the unit's own sheet at 29.8 m to a second of arc. A unit
// whose sheet is not 1 to 7, or a number outside the unit array, gives two
// empty texts. Where a second of longitude shrinks to nothing (a corner near
// a pole) the longitude is the corner's.
void unitlatlong(const Project& project, int n, std::string& latitude, std::string& longitude);

// Unit n's start point in metres (xpos growing westwards, ypos northwards),
// with the settings of its sheet at 30.922 m to a second of arc; n = -1 gives
// the corner of sheet 1. A width or height of 0.1 m or less counts as 100 m
// and 60 m. Callers use differences of two positions. A unit whose sheet is
// not 1 to 7, or a number outside the unit array, gives 0 and 0.
void unitposition(const Project& project, int n, float& xpos, float& ypos);

} // namespace tarven
