// Pictures of the outside image library's stand-in, decoded through GDAL.

#include "PvCxPicture.h"

#include "PvCrtShims.h"
#include "PvImageFileCheck.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gdal.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Returned by the load paths for each refusal or read error; 0 means success.
constexpr int kImageLoadFailed = 503;

// Only these drivers read pictures: none of them refers to other files or to the network.
const char *const kImageDrivers[] = {"PNG", "JPEG",        "GTiff", "BMP",
                                     "GIF", "JP2OpenJPEG", "TGA",   nullptr};

/// The stand-in's own GDAL options, set for the calling thread only while it lives: reading
/// leaves no side files, does not list the picture's folder and reaches no network. Other GDAL
/// users of the process (the raster image loader looks for overview files beside an image)
/// keep their own settings.
class GdalScopedOptions
{
public:
    // Saves the thread's three values and then overwrites them. Objects of this class may nest,
    // since each one puts back what it found.
    GdalScopedOptions()
    {
        // Drivers must be registered before a picture can be opened. The function-local static
        // makes that happen once per process, even when several threads arrive together.
        static const bool registered = [] {
            GDALAllRegister();
            return true;
        }();
        (void)registered;
        for (std::size_t i = 0; i < kCount; ++i) {
            const char *previous = CPLGetThreadLocalConfigOption(kNames[i], nullptr);
            // An option that was unset is remembered apart from one set to empty text, so the
            // destructor can clear it again instead of leaving an empty value behind.
            m_had[i] = previous != nullptr;
            // The text is copied because the pointer belongs to GDAL and the set call below may
            // replace what it points to.
            if (previous)
                m_previous[i] = previous;
            CPLSetThreadLocalConfigOption(kNames[i], kValues[i]);
        }
    }

    ~GdalScopedOptions()
    {
        // A null value removes the thread's setting, which brings back the state before
        // construction for options that had none.
        for (std::size_t i = 0; i < kCount; ++i)
            CPLSetThreadLocalConfigOption(kNames[i], m_had[i] ? m_previous[i].c_str() : nullptr);
    }

    // A copy would restore the same options a second time, possibly after another scope had
    // changed them.
    GdalScopedOptions(const GdalScopedOptions &) = delete;
    GdalScopedOptions &operator=(const GdalScopedOptions &) = delete;

private:
    // Counts the entries of kNames and kValues, which are read in pairs by index; a new option
    // needs an entry in both arrays and a larger count.
    static constexpr std::size_t kCount = 3;
    static constexpr const char *kNames[kCount] = {
            "GDAL_PAM_ENABLED", "GDAL_DISABLE_READDIR_ON_OPEN", "CPL_VSIL_CURL_ALLOWED_EXTENSIONS"};
    static constexpr const char *kValues[kCount] = {"NO", "EMPTY_DIR", "none"};
    bool m_had[kCount] = {};
    std::string m_previous[kCount];
};

/// The UTF-8 name of a regular file, empty for a name the file system does not hold as one (a
/// device, a FIFO, a virtual or a remote name); its size goes to bytes.
std::string gdalRegularFile(const FyString &path, unsigned long long &bytes)
{
    const std::string name = pvWideToUtf8(path.wstr());

    struct stat info
    {};

    // The name tests come first so that GDAL's virtual paths ("/vsi...") and URLs are turned away
    // by their text alone. stat follows symbolic links, so a link to a regular file passes. On
    // refusal bytes is left as it was.
    if (name.empty() || name.compare(0, 4, "/vsi") == 0 || name.find("://") != std::string::npos
        || ::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::string();
    bytes = static_cast<unsigned long long>(info.st_size);
    return name;
}

/// Opens a picture quietly through the image drivers only (the caller holds the options).
GDALDatasetH gdalImageOpen(const std::string &name)
{
    // The box check runs before GDAL sees the file; a false answer counts as a failed open.
    if (!pvJpeg2000BoxesFit(name.c_str()))
        return nullptr;
    // An empty sibling list tells GDAL that nothing lies beside the picture, so it has no reason
    // to read the folder.
    const char *const noSiblings[] = {nullptr};
    // Silences GDAL's messages during the open. Each push needs its pop, or the quiet handler
    // would stay on this thread's stack.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    GDALDatasetH dataset = GDALOpenEx(name.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY,
                                      kImageDrivers, nullptr, noSiblings);
    CPLPopErrorHandler();
    // Null on failure; otherwise the caller owns the dataset and must pass it to GDALClose.
    return dataset;
}

// Translates the GDAL driver that opened the file into the picture's type number, so the type
// follows the content and not the file extension. An unlisted driver gives 0.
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

// Limits to 0..255 and rounds to the nearest integer, halves upward: 127.5 gives 128, 300 gives
// 255. Limiting before the rounding keeps the cast within a byte.
std::uint8_t gdalClampByte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::min(255.0, std::max(0.0, value))));
}

// Spreads one level over the three colour bytes with alpha left at zero: 0x80 gives 0x808080. The
// argument must not exceed 255, because higher bits would spill into the neighbouring byte.
std::uint32_t gdalGrey(std::uint32_t v)
{
    return (v << 16) | (v << 8) | v;
}

