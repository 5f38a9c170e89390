// bench_sequence_export: a sequence export of a 1 GB input against a plain copy of it,
// and the export's peak memory on a big, a middling and a small input.
//
// Generates an input of 4200 frames of 32000 points (about 1.08 GB), one of 420 frames
// (about 108 MB) and one of 4 frames (about 1 MB), once of format 0 and once of format 5 (2D, true
// colour, written out as format 4), and for each times (a) orbivane-render --source sequence on the
// big input, as a child process (this loads
//     the file, as the window's "..." does, reading the headers and the last frame, then
//     exports it), as it runs and with fsync turned off through LD_PRELOAD (a new output
//     does not wait for the disk, so the two should agree), with --full-resolution, and
//     with --pivot picture (a first pass over the input finds the picture's centre), with
//     --fit (a first pass finds the factor that fits the turned frames into the drawing
//     space); and the load alone;
// (b) cp of the same file, as a child process, and cp followed by an fsync of the copy.
// Throughputs are input megabytes (10^6 bytes) per second; peak memory is the child's
// maximum resident set from wait4().
// Goals, for both formats: render/cp >= 0.8, >= 0.65 at full resolution, >= 0.4 with
// --pivot picture, and >= 0.5 with --fit, also as the ratio of the medians; the same peak
// memory at 8 bits for the big and the middling input (the memory does not grow with the
// input), and at most 64 MiB more for the big one, at either resolution, than for the small
// one, which is exported without threads.
//
// Usage: bench_sequence_export [FOLDER]   (generated files go to FOLDER, $TMPDIR or /tmp)

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/ilda_generator.h"
#include "support/plain_io.h"
#include "support/scratch_dir.h"
#include "support/stopwatch.h"

