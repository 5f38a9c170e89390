// bench_export: the last-frame export against a plain write of the same bytes, and the
// window's Save against the batch command on the same input.
//
// Last frame: 1000 frames of a frame of 300 points (2.4 MB) and of one of 32000 points
// (256 MB), through orbivane-render --frames 1000 as a child process (it loads the input, a
// file of two frames, first) on all processors, held to one and to two, and at full
// resolution; against writing the same number of bytes through a 1 MiB buffer, without
// fsync, as the export writes a new file, in a child process too (dd), so that both sides
// pay for starting a program. The steps of a round begin one step later
// each round, and each round makes pairs whose ratios are printed as medians.
// Window (only when the window library is built): the real window on Qt's offscreen
// platform, loaded through "...", times its Save (the click, not the load) against
// orbivane-render writing the same file (start and load included), alternately: the
// last-frame export of the 32000 points, and sequence exports of 32767 frames of 300 points
// (80 MB), also about the picture centre with Fit (two passes over the input before the
// export), and of a show-like file of 1488 frames of 300 points with palettes between.
// Goals: batch/plain >= 0.8 for both frame sizes, >= 0.65 at full resolution; on all
// processors and held to two at least as fast as held to one; window/batch >= 0.8.
//
// Usage: bench_export [FOLDER]   (generated files go to FOLDER, $TMPDIR or /tmp)

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/ilda_generator.h"
#include "support/pairs.h"
#include "support/scratch_dir.h"
#include "support/stopwatch.h"
#if ORBIVANE_BENCH_WINDOW
#include "support/offscreen_window.h"
#endif

namespace {

using namespace orbivane::bench;

constexpr int kRounds = 7;
constexpr int kFrames = 1000;
constexpr double kGoal = 0.8;
constexpr double kFullResolutionGoal = 0.65;
constexpr double kWindowGoal = 0.8;

uint64_t SizeOf(const std::string& path)
{
    struct stat info { };
    if (stat(path.c_str(), &info) != 0)
        throw std::runtime_error("no output at " + path);
    return static_cast<uint64_t>(info.st_size);
}

// Each output must be whole, or the timing means nothing; it then goes, so that the runs do
// not fill the disk.
void CheckAndRemove(const std::string& path, uint64_t expected)
{
    const uint64_t size = SizeOf(path);
    unlink(path.c_str());
    if (size != expected)
        throw std::runtime_error(
            path + " has " + std::to_string(size) + " bytes, not " + std::to_string(expected));
}

double Batch(const std::vector<std::string>& options, const std::string& input,
    const std::string& output, uint64_t expected, int processors = 0)
{
    std::vector<std::string> arguments {ORBIVANE_RENDER};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {input, output});
    const ChildRun run = RunChild(arguments, {}, processors);
    if (run.exitCode != 0)
        throw std::runtime_error(
            "orbivane-render failed with exit code " + std::to_string(run.exitCode));
    CheckAndRemove(output, expected);
    return run.seconds;
}

// dd writes zeros it reads from /dev/zero, which costs next to nothing.
double Plain(const std::string& output, uint64_t size)
{
    const ChildRun run = RunChild({"dd", "if=/dev/zero", "of=" + output, "bs=1M",
        "count=" + std::to_string(size), "iflag=count_bytes", "status=none"});
    if (run.exitCode != 0)
        throw std::runtime_error("the plain write failed");
    CheckAndRemove(output, size);
    return run.seconds;
}

struct Verdicts {
    bool plain = true, full = true, all = true, two = true, window = true;
};

void RunLastFrame(const ScratchDir& scratch, int points, Verdicts& verdicts)
{
    const std::string input = scratch.PathOf("export-input.ild");
    const std::string output = scratch.PathOf("export-output.ild");
    WriteIlda(input, IldaPlan {2, points, 42});
    const uint64_t size = kFrames * (32 + 8ull * static_cast<uint64_t>(points)) + 32;
    const std::vector<std::string> last {"--frames", std::to_string(kFrames)};
    std::vector<std::string> full = last;
    full.push_back("--full-resolution");
    std::vector<double> all, plain, one, two, fullResolution;
    const std::vector<std::function<void()>> steps {
        [&] { all.push_back(Batch(last, input, output, size)); },
        [&] { plain.push_back(Plain(output, size)); },
        [&] { one.push_back(Batch(last, input, output, size, 1)); },
        [&] { two.push_back(Batch(last, input, output, size, 2)); },
        [&] { fullResolution.push_back(Batch(full, input, output, size)); },
    };
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < steps.size(); ++i)
            steps[(i + static_cast<size_t>(round)) % steps.size()]();
    }
    unlink(input.c_str());
    const double toPlain = Median(Ratios(plain, all));
    const double fullToPlain = Median(Ratios(plain, fullResolution));
    const double allToOne = Median(Ratios(one, all));
    const double twoToOne = Median(Ratios(one, two));
    std::printf("last frame, %d frames of %d points, %.1f MB:\n", kFrames, points,
        static_cast<double>(size) / 1e6);
    std::printf("  median ms: all %.1f, plain write %.1f, one processor %.1f, two %.1f, full "
                "resolution %.1f\n",
        1e3 * Median(all), 1e3 * Median(plain), 1e3 * Median(one), 1e3 * Median(two),
        1e3 * Median(fullResolution));
    std::printf("  batch/plain %.2f (goal >= %.2f: %s), at full resolution %.2f (goal >= %.2f: "
                "%s)\n",
        toPlain, kGoal, Verdict(toPlain >= kGoal), fullToPlain, kFullResolutionGoal,
        Verdict(fullToPlain >= kFullResolutionGoal));
    std::printf("  all processors / held to one %.2f, two / one %.2f (goal >= 1: %s, %s)\n",
        allToOne, twoToOne, Verdict(allToOne >= 1.0), Verdict(twoToOne >= 1.0));
    std::fflush(stdout);
    verdicts.plain = verdicts.plain && toPlain >= kGoal;
    verdicts.full = verdicts.full && fullToPlain >= kFullResolutionGoal;
    verdicts.all = verdicts.all && allToOne >= 1.0;
    verdicts.two = verdicts.two && twoToOne >= 1.0;
}

