#pragma once

// The copy filer through which one object takes over another's fields but not its owned
// objects.

#include "KtDbDwgCopyFiler.h"
#include "PvDatabaseExport.h"

/// Writes ownership ids as the copy filer does, so every field keeps its place, but reads each
/// of them back as the null id: the copy owns nothing of the source's. Filer type 1.
class PVDATABASE_EXPORT KtDbDwgShallowCopyFiler : public KtDbDwgCopyFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbDwgShallowCopyFiler)

    KtDbDwgShallowCopyFiler();
    ~KtDbDwgShallowCopyFiler() override;

    /// Consumes the filed id and yields null; answers the filer status.
    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId *id) override;
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    /// Consumes the filed id and yields null; always eOk.
    Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId *id) override;
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
};

/// A new shallow copy filer; the caller deletes it.
PVDATABASE_EXPORT KtRxObject *makeKtDbDwgShallowCopyFiler();
