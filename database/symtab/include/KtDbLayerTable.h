#pragma once

// The table of layers, and its iterator.

#include "KtArray.h"
#include "KtDbSymbolTable.h"

class KtDbLayerTableIteratorImp;
class KtDbLayerTableRecord;

/// A walk over the layers in table order. The two skip flags are kept for the layer tools; they
/// do not change which layers the walk visits.
class PVDATABASE_EXPORT KtDbLayerTableIterator : public KtDbSymbolTableIterator
{
public:
    ~KtDbLayerTableIterator() override;

    using KtDbSymbolTableIterator::getRecord;
    using KtDbSymbolTableIterator::seek;

    /// Opens the current layer; eIteratorDone when done, else the open's status.
    Tavo::ErrorStatus getRecord(KtDbLayerTableRecord *&record, KtDb::OpenMode mode = KtDb::kForRead,
                                bool openErased = false) const;
    Tavo::ErrorStatus seek(const KtDbLayerTableRecord *record);

    /// true after construction.
    bool getSkipHidden() const;
    void setSkipHidden(bool value);
    /// false after construction.
    bool getSkipReconciled() const;
    void setSkipReconciled(bool value);

protected:
    friend class KtDbLayerTable;
    /// Takes imp over.
    explicit KtDbLayerTableIterator(KtDbLayerTableIteratorImp *imp);

    KtDbLayerTableIteratorImp *layerImp() const;
};

/// The table of layers. Its audit makes sure layer "0" exists and comes first.
class PVDATABASE_EXPORT KtDbLayerTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbLayerTable)
public:
    KtDbLayerTable();
    ~KtDbLayerTable() override;

    using KtDbSymbolTable::add;
    using KtDbSymbolTable::getAt;
    using KtDbSymbolTable::newIterator;

    /// Opens the layer called name (see KtDbSymbolTable::getAt).
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbLayerTableRecord *&record, KtDb::OpenMode mode,
                            bool openErased = false) const;
    /// A new layer iterator, started; the caller deletes it. eOk.
    Tavo::ErrorStatus newIterator(KtDbLayerTableIterator *&iterator, bool atBeginning = true,
                                  bool skipErased = true) const;
    Tavo::ErrorStatus add(KtDbLayerTableRecord *record);
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbLayerTableRecord *record);

    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    const wchar_t *dxfTableTypeName() const override;

    /// Recomputes the in-use bit of every layer but the first: set where something refers to
    /// the layer, cleared elsewhere.
    Tavo::ErrorStatus generateUsageData();
    /// Whether some layer is not reconciled.
    bool hasUnreconciledLayers() const;
    /// ids = the layers that are not reconciled, in table order.
    Tavo::ErrorStatus getUnreconciledLayers(KtArray<KtDbObjectId> &ids) const;
};
