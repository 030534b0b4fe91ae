// The runtime dictionary.
#include "KtRxDictionaryImp.h"

#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvRxFatalText.h"
#include "PvRxText.h"

#include <cwchar>

KTRX_DEFINE_CLASS(KtRxDictionary, KtRxObject, L"AcRxDictionary", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtRxIterator, KtRxObject, L"AcRxIterator", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtRxDictionaryIterator, KtRxIterator, L"AcRxDictionaryIterator", L"AcRxIterator",
                  0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtRxDictionaryImp, KtRxDictionary, L"KtRxDictionaryImp", L"AcRxDictionary", 0, 0,
                  0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtRxDictionaryImpIterator, KtRxDictionaryIterator, L"KtRxDictionaryImpIterator",
                  L"AcRxDictionaryIterator", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {
bool emptyKey(const wchar_t *key)
{
    return !key || !*key;
}
} // namespace

bool KtRxStringKeyLess::operator()(const KtRxString *a, const KtRxString *b) const
{
    if (a == b)
        return false;
    if (!a)
        return true;
    if (!b || a->kwszPtr() == b->kwszPtr())
        return false;
    int c = a->isIgnoreCase() ? pvRxCompareNoCase(a->kwszPtr(), b->kwszPtr())
                              : wcscmp(a->kwszPtr(), b->kwszPtr());
    return c < 0;
}

int KtRxStringToIdMap::getAt(const KtRxString *key) const
{
    auto pos = m_map.find(key);
    return pos == m_map.end() ? -1 : pos->second;
}

KtRxStringToIdMap::iterator KtRxStringToIdMap::getIteratorAt(const KtRxString *key)
{
    return key ? m_map.find(key) : m_map.end();
}

int &KtRxStringToIdMap::append(const KtRxString *key)
{
    return m_map.emplace(key, 0).first->second;
}

void KtRxStringToIdMap::append(const KtRxString *key, int index)
{
    m_map.emplace(key, index);
}

const KtRxString *KtRxStringToIdMap::removeAt(const KtRxString *key)
{
    auto pos = m_map.find(key);
    return pos == m_map.end() ? nullptr : removeAt(pos);
}

const KtRxString *KtRxStringToIdMap::removeAt(iterator pos)
{
    if (pos == m_map.end())
        return nullptr;
    const KtRxString *key = pos->first;
    m_map.erase(pos);
    return key;
}

KtRxDictionaryImp::KtRxDictionaryImp() : KtRxDictionaryImp(0, false, false, false, nullptr) {}

KtRxDictionaryImp::KtRxDictionaryImp(unsigned int length, bool delObjects, bool sorted,
                                     bool ignoreCase, const KtRxClass *filter)
    : m_items(0, 8),
      m_pIndex(sorted ? new KtRxStringToIdMap : nullptr),
      m_pFilter(filter),
      m_deletesObjects(delObjects),
      m_caseSensitive(!ignoreCase)
{
    // A preset length beyond what an int indexes cannot be honoured; slots grow on demand.
    if (length > 0 && length <= 0x7fffffffu)
        m_items.setPhysicalLength(int(length));
}

KtRxDictionaryImp::~KtRxDictionaryImp()
{
    clear(false);
    delete m_pIndex;
}

KtRxDictionaryImp *KtRxDictionaryImp::createDictionary(unsigned int length, bool delObjects,
                                                       bool sorted, bool ignoreCase,
                                                       const KtRxClass *filter)
{
    return new KtRxDictionaryImp(length, delObjects, sorted, ignoreCase, filter);
}

const KtRxDicItem *KtRxDictionaryImp::getAt(const wchar_t *key, int &index) const
{
    index = -1;
    if (emptyKey(key))
        return nullptr;
    KtRxString probe(key, !m_caseSensitive);
    if (m_pIndex) {
        int found = m_pIndex->getAt(&probe);
        if (found < 0 || found >= m_items.logicalLength())
            return nullptr;
        index = found;
        return &m_items[found];
    }
    for (int i = 0; i < m_items.logicalLength(); ++i) {
        const KtRxDicItem &item = m_items[i];
        if (item.m_pKey && item.m_pKey->comparedTo(&probe) == KtRx::kEqual) {
            index = i;
            return &item;
        }
    }
    return nullptr;
}

KtRxDicItem *KtRxDictionaryImp::getAt(const wchar_t *key, int &index)
{
    return const_cast<KtRxDicItem *>(
            static_cast<const KtRxDictionaryImp *>(this)->getAt(key, index));
}

KtRxDicItem *KtRxDictionaryImp::getAt(int index) const
{
    if (index < 0 || index >= m_items.logicalLength() || !m_items[index].m_pKey)
        return nullptr;
    return &m_items[index];
}

KtRxDicItem *KtRxDictionaryImp::makeEmptyItem(int &index)
{
    for (int i = 0; i < m_items.logicalLength(); ++i) {
        if (!m_items[i].m_pKey) {
            index = i;
            return &m_items[i];
        }
    }
    index = m_items.append(KtRxDicItem());
    return &m_items[index];
}

KtRxDicItem *KtRxDictionaryImp::makeItemAt(int index)
{
    if (index < 0)
        return nullptr;
    if (index >= m_items.logicalLength())
        m_items.setLogicalLength(index + 1);
    return &m_items[index];
}

KtRxObject *KtRxDictionaryImp::swapValue(const KtRxDicItem *item, KtRxObject *obj)
{
    KtRxDicItem *slot = const_cast<KtRxDicItem *>(item);
    KtRxObject *old = slot->m_pObject;
    if (old == obj)
        return nullptr;
    slot->m_pObject = obj;
    if (!old)
        return nullptr;
    if (m_deletesObjects) {
        delete old;
        return nullptr;
    }
    return old;
}

KtRxObject *KtRxDictionaryImp::filterRxObject(KtRxObject *obj) const
{
    if (!obj)
        return nullptr;
    if (!m_pFilter)
        return obj;
    KtRxClass *cls = obj->isA();
    return cls && cls->isDerivedFrom(m_pFilter) ? obj : nullptr;
}

bool KtRxDictionaryImp::refusedById(KtRxObject *obj) const
{
    return obj && m_pFilter && !filterRxObject(obj);
}

KtRxObject *KtRxDictionaryImp::at(const wchar_t *key) const
{
    int index;
    const KtRxDicItem *item = getAt(key, index);
    return item ? item->m_pObject : nullptr;
}

KtRxObject *KtRxDictionaryImp::at(unsigned int id) const
{
    KtRxDicItem *item = id == 0 ? nullptr : getAt(int(id - 1));
    return item ? item->m_pObject : nullptr;
}

KtRxObject *KtRxDictionaryImp::atPut(const wchar_t *key, KtRxObject *obj, unsigned int &id)
{
    if (emptyKey(key))
        return nullptr;
    if (obj && m_pFilter) {
        // Objects of a class that is not linked yet (no parent) pass: their kind is unknown.
        KtRxClass *cls = obj->isA();
        if (cls && cls->myParent() && !cls->isDerivedFrom(m_pFilter))
            return obj;
    }
    int index;
    KtRxDicItem *item = getAt(key, index);
    if (item) {
        id = unsigned(index) + 1;
        return swapValue(item, obj);
    }
    item = makeEmptyItem(index);
    item->m_pKey = new KtRxString(key, !m_caseSensitive);
    item->m_pObject = obj;
    if (m_pIndex)
        m_pIndex->append(item->m_pKey, index);
    id = unsigned(index) + 1;
    return nullptr;
}

KtRxObject *KtRxDictionaryImp::atPut(unsigned int id, KtRxObject *obj)
{
    if (refusedById(obj))
        return obj;
    KtRxDicItem *item = id == 0 ? nullptr : getAt(int(id - 1));
    if (!item)
        KtRxModuleGlobal::moduleFatalError(PvRxFatalText::kDictionaryInvalidId);
    return swapValue(item, obj);
}

bool KtRxDictionaryImp::atKeyAndIdPut(const wchar_t *key, unsigned int id, KtRxObject *obj)
{
    if (emptyKey(key) || !obj || id == 0 || id > 0x7fffffffu)
        return false;
    if (refusedById(obj))
        return false;
    int index = int(id - 1);
    if (index < m_items.logicalLength()) {
        if (m_items[index].m_pKey)
            return false;
    } else {
        m_items.setLogicalLength(index + 1);
    }
    KtRxDicItem &item = m_items[index];
    item.m_pKey = new KtRxString(key, !m_caseSensitive);
    item.m_pObject = obj;
    if (m_pIndex)
        m_pIndex->append(item.m_pKey, index);
    return true;
}

bool KtRxDictionaryImp::resetKey(const wchar_t *oldKey, const wchar_t *newKey)
{
    if (emptyKey(oldKey) || emptyKey(newKey))
        return false;
    int index;
    if (!getAt(oldKey, index))
        return false;
    return resetKey(unsigned(index) + 1, newKey);
}

bool KtRxDictionaryImp::resetKey(unsigned int id, const wchar_t *newKey)
{
    KtRxDicItem *item = id == 0 ? nullptr : getAt(int(id - 1));
    if (!item)
        return false;
    KtRxString *oldString = item->m_pKey;
    if (m_pIndex) {
        // Only the index entry that names this slot moves; a duplicate key keeps its own.
        auto pos = m_pIndex->getIteratorAt(oldString);
        if (pos != m_pIndex->end() && pos->second == int(id - 1))
            m_pIndex->removeAt(pos);
    }
    item->m_pKey = new KtRxString(newKey, !m_caseSensitive);
    if (m_pIndex && !emptyKey(newKey))
        m_pIndex->append(item->m_pKey, int(id - 1));
    delete oldString;
    return true;
}

KtRxObject *KtRxDictionaryImp::remove(const wchar_t *key)
{
    int index;
    if (!getAt(key, index))
        return nullptr;
    return remove(unsigned(index) + 1);
}

KtRxObject *KtRxDictionaryImp::remove(unsigned int id)
{
    KtRxDicItem *item = id == 0 ? nullptr : getAt(int(id - 1));
    if (!item)
        return nullptr;
    if (m_pIndex) {
        auto pos = m_pIndex->getIteratorAt(item->m_pKey);
        if (pos != m_pIndex->end() && pos->second == int(id - 1))
            m_pIndex->removeAt(pos);
    }
    delete item->m_pKey;
    KtRxObject *obj = item->m_pObject;
    item->m_pKey = nullptr;
    item->m_pObject = nullptr;
    if (m_deletesObjects) {
        delete obj;
        return nullptr;
    }
    return obj;
}

bool KtRxDictionaryImp::has(const wchar_t *key) const
{
    int index;
    return getAt(key, index) != nullptr;
}

bool KtRxDictionaryImp::has(unsigned int id) const
{
    return id != 0 && getAt(int(id - 1)) != nullptr;
}

unsigned int KtRxDictionaryImp::idAt(const wchar_t *key) const
{
    int index;
    return getAt(key, index) ? unsigned(index) + 1 : 0;
}

const wchar_t *KtRxDictionaryImp::keyAt(unsigned int id) const
{
    KtRxDicItem *item = id == 0 ? nullptr : getAt(int(id - 1));
    return item ? item->m_pKey->kwszPtr() : nullptr;
}

unsigned int KtRxDictionaryImp::numEntries() const
{
    if (m_pIndex)
        return unsigned(m_pIndex->count());
    unsigned int n = 0;
    for (int i = 0; i < m_items.logicalLength(); ++i) {
        if (m_items[i].m_pKey)
            ++n;
    }
    return n;
}

KtRxDictionaryIterator *KtRxDictionaryImp::newIterator(KtRx::DictIterType type)
{
    return new KtRxDictionaryImpIterator(this, type);
}

void KtRxDictionaryImp::clear(bool destroyObjects)
{
    if (m_pIndex)
        m_pIndex->wipeout();
    bool destroy = destroyObjects || m_deletesObjects;
    for (int i = 0; i < m_items.logicalLength(); ++i) {
        KtRxDicItem &item = m_items[i];
        delete item.m_pKey;
        KtRxObject *obj = item.m_pObject;
        item.m_pKey = nullptr;
        item.m_pObject = nullptr;
        // Slots are emptied before an object goes, so its destructor may use the dictionary.
        if (destroy)
            delete obj;
    }
    m_items.setLogicalLength(0);
}

KtRxDictionaryImpIterator::KtRxDictionaryImpIterator(KtRxDictionaryImp *dict,
                                                     KtRx::DictIterType type)
    : m_pDict(dict), m_keyOrder(dict && dict->isSorted() && type == KtRx::kDictSorted), m_slot(0)
{
    updateItrData();
}

void KtRxDictionaryImpIterator::updateItrData()
{
    if (!m_pDict)
        return;
    if (m_keyOrder) {
        m_pos = m_pDict->keyIndex()->begin();
        return;
    }
    m_slot = 0;
    while (m_slot < m_pDict->logicalLength() && !m_pDict->getAt(m_slot))
        ++m_slot;
}

bool KtRxDictionaryImpIterator::done() const
{
    if (!m_pDict)
        return true;
    if (m_keyOrder)
        return m_pos == m_pDict->keyIndex()->end();
    return m_slot >= m_pDict->logicalLength();
}

bool KtRxDictionaryImpIterator::next()
{
    if (done())
        return false;
    if (m_keyOrder) {
        ++m_pos;
        return m_pos != m_pDict->keyIndex()->end();
    }
    ++m_slot;
    while (m_slot < m_pDict->logicalLength() && !m_pDict->getAt(m_slot))
        ++m_slot;
    return m_slot < m_pDict->logicalLength();
}

KtRxDicItem *KtRxDictionaryImpIterator::getCurDicItem() const
{
    if (done())
        return nullptr;
    return m_pDict->getAt(m_keyOrder ? m_pos->second : m_slot);
}

KtRxObject *KtRxDictionaryImpIterator::object() const
{
    KtRxDicItem *item = getCurDicItem();
    return item ? item->m_pObject : nullptr;
}

const wchar_t *KtRxDictionaryImpIterator::key() const
{
    KtRxDicItem *item = getCurDicItem();
    return item && item->m_pKey ? item->m_pKey->kwszPtr() : nullptr;
}

unsigned int KtRxDictionaryImpIterator::id() const
{
    if (done())
        return 0;
    return unsigned(m_keyOrder ? m_pos->second : m_slot) + 1;
}
