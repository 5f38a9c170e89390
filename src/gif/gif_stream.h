#pragma once

#include <cstddef>
#include <exception>

#include "files/output_file.h"
#include "gif/quantiser.h"
#include "gif/rgb_image.h"

struct GifFileType;

namespace orbivane {

// The delay of one image at imagesPerSecond, in the hundredths of a second that a GIF
// counts: 100 / imagesPerSecond rounded to nearest, halves up.
int DelayOfRate(int imagesPerSecond);

// An animated GIF of square images that loops for ever, written into output as the images
// come, so that memory does not grow with their number: at most kImagesAhead images wait.
// Each image gets a palette of its own of at most 256 colours, made by the quantiser while
// the images before it are written. Every function throws WriteError when the output fails
// or giflib refuses, and std::bad_alloc without memory; the output is then to be given up,
// as after any failed write.
class GifStream {
public:
    // The header, the screen of side x side pixels and the endless loop.
    GifStream(OutputFile& output, int side, int delayHundredths);
    ~GifStream();
    GifStream(const GifStream&) = delete;
    GifStream& operator=(const GifStream&) = delete;

    // One image of this stream's side, shown for the stream's delay.
    void AddImage(RgbImage image);

    // The images still waiting, and the trailer; no image may follow.
    void Finish();

    static constexpr size_t kImagesAhead = 4;

private:
    static int Write(GifFileType* gif, const unsigned char* bytes, int count);
    void Check(int result);
    void PutLoop();
    void PutDelay();
    void PutOldest();

    OutputFile& output_;
    int side_;
    int delay_;
    GifFileType* gif_ = nullptr;
    std::exception_ptr writeFailure_;  // what the output threw while giflib wrote
    bool abandoned_ = false;
    Quantiser quantiser_;
    size_t waiting_ = 0;  // images pushed to the quantiser and not yet written
};

}  // namespace orbivane
