/*
 * Moves the frame count and the revolutions one step up or down within their limits.
 */
#include "app/settings.h"

#include <algorithm>

namespace orbivane {

void StepFrameCount(Settings& settings, int index)
{
    // Clamped as an int before the cast narrows it: 995 goes up to 1000, 15 down to 10.
    const int frames = index == 0 ? std::min(settings.FrameCount + kFrameStep, int {kMostFrames})
                                  : std::max(settings.FrameCount - kFrameStep, int {kFewestFrames});
    settings.FrameCount = static_cast<int16_t>(frames);
}

void StepRevolutions(Settings& settings, int index)
{
    if (index == 0 && settings.Revolutions < kMostRevolutions)
        ++settings.Revolutions;
    else if (index != 0 && settings.Revolutions > 1)
        --settings.Revolutions;
}

}  // namespace orbivane
