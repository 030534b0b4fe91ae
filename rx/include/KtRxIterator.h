// The iterator interface shared by every container of the runtime system.
#pragma once

#include "KtRxObject.h"

/// Walks a container: while !done() use object(), stop when next() answers false; the caller
/// deletes the iterator.
class PVRX_EXPORT KtRxIterator : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtRxIterator)

    virtual bool done() const = 0;
    /// Advances; false when it is (or already was) past the last element.
    virtual bool next() = 0;
    virtual KtRxObject *object() const = 0;
};
