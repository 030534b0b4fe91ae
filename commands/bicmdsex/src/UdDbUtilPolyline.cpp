// Lightweight polylines from 2D polylines, and the parameters of polylines at a point.
#include "KtArray.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDb3dPolyline.h"
#include "KtDbFunctions.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "PvVector.h"
#include "TavoResBuf.h"

#include <memory>
#include <vector>

#include "OrelCommonServices.h"
#include "UdDbUtil.h"

namespace {

// The rules in which the module's two copies of a 2D polyline differ.
struct PlineCopyRules
{
    // Every vertex of a resident source is opened by id; otherwise the iterator's entity is
    // taken first and a vertex is opened by id only when the iterator gives none.
    bool openResidentVerticesById;
    // Bulges within this of 0 count as none.
    double bulgeTolerance;
};

// Widths closer than this to another count as equal.
constexpr double kPlineWidthTolerance = 1e-10;
constexpr int kPlineGrowLength = 64;
// Parameters of a line segment within this of its ends snap to them.
constexpr double kPlineParamSnap = 1e-6;

// A value exactly at the tolerance counts as inside.
bool plineOutside(double value, double tolerance)
{
    return value > tolerance || value < -tolerance;
}

// The vertex under the iterator, opened for read when it has to be; null when none can be had.
KtDb2dVertex *plineVertexAt(KtDbObjectIterator &it, bool byId)
{
    // The iterator's entity decides alone when there is one: if it is not a vertex, it is closed
    // and null is returned without trying the id.
    if (!byId) {
        if (KtDbEntity *entity = it.entity()) {
            if (KtDb2dVertex *vertex = KtDb2dVertex::cast(entity))
                return vertex;
            (void)entity->close();
            return nullptr;
        }
    }
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, it.objectId(), KtDb::kForRead, false) != Tavo::eOk || !object)
        return nullptr;
    // The vertex is handed over open, and the caller has to close it on every path.
    if (KtDb2dVertex *vertex = KtDb2dVertex::cast(object))
        return vertex;
    (void)object->close();
    return nullptr;
}

