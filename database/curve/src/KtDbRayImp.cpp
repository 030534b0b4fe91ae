// The ray: its data, the curve protocol, grips, transformation and filing.

#include "KtDbRayImp.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbLine.h"
#include "KtDbRay.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeVector2d.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

constexpr _GUID kRayClassId = {
        0xD84193C1, 0x3A91, 0x4E32, {0xB2, 0x6F, 0x59, 0xC5, 0xFC, 0x49, 0xE7, 0x3B}};
constexpr double kRayTol = 1e-10;

/// The point along the ray's own line nearest to given when seen along view (zero: no view).
double rayParamSeenAlong(const KtGePoint3d &base, const KtGeVector3d &direction,
                         const KtGePoint3d &given, const KtGeVector3d &view)
{
    KtGeVector3d along = direction;
    KtGeVector3d toGiven = given - base;
    along -= view * along.dotProduct(view);
    toGiven -= view * toGiven.dotProduct(view);
    const double squared = along.dotProduct(along);
    return squared > 0.0 ? toGiven.dotProduct(along) / squared : 0.0;
}

} // namespace

KtDbRayImp::KtDbRayImp(KtDbObject *facade) : KtDbCurveImp(facade) {}

KtDbRayImp::~KtDbRayImp() = default;

KtGePoint3d KtDbRayImp::basePoint() const
{
    assertReadEnabled();
    return m_base;
}

Tavo::ErrorStatus KtDbRayImp::setBasePoint(const KtGePoint3d &point)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_base = point;
    return Tavo::eOk;
}

KtGeVector3d KtDbRayImp::unitDir() const
{
    assertReadEnabled();
    return m_direction;
}

Tavo::ErrorStatus KtDbRayImp::setUnitDir(const KtGeVector3d &direction)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_direction = direction.normal();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kRayClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    plane.set(m_base, m_direction.perpVector());
    planarity = KtDb::kLinear;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    gripPoints.append(m_base);
    gripPoints.append(m_base + (m_direction * 0.1) * 5000.0);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::moveGripPointsAt(const KtArray<int> &indices,
                                               const KtGeVector3d &offset)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    if (indices.length() == 1 && indices[0] != 0)
        m_direction = (m_direction * 500.0 + offset).normal();
    else
        m_base += offset;
    return Tavo::eOk;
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
        const double t = (lastPoint - m_base).dotProduct(u);
        if (t > 0.0)
            snapPoints.append(m_base + u * t);
        break;
    }
    case KtDb::kOsModeNear: {
        KtGeVector3d view = KtGeVector3d::kZAxis;
        view.transformBy(viewXform.inverse());
        KtGePoint3d nearest;
        if (getClosestPointTo(pickPoint, view, nearest, false) == Tavo::eOk)
            snapPoints.append(nearest);
        break;
    }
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

Tavo::ErrorStatus KtDbRayImp::getPointAtParam(double param, KtGePoint3d &point) const
{
    assertReadEnabled();
    if (param < 0.0)
        return Tavo::eInvalidInput;
    point = m_base + m_direction * param;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    assertReadEnabled();
    const KtGeVector3d v = point - m_base;
    if (v.isZeroLength()) {
        param = 0.0;
        return Tavo::eOk;
    }
    const double t = v.dotProduct(m_direction);
    if (t < 0.0) {
        param = 0.0;
        return Tavo::eInvalidInput;
    }
    param = t;
    return (m_base + m_direction * t).isEqualTo(point) ? Tavo::eOk : Tavo::eInvalidInput;
}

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

Tavo::ErrorStatus KtDbRayImp::getFirstDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const
{
    double param = 0.0;
    const Tavo::ErrorStatus es = getParamAtPoint(point, param);
    const Tavo::ErrorStatus derived = getFirstDeriv(param, deriv);
    return es != Tavo::eOk ? es : derived;
}

Tavo::ErrorStatus KtDbRayImp::getSecondDeriv(double, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    deriv = KtGeVector3d(0.0, 0.0, 0.0);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                                bool extend) const
{
    return getClosestPointTo(given, KtGeVector3d(0.0, 0.0, 0.0), closest, extend);
}

Tavo::ErrorStatus KtDbRayImp::getClosestPointTo(const KtGePoint3d &given,
                                                const KtGeVector3d &direction, KtGePoint3d &closest,
                                                bool extend) const
{
    assertReadEnabled();
    const KtGeVector3d view =
            direction.isZeroLength() ? KtGeVector3d(0.0, 0.0, 0.0) : direction.normal();
    double t = rayParamSeenAlong(m_base, m_direction, given, view);
    if (!extend && t < 0.0)
        t = 0.0;
    closest = m_base + m_direction * t;
    return Tavo::eOk;
}

