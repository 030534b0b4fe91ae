/*
 * Keeps a reduced copy of a GDAL image in memory and answers window reads from it in full-image
 * coordinates. CreateThumbnail reads the whole image at a reduced size and records in m_level how
 * many source pixels one copy pixel spans. RasterIO divides its window by that level and, when
 * asked for less detail still, picks every step-th pixel. Blocks made here come from malloc or
 * calloc, so both DestroyTempImage and callers who receive one release them with free. The static
 * helpers work directly on a dataset or on a caller's buffer record.
 */
#include "PvTempImage.h"

#include "PvDbGdalImage.h"
#include "PvGdalImageUtil.h"
#include "PvKernel32.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kPvMaxTempBytes = std::numeric_limits<std::uint32_t>::max();

// Row stride (rounded up to 4 bytes) and block size of width × height pixels; false when either
// does not fit a 32-bit record.
bool pvTempLayout(std::size_t width, std::size_t height, std::size_t bytesPerPixel,
                  std::size_t &stride, std::size_t &bytes)
{
    // Besides refusing empty images, this keeps the divisions by bytesPerPixel and height below
    // from dividing by zero.
    if (width == 0 || height == 0 || bytesPerPixel == 0)
        return false;
    // Dividing the limit instead of multiplying the width keeps the test itself from overflowing.
    if (width > kPvMaxTempBytes / bytesPerPixel)
        return false;
    // Ten pixels of 3 bytes take 30 bytes and get a stride of 32.
    stride = (width * bytesPerPixel + 3) / 4 * 4;
    // With a 64-bit size_t, rounding can lift a row past the limit: 4294967293 one-byte pixels
    // become 4294967296. The division by height bounds the product before it is formed.
    if (stride > kPvMaxTempBytes || stride > kPvMaxTempBytes / height)
        return false;
    bytes = stride * height;
    return true;
}

// The reduction of an image of width × height to about target pixels: 1 when none is needed,
// else twice the smallest power of two not below the linear ratio.
int pvReductionLevel(double width, double height, double targetWidth, double targetHeight,
                     double factor)
{
    if (targetWidth <= 0 || targetHeight <= 0)
        return 1;
    // The root averages the horizontal and vertical reductions. 4000 × 3000 for 400 × 300 gives 10
    // with factor 1, and 2.5 with factor 16.
    const double ratio = std::sqrt(width * height / (targetWidth * targetHeight * factor));
    // Written as a negation so that a NaN also ends here, before the conversion to an integer.
    if (!(ratio >= 1.0))
        return 1;
    // The fraction is dropped before the search: 2.5 counts as 2 and returns 4, while 10 goes up
    // to 16 and returns 32.
    const long long k = static_cast<long long>(ratio);
    long long power = 1;
    while (power < k && power < (1LL << 30))
        power *= 2;
    return int(2 * power);
}

int pvDivideUp(int value, int divisor)
{
    // The sum is formed in 64 bits so that values near the int limit do not overflow. 1001 divided
    // by 4 gives 251, which keeps the partial last column.
    return int((static_cast<long long>(value) + divisor - 1) / divisor);
}

// The caller owns the copy and releases it with free; null means no palette or no memory.
ColorPalette *pvCopyPalette(const ColorPalette *palette)
{
    if (!palette)
        return nullptr;
    const std::size_t bytes = colorPaletteBytes(std::min<std::uint32_t>(palette->Count, 256));
    auto *copy = static_cast<ColorPalette *>(std::malloc(bytes));
    if (copy) {
        std::memcpy(copy, palette, bytes);
        // The copied header still holds the source's count, so it is set again to match the capped
        // block.
        copy->Count = std::min<std::uint32_t>(palette->Count, 256);
    }
    return copy;
}

} // namespace

PvTempImage::~PvTempImage()
{
    DestroyTempImage();
}

