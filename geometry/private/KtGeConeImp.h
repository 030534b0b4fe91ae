// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of the circular cone.
#pragma once

#include "KtGeInterval.h"
#include "KtGePoint3d.h"
#include "KtGeSurfaceImp.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeLinearEnt3dImp;

/// Sine and cosine of the half angle (as passed, not normalised against each other; the sign of
/// the cosine is the normal sense), a non-negative base radius, an angular range, a height
/// interval in length units along the axis from the base centre, a unit axis and a unit
/// reference axis perpendicular to it.
class PVGEOMETRY_EXPORT KtGeConeImp : public KtGeSurfaceImp
{
public:
    /// Half angle -pi/4, base radius 2 about the Y axis, from the base to the apex.
    KtGeConeImp();
    KtGeConeImp(const KtGeConeImp &source);
    KtGeConeImp &operator=(const KtGeConeImp &source);

    // Overrides of the root and surface slots.
    ~KtGeConeImp() override;
    KtGeImpEntity3d *copy() const override;
    /// Scalars and stored height bounds within the point tolerance, axes and centre under tol.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Rigid motions, reflections and uniform scalings move the cone; any other matrix leaves
    /// the object unchanged.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    /// v in (-pi, pi]; v = 0 at the apex height.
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
    bool isClosedInU(const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isClosedInV(const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives) const override;
    /// derivatives is emptied; at the apex the normal is the axis.
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const override;
    /// Onto the ruling through the apex and the point's own parameter point; false when the
    /// point lies behind the apex along it.
    bool project(const KtGePoint3d &point, KtGePoint3d &projected,
                 const KtGeTol &tol = KtGeContext::gTol) const override;

    // Operations of the cone, in slot order.
    virtual double baseRadius() const;
    virtual KtGePoint3d baseCenter() const;
    virtual void getAngles(double &startAngle, double &endAngle) const;
    virtual double halfAngle() const;
    virtual void getHalfAngle(double &cosineAngle, double &sineAngle) const;
    virtual void getHeight(KtGeInterval &height) const;
    virtual double heightAt(double u) const;
    virtual KtGeVector3d axisOfSymmetry() const;
    virtual KtGeVector3d refAxis() const;
    virtual KtGePoint3d apex() const;
    virtual bool isClosed(const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isOuterNormal() const;
    virtual KtGeConeImp &setBaseRadius(double radius);
    virtual KtGeConeImp &setAngles(double startAngle, double endAngle);
    virtual KtGeConeImp &setHeight(const KtGeInterval &height);
    virtual KtGeConeImp &set(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                             double baseRadius, const KtGeVector3d &axisOfSymmetry);
    virtual KtGeConeImp &set(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                             double baseRadius, const KtGeVector3d &axisOfSymmetry,
                             const KtGeVector3d &refAxis, const KtGeInterval &height,
                             double startAngle, double endAngle);
    virtual bool intersectWith(const KtGeLinearEnt3dImp &line, int &numInt, KtGePoint3d &p1,
                               KtGePoint3d &p2, const KtGeTol &tol = KtGeContext::gTol) const;

    /// The u parameter of a height: height / base radius / cosine.
    double ConvertHeight2U(double height) const;
    /// Both bounds converted, [smaller, larger] with tolerance 1e-12.
    KtGeInterval ConvertHeight2U(const KtGeInterval &height) const;

protected:
    double m_dSine;
    double m_dCosine;
    double m_dBaseRadius;
    double m_dStartAngle;
    double m_dEndAngle;
    KtGeInterval m_height;
    KtGeVector3d m_axisOfSymmetry;
    KtGeVector3d m_refAxis;
    KtGePoint3d m_baseCenter;
};
