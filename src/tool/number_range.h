#pragma once

#include <cstdint>

namespace orbivane {

// The values a number setting takes: fewest, fewest + step, ... up to most.
struct NumberRange {
    int fewest;
    int most;
    int step;
};

bool IsInRange(const NumberRange& range, int64_t value);

// The value of the range nearest to any number, such as one typed: held at the ends, and a
// value halfway between two of the range goes to the higher.
int BroughtIntoRange(const NumberRange& range, int64_t value);

// value moved by steps steps of the range (down when negative), held at its ends.
int Stepped(const NumberRange& range, int value, int steps);

}  // namespace orbivane