/// Dots per inch of one TIFF resolution tag: unit 2 is the inch, 3 the centimetre; anything
/// else, a missing or a non-positive value gives 96.
double gdalTiffDpi(GDALDatasetH dataset, const char *tag)
{
    const char *value = GDALGetMetadataItem(dataset, tag, nullptr);
    const char *unitText = GDALGetMetadataItem(dataset, "TIFFTAG_RESOLUTIONUNIT", nullptr);
    // A resolution without its unit cannot be turned into inches, so both tags are required.
    if (!value || !unitText)
        return 96.0;
    const double resolution = std::strtod(value, nullptr);
    const int unit = std::atoi(unitText);
    // The negated comparison also catches NaN, which a plain "resolution <= 0" would let through.
    if (!(resolution > 0.0) || !std::isfinite(resolution))
        return 96.0;
    if (unit == 2)
        return resolution;
    if (unit == 3)
        return resolution * 2.54;
    return 96.0;
}

/// The palette entry nearest to an 0x00RRGGBB colour.
int gdalNearest(const std::vector<std::uint32_t> &palette, std::uint32_t colour)
{
    int best = 0;
    // -1 means that no entry has been measured yet, so the first one is taken whatever its
    // distance.
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = long((palette[i] >> 16) & 0xFF) - long((colour >> 16) & 0xFF);
        const long dg = long((palette[i] >> 8) & 0xFF) - long((colour >> 8) & 0xFF);
        const long db = long(palette[i] & 0xFF) - long(colour & 0xFF);
        const long distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lower index when two entries are equally near. An empty
        // palette would return 0, so callers must supply at least one entry.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
            // An exact match cannot be beaten, so the search ends here.
            if (distance == 0)
                break;
        }
    }
    return best;
}

/// Device-to-picture mapping of the placement (origin = lower-left corner, u = end of the
/// bottom edge, v = end of the left edge): false when they do not span a plane.
struct GdalDeviceMap
{
    double ox = 0, oy = 0; // upper-left corner
    double ux = 0, uy = 0; // along a picture row, the whole width
    double vx = 0, vy = 0; // down a column, the whole height
    double det = 0;

    // Moves the origin to the upper-left corner, because picture rows run downward. With origin
    // (10,10), u (110,10) and v (10,60) the corner is (10,60), a row is (100,0), a column (0,-50)
    // and det is -5000. Must succeed before pixel() is called, which divides by det.
    bool set(const KtGePoint2d &origin, const KtGePoint2d &u, const KtGePoint2d &v)
    {
        ox = v.x;
        oy = v.y;
        ux = u.x - origin.x;
        uy = u.y - origin.y;
        vx = origin.x - v.x;
        vy = origin.y - v.y;
        det = ux * vy - uy * vx;
        // Zero-length or parallel edges give a determinant near zero and are refused, as are
        // infinite or NaN coordinates.
        return std::isfinite(det) && std::fabs(det) > 1e-12;
    }

    /// Picture pixel of the device point (x, y), a pixel's centre; false outside the picture.
    bool pixel(double x, double y, long width, long height, long &px, long &py) const
    {
        const double dx = x - ox;
        const double dy = y - oy;
        // Solves point = corner + a * row + b * column by Cramer's rule; a and b are fractions of
        // the width and height. In the example given at set(), the point (10.5, 59.5) yields a =
        // 0.005 and b = 0.01, which is pixel (1,1) of a 200 by 100 picture.
        const double a = (dx * vy - dy * vx) / det;
        const double b = (ux * dy - uy * dx) / det;
        // The far edges are excluded, so pictures placed edge to edge do not both claim the same
        // point.
        if (a < 0.0 || b < 0.0 || a >= 1.0 || b >= 1.0)
            return false;
        // A fraction just below 1 may round up to the full width when multiplied; the limit keeps
        // the index on the last column, and likewise for the row.
        px = std::min(width - 1, static_cast<long>(a * width));
        py = std::min(height - 1, static_cast<long>(b * height));
        return true;
    }
};
} // namespace

// Changes the dimensions alone. Whoever calls it must also bring m_pixels, and m_indices if used,
// to width * height entries or empty them.
void PvCxPicture::setSize(long width, long height)
{
    m_width = width;
    m_height = height;
}

// Index into the row-by-row buffers, top row first. Coordinates outside are pulled to the nearest
// edge: in a picture 10 wide, (3,2) gives 23 and (12,2) gives 29. Needs a width and height of at
// least 1, which is why callers test for empty pixels first.
std::size_t PvCxPicture::at(long x, long y) const
{
    x = std::min(std::max(x, 0L), m_width - 1);
    y = std::min(std::max(y, 0L), m_height - 1);
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width)
           + static_cast<std::size_t>(x);
}

int PvCxPicture::loadPic(const FyString &path, bool fully, bool)
{
    unsigned long long bytes = 0;
    const std::string name = gdalRegularFile(path, bytes);
    if (name.empty())
        return kImageLoadFailed;
    // Must live until the dataset is closed, since GDAL consults the options while opening and
    // while reading.
    const GdalScopedOptions options;
    GDALDatasetH dataset = gdalImageOpen(name);
    if (!dataset)
        return kImageLoadFailed;
    const int result = decode(dataset, fully);
    GDALClose(dataset);
    // Size and path are recorded after a successful decode, so a failed load does not claim the
    // new file.
    if (result == 0) {
        m_fileBytes = bytes;
        m_path = path;
    }
    return result;
}

