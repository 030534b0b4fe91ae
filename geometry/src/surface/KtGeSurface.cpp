// Surface facade: every operation forwards to the implementation.
#include "KtGeSurface.h"

#include "KtGeFacadeBinding.h"
#include "KtGeInterval.h"
#include "KtGePointOnSurface.h"
#include "KtGePointOnSurfaceImp.h"
#include "KtGeSurfaceImp.h"
#include "PvAssert.h"

// Offers the operations common to surfaces, such as point tests, parameter lookup, evaluation and
// closest points, without knowing the concrete shape. Calls go through m_pImpl viewed as a
// KtGeSurfaceImp, so a sphere or torus answers with its own code where it has some and with the
// base default otherwise. The default constructor names no implementation; KtGeSphere and
// KtGeTorus do that in their own constructors. Only getClosestPointTo does more than forward,
// because its result is itself a facade with an implementation behind it.
KtGeSurface::KtGeSurface() = default;

KtGeSurface::KtGeSurface(const KtGeSurface &source) : KtGeEntity3d(source) {}

// Returns this surface type rather than the entity base, which lets the sphere and torus
// assignments build on it.
KtGeSurface &KtGeSurface::operator=(const KtGeSurface &source)
{
    KtGeEntity3d::operator=(source);
    return *this;
}

bool KtGeSurface::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->isOn(point, tol);
}

KtGePoint2d KtGeSurface::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->paramOf(point, tol);
}

bool KtGeSurface::isOn(const KtGePoint3d &point, KtGePoint2d &param, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->isOn(point, param, tol);
}

KtGePoint3d KtGeSurface::closestPointTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->closestPointTo(point, tol);
}

double KtGeSurface::distanceTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->distanceTo(point, tol);
}

bool KtGeSurface::isNormalReversed() const
{
    return KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->isNormalReversed();
}

// Works as a toggle, so a second call restores the first direction. Positions on the surface do
// not move, but signed values such as a sphere's radius change sign.
KtGeSurface &KtGeSurface::reverseNormal()
{
    KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->reverseNormal();
    return *this;
}

void KtGeSurface::getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const
{
    KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->getEnvelope(intrvlU, intrvlV);
}

bool KtGeSurface::isClosedInU(const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->isClosedInU(tol);
}

bool KtGeSurface::isClosedInV(const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->isClosedInV(tol);
}

KtGePoint3d KtGeSurface::evalPoint(const KtGePoint2d &param) const
{
    return KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->evalPoint(param);
}

KtGePoint3d KtGeSurface::evalPoint(const KtGePoint2d &param, int numDeriv,
                                   KtArray<KtGeVector3d> &derivatives) const
{
    return KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->evalPoint(param, numDeriv, derivatives);
}

KtGePoint3d KtGeSurface::evalPoint(const KtGePoint2d &param, int numDeriv,
                                   KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const
{
    return KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->evalPoint(param, numDeriv, derivatives,
                                                                      normal);
}

// Fills the caller's object in place and returns that same object, so the reference lives as long
// as the argument does.
KtGePointOnSurface &KtGeSurface::getClosestPointTo(const KtGePoint3d &point,
                                                   KtGePointOnSurface &result,
                                                   const KtGeTol &tol) const
{
    auto *resultImp = KtGeFacadeBinding::impOf<KtGePointOnSurfaceImp>(result);
    // Without an implementation there is nothing to write into, and result goes back unchanged.
    if (!resultImp)
        return result;
    KtGeFacadeBinding::imp<KtGeSurfaceImp>(m_pImpl)->getClosestPointTo(point, *resultImp, tol);
    // The implementation may have been rebound to another facade; hand that one back.
    KtGeEntity3d *bound = resultImp->entity3d(false);
    // The comparison with result avoids assigning the object to itself, and the null test covers
    // an implementation that reports no facade.
    if (bound && bound != &result)
        result = *static_cast<KtGePointOnSurface *>(bound);
    return result;
}
