// bench_kernels: what each per-point kernel of the exports costs for a frame of 32000 points.
//
// One frame in memory, coordinates over the whole 16-bit range and about one point in four
// blanked, as the generated inputs have them. Each kernel runs many times over it, alone on
// one thread: the 3D turn at full resolution about each axis, the view made from it, the
// writing of full-resolution and 8-bit records in both formats, and the 8-bit projection;
// with Fit, the turn and the projection scaled, and the reach of the frame's turned points
// that Fit finds its factor from, at full resolution and at 8 bits.
// Printed per kernel: the best and the median time of a frame, and of a point.
//
// Usage: bench_kernels [REPEATS]   (default 400 runs of each kernel)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "files/memory_sink.h"
#include "ilda/writer.h"
#include "rotation/direction.h"
#include "rotation/fit.h"
#include "rotation/full_turn.h"
#include "rotation/full_view.h"
#include "rotation/projection.h"
#include "support/stopwatch.h"

namespace {

using namespace orbivane;
using namespace orbivane::bench;

constexpr int16_t kPoints = 32000;
constexpr float kAngle = 37.0f;

// A fixed sequence, so that every run of the program times the same points.
class Numbers {
public:
    uint32_t Next()
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state_ >> 33);
    }

private:
    uint64_t state_ = 12345;
};

void FillStore(FrameStore& store, bool trueColour)
{
    Numbers numbers;
    store.PointCount = kPoints;
    store.TrueColour = trueColour;
    for (int32_t j = 1; j <= kPoints; ++j) {
        store.FullX[j] = static_cast<int16_t>(numbers.Next());
        store.FullY[j] = static_cast<int16_t>(numbers.Next());
        store.FullZ[j] = static_cast<int16_t>(numbers.Next());
        store.PointX[j] = static_cast<int16_t>(1 + numbers.Next() % 254);
        store.PointY[j] = static_cast<int16_t>(1 + numbers.Next() % 254);
        store.PointZ[j] = static_cast<uint8_t>(1 + numbers.Next() % 254);
        store.PointStatus[j] = numbers.Next() % 4 == 0 ? 64 : 0;
        store.PointColor[j] = static_cast<uint8_t>(numbers.Next());
        store.PointRed[j] = static_cast<uint8_t>(numbers.Next());
        store.PointGreen[j] = static_cast<uint8_t>(numbers.Next());
        store.PointBlue[j] = static_cast<uint8_t>(numbers.Next());
    }
}

template <typename Work>
void Time(const char* name, int repeats, Work&& work)
{
    // Warms the caches and the sink's buffer, and gives the processor time to reach its
    // full clock: without it the kernel timed first ran at two speeds.
    const Stopwatch warming;
    while (warming.Seconds() < 0.05)
        work();
    std::vector<double> seconds;
    for (int i = 0; i < repeats; ++i)
        seconds.push_back(TimeSeconds(work));
    std::sort(seconds.begin(), seconds.end());
    const double best = seconds.front();
    const double median = seconds[seconds.size() / 2];
    std::printf("  %-34s best %7.1f us (%5.2f ns/point)  median %7.1f us (%5.2f ns/point)\n", name,
        best * 1e6, best * 1e9 / kPoints, median * 1e6, median * 1e9 / kPoints);
}

}  // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    const auto store = std::make_unique<FrameStore>();
    const auto room = std::make_unique<FullView>();
    MemorySink sink;
    std::printf("per frame of %d points, %d runs each:\n", kPoints, repeats);

    FillStore(*store, false);
    const auto n = static_cast<size_t>(kPoints);
    const auto points = [n](auto& values) { return std::span(values).subspan(1, n); };
    TurnedFrame& turned = room->turned;
    const struct {
        const char* name;
        uint8_t direction;
    } turns[] = {{"TurnFullFrame, vertical axis", kRight},
        {"TurnFullFrame, horizontal axis", kDown}, {"TurnFullFrame, picture axis", kClockwise}};
    for (const auto& turn : turns)
        Time(turn.name, repeats, [&] {
            TurnFullFrame({points(store->FullX), points(store->FullY), points(store->FullZ)},
                ViewCosines(kAngle), turn.direction,
                {points(turned.x), points(turned.y), points(turned.z), points(turned.clamped)});
        });
    Pivot scaled = kFullCentre;
    scaled.scale = 0.7;
    Time("TurnFullFrame scaled, vertical", repeats, [&] {
        TurnFullFrame({points(store->FullX), points(store->FullY), points(store->FullZ)},
            ViewCosines(kAngle), kRight,
            {points(turned.x), points(turned.y), points(turned.z), points(turned.clamped)}, scaled);
    });
    Time("FitFactor, full resolution", repeats, [&] {
        FitFactor fit(true, kRight, kFullCentre);
        fit.AddPoints(&store->FullX[1], &store->FullY[1], &store->FullZ[1], n, ViewCosines(kAngle));
    });
    Time("ProjectFullView (turn included)", repeats,
        [&] { ProjectFullView(*store, *room, kAngle, kRight); });

    for (const bool trueColour : {false, true}) {
        FillStore(*store, trueColour);
        ProjectFullView(*store, *room, kAngle, kRight);
        Time(trueColour ? "WriteFullFrameSection, format 4" : "WriteFullFrameSection, format 0",
            repeats, [&] {
                sink.Clear();
                WriteFullFrameSection(sink, *store, room->turned, kPoints, 1, 1);
            });
    }

    FillStore(*store, false);
    Time("ProjectView, vertical axis", repeats, [&] { ProjectView(*store, kAngle, kRight); });
    Time("ProjectView, picture axis", repeats, [&] { ProjectView(*store, kAngle, kClockwise); });
    Pivot scaledOffset = kOffsetCentre;
    scaledOffset.scale = 0.7;
    Time("ProjectView scaled, vertical axis", repeats,
        [&] { ProjectView(*store, kAngle, kRight, scaledOffset); });
    {
        std::vector<int16_t> depth(store->PointZ.begin() + 1, store->PointZ.begin() + 1 + n);
        Time("FitFactor, 8 bits", repeats, [&] {
            FitFactor fit(false, kRight, kOffsetCentre);
            fit.AddPoints(
                &store->PointX[1], &store->PointY[1], depth.data(), n, ViewCosines(kAngle));
        });
    }
    for (const bool trueColour : {false, true}) {
        FillStore(*store, trueColour);
        ProjectView(*store, kAngle, kRight);
        Time(trueColour ? "WriteFrameSection, format 4" : "WriteFrameSection, format 0", repeats,
            [&] {
                sink.Clear();
                WriteFrameSection(sink, *store, kPoints, 1, 1);
            });
    }
    return 0;
}
