// Window positions are given in twips (1440 to the inch). This is the one
// place where they become pixels, for the windows of every folder.
//
// Most windows use the classic mapping: the screen's logical resolution of 96
// dots per inch gives 15 twips to a pixel. A window that should fill today's
// screens maps with a TwipScale instead: the screen's dots per inch / 1440,
// times a layout scale chosen from the screen's available size.
#pragma once

#include <algorithm>
#include <cmath>

namespace tarven::platform {

inline constexpr double twipsPerPixel = 15.0;

inline int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / twipsPerPixel)); }

// A window height given in twips counts the title bar and borders; the client
// area of a window of that height is about this much lower.
inline constexpr double frameTwips = 400;
inline double pixelsToTwips(int pixels) { return pixels * twipsPerPixel; }

class TwipScale {
public:
    explicit TwipScale(double pixelsPerTwip = 1.0 / twipsPerPixel) : k_(pixelsPerTwip) {}
    double pixelsPerTwip() const { return k_; }
    int px(double twips) const { return static_cast<int>(std::lround(twips * k_)); }
    double twips(int pixels) const { return pixels / k_; }

private:
    double k_;
};

// Pixels the window system adds around a window's client area, at most.
inline constexpr double windowFramePixels = 40;

// The layout scale at which a window of the given extent in twips (its client
// area and menu bar) fills about nine tenths of the available screen (in
// pixels, at `dpi` dots per inch) in the direction where it is tightest, its
// frame included, so that it covers most of the screen without passing it.
inline double layoutScale(double availableWidth, double availableHeight, double dpi, double windowWidthTwips,
                          double windowHeightTwips) {
    const double base = (dpi > 0 ? dpi : 96.0) / 1440.0;
    const double sx = (0.92 * availableWidth - windowFramePixels) / (windowWidthTwips * base);
    const double sy = (0.92 * availableHeight - windowFramePixels) / (windowHeightTwips * base);
    return std::max(0.25, std::min(sx, sy));
}

} // namespace tarven::platform
