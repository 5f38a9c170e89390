#pragma once

#include <cstdint>
#include <span>

#include "ilda/frame_store.h"
#include "rotation/pivot.h"
#include "rotation/view_lines.h"

namespace orbivane {

// Degrees to radians everywhere; slightly less than pi / 180, and every output file
// depends on this value as written.
inline constexpr double kDegreeFactor = 0.0174532;

// The two cosines of one view; the same for every point of it.
struct ViewCosines {
    explicit ViewCosines(float angle);
    double c0;
    double c90;
};

// ScreenX[j] and ScreenY[j] of point j turned by angle degrees in direction about pivot (in
// offset values) and scaled about it by its scale, unclamped.
void ProjectPoint(FrameStore& store, int32_t j, float angle, uint8_t direction,
    const Pivot& pivot = kOffsetCentre);
void ProjectPoint(FrameStore& store, int32_t j, const ViewCosines& view, uint8_t direction,
    const Pivot& pivot = kOffsetCentre);

// ScreenX and ScreenY of every point of the store turned by angle degrees about pivot and
// scaled about it, as a view to show.
ProjectedView ProjectView(
    FrameStore& store, float angle, uint8_t direction, const Pivot& pivot = kOffsetCentre);

// Where an offset value lies in picPreview in the picture at rest, which the load draws, and
// in the full-resolution views: 2 pixels in from the left, Y upwards from pixel 257.
constexpr int16_t RestScreenX(int16_t offset)
{
    return static_cast<int16_t>(offset + 2);
}
constexpr int16_t RestScreenY(int16_t offset)
{
    return static_cast<int16_t>(257 - offset);
}

// ScreenX and ScreenY of every point of the store at rest, as a view to show.
ProjectedView ProjectAtRest(FrameStore& store);

// Points 1 to count of the store as projected, with the given status bytes (element 0 of
// status not used, count + 1 of them at least).
ProjectedView ViewOfStore(const FrameStore& store, int16_t count, std::span<const uint8_t> status);

}  // namespace orbivane
