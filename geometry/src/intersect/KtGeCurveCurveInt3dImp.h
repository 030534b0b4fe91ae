// The shared implementation of the 2D and 3D curve/curve intersection facades (private).
#pragma once

#include "KtGeCurveIntData.h"
#include "KtGeImpEntity3d.h"
#include "KtGeInterval.h"
#include "KtGeVector3d.h"

class KtGeCurve3dImp;
class KtGePointOnCurve3dImp;

/// Two curves (not owned; they must outlive the object), their ranges, the projection normal and
/// a tolerance; the intersection is computed by curve 1's intersectWith on the first result
/// query and cached. The ranges are stored but do not restrict the result.
class KtGeCurveCurveInt3dImp : public KtGeImpEntity3d
{
public:
    /// No curves, unbounded ranges, zero normal, global tolerance, nothing computed.
    KtGeCurveCurveInt3dImp();
    KtGeCurveCurveInt3dImp(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2,
                           const KtGeVector3d &planeNormal, const KtGeTol &tol = KtGeContext::gTol);
    KtGeCurveCurveInt3dImp(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2,
                           const KtGeInterval &range1, const KtGeInterval &range2,
                           const KtGeVector3d &planeNormal, const KtGeTol &tol = KtGeContext::gTol);
    /// Everything, results included; the curves are shared.
    KtGeCurveCurveInt3dImp(const KtGeCurveCurveInt3dImp &source);
    KtGeCurveCurveInt3dImp &operator=(const KtGeCurveCurveInt3dImp &source);

    // Virtual operations in their fixed slot order, after those of the entity root.
    ~KtGeCurveCurveInt3dImp() override;
    /// Own type; with the dimension check kCurveCurveInt3d/2d follow the 3D flag, without it
    /// both are true; other ids go to the root.
    bool isKindOf(KtGe::EntityId id, bool checkDimension) const override;
    using KtGeImpEntity3d::isKindOf;
    KtGeImpEntity3d *copy() const override;
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Does nothing.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    /// False.
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;

    virtual const KtGeCurve3dImp *curve1() const;
    virtual const KtGeCurve3dImp *curve2() const;
    virtual void getIntRanges(KtGeInterval &range1, KtGeInterval &range2) const;
    virtual KtGeVector3d planeNormal() const;
    virtual KtGeTol tolerance() const;
    virtual int numIntPoints() const;
    virtual KtGePoint3d intPoint(int index) const;
    virtual void getIntParams(int index, double &param1, double &param2) const;
    virtual void getPointOnCurve1(int index, KtGePointOnCurve3dImp &pntOnCrv) const;
    virtual void getPointOnCurve2(int index, KtGePointOnCurve3dImp &pntOnCrv) const;
    virtual void getIntConfigs(int index, KtGe::KtGeXConfig &config1,
                               KtGe::KtGeXConfig &config2) const;
    virtual bool isTangential(int index) const;
    virtual bool isTransversal(int index) const;
    virtual double intPointTol(int index) const;
    virtual int overlapCount() const;
    virtual bool overlapDirection() const;
    virtual void getOverlapRanges(int index, KtGeInterval &range1, KtGeInterval &range2) const;
    virtual void changeCurveOrder();
    virtual KtGeCurveCurveInt3dImp &orderWrt1();
    virtual KtGeCurveCurveInt3dImp &orderWrt2();
    virtual KtGeCurveCurveInt3dImp &set(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2,
                                        const KtGeVector3d &planeNormal,
                                        const KtGeTol &tol = KtGeContext::gTol);
    virtual KtGeCurveCurveInt3dImp &set(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2,
                                        const KtGeInterval &range1, const KtGeInterval &range2,
                                        const KtGeVector3d &planeNormal,
                                        const KtGeTol &tol = KtGeContext::gTol);

private:
    /// Runs the intersection once.
    void intersectCurves() const;

    const KtGeCurve3dImp *m_pCurve1; // not owned
    const KtGeCurve3dImp *m_pCurve2; // not owned
    KtGeInterval m_range1;
    KtGeInterval m_range2;
    KtGeVector3d m_planeNormal;
    KtGeTol m_tol;
    mutable bool m_bComputed;
    mutable KtGeCurveIntData m_data;
};
