// Raster image records: the scan-line request of the visible part of a picture, and the plot
// variant that holds a cached image raster.

#include "PvDoRasterImageRecord.h"

#include "ITavoGrRenderer.h"
#include "KtDbRasterImage.h"
#include "KtGeExtents2d.h"
#include "KtGeExtents3d.h"
#include "KtGiScanLines.h"
#include "PvDoDrawInfo.h"
#include "PvDoManager.h"
#include "PvGiImageRaster.h"
#include "PvGrImage.h"
#include "PvGrRect.h"
#include "PvGrRenderer.h"
#include "PvGsDeviceImpl.h"
#include "PvGsEnvironment.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Both limits are whole numbers that a double holds exactly, so comparing with them before a
// conversion gives no rounding surprise at the ends of the range.
constexpr double kRasterIntMax = 2147483647.0;
constexpr double kRasterIntMin = -2147483648.0;

/// Half away from zero, limited to the 32-bit range (the upper limit is the one the request
/// states; the lower one only keeps the conversion defined).
std::int32_t rasterRoundToInt(double value)
{
    // A NaN would fail both limit tests below and reach the conversion, whose result would then be
    // undefined.
    if (std::isnan(value))
        return 0;
    // The half is added away from zero on either side: 2.5 becomes 3, -2.5 becomes -3 and -2.4
    // becomes ceil(-2.9), which is -2.
    const double rounded = value < 0.0 ? std::ceil(value - 0.5) : std::floor(value + 0.5);
    if (rounded >= kRasterIntMax)
        return std::numeric_limits<std::int32_t>::max();
    if (rounded <= kRasterIntMin)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

/// A pixel-window coordinate: negative values and those within 1e-10 of 0 become 0; the rest
/// are rounded by adding 0.5 and truncating, a sum of 4294967295 or more giving 4294967295.
std::uint32_t rasterPixelWindowCoordinate(double value)
{
    // Written as a negated comparison so that a NaN also ends up as 0.
    if (!(value > 1e-10))
        return 0;
    // For example 7.4 gives 7.9 and is cut to 7, while 7.5 gives 8.0 and stays 8.
    const double sum = value + 0.5;
    if (sum >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(sum);
}

// Red is in the lowest byte: 0x112233 gives red 0x33, green 0x22 and blue 0x11. The fourth byte of
// the input is dropped.
RequestScanLinesColor rasterColorOf(unsigned int deviceColor)
{
    RequestScanLinesColor color;
    color.red = static_cast<std::uint8_t>(deviceColor & 0xFF);
    color.green = static_cast<std::uint8_t>((deviceColor >> 8) & 0xFF);
    color.blue = static_cast<std::uint8_t>((deviceColor >> 16) & 0xFF);
    return color;
}

// Packs in the byte order that rasterColorOf reads, with red lowest. Each byte is widened to
// unsigned 32 bits before its shift, since a plain int could be shifted into its sign bit by the
// 24.
void rasterCopyColor(KtGiScanLineColor &out, const RequestScanLinesColor &in)
{
    out.setValue(static_cast<std::int32_t>(std::uint32_t(in.red) | std::uint32_t(in.green) << 8
                                           | std::uint32_t(in.blue) << 16
                                           | std::uint32_t(in.unused) << 24));
}

// Null when the renderer has no device or one of another class; callers have to test for it.
PvGsDeviceImpl *rasterDeviceOf(const ITavoGrRenderer &renderer)
{
    return dynamic_cast<PvGsDeviceImpl *>(renderer.getDevice());
}

/// The four corners of the parallelogram through matrix, added to ext.
void rasterAddCorners(KtGeExtents3d &ext, const PvGrMatrix3d &matrix, const KtGePoint3d &corner,
                      const KtGeVector3d &u, const KtGeVector3d &v)
{
    // Transforming the four corners is enough, because the image of a parallelogram lies within
    // the box of its transformed corners. Transforming just two opposite corners would give too
    // small a box for a rotated picture.
    const KtGePoint3d corners[4] = {corner, corner + u, corner + v, corner + u + v};
    for (const KtGePoint3d &p : corners)
        ext.addPoint(matrix * p);
}

/// Copies the screen under the clamped viewport into the target image, as far as the reported
/// buffer holds it: rows and columns outside the buffer are left as they are.
void rasterCopyScreen(PvGrImageImp &target, const unsigned char *bits, int stride, int bufferHeight,
                      int x0, int y0)
{
    const float bytesPerPixel = target.m_bytesPerPixel;
    const long offset = std::lround(double(x0) * double(bytesPerPixel));
    const long rowLength = std::lround(double(target.m_width) * double(bytesPerPixel));
    // Limits the copy to what is left of the screen row. With a stride of 1920, 3 bytes per pixel,
    // x0 = 620 and a target 100 pixels wide, the offset is 1860 and 60 of the 300 bytes are
    // copied. A start beyond the row gives zero or less and ends the copy.
    const long available = std::min(rowLength, long(stride) - offset);
    if (!bits || available <= 0 || !target.m_pData)
        return;
    for (int i = 0; i < target.m_height; ++i) {
        const long screenRow = long(y0) + i;
        // Later rows lie further on still, so the first one outside the buffer ends the loop. The
        // row cannot be negative, because y0 comes from a viewport clamped at 0.
        if (screenRow >= bufferHeight)
            break;
        std::memcpy(target.m_pData + std::size_t(i) * std::size_t(target.m_rowBytes),
                    bits + std::size_t(screenRow) * std::size_t(stride) + std::size_t(offset),
                    std::size_t(available));
    }
}

/// The transform that places the corner and edges: M' := placement⁻¹ · M · placement for a
/// placement that is not the identity, M otherwise.
KtGeMatrix3d rasterPlacedTransform(const PvGrMatrix3d &placement, const PvGrMatrix3d &matrix)
{
    if (placement.classBits() == 0)
        return matrix.m_matrix;
    // Read from the right: out of the record's own space by the placement, moved by the matrix,
    // then back again. Placing the result gives placement · M' = M · placement, which is what
    // calExtents relies on. The placement has to be invertible.
    return placement.m_matrix.inverse() * matrix.m_matrix * placement.m_matrix;
}

} // namespace

PvDoRasterImageRecord::PvDoRasterImageRecord() : m_clipBoundary(0, 8) {}

PvDoRasterImageRecord::~PvDoRasterImageRecord() = default;

void PvDoRasterImageRecord::setOrientation(const KtGePoint3d &corner, const KtGeVector3d &u,
                                           const KtGeVector3d &v)
{
    m_corner = corner;
    m_u = u;
    m_v = v;
}

void PvDoRasterImageRecord::setClipBoundary(const KtArray<KtGePoint2d> &boundary)
{
    if (&boundary == &m_clipBoundary)
        return;
    m_clipBoundary = boundary;
}

void PvDoRasterImageRecord::setDisplayState(bool state)
{
    m_displayState = state;
}

void PvDoRasterImageRecord::setImageClipState(bool state)
{
    m_imageClipState = state;
}

void PvDoRasterImageRecord::setImageSize(const KtGeVector2d &size)
{
    m_imageSize = size;
}

void PvDoRasterImageRecord::getCorner(KtGePoint3d corners[4]) const
{
    // The order is corner, +u, +v, opposite corner, which is not a walk round the edge; to trace
    // the outline take indices 0, 1, 3, 2.
    corners[0] = m_corner;
    corners[1] = m_corner + m_u;
    corners[2] = m_corner + m_v;
    corners[3] = m_corner + m_u + m_v;
}

void PvDoRasterImageRecord::setPlacement(const PvGrMatrix3d &placement)
{
    // The analysis has to follow the assignment, as it works on the matrix just stored.
    m_placement = placement;
    m_placement.analyse();
}

void PvDoRasterImageRecord::setUnrotated(const KtGeVector3d &u, const KtGeMatrix2d &pixelToDisplay,
                                         std::uint32_t width, std::uint32_t height)
{
    m_unrotatedU = u;
    m_unrotatedPixelToDisplay = pixelToDisplay;
    m_unrotatedWidth = width;
    m_unrotatedHeight = height;
}

void PvDoRasterImageRecord::setNeighbourCorners(const KtGePoint3d &cornerPlusU,
                                                const KtGePoint3d &cornerPlusV)
{
    m_cornerPlusU = cornerPlusU;
    m_cornerPlusV = cornerPlusV;
}

void PvDoRasterImageRecord::viewportScreenBound(KtGsDCRectDouble &rect,
                                                const PvGsViewImpl &view) const
{
    view.getViewport(rect);
}

// Each edge is rounded by itself, half away from zero, so a viewport from -0.5 to 99.5 becomes -1
// to 100. The result may still reach beyond the device until fixViewportScreenBound has clamped
// it.
void PvDoRasterImageRecord::viewportScreenBound(KtGsDCRect &rect, const PvGsViewImpl &view) const
{
    KtGsDCRectDouble exact;
    view.getViewport(exact);
    rect.m_min.x = rasterRoundToInt(exact.m_min.x);
    rect.m_min.y = rasterRoundToInt(exact.m_min.y);
    rect.m_max.x = rasterRoundToInt(exact.m_max.x);
    rect.m_max.y = rasterRoundToInt(exact.m_max.y);
}

// Cuts the rectangle to the device and tells whether that changed anything: -20 to 500 on a width
// of 800 becomes 0 to 500 and gives true. A viewport wholly outside comes out reversed, such as
// 900 to 800, and the caller must test for that. Without a device the rectangle is left alone.
bool PvDoRasterImageRecord::fixViewportScreenBound(KtGsDCRect &rect,
                                                   const ITavoGrRenderer &renderer) const
{
    const PvGsDeviceImpl *device = rasterDeviceOf(renderer);
    if (!device)
        return false;
    int width = 0;
    int height = 0;
    device->getSize(width, height);
    const KtGsDCRect before = rect;
    rect.m_min.x = std::max(rect.m_min.x, 0);
    rect.m_min.y = std::max(rect.m_min.y, 0);
    rect.m_max.x = std::min(rect.m_max.x, width);
    rect.m_max.y = std::min(rect.m_max.y, height);
    return rect.m_min.x != before.m_min.x || rect.m_min.y != before.m_min.y
           || rect.m_max.x != before.m_max.x || rect.m_max.y != before.m_max.y;
}

void PvDoRasterImageRecord::calcEyeToDeviceScreenPosMatrix(KtGeMatrix3d &matrix,
                                                           const PvGsViewImpl &view) const
{
    KtGeMatrix3d eyeToWorld;
    view.getEyeToWorldTransform(eyeToWorld);
    // The right factor acts first, so a point goes from eye to world and then to the device.
    matrix = view.worldToDeviceMatrix() * eyeToWorld;
}

bool PvDoRasterImageRecord::complexClip(PvDoDrawInfo &) const
{
    return false;
}

std::uint32_t PvDoRasterImageRecord::pixelWindowCoordinate(double value)
{
    return rasterPixelWindowCoordinate(value);
}

// Sorts out the cases in which nothing has to be drawn and reports them as success; a missing
// renderer is the one failure decided here. The remaining work is done by drawScanLines.
bool PvDoRasterImageRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    const PvGsEnvironment *env = drawInfo.environment;
    if (env && env->panOrZoomActive && env->realTimeDisplay)
        return true; // not drawn while panning or zooming
    if (!drawInfo.renderer)
        return false;
    if (drawInfo.renderer->getDrawMode() & 1)
        return true;
    // A record without an image has nothing to show, which is not an error.
    if (m_imageId.isNull())
        return true;
    return drawScanLines(drawInfo);
}

