#include "ilda/reader.h"

#include <vector>

#include "ilda/numbers.h"

namespace orbivane {

namespace {

constexpr char kRefusalTitle[] = "Uuuuups!";

int16_t ReadNumber16(InputFile& input, int64_t position)
{
    const uint8_t* bytes = input.BytesAt(position, 2);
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

// Where the load draws point j: 2 pixels in from the left, Y upwards from pixel 257.
ScreenPoint LoadedScreenPoint(const FrameStore& store, int32_t j)
{
    return {static_cast<int16_t>(store.PointX[j] + 2), static_cast<int16_t>(257 - store.PointY[j])};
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
    bool pointsBefore = false;
    for (int32_t i = 1; i < header->frameTotal; ++i) {
        const int64_t next = ReadFrameOfWalk(
            state, i, *header, position, [] {}, [](int32_t) {});
        pointsBefore = pointsBefore || next - position > 32;
        position = next;
    }
    // The first line of the last frame starts where the frames before it ended.
    ScreenPoint previous;
    if (pointsBefore)
        previous = LoadedScreenPoint(state.store, state.store.PointCount);
    ReadFrameOfWalk(
        state, header->frameTotal, *header, position, [] {},
        [&](int32_t j) {
            const ScreenPoint point = LoadedScreenPoint(state.store, j);
            if ((state.store.PointStatus[j] & 64) == 0)
                lines.push_back({previous.x, previous.y, point.x, point.y});
            previous = point;
        });
    state.window.ClearPreview();
    state.window.DrawLines(lines);
    return true;
}

}  // namespace orbivane
