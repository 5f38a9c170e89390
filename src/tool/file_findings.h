#pragma once

// The check of a loaded file against the rules of the format, on a thread of its own, so
// that the window can tell what the file breaks without the load waiting for it.

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace orbivane {

struct FileFindings {
    int rulesBroken = 0;  // each rule counted once; 0: the file conforms
    std::vector<std::string> lines;  // as --check tells them, without the file's name

    bool operator==(const FileFindings&) const = default;
};

class FindingsCheck {
public:
    FindingsCheck() = default;
    ~FindingsCheck() { Stop(); }
    FindingsCheck(const FindingsCheck&) = delete;
    FindingsCheck& operator=(const FindingsCheck&) = delete;

    // Stops a check that runs, then checks the file at path on a thread, which hands the
    // findings to done when the check completes; a stopped check hands over nothing. A file
    // that cannot be read to its end gives the findings before the failure and its reason.
    void Start(const std::string& path, std::function<void(FileFindings)> done);

    // Asks a running check to end, at its next section, and waits for it.
    void Stop();

    // Waits for the check to complete.
    void Wait();

private:
    std::atomic<bool> stop_ {false};
    std::thread thread_;
};

}  // namespace orbivane
