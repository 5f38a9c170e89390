// The view shown of a frame turned at full resolution.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "ilda/codec.h"
#include "rotation/direction.h"
#include "rotation/full_view.h"
#include "rotation/projection.h"

namespace orbivane {
namespace {

// Where the load shows a 16-bit coordinate: by its high byte as an offset value.
int16_t ShownX(int16_t value)
{
    return RestScreenX(ConvertValue(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8)));
}

int16_t ShownY(int16_t value)
{
    return RestScreenY(ConvertValue(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8)));
}

class FullViewTest : public ::testing::Test {
protected:
    std::unique_ptr<FrameStore> store = std::make_unique<FrameStore>();
    std::unique_ptr<FullView> room = std::make_unique<FullView>();
};

// Every 16-bit value, in frames of the most points: X stands still in a turn about the
// horizontal axis and Y in one about the vertical axis, so each is shown as the load shows it.
TEST_F(FullViewTest, EveryCoordinateIsShownByItsHighByteAsTheLoadShowsIt)
{
    constexpr int32_t kValues = 1 << 16;
    for (int32_t start = 0; start < kValues; start += kMaxPoints) {
        const int32_t count = std::min(kMaxPoints, kValues - start);
        store->PointCount = static_cast<int16_t>(count);
        for (int32_t j = 1; j <= count; ++j) {
            const auto value = static_cast<int16_t>(INT16_MIN + start + j - 1);
            store->FullX[j] = value;
            store->FullY[j] = value;
            store->FullZ[j] = 0;
        }
        ProjectFullView(*store, *room, 0.0f, kDown);
        for (int32_t j = 1; j <= count; ++j)
            ASSERT_EQ(store->ScreenX[j], ShownX(store->FullX[j])) << "x " << store->FullX[j];
        ProjectFullView(*store, *room, 0.0f, kRight);
        for (int32_t j = 1; j <= count; ++j)
            ASSERT_EQ(store->ScreenY[j], ShownY(store->FullY[j])) << "y " << store->FullY[j];
    }
}

// A point held at a 16-bit edge is shown blanked, whatever its status; every other point
// keeps its status, every bit of it.
TEST_F(FullViewTest, AHeldPointIsShownBlankedAndTheOthersKeepTheirStatus)
{
    constexpr std::array<int16_t, 7> kCoordinates {INT16_MIN, -20000, -1, 0, 1, 20000, INT16_MAX};
    constexpr std::array<uint8_t, 4> kStatuses {0, 64, 128, 0xbf};
    int32_t count = 0;
    for (const int16_t x : kCoordinates)
        for (const int16_t z : kCoordinates)
            for (const uint8_t status : kStatuses) {
                ++count;
                store->FullX[count] = x;
                store->FullY[count] = static_cast<int16_t>(count);
                store->FullZ[count] = z;
                store->PointStatus[count] = status;
            }
    store->PointCount = static_cast<int16_t>(count);
    const ProjectedView view = ProjectFullView(*store, *room, 45.0f, kRight);
    ASSERT_EQ(view.status.size(), static_cast<size_t>(count) + 1);
    int32_t held = 0;
    for (int32_t j = 1; j <= count; ++j) {
        const bool clamped = room->turned.clamped[j] != 0;
        held += clamped;
        EXPECT_EQ(view.status[j], clamped ? kBlankingBit : store->PointStatus[j]) << "point " << j;
        EXPECT_EQ(store->ScreenX[j], ShownX(room->turned.x[j])) << "point " << j;
        EXPECT_EQ(store->ScreenY[j], ShownY(room->turned.y[j])) << "point " << j;
    }
    EXPECT_GT(held, 0);
    EXPECT_LT(held, count);
}

}  // namespace
}  // namespace orbivane
