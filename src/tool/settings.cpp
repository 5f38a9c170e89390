/*
 * Checks number settings against their ranges, and turns stored frame choices, where kLastOfFile
 * may stand for the end, into real frame numbers of a given file.
 */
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

bool IsScanRate(int pointsPerSecond)
{
    return IsInRange(kScanRateRange, pointsPerSecond);
}

BeyondTheFile::BeyondTheFile(int32_t frames)
    : RunTimeFailure(
          "the file has " + std::to_string(frames) + (frames == 1 ? " frame" : " frames"))
{
}

int32_t ChosenFrame(int32_t frame, int32_t frames)
{
    // kLastOfFile is 0, so it passes this test and is replaced below: with 40 frames, 0 gives 40
    // and 41 throws.
    if (frame > frames)
        throw BeyondTheFile(frames);
    return frame == kLastOfFile ? frames : frame;
}

FrameRange ChosenRange(const Settings& settings, int32_t frames)
{
    // To is resolved first so that From is held against a real number: From 5 with To at
    // kLastOfFile throws for 3 frames.
    const int32_t to = ChosenFrame(settings.To, frames);
    if (settings.From > to)
        throw BeyondTheFile(frames);
    return {settings.From, to};
}

NumberRange FrameNumberRange(int32_t frames)
{
    return {kFirstFrame, frames, 1};
}

// To must be a real frame number by now; kLastOfFile would put the upper end at 0, below
// kFirstFrame.
NumberRange FromRange(const Settings& settings)
{
    return {kFirstFrame, settings.To, 1};
}

NumberRange ToRange(const Settings& settings, int32_t frames)
{
    return {settings.From, frames, 1};
}

void ChooseWholeFile(Settings& settings, int32_t frames)
{
    settings.Frame = frames;
    settings.From = kFirstFrame;
    settings.To = frames;
}

}  // namespace orbivane
