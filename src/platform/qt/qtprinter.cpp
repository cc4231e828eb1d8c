/*
 * Prints to the system's printer or into a PDF file, through a document that opens by itself when
 * something is first drawn. The drawing methods get their QPainter from painter(), which begins
 * the document if none is open and turns the page if a break is waiting. endDoc() finishes the
 * document and killDoc() abandons it; drawing after either starts a new one. Measuring works
 * without a document, on a probe printer set up in the same way. Positions become twips on the
 * page through pageX and pageY, and device units through toDevice().
 */
#include "qtprinter.h"

#include "qtcanvas.h"
#include "qtimage.h"
#include "qtplatform.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace tarven::platform {

namespace {
QPageLayout::Orientation toQt(Orientation o) {
    return o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Printers count even when none of them is the default; makePrinter then names none and leaves the
// choice to Qt.
bool hasSystemPrinter() {
    return !QPrinterInfo::defaultPrinter().isNull() || !QPrinterInfo::availablePrinterNames().isEmpty();
}

// A printer for a PDF file (`file` may stay empty when it only measures) or
// for the system's default printer, in the orientation asked for.
std::unique_ptr<QPrinter> makePrinter(bool pdf, const std::string& file, Orientation o) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (pdf) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        if (!file.empty()) printer->setOutputFileName(pathToQString(file));
        // These margins set the printable area that pageWidth() and pageHeight() report for a PDF.
        printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    } else if (!QPrinterInfo::defaultPrinter().isNull()) {
        printer->setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    }
    printer->setPageOrientation(toQt(o));
    return printer;
}
} // namespace

QString installedFamily(const QString& family) {
    const QStringList families = QFontDatabase::families();
    auto find = [&](const QString& wanted) -> QString {
        for (const QString& f : families) {
            const QString name = f.section(QStringLiteral(" ["), 0, 0); // without a foundry
            if (name.compare(wanted, Qt::CaseInsensitive) == 0) return name;
        }
        return {};
    };
    if (QString found = find(family); !found.isEmpty()) return found;
    if (QString found = find(QString::fromLatin1(kStandInFamily)); !found.isEmpty()) return found;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

// The dialogs are needed only when there is neither a PDF path nor a printer; with null, begin()
// throws in that case.
QtPrinter::QtPrinter(FileDialogs* files) : files_(files) {
    state_.fontName = "Courier New";
    state_.fontSize = 12;
}

QFont QtPrinter::font() const {
    // Finding a family walks through the installed ones, so the result is kept until the font name
    // changes.
    if (family_.isEmpty() || familyAsked_ != state_.fontName) {
        family_ = installedFamily(toQString(state_.fontName));
        familyAsked_ = state_.fontName;
    }
    QFont f(family_);
    f.setPointSizeF(state_.fontSize);
    f.setBold(state_.fontBold);
    return f;
}

QtPrinter::~QtPrinter() {
    // A document still open is finished, so that what was drawn is not lost.
    if (painter_ && painter_->isActive()) painter_->end();
}

// Opens the document: picks the output, starts the painter and puts the position at the top of
// page 1. Throws PrintCancelled when the user picks no file and PrinterError when printing can't
// start.
void QtPrinter::begin() {
    // A file picked below stays in this local copy, so the next document without a printer asks
    // again.
    std::string pdf = pdfFile_;
    if (pdf.empty() && !hasSystemPrinter()) {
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
    auto printer = makePrinter(!pdf.empty(), pdf, orientation_);
    printer->setColorMode(monochrome() ? QPrinter::GrayScale : QPrinter::Color);
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get()))
        throw PrinterError(pdf.empty() ? "the printer could not be started" : "the file " + pdf + " could not be written");
    // The members are set only once the painter has started: after a throw above there is still no
    // document, and the next drawing call tries afresh.
    printer_ = std::move(printer);
    painter_ = std::move(painter);
    pages_ = 1;
    pagePending_ = false;
    state_.x = state_.y = 0;
    applyFont();
}

// A page break is carried out here, at the next drawing, so a newPage() just before endDoc() adds
// no blank sheet. The reference holds until the document ends.
QPainter& QtPrinter::painter() {
    if (!painter_) begin();
    if (pagePending_) {
        // Qt applies an orientation from the next page on, so it must be set before newPage().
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

// Device units per twip, an inch being 1440 twips: at 600 units per inch the factor is 0.4167, and
// 1440 twips become 600 units.
double QtPrinter::toDevice() const {
    return printer_ ? printer_->resolution() / 1440.0 : 1.0;
}

// A document under way keeps its output; the path counts from the next begin(). The probe goes
// because it was made for the old output.
void QtPrinter::setPdfFile(const std::string& path) {
    pdfFile_ = path;
    probe_.reset();
}

QPrinter& QtPrinter::measuringDevice() const {
    if (printer_) return *printer_;
    // Before a document starts: a printer set up as the document's will be.
    if (!probe_) probe_ = makePrinter(!pdfFile_.empty() || !hasSystemPrinter(), {}, orientation_);
    return *probe_;
}

void QtPrinter::setOrientation(Orientation o) {
    orientation_ = o;
    // The probe has the old page layout; the next measurement makes another.
    probe_.reset();
    // A document under way takes the orientation from its next page on.
}

double QtPrinter::nearestFontSize(double points) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(points > 0) || points > 1000) throw PrinterError("invalid font size");
    return points;
}