PvTempImage *PvTempImage::CreateThumbnail(GDALDatasetH dataset, const FyString & /*path*/,
                                          int width, int height)
{
    auto *thumbnail = new PvTempImage;
    // Set before the checks, so that an early return is recognisable by its type.
    thumbnail->m_type = -1;
    if (!dataset || width <= 0 || height <= 0 || GDALGetRasterCount(dataset) < 1)
        return thumbnail;

    const int fullWidth = GDALGetRasterXSize(dataset);
    const int fullHeight = GDALGetRasterYSize(dataset);
    // The overviews of band 1 stand for those of the whole dataset.
    GDALRasterBandH first = GDALGetRasterBand(dataset, 1);
    const int overviews = GDALGetOverviewCount(first);

    int readWidth = 0;
    int readHeight = 0;
    int reduction = 0;
    bool fromLevel = false;
    if (overviews >= 1) {
        // The level whose width is nearest 1.6 times the thumbnail's, unless the smallest
        // overview is far smaller than it.
        double bestRatio = double(fullWidth) / width;
        // The full size is the first candidate and stays chosen when no overview comes nearer to
        // 1.6.
        int bestWidth = fullWidth;
        int bestHeight = fullHeight;
        double lastRatio = bestRatio;
        for (int i = 0; i < overviews; ++i) {
            GDALRasterBandH overview = GDALGetOverview(first, i);
            if (!overview)
                continue;
            const double ratio = double(GDALGetRasterBandXSize(overview)) / width;
            // For a thumbnail 100 wide and overviews of 800, 400, 200 and 100, the ratios are 8,
            // 4, 2 and 1, and the level of 200 wins with a distance of 0.4.
            if (std::fabs(ratio - 1.6) < std::fabs(bestRatio - 1.6)) {
                bestRatio = ratio;
                bestWidth = GDALGetRasterBandXSize(overview);
                bestHeight = GDALGetRasterBandYSize(overview);
            }
            lastRatio = ratio;
        }
        const double larger = std::max(bestRatio, lastRatio);
        const double smaller = std::min(bestRatio, lastRatio);
        // With the smallest overview at ratio 1 the chosen 2 is accepted, since 2 / 1 is below 4.
        // If the levels went on to 25 pixels, 2 / 0.25 would be 8 and the computed reduction would
        // be used instead.
        if (smaller > 0 && larger / smaller < 4) {
            readWidth = bestWidth;
            readHeight = bestHeight;
            fromLevel = true;
        }
    }
    if (!fromLevel) {
        // Factor 16 divides the linear ratio by four, which leaves the copy larger than the
        // thumbnail. 1600 × 1600 for 100 × 100 gives ratio 4, reduction 8 and a read of 200 × 200.
        reduction = pvReductionLevel(fullWidth, fullHeight, width, height, 16);
        readWidth = pvDivideUp(fullWidth, reduction);
        readHeight = pvDivideUp(fullHeight, reduction);
    }

    // The reader only borrows the dataset: its destructor does not close it, so the caller's
    // handle stays open.
    MGdal reader;
    reader.setDataset(dataset);
    std::uint8_t *pixels = nullptr;
    // The read size is passed by reference, so the layout below is computed from what the call
    // leaves in it.
    const int type = reader.RasterIO(0, 0, fullWidth, fullHeight, pixels, readWidth, readHeight);
    thumbnail->m_buffer.pixels = pixels;
    // Marks the block as owned, so RasterIO keeps it from one read to the next and
    // DestroyTempImage frees it.
    thumbnail->m_pixelsBorrowed = false;
    thumbnail->m_type = type;
    std::size_t stride = 0;
    std::size_t bytes = 0;
    const int bytesPerPixel = pvImageTypeBytesPerPixel(type);
    if (type > 0
        && pvTempLayout(std::size_t(readWidth), std::size_t(readHeight), std::size_t(bytesPerPixel),
                        stride, bytes)) {
        thumbnail->m_buffer.width = std::uint32_t(readWidth);
        thumbnail->m_buffer.height = std::uint32_t(readHeight);
        thumbnail->m_buffer.bytesPerPixel = std::uint32_t(bytesPerPixel);
        thumbnail->m_buffer.stride = std::uint32_t(stride);
        // An overview level is derived from the widths, rounded up so that a source column divided
        // by it stays inside the copy.
        thumbnail->m_level = fromLevel ? pvDivideUp(fullWidth, readWidth) : reduction;
    }
    CreatePalette(dataset, thumbnail->m_buffer.palette, type);
    return thumbnail;
}

