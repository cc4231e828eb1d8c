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
#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace tarven::platform {

// The fixed-pitch family that scripts/install-deps installs.
inline constexpr const char* kStandInFamily = "DejaVu Sans Mono";

// The family text is drawn in when `family` is asked for: the family itself
// when it is installed (any case), else DejaVu Sans Mono, else the system's
// fixed-pitch font. Never the substitute fontconfig would pick, whose measures
// depend on what else the machine has. Needs a QGuiApplication.
QString installedFamily(const QString& family);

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
    void setPdfFile(const std::string& path);
    const std::string& pdfFile() const { return pdfFile_; }

    void setOrientation(Orientation o) override;
    Orientation orientation() const override { return orientation_; }
    std::string familyFor(const std::string& name) const override;
    std::vector<double> fontSizes() const override;
    void setLineSpacing(double twips) override { spacing_ = twips; }
    void printLine(const std::string& text) override;
    void text(double x, double y, const std::string& text) override;
    void line(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt) override;
    void box(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt,
             bool filled = false) override;
    void circle(double x, double y, double radius, const CircleParts& parts = {}) override;
    void drawImage(const Image& image, double left, double top, double width, double height) override;
    double textWidth(const std::string& text) const override;
    double columnWidth() const override;
    double lineHeight() const override;
    double textHeight() const override;
    double pageWidth() const override;
    double pageHeight() const override;
    void newPage() override;
    void endDoc() override;
    void killDoc() override;

    // Pages begun in the document under way (0 when none is).
    int pagesBegun() const { return pages_; }

protected:
    double nearestFontSize(double points) override;
    void fontChanged(FontChange change) override {
        if (change == FontChange::NameOrSize) spacing_ = 0;
        applyFont();
    }

private:
    QPainter& painter(); // the painter of the page taking output, begun as needed
    void begin();
    void applyFont();
    QFont font() const;      // the font printed in, built when needed
    double toDevice() const; // device pixels per twip
    // The printer of the document under way, or before one starts a printer
    // set up as its will be, on which fonts and the page are measured.
    QPrinter& measuringDevice() const;
    // The font's measures on the measuring device, and the twips one of their
    // units spans.
    struct Metrics {
        QFontMetricsF font;
        double twipsPerUnit;
    };
    Metrics metrics() const;
    // The printable area of the measuring device, in points.
    QRectF printableArea() const;

    FileDialogs* files_;
    std::string pdfFile_;
    std::unique_ptr<QPrinter> printer_;
    mutable std::unique_ptr<QPrinter> probe_; // the measuring device before a document starts
    std::unique_ptr<QPainter> painter_;
    Orientation orientation_ = Orientation::Portrait;
    // The font is kept as plain values, so that a printer may be made before
    // the application object exists; the family it prints in is found when
    // first needed.
    mutable std::string familyAsked_; // the name family_ was found for
    mutable QString family_;
    double spacing_ = 0; // 0: the font's own line spacing
    bool pagePending_ = false; // newPage was asked; the page starts at the next output
    int pages_ = 0;
};


} // namespace tarven::platform
