#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "idn/endpoint.h"
#include "idn/laser_stream.h"
#include "idn/services.h"
#include "rotation/view_lines.h"

namespace orbivane {

// The unit and the laser projector service that the output goes to; service 0 is the
// unit's default one.
struct LaserTarget {
    idn::Endpoint unit;
    uint8_t serviceId = 0;
    std::string unitName {};  // what the unit calls itself, where it answered a scan

    bool operator==(const LaserTarget&) const = default;
};

// A frame sent, by what the window calls it ("frame 12", "the picture").
struct SentFrame {
    std::string name;
    size_t points = 0;
};

// The period at which the picture that stands is sent again: one frame time.
std::chrono::microseconds RepeatPeriod(int framesPerSecond);

// The window's laser output. It follows the preview area whether armed or not, and while
// armed the laser shows what the area shows: each view as it is drawn, and between views the
// picture that stands, sent again at the frame rate. Nothing is sent unless it is armed.
class LaserOutput {
public:
    bool Armed() const { return stream_ != nullptr; }
    const std::optional<LaserTarget>& Target() const { return target_; }
    // The service the output goes to, as the unit's service map named it when armed.
    const idn::StreamService& Service() const { return service_; }
    // The frame of the most points sent since armed: the one drawn the fewest times a second.
    const std::optional<SentFrame>& LargestFrame() const { return largest_; }

    // Asks the unit's service map, then starts the stream and sends the picture that stands;
    // a stop signal closes it first from then on. Throws idn::NetworkError, also when the
    // unit lacks the target's service: it is then not armed, nothing stays open, and nothing
    // was sent but the question.
    void Arm(const LaserTarget& target, int scanRate, int framesPerSecond,
        idn::StreamTiming timing = {});
    // Blanks the laser and closes the channel; does nothing when not armed.
    void Disarm() noexcept;

    // The picture that stands is this view from now on.
    void Show(const ProjectedView& view);
    // The area was cleared: the picture that stands is dark until the next view.
    void Clear();
    // What the views shown from now on are called.
    void NameViews(std::string name) { viewName_ = std::move(name); }
    void SetScanRate(int pointsPerSecond);
    void SetFrameRate(int framesPerSecond);

    // Why the output stopped on its own since it was armed (the unit went silent, the network
    // failed), once: it is then disarmed. Nothing while it runs or was disarmed by the user.
    std::optional<std::string> TakeFailure();

private:
    void Send();

    std::vector<idn::LaserSample> picture_;
    std::string viewName_ = "the picture";
    std::optional<LaserTarget> target_;
    idn::StreamService service_;
    std::optional<SentFrame> largest_;
    std::unique_ptr<idn::LaserStream> stream_;
    std::optional<std::string> failure_;
};

}  // namespace orbivane
