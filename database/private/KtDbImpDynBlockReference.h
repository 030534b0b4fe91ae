#pragma once

// The implementation of the dynamic-block view of a block reference. Dynamic blocks are not
// evaluated, so it carries nothing of meaning.

#include "KtDbDynBlockReference.h"

class KtDbImpDynBlockReference
{
public:
    KtDbImpDynBlockReference() = default;

    explicit KtDbImpDynBlockReference(const KtDbObjectId &) {}

    explicit KtDbImpDynBlockReference(KtDbBlockReference *) {}

    /// Null in every constructor; nothing is kept of the reference.
    void *m_pReserved = nullptr;
};
