// Offset-surface facade.
#include "KtGeOffsetSurface.h"

#include "KtGeOffsetSurfaceImp.h"
#include "PvAssert.h"

namespace {

KtGeOffsetSurfaceImp *offsetImp(KtGeImpEntity3d *imp)
{
    PV_ASSERT(imp && "offset surface facade without an implementation");
    return static_cast<KtGeOffsetSurfaceImp *>(imp);
}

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
        imp->setApiGeEntity(this);
        m_pImpl = imp;
        m_nOwnImpl = 1;
    }
};

} // namespace

KtGeOffsetSurface::KtGeOffsetSurface()
{
    m_pImpl = new KtGeOffsetSurfaceImp();
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kOffsetSurface);
}

KtGeOffsetSurface::KtGeOffsetSurface(KtGeSurface *baseSurface, double offsetDist, bool makeCopy)
{
    m_pImpl = new KtGeOffsetSurfaceImp(surfaceImp(baseSurface), offsetDist, makeCopy);
    m_nOwnImpl = 1;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kOffsetSurface);
}

KtGeOffsetSurface::KtGeOffsetSurface(const KtGeOffsetSurface &source) : KtGeSurface(source) {}

KtGeOffsetSurface &KtGeOffsetSurface::operator=(const KtGeOffsetSurface &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

bool KtGeOffsetSurface::isPlane() const
{
    return offsetImp(m_pImpl)->isPlane();
}

bool KtGeOffsetSurface::isBoundedPlane() const
{
    return offsetImp(m_pImpl)->isBoundedPlane();
}

bool KtGeOffsetSurface::isSphere() const
{
    return offsetImp(m_pImpl)->isSphere();
}

bool KtGeOffsetSurface::isCylinder() const
{
    return offsetImp(m_pImpl)->isCylinder();
}

bool KtGeOffsetSurface::isCone() const
{
    return offsetImp(m_pImpl)->isCone();
}

bool KtGeOffsetSurface::isTorus() const
{
    return offsetImp(m_pImpl)->isTorus();
}

void KtGeOffsetSurface::getSurface(KtGeSurface *&surface) const
{
    KtGeSurfaceImp *copied = nullptr;
    if (!offsetImp(m_pImpl)->getSurface(copied)) {
        surface = nullptr;
        return;
    }
    const SurfaceHolder holder(copied);
    surface = new KtGeSurface(holder);
}

void KtGeOffsetSurface::getConstructionSurface(KtGeSurface *&base) const
{
    KtGeSurfaceImp *baseImp = nullptr;
    offsetImp(m_pImpl)->getConstructionSurface(baseImp);
    // A borrowed base still knows the facade it was built from; a private copy knows none.
    base = baseImp ? static_cast<KtGeSurface *>(baseImp->entity3d(false)) : nullptr;
}

double KtGeOffsetSurface::offsetDist() const
{
    return offsetImp(m_pImpl)->offsetDist();
}

KtGeOffsetSurface &KtGeOffsetSurface::set(KtGeSurface *baseSurface, double offsetDist,
                                          bool makeCopy)
{
    offsetImp(m_pImpl)->set(surfaceImp(baseSurface), offsetDist, makeCopy);
    return *this;
}
