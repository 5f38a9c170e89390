#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tool/tool_state.h"

namespace orbivane {

// After a load: the line of the file loaded before goes, and the loaded file is checked
// against the rules of the format on a thread beside the window, which shows the findings
// once the check completes, unless another file has been loaded since. A drawing is not
// checked.
void CheckLoadedFile(ToolState& state);

// The findings of a file in the order the window tells them: the errors first, then the
// warnings, each in the order of the file. A line that tells why the file could not be read
// to its end counts as an error.
struct FindingsTold {
    std::vector<std::string> lines;
    bool anyError = false;
};
FindingsTold FindingsInOrder(const FileFindings& findings);

// A repaired copy of the loaded file saved through the save dialog (see FixCommand), told in
// the status line as every save is; what was mended is told with the question whether to
// open the copy. Returns the copy's path when the user asks for it to be opened.
std::optional<std::string> SaveRepairedCopy(ToolState& state);

}  // namespace orbivane
