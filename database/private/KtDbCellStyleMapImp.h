#pragma once

// Not public: the implementation of cell style maps.

#include "KtArray.h"
#include "KtDbCellStyle.h"
#include "KtDbCellStyleMap.h"
#include "KtDbImpObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

/// The entries of a cell style map and their filing. The table style fills and reads the entry
/// list directly.
class PVDATABASE_EXPORT KtDbCellStyleMapImp : public KtDbImpObject
{
public:
    using EntryArray = KtArray<KtDbCellStyle, KtArrayObjectCopyReallocator<KtDbCellStyle>>;

    explicit KtDbCellStyleMapImp(KtDbObject *facade);
    ~KtDbCellStyleMapImp() override;

    /// Common object fields, then the entry count and per entry its format record, id, class
    /// and name. A negative count, or one the data left cannot hold, is refused with
    /// eDwgObjectImproperlyRead and leaves the list empty.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// Common object groups, then the "AcDbCellStyleMap" subclass when the filer is at its
    /// marker (eOk with nothing read when it is not). The entries are the "CELLSTYLE" groups;
    /// group 90 is not trusted. Each entry goes back to the list slot dxfOutFields took it from,
    /// so that reading and writing again gives the same file.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    /// The entries in the order second, third, first, then the rest in list order; only the
    /// entries the list holds (a list of two: second, first).
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    /// The entries in list order: for a table style, its data style first, then title and
    /// header styles, then the others.
    EntryArray m_entries{0, 8};
};
