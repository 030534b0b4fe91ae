// The curve/curve intersection facades (2D and 3D).
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeCurve3dImp.h"
#include "KtGeCurveCurveInt2d.h"
#include "KtGeCurveCurveInt3d.h"
#include "KtGeCurveCurveInt3dImp.h"
#include "KtGeFacadeBinding.h"
#include "KtGeInterval.h"
#include "KtGePointOnCurve2d.h"
#include "KtGePointOnCurve3d.h"
#include "KtGePointOnCurve3dImp.h"

namespace {

// A curve facade without an implementation is a misuse; the object then simply has no curves
// and reports no points.
template <class Curve>
void setCurves(KtGeCurveCurveInt3dImp &imp, const Curve &curve1, const Curve &curve2,
               const KtGeVector3d &normal, const KtGeTol &tol)
{
    // One template serves both dimensions because 2D and 3D curve facades alike are backed by a
    // KtGeCurve3dImp.
    const KtGeCurve3dImp *c1 = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve1);
    const KtGeCurve3dImp *c2 = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve2);
    if (c1 && c2)
        imp.set(*c1, *c2, normal, tol);
}

// Same as above, but limits each curve to its own parameter range. If either implementation is
// absent, imp is not touched at all, ranges and tolerance included.
template <class Curve>
void setCurves(KtGeCurveCurveInt3dImp &imp, const Curve &curve1, const Curve &curve2,
               const KtGeInterval &range1, const KtGeInterval &range2, const KtGeVector3d &normal,
               const KtGeTol &tol)
{
    const KtGeCurve3dImp *c1 = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve1);
    const KtGeCurve3dImp *c2 = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve2);
    if (c1 && c2)
        imp.set(*c1, *c2, range1, range2, normal, tol);
}

// The facade a curve implementation is bound to, when it is a facade of that dimension.
const KtGeCurve3d *boundFacade3d(const KtGeCurve3dImp *curve)
{
    // The dimension test guards the cast below, which is not checked at run time: a 2D curve must
    // yield null here and not a pointer of the wrong type.
    if (!curve || !curve->is3d())
        return nullptr;
    return static_cast<const KtGeCurve3d *>(curve->entity3d(false));
}

const KtGeCurve2d *boundFacade2d(const KtGeCurve3dImp *curve)
{
    // The mirror of boundFacade3d: a 3D curve gives null, as does an intersection that has no
    // curve yet.
    if (!curve || curve->is3d())
        return nullptr;
    // The recorded facade is kept untyped; for an object bound to a 2D facade it is one.
    void *facade = curve->entity3d(false);
    // The untyped pointer becomes the KtGeEntity2d base first and is then cast down, so the
    // compiler applies any offset between base and derived class.
    return static_cast<const KtGeCurve2d *>(static_cast<KtGeEntity2d *>(facade));
}

} // namespace

// ---- 3D --------------------------------------------------------------------------------------

KtGeCurveCurveInt3d::KtGeCurveCurveInt3d()
{
    // Creates the implementation this facade forwards to. No curves are set at this point; they
    // come from setCurves, through another constructor or a later set.
    KtGeFacadeBinding::bindNew<KtGeCurveCurveInt3dImp>(this, m_pImpl, m_nOwnImpl,
                                                       KtGe::kCurveCurveInt3d);
}

// Delegating to the default constructor first is required, because the body dereferences the
// implementation that it binds.
KtGeCurveCurveInt3d::KtGeCurveCurveInt3d(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                                         const KtGeVector3d &planeNormal, const KtGeTol &tol)
    : KtGeCurveCurveInt3d()
{
    setCurves(*KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl), curve1, curve2, planeNormal,
              tol);
}

// range1 belongs to curve1 and range2 to curve2; the order must be kept, as both have the same
// type and the compiler would not notice a swap.
KtGeCurveCurveInt3d::KtGeCurveCurveInt3d(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                                         const KtGeInterval &range1, const KtGeInterval &range2,
                                         const KtGeVector3d &planeNormal, const KtGeTol &tol)
    : KtGeCurveCurveInt3d()
{
    setCurves(*KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl), curve1, curve2, range1,
              range2, planeNormal, tol);
}

// Copying is left wholly to KtGeEntity3d. Unlike the other constructors, this one does not run
// bindNew itself.
KtGeCurveCurveInt3d::KtGeCurveCurveInt3d(const KtGeCurveCurveInt3d &source) : KtGeEntity3d(source)
{}

// Adds nothing to the base assignment except the return type, which lets the result be used as a
// curve intersection again.
KtGeCurveCurveInt3d &KtGeCurveCurveInt3d::operator=(const KtGeCurveCurveInt3d &source)
{
    KtGeEntity3d::operator=(source);
    return *this;
}

// Gives the facade recorded on the curve's implementation, not a new wrapper, so the caller does
// not receive an object to delete. Null means that no curve is set or that the curve is a 2D one.
const KtGeCurve3d *KtGeCurveCurveInt3d::curve1() const
{
    return boundFacade3d(KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->curve1());
}

