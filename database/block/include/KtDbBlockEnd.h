#pragma once

// The end marker of a block definition.

#include "KtDbEntity.h"

/// The end marker of a block definition, owned by its block table record. It has no geometry.
class PVDATABASE_EXPORT KtDbBlockEnd : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbBlockEnd)
public:
    KtDbBlockEnd();
    ~KtDbBlockEnd() override;

protected:
    explicit KtDbBlockEnd(KtDbSystemInternals *);
};
