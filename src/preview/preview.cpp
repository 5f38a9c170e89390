#include "preview/preview.h"

#include "rotation/angle_step.h"
#include "tool/draw_view.h"
#include "tool/input_walk.h"
#include "tool/progress_text.h"

namespace orbivane {

void PreviewLastFrame(ToolState& state)
{
    const uint8_t direction = state.settings.Direction;
    const bool downwards = TurnsDownwards(direction);
    const uint8_t revolutions = state.settings.Revolutions;
    int32_t stepCounter = 0;
    for (int32_t r = 1; r <= revolutions; ++r) {
        float step = ToSingle(AngleStep(state.settings.Revolutions, state.settings.FrameCount));
        if (downwards)
            step = -step;
        float angle = downwards ? 360.0f : 0.0f;
        const float end = downwards ? 0.0f : 360.0f;
        while (downwards ? angle >= end : angle <= end) {
            state.window.PumpEvents();
            state.window.Pause(kViewPause);
            state.window.ShowProgress(ProgressText(stepCounter, state.settings.FrameCount));
            ++stepCounter;
            if (state.PreviewRunning == 0)
                return;
            DrawView(state.store, state.window, angle, direction);
            angle = angle + step;
        }
    }
}

void PreviewSequence(ToolState& state)
{
    const auto header = OpenInputFile(state);
    if (!header)
        return;
    InputClosing closing(state);
    const int32_t total = header->frameTotal;
    float angle = 0.0f;
    SectionWalk walk;
    for (int32_t i = 1; i <= total; ++i) {
        ReadFrameOfWalk(
            state, i, *header, walk,
            [&] {
                if (i == total)
                    state.window.ClearPreview();
            },
            [](int32_t) {});
        if (state.PreviewRunning == 0)
            return;
        const uint8_t direction = state.settings.Direction;
        angle = AdvanceAngle(angle, AngleStep(state.settings.Revolutions, total), direction);
        state.window.PumpEvents();
        state.window.Pause(kSequenceFramePause);
        state.window.ShowProgress(ProgressText(i, total));
        DrawView(state.store, state.window, angle, direction);
    }
}

}  // namespace orbivane
