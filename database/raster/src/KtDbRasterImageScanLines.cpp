// Scan lines of image definitions: a display's request answered with resampled, clipped and
// adjusted pixels of the picture.

#include "KtDbImageAutoProgress.h"
#include "KtDbImageRenderPipeline.h"
#include "KtDbRasterImage.h"
#include "KtDbRasterImageDefImp.h"
#include "KtGeContext.h"
#include "KtGiScanLines.h"
#include "PvDbCommonRasterImageDef.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "CGrPolygonRegion.h"

namespace {
/// Row order by orientation: 1 writes rows from the top down, 0 from the bottom up.
int scanTopDown(int orientation)
{
    // Values outside 0 to 7 count as bottom up.
    static const int kTopDown[8] = {0, 1, 1, 0, 1, 0, 0, 1};
    return orientation >= 0 && orientation < 8 ? kTopDown[orientation] : 0;
}

int scanBytesPerPixel(const KtGiRequestScanLines &request)
{
    // Depths under 8 still take a whole byte, so a 1-bit reply holds one pixel per byte; 24 bits
    // give 3 and 32 give 4. The result is never 0, which resampleFor2DWndOut needs as it divides
    // by it.
    return request.m_bitsPerPixel < 8 ? 1 : request.m_bitsPerPixel / 8;
}

bool scanCallerBuffer(const KtGiRequestScanLines &request)
{
    // Both are needed before the caller's memory is written. Otherwise the fills allocate a buffer
    // of their own through scanOwnBuffer and hand it over in the reply.
    return request.m_buffer && request.m_bufferStride != 0;
}

long scanColumns(const KtGiRequestScanLines &request)
{
    // The pixel range includes both ends: 10 to 19 is 10 columns. A reversed range gives 0 rather
    // than a negative size, and the resampling methods refuse 0.
    return std::max(0L, long(request.m_pixelMaxX) - long(request.m_pixelMinX) + 1);
}

long scanRows(const KtGiRequestScanLines &request)
{
    return std::max(0L, long(request.m_pixelMaxY) - long(request.m_pixelMinY) + 1);
}

std::uint32_t scanRgb(const KtGiScanLineColor &colour)
{
    return (std::uint32_t(colour.red) << 16) | (std::uint32_t(colour.green) << 8) | colour.blue;
}

/// The entries a request palette of type 0 holds: 2 to the power of the depth, at most 256.
unsigned scanPaletteEntries(const KtGiRequestScanLines &request)
{
    const int depth = request.m_bitsPerPixel;
    return depth >= 1 && depth <= 8 ? 1u << depth : 256u;
}

/// The colour of a request as 0x00RRGGBB: its palette entry when the colours are indices. An
/// index beyond the palette ("no colour" among them) is taken as the colour's own bytes.
std::uint32_t scanColour(const KtGiRequestScanLines &request, const KtGiScanLineColor &colour)
{
    // Palette entries are three bytes in the order red, green, blue, so index 2 starts at byte 6.
    // The index is compared with the entry count first, which keeps the read within the entries of
    // that depth.
    if (request.m_paletteType == 0 && request.m_palette
        && colour.paletteIndex < scanPaletteEntries(request)) {
        const std::uint8_t *entry = request.m_palette + 3u * colour.paletteIndex;
        return (std::uint32_t(entry[0]) << 16) | (std::uint32_t(entry[1]) << 8) | entry[2];
    }
    return scanRgb(colour);
}

/// Rounds half away from zero, within the range of a device coordinate (points of a clip
/// boundary come from files and may lie anywhere; NaN counts as 0).
long scanRoundAway(double value)
{
    constexpr double kLimit = 2147483647.0;
    if (!(value == value))
        return 0;
    // Halves go outward: 2.5 becomes 3 and -2.5 becomes -3. The limit is applied while the value
    // is still a double, because converting one that long cannot hold is undefined.
    const double rounded = value < 0.0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
    return static_cast<long>(std::max(-kLimit, std::min(kLimit, rounded)));
}

/// Where the pixels of a reply row go: an own buffer of packed rows, or the caller's buffer
/// clipped to its stride and height.
class ScanTarget
{
public:
    // A target must be built after scanOwnBuffer has run, since the constructor copies the reply's
    // buffer pointer as it then stands. It also keeps a reference to the request, which has to
    // outlive it.
    ScanTarget(const KtGiRequestScanLines &request, KtGiSentScanLines &reply, bool callerBuffer)
        : m_request(request),
          m_bpp(scanBytesPerPixel(request)),
          m_columns(scanColumns(request)),
          m_rows(scanRows(request)),
          m_caller(callerBuffer),
          m_topDown(request.m_scanLineMode == 2 ? 1 : scanTopDown(request.m_imageOrient))
    {
        m_buffer = callerBuffer ? request.m_buffer : reply.m_pPixelBuffer;
    }

    int bytesPerPixel() const { return m_bpp; }

    long columns() const { return m_columns; }

    long rows() const { return m_rows; }

