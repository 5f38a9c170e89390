// Fit: every frame of an animation scaled about the pivot by one factor, the largest at which
// the turn holds no point at an edge. The turned points are worked out here from the turn's
// formulas, c0 = cos(a k) and c90 = cos((a + 90) k) for k = 0.0174532, unscaled; the factor
// is read off the point that reaches farthest, and every other point of every frame must then
// lie within a unit of the turned point scaled by it: a factor of each frame's own, or a
// coordinate left unscaled, misses by tens of units.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "commands/preview_command.h"
#include "commands/save_command.h"
#include "support/output_sections.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

using testing::IldaBytes;
using testing::Section;
using testing::Sections;
using Bytes = std::vector<uint8_t>;

constexpr double kDegrees = 0.0174532;

// A point at full resolution; its offset values are those of its high bytes.
struct Point {
    int16_t x, y, z;
};

// The offset value of a 16-bit coordinate's high byte, as the tool reads it.
int OffsetOf(int16_t value)
{
    const int high = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
    return high < 128 ? high + 127 : high - 127;
}

constexpr int16_t kLow = -32768;
constexpr int16_t kHigh = 32767;

// A square that fills the drawing space, its corners and the middles of its sides, in 2D.
const std::vector<Point> kSquare {{kLow, kLow, 0}, {0, kLow, 0}, {kHigh, kLow, 0}, {kHigh, 0, 0},
    {kHigh, kHigh, 0}, {0, kHigh, 0}, {kLow, kHigh, 0}, {kLow, 0, 0}};

// The corners of a cube that fills it, in 3D.
const std::vector<Point> kCube {{kLow, kLow, kLow}, {kHigh, kLow, kLow}, {kHigh, kHigh, kLow},
    {kLow, kHigh, kLow}, {kLow, kLow, kHigh}, {kHigh, kLow, kHigh}, {kHigh, kHigh, kHigh},
    {kLow, kHigh, kHigh}};

// A line from the bottom edge to the top through the centre of space, in 3D: a turn about the
// vertical axis leaves it where it is, so only its Y can bound the factor.
const std::vector<Point> kColumn {{0, kLow, 0}, {0, 0, 0}, {0, kHigh, 0}};

// A square of half the size, and then a corner of the drawing space: nine points, the one
// that reaches farthest after the first eight.
const std::vector<Point> kHalfSquareAndCorner {{-16384, -16384, 0}, {0, -16384, 0},
    {16384, -16384, 0}, {16384, 0, 0}, {16384, 16384, 0}, {0, 16384, 0}, {-16384, 16384, 0},
    {-16384, 0, 0}, {kLow, kLow, 0}};

// The points of a picture, and whether in 2D.
struct Picture {
    const std::vector<Point>* points;
    bool flat;
};

const Picture kFlatSquare {&kSquare, true};
const Picture kSolidCube {&kCube, false};
const Picture kUpright {&kColumn, false};
const Picture kSquareInACorner {&kHalfSquareAndCorner, true};

// A frame section of the points, in 2D (format 1) or 3D (format 0), every status 0.
void AddFrame(
    IldaBytes& bytes, const std::vector<Point>& points, bool flat, uint16_t number, uint16_t total)
{
    bytes.Header(flat ? 1 : 0, static_cast<uint16_t>(points.size()), number, total);
    for (const Point& p : points) {
        if (flat)
            bytes.Full2D(p.x, p.y, 0, {1});
        else
            bytes.Full3D(p.x, p.y, p.z, 0, {1});
    }
}

using Triple = std::array<double, 3>;

// A point's coordinates in the turn's resolution: offset values at 8 bits (depth 0 in 2D).
Triple CoordinatesOf(const Point& p, bool full, bool flat)
{
    if (full)
        return {double(p.x), double(p.y), double(p.z)};
    return {double(OffsetOf(p.x)), double(OffsetOf(p.y)), flat ? 0.0 : double(OffsetOf(p.z))};
}

