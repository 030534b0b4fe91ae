#include "PvGdalImageUtil.h"

#include "PvCrtShims.h"
#include "PvImageFileCheck.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The drivers an image file may be read by; everything else GDAL knows (virtual file systems,
// network and database drivers, raw formats that accept any file) stays out of reach of a path
// taken from a drawing. ECW is listed so that its narrow-name retry works where the driver is
// installed.
const char *const kPvImageDrivers[] = {"PNG",         "JPEG", "GTiff", "BMP",  "GIF",
                                       "JP2OpenJPEG", "TGA",  "ECW",   nullptr};

// A name GDAL would route to a virtual file system or a network reader.
bool pvIsVirtualGdalName(const char *name)
{
    return std::strncmp(name, "/vsi", 4) == 0 || std::strstr(name, "://") != nullptr;
}

bool pvIsRegularFile(const char *name)
{
    struct stat info;
    return stat(name, &info) == 0 && S_ISREG(info.st_mode);
}

// A block the decoders may be asked for is never refused below this size, whatever the image.
constexpr std::uint64_t kPvBlockFloorBytes = std::uint64_t(64) << 20;
// Nor held above this one: the largest read the loader makes.
constexpr std::uint64_t kPvBlockCeilingBytes = std::numeric_limits<std::uint32_t>::max();

// Whether every band's block is one a read may hold. GDAL allocates a block whole on the first
// read of it, and a file may claim tiles of billions of cells for a few bytes of data: a block
// larger than the floor may not reach past the picture, nor be larger than the ceiling.
bool pvBlocksFit(GDALDatasetH dataset)
{
    const int width = GDALGetRasterXSize(dataset);
    const int height = GDALGetRasterYSize(dataset);
    for (int i = 1; i <= GDALGetRasterCount(dataset); ++i) {
        GDALRasterBandH band = GDALGetRasterBand(dataset, i);
        int blockWidth = 0;
        int blockHeight = 0;
        GDALGetBlockSize(band, &blockWidth, &blockHeight);
        const int typeBytes = GDALGetDataTypeSizeBytes(GDALGetRasterDataType(band));
        if (blockWidth <= 0 || blockHeight <= 0 || typeBytes <= 0)
            return false;
        // At most 2^62 cells: the cells are compared, not their bytes, which may not fit.
        const std::uint64_t cells = std::uint64_t(blockWidth) * std::uint64_t(blockHeight);
        if (cells > kPvBlockCeilingBytes / std::uint64_t(typeBytes))
            return false;
        const std::uint64_t bytes = cells * std::uint64_t(typeBytes);
        if (bytes > kPvBlockFloorBytes && (blockWidth > width || blockHeight > height))
            return false;
    }
    return true;
}

} // namespace

void pvRegisterGdalDrivers()
{
    GDALAllRegister();
    CPLSetConfigOption("PV_GDAL_CACHEPATH", "YES");
    CPLSetConfigOption("BUILD_OVERVIEW_FORCEUPDATE", "NO");
    CPLSetConfigOption("GDAL_CACHEMAX", "209715200");
}

GDALDatasetH pvOpenGdalImageFile(const char *utf8Path)
{
    if (!utf8Path || !*utf8Path || pvIsVirtualGdalName(utf8Path) || !pvIsRegularFile(utf8Path)
        || !pvJpeg2000BoxesFit(utf8Path))
        return nullptr;
    GDALDatasetH dataset = GDALOpenEx(utf8Path, GDAL_OF_RASTER | GDAL_OF_READONLY, kPvImageDrivers,
                                      nullptr, nullptr);
    if (dataset && !pvBlocksFit(dataset)) {
        GDALClose(dataset);
        return nullptr;
    }
    return dataset;
}

PvImageType pvGdalImageType(GDALDatasetH dataset)
{
    if (!dataset)
        return kPvImageNone;
    const int bands = GDALGetRasterCount(dataset);
    if (bands < 1)
        return kPvImageNone;
    const GDALColorInterp interp = GDALGetRasterColorInterpretation(GDALGetRasterBand(dataset, 1));
    const bool palette = interp == GCI_PaletteIndex;
    switch (bands) {
    case 4:
        return palette ? kPvImagePalette : kPvImageRGBA;
    case 3:
        return palette ? kPvImagePalette : kPvImageRGB;
    case 1:
        if (palette)
            return kPvImagePalette;
        return interp == GCI_GrayIndex ? kPvImageGrey : kPvImageNone;
    default:
        return palette ? kPvImagePalette : kPvImageNone;
    }
}

GDALDatasetH OpenImageFileByGDAL(FyString &path, GDALAccess /*access*/)
{
    // Every open is read-only whatever the caller asks.
    CPLSetConfigOption("GDAL_FILENAME_IS_UTF8", "YES");
    char *utf8 = CPLRecodeFromWChar(path.c_str(), CPL_ENC_UCS2, CPL_ENC_UTF8);
    GDALDatasetH dataset = utf8 ? pvOpenGdalImageFile(utf8) : nullptr;
    VSIFree(utf8);
    if (!dataset)
        return nullptr;

    const char *driver = GDALGetDriverShortName(GDALGetDatasetDriver(dataset));
    if (!driver || std::strcmp(driver, "ECW") != 0)
        return dataset;

    // The ECW reader takes its names in the narrow code page rather than UTF-8.
    GDALClose(dataset);
    CPLSetConfigOption("GDAL_FILENAME_IS_UTF8", "NO");
    if (!path.ansi())
        path.syncAnsi(0);
    return pvOpenGdalImageFile(path.ansi());
}

int pvImageTypeBytesPerPixel(int type)
{
    switch (type) {
    case kPvImageRGB:
        return 3;
    case kPvImageRGBA:
        return 4;
    case kPvImagePalette:
    case kPvImageGrey:
        return 1;
    default:
        return 0;
    }
}

const int *pvImageTypeBandMap(int type, int &count)
{
    static const int kRgb[] = {3, 2, 1, 4};
    static const int kIndex[] = {1};
    count = pvImageTypeBytesPerPixel(type);
    if (count == 0)
        return nullptr;
    return count == 1 ? kIndex : kRgb;
}

FyString getFileType(const FyString &path)
{
    const std::wstring &text = path.wstr();
    const std::size_t slash = text.find_last_of(L"/\\");
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    const std::size_t dot = text.rfind(L'.');
    if (dot == std::wstring::npos || dot < nameStart)
        return FyString();
    std::vector<wchar_t> extension(text.begin() + std::ptrdiff_t(dot) + 1, text.end());
    extension.push_back(L'\0');
    _wcsupr(extension.data());
    return FyString(extension.data());
}