// Grey images get a ramp that needs no dataset, indexed images the colour table of band 1, and
// other types null. The pointer passed in is overwritten, not released, and the new block belongs
// to whoever holds it.
void PvTempImage::CreatePalette(GDALDatasetH dataset, ColorPalette *&palette, int type)
{
    palette = nullptr;
    if (type == kPvImageGrey) {
        palette = static_cast<ColorPalette *>(std::malloc(colorPaletteBytes(256)));
        if (!palette)
            return;
        palette->Flags = 2;
        palette->Count = 256;
        std::uint32_t *entries = colorPaletteEntries(palette);
        for (std::uint32_t i = 0; i < 256; ++i)
            entries[i] = 0xFF000000u | (i << 16) | (i << 8) | i;
        return;
    }
    if (type != kPvImagePalette || !dataset || GDALGetRasterCount(dataset) < 1)
        return;
    GDALColorTableH table = GDALGetRasterColorTable(GDALGetRasterBand(dataset, 1));
    if (!table)
        return;
    // Indices are bytes: a table that declares more than 256 entries is cut to the 256 a
    // pixel can reach.
    const int count = std::min(std::max(GDALGetColorEntryCount(table), 0), 256);
    palette = static_cast<ColorPalette *>(std::malloc(colorPaletteBytes(std::uint32_t(count))));
    if (!palette)
        return;
    palette->Flags = 0;
    palette->Count = std::uint32_t(count);
    std::uint32_t *entries = colorPaletteEntries(palette);
    for (int i = 0; i < count; ++i) {
        const GDALColorEntry *entry = GDALGetColorEntry(table, i);
        // GDAL keeps the components as shorts; the mask stops a large value from spilling into the
        // neighbouring channel. A missing entry becomes opaque black.
        const std::uint32_t red = entry ? std::uint32_t(entry->c1 & 0xFF) : 0;
        const std::uint32_t green = entry ? std::uint32_t(entry->c2 & 0xFF) : 0;
        const std::uint32_t blue = entry ? std::uint32_t(entry->c3 & 0xFF) : 0;
        entries[i] = 0xFF000000u + (red << 16) + (green << 8) + blue;
    }
}

PvTempImage *PvTempImage::CreateTempImage(GDALDatasetH, const FyString &, int, int, unsigned, bool)
{
    // Temporary images are not filled in this system; callers go on without one.
    return nullptr;
}