    /// The start of pixel c of reply row r, or null outside the buffer.
    std::uint8_t *pixel(long r, long c) const
    {
        if (!m_buffer || r < 0 || r >= m_rows || c < 0 || c >= m_columns)
            return nullptr;
        // In the caller's buffer reply row 0 is the last row in memory and columns are device
        // columns. With height 100, stride 400, 4 bytes a pixel and minimum x 10, pixel (0, 0)
        // lies at 99 * 400 + 40 = 39640. m_topDown plays no part here.
        if (m_caller) {
            const long height = long(m_request.m_bufferHeight);
            const long stride = long(m_request.m_bufferStride);
            const long row = height - 1 - r;
            const long offset = (long(m_request.m_pixelMinX) + c) * m_bpp;
            // A pixel must end within the stride; one running over would spill into the next row.
            if (row < 0 || row >= height || offset + m_bpp > stride)
                return nullptr;
            return m_buffer + std::size_t(row) * std::size_t(stride) + std::size_t(offset);
        }
        // Own rows are packed without padding. Of 4 rows written bottom up, reply row 0 goes to
        // memory row 3.
        const long row = m_topDown ? r : m_rows - 1 - r;
        return m_buffer
               + (std::size_t(row) * std::size_t(m_columns) + std::size_t(c)) * std::size_t(m_bpp);
    }

private:
    const KtGiRequestScanLines &m_request;
    int m_bpp;
    long m_columns;
    long m_rows;
    bool m_caller;
    int m_topDown;
    std::uint8_t *m_buffer = nullptr;
};

/// Writes the working picture's pixel (x, y), clamped to the picture.
void scanWritePixel(std::uint8_t *to, int bpp, Fyil::Image *picture, long x, long y,
                    bool transparent)
{
    // A null address is ScanTarget's sign for a pixel outside the buffer, which is simply skipped.
    if (!to)
        return;
    // Scaled positions can land just past the last pixel, for example 100 in a picture 100 wide,
    // which becomes 99. The inner max keeps the upper limit from going below 0.
    x = std::min(std::max(x, 0L), std::max(0L, picture->width() - 1));
    y = std::min(std::max(y, 0L), std::max(0L, picture->height() - 1));
    // One-byte replies take the palette index, so the picture should have the depth and palette of
    // the request by now. Wider ones take up to 4 bytes of the colour value; a 3-byte pixel leaves
    // out its last byte in memory.
    if (bpp == 1) {
        *to = picture->getPixelIndex(x, y);
        return;
    }
    const std::uint32_t colour = pvQuadToArgb(picture->getPixelColor(x, y, transparent));
    std::memcpy(to, &colour, std::size_t(std::min(bpp, 4)));
}

/// The spans of device row y inside a polygon, as column pairs limited to minX … maxX.
std::vector<std::pair<long, long>> scanSpans(const KtArray<KtGePoint2d> &polygon, double y,
                                             long minX, long maxX)
{
    // Collects where the row crosses the polygon's edges, sorts the crossings by x and fills
    // between them. Edges join neighbouring points only, so the polygon has to end at its starting
    // point.
    std::vector<std::pair<long, long>> spans;
    if (polygon.length() < 2)
        return spans;
    KtGePoint2d low;
    KtGePoint2d high;
    RasterImageDefImp::getClipBoundary(polygon, low, high);
    const double start = low.x - 1.0;
    const double tol = KtGeContext::gTol.pointTol();
    KtArray<KtGePoint2d> crossings;
    for (int i = 0; i + 1 < polygon.length(); ++i) {
        const KtGePoint2d &p = polygon[i];
        const KtGePoint2d &q = polygon[i + 1];
        if (std::fabs(q.y - p.y) <= tol)
            continue; // along the ray: no single crossing
        // The product is positive when both ends lie on the same side of the row. Zero passes, so
        // a row through a vertex counts a crossing for each sloping edge that meets there.
        if ((p.y - y) * (q.y - y) > 0.0)
            continue;
        // Linear interpolation: on the edge from (0, 0) to (10, 20), row 5 is crossed at x = 2.5.
        // Level edges were skipped above, so the divisor is not 0.
        const double x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
        if (x >= start)
            crossings.append(KtGePoint2d(x, y));
    }
    RasterImageDefImp::bubbleSort(crossings);
    const int count = crossings.length();
    // An even number pairs up as in and out: 2, 5, 9, 12 gives 2 to 5 and 9 to 12. An odd number,
    // as a row through a vertex can give, has no such pairing, so each neighbouring pair is
    // filled: 2, 5, 9 gives 2 to 5 and 5 to 9.
    const int step = count % 2 == 0 ? 2 : 1;
    for (int i = 0; i + 1 < count; i += step) {
        // Fractions are dropped, then the limits applied. A span wholly outside them comes out
        // with a greater than b and is left out.
        long a = static_cast<long>(crossings[i].x);
        long b = static_cast<long>(crossings[i + 1].x);
        a = std::max(a, minX);
        b = std::min(b, maxX);
        if (a <= b)
            spans.emplace_back(a, b);
    }
    return spans;
}

// Frees the working picture on every way out of a make method. own stays null while the working
// picture is the definition's own m_picture, which must survive the request.
struct ScanPictureDeleter
{
    Fyil::Image *own = nullptr;

    ~ScanPictureDeleter() { PvDbCommonRasterImageDef::freeFastImage(own); }
};
} // namespace

// ---- Answering a request ------------------------------------------------------------------

KtGiSentScanLines *RasterImageDefImp::makeScanLines(const KtGiRequestScanLines *request,
                                                    const KtGeMatrix2d &matrix,
                                                    KtArray<KtGePoint2d> *polygon, bool fast,
                                                    bool transparent, double brightness,
                                                    double contrast, double fade)
{
    // A null result means the request was not taken up at all; once a reply exists, failure is
    // told through its flags. The reply comes from new and its pixel buffer from malloc, and both
    // pass to the caller.
    if (!request)
        return nullptr;
    // 1.
    if (matrix.isSingular())
        return nullptr;
    // 2. Off screen the composite clip region is rebuilt; a request whose composite is not
    // empty is not answered here.
    if (request->m_scanLineMode <= 0 && buildCompositeGpcClipRgn(request, polygon))
        return nullptr;
    // 3.
    if (!isLoadedFyilImage() && loadFyilImage() != Tavo::eOk)
        return nullptr;
    // 4.
    const long width =
            std::labs(static_cast<long>(request->m_upperRight.x - request->m_lowerLeft.x)) + 1;
    // The size of the whole placed picture in device pixels, both ends counted: corners at 0 and
    // 99.7 give 99 + 1 = 100. The requested part is measured separately, by scanColumns and
    // scanRows.
    const long height =
            std::labs(static_cast<long>(request->m_upperRight.y - request->m_lowerLeft.y)) + 1;
    // 5.
    auto *reply = new KtGiSentScanLines;
    // Preset so that a value of m_imageOrg no branch below accepts, such as 2 or 9, is answered as
    // failed.
    Tavo::ErrorStatus es = Tavo::eInvalidInput;
    const int org = request->m_imageOrg;
    if (org >= 3 && org <= 8)
        es = makeRgbaImage(request, width, height, fast, transparent, matrix, polygon, reply,
                           brightness, contrast, fade);
    else if (org == 0 || (org == 1 && request->m_bitsPerPixel == 1))
        es = makeBitonalImage(request, width, height, false, transparent, matrix, polygon, reply,
                              brightness, contrast, fade);
    else if (org == 1)
        es = makePaletteImage(request, width, height, false, transparent, matrix, polygon, reply,
                              brightness, contrast, fade);
    // 6.
    if (es == Tavo::eOk) {
        reply->m_status = 0;
        reply->m_isCancelled = 0;
        reply->m_hasFailed = 0;
    } else {
        // The buffer may be half filled by then. It came from malloc, hence free, and the pointer
        // is cleared so that the caller cannot use or free it again. m_status is not reset, so a
        // value set by a make method stays.
        std::free(reply->m_pPixelBuffer);
        reply->m_pPixelBuffer = nullptr;
        if (es == Tavo::eUserBreak)
            reply->m_isCancelled = 1;
        else
            reply->m_hasFailed = 1;
    }
    return reply;
}

