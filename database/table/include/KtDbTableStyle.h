#pragma once

// The table style: the named look of tables, kept in the dictionary "ACAD_TABLESTYLE".

#include "KtDbObject.h"

/// A table style. For now it carries nothing but its place in the table-style dictionary; its
/// runtime class is not registered at start-up yet, so drawings keep table styles as they came.
class PVDATABASE_EXPORT KtDbTableStyle : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbTableStyle)
public:
    KtDbTableStyle() = default;
    ~KtDbTableStyle() override = default;

    /// The key under which the owning dictionary holds the style, as a new text the caller frees
    /// with ktutDelBuffer. Throws eOwnerNotSet without owner and eInvalidOwnerObject when the
    /// owner does not open as a dictionary.
    virtual Tavo::ErrorStatus getName(wchar_t *&name) const;
};
