#include "rotation/projection.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "ilda/numbers.h"
#include "rotation/direction.h"

namespace orbivane {

namespace {

constexpr int16_t kCentre = 127;
constexpr float kQuarterTurn = 90.0f;

int16_t Turned(int16_t along, uint8_t depth, const ViewCosines& view)
{
    const int16_t d = Checked16(along - kCentre);
    const int16_t dZ = Checked16(depth - kCentre);
    return RoundTo16((d * view.c0 + dZ * view.c90) + 127.0);
}

template <bool kVertical>
void Project(FrameStore& store, int32_t j, const ViewCosines& view)
{
    if constexpr (kVertical) {
        store.ScreenX[j] = Turned(store.PointX[j], store.PointZ[j], view);
        store.ScreenY[j] = Checked16(256 - store.PointY[j]);
    } else {
        const int16_t turnedY = Turned(store.PointY[j], store.PointZ[j], view);
        store.ScreenX[j] = store.PointX[j];
        store.ScreenY[j] = Checked16(255 - turnedY);
    }
}

// The projection of points 1 to count without a branch per point, so that the compiler can
// run several points at once: every range check goes into one flag, and when it is set the
// checked projection runs again from point 1 and fails where it must. The sums are far inside
// where RoundedToEven holds: the inputs are 16-bit and the cosines at most 1 in size.
template <bool kVertical>
void ProjectAll(FrameStore& store, int32_t count, const ViewCosines& view)
{
    int outOfRange = 0;
    for (int32_t j = 1; j <= count; ++j) {
        const int32_t along = (kVertical ? store.PointX[j] : store.PointY[j]) - kCentre;
        const int32_t depth = store.PointZ[j] - kCentre;
        const double v = (along * view.c0 + depth * view.c90) + 127.0;
        const int32_t turned = RoundedToEven(v);
        const int32_t other = kVertical ? 256 - store.PointY[j] : 255 - turned;
        outOfRange |= (along < INT16_MIN) | (turned < INT16_MIN) | (turned > INT16_MAX) |
            (other < INT16_MIN) | (other > INT16_MAX);
        store.ScreenX[j] = static_cast<int16_t>(kVertical ? turned : store.PointX[j]);
        store.ScreenY[j] = static_cast<int16_t>(other);
    }
    for (int32_t j = 1; outOfRange != 0 && j <= count; ++j)
        Project<kVertical>(store, j, view);
}

}  // namespace

ViewCosines::ViewCosines(float angle)
    : c0(std::cos(static_cast<double>(angle) * kDegreeFactor)),
      c90(std::cos(
          (static_cast<double>(angle) + static_cast<double>(kQuarterTurn)) * kDegreeFactor))
{
}

void ProjectPoint(FrameStore& store, int32_t j, float angle, uint8_t direction)
{
    ProjectPoint(store, j, ViewCosines(angle), direction);
}

void ProjectPoint(FrameStore& store, int32_t j, const ViewCosines& view, uint8_t direction)
{
    CheckPointIndex(j);
    if (VerticalAxis(direction))
        Project<true>(store, j, view);
    else
        Project<false>(store, j, view);
}

ProjectedView ProjectView(FrameStore& store, float angle, uint8_t direction)
{
    const int16_t count = std::max<int16_t>(store.PointCount, 0);
    CheckPointIndex(count);
    const ViewCosines view(angle);
    if (VerticalAxis(direction))
        ProjectAll<true>(store, count, view);
    else
        ProjectAll<false>(store, count, view);
    return ViewOfStore(store, count, store.PointStatus);
}

ProjectedView ProjectAtRest(FrameStore& store)
{
    const int16_t count = std::max<int16_t>(store.PointCount, 0);
    CheckPointIndex(count);
    for (int32_t j = 1; j <= count; ++j) {
        store.ScreenX[j] = RestScreenX(store.PointX[j]);
        store.ScreenY[j] = RestScreenY(store.PointY[j]);
    }
    return ViewOfStore(store, count, store.PointStatus);
}

ProjectedView ViewOfStore(const FrameStore& store, int16_t count, std::span<const uint8_t> status)
{
    const auto points = static_cast<size_t>(count) + 1;
    return {std::span(store.ScreenX).first(points), std::span(store.ScreenY).first(points),
        status.first(points), std::span(store.PointRed).first(points),
        std::span(store.PointGreen).first(points), std::span(store.PointBlue).first(points)};
}

}  // namespace orbivane
