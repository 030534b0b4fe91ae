#pragma once

// The laid-out sizes of a table's cells.

#include "KtArray.h"
#include "KtDbObject.h"
#include "KtDbTableRecords.h"
#include "KtRxClass.h"

class KtDbSystemInternals;
class KtDbTableGeometryImp;

/// The geometry of one cell: flags, width, height, an object and its geometry records.
class PVDATABASE_EXPORT KtCellGeometry
{
public:
    std::int32_t m_flags = 0;
    double m_width = 0.0;
    double m_height = 0.0;
    /// Filed as a soft pointer.
    KtDbObjectId m_objectId;
    /// Equal to the length of m_data.
    std::int32_t m_dataCount = 0;
    KtArray<KtDbCellGeometryData> m_data{0, 8};
};

/// A grid of per-cell geometry records (DXF TABLEGEOMETRY). The table fills its implementation
/// when it saves; the object itself only files.
class PVDATABASE_EXPORT KtDbTableGeometry : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbTableGeometry)
public:
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// Binds a new implementation: 0 rows, 0 columns.
    KtDbTableGeometry();
    /// Constructs the base only, for a derived class that binds its own implementation.
    explicit KtDbTableGeometry(KtDbSystemInternals *);
    ~KtDbTableGeometry() override;

    /// Row count, column count, cell count, then every cell row by row.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    KtDbTableGeometryImp *imp() const;
};

/// A new, empty table geometry object; the caller owns it.
PVDATABASE_EXPORT KtDbTableGeometry *makeKtDbTableGeometry();
