#pragma once

// A stroke font in the Hershey fonts' .jhf format: for each character a glyph of strokes
// that a pen draws, and the width by which the pen moves on past it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/errors.h"
#include "paths/path.h"

namespace orbivane::text {

// A text that is no font in the format; what says where and why.
class NotAFont : public RunTimeFailure {
public:
    using RunTimeFailure::RunTimeFailure;
};

// In font units: x to the right from the glyph's left edge, y downwards from the middle of
// the glyph's body (the fonts of the set stand on y = 9, their capitals reach up to -12).
struct Glyph {
    // Each a line through its places, in the order the pen draws them.
    std::vector<std::vector<paths::Point>> strokes;
    double width = 0;

    bool operator==(const Glyph&) const = default;
};

// The characters that have glyphs: space to '~', one record of the file each, in order.
inline constexpr char32_t kFirstCharacter = U' ';
inline constexpr char32_t kLastCharacter = U'~';

class StrokeFont {
public:
    // Reads the font from the text of its file. Records past '~' are read and passed over; a
    // file of fewer records has no glyph for the characters after its last, nor for one
    // whose record draws nothing in no width. Throws NotAFont.
    static StrokeFont Read(std::string_view text);

    // The glyph of the character; nullptr where the font has none.
    const Glyph* GlyphOf(char32_t character) const;

private:
    std::array<std::optional<Glyph>, kLastCharacter - kFirstCharacter + 1> glyphs_;
};

}  // namespace orbivane::text
