#pragma once

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "idn/endpoint.h"
#include "idn/packets.h"

namespace orbivane::idn {

// A unit that answered a scan: where it is, what it calls itself, and its laser projector
// services.
struct LaserUnit {
    Endpoint address;
    std::string hostName;
    std::string unitId;
    uint8_t status = 0;
    std::vector<Service> services;  // laser projector services alone
};

// The broadcast address of every IPv4 interface that has one, at kPort: where a scan asks.
std::vector<Endpoint> BroadcastTargets();

// Whose answers to a scan count: any unit's from the port a target was asked at, as a
// broadcast reaches units at addresses unknown before; or, for units asked by their own
// addresses, only those from a target's address and port.
enum class Answers { FromAnyUnit, FromTargetsOnly };

// Asks every target who is there, each unit that answers for its services, and returns the
// units, each once, in the order they answered. Waits at most `wait` for the answers to each
// round, less once every unit expected has answered. Throws NetworkError when the system
// refuses a socket; a target that cannot be reached is passed over.
std::vector<LaserUnit> ScanForUnits(std::span<const Endpoint> targets, Answers answers,
    std::chrono::milliseconds wait = std::chrono::milliseconds(500));

// One line for a unit: "ADDRESS  HOST NAME  unit UNIT-ID  service N "NAME" (default), ...".
std::string UnitLine(const LaserUnit& unit);

}  // namespace orbivane::idn
