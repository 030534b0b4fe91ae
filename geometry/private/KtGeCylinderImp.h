// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of the circular cylinder.
#pragma once

#include "KtGeInterval.h"
#include "KtGePoint3d.h"
#include "KtGeSurfaceImp.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeLinearEnt3dImp;

/// A signed radius (its sign is the normal sense), an angular range, a height interval in length
/// units along the axis from the origin, a unit axis of symmetry and a unit reference axis
/// perpendicular to it.
class PVGEOMETRY_EXPORT KtGeCylinderImp : public KtGeSurfaceImp
{
public:
    /// Radius 2, angles [-pi, pi], unbounded height, axis Y, reference X, origin at the origin.
    KtGeCylinderImp();
    KtGeCylinderImp(const KtGeCylinderImp &source);
    KtGeCylinderImp &operator=(const KtGeCylinderImp &source);

    // Overrides of the root and surface slots.
    ~KtGeCylinderImp() override;
    KtGeImpEntity3d *copy() const override;
    /// Radius field, angles and stored height bounds within the point tolerance; axes and origin
    /// under the global tolerance. The normal-reversed flag is not compared.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Rigid motions, reflections and uniform scalings move the cylinder; any other matrix
    /// would make it something else, so it leaves the object unchanged.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    /// v in (-pi, pi]; a point on the axis gets v = 0.
    KtGePoint2d paramOf(const KtGePoint3d &point,
                        const KtGeTol &tol = KtGeContext::gTol) const override;
    /// On the patch within the point tolerance; param gets the point's parameter with v brought
    /// into the angular range.
    bool isOn(const KtGePoint3d &point, KtGePoint2d &param,
              const KtGeTol &tol = KtGeContext::gTol) const override;
    /// The nearest point of the patch.
    void getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                           const KtGeTol &tol = KtGeContext::gTol) const override;
    void getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const override;
    /// False: the height direction never closes.
    bool isClosedInU(const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isClosedInV(const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives) const override;
    /// derivatives are left as passed.
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const override;
    /// Radial projection at the point's own height; false outside the height interval or on
    /// the axis. The angular range is not consulted.
    bool project(const KtGePoint3d &point, KtGePoint3d &projected,
                 const KtGeTol &tol = KtGeContext::gTol) const override;

    // Operations of the cylinder, in slot order.
    virtual double radius() const;
    virtual KtGePoint3d origin() const;
    virtual void getAngles(double &startAngle, double &endAngle) const;
    virtual void getHeight(KtGeInterval &height) const;
    virtual double heightAt(double u) const;
    virtual KtGeVector3d axisOfSymmetry() const;
    virtual KtGeVector3d refAxis() const;
    virtual bool isOuterNormal() const;
    /// True when end angle - start angle is at least 2 pi.
    virtual bool isClosed(const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGeCylinderImp &setRadius(double radius);
    virtual KtGeCylinderImp &setAngles(double startAngle, double endAngle);
    virtual KtGeCylinderImp &setHeight(const KtGeInterval &height);
    virtual KtGeCylinderImp &set(double radius, const KtGePoint3d &origin,
                                 const KtGeVector3d &axisOfSymmetry);
    virtual KtGeCylinderImp &set(double radius, const KtGePoint3d &origin,
                                 const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis,
                                 const KtGeInterval &height, double startAngle, double endAngle);
    virtual bool intersectWith(const KtGeLinearEnt3dImp &line, int &numInt, KtGePoint3d &p1,
                               KtGePoint3d &p2, const KtGeTol &tol = KtGeContext::gTol) const;

    /// The radius field becomes |r| (true) or -|r| (false); the normal-reversed flag stays.
    void setIsOuterNormal(bool isOuterNormal);

protected:
    double m_dRadius;
    double m_dStartAngle;
    double m_dEndAngle;
    KtGeInterval m_height;
    KtGeVector3d m_axisOfSymmetry;
    KtGeVector3d m_refAxis;
    KtGePoint3d m_origin;
};
