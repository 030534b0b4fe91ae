// Containers that hand out iterators.
#pragma once

#include "KtRxIterator.h"

class PVRX_EXPORT KtRxIterable : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtRxIterable)

    /// A new iterator on the first element; the caller deletes it.
    virtual KtRxIterator *newIterator() const = 0;
};

/// True when object is not null and its class derives from "KtRxIterable".
PVRX_EXPORT bool IsObjectIterable(KtRxObject *object);
/// object itself under the same test, else null.
PVRX_EXPORT KtRxIterable *GetIterableInterface(KtRxObject *object);
