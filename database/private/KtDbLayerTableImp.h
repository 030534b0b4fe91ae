#pragma once

// Not public: the implementation of the layer table and of its iterator.

#include "KtDbSymbolTableImp.h"

/// The layer table: the generic table with a layer iterator and an audit that keeps layer "0"
/// first.
class PVDATABASE_EXPORT KtDbLayerTableImp : public KtDbSymbolTableImp
{
public:
    explicit KtDbLayerTableImp(KtDbObject *facade);
    ~KtDbLayerTableImp() override;

    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    bool has(const wchar_t *name, bool openErased) override;
    bool has(KtDbObjectId id) override;
    Tavo::ErrorStatus newIterator(KtDbSymbolTableIteratorImp *&iterator, bool atBeginning,
                                  bool skipErased) override;
    /// "LAYER".
    const wchar_t *dxfTableTypeName() const;

    Tavo::ErrorStatus generateUsageData();
    bool hasUnreconciledLayers() const;
    Tavo::ErrorStatus getUnreconciledLayers(KtArray<KtDbObjectId> &ids) const;
};

/// The generic position with the two flags of the layer tools, which are kept and reported only.
class PVDATABASE_EXPORT KtDbLayerTableIteratorImp : public KtDbSymbolTableIteratorImp
{
public:
    explicit KtDbLayerTableIteratorImp(KtDbSymbolTableImp *table);
    ~KtDbLayerTableIteratorImp() override;

    bool skipHidden() const { return m_skipHidden; }

    void setSkipHidden(bool value) { m_skipHidden = value; }

    bool skipReconciled() const { return m_skipReconciled; }

    void setSkipReconciled(bool value) { m_skipReconciled = value; }

private:
    bool m_skipHidden = true;
    bool m_skipReconciled = false;
};
