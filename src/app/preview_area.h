#pragma once

#include <span>
#include <vector>

#include <QElapsedTimer>
#include <QFrame>
#include <QLine>
#include <QTimer>

#include "ilda/window_port.h"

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

    const std::vector<QLine>& lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void scheduleRepaint();
    int millisecondsToNextPaint() const;

    std::vector<QLine> lines_;
    QTimer repaintTimer_;
    QElapsedTimer sinceLastPaint_;
    qint64 lastPaintNanoseconds_ = 0;
};

}  // namespace orbivane
