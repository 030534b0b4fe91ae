// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of offset surfaces.
#pragma once

#include "KtGeSurfaceImp.h"
#include "PvGeometryExport.h"

/// The base surface's point moved by the distance along the base's unit normal. Without a base
/// surface the queries give neutral answers: the origin, false, nothing written.
class PVGEOMETRY_EXPORT KtGeOffsetSurfaceImp : public KtGeSurfaceImp
{
public:
    /// No base surface, distance 0.
    KtGeOffsetSurfaceImp();
    /// With a base and makeCopy the base is a private copy; otherwise the pointer is borrowed.
    KtGeOffsetSurfaceImp(KtGeSurfaceImp *baseSurface, double offsetDist, bool makeCopy);
    /// The copy owns a copy of an owned base and borrows a borrowed one.
    KtGeOffsetSurfaceImp(const KtGeOffsetSurfaceImp &source);
    /// Always ends owning a copy of the source's base.
    KtGeOffsetSurfaceImp &operator=(const KtGeOffsetSurfaceImp &source);

    // Surface operations, in the surface base's slot order.
    ~KtGeOffsetSurfaceImp() override;
    KtGeImpEntity3d *copy() const override;
    /// Same type, bases equal under the global tolerance, distances within the point tolerance
    /// of tol, and the same ownership.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// The base is transformed in place, also a borrowed one; the distance is scaled.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    /// The base surface's parameter of the point: the foot of a normal is shared by the base
    /// and its offset.
    KtGePoint2d paramOf(const KtGePoint3d &point,
                        const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeSurfaceImp::isOn;
    bool isOn(const KtGePoint3d &point, KtGePoint2d &param,
              const KtGeTol &tol = KtGeContext::gTol) const override;
    void getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                           const KtGeTol &tol = KtGeContext::gTol) const override;
    void getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const override;
    bool isClosedInU(const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isClosedInV(const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param) const override;
    using KtGeSurfaceImp::evalPoint;
    /// The offset point and the base's unit normal; derivatives are not produced and the array
    /// is left as passed.
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const override;

    // Offset-surface operations, in slot order.
    /// False, whatever the base is.
    virtual bool isPlane() const;
    virtual bool isBoundedPlane() const;
    virtual bool isSphere() const;
    virtual bool isCylinder() const;
    virtual bool isCone() const;
    virtual bool isEllipCylinder() const;
    virtual bool isEllipCone() const;
    virtual bool isTorus() const;
    /// A copy of the base (the caller owns it) and true; null and false without a base.
    virtual bool getSurface(KtGeSurfaceImp *&surface) const;
    /// The base pointer itself, possibly null.
    virtual void getConstructionSurface(KtGeSurfaceImp *&base) const;
    virtual double offsetDist() const;
    virtual KtGeOffsetSurfaceImp &set(KtGeSurfaceImp *baseSurface, double offsetDist,
                                      bool makeCopy);

    bool isOwnerOfSurface() const { return m_bOwnsBase; }

private:
    void replaceBase(KtGeSurfaceImp *newBase, bool owns);

    KtGeSurfaceImp *m_pBase; // may be null
    bool m_bOwnsBase;
    double m_offsetDist;
};
