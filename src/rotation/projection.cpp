#include "rotation/projection.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "ilda/numbers.h"
#include "ilda/wide_loop.h"
#include "rotation/direction.h"

namespace orbivane {

namespace {

constexpr float kQuarterTurn = 90.0f;

// A coordinate less its pivot; with the pivot at 127 this is the checked 16-bit difference
// of old, exact in 64 bits, and halves of a picture's centre stay exact too.
double Difference(int32_t value, double centre)
{
    const double difference = value - centre;
    if (difference < INT16_MIN || difference > INT16_MAX)
        ThrowOverflow("does not fit 16 bits", difference);
    return difference;
}

// The turned X on the picture axis, and the turned value of the other axes: the two
// products added first, then the centre.
double TurnedAlong(double along, double depth, double c0, double c90, double centre)
{
    return (along * c0 + depth * c90) + centre;
}

double TurnedX(double dX, double dY, double c0, double c90, double centre)
{
    return (dX * c0 - dY * c90) + centre;
}

// A coordinate that the turn keeps, scaled about its pivot; with the scale at 1 the sum is
// the value itself.
double Kept(int32_t value, double centre, double scale)
{
    return (value - centre) * scale + centre;
}

// The cosines with the pivot's scale in them, so that a scaled turn costs a view no more:
// multiplied by 1 they stay as they are.
ViewCosines ScaledCosines(const ViewCosines& view, double scale)
{
    ViewCosines scaled = view;
    scaled.c0 = view.c0 * scale;
    scaled.c90 = view.c90 * scale;
    return scaled;
}

template <TurnAxis kAxis>
void Project(FrameStore& store, int32_t j, const ViewCosines& view, const Pivot& p)
{
    const ViewCosines scaled = ScaledCosines(view, p.scale);
    const double c0 = scaled.c0;
    const double c90 = scaled.c90;
    if constexpr (kAxis == TurnAxis::Vertical) {
        const double dX = Difference(store.PointX[j], p.x);
        const double dZ = Difference(store.PointZ[j], p.z);
        store.ScreenX[j] = RoundTo16(TurnedAlong(dX, dZ, c0, c90, p.x));
        store.ScreenY[j] = Checked16(256 - RoundTo16(Kept(store.PointY[j], p.y, p.scale)));
    } else if constexpr (kAxis == TurnAxis::Horizontal) {
        const double dY = Difference(store.PointY[j], p.y);
        const double dZ = Difference(store.PointZ[j], p.z);
        const int16_t turnedY = RoundTo16(TurnedAlong(dY, dZ, c0, c90, p.y));
        store.ScreenX[j] = RoundTo16(Kept(store.PointX[j], p.x, p.scale));
        store.ScreenY[j] = Checked16(255 - turnedY);
    } else {
        const double dX = Difference(store.PointX[j], p.x);
        const double dY = Difference(store.PointY[j], p.y);
        const int16_t turnedY = RoundTo16(TurnedAlong(dY, dX, c0, c90, p.y));
        store.ScreenX[j] = RoundTo16(TurnedX(dX, dY, c0, c90, p.x));
        store.ScreenY[j] = Checked16(255 - turnedY);
    }
}

int OutsideDifference(double difference)
{
    return (difference < INT16_MIN) | (difference > INT16_MAX);
}

int Outside16(int32_t value)
{
    return (value < INT16_MIN) | (value > INT16_MAX);
}

// The projection of points 1 to count without a branch per point, so that the compiler can
// run several points at once: every range check goes into one flag, and when it is set the
// checked projection runs again from point 1 and fails where it must. The sums are far inside
// where RoundedToEven holds: the differences are checked to 16 bits and the cosines are at
// most 1 in size. The cosines and the pivot are copied, so that no store through the byte
// arrays can make the compiler read them again for every point. kScaled scales the kept
// coordinate too, which an unscaled turn passes through as it is.
template <TurnAxis kAxis, bool kScaled>
ORBIVANE_WIDE_LOOP void ProjectAll(
    FrameStore& store, int32_t count, const ViewCosines& view, const Pivot& pivot)
{
    const ViewCosines scaled = ScaledCosines(view, pivot.scale);
    const double c0 = scaled.c0;
    const double c90 = scaled.c90;
    const Pivot p = pivot;
    int outOfRange = 0;
    for (int32_t j = 1; j <= count; ++j) {
        const double dX = store.PointX[j] - p.x;
        const double dY = store.PointY[j] - p.y;
        const double dZ = store.PointZ[j] - p.z;
        int32_t screenX = store.PointX[j];
        int32_t screenY = 0;
        if constexpr (kAxis == TurnAxis::Vertical) {
            screenX = RoundedToEven(TurnedAlong(dX, dZ, c0, c90, p.x));
            const int32_t keptY =
                kScaled ? RoundedToEven(Kept(store.PointY[j], p.y, p.scale)) : store.PointY[j];
            screenY = 256 - keptY;
            outOfRange |= OutsideDifference(dX) | OutsideDifference(dZ);
        } else if constexpr (kAxis == TurnAxis::Horizontal) {
            if constexpr (kScaled)
                screenX = RoundedToEven(Kept(store.PointX[j], p.x, p.scale));
            const int32_t turnedY = RoundedToEven(TurnedAlong(dY, dZ, c0, c90, p.y));
            screenY = 255 - turnedY;
            outOfRange |= OutsideDifference(dY) | OutsideDifference(dZ) | Outside16(turnedY);
        } else {
            screenX = RoundedToEven(TurnedX(dX, dY, c0, c90, p.x));
            const int32_t turnedY = RoundedToEven(TurnedAlong(dY, dX, c0, c90, p.y));
            screenY = 255 - turnedY;
            outOfRange |= OutsideDifference(dX) | OutsideDifference(dY) | Outside16(turnedY);
        }
        outOfRange |= Outside16(screenX) | Outside16(screenY);
        store.ScreenX[j] = static_cast<int16_t>(screenX);
        store.ScreenY[j] = static_cast<int16_t>(screenY);
    }
    for (int32_t j = 1; outOfRange != 0 && j <= count; ++j)
        Project<kAxis>(store, j, view, p);
}

template <TurnAxis kAxis>
void ProjectAllAt(FrameStore& store, int32_t count, const ViewCosines& view, const Pivot& pivot)
{
    if (pivot.scale == 1.0)
        ProjectAll<kAxis, false>(store, count, view, pivot);
    else
        ProjectAll<kAxis, true>(store, count, view, pivot);
}

}  // namespace

ViewCosines::ViewCosines(float angle)
    : c0(std::cos(static_cast<double>(angle) * kDegreeFactor)),
      c90(std::cos(
          (static_cast<double>(angle) + static_cast<double>(kQuarterTurn)) * kDegreeFactor))
{
}

void ProjectPoint(FrameStore& store, int32_t j, float angle, uint8_t direction, const Pivot& pivot)
{
    ProjectPoint(store, j, ViewCosines(angle), direction, pivot);
}

void ProjectPoint(
    FrameStore& store, int32_t j, const ViewCosines& view, uint8_t direction, const Pivot& pivot)
{
    CheckPointIndex(j);
    switch (AxisOf(direction)) {
    case TurnAxis::Vertical:
        return Project<TurnAxis::Vertical>(store, j, view, pivot);
    case TurnAxis::Horizontal:
        return Project<TurnAxis::Horizontal>(store, j, view, pivot);
    case TurnAxis::Picture:
        return Project<TurnAxis::Picture>(store, j, view, pivot);
    }
}

ProjectedView ProjectView(FrameStore& store, float angle, uint8_t direction, const Pivot& pivot)
{
    const int16_t count = std::max<int16_t>(store.PointCount, 0);
    CheckPointIndex(count);
    const ViewCosines view(angle);
    switch (AxisOf(direction)) {
    case TurnAxis::Vertical:
        ProjectAllAt<TurnAxis::Vertical>(store, count, view, pivot);
        break;
    case TurnAxis::Horizontal:
        ProjectAllAt<TurnAxis::Horizontal>(store, count, view, pivot);
        break;
    case TurnAxis::Picture:
        ProjectAllAt<TurnAxis::Picture>(store, count, view, pivot);
        break;
    }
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
    ProjectedView view = ViewOfStore(store, count, store.PointStatus);
    view.fullX = std::span(store.FullX).first(view.screenX.size());
    view.fullY = std::span(store.FullY).first(view.screenY.size());
    return view;
}

ProjectedView ViewOfStore(const FrameStore& store, int16_t count, std::span<const uint8_t> status)
{
    const auto points = static_cast<size_t>(count) + 1;
    return {std::span(store.ScreenX).first(points), std::span(store.ScreenY).first(points),
        status.first(points), std::span(store.PointRed).first(points),
        std::span(store.PointGreen).first(points), std::span(store.PointBlue).first(points)};
}

}  // namespace orbivane
