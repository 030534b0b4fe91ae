// Implementations of the curve/surface and surface/surface intersection results (private).
#pragma once

#include "KtGeImpEntity3d.h"
#include "KtGeIntersectEnums.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"

class KtGeCurve3dImp;
class KtGePointOnCurve3dImp;
class KtGePointOnSurfaceImp;
class KtGeSurfaceImp;

/// A curve and a surface (not owned) and a tolerance; nothing is computed, so there are no
/// results and the out-parameters of the queries are left untouched.
class KtGeCurveSurfIntImp : public KtGeImpEntity3d
{
public:
    KtGeCurveSurfIntImp();
    KtGeCurveSurfIntImp(const KtGeCurve3dImp &curve, const KtGeSurfaceImp &surface,
                        const KtGeTol &tol = KtGeContext::gTol);
    KtGeCurveSurfIntImp(const KtGeCurveSurfIntImp &source);
    KtGeCurveSurfIntImp &operator=(const KtGeCurveSurfIntImp &source);

    // Virtual operations in their fixed slot order, after those of the entity root.
    ~KtGeCurveSurfIntImp() override;
    KtGeImpEntity3d *copy() const override;
    /// Same type and pairwise equal operands under tol; the tolerances take no part.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Does nothing.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    /// False.
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;

    virtual const KtGeCurve3dImp *curve() const;
    virtual const KtGeSurfaceImp *surface() const;
    virtual KtGeTol tolerance() const;
    virtual int numIntPoints(KtGe::KtGeIntersectError &error) const;
    virtual KtGePoint3d intPoint(int index, KtGe::KtGeIntersectError &error) const;
    virtual void getIntParams(int index, double &curveParam, KtGePoint2d &surfaceParams,
                              KtGe::KtGeIntersectError &error) const;
    virtual void getPointOnCurve(int index, KtGePointOnCurve3dImp &pointOnCurve,
                                 KtGe::KtGeIntersectError &error) const;
    virtual void getPointOnSurface(int index, KtGePointOnSurfaceImp &pointOnSurface,
                                   KtGe::KtGeIntersectError &error) const;
    virtual void getIntConfigs(int index, KtGe::csiConfig &lower, KtGe::csiConfig &higher,
                               bool &smoothCross, KtGe::KtGeIntersectError &error) const;
    virtual KtGeCurveSurfIntImp &set(const KtGeCurve3dImp &curve, const KtGeSurfaceImp &surface,
                                     const KtGeTol &tol = KtGeContext::gTol);

private:
    const KtGeCurve3dImp *m_pCurve;
    const KtGeSurfaceImp *m_pSurface;
    KtGeTol m_tol;
};

/// Two surfaces (not owned) and a tolerance; nothing is computed, so there are no results and
/// the out-parameters of the queries are left untouched.
class KtGeSurfSurfIntImp : public KtGeImpEntity3d
{
public:
    KtGeSurfSurfIntImp();
    KtGeSurfSurfIntImp(const KtGeSurfaceImp &surface1, const KtGeSurfaceImp &surface2,
                       const KtGeTol &tol = KtGeContext::gTol);
    KtGeSurfSurfIntImp(const KtGeSurfSurfIntImp &source);
    KtGeSurfSurfIntImp &operator=(const KtGeSurfSurfIntImp &source);

    // Virtual operations in their fixed slot order, after those of the entity root.
    ~KtGeSurfSurfIntImp() override;
    KtGeImpEntity3d *copy() const override;
    /// Same type and pairwise equal surfaces under tol; the tolerances take no part.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Does nothing.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    /// False.
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;

    virtual const KtGeSurfaceImp *surface1() const;
    virtual const KtGeSurfaceImp *surface2() const;
    virtual KtGeTol tolerance() const;
    virtual int numResults(KtGe::KtGeIntersectError &error) const;
    /// Null; a result would be a new curve that the caller owns.
    virtual KtGeCurve3dImp *intCurve(int index, bool isExternal,
                                     KtGe::KtGeIntersectError &error) const;
    virtual KtGeCurve3dImp *intParamCurve(int index, bool isExternal, bool isFirst,
                                          KtGe::KtGeIntersectError &error) const;
    virtual KtGePoint3d intPoint(int index, KtGe::KtGeIntersectError &error) const;
    virtual void getIntPointParams(int index, KtGePoint2d &params1, KtGePoint2d &params2,
                                   KtGe::KtGeIntersectError &error) const;
    virtual void getIntConfigs(int index, KtGe::ssiConfig &surf1Left, KtGe::ssiConfig &surf1Right,
                               KtGe::ssiConfig &surf2Left, KtGe::ssiConfig &surf2Right,
                               KtGe::ssiType &intType, int &dim,
                               KtGe::KtGeIntersectError &error) const;
    virtual int getDimension(int index, KtGe::KtGeIntersectError &error) const;
    virtual KtGe::ssiType getType(int index, KtGe::KtGeIntersectError &error) const;
    virtual KtGeSurfSurfIntImp &set(const KtGeSurfaceImp &surface1, const KtGeSurfaceImp &surface2,
                                    const KtGeTol &tol = KtGeContext::gTol);

private:
    const KtGeSurfaceImp *m_pSurface1;
    const KtGeSurfaceImp *m_pSurface2;
    KtGeTol m_tol;
};
