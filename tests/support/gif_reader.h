/*
 * Turns a GIF on disk into plain structs that tests can compare. ReadGifFile lets giflib decode
 * the whole file, then copies each image's place, delay and pixels into a ReadGif, with palette
 * indexes already resolved to colours. The result owns its data, so giflib's handle is closed
 * before it returns. A file that cannot be opened or decoded throws std::runtime_error.
 */
#pragma once

// An animated GIF read back with giflib's decoder, as any viewer would see it.

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "ilda/frame_store.h"

namespace orbivane::testing {

struct GifImage {
    int left = 0, top = 0, width = 0, height = 0;
    int delay = -1;  // hundredths of a second; -1 without a graphics control block
    std::vector<Rgb> pixels;  // row by row, through the image's palette

    // Coordinates count from the image's own corner, not the canvas, and are not checked: with
    // width 10, (3, 2) is pixel 23.
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

struct ReadGif {
    int width = 0, height = 0;
    int loops = -1;  // the loop count of the application extension; 0 is for ever
    std::vector<GifImage> images;
};

inline ReadGif ReadGifFile(const std::string& path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr)
        throw std::runtime_error("not a GIF: " + std::string(GifErrorString(error)));
    if (DGifSlurp(gif) != GIF_OK) {
        // Copied out first, because the close frees gif.
        const std::string reason = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        throw std::runtime_error("a broken GIF: " + reason);
    }
    ReadGif read;
    read.width = gif->SWidth;
    read.height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& saved = gif->SavedImages[i];
        GifImage image;
        image.left = saved.ImageDesc.Left;
        image.top = saved.ImageDesc.Top;
        image.width = saved.ImageDesc.Width;
        image.height = saved.ImageDesc.Height;
        GraphicsControlBlock control {};
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK)
            image.delay = control.DelayTime;
        // An image's own palette goes before the shared one; an index that neither resolves
        // becomes the colour 1, 2, 3.
        const ColorMapObject* palette =
            saved.ImageDesc.ColorMap != nullptr ? saved.ImageDesc.ColorMap : gif->SColorMap;
        for (int p = 0; p < image.width * image.height; ++p) {
            const int index = saved.RasterBits[p];
            const GifColorType colour = palette != nullptr && index < palette->ColorCount
                ? palette->Colors[index]
                : GifColorType {1, 2, 3};
            image.pixels.push_back({colour.Red, colour.Green, colour.Blue});
        }
        // The loop count spans two neighbouring blocks, the name and then its data, low byte
        // first: 0x2C, 0x01 is 300.
        for (int e = 0; e + 1 < saved.ExtensionBlockCount; ++e) {
            const ExtensionBlock& name = saved.ExtensionBlocks[e];
            const ExtensionBlock& data = saved.ExtensionBlocks[e + 1];
            if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
                std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 &&
                data.Bytes[0] == 1)
                read.loops = data.Bytes[1] | data.Bytes[2] << 8;
        }
        read.images.push_back(std::move(image));
    }
    DGifCloseFile(gif, &error);
    return read;
}

}  // namespace orbivane::testing
