// Overview building through GDAL, the factor lists, the shared image context, and the image
// thread pool and caching thread, which accept work and run none.

#include "PvGdalOverview.h"

#include "PvFileSystem.h"
#include "PvGdalCacheMgr.h"
#include "PvGdalImageUtil.h"

#include <algorithm>
#include <climits>
#include <cpl_error.h>
#include <cstdint>
#include <string>

// ---- The module's shared objects, built at load in this order ---------------------------------

namespace {
// These are destroyed in the reverse of this order, so the collector goes before the cache manager
// and the image context goes last.
PvImpRIMultiThreadCtx s_RIMultiThreadCtx;
PvGdalCacheMgr s_pvGdalCacheMgr;
PvSimpleCacheGcMgr s_pvGdalCacheGcMgr;
} // namespace

PvImpRIMultiThreadCtx &pvRIMultThreadCtx()
{
    return s_RIMultiThreadCtx;
}

PvGdalCacheMgr &pvGdalCacheMgr()
{
    return s_pvGdalCacheMgr;
}

PvSimpleCacheGcMgr &pvGdalCacheGcMgr()
{
    return s_pvGdalCacheGcMgr;
}

// Refreshes the cache directory alone; buildOverview refreshes the search path as well before it
// builds.
void updateCacheDir()
{
    s_pvGdalCacheMgr.updateCachePath();
}

// ---- Level tables -----------------------------------------------------------------------------

namespace {

constexpr int kOverviewMaxLevels = 26;
constexpr int kOverviewJpgLevels = 8;
// Levels from this one on are never built.
constexpr int kOverviewLevelLimit = 16384;

// Entry i holds 2 to the power i + 1, so the table starts at 2 and ends at 67108864. It stays zero
// until initMaxLevelRef has run, which is why each function here that reads it calls that first.
int s_maxLevelRef[kOverviewMaxLevels] = {};
int s_maxLevelCount = 0;
// Starts at 1, not 2: entry i holds 2 to the power i, one step behind the same index of
// s_maxLevelRef.
const int s_jpgLevelRef[kOverviewJpgLevels] = {1, 2, 4, 8, 16, 32, 64, 128};

const char *const kResampleNames[] = {"NEAR", "AVER", "GAUSS", "MODE", "CUBIC", "END"};
// Leaves out the closing END entry, so resampleMethod never hands it out as a method name.
constexpr int kResampleCount = 5;

// The overview file GDAL writes beside an image opened read-only.
FyString overviewFileOfImage(const FyString &imagePath)
{
    // The suffix is added to the whole name: photo.tif gives photo.tif.ovr. An empty path gives a
    // bare .ovr, which buildOverview refuses to record.
    return FyString(imagePath.wstr() + L".ovr");
}

} // namespace

// Fills the table on the first call; later calls return the stored count. The factor is held in 64
// bits so that doubling it cannot overflow before it is compared with INT_MAX.
int PvOverviewUtil::initMaxLevelRef()
{
    if (s_maxLevelCount > 0)
        return s_maxLevelCount;
    int filled = 0;
    std::int64_t factor = 2;
    while (filled < kOverviewMaxLevels && factor <= INT_MAX) {
        s_maxLevelRef[filled++] = int(factor);
        factor *= 2;
    }
    s_maxLevelCount = filled;
    return s_maxLevelCount;
}

const int *PvOverviewUtil::maxLevelRef(int &count)
{
    count = initMaxLevelRef();
    return s_maxLevelRef;
}

const int *PvOverviewUtil::jpgLevelRef(int &count)
{
    count = kOverviewJpgLevels;
    return s_jpgLevelRef;
}

int PvOverviewUtil::strategyToDecideLevelCount(int)
{
    // The strategy makes no difference to the count. defaultOverviewPanList reads this many
    // entries from either table and the JPEG one has exactly 8, so a larger value here would read
    // past its end.
    return 8;
}

