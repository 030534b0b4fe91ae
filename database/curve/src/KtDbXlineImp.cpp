// The construction line: its data, the curve protocol, transformation and filing.

#include "KtDbXlineImp.h"

#include "KtDbDxfFiler.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbRay.h"
#include "KtDbXline.h"
#include "KtGeLine3d.h"
#include "KtGeMatrix3d.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

#include <cmath>

namespace {

constexpr _GUID kXlineClassId = {
        0xC9238197, 0x082A, 0x4680, {0xA1, 0x3D, 0x3B, 0x82, 0x0F, 0x10, 0x8C, 0x43}};

/// The height of the host's active view; 0 without host, internal services or view.
double xlineActiveViewHeight()
{
    // The host pointer is tested before it is used, and the internal services before the view is
    // asked.
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    return internal ? internal->pvGetViewHeight() : 0.0;
}

} // namespace

// The direction starts as the zero vector, so a new line has no direction until one is set or
// read. Code that divides by or normalizes the direction has to allow for that.
KtDbXlineImp::KtDbXlineImp(KtDbObject *facade)
    : KtDbUnboundedLineImp(facade, KtGeVector3d(0.0, 0.0, 0.0))
{}

KtDbXlineImp::~KtDbXlineImp() = default;

// A null pointer is accepted and simply receives nothing; the result is eOk either way.
Tavo::ErrorStatus KtDbXlineImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kXlineClassId;
    return Tavo::eOk;
}

// The geometry call takes two points on the line, so the second is the base moved by one direction
// vector.
void KtDbXlineImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    assertReadEnabled();
    if (viewportDraw)
        (void)viewportDraw->geometry().xline(m_base, m_base + m_direction);
}

void KtDbXlineImp::list() const
{
    // False leaves out the angle out of the UCS plane.
    listLine(false);
}

// The grips are the base point and one point on either side of it, a tenth of the view height away
// so that they stay within reach at different zooms. A height of 50 puts them 5 units out; without
// a view the three coincide. Their order fixes the indices that moveGripPointsAt receives.
Tavo::ErrorStatus KtDbXlineImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    const double height = xlineActiveViewHeight();
    gripPoints.append(m_base);
    gripPoints.append(m_base + (m_direction * 0.1) * height);
    gripPoints.append(m_base - (m_direction * 0.1) * height);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::moveGripPointsAt(const KtArray<int> &indices,
                                                 const KtGeVector3d &offset)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // An empty selection or a zero offset is refused before the graphics are marked as modified.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    // One outer grip turns the line about its base. The base grip, or several grips together,
    // moves the line and keeps its direction.
    if (indices.length() == 1 && indices[0] != 0) {
        // The grips lie where the view's height put them when they were picked.
        const double reach = 0.1 * xlineActiveViewHeight();
        // The dragged grip is rebuilt relative to the base and the line aimed through it. With
        // reach 5, direction +X and offset (0, 5, 0), grip 1 lands at (5, 5, 0) and the direction
        // becomes (0.707, 0.707, 0). Grip 2 sits on the negative side, so its vector (-5, 5, 0) is
        // negated after normalizing and gives (0.707, -0.707, 0).
        if (indices[0] == 1)
            m_direction = (m_direction * reach + offset).normal();
        else
            m_direction = -(m_direction * -reach + offset).normal();
        return Tavo::eOk;
    }
    m_base += offset;
    return Tavo::eOk;
}

