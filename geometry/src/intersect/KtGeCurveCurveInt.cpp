// The curve/curve intersection facades (2D and 3D).
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeCurve3dImp.h"
#include "KtGeCurveCurveInt2d.h"
#include "KtGeCurveCurveInt3d.h"
#include "KtGeCurveCurveInt3dImp.h"
#include "KtGeInterval.h"
#include "KtGePointOnCurve2d.h"
#include "KtGePointOnCurve3d.h"
#include "KtGePointOnCurve3dImp.h"

namespace {

const KtGeCurve3dImp *curveImp(const KtGeEntity3d &curve)
{
    return static_cast<const KtGeCurve3dImp *>(KtGeImpEntity3d::getImpl(&curve));
}

const KtGeCurve3dImp *curveImp(const KtGeEntity2d &curve)
{
    return static_cast<const KtGeCurve3dImp *>(KtGeImpEntity3d::getImpl(&curve));
}

// A curve facade without an implementation is a misuse; the object then simply has no curves
// and reports no points.
template <class Curve>
void setCurves(KtGeCurveCurveInt3dImp &imp, const Curve &curve1, const Curve &curve2,
               const KtGeVector3d &normal, const KtGeTol &tol)
{
    const KtGeCurve3dImp *c1 = curveImp(curve1);
    const KtGeCurve3dImp *c2 = curveImp(curve2);
    if (c1 && c2)
        imp.set(*c1, *c2, normal, tol);
}

template <class Curve>
void setCurves(KtGeCurveCurveInt3dImp &imp, const Curve &curve1, const Curve &curve2,
               const KtGeInterval &range1, const KtGeInterval &range2, const KtGeVector3d &normal,
               const KtGeTol &tol)
{
    const KtGeCurve3dImp *c1 = curveImp(curve1);
    const KtGeCurve3dImp *c2 = curveImp(curve2);
    if (c1 && c2)
        imp.set(*c1, *c2, range1, range2, normal, tol);
}

// The facade a curve implementation is bound to, when it is a facade of that dimension.
const KtGeCurve3d *boundFacade3d(const KtGeCurve3dImp *curve)
{
    if (!curve || !curve->is3d())
        return nullptr;
    return static_cast<const KtGeCurve3d *>(curve->entity3d(false));
}

const KtGeCurve2d *boundFacade2d(const KtGeCurve3dImp *curve)
{
    if (!curve || curve->is3d())
        return nullptr;
    // The recorded facade is kept untyped; for an object bound to a 2D facade it is one.
    void *facade = curve->entity3d(false);
    return static_cast<const KtGeCurve2d *>(static_cast<KtGeEntity2d *>(facade));
}

KtGePointOnCurve3dImp &pocImp(KtGeEntity3d &poc)
{
    return *static_cast<KtGePointOnCurve3dImp *>(KtGeImpEntity3d::getImpl(&poc));
}

KtGePointOnCurve3dImp &pocImp(KtGeEntity2d &poc)
{
    return *static_cast<KtGePointOnCurve3dImp *>(KtGeImpEntity3d::getImpl(&poc));
}

} // namespace

// ---- 3D --------------------------------------------------------------------------------------

#define CCI (static_cast<KtGeCurveCurveInt3dImp *>(m_pImpl))

KtGeCurveCurveInt3d::KtGeCurveCurveInt3d()
{
    m_pImpl = new KtGeCurveCurveInt3dImp();
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kCurveCurveInt3d);
    m_nOwnImpl = 1;
}

KtGeCurveCurveInt3d::KtGeCurveCurveInt3d(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                                         const KtGeVector3d &planeNormal, const KtGeTol &tol)
    : KtGeCurveCurveInt3d()
{
    setCurves(*CCI, curve1, curve2, planeNormal, tol);
}

KtGeCurveCurveInt3d::KtGeCurveCurveInt3d(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                                         const KtGeInterval &range1, const KtGeInterval &range2,
                                         const KtGeVector3d &planeNormal, const KtGeTol &tol)
    : KtGeCurveCurveInt3d()
{
    setCurves(*CCI, curve1, curve2, range1, range2, planeNormal, tol);
}

KtGeCurveCurveInt3d::KtGeCurveCurveInt3d(const KtGeCurveCurveInt3d &source) : KtGeEntity3d(source)
{}

