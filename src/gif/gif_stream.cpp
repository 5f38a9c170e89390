#include "gif/gif_stream.h"

#include <gif_lib.h>

#include <array>
#include <cassert>
#include <string>

#include "files/errors.h"

namespace orbivane {

namespace {

constexpr int kMostColours = 256;

WriteError GifError(int code)
{
    const char* text = GifErrorString(code);
    return WriteError(std::string("GIF error: ") + (text != nullptr ? text : "unknown"));
}

// A GIF palette holds a power of two of colours, at least two.
int PaletteSize(int colours)
{
    int size = 2;
    while (size < colours)
        size *= 2;
    return size;
}

}  // namespace

int DelayOfRate(int imagesPerSecond)
{
    assert(imagesPerSecond > 0);
    return (200 + imagesPerSecond) / (2 * imagesPerSecond);
}

GifStream::GifStream(OutputFile& output, int side, int delayHundredths)
    : output_(output), side_(side), delay_(delayHundredths)
{
    int error = 0;
    gif_ = EGifOpen(this, &GifStream::Write, &error);
    if (gif_ == nullptr)
        throw GifError(error);
    EGifSetGifVersion(gif_, true);  // the loop and the delays need GIF89a
    Check(EGifPutScreenDesc(gif_, side, side, 8, 0, nullptr));
    PutLoop();
}

// An unfinished stream is being given up: the trailer that giflib writes as it closes goes
// nowhere.
GifStream::~GifStream()
{
    if (gif_ == nullptr)
        return;
    abandoned_ = true;
    EGifCloseFile(gif_, nullptr);
}

// giflib is C and must not be unwound through: a failure of the output is kept and thrown
// once giflib has returned.
int GifStream::Write(GifFileType* gif, const unsigned char* bytes, int count)
{
    auto* stream = static_cast<GifStream*>(gif->UserData);
    if (stream->abandoned_)
        return count;
    try {
        stream->output_.PutBytes({bytes, static_cast<size_t>(count)});
    } catch (...) {
        stream->writeFailure_ = std::current_exception();
        return 0;
    }
    return count;
}

void GifStream::Check(int result)
{
    if (writeFailure_)
        std::rethrow_exception(writeFailure_);
    if (result != GIF_OK)
        throw GifError(gif_->Error);
}

// The application extension that browsers read as "play the images again and again".
void GifStream::PutLoop()
{
    static const std::array<GifByteType, 11> kName {
        'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const std::array<GifByteType, 3> endless {1, 0, 0};  // sub-block 1: loop count 0
    Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
    Check(EGifPutExtensionBlock(gif_, kName.size(), kName.data()));
    Check(EGifPutExtensionBlock(gif_, endless.size(), endless.data()));
    Check(EGifPutExtensionTrailer(gif_));
}

void GifStream::PutDelay()
{
    GraphicsControlBlock control {};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay_;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    std::array<GifByteType, 4> bytes {};
    EGifGCBToExtension(&control, bytes.data());
    Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, bytes.size(), bytes.data()));
}

void GifStream::AddImage(RgbImage image)
{
    assert(image.side == side_);
    quantiser_.Push(std::move(image));
    ++waiting_;
    while (waiting_ > kImagesAhead)
        PutOldest();
}

void GifStream::PutOldest()
{
    QuantisedImage image = quantiser_.Pop();
    --waiting_;
    std::array<GifColorType, kMostColours> colours {};
    for (size_t i = 0; i < static_cast<size_t>(image.colours); ++i)
        colours[i] = {image.palette[3 * i], image.palette[3 * i + 1], image.palette[3 * i + 2]};
    ColorMapObject* palette = GifMakeMapObject(PaletteSize(image.colours), colours.data());
    if (palette == nullptr)
        throw GifError(E_GIF_ERR_NOT_ENOUGH_MEM);
    PutDelay();
    const int described = EGifPutImageDesc(gif_, 0, 0, side_, side_, false, palette);
    GifFreeMapObject(palette);  // giflib keeps a copy
    Check(described);
    for (int y = 0; y < side_; ++y)
        Check(EGifPutLine(gif_, image.indices.data() + static_cast<size_t>(y) * side_, side_));
}

void GifStream::Finish()
{
    while (waiting_ > 0)
        PutOldest();
    int error = 0;
    const int closed = EGifCloseFile(gif_, &error);  // frees the handle, also on a failure
    gif_ = nullptr;
    if (writeFailure_)
        std::rethrow_exception(writeFailure_);
    if (closed != GIF_OK)
        throw GifError(error);
}

}  // namespace orbivane
