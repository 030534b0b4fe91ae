// The generic map interfaces and the ordered map of key copies.
#include "KtRxMap.h"

#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

KTRX_DEFINE_CLASS(KtRxGenericMap, KtRxIterable, L"KtRxGenericMap", L"KtRxIterable", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtRxGenericMapIterator, KtRxIterator, L"KtRxGenericMapIterator", L"AcRxIterator",
                  0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtRxMap, KtRxGenericMap, L"KtRxMap", L"KtRxGenericMap", 0, 0, 0, nullptr, nullptr,
                  nullptr)
KTRX_DEFINE_CLASS(KtRxMapIterator, KtRxGenericMapIterator, L"KtRxMapIterator",
                  L"KtRxGenericMapIterator", 0, 0, 0, nullptr, nullptr, nullptr)

bool KtRxMapIterator::next()
{
    if (done())
        return false;
    ++m_pos;
    return m_pos != m_map->end();
}

KtRxMap::~KtRxMap()
{
    removeAll();
}

KtRxIterator *KtRxMap::newIterator() const
{
    return newMapIterator();
}

KtRxGenericMapIterator *KtRxMap::newMapIterator() const
{
    return new KtRxMapIterator(&m_map, m_map.begin());
}

KtRxObject *KtRxMap::remove(KtRxIterator *it)
{
    KtRxMapIterator *own = KtRxMapIterator::cast(it);
    if (!own || own->m_map != &m_map)
        KtRxModuleGlobal::moduleFatalError(Tavo::eNotThatKindOfClass);
    if (own->done())
        return nullptr;
    auto pos = own->m_pos;
    KtRxObject *obj = pos->second;
    const KtRxObject *key = pos->first;
    own->next();
    m_map.erase(pos);
    delete key;
    return obj;
}

KtRxObject *KtRxMap::remove(const KtRxObject *key)
{
    if (!key)
        return nullptr;
    auto pos = m_map.find(key);
    if (pos == m_map.end())
        return nullptr;
    KtRxObject *obj = pos->second;
    const KtRxObject *stored = pos->first;
    m_map.erase(pos);
    delete stored;
    return obj;
}

void KtRxMap::removeAll()
{
    for (auto &entry : m_map)
        delete entry.first;
    m_map.clear();
}

KtRxObject *KtRxMap::setAt(const KtRxObject *key, KtRxObject *obj)
{
    if (!key)
        return nullptr;
    auto pos = m_map.find(key);
    if (pos != m_map.end()) {
        KtRxObject *old = pos->second;
        pos->second = obj;
        return old;
    }
    // A key whose class cannot clone is stored as the null key, which all such keys share.
    KtRxObject *copy = key->clone();
    auto inserted = m_map.emplace(copy, obj);
    if (!inserted.second) {
        inserted.first->second = obj;
        delete copy;
    }
    return nullptr;
}

KtRxObject *KtRxMap::setAt(KtRxIterator *it, KtRxObject *obj)
{
    if (!it || it->done())
        return nullptr;
    KtRxMapIterator *own = KtRxMapIterator::cast(it);
    if (!own || own->m_map != &m_map)
        KtRxModuleGlobal::moduleFatalError(Tavo::eNotThatKindOfClass);
    auto pos = m_map.find(own->m_pos->first);
    KtRxObject *old = pos->second;
    pos->second = obj;
    return old;
}

KtRxObject *KtRxMap::find(const KtRxObject *key) const
{
    if (!key || m_map.empty())
        return nullptr;
    auto pos = m_map.find(key);
    return pos == m_map.end() ? nullptr : pos->second;
}

KtRxGenericMapIterator *KtRxMap::findIterator(const KtRxObject *key) const
{
    if (!key)
        return nullptr;
    auto pos = m_map.find(key);
    return pos == m_map.end() ? nullptr : new KtRxMapIterator(&m_map, pos);
}