KtGeCurveCurveInt3d &KtGeCurveCurveInt3d::operator=(const KtGeCurveCurveInt3d &source)
{
    KtGeEntity3d::operator=(source);
    return *this;
}

const KtGeCurve3d *KtGeCurveCurveInt3d::curve1() const
{
    return boundFacade3d(CCI->curve1());
}

const KtGeCurve3d *KtGeCurveCurveInt3d::curve2() const
{
    return boundFacade3d(CCI->curve2());
}

void KtGeCurveCurveInt3d::getIntRanges(KtGeInterval &range1, KtGeInterval &range2) const
{
    CCI->getIntRanges(range1, range2);
}

KtGeVector3d KtGeCurveCurveInt3d::planeNormal() const
{
    return CCI->planeNormal();
}

KtGeTol KtGeCurveCurveInt3d::tolerance() const
{
    return CCI->tolerance();
}

int KtGeCurveCurveInt3d::numIntPoints() const
{
    return CCI->numIntPoints();
}

KtGePoint3d KtGeCurveCurveInt3d::intPoint(int index) const
{
    return CCI->intPoint(index);
}

void KtGeCurveCurveInt3d::getIntParams(int index, double &param1, double &param2) const
{
    CCI->getIntParams(index, param1, param2);
}

void KtGeCurveCurveInt3d::getPointOnCurve1(int index, KtGePointOnCurve3d &pntOnCrv) const
{
    CCI->getPointOnCurve1(index, pocImp(pntOnCrv));
}

void KtGeCurveCurveInt3d::getPointOnCurve2(int index, KtGePointOnCurve3d &pntOnCrv) const
{
    CCI->getPointOnCurve2(index, pocImp(pntOnCrv));
}

void KtGeCurveCurveInt3d::getIntConfigs(int index, KtGe::KtGeXConfig &config1,
                                        KtGe::KtGeXConfig &config2) const
{
    CCI->getIntConfigs(index, config1, config2);
}

bool KtGeCurveCurveInt3d::isTangential(int index) const
{
    return CCI->isTangential(index);
}

bool KtGeCurveCurveInt3d::isTransversal(int index) const
{
    return CCI->isTransversal(index);
}

double KtGeCurveCurveInt3d::intPointTol(int index) const
{
    return CCI->intPointTol(index);
}

int KtGeCurveCurveInt3d::overlapCount() const
{
    return CCI->overlapCount();
}

bool KtGeCurveCurveInt3d::overlapDirection() const
{
    return CCI->overlapDirection();
}

void KtGeCurveCurveInt3d::getOverlapRanges(int index, KtGeInterval &range1,
                                           KtGeInterval &range2) const
{
    CCI->getOverlapRanges(index, range1, range2);
}

void KtGeCurveCurveInt3d::changeCurveOrder()
{
    CCI->changeCurveOrder();
}

KtGeCurveCurveInt3d &KtGeCurveCurveInt3d::orderWrt1()
{
    CCI->orderWrt1();
    return *this;
}

KtGeCurveCurveInt3d &KtGeCurveCurveInt3d::orderWrt2()
{
    CCI->orderWrt2();
    return *this;
}

KtGeCurveCurveInt3d &KtGeCurveCurveInt3d::set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                                              const KtGeVector3d &planeNormal, const KtGeTol &tol)
{
    setCurves(*CCI, curve1, curve2, planeNormal, tol);
    return *this;
}

KtGeCurveCurveInt3d &KtGeCurveCurveInt3d::set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                                              const KtGeInterval &range1,
                                              const KtGeInterval &range2,
                                              const KtGeVector3d &planeNormal, const KtGeTol &tol)
{
    setCurves(*CCI, curve1, curve2, range1, range2, planeNormal, tol);
    return *this;
}

// ---- 2D --------------------------------------------------------------------------------------

KtGeCurveCurveInt2d::KtGeCurveCurveInt2d()
{
    m_pImpl = new KtGeCurveCurveInt3dImp();
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kCurveCurveInt2d);
    m_nOwnImpl = 1;
}

KtGeCurveCurveInt2d::KtGeCurveCurveInt2d(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                                         const KtGeTol &tol)
    : KtGeCurveCurveInt2d()
{
    setCurves(*CCI, curve1, curve2, KtGeVector3d::kIdentity, tol);
}

