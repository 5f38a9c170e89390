#include "commands/open_command.h"

#include <memory>

#include "commands/drawing_load.h"
#include "commands/hold_commands.h"
#include "commands/load.h"
#include "commands/text_load.h"
#include "rotation/view_lines.h"
#include "text/font_folder.h"
#include "tool/input_walk.h"

namespace orbivane {

namespace {

// What a load that does not complete must give back.
struct LoadUndo {
    explicit LoadUndo(const ToolState& state)
        : inputPath(state.settings.InputPath), inputText(state.settings.InputText),
          frameCounter(state.FrameCounter()), store(std::make_unique<FrameStore>(state.store)),
          heldFrame(state.heldFrame), drawing(state.drawing), commands(state)
    {
    }

    void Restore(ToolState& state) const
    {
        state.settings.InputPath = inputPath;
        state.settings.InputText = inputText;
        state.window.ShowInputPath(inputPath);
        state.ShowFrameCounter(frameCounter);
        state.store = *store;
        state.heldFrame = heldFrame;
        state.drawing = drawing;
    }

    std::string inputPath;
    std::optional<TextInput> inputText;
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

// The input that load reads, told as told (a path, or how a text is told) and, for a text,
// held in settings.InputText: with the messages, refusals and undo of every load.
template <typename Load>
bool LoadInput(
    ToolState& state, const std::string& told, const std::optional<TextInput>& text, Load&& load)
{
    const LoadUndo undo(state);
    state.settings.InputPath = told;
    state.settings.InputText = text;
    state.window.ShowInputPath(told);
    state.window.ShowProgress("");  // what it said was of the file before
    // A note of this input alone, which a drawing or a text may fail before it is read as a
    // file; the loaded one's is back once this one has failed.
    const bool loadedLooksLikeIlda = state.inputLooksLikeIlda;
    state.inputLooksLikeIlda = true;
    HoldCommands(state, true);
    bool loaded = false;
    try {
        loaded = load();
    } catch (const RunTimeFailure& failure) {
        const std::string note = InputNote(state);
        undo.Restore(state);
        state.inputLooksLikeIlda = loadedLooksLikeIlda;
        ReleaseCommands(state, undo.commands.preview, undo.commands.save);
        state.window.ShowMessage(
            note + "Cannot load \"" + told + "\": " + failure.what() + ".", kToolTitle);
        return false;
    }
    if (loaded) {
        state.window.ShowFrameNote(BlankedFrameNote(state));
    } else {
        undo.Restore(state);
        state.inputLooksLikeIlda = loadedLooksLikeIlda;
    }
    ReleaseCommands(state, loaded || undo.commands.preview, loaded || undo.commands.save);
    return loaded;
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
    return LoadInput(state, path, std::nullopt, [&] {
        if (IsDrawingPath(path))
            return OpenDrawing(state, frame);
        state.drawing.reset();
        return OpenILDA(state, frame);
    });
}

bool TextCommand(ToolState& state)
{
    const std::string folder = text::FontFolder();
    const std::vector<std::string> fonts = text::FontNames(folder);
    if (fonts.empty()) {
        state.window.ShowMessage(
            "A text cannot be drawn: there is no stroke font in " + folder + ".", kToolTitle);
        return false;
    }
    const auto text = state.window.AskText(state.settings.Text, fonts);
    if (!text)
        return false;
    state.settings.Text = *text;
    return OpenTextCommand(state, *text);
}

bool OpenTextCommand(ToolState& state, const TextInput& text, int32_t frame)
{
    return LoadInput(
        state, TextCaption(text), text, [&] { return OpenText(state, text, frame); });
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
    // When the numbers match, nothing is read. After a successful read both hold the chosen frame,
    // so the next call returns at once.
    return state.heldFrame == state.settings.Frame ||
        ChooseFrameCommand(state, state.settings.Frame);
}

}  // namespace orbivane
