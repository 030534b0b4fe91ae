// Reading windows of a GDAL image at the overview level that suits the display, and painting them
// into the caller's scan-line buffer with Qt.

#include "PvDbGdalImage.h"
#include "PvFastImageModule.h"
#include "PvGdalImageUtil.h"
#include "PvTempImage.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>
#include <QVector>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <gdal_priv.h>

namespace {

// The tolerance of placement and boundary comparisons, single precision as the placement is.
constexpr float kReadPlacementTol = 1e-6f;

// The row stride (padded to 4 bytes) and the size of a width × height image of bytesPerPixel,
// computed in size_t; false when either is not positive or the result does not fit the int
// strides of GDAL and Qt.
bool readBufferSize(long long width, long long height, long long bytesPerPixel, std::size_t &stride,
                    std::size_t &bytes)
{
    // Negative values have to be turned away here, before the casts below would make them huge.
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return false;
    // A row of 101 pixels at 3 bytes is 303 bytes and gets a stride of 304. The division catches a
    // wrapped product, and the margin of 3 keeps the padded stride within int.
    const std::size_t row = std::size_t(width) * std::size_t(bytesPerPixel);
    if (row / std::size_t(bytesPerPixel) != std::size_t(width) || row > std::size_t(INT_MAX) - 3)
        return false;
    stride = (row + 3) & ~std::size_t(3);
    // Divides instead of multiplying, so the test itself cannot overflow.
    if (std::size_t(height) > std::size_t(PTRDIFF_MAX) / stride)
        return false;
    bytes = stride * std::size_t(height);
    return true;
}

// Truncation toward zero of a value rounded half up, as the reads size their windows.
int readRound(double value)
{
    // 2.5 gives 3, −0.3 gives 0 and −1.7 gives −1. Values beyond int go to its limits, and NaN
    // fails both comparisons and ends as INT_MIN, so the cast below never sees a value it cannot
    // hold.
    const double rounded = value + 0.5;
    if (!(rounded > double(INT_MIN)) || !(rounded < double(INT_MAX)))
        return rounded > 0 ? INT_MAX : INT_MIN;
    return int(rounded);
}

// Pixels and palette come from malloc and calloc, so they go back through free. Clearing the
// pointers makes a second call harmless.
void freeReadBuffer(Fyil::ImageBuf &buffer)
{
    std::free(buffer.pixels);
    std::free(buffer.palette);
    buffer.pixels = nullptr;
    buffer.palette = nullptr;
}

QPointF readPoint(const float point[2])
{
    return QPointF(point[0], point[1]);
}

} // namespace

// Chooses bands and palette by the image type, then leaves the reading to the overload with a band
// map. An unsupported type gives 0 with both pointers null, and a failed read gives −1 with the
// palette already freed.
int PvDbGdalImage::RasterIO(int x, int y, int width, int height, std::uint8_t *&buffer,
                            int &outWidth, int &outHeight, ColorPalette *&palette)
{
    buffer = nullptr;
    palette = nullptr;
    const int type = GetImageType();
    if (type <= 0 || type > kPvImageGrey)
        return 0;
    // The orders match the Qt formats that reSample paints from. RGB888 wants red, green, blue in
    // memory, while the 32-bit formats on a little-endian machine want blue, green, red, alpha,
    // hence 3, 2, 1, 4.
    static const int rgbMap[] = {1, 2, 3};
    static const int rgbaMap[] = {3, 2, 1, 4};
    static const int oneMap[] = {1};
    const int *bandMap = oneMap;
    int bandCount = 1;
    if (type == kPvImageRGB) {
        bandMap = rgbMap;
        bandCount = 3;
    } else if (type == kPvImageRGBA) {
        bandMap = rgbaMap;
        bandCount = 4;
    } else {
        // One block of 256 entries serves every palette: a file's table is clamped to it.
        palette = static_cast<ColorPalette *>(std::calloc(1, colorPaletteBytes(256)));
        if (!palette)
            return -1;
        palette->Flags = 2;
        std::uint32_t *entries = colorPaletteEntries(palette);
        if (type == kPvImageGrey) {
            palette->Count = 256;
            // A grey ramp with full opacity: index 128 becomes 0xFF808080.
            for (std::uint32_t i = 0; i < 256; ++i)
                entries[i] = 0xFF000000u + i * 0x010101u;
        } else {
            // The table is read from the main dataset even when the pixels come from the overview
            // one. Without a table the count stays 0, and reSample then shows the indices as
            // opaque black.
            GDALColorTableH table = GDALGetRasterColorTable(GDALGetRasterBand(m_dataset, 1));
            const int count = table ? std::min(GDALGetColorEntryCount(table), 256) : 0;
            palette->Count = std::uint32_t(std::max(count, 0));
            for (int i = 0; i < count; ++i) {
                const GDALColorEntry *entry = GDALGetColorEntry(table, i);
                if (!entry)
                    continue;
                // The first three components become red, green and blue. The fourth is not used,
                // so entries are opaque. A missing entry is skipped and stays 0 from calloc.
                entries[i] = 0xFF000000u + (std::uint32_t(entry->c1 & 0xFF) << 16)
                             + (std::uint32_t(entry->c2 & 0xFF) << 8)
                             + std::uint32_t(entry->c3 & 0xFF);
            }
        }
    }
    const int result =
            RasterIO(x, y, width, height, buffer, outWidth, outHeight, bandCount, bandMap, type);
    // The inner overload frees its own pixels on failure, so the palette is all that is left to
    // release.
    if (result < 0) {
        std::free(palette);
        palette = nullptr;
    }
    return result;
}

