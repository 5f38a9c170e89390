#include "commands/load.h"

#include <vector>

#include "tool/input_walk.h"

namespace orbivane {

namespace {

struct ScreenPoint {
    int16_t x = 0;
    int16_t y = 0;
};

// Where the load draws a point: 2 pixels in from the left, Y upwards from pixel 257.
ScreenPoint LoadedScreenPoint(int16_t x, int16_t y)
{
    return {static_cast<int16_t>(x + 2), static_cast<int16_t>(257 - y)};
}

// A frame before the last, for the load: the frames after it overwrite every point it would
// store, so only its header is read, and its last point, where the next frame's first line
// starts. The palettes before it are read whole: they are small, and a later frame may
// need them.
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

ScreenPoint LastScreenPoint(InputFile& input, const SkippedPoints& skipped)
{
    const layout::Record& record = layout::RecordOf(skipped.formatCode);
    const auto size = static_cast<int64_t>(record.size);
    const uint8_t* last = input.PeekAt(skipped.records + (skipped.count - 1) * size, record.size);
    return LoadedScreenPoint(ConvertValue(last[record.x]), ConvertValue(last[record.y]));
}

}  // namespace

bool OpenILDA(ToolState& state)
{
    const auto header = OpenInputFile(state);
    if (!header)
        return false;
    InputClosing closing(state);
    // The last frame's lines are kept until the load completes, so that a failing load
    // leaves the picture as it was. No events are handled inside a frame, so the user sees
    // the same picture as if each line went straight to the screen.
    std::vector<PreviewLine> lines;
    SectionWalk walk;
    SkippedPoints skipped;
    for (int32_t i = 1; i < header->frameTotal; ++i)
        SkipFrame(state, i, *header, walk, skipped);
    InputFile& input = state.files.Input(FileTable::kInput);
    // The first line of the last frame starts where the frames before it ended.
    ScreenPoint previous;
    if (skipped.frame > 0)
        previous = LastScreenPoint(input, skipped);
    const int16_t count = ReadFrameOfWalk(
        state, header->frameTotal, *header, walk, [] {},
        [&](int32_t j) {
            const ScreenPoint point =
                LoadedScreenPoint(state.store.PointX[j], state.store.PointY[j]);
            if ((state.store.PointStatus[j] & 64) == 0)
                lines.push_back({previous.x, previous.y, point.x, point.y});
            previous = point;
        });
    // A last frame without points leaves the store with the frame before it that has some.
    if (count == 0 && skipped.frame > 0)
        ReadRecords(input, state.store, skipped.frame, skipped.formatCode, skipped.palette,
            skipped.records, skipped.count, [](int32_t) {});
    state.window.ClearPreview();
    state.window.DrawLines(lines);
    return true;
}

}  // namespace orbivane
