#include "ilda/reader.h"

#include <algorithm>
#include <vector>

#include "ilda/numbers.h"

namespace orbivane {

namespace {

constexpr char kRefusalTitle[] = "Uuuuups!";

int16_t ReadNumber16(InputFile& input, int64_t position)
{
    const uint8_t* bytes = input.PeekAt(position, 2);
    return Checked16(bytes[0] * 256 + bytes[1]);
}

bool RefuseFormat(ToolState& state, uint8_t formatCode)
{
    if (formatCode < 2)
        return false;
    if (formatCode == 2)
        state.window.ShowMessage("Das scheint eine ILDA Farbtabelle zu sein!", kRefusalTitle);
    else if (formatCode == 3)
        state.window.ShowMessage(
            "Das scheint eine ILDA Truecolor-Farbtabelle zu sein!", kRefusalTitle);
    else
        state.window.ShowMessage("\"" + state.settings.InputPath +
                "\" cannot be opened: only ILDA formats 0 and 1 can be "
                "opened, and its first section has format code " +
                std::to_string(formatCode) + ".",
            kToolTitle);
    return true;
}

InputHeader ReadFirstHeader(InputFile& input)
{
    InputHeader header;
    header.formatCode = input.ByteAt(8);
    if (header.formatCode >= 2)
        return header;
    try {
        header.frameTotal = ReadNumber16(input, 29);
    } catch (const Overflow&) {
        throw Overflow("its frame total is 32768 or more");
    }
    if (header.frameTotal == 0)
        header.frameTotal = 1;
    return header;
}

struct ScreenPoint {
    int16_t x = 0;
    int16_t y = 0;
};

// Where the load draws a point: 2 pixels in from the left, Y upwards from pixel 257.
ScreenPoint LoadedScreenPoint(int16_t x, int16_t y)
{
    return {static_cast<int16_t>(x + 2), static_cast<int16_t>(257 - y)};
}

// The frame that the store must hold after the load if the last frame has no points.
struct LastPoints {
    int32_t frame = 0;  // 0: no frame before the last has points
    int64_t position = 0;  // of its first record
    int16_t count = 0;
};

// A frame before the last, for the load: the frames after it overwrite every point it would
// store, so only its header is read, and its last point, where the next frame's first line
// starts. It fails where reading all of it would: at a point count of 32768 or more, at the
// first point that the file does not hold, or at point 32001.
int64_t SkipFrame(ToolState& state, int32_t frame, const InputHeader& header, int64_t position,
    LastPoints& lastPoints)
{
    state.SetCaption(Control::Label9, std::to_string(frame));
    state.window.PumpEvents();
    InputFile& input = state.files.Input(FileTable::kInput);
    const auto size = static_cast<int64_t>(detail::RecordSize(header.formatCode));
    const int64_t records = position + 32;
    int16_t count = 0;
    try {
        count = detail::ReadPointCount(input, position, frame);
        const int32_t reached = std::min<int32_t>(count, kMaxPoints + 1);
        if (reached > 0)
            input.PeekAt(records + (reached - 1) * size, static_cast<size_t>(size));
    } catch (const EndsEarly&) {
        ThrowEndsInFrame(frame, header.frameTotal);
    }
    if (count > kMaxPoints)
        detail::ThrowTooManyPoints(frame);
    if (count > 0)
        lastPoints = {frame, records, count};
    return records + count * size;
}

ScreenPoint LastScreenPoint(InputFile& input, const LastPoints& lastPoints, uint8_t formatCode)
{
    const auto size = static_cast<int64_t>(detail::RecordSize(formatCode));
    const uint8_t* last = input.PeekAt(lastPoints.position + (lastPoints.count - 1) * size, 3);
    return LoadedScreenPoint(ConvertValue(last[0]), ConvertValue(last[2]));
}

}  // namespace

namespace detail {

int16_t ReadPointCount(InputFile& input, int64_t position, int32_t frame)
{
    try {
        return ReadNumber16(input, position + 24);
    } catch (const Overflow&) {
        throw Overflow("frame " + std::to_string(frame) + " has a point count of 32768 or more");
    }
}

void ThrowTooManyPoints(int32_t frame)
{
    throw IndexOutOfRange("frame " + std::to_string(frame) + " has more than 32000 points");
}

}  // namespace detail

void ThrowEndsInFrame(int32_t frame, int32_t frameTotal)
{
    throw EndsEarly("it ends in frame " + std::to_string(frame) + ", before the " +
        std::to_string(frameTotal) + " frames its first header announces");
}

std::optional<InputHeader> OpenInputFile(ToolState& state)
{
    InputFile& input = state.files.OpenInput(FileTable::kInput, state.settings.InputPath);
    InputClosing closingOnRefusal(state);
    state.window.PumpEvents();
    InputHeader header;
    try {
        header = ReadFirstHeader(input);
    } catch (const EndsEarly&) {
        throw EndsEarly("it is too short for an ILDA header");
    }
    if (RefuseFormat(state, header.formatCode))
        return std::nullopt;
    closingOnRefusal.Release();
    return header;
}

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
    int64_t position = 1;
    LastPoints lastPoints;
    for (int32_t i = 1; i < header->frameTotal; ++i)
        position = SkipFrame(state, i, *header, position, lastPoints);
    InputFile& input = state.files.Input(FileTable::kInput);
    // The first line of the last frame starts where the frames before it ended.
    ScreenPoint previous;
    if (lastPoints.frame > 0)
        previous = LastScreenPoint(input, lastPoints, header->formatCode);
    const int64_t end = ReadFrameOfWalk(
        state, header->frameTotal, *header, position, [] {},
        [&](int32_t j) {
            const ScreenPoint point =
                LoadedScreenPoint(state.store.PointX[j], state.store.PointY[j]);
            if ((state.store.PointStatus[j] & 64) == 0)
                lines.push_back({previous.x, previous.y, point.x, point.y});
            previous = point;
        });
    // A last frame without points leaves the store with the frame before it that has some.
    if (end - position == 32 && lastPoints.frame > 0)
        detail::ReadRecords(state, lastPoints.frame, header->formatCode, lastPoints.position,
            lastPoints.count, [](int32_t) {});
    state.window.ClearPreview();
    state.window.DrawLines(lines);
    return true;
}

}  // namespace orbivane
