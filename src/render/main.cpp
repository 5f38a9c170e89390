// orbivane-render: the window's open command and Save, without a window.

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/fix_command.h"
#include "commands/open_command.h"
#include "commands/save_command.h"
#include "files/stop_signals.h"
#include "render/file_check.h"
#include "render/headless_window.h"
#include "render/render_options.h"

namespace {

constexpr int kWritten = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

int Fail(orbivane::HeadlessWindow& window)
{
    window.EndProgress();
    std::fprintf(stderr, "orbivane-render: %s\n", window.Message().c_str());
    return kFailed;
}

int Render(const orbivane::RenderOptions& options)
{
    orbivane::HeadlessWindow window(
        options.settings.InputPath, options.outputPath, isatty(STDERR_FILENO) == 1);
    auto state = std::make_unique<orbivane::ToolState>(window);
    state->settings = options.settings;
    if (!orbivane::OpenCommand(*state, options.settings.Frame))
        return Fail(window);
    if (orbivane::SaveCommand(*state) != orbivane::SaveResult::Written)
        return Fail(window);
    window.EndProgress();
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
    return Render(options);
}
