/*
 * Stores a data table column by column: the table owns a list of columns, and each column keeps
 * its own cells, type and name. A row has no storage of its own, being the cells at one index
 * across the columns, so work on a row touches every column while work on a column stays within
 * one. The same object also files the table to DWG and DXF.
 */
#pragma once

// Not public: the implementation of data tables, their columns and cells.

#include "KtArray.h"
#include "KtDbDataTable.h"
#include "KtDbImpObject.h"
#include "KtString.h"
#include "KtVariant.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// What a data cell owns: its value and its type.
class KtDbDataCellRecord
{
public:
    KtFieldVariant m_value;
    // A plain integer where the column's type is an enum, so going from this to
    // KtDbDataCell::CellType takes a cast.
    std::int32_t m_type = 0;
};

/// The cells, type and name of a data column.
class PVDATABASE_EXPORT KtDbImpDataColumn
{
public:
    KtDbImpDataColumn();

    KtDbDataCellArray m_cells;
    KtDbDataCell::CellType m_type = KtDbDataCell::kUnknown;
    KtString m_name;
};

/// The data of a data table: its columns (owned), the filed flag and counts, its name.
class PVDATABASE_EXPORT KtDbDataTableImp : public KtDbImpObject
{
public:
    explicit KtDbDataTableImp(KtDbObject *facade);
    ~KtDbDataTableImp() override;

    void assign(const KtDbDataTableImp &other);
    std::uint32_t numColumns() const;
    std::uint32_t numRows() const;
    void setNumRowsPhysicalSize(std::uint32_t n);
    void setNumRowsGrowSize(std::uint32_t n);
    std::uint32_t numRowsPhysicalSize() const;
    std::uint32_t numRowsGrowSize() const;
    void setNumColsPhysicalSize(std::uint32_t n);
    void setNumColsGrowSize(std::uint32_t n);
    std::uint32_t numColsPhysicalSize() const;
    std::uint32_t numColsGrowSize() const;
    const wchar_t *tableName() const;
    void setTableName(const wchar_t *name);
    // The column still belongs to the table; the caller must not delete it.
    const KtDbDataColumn *getColumnAt(std::uint32_t index) const;
    Tavo::ErrorStatus getColumnNameAt(std::uint32_t index, wchar_t *&name) const;
    Tavo::ErrorStatus getColumnTypeAt(std::uint32_t index, KtDbDataCell::CellType &type) const;
    // Go by the status, not by index: 0 is a valid column.
    Tavo::ErrorStatus getColumnIndexAtName(const wchar_t *name, std::uint32_t &index) const;
    void appendColumn(KtDbDataCell::CellType type, const wchar_t *name);
    void insertColumnAt(std::uint32_t index, KtDbDataCell::CellType type, const wchar_t *name);
    void removeColumnAt(std::uint32_t index);
    void getRowAt(std::uint32_t row, KtDbDataCellArray &cells) const;
    void setRowAt(std::uint32_t row, const KtDbDataCellArray &cells);
    void appendRow(const KtDbDataCellArray &cells);
    void insertRowAt(std::uint32_t row, const KtDbDataCellArray &cells);
    void removeRowAt(std::uint32_t row);
    // Row comes before column; both are unsigned integers, so swapped arguments compile without
    // complaint.
    Tavo::ErrorStatus getCellAt(std::uint32_t row, std::uint32_t column, KtDbDataCell &cell) const;
    void setCellAt(std::uint32_t row, std::uint32_t column, const KtDbDataCell &cell);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

private:
    void clearColumns();

    // Raw pointers: copying the array shares the columns instead of duplicating them, and two
    // tables would then own the same ones.
    KtArray<KtDbDataColumn *> m_columns;
    std::int16_t m_flag = 2;
    // Signed, unlike the row numbers in the methods above: -1 converted to their type becomes
    // 4294967295.
    std::int32_t m_rowCount = 0;
    std::int32_t m_columnCount = 0;
    KtString m_tableName;
};
