#include "KtGeCubicSplineCurve2d.h"
#include "KtGeCubicSplineCurve3d.h"
#include "KtGeCubicSplineCurve3dImp.h"
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeKnotVector.h"

namespace {
KtGeCubicSplineCurve3dImp *cubicImp(KtGeImpEntity3d *imp)
{
    return static_cast<KtGeCubicSplineCurve3dImp *>(imp);
}

KtArray<KtGePoint3d> to3d(const KtArray<KtGePoint2d> &points)
{
    KtArray<KtGePoint3d> result(points.logicalLength());
    for (const KtGePoint2d &p : points)
        result.append(KtGePoint3d(p.x, p.y, 0.0));
    return result;
}

KtArray<KtGeVector3d> to3d(const KtArray<KtGeVector2d> &vectors)
{
    KtArray<KtGeVector3d> result(vectors.logicalLength());
    for (const KtGeVector2d &v : vectors)
        result.append(KtGeVector3d(v.x, v.y, 0.0));
    return result;
}

KtGeVector3d to3d(const KtGeVector2d &v)
{
    return KtGeVector3d(v.x, v.y, 0.0);
}

KtGeCubicSplineCurve3dImp *fromCurve(const KtGeImpEntity3d *curve, double epsilon)
{
    const auto *curveImp = dynamic_cast<const KtGeCurve3dImp *>(curve);
    return curveImp ? new KtGeCubicSplineCurve3dImp(*curveImp, epsilon)
                    : new KtGeCubicSplineCurve3dImp();
}
} // namespace

// 3D facade

#define BIND3D(imp)                                                                                \
    m_pImpl = (imp);                                                                               \
    m_nOwnImpl = 1;                                                                                \
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kCubicSplineCurve3d)

KtGeCubicSplineCurve3d::KtGeCubicSplineCurve3d()
{
    BIND3D(new KtGeCubicSplineCurve3dImp());
}

KtGeCubicSplineCurve3d::KtGeCubicSplineCurve3d(const KtGeCubicSplineCurve3d &source) = default;

KtGeCubicSplineCurve3d::KtGeCubicSplineCurve3d(const KtArray<KtGePoint3d> &fitPoints,
                                               const KtGeTol &tol)
{
    BIND3D(new KtGeCubicSplineCurve3dImp(fitPoints, tol));
}

KtGeCubicSplineCurve3d::KtGeCubicSplineCurve3d(const KtArray<KtGePoint3d> &fitPoints,
                                               const KtGeVector3d &startDeriv,
                                               const KtGeVector3d &endDeriv, const KtGeTol &tol)
{
    BIND3D(new KtGeCubicSplineCurve3dImp(fitPoints, startDeriv, endDeriv, tol));
}

KtGeCubicSplineCurve3d::KtGeCubicSplineCurve3d(const KtGeCurve3d &curve, double epsilon)
{
    BIND3D(fromCurve(KtGeImpEntity3d::getImpl(&curve), epsilon));
}

KtGeCubicSplineCurve3d::KtGeCubicSplineCurve3d(const KtGeKnotVector &knots,
                                               const KtArray<KtGePoint3d> &fitPoints,
                                               const KtArray<KtGeVector3d> &firstDerivs,
                                               bool isPeriodic)
{
    BIND3D(new KtGeCubicSplineCurve3dImp(knots, fitPoints, firstDerivs, isPeriodic));
}

KtGeCubicSplineCurve3d &KtGeCubicSplineCurve3d::operator=(const KtGeCubicSplineCurve3d &source)
{
    KtGeSplineEnt3d::operator=(source);
    return *this;
}

bool KtGeCubicSplineCurve3d::isPeriodic() const
{
    return cubicImp(m_pImpl)->isPeriodicFlagSet();
}

int KtGeCubicSplineCurve3d::numFitPoints() const
{
    return cubicImp(m_pImpl)->numFitPoints();
}

KtGePoint3d KtGeCubicSplineCurve3d::fitPointAt(int index) const
{
    return cubicImp(m_pImpl)->fitPointAt(index);
}

