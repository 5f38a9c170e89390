#include "commands/open_command.h"

#include <memory>

#include "commands/hold_commands.h"
#include "commands/load.h"
#include "tool/input_walk.h"

namespace orbivane {

namespace {

// What a load that does not complete must give back.
struct LoadUndo {
    explicit LoadUndo(const ToolState& state)
        : inputPath(state.settings.InputPath), frameCounter(state.FrameCounter()),
          store(std::make_unique<FrameStore>(state.store)),
          previewEnabled(state.IsEnabled(Control::cmdPreview)),
          saveEnabled(state.IsEnabled(Control::cmdSave))
    {
    }

    void Restore(ToolState& state) const
    {
        state.settings.InputPath = inputPath;
        state.window.ShowInputPath(inputPath);
        state.ShowFrameCounter(frameCounter);
        state.store = *store;
    }

    std::string inputPath;
    std::string frameCounter;
    std::unique_ptr<FrameStore> store;
    bool previewEnabled;
    bool saveEnabled;
};

void ReleaseCommands(ToolState& state, bool previewEnabled, bool saveEnabled)
{
    state.SetEnabled(Control::cmdOpen, true);
    state.SetEnabled(Control::cmdPreview, previewEnabled);
    state.SetEnabled(Control::cmdSave, saveEnabled);
}

}  // namespace

bool OpenCommand(ToolState& state)
{
    const auto path = state.window.AskOpenFileName(kIldaFilter);
    if (!path)
        return false;
    return OpenFileCommand(state, *path);
}

bool OpenFileCommand(ToolState& state, const std::string& path)
{
    const LoadUndo undo(state);
    state.settings.InputPath = path;
    state.window.ShowInputPath(path);
    state.window.ShowProgress("");  // what it said was of the file before
    HoldCommands(state, true);
    bool loaded = false;
    try {
        loaded = OpenILDA(state);
    } catch (const RunTimeFailure& failure) {
        undo.Restore(state);
        ReleaseCommands(state, undo.previewEnabled, undo.saveEnabled);
        state.window.ShowMessage(
            InputNote(state) + "Cannot load \"" + path + "\": " + failure.what() + ".", kToolTitle);
        return false;
    }
    if (!loaded)
        undo.Restore(state);
    ReleaseCommands(state, loaded || undo.previewEnabled, loaded || undo.saveEnabled);
    return loaded;
}

}  // namespace orbivane
