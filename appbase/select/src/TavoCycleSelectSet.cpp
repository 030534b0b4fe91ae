/*
 * Keeps the entities found at one pick point as a list of candidates and steps through them one at
 * a time. set() stores the point and rebuilds the list through handleNewEntIdSet(), cycleNext()
 * moves an index around that list, and currentIds() widens the candidate at the index to its
 * group. An index of -1 means that nothing is current, which cycleNext() and currentIds() test
 * first.
 */
#include "TavoCycleSelectSet.h"

#include "ITavoDoEntSelect.h"
#include "TavoSelectSet.h"

namespace {

// The query flags of the group widening of a pick.
constexpr int kCycleGroupQueryFlags = 0x800;

} // namespace

TavoCycleSelectSet::TavoCycleSelectSet() = default;

TavoCycleSelectSet::~TavoCycleSelectSet() = default;

void TavoCycleSelectSet::set(std::int32_t x, std::int32_t y, const KtArray<KtDbObjectId> &ids)
{
    m_x = x;
    m_y = y;
    m_candidates.setLogicalLength(0);
    handleNewEntIdSet(ids);
}

void TavoCycleSelectSet::reset()
{
    m_currentIndex = -1;
    m_x = -10000;
    m_y = -10000;
    m_candidates.setLogicalLength(0);
}

void TavoCycleSelectSet::handleNewEntIdSet(const KtArray<KtDbObjectId> &ids)
{
    if (ids.isEmpty()) {
        m_currentIndex = -1;
        return;
    }
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i].isNull())
            continue;
        // An id whose selectable group already has a candidate is not listed again.
        TavoSelectSet scratch;
        TavoSelectSet groupSet;
        KtArray<KtDbObjectId> groupIds(0, 8);
        scratch.append(ids[i]);
        // Scratch holds just this id, so groupSet receives the other members of its selectable
        // groups. With group picking off it stays empty.
        ITavoDoEntSelect::_handleGroupAndHatchMembers(scratch, groupSet, groupIds,
                                                      kCycleGroupQueryFlags);
        bool represented = false;
        for (int k = 0; k < m_candidates.length() && !represented; ++k)
            represented = groupSet.findMain(m_candidates[k]).position() < groupSet.length();
        if (!represented)
            m_candidates.append(ids[i]);
    }
    m_currentIndex = m_candidates.isEmpty() ? -1 : 0;
}

void TavoCycleSelectSet::currentIds(TavoSelectSet &out) const
{
    out.clear();
    if (m_currentIndex < 0 || m_currentIndex >= m_candidates.length()
        || m_candidates[m_currentIndex].isNull())
        return;
    out.append(m_candidates[m_currentIndex]);
    TavoSelectSet groupSet;
    KtArray<KtDbObjectId> groupIds(0, 8);
    // The set out itself grows by the group members; groupSet and groupIds are only working
    // storage here.
    ITavoDoEntSelect::_handleGroupAndHatchMembers(out, groupSet, groupIds, kCycleGroupQueryFlags);
}

PvVector<KtDbObjectId> TavoCycleSelectSet::currentIds() const
{
    TavoSelectSet set;
    currentIds(set);
    PvVector<KtDbObjectId> ids;
    KtDbObjectId id;
    for (int i = 0; set.getAt(i, id); ++i)
        ids.push_back(id);
    return ids;
}

bool TavoCycleSelectSet::cycleNext()
{
    if (m_candidates.length() < 2 || m_currentIndex == -1)
        return false;
    // With three candidates the index runs 0, 1, 2 and then (2 + 1) % 3 = 0 again.
    m_currentIndex = (m_currentIndex + 1) % m_candidates.length();
    return true;
}

void TavoCycleSelectSet::drawOrderSort() {}