KtGeCurveCurveInt2d::KtGeCurveCurveInt2d(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                                         const KtGeInterval &range1, const KtGeInterval &range2,
                                         const KtGeTol &tol)
    : KtGeCurveCurveInt2d()
{
    setCurves(*CCI, curve1, curve2, range1, range2, KtGeVector3d::kIdentity, tol);
}

KtGeCurveCurveInt2d::KtGeCurveCurveInt2d(const KtGeCurveCurveInt2d &source) : KtGeEntity2d(source)
{}

KtGeCurveCurveInt2d &KtGeCurveCurveInt2d::operator=(const KtGeCurveCurveInt2d &source)
{
    KtGeEntity2d::operator=(source);
    return *this;
}

const KtGeCurve2d *KtGeCurveCurveInt2d::curve1() const
{
    return boundFacade2d(CCI->curve1());
}

const KtGeCurve2d *KtGeCurveCurveInt2d::curve2() const
{
    return boundFacade2d(CCI->curve2());
}

void KtGeCurveCurveInt2d::getIntRanges(KtGeInterval &range1, KtGeInterval &range2) const
{
    CCI->getIntRanges(range1, range2);
}

KtGeTol KtGeCurveCurveInt2d::tolerance() const
{
    return CCI->tolerance();
}

int KtGeCurveCurveInt2d::numIntPoints() const
{
    return CCI->numIntPoints();
}

KtGePoint2d KtGeCurveCurveInt2d::intPoint(int index) const
{
    const KtGePoint3d p = CCI->intPoint(index);
    return KtGePoint2d(p.x, p.y);
}

void KtGeCurveCurveInt2d::getIntParams(int index, double &param1, double &param2) const
{
    CCI->getIntParams(index, param1, param2);
}

void KtGeCurveCurveInt2d::getPointOnCurve1(int index, KtGePointOnCurve2d &pntOnCrv) const
{
    CCI->getPointOnCurve1(index, pocImp(pntOnCrv));
}

void KtGeCurveCurveInt2d::getPointOnCurve2(int index, KtGePointOnCurve2d &pntOnCrv) const
{
    CCI->getPointOnCurve2(index, pocImp(pntOnCrv));
}

void KtGeCurveCurveInt2d::getIntConfigs(int index, KtGe::KtGeXConfig &config1,
                                        KtGe::KtGeXConfig &config2) const
{
    CCI->getIntConfigs(index, config1, config2);
}

bool KtGeCurveCurveInt2d::isTangential(int index) const
{
    return CCI->isTangential(index);
}

bool KtGeCurveCurveInt2d::isTransversal(int index) const
{
    return CCI->isTransversal(index);
}

double KtGeCurveCurveInt2d::intPointTol(int index) const
{
    return CCI->intPointTol(index);
}

int KtGeCurveCurveInt2d::overlapCount() const
{
    return CCI->overlapCount();
}

bool KtGeCurveCurveInt2d::overlapDirection() const
{
    return CCI->overlapDirection();
}

void KtGeCurveCurveInt2d::getOverlapRanges(int index, KtGeInterval &range1,
                                           KtGeInterval &range2) const
{
    CCI->getOverlapRanges(index, range1, range2);
}

void KtGeCurveCurveInt2d::changeCurveOrder()
{
    CCI->changeCurveOrder();
}

KtGeCurveCurveInt2d &KtGeCurveCurveInt2d::orderWrt1()
{
    CCI->orderWrt1();
    return *this;
}

KtGeCurveCurveInt2d &KtGeCurveCurveInt2d::orderWrt2()
{
    CCI->orderWrt2();
    return *this;
}

KtGeCurveCurveInt2d &KtGeCurveCurveInt2d::set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                                              const KtGeTol &tol)
{
    setCurves(*CCI, curve1, curve2, KtGeVector3d::kZAxis, tol);
    return *this;
}

KtGeCurveCurveInt2d &KtGeCurveCurveInt2d::set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                                              const KtGeInterval &range1,
                                              const KtGeInterval &range2, const KtGeTol &tol)
{
    setCurves(*CCI, curve1, curve2, range1, range2, KtGeVector3d::kZAxis, tol);
    return *this;
}
