// Offset-surface facade.
#include "KtGeOffsetSurface.h"

#include "KtGeFacadeBinding.h"
#include "KtGeOffsetSurfaceImp.h"
#include "PvAssert.h"

namespace {

// Unwraps a facade to the implementation the offset surface works on. The cast is unchecked, so
// the argument must really wrap a surface implementation.
KtGeSurfaceImp *surfaceImp(KtGeSurface *surface)
{
    return static_cast<KtGeSurfaceImp *>(KtGeImpEntity3d::getImpl(surface));
}

// Owns a surface implementation for as long as a real facade copies it.
class SurfaceHolder : public KtGeSurface
{
public:
    explicit SurfaceHolder(KtGeSurfaceImp *imp)
    {
        // The type is read through imp, so a null implementation has to be filtered out before the
        // holder is built, as getSurface does with its early return.
        KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, imp->type(), imp);
    }
};

} // namespace

KtGeOffsetSurface::KtGeOffsetSurface()
{
    KtGeFacadeBinding::bindNew<KtGeOffsetSurfaceImp>(this, m_pImpl, m_nOwnImpl,
                                                     KtGe::kOffsetSurface);
}

// With makeCopy false the implementation keeps the pointer unwrapped from baseSurface, so the base
// implementation must stay alive until set replaces it or this surface is gone.
KtGeOffsetSurface::KtGeOffsetSurface(KtGeSurface *baseSurface, double offsetDist, bool makeCopy)
{
    KtGeFacadeBinding::bindNew<KtGeOffsetSurfaceImp>(this, m_pImpl, m_nOwnImpl,
                                                     KtGe::kOffsetSurface, surfaceImp(baseSurface),
                                                     offsetDist, makeCopy);
}

KtGeOffsetSurface::KtGeOffsetSurface(const KtGeOffsetSurface &source) : KtGeSurface(source) {}

KtGeOffsetSurface &KtGeOffsetSurface::operator=(const KtGeOffsetSurface &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

// The implementation answers false to this and to the other shape tests below whatever the base
// is, so a plane moved by 2 is not reported as a plane.
bool KtGeOffsetSurface::isPlane() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetSurfaceImp>(m_pImpl)->isPlane();
}

bool KtGeOffsetSurface::isBoundedPlane() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetSurfaceImp>(m_pImpl)->isBoundedPlane();
}

bool KtGeOffsetSurface::isSphere() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetSurfaceImp>(m_pImpl)->isSphere();
}

bool KtGeOffsetSurface::isCylinder() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetSurfaceImp>(m_pImpl)->isCylinder();
}

bool KtGeOffsetSurface::isCone() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetSurfaceImp>(m_pImpl)->isCone();
}

bool KtGeOffsetSurface::isTorus() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetSurfaceImp>(m_pImpl)->isTorus();
}

// Hands out a new facade that the caller must delete, or null when there is no base. It carries a
// copy of the base itself; the offset distance is not applied to it.
void KtGeOffsetSurface::getSurface(KtGeSurface *&surface) const
{
    KtGeSurfaceImp *copied = nullptr;
    if (!KtGeFacadeBinding::imp<KtGeOffsetSurfaceImp>(m_pImpl)->getSurface(copied)) {
        surface = nullptr;
        return;
    }
    // The holder takes over the raw copy and must outlive the next statement, where the returned
    // facade is copy-constructed from it.
    const SurfaceHolder holder(copied);
    surface = new KtGeSurface(holder);
}

// Allocates nothing, unlike getSurface: a non-null result is a facade that belongs to someone
// else, and the caller must not delete it.
void KtGeOffsetSurface::getConstructionSurface(KtGeSurface *&base) const
{
    KtGeSurfaceImp *baseImp = nullptr;
    KtGeFacadeBinding::imp<KtGeOffsetSurfaceImp>(m_pImpl)->getConstructionSurface(baseImp);
    // A borrowed base still knows the facade it was built from; a private copy knows none.
    base = baseImp ? static_cast<KtGeSurface *>(baseImp->entity3d(false)) : nullptr;
}

double KtGeOffsetSurface::offsetDist() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetSurfaceImp>(m_pImpl)->offsetDist();
}

KtGeOffsetSurface &KtGeOffsetSurface::set(KtGeSurface *baseSurface, double offsetDist,
                                          bool makeCopy)
{
    KtGeFacadeBinding::imp<KtGeOffsetSurfaceImp>(m_pImpl)->set(surfaceImp(baseSurface), offsetDist,
                                                               makeCopy);
    return *this;
}
