#pragma once

#include <cstdint>

#include "ilda/frame_store.h"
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

// ScreenX[j] and ScreenY[j] of point j turned by angle degrees in direction, unclamped.
void ProjectPoint(FrameStore& store, int32_t j, float angle, uint8_t direction);
void ProjectPoint(FrameStore& store, int32_t j, const ViewCosines& view, uint8_t direction);

// ScreenX and ScreenY of every point of the store turned by angle degrees, as a view to show.
ProjectedView ProjectView(FrameStore& store, float angle, uint8_t direction);

}  // namespace orbivane
