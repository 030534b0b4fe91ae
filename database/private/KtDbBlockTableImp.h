#pragma once

// Not public: the implementation of the block table and of its iterator.

#include "KtArray.h"
#include "KtDbSymbolTableImp.h"
#include "KtString.h"

#include <set>
#include <vector>

/// The block table: the generic table plus the model space and paper space slots. A record in
/// a slot is no member of the record list or the name index unless it was added through add
/// while its slot was empty; iteration visits such a record once, in its slot.
class PVDATABASE_EXPORT KtDbBlockTableImp : public KtDbSymbolTableImp
{
public:
    /// The ids of db's block table records in table order, erased ones left out; none when the
    /// table does not open.
    static std::vector<KtDbObjectId> recordIds(KtDbDatabase *db);

    /// Partial undo operations of the table's own (the generic table's share the class
    /// KtDbSymbolTable).
    enum UndoOp : short {
        kUndoModelSpace = 1, ///< the former model space id
        kUndoPaperSpace = 2  ///< the former paper space id
    };

    explicit KtDbBlockTableImp(KtDbObject *facade);
    ~KtDbBlockTableImp() override;

    KtDbObjectId modelSpaceId() const { return m_modelSpaceId; }

    KtDbObjectId paperSpaceId() const { return m_paperSpaceId; }

    /// Whether id is the record of either slot (never for null).
    bool isSpaceId(KtDbObjectId id) const;

    // The generic table's operations, answered for the slots.
    bool has(const wchar_t *name, bool openErased) override;
    bool has(KtDbObjectId id) override;
    Tavo::ErrorStatus newIterator(KtDbSymbolTableIteratorImp *&iterator, bool atBeginning,
                                  bool skipErased) override;
    Tavo::ErrorStatus add(KtDbSymbolTableRecord *record) override;
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbSymbolTableRecord *record) override;
    /// A reserved name gives its slot (eOk even when the slot is empty).
    Tavo::ErrorStatus _getAt(const wchar_t *name, KtDbObjectId &id, bool openErased) override;
    using KtDbSymbolTableImp::_getAt;
    /// A reserved name empties its slot, recorded for undo (both positions -1).
    Tavo::ErrorStatus _removeAt(const wchar_t *name, int &indexPosition,
                                int &listPosition) override;
    /// A reserved name puts listId into its slot, recorded for undo.
    Tavo::ErrorStatus _insertAt(const wchar_t *name, int indexPosition, KtDbObjectId indexId,
                                int listPosition, KtDbObjectId listId) override;
    /// -2 the paper space slot, -3 the model space slot.
    KtDbObjectId _getIdAtSpecialIndex(int position) override;
    /// Forgets the stored names gathered during a load.
    void recordNameChanged() override;

    /// The first record in table order whose stored name is name (see
    /// KtDbBlockTable::getAtOrdinary).
    Tavo::ErrorStatus getAtOrdinary(const wchar_t *name, KtDbObjectId &id, bool getErased);
    /// "BLOCK_RECORD".
    const wchar_t *dxfTableTypeName() const;

    /// Records the model space (modelSpace) or paper space slot for partial undo under the
    /// common undo condition; otherwise makes the write check alone.
    void _recordSpaceModify(bool modelSpace);
    /// Sets a slot with its undo record and nothing else (undo, redo, reading).
    void setSpaceId(bool modelSpace, KtDbObjectId id);
    /// Fills the empty model-space (modelSpace) or paper-space slot with the first record of the
    /// list stored under that space's name, taken out of the list, as after a file whose table
    /// lists the space among its other blocks. The table is open for write. Whether one was.
    bool takeSpaceFromList(bool modelSpace);

    // Writing an R12 DXF file. The two space records are then written under "$MODEL_SPACE" and
    // "$PAPER_SPACE"; blocks the file cannot hold are left out of it but stay in the drawing.
    /// Whether the record writer leaves id out of the R12 DXF file being prepared: a block
    /// whose name is one of the two the spaces take, and every paper space record besides the
    /// current one.
    bool isLeftOutOfR12Dxf(KtDbObjectId id) const;
    /// Renames the space records for the file and notes what the file leaves out; done by
    /// decomposeForSave for an R12 DXF save.
    Tavo::ErrorStatus prepareR12DxfSave();
    /// Gives the space records their names back after the write and forgets what was left out.
    /// Nothing when no R12 DXF save was prepared.
    void restoreAfterR12DxfSave();

    // The object's own operations.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    /// For an R12 DXF save prepareR12DxfSave, then the generic preparation.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

