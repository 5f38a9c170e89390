/*
 * Writes the bytes held in state.drawing unchanged to a file the user names, and tells a cancel, a
 * failure and a finished write apart by its result.
 */
#include "commands/points_command.h"

#include <cassert>

#include "files/output_file.h"

namespace orbivane {

SaveResult SavePointsCommand(ToolState& state)
{
    assert(state.drawing);
    const auto path = state.window.AskSaveFileName(std::span(&kIldaFilter, 1));
    if (!path)
        return SaveResult::Cancelled;
    try {
        OutputFile output(*path);
        output.PutBytes(state.drawing->bytes);
        // Inside the try, so that a RunTimeFailure here is also told and returned as Failed.
        output.Commit();
    } catch (const RunTimeFailure& failure) {
        state.window.ShowMessage(
            "Cannot save \"" + *path + "\": " + failure.what() + ".", kToolTitle);
        return SaveResult::Failed;
    }
    return SaveResult::Written;
}

}  // namespace orbivane
