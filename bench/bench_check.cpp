// bench_check: how fast the file check of orbivane-render --check reads a big file compared
// with reading it plainly.
//
// Generates a file of 820 frames of 32000 points (about 210 MB) three times: of format 0 after
// a palette of 256 colours and of format 5, both conforming, and of format 0 with the default
// palette, where every frame has colour indices past it (a finding in each frame, the slowest
// case). For each it times
// (a) CheckConformance through InputFile, as --check runs it, and
// (b) a plain 1 MiB fread loop over the same file that sums its bytes,
// in the same run, after warming the page cache; each is run several times and the best run
// counts. Goal: the check at least half as fast as the plain read on the conforming files; the
// last line prints the ratios. The peak memory of the whole program is printed to show that
// it does not grow with the file.
// Then, on a file of 32000 frames of 780 points (about 200 MB), the window's load (OpenFileCommand with a window that does
// nothing) alone and with the check of the window running beside it, in alternating pairs:
// goal, the load at most a tenth slower (median of the pairs); and how long after a load the
// findings of its check come.
//
// Usage: bench_check [FOLDER]   (generated files go to FOLDER, $TMPDIR or /tmp)

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "commands/findings_command.h"
#include "commands/open_command.h"
#include "files/input_file.h"
#include "ilda/conformance.h"
#include "support/ilda_generator.h"
#include "support/pairs.h"
#include "support/plain_io.h"
#include "support/quiet_window.h"
#include "support/scratch_dir.h"
#include "support/stopwatch.h"

namespace {

using namespace orbivane;
using namespace orbivane::bench;

constexpr int kRuns = 5;
constexpr size_t kPlainBuffer = 1 << 20;
constexpr IldaPlan kPlan {820, 32000, 20240601, 0};

double MegabytesPerSecond(uint64_t bytes, double seconds)
{
    return static_cast<double>(bytes) / 1e6 / seconds;
}

// The generated file of plan at path, with a palette section of 256 colours ahead of it when
// asked, so that every colour index of format 0 lies within it.
uint64_t MakeInput(
    const ScratchDir& scratch, const std::string& path, uint8_t formatCode, bool palette)
{
    IldaPlan plan = kPlan;
    plan.formatCode = formatCode;
    if (!palette) {
        WriteIlda(path, plan);
        return IldaSize(plan);
    }
    const std::string frames = scratch.PathOf("frames.ild");
    WriteIlda(frames, plan);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const char header[32] = {'I', 'L', 'D', 'A', 0, 0, 0, 2, 'b', 'e', 'n', 'c', 'h', ' ', ' ', ' ',
        'p', 'a', 'l', 'e', 't', 't', 'e', ' ', 1, 0, 0, 0, 0, 0, 0, 0};
    out.write(header, sizeof header);
    for (int i = 0; i < 256; ++i) {
        const char colour[3] = {static_cast<char>(i), static_cast<char>(255 - i), 0};
        out.write(colour, sizeof colour);
    }
    std::ifstream in(frames, std::ios::binary);
    out << in.rdbuf();
    if (!out)
        throw std::runtime_error("cannot write " + path);
    std::remove(frames.c_str());
    return IldaSize(plan) + 32 + 3 * 256;
}

// Runs what the check posts at once, on the check's thread, noting when.
class TimingWindow : public QuietWindow {
public:
    explicit TimingWindow(const std::string& path) : QuietWindow(path, "") { }

    void Post(std::function<void()> task) override
    {
        task();
        posted = stopwatch.Seconds();
    }