// Returns 0 for an unusable dataset. With overviews the answer is kStatus16 alone or 14, the sum
// of bits 8, 4 and 2. Without them it is 5 or 6, so kStatus1 and kStatus2 exclude each other.
unsigned PvTempImage::StatusJudgement(GDALDatasetH dataset, int width, int height)
{
    if (!dataset || GDALGetRasterCount(dataset) < 1)
        return 0;
    const int fullWidth = GDALGetRasterXSize(dataset);
    const int fullHeight = GDALGetRasterYSize(dataset);
    GDALRasterBandH first = GDALGetRasterBand(dataset, 1);
    const int overviews = GDALGetOverviewCount(first);
    unsigned bits = kStatus4;

    if (overviews != 0) {
        const char *driver = GDALGetDriverShortName(GDALGetDatasetDriver(dataset));
        if (!driver || std::strcmp(driver, "GTiff") != 0)
            return kStatus16;
        // Counts whole 1024 × 1024 squares: 4096 × 2048 has 8, and an image with either side below
        // 1024 has none.
        long long blocks = static_cast<long long>(fullHeight / 1024) * (fullWidth / 1024);
        if (blocks == 0)
            return kStatus16;
        for (int i = 0; i < overviews && blocks / 2 != 0; ++i)
            blocks /= 2;
        if (blocks == 0)
            return kStatus16;
        bits = kStatus8 | kStatus4;
    }

    // With factor 1 a level of at most 2 means that the linear ratio is below 2, so the image is
    // shown near its full size.
    const int level = pvReductionLevel(fullWidth, fullHeight, width, height, 1);
    const bool grey = GDALGetRasterColorInterpretation(first) == GCI_GrayIndex;
    GDALColorTableH table = GDALGetRasterColorTable(first);
    const bool twoColours = table && GDALGetColorEntryCount(table) == 2;
    if (overviews >= 1)
        bits |= kStatus2;
    else if (level <= 2 && (grey || !twoColours))
        bits |= kStatus2;

    // Only the GTiff case with overviews has kStatus8 set, and it leaves here without kStatus1.
    if (bits > 7)
        return bits;
    if (level > 2)
        return bits | kStatus1;
    if (twoColours && !grey)
        bits |= kStatus1;
    return bits;
}

// A null dataset gives 0, which a valid one cannot give since the reduction is at least 1.
int PvTempImage::CalLevelLowScale(GDALDatasetH dataset, int width, int height)
{
    if (!dataset)
        return 0;
    return pvReductionLevel(GDALGetRasterXSize(dataset), GDALGetRasterYSize(dataset), width, height,
                            1);
}

// The caller sets the wanted width and height in the buffer; the level is only checked to be at
// least 1. The record's fields change only on success, though a lent block may already have been
// written to by a failed read.
bool PvTempImage::CreateOverviewImage(GDALDatasetH dataset, const FyString & /*path*/, int level,
                                      Fyil::ImageBuf *buffer)
{
    if (level < 1 || !buffer || !dataset)
        return false;
    const int type = pvGdalImageType(dataset);
    if (type == kPvImageNone)
        return false;
    const int bytesPerPixel = pvImageTypeBytesPerPixel(type);
    std::size_t stride = 0;
    std::size_t bytes = 0;
    // GDAL takes the sizes as int, so larger unsigned values are refused before the casts below.
    if (buffer->width > std::uint32_t(std::numeric_limits<int>::max())
        || buffer->height > std::uint32_t(std::numeric_limits<int>::max())
        || !pvTempLayout(buffer->width, buffer->height, std::size_t(bytesPerPixel), stride, bytes))
        return false;

    // A block the caller lends is read into and then dropped from the record; otherwise the
    // record gets a new block of its own.
    const bool borrowed = buffer->pixels != nullptr;
    std::uint8_t *pixels =
            borrowed ? buffer->pixels : static_cast<std::uint8_t *>(std::calloc(bytes, 1));
    if (!pixels)
        return false;

    int bandCount = 0;
    const int *bandMap = pvImageTypeBandMap(type, bandCount);
    if (PvDbGdalImage::m_pProgressHandler)
        PvDbGdalImage::m_pProgressHandler(70);
    // A band spacing of 1 and a pixel spacing of bytesPerPixel interleave the channels, and the
    // line spacing skips the row padding.
    const CPLErr error = GDALDatasetRasterIOEx(
            dataset, GF_Read, 0, 0, GDALGetRasterXSize(dataset), GDALGetRasterYSize(dataset),
            pixels, int(buffer->width), int(buffer->height), GDT_Byte, bandCount,
            const_cast<int *>(bandMap), bytesPerPixel, GSpacing(stride), 1, nullptr);
    if (PvDbGdalImage::m_pProgressHandler)
        PvDbGdalImage::m_pProgressHandler(10);
    if (error != CE_None) {
        if (!borrowed)
            std::free(pixels);
        return false;
    }
    buffer->bytesPerPixel = std::uint32_t(bytesPerPixel);
    buffer->stride = std::uint32_t(stride);
    buffer->pixels = borrowed ? nullptr : pixels;
    CreatePalette(dataset, buffer->palette, type);
    return true;
}

