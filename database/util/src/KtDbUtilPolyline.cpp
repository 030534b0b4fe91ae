// The polylines' conversions between entities and geometry curves.

#include "KtArray.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexAccess.h"
#include "KtDb2dVertexImp.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbCurve.h"
#include "KtDbCurveToGe.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbUtil.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeCurve3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGePolyline3d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

/// Bulges and widths closer than this to another value count as equal.
constexpr double kUtilPlineTolerance = 1e-10;

// The rule is the same as that of utilMatches in KtDbUtil.cpp. asKtGeCurve passes its exactClass
// on to here, so the two have to change together or the rows would treat derived classes
// differently.
bool utilPlineMatches(const KtRxClass *cls, const KtRxClass *listed, bool exactClass)
{
    if (cls == listed)
        return true;
    return !exactClass && cls && listed && cls->isDerivedFrom(listed);
}

/// What one used vertex of a 2D polyline gives the lightweight polyline.
struct UtilPlineVertex
{
    // Only x and y are kept; the height of the polyline travels separately as its elevation.
    KtGePoint2d point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    // Zero counts as having no identifier.
    std::int32_t identifier = 0;
};

} // namespace

KtGeCurve3d *KtDbUtil::polylineAsKtGeCurve(const KtDbEntity *entity, bool exactClass)
{
    if (!entity)
        return nullptr;
    const KtRxClass *cls = entity->isA();
    // A 3D polyline gives the straight segments through its drawn vertices.
    if (utilPlineMatches(cls, KtDb3dPolyline::desc(), exactClass))
        return KtDbCurveToGe::compositeCurve3d(static_cast<const KtDb3dPolyline *>(entity));
    // Null tells asKtGeCurve to go on with its other rows.
    if (!utilPlineMatches(cls, KtDb2dPolyline::desc(), exactClass))
        return nullptr;
    // The copy takes exactly a 2D polyline: a derived class that takes this row gives none.
    KtDbCurve *source = const_cast<KtDbCurve *>(static_cast<const KtDbCurve *>(entity));
    // The 2D polyline is first turned into a temporary lightweight one, which the unique_ptr
    // destroys on every way out.
    auto scratch = std::make_unique<KtDbPolyline>();
    KtDbCurve *target = scratch.get();
    // Vertex xdata is ignored because only the shape is wanted. With false, a single vertex
    // carrying xdata would end the conversion without a curve.
    if (lwPlineFrom2DPline(target, source, true) != Tavo::eOk)
        return nullptr;
    return KtDbCurveToGe::compositeCurve3d(scratch.get());
}

KtDbEntity *KtDbUtil::polylineAsDbCurve(const KtGeCurve3d *curve)
{
    // The type is tested before the cast to the polyline class below.
    if (!curve || curve->type() != KtGe::kPolyline3d)
        return nullptr;
    // One simple vertex per fit point, in order.
    const auto *fit = static_cast<const KtGePolyline3d *>(curve);
    auto *polyline = new KtDb3dPolyline;
    for (int i = 0; i < fit->numFitPoints(); ++i) {
        auto *vertex = new KtDb3dPolylineVertex(fit->fitPointAt(i));
        // A vertex that is refused still belongs to this function and is deleted; the loop then
        // goes on with the next point. An accepted one is left to the polyline.
        if (polyline->appendVertex(vertex) != Tavo::eOk)
            delete vertex;
    }
    return polyline;
}

