#include "rotation/full_turn.h"

#include <algorithm>
#include <cassert>

#include "ilda/numbers.h"
#include "ilda/wide_loop.h"

namespace orbivane {

namespace {

int16_t Held(int32_t value)
{
    return static_cast<int16_t>(
        std::min(std::max(value, int32_t {INT16_MIN}), int32_t {INT16_MAX}));
}

uint8_t Outside(int32_t value)
{
    return static_cast<uint8_t>((value < INT16_MIN) | (value > INT16_MAX));
}

// The turn of one point about the vertical or the horizontal axis: `along` is x about the
// vertical axis and y about the horizontal one; the other of the two is kept.
struct Turn {
    int16_t along;
    int16_t depth;
    uint8_t clamped;
};

// The sums are at most 4 x 32768 in size, far inside where RoundedToEven holds. Widened to
// 32 bits before the conversion, which the compiler runs several points at once only from
// 32-bit integers. With the pivot at 0 the differences are the coordinates themselves and
// adding the pivot changes no sum, so the centre of space turns as it always did.
inline Turn TurnAlong(
    int16_t along, int16_t depth, double c0, double c90, double alongCentre, double depthCentre)
{
    const double a = int32_t {along} - alongCentre;
    const double d = int32_t {depth} - depthCentre;
    const int32_t turned = RoundedToEven((a * c0 + d * c90) + alongCentre);
    const int32_t turnedDepth = RoundedToEven((d * c0 - a * c90) + depthCentre);
    return {Held(turned), Held(turnedDepth), Outside(turned)};
}

// A coordinate that the turn keeps, scaled about its centre; with the scale at 1 the sum is the
// value itself. It stays between the value and the centre, so inside 16 bits.
inline int16_t KeptAt(int16_t value, double centre, double scale)
{
    return Held(RoundedToEven((int32_t {value} - centre) * scale + centre));
}

// The turn in the picture's plane: x and y turn, z is kept.
struct PlaneTurn {
    int16_t x;
    int16_t y;
    uint8_t clamped;
};

inline PlaneTurn TurnInPlane(int16_t x, int16_t y, double c0, double c90, const Pivot& p)
{
    const double dX = int32_t {x} - p.x;
    const double dY = int32_t {y} - p.y;
    const int32_t turnedX = RoundedToEven((dX * c0 - dY * c90) + p.x);
    const int32_t turnedY = RoundedToEven((dY * c0 + dX * c90) + p.y);
    return {
        Held(turnedX), Held(turnedY), static_cast<uint8_t>(Outside(turnedX) | Outside(turnedY))};
}

// A loop over plain pointers that do not overlap, and cosines and pivot by value: the flags
// are bytes, which may alias anything, so through spans and references the compiler would
// reload pointers, cosines and pivot for every point, or check overlaps at run time. The
// pivot's scale is in the cosines; kScaled scales the kept coordinate too, which an unscaled
// turn passes through as it is.
template <TurnAxis kAxis, bool kScaled>
ORBIVANE_WIDE_LOOP void TurnRun(size_t count, const int16_t* __restrict inX,
    const int16_t* __restrict inY, const int16_t* __restrict inZ, ViewCosines view, Pivot p,
    int16_t* __restrict outX, int16_t* __restrict outY, int16_t* __restrict outZ,
    uint8_t* __restrict clamped)
{
    const double c0 = view.c0 * p.scale;
    const double c90 = view.c90 * p.scale;
    const double scale = p.scale;
    for (size_t j = 0; j < count; ++j) {
        const int16_t x = inX[j];
        const int16_t y = inY[j];
        const int16_t z = inZ[j];
        if constexpr (kAxis == TurnAxis::Picture) {
            const PlaneTurn turn = TurnInPlane(x, y, c0, c90, p);
            outX[j] = turn.x;
            outY[j] = turn.y;
            outZ[j] = kScaled ? KeptAt(z, p.z, scale) : z;
            clamped[j] = turn.clamped;
        } else {
            constexpr bool kVertical = kAxis == TurnAxis::Vertical;
            const Turn turn = TurnAlong(kVertical ? x : y, z, c0, c90, kVertical ? p.x : p.y, p.z);
            const int16_t kept = kVertical ? y : x;
            const int16_t keptTurned = kScaled ? KeptAt(kept, kVertical ? p.y : p.x, scale) : kept;
            outX[j] = kVertical ? turn.along : keptTurned;
            outY[j] = kVertical ? keptTurned : turn.along;
            outZ[j] = turn.depth;
            clamped[j] = turn.clamped;
        }
    }
}

template <TurnAxis kAxis>
void TurnAll(const FullCoordinates& points, const ViewCosines& view, const Pivot& pivot,
    const TurnedCoordinates& out)
{
    const auto run = pivot.scale == 1.0 ? TurnRun<kAxis, false> : TurnRun<kAxis, true>;
    run(points.x.size(), points.x.data(), points.y.data(), points.z.data(), view, pivot,
        out.x.data(), out.y.data(), out.z.data(), out.clamped.data());
}

}  // namespace

TurnedPoint TurnFullPoint(
    const FullPoint& point, const ViewCosines& view, uint8_t direction, const Pivot& pivot)
{
    const double c0 = view.c0 * pivot.scale;
    const double c90 = view.c90 * pivot.scale;
    switch (AxisOf(direction)) {
    case TurnAxis::Vertical: {
        const Turn turn = TurnAlong(point.x, point.z, c0, c90, pivot.x, pivot.z);
        return {turn.along, KeptAt(point.y, pivot.y, pivot.scale), turn.depth, turn.clamped};
    }
    case TurnAxis::Horizontal: {
        const Turn turn = TurnAlong(point.y, point.z, c0, c90, pivot.y, pivot.z);
        return {KeptAt(point.x, pivot.x, pivot.scale), turn.along, turn.depth, turn.clamped};
    }
    case TurnAxis::Picture:
        break;
    }
    const PlaneTurn turn = TurnInPlane(point.x, point.y, c0, c90, pivot);
    return {turn.x, turn.y, KeptAt(point.z, pivot.z, pivot.scale), turn.clamped};
}

void TurnFullFrame(const FullCoordinates& points, const ViewCosines& view, uint8_t direction,
    const TurnedCoordinates& turned, const Pivot& pivot)
{
    [[maybe_unused]] const size_t count = points.x.size();
    assert(points.y.size() == count && points.z.size() == count);
    assert(turned.x.size() == count && turned.y.size() == count && turned.z.size() == count &&
        turned.clamped.size() == count);
    switch (AxisOf(direction)) {
    case TurnAxis::Vertical:
        return TurnAll<TurnAxis::Vertical>(points, view, pivot, turned);
    case TurnAxis::Horizontal:
        return TurnAll<TurnAxis::Horizontal>(points, view, pivot, turned);
    case TurnAxis::Picture:
        return TurnAll<TurnAxis::Picture>(points, view, pivot, turned);
    }
}

}  // namespace orbivane
