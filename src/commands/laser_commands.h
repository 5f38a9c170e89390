#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "idn/endpoint.h"
#include "idn/unit_scan.h"
#include "tool/tool_state.h"

namespace orbivane {

// The Laser row. Nothing reaches a laser unless the user arms the output; every change of
// unit and every failure disarms it, the laser blanked and its channel closed first.

// One entry of the list: a laser projector service of a unit that answered a scan.
struct LaserChoice {
    LaserTarget target;
    std::string text;  // what the list shows
    std::string address;  // "a.b.c.d:port", for its tooltip
};

// Scan: asks the targets who is there and returns one choice for each laser projector
// service found. A failure of the system is told in a message, and nothing is found.
std::vector<LaserChoice> ScanForLasers(ToolState& state, std::span<const idn::Endpoint> targets);

// A typed address, "host" or "host:port": the unit there is asked who it is, and each of its
// laser projector services is a choice as a scan finds it, its default service first. Where
// it does not answer from that address and port, the one choice is its default service, as
// typed. A bad address is told in a message, and there is no choice.
std::vector<LaserChoice> TypedLaser(ToolState& state, const std::string& text);

// The unit chosen in the list, or none; another unit than the one before disarms the output.
void ChooseLaser(ToolState& state, const std::optional<LaserTarget>& target);

// The tick of "Laser output": arms the output for the chosen unit at the scan rate and frame
// rate set. False, with a message told, when no unit is chosen or the stream cannot start;
// nothing is then sent.
bool ArmLaser(ToolState& state);
// Its untick: blanks the laser and closes the channel.
void DisarmLaser(ToolState& state);

// The scan rate and frame rate, as they change, to an armed output.
void SetScanRate(ToolState& state, int pointsPerSecond);
void SetLaserFrameRate(ToolState& state);

// What the row says of the armed output: where it goes ("Sending to bench at
// 10.0.0.5:7255, service 1 "Left" (default), 30 kpps, 25 frames a second"), and a note on the
// frame of the most points sent since it was armed when units cannot put it together or it
// flickers. Both empty when it is not armed.
struct LaserReport {
    std::string whereTo;
    std::string note;

    bool operator==(const LaserReport&) const = default;
};
LaserReport ReportLaser(const ToolState& state);

}  // namespace orbivane
