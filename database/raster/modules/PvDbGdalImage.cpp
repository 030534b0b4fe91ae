// Pictures decoded through GDAL for the two image modules.

#include "PvDbGdalImage.h"

#include "PvCrtShims.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <cstring>
#include <gdal.h>
#include <string>
#include <sys/stat.h>

namespace {
// Decodes raster pictures through GDAL and keeps each as a row-by-row array of 0xAARRGGBB pixels,
// with palette indices beside it for single-band pictures. The factory makes the images, and a
// load from a file or from memory passes through one decoder, which closes no dataset itself. The
// pixel queries, resampling, cropping, colour adjustment and depth reduction then work on those
// arrays without GDAL. A picture loaded without its pixels has only its size, depth, type and
// palette, so those operations answer 0 or fail until a full load. Loads answer 0 on success and
// 503 on failure.
constexpr int kImageLoadFailed = 503;

// Only these drivers read pictures: none of them refers to other files or to the network.
const char *const kImageDrivers[] = {"PNG", "JPEG",        "GTiff", "BMP",
                                     "GIF", "JP2OpenJPEG", "TGA",   nullptr};

// Called before every open and before the memory file is made. The options must be set before a
// picture is opened, and they hold for the whole process, so other GDAL use in it sees them too.
void gdalImageSetUp()
{
    // A static local runs its initialiser once, even when several threads arrive here together.
    static const bool done = [] {
        // Reading leaves no side files and does not list the picture's folder.
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
        CPLSetConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", "EMPTY_DIR");
        CPLSetConfigOption("CPL_VSIL_CURL_ALLOWED_EXTENSIONS", "none");
        GDALAllRegister();
        return true;
    }();
    (void)done;
}

/// Opens a picture quietly through the image drivers only.
GDALDatasetH gdalImageOpen(const std::string &name)
{
    gdalImageSetUp();
    // An empty but non-null sibling list tells GDAL that no files lie beside the picture, so
    // drivers have no side files to look for.
    const char *const noSiblings[] = {nullptr};
    // The quiet handler keeps GDAL's messages off the error output. Each push needs its pop on
    // every path, or the handler stays on this thread's stack.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    GDALDatasetH dataset = GDALOpenEx(name.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY,
                                      kImageDrivers, nullptr, noSiblings);
    CPLPopErrorHandler();
    return dataset;
}

// Maps the driver that opened the picture to the type code kept in m_type; a driver not listed
// here gives 0. A driver added to kImageDrivers needs its own code here.
int gdalImageKind(GDALDatasetH dataset)
{
    const char *driver = GDALGetDriverShortName(GDALGetDatasetDriver(dataset));
    const std::string name = driver ? driver : "";
    if (name == "BMP")
        return 1;
    if (name == "GIF")
        return 2;
    if (name == "JPEG")
        return 3;
    if (name == "PNG")
        return 4;
    if (name == "GTiff")
        return 6;
    if (name == "TGA")
        return 7;
    if (name == "JP2OpenJPEG")
        return 11;
    return 0;
}

// Clamps before rounding, so the cast cannot wrap: 254.6 gives 255, 300 gives 255 and -3 gives 0.
std::uint8_t gdalClampByte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::min(255.0, std::max(0.0, value))));
}

// Repeats one byte in red, green and blue: 0x80 gives 0x808080. The value must not exceed 255, or
// it spills into the neighbouring channel.
std::uint32_t gdalGrey(std::uint32_t v)
{
    return (v << 16) | (v << 8) | v;
}

/// The palette entry nearest to an 0x00RRGGBB colour.
int gdalNearest(const std::vector<std::uint32_t> &palette, std::uint32_t colour)
{
    int best = 0;
    // -1 marks that no entry has been measured yet. Equal distances keep the lower index, and an
    // empty palette answers 0.
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = long((palette[i] >> 16) & 0xFF) - long((colour >> 16) & 0xFF);
        const long dg = long((palette[i] >> 8) & 0xFF) - long((colour >> 8) & 0xFF);
        const long db = long(palette[i] & 0xFF) - long(colour & 0xFF);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
            if (distance == 0)
                break;
        }
    }
    return best;
}