    Stopwatch stopwatch;
    std::atomic<double> posted {0};
};

// The load alone, and with the check running beside it, as a second load meets the check of
// the first; the median of the pairs' ratios.
void RunLoadBesideCheck(const std::string& path)
{
    TimingWindow window(path);
    auto state = std::make_unique<ToolState>(window);
    const auto load = [&] {
        return TimeSeconds([&] {
            if (!OpenFileCommand(*state, path))
                throw std::runtime_error("the load failed");
        });
    };
    std::vector<double> ratios;
    std::vector<double> after;
    const auto loadBeside = [&] {
        state->findingsCheck.Start(path, [](FileFindings) {});
        const double seconds = load();
        state->findingsCheck.Stop();
        return seconds;
    };
    for (int pair = 1; pair <= 2 * kRuns + 1; ++pair) {
        // Which goes first alternates.
        double alone = 0;
        double beside = 0;
        if (pair % 2 == 1) {
            alone = load();
            beside = loadBeside();
        } else {
            beside = loadBeside();
            alone = load();
        }
        // The window's order: the load, then its check; the findings come that long after.
        window.stopwatch = Stopwatch();
        CheckLoadedFile(*state);
        state->findingsCheck.Wait();
        after.push_back(window.posted);
        std::printf("pair %d: load alone %.3f s, beside the check %.3f s (%.2f), findings %.3f s "
                    "after the load\n",
            pair, alone, beside, beside / alone, after.back());
        ratios.push_back(beside / alone);
    }
    const double ratio = Median(ratios);
    std::printf("load beside the check / alone, median: %.2f (goal <= 1.10: %s); findings a "
                "median %.3f s after the load\n",
        ratio, ratio <= 1.1 ? "met" : "MISSED", Median(after));
}

double TimeCheck(const std::string& path, int64_t& findings)
{
    return TimeSeconds([&] {
        InputFile input(path);
        findings = CheckConformance(input, [](const Finding&) {});
    });
}

// The check/plain ratio of the input.
double RunInput(const ScratchDir& scratch, const char* name, uint8_t formatCode, bool palette,
    int64_t expectedFindings)
{
    const std::string path = scratch.PathOf("check-input.ild");
    const uint64_t size = MakeInput(scratch, path, formatCode, palette);
    std::printf("%s: %d frames of %d points, %llu bytes (%.1f MB)\n", name, kPlan.frames,
        kPlan.pointsPerFrame, static_cast<unsigned long long>(size),
        static_cast<double>(size) / 1e6);
    uint64_t sum = PlainRead(path, kPlainBuffer);  // warms the page cache
    double bestCheck = 1e30;
    double bestPlain = 1e30;
    for (int run = 1; run <= kRuns; ++run) {
        int64_t findings = 0;
        const double check = TimeCheck(path, findings);
        if (findings != expectedFindings)
            throw std::runtime_error(std::string(name) + ": " + std::to_string(findings) +
                " findings, not " + std::to_string(expectedFindings));
        const double plain = TimeSeconds([&] { sum = PlainRead(path, kPlainBuffer); });
        std::printf("run %d: check %.3f s (%.1f MB/s), plain %.3f s (%.1f MB/s)\n", run, check,
            MegabytesPerSecond(size, check), plain, MegabytesPerSecond(size, plain));
        bestCheck = std::min(bestCheck, check);
        bestPlain = std::min(bestPlain, plain);
    }
    const double ratio = bestPlain / bestCheck;
    std::printf(
        "byte sum (keeps the plain read honest): %llu\n", static_cast<unsigned long long>(sum));
    std::printf("best check %.1f MB/s, best plain read %.1f MB/s, check/plain ratio %.2f\n",
        MegabytesPerSecond(size, bestCheck), MegabytesPerSecond(size, bestPlain), ratio);
    std::remove(path.c_str());
    return ratio;
}

int Run(const std::string& base)
{
    const ScratchDir scratch(base);
    const double indexed = RunInput(scratch, "format 0 after a palette of 256", 0, true, 0);
    const double trueColour = RunInput(scratch, "format 5", 5, false, 0);
    const double pastPalette =
        RunInput(scratch, "format 0, indices past the default palette", 0, false, kPlan.frames);
    // The load beside the check on a show's frames, where the load reads a header a frame.
    const std::string show = scratch.PathOf("show.ild");
    const IldaPlan showPlan {32000, 780, 20261225, 0};
    WriteIlda(show, showPlan);
    std::printf("the load beside the check, %d frames of %d points, %llu bytes:\n",
        showPlan.frames, showPlan.pointsPerFrame,
        static_cast<unsigned long long>(IldaSize(showPlan)));
    RunLoadBesideCheck(show);
    std::remove(show.c_str());
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory of the program: %ld KiB\n", usage.ru_maxrss);
    const bool met = indexed >= 0.5 && trueColour >= 0.5;
    std::printf("goal: check/plain >= 0.50 on the conforming files: %s\n", met ? "met" : "MISSED");
    std::printf("check/plain ratio: format 0 %.2f, format 5 %.2f, format 0 with findings %.2f\n",
        indexed, trueColour, pastPalette);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orbivane::bench::RunBenchmark("bench_check", argc, argv, Run);
}
