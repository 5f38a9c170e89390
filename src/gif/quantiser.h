#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "gif/rgb_image.h"

namespace orbivane {

// An image brought to a palette of at most 256 colours: colours entries of red, green and
// blue, and one palette index per pixel, row by row.
struct QuantisedImage {
    std::array<uint8_t, 3 * 256> palette {};
    int colours = 0;
    std::vector<uint8_t> indices;
};

// The quantiser on threads of its own, so that it works on the next images while one is
// written; two keep up with drawing and writing. Images come out in the order they went in,
// the same as if quantised in line.
class Quantiser {
public:
    Quantiser();
    // Waits for the images being quantised; images not yet started are dropped.
    ~Quantiser();
    Quantiser(const Quantiser&) = delete;
    Quantiser& operator=(const Quantiser&) = delete;

    void Push(RgbImage image);
    // The oldest image pushed and not yet popped, once it is done. Throws what quantising it
    // threw: std::bad_alloc when there is no memory for it.
    QuantisedImage Pop();

private:
    static constexpr int kThreads = 2;

    struct Done {
        QuantisedImage image;
        std::exception_ptr failure;
    };

    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<RgbImage> todo_;
    uint64_t taken_ = 0;  // images taken up by a thread so far: the number of the next
    uint64_t popped_ = 0;
    std::map<uint64_t, Done> done_;  // by number
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// The image brought to at most 256 colours by libgd's median cut, without dithering, in
// line. Throws std::bad_alloc when there is no memory for it.
QuantisedImage Quantise(RgbImage& image);

}  // namespace orbivane
