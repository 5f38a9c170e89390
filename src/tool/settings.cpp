#include "tool/settings.h"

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

bool IsPictureSize(int pixels)
{
    return IsInRange(kPictureSizeRange, pixels);
}

bool IsPictureRate(int imagesPerSecond)
{
    return IsInRange(kPictureRateRange, imagesPerSecond);
}

}  // namespace orbivane
