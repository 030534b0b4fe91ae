// The ray: its data, the curve protocol, grips, transformation and filing.

#include "KtDbRayImp.h"

#include "KtDbDxfFiler.h"
#include "KtDbLine.h"
#include "KtDbRay.h"
#include "KtGeInterval.h"
#include "KtGeMatrix3d.h"
#include "KtGeRay3d.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtRxClass.h"

#include <cmath>

namespace {

constexpr _GUID kRayClassId = {
        0xD84193C1, 0x3A91, 0x4E32, {0xB2, 0x6F, 0x59, 0xC5, 0xFC, 0x49, 0xE7, 0x3B}};
constexpr double kRayTol = 1e-10;

} // namespace

KtDbRayImp::KtDbRayImp(KtDbObject *facade) : KtDbUnboundedLineImp(facade, KtGeVector3d::kZAxis) {}

KtDbRayImp::~KtDbRayImp() = default;

Tavo::ErrorStatus KtDbRayImp::getClassID(_GUID *classId) const
{
    // A null pointer is tolerated: nothing is written and the result is still eOk.
    if (classId)
        *classId = kRayClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    gripPoints.append(m_base);
    gripPoints.append(m_base + (m_direction * 0.1) * 5000.0);
    return Tavo::eOk;
}

// A single index other than 0 turns the ray about its base; any other selection, such as {0} or
// {0, 1}, shifts the whole ray by the offset.
Tavo::ErrorStatus KtDbRayImp::moveGripPointsAt(const KtArray<int> &indices,
                                               const KtGeVector3d &offset)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    // The 500 matches the distance of the direction grip. With direction (1,0,0) and offset
    // (0,500,0) the sum (500,500,0) is normalized to about (0.707,0.707,0), so the direction keeps
    // unit length.
    if (indices.length() == 1 && indices[0] != 0)
        m_direction = (m_direction * 500.0 + offset).normal();
    else
        m_base += offset;
    return Tavo::eOk;
}

void KtDbRayImp::list() const
{
    listLine(true);
}

