#include "export/frame_pipeline.h"

#include <sched.h>

#include <algorithm>
#include <span>
#include <system_error>

#include "export/ilda_sink.h"
#include "files/stop_signals.h"
#include "ilda/layout.h"
#include "ilda/writer.h"
#include "rotation/projection.h"
#include "tool/draw_view.h"

namespace orbivane {

namespace {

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

// What the turn, the view and the writer read of the frame in a store.
void CopyFrame(const FrameStore& from, FrameStore& to, bool fullResolution)
{
    const int32_t count = std::max<int16_t>(from.PointCount, 0);
    CheckPointIndex(count);
    to.PointCount = from.PointCount;
    to.TrueColour = from.TrueColour;
    CopyPoints(from.PointX, to.PointX, count);
    CopyPoints(from.PointY, to.PointY, count);
    CopyPoints(from.PointZ, to.PointZ, count);
    CopyPoints(from.PointStatus, to.PointStatus, count);
    // The colours for the view, and for the records of a true-colour frame.
    CopyPoints(from.PointRed, to.PointRed, count);
    CopyPoints(from.PointGreen, to.PointGreen, count);
    CopyPoints(from.PointBlue, to.PointBlue, count);
    if (!from.TrueColour)
        CopyPoints(from.PointColor, to.PointColor, count);
    if (fullResolution) {
        CopyPoints(from.FullX, to.FullX, count);
        CopyPoints(from.FullY, to.FullY, count);
        CopyPoints(from.FullZ, to.FullZ, count);
    }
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

// The bytes a frame of count records writes.
size_t FrameBytes(uint8_t formatCode, int32_t count)
{
    return layout::kHeaderSize +
        layout::RecordOf(formatCode).size * static_cast<size_t>(std::max(count, 0));
}

// A view as shown, kept apart from the store it was made of.
struct ViewCopy {
    std::vector<int16_t> x, y;
    std::vector<uint8_t> status, red, green, blue;
    std::vector<int16_t> fullX, fullY;  // the coordinates written, for the laser

    void Take(const ProjectedView& view)
    {
        x.assign(view.screenX.begin(), view.screenX.end());
        y.assign(view.screenY.begin(), view.screenY.end());
        status.assign(view.status.begin(), view.status.end());
        red.assign(view.red.begin(), view.red.end());
        green.assign(view.green.begin(), view.green.end());
        blue.assign(view.blue.begin(), view.blue.end());
        fullX.assign(view.fullX.begin(), view.fullX.end());
        fullY.assign(view.fullY.begin(), view.fullY.end());
    }

    ProjectedView View() const { return {x, y, status, red, green, blue, fullX, fullY}; }
};

}  // namespace

// The frame in the store, copied once for the frames put from it while it stays so.
struct FramePipeline::Snapshot {
    uint64_t id = 0;
    FrameStore store {};
};

// A frame of a batch: its turn and place, and its points: a copy of its section or a
// snapshot of the store.
struct FramePipeline::Frame {
    float angle = 0.0f;
    uint8_t direction = 0;
    int32_t index = 0;
    int32_t total = 0;
    bool shown = false;
    size_t palettesBefore = 0;  // the batch's palette sections written before it
    SectionCopy copy;  // its records in the batch's, without a snapshot
    size_t palette = 0;  // of the batch's palettes, the one colouring the copy
    std::shared_ptr<const Snapshot> snapshot;
};

// Frames on their way through the pipeline, handed over together: what the calling thread
// put, the palettes among them, and, once turned, their sections and the views to show.
struct FramePipeline::Batch {
    std::vector<Frame> frames;
    std::vector<uint8_t> records;  // of the frames put as copies, one after the other
    std::vector<Palette> palettes;  // colouring them
    size_t palette = 0;  // the one put last
    MemorySink paletteSections;
    std::vector<size_t> paletteStarts;
    size_t bytes = 0;  // about what it is to write