KtDbRay *KtDbRayImp::copyOfRay() const
{
    if (auto *ray = KtDbRay::cast(facade()->clone()))
        return ray;
    // Without the copy filer of the clone machinery the ray copies itself.
    auto *ray = new KtDbRay;
    (void)ray->setPropertiesFrom(static_cast<const KtDbEntity *>(facade()));
    auto *imp = static_cast<KtDbRayImp *>(KtDbSystemInternals::getImpObject(ray));
    imp->m_base = m_base;
    imp->m_direction = m_direction;
    return ray;
}

Tavo::ErrorStatus KtDbRayImp::getOrthoProjectedCurve(const KtGePlane &plane,
                                                     KtDbCurve *&projected) const
{
    assertReadEnabled();
    const KtGePoint3d first = m_base.orthoProject(plane);
    const KtGePoint3d second = (m_base + m_direction).orthoProject(plane);
    if (first.isEqualTo(second))
        return Tavo::eInvalidInput;
    KtDbRay *ray = copyOfRay();
    (void)ray->setBasePoint(first);
    (void)ray->setUnitDir(second - first);
    projected = ray;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getProjectedCurve(const KtGePlane &plane,
                                                const KtGeVector3d &direction,
                                                KtDbCurve *&projected) const
{
    assertReadEnabled();
    if (std::fabs(direction.dotProduct(plane.normal())) <= kRayTol) {
        projected = nullptr;
        return Tavo::eInvalidInput;
    }
    const KtGePoint3d first = m_base.project(plane, direction);
    const KtGePoint3d second = (m_base + m_direction).project(plane, direction);
    // Projected along its own direction the ray collapses to a point: it has no direction.
    if (first.isEqualTo(second)) {
        projected = nullptr;
        return Tavo::eInvalidInput;
    }
    auto *ray = new KtDbRay;
    (void)ray->setBasePoint(first);
    (void)ray->setUnitDir(second - first);
    projected = ray;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getOffsetCurves(double distance, KtArray<void *> &curves) const
{
    assertReadEnabled();
    auto *ray = new KtDbRay;
    (void)ray->copyFrom(facade());
    KtGeVector2d side = KtGeVector2d(m_direction.x, m_direction.y).normal();
    side.rotateBy(1.5707963267948966);
    side *= distance;
    (void)ray->setBasePoint(m_base + KtGeVector3d(side.x, side.y, 0.0));
    (void)ray->setUnitDir(m_direction);
    curves.append(ray);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                              double distance,
                                                              KtArray<void *> &curves) const
{
    assertReadEnabled();
    if (planeNormal.isZeroLength() || !planeNormal.isPerpendicularTo(m_direction))
        return Tavo::eInvalidInput;
    const KtGeVector3d offset = m_direction.crossProduct(planeNormal).normal() * distance;
    KtDbRay *ray = copyOfRay();
    (void)ray->setBasePoint(m_base + offset);
    curves.append(ray);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::getSplitCurves(const KtArray<double> &params,
                                             KtArray<void *> &curves) const
{
    assertReadEnabled();
    if (params.isEmpty())
        return Tavo::eOk;
    const auto *self = static_cast<const KtDbEntity *>(facade());
    double previous = 0.0;
    for (int i = 0; i < params.length(); ++i) {
        const double param = params[i];
        if (param < 0.0)
            return Tavo::eInvalidInput;
        if (std::fabs(param - previous) > kRayTol) {
            auto *line =
                    new KtDbLine(m_base + m_direction * previous, m_base + m_direction * param);
            (void)line->setPropertiesFrom(self);
            curves.append(line);
        }
        previous = param;
    }
    KtDbRay *ray = copyOfRay();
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

Tavo::ErrorStatus KtDbRayImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readPoint3d(&m_base);
    (void)filer->readVector3d(&m_direction);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(m_base);
    (void)filer->writeVector3d(m_direction);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(KtDbRay::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 10)
            m_base.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        else if (rb.restype == 11)
            m_direction.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        else
            (void)dxfReadData(filer, rb.restype, rb);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRayImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    KtDb::KtDbDwgVersion version{};
    KtDb::MaintenanceReleaseVersion maintenance{};
    (void)filer->dwgVersion(version, maintenance);
    if (static_cast<int>(version) < 17)
        return Tavo::eOk;
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDbRay::desc()->name());
    (void)filer->writePoint3d(10, m_base);
    (void)filer->writeVector3d(11, m_direction, 16);
    return Tavo::eOk;
}
