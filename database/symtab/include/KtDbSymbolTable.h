#pragma once

// A table of named records: the base of the symbol tables, and its iterator.

#include "KtDbObject.h"

class KtDbSymbolTableImp;
class KtDbSymbolTableIteratorImp;
class KtDbSymbolTableRecord;
class KtDbSystemInternals;

/// A walk over the records of a symbol table in table order (the order in which they were
/// added). An iterator whose table goes away is done.
class PVDATABASE_EXPORT KtDbSymbolTableIterator
{
public:
    virtual ~KtDbSymbolTableIterator();

    KtDbSymbolTableIterator(const KtDbSymbolTableIterator &) = delete;
    KtDbSymbolTableIterator &operator=(const KtDbSymbolTableIterator &) = delete;

    /// To the first (atBeginning) or last record; skipping erased records moves on to the
    /// nearest live one.
    void start(bool atBeginning = true, bool skipErased = true);
    bool done() const;
    /// eIteratorDone when done.
    Tavo::ErrorStatus getRecordId(KtDbObjectId &id) const;
    /// Opens the current record; eIteratorDone when done, else the open's status.
    Tavo::ErrorStatus getRecord(KtDbSymbolTableRecord *&record,
                                KtDb::OpenMode mode = KtDb::kForRead,
                                bool openErased = false) const;
    void step(bool forward = true, bool skipErased = true);
    /// Moves to the record of id. eRecordNotInTable for a null id or a record of another
    /// table, eWasErased for an erased one, eIteratorDone when the table is gone.
    Tavo::ErrorStatus seek(KtDbObjectId id);
    /// eNullObjectPointer for null, else as seek by id.
    Tavo::ErrorStatus seek(const KtDbSymbolTableRecord *record);

protected:
    friend class KtDbSymbolTable;
    /// Takes imp over.
    explicit KtDbSymbolTableIterator(KtDbSymbolTableIteratorImp *imp);

    KtDbSymbolTableIteratorImp *m_pImp;
};

/// A table of named records: the base of the symbol tables. Names compare without regard to
/// case; the records keep the order in which they were added, and a name index finds them by
/// name. The table owns its records; it is never erased.
class PVDATABASE_EXPORT KtDbSymbolTable : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbSymbolTable)
public:
    KtDbSymbolTable();
    ~KtDbSymbolTable() override;

    /// Opens the record called name. eInvalidKey for a null or empty name, eKeyNotFound,
    /// eWasErased for an erased record unless openErased, else the open's status; record is
    /// null on failure.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbSymbolTableRecord *&record,
                            KtDb::OpenMode mode, bool openErased = false) const;
    /// id = the record called name; a live record wins over an erased one of the same name.
    /// eInvalidKey, eKeyNotFound or eWasErased (id null) as above.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbObjectId &id, bool getErased = false) const;
    /// Whether a record that is not erased is called name.
    bool has(const wchar_t *name) const;
    /// Whether id is in the name index (erased records count).
    bool has(KtDbObjectId id) const;
    /// A new iterator over the table, started; the caller deletes it. eOk.
    Tavo::ErrorStatus newIterator(KtDbSymbolTableIterator *&iterator, bool atBeginning = true,
                                  bool skipErased = true) const;
    /// Adds record, which must be named, to the table open for write; the name is checked
    /// before anything else happens, and a record not in a database yet is then added to the
    /// table's one. The table owns the record afterwards. eInvalidInput (null record),
    /// eDuplicateRecordName (a live record has the name), eNoDatabase (table not in a
    /// database), the status of adding the record, eOk.
    Tavo::ErrorStatus add(KtDbSymbolTableRecord *record);
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbSymbolTableRecord *record);

    /// The number of record-list entries, erased ones included.
    int numRecords() const;
    /// The id of the index-th record in table order; null outside the table.
    KtDbObjectId recordAt(int index) const;
    /// id = the index-th record in table order. eRecordNotInTable (id null) for a position
    /// outside the table or an emptied entry; negative positions are the table kind's own.
    Tavo::ErrorStatus getAtIndex(int index, KtDbObjectId &id) const;
    /// index = the table-order position of id. eRecordNotInTable (-1) when it is not there.
    Tavo::ErrorStatus getIndexById(int &index, KtDbObjectId id) const;

    /// The table's type name in DXF ("LAYER", "LTYPE" ...), written as group 2 after the
    /// table's group 0; each kind of table answers its own, the base the empty text.
    virtual const wchar_t *dxfTableTypeName() const;

    Tavo::ErrorStatus subErase(bool erasing) override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;

protected:
    /// For derived tables, which set their own implementation.
    explicit KtDbSymbolTable(KtDbSystemInternals *);

    KtDbSymbolTableImp *imp() const;
};
