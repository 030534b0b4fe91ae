// Drawing of raster images: the frame as marked edges, the picture handed to the viewport as a
// device raster image, the name of a missing file inside the frame, and the scan lines the
// display asks for afterwards.

#include "KtDbHostApplicationServices.h"
#include "KtDbRasterImage.h"
#include "KtDbRasterImageDef.h"
#include "KtDbRasterImageImp.h"
#include "KtDbRasterVariables.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtGeBoundedPlane.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGiContext.h"
#include "KtGiScanLines.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiTextStyle.h"
#include "KtGiViewport.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <vector>

namespace {
// Lets the facade's methods reach the implementation, where the drawing is done.
RasterImageImp *drawImpOf(const KtDbRasterImage *image)
{
    return static_cast<RasterImageImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbRasterImage *>(image)));
}

/// The image's definition open in mode, or null when it is missing or of another class.
KtDbRasterImageDef *drawOpenDef(KtDbObjectId id, KtDb::OpenMode mode = KtDb::kForRead)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, mode) != Tavo::eOk)
        return nullptr;
    // The definition is returned open, so each caller must close it. An object of another class is
    // closed here and never reaches the caller.
    if (KtDbRasterImageDef *def = KtDbRasterImageDef::cast(object))
        return def;
    (void)object->close();
    return nullptr;
}

/// The internal services of the host, or null.
TavoInternalServices *drawInternalServices()
{
    return s_pServices ? s_pServices->tavoInternalServices() : nullptr;
}

// The result of ktedGetSystemVar that counts as success.
constexpr int kDrawSysvarNormal = 5100;
// Passed for both the turned and the unrotated picture in drawPicture.
constexpr std::int32_t kImageOrganization = 3;
constexpr short kImageColorDepth = 32;

KtGePoint2d drawXy(const KtGePoint3d &p)
{
    return KtGePoint2d(p.x, p.y);
}

KtGeVector2d drawXy(const KtGeVector3d &v)
{
    return KtGeVector2d(v.x, v.y);
}

/// The alignment of the pixel system of a w × h picture (origin (-0.5, -0.5), axes (w, 0) and
/// (0, h)) onto the system at upperLeft with x axis u and y axis -v.
KtGeMatrix2d drawPixelToDevice(double w, double h, const KtGePoint2d &upperLeft,
                               const KtGeVector2d &u, const KtGeVector2d &v)
{
    // Pixel rows run downwards while v points up, hence -v. With w = 640 and h = 480, pixel (-0.5,
    // -0.5) lands on upperLeft, (639.5, -0.5) on upperLeft + u and (-0.5, 479.5) on upperLeft - v.
    // The half pixel is there because whole numbers name pixel centres.
    return KtGeMatrix2d::alignCoordSys(KtGePoint2d(-0.5, -0.5), KtGeVector2d(w, 0.0),
                                       KtGeVector2d(0.0, h), upperLeft, u, -v);
}

/// c mapped by the reduction: minimum + ceil((c + 1 - minimum) / s).
std::int32_t drawReduceDevice(std::int32_t c, double minimum, double s)
{
    // Rounds up, so a partly covered reduced pixel counts in full: with minimum 0 and s = 2, 9
    // gives ceil(10 / 2) = 5 and 10 gives ceil(11 / 2) = 6.
    return static_cast<std::int32_t>(minimum + std::ceil((double(c) + 1.0 - minimum) / s));
}
} // namespace

// ---- The facade -----------------------------------------------------------------------------

bool KtDbRasterImage::worldDraw(KtGiWorldDraw *worldDraw)
{
    (void)KtDbEntity::worldDraw(worldDraw);
    return drawImpOf(this)->worldDraw(worldDraw);
}

void KtDbRasterImage::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    // Called for each viewport after worldDraw has returned false.
    drawImpOf(this)->viewportDraw(viewportDraw);
}