KtGeCubicSplineCurve3d &KtGeCubicSplineCurve3d::setFitPointAt(int index, const KtGePoint3d &point)
{
    cubicImp(m_pImpl)->setFitPointAt(index, point);
    return *this;
}

KtGeVector3d KtGeCubicSplineCurve3d::firstDerivAt(int index) const
{
    return cubicImp(m_pImpl)->firstDerivAt(index);
}

KtGeCubicSplineCurve3d &KtGeCubicSplineCurve3d::setFirstDerivAt(int index,
                                                                const KtGeVector3d &deriv)
{
    cubicImp(m_pImpl)->setFirstDerivAt(index, deriv);
    return *this;
}

// 2D facade

#undef BIND3D

#define BIND2D(imp)                                                                                \
    m_pImpl = (imp);                                                                               \
    m_nOwnImpl = 1;                                                                                \
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kCubicSplineCurve2d)

KtGeCubicSplineCurve2d::KtGeCubicSplineCurve2d()
{
    BIND2D(new KtGeCubicSplineCurve3dImp());
}

KtGeCubicSplineCurve2d::KtGeCubicSplineCurve2d(const KtGeCubicSplineCurve2d &source) = default;

KtGeCubicSplineCurve2d::KtGeCubicSplineCurve2d(const KtArray<KtGePoint2d> &fitPoints,
                                               const KtGeTol &tol)
{
    BIND2D(new KtGeCubicSplineCurve3dImp(to3d(fitPoints), tol));
}

KtGeCubicSplineCurve2d::KtGeCubicSplineCurve2d(const KtArray<KtGePoint2d> &fitPoints,
                                               const KtGeVector2d &startDeriv,
                                               const KtGeVector2d &endDeriv, const KtGeTol &tol)
{
    BIND2D(new KtGeCubicSplineCurve3dImp(to3d(fitPoints), to3d(startDeriv), to3d(endDeriv), tol));
}

KtGeCubicSplineCurve2d::KtGeCubicSplineCurve2d(const KtGeCurve2d &curve, double epsilon)
{
    BIND2D(fromCurve(KtGeImpEntity3d::getImpl(&curve), epsilon));
}

KtGeCubicSplineCurve2d::KtGeCubicSplineCurve2d(const KtGeKnotVector &knots,
                                               const KtArray<KtGePoint2d> &fitPoints,
                                               const KtArray<KtGeVector2d> &firstDerivs,
                                               bool isPeriodic)
{
    BIND2D(new KtGeCubicSplineCurve3dImp(knots, to3d(fitPoints), to3d(firstDerivs), isPeriodic));
}

KtGeCubicSplineCurve2d &KtGeCubicSplineCurve2d::operator=(const KtGeCubicSplineCurve2d &source)
{
    KtGeSplineEnt2d::operator=(source);
    return *this;
}

bool KtGeCubicSplineCurve2d::isPeriodic() const
{
    return cubicImp(m_pImpl)->isPeriodicFlagSet();
}

int KtGeCubicSplineCurve2d::numFitPoints() const
{
    return cubicImp(m_pImpl)->numFitPoints();
}

KtGePoint2d KtGeCubicSplineCurve2d::fitPointAt(int index) const
{
    const KtGePoint3d p = cubicImp(m_pImpl)->fitPointAt(index);
    return KtGePoint2d(p.x, p.y);
}

KtGeCubicSplineCurve2d &KtGeCubicSplineCurve2d::setFitPointAt(int index, const KtGePoint2d &point)
{
    cubicImp(m_pImpl)->setFitPointAt(index, KtGePoint3d(point.x, point.y, 0.0));
    return *this;
}

KtGeVector2d KtGeCubicSplineCurve2d::firstDerivAt(int index) const
{
    const KtGeVector3d v = cubicImp(m_pImpl)->firstDerivAt(index);
    return KtGeVector2d(v.x, v.y);
}

KtGeCubicSplineCurve2d &KtGeCubicSplineCurve2d::setFirstDerivAt(int index,
                                                                const KtGeVector2d &deriv)
{
    cubicImp(m_pImpl)->setFirstDerivAt(index, to3d(deriv));
    return *this;
}

#undef BIND2D
