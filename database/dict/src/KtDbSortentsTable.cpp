// The draw-order table: sort handles of a block's entities, the order they give, reordering,
// filing, audit and the walk in draw order.

#include "KtDbSortentsTable.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpSortentsTable.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

KtRxObject *makeKtDbSortentsTable()
{
    return new KtDbSortentsTable;
}

/// The table that compareObjectId consults while an id array is sorted.
KtDbSortentsTable *s_pSortTab = nullptr;

/// Orders handle pairs by sort handle; for equal sort handles a pair under its entity's own
/// handle comes first. A pair with a null entity is never less, so that a search with one finds
/// the first position whose sort handle is not less than the one sought.
struct HandlePairsCompare
{
    bool operator()(const KtDbImpSortentsTable::HandlePair &a,
                    const KtDbImpSortentsTable::HandlePair &b) const
    {
        const std::uint64_t ha = a.first.value();
        const std::uint64_t hb = b.first.value();
        if (ha != hb)
            return ha < hb;
        if (a.second.isNull() || b.second.isNull())
            return false;
        const bool ownA = a.second.handle().value() == ha;
        const bool ownB = b.second.handle().value() == hb;
        return ownA && !ownB;
    }
};

std::wstring sortentsHex(KtDbHandle handle)
{
    wchar_t buffer[20] = {};
    handle.getIntoAsciiBuffer(buffer);
    return buffer;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbSortentsTable, KtDbObject, L"AcDbSortentsTable", L"AcDbObject", 20, 0, 0,
                  makeKtDbSortentsTable, L"SORTENTSTABLE", L"VuzoduDED Classes")
KTRX_DEFINE_CLASS(KtDbSortentsTableIterator, KtDbSpaceIterator, L"KtDbSortentsTableIterator",
                  L"AcDbSpaceIterator", 0, 0, 0, nullptr, nullptr, nullptr)

// ---- Maps and pairs -----------------------------------------------------------------------------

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

void KtDbImpSortentsTable::forgetEntity(KtDbObjectId entity)
{
    const auto known = m_sortMap.find(entity.handle().value());
    if (known == m_sortMap.end())
        return;
    const auto list = m_handleMap.find(known->second.sortHandle.value());
    if (list != m_handleMap.end()) {
        auto &ids = list->second;
        ids.erase(std::remove(ids.begin(), ids.end(), known->second.entity), ids.end());
        if (ids.empty())
            m_handleMap.erase(list);
    }
    m_sortMap.erase(known);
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

KtDbObjectId KtDbImpSortentsTable::getOwnerBlockId()
{
    if (m_blockId.isValid())
        return m_blockId;
    KtDbObjectId dictionaryOwner;
    if (getOwnerIdById(ownerId(), dictionaryOwner, KtDb::kForRead) != Tavo::eOk)
        return m_blockId;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, dictionaryOwner, KtDb::kForRead, false) != Tavo::eOk || !object)
        return m_blockId;
    if (KtDbBlockTableRecord::cast(object))
        m_blockId = dictionaryOwner;
    (void)object->close();
    return m_blockId;
}

void KtDbImpSortentsTable::sortObjectIdInHandleOrder(std::vector<KtDbObjectId> &ids)
{
    const auto less = [](const KtDbObjectId &a, const KtDbObjectId &b) {
        return a.handle().value() < b.handle().value();
    };
    if (ids.size() < 2 || std::is_sorted(ids.begin(), ids.end(), less))
        return;
    // Natural merge: the ascending runs, merged pairwise left to right until one is left.
    std::vector<std::size_t> runs{0};
    for (std::size_t i = 1; i < ids.size(); ++i) {
        if (less(ids[i], ids[i - 1]))
            runs.push_back(i);
    }
    runs.push_back(ids.size());
    while (runs.size() > 2) {
        std::vector<std::size_t> merged{0};
        for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
            const std::size_t begin = runs[r];
            const std::size_t middle = runs[r + 1];
            const std::size_t end = r + 2 < runs.size() ? runs[r + 2] : middle;
            std::inplace_merge(ids.begin() + static_cast<std::ptrdiff_t>(begin),
                               ids.begin() + static_cast<std::ptrdiff_t>(middle),
                               ids.begin() + static_cast<std::ptrdiff_t>(end), less);
            merged.push_back(end);
        }
        if (merged.back() != ids.size())
            merged.push_back(ids.size());
        runs.swap(merged);
    }
}