// Reads the bands interleaved into one malloc block. outWidth and outHeight come in as the wanted
// display size and leave as the size in the buffer, which can differ because a chosen overview
// level is read pixel for pixel. The final scaling is left to the painter.
int PvDbGdalImage::RasterIO(int x, int y, int width, int height, std::uint8_t *&buffer,
                            int &outWidth, int &outHeight, int bandCount, const int *bandMap,
                            int type)
{
    buffer = nullptr;
    // The reopened dataset counts only while overviews are in use; otherwise the one from loadPic
    // serves.
    GDALDatasetH dataset = m_useOverviews && m_overviewDataset ? m_overviewDataset : m_dataset;
    if (!dataset || bandCount < 1 || !bandMap || width <= 0 || height <= 0)
        return -1;
    // Checked for the whole map before anything is allocated. GDAL numbers its bands from 1.
    for (int i = 0; i < bandCount; ++i) {
        if (bandMap[i] < 1 || bandMap[i] > GDALGetRasterCount(dataset))
            return -1;
    }
    GDALRasterBandH first = GDALGetRasterBand(dataset, 1);
    if (!first)
        return -1;

    std::size_t stride = 0;
    std::size_t bytes = 0;
    // Sizes the block from outWidth and outHeight as they stand at the call, so each branch below
    // sets them first.
    auto allocate = [&]() {
        if (!readBufferSize(outWidth, outHeight, bandCount, stride, bytes))
            return false;
        buffer = static_cast<std::uint8_t *>(std::malloc(bytes));
        return buffer != nullptr;
    };
    // One exit for failures after the checks: it frees the block, if there is one, and leaves the
    // caller's pointer null.
    auto fail = [&]() {
        std::free(buffer);
        buffer = nullptr;
        return -1;
    };

    if (GDALGetOverviewCount(first) < 1) {
        // Without overviews GDAL would upsample a larger request; read at the window's size.
        if (outWidth >= width && outHeight >= height) {
            // A 100 × 80 window wanted at 400 × 320 is read as 100 × 80 and enlarged when painted.
            // If only one direction is enlarged, the wanted size is kept.
            outWidth = width;
            outHeight = height;
        }
        if (!allocate())
            return fail();
        // A pixel step of bandCount and a band step of 1 place the bands of one pixel side by
        // side.
        const CPLErr error = GDALDatasetRasterIO(
                dataset, GF_Read, x, y, width, height, buffer, outWidth, outHeight, GDT_Byte,
                bandCount, const_cast<int *>(bandMap), bandCount, GSpacing(stride), 1);
        return error == CE_None ? type : fail();
    }

    // GDAL rewrites these four into the coordinates of the level it picks, so it gets copies. The
    // full-size branch below still needs the original window.
    int levelX = x;
    int levelY = y;
    int levelWidth = width;
    int levelHeight = height;
    int level =
            GDALBandGetBestOverviewLevel2(GDALRasterBand::FromHandle(first), levelX, levelY,
                                          levelWidth, levelHeight, outWidth, outHeight, nullptr);
    // The best choice was the full image, but a large JPG takes its first overview instead. The
    // window is halved to fit, as that level is taken to be half size: x 101 and width 301 become
    // 50 and 150. The floor of 1 keeps a one-pixel window readable.
    if (changeOverviewStrategy(level)) {
        level = 0;
        levelX /= 2;
        levelY /= 2;
        levelWidth = std::max(levelWidth / 2, 1);
        levelHeight = std::max(levelHeight / 2, 1);
    }

    // Full resolution: the window is read one to one, whatever size was wanted.
    if (level < 0) {
        outWidth = width;
        outHeight = height;
        if (!allocate())
            return fail();
        for (int i = 0; i < bandCount; ++i) {
            GDALRasterBandH band = GDALGetRasterBand(dataset, bandMap[i]);
            // The start offset i with a step of bandCount drops this band into its own byte of
            // each pixel. With the map 3, 2, 1, 4, band 3 lands in byte 0.
            if (!band
                || GDALRasterIOEx(band, GF_Read, x, y, width, height, buffer + i, outWidth,
                                  outHeight, GDT_Byte, bandCount, GSpacing(stride), nullptr)
                           != CE_None)
                return fail();
        }
        return type;
    }

    // Recorded for overview reads only, so lastOverviewLevel() keeps its value through full-size
    // ones.
    m_lastOverviewLevel = level;
    outWidth = levelWidth;
    outHeight = levelHeight;
    if (!allocate())
        return fail();
    // The level number was chosen on band 1 and is applied to the other bands too. A band without
    // that level fails the read as a whole.
    for (int i = 0; i < bandCount; ++i) {
        GDALRasterBandH overview = GDALGetOverview(GDALGetRasterBand(dataset, bandMap[i]), level);
        if (!overview
            || GDALRasterIOEx(overview, GF_Read, levelX, levelY, levelWidth, levelHeight,
                              buffer + i, outWidth, outHeight, GDT_Byte, bandCount,
                              GSpacing(stride), nullptr)
                       != CE_None)
            return fail();
    }
    return type;
}