bool RasterImageDefImp::buildCompositeGpcClipRgn(const KtGiRequestScanLines *request,
                                                 const KtArray<KtGePoint2d> *polygon)
{
    // The old region is removed and the pointer cleared first, so an early return leaves no stale
    // region behind. True means a composite with some area, which makes makeScanLines decline the
    // request; a failure to build the region gives false and lets the request go on.
    delete m_compositeRegion;
    m_compositeRegion = nullptr;
    auto isEmpty = [](CGrPolygonRegion &region) {
        // An intersection that came out empty is a degenerate single point.
        region.checkType();
        if (region.isNull() || region.getType() != CGrPolygonRegion::kPolygons)
            return true;
        // A region can be of polygon type and still cover nothing: a box from 5 to 5 has no width
        // and counts as empty.
        CGrDCRect box{};
        region.getRegionBox(box);
        return box.left >= box.right || box.top >= box.bottom;
    };
    try {
        std::unique_ptr<CGrPolygonRegion> device;
        if (request->m_polygonCount > 0 && request->m_polygonCounts
            && request->m_polygonCounts[0] >= 3 && request->m_polygonPoints) {
            std::vector<tagPOINT> points;
            std::vector<unsigned> counts;
            for (std::uint32_t i = 0; i < request->m_polygonCount; ++i) {
                counts.push_back(request->m_polygonCounts[i]);
                for (std::uint32_t k = 0; k < request->m_polygonCounts[i]; ++k) {
                    // The polygons share one flat list of x, y pairs, so the index runs on from
                    // the points taken so far: with 3 points stored, the fourth reads elements 6
                    // and 7, whichever polygon it belongs to.
                    const std::size_t at = 2 * points.size();
                    points.push_back(tagPOINT{request->m_polygonPoints[at],
                                              request->m_polygonPoints[at + 1]});
                }
            }
            device = std::make_unique<CGrPolygonRegion>();
            if (!device->create(points.data(), counts.data(), unsigned(counts.size()),
                                kPolygonRegion))
                return false;
        }
        if (polygon && polygon->length() > 0) {
            std::vector<tagPOINT> points;
            for (const KtGePoint2d &p : *polygon)
                points.push_back(tagPOINT{static_cast<LONG>(scanRoundAway(p.x)),
                                          static_cast<LONG>(scanRoundAway(p.y))});
            auto picture = std::make_unique<CGrPolygonRegion>();
            if (!picture->create(points.data(), unsigned(points.size()), kPolygonRegion))
                return false;
            // With device polygons the composite is their intersection with the picture's clip.
            // Without them the clip is cut to the requested rectangle and becomes the composite
            // itself.
            if (device) {
                device->clip(*picture, kRegionAnd);
            } else {
                CGrPolygonRegion rect;
                (void)rect.createFromRect(int(request->m_pixelMinX), int(request->m_pixelMinY),
                                          int(request->m_pixelMaxX), int(request->m_pixelMaxY),
                                          kPolygonRegion);
                picture->clip(rect, kRegionAnd);
                device = std::move(picture);
            }
        } else if (!device) {
            // Without polygons the requested rectangle is the composite.
            device = std::make_unique<CGrPolygonRegion>();
            if (!device->createFromRect(int(request->m_pixelMinX), int(request->m_pixelMinY),
                                        int(request->m_pixelMaxX), int(request->m_pixelMaxY),
                                        kPolygonRegion))
                return false;
        }
        // The member takes over ownership only once the region is finished; the next call deletes
        // it.
        m_compositeRegion = device.release();
    } catch (const std::bad_alloc &) {
        return false;
    }
    return !isEmpty(*m_compositeRegion);
}

// ---- Direct colour ------------------------------------------------------------------------