/// Device-to-picture mapping of the three device corners (lower-left, lower-right, upper-left):
/// false when they do not span a plane.
struct GdalDeviceMap
{
    double ox = 0, oy = 0; // upper-left corner
    double ux = 0, uy = 0; // along a picture row, the whole width
    double vx = 0, vy = 0; // down a column, the whole height
    double det = 0;

    bool set(const long p[6])
    {
        // The points are x, y pairs in the order lower-left, lower-right, upper-left. The origin
        // is the upper-left corner because picture row 0 is the top one. With corners (0, 0),
        // (100, 0) and (0, 50), the origin is (0, 50), u is (100, 0), v is (0, -50) and det is
        // -5000.
        ox = double(p[4]);
        oy = double(p[5]);
        ux = double(p[2] - p[0]);
        uy = double(p[3] - p[1]);
        vx = double(p[0] - p[4]);
        vy = double(p[1] - p[5]);
        det = ux * vy - uy * vx;
        // Corners that coincide or lie on one line give no area, and pixel() would divide by zero.
        // The sign of det is free, so mirrored and rotated pictures pass.
        return std::fabs(det) > 1e-12;
    }

    /// Picture pixel of device pixel (x, y); false outside the picture.
    bool pixel(double x, double y, long width, long height, long &px, long &py) const
    {
        const double dx = x - ox;
        const double dy = y - oy;
        // Solves d = a·u + b·v for the fractions across and down the picture. With the corners (0,
        // 0), (100, 0), (0, 50) and a picture of 400 by 200, device point (25, 40) gives a = 0.25
        // and b = 0.2, hence pixel (100, 40).
        const double a = (dx * vy - dy * vx) / det;
        const double b = (ux * dy - uy * dx) / det;
        // The range is half open: the left and top edges belong to the picture, the right and
        // bottom edges do not.
        if (a < 0.0 || b < 0.0 || a >= 1.0 || b >= 1.0)
            return false;
        // A fraction just below 1 can round up to the full width when multiplied; the minimum
        // keeps the last column.
        px = std::min(width - 1, static_cast<long>(a * width));
        py = std::min(height - 1, static_cast<long>(b * height));
        return true;
    }
};
} // namespace

// Changes the dimensions only. The caller must size m_pixels, and m_indices when used, to match,
// since at() computes offsets from the new width.
void PvDbGdalImage::setSize(long width, long height)
{
    m_width = width;
    m_height = height;
}

// Coordinates outside the picture are moved to the nearest edge pixel. That needs a picture of at
// least one pixel, so callers check for empty pixels first.
std::size_t PvDbGdalImage::at(long x, long y) const
{
    x = std::min(std::max(x, 0L), m_width - 1);
    y = std::min(std::max(y, 0L), m_height - 1);
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width)
           + static_cast<std::size_t>(x);
}

