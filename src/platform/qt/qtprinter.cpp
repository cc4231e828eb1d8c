#include "qtprinter.h"

#include "qtcanvas.h"
#include "qtplatform.h"

#include <QFile>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tarven::platform {

namespace {
QPageLayout::Orientation toQt(Orientation o) {
    return o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}
} // namespace

QtPrinter::QtPrinter(FileDialogs* files) : files_(files) {
    // The font is kept as plain values, so that a printer may be made before
    // the application object exists.
    state_.fontName = "Courier New";
    state_.fontSize = 12;
}

QFont QtPrinter::font() const {
    QFont f(toQString(state_.fontName));
    f.setPointSizeF(state_.fontSize);
    f.setBold(state_.fontBold);
    return f;
}

QtPrinter::~QtPrinter() {
    // A document still open is finished, so that what was drawn is not lost.
    if (painter_ && painter_->isActive()) painter_->end();
}

void QtPrinter::begin() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    std::string pdf = pdfFile_;
    if (pdf.empty() && QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No printer on this system: the printout becomes a PDF file.
        if (!files_) throw PrinterError("there is no printer");
        FileDialogRequest ask;
        ask.save = true;
        ask.title = "There is no printer: save the printout as a PDF file";
        ask.filter = "PDF files (*.pdf)|*.pdf";
        ask.defaultExtension = "pdf";
        ask.initialName = "printout.pdf";
        auto chosen = files_->choose(ask);
        if (!chosen || chosen->empty()) throw PrintCancelled();
        pdf = *chosen;
    }
    if (!pdf.empty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pathToQString(pdf));
        printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    } else if (!QPrinterInfo::defaultPrinter().isNull()) {
        printer->setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    }
    printer->setPageOrientation(toQt(orientation_));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get()))
        throw PrinterError(pdf.empty() ? "the printer could not be started" : "the file " + pdf + " could not be written");
    printer_ = std::move(printer);
    painter_ = std::move(painter);
    pages_ = 1;
    pagePending_ = false;
    state_.x = state_.y = 0;
    applyFont();
}

QPainter& QtPrinter::painter() {
    if (!painter_) begin();
    if (pagePending_) {
        printer_->setPageOrientation(toQt(orientation_));
        if (!printer_->newPage()) throw PrinterError("the printer could not start a new page");
        ++pages_;
        pagePending_ = false;
        state_.x = state_.y = 0;
        applyFont();
    }
    return *painter_;
}

void QtPrinter::applyFont() {
    if (painter_) painter_->setFont(font());
}

double QtPrinter::toDevice() const {
    return printer_ ? printer_->resolution() / 1440.0 : 1.0;
}

void QtPrinter::setOrientation(Orientation o) {
    orientation_ = o;
    // A document under way takes the orientation from its next page on.
}

double QtPrinter::nearestFontSize(double points) {
    if (!(points > 0) || points > 1000) throw PrinterError("invalid font size");
    return points;
}

void QtPrinter::printLine(const std::string& text) {
    painter();
    if (state_.y > 0 && state_.y + lineHeight() > pageHeight()) newPage();
    QPainter& p = painter();
    paintText(p, toDevice(), state_, QFontMetricsF(font(), printer_.get()), state_.x, state_.y, toQString(text));
    state_.x = 0;
    state_.y += lineHeight();
}

void QtPrinter::text(double x, double y, const std::string& text) {
    QPainter& p = painter();
    paintText(p, toDevice(), state_, QFontMetricsF(font(), printer_.get()), x, y, toQString(text));
}

void QtPrinter::line(double x1, double y1, double x2, double y2, std::optional<Color> color) {
    paintLine(painter(), toDevice(), state_, x1, y1, x2, y2, color);
    state_.x = x2;
    state_.y = y2;
}

void QtPrinter::box(double x1, double y1, double x2, double y2, std::optional<Color> color, bool filled) {
    paintBox(painter(), toDevice(), state_, x1, y1, x2, y2, color, filled);
    state_.x = x2;
    state_.y = y2;
}

void QtPrinter::circle(double x, double y, double radius, const CircleParts& parts) {
    paintCircle(painter(), toDevice(), state_, x, y, radius, parts);
    state_.x = x;
    state_.y = y;
}

QtPrinter::Metrics QtPrinter::metrics() const {
    if (printer_) return {QFontMetricsF(font(), printer_.get()), 1.0 / toDevice()};
    // Before a document starts, measure at the screen's resolution.
    QFontMetricsF fm(font());
    const double dpi = fm.fontDpi() > 0 ? fm.fontDpi() : 96;
    return {fm, 1440.0 / dpi};
}

double QtPrinter::textWidth(const std::string& text) const {
    const Metrics m = metrics();
    return m.font.horizontalAdvance(toQString(text)) * m.twipsPerUnit;
}

double QtPrinter::lineHeight() const {
    const Metrics m = metrics();
    return m.font.lineSpacing() * m.twipsPerUnit;
}

QRectF QtPrinter::printableArea() const {
    if (printer_) return printer_->pageLayout().paintRect(QPageLayout::Point);
    QPrinter probe(QPrinter::HighResolution);
    probe.setPageOrientation(toQt(orientation_));
    return probe.pageLayout().paintRect(QPageLayout::Point);
}

// A point is 20 twips.
double QtPrinter::pageWidth() const { return printableArea().width() * 20.0; }
double QtPrinter::pageHeight() const { return printableArea().height() * 20.0; }

void QtPrinter::newPage() {
    painter(); // a page break on an empty document still gives its first page
    pagePending_ = true;
}

void QtPrinter::endDoc() {
    if (!painter_) return; // nothing was printed: no document
    bool ok = painter_->end();
    painter_.reset();
    printer_.reset();
    pages_ = 0;
    pagePending_ = false;
    if (!ok) throw PrinterError("the document could not be finished");
}

void QtPrinter::killDoc() {
    if (!painter_) return;
    QString file = printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : QString();
    if (file.isEmpty()) printer_->abort();
    if (painter_->isActive()) painter_->end();
    painter_.reset();
    printer_.reset();
    pages_ = 0;
    pagePending_ = false;
    // An abandoned PDF would hold half a printout: it is removed.
    if (!file.isEmpty()) QFile::remove(file);
}

} // namespace tarven::platform
