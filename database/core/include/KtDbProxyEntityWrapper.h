#pragma once

// The class that marks proxy entities written to R14 and older files with newer data.

#include "KtDbEntity.h"

/// The class that marks proxy entities written to R14 and older files with newer data; an
/// object of it read from a file becomes a proxy entity again.
class PVDATABASE_EXPORT KtDbProxyEntityWrapper : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbProxyEntityWrapper)
public:
    /// eMakeMeProxy: the loader reads the data again into a placeholder.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
};
