// Public base of every 3D curve facade: each member forwards to the curve implementation.
#include "KtGeCurve3d.h"

#include "KtGeBoundBlock3dImp.h"
#include "KtGeCurve3dImp.h"
#include "KtGeFacadeBinding.h"
#include "KtGeInterval.h"
#include "KtGeLine3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePlane.h"
#include "KtGePlaneImp.h"
#include "KtGePointOnCurve3d.h"
#include "KtGePointOnCurve3dImp.h"

namespace {

// The result takes the value of the block the implementation made, which is then released; no
// block leaves the default (empty) one.
KtGeBoundBlock3d takeBlock3d(KtGeBoundBlock3dImp *made)
{
    KtGeBoundBlock3d result;
    if (made) {
        auto *target = KtGeFacadeBinding::impOf<KtGeBoundBlock3dImp>(result);
        *target = *made;
        target->setApiGeEntityAndTypeId(&result, KtGe::kBoundBlock3d);
        delete made;
    }
    return result;
}

} // namespace

KtGeCurve3d::KtGeCurve3d() = default;

KtGeCurve3d::KtGeCurve3d(const KtGeCurve3d &source) : KtGeEntity3d(source) {}

KtGeCurve3d::KtGeCurve3d(KtGeImpEntity3d &imp, int flag) : KtGeEntity3d(imp, flag) {}

KtGeCurve3d::KtGeCurve3d(KtGeImpEntity3d *imp) : KtGeEntity3d(imp) {}

KtGeCurve3d &KtGeCurve3d::operator=(const KtGeCurve3d &source)
{
    KtGeEntity3d::operator=(source);
    return *this;
}

void KtGeCurve3d::getInterval(KtGeInterval &range) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getInterval(range);
}

void KtGeCurve3d::getInterval(KtGeInterval &range, KtGePoint3d &startPoint,
                              KtGePoint3d &endPoint) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getInterval(range, startPoint, endPoint);
}

KtGeCurve3d &KtGeCurve3d::reverseParam()
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->reverseParam();
    return *this;
}

KtGeCurve3d &KtGeCurve3d::setInterval()
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->setInterval();
    return *this;
}

bool KtGeCurve3d::setInterval(const KtGeInterval &range)
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->setInterval(range);
}

double KtGeCurve3d::distanceTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->distanceTo(point, tol);
}

double KtGeCurve3d::distanceTo(const KtGeCurve3d &curve, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->distanceTo(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve), tol);
}

KtGePoint3d KtGeCurve3d::closestPointTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->closestPointTo(point, tol);
}

KtGePoint3d KtGeCurve3d::closestPointTo(const KtGeCurve3d &curve, KtGePoint3d &pntOnOther,
                                        const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->closestPointTo(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve), pntOnOther, tol);
}

void KtGeCurve3d::getClosestPointTo(const KtGePoint3d &point, KtGePointOnCurve3d &pntOnCrv,
                                    const KtGeTol &tol) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getClosestPointTo(
            point, *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnCrv), tol);
}

void KtGeCurve3d::getClosestPointTo(const KtGeCurve3d &curve, KtGePointOnCurve3d &pntOnThis,
                                    KtGePointOnCurve3d &pntOnOther, const KtGeTol &tol) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getClosestPointTo(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve),
            *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnThis),
            *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnOther), tol);
}

KtGePoint3d KtGeCurve3d::projClosestPointTo(const KtGePoint3d &point, const KtGeVector3d &projDir,
                                            const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->projClosestPointTo(point, projDir, tol);
}

KtGePoint3d KtGeCurve3d::projClosestPointTo(const KtGeCurve3d &curve, const KtGeVector3d &projDir,
                                            KtGePoint3d &pntOnOther, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->projClosestPointTo(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve), projDir, pntOnOther, tol);
}

