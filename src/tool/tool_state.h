#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "files/input_file.h"
#include "ilda/frame_store.h"
#include "ilda/frames_in_file.h"
#include "tool/drawn_input.h"
#include "tool/file_findings.h"
#include "tool/file_table.h"
#include "tool/laser_mirror.h"
#include "tool/laser_output.h"
#include "tool/settings.h"
#include "tool/window_port.h"

namespace orbivane {

enum class PreviewPhase { Idle, Starting, Running, Stopping };
enum class SavePhase { Idle, Running, Stopping };

// Everything the window object owns for the whole run besides its controls.
class ToolState {
public:
    explicit ToolState(WindowPort& port) : window(port, laser) { }
    // The output is disarmed before anything else goes.
    ~ToolState() { laser.Disarm(); }
    ToolState(const ToolState&) = delete;
    ToolState& operator=(const ToolState&) = delete;

    // Enabled states and the frame counter go through the window and are remembered, so
    // that a command can put the window back as it found it.
    void SetEnabled(Control control, bool enabled);
    bool IsEnabled(Control control) const;
    void ShowFrameCounter(const std::string& text);
    const std::string& FrameCounter() const { return frameCounter_; }
    // The counter back at the frames of the file loaded, once a walk has counted them.
    void ShowLoadedFrames();

    // Off at every start: only the user arms it.
    LaserOutput laser;
    // The unit and service chosen in the Laser row, none at start.
    std::optional<LaserTarget> chosenLaser;
    // The window, the laser output seeing what its preview area is shown.
    LaserMirror window;
    Settings settings;
    FrameStore store;
    FileTable files;
    // Opens the input as input file number 1: the frame of the drawing or text loaded, else
    // the file InputPath names. Throws as FileTable::OpenInput does.
    InputFile& OpenInput();

    // The drawing or text loaded, whose frame stands for the input InputPath tells; nothing
    // while the input is an ILDA file.
    std::optional<DrawnInput> drawing;
    // The frames of the file loaded last; 0 before the first load.
    int32_t loadedFrames = 0;
    // Where each of them begins, and that file as the load found it: while it is unchanged,
    // a frame is read straight from where it begins, and a walk knows the frames at once.
    FrameTable loadedTable;
    FileStamp loadedStamp;
    // The frame of that file that the store holds as a load reads it; kNoFrameHeld once a
    // walk over the file has read other frames into the store, which a One-frame command
    // must then read the chosen frame again for.
    static constexpr int32_t kNoFrameHeld = 0;
    int32_t heldFrame = kNoFrameHeld;
    // Whether the input last opened begins with "ILDA"; failures of one that does not say so.
    bool inputLooksLikeIlda = true;
    int16_t PreviewRunning = 0;
    PreviewPhase previewPhase = PreviewPhase::Idle;
    SavePhase savePhase = SavePhase::Idle;
    // The fewest bytes an export writes with threads beside it; nothing for the exports' own
    // choice. Tests lower it to run the threads on small files.
    std::optional<uint64_t> threadedFrom;

    // A Stop during a save: the export ends at its next look, and nothing is written.
    bool SaveStopAsked() const { return savePhase == SavePhase::Stopping; }

    // Counts the loads that a check followed, so that the findings of a file loaded before
    // are not shown for the one loaded since.
    uint64_t checkedLoads = 0;
    // Its thread reaches the window, so it stops when the state goes, before the window.
    FindingsCheck findingsCheck;

private:
    // Preview and Save wait for the first load.
    std::map<Control, bool> enabled_ {{Control::cmdPreview, false}, {Control::cmdSave, false}};
    std::string frameCounter_;
};

}  // namespace orbivane
