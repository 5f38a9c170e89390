#pragma once

#include <chrono>

namespace orbivane::bench {

// Seconds since construction, on the monotonic clock.
class Stopwatch {
public:
    double Seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Runs work and returns how long it took.
template <typename Work>
double TimeSeconds(Work&& work)
{
    const Stopwatch stopwatch;
    work();
    return stopwatch.Seconds();
}

}  // namespace orbivane::bench
