#pragma once

// The processors that this thread, and the threads and programs it starts, may run on.

#include <sched.h>

#include <stdexcept>

namespace orbivane::testing {

inline int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        throw std::runtime_error("sched_getaffinity failed");
    return CPU_COUNT(&set);
}

// While alive, holds the thread to the first count of its processors, or to all of them
// where it has fewer, as taskset does for a program.
class HeldToProcessors {
public:
    explicit HeldToProcessors(int count)
    {
        CPU_ZERO(&previous_);
        if (sched_getaffinity(0, sizeof previous_, &previous_) != 0)
            throw std::runtime_error("sched_getaffinity failed");
        cpu_set_t held;
        CPU_ZERO(&held);
        for (int cpu = 0; cpu < CPU_SETSIZE && count > 0; ++cpu) {
            if (CPU_ISSET(cpu, &previous_)) {
                CPU_SET(cpu, &held);
                --count;
            }
        }
        if (sched_setaffinity(0, sizeof held, &held) != 0)
            throw std::runtime_error("sched_setaffinity failed");
    }
    ~HeldToProcessors() { sched_setaffinity(0, sizeof previous_, &previous_); }
    HeldToProcessors(const HeldToProcessors&) = delete;
    HeldToProcessors& operator=(const HeldToProcessors&) = delete;

private:
    cpu_set_t previous_;
};

}  // namespace orbivane::testing
