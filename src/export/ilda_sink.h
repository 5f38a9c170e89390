#pragma once

#include "export/frame_sink.h"
#include "files/byte_sink.h"

namespace orbivane {

// ILDA sections: one per frame and the end section. At full resolution the turn that is shown
// is the one written, and the 8-bit projection has no part in it. The bytes go to the output
// file, or to memory for a frame encoded apart from the file.
class IldaSink : public FrameSink {
public:
    explicit IldaSink(ByteSink& output) : output_(output) { }

    void Palette(const orbivane::Palette& palette) override;
    void Frame(const TurnedView& frame) override;
    void End() override;

private:
    ByteSink& output_;
};

}  // namespace orbivane
