#include "tool/settings.h"

#include <algorithm>

namespace orbivane {

bool IsFrameCount(int frames)
{
    return frames >= kFewestFrames && frames <= kMostFrames && frames % kFrameStep == 0;
}

bool IsRevolutions(int revolutions)
{
    return revolutions >= kFewestRevolutions && revolutions <= kMostRevolutions;
}

bool IsFrameRate(int framesPerSecond)
{
    return framesPerSecond >= kSlowestFrameRate && framesPerSecond <= kFastestFrameRate;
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
