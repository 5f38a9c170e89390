#pragma once

// A window double for the commands: it answers the dialogs from a script, runs scripted
// clicks inside chosen event pumps and records what the commands showed.

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "rotation/view_lines.h"
#include "tool/window_port.h"

namespace orbivane::testing {

struct Line {
    int x1, y1, x2, y2;
    bool operator==(const Line&) const = default;
};

inline void PrintTo(const Line& line, std::ostream* out)
{
    *out << "(" << line.x1 << "," << line.y1 << ")-(" << line.x2 << "," << line.y2 << ")";
}

// The controls whose text the commands set, as the window shows them.
enum class Shown { Label1, Label9, Label10, cmdPreview };

struct Message {
    std::string prompt;
    std::string title;
};

class ScriptedWindow : public WindowPort {
public:
    // Runs action inside the n-th event pump, counted from 1 over the double's life.
    void OnPump(int n, std::function<void()> action)
    {
        pumpActions_[n].push_back(std::move(action));
    }

    // Runs action inside every event pump from now on.
    void OnEveryPump(std::function<void()> action) { everyPump_ = std::move(action); }

    // A click the way the desktop delivers it: a disabled control takes none.
    void Click(Control control, const std::function<void()>& handler)
    {
        if (Takes(control))
            handler();
        else
            refusedClicks.push_back(control);
    }

    bool Takes(Control control) const { return IsEnabled(control); }

    bool IsEnabled(Control control) const
    {
        const auto it = enabled.find(control);
        return it == enabled.end() || it->second;
    }

    std::string Caption(Shown control) const
    {
        const auto it = captions.find(control);
        return it == captions.end() || it->second.empty() ? std::string() : it->second.back();
    }

    void PumpEvents() override
    {
        ++pumps;
        pumpedAt.push_back(now);
        const auto actions = pumpActions_.find(pumps);
        if (actions != pumpActions_.end())
            for (const auto& action : actions->second)
                action();
        if (everyPump_)
            everyPump_();
    }

    void SetEnabled(Control control, bool on) override { enabled[control] = on; }

    void ShowInputPath(const std::string& path) override
    {
        captions[Shown::Label1].push_back(path.empty() ? "File not selected" : path);
    }

    void ShowFrameCounter(const std::string& text) override
    {
        captions[Shown::Label9].push_back(text);
    }

    void ShowProgress(const std::string& text) override
    {
        captions[Shown::Label10].push_back(text);
    }

    void ShowPreviewRunning(bool running) override
    {
        captions[Shown::cmdPreview].push_back(running ? "Stop" : "Preview");
    }

    void ClearPreview() override
    {
        ++clears;
        picture.clear();
        laserPicture.clear();
        views.emplace_back();
    }

    // Records the view's lines in green, as the window draws them with Colours off, and in the
    // laser's colours, as with Colours on; a shown view takes viewTime on the clock.
    void ShowView(const ProjectedView& view) override
    {
        for (const PreviewLine& line : LinesOfView(view, LineColours::Green)) {
            picture.push_back({line.x1, line.y1, line.x2, line.y2});
            if (!views.empty())
                views.back().push_back(picture.back());
        }
        const auto laser = LinesOfView(view, LineColours::Laser);
        laserPicture.insert(laserPicture.end(), laser.begin(), laser.end());
        shownAt.push_back(now);
        now += viewTime;
    }

    void ShowLaserStopped(const std::string& why) override { laserStops.push_back(why); }

    void ShowSaved(const std::string& path) override { saved.push_back(path); }
    void ShowFrameNote(const std::string& note) override { frameNotes.push_back(note); }

    void ShowMessage(const std::string& prompt, const std::string& title) override
    {
        messages.push_back({prompt, title});
    }

    void ShowNotice(const std::string& text) override { notices.push_back(text); }

    void ShowFindings(const FileFindings& shown) override { findings.push_back(shown); }

    // Kept until RunPosted, as the desktop runs them at its next handling of events.
    void Post(std::function<void()> task) override
    {
        const std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(task));
    }

    // Runs the tasks posted so far, in order.
    void RunPosted()
    {
        std::deque<std::function<void()>> tasks;
        {
            const std::lock_guard lock(postedMutex_);
            tasks.swap(posted_);
        }
        for (const auto& task : tasks)
            task();
    }

