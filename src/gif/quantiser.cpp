#include "gif/quantiser.h"

#include <gd.h>

#include <array>
#include <cstring>
#include <new>
#include <utility>

namespace orbivane {

namespace {

// A libgd picture that goes with its owner.
struct GdImage {
    explicit GdImage(gdImagePtr made) : image(made)
    {
        if (image == nullptr)
            throw std::bad_alloc();
    }
    ~GdImage() { gdImageDestroy(image); }
    GdImage(const GdImage&) = delete;
    GdImage& operator=(const GdImage&) = delete;

    gdImagePtr image;
};

// The median cut names each colour by the middle of its box at 5, 6 and 5 bits, so that
// black would come out as (4, 2, 4) and full red with a tint: each palette colour becomes the
// mean of the pixels given it, exact where they are all of one colour.
void TakeMeanColours(const RgbImage& image, QuantisedImage& quantised)
{
    std::array<std::array<uint64_t, 4>, 256> sums {};  // red, green, blue, pixels
    for (size_t p = 0; p < image.pixels.size(); ++p) {
        const uint32_t pixel = image.pixels[p];
        std::array<uint64_t, 4>& sum = sums[quantised.indices[p]];
        sum[0] += (pixel >> 16) & 0xFF;
        sum[1] += (pixel >> 8) & 0xFF;
        sum[2] += pixel & 0xFF;
        ++sum[3];
    }
    for (size_t i = 0; i < static_cast<size_t>(quantised.colours); ++i) {
        const uint64_t count = sums[i][3];
        for (size_t c = 0; count > 0 && c < 3; ++c)
            quantised.palette[3 * i + c] = static_cast<uint8_t>((sums[i][c] + count / 2) / count);
    }
}

}  // namespace

QuantisedImage Quantise(RgbImage& image)
{
    const int side = image.side;
    const GdImage truecolour(gdImageCreateTrueColor(side, side));
    for (int y = 0; y < side; ++y)  // a top byte of 0 is opaque in libgd's pixels too
        std::memcpy(truecolour.image->tpixels[y],
            image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(side),
            static_cast<size_t>(side) * sizeof(uint32_t));
    // The median cut alone, whatever libgd was built with: it is fast, and the same on
    // every machine.
    gdImageTrueColorToPaletteSetMethod(truecolour.image, GD_QUANT_JQUANT, 0);
    const GdImage palette(gdImageCreatePaletteFromTrueColor(truecolour.image, 0, 256));
    QuantisedImage quantised;
    quantised.colours = gdImageColorsTotal(palette.image);
    for (size_t i = 0; i < static_cast<size_t>(quantised.colours); ++i) {
        const int colour = static_cast<int>(i);
        quantised.palette[3 * i] = static_cast<uint8_t>(gdImageRed(palette.image, colour));
        quantised.palette[3 * i + 1] = static_cast<uint8_t>(gdImageGreen(palette.image, colour));
        quantised.palette[3 * i + 2] = static_cast<uint8_t>(gdImageBlue(palette.image, colour));
    }
    quantised.indices.resize(RgbImage::Area(side));
    for (int y = 0; y < side; ++y)
        std::memcpy(quantised.indices.data() + static_cast<size_t>(y) * static_cast<size_t>(side),
            palette.image->pixels[y], static_cast<size_t>(side));
    TakeMeanColours(image, quantised);
    return quantised;
}

Quantiser::Quantiser()
{
    for (int i = 0; i < kThreads; ++i)
        threads_.emplace_back(&Quantiser::Run, this);
}

Quantiser::~Quantiser()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void Quantiser::Push(RgbImage image)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        todo_.push_back(std::move(image));
    }
    changed_.notify_all();
}

QuantisedImage Quantiser::Pop()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return done_.contains(popped_); });
    const auto oldest = done_.find(popped_++);
    Done done = std::move(oldest->second);
    done_.erase(oldest);
    if (done.failure)
        std::rethrow_exception(done.failure);
    return std::move(done.image);
}

void Quantiser::Run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !todo_.empty(); });
        if (stopping_)
            return;
        RgbImage image = std::move(todo_.front());
        todo_.pop_front();
        const uint64_t number = taken_++;
        lock.unlock();
        Done done;
        try {
            done.image = Quantise(image);
        } catch (...) {
            done.failure = std::current_exception();
        }
        lock.lock();
        done_.emplace(number, std::move(done));
        changed_.notify_all();
    }
}

}  // namespace orbivane