int PvDbGdalImage::loadPic(const FyString &path, bool fully, bool)
{
    const std::string name = pvWideToUtf8(path);

    // A name the file system does not hold as a regular file (a device, a FIFO, a virtual or a
    // remote name) is not read.
    struct stat info
    {};

    // The order matters: the name tests come first, and info is filled only once stat has
    // succeeded. The /vsi test also refuses GDAL's memory files, which is why loadMemory opens its
    // own name directly.
    if (name.empty() || name.compare(0, 4, "/vsi") == 0 || name.find("://") != std::string::npos
        || ::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return kImageLoadFailed;
    GDALDatasetH dataset = gdalImageOpen(name);
    if (!dataset)
        return kImageLoadFailed;
    const int result = decode(dataset, fully);
    GDALClose(dataset);
    // The byte count is replaced only after a successful decode.
    if (result == 0)
        m_fileBytes = static_cast<unsigned long long>(info.st_size);
    return result;
}

int PvDbGdalImage::loadMemory(const unsigned char *data, long size)
{
    if (!data || size <= 0)
        return kImageLoadFailed;
    // The counter gives each call its own name, so loads running at the same time on different
    // threads do not share a memory file.
    static std::atomic<unsigned> counter{0};
    const std::string name = "/vsimem/pvdb_picture_" + std::to_string(++counter);
    gdalImageSetUp();
    // FALSE leaves the buffer with the caller: GDAL reads it in place, so it must stay valid until
    // the unlink below. The decoded pixels are copies and do not depend on it afterwards.
    VSILFILE *file = VSIFileFromMemBuffer(name.c_str(), const_cast<GByte *>(data),
                                          static_cast<vsi_l_offset>(size), FALSE);
    if (!file)
        return kImageLoadFailed;
    // Closes only this handle; the memory file stays under its name for the open that follows.
    VSIFCloseL(file);
    GDALDatasetH dataset = gdalImageOpen(name);
    int result = kImageLoadFailed;
    if (dataset) {
        result = decode(dataset, true);
        GDALClose(dataset);
    }
    // Runs whether or not the open and the decode succeeded, and after the dataset is closed;
    // without it the name would stay registered.
    VSIUnlink(name.c_str());
    if (result == 0)
        m_fileBytes = static_cast<unsigned long long>(size);
    return result;
}

int PvDbGdalImage::decode(void *handle, bool fully)
{
    auto dataset = static_cast<GDALDatasetH>(handle);
    const int width = GDALGetRasterXSize(dataset);
    const int height = GDALGetRasterYSize(dataset);
    const int bands = GDALGetRasterCount(dataset);
    // Multiplied in 64 bits, as 50000 by 50000 would overflow an int. Failing up to this point
    // leaves the picture held before unchanged.
    if (width <= 0 || height <= 0 || bands <= 0
        || static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height)
                   > kMaxPixels)
        return kImageLoadFailed;
    GDALRasterBandH first = GDALGetRasterBand(dataset, 1);
    if (!first)
        return kImageLoadFailed;
    const char *nbitsText = GDALGetMetadataItem(first, "NBITS", "IMAGE_STRUCTURE");
    // GDAL reports NBITS for samples narrower than their data type; without it 8 is assumed.
    const int nbits = nbitsText ? std::atoi(nbitsText) : 8;
    GDALColorTableH table = bands == 1 ? GDALGetRasterColorTable(first) : nullptr;

    std::vector<std::uint32_t> palette;
    bool paletteAlpha = false;
    int depth = 8;
    if (bands == 1) {
        if (table) {
            const int count = std::min(256, GDALGetColorEntryCount(table));
            for (int i = 0; i < count; ++i) {
                GDALColorEntry entry{};
                (void)GDALGetColorEntryAsRGB(table, i, &entry);
                palette.push_back((std::uint32_t(entry.c1 & 0xFF) << 16)
                                  | (std::uint32_t(entry.c2 & 0xFF) << 8)
                                  | std::uint32_t(entry.c3 & 0xFF));
                paletteAlpha = paletteAlpha || entry.c4 < 255;
            }
            // Depth 1 needs an NBITS of 1. A table of 16 entries without NBITS gives 4, while a
            // table of two entries without NBITS first gives 1 and is put back to 8 below.
            depth = nbits == 1 || count <= 2 ? 1 : (nbits == 4 || count <= 16 ? 4 : 8);
            if (nbits != 1 && count <= 2)
                depth = 8;
        } else if (nbits == 1) {
            depth = 1;
            palette = {0x000000u, 0xFFFFFFu};
        } else {
            for (std::uint32_t v = 0; v < 256; ++v)
                palette.push_back(gdalGrey(v));
        }
    } else {
        depth = bands == 3 ? 24 : 32;
    }

    setSize(width, height);
    m_depth = depth;
    m_type = gdalImageKind(dataset);
    // Two bands are read as grey and alpha, four or more as red, green, blue and alpha; a palette
    // counts when an entry is not fully opaque.
    m_hasAlpha = bands == 2 || bands >= 4 || paletteAlpha;
    m_palette = palette;
    m_pixels.clear();
    m_indices.clear();
    // A header-only load succeeds with m_pixels empty, which is what the pixel methods test for.
    if (!fully)
        return 0;

    const std::size_t count = std::size_t(width) * std::size_t(height);
    std::vector<std::uint8_t> planes[4];
    const int used = std::min(bands, 4);
    CPLPushErrorHandler(CPLQuietErrorHandler);
    for (int b = 0; b < used; ++b) {
        // Each band is read whole into its own plane as bytes. Bands after the fourth are ignored.
        planes[b].resize(count);
        GDALRasterBandH band = GDALGetRasterBand(dataset, b + 1);
        if (!band
            || GDALRasterIO(band, GF_Read, 0, 0, width, height, planes[b].data(), width, height,
                            GDT_Byte, 0, 0)
                       != CE_None) {
            CPLPopErrorHandler();
            // The pixels were cleared above, so the size goes back to zero to agree with them.
            setSize(0, 0);
            return kImageLoadFailed;
        }
        // Reports whole percentages, 33, 66 and 100 for three bands; the handler's answer does not
        // stop the load.
        if (m_progress)
            (void)m_progress((b + 1) * 100 / used);
    }
    CPLPopErrorHandler();

    m_pixels.resize(count);
    if (bands == 1) {
        m_indices = std::move(planes[0]);
        // Palette entries are kept as 0x00RRGGBB, so their alpha is gathered separately and joined
        // to each pixel below.
        std::vector<std::uint32_t> alpha(m_palette.size(), 0xFF000000u);
        if (paletteAlpha) {
            for (std::size_t i = 0; i < m_palette.size(); ++i) {
                GDALColorEntry entry{};
                (void)GDALGetColorEntryAsRGB(table, static_cast<int>(i), &entry);
                alpha[i] = std::uint32_t(entry.c4 & 0xFF) << 24;
            }
        }
        // An index beyond the palette becomes opaque grey of its own value: 200 with 16 entries
        // gives 0xFFC8C8C8.
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t v = m_indices[i];
            m_pixels[i] =
                    v < m_palette.size() ? (m_palette[v] | alpha[v]) : (0xFF000000u | gdalGrey(v));
        }
    } else if (bands == 2) {
        for (std::size_t i = 0; i < count; ++i)
            m_pixels[i] = (std::uint32_t(planes[1][i]) << 24) | gdalGrey(planes[0][i]);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            // Three-band pictures have no alpha plane and become fully opaque.
            const std::uint32_t a = used >= 4 ? planes[3][i] : 0xFFu;
            m_pixels[i] = (a << 24) | (std::uint32_t(planes[0][i]) << 16)
                          | (std::uint32_t(planes[1][i]) << 8) | std::uint32_t(planes[2][i]);
        }
    }
    return 0;
}

