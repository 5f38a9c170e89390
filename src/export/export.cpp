#include "export/export.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "export/frame_pipeline.h"
#include "export/gif_sink.h"
#include "export/ilda_sink.h"
#include "ilda/layout.h"
#include "ilda/writer.h"
#include "rotation/angle_step.h"
#include "tool/input_walk.h"
#include "tool/picture_centre.h"
#include "tool/picture_fit.h"
#include "tool/progress_text.h"
#include "tool/save_pacer.h"
#include "tool/sequence_angle.h"

namespace orbivane {

namespace {

// The bytes a last-frame export writes at least: its frames, each of the frame in the store.
uint64_t LastFrameBytes(const FrameStore& store, int32_t frames)
{
    const size_t record = layout::RecordOf(OutputFormatOf(store)).size;
    const auto points = static_cast<uint64_t>(std::max<int16_t>(store.PointCount, 0));
    return static_cast<uint64_t>(frames) * (layout::kHeaderSize + record * points);
}

// The workers of an export of about `bytes` bytes to path. A GIF stays on the export's thread:
// its picture is drawn image by image into one canvas, and its stream quantises on threads of
// its own.
int WorkersFor(const ToolState& state, const std::string& path, uint64_t bytes, int processors)
{
    return IsGifPath(path)
        ? 0
        : PipelineWorkersFor(bytes, processors, state.threadedFrom.value_or(kSmallestPipelined));
}

// An animated GIF for a GIF path, else ILDA sections.
std::unique_ptr<FrameSink> SinkFor(
    const std::string& path, OutputFile& output, const Settings& settings)
{
    if (IsGifPath(path))
        return std::make_unique<GifSink>(output, settings);
    return std::make_unique<IldaSink>(output);
}

// The centres of a last-frame export's turn, scaled by Fit where it is on.
Pivots LastFramePivots(ToolState& state)
{
    return FitFrame(state.store, state.settings,
        FramePivots(state.store, state.settings.Pivot), SavedTurn(state.settings));
}

// The frames of a last-frame export put into frames; false when stopped before the last.
bool PutLastFrameRotation(ToolState& state, FramePipeline& frames)
{
    const int32_t total = state.settings.FrameCount;
    // The palette colours the frame in the output as it did in the input.
    if (!state.store.TrueColour && state.store.FramePalette.count > 0)
        frames.PutPalette(state.store.FramePalette);
    float angle = 0.0f;
    SavePacer pacer(state.window);
    for (int32_t k = 1; k <= total; ++k) {
        const SaveLook look = pacer.Next(k == total);
        if (look.pump)
            state.window.PumpEvents();
        if (state.SaveStopAsked())
            return false;
        if (look.show)
            state.window.ShowProgress(std::to_string(k));
        const uint8_t direction = state.settings.Direction;
        angle = AdvanceAngle(angle, AngleStep(state.settings.Revolutions, total), direction);
        frames.PutFrame(state.store, angle, direction, k, total, look.show);
    }
    frames.Finish(state.store);
    return true;
}

// False when stopped before the output was complete.
bool WriteLastFrameRotation(ToolState& state, const std::string& path)
{
    OutputFile& output = state.files.OpenOutput(FileTable::kLastFrameOutput, path);
    const int32_t total = state.settings.FrameCount;
    const std::unique_ptr<FrameSink> sink = SinkFor(path, output, state.settings);
    const uint64_t bytes = LastFrameBytes(state.store, total);
    if (!IsGifPath(path))
        output.ClaimRoom(bytes);
    FramePipeline frames(output, state.window, *sink, FramePipeline::Source::Store,
        LastFramePivots(state), state.settings.FullResolution,
        WorkersFor(state, path, bytes, UsableProcessors()));
    if (!PutLastFrameRotation(state, frames))
        return false;
    sink->End();
    state.files.CloseOutput(FileTable::kLastFrameOutput);
    return true;
}

// A failure of reading the input, whose message begins with InputNote.
class InputFailure : public RunTimeFailure {
public:
    using RunTimeFailure::RunTimeFailure;
};

// A failure of the input, told as such in the export's message. A palette is written while
// the input is read; a failure of that write stays one of the output.
template <typename Read>
auto ReadingInput(const ToolState& state, Read&& read)
{
    try {
        return read();
    } catch (const WriteError&) {
        throw;
    } catch (const RunTimeFailure& failure) {
        throw InputFailure("the input \"" + state.settings.InputPath + "\": " + failure.what());
    }
}

// Looks up the colours of the frame in the store when it goes, unless they are stored.
class ColoursAtTheEnd {
public:
    ColoursAtTheEnd(FrameStore& store, const bool& stored) : store_(store), stored_(stored) { }
    ~ColoursAtTheEnd()
    {
        if (!stored_)
            LookUpStoredColours(store_);
    }
    ColoursAtTheEnd(const ColoursAtTheEnd&) = delete;
    ColoursAtTheEnd& operator=(const ColoursAtTheEnd&) = delete;

private:
    FrameStore& store_;
    const bool& stored_;
};

// The centres of a sequence's turn, scaled by Fit where it is on. A Stop during the passes
// ends the export once the first frame is read. The factor of Fit is found about the centre,
// so after it. The passes look at the window at the export's pace.
Pivots SequenceExportPivots(ToolState& state, const FrameTable& frameTable, FrameRange range)
{
    const auto stopped = [&] { return state.SaveStopAsked(); };
    SavePacer pacer(state.window);
    return ReadingInput(state, [&] {
        const Pivots centres = SequencePivots(
            state, frameTable, range, state.settings.FullResolution, stopped, &pacer);
        return FitSequence(
            state, frameTable, range, centres, SavedTurn(state.settings), stopped, &pacer);
    });
}

// The frames of a sequence export put into frames, the input open; false when stopped
// before the last. Without workers an indexed frame's colours are looked up only for a
// frame that is shown, or for every frame where allColours asks (a GIF, the laser): the ILDA
// records hold its indices. The store gets them however the export ends.
bool PutSequenceRotation(ToolState& state, const FrameTable& frameTable, FrameRange range,
    FramePipeline& frames, bool allColours)
{
    const int32_t total = frameTable.Count();
    bool coloursStored = true;  // the frame in the store has its colours
    const ColoursAtTheEnd colouredAtTheEnd(state.store, coloursStored);
    float angle = 0.0f;
    SectionWalk walk;
    // Each palette goes to the output where it stands in the input, between the frames
    // around it, so that it colours the same frames.
    const auto putPalette = [&](const Palette& palette) { frames.PutPalette(palette); };
    SavePacer pacer(state.window);
    for (int32_t i = 1; i <= total; ++i) {
        const SaveLook look = EnterFrameAtPace(state, i, pacer, i == total);
        // With workers the frame's section is copied, and its points stored by a worker.
        const std::optional<SectionCopy> copied = frames.InOrder([&] {
            return ReadingInput(state, [&]() -> std::optional<SectionCopy> {
                if (!frames.TakesCopies()) {
                    const bool colours = allColours || look.show;
                    coloursStored = coloursStored && colours;
                    if (ReadEnteredFrame(state, i, frameTable, walk, [] {}, [](int32_t) {},
                            putPalette, colours) > 0)
                        coloursStored = colours;
                    return std::nullopt;
                }
                return CopyEnteredFrame(
                    state, i, frameTable, walk, frames.NextRecords(),
                    [&] { frames.BringStoreUpToDate(); }, putPalette);
            });
        });
        if (state.SaveStopAsked()) {  // asked in the event pump before the frame
            // The store holds the frame read, as it does without workers.
            frames.BringStoreUpToDate();
            if (copied)
                frames.StoreCopy(*copied, state.store);
            return false;
        }
        const uint8_t direction = state.settings.Direction;
        const float frameAngle = SequenceAngle(state.settings, range, i, angle);
        if (look.show)
            state.window.ShowProgress(ProgressText(i, total));
        if (look.show && !coloursStored) {
            LookUpStoredColours(state.store);
            coloursStored = true;
        }
        if (copied)
            frames.PutCopiedFrame(state.store, *copied, frameAngle, direction, i, total, look.show);
        else
            frames.PutFrame(state.store, frameAngle, direction, i, total, look.show);
    }
    frames.Finish(state.store);
    return true;
}

// False when stopped before the output was complete.
bool WriteSequenceRotation(
    ToolState& state, const FrameTable& frameTable, FrameRange range, const std::string& path)
{
    OutputFile& output = state.files.OpenOutput(FileTable::kSequenceOutput, path);
    const std::unique_ptr<FrameSink> sink = SinkFor(path, output, state.settings);
    InputFile& input = state.files.Input(FileTable::kInput);
    // About the bytes the export reads: the input's.
    const int processors = UsableProcessors();
    const int workers = WorkersFor(state, path, static_cast<uint64_t>(input.Size()), processors);
    if (ReadAheadPays(workers, processors))
        input.ReadAheadOn();
    const Pivots pivots = SequenceExportPivots(state, frameTable, range);
    FramePipeline frames(output, state.window, *sink, FramePipeline::Source::Input, pivots,
        state.settings.FullResolution, workers);
    if (!PutSequenceRotation(state, frameTable, range, frames, IsGifPath(path)))
        return false;
    sink->End();
    state.files.CloseInput(FileTable::kInput);
    state.files.CloseOutput(FileTable::kSequenceOutput);
    return true;
}

SaveResult Failed(ToolState& state, const std::string& path, const RunTimeFailure& failure,
    const std::string& note = "")
{
    state.files.CloseAll();  // removes the incomplete output before the user is told
    state.window.ShowMessage(
        note + "Cannot save \"" + path + "\": " + failure.what() + ".", kToolTitle);
    return SaveResult::Failed;
}

// The input opened for a sequence export and the range it turns, or why not: a message
// told, or the file refused.
struct SequenceInput {
    std::optional<FrameTable> frames;
    FrameRange range {};
    SaveResult failed = SaveResult::Failed;
};

SequenceInput OpenSequenceInput(ToolState& state, const std::string& cannot)
{
    std::optional<FrameTable> frames;
    try {
        frames = ReadingInput(state, [&]() -> std::optional<FrameTable> {
            const auto header = OpenInputFile(state);
            if (!header)
                return std::nullopt;
            return FramesOfInput(state, *header);
        });
    } catch (const RunTimeFailure& failure) {
        state.window.ShowMessage(InputNote(state) + cannot + ": " + failure.what() + ".", kToolTitle);
        return {std::nullopt, {}, SaveResult::Failed};
    }
    if (!frames)
        return {std::nullopt, {}, SaveResult::Refused};
    try {
        return {frames, ChosenRange(state.settings, frames->Count()), SaveResult::Failed};
    } catch (const BeyondTheFile& failure) {
        state.window.ShowMessage(
            cannot + " \"" + state.settings.InputPath + "\": " + failure.what() + ".", kToolTitle);
        return {std::nullopt, {}, SaveResult::Failed};
    }
}

SaveResult SendFailed(ToolState& state, const RunTimeFailure& failure, const std::string& note = "")
{
    state.files.CloseAll();
    state.window.ShowMessage(note + "Cannot send: " + failure.what() + ".", kToolTitle);
    return SaveResult::Failed;
}

}  // namespace

SaveResult SaveLastFrameRotation(ToolState& state)
{
    const auto path = state.window.AskSaveFileName(kSaveFilters);
    if (!path)
        return SaveResult::Cancelled;
    try {
        return WriteLastFrameRotation(state, *path) ? SaveResult::Written : SaveResult::Stopped;
    } catch (const RunTimeFailure& failure) {
        return Failed(state, *path, failure);
    }
}

SaveResult SendLastFrameRotation(ToolState& state, FrameSink& sink)
{
    try {
        FramePipeline frames(state.window, sink, FramePipeline::Source::Store,
            LastFramePivots(state), state.settings.FullResolution);
        if (!PutLastFrameRotation(state, frames))
            return SaveResult::Stopped;
        sink.End();
        return SaveResult::Written;
    } catch (const RunTimeFailure& failure) {
        return SendFailed(state, failure);
    }
}

SaveResult SendSequenceRotation(ToolState& state, FrameSink& sink)
{
    const SequenceInput input = OpenSequenceInput(state, "Cannot send");
    if (!input.frames)
        return input.failed;
    try {
        const Pivots pivots = SequenceExportPivots(state, *input.frames, input.range);
        FramePipeline frames(
            state.window, sink, FramePipeline::Source::Input, pivots, state.settings.FullResolution);
        if (!PutSequenceRotation(state, *input.frames, input.range, frames, true))
            return SaveResult::Stopped;
        sink.End();
        state.files.CloseInput(FileTable::kInput);
        return SaveResult::Written;
    } catch (const InputFailure& failure) {
        return SendFailed(state, failure, InputNote(state));
    } catch (const RunTimeFailure& failure) {
        return SendFailed(state, failure);
    }
}

SaveResult SaveSequenceRotation(ToolState& state)
{
    const SequenceInput input = OpenSequenceInput(state, "Cannot save");
    if (!input.frames)
        return input.failed;
    const auto path = state.window.AskSaveFileName(kSaveFilters);
    if (!path)
        return SaveResult::Cancelled;
    try {
        return WriteSequenceRotation(state, *input.frames, input.range, *path)
            ? SaveResult::Written
            : SaveResult::Stopped;
    } catch (const InputFailure& failure) {
        return Failed(state, *path, failure, InputNote(state));
    } catch (const RunTimeFailure& failure) {
        return Failed(state, *path, failure);
    }
}

}  // namespace orbivane
