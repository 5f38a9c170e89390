#include "export/frame_pipeline.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <span>
#include <system_error>

#include "export/ilda_sink.h"
#include "files/stop_signals.h"
#include "ilda/layout.h"
#include "rotation/projection.h"
#include "tool/draw_view.h"

namespace orbivane {

namespace {

// Below this many bytes an export is over before threads would pay for their start.
constexpr uint64_t kSmallestPipelined = 1 << 20;

// The frames waiting for a worker that wake one: it turns them one after the other.
constexpr int64_t kFramesPerWake = 2;

// How long the calling thread waits for half the slots to come free before it takes one.
constexpr std::chrono::milliseconds kLongestBatchWait {20};

// The view of the frame in the store turned by angle degrees about the pivots: at full
// resolution the turn that is written, into room, else the 8-bit projection.
ProjectedView Project(
    FrameStore& store, FullView* room, float angle, uint8_t direction, const Pivots& pivots)
{
    if (room != nullptr)
        return ProjectFullView(store, *room, angle, direction, pivots.full);
    return ProjectView(store, angle, direction, pivots.offset);
}

// The same, shown in the window.
ProjectedView Draw(FrameStore& store, WindowPort& window, FullView* room, float angle,
    uint8_t direction, const Pivots& pivots)
{
    if (room != nullptr)
        return DrawFullView(store, window, *room, angle, direction, pivots.full);
    return DrawView(store, window, angle, direction, pivots.offset);
}

// Points 1 to count of one of the store's arrays.
template <typename T>
void CopyPoints(const FrameStore::Points<T>& from, FrameStore::Points<T>& to, int32_t count)
{
    std::copy_n(from.begin() + 1, count, to.begin() + 1);
}

// The sections made in memory put into the output as the writer puts them there itself:
// each header byte by byte, the rest of the section in one piece. So the output's buffer is
// written out at the same bytes as when the sections are written straight into it.
void PutSections(ByteSink& output, std::span<const uint8_t> bytes, std::span<const size_t> starts)
{
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
        const std::span<const uint8_t> section = bytes.subspan(starts[i], end - starts[i]);
        const size_t header = std::min(section.size(), layout::kHeaderSize);
        output.PutBytes(section.first(header));
        const std::span<const uint8_t> rest = section.subspan(header);
        if (!rest.empty())
            std::copy(rest.begin(), rest.end(), output.Reserve(rest.size()));
    }
}

}  // namespace

// A frame on its way through the pipeline: its points and parameters as the calling thread
// gave them, the palettes before it and, once turned, its view and its sections.
struct FramePipeline::Slot {
    FrameStore store {};
    std::unique_ptr<FullView> room;  // for a full-resolution export
    float angle = 0.0f;
    uint8_t direction = 0;
    int32_t index = 0;
    int32_t total = 0;
    // The view as shown, with the projection before the writer clamps it in the store.
    ProjectedView view;
    FrameStore::Points<int16_t> viewX {};
    FrameStore::Points<int16_t> viewY {};
    MemorySink bytes;
    std::vector<size_t> sectionStarts;
    bool holdsTheStore = false;  // its points are those of a Store source
    SectionCopy copy;
    bool fromCopy = false;  // its points are to be stored from copy
    // Guarded by the pipeline's mutex.
    bool done = false;  // turned and encoded, or failed
    std::exception_ptr failure;
};

