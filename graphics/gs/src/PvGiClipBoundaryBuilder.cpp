// The world draw that collects the outline of a viewport's clip entity.

#include "PvGiClipBoundaryBuilder.h"

#include "KtGiDrawable.h"
#include "PvDoComplexDisplayObject.h"

PvGiClipBoundaryBuilder::~PvGiClipBoundaryBuilder() = default;

bool PvGiClipBoundaryBuilder::buildClipBoundary(KtGiDrawable *drawable)
{
    if (!drawable)
        return false;
    // The drawing wants a display object to draw into; nothing is written to it.
    PvDoComplexDisplayObject object;
    pushCurrentDisplayObject(&object);
    if (KtGiWorldDraw *worldDraw = giWorldDraw())
        (void)drawable->worldDraw(worldDraw);
    popCurrentDisplayObject();
    return loopCount != 0;
}

bool PvGiClipBoundaryBuilder::polylineDraw(int count, const KtGePoint3d *given,
                                           const KtGeVector3d *, const KtGeVector3d *, std::int64_t)
{
    if (!given || count <= 1)
        return true;
    const bool continues = loopCount > 0 && loopSizes.length() >= loopCount && !points.isEmpty()
                           && given[0].isEqualTo(points.last())
                           && !given[0].isEqualTo(given[count - 1]);
    if (continues) {
        loopSizes[loopCount - 1] += count - 1;
        for (int i = 1; i < count; ++i)
            points.append(given[i]);
        return true;
    }
    ++loopCount;
    loopSizes.push_back(count);
    for (int i = 0; i < count; ++i)
        points.append(given[i]);
    return true;
}

bool PvGiClipBoundaryBuilder::mesh(std::uint32_t, std::uint32_t, const KtGePoint3d *,
                                   const KtGiEdgeData *, const KtGiFaceData *,
                                   const KtGiVertexData *, bool) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::shell(std::uint32_t, const KtGePoint3d *, std::uint32_t, const int *,
                                    const KtGiEdgeData *, const KtGiFaceData *,
                                    const KtGiVertexData *, const resbuf *, bool) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
                                   double, double, double, const wchar_t *) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
                                   const wchar_t *, int, bool, const KtGiTextStyle &) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::xline(const KtGePoint3d &, const KtGePoint3d &) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::ray(const KtGePoint3d &, const KtGePoint3d &) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::draw(KtGiDrawable *) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::pushClipBoundary(KtGiClipBoundary *)
{
    return false;
}

void PvGiClipBoundaryBuilder::popClipBoundary() {}

bool PvGiClipBoundaryBuilder::polylineEye(std::uint32_t, const KtGePoint3d *) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::polygonEye(std::uint32_t, const KtGePoint3d *) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::polylineDc(std::uint32_t, const KtGePoint3d *) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::polygonDc(std::uint32_t, const KtGePoint3d *) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::ownerDrawDc(int, int, int, int, int, const OwnerDraw *) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::createTraitRecord()
{
    return false;
}

bool PvGiClipBoundaryBuilder::createTraitsForRegenDraw(KtGiDrawable *)
{
    return false;
}

void PvGiClipBoundaryBuilder::setFinalModelTransMatrix(const KtGeMatrix3d &) {}

bool PvGiClipBoundaryBuilder::polylineProc(int, const KtGePoint3d *, const KtGeVector3d *,
                                           const KtGeVector3d *, std::int64_t)
{
    return false;
}

void PvGiClipBoundaryBuilder::polylineOut(int, const KtGePoint3d *) {}

bool PvGiClipBoundaryBuilder::polygonDraw(int, const KtGePoint3d *)
{
    return false;
}

void PvGiClipBoundaryBuilder::polygonProc(int, const KtGePoint3d *, const KtGeVector3d *,
                                          const KtGeVector3d *, bool)
{}

void PvGiClipBoundaryBuilder::polygonOut(int, const KtGePoint3d *) {}

void PvGiClipBoundaryBuilder::shellProc(int, const KtGePoint3d *, int, const int *,
                                        const KtGiEdgeData *, const KtGiFaceData *,
                                        const KtGiVertexData *)
{}

void PvGiClipBoundaryBuilder::triangleOut(const int *, const KtGeVector3d *) {}

bool PvGiClipBoundaryBuilder::affectTrait(PvGiSubEntityTraitsImpl &)
{
    return false;
}

void PvGiClipBoundaryBuilder::fillPath(std::shared_ptr<const KtGiPolyPolygon3d>,
                                       const KtGePoint3d *, bool)
{}

void PvGiClipBoundaryBuilder::polylineOutForHide(int, const KtGePoint3d *) {}

void PvGiClipBoundaryBuilder::textoutTTFRecordInfo(PvDoTextOutRecordInfo *, PvGsViewImpl *) {}
