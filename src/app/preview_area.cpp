#include "app/preview_area.h"

#include <algorithm>
#include <cstdlib>

#include <QImage>
#include <QPainter>

#include "rotation/view_lines.h"

namespace orbivane {

namespace {

// No more paints than a screen shows, and painting no more than a tenth of the time, so
// that an export drawing 32000-point views is not held back by rasterising them.
constexpr qint64 kShortestGapNanoseconds = 16'000'000;
constexpr qint64 kRestPerPaintTime = 10;
constexpr QColor kLineColour {0, 255, 0};

// One-pixel lines straight into the picture, each pixel checked against its edges. A view of
// 32000 long lines rasterises many times faster so than through a general painter, which
// keeps the export's pauses for painting short.
void RasteriseLine(QImage& picture, const QLine& line)
{
    const QRgb colour = kLineColour.rgb();
    const int width = picture.width();
    const int height = picture.height();
    int x = line.x1();
    int y = line.y1();
    const int dx = std::abs(line.x2() - x);
    const int dy = -std::abs(line.y2() - y);
    const int stepX = x < line.x2() ? 1 : -1;
    const int stepY = y < line.y2() ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = colour;
        if (x == line.x2() && y == line.y2())
            return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

}  // namespace

PreviewArea::PreviewArea(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFixedSize(kSide, kSide);
    setAttribute(Qt::WA_OpaquePaintEvent);
    repaintTimer_.setSingleShot(true);
    connect(&repaintTimer_, &QTimer::timeout, this, qOverload<>(&PreviewArea::update));
}

void PreviewArea::clear()
{
    lines_.clear();
    viewX_.clear();
    viewY_.clear();
    viewStatus_.clear();
    scheduleRepaint();
}

void PreviewArea::addLines(std::span<const PreviewLine> lines)
{
    addLinesOfView();
    for (const PreviewLine& line : lines)
        lines_.emplace_back(line.x1, line.y1, line.x2, line.y2);
    scheduleRepaint();
}

void PreviewArea::addView(const ProjectedView& view)
{
    addLinesOfView();
    viewX_.assign(view.screenX.begin(), view.screenX.end());
    viewY_.assign(view.screenY.begin(), view.screenY.end());
    viewStatus_.assign(view.status.begin(), view.status.end());
    scheduleRepaint();
}

void PreviewArea::addLinesOfView() const
{
    if (viewX_.empty())
        return;
    for (const PreviewLine& line :
        LinesOfView({viewX_, viewY_, viewStatus_, {}, {}, {}}, LineColours::Green))
        lines_.emplace_back(line.x1, line.y1, line.x2, line.y2);
    viewX_.clear();
    viewY_.clear();
    viewStatus_.clear();
}

const std::vector<QLine>& PreviewArea::lines() const
{
    addLinesOfView();
    return lines_;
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

void PreviewArea::paintEvent(QPaintEvent*)
{
    QElapsedTimer paintTime;
    paintTime.start();
    const QRect inside = contentsRect();
    QImage picture(inside.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (const QLine& line : lines())
        RasteriseLine(picture, line);
    QPainter painter(this);
    painter.drawImage(inside.topLeft(), picture);
    drawFrame(&painter);
    lastPaintNanoseconds_ = paintTime.nsecsElapsed();
    sinceLastPaint_.start();
}

}  // namespace orbivane
