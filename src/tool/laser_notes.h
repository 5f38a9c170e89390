#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace orbivane {

// What the tool tells of the frames it sends a laser. A frame is named as the user sees it:
// "frame 12", or "the picture".

// "30 kpps", or "12500 pps" for a rate of no whole thousands.
std::string ScanRateText(int pointsPerSecond);

// A frame that the scan rate draws fewer times a second than this flickers.
inline constexpr int kFewestDrawsPerSecond = 15;

// "frame 12: 3000 points at 30 kpps are drawn 10 times a second: the laser will flicker";
// nothing for a frame drawn often enough.
std::optional<std::string> FlickerNote(const std::string& frame, size_t points, int scanRate);

// The note on a frame of more points than units put together; nothing for a smaller one.
std::optional<std::string> TooLargeNote(const std::string& frame, size_t points);

}  // namespace orbivane
