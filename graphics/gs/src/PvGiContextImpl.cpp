// The drawing context and the world draw's switches.

#include "PvGiContextImpl.h"

// Supplies the world draw's neutral behaviour: drawing yields no display object, model transforms
// are refused and geometry calls store nothing.
PvGiContextImpl::~PvGiContextImpl() = default;

PvGiWorldDrawImpl::~PvGiWorldDrawImpl() = default;

// The flags are cleared even though nothing is drawn, so the caller reads a defined value beside
// the null result.
PvDoDisplayObject *PvGiWorldDrawImpl::internalDraw(KtGiDrawable *, unsigned int &flags, bool)
{
    flags = 0;
    return nullptr;
}

bool PvGiWorldDrawImpl::pushModelTransform(const KtGeMatrix3d &)
{
    return false;
}

bool PvGiWorldDrawImpl::popModelTransform()
{
    return false;
}

bool PvGiWorldDrawImpl::polyline(std::uint32_t, const KtGePoint3d *, const KtGeVector3d *,
                                 std::int64_t) const
{
    return false;
}

bool PvGiWorldDrawImpl::shell(std::uint32_t, const KtGePoint3d *, std::uint32_t, const int *,
                              const KtGiEdgeData *, const KtGiFaceData *, const KtGiVertexData *,
                              const resbuf *, bool) const
{
    return false;
}

// There is no raw geometry at this level, so callers have to test for null.
KtGiGeometry *PvGiWorldDrawImpl::rawGeometry() const
{
    return nullptr;
}

void PvGiWorldDrawImpl::fillPath(std::shared_ptr<const KtGiPolyPolygon3d>, const KtGePoint3d *,
                                 bool)
{}
