// External-surface and external-bounded-surface facades.
#include "KtGeExternalSurface.h"

#include "KtGeExternalBoundedSurface.h"
#include "KtGeExternalSurfaceImp.h"
#include "KtGeFacadeBinding.h"
#include "PvAssert.h"

// Presents surfaces supplied by outside objects through two public classes, one for plain surfaces
// and one for bounded ones. No geometry is computed here: the default and pointer-taking
// constructors bind a matching implementation object to the handle, and the queries and setters
// cast m_pImpl back to that implementation type and forward the call. The cast carries no check of
// its own here, so the type bound in a constructor and the type named in the forwarding methods
// must stay the same. Copying and assignment are left to KtGeSurface, and the setters return the
// facade so that calls can be chained.
KtGeExternalSurface::KtGeExternalSurface()
{
    KtGeFacadeBinding::bindNew<KtGeExternalSurfaceImp>(this, m_pImpl, m_nOwnImpl,
                                                       KtGe::kExternalSurface);
}

// With makeCopy false the pointer is borrowed, so the caller must keep the object alive as long as
// this surface uses it. With makeCopy true only an outside-modeler object can be duplicated; a
// pointer of another kind is opaque and null is stored in its place.
KtGeExternalSurface::KtGeExternalSurface(void *surface, KtGe::ExternalEntityKind surfaceKind,
                                         bool makeCopy)
{
    KtGeFacadeBinding::bindNew<KtGeExternalSurfaceImp>(
            this, m_pImpl, m_nOwnImpl, KtGe::kExternalSurface, surface, surfaceKind, makeCopy);
}

KtGeExternalSurface::KtGeExternalSurface(const KtGeExternalSurface &source) : KtGeSurface(source) {}

