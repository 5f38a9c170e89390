#pragma once

// Walks over the input file, frame by frame, as the load, the sequence preview and the
// sequence export make them: input file number 1, the frame counter and one event pump per
// frame, and refusals of files that are not image data told to the user.

#include <cstdint>
#include <optional>
#include <string>

#include "ilda/section_reader.h"
#include "tool/save_pacer.h"
#include "tool/tool_state.h"

namespace orbivane {

// Opens InputPath as input file number 1 and checks its first header. A file whose first
// section is neither a frame, nor a palette, nor a colour table before an indexed frame is
// refused with a message and closed again: nothing is returned. On a failure (CannotOpen,
// EndsEarly) the file is closed.
std::optional<InputHeader> OpenInputFile(ToolState& state);

// A file that is not image data refused with a message, as the load refuses it: a first
// section that is neither a frame, nor a palette, nor a colour table before an indexed frame,
// or palettes with no frame after them; false for image data. The message begins with
// InputNote. Throws as the load does for a palette that cannot be read.
bool RefuseNonImageData(ToolState& state, InputFile& input, const InputHeader& header);

inline constexpr int32_t kAllFrames = INT32_MAX;

// Walks input file number 1, open with header, from its first section over its frames, up
// to frame upTo or the end of its frames, with the frame counter and one event pump before
// each frame, and returns where each frame begins. A file of no frame is refused with a
// message, and nothing is returned. Throws as a walk over the frames does, and Overflow for
// more than 32767 frames.
std::optional<FrameTable> IndexFrames(
    ToolState& state, const InputHeader& header, int32_t upTo = kAllFrames);

// Whether input file number 1 is the file the last load read, unchanged since.
bool InputAsLoaded(ToolState& state);

// The frames of input file number 1, open with header, for a walk over all of them: those
// the load found while the file is as it found it, else found again by IndexFrames.
std::optional<FrameTable> FramesOfInput(ToolState& state, const InputHeader& header);

// What every refusal or failure message about the input begins with: a word when the file
// does not begin with "ILDA", else nothing.
std::string InputNote(const ToolState& state);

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

// The same as often as pacer says, for a walk of an export whose frame `last` is its last;
// returns what was done.
SaveLook EnterFrameAtPace(ToolState& state, int32_t frame, SavePacer& pacer, bool last);

// Takes no notice of a palette.
struct IgnorePalette {
    void operator()(const Palette&) const { }
};

// Frame `frame` of a walk over the frames of the file entered as ReadFrameOfWalk enters it,
// its palettes passed, for a walk that passes over its points; returns its format code. Given
// a pacer, the counter is shown and events are pumped only as often as it says (a pass of an
// export, whose frame `last` is its last).
uint8_t EnterSectionOfWalk(ToolState& state, int32_t frame, const FrameTable& frames,
    SectionWalk& walk, SavePacer* pacer = nullptr, bool last = false);

// Reads frame `frame` of a walk over the frames of the file into the frame store, once it is
// entered: passes the palettes before it, onPalette(palette) for each that takes effect, then
// reads the frame as ReadSection does, with atStart and afterPoint. Moves the walk behind the
// frame and returns its point count. A read past the end is told as the file ending in that frame. The
// store holds no chosen frame from then on. The colours of an indexed frame are looked up
// unless lookUpColours is false.
template <typename AtStart, typename AfterPoint, typename OnPalette = IgnorePalette>
int16_t ReadEnteredFrame(ToolState& state, int32_t frame, const FrameTable& frames,
    SectionWalk& walk, AtStart&& atStart, AfterPoint&& afterPoint,
    OnPalette&& onPalette = OnPalette {}, bool lookUpColours = true)
{
    InputFile& input = state.files.Input(FileTable::kInput);
    state.heldFrame = ToolState::kNoFrameHeld;
    try {
        const uint8_t code = PassPalettes(input, frame, walk, onPalette);
        return ReadSection(
            input, state.store, frame, code, walk, atStart, afterPoint, lookUpColours);
    } catch (const EndsEarly&) {
        ThrowEndsInFrame(frame, frames.announced);
    }
}

// The same after the frame counter and one event pump (EnterFrame).
template <typename AtStart, typename AfterPoint, typename OnPalette = IgnorePalette>
int16_t ReadFrameOfWalk(ToolState& state, int32_t frame, const FrameTable& frames,
    SectionWalk& walk, AtStart&& atStart, AfterPoint&& afterPoint,
    OnPalette&& onPalette = OnPalette {})
{
    EnterFrame(state, frame);
    return ReadEnteredFrame(state, frame, frames, walk, atStart, afterPoint, onPalette);
}

// Frame `frame` of a walk over the frames of the file, once it is entered, its palettes passed as
// ReadEnteredFrame passes them, then its section copied to the end of `records`, for its points to
// be stored later; returns the copy. A frame that cannot be copied is read into the store as
// ReadEnteredFrame reads it, after catchUp() has brought the store up to date, so that it
// fails as it would there, leaving the store as it would; nothing is returned when it is read
// after all. So is a frame with a colour table.
template <typename CatchUp, typename OnPalette>
std::optional<SectionCopy> CopyEnteredFrame(ToolState& state, int32_t frame,
    const FrameTable& frames, SectionWalk& walk, std::vector<uint8_t>& records, CatchUp&& catchUp,
    OnPalette&& onPalette)
{
    InputFile& input = state.files.Input(FileTable::kInput);
    state.heldFrame = ToolState::kNoFrameHeld;
    try {
        const uint8_t code = PassPalettes(input, frame, walk, onPalette);
        const int64_t position = walk.position;
        // A copy holds the records alone: a frame with a colour table is read into the store.
        if (walk.table == 0) {
            try {
                return CopySection(input, frame, code, walk, records);
            } catch (const RunTimeFailure&) {
                walk.position = position;
            }
        }
        catchUp();
        ReadSection(
            input, state.store, frame, code, walk, [] {}, [](int32_t) {});
        return std::nullopt;
    } catch (const EndsEarly&) {
        ThrowEndsInFrame(frame, frames.announced);
    }
}

}  // namespace orbivane
