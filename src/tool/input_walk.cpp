#include "tool/input_walk.h"

namespace orbivane {

namespace {

constexpr char kRefusalTitle[] = "Uuuuups!";

}  // namespace

bool RefuseNonImageData(ToolState& state, const InputHeader& header)
{
    if (header.imageData)
        return false;
    const std::string note = InputNote(state);
    if (header.formatCode == layout::kPalette)
        state.window.ShowMessage(
            note + "Das scheint eine ILDA Farbtabelle zu sein!", kRefusalTitle);
    else if (header.formatCode == 3)
        state.window.ShowMessage(
            note + "Das scheint eine ILDA Truecolor-Farbtabelle zu sein!", kRefusalTitle);
    else
        state.window.ShowMessage(note + "\"" + state.settings.InputPath +
                "\" cannot be opened: only ILDA formats 0, 1, 2, 4 and 5 can be "
                "opened, and its first section has format code " +
                std::to_string(header.formatCode) + ".",
            kToolTitle);
    return true;
}

std::optional<InputHeader> OpenInputFile(ToolState& state)
{
    state.inputLooksLikeIlda = true;
    InputFile& input = state.files.OpenInput(FileTable::kInput, state.settings.InputPath);
    InputClosing closingOnRefusal(state);
    state.window.PumpEvents();
    state.inputLooksLikeIlda = StartsWithSignature(input);
    InputHeader header;
    try {
        header = ReadFirstHeader(input);
    } catch (const EndsEarly&) {
        throw EndsEarly("it is too short for an ILDA header");
    }
    if (RefuseNonImageData(state, header))
        return std::nullopt;
    closingOnRefusal.Release();
    return header;
}

std::string InputNote(const ToolState& state)
{
    return state.inputLooksLikeIlda
        ? ""
        : "The file does not look like an ILDA file: it does not begin with \"ILDA\". ";
}

void EnterFrame(ToolState& state, int32_t frame)
{
    state.ShowFrameCounter(std::to_string(frame));
    state.window.PumpEvents();
}

uint8_t EnterSectionOfWalk(
    ToolState& state, int32_t frame, const InputHeader& header, SectionWalk& walk)
{
    EnterFrame(state, frame);
    try {
        return PassPalettes(state.files.Input(FileTable::kInput), frame, walk, IgnorePalette {});
    } catch (const EndsEarly&) {
        ThrowEndsInFrame(frame, header.frameTotal);
    }
}

}  // namespace orbivane