    MemorySink sections;  // made by a worker
    std::vector<size_t> sectionStarts;
    // What is written of the sections: all of them, or those before the frame that failed.
    size_t goodSections = 0;
    size_t goodBytes = 0;
    std::vector<ViewCopy> views;  // of its frames to show, in order
    size_t viewsMade = 0;
    const Scratch* encodedBy = nullptr;  // whose store holds its last frame's turn

    // Guarded by the pipeline's mutex.
    bool done = false;  // turned and encoded, or failed
    std::exception_ptr failure;
};

// A worker's own store and room, which it turns each frame in.
struct FramePipeline::Scratch {
    FrameStore store {};
    std::unique_ptr<FullView> room;
    uint64_t holds = 0;  // the snapshot whose points the store holds, 0 for none
};

FramePipeline::FramePipeline(OutputFile& output, WindowPort& window, FrameSink& sink, Source source,
    const Pivots& pivots, bool fullResolution, int workers, size_t batchBytes)
    : output_(&output), window_(window), sink_(sink), source_(source), pivots_(pivots),
      fullResolution_(fullResolution), batchBytes_(batchBytes)
{
    if (workers <= 0) {
        if (fullResolution)
            room_ = std::make_unique<FullView>();
        return;
    }
    // A batch for every worker and for the writer, one being filled and one whose views wait
    // for the window, with some to spare so that no thread waits for another's wake-up.
    batches_.resize(2 * static_cast<size_t>(workers) + 2);
    for (auto& batch : batches_)
        batch = std::make_unique<Batch>();
    scratches_.resize(static_cast<size_t>(workers));
    for (auto& scratch : scratches_) {
        scratch = std::make_unique<Scratch>();
        if (fullResolution)
            scratch->room = std::make_unique<FullView>();
    }
    try {
        // The threads start with the stop signals held, and keep them so: a stop is taken on
        // the thread that runs the export, as without them.
        const StopSignalsHeld held;
        threads_.emplace_back([this] { RunWriter(); });
        for (int i = 0; i < workers; ++i)
            threads_.emplace_back([this, i] { RunWorker(*scratches_[static_cast<size_t>(i)]); });
    } catch (const std::system_error&) {
        // No threads to be had: the frames are written without them.
        Stop();
        threads_.clear();
        batches_.clear();
        scratches_.clear();
        stopping_ = false;
        if (fullResolution)
            room_ = std::make_unique<FullView>();
    }
}

FramePipeline::FramePipeline(
    WindowPort& window, FrameSink& sink, Source source, const Pivots& pivots, bool fullResolution)
    : output_(nullptr), window_(window), sink_(sink), source_(source), pivots_(pivots),
      fullResolution_(fullResolution), batchBytes_(kBatchBytes)
{
    if (fullResolution)
        room_ = std::make_unique<FullView>();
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
    if (batches_.empty()) {
        sink_.Palette(palette);
        return;
    }
    Batch& batch = Filling();
    batch.paletteStarts.push_back(batch.paletteSections.Size());
    IldaSink(batch.paletteSections).Palette(palette);
    batch.bytes += batch.paletteSections.Size() - batch.paletteStarts.back();
    palette_ = palette;
    batch.palettes.push_back(palette);
    batch.palette = batch.palettes.size() - 1;
}

void FramePipeline::PutFrame(
    FrameStore& store, float angle, uint8_t direction, int32_t index, int32_t total, bool shown)
{
    if (batches_.empty()) {
        const ProjectedView view = shown
            ? Draw(store, window_, room_.get(), angle, direction, pivots_)
            : Project(store, room_.get(), angle, direction, pivots_);
        sink_.Frame({store, view, room_.get(), index, total});
        return;
    }
    Batch& batch = Filling();
    Frame frame {angle, direction, index, total, shown, batch.paletteStarts.size(), {}, 0, {}};
    if (behindStore_ != nullptr) {
        // The frame in the store is the last one copied, which the store lacks: its records
        // again, coloured as they were.
        const Batch& from = BatchOf(lastCopyBatch_);
        const Frame& last = from.frames[lastCopyFrame_];
        frame.copy = last.copy;
        frame.palette = last.palette;
        if (&from != &batch) {
            const auto records =
                from.records.begin() + static_cast<std::ptrdiff_t>(last.copy.first);
            frame.copy.first = batch.records.size();
            batch.records.insert(batch.records.end(), records,
                records +
                    static_cast<std::ptrdiff_t>(
                        FrameBytes(last.copy.formatCode, last.copy.count) - layout::kHeaderSize));
            batch.palettes.push_back(from.palettes[last.palette]);
            frame.palette = batch.palettes.size() - 1;
        }
        lastCopyBatch_ = put_;
        lastCopyFrame_ = batch.frames.size();
        Add(batch, std::move(frame), FrameBytes(last.copy.formatCode, last.copy.count));
        return;
    }
    // A Store source's frame stays the same; a frame read is copied each time, and as it
    // takes the room of many small frames, it makes a batch of its own.
    size_t bytes = FrameBytes(OutputFormatOf(store), store.PointCount);
    if (snapshot_ == nullptr || source_ == Source::Input) {
        auto snapshot = std::make_shared<Snapshot>();
        snapshot->id = ++snapshots_;
        CopyFrame(store, snapshot->store, fullResolution_);
        snapshot_ = std::move(snapshot);
        if (source_ == Source::Input)
            bytes = std::max(bytes, batchBytes_);
    }
    frame.snapshot = snapshot_;
    Add(batch, std::move(frame), bytes);
}

std::vector<uint8_t>& FramePipeline::NextRecords()
{
    return Filling().records;
}

void FramePipeline::PutCopiedFrame(FrameStore& store, const SectionCopy& copy, float angle,
    uint8_t direction, int32_t index, int32_t total, bool shown)
{
    if (copy.count == 0) {
        PutFrame(store, angle, direction, index, total, shown);  // the frame before it again
        return;
    }
    Batch& batch = Filling();
    Frame frame {
        angle, direction, index, total, shown, batch.paletteStarts.size(), copy, batch.palette, {}};
    behindStore_ = &store;
    lastCopyBatch_ = put_;
    lastCopyFrame_ = batch.frames.size();
    Add(batch, std::move(frame), FrameBytes(copy.formatCode, copy.count));
}

void FramePipeline::StoreCopy(const SectionCopy& copy, FrameStore& store)
{
    StoreSection(copy, Filling().records.data(), palette_, store);
}

void FramePipeline::BringStoreUpToDate()
{
    if (behindStore_ == nullptr)
        return;
    const Batch& batch = BatchOf(lastCopyBatch_);
    const Frame& frame = batch.frames[lastCopyFrame_];
    StoreSection(frame.copy, batch.records.data(), batch.palettes[frame.palette], *behindStore_);
    behindStore_ = nullptr;
    snapshot_.reset();
}

// The batch that takes the next frames, begun once the batch that used its room before is
// written and its views shown.
FramePipeline::Batch& FramePipeline::Filling()
{
    Batch& batch = BatchOf(put_);
    if (filling_)
        return batch;
    WaitForBatch(put_);
    batch.frames.clear();
    batch.records.clear();
    batch.palettes.assign(1, palette_);
    batch.palette = 0;
    batch.paletteSections.Clear();
    batch.paletteStarts.clear();
    batch.bytes = 0;
    filling_ = true;
    return batch;
}

void FramePipeline::Add(Batch& batch, Frame frame, size_t bytes)
{
    batch.frames.push_back(std::move(frame));
    // A view to show is copied too.
    batch.bytes += batch.frames.back().shown ? 2 * bytes : bytes;
    lastFrameBatch_ = put_;
    if (batch.bytes >= batchBytes_)
        Publish();
}

// The batch being filled handed to the workers.
void FramePipeline::Publish()
{
    {
        const std::lock_guard lock(mutex_);
        Batch& batch = BatchOf(put_);
        batch.done = false;
        batch.failure = nullptr;
        ++put_;
    }
    filling_ = false;
    workPut_.notify_one();
}

// On a worker: each frame stored and projected for its view, and turned and encoded for the
// output after the palettes before it.
void FramePipeline::Encode(Batch& batch, Scratch& scratch)
{
    batch.sections.Clear();
    batch.sectionStarts.clear();
    batch.goodSections = 0;
    batch.goodBytes = 0;
    batch.viewsMade = 0;
    size_t palettes = 0;
    const auto putPalettes = [&](size_t upTo) {
        for (; palettes < upTo; ++palettes) {
            const size_t start = batch.paletteStarts[palettes];
            const size_t end = palettes + 1 < batch.paletteStarts.size()
                ? batch.paletteStarts[palettes + 1]
                : batch.paletteSections.Size();
            batch.sectionStarts.push_back(batch.sections.Size());
            batch.sections.PutBytes(batch.paletteSections.Bytes().subspan(start, end - start));
        }
    };
    FrameStore& store = scratch.store;
    for (const Frame& frame : batch.frames) {
        putPalettes(frame.palettesBefore);
        if (frame.snapshot == nullptr) {
            // Only a frame that is shown needs its colours: the records hold the indices.
            StoreSection(frame.copy, batch.records.data(), batch.palettes[frame.palette], store,
                frame.shown);
            scratch.holds = 0;
        } else if (scratch.holds != frame.snapshot->id) {
            CopyFrame(frame.snapshot->store, store, fullResolution_);
            scratch.holds = frame.snapshot->id;
        }
        const ProjectedView view =
            Project(store, scratch.room.get(), frame.angle, frame.direction, pivots_);
        if (frame.shown) {
            if (batch.viewsMade == batch.views.size())
                batch.views.emplace_back();
            batch.views[batch.viewsMade].Take(view);
        }
        batch.sectionStarts.push_back(batch.sections.Size());
        IldaSink(batch.sections).Frame({store, view, scratch.room.get(), frame.index, frame.total});
        batch.viewsMade += frame.shown ? 1 : 0;
        batch.goodSections = batch.sectionStarts.size();
        batch.goodBytes = batch.sections.Size();
    }
    putPalettes(batch.paletteStarts.size());
    batch.goodSections = batch.sectionStarts.size();
    batch.goodBytes = batch.sections.Size();
}

void FramePipeline::Write(const Batch& batch)
{
    PutSections(*output_, batch.sections.Bytes().first(batch.goodBytes),
        std::span(batch.sectionStarts).first(batch.goodSections));
}

void FramePipeline::RunWorker(Scratch& scratch)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        workPut_.wait(lock, [this] { return stopping_ || finishing_ || taken_ < put_; });
        if (stopping_ || taken_ == put_)
            return;
        const int64_t number = taken_++;
        Batch& batch = BatchOf(number);
        lock.unlock();
        std::exception_ptr failure;
        try {
            Encode(batch, scratch);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        batch.encodedBy = &scratch;
        batch.done = true;
        batch.failure = failure;
        if (number == writtenBatches_)
            nextDone_.notify_one();
    }
}

void FramePipeline::RunWriter()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        nextDone_.wait(lock, [this] {
            return stopping_ || (finishing_ && writtenBatches_ == put_) ||
                (writtenBatches_ < put_ && BatchOf(writtenBatches_).done);
        });
        if (stopping_ || writtenBatches_ == put_)
            return;
        const Batch& batch = BatchOf(writtenBatches_);
        std::exception_ptr failure = batch.failure;
        const uint64_t turned = TurnedBytesAhead();
        lock.unlock();
        try {
            output_->ClaimRoom(output_->Position() + turned);
            // Of a batch that failed, the frames before the failure.
            Write(batch);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure) {
            // Nothing is written past the frame that failed.
            failure_ = failure;
            batchWritten_.notify_one();
            return;
        }
        ++writtenBatches_;
        if (callerWaits_ && writtenBatches_ >= callerTarget_)
            batchWritten_.notify_one();
    }
}

