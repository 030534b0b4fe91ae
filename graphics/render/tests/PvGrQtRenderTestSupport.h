// A Qt painter renderer over a plain image, and the application the painting tests need.
#pragma once

#include "PvGrQtPainterRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvQtPainterWrapper.h"

#include <QImage>

#include <vector>

/// Paints into its own 32-bit image, filled with opaque black at the start, and records the
/// character count of every text call.
class PvGrImageQtRenderer : public PvGrQtPainterRenderer
{
public:
    PvGrImageQtRenderer(int width, int height)
        : PvGrQtPainterRenderer(nullptr), image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(0xFF000000u);
        wrapper.setWrappedDevice(&image);
    }

    ~PvGrImageQtRenderer() override { endDraw(); }

    PvQtPainterWrapper *getPainter() override { return &wrapper; }

    int ExTextOut(PvQtPainterWrapper *painter, int x, int y, unsigned int options,
                  const CRect *rect, const wchar_t *text, int count, const int *advances) override
    {
        textCalls.push_back(count);
        return PvGrQtPainterRenderer::ExTextOut(painter, x, y, options, rect, text, count,
                                                advances);
    }

    QImage image;
    PvQtPainterWrapper wrapper;
    std::vector<int> textCalls;
};
