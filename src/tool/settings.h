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
inline constexpr NumberRange kFrameRange {kFewestFrames, kMostFrames, kFrameStep};
inline constexpr NumberRange kRevolutionRange {kFewestRevolutions, kMostRevolutions, 1};
inline constexpr NumberRange kFrameRateRange {kSlowestFrameRate, kFastestFrameRate, 1};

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
    std::string InputPath;
};

// Values the settings can take.
bool IsFrameCount(int frames);
bool IsRevolutions(int revolutions);
bool IsFrameRate(int framesPerSecond);

}  // namespace orbivane
