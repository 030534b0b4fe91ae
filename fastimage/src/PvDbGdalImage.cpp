/*
 * Opens a raster file through GDAL and keeps the state that drawing needs: which dataset serves
 * overviews, which reduced copy fills in until they exist, and which palette entry is the ink of a
 * two-colour picture. loadPic comes first, since it sets the path, the datasets, the lock and the
 * overview flag that the other steps read. drawBeforeOverviewBuild then prepares a reduced copy
 * and queues cachingThreadProc on a shared pool through buildOverView, and notifyOverviewHasBuild
 * reopens the file and turns overviews on. Everything opened for one file is given back together
 * in releaseFileState, which a new load, a copy and the destructor share.
 */
#include "PvDbGdalImage.h"

#include "PvGdalCacheMgr.h"
#include "PvGdalImageUtil.h"
#include "PvGdalOverview.h"
#include "PvKernel32.h"
#include "PvTempImage.h"

#include <cmath>
#include <vector>

// Helpers of this file, named apart from those of the sources batched with it.
namespace {
namespace GdalImageLocal {

// Win32 open flags the file lock uses and the base layer does not name.
constexpr DWORD kFileShareRead = 1;
constexpr DWORD kFileAttributeNormal = 0x80;

// The pixel budget of a low-resolution copy (2560 × 2560).
constexpr int kLowDpiPixelBudget = 6553600;

// Edge of the square area the bitonal detection samples.
constexpr double kThumbnailEdge = 400.0;

// The outside image library's module and factory, found on first use.
HMODULE g_hRasterImageInstance = nullptr;
PvGetRasterImageFactoryProc g_pGetRasterImageFactory = nullptr;
PvRasterImageFactory *g_pCurRasterImageFactoy = nullptr;

// Band 1 speaks for the whole dataset. A null dataset, one without bands and a null band count as
// zero, so callers need no checks of their own before comparing the number.
int bandOneOverviewCount(GDALDatasetH dataset)
{
    if (!dataset || GDALGetRasterCount(dataset) < 1)
        return 0;
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    return band ? GDALGetOverviewCount(band) : 0;
}

void reportProgress(int percent)
{
    if (PvDbGdalImage::m_pProgressHandler)
        PvDbGdalImage::m_pProgressHandler(percent);
}

// Packs a colour as alpha, red, green, blue from the high byte down: red 0x12, green 0x34, blue
// 0x56 with alpha 0xFF gives 0xFF123456. The colour's own reserved byte is ignored; the alpha
// comes from the caller.
std::uint32_t opaque(tagRGBQUAD colour, std::uint32_t alpha)
{
    return (alpha << 24) | (std::uint32_t(colour.rgbRed) << 16)
           | (std::uint32_t(colour.rgbGreen) << 8) | std::uint32_t(colour.rgbBlue);
}

} // namespace GdalImageLocal
} // namespace

// Static, so one handler serves the images of the whole process and setting it through one image
// changes it for the others.
Fyil::Image::ProgressHandler PvDbGdalImage::m_pProgressHandler = nullptr;

// The module handle and the exported getter are kept after the first success, while the factory
// itself is asked for again on each call. Null comes back when the library or its export cannot be
// found; otherwise the caller owns the image and deletes it.
Fyil::Image *createCxImage()
{
    if (!GdalImageLocal::g_hRasterImageInstance) {
        // A library already in the process is taken as it is; LoadLibrary runs only when there is
        // none.
        GdalImageLocal::g_hRasterImageInstance = GetModuleHandle(L"PvCxImage.dll");
        if (!GdalImageLocal::g_hRasterImageInstance)
            GdalImageLocal::g_hRasterImageInstance = LoadLibrary(L"PvCxImage.dll");
    }
    if (!GdalImageLocal::g_pGetRasterImageFactory && GdalImageLocal::g_hRasterImageInstance)
        GdalImageLocal::g_pGetRasterImageFactory = reinterpret_cast<PvGetRasterImageFactoryProc>(
                GetProcAddress(GdalImageLocal::g_hRasterImageInstance, "getRasterImageFactory"));
    if (GdalImageLocal::g_pGetRasterImageFactory)
        GdalImageLocal::g_pCurRasterImageFactoy = GdalImageLocal::g_pGetRasterImageFactory();
    if (!GdalImageLocal::g_pCurRasterImageFactoy)
        return nullptr;
    return GdalImageLocal::g_pCurRasterImageFactoy->CreateImage(0);
}