const KtGeCurve3d *KtGeCurveCurveInt3d::curve2() const
{
    return boundFacade3d(KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->curve2());
}

// Both arguments are outputs, the first for curve1 and the second for curve2.
void KtGeCurveCurveInt3d::getIntRanges(KtGeInterval &range1, KtGeInterval &range2) const
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->getIntRanges(range1, range2);
}

// Available on the 3D facade only, since the 2D one takes no normal from its callers.
KtGeVector3d KtGeCurveCurveInt3d::planeNormal() const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->planeNormal();
}

KtGeTol KtGeCurveCurveInt3d::tolerance() const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->tolerance();
}

int KtGeCurveCurveInt3d::numIntPoints() const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->numIntPoints();
}

// The index goes to the implementation as given; neither this method nor the other indexed ones
// below check it here.
KtGePoint3d KtGeCurveCurveInt3d::intPoint(int index) const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->intPoint(index);
}

void KtGeCurveCurveInt3d::getIntParams(int index, double &param1, double &param2) const
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->getIntParams(index, param1, param2);
}

// The answer is written into the implementation behind pntOnCrv, which must therefore have one:
// the pointer is dereferenced without the null test that setCurves makes for curves.
void KtGeCurveCurveInt3d::getPointOnCurve1(int index, KtGePointOnCurve3d &pntOnCrv) const
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->getPointOnCurve1(
            index, *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnCrv));
}

// Follows the same rule as getPointOnCurve1: the caller supplies a bound object, which is
// overwritten in place.
void KtGeCurveCurveInt3d::getPointOnCurve2(int index, KtGePointOnCurve3d &pntOnCrv) const
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->getPointOnCurve2(
            index, *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnCrv));
}

// One configuration is returned for each curve at the same intersection point, config1 for the
// first curve and config2 for the second.
void KtGeCurveCurveInt3d::getIntConfigs(int index, KtGe::KtGeXConfig &config1,
                                        KtGe::KtGeXConfig &config2) const
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->getIntConfigs(index, config1, config2);
}

bool KtGeCurveCurveInt3d::isTangential(int index) const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->isTangential(index);
}

bool KtGeCurveCurveInt3d::isTransversal(int index) const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->isTransversal(index);
}

double KtGeCurveCurveInt3d::intPointTol(int index) const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->intPointTol(index);
}

int KtGeCurveCurveInt3d::overlapCount() const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->overlapCount();
}

bool KtGeCurveCurveInt3d::overlapDirection() const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->overlapDirection();
}

// Here the index counts overlaps, as in overlapCount, and not intersection points. Each overlap is
// given as a pair of ranges, one on each curve.
void KtGeCurveCurveInt3d::getOverlapRanges(int index, KtGeInterval &range1,
                                           KtGeInterval &range2) const
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->getOverlapRanges(index, range1,
                                                                              range2);
}

// Works on the implementation in place, so results read earlier through this object should be
// fetched again afterwards.
void KtGeCurveCurveInt3d::changeCurveOrder()
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->changeCurveOrder();
}

// Returns the object itself so that calls can be chained, as in orderWrt1().intPoint(0).
KtGeCurveCurveInt3d &KtGeCurveCurveInt3d::orderWrt1()
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->orderWrt1();
    return *this;
}

KtGeCurveCurveInt3d &KtGeCurveCurveInt3d::orderWrt2()
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->orderWrt2();
    return *this;
}

// Reuses the implementation already bound instead of making a new one, so the object can serve for
// many curve pairs. When either curve has no implementation, the earlier setup stays in place.
KtGeCurveCurveInt3d &KtGeCurveCurveInt3d::set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                                              const KtGeVector3d &planeNormal, const KtGeTol &tol)
{
    setCurves(*KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl), curve1, curve2, planeNormal,
              tol);
    return *this;
}

// Replaces curves, ranges, normal and tolerance in a single call, so the implementation never sees
// new curves combined with old ranges.
KtGeCurveCurveInt3d &KtGeCurveCurveInt3d::set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                                              const KtGeInterval &range1,
                                              const KtGeInterval &range2,
                                              const KtGeVector3d &planeNormal, const KtGeTol &tol)
{
    setCurves(*KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl), curve1, curve2, range1,
              range2, planeNormal, tol);
    return *this;
}

// ---- 2D --------------------------------------------------------------------------------------

KtGeCurveCurveInt2d::KtGeCurveCurveInt2d()
{
    // The 2D facade runs on the same 3D implementation class; only the entity type passed here
    // tells them apart. A change in that class therefore affects both dimensions.
    KtGeFacadeBinding::bindNew<KtGeCurveCurveInt3dImp>(this, m_pImpl, m_nOwnImpl,
                                                       KtGe::kCurveCurveInt2d);
}

// As in 3D, the delegated constructor must bind the implementation before the curves can be handed
// to it.
KtGeCurveCurveInt2d::KtGeCurveCurveInt2d(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                                         const KtGeTol &tol)
    : KtGeCurveCurveInt2d()
{
    setCurves(*KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl), curve1, curve2,
              KtGeVector3d::kIdentity, tol);
}

