/*
 * Finds the scale that Fit applies by running through an animation's turns ahead of time and
 * feeding each turned frame to one or two FitFactor objects. FitFrame turns the stored frame
 * through all its angles; FitSequence walks the input file and measures each section's records as
 * it passes. Both give back the pivots unchanged when Fit is off.
 */
#include "tool/picture_fit.h"

#include <algorithm>
#include <optional>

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
        // A turn that was not measured keeps the pivot it was given.
        return {offset ? offset->Fitted() : pivots.offset, full ? full->Fitted() : pivots.full};
    }

    std::optional<FitFactor> offset;
    std::optional<FitFactor> full;
};

// The count records of a section of the given format code, from position on, turned by view.
void AddRecords(Fits& fits, InputFile& input, uint8_t formatCode, int64_t position, int32_t count,
    const ViewCosines& view)
{
    const size_t size = layout::RecordOf(formatCode).size;
    while (count > 0) {
        const InputFile::Run run = input.RunAt(position, size);
        // A run may hold fewer records than are left, or more: with 100 left and 60 in the run, 60
        // are taken and the loop asks again for 40.
        const int32_t inRun = std::min(count, static_cast<int32_t>(run.size / size));
        const auto records = static_cast<size_t>(inRun);
        if (fits.offset)
            fits.offset->AddRecords(run.data, formatCode, records, view);
        if (fits.full)
            fits.full->AddRecords(run.data, formatCode, records, view);
        position += static_cast<int64_t>(size) * inRun;
        count -= inRun;
    }
}

}  // namespace

Pivots FitFrame(
    const FrameStore& store, const Settings& settings, const Pivots& pivots, FitFor turns)
{
    if (!settings.Fit)
        return pivots;
    Fits fits(settings, pivots, turns);
    const int32_t total = settings.FrameCount;
    float angle = 0.0f;
    for (int32_t k = 1; k <= total; ++k) {
        // The angle is advanced before it is used, so frame 1 already stands one step on.
        angle = AdvanceAngle(angle, AngleStep(settings.Revolutions, total), settings.Direction);
        fits.AddStore(store, ViewCosines(angle));
    }
    return fits.Fitted(pivots);
}

Pivots FitSequence(ToolState& state, const FrameTable& frames, FrameRange range,
    const Pivots& pivots, FitFor turns, const std::function<bool()>& stopped, SavePacer* pacer)
{
    if (!state.settings.Fit)
        return pivots;
    Fits fits(state.settings, pivots, turns);
    InputFile& input = state.files.Input(FileTable::kInput);
    SectionWalk walk;
    float angle = 0.0f;
    // Goes on past range.to, since the frames outside the range count toward the factor too, at
    // angle 0.
    for (int32_t i = 1; i <= frames.Count(); ++i) {
        const uint8_t code =
            EnterSectionOfWalk(state, i, frames, walk, pacer, i == frames.Count());
        // A factor found from part of the frames might not suit the rest, so it is dropped.
        if (stopped && stopped())
            return pivots;
        // SequenceAngle adds to angle, so it has to run once per frame, in order.
        const ViewCosines view(SequenceAngle(state.settings, range, i, angle));
        SkipSection(input, i, frames.announced, code, walk, [&](int64_t records, int32_t count) {
            AddRecords(fits, input, code, records, count, view);
        });
    }
    return fits.Fitted(pivots);
}

}  // namespace orbivane
