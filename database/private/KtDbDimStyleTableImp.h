#pragma once

// Not public: the implementation of the dimension style table.

#include "KtArray.h"
#include "KtDbSymbolTableImp.h"

/// The generic table plus the recent style list: the ids of the records in the order they
/// were added or read, not kept in step with erasure or renaming.
class PVDATABASE_EXPORT KtDbDimStyleTableImp : public KtDbSymbolTableImp
{
public:
    /// The most ids a DXF 71 group may announce.
    static constexpr int kMaxRecentStyles = 32767;

    explicit KtDbDimStyleTableImp(KtDbObject *facade);
    ~KtDbDimStyleTableImp() override;

    /// Copies the recent style list into list (nothing when it is the list itself). eOk.
    Tavo::ErrorStatus getDimRecentStyleList(KtArray<KtDbObjectId> &list) const;

    const KtArray<KtDbObjectId> &recentStyleList() const { return m_recent; }

    /// The generic add; on success the new id joins the recent style list.
    Tavo::ErrorStatus add(KtDbSymbolTableRecord *record) override;
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbSymbolTableRecord *record) override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

private:
    KtArray<KtDbObjectId> m_recent;
};