int PvCxPicture::loadMemory(const unsigned char *data, long size)
{
    return decodeMemory(data, size, true);
}

// The size limit keeps the conversion to long positive even where long has 32 bits. A header-only
// call fills in size, depth, type and palette but leaves no pixels.
bool PvCxPicture::Decode(std::uint8_t *data, unsigned size, unsigned, bool headerOnly)
{
    return size <= 0x7FFFFFFFu && decodeMemory(data, long(size), !headerOnly) == 0;
}

int PvCxPicture::decodeMemory(const unsigned char *data, long size, bool fully)
{
    if (!data || size <= 0)
        return kImageLoadFailed;
    // A running number gives each call its own name in GDAL's process-wide memory file system, so
    // decodes on several threads do not open each other's data.
    static std::atomic<unsigned> counter{0};
    const std::string name = "/vsimem/pvcx_picture_" + std::to_string(++counter);
    const GdalScopedOptions options;
    // FALSE leaves the buffer with the caller: GDAL reads it in place and does not free it. The
    // data must therefore stay valid until the unlink below.
    VSILFILE *file = VSIFileFromMemBuffer(name.c_str(), const_cast<GByte *>(data),
                                          static_cast<vsi_l_offset>(size), FALSE);
    if (!file)
        return kImageLoadFailed;
    // Closes the handle alone; the name remains and can be opened as a file.
    VSIFCloseL(file);
    GDALDatasetH dataset = gdalImageOpen(name);
    int result = kImageLoadFailed;
    if (dataset) {
        result = decode(dataset, fully);
        GDALClose(dataset);
    }
    // Runs whether or not decoding worked, and after the dataset is closed, so that no entry is
    // left pointing at the caller's buffer.
    VSIUnlink(name.c_str());
    if (result == 0)
        m_fileBytes = static_cast<unsigned long long>(size);
    return result;
}

// Reads the header into the members and, when fully is set, the pixels too. The dataset stays with
// the caller. A refused size leaves the picture untouched, while a failed pixel read leaves it
// with size 0 by 0.
int PvCxPicture::decode(void *handle, bool fully)
{
    auto dataset = static_cast<GDALDatasetH>(handle);
    const int width = GDALGetRasterXSize(dataset);
    const int height = GDALGetRasterYSize(dataset);
    const int bands = GDALGetRasterCount(dataset);
    // The product is formed in 64 bits, so large dimensions cannot wrap round to a small count and
    // slip under kMaxPixels.
    if (width <= 0 || height <= 0 || bands <= 0
        || static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height)
                   > kMaxPixels)
        return kImageLoadFailed;
    GDALRasterBandH first = GDALGetRasterBand(dataset, 1);
    if (!first)
        return kImageLoadFailed;
    const char *nbitsText = GDALGetMetadataItem(first, "NBITS", "IMAGE_STRUCTURE");
    // Bits per sample are reported when they differ from the band's data type, so a missing entry
    // is taken as 8.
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
            // A 1-bit file gives 1, a table of 16 entries gives 4 and one of 200 gives 8. The next
            // test returns a table of two entries or fewer to 8 when the samples are not 1-bit.
            depth = nbits == 1 || count <= 2 ? 1 : (nbits == 4 || count <= 16 ? 4 : 8);
            if (nbits != 1 && count <= 2)
                depth = 8;
        } else if (nbits == 1) {
            depth = 1;
            // A 1-bit picture without a table uses black for 0 and white for 1.
            palette = {0x000000u, 0xFFFFFFu};
        } else {
            // Plain grey gets an identity palette, where entry v is grey level v, so index access
            // works as it does for coloured palettes.
            for (std::uint32_t v = 0; v < 256; ++v)
                palette.push_back(gdalGrey(v));
        }
    } else {
        // Two bands are grey with alpha and count as 32 bits, because they are widened to full
        // colour below.
        depth = bands == 3 ? 24 : 32;
    }

    setSize(width, height);
    m_depth = depth;
    m_type = gdalImageKind(dataset);
    m_xDpi = m_type == kTiff ? gdalTiffDpi(dataset, "TIFFTAG_XRESOLUTION") : 96.0;
    m_yDpi = m_type == kTiff ? gdalTiffDpi(dataset, "TIFFTAG_YRESOLUTION") : 96.0;
    m_hasAlpha = bands == 2 || bands >= 4 || paletteAlpha;
    m_palette = palette;
    // Emptied before the early return, so a header-only load cannot leave an earlier picture's
    // pixels beside the new dimensions.
    m_pixels.clear();
    m_indices.clear();
    if (!fully)
        return 0;

    const std::size_t count = std::size_t(width) * std::size_t(height);
    std::vector<std::uint8_t> planes[4];
    // Bands after the fourth are not read.
    const int used = std::min(bands, 4);
    CPLPushErrorHandler(CPLQuietErrorHandler);
    for (int b = 0; b < used; ++b) {
        planes[b].resize(count);
        // GDAL numbers bands from 1. The read asks for bytes, so GDAL converts samples of other
        // types.
        GDALRasterBandH band = GDALGetRasterBand(dataset, b + 1);
        if (!band
            || GDALRasterIO(band, GF_Read, 0, 0, width, height, planes[b].data(), width, height,
                            GDT_Byte, 0, 0)
                       != CE_None) {
            CPLPopErrorHandler();
            // The handler is popped on this path too. Some planes may already be read, but
            // m_pixels is still empty, and the zero size agrees with that.
            setSize(0, 0);
            return kImageLoadFailed;
        }
        // Progress is reported per band: 33, 66 and 100 for three bands. The handler's answer is
        // ignored, so it cannot stop the load.
        if (m_progress)
            (void)m_progress((b + 1) * 100 / used);
    }
    CPLPopErrorHandler();

    m_pixels.resize(count);
    if (bands == 1) {
        // The single band is kept as the index plane; m_pixels holds the same picture already
        // resolved to colours, and the palette methods keep the two in step.
        m_indices = std::move(planes[0]);
        // m_palette stores colours without alpha, so the alpha of each entry is gathered here,
        // opaque unless the table says otherwise.
        std::vector<std::uint32_t> alpha(m_palette.size(), 0xFF000000u);
        if (paletteAlpha) {
            for (std::size_t i = 0; i < m_palette.size(); ++i) {
                GDALColorEntry entry{};
                (void)GDALGetColorEntryAsRGB(table, static_cast<int>(i), &entry);
                alpha[i] = std::uint32_t(entry.c4 & 0xFF) << 24;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            // A value past the end of the palette is drawn as opaque grey instead of reading
            // beyond the vector: 20 with 16 entries becomes 0xFF141414.
            const std::uint8_t v = m_indices[i];
            m_pixels[i] =
                    v < m_palette.size() ? (m_palette[v] | alpha[v]) : (0xFF000000u | gdalGrey(v));
        }
    } else if (bands == 2) {
        for (std::size_t i = 0; i < count; ++i)
            m_pixels[i] = (std::uint32_t(planes[1][i]) << 24) | gdalGrey(planes[0][i]);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            // Three-band pictures carry no alpha and are made opaque.
            const std::uint32_t a = used >= 4 ? planes[3][i] : 0xFFu;
            m_pixels[i] = (a << 24) | (std::uint32_t(planes[0][i]) << 16)
                          | (std::uint32_t(planes[1][i]) << 8) | std::uint32_t(planes[2][i]);
        }
    }
    return 0;
}

