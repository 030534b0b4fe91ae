// The generic map as an ordered map from owned key copies to objects.
#pragma once

#include "KtRxGenericMap.h"

#include <map>

/// Orders keys by comparedTo; keys that order neither way count as the same key.
struct KtRxMapKeyLess
{
    bool operator()(const KtRxObject *a, const KtRxObject *b) const
    {
        if (a == b)
            return false;
        if (!a)
            return true;
        return b && a->comparedTo(b) == KtRx::kLessThan;
    }
};

typedef std::map<const KtRxObject *, KtRxObject *, KtRxMapKeyLess> KtRxMapStore;

class PVRX_EXPORT KtRxMapIterator : public KtRxGenericMapIterator, public KtBaseClassWithNew
{
public:
    KTRX_DECLARE_CLASS(KtRxMapIterator)
    using KtBaseClassWithNew::operator new;
    using KtBaseClassWithNew::operator delete;

    KtRxMapIterator(const KtRxMapStore *map, KtRxMapStore::const_iterator pos)
        : m_map(map), m_pos(pos)
    {}

    bool done() const override { return m_pos == m_map->end(); }

    bool next() override;

    KtRxObject *object() const override { return m_pos->second; }

    const KtRxObject *key() const override { return m_pos->first; }

    KtRxMapStore::const_iterator position() const { return m_pos; }

private:
    friend class KtRxMap;
    const KtRxMapStore *m_map;
    KtRxMapStore::const_iterator m_pos;
};

/// Keys are copied with their clone() and the copies destroyed with the entry; objects are
/// never destroyed.
class PVRX_EXPORT KtRxMap : public KtRxGenericMap, public KtBaseClassWithNew
{
public:
    KTRX_DECLARE_CLASS(KtRxMap)
    using KtBaseClassWithNew::operator new;
    using KtBaseClassWithNew::operator delete;

    KtRxMap() = default;
    ~KtRxMap() override;
    KtRxMap(const KtRxMap &) = delete;
    KtRxMap &operator=(const KtRxMap &) = delete;

    KtRxIterator *newIterator() const override;
    KtRxGenericMapIterator *newMapIterator() const override;
    /// A null or foreign iterator is fatal; a done one gives null.
    KtRxObject *remove(KtRxIterator *it) override;
    KtRxObject *remove(const KtRxObject *key) override;
    void removeAll() override;
    KtRxObject *setAt(const KtRxObject *key, KtRxObject *obj) override;
    KtRxObject *setAt(KtRxIterator *it, KtRxObject *obj) override;
    KtRxObject *find(const KtRxObject *key) const override;
    KtRxGenericMapIterator *findIterator(const KtRxObject *key) const override;

    bool has(const KtRxObject *key) const override { return find(key) != nullptr; }

    int count() const override { return int(m_map.size()); }

private:
    KtRxMapStore m_map;
};
