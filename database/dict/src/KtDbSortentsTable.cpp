// The draw-order table: sort handles of a block's entities and the order they give.

#include "KtDbSortentsTable.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbImpSortentsTable.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

#include <algorithm>
#include <vector>

namespace {

KtRxObject *makeKtDbSortentsTable()
{
    return new KtDbSortentsTable;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbSortentsTable, KtDbObject, L"AcDbSortentsTable", L"AcDbObject", 20, 0, 0,
                  makeKtDbSortentsTable, L"SORTENTSTABLE", L"VuzoduDED Classes")

void KtDbImpSortentsTable::updateHandleMaps(KtDbHandle sortHandle, KtDbObjectId entity)
{
    const std::uint64_t key = entity.handle().value();
    const auto known = m_sortMap.find(key);
    if (known != m_sortMap.end()) {
        const auto list = m_handleMap.find(known->second.sortHandle.value());
        if (list != m_handleMap.end()) {
            auto &ids = list->second;
            ids.erase(std::remove(ids.begin(), ids.end(), entity), ids.end());
            if (ids.empty())
                m_handleMap.erase(list);
        }
        known->second.sortHandle = sortHandle;
    } else {
        m_sortMap.emplace(key, SortEntry{entity, sortHandle});
    }
    m_handleMap[sortHandle.value()].push_back(entity);
}

void KtDbImpSortentsTable::updateMapFromHandlePairs()
{
    if (m_mapsValid)
        return;
    for (const HandlePair &pair : m_handlePairs) {
        if (pair.second.handle() != pair.first)
            updateHandleMaps(pair.first, pair.second);
    }
    m_mapsValid = true;
}

void KtDbImpSortentsTable::invalidateMaps()
{
    m_sortMap.clear();
    m_handleMap.clear();
    m_mapsValid = false;
}

bool KtDbImpSortentsTable::sortAs(KtDbObjectId id, KtDbHandle &handle)
{
    updateMapFromHandlePairs();
    const auto known = m_sortMap.find(id.handle().value());
    if (known == m_sortMap.end())
        return false;
    handle = known->second.sortHandle;
    return true;
}

std::pair<std::uint64_t, std::size_t> KtDbImpSortentsTable::drawKey(KtDbObjectId id)
{
    KtDbHandle handle;
    if (!sortAs(id, handle))
        return {id.handle().value(), 0};
    const auto &ids = m_handleMap[handle.value()];
    const auto at = std::find(ids.begin(), ids.end(), id);
    return {handle.value(), 1 + static_cast<std::size_t>(at - ids.begin())};
}

KtDbSortentsTable::KtDbSortentsTable() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbImpSortentsTable(this));
}

KtDbSortentsTable::~KtDbSortentsTable() = default;

KtDbImpSortentsTable *KtDbSortentsTable::imp() const
{
    return static_cast<KtDbImpSortentsTable *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbSortentsTable *>(this)));
}

Tavo::ErrorStatus KtDbSortentsTable::setBlockId(KtDbObjectId id)
{
    imp()->setBlockId(id);
    return Tavo::eOk;
}

KtDbObjectId KtDbSortentsTable::blockId() const
{
    assertReadEnabled();
    return imp()->blockId();
}

bool KtDbSortentsTable::sortAs(KtDbObjectId id, KtDbHandle &handle) const
{
    assertReadEnabled();
    return imp()->sortAs(id, handle);
}

void KtDbSortentsTable::getSortHandle(KtDbObjectId id, KtDbHandle &handle) const
{
    if (!imp()->sortAs(id, handle))
        handle = id.handle();
}

Tavo::ErrorStatus KtDbSortentsTable::getRelativeDrawOrder(KtArray<KtDbObjectId> &ids,
                                                          unsigned char) const
{
    assertReadEnabled();
    using Keyed = std::pair<std::pair<std::uint64_t, std::size_t>, KtDbObjectId>;
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(ids.length()));
    for (int i = 0; i < ids.length(); ++i)
        keyed.emplace_back(imp()->drawKey(ids[i]), ids[i]);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed &a, const Keyed &b) { return a.first < b.first; });
    for (int i = 0; i < ids.length(); ++i)
        ids[i] = keyed[static_cast<std::size_t>(i)].second;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSortentsTable::getFullDrawOrder(KtArray<KtDbObjectId> &ids,
                                                      unsigned char mask) const
{
    assertReadEnabled();
    ids.setLogicalLength(0);
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, imp()->blockId(), KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    KtDbBlockTableRecordIterator *it = nullptr;
    if (!block) {
        es = Tavo::eNotThatKindOfClass;
    } else if ((es = block->newIterator(it)) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            if (it->getEntityId(id) == Tavo::eOk && !id.isNull())
                ids.append(id);
        }
    }
    delete it;
    (void)object->close();
    if (es != Tavo::eOk)
        return es;
    return getRelativeDrawOrder(ids, mask);
}

Tavo::ErrorStatus KtDbSortentsTable::setRelativeDrawOrder(const KtArray<KtDbObjectId> &ids)
{
    assertWriteEnabled();
    KtDbImpSortentsTable *table = imp();
    std::vector<std::pair<std::uint64_t, std::size_t>> keys;
    std::vector<KtDbObjectId> seen;
    for (int i = 0; i < ids.length(); ++i) {
        if (std::find(seen.begin(), seen.end(), ids[i]) != seen.end())
            return Tavo::eInvalidInput;
        seen.push_back(ids[i]);
        keys.push_back(table->drawKey(ids[i]));
    }
    std::sort(keys.begin(), keys.end());
    // The pairs were folded into the maps by drawKey; the maps now are the whole order.
    table->handlePairs().clear();
    for (std::size_t i = 0; i < seen.size(); ++i)
        table->updateHandleMaps(KtDbHandle(keys[i].first), seen[i]);
    return Tavo::eOk;
}
