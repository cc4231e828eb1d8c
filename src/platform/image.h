// A picture held as pixels, without any window system: rows of 32-bit
// ARGB values from the top left corner. What a window grabs of itself to
// print it, for instance.
#pragma once

#include <cstdint>
#include <vector>

namespace tarven::platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // width x height, row by row

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

} // namespace tarven::platform
