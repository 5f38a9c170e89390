/*
 * Implements WindowPort so that commands can run without a window: the display calls have empty
 * bodies and the questions return at once. The two constructor paths answer the file questions,
 * the drawing and text questions give back what they were offered, and opening a repaired copy is
 * declined. What a display call is given is not recorded, so a failure that a command reports only
 * through a message cannot be learned from this object.
 */
#pragma once

#include <optional>
#include <string>

#include "tool/window_port.h"

namespace orbivane::bench {

// A window that does nothing and answers the dialogs with fixed paths, so that a benchmark
// times the commands' own work.
class QuietWindow : public WindowPort {
public:
    QuietWindow(std::string openPath, std::string savePath)
        : openPath_(std::move(openPath)), savePath_(std::move(savePath))
    {
    }

    void PumpEvents() override { }
    void SetEnabled(Control, bool) override { }
    void ShowInputPath(const std::string&) override { }
    void ShowFrameCounter(const std::string&) override { }
    void ShowProgress(const std::string&) override { }
    void ShowPreviewRunning(bool) override { }
    void ClearPreview() override { }
    void ShowView(const ProjectedView&) override { }
    void ShowLaserStopped(const std::string&) override { }
    void ShowSaved(const std::string&) override { }
    void ShowFrameNote(const std::string&) override { }
    void ShowMessage(const std::string&, const std::string&) override { }
    void ShowNotice(const std::string&) override { }
    void ShowFindings(const FileFindings&) override { }
    // The work is dropped, not queued, so whatever a command posts never runs here.
    void Post(std::function<void()>) override { }
    std::optional<std::string> AskOpenFileName(const FileFilter&) override { return openPath_; }
    std::optional<std::string> AskSaveFileName(std::span<const FileFilter>) override
    {
        return savePath_;
    }
    std::optional<paths::PathOptions> AskDrawingOptions(const paths::PathOptions& last) override
    {
        return last;
    }
    std::optional<TextInput> AskText(const TextInput& last, std::span<const std::string>) override
    {
        return last;
    }
    // Shares savePath_ with AskSaveFileName, so both kinds of save go to the same file.
    std::optional<std::string> AskFixedFileName(const std::string&) override { return savePath_; }
    bool AskOpenRepairedCopy(const std::string&) override { return false; }
    // Nothing is previewed here, so nothing waits.
    Clock::time_point Now() override { return Clock::now(); }
    void WaitUntil(Clock::time_point) override { }

private:
    std::string openPath_;
    std::string savePath_;
};

}  // namespace orbivane::bench
