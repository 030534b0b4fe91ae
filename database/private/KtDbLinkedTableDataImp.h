#pragma once

// Not public: the implementation of linked table data.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbCellStyle.h"
#include "KtDbLinkedDataImp.h"
#include "KtDbObjectId.h"
#include "KtDbTableRecords.h"
#include "KtString.h"
#include "KtValue.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDataLink;
class KtDbField;
class KtDbLinkedTableData;
class KtDbTableIterator;

/// The table format, columns, rows, owned fields, merged ranges and table style id of linked
/// table data, and every operation on them (see KtDbLinkedTableData for the public meaning).
/// The records are public for the levels that build on the table data and for their filing.
class PVDATABASE_EXPORT KtDbLinkedTableDataImp : public KtDbLinkedDataImp
{
public:
    explicit KtDbLinkedTableDataImp(KtDbObject *facade);
    ~KtDbLinkedTableDataImp() override;

    Tavo::ErrorStatus clear() override;

    virtual Tavo::ErrorStatus copyFrom(const KtDbLinkedTableData *source, int option);
    virtual Tavo::ErrorStatus copyFrom(const KtDbLinkedTableData *source, int option,
                                       const KtCellRange &sourceRange,
                                       const KtCellRange &targetRange, KtCellRange *newRange);
    virtual Tavo::ErrorStatus setSize(int rows, int cols);
    virtual int numColumns() const;
    virtual KtString getColumnName(int col) const;
    virtual Tavo::ErrorStatus setColumnName(int col, const wchar_t *name);
    virtual int appendColumn(int n);
    virtual int insertColumn(int col, int n);
    virtual Tavo::ErrorStatus deleteColumn(int col, int n);
    virtual int numRows() const;
    virtual bool canInsert(int index, bool row) const;
    virtual int appendRow(int n);
    virtual int insertRow(int row, int n);
    virtual bool canDelete(int index, int count, bool row) const;
    virtual Tavo::ErrorStatus deleteRow(int row, int n);
    virtual bool isContentEditable(int row, int col) const;
    virtual KtDb::CellState cellState(int row, int col) const;
    virtual Tavo::ErrorStatus setCellState(int row, int col, KtDb::CellState state);
    virtual KtString getToolTip(int row, int col) const;
    virtual Tavo::ErrorStatus setToolTip(int row, int col, const wchar_t *text);
    virtual int getCustomData(int row, int col) const;
    virtual Tavo::ErrorStatus setCustomData(int row, int col, int data);
    virtual Tavo::ErrorStatus getCustomData(int row, int col, const wchar_t *key,
                                            KtValue *value) const;
    virtual Tavo::ErrorStatus setCustomData(int row, int col, const wchar_t *key,
                                            const KtValue *value);
    virtual bool isLinked(int row, int col) const;
    virtual KtDbObjectId getDataLink(int row, int col) const;
    virtual Tavo::ErrorStatus getDataLink(int row, int col, KtDbDataLink *&dataLink,
                                          KtDb::OpenMode mode) const;
    virtual int getDataLink(const KtCellRange *range, KtArray<KtDbObjectId> &dataLinkIds) const;
    virtual Tavo::ErrorStatus setDataLink(int row, int col, const KtDbObjectId &idDataLink,
                                          bool update);
    virtual Tavo::ErrorStatus setDataLink(const KtCellRange &range, const KtDbObjectId &idDataLink,
                                          bool update);
    virtual KtCellRange getDataLinkRange(int row, int col) const;
    virtual Tavo::ErrorStatus removeDataLink(int row, int col);
    virtual Tavo::ErrorStatus removeDataLink();
    virtual Tavo::ErrorStatus updateDataLink(int row, int col, KtDb::UpdateDirection direction,
                                             KtDb::UpdateOption option);
    virtual Tavo::ErrorStatus updateDataLink(KtDb::UpdateDirection direction,
                                             KtDb::UpdateOption option);
    virtual int numContents(int row, int col) const;
    virtual int createContent(int row, int col, int index);
    virtual Tavo::ErrorStatus moveContent(int row, int col, int fromIndex, int toIndex);
    virtual Tavo::ErrorStatus deleteContent(int row, int col, int index);
    virtual Tavo::ErrorStatus deleteContent(int row, int col);
    virtual Tavo::ErrorStatus deleteContent(const KtCellRange &range);
    virtual KtDb::CellContentType contentType(int row, int col) const;
    virtual KtDb::CellContentType contentType(int row, int col, int index) const;
    virtual Tavo::ErrorStatus getDataType(int row, int col, KtValue::DataType &dataType,
                                          KtValue::UnitType &unitType) const;
    virtual Tavo::ErrorStatus getDataType(int row, int col, int index, KtValue::DataType &dataType,
                                          KtValue::UnitType &unitType) const;
    virtual Tavo::ErrorStatus setDataType(int row, int col, KtValue::DataType dataType,
                                          KtValue::UnitType unitType);
    virtual Tavo::ErrorStatus setDataType(int row, int col, int index, KtValue::DataType dataType,
                                          KtValue::UnitType unitType);
    virtual KtString dataFormat(int row, int col) const;
    virtual KtString dataFormat(int row, int col, int index) const;
    virtual Tavo::ErrorStatus setDataFormat(int row, int col, const wchar_t *format);
    virtual Tavo::ErrorStatus setDataFormat(int row, int col, int index, const wchar_t *format);
    virtual Tavo::ErrorStatus getValue(int row, int col, KtValue &value) const;
    virtual Tavo::ErrorStatus getValue(int row, int col, int index,
                                       KtValue::FormatOption formatOption, KtValue &value) const;
    virtual Tavo::ErrorStatus setValue(int row, int col, const KtValue &value);
    virtual Tavo::ErrorStatus setValue(int row, int col, int index, const KtValue &value);
    virtual Tavo::ErrorStatus setValue(int row, int col, int index, const KtValue &value,
                                       KtValue::ParseOption parseOption);
    virtual KtString getText(int row, int col) const;
    virtual KtString getText(int row, int col, int index) const;
    virtual KtString getText(int row, int col, int index, KtValue::FormatOption formatOption) const;
    virtual Tavo::ErrorStatus setText(int row, int col, const wchar_t *text);
    virtual Tavo::ErrorStatus setText(int row, int col, int index, const wchar_t *text);
    virtual bool hasFormula(int row, int col, int index) const;
    virtual KtString getFormula(int row, int col, int index) const;
    virtual Tavo::ErrorStatus setFormula(int row, int col, int index, const wchar_t *formula);
    virtual KtDbObjectId getFieldId(int row, int col) const;
    virtual KtDbObjectId getFieldId(int row, int col, int index) const;
    virtual Tavo::ErrorStatus setFieldId(int row, int col, const KtDbObjectId &fieldId);
    virtual Tavo::ErrorStatus setFieldId(int row, int col, int index, const KtDbObjectId &fieldId);
    virtual Tavo::ErrorStatus getField(int row, int col, int index, KtDbField *&field,
                                       KtDb::OpenMode mode) const;
    virtual KtDbObjectId getBlockTableRecordId(int row, int col) const;
    virtual KtDbObjectId getBlockTableRecordId(int row, int col, int index) const;
    virtual Tavo::ErrorStatus setBlockTableRecordId(int row, int col, const KtDbObjectId &blockId);
    virtual Tavo::ErrorStatus setBlockTableRecordId(int row, int col, int index,
                                                    const KtDbObjectId &blockId);
    virtual KtString getBlockAttributeValue(int row, int col, const KtDbObjectId &attdefId) const;
    virtual KtString getBlockAttributeValue(int row, int col, int index,
                                            const KtDbObjectId &attdefId) const;
    virtual Tavo::ErrorStatus setBlockAttributeValue(int row, int col, const KtDbObjectId &attdefId,
                                                     const wchar_t *value);
    virtual Tavo::ErrorStatus setBlockAttributeValue(int row, int col, int index,
                                                     const KtDbObjectId &attdefId,
                                                     const wchar_t *value);
    virtual Tavo::ErrorStatus evaluateFormula();

