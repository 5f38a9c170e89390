#include "rotation/fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "ilda/codec.h"
#include "ilda/layout.h"
#include "ilda/wide_loop.h"
#include "rotation/direction.h"

namespace orbivane {

// Of each turned coordinate less its pivot, unscaled: x', y' and z'.
struct FitFactor::Reach {
    static constexpr double kUnbounded = std::numeric_limits<double>::infinity();
    std::array<double, 3> low {kUnbounded, kUnbounded, kUnbounded};
    std::array<double, 3> high {-kUnbounded, -kUnbounded, -kUnbounded};
};

namespace {

using Reach = FitFactor::Reach;

// How far inside the half-unit past an edge the farthest point is brought: far more than the
// rounding errors of the turn's sums (below 1e-10 of a unit at full resolution), far less
// than anything a picture shows.
constexpr double kMargin = 1.0 / (1 << 20);

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

FitFactor::Band BandOf(int32_t low, int32_t high)
{
    return {low - 0.5 + kMargin, high + 0.5 - kMargin};
}

// Where the points come from: arrays of 16-bit values (the store's, with the depths of
// offset values widened), or the records of a section, read as the store would hold them.
struct ArrayPoints {
    const int16_t* __restrict x;
    const int16_t* __restrict y;
    const int16_t* __restrict z;

    int32_t X(size_t j) const { return x[j]; }
    int32_t Y(size_t j) const { return y[j]; }
    int32_t Z(size_t j) const { return z[j]; }
};

template <const layout::Record& kRecord, bool kFull>
struct RecordPoints {
    const uint8_t* __restrict records;

