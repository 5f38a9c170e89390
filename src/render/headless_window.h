#pragma once

#include <chrono>
#include <string>

#include "tool/window_port.h"

namespace orbivane {

// The window of the batch command: the dialogs answer with the paths of the command line,
// nothing is drawn, the progress goes to standard error when asked to, and the last
// message is kept for the command to print.
class HeadlessWindow : public WindowPort {
public:
    HeadlessWindow(std::string inputPath, std::string outputPath, bool showProgress);

    void PumpEvents() override { }
    void SetEnabled(Control, bool) override { }
    void ShowInputPath(const std::string&) override { }
    void ShowFrameCounter(const std::string&) override { }
    void ShowProgress(const std::string& text) override;
    void ShowPreviewRunning(bool) override { }
    void ClearPreview() override { }
    void ShowView(const ProjectedView&) override { }
    // The batch command sends without the window's output.
    void ShowLaserStopped(const std::string&) override { }
    // The command's own line tells what was written.
    void ShowSaved(const std::string&) override { }
    void ShowFrameNote(const std::string&) override { }
    void ShowMessage(const std::string& prompt, const std::string& title) override;
    // On standard error at once: the command goes on.
    void ShowNotice(const std::string& text) override;
    // The batch command checks with --check, never beside a load.
    void ShowFindings(const FileFindings&) override { }
    void Post(std::function<void()>) override { }
    std::optional<std::string> AskOpenFileName(const FileFilter&) override { return inputPath_; }
    std::optional<std::string> AskSaveFileName(std::span<const FileFilter>) override
    {
        return outputPath_;
    }
    // The command line's options, which the settings hold.
    std::optional<paths::PathOptions> AskDrawingOptions(const paths::PathOptions& last) override
    {
        return last;
    }
    // The command line's text, which the settings hold.
    std::optional<TextInput> AskText(const TextInput& last, std::span<const std::string>) override
    {
        return last;
    }
    std::optional<std::string> AskFixedFileName(const std::string&) override
    {
        return outputPath_;
    }
    // --fix writes the copy alone.
    bool AskOpenRepairedCopy(const std::string&) override { return false; }
    // Nothing is previewed here, so nothing waits.
    Clock::time_point Now() override { return Clock::now(); }
    void WaitUntil(Clock::time_point) override { }
    // The progress is shown no oftener than this anyway.
    Clock::duration RefreshInterval() override;

    // One line for the user: the last message, naming the input where the text does not.
    const std::string& Message() const { return message_; }
    void EndProgress();
    // A line for the user on standard error, on a line of its own below the progress.
    void Tell(const std::string& text);

private:
    std::string inputPath_;
    std::string outputPath_;
    bool showProgress_;
    bool progressShown_ = false;
    std::chrono::steady_clock::time_point lastProgress_ {};
    std::string message_;
};

}  // namespace orbivane
