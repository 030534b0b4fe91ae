// Not public: shared by the geometry library, its tests and the libraries built on it.
// A surface and one (u, v) parameter pair on it.
#pragma once

#include "KtGePoint2d.h"
#include "KtGePointEnt3dImp.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeSurfaceImp;

/// The type id is the one the facade sets. The surface is shared, never copied or freed.
class PVGEOMETRY_EXPORT KtGePointOnSurfaceImp : public KtGePointEnt3dImp
{
public:
    /// No surface, parameter (0, 0).
    KtGePointOnSurfaceImp();
    explicit KtGePointOnSurfaceImp(const KtGeSurfaceImp &surface);
    KtGePointOnSurfaceImp(const KtGeSurfaceImp &surface, const KtGePoint2d &param);
    KtGePointOnSurfaceImp(const KtGePointOnSurfaceImp &source);
    KtGePointOnSurfaceImp &operator=(const KtGePointOnSurfaceImp &source);

    // Virtual operations in their fixed slot order, after those of the point-entity base.
    ~KtGePointOnSurfaceImp() override;
    KtGeImpEntity3d *copy() const override;
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint3d point3d() const override;

    virtual const KtGeSurfaceImp *surface() const;
    virtual KtGePoint2d parameter() const;

    /// The surface's point at the parameter; the origin without a surface.
    virtual KtGePoint3d point() const;
    virtual KtGePoint3d point(const KtGePoint2d &param);
    virtual KtGePoint3d point(const KtGeSurfaceImp &surface, const KtGePoint2d &param);

    virtual KtGeVector3d normal() const;
    virtual KtGeVector3d normal(const KtGePoint2d &param);
    virtual KtGeVector3d normal(const KtGeSurfaceImp &surface, const KtGePoint2d &param);

    virtual KtGeVector3d uDeriv(int order) const;
    virtual KtGeVector3d uDeriv(int order, const KtGePoint2d &param);
    virtual KtGeVector3d uDeriv(int order, const KtGeSurfaceImp &surface, const KtGePoint2d &param);

    virtual KtGeVector3d vDeriv(int order) const;
    virtual KtGeVector3d vDeriv(int order, const KtGePoint2d &param);
    virtual KtGeVector3d vDeriv(int order, const KtGeSurfaceImp &surface, const KtGePoint2d &param);

    virtual KtGeVector3d mixedPartial() const;
    virtual KtGeVector3d mixedPartial(const KtGePoint2d &param);
    virtual KtGeVector3d mixedPartial(const KtGeSurfaceImp &surface, const KtGePoint2d &param);

    virtual KtGeVector3d tangentVector(const KtGeVector2d &vec) const;
    virtual KtGeVector3d tangentVector(const KtGeVector2d &vec, const KtGePoint2d &param);
    virtual KtGeVector3d tangentVector(const KtGeVector2d &vec, const KtGeSurfaceImp &surface,
                                       const KtGePoint2d &param);

    virtual KtGeVector2d inverseTangentVector(const KtGeVector3d &vec) const;
    virtual KtGeVector2d inverseTangentVector(const KtGeVector3d &vec, const KtGePoint2d &param);
    virtual KtGeVector2d inverseTangentVector(const KtGeVector3d &vec,
                                              const KtGeSurfaceImp &surface,
                                              const KtGePoint2d &param);

    virtual KtGePointOnSurfaceImp &setSurface(const KtGeSurfaceImp &surface);
    virtual KtGePointOnSurfaceImp &setParameter(const KtGePoint2d &param);

private:
    const KtGeSurfaceImp *m_pSurface; // not owned, may be null
    KtGePoint2d m_param;
};
