// Pictures between Qt and the window-free Image: a widget's grab of itself,
// and an Image for Qt to paint.
#pragma once

#include "platform/image.h"

#include <QImage>

class QWidget;

namespace tarven::platform {

Image fromQImage(const QImage& image);
QImage toQImage(const Image& image);
// The widget as it shows on the screen, children included.
Image grabImage(QWidget* widget);

} // namespace tarven::platform
