/*
 * Runs the format check after a load, puts its findings in order for display and saves a repaired
 * copy on request. The check carries the number that state.checkedLoads had when it started, by
 * which late findings are told from current ones.
 */
#include "commands/findings_command.h"

#include <algorithm>
#include <string_view>

#include "commands/fix_command.h"

namespace orbivane {

namespace {

// How the check ends the line of a warning.
constexpr std::string_view kWarningEnding = " (warning)";

bool IsWarning(const std::string& line)
{
    return line.ends_with(kWarningEnding);
}

}  // namespace

void CheckLoadedFile(ToolState& state)
{
    state.window.ShowFindings({});
    // Counted before the drawing test, so that loading a drawing also outdates a check still
    // running for an earlier file.
    const uint64_t load = ++state.checkedLoads;
    // A drawing's frame is written as the format's rules ask; there is no file to check.
    if (state.drawing)
        return;
    state.findingsCheck.Start(state.settings.InputPath, [&state, load](FileFindings findings) {
        // The number is compared inside the posted call, so a load that comes before that call
        // runs still drops these findings.
        state.window.Post([&state, load, findings = std::move(findings)] {
            if (load == state.checkedLoads)
                state.window.ShowFindings(findings);
        });
    });
}

FindingsTold FindingsInOrder(const FileFindings& findings)
{
    FindingsTold told {findings.lines};
    std::stable_partition(told.lines.begin(), told.lines.end(),
        [](const std::string& line) { return !IsWarning(line); });
    // After the partition an error, if there is one, stands first: warning, error becomes error,
    // warning, and anyError is true.
    told.anyError = !told.lines.empty() && !IsWarning(told.lines.front());
    return told;
}

std::optional<std::string> SaveRepairedCopy(ToolState& state)
{
    const FixOutcome outcome = FixCommand(state);
    if (outcome.result != SaveResult::Written)
        return std::nullopt;
    state.window.ShowSaved(outcome.path);
    const std::vector<std::string> lines = outcome.mends.Lines();
    std::string told = "Saved \"" + outcome.path + "\"" + (lines.empty() ? "." : ", which");
    for (const std::string& line : lines)
        told += "\n- " + line;
    told += "\n\nOpen the repaired copy in place of this file?";
    if (!state.window.AskOpenRepairedCopy(told))
        return std::nullopt;
    return outcome.path;
}

}  // namespace orbivane
