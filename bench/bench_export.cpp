// bench_export: how fast a last-frame export of 1000 frames of 32000 points is written.
//
// Generates an input whose last frame has 32000 points (statuses 0 and 64 mixed, coordinates
// over the whole range so that turned points get clamped), then times
// (a) the batch program orbivane-render --frames 1000, run as a child process,
// (b) the real window on Qt's offscreen platform: "..." to load, 80 presses of "+" to reach
//     1000 frames, then a press of Save, timed (only when the window library is built),
// (c) writing the same 1000 x (32 + 8 x 32000) + 32 bytes plainly through a 1 MiB buffer,
//     without fsync, as the export writes a new file, and with it, as it replaces one.
// The batch program is also run with fsync turned off (LD_PRELOAD), to show that a new
// file does not wait for the disk, and with --full-resolution, which writes a file of the
// same size from the 16-bit points turned in 3D.
// Each is run several times and the best run counts; figures are points per second.
// Goals: batch >= 0.8 x plain (both without fsync), >= 0.65 x plain at full resolution; window
// within a factor 2 of batch.
//
// Usage: bench_export [FOLDER]   (generated files go to FOLDER, $TMPDIR or /tmp)

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/ilda_generator.h"
#include "support/plain_io.h"
#include "support/scratch_dir.h"
#include "support/stopwatch.h"
#if ORBIVANE_BENCH_WINDOW
#include "support/offscreen_window.h"
#endif

