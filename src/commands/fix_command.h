#pragma once

#include "export/export.h"
#include "ilda/repair.h"
#include "tool/tool_state.h"

namespace orbivane {

struct FixOutcome {
    SaveResult result = SaveResult::Failed;
    Mends mends;  // what was mended, where written
    std::string path;  // the copy's, where written
};

// A repaired copy of InputPath (see RepairPlan) written to a file the user names, offered as
// NAME-fixed.ild; written as every output is, whole or not at all. A file the tool cannot
// read is refused with the load's message, before the name is asked for, and nothing is
// written; a failure to write tells why.
FixOutcome FixCommand(ToolState& state);

// The name offered for the repaired copy of the file at path: its name without ".ild" (in
// any case), then "-fixed.ild".
std::string FixedFileName(const std::string& path);

}  // namespace orbivane
