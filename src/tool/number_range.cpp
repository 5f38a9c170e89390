/*
 * Tests and corrects values against a range whose steps count from fewest, not from 0.
 */
#include "tool/number_range.h"

#include <algorithm>
#include <cassert>

namespace orbivane {

bool IsInRange(const NumberRange& range, int64_t value)
{
    return value >= range.fewest && value <= range.most && (value - range.fewest) % range.step == 0;
}

int BroughtIntoRange(const NumberRange& range, int64_t value)
{
    assert(range.step > 0 && range.fewest <= range.most);
    const int64_t held = std::clamp<int64_t>(value, range.fewest, range.most);
    // Adding half a step rounds to the nearest: for 10 to 100 by 20, 45 gives (35 + 10) / 20 = 2
    // steps, so 50.
    const int64_t steps = (held - range.fewest + range.step / 2) / range.step;
    const int64_t nearest = range.fewest + steps * range.step;
    // most may lie off the steps: in that range 100 rounds to 110 and falls back to 90.
    return static_cast<int>(nearest > range.most ? nearest - range.step : nearest);
}

int Stepped(const NumberRange& range, int value, int steps)
{
    return BroughtIntoRange(range, int64_t {value} + int64_t {steps} * range.step);
}

}  // namespace orbivane
