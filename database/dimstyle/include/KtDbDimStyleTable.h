#pragma once

// The table of dimension styles.

#include "KtArray.h"
#include "KtDbSymbolTable.h"

class KtDbDimStyleTableRecord;

/// Walks the dimension style table in record order.
class PVDATABASE_EXPORT KtDbDimStyleTableIterator : public KtDbSymbolTableIterator
{
public:
    ~KtDbDimStyleTableIterator() override;

    /// Opens the current record as a dimension style; eIteratorDone when done.
    Tavo::ErrorStatus getRecord(KtDbDimStyleTableRecord *&record,
                                KtDb::OpenMode mode = KtDb::kForRead,
                                bool openErased = false) const;
    using KtDbSymbolTableIterator::seek;
    Tavo::ErrorStatus seek(const KtDbDimStyleTableRecord *record);

protected:
    friend class KtDbDimStyleTable;
    /// Takes imp over.
    explicit KtDbDimStyleTableIterator(KtDbSymbolTableIteratorImp *imp);
};

/// The table of dimension styles. Besides the records it keeps the recent style list: the ids
/// of the records in the order they were added or read.
class PVDATABASE_EXPORT KtDbDimStyleTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbDimStyleTable)
public:
    KtDbDimStyleTable();
    ~KtDbDimStyleTable() override;

    using KtDbSymbolTable::add;
    using KtDbSymbolTable::getAt;
    using KtDbSymbolTable::newIterator;

    /// The generic lookup, opening the record as a dimension style; null on failure.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbDimStyleTableRecord *&record,
                            KtDb::OpenMode mode, bool openErased = false) const;
    /// The generic add; on success the id joins the recent style list.
    Tavo::ErrorStatus add(KtDbDimStyleTableRecord *record);
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbDimStyleTableRecord *record);
    /// A new iterator, started; the caller deletes it. eOk.
    Tavo::ErrorStatus newIterator(KtDbDimStyleTableIterator *&iterator, bool atBeginning = true,
                                  bool skipErased = true) const;
    /// Copies the recent style list into list. eOk.
    Tavo::ErrorStatus getDimRecentStyleList(KtArray<KtDbObjectId> &list) const;

    /// "DIMSTYLE".
    const wchar_t *dxfTableTypeName() const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For an implementation the object model attaches.
    explicit KtDbDimStyleTable(KtDbSystemInternals *);
};
