#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ilda/frame_store.h"

namespace orbivane {

inline constexpr Rgb kGreen {0, 255, 0};

// A straight line of picPreview, in its pixels, and the colour it is drawn in; the ends may
// lie outside the area.
struct PreviewLine {
    int16_t x1, y1, x2, y2;
    Rgb colour = kGreen;

    bool operator==(const PreviewLine&) const = default;
};

// One view of the frame store as projected: screen points 1 to count with their status bytes
// and the colours the laser shows them in (element 0 of each span is not used).
struct ProjectedView {
    std::span<const int16_t> screenX;
    std::span<const int16_t> screenY;
    std::span<const uint8_t> status;
    std::span<const uint8_t> red;
    std::span<const uint8_t> green;
    std::span<const uint8_t> blue;
    // The 16-bit X and Y of each point where the view has them: a full-resolution turn's,
    // as Save writes them, or the picture's own at rest. Empty for an 8-bit turn, whose
    // written coordinates follow from screenX and screenY.
    std::span<const int16_t> fullX = {};
    std::span<const int16_t> fullY = {};
};

// How lines are coloured: all pure green, or each in the colour of the point it goes to.
enum class LineColours { Green, Laser };

// The status bit that darkens the laser at a point.
inline constexpr uint8_t kBlankingBit = 64;

// Whether the laser is dark at a point of this status: its blanking bit is set. No other
// bit matters, the last-point bit (128) included.
constexpr bool IsBlanked(uint8_t status)
{
    return (status & kBlankingBit) != 0;
}

// The lines of a projected view as the laser draws them: towards every point that is not
// blanked, from the point before it (the first point from itself). In LineColours::Laser each
// line has the colour of the point it goes to, and a point whose colour is black gets none.
std::vector<PreviewLine> LinesOfView(const ProjectedView& view, LineColours colours);

// Dim on black, so that a dark move shows without being taken for a line the laser draws.
inline constexpr Rgb kDarkMoveGrey {96, 96, 96};

// The moves of a projected view that LinesOfView leaves out, where the laser is dark: towards
// every blanked point and, in LineColours::Laser, towards every black one, from the point
// before it, all in kDarkMoveGrey.
std::vector<PreviewLine> DarkMovesOfView(const ProjectedView& view, LineColours colours);

}  // namespace orbivane
