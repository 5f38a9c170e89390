/*
 * Words the warnings about a frame's point count, one against the scan rate and one against the
 * most samples units reassemble, and gives nothing for a frame within the limit.
 */
#include "tool/laser_notes.h"

#include "idn/packets.h"

namespace orbivane {

namespace {

// "10 times a second", "once a second", "once in 32 seconds".
std::string DrawsText(size_t points, int scanRate)
{
    const size_t rate = static_cast<size_t>(scanRate);
    // Needs points above 0, which FlickerNote's early return ensures.
    const size_t times = rate / points;
    if (times > 1)
        return std::to_string(times) + " times a second";
    if (times == 1)
        return "once a second";
    // Rounded up: 100000 points at 30000 a second give 129999 / 30000, so 4 seconds.
    return "once in " + std::to_string((points + rate - 1) / rate) + " seconds";
}

}  // namespace

std::string ScanRateText(int pointsPerSecond)
{
    if (pointsPerSecond % 1000 == 0)
        return std::to_string(pointsPerSecond / 1000) + " kpps";
    return std::to_string(pointsPerSecond) + " pps";
}

std::optional<std::string> FlickerNote(const std::string& frame, size_t points, int scanRate)
{
    // The sign is tested before the cast, which would make a negative rate huge. At 30000 a
    // second, 2000 points make exactly 15 draws and get no note; 2001 get one.
    if (scanRate <= 0 || static_cast<size_t>(scanRate) >= kFewestDrawsPerSecond * points)
        return std::nullopt;
    return frame + ": " + std::to_string(points) + " points at " + ScanRateText(scanRate) +
        " are drawn " + DrawsText(points, scanRate) + ": the laser will flicker";
}

std::optional<std::string> TooLargeNote(const std::string& frame, size_t points)
{
    if (points <= idn::kMostReassembledSamples)
        return std::nullopt;
    return frame + ": " + std::to_string(points) + " points (" +
        std::to_string(points * idn::kSampleSize) + " bytes) are more than units put together (" +
        std::to_string(idn::kMostReassembledSamples) + " points): it may not be drawn";
}

}  // namespace orbivane
