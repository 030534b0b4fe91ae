// Not public: for the libraries of this tree and tests that link PvRxPrivate.
// The protocol-extension map of a class: key class to extension object, neither owned.
#pragma once

#include "KtRxGenericMap.h"

#include <functional>
#include <map>

typedef std::map<const KtRxObject *, KtRxObject *, std::less<const KtRxObject *>> KtRxPEStore;

class PVRX_EXPORT KtRxPEClassMapIterator : public KtRxGenericMapIterator, public KtBaseClassWithNew
{
public:
    KTRX_DECLARE_CLASS(KtRxPEClassMapIterator)

    KtRxPEClassMapIterator(const KtRxPEStore *map, KtRxPEStore::const_iterator pos)
        : m_map(map), m_pos(pos)
    {}

    bool done() const override { return m_pos == m_map->end(); }

    bool next() override;

    KtRxObject *object() const override { return m_pos->second; }

    const KtRxObject *key() const override { return m_pos->first; }

private:
    friend class KtRxPEClassMap;
    const KtRxPEStore *m_map;
    KtRxPEStore::const_iterator m_pos;
};

class PVRX_EXPORT KtRxPEClassMap : public KtRxGenericMap, public KtBaseClassWithNew
{
public:
    KTRX_DECLARE_CLASS(KtRxPEClassMap)

    KtRxPEClassMap() = default;
    KtRxPEClassMap(const KtRxPEClassMap &) = delete;
    KtRxPEClassMap &operator=(const KtRxPEClassMap &) = delete;

    KtRxIterator *newIterator() const override;
    KtRxGenericMapIterator *newMapIterator() const override;
    KtRxObject *remove(KtRxIterator *it) override;
    KtRxObject *remove(const KtRxObject *key) override;

    void removeAll() override { m_map.clear(); }

    KtRxObject *setAt(const KtRxObject *key, KtRxObject *obj) override;
    KtRxObject *setAt(KtRxIterator *it, KtRxObject *obj) override;
    KtRxObject *find(const KtRxObject *key) const override;
    KtRxGenericMapIterator *findIterator(const KtRxObject *key) const override;

    bool has(const KtRxObject *key) const override { return find(key) != nullptr; }

    int count() const override { return int(m_map.size()); }

    const KtRxPEStore &store() const { return m_map; }

private:
    KtRxPEClassMapIterator *ownIterator(KtRxIterator *it) const;

    KtRxPEStore m_map;
};