std::uint32_t PvDbGdalImage::getPixelColor(long x, long y, bool alpha) const
{
    if (m_pixels.empty())
        return 0;
    const std::uint32_t colour = m_pixels[at(x, y)];
    return alpha ? colour : (colour & 0x00FFFFFFu);
}

std::uint8_t PvDbGdalImage::alphaGet(long x, long y) const
{
    return m_pixels.empty() ? 0 : static_cast<std::uint8_t>(m_pixels[at(x, y)] >> 24);
}

// Without indices the answer is a grey level. The weights add up to 1000, so white gives exactly
// 255 and pure red 76.
std::uint8_t PvDbGdalImage::getPixelIndex(long x, long y) const
{
    if (!m_indices.empty())
        return m_indices[at(x, y)];
    if (m_pixels.empty())
        return 0;
    const std::uint32_t c = m_pixels[at(x, y)];
    return static_cast<std::uint8_t>(
            (((c >> 16) & 0xFF) * 299 + ((c >> 8) & 0xFF) * 587 + (c & 0xFF) * 114) / 1000);
}

// Returns the handler that was set before, so that a caller can put it back.
int (*PvDbGdalImage::setLoadProgressHandler(int (*handler)(int)))(int)
{
    int (*previous)(int) = m_progress;
    m_progress = handler;
    return previous;
}

