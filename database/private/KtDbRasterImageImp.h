#pragma once

// Not public: the data and the work of the raster image entity.

#include "KtArray.h"
#include "KtDbEntityImp.h"
#include "KtDbRasterImage.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"

#include <cstdint>

class KtDbFullSubentPath;
class KtGeBoundedPlane;
class KtGeMatrix3d;
class KtGePlane;
class KtGiViewportDraw;
class KtGiWorldDraw;

/// Placement, picture size, clip boundary and display settings of a raster image. Pixel point
/// (x, y) lies at origin + (x + 0.5)·u + (h − 0.5 − y)·v.
class PVDATABASE_EXPORT RasterImageImp : public KtDbEntityImp
{
public:
    explicit RasterImageImp(KtDbObject *facade);
    ~RasterImageImp() override;

    virtual KtGiSentScanLines *getScanLines(const KtGiRequestScanLines &request) const;
    virtual bool freeScanLines(KtGiSentScanLines *sent) const;
    virtual Tavo::ErrorStatus setImageDefId(KtDbObjectId id);

    virtual KtDbObjectId imageDefId() const { return m_imageDefId; }

    virtual void setReactorId(KtDbObjectId id) { m_reactorId = id; }

    virtual KtDbObjectId reactorId() const { return m_reactorId; }

    virtual bool setOrientation(const KtGePoint3d &origin, const KtGeVector3d &u,
                                const KtGeVector3d &v);
    virtual void getOrientation(KtGePoint3d &origin, KtGeVector3d &u, KtGeVector3d &v) const;
    virtual KtGeVector2d scale() const;
    virtual KtGeVector2d imageSize(bool cached) const;

    virtual void setImageSize(const KtGeVector2d &size) { m_imageSize = size; }

    virtual Tavo::ErrorStatus setClipBoundaryToWholeImage(KtGeVector2d &size);
    virtual Tavo::ErrorStatus setClipBoundaryToWholeImage();
    virtual Tavo::ErrorStatus setClipBoundary(KtDbRasterImage::ClipBoundaryType type,
                                              const KtArray<KtGePoint2d> &points);

    virtual const KtArray<KtGePoint2d> &clipBoundary() const { return m_clipBoundary; }

    virtual KtDbRasterImage::ClipBoundaryType clipBoundaryType() const;
    virtual Tavo::ErrorStatus getNormal(KtGeVector3d &normal) const;
    virtual Tavo::ErrorStatus getVertices(KtArray<KtGePoint3d> &vertices) const;
    virtual Tavo::ErrorStatus getPixelToModelTransform(KtGeMatrix3d &xform) const;
    virtual void setDisplayOpt(KtDbRasterImage::ImageDisplayOpt option, bool on);
    virtual bool isSetDisplayOpt(KtDbRasterImage::ImageDisplayOpt option) const;
    virtual Tavo::ErrorStatus setBrightness(char value);

    virtual char brightness() const { return static_cast<char>(m_brightness); }

    virtual Tavo::ErrorStatus setContrast(char value);

    virtual char contrast() const { return static_cast<char>(m_contrast); }

    virtual Tavo::ErrorStatus setFade(char value);

    virtual char fade() const { return static_cast<char>(m_fade); }

    /// Type 0, no boundary, clipping off.
    bool RemoveClipBounds();

    bool isClipped() const { return m_clipped; }

    void setClipInverted(bool inverted) { m_clipInverted = inverted; }

    bool isClipInverted() const { return m_clipInverted; }

    std::uint8_t displayOptions() const { return m_displayOptions; }

    int classVersion() const { return m_classVersion; }

    /// The polygon that stands for an inverted clip in files before the 2010 format.
    const KtArray<KtGePoint2d> &convertedBoundary() const { return m_convertedBoundary; }

    /// The outline that keeps the inside of the picture and the outside of the clip boundary:
    /// round the whole picture and back through a slit to the boundary.
    void convertInvertedClip(KtArray<KtGePoint2d> &points) const;

    Tavo::ErrorStatus subClose() override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Takes an inverted clip back from the record an older file carries, or, after a save of
    /// this drawing, the state the save lent to the file. eOk, or the lookup's status.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// Versions 17 to 27 get an inverted clip as an ordinary clip of its outline and the
    /// boundary in "ACAD_XREC_ROUNDTRIP"; the image has its own state back after the save.
    /// eNotImplementedYet when there is nothing to keep.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus setCastShadows(bool on) override;
    Tavo::ErrorStatus setReceiveShadows(bool on) override;

    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    void list() const override;