void PvTempImage::ClipImageBuf(Fyil::ImageBuf &out, const Fyil::ImageBuf &source, int x, int y,
                               int width, int height)
{
    // Cleared first, so a refused window leaves an empty record. For the same reason out must not
    // be the source itself.
    out = Fyil::ImageBuf();
    // Negative values are sorted out before the unsigned casts, and the origin is checked before
    // the subtractions, which therefore cannot wrap.
    if (!source.pixels || x < 0 || y < 0 || width <= 0 || height <= 0
        || std::uint32_t(x) >= source.width || std::uint32_t(y) >= source.height
        || std::uint32_t(width) > source.width - std::uint32_t(x)
        || std::uint32_t(height) > source.height - std::uint32_t(y))
        return;
    std::size_t stride = 0;
    std::size_t bytes = 0;
    const std::size_t bytesPerPixel = source.bytesPerPixel;
    if (!pvTempLayout(std::size_t(width), std::size_t(height), bytesPerPixel, stride, bytes)
        || std::size_t(x + width) * bytesPerPixel > source.stride)
        return;
    auto *pixels = static_cast<std::uint8_t *>(std::calloc(bytes, 1));
    if (!pixels)
        return;
    // Rows are copied singly because the two strides differ; the padding keeps the zeros of
    // calloc.
    for (int row = 0; row < height; ++row) {
        const std::uint8_t *from = source.pixels + std::size_t(y + row) * source.stride
                                   + std::size_t(x) * bytesPerPixel;
        std::memcpy(pixels + std::size_t(row) * stride, from, std::size_t(width) * bytesPerPixel);
    }
    out.width = std::uint32_t(width);
    out.height = std::uint32_t(height);
    out.bytesPerPixel = source.bytesPerPixel;
    out.stride = std::uint32_t(stride);
    out.pixels = pixels;
    // Both records now point to one palette, so only one of them may release it.
    out.palette = source.palette;
}

