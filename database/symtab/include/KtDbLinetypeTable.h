#pragma once

// The table of linetypes, with its two special linetypes ByBlock and ByLayer.

#include "KtDbSymbolTable.h"

class KtDbLinetypeTableRecord;

/// Walks the linetype table: ByBlock, ByLayer, then the ordinary records in table order
/// (backwards the reverse).
class PVDATABASE_EXPORT KtDbLinetypeTableIterator : public KtDbSymbolTableIterator
{
public:
    /// Opens the current record as a linetype record; eIteratorDone when done.
    Tavo::ErrorStatus getRecord(KtDbLinetypeTableRecord *&record,
                                KtDb::OpenMode mode = KtDb::kForRead,
                                bool openErased = false) const;
    using KtDbSymbolTableIterator::seek;
    /// eInvalidInput for null, else as seek by id.
    Tavo::ErrorStatus seek(const KtDbLinetypeTableRecord *record);

protected:
    friend class KtDbLinetypeTable;
    /// Takes imp over.
    explicit KtDbLinetypeTableIterator(KtDbSymbolTableIteratorImp *imp);
};

/// The table of linetypes. "ByBlock" and "ByLayer" live in two slots of their own outside the
/// ordinary records and the name index; "Continuous" is an ordinary record the audit keeps
/// first.
class PVDATABASE_EXPORT KtDbLinetypeTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbLinetypeTable)
public:
    /// The positions that stand for ByBlock and ByLayer where a linetype is filed by position.
    static constexpr int kByBlockIndex = 32766;
    static constexpr int kByLayerIndex = 32767;

    KtDbLinetypeTable();
    ~KtDbLinetypeTable() override;

    using KtDbSymbolTable::add;
    using KtDbSymbolTable::getAt;
    using KtDbSymbolTable::newIterator;

    /// As the generic add; a record named ByBlock or ByLayer goes into its slot
    /// (eDuplicateRecordName when the slot is filled).
    Tavo::ErrorStatus add(KtDbLinetypeTableRecord *record);
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbLinetypeTableRecord *record);
    /// Special names open their slot's record; others the generic lookup.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbLinetypeTableRecord *&record,
                            KtDb::OpenMode mode, bool openErased = false) const;
    /// A new linetype iterator, started; the caller deletes it. eOk.
    Tavo::ErrorStatus newIterator(KtDbLinetypeTableIterator *&iterator, bool atBeginning = true,
                                  bool skipErased = true) const;

    /// "LTYPE".
    const wchar_t *dxfTableTypeName() const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For an implementation the object model attaches.
    explicit KtDbLinetypeTable(KtDbSystemInternals *);
};
