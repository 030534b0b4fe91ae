/*
 * Opens a picture through GDAL, reports its size, layout and palette size, and reads windows of it
 * into interleaved 8-bit rows. Both loaders end in one open call that sets m_dataset, the handle
 * the other methods work on; until it is set, the queries that test it give 0. A read goes from
 * the layout code to a band map, then through bounds checks and the choice of an overview to the
 * pixel transfer. The output size is both input and result, because a chosen overview can shrink
 * it.
 */
#include "PvCrtShims.h"
#include "PvGdalImageUtil.h"
#include "PvTempImage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gdal_priv.h>
#include <limits>
#include <vector>

namespace {

// Rows of a read are padded to 4 bytes; the stride must fit the 32-bit record and a read
// buffer stays below 4 GiB, so a file's dimensions cannot ask for more.
constexpr std::size_t kPvMaxReadBytes = std::numeric_limits<std::uint32_t>::max();

// Computes the padded row length and the total size, or returns false when either would pass the
// limit; stride and bytes count only after true.
bool pvReadLayout(int width, int height, int bands, std::size_t &stride, std::size_t &bytes)
{
    if (width <= 0 || height <= 0 || bands <= 0)
        return false;
    // Rounds up to a multiple of 4: 5 pixels of 3 bands take 15 bytes and get a stride of 16.
    stride = (std::size_t(width) * std::size_t(bands) + 3) / 4 * 4;
    // Dividing the limit by the height tests the product before it is formed, so the
    // multiplication below cannot wrap.
    if (stride > kPvMaxReadBytes || stride > kPvMaxReadBytes / std::size_t(height))
        return false;
    bytes = stride * std::size_t(height);
    return true;
}

} // namespace

bool MGdal::LoadImage(const char *path)
{
    m_dataset = pvOpenGdalImageFile(path);
    return m_dataset != nullptr;
}

