#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "export/frame_sink.h"
#include "files/memory_sink.h"
#include "files/output_file.h"
#include "ilda/frame_store.h"
#include "ilda/section_reader.h"
#include "rotation/full_view.h"
#include "rotation/pivot.h"
#include "tool/window_port.h"

namespace orbivane {

// How an export's frames are turned and written out. With no workers each frame is drawn and
// turned on the calling thread and handed to the sink before PutFrame returns. With workers
// the output is ILDA sections, as IldaSink writes them: the calling thread goes on to the next
// frames while workers turn and encode the frames in parallel and a writer thread puts them
// into the output in their order. Frames are handed over in batches of many frames, or of one
// large one, with one wake-up a batch, so that a small frame costs its points and not a
// thread switch. The file gets the same bytes, through the output's buffer as on the calling
// thread, in writes of the same sizes, so that a failed write comes to light between the same
// two reads. Frames read from the input may be put as copies of their sections, whose points
// the workers store. The window is used on the calling thread alone: the view of each frame
// put as shown is shown there, in order, once a worker has turned it.
class FramePipeline {
public:
    // The most workers an export uses: beyond them the reading of the input and the writing
    // of the output are what an export waits for.
    static constexpr int kMostWorkers = 4;

    // A batch is handed over once it is to write about this many bytes: enough small frames
    // that a wake-up costs little beside their points, few enough that the batches in flight
    // stay small. A large frame makes a batch of its own.
    static constexpr size_t kBatchBytes = 256 << 10;

    // What the frames are made of.
    enum class Source {
        // The frame in the store, the same for every frame. Its points are copied once for
        // each worker.
        Store,
        // Frames read one by one while the pipeline runs, as the store holds each.
        Input,
    };

    // The output, the window and the sink, which writes into the output, must outlive the
    // pipeline. The sink takes the palettes and frames when there are no workers; workers is
    // 0 or more, and 0 for any sink but an IldaSink; batchBytes is what a batch writes at
    // least before it is handed over.
    FramePipeline(OutputFile& output, WindowPort& window, FrameSink& sink, Source source,
        const Pivots& pivots, bool fullResolution, int workers, size_t batchBytes = kBatchBytes);
    // Frames to a sink that writes no file, such as the laser: all on the calling thread.
    FramePipeline(
        WindowPort& window, FrameSink& sink, Source source, const Pivots& pivots, bool fullResolution);
    // Stops every thread without waiting for frames still in the pipeline: they are not
    // written. The output is then only for removing.
    ~FramePipeline();
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;

    // A palette, written before the next frame. A frame put as a copy is coloured by the
    // palette put last, as a walk's frame by the palette that took effect last.
    void PutPalette(const Palette& palette);

    // The frame in the store turned by angle degrees about the pivots and written as frame
    // index of total; when shown, the window is shown its view as DrawView or, at full
    // resolution, DrawFullView shows it. With workers the store is only read, and only before
    // this returns; without them it is left as the view and the writer leave it. Throws the
    // failure of an earlier frame's turn or write, if there was one.
    void PutFrame(FrameStore& store, float angle, uint8_t direction, int32_t index, int32_t total,
        bool shown);

    // Whether frames can be put as copies of their sections: there are workers, which store
    // their points too.
    bool TakesCopies() const { return !batches_.empty(); }

    // The buffer the next frame's section is to be copied to the end of, for PutCopiedFrame.
    // Throws as PutFrame.
    std::vector<uint8_t>& NextRecords();

    // The frame copied into NextRecords(), turned and written as PutFrame turns and writes
    // the frame in the store once the copy is stored there. A copy without points stands for
    // the frame before it, as a section without points leaves the store as it was. The store
    // is left behind from now on, and brought up to date by BringStoreUpToDate, by Finish and
    // when the pipeline ends.
    void PutCopiedFrame(FrameStore& store, const SectionCopy& copy, float angle, uint8_t direction,
        int32_t index, int32_t total, bool shown);

    // The frame copied into NextRecords() and not put, stored in the store as a walk stores
    // it, with the palette put last.
    void StoreCopy(const SectionCopy& copy, FrameStore& store);

    // Stores the last frame put as a copy in the store it was put for, if that is behind.
    void BringStoreUpToDate();

    // Waits until every frame is written and every view shown, and leaves in the store's
    // ScreenX and ScreenY the last frame's as a frame turned on the calling thread leaves
    // them. Throws the first failure of a turn or a write.
    void Finish(FrameStore& store);

