// A surface and one (u, v) parameter pair on it.
#include "KtGePointOnSurfaceImp.h"

#include "KtGeSurfaceImp.h"

// Keeps a pointer to a surface and one parameter pair, and evaluates the surface there whenever a
// point is asked for. Nothing is cached, so a change to the surface shows up in the next call. The
// surface is not owned and must outlive this object and its copies. Query overloads that take a
// parameter or a surface store it before forwarding to the const form, so they also move the
// position that later calls see.
KtGePointOnSurfaceImp::KtGePointOnSurfaceImp() : m_pSurface(nullptr), m_param(0.0, 0.0) {}

KtGePointOnSurfaceImp::KtGePointOnSurfaceImp(const KtGeSurfaceImp &surface)
    : m_pSurface(&surface), m_param(0.0, 0.0)
{}

KtGePointOnSurfaceImp::KtGePointOnSurfaceImp(const KtGeSurfaceImp &surface,
                                             const KtGePoint2d &param)
    : m_pSurface(&surface), m_param(param)
{}

KtGePointOnSurfaceImp::KtGePointOnSurfaceImp(const KtGePointOnSurfaceImp &source) = default;

KtGePointOnSurfaceImp &
KtGePointOnSurfaceImp::operator=(const KtGePointOnSurfaceImp &source) = default;

KtGePointOnSurfaceImp::~KtGePointOnSurfaceImp() = default;

// The caller owns the new object, but it points to the same surface as this one; the surface
// itself is not duplicated.
KtGeImpEntity3d *KtGePointOnSurfaceImp::copy() const
{
    return new KtGePointOnSurfaceImp(*this);
}

bool KtGePointOnSurfaceImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (type() != other.type())
        return false;
    const auto *pos = dynamic_cast<const KtGePointOnSurfaceImp *>(&other);
    // The stored numbers are compared, not the points they lead to. Two pairs a full period apart
    // on a closed surface therefore count as different.
    if (!pos || !m_param.isEqualTo(pos->m_param, tol))
        return false;
    // Handles missing surfaces before the dereference below: two objects without a surface are
    // equal, one with and one without are not.
    if (!m_pSurface || !pos->m_pSurface)
        return m_pSurface == pos->m_pSurface;
    // The surfaces are compared under the global tolerance whatever the caller passed.
    return m_pSurface->isEqualTo(*pos->m_pSurface, KtGeContext::gTol);
}

// The matrix is ignored, because the position is not stored here: it follows from the surface, and
// the parameter pair stays the same when that surface is transformed.
KtGeImpEntity3d &KtGePointOnSurfaceImp::transformBy(const KtGeMatrix3d &)
{
    return *this;
}

// Tests against the single point at the current parameter, not against the whole surface. Without
// a surface, that point is the origin.
bool KtGePointOnSurfaceImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return point3d().isEqualTo(point, tol);
}

KtGePoint3d KtGePointOnSurfaceImp::point3d() const
{
    return point();
}

const KtGeSurfaceImp *KtGePointOnSurfaceImp::surface() const
{
    return m_pSurface;
}

KtGePoint2d KtGePointOnSurfaceImp::parameter() const
{
    return m_param;
}

KtGePoint3d KtGePointOnSurfaceImp::point() const
{
    // The origin stands in for a missing surface and cannot be told apart from a real point there;
    // surface() returning null tells the two cases apart.
    if (!m_pSurface)
        return KtGePoint3d::kOrigin;
    return m_pSurface->evalPoint(m_param);
}

KtGePoint3d KtGePointOnSurfaceImp::point(const KtGePoint2d &param)
{
    // The store has to come first, because point() reads m_param. The new value remains after the
    // call and parameter() returns it.
    m_param = param;
    return point();
}

KtGePoint3d KtGePointOnSurfaceImp::point(const KtGeSurfaceImp &surface, const KtGePoint2d &param)
{
    // Only the address is kept, so a temporary surface must not be passed: the pointer would
    // dangle once the call expression ends.
    m_pSurface = &surface;
    m_param = param;
    return point();
}

// The differential queries are not evaluated: every form answers the zero vector after storing
// what it was given.

KtGeVector3d KtGePointOnSurfaceImp::normal() const
{
    return KtGeVector3d::kIdentity;
}

