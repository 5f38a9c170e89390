/*
 * Runs a program as a child process and measures its wall time and peak memory. RunChild builds
 * the argument and environment arrays, narrows this thread's processors through Held, then spawns
 * and waits; TimeCopy is a run of cp on top of it. The child inherits the processor set at its
 * start, so the narrowing has to come before the spawn.
 */
#include "support/child_process.h"

#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace orbivane::bench {

namespace {

// The result points into the caller's strings, which must outlive it unchanged; the closing null
// marks the end for the spawn call.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

cpu_set_t Usable()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        throw std::runtime_error("sched_getaffinity failed");
    return set;
}

// While alive, this thread, and so the programs it starts, is held to the first count of its
// processors; 0 leaves it as it is.
class Held {
public:
    explicit Held(int count) : previous_(Usable()), held_(count > 0)
    {
        if (!held_)
            return;
        cpu_set_t set;
        CPU_ZERO(&set);
        // With processors 2, 3 and 6 usable and a count of 2, the set becomes 2 and 3; a count
        // above 3 keeps all three.
        for (int cpu = 0; cpu < CPU_SETSIZE && count > 0; ++cpu) {
            if (CPU_ISSET(cpu, &previous_)) {
                CPU_SET(cpu, &set);
                --count;
            }
        }
        if (sched_setaffinity(0, sizeof set, &set) != 0)
            throw std::runtime_error("sched_setaffinity failed");
    }
    ~Held()
    {
        if (held_)
            sched_setaffinity(0, sizeof previous_, &previous_);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    cpu_set_t previous_;
    bool held_;
};

}  // namespace

int UsableProcessors()
{
    const cpu_set_t set = Usable();
    return CPU_COUNT(&set);
}

ChildRun RunChild(const std::vector<std::string>& arguments,
    const std::vector<std::string>& extraEnvironment, int processors)
{
    std::vector<std::string> argv = arguments;
    std::vector<std::string> envp;
    for (char** entry = environ; *entry != nullptr; ++entry)
        envp.emplace_back(*entry);
    envp.insert(envp.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envpPointers = Pointers(envp);

    // Stands before the clock starts, so that changing the processors is not timed.
    const Held held(processors);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // Returns the error number itself, and searches PATH, so a bare "cp" works.
    const int failed = posix_spawnp(
        &pid, argvPointers[0], nullptr, nullptr, argvPointers.data(), envpPointers.data());
    if (failed != 0)
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(failed));
    int status = 0;
    struct rusage usage { };
    // A signal can interrupt the wait, which then starts again.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            throw std::runtime_error(
                "cannot wait for " + arguments[0] + ": " + std::strerror(errno));
    }
    const auto end = std::chrono::steady_clock::now();

    ChildRun run;
    // A child ended by a signal gives -1, which callers see as a failure.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.seconds = std::chrono::duration<double>(end - start).count();
    run.maxRssKiB = usage.ru_maxrss;
    return run;
}

double TimeCopy(const std::string& input, const std::string& output)
{
    const ChildRun run = RunChild({"cp", input, output});
    if (run.exitCode != 0)
        throw std::runtime_error("cp failed");
    // Removed after the timing has ended, so the deletion costs the measurement nothing.
    unlink(output.c_str());
    return run.seconds;
}

}  // namespace orbivane::bench