// Has the image entity paint into a temporary image the size of the visible viewport, then sends
// that image to the renderer. The request is filled in along the way, with every position
// converted to window pixels first. False means that nothing was output, which includes a picture
// that lies outside the viewport.
bool PvDoRasterImageRecord::drawScanLines(PvDoDrawInfo &drawInfo)
{
    PvGsViewImpl *view = drawInfo.view;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!view || !renderer)
        return false;
    // 1. The higher render modes show pictures through their own pipelines.
    if (view->mode() > 1)
        return true;
    // 2.
    if (m_windowId != view->tavoWindowId())
        return false;
    const PvGsDeviceImpl *device = rasterDeviceOf(*renderer);
    if (!device)
        return false;

    // 3.
    RequestScanLines request;
    request.imageId = m_imageId;
    request.pixelOrganisation = 4;
    request.secondCode = 0;
    request.windowId = m_windowId;
    request.colorDepth = 32;
    request.paletteColor = rasterColorOf(device->getRGBColor(256));
    request.penColor = rasterColorOf(renderer->getPenColor());
    request.scanLineMode = 1;
    request.reductionFactor = 1.0;
    KtGeMatrix2d limit;
    // The picture's own matrix applies first and the view's matrix after it, so the order of the
    // factors must not be changed.
    request.pixelToDisplay = view->rp2dTo2dLimitMatrix(limit) * m_pixelToDisplay;

    // 4. The viewport on the device.
    KtGsDCRect viewport;
    viewportScreenBound(viewport, *view);
    (void)fixViewportScreenBound(viewport, *renderer);
    int deviceWidth = 0;
    int deviceHeight = 0;
    device->getSize(deviceWidth, deviceHeight);
    const int x0 = viewport.m_min.x;
    const int y0 = viewport.m_min.y;
    const int x1 = viewport.m_max.x;
    const int y1 = viewport.m_max.y;
    // Widened before subtracting, because a viewport far outside the device can still have ends
    // whose difference does not fit in an int. Zero or a negative size means that nothing of it is
    // on the device.
    const long long viewportHeight = (long long)y1 - y0;
    if (viewportHeight <= 0)
        return false;
    const long long viewportWidth = (long long)x1 - x0;
    if (viewportWidth <= 0)
        return false;

    // 5. The projected picture in device pixels.
    KtGeMatrix3d eyeToDevice;
    calcEyeToDeviceScreenPosMatrix(eyeToDevice, *view);
    PvGrRect3d projected(m_corner, m_u, m_v);
    projected.transformBy(eyeToDevice);
    KtGeExtents2d imageBox;
    // The projected picture may be turned or skewed; this is the upright box round it, used to
    // find the visible part.
    projected.extents(imageBox);

    // 6.
    const KtGePoint2d visibleMin(std::max(imageBox.minPoint().x, double(x0)),
                                 std::max(imageBox.minPoint().y, double(y0)));
    const KtGePoint2d visibleMax(std::min(imageBox.maxPoint().x, double(x1)),
                                 std::min(imageBox.maxPoint().y, double(y1)));
    // Negated so that a NaN from the projection is rejected too. A picture that merely touches the
    // viewport's edge passes here and is dealt with after the pixel window is clamped.
    if (!(visibleMin.x <= visibleMax.x) || !(visibleMin.y <= visibleMax.y))
        return false;
    KtGeExtents2d visible(visibleMin, visibleMax);

    // 7. Window pixels: origin at the left end of the clamped viewport's bottom row, y upward.
    KtGeMatrix2d toWindow;
    // Sets x' = x - x0 and y' = y1 - y. With x0 = 100 and y1 = 600, device point (150, 580)
    // becomes window point (50, 20).
    toWindow(1, 1) = -1.0;
    toWindow(0, 2) = -double(x0);
    toWindow(1, 2) = double(y1);

    // 8.
    PvGrRect2d corners;
    projected.to2d(corners);
    corners.transformBy(toWindow);
    // Three corners are sent; the fourth follows from them, as the shape is a parallelogram.
    request.corner[0] = rasterRoundToInt(corners.corners[0].x);
    request.corner[1] = rasterRoundToInt(corners.corners[0].y);
    request.cornerPlusU[0] = rasterRoundToInt(corners.corners[1].x);
    request.cornerPlusU[1] = rasterRoundToInt(corners.corners[1].y);
    request.cornerPlusV[0] = rasterRoundToInt(corners.corners[2].x);
    request.cornerPlusV[1] = rasterRoundToInt(corners.corners[2].y);

    // 9.
    visible.transformBy(toWindow);
    imageBox.transformBy(toWindow);

    // 10. Only a pixel buffer of 2, 3 or 4 bytes per pixel can take the picture.
    auto *moduleRenderer = dynamic_cast<PvGrRenderer *>(renderer);
    if (!moduleRenderer)
        return false;
    unsigned char *bits = nullptr;
    int stride = 0;
    int bufferWidth = 0;
    int bufferHeight = 0;
    // The answer is kept for step 12, where the screen is copied. The sizes are examined either
    // way, since they decide the format of the target.
    const bool hasBuffer = moduleRenderer->pixelBuffer(bits, stride, bufferWidth, bufferHeight);
    // Also guards the division below against zero.
    if (bufferWidth <= 0)
        return false;
    // Whole division ignores a little padding at the end of a row: 2402 bytes for 800 pixels still
    // give 3.
    const int bytesPerPixel = stride / bufferWidth;
    if (bytesPerPixel < 2 || bytesPerPixel > 4)
        return false;
    // The format number runs against the size: 4 bytes give 2, 3 bytes give 3 and 2 bytes give 4.
    // The range test above keeps the cast to these three values.
    const auto format = static_cast<_eKRImageFormat>(6 - bytesPerPixel);

    // 11.
    const long long targetHeight = std::min((long long)deviceHeight - y0, viewportHeight);
    if (targetHeight <= 0)
        return false;
    PvGrImage target(int(viewportWidth), int(targetHeight), format, 8, nullptr, false);
    PvGrImageImp *image = target.imp();
    // The sizes are tested as well as the data, because the clamping below subtracts 1 from them
    // as unsigned numbers and a 0 would wrap round.
    if (!image || !image->m_pData || image->m_width <= 0 || image->m_height <= 0)
        return false;

    // 12. The screen under the picture, so that the entity only paints the pixels it covers.
    if (hasBuffer)
        rasterCopyScreen(*image, bits, stride, bufferHeight, x0, y0);

    // 13.
    request.data = image->m_pData;
    request.rowBytes = image->m_rowBytes;
    request.rows = image->m_height;
    request.pixelMinX = rasterPixelWindowCoordinate(visible.minPoint().x);
    request.pixelMinY = rasterPixelWindowCoordinate(visible.minPoint().y);
    request.pixelMaxX = rasterPixelWindowCoordinate(visible.maxPoint().x);
    request.pixelMaxY = rasterPixelWindowCoordinate(visible.maxPoint().y);
    request.imageMinX = rasterRoundToInt(imageBox.minPoint().x);
    request.imageMinY = rasterRoundToInt(imageBox.minPoint().y);
    request.imageMaxX = rasterRoundToInt(imageBox.maxPoint().x);
    request.imageMaxY = rasterRoundToInt(imageBox.maxPoint().y);
    // The window is inclusive and the rounding can reach the image's width or height: the
    // entity must never be asked for pixels outside the target image.
    request.pixelMaxX = std::min(request.pixelMaxX, std::uint32_t(image->m_width - 1));
    // For a height of 480, a visible maximum of 480.0 rounds to 480 and is brought back to row
    // 479, the last one.
    request.pixelMaxY = std::min(request.pixelMaxY, std::uint32_t(image->m_height - 1));
    // Catches the picture that only touches the far edge: on a width of 640 its minimum is 640 and
    // its clamped maximum 639, so no pixel is left.
    if (request.pixelMinX > request.pixelMaxX || request.pixelMinY > request.pixelMaxY)
        return false;

    // 14.
    KtGiSentScanLines *sent = getScanLines(&request);
    if (!sent)
        return false;
    bool result = false;
    // A cancelled or failed request may have left the target half painted, so it is not output.
    if (sent->m_isCancelled == 0 && sent->m_hasFailed == 0) {
        target.flipImage();
        (void)moduleRenderer->imageout(PvGrPoint2d<int>{x0, y0}, target);
        result = true;
    }
    // 15.
    (void)freeScanLines(sent);
    return result;
}

