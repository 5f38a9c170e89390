#include "commands/load.h"

#include "rotation/projection.h"
#include "tool/input_walk.h"

namespace orbivane {

namespace {

// A frame before the last, for the load: the frames after it overwrite every point it would
// store, so only its header is read. The palettes before it are read whole: they are small,
// and a later frame may need them.
void SkipFrame(ToolState& state, int32_t frame, const InputHeader& header, SectionWalk& walk,
    SkippedPoints& skipped)
{
    EnterFrame(state, frame);
    InputFile& input = state.files.Input(FileTable::kInput);
    uint8_t code = 0;
    try {
        code = PassPalettes(input, frame, walk, IgnorePalette {});
    } catch (const EndsEarly&) {
        ThrowEndsInFrame(frame, header.frameTotal);
    }
    SkipSection(input, frame, header.frameTotal, code, walk, skipped);
}

}  // namespace

bool OpenILDA(ToolState& state)
{
    const auto header = OpenInputFile(state);
    if (!header)
        return false;
    InputClosing closing(state);
    SectionWalk walk;
    SkippedPoints skipped;
    for (int32_t i = 1; i < header->frameTotal; ++i)
        SkipFrame(state, i, *header, walk, skipped);
    InputFile& input = state.files.Input(FileTable::kInput);
    const int16_t count = ReadFrameOfWalk(
        state, header->frameTotal, *header, walk, [] {}, [](int32_t) {});
    // A last frame without points leaves the store with the frame before it that has some.
    if (count == 0 && skipped.frame > 0)
        ReadRecords(input, state.store, skipped.frame, skipped.formatCode, skipped.palette,
            skipped.records, skipped.count, [](int32_t) {});
    // The picture changes only once the load is complete, so that a failing load leaves it as
    // it was. It is the last frame as it lies, the pen starting at its first point. At full
    // resolution the frame at rest comes to the same points: the turn by no angle moves no
    // point, and the load maps the high bytes.
    state.window.ClearPreview();
    if (count > 0)
        state.window.ShowView(ProjectAtRest(state.store));
    return true;
}

}  // namespace orbivane
