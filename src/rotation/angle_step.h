#pragma once

#include <cstdint>

#include "ilda/numbers.h"
#include "rotation/direction.h"

namespace orbivane {

// Revolutions x 360 in 32 bits: every value the stepper offers (up to 255 x 360 = 91800)
// fits, where 16 bits would stop at 91 revolutions.
inline int32_t TurnDegrees(uint8_t revolutions)
{
    return revolutions * 360;
}

// The unrounded change of angle per view or frame.
inline double AngleStep(uint8_t revolutions, int32_t views)
{
    return static_cast<double>(TurnDegrees(revolutions)) / static_cast<double>(views);
}

// The angle one step further, summed in 64 bits and only the sum rounded to 32 bits.
inline float AdvanceAngle(float angle, double step, uint8_t direction)
{
    return ToSingle(TurnsDownwards(direction) ? angle - step : angle + step);
}

}  // namespace orbivane
