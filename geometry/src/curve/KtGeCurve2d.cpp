// Public base of every 2D curve facade: each member forwards to the 3D curve implementation,
// lifting 2D arguments with z = 0 and dropping z from results.
#include "KtGeCurve2d.h"

#include "KtGeBoundBlock3dImp.h"
#include "KtGeConvert.h"
#include "KtGeCurve3dImp.h"
#include "KtGeFacadeBinding.h"
#include "KtGeInterval.h"
#include "KtGeLine2d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePointOnCurve2d.h"
#include "KtGePointOnCurve3dImp.h"

namespace {

KtGeBoundBlock2d takeBlock2d(KtGeBoundBlock3dImp *made)
{
    KtGeBoundBlock2d result;
    if (made) {
        auto *target = KtGeFacadeBinding::impOf<KtGeBoundBlock3dImp>(result);
        *target = *made;
        // The assignment brings the made block's type and dimension along; restore ours.
        target->setApiGeEntityAndTypeId(&result, KtGe::kBoundBlock2d);
        delete made;
    }
    return result;
}

} // namespace

KtGeCurve2d::KtGeCurve2d() = default;

KtGeCurve2d::KtGeCurve2d(const KtGeCurve2d &source) : KtGeEntity2d(source) {}

KtGeCurve2d::KtGeCurve2d(KtGeImpEntity3d &imp, int flag) : KtGeEntity2d(imp, flag) {}

KtGeCurve2d::KtGeCurve2d(KtGeImpEntity3d *imp) : KtGeEntity2d(imp) {}

KtGeCurve2d &KtGeCurve2d::operator=(const KtGeCurve2d &source)
{
    KtGeEntity2d::operator=(source);
    return *this;
}

void KtGeCurve2d::getInterval(KtGeInterval &range) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getInterval(range);
}

void KtGeCurve2d::getInterval(KtGeInterval &range, KtGePoint2d &startPoint,
                              KtGePoint2d &endPoint) const
{
    KtGePoint3d start;
    KtGePoint3d end;
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getInterval(range, start, end);
    if (range.isBoundedBelow())
        startPoint = drop(start);
    if (range.isBoundedAbove())
        endPoint = drop(end);
}

KtGeCurve2d &KtGeCurve2d::reverseParam()
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->reverseParam();
    return *this;
}

KtGeCurve2d &KtGeCurve2d::setInterval()
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->setInterval();
    return *this;
}

bool KtGeCurve2d::setInterval(const KtGeInterval &range)
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->setInterval(range);
}

double KtGeCurve2d::distanceTo(const KtGePoint2d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->distanceTo(lift(point), tol);
}

double KtGeCurve2d::distanceTo(const KtGeCurve2d &curve, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->distanceTo(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve), tol);
}

KtGePoint2d KtGeCurve2d::closestPointTo(const KtGePoint2d &point, const KtGeTol &tol) const
{
    return drop(KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->closestPointTo(lift(point), tol));
}

KtGePoint2d KtGeCurve2d::closestPointTo(const KtGeCurve2d &curve, KtGePoint2d &pntOnOther,
                                        const KtGeTol &tol) const
{
    KtGePoint3d other;
    const KtGePoint3d onThis = KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->closestPointTo(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve), other, tol);
    pntOnOther = drop(other);
    return drop(onThis);
}

void KtGeCurve2d::getClosestPointTo(const KtGePoint2d &point, KtGePointOnCurve2d &pntOnCrv,
                                    const KtGeTol &tol) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getClosestPointTo(
            lift(point), *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnCrv), tol);
}

void KtGeCurve2d::getClosestPointTo(const KtGeCurve2d &curve, KtGePointOnCurve2d &pntOnThis,
                                    KtGePointOnCurve2d &pntOnOther, const KtGeTol &tol) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getClosestPointTo(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve),
            *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnThis),
            *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnOther), tol);
}

bool KtGeCurve2d::getNormalPoint(const KtGePoint2d &point, KtGePointOnCurve2d &pntOnCrv,
                                 const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getNormalPoint(
            lift(point), *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnCrv), tol);
}

KtGeBoundBlock2d KtGeCurve2d::boundBlock() const
{
    return takeBlock2d(KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->boundBlock());
}

KtGeBoundBlock2d KtGeCurve2d::boundBlock(const KtGeInterval &range) const
{
    return takeBlock2d(KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->boundBlock(range));
}

KtGeBoundBlock2d KtGeCurve2d::orthoBoundBlock() const
{
    return takeBlock2d(KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->orthoBoundBlock());
}

KtGeBoundBlock2d KtGeCurve2d::orthoBoundBlock(const KtGeInterval &range) const
{
    return takeBlock2d(KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->orthoBoundBlock(range));
}

bool KtGeCurve2d::isOn(const KtGePoint2d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isOn(lift(point), tol);
}

bool KtGeCurve2d::isOn(const KtGePoint2d &point, double &param, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isOn(lift(point), param, tol);
}

bool KtGeCurve2d::isOn(double param, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isOn(param, tol);
}

double KtGeCurve2d::paramOf(const KtGePoint2d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->paramOf(lift(point), tol);
}