void KtDbImpSortentsTable::updateHandlePairs()
{
    if (!m_handlePairs.empty())
        return;
    std::vector<KtDbObjectId> entities;
    KtDbObject *object = nullptr;
    const KtDbObjectId block = getOwnerBlockId();
    if (block.isNull() || ktdbOpenKtDbObject(object, block, KtDb::kForRead, false) != Tavo::eOk
        || !object)
        return;
    if (const KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(object)) {
        const auto *recordImp = static_cast<const KtDbImpBlockTableRecord *>(
                KtDbSystemInternals::getImpObject(record));
        entities = recordImp->entityIdsInOrder(false);
    }
    (void)object->close();
    updateHandlePairs(std::move(entities));
}

void KtDbImpSortentsTable::updateHandlePairs(std::vector<KtDbObjectId> entities)
{
    if (!m_handlePairs.empty())
        return;
    sortObjectIdInHandleOrder(entities);
    if (entities.empty())
        return;

    // Sort-map entries whose entity left the block leave the maps; the others are marked.
    std::vector<bool> marked(entities.size(), false);
    std::size_t at = 0;
    for (auto entry = m_sortMap.begin(); entry != m_sortMap.end();) {
        while (at < entities.size() && entities[at].handle().value() < entry->first)
            ++at;
        if (at < entities.size() && entities[at].handle().value() == entry->first) {
            marked[at] = true;
            ++entry;
            continue;
        }
        const auto list = m_handleMap.find(entry->second.sortHandle.value());
        if (list != m_handleMap.end()) {
            auto &ids = list->second;
            ids.erase(std::remove(ids.begin(), ids.end(), entry->second.entity), ids.end());
            if (ids.empty())
                m_handleMap.erase(list);
        }
        entry = m_sortMap.erase(entry);
    }

    // The unmarked entities under their own handles and the listed ones under their sort
    // handles, merged; on equal keys an unmarked entity goes first.
    m_handlePairs.reserve(entities.size());
    auto listed = m_handleMap.begin();
    std::size_t inList = 0;
    const auto nextListed = [&]() {
        while (listed != m_handleMap.end()) {
            if (inList < listed->second.size()) {
                if (listed->second[inList].isValid())
                    return true;
                ++inList;
                continue;
            }
            ++listed;
            inList = 0;
        }
        return false;
    };
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (marked[i])
            continue;
        const std::uint64_t own = entities[i].handle().value();
        while (nextListed() && listed->first < own) {
            m_handlePairs.emplace_back(KtDbHandle(listed->first), listed->second[inList]);
            ++inList;
        }
        m_handlePairs.emplace_back(entities[i].handle(), entities[i]);
    }
    while (nextListed()) {
        m_handlePairs.emplace_back(KtDbHandle(listed->first), listed->second[inList]);
        ++inList;
    }
}

