/*
 * Turns a projected view into laser samples, one per point and in the same order. Full-resolution
 * coordinates are taken as they are, while 8-bit ones are clamped, flipped in Y and widened to 16
 * bits.
 */
#include "tool/laser_frame.h"

#include <algorithm>

#include "ilda/codec.h"

namespace orbivane {

namespace {

constexpr int16_t kLowest = 1;
constexpr int16_t kHighest = 254;

// The 16-bit coordinate of a high byte written with a low byte of 0.
int16_t Coordinate(uint8_t highByte)
{
    // High bytes from 128 up become negative: 100 gives 25600, but 200 gives 51200, which is
    // -14336 as a signed value.
    return static_cast<int16_t>(static_cast<uint16_t>(highByte << 8));
}

idn::LaserSample Lit(const ProjectedView& view, size_t p, int16_t x, int16_t y)
{
    return {x, y, view.red[p], view.green[p], view.blue[p], 255};
}

}  // namespace

void LaserFrameOf(const ProjectedView& view, std::vector<idn::LaserSample>& samples)
{
    samples.clear();
    // Points start at index 1, so entry 0 is not counted. An empty view is caught first because
    // size() - 1 would wrap round.
    const size_t count = view.screenX.empty() ? 0 : view.screenX.size() - 1;
    const bool full = !view.fullX.empty();
    for (size_t p = 1; p <= count; ++p) {
        if (full) {
            const bool dark = IsBlanked(view.status[p]);
            samples.push_back(dark ? idn::LaserSample {view.fullX[p], view.fullY[p]}
                                   : Lit(view, p, view.fullX[p], view.fullY[p]));
            continue;
        }
        // As the writer puts a turned 8-bit point: clamped into the square, Y upwards.
        const int16_t x = std::clamp(view.screenX[p], kLowest, kHighest);
        const int16_t y = std::clamp(view.screenY[p], kLowest, kHighest);
        // A point moved by the clamp goes dark at the edge: an x of 300 becomes 254, and an x of 0
        // becomes 1.
        const bool clamped = x != view.screenX[p] || y != view.screenY[p];
        const int16_t laserX = Coordinate(ConvertValueSave(x));
        // The flip keeps Y within the clamped range: 1 becomes 254 and 254 becomes 1.
        const int16_t laserY = Coordinate(ConvertValueSave(static_cast<int16_t>(255 - y)));
        const bool dark = clamped || IsBlanked(view.status[p]);
        samples.push_back(dark ? idn::LaserSample {laserX, laserY} : Lit(view, p, laserX, laserY));
    }
}

}  // namespace orbivane
