// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation base of every curve kind, 2D and 3D.
#pragma once

#include "KtArray.h"
#include "KtGeCurveEnums.h"
#include "KtGeImpEntity3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtHULLBOX.h"
#include "PvGeometryExport.h"

#include <vector>

class KtGeBoundBlock3dImp;
class KtGeCurve3d;
class KtGeCurveIntData;
class KtGeEntity3d;
class KtGeInterval;
class KtGeLinearEnt3dImp;
class KtGePlanarEntImp;
class KtGePlaneImp;
class KtGePointOnCurve3dImp;
class KtHULLBOX3d;

/// Fixes the set and order of the curve operations and supplies generic versions written over
/// the interval, evaluation and closest-point operations of the concrete kind. Adds no data.
/// Curves, blocks and entities returned through pointers belong to the caller; explode and
/// getTrimmedOffset fill arrays of untyped pointers to curve implementations.
class PVGEOMETRY_EXPORT KtGeCurve3dImp : public KtGeImpEntity3d
{
public:
    KtGeCurve3dImp();
    KtGeCurve3dImp(const KtGeCurve3dImp &source);
    KtGeCurve3dImp &operator=(const KtGeCurve3dImp &source);

    // Virtual operations in their fixed slot order; derived kinds append theirs after the last.
    ~KtGeCurve3dImp() override;
    /// Own type; kCurve3d/kCurve2d by the 3D flag with the check on, both without; else root.
    bool isKindOf(KtGe::EntityId id, bool checkDimension) const override;
    using KtGeImpEntity3d::isKindOf;
    KtGeImpEntity3d *copy() const override = 0;
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override = 0;
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override = 0;
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;