// Translates the record's request into the form the image entity understands, opens the entity for
// reading and lets it paint. The answer is never null: whatever goes wrong yields a result marked
// as failed, so the caller has one kind of answer to test and to free.
KtGiSentScanLines *PvDoRasterImageRecord::getScanLines(RequestScanLines *request)
{
    // A failed result gets no image id. That is how freeScanLines recognises that it was made here
    // and not by an entity.
    auto failed = []() {
        auto *sent = new KtGiSentScanLines;
        sent->m_hasFailed = 1;
        sent->m_status = 1;
        return sent;
    };
    if (!request)
        return failed();
    KtGiRequestScanLines out;
    out.m_pixelMinX = request->pixelMinX;
    out.m_pixelMinY = request->pixelMinY;
    out.m_pixelMaxX = request->pixelMaxX;
    out.m_pixelMaxY = request->pixelMaxY;
    out.m_lowerLeft.set(request->imageMinX, request->imageMinY);
    out.m_upperRight.set(request->imageMaxX, request->imageMaxY);
    out.m_entityId = request->imageId;
    out.m_imageOrg = request->pixelOrganisation;
    out.m_imageOrient = request->secondCode;
    out.m_bitsPerPixel = static_cast<std::int16_t>(request->colorDepth);
    rasterCopyColor(out.m_firstColor, request->paletteColor);
    rasterCopyColor(out.m_transparentColor, request->zeroColor);
    rasterCopyColor(out.m_secondColor, request->penColor);
    out.m_palette = nullptr;
    out.m_paletteType = request->reserved1;
    out.m_scanLineMode = request->scanLineMode;
    out.m_reductionFactor = request->reductionFactor;
    out.m_pixelToDc = request->pixelToDisplay;
    out.m_buffer = request->data;
    // Negative sizes become 0 before the change to unsigned, where -1 would turn into 4294967295
    // bytes.
    out.m_bufferStride = static_cast<std::uint32_t>(std::max(request->rowBytes, 0));
    out.m_bufferHeight = static_cast<std::uint32_t>(std::max(request->rows, 0));
    out.m_polygonPoints = nullptr;
    out.m_polygonCount = static_cast<std::uint32_t>(request->reserved5);
    out.m_polygonCounts = nullptr;
    // The names fit an upright picture in a window whose y runs upward: the corner is lower left,
    // +U lower right and +V upper left. A turned picture keeps this assignment whatever its
    // position on the screen.
    out.m_lowerLeftDc[0] = request->corner[0];
    out.m_lowerLeftDc[1] = request->corner[1];
    out.m_lowerRightDc[0] = request->cornerPlusU[0];
    out.m_lowerRightDc[1] = request->cornerPlusU[1];
    out.m_upperLeftDc[0] = request->cornerPlusV[0];
    out.m_upperLeftDc[1] = request->cornerPlusV[1];

    KtDbObject *object = nullptr;
    // The null test comes first, so a null id is never opened. Nothing is open yet on this path,
    // so there is nothing to close.
    if (request->imageId.isNull()
        || ktdbOpenKtDbObject(object, request->imageId, KtDb::kForRead) != Tavo::eOk || !object)
        return failed();
    // Stays null if the object is not a raster image; the object is closed in either case before
    // the null is turned into a failed result.
    KtGiSentScanLines *sent = nullptr;
    if (const KtDbRasterImage *image = KtDbRasterImage::cast(object))
        sent = image->getScanLines(out);
    (void)object->close();
    return sent ? sent : failed();
}

