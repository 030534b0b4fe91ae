// Stand-ins for the classification, thumbnail, overview, shared-context and reading functions
// that the GDAL image calls, until their own sources land. Delete this file then.

#include "PvDbGdalImage.h"
#include "PvGdalCacheMgr.h"
#include "PvGdalImageUtil.h"
#include "PvGdalOverview.h"
#include "PvTempImage.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cwctype>

PvImageType pvGdalImageType(GDALDatasetH dataset)
{
    if (!dataset)
        return kPvImageNone;
    const int bands = GDALGetRasterCount(dataset);
    if (bands == 3)
        return kPvImageRGB;
    if (bands == 4)
        return kPvImageRGBA;
    if (bands == 1) {
        GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
        if (GDALGetRasterColorTable(band))
            return kPvImagePalette;
        return kPvImageGrey;
    }
    return kPvImageNone;
}

GDALDatasetH OpenImageFileByGDAL(FyString &path, GDALAccess)
{
    static const char *const drivers[] = {"PNG", "JPEG",        "GTiff", "BMP",
                                          "GIF", "JP2OpenJPEG", "TGA",   nullptr};
    const QByteArray name = QString::fromStdWString(path.wstr()).toUtf8();
    if (name.isEmpty() || name.contains("/vsi") || name.contains("://"))
        return nullptr;
    return GDALOpenEx(name.constData(), GDAL_OF_RASTER | GDAL_OF_READONLY, drivers, nullptr,
                      nullptr);
}

FyString getFileType(const FyString &path)
{
    const std::wstring &text = path.wstr();
    const std::size_t slash = text.find_last_of(L'/');
    const std::size_t dot = text.find_last_of(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return FyString();
    std::wstring type = text.substr(dot + 1);
    for (wchar_t &c : type)
        c = wchar_t(std::towupper(c));
    return FyString(type);
}

PvTempImage::~PvTempImage()
{
    if (!m_pixelsBorrowed)
        std::free(m_buffer.pixels);
    std::free(m_buffer.palette);
}

PvTempImage *PvTempImage::CreateThumbnail(GDALDatasetH dataset, const FyString &, int width,
                                          int height)
{
    auto *thumbnail = new PvTempImage;
    thumbnail->m_type = -1;
    if (!dataset || width <= 0 || height <= 0 || GDALGetRasterCount(dataset) != 1)
        return thumbnail;
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    const std::uint32_t stride = (std::uint32_t(width) + 3u) & ~3u;
    auto *pixels = static_cast<std::uint8_t *>(std::calloc(std::size_t(stride) * height, 1));
    if (!pixels)
        return thumbnail;
    if (GDALRasterIO(band, GF_Read, 0, 0, GDALGetRasterXSize(dataset), GDALGetRasterYSize(dataset),
                     pixels, width, height, GDT_Byte, 1, int(stride))
        != CE_None) {
        std::free(pixels);
        return thumbnail;
    }
    GDALColorTableH table = GDALGetRasterColorTable(band);
    const int count = table ? std::min(GDALGetColorEntryCount(table), 256) : 256;
    auto *palette = static_cast<ColorPalette *>(std::calloc(colorPaletteBytes(count + 1), 1));
    palette->Count = std::uint32_t(count);
    for (int i = 0; i < count; ++i) {
        std::uint32_t argb = 0xFF000000u | (std::uint32_t(i) * 0x010101u);
        if (table) {
            const GDALColorEntry *entry = GDALGetColorEntry(table, i);
            argb = 0xFF000000u | (std::uint32_t(entry->c1) << 16) | (std::uint32_t(entry->c2) << 8)
                   | std::uint32_t(entry->c3);
        }
        colorPaletteEntries(palette)[i] = argb;
    }
    thumbnail->m_buffer.width = std::uint32_t(width);
    thumbnail->m_buffer.height = std::uint32_t(height);
    thumbnail->m_buffer.bytesPerPixel = 1;
    thumbnail->m_buffer.stride = stride;
    thumbnail->m_buffer.pixels = pixels;
    thumbnail->m_buffer.palette = palette;
    thumbnail->m_pixelsBorrowed = false;
    thumbnail->m_type = table ? kPvImagePalette : kPvImageGrey;
    return thumbnail;
}

PvTempImage *PvTempImage::CreateTempImage(GDALDatasetH, const FyString &, int, int, unsigned, bool)
{
    return nullptr;
}

unsigned PvTempImage::StatusJudgement(GDALDatasetH, int, int)
{
    return 0;
}

PvGdalCacheMgr &pvGdalCacheMgr()
{
    static PvGdalCacheMgr manager;
    return manager;
}

void PvGdalCacheMgr::updateCacheSearchPath() {}

void PvGdalCacheMgr::updateCachePath() {}

void PvGdalCacheMgr::setRootKey(const wchar_t *key)
{
    m_rootKey.dropAnsi();
    m_rootKey = FyString(key);
}

void updateCacheDir() {}

PvImpRIMultiThreadCtx::~PvImpRIMultiThreadCtx()
{
    for (RIProcItemCtx *entry : m_entries)
        delete entry;
}

bool PvImpRIMultiThreadCtx::checkIn(Fyil::Image *image, const FyString &path)
{
    for (RIProcItemCtx *entry : m_entries) {
        if (entry->path == path) {
            for (const RIProcItem &item : entry->items)
                if (item.image == image)
                    return false;
            entry->items.push_back(RIProcItem{true, image});
            return false;
        }
    }
    auto *entry = new RIProcItemCtx;
    entry->path = path;
    entry->items.push_back(RIProcItem{true, image});
    m_entries.push_back(entry);
    return true;
}

bool PvImpRIMultiThreadCtx::isInProcess(const FyString &path) const
{
    for (const RIProcItemCtx *entry : m_entries)
        if (entry->path == path)
            return true;
    return false;
}

void PvImpRIMultiThreadCtx::notifyGDALImageDestory(Fyil::Image *) {}

PvImpRIMultiThreadCtx &pvRIMultThreadCtx()
{
    static PvImpRIMultiThreadCtx context;
    return context;
}

PvImageThreadPool *PvImageThreadPool::m_sThreadPool = nullptr;

PvImageThreadPool::PvImageThreadPool(int) {}

PvImageThreadPool::~PvImageThreadPool() {}

void PvImageThreadPool::Call(Job, void *) {}

PvCachingThread *PvCachingThread::sPvCachingThread = nullptr;

void PvCachingThread::releaseInstance()
{
    delete sPvCachingThread;
    sPvCachingThread = nullptr;
}

unsigned cachingThreadProc(void *)
{
    return 0;
}

bool PvGdalOverview::rebuildOverviewMulti(const PvGdalOverviewCtx &, const std::vector<int> &)
{
    return false;
}

void PvOverviewUtil::defaultOverviewPanList(std::vector<int> &list, GDALDatasetH, int)
{
    list.clear();
}

int PvDbGdalImage::reSample(bool, bool, Fyil::ImageBuf &, unsigned long, unsigned long, long, long,
                            const KtGePoint2d &, const KtGePoint2d &, const KtGePoint2d &,
                            const KtArray<KtGePoint2d> *, double, double, double, unsigned)
{
    return 3;
}
