#include "tool/settings.h"

#include <algorithm>

namespace orbivane {

bool IsFrameCount(int frames)
{
    return IsInRange(kFrameRange, frames);
}

bool IsRevolutions(int revolutions)
{
    return IsInRange(kRevolutionRange, revolutions);
}

bool IsFrameRate(int framesPerSecond)
{
    return IsInRange(kFrameRateRange, framesPerSecond);
}

void StepFrameCount(Settings& settings, int index)
{
    const int frames = index == 0 ? std::min(settings.FrameCount + kFrameStep, int {kMostFrames})
                                  : std::max(settings.FrameCount - kFrameStep, int {kFewestFrames});
    settings.FrameCount = static_cast<int16_t>(frames);
}

void StepRevolutions(Settings& settings, int index)
{
    if (index == 0 && settings.Revolutions < kMostRevolutions)
        ++settings.Revolutions;
    else if (index != 0 && settings.Revolutions > kFewestRevolutions)
        --settings.Revolutions;
}

void StepFrameRate(Settings& settings, int index)
{
    const int rate = index == 0 ? std::min(settings.FrameRate + 1, int {kFastestFrameRate})
                                : std::max(settings.FrameRate - 1, int {kSlowestFrameRate});
    settings.FrameRate = static_cast<int16_t>(rate);
}

}  // namespace orbivane