// Decides between the reduced copy and the dataset. Without usable overviews an existing copy is
// taken. With them it is used only under kStatus8 and while its level times the scale stays below
// 1.5: level 8 at scale 0.1 gives 0.8 and uses the copy, at 0.25 it gives 2 and reads the dataset.
int PvDbGdalImage::RasterIOAdapt(int x, int y, int width, int height, std::uint8_t *&buffer,
                                 int &outWidth, int &outHeight, ColorPalette *&palette,
                                 double scale)
{
    bool fromTemp = false;
    if (m_tempImage) {
        if (!m_useOverviews)
            fromTemp = true;
        else if (m_status & PvTempImage::kStatus8)
            fromTemp = m_tempImage->level() * scale < 1.5;
    }
    if (fromTemp)
        return m_tempImage->RasterIO(x, y, width, height, buffer, outWidth, outHeight, palette);
    return RasterIO(x, y, width, height, buffer, outWidth, outHeight, palette);
}

bool PvDbGdalImage::changeOverviewStrategy(int &level) const
{
    const FyString fileType = getFileType(m_path);
    const float pixels = float(width()) * float(height());
    // Applies when GDAL picked the full image. 3000 × 2000 is 6,000,000 pixels, above the limit of
    // 4,194,304, so the result is true; 2048 × 2048 is exactly the limit and stays at full size.
    if (level < 0 && fileType == L"JPG")
        return pixels > 4194304.0f;
    // White ink in a one-bit TIFF is read at full resolution below 33,554,432 pixels, whatever
    // level was chosen. 5000 × 6000 is 30,000,000 and qualifies. The function still returns false,
    // because the window needs no halving.
    if (m_inkIsWhite && colorDepth() == 1) {
        std::wstring upper = fileType.wstr();
        for (wchar_t &c : upper)
            c = wchar_t(std::towupper(c));
        if ((imageType() == Fyil::Image::kTiff || upper == L"TIFF") && pixels < 33554432.0f)
            level = -1;
    }
    return false;
}