FramePipeline::FramePipeline(OutputFile& output, WindowPort& window, FrameSink& sink, Source source,
    const Pivots& pivots, bool fullResolution, int workers)
    : output_(output), window_(window), sink_(sink), source_(source), pivots_(pivots),
      fullResolution_(fullResolution)
{
    if (workers <= 0) {
        if (fullResolution)
            room_ = std::make_unique<FullView>();
        return;
    }
    // Enough frames in flight that every worker has one while the writer and the window
    // each hold another, and that the threads wake for several frames at a time.
    slots_.resize(2 * static_cast<size_t>(workers) + 6);
    for (auto& slot : slots_) {
        slot = std::make_unique<Slot>();
        if (fullResolution)
            slot->room = std::make_unique<FullView>();
    }
    try {
        // The threads start with the stop signals held, and keep them so: a stop is taken on
        // the thread that runs the export, as without them.
        const StopSignalsHeld held;
        threads_.emplace_back([this] { RunWriter(); });
        for (int i = 0; i < workers; ++i)
            threads_.emplace_back([this] { RunWorker(); });
    } catch (const std::system_error&) {
        // No threads to be had: the frames are written without them.
        Stop();
        threads_.clear();
        slots_.clear();
        stopping_ = false;
        if (fullResolution)
            room_ = std::make_unique<FullView>();
    }
}

FramePipeline::~FramePipeline()
{
    BringStoreUpToDate();
    Stop();
}

void FramePipeline::Stop() noexcept
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workPut_.notify_all();
    nextDone_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable())
            thread.join();
    }
}

void FramePipeline::PutPalette(const Palette& palette)
{
    if (slots_.empty()) {
        sink_.Palette(palette);
        return;
    }
    paletteStarts_.push_back(palettes_.Size());
    IldaSink(palettes_).Palette(palette);
}

void FramePipeline::PutFrame(
    FrameStore& store, float angle, uint8_t direction, int32_t index, int32_t total)
{
    if (slots_.empty()) {
        const ProjectedView view = Draw(store, window_, room_.get(), angle, direction, pivots_);
        sink_.Frame({store, view, room_.get(), index, total});
        return;
    }
    WaitForSlot(put_);
    Slot& slot = SlotOf(put_);
    if (behindStore_ != nullptr) {
        // The frame in the store is the last one copied, which the store lacks.
        slot.copy = SlotOf(lastCopied_).copy;
        PutCopiedFrame(store, angle, direction, index, total);
        return;
    }
    Fill(slot, store, angle, direction, index, total);
    Put(slot);
}

SectionCopy& FramePipeline::NextCopy()
{
    WaitForSlot(put_);
    return SlotOf(put_).copy;
}

void FramePipeline::PutCopiedFrame(
    FrameStore& store, float angle, uint8_t direction, int32_t index, int32_t total)
{
    Slot& slot = SlotOf(put_);
    if (slot.copy.count == 0) {
        PutFrame(store, angle, direction, index, total);  // the frame before it again
        return;
    }
    FillParameters(slot, angle, direction, index, total);
    slot.holdsTheStore = false;
    slot.fromCopy = true;
    behindStore_ = &store;
    lastCopied_ = put_;
    Put(slot);
}

void FramePipeline::BringStoreUpToDate()
{
    if (behindStore_ == nullptr)
        return;
    StoreSection(SlotOf(lastCopied_).copy, *behindStore_);
    behindStore_ = nullptr;
}

// The slot handed to the workers.
void FramePipeline::Put(Slot& slot)
{
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        slot.done = false;
        slot.failure = nullptr;
        ++put_;
        wake = put_ - taken_ >= kFramesPerWake;
    }
    if (wake)
        workPut_.notify_one();
}

// Only what the turn, the view and the writer read of the store is copied, and of a Store
// source only once into each slot.
void FramePipeline::Fill(Slot& slot, const FrameStore& store, float angle, uint8_t direction,
    int32_t index, int32_t total)
{
    FillParameters(slot, angle, direction, index, total);
    slot.fromCopy = false;
    if (slot.holdsTheStore)
        return;
    slot.holdsTheStore = source_ == Source::Store;
    FrameStore& to = slot.store;
    const int32_t count = std::max<int16_t>(store.PointCount, 0);
    CheckPointIndex(count);
    to.PointCount = store.PointCount;
    to.TrueColour = store.TrueColour;
    CopyPoints(store.PointX, to.PointX, count);
    CopyPoints(store.PointY, to.PointY, count);
    CopyPoints(store.PointZ, to.PointZ, count);
    CopyPoints(store.PointStatus, to.PointStatus, count);
    // The colours for the view, and for the records of a true-colour frame.
    CopyPoints(store.PointRed, to.PointRed, count);
    CopyPoints(store.PointGreen, to.PointGreen, count);
    CopyPoints(store.PointBlue, to.PointBlue, count);
    if (!store.TrueColour)
        CopyPoints(store.PointColor, to.PointColor, count);
    if (fullResolution_) {
        CopyPoints(store.FullX, to.FullX, count);
        CopyPoints(store.FullY, to.FullY, count);
        CopyPoints(store.FullZ, to.FullZ, count);
    }
}

