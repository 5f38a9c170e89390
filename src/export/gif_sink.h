#pragma once

#include <string>

#include "export/frame_sink.h"
#include "files/output_file.h"
#include "gif/gif_stream.h"
#include "gif/view_picture.h"
#include "tool/settings.h"

namespace orbivane {

// Whether path names an animated GIF: its file name ends in ".gif", in any case.
bool IsGifPath(const std::string& path);

// An animated GIF of the frames: each view drawn as the laser draws it, on black, into a
// square of the settings' picture size, one image per frame at the settings' rate. Palettes
// have nothing to add, the points carry their colours.
class GifSink : public FrameSink {
public:
    GifSink(OutputFile& output, const Settings& settings);

    void Palette(const orbivane::Palette&) override { }
    void Frame(const TurnedView& frame) override;
    void End() override;

private:
    int side_;
    ViewPicture picture_;
    GifStream stream_;
};

}  // namespace orbivane