// A result has to be freed by the side that made it, and its image id tells which. With an id, the
// entity is opened again and frees it; the answer is false when the entity cannot be opened or is
// not a raster image.
bool PvDoRasterImageRecord::freeScanLines(KtGiSentScanLines *sent)
{
    if (!sent)
        return false;
    if (sent->m_imageId.isNull()) {
        // The buffer goes first, as its address is held in the object deleted next; a null buffer
        // is allowed by free.
        std::free(sent->m_pPixelBuffer);
        delete sent;
        return true;
    }
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, sent->m_imageId, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    bool freed = false;
    if (const KtDbRasterImage *image = KtDbRasterImage::cast(object))
        freed = image->freeScanLines(sent);
    (void)object->close();
    return freed;
}

// Used by copy() here and in the plot record. It copies the image id but takes no reference on a
// cached raster; the plot record has to do that for itself.
void PvDoRasterImageRecord::copyContentsTo(PvDoRasterImageRecord &other) const
{
    other.m_flag = m_flag;
    other.m_corner = m_corner;
    other.m_u = m_u;
    other.m_v = m_v;
    other.m_clipBoundary = m_clipBoundary;
    other.m_displayState = m_displayState;
    other.m_imageClipState = m_imageClipState;
    other.m_imageSize = m_imageSize;
    other.m_imageId = m_imageId;
    other.m_windowId = m_windowId;
    other.m_colorDepth = m_colorDepth;
    other.m_pixelToDisplay = m_pixelToDisplay;
    other.m_unrotatedPixelToDisplay = m_unrotatedPixelToDisplay;
    other.m_unrotatedWidth = m_unrotatedWidth;
    other.m_unrotatedHeight = m_unrotatedHeight;
    other.m_cornerPlusU = m_cornerPlusU;
    other.m_cornerPlusV = m_cornerPlusV;
    // A copy is placed in drawing space already; its unrotated width edge is not kept.
    other.m_placement = PvGrMatrix3d();
    other.m_unrotatedU = KtGeVector3d();
}

