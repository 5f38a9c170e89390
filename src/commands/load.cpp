#include "commands/load.h"

#include "rotation/projection.h"
#include "tool/input_walk.h"

namespace orbivane {

namespace {

// Frame `frame` of the table read into the store from where it begins, in the palette in
// effect for it, or in the colours of its colour table.
void ReadFrameAt(ToolState& state, const FrameTable& frames, int32_t frame)
{
    InputFile& input = state.files.Input(FileTable::kInput);
    const FrameStart& start = frames.starts[static_cast<size_t>(frame - 1)];
    try {
        SectionWalk walk;
        if (start.colours > 0) {
            walk.position = start.colours;
            if (ReadSectionCode(input, start.colours, frame) == layout::kColourTable)
                walk.table = start.colours;
            else
                ReadPalette(input, frame, walk);
        }
        walk.position = start.section;
        const uint8_t code = ReadSectionCode(input, start.section, frame);
        ReadSection(input, state.store, frame, code, walk, [] {}, [](int32_t) {});
    } catch (const EndsEarly&) {
        ThrowEndsInFrame(frame, frames.announced);
    }
}

// The picture changes only once the frame is read, so that a failing read leaves it as it
// was. It is the chosen frame as it lies, the pen starting at its first point. At full
// resolution the frame at rest comes to the same points: the turn by no angle moves no point,
// and the load maps the high bytes.
void ShowChosenFrame(ToolState& state, int32_t chosen)
{
    state.window.ClearPreview();
    state.window.ShowView(ProjectAtRest(state.store));
    state.settings.Frame = chosen;
    state.heldFrame = chosen;
}

}  // namespace

bool OpenILDA(ToolState& state, int32_t frame)
{
    const auto header = OpenInputFile(state);
    if (!header)
        return false;
    InputClosing closing(state);
    auto frames = IndexFrames(state, *header);
    if (!frames)
        return false;
    const int32_t chosen = ChosenFrame(frame, frames->Count());
    ReadFrameAt(state, *frames, chosen);
    ShowChosenFrame(state, chosen);
    state.loadedFrames = frames->Count();
    state.loadedTable = std::move(*frames);
    state.loadedStamp = state.files.Input(FileTable::kInput).Stamp();
    return true;
}

bool ReadFrameOfInput(ToolState& state, int32_t frame)
{
    const auto header = OpenInputFile(state);
    if (!header)
        return false;
    InputClosing closing(state);
    state.heldFrame = ToolState::kNoFrameHeld;
    if (InputAsLoaded(state)) {
        const int32_t chosen = ChosenFrame(frame, state.loadedFrames);
        ReadFrameAt(state, state.loadedTable, chosen);
        ShowChosenFrame(state, chosen);
        return true;
    }
    // Changed since the load: its frames are walked again, up to the chosen one.
    const auto frames = IndexFrames(state, *header, frame == kLastOfFile ? kAllFrames : frame);
    if (!frames)
        return false;
    const int32_t chosen = ChosenFrame(frame, frames->Count());
    ReadFrameAt(state, *frames, chosen);
    ShowChosenFrame(state, chosen);
    return true;
}

}  // namespace orbivane
