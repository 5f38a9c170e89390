/*
 * Loads a chosen file into the tool's state, and puts the old state back when the file is refused
 * or the load fails with a RunTimeFailure. OpenCommand asks for the path and hands it to
 * OpenFileCommand, which copies the state into a LoadUndo, holds the commands and runs OpenILDA.
 * The copy has to come before the path, captions and store are touched, as Restore can only give
 * back what it saw.
 */
#include "ilda/open_command.h"

#include <memory>

#include "ilda/reader.h"

namespace orbivane {

namespace {

constexpr char kNoFileCaption[] = "File not selected";

// What a load that does not complete must give back.
struct LoadUndo {
    explicit LoadUndo(const ToolState& state)
        : inputPath(state.settings.InputPath), store(std::make_unique<FrameStore>(state.store)),
          previewEnabled(state.IsEnabled(Control::cmdPreview)),
          saveEnabled(state.IsEnabled(Control::cmdSave))
    {
    }

    void Restore(ToolState& state, const std::string& label9) const
    {
        state.settings.InputPath = inputPath;
        state.SetCaption(Control::Label1, inputPath.empty() ? kNoFileCaption : inputPath);
        state.SetCaption(Control::Label9, label9);
        state.store = *store;
    }

    std::string inputPath;
    std::unique_ptr<FrameStore> store;
    bool previewEnabled;
    bool saveEnabled;
};

// OpenILDA pumps events as it walks the frames, so a click could otherwise start another command
// in the middle of a load.
void HoldCommands(ToolState& state)
{
    state.SetEnabled(Control::cmdOpen, false);
    state.SetEnabled(Control::cmdPreview, false);
    state.SetEnabled(Control::cmdSave, false);
}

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
    const std::string label9 = state.Caption(Control::Label9);
    state.settings.InputPath = path;
    state.SetCaption(Control::Label1, path);
    HoldCommands(state);
    bool loaded = false;
    try {
        loaded = OpenILDA(state);
    } catch (const RunTimeFailure& failure) {
        undo.Restore(state, label9);
        ReleaseCommands(state, undo.previewEnabled, undo.saveEnabled);
        state.window.ShowMessage(
            "Cannot load \"" + path + "\": " + failure.what() + ".", kToolTitle);
        return false;
    }
    // A refusal has already shown its message inside OpenILDA, so the state is only put back here.
    if (!loaded)
        undo.Restore(state, label9);
    // A completed load turns both commands on; otherwise each returns to what it was before.
    ReleaseCommands(state, loaded || undo.previewEnabled, loaded || undo.saveEnabled);
    return loaded;
}

}  // namespace orbivane
