#include "ilda/section_reader.h"

#include <algorithm>
#include <string>

#include "ilda/numbers.h"

namespace orbivane {

namespace {

int16_t ReadNumber16(InputFile& input, int64_t position)
{
    const uint8_t* bytes = input.PeekAt(position, 2);
    return Checked16(bytes[0] * 256 + bytes[1]);
}

// The byte position of a header field of the section at position.
int64_t FieldAt(int64_t position, size_t offset)
{
    return position + static_cast<int64_t>(offset);
}

}  // namespace

InputHeader ReadFirstHeader(InputFile& input)
{
    InputHeader header;
    header.formatCode = input.ByteAt(FieldAt(1, layout::kFormatCode));
    if (header.formatCode >= 2)
        return header;
    try {
        header.frameTotal = ReadNumber16(input, FieldAt(1, layout::kFrameTotal));
    } catch (const Overflow&) {
        throw Overflow("its frame total is 32768 or more");
    }
    if (header.frameTotal == 0)
        header.frameTotal = 1;
    return header;
}

int16_t ReadPointCount(InputFile& input, int64_t position, int32_t frame)
{
    try {
        return ReadNumber16(input, FieldAt(position, layout::kPointCount));
    } catch (const Overflow&) {
        throw Overflow("frame " + std::to_string(frame) + " has a point count of 32768 or more");
    }
}

void ThrowTooManyPoints(int32_t frame)
{
    throw IndexOutOfRange("frame " + std::to_string(frame) + " has more than 32000 points");
}

void ThrowEndsInFrame(int32_t frame, int32_t frameTotal)
{
    throw EndsEarly("it ends in frame " + std::to_string(frame) + ", before the " +
        std::to_string(frameTotal) + " frames its first header announces");
}

int64_t SkipSection(InputFile& input, int32_t frame, const InputHeader& header, int64_t position,
    SkippedPoints& skipped)
{
    const auto size = static_cast<int64_t>(layout::RecordOf(header.formatCode).size);
    const int64_t records = position + static_cast<int64_t>(layout::kHeaderSize);
    int16_t count = 0;
    try {
        count = ReadPointCount(input, position, frame);
        const int32_t reached = std::min<int32_t>(count, kMaxPoints + 1);
        if (reached > 0)
            input.PeekAt(records + (reached - 1) * size, static_cast<size_t>(size));
    } catch (const EndsEarly&) {
        ThrowEndsInFrame(frame, header.frameTotal);
    }
    if (count > kMaxPoints)
        ThrowTooManyPoints(frame);
    if (count > 0)
        skipped = {frame, records, count};
    return records + count * size;
}

}  // namespace orbivane