namespace {

using namespace orbivane::bench;

constexpr int kRuns = 5;
constexpr long kSameMemoryKiB = 1024;
constexpr long kMostMoreMemoryKiB = 64 * 1024;
constexpr double kGoal = 0.8;
constexpr double kFullResolutionGoal = 0.65;
constexpr double kFitGoal = 0.5;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

ChildRun Render(const std::string& input, const std::string& output, bool sync,
    const std::vector<std::string>& options = {})
{
    std::vector<std::string> environment;
    if (!sync)
        environment.push_back("LD_PRELOAD=" ORBIVANE_BENCH_NO_FSYNC);
    std::vector<std::string> arguments {ORBIVANE_RENDER, "--source", "sequence"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {input, output});
    const ChildRun run = RunChild(arguments, environment);
    if (run.exitCode != 0)
        throw std::runtime_error(
            "orbivane-render failed with exit code " + std::to_string(run.exitCode));
    unlink(output.c_str());
    return run;
}

// The load alone, as orbivane-render does it before every export: a last-frame export of
// the fewest frames allowed adds next to nothing to it.
double LoadOnly(const std::string& input, const std::string& output)
{
    const ChildRun run =
        RunChild({ORBIVANE_RENDER, "--source", "last", "--frames", "10", input, output},
            {"LD_PRELOAD=" ORBIVANE_BENCH_NO_FSYNC});
    if (run.exitCode != 0)
        throw std::runtime_error(
            "orbivane-render failed with exit code " + std::to_string(run.exitCode));
    unlink(output.c_str());
    return run.seconds;
}

double Copy(const std::string& input, const std::string& output, bool sync)
{
    const double seconds = TimeSeconds([&] {
        if (RunChild({"cp", input, output}).exitCode != 0)
            throw std::runtime_error("cp failed");
        if (sync)
            SyncFile(output);
    });
    unlink(output.c_str());
    return seconds;
}

double Rate(uint64_t bytes, double seconds)
{
    return static_cast<double>(bytes) / 1e6 / seconds;
}

void PrintRun(const char* what, int run, uint64_t bytes, double seconds)
{
    std::printf("  run %d %-26s %7.3f s  %7.1f MB/s\n", run, what, seconds, Rate(bytes, seconds));
}

void PrintBest(const char* what, uint64_t bytes, double seconds)
{
    std::printf("  %-28s %7.1f MB/s\n", what, Rate(bytes, seconds));
}

void RunFormat(const ScratchDir& scratch, uint8_t formatCode)
{
    const std::string big = scratch.PathOf("sequence-big.ild");
    const std::string middling = scratch.PathOf("sequence-middling.ild");
    const std::string small = scratch.PathOf("sequence-small.ild");
    const std::string output = scratch.PathOf("sequence-output.ild");
    const IldaPlan bigPlan {4200, 32000, 7, formatCode};
    const IldaPlan middlingPlan {420, 32000, 9, formatCode};
    const IldaPlan smallPlan {4, 32000, 8, formatCode};
    const uint64_t size = IldaSize(bigPlan);
    WriteIlda(big, bigPlan);
    WriteIlda(middling, middlingPlan);
    WriteIlda(small, smallPlan);
    std::printf("format %d, big input: %d frames of %d points, %llu bytes; small input: %llu "
                "bytes\n",
        formatCode, bigPlan.frames, bigPlan.pointsPerFrame, static_cast<unsigned long long>(size),
        static_cast<unsigned long long>(IldaSize(smallPlan)));

    double render = 1e30, renderNoSync = 1e30, renderFull = 1e30, renderPicture = 1e30, copy = 1e30,
           copySync = 1e30, load = 1e30, renderFit = 1e30;
    std::vector<double> fitRuns, copyRuns;
    long bigPeak = 0;  // at 8 bits, as the middling and the small input are exported
    long otherPeak = 0;  // at full resolution and with --pivot picture
    // The steps of a round, begun one step later each round: right after a synced copy is
    // removed the system is slow to take memory for a while, which would otherwise fall on
    // the same step in every round.
    const std::vector<std::function<void(int)>> steps {
        [&](int run) {
            const ChildRun r = Render(big, output, true);
            PrintRun("render --source sequence", run, size, r.seconds);
            render = std::min(render, r.seconds);
            bigPeak = std::max(bigPeak, r.maxRssKiB);
        },
        [&](int run) {
            const ChildRun n = Render(big, output, false);
            PrintRun("render, fsync off", run, size, n.seconds);
            renderNoSync = std::min(renderNoSync, n.seconds);
            bigPeak = std::max(bigPeak, n.maxRssKiB);
        },
        [&](int run) {
            const ChildRun f = Render(big, output, true, {"--full-resolution"});
            PrintRun("render, full resolution", run, size, f.seconds);
            renderFull = std::min(renderFull, f.seconds);
            otherPeak = std::max(otherPeak, f.maxRssKiB);
        },
        [&](int run) {
            const ChildRun p = Render(big, output, true, {"--pivot", "picture"});
            PrintRun("render, --pivot picture", run, size, p.seconds);
            renderPicture = std::min(renderPicture, p.seconds);
            otherPeak = std::max(otherPeak, p.maxRssKiB);
        },
        [&](int run) {
            const ChildRun f = Render(big, output, true, {"--fit"});
            PrintRun("render, --fit", run, size, f.seconds);
            renderFit = std::min(renderFit, f.seconds);
            fitRuns.push_back(f.seconds);
            otherPeak = std::max(otherPeak, f.maxRssKiB);
        },
        [&](int run) {
            const double s = LoadOnly(big, output);
            PrintRun("load alone (--source last)", run, size, s);
            load = std::min(load, s);
        },
        [&](int run) {
            const double s = Copy(big, output, false);
            PrintRun("cp", run, size, s);
            copy = std::min(copy, s);
            copyRuns.push_back(s);
        },
        [&](int run) {
            const double s = Copy(big, output, true);
            PrintRun("cp + fsync", run, size, s);
            copySync = std::min(copySync, s);
        },
    };
    for (int run = 1; run <= kRuns; ++run) {
        for (size_t i = 0; i < steps.size(); ++i)
            steps[(i + static_cast<size_t>(run - 1)) % steps.size()](run);
    }
    long middlingPeak = 0;
    long smallPeak = 0;
    for (int run = 1; run <= kRuns; ++run) {
        middlingPeak = std::max(middlingPeak, Render(middling, output, true).maxRssKiB);
        smallPeak = std::max(smallPeak, Render(small, output, true).maxRssKiB);
    }

    std::printf("best, in input MB per second:\n");
    PrintBest("render --source sequence", size, render);
    PrintBest("render, fsync off", size, renderNoSync);
    PrintBest("render, full resolution", size, renderFull);
    PrintBest("render, --pivot picture", size, renderPicture);
    PrintBest("render, --fit", size, renderFit);
    PrintBest("load alone (--source last)", size, load);
    PrintBest("cp", size, copy);
    PrintBest("cp + fsync", size, copySync);
    std::printf("fsync share of the render: %.0f %% (%.2f s of %.2f s)\n",
        100.0 * (render - renderNoSync) / render, render - renderNoSync, render);
    std::printf("load share of the render (fsync off): %.0f %%\n", 100.0 * load / renderNoSync);
    std::printf("render/(cp + fsync) ratio: %.2f\n", copySync / render);
    std::printf("render (fsync off)/cp ratio: %.2f\n", copy / renderNoSync);
    const double ratio = copy / render;
    std::printf("render/cp ratio: %.2f (goal >= %.2f: %s)\n", ratio, kGoal,
        ratio >= kGoal ? "met" : "MISSED");
    const double fullRatio = copy / renderFull;
    std::printf("full-resolution render/cp ratio: %.2f (goal >= %.2f: %s)\n", fullRatio,
        kFullResolutionGoal, fullRatio >= kFullResolutionGoal ? "met" : "MISSED");
    const double pictureRatio = copy / renderPicture;
    std::printf("--pivot picture render/cp ratio: %.2f (goal >= 0.40: %s)\n", pictureRatio,
        pictureRatio >= 0.4 ? "met" : "MISSED");
    const double fitRatio = copy / renderFit;
    const double fitMedianRatio = Median(copyRuns) / Median(fitRuns);
    std::printf("--fit render/cp ratio: %.2f, of the medians %.2f (goal >= %.2f: %s)\n", fitRatio,
        fitMedianRatio, kFitGoal,
        fitRatio >= kFitGoal && fitMedianRatio >= kFitGoal ? "met" : "MISSED");
    std::printf("peak memory of orbivane-render: %ld KiB on %.0f MB, %ld KiB on %.0f MB, %ld KiB "
                "on %.1f MB; %ld KiB on %.0f MB at full resolution, with --pivot picture or with "
                "--fit\n",
        bigPeak, static_cast<double>(size) / 1e6, middlingPeak,
        static_cast<double>(IldaSize(middlingPlan)) / 1e6, smallPeak,
        static_cast<double>(IldaSize(smallPlan)) / 1e6, otherPeak, static_cast<double>(size) / 1e6);
    const long growth = bigPeak - middlingPeak;
    std::printf("peak memory, big less middling: %ld KiB (goal: the same, within %ld KiB: %s)\n",
        growth, kSameMemoryKiB,
        growth <= kSameMemoryKiB && growth >= -kSameMemoryKiB ? "met" : "MISSED");
    const long more = std::max(bigPeak, otherPeak) - smallPeak;
    std::printf("peak memory, big less small: %ld KiB (goal <= %ld KiB: %s)\n", more,
        kMostMoreMemoryKiB, more <= kMostMoreMemoryKiB ? "met" : "MISSED");
    unlink(big.c_str());
    unlink(middling.c_str());
    unlink(small.c_str());
}

int Run(const std::string& base)
{
    const ScratchDir scratch(base);
    RunFormat(scratch, 0);
    RunFormat(scratch, 5);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orbivane::bench::RunBenchmark("bench_sequence_export", argc, argv, Run);
}
