// The sheet map settings frame: the corner's longitude and latitude, the
// screen's width and height in metres and the exact-distance choice of a
// sheet (held in its unit template, Project::sheetMap), and the height of
// the active unit, which its "close" button stores. The frame's window shows
// what these procedures give and hands back what is typed.
#pragma once

#include "core/project.h"

#include <array>
#include <string>

namespace tarven::sheet {

// The eight boxes Text7(0..7): the corner's longitude (degrees, minutes,
// seconds), the width, the corner's latitude (degrees, minutes, seconds) and
// the height.
inline constexpr int mapBoxCount = 8;

// What the frame shows when it opens.
struct MapFrameView {
    std::string caption;                         // "Sheet " and the sheet number
    std::array<std::string, mapBoxCount> boxes;  // "##", or "######" for the latitude seconds and the height
    bool exactDistances = false;                 // Option1 selected, else Option2
    std::string label20;                         // "height for unit " u " (m)"
    std::string text8;                           // unit u's height in metres
};

// Opens the settings of sheet s (1 to 7) for the active unit named by the
// caption of the active-unit box. A sheet whose corner has no degrees yet
// starts at 79 degrees of longitude and 36 of latitude, 1000 m wide and
// 500 m high (where those are 0).
MapFrameView openmapsettings(Project& project, int s, const std::string& activeUnitCaption);

// A box's text changed: its number, read whole (an empty box is 0), rounded
// to a whole number with halves to even and kept within the 16-bit range,
// becomes the setting. A text that is not one number ("-" on the way to
// "-1", "3.5m", "abc") or one single precision holds as 0 changes nothing.
void storemapsetting(Project& project, int s, int box, const std::string& text);
// The caption of box i as the messages name it: "x values, degrees", ...,
// "y values, width (m) initial screen".
std::string mapboxcaption(int box);
// Why "close" may not store what the frame holds: the first of the eight
// boxes, then the height box (named by `label20`, "height for unit 5 (m)"),
// that holds anything but one number, named by its caption
// ("\"x values, min\": text \"12abc\" is not a number"); empty when each
// holds one.
std::string mapsettingsrefusal(const std::array<std::string, mapBoxCount>& boxes, const std::string& label20,
                               const std::string& heightText);

// The option buttons: 1 for "use exact distances on sheet for conduits.",
// 0 for "do not rescale specified distances".
void setexactdistances(Project& project, int s, bool exact);

// "close": the height typed in metres becomes the height in centimetres of
// the unit named by the active-unit box (at most 32000; within the 16-bit
// range). Nothing is stored when the box names no unit from 1 to 400 or the
// height box holds anything but one number (read whole). True when a height
// was stored.
bool storeunitheight(Project& project, const std::string& activeUnitCaption, const std::string& heightText);

} // namespace tarven::sheet