    /// Null: no iterator is provided.
    KtDbTableIterator *getIterator() const;
    KtDbTableIterator *getIterator(const KtCellRange *range, int option) const;

    // Merged ranges.
    bool isMerged(int row, int col) const;
    /// The first range in list order that contains the cell; (0, 0, 0, 0) when none.
    KtCellRange getMergeRange(int row, int col) const;
    /// Appends the range unchanged, without any check.
    void merge(const KtCellRange &range);
    /// Removes, from the last entry to the first, every range with the same top, bottom and left
    /// and a right at least the given one.
    void unmerge(const KtCellRange &range);

    // The records; counts without the read check; null or false for an invalid index.
    int rows() const;
    int columns() const;
    KtDbRowData *getRow(int row);
    const KtDbRowData *getRow(int row) const;
    KtDbColumnData *getColumnData(int col);
    const KtDbColumnData *getColumnData(int col) const;
    KtDbCellData *getCell(int row, int col);
    const KtDbCellData *getCell(int row, int col) const;
    bool getRow(int row, KtDbRowData &data) const;
    bool getColumnData(int col, KtDbColumnData &data) const;
    bool getCell(int row, int col, KtDbCellData &data) const;

    /// The anchor cell of the data-linked block that holds a linked cell, row and col moved to
    /// it; null with row and col unchanged otherwise.
    KtDbCellData *getMainLinkedCell(int &row, int &col);
    const KtDbCellData *getMainLinkedCell(int &row, int &col) const;

