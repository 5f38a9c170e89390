#include "files/stop_signals.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace orbivane {

namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM};

// The handler may run on any thread, at any moment: it reads the list through atomic slot
// states only, and claims a slot before it touches its name.
enum SlotState : int { kFree, kFilling, kListed, kRemoving };
static_assert(std::atomic<int>::is_always_lock_free);

struct Slot {
    std::atomic<int> state {kFree};
    char path[PATH_MAX];
};

// FileTable holds two outputs at most; the rest is room for tests and later commands.
Slot slots[8];

// The lines are made when the handlers are installed: strsignal and snprintf are not safe
// in a handler.
struct StopLines {
    int signal = 0;
    char removed[192] = {};  // a temporary file was removed: the target is as it was
    char plain[192] = {};
};
StopLines lines[std::size(kStopSignals)];

std::atomic<bool> stopping {false};

AfterSave afterSave = AfterSave::kEndAfterCommit;
std::atomic<bool> outputInPlace {false};
std::atomic<int> passedOver {0};  // the last stop that came once the output was in place
std::atomic<StopAction> firstAction {nullptr};

void Say(const char* line)
{
    size_t left = std::strlen(line);
    while (left > 0) {
        const ssize_t wrote = ::write(STDERR_FILENO, line, left);
        if (wrote <= 0)
            return;
        line += wrote;
        left -= static_cast<size_t>(wrote);
    }
}

// Removes the temporary files that are listed; true when it removed one.
bool RemoveListed()
{
    bool removed = false;
    for (Slot& slot : slots) {
        int listed = kListed;
        if (slot.state.compare_exchange_strong(listed, kRemoving) && unlink(slot.path) == 0)
            removed = true;
    }
    return removed;
}

void Stop(int signalNumber)
{
    if (outputInPlace.load()) {
        passedOver.store(signalNumber);
        return;
    }
    if (stopping.exchange(true)) {
        // Another thread is stopping the program already.
        for (;;)
            pause();
    }
    if (const StopAction action = firstAction.load())
        action();
    const bool removed = RemoveListed();
    for (const StopLines& line : lines) {
        if (line.signal == signalNumber)
            Say(removed ? line.removed : line.plain);
    }
    signal(signalNumber, SIG_DFL);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
    raise(signalNumber);
    _exit(128 + signalNumber);
}

sigset_t StopSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : kStopSignals)
        sigaddset(&set, signalNumber);
    return set;
}

}  // namespace

void InstallStopHandlers(const char* programName, AfterSave whatFollows)
{
    afterSave = whatFollows;
    outputInPlace.store(false);
    passedOver.store(0);
    signal(SIGXFSZ, SIG_IGN);
    struct sigaction action { };
    action.sa_handler = Stop;
    action.sa_mask = StopSet();
    // A stop that is passed over returns to the program; a system call it broke goes on.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        const int signalNumber = kStopSignals[i];
        StopLines& line = lines[i];
        const char* name = strsignal(signalNumber);
        std::snprintf(line.removed, sizeof line.removed,
            "%s: stopped by signal %d (%s); nothing was written\n", programName, signalNumber,
            name);
        std::snprintf(line.plain, sizeof line.plain, "%s: stopped by signal %d (%s)\n", programName,
            signalNumber, name);
        line.signal = signalNumber;
        struct sigaction previous { };
        if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(signalNumber, &action, nullptr);
    }
}

void SetFirstStopAction(StopAction action) noexcept
{
    firstAction.store(action);
}

StopSignalsHeld::StopSignalsHeld()
{
    const sigset_t set = StopSet();
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

StopSignalsHeld::~StopSignalsHeld()
{
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

int ListTemporary(const std::string& path) noexcept
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(slots)); ++i) {
        Slot& slot = slots[i];
        int free = kFree;
        if (!slot.state.compare_exchange_strong(free, kFilling))
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(kListed);
        return i;
    }
    return -1;
}

void UnlistTemporary(int slot) noexcept
{
    if (slot < 0)
        return;
    int listed = kListed;
    if (!slots[slot].state.compare_exchange_strong(listed, kFree)) {
        // A stop on another thread has claimed the file and is ending the program.
        for (;;)
            pause();
    }
}

void NoteOutputInPlace() noexcept
{
    outputInPlace.store(true);
}

void EndOfCommit() noexcept
{
    if (afterSave == AfterSave::kFinishProgram)
        return;
    const StopSignalsHeld held;
    outputInPlace.store(false);
    if (passedOver.exchange(0) == 0)
        return;
    RemoveListed();
    _exit(0);
}

}  // namespace orbivane