KtGeCurveCurveInt2d::KtGeCurveCurveInt2d(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                                         const KtGeInterval &range1, const KtGeInterval &range2,
                                         const KtGeTol &tol)
    : KtGeCurveCurveInt2d()
{
    setCurves(*KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl), curve1, curve2, range1,
              range2, KtGeVector3d::kIdentity, tol);
}

// The counterpart of the 3D copy constructor, with KtGeEntity2d doing the work.
KtGeCurveCurveInt2d::KtGeCurveCurveInt2d(const KtGeCurveCurveInt2d &source) : KtGeEntity2d(source)
{}

KtGeCurveCurveInt2d &KtGeCurveCurveInt2d::operator=(const KtGeCurveCurveInt2d &source)
{
    KtGeEntity2d::operator=(source);
    return *this;
}

// Goes through boundFacade2d, so a 3D curve would come back as null even though the shared
// implementation can hold one.
const KtGeCurve2d *KtGeCurveCurveInt2d::curve1() const
{
    return boundFacade2d(KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->curve1());
}

const KtGeCurve2d *KtGeCurveCurveInt2d::curve2() const
{
    return boundFacade2d(KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->curve2());
}

void KtGeCurveCurveInt2d::getIntRanges(KtGeInterval &range1, KtGeInterval &range2) const
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->getIntRanges(range1, range2);
}

KtGeTol KtGeCurveCurveInt2d::tolerance() const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->tolerance();
}

int KtGeCurveCurveInt2d::numIntPoints() const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->numIntPoints();
}

KtGePoint2d KtGeCurveCurveInt2d::intPoint(int index) const
{
    // The implementation works with 3D points, so the result is reduced to the XY plane by
    // dropping z: (3, 4, 0) becomes (3, 4).
    const KtGePoint3d p = KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->intPoint(index);
    return KtGePoint2d(p.x, p.y);
}

void KtGeCurveCurveInt2d::getIntParams(int index, double &param1, double &param2) const
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->getIntParams(index, param1, param2);
}

// A 2D point-on-curve facade is backed by KtGePointOnCurve3dImp too, which lets it be filled by
// the same call as in 3D. It must be bound to an implementation beforehand.
void KtGeCurveCurveInt2d::getPointOnCurve1(int index, KtGePointOnCurve2d &pntOnCrv) const
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->getPointOnCurve1(
            index, *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnCrv));
}

void KtGeCurveCurveInt2d::getPointOnCurve2(int index, KtGePointOnCurve2d &pntOnCrv) const
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->getPointOnCurve2(
            index, *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnCrv));
}

void KtGeCurveCurveInt2d::getIntConfigs(int index, KtGe::KtGeXConfig &config1,
                                        KtGe::KtGeXConfig &config2) const
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->getIntConfigs(index, config1, config2);
}

bool KtGeCurveCurveInt2d::isTangential(int index) const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->isTangential(index);
}

bool KtGeCurveCurveInt2d::isTransversal(int index) const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->isTransversal(index);
}

double KtGeCurveCurveInt2d::intPointTol(int index) const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->intPointTol(index);
}

int KtGeCurveCurveInt2d::overlapCount() const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->overlapCount();
}

bool KtGeCurveCurveInt2d::overlapDirection() const
{
    return KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->overlapDirection();
}

// Ranges are curve parameters, not coordinates, so unlike intPoint nothing has to be converted for
// 2D.
void KtGeCurveCurveInt2d::getOverlapRanges(int index, KtGeInterval &range1,
                                           KtGeInterval &range2) const
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->getOverlapRanges(index, range1,
                                                                              range2);
}

void KtGeCurveCurveInt2d::changeCurveOrder()
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->changeCurveOrder();
}

// Chainable like its 3D namesake, and returning the 2D type keeps later calls on the 2D interface.
KtGeCurveCurveInt2d &KtGeCurveCurveInt2d::orderWrt1()
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->orderWrt1();
    return *this;
}

KtGeCurveCurveInt2d &KtGeCurveCurveInt2d::orderWrt2()
{
    KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl)->orderWrt2();
    return *this;
}

KtGeCurveCurveInt2d &KtGeCurveCurveInt2d::set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                                              const KtGeTol &tol)
{
    // The caller gives no normal in 2D. The Z axis is supplied, being the normal of the XY plane
    // in which 2D curves lie.
    setCurves(*KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl), curve1, curve2,
              KtGeVector3d::kZAxis, tol);
    return *this;
}

// The ranges are passed in the same order as the curves, and the bound implementation is kept and
// set up anew.
KtGeCurveCurveInt2d &KtGeCurveCurveInt2d::set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                                              const KtGeInterval &range1,
                                              const KtGeInterval &range2, const KtGeTol &tol)
{
    setCurves(*KtGeFacadeBinding::imp<KtGeCurveCurveInt3dImp>(m_pImpl), curve1, curve2, range1,
              range2, KtGeVector3d::kZAxis, tol);
    return *this;
}
