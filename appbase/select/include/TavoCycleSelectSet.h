// The candidates under the cursor that the selection steps through.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"
#include "PvVector.h"

#include <cstdint>

class TavoSelectSet;

/// The entities found under the cursor at one screen point, one for each selectable group, and
/// which of them is current. The graphics of a view own one: hovering fills and steps it, a pick
/// takes its current candidate first.
class PVAPPBASE_EXPORT TavoCycleSelectSet
{
public:
    TavoCycleSelectSet();
    ~TavoCycleSelectSet();

    /// Gathers ids at the screen point (x, y), dropping the members of groups that already have
    /// a candidate; the first candidate becomes current.
    void set(std::int32_t x, std::int32_t y, const KtArray<KtDbObjectId> &ids);
    /// No candidates, none current, no point.
    void reset();
    /// Appends the non-null ids that do not share a selectable group with an earlier candidate;
    /// the first candidate becomes current, none when there are none.
    void handleNewEntIdSet(const KtArray<KtDbObjectId> &ids);
    /// out holds the current candidate and the members of its selectable groups; empty when
    /// there is none.
    void currentIds(TavoSelectSet &out) const;
    /// The main ids of that set, in order.
    PvVector<KtDbObjectId> currentIds() const;
    /// Moves to the next candidate, from the last back to the first; false with fewer than two
    /// candidates or none current.
    bool cycleNext();
    /// The candidates keep the order they were given in: nothing.
    void drawOrderSort();

    const KtArray<KtDbObjectId> &candidates() const { return m_candidates; }

    std::int32_t currentIndex() const { return m_currentIndex; }

    std::int32_t x() const { return m_x; }

    std::int32_t y() const { return m_y; }

private:
    KtArray<KtDbObjectId> m_candidates{0, 8};
    std::int32_t m_currentIndex = -1;
    std::int32_t m_x = -10000;
    std::int32_t m_y = -10000;
};
