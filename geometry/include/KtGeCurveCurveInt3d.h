// The intersections of two 3D curves, seen along a plane normal.
#pragma once

#include "KtGeCurveEnums.h"
#include "KtGeEntity3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeCurve3d;
class KtGeInterval;
class KtGePointOnCurve3d;

/// Type id kCurveCurveInt3d. The curves are shared, not copied: they must outlive the object.
/// The intersection is computed on the first result query and kept. Queries do not test their
/// index: ask numIntPoints (or overlapCount) first.
class PVGEOMETRY_EXPORT KtGeCurveCurveInt3d : public KtGeEntity3d
{
public:
    KtGeCurveCurveInt3d();
    KtGeCurveCurveInt3d(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                        const KtGeVector3d &planeNormal = KtGeVector3d::kIdentity,
                        const KtGeTol &tol = KtGeContext::gTol);
    KtGeCurveCurveInt3d(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                        const KtGeInterval &range1, const KtGeInterval &range2,
                        const KtGeVector3d &planeNormal = KtGeVector3d::kIdentity,
                        const KtGeTol &tol = KtGeContext::gTol);
    KtGeCurveCurveInt3d(const KtGeCurveCurveInt3d &source);
    KtGeCurveCurveInt3d &operator=(const KtGeCurveCurveInt3d &source);

    /// The facade the curve is bound to; null when there is none.
    const KtGeCurve3d *curve1() const;
    const KtGeCurve3d *curve2() const;
    void getIntRanges(KtGeInterval &range1, KtGeInterval &range2) const;
    KtGeVector3d planeNormal() const;
    KtGeTol tolerance() const;

    int numIntPoints() const;
    KtGePoint3d intPoint(int index) const;
    void getIntParams(int index, double &param1, double &param2) const;
    void getPointOnCurve1(int index, KtGePointOnCurve3d &pntOnCrv) const;
    void getPointOnCurve2(int index, KtGePointOnCurve3d &pntOnCrv) const;
    void getIntConfigs(int index, KtGe::KtGeXConfig &config1, KtGe::KtGeXConfig &config2) const;
    bool isTangential(int index) const;
    bool isTransversal(int index) const;
    double intPointTol(int index) const;
    int overlapCount() const;
    /// True: overlap records are not read back.
    bool overlapDirection() const;
    /// Leaves both ranges as they were: overlap records are not read back.
    void getOverlapRanges(int index, KtGeInterval &range1, KtGeInterval &range2) const;

    /// These three change nothing.
    void changeCurveOrder();
    KtGeCurveCurveInt3d &orderWrt1();
    KtGeCurveCurveInt3d &orderWrt2();

    KtGeCurveCurveInt3d &set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                             const KtGeVector3d &planeNormal = KtGeVector3d::kIdentity,
                             const KtGeTol &tol = KtGeContext::gTol);
    KtGeCurveCurveInt3d &set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                             const KtGeInterval &range1, const KtGeInterval &range2,
                             const KtGeVector3d &planeNormal = KtGeVector3d::kIdentity,
                             const KtGeTol &tol = KtGeContext::gTol);
};
