// The object-snap point cache, its finder and the view-limit tester.
#include "PvGsOsnapManager.h"

#include "PvGiOsnapHelper.h"
#include "PvGs2DViewLimitManagerImpl.h"

PvGiOsnapHelper::~PvGiOsnapHelper() = default;

// Leaves the list as it is, so a plain helper finds no points.
void PvGiOsnapHelper::getOsnapPoints(KtGiDrawable *, PvVector<KtArray<KtGePoint3d>> &) {}

void PvGiOsnapHelper::setGsView(KtGsView *) {}

KtGsView *PvGiOsnapHelper::getGsView() const
{
    return nullptr;
}

void PvGiOsnapHelper::setPickPoints(const KtGePoint3d &, const KtGePoint3d &) {}

void PvGiOsnapHelper::regenOsnapDrawable(KtGiDrawable *, PvDoDisplayObject **) {}

void PvGiOsnapHelper::dealWithDo(PvDoDisplayObject *, PvVector<KtArray<KtGePoint3d>> &) {}

KtGs2DViewLimitManager::~KtGs2DViewLimitManager() = default;

PvGs2DViewLimitManagerImpl::~PvGs2DViewLimitManagerImpl() = default;

// Refuses every point, whatever the distance.
bool PvGs2DViewLimitManagerImpl::testView(const KtGePoint3d &, double)
{
    return false;
}

PvGsOsnapManager::~PvGsOsnapManager() = default;

void PvGsOsnapManager::setPickPoints(const KtGePoint3d &first, const KtGePoint3d &second,
                                     const KtGePoint3d &third)
{
    m_pickSecond = second;
    m_pickThird = third;
    m_pickFirst = first;
}

void PvGsOsnapManager::getPickPoints(KtGePoint3d &first, KtGePoint3d &second,
                                     KtGePoint3d &third) const
{
    first = m_pickFirst;
    second = m_pickSecond;
    third = m_pickThird;
}

// Answers from the cache where it can and otherwise asks a new finder. Without a drawable or a
// view the caller's list stays untouched; in the other cases its old content is replaced.
void PvGsOsnapManager::getOsnapPoints(KtGiDrawable *drawable, PointSets &points)
{
    if (!drawable || !m_pView)
        return;
    auto cached = m_cache.find(drawable);
    if (cached != m_cache.end()) {
        points = cached->second;
        return;
    }
    // Only what the finder yields is the drawable's: what the caller's list held before must not
    // be cached under it.
    points = PointSets();
    std::unique_ptr<PvGiOsnapHelper> finder = newOsnapHelper();
    // The finder is new for each search, so it needs the view and the pick points before it is
    // asked for anything.
    finder->setGsView(m_pView);
    finder->setPickPoints(m_pickSecond, m_pickThird);
    finder->getOsnapPoints(drawable, points);
    // An empty result is not stored, so the next call for this drawable searches again.
    if (!points.isEmpty())
        m_cache[drawable] = points;
}

// A null drawable empties the whole cache. Entries are keyed by address and reused without looking
// at the drawable, so its entry must be dropped here when it changes or goes away.
void PvGsOsnapManager::resetOsnapPoints(KtGiDrawable *drawable)
{
    if (drawable)
        m_cache.erase(drawable);
    else
        m_cache.clear();
}

std::unique_ptr<PvGiOsnapHelper> PvGsOsnapManager::newOsnapHelper() const
{
    return std::make_unique<PvGiOsnapHelper>();
}
