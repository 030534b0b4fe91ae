// The lightweight polyline converted from and into a 2D polyline.

#include "KtArray.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexAccess.h"
#include "KtDb2dVertexImp.h"
#include "KtDbComplexEntBaseImp.h"
#include "KtDbFunctions.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

/// Widths closer than this count as equal when looking for a constant width.
constexpr double kConvertWidthTolerance = 1e-10;

// Gives access to the vertex identifier, which the conversions read and write on the
// implementation. The cast is unchecked and expects a non-null 2D vertex.
KtDb2dVertexImp *convertVertexImp(KtDb2dVertex *vertex)
{
    return static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex));
}

KtDbPolylineImp *convertTargetImp(KtDbPolyline *polyline)
{
    return static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(polyline));
}

// The list returned by xData() belongs to the caller, so it is released here and just the yes or
// no is passed on.
bool convertVertexHasXData(const KtDb2dVertex *vertex)
{
    resbuf *xdata = vertex->xData();
    if (!xdata)
        return false;
    (void)ktutRelRb(xdata);
    return true;
}

} // namespace

// Copies the properties first and then the vertices, collected in local arrays that replace the
// target's when the walk has finished. An early return during the walk therefore leaves the
// target's vertex arrays as they were. With transient set, vertex extended data is ignored and the
// result may have fewer than two vertices.
Tavo::ErrorStatus KtDbPolylineImp::convert(KtDbPolyline *target, KtDb2dPolyline *source,
                                           bool transient)
{
    if (!target || !source)
        return Tavo::eInvalidInput;
    KtDbPolylineImp *imp = convertTargetImp(target);

    (void)target->setPropertiesFrom(source, true);
    imp->setClosed(source->isClosed());
    imp->setPlinegen(source->isLinetypeGenerationOn());
    imp->setElevation(source->elevation());
    (void)imp->setThickness(source->thickness());
    (void)imp->setNormal(source->normal());

    // Parallel arrays with one entry per accepted vertex: index i means the same vertex in all
    // four, so every skip has to happen before the first append.
    KtArray<KtGePoint2d> points;
    KtArray<double> bulges;
    KtArray<KtGePoint2d> widths;
    KtArray<std::int32_t> identifiers;
    bool keepIdentifiers = false;
    bool constantWidth = true;
    double width = 0.0;

    // A source with an object id lives in a database; the flag tells the vertex access which case
    // it is dealing with. The access object ends with each pass, before the iterator steps on.
    const bool resident = !source->objectId().isNull();
    std::unique_ptr<KtDbObjectIterator> it(source->vertexIterator());
    if (it)
        it->start();
    for (; it && !it->done(); it->step()) {
        KtDb2dVertexAccess access(*it, resident, KtDb::kForRead);
        KtDb2dVertex *vertex = access.get();
        // Spline control vertices shape a curve without lying on it, so taking them over would add
        // corners the drawn curve does not have.
        if (!vertex || vertex->vertexType() == KtDb::kSplineCtlVertex2d)
            continue;
        // The lightweight form stores no vertex objects that could carry extended data. A lasting
        // conversion refuses rather than lose it.
        if (!transient && convertVertexHasXData(vertex))
            return Tavo::eNotApplicable;

        const KtGePoint3d position = vertex->position();
        const double startWidth = vertex->startWidth();
        const double endWidth = vertex->endWidth();
        const std::int32_t identifier = convertVertexImp(vertex)->vertexIdentifier();
        // The first accepted vertex sets the width that the others are compared with.
        if (points.isEmpty())
            width = startWidth;
        // Widths (2, 2) and (2, 2) keep the flag; a following (2, 3) clears it because its own
        // ends differ, and (3, 3) because it departs from the first width.
        if (std::fabs(startWidth - endWidth) > kConvertWidthTolerance
            || std::fabs(startWidth - width) > kConvertWidthTolerance)
            constantWidth = false;
        if (identifier != 0)
            keepIdentifiers = true;

        points.append(KtGePoint2d(position.x, position.y));
        bulges.append(vertex->bulge());
        widths.append(KtGePoint2d(startWidth, endWidth));
        identifiers.append(identifier);
    }

    imp->m_points = points;
    imp->m_bulges = bulges;
    // A single width replaces the per-vertex entries. An empty source also comes here, with width
    // 0. A negative width is not taken as constant and goes into the entries.
    if (constantWidth && width >= 0.0)
        (void)imp->setConstantWidth(width);
    else
        imp->m_widths = widths;
    // One non-zero identifier keeps the whole array, zeros included, so that indices still match
    // the points. If all are zero an empty array stands for having none.
    if (keepIdentifiers)
        imp->m_identifiers = identifiers;
    else
        imp->m_identifiers = KtArray<std::int32_t>();

    // A lasting polyline gets at least two vertices. The tests run in sequence: an empty one first
    // receives (0, 0), has length 1, and then receives the same point again.
    if (!transient) {
        if (imp->m_points.isEmpty())
            (void)imp->addVertexAt(0, KtGePoint2d(0.0, 0.0), 0.0, 0.0, 0.0);
        if (imp->m_points.length() == 1) {
            const KtGePoint2d first = imp->m_points[0];
            (void)imp->addVertexAt(1, first, 0.0, 0.0, 0.0);
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::convertFrom(KtDbEntity *&entity, bool transferId)
{
    if (transferId && !objectId().isNull())
        return Tavo::eAlreadyInDb;
    // Compares the exact class, so objects of derived classes are refused too; this also justifies
    // the cast that follows.
    if (!entity || entity->isA() != KtDb2dPolyline::desc())
        return Tavo::eIllegalEntityType;
    auto *source = static_cast<KtDb2dPolyline *>(entity);
    const KtDb::Poly2dType type = source->polyType();
    // Quadratic and cubic spline polylines are refused before anything on this object is changed.
    if (type == KtDb::kQuadSplinePoly2d || type == KtDb::kCubicSplinePoly2d)
        return Tavo::eNotApplicable;

    auto *self = static_cast<KtDbPolyline *>(facade());
    Tavo::ErrorStatus es = convert(self, source, false);
    if (es != Tavo::eOk || !transferId)
        return es;

    // eObjectToBeDeleted is the success answer here: this polyline has taken the source's place,
    // and the source is left for deletion. Any other status is returned with the source still
    // alive.
    es = source->handOverTo(self, true, true);
    if (es != Tavo::eObjectToBeDeleted)
        return es;
    delete source;
    entity = nullptr;
    return Tavo::eOk;
}

// Needs a database object when the identity is to be transferred, the reverse of convertFrom,
// where this object must not have an id yet.
Tavo::ErrorStatus KtDbPolylineImp::convertTo(KtDb2dPolyline *&polyline, bool transferId) const
{
    if (transferId && objectId().isNull())
        return Tavo::eIllegalReplacement;
    if (!polyline)
        polyline = new KtDb2dPolyline;

    auto *self = static_cast<KtDbPolyline *>(facade());
    (void)polyline->setPropertiesFrom(self, true);
    (void)polyline->setPolyType(KtDb::kSimplePoly2d);
    (void)(m_closed ? polyline->makeClosed() : polyline->makeOpen());
    (void)(hasPlinegen() ? polyline->setLinetypeGenerationOn()
                         : polyline->setLinetypeGenerationOff());
    // No vertex with a width of its own: the constant width becomes the default, also when the
    // width entries are there but all (0, 0).
    if (!hasWidth() && m_constantWidth >= 0.0) {
        (void)polyline->setDefaultStartWidth(m_constantWidth);
        (void)polyline->setDefaultEndWidth(m_constantWidth);
    }
    (void)polyline->setThickness(thickness());
    (void)polyline->setNormal(normal());
    (void)polyline->setElevation(elevation());

    auto *polyImp = static_cast<KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve> *>(
            KtDbSystemInternals::getImpObject(polyline));
    // A polyline passed in may already have vertices. They are dropped first, otherwise the loop
    // below would append behind them.
    polyImp->chain().freeNonDBROList();
    polyImp->chain().clear();

    Tavo::ErrorStatus answer = Tavo::eOk;
    // The handover precedes the vertex loop, so the vertices are appended to a polyline that
    // already has its final identity.
    if (transferId) {
        const Tavo::ErrorStatus es = self->handOverTo(polyline, true, true);
        if (es != Tavo::eObjectToBeDeleted) {
            delete polyline;
            polyline = nullptr;
            return es;
        }
        // Success with a transfer: the status asks the caller to delete this lightweight polyline,
        // which cannot delete itself inside its own method.
        answer = Tavo::eObjectToBeDeleted;
    }

    const unsigned int count = numVerts();
    for (unsigned int i = 0; i < count; ++i) {
        KtGePoint2d point;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
        (void)getPointAt(i, point);
        (void)getBulgeAt(i, bulge);
        (void)getWidthsAt(i, startWidth, endWidth);
        // z is 0 because the height was set on the polyline as its elevation.
        auto *vertex =
                new KtDb2dVertex(KtGePoint3d(point.x, point.y, 0.0), bulge, startWidth, endWidth);
        (void)vertex->setColorIndex(static_cast<unsigned short>(self->colorIndex()), true);
        (void)vertex->ignoreTangent();
        (void)vertex->setLayer(self->layerId(), true);
        (void)vertex->setLinetype(self->linetypeId(), true);
        convertVertexImp(vertex)->setVertexIdentifier(getVertexIdentifierAt(i));
        // A rejected vertex is still owned here and has to be deleted. The loop carries on, so the
        // result can hold fewer vertices than the source.
        if (polyline->appendVertex(vertex) != Tavo::eOk) {
            delete vertex;
            continue;
        }
        (void)vertex->close();
    }
    return answer;
}