void PvDbGdalImage::adjust(double brightness, double contrast, double fade)
{
    if (std::fabs(brightness - 50.0) < 1e-10 && std::fabs(contrast - 50.0) < 1e-10
        && std::fabs(fade) < 1e-10)
        return;
    // Brightness 60 adds 51, contrast scales around 127.5 and fade mixes towards white. With
    // brightness 60, contrast 50 and fade 50, a value of 100 becomes 151 and then 203.
    const double offset = (brightness - 50.0) * 5.1;
    const double factor = std::max(0.0, contrast) / 50.0;
    const double mix = std::min(100.0, std::max(0.0, fade)) / 100.0;
    std::uint8_t table[256];
    for (int v = 0; v < 256; ++v) {
        const double adjusted = (v - 127.5) * factor + 127.5 + offset;
        const double clamped = std::min(255.0, std::max(0.0, adjusted));
        table[v] = gdalClampByte(clamped + (255.0 - clamped) * mix);
    }
    // Alpha is kept. Pixels and palette go through the same table, so indexed pixels still match
    // their entries.
    auto apply = [&table](std::uint32_t &c) {
        c = (c & 0xFF000000u) | (std::uint32_t(table[(c >> 16) & 0xFF]) << 16)
            | (std::uint32_t(table[(c >> 8) & 0xFF]) << 8) | table[c & 0xFF];
    };
    for (std::uint32_t &c : m_pixels)
        apply(c);
    for (std::uint32_t &c : m_palette)
        apply(c);
}

// Picks the source pixel at the scaled-down position, without blending: four columns reduced to
// two take columns 0 and 2. On success the caller owns the result; on failure, answer 1, result is
// untouched.
int PvDbGdalImage::reSample(long width, long height, int, Fyil::Image *&result)
{
    if (!isValid() || m_pixels.empty() || width <= 0 || height <= 0
        || static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height)
                   > kMaxPixels)
        return 1;
    auto *image = new PvDbGdalImage(m_component);
    image->setSize(width, height);
    image->m_depth = m_depth;
    image->m_type = m_type;
    image->m_hasAlpha = m_hasAlpha;
    image->m_palette = m_palette;
    image->m_xDpi = m_xDpi;
    image->m_yDpi = m_yDpi;
    image->m_pixels.resize(std::size_t(width) * std::size_t(height));
    // Indices are resampled along with the pixels, so the new image can still be recoloured by
    // setPalette.
    if (!m_indices.empty())
        image->m_indices.resize(image->m_pixels.size());
    for (long y = 0; y < height; ++y) {
        const long sy = static_cast<long>((static_cast<long long>(y) * m_height) / height);
        for (long x = 0; x < width; ++x) {
            const long sx = static_cast<long>((static_cast<long long>(x) * m_width) / width);
            const std::size_t to = std::size_t(y) * std::size_t(width) + std::size_t(x);
            image->m_pixels[to] = m_pixels[at(sx, sy)];
            if (!m_indices.empty())
                image->m_indices[to] = m_indices[at(sx, sy)];
        }
    }
    result = image;
    return 0;
}

// Makes an image of the device window that starts at the origin, looking up each device pixel in
// the picture. The caller owns the result.
int PvDbGdalImage::reSample(long width, long height, long originX, long originY,
                            const long devicePoints[6], bool, Fyil::Image *&result)
{
    GdalDeviceMap map;
    if (!isValid() || m_pixels.empty() || !devicePoints || !map.set(devicePoints) || width <= 0
        || height <= 0
        || static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height)
                   > kMaxPixels)
        return 1;
    auto *image = new PvDbGdalImage(m_component);
    image->setSize(width, height);
    // Palette and indices are not carried over, so a picture of 8 bits or fewer is marked as 32
    // bits.
    image->m_depth = m_depth >= 24 ? m_depth : 32;
    image->m_type = m_type;
    image->m_hasAlpha = true;
    // Device pixels outside the picture stay 0, which is fully transparent.
    image->m_pixels.assign(std::size_t(width) * std::size_t(height), 0u);
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x) {
            long px = 0;
            long py = 0;
            if (map.pixel(double(originX + x), double(originY + y), m_width, m_height, px, py))
                image->m_pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                        m_pixels[at(px, py)];
        }
    }
    result = image;
    return 0;
}

