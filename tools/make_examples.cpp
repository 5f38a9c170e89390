// orbivane-make-examples: makes the ILDA files in examples/.
//
//   orbivane-make-examples DIR           writes every example into DIR
//   orbivane-make-examples --check DIR   exits 1 unless every example in DIR is what it makes
//
// Every byte is put by arithmetic, high byte first, so the files come out the same on every
// machine. The shapes stay well inside the coordinate square, so that they remain in view
// whichever way the tool turns them.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t kFormat3D = 0;
constexpr uint8_t kFormat2D = 1;
constexpr uint8_t kFormat3DTrueColour = 4;
constexpr uint8_t kBlanked = 64;
constexpr uint8_t kLastPoint = 128;

// ILDA's standard 64-colour palette: a few of its indices.
constexpr uint8_t kRed = 0;
constexpr uint8_t kYellow = 16;
constexpr uint8_t kGreen = 24;
constexpr uint8_t kCyan = 31;
constexpr uint8_t kBlue = 40;
constexpr uint8_t kMagenta = 48;

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator*(double s, Vec3 a)
{
    return {s * a.x, s * a.y, s * a.z};
}

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// A point of an indexed frame has a color index; one of a true-colour frame its rgb.
struct Point {
    Vec3 at;
    uint8_t status = 0;
    uint8_t color = 0;
    Rgb rgb {};
};

using Frame = std::vector<Point>;

// Draws a frame as strokes: each stroke starts with a blanked jump, and the frame ends on a
// copy of its final point that carries the last-point bit, so no drawn line ends on it.
class FrameBuilder {
public:
    void MoveTo(Vec3 to)
    {
        points_.push_back({to, kBlanked, 0});
        pen_ = to;
    }

    // A lit line from the pen in `steps` equal parts.
    void LineTo(Vec3 to, uint8_t color, int steps = 1)
    {
        for (int i = 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            points_.push_back({(1 - t) * pen_ + t * to, 0, color});
        }
        pen_ = to;
    }

    Frame Finish()
    {
        points_.push_back({pen_, kLastPoint, points_.back().color});
        return std::move(points_);
    }

private:
    Frame points_;
    Vec3 pen_;
};

void Put16(std::vector<uint8_t>& out, int32_t value)
{
    const auto word = static_cast<uint16_t>(value);
    out.push_back(static_cast<uint8_t>(word >> 8));
    out.push_back(static_cast<uint8_t>(word & 0xFF));
}

void PutText8(std::vector<uint8_t>& out, const std::string& text)
{
    std::string field = text.substr(0, 8);
    field.resize(8, ' ');
    out.insert(out.end(), field.begin(), field.end());
}

void PutHeader(std::vector<uint8_t>& out, uint8_t formatCode, const std::string& name,
    int32_t pointCount, int32_t frameNumber, int32_t frameTotal)
{
    out.insert(out.end(), {'I', 'L', 'D', 'A', 0, 0, 0, formatCode});
    PutText8(out, name);
    PutText8(out, "Orbivane");
    Put16(out, pointCount);
    Put16(out, frameNumber);
    Put16(out, frameTotal);
    out.insert(out.end(), {0, 0});  // projector, reserved
}

void PutCoordinate(std::vector<uint8_t>& out, double value)
{
    Put16(out, static_cast<int32_t>(std::lround(value)));
}

void PutPoint(std::vector<uint8_t>& out, uint8_t formatCode, const Point& point)
{
    PutCoordinate(out, point.at.x);
    PutCoordinate(out, point.at.y);
    if (formatCode != kFormat2D)
        PutCoordinate(out, point.at.z);
    out.push_back(point.status);
    if (formatCode == kFormat3DTrueColour)
        out.insert(out.end(), {point.rgb.blue, point.rgb.green, point.rgb.red});
    else
        out.push_back(point.color);
}

