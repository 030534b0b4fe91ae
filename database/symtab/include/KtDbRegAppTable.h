#pragma once

// The table of registered application names, and its iterator.

#include "KtDbSymbolTable.h"

class KtDbRegAppTableRecord;

/// A walk over the records of the registered application table.
class PVDATABASE_EXPORT KtDbRegAppTableIterator : public KtDbSymbolTableIterator
{
public:
    ~KtDbRegAppTableIterator() override;

    /// Opens the current record; eIteratorDone when done, else the open's status.
    Tavo::ErrorStatus getRecord(KtDbRegAppTableRecord *&record,
                                KtDb::OpenMode mode = KtDb::kForRead,
                                bool openErased = false) const;
    /// eNullObjectPointer for null, else as seek by id.
    Tavo::ErrorStatus seek(const KtDbRegAppTableRecord *record);
    using KtDbSymbolTableIterator::seek;

protected:
    friend class KtDbRegAppTable;
    /// Takes imp over.
    explicit KtDbRegAppTableIterator(KtDbSymbolTableIteratorImp *imp);
};

/// The table of the application names under which extended data is attached; "ACAD" is its
/// first record.
class PVDATABASE_EXPORT KtDbRegAppTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbRegAppTable)
public:
    KtDbRegAppTable();
    ~KtDbRegAppTable() override;

    /// Opens the record called name; as the generic lookup.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbRegAppTableRecord *&record,
                            KtDb::OpenMode mode, bool openErased = false) const;
    using KtDbSymbolTable::getAt;
    /// A new iterator typed for application records; the caller deletes it. eOk.
    Tavo::ErrorStatus newIterator(KtDbRegAppTableIterator *&iterator, bool atBeginning = true,
                                  bool skipErased = true) const;
    using KtDbSymbolTable::newIterator;
    /// The generic add with its duplicate-name check.
    Tavo::ErrorStatus add(KtDbRegAppTableRecord *record);
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbRegAppTableRecord *record);
    using KtDbSymbolTable::add;

    const wchar_t *dxfTableTypeName() const override;
    /// eNotImplementedYet; nothing is filled.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For derived tables, which set their own implementation.
    explicit KtDbRegAppTable(KtDbSystemInternals *);
};