    std::optional<std::string> AskOpenFileName(const FileFilter& filter) override
    {
        return Answer(openAnswers, {filter});
    }

    std::optional<std::string> AskSaveFileName(std::span<const FileFilter> offered) override
    {
        return Answer(saveAnswers, {offered.begin(), offered.end()});
    }

    // The options offered are recorded; with no answer scripted, they are taken as offered.
    std::optional<paths::PathOptions> AskDrawingOptions(const paths::PathOptions& last) override
    {
        offeredDrawingOptions.push_back(last);
        if (drawingAnswers.empty())
            return last;
        auto answer = drawingAnswers.front();
        drawingAnswers.pop_front();
        return answer;
    }

    // The text and fonts offered are recorded; with no answer scripted, the text is taken as
    // offered.
    std::optional<TextInput> AskText(
        const TextInput& last, std::span<const std::string> fonts) override
    {
        offeredTexts.push_back(last);
        offeredFonts.emplace_back(fonts.begin(), fonts.end());
        if (textAnswers.empty())
            return last;
        auto answer = textAnswers.front();
        textAnswers.pop_front();
        return answer;
    }

    std::optional<std::string> AskFixedFileName(const std::string& suggested) override
    {
        suggestedNames.push_back(suggested);
        return Answer(saveAnswers, {kIldaFilter});
    }

    bool AskOpenRepairedCopy(const std::string& told) override
    {
        openCopyQuestions.push_back(told);
        if (openCopyAnswers.empty())
            return false;
        const bool open = openCopyAnswers.front();
        openCopyAnswers.pop_front();
        return open;
    }

    // A clock of its own: it moves only through a wait, a shown view, a look at it (by
    // lookTime) or the test.
    Clock::time_point Now() override
    {
        const Clock::time_point seen = now;
        now += lookTime;
        return seen;
    }
    void WaitUntil(Clock::time_point when) override
    {
        waits.push_back(when - now);
        now = std::max(now, when);
    }

    Clock::duration RefreshInterval() override { return refreshInterval; }

    // Script: what the dialogs answer, in order; nothing means a cancel.
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    // Whether to open a repaired copy; none left: "Keep this file".
    std::deque<bool> openCopyAnswers;
    std::deque<std::optional<paths::PathOptions>> drawingAnswers;
    std::deque<std::optional<TextInput>> textAnswers;

    // Record.
    int pumps = 0;
    int clears = 0;
    std::map<Shown, std::vector<std::string>> captions;
    std::map<Control, bool> enabled {{Control::cmdPreview, false}, {Control::cmdSave, false}};
    std::vector<Line> picture;  // the lines drawn since the last clear
    std::vector<std::vector<Line>> views;  // the lines drawn after each clear
    std::vector<Message> messages;
    std::vector<std::string> notices;
    std::vector<paths::PathOptions> offeredDrawingOptions;
    std::vector<TextInput> offeredTexts;
    std::vector<std::vector<std::string>> offeredFonts;
    std::vector<std::string> laserStops;  // why the laser output stopped, each time
    std::vector<PreviewLine> laserPicture;  // the picture's lines in the laser's colours
    Clock::time_point now {};
    Clock::duration viewTime {};
    Clock::duration lookTime {};
    Clock::duration refreshInterval {};  // none: an export shows every frame
    std::vector<Clock::time_point> pumpedAt;  // when each pump began
    std::vector<Clock::duration> waits;
    std::vector<Clock::time_point> shownAt;  // when each view was shown
    std::vector<std::vector<FileFilter>> filters;  // what each dialog offered
    std::vector<std::string> suggestedNames;  // what each dialog for a repaired copy offered
    std::vector<FileFindings> findings;  // what the findings line was told, in order
    std::vector<Control> refusedClicks;
    std::vector<std::string> saved;  // the paths the status line told saved, in order
    std::vector<std::string> frameNotes;  // the words on frames drawn at rest, "" for none
    std::vector<std::string> openCopyQuestions;  // what each question to open a copy told

private:
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;

    std::optional<std::string> Answer(
        std::deque<std::optional<std::string>>& answers, std::vector<FileFilter> offered)
    {
        filters.push_back(std::move(offered));
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::map<int, std::vector<std::function<void()>>> pumpActions_;
    std::function<void()> everyPump_;
};

}  // namespace orbivane::testing
