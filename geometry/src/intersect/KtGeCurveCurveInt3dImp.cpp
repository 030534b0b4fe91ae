// The shared implementation of the curve/curve intersection facades.
#include "KtGeCurveCurveInt3dImp.h"

#include "KtGeCurve3dImp.h"
#include "KtGePointOnCurve3dImp.h"

#include <cmath>

KtGeCurveCurveInt3dImp::KtGeCurveCurveInt3dImp()
    : m_pCurve1(nullptr),
      m_pCurve2(nullptr),
      m_range1(1.e-12),
      m_range2(1.e-12),
      m_planeNormal(KtGeVector3d::kIdentity),
      m_tol(KtGeContext::gTol),
      m_bComputed(false)
{}

KtGeCurveCurveInt3dImp::KtGeCurveCurveInt3dImp(const KtGeCurve3dImp &curve1,
                                               const KtGeCurve3dImp &curve2,
                                               const KtGeVector3d &planeNormal, const KtGeTol &tol)
    : KtGeCurveCurveInt3dImp()
{
    set(curve1, curve2, planeNormal, tol);
}

KtGeCurveCurveInt3dImp::KtGeCurveCurveInt3dImp(const KtGeCurve3dImp &curve1,
                                               const KtGeCurve3dImp &curve2,
                                               const KtGeInterval &range1,
                                               const KtGeInterval &range2,
                                               const KtGeVector3d &planeNormal, const KtGeTol &tol)
    : KtGeCurveCurveInt3dImp()
{
    set(curve1, curve2, range1, range2, planeNormal, tol);
}

KtGeCurveCurveInt3dImp::KtGeCurveCurveInt3dImp(const KtGeCurveCurveInt3dImp &source)
    : KtGeImpEntity3d(source),
      m_pCurve1(source.m_pCurve1),
      m_pCurve2(source.m_pCurve2),
      m_range1(source.m_range1),
      m_range2(source.m_range2),
      m_planeNormal(source.m_planeNormal),
      m_tol(source.m_tol),
      m_bComputed(source.m_bComputed),
      m_data(source.m_data)
{}

KtGeCurveCurveInt3dImp &KtGeCurveCurveInt3dImp::operator=(const KtGeCurveCurveInt3dImp &source)
{
    if (this == &source)
        return *this;
    KtGeImpEntity3d::operator=(source);
    m_pCurve1 = source.m_pCurve1;
    m_pCurve2 = source.m_pCurve2;
    m_range1 = source.m_range1;
    m_range2 = source.m_range2;
    m_planeNormal = source.m_planeNormal;
    m_tol = source.m_tol;
    m_bComputed = source.m_bComputed;
    m_data = source.m_data;
    return *this;
}

KtGeCurveCurveInt3dImp::~KtGeCurveCurveInt3dImp() = default;

bool KtGeCurveCurveInt3dImp::isKindOf(KtGe::EntityId id, bool checkDimension) const
{
    if (id == type())
        return true;
    if (id == KtGe::kCurveCurveInt3d)
        return !checkDimension || is3d();
    if (id == KtGe::kCurveCurveInt2d)
        return !checkDimension || !is3d();
    return KtGeImpEntity3d::isKindOf(id, checkDimension);
}

KtGeImpEntity3d *KtGeCurveCurveInt3dImp::copy() const
{
    return new KtGeCurveCurveInt3dImp(*this);
}

bool KtGeCurveCurveInt3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (type() != other.type())
        return false;
    const auto *cci = dynamic_cast<const KtGeCurveCurveInt3dImp *>(&other);
    if (!cci)
        return false;
    auto sameCurve = [&tol](const KtGeCurve3dImp *a, const KtGeCurve3dImp *b) {
        if (!a || !b)
            return a == b;
        return a->isEqualTo(*b, tol);
    };
    if (!sameCurve(m_pCurve1, cci->m_pCurve1) || !sameCurve(m_pCurve2, cci->m_pCurve2))
        return false;
    // Only the first range takes part.
    if (std::fabs(m_range1.lowerBound() - cci->m_range1.lowerBound()) > 1.e-10
        || std::fabs(m_range1.upperBound() - cci->m_range1.upperBound()) > 1.e-10)
        return false;
    if (!m_planeNormal.isEqualTo(cci->m_planeNormal, tol))
        return false;
    return m_bComputed == cci->m_bComputed && m_data == cci->m_data;
}

KtGeImpEntity3d &KtGeCurveCurveInt3dImp::transformBy(const KtGeMatrix3d &)
{
    return *this;
}

bool KtGeCurveCurveInt3dImp::isOn(const KtGePoint3d &, const KtGeTol &) const
{
    return false;
}

const KtGeCurve3dImp *KtGeCurveCurveInt3dImp::curve1() const
{
    return m_pCurve1;
}

const KtGeCurve3dImp *KtGeCurveCurveInt3dImp::curve2() const
{
    return m_pCurve2;
}

void KtGeCurveCurveInt3dImp::getIntRanges(KtGeInterval &range1, KtGeInterval &range2) const
{
    range1 = m_range1;
    range2 = m_range2;
}

KtGeVector3d KtGeCurveCurveInt3dImp::planeNormal() const
{
    return m_planeNormal;
}