// The geometry line is allocated here and handed to the caller through the pointer.
Tavo::ErrorStatus KtDbXlineImp::getGeCurveData(KtGeCurve3d *&curve, const KtGeTol &tol) const
{
    auto *line = new KtGeLine3d;
    (void)getGeLineData(*line, tol);
    curve = line;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getGeLineData(KtGeLine3d &line, const KtGeTol &) const
{
    assertReadEnabled();
    line.set(m_base, m_direction);
    return Tavo::eOk;
}

// Both setters check write access themselves. If the base point is refused the direction is not
// tried, so the line is not left half changed. The normal and tolerance play no part.
Tavo::ErrorStatus KtDbXlineImp::setFromGeLineData(const KtGeLine3d &line, const KtGeVector3d *,
                                                  const KtGeTol &)
{
    const Tavo::ErrorStatus es = setBasePoint(line.pointOnLine());
    if (es != Tavo::eOk)
        return es;
    return setUnitDir(line.direction());
}

Tavo::ErrorStatus KtDbXlineImp::getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                               const KtGePoint3d &lastPoint,
                                               const KtGeMatrix3d &viewXform,
                                               KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    switch (mode) {
    // A line without ends has no middle, so the base point stands in for it.
    case KtDb::kOsModeMid:
        snapPoints.append(m_base);
        break;
    // Drops a perpendicular from the last point onto the line. With base at the origin, direction
    // +X and last point (3, 4, 0), t is 3 and the snap (3, 0, 0).
    case KtDb::kOsModePerp: {
        if (m_direction.isZeroLength())
            return Tavo::eInvalidInput;
        // Filed directions are stored as read, so the vector is normalized again to make t a true
        // distance.
        const KtGeVector3d u = m_direction.normal();
        const double t = (lastPoint - m_base).dotProduct(u);
        snapPoints.append(m_base + u * t);
        break;
    }
    case KtDb::kOsModeNear:
        appendNearestSnap(pickPoint, viewXform, snapPoints);
        break;
    // Other snap modes add no point and still succeed.
    default:
        break;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::transformBy(const KtGeMatrix3d &xform)
{
    // A matrix that scales unevenly or shears is refused before anything has been marked or
    // changed.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    recordGraphicsModified(true);
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_base.transformBy(xform);
    KtGeVector3d direction = m_direction;
    direction.transformBy(xform);
    // The matrix may carry a scale, so the direction is brought back to unit length: scaling by 2
    // turns (1, 0, 0) into (2, 0, 0) and then back. A direction of zero length is kept, as there
    // is nothing to normalize.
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

// Projects the point on the line and then checks that the projection meets it. The parameter is
// set in both cases: with base at the origin and direction +X, (3, 1, 0) yields 3 together with
// eInvalidInput.
Tavo::ErrorStatus KtDbXlineImp::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    assertReadEnabled();
    const KtGeVector3d v = point - m_base;
    // The base point is parameter 0, whatever the direction is.
    if (v.isZeroLength()) {
        param = 0.0;
        return Tavo::eOk;
    }
    const double t = v.dotProduct(m_direction);
    param = t;
    return (m_base + m_direction * t).isEqualTo(point) ? Tavo::eOk : Tavo::eInvalidInput;
}

// Distance is measured from the base point and has no sign, so parameters 4 and -4 both give 4.
// getParamAtDist answers with the positive side.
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

// The flag for extending is ignored because the line already reaches everywhere along itself. The
// point returned lies on the line in space, even when nearness was judged along a view direction.
Tavo::ErrorStatus KtDbXlineImp::getClosestPointTo(const KtGePoint3d &given,
                                                  const KtGeVector3d &direction,
                                                  KtGePoint3d &closest, bool) const
{
    assertReadEnabled();
    // paramSeenAlong needs a unit vector or zero, so a given direction is normalized and a zero
    // one passed through.
    const KtGeVector3d view =
            direction.isZeroLength() ? KtGeVector3d(0.0, 0.0, 0.0) : direction.normal();
    const double t = paramSeenAlong(given, view);
    closest = m_base + m_direction * t;
    return Tavo::eOk;
}

// One parameter gives two rays; n parameters give two rays and n - 1 segments. Parameters 2 and 5
// on a line along +X from the origin give a ray from 2 towards -X, a segment from 2 to 5 and a ray
// from 5 towards +X. They are used in the order given, without sorting. No parameters means no
// pieces and eOk.
Tavo::ErrorStatus KtDbXlineImp::getSplitCurves(const KtArray<double> &params,
                                               KtArray<void *> &curves) const
{
    assertReadEnabled();
    if (params.isEmpty())
        return Tavo::eOk;
    auto pointAt = [this](double param) { return m_base + m_direction * param; };
    auto *before = new KtDbRay;
    copyCommonDataTo(before);
    (void)before->setBasePoint(pointAt(params[0]));
    (void)before->setUnitDir(-m_direction);
    curves.append(before);
    for (int i = 1; i < params.length(); ++i) {
        auto *line = new KtDbLine(pointAt(params[i - 1]), pointAt(params[i]));
        copyCommonDataTo(line);
        curves.append(line);
    }
    auto *after = new KtDbRay;
    copyCommonDataTo(after);
    (void)after->setBasePoint(pointAt(params[params.length() - 1]));
    (void)after->setUnitDir(m_direction);
    curves.append(after);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlineImp::getSplitCurves(const KtArray<KtGePoint3d> &points,
                                               KtArray<void *> &curves) const
{
    return splitAtPointParams(points, curves);
}

// The marker name is taken from the runtime class for reading and writing alike, so the two cannot
// drift apart.
Tavo::ErrorStatus KtDbXlineImp::dxfInFields(KtDbDxfFiler *filer)
{
    return dxfInLineFields(filer, KtDbXline::desc()->name());
}

Tavo::ErrorStatus KtDbXlineImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    dxfOutLineFields(filer, KtDbXline::desc()->name());
    // The line's groups are written without looking at the results, so a failure among them shows
    // up in the filer's status returned here.
    return filer->filerStatus();
}

// Lets the shared base make copies and projections that are construction lines again.
KtDbCurve *KtDbXlineImp::newOfSameClass() const
{
    return new KtDbXline;
}
