#include "rotation/fit.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "ilda/wide_loop.h"
#include "rotation/direction.h"

namespace orbivane {

namespace {

// How far inside the half-unit past an edge the farthest point is brought: far more than the
// rounding errors of the turn's sums (below 1e-10 of a unit at full resolution), far less
// than anything a picture shows.
constexpr double kMargin = 1.0 / (1 << 20);

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

FitFactor::Band BandOf(int32_t low, int32_t high)
{
    return {low - 0.5 + kMargin, high + 0.5 - kMargin};
}

// The least and the greatest of each turned coordinate less its pivot, unscaled, over
// points.
struct Reach {
    std::array<double, 3> low {kUnbounded, kUnbounded, kUnbounded};
    std::array<double, 3> high {-kUnbounded, -kUnbounded, -kUnbounded};
};

// The turned coordinates of one point less the pivot, as the turn sums them before it
// scales them and adds the pivot back: x', y' and, for a turn at full resolution, z'.
struct Offsets {
    double x, y, z;
};

template <TurnAxis kAxis>
inline Offsets OffsetsOf(double dX, double dY, double dZ, double c0, double c90)
{
    if constexpr (kAxis == TurnAxis::Vertical)
        return {dX * c0 + dZ * c90, dY, dZ * c0 - dX * c90};
    else if constexpr (kAxis == TurnAxis::Horizontal)
        return {dX, dY * c0 + dZ * c90, dZ * c0 - dY * c90};
    else
        return {dX * c0 - dY * c90, dY * c0 + dX * c90, dZ};
}

// Lanes of their own for the least and greatest values, so that the compiler keeps several
// points apart at once: a reduction into one value it would have to run point by point, as
// it may not reorder comparisons of doubles. The order does not change the result.
constexpr size_t kLanes = 8;

template <TurnAxis kAxis, bool kDepth>
ORBIVANE_WIDE_LOOP void ReachOf(size_t count, const int16_t* __restrict x,
    const int16_t* __restrict y, const int16_t* __restrict z, double c0, double c90, Pivot p,
    Reach& reach)
{
    double lowX[kLanes], lowY[kLanes], lowZ[kLanes];
    double highX[kLanes], highY[kLanes], highZ[kLanes];
    for (size_t k = 0; k < kLanes; ++k) {
        lowX[k] = lowY[k] = lowZ[k] = kUnbounded;
        highX[k] = highY[k] = highZ[k] = -kUnbounded;
    }
    const auto add = [&](size_t j, size_t k) {
        const Offsets o = OffsetsOf<kAxis>(x[j] - p.x, y[j] - p.y, z[j] - p.z, c0, c90);
        lowX[k] = std::min(lowX[k], o.x);
        highX[k] = std::max(highX[k], o.x);
        lowY[k] = std::min(lowY[k], o.y);
        highY[k] = std::max(highY[k], o.y);
        if constexpr (kDepth) {
            lowZ[k] = std::min(lowZ[k], o.z);
            highZ[k] = std::max(highZ[k], o.z);
        }
    };
    size_t j = 0;
    for (; j + kLanes <= count; j += kLanes)
        for (size_t k = 0; k < kLanes; ++k)
            add(j + k, k);
    for (size_t k = 0; j < count; ++j, ++k)
        add(j, k);
    for (size_t k = 0; k < kLanes; ++k) {
        reach.low[0] = std::min(reach.low[0], lowX[k]);
        reach.high[0] = std::max(reach.high[0], highX[k]);
        reach.low[1] = std::min(reach.low[1], lowY[k]);
        reach.high[1] = std::max(reach.high[1], highY[k]);
        reach.low[2] = std::min(reach.low[2], lowZ[k]);
        reach.high[2] = std::max(reach.high[2], highZ[k]);
    }
}

template <bool kDepth>
void ReachAlong(uint8_t direction, size_t count, const int16_t* x, const int16_t* y,
    const int16_t* z, const ViewCosines& view, const Pivot& p, Reach& reach)
{
    switch (AxisOf(direction)) {
    case TurnAxis::Vertical:
        return ReachOf<TurnAxis::Vertical, kDepth>(count, x, y, z, view.c0, view.c90, p, reach);
    case TurnAxis::Horizontal:
        return ReachOf<TurnAxis::Horizontal, kDepth>(count, x, y, z, view.c0, view.c90, p, reach);
    case TurnAxis::Picture:
        return ReachOf<TurnAxis::Picture, kDepth>(count, x, y, z, view.c0, view.c90, p, reach);
    }
}

}  // namespace

FitFactor::FitFactor(bool full, uint8_t direction, const Pivot& pivot)
    : full_(full), direction_(direction), pivot_(pivot)
{
    pivot_.scale = 1.0;
    if (full) {
        x_ = y_ = z_ = BandOf(INT16_MIN, INT16_MAX);
        return;
    }
    // The 8-bit turn writes ScreenX and ScreenY inside 1 to 254, and its Y upside down: 256
    // less the kept Y about the vertical axis, else 255 less the turned one. Z is not written.
    x_ = BandOf(1, 254);
    y_ = VerticalAxis(direction) ? BandOf(2, 255) : BandOf(1, 254);
    z_ = {-kUnbounded, kUnbounded};
}

void FitFactor::AddPoints(const int16_t* x, const int16_t* y, const int16_t* z, size_t count,
    const ViewCosines& view)
{
    if (count == 0)
        return;
    Reach reach;
    if (full_)
        ReachAlong<true>(direction_, count, x, y, z, view, pivot_, reach);
    else
        ReachAlong<false>(direction_, count, x, y, z, view, pivot_, reach);
    Limit(reach.low[0], reach.high[0], pivot_.x, x_);
    Limit(reach.low[1], reach.high[1], pivot_.y, y_);
    if (full_)
        Limit(reach.low[2], reach.high[2], pivot_.z, z_);
}

void FitFactor::AddStore(const FrameStore& store, const ViewCosines& view)
{
    const int32_t count = std::clamp<int32_t>(store.PointCount, 0, kMaxPoints);
    if (full_) {
        AddPoints(&store.FullX[1], &store.FullY[1], &store.FullZ[1], static_cast<size_t>(count),
            view);
        return;
    }
    // The depths of offset values are bytes.
    const std::vector<int16_t> z(store.PointZ.begin() + 1, store.PointZ.begin() + 1 + count);
    AddPoints(&store.PointX[1], &store.PointY[1], z.data(), static_cast<size_t>(count), view);
}

Pivot FitFactor::Fitted() const
{
    Pivot fitted = pivot_;
    fitted.scale = factor_;
    return fitted;
}

// A centre outside the band stays there at any scale, so it bounds nothing: such a point is
// held whatever the factor.
void FitFactor::Limit(double low, double high, double centre, const Band& band)
{
    if (!(centre > band.low && centre < band.high))
        return;
    if (high > 0.0)
        factor_ = std::min(factor_, (band.high - centre) / high);
    if (low < 0.0)
        factor_ = std::min(factor_, (band.low - centre) / low);
}

}  // namespace orbivane
