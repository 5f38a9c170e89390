/*
 * Keeps the picture as laser samples even while no stream exists, so that arming can send it at
 * once. A network failure in a send is stored, which holds back further sends until TakeFailure
 * hands it over and disarms.
 */
#include "tool/laser_output.h"

#include <algorithm>
#include <utility>

#include "tool/laser_frame.h"
#include "tool/laser_on_stop.h"

namespace orbivane {

std::chrono::microseconds RepeatPeriod(int framesPerSecond)
{
    // Whole microseconds, rounded down: 30 frames a second give 33333. Rates below 1 count as 1,
    // so the division is never by zero.
    return std::chrono::microseconds(1000000 / std::max(framesPerSecond, 1));
}

void LaserOutput::Arm(
    const LaserTarget& target, int scanRate, int framesPerSecond, idn::StreamTiming timing)
{
    Disarm();
    failure_.reset();
    largest_.reset();
    target_ = target;
    // A throw here leaves no stream, hence disarmed, though target_ already holds the new target.
    service_ = idn::ServiceForStream(target.unit, target.serviceId);
    stream_ = std::make_unique<idn::LaserStream>(
        target.unit, service_.id, scanRate, RepeatPeriod(framesPerSecond), timing);
    CloseOnStop(stream_.get());
    Send();
}

void LaserOutput::Disarm() noexcept
{
    if (stream_ == nullptr)
        return;
    // The stop handler lets go of the stream before it is closed and destroyed, so it never holds
    // a dead pointer.
    CloseOnStop(nullptr);
    stream_->Close();
    stream_.reset();
}

void LaserOutput::Show(const ProjectedView& view)
{
    LaserFrameOf(view, picture_);
    Send();
}

void LaserOutput::Clear()
{
    picture_.clear();
    if (stream_ != nullptr && !stream_->Failure())
        stream_->Stand(picture_);
}

void LaserOutput::SetScanRate(int pointsPerSecond)
{
    if (stream_ != nullptr)
        stream_->SetScanRate(pointsPerSecond);
}

void LaserOutput::SetFrameRate(int framesPerSecond)
{
    if (stream_ != nullptr)
        stream_->SetRepeatPeriod(RepeatPeriod(framesPerSecond));
}

std::optional<std::string> LaserOutput::TakeFailure()
{
    if (stream_ != nullptr && !failure_)
        failure_ = stream_->Failure();
    if (!failure_)
        return std::nullopt;
    Disarm();
    // Disarm leaves failure_ alone, so the reason survives until this empties it.
    return std::exchange(failure_, std::nullopt);
}

// A failure is kept for TakeFailure: the stream has closed itself.
void LaserOutput::Send()
{
    if (stream_ == nullptr || failure_)
        return;
    try {
        stream_->Show(picture_);
    } catch (const idn::NetworkError& error) {
        failure_ = error.what();
        return;
    }
    if (!largest_ || picture_.size() > largest_->points)
        largest_ = SentFrame {viewName_, picture_.size()};
}

}  // namespace orbivane
