#pragma once

#include <array>
#include <cstdint>

namespace orbivane {

// The direction setting: Right and Left turn about the vertical axis, Down and Up about the
// horizontal one, Clockwise and Anticlockwise about the axis out of the picture.
enum Direction : uint8_t {
    kRight = 0,
    kLeft = 1,
    kDown = 2,
    kUp = 3,
    kClockwise = 4,
    kAnticlockwise = 5
};

// The directions by number as the batch program's option and the suggested file names
// spell them.
inline constexpr std::array<const char*, 6> kDirectionNames {
    "right", "left", "down", "up", "clockwise", "anticlockwise"};

inline bool VerticalAxis(uint8_t direction)
{
    return direction == kRight || direction == kLeft;
}

// A turn in the picture's own plane, about the axis that points out of it.
inline bool PictureAxis(uint8_t direction)
{
    return direction == kClockwise || direction == kAnticlockwise;
}

// Which axis a direction turns about, and so which two coordinates it turns: X and Z, Y and
// Z, or X and Y.
enum class TurnAxis { Vertical, Horizontal, Picture };

inline TurnAxis AxisOf(uint8_t direction)
{
    if (VerticalAxis(direction))
        return TurnAxis::Vertical;
    return PictureAxis(direction) ? TurnAxis::Picture : TurnAxis::Horizontal;
}

// Right, Down and Anticlockwise make the angle smaller from view to view, Left, Up and
// Clockwise larger.
inline bool TurnsDownwards(uint8_t direction)
{
    return direction == kRight || direction == kDown || direction == kAnticlockwise;
}

}  // namespace orbivane
