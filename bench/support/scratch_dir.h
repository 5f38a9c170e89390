#pragma once

#include <filesystem>
#include <string>

namespace orbivane::bench {

// A fresh folder for generated inputs and outputs, removed with everything in it when the
// object goes. It is made under the folder given on the command line, else under $TMPDIR,
// else under /tmp.
class ScratchDir {
public:
    // base may be empty. Throws std::runtime_error when no folder can be made.
    explicit ScratchDir(const std::string& base);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// A benchmark's main: runs run with the base folder named by the first argument, if any, and
// turns an exception into a message on standard error and exit code 1.
int RunBenchmark(const char* name, int argc, char** argv, int (*run)(const std::string& base));

}  // namespace orbivane::bench
