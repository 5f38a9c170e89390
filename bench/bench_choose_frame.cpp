// bench_choose_frame: how long choosing a frame of a 100 MB file takes, wherever it lies.
//
// Generates two inputs of about 100 MB: one of 14000 frames of 900 points (format 0), the
// shape of a long show, and one of 400 frames of 32000 points (format 5, 2D true colour), the
// largest frames there are. Each is loaded once; then the first, the middle and the last
// frame are chosen in turn, as the Frame box and One frame after a sequence preview or Save
// choose them: read from where the load found them. The yardstick is the walk from the
// file's start to the same frame, as for a file that changed since the load. The page cache
// is warm; choices and walks alternate, and the median and the slowest of each count. Each is
// timed once through the commands alone and once through the window, on Qt's offscreen
// platform, where a number is typed into the Frame box and the picture drawn.
// Goal: every choice within 0.1 s.
//
// Usage: bench_choose_frame [FOLDER]   (generated files go to FOLDER, $TMPDIR or /tmp)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "commands/load.h"
#include "commands/open_command.h"
#include "support/ilda_generator.h"
#include "support/plain_io.h"
#include "support/quiet_window.h"
#include "support/scratch_dir.h"
#include "support/stopwatch.h"
#include "tool/tool_state.h"

#if ORBIVANE_BENCH_WINDOW
#include "support/offscreen_window.h"
#endif

namespace {

using namespace orbivane;
using namespace orbivane::bench;

constexpr int kPairs = 15;
constexpr double kGoalSeconds = 0.1;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Slowest(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

// Chooses frame `frame`; walked, the file counts as changed since the load.
double TimeChoice(ToolState& state, int32_t frame, bool walked)
{
    const FileStamp loaded = state.loadedStamp;
    if (walked)
        state.loadedStamp = FileStamp {};
    bool read = false;
    const double seconds = TimeSeconds([&] { read = ChooseFrameCommand(state, frame); });
    state.loadedStamp = loaded;
    if (!read || state.settings.Frame != frame)
        throw std::runtime_error("frame " + std::to_string(frame) + " was not read");
    return seconds;
}

// How one way of choosing a frame fared at each place.
struct Choices {
    std::vector<double> chosen;
    std::vector<double> walked;
};

// Prints the figures of each place; true when every choice met the goal.
bool Report(const char* way, const std::vector<int32_t>& frames, const std::vector<Choices>& at)
{
    bool met = true;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Choices& choices = at[i];
        met = met && Slowest(choices.chosen) <= kGoalSeconds;
        std::printf("  %s, frame %5d: chosen in %.2f ms median, %.2f ms slowest; walked to in "
                    "%.2f ms median (%.0f times as long)\n",
            way, frames[i], Median(choices.chosen) * 1e3, Slowest(choices.chosen) * 1e3,
            Median(choices.walked) * 1e3, Median(choices.walked) / Median(choices.chosen));
    }
    return met;
}

// Alternating rounds of choices and walks of every frame, through choose(frame, walked);
// no frame is chosen twice in a row, as the window takes a number that stands as no choice.
template <typename Choose>
std::vector<Choices> TimeChoices(const std::vector<int32_t>& frames, Choose&& choose)
{
    std::vector<Choices> at(frames.size());
    for (int pair = 0; pair < kPairs; ++pair) {
        for (size_t i = 0; i < frames.size(); ++i)
            at[i].chosen.push_back(choose(frames[i], false));
        for (size_t i = 0; i < frames.size(); ++i)
            at[i].walked.push_back(choose(frames[i], true));
    }
    return at;
}

// True when every choice met the goal.
bool RunInput(const ScratchDir& scratch, const IldaPlan& plan, const char* shape)
{
    const std::string path = scratch.PathOf("choose-input.ild");
    WriteIlda(path, plan);
    const uint64_t size = IldaSize(plan);
    std::printf("%s: format %d, %d frames of %d points, %.1f MB\n", shape, plan.formatCode,
        plan.frames, plan.pointsPerFrame, static_cast<double>(size) / 1e6);
    const uint64_t sum = PlainRead(path, 1 << 20);  // warms the page cache
    QuietWindow window(path, "");
    auto state = std::make_unique<ToolState>(window);
    bool loaded = false;
    const double load = TimeSeconds([&] { loaded = OpenFileCommand(*state, path); });
    if (!loaded)
        throw std::runtime_error("the input was refused");
    std::printf("  load %.3f s\n", load);
    const std::vector<int32_t> frames {1, plan.frames / 2, plan.frames};
    bool met = Report("commands", frames, TimeChoices(frames, [&](int32_t frame, bool walked) {
        return TimeChoice(*state, frame, walked);
    }));
#if ORBIVANE_BENCH_WINDOW
    // Qt wants a private runtime folder and says so on every start without one; the
    // scratch folder is private.
    setenv("XDG_RUNTIME_DIR", scratch.Folder().c_str(), 0);
    OffscreenWindow form;
    form.Load(path);
    met = Report("window", frames,
              TimeChoices(frames,
                  [&](int32_t frame, bool walked) { return form.TimeChooseFrame(frame, walked); })) &&
        met;
#else
    std::printf("  window: not measured, the window library is not built\n");
#endif
    std::printf("  byte sum (keeps the warming read honest): %llu\n",
        static_cast<unsigned long long>(sum));
    std::remove(path.c_str());
    return met;
}

int Run(const std::string& base)
{
    const ScratchDir scratch(base);
    const bool shows = RunInput(scratch, {14000, 900, 20261225, 0}, "show frames");
    const bool largest = RunInput(scratch, {400, 32000, 20261226, 5}, "largest frames");
    std::printf("goal: every frame chosen within %.1f s: %s\n", kGoalSeconds,
        shows && largest ? "met" : "MISSED");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orbivane::bench::RunBenchmark("bench_choose_frame", argc, argv, Run);
}