// Coordinates outside the picture read the nearest edge pixel. Without pixels, as after a
// header-only load, the result is all zero. With alpha false the alpha bits are cleared before the
// conversion.
tagRGBQUAD PvCxPicture::getPixelColor(long x, long y, bool alpha) const
{
    if (m_pixels.empty())
        return tagRGBQUAD{};
    const std::uint32_t colour = m_pixels[at(x, y)];
    return pvArgbToQuad(alpha ? colour : (colour & 0x00FFFFFFu));
}

std::uint8_t PvCxPicture::getPixelGray(long x, long y) const
{
    if (m_pixels.empty())
        return 0;
    const std::uint32_t c = m_pixels[at(x, y)];
    // Weighted brightness in thousandths; the weights add up to 1000, so white stays 255 and pure
    // red gives 76.
    return static_cast<std::uint8_t>(
            (((c >> 16) & 0xFF) * 299 + ((c >> 8) & 0xFF) * 587 + (c & 0xFF) * 114) / 1000);
}

std::uint8_t PvCxPicture::alphaGet(long x, long y) const
{
    return m_pixels.empty() ? 0 : static_cast<std::uint8_t>(m_pixels[at(x, y)] >> 24);
}

// The stored index when there is an index plane, otherwise the grey level of the colour.
std::uint8_t PvCxPicture::getPixelIndex(long x, long y) const
{
    if (!m_indices.empty())
        return m_indices[at(x, y)];
    return getPixelGray(x, y);
}

