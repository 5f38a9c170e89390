#pragma once

#include <span>
#include <vector>

#include <QElapsedTimer>
#include <QFrame>
#include <QLine>
#include <QTimer>

#include "rotation/view_lines.h"

namespace orbivane {

// picPreview: green lines on black, in pixels from the top left of the area inside the
// border. It keeps the lines drawn since the last clear and paints them when the screen
// needs them, so that a command may draw many views between two event pumps and only the
// latest is rasterised.
class PreviewArea : public QFrame {
    Q_OBJECT

public:
    static constexpr int kSide = 265;

    explicit PreviewArea(QWidget* parent = nullptr);

    void clear();
    // Coordinates may lie anywhere; what falls outside the area is clipped.
    void addLines(std::span<const PreviewLine> lines);
    // Keeps a copy of the view's points; its lines are made when they are needed, so that an
    // export that draws far more views than the screen shows does not make them all.
    void addView(const ProjectedView& view);

    // What the area shows: every line since the last clear.
    const std::vector<QLine>& lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void scheduleRepaint();
    void addLinesOfView() const;
    int millisecondsToNextPaint() const;

    // The lines made so far and the view whose lines are still to be made; both are a cache
    // of what was drawn, filled in when the lines are asked for.
    mutable std::vector<QLine> lines_;
    mutable std::vector<int16_t> viewX_;
    mutable std::vector<int16_t> viewY_;
    mutable std::vector<uint8_t> viewStatus_;
    QTimer repaintTimer_;
    QElapsedTimer sinceLastPaint_;
    qint64 lastPaintNanoseconds_ = 0;
};

}  // namespace orbivane
