// The box conversions of a view, the extents it records and its small queries.

#include "KtDbHeaderVar.h"
#include "KtGeContext.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGiLayerTraitsData.h"
#include "PvGsDeviceImpl.h"
#include "PvGsHostServices.h"
#include "PvGsManagerImpl.h"
#include "PvGsViewImpl.h"

#include <cmath>

namespace {

/// The box of the drawing limits of the current drawing, as deep as half its larger side; a
/// 12 × 9 sheet without a current drawing.
KtGeExtents3d limitsBox(bool paperSpace)
{
    const auto &current = PvGsHostServices::instance().currentHeaderVar;
    const KtDbHeaderVar *header = current ? current() : nullptr;
    if (!header)
        return KtGeExtents3d(KtGePoint3d(0.0, 0.0, -6.0), KtGePoint3d(12.0, 9.0, 6.0));
    const KtGePoint2d low = paperSpace ? header->plimmin() : header->limmin();
    const KtGePoint2d high = paperSpace ? header->plimmax() : header->limmax();
    // Half the larger side becomes the depth either way from z = 0: limits from (0, 0) to (12, 9)
    // give max(6, 4.5) = 6, the same box as the fallback above.
    const double h = std::max((high.x - low.x) / 2.0, (high.y - low.y) / 2.0);
    return KtGeExtents3d(KtGePoint3d(low.x, low.y, -h), KtGePoint3d(high.x, high.y, h));
}

} // namespace

