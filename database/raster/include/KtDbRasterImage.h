#pragma once

// A picture of an image definition placed in the drawing, optionally clipped.

#include "KtArray.h"
#include "KtDbImage.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

class KtGeMatrix3d;

/// A picture placed as a parallelogram: the insertion point is the picture's lower-left corner,
/// u and v the extents of one pixel along the bottom and the left edge. A clip boundary in
/// pixel coordinates (x right, y down, pixel (i, j) centred on (i, j)) may cut it.
class PVDATABASE_EXPORT KtDbRasterImage : public KtDbImage
{
    KTRX_DECLARE_CLASS(KtDbRasterImage)
public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// How the clip boundary is given.
    enum ClipBoundaryType {
        kInvalid = 0, ///< no boundary
        kRect = 1,    ///< a rectangle: five vertices, the first repeated
        kPoly = 2     ///< a closed polygon
    };

    /// Display option bits; a new image has 7.
    enum ImageDisplayOpt {
        kShow = 1,          ///< the picture is shown
        kShowUnAligned = 2, ///< also when it is not aligned with the screen
        kClip = 4,          ///< the clip boundary is used
        kTransparent = 8    ///< transparent pixels let the background through
    };

    /// Size (1, 1), options 7, brightness and contrast 50, fade 0, no clip boundary.
    KtDbRasterImage();
    ~KtDbRasterImage() override;

    /// Needs write. A null id is ignored; the image takes the definition's size and is clipped
    /// to the whole picture. eOk.
    virtual Tavo::ErrorStatus setImageDefId(KtDbObjectId imageId);
    virtual KtDbObjectId imageDefId() const;
    /// Needs write; the image definition reactor this image owns.
    virtual void setReactorId(KtDbObjectId reactorId);
    virtual KtDbObjectId reactorId() const;
    /// Needs write. u and v span the whole picture; false (nothing changed) while the picture
    /// is smaller than one pixel either way.
    virtual bool setOrientation(const KtGePoint3d &origin, const KtGeVector3d &uCorner,
                                const KtGeVector3d &onPlane);
    /// The insertion point and the vectors of the whole width and height.
    virtual void getOrientation(KtGePoint3d &origin, KtGeVector3d &u, KtGeVector3d &v) const;
    /// Width and height in drawing units, divided by the natural size when the drawing's
    /// raster variables name a unit.
    virtual KtGeVector2d scale() const;
    /// The picture's size in pixels: the stored one when cached, else the definition's.
    virtual KtGeVector2d imageSize(bool cachedValue = false) const;
    /// The rectangle of the whole picture as a type 1 boundary; the size is not read. eOk.
    virtual Tavo::ErrorStatus setClipBoundaryToWholeImage(KtGeVector2d &size);
    /// As the other form with a zero size.
    Tavo::ErrorStatus setClipBoundaryToWholeImage();
    /// Needs write. eInvalidInput, nothing changed, for fewer than two points, a type 1 without
    /// exactly five points or a boundary that is not closed; else clipping goes on. eOk.
    virtual Tavo::ErrorStatus setClipBoundary(ClipBoundaryType type,
                                              const KtArray<KtGePoint2d> &points);
    virtual const KtArray<KtGePoint2d> &clipBoundary() const;
    virtual ClipBoundaryType clipBoundaryType() const;
    /// Appends the boundary (clip or frame) in world coordinates, closed. eOk.
    virtual Tavo::ErrorStatus getVertices(KtArray<KtGePoint3d> &vertices) const;
    /// Pixel coordinates to world coordinates. eOk.
    virtual Tavo::ErrorStatus getPixelToModelTransform(KtGeMatrix3d &xform) const;
    /// Needs write; sets or clears the option bits.
    virtual void setDisplayOpt(ImageDisplayOpt option, bool value);
    virtual bool isSetDisplayOpt(ImageDisplayOpt option) const;
    /// Needs write; eInvalidInput, nothing changed, above 100 (a negative char is above).
    virtual Tavo::ErrorStatus setBrightness(char value);
    virtual char brightness() const;
    /// Needs write; eInvalidInput, nothing changed, above 100.
    virtual Tavo::ErrorStatus setContrast(char value);
    virtual char contrast() const;
    /// Needs write; eInvalidInput, nothing changed, above 100.
    virtual Tavo::ErrorStatus setFade(char value);
    virtual char fade() const;

    /// Whether the clip boundary is in force.
    bool isClipped() const;
    /// Needs write; the clip keeps the outside of the boundary.
    void setClipInverted(bool inverted);
    bool isClipInverted() const;

    KtGiSentScanLines *getScanLines(const KtGiRequestScanLines &request) const override;
    bool freeScanLines(KtGiSentScanLines *sent) const override;

    /// {3132434F-50F9-4FFC-9D34-9DEB7A577A12}; eOk.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    bool castShadows() const override;
    bool receiveShadows() const override;
    /// Images cast no shadows: nothing changes.
    Tavo::ErrorStatus setCastShadows(bool on) override;
    Tavo::ErrorStatus setReceiveShadows(bool on) override;
    /// The boundary without its closing vertex; the other arrays are left alone.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// End, middle, centre and insertion points; eOk.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    /// Needs write: origin, u and v move with the matrix; eCannotScaleNonUniformly, nothing
    /// changed, for a matrix that is not a uniformly scaled orthogonal one. eOk.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

    // The edges and vertices of the boundary: marker m is edge m − 1, or the vertices m − 1
    // and m.
    Tavo::ErrorStatus
    getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark, const KtGePoint3d &pickPoint,
                             const KtGeMatrix3d &viewXform, int &numPaths,
                             KtDbFullSubentPath *&subentPaths, int numInserts = 0,
                             KtDbObjectId *entAndInsertStack = nullptr) const override;
    Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                               KtArray<std::intptr_t> &gsMarkers) const override;
    /// A new line of the edge or point of the vertex, with the image's properties.
    KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const override;

    // Drawing.
    /// True (complete) when the drawing was aborted or the image has no definition; false asks
    /// for viewportDraw, which draws the frame, the picture and a missing file's name.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;

protected:
    explicit KtDbRasterImage(KtDbSystemInternals *internals);
};
