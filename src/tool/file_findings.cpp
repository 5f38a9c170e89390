/*
 * Checks a file on a worker thread and passes the grouped findings to a callback. Start ends any
 * earlier check first, and one atomic flag both interrupts the worker and suppresses its callback.
 */
#include "tool/file_findings.h"

#include "ilda/conformance.h"
#include "ilda/errors.h"
#include "ilda/finding_groups.h"

namespace orbivane {

namespace {

FileFindings Check(const std::string& path, const std::atomic<bool>& stop)
{
    FindingGroups groups;
    std::string failure;
    try {
        InputFile input(path);
        CheckConformance(input, [&](const Finding& finding) { groups.Add(finding); }, &stop);
    } catch (const RunTimeFailure& error) {
        failure = error.what();
    }
    // The reason for a failure goes in as the last line and does not count as a broken rule.
    FileFindings findings {groups.RulesBroken(), groups.Lines()};
    if (!failure.empty())
        findings.lines.push_back(failure);
    return findings;
}

}  // namespace

void FindingsCheck::Start(const std::string& path, std::function<void(FileFindings)> done)
{
    Stop();
    // Cleared only after Stop has joined the old thread, which might otherwise miss the request to
    // end.
    stop_ = false;
    thread_ = std::thread([this, path, done = std::move(done)] {
        FileFindings findings = Check(path, stop_);
        // done runs on the worker thread, so it must not call Start, Stop or Wait here: a thread
        // cannot join itself.
        if (!stop_)
            done(std::move(findings));
    });
}

void FindingsCheck::Stop()
{
    stop_ = true;
    Wait();
}

void FindingsCheck::Wait()
{
    if (thread_.joinable())
        thread_.join();
}

}  // namespace orbivane
