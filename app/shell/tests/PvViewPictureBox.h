// What a picture of the drawing view shows against what it should: the box of its drawn pixels
// and the box of world extents in the view's pixels.
#pragma once

#include "KtDbExtents.h"
#include "TavoViewport.h"

#include <QHash>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QVector>

#include <algorithm>

#include "DrawingView.h"

/// The most frequent colour of the picture: the view's background.
inline QRgb backgroundOf(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

/// The box of the pixels unlike the background, leaving out the coordinate strip in the lower
/// right corner, what leftOut covers and the pixels of the colours notDrawing lists (0xRRGGBB);
/// a null rectangle when there are none.
inline QRect drawnBox(const QImage &image, const QVector<QRect> &leftOut = {},
                      const QVector<QRgb> &notDrawing = {})
{
    const QRgb background = backgroundOf(image);
    const QRect strip(image.width() - PVUI::DrawingView::kCoordWidth,
                      image.height() - PVUI::DrawingView::kCoordHeight,
                      PVUI::DrawingView::kCoordWidth, PVUI::DrawingView::kCoordHeight);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == background || strip.contains(x, y) || notDrawing.contains(pixel & 0xFFFFFF)
                || std::any_of(leftOut.begin(), leftOut.end(),
                               [x, y](const QRect &r) { return r.contains(x, y); }))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

/// The extents in the view's pixels: their eight corners through the active viewport's
/// world-to-display matrix, then from display coordinates to the screen; the box around them.
inline bool pixelBox(TavoViewport *viewport, const KtDbExtents &extents, QRectF &box)
{
    const KtGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (int corner = 0; corner < 8; ++corner) {
        KtGePoint3d point((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                          (corner & 4) ? hi.z : lo.z);
        point.transformBy(viewport->wcs2dcsMtx());
        point.z = 0;
        KtGePoint3d pixel;
        if (!viewport->dcs2scs(point, pixel))
            return false;
        left = std::min(left, pixel.x);
        right = std::max(right, pixel.x);
        top = std::min(top, pixel.y);
        bottom = std::max(bottom, pixel.y);
    }
    box = QRectF(QPointF(left, top), QPointF(right, bottom));
    return true;
}
