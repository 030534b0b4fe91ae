// The 2D polyline facade: each operation forwards to the implementation.

#include "KtDb2dPolyline.h"

#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDb2dPolyline()
{
    return new KtDb2dPolyline;
}

KtDb2dPolylineImp *poly2dImpOf(const KtDb2dPolyline *polyline)
{
    return static_cast<KtDb2dPolylineImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDb2dPolyline *>(polyline)));
}

KtDb2dPolylineImp *poly2dReadImp(const KtDb2dPolyline *polyline)
{
    KtDb2dPolylineImp *imp = poly2dImpOf(polyline);
    imp->assertReadEnabled();
    return imp;
}

KtDb2dPolylineImp *poly2dWriteImp(KtDb2dPolyline *polyline)
{
    KtDb2dPolylineImp *imp = poly2dImpOf(polyline);
    (void)imp->assertWriteEnabled(true, true);
    return imp;
}
} // namespace

KTRX_DEFINE_CLASS(KtDb2dPolyline, KtDbCurve, L"AcDb2dPolyline", L"AcDbCurve", 19, 0, 0,
                  makeKtDb2dPolyline, L"POLYLINE", L"VuzoduDED Classes")

KtDb2dPolyline::KtDb2dPolyline() : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDb2dPolylineImp(this));
}

KtDb2dPolyline::KtDb2dPolyline(KtDb::Poly2dType type, const KtArray<KtGePoint3d> &vertices,
                               double elevation, bool closed, double defStartWidth,
                               double defEndWidth, const KtArray<double> *bulges)
    : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    auto *imp = new KtDb2dPolylineImp(this);
    KtDbSystemInternals::setImpObject(this, imp);
    for (int i = 0; i < vertices.length(); ++i) {
        const double bulge = (bulges && i < bulges->length()) ? (*bulges)[i] : 0.0;
        (void)imp->appendVertex(
                new KtDb2dVertex(vertices[i], bulge, defStartWidth, defEndWidth, 0.0));
    }
    imp->setElevation(elevation);
    if (closed)
        imp->makeClosed();
    imp->setDefaultStartWidth(defStartWidth);
    imp->setDefaultEndWidth(defEndWidth);
    if (type != KtDb::kSimplePoly2d)
        (void)imp->convertToPolyType(type);
}

KtDb2dPolyline::KtDb2dPolyline(KtDbSystemInternals *)
    : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDb2dPolyline::~KtDb2dPolyline() = default;

KtDb::Poly2dType KtDb2dPolyline::polyType() const
{
    return poly2dReadImp(this)->polyType();
}

Tavo::ErrorStatus KtDb2dPolyline::setPolyType(KtDb::Poly2dType type)
{
    return poly2dWriteImp(this)->setPolyType(type);
}

Tavo::ErrorStatus KtDb2dPolyline::convertToPolyType(KtDb::Poly2dType type)
{
    return poly2dWriteImp(this)->convertToPolyType(type);
}

