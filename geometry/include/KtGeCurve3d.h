// Public base of every 3D curve facade.
#pragma once

#include "KtArray.h"
#include "KtGeBoundBlock3d.h"
#include "KtGeCurveEnums.h"
#include "KtGeEntity3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeImpEntity3d;
class KtGeInterval;
class KtGeLine3d;
class KtGePlane;
class KtGePointOnCurve3d;

/// Adds no data: every member forwards to the curve implementation. Entities and curves returned
/// through pointers are new facades that the caller deletes.
class PVGEOMETRY_EXPORT KtGeCurve3d : public KtGeEntity3d
{
public:
    /// No implementation; the derived facade supplies one.
    KtGeCurve3d();
    KtGeCurve3d(const KtGeCurve3d &source);
    /// Refers to imp without owning it; the int only selects this form.
    KtGeCurve3d(KtGeImpEntity3d &imp, int);
    /// Takes imp over and deletes it with the facade.
    explicit KtGeCurve3d(KtGeImpEntity3d *imp);
    KtGeCurve3d &operator=(const KtGeCurve3d &source);

    void getInterval(KtGeInterval &range) const;
    void getInterval(KtGeInterval &range, KtGePoint3d &startPoint, KtGePoint3d &endPoint) const;
    KtGeCurve3d &reverseParam();
    KtGeCurve3d &setInterval();
    bool setInterval(const KtGeInterval &range);

    double distanceTo(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    double distanceTo(const KtGeCurve3d &curve, const KtGeTol &tol = KtGeContext::gTol) const;
    KtGePoint3d closestPointTo(const KtGePoint3d &point,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    /// The point on this curve; pntOnOther gets the one on curve.
    KtGePoint3d closestPointTo(const KtGeCurve3d &curve, KtGePoint3d &pntOnOther,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    void getClosestPointTo(const KtGePoint3d &point, KtGePointOnCurve3d &pntOnCrv,
                           const KtGeTol &tol = KtGeContext::gTol) const;
    void getClosestPointTo(const KtGeCurve3d &curve, KtGePointOnCurve3d &pntOnThis,
                           KtGePointOnCurve3d &pntOnOther,
                           const KtGeTol &tol = KtGeContext::gTol) const;
    KtGePoint3d projClosestPointTo(const KtGePoint3d &point, const KtGeVector3d &projDir,
                                   const KtGeTol &tol = KtGeContext::gTol) const;
    KtGePoint3d projClosestPointTo(const KtGeCurve3d &curve, const KtGeVector3d &projDir,
                                   KtGePoint3d &pntOnOther,
                                   const KtGeTol &tol = KtGeContext::gTol) const;
    void getProjClosestPointTo(const KtGePoint3d &point, const KtGeVector3d &projDir,
                               KtGePointOnCurve3d &pntOnCrv,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    void getProjClosestPointTo(const KtGeCurve3d &curve, const KtGeVector3d &projDir,
                               KtGePointOnCurve3d &pntOnThis, KtGePointOnCurve3d &pntOnOther,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    bool getNormalPoint(const KtGePoint3d &point, KtGePointOnCurve3d &pntOnCrv,
                        const KtGeTol &tol = KtGeContext::gTol) const;

    /// A default (empty) block when the implementation gives none.
    KtGeBoundBlock3d boundBlock() const;
    KtGeBoundBlock3d boundBlock(const KtGeInterval &range) const;
    KtGeBoundBlock3d orthoBoundBlock() const;
    KtGeBoundBlock3d orthoBoundBlock(const KtGeInterval &range) const;

    /// A new entity the caller deletes, or null.
    KtGeEntity3d *project(const KtGePlane &projPlane, const KtGeVector3d &projDir,
                          const KtGeTol &tol = KtGeContext::gTol) const;
    KtGeEntity3d *orthoProject(const KtGePlane &projPlane,
                               const KtGeTol &tol = KtGeContext::gTol) const;

    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    bool isOn(const KtGePoint3d &point, double &param,
              const KtGeTol &tol = KtGeContext::gTol) const;
    bool isOn(double param, const KtGeTol &tol = KtGeContext::gTol) const;
    double paramOf(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;

    /// Appends new KtGeEntity3d facades (as void pointers) that the caller deletes.
    void getTrimmedOffset(double distance, const KtGeVector3d &planeNormal,
                          KtArray<void *> &offsetCurveList,
                          KtGe::OffsetCrvExtType extensionType = KtGe::kFillet,
                          const KtGeTol &tol = KtGeContext::gTol) const;

    bool isClosed(const KtGeTol &tol = KtGeContext::gTol) const;
    bool isPlanar(KtGePlane &plane, const KtGeTol &tol = KtGeContext::gTol) const;
    bool isLinear(KtGeLine3d &line, const KtGeTol &tol = KtGeContext::gTol) const;
    bool isCoplanarWith(const KtGeCurve3d &curve, KtGePlane &plane,
                        const KtGeTol &tol = KtGeContext::gTol) const;
    bool isPeriodic(double &period) const;

    double length(double fromParam, double toParam, double tol = 1.e-10) const;
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
                         double tol = 1.e-10) const;
    bool area(double startParam, double endParam, double &value,
              const KtGeTol &tol = KtGeContext::gTol) const;

    bool isDegenerate(KtGe::EntityId &degenerateType, const KtGeTol &tol = KtGeContext::gTol) const;
    /// When degenerate, a new facade the caller deletes; otherwise null.
    bool isDegenerate(KtGeEntity3d *&degenerateEntity,
                      const KtGeTol &tol = KtGeContext::gTol) const;

    /// New curves the caller deletes; null for a missing piece.
    void getSplitCurves(double param, KtGeCurve3d *&piece1, KtGeCurve3d *&piece2) const;
    /// Fills explodedCurves with KtGeEntity3d facades; the caller deletes those whose flag in
    /// newExplodedCurves is 1.
    bool explode(KtArray<void *> &explodedCurves, KtArray<int> &newExplodedCurves,
                 const KtGeInterval *range = nullptr) const;

    void getLocalClosestPoints(const KtGePoint3d &point, KtGePointOnCurve3d &approxPnt,
                               const KtGeInterval *range = nullptr,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    void getLocalClosestPoints(const KtGeCurve3d &curve, KtGePointOnCurve3d &approxPntOnThis,
                               KtGePointOnCurve3d &approxPntOnOther,
                               const KtGeInterval *range1 = nullptr,
                               const KtGeInterval *range2 = nullptr,
                               const KtGeTol &tol = KtGeContext::gTol) const;

    bool hasStartPoint(KtGePoint3d &startPoint) const;
    bool hasEndPoint(KtGePoint3d &endPoint) const;
    KtGePoint3d evalPoint(double param) const;
    KtGePoint3d evalPoint(double param, int numDeriv, KtArray<KtGeVector3d> &derivArray) const;

    void getSamplePoints(double fromParam, double toParam, double approxEps,
                         KtArray<KtGePoint3d> &pointArray, KtArray<double> &paramArray) const;
    void getSamplePoints(int numSample, KtArray<KtGePoint3d> &pointArray) const;
    void getSamplePoints(int numSample, KtArray<KtGePoint3d> &pointArray,
                         KtArray<double> &paramArray) const;
};
