/*
 * Turns laser points into the bytes of a one-frame file, built wholly in memory: the points are
 * converted, then the frame section and the end section are written to a sink in that order.
 */
#include "tool/drawn_input.h"

#include "files/memory_sink.h"
#include "ilda/errors.h"
#include "ilda/numbers.h"
#include "ilda/writer.h"

namespace orbivane {

std::vector<uint8_t> FrameFileOf(std::span<const paths::LaserPoint> points)
{
    if (points.size() > static_cast<size_t>(kMaxPoints))
        throw Overflow("its frame needs " + std::to_string(points.size()) +
            " points, more than the " + std::to_string(kMaxPoints) + " a frame holds");
    std::vector<DrawnPoint> drawn;
    drawn.reserve(points.size());
    for (const paths::LaserPoint& point : points)
        drawn.push_back({point.x, point.y, point.blanked,
            {point.colour.red, point.colour.green, point.colour.blue}});
    MemorySink sink;
    WriteDrawnFrameSection(sink, drawn);
    WriteEndSection(sink);
    // Copied into a vector of its own, as the sink ends with this function.
    const std::span<const uint8_t> bytes = sink.Bytes();
    return {bytes.begin(), bytes.end()};
}

}  // namespace orbivane
