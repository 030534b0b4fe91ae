// A sequence of runtime objects; it holds pointers and never destroys what it holds.
#pragma once

#include "KtRxIterable.h"

class PVRX_EXPORT KtRxGenericCollection : public KtRxIterable
{
public:
    KTRX_DECLARE_CLASS(KtRxGenericCollection)

    KtRxIterator *newIterator() const override = 0;
    /// The add operations return the new element's object slot.
    virtual KtRxObject *&addTail() = 0;
    virtual KtRxObject *&addTail(KtRxObject *obj) = 0;
    virtual KtRxObject *&addFront() = 0;
    virtual KtRxObject *&addFront(KtRxObject *obj) = 0;
    /// After the iterator's element; a null or done iterator adds at the end. An iterator of
    /// another container kind is fatal.
    virtual KtRxObject *&addAfter(KtRxIterator *it) = 0;
    virtual KtRxObject *&addAfter(KtRxIterator *it, KtRxObject *obj) = 0;
    virtual KtRxGenericCollection &insertTail(const KtRxGenericCollection &other) = 0;
    virtual KtRxGenericCollection &insertFront(const KtRxGenericCollection &other) = 0;
    virtual KtRxGenericCollection &insertAt(KtRxIterator *it,
                                            const KtRxGenericCollection &other) = 0;
    /// The remove and set operations return the object taken out or replaced (null when none).
    virtual KtRxObject *removeTail() = 0;
    virtual KtRxObject *removeFront() = 0;
    virtual KtRxObject *removeAt(KtRxIterator *it) = 0;
    virtual KtRxObject *removeAt(KtRxObject *obj) = 0;
    virtual void removeAll() = 0;
    virtual KtRxObject *setTail(KtRxObject *obj) = 0;
    virtual KtRxObject *setFront(KtRxObject *obj) = 0;
    virtual KtRxObject *setAt(KtRxIterator *it, KtRxObject *obj) = 0;
    virtual KtRxObject *front() const = 0;
    virtual KtRxObject *tail() const = 0;
    /// A new iterator on the first element holding obj (same pointer), done when none.
    virtual KtRxIterator *find(KtRxObject *obj) const = 0;
    virtual bool isEmpty() const = 0;
    virtual int count() const = 0;
    /// Same pointer, or an element whose isEqualTo(obj) is true.
    virtual bool contains(const KtRxObject *obj) const = 0;
};
