/*
 * Writes a repaired copy of the input in two passes: the first plans the repair, the second writes
 * it through the same open InputFile. The name is asked for between them, so a refused input never
 * brings up the dialog. Failures are told where they are caught, and the caller gets just the
 * outcome.
 */
#include "commands/fix_command.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "files/output_file.h"
#include "tool/input_walk.h"

namespace orbivane {

namespace {

// The first pass over the input, after the refusals of the load: the file is image data.
// Nothing when it is refused or cannot be read; the user is told.
std::optional<RepairPlan> PlanFor(ToolState& state, InputFile& input)
{
    const std::string& path = state.settings.InputPath;
    try {
        state.inputLooksLikeIlda = StartsWithSignature(input);
        InputHeader header;
        try {
            header = ReadFirstHeader(input);
        } catch (const EndsEarly&) {
            // Thrown from a handler, this skips the catch beside it and goes to the outer try.
            throw EndsEarly("it is too short for an ILDA header");
        } catch (const Overflow&) {
            // A total of 32768 or more in the first frame's header: the copy writes the right
            // one.
        }
        // After an Overflow the assignment never happened, so header is still as it was declared.
        if (RefuseNonImageData(state, input, header))
            return std::nullopt;
        return PlanRepair(input);
    } catch (const RunTimeFailure& failure) {
        state.window.ShowMessage(
            InputNote(state) + "Cannot load \"" + path + "\": " + failure.what() + ".", kToolTitle);
        return std::nullopt;
    }
}

}  // namespace

std::string FixedFileName(const std::string& path)
{
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole path
    // as the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::string suffix = name.size() >= 4 ? name.substr(name.size() - 4) : "";
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "Cube.ILD" becomes "Cube-fixed.ild", and "cube.dat" becomes "cube.dat-fixed.ild".
    if (suffix == ".ild")
        name.resize(name.size() - 4);
    return name + "-fixed.ild";
}

FixOutcome FixCommand(ToolState& state)
{
    // The result starts as Failed, so the early returns below need to set it for a cancel alone.
    FixOutcome outcome;
    std::optional<InputFile> input;
    try {
        input.emplace(state.settings.InputPath);
    } catch (const RunTimeFailure& failure) {
        state.window.ShowMessage(
            "Cannot load \"" + state.settings.InputPath + "\": " + failure.what() + ".",
            kToolTitle);
        return outcome;
    }
    const std::optional<RepairPlan> plan = PlanFor(state, *input);
    if (!plan)
        return outcome;
    const auto path = state.window.AskFixedFileName(FixedFileName(state.settings.InputPath));
    if (!path) {
        outcome.result = SaveResult::Cancelled;
        return outcome;
    }
    try {
        OutputFile output(*path);
        output.ClaimRoom(plan->outputSize);
        outcome.mends = WriteRepair(*input, *plan, output);
        // Commit comes last, so a throw while claiming room or writing skips it. If Commit itself
        // throws, mends is already filled, so callers must look at result first.
        output.Commit();
    } catch (const RunTimeFailure& failure) {
        state.window.ShowMessage(
            "Cannot save \"" + *path + "\": " + failure.what() + ".", kToolTitle);
        return outcome;
    }
    outcome.result = SaveResult::Written;
    outcome.path = *path;
    return outcome;
}

}  // namespace orbivane