// The store is a parameter because the two entry points use different vector types; it needs
// push_back and indexing by int.
template <class IdentifierStore>
Tavo::ErrorStatus plineCopyFrom2d(KtDbCurve *&target, const KtDbCurve *source,
                                  bool allowVertexXData, const PlineCopyRules &rules)
{
    // The classes must match exactly, so derived classes are refused too and the static casts
    // below are valid. The target must already exist, as it is refilled and not created.
    if (!source || !target || source->isA() != KtDb2dPolyline::desc()
        || target->isA() != KtDbPolyline::desc())
        return Tavo::eInvalidInput;
    const auto *polyline2d = static_cast<const KtDb2dPolyline *>(source);
    auto *lw = static_cast<KtDbPolyline *>(target);

    KtArray<KtGePoint2d> points(0, kPlineGrowLength);
    KtArray<KtGePoint2d> widths(0, kPlineGrowLength);
    KtArray<double> bulges(0, kPlineGrowLength);
    IdentifierStore identifiers;
    bool hasBulge = false;
    bool uniformWidth = true;
    // A negative value means that no vertex has given a width yet.
    double constantWidth = -1.0;
    bool hasIdentifiers = false;

    // A source outside the database has a null id, so its vertices come from the iterator even
    // when the rules ask for ids.
    const bool byId = rules.openResidentVerticesById && !polyline2d->objectId().isNull();
    std::unique_ptr<KtDbObjectIterator> it(polyline2d->vertexIterator());
    if (it) {
        for (it->start(); !it->done(); it->step()) {
            KtDb2dVertex *vertex = plineVertexAt(*it, byId);
            if (!vertex)
                continue;
            // Control points of a spline frame do not lie on the drawn curve, so they are left out
            // of the copy.
            if (vertex->vertexType() == KtDb::kSplineCtlVertex2d) {
                (void)vertex->close();
                continue;
            }
            // One vertex with extended data is enough to refuse the copy. The target is not
            // touched until the loop has ended, so it is unchanged in that case. When such data is
            // allowed, the vertex is copied without it.
            if (!allowVertexXData) {
                if (resbuf *xdata = vertex->xData()) {
                    (void)ktutRelRb(xdata);
                    (void)vertex->close();
                    return Tavo::eNotApplicable;
                }
            }
            // Only x and y are kept here; the height travels separately as the polyline's
            // elevation.
            points.append(vertex->position().convert2d(KtGePlane::kXYPlane));
            const double bulge = vertex->bulge();
            if (!hasBulge && plineOutside(bulge, rules.bulgeTolerance))
                hasBulge = true;
            // Each bulge is stored, even a negligible one, so that the index stays in step with
            // points.
            bulges.append(bulge);
            const double startWidth = vertex->startWidth();
            const double endWidth = vertex->endWidth();
            // The width stays uniform while each vertex has equal start and end widths that also
            // match the first one. Widths (2,2), (2,2) leave 2 as the constant width; a following
            // (2,3) or (3,3) ends it.
            if (uniformWidth) {
                if (plineOutside(startWidth - endWidth, kPlineWidthTolerance)) {
                    uniformWidth = false;
                } else {
                    if (constantWidth < 0.0)
                        constantWidth = startWidth;
                    if (plineOutside(constantWidth - startWidth, kPlineWidthTolerance))
                        uniformWidth = false;
                }
            }
            // Stored even while the width looks uniform, because a later vertex may still force
            // the widths to be written one by one. Here x is the start width and y the end width.
            widths.append(KtGePoint2d(startWidth, endWidth));
            const int identifier =
                    static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex))
                            ->vertexIdentifier();
            if (!hasIdentifiers && identifier != 0)
                hasIdentifiers = true;
            identifiers.push_back(identifier);
            (void)vertex->close();
        }
    }
    it.reset();

    // Counts the vertices that were kept, which may be fewer than the source holds.
    const unsigned int count = static_cast<unsigned int>(points.length());
    // The vertices must exist before the setters below can address them by index.
    lw->reset(true, count);
    (void)lw->setPropertiesFrom(polyline2d, true);
    lw->setClosed(polyline2d->isClosed());
    lw->setPlinegen(polyline2d->isLinetypeGenerationOn());
    lw->setElevation(polyline2d->elevation());
    (void)lw->setThickness(polyline2d->thickness());
    (void)lw->setNormal(polyline2d->normal());
    // The polyline's own extended data is copied whatever allowVertexXData says, and the returned
    // chain has to be released here.
    if (resbuf *xdata = polyline2d->xData()) {
        (void)lw->setXData(xdata);
        (void)ktutRelRb(xdata);
    }
    for (unsigned int i = 0; i < count; ++i)
        (void)lw->setPointAt(i, points[i]);
    if (hasBulge) {
        for (unsigned int i = 0; i < count; ++i)
            (void)lw->setBulgeAt(i, bulges[i]);
    }
    // A width of 0 also counts as constant, since only a negative value means none was found.
    if (uniformWidth && constantWidth >= 0.0) {
        (void)lw->setConstantWidth(constantWidth);
    } else if (uniformWidth) {
        for (unsigned int i = 0; i < count; ++i)
            (void)lw->setWidthsAt(i, polyline2d->defaultStartWidth(),
                                  polyline2d->defaultEndWidth());
    } else {
        for (unsigned int i = 0; i < count; ++i)
            (void)lw->setWidthsAt(i, widths[i].x, widths[i].y);
    }
    // Once a single identifier is not 0, all of them are written, zeros included, so that each
    // vertex keeps its own.
    if (hasIdentifiers) {
        auto *imp = static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(lw));
        for (unsigned int i = 0; i < count; ++i)
            (void)imp->setVertexIdentifierAt(i, identifiers[static_cast<int>(i)]);
    }
    return Tavo::eOk;
}

void plineAppendOnce(KtArray<double> &params, double param)
{
    // The comparison is exact, so it merges a shared corner only when both segments give the same
    // number: 0 + 1.0 and 1 + 0.0 both yield 1. Values the caller already had in the array count
    // as well.
    for (int i = 0; i < params.length(); ++i) {
        if (params[i] == param)
            return;
    }
    params.append(param);
}

} // namespace

