// Drawing in twips (1/1440 inch), x to the right and y downwards from the top
// left corner. A DrawingSurface is what the drawing sheet and the printer have
// in common: lines, boxes, circles, arcs and ellipses, text at a position and
// its measured size, the current position, the fore and fill colours, the
// fill style and the font. A Canvas is a surface that keeps its picture: it
// can be cleared, measured and saved as a bitmap.
//
// Conventions every implementation keeps:
// - A line runs from (x1, y1) to (x2, y2) in the given colour, else the fore
//   colour; afterwards the current position is (x2, y2).
// - A box has the corners (x1, y1) and (x2, y2). A filled box is painted
//   wholly in the given colour (else the fore colour); an outline box is drawn
//   in that colour and its inside filled by the fill style and fill colour.
//   Afterwards the current position is (x2, y2).
// - A circle has its centre and radius and optionally start and end angles
//   and an aspect. Angles are in radians, counter-clockwise from the positive
//   x direction as the figure is seen (0 right, pi/2 up), the arc running
//   counter-clockwise from start to end. A negative angle stands for its
//   absolute value and also draws the radius from the centre to that end (both
//   negative: a pie slice). Equal angles, or none, draw the whole figure. The
//   aspect is the vertical radius over the horizontal one (1 when not given);
//   below 1 the radius is the horizontal one, above 1 the vertical one. A
//   whole ellipse and a pie slice are filled by the fill style and fill
//   colour; an open arc is not. The outline is in the given colour, else the
//   fore colour. Afterwards the current position is the centre.
// - Lines, box outlines and circles are drawn as wide as the line width: a
//   number of screen pixels of 15 twips each (1 unless set).
// - Text is written with its top left corner at (x, y) in the font and the
//   fore colour, on a white background unless the background is transparent;
//   the current position does not move. Its size is measured in the current
//   font.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarven::platform {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color rgb(int r, int g, int b) {
    return Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}
inline constexpr Color black = rgb(0, 0, 0);
inline constexpr Color white = rgb(255, 255, 255);

enum class FillStyle {
    Solid,
    Transparent,
    UpwardDiagonal, // hatching from lower left to upper right
};

// The optional parts of a circle.
struct CircleParts {
    bool angles = false; // start and end are given
    double start = 0;
    double end = 0;
    std::optional<double> aspect;
    std::optional<Color> color; // outline colour; else the fore colour

    static CircleParts arc(double start, double end) { return CircleParts{true, start, end, std::nullopt, std::nullopt}; }
    static CircleParts arc(double start, double end, double aspect) {
        return CircleParts{true, start, end, aspect, std::nullopt};
    }
    static CircleParts ellipse(double aspect) { return CircleParts{false, 0, 0, aspect, std::nullopt}; }
    static CircleParts outline(Color c) { return CircleParts{false, 0, 0, std::nullopt, c}; }
    CircleParts& in(Color c) {
        color = c;
        return *this;
    }
};

// What a surface draws with.
struct SurfaceState {
    Color fore = black;
    Color fill = black;
    FillStyle fillStyle = FillStyle::Transparent;
    std::string fontName = "DejaVu Serif";
    double fontSize = 8; // points
    bool fontBold = false;
    bool fontTransparent = true; // text leaves the background as it is
    int lineWidth = 1;           // in screen pixels of 15 twips; at least 1
    double x = 0, y = 0;         // the current position
};

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    virtual void line(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt) = 0;
    virtual void box(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt,
                     bool filled = false) = 0;
    virtual void circle(double x, double y, double radius, const CircleParts& parts = {}) = 0;
    virtual void text(double x, double y, const std::string& text) = 0;
    virtual double textWidth(const std::string& text) const = 0;
    virtual double textHeight(const std::string& text) const = 0;

    void setPosition(double x, double y) {
        beforeChange();
        state_.x = x;
        state_.y = y;
    }
    double currentX() const { return state_.x; }
    double currentY() const { return state_.y; }

    void setForeColor(Color c) {
        beforeChange();
        state_.fore = c;
    }
    Color foreColor() const { return state_.fore; }
    void setFillColor(Color c) {
        beforeChange();
        state_.fill = c;
    }
    Color fillColor() const { return state_.fill; }
    void setFillStyle(FillStyle s) {
        beforeChange();
        state_.fillStyle = s;
    }
    FillStyle fillStyle() const { return state_.fillStyle; }

    // The read-back values are what the surface holds, which may be the
    // nearest it has to what was asked.
    void setFontName(const std::string& name) {
        beforeChange();
        state_.fontName = nearestFontName(name);
        fontChanged(FontChange::NameOrSize);
    }
    std::string fontName() const { return state_.fontName; }
    void setFontSize(double points) {
        beforeChange();
        state_.fontSize = nearestFontSize(points);
        fontChanged(FontChange::NameOrSize);
    }
    double fontSize() const { return state_.fontSize; }
    void setFontBold(bool bold) {
        beforeChange();
        state_.fontBold = bold;
        fontChanged(FontChange::Bold);
    }
    bool fontBold() const { return state_.fontBold; }
    void setFontTransparent(bool transparent) {
        beforeChange();
        state_.fontTransparent = transparent;
    }
    bool fontTransparent() const { return state_.fontTransparent; }

    void setLineWidth(int pixels) {
        beforeChange();
        state_.lineWidth = pixels < 1 ? 1 : pixels;
    }
    int lineWidth() const { return state_.lineWidth; }

    const SurfaceState& state() const { return state_; }

protected:
    // Runs before any setting changes; a surface that can fail throws here.
    virtual void beforeChange() {}
    // The family the surface writes in when `name` is asked for.
    virtual std::string nearestFontName(const std::string& name) { return name; }
    // The size the surface has nearest to `points`; a size it cannot take throws.
    virtual double nearestFontSize(double points) { return points; }
    // Runs after the font's name or size, or its boldness, changed.
    enum class FontChange { NameOrSize, Bold };
    virtual void fontChanged(FontChange) {}

    SurfaceState state_;
};

class Canvas : public DrawingSurface {
public:
    // Wipes the picture to white; the current position returns to (0, 0).
    virtual void clear() = 0;
    // The canvas's extent in twips.
    virtual double width() const = 0;
    virtual double height() const = 0;
    // Writes the picture as a bitmap file (a file-system path); false when
    // the file could not be written.
    virtual bool saveBitmap(const std::string& path) const = 0;
};

} // namespace tarven::platform
