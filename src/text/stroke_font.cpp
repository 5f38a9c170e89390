#include "text/stroke_font.h"

#include <algorithm>

namespace orbivane::text {

namespace {

// A record: the glyph's number in the set (5 columns), how many pairs of letters follow
// (3 columns, the pair of its edges among them), then the pairs, which may run on over the
// lines after it. A letter stands for its distance from 'R'; " R" lifts the pen.
constexpr size_t kNumberColumns = 5;
constexpr size_t kCountColumns = 3;
constexpr char kOrigin = 'R';

bool IsPenUp(char first, char second)
{
    return first == ' ' && second == kOrigin;
}

double ValueOf(char letter)
{
    return letter - kOrigin;
}

// The lines of a text without their line breaks, counted from 1.
class Lines {
public:
    explicit Lines(std::string_view text) : rest_(text) { }

    bool Next(std::string_view& line)
    {
        if (rest_.empty())
            return false;
        const size_t end = std::min(rest_.find('\n'), rest_.size());
        line = rest_.substr(0, end);
        rest_.remove_prefix(std::min(end + 1, rest_.size()));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        ++number_;
        return true;
    }

    int Number() const { return number_; }

private:
    std::string_view rest_;
    int number_ = 0;
};

[[noreturn]] void Refuse(const Lines& lines, const std::string& why)
{
    throw NotAFont("line " + std::to_string(lines.Number()) + " " + why);
}

size_t PairCount(const Lines& lines, std::string_view line)
{
    size_t count = 0;
    bool digits = false;
    for (const char letter : line.substr(kNumberColumns, kCountColumns)) {
        if (letter >= '0' && letter <= '9') {
            count = count * 10 + static_cast<size_t>(letter - '0');
            digits = true;
        } else if (letter != ' ' || digits) {
            Refuse(lines, "gives no count of pairs in columns 6 to 8");
        }
    }
    if (count == 0)
        Refuse(lines, "gives a glyph no pair of edges");
    return count;
}

// The pairs of the record that begins with line, with those of the lines it runs on over.
std::string PairsOfRecord(Lines& lines, std::string_view line)
{
    const size_t letters = 2 * PairCount(lines, line);
    std::string pairs(line.substr(kNumberColumns + kCountColumns));
    while (pairs.size() < letters) {
        std::string_view more;
        if (!lines.Next(more))
            Refuse(lines,
                "ends a glyph's record before its " + std::to_string(letters / 2) + " pairs");
        pairs += more;
    }
    if (pairs.find_first_not_of(' ', letters) != std::string::npos)
        Refuse(lines,
            "holds more than the " + std::to_string(letters / 2) + " pairs of its glyph's record");
    pairs.resize(letters);
    return pairs;
}

Glyph GlyphOfPairs(const Lines& lines, const std::string& pairs)
{
    const double left = ValueOf(pairs[0]);
    Glyph glyph;
    glyph.width = ValueOf(pairs[1]) - left;
    if (glyph.width < 0)
        Refuse(lines, "gives a glyph whose right edge lies left of its left edge");
    std::vector<paths::Point> stroke;
    for (size_t i = 2; i <= pairs.size(); i += 2) {
        if (i == pairs.size() || IsPenUp(pairs[i], pairs[i + 1])) {
            if (!stroke.empty())
                glyph.strokes.push_back(std::move(stroke));
            stroke.clear();
            continue;
        }
        stroke.push_back({ValueOf(pairs[i]) - left, ValueOf(pairs[i + 1])});
    }
    return glyph;
}

}  // namespace

StrokeFont StrokeFont::Read(std::string_view text)
{
    StrokeFont font;
    Lines lines(text);
    size_t record = 0;
    std::string_view line;
    while (lines.Next(line)) {
        if (line.find_first_not_of(' ') == std::string_view::npos)
            continue;
        if (line.size() < kNumberColumns + kCountColumns)
            Refuse(lines, "is too short for a glyph's record");
        const Glyph glyph = GlyphOfPairs(lines, PairsOfRecord(lines, line));
        if (record < font.glyphs_.size() && (glyph.width > 0 || !glyph.strokes.empty()))
            font.glyphs_[record] = glyph;
        ++record;
    }
    if (record == 0)
        throw NotAFont("it holds no glyph");
    return font;
}

const Glyph* StrokeFont::GlyphOf(char32_t character) const
{
    if (character < kFirstCharacter || character > kLastCharacter)
        return nullptr;
    const auto& glyph = glyphs_[character - kFirstCharacter];
    return glyph ? &*glyph : nullptr;
}

}  // namespace orbivane::text
