// The printer: one document of pages at a time, with an orientation, a font,
// text written line by line or at a position, lines and circles. The document
// starts with the first thing drawn and is printed by endDoc(); killDoc()
// abandons it. Positions are in twips (1/1440 inch) from the top left corner
// of the printable area. Texts are in the system's single-byte code page.
//
// Every failure of the printer throws PrinterError; callers trap it around
// the whole print job and tell the user. When the user declines to name an
// output file, PrintCancelled is thrown instead: that is no error.
#pragma once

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

class Printer {
public:
    virtual ~Printer() = default;

    // Takes effect for the pages begun after it.
    virtual void setOrientation(Orientation o) = 0;
    virtual Orientation orientation() const = 0;

    // Font of the text written from now on. The read-back values are what the
    // printer holds, which may be the nearest it has to what was asked: a
    // family the printer does not have reads back as the family it prints in
    // instead (familyFor). A new name or size brings back the font's own line
    // spacing.
    virtual void setFontName(const std::string& name) = 0;
    virtual std::string fontName() const = 0;
    virtual void setFontSize(double points) = 0;
    virtual double fontSize() const = 0;
    virtual void setFontBold(bool bold) = 0;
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

    // The position where printLine writes next.
    virtual void setPosition(double x, double y) = 0;
    virtual double currentX() const = 0;
    virtual double currentY() const = 0;

    // Writes the text at the current position, then moves to the left edge of
    // the next line. A line that would not fit below the last one starts a
    // new page first, so no text is lost off the bottom of a sheet.
    virtual void printLine(const std::string& text) = 0;
    // Writes the text with its top left corner at (x, y); the current position
    // does not move.
    virtual void text(double x, double y, const std::string& text) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    // A circle, or with an aspect other than 1 an ellipse whose height is the
    // aspect times its width; the radius is the larger half-axis.
    virtual void circle(double x, double y, double radius, double aspect = 1.0) = 0;

    // Measures in the current font, and the printable area, in twips.
    // lineHeight is the distance printLine moves down: the font's own line
    // spacing, or the one setLineSpacing set; textHeight is the height of the
    // font's characters (ascent and descent, without the gap between lines).
    virtual double textWidth(const std::string& text) const = 0;
    virtual double lineHeight() const = 0;
    virtual double textHeight() const = 0;
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;

    // Ends the current page; the next output goes to a new one.
    virtual void newPage() = 0;
    // Ends the document and hands it to the printer (or the file).
    virtual void endDoc() = 0;
    // Abandons the document; nothing more of it is printed.
    virtual void killDoc() = 0;
};

} // namespace tarven::platform
