#pragma once

// Not public: the implementation of symbol tables and of their iterators.

#include "KtArray.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbSymbolIndexer.h"
#include "KtDbSymbolTableRecord.h"
#include "PvDatabaseExport.h"

class KtDbSymbolTable;
class KtDbSymbolTableIteratorImp;
class KtDbSymbolTableRecord;
class KtDbSymbolTableRecordImp;

/// The records of a table in two orders: the record list in table order (the order of adding;
/// iteration, DWG filing and positions) and the name index (lookup by name). Every record has
/// one entry in each; an erased record keeps both, and an audit can leave a list entry null.
class PVDATABASE_EXPORT KtDbSymbolTableImp : public KtDbImpObject
{
public:
    /// Partial undo operations.
    enum UndoOp : short {
        kUndoRecordAdded = 1,   ///< index position, index id, list position, list id
        kUndoRecordRemoved = 2, ///< the same four fields
        kUndoIndexMoved = 3     ///< old and new index position
    };

    /// capacity and growth of the name index; compareThroughServices: names compare
    /// case-insensitively (every table kind), else exactly (the plain base).
    KtDbSymbolTableImp(KtDbObject *facade, int capacity, int growth, bool compareThroughServices);
    ~KtDbSymbolTableImp() override;

    // Operations table kinds may answer their own way.
    /// name given and _getAt finds it.
    virtual bool has(const wchar_t *name, bool openErased);
    /// id non-null and in the name index.
    virtual bool has(KtDbObjectId id);
    virtual Tavo::ErrorStatus newIterator(KtDbSymbolTableIteratorImp *&iterator, bool atBeginning,
                                          bool skipErased);
    virtual Tavo::ErrorStatus add(KtDbSymbolTableRecord *record);
    virtual Tavo::ErrorStatus add(KtDbObjectId &id, KtDbSymbolTableRecord *record);
    /// Whether record names (of record; null: of any record) must be unique. true.
    virtual bool needNameUnicity(KtDbSymbolTableRecord *record);
    /// _getAt by position.
    virtual Tavo::ErrorStatus getAtIndex(int position, KtDbObjectId &id);
    /// Table-order position of id: eRecordNotInTable with position -1 (unchanged for an empty
    /// list) when it is not there.
    virtual Tavo::ErrorStatus getIndexById(int &position, KtDbObjectId id);
    /// The lookup by name every other one uses. eInvalidKey, eKeyNotFound, eWasErased.
    virtual Tavo::ErrorStatus _getAt(const wchar_t *name, KtDbObjectId &id, bool openErased);
    /// Negative positions go to _getIdAtSpecialIndex. eRecordNotInTable outside or for an
    /// empty entry.
    virtual Tavo::ErrorStatus _getAt(int position, KtDbObjectId &id);
    /// Puts id (record's, added to the database when asked) at a list position: appended at
    /// the list count, else overwriting. The name index is not touched. eInvalidInput.
    virtual Tavo::ErrorStatus _setAt(int position, KtDbObjectId &id, KtDbSymbolTableRecord *record,
                                     bool checkDuplicate, bool addToDatabase);
    /// Removes the entries of name. eKeyNotFound (both positions -1).
    virtual Tavo::ErrorStatus _removeAt(const wchar_t *name, int &indexPosition, int &listPosition);
    virtual Tavo::ErrorStatus _insertAt(const wchar_t *name, int indexPosition,
                                        KtDbObjectId indexId, int listPosition,
                                        KtDbObjectId listId);
    /// The id a table kind gives a negative position; null.
    virtual KtDbObjectId _getIdAtSpecialIndex(int position);

    /// A record of the table was renamed through _renameRecord: what a kind keeps of its
    /// records' names is stale. Nothing.
    virtual void recordNameChanged() {}

    // Lookups and edits.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbObjectId &id, bool openErased);
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbSymbolTableRecord *&record,
                            KtDb::OpenMode mode, bool openErased);
    Tavo::ErrorStatus getAtIndex(int position, KtDbSymbolTableRecord *&record, KtDb::OpenMode mode,
                                 bool openErased);
    Tavo::ErrorStatus _getIdxAt(int &position, KtDbObjectId id);
    /// The add behind both add forms: the name is checked before the record joins the
    /// database, so a refused record is left as it came.
    Tavo::ErrorStatus _add(KtDbObjectId &id, KtDbSymbolTableRecord *record, bool checkDuplicate,
                           bool addToDatabase);
    /// The add of merging tables: the name is searched whatever its record's state.
    Tavo::ErrorStatus addRecord(KtDbObjectId &id, KtDbSymbolTableRecord *record,
                                bool checkDuplicate, bool requireId = false);
    /// Gives the entries of name to id, at the same places. eInvalidInput.
    Tavo::ErrorStatus swapRecordAt(const wchar_t *name, KtDbObjectId id);
    /// Exchanges the list entries of id and of the record at position.
    Tavo::ErrorStatus makeRecordFirst(KtDbObjectId id, int position = 0);
    /// Renames record (owned by this table) and moves its index entry.
    Tavo::ErrorStatus _renameRecord(KtDbSymbolTableRecordImp *record, const wchar_t *oldName,
                                    const wchar_t *newName, bool checkDuplicate);

    void needSorting() { m_index.needSorting(); }

    /// Clears the index and bulk-adds every list entry (one sort).
    void rebuildIndex();
    static bool isValidRecordClass(const KtRxClass *cls);

    int listCount() const { return m_records.length(); }

    KtDbObjectId listEntry(int position) const;

    KtDbSymbolIndexer &nameIndex() { return m_index; }

    void _attachIterator(KtDbSymbolTableIteratorImp *iterator);
    void _detachIterator(KtDbSymbolTableIteratorImp *iterator);

    // Partial undo recorders.
    void _recordUndoForAddRecord(int indexPosition, KtDbObjectId indexId, int listPosition,
                                 KtDbObjectId listId);
    void _recordUndoForRemoveRecord(int indexPosition, KtDbObjectId indexId, int listPosition,
                                    KtDbObjectId listId);
    void _recordUndoForSwapRecordIndex(int oldPosition, int newPosition);

    // The object's own operations.
    Tavo::ErrorStatus subErase(bool erasing) override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;

