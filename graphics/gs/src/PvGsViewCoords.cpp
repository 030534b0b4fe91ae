// What a view answers about its extents, its display coordinates, the zooms that need a new
// regeneration and which of several entities lies on top.

#include "ITavoViewport.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtGeCoordinateSystem.h"
#include "KtGsNode.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <cmath>

namespace {

/// The direction of v, or v itself when it has no length.
KtGeVector3d directionOf(const KtGeVector3d &v)
{
    return v.isZeroLength() ? v : v.normal();
}

} // namespace

void PvGsViewImpl::forEachShownDrawable(const std::function<void(KtGiDrawable *)> &visit) const
{
    for (const std::pair<KtGsNode *, KtGsModel *> &entry : m_sceneGraphRoots) {
        KtGiDrawable *drawable = entry.first ? entry.first->drawable() : nullptr;
        if (!drawable)
            continue;
        // Drawables outside a drawing (the UCS icon, transient graphics) have no extents of
        // the drawing.
        const KtDbObjectId id = drawable->id();
        if (id.isNull() || id.isErased())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        auto *block = KtDbBlockTableRecord::cast(object);
        if (!block) {
            visit(drawable); // open for read meanwhile
            (void)object->close();
            continue;
        }
        KtDbBlockTableRecordIterator *iterator = nullptr;
        if (block->newIterator(iterator, true, true) == Tavo::eOk && iterator) {
            const std::unique_ptr<KtDbBlockTableRecordIterator> owner(iterator);
            for (; !iterator->done(); iterator->step(true, true)) {
                KtDbEntity *entity = nullptr;
                if (iterator->getEntity(entity, KtDb::kForRead, false) != Tavo::eOk || !entity)
                    continue;
                visit(entity);
                (void)entity->close();
            }
        }
        (void)object->close();
    }
}

bool PvGsViewImpl::measuredExtents(KtGiDrawable *drawable, KtGeExtents3d &box) const
{
    // The manager knows the extents of what the regeneration kept; an entity it dropped outside
    // the virtual boundary is measured from its geometry instead. Those extents stay the view's:
    // the regeneration's cull reads the manager's as drawn extents, which reach beyond the
    // geometry where a polyline is wide, and would draw the entities near the boundary
    // differently.
    const KtDbObjectId id = drawable->id();
    const auto found = m_measuredExtents.find(drawable);
    if (found != m_measuredExtents.end() && found->second.id == id) {
        box = found->second.box;
        return box.isValidExtents();
    }
    const KtDbEntity *entity = KtDbEntity::cast(drawable);
    KtDbExtents geometry;
    KtGeExtents3d measured;
    if (entity && entity->getGeomExtents(geometry) == Tavo::eOk)
        measured = KtGeExtents3d(geometry.minPoint(), geometry.maxPoint());
    // An entity without extents is remembered as such, so that it is not measured again.
    m_measuredExtents[drawable] = MeasuredExtents{id, measured};
    box = measured;
    return box.isValidExtents();
}

bool PvGsViewImpl::getWorldExtents(KtGeExtents3d &extents, bool) const
{
    KtGeExtents3d result;
    forEachShownDrawable([this, &result](KtGiDrawable *drawable) {
        KtGeExtents3d box;
        if (!getExtents(drawable, box) || !box.isValidExtents()) {
            if (!measuredExtents(drawable, box))
                return;
        }
        result.addPoint(box.minPoint());
        result.addPoint(box.maxPoint());
    });
    extents = result;
    return result.isValidExtents();
}

Tavo::ErrorStatus PvGsViewImpl::getDCS(KtGeCoordinateSystem &dcs) const
{
    dcs.set(dcsOrigin(), directionOf(m_xAxis), directionOf(m_upVector));
    return Tavo::eOk;
}

PvGrMatrix3d PvGsViewImpl::worldToDcsMatrix() const
{
    if (m_pViewport)
        return m_pViewport->wcs2dcsGrMtx();
    KtGeCoordinateSystem dcs;
    (void)getDCS(dcs);
    return PvGrMatrix3d(dcs.wcsToMe());
}