// Cuts the visible part of an upright placement. It clips the placement to the window, carries the
// clipped edges back to image pixels, reads that part at about its display size, and reports where
// the pixels actually read belong. An image 1000 wide placed from −50 to 150 over a window 100
// wide is read from column 250 to 750 and shown 100 wide.
int PvDbGdalImage::cutImageNotAffine(unsigned long width, unsigned long height, long x, long y,
                                     const KtGePoint2d &origin, const KtGePoint2d &uPoint,
                                     const KtGePoint2d &vPoint, Fyil::ImageBuf &out,
                                     float points[3][2])
{
    const float imageW = float(this->width());
    const float imageH = float(this->height());
    const float w = float(width);
    const float h = float(height);
    // The left, right, top and bottom edges of the placement relative to the window. The vertical
    // ones are turned over, because the placement counts y upward and the picture rows run
    // downward.
    const float a = float(origin.x - x);
    const float b = float(uPoint.x - x);
    const float t = h - float(vPoint.y - y);
    const float bt = h - float(uPoint.y - y);
    const float dx = float(uPoint.x - origin.x);
    const float dy = float(vPoint.y - origin.y);
    // A placement without extent in either direction has no inverse.
    if (!(imageW > 0) || !(imageH > 0) || std::fabs(dx) < kReadPlacementTol
        || std::fabs(dy) < kReadPlacementTol)
        return -1;

    // The placement clipped to the window, still in display pixels.
    float xl = std::max(a, 0.0f);
    float xr = std::min(b, w);
    float yt = std::max(t, 0.0f);
    float yb = std::min(bt, h);
    if (xl >= xr || yt >= yb)
        xl = xr = yt = yb = 0;

    // Display distance from the placement's edge becomes image pixels: (0 + 50) × 1000 / 200 =
    // 250.
    float sx0 = (xl - a) * imageW / dx;
    float sy0 = (yt - t) * imageH / dy;
    float sx1 = (xr - a) * imageW / dx;
    float sy1 = (yb - t) * imageH / dy;
    // When one image pixel covers more than one display pixel, the truncation below could drop a
    // visible part of the last one. With the margin an edge at 10.7 becomes 12.7 and is cut to 12
    // instead of 10.
    if (dx / imageW > 1) {
        sx0 -= 2;
        sy0 -= 2;
        sx1 += 2;
        sy1 += 2;
    }
    // Whole pixels inside the image; this also takes back a margin that went over the border.
    sx0 = std::max(std::trunc(sx0), 0.0f);
    sy0 = std::max(std::trunc(sy0), 0.0f);
    sx1 = std::min(std::trunc(sx1), imageW);
    sy1 = std::min(std::trunc(sy1), imageH);

    // The display size of the part after truncation, not of the clipped window, so the scale stays
    // that of the placement.
    const float pw = dx * std::fabs(sx1 - sx0) / imageW;
    const float ph = dy * std::fabs(sy1 - sy0) / imageH;
    // A part smaller than a display pixel is still read as one pixel.
    int outWidth = std::max(readRound(pw), 1);
    int outHeight = std::max(readRound(ph), 1);
    std::uint8_t *pixels = nullptr;
    ColorPalette *palette = nullptr;
    // Pixels and palette pass to out below even when the result is an error, and reSample frees
    // both on either path.
    const int result = RasterIOAdapt(
            readRound(sx0), readRound(sy0), readRound(std::fabs(sx1 - sx0)),
            readRound(std::fabs(sy1 - sy0)), pixels, outWidth, outHeight, palette, dx / imageW);
    out.width = std::uint32_t(std::max(outWidth, 0));
    out.height = std::uint32_t(std::max(outHeight, 0));
    if (const int bytes = pvImageTypeBytesPerPixel(result))
        out.bytesPerPixel = std::uint32_t(bytes);
    // The same padding rule as readBufferSize, so the stride agrees with the block that RasterIO
    // filled.
    out.stride = (out.width * out.bytesPerPixel + 3) & ~3u;
    out.pixels = pixels;
    out.palette = palette;

    // Derived from the truncated edges, which may lie outside the window. Using the window's edges
    // here would shift the picture by the part of a pixel cut off above.
    points[0][0] = a + dx * sx0 / imageW;
    points[0][1] = t + dy * sy0 / imageH;
    points[1][0] = points[0][0] + pw;
    points[1][1] = points[0][1];
    points[2][0] = points[0][0];
    points[2][1] = points[0][1] + ph;
    return result;
}

