/*
 * Connects the laser controls to the output held in the state. A scan or a typed address gives
 * choices, ChooseLaser stores the target of one, and ArmLaser starts the output with that target
 * and the rates in the settings. Network and address errors end here as messages, so callers see
 * an empty result or false.
 */
#include "commands/laser_commands.h"

namespace orbivane {

namespace {

std::string ChoiceText(const idn::LaserUnit& unit, const idn::Service& service)
{
    // A unit without a host name is listed by its address.
    const std::string host = unit.hostName.empty() ? idn::EndpointText(unit.address) : unit.hostName;
    return host + "  " + unit.unitId + "  " + std::to_string(service.id) + " " + service.name +
        (service.isDefault ? " (default)" : "");
}

}  // namespace

std::vector<LaserChoice> ScanForLasers(ToolState& state, std::span<const idn::Endpoint> targets)
{
    std::vector<LaserChoice> choices;
    try {
        // The scan finishes before the first choice is added, so when it throws the list returned
        // is empty.
        for (const idn::LaserUnit& unit : idn::ScanForUnits(targets)) {
            for (const idn::Service& service : unit.services)
                choices.push_back({{unit.address, service.id}, ChoiceText(unit, service),
                    idn::EndpointText(unit.address)});
        }
    } catch (const idn::NetworkError& error) {
        state.window.ShowMessage(std::string("Cannot scan for lasers: ") + error.what() + ".",
            kToolTitle);
    }
    return choices;
}

std::optional<LaserChoice> TypedLaser(ToolState& state, const std::string& text)
{
    try {
        const idn::Endpoint unit = idn::ParseEndpoint(text);
        // Service id 0 stands for the unit's default service. The list shows the text as typed,
        // the tooltip the parsed address.
        return LaserChoice {{unit, 0}, text, idn::EndpointText(unit)};
    } catch (const idn::BadAddress& error) {
        state.window.ShowMessage(std::string(error.what()) + ".", kToolTitle);
        return std::nullopt;
    }
}

void ChooseLaser(ToolState& state, const std::optional<LaserTarget>& target)
{
    // Choosing the same target again, or none twice, returns here and leaves an armed output
    // running.
    if (target == state.chosenLaser)
        return;
    state.laser.Disarm();
    state.chosenLaser = target;
}

bool ArmLaser(ToolState& state)
{
    if (!state.chosenLaser) {
        state.window.ShowMessage(
            "Choose a laser first: Scan for one, or type its address.", kToolTitle);
        return false;
    }
    try {
        state.laser.Arm(*state.chosenLaser, state.settings.ScanRate, state.settings.FrameRate);
    } catch (const idn::NetworkError& error) {
        state.window.ShowMessage(std::string("Cannot send: ") + error.what() + ".", kToolTitle);
        return false;
    }
    return true;
}

void DisarmLaser(ToolState& state)
{
    state.laser.Disarm();
}

void SetScanRate(ToolState& state, int pointsPerSecond)
{
    // Kept in the settings too, as the next ArmLaser takes its rate from there.
    state.settings.ScanRate = pointsPerSecond;
    state.laser.SetScanRate(pointsPerSecond);
}

void SetLaserFrameRate(ToolState& state)
{
    // Takes the rate from the settings, so the caller must store the new one before calling.
    state.laser.SetFrameRate(state.settings.FrameRate);
}

}  // namespace orbivane