PvDbGdalImage::~PvDbGdalImage()
{
    // The context is told while the datasets and helper images are still open, so this has to stay
    // ahead of releaseFileState.
    pvRIMultThreadCtx().notifyGDALImageDestory(this);
    releaseFileState();
    m_path.dropAnsi();
}

// Each pointer is cleared after its release, so a second run finds nothing to close twice. The
// path and the overview and ink flags are left alone; callers reset or overwrite those.
void PvDbGdalImage::releaseFileState()
{
    if (m_dataset)
        GDALClose(m_dataset);
    m_dataset = nullptr;
    if (m_overviewDataset)
        GDALClose(m_overviewDataset);
    m_overviewDataset = nullptr;
    delete m_secondary;
    m_secondary = nullptr;
    delete m_tempImage;
    m_tempImage = nullptr;
    unlockImage();
}

// Returns 0 on success and 503 when GDAL cannot open the file. The unnamed flag has no effect
// here. The display colours and the transparent index survive a second load, unlike the detected
// ink.
int PvDbGdalImage::loadPic(const FyString &path, bool, bool keepLocked)
{
    // A second load starts from nothing: the first file's datasets, secondary image, reduced
    // copy and detected colours belong to that file.
    if (m_dataset || m_overviewDataset || m_secondary || m_tempImage) {
        pvRIMultThreadCtx().notifyGDALImageDestory(this);
        releaseFileState();
        m_useOverviews = false;
        m_overviewBuildStarted = false;
        m_bitonalKnown = false;
        m_inkIsWhite = false;
        m_inkColour = 0xFF000000u;
        m_lastOverviewLevel = -1;
        m_status = 0;
    }

    m_path.dropAnsi();
    m_path = path;

    // Works from m_path, so it must follow the assignment above.
    initCxImage();
    pvGdalCacheMgr().updateCacheSearchPath();

    FyString openPath = m_path;
    m_dataset = OpenImageFileByGDAL(openPath, GA_ReadOnly);
    if (!m_dataset)
        return 503;

    // The lock covers the overview decision below and is dropped at the end unless the caller
    // wants to keep it.
    lockImage(m_path);

    // Overviews are used unless there are none, the context lists the file as in process, or a
    // TIFF has just one. A TIFF with one level therefore reads from the full image, while a TIFF
    // with three, or another type with one, uses its levels.
    const int overviews = GdalImageLocal::bandOneOverviewCount(m_dataset);
    if (overviews <= 0)
        m_useOverviews = false;
    else if (pvRIMultThreadCtx().isInProcess(m_path))
        m_useOverviews = false;
    else if (overviews == 1 && imageType() == Fyil::Image::kTiff)
        m_useOverviews = false;
    else
        m_useOverviews = true;

    if (!keepLocked)
        unlockImage();
    return 0;
}

// The four listed types are left to GDAL alone, and an existing secondary image is kept. When the
// outside library is missing or cannot load the file, m_secondary stays null and the getters fall
// back to their defaults: 24 bits, type 0 and 96 dots per inch.
void PvDbGdalImage::initCxImage()
{
    const FyString type = getFileType(m_path);
    if (type == L"GIF" || type == L"ECW" || type == L"JP2" || type == L"J2K" || m_secondary)
        return;
    m_secondary = createCxImage();
    if (m_secondary && m_secondary->loadPic(m_path, false, true) != 0) {
        delete m_secondary;
        m_secondary = nullptr;
    }
}

int PvDbGdalImage::colorDepth() const
{
    // With the default of 24 a picture is not taken for a one-bit one, so changeOverviewStrategy
    // skips its white-ink rule for it.
    return m_secondary ? m_secondary->colorDepth() : 24;
}

