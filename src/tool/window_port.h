#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "paths/path_options.h"
#include "rotation/view_lines.h"
#include "tool/file_findings.h"
#include "tool/text_input.h"

namespace orbivane {

inline constexpr char kToolTitle[] = "Orbivane tool";

// The controls that the commands enable and disable: three buttons, and together every
// other control but the preview area, those of the settings and their captions.
enum class Control { Settings, cmdOpen, cmdPreview, cmdSave };

struct FileFilter {
    std::string description;
    std::string pattern;

    bool operator==(const FileFilter&) const = default;
};

inline const FileFilter kIldaFilter {".ild", "*.ild"};
// What "..." opens: ILDA files and drawings.
inline const FileFilter kInputFilter {"ILDA files and drawings", "*.ild *.svg"};
inline const FileFilter kGifFilter {"Animated GIF", "*.gif"};
// What Save can write; the first is the one offered first.
inline const std::array<FileFilter, 2> kSaveFilters {kIldaFilter, kGifFilter};

// All that the commands need of the window, in the tool's terms; the window maps them onto
// its controls. The desktop window implements it, tests use a scripted double, the batch
// command a silent one.
//
// The window is used from one thread alone; the threads of a large export never reach it, and
// the check beside a load reaches it only through Post.
// PumpEvents handles every waiting event before it returns, so handlers of the window (a
// click on Stop, a stepper, a second "...") run nested inside the command that pumped. That
// is what lets a preview be stopped and the settings change while it runs; a command that
// must not be re-entered disables its controls first.
class WindowPort {
public:
    virtual ~WindowPort() = default;

    virtual void PumpEvents() = 0;
    virtual void SetEnabled(Control control, bool enabled) = 0;

    // Label1: the path of the chosen input, or how a text is told; an empty path shows that no
    // file is selected.
    virtual void ShowInputPath(const std::string& path) = 0;
    // Label9: the number of the frame being read, as text ("" at start).
    virtual void ShowFrameCounter(const std::string& text) = 0;
    // Label10: the progress of a preview or an export.
    virtual void ShowProgress(const std::string& text) = 0;
    // cmdPreview reads "Stop" while a preview or a save runs, "Preview" otherwise.
    virtual void ShowPreviewRunning(bool running) = 0;

    // picPreview: a persistent picture in the pixels of a 265 x 265 area, origin top left,
    // which the window scales to the area's size. Views come as points, so that a window
    // turns them into lines, as LinesOfView makes them, only when it shows them.
    virtual void ClearPreview() = 0;
    virtual void ShowView(const ProjectedView& view) = 0;

    // The laser output stopped on its own (the unit went silent, the network failed) and is
    // disarmed, the laser blanked as far as the network let it be; why says so to the user.
    virtual void ShowLaserStopped(const std::string& why) = 0;

    // The status line along the bottom of the window; what it says holds until the progress
    // changes. ShowSaved: "Saved" and the name of the file written at path. ShowFrameNote: a
    // word on the frame just drawn at rest, or "" when there is none to say, which takes back
    // an earlier word but not what a save said.
    virtual void ShowSaved(const std::string& path) = 0;
    virtual void ShowFrameNote(const std::string& note) = 0;

    virtual void ShowMessage(const std::string& prompt, const std::string& title) = 0;
    // A remark about the input that does not stop its load: what a drawing left out.
    virtual void ShowNotice(const std::string& text) = 0;
    // A line that tells how many rules of the format the loaded file breaks, with a way to
    // see the findings and to save a repaired copy; none while rulesBroken is 0.
    virtual void ShowFindings(const FileFindings& findings) = 0;
    // Runs task on the window's thread when it next handles events. The one call that may
    // come from another thread.
    virtual void Post(std::function<void()> task) = 0;
    // The chosen path, or nothing when the user cancelled. The save dialog offers each of
    // filters; the chosen path is what decides what is written.
    virtual std::optional<std::string> AskOpenFileName(const FileFilter& filter) = 0;
    virtual std::optional<std::string> AskSaveFileName(std::span<const FileFilter> filters) = 0;
    // How the drawing being opened is to become laser points, last offered first; nothing
    // when the user cancelled, and the drawing is then not opened.
    virtual std::optional<paths::PathOptions> AskDrawingOptions(
        const paths::PathOptions& last) = 0;
    // The text to open as the input, last offered first, in one of fonts; nothing when the
    // user cancelled.
    virtual std::optional<TextInput> AskText(
        const TextInput& last, std::span<const std::string> fonts) = 0;
    // The name of a repaired copy of the input, suggested is offered first.
    virtual std::optional<std::string> AskFixedFileName(const std::string& suggested) = 0;
    // Tells told and asks whether the repaired copy just saved is to be opened in place of the
    // loaded file: true for "Open", false for "Keep this file".
    virtual bool AskOpenRepairedCopy(const std::string& told) = 0;

    // The clock that paces the previews, and a wait on it until `when`; no events are
    // handled during the wait.
    using Clock = std::chrono::steady_clock;
    virtual Clock::time_point Now() = 0;
    virtual void WaitUntil(Clock::time_point when) = 0;

    // How long the window takes to show a change, a refresh of its screen: an export shows
    // no more than a frame in that time, and pumps events as often (SavePacer). Nothing:
    // every frame is shown.
    virtual Clock::duration RefreshInterval() { return {}; }
};

}  // namespace orbivane
