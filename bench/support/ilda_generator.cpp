/*
 * Builds a synthetic ILDA file from a plan and predicts its size without writing it. WriteIlda
 * fills a header and records in memory, hands each section to WriteAll, and finishes with a header
 * of zero points. One Noise generator feeds palettes and points in turn, so equal plans give equal
 * bytes, and a change of paletteEvery also shifts the points that follow. IldaSize repeats the
 * same layout arithmetic, so a change to the sections must be made in both.
 */
#include "support/ilda_generator.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace orbivane::bench {

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kRecordSize = 8;
constexpr size_t kPaletteColours = 64;

bool HasPaletteBefore(const IldaPlan& plan, int32_t frame)
{
    // The first test keeps a paletteEvery of 0 from reaching the division. With 3, frames 0, 3 and
    // 6 qualify.
    return plan.paletteEvery > 0 && frame % plan.paletteEvery == 0;
}

// xorshift64: fast and plenty varied for coordinates.
class Noise {
public:
    // A state of 0 would stay 0 through every shift and xor, so seed 0 is replaced by a fixed
    // non-zero one.
    explicit Noise(uint64_t seed) : state_(seed == 0 ? 0x9E3779B97F4A7C15u : seed) { }

    uint64_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

private:
    uint64_t state_;
};

uint8_t* Put16(uint8_t* out, uint32_t value)
{
    // High byte first: 300 becomes 1, 44. Bits above the lower 16 are dropped.
    out[0] = static_cast<uint8_t>((value >> 8) & 0xFF);
    out[1] = static_cast<uint8_t>(value & 0xFF);
    return out + 2;
}

uint8_t* PutText(uint8_t* out, const char* text, size_t size)
{
    std::memcpy(out, text, size);
    return out + size;
}

// Fills exactly kHeaderSize bytes: 4 + 3 + 1 + 8 + 8, three 16-bit numbers and 2 closing zeros
// make 32.
void PutHeader(uint8_t* out, uint8_t formatCode, uint32_t pointCount, uint32_t frameNumber,
    uint32_t frameTotal)
{
    out = PutText(out, "ILDA", 4);
    out = PutText(out, "\0\0\0", 3);  // reserved
    *out++ = formatCode;
    out = PutText(out, "bench   ", 8);
    out = PutText(out, "generatd", 8);
    out = Put16(out, pointCount);
    out = Put16(out, frameNumber);
    out = Put16(out, frameTotal);
    PutText(out, "\0\0", 2);
}

void PutPoint(uint8_t* out, uint8_t formatCode, uint64_t noise, bool last)
{
    // 16-bit coordinates, big-endian, straight from the noise: three, or two for format 5.
    const int axes = formatCode == 5 ? 2 : 3;
    for (int axis = 0; axis < axes; ++axis)
        out = Put16(out, static_cast<uint32_t>(noise >> (16 * axis)) & 0xFFFF);
    // Bits 0 to 47 serve the coordinates, so the status comes from bits 48 and 49: both zero, one
    // case in four, gives 64. A blanked last point ends up with 64 + 128 = 192.
    const uint8_t top = static_cast<uint8_t>(noise >> 48);
    uint8_t status = (top & 3) == 0 ? 64 : 0;
    if (last)
        status = static_cast<uint8_t>(status | 128);
    out[0] = status;
    out[1] = static_cast<uint8_t>(noise >> 56);
    // Format 5 leaves bits 32 to 47 unused by coordinates, so green and red come from there. Both
    // layouts fill 8 bytes: 6 + 2 or 4 + 4.
    if (formatCode == 5) {  // blue, green, red
        out[2] = static_cast<uint8_t>(noise >> 40);
        out[3] = static_cast<uint8_t>(noise >> 32);
    }
}

void WriteAll(int descriptor, const std::vector<uint8_t>& bytes, const std::string& path)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // write() may take only part of the bytes, so the next call goes on from done.
        const ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
        done += static_cast<size_t>(wrote);
    }
}

}  // namespace

uint64_t IldaSize(const IldaPlan& plan)
{
    const uint64_t section = kHeaderSize + kRecordSize * static_cast<uint64_t>(plan.pointsPerFrame);
    // Two frames of 10 points give 2 * (32 + 80) + 32 = 256 bytes; a palette before frame 0 adds
    // 32 + 192 = 224, for 480.
    uint64_t size = section * static_cast<uint64_t>(plan.frames) + kHeaderSize;
    for (int32_t frame = 0; frame < plan.frames; ++frame) {
        if (HasPaletteBefore(plan, frame))
            size += kHeaderSize + 3 * kPaletteColours;
    }
    return size;
}

void WriteIlda(const std::string& path, const IldaPlan& plan)
{
    assert(plan.frames >= 1 && plan.frames <= 32767);
    assert(plan.pointsPerFrame >= 0 && plan.pointsPerFrame <= 32000);
    assert(plan.formatCode == 0 || plan.formatCode == 5);
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    Noise noise(plan.seed);
    const auto points = static_cast<size_t>(plan.pointsPerFrame);
    // Reused for every frame, since header and points overwrite all of it.
    std::vector<uint8_t> section(kHeaderSize + kRecordSize * points);
    std::vector<uint8_t> palette(kHeaderSize + 3 * kPaletteColours);
    try {
        for (int32_t frame = 0; frame < plan.frames; ++frame) {
            if (HasPaletteBefore(plan, frame)) {
                PutHeader(palette.data(), 2, kPaletteColours, 0, 0);
                for (size_t i = kHeaderSize; i < palette.size(); ++i)
                    palette[i] = static_cast<uint8_t>(noise.Next());
                WriteAll(descriptor, palette, path);
            }
            PutHeader(section.data(), plan.formatCode, static_cast<uint32_t>(points),
                static_cast<uint32_t>(frame), static_cast<uint32_t>(plan.frames));
            for (size_t p = 0; p < points; ++p)
                PutPoint(section.data() + kHeaderSize + kRecordSize * p, plan.formatCode,
                    noise.Next(), p + 1 == points);
            WriteAll(descriptor, section, path);
        }
        std::vector<uint8_t> end(kHeaderSize);
        PutHeader(end.data(), plan.formatCode, 0, 0, 0);
        WriteAll(descriptor, end, path);
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    // Outside the try block, so that the descriptor is closed once on either path; a late write
    // error can still show up here.
    if (::close(descriptor) != 0)
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
}

}  // namespace orbivane::bench
