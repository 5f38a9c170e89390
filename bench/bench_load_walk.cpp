// bench_load_walk: how fast the load walks a big input compared with reading it plainly.
//
// Generates a file of 820 frames of 32000 points (about 210 MB), once of format 0 and once
// of format 5 (2D, true colour), and for each times
// (a) OpenILDA walking it with a window that does nothing: it reads every header and the
//     records of the last frame, as the others would be overwritten,
// (b) the same walk reading every record into the frame store, as the sequence preview
//     and the sequence export do (the "bare walk"), and
// (c) a plain 1 MiB fread loop over the same file that sums its bytes. The page cache is
// warmed first; each is run several times and the best run counts.
// Goal, for both formats: walk throughput at least half the plain one; the last lines print
// the ratios.
//
// Usage: bench_load_walk [FOLDER]   (generated files go to FOLDER, $TMPDIR or /tmp)

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "commands/load.h"
#include "support/ilda_generator.h"
#include "support/plain_io.h"
#include "support/quiet_window.h"
#include "support/scratch_dir.h"
#include "support/stopwatch.h"
#include "tool/input_walk.h"
#include "tool/tool_state.h"

namespace {

using namespace orbivane;
using namespace orbivane::bench;

constexpr int kRuns = 5;
constexpr size_t kPlainBuffer = 1 << 20;

double MegabytesPerSecond(uint64_t bytes, double seconds)
{
    return static_cast<double>(bytes) / 1e6 / seconds;
}

double TimeWalk(const std::string& path)
{
    QuietWindow window(path, "");
    auto state = std::make_unique<ToolState>(window);
    state->settings.InputPath = path;
    bool loaded = false;
    const double seconds = TimeSeconds([&] { loaded = OpenILDA(*state); });
    if (!loaded || state->store.PointCount != 32000)
        throw std::runtime_error("the walk did not load the last frame");
    return seconds;
}

// The same walk with no work after each point, as the sequence export reads: how much of
// the load's time is its own bookkeeping for the picture.
double TimeBareWalk(const std::string& path)
{
    QuietWindow window(path, "");
    auto state = std::make_unique<ToolState>(window);
    state->settings.InputPath = path;
    const double seconds = TimeSeconds([&] {
        const auto header = OpenInputFile(*state);
        if (!header)
            throw std::runtime_error("the input was refused");
        const InputClosing closing(*state);
        const auto frames = FramesOfInput(*state, *header);
        if (!frames)
            throw std::runtime_error("the input was refused");
        SectionWalk walk;
        for (int32_t i = 1; i <= frames->Count(); ++i)
            ReadFrameOfWalk(
                *state, i, *frames, walk, [] {}, [](int32_t) {});
    });
    if (state->store.PointCount != 32000)
        throw std::runtime_error("the bare walk did not read the last frame");
    return seconds;
}

double TimePlain(const std::string& path, uint64_t& sum)
{
    return TimeSeconds([&] { sum = PlainRead(path, kPlainBuffer); });
}

// The walk/plain ratio of an input of the given format code.
double RunFormat(const ScratchDir& scratch, uint8_t formatCode)
{
    const std::string path = scratch.PathOf("walk-input.ild");
    const IldaPlan plan {820, 32000, 20240601, formatCode};
    const uint64_t size = IldaSize(plan);
    std::printf("format %d input: %d frames of %d points, %llu bytes (%.1f MB)\n", formatCode,
        plan.frames, plan.pointsPerFrame, static_cast<unsigned long long>(size),
        static_cast<double>(size) / 1e6);
    WriteIlda(path, plan);

    uint64_t sum = 0;
    TimePlain(path, sum);  // warms the page cache
    double bestWalk = 1e30;
    double bestPlain = 1e30;
    double bestBare = 1e30;
    for (int run = 1; run <= kRuns; ++run) {
        const double walk = TimeWalk(path);
        const double bare = TimeBareWalk(path);
        const double plain = TimePlain(path, sum);
        std::printf("run %d: walk %.3f s (%.1f MB/s), bare walk %.3f s (%.1f MB/s), "
                    "plain %.3f s (%.1f MB/s)\n",
            run, walk, MegabytesPerSecond(size, walk), bare, MegabytesPerSecond(size, bare), plain,
            MegabytesPerSecond(size, plain));
        bestWalk = std::min(bestWalk, walk);
        bestBare = std::min(bestBare, bare);
        bestPlain = std::min(bestPlain, plain);
    }
    const double walkRate = MegabytesPerSecond(size, bestWalk);
    const double plainRate = MegabytesPerSecond(size, bestPlain);
    std::printf(
        "byte sum (keeps the plain read honest): %llu\n", static_cast<unsigned long long>(sum));
    std::printf("best walk (OpenILDA): %.1f MB/s\n", walkRate);
    std::printf("best bare walk (ReadFrameOfWalk, no per-point action): %.1f MB/s\n",
        MegabytesPerSecond(size, bestBare));
    std::printf("best plain read (1 MiB fread): %.1f MB/s\n", plainRate);
    std::printf("bare walk/plain ratio: %.2f\n", MegabytesPerSecond(size, bestBare) / plainRate);
    std::printf("goal: walk/plain >= 0.50: %s\n", walkRate / plainRate >= 0.5 ? "met" : "MISSED");
    std::printf("walk/plain ratio: %.2f\n", walkRate / plainRate);
    std::remove(path.c_str());
    return walkRate / plainRate;
}

int Run(const std::string& base)
{
    const ScratchDir scratch(base);
    const double indexed = RunFormat(scratch, 0);
    const double trueColour = RunFormat(scratch, 5);
    std::printf("walk/plain ratio: format 0 %.2f, format 5 %.2f\n", indexed, trueColour);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orbivane::bench::RunBenchmark("bench_load_walk", argc, argv, Run);
}