int PvTempImage::RasterIO(int x, int y, int width, int height, std::uint8_t *&buffer, int &outWidth,
                          int &outHeight, ColorPalette *&palette)
{
    buffer = nullptr;
    palette = nullptr;
    // The lambda gathers the exits in one place, so the release of borrowed pixels below runs
    // after a failure too.
    const int result = [&]() -> int {
        const Fyil::ImageBuf &copy = m_buffer;
        if (!copy.pixels || copy.width == 0 || copy.height == 0 || copy.bytesPerPixel == 0
            || m_level < 1 || x < 0 || y < 0 || width <= 0 || height <= 0)
            return -1;

        long long reduction = 0;
        // Finds a power of two that keeps the result at least as wide as asked: 800 columns for
        // 100 stop at 4, which gives 200. Zero means that no reduction is wanted.
        if (outWidth < width) {
            reduction = 1;
            while (width / (reduction * 2) > outWidth)
                reduction *= 2;
        }
        if (static_cast<long long>(outWidth) * outHeight > 64 && reduction != 0 && copy.palette) {
            // Indexed copies are not reduced below about 256 Ki bytes.
            unsigned long long bytes = static_cast<unsigned long long>(copy.stride) * copy.height
                                       * unsigned(m_level) * unsigned(m_level);
            // Halving the reduction quadruples the bytes. A 200 × 200 one-byte copy of level 4
            // stands for 640000 bytes; reduction 8 leaves 10000, so it falls to 1 and the copy is
            // returned at its own resolution.
            bytes = std::max<unsigned long long>(bytes / reduction / reduction, 1);
            while (bytes < 262144 && reduction > 0) {
                bytes *= 4;
                reduction /= 2;
            }
        }

        const long long left = x / m_level;
        const long long top = y / m_level;
        const long long windowWidth = std::max(width / m_level, 1);
        const long long windowHeight = std::max(height / m_level, 1);
        if (left >= copy.width || top >= copy.height)
            return -1;

        long long step = 1;
        long long resultWidth = 0;
        long long resultHeight = 0;
        // The copy is already reduced by m_level, so only the rest is left to do: reduction 16 on
        // level 4 takes every fourth pixel.
        if (reduction > m_level) {
            step = reduction / m_level;
            resultWidth = std::max<long long>(width / reduction, 1);
            resultHeight = std::max<long long>(height / reduction, 1);
        } else {
            resultWidth = windowWidth;
            resultHeight = windowHeight;
        }
        // Stay inside the copy: the window may reach past its last pixel.
        resultWidth = std::min<long long>(resultWidth, (copy.width - 1 - left) / step + 1);
        // With 100 rows, top 90 and step 4 this allows 3 rows: 90, 94 and 98.
        resultHeight = std::min<long long>(resultHeight, (copy.height - 1 - top) / step + 1);

        std::size_t stride = 0;
        std::size_t bytes = 0;
        const std::size_t bytesPerPixel = copy.bytesPerPixel;
        if (!pvTempLayout(std::size_t(resultWidth), std::size_t(resultHeight), bytesPerPixel,
                          stride, bytes))
            return -1;
        auto *pixels = static_cast<std::uint8_t *>(std::calloc(bytes, 1));
        if (!pixels)
            return -1;
        for (long long row = 0; row < resultHeight; ++row) {
            const std::uint8_t *from = copy.pixels + std::size_t(top + row * step) * copy.stride
                                       + std::size_t(left) * bytesPerPixel;
            std::uint8_t *to = pixels + std::size_t(row) * stride;
            if (step == 1) {
                std::memcpy(to, from, std::size_t(resultWidth) * bytesPerPixel);
                continue;
            }
            for (long long column = 0; column < resultWidth; ++column)
                std::memcpy(to + std::size_t(column) * bytesPerPixel,
                            from + std::size_t(column * step) * bytesPerPixel, bytesPerPixel);
        }
        // The outputs are set only now, so a failed read leaves the caller's sizes as they were
        // and both pointers null.
        buffer = pixels;
        outWidth = int(resultWidth);
        outHeight = int(resultHeight);
        palette = pvCopyPalette(copy.palette);
        return m_type;
    }();
    // Borrowed pixels serve a single read; the next one finds no pixels and returns -1.
    if (m_pixelsBorrowed)
        m_buffer.pixels = nullptr;
    return result;
}

void PvTempImage::GetPaletteCopy(ColorPalette *&palette) const
{
    palette = pvCopyPalette(m_buffer.palette);
}

// Looks at the file and mapping handles only. A copy from CreateThumbnail has neither and answers
// false although it can be read.
bool PvTempImage::IsValid() const
{
    return m_file != nullptr && m_mapping != nullptr;
}

// The mapping is closed before its file, and the file before it is deleted, because an open handle
// can keep Windows from removing it.
void PvTempImage::DestroyTempImage()
{
    if (!m_pixelsBorrowed)
        std::free(m_buffer.pixels);
    std::free(m_buffer.palette);
    if (m_mapping)
        CloseHandle(m_mapping);
    if (m_file) {
        CloseHandle(m_file);
        if (!m_fileName.empty())
            DeleteFile(m_fileName.c_str());
    }
    m_buffer = Fyil::ImageBuf();
    m_mapping = nullptr;
    m_file = nullptr;
}

int PvTempImage::LoadFromDisk()
{
    return 0;
}

int PvTempImage::UnLoadFromDisk()
{
    return 0;
}

bool PvTempImage::BuildOverviewImageByGDIPlus()
{
    return false;
}