KtGeExternalSurface &KtGeExternalSurface::operator=(const KtGeExternalSurface &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

// Hands out the kept pointer itself, not a duplicate. The caller must not delete it while
// isOwnerOfSurface() is true, and a later set() may end its life.
void KtGeExternalSurface::getExternalSurface(void *&surface) const
{
    KtGeFacadeBinding::imp<KtGeExternalSurfaceImp>(m_pImpl)->getExternalSurface(surface);
}

KtGe::ExternalEntityKind KtGeExternalSurface::externalSurfaceKind() const
{
    return KtGeFacadeBinding::imp<KtGeExternalSurfaceImp>(m_pImpl)->externalSurfaceKind();
}

// False also when there is no outside-modeler object to ask, so it does not prove that the surface
// has some other shape. The same holds for the shape queries below.
bool KtGeExternalSurface::isPlane() const
{
    return KtGeFacadeBinding::imp<KtGeExternalSurfaceImp>(m_pImpl)->isPlane();
}

bool KtGeExternalSurface::isSphere() const
{
    return KtGeFacadeBinding::imp<KtGeExternalSurfaceImp>(m_pImpl)->isSphere();
}

bool KtGeExternalSurface::isCylinder() const
{
    return KtGeFacadeBinding::imp<KtGeExternalSurfaceImp>(m_pImpl)->isCylinder();
}

bool KtGeExternalSurface::isCone() const
{
    return KtGeFacadeBinding::imp<KtGeExternalSurfaceImp>(m_pImpl)->isCone();
}

bool KtGeExternalSurface::isTorus() const
{
    return KtGeFacadeBinding::imp<KtGeExternalSurfaceImp>(m_pImpl)->isTorus();
}

bool KtGeExternalSurface::isNurbSurface() const
{
    return KtGeFacadeBinding::imp<KtGeExternalSurfaceImp>(m_pImpl)->isNurbSurface();
}

// Tests only that a pointer is kept. An opaque pointer of another kind counts as defined here even
// though the shape queries all answer false for it.
bool KtGeExternalSurface::isDefined() const
{
    return KtGeFacadeBinding::imp<KtGeExternalSurfaceImp>(m_pImpl)->isDefined();
}

// Without a surface object to ask, the result is false and nativeSurface is left unwritten, so
// read it only after a true result.
bool KtGeExternalSurface::isNativeSurface(KtGeSurface *&nativeSurface) const
{
    return KtGeFacadeBinding::imp<KtGeExternalSurfaceImp>(m_pImpl)->isNativeSurface(nativeSurface);
}

KtGeExternalSurface &KtGeExternalSurface::set(void *surface, KtGe::ExternalEntityKind surfaceKind,
                                              bool makeCopy)
{
    KtGeFacadeBinding::imp<KtGeExternalSurfaceImp>(m_pImpl)->set(surface, surfaceKind, makeCopy);
    return *this;
}

bool KtGeExternalSurface::isOwnerOfSurface() const
{
    return KtGeFacadeBinding::imp<KtGeExternalSurfaceImp>(m_pImpl)->isOwnerOfSurface();
}

// Replaces a borrowed object by a duplicate, so getExternalSurface() gives a different pointer
// afterwards and the original stays with the caller. Does nothing when the object is already
// owned.
KtGeExternalSurface &KtGeExternalSurface::setToOwnSurface()
{
    KtGeFacadeBinding::imp<KtGeExternalSurfaceImp>(m_pImpl)->setToOwnSurface();
    return *this;
}

// Bounded facade.

KtGeExternalBoundedSurface::KtGeExternalBoundedSurface()
{
    KtGeFacadeBinding::bindNew<KtGeExternalBoundedSurfaceImp>(this, m_pImpl, m_nOwnImpl,
                                                              KtGe::kExternalBoundedSurface);
}

// The object may be a face or a plain surface; the implementation finds out which by asking it at
// each query, not here.
KtGeExternalBoundedSurface::KtGeExternalBoundedSurface(void *surface,
                                                       KtGe::ExternalEntityKind surfaceKind,
                                                       bool makeCopy)
{
    KtGeFacadeBinding::bindNew<KtGeExternalBoundedSurfaceImp>(this, m_pImpl, m_nOwnImpl,
                                                              KtGe::kExternalBoundedSurface,
                                                              surface, surfaceKind, makeCopy);
}

KtGeExternalBoundedSurface::KtGeExternalBoundedSurface(const KtGeExternalBoundedSurface &source)
    : KtGeSurface(source)
{}

KtGeExternalBoundedSurface &
KtGeExternalBoundedSurface::operator=(const KtGeExternalBoundedSurface &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

KtGe::ExternalEntityKind KtGeExternalBoundedSurface::externalSurfaceKind() const
{
    return KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->externalSurfaceKind();
}

// Asks the object itself, unlike the unbounded class: an opaque pointer gives false here although
// getExternalSurface() still returns it.
bool KtGeExternalBoundedSurface::isDefined() const
{
    return KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->isDefined();
}

void KtGeExternalBoundedSurface::getExternalSurface(void *&surface) const
{
    KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->getExternalSurface(surface);
}

// Leaves surfaceDef unwritten when the object is neither a face nor a surface, so initialise it to
// null before the call.
void KtGeExternalBoundedSurface::getBaseSurface(KtGeSurface *&surfaceDef) const
{
    KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->getBaseSurface(surfaceDef);
}

void KtGeExternalBoundedSurface::getBaseSurface(KtGeExternalSurface &unboundedSurfaceDef) const
{
    KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->getBaseSurface(
            unboundedSurfaceDef);
}

bool KtGeExternalBoundedSurface::isPlane() const
{
    return KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->isPlane();
}

bool KtGeExternalBoundedSurface::isSphere() const
{
    return KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->isSphere();
}

bool KtGeExternalBoundedSurface::isCylinder() const
{
    return KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->isCylinder();
}

bool KtGeExternalBoundedSurface::isCone() const
{
    return KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->isCone();
}

bool KtGeExternalBoundedSurface::isTorus() const
{
    return KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->isTorus();
}

bool KtGeExternalBoundedSurface::isNurbs() const
{
    return KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->isNurbs();
}

bool KtGeExternalBoundedSurface::isExternalSurface() const
{
    return KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->isExternalSurface();
}

int KtGeExternalBoundedSurface::numContours() const
{
    return KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->numContours();
}

// Only a face has contours to give. For a plain surface neither output is written, so check
// numContours() first, which returns 0 in that case.
void KtGeExternalBoundedSurface::getContours(int &numContours,
                                             KtGeCurveBoundary *&curveBoundaries) const
{
    KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->getContours(numContours,
                                                                                curveBoundaries);
}

KtGeExternalBoundedSurface &
KtGeExternalBoundedSurface::set(void *surface, KtGe::ExternalEntityKind surfaceKind, bool makeCopy)
{
    KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->set(surface, surfaceKind,
                                                                        makeCopy);
    return *this;
}

// The object's own answer comes before the flag kept with the pointer, so this can differ from
// what makeCopy asked for.
bool KtGeExternalBoundedSurface::isOwnerOfSurface() const
{
    return KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->isOwnerOfSurface();
}

KtGeExternalBoundedSurface &KtGeExternalBoundedSurface::setToOwnSurface()
{
    KtGeFacadeBinding::imp<KtGeExternalBoundedSurfaceImp>(m_pImpl)->setToOwnSurface();
    return *this;
}
