#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "ilda/codec.h"
#include "ilda/errors.h"
#include "ilda/tool_state.h"

namespace orbivane {

struct InputHeader {
    uint8_t formatCode = 0;  // 0 (3D records) or 1 (2D records)
    int32_t frameTotal = 1;  // 1 to 32767; a total of 0 in the file counts as 1
};

// Opens InputPath as input file number 1 and checks its first header. A file whose first
// section is not image data is refused with a message and closed again: nothing is
// returned. On a failure (CannotOpen, EndsEarly, Overflow of the total) the file is closed.
std::optional<InputHeader> OpenInputFile(ToolState& state);

// Closes input file number 1 when a walk ends, however it ends.
class InputClosing {
public:
    explicit InputClosing(ToolState& state) : state_(&state) { }
    ~InputClosing()
    {
        if (state_ != nullptr)
            state_->files.CloseInput(FileTable::kInput);
    }
    InputClosing(const InputClosing&) = delete;
    InputClosing& operator=(const InputClosing&) = delete;

    // Leaves the file open for the caller.
    void Release() { state_ = nullptr; }

private:
    ToolState* state_;
};

namespace detail {

int16_t ReadPointCount(InputFile& input, int64_t position, int32_t frame);
[[noreturn]] void ThrowTooManyPoints(int32_t frame);

inline size_t RecordSize(uint8_t formatCode)
{
    return formatCode == 0 ? 8 : 6;
}

}  // namespace detail

namespace detail {

// Records first to last of a run in the input's buffer, into the frame store. All of a
// point's bytes are read before any of its values is stored; with no per-point action the
// compiler stores several points at a time.
template <size_t kRecordSize, typename AfterPoint>
void StoreRecords(const uint8_t* __restrict records, FrameStore& store, int first, int last,
    AfterPoint&& afterPoint)
{
    for (int j = first; j <= last; ++j) {
        const uint8_t* record = records + kRecordSize * static_cast<size_t>(j - first);
        const uint8_t x = ConvertValue(record[0]);
        const uint8_t y = ConvertValue(record[2]);
        const uint8_t z = kRecordSize == 8 ? ConvertValue(record[4]) : 0;
        const uint8_t status = record[kRecordSize - 2];
        const uint8_t color = record[kRecordSize - 1];
        store.PointColor[j] = color;
        store.PointX[j] = x;
        store.PointY[j] = y;
        store.PointZ[j] = z;
        store.PointStatus[j] = status;
        afterPoint(j);
    }
}

// The count records of section `frame` from `position` on, into the frame store; returns
// the position behind them. Whole records come straight from the input's buffer.
template <typename AfterPoint>
int64_t ReadRecords(ToolState& state, int32_t frame, uint8_t formatCode, int64_t position,
    int16_t count, AfterPoint&& afterPoint)
{
    InputFile& input = state.files.Input(FileTable::kInput);
    const size_t size = RecordSize(formatCode);
    FrameStore& store = state.store;
    int32_t j = 1;
    while (j <= count) {
        const InputFile::Run run = input.RunAt(position, size);
        if (j > kMaxPoints)
            ThrowTooManyPoints(frame);
        const int32_t inRun = static_cast<int32_t>(run.size / size);
        const int32_t last = std::min({static_cast<int32_t>(count), j + inRun - 1, kMaxPoints});
        if (formatCode == 0)
            StoreRecords<8>(run.data, store, j, last, afterPoint);
        else
            StoreRecords<6>(run.data, store, j, last, afterPoint);
        position += static_cast<int64_t>(size) * (last - j + 1);
        j = last + 1;
        store.PointCount = static_cast<int16_t>(last);
    }
    return position;
}

}  // namespace detail

// Reads section `frame` that begins at `position` into the frame store and returns where
// the next section begins. atStart runs once the point count is known, afterPoint(j) after
// point j is stored. A section without points leaves the store as it was. On a failure the
// points stored so far stay, and PointCount counts them.
template <typename AtStart, typename AfterPoint>
int64_t ReadNextFrame(ToolState& state, int32_t frame, uint8_t formatCode, int64_t position,
    AtStart&& atStart, AfterPoint&& afterPoint)
{
    state.SetCaption(Control::Label9, std::to_string(frame));
    state.window.PumpEvents();
    InputFile& input = state.files.Input(FileTable::kInput);
    const int16_t count = detail::ReadPointCount(input, position, frame);
    atStart();
    return detail::ReadRecords(state, frame, formatCode, position + 32, count, afterPoint);
}

// The reason for a read past the end of the input, told in terms of the walk.
[[noreturn]] void ThrowEndsInFrame(int32_t frame, int32_t frameTotal);

// ReadNextFrame for one frame of a walk over the whole file.
template <typename AtStart, typename AfterPoint>
int64_t ReadFrameOfWalk(ToolState& state, int32_t frame, const InputHeader& header,
    int64_t position, AtStart&& atStart, AfterPoint&& afterPoint)
{
    try {
        return ReadNextFrame(state, frame, header.formatCode, position, atStart, afterPoint);
    } catch (const EndsEarly&) {
        ThrowEndsInFrame(frame, header.frameTotal);
    }
}

// Walks every section of InputPath through the frame store and draws the last frame.
// Returns false when the file was refused. Throws RunTimeFailure; the input is closed then,
// and the picture is only changed when the load completes.
bool OpenILDA(ToolState& state);

}  // namespace orbivane
