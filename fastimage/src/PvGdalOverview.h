#pragma once

// Overview building through GDAL: the factor lists, the build context, the builder with its
// cache records, and the shared context that tells the images of one file when its overviews
// exist. The image thread pool and the caching thread accept work and run none.

#include "PvFastImageExport.h"
#include "PvHeap.h"

#include <gdal.h>
#include <vector>

#include "FyilImage.h"

struct cacheOverviewInfo;

/// Resampling methods of a build, by their GDAL names.
enum ResampleMethod {
    kResampleNear = 0,
    kResampleAver = 1,
    kResampleGauss = 2,
    kResampleMode = 3,
    kResampleCubic = 4
};

/// Level-list strategies: 0 the default factors, others the second list.
enum CacheStrategy { kCacheStrategyDefault = 0 };

/// The arguments of one build.
class PV_FASTIMAGE_EXPORT PvGdalOverviewCtx
{
public:
    PvGdalOverviewCtx() = default;

    PvGdalOverviewCtx(GDALDatasetH dataset, int method, GDALProgressFunc progress,
                      const FyString &path, void *progressData = nullptr, int level = 0)
        : m_dataset(dataset),
          m_method(method),
          m_progress(progress),
          m_path(path),
          m_progressData(progressData),
          m_level(level)
    {}

    void setImagePath(const FyString &path);
    FyString imagePath() const;
    /// The GDAL name of a method, null for a value outside the table.
    static const char *resampleMethod(int method);
    /// The name of this context's method.
    const char *resampleMethodMark() const;

    GDALDatasetH dataset() const { return m_dataset; }

    int method() const { return m_method; }

    GDALProgressFunc progress() const { return m_progress; }

    void *progressData() const { return m_progressData; }

    int level() const { return m_level; }

    void setLevel(int level) { m_level = level; }

private:
    GDALDatasetH m_dataset = nullptr;
    int m_method = kResampleNear;
    GDALProgressFunc m_progress = nullptr;
    FyString m_path;
    void *m_progressData = nullptr;
    int m_level = 0;
};

/// The factor lists.
class PV_FASTIMAGE_EXPORT PvOverviewUtil
{
public:
    static int initMaxLevelRef();
    static int strategyToDecideLevelCount(int strategy);
    static bool calBuildOverViewList(int &level, int width, int height, int blockWidth,
                                     int blockHeight);
    static void defaultOverviewPanList(std::vector<int> &list, GDALDatasetH dataset, int strategy);
    static void newOverviewPanList(std::vector<int> &out, const std::vector<int> &existing,
                                   const std::vector<int> &wanted);
    static void appendOverviewPanList(std::vector<int> &out, const std::vector<int> &source);
    static void sortArrary(std::vector<int> &list);
    static int findInArray(int value, const std::vector<int> &list);
    static int powerIndex(int n);
    static void adjustOverviewLevel(int level, std::vector<int> &list,
                                    const cacheOverviewInfo *record);
    /// The factors 2 … 2^26 and their count.
    static const int *maxLevelRef(int &count);
    /// The factors 1 … 128.
    static const int *jpgLevelRef(int &count);
};

/// The builder.
class PV_FASTIMAGE_EXPORT PvGdalOverview
{
public:
    virtual ~PvGdalOverview() {}

    bool isExistOverview() const { return false; }

    bool updateOverview() { return false; }

    bool shouldReBuildOverview() const { return false; }

    bool buildOverview(const PvGdalOverviewCtx &context, const std::vector<int> &factors);
    bool buildOverview(const PvGdalOverviewCtx &context);
    bool rebuildOverviewMulti(const PvGdalOverviewCtx &context, const std::vector<int> &factors);
    bool rebuildOverview(const PvGdalOverviewCtx &context);
    bool removeOverrview(const PvGdalOverviewCtx &context);
};

/// An image waiting for a file's overviews.
struct PV_FASTIMAGE_EXPORT RIProcItem
{
    bool alive = true;
    Fyil::Image *image = nullptr;
};

/// A file being processed and the images waiting for it.
struct PV_FASTIMAGE_EXPORT RIProcItemCtx
{
    FyString path;
    std::vector<RIProcItem> items;
};

/// The shared image context of the module.
class PV_FASTIMAGE_EXPORT PvImpRIMultiThreadCtx
{
public:
    PvImpRIMultiThreadCtx() = default;
    PvImpRIMultiThreadCtx(const PvImpRIMultiThreadCtx &) = delete;
    PvImpRIMultiThreadCtx &operator=(const PvImpRIMultiThreadCtx &) = delete;
    ~PvImpRIMultiThreadCtx();

    bool checkIn(Fyil::Image *image, const FyString &path);
    void checkOut(const FyString &path);
    void notifyGDALImageDestory(Fyil::Image *image);
    void notifyGDALImageGoodbye(Fyil::Image *image);
    void notifyGDALClear();
    /// Whether the path is being processed (exact comparison).
    bool isInProcess(const FyString &path) const;

    const std::vector<RIProcItemCtx *> &entries() const { return m_entries; }

private:
    RIProcItemCtx *find(const FyString &path) const;

    std::vector<RIProcItemCtx *> m_entries;
    PvLocker m_locker;
};

/// The image thread pool: it accepts jobs and runs none.
class PV_FASTIMAGE_EXPORT PvImageThreadPool
{
public:
    typedef unsigned (*Job)(void *argument);

    explicit PvImageThreadPool(int threads);
    ~PvImageThreadPool();

    void Call(Job job, void *argument);
    void AdjustSize(int threads);
    static unsigned cachingThreadProc(void *argument);

    static PvImageThreadPool *m_sThreadPool;

private:
    std::vector<std::pair<Job, void *>> m_queue;
    std::vector<HANDLE> m_workers;
    int m_running = 0;
    int m_waiting = 0;
};

/// The caching thread: a singleton that starts nothing.
class PV_FASTIMAGE_EXPORT PvCachingThread
{
public:
    static PvCachingThread *instance();
    static void releaseInstance();
    void startThread(Fyil::Image *image);
    void stopThread();
    /// The job of one image on its own dataset; 0.
    static unsigned cachingThreadProc(Fyil::Image *image);

    static PvCachingThread *sPvCachingThread;

private:
    void *m_thread = nullptr;
};

/// The build job of an image (as untyped pointer): reopens its file, builds the default factors,
/// checks the path out and closes the dataset.
PV_FASTIMAGE_EXPORT unsigned cachingThreadProc(void *image);
PV_FASTIMAGE_EXPORT void notifyGDALImageGoodbye(Fyil::Image *image);
PV_FASTIMAGE_EXPORT void notifyGDALClear();
PV_FASTIMAGE_EXPORT PvImpRIMultiThreadCtx &pvRIMultThreadCtx();
