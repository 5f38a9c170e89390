#pragma once

#include <cstdint>
#include <string>

#include "rotation/direction.h"
#include "tool/number_range.h"

namespace orbivane {

// The limits and defaults of the settings, for the window and the batch program alike.
inline constexpr int16_t kFewestFrames = 10;
inline constexpr int16_t kMostFrames = 1000;
inline constexpr int16_t kFrameStep = 10;
inline constexpr int16_t kDefaultFrames = 200;
inline constexpr uint8_t kFewestRevolutions = 1;
inline constexpr uint8_t kMostRevolutions = 255;
inline constexpr uint8_t kDefaultRevolutions = 1;
inline constexpr int16_t kSlowestFrameRate = 1;
inline constexpr int16_t kFastestFrameRate = 240;
inline constexpr int16_t kDefaultFrameRate = 30;
// The side in pixels and the rate of an animated picture; the window writes the defaults.
inline constexpr int16_t kSmallestPicture = 64;
inline constexpr int16_t kLargestPicture = 2048;
inline constexpr int16_t kDefaultPictureSize = 400;
inline constexpr uint8_t kSlowestPictureRate = 1;
inline constexpr uint8_t kFastestPictureRate = 100;
inline constexpr uint8_t kDefaultPictureRate = 25;
inline constexpr NumberRange kFrameRange {kFewestFrames, kMostFrames, kFrameStep};
inline constexpr NumberRange kRevolutionRange {kFewestRevolutions, kMostRevolutions, 1};
inline constexpr NumberRange kFrameRateRange {kSlowestFrameRate, kFastestFrameRate, 1};
inline constexpr NumberRange kPictureSizeRange {kSmallestPicture, kLargestPicture, 1};
inline constexpr NumberRange kPictureRateRange {kSlowestPictureRate, kFastestPictureRate, 1};

enum SourceMode : uint8_t { kLastFrame = 0, kSequence = 1 };

// The settings and the input path; only the window's handlers write them.
struct Settings {
    int16_t FrameCount = kDefaultFrames;
    uint8_t Revolutions = kDefaultRevolutions;
    uint8_t Direction = kRight;
    uint8_t SourceMode = kLastFrame;
    // Off: the 8-bit picture, turned and written flat. On: the 16-bit points turned in 3D.
    bool FullResolution = false;
    // The picture in the colours the laser shows, or all in green.
    bool Colours = false;
    // A preview starts again from its first frame when it ends, until it is stopped.
    bool Loop = false;
    // Frames per second of the previews.
    int16_t FrameRate = kDefaultFrameRate;
    int16_t PictureSize = kDefaultPictureSize;
    uint8_t PictureRate = kDefaultPictureRate;  // images per second
    std::string InputPath;
};

// Values the settings can take.
bool IsFrameCount(int frames);
bool IsRevolutions(int revolutions);
bool IsFrameRate(int framesPerSecond);
bool IsPictureSize(int pixels);
bool IsPictureRate(int imagesPerSecond);

}  // namespace orbivane