// x', y' and z' less the pivot, turned by angle and not scaled.
Triple Turned(const Triple& d, uint8_t direction, float angle)
{
    const double c0 = std::cos(double {angle} * kDegrees);
    const double c90 = std::cos((double {angle} + 90.0) * kDegrees);
    switch (direction) {
    case kRight:
    case kLeft:
        return {d[0] * c0 + d[2] * c90, d[1], d[2] * c0 - d[0] * c90};
    case kDown:
    case kUp:
        return {d[0], d[1] * c0 + d[2] * c90, d[2] * c0 - d[1] * c90};
    default:
        return {d[0] * c0 - d[1] * c90, d[1] * c0 + d[0] * c90, d[2]};
    }
}

// The coordinates a record was written with, in the turn's resolution: at 8 bits the offset
// values of X and Y as the turn made them; about the vertical axis the 8-bit turn shows Y as
// 256 less it, so it is written one lower.
Triple WrittenOf(const Bytes& records, size_t j, bool full, uint8_t direction)
{
    const uint8_t* r = records.data() + 8 * j;
    const auto word = [&](int at) { return double(static_cast<int16_t>(r[at] << 8 | r[at + 1])); };
    if (full)
        return {word(0), word(2), word(4)};
    const auto offset = [](uint8_t high) { return double(high < 128 ? high + 127 : high - 127); };
    return {offset(r[0]), offset(r[2]) + (VerticalAxis(direction) ? 1.0 : 0.0), 0.0};
}

// What an animation was made of: for each frame its points, its angle, and whether in 2D.
struct FrameMade {
    const std::vector<Point>* points;
    float angle;
    bool flat;
};

// The one factor that scales every turned point of every frame onto what was written, and how
// close the written points come to the edges. No point is held: each keeps its status 0, the
// last point of a frame the last-point bit alone.
struct Fitted {
    double factor = 0.0;
    double within = 0.0;  // how far the factor read off one point may be off
    double worstMiss = 0.0;
    double nearestToEdge = 1e9;
    int held = 0;
};

Fitted FitOf(const std::vector<Section>& sections, const std::vector<FrameMade>& frames, bool full,
    uint8_t direction, const Triple& pivot)
{
    struct Pair {
        Triple turned, written;
    };
    std::vector<Pair> pairs;
    Fitted fitted;
    size_t frame = 0;
    const int coordinates = full ? 3 : 2;
    for (const Section& section : sections) {
        if (section.formatCode == 2 || section.pointCount == 0)
            continue;
        const FrameMade& made = frames.at(frame++);
        for (size_t j = 0; j < made.points->size(); ++j) {
            const Triple c = CoordinatesOf((*made.points)[j], full, made.flat);
            const Triple d {c[0] - pivot[0], c[1] - pivot[1], c[2] - pivot[2]};
            pairs.push_back(
                {Turned(d, direction, made.angle), WrittenOf(section.records, j, full, direction)});
            const uint8_t status = section.records[8 * j + 6];
            fitted.held += status != (j + 1 == made.points->size() ? 128 : 0);
        }
    }
    EXPECT_EQ(frame, frames.size());
    // The farthest turned coordinate tells the factor to within half a unit over its reach,
    // and a little for the cosines.
    double farthest = 0.0;
    for (const Pair& pair : pairs)
        for (int a = 0; a < coordinates; ++a)
            if (std::abs(pair.turned[a]) > std::abs(farthest)) {
                farthest = pair.turned[a];
                fitted.factor = (pair.written[a] - pivot[a]) / farthest;
            }
    fitted.within = 0.5 / std::abs(farthest) + 1e-4;
    // The 8-bit turn shows X and Y inside 1 to 254; Y is shown as 255 or 256 less it.
    const double low = full ? -32768 : 1, high = full ? 32767 : 254;
    const double lowY = full || !VerticalAxis(direction) ? low : 2;
    const double highY = full || !VerticalAxis(direction) ? high : 255;
    for (const Pair& pair : pairs) {
        for (int a = 0; a < coordinates; ++a) {
            const double expected = pivot[a] + fitted.factor * pair.turned[a];
            fitted.worstMiss = std::max(fitted.worstMiss, std::abs(pair.written[a] - expected));
        }
        for (int a = 0; a < 2; ++a) {
            const double edgeLow = a == 1 ? lowY : low, edgeHigh = a == 1 ? highY : high;
            fitted.nearestToEdge = std::min(
                {fitted.nearestToEdge, pair.written[a] - edgeLow, edgeHigh - pair.written[a]});
        }
    }
    return fitted;
}

