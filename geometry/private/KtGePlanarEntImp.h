// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of every flat surface: origin, two parameter axes, a normal and an envelope.
#pragma once

#include "KtGeInterval.h"
#include "KtGeSurfaceImp.h"
#include "PvGeometryExport.h"

class KtGeLinearEnt3dImp;

/// The point at (u, v) is origin + u * uAxis + v * vAxis. The orientation lives in the stored
/// normal, not in the surface base's reversed flag. Every setter stores a unit normal, except the
/// origin-and-normal constructor, which keeps the normal as given.
class PVGEOMETRY_EXPORT KtGePlanarEntImp : public KtGeSurfaceImp
{
public:
    /// Everything zero, both envelopes unbounded.
    KtGePlanarEntImp();
    KtGePlanarEntImp(const KtGePlanarEntImp &source);
    /// Origin and normal exactly as given, axes zero: enough for distances, projections and
    /// mirroring.
    KtGePlanarEntImp(const KtGePoint3d &origin, const KtGeVector3d &normal);
    KtGePlanarEntImp &operator=(const KtGePlanarEntImp &source);

    // Surface operations, in the surface base's slot order.
    ~KtGePlanarEntImp() override;
    bool isKindOf(KtGe::EntityId id) const override;
    using KtGeSurfaceImp::isKindOf;
    KtGeImpEntity3d *copy() const override;
    /// Same type, origins under the point tolerance, the three vectors under tol; envelopes are
    /// not compared.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Origin and axes are transformed; the normal follows the orientation of the image.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    using KtGeSurfaceImp::isOn;
    /// |signed distance| <= point tolerance; the envelope is not consulted.
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint2d paramOf(const KtGePoint3d &point,
                        const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint3d closestPointTo(const KtGePoint3d &point,
                               const KtGeTol &tol = KtGeContext::gTol) const override;
    /// True when the stored normal differs from unit(uAxis x vAxis).
    bool isNormalReversed() const override;
    /// Negates the stored normal; the axes stay.
    KtGeSurfaceImp &reverseNormal() override;
    void getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const override;
    bool isClosedInU(const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isClosedInV(const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeSurfaceImp::evalPoint;
    KtGePoint3d evalPoint(const KtGePoint2d &param) const override;
    /// The derivative array is emptied; normal is the unit stored normal.
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const override;
    /// Orthogonal projection; always true.
    bool project(const KtGePoint3d &point, KtGePoint3d &projected,
                 const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Sets the first four entries, which must be linear entities, to the edges of the
    /// envelope rectangle; answers the number of edges written.
    int boundary(KtArray<KtGeCurve3dImp *> &curves) const override;

    // Planar operations, in slot order.
    /// The point is written even when the line does not reach the plane (false).
    virtual bool intersectWith(const KtGeLinearEnt3dImp &line, KtGePoint3d &point,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    /// False, line untouched, for parallel planes.
    virtual bool intersectWith(const KtGePlanarEntImp &other, KtGeLinearEnt3dImp &line,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGePoint3d closestPointToLinearEnt(const KtGeLinearEnt3dImp &line,
                                                KtGePoint3d &pointOnLine,
                                                const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGePoint3d closestPointToPlanarEnt(const KtGePlanarEntImp &other,
                                                KtGePoint3d &pointOnOther,
                                                const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isParallelTo(const KtGeLinearEnt3dImp &line,
                              const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isParallelTo(const KtGePlanarEntImp &other,
                              const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isPerpendicularTo(const KtGeLinearEnt3dImp &line,
                                   const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isPerpendicularTo(const KtGePlanarEntImp &other,
                                   const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isCoplanarTo(const KtGePlanarEntImp &other,
                              const KtGeTol &tol = KtGeContext::gTol) const;
    virtual void get(KtGePoint3d &origin, KtGeVector3d &uAxis, KtGeVector3d &vAxis) const;
    /// (origin + uAxis, origin, origin + vAxis).
    virtual void get(KtGePoint3d &p1, KtGePoint3d &p2, KtGePoint3d &p3) const;
    virtual KtGePoint3d pointOnPlane() const;
    /// The stored normal made unit.
    virtual KtGeVector3d normal() const;
    /// a x + b y + c z + d = 0 with (a, b, c) the stored normal.
    virtual void getCoefficients(double &a, double &b, double &c, double &d) const;
    virtual void getCoordSystem(KtGePoint3d &origin, KtGeVector3d &axis1,
                                KtGeVector3d &axis2) const;
    virtual void setEnvelope(const KtGeInterval &intrvlU, const KtGeInterval &intrvlV);
    virtual double signedDistanceTo(const KtGePoint3d &point) const;
    /// False, projected untouched, when direction is parallel to the plane.
    virtual bool project(const KtGePoint3d &point, const KtGeVector3d &direction,
                         KtGePoint3d &projected, const KtGeTol &tol = KtGeContext::gTol) const;

    // Setters shared by planes and bounded planes; the envelopes are kept.
    KtGePlanarEntImp &set(const KtGePoint3d &origin, const KtGeVector3d &normal);
    KtGePlanarEntImp &set(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3);
    KtGePlanarEntImp &set(double a, double b, double c, double d);
    KtGePlanarEntImp &set(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                          const KtGeVector3d &vAxis);

    KtGePoint3d evalPoint(double u, double v) const;
    void unbound();
    bool isWithinBounds(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    /// Nearest point on the edges of the envelope rectangle.
    KtGePoint3d closestPointToBoundary(const KtGePoint3d &point,
                                       const KtGeTol &tol = KtGeContext::gTol) const;

protected:
    KtGePoint3d m_origin;
    KtGeVector3d m_uAxis;
    KtGeVector3d m_vAxis;
    KtGeVector3d m_normal;
    KtGeInterval m_envelopeU;
    KtGeInterval m_envelopeV;
};