KtGeTol KtGeCurveCurveInt3dImp::tolerance() const
{
    return m_tol;
}

void KtGeCurveCurveInt3dImp::intersectCurves() const
{
    if (m_bComputed || !m_pCurve1 || !m_pCurve2)
        return;
    m_data.m_bReversed = false;
    // All six entry lists are emptied together so that their rows stay aligned.
    m_data.m_points.setLogicalLength(0);
    m_data.m_tolerances.setLogicalLength(0);
    m_data.m_params1.setLogicalLength(0);
    m_data.m_params2.setLogicalLength(0);
    m_data.m_configs1.setLogicalLength(0);
    m_data.m_configs2.setLogicalLength(0);
    m_pCurve1->intersectWith(*m_pCurve2, m_planeNormal, m_data, m_tol);
    m_bComputed = true;
}

int KtGeCurveCurveInt3dImp::numIntPoints() const
{
    intersectCurves();
    return m_data.m_points.length();
}

KtGePoint3d KtGeCurveCurveInt3dImp::intPoint(int index) const
{
    intersectCurves();
    if (index < 0 || index >= m_data.m_points.length())
        return KtGePoint3d::kOrigin;
    return m_data.m_points[index];
}

void KtGeCurveCurveInt3dImp::getIntParams(int index, double &param1, double &param2) const
{
    intersectCurves();
    m_data.getIntParams(index, param1, param2);
}

void KtGeCurveCurveInt3dImp::getPointOnCurve1(int index, KtGePointOnCurve3dImp &pntOnCrv) const
{
    double param1 = 0.0;
    double param2 = 0.0;
    getIntParams(index, param1, param2);
    if (m_pCurve1)
        pntOnCrv.setCurve(*m_pCurve1);
    pntOnCrv.setParameter(param1);
}

void KtGeCurveCurveInt3dImp::getPointOnCurve2(int index, KtGePointOnCurve3dImp &pntOnCrv) const
{
    double param1 = 0.0;
    double param2 = 0.0;
    getIntParams(index, param1, param2);
    if (m_pCurve2)
        pntOnCrv.setCurve(*m_pCurve2);
    pntOnCrv.setParameter(param2);
}

void KtGeCurveCurveInt3dImp::getIntConfigs(int index, KtGe::KtGeXConfig &config1,
                                           KtGe::KtGeXConfig &config2) const
{
    intersectCurves();
    m_data.getIntConfigs(index, config1, config2);
}

bool KtGeCurveCurveInt3dImp::isTangential(int index) const
{
    intersectCurves();
    if (index < 0 || index >= m_data.m_configs1.length())
        return false;
    const KtGe::KtGeXConfig config = m_data.m_configs1[index];
    return config == KtGe::kXConfigTouchLeft || config == KtGe::kXConfigTouchRight;
}

bool KtGeCurveCurveInt3dImp::isTransversal(int index) const
{
    return !isTangential(index);
}

double KtGeCurveCurveInt3dImp::intPointTol(int index) const
{
    intersectCurves();
    if (index < 0 || index >= m_data.m_tolerances.length())
        return 0.0;
    return m_data.m_tolerances[index];
}

int KtGeCurveCurveInt3dImp::overlapCount() const
{
    intersectCurves();
    return m_data.numOverlap();
}

bool KtGeCurveCurveInt3dImp::overlapDirection() const
{
    // Overlap records are not read back, so no direction is known; the count still triggers
    // the computation like every other query.
    overlapCount();
    return true;
}

void KtGeCurveCurveInt3dImp::getOverlapRanges(int, KtGeInterval &, KtGeInterval &) const
{
    intersectCurves();
    // Overlap records are not read back: the ranges stay as they were.
}

void KtGeCurveCurveInt3dImp::changeCurveOrder() {}

KtGeCurveCurveInt3dImp &KtGeCurveCurveInt3dImp::orderWrt1()
{
    return *this;
}

KtGeCurveCurveInt3dImp &KtGeCurveCurveInt3dImp::orderWrt2()
{
    return *this;
}

KtGeCurveCurveInt3dImp &KtGeCurveCurveInt3dImp::set(const KtGeCurve3dImp &curve1,
                                                    const KtGeCurve3dImp &curve2,
                                                    const KtGeVector3d &planeNormal,
                                                    const KtGeTol &tol)
{
    m_pCurve1 = &curve1;
    m_pCurve2 = &curve2;
    curve1.getInterval(m_range1);
    curve2.getInterval(m_range2);
    m_planeNormal = planeNormal;
    m_tol = tol;
    // New curves or settings make earlier results stale.
    m_bComputed = false;
    return *this;
}

KtGeCurveCurveInt3dImp &
KtGeCurveCurveInt3dImp::set(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2,
                            const KtGeInterval &range1, const KtGeInterval &range2,
                            const KtGeVector3d &planeNormal, const KtGeTol &tol)
{
    m_pCurve1 = &curve1;
    m_pCurve2 = &curve2;
    m_range1 = range1;
    m_range2 = range2;
    m_planeNormal = planeNormal;
    m_tol = tol;
    // New curves or settings make earlier results stale.
    m_bComputed = false;
    return *this;
}
