// The printer over Qt's QPrinter: a system printer, or a PDF file.
//
// Where the output goes is settled when a document starts: the PDF file set
// with setPdfFile when there is one; else the system's default printer; and
// with no printer on the system, a PDF file that the user names in a save
// dialog (a cancelled dialog throws PrintCancelled). Painting text needs a
// QGuiApplication (the offscreen platform will do).
#pragma once

#include "platform/platform.h"
#include "platform/printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;

namespace tarven::platform {

class QtPrinter : public Printer {
public:
    // `files` asks for a PDF file name when there is no printer; without it
    // that case is a PrinterError.
    explicit QtPrinter(FileDialogs* files = nullptr);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    // Later documents go to this PDF file (a file system path); an empty
    // name returns them to the system printer.
    void setPdfFile(const std::string& path) { pdfFile_ = path; }
    const std::string& pdfFile() const { return pdfFile_; }

    void setOrientation(Orientation o) override;
    Orientation orientation() const override { return orientation_; }
    void printLine(const std::string& text) override;
    void text(double x, double y, const std::string& text) override;
    void line(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt) override;
    void box(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt,
             bool filled = false) override;
    void circle(double x, double y, double radius, const CircleParts& parts = {}) override;
    double textWidth(const std::string& text) const override;
    double lineHeight() const override;
    double pageWidth() const override;
    double pageHeight() const override;
    void newPage() override;
    void endDoc() override;
    void killDoc() override;

    // Pages begun in the document under way (0 when none is).
    int pagesBegun() const { return pages_; }

protected:
    double nearestFontSize(double points) override;
    void fontChanged() override { applyFont(); }

private:
    QPainter& painter(); // the painter of the page taking output, begun as needed
    void begin();
    void applyFont();
    QFont font() const;      // the font asked for, built when needed
    double toDevice() const; // device pixels per twip
    // The font's measures on the device that takes the output (the screen
    // before a document starts), and the twips one of their units spans.
    struct Metrics {
        QFontMetricsF font;
        double twipsPerUnit;
    };
    Metrics metrics() const;
    // The printable area in points, of the document under way or else of
    // the default page in the orientation asked for.
    QRectF printableArea() const;

    FileDialogs* files_;
    std::string pdfFile_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    Orientation orientation_ = Orientation::Portrait;
    bool pagePending_ = false; // newPage was asked; the page starts at the next output
    int pages_ = 0;
};

} // namespace tarven::platform
