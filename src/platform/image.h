// A picture held in memory: rows of pixels from the top left, each
// 0xAARRGGBB. What a window's grab becomes before a printer draws it.
#pragma once

#include <cstdint>
#include <vector>

namespace tarven::platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // width x height, row by row

    bool empty() const { return width <= 0 || height <= 0; }
};

} // namespace tarven::platform
