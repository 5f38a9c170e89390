#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbivane {

// A square picture of side x side pixels, row by row from the top left, each 0x00RRGGBB.
struct RgbImage {
    explicit RgbImage(int pixelsPerSide) : side(pixelsPerSide), pixels(Area(pixelsPerSide)) { }

    static size_t Area(int side) { return static_cast<size_t>(side) * static_cast<size_t>(side); }

    int side;
    std::vector<uint32_t> pixels;
};

}  // namespace orbivane
