#include "export/export.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "ilda/writer.h"
#include "rotation/angle_step.h"
#include "rotation/full_turn.h"
#include "rotation/projection.h"
#include "tool/draw_view.h"
#include "tool/input_walk.h"
#include "tool/progress_text.h"

namespace orbivane {

namespace {

// Room for the turned points of a full-resolution export, made once for all its frames;
// none while the setting is off.
std::unique_ptr<TurnedFrame> TurnedFrameFor(const Settings& settings)
{
    return settings.FullResolution ? std::make_unique<TurnedFrame>() : nullptr;
}

// The frame in the store turned at full resolution by angle degrees into turned, and written
// as one section. The 8-bit projection has no part in it.
void WriteFullFrame(OutputFile& output, const FrameStore& store, TurnedFrame& turned, float angle,
    uint8_t direction, int32_t frameIndex, int32_t frameTotal)
{
    const int16_t pointCount = store.PointCount;
    CheckPointIndex(pointCount);
    const auto points = [count = static_cast<size_t>(pointCount)](
                            auto& values) { return std::span(values).subspan(1, count); };
    TurnFullFrame({points(store.FullX), points(store.FullY), points(store.FullZ)},
        ViewCosines(angle), direction,
        {points(turned.x), points(turned.y), points(turned.z), points(turned.clamped)});
    WriteFullFrameSection(output, store, turned, pointCount, frameIndex, frameTotal);
}

void WriteLastFrameRotation(ToolState& state, const std::string& path)
{
    OutputFile& output = state.files.OpenOutput(FileTable::kLastFrameOutput, path);
    const int32_t total = state.settings.FrameCount;
    const std::unique_ptr<TurnedFrame> turned = TurnedFrameFor(state.settings);
    // The palette colours the frame in the output as it did in the input.
    if (!state.store.TrueColour && state.store.FramePalette.count > 0)
        WritePaletteSection(output, state.store.FramePalette);
    float angle = 0.0f;
    for (int32_t k = 1; k <= total; ++k) {
        state.window.PumpEvents();
        state.window.ShowProgress(std::to_string(k));
        const int16_t pointCount = state.store.PointCount;
        const uint8_t direction = state.settings.Direction;
        angle = AdvanceAngle(angle, AngleStep(state.settings.Revolutions, total), direction);
        DrawView(state.store, state.window, angle, direction);
        if (turned)
            WriteFullFrame(output, state.store, *turned, angle, direction, k, total);
        else
            WriteFrameSection(output, state.store, pointCount, k, total);
    }
    WriteEndSection(output);
    state.files.CloseOutput(FileTable::kLastFrameOutput);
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

void WriteSequenceRotation(ToolState& state, const InputHeader& header, const std::string& path)
{
    OutputFile& output = state.files.OpenOutput(FileTable::kSequenceOutput, path);
    const int32_t total = header.frameTotal;
    const std::unique_ptr<TurnedFrame> turned = TurnedFrameFor(state.settings);
    float angle = 0.0f;
    SectionWalk walk;
    for (int32_t i = 1; i <= total; ++i) {
        // Each palette goes to the output where it stands in the input, between the frames
        // around it, so that it colours the same frames.
        ReadingInput(state, [&] {
            return ReadFrameOfWalk(
                state, i, header, walk, [] {}, [](int32_t) {},
                [&](const Palette& palette) { WritePaletteSection(output, palette); });
        });
        const uint8_t direction = state.settings.Direction;
        angle = AdvanceAngle(angle, AngleStep(state.settings.Revolutions, total), direction);
        state.window.ShowProgress(ProgressText(i, total));
        DrawView(state.store, state.window, angle, direction);
        if (turned)
            WriteFullFrame(output, state.store, *turned, angle, direction, i, total);
        else
            WriteFrameSection(output, state.store, state.store.PointCount, i, total);
    }
    WriteEndSection(output);
    state.files.CloseInput(FileTable::kInput);
    state.files.CloseOutput(FileTable::kSequenceOutput);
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
    const auto path = state.window.AskSaveFileName(kIldaFilter);
    if (!path)
        return SaveResult::Cancelled;
    try {
        WriteLastFrameRotation(state, *path);
    } catch (const RunTimeFailure& failure) {
        return Failed(state, *path, failure);
    }
    return SaveResult::Written;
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
    const auto path = state.window.AskSaveFileName(kIldaFilter);
    if (!path)
        return SaveResult::Cancelled;
    try {
        WriteSequenceRotation(state, *header, *path);
    } catch (const InputFailure& failure) {
        return Failed(state, *path, failure, InputNote(state));
    } catch (const RunTimeFailure& failure) {
        return Failed(state, *path, failure);
    }
    return SaveResult::Written;
}

}  // namespace orbivane
