#include "tool/picture_fit.h"

#include <algorithm>
#include <array>
#include <optional>

#include "ilda/codec.h"
#include "ilda/layout.h"
#include "rotation/angle_step.h"
#include "rotation/fit.h"
#include "tool/input_walk.h"
#include "tool/sequence_angle.h"

namespace orbivane {

namespace {

// The factors of the turns asked for.
struct Fits {
    Fits(const Settings& settings, const Pivots& pivots, FitFor turns)
    {
        if (turns != FitFor::Full)
            offset.emplace(false, settings.Direction, pivots.offset);
        if (turns != FitFor::EightBit)
            full.emplace(true, settings.Direction, pivots.full);
    }

    void AddStore(const FrameStore& store, const ViewCosines& view)
    {
        if (offset)
            offset->AddStore(store, view);
        if (full)
            full->AddStore(store, view);
    }

    Pivots Fitted(const Pivots& pivots) const
    {
        return {offset ? offset->Fitted() : pivots.offset, full ? full->Fitted() : pivots.full};
    }

    std::optional<FitFactor> offset;
    std::optional<FitFactor> full;
};

// Records decoded a run at a time, as the store would hold their coordinates.
constexpr int32_t kRun = 1024;

struct Coordinates {
    std::array<int16_t, kRun> x, y, z;
};

template <const layout::Record& kRecord>
void Decode(const uint8_t* __restrict records, int32_t count, Coordinates* offset, Coordinates* full)
{
    if (offset != nullptr) {
        for (int32_t k = 0; k < count; ++k) {
            const uint8_t* record = records + kRecord.size * static_cast<size_t>(k);
            offset->x[k] = ConvertValue(record[kRecord.x]);
            offset->y[k] = ConvertValue(record[kRecord.y]);
            offset->z[k] = kRecord.hasZ ? ConvertValue(record[kRecord.z]) : 0;
        }
    }
    if (full != nullptr) {
        for (int32_t k = 0; k < count; ++k) {
            const uint8_t* record = records + kRecord.size * static_cast<size_t>(k);
            full->x[k] = Signed16(record + kRecord.x);
            full->y[k] = Signed16(record + kRecord.y);
            full->z[k] = kRecord.hasZ ? Signed16(record + kRecord.z) : int16_t {0};
        }
    }
}

void DecodeOf(uint8_t formatCode, const uint8_t* records, int32_t count, Coordinates* offset,
    Coordinates* full)
{
    switch (formatCode) {
    case layout::kIndexed3D:
        return Decode<layout::k3D>(records, count, offset, full);
    case layout::kIndexed2D:
        return Decode<layout::k2D>(records, count, offset, full);
    case layout::kTrueColour3D:
        return Decode<layout::k3DTrueColour>(records, count, offset, full);
    default:
        return Decode<layout::k2DTrueColour>(records, count, offset, full);
    }
}

// The count records of a section of the given format code, from position on, turned by view.
void AddRecords(Fits& fits, InputFile& input, uint8_t formatCode, int64_t position, int32_t count,
    const ViewCosines& view)
{
    const size_t size = layout::RecordOf(formatCode).size;
    Coordinates offset;
    Coordinates full;
    Coordinates* const offsetRoom = fits.offset ? &offset : nullptr;
    Coordinates* const fullRoom = fits.full ? &full : nullptr;
    while (count > 0) {
        const InputFile::Run run = input.RunAt(position, size);
        const int32_t inRun = std::min({count, static_cast<int32_t>(run.size / size), kRun});
        DecodeOf(formatCode, run.data, inRun, offsetRoom, fullRoom);
        const auto points = static_cast<size_t>(inRun);
        if (fits.offset)
            fits.offset->AddPoints(offset.x.data(), offset.y.data(), offset.z.data(), points, view);
        if (fits.full)
            fits.full->AddPoints(full.x.data(), full.y.data(), full.z.data(), points, view);
        position += static_cast<int64_t>(size) * inRun;
        count -= inRun;
    }
}

}  // namespace

Pivots FitFrame(const FrameStore& store, const Settings& settings, const Pivots& pivots, FitFor turns)
{
    if (!settings.Fit)
        return pivots;
    Fits fits(settings, pivots, turns);
    const int32_t total = settings.FrameCount;
    float angle = 0.0f;
    for (int32_t k = 1; k <= total; ++k) {
        angle = AdvanceAngle(angle, AngleStep(settings.Revolutions, total), settings.Direction);
        fits.AddStore(store, ViewCosines(angle));
    }
    return fits.Fitted(pivots);
}

Pivots FitSequence(ToolState& state, const InputHeader& header, FrameRange range,
    const Pivots& pivots, FitFor turns, const std::function<bool()>& stopped)
{
    if (!state.settings.Fit)
        return pivots;
    Fits fits(state.settings, pivots, turns);
    InputFile& input = state.files.Input(FileTable::kInput);
    SectionWalk walk;
    SkippedPoints skipped;
    float angle = 0.0f;
    for (int32_t i = 1; i <= header.frameTotal; ++i) {
        const uint8_t code = EnterSectionOfWalk(state, i, header, walk);
        if (stopped && stopped())
            return pivots;
        SkipSection(input, i, header.frameTotal, code, walk, skipped);
        const ViewCosines view(SequenceAngle(state.settings, range, i, angle));
        // A frame without points is the last one with points again, or, before any, what
        // the store held before the walk.
        if (skipped.frame > 0)
            AddRecords(fits, input, skipped.formatCode, skipped.records, skipped.count, view);
        else
            fits.AddStore(state.store, view);
    }
    return fits.Fitted(pivots);
}

}  // namespace orbivane
