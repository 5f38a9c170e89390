#include "rotation/projection.h"

#include <cmath>

#include "ilda/numbers.h"
#include "rotation/angle_step.h"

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

bool VerticalAxis(uint8_t direction)
{
    return direction == kRight || direction == kLeft;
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
    if (VerticalAxis(direction)) {
        store.ScreenX[j] = Turned(store.PointX[j], store.PointZ[j], view);
        store.ScreenY[j] = Checked16(256 - store.PointY[j]);
    } else {
        const int16_t turnedY = Turned(store.PointY[j], store.PointZ[j], view);
        store.ScreenX[j] = store.PointX[j];
        store.ScreenY[j] = Checked16(255 - turnedY);
    }
}

void DrawView(FrameStore& store, WindowPort& window, float angle, uint8_t direction)
{
    window.ClearPreview();
    const ViewCosines view(angle);
    const int16_t count = store.PointCount;
    int penX = 0;
    int penY = 0;
    for (int32_t j = 1; j <= count; ++j) {
        ProjectPoint(store, j, view, direction);
        const int x = store.ScreenX[j];
        const int y = store.ScreenY[j];
        if (j == 1) {
            penX = x;
            penY = y;
        }
        if (store.PointStatus[j] == 0)
            window.DrawLine(penX, penY, x, y);
        penX = x;
        penY = y;
    }
}

}  // namespace orbivane
