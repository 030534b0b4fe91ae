// The construction line: its data, the curve protocol, transformation and filing.

#include "KtDbXlineImp.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbLine.h"
#include "KtDbRay.h"
#include "KtDbSystemInternals.h"
#include "KtDbXline.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeVector2d.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

constexpr _GUID kXlineClassId = {
        0xC9238197, 0x082A, 0x4680, {0xA1, 0x3D, 0x3B, 0x82, 0x0F, 0x10, 0x8C, 0x43}};
constexpr double kXlineTol = 1e-10;

/// The point along the line nearest to given when seen along view (zero: no view).
double xlineParamSeenAlong(const KtGePoint3d &base, const KtGeVector3d &direction,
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

KtDbXlineImp::KtDbXlineImp(KtDbObject *facade) : KtDbCurveImp(facade) {}

KtDbXlineImp::~KtDbXlineImp() = default;

KtGePoint3d KtDbXlineImp::basePoint() const
{
    assertReadEnabled();
    return m_base;
}

Tavo::ErrorStatus KtDbXlineImp::setBasePoint(const KtGePoint3d &point)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_base = point;
    return Tavo::eOk;
}

KtGeVector3d KtDbXlineImp::unitDir() const
{
    assertReadEnabled();
    return m_direction;
}

Tavo::ErrorStatus KtDbXlineImp::setUnitDir(const KtGeVector3d &direction)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_direction = direction.normal();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kXlineClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    plane.set(m_base, m_direction.perpVector());
    planarity = KtDb::kLinear;
    return Tavo::eOk;
}

void KtDbXlineImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    assertReadEnabled();
    if (viewportDraw)
        (void)viewportDraw->geometry().xline(m_base, m_base + m_direction);
}

