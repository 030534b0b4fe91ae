// The 2D polyline's curve protocol extension: offsets and extending to a point.

#include "KtDb2dPolylineCurvePE.h"

#include "KtArray.h"
#include "KtDb.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbCurve.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbUtil.h"
#include "KtGeCircArc3d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeContext.h"
#include "KtGeCurve3d.h"
#include "KtGeCurveEnums.h"
#include "KtGeEntity3d.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

#include <cmath>
#include <memory>

namespace {

KtRxObject *makeKtDb2dPolylineCurvePE()
{
    return new KtDb2dPolylineCurvePE;
}

/// The 2D polyline of one offset composite: a vertex at the start of each line and arc, one
/// more at the end of the last; null when the composite has neither.
KtDb2dPolyline *poly2dPEFromComposite(const KtGeCompositeCurve3d &composite,
                                      const KtDb2dPolyline &source)
{
    const KtGeVector3d normal = source.normal();
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(normal);
    KtArray<KtGeCurve3d *> components;
    composite.getCurveList(components);

    auto polyline = std::make_unique<KtDb2dPolyline>();
    polyline->setDatabaseDefaults(source.database());
    (void)polyline->setNormal(normal);
    bool elevationSet = false;
    bool any = false;
    KtGePoint3d lastEnd;
    double lastBulge = 0.0;
    auto addVertex = [&](KtGePoint3d world, double bulge) {
        KtGePoint3d planar = world.transformBy(toPlane);
        if (!elevationSet) {
            (void)polyline->setElevation(planar.z);
            elevationSet = true;
        }
        auto *vertex =
                new KtDb2dVertex(KtGePoint3d(planar.x, planar.y, polyline->elevation()), bulge);
        vertex->setDatabaseDefaults(source.database());
        if (polyline->appendVertex(vertex) != Tavo::eOk)
            delete vertex;
    };
    for (int i = 0; i < components.length(); ++i) {
        KtGeCurve3d *component = components[i];
        KtGeInterval range;
        KtGePoint3d start;
        KtGePoint3d end;
        if (component->type() == KtGe::kLineSeg3d) {
            component->getInterval(range, start, end);
            addVertex(start, 0.0);
            lastBulge = 0.0;
        } else if (component->type() == KtGe::kCircArc3d) {
            const auto *arc = static_cast<const KtGeCircArc3d *>(component);
            component->getInterval(range, start, end);
            double bulge = std::tan((arc->endAng() - arc->startAng()) / 4.0);
            if (!arc->normal().isCodirectionalTo(normal, KtGeContext::gTol))
                bulge = -bulge;
            addVertex(start, bulge);
            lastBulge = bulge;
        } else {
            continue;
        }
        lastEnd = end;
        any = true;
    }
    if (!any)
        return nullptr;
    addVertex(lastEnd, lastBulge);
    return polyline.release();
}

/// A vertex of the chain opened for write by id; closes it.
class Poly2dPEVertexWrite
{
public:
    explicit Poly2dPEVertexWrite(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        m_status = ktdbOpenKtDbObject(object, id, KtDb::kForWrite, false);
        if (m_status != Tavo::eOk)
            return;
        m_vertex = KtDb2dVertex::cast(object);
        if (!m_vertex) {
            (void)object->close();
            m_status = Tavo::eNotThatKindOfClass;
        }
    }

    ~Poly2dPEVertexWrite()
    {
        if (m_vertex)
            (void)m_vertex->close();
    }

    Poly2dPEVertexWrite(const Poly2dPEVertexWrite &) = delete;
    Poly2dPEVertexWrite &operator=(const Poly2dPEVertexWrite &) = delete;

    Tavo::ErrorStatus status() const { return m_status; }

    KtDb2dVertex *get() const { return m_vertex; }

private:
    KtDb2dVertex *m_vertex = nullptr;
    Tavo::ErrorStatus m_status = Tavo::eOk;
};

/// Moves the vertex to the point, keeping its height in the plane.
void poly2dPEMoveVertex(KtDb2dVertex *vertex, const KtGePoint2d &point)
{
    const KtGePoint3d position = vertex->position();
    (void)vertex->setPosition(KtGePoint3d(point.x, point.y, position.z));
}

} // namespace

KTRX_DEFINE_CLASS(KtDb2dPolylineCurvePE, KtDbCurvePE, L"KtDb2dPolylineCurvePE", L"KtDbCurvePE", 0,
                  0, 0, makeKtDb2dPolylineCurvePE, nullptr, nullptr)

KtDb2dPolylineCurvePE::~KtDb2dPolylineCurvePE() = default;