    // Runs step, a part of the export that may fail, such as reading the next frame. When it
    // throws, the frames before it are written out first, and a failure of that writing is
    // thrown instead of step's, as it came first.
    template <typename Step>
    auto InOrder(Step&& step)
    {
        try {
            return step();
        } catch (...) {
            Drain();
            throw;
        }
    }

private:
    struct Frame;
    struct Batch;
    struct Snapshot;
    struct Scratch;

    Batch& Filling();
    void Add(Batch& batch, Frame frame, size_t bytes);
    void Publish();
    void HandOverFilling();
    void Encode(Batch& batch, Scratch& scratch);
    void Write(const Batch& batch);
    uint64_t TurnedBytesAhead() const;
    void WaitForBatch(int64_t batch);
    void WaitUntilWritten(std::unique_lock<std::mutex>& lock, int64_t batches);
    void ShowReadyViews(std::unique_lock<std::mutex>& lock);
    void ThrowFailure();
    void Drain();
    void Stop() noexcept;
    void RunWorker(Scratch& scratch);
    void RunWriter();
    Batch& BatchOf(int64_t batch)
    {
        return *batches_[static_cast<size_t>(batch) % batches_.size()];
    }
    const Batch& BatchOf(int64_t batch) const
    {
        return *batches_[static_cast<size_t>(batch) % batches_.size()];
    }

    OutputFile* output_;  // none for a sink that writes no file, which has no workers
    WindowPort& window_;
    FrameSink& sink_;
    Source source_;
    Pivots pivots_;  // of every frame's turn
    bool fullResolution_;
    size_t batchBytes_;
    // The frames without workers: room for the view of a full-resolution frame.
    std::unique_ptr<FullView> room_;

    std::vector<std::unique_ptr<Batch>> batches_;
    std::vector<std::unique_ptr<Scratch>> scratches_;  // one for each worker
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    // Each thread is woken only for what it waits for, once a batch.
    std::condition_variable workPut_;  // for the workers
    std::condition_variable nextDone_;  // for the writer: the next batch to write is done
    std::condition_variable batchWritten_;  // for the calling thread
    bool callerWaits_ = false;
    int64_t callerTarget_ = 0;  // the batches written that the calling thread waits for
    // Batches are counted from 0 in the order they were put. All but those below that are
    // said to be the calling thread's are guarded by mutex_.
    int64_t put_ = 0;  // batches handed over
    int64_t taken_ = 0;  // batches a worker has begun
    int64_t writtenBatches_ = 0;  // batches written, all of them before this one
    bool finishing_ = false;  // no more batches come
    bool stopping_ = false;
    std::exception_ptr failure_;  // the first failure of a worker or of the writer

    // The calling thread's.
    int64_t viewed_ = 0;  // batches whose views are shown
    bool filling_ = false;  // BatchOf(put_) takes frames
    Palette palette_;  // the palette put last
    // The frame in the store as frames put from it use it, while the store stays so.
    std::shared_ptr<const Snapshot> snapshot_;
    uint64_t snapshots_ = 0;  // snapshots made
    // The store that frames put as copies were put for, while it is behind them, and where
    // the copy it lacks lies.
    FrameStore* behindStore_ = nullptr;
    int64_t lastCopyBatch_ = 0;
    size_t lastCopyFrame_ = 0;
    int64_t lastFrameBatch_ = -1;  // the batch of the last frame put
};

// The processors this process may use.
int UsableProcessors();

// Below this many bytes an export is over before threads would pay for their start and the
// memory they first touch: an input of small frames of about 16 MB takes as long without.
inline constexpr uint64_t kSmallestPipelined = 16 << 20;

// The workers for an export that writes about `bytes` bytes on that many processors: none
// below `smallest` bytes, or where one processor is all there is, as threads would cost more
// than they give; else one for each processor but one, which the calling thread and the
// writer share as they wait for the system's copies, at least two, at most
// FramePipeline::kMostWorkers.
int PipelineWorkersFor(uint64_t bytes, int processors, uint64_t smallest = kSmallestPipelined);

// Whether the input is to be read ahead on a thread of its own beside that many workers:
// only where a processor is left for it, as it takes from the workers' time what it saves
// the calling thread.
bool ReadAheadPays(int workers, int processors);

}  // namespace orbivane
