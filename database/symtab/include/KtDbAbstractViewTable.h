#pragma once

// The base of the view and viewport tables.

#include "KtDbSymbolTable.h"

class KtDbAbstractViewTableRecord;

/// Walks an abstract view table in table order.
class PVDATABASE_EXPORT KtDbAbstractViewTableIterator : public KtDbSymbolTableIterator
{
public:
    /// Opens the current record; eIteratorDone when done, eWrongObjectType for another kind.
    Tavo::ErrorStatus getRecord(KtDbAbstractViewTableRecord *&record,
                                KtDb::OpenMode mode = KtDb::kForRead,
                                bool openErased = false) const;
    using KtDbSymbolTableIterator::seek;
    Tavo::ErrorStatus seek(const KtDbAbstractViewTableRecord *record);

protected:
    friend class KtDbAbstractViewTable;
    /// Takes imp over.
    explicit KtDbAbstractViewTableIterator(KtDbSymbolTableIteratorImp *imp);
};

/// The base of the view and viewport tables; it adds nothing to the generic table.
class PVDATABASE_EXPORT KtDbAbstractViewTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbAbstractViewTable)
public:
    KtDbAbstractViewTable();
    ~KtDbAbstractViewTable() override;

    using KtDbSymbolTable::add;
    using KtDbSymbolTable::getAt;
    using KtDbSymbolTable::newIterator;

    Tavo::ErrorStatus add(KtDbAbstractViewTableRecord *record);
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbAbstractViewTableRecord *record);
    /// eWrongObjectType (record closed again) for another kind of record.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbAbstractViewTableRecord *&record,
                            KtDb::OpenMode mode, bool openErased = false) const;
    /// A new iterator, started; the caller deletes it. eOk.
    Tavo::ErrorStatus newIterator(KtDbAbstractViewTableIterator *&iterator, bool atBeginning = true,
                                  bool skipErased = true) const;

protected:
    /// For an implementation the object model attaches.
    explicit KtDbAbstractViewTable(KtDbSystemInternals *);
};
