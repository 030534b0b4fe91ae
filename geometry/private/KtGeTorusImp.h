// Not public: shared by the geometry library, its tests and the libraries built on it.
// Torus implementation.
#pragma once

#include "KtGeEllipArc3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeSurfaceImp.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeLinearEnt3dImp;

/// The spine circle holds the centre, the axis of symmetry (its normal), the reference axis (its
/// major axis), the signed major radius and the v range; the tube radius and the u range are
/// fields. point(u, v) = S(v) + |m| (cos u w + sin u A), S(v) the spine point and w the unit
/// direction from the centre to it (reversed for a lemon).
class PVGEOMETRY_EXPORT KtGeTorusImp : public KtGeSurfaceImp
{
public:
    /// Major radius 1, minor radius 0.5 about the origin, axis (0, 0, 1), reference (1, 0, 0),
    /// both ranges [-pi, pi].
    KtGeTorusImp();
    KtGeTorusImp(const KtGeTorusImp &source);
    KtGeTorusImp &operator=(const KtGeTorusImp &source);

    // Overrides of the surface slots, in slot order.
    ~KtGeTorusImp() override;
    KtGeImpEntity3d *copy() const override;
    /// Same type and normal sense, spine equal under tol, minor radius and u range within the
    /// point tolerance.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Rotations, reflections, translations and uniform scalings; any other transform cannot
    /// keep a torus and leaves it unchanged.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint2d paramOf(const KtGePoint3d &point,
                        const KtGeTol &tol = KtGeContext::gTol) const override;
    /// True when the point lies on the torus within tol and inside the angle ranges (a turn
    /// either way allowed); param then gets paramOf.
    bool isOn(const KtGePoint3d &point, KtGePoint2d &param,
              const KtGeTol &tol = KtGeContext::gTol) const override;
    /// The nearest point of the patch.
    void getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                           const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Distance to the nearest point of the patch.
    double distanceTo(const KtGePoint3d &point,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    void getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const override;
    /// The u range spans a full turn.
    bool isClosedInU(const KtGeTol &tol = KtGeContext::gTol) const override;
    /// The v range spans a full turn.
    bool isClosedInV(const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives) const override;
    /// Derivatives emptied; the unit normal points away from the tube's centre line for an
    /// outer normal.
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const override;

    // Appended in this order.
    virtual double majorRadius() const;
    /// Signed: negated when the normal is reversed.
    virtual double minorRadius() const;
    virtual void getAnglesInU(double &start, double &end) const;
    virtual void getAnglesInV(double &start, double &end) const;
    virtual KtGePoint3d center() const;
    virtual KtGeVector3d axisOfSymmetry() const;
    virtual KtGeVector3d refAxis() const;
    /// minorRadius() not negative.
    virtual bool isOuterNormal() const;
    virtual KtGeTorusImp &setMajorRadius(double radius);
    virtual KtGeTorusImp &setMinorRadius(double radius);
    virtual KtGeTorusImp &setAnglesInU(double start, double end);
    /// By the spine's angle rule: a sweep within [0, 2pi] from the start.
    virtual KtGeTorusImp &setAnglesInV(double start, double end);
    virtual KtGeTorusImp &set(double majorRadius, double minorRadius, const KtGePoint3d &center,
                              const KtGeVector3d &axisOfSymmetry);
    virtual KtGeTorusImp &set(double majorRadius, double minorRadius, const KtGePoint3d &center,
                              const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis,
                              double startAngleU, double endAngleU, double startAngleV,
                              double endAngleV);
    /// Up to four points of the patch on the linear entity, in the order of the quartic's
    /// roots; a root whose point is not on the torus within tol is dropped. Unused points are
    /// (0, 0, 0).
    virtual bool intersectWith(const KtGeLinearEnt3dImp &line, int &intn, KtGePoint3d &p1,
                               KtGePoint3d &p2, KtGePoint3d &p3, KtGePoint3d &p4,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isLemon() const;
    virtual bool isApple() const;
    virtual bool isVortex() const;
    virtual bool isDoughnut() const;
    virtual bool isDegenerate() const;
    virtual bool isHollow() const;

private:
    /// The frame of the quartic: origin C, x the reference axis, z the axis of symmetry.
    KtGeMatrix3d localFrame() const;
    /// The circle of the tube at v (centre S(v), from the outward direction towards the axis
    /// direction) with the given angles.
    KtGeEllipArc3dImp tubeCircle(double v, double start, double end) const;
    /// The parameter of the patch's point nearest to point.
    KtGePoint2d closestParam(const KtGePoint3d &point) const;
    /// Distance from the point to the whole torus surface (both tube circles of its meridian).
    double distanceToTorus(const KtGePoint3d &point) const;
    /// The u and v of param inside the ranges, a turn either way allowed.
    bool isWithinRanges(const KtGePoint2d &param, double uTol) const;

    KtGeEllipArc3dImp m_spine;
    double m_minorRadius;
    double m_startAngleU;
    double m_endAngleU;
};