// ---- Free functions -------------------------------------------------------------------------

bool ktdbRTDisplaySysvarOff()
{
    // If the services or the variable cannot be had, the answer is false, so getScanLines then
    // refuses to decode during a pan or zoom.
    TavoInternalServices *internal = drawInternalServices();
    if (!internal)
        return false;
    resbuf value{};
    value.restype = RB_SHORT;
    if (internal->ktedGetSystemVar(L"RTDISPLAY", &value) != kDrawSysvarNormal)
        return false;
    return value.resval.rint == 0;
}

// ---- Drawing --------------------------------------------------------------------------------

bool RasterImageImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    // True tells the graphics system that drawing is finished; false asks for viewportDraw. An
    // image with a definition thus draws nothing here and leaves everything to the viewports,
    // where the view direction is known.
    if (!worldDraw)
        return true;
    return worldDraw->regenAbort() || m_imageDefId.isNull();
}

bool RasterImageImp::_viewportDrawVerify(KtGiViewportDraw *viewportDraw) const
{
    return viewportDraw && !viewportDraw->regenAbort() && !m_imageDefId.isNull();
}

void RasterImageImp::getBoundedPlane(KtGeBoundedPlane &plane) const
{
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    // The plane takes the image's own origin and edge vectors, which is why drawUVInfo can read
    // them back at its corners.
    getOrientation(origin, u, v);
    plane.set(origin, u, v);
}

void RasterImageImp::drawUVInfo(KtGePoint3d &origin, KtGeVector3d &u, KtGeVector3d &v) const
{
    // The plane's parameters run over [0, 1], so its corners give back the full vectors (its
    // coordinate system would be unit vectors).
    KtGeBoundedPlane plane;
    getBoundedPlane(plane);
    origin = plane.evalPoint(KtGePoint2d(0.0, 0.0));
    u = plane.evalPoint(KtGePoint2d(1.0, 0.0)) - origin;
    v = plane.evalPoint(KtGePoint2d(0.0, 1.0)) - origin;
}

void RasterImageImp::drawUnrotateUV(KtGeVector3d &u, KtGeVector3d &v) const
{
    // Turns u onto the X axis (v goes with it), then both point into the positive quadrant.
    if (!u.isZeroLength()) {
        // The angle is unsigned, so the cross product supplies the sense of the turn. For u = (0,
        // 2, 0) the angle is 90 degrees and the axis is -Z, which takes Y onto X.
        const double angle = u.angleTo(KtGeVector3d::kXAxis);
        KtGeVector3d axis = u.crossProduct(KtGeVector3d::kXAxis);
        // The cross product vanishes when u already lies along X. Pointing along +X, the angle is
        // 0 and no turn follows. Pointing along -X, a half turn is needed about some axis at right
        // angles to u: the picture's normal, or Z when v gives no normal.
        if (axis.isZeroLength())
            axis = v.isZeroLength() || v.isParallelTo(u) ? KtGeVector3d::kZAxis : u.crossProduct(v);
        if (std::fabs(angle) > 1e-12 && !axis.isZeroLength()) {
            const KtGeMatrix3d turn = KtGeMatrix3d::rotation(angle, axis.normal());
            u.transformBy(turn);
            v.transformBy(turn);
        }
    }
    // Drops any mirroring: a v of (-3, -4, 0) becomes (3, 4, 0). The z parts are left alone, since
    // drawPicture uses only x and y of these vectors.
    u.x = std::fabs(u.x);
    u.y = std::fabs(u.y);
    v.x = std::fabs(v.x);
    v.y = std::fabs(v.y);
}