Tavo::ErrorStatus RasterImageDefImp::makeRgbaImage(const KtGiRequestScanLines *request, long width,
                                                   long height, bool fast, bool transparent,
                                                   const KtGeMatrix2d &,
                                                   KtArray<KtGePoint2d> *polygon,
                                                   KtGiSentScanLines *reply, double brightness,
                                                   double contrast, double fade)
{
    // 1.
    if (request->m_bitsPerPixel != 24 && request->m_bitsPerPixel != 32) {
        // makeScanLines leaves m_status alone on failure, so the 2 reaches the caller together
        // with m_hasFailed.
        reply->m_status = 2;
        return Tavo::eInvalidInput;
    }
    // 2. and 3.
    const bool callerBuffer = scanCallerBuffer(*request);
    // Done ahead of the wipeout branch, so that the request's two colours have been handed to the
    // picture before fillWipeoutBuffer reads its palette.
    if (m_picture->colorDepth() == 1)
        m_picture->checkAndSetImageBkAndFrClr(
                pvArgbToQuad(0xFF000000u | scanColour(*request, request->m_firstColor)),
                pvArgbToQuad(0xFF000000u | scanColour(*request, request->m_secondColor)));
    // 4.
    if (polygon && isWipeout(request))
        return fillWipeoutBuffer(request, reply, callerBuffer, *polygon);
    // 5. Large pictures report their progress while they are worked on.
    const KtDbImageAutoProgress progress(this);
    // Neutral means brightness 50, contrast 50 and fade 0, within 1e-10. It has two effects: the
    // adjustment is skipped, and resampleForGeneralOut may return m_picture itself. Since
    // adjustImage works on the picture it is given, that direct use has to stay tied to neutral
    // values.
    const bool neutral = std::fabs(brightness - 50.0) <= 1e-10
                         && std::fabs(contrast - 50.0) <= 1e-10 && std::fabs(fade) <= 1e-10;
    const int mode = request->m_scanLineMode;
    // 6.
    if (m_picture->componentType() == 0) {
        // The image writes straight into the caller's buffer here, with brightness, contrast and
        // fade passed along, so neither a working picture nor a fill step follows.
        if ((mode == 1 || mode == 3) && callerBuffer)
            return resampleFor2DWndOut(request, brightness, contrast, fade) ? Tavo::eOk
                                                                            : Tavo::eInvalidInput;
        if (mode >= -5 && mode <= -1)
            return Tavo::eNotImplementedYet;
    }
    // 7.
    double xScale = 1.0;
    // Both scales are picture pixels per device pixel. The resampling sets them together with
    // offset, and the fill needs all three to find the picture pixel for a device pixel.
    double yScale = 1.0;
    bool offset = false;
    Fyil::Image *working =
            resampleForGeneralOut(request, width, height, fast, neutral, xScale, yScale, offset);
    if (!working)
        return Tavo::eInvalidInput;
    ScanPictureDeleter release;
    if (working != m_picture)
        release.own = working;
    if (!neutral)
        adjustImage(working, request, transparent, brightness, contrast, fade);
    (void)working->bitonalClearlyProcess();
    // 8.
    if (callerBuffer && mode == 2 && polygon) {
        // fillClipImageBuffer writes only inside the polygon, so in this mode the requested area
        // of the caller's buffer is made white first. Done after the fill, it would wipe out the
        // picture.
        const ScanTarget target(*request, *reply, true);
        const std::uint32_t white = 0x00FFFFFFu;
        for (long r = 0; r < target.rows(); ++r) {
            for (long c = 0; c < target.columns(); ++c) {
                if (std::uint8_t *to = target.pixel(r, c))
                    std::memcpy(to, &white, std::size_t(std::min(target.bytesPerPixel(), 4)));
            }
        }
    }
    // 9. and 10.
    if (request->m_polygonCount > 0 && request->m_polygonPoints && mode <= 0)
        return Tavo::eAmbiguousOutput;
    if (!polygon)
        return fillNormalImageBuffer(request, reply, xScale, yScale, working, transparent,
                                     callerBuffer, offset);
    return fillClipImageBuffer(request, reply, xScale, yScale, working, transparent, callerBuffer,
                               offset, *polygon);
}

// ---- Palette and bitonal ------------------------------------------------------------------

Tavo::ErrorStatus RasterImageDefImp::makePaletteImage(const KtGiRequestScanLines *request,
                                                      long width, long height, bool fast,
                                                      bool transparent, const KtGeMatrix2d &,
                                                      KtArray<KtGePoint2d> *polygon,
                                                      KtGiSentScanLines *reply, double brightness,
                                                      double contrast, double fade)
{
    const int depth = request->m_bitsPerPixel;
    if (depth < 1 || depth > 8) {
        reply->m_status = 2;
        return Tavo::eInvalidInput;
    }
    // The palette the request receives is the picture's, unless transparency is off and the
    // request gives no transparent colour (its value -1).
    auto *palette = const_cast<std::uint8_t *>(request->m_palette);
    const bool fillPalette = transparent || request->m_transparentColor.value() != -1;
    // The two palette types run in opposite directions: type 1 is memory this method fills for the
    // caller, hence the const_cast, while type 0 is input and is turned into entries further down.
    if (fillPalette && request->m_paletteType == 1 && palette) {
        const int pictureDepth = m_picture->colorDepth();
        if (pictureDepth == 1) {
            const std::uint8_t bw[6] = {0, 0, 0, 255, 255, 255};
            std::memcpy(palette, bw, sizeof bw);
        } else if ((pictureDepth == 4 || pictureDepth == 8) && m_picture->getPalette()) {
            const tagRGBQUAD *entries = m_picture->getPalette();
            // Limited by both sides: a picture palette of 256 asked for at depth 4 copies 16
            // entries, and a shorter palette leaves the rest of the caller's entries as they were.
            const unsigned count = std::min(m_picture->getPaletteSize(), 1u << depth);
            for (unsigned i = 0; i < count; ++i) {
                palette[3 * i] = entries[i].rgbRed;
                palette[3 * i + 1] = entries[i].rgbGreen;
                palette[3 * i + 2] = entries[i].rgbBlue;
            }
        } else {
            // Pictures without a palette to copy get an even grey ramp over the whole range: depth
            // 2 gives 0, 85, 170 and 255.
            for (int i = 0; i < (1 << depth); ++i) {
                const int grey = (1 << depth) > 1 ? i * 255 / ((1 << depth) - 1) : 0;
                palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = std::uint8_t(grey);
            }
        }
    }
    if (m_picture->colorDepth() == 1)
        setBitonalImagePalette(m_picture, request);
    const bool callerBuffer = scanCallerBuffer(*request);
    if (polygon && isWipeout(request))
        return fillWipeoutBuffer(request, reply, callerBuffer, *polygon);
    double xScale = 1.0;
    double yScale = 1.0;
    bool offset = false;
    Fyil::Image *working =
            resampleForSpecialOut(request, width, height, fast, xScale, yScale, offset);
    if (!working)
        return Tavo::eInvalidInput;
    ScanPictureDeleter release;
    if (working != m_picture)
        release.own = working;
    adjustImage(working, request, transparent, brightness, contrast, fade);
    std::vector<tagRGBQUAD> entries;
    if (request->m_paletteType == 0 && request->m_palette) {
        for (int i = 0; i < (1 << depth); ++i)
            entries.push_back(pvArgbToQuad((std::uint32_t(request->m_palette[3 * i]) << 16)
                                           | (std::uint32_t(request->m_palette[3 * i + 1]) << 8)
                                           | request->m_palette[3 * i + 2]));
    }
    // A picture deeper than the request is reduced, with the request's colours if it gave any. One
    // already shallow enough just takes these as its palette, except a 1-bit picture, which keeps
    // its own. One-byte fills copy indices, so this must come before them.
    if (depth < working->colorDepth())
        (void)working->decreaseBpp(unsigned(depth), false,
                                   entries.empty() ? nullptr : entries.data(),
                                   unsigned(entries.size()));
    else if (working->colorDepth() > 1 && !entries.empty())
        working->setPalette(entries.data(), unsigned(entries.size()));
    if (request->m_polygonCount > 0 && request->m_polygonPoints && request->m_scanLineMode <= 0)
        return Tavo::eNotImplementedYet;
    if (!polygon)
        return fillNormalImageBuffer(request, reply, xScale, yScale, working, transparent,
                                     callerBuffer, offset);
    return fillClipImageBuffer(request, reply, xScale, yScale, working, transparent, callerBuffer,
                               offset, *polygon);
}