    // Editing: transformed copies, explosion, the edge and vertex subentities behind the frame's
    // markers, intersections of the boundary and the swap of ids with the reactors.
    /// Lines of the boundary's edges, with the defaults of the image's database. eOk.
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    /// A transformed clone in the image's database with a reactor of its own.
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    /// Marker m stands for edge m − 1, or for the vertices m − 1 and m.
    Tavo::ErrorStatus getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                               int &numPaths,
                                               KtDbFullSubentPath *&subentPaths) const;
    Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                               KtArray<std::intptr_t> &gsMarkers) const;
    /// A new line of the edge or point of the vertex; null for other types.
    KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const;
    /// The ids swap; each image's reactor is then owned by the image's new id.
    Tavo::ErrorStatus subSwapIdWith(KtDbObjectId otherId, bool swapXdata,
                                    bool swapExtDict) override;

    // Drawing: the frame, the picture handed to the viewport and the scan lines it asks for.
    /// True (complete) when the drawing was aborted or there is no definition, false to be asked
    /// for viewportDraw.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The frame as marked edges, the picture as a device raster image and, when the file was
    /// not found, its name inside the frame.
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// True when the drawing is not aborted and there is a definition.
    bool _viewportDrawVerify(KtGiViewportDraw *viewportDraw) const;
    /// Makes *sent a failure reply (null buffer, failure flag 1, status 1), allocating one when
    /// it is null and freeing its pixels otherwise.
    void defaultSendScanLine(KtGiSentScanLines **sent) const;
    /// The working database's image quality and frame setting; -1 without raster variables.
    int imageQuality() const;
    int imageFrame() const;
    /// The plane of the origin, the full u and the full v.
    void getBoundedPlane(KtGeBoundedPlane &plane) const;
    /// The boundary as one polyline.
    void saveAs(KtGiWorldDraw *worldDraw, KtDb::SaveType saveType) override;
    /// Edge i of the boundary as a two-point polyline with selection marker i + 1.
    void drawFrame(KtGiViewportDraw *viewportDraw, const KtArray<KtGePoint3d> &vertices) const;
    /// The path centred inside the frame in the drawing's standard text style.
    void textOutRasterImagePath(KtGiViewportDraw *viewportDraw, const wchar_t *path) const;

protected:
    /// The DXF groups of the image after the common entity fields, under the subclass marker.
    Tavo::ErrorStatus dxfOutImageFields(KtDbDxfFiler *filer, const wchar_t *marker) const;
    /// Reads them; without the marker nothing more is read and the result is eOk.
    Tavo::ErrorStatus dxfInImageFields(KtDbDxfFiler *filer, const wchar_t *marker);

    /// Pixel size from the stored size: w and h.
    double pixelWidth() const { return m_imageSize.x; }

    double pixelHeight() const { return m_imageSize.y; }

private:
    // Drawing steps.
    void drawUVInfo(KtGePoint3d &origin, KtGeVector3d &u, KtGeVector3d &v) const;
    void drawUnrotateUV(KtGeVector3d &u, KtGeVector3d &v) const;
    bool drawShowFlag(KtGiViewportDraw *viewportDraw, const KtGeMatrix3d &modelToEye,
                      KtGeVector3d &u, KtGeVector3d &v) const;
    bool drawDefinitionLoaded() const;
    int drawFrameSetting(KtGiViewportDraw *viewportDraw, KtArray<KtGePoint3d> &vertices) const;
    void drawPicture(KtGiViewportDraw *viewportDraw, const KtGeMatrix3d &modelToEye,
                     const KtGePoint3d &origin, const KtGeVector3d &u, const KtGeVector3d &v,
                     const KtGePoint3d &unrotatedOrigin, const KtGeVector3d &unrotatedU,
                     const KtGeVector3d &unrotatedV, const KtArray<KtGePoint3d> &vertices) const;

    void frameMove(int corner, const KtGeVector3d &offset);
    void rectangleClipMove(int vertex, const KtGeVector3d &offset);
    void polygonClipMove(const KtArray<int> &indices, const KtGeVector3d &offset);
    /// The model point of a pixel point.
    KtGePoint3d pixelToModel(const KtGePoint2d &pixel) const;
    /// The boundary without the definition's resynchronisation.
    void boundaryVertices(KtArray<KtGePoint3d> &vertices) const;

    std::int32_t m_classVersion = 0;
    KtGeVector2d m_imageSize{1.0, 1.0};
    KtGePoint3d m_origin;
    KtGeVector3d m_u{0.0, 0.0, 0.0};
    KtGeVector3d m_v{0.0, 0.0, 0.0};
    KtDbObjectId m_imageDefId;
    KtDbObjectId m_reactorId;
    KtArray<KtGePoint2d> m_clipBoundary{0, 8};
    KtArray<KtGePoint2d> m_convertedBoundary{0, 8};
    std::uint8_t m_brightness = 50;
    std::uint8_t m_contrast = 50;
    std::uint8_t m_fade = 0;
    bool m_clipInverted = false;
    std::int16_t m_clipBoundaryType = 0;
    std::uint8_t m_displayOptions = 7;
    bool m_clipped = false;

    // What an older save lent to the file, given back by composeForLoad after the write.
    bool m_lentToSave = false;
    KtArray<KtGePoint2d> m_boundaryBeforeSave{0, 8};
    std::int16_t m_typeBeforeSave = 0;
    bool m_clippedBeforeSave = false;
};

/// Appends the five-point rectangle of two corners (min and max per axis) to points.
PVDATABASE_EXPORT void clipBoundaryFromRectangle(KtArray<KtGePoint2d> &points, const KtGePoint2d &a,
                                                 const KtGePoint2d &b);
/// The image's own system: origin at the image origin, axes along u, v and their cross product.
PVDATABASE_EXPORT void getModel2World(const RasterImageImp &image, KtGeMatrix3d &xform);
/// The orthogonal projection of p onto the unbounded line through a and b.
PVDATABASE_EXPORT void projectLine(const KtGePoint3d &p, const KtGePoint3d &a, const KtGePoint3d &b,
                                   KtGePoint3d &out);
/// p mirrored across the unbounded line through a and b.
PVDATABASE_EXPORT void MirrorLine(const KtGePoint3d &p, const KtGePoint3d &a, const KtGePoint3d &b,
                                  KtGePoint3d &out);

/// Whether the system variable "RTDISPLAY" reads 0 through the host's internal services, which
/// lets pictures decode during a real-time pan or zoom.
PVDATABASE_EXPORT bool ktdbRTDisplaySysvarOff();
