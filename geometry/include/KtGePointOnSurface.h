// A surface together with one (u, v) parameter pair on it.
#pragma once

#include "KtGePoint2d.h"
#include "KtGePointEnt3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeSurface;

/// Type id kPointOnSurface. The surface is shared, never copied or freed: the caller keeps it
/// alive while the point refers to it. Derivatives, normals and tangents are not evaluated
/// here: they answer zero vectors.
class PVGEOMETRY_EXPORT KtGePointOnSurface : public KtGePointEnt3d
{
public:
    /// No surface, parameter (0, 0).
    KtGePointOnSurface();
    explicit KtGePointOnSurface(const KtGeSurface &surface);
    KtGePointOnSurface(const KtGeSurface &surface, const KtGePoint2d &param);
    KtGePointOnSurface(const KtGePointOnSurface &source);
    KtGePointOnSurface &operator=(const KtGePointOnSurface &source);

    /// Always null: the facade does not hand out the surface it refers to.
    const KtGeSurface *surface() const;
    KtGePoint2d parameter() const;

    /// The surface's point at the parameter; the origin without a surface.
    KtGePoint3d point() const;
    KtGePoint3d point(const KtGePoint2d &param);
    KtGePoint3d point(const KtGeSurface &surface, const KtGePoint2d &param);

    KtGeVector3d normal() const;
    KtGeVector3d normal(const KtGePoint2d &param);
    KtGeVector3d normal(const KtGeSurface &surface, const KtGePoint2d &param);

    KtGeVector3d uDeriv(int order) const;
    KtGeVector3d uDeriv(int order, const KtGePoint2d &param);
    KtGeVector3d uDeriv(int order, const KtGeSurface &surface, const KtGePoint2d &param);

    KtGeVector3d vDeriv(int order) const;
    KtGeVector3d vDeriv(int order, const KtGePoint2d &param);
    KtGeVector3d vDeriv(int order, const KtGeSurface &surface, const KtGePoint2d &param);

    KtGeVector3d mixedPartial() const;
    KtGeVector3d mixedPartial(const KtGePoint2d &param);
    KtGeVector3d mixedPartial(const KtGeSurface &surface, const KtGePoint2d &param);

    KtGeVector3d tangentVector(const KtGeVector2d &vec) const;
    KtGeVector3d tangentVector(const KtGeVector2d &vec, const KtGePoint2d &param);
    KtGeVector3d tangentVector(const KtGeVector2d &vec, const KtGeSurface &surface,
                               const KtGePoint2d &param);

    KtGeVector2d inverseTangentVector(const KtGeVector3d &vec) const;
    KtGeVector2d inverseTangentVector(const KtGeVector3d &vec, const KtGePoint2d &param);
    KtGeVector2d inverseTangentVector(const KtGeVector3d &vec, const KtGeSurface &surface,
                                      const KtGePoint2d &param);

    KtGePointOnSurface &setSurface(const KtGeSurface &surface);
    KtGePointOnSurface &setParameter(const KtGePoint2d &param);
};
