// The protocol-extension map.
#include "KtRxPEClassMap.h"

#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

KTRX_DEFINE_CLASS(KtRxPEClassMap, KtRxGenericMap, L"KtRxPEClassMap", L"KtRxGenericMap", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtRxPEClassMapIterator, KtRxGenericMapIterator, L"KtRxPEClassMapIterator",
                  L"KtRxGenericMapIterator", 0, 0, 0, nullptr, nullptr, nullptr)

bool KtRxPEClassMapIterator::next()
{
    if (done())
        return false;
    ++m_pos;
    return m_pos != m_map->end();
}

KtRxPEClassMapIterator *KtRxPEClassMap::ownIterator(KtRxIterator *it) const
{
    KtRxPEClassMapIterator *own = KtRxPEClassMapIterator::cast(it);
    // An iterator of another map would erase through a position this map does not own.
    if (!own || own->m_map != &m_map)
        KtRxModuleGlobal::moduleFatalError(Tavo::eNotThatKindOfClass);
    return own;
}

KtRxIterator *KtRxPEClassMap::newIterator() const
{
    return newMapIterator();
}

KtRxGenericMapIterator *KtRxPEClassMap::newMapIterator() const
{
    return new KtRxPEClassMapIterator(&m_map, m_map.begin());
}

KtRxObject *KtRxPEClassMap::remove(KtRxIterator *it)
{
    if (!it || it->done())
        return nullptr;
    KtRxPEClassMapIterator *own = ownIterator(it);
    auto pos = own->m_pos;
    KtRxObject *obj = pos->second;
    own->next();
    m_map.erase(pos);
    return obj;
}

KtRxObject *KtRxPEClassMap::remove(const KtRxObject *key)
{
    auto pos = m_map.find(key);
    if (pos == m_map.end())
        return nullptr;
    KtRxObject *obj = pos->second;
    m_map.erase(pos);
    return obj;
}

KtRxObject *KtRxPEClassMap::setAt(const KtRxObject *key, KtRxObject *obj)
{
    if (!key)
        return nullptr;
    auto inserted = m_map.emplace(key, obj);
    if (inserted.second)
        return nullptr;
    KtRxObject *old = inserted.first->second;
    inserted.first->second = obj;
    return old;
}

KtRxObject *KtRxPEClassMap::setAt(KtRxIterator *it, KtRxObject *obj)
{
    if (!it || it->done())
        return nullptr;
    KtRxPEClassMapIterator *own = ownIterator(it);
    auto pos = m_map.find(own->m_pos->first);
    KtRxObject *old = pos->second;
    pos->second = obj;
    return old;
}

KtRxObject *KtRxPEClassMap::find(const KtRxObject *key) const
{
    if (!key || m_map.empty())
        return nullptr;
    auto pos = m_map.find(key);
    return pos == m_map.end() ? nullptr : pos->second;
}

KtRxGenericMapIterator *KtRxPEClassMap::findIterator(const KtRxObject *key) const
{
    auto pos = key ? m_map.find(key) : m_map.end();
    return pos == m_map.end() ? nullptr : new KtRxPEClassMapIterator(&m_map, pos);
}
