#pragma once

#include <stdexcept>
#include <string>

namespace orbivane {

// A run-time failure of the current command. Each command decides how it ends on one
// (a load restores the window, an export removes its half-written output), and the text
// is what the user is told.
class RunTimeFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be opened: missing, not a regular file, no access, or its number in use.
class CannotOpen : public RunTimeFailure {
public:
    using RunTimeFailure::RunTimeFailure;
};

// A read at a position behind the end of the input file.
class EndsEarly : public RunTimeFailure {
public:
    using RunTimeFailure::RunTimeFailure;
};

// The system reported an error while reading the input file.
class ReadError : public RunTimeFailure {
public:
    using RunTimeFailure::RunTimeFailure;
};

// The system reported an error while writing or completing an output file.
class WriteError : public RunTimeFailure {
public:
    using RunTimeFailure::RunTimeFailure;
};

}  // namespace orbivane