void KtGeCurve3d::getProjClosestPointTo(const KtGePoint3d &point, const KtGeVector3d &projDir,
                                        KtGePointOnCurve3d &pntOnCrv, const KtGeTol &tol) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getProjClosestPointTo(
            point, projDir, *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnCrv), tol);
}

void KtGeCurve3d::getProjClosestPointTo(const KtGeCurve3d &curve, const KtGeVector3d &projDir,
                                        KtGePointOnCurve3d &pntOnThis,
                                        KtGePointOnCurve3d &pntOnOther, const KtGeTol &tol) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getProjClosestPointTo(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve), projDir,
            *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnThis),
            *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnOther), tol);
}

bool KtGeCurve3d::getNormalPoint(const KtGePoint3d &point, KtGePointOnCurve3d &pntOnCrv,
                                 const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getNormalPoint(
            point, *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pntOnCrv), tol);
}

KtGeBoundBlock3d KtGeCurve3d::boundBlock() const
{
    return takeBlock3d(KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->boundBlock());
}

KtGeBoundBlock3d KtGeCurve3d::boundBlock(const KtGeInterval &range) const
{
    return takeBlock3d(KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->boundBlock(range));
}

KtGeBoundBlock3d KtGeCurve3d::orthoBoundBlock() const
{
    return takeBlock3d(KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->orthoBoundBlock());
}

KtGeBoundBlock3d KtGeCurve3d::orthoBoundBlock(const KtGeInterval &range) const
{
    return takeBlock3d(KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->orthoBoundBlock(range));
}

KtGeEntity3d *KtGeCurve3d::project(const KtGePlane &projPlane, const KtGeVector3d &projDir,
                                   const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->project(
            *KtGeFacadeBinding::impOf<KtGePlaneImp>(projPlane), projDir, tol);
}

KtGeEntity3d *KtGeCurve3d::orthoProject(const KtGePlane &projPlane, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->orthoProject(
            *KtGeFacadeBinding::impOf<KtGePlaneImp>(projPlane), tol);
}

bool KtGeCurve3d::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isOn(point, tol);
}

bool KtGeCurve3d::isOn(const KtGePoint3d &point, double &param, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isOn(point, param, tol);
}

bool KtGeCurve3d::isOn(double param, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isOn(param, tol);
}

double KtGeCurve3d::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->paramOf(point, tol);
}

void KtGeCurve3d::getTrimmedOffset(double distance, const KtGeVector3d &planeNormal,
                                   KtArray<void *> &offsetCurveList,
                                   KtGe::OffsetCrvExtType extensionType, const KtGeTol &tol) const
{
    const int first = offsetCurveList.length();
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getTrimmedOffset(
            distance, planeNormal, offsetCurveList, extensionType, tol);
    KtGeFacadeBinding::wrapCreated<KtGeEntity3d>(offsetCurveList, first);
}

bool KtGeCurve3d::isClosed(const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isClosed(tol);
}

bool KtGeCurve3d::isPlanar(KtGePlane &plane, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isPlanar(
            *KtGeFacadeBinding::impOf<KtGePlaneImp>(plane), tol);
}

bool KtGeCurve3d::isLinear(KtGeLine3d &line, const KtGeTol &tol) const
{
    auto *lineImp = KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line);
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isLinear(*lineImp, tol);
}

bool KtGeCurve3d::isCoplanarWith(const KtGeCurve3d &curve, KtGePlane &plane,
                                 const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isCoplanarWith(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve),
            *KtGeFacadeBinding::impOf<KtGePlaneImp>(plane), tol);
}

bool KtGeCurve3d::isPeriodic(double &period) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isPeriodic(period);
}

double KtGeCurve3d::length(double fromParam, double toParam, double tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->length(fromParam, toParam, tol);
}

double KtGeCurve3d::paramAtLength(double datumParam, double length, bool posParamDir,
                                  double tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->paramAtLength(datumParam, length,
                                                                          posParamDir, tol);
}

bool KtGeCurve3d::area(double startParam, double endParam, double &value, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->area(startParam, endParam, value, tol);
}

