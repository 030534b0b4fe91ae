// Comparisons of pictures for tests of programs that paint with Qt.
#pragma once

#include <QImage>
#include <QPoint>

/// The first pixel where a and b differ, that leftOut(x, y) does not leave out, and whose colour
/// the other picture has nowhere within one pixel of it; (-1, -1) when there is none. A line
/// moved by a whole number of pixels, or a curve divided into chords anew, may end on the pixel
/// beside its former one.
template <class LeftOut>
QPoint pvPixelNotWithinOnePixel(const QImage &a, const QImage &b, LeftOut leftOut)
{
    const auto near = [](const QImage &one, const QImage &other, int x, int y) {
        const QRgb colour = one.pixel(x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (other.valid(x + dx, y + dy) && other.pixel(x + dx, y + dy) == colour)
                    return true;
        return false;
    };
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && !leftOut(x, y)
                && (!near(a, b, x, y) || !near(b, a, x, y)))
                return QPoint(x, y);
    return QPoint(-1, -1);
}

/// Whether a and b have the same size and every pixel where they differ has its colour in the
/// other picture within one pixel.
inline bool pvSameWithinOnePixel(const QImage &a, const QImage &b)
{
    return a.size() == b.size()
           && pvPixelNotWithinOnePixel(a, b, [](int, int) { return false; }) == QPoint(-1, -1);
}
