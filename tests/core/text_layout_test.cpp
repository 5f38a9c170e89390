// Texts in stroke fonts: a small font of a few glyphs, written here in the fonts' format, read
// back and laid out on one and two lines by its widths, each line centred; characters without
// a glyph left out and counted; the records the reader refuses; the fonts of a folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <fstream>
#include <map>
#include <ostream>

#include "support/tool_fixture.h"
#include "text/font_folder.h"
#include "text/text_layout.h"

namespace orbivane::paths {

void PrintTo(const Point& point, std::ostream* out)
{
    *out << "(" << point.x << "," << point.y << ")";
}

}  // namespace orbivane::paths

namespace orbivane::text {
namespace {

using Place = paths::Point;
using Strokes = std::vector<std::vector<Place>>;

constexpr paths::Colour kGreen {0, 255, 0};

// A glyph as a font designer writes it: its edges and strokes about the middle of the body.
struct DesignedGlyph {
    int left;
    int right;
    std::vector<std::vector<std::pair<int, int>>> strokes;
};

char Letter(int value)
{
    return static_cast<char>('R' + value);
}

// The glyph's record: its number, the count of pairs, its edges, its strokes apart by " R".
std::string RecordOf(const DesignedGlyph& glyph)
{
    std::string pairs {Letter(glyph.left), Letter(glyph.right)};
    for (size_t s = 0; s < glyph.strokes.size(); ++s) {
        if (s > 0)
            pairs += " R";
        for (const auto& [x, y] : glyph.strokes[s])
            pairs += {Letter(x), Letter(y)};
    }
    char count[32];
    std::snprintf(count, sizeof count, "%3zu", pairs.size() / 2);
    return "  100" + std::string(count) + pairs + "\n";
}

// Space, A, H and I; every character between them has no glyph (a record of no width that
// draws nothing).
std::string SmallFont()
{
    const std::map<char, DesignedGlyph> glyphs {
        {' ', {-3, 3, {}}},
        {'A', {-4, 4, {{{-3, 9}, {0, -9}, {3, 9}}, {{-2, 3}, {2, 3}}}}},
        {'H', {-5, 5, {{{-3, -9}, {-3, 9}}, {{3, -9}, {3, 9}}, {{-3, 0}, {3, 0}}}}},
        {'I', {-2, 2, {{{0, -9}, {0, 9}}}}},
    };
    std::string font;
    for (char character = ' '; character <= 'I'; ++character) {
        const auto glyph = glyphs.find(character);
        font += RecordOf(glyph == glyphs.end() ? DesignedGlyph {0, 0, {}} : glyph->second);
    }
    return font;
}

Strokes StrokesOf(const LaidOutText& text)
{
    Strokes strokes;
    for (const paths::Path& path : text.paths) {
        EXPECT_FALSE(path.closed);
        EXPECT_EQ(path.colour, kGreen);
        std::vector<Place> places {path.start};
        for (const paths::Segment& segment : path.segments) {
            EXPECT_EQ(segment.kind, paths::Segment::Kind::Line);
            places.push_back(segment.end);
        }
        strokes.push_back(places);
    }
    return strokes;
}

struct LaidOutCase {
    const char* name;
    std::string text;
    Strokes strokes;
    int withoutGlyph = 0;
};

class TextLaidOut : public ::testing::TestWithParam<LaidOutCase> { };

// "HI" is 10 + 4 wide: it begins at -7, H's strokes 2 and 8 in from there, I's 2 in from 3.
const Strokes kHI {{{-5, -9}, {-5, 9}}, {{1, -9}, {1, 9}}, {{-5, 0}, {1, 0}}, {{5, -9}, {5, 9}}};

Strokes Below(const Strokes& above, const Strokes& below)
{
    Strokes both = above;
    both.insert(both.end(), below.begin(), below.end());
    return both;
}

// "A", 8 wide, centred on the second line, 32 below the first.
const Strokes kASecond {{{-3, 41}, {0, 23}, {3, 41}}, {{-2, 35}, {2, 35}}};

TEST_P(TextLaidOut, ByTheGlyphsWidthsEachLineCentred)
{
    const StrokeFont font = StrokeFont::Read(SmallFont());
    const LaidOutText laidOut = LayOutText(GetParam().text, font, kGreen);
    EXPECT_EQ(StrokesOf(laidOut), GetParam().strokes);
    EXPECT_EQ(laidOut.withoutGlyph, GetParam().withoutGlyph);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextLaidOut,
    ::testing::Values(LaidOutCase {"one_line", "HI", kHI},
        // 4 + 6 + 4 wide: the space moves the pen on and draws nothing.
        LaidOutCase {"a_space", "I I", {{{-5, -9}, {-5, 9}}, {{5, -9}, {5, 9}}}},
        LaidOutCase {"two_lines", "HI\nA", Below(kHI, kASecond)},
        LaidOutCase {"lines_ended_by_cr_lf", "HI\r\nA\r\n", Below(kHI, kASecond)},
        LaidOutCase {"lines_ended_by_cr", "HI\rA", Below(kHI, kASecond)},
        LaidOutCase {"an_empty_line_first", "\nA", kASecond},
        // B has a record that draws nothing, a tab none of the font's; both take no room.
        LaidOutCase {"without_a_glyph", "H\tBI", kHI, 2},
        // Two bytes of UTF-8, one character; a byte that is no UTF-8 another.
        LaidOutCase {"beyond_the_font", "H\xC3\xA9I\xFF", kHI, 2},
        LaidOutCase {"past_the_last_record", "HIJ~", kHI, 2}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TextLeftOut, IsToldOnceWithItsCount)
{
    EXPECT_EQ(LeftOutNote({}), "");
    EXPECT_EQ(LeftOutNote({{}, 1}), "left out: 1 character without a glyph");
    EXPECT_EQ(LeftOutNote({{}, 2}), "left out: 2 characters without a glyph");
}

TEST(StrokeFontRecords, RunOnOverLinesAndRecordsPastTheLastCharacterArePassedOver)
{
    // H's record cut after its edges and first stroke, the rest on the lines after it.
    const std::string record = RecordOf({-5, 5, {{{-3, -9}, {-3, 9}}, {{3, -9}, {3, 9}}}});
    std::string font(record.substr(0, 12) + "\n" + record.substr(12, 6) + "\n" + record.substr(18));
    for (char32_t character = U'!'; character <= 0x80; ++character)
        font += RecordOf({-1, 1, {{{0, 0}, {1, 1}}}});
    const StrokeFont read = StrokeFont::Read(font);
    const Glyph* glyph = read.GlyphOf(U' ');
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->width, 10);
    EXPECT_EQ(glyph->strokes, (Strokes {{{2, -9}, {2, 9}}, {{8, -9}, {8, 9}}}));
    ASSERT_NE(read.GlyphOf(U'~'), nullptr);
    EXPECT_EQ(read.GlyphOf(U'~')->width, 2);
    EXPECT_EQ(read.GlyphOf(0x7F), nullptr);
    EXPECT_EQ(read.GlyphOf(U'\n'), nullptr);
}

struct RefusedFont {
    const char* name;
    std::string text;
    std::string told;
};

class StrokeFontRefused : public ::testing::TestWithParam<RefusedFont> { };

TEST_P(StrokeFontRefused, SaysWhereAndWhy)
{
    try {
        StrokeFont::Read(GetParam().text);
        FAIL() << "read";
    } catch (const NotAFont& refusal) {
        EXPECT_EQ(std::string(refusal.what()), GetParam().told);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, StrokeFontRefused,
    ::testing::Values(RefusedFont {"nothing", "\n\n", "it holds no glyph"},
        RefusedFont {"too_short", "  100  1RR\n123\n", "line 2 is too short for a glyph's record"},
        RefusedFont {
            "no_count", "  100 x2RRRR\n", "line 1 gives no count of pairs in columns 6 to 8"},
        RefusedFont {"no_edges", "  100  0\n", "line 1 gives a glyph no pair of edges"},
        RefusedFont {
            "ends_early", "  100  3RRRR\n", "line 1 ends a glyph's record before its 3 pairs"},
        RefusedFont {"more_than_its_count", "  100  1RRRR\n",
            "line 1 holds more than the 1 pairs of its glyph's record"},
        RefusedFont {"edges_crossed", "  100  1TP\n",
            "line 1 gives a glyph whose right edge lies left of its left edge"}),
    [](const auto& row) { return std::string(row.param.name); });

class FontFolderTest : public testing::ToolFixture {
protected:
    void WriteFont(const std::string& name, const std::string& text) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << text;
    }

    std::string Refusal(const std::string& name) const
    {
        try {
            LoadFont(name, folder.string());
        } catch (const RunTimeFailure& refusal) {
            return refusal.what();
        }
        return "loaded";
    }
};

TEST_F(FontFolderTest, ListsItsFontsAndRefusesANameItHasNotNamingThem)
{
    EXPECT_EQ(
        Refusal("futural"), "there is no font \"futural\": there is no font in " + folder.string());
    WriteFont("small.jhf", SmallFont());
    WriteFont("broken.jhf", "  100  3RR\n");
    WriteFont("notes.txt", SmallFont());
    std::filesystem::create_directory(PathOf("folder.jhf"));
    EXPECT_EQ(FontNames(folder.string()), (std::vector<std::string> {"broken", "small"}));
    EXPECT_EQ(Refusal("futural"), "there is no font \"futural\"; the fonts are broken, small");
    EXPECT_EQ(Refusal("../" + folder.filename().string() + "/small"),
        "there is no font \"../" + folder.filename().string() +
            "/small\"; the fonts are broken, small");
    EXPECT_EQ(Refusal("broken"),
        "the font \"broken\" cannot be read: line 1 ends a glyph's record before its 3 pairs");
    EXPECT_EQ(Refusal("small"), "loaded");
    EXPECT_NE(LoadFont("small", folder.string()).GlyphOf(U'H'), nullptr);
    EXPECT_EQ(FontNames(PathOf("none")), std::vector<std::string> {});
}

}  // namespace
}  // namespace orbivane::text
