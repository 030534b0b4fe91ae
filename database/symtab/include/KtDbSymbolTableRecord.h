#pragma once

// A named record of a symbol table: the base of the record kinds.

#include "KtDbObject.h"

class KtDbSymbolTableRecordImp;
class KtDbSystemInternals;
class KtString;

/// A named record of a symbol table: the base of the record kinds. It keeps the name, the
/// flag word (0x10 xref-dependent, 0x20 resolved, 0x40 referenced) and, for a dependent
/// record, the block of the xref it comes from. A record in a table is renamed through the
/// table, which keeps its name index in order.
class PVDATABASE_EXPORT KtDbSymbolTableRecord : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbSymbolTableRecord)
public:
    KtDbSymbolTableRecord();
    ~KtDbSymbolTableRecord() override;

    /// name = a copy of the name from ktutNewString; the caller frees it with ktutDelBuffer.
    Tavo::ErrorStatus getName(wchar_t *&name) const;
    Tavo::ErrorStatus getName(KtString &name) const;
    /// The record's name itself, valid while the record is neither renamed nor deleted.
    Tavo::ErrorStatus getName(const wchar_t *&name) const;
    /// eInvalidInput for a null name. A record without owner takes a non-empty name and
    /// ignores an empty one (eOk); an owned record is renamed by its table (eDuplicateRecordName,
    /// eNullObjectPointer for an empty name, eRecordNotInTable ...) or gets the owner's open
    /// failure.
    Tavo::ErrorStatus setName(const wchar_t *name);

    /// Comes from an external reference (flag 0x10).
    bool isDependent() const;
    /// The dependence was resolved from a loaded xref (flag 0x20).
    bool isResolved() const;
    /// The xref block of a dependent record.
    KtDbObjectId xrefBlockId() const;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;

protected:
    /// For derived records, which set their own implementation.
    explicit KtDbSymbolTableRecord(KtDbSystemInternals *);

    KtDbSymbolTableRecordImp *imp() const;
};