// Picks one factor from the number of blocks the picture covers. On failure level is left at 0,
// which rebuildOverview takes as nothing to build.
bool PvOverviewUtil::calBuildOverViewList(int &level, int width, int height, int blockWidth,
                                          int blockHeight)
{
    level = 0;
    if (width < 1 || height < 1 || blockWidth < 1 || blockHeight < 1)
        return false;
    const int count = initMaxLevelRef();
    // The block side is the shorter one and counts as at least 64, so images stored in strips one
    // row high do not produce a huge block count.
    const double m = double(std::max(std::min(blockWidth, blockHeight), 64));
    const std::uint64_t n = std::uint64_t(double(width) * double(height) / (m * m));
    int bits = 0;
    // Counts the binary digits of n. A 4096 by 4096 picture with 256 by 256 blocks gives n = 256,
    // so 9 digits, and entry 9 is the factor 1024. A picture smaller than one block gives n = 0
    // and the factor 2.
    for (std::uint64_t rest = n; rest != 0; rest >>= 1)
        ++bits;
    // The digit count is used as an index, so it has to stay below the table's length.
    if (bits >= count)
        return false;
    level = s_maxLevelRef[bits];
    return true;
}

// Replaces the list with 2 to 256 for the default strategy, or with 1 to 128 for any other. The
// dataset is not consulted.
void PvOverviewUtil::defaultOverviewPanList(std::vector<int> &list, GDALDatasetH, int strategy)
{
    list.clear();
    initMaxLevelRef();
    const int *source = strategy == kCacheStrategyDefault ? s_maxLevelRef : s_jpgLevelRef;
    const int wanted = strategyToDecideLevelCount(strategy);
    for (int i = 0; i < wanted; ++i)
        list.push_back(source[i]);
}

// Adds to out without clearing it. Factors that are zero, negative or already in existing are
// skipped, but a factor repeated in wanted is added each time.
void PvOverviewUtil::newOverviewPanList(std::vector<int> &out, const std::vector<int> &existing,
                                        const std::vector<int> &wanted)
{
    for (int factor : wanted)
        if (factor > 0 && findInArray(factor, existing) < 0)
            out.push_back(factor);
}

void PvOverviewUtil::appendOverviewPanList(std::vector<int> &out, const std::vector<int> &source)
{
    out.insert(out.end(), source.begin(), source.end());
}

void PvOverviewUtil::sortArrary(std::vector<int> &list)
{
    if (list.size() >= 2)
        std::sort(list.begin(), list.end());
}

// Returns the position of the first match, or -1. The list need not be sorted.
int PvOverviewUtil::findInArray(int value, const std::vector<int> &list)
{
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : int(it - list.begin());
}

// The base 2 logarithm rounded down: 8 gives 3, 5 gives 2, and 1, zero or a negative number gives
// 0.
int PvOverviewUtil::powerIndex(int n)
{
    int power = 0;
    for (unsigned rest = n > 0 ? unsigned(n) : 0u; rest > 1; rest >>= 1)
        ++power;
    return power;
}

// Turns one requested factor into the list to build: the factor itself and up to three larger
// powers of two. An empty result tells rebuildOverview that there is nothing to do, as when the
// level is out of range and the list came in empty.
void PvOverviewUtil::adjustOverviewLevel(int level, std::vector<int> &list,
                                         const cacheOverviewInfo *record)
{
    // A factor must be positive; large ones would leave overviews of a few pixels.
    if (level < 1 || level >= kOverviewLevelLimit)
        return;
    const int count = initMaxLevelRef();
    const int p = powerIndex(level);
    list.push_back(level);
    if (!record) {
        // Entry p is already the next power of two above the level, because the table starts at 2.
        // Level 8 has p = 3 and gives 8, 16, 32, 64; level 5 has p = 2 and gives 5, 8, 16, 32.
        for (int i = p; i < p + 3 && i < count; ++i)
            list.push_back(s_maxLevelRef[i]);
        return;
    }
    // The requested factor is already recorded as built, so the list is emptied, along with
    // anything the caller had put in it.
    if (findInArray(level, record->factors) >= 0) {
        list.clear();
        return;
    }
    // Counts the factors added, not the ones looked at, so recorded factors are passed over
    // without using up the three places.
    int added = 0;
    for (int i = p + 1; i < count && added < 3; ++i) {
        if (findInArray(s_maxLevelRef[i], record->factors) >= 0)
            continue;
        list.push_back(s_maxLevelRef[i]);
        ++added;
    }
}

