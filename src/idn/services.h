#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "idn/endpoint.h"
#include "idn/packets.h"

namespace orbivane::idn {

// A unit's services: those a laser stream can go to, how they are told, and the one that a
// stream is to go to, which the unit's service map tells before the first frame. A unit
// mutes, without a word, a channel routed to a service it lacks.

// The laser projector services among services, in their order.
std::vector<Service> LaserProjectorServices(std::span<const Service> services);

// "service 1 "Front", service 3 "Back" (default)".
std::string ServicesText(std::span<const Service> services);

// The service a stream goes to.
struct StreamService {
    uint8_t id = 0;  // as the channel configuration names it: 0 for the unit's default
    // The service the unit's map lists for it: the one asked, or for 0 the one flagged as
    // the default (else its first laser projector service). Nothing when the unit did not
    // answer the service map in time, and id is then 0.
    std::optional<Service> listed;
};

inline constexpr std::chrono::milliseconds kServiceMapWait {500};

// Asks the unit for its service map and waits at most `wait` for it, an answer counting only
// from the unit's own address and port. Service serviceId (0: the default) must be one of the
// unit's laser projector services: throws NetworkError naming the unit and its laser
// projector services when it is not. A unit that does not answer in time gets its default
// service. Throws NetworkError when the system refuses, or the unit's host does.
StreamService ServiceForStream(
    const Endpoint& unit, uint8_t serviceId, std::chrono::milliseconds wait = kServiceMapWait);

}  // namespace orbivane::idn