Tavo::ErrorStatus RasterImageDefImp::makeBitonalImage(const KtGiRequestScanLines *request,
                                                      long width, long height, bool fast,
                                                      bool transparent, const KtGeMatrix2d &,
                                                      KtArray<KtGePoint2d> *polygon,
                                                      KtGiSentScanLines *reply, double brightness,
                                                      double contrast, double fade)
{
    // m_imageOrg 0 leads here at any depth, so the depth has to be checked; with m_imageOrg 1 it
    // is already known to be 1.
    if (request->m_bitsPerPixel != 1) {
        reply->m_status = 2;
        return Tavo::eInvalidInput;
    }
    if (m_picture->colorDepth() == 1)
        setBitonalImagePalette(m_picture, request);
    const bool callerBuffer = scanCallerBuffer(*request);
    if (polygon && isWipeout(request))
        return fillWipeoutBuffer(request, reply, callerBuffer, *polygon);
    double xScale = 1.0;
    double yScale = 1.0;
    bool offset = false;
    Fyil::Image *working =
            resampleForSpecialOut(request, width, height, fast, xScale, yScale, offset);
    if (!working)
        return Tavo::eInvalidInput;
    ScanPictureDeleter release;
    if (working != m_picture)
        release.own = working;
    // The reduction to one bit comes before adjustImage here, whereas makePaletteImage adjusts
    // first and reduces afterwards.
    if (working->colorDepth() > 1)
        (void)working->decreaseBpp(1u, false, nullptr, 0u);
    adjustImage(working, request, transparent, brightness, contrast, fade);
    if (request->m_polygonCount > 0 && request->m_polygonPoints && request->m_scanLineMode <= 0)
        return Tavo::eAmbiguousOutput;
    if (!polygon)
        return fillNormalImageBuffer(request, reply, xScale, yScale, working, transparent,
                                     callerBuffer, offset);
    return fillClipImageBuffer(request, reply, xScale, yScale, working, transparent, callerBuffer,
                               offset, *polygon);
}

// ---- Working picture and scale ------------------------------------------------------------

namespace {
bool scanAxisAligned(const KtGiRequestScanLines &request)
{
    // True only if the picture's lower edge runs left to right along a device row, which lets the
    // picture be sampled by plain scales. The tolerance grows with the length of the edge. A
    // mirrored edge fails on dx, a slanted one on dy.
    const double dx = double(request.m_lowerRightDc[0]) - double(request.m_lowerLeftDc[0]);
    const double dy = double(request.m_lowerRightDc[1]) - double(request.m_lowerLeftDc[1]);
    return dx > 0.0 && std::fabs(dy) <= KtGeContext::gTol.vectorTol() * std::fabs(dx);
}

/// The 16-bit mode value as the image modules read it, unsigned (-1 is 65535).
unsigned long scanModeUnsigned(const KtGiRequestScanLines &request)
{
    return static_cast<std::uint16_t>(request.m_scanLineMode);
}

/// The picture's placement: its lower-left, lower-right and upper-left device points, with y
/// lowered by yShift (to give them in the coordinates of a caller buffer whose bottom row is
/// device row yShift).
struct ScanPlacement
{
    KtGePoint2d origin;
    KtGePoint2d u;
    KtGePoint2d v;

    // With yShift 100, a corner at device y 120 is given as 20. x is not shifted.
    ScanPlacement(const KtGiRequestScanLines &request, double yShift = 0.0)
        : origin(double(request.m_lowerLeftDc[0]), double(request.m_lowerLeftDc[1]) - yShift),
          u(double(request.m_lowerRightDc[0]), double(request.m_lowerRightDc[1]) - yShift),
          v(double(request.m_upperLeftDc[0]), double(request.m_upperLeftDc[1]) - yShift)
    {}
};

/// The picture form of reSample for the requested rectangle: a new picture at device
/// resolution whose pixel (c, r) is device pixel (minimum x + c, minimum y + r); null when
/// none was made.
Fyil::Image *scanResampleToDevice(Fyil::Image *picture, const KtGiRequestScanLines &request,
                                  bool fast)
{
    const ScanPlacement placement(request);
    Fyil::Image *made = nullptr;
    // A result of 0 is success. The window begins at the minimum pixel, so the fills need no
    // offset for a picture made here.
    if (picture->reSample(fast, false, scanColumns(request), scanRows(request),
                          long(request.m_pixelMinX), long(request.m_pixelMinY), placement.origin,
                          placement.u, placement.v, made, scanModeUnsigned(request),
                          request.m_pixelToDc)
                != 0
        || !made) {
        // A picture may have been handed out although the call reports failure, so it is released
        // before null is returned.
        PvDbCommonRasterImageDef::freeFastImage(made);
        return nullptr;
    }
    return made;
}
} // namespace

bool RasterImageDefImp::isMonoImage() const
{
    // Two kinds qualify: 1-bit pictures of image type 6, and pictures of image type 0 and
    // component type 0 whose descriptor names a TIFF, in capitals. resampleForGeneralOut and
    // resampleForSpecialOut do not use such a picture directly but have it resampled to the
    // device.
    if (!m_picture)
        return false;
    if (m_picture->colorDepth() == 1 && m_picture->imageType() == 6)
        return true;
    if (m_picture->imageType() != 0 || m_picture->componentType() != 0 || !m_descriptor)
        return false;
    const std::wstring type = m_descriptor->fileType();
    return type == L"TIFF" || type == L"TIF";
}

