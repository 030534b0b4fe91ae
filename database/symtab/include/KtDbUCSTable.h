#pragma once

// The table of named coordinate systems, and its iterator.

#include "KtDbSymbolTable.h"

class KtDbUCSTableRecord;

/// A walk over the records of the UCS table.
class PVDATABASE_EXPORT KtDbUCSTableIterator : public KtDbSymbolTableIterator
{
public:
    ~KtDbUCSTableIterator() override;

    /// Opens the current record; eIteratorDone when done, else the open's status.
    Tavo::ErrorStatus getRecord(KtDbUCSTableRecord *&record, KtDb::OpenMode mode = KtDb::kForRead,
                                bool openErased = false) const;
    /// eInvalidInput for null, else as seek by id.
    Tavo::ErrorStatus seek(const KtDbUCSTableRecord *record);
    using KtDbSymbolTableIterator::seek;

protected:
    friend class KtDbUCSTable;
    /// Takes imp over.
    explicit KtDbUCSTableIterator(KtDbSymbolTableIteratorImp *imp);
};

/// The table of named coordinate systems; UCSBASE, PUCSBASE and the UCS data of views and
/// viewports refer to its records.
class PVDATABASE_EXPORT KtDbUCSTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbUCSTable)
public:
    KtDbUCSTable();
    ~KtDbUCSTable() override;

    /// Opens the record called name; as the generic lookup.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbUCSTableRecord *&record, KtDb::OpenMode mode,
                            bool openErased = false) const;
    using KtDbSymbolTable::getAt;
    /// A new iterator typed for UCS records; the caller deletes it. eOk.
    Tavo::ErrorStatus newIterator(KtDbUCSTableIterator *&iterator, bool atBeginning = true,
                                  bool skipErased = true) const;
    using KtDbSymbolTable::newIterator;
    /// The generic add with its duplicate-name check.
    Tavo::ErrorStatus add(KtDbUCSTableRecord *record);
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbUCSTableRecord *record);
    using KtDbSymbolTable::add;

    /// "UCS".
    const wchar_t *dxfTableTypeName() const override;
    /// eNotImplementedYet; nothing is filled.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For derived tables, which set their own implementation.
    explicit KtDbUCSTable(KtDbSystemInternals *);
};
