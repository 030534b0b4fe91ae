#pragma once

// The table of block definitions, and its iterator.

#include "KtDbSymbolTable.h"

class KtDbBlockTableIteratorImp;
class KtDbBlockTableRecord;

/// A walk over the block definitions: the model space record, the paper space record, then the
/// other records in table order (backwards in the reverse order).
class PVDATABASE_EXPORT KtDbBlockTableIterator : public KtDbSymbolTableIterator
{
public:
    ~KtDbBlockTableIterator() override;

    using KtDbSymbolTableIterator::getRecord;
    using KtDbSymbolTableIterator::seek;

    /// Opens the current record; eIteratorDone when done, eNotThatKindOfClass for an entry
    /// that is no block definition, else the open's status.
    Tavo::ErrorStatus getRecord(KtDbBlockTableRecord *&record, KtDb::OpenMode mode = KtDb::kForRead,
                                bool openErased = false) const;
    /// eInvalidInput for null, else as seek by the record's id.
    Tavo::ErrorStatus seek(const KtDbBlockTableRecord *record);

protected:
    friend class KtDbBlockTable;
    /// Takes imp over.
    explicit KtDbBlockTableIterator(KtDbBlockTableIteratorImp *imp);
};

/// The table of block definitions. The model space record and the current paper space record
/// sit in two slots of their own, found by the reserved names "*Model_Space" and "*Paper_Space"
/// in any case; every other block is an ordinary member. Anonymous blocks ("*U", "*X|A") may
/// share a name and are presented with their index in the table appended.
class PVDATABASE_EXPORT KtDbBlockTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbBlockTable)
public:
    KtDbBlockTable();
    ~KtDbBlockTable() override;

    using KtDbSymbolTable::add;
    using KtDbSymbolTable::getAt;
    using KtDbSymbolTable::has;
    using KtDbSymbolTable::newIterator;

    /// Opens the block called name (a reserved name opens its slot); see
    /// KtDbSymbolTable::getAt. eNotThatKindOfClass for an entry that is no block definition.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbBlockTableRecord *&record, KtDb::OpenMode mode,
                            bool openErased = false) const;
    /// id = the block found by its stored name (the name before any index is appended): the
    /// first one in table order. A reserved name gives its slot. eOk with id unchanged when no
    /// block has the name; the status of an open that fails otherwise than on a record open
    /// elsewhere.
    Tavo::ErrorStatus getAtOrdinary(const wchar_t *name, KtDbObjectId &id,
                                    bool getErased = false) const;
    /// A new block iterator, started; the caller deletes it. eOk.
    Tavo::ErrorStatus newIterator(KtDbBlockTableIterator *&iterator, bool atBeginning = true,
                                  bool skipErased = true) const;
    /// Adds record to the table open for write. A reserved name fills its slot while the slot
    /// is empty; a name of "*" and one letter, or with "|" third, marks the block anonymous and
    /// may repeat. eInvalidInput (null record), eNullPtr (table without implementation),
    /// eDuplicateRecordName, eNoDatabase, the status of adding the record, eOk.
    Tavo::ErrorStatus add(KtDbBlockTableRecord *record);
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbBlockTableRecord *record);

    /// The model space and current paper space records; null when the slot is empty.
    KtDbObjectId modelSpaceId() const;
    KtDbObjectId paperSpaceId() const;

    /// eNotImplementedYet; eNullPtr without implementation.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// "BLOCK_RECORD".
    const wchar_t *dxfTableTypeName() const override;

protected:
    /// For derived tables, which set their own implementation.
    explicit KtDbBlockTable(KtDbSystemInternals *);
};
