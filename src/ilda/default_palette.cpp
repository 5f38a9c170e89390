/*
 * Copies a fixed table of 64 colours into a Palette and hands every caller the same object by
 * const reference. The copy is made on the first call and lasts as long as the program, so later
 * calls only return the reference.
 */
#include "ilda/default_palette.h"

#include <cstddef>
#include <iterator>

namespace orbivane {

namespace {

// Index by index, the colours that the ILDA format gives an indexed frame without a palette.
constexpr Rgb kColours[] = {
    {255, 0, 0},
    {255, 16, 0},
    {255, 32, 0},
    {255, 48, 0},
    {255, 64, 0},
    {255, 80, 0},
    {255, 96, 0},
    {255, 112, 0},
    {255, 128, 0},
    {255, 144, 0},
    {255, 160, 0},
    {255, 176, 0},
    {255, 192, 0},
    {255, 208, 0},
    {255, 224, 0},
    {255, 240, 0},
    {255, 255, 0},
    {224, 255, 0},
    {192, 255, 0},
    {160, 255, 0},
    {128, 255, 0},
    {96, 255, 0},
    {64, 255, 0},
    {32, 255, 0},
    {0, 255, 0},
    {0, 255, 36},
    {0, 255, 73},
    {0, 255, 109},
    {0, 255, 146},
    {0, 255, 182},
    {0, 255, 219},
    {0, 255, 255},
    {0, 227, 255},
    {0, 198, 255},
    {0, 170, 255},
    {0, 142, 255},
    {0, 113, 255},
    {0, 85, 255},
    {0, 56, 255},
    {0, 28, 255},
    {0, 0, 255},
    {32, 0, 255},
    {64, 0, 255},
    {96, 0, 255},
    {128, 0, 255},
    {160, 0, 255},
    {192, 0, 255},
    {224, 0, 255},
    {255, 0, 255},
    {255, 32, 255},
    {255, 64, 255},
    {255, 96, 255},
    {255, 128, 255},
    {255, 160, 255},
    {255, 192, 255},
    {255, 224, 255},
    {255, 255, 255},
    {255, 224, 224},
    {255, 192, 192},
    {255, 160, 160},
    {255, 128, 128},
    {255, 96, 96},
    {255, 64, 64},
    {255, 32, 32},
};

Palette MakeDefaultPalette()
{
    Palette palette;
    // Only 64 of the 256 entries are filled; 64 to 255 keep their black from the initialiser, so a
    // caller must compare with count to tell a missing colour.
    palette.count = static_cast<int16_t>(std::size(kColours));
    for (size_t i = 0; i < std::size(kColours); ++i)
        palette.colours[i] = kColours[i];
    return palette;
}

}  // namespace

const Palette& DefaultPalette()
{
    // A local static is built once even when threads call together, and in time for static
    // initialisers elsewhere that call this.
    static const Palette palette = MakeDefaultPalette();
    return palette;
}

}  // namespace orbivane