// ---- Build context ----------------------------------------------------------------------------

void PvGdalOverviewCtx::setImagePath(const FyString &path)
{
    m_path.dropAnsi();
    m_path = path;
}

FyString PvGdalOverviewCtx::imagePath() const
{
    return m_path;
}

// Gives null for a number outside 0 to 4 instead of reading beyond the names.
const char *PvGdalOverviewCtx::resampleMethod(int method)
{
    return method >= 0 && method < kResampleCount ? kResampleNames[method] : nullptr;
}

const char *PvGdalOverviewCtx::resampleMethodMark() const
{
    return resampleMethod(m_method);
}

// ---- Builder ----------------------------------------------------------------------------------

bool PvGdalOverview::buildOverview(const PvGdalOverviewCtx &context,
                                   const std::vector<int> &factors)
{
    // The cache paths are refreshed before the arguments are checked, so even a call with no
    // factors, which succeeds without building, brings them up to date.
    PvGdalCacheMgr &cache = pvGdalCacheMgr();
    cache.updateCachePath();
    cache.updateCacheSearchPath();
    if (factors.empty())
        return true;
    if (!context.dataset() || factors.size() > std::size_t(INT_MAX))
        return false;
    // One factor below 1 rejects the whole list before GDAL is called, so no part of it is built.
    for (int factor : factors)
        if (factor < 1)
            return false;

    PvOverviewUtil::initMaxLevelRef();
    std::string text;
    for (int factor : factors)
        text += std::to_string(factor) + "\t";
    CPLDebug("PvFastImage", "building overviews %s", text.c_str());

    // The overview file is the module's own only when this build made it.
    const FyString overviewFile = overviewFileOfImage(context.imagePath());
    // Has to be asked before the build, since afterwards a file that was already there looks the
    // same as a new one. Files recorded here become open to deletion by the collector, so an
    // overview file that came with the image must not be among them.
    const bool existed = PvFileSystem::isFileExisting(overviewFile.c_str());
    std::vector<int> levels = factors;
    // A band count of 0 with a null band list means all bands to GDAL.
    const bool built = GDALBuildOverviews(context.dataset(), context.resampleMethodMark(),
                                          int(levels.size()), levels.data(), 0, nullptr,
                                          context.progress(), context.progressData())
                       == CE_None;
    // The build's result is not tested: a file that a failed build left behind is recorded too, so
    // that the collector can remove it.
    if (!context.imagePath().empty() && !existed
        && PvFileSystem::isFileExisting(overviewFile.c_str()))
        cache.recordCacheFile(overviewFile);

    // Runs after the new file is recorded, and after failed builds as well.
    pvGdalCacheGcMgr().gc();
    return built;
}

bool PvGdalOverview::buildOverview(const PvGdalOverviewCtx &context)
{
    return buildOverview(context, std::vector<int>{context.level()});
}

// Builds exactly the factors given, without looking at or updating the record that rebuildOverview
// keeps for the image.
bool PvGdalOverview::rebuildOverviewMulti(const PvGdalOverviewCtx &context,
                                          const std::vector<int> &factors)
{
    if (factors.empty())
        return true;
    return buildOverview(context, factors);
}

