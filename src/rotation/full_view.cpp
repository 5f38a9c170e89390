#include "rotation/full_view.h"

#include <algorithm>
#include <span>

#include "ilda/wide_loop.h"
#include "rotation/full_turn.h"
#include "rotation/projection.h"

namespace orbivane {

namespace {

// ConvertValue of the high byte of value, without the branch that keeps the compiler from
// running several points at once: the high byte as a signed number s is -128..127, and
// ConvertValue gives s + 127 for s >= 0 and s + 256 - 127 below.
int16_t OffsetOfHighByte(int16_t value)
{
    const int32_t s = value >> 8;
    return static_cast<int16_t>(s + 127 + ((s >> 7) & 2));
}

// The status a turned point is shown with: its own, or the blanking bit alone where it was
// held at a 16-bit edge.
uint8_t ShownStatus(uint8_t status, uint8_t clamped)
{
    const auto held = static_cast<uint8_t>(-static_cast<int32_t>(clamped != 0));
    return static_cast<uint8_t>((status & ~held) | (kBlankingBit & held));
}

// The turned points as shown, over plain pointers that do not overlap: the statuses are
// bytes, which may alias anything, so through the store and the room the compiler would
// read every array's place again for each point and run them one at a time.
ORBIVANE_WIDE_LOOP void ShowTurned(size_t count, const int16_t* __restrict x,
    const int16_t* __restrict y, const uint8_t* __restrict clamped,
    const uint8_t* __restrict status, int16_t* __restrict screenX, int16_t* __restrict screenY,
    uint8_t* __restrict shown)
{
    for (size_t j = 0; j < count; ++j) {
        screenX[j] = RestScreenX(OffsetOfHighByte(x[j]));
        screenY[j] = RestScreenY(OffsetOfHighByte(y[j]));
        shown[j] = ShownStatus(status[j], clamped[j]);
    }
}

}  // namespace

ProjectedView ProjectFullView(
    FrameStore& store, FullView& room, float angle, uint8_t direction, const Pivot& pivot)
{
    const int16_t count = std::max<int16_t>(store.PointCount, 0);
    CheckPointIndex(count);
    const auto points = [n = static_cast<size_t>(count)](
                            auto& values) { return std::span(values).subspan(1, n); };
    TurnedFrame& turned = room.turned;
    TurnFullFrame({points(store.FullX), points(store.FullY), points(store.FullZ)},
        ViewCosines(angle), direction,
        {points(turned.x), points(turned.y), points(turned.z), points(turned.clamped)}, pivot);
    ShowTurned(static_cast<size_t>(count), &turned.x[1], &turned.y[1], &turned.clamped[1],
        &store.PointStatus[1], &store.ScreenX[1], &store.ScreenY[1], &room.status[1]);
    ProjectedView view = ViewOfStore(store, count, room.status);
    view.fullX = std::span(turned.x).first(view.screenX.size());
    view.fullY = std::span(turned.y).first(view.screenY.size());
    return view;
}

}  // namespace orbivane