std::string QtPrinter::familyFor(const std::string& name) const {
    return fromQString(installedFamily(toQString(name)));
}

std::vector<double> QtPrinter::fontSizes() const {
    std::vector<double> sizes;
    for (int s : QFontDatabase::pointSizes(font().family())) sizes.push_back(s);
    // A family for which Qt lists no sizes gets Qt's standard ones.
    if (sizes.empty())
        for (int s : QFontDatabase::standardSizes()) sizes.push_back(s);
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

void QtPrinter::printLine(const std::string& text) {
    // Carries out a waiting page break first, so the test below sees the new page's position and
    // not the old one's.
    painter();
    // With a page 15000 twips high and lines of 240, a line at 14900 would end at 15140 and goes
    // to the next page. At y = 0 there is no break, or a line taller than the page would leave a
    // blank one before it.
    if (state_.y > 0 && pageY(state_.y + lineHeight()) > pageHeight()) newPage();
    // newPage() has only marked the break; this call turns the page and sets the position to 0.
    QPainter& p = painter();
    paintText(p, toDevice(), state_, QFontMetricsF(font(), printer_.get()), pageX(state_.x), pageY(state_.y),
              toQString(text));
    state_.x = 0;
    state_.y += lineHeight();
}

void QtPrinter::text(double x, double y, const std::string& text) {
    // This comes before the rest because it may open the document, and toDevice() and the font
    // metrics need its printer.
    QPainter& p = painter();
    paintText(p, toDevice(), state_, QFontMetricsF(font(), printer_.get()), pageX(x), pageY(y), toQString(text));
}

void QtPrinter::line(double x1, double y1, double x2, double y2, std::optional<Color> color) {
    paintLine(painter(), toDevice(), state_, pageX(x1), pageY(y1), pageX(x2), pageY(y2), color);
    // The end point becomes the current position, where a following printLine() starts.
    state_.x = x2;
    state_.y = y2;
}

void QtPrinter::box(double x1, double y1, double x2, double y2, std::optional<Color> color, bool filled) {
    paintBox(painter(), toDevice(), state_, pageX(x1), pageY(y1), pageX(x2), pageY(y2), color, filled);
    state_.x = x2;
    state_.y = y2;
}

void QtPrinter::circle(double x, double y, double radius, const CircleParts& parts) {
    // The radius is scaled by the horizontal unit alone.
    paintCircle(painter(), toDevice(), state_, pageX(x), pageY(y), radius * unitX(), parts);
    state_.x = x;
    state_.y = y;
}

void QtPrinter::drawImage(const Image& image, double left, double top, double width, double height) {
    QPainter& p = painter();
    // The pixel count is checked because toQImage copies width times height pixels: a 100 by 50
    // image needs 5000. The document has been started by now even if nothing is drawn.
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height) return;
    const double k = toDevice();
    p.drawImage(QRectF(pageX(left) * k, pageY(top) * k, width * unitX() * k, height * unitY() * k), toQImage(image));
}

// Pairs the font's measures on the device with the twips in one device unit: at 1200 units per
// inch that is 1.2.
QtPrinter::Metrics QtPrinter::metrics() const {
    QPrinter& device = measuringDevice();
    return {QFontMetricsF(font(), &device), 1440.0 / device.resolution()};
}

// An advance of 1000 units at 1.2 twips each is 1200 twips, which unitX() then turns into the
// caller's scale.
double QtPrinter::textWidth(const std::string& text) const {
    const Metrics m = metrics();
    return m.font.horizontalAdvance(toQString(text)) * m.twipsPerUnit / unitX();
}

double QtPrinter::columnWidth() const {
    const Metrics m = metrics();
    return m.font.averageCharWidth() * m.twipsPerUnit / unitX();
}

double QtPrinter::lineHeight() const {
    // A spacing above zero is in twips and replaces the font's own.
    if (spacing_ > 0) return spacing_ / unitY();
    const Metrics m = metrics();
    return m.font.lineSpacing() * m.twipsPerUnit / unitY();
}

// Leaves out the gap between lines, which the font's line spacing in lineHeight() includes.
double QtPrinter::textHeight() const {
    const Metrics m = metrics();
    return (m.font.ascent() + m.font.descent()) * m.twipsPerUnit / unitY();
}

// The page without its margins, in points, taken from the open document or else from the probe.
QRectF QtPrinter::printableArea() const {
    return measuringDevice().pageLayout().paintRect(QPageLayout::Point);
}

// A point is 20 twips.
double QtPrinter::pageWidth() const { return printableArea().width() * 20.0; }
double QtPrinter::pageHeight() const { return printableArea().height() * 20.0; }

// Of two calls in a row, the second turns the page for the first, which leaves an empty page
// between.
void QtPrinter::newPage() {
    painter(); // a page break on an empty document still gives its first page
    pagePending_ = true;
}

void QtPrinter::endDoc() {
    endScale();
    if (!painter_) return; // nothing was printed: no document
    bool ok = painter_->end();
    // The painter goes before the printer it draws on, and all state is reset before the throw, so
    // a failed document doesn't block the next.
    painter_.reset();
    printer_.reset();
    pages_ = 0;
    pagePending_ = false;
    if (!ok) throw PrinterError("the document could not be finished");
}

void QtPrinter::killDoc() {
    endScale();
    if (!painter_) return;
    // The name must be read while the printer still exists; it stays empty for a real printer,
    // whose job is aborted instead.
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
