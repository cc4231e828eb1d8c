// The printer: one document of pages at a time, with an orientation, text
// written line by line, and everything a drawing surface draws (canvas.h).
// The document starts with the first thing drawn and is printed by endDoc();
// killDoc() abandons it. Positions are in twips (1/1440 inch) from the top left corner
// of the printable area. Texts are in the system's single-byte code page.
//
// Every failure of the printer throws PrinterError; callers trap it around
// the whole print job (printJob) and tell the user once. When the user
// declines to name an output file, PrintCancelled is thrown instead: that is
// no error.
#pragma once

#include "canvas.h"
#include "image.h"
#include "platform.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarven::platform {

enum class Orientation { Portrait, Landscape };

class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PrintCancelled : public std::runtime_error {
public:
    PrintCancelled() : std::runtime_error("printing cancelled") {}
};

// A user scale of the printable area: it spans `width` units across and
// `height` units down, and its top left corner is the point (left, top).
struct UserScale {
    double width = 0, height = 0, left = 0, top = 0;
    bool operator==(const UserScale&) const = default;
};

class Printer : public DrawingSurface {
public:
    // Until the document ends (endDoc or killDoc), positions and sizes are in
    // the units of this scale, and so are the measures (textWidth, lineHeight,
    // textHeight, columnWidth); the scale takes the printable area as it is
    // when set. A width or height of 0 is a PrinterError.
    void setScale(double width, double height, double left, double top);
    const std::optional<UserScale>& userScale() const { return scale_; }
    // Monochrome output (true) or colour, until the document ends.
    void setMonochrome(bool on) {
        beforeChange();
        monochrome_ = on;
    }
    bool monochrome() const { return monochrome_; }
    // The width of one character column in the current font (its average
    // character width): tab column n stands n - 1 columns from the left.
    virtual double columnWidth() const = 0;

    // Takes effect for the pages begun after it.
    virtual void setOrientation(Orientation o) = 0;
    virtual Orientation orientation() const = 0;

    // The font, colours, fill, position, lines, boxes, circles, text at a
    // position and text measures are those of every drawing surface; the
    // current position is also where printLine writes next. The font read
    // back is what the printer holds, which may be the nearest it has to what
    // was asked: a family the printer does not have reads back as the family
    // it prints in instead (familyFor). A new name or size brings back the
    // font's own line spacing.

    // The family the printer prints in when `name` is asked for: the family
    // itself when the printer has it, else a fixed-pitch family it has.
    virtual std::string familyFor(const std::string& name) const = 0;
    // The sizes the printer offers for the current family, in points,
    // ascending.
    virtual std::vector<double> fontSizes() const = 0;
    // The distance from one line of printLine to the next: 0 gives the font's
    // own (lineHeight of the font), any other value that distance in twips.
    // Lines closer than textHeight overlap.
    virtual void setLineSpacing(double twips) = 0;

    // Writes the text at the current position, then moves to the left edge of
    // the next line. A line that would not fit below the last one starts a
    // new page first, so no text is lost off the bottom of a sheet.
    virtual void printLine(const std::string& text) = 0;

    // Measures in the current font, and the printable area, in twips.
    // lineHeight is the distance printLine moves down: the font's own line
    // spacing, or the one setLineSpacing set; textHeight() is the height of
    // the font's characters (ascent and descent, without the gap between
    // lines). A drawn text is as high as the distance between lines.
    virtual double lineHeight() const = 0;
    virtual double textHeight() const = 0;
    using DrawingSurface::textHeight;
    double textHeight(const std::string&) const override { return lineHeight(); }
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;

    // Draws the picture scaled into the rectangle at (left, top), width x
    // height, in the user scale (twips without one).
    virtual void drawImage(const Image& image, double left, double top, double width, double height) = 0;

    // Ends the current page; the next output goes to a new one.
    virtual void newPage() = 0;
    // Ends the document and hands it to the printer (or the file).
    virtual void endDoc() = 0;
    // Abandons the document; nothing more of it is printed.
    virtual void killDoc() = 0;

protected:
    std::string nearestFontName(const std::string& name) override { return familyFor(name); }
    // Twips per unit of the user scale, across and down (1 without one), and
    // a point of the scale in twips from the printable area's corner.
    double unitX() const { return scale_ ? kx_ : 1.0; }
    double unitY() const { return scale_ ? ky_ : 1.0; }
    double pageX(double x) const { return scale_ ? (x - scale_->left) * kx_ : x; }
    double pageY(double y) const { return scale_ ? (y - scale_->top) * ky_ : y; }
    // The document ended: back to twips and colour.
    void endScale() {
        scale_.reset();
        monochrome_ = false;
    }

private:
    std::optional<UserScale> scale_;
    double kx_ = 1, ky_ = 1;
    bool monochrome_ = false;
};

// Runs one print job: `job` draws and ends the document. A printer failure
// anywhere in it abandons the document and shows one "printer error" box
// (OK); a declined choice of output file abandons it and shows nothing. True
// when the job ran to its end.
bool printJob(Printer& printer, MessageBoxes& messages, const std::function<void()>& job);

} // namespace tarven::platform