#if ORBIVANE_BENCH_WINDOW
struct WindowCase {
    const char* name;
    IldaPlan plan;
    int source;  // 0 One frame, 1 Sequence
    bool pictureFit = false;  // about the picture centre, with Fit
};

void RunWindow(const ScratchDir& scratch, Verdicts& verdicts)
{
    const WindowCase cases[] = {
        {"last frame, 1000 frames of 32000 points", {2, 32000, 42}, 0},
        {"sequence, 32767 frames of 300 points", {32767, 300, 3}, 1},
        {"sequence about the picture with Fit, 32767 frames of 300 points", {32767, 300, 3}, 1,
            true},
        {"sequence, show-like, 1488 frames of 300 points", {1488, 300, 7, 0, 2}, 1},
    };
    // Qt wants a private runtime folder and says so on every start without one; the
    // scratch folder is private.
    setenv("XDG_RUNTIME_DIR", scratch.Folder().c_str(), 0);
    OffscreenWindow form;
    const int16_t frames = form.StepFrameCountTo(kFrames);
    if (frames != kFrames)
        throw std::runtime_error("the frame count stops at " + std::to_string(frames));
    for (const WindowCase& row : cases) {
        const std::string input = scratch.PathOf("window-input.ild");
        const std::string output = scratch.PathOf("window-output.ild");
        WriteIlda(input, row.plan);
        form.ChooseSource(row.source);
        form.ChoosePivotAndFit(row.pictureFit ? 1 : 0, row.pictureFit);
        form.Load(input);
        std::vector<std::string> options = row.source == 0
            ? std::vector<std::string> {"--frames", std::to_string(kFrames)}
            : std::vector<std::string> {"--source", "sequence"};
        if (row.pictureFit)
            options.insert(options.end(), {"--pivot", "picture", "--fit"});
        // Both write the same file; the batch command's size is the one to hold the window to.
        std::vector<double> batch, window;
        uint64_t size = 0;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<std::string> arguments {ORBIVANE_RENDER};
            arguments.insert(arguments.end(), options.begin(), options.end());
            arguments.insert(arguments.end(), {input, output});
            const ChildRun run = RunChild(arguments);
            if (run.exitCode != 0)
                throw std::runtime_error("orbivane-render failed");
            size = SizeOf(output);
            CheckAndRemove(output, size);
            batch.push_back(run.seconds);
            window.push_back(form.TimeSave(output));
            CheckAndRemove(output, size);
        }
        unlink(input.c_str());
        const double ratio = Median(Ratios(batch, window));
        std::printf("window, %s: median ms: Save %.1f, batch command %.1f (start and load "
                    "included); window/batch %.2f (goal >= %.2f: %s)\n",
            row.name, 1e3 * Median(window), 1e3 * Median(batch), ratio, kWindowGoal,
            Verdict(ratio >= kWindowGoal));
        std::fflush(stdout);
        verdicts.window = verdicts.window && ratio >= kWindowGoal;
    }
}
#endif

int Run(const std::string& base)
{
    const ScratchDir scratch(base);
    std::printf("exports on %d processors; ratios are medians of the pairs of %d rounds, higher "
                "is better\n",
        UsableProcessors(), kRounds);
    Verdicts verdicts;
    RunLastFrame(scratch, 300, verdicts);
    RunLastFrame(scratch, 32000, verdicts);
#if ORBIVANE_BENCH_WINDOW
    RunWindow(scratch, verdicts);
#else
    std::printf("window: not measured, the window library is not built\n");
#endif
    std::printf("last frame: batch/plain %s, full resolution %s, all processors >= one %s, two "
                ">= one %s; window/batch %s\n",
        Verdict(verdicts.plain), Verdict(verdicts.full), Verdict(verdicts.all),
        Verdict(verdicts.two), Verdict(verdicts.window));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orbivane::bench::RunBenchmark("bench_export", argc, argv, Run);
}
