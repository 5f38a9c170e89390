#pragma once

#include <algorithm>
#include <cstdint>

#include "ilda/frame_store.h"

namespace orbivane {

// The point a turn goes about, on each axis, and the factor by which the turn scales the
// picture about it: 1 but where Fit shrinks an animation into the drawing space. The centre
// of a picture may end in a half.
struct Pivot {
    double x, y, z;
    double scale = 1.0;
    friend bool operator==(const Pivot&, const Pivot&) = default;
};

// The centre of space: of the offset values in the 8-bit turn, of ILDA space at full
// resolution.
inline constexpr Pivot kOffsetCentre {127.0, 127.0, 127.0};
inline constexpr Pivot kFullCentre {0.0, 0.0, 0.0};

// The pivots of one turn in both resolutions: the 8-bit one for the picture, the previews
// and the 8-bit output, the 16-bit one for the full-resolution output.
struct Pivots {
    Pivot offset = kOffsetCentre;
    Pivot full = kFullCentre;
};

// The box around points on each axis, in one resolution.
class PointBox {
public:
    void Add(int32_t x, int32_t y, int32_t z)
    {
        empty_ = false;
        Widen(lowX_, highX_, x);
        Widen(lowY_, highY_, y);
        Widen(lowZ_, highZ_, z);
    }

    // The middle of the box, (min + max) / 2 on each axis; space's centre for no points.
    Pivot Centre(const Pivot& spaceCentre) const;

private:
    static void Widen(int32_t& low, int32_t& high, int32_t value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    }

    bool empty_ = true;
    int32_t lowX_ = INT32_MAX, highX_ = INT32_MIN;
    int32_t lowY_ = INT32_MAX, highY_ = INT32_MIN;
    int32_t lowZ_ = INT32_MAX, highZ_ = INT32_MIN;
};

// The box around every point a turn writes, blanked ones too, in both resolutions.
struct PictureBox {
    PointBox offset;
    PointBox full;

    // Points 1 to PointCount of the store.
    void AddStore(const FrameStore& store);
    Pivots Centres() const;
};

}  // namespace orbivane
