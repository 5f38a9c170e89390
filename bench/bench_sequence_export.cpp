// bench_sequence_export: the sequence export of the batch program against cp of the same
// input, on the frame shapes that show files have and on the largest, on all the processors
// this program may use and held to one and to two of them.
//
// Shapes: frames of 300, 1000, 3000 and 32000 points, each of format 0 (3D, indexed) and of
// format 5 (2D, true colour, written as format 4), about 80 MB each; a show-like file of 1488
// frames of 300 points with a palette before every other frame (3.8 MB); and 1 GB of frames
// of 32000 points, in fewer rounds. Each is run in
// rounds of: orbivane-render --source sequence (a child process, which loads the file as the
// window's "..." does, then exports it) on all processors, cp of the same file, the export
// held to one processor, held to two, at full resolution, with --pivot picture (a first pass
// over the input finds the picture's centre), with --fit (a first pass finds the factor that
// fits the turned frames into the drawing space), and the load alone; the steps of a round begin
// one step later each round. Each round makes pairs (cp against each export,
// one processor against all and against two) whose ratios are printed as medians.
// Peak memory: the child's maximum resident set on all processors against held to one (no
// threads), for each shape.
// Goals, for every shape: render/cp >= 0.8, >= 0.65 at full resolution, >= 0.4 with --pivot
// picture, >= 0.5 with --fit; on all processors and held to two at least as fast as held to one; at
// most 64 MiB more memory than held to one.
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
#include "support/pairs.h"
#include "support/scratch_dir.h"
#include "support/stopwatch.h"

namespace {

using namespace orbivane::bench;

constexpr int kRounds = 7;
constexpr long kMostMoreMemoryKiB = 64 * 1024;
constexpr double kGoal = 0.8;
constexpr double kFullResolutionGoal = 0.65;
constexpr double kPictureGoal = 0.4;
constexpr double kFitGoal = 0.5;

struct Shape {
    const char* name;
    IldaPlan plan;
    int rounds = kRounds;
};

const Shape kShapes[] = {
    {"300 points, format 0", {32767, 300, 3, 0}},
    {"300 points, format 5", {32767, 300, 3, 5}},
    {"1000 points, format 0", {10000, 1000, 4, 0}},
    {"1000 points, format 5", {10000, 1000, 4, 5}},
    {"3000 points, format 0", {3300, 3000, 5, 0}},
    {"3000 points, format 5", {3300, 3000, 5, 5}},
    {"32000 points, format 0", {310, 32000, 6, 0}},
    {"32000 points, format 5", {310, 32000, 6, 5}},
    {"show-like, 300 points, palettes between", {1488, 300, 7, 0, 2}},
    // The largest, where what every export costs once counts for least.
    {"32000 points, format 0, 1 GB", {4200, 32000, 8, 0}, 3},
};

// An export of the whole sequence on the first `processors` processors (0: all of them).
ChildRun Render(const std::string& input, const std::string& output, int processors,
    const std::vector<std::string>& options = {})
{
    std::vector<std::string> arguments {ORBIVANE_RENDER, "--source", "sequence"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {input, output});
    const ChildRun run = RunChild(arguments, {}, processors);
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
        RunChild({ORBIVANE_RENDER, "--source", "last", "--frames", "10", input, output});
    if (run.exitCode != 0)
        throw std::runtime_error(
            "orbivane-render failed with exit code " + std::to_string(run.exitCode));
    unlink(output.c_str());
    return run.seconds;
}

struct Times {
    std::vector<double> all, copy, one, two, full, picture, fit, load;
    long allPeak = 0, onePeak = 0, fullPeak = 0;
};

Times Measure(const std::string& input, const std::string& output, int rounds)
{
    Times t;
    const std::vector<std::function<void()>> steps {
        [&] {
            const ChildRun r = Render(input, output, 0);
            t.all.push_back(r.seconds);
            t.allPeak = std::max(t.allPeak, r.maxRssKiB);
        },
        [&] { t.copy.push_back(TimeCopy(input, output)); },
        [&] {
            const ChildRun r = Render(input, output, 1);
            t.one.push_back(r.seconds);
            t.onePeak = std::max(t.onePeak, r.maxRssKiB);
        },
        [&] { t.two.push_back(Render(input, output, 2).seconds); },
        [&] {
            const ChildRun r = Render(input, output, 0, {"--full-resolution"});
            t.full.push_back(r.seconds);
            t.fullPeak = std::max(t.fullPeak, r.maxRssKiB);
        },
        [&] {
            t.picture.push_back(Render(input, output, 0, {"--pivot", "picture"}).seconds);
        },
        [&] { t.fit.push_back(Render(input, output, 0, {"--fit"}).seconds); },
        [&] { t.load.push_back(LoadOnly(input, output)); },
    };
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < steps.size(); ++i)
            steps[(i + static_cast<size_t>(round)) % steps.size()]();
    }
    return t;
}

