#pragma once

// A table of values by column: the data table object with its cells and columns.

#include "KtArray.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDataCellRecord;
class KtDbDataTableImp;
class KtDbImpDataColumn;
class KtDbSystemInternals;

/// One typed value of a data table. Copying copies the value; a source cell of a type outside
/// 0-11 throws eWrongCellType (a Tavo::ErrorStatus).
class PVDATABASE_EXPORT KtDbDataCell : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbDataCell)
public:
    enum CellType : int {
        kUnknown = 0,
        kInteger = 1,
        kDouble = 2,
        kCharPtr = 3,
        kPoint = 4,
        kObjectId = 5,
        kHardOwnerId = 6,
        kSoftOwnerId = 7,
        kHardPtrId = 8,
        kSoftPtrId = 9,
        kBool = 10,
        kVector = 11
    };

    KtDbDataCell();
    KtDbDataCell(const KtDbDataCell &other);
    explicit KtDbDataCell(bool value);
    explicit KtDbDataCell(int value);
    explicit KtDbDataCell(double value);
    explicit KtDbDataCell(const wchar_t *text);
    explicit KtDbDataCell(const KtGePoint3d &point);
    explicit KtDbDataCell(const KtGeVector3d &vector);
    explicit KtDbDataCell(const KtDbObjectId &id);
    explicit KtDbDataCell(const KtDbHardOwnershipId &id);
    explicit KtDbDataCell(const KtDbSoftOwnershipId &id);
    explicit KtDbDataCell(const KtDbHardPointerId &id);
    explicit KtDbDataCell(const KtDbSoftPointerId &id);
    ~KtDbDataCell() override;

    /// The type becomes 0; the value stays until another is assigned.
    virtual void init();
    virtual KtDbDataCell &operator=(const KtDbDataCell &other);
    virtual KtDbDataCell &operator=(bool value);
    virtual KtDbDataCell &operator=(int value);
    virtual KtDbDataCell &operator=(double value);
    virtual KtDbDataCell &operator=(const wchar_t *text);
    virtual KtDbDataCell &operator=(const KtGePoint3d &point);
    virtual KtDbDataCell &operator=(const KtGeVector3d &vector);
    virtual KtDbDataCell &operator=(const KtDbObjectId &id);
    virtual KtDbDataCell &operator=(const KtDbHardOwnershipId &id);
    virtual KtDbDataCell &operator=(const KtDbSoftOwnershipId &id);
    virtual KtDbDataCell &operator=(const KtDbHardPointerId &id);
    virtual KtDbDataCell &operator=(const KtDbSoftPointerId &id);
    virtual operator bool() const;
    virtual operator int() const;
    virtual operator double() const;
    /// The characters of the stored text (valid while the cell keeps it).
    virtual operator const wchar_t *() const;
    virtual operator KtGePoint3d() const;
    virtual operator KtGeVector3d() const;
    virtual operator KtDbObjectId() const;
    virtual operator KtDbHardOwnershipId() const;
    virtual operator KtDbSoftOwnershipId() const;
    virtual operator KtDbHardPointerId() const;
    virtual operator KtDbSoftPointerId() const;
    /// Same object, or same type and equal values.
    virtual bool operator==(const KtDbDataCell &other) const;
    virtual bool operator!=(const KtDbDataCell &other) const;
    virtual CellType type() const;

private:
    KtDbDataCellRecord *m_record;
};

using KtDbDataCellArray = KtArray<KtDbDataCell, KtArrayObjectCopyReallocator<KtDbDataCell>>;

/// A typed, named list of data cells; indexes are unsigned. The type is a label for filing:
/// the cells are not checked against it.
class PVDATABASE_EXPORT KtDbDataColumn : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbDataColumn)
public:
    KtDbDataColumn();
    KtDbDataColumn(const KtDbDataColumn &other);
    KtDbDataColumn(KtDbDataCell::CellType type, const wchar_t *name);
    ~KtDbDataColumn() override;

    virtual std::uint32_t physicalLength() const;
    virtual std::uint32_t growLength() const;
    /// Grows to n empty cells (storage for exactly n) when shorter; eOk.
    virtual Tavo::ErrorStatus setPhysicalLength(std::uint32_t n);
    /// 0 is ignored; eOk.
    virtual Tavo::ErrorStatus setGrowLength(std::uint32_t n);
    /// Cells, name and type; not the growth length.
    virtual KtDbDataColumn &operator=(const KtDbDataColumn &other);
    virtual Tavo::ErrorStatus setColumnType(KtDbDataCell::CellType type);
    virtual KtDbDataCell::CellType columnType() const;
    virtual Tavo::ErrorStatus setColumnName(const wchar_t *name);
    virtual const wchar_t *columnName() const;
    /// eNotApplicable past the end (cell untouched).
    virtual Tavo::ErrorStatus getCellAt(std::uint32_t index, KtDbDataCell &cell) const;
    /// Past the end nothing happens; eOk in every case.
    virtual Tavo::ErrorStatus setCellAt(std::uint32_t index, const KtDbDataCell &cell);
    virtual Tavo::ErrorStatus appendCell(const KtDbDataCell &cell);
    /// eInvalidInput unless index is below the cell count.
    virtual Tavo::ErrorStatus insertCellAt(std::uint32_t index, const KtDbDataCell &cell);
    /// eInvalidInput unless index is below the cell count.
    virtual Tavo::ErrorStatus removeCellAt(std::uint32_t index);
    /// eNotImplementedYet; index is not written.
    virtual Tavo::ErrorStatus getIndexAtCell(const KtDbDataCell &cell, std::uint32_t &index) const;
    virtual std::uint32_t numCells() const;