// Accepts another image of this class only. The reduced copy is not duplicated:
// drawBeforeOverviewBuild makes a new one for this image when it needs it.
bool PvDbGdalImage::copy(const Fyil::Image *source)
{
    if (!source || source->componentType() != 0)
        return false;
    const auto *other = dynamic_cast<const PvDbGdalImage *>(source);
    if (!other)
        return false;
    // Must come before the release below, which would otherwise close the very file that is to be
    // copied.
    if (other == this)
        return true;

    // Each image closes what it holds, so the copy opens the file again for its own datasets,
    // secondary image and lock rather than sharing the source's handles.
    pvRIMultThreadCtx().notifyGDALImageDestory(this);
    releaseFileState();
    m_path.dropAnsi();
    m_path = other->m_path;

    if (other->m_dataset) {
        FyString openPath = m_path;
        m_dataset = OpenImageFileByGDAL(openPath, GA_ReadOnly);
    }
    if (other->m_overviewDataset) {
        FyString openPath = m_path;
        m_overviewDataset = OpenImageFileByGDAL(openPath, GA_ReadOnly);
    }
    if (other->m_secondary)
        initCxImage();
    if (other->m_lock != INVALID_HANDLE_VALUE && other->m_lock != nullptr)
        lockImage(m_path);

    m_useOverviews = other->m_useOverviews;
    m_overviewBuildStarted = other->m_overviewBuildStarted;
    m_bitonalKnown = other->m_bitonalKnown;
    m_inkIsWhite = other->m_inkIsWhite;
    m_inkColour = other->m_inkColour;
    m_foreground = other->m_foreground;
    m_background = other->m_background;
    m_lastOverviewLevel = other->m_lastOverviewLevel;
    return true;
}

int PvDbGdalImage::imageType() const
{
    return m_secondary ? m_secondary->imageType() : 0;
}

// Counts pixels, not bytes. Both factors are widened before the product because 70000 × 70000 is
// 4,900,000,000, more than 32 bits hold.
unsigned long long PvDbGdalImage::getImageSize() const
{
    const long w = width();
    const long h = height();
    if (w <= 0 || h <= 0)
        return 0;
    return static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h);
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
    return m_secondary ? m_secondary->xResolution() : 96.0;
}

double PvDbGdalImage::yResolution() const
{
    return m_secondary ? m_secondary->yResolution() : 96.0;
}

// The ink is looked for until one detection succeeds; the two display colours are stored either
// way.
void PvDbGdalImage::checkAndSetImageBkAndFrClr(tagRGBQUAD background, tagRGBQUAD foreground)
{
    if (!m_bitonalKnown)
        detectInkColour();
    m_foreground = foreground;
    m_background = background;
}

// Finds which of two palette entries draws the ink by counting indices in a small copy. The early
// returns leave m_bitonalKnown false, so the next checkAndSetImageBkAndFrClr tries again.
void PvDbGdalImage::detectInkColour()
{
    const long w = width();
    const long h = height();
    if (w <= 0 || h <= 0)
        return;

    // Sample about 400 × 400 pixels whatever the image's size.
    const float scale = float(std::sqrt(double(w) * double(h)) / GdalImageLocal::kThumbnailEdge);
    long thumbWidth = w;
    long thumbHeight = h;
    // A 4000 × 1000 image has scale 2000 / 400 = 5 and is sampled at 800 × 200, which is 160,000
    // pixels. Smaller images keep their size.
    if (scale > 1.0f) {
        const double inverse = 1.0 / double(scale);
        thumbWidth = long(double(w) * inverse);
        thumbHeight = long(double(h) * inverse);
        // A very long strip can round to nothing: 1000000 × 5 has a scale of about 5.6, which
        // takes its height to 0.
        if (thumbWidth == 0)
            thumbWidth = 1;
        if (thumbHeight == 0)
            thumbHeight = 1;
    }

    PvTempImage *thumbnail =
            PvTempImage::CreateThumbnail(m_dataset, m_path, int(thumbWidth), int(thumbHeight));
    if (!thumbnail)
        return;
    const Fyil::ImageBuf &buffer = thumbnail->imageBuf();
    const bool indexed = thumbnail->type() == kPvImagePalette || thumbnail->type() == kPvImageGrey;
    if (!indexed || !buffer.palette || buffer.palette->Count < 2) {
        delete thumbnail;
        return;
    }

    // Index 0 counts down and other indices count up, so the sign tells which side is more
    // frequent.
    long long balance = 0;
    if (buffer.pixels && buffer.stride >= buffer.width) {
        for (std::uint32_t row = 0; row < buffer.height; ++row) {
            const std::uint8_t *line = buffer.pixels + std::size_t(row) * buffer.stride;
            for (std::uint32_t column = 0; column < buffer.width; ++column)
                balance += line[column] ? 1 : -1;
        }
    }
    // The ink is the less frequent of the two indices.
    const std::uint32_t *entries = colorPaletteEntries(buffer.palette);
    // With 150,000 ones and 10,000 zeros the balance is 140,000 and entry 0 is the ink. A tie, or
    // a sample without readable pixels, picks entry 1.
    m_inkColour = balance > 0 ? entries[0] : entries[1];
    m_inkIsWhite = m_inkColour == 0xFFFFFFFFu;
    m_bitonalKnown = true;
    delete thumbnail;
}