void PvCxPicture::setPixelColor(long x, long y, tagRGBQUAD colour, bool alpha)
{
    // Writing outside is ignored, unlike reading, because at() would otherwise redirect the write
    // to an edge pixel.
    if (m_pixels.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    std::uint32_t &pixel = m_pixels[at(x, y)];
    const std::uint32_t value = pvQuadToArgb(colour);
    // Without alpha the pixel keeps its own transparency and takes just the new colour.
    pixel = alpha ? value : ((pixel & 0xFF000000u) | (value & 0x00FFFFFFu));
}

void PvCxPicture::setPixelColor(long x, long y, unsigned colour)
{
    // A 0x00BBGGRR colour reference.
    tagRGBQUAD quad{};
    quad.rgbRed = static_cast<BYTE>(colour & 0xFF);
    quad.rgbGreen = static_cast<BYTE>((colour >> 8) & 0xFF);
    quad.rgbBlue = static_cast<BYTE>((colour >> 16) & 0xFF);
    setPixelColor(x, y, quad, false);
}

void PvCxPicture::setPixelIndex(long x, long y, std::uint8_t index)
{
    if (m_indices.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const std::size_t i = at(x, y);
    m_indices[i] = index;
    // An index beyond the palette is stored, but the visible colour stays as it was. Alpha is kept
    // in both cases.
    if (index < m_palette.size())
        m_pixels[i] = (m_pixels[i] & 0xFF000000u) | m_palette[index];
}

// Points into the picture's own buffer, 32 bits per pixel, with row 0 at the top. The pointer
// lasts until the pixels are reallocated or replaced. An empty picture or a row past the end gives
// null.
std::uint8_t *PvCxPicture::getPixels(unsigned row)
{
    if (m_pixels.empty() || row >= static_cast<unsigned long>(m_height))
        return nullptr;
    return reinterpret_cast<std::uint8_t *>(m_pixels.data()
                                            + std::size_t(row) * std::size_t(m_width));
}

std::uint8_t *PvCxPicture::getDIBPixels()
{
    return m_pixels.empty() ? nullptr : reinterpret_cast<std::uint8_t *>(m_pixels.data());
}

unsigned long PvCxPicture::getSize()
{
    // Bytes of the 32-bit store, independent of m_depth: 5 by 2 pixels give 40.
    return static_cast<unsigned long>(m_pixels.size() * sizeof(std::uint32_t));
}

// Row length in bytes at the nominal depth, rounded up to whole 32-bit words: 5 pixels of 24 bits
// are 120 bits, which gives 16 bytes.
unsigned PvCxPicture::getEffWidth() const
{
    const unsigned long long bits = static_cast<unsigned long long>(std::max(0L, m_width))
                                    * static_cast<unsigned long long>(std::max(0, m_depth));
    return static_cast<unsigned>(((bits + 31) / 32) * 4);
}

void PvCxPicture::clear(std::uint8_t value)
{
    const std::uint32_t grey = 0xFF000000u | gdalGrey(value);
    std::fill(m_pixels.begin(), m_pixels.end(), grey);
    std::fill(m_indices.begin(), m_indices.end(), value);
}

// The previous handler is handed back so that a caller can put it in place again after its load.
Fyil::Image::ProgressHandler PvCxPicture::setLoadProgressHandler(ProgressHandler handler)
{
    const ProgressHandler previous = m_progress;
    m_progress = handler;
    return previous;
}

// The neutral settings are brightness 50, contrast 50 and fade 0, and they skip the work so that
// repeated calls do not disturb the pixels. The changes are made in place and accumulate from call
// to call.
int PvCxPicture::adjust(double brightness, double contrast, double fade)
{
    if (std::fabs(brightness - 50.0) < 1e-10 && std::fabs(contrast - 50.0) < 1e-10
        && std::fabs(fade) < 1e-10)
        return 1;
    // Brightness 0..100 becomes an offset of -255..255; contrast scales around the middle grey
    // 127.5, and fade mixes towards white.
    const double offset = (brightness - 50.0) * 5.1;
    const double factor = std::max(0.0, contrast) / 50.0;
    const double mix = std::min(100.0, std::max(0.0, fade)) / 100.0;
    std::uint8_t table[256];
    for (int v = 0; v < 256; ++v) {
        // With brightness 60 and contrast 50, level 100 becomes 100 + 51 = 151. A fade of 50 then
        // moves it half way to white, to 203.
        const double adjusted = (v - 127.5) * factor + 127.5 + offset;
        const double clamped = std::min(255.0, std::max(0.0, adjusted));
        table[v] = gdalClampByte(clamped + (255.0 - clamped) * mix);
    }
    // Alpha passes through unchanged; red, green and blue share the one table.
    auto apply = [&table](std::uint32_t &c) {
        c = (c & 0xFF000000u) | (std::uint32_t(table[(c >> 16) & 0xFF]) << 16)
            | (std::uint32_t(table[(c >> 8) & 0xFF]) << 8) | table[c & 0xFF];
    };
    for (std::uint32_t &c : m_pixels)
        apply(c);
    // The palette gets the same change, so that a later repaint from the indices shows the
    // adjusted colours.
    for (std::uint32_t &c : m_palette)
        apply(c);
    return 1;
}

// Nearest-pixel scaling into a new picture that the caller must delete. Any refusal returns 1 and
// leaves result as it was.
int PvCxPicture::reSample(long width, long height, int, Fyil::Image *&result)
{
    if (!isValid() || m_pixels.empty() || width <= 0 || height <= 0
        || static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height)
                   > kMaxPixels)
        return 1;
    auto *image = new PvCxPicture;
    image->setSize(width, height);
    image->m_depth = m_depth;
    image->m_type = m_type;
    image->m_hasAlpha = m_hasAlpha;
    image->m_palette = m_palette;
    image->m_xDpi = m_xDpi;
    image->m_yDpi = m_yDpi;
    image->m_pixels.resize(std::size_t(width) * std::size_t(height));
    if (!m_indices.empty())
        image->m_indices.resize(image->m_pixels.size());
    for (long y = 0; y < height; ++y) {
        // The 64-bit product avoids overflow before the division. Shrinking 10 columns to 4 picks
        // source columns 0, 2, 5 and 7.
        const long sy = static_cast<long>((static_cast<long long>(y) * m_height) / height);
        for (long x = 0; x < width; ++x) {
            const long sx = static_cast<long>((static_cast<long long>(x) * m_width) / width);
            const std::size_t to = std::size_t(y) * std::size_t(width) + std::size_t(x);
            image->m_pixels[to] = m_pixels[at(sx, sy)];
            // Indices are picked from the same source pixel as the colour. Blending neighbours
            // would make colours outside the palette.
            if (!m_indices.empty())
                image->m_indices[to] = m_indices[at(sx, sy)];
        }
    }
    result = image;
    return 0;
}

// Builds the scaled picture apart and then moves it in, because the old pixels are still being
// read while the new ones are written. The cast relies on the overload above creating a
// PvCxPicture.
int PvCxPicture::reSample(long width, long height, int mode)
{
    Fyil::Image *made = nullptr;
    const int result = reSample(width, height, mode, made);
    if (result != 0 || !made)
        return result != 0 ? result : 1;
    *this = std::move(*static_cast<PvCxPicture *>(made));
    delete made;
    return 0;
}

// Renders a device window into a new picture: x and y are the window's first column and row, and
// the three points place the source in the same device space. The caller owns the result.
int PvCxPicture::reSample(bool, bool, long width, long height, long x, long y,
                          const KtGePoint2d &origin, const KtGePoint2d &uPoint,
                          const KtGePoint2d &vPoint, Fyil::Image *&result, unsigned long,
                          const KtGeMatrix2d &)
{
    GdalDeviceMap map;
    if (!isValid() || m_pixels.empty() || !map.set(origin, uPoint, vPoint) || width <= 0
        || height <= 0
        || static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height)
                   > kMaxPixels)
        return 1;
    auto *image = new PvCxPicture;
    image->setSize(width, height);
    // The result has neither palette nor indices, so depths below 24 are raised to 32.
    image->m_depth = m_depth >= 24 ? m_depth : 32;
    image->m_type = m_type;
    image->m_hasAlpha = true;
    // Pixels not covered by the picture stay zero, that is fully transparent, which is why the
    // alpha flag above is set even for an opaque source.
    image->m_pixels.assign(std::size_t(width) * std::size_t(height), 0u);
    for (long r = 0; r < height; ++r) {
        for (long c = 0; c < width; ++c) {
            long px = 0;
            long py = 0;
            // Adding 0.5 samples at the centre of the device pixel.
            if (map.pixel(double(x + c) + 0.5, double(y + r) + 0.5, m_width, m_height, px, py))
                image->m_pixels[std::size_t(r) * std::size_t(width) + std::size_t(c)] =
                        m_pixels[at(px, py)];
        }
    }
    result = image;
    return 0;
}

