#pragma once

// Not public: the implementation of table geometry.

#include "KtArray.h"
#include "KtDbImpObject.h"
#include "KtDbTableGeometry.h"
#include "PvDatabaseExport.h"

/// The grid of cell geometry records of a table geometry object and its filing. The table fills
/// the grid directly; every row holds one record per column.
class PVDATABASE_EXPORT KtDbTableGeometryImp : public KtDbImpObject
{
public:
    explicit KtDbTableGeometryImp(KtDbObject *facade);
    ~KtDbTableGeometryImp() override;

    /// Sizes the grid to rows × columns default cells (both counts set); false, with nothing
    /// changed, for a negative count or a grid too large to hold.
    bool setGridSize(int rows, int cols);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    std::int32_t m_rowCount = 0;
    std::int32_t m_columnCount = 0;
    KtArray<KtArray<KtCellGeometry>> m_cells{0, 8};
};
