#pragma once

#include <chrono>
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
// frame while workers turn and encode the frames in parallel and a writer thread puts them
// into the output in their order. The file gets the same bytes, through the output's buffer
// as on the calling thread, in writes of the same sizes, so that a failed write comes to light
// between the same two reads. Frames read from the input may be put as copies of their
// sections, whose points the workers store. The window is used on the calling thread alone:
// each frame's view is shown there, in order, once a worker has turned it.
class FramePipeline {
public:
    // The most workers an export uses: beyond them the reading of the input and the writing
    // of the output are what an export waits for.
    static constexpr int kMostWorkers = 4;

    // What the frames are made of.
    enum class Source {
        // The frame in the store, the same for every frame. Its points are copied once into
        // each slot.
        Store,
        // Frames read one by one while the pipeline runs, as the store holds each.
        Input,
    };

    // The output, the window and the sink, which writes into the output, must outlive the
    // pipeline. The sink takes the palettes and frames when there are no workers; workers is
    // 0 or more, and 0 for any sink but an IldaSink.
    FramePipeline(OutputFile& output, WindowPort& window, FrameSink& sink, Source source,
        const Pivots& pivots, bool fullResolution, int workers);
    // Stops every thread without waiting for frames still in the pipeline: they are not
    // written. The output is then only for removing.
    ~FramePipeline();
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;

    // A palette, written before the next frame.
    void PutPalette(const Palette& palette);

    // The frame in the store turned by angle degrees about the pivots, shown as DrawView or,
    // at full resolution, DrawFullView shows it, and written as frame index of total. With
    // workers the store is only read, and only before this returns; without them it is left
    // as the view and the writer leave it. Throws the failure of an earlier frame's turn or
    // write, if there was one.
    void PutFrame(FrameStore& store, float angle, uint8_t direction, int32_t index, int32_t total);

    // Whether frames can be put as copies of their sections: there are workers, which store
    // their points too.
    bool TakesCopies() const { return !slots_.empty(); }

    // Where the next frame's section is to be copied, for PutCopiedFrame. Throws as PutFrame.
    SectionCopy& NextCopy();

    // The frame copied into NextCopy(), turned and written as PutFrame turns and writes the
    // frame in the store once the copy is stored there. A copy without points stands for the
    // frame before it, as a section without points leaves the store as it was. The store is
    // left behind from now on, and brought up to date by BringStoreUpToDate, by Finish and
    // when the pipeline ends.
    void PutCopiedFrame(FrameStore& store, float angle, uint8_t direction, int32_t index,
        int32_t total);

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
    struct Slot;

    void Fill(Slot& slot, const FrameStore& store, float angle, uint8_t direction, int32_t index,
        int32_t total);
    void FillParameters(Slot& slot, float angle, uint8_t direction, int32_t index, int32_t total);
    void Put(Slot& slot);
    void Turn(Slot& slot);
    void Write(const Slot& slot);
    uint64_t TurnedBytesAhead() const;
    void WaitForSlot(int64_t frame);
    // False when longest passed first.
    bool WaitUntilWritten(std::unique_lock<std::mutex>& lock, int64_t frames,
        std::chrono::milliseconds longest = std::chrono::milliseconds::max());
    void ShowReadyViews(std::unique_lock<std::mutex>& lock);
    void ThrowFailure();
    void Drain();
    void Stop() noexcept;
    void RunWorker();
    void RunWriter();
    Slot& SlotOf(int64_t frame) { return *slots_[static_cast<size_t>(frame) % slots_.size()]; }
    const Slot& SlotOf(int64_t frame) const
    {
        return *slots_[static_cast<size_t>(frame) % slots_.size()];
    }

    OutputFile& output_;
    WindowPort& window_;
    FrameSink& sink_;
    Source source_;
    Pivots pivots_;  // of every frame's turn
    bool fullResolution_;
    // The frames without workers: room for the view of a full-resolution frame.
    std::unique_ptr<FullView> room_;

    // Palette sections waiting for the next frame.
    MemorySink palettes_;
    std::vector<size_t> paletteStarts_;

    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    // Each thread is woken only for what it waits for: a thread switch costs about as much
    // as turning a small frame.
    std::condition_variable workPut_;  // for the workers
    std::condition_variable nextDone_;  // for the writer: the next frame to write is done
    std::condition_variable slotsFree_;  // for the calling thread
    bool callerWaits_ = false;
    int64_t callerTarget_ = 0;  // the frames written that the calling thread waits for
    // Frames are counted from 0 in the order they were put. All but viewed_ are guarded by
    // mutex_; viewed_ belongs to the calling thread.
    int64_t put_ = 0;  // frames put
    int64_t taken_ = 0;  // frames a worker has begun
    int64_t written_ = 0;  // frames written, all of them before this one
    int64_t viewed_ = 0;  // frames whose view is shown
    bool finishing_ = false;  // no more frames come
    bool stopping_ = false;
    std::exception_ptr failure_;  // the first failure of a worker or of the writer
    // The store that frames put as copies were put for, while it is behind them, and the
    // frame whose copy it lacks.
    FrameStore* behindStore_ = nullptr;
    int64_t lastCopied_ = 0;
};

// The workers for an export that writes about `bytes` bytes: none for a small one, or where
// one processor is all the process may use, as threads would cost more than they give; else
// one for each processor it may use, at most FramePipeline::kMostWorkers: the reading and the
// writing thread spend most of their time waiting for the system's copies.
int PipelineWorkersFor(uint64_t bytes);

}  // namespace orbivane