// The frame's turn and place, and the palettes waiting for it.
void FramePipeline::FillParameters(
    Slot& slot, float angle, uint8_t direction, int32_t index, int32_t total)
{
    slot.angle = angle;
    slot.direction = direction;
    slot.index = index;
    slot.total = total;
    slot.bytes.Clear();
    slot.bytes.PutBytes(palettes_.Bytes());
    slot.sectionStarts = paletteStarts_;
    palettes_.Clear();
    paletteStarts_.clear();
}

// On a worker: the frame projected for its view and turned and encoded for the output.
void FramePipeline::Turn(Slot& slot)
{
    FrameStore& store = slot.store;
    if (slot.fromCopy)
        StoreSection(slot.copy, store);
    slot.view = Project(store, slot.room.get(), slot.angle, slot.direction, pivots_);
    const size_t points = slot.view.screenX.size();
    std::copy(slot.view.screenX.begin(), slot.view.screenX.end(), slot.viewX.begin());
    std::copy(slot.view.screenY.begin(), slot.view.screenY.end(), slot.viewY.begin());
    slot.view.screenX = std::span(slot.viewX).first(points);
    slot.view.screenY = std::span(slot.viewY).first(points);
    slot.sectionStarts.push_back(slot.bytes.Size());
    IldaSink(slot.bytes).Frame({store, slot.view, slot.room.get(), slot.index, slot.total});
}

void FramePipeline::Write(const Slot& slot)
{
    PutSections(output_, slot.bytes.Bytes(), slot.sectionStarts);
}

void FramePipeline::RunWorker()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        workPut_.wait(lock, [this] { return stopping_ || finishing_ || taken_ < put_; });
        if (stopping_ || taken_ == put_)
            return;
        const int64_t frame = taken_++;
        Slot& slot = SlotOf(frame);
        lock.unlock();
        std::exception_ptr failure;
        try {
            Turn(slot);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        slot.done = true;
        slot.failure = failure;
        if (frame == written_)
            nextDone_.notify_one();
    }
}

void FramePipeline::RunWriter()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        nextDone_.wait(lock, [this] {
            return stopping_ || (finishing_ && written_ == put_) ||
                (written_ < put_ && SlotOf(written_).done);
        });
        if (stopping_ || written_ == put_)
            return;
        const Slot& slot = SlotOf(written_);
        std::exception_ptr failure = slot.failure;
        const uint64_t turned = TurnedBytesAhead();
        lock.unlock();
        if (!failure) {
            try {
                output_.ClaimRoom(output_.Position() + turned);
                Write(slot);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        lock.lock();
        if (failure) {
            // Nothing is written past the frame that failed.
            failure_ = failure;
            slotsFree_.notify_one();
            return;
        }
        ++written_;
        if (callerWaits_ && written_ >= callerTarget_)
            slotsFree_.notify_one();
    }
}

// The bytes of the frames from the next one to write on that are turned without a failure,
// which are sure to be written unless a write fails.
uint64_t FramePipeline::TurnedBytesAhead() const
{
    uint64_t bytes = 0;
    for (int64_t frame = written_; frame < put_; ++frame) {
        const Slot& slot = SlotOf(frame);
        if (!slot.done || slot.failure)
            break;
        bytes += slot.bytes.Size();
    }
    return bytes;
}

