#pragma once

// Reading ILDA sections from the buffered input into the frame store. Positions are byte
// positions counted from 1; a section begins with its header.

#include <algorithm>
#include <cstdint>

#include "ilda/codec.h"
#include "ilda/errors.h"
#include "ilda/frame_store.h"
#include "ilda/input_file.h"
#include "ilda/layout.h"

namespace orbivane {

struct InputHeader {
    uint8_t formatCode = 0;  // 0 (3D records) or 1 (2D records)
    int32_t frameTotal = 1;  // 1 to 32767; a total of 0 in the file counts as 1
};

// The format code of the first header and, for image data (codes 0 and 1), its frame total.
// Throws EndsEarly, and Overflow for a total of 32768 or more.
InputHeader ReadFirstHeader(InputFile& input);

// The point count of the section at position; Overflow names the frame for 32768 or more.
int16_t ReadPointCount(InputFile& input, int64_t position, int32_t frame);

[[noreturn]] void ThrowTooManyPoints(int32_t frame);

// The reason for a read past the end of the input, told in terms of the walk.
[[noreturn]] void ThrowEndsInFrame(int32_t frame, int32_t frameTotal);

namespace detail {

// Records first to last of a run in the input's buffer, into the frame store. All of a
// point's bytes are read before any of its values is stored; with no per-point action the
// compiler stores several points at a time.
template <const layout::Record& kRecord, typename AfterPoint>
void StoreRecords(const uint8_t* __restrict records, FrameStore& store, int first, int last,
    AfterPoint&& afterPoint)
{
    for (int j = first; j <= last; ++j) {
        const uint8_t* record = records + kRecord.size * static_cast<size_t>(j - first);
        const uint8_t x = ConvertValue(record[kRecord.x]);
        const uint8_t y = ConvertValue(record[kRecord.y]);
        const uint8_t z = kRecord.hasZ ? ConvertValue(record[kRecord.z]) : 0;
        const uint8_t status = record[kRecord.status];
        const uint8_t color = record[kRecord.color];
        store.PointColor[j] = color;
        store.PointX[j] = x;
        store.PointY[j] = y;
        store.PointZ[j] = z;
        store.PointStatus[j] = status;
        afterPoint(j);
    }
}

}  // namespace detail

// The count records of section `frame` from `position` on, into the frame store; returns
// the position behind them. Whole records come straight from the input's buffer. On a
// failure the points stored so far stay, and PointCount counts them.
template <typename AfterPoint>
int64_t ReadRecords(InputFile& input, FrameStore& store, int32_t frame, uint8_t formatCode,
    int64_t position, int16_t count, AfterPoint&& afterPoint)
{
    const size_t size = layout::RecordOf(formatCode).size;
    int32_t j = 1;
    while (j <= count) {
        const InputFile::Run run = input.RunAt(position, size);
        if (j > kMaxPoints)
            ThrowTooManyPoints(frame);
        const int32_t inRun = static_cast<int32_t>(run.size / size);
        const int32_t last = std::min({static_cast<int32_t>(count), j + inRun - 1, kMaxPoints});
        if (formatCode == 0)
            detail::StoreRecords<layout::k3D>(run.data, store, j, last, afterPoint);
        else
            detail::StoreRecords<layout::k2D>(run.data, store, j, last, afterPoint);
        position += static_cast<int64_t>(size) * (last - j + 1);
        j = last + 1;
        store.PointCount = static_cast<int16_t>(last);
    }
    return position;
}

// Reads section `frame` that begins at `position` into the frame store and returns where
// the next section begins. atStart runs once the point count is known, afterPoint(j) after
// point j is stored. A section without points leaves the store as it was.
template <typename AtStart, typename AfterPoint>
int64_t ReadSection(InputFile& input, FrameStore& store, int32_t frame, uint8_t formatCode,
    int64_t position, AtStart&& atStart, AfterPoint&& afterPoint)
{
    const int16_t count = ReadPointCount(input, position, frame);
    atStart();
    return ReadRecords(input, store, frame, formatCode,
        position + static_cast<int64_t>(layout::kHeaderSize), count, afterPoint);
}

// Where a section that was passed over without storing its points kept them.
struct SkippedPoints {
    int32_t frame = 0;  // 0: none of the sections passed over has points
    int64_t records = 0;  // position of its first record
    int16_t count = 0;
};

// Passes over section `frame` at `position` reading only its header and its last record,
// and fails where reading all of it would: at a point count of 32768 or more, at the
// first point that the file does not hold, or at point 32001. Returns where the next
// section begins.
int64_t SkipSection(InputFile& input, int32_t frame, const InputHeader& header, int64_t position,
    SkippedPoints& skipped);

}  // namespace orbivane
