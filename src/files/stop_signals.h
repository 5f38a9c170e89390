#pragma once

#include <signal.h>

#include <string>

namespace orbivane {

// Makes SIGINT, SIGTERM, SIGHUP and SIGPIPE end the program cleanly: the temporary files of
// unfinished outputs are removed, one line on standard error says what stopped it, and the
// program dies of the same signal, so that a shell sees 128 + its number. A signal that was
// ignored when the program started (nohup) stays ignored. SIGXFSZ is ignored, so that a
// file-size limit fails a write with EFBIG like any full disk instead of killing silently.
//
// Once an output is in place a stop has nothing left to undo, and ending with 128 + N would
// tell a script that the save failed though the file is written. From the rename on a stop
// is passed over, and the save finishes as a completed save: what then follows is afterSave.
enum class AfterSave {
    kFinishProgram,  // the program ends with its save: it finishes as it would, stop or not
    kEndAfterCommit,  // a stop passed over ends the program, with status 0, once the commit ends
};

// Call once, early in main, with the name the message starts with.
void InstallStopHandlers(const char* programName, AfterSave afterSave);

// What a stop does before anything else, such as blanking a laser, or nothing; it runs in the
// signal handler, so it must be safe there.
using StopAction = void (*)() noexcept;
void SetFirstStopAction(StopAction action) noexcept;

// While alive, the stop signals wait in this thread, so that a temporary file made and
// listed under it cannot be left behind by a stop in between.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// Lists a temporary file for removal by a stop; returns its slot, or -1 when the list is
// full (the file is then left by a stop, and nothing else changes).
int ListTemporary(const std::string& path) noexcept;
// Takes a file off the list once it is removed or renamed.
void UnlistTemporary(int slot) noexcept;

// Called with the stop signals held, right after the rename that put an output in place: a
// stop from here on is passed over.
void NoteOutputInPlace() noexcept;
// Called when the commit of an output that was put in place ends, whether or not it failed
// after the rename; with AfterSave::kEndAfterCommit, stops are no longer passed over, and a
// stop that was ends the program with status 0.
void EndOfCommit() noexcept;

}  // namespace orbivane
