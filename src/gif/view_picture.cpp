#include "gif/view_picture.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace orbivane {

namespace {

// The offset values 0 to 255.
constexpr double kDrawingSpace = 256.0;

double PixelsPerValue(int side)
{
    return side / kDrawingSpace;
}

void SetColour(cairo_t* cairo, Rgb colour)
{
    cairo_set_source_rgb(cairo, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

bool Continues(const PreviewLine& before, const PreviewLine& line)
{
    return before.x2 == line.x1 && before.y2 == line.y1;
}

}  // namespace

ViewPicture::ViewPicture(int side) : side_(side)
{
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
    cairo_ = cairo_create(surface_);
    if (cairo_status(cairo_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cairo_);
        cairo_surface_destroy(surface_);
        throw std::bad_alloc();
    }
    cairo_set_line_width(cairo_, std::max(1.0, PixelsPerValue(side)));
    // Round ends, so that a line of no length still shows as the dot the laser makes.
    cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_ROUND);
}

ViewPicture::~ViewPicture()
{
    cairo_destroy(cairo_);
    cairo_surface_destroy(surface_);
}

// Lines that follow on from each other in one colour are stroked as one path, which is many
// times faster than a stroke each and draws their joins without seams.
void ViewPicture::Draw(std::span<const PreviewLine> lines)
{
    cairo_set_source_rgb(cairo_, 0, 0, 0);
    cairo_paint(cairo_);
    const double scale = PixelsPerValue(side_);
    const auto at = [scale](int16_t value) { return (value + 0.5) * scale; };
    size_t first = 0;
    while (first < lines.size()) {
        const Rgb colour = lines[first].colour;
        SetColour(cairo_, colour);
        size_t next = first;
        for (; next < lines.size() && lines[next].colour == colour; ++next) {
            const PreviewLine& line = lines[next];
            if (next == first || !Continues(lines[next - 1], line))
                cairo_move_to(cairo_, at(line.x1), at(line.y1));
            cairo_line_to(cairo_, at(line.x2), at(line.y2));
        }
        cairo_stroke(cairo_);
        first = next;
    }
    cairo_surface_flush(surface_);
}

void ViewPicture::CopyTo(RgbImage& image)
{
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const auto stride = static_cast<size_t>(cairo_image_surface_get_stride(surface_));
    const auto side = static_cast<size_t>(side_);
    for (size_t y = 0; y < side; ++y) {
        uint32_t* row = image.pixels.data() + y * side;
        std::memcpy(row, data + y * stride, side * sizeof(uint32_t));
        // cairo leaves the unused top byte of RGB24 undefined.
        for (size_t x = 0; x < side; ++x)
            row[x] &= 0xFFFFFF;
    }
}

}  // namespace orbivane