Fyil::Image *RasterImageDefImp::resampleForGeneralOut(const KtGiRequestScanLines *request,
                                                      long width, long height, bool fast,
                                                      bool neutral, double &xScale, double &yScale,
                                                      bool &offset)
{
    // Returns either m_picture, which the caller must not free, or a new picture, which it must.
    // offset tells the fill where that picture starts: false at the first requested pixel, true at
    // the corner of the whole placement, so that the fill adds the distance between them.
    offset = false;
    if (scanColumns(*request) == 0 || scanRows(*request) == 0)
        return nullptr;
    const int mode = request->m_scanLineMode;
    // Sampling the original by scales alone works only for an upright placement. Neutral values
    // are required as well, because m_picture itself is returned and must not be adjusted.
    if (!isMonoImage() && m_picture->componentType() == 1 && scanAxisAligned(*request) && neutral
        && (mode == 1 || mode == 2)) {
        // A picture 1000 pixels wide shown on 250 device pixels gives 4.
        xScale = double(m_picture->width()) / double(width);
        yScale = double(m_picture->height()) / double(height);
        offset = true;
        return m_picture;
    }
    Fyil::Image *made = scanResampleToDevice(m_picture, *request, fast);
    if (!made)
        return nullptr;
    xScale = 1.0;
    yScale = 1.0;
    return made;
}

Fyil::Image *RasterImageDefImp::resampleForSpecialOut(const KtGiRequestScanLines *request,
                                                      long width, long height, bool fast,
                                                      double &xScale, double &yScale, bool &offset)
{
    // The outputs mean the same as in resampleForGeneralOut, but the direct path here may also
    // shrink and crop the picture, and any positive mode can take it. A shrink or crop that fails
    // falls back on the picture held so far, with scales and offset still matching it.
    offset = false;
    if (!isMonoImage() && m_picture->componentType() == 1 && scanAxisAligned(*request)
        && request->m_scanLineMode > 0) {
        Fyil::Image *working = m_picture;
        xScale = double(m_picture->width()) / double(width);
        yScale = double(m_picture->height()) / double(height);
        offset = true;
        // Reduced only when the picture has more pixels than its placement covers, such as 4000 by
        // 4000 on 500 by 500. The areas are multiplied as doubles, since the product could
        // overflow a long. Afterwards one picture pixel is one device pixel.
        if (double(m_picture->width()) * double(m_picture->height())
            > double(width) * double(height)) {
            Fyil::Image *reduced = nullptr;
            if (m_picture->reSample(width, height, 1, reduced) == 0 && reduced) {
                working = reduced;
                xScale = 1.0;
                yScale = 1.0;
            }
        }
        // The part of the picture the request covers.
        const double ox = std::fabs(double(request->m_pixelMinX) - request->m_lowerLeft.x);
        const double oy = std::fabs(double(request->m_pixelMinY) - request->m_lowerLeft.y);
        // The window in picture pixels, with right and bottom one past the end. Starting 20 device
        // pixels in, 50 columns at scale 2 give left 40 and right 140.
        long left = scanRoundAway(ox * xScale);
        long top = scanRoundAway(oy * yScale);
        long right = scanRoundAway((ox + scanColumns(*request)) * xScale);
        long bottom = scanRoundAway((oy + scanRows(*request)) * yScale);
        // Under strong enlargement both sides can round to the same pixel: at scale 0.1, 2 columns
        // starting at 10 give 1 and 1. The window must keep at least one pixel, so the far side
        // moves on.
        if (right == left)
            ++right;
        if (bottom == top)
            ++bottom;
        if (left > 0 || top > 0 || right < working->width() || bottom < working->height()) {
            Fyil::Image *part = PvDbCommonRasterImageDef::createPvCommonImage(0u);
            if (part && working->crop(left, top, right, bottom, part) && part->isValid()) {
                // The reduced picture is done with once its part exists, but m_picture is not this
                // method's to free.
                if (working != m_picture)
                    PvDbCommonRasterImageDef::freeFastImage(working);
                working = part;
                // The part begins at the first requested pixel, so the fill must not add the
                // offset again. The scales stay as they are, because cropping does not change the
                // size of a pixel.
                offset = false;
            } else {
                PvDbCommonRasterImageDef::freeFastImage(part);
            }
        }
        return working;
    }
    Fyil::Image *made = scanResampleToDevice(m_picture, *request, fast);
    if (!made)
        return nullptr;
    xScale = 1.0;
    yScale = 1.0;
    return made;
}

bool RasterImageDefImp::resampleFor2DWndOut(const KtGiRequestScanLines *request, double brightness,
                                            double contrast, double fade)
{
    if (scanColumns(*request) == 0 || scanRows(*request) == 0)
        return false;
    const std::uint32_t bytesPerPixel = std::uint32_t(scanBytesPerPixel(*request));
    // The caller's buffer: stride bytes a row, its rows counted from its height. Its bottom row
    // holds device row minimum y and its columns are device columns, as the other fills write
    // it; the placement goes to the image in those buffer coordinates (y up from the bottom
    // row), and so does the window.
    Fyil::ImageBuf buffer;
    // The whole pixels that fit the stride: 402 bytes at 4 a pixel give 100. A stride shorter than
    // one pixel gives 0 and is refused below.
    buffer.width = request->m_bufferStride / bytesPerPixel;
    buffer.height = request->m_bufferHeight;
    buffer.bytesPerPixel = bytesPerPixel;
    buffer.stride = request->m_bufferStride;
    buffer.pixels = request->m_buffer;
    buffer.palette = nullptr;
    if (buffer.width == 0 || buffer.height == 0)
        return false;
    // This shift and the 0 passed as the window's lowest row belong together: both count from
    // device row minimum y. Changing one alone would move the picture up or down against its
    // window.
    const double bottomRow = double(request->m_pixelMinY);
    const ScanPlacement placement(*request, bottomRow);
    return m_picture->reSample(
                   false, false, buffer, static_cast<unsigned long>(scanColumns(*request)),
                   static_cast<unsigned long>(scanRows(*request)), long(request->m_pixelMinX), 0L,
                   placement.origin, placement.u, placement.v, nullptr, brightness, contrast, fade,
                   unsigned(scanModeUnsigned(*request)))
           == 0;
}

Tavo::ErrorStatus RasterImageDefImp::resampleForPlot()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus RasterImageDefImp::fillImageBufferForPlot()
{
    return Tavo::eAmbiguousOutput;
}

Tavo::ErrorStatus RasterImageDefImp::buildCompositeClipRgn()
{
    return Tavo::eOk;
}

// ---- Filling ------------------------------------------------------------------------------

