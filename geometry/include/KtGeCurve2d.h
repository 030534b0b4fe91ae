// Public base of every 2D curve facade; it runs on the 3D curve implementation with z = 0.
#pragma once

#include "KtArray.h"
#include "KtGeBoundBlock2d.h"
#include "KtGeCurveEnums.h"
#include "KtGeEntity2d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "PvGeometryExport.h"

class KtGeImpEntity3d;
class KtGeInterval;
class KtGeLine2d;
class KtGePointOnCurve2d;

/// Adds no data: every member forwards to the curve implementation, 2D arguments lifted with
/// z = 0 and z dropped from results. Entities and curves returned through pointers are new
/// facades that the caller deletes.
class PVGEOMETRY_EXPORT KtGeCurve2d : public KtGeEntity2d
{
public:
    /// No implementation; the derived facade supplies one.
    KtGeCurve2d();
    KtGeCurve2d(const KtGeCurve2d &source);
    /// Refers to imp without owning it; the int only selects this form.
    KtGeCurve2d(KtGeImpEntity3d &imp, int);
    /// Takes imp over and deletes it with the facade.
    explicit KtGeCurve2d(KtGeImpEntity3d *imp);
    KtGeCurve2d &operator=(const KtGeCurve2d &source);

    void getInterval(KtGeInterval &range) const;
    /// Each point is written only when the interval is bounded on its side.
    void getInterval(KtGeInterval &range, KtGePoint2d &startPoint, KtGePoint2d &endPoint) const;
    KtGeCurve2d &reverseParam();
    KtGeCurve2d &setInterval();
    bool setInterval(const KtGeInterval &range);

    double distanceTo(const KtGePoint2d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    double distanceTo(const KtGeCurve2d &curve, const KtGeTol &tol = KtGeContext::gTol) const;
    KtGePoint2d closestPointTo(const KtGePoint2d &point,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    KtGePoint2d closestPointTo(const KtGeCurve2d &curve, KtGePoint2d &pntOnOther,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    void getClosestPointTo(const KtGePoint2d &point, KtGePointOnCurve2d &pntOnCrv,
                           const KtGeTol &tol = KtGeContext::gTol) const;
    void getClosestPointTo(const KtGeCurve2d &curve, KtGePointOnCurve2d &pntOnThis,
                           KtGePointOnCurve2d &pntOnOther,
                           const KtGeTol &tol = KtGeContext::gTol) const;
    bool getNormalPoint(const KtGePoint2d &point, KtGePointOnCurve2d &pntOnCrv,
                        const KtGeTol &tol = KtGeContext::gTol) const;

    /// A default (empty) block when the implementation gives none.
    KtGeBoundBlock2d boundBlock() const;
    KtGeBoundBlock2d boundBlock(const KtGeInterval &range) const;
    KtGeBoundBlock2d orthoBoundBlock() const;
    KtGeBoundBlock2d orthoBoundBlock(const KtGeInterval &range) const;

    bool isOn(const KtGePoint2d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    bool isOn(const KtGePoint2d &point, double &param,
              const KtGeTol &tol = KtGeContext::gTol) const;
    bool isOn(double param, const KtGeTol &tol = KtGeContext::gTol) const;
    double paramOf(const KtGePoint2d &point, const KtGeTol &tol = KtGeContext::gTol) const;

    /// Offsets in the XY plane; appends new KtGeEntity2d facades that the caller deletes.
    void getTrimmedOffset(double distance, KtArray<void *> &offsetCurveList,
                          KtGe::OffsetCrvExtType extensionType = KtGe::kFillet,
                          const KtGeTol &tol = KtGeContext::gTol) const;

    bool isClosed(const KtGeTol &tol = KtGeContext::gTol) const;
    bool isPeriodic(double &period) const;
    bool isLinear(KtGeLine2d &line, const KtGeTol &tol = KtGeContext::gTol) const;

    double length(double fromParam, double toParam, double tol = 1.e-10) const;
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
                         double tol = 1.e-10) const;
    bool area(double startParam, double endParam, double &value,
              const KtGeTol &tol = KtGeContext::gTol) const;

    bool isDegenerate(KtGe::EntityId &degenerateType, const KtGeTol &tol = KtGeContext::gTol) const;
    /// When degenerate, a new facade the caller deletes; otherwise null.
    bool isDegenerate(KtGeEntity2d *&degenerateEntity,
                      const KtGeTol &tol = KtGeContext::gTol) const;

    /// New curves the caller deletes; null for a missing piece.
    void getSplitCurves(double param, KtGeCurve2d *&piece1, KtGeCurve2d *&piece2) const;
    /// Fills explodedCurves with KtGeEntity2d facades; the caller deletes those whose flag in
    /// newExplodedCurves is 1.
    bool explode(KtArray<void *> &explodedCurves, KtArray<int> &newExplodedCurves,
                 const KtGeInterval *range = nullptr) const;

    void getLocalClosestPoints(const KtGePoint2d &point, KtGePointOnCurve2d &approxPnt,
                               const KtGeInterval *range = nullptr,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    void getLocalClosestPoints(const KtGeCurve2d &curve, KtGePointOnCurve2d &approxPntOnThis,
                               KtGePointOnCurve2d &approxPntOnOther,
                               const KtGeInterval *range1 = nullptr,
                               const KtGeInterval *range2 = nullptr,
                               const KtGeTol &tol = KtGeContext::gTol) const;

    /// The point is written only when the answer is true.
    bool hasStartPoint(KtGePoint2d &startPoint) const;
    bool hasEndPoint(KtGePoint2d &endPoint) const;
    KtGePoint2d evalPoint(double param) const;
    KtGePoint2d evalPoint(double param, int numDeriv, KtArray<KtGeVector2d> &derivArray) const;

    /// Appends to pointArray without clearing it; paramArray is refilled.
    void getSamplePoints(double fromParam, double toParam, double approxEps,
                         KtArray<KtGePoint2d> &pointArray, KtArray<double> &paramArray) const;
    /// Clears pointArray first.
    void getSamplePoints(int numSample, KtArray<KtGePoint2d> &pointArray) const;
};
