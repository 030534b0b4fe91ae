#include "PvCcSamplePix.h"

#include <QPainter>
#include <QPen>

namespace {

QPixmap transparentPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPen samplePen(double width, Qt::PenStyle style)
{
    return QPen(QBrush(Qt::black, Qt::SolidPattern), width, style, Qt::SquareCap, Qt::BevelJoin);
}

// Both line samples share their size and their line; only the pen differs.
QPixmap lineSample(const QPen &pen)
{
    QPixmap pixmap = transparentPixmap(48, 16);
    QPainter painter(&pixmap);
    painter.setPen(pen);
    painter.drawLine(4, 9, 41, 9);
    painter.end();
    return pixmap;
}

} // namespace

QPixmap creatColorPix(const QColor &color)
{
    QPixmap pixmap = transparentPixmap(14, 14);
    QPainter painter(&pixmap);
    painter.setPen(samplePen(1, Qt::SolidLine));
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    painter.drawRect(2, 2, 8, 8); // with its one-pixel outline the square covers (2, 2) to (10, 10)
    painter.end();
    return pixmap;
}

QPixmap drawLineWeight(double width)
{
    return lineSample(samplePen(width, Qt::SolidLine));
}

QPixmap drawLineType(Qt::PenStyle style)
{
    return lineSample(samplePen(1, style));
}