void KtGeCurve2d::getTrimmedOffset(double distance, KtArray<void *> &offsetCurveList,
                                   KtGe::OffsetCrvExtType extensionType, const KtGeTol &tol) const
{
    const int first = offsetCurveList.length();
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getTrimmedOffset(
            distance, KtGeVector3d::kZAxis, offsetCurveList, extensionType, tol);
    KtGeFacadeBinding::wrapCreated<KtGeEntity2d>(offsetCurveList, first);
}

bool KtGeCurve2d::isClosed(const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isClosed(tol);
}

bool KtGeCurve2d::isPeriodic(double &period) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isPeriodic(period);
}

bool KtGeCurve2d::isLinear(KtGeLine2d &line, const KtGeTol &tol) const
{
    auto *lineImp = KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line);
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isLinear(*lineImp, tol);
}

double KtGeCurve2d::length(double fromParam, double toParam, double tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->length(fromParam, toParam, tol);
}

double KtGeCurve2d::paramAtLength(double datumParam, double length, bool posParamDir,
                                  double tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->paramAtLength(datumParam, length,
                                                                          posParamDir, tol);
}

bool KtGeCurve2d::area(double startParam, double endParam, double &value, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->area(startParam, endParam, value, tol);
}

bool KtGeCurve2d::isDegenerate(KtGe::EntityId &degenerateType, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isDegenerate(degenerateType, tol);
}

bool KtGeCurve2d::isDegenerate(KtGeEntity2d *&degenerateEntity, const KtGeTol &tol) const
{
    KtGeImpEntity3d *made = nullptr;
    const bool degenerate =
            KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isDegenerate(made, tol);
    if (degenerate && made) {
        degenerateEntity = new KtGeEntity2d(made);
    } else {
        delete made;
        degenerateEntity = nullptr;
    }
    return degenerate;
}

void KtGeCurve2d::getSplitCurves(double param, KtGeCurve2d *&piece1, KtGeCurve2d *&piece2) const
{
    KtGeCurve3dImp *first = nullptr;
    KtGeCurve3dImp *second = nullptr;
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getSplitCurves(param, first, second);
    piece1 = first ? new KtGeCurve2d(first) : nullptr;
    piece2 = second ? new KtGeCurve2d(second) : nullptr;
}

bool KtGeCurve2d::explode(KtArray<void *> &explodedCurves, KtArray<int> &newExplodedCurves,
                          const KtGeInterval *range) const
{
    const int first = explodedCurves.length();
    const bool result = KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->explode(
            explodedCurves, newExplodedCurves, range);
    // The curve itself comes back as its own facade.
    KtGeFacadeBinding::wrapExploded<KtGeEntity2d>(
            explodedCurves, newExplodedCurves, first, [this](KtGeImpEntity3d *imp) -> void * {
                return imp == m_pImpl ? const_cast<KtGeCurve2d *>(this) : nullptr;
            });
    return result;
}

void KtGeCurve2d::getLocalClosestPoints(const KtGePoint2d &point, KtGePointOnCurve2d &approxPnt,
                                        const KtGeInterval *range, const KtGeTol &tol) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getLocalClosestPoints(
            lift(point), *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(approxPnt), range, tol);
}

void KtGeCurve2d::getLocalClosestPoints(const KtGeCurve2d &curve,
                                        KtGePointOnCurve2d &approxPntOnThis,
                                        KtGePointOnCurve2d &approxPntOnOther,
                                        const KtGeInterval *range1, const KtGeInterval *range2,
                                        const KtGeTol &tol) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getLocalClosestPoints(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve),
            *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(approxPntOnThis),
            *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(approxPntOnOther), range1, range2,
            tol);
}

bool KtGeCurve2d::hasStartPoint(KtGePoint2d &startPoint) const
{
    KtGePoint3d p;
    const bool has = KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->hasStartPoint(p);
    if (has)
        startPoint = drop(p);
    return has;
}

bool KtGeCurve2d::hasEndPoint(KtGePoint2d &endPoint) const
{
    KtGePoint3d p;
    const bool has = KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->hasEndPoint(p);
    if (has)
        endPoint = drop(p);
    return has;
}

KtGePoint2d KtGeCurve2d::evalPoint(double param) const
{
    return drop(KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->evalPoint(param));
}

KtGePoint2d KtGeCurve2d::evalPoint(double param, int numDeriv,
                                   KtArray<KtGeVector2d> &derivArray) const
{
    KtArray<KtGeVector3d> derivs3d;
    const KtGePoint3d p =
            KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->evalPoint(param, numDeriv, derivs3d);
    derivArray.setLogicalLength(0);
    for (const KtGeVector3d &d : derivs3d)
        derivArray.append(KtGeVector2d(d.x, d.y));
    return drop(p);
}

void KtGeCurve2d::getSamplePoints(double fromParam, double toParam, double approxEps,
                                  KtArray<KtGePoint2d> &pointArray,
                                  KtArray<double> &paramArray) const
{
    KtArray<KtGePoint3d> points3d;
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getSamplePoints(fromParam, toParam, approxEps,
                                                                     points3d, paramArray, false);
    for (const KtGePoint3d &p : points3d)
        pointArray.append(drop(p));
}

void KtGeCurve2d::getSamplePoints(int numSample, KtArray<KtGePoint2d> &pointArray) const
{
    pointArray.setLogicalLength(0);
    KtArray<KtGePoint3d> points3d;
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getSamplePoints(numSample, points3d);
    for (const KtGePoint3d &p : points3d)
        pointArray.append(drop(p));
}
