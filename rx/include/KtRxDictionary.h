// The runtime dictionary interface: wide-string keys and ids (slot index + 1) to objects.
#pragma once

#include "KtRxIterator.h"

namespace KtRx {
/// 0 walks a sorted dictionary in key order; anything else, or an unsorted dictionary, in id
/// order.
enum DictIterType : int { kDictSorted = 0, kDictCollated = 1 };
} // namespace KtRx

/// A dictionary's iterator: the object, key and id of the current entry.
class PVRX_EXPORT KtRxDictionaryIterator : public KtRxIterator
{
public:
    KTRX_DECLARE_CLASS(KtRxDictionaryIterator)

    /// The current key; null when done.
    virtual const wchar_t *key() const = 0;
    /// The current id; 0 when done.
    virtual unsigned int id() const = 0;
};

/// A map from wide-string key, and from id, to runtime object. Keys and ids are refused when
/// null, empty or 0 (null, false or 0 results).
class PVRX_EXPORT KtRxDictionary : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtRxDictionary)

    virtual KtRxObject *at(const wchar_t *key) const = 0;
    virtual KtRxObject *at(unsigned int id) const = 0;
    /// Stores obj under key. Returns the object displaced (null when none, when it was the same,
    /// or when the dictionary deletes it), or obj itself when the filter refuses it.
    virtual KtRxObject *atPut(const wchar_t *key, KtRxObject *obj, unsigned int &id) = 0;
    /// Replaces the object of a used id; any other id is fatal.
    virtual KtRxObject *atPut(unsigned int id, KtRxObject *obj) = 0;
    virtual bool resetKey(const wchar_t *oldKey, const wchar_t *newKey) = 0;
    virtual bool resetKey(unsigned int id, const wchar_t *newKey) = 0;
    /// True when a new entry was made with exactly that id.
    virtual bool atKeyAndIdPut(const wchar_t *key, unsigned int id, KtRxObject *obj) = 0;
    /// Frees the entry; returns its object, or null when the dictionary destroyed it.
    virtual KtRxObject *remove(const wchar_t *key) = 0;
    virtual KtRxObject *remove(unsigned int id) = 0;
    virtual bool has(const wchar_t *key) const = 0;
    virtual bool has(unsigned int id) const = 0;
    /// 0 when missing.
    virtual unsigned int idAt(const wchar_t *key) const = 0;
    /// The stored key text (not a copy); null when missing.
    virtual const wchar_t *keyAt(unsigned int id) const = 0;
    virtual unsigned int numEntries() const = 0;
    /// A new iterator the caller deletes.
    virtual KtRxDictionaryIterator *newIterator(KtRx::DictIterType type = KtRx::kDictSorted) = 0;
    virtual bool deletesObjects() const = 0;
    virtual bool isCaseSensitive() const = 0;
    virtual bool isSorted() const = 0;

    KtRxObject *atPut(const wchar_t *key, KtRxObject *obj)
    {
        unsigned int id = 0;
        return atPut(key, obj, id);
    }
};
