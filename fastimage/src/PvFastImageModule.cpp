// The entry of the raster image loader.

#include "PvFastImageModule.h"

#include "PvDbGdalImage.h"
#include "PvGdalCacheMgr.h"
#include "PvGdalImageUtil.h"
#include "PvGdalOverview.h"
#include "PvKernel32.h"

#include <cpl_conv.h>
#include <gdal.h>

namespace {

// The one factory of the module, made on first request.
CGDALFactory *g_gdalFactory = nullptr;

// The version record GetVersionExW fills on Windows; the base layer declares it opaque.
struct VersionInfo
{
    DWORD size;
    DWORD major;
    DWORD minor;
    DWORD build;
    DWORD platform;
    wchar_t servicePack[128];
};

} // namespace

Fyil::Image *CGDALFactory::CreateImage(unsigned int)
{
    return new PvDbGdalImage;
}

Fyil::Image *CGDALFactory::CreateImage(unsigned char *, long, int)
{
    // Images are always read from their files; the data block is not decoded.
    return new PvDbGdalImage;
}

void CGDALFactory::DestoryImage(Fyil::Image *&image)
{
    if (!image)
        return;
    delete image;
    image = nullptr;
}

void CGDALFactory::setCtxRootKey(const wchar_t *rootKey)
{
    pvGdalCacheMgr().setRootKey(rootKey);
    updateCacheDir();
}

extern "C" PvRasterImageFactory *getRasterImageFactory()
{
    if (!g_gdalFactory)
        g_gdalFactory = new CGDALFactory;
    return g_gdalFactory;
}

extern "C" void releaseImageFactory()
{
    delete g_gdalFactory;
    g_gdalFactory = nullptr;
}

void ktutilARGBToRGBQUAD(tagRGBQUAD &, unsigned) {}

bool isWin7PlusSystem()
{
    VersionInfo info = {};
    info.size = sizeof(info);
    if (!GetVersionExW(reinterpret_cast<tagOSVERSIONINFOW *>(&info)))
        return false;
    return info.major >= 6 && info.minor != 0;
}

extern "C" void _init_FastImage()
{
    pvRegisterGdalDrivers();
}

extern "C" void _uninit_FastImage()
{
    CPLSetConfigOption("PV_GDAL_TERM", "YES");
    PvCachingThread::releaseInstance();
    if (PvImageThreadPool::m_sThreadPool) {
        delete PvImageThreadPool::m_sThreadPool;
        PvImageThreadPool::m_sThreadPool = nullptr;
    }
    // GDAL's driver manager stays: the module unloads when the process exits, after GDAL's own
    // static state is gone, and the database and the outside image library read images through
    // the same GDAL until then. GDAL tears itself down when its library unloads.
    releaseImageFactory();
}
