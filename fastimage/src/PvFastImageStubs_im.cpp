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

// The manager is built on the first call, and every caller gets a reference to that same object,
// so a root key set through one call is seen by the next.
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

// The context owns the entries that checkIn allocates. The images named in their items are only
// pointed to and are not deleted here.
PvImpRIMultiThreadCtx::~PvImpRIMultiThreadCtx()
{
    for (RIProcItemCtx *entry : m_entries)
        delete entry;
}

// True only for the first check-in of a path. If images A and B check in with one path, A gets
// true and B gets false, and the single entry then holds two items.
bool PvImpRIMultiThreadCtx::checkIn(Fyil::Image *image, const FyString &path)
{
    for (RIProcItemCtx *entry : m_entries) {
        if (entry->path == path) {
            // An image already listed under the path is not added again, so repeated check-ins
            // leave the entry unchanged.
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
    // Deleting null does nothing, so this also works when no instance was made; clearing the
    // pointer makes a second call harmless.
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