Tavo::ErrorStatus KtDb2dPolylineCurvePE::getOffsetCurves(const KtDbCurve *curve, double distance,
                                                         KtArray<void *> &curves) const
{
    if (!curve || !KtDb2dPolyline::cast(curve))
        return Tavo::eInvalidInput;
    const auto *source = static_cast<const KtDb2dPolyline *>(curve);
    const KtDb::Poly2dType type = source->polyType();
    if (type == KtDb::kSimplePoly2d || type == KtDb::kFitCurvePoly2d) {
        auto lw = std::make_unique<KtDbPolyline>();
        KtDbCurve *target = lw.get();
        KtDbCurve *from = const_cast<KtDb2dPolyline *>(source);
        const Tavo::ErrorStatus es = KtDbUtil::lwPlineFrom2DPline(target, from, true);
        if (es != Tavo::eOk)
            return es;
        return lw->getOffsetCurves(distance, curves);
    }

    const auto extension = static_cast<KtGe::OffsetCrvExtType>(offsetGapExtensionType());
    KtGeCurve3d *geCurve = KtDbUtil::asKtGeCurve(source, false, false);
    if (!geCurve)
        return Tavo::eInvalidInput;
    KtArray<void *> offsets;
    geCurve->getTrimmedOffset(distance, source->normal(), offsets, extension, KtGeContext::gTol);
    delete geCurve;
    bool converted = false;
    for (int i = 0; i < offsets.length(); ++i) {
        auto *offset = static_cast<KtGeCurve3d *>(static_cast<KtGeEntity3d *>(offsets[i]));
        if (offset->type() == KtGe::kCompositeCurve3d) {
            if (KtDb2dPolyline *polyline = poly2dPEFromComposite(
                        *static_cast<const KtGeCompositeCurve3d *>(offset), *source)) {
                curves.append(polyline);
                converted = true;
            }
        }
        delete offset;
    }
    return converted ? Tavo::eOk : Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDb2dPolylineCurvePE::extend(KtDbCurve *, double) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineCurvePE::extend(KtDbCurve *curve, bool extendStart,
                                                const KtGePoint3d &point) const
{
    if (!curve || !KtDb2dPolyline::cast(curve))
        return Tavo::eInvalidInput;
    auto *source = static_cast<KtDb2dPolyline *>(curve);
    auto lw = std::make_unique<KtDbPolyline>();
    KtDbCurve *target = lw.get();
    KtDbCurve *from = source;
    if (KtDbUtil::lwPlineFrom2DPline(target, from, true) != Tavo::eOk
        || lw->extend(extendStart, point) != Tavo::eOk)
        return Tavo::eInvalidInput;
    const unsigned int count = lw->numVerts();
    if (count == 0)
        return Tavo::eInvalidInput;

    KtArray<KtDbObjectId> ids;
    std::unique_ptr<KtDbObjectIterator> it(source->vertexIterator());
    if (it)
        it->start();
    for (; it && !it->done(); it->step())
        ids.append(it->objectId());
    if (ids.isEmpty() || ids[0].isNull())
        return Tavo::eInvalidInput;

    if (extendStart) {
        Poly2dPEVertexWrite first(ids[0]);
        if (first.status() != Tavo::eOk)
            return first.status();
        KtGePoint2d start;
        double bulge = 0.0;
        (void)lw->getPointAt(0, start);
        (void)lw->getBulgeAt(0, bulge);
        poly2dPEMoveVertex(first.get(), start);
        (void)first.get()->setBulge(bulge);
        return Tavo::eOk;
    }

    // The end: the last vertex takes the new end point and the vertex before it, where the last
    // segment starts, the new bulge.
    Poly2dPEVertexWrite last(ids[ids.length() - 1]);
    if (last.status() != Tavo::eOk)
        return last.status();
    KtGePoint2d end;
    (void)lw->getPointAt(count - 1, end);
    poly2dPEMoveVertex(last.get(), end);
    if (ids.length() >= 2 && count >= 2) {
        Poly2dPEVertexWrite before(ids[ids.length() - 2]);
        if (before.status() != Tavo::eOk)
            return before.status();
        double bulge = 0.0;
        (void)lw->getBulgeAt(count - 2, bulge);
        (void)before.get()->setBulge(bulge);
    }
    return Tavo::eOk;
}

double KtDb2dPolylineCurvePE::angleToCCW(const KtGeVector2d &a, const KtGeVector2d &b)
{
    const double cross = a.x * b.y - a.y * b.x;
    const double angle = std::atan2(std::fabs(cross), a.x * b.x + a.y * b.y);
    return cross > 0.0 ? angle : -angle;
}

double KtDb2dPolylineCurvePE::normalizeGetLength(KtGeVector2d &vector, double tolerance)
{
    const double length = vector.length();
    if (length <= tolerance)
        return 0.0;
    vector.x /= length;
    vector.y /= length;
    return length;
}

KtDbEntity *KtDb2dPolylineCurvePE::getVertex(KtDbObjectIterator *iterator, bool byId)
{
    if (!iterator || iterator->done())
        return nullptr;
    if (!byId)
        return iterator->entity();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, iterator->objectId(), KtDb::kForRead, false) != Tavo::eOk)
        return nullptr;
    KtDbEntity *entity = KtDbEntity::cast(object);
    if (!entity)
        (void)object->close();
    return entity;
}
