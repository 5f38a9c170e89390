#include "commands/open_command.h"

#include <memory>

#include "commands/drawing_load.h"
#include "commands/hold_commands.h"
#include "commands/load.h"
#include "rotation/view_lines.h"
#include "tool/input_walk.h"

namespace orbivane {

namespace {

// What a load that does not complete must give back.
struct LoadUndo {
    explicit LoadUndo(const ToolState& state)
        : inputPath(state.settings.InputPath), frameCounter(state.FrameCounter()),
          store(std::make_unique<FrameStore>(state.store)), heldFrame(state.heldFrame),
          drawing(state.drawing), commands(state)
    {
    }

    void Restore(ToolState& state) const
    {
        state.settings.InputPath = inputPath;
        state.window.ShowInputPath(inputPath);
        state.ShowFrameCounter(frameCounter);
        state.store = *store;
        state.heldFrame = heldFrame;
        state.drawing = drawing;
    }

    std::string inputPath;
    std::string frameCounter;
    std::unique_ptr<FrameStore> store;
    int32_t heldFrame;
    std::optional<DrawnInput> drawing;
    CommandsBefore commands;
};

// A frame of points that are all blanked draws nothing, which looks like a load that failed:
// the status line says so. Nothing for a frame that draws.
std::string BlankedFrameNote(const ToolState& state)
{
    const FrameStore& store = state.store;
    const int16_t count = store.PointCount;
    if (count <= 0)
        return "";
    for (int32_t j = 1; j <= count; ++j) {
        if (!IsBlanked(store.PointStatus[j]))
            return "";
    }
    const std::string frame = "Frame " + std::to_string(state.settings.Frame) + " of " +
        std::to_string(state.loadedFrames) + ": ";
    return frame +
        (count == 1 ? "its one point is blanked"
                    : "its " + std::to_string(count) + " points are all blanked");
}

void ReleaseCommands(ToolState& state, bool previewEnabled, bool saveEnabled)
{
    state.SetEnabled(Control::cmdOpen, true);
    state.SetEnabled(Control::cmdPreview, previewEnabled);
    state.SetEnabled(Control::cmdSave, saveEnabled);
}

}  // namespace

bool OpenCommand(ToolState& state, int32_t frame)
{
    const auto path = state.window.AskOpenFileName(kInputFilter);
    if (!path)
        return false;
    return OpenFileCommand(state, *path, frame);
}

bool OpenFileCommand(ToolState& state, const std::string& path, int32_t frame)
{
    const LoadUndo undo(state);
    state.settings.InputPath = path;
    state.window.ShowInputPath(path);
    state.window.ShowProgress("");  // what it said was of the file before
    HoldCommands(state, true);
    bool loaded = false;
    try {
        if (IsDrawingPath(path)) {
            loaded = OpenDrawing(state, frame);
        } else {
            state.drawing.reset();
            loaded = OpenILDA(state, frame);
        }
    } catch (const RunTimeFailure& failure) {
        undo.Restore(state);
        ReleaseCommands(state, undo.commands.preview, undo.commands.save);
        state.window.ShowMessage(
            InputNote(state) + "Cannot load \"" + path + "\": " + failure.what() + ".", kToolTitle);
        return false;
    }
    if (loaded)
        state.window.ShowFrameNote(BlankedFrameNote(state));
    else
        undo.Restore(state);
    ReleaseCommands(state, loaded || undo.commands.preview, loaded || undo.commands.save);
    return loaded;
}

bool ChooseFrameCommand(ToolState& state, int32_t frame)
{
    if (state.loadedFrames == 0 || state.files.IsOpen(FileTable::kInput))
        return false;
    const LoadUndo undo(state);
    HoldCommands(state, true);
    bool read = false;
    try {
        read = ReadFrameOfInput(state, frame);
    } catch (const RunTimeFailure& failure) {
        undo.Restore(state);
        undo.commands.Restore(state);
        state.window.ShowMessage(InputNote(state) + "Cannot read frame " + std::to_string(frame) +
                " of \"" + state.settings.InputPath + "\": " + failure.what() + ".",
            kToolTitle);
        return false;
    }
    if (read) {
        state.ShowLoadedFrames();
        state.window.ShowFrameNote(BlankedFrameNote(state));
    } else
        undo.Restore(state);
    // As they were: inside a running preview, "..." and Save stay as the preview holds them.
    undo.commands.Restore(state);
    return read;
}

bool ReadChosenFrameAgain(ToolState& state)
{
    return state.heldFrame == state.settings.Frame ||
        ChooseFrameCommand(state, state.settings.Frame);
}

}  // namespace orbivane
