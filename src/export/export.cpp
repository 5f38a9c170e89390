#include "export/export.h"

#include <memory>
#include <optional>
#include <string>

#include "export/frame_sink.h"
#include "export/gif_sink.h"
#include "ilda/writer.h"
#include "rotation/angle_step.h"
#include "rotation/full_view.h"
#include "tool/draw_view.h"
#include "tool/input_walk.h"
#include "tool/picture_centre.h"
#include "tool/progress_text.h"
#include "tool/sequence_angle.h"

namespace orbivane {

namespace {

// Room for the turned points of a full-resolution export, made once for all its frames;
// none while the setting is off.
std::unique_ptr<FullView> FullViewFor(const Settings& settings)
{
    return settings.FullResolution ? std::make_unique<FullView>() : nullptr;
}

// Shows the frame in the store turned by angle degrees about the pivots, at full resolution
// when there is room for it, and returns the view shown.
ProjectedView DrawFrame(
    ToolState& state, FullView* room, float angle, uint8_t direction, const Pivots& pivots)
{
    if (room == nullptr)
        return DrawView(state.store, state.window, angle, direction, pivots.offset);
    return DrawFullView(state.store, state.window, *room, angle, direction, pivots.full);
}

// ILDA sections: one per frame and the end section. At full resolution the turn that is shown
// is the one written, and the 8-bit projection has no part in it.
class IldaSink : public FrameSink {
public:
    explicit IldaSink(OutputFile& output) : output_(output) { }

    void Palette(const orbivane::Palette& palette) override
    {
        WritePaletteSection(output_, palette);
    }

    void Frame(const TurnedView& frame) override
    {
        const int16_t pointCount = frame.store.PointCount;
        if (frame.full == nullptr)
            WriteFrameSection(output_, frame.store, pointCount, frame.index, frame.total);
        else
            WriteFullFrameSection(
                output_, frame.store, frame.full->turned, pointCount, frame.index, frame.total);
    }

    void End() override { WriteEndSection(output_); }

private:
    OutputFile& output_;
};

// An animated GIF for a GIF path, else ILDA sections.
std::unique_ptr<FrameSink> SinkFor(
    const std::string& path, OutputFile& output, const Settings& settings)
{
    if (IsGifPath(path))
        return std::make_unique<GifSink>(output, settings);
    return std::make_unique<IldaSink>(output);
}

// False when stopped before the output was complete.
bool WriteLastFrameRotation(ToolState& state, const std::string& path)
{
    OutputFile& output = state.files.OpenOutput(FileTable::kLastFrameOutput, path);
    const int32_t total = state.settings.FrameCount;
    const std::unique_ptr<FullView> room = FullViewFor(state.settings);
    const std::unique_ptr<FrameSink> sink = SinkFor(path, output, state.settings);
    const Pivots pivots = FramePivots(state.store, state.settings.Pivot);
    // The palette colours the frame in the output as it did in the input.
    if (!state.store.TrueColour && state.store.FramePalette.count > 0)
        sink->Palette(state.store.FramePalette);
    float angle = 0.0f;
    for (int32_t k = 1; k <= total; ++k) {
        state.window.PumpEvents();
        if (state.SaveStopAsked())
            return false;
        state.window.ShowProgress(std::to_string(k));
        const uint8_t direction = state.settings.Direction;
        angle = AdvanceAngle(angle, AngleStep(state.settings.Revolutions, total), direction);
        const ProjectedView view = DrawFrame(state, room.get(), angle, direction, pivots);
        sink->Frame({state.store, view, room.get(), k, total});
    }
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

// False when stopped before the output was complete.
bool WriteSequenceRotation(
    ToolState& state, const InputHeader& header, FrameRange range, const std::string& path)
{
    OutputFile& output = state.files.OpenOutput(FileTable::kSequenceOutput, path);
    const int32_t total = header.frameTotal;
    const std::unique_ptr<FullView> room = FullViewFor(state.settings);
    const std::unique_ptr<FrameSink> sink = SinkFor(path, output, state.settings);
    // A Stop during the pass ends the export once the first frame is read.
    const Pivots pivots = ReadingInput(state, [&] {
        return SequencePivots(state, header, range, state.settings.FullResolution,
            [&] { return state.SaveStopAsked(); });
    });
    float angle = 0.0f;
    SectionWalk walk;
    for (int32_t i = 1; i <= total; ++i) {
        // Each palette goes to the output where it stands in the input, between the frames
        // around it, so that it colours the same frames.
        ReadingInput(state, [&] {
            return ReadFrameOfWalk(
                state, i, header, walk, [] {}, [](int32_t) {},
                [&](const Palette& palette) { sink->Palette(palette); });
        });
        if (state.SaveStopAsked())  // asked in the event pump before the frame
            return false;
        const uint8_t direction = state.settings.Direction;
        const float frameAngle = SequenceAngle(state.settings, range, i, angle);
        state.window.ShowProgress(ProgressText(i, total));
        const ProjectedView view = DrawFrame(state, room.get(), frameAngle, direction, pivots);
        sink->Frame({state.store, view, room.get(), i, total});
    }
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

SaveResult SaveSequenceRotation(ToolState& state)
{
    std::optional<InputHeader> header;
    try {
        header = ReadingInput(state, [&] { return OpenInputFile(state); });
    } catch (const RunTimeFailure& failure) {
        state.window.ShowMessage(
            InputNote(state) + "Cannot save: " + failure.what() + ".", kToolTitle);
        return SaveResult::Failed;
    }
    if (!header)
        return SaveResult::Refused;
    std::optional<FrameRange> range;
    try {
        range = ChosenRange(state.settings, header->frameTotal);
    } catch (const BeyondTheFile& failure) {
        state.window.ShowMessage(
            "Cannot save \"" + state.settings.InputPath + "\": " + failure.what() + ".",
            kToolTitle);
        return SaveResult::Failed;
    }
    const auto path = state.window.AskSaveFileName(kSaveFilters);
    if (!path)
        return SaveResult::Cancelled;
    try {
        return WriteSequenceRotation(state, *header, *range, *path) ? SaveResult::Written
                                                                    : SaveResult::Stopped;
    } catch (const InputFailure& failure) {
        return Failed(state, *path, failure, InputNote(state));
    } catch (const RunTimeFailure& failure) {
        return Failed(state, *path, failure);
    }
}

}  // namespace orbivane
