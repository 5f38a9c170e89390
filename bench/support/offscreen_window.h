#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace orbivane::bench {

// The real window on Qt's offscreen platform, with its file dialogs answered by the
// benchmark and its buttons pressed the way a user presses them. One per process.
class OffscreenWindow {
public:
    OffscreenWindow();
    ~OffscreenWindow();
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;

    // Presses "+" of the frame count until it shows frames; returns the count reached.
    int16_t StepFrameCountTo(int16_t frames);

    // Presses the Source button: 0 One frame, 1 Sequence.
    void ChooseSource(int source);

    // Presses the About button (0 Space centre, 1 Picture centre) and sets Fit.
    void ChoosePivotAndFit(int pivot, bool fit);

    // Presses "..." and answers with path; throws std::runtime_error unless it loaded.
    void Load(const std::string& path);

    // Presses Save and answers with path; returns the seconds the click took. Throws
    // std::runtime_error when the window told of a failure.
    double TimeSave(const std::string& path);

    // Types frame into the Frame box and presses Return; returns the seconds until the frame
    // is read and drawn. With walked, the file counts as changed since the load, so that the
    // frames before it are walked again. Throws std::runtime_error when the frame was not
    // chosen.
    double TimeChooseFrame(int32_t frame, bool walked);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace orbivane::bench
