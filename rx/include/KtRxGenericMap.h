// A map from key object to object; it holds object pointers and never destroys them.
#pragma once

#include "KtRxIterable.h"

/// A map's iterator: object() and key() read the current entry without testing done().
class PVRX_EXPORT KtRxGenericMapIterator : public KtRxIterator
{
public:
    KTRX_DECLARE_CLASS(KtRxGenericMapIterator)

    virtual const KtRxObject *key() const = 0;
};

class PVRX_EXPORT KtRxGenericMap : public KtRxIterable
{
public:
    KTRX_DECLARE_CLASS(KtRxGenericMap)

    KtRxIterator *newIterator() const override = 0;
    virtual KtRxGenericMapIterator *newMapIterator() const = 0;
    /// Takes the current object, advances the iterator and removes the entry.
    virtual KtRxObject *remove(KtRxIterator *it) = 0;
    virtual KtRxObject *remove(const KtRxObject *key) = 0;
    virtual void removeAll() = 0;
    /// Replaces an entry's object and returns the old one, or adds an entry and returns null.
    virtual KtRxObject *setAt(const KtRxObject *key, KtRxObject *obj) = 0;
    virtual KtRxObject *setAt(KtRxIterator *it, KtRxObject *obj) = 0;
    virtual KtRxObject *find(const KtRxObject *key) const = 0;
    /// A new iterator on the key's entry; null when there is none.
    virtual KtRxGenericMapIterator *findIterator(const KtRxObject *key) const = 0;
    /// find(key) is not null: an entry holding null counts as absent.
    virtual bool has(const KtRxObject *key) const = 0;
    virtual int count() const = 0;
};
