// What a drawable's viewport drawing hands the sink besides world geometry: lines and polygons
// in eye or device coordinates, raster images placed in device space and owner-drawn items.
// The lines and polygons are brought back to world coordinates and written by the record output
// stage as they are (no model transform, linetype, thickness or clipping); an image or an
// owner-drawn item becomes one record that the renderer draws at replay.

#include "KtGeMatrix2d.h"
#include "KtGeVector2d.h"
#include "KtGiSelfGdiDrawable.h"
#include "KtGiViewport.h"
#include "PvDoDisplayObject.h"
#include "PvDoOleRecord.h"
#include "PvDoRasterImageRecord.h"
#include "PvGiContextImpl.h"
#include "PvGsViewImpl.h"

#include <vector>

namespace {

/// Points in eye coordinates, or in device coordinates (perspective-projected eye coordinates)
/// when device is set, brought into world coordinates through the viewport. False when a device
/// point cannot be taken back through the perspective (it lies at or behind the eye).
bool eyeFigureToWorld(const KtGiViewport &viewport, std::uint32_t count, const KtGePoint3d *points,
                      bool device, std::vector<KtGePoint3d> &world)
{
    KtGeMatrix3d eyeToWorld;
    viewport.getEyeToWorldTransform(eyeToWorld);
    world.assign(points, points + count);
    for (KtGePoint3d &p : world) {
        if (device && !viewport.doInversePerspective(p))
            return false;
        p.transformBy(eyeToWorld);
    }
    return true;
}

/// The least number of points of the figure: two for a line chain, three for an area.
constexpr std::uint32_t kEyeLeastLinePoints = 2;
constexpr std::uint32_t kEyeLeastAreaPoints = 3;

/// A figure of at least least points, in eye or device coordinates as eyeFigureToWorld takes
/// them, handed to out(count, world points); false when it is too short or cannot be brought
/// back.
template <class Out>
bool eyeFigureOut(const KtGiViewport &viewport, std::uint32_t count, const KtGePoint3d *points,
                  std::uint32_t least, bool device, Out out)
{
    if (!points || count < least)
        return false;
    std::vector<KtGePoint3d> world;
    if (!eyeFigureToWorld(viewport, count, points, device, world))
        return false;
    out(static_cast<int>(count), world.data());
    return true;
}

} // namespace

bool PvGiWorldDrawImpl::polylineEye(std::uint32_t count, const KtGePoint3d *points) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    return eyeFigureOut(viewport(), count, points, kEyeLeastLinePoints, false,
                        [self](int n, const KtGePoint3d *world) { self->polylineOut(n, world); });
}

bool PvGiWorldDrawImpl::polygonEye(std::uint32_t count, const KtGePoint3d *points) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    return eyeFigureOut(viewport(), count, points, kEyeLeastAreaPoints, false,
                        [self](int n, const KtGePoint3d *world) {
                            // An area in eye coordinates is always filled. The outline-only fill
                            // type is put back afterwards: it still holds for the world figures
                            // the drawable draws next.
                            PvGiSubEntityTraitsImpl &traits = self->subEntityTraits();
                            const KtGiFillType fill = traits.fillType();
                            if (fill == kKtGiFillNever)
                                traits.setFillType(kKtGiFillAlways);
                            self->polygonOut(n, world);
                            if (fill == kKtGiFillNever)
                                traits.setFillType(fill);
                        });
}

bool PvGiWorldDrawImpl::polylineDc(std::uint32_t count, const KtGePoint3d *points) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    return eyeFigureOut(viewport(), count, points, kEyeLeastLinePoints, true,
                        [self](int n, const KtGePoint3d *world) { self->polylineOut(n, world); });
}

bool PvGiWorldDrawImpl::polygonDc(std::uint32_t count, const KtGePoint3d *points) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    return eyeFigureOut(viewport(), count, points, kEyeLeastAreaPoints, true,
                        [self](int n, const KtGePoint3d *world) { self->polygonOut(n, world); });
}

bool PvGiWorldDrawImpl::rasterImageDc(
        const KtGePoint3d &origin, const KtGeVector3d &u, const KtGeVector3d &v,
        const KtGeMatrix2d &pixelToDc, KtDbObjectId entity, KtGiImageOrg, std::uint32_t imageWidth,
        std::uint32_t imageHeight, short imageColorDepth, bool transparency, ImageSource,
        const KtGeVector3d &unrotatedU, KtGiImageOrg, const KtGeMatrix2d &unrotatedPixelToDc,
        std::uint32_t unrotatedImageWidth, std::uint32_t unrotatedImageHeight) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    if (!self->isCurrentSegmentNeedToDraw() || !getCurrentDisplayObject())
        return false;
    self->createTraitRecord();
    auto *record = new PvDoRasterImageRecord;
    if (m_pView && m_pView->mode() <= 1)
        record->setPlacement(m_pView->wcsTo2dLimitMatrix(false));
    record->setWindowId(static_cast<std::uint16_t>(viewport().tavoWindowId()));
    record->setOrientation(origin, u, v);
    record->setDisplayState(transparency);
    record->setImageClipState(hasClipStack());
    record->setPixelToDisplayMatrix(pixelToDc);
    record->setImageSize(KtGeVector2d(imageWidth, imageHeight));
    record->setImageId(entity);
    record->setColorDepth(static_cast<std::uint16_t>(imageColorDepth));
    record->setUnrotated(unrotatedU, unrotatedPixelToDc, unrotatedImageWidth, unrotatedImageHeight);
    record->setNeighbourCorners(origin + u, origin + v);
    self->appendRecord(record);
    return true;
}

bool PvGiWorldDrawImpl::ownerDrawDc(int, int, int, int, int, const OwnerDraw *ownerDraw) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    if (!self->isCurrentSegmentNeedToDraw() || !getCurrentDisplayObject() || !ownerDraw)
        return false;
    const OwnerDraw item = *ownerDraw;
    self->createTraitRecord();
    auto *record = new PvDoOleRecord;
    if (m_pView && m_pView->mode() <= 1)
        record->setPlacement(m_pView->wcsTo2dLimitMatrix(false));
    KtGePoint3d origin = item.origin;
    KtGeVector3d u = item.u;
    KtGeVector3d v = item.v;
    if (!m_models.empty() && m_models.back().matrix.classBits() != 0) {
        const PvGrMatrix3d &model = m_models.back().matrix;
        origin = model * origin;
        u.transformBy(model.m_matrix);
        v.transformBy(model.m_matrix);
    }
    record->setFrame(origin, u, v);
    record->setDrawable(item.item);
    record->setOwnerDrawFlag(item.flag);
    self->appendRecord(record);
    return true;
}
