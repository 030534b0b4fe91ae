#pragma once

// Display records of raster image entities: the placement of the picture, whose pixels are
// asked from the entity on every replay for the part of the screen they cover.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGeMatrix2d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "PvDoDisplayRecord.h"
#include "PvGrMatrix3d.h"
#include "PvGraphicsExport.h"

#include <cstdint>

class ITavoGrRenderer;
class KtGiSentScanLines;
class PvDoManager;
class PvGsViewImpl;
struct KtGsDCRect;
struct KtGsDCRectDouble;

/// A colour of a scan-line request: red, green, blue and a byte nobody reads.
struct RequestScanLinesColor
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t unused = 0;
};

/// The raster record's own request for the pixels of a window of the screen. drawScanLines
/// fills it and getScanLines hands it to the image entity in the database's form.
struct RequestScanLines
{
    /// The visible part of the image in window pixels (origin at the lower left of the clamped
    /// viewport, y upward), inclusive, within the target image.
    std::uint32_t pixelMinX = 0;
    std::uint32_t pixelMinY = 0;
    std::uint32_t pixelMaxX = 0;
    std::uint32_t pixelMaxY = 0;
    /// The bounding box of the whole projected image in window pixels.
    std::int32_t imageMinX = 0;
    std::int32_t imageMinY = 0;
    std::int32_t imageMaxX = 0;
    std::int32_t imageMaxY = 0;
    KtDbObjectId imageId;
    /// 4: 32-bit colour pixels.
    std::int32_t pixelOrganisation = 0;
    std::int32_t secondCode = 0;
    std::uint16_t windowId = 0;
    /// Bits per pixel.
    std::uint16_t colorDepth = 0;
    /// The device's palette colour 256.
    RequestScanLinesColor paletteColor;
    RequestScanLinesColor zeroColor;
    /// The renderer's pen colour.
    RequestScanLinesColor penColor;
    std::int32_t reserved1 = 0;
    std::int64_t reserved2 = 0;
    std::int16_t scanLineMode = 0;
    double reductionFactor = 0.0;
    KtGeMatrix2d pixelToDisplay;
    std::int64_t reserved3 = 0;
    std::uint8_t byteValue = 0;
    /// The target image's pixels, rows and bytes per row; the entity writes into them.
    unsigned char *data = nullptr;
    std::int32_t rowBytes = 0;
    std::int32_t rows = 0;
    std::int64_t reserved4 = 0;
    std::int32_t reserved5 = 0;
    std::int64_t reserved6 = 0;
    /// The corner, the corner plus u and the corner plus v in window pixels.
    std::int32_t corner[2] = {0, 0};
    std::int32_t cornerPlusU[2] = {0, 0};
    std::int32_t cornerPlusV[2] = {0, 0};
};

/// A raster image entity's picture placed as a parallelogram (corner, width edge u, height edge
/// v). It holds no pixels: a replay in render modes 0 and 1 asks the entity for the pixels of
/// the visible part of the picture at screen resolution, over a copy of the screen under the
/// viewport, and hands the result to the renderer as one image. Only renderers with a pixel
/// buffer of 2, 3 or 4 bytes per pixel show raster images. Never selected. The record owns its
/// clip boundary only; the entity must outlive it.
class PVGRAPHICS_EXPORT PvDoRasterImageRecord : public PvDoPrimitiveRecord
{
public:
    /// All geometry zero, empty clip boundary, both matrices identity, flags false, no id.
    PvDoRasterImageRecord();
    ~PvDoRasterImageRecord() override;

    void setOrientation(const KtGePoint3d &corner, const KtGeVector3d &u, const KtGeVector3d &v);
    /// Copies the points; the record's own array changes nothing.
    void setClipBoundary(const KtArray<KtGePoint2d> &boundary);
    void setDisplayState(bool state);
    void setImageClipState(bool state);
    void setImageSize(const KtGeVector2d &size);
    /// Writes corner, corner plus u, corner plus v and corner plus u plus v.
    void getCorner(KtGePoint3d corners[4]) const;

    /// The view's viewport in device pixels.
    void viewportScreenBound(KtGsDCRectDouble &rect, const PvGsViewImpl &view) const;
    /// The same with each coordinate rounded half away from zero.
    void viewportScreenBound(KtGsDCRect &rect, const PvGsViewImpl &view) const;
    /// Clamps the rectangle to the size of the renderer's device; whether anything changed.
    /// A renderer without a device of the graphics system changes nothing.
    bool fixViewportScreenBound(KtGsDCRect &rect, const ITavoGrRenderer &renderer) const;
    /// The view's world-to-device matrix times its eye-to-world transform.
    void calcEyeToDeviceScreenPosMatrix(KtGeMatrix3d &matrix, const PvGsViewImpl &view) const;
    /// False: the record has no clip of its own to apply.
    bool complexClip(PvDoDrawInfo &drawInfo) const;
    /// A coordinate of the request's pixel window: 0 for negative values and those within
    /// 1e-10 of 0 (and for NaN); otherwise the value plus 0.5, truncated, at most 4294967295.
    static std::uint32_t pixelWindowCoordinate(double value);

    /// Hands the request, in the database's form, to the raster image entity of its image id
    /// and answers the entity's reply. An id that does not open as a raster image (or a null
    /// request) answers a new empty reply carrying the failure status. The reply goes back
    /// through freeScanLines.
    virtual KtGiSentScanLines *getScanLines(RequestScanLines *request);
    /// Returns a reply to the entity that made it, or frees a reply without image id; false
    /// for a null reply or an entity that cannot be opened.
    virtual bool freeScanLines(KtGiSentScanLines *sent);