// The points written blanked.
int BlankedIn(const std::vector<Section>& sections)
{
    int blanked = 0;
    for (const Section& section : sections)
        for (size_t j = 0; section.formatCode != 2 && j < section.records.size() / 8; ++j)
            blanked += (section.records[8 * j + 6] & 64) != 0;
    return blanked;
}

// The angles of a one-frame animation: frame k turned by k steps, summed in 64 bits and
// rounded to 32.
std::vector<float> AnglesOf(int frames, uint8_t direction)
{
    std::vector<float> angles;
    float angle = 0.0f;
    const double step = 360.0 / frames;
    for (int k = 1; k <= frames; ++k) {
        angle = static_cast<float>(TurnsDownwards(direction) ? angle - step : angle + step);
        angles.push_back(angle);
    }
    return angles;
}

// The factor to expect when a corner reaches out by the square root of 2: the room between
// the pivot and the half-unit past the edge over the corner's reach. The offset values run
// from 126 below the centre of space to 127 above it, so the corner 127 out on both axes,
// swung to the low side, reaches 127 x 1.414 where 126.5 is room; about the picture's centre,
// 127.5, 126.5 x 1.414 where 127 is. At full resolution 32768 x 1.414 where 32767.5 is.
const double kRoot2 = std::sqrt(2.0);
const double kEightBitFactor = 126.5 / (127 * kRoot2);
const double kPictureFactor = 127 / (126.5 * kRoot2);
const double kFullFactor = 32767.5 / (32768 * kRoot2);
// About the vertical axis at 8 bits Y is shown as 256 less it, so the bottom edge, 126 below
// the centre, has the room of 125.5.
const double kUprightFactor = 125.5 / 126;
// Read off one written point, a factor is off by at most half a unit over its reach.
constexpr double kFactorWithin = 0.003;

struct FitCase {
    const char* name;
    Picture picture;
    uint8_t direction;
    bool full;
    double factor;
    uint8_t pivot = kAboutSpace;
    uint8_t source = kLastFrame;  // a sequence of the one frame, turned by a whole turn
};

void PrintTo(const FitCase& row, std::ostream* out)
{
    *out << row.name;
}

class FitTest : public testing::ToolFixture {
protected:
    Bytes SavedBytes()
    {
        window.saveAnswers.push_back(PathOf("out.ild"));
        EXPECT_EQ(SaveCommand(*state), SaveResult::Written);
        EXPECT_TRUE(window.messages.empty());
        return testing::ReadAll(PathOf("out.ild"));
    }

    // The views shown since window.views was cleared, but those left empty by a clear alone.
    std::vector<std::vector<testing::Line>> ViewsDrawn() const
    {
        std::vector<std::vector<testing::Line>> drawn;
        for (const auto& view : window.views)
            if (!view.empty())
                drawn.push_back(view);
        return drawn;
    }

