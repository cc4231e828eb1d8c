/*
 * Renders a widget into an Image whose pixels lie row after row without gaps.
 */
#include "grab.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstring>

namespace tarven::platform {

Image grabwidget(QWidget& widget) {
    // The conversion fixes four bytes per pixel, the size that the row copy below counts on.
    const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Image image;
    image.width = shot.width();
    image.height = shot.height();
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    // Rows are copied singly, as QImage places them by its own line stride.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * image.width, shot.constScanLine(y),
                    static_cast<std::size_t>(image.width) * 4);
    return image;
}

} // namespace tarven::platform