KtGeVector3d KtGePointOnSurfaceImp::normal(const KtGePoint2d &param)
{
    // The result does not depend on this value, but later calls do: after normal(param), point()
    // evaluates at the new pair.
    m_param = param;
    return normal();
}

KtGeVector3d KtGePointOnSurfaceImp::normal(const KtGeSurfaceImp &surface, const KtGePoint2d &param)
{
    m_pSurface = &surface;
    m_param = param;
    return normal();
}

// The order is not looked at, so zero, negative and high orders get the same answer.
KtGeVector3d KtGePointOnSurfaceImp::uDeriv(int) const
{
    return KtGeVector3d::kIdentity;
}

KtGeVector3d KtGePointOnSurfaceImp::uDeriv(int order, const KtGePoint2d &param)
{
    m_param = param;
    return uDeriv(order);
}

KtGeVector3d KtGePointOnSurfaceImp::uDeriv(int order, const KtGeSurfaceImp &surface,
                                           const KtGePoint2d &param)
{
    // Surface and parameter are replaced together, so the new pair is never read against the
    // previous surface.
    m_pSurface = &surface;
    m_param = param;
    return uDeriv(order);
}

KtGeVector3d KtGePointOnSurfaceImp::vDeriv(int) const
{
    return KtGeVector3d::kIdentity;
}

KtGeVector3d KtGePointOnSurfaceImp::vDeriv(int order, const KtGePoint2d &param)
{
    m_param = param;
    return vDeriv(order);
}

KtGeVector3d KtGePointOnSurfaceImp::vDeriv(int order, const KtGeSurfaceImp &surface,
                                           const KtGePoint2d &param)
{
    m_pSurface = &surface;
    m_param = param;
    return vDeriv(order);
}

KtGeVector3d KtGePointOnSurfaceImp::mixedPartial() const
{
    return KtGeVector3d::kIdentity;
}

KtGeVector3d KtGePointOnSurfaceImp::mixedPartial(const KtGePoint2d &param)
{
    m_param = param;
    return mixedPartial();
}

KtGeVector3d KtGePointOnSurfaceImp::mixedPartial(const KtGeSurfaceImp &surface,
                                                 const KtGePoint2d &param)
{
    m_pSurface = &surface;
    m_param = param;
    return mixedPartial();
}

// The direction is ignored as well; a zero result here says nothing about the vector passed in.
KtGeVector3d KtGePointOnSurfaceImp::tangentVector(const KtGeVector2d &) const
{
    return KtGeVector3d::kIdentity;
}

KtGeVector3d KtGePointOnSurfaceImp::tangentVector(const KtGeVector2d &vec, const KtGePoint2d &param)
{
    m_param = param;
    return tangentVector(vec);
}

KtGeVector3d KtGePointOnSurfaceImp::tangentVector(const KtGeVector2d &vec,
                                                  const KtGeSurfaceImp &surface,
                                                  const KtGePoint2d &param)
{
    m_pSurface = &surface;
    m_param = param;
    return tangentVector(vec);
}

KtGeVector2d KtGePointOnSurfaceImp::inverseTangentVector(const KtGeVector3d &) const
{
    // The answer lives in parameter space, hence a 2D zero pair where the other queries give a 3D
    // vector.
    return KtGeVector2d(0.0, 0.0);
}

KtGeVector2d KtGePointOnSurfaceImp::inverseTangentVector(const KtGeVector3d &vec,
                                                         const KtGePoint2d &param)
{
    m_param = param;
    return inverseTangentVector(vec);
}

KtGeVector2d KtGePointOnSurfaceImp::inverseTangentVector(const KtGeVector3d &vec,
                                                         const KtGeSurfaceImp &surface,
                                                         const KtGePoint2d &param)
{
    m_pSurface = &surface;
    m_param = param;
    return inverseTangentVector(vec);
}

// The parameter pair is kept, so it is now read in the new surface's parameterisation and will
// generally give a different point.
KtGePointOnSurfaceImp &KtGePointOnSurfaceImp::setSurface(const KtGeSurfaceImp &surface)
{
    m_pSurface = &surface;
    return *this;
}

// The pair is stored without a check against the surface's parameter range.
KtGePointOnSurfaceImp &KtGePointOnSurfaceImp::setParameter(const KtGePoint2d &param)
{
    m_param = param;
    return *this;
}