// Builds the context's level and some larger factors, leaving out what the image's record already
// lists. True also means that nothing needed building: a level of 0 or less, one too large, or one
// already recorded.
bool PvGdalOverview::rebuildOverview(const PvGdalOverviewCtx &context)
{
    if (context.level() <= 0)
        return true;
    PvGdalCacheMgr &cache = pvGdalCacheMgr();
    const int index = cache.getFileCacheInfo(context.imagePath());
    std::vector<int> list;
    if (index < 0) {
        PvOverviewUtil::adjustOverviewLevel(context.level(), list, nullptr);
        if (list.empty())
            return true;
        const bool built = buildOverview(context, list);
        cache.appendFileCacheInfo(context, list);
        return built;
    }

    bool modified = false;
    // The flag counts only when the check itself succeeds; if the file cannot be checked, the
    // record is taken as still valid.
    if (cache.isFileInfoModified(index, modified) && modified) {
        // The old overviews no longer match the file: they go, and so does their record.
        removeOverrview(context);
        // Cleared before the build, so that if the build fails the record does not claim factors
        // whose overviews were removed.
        cache.at(index).factors.clear();
        PvOverviewUtil::adjustOverviewLevel(context.level(), list, nullptr);
    } else {
        PvOverviewUtil::adjustOverviewLevel(context.level(), list, &cache.at(index));
    }
    if (list.empty())
        return true;
    const bool built = buildOverview(context, list);
    // The record gains the new factors only after success, so a failed level is tried again on the
    // next call.
    if (built)
        cache.updateFileCacheInfo(index, list);
    return built;
}

bool PvGdalOverview::removeOverrview(const PvGdalOverviewCtx &context)
{
    if (!context.dataset())
        return false;
    // Zero factors is GDAL's request to delete the existing overviews, here for all bands.
    return GDALBuildOverviews(context.dataset(), context.resampleMethodMark(), 0, nullptr, 0,
                              nullptr, nullptr, nullptr)
           == CE_None;
}

// ---- Shared image context ---------------------------------------------------------------------

PvImpRIMultiThreadCtx::~PvImpRIMultiThreadCtx()
{
    // The context owns its entries but not the images they point to.
    for (RIProcItemCtx *entry : m_entries)
        delete entry;
    m_entries.clear();
}

namespace {
// Holds the context's lock for a scope.
class RIContextLock
{
public:
    // Keeps the pointer it was given so that the destructor releases the same lock. A null lock
    // makes both steps do nothing.
    explicit RIContextLock(const PvLocker &locker) : m_lock(locker.lock())
    {
        if (m_lock)
            m_lock->lock();
    }

    ~RIContextLock()
    {
        if (m_lock)
            m_lock->unlock();
    }

    // A copy would unlock the same lock a second time.
    RIContextLock(const RIContextLock &) = delete;
    RIContextLock &operator=(const RIContextLock &) = delete;

private:
    PvLock *m_lock;
};
} // namespace

// Takes no lock itself; its callers already hold it. The pointer is good until checkOut or
// notifyGDALClear deletes the entry.
RIProcItemCtx *PvImpRIMultiThreadCtx::find(const FyString &path) const
{
    for (RIProcItemCtx *entry : m_entries)
        if (entry->path.length() == path.length() && entry->path == path)
            return entry;
    return nullptr;
}

// Registers an image as waiting for the overviews of a path. Returns true only for the image that
// creates the entry; later images on that path join it and get false, as does one already listed.
bool PvImpRIMultiThreadCtx::checkIn(Fyil::Image *image, const FyString &path)
{
    RIContextLock hold(m_locker);
    RIProcItemCtx *entry = find(path);
    if (!entry) {
        entry = new RIProcItemCtx;
        entry->path = path;
        entry->items.push_back(RIProcItem{true, image});
        m_entries.push_back(entry);
        return true;
    }
    for (const RIProcItem &item : entry->items)
        if (item.image == image)
            return false;
    entry->items.push_back(RIProcItem{true, image});
    return false;
}

// Ends the work on a path: tells the waiting images, then drops the entry, after which isInProcess
// is false and the next checkIn returns true again.
void PvImpRIMultiThreadCtx::checkOut(const FyString &path)
{
    RIContextLock hold(m_locker);
    RIProcItemCtx *entry = find(path);
    if (!entry)
        return;
    // The alive flag is read under the lock that notifyGDALImageDestory sets it under, so an image
    // already marked as gone is not called.
    for (const RIProcItem &item : entry->items)
        if (item.alive && item.image)
            item.image->notifyOverviewHasBuild();
    // The entry leaves the list before it is deleted, so the list never holds a dangling pointer.
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), entry), m_entries.end());
    delete entry;
}

