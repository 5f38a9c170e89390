#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ilda/file_table.h"
#include "ilda/frame_store.h"
#include "ilda/window_port.h"

namespace orbivane {

inline constexpr char kToolTitle[] = "Orbivane tool";

enum Direction : uint8_t { kRight = 0, kLeft = 1, kDown = 2, kUp = 3 };
enum SourceMode : uint8_t { kLastFrame = 0, kSequence = 1 };

// The four settings and the input path; only the window's handlers write them.
struct Settings {
    int16_t FrameCount = 200;
    uint8_t Revolutions = 1;
    uint8_t Direction = kRight;
    uint8_t SourceMode = kLastFrame;
    std::string InputPath;
};

enum class PreviewPhase { Idle, Starting, Running, Stopping };

// Everything the window object owns for the whole run besides its controls.
class ToolState {
public:
    explicit ToolState(WindowPort& port) : window(port) { }

    // Enabled states and captions go through the window and are remembered, so that a
    // command can put the window back as it found it.
    void SetEnabled(Control control, bool enabled);
    bool IsEnabled(Control control) const;
    void SetCaption(Control control, const std::string& caption);
    std::string Caption(Control control) const;

    WindowPort& window;
    Settings settings;
    FrameStore store;
    FileTable files;
    int16_t PreviewRunning = 0;
    PreviewPhase previewPhase = PreviewPhase::Idle;

private:
    // Preview and Save wait for the first load.
    std::map<Control, bool> enabled_ {{Control::cmdPreview, false}, {Control::cmdSave, false}};
    std::map<Control, std::string> captions_;
};

}  // namespace orbivane
