// bench_drawings: the example drawings, and texts in the stroke fonts installed, as laser
// frames, at the defaults of a drawing's options.
//
// For each drawing of examples/, and for a short word, a long line, two lines and a word in a
// script font: the points of its frame, how many times a second a scanner of 30000 points a
// second draws it, the time to read it (the drawing's file, or the font) and turn it into its
// frame (the median of 20 runs), and, on the scanner model (the beam moves 35% of the way to
// each point, a colour shows one point late), at the lit points the mean and the largest
// distance of the beam from the drawing, in thousandths of the width of the drawing space, the
// lit points on a blanked move, and the farthest the beam stays from one of the drawing's corners of about
// 90 degrees. The beam's figures are given for the frame's 16-bit points, as Full resolution
// plays them, and for their high bytes alone, as the 8-bit laser output plays them.
//
// Usage: bench_drawings [FOLDER]   (default: the examples of the source tree); the fonts are
// read from where the tool reads them.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "paths/drawing_space.h"
#include "paths/laser_points.h"
#include "support/scanner_model.h"
#include "support/stopwatch.h"
#include "svg/svg_drawing.h"
#include "text/font_folder.h"
#include "text/text_layout.h"
#include "tool/drawn_input.h"

namespace {

using namespace orbivane;
using namespace orbivane::bench;

constexpr int kRuns = 20;
constexpr double kScanRate = 30000;
// The drawing the beam is measured against: its curves far closer than the frame's.
constexpr double kFineFlatness = 0.001;

// What is measured, and how its paths are read.
struct Sample {
    std::string name;
    std::function<std::vector<paths::Path>()> read;
};

Sample DrawingSample(const std::string& path)
{
    return {std::filesystem::path(path).filename().string(), [path] {
                InputFile file(path);
                return svg::ReadDrawingFile(file).paths;
            }};
}

Sample TextSample(const std::string& name, const std::string& text, const std::string& font)
{
    return {name + " (" + font + ")", [text, font] {
                return text::LayOutText(text, text::LoadFont(font, text::FontFolder()), {}).paths;
            }};
}

double MedianSeconds(const Sample& sample, const paths::PathOptions& options)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run)
        times.push_back(
            TimeSeconds([&] { FrameFileOf(paths::LaserPointsOf(sample.read(), options)); }));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The points as the 8-bit output sends them: the high byte of each coordinate.
std::vector<paths::LaserPoint> HighBytesOf(std::vector<paths::LaserPoint> points)
{
    for (paths::LaserPoint& point : points) {
        point.x = static_cast<int16_t>(point.x & ~0xFF);
        point.y = static_cast<int16_t>(point.y & ~0xFF);
    }
    return points;
}

void Measure(const Sample& sample)
{
    const paths::PathOptions options;
    const std::vector<paths::Path> drawn = sample.read();
    const std::vector<paths::LaserPoint> points = paths::LaserPointsOf(drawn, options);
    const std::vector<paths::Polyline> lines = paths::FitIntoDrawingSpace(drawn, kFineFlatness);
    const BeamFigures full = ModelBeam(points, lines);
    const BeamFigures eight = ModelBeam(HighBytesOf(points), lines);
    std::printf("%-26s %6zu %7.1f %8.2f %6.2f %6.2f %5d %7.2f (%d) %6.2f %6.2f\n",
        sample.name.c_str(), points.size(), kScanRate / static_cast<double>(points.size()),
        MedianSeconds(sample, options) * 1000, full.mean, full.largest, full.litOnBlankedMoves,
        full.worstRightCorner, full.rightCorners, eight.mean, eight.largest);
}

// A five-letter word, a long line, two lines, and a word in a script font.
std::vector<Sample> TextSamples()
{
    return {TextSample("HELLO", "HELLO", "futural"),
        TextSample("a long line", "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG", "futural"),
        TextSample("HAPPY / BIRTHDAY", "HAPPY\nBIRTHDAY", "rowmans"),
        TextSample("Laser", "Laser", "scripts")};
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : ORBIVANE_EXAMPLES;
    std::vector<std::string> drawings;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".svg")
            drawings.push_back(entry.path().string());
    std::sort(drawings.begin(), drawings.end());
    std::printf("%-26s %6s %7s %8s %6s %6s %5s %12s %6s %6s\n", "drawing or text", "points",
        "draws/s", "read ms", "mean", "most", "blank", "90deg (n)", "8-bit", "most");
    for (const std::string& path : drawings)
        Measure(DrawingSample(path));
    for (const Sample& sample : TextSamples())
        Measure(sample);
    std::printf("distances in thousandths of the width, at the lit points of the modelled beam; "
                "blank: lit points on a blanked move\n");
    return 0;
}
