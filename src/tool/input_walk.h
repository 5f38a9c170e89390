#pragma once

// Walks over the input file, frame by frame, as the load, the sequence preview and the
// sequence export make them: input file number 1, the frame counter and one event pump per
// frame, and refusals of files that are not image data told to the user.

#include <optional>
#include <string>

#include "ilda/section_reader.h"
#include "tool/tool_state.h"

namespace orbivane {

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

// Shows the frame counter at `frame` and pumps events: the step of a walk before each frame.
void EnterFrame(ToolState& state, int32_t frame);

// Reads section `frame` that begins at `position` into the frame store and returns where
// the next section begins, after the frame counter and one event pump. atStart and
// afterPoint are those of ReadSection.
template <typename AtStart, typename AfterPoint>
int64_t ReadNextFrame(ToolState& state, int32_t frame, uint8_t formatCode, int64_t position,
    AtStart&& atStart, AfterPoint&& afterPoint)
{
    EnterFrame(state, frame);
    return ReadSection(state.files.Input(FileTable::kInput), state.store, frame, formatCode,
        position, atStart, afterPoint);
}

// ReadNextFrame for one frame of a walk over the whole file: a read past the end is told
// as the file ending in that frame.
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

}  // namespace orbivane
