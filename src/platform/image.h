// A picture as plain pixels, for handing a window's drawing to a printer
// without the window system.
#pragma once

#include <cstdint>
#include <vector>

namespace tarven::platform {

struct Image {
    int width = 0;  // pixels
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, row by row from the top
    bool empty() const { return width <= 0 || height <= 0; }
};

} // namespace tarven::platform