// Paints into the caller's buffer instead of making an image. Device pixels outside the picture
// leave the buffer as it was, so its earlier fill shows there.
int PvDbGdalImage::reSample(unsigned char *buffer, long stride, long bufferHeight,
                            int bytesPerPixel, long minX, long minY, long maxX, long maxY,
                            const long devicePoints[6], double brightness, double contrast,
                            double fade, int)
{
    GdalDeviceMap map;
    if (!buffer || stride <= 0 || bufferHeight <= 0 || bytesPerPixel < 3 || bytesPerPixel > 4
        || maxX < minX || maxY < minY || !isValid() || m_pixels.empty() || !devicePoints
        || !map.set(devicePoints))
        return 1;
    PvDbGdalImage adjusted(m_component);
    // Neutral settings read this image directly and avoid a full copy; otherwise a copy is
    // adjusted, so the picture itself keeps its colours.
    const bool neutral = std::fabs(brightness - 50.0) < 1e-10 && std::fabs(contrast - 50.0) < 1e-10
                         && std::fabs(fade) < 1e-10;
    const PvDbGdalImage *source = this;
    if (!neutral) {
        (void)adjusted.copy(this);
        adjusted.adjust(brightness, contrast, fade);
        source = &adjusted;
    }
    for (long y = minY; y <= maxY; ++y) {
        // Rows count up from the buffer's last row; those outside the buffer are skipped.
        const long row = bufferHeight - 1 - (y - minY);
        if (row < 0 || row >= bufferHeight)
            continue;
        unsigned char *line = buffer + std::size_t(row) * std::size_t(stride);
        // Device x is the buffer column itself, so negative columns are skipped. A stride of 1200
        // with 3 bytes per pixel ends the row after column 399.
        for (long x = std::max(minX, 0L); x <= maxX; ++x) {
            if ((x + 1) * bytesPerPixel > stride)
                break;
            long px = 0;
            long py = 0;
            if (!map.pixel(double(x), double(y), m_width, m_height, px, py))
                continue;
            const std::uint32_t colour = source->m_pixels[at(px, py)] & 0x00FFFFFFu;
            // On a little-endian machine the bytes land as blue, green, red, and a fourth byte,
            // when there is one, is 0.
            std::memcpy(line + std::size_t(x) * std::size_t(bytesPerPixel), &colour,
                        std::size_t(bytesPerPixel));
        }
    }
    return 0;
}

// Replaces this image with a copy of the source. Null gives false, and copying onto itself
// succeeds without work.
bool PvDbGdalImage::copy(const Fyil::Image *source)
{
    if (!source || source == this)
        return source != nullptr;
    if (const auto *same = dynamic_cast<const PvDbGdalImage *>(source)) {
        const int component = m_component;
        *this = *same;
        // The assignment takes over every member, so the component type this image was made with
        // is put back.
        m_component = component;
        return true;
    }
    const long width = source->width();
    const long height = source->height();
    if (width <= 0 || height <= 0
        || static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height)
                   > kMaxPixels)
        return false;
    setSize(width, height);
    m_depth = source->colorDepth();
    m_type = source->imageType();
    m_hasAlpha = source->alphaIsValid();
    // Another kind of image is read pixel by pixel as colours, so no palette or indices remain and
    // getPixelIndex falls back to grey levels.
    m_palette.clear();
    m_indices.clear();
    m_pixels.resize(std::size_t(width) * std::size_t(height));
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x)
            m_pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                    source->getPixelColor(x, y, true);
    }
    return true;
}

