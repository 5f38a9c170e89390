#include "rotation/full_view.h"

#include <algorithm>
#include <span>

#include "ilda/codec.h"
#include "rotation/full_turn.h"
#include "rotation/projection.h"

namespace orbivane {

namespace {

uint8_t HighByte(int16_t value)
{
    return static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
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
    for (int32_t j = 1; j <= count; ++j) {
        store.ScreenX[j] = RestScreenX(ConvertValue(HighByte(turned.x[j])));
        store.ScreenY[j] = RestScreenY(ConvertValue(HighByte(turned.y[j])));
        room.status[j] = turned.clamped[j] != 0 ? kBlankingBit : store.PointStatus[j];
    }
    return ViewOfStore(store, count, room.status);
}

}  // namespace orbivane
