#pragma once

// What the batch command writes of an input that becomes one frame of points (a drawing, a
// text), against what it writes of the file of those points.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_program.h"
#include "support/ilda_bytes.h"

namespace orbivane::testing {

// Runs program with options on input (the arguments that stand for it: a drawing's path, or
// --text and its own) and on points, the file of its points, into an ILDA file and a GIF each
// in folder, and expects the bytes of both alike.
inline void ExpectOutputsOfItsPoints(const std::string& program,
    const std::vector<std::string>& options, const std::vector<std::string>& input,
    const std::string& points, const std::filesystem::path& folder)
{
    for (const char* suffix : {".ild", ".gif"}) {
        const std::string ofInput = (folder / "a").string() + suffix;
        const std::string ofPoints = (folder / "b").string() + suffix;
        std::vector<std::string> first {program};
        first.insert(first.end(), options.begin(), options.end());
        first.insert(first.end(), input.begin(), input.end());
        first.push_back(ofInput);
        std::vector<std::string> second {program};
        second.insert(second.end(), options.begin(), options.end());
        second.insert(second.end(), {points, ofPoints});
        ASSERT_EQ(RunProgram(first).ShellStatus(), 0);
        ASSERT_EQ(RunProgram(second).ShellStatus(), 0);
        EXPECT_EQ(ReadAll(ofInput), ReadAll(ofPoints)) << suffix;
    }
}

}  // namespace orbivane::testing