PvDoDisplayRecord *PvDoRasterImageRecord::copy()
{
    auto *other = new PvDoRasterImageRecord;
    copyContentsTo(*other);
    return other;
}

// Corner and edges take the same matrix, so the picture stays in one piece. The edges are vectors,
// which a translation does not change, so a pure move affects the corner alone.
void PvDoRasterImageRecord::transform(const PvGrMatrix3d &matrix)
{
    const KtGeMatrix3d placed = rasterPlacedTransform(m_placement, matrix);
    m_corner.transformBy(placed);
    m_u.transformBy(placed);
    m_v.transformBy(placed);
}

bool PvDoRasterImageRecord::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    // The placement acts first and the given matrix second, taking the corners from the record's
    // own space to that of the box.
    rasterAddCorners(ext, matrix * m_placement, m_corner, m_u, m_v);
    return true;
}

// The record itself is never picked; the marker is still set so that the caller does not read an
// old value.
bool PvDoRasterImageRecord::isSelected(const PvDoSelectorLink &, const PvGrMatrix3d &,
                                       long long &marker)
{
    marker = 0;
    return false;
}

PvDoPlotRasterImageRecord::PvDoPlotRasterImageRecord() = default;

// Gives back the one reference that setDoManager or copy took. The raster is looked up again by
// id, not remembered, so manager and id must still be the pair for which the reference was taken.
PvDoPlotRasterImageRecord::~PvDoPlotRasterImageRecord()
{
    if (!m_pManager)
        return;
    bool known = false;
    if (PvGiImageRaster *raster = m_pManager->getImageRasterWithImageDef(m_imageId, known))
        raster->release();
}

