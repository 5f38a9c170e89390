// orbivane-render: the window's open command and Save, without a window.

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/fix_command.h"
#include "commands/open_command.h"
#include "commands/points_command.h"
#include "commands/save_command.h"
#include "export/laser_sink.h"
#include "files/stop_signals.h"
#include "idn/laser_stream.h"
#include "idn/services.h"
#include "idn/unit_scan.h"
#include "render/file_check.h"
#include "render/headless_window.h"
#include "render/render_options.h"
#include "tool/laser_on_stop.h"

namespace {

// The exit statuses. CheckFiles returns its own 0 or 1, so 2 is left to arguments that cannot be
// parsed.
constexpr int kWritten = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

// Ends the progress line first, so that the message starts on a line of its own. The text is the
// last one the window was shown, so this suits commands that report through the window; FailToSend
// takes the text of an exception instead.
int Fail(orbivane::HeadlessWindow& window)
{
    window.EndProgress();
    std::fprintf(stderr, "orbivane-render: %s\n", window.Message().c_str());
    return kFailed;
}

// INPUT loaded as "..." loads it, or the text of --text as Text... does.
bool OpenInput(orbivane::ToolState& state, const orbivane::RenderOptions& options, int32_t frame)
{
    if (options.text)
        return orbivane::OpenTextCommand(state, options.settings.Text, frame);
    return orbivane::OpenCommand(state, frame);
}

int Render(const orbivane::RenderOptions& options)
{
    orbivane::HeadlessWindow window(
        options.settings.InputPath, options.outputPath, isatty(STDERR_FILENO) == 1);
    auto state = std::make_unique<orbivane::ToolState>(window);
    state->settings = options.settings;
    if (!OpenInput(*state, options, options.settings.Frame))
        return Fail(window);
    if (orbivane::SaveCommand(*state) != orbivane::SaveResult::Written)
        return Fail(window);
    window.EndProgress();
    return kWritten;
}

// The frame of the drawing or the text alone, unturned.
int WritePoints(const orbivane::RenderOptions& options)
{
    orbivane::HeadlessWindow window(options.settings.InputPath, options.outputPath, false);
    auto state = std::make_unique<orbivane::ToolState>(window);
    state->settings = options.settings;
    if (!OpenInput(*state, options, orbivane::kLastOfFile) ||
        orbivane::SavePointsCommand(*state) != orbivane::SaveResult::Written)
        return Fail(window);
    return kWritten;
}

// A repaired copy: what was mended to standard output, a line for each kind.
int Fix(const orbivane::RenderOptions& options)
{
    orbivane::HeadlessWindow window(options.settings.InputPath, options.outputPath, false);
    auto state = std::make_unique<orbivane::ToolState>(window);
    state->settings = options.settings;
    const orbivane::FixOutcome outcome = orbivane::FixCommand(*state);
    if (outcome.result != orbivane::SaveResult::Written)
        return Fail(window);
    for (const std::string& line : outcome.mends.Lines())
        std::printf("%s: %s\n", options.settings.InputPath.c_str(), line.c_str());
    // No EndProgress is needed here, as this window was made with progress off.
    return kWritten;
}

// While alive, a stop signal closes the stream before anything else.
class ClosedOnStop {
public:
    // The registration holds a plain pointer, so the stream must outlive this object, and the
    // destructor clears the pointer before the stream goes. Copying is deleted because the end of
    // a copy would clear it while the first object still counts on it.
    explicit ClosedOnStop(orbivane::idn::LaserStream& stream) { orbivane::CloseOnStop(&stream); }
    ~ClosedOnStop() { orbivane::CloseOnStop(nullptr); }
    ClosedOnStop(const ClosedOnStop&) = delete;
    ClosedOnStop& operator=(const ClosedOnStop&) = delete;
};

int FailToSend(const std::string& why)
{
    std::fprintf(stderr, "orbivane-render: Cannot send: %s.\n", why.c_str());
    return kFailed;
}

// The animation played on the laser once, or with --loop until a stop signal; the laser is
// blanked and its channel closed at the end, after a failure, and on a stop.
int Send(const orbivane::RenderOptions& options)
{
    orbivane::HeadlessWindow window(options.settings.InputPath, "", isatty(STDERR_FILENO) == 1);
    auto state = std::make_unique<orbivane::ToolState>(window);
    state->settings = options.settings;
    if (!OpenInput(*state, options, options.settings.Frame))
        return Fail(window);
    std::unique_ptr<orbivane::idn::LaserStream> stream;
    try {
        const orbivane::idn::StreamService service =
            orbivane::idn::ServiceForStream(*options.sendTo, options.serviceId);
        if (!service.listed)
            window.Tell("the laser at " + orbivane::idn::EndpointText(*options.sendTo) +
                " did not tell its services within half a second: sending to its default "
                "service");
        // The frames come at --fps; the one that stands is sent again only to keep the unit
        // lit and configured between slow frames.
        stream = std::make_unique<orbivane::idn::LaserStream>(*options.sendTo, service.id,
            options.settings.ScanRate, orbivane::idn::StreamTiming {}.longestGap);
    } catch (const orbivane::idn::NetworkError& error) {
        return FailToSend(error.what());
    }
    orbivane::SaveResult result;
    {
        const ClosedOnStop closedOnStop(*stream);
        orbivane::LaserSink sink(*stream, options.settings.PictureRate,
            [&window](const std::string& note) { window.Tell(note + "; sent all the same"); });
        do
            result = orbivane::SendCommand(*state, sink);
        while (result == orbivane::SaveResult::Written && options.loop);
        stream->Close();
    }
    if (result != orbivane::SaveResult::Written)
        return Fail(window);
    window.EndProgress();
    return kWritten;
}

int ListLasers(const orbivane::RenderOptions& options)
{
    const std::vector<orbivane::idn::Endpoint> targets =
        options.scanTargets.empty() ? orbivane::idn::BroadcastTargets() : options.scanTargets;
    try {
        // Units asked by their addresses count only when they answer from them.
        const auto answers = options.scanTargets.empty()
            ? orbivane::idn::Answers::FromAnyUnit
            : orbivane::idn::Answers::FromTargetsOnly;
        for (const auto& unit : orbivane::idn::ScanForUnits(targets, answers))
            std::printf("%s\n", orbivane::idn::UnitLine(unit).c_str());
    } catch (const orbivane::idn::NetworkError& error) {
        std::fprintf(stderr, "orbivane-render: Cannot scan: %s.\n", error.what());
        return kFailed;
    }
    return kWritten;
}

}  // namespace

int main(int argc, char** argv)
{
    orbivane::InstallStopHandlers("orbivane-render", orbivane::AfterSave::kFinishProgram);
    orbivane::RenderOptions options;
    try {
        options = orbivane::ParseRenderOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "orbivane-render: %s\nTry 'orbivane-render --help'.\n", error.what());
        return kBadArguments;
    }
    if (options.help) {
        std::fputs(orbivane::RenderUsage().c_str(), stdout);
        return kWritten;
    }
    if (!options.checkPaths.empty())
        return orbivane::CheckFiles(options.checkPaths, stdout);
    if (options.fix)
        return Fix(options);
    if (options.points)
        return WritePoints(options);
    if (options.listLasers)
        return ListLasers(options);
    if (options.sendTo)
        return Send(options);
    return Render(options);
}
