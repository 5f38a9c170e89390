#include "tool/picture_centre.h"

#include <algorithm>

#include "ilda/codec.h"
#include "ilda/layout.h"
#include "tool/input_walk.h"

namespace orbivane {

namespace {

// The box of a run of records, kept in locals of the values' own widths so that the
// compiler runs many records at once, then added to the picture's box by two of its corners.
// The 16-bit box only where it is used: a full-resolution export.
template <const layout::Record& kRecord, bool kFull>
void AddRun(PictureBox& box, const uint8_t* __restrict records, int32_t count)
{
    uint8_t lowX = UINT8_MAX, lowY = UINT8_MAX, lowZ = UINT8_MAX;
    uint8_t highX = 0, highY = 0, highZ = 0;
    int16_t lowFullX = INT16_MAX, lowFullY = INT16_MAX, lowFullZ = INT16_MAX;
    int16_t highFullX = INT16_MIN, highFullY = INT16_MIN, highFullZ = INT16_MIN;
    for (int32_t k = 0; k < count; ++k) {
        const uint8_t* record = records + kRecord.size * static_cast<size_t>(k);
        const uint8_t x = ConvertValue(record[kRecord.x]);
        const uint8_t y = ConvertValue(record[kRecord.y]);
        const uint8_t z = kRecord.hasZ ? ConvertValue(record[kRecord.z]) : 0;
        lowX = std::min(lowX, x);
        highX = std::max(highX, x);
        lowY = std::min(lowY, y);
        highY = std::max(highY, y);
        lowZ = std::min(lowZ, z);
        highZ = std::max(highZ, z);
        if constexpr (kFull) {
            const int16_t fullX = Signed16(record + kRecord.x);
            const int16_t fullY = Signed16(record + kRecord.y);
            const int16_t fullZ = kRecord.hasZ ? Signed16(record + kRecord.z) : int16_t {0};
            lowFullX = std::min(lowFullX, fullX);
            highFullX = std::max(highFullX, fullX);
            lowFullY = std::min(lowFullY, fullY);
            highFullY = std::max(highFullY, fullY);
            lowFullZ = std::min(lowFullZ, fullZ);
            highFullZ = std::max(highFullZ, fullZ);
        }
    }
    if (count == 0)
        return;
    box.offset.Add(lowX, lowY, lowZ);
    box.offset.Add(highX, highY, highZ);
    if constexpr (kFull) {
        box.full.Add(lowFullX, lowFullY, lowFullZ);
        box.full.Add(highFullX, highFullY, highFullZ);
    }
}

template <const layout::Record& kRecord>
void AddRun(PictureBox& box, const uint8_t* records, int32_t count, bool full)
{
    if (full)
        AddRun<kRecord, true>(box, records, count);
    else
        AddRun<kRecord, false>(box, records, count);
}

// The count records of a section of the given format code, from position on, read as the
// store would hold them.
void AddRecords(PictureBox& box, InputFile& input, uint8_t formatCode, int64_t position,
    int32_t count, bool full)
{
    const size_t size = layout::RecordOf(formatCode).size;
    while (count > 0) {
        const InputFile::Run run = input.RunAt(position, size);
        const int32_t inRun = std::min(count, static_cast<int32_t>(run.size / size));
        switch (formatCode) {
        case layout::kIndexed3D:
            AddRun<layout::k3D>(box, run.data, inRun, full);
            break;
        case layout::kIndexed2D:
            AddRun<layout::k2D>(box, run.data, inRun, full);
            break;
        case layout::kTrueColour3D:
            AddRun<layout::k3DTrueColour>(box, run.data, inRun, full);
            break;
        default:
            AddRun<layout::k2DTrueColour>(box, run.data, inRun, full);
            break;
        }
        position += static_cast<int64_t>(size) * inRun;
        count -= inRun;
    }
}

}  // namespace

Pivots FramePivots(const FrameStore& store, uint8_t pivotMode)
{
    if (pivotMode != kAboutPicture)
        return {};
    PictureBox box;
    box.AddStore(store);
    return box.Centres();
}

Pivots SequencePivots(ToolState& state, const FrameTable& frames, FrameRange range, bool full,
    const std::function<bool()>& stopped, SavePacer* pacer)
{
    if (state.settings.Pivot != kAboutPicture)
        return {};
    InputFile& input = state.files.Input(FileTable::kInput);
    SectionWalk walk;
    PictureBox box;
    for (int32_t i = 1; i <= range.to; ++i) {
        const uint8_t code = EnterSectionOfWalk(state, i, frames, walk, pacer, i == range.to);
        if (stopped && stopped())
            return {};
        // The points of a frame of the range are read as the frame is passed over, in order.
        std::function<void(int64_t, int32_t)> readRecords;
        if (i >= range.from)
            readRecords = [&](int64_t records, int32_t count) {
                AddRecords(box, input, code, records, count, full);
            };
        SkipSection(input, i, frames.announced, code, walk, readRecords);
    }
    return box.Centres();
}

}  // namespace orbivane
