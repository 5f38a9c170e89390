/*
 * Draws each view into the one picture the sink keeps, copies it to an image of its own and hands
 * that to the GIF stream, which End finishes after the last frame.
 */
#include "export/gif_sink.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace orbivane {

bool IsGifPath(const std::string& path)
{
    const std::string suffix = ".gif";
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The size test keeps the backward comparison inside the name and turns away a bare ".GIF", 4
    // characters against 4.
    return name.size() > suffix.size() &&
        std::equal(suffix.rbegin(), suffix.rend(), name.rbegin(),
            [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

GifSink::GifSink(OutputFile& output, const Settings& settings)
    : side_(settings.PictureSize), picture_(settings.PictureSize),
      stream_(output, settings.PictureSize, DelayOfRate(settings.PictureRate))
{
}

void GifSink::Frame(const TurnedView& frame)
{
    picture_.Draw(LinesOfView(frame.view, LineColours::Laser));
    RgbImage image(side_);
    picture_.CopyTo(image);
    stream_.AddImage(std::move(image));
}

void GifSink::End()
{
    stream_.Finish();
}

}  // namespace orbivane
