/*
 * Turns the units found on the network into choices for the list and carries the chosen one to the
 * laser output. Scanned and typed addresses both pass through ChoicesOf; ChooseLaser then keeps
 * the target in state.chosenLaser, which must be set before ArmLaser can start the output. The
 * rates live in state.settings, where arming and the report read them.
 */
#include "commands/laser_commands.h"

#include <algorithm>

#include "tool/laser_notes.h"

namespace orbivane {

namespace {

std::string ChoiceText(const idn::LaserUnit& unit, const idn::Service& service)
{
    const std::string host = unit.hostName.empty() ? idn::EndpointText(unit.address) : unit.hostName;
    return host + "  " + unit.unitId + "  " + std::to_string(service.id) + " " + service.name +
        (service.isDefault ? " (default)" : "");
}

// One choice for each laser projector service of the units, those of a unit in its order or,
// where defaultFirst, its default service first.
std::vector<LaserChoice> ChoicesOf(std::vector<idn::LaserUnit> units, bool defaultFirst)
{
    std::vector<LaserChoice> choices;
    for (idn::LaserUnit& unit : units) {
        // The partition is stable: services 1, 2, 3 with 2 the default become 2, 1, 3.
        if (defaultFirst)
            std::stable_partition(unit.services.begin(), unit.services.end(),
                [](const idn::Service& service) { return service.isDefault; });
        // A unit without services adds no choice, which TypedLaser then treats like a unit that
        // did not answer.
        for (const idn::Service& service : unit.services)
            choices.push_back({{unit.address, service.id, unit.hostName},
                ChoiceText(unit, service), idn::EndpointText(unit.address)});
    }
    return choices;
}

std::string FramesText(int framesPerSecond)
{
    return framesPerSecond == 1 ? "1 frame a second"
                                : std::to_string(framesPerSecond) + " frames a second";
}

std::string WhereTo(const LaserOutput& laser, const Settings& settings)
{
    // The target is dereferenced untested, so the output must be armed; ReportLaser checks that
    // before calling.
    const LaserTarget& target = *laser.Target();
    const std::string address = idn::EndpointText(target.unit);
    const std::string unit =
        target.unitName.empty() ? address : target.unitName + " at " + address;
    const auto& listed = laser.Service().listed;
    const std::string service = listed
        ? idn::ServicesText(std::span(&*listed, 1))
        : std::string("its default service (it did not tell its services)");
    return "Sending to " + unit + ", " + service + ", " + ScanRateText(settings.ScanRate) + ", " +
        FramesText(settings.FrameRate);
}

std::string FramesNote(const LaserOutput& laser, const Settings& settings)
{
    const auto& largest = laser.LargestFrame();
    if (!largest)
        return "";
    // Only one note is told, and a frame that is too large comes before one that flickers.
    if (const auto note = TooLargeNote(largest->name, largest->points))
        return *note;
    return FlickerNote(largest->name, largest->points, settings.ScanRate).value_or("");
}

}  // namespace

std::vector<LaserChoice> ScanForLasers(ToolState& state, std::span<const idn::Endpoint> targets)
{
    try {
        return ChoicesOf(idn::ScanForUnits(targets, idn::Answers::FromAnyUnit), false);
    } catch (const idn::NetworkError& error) {
        state.window.ShowMessage(std::string("Cannot scan for lasers: ") + error.what() + ".",
            kToolTitle);
    }
    return {};
}

std::vector<LaserChoice> TypedLaser(ToolState& state, const std::string& text)
{
    idn::Endpoint unit;
    try {
        unit = idn::ParseEndpoint(text);
    } catch (const idn::BadAddress& error) {
        state.window.ShowMessage(std::string(error.what()) + ".", kToolTitle);
        return {};
    }
    std::vector<LaserChoice> choices;
    try {
        choices = ChoicesOf(idn::ScanForUnits(std::span(&unit, 1), idn::Answers::FromTargetsOnly),
            true);
    } catch (const idn::NetworkError&) {
        // Arming tells what the network says.
    }
    // Also reached after a network error. The choice shows the text as typed, with the parsed
    // address for its tooltip, and its empty unit name makes WhereTo tell the address alone.
    if (choices.empty())
        choices.push_back({{unit, 0, ""}, text, idn::EndpointText(unit)});
    return choices;
}

void ChooseLaser(ToolState& state, const std::optional<LaserTarget>& target)
{
    // Choosing the same target again must not interrupt an armed output; no choice after no choice
    // counts as the same too.
    if (target == state.chosenLaser)
        return;
    // Disarming does not carry over to the new target: ArmLaser has to be called again for it.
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
    // Kept in the settings as well, so that a later ArmLaser starts at this rate and the report
    // tells it.
    state.settings.ScanRate = pointsPerSecond;
    state.laser.SetScanRate(pointsPerSecond);
}

void SetLaserFrameRate(ToolState& state)
{
    // Takes no rate, unlike SetScanRate: the caller must have stored the new one in the settings
    // first.
    state.laser.SetFrameRate(state.settings.FrameRate);
}

LaserReport ReportLaser(const ToolState& state)
{
    if (!state.laser.Armed())
        return {};
    return {WhereTo(state.laser, state.settings), FramesNote(state.laser, state.settings)};
}

}  // namespace orbivane
