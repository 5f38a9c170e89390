/*
 * Holds the stream in an atomic pointer, because a stop signal may read it while the program is
 * changing it.
 */
#include "tool/laser_on_stop.h"

#include <atomic>

#include "files/stop_signals.h"

namespace orbivane {

namespace {

std::atomic<idn::LaserStream*> toClose {nullptr};

void CloseStream() noexcept
{
    if (idn::LaserStream* stream = toClose.load())
        stream->CloseFromSignal();
}

}  // namespace

void CloseOnStop(idn::LaserStream* stream) noexcept
{
    // Stored before the action is set, so the action finds the current stream.
    toClose.store(stream);
    SetFirstStopAction(&CloseStream);
}

}  // namespace orbivane