void RasterImageDefImp::initPixelBuffer(int bytesPerPixel, bool useFirstColor,
                                        const KtGiRequestScanLines *request,
                                        KtGiSentScanLines *reply, long columns, long rows) const
{
    if (!reply || !reply->m_pPixelBuffer)
        return;
    const std::size_t total = std::size_t(bytesPerPixel) * std::size_t(columns) * std::size_t(rows);
    const KtGiScanLineColor &colour =
            useFirstColor ? request->m_firstColor : request->m_transparentColor;
    const int org = request->m_imageOrg;
    std::uint8_t *buffer = reply->m_pPixelBuffer;
    if ((bytesPerPixel == 3 || bytesPerPixel == 4) && org >= 3 && org <= 8) {
        // One row is filled pixel by pixel and copied to the others.
        const std::size_t row = std::size_t(bytesPerPixel) * std::size_t(columns);
        for (long c = 0; c < columns; ++c) {
            std::uint8_t *to = buffer + std::size_t(c) * std::size_t(bytesPerPixel);
            to[0] = colour.red;
            to[1] = colour.green;
            to[2] = colour.blue;
            if (bytesPerPixel == 4)
                to[3] = 0;
        }
        // Rows are packed, so row r starts at r times the row size, which is 400 bytes for 100
        // columns of 4. Counting from 1 keeps source and target apart, as memcpy requires.
        for (long r = 1; r < rows; ++r)
            std::memcpy(buffer + std::size_t(r) * row, buffer, row);
        return;
    }
    if (org >= 3 && org <= 8)
        return;
    if (org == 1 && (bytesPerPixel == 1 || bytesPerPixel == 3 || bytesPerPixel == 4)) {
        std::memset(buffer, colour.paletteIndex & 0xFF, total);
        return;
    }
    std::memset(buffer, request->m_scanLineMode > 0 ? 0 : 0xFF, total);
}

namespace {
/// An own buffer for the reply: columns × rows pixels, cleared. False when it cannot be had.
bool scanOwnBuffer(const RasterImageDefImp &def, const KtGiRequestScanLines &request,
                   KtGiSentScanLines &reply)
{
    const int bpp = scanBytesPerPixel(request);
    const std::size_t row = std::size_t(bpp) * std::size_t(scanColumns(request));
    const std::size_t total = row * std::size_t(scanRows(request));
    // An empty range is refused, and so is anything over 2 to the power of 31 bytes, which keeps
    // the total within the reply's 32-bit size fields.
    if (total == 0 || total > (std::size_t(1) << 31))
        return false;
    // Matched by the free in makeScanLines, so the two have to change together.
    reply.m_pPixelBuffer = static_cast<std::uint8_t *>(std::malloc(total));
    if (!reply.m_pPixelBuffer)
        return false;
    reply.m_rowSize = std::uint32_t(row);
    reply.m_totalSize = std::uint32_t(total);
    // Runs after the pointer is set, since initPixelBuffer returns at once without it. What it
    // writes is what remains outside a clip polygon.
    def.initPixelBuffer(bpp, false, &request, &reply, scanColumns(request), scanRows(request));
    return true;
}
} // namespace

