/*
 * Gives a benchmark its own temporary folder and a common way to start and fail. RunBenchmark
 * passes the base folder to run, and an exception unwinds any ScratchDir made there, removing its
 * folder before the message is printed.
 */
#include "support/scratch_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <system_error>

namespace orbivane::bench {

namespace {

std::string DefaultBase()
{
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

}  // namespace

ScratchDir::ScratchDir(const std::string& base)
{
    std::string pattern =
        (std::filesystem::path(base.empty() ? DefaultBase() : base) / "orbivane-bench-XXXXXX")
            .string();
    // mkdtemp replaces the six X in pattern itself, so afterwards it holds the real name.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error(
            "cannot make a folder from " + pattern + ": " + std::strerror(errno));
    folder_ = pattern;
}

ScratchDir::~ScratchDir()
{
    // Takes the error instead of an exception, which must not leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

int RunBenchmark(const char* name, int argc, char** argv, int (*run)(const std::string& base))
{
    try {
        return run(argc > 1 ? argv[1] : "");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
}

}  // namespace orbivane::bench
