#include "KtGeConvert.h"
#include "KtGeCubicSplineCurve2d.h"
#include "KtGeCubicSplineCurve3d.h"
#include "KtGeCubicSplineCurve3dImp.h"
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeFacadeBinding.h"
#include "KtGeKnotVector.h"

namespace {
KtGeCubicSplineCurve3dImp *splineFromCurve(const KtGeImpEntity3d *curve, double epsilon)
{
    const auto *curveImp = dynamic_cast<const KtGeCurve3dImp *>(curve);
    return curveImp ? new KtGeCubicSplineCurve3dImp(*curveImp, epsilon)
                    : new KtGeCubicSplineCurve3dImp();
}
} // namespace

// 3D facade

KtGeCubicSplineCurve3d::KtGeCubicSplineCurve3d()
{
    KtGeFacadeBinding::bindNew<KtGeCubicSplineCurve3dImp>(this, m_pImpl, m_nOwnImpl,
                                                          KtGe::kCubicSplineCurve3d);
}

KtGeCubicSplineCurve3d::KtGeCubicSplineCurve3d(const KtGeCubicSplineCurve3d &source) = default;

KtGeCubicSplineCurve3d::KtGeCubicSplineCurve3d(const KtArray<KtGePoint3d> &fitPoints,
                                               const KtGeTol &tol)
{
    KtGeFacadeBinding::bindNew<KtGeCubicSplineCurve3dImp>(
            this, m_pImpl, m_nOwnImpl, KtGe::kCubicSplineCurve3d, fitPoints, tol);
}

KtGeCubicSplineCurve3d::KtGeCubicSplineCurve3d(const KtArray<KtGePoint3d> &fitPoints,
                                               const KtGeVector3d &startDeriv,
                                               const KtGeVector3d &endDeriv, const KtGeTol &tol)
{
    KtGeFacadeBinding::bindNew<KtGeCubicSplineCurve3dImp>(this, m_pImpl, m_nOwnImpl,
                                                          KtGe::kCubicSplineCurve3d, fitPoints,
                                                          startDeriv, endDeriv, tol);
}

KtGeCubicSplineCurve3d::KtGeCubicSplineCurve3d(const KtGeCurve3d &curve, double epsilon)
{
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kCubicSplineCurve3d,
                             splineFromCurve(KtGeImpEntity3d::getImpl(&curve), epsilon));
}

KtGeCubicSplineCurve3d::KtGeCubicSplineCurve3d(const KtGeKnotVector &knots,
                                               const KtArray<KtGePoint3d> &fitPoints,
                                               const KtArray<KtGeVector3d> &firstDerivs,
                                               bool isPeriodic)
{
    KtGeFacadeBinding::bindNew<KtGeCubicSplineCurve3dImp>(this, m_pImpl, m_nOwnImpl,
                                                          KtGe::kCubicSplineCurve3d, knots,
                                                          fitPoints, firstDerivs, isPeriodic);
}

KtGeCubicSplineCurve3d &KtGeCubicSplineCurve3d::operator=(const KtGeCubicSplineCurve3d &source)
{
    KtGeSplineEnt3d::operator=(source);
    return *this;
}

bool KtGeCubicSplineCurve3d::isPeriodic() const
{
    return KtGeFacadeBinding::imp<KtGeCubicSplineCurve3dImp>(m_pImpl)->isPeriodicFlagSet();
}

int KtGeCubicSplineCurve3d::numFitPoints() const
{
    return KtGeFacadeBinding::imp<KtGeCubicSplineCurve3dImp>(m_pImpl)->numFitPoints();
}

KtGePoint3d KtGeCubicSplineCurve3d::fitPointAt(int index) const
{
    return KtGeFacadeBinding::imp<KtGeCubicSplineCurve3dImp>(m_pImpl)->fitPointAt(index);
}

KtGeCubicSplineCurve3d &KtGeCubicSplineCurve3d::setFitPointAt(int index, const KtGePoint3d &point)
{
    KtGeFacadeBinding::imp<KtGeCubicSplineCurve3dImp>(m_pImpl)->setFitPointAt(index, point);
    return *this;
}

KtGeVector3d KtGeCubicSplineCurve3d::firstDerivAt(int index) const
{
    return KtGeFacadeBinding::imp<KtGeCubicSplineCurve3dImp>(m_pImpl)->firstDerivAt(index);
}