bool PvGsViewImpl::dcsWorldExtend(KtGeExtents3d &extents, bool recompute) const
{
    KtGeExtents3d source = m_worldExtents;
    if (recompute)
        (void)getWorldExtents(source);
    KtGeExtents3d result;
    if (!source.isValidExtents() || !transformExtents(source, worldToDcsMatrix(), result)) {
        extents = KtGeExtents3d();
        return false;
    }
    extents = result;
    return true;
}

bool PvGsViewImpl::isRegenRequiredAfterZoom(double height, const KtGePoint2d &centre) const
{
    // A height next to nothing (or not a number) cannot be zoomed to without a regeneration.
    if (!(height > 1e-10))
        return true;
    const double factor = fieldHeight() / height;
    KtGePoint3d target = m_target;
    KtGeMatrix3d dcsToWorld;
    if (m_pViewport) {
        (void)m_pViewport->wcs2dcs(m_target, target);
        dcsToWorld = m_pViewport->dcs2wcsMtx();
    } else {
        KtGeCoordinateSystem dcs;
        (void)getDCS(dcs);
        target.transformBy(dcs.wcsToMe());
        dcsToWorld = dcs.meToWcs();
    }
    KtGeVector3d pan(centre.x - target.x, centre.y - target.y, -target.z);
    pan.transformBy(viewingMatrix() * dcsToWorld);
    // The trial moves the camera and puts it back, so the view is the same afterwards.
    return const_cast<PvGsViewImpl *>(this)->canZoom(factor, &pan) != 0;
}

int PvGsViewImpl::_getZoomParam(double factor, const KtGeVector3d &vector)
{
    return boundaryBitsAfterMove(vector, factor);
}

int PvGsViewImpl::boundaryBitsAfterMove(const KtGeVector3d &pan, double factor)
{
    const KtGePoint3d position = m_position;
    const KtGePoint3d target = m_target;
    const KtGeVector3d xAxis = m_xAxis;
    const KtGeVector3d eyeDirection = m_eyeDirection;
    const double width = m_fieldWidth;
    const double height = m_fieldHeight;

    const KtGeVector3d world = KtGeVector3d(pan).transformBy(viewingMatrix().inverse());
    m_position += world;
    m_target += world;
    m_eyeDirection = directionOf(m_position - m_target);
    m_xAxis = m_upVector.crossProduct(m_eyeDirection);
    if (factor > 0.0) {
        m_fieldWidth /= factor;
        m_fieldHeight /= factor;
    }
    m_dirtyMatrixBits = kAllMatrixBits;

    const KtGeMatrix3d deviceToPlane = wcsTo2dRpMatrix().m_matrix * worldToDeviceMatrix().inverse();
    const KtGePoint3d a =
            KtGePoint3d(m_viewport.m_min.x, m_viewport.m_min.y, 0.0).transformBy(deviceToPlane);
    const KtGePoint3d b =
            KtGePoint3d(m_viewport.m_max.x, m_viewport.m_max.y, 0.0).transformBy(deviceToPlane);
    const KtGePoint2d low(std::min(a.x, b.x), std::min(a.y, b.y));
    const KtGePoint2d high(std::max(a.x, b.x), std::max(a.y, b.y));

    m_position = position;
    m_target = target;
    m_xAxis = xAxis;
    m_eyeDirection = eyeDirection;
    m_fieldWidth = width;
    m_fieldHeight = height;
    // The caches are left dirty, to be rebuilt for the restored camera.
    cameraChanged();

    // Reaching the boundary counts as leaving it: the edge itself was not regenerated beyond.
    int bits = 0;
    if (low.x <= m_virtualMin.x)
        bits |= 0x1;
    if (low.y <= m_virtualMin.y)
        bits |= 0x8;
    if (high.x >= m_virtualMax.x)
        bits |= 0x4;
    if (high.y >= m_virtualMax.y)
        bits |= 0x2;
    return bits;
}

// The device rectangle and the view's own pixels.

KtGePoint2d PvGsViewImpl::screenToView(const KtGePoint2d &point, bool *inside) const
{
    const KtGsDCRectDouble &r = m_viewport;
    bool in = true;
    KtGePoint2d p = point;
    if (p.x < r.m_min.x) {
        p.x = r.m_min.x;
        in = false;
    } else if (p.x > r.m_max.x) {
        p.x = r.m_max.x;
        in = false;
    }
    if (p.y < r.m_min.y) {
        p.y = r.m_min.y;
        in = false;
    } else if (p.y > r.m_max.y) {
        p.y = r.m_max.y;
        in = false;
    }
    if (inside)
        *inside = in;
    return KtGePoint2d(p.x - r.m_min.x, p.y - r.m_min.y);
}

