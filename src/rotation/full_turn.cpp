#include "rotation/full_turn.h"

#include <algorithm>
#include <cassert>

#include "ilda/numbers.h"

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

// The turn of one point, shared by both forms: `along` is x about the vertical axis and y
// about the horizontal one; the other of the two is kept.
struct Turn {
    int16_t along;
    int16_t depth;
    uint8_t clamped;
};

// The sums are at most 2 x 32768 in size, far inside where RoundedToEven holds. Widened to
// 32 bits before the conversion, which the compiler runs several points at once
// only from 32-bit integers.
inline Turn TurnAlong(int16_t along, int16_t depth, const ViewCosines& view)
{
    const double a = int32_t {along};
    const double d = int32_t {depth};
    const int32_t turned = RoundedToEven(a * view.c0 + d * view.c90);
    const int32_t turnedDepth = RoundedToEven(d * view.c0 - a * view.c90);
    return {Held(turned), Held(turnedDepth), Outside(turned)};
}

// A loop over plain pointers that do not overlap, and cosines by value: the flags are bytes,
// which may alias anything, so through spans and a reference the compiler would reload
// pointers and cosines for every point, or check overlaps at run time.
template <bool kVertical>
void TurnRun(size_t count, const int16_t* __restrict inX, const int16_t* __restrict inY,
    const int16_t* __restrict inZ, ViewCosines view, int16_t* __restrict outX,
    int16_t* __restrict outY, int16_t* __restrict outZ, uint8_t* __restrict clamped)
{
    for (size_t j = 0; j < count; ++j) {
        const int16_t x = inX[j];
        const int16_t y = inY[j];
        const Turn turn = TurnAlong(kVertical ? x : y, inZ[j], view);
        outX[j] = kVertical ? turn.along : x;
        outY[j] = kVertical ? y : turn.along;
        outZ[j] = turn.depth;
        clamped[j] = turn.clamped;
    }
}

template <bool kVertical>
void TurnAll(const FullCoordinates& points, const ViewCosines& view, const TurnedCoordinates& out)
{
    TurnRun<kVertical>(points.x.size(), points.x.data(), points.y.data(), points.z.data(), view,
        out.x.data(), out.y.data(), out.z.data(), out.clamped.data());
}

}  // namespace

TurnedPoint TurnFullPoint(const FullPoint& point, const ViewCosines& view, uint8_t direction)
{
    if (VerticalAxis(direction)) {
        const Turn turn = TurnAlong(point.x, point.z, view);
        return {turn.along, point.y, turn.depth, turn.clamped};
    }
    const Turn turn = TurnAlong(point.y, point.z, view);
    return {point.x, turn.along, turn.depth, turn.clamped};
}

void TurnFullFrame(const FullCoordinates& points, const ViewCosines& view, uint8_t direction,
    const TurnedCoordinates& turned)
{
    [[maybe_unused]] const size_t count = points.x.size();
    assert(points.y.size() == count && points.z.size() == count);
    assert(turned.x.size() == count && turned.y.size() == count && turned.z.size() == count &&
        turned.clamped.size() == count);
    if (VerticalAxis(direction))
        TurnAll<true>(points, view, turned);
    else
        TurnAll<false>(points, view, turned);
}

}  // namespace orbivane