// The bytes of the batches from the next one to write on that are turned without a failure,
// which are sure to be written unless a write fails.
uint64_t FramePipeline::TurnedBytesAhead() const
{
    uint64_t bytes = 0;
    for (int64_t number = writtenBatches_; number < put_; ++number) {
        const Batch& batch = BatchOf(number);
        if (!batch.done || batch.failure)
            break;
        bytes += batch.sections.Size();
    }
    return bytes;
}

// The views of the batches whose turn is done, shown in their order; the lock is let go
// while the window draws.
void FramePipeline::ShowReadyViews(std::unique_lock<std::mutex>& lock)
{
    while (viewed_ < put_ && BatchOf(viewed_).done) {
        const Batch& batch = BatchOf(viewed_);
        lock.unlock();
        for (size_t i = 0; i < batch.viewsMade; ++i) {
            window_.ClearPreview();
            window_.ShowView(batch.views[i].View());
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

void FramePipeline::WaitUntilWritten(std::unique_lock<std::mutex>& lock, int64_t batches)
{
    while (!failure_ && writtenBatches_ < batches) {
        callerTarget_ = batches;
        callerWaits_ = true;
        batchWritten_.wait(lock);
        callerWaits_ = false;
    }
}

// A batch's room is free once the batch that used it before is written and its views shown;
// a batch written is turned, so its views can be shown.
void FramePipeline::WaitForBatch(int64_t number)
{
    const int64_t before = number - static_cast<int64_t>(batches_.size());
    std::unique_lock lock(mutex_);
    for (;;) {
        if (failure_) {
            lock.unlock();
            ThrowFailure();
        }
        ShowReadyViews(lock);
        if (before < 0 || (writtenBatches_ > before && viewed_ > before))
            return;
        WaitUntilWritten(lock, before + 1);
    }
}

// The batch being filled handed over, if it holds anything.
void FramePipeline::HandOverFilling()
{
    if (!filling_)
        return;
    const Batch& batch = BatchOf(put_);
    if (batch.frames.empty() && batch.paletteStarts.empty()) {
        filling_ = false;
        return;
    }
    Publish();
}

void FramePipeline::Drain()
{
    if (batches_.empty())
        return;
    HandOverFilling();
    std::unique_lock lock(mutex_);
    WaitUntilWritten(lock, put_);
    ShowReadyViews(lock);
    lock.unlock();
    ThrowFailure();
}

void FramePipeline::Finish(FrameStore& store)
{
    if (batches_.empty())
        return;
    // The palettes behind the last frame go with the last batch.
    HandOverFilling();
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
    if (lastFrameBatch_ < 0)
        return;
    // No frame was turned after the last one by the worker that turned it.
    const FrameStore& turned = BatchOf(lastFrameBatch_).encodedBy->store;
    const int32_t count = std::max<int16_t>(turned.PointCount, 0);
    CopyPoints(turned.ScreenX, store.ScreenX, count);
    CopyPoints(turned.ScreenY, store.ScreenY, count);
}

int UsableProcessors()
{
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof usable, &usable) != 0)
        return 1;
    return CPU_COUNT(&usable);
}

int PipelineWorkersFor(uint64_t bytes, int processors, uint64_t smallest)
{
    if (bytes < smallest || processors <= 1)
        return 0;
    return std::clamp(processors - 1, 2, FramePipeline::kMostWorkers);
}

bool ReadAheadPays(int workers, int processors)
{
    return workers > 0 && processors > workers + 2;
}

}  // namespace orbivane