bool MGdal::LoadImage(const wchar_t *path)
{
    m_dataset = nullptr;
    if (!path)
        return false;
    // A length of -1 makes the count include the terminating null, so even an empty path needs 1
    // byte.
    const int needed = WideCharToMultiByte(0, 0, path, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return false;
    std::vector<char> narrow(std::size_t(needed) + 1, '\0');
    if (WideCharToMultiByte(0, 0, path, -1, narrow.data(), needed + 1, nullptr, nullptr) <= 0)
        return false;
    return LoadImage(narrow.data());
}

void MGdal::Close()
{
    if (m_dataset)
        GDALClose(m_dataset);
    m_dataset = nullptr;
}

int MGdal::GetWidth() const
{
    return m_dataset ? GDALGetRasterXSize(m_dataset) : 0;
}

int MGdal::GetHeight() const
{
    return m_dataset ? GDALGetRasterYSize(m_dataset) : 0;
}

PvImageType MGdal::GetImageType() const
{
    return pvGdalImageType(m_dataset);
}

int MGdal::GetPerPixelByte() const
{
    return pvImageTypeBytesPerPixel(GetImageType());
}

unsigned long long MGdal::GetImageSize() const
{
    // Each factor is widened first, since the product can pass 32 bits: 50000 × 50000 × 3 is 7.5
    // billion.
    return static_cast<unsigned long long>(GetWidth())
           * static_cast<unsigned long long>(GetHeight())
           * static_cast<unsigned long long>(GetPerPixelByte());
}

int MGdal::GetPalSize() const
{
    if (!m_dataset || GDALGetRasterCount(m_dataset) < 1)
        return 0;
    GDALRasterBandH band = GDALGetRasterBand(m_dataset, 1);
    // A grey band is given a full 256-entry block of 1036 bytes, whether or not the file has a
    // colour table.
    if (GDALGetRasterColorInterpretation(band) == GCI_GrayIndex)
        return int(colorPaletteBytes(256));
    GDALColorTableH table = GDALGetRasterColorTable(band);
    if (!table)
        return 0;
    // The palette block holds 256 entries at most, whatever the file's table declares.
    const int count = std::min(std::max(GDALGetColorEntryCount(table), 0), 256);
    return int(colorPaletteBytes(std::uint32_t(count)));
}

int MGdal::GetOverviewCount() const
{
    if (!m_dataset || GDALGetRasterCount(m_dataset) < 1)
        return 0;
    return GDALGetOverviewCount(GDALGetRasterBand(m_dataset, 1));
}

int MGdal::RasterIO(int x, int y, int width, int height, std::uint8_t *&buffer, int &outWidth,
                    int &outHeight)
{
    const PvImageType type = GetImageType();
    int bandCount = 0;
    const int *bandMap = pvImageTypeBandMap(type, bandCount);
    // With no band map nothing is read: the layout code is returned, and buffer and sizes stay as
    // they were.
    if (!bandMap)
        return type;
    return RasterIO(x, y, width, height, buffer, outWidth, outHeight, bandCount, bandMap, type);
}

// Returns the caller's type unchanged on success and -1 on failure. A buffer passed in must hold
// the padded rows of the requested output size; a null one is allocated here.
int MGdal::RasterIO(int x, int y, int width, int height, std::uint8_t *&buffer, int &outWidth,
                    int &outHeight, int bandCount, const int *bandMap, int type)
{
    if (!m_dataset || !bandMap || bandCount < 1 || bandCount > 4)
        return -1;
    const int rasterWidth = GDALGetRasterXSize(m_dataset);
    const int rasterHeight = GDALGetRasterYSize(m_dataset);
    const int rasterBands = GDALGetRasterCount(m_dataset);
    // Subtracting from the raster size avoids overflow in x + width: at x 900 of 1000, a width of
    // 200 exceeds the remaining 100.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || width > rasterWidth - x
        || height > rasterHeight - y)
        return -1;
    for (int i = 0; i < bandCount; ++i) {
        if (bandMap[i] < 1 || bandMap[i] > rasterBands)
            return -1;
    }
    std::size_t stride = 0;
    std::size_t bytes = 0;
    if (!pvReadLayout(outWidth, outHeight, bandCount, stride, bytes))
        return -1;

    GDALRasterBandH first = GDALGetRasterBand(m_dataset, 1);
    int level = -1;
    int windowX = x, windowY = y, windowWidth = width, windowHeight = height;
    if (GDALGetOverviewCount(first) >= 1) {
        // GDAL rewrites the window into the overview's coordinates when it picks a level; -1 means
        // full resolution.
        level = GDALBandGetBestOverviewLevel2(GDALRasterBand::FromHandle(first), windowX, windowY,
                                              windowWidth, windowHeight, outWidth, outHeight,
                                              nullptr);
        // The overview's own window is read at its size; one larger than the caller's buffer
        // is read into the requested size instead.
        if (level >= 0 && windowWidth <= outWidth && windowHeight <= outHeight) {
            outWidth = windowWidth;
            outHeight = windowHeight;
            // The stride follows the reduced width, so rows are packed more tightly than the
            // caller's requested size suggests; use the returned outWidth to find them.
            if (!pvReadLayout(outWidth, outHeight, bandCount, stride, bytes))
                return -1;
        }
    }

    // The block comes from calloc and belongs to the caller, even when the read afterwards fails.
    if (!buffer) {
        buffer = static_cast<std::uint8_t *>(std::calloc(bytes, 1));
        if (!buffer)
            return -1;
    }

    // Samples are interleaved by pixel: with 3 bands, the second sample of pixel 2 lies at byte 2
    // × 3 + 1 = 7 of its row.
    const GSpacing pixelSpace = bandCount;
    const GSpacing lineSpace = GSpacing(stride);
    CPLErr error = CE_None;
    if (GDALGetOverviewCount(first) < 1) {
        error = GDALDatasetRasterIOEx(m_dataset, GF_Read, x, y, width, height, buffer, outWidth,
                                      outHeight, GDT_Byte, bandCount, const_cast<int *>(bandMap),
                                      pixelSpace, lineSpace, 1, nullptr);
    } else {
        // The level found on band 1 is applied to each mapped band, and buffer + i puts each band
        // in its own slot of the pixel.
        for (int i = 0; i < bandCount && error == CE_None; ++i) {
            GDALRasterBandH band = GDALGetRasterBand(m_dataset, bandMap[i]);
            if (level >= 0)
                band = GDALGetOverview(band, level);
            if (!band) {
                error = CE_Failure;
                break;
            }
            const int readX = level >= 0 ? windowX : x;
            const int readY = level >= 0 ? windowY : y;
            const int readWidth = level >= 0 ? windowWidth : width;
            const int readHeight = level >= 0 ? windowHeight : height;
            error = GDALRasterIOEx(band, GF_Read, readX, readY, readWidth, readHeight, buffer + i,
                                   outWidth, outHeight, GDT_Byte, pixelSpace, lineSpace, nullptr);
        }
    }
    return error == CE_None ? type : -1;
}
