#pragma once

// The table of viewport entity headers.

#include "KtDbSymbolTable.h"

class KtDbVXTableRecord;

/// Walks the VX table in table order.
class PVDATABASE_EXPORT KtDbVXTableIterator : public KtDbSymbolTableIterator
{
public:
    /// Opens the current record; eIteratorDone when done, eWrongObjectType for another kind.
    Tavo::ErrorStatus getRecord(KtDbVXTableRecord *&record, KtDb::OpenMode mode = KtDb::kForRead,
                                bool openErased = false) const;
    using KtDbSymbolTableIterator::getRecord;
    using KtDbSymbolTableIterator::seek;
    Tavo::ErrorStatus seek(const KtDbVXTableRecord *record);

protected:
    friend class KtDbVXTable;
    /// Takes imp over.
    explicit KtDbVXTableIterator(KtDbSymbolTableIteratorImp *imp);
};

/// The table of viewport entity headers: one record for each paper-space viewport entity, the
/// first a placeholder that stands for none. Names need not be unique.
class PVDATABASE_EXPORT KtDbVXTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbVXTable)
public:
    KtDbVXTable();
    ~KtDbVXTable() override;

    using KtDbSymbolTable::add;
    using KtDbSymbolTable::getAt;
    using KtDbSymbolTable::newIterator;

    /// Adds without a duplicate-name check.
    Tavo::ErrorStatus add(KtDbVXTableRecord *record);
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbVXTableRecord *record);
    /// A new iterator, started; the caller deletes it. eOk.
    Tavo::ErrorStatus newIterator(KtDbVXTableIterator *&iterator, bool atBeginning = true,
                                  bool skipErased = true) const;

    /// "VX".
    const wchar_t *dxfTableTypeName() const override;

    /// Before a save in the 2000 format or older: one record for each viewport of the
    /// paper-space layout in the layout's order after the placeholder, reusing (and un-erasing)
    /// records, erasing those left over and chaining them in that order. Undo is not recorded.
    static void updateVxTable(KtDbDatabase *db);

protected:
    /// For an implementation the object model attaches.
    explicit KtDbVXTable(KtDbSystemInternals *);
};
