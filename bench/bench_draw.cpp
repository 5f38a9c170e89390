// bench_draw: how long the preview area takes to paint a 32000-point frame in the laser's
// colours at 800 pixels on a side, against painting it in green at the start size of 265.
//
// Two frames of 32000 points: a laser path, whose points follow each other closely as a
// scanner draws them (a rose curve traced nine times round, in changing colours, every
// tenth point blanked), and a scattered one, each point anywhere in the area, so that every
// line is long. Each is painted by the real PreviewArea on Qt's offscreen platform: once in
// green into an area of 265 pixels (261 inside its border), once in colour into one of 804
// (800 inside). The two sides run in turns, several rounds, and the best paint of each counts.
// Goal: colour at 800 pixels takes at most twice as long as green at 265, for the laser path.
//
// Usage: bench_draw

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include <QApplication>
#include <QImage>

#include "app/preview_area.h"
#include "support/stopwatch.h"

namespace {

using namespace orbivane;
using namespace orbivane::bench;

constexpr int kPoints = 32000;
constexpr int kRounds = 7;
constexpr int kPaintsPerRound = 20;

// The points of a frame in the start size's pixels, with statuses and colours.
struct Frame {
    std::vector<int16_t> x {0}, y {0};
    std::vector<uint8_t> status {0}, red {0}, green {0}, blue {0};

    void add(double px, double py, uint8_t pointStatus, Rgb colour)
    {
        x.push_back(static_cast<int16_t>(std::lround(px)));
        y.push_back(static_cast<int16_t>(std::lround(py)));
        status.push_back(pointStatus);
        red.push_back(colour.red);
        green.push_back(colour.green);
        blue.push_back(colour.blue);
    }

    ProjectedView view() const { return {x, y, status, red, green, blue}; }
};

Rgb Rainbow(int j)
{
    const double phase = j * 0.002;
    const auto channel = [&](double offset) {
        return static_cast<uint8_t>(127.5 + 127.5 * std::sin(phase + offset));
    };
    return {channel(0.0), channel(2.1), channel(4.2)};
}

Frame LaserPath()
{
    Frame frame;
    for (int j = 0; j < kPoints; ++j) {
        const double t = 2.0 * std::numbers::pi * 9.0 * j / kPoints;
        const double radius = 125.0 * std::cos(4.0 * t / 9.0 * 2.25);
        frame.add(130.0 + radius * std::cos(t), 130.0 + radius * std::sin(t), j % 10 == 0 ? 64 : 0,
            Rainbow(j));
    }
    return frame;
}

Frame Scattered()
{
    Frame frame;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(3, 256);
    for (int j = 0; j < kPoints; ++j)
        frame.add(place(random), place(random), j % 4 == 0 ? 64 : 0, Rainbow(j));
    return frame;
}

// An area of the given side showing the frame, and the image it paints into.
struct Side {
    Side(const Frame& frame, int side, LineColours colours)
        : target(side, side, QImage::Format_RGB32)
    {
        area.resize(side, side);
        area.setColours(colours);
        area.addView(frame.view());
    }

    double paintSeconds()
    {
        return TimeSeconds([&] {
            for (int i = 0; i < kPaintsPerRound; ++i)
                area.render(&target);
        }) / kPaintsPerRound;
    }

    PreviewArea area;
    QImage target;
    double best = std::numeric_limits<double>::infinity();
};

void Measure(const char* name, const Frame& frame)
{
    Side green(frame, PreviewArea::kStartSide, LineColours::Green);
    Side colour(frame, 804, LineColours::Laser);
    for (int round = 0; round < kRounds; ++round) {
        green.best = std::min(green.best, green.paintSeconds());
        colour.best = std::min(colour.best, colour.paintSeconds());
    }
    std::printf("%-12s green at 265: %7.3f ms   colour at 800: %7.3f ms   ratio %.2f\n", name,
        green.best * 1e3, colour.best * 1e3, colour.best / green.best);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::printf("one paint of a %d-point frame, best of %d rounds of %d paints\n", kPoints, kRounds,
        kPaintsPerRound);
    Measure("laser path", LaserPath());
    Measure("scattered", Scattered());
    std::printf("goal: laser path ratio <= 2\n");
    return 0;
}
