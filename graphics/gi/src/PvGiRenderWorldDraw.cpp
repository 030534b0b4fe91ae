// The world draws that paint straight through a renderer: one view, or every view of a list.

#include "PvGiRenderWorldDraw.h"

#include "ITavoProcInterrupter.h"
#include "PvGrRenderer.h"
#include "PvGsDeviceImpl.h"
#include "PvGsViewImpl.h"

#include "CGrPolygonRegion.h"

namespace {

/// The pen and brush of traits' colour in the renderer's device; nothing without a renderer.
void setRenderPenAndBrush(PvGrRenderer *renderer, const PvGiSubEntityTraitsImpl &traits)
{
    if (!renderer)
        return;
    const auto *device = dynamic_cast<const PvGsDeviceImpl *>(renderer->getDevice());
    // A device of another class, or none, gives colour 0; pen and brush are set all the same.
    const unsigned int rgb = device ? device->getRGBColor(traits.trueColor(), 0) : 0u;
    (void)renderer->setPen(rgb, 1, 0, 0);
    (void)renderer->setBrush(rgb, 0);
}

bool hasRenderPoints(PvGrRenderer *renderer, int count, const KtGePoint3d *points)
{
    return renderer && points && count > 0;
}

} // namespace

// --- PvGiRenderWorldDraw ---

PvGiRenderWorldDraw::~PvGiRenderWorldDraw()
{
    // The renderer is borrowed: the pointer is cleared, not deleted.
    m_pRenderer = nullptr;
}

bool PvGiRenderWorldDraw::regenAbort() const
{
    return false;
}

bool PvGiRenderWorldDraw::pushModelTransform(const KtGeMatrix3d &transform)
{
    // False without a renderer, in which case nothing was pushed that would need a pop.
    return m_pRenderer && m_pRenderer->pushModelTransform(transform);
}

bool PvGiRenderWorldDraw::popModelTransform()
{
    return m_pRenderer && m_pRenderer->popModelTransform();
}

bool PvGiRenderWorldDraw::createTraitRecord()
{
    // Passes the current traits' colour straight to the renderer. The answer is true even when
    // there is no renderer to take it.
    setRenderPenAndBrush(m_pRenderer, subEntityTraits());
    return true;
}

void PvGiRenderWorldDraw::polylineOut(int count, const KtGePoint3d *points)
{
    if (hasRenderPoints(m_pRenderer, count, points))
        (void)m_pRenderer->polylineOut(points, count, false);
}

void PvGiRenderWorldDraw::polygonOut(int count, const KtGePoint3d *points)
{
    if (hasRenderPoints(m_pRenderer, count, points))
        (void)m_pRenderer->polygonOut(points, count, false);
}

void PvGiRenderWorldDraw::textoutTTFRecordInfo(PvDoTextOutRecordInfo *info, PvGsViewImpl *view)
{
    if (m_pRenderer && info)
        (void)m_pRenderer->textOut(info, view);
}

// --- PvGiViewsWorldDraw ---

PvGiViewsWorldDraw::~PvGiViewsWorldDraw()
{
    m_pRenderer = nullptr;
    m_views = PvVector<KtGsView *>();
}

bool PvGiViewsWorldDraw::regenAbort() const
{
    // Without an interrupter drawing is never aborted; with one, only the answer 1 aborts.
    return m_pInterrupter && m_pInterrupter->procControllerCall() == 1;
}

bool PvGiViewsWorldDraw::pushModelTransform(const KtGeMatrix3d &transform)
{
    return m_pRenderer && m_pRenderer->pushModelTransform(transform);
}

bool PvGiViewsWorldDraw::popModelTransform()
{
    return m_pRenderer && m_pRenderer->popModelTransform();
}

bool PvGiViewsWorldDraw::createTraitRecord()
{
    setRenderPenAndBrush(m_pRenderer, subEntityTraits());
    return true;
}

// Runs paint once for each view, with that view made current and the renderer switched to it, and
// puts the renderer's state back before going on to the next.
template <class Paint> void PvGiViewsWorldDraw::paintInEveryView(Paint paint)
{
    if (!m_pRenderer)
        return;
    // The list is shared: a copy keeps it alive should a paint replace the member's.
    const PvVector<KtGsView *> views = m_views;
    // The abort is asked before each view, never in the middle of one, so a view that was begun
    // always gets its state restored.
    for (int i = 0; i < views.length() && !regenAbort(); ++i) {
        auto *view = dynamic_cast<PvGsViewImpl *>(views[i]);
        // A null entry or a view of another class is passed over without touching the renderer.
        if (!view)
            continue;
        setCurrentGsView(view);
        CGrPolygonRegion savedRegion;
        unsigned int savedMode = 0;
        bool savedGdi = false;
        // The three locals receive the clip region, draw mode and GDI flag that are put back after
        // the paint, so they must be fresh for each view.
        m_pRenderer->changeStat(&savedRegion, savedMode, savedGdi, view);
        paint(view);
        (void)m_pRenderer->setDrawMode(savedMode);
        m_pRenderer->setClipRgn(&savedRegion);
        (void)m_pRenderer->useGDI(savedGdi);
    }
}

void PvGiViewsWorldDraw::polylineOut(int count, const KtGePoint3d *points)
{
    // Tested before the loop, so that empty input does not switch the renderer through every view
    // for nothing.
    if (!hasRenderPoints(m_pRenderer, count, points))
        return;
    paintInEveryView([&](PvGsViewImpl *) { (void)m_pRenderer->polylineOut(points, count, false); });
}

void PvGiViewsWorldDraw::polygonOut(int count, const KtGePoint3d *points)
{
    polylineOut(count, points);
}

void PvGiViewsWorldDraw::textoutTTFRecordInfo(PvDoTextOutRecordInfo *info, PvGsViewImpl *)
{
    if (!m_pRenderer || !info)
        return;
    // The view passed in is ignored; each text output gets the view the loop has reached.
    paintInEveryView([&](PvGsViewImpl *view) { (void)m_pRenderer->textOut(info, view); });
}
