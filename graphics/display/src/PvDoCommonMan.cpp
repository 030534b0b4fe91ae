// The key of shared block content and a view's table of it.

#include "PvDoCommonMan.h"

#include "KtDbBlockTableRecord.h"
#include "PvDoCommonDisplayObject.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

// Scale factors this close are taken as one insertion scale.
constexpr double kCommonScaleTolerance = 1e-10;

// -1, 0 or 1 as a orders before, with or after b.
int commonCompareIds(const KtDbObjectId &a, const KtDbObjectId &b)
{
    if (c5ObjIdIsLessThan(a, b))
        return -1;
    if (c5ObjIdIsGreaterThan(a, b))
        return 1;
    return 0;
}

template <typename T> int commonCompare(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int commonCompareScales(const KtGeScale3d &a, const KtGeScale3d &b)
{
    // The three factors must all agree: 1.0 and 1.00000000005 differ by 5e-11 and match, 1.0 and
    // 1.001 do not. Beyond the tolerance the exact values decide the order.
    if (std::fabs(a.sx - b.sx) <= kCommonScaleTolerance
        && std::fabs(a.sy - b.sy) <= kCommonScaleTolerance
        && std::fabs(a.sz - b.sz) <= kCommonScaleTolerance)
        return 0;
    if (int c = commonCompare(a.sx, b.sx))
        return c;
    if (int c = commonCompare(a.sy, b.sy))
        return c;
    return commonCompare(a.sz, b.sz);
}

void commonRelease(PvDoCommonDisplayObject *&shared)
{
    try {
        if (shared)
            shared->release();
    } catch (...) {
        // One failing release must not keep the table from giving back the other counts.
    }
    shared = nullptr;
}

} // namespace

// Orders keys field by field, the first difference deciding, so a lookup finds an entry only if no
// compared field separates the two keys. The extents take no part: they are data kept with the
// entry, which GetEntityDO hands back.
bool BlockInfo::operator<(const BlockInfo &other) const
{
    const auto address = [](const KtDbBlockTableRecord *block) {
        return reinterpret_cast<std::uintptr_t>(block);
    };
    // The addresses are compared as integers because the language gives no specified order for <
    // on pointers to unrelated objects.
    int c = commonCompare(address(block), address(other.block));
    if (c == 0)
        c = commonCompareIds(secondId, other.secondId);
    if (c == 0)
        c = commonCompare(value, other.value);
    if (c == 0)
        c = commonCompare(color.color(), other.color.color());
    if (c == 0)
        c = commonCompareIds(firstId, other.firstId);
    if (c == 0)
        c = commonCompareScales(scale, other.scale);
    if (c == 0)
        c = commonCompare(byBlockColor, other.byBlockColor);
    if (c == 0)
        c = commonCompareIds(byBlockLayer, other.byBlockLayer);
    if (c == 0)
        c = commonCompareIds(byBlockLinetype, other.byBlockLinetype);
    if (c == 0)
        c = commonCompare(byBlockLineWeight, other.byBlockLineWeight);
    if (c == 0)
        c = commonCompare(byBlockTransparency, other.byBlockTransparency);
    if (c == 0)
        c = commonCompare(byBlockPlotStyleType, other.byBlockPlotStyleType);
    if (c == 0)
        c = commonCompareIds(byBlockPlotStyle, other.byBlockPlotStyle);
    return c < 0;
}

PvDoCommonMan::~PvDoCommonMan()
{
    // The table holds plain pointers, so destroying the container alone would not give its counts
    // back.
    FreeAll();
}

bool PvDoCommonMan::AddEntity(BlockInfo &key, PvDoCommonDisplayObject *shared, double)
{
    if (!shared)
        return false;
    // An existing entry wins: nothing is replaced, no count is taken, and false tells the caller
    // that its object was not stored.
    const bool inserted = m_entities.emplace(key, shared).second;
    if (inserted)
        shared->addRef();
    return inserted;
}

PvDoCommonDisplayObject *PvDoCommonMan::GetEntityDO(BlockInfo &key)
{
    const auto it = m_entities.find(key);
    if (it == m_entities.end())
        return nullptr;
    // A hit writes the stored extents into the caller's key; a miss leaves the key as it was. The
    // returned pointer carries no count of its own, so whoever keeps it must add one, as
    // PvDoCommonReference does.
    key.extents = it->first.extents;
    return it->second;
}

bool PvDoCommonMan::IsInDOManage(BlockInfo &key)
{
    return m_entities.find(key) != m_entities.end();
}

void PvDoCommonMan::FreeAll()
{
    if (m_entities.empty())
        return;
    for (auto &entry : m_entities)
        commonRelease(entry.second);
    m_entities.clear();
}

void PvDoCommonMan::RemoveAllDisps(KtDbObject *object)
{
    if (!object) {
        FreeAll();
        return;
    }
    const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    if (!block)
        return;
    // One block can have several entries, for instance one for each insertion scale, so the walk
    // runs to the end of the table.
    for (auto it = m_entities.begin(); it != m_entities.end();) {
        if (it->first.block != block) {
            ++it;
            continue;
        }
        commonRelease(it->second);
        // erase gives the following entry, so the iterator must not be advanced again here.
        it = m_entities.erase(it);
    }
}
