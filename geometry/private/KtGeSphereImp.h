// Not public: shared by the geometry library, its tests and the libraries built on it.
// Sphere implementation.
#pragma once

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeSurfaceImp.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeLinearEnt3dImp;

/// point(u, v) = C + |r| (cos u cos v R + sin u N - cos u sin v E) with E = R × N: u is the
/// latitude, v the longitude about N from R. The radius field's sign is the normal sense.
class PVGEOMETRY_EXPORT KtGeSphereImp : public KtGeSurfaceImp
{
public:
    /// Radius 1 at the origin, north (0, 1, 0), reference (1, 0, 0), u in [-pi/2, pi/2],
    /// v in [-pi, pi].
    KtGeSphereImp();
    KtGeSphereImp(const KtGeSphereImp &source);
    KtGeSphereImp &operator=(const KtGeSphereImp &source);

    // Overrides of the surface slots, in slot order.
    ~KtGeSphereImp() override;
    KtGeImpEntity3d *copy() const override;
    /// Radius field and angles within the point tolerance, centre and axes under tol.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Rotations, reflections, translations and uniform scalings; any other transform cannot
    /// keep a sphere and leaves it unchanged.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    /// The latitude in [-pi/2, pi/2] and the longitude in (-pi, pi]; 0 at a pole. tol is unused.
    KtGePoint2d paramOf(const KtGePoint3d &point,
                        const KtGeTol &tol = KtGeContext::gTol) const override;
    /// True when the point lies on the sphere within tol and inside the angle ranges; param
    /// then gets its parameter (longitude moved by a turn into the range when needed).
    bool isOn(const KtGePoint3d &point, KtGePoint2d &param,
              const KtGeTol &tol = KtGeContext::gTol) const override;
    /// The nearest point of the patch.
    void getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                           const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Distance to the nearest point of the patch.
    double distanceTo(const KtGePoint3d &point,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    void getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const override;
    /// False.
    bool isClosedInU(const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isClosedInV(const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives) const override;
    /// Derivatives emptied; the unit normal points away from the centre for an outer normal.
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const override;

    // Appended in this order.
    /// Signed: negated when the normal is reversed.
    virtual double radius() const;
    virtual KtGePoint3d center() const;
    virtual void getAnglesInU(double &start, double &end) const;
    virtual void getAnglesInV(double &start, double &end) const;
    virtual KtGeVector3d northAxis() const;
    virtual KtGeVector3d refAxis() const;
    virtual KtGePoint3d northPole() const;
    virtual KtGePoint3d southPole() const;
    /// radius() strictly positive.
    virtual bool isOuterNormal() const;
    /// isClosedInV.
    virtual bool isClosed(const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGeSphereImp &setRadius(double radius);
    virtual KtGeSphereImp &setAnglesInU(double start, double end);
    virtual KtGeSphereImp &setAnglesInV(double start, double end);
    virtual KtGeSphereImp &set(double radius, const KtGePoint3d &center);
    /// Both axes only normalised; the angles stored as passed.
    virtual KtGeSphereImp &set(double radius, const KtGePoint3d &center,
                               const KtGeVector3d &northAxis, const KtGeVector3d &refAxis,
                               double startAngleU, double endAngleU, double startAngleV,
                               double endAngleV);
    /// Crossings of the whole sphere that the linear entity reaches; p1 is the one farther along
    /// its direction. p1 and p2 are not reset.
    virtual bool intersectWith(const KtGeLinearEnt3dImp &line, int &intn, KtGePoint3d &p1,
                               KtGePoint3d &p2, const KtGeTol &tol = KtGeContext::gTol) const;

private:
    /// The frame of the parameterisation: origin C, axes R, N, R × N.
    KtGeMatrix3d coordSystem() const;
    /// The parameter of the patch's point nearest to point.
    KtGePoint2d closestParam(const KtGePoint3d &point) const;

    double m_radius;
    double m_startAngleU;
    double m_endAngleU;
    double m_startAngleV;
    double m_endAngleV;
    KtGePoint3d m_center;
    KtGeVector3d m_northAxis;
    KtGeVector3d m_refAxis;
};