// The frames whose turn is done, shown in their order; the lock is let go while the window
// draws.
void FramePipeline::ShowReadyViews(std::unique_lock<std::mutex>& lock)
{
    while (viewed_ < put_ && SlotOf(viewed_).done) {
        const Slot& slot = SlotOf(viewed_);
        const bool failed = slot.failure != nullptr;
        lock.unlock();
        if (!failed) {
            window_.ClearPreview();
            window_.ShowView(slot.view);
        }
        lock.lock();
        ++viewed_;
    }
}

void FramePipeline::ThrowFailure()
{
    std::exception_ptr failure;
    {
        const std::lock_guard lock(mutex_);
        failure = failure_;
    }
    if (failure)
        std::rethrow_exception(failure);
}

bool FramePipeline::WaitUntilWritten(
    std::unique_lock<std::mutex>& lock, int64_t frames, std::chrono::milliseconds longest)
{
    // No frame waits for a worker while this thread sleeps.
    if (taken_ < put_)
        workPut_.notify_all();
    const bool bounded = longest != std::chrono::milliseconds::max();
    const auto deadline = std::chrono::steady_clock::now() + (bounded ? longest : longest.zero());
    while (!failure_ && written_ < frames) {
        callerTarget_ = frames;
        callerWaits_ = true;
        bool late = false;
        if (bounded)
            late = slotsFree_.wait_until(lock, deadline) == std::cv_status::timeout;
        else
            slotsFree_.wait(lock);
        callerWaits_ = false;
        if (late)
            return false;
    }
    return true;
}

// The slot of a frame is free once the frame that used it before is written and shown; a
// frame written is turned, so its view can be shown. A full pipeline is waited for until
// half its slots are free, so that the calling thread is not woken for every frame, but
// where the output is slow only for a while, and then until one is: the calling thread goes
// back to the window within about a frame's write, as it does without workers.
void FramePipeline::WaitForSlot(int64_t frame)
{
    const auto slots = static_cast<int64_t>(slots_.size());
    const int64_t before = frame - slots;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (failure_) {
            lock.unlock();
            ThrowFailure();
        }
        ShowReadyViews(lock);
        if (before < 0 || (written_ > before && viewed_ > before))
            return;
        if (!WaitUntilWritten(lock, before + 1 + slots / 2, kLongestBatchWait))
            WaitUntilWritten(lock, before + 1);
    }
}

void FramePipeline::Drain()
{
    if (slots_.empty())
        return;
    std::unique_lock lock(mutex_);
    WaitUntilWritten(lock, put_);
    ShowReadyViews(lock);
    lock.unlock();
    ThrowFailure();
}

void FramePipeline::Finish(FrameStore& store)
{
    if (slots_.empty())
        return;
    {
        std::unique_lock lock(mutex_);
        finishing_ = true;
        workPut_.notify_all();
        nextDone_.notify_all();
        WaitUntilWritten(lock, put_);
        ShowReadyViews(lock);
    }
    ThrowFailure();
    for (std::thread& thread : threads_)
        thread.join();
    BringStoreUpToDate();
    // Palettes behind the last frame; the output is the calling thread's again.
    PutSections(output_, palettes_.Bytes(), paletteStarts_);
    palettes_.Clear();
    paletteStarts_.clear();
    if (put_ == 0)
        return;
    const Slot& last = SlotOf(put_ - 1);
    const int32_t count = std::max<int16_t>(last.store.PointCount, 0);
    CopyPoints(last.store.ScreenX, store.ScreenX, count);
    CopyPoints(last.store.ScreenY, store.ScreenY, count);
}

int PipelineWorkersFor(uint64_t bytes)
{
    if (bytes < kSmallestPipelined)
        return 0;
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof usable, &usable) != 0)
        return 0;
    const int processors = CPU_COUNT(&usable);
    return processors <= 1 ? 0 : std::min(processors, FramePipeline::kMostWorkers);
}

}  // namespace orbivane