// Only queues the work and returns at once. The answer is also true when checkIn declines the
// file, so drawBeforeOverviewBuild marks the build as started and does not ask again.
bool PvDbGdalImage::buildOverView()
{
    if (!m_dataset)
        return false;
    pvGdalCacheMgr().updateCachePath();
    if (!pvRIMultThreadCtx().checkIn(this, m_path))
        return true;
    if (!PvImageThreadPool::m_sThreadPool)
        PvImageThreadPool::m_sThreadPool = new PvImageThreadPool(4);
    // The task gets this very image and reads its dataset and path on a pool thread, so the image
    // has to outlive the task.
    PvImageThreadPool::m_sThreadPool->Call(cachingThreadProc, this);
    return true;
}

// Hands back the former handler so that a caller can restore it afterwards.
Fyil::Image::ProgressHandler PvDbGdalImage::setLoadProgressHandler(ProgressHandler handler)
{
    const ProgressHandler previous = m_pProgressHandler;
    m_pProgressHandler = handler;
    return previous;
}

// Holds the file open for reading and shares only reading, so others can read it but not open it
// for writing or delete it. An earlier lock is released first, which keeps it to one handle.
bool PvDbGdalImage::lockImage(const FyString &path)
{
    unlockImage();
    m_lock = CreateFile(path.c_str(), GENERIC_READ, GdalImageLocal::kFileShareRead, nullptr,
                        OPEN_EXISTING, GdalImageLocal::kFileAttributeNormal, nullptr);
    // Folds null into the one value that means no lock.
    if (!m_lock)
        m_lock = INVALID_HANDLE_VALUE;
    return m_lock != INVALID_HANDLE_VALUE;
}

bool PvDbGdalImage::unlockImage()
{
    if (m_lock != INVALID_HANDLE_VALUE && m_lock != nullptr)
        CloseHandle(m_lock);
    m_lock = INVALID_HANDLE_VALUE;
    return true;
}

// Opens the file afresh to see the levels now on disk and returns their number. If that fails, the
// earlier overview dataset stays in use and the answer is 0.
int PvDbGdalImage::notifyOverviewHasBuild()
{
    FyString openPath = m_path;
    GDALDatasetH reopened = OpenImageFileByGDAL(openPath, GA_ReadOnly);
    if (!reopened)
        return 0;
    if (m_overviewDataset)
        GDALClose(m_overviewDataset);
    m_overviewDataset = reopened;
    const int overviews = GdalImageLocal::bandOneOverviewCount(reopened);
    if (overviews > 0)
        m_useOverviews = true;
    return overviews;
}

PvImageType PvDbGdalImage::GetImageType() const
{
    return pvGdalImageType(m_dataset);
}

// Gives the ink entry the foreground colour and the other entry the background, which becomes
// see-through when transparent is set.
void PvDbGdalImage::bitonalDisplayEnhanced(ColorPalette *palette, bool transparent) const
{
    if (!palette || palette->Count < 2)
        return;
    const std::uint32_t back = GdalImageLocal::opaque(m_background, transparent ? 0u : 0xFFu);
    const std::uint32_t fore = GdalImageLocal::opaque(m_foreground, 0xFFu);
    std::uint32_t *entries = colorPaletteEntries(palette);
    // With ink 0xFF000000 and a palette of black then white, entry 0 matches and takes the
    // foreground, and entry 1 takes the background.
    if (entries[0] != m_inkColour) {
        entries[0] = back;
        entries[1] = fore;
    } else {
        entries[0] = fore;
        entries[1] = back;
    }
}

void PvDbGdalImage::paletteDisplayEnhanced(ColorPalette *palette, bool transparent,
                                           bool bitonal) const
{
    if (bitonal) {
        bitonalDisplayEnhanced(palette, transparent);
        return;
    }
    // A negative index means that no colour is transparent, and one past the palette's count is
    // ignored rather than written.
    if (!palette || !transparent || m_transIndex < 0
        || std::uint32_t(m_transIndex) >= palette->Count)
        return;
    colorPaletteEntries(palette)[m_transIndex] = 0;
}