Tavo::ErrorStatus KtDbXlineImp::getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                               const KtGePoint3d &lastPoint,
                                               const KtGeMatrix3d &viewXform,
                                               KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    switch (mode) {
    case KtDb::kOsModeMid:
        snapPoints.append(m_base);
        break;
    case KtDb::kOsModePerp: {
        if (m_direction.isZeroLength())
            return Tavo::eInvalidInput;
        const KtGeVector3d u = m_direction.normal();
        const double t = (lastPoint - m_base).dotProduct(u);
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

Tavo::ErrorStatus KtDbXlineImp::transformBy(const KtGeMatrix3d &xform)
{
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    recordGraphicsModified(true);
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_base.transformBy(xform);
    KtGeVector3d direction = m_direction;
    direction.transformBy(xform);
    if (!direction.isZeroLength())
        m_direction = direction.normal();
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getPointAtParam(double param, KtGePoint3d &point) const
{
    assertReadEnabled();
    point = m_base + m_direction * param;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    assertReadEnabled();
    const KtGeVector3d v = point - m_base;
    if (v.isZeroLength()) {
        param = 0.0;
        return Tavo::eOk;
    }
    const double t = v.dotProduct(m_direction);
    param = t;
    return (m_base + m_direction * t).isEqualTo(point) ? Tavo::eOk : Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbXlineImp::getDistAtParam(double param, double &dist) const
{
    assertReadEnabled();
    dist = std::fabs(param);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getParamAtDist(double dist, double &param) const
{
    assertReadEnabled();
    param = dist;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    deriv = m_direction;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getSecondDeriv(double, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    deriv = KtGeVector3d(0.0, 0.0, 0.0);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                                  bool extend) const
{
    return getClosestPointTo(given, KtGeVector3d(0.0, 0.0, 0.0), closest, extend);
}

Tavo::ErrorStatus KtDbXlineImp::getClosestPointTo(const KtGePoint3d &given,
                                                  const KtGeVector3d &direction,
                                                  KtGePoint3d &closest, bool) const
{
    assertReadEnabled();
    const KtGeVector3d view =
            direction.isZeroLength() ? KtGeVector3d(0.0, 0.0, 0.0) : direction.normal();
    const double t = xlineParamSeenAlong(m_base, m_direction, given, view);
    closest = m_base + m_direction * t;
    return Tavo::eOk;
}

KtDbXline *KtDbXlineImp::copyOfXline() const
{
    if (auto *xline = KtDbXline::cast(facade()->clone()))
        return xline;
    // Without the copy filer of the clone machinery the line copies itself.
    auto *xline = new KtDbXline;
    (void)xline->setPropertiesFrom(static_cast<const KtDbEntity *>(facade()));
    auto *imp = static_cast<KtDbXlineImp *>(KtDbSystemInternals::getImpObject(xline));
    imp->m_base = m_base;
    imp->m_direction = m_direction;
    return xline;
}

Tavo::ErrorStatus KtDbXlineImp::getOrthoProjectedCurve(const KtGePlane &plane,
                                                       KtDbCurve *&projected) const
{
    assertReadEnabled();
    const KtGePoint3d first = m_base.orthoProject(plane);
    const KtGePoint3d second = (m_base + m_direction).orthoProject(plane);
    if (first.isEqualTo(second))
        return Tavo::eInvalidInput;
    KtDbXline *xline = copyOfXline();
    (void)xline->setBasePoint(first);
    (void)xline->setUnitDir(second - first);
    projected = xline;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getProjectedCurve(const KtGePlane &plane,
                                                  const KtGeVector3d &direction,
                                                  KtDbCurve *&projected) const
{
    assertReadEnabled();
    if (std::fabs(direction.dotProduct(plane.normal())) <= kXlineTol) {
        projected = nullptr;
        return Tavo::eInvalidInput;
    }
    const KtGePoint3d first = m_base.project(plane, direction);
    const KtGePoint3d second = (m_base + m_direction).project(plane, direction);
    // Projected along its own direction the line collapses to a point: it has no direction.
    if (first.isEqualTo(second)) {
        projected = nullptr;
        return Tavo::eInvalidInput;
    }
    auto *xline = new KtDbXline;
    (void)xline->setBasePoint(first);
    (void)xline->setUnitDir(second - first);
    projected = xline;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getOffsetCurves(double distance, KtArray<void *> &curves) const
{
    assertReadEnabled();
    auto *xline = new KtDbXline;
    (void)xline->copyFrom(facade());
    KtGeVector2d side = KtGeVector2d(m_direction.x, m_direction.y).normal();
    side.rotateBy(1.5707963267948966);
    side *= distance;
    (void)xline->setBasePoint(m_base + KtGeVector3d(side.x, side.y, 0.0));
    (void)xline->setUnitDir(m_direction);
    curves.append(xline);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                                double distance,
                                                                KtArray<void *> &curves) const
{
    assertReadEnabled();
    if (planeNormal.isZeroLength() || !planeNormal.isPerpendicularTo(m_direction))
        return Tavo::eInvalidInput;
    const KtGeVector3d offset = m_direction.crossProduct(planeNormal).normal() * distance;
    KtDbXline *xline = copyOfXline();
    (void)xline->setBasePoint(m_base + offset);
    curves.append(xline);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getSplitCurves(const KtArray<double> &params,
                                               KtArray<void *> &curves) const
{
    assertReadEnabled();
    if (params.isEmpty())
        return Tavo::eOk;
    const auto *self = static_cast<const KtDbEntity *>(facade());
    auto pointAt = [this](double param) { return m_base + m_direction * param; };
    auto *before = new KtDbRay;
    (void)before->setPropertiesFrom(self);
    (void)before->setBasePoint(pointAt(params[0]));
    (void)before->setUnitDir(-m_direction);
    curves.append(before);
    for (int i = 1; i < params.length(); ++i) {
        auto *line = new KtDbLine(pointAt(params[i - 1]), pointAt(params[i]));
        (void)line->setPropertiesFrom(self);
        curves.append(line);
    }
    auto *after = new KtDbRay;
    (void)after->setPropertiesFrom(self);
    (void)after->setBasePoint(pointAt(params[params.length() - 1]));
    (void)after->setUnitDir(m_direction);
    curves.append(after);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getSplitCurves(const KtArray<KtGePoint3d> &points,
                                               KtArray<void *> &curves) const
{
    KtArray<double> params;
    for (int i = 0; i < points.length(); ++i) {
        double param = 0.0;
        if (getParamAtPoint(points[i], param) != Tavo::eOk)
            return Tavo::eInvalidInput;
        params.append(param);
    }
    return getSplitCurves(params, curves);
}

Tavo::ErrorStatus KtDbXlineImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readPoint3d(&m_base);
    (void)filer->readVector3d(&m_direction);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(m_base);
    (void)filer->writeVector3d(m_direction);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(KtDbXline::desc()->name()))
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

Tavo::ErrorStatus KtDbXlineImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDbXline::desc()->name());
    (void)filer->writePoint3d(10, m_base);
    (void)filer->writeVector3d(11, m_direction, 16);
    return filer->filerStatus();
}
