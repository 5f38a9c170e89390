#pragma once

#include "tool/laser_output.h"
#include "tool/window_port.h"

namespace orbivane {

// The window as the commands see it: every call goes to the window, and what the preview
// area is shown goes to the laser output too, so that every view drawn, by whichever
// command, is the laser's. A failure of the output comes to light at the next view or event
// pump, which tells the window once the output is disarmed.
class LaserMirror : public WindowPort {
public:
    LaserMirror(WindowPort& window, LaserOutput& laser) : window_(window), laser_(laser) { }

    void PumpEvents() override;
    void SetEnabled(Control control, bool enabled) override { window_.SetEnabled(control, enabled); }
    void ShowInputPath(const std::string& path) override { window_.ShowInputPath(path); }
    void ShowFrameCounter(const std::string& text) override { window_.ShowFrameCounter(text); }
    // The number a progress tells is that of the views that follow it.
    void ShowProgress(const std::string& text) override;
    void ShowPreviewRunning(bool running) override { window_.ShowPreviewRunning(running); }
    void ClearPreview() override;
    void ShowView(const ProjectedView& view) override;
    void ShowLaserStopped(const std::string& why) override { window_.ShowLaserStopped(why); }
    void ShowSaved(const std::string& path) override { window_.ShowSaved(path); }
    void ShowFrameNote(const std::string& note) override { window_.ShowFrameNote(note); }
    void ShowMessage(const std::string& prompt, const std::string& title) override
    {
        window_.ShowMessage(prompt, title);
    }
    void ShowNotice(const std::string& text) override { window_.ShowNotice(text); }
    void ShowFindings(const FileFindings& findings) override { window_.ShowFindings(findings); }
    void Post(std::function<void()> task) override { window_.Post(std::move(task)); }
    std::optional<std::string> AskOpenFileName(const FileFilter& filter) override
    {
        return window_.AskOpenFileName(filter);
    }
    std::optional<std::string> AskSaveFileName(std::span<const FileFilter> filters) override
    {
        return window_.AskSaveFileName(filters);
    }
    std::optional<paths::PathOptions> AskDrawingOptions(const paths::PathOptions& last) override
    {
        return window_.AskDrawingOptions(last);
    }
    std::optional<TextInput> AskText(
        const TextInput& last, std::span<const std::string> fonts) override
    {
        return window_.AskText(last, fonts);
    }
    std::optional<std::string> AskFixedFileName(const std::string& suggested) override
    {
        return window_.AskFixedFileName(suggested);
    }
    bool AskOpenRepairedCopy(const std::string& told) override
    {
        return window_.AskOpenRepairedCopy(told);
    }
    Clock::time_point Now() override { return window_.Now(); }
    void WaitUntil(Clock::time_point when) override { window_.WaitUntil(when); }
    Clock::duration RefreshInterval() override { return window_.RefreshInterval(); }

    // Tells the window when the output stopped on its own.
    void CheckLaser();

private:
    WindowPort& window_;
    LaserOutput& laser_;
};

}  // namespace orbivane
