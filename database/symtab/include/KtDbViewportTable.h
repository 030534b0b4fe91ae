#pragma once

// The table of viewport configurations.

#include "KtDbAbstractViewTable.h"

class KtDbViewportTableRecord;

/// Walks the viewport table in table order.
class PVDATABASE_EXPORT KtDbViewportTableIterator : public KtDbAbstractViewTableIterator
{
public:
    /// Opens the current record; eIteratorDone when done, eWrongObjectType for another kind.
    Tavo::ErrorStatus getRecord(KtDbViewportTableRecord *&record,
                                KtDb::OpenMode mode = KtDb::kForRead,
                                bool openErased = false) const;
    using KtDbAbstractViewTableIterator::getRecord;
    using KtDbAbstractViewTableIterator::seek;
    Tavo::ErrorStatus seek(const KtDbViewportTableRecord *record);

protected:
    friend class KtDbViewportTable;
    /// Takes imp over.
    explicit KtDbViewportTableIterator(KtDbSymbolTableIteratorImp *imp);
};

/// The table of viewport configurations (DXF table type "VPORT"). A configuration is the set
/// of records of one name, so names need not be unique; "*Active" is the current one. Each
/// added record gets its number: 2 plus the count of records already in the table.
class PVDATABASE_EXPORT KtDbViewportTable : public KtDbAbstractViewTable
{
    KTRX_DECLARE_CLASS(KtDbViewportTable)
public:
    KtDbViewportTable();
    ~KtDbViewportTable() override;

    using KtDbAbstractViewTable::add;
    using KtDbAbstractViewTable::getAt;
    using KtDbAbstractViewTable::newIterator;

    /// Adds without a duplicate-name check.
    Tavo::ErrorStatus add(KtDbViewportTableRecord *record);
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbViewportTableRecord *record);
    /// The first record of that name; eWrongObjectType (record closed again) for another kind.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbViewportTableRecord *&record,
                            KtDb::OpenMode mode, bool openErased = false) const;
    /// A new iterator, started; the caller deletes it. eOk.
    Tavo::ErrorStatus newIterator(KtDbViewportTableIterator *&iterator, bool atBeginning = true,
                                  bool skipErased = true) const;

    /// "VPORT".
    const wchar_t *dxfTableTypeName() const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For an implementation the object model attaches.
    explicit KtDbViewportTable(KtDbSystemInternals *);
};
