/*
 * Gives the 3D and the 2D polyline facades one common implementation, KtGePolyline3dImp, and
 * forwards their calls to it. Apart from the defaulted copies, the constructors create the
 * implementation object and attach it through KtGeFacadeBinding under a 3D or a 2D type tag; the
 * accessors then fetch it from m_pImpl and delegate. The 2D half differs in its conversions:
 * points go in lifted to 3D and come back with z dropped. Index checks and the length table live
 * in the implementation, not here.
 */
#include "KtGeConvert.h"
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeFacadeBinding.h"
#include "KtGeKnotVector.h"
#include "KtGePolyline2d.h"
#include "KtGePolyline3d.h"
#include "KtGePolyline3dImp.h"

namespace {
// The cast yields null both for a null pointer and for an entity that is not a curve, and either
// way the result is an empty polyline, not an error. The object comes from new and no pointer to
// it is kept here, so the caller has to pass it on, as both curve constructors do with adopt.
KtGePolyline3dImp *polylineFromCurve(const KtGeImpEntity3d *curve, double approxEps)
{
    const auto *curveImp = dynamic_cast<const KtGeCurve3dImp *>(curve);
    return curveImp ? new KtGePolyline3dImp(*curveImp, approxEps) : new KtGePolyline3dImp();
}
} // namespace

// 3D facade

KtGePolyline3d::KtGePolyline3d()
{
    KtGeFacadeBinding::bindNew<KtGePolyline3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPolyline3d);
}

KtGePolyline3d::KtGePolyline3d(const KtGePolyline3d &source) = default;

KtGePolyline3d::KtGePolyline3d(const KtArray<KtGePoint3d> &points)
{
    KtGeFacadeBinding::bindNew<KtGePolyline3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPolyline3d,
                                                  points);
}

KtGePolyline3d::KtGePolyline3d(const KtGeKnotVector &knots, const KtArray<KtGePoint3d> &points)
{
    KtGeFacadeBinding::bindNew<KtGePolyline3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPolyline3d,
                                                  knots, points);
}

KtGePolyline3d::KtGePolyline3d(const KtGeCurve3d &curve, double approxEps)
{
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kPolyline3d,
                             polylineFromCurve(KtGeImpEntity3d::getImpl(&curve), approxEps));
}

KtGePolyline3d &KtGePolyline3d::operator=(const KtGePolyline3d &source)
{
    KtGeSplineEnt3d::operator=(source);
    return *this;
}

int KtGePolyline3d::numFitPoints() const
{
    return KtGeFacadeBinding::imp<KtGePolyline3dImp>(m_pImpl)->numFitPoints();
}

KtGePoint3d KtGePolyline3d::fitPointAt(int index) const
{
    return KtGeFacadeBinding::imp<KtGePolyline3dImp>(m_pImpl)->fitPointAt(index);
}

KtGePolyline3d &KtGePolyline3d::setFitPointAt(int index, const KtGePoint3d &point)
{
    KtGeFacadeBinding::imp<KtGePolyline3dImp>(m_pImpl)->setFitPointAt(index, point);
    return *this;
}

// 2D facade

KtGePolyline2d::KtGePolyline2d()
{
    KtGeFacadeBinding::bindNew<KtGePolyline3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPolyline2d);
}

KtGePolyline2d::KtGePolyline2d(const KtGePolyline2d &source) = default;

KtGePolyline2d::KtGePolyline2d(const KtArray<KtGePoint2d> &points)
{
    KtGeFacadeBinding::bindNew<KtGePolyline3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPolyline2d,
                                                  lift(points));
}

KtGePolyline2d::KtGePolyline2d(const KtGeKnotVector &knots, const KtArray<KtGePoint2d> &points)
{
    KtGeFacadeBinding::bindNew<KtGePolyline3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPolyline2d,
                                                  knots, lift(points));
}

KtGePolyline2d::KtGePolyline2d(const KtGeCurve2d &curve, double approxEps)
{
    // The 2D curve's implementation is reached as a KtGeImpEntity3d too, so the same helper
    // samples it; the type tag is what marks the result as 2D.
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kPolyline2d,
                             polylineFromCurve(KtGeImpEntity3d::getImpl(&curve), approxEps));
}

KtGePolyline2d &KtGePolyline2d::operator=(const KtGePolyline2d &source)
{
    KtGeSplineEnt2d::operator=(source);
    return *this;
}

int KtGePolyline2d::numFitPoints() const
{
    return KtGeFacadeBinding::imp<KtGePolyline3dImp>(m_pImpl)->numFitPoints();
}

// An index out of range yields the implementation's kOrigin, so the caller sees (0, 0) and cannot
// tell it from a real vertex there.
KtGePoint2d KtGePolyline2d::fitPointAt(int index) const
{
    const KtGePoint3d p = KtGeFacadeBinding::imp<KtGePolyline3dImp>(m_pImpl)->fitPointAt(index);
    return KtGePoint2d(p.x, p.y);
}

KtGePolyline2d &KtGePolyline2d::setFitPointAt(int index, const KtGePoint2d &point)
{
    KtGeFacadeBinding::imp<KtGePolyline3dImp>(m_pImpl)->setFitPointAt(
            index, KtGePoint3d(point.x, point.y, 0.0));
    return *this;
}