    virtual void getInterval(KtGeInterval &range) const;
    virtual void getInterval(KtGeInterval &range, KtGePoint3d &startPoint,
                             KtGePoint3d &endPoint) const;
    virtual bool intersectWith(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                               KtGeCurveIntData &data,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGeCurve3dImp &reverseParam() = 0;
    virtual KtGeCurve3dImp &setInterval() = 0;
    virtual bool setInterval(const KtGeInterval &range) = 0;
    virtual double distanceTo(const KtGePoint3d &point,
                              const KtGeTol &tol = KtGeContext::gTol) const;
    virtual double distanceTo(const KtGeCurve3dImp &curve,
                              const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGePoint3d closestPointTo(const KtGePoint3d &point,
                                       const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGePoint3d closestPointTo(const KtGeCurve3dImp &curve, KtGePoint3d &pntOnOther,
                                       const KtGeTol &tol = KtGeContext::gTol) const;
    virtual void getClosestPointTo(const KtGePoint3d &point, KtGePointOnCurve3dImp &pntOnCrv,
                                   const KtGeTol &tol = KtGeContext::gTol) const;
    virtual void getClosestPointTo(const KtGeCurve3dImp &curve, KtGePointOnCurve3dImp &pntOnThis,
                                   KtGePointOnCurve3dImp &pntOnOther,
                                   const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGePoint3d projClosestPointTo(const KtGePoint3d &point, const KtGeVector3d &projDir,
                                           const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGePoint3d projClosestPointTo(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                                           KtGePoint3d &pntOnOther,
                                           const KtGeTol &tol = KtGeContext::gTol) const;
    virtual void getProjClosestPointTo(const KtGePoint3d &point, const KtGeVector3d &projDir,
                                       KtGePointOnCurve3dImp &pntOnCrv,
                                       const KtGeTol &tol = KtGeContext::gTol) const;
    virtual void getProjClosestPointTo(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                                       KtGePointOnCurve3dImp &pntOnThis,
                                       KtGePointOnCurve3dImp &pntOnOther,
                                       const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool getNormalPoint(const KtGePoint3d &point, KtGePointOnCurve3dImp &pntOnCrv,
                                const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGeBoundBlock3dImp *boundBlock() const;
    virtual KtGeBoundBlock3dImp *boundBlock(const KtGeInterval &range) const;
    virtual KtGeBoundBlock3dImp *orthoBoundBlock() const;
    virtual KtGeBoundBlock3dImp *orthoBoundBlock(const KtGeInterval &range) const;
    virtual KtGeEntity3d *project(const KtGePlaneImp &projPlane, const KtGeVector3d &projDir,
                                  const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGeEntity3d *orthoProject(const KtGePlaneImp &projPlane,
                                       const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isOn(const KtGePoint3d &point, double &param,
                      const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isOn(double param, const KtGeTol &tol = KtGeContext::gTol) const;
    virtual double paramOf(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    virtual void getTrimmedOffset(double distance, const KtGeVector3d &planeNormal,
                                  KtArray<void *> &offsetCurveList,
                                  KtGe::OffsetCrvExtType extensionType = KtGe::kFillet,
                                  const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isClosed(const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isPlanar(KtGePlaneImp &plane, const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isLinear(KtGeLinearEnt3dImp &line, const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isCoplanarWith(const KtGeCurve3dImp &curve, KtGePlaneImp &plane,
                                const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isPeriodic(double &period) const = 0;
    virtual double length(double fromParam, double toParam, double tol = 1.e-10) const;
    virtual double length(double tol = 1.e-10) const;
    virtual double paramAtLength(double datumParam, double length, bool posParamDir = true,
                                 double tol = 1.e-10) const;
    virtual bool area(double startParam, double endParam, double &value,
                      const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isDegenerate(KtGe::EntityId &degenerateType,
                              const KtGeTol &tol = KtGeContext::gTol) const = 0;
    virtual bool isDegenerate(KtGeImpEntity3d *&degenerateEntity,
                              const KtGeTol &tol = KtGeContext::gTol) const = 0;
    virtual void getSplitCurves(double param, KtGeCurve3dImp *&piece1,
                                KtGeCurve3dImp *&piece2) const;
    virtual bool explode(KtArray<void *> &explodedCurves, KtArray<int> &newExplodedCurves,
                         const KtGeInterval *range = nullptr) const;
    virtual void getLocalClosestPoints(const KtGePoint3d &point, KtGePointOnCurve3dImp &approxPnt,
                                       const KtGeInterval *range = nullptr,
                                       const KtGeTol &tol = KtGeContext::gTol) const;
    virtual void getLocalClosestPoints(const KtGeCurve3dImp &curve,
                                       KtGePointOnCurve3dImp &approxPntOnThis,
                                       KtGePointOnCurve3dImp &approxPntOnOther,
                                       const KtGeInterval *range1 = nullptr,
                                       const KtGeInterval *range2 = nullptr,
                                       const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool hasStartPoint(KtGePoint3d &startPoint) const;
    virtual bool hasEndPoint(KtGePoint3d &endPoint) const;
    virtual KtGePoint3d evalPoint(double param) const;
    virtual KtGePoint3d evalPoint(double param, int numDeriv,
                                  KtArray<KtGeVector3d> &derivArray) const;
    virtual void getSamplePoints(double fromParam, double toParam, double approxEps,
                                 KtArray<KtGePoint3d> &pointArray, KtArray<double> &paramArray,
                                 bool forceResampling) const;
    virtual void getSamplePoints(int numSample, KtArray<KtGePoint3d> &pointArray) const;
    virtual void getSamplePoints(int numSample, KtArray<KtGePoint3d> &pointArray,
                                 KtArray<double> &paramArray) const;
    virtual void reverseProject(const KtGePointOnCurve3dImp &pntOnCrv,
                                const KtGePlanarEntImp &plane, const KtGeVector3d &projDir,
                                KtGePointOnCurve3dImp &result,
                                const KtGeTol &tol = KtGeContext::gTol) const;
    virtual void getSamplePoints(double fromParam, double toParam, double approxEps,
                                 KtArray<KtGePoint3d> &pointArray,
                                 KtArray<double> *paramArray) const;
    virtual void getSamplePoints(const KtGeInterval *range, double approxEps,
                                 KtArray<KtGePoint3d> &pointArray,
                                 KtArray<double> *paramArray) const;
    virtual void appendSamplePoints(double fromParam, double toParam, double approxEps,
                                    KtArray<KtGePoint3d> &pointArray,
                                    KtArray<double> *paramArray) const;
    virtual void appendSamplePoints(int numSample, KtArray<KtGePoint3d> &pointArray,
                                    KtArray<double> *paramArray) const;
    virtual void appendSamplePoints(const KtGeInterval *range, double approxEps,
                                    KtArray<KtGePoint3d> &pointArray,
                                    KtArray<double> *paramArray) const;
    virtual void getComplementaryCurves(KtArray<KtGeCurve3d *> &curves,
                                        ESideToComplement side) const;
    virtual bool UnitPlt(KtHULLBOX &hull, KtHULLBOX &half1, KtHULLBOX &half2,
                         HULLTYPE hullType) const;
    virtual bool UnitPlt(KtHULLBOX3d &hull, KtHULLBOX3d &half1, KtHULLBOX3d &half2,
                         HULLTYPE hullType) const;
    virtual void SetupHullGroup(std::vector<KtHULLBOX> &hulls, HULLTYPE hullType, double tol) const;
    virtual void SetupHullGroup(std::vector<KtHULLBOX3d> &hulls, HULLTYPE hullType,
                                double tol) const;

    /// The generic intersection of two curves seen along projDir; true when it found any.
    static bool Crv3dintersectWithCrv3d(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2,
                                        const KtGeVector3d &projDir, KtGeCurveIntData &data,
                                        bool &flag, const KtGeTol &tol = KtGeContext::gTol);
    /// Intersects two curves that lie in plane; true when it found any.
    static bool CoPlaneCrv3dintersectWithCrv3d(const KtGeCurve3dImp &curve1,
                                               const KtGeCurve3dImp &curve2,
                                               const KtGePlanarEntImp &plane,
                                               KtGeCurveIntData &data,
                                               const KtGeTol &tol = KtGeContext::gTol);
    /// Empties data, then records the common stretch of two equal curves.
    bool overlap(const KtGeCurve3dImp &curve, KtGeCurveIntData &data,
                 const KtGeTol &tol = KtGeContext::gTol) const;

    // Helpers of the intersection driver and the overlap analysis (not virtual).
    /// Records a point on curve seen along projDir at point; params 0 and 0, configuration 1.
    static bool TracePointBackToSimpleCrv(const KtGePoint3d &point, const KtGeVector3d &projDir,
                                          const KtGeCurve3dImp &curve, KtGeCurveIntData &data,
                                          const KtGeTol &tol = KtGeContext::gTol);
    /// Coplanarity that also accepts lines; plane receives the common plane.
    bool isCoplanarWith(const KtGeCurve3dImp &curve, KtGePlanarEntImp &plane,
                        const KtGeTol &tol = KtGeContext::gTol) const;
    /// Adds to result the points of data that lie on this curve, keeping the first (keepFirst)
    /// or the second curve's parameter and configuration; true when any was added.
    bool intersectWithCrvIntData(const KtGeCurveIntData &data, bool keepFirst,
                                 KtGeCurveIntData &result,
                                 const KtGeTol &tol = KtGeContext::gTol) const;
    /// isEqualTo (curve, tol); flag becomes true.
    bool unboundedOverlap(const KtGeCurve3dImp &curve, bool &flag,
                          const KtGeTol &tol = KtGeContext::gTol) const;
    /// 1: param is at the start of a closed curve; 2: at the end of an open one; else 0.
    int snapOverlapParamType(KtGeInterval &range, double param,
                             const KtGeTol &tol = KtGeContext::gTol) const;
    /// Moves param onto the bound that snapOverlapParamType points to.
    void snapOverlapParam(const KtGeCurve3dImp &other, double &param, double otherParam,
                          bool sameDirection, const KtGeTol &tol = KtGeContext::gTol) const;
    /// This curve's parameters of the other curve's end points (markers for missing ends).
    void getOverlapParams(const KtGeCurve3dImp &other, bool flag, double &param1, double &param2,
                          const KtGeTol &tol = KtGeContext::gTol) const;
    /// Replaces points by their convex hull in order from the lowest point; answers the
    /// largest polar angle met while sorting (-DBL_MAX when nothing was compared).
    static double MakeConvexHull(KtArray<KtGePoint2d> &points);
};
