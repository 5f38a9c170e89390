#pragma once

// Another program run from a test, from an argument vector (no shell, so that paths may hold
// spaces), with its standard error caught. It can run in the background while the test acts
// on it, and never outlives the test.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbivane::testing {

struct ChildResult {
    int exitCode = -1;  // -1 when it was ended by a signal
    int signal = 0;  // the signal that ended it, 0 when it exited
    std::string standardError;

    // What a shell shows as $? for it.
    int ShellStatus() const { return signal != 0 ? 128 + signal : exitCode; }
};

struct ChildLimits {
    std::optional<rlim_t> fileSize {};  // RLIMIT_FSIZE in bytes, set in the child before exec
    std::optional<std::string> standardOutput {};  // a file made for the child's standard output
};

class ChildProgram {
public:
    // Starts argv[0] (a path) with the signals a program may be handed ignored or blocked by
    // the test's own parent set back to their defaults. Throws std::runtime_error.
    explicit ChildProgram(const std::vector<std::string>& argv, const ChildLimits& limits = {})
    {
        std::vector<std::string> words = argv;
        std::vector<char*> pointers;
        for (std::string& word : words)
            pointers.push_back(word.data());
        pointers.push_back(nullptr);
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        int output = -1;
        if (limits.standardOutput) {
            output = ::open(
                limits.standardOutput->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (output < 0) {
                const int error = errno;
                ::close(ends[0]);
                ::close(ends[1]);
                throw std::runtime_error(std::string("open: ") + std::strerror(error));
            }
        }
        rlimit fileSize {};
        getrlimit(RLIMIT_FSIZE, &fileSize);
        if (limits.fileSize)
            fileSize.rlim_cur = *limits.fileSize;
        pid_ = fork();
        if (pid_ < 0) {
            const int error = errno;
            ::close(ends[0]);
            ::close(ends[1]);
            if (output >= 0)
                ::close(output);
            throw std::runtime_error(std::string("fork: ") + std::strerror(error));
        }
        if (pid_ == 0) {
            // Only async-signal-safe calls from here to exec.
            dup2(ends[1], STDERR_FILENO);
            if (output >= 0)
                dup2(output, STDOUT_FILENO);
            const int nothing = ::open("/dev/null", O_RDONLY);
            dup2(nothing, STDIN_FILENO);
            if (nothing > STDIN_FILENO)
                ::close(nothing);
            for (int number : {SIGHUP, SIGINT, SIGPIPE, SIGTERM, SIGXFSZ})
                ::signal(number, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            setrlimit(RLIMIT_FSIZE, &fileSize);
            execv(pointers[0], pointers.data());
            const char failed[] = "cannot start the program\n";
            ssize_t ignored = ::write(STDERR_FILENO, failed, sizeof failed - 1);
            (void)ignored;
            _exit(127);
        }
        ::close(ends[1]);
        if (output >= 0)
            ::close(output);
        errors_ = ends[0];
    }

    ~ChildProgram()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Finish();
        }
    }

    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    pid_t Pid() const { return pid_; }

    ChildResult Wait() { return Finish(); }

    // Waits at most limit, a guard against a child that hangs: one still running then is
    // killed and nothing is returned.
    std::optional<ChildResult> WaitFor(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                kill(pid_, SIGKILL);
                Finish();
                return std::nullopt;
            }
            pollfd ready {errors_, POLLIN, 0};
            const int got = poll(&ready, 1, static_cast<int>(left.count()));
            if (got < 0 && errno != EINTR)
                throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
            if (got > 0 && !ReadSome())
                return Finish();  // its standard error is closed: it has ended
        }
    }

private:
    // False at the end of the child's standard error.
    bool ReadSome()
    {
        char chunk[4096];
        for (;;) {
            const ssize_t got = ::read(errors_, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            errorText_.append(chunk, static_cast<size_t>(got));
            return true;
        }
    }

    ChildResult Finish()
    {
        while (ReadSome()) { }
        ::close(errors_);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) { }
        pid_ = -1;
        ChildResult result;
        if (WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            result.signal = WTERMSIG(status);
        result.standardError = errorText_;
        return result;
    }

    pid_t pid_ = -1;
    int errors_ = -1;
    std::string errorText_;
};

// Runs a program to its end.
inline ChildResult RunProgram(const std::vector<std::string>& argv, const ChildLimits& limits = {})
{
    return ChildProgram(argv, limits).Wait();
}

}  // namespace orbivane::testing
