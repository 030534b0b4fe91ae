#pragma once

// The table of named views.

#include "KtDbAbstractViewTable.h"

class KtDbViewTableRecord;

/// Walks the view table in table order.
class PVDATABASE_EXPORT KtDbViewTableIterator : public KtDbAbstractViewTableIterator
{
public:
    /// Opens the current record; eIteratorDone when done, eWrongObjectType for another kind.
    Tavo::ErrorStatus getRecord(KtDbViewTableRecord *&record, KtDb::OpenMode mode = KtDb::kForRead,
                                bool openErased = false) const;
    using KtDbAbstractViewTableIterator::getRecord;
    using KtDbAbstractViewTableIterator::seek;
    Tavo::ErrorStatus seek(const KtDbViewTableRecord *record);

protected:
    friend class KtDbViewTable;
    /// Takes imp over.
    explicit KtDbViewTableIterator(KtDbSymbolTableIteratorImp *imp);
};

/// The table of named views (DXF table type "VIEW").
class PVDATABASE_EXPORT KtDbViewTable : public KtDbAbstractViewTable
{
    KTRX_DECLARE_CLASS(KtDbViewTable)
public:
    KtDbViewTable();
    ~KtDbViewTable() override;

    using KtDbAbstractViewTable::add;
    using KtDbAbstractViewTable::getAt;
    using KtDbAbstractViewTable::newIterator;

    Tavo::ErrorStatus add(KtDbViewTableRecord *record);
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbViewTableRecord *record);
    /// eWrongObjectType (record closed again) for another kind of record.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbViewTableRecord *&record, KtDb::OpenMode mode,
                            bool openErased = false) const;
    /// A new iterator, started; the caller deletes it. eOk.
    Tavo::ErrorStatus newIterator(KtDbViewTableIterator *&iterator, bool atBeginning = true,
                                  bool skipErased = true) const;

    /// "VIEW".
    const wchar_t *dxfTableTypeName() const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For an implementation the object model attaches.
    explicit KtDbViewTable(KtDbSystemInternals *);
};
