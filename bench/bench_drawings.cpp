// bench_drawings: the example drawings as laser frames, at the defaults of a drawing's
// options.
//
// For each drawing of examples/: the points of its frame, how many times a second a scanner
// of 30000 points a second draws it, the time to read it and turn it into its frame (the
// median of 20 runs), and, on the scanner model (the beam moves 35% of the way to each point,
// a colour shows one point late), at the lit points the mean and the largest distance of the
// beam from the drawing, in thousandths of the width of the drawing space, the lit points on
// a blanked move, and the farthest the beam stays from one of the drawing's corners of about
// 90 degrees. The beam's figures are given for the frame's 16-bit points, as Full resolution
// plays them, and for their high bytes alone, as the 8-bit laser output plays them.
//
// Usage: bench_drawings [FOLDER]   (default: the examples of the source tree)

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "paths/drawing_space.h"
#include "paths/laser_points.h"
#include "support/scanner_model.h"
#include "support/stopwatch.h"
#include "svg/svg_drawing.h"
#include "tool/drawn_input.h"

namespace {

using namespace orbivane;
using namespace orbivane::bench;

constexpr int kRuns = 20;
constexpr double kScanRate = 30000;
// The drawing the beam is measured against: its curves far closer than the frame's.
constexpr double kFineFlatness = 0.001;

double MedianSeconds(const std::string& path, const paths::PathOptions& options)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run)
        times.push_back(TimeSeconds([&] {
            InputFile file(path);
            const svg::Drawing drawing = svg::ReadDrawingFile(file);
            FrameFileOf(paths::LaserPointsOf(drawing.paths, options));
        }));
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

void Measure(const std::string& path)
{
    const paths::PathOptions options;
    InputFile file(path);
    const svg::Drawing drawing = svg::ReadDrawingFile(file);
    const std::vector<paths::LaserPoint> points = paths::LaserPointsOf(drawing.paths, options);
    const std::vector<paths::Polyline> lines =
        paths::FitIntoDrawingSpace(drawing.paths, kFineFlatness);
    const BeamFigures full = ModelBeam(points, lines);
    const BeamFigures eight = ModelBeam(HighBytesOf(points), lines);
    std::printf("%-20s %6zu %7.1f %8.2f %6.2f %6.2f %5d %7.2f (%d) %6.2f %6.2f\n",
        std::filesystem::path(path).filename().c_str(), points.size(),
        kScanRate / static_cast<double>(points.size()), MedianSeconds(path, options) * 1000,
        full.mean, full.largest, full.litOnBlankedMoves, full.worstRightCorner,
        full.rightCorners, eight.mean, eight.largest);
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
    std::printf("%-20s %6s %7s %8s %6s %6s %5s %12s %6s %6s\n", "drawing", "points", "draws/s",
        "read ms", "mean", "most", "blank", "90deg (n)", "8-bit", "most");
    for (const std::string& path : drawings)
        Measure(path);
    std::printf("distances in thousandths of the width, at the lit points of the modelled beam; "
                "blank: lit points on a blanked move\n");
    return 0;
}