std::size_t KtDbImpSortentsTable::findHandleIndex(KtDbObjectId entity) const
{
    for (std::size_t i = 0; i < m_handlePairs.size(); ++i) {
        if (m_handlePairs[i].second == entity)
            return i;
    }
    return m_handlePairs.size();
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

KtDbHandle KtDbImpSortentsTable::effectiveSortHandle(KtDbObjectId id)
{
    KtDbHandle handle = id.handle();
    (void)sortAs(id, handle);
    return handle;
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

// ---- Reordering ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpSortentsTable::moveToBottom(const KtArray<KtDbObjectId> &ids)
{
    updateHandlePairs();
    for (const HandlePair &pair : m_handlePairs) {
        if (!ids.contains(pair.second))
            return moveBelow(ids, pair.second);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpSortentsTable::moveToTop(const KtArray<KtDbObjectId> &ids)
{
    updateHandlePairs();
    for (auto pair = m_handlePairs.rbegin(); pair != m_handlePairs.rend(); ++pair) {
        if (!ids.contains(pair->second))
            return moveAbove(ids, pair->second);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpSortentsTable::moveBelow(const KtArray<KtDbObjectId> &ids,
                                                  KtDbObjectId target)
{
    updateHandlePairs();
    if (ids.isEmpty())
        return Tavo::eInvalidInput;
    const std::size_t count = m_handlePairs.size();
    std::size_t t = findHandleIndex(target);
    if (t >= count)
        return Tavo::eInvalidInput;
    for (int i = 0; i < ids.length(); ++i) {
        const std::size_t j = findHandleIndex(ids[i]);
        if (j >= count)
            continue;
        const KtDbObjectId moving = m_handlePairs[j].second;
        if (j + 1 < t) {
            for (std::size_t k = j; k + 1 < t; ++k)
                m_handlePairs[k].second = m_handlePairs[k + 1].second;
            m_handlePairs[t - 1].second = moving;
        } else if (j >= t) {
            const std::size_t old = t++;
            for (std::size_t k = j; k > old; --k)
                m_handlePairs[k].second = m_handlePairs[k - 1].second;
            m_handlePairs[old].second = moving;
        }
    }
    invalidateMaps();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpSortentsTable::moveAbove(const KtArray<KtDbObjectId> &ids,
                                                  KtDbObjectId target)
{
    updateHandlePairs();
    if (ids.isEmpty())
        return Tavo::eInvalidInput;
    const std::size_t count = m_handlePairs.size();
    const std::size_t found = findHandleIndex(target);
    if (found >= count)
        return Tavo::eInvalidInput;
    // Signed: the target position passes below 0 when the target itself is in ids at the bottom.
    long t = static_cast<long>(found);
    for (int i = ids.length() - 1; i >= 0; --i) {
        const std::size_t at = findHandleIndex(ids[i]);
        if (at >= count)
            continue;
        const long j = static_cast<long>(at);
        const KtDbObjectId moving = m_handlePairs[at].second;
        if (j > t + 1) {
            for (long k = j; k > t + 1; --k)
                m_handlePairs[static_cast<std::size_t>(k)].second =
                        m_handlePairs[static_cast<std::size_t>(k - 1)].second;
            m_handlePairs[static_cast<std::size_t>(t + 1)].second = moving;
        } else if (j <= t) {
            const long old = t--;
            for (long k = j; k < old; ++k)
                m_handlePairs[static_cast<std::size_t>(k)].second =
                        m_handlePairs[static_cast<std::size_t>(k + 1)].second;
            m_handlePairs[static_cast<std::size_t>(old)].second = moving;
        }
    }
    invalidateMaps();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpSortentsTable::swapOrder(KtDbObjectId first, KtDbObjectId second)
{
    updateHandlePairs();
    updateMapFromHandlePairs();
    const KtDbHandle ha = effectiveSortHandle(first);
    const KtDbHandle hb = effectiveSortHandle(second);
    // Only the two entities leave their lists: others given the same handle keep it.
    forgetEntity(first);
    forgetEntity(second);
    updateHandleMaps(ha, second);
    updateHandleMaps(hb, first);
    // The entities' own positions: a search by sort handle could land on a neighbour that
    // shares it.
    const std::size_t a = findHandleIndex(first);
    const std::size_t b = findHandleIndex(second);
    if (a < m_handlePairs.size() && b < m_handlePairs.size())
        std::swap(m_handlePairs[a].second, m_handlePairs[b].second);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpSortentsTable::setRelativeDrawOrder(const KtArray<KtDbObjectId> &ids)
{
    if (static_cast<std::size_t>(ids.length()) != m_handlePairs.size()) {
        updateMapFromHandlePairs();
        m_handlePairs.clear();
    }
    updateHandlePairs();
    if (m_handlePairs.empty())
        return Tavo::eOk;
    if (m_handlePairs.size() < static_cast<std::size_t>(ids.length()))
        return Tavo::eInvalidInput;
    updateMapFromHandlePairs();
    std::unordered_map<std::uint64_t, std::size_t> positionOf;
    positionOf.reserve(m_handlePairs.size());
    for (std::size_t i = 0; i < m_handlePairs.size(); ++i)
        positionOf.emplace(m_handlePairs[i].second.handle().value(), i);
    // Each id's own position (an id given twice, or not in the block, is refused: writing it
    // into two positions would drop another entity from the order).
    std::vector<std::size_t> positions;
    std::vector<KtDbObjectId> moving;
    std::unordered_set<std::uint64_t> seen;
    for (int i = 0; i < ids.length(); ++i) {
        const std::uint64_t key = ids[i].handle().value();
        if (!seen.insert(key).second)
            return Tavo::eInvalidInput;
        const auto at = positionOf.find(key);
        if (at == positionOf.end() || m_handlePairs[at->second].second != ids[i])
            continue;
        positions.push_back(at->second);
        moving.push_back(ids[i]);
    }
    std::sort(positions.begin(), positions.end());
    for (std::size_t i = 0; i < positions.size(); ++i)
        m_handlePairs[positions[i]].second = moving[i];
    invalidateMaps();
    return Tavo::eOk;
}

// ---- Filing -------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpSortentsTable::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int type = filer->filerType();
    if (type == KtDb::kDeepCloneFiler || type == KtDb::kWblockCloneFiler) {
        (void)filer->writeInt32(0);
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_blockId));
        return filer->filerStatus();
    }
    auto *self = const_cast<KtDbImpSortentsTable *>(this);
    self->updateMapFromHandlePairs();
    (void)filer->writeInt32(static_cast<int>(m_sortMap.size()));
    (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_blockId));
    for (const auto &entry : m_sortMap) {
        (void)filer->writeKtDbHandle(entry.second.sortHandle);
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(entry.second.entity));
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpSortentsTable::dwgInFields(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    int count = 0;
    (void)filer->readInt32(&count);
    if ((es = filer->filerStatus()) != Tavo::eOk)
        return es;
    // The count comes from the record: its pairs must fit in what is left of it.
    if (count < 0 || !KtDbDwgFilerUtil::idsMayFollow(filer, count))
        return Tavo::eDwgObjectImproperlyRead;
    m_handlePairs.clear();
    invalidateMaps();
    KtDbSoftPointerId block;
    (void)filer->readSoftPointerId(&block);
    m_blockId = block;
    for (int i = 0; i < count; ++i) {
        KtDbHandle sortHandle;
        KtDbSoftPointerId entity;
        if (filer->readKtDbHandle(&sortHandle) != Tavo::eOk
            || filer->readSoftPointerId(&entity) != Tavo::eOk)
            break;
        updateHandleMaps(sortHandle, entity);
    }
    m_mapsValid = true;
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpSortentsTable::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    auto *self = const_cast<KtDbImpSortentsTable *>(this);
    self->updateMapFromHandlePairs();
    (void)filer->writeString(100, L"AcDbSortentsTable");
    (void)filer->writeObjectId(330, self->getOwnerBlockId());
    for (const auto &entry : m_sortMap) {
        (void)filer->writeObjectId(331, entry.second.entity);
        (void)filer->writeKtDbHandle(5, entry.second.sortHandle);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpSortentsTable::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbSortentsTable"))
        return Tavo::eOk;
    m_handlePairs.clear();
    invalidateMaps();
    KtDbObjectId entity;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 331 || rb.restype == 330) {
            KtDbObjectId id;
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            if (rb.restype == 331)
                entity = id;
            else
                m_blockId = id;
        } else if (rb.restype == 5 && rb.resval.rstring && !entity.isNull()) {
            updateHandleMaps(KtDbHandle(rb.resval.rstring), entity);
        }
    }
    m_mapsValid = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpSortentsTable::applyPartialUndo(KtDbDwgFiler *, KtRxClass *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpSortentsTable::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- Audit --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpSortentsTable::audit(KtDbAuditInfo *auditInfo)
{
    if (!auditInfo)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus common = KtDbImpObject::audit(auditInfo);
    if (common == Tavo::eUnrecoverableErrors)
        return common;
    const bool fix = auditInfo->fixErrors();
    Tavo::ErrorStatus blockResult = Tavo::eOk;

    const KtDbObjectId block = getOwnerBlockId();
    KtDbObject *object = nullptr;
    bool blockOpened = false;
    if (!block.isNull() && ktdbOpenKtDbObject(object, block, KtDb::kForRead, false) == Tavo::eOk
        && object) {
        blockOpened = KtDbBlockTableRecord::cast(object) != nullptr;
        (void)object->close();
    }
    if (!blockOpened) {
        auditInfo->errorsFound(1);
        const KtString text =
                ktdbFormatErrMessage(L"BlockTableRecord %ls", ktdbGetObjectHNameI(block).kwszPtr());
        auditInfo->printError(facade(), text.kwszPtr(), L"Invalid", L"Repaired");
        if (!fix)
            return std::max(Tavo::eLeftErrorsUnfixed, common);
        KtDbObjectId recordId;
        if (getOwnerIdById(ownerId(), recordId, KtDb::kForRead) != Tavo::eOk)
            return std::max(Tavo::eLeftErrorsUnfixed, common);
        KtDbObject *record = nullptr;
        const bool isRecord =
                ktdbOpenKtDbObject(record, recordId, KtDb::kForRead, false) == Tavo::eOk && record
                && KtDbBlockTableRecord::cast(record);
        if (record)
            (void)record->close();
        if (!isRecord)
            return std::max(Tavo::eLeftErrorsUnfixed, common);
        const bool wasWritable = isWriteEnabled();
        if (wasWritable || facade()->upgradeOpen() == Tavo::eOk) {
            (void)assertWriteEnabled(true, true);
            m_blockId = recordId;
            if (!wasWritable)
                (void)facade()->downgradeOpen();
        }
        auditInfo->errorsFixed(1);
        blockResult = Tavo::eFixedAllErrors;
    }

    updateHandlePairs();
    if (m_handlePairs.empty())
        return std::max(common, blockResult);

    // Sort handles must ascend; a run sharing one is numbered on from the first.
    std::vector<HandlePair> pairs = m_handlePairs;
    int duplicates = 0;
    std::uint64_t expected = pairs[0].first.value();
    std::size_t i = 0;
    while (i < pairs.size()) {
        const std::uint64_t here = pairs[i].first.value();
        std::size_t end = i + 1;
        while (end < pairs.size() && pairs[end].first.value() == here)
            ++end;
        if (fix && here < expected)
            pairs[i].first = KtDbHandle(expected);
        if (end - i > 1) {
            ++duplicates;
            const std::wstring first = sortentsHex(pairs[i + 1].first);
            const std::wstring wanted = sortentsHex(KtDbHandle(expected));
            const KtString value = ktdbFormatErrMessage(L"%ls", first.c_str());
            const KtString repair = ktdbFormatErrMessage(L"%ls", wanted.c_str());
            auditInfo->printError(facade(), value.kwszPtr(), L"Duplicate keys were found",
                                  repair.kwszPtr());
            if (fix) {
                for (std::size_t k = i + 1; k < end; ++k)
                    pairs[k].first = KtDbHandle(pairs[k - 1].first.value() + 1);
            }
            i = end;
        } else {
            i += 1;
        }
        expected = pairs[i - 1].first.value() + 1;
    }
    Tavo::ErrorStatus duplicateResult = Tavo::eOk;
    if (duplicates > 0) {
        auditInfo->errorsFound(duplicates);
        if (fix) {
            const bool wasWritable = isWriteEnabled();
            if (wasWritable || facade()->upgradeOpen() == Tavo::eOk) {
                (void)assertWriteEnabled(true, true);
                m_handlePairs = pairs;
                invalidateMaps();
                if (!wasWritable)
                    (void)facade()->downgradeOpen();
            }
            auditInfo->errorsFixed(duplicates);
            duplicateResult = Tavo::eFixedAllErrors;
        } else {
            duplicateResult = Tavo::eLeftErrorsUnfixed;
        }
    }
    return std::max({common, blockResult, duplicateResult});
}

// ---- Facade -------------------------------------------------------------------------------------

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
    handle = imp()->effectiveSortHandle(id);
}

Tavo::ErrorStatus KtDbSortentsTable::remove(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSortentsTable::moveToBottom(const KtArray<KtDbObjectId> &ids)
{
    assertWriteEnabled();
    return imp()->moveToBottom(ids);
}

Tavo::ErrorStatus KtDbSortentsTable::moveToTop(const KtArray<KtDbObjectId> &ids)
{
    assertWriteEnabled();
    return imp()->moveToTop(ids);
}

Tavo::ErrorStatus KtDbSortentsTable::moveBelow(const KtArray<KtDbObjectId> &ids,
                                               KtDbObjectId target)
{
    assertWriteEnabled();
    return imp()->moveBelow(ids, target);
}

Tavo::ErrorStatus KtDbSortentsTable::moveAbove(const KtArray<KtDbObjectId> &ids,
                                               KtDbObjectId target)
{
    assertWriteEnabled();
    return imp()->moveAbove(ids, target);
}

Tavo::ErrorStatus KtDbSortentsTable::swapOrder(KtDbObjectId first, KtDbObjectId second)
{
    assertWriteEnabled();
    return imp()->swapOrder(first, second);
}

Tavo::ErrorStatus KtDbSortentsTable::firstEntityIsDrawnBeforeSecond(KtDbObjectId first,
                                                                    KtDbObjectId second,
                                                                    bool &result) const
{
    assertReadEnabled();
    result = imp()->effectiveSortHandle(first).value() < imp()->effectiveSortHandle(second).value();
    return Tavo::eOk;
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
                                                      unsigned char) const
{
    assertReadEnabled();
    ids.setLogicalLength(0);
    KtDbObject *block = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(block, imp()->blockId(), KtDb::kForRead, false);
    if (es != Tavo::eOk)
        return es;
    imp()->updateHandlePairs();
    ids.setPhysicalLength(static_cast<int>(imp()->handlePairs().size()));
    for (const auto &pair : imp()->handlePairs()) {
        if (!pair.second.isNull() && !pair.second.isErased())
            ids.append(pair.second);
    }
    (void)block->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSortentsTable::setRelativeDrawOrder(const KtArray<KtDbObjectId> &ids)
{
    assertWriteEnabled();
    return imp()->setRelativeDrawOrder(ids);
}

Tavo::ErrorStatus KtDbSortentsTable::audit(KtDbAuditInfo *auditInfo)
{
    return imp()->audit(auditInfo);
}

Tavo::ErrorStatus KtDbSortentsTable::dwgInFields(KtDbDwgFiler *filer)
{
    assertWriteEnabled();
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbSortentsTable::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbSortentsTable::dxfInFields(KtDbDxfFiler *filer)
{
    assertWriteEnabled();
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbSortentsTable::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbSortentsTable::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    return imp()->applyPartialUndo(undoFiler, classObj);
}

Tavo::ErrorStatus KtDbSortentsTable::getClassID(GUID *classId) const
{
    return imp()->getClassID(classId);
}

// ---- Iterator -----------------------------------------------------------------------------------

KtDbSortentsTableIterator::KtDbSortentsTableIterator(KtDbSortentsTable *table, KtDbObjectId block,
                                                     bool atBeginning, bool skipErased)
    : m_pTable(table), m_forward(atBeginning), m_skipErased(skipErased)
{
    auto *tableImp = static_cast<KtDbImpSortentsTable *>(KtDbSystemInternals::getImpObject(table));
    if (!tableImp)
        return;
    tableImp->setBlockId(block);
    tableImp->updateHandlePairs();
    m_position = atBeginning ? 0 : static_cast<long>(tableImp->handlePairs().size()) - 1;
    skipDummyItems();
}

void KtDbSortentsTableIterator::start(bool atEnd, bool skipErased)
{
    auto *tableImp =
            static_cast<KtDbImpSortentsTable *>(KtDbSystemInternals::getImpObject(m_pTable));
    if (!tableImp)
        return;
    tableImp->updateHandlePairs();
    m_position = atEnd ? static_cast<long>(tableImp->handlePairs().size()) - 1 : 0;
    m_forward = !atEnd;
    m_skipErased = skipErased;
    skipDummyItems();
}

bool KtDbSortentsTableIterator::done() const
{
    auto *tableImp =
            static_cast<KtDbImpSortentsTable *>(KtDbSystemInternals::getImpObject(m_pTable));
    if (!tableImp)
        return true;
    return m_position < 0 || m_position >= static_cast<long>(tableImp->handlePairs().size());
}

void KtDbSortentsTableIterator::step(bool backwards, bool skipErased)
{
    if (done())
        return;
    m_position += backwards ? -1 : 1;
    m_forward = !backwards;
    m_skipErased = skipErased;
    skipDummyItems();
}

void KtDbSortentsTableIterator::skipDummyItems()
{
    auto *tableImp =
            static_cast<KtDbImpSortentsTable *>(KtDbSystemInternals::getImpObject(m_pTable));
    if (!tableImp)
        return;
    const auto &pairs = tableImp->handlePairs();
    while (m_position >= 0 && m_position < static_cast<long>(pairs.size())) {
        const KtDbObjectId id = pairs[static_cast<std::size_t>(m_position)].second;
        if (!id.isNull() && !(m_skipErased && id.isErased()))
            break;
        m_position += m_forward ? 1 : -1;
    }
}

Tavo::ErrorStatus KtDbSortentsTableIterator::setPosition(KtDbEntity *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSortentsTableIterator::setPosition(KtDbObjectId)
{
    return Tavo::eOk;
}

KtDbObjectId KtDbSortentsTableIterator::objectId() const
{
    if (done())
        return KtDbObjectId();
    auto *tableImp =
            static_cast<KtDbImpSortentsTable *>(KtDbSystemInternals::getImpObject(m_pTable));
    return tableImp->handlePairs()[static_cast<std::size_t>(m_position)].second;
}

KtDbEntity *KtDbSortentsTableIterator::entity(KtDb::OpenMode mode, bool openErased)
{
    KtDbEntity *entity = nullptr;
    if (ktdbOpenKtDbEntity(entity, objectId(), mode, openErased) != Tavo::eOk)
        return nullptr;
    return entity;
}

// ---- Sorting id arrays --------------------------------------------------------------------------

bool KtDbSortEntsTabUtil::openBTRSortEntsTab(const KtDbBlockTableRecord *block,
                                             KtDbSortentsTable *&table)
{
    table = nullptr;
    if (!block)
        return false;
    const KtDbObjectId dictionaryId = block->extensionDictionary();
    KtDbObject *object = nullptr;
    if (dictionaryId.isNull()
        || ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead, false) != Tavo::eOk || !object)
        return false;
    KtDbObjectId entryId;
    const KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    const bool found = dictionary && dictionary->getAt(L"ACAD_SORTENTS", entryId) == Tavo::eOk;
    (void)object->close();
    if (!found)
        return false;
    KtDbObject *entry = nullptr;
    if (ktdbOpenKtDbObject(entry, entryId, KtDb::kForRead, false) == Tavo::eOk && entry) {
        table = KtDbSortentsTable::cast(entry);
        if (!table)
            (void)entry->close();
    }
    return true;
}

Tavo::ErrorStatus
KtDbSortEntsTabUtil::sortObjectIdArrayByDrawOrder(KtArray<KtDbObjectId> &ids,
                                                  const KtDbBlockTableRecord *block)
{
    KtDbSortentsTable *table = nullptr;
    if (!openBTRSortEntsTab(block, table) || !table)
        return Tavo::eOk;
    s_pSortTab = table;
    std::sort(ids.begin(), ids.end(), [](const KtDbObjectId &a, const KtDbObjectId &b) {
        return compareObjectId(a, b) < 0;
    });
    s_pSortTab = nullptr;
    (void)table->close();
    return Tavo::eOk;
}

int KtDbSortEntsTabUtil::compareObjectId(const KtDbObjectId &first, const KtDbObjectId &second)
{
    KtDbHandle a = first.handle();
    KtDbHandle b = second.handle();
    if (s_pSortTab) {
        (void)s_pSortTab->sortAs(first, a);
        (void)s_pSortTab->sortAs(second, b);
    }
    if (a.value() < b.value())
        return -1;
    return a.value() > b.value() ? 1 : 0;
}
