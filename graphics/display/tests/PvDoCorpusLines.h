// The lines of a real drawing's model space with the colours they show, and the test of a
// replayed screen buffer that each line shows its colour under its midpoint.
#pragma once

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "PvDoDrawingTestSupport.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

struct PvDoCorpusLine
{
    KtDbObjectId id;
    KtGePoint3d a, b;
    std::uint32_t pixel = 0; ///< the expected 0xAARRGGBB
};

/// The buffer's 0xAARRGGBB of a device colour 0x00BBGGRR.
inline std::uint32_t pvDoCorpusPixelOf(unsigned int deviceColor)
{
    return 0xFF000000u | ((deviceColor & 0xFFu) << 16) | (deviceColor & 0xFF00u)
           | ((deviceColor >> 16) & 0xFFu);
}

/// The LINE of db's current space with their colours on device, and their extents.
inline std::vector<PvDoCorpusLine> pvDoCorpusLines(KtDbDatabase &db, PvFakeGsDevice &device,
                                                   KtGeExtents3d &extents)
{
    std::vector<PvDoCorpusLine> lines;
    (void)pvDoForEachEntity(db, [&](KtDbEntity &entity) {
        if (auto *line = KtDbLine::cast(&entity)) {
            PvDoCorpusLine l{entity.objectId(), line->startPoint(), line->endPoint(), 0};
            l.pixel = pvDoCorpusPixelOf(device.getRGBColor(pvDoLineColor(*line), 0));
            extents.addPoint(l.a);
            extents.addPoint(l.b);
            lines.push_back(l);
        }
    });
    return lines;
}

inline double pvDoCorpusDistance(double px, double py, const KtGePoint3d &a, const KtGePoint3d &b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(a.x + t * dx - px, a.y + t * dy - py);
}

/// How the lines show in a replayed width × height buffer of 0xAARRGGBB pixels (stride pixels a
/// row) under toDevice: shown in their colour within a pixel of their midpoint, drawn over
/// there by a later line of another colour, or missing.
struct PvDoCorpusPixels
{
    int shown = 0;
    int covered = 0;
    int missing = 0;
};

inline PvDoCorpusPixels pvDoCorpusCheckPixels(const std::vector<PvDoCorpusLine> &lines,
                                              const KtGeMatrix3d &toDevice,
                                              const std::uint32_t *bits, int stride, int width,
                                              int height)
{
    std::vector<PvDoCorpusLine> onScreen(lines);
    for (PvDoCorpusLine &l : onScreen) {
        l.a.transformBy(toDevice);
        l.b.transformBy(toDevice);
    }
    PvDoCorpusPixels result;
    for (std::size_t i = 0; i < onScreen.size(); ++i) {
        const PvDoCorpusLine &l = onScreen[i];
        const double mx = 0.5 * (l.a.x + l.b.x), my = 0.5 * (l.a.y + l.b.y);
        const int px = int(std::floor(mx + 0.5)), py = int(std::floor(my + 0.5));
        bool found = false;
        // The rasterised pixel of the midpoint may lie one pixel beside its rounding.
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                const int x = px + dx, y = py + dy;
                if (x >= 0 && y >= 0 && x < width && y < height)
                    found = bits[y * stride + x] == l.pixel;
            }
        if (found) {
            ++result.shown;
            continue;
        }
        bool overdrawn = false;
        for (std::size_t j = i + 1; j < onScreen.size() && !overdrawn; ++j)
            overdrawn = onScreen[j].pixel != l.pixel
                        && pvDoCorpusDistance(mx, my, onScreen[j].a, onScreen[j].b) < 2.0;
        if (overdrawn)
            ++result.covered;
        else
            ++result.missing;
    }
    return result;
}
