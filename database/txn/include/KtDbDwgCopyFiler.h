#pragma once

// The memory filer that copies an object's fields within this process.

#include "KtDbDwgFilerBase.h"
#include "PvDatabaseExport.h"

/// Files an object's fields into a growable memory block to read them back into another object
/// of this process. Filer type 1.
class PVDATABASE_EXPORT KtDbDwgCopyFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    KTRX_DECLARE_CLASS(KtDbDwgCopyFiler)

    KtDbDwgCopyFiler();
    /// The block reserved with initialSize bytes, growing by growStep.
    KtDbDwgCopyFiler(int initialSize, int growStep);

    int filerType() const override;
};