Tavo::ErrorStatus RasterImageDefImp::fillNormalImageBuffer(const KtGiRequestScanLines *request,
                                                           KtGiSentScanLines *reply, double xScale,
                                                           double yScale, Fyil::Image *picture,
                                                           bool transparent, bool callerBuffer,
                                                           bool offset)
{
    if (!request || !reply || !picture)
        return Tavo::eNullObjectPointer;
    if (!callerBuffer && !scanOwnBuffer(*this, *request, *reply))
        return Tavo::eInvalidInput;
    // The distance of the requested part from the placement's corner, needed only when the picture
    // covers the whole placement: minimum x 130 against a corner at 100 gives 30.
    const long ox =
            offset ? long(std::fabs(double(request->m_pixelMinX) - request->m_lowerLeft.x)) : 0;
    const long oy =
            offset ? long(std::fabs(double(request->m_pixelMinY) - request->m_lowerLeft.y)) : 0;
    // Only the definition's own picture counts as bitonal here; a resampled copy of a 1-bit
    // picture takes one of the other ways.
    const bool bitonal = picture == m_picture && m_picture->colorDepth() == 1;
    const bool alpha = picture->imageType() == 4 && picture->alphaIsValid();
    if (bitonal || alpha) {
        const int topDown = request->m_scanLineMode == 2 ? 1 : scanTopDown(request->m_imageOrient);
        if (bitonal) {
            // The pipelines take yScale ahead of xScale; both are doubles, so a swap would compile
            // unnoticed. The row order is passed only for an own buffer.
            const KtBitonalBitmapRenderPipeline pipeline(request, picture, transparent);
            if (callerBuffer)
                pipeline.renderLocalPipeline(request->m_buffer, ox, oy, yScale, xScale);
            else
                pipeline.renderPlotPipeline(reply->m_pPixelBuffer, ox, oy, yScale, xScale, topDown);
        } else {
            const KtAlphaRenderPipeline pipeline(request, picture, transparent);
            if (callerBuffer)
                pipeline.renderLocalPipeline(request->m_buffer, ox, oy, yScale, xScale);
            else
                pipeline.renderPlotPipeline(reply->m_pPixelBuffer, ox, oy, yScale, xScale, topDown);
        }
        return Tavo::eOk;
    }
    const ScanTarget target(*request, *reply, callerBuffer);
    for (long r = 0; r < target.rows(); ++r) {
        // The picture row for reply row r: with oy 30, r 2 and scale 4 it is 128. Anything beyond
        // the last row is clamped in scanWritePixel.
        const long sy = static_cast<long>((oy + r) * yScale);
        for (long c = 0; c < target.columns(); ++c)
            scanWritePixel(target.pixel(r, c), target.bytesPerPixel(), picture,
                           static_cast<long>((ox + c) * xScale), sy, transparent);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageDefImp::fillClipImageBuffer(const KtGiRequestScanLines *request,
                                                         KtGiSentScanLines *reply, double xScale,
                                                         double yScale, Fyil::Image *picture,
                                                         bool transparent, bool callerBuffer,
                                                         bool offset,
                                                         const KtArray<KtGePoint2d> &polygon)
{
    if (!request || !reply || !picture)
        return Tavo::eNullObjectPointer;
    if (!callerBuffer && !scanOwnBuffer(*this, *request, *reply))
        return Tavo::eInvalidInput;
    const long ox =
            offset ? long(std::fabs(double(request->m_pixelMinX) - request->m_lowerLeft.x)) : 0;
    const long oy =
            offset ? long(std::fabs(double(request->m_pixelMinY) - request->m_lowerLeft.y)) : 0;
    KtGePoint2d low;
    KtGePoint2d high;
    getClipBoundary(polygon, low, high);
    const ScanTarget target(*request, *reply, callerBuffer);
    const long minX = long(request->m_pixelMinX);
    const long maxX = long(request->m_pixelMaxX);
    for (long r = 0; r < target.rows(); ++r) {
        // Reply row 0 is device row minimum y, and the polygon is compared in device coordinates
        // too. Pixels outside the spans are not touched, so they keep the first filling of an own
        // buffer or whatever the caller's buffer held before.
        const double y = double(request->m_pixelMinY) + double(r);
        if (y < low.y || y > high.y)
            continue;
        const long sy = static_cast<long>((oy + r) * yScale);
        // Spans come limited to minX and maxX, so c lies between 0 and the number of columns less
        // 1. A column shared by two spans is written twice with the same pixel.
        for (const auto &span : scanSpans(polygon, y, minX, maxX)) {
            for (long x = span.first; x <= span.second; ++x) {
                const long c = x - minX;
                scanWritePixel(target.pixel(r, c), target.bytesPerPixel(), picture,
                               static_cast<long>((ox + c) * xScale), sy, transparent);
            }
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageDefImp::fillWipeoutBuffer(const KtGiRequestScanLines *request,
                                                       KtGiSentScanLines *reply, bool callerBuffer,
                                                       const KtArray<KtGePoint2d> &polygon)
{
    if (!request || !reply || !m_picture)
        return Tavo::eNullObjectPointer;
    if (!callerBuffer && !scanOwnBuffer(*this, *request, *reply))
        return Tavo::eInvalidInput;
    // The colour is the first palette entry, or 0 without a palette. No pixel of the picture is
    // read, which is why the make methods can branch here before any resampling.
    const tagRGBQUAD *palette = m_picture->getPalette();
    const std::uint32_t colour =
            palette && m_picture->getPaletteSize() > 0 ? pvQuadToArgb(palette[0]) : 0u;
    KtGePoint2d low;
    KtGePoint2d high;
    getClipBoundary(polygon, low, high);
    const ScanTarget target(*request, *reply, callerBuffer);
    const long minX = long(request->m_pixelMinX);
    const long maxX = long(request->m_pixelMaxX);
    for (long r = 0; r < target.rows(); ++r) {
        const double y = double(request->m_pixelMinY) + double(r);
        if (y < low.y || y > high.y)
            continue;
        for (const auto &span : scanSpans(polygon, y, minX, maxX)) {
            for (long x = span.first; x <= span.second; ++x) {
                std::uint8_t *to = target.pixel(r, x - minX);
                if (!to)
                    continue;
                // Index 0 names the same palette entry whose colour the wider pixels receive.
                if (target.bytesPerPixel() == 1)
                    *to = 0;
                else
                    std::memcpy(to, &colour, std::size_t(std::min(target.bytesPerPixel(), 4)));
            }
        }
    }
    return Tavo::eOk;
}

// ---- Supporting operations ----------------------------------------------------------------

void RasterImageDefImp::adjustImage(Fyil::Image *picture, const KtGiRequestScanLines *request,
                                    bool transparent, double brightness, double contrast,
                                    double fade) const
{
    if (!picture)
        return;
    if (transparent) {
        picture->setTransColor(pvArgbToQuad(scanColour(*request, request->m_transparentColor)));
        picture->setTransIndex(0);
    }
    (void)picture->adjust(brightness, contrast, fade);
}

void RasterImageDefImp::setBitonalImagePalette(Fyil::Image *picture,
                                               const KtGiRequestScanLines *request) const
{
    if (picture && request)
        picture->checkAndSetImageBkAndFrClr(
                pvArgbToQuad(0xFF000000u | scanColour(*request, request->m_firstColor)),
                pvArgbToQuad(0xFF000000u | scanColour(*request, request->m_secondColor)));
}

bool RasterImageDefImp::isImageNeedAffine(const KtGiRequestScanLines *request)
{
    if (!request)
        return false;
    // Tests the two off-diagonal terms, which a turn or a shear makes non-zero; a quarter turn has
    // 1 and -1 there. Plain scaling, mirrored or not, leaves them 0.
    const KtGeMatrix2d &m = request->m_pixelToDc;
    return std::fabs(m(0, 1)) > 1e-10 || std::fabs(m(1, 0)) > 1e-10;
}

bool RasterImageDefImp::isWipeout(const KtGiRequestScanLines *request)
{
    if (!request || request->m_entityId.isNull())
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, request->m_entityId, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    // The exact class is compared, so an entity of a derived class counts as a wipeout. The answer
    // is taken before close, after which the object must not be used. A null id, or one that
    // cannot be opened, has already answered false.
    const bool wipeout = object->isA() != KtDbRasterImage::desc();
    (void)object->close();
    return wipeout;
}

void RasterImageDefImp::getClipBoundary(const KtArray<KtGePoint2d> &points, KtGePoint2d &minimum,
                                        KtGePoint2d &maximum)
{
    if (points.length() == 0) {
        minimum.set(0.0, 0.0);
        maximum.set(0.0, 0.0);
        return;
    }
    // Starting from the first point rather than from 0 matters: points between 10 and 20 would
    // otherwise give a box that begins at 0.
    minimum = maximum = points[0];
    for (const KtGePoint2d &p : points) {
        minimum.x = std::min(minimum.x, p.x);
        minimum.y = std::min(minimum.y, p.y);
        maximum.x = std::max(maximum.x, p.x);
        maximum.y = std::max(maximum.y, p.y);
    }
}

void RasterImageDefImp::bubbleSort(KtArray<KtGePoint2d> &points)
{
    // An exchange sort, ascending on x alone; y is ignored, as the crossings of one row share it.
    // scanSpans can pair its crossings only in this order. The cost grows with the square of the
    // count, so it fits short lists.
    for (int i = 0; i < points.length(); ++i) {
        for (int j = i + 1; j < points.length(); ++j) {
            if (points[j].x < points[i].x)
                std::swap(points[i], points[j]);
        }
    }
}
