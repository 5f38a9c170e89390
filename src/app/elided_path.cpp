#include "app/elided_path.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLabel>

namespace orbivane {

namespace {

// The rectangle QLabel lays its plain text out in: the contents less the margin, and less
// the indent that a framed label keeps on its aligned sides.
QRect TextArea(const QLabel& label, const QFontMetrics& metrics)
{
    QRect area = label.contentsRect().adjusted(
        label.margin(), label.margin(), -label.margin(), -label.margin());
    int indent = label.indent();
    if (indent < 0)
        indent = label.frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2 : 0;
    const Qt::Alignment alignment = label.alignment();
    if (alignment & Qt::AlignLeft)
        area.setLeft(area.left() + indent);
    else if (alignment & Qt::AlignRight)
        area.setRight(area.right() - indent);
    if (alignment & Qt::AlignTop)
        area.setTop(area.top() + indent);
    else if (alignment & Qt::AlignBottom)
        area.setBottom(area.bottom() - indent);
    return area;
}

bool Fits(const QFontMetrics& metrics, const QRect& area, int flags, const QString& text)
{
    const QRect needed = metrics.boundingRect(QRect(0, 0, area.width(), 1 << 20), flags, text);
    return needed.width() <= area.width() && needed.height() <= area.height();
}

}  // namespace

QString ElidedToFit(const QLabel& label, const QString& text)
{
    const QFontMetrics metrics(label.font());
    const QRect area = TextArea(label, metrics);
    const int flags = Qt::TextWordWrap | int(label.alignment());
    if (Fits(metrics, area, flags, text))
        return text;
    // Elided to the width of one line it always fits; the longest elision that still fits
    // the wrapped lines is found between that and the width of every line end to end.
    const int lines = std::max(1, area.height() / metrics.lineSpacing());
    int fitting = area.width();
    int tooWide = area.width() * lines + 1;
    while (tooWide - fitting > 1) {
        const int middle = fitting + (tooWide - fitting) / 2;
        if (Fits(metrics, area, flags, metrics.elidedText(text, Qt::ElideMiddle, middle)))
            fitting = middle;
        else
            tooWide = middle;
    }
    return metrics.elidedText(text, Qt::ElideMiddle, fitting);
}

}  // namespace orbivane
