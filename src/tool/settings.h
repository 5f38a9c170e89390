#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/errors.h"
#include "paths/path_options.h"
#include "rotation/direction.h"
#include "tool/number_range.h"
#include "tool/text_input.h"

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
// Points per second of the laser output.
inline constexpr int32_t kSlowestScanRate = 1000;
inline constexpr int32_t kFastestScanRate = 100000;
inline constexpr int32_t kDefaultScanRate = 30000;
inline constexpr NumberRange kFrameRange {kFewestFrames, kMostFrames, kFrameStep};
inline constexpr NumberRange kRevolutionRange {kFewestRevolutions, kMostRevolutions, 1};
inline constexpr NumberRange kFrameRateRange {kSlowestFrameRate, kFastestFrameRate, 1};
inline constexpr NumberRange kPictureSizeRange {kSmallestPicture, kLargestPicture, 1};
inline constexpr NumberRange kPictureRateRange {kSlowestPictureRate, kFastestPictureRate, 1};
inline constexpr NumberRange kScanRateRange {kSlowestScanRate, kFastestScanRate, 1};

enum SourceMode : uint8_t { kLastFrame = 0, kSequence = 1 };

// What the turn goes about: the centre of space, or the centre of the box around the
// points that the turned frames write.
enum PivotMode : uint8_t { kAboutSpace = 0, kAboutPicture = 1 };

// Frame numbers run from 1 to the frames of the file; this one stands for the file's last
// frame wherever the frames are not yet known.
inline constexpr int32_t kFirstFrame = 1;
inline constexpr int32_t kLastOfFile = 0;

// The settings and the input path; only the window's handlers write them, and a load the
// frame it read.
struct Settings {
    int16_t FrameCount = kDefaultFrames;
    uint8_t Revolutions = kDefaultRevolutions;
    uint8_t Direction = kRight;
    uint8_t SourceMode = kLastFrame;
    // Off: the 8-bit picture, turned and written flat. On: the 16-bit points turned in 3D.
    bool FullResolution = false;
    // Every frame of the animation scaled about the pivot by the one factor at which the turn
    // holds no point at an edge.
    bool Fit = false;
    // The picture in the colours the laser shows, or all in green.
    bool Colours = false;
    // The moves the laser makes dark shown too, dim, in the window's picture alone.
    bool Blanked = false;
    // A preview starts again from its first frame when it ends, until it is stopped.
    bool Loop = false;
    // Frames per second of the previews.
    int16_t FrameRate = kDefaultFrameRate;
    int16_t PictureSize = kDefaultPictureSize;
    uint8_t PictureRate = kDefaultPictureRate;  // images per second
    int32_t ScanRate = kDefaultScanRate;
    // The frame the last-frame source turns, and the range of frames the sequence source
    // turns; kLastOfFile for the file's last frame.
    int32_t Frame = kLastOfFile;
    int32_t From = kFirstFrame;
    int32_t To = kLastOfFile;
    uint8_t Pivot = kAboutSpace;
    // The file loaded; for a text, how the text is told: "Text: HELLO (futural)".
    std::string InputPath;
    // The text loaded, where the input is one.
    std::optional<TextInput> InputText;
    // How a drawing or a text becomes laser points: the values last chosen when a drawing
    // was opened.
    paths::PathOptions DrawingOptions;
    // The text last asked for, which the next question offers.
    TextInput Text;
};

// A frame number or a range that lies past the frames of the file.
class BeyondTheFile : public RunTimeFailure {
public:
    explicit BeyondTheFile(int32_t frames);
};

// Frames from to to of a sequence, both counted.
struct FrameRange {
    int32_t from;
    int32_t to;

    bool Contains(int32_t frame) const { return frame >= from && frame <= to; }
    int32_t Length() const { return to - from + 1; }
};

// The frame to turn and the range to turn in a file of `frames` frames, the last frame
// standing in for kLastOfFile. Throw BeyondTheFile where they lie past the file's frames.
int32_t ChosenFrame(int32_t frame, int32_t frames);
FrameRange ChosenRange(const Settings& settings, int32_t frames);

// Values the settings can take.
bool IsFrameCount(int frames);
bool IsRevolutions(int revolutions);
bool IsFrameRate(int framesPerSecond);
bool IsPictureSize(int pixels);
bool IsPictureRate(int imagesPerSecond);
bool IsScanRate(int pointsPerSecond);

// The values the frame number, From and To can take in a file of `frames` frames, which keep
// 1 <= From <= To <= frames.
NumberRange FrameNumberRange(int32_t frames);
NumberRange FromRange(const Settings& settings);
NumberRange ToRange(const Settings& settings, int32_t frames);

// What every load in the window sets: the last frame, and the range of the whole file.
void ChooseWholeFile(Settings& settings, int32_t frames);

}  // namespace orbivane
