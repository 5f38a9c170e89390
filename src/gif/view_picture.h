#pragma once

#include <span>

#include "gif/rgb_image.h"
#include "rotation/view_lines.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace orbivane {

// The lines of a view drawn anti-aliased on black into a square of side pixels, over which
// the whole drawing space is spread: the offset values 0 to 255 take a 256th of the side
// each, and a line is as wide as one of them, or one pixel where that is less. Made once for
// all the images of an output; each Draw starts from black.
class ViewPicture {
public:
    // Throws std::bad_alloc when cairo cannot make the picture.
    explicit ViewPicture(int side);
    ~ViewPicture();
    ViewPicture(const ViewPicture&) = delete;
    ViewPicture& operator=(const ViewPicture&) = delete;

    // The picture cleared to black and the lines drawn in order, each in its colour: a line
    // of no length is a dot.
    void Draw(std::span<const PreviewLine> lines);

    // The picture as drawn; image must be of this picture's side.
    void CopyTo(RgbImage& image);

private:
    int side_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cairo_ = nullptr;
};

}  // namespace orbivane