    // The middle of the box around the points, or the centre of space.
    static Triple PivotOf(const std::vector<Point>& points, bool full, bool flat, uint8_t pivot)
    {
        if (pivot == kAboutSpace)
            return full ? Triple {0, 0, 0} : Triple {127, 127, 127};
        Triple low {1e9, 1e9, 1e9}, high {-1e9, -1e9, -1e9};
        for (const Point& p : points) {
            const Triple c = CoordinatesOf(p, full, flat);
            for (int a = 0; a < 3; ++a) {
                low[a] = std::min(low[a], c[a]);
                high[a] = std::max(high[a], c[a]);
            }
        }
        return {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
    }
};

class FitWhole : public FitTest, public ::testing::WithParamInterface<FitCase> { };

// Turned by 45 degrees among others, the corners reach out by the square root of 2.
TEST_P(FitWhole, EveryFrameIsScaledByOneFactorAndNoPointIsHeld)
{
    const FitCase& c = GetParam();
    const std::vector<Point>& points = *c.picture.points;
    const bool flat = c.picture.flat;
    IldaBytes bytes;
    AddFrame(bytes, points, flat, 0, 1);
    ASSERT_TRUE(Load("whole.ild", bytes.EndSection()));
    state->settings.SourceMode = c.source;
    state->settings.FrameCount = 40;
    state->settings.Direction = c.direction;
    state->settings.FullResolution = c.full;
    state->settings.Pivot = c.pivot;
    // Without Fit the farthest points are held at the edges and blanked.
    EXPECT_GT(BlankedIn(Sections(SavedBytes())), 0);
    state->settings.Fit = true;
    std::vector<FrameMade> frames;
    for (const float angle : AnglesOf(c.source == kSequence ? 1 : 40, c.direction))
        frames.push_back({&points, angle, flat});
    const Fitted fitted = FitOf(Sections(SavedBytes()), frames, c.full, c.direction,
        PivotOf(points, c.full, flat, c.pivot));
    EXPECT_EQ(fitted.held, 0);
    EXPECT_NEAR(fitted.factor, c.factor, fitted.within);
    EXPECT_LE(fitted.worstMiss, 1.0);
    EXPECT_GE(fitted.nearestToEdge, 0.0);
    EXPECT_LE(fitted.nearestToEdge, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitWhole,
    ::testing::Values(
        FitCase {"square_clockwise", kFlatSquare, kClockwise, false, kEightBitFactor},
        FitCase {"square_anticlockwise_full", kFlatSquare, kAnticlockwise, true, kFullFactor},
        FitCase {"square_clockwise_about_its_centre", kFlatSquare, kClockwise, false,
            kPictureFactor, kAboutPicture},
        FitCase {"cube_right", kSolidCube, kRight, false, kEightBitFactor},
        FitCase {"cube_left_full", kSolidCube, kLeft, true, kFullFactor},
        FitCase {"cube_up", kSolidCube, kUp, false, kEightBitFactor},
        FitCase {"cube_down_full", kSolidCube, kDown, true, kFullFactor},
        FitCase {"cube_clockwise", kSolidCube, kClockwise, false, kEightBitFactor},
        FitCase {"cube_clockwise_full", kSolidCube, kClockwise, true, kFullFactor},
        FitCase {"cube_right_about_its_centre", kSolidCube, kRight, false, kPictureFactor,
            kAboutPicture},
        FitCase {"column_right", kUpright, kRight, false, kUprightFactor},
        FitCase {"column_left_as_a_sequence", kUpright, kLeft, false, kUprightFactor,
            kAboutSpace, kSequence},
        FitCase {"corner_past_eight_points_clockwise_full", kSquareInACorner, kClockwise, true,
            kFullFactor}),
    [](const ::testing::TestParamInfo<FitCase>& row) { return std::string(row.param.name); });

// Frames 2 to 9 of 10 turn by 45 degrees each; 1 and 10 stand at 0, and are scaled by the
// same factor as the turned ones, so that the picture does not jump.
TEST_F(FitTest, FramesOutsideTheRangeAreScaledByTheSameFactor)
{
    IldaBytes bytes;
    for (uint16_t i = 0; i < 10; ++i)
        AddFrame(bytes, kSquare, true, i, 10);
    ASSERT_TRUE(Load("ten.ild", bytes.EndSection()));
    state->settings.SourceMode = kSequence;
    state->settings.From = 2;
    state->settings.To = 9;
    state->settings.Direction = kClockwise;
    state->settings.Fit = true;
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full resolution" : "8 bits");
        state->settings.FullResolution = full;
        std::vector<FrameMade> frames {{&kSquare, 0.0f, true}};
        for (const float angle : AnglesOf(8, kClockwise))
            frames.push_back({&kSquare, angle, true});
        frames.push_back({&kSquare, 0.0f, true});
        const std::vector<Section> sections = Sections(SavedBytes());
        const Fitted fitted =
            FitOf(sections, frames, full, kClockwise, PivotOf(kSquare, full, true, kAboutSpace));
        EXPECT_EQ(fitted.held, 0);
        EXPECT_NEAR(fitted.factor, full ? kFullFactor : kEightBitFactor, kFactorWithin);
        EXPECT_LE(fitted.worstMiss, 1.0);
        EXPECT_LE(fitted.nearestToEdge, 1.0);
        // The first frame is the square scaled, not the square: its corner is well inside.
        const auto& first = sections.front().records;
        if (full)
            EXPECT_NEAR(static_cast<int16_t>(first[0] << 8 | first[1]), -32768 * fitted.factor, 1);
        else
            EXPECT_NEAR(first[0] - 127, 127 - 126 * fitted.factor, 1);
    }
}

struct FittingCase {
    const char* name;
    uint8_t direction;
    uint8_t source;
    bool full;
    uint8_t pivot;
};

void PrintTo(const FittingCase& row, std::ostream* out)
{
    *out << row.name;
}

class FitFitting : public FitTest, public ::testing::WithParamInterface<FittingCase> { };

// A picture that stays inside at every angle has the factor 1, and Fit changes no byte.
TEST_P(FitFitting, APictureThatFitsIsWrittenAsWithoutFit)
{
    const FittingCase& c = GetParam();
    IldaBytes bytes;
    bytes.Palette({{1, 2, 3}, {4, 5, 6}});
    bytes.Header(0, 3, 0, 3)
        .Full3D(-9000, 12000, 3000, 0, {1})
        .Full3D(15000, -2000, -7000, 64, {0});
    bytes.Full3D(-15000, -15000, 15000, 0, {1});
    bytes.Header(1, 2, 1, 3).Full2D(20000, 3000, 0, {1}).Full2D(-4000, -20000, 0, {0});
    bytes.Header(4, 1, 2, 3).Full3D(1000, 2000, -16000, 0, {10, 20, 30});
    ASSERT_TRUE(Load("small.ild", bytes.EndSection()));
    state->settings.Direction = c.direction;
    state->settings.SourceMode = c.source;
    state->settings.FullResolution = c.full;
    state->settings.Pivot = c.pivot;
    state->settings.FrameCount = 60;
    state->settings.Revolutions = 2;
    const Bytes plain = SavedBytes();
    state->settings.Fit = true;
    EXPECT_EQ(SavedBytes(), plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitFitting,
    ::testing::Values(FittingCase {"frame_right", kRight, kLastFrame, false, kAboutSpace},
        FittingCase {"frame_up_full", kUp, kLastFrame, true, kAboutSpace},
        FittingCase {"sequence_clockwise", kClockwise, kSequence, false, kAboutPicture},
        FittingCase {"sequence_down_full", kDown, kSequence, true, kAboutSpace},
        FittingCase {
            "sequence_left_full_about_the_picture", kLeft, kSequence, true, kAboutPicture}),
    [](const ::testing::TestParamInfo<FittingCase>& row) { return std::string(row.param.name); });

// The preview shows the frames that Save writes: the sequence preview the same views, frame
// for frame, and the one-frame preview a turn that stays inside the square.
TEST_F(FitTest, ThePreviewsShowTheFittedFrames)
{
    IldaBytes bytes;
    for (uint16_t i = 0; i < 8; ++i)
        AddFrame(bytes, kSquare, true, i, 8);
    ASSERT_TRUE(Load("eight.ild", bytes.EndSection()));
    state->settings.Direction = kAnticlockwise;
    state->settings.SourceMode = kSequence;
    state->settings.FrameRate = 240;
    state->settings.Fit = true;
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full resolution" : "8 bits");
        state->settings.FullResolution = full;
        window.views.clear();
        SavedBytes();
        const auto saved = ViewsDrawn();
        window.views.clear();
        ClickPreview(*state);
        EXPECT_EQ(ViewsDrawn(), saved);
    }
    state->settings.SourceMode = kLastFrame;
    state->settings.FrameCount = 40;
    state->settings.FullResolution = false;
    for (const bool fit : {false, true}) {
        state->settings.Fit = fit;
        window.views.clear();
        ClickPreview(*state);
        bool inside = true;
        for (const auto& view : ViewsDrawn())
            for (const auto& line : view)
                for (const int at : {line.x1, line.y1, line.x2, line.y2})
                    inside = inside && at >= 1 && at <= 254;
        EXPECT_EQ(inside, fit);
    }
}

}  // namespace
}  // namespace orbivane