// Switches to another image definition and holds a reference on its raster. If an argument is
// missing or the manager has no such raster, the earlier manager, id and reference all stay as
// they were.
void PvDoPlotRasterImageRecord::setDoManager(const KtDbObjectId &imageDef, PvDoManager *manager)
{
    if (imageDef.isNull() || !manager)
        return;
    bool known = false;
    PvGiImageRaster *raster = manager->getImageRasterWithImageDef(imageDef, known);
    if (!raster)
        return;
    // Taken before the old one is released: when the same image is set again its count goes from 1
    // to 2 and back to 1, and never reaches 0 in between.
    raster->addRef();
    // A second call gives back the reference of the first, so that the destructor's one
    // release balances.
    if (m_pManager) {
        // Looks up the old raster with the old manager and id, so this has to happen before the
        // two are overwritten below.
        if (PvGiImageRaster *previous = m_pManager->getImageRasterWithImageDef(m_imageId, known))
            previous->release();
    }
    m_pManager = manager;
    m_imageId = imageDef;
}

void PvDoPlotRasterImageRecord::setAdjustParam(std::int16_t first, std::int16_t second,
                                               std::int16_t third)
{
    m_adjust[0] = first;
    m_adjust[1] = second;
    m_adjust[2] = third;
}

// Draws nothing and reports success, so this variant makes no scan-line request as the base class
// does.
bool PvDoPlotRasterImageRecord::draw(PvDoDrawInfo &)
{
    return true;
}

// The copy has a destructor that releases a reference too, so it needs one of its own on the
// shared raster.
PvDoDisplayRecord *PvDoPlotRasterImageRecord::copy()
{
    auto *other = new PvDoPlotRasterImageRecord;
    copyContentsTo(*other);
    other->m_pManager = m_pManager;
    std::copy(m_adjust, m_adjust + 3, other->m_adjust);
    if (m_pManager) {
        // The id is the same in both records by now, as copyContentsTo carried it over, so the
        // reference taken here is the one the copy will look up and release.
        bool known = false;
        if (PvGiImageRaster *raster = m_pManager->getImageRasterWithImageDef(m_imageId, known))
            raster->addRef();
    }
    return other;
}
