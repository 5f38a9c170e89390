// The pipeline of the exports, driven as the export loops drive it, with a given number of
// workers and frames handed over one at a time, a few at a time or all in one batch: every
// run must give what the run without workers gives, byte for byte, view for view, failure
// for failure.

#include "export/frame_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "export/ilda_sink.h"
#include "files/errors.h"
#include "rotation/angle_step.h"
#include "support/file_size_limit.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kFrames = 40;

// What the export loop holds for frame i: about 8000 to 12000 points, so that the output's
// buffer is written out every eleven frames or so; every fifth frame has no points and
// repeats the frame before, as a section without points does; some frames bring a palette.
bool HasPoints(int32_t i)
{
    return i % 5 != 3;
}

void ReadFrame(FrameStore& store, int32_t i, bool trueColour)
{
    const auto count = static_cast<int16_t>(8000 + (i * 1237) % 4000);
    store.PointCount = count;
    store.TrueColour = trueColour;
    for (int j = 1; j <= count; ++j) {
        const auto mix = static_cast<uint32_t>(i * 7919 + j * 104729);
        // 1 to 254 as the reader stores them; depth and corners leave the square when turned.
        store.PointX[j] = static_cast<int16_t>(1 + mix % 254);
        store.PointY[j] = static_cast<int16_t>(1 + (mix / 254) % 254);
        store.PointZ[j] = static_cast<uint8_t>(1 + (mix / 7) % 254);
        store.FullX[j] = static_cast<int16_t>(mix * 31);
        store.FullY[j] = static_cast<int16_t>(mix * 17 - 30000);
        store.FullZ[j] = static_cast<int16_t>(mix * 13);
        store.PointStatus[j] = static_cast<uint8_t>(j % 3 == 0 ? 64 : (j == count ? 128 : 0));
        store.PointColor[j] = static_cast<uint8_t>(mix);
        store.PointRed[j] = static_cast<uint8_t>(mix >> 3);
        store.PointGreen[j] = static_cast<uint8_t>(mix >> 5);
        store.PointBlue[j] = static_cast<uint8_t>(mix >> 7);
    }
}

// The same frame as the records of its section, of format 0 or 5, for a copy of it.
Bytes RecordsOf(int32_t i, bool trueColour)
{
    Bytes records;
    if (!HasPoints(i))
        return records;
    auto store = std::make_unique<FrameStore>();
    ReadFrame(*store, i, trueColour);
    for (int j = 1; j <= store->PointCount; ++j) {
        const auto put16 = [&](int16_t value) {
            records.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
            records.push_back(static_cast<uint8_t>(value));
        };
        put16(store->FullX[j]);
        put16(store->FullY[j]);
        if (!trueColour)
            put16(store->FullZ[j]);
        records.push_back(store->PointStatus[j]);
        if (trueColour)
            records.insert(
                records.end(), {store->PointBlue[j], store->PointGreen[j], store->PointRed[j]});
        else
            records.push_back(store->PointColor[j]);
    }
    return records;
}

Palette PaletteOf(int32_t i)
{
    Palette palette;
    palette.count = static_cast<int16_t>(1 + i % 200);
    for (int c = 0; c < palette.count; ++c)
        palette.colours[static_cast<size_t>(c)] = {
            static_cast<uint8_t>(c), static_cast<uint8_t>(i), static_cast<uint8_t>(c * i)};
    return palette;
}

struct Plan {
    FramePipeline::Source source = FramePipeline::Source::Input;
    Pivots pivots {};
    bool trueColour = false;
    bool fullResolution = false;
    uint8_t direction = kRight;
    bool copies = false;  // an input's frames put as copies of their sections
    std::optional<int32_t> readFailsAt;  // the frame whose reading throws
    std::optional<rlim_t> fileSize;  // a limit that makes a write fail
};

struct Outcome {
    Bytes file;  // what reached the output, also after a failure
    std::string failure;
    std::vector<std::vector<testing::Line>> views;
    Bytes lastScreen;  // the store's ScreenX and ScreenY after the export, as bytes
};