    int32_t At(size_t j, size_t field) const
    {
        const uint8_t* value = records + kRecord.size * j + field;
        return kFull ? Signed16(value) : ConvertValue(*value);
    }
    int32_t X(size_t j) const { return At(j, kRecord.x); }
    int32_t Y(size_t j) const { return At(j, kRecord.y); }
    int32_t Z(size_t j) const { return kRecord.hasZ ? At(j, kRecord.z) : 0; }
};

// The turned coordinates of one point less the pivot, as the turn sums them before it
// scales them and adds the pivot back.
template <TurnAxis kAxis, typename T>
inline std::array<T, 3> TurnedOffsets(T dX, T dY, T dZ, T c0, T c90, T kept)
{
    if constexpr (kAxis == TurnAxis::Vertical)
        return {dX * c0 + dZ * c90, dY * kept, dZ * c0 - dX * c90};
    else if constexpr (kAxis == TurnAxis::Horizontal)
        return {dX * kept, dY * c0 + dZ * c90, dZ * c0 - dY * c90};
    else
        return {dX * c0 - dY * c90, dY * c0 + dX * c90, dZ * kept};
}

// At full resolution in doubles: the coordinates are too wide for whole numbers of 32 bits at
// the precision the factor needs. The least and greatest are kept in lanes of their own, so
// that the compiler runs several points at once: a reduction into one value it would run
// point by point, as it may not reorder comparisons of doubles. The order does not change the
// result.
constexpr size_t kLanes = 8;

template <TurnAxis kAxis, typename Points>
ORBIVANE_WIDE_LOOP void FullReachOf(
    size_t count, Points points, double c0, double c90, Pivot p, Reach& reach)
{
    std::array<std::array<double, kLanes>, 3> low, high;
    for (size_t a = 0; a < 3; ++a) {
        low[a].fill(kUnbounded);
        high[a].fill(-kUnbounded);
    }
    const auto add = [&](size_t j, size_t k) {
        const auto turned = TurnedOffsets<kAxis, double>(
            points.X(j) - p.x, points.Y(j) - p.y, points.Z(j) - p.z, c0, c90, 1.0);
        for (size_t a = 0; a < 3; ++a) {
            low[a][k] = std::min(low[a][k], turned[a]);
            high[a][k] = std::max(high[a][k], turned[a]);
        }
    };
    size_t j = 0;
    for (; j + kLanes <= count; j += kLanes)
        for (size_t k = 0; k < kLanes; ++k)
            add(j + k, k);
    for (size_t k = 0; j < count; ++j, ++k)
        add(j, k);
    for (size_t a = 0; a < 3; ++a)
        for (size_t k = 0; k < kLanes; ++k) {
            reach.low[a] = std::min(reach.low[a], low[a][k]);
            reach.high[a] = std::max(reach.high[a], high[a][k]);
        }
}

// At 8 bits in whole numbers, which the compiler runs eight points a register and reduces
// without lanes of its own: twice each offset value less twice the pivot (which may end in a
// half) is exact, and the cosines are taken in units of 2^-20. A turned coordinate in units
// of 2^-21 is then at most (508 + 508) x 2^20 in size, inside 32 bits, and off from its exact
// value by at most (508 + 508) / 2 of those units: kFixedError. Z is not written.
constexpr double kFixedUnit = 1 << 20;
constexpr double kFixedError = (508 + 508) / 2.0 / (2 * kFixedUnit);

template <TurnAxis kAxis, typename Points>
ORBIVANE_WIDE_LOOP void FixedReachOf(size_t count, Points points, int32_t c0, int32_t c90,
    std::array<int32_t, 3> twicePivot, std::array<int32_t, 4>& reach)
{
    int32_t lowX = INT32_MAX, highX = INT32_MIN, lowY = INT32_MAX, highY = INT32_MIN;
    for (size_t j = 0; j < count; ++j) {
        const auto turned = TurnedOffsets<kAxis, int32_t>(2 * points.X(j) - twicePivot[0],
            2 * points.Y(j) - twicePivot[1], 2 * points.Z(j) - twicePivot[2], c0, c90,
            int32_t {1} << 20);
        lowX = std::min(lowX, turned[0]);
        highX = std::max(highX, turned[0]);
        lowY = std::min(lowY, turned[1]);
        highY = std::max(highY, turned[1]);
    }
    reach = {lowX, highX, lowY, highY};
}

template <TurnAxis kAxis, typename Points>
void EightBitReach(
    size_t count, Points points, const ViewCosines& view, const Pivot& p, Reach& reach)
{
    const auto fixed = [](double cosine) {
        return static_cast<int32_t>(std::lround(cosine * kFixedUnit));
    };
    const auto twice = [](double centre) { return static_cast<int32_t>(2 * centre); };
    std::array<int32_t, 4> whole {};
    FixedReachOf<kAxis>(count, points, fixed(view.c0), fixed(view.c90),
        {twice(p.x), twice(p.y), twice(p.z)}, whole);
    constexpr double kUnit = 2 * kFixedUnit;
    reach.low[0] = whole[0] / kUnit - kFixedError;
    reach.high[0] = whole[1] / kUnit + kFixedError;
    reach.low[1] = whole[2] / kUnit - kFixedError;
    reach.high[1] = whole[3] / kUnit + kFixedError;
}

template <typename Points>
Reach ReachOf(bool full, uint8_t direction, size_t count, Points points, const ViewCosines& view,
    const Pivot& p)
{
    Reach reach;
    const auto along = [&]<TurnAxis kAxis>() {
        if (full)
            FullReachOf<kAxis>(count, points, view.c0, view.c90, p, reach);
        else
            EightBitReach<kAxis>(count, points, view, p, reach);
    };
    switch (AxisOf(direction)) {
    case TurnAxis::Vertical:
        along.template operator()<TurnAxis::Vertical>();
        break;
    case TurnAxis::Horizontal:
        along.template operator()<TurnAxis::Horizontal>();
        break;
    case TurnAxis::Picture:
        along.template operator()<TurnAxis::Picture>();
        break;
    }
    return reach;
}

template <const layout::Record& kRecord>
Reach ReachOfRecords(bool full, uint8_t direction, const uint8_t* records, size_t count,
    const ViewCosines& view, const Pivot& p)
{
    if (full)
        return ReachOf(full, direction, count, RecordPoints<kRecord, true> {records}, view, p);
    return ReachOf(full, direction, count, RecordPoints<kRecord, false> {records}, view, p);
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

void FitFactor::AddPoints(
    const int16_t* x, const int16_t* y, const int16_t* z, size_t count, const ViewCosines& view)
{
    if (count > 0)
        Lower(ReachOf(full_, direction_, count, ArrayPoints {x, y, z}, view, pivot_));
}

void FitFactor::AddRecords(
    const uint8_t* records, uint8_t formatCode, size_t count, const ViewCosines& view)
{
    if (count == 0)
        return;
    switch (formatCode) {
    case layout::kIndexed3D:
        return Lower(ReachOfRecords<layout::k3D>(full_, direction_, records, count, view, pivot_));
    case layout::kIndexed2D:
        return Lower(ReachOfRecords<layout::k2D>(full_, direction_, records, count, view, pivot_));
    case layout::kTrueColour3D:
        return Lower(
            ReachOfRecords<layout::k3DTrueColour>(full_, direction_, records, count, view, pivot_));
    default:
        return Lower(
            ReachOfRecords<layout::k2DTrueColour>(full_, direction_, records, count, view, pivot_));
    }
}

void FitFactor::AddStore(const FrameStore& store, const ViewCosines& view)
{
    const auto count = static_cast<size_t>(std::clamp<int32_t>(store.PointCount, 0, kMaxPoints));
    if (full_)
        return AddPoints(&store.FullX[1], &store.FullY[1], &store.FullZ[1], count, view);
    // The depths of offset values are bytes.
    std::array<int16_t, kMaxPoints> z;
    std::copy_n(store.PointZ.begin() + 1, count, z.begin());
    AddPoints(&store.PointX[1], &store.PointY[1], z.data(), count, view);
}

Pivot FitFactor::Fitted() const
{
    Pivot fitted = pivot_;
    fitted.scale = factor_;
    return fitted;
}

void FitFactor::Lower(const Reach& reach)
{
    Limit(reach.low[0], reach.high[0], pivot_.x, x_);
    Limit(reach.low[1], reach.high[1], pivot_.y, y_);
    if (full_)
        Limit(reach.low[2], reach.high[2], pivot_.z, z_);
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
