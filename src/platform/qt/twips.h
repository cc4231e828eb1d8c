// Window positions are given in twips (1440 to the inch). This is the one
// place where they become pixels, for the windows of every folder: the
// screen's logical resolution of 96 dots per inch gives 15 twips to a pixel.
#pragma once

#include <cmath>

namespace tarven::platform {

inline constexpr double twipsPerPixel = 15.0;

inline int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / twipsPerPixel)); }

// A window height given in twips counts the title bar and borders; the client
// area of a window of that height is about this much lower.
inline constexpr double frameTwips = 400;
inline double pixelsToTwips(int pixels) { return pixels * twipsPerPixel; }

} // namespace tarven::platform