bool RasterImageImp::drawShowFlag(KtGiViewportDraw *viewportDraw, const KtGeMatrix3d &modelToEye,
                                  KtGeVector3d &u, KtGeVector3d &v) const
{
    // The normal is taken in model coordinates, before u and v change below. Zero vectors are
    // passed through because they have no direction to normalise.
    const KtGeVector3d unitU = u.isZeroLength() ? u : u.normal();
    const KtGeVector3d unitV = v.isZeroLength() ? v : v.normal();
    KtGeVector3d normal = unitU.crossProduct(unitV);
    if (!normal.isZeroLength())
        normal = normal.normal();
    normal.transformBy(modelToEye);
    // u and v are the caller's own vectors: they come back in eye coordinates even when the answer
    // is false, and viewportDraw relies on that.
    u.transformBy(modelToEye);
    v.transformBy(modelToEye);
    // Seen edge on, the normal lies in the screen.
    const bool edgeOn = normal.isZeroLength() || normal.isPerpendicularTo(KtGeVector3d::kZAxis);
    // No picture for an edge-on view, which has no area on the screen, nor while dragging, when
    // the frame alone follows the cursor.
    return !edgeOn && !viewportDraw->isDragging() && isSetDisplayOpt(KtDbRasterImage::kShow);
}

bool RasterImageImp::drawDefinitionLoaded() const
{
    KtDbRasterImageDef *def = drawOpenDef(m_imageDefId);
    if (!def)
        return false;
    // Read before the close, since the definition must not be used afterwards.
    const bool loaded = def->isLoaded();
    (void)def->close();
    return loaded;
}

int RasterImageImp::drawFrameSetting(KtGiViewportDraw *viewportDraw,
                                     KtArray<KtGePoint3d> &vertices) const
{
    // During a drag the user's setting is overridden, so the frame is drawn even if it is normally
    // off.
    const int setting =
            viewportDraw->isDragging() ? KtDbRasterVariables::kImageFrameAbove : imageFrame();
    (void)getVertices(vertices);
    // A frame below the picture has to be drawn now, before drawPicture. The other settings are
    // returned for viewportDraw to handle later. The vertices are filled whatever the setting, as
    // the picture's extents need them too.
    if (setting == KtDbRasterVariables::kImageFrameBelow)
        drawFrame(viewportDraw, vertices);
    return setting;
}

void RasterImageImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    if (!_viewportDrawVerify(viewportDraw))
        return;
    KtGeMatrix3d modelToEye;
    viewportDraw->viewport().getModelToEyeTransform(modelToEye);

    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    drawUVInfo(origin, u, v);
    // A second placement of the same picture, turned upright, goes to the display beside the real
    // one. It shares the origin but gets its own copies of u and v, because drawUnrotateUV changes
    // them in place.
    KtGePoint3d unrotatedOrigin = origin;
    KtGeVector3d unrotatedU = u;
    KtGeVector3d unrotatedV = v;
    // Must run on model coordinates, before drawShowFlag moves u and v to the eye.
    drawUnrotateUV(unrotatedU, unrotatedV);
    origin.transformBy(modelToEye);
    unrotatedOrigin.transformBy(modelToEye);

    // u and v are in eye coordinates from here on.
    const bool show = drawShowFlag(viewportDraw, modelToEye, u, v);
    // With more than three boundary points, such as a closed rectangle of five, the show flag
    // alone decides. With three or fewer, clipping must also be switched off, as there is no area
    // to clip to.
    const bool manyVertices = m_clipBoundary.length() > 3;
    bool drawn = (manyVertices && show)
                 || (!manyVertices && !isSetDisplayOpt(KtDbRasterImage::kClip) && show);
    // The definition is opened last, only when the cheaper tests have passed.
    drawn = drawn && !viewportDraw->viewport().isPerspective() && drawDefinitionLoaded();

    KtArray<KtGePoint3d> vertices(0, 8);
    // Has to come before drawPicture: it fills the vertices and draws a frame that belongs
    // underneath.
    const int setting = drawFrameSetting(viewportDraw, vertices);
    if (drawn)
        drawPicture(viewportDraw, modelToEye, origin, u, v, unrotatedOrigin, unrotatedU, unrotatedV,
                    vertices);

    // Drawn after the picture, so the frame lies on top of it.
    if (setting == KtDbRasterVariables::kImageFrameAbove) {
        drawFrame(viewportDraw, vertices);
    } else if (setting == KtDbRasterVariables::kImageFrameOnNoPlot) {
        // The frame is left out only when the services report print output; without services it is
        // drawn.
        TavoInternalServices *internal = drawInternalServices();
        if (!internal || !internal->wasPrintGenerated())
            drawFrame(viewportDraw, vertices);
    }

    if (!drawn && !viewportDraw->isDragging()) {
        KtDbRasterImageDef *def = drawOpenDef(m_imageDefId);
        if (def) {
            // Both names are used while the definition is open; it is closed only after the text
            // has been sent.
            const wchar_t *active = def->activeFileName();
            const wchar_t *source = def->sourceFileName();
            // The path appears when there is a source name but no active file, meaning the file
            // was not found. If the picture is absent for another reason, such as an unloaded
            // definition with an active name, nothing is written.
            if ((!active || !*active) && source && *source)
                textOutRasterImagePath(viewportDraw, source);
            (void)def->close();
        }
    }
}

