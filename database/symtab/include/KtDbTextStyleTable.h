#pragma once

// The table of text styles, and its iterator.

#include "KtDbSymbolTable.h"

class KtDbTextStyleTableRecord;

/// A walk over the records of the text style table.
class PVDATABASE_EXPORT KtDbTextStyleTableIterator : public KtDbSymbolTableIterator
{
public:
    ~KtDbTextStyleTableIterator() override;

    /// Opens the current record; eIteratorDone when done, else the open's status.
    Tavo::ErrorStatus getRecord(KtDbTextStyleTableRecord *&record,
                                KtDb::OpenMode mode = KtDb::kForRead,
                                bool openErased = false) const;
    /// eNullObjectPointer for null, else as seek by id.
    Tavo::ErrorStatus seek(const KtDbTextStyleTableRecord *record);
    using KtDbSymbolTableIterator::seek;

protected:
    friend class KtDbTextStyleTable;
    /// Takes imp over.
    explicit KtDbTextStyleTableIterator(KtDbSymbolTableIteratorImp *imp);
};

/// The table of text styles ("STYLE"). Shape-file styles may share a name in a loaded drawing
/// (the audit leaves them alone), but add checks every name.
class PVDATABASE_EXPORT KtDbTextStyleTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbTextStyleTable)
public:
    KtDbTextStyleTable();
    ~KtDbTextStyleTable() override;

    /// Opens the record called name; as the generic lookup.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbTextStyleTableRecord *&record,
                            KtDb::OpenMode mode, bool openErased = false) const;
    using KtDbSymbolTable::getAt;
    /// A new iterator typed for text style records; the caller deletes it. eOk.
    Tavo::ErrorStatus newIterator(KtDbTextStyleTableIterator *&iterator, bool atBeginning = true,
                                  bool skipErased = true) const;
    using KtDbSymbolTable::newIterator;
    /// The generic add with its duplicate-name check (the empty name included).
    Tavo::ErrorStatus add(KtDbTextStyleTableRecord *record);
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbTextStyleTableRecord *record);
    using KtDbSymbolTable::add;

    const wchar_t *dxfTableTypeName() const override;
    /// eNotImplementedYet; nothing is filled.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For derived tables, which set their own implementation.
    explicit KtDbTextStyleTable(KtDbSystemInternals *);
};