class Pipeline : public testing::ToolFixture {
protected:
    Outcome Export(const Plan& run, int workers, size_t batchBytes = FramePipeline::kBatchBytes)
    {
        testing::ScriptedWindow shown;
        auto store = std::make_unique<FrameStore>();
        const std::string path = PathOf("out-" + std::to_string(workers) + ".ild");
        Outcome outcome;
        {
            OutputFile output(path);
            std::optional<testing::FileSizeLimit> limit;
            if (run.fileSize)
                limit.emplace(*run.fileSize);
            try {
                Frames(run, workers, batchBytes, output, shown, *store);
            } catch (const RunTimeFailure& failure) {
                outcome.failure = failure.what();
            }
            limit.reset();
            // What the export wrote or had put into the output's buffer, to be seen whole.
            if (!run.fileSize)
                output.Commit();
        }
        outcome.file = testing::ReadAll(path);
        outcome.views = shown.views;
        for (int j = 1; j <= store->PointCount; ++j) {
            for (int16_t value : {store->ScreenX[j], store->ScreenY[j]}) {
                outcome.lastScreen.push_back(static_cast<uint8_t>(value >> 8));
                outcome.lastScreen.push_back(static_cast<uint8_t>(value));
            }
        }
        return outcome;
    }

    // The loop of the sequence export over the frames of the input, or of the last-frame
    // export over one frame.
    static void Frames(const Plan& run, int workers, size_t batchBytes, OutputFile& output,
        WindowPort& shown, FrameStore& store)
    {
        const bool fromInput = run.source == FramePipeline::Source::Input;
        IldaSink sink(output);
        FramePipeline frames(
            output, shown, sink, run.source, run.pivots, run.fullResolution, workers, batchBytes);
        if (!fromInput) {
            frames.PutPalette(PaletteOf(1));
            ReadFrame(store, 1, run.trueColour);
        }
        float angle = 0.0f;
        Palette palette;  // in effect
        for (int32_t i = 1; i <= kFrames; ++i) {
            frames.InOrder([&] {
                if (run.readFailsAt == i)
                    throw ReadError("read error: frame " + std::to_string(i));
                if (fromInput && i % 9 == 1) {
                    palette = PaletteOf(i);
                    frames.PutPalette(palette);
                }
                if (fromInput && !run.copies && HasPoints(i))
                    ReadFrame(store, i, run.trueColour);
            });
            angle = AdvanceAngle(angle, AngleStep(1, kFrames), run.direction);
            if (!run.copies) {
                frames.PutFrame(store, angle, run.direction, i, kFrames, true);
                continue;
            }
            // As the sequence export copies sections, or reads them without workers.
            const Bytes records = RecordsOf(i, run.trueColour);
            SectionCopy copy {static_cast<uint8_t>(run.trueColour ? 5 : 0),
                static_cast<int16_t>(records.size() / 8), 0};
            if (frames.TakesCopies()) {
                std::vector<uint8_t>& buffer = frames.NextRecords();
                copy.first = buffer.size();
                buffer.insert(buffer.end(), records.begin(), records.end());
                frames.PutCopiedFrame(store, copy, angle, run.direction, i, kFrames, true);
            } else {
                StoreSection(copy, records.data(), palette, store);
                frames.PutFrame(store, angle, run.direction, i, kFrames, true);
            }
        }
        frames.PutPalette(PaletteOf(99));
        frames.Finish(store);
        sink.End();
    }

    // Batches of one frame, of about three (the frames are of 64 to 96 KiB) and of all.
    static constexpr size_t kBatchSizes[] = {1, FramePipeline::kBatchBytes, size_t {1} << 30};

    void ExpectAsWithoutWorkers(const Plan& run)
    {
        const Outcome plain = Export(run, 0);
        for (int workers : {1, 2, 7})
            for (size_t batchBytes : kBatchSizes) {
                SCOPED_TRACE(std::to_string(workers) + " workers, batches of " +
                    std::to_string(batchBytes) + " bytes");
                const Outcome piped = Export(run, workers, batchBytes);
                EXPECT_EQ(piped.failure, plain.failure);
                EXPECT_TRUE(piped.file == plain.file) << "the output differs";
                EXPECT_TRUE(piped.views == plain.views) << "the views differ";
                // A failed export leaves the store as it may.
                if (plain.failure.empty()) {
                    EXPECT_TRUE(piped.lastScreen == plain.lastScreen)
                        << "the store's screen differs";
                }
            }
    }
};

// A pivot off the centre of space, as the picture's centre may be, with halves.
constexpr Pivots kOffCentre {{120.5, 131.0, 127.5}, {1000.5, -2000.0, 300.0}};

struct Kind {
    const char* name;
    FramePipeline::Source source;
    Pivots pivots;
    bool trueColour;
    bool fullResolution;
    uint8_t direction;
    bool copies = false;
};

void PrintTo(const Kind& row, std::ostream* out)
{
    *out << row.name;
}