// Draws straight into the caller's buffer. Refused arguments return 3; a window that misses the
// buffer or the picture returns 0 and writes nothing.
int PvCxPicture::reSample(bool, bool, Fyil::ImageBuf &buffer, unsigned long width,
                          unsigned long height, long x, long y, const KtGePoint2d &origin,
                          const KtGePoint2d &uPoint, const KtGePoint2d &vPoint,
                          const KtArray<KtGePoint2d> *, double brightness, double contrast,
                          double fade, unsigned)
{
    GdalDeviceMap map;
    const std::size_t bpp = buffer.bytesPerPixel;
    if (!buffer.pixels || buffer.stride == 0 || buffer.height == 0 || bpp < 3 || bpp > 4
        || width == 0 || height == 0 || !isValid() || m_pixels.empty()
        || !map.set(origin, uPoint, vPoint))
        return 3;
    PvCxPicture adjusted;
    // The same test as in adjust(); neutral settings draw from this picture directly and save a
    // full copy.
    const bool neutral = std::fabs(brightness - 50.0) < 1e-10 && std::fabs(contrast - 50.0) < 1e-10
                         && std::fabs(fade) < 1e-10;
    const PvCxPicture *source = this;
    if (!neutral) {
        (void)adjusted.copy(this);
        (void)adjusted.adjust(brightness, contrast, fade);
        // Adjusting works in place, so it is done on a copy and this picture keeps its colours.
        source = &adjusted;
    }
    // The window, limited to the buffer: columns from the left, rows up from the bottom edge.
    const long long bufferHeight = buffer.height;
    // Also limited by the whole pixels that fit into one stride, so a width larger than the line
    // cannot run into the next one.
    const long long columns =
            std::min<long long>(buffer.width, static_cast<long long>(buffer.stride / bpp));
    const long long firstX = std::max<long long>(x, 0);
    // The window is cut to the buffer: x = -5 and width 20 on 10 columns leaves 0 to 9. An empty
    // overlap puts the last index below the first and the loops do not run.
    const long long lastX = std::min<long long>(static_cast<long long>(x) + width, columns) - 1;
    const long long firstY = std::max<long long>(y, 0);
    const long long lastY =
            std::min<long long>(static_cast<long long>(y) + height, bufferHeight) - 1;
    for (long long row = firstY; row <= lastY; ++row) {
        std::uint8_t *line =
                buffer.pixels + std::size_t(bufferHeight - 1 - row) * std::size_t(buffer.stride);
        for (long long column = firstX; column <= lastX; ++column) {
            long px = 0;
            long py = 0;
            // Points outside the picture leave the buffer's contents as they are.
            if (!map.pixel(double(column) + 0.5, double(row) + 0.5, m_width, m_height, px, py))
                continue;
            // The index computed for this picture also fits the adjusted copy, which has the same
            // size. Alpha is masked off, so nothing is blended and the fourth byte of a 4-byte
            // pixel becomes zero.
            const std::uint32_t colour = source->m_pixels[at(px, py)] & 0x00FFFFFFu;
            std::memcpy(line + std::size_t(column) * bpp, &colour, bpp);
        }
    }
    return 0;
}