KtGeCubicSplineCurve3d &KtGeCubicSplineCurve3d::setFirstDerivAt(int index,
                                                                const KtGeVector3d &deriv)
{
    KtGeFacadeBinding::imp<KtGeCubicSplineCurve3dImp>(m_pImpl)->setFirstDerivAt(index, deriv);
    return *this;
}

// 2D facade

#undef BIND3D

KtGeCubicSplineCurve2d::KtGeCubicSplineCurve2d()
{
    KtGeFacadeBinding::bindNew<KtGeCubicSplineCurve3dImp>(this, m_pImpl, m_nOwnImpl,
                                                          KtGe::kCubicSplineCurve2d);
}

KtGeCubicSplineCurve2d::KtGeCubicSplineCurve2d(const KtGeCubicSplineCurve2d &source) = default;

KtGeCubicSplineCurve2d::KtGeCubicSplineCurve2d(const KtArray<KtGePoint2d> &fitPoints,
                                               const KtGeTol &tol)
{
    KtGeFacadeBinding::bindNew<KtGeCubicSplineCurve3dImp>(
            this, m_pImpl, m_nOwnImpl, KtGe::kCubicSplineCurve2d, lift(fitPoints), tol);
}

KtGeCubicSplineCurve2d::KtGeCubicSplineCurve2d(const KtArray<KtGePoint2d> &fitPoints,
                                               const KtGeVector2d &startDeriv,
                                               const KtGeVector2d &endDeriv, const KtGeTol &tol)
{
    KtGeFacadeBinding::bindNew<KtGeCubicSplineCurve3dImp>(
            this, m_pImpl, m_nOwnImpl, KtGe::kCubicSplineCurve2d, lift(fitPoints), lift(startDeriv),
            lift(endDeriv), tol);
}

KtGeCubicSplineCurve2d::KtGeCubicSplineCurve2d(const KtGeCurve2d &curve, double epsilon)
{
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kCubicSplineCurve2d,
                             splineFromCurve(KtGeImpEntity3d::getImpl(&curve), epsilon));
}

KtGeCubicSplineCurve2d::KtGeCubicSplineCurve2d(const KtGeKnotVector &knots,
                                               const KtArray<KtGePoint2d> &fitPoints,
                                               const KtArray<KtGeVector2d> &firstDerivs,
                                               bool isPeriodic)
{
    KtGeFacadeBinding::bindNew<KtGeCubicSplineCurve3dImp>(
            this, m_pImpl, m_nOwnImpl, KtGe::kCubicSplineCurve2d, knots, lift(fitPoints),
            lift(firstDerivs), isPeriodic);
}

KtGeCubicSplineCurve2d &KtGeCubicSplineCurve2d::operator=(const KtGeCubicSplineCurve2d &source)
{
    KtGeSplineEnt2d::operator=(source);
    return *this;
}

bool KtGeCubicSplineCurve2d::isPeriodic() const
{
    return KtGeFacadeBinding::imp<KtGeCubicSplineCurve3dImp>(m_pImpl)->isPeriodicFlagSet();
}

int KtGeCubicSplineCurve2d::numFitPoints() const
{
    return KtGeFacadeBinding::imp<KtGeCubicSplineCurve3dImp>(m_pImpl)->numFitPoints();
}

KtGePoint2d KtGeCubicSplineCurve2d::fitPointAt(int index) const
{
    const KtGePoint3d p =
            KtGeFacadeBinding::imp<KtGeCubicSplineCurve3dImp>(m_pImpl)->fitPointAt(index);
    return KtGePoint2d(p.x, p.y);
}

KtGeCubicSplineCurve2d &KtGeCubicSplineCurve2d::setFitPointAt(int index, const KtGePoint2d &point)
{
    KtGeFacadeBinding::imp<KtGeCubicSplineCurve3dImp>(m_pImpl)->setFitPointAt(
            index, KtGePoint3d(point.x, point.y, 0.0));
    return *this;
}

KtGeVector2d KtGeCubicSplineCurve2d::firstDerivAt(int index) const
{
    const KtGeVector3d v =
            KtGeFacadeBinding::imp<KtGeCubicSplineCurve3dImp>(m_pImpl)->firstDerivAt(index);
    return KtGeVector2d(v.x, v.y);
}

KtGeCubicSplineCurve2d &KtGeCubicSplineCurve2d::setFirstDerivAt(int index,
                                                                const KtGeVector2d &deriv)
{
    KtGeFacadeBinding::imp<KtGeCubicSplineCurve3dImp>(m_pImpl)->setFirstDerivAt(index, lift(deriv));
    return *this;
}

#undef BIND2D
