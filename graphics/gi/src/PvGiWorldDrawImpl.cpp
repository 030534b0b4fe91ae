// The world draw: its traits and its switches.

#include "PvGiContextImpl.h"

PvGiSubEntityTraitsImpl::~PvGiSubEntityTraitsImpl() = default;

void PvGiSubEntityTraitsImpl::setTrueColor(const KtCmEntityColor &color)
{
    if (trueColor() != color)
        m_changed = true;
    KtGiSubEntityTraitsBase::setTrueColor(color);
}

void PvGiSubEntityTraitsImpl::setLineWeight(KtDb::LineWeight lineWeight)
{
    if (lineWeight != this->lineWeight())
        m_changed = true;
    KtGiSubEntityTraitsBase::setLineWeight(lineWeight);
}

void PvGiSubEntityTraitsImpl::setLayer(KtDbObjectId layerId)
{
    if (layerId != this->layerId())
        m_changed = true;
    KtGiSubEntityTraitsBase::setLayer(layerId);
}

void PvGiSubEntityTraitsImpl::setSelectionMarker(std::int64_t marker)
{
    // The holder keeps the low 32 bits; compare what it will keep.
    if (static_cast<std::int32_t>(marker) != selectionMarker())
        m_changed = true;
    KtGiSubEntityTraitsBase::setSelectionMarker(marker);
}

void PvGiSubEntityTraitsImpl::setLineType(KtDbObjectId lineTypeId)
{
    if (lineTypeId != this->lineTypeId())
        m_changed = true;
    KtGiSubEntityTraitsBase::setLineType(lineTypeId);
}

PvGiWorldDrawImpl::~PvGiWorldDrawImpl() = default;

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

KtGiGeometry *PvGiWorldDrawImpl::rawGeometry() const
{
    return nullptr;
}

void PvGiWorldDrawImpl::fillPath(std::shared_ptr<const KtGiPolyPolygon3d>, const KtGePoint3d *,
                                 bool)
{}

void PvGiWorldDrawImpl::pushCurrentDisplayObject(PvDoDisplayObject *) {}

void PvGiWorldDrawImpl::popCurrentDisplayObject() {}

bool PvGiWorldDrawImpl::pushClipBoundary(KtGiClipBoundary *)
{
    return false;
}

bool PvGiWorldDrawImpl::popClipBoundary()
{
    return false;
}

PvGiSubEntityTraitsImpl &PvGiWorldDrawImpl::subEntityTraits() const
{
    return m_traits;
}

void PvGiWorldDrawImpl::restore() {}

KtGiWorldDraw *PvGiWorldDrawImpl::giWorldDraw() const
{
    return nullptr;
}

KtGiViewportDraw *PvGiWorldDrawImpl::giViewportDraw() const
{
    return nullptr;
}