void PvDbGdalImage::bitnalColorMonitor(Fyil::Image *image) const
{
    if (!image)
        return;
    image->decreaseBpp(1, false, nullptr, 0);
    image->checkAndSetImageBkAndFrClr(m_background, m_foreground);
}

// One-bit images are averaged, because picking single pixels would lose thin lines; other depths
// and a null image use the nearest pixel.
int PvDbGdalImage::resampleMethod(const Fyil::Image *image)
{
    return image && image->colorDepth() == 1 ? kResampleAver : kResampleNear;
}

// Loads a reduced copy through a temporary file, which is deleted on both outcomes. The progress
// runs downward, 100, 70, 40, and reaches 0 only for a valid image. The caller deletes the result.
Fyil::Image *PvDbGdalImage::createLowDPICxImage(const FyString &path)
{
    Fyil::Image *image = createCxImage();
    if (!image)
        return nullptr;
    GdalImageLocal::reportProgress(100);
    GdalImageLocal::reportProgress(70);
    FyString temporary;
    if (image->createLowDPIImageFile(temporary, path, 0, 0, GdalImageLocal::kLowDpiPixelBudget)
        == 0) {
        if (!temporary.empty())
            DeleteFile(temporary.c_str());
        delete image;
        return nullptr;
    }
    GdalImageLocal::reportProgress(40);
    image->loadPic(temporary, true, false);
    // The load above asked for the full image and no lasting lock, so the file is no longer
    // wanted.
    DeleteFile(temporary.c_str());
    if (image->isValid())
        GdalImageLocal::reportProgress(0);
    return image;
}

// Builds a single level at factor 32 on the calling thread: 6400 × 3200 becomes 200 × 100.
bool PvDbGdalImage::buildLowDPIOverView() const
{
    if (!m_dataset)
        return false;
    const PvGdalOverviewCtx context(m_dataset, kResampleNear, GDALDummyProgress, m_path);
    return PvGdalOverview().rebuildOverviewMulti(context, std::vector<int>{32});
}

// Prepares what RasterIOAdapt reads from; the result is false on each path. The members it changes
// are mutable because drawing is const.
bool PvDbGdalImage::drawBeforeOverviewBuild() const
{
    if (!m_dataset)
        return false;
    // Zero stands for not judged yet, so the judgement is normally made once per loaded file.
    if (m_status == 0)
        m_status = PvTempImage::StatusJudgement(m_dataset, 4000, 4000);
    if (!m_useOverviews) {
        if (!m_tempImage)
            m_tempImage =
                    PvTempImage::CreateTempImage(m_dataset, m_path, 4000, 4000, m_status, true);
        // The flag keeps repeated draws from queueing the same build again.
        if (!(m_status & PvTempImage::kStatus2) && !m_overviewBuildStarted)
            m_overviewBuildStarted = const_cast<PvDbGdalImage *>(this)->buildOverView();
    } else {
        if (!m_tempImage && (m_status & PvTempImage::kStatus8))
            m_tempImage =
                    PvTempImage::CreateTempImage(m_dataset, m_path, 4000, 4000, m_status, true);
        // Without the reduced copy RasterIOAdapt goes straight to the dataset's overviews.
        if (m_status & PvTempImage::kStatus1) {
            delete m_tempImage;
            m_tempImage = nullptr;
        }
    }
    return false;
}

// Runs on a pool thread. It takes the reduction factors from the dataset itself and ends quietly
// with 0 when the image is of another class or has no dataset.
unsigned PvCachingThread::cachingThreadProc(Fyil::Image *image)
{
    const auto *gdalImage = dynamic_cast<const PvDbGdalImage *>(image);
    if (!gdalImage || !gdalImage->dataset())
        return 0;
    std::vector<int> factors;
    PvOverviewUtil::defaultOverviewPanList(factors, gdalImage->dataset(), kCacheStrategyDefault);
    const PvGdalOverviewCtx context(gdalImage->dataset(), kResampleNear, nullptr,
                                    gdalImage->sourceFilePath());
    PvGdalOverview().rebuildOverviewMulti(context, factors);
    return 0;
}
