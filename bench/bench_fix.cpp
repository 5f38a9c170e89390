// bench_fix: how fast orbivane-render --fix copies a big file compared with cp, and whether
// its memory stays flat.
//
// Generates files of about 200 MB of format 0: one of 32000 frames of 780 points (a show's
// frame shape) and one of 780 frames of 32000 points (the largest frames), each twice: as the
// generator writes them, with right headers (its colour indices run past the default palette,
// which the fix keeps and counts), and with what writers get wrong put into every frame
// (frames numbered from 1, a total one too high, a name byte that is not ASCII) and no end
// section, so that every header is mended. For each it times, as child processes, in
// alternating pairs,
// (a) orbivane-render --fix IN OUT, and
// (b) cp IN OUT,
// each to a new file that is removed after the run, after warming the page cache; the median
// of the pairs' ratios counts. Goal: fix/cp >= 0.5 on each. The peak memory of the child on
// each file and on one of 1 MB is printed: it does not grow with the file.
//
// Usage: bench_fix [FOLDER]   (generated files go to FOLDER, $TMPDIR or /tmp)

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/ilda_generator.h"
#include "support/pairs.h"
#include "support/plain_io.h"
#include "support/scratch_dir.h"

namespace {

using namespace orbivane::bench;

constexpr int kPairs = 7;
constexpr double kGoal = 0.5;
constexpr size_t kHeaderSize = 32;
constexpr size_t kRecordSize = 8;

// Every frame's header given what writers get wrong, and the end section cut off.
void SpoilHeaders(const std::string& path, const IldaPlan& plan)
{
    const int descriptor = open(path.c_str(), O_RDWR);
    if (descriptor < 0)
        throw std::runtime_error("cannot open " + path);
    const uint64_t frameSize = kHeaderSize + kRecordSize * static_cast<uint64_t>(plan.pointsPerFrame);
    for (int32_t frame = 0; frame < plan.frames; ++frame) {
        const uint16_t number = static_cast<uint16_t>(frame + 1);
        const uint16_t total = static_cast<uint16_t>(plan.frames + 1);
        const uint8_t fields[6] = {static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number),
            static_cast<uint8_t>(total >> 8), static_cast<uint8_t>(total), 0, 0};
        const auto at = static_cast<off_t>(frameSize * static_cast<uint64_t>(frame));
        const uint8_t name = 0xE9;
        if (pwrite(descriptor, fields, 4, at + 26) != 4 || pwrite(descriptor, &name, 1, at + 9) != 1)
            throw std::runtime_error("cannot write " + path);
    }
    const bool cut = ftruncate(descriptor, static_cast<off_t>(IldaSize(plan) - kHeaderSize)) == 0;
    close(descriptor);
    if (!cut)
        throw std::runtime_error("cannot cut " + path);
}

// What the fix tells goes to /dev/null, as it would to a file: these figures are about the copy.
ChildRun Fix(const std::string& input, const std::string& output)
{
    std::fflush(stdout);
    const int kept = dup(STDOUT_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    dup2(sink, STDOUT_FILENO);
    close(sink);
    ChildRun run;
    try {
        run = RunChild({ORBIVANE_RENDER, "--fix", input, output});
    } catch (...) {
        dup2(kept, STDOUT_FILENO);
        close(kept);
        throw;
    }
    dup2(kept, STDOUT_FILENO);
    close(kept);
    if (run.exitCode != 0)
        throw std::runtime_error("orbivane-render --fix failed with exit code " +
            std::to_string(run.exitCode));
    unlink(output.c_str());
    return run;
}

double Rate(uint64_t bytes, double seconds)
{
    return static_cast<double>(bytes) / 1e6 / seconds;
}

struct Figures {
    double ratio = 0;
    long peakKiB = 0;
};

Figures RunInput(const ScratchDir& scratch, const char* name, const IldaPlan& plan, bool spoilt)
{
    const std::string input = scratch.PathOf("fix-input.ild");
    const std::string output = scratch.PathOf("fix-output.ild");
    WriteIlda(input, plan);
    if (spoilt)
        SpoilHeaders(input, plan);
    const uint64_t size = IldaSize(plan) - (spoilt ? kHeaderSize : 0);
    std::printf("%s: %d frames of %d points, %llu bytes\n", name, plan.frames,
        plan.pointsPerFrame, static_cast<unsigned long long>(size));
    PlainRead(input, 1 << 20);  // warms the page cache
    TimeCopy(input, output);
    Figures figures;
    std::vector<double> ratios, fixes, copies;
    for (int pair = 1; pair <= kPairs; ++pair) {
        // Which goes first alternates, so that neither always meets the cache as the other
        // left it.
        double fix = 0;
        double copy = 0;
        if (pair % 2 == 1) {
            const ChildRun run = Fix(input, output);
            fix = run.seconds;
            figures.peakKiB = std::max(figures.peakKiB, run.maxRssKiB);
            copy = TimeCopy(input, output);
        } else {
            copy = TimeCopy(input, output);
            const ChildRun run = Fix(input, output);
            fix = run.seconds;
            figures.peakKiB = std::max(figures.peakKiB, run.maxRssKiB);
        }
        std::printf("  pair %d: fix %.3f s (%.1f MB/s), cp %.3f s (%.1f MB/s), ratio %.2f\n", pair,
            fix, Rate(size, fix), copy, Rate(size, copy), copy / fix);
        ratios.push_back(copy / fix);
        fixes.push_back(fix);
        copies.push_back(copy);
    }
    figures.ratio = Median(ratios);
    std::printf("  median fix %.1f MB/s, median cp %.1f MB/s, median fix/cp ratio %.2f, peak "
                "memory of the fix %ld KiB\n",
        Rate(size, Median(fixes)), Rate(size, Median(copies)), figures.ratio, figures.peakKiB);
    unlink(input.c_str());
    return figures;
}

int Run(const std::string& base)
{
    const ScratchDir scratch(base);
    const IldaPlan show {32000, 780, 20261225, 0};
    const IldaPlan largest {780, 32000, 20261226, 0};
    const IldaPlan small {4, 32000, 20261227, 0};
    const Figures showClean = RunInput(scratch, "show frames, right headers", show, false);
    const Figures showSpoilt = RunInput(scratch, "show frames, every header mended", show, true);
    const Figures largeClean = RunInput(scratch, "largest frames, right headers", largest, false);
    const Figures largeSpoilt =
        RunInput(scratch, "largest frames, every header mended", largest, true);
    const Figures smallSpoilt = RunInput(scratch, "1 MB, every header mended", small, true);
    const double lowest =
        std::min({showClean.ratio, showSpoilt.ratio, largeClean.ratio, largeSpoilt.ratio});
    std::printf("goal: fix/cp >= %.2f on every 200 MB file: %s (lowest median %.2f)\n", kGoal,
        lowest >= kGoal ? "met" : "MISSED", lowest);
    std::printf("peak memory of the fix: %ld KiB on 1 MB, %ld to %ld KiB on 200 MB\n",
        smallSpoilt.peakKiB,
        std::min({showClean.peakKiB, showSpoilt.peakKiB, largeClean.peakKiB, largeSpoilt.peakKiB}),
        std::max({showClean.peakKiB, showSpoilt.peakKiB, largeClean.peakKiB, largeSpoilt.peakKiB}));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orbivane::bench::RunBenchmark("bench_fix", argc, argv, Run);
}