// Copying onto itself succeeds without work and a null source fails. A refused size leaves the
// picture unchanged.
bool PvCxPicture::copy(const Fyil::Image *source)
{
    if (!source || source == this)
        return source != nullptr;
    // A picture of this class is copied whole, with palette and indices. Others are read pixel by
    // pixel through the interface below and end up without either.
    if (const auto *same = dynamic_cast<const PvCxPicture *>(source)) {
        *this = *same;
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
    m_palette.clear();
    m_indices.clear();
    m_pixels.resize(std::size_t(width) * std::size_t(height));
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x)
            m_pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                    pvQuadToArgb(source->getPixelColor(x, y, true));
    }
    return true;
}

// right and bottom are exclusive and the rectangle is first cut to the picture: -3 to 50 on a
// width of 40 becomes 0 to 40. The target must be a different PvCxPicture, as it is resized while
// this one is read.
bool PvCxPicture::crop(long left, long top, long right, long bottom, Fyil::Image *target)
{
    auto *image = dynamic_cast<PvCxPicture *>(target);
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
    // An empty index plane in the target marks a picture without indices, so any earlier content
    // is dropped.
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

tagRGBQUAD *PvCxPicture::getPalette() const
{
    if (m_palette.empty())
        return nullptr;
    // The converted entries live in a member so that the pointer outlasts the call; the next call
    // rewrites them. Changes made through the pointer do not reach m_palette, for which
    // setPalette() is needed.
    m_paletteQuads.resize(m_palette.size());
    for (std::size_t i = 0; i < m_palette.size(); ++i)
        m_paletteQuads[i] = pvArgbToQuad(m_palette[i] & 0x00FFFFFFu);
    return m_paletteQuads.data();
}

// Resolves the index plane through the current palette again, keeping each pixel's alpha. Pixels
// whose index has no entry keep their colour, and a picture without indices is unaffected.
void PvCxPicture::repaintFromIndices()
{
    for (std::size_t i = 0; i < m_indices.size() && i < m_pixels.size(); ++i) {
        const std::uint8_t v = m_indices[i];
        if (v < m_palette.size())
            m_pixels[i] = (m_pixels[i] & 0xFF000000u) | (m_palette[v] & 0x00FFFFFFu);
    }
}

void PvCxPicture::setPalette(const tagRGBQUAD *entries, unsigned count)
{
    // An index is one byte, so more than 256 entries could not be addressed.
    if (!entries || count == 0 || count > 256)
        return;
    m_palette.clear();
    for (unsigned i = 0; i < count; ++i)
        m_palette.push_back(pvQuadToArgb(entries[i]) & 0x00FFFFFFu);
    repaintFromIndices();
}

// Maps each pixel to the nearest palette entry, without dithering, and rewrites indices, colours,
// palette and depth together so that they agree.
bool PvCxPicture::decreaseBpp(unsigned depth, bool, const tagRGBQUAD *palette, unsigned count)
{
    if (depth < 1 || depth > 8 || m_pixels.empty())
        return false;
    const unsigned entries = 1u << depth;
    std::vector<std::uint32_t> target;
    if (palette && count > 0) {
        // Entries beyond what the depth can address are left out: at depth 4, the first 16 count.
        for (unsigned i = 0; i < std::min(count, entries); ++i)
            target.push_back(pvQuadToArgb(palette[i]) & 0x00FFFFFFu);
    } else {
        // Without a palette an even grey ramp is used: depth 1 gives 0 and 255, depth 4 gives
        // steps of 17. A depth of at least 1 keeps the divisor above zero.
        for (unsigned i = 0; i < entries; ++i)
            target.push_back(gdalGrey(i * 255 / (entries - 1)));
    }
    m_indices.resize(m_pixels.size());
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        const int index = gdalNearest(target, m_pixels[i] & 0x00FFFFFFu);
        m_indices[i] = static_cast<std::uint8_t>(index);
        m_pixels[i] = (m_pixels[i] & 0xFF000000u) | target[std::size_t(index)];
    }
    m_palette = target;
    m_depth = int(depth);
    return true;
}

// For 1-bit pictures, index 0 takes the background colour and index 1 the foreground; other depths
// are left alone.
void PvCxPicture::checkAndSetImageBkAndFrClr(tagRGBQUAD background, tagRGBQUAD foreground)
{
    if (m_depth != 1)
        return;
    background.rgbReserved = 0;
    foreground.rgbReserved = 0;
    const tagRGBQUAD entries[2] = {background, foreground};
    setPalette(entries, 2);
}

