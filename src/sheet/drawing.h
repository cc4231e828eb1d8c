// Drawing the flowsheet: the two primitives that send a line or a circle to
// the sheet's canvas or to the printer, the icon language, the icons of the
// unit types with their labels, the active-type box and the run of a unit.
//
// The icon language: a shape is a text of commands of exactly seven
// characters; a trailing rest shorter than seven is ignored. The first
// character is the letter; for "T" the other six are text, for every other
// letter characters 2 to 4 and 5 to 7 are two numbers (blanks skipped, an
// optional sign, digits with an optional point, read up to the first
// character that cannot continue; nothing readable is 0). Both numbers are
// multiplied by the scale s: the size when it lies strictly between 10 and
// 1000, else the scale argument, times iconscale. y grows downwards.
//   M  move: pen := origin + (dx, dy)
//   L  line from the pen to pen + (dx, dy), which becomes the pen
//   B  base: origin := (dx, dy) as a point; pen := origin
//   E  white filled box from the pen to pen + (dx, dy), on the canvas
//   R  dark green strokes every 5 twips from the pen's x to x + dx, each up
//      from the pen's y by a random fraction of dy plus 1, on the canvas
//   T  the six characters at the canvas's current position, on the canvas
//   C  circle at the pen, radius dx, figure by the kind dy / s (0 to 11)
// Lines and circles follow toprinter; E, R and T always go to the canvas.
// Before each command the canvas's fill style becomes transparent, after the
// last one solid.
//
// Printer failures (PrinterError) are not caught here: they end the drawing
// and reach the print job, which tells the user once (platform::printJob).
#pragma once

#include "platform/canvas.h"
#include "platform/printer.h"
#include "session/session.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarven::sheet {

// The active-type box in the canvas's top right corner, in twips.
inline constexpr double activeTypeBoxWidth = 1335;
inline constexpr double activeTypeBoxHeight = 855;

// Colours of the run drawing.
namespace colors {
inline constexpr platform::Color orange = platform::rgb(255, 128, 0);
inline constexpr platform::Color red = platform::rgb(255, 0, 0);
inline constexpr platform::Color darkRed = platform::rgb(128, 0, 0);
inline constexpr platform::Color green = platform::rgb(0, 192, 0);
inline constexpr platform::Color darkGreen = platform::rgb(0, 128, 0);
inline constexpr platform::Color blue = platform::rgb(0, 0, 255);
inline constexpr platform::Color darkBlue = platform::rgb(0, 0, 128);
inline constexpr platform::Color grey = platform::rgb(128, 128, 128);
inline constexpr platform::Color brown = platform::rgb(192, 64, 0);
inline constexpr platform::Color paleBlue = platform::rgb(192, 192, 255);
inline constexpr platform::Color pink = platform::rgb(250, 100, 100);
} // namespace colors

// The colour of a unit's run by its type (black for most).
platform::Color runColor(int type);

// The captions of the active-type box.
struct ActiveTypeCaptions {
    std::string label10; // "edit unit " and the highest unit number
    std::string label5;  // the name of the active type
};

// The number at the start of a field of a shape command.
double shapefield(std::string_view field);

// The icon a unit is drawn with: its type's shape (a container loading's
// by its kind), where it stands and its size (0: the shape's own scale).
// Nothing for a unit whose kind names no icon.
struct UnitIcon {
    int type = 0;
    double x = 0, y = 0, size = 0;
};
std::optional<UnitIcon> uniticon(const unitrec& u);

// The rectangle the figures of an icon cover on the sheet, in twips, at the
// display's icon scale; nothing for a type without an icon (or one of no
// figure).
struct IconBounds {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
std::optional<IconBounds> iconbounds(const UnitIcon& icon, double iconscale);

class SheetDrawing {
public:
    SheetDrawing(Session& session, platform::Canvas& canvas) : session_(session), canvas_(canvas) {}

    // Where the drawing goes while toprinter is 1.0; none: printing fails.
    platform::Printer* printer = nullptr;

    platform::Canvas& canvas() { return canvas_; }

    // The primitives: to the printer when toprinter is exactly 1.0, else to
    // the canvas, in the target's fore colour and fill.
    void linev(double x1, double y1, double x2, double y2);
    // A whole circle for start = end = aspect = 0; aspect 0 means 1. Which
    // optional parts the target is given follows its own rules: the printer
    // draws nothing for an arc from a start angle to 0 without aspect.
    void circlev(double x, double y, double r, double start, double end, double aspect);

    // The icon interpreter.
    void DRAW(double size, double scale, double x, double y, std::string_view shape);

    // The icon of a type at (x, y) with its size (0 keeps the row's scale),
    // then the divert label and the waste number of drawnunit.
    void drawunit(int type, double x, double y, double size);

    // The white active-type box over its rectangle and the active type's
    // icon in it; returns the box's captions.
    ActiveTypeCaptions defaultunit();
    // The captions alone.
    ActiveTypeCaptions activeTypeCaptions() const;
    // The icon point of the active-type box.
    double activeTypeIconX() const { return canvas_.width() - activeTypeBoxWidth + activeTypeBoxWidth / 2; }
    double activeTypeIconY() const { return activeTypeBoxHeight / 1.3; }

    // Draws unit n (1 to 400): its run in the colour of its type, the
    // markers, its number, flow arrow and emission mark as the display
    // settings ask, a receptor's wind sector, and last its icon. n = -1
    // erases, in white, the run of the unit drawn last and leaves its icon.
    // Other numbers, and a free record, draw nothing.
    void showxline(int n);

private:
    bool toPrinter() const { return session_.window.toprinter == 1.0f; }
    platform::Printer& thePrinter();
    // A label of the icon: on the printer at size 8 (the printer's size
    // restored after), else on the canvas. (x, y) is its top left corner.
    void label(double x, double y, const std::string& text, double printerSize);
    // The calculated results of unit n (1 to 400) for the current compound.
    const resultrec& resultsOf(int n) const { return session_.calc.unitresults[static_cast<std::size_t>(n)]; }

    Session& session_;
    platform::Canvas& canvas_;
};

} // namespace tarven::sheet
