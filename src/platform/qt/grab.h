// A window as it shows on screen, as a picture the printer can draw.
#pragma once

#include "platform/image.h"

class QWidget;

namespace tarven::platform {

// The client area of the widget with everything visible on it.
Image grabwidget(QWidget& widget);

} // namespace tarven::platform