    // Format records, cell styles and grid lines.
    /// The table format for (-1, -1), a column's or a row's format, a content's format for a
    /// valid content index, else the cell's own; null for an invalid target.
    KtDbCellStyle *getStyleData(int row, int col, int index);
    const KtDbCellStyle *getStyleData(int row, int col, int index) const;
    /// The cell-style name of a column, row or cell in the table style (a cell without its own
    /// falls back to its row); empty without a table style.
    KtString cellStyle(int row, int col) const;
    /// Stores the id of the named cell style of the table style (a row takes "_DATA" for a name
    /// the style does not hold); nothing without a table style.
    void setCellStyle(int row, int col, const wchar_t *name);
    /// The grid line of that type in the table, column, row or cell format; null when invalid.
    KtDbTableGridLine *getGridLine(int row, int col, int lineType);
    const KtDbTableGridLine *getGridLine(int row, int col, int lineType) const;
    /// The same edge as the neighbouring cell sees it, row and col moved to the neighbour; null
    /// with them unchanged when there is none.
    KtDbTableGridLine *getAdjoiningLine(int &row, int &col, int lineType);

    const KtDbObjectId &tableStyleId() const { return m_tableStyleId; }

    void setTableStyleId(const KtDbObjectId &id) { m_tableStyleId = id; }

    // Filed in KtDbLinkedTableDataFiling.cpp.
    /// Linked-data fields, then the linked-table-data part; the filer's status.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// Linked-data groups, then the "AcDbLinkedTableData" section.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The linked-table-data part, preceded by the two linked-data strings when withLinkedData
    /// is set (the form embedded in a table entity); the filer's status.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer, bool withLinkedData);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer, bool withLinkedData) const;
    /// Rebuilds the owned-field list from the field contents of the cells.
    void collectFields() const;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    // Merged-range upkeep of the structure operations.
    void widenMergesAtColumn(int col, int n);
    void moveMergesRightOf(int col, int n);
    void widenMergesAtRow(int row, int n);
    void moveMergesBelow(int row, int n);
    void adjustMergesAfterRowDelete(int row, int removed);
    void adjustMergesAfterColumnDelete(int col, int removed);

    /// Format of the whole table (row -1, column -1).
    KtDbCellStyle m_tableFormat;
    KtArray<KtDbColumnData> m_columns{0, 8};
    KtArray<KtDbRowData> m_rows{0, 8};
    /// Rebuilt before every write; mutable for that.
    mutable KtArray<KtDbHardOwnershipId> m_ownedFields{0, 8};
    /// In insertion order.
    KtArray<KtCellRange> m_mergedRanges{0, 8};
    /// Set and filed by the table content.
    KtDbObjectId m_tableStyleId;
};