// One section per frame, numbered from 0, then an end section of no points.
std::vector<uint8_t> IldaFile(
    uint8_t formatCode, const std::string& name, const std::vector<Frame>& frames)
{
    std::vector<uint8_t> out;
    const auto total = static_cast<int32_t>(frames.size());
    for (int32_t number = 0; number < total; ++number) {
        const Frame& frame = frames[static_cast<size_t>(number)];
        PutHeader(out, formatCode, name, static_cast<int32_t>(frame.size()), number, total);
        for (const Point& point : frame)
            PutPoint(out, formatCode, point);
    }
    PutHeader(out, formatCode, name, 0, total, total);
    return out;
}

constexpr double kTau = 2 * std::numbers::pi;

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// Turned about the vertical axis by `yaw`, then tilted about the horizontal one by `pitch`.
Vec3 Tilted(Vec3 p, double yaw, double pitch)
{
    const Vec3 turned {
        p.x * std::cos(yaw) + p.z * std::sin(yaw), p.y, -p.x * std::sin(yaw) + p.z * std::cos(yaw)};
    return {turned.x, turned.y * std::cos(pitch) - turned.z * std::sin(pitch),
        turned.y * std::sin(pitch) + turned.z * std::cos(pitch)};
}

// A wireframe cube, tilted so that its depth shows from the start: the back and front squares,
// then the four edges between them, each a stroke of its own. Corners reach 19053 from the
// centre, well inside the coordinate range at any turn.
std::vector<Frame> Cube()
{
    constexpr double half = 11000;
    auto corner = [](int i) {
        const Vec3 c {(i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half};
        return Tilted(c, Radians(30), Radians(20));
    };
    const int square[] = {0, 1, 3, 2, 0};
    FrameBuilder frame;
    for (const int face : {0, 4}) {
        frame.MoveTo(corner(face));
        for (int k = 1; k < 5; ++k)
            frame.LineTo(corner(face + square[k]), face == 0 ? kBlue : kRed, 4);
    }
    for (const int i : {0, 1, 2, 3}) {
        frame.MoveTo(corner(i));
        frame.LineTo(corner(i + 4), kGreen, 4);
    }
    return {frame.Finish()};
}

// Two strands winding up the vertical axis, joined by rungs, spinning a twelfth of a turn
// per frame; the twelve frames loop.
std::vector<Frame> DoubleHelix()
{
    constexpr int frameTotal = 12;
    constexpr int steps = 60;
    constexpr double turns = 2.5;
    constexpr double radius = 9000;
    constexpr double height = 18000;
    std::vector<Frame> frames;
    for (int f = 0; f < frameTotal; ++f) {
        const double phase = kTau * f / frameTotal;
        auto strand = [&](int strandIndex, int i) {
            const double t = static_cast<double>(i) / steps;
            const double angle = kTau * turns * t + phase + strandIndex * std::numbers::pi;
            return Vec3 {
                radius * std::cos(angle), -height + 2 * height * t, radius * std::sin(angle)};
        };
        FrameBuilder frame;
        for (const int s : {0, 1}) {
            frame.MoveTo(strand(s, 0));
            for (int i = 1; i <= steps; ++i)
                frame.LineTo(strand(s, i), s == 0 ? kCyan : kMagenta);
        }
        for (int i = 3; i < steps; i += 6) {
            frame.MoveTo(strand(0, i));
            frame.LineTo(strand(1, i), kYellow, 3);
        }
        frames.push_back(frame.Finish());
    }
    return frames;
}

// A flat five-pointed star that breathes and turns a fifth of a turn over forty frames, with
// a ring in its middle; the forty frames loop.
std::vector<Frame> PulsingStar()
{
    constexpr int frameTotal = 40;
    constexpr int tips = 5;
    constexpr int ringSteps = 16;
    const uint8_t colors[] = {kRed, kYellow, kGreen, kCyan, kBlue, kMagenta};
    std::vector<Frame> frames;
    for (int f = 0; f < frameTotal; ++f) {
        const double beat = static_cast<double>(f) / frameTotal;
        const double outer = 14000 + 6000 * std::sin(kTau * beat);
        const double spin = kTau * beat / tips + std::numbers::pi / 2;
        const uint8_t color = colors[f * 6 / frameTotal];
        auto starPoint = [&](int k) {
            const double r = (k % 2 == 0) ? outer : 0.4 * outer;
            const double angle = spin + std::numbers::pi * k / tips;
            return Vec3 {r * std::cos(angle), r * std::sin(angle), 0};
        };
        auto ringPoint = [&](int k) {
            const double angle = -spin + kTau * k / ringSteps;
            return Vec3 {0.2 * outer * std::cos(angle), 0.2 * outer * std::sin(angle), 0};
        };
        FrameBuilder frame;
        frame.MoveTo(starPoint(0));
        for (int k = 1; k <= 2 * tips; ++k)
            frame.LineTo(starPoint(k), color, 3);
        frame.MoveTo(ringPoint(0));
        for (int k = 1; k <= ringSteps; ++k)
            frame.LineTo(ringPoint(k), kGreen);
        frames.push_back(frame.Finish());
    }
    return frames;
}

// The fully saturated colour at `sixths` of the way round the colour circle, 0 to 6: red,
// yellow, green, cyan, blue, magenta and back to red.
Rgb Hue(double sixths)
{
    const int sextant = static_cast<int>(sixths) % 6;
    const auto rising = static_cast<uint8_t>(std::lround(255 * (sixths - std::floor(sixths))));
    const auto falling = static_cast<uint8_t>(255 - rising);
    switch (sextant) {
    case 0:
        return {255, rising, 0};
    case 1:
        return {falling, 255, 0};
    case 2:
        return {0, 255, rising};
    case 3:
        return {0, falling, 255};
    case 4:
        return {rising, 0, 255};
    default:
        return {255, 0, falling};
    }
}

// A trefoil knot in true colour, the colour running once round the colour circle along it,
// and a dark stretch where the laser is off but not blanked: its points are black. One frame,
// tilted so that its depth shows; good with Colours on and Last frame in any direction.
std::vector<Frame> RainbowKnot()
{
    constexpr int steps = 300;
    constexpr double scale = 7600;
    Frame frame;
    for (int i = 0; i <= steps; ++i) {
        const double t = kTau * i / steps;
        const Vec3 knot {
            std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t), -std::sin(3 * t)};
        const bool dark = i > 140 && i < 160;
        const Rgb colour = dark ? Rgb {} : Hue(6.0 * i / steps);
        frame.push_back({Tilted(scale * knot, Radians(15), Radians(-20)),
            static_cast<uint8_t>(i == 0 ? kBlanked : (i == steps ? kLastPoint : 0)), 0, colour});
    }
    return {frame};
}