Tavo::ErrorStatus KtDbUtil::lwPlineFrom2DPline(KtDbCurve *&target, KtDbCurve *&source,
                                               bool ignoreVertexXData)
{
    // The classes must match exactly, since the casts below rely on them and a derived class is
    // refused. Both pointers come by reference, but neither is replaced.
    if (!source || !target || source->isA() != KtDb2dPolyline::desc()
        || target->isA() != KtDbPolyline::desc())
        return Tavo::eInvalidInput;
    auto *polyline2d = static_cast<KtDb2dPolyline *>(source);
    auto *lw = static_cast<KtDbPolyline *>(target);

    // All vertices are gathered before the target is touched, so a return because of xdata leaves
    // it as it was.
    KtArray<UtilPlineVertex> vertices;
    bool someBulge = false;
    bool constantWidth = true;
    // A negative value means that no start width has been taken yet.
    double constant = -1.0;
    bool someIdentifier = false;

    const bool resident = !polyline2d->objectId().isNull();
    std::unique_ptr<KtDbObjectIterator> it(polyline2d->vertexIterator());
    // Without an iterator the loop does not run and the target ends up with no vertices.
    if (it)
        it->start();
    for (; it && !it->done(); it->step()) {
        KtDb2dVertexAccess access(*it, resident, KtDb::kForRead);
        KtDb2dVertex *vertex = access.get();
        // Control vertices of a spline-fitted polyline shape the curve without lying on it, so
        // they must not become points of the result.
        if (!vertex || vertex->vertexType() == KtDb::kSplineCtlVertex2d)
            continue;
        // The list is released before the decision, so that the early return does not leak it.
        if (resbuf *xdata = vertex->xData()) {
            (void)ktutRelRb(xdata);
            if (!ignoreVertexXData)
                return Tavo::eNotApplicable;
        }
        UtilPlineVertex used;
        const KtGePoint3d position = vertex->position();
        used.point.set(position.x, position.y);
        used.bulge = vertex->bulge();
        used.startWidth = vertex->startWidth();
        used.endWidth = vertex->endWidth();
        used.identifier = static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex))
                                  ->vertexIdentifier();
        if (std::fabs(used.bulge) > kUtilPlineTolerance)
            someBulge = true;
        // The first start width becomes the measure for all later ones. Vertices (0.5,0.5) and
        // (0.5,0.5) keep 0.5 as the constant, while a following (0.5,0.2) ends it for good,
        // because its two widths differ.
        if (constantWidth) {
            if (constant < 0.0)
                constant = used.startWidth;
            if (std::fabs(used.startWidth - used.endWidth) > kUtilPlineTolerance
                || std::fabs(used.startWidth - constant) > kUtilPlineTolerance)
                constantWidth = false;
        }
        if (used.identifier != 0)
            someIdentifier = true;
        vertices.append(used);
    }

    const unsigned int count = static_cast<unsigned int>(vertices.length());
    // The target is given its vertex count first, since the setters below address the indices 0 to
    // count - 1 and append nothing.
    lw->reset(true, count);
    (void)lw->setPropertiesFrom(polyline2d, true);
    lw->setClosed(polyline2d->isClosed());
    lw->setPlinegen(polyline2d->isLinetypeGenerationOn());
    lw->setElevation(polyline2d->elevation());
    (void)lw->setThickness(polyline2d->thickness());
    (void)lw->setNormal(polyline2d->normal());
    // The polyline's own xdata is carried over whatever ignoreVertexXData says, as that flag
    // covers the vertices alone. The list is released once it has been handed on.
    if (resbuf *xdata = polyline2d->xData()) {
        (void)lw->setXData(xdata);
        (void)ktutRelRb(xdata);
    }
    for (unsigned int i = 0; i < count; ++i)
        (void)lw->setPointAt(i, vertices[i].point);
    // Bulges are written only if at least one exceeds the tolerance, but then for every vertex, so
    // that the indices stay in step.
    if (someBulge) {
        for (unsigned int i = 0; i < count; ++i)
            (void)lw->setBulgeAt(i, vertices[i].bulge);
    }
    // One width for the whole polyline replaces a pair for each vertex when they all agree.
    if (constantWidth && constant >= 0.0) {
        (void)lw->setConstantWidth(constant);
    } else if (constantWidth) {
        for (unsigned int i = 0; i < count; ++i)
            (void)lw->setWidthsAt(i, polyline2d->defaultStartWidth(),
                                  polyline2d->defaultEndWidth());
    } else {
        for (unsigned int i = 0; i < count; ++i)
            (void)lw->setWidthsAt(i, vertices[i].startWidth, vertices[i].endWidth);
    }
    // Identifiers are set through the implementation object, and only if some vertex had one. The
    // others then get their zero.
    if (someIdentifier) {
        auto *imp = static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(lw));
        for (unsigned int i = 0; i < count; ++i)
            (void)imp->setVertexIdentifierAt(i, vertices[i].identifier);
    }
    return Tavo::eOk;
}