private:
    KtDbImpDataColumn *m_imp;
};

/// A database object holding a grid of typed values column by column; the rows are the cells
/// of the first column. Changing operations answer eOk whatever happened.
class PVDATABASE_EXPORT KtDbDataTable : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbDataTable)
public:
    KtDbDataTable();
    explicit KtDbDataTable(KtDbSystemInternals *);
    ~KtDbDataTable() override;

    /// Copies of the other's columns, its flag, counts and name.
    virtual KtDbDataTable &operator=(const KtDbDataTable &other);
    virtual std::uint32_t numColumns() const;
    /// The cell count of the first column; 0 without columns.
    virtual std::uint32_t numRows() const;
    virtual Tavo::ErrorStatus setNumRowsPhysicalSize(std::uint32_t n);
    virtual Tavo::ErrorStatus setNumRowsGrowSize(std::uint32_t n);
    virtual std::uint32_t numRowsPhysicalSize() const;
    virtual std::uint32_t numRowsGrowSize() const;
    /// Keeps the first n columns when there are more; never creates columns.
    virtual Tavo::ErrorStatus setNumColsPhysicalSize(std::uint32_t n);
    virtual Tavo::ErrorStatus setNumColsGrowSize(std::uint32_t n);
    virtual std::uint32_t numColsPhysicalSize() const;
    virtual std::uint32_t numColsGrowSize() const;
    virtual const wchar_t *tableName() const;
    virtual Tavo::ErrorStatus setTableName(const wchar_t *name);
    /// The column itself, or null past the end.
    virtual Tavo::ErrorStatus getColumnAt(std::uint32_t index, const KtDbDataColumn *&column) const;
    /// A new copy of the name the caller frees with delete[]; null (and eInvalidInput) past the
    /// end.
    virtual Tavo::ErrorStatus getColumnNameAt(std::uint32_t index, wchar_t *&name) const;
    /// eInvalidInput past the end (type untouched).
    virtual Tavo::ErrorStatus getColumnTypeAt(std::uint32_t index,
                                              KtDbDataCell::CellType &type) const;
    /// The first column of that name; eKeyNotFound (index untouched) when none has it.
    virtual Tavo::ErrorStatus getColumnIndexAtName(const wchar_t *name, std::uint32_t &index) const;
    virtual Tavo::ErrorStatus appendColumn(KtDbDataCell::CellType type, const wchar_t *name);
    virtual Tavo::ErrorStatus insertColumnAt(std::uint32_t index, KtDbDataCell::CellType type,
                                             const wchar_t *name);
    virtual Tavo::ErrorStatus removeColumnAt(std::uint32_t index);
    /// Appends that row's cells to cells, which is not emptied first.
    virtual Tavo::ErrorStatus getRowAt(std::uint32_t row, KtDbDataCellArray &cells) const;
    virtual Tavo::ErrorStatus setRowAt(std::uint32_t row, const KtDbDataCellArray &cells,
                                       bool validate = true);
    virtual Tavo::ErrorStatus appendRow(const KtDbDataCellArray &cells, bool validate = true);
    virtual Tavo::ErrorStatus insertRowAt(std::uint32_t row, const KtDbDataCellArray &cells,
                                          bool validate = true);
    virtual Tavo::ErrorStatus removeRowAt(std::uint32_t row);
    /// eInvalidInput outside the column's cells.
    virtual Tavo::ErrorStatus getCellAt(std::uint32_t row, std::uint32_t column,
                                        KtDbDataCell &cell) const;
    virtual Tavo::ErrorStatus setCellAt(std::uint32_t row, std::uint32_t column,
                                        const KtDbDataCell &cell);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    /// eNotImplementedYet for versions up to R14.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

private:
    KtDbDataTableImp *imp() const;
};
