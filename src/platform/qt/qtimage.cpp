/*
 * Copies pixels between Qt's pictures and Image, row by row, with one 32-bit ARGB word per pixel
 * on both sides.
 */
#include "qtimage.h"

#include <QPixmap>
#include <QWidget>

#include <cstring>

namespace tarven::platform {

Image fromQImage(const QImage& source) {
    Image out;
    // The conversion makes a row exactly width times four bytes of pixels, which the copy below
    // counts on.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    out.width = image.width();
    out.height = image.height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width),
                    image.constScanLine(y), static_cast<std::size_t>(out.width) * sizeof(std::uint32_t));
    return out;
}

QImage toQImage(const Image& image) {
    // An empty image gives a null QImage, so no copy runs.
    if (image.empty()) return QImage();
    QImage out(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.scanLine(y), image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                    static_cast<std::size_t>(image.width) * sizeof(std::uint32_t));
    return out;
}

// A null widget gives an empty Image.
Image grabImage(QWidget* widget) { return widget ? fromQImage(widget->grab().toImage()) : Image(); }

} // namespace tarven::platform