void RasterImageImp::drawPicture(KtGiViewportDraw *viewportDraw, const KtGeMatrix3d &modelToEye,
                                 const KtGePoint3d &origin, const KtGeVector3d &u,
                                 const KtGeVector3d &v, const KtGePoint3d &unrotatedOrigin,
                                 const KtGeVector3d &unrotatedU, const KtGeVector3d &unrotatedV,
                                 const KtArray<KtGePoint3d> &vertices) const
{
    // 1. Pixel size.
    const KtGeVector2d size = imageSize(false);
    const double w = size.x;
    const double h = size.y;
    // 2. Pixels to the eye's x and y.
    const KtGeMatrix2d pixelToDc =
            drawPixelToDevice(w, h, drawXy(origin + v), drawXy(u), drawXy(v));
    // Both matrices start from the upper left corner, origin + v, because pixel row 0 is the top
    // row.
    const KtGeMatrix2d unrotatedPixelToDc = drawPixelToDevice(
            w, h, drawXy(unrotatedOrigin + unrotatedV), drawXy(unrotatedU), drawXy(unrotatedV));
    // 3. The area to deliver: the boundary's extents on the screen, in pixels.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Without vertices, or with a flattened matrix that has no inverse, the area stays 0 x 0.
    if (!vertices.isEmpty() && !pixelToDc.isSingular()) {
        // The limits start inside out, so the first vertex sets all four.
        KtGePoint2d low(1e300, 1e300);
        KtGePoint2d high(-1e300, -1e300);
        for (int i = 0; i < vertices.length(); ++i) {
            KtGePoint3d p = vertices[i];
            p.transformBy(modelToEye);
            low.set(std::min(low.x, p.x), std::min(low.y, p.y));
            high.set(std::max(high.x, p.x), std::max(high.y, p.y));
        }
        // The screen extents are turned back into pixels as vectors, so the position drops out,
        // and their lengths are used because a rotated picture mixes x and y. For a picture at 100
        // pixels per unit, an extent of 2.005 units gives 200.5 and is rounded up to 201, so that
        // no partly covered pixel is cut off.
        const KtGeMatrix2d toPixels = pixelToDc.inverse();
        const KtGeVector2d across = toPixels * KtGeVector2d(high.x - low.x, 0.0);
        const KtGeVector2d down = toPixels * KtGeVector2d(0.0, high.y - low.y);
        width = static_cast<std::uint32_t>(std::ceil(across.length()));
        height = static_cast<std::uint32_t>(std::ceil(down.length()));
    }
    // 4. Transparency.
    const bool transparency = isSetDisplayOpt(KtDbRasterImage::kTransparent)
                              || (isClipped() && clipBoundaryType() != KtDbRasterImage::kInvalid);
    // 5. The hand-over.
    viewportDraw->subEntityTraits().setSelectionMarker(0);
    // The call below passes the image's id, not its pixels; those are delivered by getScanLines on
    // request.
    const auto organization = static_cast<KtGiImageOrg>(kImageOrganization);
    (void)viewportDraw->geometry().rasterImageDc(
            origin, u, v, pixelToDc, objectId(), organization, width, height, kImageColorDepth,
            transparency, KtGiViewportGeometry::kFromDwg, unrotatedOrigin.asVector(), organization,
            unrotatedPixelToDc, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
}

void RasterImageImp::drawFrame(KtGiViewportDraw *viewportDraw,
                               const KtArray<KtGePoint3d> &vertices) const
{
    if (!viewportDraw)
        return;
    // Five vertices, a closed rectangle, give four edges. Three give just the one from the first
    // to the second vertex. With none the count is -1, so the loop does not run.
    const int n = vertices.length();
    const int edges = n == 3 ? 1 : n - 1;
    for (int i = 0; i < edges; ++i) {
        const KtGePoint3d edge[2] = {vertices[i], vertices[i + 1]};
        // Each edge is a separate polyline with its own marker, so a selection can tell which edge
        // was hit.
        viewportDraw->subEntityTraits().setSelectionMarker(i + 1);
        (void)viewportDraw->geometry().polyline(2, edge, nullptr, -1);
    }
}

void RasterImageImp::textOutRasterImagePath(KtGiViewportDraw *viewportDraw,
                                            const wchar_t *path) const
{
    if (!viewportDraw)
        return;
    KtGiTextStyle style;
    KtGiContext *context = viewportDraw->context();
    KtDbDatabase *db = context ? context->database() : nullptr;
    // Uses the Standard text style of the drawing; without symbol services the style keeps its
    // defaults.
    if (const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc())
        (void)fromKtDbTextStyle(style, symbols->textStyleStandardId(db));
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    getOrientation(origin, u, v);
    // A null path is treated as an empty text throughout.
    const std::size_t characters = path ? std::wcslen(path) : 0;
    style.setTrackingPercent(0.8);
    // The size shrinks as the name grows, to keep the text roughly within the picture's width: 40
    // units and 20 characters give a height of 2. An empty path divides by 1 instead of 0.
    style.setTextSize(u.length() / double(characters == 0 ? 1 : characters));
    (void)style.loadStyleRec();
    const wchar_t *text = path ? path : L"";
    // Measured only after tracking and size are set and the style is loaded, since all of these
    // change the extents.
    const KtGeVector2d extent = style.extents(text, false, -1, true);
    const KtGeVector3d unitU = u.isZeroLength() ? u : u.normal();
    const KtGeVector3d unitV = v.isZeroLength() ? v : v.normal();
    // Centres the text by moving half the unused length along each edge: a width of 40 and a text
    // of 30 start 5 units in. A text larger than the picture gives a negative offset and sticks
    // out evenly on both sides.
    const KtGePoint3d position = origin + unitV * ((v.length() - extent.y) / 2.0)
                                 + unitU * ((u.length() - extent.x) / 2.0);
    (void)viewportDraw->geometry().text(position, KtGeVector3d::kZAxis, u, text, -1, false, style);
}

// Saves only the outline, as a single polyline without the picture; the save type is not looked
// at.
void RasterImageImp::saveAs(KtGiWorldDraw *worldDraw, KtDb::SaveType)
{
    if (!worldDraw)
        return;
    KtArray<KtGePoint3d> vertices(0, 8);
    (void)getVertices(vertices);
    if (vertices.isEmpty())
        return;
    (void)worldDraw->geometry().polyline(static_cast<std::uint32_t>(vertices.length()),
                                         vertices.asArrayPtr(), nullptr, -1);
}

int RasterImageImp::imageQuality() const
{
    // Opened and closed on every call, so a changed setting takes effect with the next request.
    KtDbRasterVariables *vars = KtDbRasterVariables::openRasterVariables(KtDb::kForRead);
    if (!vars)
        return KtDbRasterVariables::kImageQualityInvalid;
    const int quality = vars->imageQuality();
    (void)vars->close();
    return quality;
}

int RasterImageImp::imageFrame() const
{
    KtDbRasterVariables *vars = KtDbRasterVariables::openRasterVariables(KtDb::kForRead);
    // Without a raster variables object the result is the invalid value, for which viewportDraw
    // has no branch, so no frame is drawn unless the image is being dragged.
    if (!vars)
        return KtDbRasterVariables::kImageFrameInvalid;
    const int frame = vars->imageFrame();
    (void)vars->close();
    return frame;
}

// ---- Scan lines -----------------------------------------------------------------------------

void RasterImageImp::defaultSendScanLine(KtGiSentScanLines **sent) const
{
    // Builds the reply that reports failure. A null pointer gets a new object; an existing reply
    // is reused, losing its pixels.
    if (!sent)
        return;
    if (!*sent) {
        *sent = new KtGiSentScanLines;
    } else {
        // The buffer is released with free, so whoever fills it must allocate it with malloc or a
        // relative of it.
        std::free((*sent)->m_pPixelBuffer);
        (*sent)->m_pPixelBuffer = nullptr;
    }
    (*sent)->m_imageId = objectId();
    (*sent)->m_isCancelled = 0;
    (*sent)->m_hasFailed = 1;
    (*sent)->m_status = 1;
}

// Counterpart of getScanLines: the buffer goes back with free and the reply with delete, matching
// how each is allocated. A null reply is accepted, and the result is true in all cases.
bool RasterImageImp::freeScanLines(KtGiSentScanLines *sent) const
{
    if (sent)
        std::free(sent->m_pPixelBuffer);
    delete sent;
    return true;
}

// Answers one request of the display. The request stays untouched; a copy is adjusted and handed
// to the definition, which remains open until the reply exists. Each failure yields a reply marked
// as failed, not a null pointer, and the caller owns the result.
KtGiSentScanLines *RasterImageImp::getScanLines(const KtGiRequestScanLines &request) const
{
    KtGiSentScanLines *reply = nullptr;
    // 1. The copies passed on.
    KtGiRequestScanLines copy = request;
    // Held apart from the copy, because step 5 folds the reduction into it and it is passed to
    // makeScanLines as a separate argument.
    KtGeMatrix2d matrix = request.m_pixelToDc;
    KtDbRasterImageDef *def = drawOpenDef(m_imageDefId);
    // Nothing is open yet, so this exit does without the fail helper, which closes the definition.
    if (!def) {
        defaultSendScanLine(&reply);
        return reply;
    }
    // For exits after the definition was opened: closes it and builds the failed reply. Nothing
    // may use def after this call.
    auto fail = [&]() {
        (void)def->close();
        defaultSendScanLine(&reply);
        return reply;
    };
    // 2. A real-time pan or zoom decodes nothing unless RTDISPLAY is 0.
    TavoInternalServices *internal = drawInternalServices();
    // Without services no pan or zoom is assumed, and decoding goes on.
    const bool panOrZoom = internal && internal->pvCurPanOrZoom();
    if (panOrZoom && !ktdbRTDisplaySysvarOff())
        return fail();
    // 3.
    if (!def->isLoaded())
        return fail();
    // 4. The device clip polygons, copied.
    std::vector<std::int32_t> polygonPoints;
    // Cleared first, so that a request with no usable polygon passes none on. The minimum of three
    // points is checked for the first polygon only.
    copy.m_polygonPoints = nullptr;
    copy.m_polygonCount = 0;
    copy.m_polygonCounts = nullptr;
    if (request.m_polygonPoints && request.m_polygonCounts && request.m_polygonCount > 0
        && request.m_polygonCounts[0] >= 3) {
        // Counts the points of all polygons, each stored as two integers: counts of 4 and 3 make 7
        // points, so 14 values are copied.
        std::size_t total = 0;
        for (std::uint32_t i = 0; i < request.m_polygonCount; ++i)
            total += request.m_polygonCounts[i];
        polygonPoints.assign(request.m_polygonPoints, request.m_polygonPoints + 2 * total);
        // The copy points into the local vector, which therefore must not be resized from here on
        // and has to live until makeScanLines returns. Step 5 alters the values in place, and the
        // copy sees the new ones. The counts are shared with the request, since reduction keeps
        // the number of points.
        copy.m_polygonPoints = polygonPoints.data();
        copy.m_polygonCount = request.m_polygonCount;
        copy.m_polygonCounts = request.m_polygonCounts;
    }
    // 5. Reduction. A factor that is not positive and finite delivers full resolution.
    const double s = request.m_reductionFactor;
    if (s != 1.0 && s > 0.0 && std::isfinite(s)) {
        KtGeMatrix2d reduce = KtGeMatrix2d::scaling(1.0 / s);
        // Keeps the outer pixel edge at -0.5 after scaling. For s = 4 the shift is 0.125 - 0.5 =
        // -0.375, so edge -0.5 maps to -0.125 - 0.375 = -0.5 and edge 3.5 to 0.875 - 0.375 = 0.5:
        // four pixels become exactly one.
        const double shift = 1.0 / (2.0 * s) - 0.5;
        reduce(0, 2) = shift;
        reduce(1, 2) = shift;
        // Multiplied from the left, so the reduction acts on device coordinates, after the
        // request's own mapping.
        matrix.preMultBy(reduce);
        // The reduction now sits in the matrix and the limits, so the copy must not ask for it a
        // second time.
        copy.m_reductionFactor = 1.0;
        const double minX = request.m_pixelMinX;
        const double minY = request.m_pixelMinY;
        // Reduces the number of pixels, not the index itself, and rounds up. With minimum 0 and s
        // = 4, a maximum of 99 stands for 100 pixels, which become 25, so the new maximum is 24.
        // The minimum itself does not move.
        auto reduceMax = [s](double minimum, double maximum) {
            return static_cast<std::uint32_t>(minimum + std::ceil((maximum - minimum + 1.0) / s)
                                              - 1.0);
        };
        copy.m_pixelMaxX = reduceMax(minX, request.m_pixelMaxX);
        copy.m_pixelMaxY = reduceMax(minY, request.m_pixelMaxY);
        // The same rule as reduceMax, kept in floating point: with minimum 0 and s = 4, corner 0
        // stays 0 and 99 becomes 24.
        auto reduceCorner = [s](double c, double minimum) {
            return (minimum - 1.0) + std::ceil((c - minimum + 1.0) / s);
        };
        copy.m_lowerLeft.set(reduceCorner(request.m_lowerLeft.x, minX),
                             reduceCorner(request.m_lowerLeft.y, minY));
        copy.m_upperRight.set(reduceCorner(request.m_upperRight.x, minX),
                              reduceCorner(request.m_upperRight.y, minY));
        // Device corners end one higher than the pixel limits: with minimum 0 and s = 4, 99
        // becomes 25 here but 24 as a maximum. Step 6 builds its polygon from these reduced
        // corners.
        for (std::int32_t *point : {copy.m_lowerLeftDc, copy.m_lowerRightDc, copy.m_upperLeftDc}) {
            point[0] = drawReduceDevice(point[0], minX, s);
            point[1] = drawReduceDevice(point[1], minY, s);
        }
        // Values alternate x and y, each with its own minimum. The bound i + 1 < size also covers
        // an empty vector.
        for (std::size_t i = 0; i + 1 < polygonPoints.size(); i += 2) {
            polygonPoints[i] = drawReduceDevice(polygonPoints[i], minX, s);
            polygonPoints[i + 1] = drawReduceDevice(polygonPoints[i + 1], minY, s);
        }
    }
    // 6. The picture's clip polygon in device space.
    KtArray<KtGePoint2d> polygon(0, 8);
    bool hasPolygon = false;
    // True for a slanted picture only. At 30 degrees all four factors are well above the
    // tolerance. At 90 degrees the diagonal is zero, so the picture still fills an upright
    // rectangle and needs no polygon.
    const bool rotated = (std::fabs(matrix(0, 1)) > 1e-7 || std::fabs(matrix(1, 0)) > 1e-7)
                         && !(std::fabs(matrix(0, 0)) <= 1e-7 && std::fabs(matrix(1, 1)) <= 1e-7);
    const KtGeVector2d defSize = def->size();
    // A slanted picture leaves empty corners in the upright area that is delivered, so it gets a
    // polygon even when it is not clipped.
    if (isClipped() || rotated) {
        hasPolygon = true;
        // With clipping on, the image's own boundary is used. Otherwise the polygon is the whole
        // picture out to its pixel edges: for 640 x 480 from (-0.5, -0.5) to (639.5, 479.5).
        if (isSetDisplayOpt(KtDbRasterImage::kClip))
            polygon = m_clipBoundary;
        else
            clipBoundaryFromRectangle(polygon, KtGePoint2d(-0.5, -0.5),
                                      KtGePoint2d(defSize.x - 0.5, defSize.y - 0.5));
        // Taken from the copy, not the request, so that the polygon matches the reduced output.
        const KtGePoint2d upperLeft(copy.m_upperLeftDc[0], copy.m_upperLeftDc[1]);
        const KtGePoint2d lowerLeft(copy.m_lowerLeftDc[0], copy.m_lowerLeftDc[1]);
        const KtGePoint2d lowerRight(copy.m_lowerRightDc[0], copy.m_lowerRightDc[1]);
        // Three device corners fix the mapping: the bottom edge gives the x axis, and the left
        // edge, read from top to bottom, gives the y axis, since pixel rows run downwards.
        const KtGeMatrix2d toDevice = KtGeMatrix2d::alignCoordSys(
                KtGePoint2d(-0.5, -0.5), KtGeVector2d(defSize.x, 0.0), KtGeVector2d(0.0, defSize.y),
                upperLeft, lowerRight - lowerLeft, lowerLeft - upperLeft);
        if (!toDevice.isEqualTo(KtGeMatrix2d::kIdentity)) {
            for (int i = 0; i < polygon.length(); ++i)
                polygon[i].transformBy(toDevice);
        }
    }
    // 7. The fast answer, on screen only, for draft quality or a pan or zoom.
    const bool fast = (panOrZoom || imageQuality() == KtDbRasterVariables::kImageQualityDraft)
                      && request.m_scanLineMode > 0;
    // 8.
    reply = def->makeScanLines(&copy, matrix, hasPolygon ? &polygon : nullptr, fast,
                               isSetDisplayOpt(KtDbRasterImage::kTransparent), double(m_brightness),
                               double(m_contrast), double(m_fade));
    // The definition may deliver nothing; the caller still gets a reply, marked as failed.
    if (!reply) {
        defaultSendScanLine(&reply);
    } else {
        // The definition serves any number of images, so the reply is stamped with the id of the
        // one that was asked.
        reply->m_imageId = objectId();
        // A user break is checked only when m_scanLineMode is 0 or less; for screen requests the
        // flag stays as makeScanLines left it.
        if (s_pServices && request.m_scanLineMode <= 0)
            reply->m_isCancelled = s_pServices->userBreak() ? 1 : 0;
    }
    // 9.
    (void)def->close();
    // Ownership passes to the caller, and freeScanLines is the matching release.
    return reply;
}