// Cuts the visible part of a rotated, skewed or mirrored placement. It carries the window's
// corners into the placement's own axes, takes the box around them as the image part to read, and
// returns the corners of that part in the window. The box may hold pixels outside the window;
// clipping in reSample deals with those.
int PvDbGdalImage::cutImageAffine(unsigned long width, unsigned long height, long x, long y,
                                  const KtGePoint2d &origin, const KtGePoint2d &uPoint,
                                  const KtGePoint2d &vPoint, Fyil::ImageBuf &out,
                                  float points[3][2])
{
    const double imageW = double(this->width());
    const double imageH = double(this->height());
    const double w = double(width);
    const double h = double(height);
    if (!(imageW > 0) || !(imageH > 0))
        return -1;
    // Window coordinates, y down from the window's top-left corner.
    const double ox = origin.x - double(x);
    // Lower y in the placement means further down in the window, so the origin is turned over here
    // and the y parts of both edge vectors change sign below.
    const double oy = double(y) + h - origin.y;
    const double ux = uPoint.x - origin.x;
    const double uy = -(uPoint.y - origin.y);
    const double vx = vPoint.x - origin.x;
    const double vy = -(vPoint.y - origin.y);
    // Twice the signed area of the triangle between the edge vectors; the divisor of the inverse.
    const double det = ux * vy - uy * vx;
    // A placement of no area (collinear or coincident points) has no inverse.
    if (!(std::fabs(det) >= 1e-12) || !std::isfinite(det))
        return -1;
    // Solves point = origin + s·u + r·v. For origin (100, 100), u = (0, −100) and v = (−50, 0) the
    // determinant is −5000, and the window point (75, 50) gives s = 0.5 and r = 0.5, the middle of
    // the image.
    auto toUnit = [&](double px, double py, double &s, double &r) {
        const double ddx = px - ox;
        const double ddy = py - oy;
        s = (ddx * vy - ddy * vx) / det;
        r = (ux * ddy - uy * ddx) / det;
    };
    auto toWindow = [&](double s, double r, double &px, double &py) {
        px = ox + s * ux + r * vx;
        py = oy + s * uy + r * vy;
    };

    const double corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    double s0 = HUGE_VAL, s1 = -HUGE_VAL, r0 = HUGE_VAL, r1 = -HUGE_VAL;
    // The mapping keeps straight lines straight, so the extremes of s and r over the window lie at
    // its corners and four points are enough.
    for (const auto &corner : corners) {
        double s, r;
        toUnit(corner[0], corner[1], s, r);
        s0 = std::min(s0, s);
        s1 = std::max(s1, s);
        r0 = std::min(r0, r);
        r1 = std::max(r1, r);
    }
    // The image covers 0 to 1 in both directions; an empty remainder means that the window misses
    // it.
    s0 = std::max(s0, 0.0);
    r0 = std::max(r0, 0.0);
    s1 = std::min(s1, 1.0);
    r1 = std::min(r1, 1.0);
    if (s0 >= s1 || r0 >= r1)
        return -1;

    // Measured along the picture's width, so rotation does not change it.
    const double scale = std::hypot(ux, uy) / imageW;
    double px0 = s0 * imageW, px1 = s1 * imageW, py0 = r0 * imageH, py1 = r1 * imageH;
    // The same margin against lost edge pixels as in the straight cut.
    if (scale > 1) {
        px0 -= 2;
        py0 -= 2;
        px1 += 2;
        py1 += 2;
    }
    // Snapped to whole pixels and turned back into fractions, so that the corners below describe
    // exactly the part that is read.
    s0 = std::clamp(std::trunc(px0) / imageW, 0.0, 1.0);
    s1 = std::clamp(std::trunc(px1) / imageW, 0.0, 1.0);
    r0 = std::clamp(std::trunc(py0) / imageH, 0.0, 1.0);
    r1 = std::clamp(std::trunc(py1) / imageH, 0.0, 1.0);

    // Image row 0 lies at r = 1: the read part's top-left is (s0, r1).
    double tl[2], tr[2], bl[2], br[2];
    toWindow(s0, r1, tl[0], tl[1]);
    toWindow(s1, r1, tr[0], tr[1]);
    toWindow(s0, r0, bl[0], bl[1]);
    toWindow(s1, r0, br[0], br[1]);
    // The box in s and r can meet the image although the turned part itself lies beside the
    // window; this second test catches part of those cases before a read.
    const double left = std::max(std::min({tl[0], tr[0], bl[0], br[0]}), 0.0);
    const double right = std::min(std::max({tl[0], tr[0], bl[0], br[0]}), w);
    const double top = std::max(std::min({tl[1], tr[1], bl[1], br[1]}), 0.0);
    const double bottom = std::min(std::max({tl[1], tr[1], bl[1], br[1]}), h);
    if (left >= right || top >= bottom)
        return -1;

    // Edge lengths rather than the surrounding box: a part turned by 90° is read at its own width
    // and height, and the painter does the turning.
    int outWidth = std::max(readRound(std::hypot(tr[0] - tl[0], tr[1] - tl[1])), 1);
    int outHeight = std::max(readRound(std::hypot(bl[0] - tl[0], bl[1] - tl[1])), 1);
    std::uint8_t *pixels = nullptr;
    ColorPalette *palette = nullptr;
    // Rows count from the top while r counts from the bottom. With a height of 400, r0 = 0.25 and
    // r1 = 0.75, the read starts at row 100 and takes 200 rows.
    const int result = RasterIOAdapt(readRound(s0 * imageW), readRound((1 - r1) * imageH),
                                     readRound(std::fabs(s1 - s0) * imageW),
                                     readRound(std::fabs(r1 - r0) * imageH), pixels, outWidth,
                                     outHeight, palette, scale);
    out.width = std::uint32_t(std::max(outWidth, 0));
    out.height = std::uint32_t(std::max(outHeight, 0));
    if (const int bytes = pvImageTypeBytesPerPixel(result))
        out.bytesPerPixel = std::uint32_t(bytes);
    out.stride = (out.width * out.bytesPerPixel + 3) & ~3u;
    out.pixels = pixels;
    out.palette = palette;

    points[0][0] = float(tl[0]);
    points[0][1] = float(tl[1]);
    points[1][0] = float(tr[0]);
    points[1][1] = float(tr[1]);
    points[2][0] = float(bl[0]);
    points[2][1] = float(bl[1]);
    return result;
}