Tavo::ErrorStatus KtDb2dPolyline::makeClosed()
{
    poly2dWriteImp(this)->makeClosed();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolyline::makeOpen()
{
    poly2dWriteImp(this)->makeOpen();
    return Tavo::eOk;
}

double KtDb2dPolyline::defaultStartWidth() const
{
    return poly2dReadImp(this)->defaultStartWidth();
}

Tavo::ErrorStatus KtDb2dPolyline::setDefaultStartWidth(double width)
{
    poly2dWriteImp(this)->setDefaultStartWidth(width);
    return Tavo::eOk;
}

double KtDb2dPolyline::defaultEndWidth() const
{
    return poly2dReadImp(this)->defaultEndWidth();
}

Tavo::ErrorStatus KtDb2dPolyline::setDefaultEndWidth(double width)
{
    poly2dWriteImp(this)->setDefaultEndWidth(width);
    return Tavo::eOk;
}

double KtDb2dPolyline::thickness() const
{
    return poly2dReadImp(this)->getEDThickness();
}

Tavo::ErrorStatus KtDb2dPolyline::setThickness(double thickness)
{
    poly2dWriteImp(this)->setEDThickness(thickness);
    return Tavo::eOk;
}

KtGeVector3d KtDb2dPolyline::normal() const
{
    return poly2dReadImp(this)->getNormalVector();
}

Tavo::ErrorStatus KtDb2dPolyline::setNormal(const KtGeVector3d &normal)
{
    poly2dWriteImp(this)->setNormalVector(normal);
    return Tavo::eOk;
}

double KtDb2dPolyline::elevation() const
{
    return poly2dReadImp(this)->elevation();
}

Tavo::ErrorStatus KtDb2dPolyline::setElevation(double elevation)
{
    poly2dWriteImp(this)->setElevation(elevation);
    return Tavo::eOk;
}

bool KtDb2dPolyline::isLinetypeGenerationOn() const
{
    return poly2dReadImp(this)->isLinetypeGenerationOn();
}

Tavo::ErrorStatus KtDb2dPolyline::setLinetypeGenerationOn()
{
    poly2dWriteImp(this)->setLinetypeGeneration(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolyline::setLinetypeGenerationOff()
{
    poly2dWriteImp(this)->setLinetypeGeneration(false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolyline::straighten()
{
    return poly2dWriteImp(this)->straighten(true);
}

Tavo::ErrorStatus KtDb2dPolyline::curveFit()
{
    return poly2dImpOf(this)->curveFit(false);
}

Tavo::ErrorStatus KtDb2dPolyline::splineFit(KtDb::Poly2dType splineType, short splineSegs)
{
    return poly2dImpOf(this)->splineFit(splineType, splineSegs);
}

Tavo::ErrorStatus KtDb2dPolyline::splineFit()
{
    return poly2dImpOf(this)->splineFit();
}

Tavo::ErrorStatus KtDb2dPolyline::appendVertex(KtDb2dVertex *vertex)
{
    return poly2dWriteImp(this)->appendVertex(vertex);
}

Tavo::ErrorStatus KtDb2dPolyline::appendVertex(KtDbObjectId &vertexId, KtDb2dVertex *vertex)
{
    return poly2dWriteImp(this)->appendVertex(vertexId, vertex);
}

Tavo::ErrorStatus KtDb2dPolyline::insertVertexAt(const KtDb2dVertex *indexVertex,
                                                 KtDb2dVertex *newVertex)
{
    return poly2dWriteImp(this)->insertVertexAt(indexVertex, newVertex);
}

Tavo::ErrorStatus KtDb2dPolyline::insertVertexAt(KtDbObjectId &newVertexId,
                                                 KtDbObjectId indexVertexId,
                                                 KtDb2dVertex *newVertex)
{
    return poly2dWriteImp(this)->insertVertexAt(newVertexId, indexVertexId, newVertex);
}

Tavo::ErrorStatus KtDb2dPolyline::openVertex(KtDb2dVertex *&vertex, KtDbObjectId vertexId,
                                             KtDb::OpenMode mode, bool openErased)
{
    return poly2dReadImp(this)->openVertex(vertex, vertexId, mode, openErased);
}

Tavo::ErrorStatus KtDb2dPolyline::openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode)
{
    return poly2dReadImp(this)->openSequenceEnd(seqEnd, mode);
}

KtDbObjectIterator *KtDb2dPolyline::vertexIterator() const
{
    return poly2dReadImp(this)->vertexIterator(false);
}

KtGePoint3d KtDb2dPolyline::vertexPosition(const KtDb2dVertex &vertex) const
{
    return poly2dReadImp(this)->vertexPosition(vertex);
}

bool KtDb2dPolyline::isClosed() const
{
    return poly2dReadImp(this)->isClosed();
}

bool KtDb2dPolyline::isPeriodic() const
{
    return false;
}

bool KtDb2dPolyline::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDb2dPolyline::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return poly2dReadImp(this)->getPlane(plane, planarity);
}

Tavo::ErrorStatus KtDb2dPolyline::getStartParam(double &param) const
{
    param = 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolyline::getEndParam(double &param) const
{
    return poly2dReadImp(this)->getEndParam(param);
}

Tavo::ErrorStatus KtDb2dPolyline::getStartPoint(KtGePoint3d &point) const
{
    return poly2dReadImp(this)->getStartPoint(point);
}

Tavo::ErrorStatus KtDb2dPolyline::getEndPoint(KtGePoint3d &point) const
{
    return poly2dReadImp(this)->getEndPoint(point);
}

Tavo::ErrorStatus KtDb2dPolyline::getPointAtParam(double param, KtGePoint3d &point) const
{
    return poly2dReadImp(this)->getPointAtParam(param, point);
}

Tavo::ErrorStatus KtDb2dPolyline::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    return poly2dReadImp(this)->getParamAtPoint(point, param);
}

Tavo::ErrorStatus KtDb2dPolyline::getDistAtParam(double param, double &dist) const
{
    return poly2dReadImp(this)->getDistAtParam(param, dist);
}

Tavo::ErrorStatus KtDb2dPolyline::getParamAtDist(double dist, double &param) const
{
    return poly2dReadImp(this)->getParamAtDist(dist, param);
}

Tavo::ErrorStatus KtDb2dPolyline::getDistAtPoint(const KtGePoint3d &point, double &dist) const
{
    return poly2dReadImp(this)->getDistAtPoint(point, dist);
}

Tavo::ErrorStatus KtDb2dPolyline::getPointAtDist(double dist, KtGePoint3d &point) const
{
    return poly2dReadImp(this)->getPointAtDist(dist, point);
}

Tavo::ErrorStatus KtDb2dPolyline::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    return poly2dReadImp(this)->getFirstDeriv(param, deriv);
}

Tavo::ErrorStatus KtDb2dPolyline::getFirstDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const
{
    return poly2dReadImp(this)->getFirstDeriv(point, deriv);
}

Tavo::ErrorStatus KtDb2dPolyline::getSecondDeriv(double param, KtGeVector3d &deriv) const
{
    return poly2dReadImp(this)->getSecondDeriv(param, deriv);
}

Tavo::ErrorStatus KtDb2dPolyline::getSecondDeriv(const KtGePoint3d &point,
                                                 KtGeVector3d &deriv) const
{
    return poly2dReadImp(this)->getSecondDeriv(point, deriv);
}

Tavo::ErrorStatus KtDb2dPolyline::getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                                    bool extend) const
{
    return poly2dReadImp(this)->getClosestPointTo(given, closest, extend);
}

Tavo::ErrorStatus KtDb2dPolyline::getClosestPointTo(const KtGePoint3d &given,
                                                    const KtGeVector3d &direction,
                                                    KtGePoint3d &closest, bool extend) const
{
    return poly2dReadImp(this)->getClosestPointTo(given, direction, closest, extend);
}

Tavo::ErrorStatus KtDb2dPolyline::getOrthoProjectedCurve(const KtGePlane &plane,
                                                         KtDbCurve *&projected) const
{
    return poly2dReadImp(this)->getOrthoProjectedCurve(plane, projected);
}

Tavo::ErrorStatus KtDb2dPolyline::getProjectedCurve(const KtGePlane &plane,
                                                    const KtGeVector3d &direction,
                                                    KtDbCurve *&projected) const
{
    return poly2dReadImp(this)->getProjectedCurve(plane, direction, projected);
}

Tavo::ErrorStatus KtDb2dPolyline::getOffsetCurves(double distance, KtArray<void *> &curves) const
{
    return poly2dReadImp(this)->getOffsetCurves(distance, curves);
}

Tavo::ErrorStatus KtDb2dPolyline::getSpline(KtDbSpline *&spline) const
{
    return poly2dReadImp(this)->getSpline(spline);
}

Tavo::ErrorStatus KtDb2dPolyline::getSplitCurves(const KtArray<double> &params,
                                                 KtArray<void *> &curves) const
{
    return poly2dReadImp(this)->getSplitCurves(params, curves);
}

Tavo::ErrorStatus KtDb2dPolyline::getSplitCurves(const KtArray<KtGePoint3d> &points,
                                                 KtArray<void *> &curves) const
{
    return poly2dReadImp(this)->getSplitCurves(points, curves);
}

Tavo::ErrorStatus KtDb2dPolyline::extend(double)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDb2dPolyline::extend(bool extendStart, const KtGePoint3d &toPoint)
{
    return poly2dImpOf(this)->extend(extendStart, toPoint);
}

Tavo::ErrorStatus KtDb2dPolyline::getArea(double &area) const
{
    return poly2dReadImp(this)->getArea(area);
}

Tavo::ErrorStatus KtDb2dPolyline::getClassID(GUID *classId) const
{
    return poly2dImpOf(this)->getClassID(classId);
}

bool KtDb2dPolyline::worldDraw(KtGiWorldDraw *worldDraw)
{
    return poly2dReadImp(this)->worldDraw(worldDraw);
}

Tavo::ErrorStatus KtDb2dPolyline::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                KtArray<int> &osnapModes,
                                                KtArray<int> &geomIds) const
{
    return poly2dReadImp(this)->getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDb2dPolyline::moveGripPointsAt(const KtArray<int> &indices,
                                                   const KtGeVector3d &offset)
{
    return poly2dImpOf(this)->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDb2dPolyline::getOsnapPoints(KtDb::OsnapMode osnapMode,
                                                 std::intptr_t gsSelectionMark,
                                                 const KtGePoint3d &pickPoint,
                                                 const KtGePoint3d &lastPoint,
                                                 const KtGeMatrix3d &viewXform,
                                                 KtArray<KtGePoint3d> &snapPoints) const
{
    KtArray<int> geomIds;
    return getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                          geomIds);
}

Tavo::ErrorStatus
KtDb2dPolyline::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                               const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                               const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints,
                               KtArray<int> &geomIds) const
{
    return poly2dReadImp(this)->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                               viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus KtDb2dPolyline::transformBy(const KtGeMatrix3d &xform)
{
    return poly2dImpOf(this)->transformBy(xform);
}