KtGsDCPoint PvGsViewImpl::screenToView(const KtGsDCPoint &point, bool *inside) const
{
    return screenToView(point.x, point.y, inside);
}

KtGePoint2d PvGsViewImpl::viewToScreen(const KtGePoint2d &point) const
{
    return KtGePoint2d(point.x + m_viewport.m_min.x, point.y + m_viewport.m_min.y);
}

KtGsDCPoint PvGsViewImpl::viewToScreen(const KtGsDCPoint &point) const
{
    return viewToScreen(point.x, point.y);
}

KtGePoint2d PvGsViewImpl::viewRectCenter() const
{
    const KtGsDCRectDouble &r = m_viewport;
    return screenToView(KtGePoint2d((r.m_min.x + r.m_max.x) / 2.0, (r.m_min.y + r.m_max.y) / 2.0),
                        nullptr);
}

// Model-space and paper-space display coordinates of a floating viewport.

bool PvGsViewImpl::floatingViewportScale(double &toPaper, double &toModel,
                                         KtGePoint2d &modelLowerLeft,
                                         KtGePoint2d &paperLowerLeft) const
{
    if (!isFloatingVp())
        return false;
    // Without the viewport entity there is no place on the sheet to convert to.
    KtGePoint3d paperLow;
    KtGePoint3d paperHigh;
    if (!floatingViewportCorners(paperLow, paperHigh))
        return false;
    KtGePoint2d modelHigh;
    getViewportDcCorners(modelLowerLeft, modelHigh);
    paperLowerLeft.set(paperLow.x, paperLow.y);
    const double paperHeight = std::fabs(paperHigh.y - paperLow.y);
    const double height = fieldHeight();
    toPaper = std::fabs(height) <= 1e-10 ? 1.0 : paperHeight / height;
    toModel = paperHeight <= 1e-10 ? 1.0 : height / paperHeight;
    return true;
}

bool PvGsViewImpl::modelSpaceDCSToPaperSpaceDCS(const KtGePoint3d &in, KtGePoint3d &out) const
{
    double toPaper = 1.0, toModel = 1.0;
    KtGePoint2d model, paper;
    if (!floatingViewportScale(toPaper, toModel, model, paper))
        return false;
    out.set(paper.x + toPaper * (in.x - model.x), paper.y + toPaper * (in.y - model.y), 0.0);
    return true;
}

bool PvGsViewImpl::paperSpaceDCSToModelSpaceDCS(const KtGePoint3d &in, KtGePoint3d &out) const
{
    double toPaper = 1.0, toModel = 1.0;
    KtGePoint2d model, paper;
    if (!floatingViewportScale(toPaper, toModel, model, paper))
        return false;
    out.set(model.x + toModel * (in.x - paper.x), model.y + toModel * (in.y - paper.y), in.z);
    return true;
}

bool PvGsViewImpl::modelSpaceDCSToPaperSpaceDCS(const KtGeVector3d &in, KtGeVector3d &out) const
{
    double toPaper = 1.0, toModel = 1.0;
    KtGePoint2d model, paper;
    if (!floatingViewportScale(toPaper, toModel, model, paper))
        return false;
    out = in * toPaper;
    return true;
}

bool PvGsViewImpl::paperSpaceDCSToModelSpaceDCS(const KtGeVector3d &in, KtGeVector3d &out) const
{
    double toPaper = 1.0, toModel = 1.0;
    KtGePoint2d model, paper;
    if (!floatingViewportScale(toPaper, toModel, model, paper))
        return false;
    out = in * toModel;
    return true;
}

KtDbObjectId PvGsViewImpl::getTopOfEntityId(const KtArray<KtDbObjectId> &ids)
{
    if (ids.length() == 0)
        return KtDbObjectId();
    if (ids.length() == 1)
        return ids[0];
    KtArray<KtDbObjectId> sorted = ids;
    sortByDrawOrder(sorted);
    return sorted[0];
}

double PvGsViewImpl::viewAspect() const
{
    if (isFloatingVp() && isVisible())
        return deviceAspect(originalViewAspect());
    return originalViewAspect();
}
