// bench_gif_export: how fast an animated GIF of 200 frames of a 32000-point frame is written.
//
// Generates an input whose one frame is a drawing of 32000 points: a closed curve of
// several loops in runs of the default palette's colours, with blanked jumps between its
// strokes, as a laser frame is drawn. Then times, side by side in one run,
// (a) orbivane-render --frames 200 INPUT OUTPUT.gif, the whole export: load, turn, drawing,
//     colour quantising and writing,
// (b) ImageMagick re-encoding that same GIF, `convert OUTPUT.gif again.gif`.
// Each is run several times and the best run counts. Goal: (a) takes no longer than (b).
// It also shows that memory does not grow with the number of frames: the peak of the
// export of 200 frames against that of 1000.
//
// Usage: bench_gif_export [FOLDER]   (generated files go to FOLDER, $TMPDIR or /tmp)
// Needs ImageMagick's convert on PATH (apt-get install imagemagick).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace {

using namespace orbivane::bench;

constexpr int kRuns = 3;
constexpr int kFrames = 200;
constexpr int kPoints = 32000;
constexpr int kStrokes = 16;  // runs of one colour, each ending in a blanked jump
constexpr double kPi = 3.14159265358979323846;

void Put16(std::vector<uint8_t>& out, int value)
{
    const auto word = static_cast<uint16_t>(value);
    out.push_back(static_cast<uint8_t>(word >> 8));
    out.push_back(static_cast<uint8_t>(word));
}

void PutHeader(std::vector<uint8_t>& out, int points, int total)
{
    static constexpr char kText[] = "ILDA\0\0\0\0bench   drawing ";  // format code 0
    const std::string text(kText, sizeof kText - 1);
    out.insert(out.end(), text.begin(), text.end());
    Put16(out, points);
    Put16(out, 0);
    Put16(out, total);
    out.insert(out.end(), {0, 0});
}

// A rose of seven petals, tilted in depth, drawn in kStrokes strokes.
void WriteDrawing(const std::string& path)
{
    std::vector<uint8_t> bytes;
    PutHeader(bytes, kPoints, 1);
    for (int i = 0; i < kPoints; ++i) {
        const double t = 2 * kPi * i / kPoints;
        const double radius = 26000 * (0.35 + 0.65 * std::fabs(std::cos(3.5 * t)));
        const int stroke = i * kStrokes / kPoints;
        const bool jump = i > 0 && stroke != (i - 1) * kStrokes / kPoints;
        Put16(bytes, static_cast<int>(radius * std::cos(t)));
        Put16(bytes, static_cast<int>(radius * std::sin(t)));
        Put16(bytes, static_cast<int>(12000 * std::sin(2 * t)));
        bytes.push_back(static_cast<uint8_t>((jump ? 64 : 0) | (i == kPoints - 1 ? 128 : 0)));
        bytes.push_back(static_cast<uint8_t>(stroke * 4));  // a colour of the default palette
    }
    PutHeader(bytes, 0, 0);
    std::ofstream file(path, std::ios::binary);
    file.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

ChildRun Checked(const std::vector<std::string>& arguments)
{
    const ChildRun run = RunChild(arguments);
    if (run.exitCode != 0)
        throw std::runtime_error(
            arguments[0] + " failed with exit code " + std::to_string(run.exitCode));
    return run;
}

ChildRun Export(const std::string& input, const std::string& output, int frames)
{
    return Checked({ORBIVANE_RENDER, "--frames", std::to_string(frames), input, output});
}

int Run(const std::string& base)
{
    const ScratchDir scratch(base);
    const std::string input = scratch.PathOf("drawing.ild");
    const std::string gif = scratch.PathOf("drawing.gif");
    const std::string again = scratch.PathOf("again.gif");
    WriteDrawing(input);
    std::printf("GIF of %d frames of %d points, %d x %d pixels\n", kFrames, kPoints, 400, 400);
    double best = 1e30;
    double bestConvert = 1e30;
    for (int run = 1; run <= kRuns; ++run) {
        const double seconds = Export(input, gif, kFrames).seconds;
        const double convert = Checked({"convert", gif, again}).seconds;
        std::printf("  run %d  orbivane-render %.3f s   convert %.3f s\n", run, seconds, convert);
        best = std::min(best, seconds);
        bestConvert = std::min(bestConvert, convert);
    }
    const long few = Export(input, gif, kFrames).maxRssKiB;
    const long many = Export(input, gif, 5 * kFrames).maxRssKiB;
    std::printf("best: orbivane-render %.3f s, ImageMagick convert %.3f s\n", best, bestConvert);
    std::printf("export/convert ratio: %.2f (goal <= 1: %s)\n", best / bestConvert,
        best <= bestConvert ? "met" : "MISSED");
    std::printf("peak memory: %ld KiB for %d frames, %ld KiB for %d frames\n", few, kFrames, many,
        5 * kFrames);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orbivane::bench::RunBenchmark("bench_gif_export", argc, argv, Run);
}
