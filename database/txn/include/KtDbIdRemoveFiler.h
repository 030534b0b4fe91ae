#pragma once

// The memory filer that takes every reference to one id out of an object.

#include "KtDbDwgCopyFiler.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

class KtDbObject;

/// Files an object out into memory and back in, reading every reference to one id as the null
/// id. Filer type 4; it gathers no references.
class PVDATABASE_EXPORT KtDbIdRemoveFiler : public KtDbDwgCopyFiler
{
public:
    KtDbIdRemoveFiler() = default;

    int filerType() const override;
    /// False.
    bool usesReferences() const override;

    /// With the filer status eOk: the id read and, when it is the id to remove, made null.
    /// Each answers the filer status.
    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId *id) override;
    Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId *id) override;
    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId *id) override;
    Tavo::ErrorStatus readSoftPointerId(KtDbSoftPointerId *id) override;

    /// Makes every reference object files to id null; object is open for write. An entity's
    /// graphics are not marked changed by this alone. The status of the filing in, or of the
    /// filing out when that fails.
    Tavo::ErrorStatus removeId(KtDbObject *object, const KtDbObjectId &id);

private:
    KtDbObjectId m_removed;
};