class PipelineKinds : public Pipeline, public ::testing::WithParamInterface<Kind> {
protected:
    Plan PlanOf() const
    {
        const Kind& kind = GetParam();
        return {kind.source, kind.pivots, kind.trueColour, kind.fullResolution, kind.direction,
            kind.copies, {}, {}};
    }
};

TEST_P(PipelineKinds, WritesAndShowsWhatTheLoopAloneDoes)
{
    ExpectAsWithoutWorkers(PlanOf());
}

// The frames before the one that fails are all in the output, and none after it.
TEST_P(PipelineKinds, AFailedReadInTheMiddleLeavesTheFramesBeforeIt)
{
    Plan run = PlanOf();
    run.readFailsAt = 23;
    ExpectAsWithoutWorkers(run);
}

constexpr auto kInput = FramePipeline::Source::Input;
constexpr auto kStore = FramePipeline::Source::Store;

INSTANTIATE_TEST_SUITE_P(Kinds, PipelineKinds,
    ::testing::Values(Kind {"sequence_indexed_right", kInput, {}, false, false, kRight},
        Kind {"sequence_true_colour_up", kInput, {}, true, false, kUp},
        Kind {"sequence_full_resolution_indexed_left", kInput, {}, false, true, kLeft},
        Kind {"sequence_full_resolution_true_colour_down", kInput, {}, true, true, kDown},
        Kind {"sequence_clockwise_off_centre", kInput, kOffCentre, false, false, kClockwise},
        Kind {"sequence_copies_indexed_right", kInput, {}, false, false, kRight, true},
        Kind {"sequence_copies_full_resolution_true_colour_up", kInput, {}, true, true, kUp, true},
        Kind {"last_frame_indexed_left", kStore, {}, false, false, kLeft},
        Kind {"last_frame_full_resolution_true_colour_up", kStore, {}, true, true, kUp},
        Kind {"last_frame_full_resolution_anticlockwise_off_centre", kStore, kOffCentre, false,
            true, kAnticlockwise}),
    [](const ::testing::TestParamInfo<Kind>& row) { return std::string(row.param.name); });

// A full disk while frames are still being read: whichever comes first in the output, the
// write that fails or the read, is what the export ends with, as without workers.
struct Clash {
    const char* name;
    int32_t readFailsAt;
    rlim_t fileSize;
};

void PrintTo(const Clash& row, std::ostream* out)
{
    *out << row.name;
}

class PipelineClash : public Pipeline, public ::testing::WithParamInterface<Clash> { };

TEST_P(PipelineClash, EndsWithTheFailureThatComesFirst)
{
    const Clash& row = GetParam();
    Plan run;
    run.copies = true;
    run.readFailsAt = row.readFailsAt;
    run.fileSize = row.fileSize;
    const Outcome plain = Export(run, 0);
    ASSERT_FALSE(plain.failure.empty());
    for (int workers : {1, 2, 7})
        for (size_t batchBytes : kBatchSizes) {
            SCOPED_TRACE(std::to_string(workers) + " workers, batches of " +
                std::to_string(batchBytes) + " bytes");
            EXPECT_EQ(Export(run, workers, batchBytes).failure, plain.failure);
        }
}

// The output's buffer of a megabyte is first written out during frame 12 or so.
INSTANTIATE_TEST_SUITE_P(Clashes, PipelineClash,
    ::testing::Values(Clash {"read_before_the_first_write", 8, 100000},
        Clash {"write_well_before_the_read", 30, 100000},
        Clash {"write_just_before_the_read", 14, 100000},
        Clash {"write_after_all_reads", kFrames + 1, 2000000}),
    [](const ::testing::TestParamInfo<Clash>& row) { return std::string(row.param.name); });

// An export cut off in the middle (a stop, a failure elsewhere) ends its threads at once and
// leaves no output behind, also with a batch half filled.
TEST_F(Pipeline, ALeftPipelineStopsItsThreadsAndItsOutputGoes)
{
    testing::ScriptedWindow shown;
    auto store = std::make_unique<FrameStore>();
    for (size_t batchBytes : kBatchSizes) {
        SCOPED_TRACE("batches of " + std::to_string(batchBytes) + " bytes");
        {
            OutputFile output(PathOf("out.ild"));
            IldaSink sink(output);
            FramePipeline frames(
                output, shown, sink, FramePipeline::Source::Input, {}, false, 3, batchBytes);
            for (int32_t i = 1; i <= 20; ++i) {
                ReadFrame(*store, i, false);
                frames.PutFrame(*store, 1.0f * static_cast<float>(i), kRight, i, 20, true);
            }
        }
        EXPECT_TRUE(FolderEntries().empty());
    }
}

}  // namespace
}  // namespace orbivane
