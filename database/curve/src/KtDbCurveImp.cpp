// The defaults of the curve operations.

#include "KtDbCurveImp.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"

namespace {
// The first DXF version whose files hold curves in their own records.
constexpr int kCurveFirstOwnDxfVersion = 19;
// The chord deviation of the approximating points, as a part of the curve's size.
constexpr double kCurveR12Deviation = 1e-4;
// The deviation for a curve of no size.
constexpr double kCurveR12LeastDeviation = 1e-10;
// A 3D polyline and the vertices of one.
constexpr short kCurveR12Is3d = 8;
constexpr short kCurveR12Vertex3d = 32;
} // namespace

KtDbCurveImp::KtDbCurveImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

KtDbCurveImp::~KtDbCurveImp() = default;

bool KtDbCurveImp::isClosed() const
{
    KtGePoint3d start;
    KtGePoint3d end;
    (void)getStartPoint(start);
    (void)getEndPoint(end);
    return start.isEqualTo(end);
}

bool KtDbCurveImp::isPeriodic() const
{
    return false;
}

// This getter and the ones after it, down to getParamAtDist, leave their output argument untouched
// when they answer eNotImplementedYet. A caller has to check the status before it reads the
// result. The methods built on them, such as getDistAtPoint and getPointAtDist, hand the same
// status on.
Tavo::ErrorStatus KtDbCurveImp::getStartParam(double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getEndParam(double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getStartPoint(KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getEndPoint(KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getPointAtParam(double, KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getParamAtPoint(const KtGePoint3d &, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getDistAtParam(double, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getParamAtDist(double, double &) const
{
    return Tavo::eNotImplementedYet;
}

// Works in two steps, from the point to a parameter and from the parameter to a distance. A curve
// kind that supplies getParamAtPoint and getDistAtParam needs no code of its own here.
Tavo::ErrorStatus KtDbCurveImp::getDistAtPoint(const KtGePoint3d &point, double &dist) const
{
    const Tavo::ErrorStatus es = getParamAtPoint(point, dist);
    if (es != Tavo::eOk)
        return es;
    // At this point dist still holds the parameter. It goes in by value as the first argument, so
    // the same variable can also take the result. If this step fails, dist may be left holding a
    // parameter, so its value counts only with eOk.
    return getDistAtParam(dist, dist);
}

Tavo::ErrorStatus KtDbCurveImp::getPointAtDist(double dist, KtGePoint3d &point) const
{
    // The parameter is kept in a local, so point stays as the caller left it when the distance has
    // no parameter.
    double param = 0.0;
    const Tavo::ErrorStatus es = getParamAtDist(dist, param);
    if (es != Tavo::eOk)
        return es;
    return getPointAtParam(param, point);
}

Tavo::ErrorStatus KtDbCurveImp::getFirstDeriv(double, KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

// Finds the parameter of the point and passes it to the overload that takes a parameter. A point
// for which getParamAtPoint fails ends the call with that status and leaves deriv unchanged.
Tavo::ErrorStatus KtDbCurveImp::getFirstDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const
{
    double param = 0.0;
    const Tavo::ErrorStatus es = getParamAtPoint(point, param);
    if (es != Tavo::eOk)
        return es;
    return getFirstDeriv(param, deriv);
}

Tavo::ErrorStatus KtDbCurveImp::getSecondDeriv(double, KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getSecondDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const
{
    double param = 0.0;
    const Tavo::ErrorStatus es = getParamAtPoint(point, param);
    if (es != Tavo::eOk)
        return es;
    return getSecondDeriv(param, deriv);
}

Tavo::ErrorStatus KtDbCurveImp::getClosestPointTo(const KtGePoint3d &, KtGePoint3d &, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getClosestPointTo(const KtGePoint3d &, const KtGeVector3d &,
                                                  KtGePoint3d &, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getOrthoProjectedCurve(const KtGePlane &, KtDbCurve *&) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getProjectedCurve(const KtGePlane &, const KtGeVector3d &,
                                                  KtDbCurve *&) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getOffsetCurves(double, KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &, double,
                                                                KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getSplitCurves(const KtArray<double> &, KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getSplitCurves(const KtArray<KtGePoint3d> &,
                                               KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::extend(double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::extend(bool, const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getArea(double &) const
{
    return Tavo::eNotImplementedYet;
}

// Adds at most one point, the one getClosestPointTo finds along the viewing direction. A curve
// kind that keeps the default of that method adds nothing, and the points already in the list
// stay.
void KtDbCurveImp::appendNearestSnap(const KtGePoint3d &pickPoint, const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const
{
    KtGeVector3d view = KtGeVector3d::kZAxis;
    // The inverse takes the Z axis of the view back to the coordinates of the curve, where
    // pickPoint is compared. As a vector it is turned by the matrix but not shifted.
    view.transformBy(viewXform.inverse());
    KtGePoint3d nearest;
    if (getClosestPointTo(pickPoint, view, nearest, false) == Tavo::eOk)
        snapPoints.append(nearest);
}

// Turns every point into a parameter before any splitting starts, so one point without a parameter
// leaves curves untouched. The parameters keep the order and the duplicates of the points;
// getSplitCurves receives them as they are.
Tavo::ErrorStatus KtDbCurveImp::splitAtPointParams(const KtArray<KtGePoint3d> &points,
                                                   KtArray<void *> &curves) const
{
    KtArray<double> params;
    for (int i = 0; i < points.length(); ++i) {
        double param = 0.0;
        // The status of the lookup is replaced, so a curve kind without getParamAtPoint also
        // answers eInvalidInput here, not eNotImplementedYet.
        if (getParamAtPoint(points[i], param) != Tavo::eOk)
            return Tavo::eInvalidInput;
        params.append(param);
    }
    return getSplitCurves(params, curves);
}

// ---- The POLYLINE that stands in for a curve in an R12 file ----------------------------------

void PvDbR12Polyline::setPoints(const KtArray<KtGePoint3d> &points, const KtGeVector3d *planeNormal,
                                bool closedCurve)
{
    // Clearing first lets one object be filled again. The thickness and plinegen fields are not
    // touched, so whoever fills the polyline sets them separately.
    vertices.clear();
    int count = points.length();
    // The closed flag already stands for the last segment, so a repeated end point would add one
    // of zero length. A square sampled as five points, the last equal to the first, keeps four
    // vertices. A single point is kept.
    if (closedCurve && count > 1 && points[count - 1].isEqualTo(points[0]))
        --count;
    closed = closedCurve;
    // No normal, or one of zero length, means that the points share no known plane, and they are
    // then stored in world coordinates.
    is3d = !planeNormal || planeNormal->isZeroLength();
    normal = KtGeVector3d::kZAxis;
    KtGeMatrix3d toPlane;
    if (!is3d) {
        normal = planeNormal->normal();
        // Sampled points keep no bulge, so the plane may face either way.
        if (normal.isCodirectionalTo(-KtGeVector3d::kZAxis))
            normal = KtGeVector3d::kZAxis;
        // Built after the normal may have been turned to Z, so that the vertices and the normal
        // written to the file describe the same plane.
        toPlane = KtGeMatrix3d::worldToPlane(normal);
    }
    for (int i = 0; i < count; ++i) {
        PvDbR12Vertex vertex;
        vertex.point = points[i];
        if (!is3d)
            vertex.point.transformBy(toPlane);
        vertices.push_back(vertex);
    }
    // In plane coordinates the points of a flat curve share one z, so the first vertex speaks for
    // all. Points at height 5 with the normal along Z give an elevation of 5.
    elevation = !is3d && !vertices.empty() ? vertices.front().point.z : 0.0;
}

// False means that the curve kind has no polyline to stand in for it, which keeps it on the
// ordinary entity output. An override fills the polyline and returns true.
bool KtDbCurveImp::getR12Polyline(PvDbR12Polyline &) const
{
    return false;
}

// The deviation grows with the curve: a size of 100 gives 0.01. Below a size of 1e-6 the fixed
// minimum takes over, so a size of 0 gives 1e-10 and not 0.
double KtDbCurveImp::r12Deviation(double size)
{
    const double deviation = size * kCurveR12Deviation;
    return deviation > kCurveR12LeastDeviation ? deviation : kCurveR12LeastDeviation;
}

// The cheap conditions come first and getR12Polyline last, so points are made only when they will
// be written. One output asks twice, in dxfOutFields_R12 and in dxfOut, and nothing is stored
// between the calls. Both must get the same answer, or a head would stand without its vertices.
bool KtDbCurveImp::standsInR12(const KtDbDxfFiler *filer, PvDbR12Polyline &polyline) const
{
    // Only a file has the room for the records a polyline brings; a curve outside a database
    // writes no record of its own either.
    return filer && filer->filerType() == KtDb::kFileFiler
           && KtDbImpObject::filerVersion(filer) < kCurveFirstOwnDxfVersion && !objectId().isNull()
           && database() && getR12Polyline(polyline);
}

Tavo::ErrorStatus KtDbCurveImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    PvDbR12Polyline polyline;
    if (!standsInR12(filer, polyline))
        return KtDbEntityImp::dxfOutFields_R12(filer);
    return dxfOutR12PolylineHead(filer, polyline);
}

// Writes the POLYLINE record alone. Its group 66 announces that vertices follow, so each use has
// to be completed by dxfOutR12PolylineVertices.
Tavo::ErrorStatus KtDbCurveImp::dxfOutR12PolylineHead(KtDbDxfFiler *filer,
                                                      const PvDbR12Polyline &polyline) const
{
    (void)filer->writeString(0, L"POLYLINE");
    (void)dxfOutCommonFields_R12(filer, true);
    (void)filer->writeInt16(66, 1);
    (void)filer->writePoint3d(10, KtGePoint3d(0.0, 0.0, polyline.elevation));
    if (polyline.thickness != 0.0)
        (void)filer->writeDouble(39, polyline.thickness);
    // The flags are combined bit by bit: a closed 3D polyline gives 1 + 8 = 9, a closed flat one
    // with plinegen 1 + 128 = 129. A plain open one gives 0, and the group is then left out.
    const short flags =
            static_cast<short>((polyline.closed ? 1 : 0) | (polyline.is3d ? kCurveR12Is3d : 0)
                               | (polyline.plinegen ? 128 : 0));
    if (flags != 0)
        (void)filer->writeInt16(70, flags);
    if (!polyline.normal.isEqualTo(KtGeVector3d::kZAxis))
        (void)filer->writeVector3d(210, polyline.normal, 16);
    // The results of the single writes are dropped above; the state of the filer is asked once,
    // after the last group.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCurveImp::dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                                       unsigned char *regAppTable) const
{
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOut(filer, allXdFlag, regAppTable);
    PvDbR12Polyline polyline;
    if (es != Tavo::eOk || !standsInR12(filer, polyline))
        return es;
    // The vertices and the sequence end follow the polyline's extended data.
    return dxfOutR12PolylineVertices(filer, polyline);
}

Tavo::ErrorStatus KtDbCurveImp::dxfOutAsR12Polyline(KtDbDxfFiler *filer) const
{
    PvDbR12Polyline polyline;
    if (!filer || !getR12Polyline(polyline))
        return Tavo::eNotApplicable;
    const Tavo::ErrorStatus es = dxfOutR12PolylineHead(filer, polyline);
    return es != Tavo::eOk ? es : dxfOutR12PolylineVertices(filer, polyline);
}

// The SEQEND record is written even when there are no vertices, because the head has already
// announced a sequence that needs its end.
Tavo::ErrorStatus KtDbCurveImp::dxfOutR12PolylineVertices(KtDbDxfFiler *filer,
                                                          const PvDbR12Polyline &polyline) const
{
    for (const PvDbR12Vertex &vertex : polyline.vertices) {
        (void)filer->writeString(0, L"VERTEX");
        (void)dxfOutCommonFields_R12(filer, false);
        // Vertices of a flat polyline all get the common elevation instead of their own z, so
        // rounding in the transformation cannot lift one out of the plane.
        const KtGePoint3d &p = vertex.point;
        (void)filer->writePoint3d(10,
                                  KtGePoint3d(p.x, p.y, polyline.is3d ? p.z : polyline.elevation));
        if (vertex.startWidth != 0.0)
            (void)filer->writeDouble(40, vertex.startWidth);
        if (vertex.endWidth != 0.0)
            (void)filer->writeDouble(41, vertex.endWidth);
        if (vertex.bulge != 0.0)
            (void)filer->writeDouble(42, vertex.bulge);
        if (polyline.is3d)
            (void)filer->writeInt16(70, kCurveR12Vertex3d);
    }
    (void)filer->writeString(0, L"SEQEND");
    (void)dxfOutCommonFields_R12(filer, false);
    return filer->filerStatus();
}
