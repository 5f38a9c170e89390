#pragma once

// ILDA files built byte by byte, so that every fixture shows in code what it holds.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace orbivane::testing {

class IldaBytes {
public:
    // A section header with raw 16-bit fields, so that counts of 32768 and more can be made.
    IldaBytes& Header(
        uint8_t formatCode, uint16_t pointCount, uint16_t frameNumber, uint16_t frameTotal)
    {
        Text("ILDA");
        Bytes({0, 0, 0, formatCode});
        Text("frame   ");
        Text("fixture ");
        Number16(pointCount);
        Number16(frameNumber);
        Number16(frameTotal);
        return Bytes({0, 0});
    }

    // A format 0 record from the coordinates' high bytes; the low bytes hold noise that a
    // reader must ignore.
    IldaBytes& Point3D(uint8_t x, uint8_t y, uint8_t z, uint8_t status = 0, uint8_t color = 1)
    {
        return Bytes({x, 0x5A, y, 0xA5, z, 0x33, status, color});
    }

    IldaBytes& Point2D(uint8_t x, uint8_t y, uint8_t status = 0, uint8_t color = 1)
    {
        return Bytes({x, 0x5A, y, 0xA5, status, color});
    }

    // A format 4 record: the colour bytes come blue, green, red.
    IldaBytes& Point3DTrueColour(
        uint8_t x, uint8_t y, uint8_t z, uint8_t status, uint8_t blue, uint8_t green, uint8_t red)
    {
        return Bytes({x, 0x5A, y, 0xA5, z, 0x33, status, blue, green, red});
    }

    // A format 5 record.
    IldaBytes& Point2DTrueColour(
        uint8_t x, uint8_t y, uint8_t status, uint8_t blue, uint8_t green, uint8_t red)
    {
        return Bytes({x, 0x5A, y, 0xA5, status, blue, green, red});
    }

    // Records with whole 16-bit coordinates, for full resolution: formats 0 and 4 with
    // Full3D, 1 and 5 with Full2D. colour is the palette index, or blue, green and red.
    IldaBytes& Full3D(
        int16_t x, int16_t y, int16_t z, uint8_t status, std::initializer_list<uint8_t> colour)
    {
        Number16(static_cast<uint16_t>(x));
        Number16(static_cast<uint16_t>(y));
        Number16(static_cast<uint16_t>(z));
        return Bytes({status}).Bytes(colour);
    }

    IldaBytes& Full2D(int16_t x, int16_t y, uint8_t status, std::initializer_list<uint8_t> colour)
    {
        Number16(static_cast<uint16_t>(x));
        Number16(static_cast<uint16_t>(y));
        return Bytes({status}).Bytes(colour);
    }

    struct Colour {
        uint8_t red, green, blue;
    };

    // A palette section (format 2) of the given colours, red, green, blue each.
    IldaBytes& Palette(const std::vector<Colour>& colours)
    {
        Header(2, static_cast<uint16_t>(colours.size()), 0, 0);
        for (const Colour& colour : colours)
            Bytes({colour.red, colour.green, colour.blue});
        return *this;
    }

    // A palette of count colours, each different.
    IldaBytes& Palette(uint16_t count)
    {
        std::vector<Colour> colours;
        for (uint16_t i = 0; i < count; ++i)
            colours.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3),
                static_cast<uint8_t>(255 - i)});
        return Palette(colours);
    }

    // A colour table (format 3) of the given colours, red, green, blue each: the colours of
    // the points of the indexed frame after it.
    IldaBytes& ColourTable(const std::vector<Colour>& colours)
    {
        Header(3, static_cast<uint16_t>(colours.size()), 0, 0);
        for (const Colour& colour : colours)
            Bytes({colour.red, colour.green, colour.blue});
        return *this;
    }

    IldaBytes& EndSection() { return Header(0, 0, 0, 0); }

    // A format 0 section of 32001 points, one more than a frame may hold, announced with
    // pointCount; point j has the X high byte j % 256.
    IldaBytes& OverfullSection(uint16_t pointCount, uint16_t frameNumber, uint16_t frameTotal)
    {
        Header(0, pointCount, frameNumber, frameTotal);
        for (int j = 1; j <= 32001; ++j)
            Point3D(static_cast<uint8_t>(j % 256), 0x20, 0x30);
        return *this;
    }

    IldaBytes& Bytes(std::initializer_list<uint8_t> bytes)
    {
        data_.insert(data_.end(), bytes);
        return *this;
    }

    IldaBytes& Append(const IldaBytes& other)
    {
        data_.insert(data_.end(), other.data_.begin(), other.data_.end());
        return *this;
    }

    IldaBytes& Text(const std::string& text)
    {
        data_.insert(data_.end(), text.begin(), text.end());
        return *this;
    }

    // Byte `at` (from 0) of what is built so far, set to value: for a field that the
    // builders keep right.
    IldaBytes& Set(size_t at, uint8_t value)
    {
        data_.at(at) = value;
        return *this;
    }

    const std::vector<uint8_t>& Data() const { return data_; }

    void WriteTo(const std::string& path) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data_.data()),
            static_cast<std::streamsize>(data_.size()));
    }

private:
    void Number16(uint16_t value)
    {
        data_.push_back(static_cast<uint8_t>(value >> 8));
        data_.push_back(static_cast<uint8_t>(value & 0xFF));
    }

    std::vector<uint8_t> data_;
};

// Three indexed frames of four points, the third point of each blanked; turned about space, some
// points leave the square and are written clamped and blanked.
inline IldaBytes& PutTurningFrames(IldaBytes& bytes)
{
    for (uint16_t i = 0; i < 3; ++i) {
        bytes.Header(0, 4, i, 3);
        for (uint8_t j = 0; j < 4; ++j)
            bytes.Point3D(static_cast<uint8_t>(40 * j + i), static_cast<uint8_t>(200 - 30 * j),
                static_cast<uint8_t>(60 * j), j == 2 ? 64 : 0, j);
    }
    return bytes;
}

// True-colour frames of both kinds, indexed ones, and palettes before and between them.
inline IldaBytes MixedColourKinds()
{
    IldaBytes bytes;
    bytes.Palette({{1, 2, 3}, {4, 5, 6}});
    bytes.Header(5, 3, 0, 4).Point2DTrueColour(0x10, 0xF0, 0, 1, 2, 3);
    bytes.Point2DTrueColour(0x90, 0x20, 64, 4, 5, 6).Point2DTrueColour(0x70, 0x70, 0, 7, 8, 9);
    bytes.Header(0, 2, 1, 4).Point3D(0x20, 0x30, 0x40, 0, 1).Point3D(0xA0, 0xB0, 0xC0, 0, 0);
    bytes.Palette({{9, 8, 7}});
    bytes.Header(4, 2, 2, 4).Point3DTrueColour(0x00, 0x7F, 0x80, 0, 10, 11, 12);
    bytes.Point3DTrueColour(0xFF, 0x01, 0x40, 128, 13, 14, 15);
    bytes.Header(1, 2, 3, 4).Point2D(0x40, 0xC0, 0, 0).Point2D(0xC0, 0x40, 0, 1);
    bytes.EndSection();
    return bytes;
}

inline std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace orbivane::testing
