#pragma once

// Not public: the implementation of the linetype table and of its iterator.

#include "KtDbSymbolTableImp.h"

class KtDbLinetypeTableRecord;

/// The generic table plus the ByBlock and ByLayer slots, which hold their records outside the
/// record list and the name index.
class PVDATABASE_EXPORT KtDbLinetypeTableImp : public KtDbSymbolTableImp
{
public:
    /// Partial undo codes of the slots.
    enum SlotUndoOp : short { kUndoByBlockSlot = 1, kUndoByLayerSlot = 2 };

    explicit KtDbLinetypeTableImp(KtDbObject *facade);
    ~KtDbLinetypeTableImp() override;

    KtDbObjectId byBlockId() const { return m_byBlock; }

    KtDbObjectId byLayerId() const { return m_byLayer; }

    /// null record: eInvalidInput; else the id form with a scratch id.
    Tavo::ErrorStatus add(KtDbSymbolTableRecord *record, bool checkDuplicate);
    /// ByBlock and ByLayer go into their slots (eDuplicateRecordName when the slot holds a
    /// valid id); other names the generic add.
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbSymbolTableRecord *record, bool checkDuplicate);
    Tavo::ErrorStatus add(KtDbSymbolTableRecord *record) override;
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbSymbolTableRecord *record) override;

    /// Special names open the slot's record as a linetype record.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbLinetypeTableRecord *&record,
                            KtDb::OpenMode mode, bool openErased);

    bool has(const wchar_t *name, bool openErased) override;
    bool has(KtDbObjectId id) override;
    Tavo::ErrorStatus newIterator(KtDbSymbolTableIteratorImp *&iterator, bool atBeginning,
                                  bool skipErased) override;
    /// 32766: ByBlock, 32767: ByLayer.
    Tavo::ErrorStatus getAtIndex(int position, KtDbObjectId &id) override;
    /// Null or ByLayer: 32767; ByBlock: 32766.
    Tavo::ErrorStatus getIndexById(int &position, KtDbObjectId id) override;
    /// Special names answer their slot (a null id for an empty one) with eOk.
    Tavo::ErrorStatus _getAt(const wchar_t *name, KtDbObjectId &id, bool openErased) override;
    using KtDbSymbolTableImp::_getAt;
    /// A special name empties its slot.
    Tavo::ErrorStatus _removeAt(const wchar_t *name, int &indexPosition,
                                int &listPosition) override;
    /// A special name fills its slot with listId.
    Tavo::ErrorStatus _insertAt(const wchar_t *name, int indexPosition, KtDbObjectId indexId,
                                int listPosition, KtDbObjectId listId) override;

    /// Records a slot's current id for partial undo (byLayer: the ByLayer slot).
    void _recordBLIdModify(bool byLayer);

    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

private:
    /// Audit of one slot (step 2 or 3); candidates and counts are shared between the two.
    void auditSlot(KtDbAuditInfo *auditInfo, bool byLayer, KtDbObjectId &byBlockCandidate,
                   KtDbObjectId &byLayerCandidate, int &errors, int &removals);
    /// Opens the table for write for an audit change; wasWriteEnabled tells whether to
    /// downgrade afterwards. false when the upgrade fails.
    bool beginAuditChange(bool &wasWriteEnabled);
    void endAuditChange(bool wasWriteEnabled);

    KtDbObjectId m_byBlock;
    KtDbObjectId m_byLayer;
};

/// Positions -3 (ByBlock) and -2 (ByLayer) before the record list; list positions are the
/// generic iterator's.
class PVDATABASE_EXPORT KtDbLinetypeTableIteratorImp : public KtDbSymbolTableIteratorImp
{
public:
    static constexpr int kByBlockPosition = -3;
    static constexpr int kByLayerPosition = -2;

    explicit KtDbLinetypeTableIteratorImp(KtDbLinetypeTableImp *table);

    void start(bool atBeginning, bool skipErased) override;
    /// Never at the special positions.
    bool done() const override;
    /// The slots' ids at the special positions (eOk); eIteratorDone when done.
    Tavo::ErrorStatus getRecordId(KtDbObjectId &id) const override;
    Tavo::ErrorStatus getRecord(KtDbSymbolTableRecord *&record, KtDb::OpenMode mode,
                                bool openErased) const override;
    void step(bool forward, bool skipErased) override;
    Tavo::ErrorStatus seek(KtDbObjectId id) override;
    Tavo::ErrorStatus seek(const KtDbSymbolTableRecord *record) override;

    /// -3, -2, or 0 when in (or done with) the record list.
    int specialPosition() const { return m_special; }

private:
    KtDbLinetypeTableImp *linetypeTable() const;

    int m_special = 0;
};
