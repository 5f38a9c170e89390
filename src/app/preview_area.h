#pragma once

#include <cstdint>
#include <vector>

#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QTimer>

#include "rotation/view_lines.h"

namespace orbivane {

// picPreview: the laser's lines on black, and, when asked, its dark moves dim beneath them. It
// keeps the views shown since the last clear as points, in the pixels of an area of kStartSide
// from the top left inside the border, and makes and paints their lines, scaled to its size
// and in the colours asked for, when the screen needs them: so a command may show many views
// between two event pumps and only the latest is rasterised, and a resize or a change of
// colours paints what is shown anew.
class PreviewArea : public QFrame {
    Q_OBJECT

public:
    // The side the area starts at, and for which the views' pixels are given.
    static constexpr int kStartSide = 265;

    explicit PreviewArea(QWidget* parent = nullptr);

    void clear();
    // Keeps a copy of the view's points; its points may lie anywhere, and what falls outside
    // the area is clipped.
    void addView(const ProjectedView& view);
    void setColours(LineColours colours);
    // Whether the moves the laser makes dark are painted too, dotted in grey.
    void setDarkMoves(bool shown);

    // What the area shows: the lines of every view since the last clear, in the pixels the
    // views are given in.
    std::vector<PreviewLine> lines() const;
    // Its dark moves, painted or not.
    std::vector<PreviewLine> darkMoves() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct View {
        std::vector<int16_t> x, y;
        std::vector<uint8_t> status, red, green, blue;

        ProjectedView points() const { return {x, y, status, red, green, blue}; }
    };

    using LinesOf = std::vector<PreviewLine> (*)(const ProjectedView&, LineColours);
    std::vector<PreviewLine> ofEveryView(LinesOf linesOf) const;
    void scheduleRepaint();
    int millisecondsToNextPaint() const;
    void paintLines(QImage& picture) const;

    std::vector<View> views_;
    LineColours colours_ = LineColours::Green;
    bool darkMoves_ = false;
    QImage picture_;  // kept from paint to paint, so that a paint allocates nothing
    QTimer repaintTimer_;
    QElapsedTimer sinceLastPaint_;
    qint64 lastPaintNanoseconds_ = 0;
};

}  // namespace orbivane