// Tells whether the boundary cuts anything off the placement. Without one nothing is clipped. Five
// points whose first four follow the placement's corners in this order need no clip. Another
// starting corner or direction counts as a clip, which costs time but shows the same picture.
bool PvDbGdalImage::isImageNeedClip(const KtGePoint2d &origin, const KtGePoint2d &uPoint,
                                    const KtGePoint2d &vPoint, const KtArray<KtGePoint2d> *boundary)
{
    if (!boundary)
        return false;
    if (boundary->length() != 5)
        return true;
    // The fourth corner completes the parallelogram from the other three.
    const KtGePoint2d frame[4] = {
            vPoint, origin, uPoint,
            KtGePoint2d(uPoint.x + vPoint.x - origin.x, uPoint.y + vPoint.y - origin.y)};
    for (int i = 0; i < 4; ++i) {
        const KtGePoint2d &point = (*boundary)[i];
        if (std::fabs(point.x - frame[i].x) > kReadPlacementTol
            || std::fabs(point.y - frame[i].y) > kReadPlacementTol)
            return true;
    }
    return false;
}

// Builds one table of 256 values and sends the colour components through it. The order is
// brightness, contrast, fade; each step starts from the limited result of the one before, so
// exchanging them changes the picture. The values 50, 50 and 0 leave the buffer untouched.
void PvDbGdalImage::ImageAdjust(float brightness, float contrast, float fade,
                                Fyil::ImageBuf &buffer)
{
    const int bri = int(brightness + 0.5f);
    const int con = int(contrast + 0.5f);
    const int fad = int(fade + 0.5f);
    if (bri == 50 && con == 50 && fad == 0)
        return;
    int table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = i;
    if (bri == 0) {
        std::fill(std::begin(table), std::end(table), 0);
    } else if (bri == 100) {
        std::fill(std::begin(table), std::end(table), 255);
    } else if (bri != 50) {
        // Brightness 75 gives 192 − 128 = 64 added to each component, and 25 takes 64 away.
        const int d = int(bri * 2.56 + 0.5) - 128;
        for (int &e : table)
            e = std::clamp(e + d, 0, 255);
    }
    // Full contrast uses a steep line in place of the formula below: values up to 106 become 0,
    // 107 becomes 2, 149 becomes 254 and from 150 on it is 255.
    if (con == 100) {
        for (int &e : table)
            e = std::clamp(6 * e - 640, 0, 255);
    } else if (con != 50) {
        // Spreads or narrows around 128. Contrast 75 turns 200 into 72 × 75 / 50 + 128 = 236, and
        // contrast 0 makes everything 128.
        for (int &e : table)
            e = std::clamp((e - 128) * con / 50 + 128, 0, 255);
    }
    // Fade darkens toward black: at 50 a value of 200 becomes 100.
    if (fad != 0) {
        for (int &e : table)
            e = e * (100 - fad) / 100;
    }
    std::uint8_t lut[256];
    for (int i = 0; i < 256; ++i)
        lut[i] = std::uint8_t(std::clamp(table[i], 0, 255));

    // An indexed image changes its palette alone, so it may go on without pixels.
    if (!buffer.pixels && buffer.bytesPerPixel != 1)
        return;
    const std::size_t bytes = std::size_t(buffer.height) * std::size_t(buffer.stride);
    if (buffer.bytesPerPixel == 4) {
        for (std::uint32_t row = 0; row < buffer.height; ++row) {
            std::uint8_t *pixel = buffer.pixels + std::size_t(row) * buffer.stride;
            // The fourth byte is alpha and keeps its value.
            for (std::uint32_t column = 0; column < buffer.width; ++column, pixel += 4) {
                pixel[0] = lut[pixel[0]];
                pixel[1] = lut[pixel[1]];
                pixel[2] = lut[pixel[2]];
            }
        }
    } else if (buffer.bytesPerPixel == 3) {
        // These pixels have no alpha, so the table can run over the whole block, row padding
        // included.
        for (std::size_t i = 0; i < bytes; ++i)
            buffer.pixels[i] = lut[buffer.pixels[i]];
    } else if (buffer.bytesPerPixel == 1 && buffer.palette) {
        std::uint32_t *entries = colorPaletteEntries(buffer.palette);
        const std::uint32_t count = std::min<std::uint32_t>(buffer.palette->Count, 256);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t e = entries[i];
            // Alpha stays; red, green and blue each go through the table.
            entries[i] = (e & 0xFF000000u) | (std::uint32_t(lut[(e >> 16) & 0xFF]) << 16)
                         | (std::uint32_t(lut[(e >> 8) & 0xFF]) << 8) | lut[e & 0xFF];
        }
    }
}