namespace {

using namespace orbivane::bench;

constexpr int kRuns = 5;
constexpr int kFrames = 1000;
constexpr int kPoints = 32000;
constexpr double kTotalPoints = static_cast<double>(kFrames) * kPoints;
constexpr uint64_t kOutputSize = kFrames * (32 + 8ull * kPoints) + 32;
constexpr size_t kPlainBuffer = 1 << 20;
constexpr double kGoal = 0.8;
constexpr double kFullResolutionGoal = 0.65;

uint64_t SizeOf(const std::string& path)
{
    struct stat info { };
    if (stat(path.c_str(), &info) != 0)
        throw std::runtime_error("no output at " + path);
    return static_cast<uint64_t>(info.st_size);
}

// Each output must be the whole animation, or the timing means nothing; it then goes,
// so that the runs do not fill the disk.
void CheckAndRemove(const std::string& path)
{
    const uint64_t size = SizeOf(path);
    unlink(path.c_str());
    if (size != kOutputSize)
        throw std::runtime_error(
            path + " has " + std::to_string(size) + " bytes, not " + std::to_string(kOutputSize));
}

double TimeBatch(
    const std::string& input, const std::string& output, bool sync, bool fullResolution = false)
{
    std::vector<std::string> environment;
    if (!sync)
        environment.push_back("LD_PRELOAD=" ORBIVANE_BENCH_NO_FSYNC);
    std::vector<std::string> arguments {ORBIVANE_RENDER, "--frames", std::to_string(kFrames)};
    if (fullResolution)
        arguments.push_back("--full-resolution");
    arguments.insert(arguments.end(), {input, output});
    const ChildRun run = RunChild(arguments, environment);
    if (run.exitCode != 0)
        throw std::runtime_error(
            "orbivane-render failed with exit code " + std::to_string(run.exitCode));
    CheckAndRemove(output);
    return run.seconds;
}

double TimePlain(const std::string& output, bool sync)
{
    const double seconds =
        TimeSeconds([&] { PlainWrite(output, kOutputSize, kPlainBuffer, sync); });
    CheckAndRemove(output);
    return seconds;
}

double PointsPerSecond(double seconds)
{
    return kTotalPoints / seconds;
}

struct Best {
    double seconds = 1e30;
    void Take(double s) { seconds = std::min(seconds, s); }
    double Rate() const { return PointsPerSecond(seconds); }
};

void PrintRun(const char* what, int run, double seconds)
{
    std::printf("  run %d %-28s %.3f s  %.1f M points/s\n", run, what, seconds,
        PointsPerSecond(seconds) / 1e6);
}

void PrintBest(const char* what, const Best& best)
{
    std::printf("  %-28s %7.1f M points/s\n", what, best.Rate() / 1e6);
}

int Run(const std::string& base)
{
    const ScratchDir scratch(base);
    const std::string input = scratch.PathOf("export-input.ild");
    const std::string output = scratch.PathOf("export-output.ild");
    WriteIlda(input, IldaPlan {2, kPoints, 42});
    std::printf("export of %d frames x %d points = %.0f points, %llu bytes each run\n", kFrames,
        kPoints, kTotalPoints, static_cast<unsigned long long>(kOutputSize));

    Best batch, batchNoSync, batchFull, plain, plainNoSync, window;
    for (int run = 1; run <= kRuns; ++run) {
        double s = TimeBatch(input, output, true);
        PrintRun("batch (orbivane-render)", run, s);
        batch.Take(s);
        s = TimeBatch(input, output, false);
        PrintRun("batch, fsync off", run, s);
        batchNoSync.Take(s);
        s = TimeBatch(input, output, true, true);
        PrintRun("batch, full resolution", run, s);
        batchFull.Take(s);
        s = TimePlain(output, true);
        PrintRun("plain write + fsync", run, s);
        plain.Take(s);
        s = TimePlain(output, false);
        PrintRun("plain write, no fsync", run, s);
        plainNoSync.Take(s);
    }
#if ORBIVANE_BENCH_WINDOW
    // Qt wants a private runtime folder and says so on every start without one; the
    // scratch folder is private.
    setenv("XDG_RUNTIME_DIR", scratch.Folder().c_str(), 0);
    OffscreenWindow form;
    form.Load(input);
    const int16_t frames = form.StepFrameCountTo(kFrames);
    if (frames != kFrames)
        throw std::runtime_error("the frame count stops at " + std::to_string(frames));
    for (int run = 1; run <= kRuns; ++run) {
        const double s = form.TimeSave(output);
        CheckAndRemove(output);
        PrintRun("window (Form1, offscreen)", run, s);
        window.Take(s);
    }
#endif

    std::printf("best, in points per second:\n");
    PrintBest("batch (orbivane-render)", batch);
    PrintBest("batch, fsync off", batchNoSync);
    PrintBest("batch, full resolution", batchFull);
    PrintBest("plain write + fsync", plain);
    PrintBest("plain write, no fsync", plainNoSync);
#if ORBIVANE_BENCH_WINDOW
    PrintBest("window (Form1, offscreen)", window);
#endif
    std::printf("fsync share of the batch export: %.0f %%\n",
        100.0 * (batch.seconds - batchNoSync.seconds) / batch.seconds);
    std::printf("batch/plain ratio (both with fsync): %.2f\n", batch.Rate() / plain.Rate());
    const double batchRatio = batch.Rate() / plainNoSync.Rate();
    std::printf("batch/plain ratio: %.2f (goal >= %.2f: %s)\n", batchRatio, kGoal,
        batchRatio >= kGoal ? "met" : "MISSED");
    const double fullRatio = batchFull.Rate() / plainNoSync.Rate();
    std::printf("full-resolution batch/plain ratio: %.2f (goal >= %.2f: %s)\n", fullRatio,
        kFullResolutionGoal, fullRatio >= kFullResolutionGoal ? "met" : "MISSED");
#if ORBIVANE_BENCH_WINDOW
    const double windowRatio = window.Rate() / batch.Rate();
    std::printf("window/batch ratio: %.2f (goal >= 0.50: %s)\n", windowRatio,
        windowRatio >= 0.5 ? "met" : "MISSED");
#else
    std::printf("window/batch ratio: not measured, the window library is not built\n");
#endif
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orbivane::bench::RunBenchmark("bench_export", argc, argv, Run);
}