Tavo::ErrorStatus UdDbUtil::lwPlineFrom2DPline(KtDbCurve *&target, const KtDbCurve *source,
                                               bool allowVertexXData)
{
    // Differs from the free function of the same name in its rules: a polyline whose largest bulge
    // is 1e-8 keeps it here, where the tolerance is 1e-10, but the other one writes no bulges, as
    // its tolerance is 1e-6.
    return plineCopyFrom2d<PvVector<int>>(target, source, allowVertexXData,
                                          PlineCopyRules{false, 1e-10});
}

Tavo::ErrorStatus lwPlineFrom2DPline(KtDbCurve *&target, KtDbCurve *&source, bool allowVertexXData)
{
    // Opens the vertices of a resident polyline by id instead of taking the iterator's entities.
    return plineCopyFrom2d<std::vector<int>>(target, source, allowVertexXData,
                                             PlineCopyRules{true, 1e-6});
}

// Adds the parameters to params without clearing it first. A lightweight polyline can give
// several, one for each segment that passes through the point.
Tavo::ErrorStatus UdDbUtil::getParamsAtPoint(const KtDbCurve *curve, const KtGePoint3d &point,
                                             KtArray<double> &params)
{
    if (!curve)
        return Tavo::eInvalidInput;
    if (curve->isA() == KtDb3dPolyline::desc()) {
        double param = 0.0;
        (void)curve->getParamAtPoint(point, param);
        plineAppendOnce(params, param);
        return Tavo::eOk;
    }
    if (curve->isA() != KtDbPolyline::desc())
        return Tavo::eInvalidInput;

    const auto *polyline = static_cast<const KtDbPolyline *>(curve);
    // Four vertices make 3 segments when open and 4 when closed, the last one leading back to the
    // start. A single open vertex makes none and is refused.
    const int segments =
            static_cast<int>(polyline->numVerts()) - 1 + (polyline->isClosed() ? 1 : 0);
    if (segments <= 0)
        return Tavo::eInvalidInput;
    // Stays an error unless at least one segment contains the point.
    Tavo::ErrorStatus status = Tavo::eInvalidInput;
    for (int i = 0; i < segments; ++i) {
        const auto index = static_cast<unsigned int>(i);
        bool found = false;
        double t = 0.0;
        switch (polyline->segType(index)) {
        case KtDbPolyline::kLine: {
            KtGeLineSeg3d line;
            if (polyline->getLineSegAt(index, line) != Tavo::eOk
                || !line.isOn(point, KtGeContext::gTol))
                break;
            const double length = line.endPoint().distanceTo(line.startPoint());
            // The fraction of the way along the segment: 2.5 from the start of a segment of length
            // 10 gives 0.25. A segment without length gives 0 and avoids a division by zero.
            t = length > 0.0 ? point.distanceTo(line.startPoint()) / length : 0.0;
            // Snapping makes the ends exactly 0 and 1, which the exact comparison in
            // plineAppendOnce needs to recognise a corner shared by two lines.
            if (t >= -kPlineParamSnap && t <= kPlineParamSnap)
                t = 0.0;
            if (t - 1.0 >= -kPlineParamSnap && t - 1.0 <= kPlineParamSnap)
                t = 1.0;
            found = true;
            break;
        }
        case KtDbPolyline::kArc: {
            KtGeCircArc3d arc;
            if (polyline->getArcSegAt(index, arc) != Tavo::eOk
                || !arc.isOn(point, KtGeContext::gTol))
                break;
            const double p = arc.paramOf(point, KtGeContext::gTol);
            KtGeInterval interval(1e-12);
            arc.getInterval(interval);
            const double length = interval.length();
            // Maps the arc's own parameter range to 0 to 1: with a range from 1 to 3, a parameter
            // of 1.5 gives 0.25.
            t = length > 0.0 ? (p - interval.lowerBound()) / length : 0.0;
            found = true;
            break;
        }
        // Other segment types contribute no parameter.
        default:
            break;
        }
        if (found) {
            status = Tavo::eOk;
            // The whole part is the segment and the fraction the place on it, so 0.25 on segment 3
            // gives 3.25. On a closed square the first corner yields both 0 and 4, from the first
            // and the last segment, and both are kept.
            plineAppendOnce(params, i + t);
        }
    }
    return status;
}