// Right and bottom are exclusive and the rectangle is cut to the picture: with a width of 100,
// left 90 and right 120 give ten columns. The target must be another image of this class, and it
// is changed only when the cut rectangle has an area.
bool PvDbGdalImage::crop(long left, long top, long right, long bottom, Fyil::Image *target) const
{
    auto *image = dynamic_cast<PvDbGdalImage *>(target);
    left = std::max(left, 0L);
    top = std::max(top, 0L);
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    if (!image || image == this || m_pixels.empty() || right <= left || bottom <= top)
        return false;
    const long width = right - left;
    const long height = bottom - top;
    image->setSize(width, height);
    image->m_depth = m_depth;
    image->m_type = m_type;
    image->m_hasAlpha = m_hasAlpha;
    image->m_palette = m_palette;
    image->m_pixels.resize(std::size_t(width) * std::size_t(height));
    image->m_indices.resize(m_indices.empty() ? 0 : image->m_pixels.size());
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x) {
            const std::size_t to = std::size_t(y) * std::size_t(width) + std::size_t(x);
            image->m_pixels[to] = m_pixels[at(left + x, top + y)];
            if (!m_indices.empty())
                image->m_indices[to] = m_indices[at(left + x, top + y)];
        }
    }
    return true;
}

void PvDbGdalImage::setPalette(const std::uint32_t *entries, int count)
{
    if (!entries || count <= 0 || count > 256)
        return;
    m_palette.assign(entries, entries + count);
    // Indexed pixels take their new colour and keep their alpha. Indices beyond the new palette
    // keep their old colour, and without indices only the palette changes.
    for (std::size_t i = 0; i < m_indices.size() && i < m_pixels.size(); ++i) {
        const std::uint8_t v = m_indices[i];
        if (v < m_palette.size())
            m_pixels[i] = (m_pixels[i] & 0xFF000000u) | (m_palette[v] & 0x00FFFFFFu);
    }
}

bool PvDbGdalImage::decreaseBpp(int depth, bool, const std::uint32_t *palette, int count)
{
    if (depth < 1 || depth > 8 || m_pixels.empty())
        return false;
    // Two to the power of depth entries; a longer palette from the caller is cut to that. Without
    // one an even grey ramp is made: depth 2 gives 0, 85, 170 and 255.
    const int entries = 1 << depth;
    std::vector<std::uint32_t> target;
    if (palette && count > 0)
        target.assign(palette, palette + std::min(count, entries));
    else {
        for (int i = 0; i < entries; ++i)
            target.push_back(gdalGrey(static_cast<std::uint32_t>(i * 255 / (entries - 1))));
    }
    // Every pixel gets an index, even in a picture that had none, so setPalette can recolour the
    // result.
    m_indices.resize(m_pixels.size());
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        const int index = gdalNearest(target, m_pixels[i] & 0x00FFFFFFu);
        m_indices[i] = static_cast<std::uint8_t>(index);
        m_pixels[i] = (m_pixels[i] & 0xFF000000u) | target[std::size_t(index)];
    }
    m_palette = target;
    m_depth = depth;
    return true;
}

void PvDbGdalImage::checkAndSetImageBkAndFrClr(std::uint32_t background, std::uint32_t foreground)
{
    if (m_depth != 1)
        return;
    // Index 0 shows the background and index 1 the foreground; pictures of another depth are left
    // alone.
    const std::uint32_t entries[2] = {background & 0x00FFFFFFu, foreground & 0x00FFFFFFu};
    setPalette(entries, 2);
}

// ---- The factory ----------------------------------------------------------------------------

CGDALFactory::CGDALFactory(int component) : m_component(component) {}

// The image starts without a picture; a load or copy fills it. It is given back through
// DestoryImage.
Fyil::Image *CGDALFactory::CreateImage(unsigned int)
{
    return new PvDbGdalImage(m_component);
}

Fyil::Image *CGDALFactory::CreateImage(unsigned char *data, long size, int)
{
    auto *image = new PvDbGdalImage(m_component);
    // A picture that cannot be decoded gives null rather than an empty image.
    if (image->loadMemory(data, size) != 0) {
        delete image;
        return nullptr;
    }
    return image;
}

// The pointer is taken by reference and set to null, so a second call with it does nothing.
void CGDALFactory::DestoryImage(Fyil::Image *&image)
{
    delete image;
    image = nullptr;
}

void CGDALFactory::setCtxRootKey(const wchar_t *rootKey)
{
    m_rootKey = rootKey ? rootKey : L"";
}
