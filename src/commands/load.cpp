#include "commands/load.h"

#include "rotation/projection.h"
#include "tool/input_walk.h"

namespace orbivane {

namespace {

// A frame other than the chosen one, for the load: only its header is read, as the store
// keeps the chosen frame. The palettes before it are read whole: they are small, and a later
// frame may need them.
void SkipFrame(ToolState& state, int32_t frame, const InputHeader& header, SectionWalk& walk,
    SkippedPoints& skipped)
{
    const uint8_t code = EnterSectionOfWalk(state, frame, header, walk);
    SkipSection(
        state.files.Input(FileTable::kInput), frame, header.frameTotal, code, walk, skipped);
}

// Frames 1 to frame - 1 passed over and frame `frame` read into the store; returns its point
// count. A frame without points leaves the store with the frame before it that has some.
int16_t ReadChosenFrame(ToolState& state, const InputHeader& header, int32_t frame,
    SectionWalk& walk, SkippedPoints& skipped)
{
    for (int32_t i = 1; i < frame; ++i)
        SkipFrame(state, i, header, walk, skipped);
    InputFile& input = state.files.Input(FileTable::kInput);
    const int16_t count = ReadFrameOfWalk(
        state, frame, header, walk, [] {}, [](int32_t) {});
    if (count == 0 && skipped.frame > 0)
        ReadRecords(input, state.store, skipped.frame, skipped.formatCode, skipped.palette,
            skipped.records, skipped.count, [](int32_t) {});
    return count;
}

// Reads the chosen frame, and with wholeFile passes every frame after it too, so that the
// whole file is checked and the frame counter ends at its number of frames.
bool LoadFrame(ToolState& state, int32_t frame, bool wholeFile)
{
    const auto header = OpenInputFile(state);
    if (!header)
        return false;
    InputClosing closing(state);
    const int32_t total = header->frameTotal;
    const int32_t chosen = ChosenFrame(frame, total);
    SectionWalk walk;
    SkippedPoints skipped;
    const int16_t count = ReadChosenFrame(state, *header, chosen, walk, skipped);
    for (int32_t i = chosen + 1; wholeFile && i <= total; ++i)
        SkipFrame(state, i, *header, walk, skipped);
    // The picture changes only once the load is complete, so that a failing load leaves it as
    // it was. It is the chosen frame as it lies, the pen starting at its first point. At full
    // resolution the frame at rest comes to the same points: the turn by no angle moves no
    // point, and the load maps the high bytes.
    state.window.ClearPreview();
    if (count > 0)
        state.window.ShowView(ProjectAtRest(state.store));
    state.settings.Frame = chosen;
    state.heldFrame = chosen;
    state.loadedFrames = total;
    return true;
}

}  // namespace

bool OpenILDA(ToolState& state, int32_t frame)
{
    return LoadFrame(state, frame, true);
}

bool ReadFrameOfInput(ToolState& state, int32_t frame)
{
    return LoadFrame(state, frame, false);
}

}  // namespace orbivane
