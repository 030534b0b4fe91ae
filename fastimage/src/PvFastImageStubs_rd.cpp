// Minimal stand-ins for the image's loading, sizes and classification, so that the reads and
// their tests link before the owners' versions land. The integrator removes this file then.

#include "PvDbGdalImage.h"
#include "PvGdalImageUtil.h"
#include "PvTempImage.h"

#include <cwctype>

PvDbGdalImage::ProgressHandler PvDbGdalImage::m_pProgressHandler = nullptr;

// The image owns its open dataset and closes it here; a null handle means there is nothing to
// close.
PvDbGdalImage::~PvDbGdalImage()
{
    if (m_dataset)
        GDALClose(m_dataset);
}

// Returns 0 when the file opens and 503 when GDAL yields no dataset. Both flags are ignored.
int PvDbGdalImage::loadPic(const FyString &path, bool, bool)
{
    // GDAL can open a file only through a registered driver, so this comes before the open;
    // repeating it on later loads does no harm.
    GDALAllRegister();
    // A reload replaces the handle, so the previous dataset is closed first or it would leak.
    if (m_dataset)
        GDALClose(m_dataset);
    m_path = path;
    std::string narrow;
    for (wchar_t c : path.wstr())
        narrow.push_back(char(c));
    // A failed open stores null over the closed handle, which keeps the destructor from closing it
    // twice and makes width and height return 0.
    m_dataset = GDALOpenEx(narrow.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr,
                           nullptr);
    return m_dataset ? 0 : 503;
}

int PvDbGdalImage::colorDepth() const
{
    return 24;
}

bool PvDbGdalImage::copy(const Fyil::Image *)
{
    return false;
}

int PvDbGdalImage::imageType() const
{
    return 0;
}

unsigned long long PvDbGdalImage::getImageSize() const
{
    return 0;
}

long PvDbGdalImage::height() const
{
    return m_dataset ? GDALGetRasterYSize(m_dataset) : 0;
}

long PvDbGdalImage::width() const
{
    return m_dataset ? GDALGetRasterXSize(m_dataset) : 0;
}

double PvDbGdalImage::xResolution() const
{
    return 96;
}

double PvDbGdalImage::yResolution() const
{
    return 96;
}

void PvDbGdalImage::checkAndSetImageBkAndFrClr(tagRGBQUAD, tagRGBQUAD) {}

bool PvDbGdalImage::buildOverView()
{
    return false;
}

Fyil::Image::ProgressHandler PvDbGdalImage::setLoadProgressHandler(ProgressHandler)
{
    return nullptr;
}

bool PvDbGdalImage::lockImage(const FyString &)
{
    return false;
}

bool PvDbGdalImage::unlockImage()
{
    return false;
}

int PvDbGdalImage::notifyOverviewHasBuild()
{
    return 0;
}

PvImageType PvDbGdalImage::GetImageType() const
{
    return pvGdalImageType(m_dataset);
}