// Takes the box of the eight transformed corners, since under a rotation or a perspective any
// corner may become an extreme one. The result therefore encloses the transformed box and is
// usually larger than what was in it. An invalid input returns false and leaves out untouched.
bool PvGsViewImpl::transformExtents(const KtGeExtents3d &in, const PvGrMatrix3d &matrix,
                                    KtGeExtents3d &out)
{
    if (!in.isValidExtents())
        return false;
    const KtGePoint3d &a = in.minPoint();
    const KtGePoint3d &b = in.maxPoint();
    KtGeExtents3d box;
    // The bits of corner choose between the low and high value per axis: 1 for x, 2 for y, 4 for
    // z. Corner 5 (binary 101) is (b.x, a.y, b.z).
    for (int corner = 0; corner < 8; ++corner) {
        const KtGePoint3d p((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y,
                            (corner & 4) ? b.z : a.z);
        box.addPoint(matrix * p);
    }
    KtGePoint3d low = box.minPoint();
    KtGePoint3d high = box.maxPoint();
    const double tolerance = KtGeContext::gTol.pointTol();
    // An axis with no thickness is widened by the point tolerance on both sides, so a flat drawing
    // at z = 0 gets a thin box from -tolerance to +tolerance. The axes are independent of one
    // another, so their order here does not affect the result.
    for (int axis : {2, 0, 1}) {
        if (std::fabs(high[axis] - low[axis]) <= 1e-10) {
            high[axis] += tolerance;
            low[axis] -= tolerance;
        }
    }
    out = KtGeExtents3d(low, high);
    return out.isValidExtents();
}

// Takes two opposite corners in projection coordinates back to view space, stretches the box over
// the depth of m_viewExtents and boxes the result in world space. It needs an attached viewport
// and returns false without one.
bool PvGsViewImpl::getWCSExtentsByRPPExtents(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                                             KtGeExtents3d &box)
{
    if (!m_pViewport)
        return false;
    // Without recorded world extents the depth comes from the drawing limits, paper or model
    // according to the viewing space. The substitute is stored in m_viewExtents and stays there
    // after the call, which is why this method is not const. With valid world extents
    // m_viewExtents is used as it stands.
    if (!m_worldExtents.isValidExtents()) {
        KtGeExtents3d depth;
        if (!transformExtents(limitsBox(viewingSpace() != 0), PvGrMatrix3d(viewingMatrix()), depth))
            return false;
        m_viewExtents = depth;
    }
    // The z range of this box is read below, so an invalid one has to stop the conversion here.
    if (!m_viewExtents.isValidExtents())
        return false;
    const PvGrMatrix3d fromProjection(projectionMatrix().inverse());
    const KtGePoint3d p1 = fromProjection * corner1;
    const KtGePoint3d p2 = fromProjection * corner2;
    KtGeExtents3d b(p1, p2);
    // p2 is already a corner of the box, so these two points change its z range and leave x and y
    // alone. With a view depth from -6 to 6, a box at z = 0 grows to reach from -6 to 6.
    b.addPoint(KtGePoint3d(p2.x, p2.y, m_viewExtents.minPoint().z));
    b.addPoint(KtGePoint3d(p2.x, p2.y, m_viewExtents.maxPoint().z));
    return transformExtents(b, PvGrMatrix3d(viewToWorldMatrix()), box) && box.isValidExtents();
}

// Reduces the points to their bounding box and converts that, so the order of the points and
// duplicates among them do not matter. A null array or a count below 1 returns false.
bool PvGsViewImpl::getWCSExtentsByRPPPoints(const KtGePoint3d *points, int count,
                                            KtGeExtents3d &box)
{
    if (!points || count < 1)
        return false;
    KtGeExtents3d bounds;
    for (int i = 0; i < count; ++i)
        bounds.addPoint(points[i]);
    return getWCSExtentsByRPPExtents(bounds.minPoint(), bounds.maxPoint(), box);
}

// Adds to box without clearing it, so the caller passes a fresh one. The product undoes the screen
// matrix first and the projection second, which takes device pixels to view space.
void PvGsViewImpl::_getViewportViewingExtents(KtGeExtents3d &box) const
{
    const PvGrMatrix3d toView(projectionMatrix().inverse() * screenMatrix().inverse());
    box.addPoint(toView * KtGePoint3d(m_viewport.m_min.x, m_viewport.m_min.y, 0.0));
    box.addPoint(toView * KtGePoint3d(m_viewport.m_max.x, m_viewport.m_max.y, 0.0));
}

// Undoes the screen matrix alone, so the corners stay in projection coordinates, the form
// getWCSExtentsByRPPExtents expects.
void PvGsViewImpl::_getViewportRppExtents(KtGeExtents3d &box) const
{
    const PvGrMatrix3d toProjection(screenMatrix().inverse());
    box.addPoint(toProjection * KtGePoint3d(m_viewport.m_min.x, m_viewport.m_min.y, 0.0));
    box.addPoint(toProjection * KtGePoint3d(m_viewport.m_max.x, m_viewport.m_max.y, 0.0));
}

KtGeExtents3d PvGsViewImpl::getViewportViewingExtents() const
{
    KtGeExtents3d box;
    _getViewportViewingExtents(box);
    return box;
}

// Not const because the conversion may replace m_viewExtents. When the conversion fails, a default
// box is returned instead of a partly filled one.
KtGeExtents3d PvGsViewImpl::getViewportWorldExtents()
{
    KtGeExtents3d rpp;
    _getViewportRppExtents(rpp);
    KtGeExtents3d box;
    if (!getWCSExtentsByRPPExtents(rpp.minPoint(), rpp.maxPoint(), box))
        return KtGeExtents3d();
    return box;
}

PvDoManager *PvGsViewImpl::getDoManager() const
{
    PvGsManagerImpl *manager = m_pDevice ? m_pDevice->getManager() : nullptr;
    return manager ? manager->displayObjectManager() : nullptr;
}

bool PvGsViewImpl::getExtents(KtGiDrawable *drawable, KtGeExtents3d &box) const
{
    PvDoManager *doManager = getDoManager();
    return doManager && drawable && doManager->getDrawableExtent(drawable, box);
}

// The scale is the overall view's pixels per unit in y divided by this view's: 20 against 5 gives
// 4. Without a device or an overall view it is 1.
double PvGsViewImpl::getPSLTScale() const
{
    const auto *overall =
            m_pDevice ? dynamic_cast<const PvGsViewImpl *>(m_pDevice->overallView()) : nullptr;
    if (!overall)
        return 1.0;
    KtGePoint2d overallPixels;
    KtGePoint2d ownPixels;
    overall->getNumPixelsInUnitSquare(KtGePoint3d::kOrigin, overallPixels, true);
    getNumPixelsInUnitSquare(KtGePoint3d::kOrigin, ownPixels, true);
    // A view without a pixel size yet scales nothing rather than dividing by zero.
    if (!(std::fabs(ownPixels.y) > 0.0) || !std::isfinite(overallPixels.y / ownPixels.y))
        return 1.0;
    return overallPixels.y / ownPixels.y;
}

// Two views count as the same when the manager finds the same display object for both, so
// different view pointers can still match.
bool PvGsViewImpl::isSameView(KtGsView *view) const
{
    PvDoManager *doManager = getDoManager();
    if (!doManager || !view)
        return false;
    return doManager->getDisplayObjectWithView(const_cast<PvGsViewImpl *>(this))
           == doManager->getDisplayObjectWithView(view);
}

bool PvGsViewImpl::copyAndTransformFrom(const PvVector<KtDbObjectId> &source,
                                        const PvVector<KtDbObjectId> &target,
                                        const PvGrMatrix3d &matrix)
{
    PvDoManager *doManager = getDoManager();
    if (source.isEmpty() || target.isEmpty() || !doManager)
        return false;
    return doManager->copyAndTransformFrom(this, source, target, matrix);
}

KtGiViewportDraw *PvGsViewImpl::getViewportDraw()
{
    PvGiWorldDrawImpl *worldDraw = nullptr;
    getWorldDraw(&worldDraw);
    return worldDraw ? worldDraw->giViewportDraw() : nullptr;
}

// A layer without traits counts as hidden, and either flag, off or frozen, is enough to hide one.
bool PvGsViewImpl::layerVisible(const KtDbObjectId &layerId) const
{
    const PvGiLayerTraitsData *layer = getLayerTraits(layerId);
    if (!layer)
        return false;
    return (layer->flags & (PvGiLayerTraitsData::kOff | PvGiLayerTraitsData::kFrozen)) == 0;
}

bool PvGsViewImpl::isMaximized() const
{
    return hasViewFlag(kMaximizedFlag);
}

int PvGsViewImpl::maximizedBoderPadding() const
{
    int padding = 10;
    const auto &padOf = PvGsHostServices::instance().maximizedViewportPadding;
    if (padOf && padOf(this, padding))
        return padding;
    // The callback may have changed padding before it declined, so the default is returned afresh.
    return 10;
}

// What this graphics system does nothing for.

void PvGsViewImpl::setMaximumUpgrade(int) {}

void PvGsViewImpl::setMinimumDegrade(int) {}

int PvGsViewImpl::maximumUpgrade() const
{
    return 0;
}

int PvGsViewImpl::minimumDegrade() const
{
    return 0;
}

void PvGsViewImpl::zoomExtents(const KtGePoint3d &, const KtGePoint3d &) {}

void PvGsViewImpl::zoomWindow(const KtGePoint2d &, const KtGePoint2d &) {}

// The answer is false for every point, so it says nothing about where the point lies; the same
// holds for extentsInView.
bool PvGsViewImpl::pointInView(const KtGePoint3d &) const
{
    return false;
}

bool PvGsViewImpl::extentsInView(const KtGePoint3d &, const KtGePoint3d &) const
{
    return false;
}

void PvGsViewImpl::getSnapShot(void *, const KtGsDCPoint &) {}

bool PvGsViewImpl::RenderToImage(void *, KtGiDrawable *, void *, const KtGsDCRect &, bool)
{
    return false;
}

void PvGsViewImpl::setVisualStyle(KtDbObjectId) {}

void PvGsViewImpl::setVisualStyle(const KtGiVisualStyle &) {}

KtDbObjectId PvGsViewImpl::visualStyle() const
{
    return KtDbObjectId();
}

bool PvGsViewImpl::visualStyle(KtGiVisualStyle &) const
{
    return false;
}

void PvGsViewImpl::setBackground(KtDbObjectId) {}

KtDbObjectId PvGsViewImpl::background() const
{
    return KtDbObjectId();
}

void PvGsViewImpl::enableDefaultLighting(bool, KtGiViewportTraits::DefaultLightingType) {}

void PvGsViewImpl::changeRegenTypeForSaveProxy() {}

PvDoDisplayObject *PvGsViewImpl::genDrawableObjll(KtGiDrawable *)
{
    return nullptr;
}
