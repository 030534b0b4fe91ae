#pragma once

// The object that names the block representing something, kept in an extension dictionary, and
// the purge preventer of dynamic blocks derived from it.

#include "KtDbObject.h"

/// Names the block that represents its owner; data version and block id live in the
/// implementation. A new one has version 1 and no block.
class PVDATABASE_EXPORT KtDbBlockRepresentationData : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbBlockRepresentationData)
public:
    KtDbBlockRepresentationData();
    ~KtDbBlockRepresentationData() override = default;

    /// Needs write access; the block is id from now on.
    Tavo::ErrorStatus setBlock(const KtDbObjectId &id);

protected:
    explicit KtDbBlockRepresentationData(KtDbSystemInternals *);
};

/// Keeps a dynamic block definition that an insert brought in from being purged; it names that
/// block.
class PVDATABASE_EXPORT KtDbDynamicBlockPurgePreventer : public KtDbBlockRepresentationData
{
    KTRX_DECLARE_CLASS(KtDbDynamicBlockPurgePreventer)
public:
    KtDbDynamicBlockPurgePreventer();
    ~KtDbDynamicBlockPurgePreventer() override = default;
};
