#include "app/preview_area.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include <QPainter>

namespace orbivane {

namespace {

// No more paints than a screen shows, and painting no more than a tenth of the time, so
// that an export drawing 32000-point views is not held back by rasterising them.
constexpr qint64 kShortestGapNanoseconds = 16'000'000;
constexpr qint64 kRestPerPaintTime = 10;
constexpr int kBorder = 2;
// The inside of an area of the start side, which the views' pixels are given for.
constexpr int kStartInside = PreviewArea::kStartSide - 2 * kBorder;

// A pixel of a view's area to a pixel of an inside `inside` pixels wide: the centre of a view's
// pixel lands in the pixel that holds it, so that at the start side every pixel stays where it
// is. In fixed point with 32 fraction bits, the factor rounded up, so that a centre on a
// pixel's edge lands in the pixel after it as exact arithmetic has it.
class Scale {
public:
    explicit Scale(int inside)
        : factor_(((int64_t {inside} << 32) + kStartInside - 1) / kStartInside)
    {
    }
    int operator()(int pixel) const
    {
        return static_cast<int>(((2 * int64_t {pixel} + 1) * factor_) >> 33);
    }

private:
    int64_t factor_;
};

// The picture's pixels, reached without a call per pixel.
struct Canvas {
    QRgb* bits;
    qsizetype stride;  // in pixels
    int width;
    int height;

    bool holds(int x, int y) const
    {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
            static_cast<unsigned>(y) < static_cast<unsigned>(height);
    }

    void plot(int x, int y, QRgb colour) const
    {
        if (holds(x, y))
            bits[y * stride + x] = colour;
    }

    // Wholly on one side of the canvas: nothing of the line shows.
    bool misses(int x1, int y1, int x2, int y2) const
    {
        return std::max(x1, x2) < 0 || std::min(x1, x2) >= width || std::max(y1, y2) < 0 ||
            std::min(y1, y2) >= height;
    }
};

// The pixels of a line from (x, y), stepping along its longer axis: `along` pixels, each a step
// of alongStep in the picture, and across it acrossStep whenever the error runs out. kChecked
// checks each pixel against the edges, for a line that does not lie wholly inside; kDotted
// plots every other pixel alone.
template <bool kChecked, bool kDotted>
void StepLine(const Canvas& canvas, int x, int y, int along, int across, int stepX, int stepY,
    bool xMajor, QRgb colour)
{
    int error = along / 2;
    for (int i = 0; i <= along; ++i) {
        if (!kDotted || (i & 1) == 0) {
            if constexpr (kChecked)
                canvas.plot(x, y, colour);
            else
                canvas.bits[y * canvas.stride + x] = colour;
        }
        error -= across;
        const bool step = error < 0;
        if (step)
            error += along;
        if (xMajor) {
            x += stepX;
            y += step ? stepY : 0;
        } else {
            y += stepY;
            x += step ? stepX : 0;
        }
    }
}

// One-pixel lines straight into the picture. A view of 32000 long lines rasterises many times
// faster so than through a general painter, which keeps the export's pauses for painting
// short; most lines lie wholly inside, and their pixels need no check.
template <bool kDotted>
void RasteriseLine(const Canvas& canvas, int x1, int y1, int x2, int y2, QRgb colour)
{
    if (canvas.misses(x1, y1, x2, y2))
        return;
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int along = xMajor ? dx : dy;
    const int across = xMajor ? dy : dx;
    if (canvas.holds(x1, y1) && canvas.holds(x2, y2))
        StepLine<false, kDotted>(canvas, x1, y1, along, across, stepX, stepY, xMajor, colour);
    else
        StepLine<true, kDotted>(canvas, x1, y1, along, across, stepX, stepY, xMajor, colour);
}

}  // namespace

PreviewArea::PreviewArea(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    resize(kStartSide, kStartSide);
    setAttribute(Qt::WA_OpaquePaintEvent);
    repaintTimer_.setSingleShot(true);
    connect(&repaintTimer_, &QTimer::timeout, this, qOverload<>(&PreviewArea::update));
}

void PreviewArea::clear()
{
    views_.clear();
    scheduleRepaint();
}

void PreviewArea::addView(const ProjectedView& view)
{
    const auto copy = [](auto values) { return std::vector(values.begin(), values.end()); };
    views_.push_back({copy(view.screenX), copy(view.screenY), copy(view.status), copy(view.red),
        copy(view.green), copy(view.blue)});
    scheduleRepaint();
}

void PreviewArea::setColours(LineColours colours)
{
    colours_ = colours;
    scheduleRepaint();
}

void PreviewArea::setDarkMoves(bool shown)
{
    darkMoves_ = shown;
    scheduleRepaint();
}

std::vector<PreviewLine> PreviewArea::lines() const
{
    return ofEveryView(&LinesOfView);
}

std::vector<PreviewLine> PreviewArea::darkMoves() const
{
    return ofEveryView(&DarkMovesOfView);
}

std::vector<PreviewLine> PreviewArea::ofEveryView(LinesOf linesOf) const
{
    std::vector<PreviewLine> all;
    for (const View& view : views_) {
        const auto lines = linesOf(view.points(), colours_);
        all.insert(all.end(), lines.begin(), lines.end());
    }
    return all;
}

void PreviewArea::scheduleRepaint()
{
    if (!repaintTimer_.isActive())
        repaintTimer_.start(millisecondsToNextPaint());
}

int PreviewArea::millisecondsToNextPaint() const
{
    if (!sinceLastPaint_.isValid())
        return 0;
    const qint64 gap = std::max(kShortestGapNanoseconds, kRestPerPaintTime * lastPaintNanoseconds_);
    const qint64 left = gap - sinceLastPaint_.nsecsElapsed();
    return left <= 0 ? 0 : static_cast<int>((left + 999'999) / 1'000'000);
}

// The dark moves of every view first, so that the lines the laser draws lie over them.
void PreviewArea::paintLines(QImage& picture) const
{
    const Canvas canvas {reinterpret_cast<QRgb*>(picture.bits()),
        picture.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)), picture.width(),
        picture.height()};
    const Scale scaleX(picture.width());
    const Scale scaleY(picture.height());
    const auto paint = [&](const std::vector<PreviewLine>& lines, auto dotted) {
        for (const PreviewLine& line : lines)
            RasteriseLine<decltype(dotted)::value>(canvas, scaleX(line.x1), scaleY(line.y1),
                scaleX(line.x2), scaleY(line.y2),
                qRgb(line.colour.red, line.colour.green, line.colour.blue));
    };
    if (darkMoves_) {
        for (const View& view : views_)
            paint(DarkMovesOfView(view.points(), colours_), std::true_type {});
    }
    for (const View& view : views_)
        paint(LinesOfView(view.points(), colours_), std::false_type {});
}

void PreviewArea::paintEvent(QPaintEvent*)
{
    QElapsedTimer paintTime;
    paintTime.start();
    const QRect inside = contentsRect();
    if (picture_.size() != inside.size())
        picture_ = QImage(inside.size(), QImage::Format_RGB32);
    picture_.fill(Qt::black);
    paintLines(picture_);
    QPainter painter(this);
    painter.drawImage(inside.topLeft(), picture_);
    drawFrame(&painter);
    lastPaintNanoseconds_ = paintTime.nsecsElapsed();
    sinceLastPaint_.start();
}

}  // namespace orbivane
