#pragma once

// A named record of a symbol table: the base of the record kinds.

#include "KtDbObject.h"

#include <string>

/// A named record of a symbol table: the base of the record kinds.
class PVDATABASE_EXPORT KtDbSymbolTableRecord : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbSymbolTableRecord)
public:
    KtDbSymbolTableRecord() = default;

    /// The record's name, valid while the record is neither renamed nor deleted.
    Tavo::ErrorStatus getName(const wchar_t *&name) const;
    /// eInvalidInput for a null or empty name, else eOk.
    Tavo::ErrorStatus setName(const wchar_t *name);

private:
    std::wstring m_name;
};
