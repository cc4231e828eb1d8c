/*
 * Paints figures given in twips with QPainter, multiplying by k pixels per twip, and divides text
 * measures by k to bring them back to twips. The free paint functions read a surface state and
 * leave it alone. QtImageCanvas runs them through paint(), which opens a painter on the borrowed
 * image; afterwards line, box and circle move the current position, while text leaves it. The
 * image's resolution is set before a font is used on it, so that point sizes and twips agree.
 */
#include "qtcanvas.h"

#include "qtplatform.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tarven::platform {

namespace {

constexpr double pi = 3.14159265358979323846;

QColor qcolor(Color c) { return QColor(c.r, c.g, c.b); }

// Lines are as many screen pixels of the classic 15 twips wide as the line
// width, at least one device pixel.
QPen pen(double k, const SurfaceState& s, Color c) {
    QPen p(qcolor(c));
    // At k = 1/15 a line width of 1 gives 1 pixel; at k = 0.2 a line width of 2 gives 15 * 0.2 * 2
    // = 6. Widths below 1 count as 1.
    p.setWidthF(std::max(1.0, std::round(15.0 * k * std::max(1, s.lineWidth))));
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

QBrush fillBrush(const SurfaceState& s) {
    switch (s.fillStyle) {
    case FillStyle::Solid: return QBrush(qcolor(s.fill));
    case FillStyle::UpwardDiagonal: return QBrush(qcolor(s.fill), Qt::BDiagPattern);
    case FillStyle::Transparent: break;
    }
    return Qt::NoBrush;
}

} // namespace

QFont surfaceFont(const SurfaceState& state) {
    QFont f(QString::fromStdString(state.fontName));
    // Qt accepts only point sizes above 0, so a size that is not set becomes 8 points.
    f.setPointSizeF(state.fontSize > 0 ? state.fontSize : 8);
    f.setBold(state.fontBold);
    return f;
}

void paintLine(QPainter& p, double k, const SurfaceState& state, double x1, double y1, double x2, double y2,
               std::optional<Color> color) {
    p.setPen(pen(k, state, color.value_or(state.fore)));
    p.drawLine(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k));
}

void paintBox(QPainter& p, double k, const SurfaceState& state, double x1, double y1, double x2, double y2,
              std::optional<Color> color, bool filled) {
    // The corners may come in any order; normalized() turns a negative width or height round.
    const QRectF r = QRectF(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k)).normalized();
    const Color c = color.value_or(state.fore);
    if (filled) {
        // The whole box, its edges included, in the one colour.
        const double w = std::max(1.0, std::round(15.0 * k));
        // The rectangle grows by one line width to the right and below: at k = 1/15 a box 150
        // twips wide covers 11 pixels, not 10, and a box without height still shows as a line.
        p.fillRect(r.adjusted(0, 0, w, w), qcolor(c));
        return;
    }
    p.setPen(pen(k, state, c));
    p.setBrush(fillBrush(state));
    p.drawRect(r);
    // The brush is taken off again so that the next figure on this painter does not come out
    // filled.
    p.setBrush(Qt::NoBrush);
}

void paintCircle(QPainter& p, double k, const SurfaceState& state, double x, double y, double radius,
                 const CircleParts& parts) {
    // The aspect is height over width, and the longer radius keeps the given length: with radius
    // 100, an aspect of 0.5 gives 100 across and 50 down, an aspect of 2 gives 50 across and 100
    // down.
    const double a = parts.aspect ? std::fabs(*parts.aspect) : 1.0;
    double rx = std::fabs(radius), ry = std::fabs(radius);
    if (a < 1) ry = rx * a;
    else if (a > 1) rx = ry / a;
    const QPointF c(x * k, y * k);
    const QRectF box(c.x() - rx * k, c.y() - ry * k, 2 * rx * k, 2 * ry * k);
    // The point of the outline at angle t, counter-clockwise as seen.
    auto at = [&](double t) { return QPointF(c.x() + rx * k * std::cos(t), c.y() - ry * k * std::sin(t)); };

    p.setPen(pen(k, state, parts.color.value_or(state.fore)));
    const QBrush brush = fillBrush(state);
    if (!parts.angles) {
        p.setBrush(brush);
        p.drawEllipse(box);
        p.setBrush(Qt::NoBrush);
        return;
    }
    // The sign of an angle is a flag that asks for a radius to that end of the arc; its magnitude
    // is the angle in radians.
    const bool radiusAtStart = parts.start < 0, radiusAtEnd = parts.end < 0;
    const double s = std::fabs(parts.start), e = std::fabs(parts.end);
    // Qt takes angles in sixteenths of a degree: pi / 2 becomes 90 * 16 = 1440.
    auto sixteenths = [](double radians) { return static_cast<int>(std::lround(radians * 180.0 / pi * 16.0)); };
    if (s == e) {
        // The whole figure, with the radii asked for.
        p.setBrush(brush);
        p.drawEllipse(box);
        p.setBrush(Qt::NoBrush);
    } else {
        double span = e - s;
        // The arc runs counter-clockwise from start to end, past angle 0 if need be: from 3 pi / 2
        // to pi / 2 the difference is -pi, and the span becomes pi.
        if (span < 0) span += 2 * pi;
        // Two radii close the figure, so it can be filled; with one or none it stays an open arc
        // without a fill.
        if (radiusAtStart && radiusAtEnd) {
            p.setBrush(brush);
            p.drawPie(box, sixteenths(s), sixteenths(span));
            p.setBrush(Qt::NoBrush);
            return;
        }
        p.drawArc(box, sixteenths(s), sixteenths(span));
    }
    if (radiusAtStart) p.drawLine(c, at(s));
    if (radiusAtEnd) p.drawLine(c, at(e));
}

