#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace orbivane {

// --check: prints "FILE: conforms", or one line for each finding of a file, "FILE: frame N:
// what", "FILE: frames A to B: what" for one that repeats, or "FILE: what", each with its kind,
// or the reason it cannot be read, to out. Returns the exit status: 0 when every file
// conforms, 1 when any has a finding or cannot be read.
int CheckFiles(const std::vector<std::string>& paths, std::FILE* out);

}  // namespace orbivane
