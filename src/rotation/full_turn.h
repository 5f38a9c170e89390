#pragma once

#include <cstdint>
#include <span>

#include "rotation/direction.h"
#include "rotation/pivot.h"
#include "rotation/projection.h"

namespace orbivane {

// A point at full 16-bit resolution, signed, about the centre of ILDA space.
struct FullPoint {
    int16_t x, y, z;
};

// A point turned in 3D. clamped is 1 when x or y left the 16-bit range and was held at its
// end (such a point is written blanked); z is held the same way without it.
struct TurnedPoint {
    int16_t x, y, z;
    uint8_t clamped;
    friend bool operator==(const TurnedPoint&, const TurnedPoint&) = default;
};

// One point turned by the view's cosines about pivot: about the vertical axis (y kept) for
// Right and Left, about the horizontal one (x kept) for Down and Up, about the axis out of
// the picture (z kept) for Clockwise and Anticlockwise; every coordinate, the kept one too,
// scaled about pivot by its scale. Rounded to nearest, ties to even.
TurnedPoint TurnFullPoint(const FullPoint& point, const ViewCosines& view, uint8_t direction,
    const Pivot& pivot = kFullCentre);

// The coordinates of a frame, one element a point, and where the turned ones go. Every span
// of both has the length of points.x, and no output span overlaps another span.
struct FullCoordinates {
    std::span<const int16_t> x, y, z;
};
struct TurnedCoordinates {
    std::span<int16_t> x, y, z;
    std::span<uint8_t> clamped;
};

// Every point of the frame turned as TurnFullPoint does, in one pass without a branch per
// point.
void TurnFullFrame(const FullCoordinates& points, const ViewCosines& view, uint8_t direction,
    const TurnedCoordinates& turned, const Pivot& pivot = kFullCentre);

}  // namespace orbivane
