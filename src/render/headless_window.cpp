/*
 * Progress is rewritten in place on one line of standard error, notices get lines of their own,
 * and a message is only stored. progressShown_ marks that line as open, so EndProgress, which Tell
 * calls first, ends it just once.
 */
#include "render/headless_window.h"

#include <cstdio>

namespace orbivane {

namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(100);

}  // namespace

HeadlessWindow::HeadlessWindow(std::string inputPath, std::string outputPath, bool showProgress)
    : inputPath_(std::move(inputPath)), outputPath_(std::move(outputPath)),
      showProgress_(showProgress)
{
}

void HeadlessWindow::ShowProgress(const std::string& text)
{
    if (!showProgress_)
        return;
    const auto now = std::chrono::steady_clock::now();
    // Text arriving within 100 ms of the last one printed is dropped, possibly the final frame's
    // too.
    if (now - lastProgress_ < kProgressInterval)
        return;
    lastProgress_ = now;
    // The trailing spaces overwrite up to three characters left by a longer text.
    std::fprintf(stderr, "\rframe %s   ", text.c_str());
    progressShown_ = true;
}

WindowPort::Clock::duration HeadlessWindow::RefreshInterval()
{
    return kProgressInterval;
}

void HeadlessWindow::EndProgress()
{
    if (progressShown_)
        std::fputs("\n", stderr);
    progressShown_ = false;
}

void HeadlessWindow::Tell(const std::string& text)
{
    EndProgress();
    std::fprintf(stderr, "orbivane-render: %s.\n", text.c_str());
}

void HeadlessWindow::ShowNotice(const std::string& text)
{
    Tell(text);
}

void HeadlessWindow::ShowMessage(const std::string& prompt, const std::string& title)
{
    // The refusals of colour tables are fixed German texts that do not name the file.
    message_ = title == "Uuuuups!" ? "\"" + inputPath_ + "\": " + prompt : prompt;
}

}  // namespace orbivane