Tavo::ErrorStatus KtDbRayImp::getGeCurveData(KtGeCurve3d *&curve, const KtGeTol &tol) const
{
    // Nothing here keeps this pointer, so whoever receives curve has to dispose of it.
    auto *ray = new KtGeRay3d;
    (void)getGeRayData(*ray, tol);
    curve = ray;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getGeRayData(KtGeRay3d &ray, const KtGeTol &) const
{
    assertReadEnabled();
    ray.set(m_base, m_direction);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::setFromGeRayData(const KtGeRay3d &ray, const KtGeVector3d *,
                                               const KtGeTol &)
{
    KtGeInterval range(1e-12);
    KtGePoint3d start;
    KtGePoint3d end;
    ray.getInterval(range, start, end);
    const KtGeVector3d direction = ray.direction();
    // The bounded end becomes the base. If the range has no lower bound, the direction is reversed
    // below so that the ray still runs towards the open side.
    Tavo::ErrorStatus es = range.isBoundedBelow() ? setBasePoint(start) : setBasePoint(end);
    if (es != Tavo::eOk)
        return es;
    return setUnitDir(range.isBoundedBelow() ? direction : -direction);
}

void KtDbRayImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    assertReadEnabled();
    if (viewportDraw)
        (void)viewportDraw->geometry().ray(m_base, m_base + m_direction);
}

Tavo::ErrorStatus KtDbRayImp::getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                             const KtGePoint3d &lastPoint,
                                             const KtGeMatrix3d &viewXform,
                                             KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    switch (mode) {
    case KtDb::kOsModeEnd:
        snapPoints.append(m_base);
        break;
    case KtDb::kOsModePerp: {
        if (m_direction.isZeroLength())
            return Tavo::eInvalidInput;
        const KtGeVector3d u = m_direction.normal();
        // Distance along the ray to the foot of the perpendicular from lastPoint. With base
        // (0,0,0), direction (1,0,0) and lastPoint (4,3,0), t is 4 and the snap point is (4,0,0).
        const double t = (lastPoint - m_base).dotProduct(u);
        // A foot at or behind the base is not offered, so the array may gain nothing although eOk
        // is returned.
        if (t > 0.0)
            snapPoints.append(m_base + u * t);
        break;
    }
    case KtDb::kOsModeNear:
        appendNearestSnap(pickPoint, viewXform, snapPoints);
        break;
    default:
        break;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::transformBy(const KtGeMatrix3d &xform)
{
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    recordGraphicsModified(true);
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_base.transformBy(xform);
    m_direction.transformBy(xform);
    // Scaling by 2 would leave a direction of length 2; restoring unit length keeps parameters
    // equal to distances along the ray.
    m_direction.normalize();
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getStartParam(double &param) const
{
    assertReadEnabled();
    param = 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getEndParam(double &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbRayImp::getStartPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    point = m_base;
    return Tavo::eOk;
}

// The parameter is a distance from the base, since the direction has unit length. Negative values
// lie behind the start and are refused, leaving point unwritten.
Tavo::ErrorStatus KtDbRayImp::getPointAtParam(double param, KtGePoint3d &point) const
{
    assertReadEnabled();
    if (param < 0.0)
        return Tavo::eInvalidInput;
    point = m_base + m_direction * param;
    return Tavo::eOk;
}

// Projects the point onto the direction, then rebuilds the position to test that the point was on
// the ray. From base (0,0,0) along (1,0,0), point (3,0,0) gives 3 with eOk; (3,1,0) also writes 3
// but returns eInvalidInput.
Tavo::ErrorStatus KtDbRayImp::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    assertReadEnabled();
    const KtGeVector3d v = point - m_base;
    if (v.isZeroLength()) {
        param = 0.0;
        return Tavo::eOk;
    }
    const double t = v.dotProduct(m_direction);
    // Behind the base the parameter is set to 0, so callers get no negative value even on failure.
    if (t < 0.0) {
        param = 0.0;
        return Tavo::eInvalidInput;
    }
    param = t;
    return (m_base + m_direction * t).isEqualTo(point) ? Tavo::eOk : Tavo::eInvalidInput;
}

// Parameter and arc length are the same number on a ray, so getParamAtDist is the same copy in
// reverse.
Tavo::ErrorStatus KtDbRayImp::getDistAtParam(double param, double &dist) const
{
    assertReadEnabled();
    if (param < 0.0)
        return Tavo::eInvalidInput;
    dist = param;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getParamAtDist(double dist, double &param) const
{
    assertReadEnabled();
    if (dist < 0.0)
        return Tavo::eInvalidInput;
    param = dist;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    if (param < 0.0)
        return Tavo::eInvalidInput;
    deriv = m_direction;
    return Tavo::eOk;
}

// getParamAtPoint writes a usable parameter even when it fails, so deriv is filled in for a point
// off the ray too; the returned status still reports the failure.
Tavo::ErrorStatus KtDbRayImp::getFirstDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const
{
    double param = 0.0;
    const Tavo::ErrorStatus es = getParamAtPoint(point, param);
    const Tavo::ErrorStatus derived = getFirstDeriv(param, deriv);
    return es != Tavo::eOk ? es : derived;
}

Tavo::ErrorStatus KtDbRayImp::getClosestPointTo(const KtGePoint3d &given,
                                                const KtGeVector3d &direction, KtGePoint3d &closest,
                                                bool extend) const
{
    assertReadEnabled();
    const KtGeVector3d view =
            direction.isZeroLength() ? KtGeVector3d(0.0, 0.0, 0.0) : direction.normal();
    double t = paramSeenAlong(given, view);
    if (!extend && t < 0.0)
        t = 0.0;
    closest = m_base + m_direction * t;
    return Tavo::eOk;
}

// Cuts at {2, 5} append a line from 0 to 2, a line from 2 to 5 and a ray starting at 5. Parameters
// are taken in the given order, not sorted, and an empty list appends nothing.
Tavo::ErrorStatus KtDbRayImp::getSplitCurves(const KtArray<double> &params,
                                             KtArray<void *> &curves) const
{
    assertReadEnabled();
    if (params.isEmpty())
        return Tavo::eOk;
    double previous = 0.0;
    for (int i = 0; i < params.length(); ++i) {
        const double param = params[i];
        // Lines appended for earlier parameters stay in curves when a negative one ends the loop.
        if (param < 0.0)
            return Tavo::eInvalidInput;
        // Avoids zero-length lines, as from a cut at 0 or a repeated parameter.
        if (std::fabs(param - previous) > kRayTol) {
            auto *line =
                    new KtDbLine(m_base + m_direction * previous, m_base + m_direction * param);
            copyCommonDataTo(line);
            curves.append(line);
        }
        previous = param;
    }
    auto *ray = static_cast<KtDbRay *>(copyOfSelf());
    (void)ray->setBasePoint(m_base + m_direction * previous);
    curves.append(ray);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getSplitCurves(const KtArray<KtGePoint3d> &points,
                                             KtArray<void *> &curves) const
{
    KtArray<double> params;
    for (int i = 0; i < points.length(); ++i) {
        double param = 0.0;
        if (getParamAtPoint(points[i], param) != Tavo::eOk) {
            // The pieces before the point off the ray stay in the output.
            (void)getSplitCurves(params, curves);
            return Tavo::eInvalidInput;
        }
        params.append(param);
    }
    return getSplitCurves(params, curves);
}

// Moves the base along the direction: 2 takes two units off the start, -3 adds three units behind
// it.
Tavo::ErrorStatus KtDbRayImp::extend(double newParam)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    m_base += m_direction * newParam;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::extend(bool extendStart, const KtGePoint3d &toPoint)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Only the start can be moved; the other side is already unbounded.
    if (!extendStart)
        return Tavo::eInvalidInput;
    // The new start must lie on the ray's line.
    const double t =
            (toPoint - m_base).dotProduct(m_direction) / m_direction.dotProduct(m_direction);
    if (m_direction.isZeroLength() || !(m_base + m_direction * t).isEqualTo(toPoint))
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    m_base = toPoint;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getArea(double &area) const
{
    area = 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::dxfInFields(KtDbDxfFiler *filer)
{
    return dxfInLineFields(filer, KtDbRay::desc()->name());
}

Tavo::ErrorStatus KtDbRayImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    KtDb::KtDbDwgVersion version{};
    KtDb::MaintenanceReleaseVersion maintenance{};
    (void)filer->dwgVersion(version, maintenance);
    // For versions below 17 no fields are written, and this counts as success.
    if (static_cast<int>(version) < 17)
        return Tavo::eOk;
    // Common curve fields go out before the ray's own, and a failure here keeps the ray's fields
    // from being written.
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    dxfOutLineFields(filer, KtDbRay::desc()->name());
    return Tavo::eOk;
}

KtDbCurve *KtDbRayImp::newOfSameClass() const
{
    return new KtDbRay;
}
