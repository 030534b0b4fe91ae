// External-surface and external-bounded-surface facades.
#include "KtGeExternalSurface.h"

#include "KtGeExternalBoundedSurface.h"
#include "KtGeExternalSurfaceImp.h"
#include "PvAssert.h"

namespace {

KtGeExternalSurfaceImp *externalImp(KtGeImpEntity3d *imp)
{
    PV_ASSERT(imp && "external surface facade without an implementation");
    return static_cast<KtGeExternalSurfaceImp *>(imp);
}

KtGeExternalBoundedSurfaceImp *boundedImp(KtGeImpEntity3d *imp)
{
    PV_ASSERT(imp && "external bounded surface facade without an implementation");
    return static_cast<KtGeExternalBoundedSurfaceImp *>(imp);
}

} // namespace

KtGeExternalSurface::KtGeExternalSurface()
{
    m_pImpl = new KtGeExternalSurfaceImp();
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kExternalSurface);
}

KtGeExternalSurface::KtGeExternalSurface(void *surface, KtGe::ExternalEntityKind surfaceKind,
                                         bool makeCopy)
{
    m_pImpl = new KtGeExternalSurfaceImp(surface, surfaceKind, makeCopy);
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kExternalSurface);
}

KtGeExternalSurface::KtGeExternalSurface(const KtGeExternalSurface &source) : KtGeSurface(source) {}

KtGeExternalSurface &KtGeExternalSurface::operator=(const KtGeExternalSurface &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

void KtGeExternalSurface::getExternalSurface(void *&surface) const
{
    externalImp(m_pImpl)->getExternalSurface(surface);
}

KtGe::ExternalEntityKind KtGeExternalSurface::externalSurfaceKind() const
{
    return externalImp(m_pImpl)->externalSurfaceKind();
}

bool KtGeExternalSurface::isPlane() const
{
    return externalImp(m_pImpl)->isPlane();
}

bool KtGeExternalSurface::isSphere() const
{
    return externalImp(m_pImpl)->isSphere();
}

bool KtGeExternalSurface::isCylinder() const
{
    return externalImp(m_pImpl)->isCylinder();
}

bool KtGeExternalSurface::isCone() const
{
    return externalImp(m_pImpl)->isCone();
}

bool KtGeExternalSurface::isTorus() const
{
    return externalImp(m_pImpl)->isTorus();
}

bool KtGeExternalSurface::isNurbSurface() const
{
    return externalImp(m_pImpl)->isNurbSurface();
}

bool KtGeExternalSurface::isDefined() const
{
    return externalImp(m_pImpl)->isDefined();
}

bool KtGeExternalSurface::isNativeSurface(KtGeSurface *&nativeSurface) const
{
    return externalImp(m_pImpl)->isNativeSurface(nativeSurface);
}

KtGeExternalSurface &KtGeExternalSurface::set(void *surface, KtGe::ExternalEntityKind surfaceKind,
                                              bool makeCopy)
{
    externalImp(m_pImpl)->set(surface, surfaceKind, makeCopy);
    return *this;
}

bool KtGeExternalSurface::isOwnerOfSurface() const
{
    return externalImp(m_pImpl)->isOwnerOfSurface();
}

KtGeExternalSurface &KtGeExternalSurface::setToOwnSurface()
{
    externalImp(m_pImpl)->setToOwnSurface();
    return *this;
}

// Bounded facade.

KtGeExternalBoundedSurface::KtGeExternalBoundedSurface()
{
    m_pImpl = new KtGeExternalBoundedSurfaceImp();
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kExternalBoundedSurface);
}

KtGeExternalBoundedSurface::KtGeExternalBoundedSurface(void *surface,
                                                       KtGe::ExternalEntityKind surfaceKind,
                                                       bool makeCopy)
{
    m_pImpl = new KtGeExternalBoundedSurfaceImp(surface, surfaceKind, makeCopy);
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kExternalBoundedSurface);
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
    return boundedImp(m_pImpl)->externalSurfaceKind();
}

bool KtGeExternalBoundedSurface::isDefined() const
{
    return boundedImp(m_pImpl)->isDefined();
}

void KtGeExternalBoundedSurface::getExternalSurface(void *&surface) const
{
    boundedImp(m_pImpl)->getExternalSurface(surface);
}

void KtGeExternalBoundedSurface::getBaseSurface(KtGeSurface *&surfaceDef) const
{
    boundedImp(m_pImpl)->getBaseSurface(surfaceDef);
}

void KtGeExternalBoundedSurface::getBaseSurface(KtGeExternalSurface &unboundedSurfaceDef) const
{
    boundedImp(m_pImpl)->getBaseSurface(unboundedSurfaceDef);
}

bool KtGeExternalBoundedSurface::isPlane() const
{
    return boundedImp(m_pImpl)->isPlane();
}

bool KtGeExternalBoundedSurface::isSphere() const
{
    return boundedImp(m_pImpl)->isSphere();
}

bool KtGeExternalBoundedSurface::isCylinder() const
{
    return boundedImp(m_pImpl)->isCylinder();
}

bool KtGeExternalBoundedSurface::isCone() const
{
    return boundedImp(m_pImpl)->isCone();
}

bool KtGeExternalBoundedSurface::isTorus() const
{
    return boundedImp(m_pImpl)->isTorus();
}

bool KtGeExternalBoundedSurface::isNurbs() const
{
    return boundedImp(m_pImpl)->isNurbs();
}

bool KtGeExternalBoundedSurface::isExternalSurface() const
{
    return boundedImp(m_pImpl)->isExternalSurface();
}

int KtGeExternalBoundedSurface::numContours() const
{
    return boundedImp(m_pImpl)->numContours();
}

void KtGeExternalBoundedSurface::getContours(int &numContours,
                                             KtGeCurveBoundary *&curveBoundaries) const
{
    boundedImp(m_pImpl)->getContours(numContours, curveBoundaries);
}

KtGeExternalBoundedSurface &
KtGeExternalBoundedSurface::set(void *surface, KtGe::ExternalEntityKind surfaceKind, bool makeCopy)
{
    boundedImp(m_pImpl)->set(surface, surfaceKind, makeCopy);
    return *this;
}

bool KtGeExternalBoundedSurface::isOwnerOfSurface() const
{
    return boundedImp(m_pImpl)->isOwnerOfSurface();
}

KtGeExternalBoundedSurface &KtGeExternalBoundedSurface::setToOwnSurface()
{
    boundedImp(m_pImpl)->setToOwnSurface();
    return *this;
}
