#pragma once

// A finding that repeats over frames, or over palettes, told once: one line names the first,
// the last and how many, so that a show of 1488 frames with one wrong total gets one line.

#include <cstdint>
#include <string>
#include <vector>

#include "ilda/conformance.h"

namespace orbivane {

class FindingGroups {
public:
    void Add(const Finding& finding);

    // One line for each group, in the order of the first finding of each: "frame 3: what",
    // "frames 1 to 1488: what", "palette 2: what" or "what" for the file, each ending with
    // its kind, " (error)" or " (warning)".
    std::vector<std::string> Lines() const;

    // How many rules the file breaks, each counted once.
    int RulesBroken() const;

    bool Empty() const { return groups_.empty(); }

    struct Group {
        Finding first;
        int64_t last = 0;  // the last frame or palette
        int64_t members = 1;  // frames or palettes
        int64_t count = 0;  // points or bytes, over all of them
        int64_t lowest = 0;  // of the values
        int64_t highest = 0;
    };

private:
    std::vector<Group> groups_;
};

}  // namespace orbivane
