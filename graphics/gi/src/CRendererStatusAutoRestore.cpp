// Clips a renderer to a view's viewport for the span of a scope and restores it afterwards.
#include "CRendererStatusAutoRestore.h"

#include "KtDbObject.h"
#include "KtDbViewport.h"
#include "KtGePoint2d.h"
#include "PvGrRenderer.h"
#include "PvGsDeviceImpl.h"
#include "PvGsViewImpl.h"
#include "PvVector.h"

#include <climits>
#include <memory>
#include <vector>

#include "CGrPolygonRegion.h"

namespace {
/// A device coordinate: halves go away from zero; values beyond the integer range are held at
/// its ends rather than overflow.
LONG toPixel(double value)
{
    if (!(value == value))
        return 0;
    const double rounded = value >= 0.0 ? value + 0.5 : value - 0.5;
    if (rounded >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<LONG>(rounded);
}

/// Whether the viewport the view shows is clipped by an entity: the renderer must then draw
/// through system graphics, which can follow such an outline.
bool viewportNeedsSystemGraphics(const PvGsViewImpl &view)
{
    KtGsClientViewInfo info;
    view.clientViewInfo(info);
    if (info.viewportObjectId.isNull())
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, info.viewportObjectId, KtDb::kForRead, false) != Tavo::eOk
        || !object)
        return false;
    bool clipped = false;
    if (const KtDbViewport *viewport = KtDbViewport::cast(object))
        clipped = viewport->nonRectClipEntityId().isValid();
    (void)object->close();
    return clipped;
}
} // namespace

CRendererStatusAutoRestore::CRendererStatusAutoRestore(PvGrRenderer *renderer, PvGsViewImpl *view)
    : m_pRenderer(renderer)
{
    if (!renderer || !view)
        return;
    m_active = true;
    m_pSavedClip = new CGrPolygonRegion(kPolygonRegion);
    CGrPolygonRegion viewportClip(kPolygonRegion);

    PvVector<int> counts;
    PvVector<KtGePoint2d> points;
    view->viewportClipRegion(counts, points);
    // The outline is trusted only as far as its points reach.
    long total = 0;
    for (int i = 0; i < counts.length(); ++i)
        total += counts[i] > 0 ? counts[i] : 0;
    if (total <= points.length())
        (void)transClip(counts.length(), counts.asArrayPtr(), points.asArrayPtr(), &viewportClip);

    (void)renderer->getClipRgn(m_pSavedClip);
    renderer->setClipRgn(&viewportClip);
    m_savedUseGdi = renderer->useGDI(viewportNeedsSystemGraphics(*view));
}

CRendererStatusAutoRestore::~CRendererStatusAutoRestore()
{
    if (m_pRenderer && m_active) {
        (void)m_pRenderer->useGDI(m_savedUseGdi);
        m_pRenderer->setClipRgn(m_pSavedClip);
    }
    delete m_pSavedClip;
}

bool CRendererStatusAutoRestore::transClip(int count, const int *counts, const KtGePoint2d *points,
                                           CGrPolygonRegion *region)
{
    if (count < 1 || !counts || !points || !region)
        return false;
    long total = 0;
    for (int i = 0; i < count; ++i) {
        if (counts[i] < 0)
            return false;
        total += counts[i];
    }
    if (total <= 0)
        return false;
    std::vector<tagPOINT> pixels(static_cast<std::size_t>(total));
    for (long i = 0; i < total; ++i) {
        pixels[static_cast<std::size_t>(i)].x = toPixel(points[i].x);
        pixels[static_cast<std::size_t>(i)].y = toPixel(points[i].y);
    }
    std::vector<unsigned int> contourCounts(counts, counts + count);
    auto *device = m_pRenderer ? dynamic_cast<PvGsDeviceImpl *>(m_pRenderer->getDevice()) : nullptr;
    if (device) {
        (void)device->createRegion(region, pixels.data(), contourCounts.data(),
                                   static_cast<unsigned int>(count), 1);
        return true;
    }
    return region->create(pixels.data(), contourCounts.data(), static_cast<unsigned int>(count),
                          kPolygonRegion, 1);
}