struct Example {
    std::string fileName;
    std::vector<uint8_t> bytes;
};

std::vector<Example> Examples()
{
    return {
        {"cube.ild", IldaFile(kFormat3D, "cube", Cube())},
        {"double-helix.ild", IldaFile(kFormat3D, "helix", DoubleHelix())},
        {"pulsing-star.ild", IldaFile(kFormat2D, "star", PulsingStar())},
        {"rainbow-knot.ild", IldaFile(kFormat3DTrueColour, "knot", RainbowKnot())},
    };
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        std::fprintf(stderr, "orbivane-make-examples: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

bool Matches(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> found {
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (found != bytes)
        std::fprintf(
            stderr, "orbivane-make-examples: %s is not what the generator makes\n", path.c_str());
    return found == bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool check = arguments.size() == 2 && arguments[0] == "--check";
    if (!check && (arguments.size() != 1 || arguments[0].rfind("-", 0) == 0)) {
        std::fputs("Usage: orbivane-make-examples [--check] DIR\n", stderr);
        return 2;
    }
    const std::string dir = arguments.back();
    bool ok = true;
    for (const Example& example : Examples()) {
        const std::string path = dir + "/" + example.fileName;
        ok = (check ? Matches(path, example.bytes) : Write(path, example.bytes)) && ok;
    }
    return ok ? 0 : 1;
}