// Checks the target, cuts the visible part into a buffer of its own, adjusts the colours, and lets
// Qt paint it through a transform into the caller's memory. Returns 0 when it got as far as
// painting and 3 otherwise. The unnamed smoothing flag has no effect.
int PvDbGdalImage::reSample(bool alpha, bool, Fyil::ImageBuf &buffer, unsigned long width,
                            unsigned long height, long x, long y, const KtGePoint2d &origin,
                            const KtGePoint2d &uPoint, const KtGePoint2d &vPoint,
                            const KtArray<KtGePoint2d> *boundary, double brightness,
                            double contrast, double fade, unsigned mode)
{
    if (!buffer.pixels)
        return 3;
    // The caller's buffer is checked before anything is read: only 3 and 4 bytes a pixel
    // paint, and its rows must hold its width.
    QImage::Format targetFormat = QImage::Format_Invalid;
    if (buffer.bytesPerPixel == 4)
        targetFormat = QImage::Format_ARGB32_Premultiplied;
    else if (buffer.bytesPerPixel == 3)
        targetFormat = QImage::Format_RGB888;
    std::size_t minStride = 0;
    std::size_t bufferBytes = 0;
    if (targetFormat == QImage::Format_Invalid
        || !readBufferSize(buffer.width, buffer.height, buffer.bytesPerPixel, minStride,
                           bufferBytes)
        || std::size_t(buffer.stride) < std::size_t(buffer.width) * buffer.bytesPerPixel
        || buffer.stride > std::uint32_t(INT_MAX))
        return 3;

    // A placement whose left edge runs downward shows the picture upside down: only the affine
    // road maps it, the straight cut needs the top edge above the bottom one.
    const bool axisAligned = uPoint.x - origin.x > 0 && vPoint.y - origin.y > 0
                             && std::fabs(vPoint.x - origin.x) < kReadPlacementTol
                             && std::fabs(uPoint.y - origin.y) < kReadPlacementTol;
    // Decided before the read, but needed only once the painter sets its clip region.
    const bool needClip = isImageNeedClip(origin, uPoint, vPoint, boundary);

    // Set when a turned placement, limited to the buffer, reaches more than 2 pixels past the
    // window. Painting would then touch buffer pixels outside the window, so the window is added
    // to the clip region below.
    bool exceedsWindow = false;
    if (!axisAligned) {
        const double xs[4] = {origin.x, uPoint.x, vPoint.x, uPoint.x + vPoint.x - origin.x};
        const double ys[4] = {origin.y, uPoint.y, vPoint.y, uPoint.y + vPoint.y - origin.y};
        double left = std::max(*std::min_element(xs, xs + 4), 0.0);
        double right = std::min(*std::max_element(xs, xs + 4), double(buffer.width));
        double bottom = std::max(*std::min_element(ys, ys + 4), 0.0);
        double top = std::min(*std::max_element(ys, ys + 4), double(buffer.height));
        if (left >= right || bottom >= top)
            left = right = bottom = top = 0;
        exceedsWindow = left < double(x) - 2 || right > double(x) + double(width) + 2
                        || top > double(y) + double(height) + 2 || bottom < double(y) - 2;
    }

    Fyil::ImageBuf read;
    float points[3][2] = {};
    const int type =
            axisAligned
                    ? cutImageNotAffine(width, height, x, y, origin, uPoint, vPoint, read, points)
                    : cutImageAffine(width, height, x, y, origin, uPoint, vPoint, read, points);
    // The cuts can leave a buffer behind together with an error, so it is released here as well.
    if (type <= 0 || !read.pixels || read.width == 0 || read.height == 0) {
        freeReadBuffer(read);
        return 3;
    }

    // Neutral settings skip the pass over the pixels.
    if (std::fabs(brightness - 50) > 1e-10 || std::fabs(contrast - 50) > 1e-10
        || std::fabs(fade) > 1e-10)
        ImageAdjust(float(brightness), float(contrast), float(fade), read);

    QImage::Format sourceFormat = QImage::Format_Indexed8;
    // Without alpha the fourth byte is ignored and the picture is painted solid.
    if (type == kPvImageRGBA)
        sourceFormat = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    else if (type == kPvImageRGB)
        sourceFormat = QImage::Format_RGB888;
    // Wraps the pixels without copying them, so they may be freed only after the painting is
    // finished.
    QImage source(read.pixels, int(read.width), int(read.height), int(read.stride), sourceFormat);
    if (sourceFormat == QImage::Format_Indexed8) {
        // Indices past the file's table show opaque black, as Qt leaves them undefined.
        QVector<QRgb> colours(256, 0xFF000000u);
        if (read.palette) {
            const std::uint32_t *entries = colorPaletteEntries(read.palette);
            const std::uint32_t count = std::min<std::uint32_t>(read.palette->Count, 256);
            for (std::uint32_t i = 0; i < count; ++i)
                colours[int(i)] = entries[i];
        }
        source.setColorTable(colours);
    }
    // Wraps the caller's memory, so painting writes straight into it.
    QImage target(buffer.pixels, int(buffer.width), int(buffer.height), int(buffer.stride),
                  targetFormat);

    {
        // The inner block ends the painter while both images and their memory still exist.
        QPainter painter(&target);
        painter.save();
        const double bufferHeight = double(buffer.height);
        QRegion region;
        if (needClip) {
            QPolygon polygon;
            for (int i = 0; i < boundary->length(); ++i) {
                const KtGePoint2d &point = (*boundary)[i];
                // The boundary counts y upward from the buffer's bottom and Qt downward from its
                // top: y 50 in a buffer 300 high becomes 250.
                polygon << QPoint(readRound(point.x), readRound(bufferHeight - point.y));
            }
            region = QRegion(polygon, Qt::OddEvenFill);
        }
        // Mode 3 asks for the window clip in every case. An upright placement otherwise does
        // without it, since its read part was already cut to the window apart from a small margin.
        if (mode == 3 || (!axisAligned && (needClip || exceedsWindow))) {
            const QRect window(readRound(double(x)),
                               readRound(bufferHeight - (double(y) + double(height))),
                               readRound(double(width)), readRound(double(height)));
            // Without a boundary region the window alone is the clip; with one, the overlap of the
            // two is.
            region = region.isEmpty() ? QRegion(window) : region.intersected(window);
        }
        if (!region.isEmpty())
            painter.setClipRegion(region);

        // Moves the points from window to buffer coordinates. With a buffer 300 high and a window
        // 200 high at y 50, the window's top lies 50 rows down.
        const float dy = float(bufferHeight - (double(y) + double(height)));
        for (auto &point : points) {
            point[0] += float(x);
            point[1] += dy;
        }
        // The read image's own rectangle goes onto the part it shows, so horizontal and vertical
        // scales may differ.
        const QPointF topLeft = readPoint(points[0]);
        const QPointF topRight = readPoint(points[1]);
        const QPointF bottomLeft = readPoint(points[2]);
        QPolygonF from;
        from << QPointF(0, 0) << QPointF(source.width(), 0)
             << QPointF(source.width(), source.height()) << QPointF(0, source.height());
        QPolygonF to;
        // The fourth corner follows from the other three, in the same turning order as the source
        // rectangle; another order would twist the picture.
        to << topLeft << topRight << (topRight + bottomLeft - topLeft) << bottomLeft;
        QTransform transform;
        // False when no such mapping exists, for example when the target corners fall together;
        // nothing is drawn then.
        if (QTransform::quadToQuad(from, to, transform)) {
            painter.setTransform(transform, true);
            painter.drawImage(QPointF(0, 0), source);
        }
        painter.restore();
    }
    // The source image still points at this memory but is not used again.
    freeReadBuffer(read);
    return 0;
}

// Moves the point into the box from low to high, each axis on its own: x 12 in a range of 0 to 10
// becomes 10. If the limits are swapped, the value of high wins.
void processPt(KtGePoint2d &point, const KtGePoint2d &low, const KtGePoint2d &high)
{
    point.x = std::min(std::max(point.x, low.x), high.x);
    point.y = std::min(std::max(point.y, low.y), high.y);
}