void paintText(QPainter& p, double k, const SurfaceState& state, const QFontMetricsF& metrics, double x, double y,
               const QString& text) {
    const QPointF topLeft(x * k, y * k);
    if (!state.fontTransparent)
        p.fillRect(QRectF(topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.height())), Qt::white);
    p.setPen(qcolor(state.fore));
    // drawText places the baseline, so the ascent is added to get from the top of the text to it.
    p.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

void setTwipResolution(QImage& image, double pixelsPerTwip) {
    // There are 0.0254 metres in an inch: k = 1/15 means 96 dots per inch, which rounds to 3780
    // dots per metre.
    const int dotsPerMeter = static_cast<int>(std::lround(1440.0 * pixelsPerTwip / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
}

QtImageCanvas::QtImageCanvas(QImage* image, double pixelsPerTwip) : image_(image), k_(pixelsPerTwip) {}

void QtImageCanvas::paint(const std::function<void(QPainter&)>& draw) {
    // Without an image nothing is drawn and changed() does not run, yet the callers still move the
    // current position.
    if (!image_ || image_->isNull()) return;
    setTwipResolution(*image_, k_);
    {
        // The inner block ends the painter before changed() runs, so a view that repaints at once
        // finds the image finished and free.
        QPainter p(image_);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(surfaceFont(state_));
        draw(p);
    }
    if (changed) changed();
}

QFontMetricsF QtImageCanvas::metrics() const {
    if (image_ && !image_->isNull()) {
        // Though this method is const, it sets the resolution on the image itself, which the
        // canvas merely points to.
        QImage& img = *image_;
        setTwipResolution(img, k_);
        return QFontMetricsF(surfaceFont(state_), image_);
    }
    // Without an image, measure at the resolution the canvas maps to.
    QImage probe(1, 1, QImage::Format_RGB32);
    setTwipResolution(probe, k_);
    return QFontMetricsF(surfaceFont(state_), &probe);
}

void QtImageCanvas::line(double x1, double y1, double x2, double y2, std::optional<Color> color) {
    paint([&](QPainter& p) { paintLine(p, k_, state_, x1, y1, x2, y2, color); });
    state_.x = x2;
    state_.y = y2;
}

void QtImageCanvas::box(double x1, double y1, double x2, double y2, std::optional<Color> color, bool filled) {
    paint([&](QPainter& p) { paintBox(p, k_, state_, x1, y1, x2, y2, color, filled); });
    state_.x = x2;
    state_.y = y2;
}

void QtImageCanvas::circle(double x, double y, double radius, const CircleParts& parts) {
    paint([&](QPainter& p) { paintCircle(p, k_, state_, x, y, radius, parts); });
    state_.x = x;
    state_.y = y;
}

void QtImageCanvas::text(double x, double y, const std::string& text) {
    const QFontMetricsF m = metrics();
    paint([&](QPainter& p) { paintText(p, k_, state_, m, x, y, toQString(text)); });
}

double QtImageCanvas::textWidth(const std::string& text) const {
    return metrics().horizontalAdvance(toQString(text)) / k_;
}

// The height is that of the font, the same for an empty text as for a long one.
double QtImageCanvas::textHeight(const std::string&) const { return metrics().height() / k_; }

void QtImageCanvas::clear() {
    if (image_ && !image_->isNull()) image_->fill(Qt::white);
    state_.x = state_.y = 0;
    if (changed) changed();
}

bool QtImageCanvas::saveBitmap(const std::string& path) const {
    if (!image_ || image_->isNull()) return false;
    // The 24-bit copy carries no alpha channel into the file; the result is false when the file
    // cannot be written.
    return image_->convertToFormat(QImage::Format_RGB888).save(pathToQString(path), "BMP");
}

} // namespace tarven::platform
