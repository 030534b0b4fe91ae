#pragma once

// The start marker of a block definition.

#include "KtDbEntity.h"

/// The start marker of a block definition, owned by its block table record. It has no geometry
/// of its own; in files it carries the header of its record.
class PVDATABASE_EXPORT KtDbBlockBegin : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbBlockBegin)
public:
    KtDbBlockBegin();
    ~KtDbBlockBegin() override;

protected:
    explicit KtDbBlockBegin(KtDbSystemInternals *);
};
