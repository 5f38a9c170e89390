#pragma once

#include <string>
#include <vector>

namespace orbivane::bench {

struct ChildRun {
    int exitCode = -1;  // -1 when the child did not exit normally
    double seconds = 0;
    long maxRssKiB = 0;  // peak resident memory of this child alone
};

// Runs arguments[0] (looked up in PATH unless it holds a slash) with the rest as its
// arguments and waits for it, timing from just before the start to just after the end.
// extraEnvironment entries ("NAME=value") are added to this process's environment for the
// child. With processors above 0 the child is held to the first processors of those this
// process may use, as taskset holds a program. Throws std::runtime_error when the program
// cannot be started.
ChildRun RunChild(const std::vector<std::string>& arguments,
    const std::vector<std::string>& extraEnvironment = {}, int processors = 0);

// The seconds that cp takes to copy input to output, the yardstick of the exports; the copy
// is removed again. Throws std::runtime_error when cp fails.
double TimeCopy(const std::string& input, const std::string& output);

// The number of processors this process may use.
int UsableProcessors();

}  // namespace orbivane::bench
