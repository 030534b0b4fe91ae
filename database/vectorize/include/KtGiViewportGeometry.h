// The geometry sink of a viewport draw: eye and device coordinates, images and owner drawing.
#pragma once

#include "KtDbObjectId.h"
#include "KtGiGeometry.h"

class KtGeMatrix2d;
class OwnerDraw;
class OwnerDraw3d;

/// Adds primitives in eye and device coordinates to the common geometry calls.
class PVDATABASE_EXPORT KtGiViewportGeometry : public KtGiGeometry
{
    KTRX_DECLARE_CLASS(KtGiViewportGeometry)
public:
    /// Where the pixels of rasterImageDc come from.
    enum ImageSource : int { kFromDwg = 0, kFromOleObject = 1, kFromRender = 2 };

    ~KtGiViewportGeometry() override;

    virtual bool polylineEye(std::uint32_t count, const KtGePoint3d *points) const = 0;
    virtual bool polygonEye(std::uint32_t count, const KtGePoint3d *points) const = 0;
    virtual bool polylineDc(std::uint32_t count, const KtGePoint3d *points) const = 0;
    virtual bool polygonDc(std::uint32_t count, const KtGePoint3d *points) const = 0;
    /// An image placed by origin and the u and v pixel vectors; the unrotated arguments describe
    /// the image before its rotation into device space.
    virtual bool
    rasterImageDc(const KtGePoint3d &origin, const KtGeVector3d &u, const KtGeVector3d &v,
                  const KtGeMatrix2d &pixelToDc, KtDbObjectId entity, KtGiImageOrg imageOrg,
                  std::uint32_t imageWidth, std::uint32_t imageHeight, short imageColorDepth,
                  bool transparency, ImageSource source, const KtGeVector3d &unrotatedU,
                  KtGiImageOrg originalImageOrg, const KtGeMatrix2d &unrotatedPixelToDc,
                  std::uint32_t unrotatedImageWidth, std::uint32_t unrotatedImageHeight) const = 0;
    /// An item the graphics system paints itself inside the device rectangle.
    virtual bool ownerDrawDc(int viewportNumber, int left, int top, int right, int bottom,
                             const OwnerDraw *ownerDraw) const = 0;

    /// false here.
    virtual bool ownerDraw3d(KtGePoint3d &minBounds, KtGePoint3d &maxBounds,
                             OwnerDraw3d *ownerDraw) const
    {
        (void)minBounds;
        (void)maxBounds;
        (void)ownerDraw;
        return false;
    }
};