// Writes a reduced TIFF copy to a temporary file and returns 1 with its name in out. Each failure
// returns 0 with out empty. A finished file is left on disk for the caller to remove.
int PvCxPicture::createLowDPIImageFile(FyString &out, const FyString &path, unsigned width,
                                       unsigned height, int pixelBudget)
{
    out = FyString();
    unsigned long long bytes = 0;
    const std::string name = gdalRegularFile(path, bytes);
    if (name.empty() || pixelBudget <= 0)
        return 0;
    const GdalScopedOptions options;
    GDALDatasetH source = gdalImageOpen(name);
    if (!source)
        return 0;
    const int sourceWidth = GDALGetRasterXSize(source);
    const int sourceHeight = GDALGetRasterYSize(source);
    const int bands = GDALGetRasterCount(source);
    if (sourceWidth <= 0 || sourceHeight <= 0 || bands <= 0 || bands > 4) {
        GDALClose(source);
        return 0;
    }
    // The largest copy of the file's proportions within the budget (and width × height when
    // given), never larger than the file.
    const double pixels = double(sourceWidth) * double(sourceHeight);
    // The square root turns the ratio of areas into a ratio of lengths: 4000 by 3000 with a budget
    // of 3,000,000 gives 0.5, hence 2000 by 1500.
    double scale = std::min(1.0, std::sqrt(double(pixelBudget) / pixels));
    if (width > 0)
        scale = std::min(scale, double(width) / double(sourceWidth));
    if (height > 0)
        scale = std::min(scale, double(height) / double(sourceHeight));
    long long outWidth = std::max(1LL, static_cast<long long>(sourceWidth * scale));
    long long outHeight = std::max(1LL, static_cast<long long>(sourceHeight * scale));
    // Raising a side to at least 1 can exceed the budget: 10000 by 1 with a budget of 100 scales
    // to 1000 by 1, and the loop trims that to 100 by 1.
    while (outWidth * outHeight > pixelBudget && (outWidth > 1 || outHeight > 1)) {
        if (outWidth >= outHeight)
            --outWidth;
        else
            --outHeight;
    }
    if (outWidth * outHeight > pixelBudget) {
        GDALClose(source);
        return 0;
    }
    const std::size_t planeSize = std::size_t(outWidth) * std::size_t(outHeight);
    std::vector<std::uint8_t> plane;
    // The allocation failure is caught here so that the source dataset is still closed.
    try {
        plane.resize(planeSize);
    } catch (const std::bad_alloc &) {
        GDALClose(source);
        return 0;
    }

    const char *folder = std::getenv("TMPDIR");
    std::string file = std::string(folder && *folder ? folder : "/tmp") + "/pvcx_lowdpi_XXXXXX.tif";
    // mkstemps writes the chosen name into its argument, so it needs a writable buffer with a
    // terminating zero. The 4 is the length of ".tif", which has to follow the X characters
    // unchanged.
    std::vector<char> pattern(file.begin(), file.end());
    pattern.push_back('\0');
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0) {
        GDALClose(source);
        return 0;
    }
    ::close(fd);
    // The empty file created above reserves the name; GDAL then opens it by that name and
    // overwrites it.
    file.assign(pattern.data());

    bool made = false;
    CPLPushErrorHandler(CPLQuietErrorHandler);
    // Clears older errors, so that the check after closing sees just those raised while making the
    // copy.
    CPLErrorReset();
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    GDALDatasetH copy = driver ? GDALCreate(driver, file.c_str(), int(outWidth), int(outHeight),
                                            bands, GDT_Byte, nullptr)
                               : nullptr;
    if (copy) {
        made = true;
        for (int b = 1; made && b <= bands; ++b) {
            GDALRasterBandH from = GDALGetRasterBand(source, b);
            GDALRasterBandH to = GDALGetRasterBand(copy, b);
            // Reading the full extent into the smaller plane lets GDAL do the reduction. One plane
            // is reused for the bands in turn.
            made = from && to
                   && GDALRasterIO(from, GF_Read, 0, 0, sourceWidth, sourceHeight, plane.data(),
                                   int(outWidth), int(outHeight), GDT_Byte, 0, 0)
                              == CE_None
                   && GDALRasterIO(to, GF_Write, 0, 0, int(outWidth), int(outHeight), plane.data(),
                                   int(outWidth), int(outHeight), GDT_Byte, 0, 0)
                              == CE_None;
            if (made && b == 1) {
                // Palette files need their table in the copy, or the index values would lose their
                // colours.
                if (GDALColorTableH table = GDALGetRasterColorTable(from))
                    (void)GDALSetRasterColorTable(to, table);
            }
        }
        // Closing flushes the data, so a write error such as a full disk may show up only now. The
        // error state must therefore be tested after this call.
        GDALClose(copy);
        made = made && CPLGetLastErrorType() < CE_Failure;
    }
    CPLPopErrorHandler();
    GDALClose(source);
    if (!made) {
        (void)::unlink(file.c_str());
        return 0;
    }
    out = FyString(pvUtf8ToWide(file.c_str()));
    return 1;
}
