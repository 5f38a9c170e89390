#pragma once

#include <array>
#include <cstdint>

namespace orbivane {

// The direction setting: Right and Left turn about the vertical axis, Down and Up about the
// horizontal one.
enum Direction : uint8_t { kRight = 0, kLeft = 1, kDown = 2, kUp = 3 };

// The directions by number as the batch program's option and the suggested file names
// spell them.
inline constexpr std::array<const char*, 4> kDirectionNames {"right", "left", "down", "up"};

inline bool VerticalAxis(uint8_t direction)
{
    return direction == kRight || direction == kLeft;
}

// Right and Down make the angle smaller from view to view, Left and Up larger.
inline bool TurnsDownwards(uint8_t direction)
{
    return direction == kRight || direction == kDown;
}

}  // namespace orbivane
