// Not public: for the libraries of this tree and tests that link PvRxPrivate.
// The runtime dictionary: slots of key and object, an optional key index, filter and ownership.
#pragma once

#include "KtArray.h"
#include "KtRxDictionary.h"
#include "KtRxString.h"

#include <map>

/// Orders keys by the case rule of the first key; null first.
struct KtRxStringKeyLess
{
    bool operator()(const KtRxString *a, const KtRxString *b) const;
};

/// The key index of a sorted dictionary: key (not owned) to slot index.
class PVRX_EXPORT KtRxStringToIdMap
{
public:
    typedef std::map<const KtRxString *, int, KtRxStringKeyLess> Store;
    typedef Store::iterator iterator;

    /// The index of key, -1 when missing.
    int getAt(const KtRxString *key) const;
    /// end() for a null or missing key.
    iterator getIteratorAt(const KtRxString *key);
    /// The stored index of key; a new entry with index 0 when missing.
    int &append(const KtRxString *key);
    /// Adds the pair unless key is present.
    void append(const KtRxString *key, int index);
    /// Removes the entry and returns the stored key pointer; null when missing.
    const KtRxString *removeAt(const KtRxString *key);
    const KtRxString *removeAt(iterator pos);

    void wipeout() { m_map.clear(); }

    int count() const { return int(m_map.size()); }

    iterator begin() { return m_map.begin(); }

    iterator end() { return m_map.end(); }

private:
    Store m_map;
};

/// One slot: a null key marks a free slot.
struct KtRxDicItem
{
    KtRxString *m_pKey = nullptr;
    KtRxObject *m_pObject = nullptr;
};

class PVRX_EXPORT KtRxDictionaryImp : public KtRxDictionary, public KtBaseClassWithNew
{
public:
    KTRX_DECLARE_CLASS(KtRxDictionaryImp)

    KtRxDictionaryImp();
    KtRxDictionaryImp(unsigned int length, bool delObjects, bool sorted, bool ignoreCase,
                      const KtRxClass *filter);
    ~KtRxDictionaryImp() override;
    KtRxDictionaryImp(const KtRxDictionaryImp &) = delete;
    KtRxDictionaryImp &operator=(const KtRxDictionaryImp &) = delete;

    /// A new dictionary on the library heap; the caller owns it.
    static KtRxDictionaryImp *createDictionary(unsigned int length, bool delObjects, bool sorted,
                                               bool ignoreCase, const KtRxClass *filter);

    KtRxObject *at(const wchar_t *key) const override;
    KtRxObject *at(unsigned int id) const override;
    using KtRxDictionary::atPut;
    KtRxObject *atPut(const wchar_t *key, KtRxObject *obj, unsigned int &id) override;
    KtRxObject *atPut(unsigned int id, KtRxObject *obj) override;
    bool resetKey(const wchar_t *oldKey, const wchar_t *newKey) override;
    bool resetKey(unsigned int id, const wchar_t *newKey) override;
    bool atKeyAndIdPut(const wchar_t *key, unsigned int id, KtRxObject *obj) override;
    KtRxObject *remove(const wchar_t *key) override;
    KtRxObject *remove(unsigned int id) override;
    bool has(const wchar_t *key) const override;
    bool has(unsigned int id) const override;
    unsigned int idAt(const wchar_t *key) const override;
    const wchar_t *keyAt(unsigned int id) const override;
    unsigned int numEntries() const override;
    KtRxDictionaryIterator *newIterator(KtRx::DictIterType type = KtRx::kDictSorted) override;

    bool deletesObjects() const override { return m_deletesObjects; }

    bool isCaseSensitive() const override { return m_caseSensitive; }

    bool isSorted() const override { return m_pIndex != nullptr; }

    /// Destroys every key, and every object too when the dictionary deletes objects or
    /// destroyObjects is set; keeps the physical length.
    void clear(bool destroyObjects);

    /// The slot of key and its index (-1 and null when missing).
    KtRxDicItem *getAt(const wchar_t *key, int &index);
    const KtRxDicItem *getAt(const wchar_t *key, int &index) const;
    /// The used slot at index; null when out of range or free.
    KtRxDicItem *getAt(int index) const;
    /// The free slot with the lowest index, or a new one at the end.
    KtRxDicItem *makeEmptyItem(int &index);
    /// Extends the logical length to cover index and returns that slot.
    KtRxDicItem *makeItemAt(int index);
    /// Puts obj into a slot by the displacement rule of atPut.
    KtRxObject *swapValue(const KtRxDicItem *item, KtRxObject *obj);
    /// obj when no filter is set or its class derives from it; else null.
    KtRxObject *filterRxObject(KtRxObject *obj) const;

    int logicalLength() const { return m_items.logicalLength(); }

    int physicalLength() const { return m_items.physicalLength(); }

    KtRxStringToIdMap *keyIndex() const { return m_pIndex; }

private:
    bool refusedById(KtRxObject *obj) const;

    mutable KtArray<KtRxDicItem> m_items;
    KtRxStringToIdMap *m_pIndex;
    const KtRxClass *m_pFilter;
    bool m_deletesObjects;
    bool m_caseSensitive;
};

class PVRX_EXPORT KtRxDictionaryImpIterator : public KtRxDictionaryIterator,
                                              public KtBaseClassWithNew
{
public:
    KTRX_DECLARE_CLASS(KtRxDictionaryImpIterator)

    KtRxDictionaryImpIterator(KtRxDictionaryImp *dict, KtRx::DictIterType type);

    bool done() const override;
    bool next() override;
    KtRxObject *object() const override;
    const wchar_t *key() const override;
    unsigned int id() const override;

    /// Starts again at the beginning.
    void updateItrData();
    /// The current slot; null when done.
    KtRxDicItem *getCurDicItem() const;

private:
    KtRxDictionaryImp *m_pDict;
    bool m_keyOrder;
    int m_slot;
    KtRxStringToIdMap::iterator m_pos;
};
