#pragma once

// A text laid out in a stroke font: the paths its glyphs draw, line under line, each line
// centred.

#include <string>
#include <string_view>
#include <vector>

#include "paths/path.h"
#include "text/stroke_font.h"

namespace orbivane::text {

// How far below each other the lines stand, in font units: the height of the body that the
// glyphs of the set are drawn in.
inline constexpr double kLineHeight = 32;

struct LaidOutText {
    // On a page of font units (x to the right, y downwards), each line centred on x = 0, the
    // middle of the first line's body at y = 0: every stroke an open path, a glyph's strokes
    // in the font's order, the glyphs of a line from its left, the lines from the top.
    std::vector<paths::Path> paths;
    // The characters that the font has no glyph for, left out.
    int withoutGlyph = 0;
};

// Lays out text, UTF-8 in which a line break ("\n", "\r\n" or "\r") starts a new line, in
// font and in one colour: each glyph where the one before it ends by the font's widths,
// each line centred by the widths of its glyphs. A byte that is no UTF-8 counts as a
// character without a glyph.
LaidOutText LayOutText(std::string_view text, const StrokeFont& font, paths::Colour colour);

// What was left out, told once: "left out: 2 characters without a glyph"; "" for nothing.
std::string LeftOutNote(const LaidOutText& text);

}  // namespace orbivane::text
