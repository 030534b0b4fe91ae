#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeKnotVector.h"
#include "KtGePolyline2d.h"
#include "KtGePolyline3d.h"
#include "KtGePolyline3dImp.h"

namespace {
KtGePolyline3dImp *polyImp(KtGeImpEntity3d *imp)
{
    return static_cast<KtGePolyline3dImp *>(imp);
}

KtArray<KtGePoint3d> to3d(const KtArray<KtGePoint2d> &points)
{
    KtArray<KtGePoint3d> result(points.logicalLength());
    for (const KtGePoint2d &p : points)
        result.append(KtGePoint3d(p.x, p.y, 0.0));
    return result;
}

KtGePolyline3dImp *fromCurve(const KtGeImpEntity3d *curve, double approxEps)
{
    const auto *curveImp = dynamic_cast<const KtGeCurve3dImp *>(curve);
    return curveImp ? new KtGePolyline3dImp(*curveImp, approxEps) : new KtGePolyline3dImp();
}
} // namespace

// 3D facade

KtGePolyline3d::KtGePolyline3d()
{
    m_pImpl = new KtGePolyline3dImp();
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPolyline3d);
}

KtGePolyline3d::KtGePolyline3d(const KtGePolyline3d &source) = default;

KtGePolyline3d::KtGePolyline3d(const KtArray<KtGePoint3d> &points)
{
    m_pImpl = new KtGePolyline3dImp(points);
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPolyline3d);
}

KtGePolyline3d::KtGePolyline3d(const KtGeKnotVector &knots, const KtArray<KtGePoint3d> &points)
{
    m_pImpl = new KtGePolyline3dImp(knots, points);
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPolyline3d);
}

KtGePolyline3d::KtGePolyline3d(const KtGeCurve3d &curve, double approxEps)
{
    m_pImpl = fromCurve(KtGeImpEntity3d::getImpl(&curve), approxEps);
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPolyline3d);
}

KtGePolyline3d &KtGePolyline3d::operator=(const KtGePolyline3d &source)
{
    KtGeSplineEnt3d::operator=(source);
    return *this;
}

int KtGePolyline3d::numFitPoints() const
{
    return polyImp(m_pImpl)->numFitPoints();
}

KtGePoint3d KtGePolyline3d::fitPointAt(int index) const
{
    return polyImp(m_pImpl)->fitPointAt(index);
}

KtGePolyline3d &KtGePolyline3d::setFitPointAt(int index, const KtGePoint3d &point)
{
    polyImp(m_pImpl)->setFitPointAt(index, point);
    return *this;
}

// 2D facade

KtGePolyline2d::KtGePolyline2d()
{
    m_pImpl = new KtGePolyline3dImp();
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPolyline2d);
}

KtGePolyline2d::KtGePolyline2d(const KtGePolyline2d &source) = default;

KtGePolyline2d::KtGePolyline2d(const KtArray<KtGePoint2d> &points)
{
    m_pImpl = new KtGePolyline3dImp(to3d(points));
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPolyline2d);
}

KtGePolyline2d::KtGePolyline2d(const KtGeKnotVector &knots, const KtArray<KtGePoint2d> &points)
{
    m_pImpl = new KtGePolyline3dImp(knots, to3d(points));
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPolyline2d);
}

KtGePolyline2d::KtGePolyline2d(const KtGeCurve2d &curve, double approxEps)
{
    m_pImpl = fromCurve(KtGeImpEntity3d::getImpl(&curve), approxEps);
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPolyline2d);
}

KtGePolyline2d &KtGePolyline2d::operator=(const KtGePolyline2d &source)
{
    KtGeSplineEnt2d::operator=(source);
    return *this;
}

int KtGePolyline2d::numFitPoints() const
{
    return polyImp(m_pImpl)->numFitPoints();
}

KtGePoint2d KtGePolyline2d::fitPointAt(int index) const
{
    const KtGePoint3d p = polyImp(m_pImpl)->fitPointAt(index);
    return KtGePoint2d(p.x, p.y);
}

KtGePolyline2d &KtGePolyline2d::setFitPointAt(int index, const KtGePoint2d &point)
{
    polyImp(m_pImpl)->setFitPointAt(index, KtGePoint3d(point.x, point.y, 0.0));
    return *this;
}