void PvImpRIMultiThreadCtx::notifyGDALImageDestory(Fyil::Image *image)
{
    if (!image || m_entries.empty())
        return;
    RIContextLock hold(m_locker);
    RIProcItemCtx *entry = find(image->sourceFilePath());
    if (!entry)
        return;
    // The image is marked, not removed, and the entry stays: the path still counts as in process
    // until checkOut.
    for (RIProcItem &item : entry->items)
        if (item.image == image)
            item.alive = false;
}

void PvImpRIMultiThreadCtx::notifyGDALImageGoodbye(Fyil::Image *image)
{
    notifyGDALImageDestory(image);
}

// Drops every entry without notifying the images waiting in them.
void PvImpRIMultiThreadCtx::notifyGDALClear()
{
    RIContextLock hold(m_locker);
    // No job holds an entry on this platform, so the entries are freed with the list.
    for (RIProcItemCtx *entry : m_entries)
        delete entry;
    m_entries.clear();
}

// The answer holds for the moment of the call; another thread may change it once the lock is
// released.
bool PvImpRIMultiThreadCtx::isInProcess(const FyString &path) const
{
    RIContextLock hold(m_locker);
    return find(path) != nullptr;
}

void notifyGDALImageGoodbye(Fyil::Image *image)
{
    s_RIMultiThreadCtx.notifyGDALImageGoodbye(image);
}

void notifyGDALClear()
{
    s_RIMultiThreadCtx.notifyGDALClear();
}

// ---- The build job ----------------------------------------------------------------------------

unsigned cachingThreadProc(void *image)
{
    if (!image)
        return 0;
    Fyil::Image *source = static_cast<Fyil::Image *>(image);
    // A local copy, because OpenImageFileByGDAL takes the path by reference and may fill in its
    // narrow form.
    FyString path = source->sourceFilePath();
    GDALDatasetH dataset = OpenImageFileByGDAL(path, GA_ReadOnly);
    if (!dataset)
        return 0;
    std::vector<int> factors;
    // The default strategy gives the factors 2 to 256, whatever the size of the image.
    PvOverviewUtil::defaultOverviewPanList(factors, dataset, kCacheStrategyDefault);
    // Images of colour depth 1 are averaged, and others take the nearest pixel.
    const PvGdalOverviewCtx context(
            dataset, source->colorDepth() == 1 ? kResampleAver : kResampleNear, nullptr, path);
    PvGdalOverview().rebuildOverviewMulti(context, factors);
    // Reached whether or not the build succeeded, so the waiting images are notified in both
    // cases.
    s_RIMultiThreadCtx.checkOut(path);
    GDALClose(dataset);
    return 0;
}

// ---- Thread pool and caching thread: they run nothing on this platform ------------------------

PvImageThreadPool *PvImageThreadPool::m_sThreadPool = nullptr;

PvImageThreadPool::PvImageThreadPool(int) {}

PvImageThreadPool::~PvImageThreadPool() {}

// The job is dropped without being run, so a caller must not wait for its result.
void PvImageThreadPool::Call(Job, void *) {}

void PvImageThreadPool::AdjustSize(int) {}

unsigned PvImageThreadPool::cachingThreadProc(void *)
{
    return 0;
}

PvCachingThread *PvCachingThread::sPvCachingThread = nullptr;

// Created on first use and kept until releaseInstance, after which the next call makes a new
// object.
PvCachingThread *PvCachingThread::instance()
{
    if (!sPvCachingThread)
        sPvCachingThread = new PvCachingThread;
    return sPvCachingThread;
}

void PvCachingThread::releaseInstance()
{
    // Deleting null is harmless, so this may be called before instance or twice in a row. Pointers
    // obtained earlier from instance are invalid afterwards.
    delete sPvCachingThread;
    sPvCachingThread = nullptr;
}

void PvCachingThread::startThread(Fyil::Image *) {}

void PvCachingThread::stopThread() {}
