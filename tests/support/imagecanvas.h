// A canvas over a white image at 10 twips to the pixel, for tests that look
// at the pixels of a drawing.
#pragma once

#include "platform/qt/qtcanvas.h"
#include "support/qtapp.h"

#include <QImage>

#include <cmath>

namespace tarven::testing {

struct ImageCanvas {
    QImage image;
    platform::QtImageCanvas canvas;

    // A white image of the extent in twips.
    void start(double widthTwips, double heightTwips) {
        testApplication();
        image = QImage(static_cast<int>(widthTwips / 10), static_cast<int>(heightTwips / 10), QImage::Format_RGB32);
        canvas.setImage(&image);
        canvas.setPixelsPerTwip(0.1);
        canvas.setExtent(widthTwips, heightTwips);
        canvas.clear();
    }
    // The pixel at a point in twips.
    QRgb at(double xTwips, double yTwips) const {
        return image.pixel(static_cast<int>(std::lround(xTwips / 10)), static_cast<int>(std::lround(yTwips / 10)));
    }
    // Dark pixels within `reach` pixels of the point.
    int dark(double xTwips, double yTwips, int reach = 0) const {
        const int px = static_cast<int>(std::lround(xTwips / 10)), py = static_cast<int>(std::lround(yTwips / 10));
        int n = 0;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) n += qGray(image.pixel(px + dx, py + dy)) < 128;
        return n;
    }
};

} // namespace tarven::testing
