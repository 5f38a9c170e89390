#pragma once

#include <cstdint>

#include "rotation/angle_step.h"
#include "tool/settings.h"

namespace orbivane {

// The angle that frame `frame` of a sequence walk is turned by. The frames of the range turn
// one step further each, the step being Revolutions x 360 over the range's length, summed
// in `angle` from 0; every other frame stands at angle 0.
inline float SequenceAngle(const Settings& settings, FrameRange range, int32_t frame, float& angle)
{
    if (!range.Contains(frame))
        return 0.0f;
    angle =
        AdvanceAngle(angle, AngleStep(settings.Revolutions, range.Length()), settings.Direction);
    return angle;
}

}  // namespace orbivane
