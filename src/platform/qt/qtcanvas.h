// The drawing surfaces over Qt: the figures of canvas.h painted with a
// QPainter on any device, and the canvas over a QImage that the drawing sheet
// shows. A device has k pixels per twip; its dots per inch are 1440 k, so
// fonts given in points come out at their size in twips.
#pragma once

#include "platform/canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <functional>

class QPainter;

namespace tarven::platform {

// The font of a surface's state.
QFont surfaceFont(const SurfaceState& state);

// The figures of a surface on a painter whose device has k pixels per twip,
// in the colours, fill and font of `state`. None of them changes the state.
void paintLine(QPainter& p, double k, const SurfaceState& state, double x1, double y1, double x2, double y2,
               std::optional<Color> color);
void paintBox(QPainter& p, double k, const SurfaceState& state, double x1, double y1, double x2, double y2,
              std::optional<Color> color, bool filled);
void paintCircle(QPainter& p, double k, const SurfaceState& state, double x, double y, double radius,
                 const CircleParts& parts);
// `metrics` are those of surfaceFont(state) on the painter's device.
void paintText(QPainter& p, double k, const SurfaceState& state, const QFontMetricsF& metrics, double x, double y,
               const QString& text);

// Sets the image's resolution to 1440 k dots per inch.
void setTwipResolution(QImage& image, double pixelsPerTwip);

// A canvas over an image that someone else keeps (the drawing sheet's
// widget). Its extent in twips is what it was told; `changed` runs after
// every figure, so that a view can repaint.
class QtImageCanvas : public Canvas {
public:
    explicit QtImageCanvas(QImage* image = nullptr, double pixelsPerTwip = 1.0 / 15.0);

    void setImage(QImage* image) { image_ = image; }
    QImage* image() const { return image_; }
    void setPixelsPerTwip(double k) { k_ = k; }
    double pixelsPerTwip() const { return k_; }
    void setExtent(double widthTwips, double heightTwips) {
        width_ = widthTwips;
        height_ = heightTwips;
    }
    std::function<void()> changed;

    void line(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt) override;
    void box(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt,
             bool filled = false) override;
    void circle(double x, double y, double radius, const CircleParts& parts = {}) override;
    void text(double x, double y, const std::string& text) override;
    double textWidth(const std::string& text) const override;
    double textHeight(const std::string& text) const override;
    void clear() override;
    double width() const override { return width_; }
    double height() const override { return height_; }
    bool saveBitmap(const std::string& path) const override;

private:
    // Runs `draw` with a painter on the image (nothing without an image).
    void paint(const std::function<void(QPainter&)>& draw);
    QFontMetricsF metrics() const;

    QImage* image_;
    double k_;
    double width_ = 0, height_ = 0;
};

} // namespace tarven::platform
