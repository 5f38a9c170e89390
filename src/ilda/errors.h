#pragma once

#include "files/errors.h"

namespace orbivane {

// A 16-bit or byte result outside its range, or a number read from a file that does not fit.
class Overflow : public RunTimeFailure {
public:
    using RunTimeFailure::RunTimeFailure;
};

// A point index above 32000, the size of the frame store.
class IndexOutOfRange : public RunTimeFailure {
public:
    using RunTimeFailure::RunTimeFailure;
};

// A section a walk cannot read: a palette of more than 256 colours, or a format code that
// is neither a frame nor a palette.
class BadSection : public RunTimeFailure {
public:
    using RunTimeFailure::RunTimeFailure;
};

}  // namespace orbivane
