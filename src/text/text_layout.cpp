/*
 * Cuts a text into lines and characters, looks up the glyph of each character and moves its
 * strokes to their place on the page. The helpers take what they read off the front of the view
 * they are given, so each call goes on where the last one stopped and the loops end once the view
 * is empty.
 */
#include "text/text_layout.h"

#include <algorithm>

namespace orbivane::text {

namespace {

// Stands for a character of more than one byte, or a byte that is no UTF-8: the fonts have
// glyphs for none of them.
constexpr char32_t kBeyondTheFonts = 0x80;

bool IsFollowingByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The character at the front of text, taken off it.
char32_t TakeCharacter(std::string_view& text)
{
    const auto first = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (first < 0x80)
        return first;
    // A first byte takes up to three following bytes with it, so "é" (C3 A9) counts as one
    // character; a following byte on its own counts as one too.
    if (first >= 0xC0) {
        for (int more = 0;
             more < 3 && !text.empty() && IsFollowingByte(static_cast<unsigned char>(text.front()));
             ++more)
            text.remove_prefix(1);
    }
    return kBeyondTheFonts;
}

// The line at the front of text, taken off it with its line break.
std::string_view TakeLine(std::string_view& text)
{
    // Without a break find_first_of gives npos, which min turns into the size: the rest is the
    // last line.
    const size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end);
    // Tested before the single breaks, or "\r\n" would count as two and add an empty line.
    if (text.starts_with("\r\n"))
        text.remove_prefix(2);
    else if (!text.empty())
        text.remove_prefix(1);
    return line;
}

std::vector<const Glyph*> GlyphsOfLine(std::string_view line, const StrokeFont& font, int& missing)
{
    std::vector<const Glyph*> glyphs;
    while (!line.empty()) {
        const Glyph* glyph = font.GlyphOf(TakeCharacter(line));
        // A character left out takes no width, so its neighbours close up.
        if (glyph == nullptr)
            ++missing;
        else
            glyphs.push_back(glyph);
    }
    return glyphs;
}

void DrawLine(const std::vector<const Glyph*>& glyphs, double top, paths::Colour colour,
    std::vector<paths::Path>& drawn)
{
    double width = 0;
    for (const Glyph* glyph : glyphs)
        width += glyph->width;
    // Widths of 10 and 20 give -15: the glyphs start at -15 and -5, and the line ends at 15.
    double left = -width / 2;
    for (const Glyph* glyph : glyphs) {
        for (const std::vector<paths::Point>& stroke : glyph->strokes) {
            std::vector<paths::Point> places;
            for (const paths::Point& place : stroke)
                places.push_back({left + place.x, top + place.y});
            drawn.push_back(paths::PathThrough(places, false, colour));
        }
        left += glyph->width;
    }
}

}  // namespace

LaidOutText LayOutText(std::string_view text, const StrokeFont& font, paths::Colour colour)
{
    LaidOutText laidOut;
    // An empty line draws nothing but still counts: in "A\n\nB" the B stands at y = 64.
    for (int line = 0; !text.empty(); ++line) {
        const std::vector<const Glyph*> glyphs =
            GlyphsOfLine(TakeLine(text), font, laidOut.withoutGlyph);
        DrawLine(glyphs, line * kLineHeight, colour, laidOut.paths);
    }
    return laidOut;
}

std::string LeftOutNote(const LaidOutText& text)
{
    if (text.withoutGlyph == 0)
        return "";
    return "left out: " + std::to_string(text.withoutGlyph) +
        (text.withoutGlyph == 1 ? " character" : " characters") + " without a glyph";
}

}  // namespace orbivane::text
