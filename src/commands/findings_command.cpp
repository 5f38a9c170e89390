/*
 * Starts a check of the loaded file and shows its findings through the window's queue, and words
 * the message after a repaired copy is written.
 */
#include "commands/findings_command.h"

#include "commands/fix_command.h"

namespace orbivane {

void CheckLoadedFile(ToolState& state)
{
    state.window.ShowFindings({});
    const uint64_t load = ++state.checkedLoads;
    state.findingsCheck.Start(state.settings.InputPath, [&state, load](FileFindings findings) {
        state.window.Post([&state, load, findings = std::move(findings)] {
            // Compared when the posted call runs, as another load may have raised the count since
            // the check ended.
            if (load == state.checkedLoads)
                state.window.ShowFindings(findings);
        });
    });
}

void SaveRepairedCopy(ToolState& state)
{
    const FixOutcome outcome = FixCommand(state);
    // FixCommand has already told of a failure, and a cancel needs no message.
    if (outcome.result != SaveResult::Written)
        return;
    const std::vector<std::string> lines = outcome.mends.Lines();
    std::string told = "Saved \"" + outcome.path + "\"" + (lines.empty() ? "." : ", which");
    for (const std::string& line : lines)
        told += "\n- " + line;
    state.window.ShowMessage(told, kToolTitle);
}

}  // namespace orbivane
