#include "support/child_process.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace orbivane::bench {

namespace {

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildRun RunChild(
    const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment)
{
    std::vector<std::string> argv = arguments;
    std::vector<std::string> envp;
    for (char** entry = environ; *entry != nullptr; ++entry)
        envp.emplace_back(*entry);
    envp.insert(envp.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envpPointers = Pointers(envp);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawnp(
        &pid, argvPointers[0], nullptr, nullptr, argvPointers.data(), envpPointers.data());
    if (failed != 0)
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(failed));
    int status = 0;
    struct rusage usage { };
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            throw std::runtime_error(
                "cannot wait for " + arguments[0] + ": " + std::strerror(errno));
    }
    const auto end = std::chrono::steady_clock::now();

    ChildRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.seconds = std::chrono::duration<double>(end - start).count();
    run.maxRssKiB = usage.ru_maxrss;
    return run;
}

}  // namespace orbivane::bench
