#pragma once

// The class that marks proxy objects written to R14 and older files with newer data.

#include "KtDbObject.h"

/// The class that marks proxy objects written to R14 and older files with newer data; an
/// object of it read from a file becomes a proxy object again.
class PVDATABASE_EXPORT KtDbProxyObjectWrapper : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbProxyObjectWrapper)
public:
    /// eMakeMeProxy: the loader reads the data again into a placeholder.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
};
