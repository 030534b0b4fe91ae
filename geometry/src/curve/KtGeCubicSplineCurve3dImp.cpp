#include "KtGeCubicSplineCurve3dImp.h"

#include "KtGeMatrix3d.h"

#include <utility>

KtGeCubicSplineCurve3dImp::KtGeCubicSplineCurve3dImp()
{
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kCubicSplineCurve3d);
}

KtGeCubicSplineCurve3dImp::KtGeCubicSplineCurve3dImp(const KtArray<KtGePoint3d> &fitPoints,
                                                     const KtGeTol &tol)
    : KtGeCubicSplineCurve3dImp()
{
    m_fitPointList = fitPoints;
    m_fitTol = tol;
}

KtGeCubicSplineCurve3dImp::KtGeCubicSplineCurve3dImp(const KtArray<KtGePoint3d> &fitPoints,
                                                     const KtGeVector3d &startDeriv,
                                                     const KtGeVector3d &endDeriv,
                                                     const KtGeTol &tol)
    : KtGeCubicSplineCurve3dImp(fitPoints, tol)
{
    m_startDeriv = startDeriv;
    m_endDeriv = endDeriv;
}

KtGeCubicSplineCurve3dImp::KtGeCubicSplineCurve3dImp(const KtGeCurve3dImp &, double)
    : KtGeCubicSplineCurve3dImp()
{}

KtGeCubicSplineCurve3dImp::KtGeCubicSplineCurve3dImp(const KtGeKnotVector &knots,
                                                     const KtArray<KtGePoint3d> &fitPoints,
                                                     const KtArray<KtGeVector3d> &firstDerivs,
                                                     bool isPeriodic)
    : KtGeCubicSplineCurve3dImp()
{
    m_knotVector = knots;
    m_fitPointList = fitPoints;
    m_firstDerivs = firstDerivs;
    if (!firstDerivs.isEmpty()) {
        m_startDeriv = firstDerivs.first();
        m_endDeriv = firstDerivs.last();
    }
    if (isPeriodic)
        m_splineFlags |= kPeriodicFlag;
}

KtGeCubicSplineCurve3dImp::KtGeCubicSplineCurve3dImp(const KtGeCubicSplineCurve3dImp &source)
    : KtGeSplineEnt3dImp(source), m_firstDerivs(source.m_firstDerivs)
{}

KtGeCubicSplineCurve3dImp &
KtGeCubicSplineCurve3dImp::operator=(const KtGeCubicSplineCurve3dImp &source)
{
    if (this == &source)
        return *this;
    KtGeSplineEnt3dImp::operator=(source);
    m_firstDerivs = source.m_firstDerivs;
    return *this;
}

KtGeCubicSplineCurve3dImp::~KtGeCubicSplineCurve3dImp() = default;

KtGeImpEntity3d *KtGeCubicSplineCurve3dImp::copy() const
{
    return new KtGeCubicSplineCurve3dImp(*this);
}

KtGeImpEntity3d &KtGeCubicSplineCurve3dImp::transformBy(const KtGeMatrix3d &xform)
{
    KtGeSplineEnt3dImp::transformBy(xform);
    for (KtGePoint3d &point : m_fitPointList)
        point.transformBy(xform);
    for (KtGeVector3d &deriv : m_firstDerivs)
        deriv.transformBy(xform);
    m_startDeriv.transformBy(xform);
    m_endDeriv.transformBy(xform);
    return *this;
}

KtGeCurve3dImp &KtGeCubicSplineCurve3dImp::reverseParam()
{
    KtGeSplineEnt3dImp::reverseParam();
    const int n = m_firstDerivs.logicalLength();
    for (int i = 0; i < n / 2; ++i)
        std::swap(m_firstDerivs[i], m_firstDerivs[n - 1 - i]);
    for (KtGeVector3d &deriv : m_firstDerivs)
        deriv = -deriv;
    return *this;
}

bool KtGeCubicSplineCurve3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (other.type() != type())
        return false;
    const auto *spline = dynamic_cast<const KtGeCubicSplineCurve3dImp *>(&other);
    if (!spline || spline->numFitPoints() != numFitPoints()
        || spline->isPeriodicFlagSet() != isPeriodicFlagSet()
        || !spline->m_knotVector.isEqualTo(m_knotVector)
        || !spline->m_startDeriv.isEqualTo(m_startDeriv, tol)
        || !spline->m_endDeriv.isEqualTo(m_endDeriv, tol))
        return false;
    for (int i = 0; i < numFitPoints(); ++i) {
        if (!m_fitPointList[i].isEqualTo(spline->m_fitPointList[i], tol)
            || !firstDerivAt(i).isEqualTo(spline->firstDerivAt(i), tol))
            return false;
    }
    return true;
}

int KtGeCubicSplineCurve3dImp::numFitPoints() const
{
    return m_fitPointList.logicalLength();
}

KtGePoint3d KtGeCubicSplineCurve3dImp::fitPointAt(int index) const
{
    if (index < 0 || index >= m_fitPointList.logicalLength())
        return KtGePoint3d::kOrigin;
    return m_fitPointList[index];
}

KtGeCubicSplineCurve3dImp &KtGeCubicSplineCurve3dImp::setFitPointAt(int index,
                                                                    const KtGePoint3d &point)
{
    if (index >= 0 && index < m_fitPointList.logicalLength())
        m_fitPointList[index] = point;
    return *this;
}

KtGeVector3d KtGeCubicSplineCurve3dImp::firstDerivAt(int index) const
{
    const int n = numFitPoints();
    if (index < 0 || index >= n)
        return KtGeVector3d::kIdentity;
    if (index < m_firstDerivs.logicalLength())
        return m_firstDerivs[index];
    if (!m_firstDerivs.isEmpty())
        return KtGeVector3d::kIdentity;
    if (index == 0)
        return m_startDeriv;
    if (index == n - 1)
        return m_endDeriv;
    return KtGeVector3d::kIdentity;
}

KtGeCubicSplineCurve3dImp &KtGeCubicSplineCurve3dImp::setFirstDerivAt(int index,
                                                                      const KtGeVector3d &deriv)
{
    const int n = numFitPoints();
    if (index < 0 || index >= n)
        return *this;
    if (m_firstDerivs.isEmpty()) {
        // Only end derivatives so far: give every fit point its own, keeping the ends.
        KtArray<KtGeVector3d> all(n);
        for (int i = 0; i < n; ++i)
            all.append(firstDerivAt(i));
        m_firstDerivs = all;
    }
    if (index >= m_firstDerivs.logicalLength())
        return *this;
    m_firstDerivs[index] = deriv;
    if (index == 0)
        m_startDeriv = deriv;
    if (index == n - 1)
        m_endDeriv = deriv;
    return *this;
}

bool KtGeCubicSplineCurve3dImp::isPeriodicFlagSet() const
{
    return (m_splineFlags & kPeriodicFlag) != 0;
}