protected:
    /// The table's fields followed by two hard-owned ids of records the table keeps outside
    /// its array (the linetype table's ByBlock and ByLayer, the block table's two spaces).
    Tavo::ErrorStatus dwgOutFieldsWithSlots(KtDbDwgFiler *filer, KtDbObjectId first,
                                            KtDbObjectId second) const;
    /// Reads what dwgOutFieldsWithSlots writes; a slot is set only when its id was read.
    Tavo::ErrorStatus dwgInFieldsWithSlots(KtDbDwgFiler *filer, KtDbObjectId &first,
                                           KtDbObjectId &second);
    /// Under the common undo condition writes a partial record of cls with code and the id the
    /// slot holds; otherwise makes the write check alone.
    void recordSlotModify(const KtRxClass *cls, short code, KtDbObjectId slot);
    /// Applies a slot record of cls (read past the class): firstCode names first, secondCode
    /// second, other codes are passed over. The slot's current id is recorded first, so that
    /// redo can put it back. The filer's status.
    Tavo::ErrorStatus applySlotUndo(KtDbDwgFiler *undoFiler, const KtRxClass *cls, short firstCode,
                                    short secondCode, KtDbObjectId &first, KtDbObjectId &second);
    /// Nulls the list entry at position and drops its index entry (audit repair).
    void removeEntry(int position);

private:
    KtDbDwgFiler *beginUndoRecord(UndoOp op);
    /// The list entry DWG output writes for the entry at position.
    KtDbObjectId fileEntry(const KtDbDwgFiler *filer, int position) const;
    /// Hands the records named as the active viewport to a wblock filer as references.
    void addActiveViewportReferences(KtDbDwgFiler *filer) const;

    KtDbSymbolIndexer m_index;
    KtArray<KtDbSymbolTableIteratorImp *> m_iterators;
    KtArray<KtDbObjectId> m_records;
};

/// A position in a table's record list; -1 before start. The table detaches it when it goes
/// away first.
class PVDATABASE_EXPORT KtDbSymbolTableIteratorImp
{
public:
    explicit KtDbSymbolTableIteratorImp(KtDbSymbolTableImp *table);
    virtual ~KtDbSymbolTableIteratorImp();

    KtDbSymbolTableIteratorImp(const KtDbSymbolTableIteratorImp &) = delete;
    KtDbSymbolTableIteratorImp &operator=(const KtDbSymbolTableIteratorImp &) = delete;

    virtual void start(bool atBeginning, bool skipErased);
    virtual bool done() const;
    virtual Tavo::ErrorStatus getRecordId(KtDbObjectId &id) const;
    virtual Tavo::ErrorStatus getRecord(KtDbSymbolTableRecord *&record, KtDb::OpenMode mode,
                                        bool openErased) const;
    virtual void step(bool forward, bool skipErased);
    virtual Tavo::ErrorStatus seek(KtDbObjectId id);
    virtual Tavo::ErrorStatus seek(const KtDbSymbolTableRecord *record);

    int position() const { return m_position; }

    KtDbSymbolTableImp *table() const { return m_table; }

    /// The table goes away.
    void detach() { m_table = nullptr; }

private:
    /// Whether the entry at the position is a live record.
    bool atLiveRecord() const;

    int m_position = -1;
    KtDbSymbolTableImp *m_table;
};

/// Narrows a record a table lookup opened (es its status) to Record. A record of another kind is
/// closed again: eNotThatKindOfClass, record null.
template <class Record>
Tavo::ErrorStatus ktdbNarrowSymbolRecord(Tavo::ErrorStatus es, KtDbSymbolTableRecord *found,
                                         Record *&record)
{
    record = nullptr;
    if (es != Tavo::eOk)
        return es;
    record = Record::cast(found);
    if (record == nullptr) {
        (void)found->close();
        return Tavo::eNotThatKindOfClass;
    }
    return Tavo::eOk;
}

/// Opens id as a record of kind Record; eWrongObjectType (the object closed again) for an
/// object of another kind.
template <class Record>
Tavo::ErrorStatus ktdbOpenSymbolRecord(KtDbObjectId id, Record *&record, KtDb::OpenMode mode,
                                       bool openErased)
{
    record = nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode, openErased);
    if (es != Tavo::eOk)
        return es;
    record = Record::cast(object);
    if (record == nullptr) {
        (void)object->close();
        return Tavo::eWrongObjectType;
    }
    return Tavo::eOk;
}