private:
    /// Renames the record id without undo or index update: it stores name and presents
    /// presented. Its former stored and presented names go to the two when given (the
    /// presented one may differ in case, as a space read from a file does). false when it
    /// cannot be opened for write.
    static bool renameSpaceRecord(KtDbObjectId id, const wchar_t *name, const wchar_t *presented,
                                  KtString *formerName = nullptr,
                                  KtString *formerPresented = nullptr);

    /// Whether a record of the list or a slot may be stored under name: false only when the
    /// stored names gathered while the drawing loads (see m_loadStoredNames) show none.
    bool mayHoldStoredName(const wchar_t *name);
    /// Gathers the stored names of every record; false (nothing gathered) when one of them
    /// cannot be read now.
    bool gatherLoadStoredNames();
    /// Notes the stored name of a record add has just put at the end of the list.
    void noteLoadStoredName(const wchar_t *name);

    struct LoadStoredNameLess
    {
        bool operator()(const KtString &first, const KtString &second) const;
    };

    KtDbObjectId m_modelSpaceId;
    KtDbObjectId m_paperSpaceId;

    // The stored names of the records while the drawing loads, kept so that the reader's adds
    // need not walk the table for each name. They stand for the list of that length and those
    // slots; a name that matches is confirmed by the walk, so a name changed since only costs
    // the walk. Outside a load they are dropped.
    std::set<KtString, LoadStoredNameLess> m_loadStoredNames;
    bool m_loadStoredNamesValid = false;
    int m_loadStoredNamesCount = 0;
    KtDbObjectId m_loadStoredModelSpace;
    KtDbObjectId m_loadStoredPaperSpace;

    // An R12 DXF save in progress.
    bool m_r12DxfPrepared = false;
    KtString m_modelSpaceName;
    KtString m_paperSpaceName;
    KtString m_modelSpacePresented;
    KtString m_paperSpacePresented;
    KtArray<KtDbObjectId> m_leftOutOfR12Dxf;
};

/// The generic position with the two slots before the record list: -3 the model space slot,
/// -2 the paper space slot. Record-list entries that are slot records are passed over.
class PVDATABASE_EXPORT KtDbBlockTableIteratorImp : public KtDbSymbolTableIteratorImp
{
public:
    enum : int { kModelSpacePosition = -3, kPaperSpacePosition = -2 };

    explicit KtDbBlockTableIteratorImp(KtDbBlockTableImp *table);
    ~KtDbBlockTableIteratorImp() override;

    void start(bool atBeginning, bool skipErased) override;
    bool done() const override;
    Tavo::ErrorStatus getRecordId(KtDbObjectId &id) const override;
    Tavo::ErrorStatus getRecord(KtDbSymbolTableRecord *&record, KtDb::OpenMode mode,
                                bool openErased) const override;
    void step(bool forward, bool skipErased) override;
    Tavo::ErrorStatus seek(KtDbObjectId id) override;
    Tavo::ErrorStatus seek(const KtDbSymbolTableRecord *record) override;

private:
    KtDbBlockTableImp *blockTable() const;
    /// Steps the record list by the generic rule past entries that are slot records.
    void stepList(bool forward, bool skipErased);
    /// Starts the record list by the generic rule past entries that are slot records.
    void startList(bool atBeginning, bool skipErased);
    bool atSlotRecordInList() const;

    /// The slot position, or 0 while the generic position counts.
    int m_slot = 0;
};