struct Verdicts {
    bool copy = true, full = true, picture = true, fit = true, all = true, two = true,
         memory = true;
};

void RunShape(const ScratchDir& scratch, const Shape& shape, Verdicts& verdicts)
{
    const std::string input = scratch.PathOf("sequence-input.ild");
    const std::string output = scratch.PathOf("sequence-output.ild");
    WriteIlda(input, shape.plan);
    const uint64_t size = IldaSize(shape.plan);
    const Times t = Measure(input, output, shape.rounds);
    unlink(input.c_str());

    const double mb = static_cast<double>(size) / 1e6;
    std::printf("%s: %d frames, %.1f MB\n", shape.name, shape.plan.frames, mb);
    std::printf("  median ms: all %.1f, cp %.1f, one processor %.1f, two %.1f, full resolution "
                "%.1f, --pivot picture %.1f, --fit %.1f, load alone %.1f\n",
        1e3 * Median(t.all), 1e3 * Median(t.copy), 1e3 * Median(t.one), 1e3 * Median(t.two),
        1e3 * Median(t.full), 1e3 * Median(t.picture), 1e3 * Median(t.fit), 1e3 * Median(t.load));
    const double copy = Median(Ratios(t.copy, t.all));
    const double full = Median(Ratios(t.copy, t.full));
    const double picture = Median(Ratios(t.copy, t.picture));
    const double fit = Median(Ratios(t.copy, t.fit));
    const double all = Median(Ratios(t.one, t.all));
    const double two = Median(Ratios(t.one, t.two));
    const long more = std::max(t.allPeak, t.fullPeak) - t.onePeak;
    std::printf("  render/cp %.2f (goal >= %.2f: %s), at full resolution %.2f (goal >= %.2f: "
                "%s)\n",
        copy, kGoal, Verdict(copy >= kGoal), full, kFullResolutionGoal,
        Verdict(full >= kFullResolutionGoal));
    std::printf("  --pivot picture render/cp %.2f (goal >= %.2f: %s), --fit %.2f (goal >= %.2f: "
                "%s)\n",
        picture, kPictureGoal, Verdict(picture >= kPictureGoal), fit, kFitGoal,
        Verdict(fit >= kFitGoal));
    std::printf("  all processors / held to one %.2f, two / one %.2f (goal >= 1: %s, %s)\n", all,
        two, Verdict(all >= 1.0), Verdict(two >= 1.0));
    std::printf("  peak memory: %ld KiB, %ld KiB at full resolution, %ld KiB held to one: %ld "
                "KiB more (goal <= %ld: %s)\n",
        t.allPeak, t.fullPeak, t.onePeak, more, kMostMoreMemoryKiB,
        Verdict(more <= kMostMoreMemoryKiB));
    std::fflush(stdout);
    verdicts.copy = verdicts.copy && copy >= kGoal;
    verdicts.full = verdicts.full && full >= kFullResolutionGoal;
    verdicts.picture = verdicts.picture && picture >= kPictureGoal;
    verdicts.fit = verdicts.fit && fit >= kFitGoal;
    verdicts.all = verdicts.all && all >= 1.0;
    verdicts.two = verdicts.two && two >= 1.0;
    verdicts.memory = verdicts.memory && more <= kMostMoreMemoryKiB;
}

int Run(const std::string& base)
{
    const ScratchDir scratch(base);
    std::printf("sequence exports on %d processors; ratios are medians of the pairs of %d "
                "rounds (3 for 1 GB), higher is better\n",
        UsableProcessors(), kRounds);
    Verdicts verdicts;
    for (const Shape& shape : kShapes)
        RunShape(scratch, shape, verdicts);
    std::printf("every shape: render/cp %s, full resolution %s, --pivot picture %s, --fit %s, "
                "all processors >= one %s, two >= one %s, memory %s\n",
        Verdict(verdicts.copy), Verdict(verdicts.full), Verdict(verdicts.picture),
        Verdict(verdicts.fit), Verdict(verdicts.all), Verdict(verdicts.two),
        Verdict(verdicts.memory));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orbivane::bench::RunBenchmark("bench_sequence_export", argc, argv, Run);
}