    /// Draws nothing for selection geometry outside render mode 3, during a real-time pan or
    /// zoom shown with RTDISPLAY, while highlighting or without image id (answering true);
    /// otherwise answers drawScanLines.
    bool draw(PvDoDrawInfo &drawInfo) override;
    /// A copy without next record, with the identity placement and a zero unrotated u.
    PvDoDisplayRecord *copy() override;
    /// Moves the corner and the edges by the matrix, taken into world space through the
    /// placement when it is not the identity.
    void transform(const PvGrMatrix3d &matrix) override;
    /// Adds the four corners under matrix times placement; true.
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    /// Never selected; the marker is 0.
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;

    // What the world draw sets when it builds the record.
    void setImageId(const KtDbObjectId &id) { m_imageId = id; }

    /// Takes world space into drawing space; analysed here.
    void setPlacement(const PvGrMatrix3d &placement);

    void setWindowId(std::uint16_t id) { m_windowId = id; }

    void setColorDepth(std::uint16_t depth) { m_colorDepth = depth; }

    void setPixelToDisplayMatrix(const KtGeMatrix2d &matrix) { m_pixelToDisplay = matrix; }

    /// The unrotated picture: its width edge, pixel-to-display matrix and size in pixels.
    void setUnrotated(const KtGeVector3d &u, const KtGeMatrix2d &pixelToDisplay,
                      std::uint32_t width, std::uint32_t height);
    void setNeighbourCorners(const KtGePoint3d &cornerPlusU, const KtGePoint3d &cornerPlusV);

    const KtGePoint3d &corner() const { return m_corner; }

    const KtGeVector3d &u() const { return m_u; }

    const KtGeVector3d &v() const { return m_v; }

    const KtArray<KtGePoint2d> &clipBoundary() const { return m_clipBoundary; }

    bool displayState() const { return m_displayState; }

    bool imageClipState() const { return m_imageClipState; }

    const KtGeVector2d &imageSize() const { return m_imageSize; }

    const KtDbObjectId &imageId() const { return m_imageId; }

    const PvGrMatrix3d &placement() const { return m_placement; }

    std::uint16_t windowId() const { return m_windowId; }

    std::uint16_t colorDepth() const { return m_colorDepth; }

    const KtGeMatrix2d &pixelToDisplayMatrix() const { return m_pixelToDisplay; }

    const KtGeMatrix2d &unrotatedPixelToDisplayMatrix() const { return m_unrotatedPixelToDisplay; }

    std::uint32_t unrotatedWidth() const { return m_unrotatedWidth; }

    std::uint32_t unrotatedHeight() const { return m_unrotatedHeight; }

    const KtGePoint3d &cornerPlusU() const { return m_cornerPlusU; }

    const KtGePoint3d &cornerPlusV() const { return m_cornerPlusV; }

    const KtGeVector3d &unrotatedU() const { return m_unrotatedU; }

protected:
    /// Requests and draws the visible part of the picture; false when nothing could be drawn
    /// (window of another view, empty viewport or visible part, no usable pixel buffer, a
    /// failed reply). True without drawing above render mode 1.
    bool drawScanLines(PvDoDrawInfo &drawInfo);
    /// Gives other everything a copy keeps.
    void copyContentsTo(PvDoRasterImageRecord &other) const;

    KtGePoint3d m_corner;
    KtGeVector3d m_u;
    KtGeVector3d m_v;
    KtArray<KtGePoint2d> m_clipBoundary;
    bool m_displayState = false;
    bool m_imageClipState = false;
    KtGeVector2d m_imageSize;
    KtDbObjectId m_imageId;
    PvGrMatrix3d m_placement;
    std::uint16_t m_windowId = 0;
    std::uint16_t m_colorDepth = 0;
    KtGeMatrix2d m_pixelToDisplay;
    KtGeMatrix2d m_unrotatedPixelToDisplay;
    std::uint32_t m_unrotatedWidth = 0;
    std::uint32_t m_unrotatedHeight = 0;
    KtGePoint3d m_cornerPlusU;
    KtGePoint3d m_cornerPlusV;
    KtGeVector3d m_unrotatedU;
};

/// A raster record of a plot that holds one reference on the image raster the display-object
/// manager caches for its image definition, and draws nothing itself. The manager is not owned
/// and must outlive the record.
class PVGRAPHICS_EXPORT PvDoPlotRasterImageRecord : public PvDoRasterImageRecord
{
public:
    /// No manager; adjustment values 50, 50 and 0.
    PvDoPlotRasterImageRecord();
    /// Releases the reference setDoManager or copy took, when the manager still holds the
    /// raster.
    ~PvDoPlotRasterImageRecord() override;

    /// When the manager holds an image raster for the definition, takes a reference on it
    /// (giving back one taken before), remembers the manager and makes the definition the
    /// image id; otherwise nothing changes.
    void setDoManager(const KtDbObjectId &imageDef, PvDoManager *manager);
    void setAdjustParam(std::int16_t first, std::int16_t second, std::int16_t third);

    /// True; draws nothing.
    bool draw(PvDoDrawInfo &drawInfo) override;
    /// A copy with the manager and the adjustment values, holding a reference of its own.
    PvDoDisplayRecord *copy() override;

    PvDoManager *doManager() const { return m_pManager; }

    std::int16_t adjustParam(int index) const
    {
        return index >= 0 && index < 3 ? m_adjust[index] : 0;
    }

private:
    PvDoManager *m_pManager = nullptr;
    std::int16_t m_adjust[3] = {50, 50, 0};
};
