// The intersections of two 2D curves.
#pragma once

#include "KtGeCurveEnums.h"
#include "KtGeEntity2d.h"
#include "KtGePoint2d.h"
#include "PvGeometryExport.h"

class KtGeCurve2d;
class KtGeInterval;
class KtGePointOnCurve2d;

/// Type id kCurveCurveInt2d; runs on the 3D intersection implementation. The curves are shared,
/// not copied: they must outlive the object. The intersection is computed on the first result
/// query and kept. Queries do not test their index: ask numIntPoints (or overlapCount) first.
class PVGEOMETRY_EXPORT KtGeCurveCurveInt2d : public KtGeEntity2d
{
public:
    KtGeCurveCurveInt2d();
    /// The plane normal is the zero vector.
    KtGeCurveCurveInt2d(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                        const KtGeTol &tol = KtGeContext::gTol);
    KtGeCurveCurveInt2d(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                        const KtGeInterval &range1, const KtGeInterval &range2,
                        const KtGeTol &tol = KtGeContext::gTol);
    KtGeCurveCurveInt2d(const KtGeCurveCurveInt2d &source);
    KtGeCurveCurveInt2d &operator=(const KtGeCurveCurveInt2d &source);

    /// The facade the curve is bound to; null when there is none.
    const KtGeCurve2d *curve1() const;
    const KtGeCurve2d *curve2() const;
    void getIntRanges(KtGeInterval &range1, KtGeInterval &range2) const;
    KtGeTol tolerance() const;

    int numIntPoints() const;
    KtGePoint2d intPoint(int index) const;
    void getIntParams(int index, double &param1, double &param2) const;
    void getPointOnCurve1(int index, KtGePointOnCurve2d &pntOnCrv) const;
    void getPointOnCurve2(int index, KtGePointOnCurve2d &pntOnCrv) const;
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
    KtGeCurveCurveInt2d &orderWrt1();
    KtGeCurveCurveInt2d &orderWrt2();

    /// The plane normal becomes +Z.
    KtGeCurveCurveInt2d &set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                             const KtGeTol &tol = KtGeContext::gTol);
    KtGeCurveCurveInt2d &set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                             const KtGeInterval &range1, const KtGeInterval &range2,
                             const KtGeTol &tol = KtGeContext::gTol);
};
