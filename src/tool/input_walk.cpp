#include "tool/input_walk.h"

namespace orbivane {

namespace {

constexpr char kRefusalTitle[] = "Uuuuups!";

bool RefuseFormat(ToolState& state, uint8_t formatCode)
{
    if (formatCode < 2)
        return false;
    if (formatCode == 2)
        state.window.ShowMessage("Das scheint eine ILDA Farbtabelle zu sein!", kRefusalTitle);
    else if (formatCode == 3)
        state.window.ShowMessage(
            "Das scheint eine ILDA Truecolor-Farbtabelle zu sein!", kRefusalTitle);
    else
        state.window.ShowMessage("\"" + state.settings.InputPath +
                "\" cannot be opened: only ILDA formats 0 and 1 can be "
                "opened, and its first section has format code " +
                std::to_string(formatCode) + ".",
            kToolTitle);
    return true;
}

}  // namespace

std::optional<InputHeader> OpenInputFile(ToolState& state)
{
    InputFile& input = state.files.OpenInput(FileTable::kInput, state.settings.InputPath);
    InputClosing closingOnRefusal(state);
    state.window.PumpEvents();
    InputHeader header;
    try {
        header = ReadFirstHeader(input);
    } catch (const EndsEarly&) {
        throw EndsEarly("it is too short for an ILDA header");
    }
    if (RefuseFormat(state, header.formatCode))
        return std::nullopt;
    closingOnRefusal.Release();
    return header;
}

void EnterFrame(ToolState& state, int32_t frame)
{
    state.ShowFrameCounter(std::to_string(frame));
    state.window.PumpEvents();
}

}  // namespace orbivane
