#pragma once

// The material object: the named surface look that entities and layers refer to.

#include "KtDbObject.h"
#include "KtString.h"

/// A material. For now it carries its name only and files nothing but that name; its runtime
/// class has no factory yet, so materials read from a drawing keep coming back as they came.
class PVDATABASE_EXPORT KtDbMaterial : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbMaterial)
public:
    KtDbMaterial() = default;
    ~KtDbMaterial() override = default;

    const wchar_t *name() const;
    /// eInvalidInput for a null name, else eOk.
    Tavo::ErrorStatus setName(const wchar_t *name);

    /// The common object data, then the name.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// The common groups, then 100 "AcDbMaterial" and 1 the name; other groups are skipped.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    KtString m_name;
};