bool KtGeCurve3d::isDegenerate(KtGe::EntityId &degenerateType, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isDegenerate(degenerateType, tol);
}

bool KtGeCurve3d::isDegenerate(KtGeEntity3d *&degenerateEntity, const KtGeTol &tol) const
{
    KtGeImpEntity3d *made = nullptr;
    const bool degenerate =
            KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->isDegenerate(made, tol);
    if (degenerate && made) {
        degenerateEntity = new KtGeEntity3d(made);
    } else {
        // A form handed out with a "not degenerate" answer would otherwise be lost.
        delete made;
        degenerateEntity = nullptr;
    }
    return degenerate;
}

void KtGeCurve3d::getSplitCurves(double param, KtGeCurve3d *&piece1, KtGeCurve3d *&piece2) const
{
    KtGeCurve3dImp *first = nullptr;
    KtGeCurve3dImp *second = nullptr;
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getSplitCurves(param, first, second);
    piece1 = first ? new KtGeCurve3d(first) : nullptr;
    piece2 = second ? new KtGeCurve3d(second) : nullptr;
}

bool KtGeCurve3d::explode(KtArray<void *> &explodedCurves, KtArray<int> &newExplodedCurves,
                          const KtGeInterval *range) const
{
    const int first = explodedCurves.length();
    const bool result = KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->explode(
            explodedCurves, newExplodedCurves, range);
    // An existing piece comes back as the 3D facade it is bound to, when it has one.
    KtGeFacadeBinding::wrapExploded<KtGeEntity3d>(
            explodedCurves, newExplodedCurves, first, [](KtGeImpEntity3d *imp) -> void * {
                return imp->is3d() ? imp->entity3d(false) : nullptr;
            });
    return result;
}

void KtGeCurve3d::getLocalClosestPoints(const KtGePoint3d &point, KtGePointOnCurve3d &approxPnt,
                                        const KtGeInterval *range, const KtGeTol &tol) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getLocalClosestPoints(
            point, *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(approxPnt), range, tol);
}

void KtGeCurve3d::getLocalClosestPoints(const KtGeCurve3d &curve,
                                        KtGePointOnCurve3d &approxPntOnThis,
                                        KtGePointOnCurve3d &approxPntOnOther,
                                        const KtGeInterval *range1, const KtGeInterval *range2,
                                        const KtGeTol &tol) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getLocalClosestPoints(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve),
            *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(approxPntOnThis),
            *KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(approxPntOnOther), range1, range2,
            tol);
}

bool KtGeCurve3d::hasStartPoint(KtGePoint3d &startPoint) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->hasStartPoint(startPoint);
}

bool KtGeCurve3d::hasEndPoint(KtGePoint3d &endPoint) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->hasEndPoint(endPoint);
}

KtGePoint3d KtGeCurve3d::evalPoint(double param) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->evalPoint(param);
}

KtGePoint3d KtGeCurve3d::evalPoint(double param, int numDeriv,
                                   KtArray<KtGeVector3d> &derivArray) const
{
    return KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->evalPoint(param, numDeriv, derivArray);
}

void KtGeCurve3d::getSamplePoints(double fromParam, double toParam, double approxEps,
                                  KtArray<KtGePoint3d> &pointArray,
                                  KtArray<double> &paramArray) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getSamplePoints(fromParam, toParam, approxEps,
                                                                     pointArray, paramArray, false);
}

void KtGeCurve3d::getSamplePoints(int numSample, KtArray<KtGePoint3d> &pointArray) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getSamplePoints(numSample, pointArray);
}

void KtGeCurve3d::getSamplePoints(int numSample, KtArray<KtGePoint3d> &pointArray,
                                  KtArray<double> &paramArray) const
{
    KtGeFacadeBinding::imp<KtGeCurve3dImp>(m_pImpl)->getSamplePoints(numSample, pointArray,
                                                                     paramArray);
}
