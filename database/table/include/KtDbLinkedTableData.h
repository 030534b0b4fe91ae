#pragma once

// The data model of a table.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbLinkedData.h"
#include "KtDbObjectId.h"
#include "KtDbTableRecords.h"
#include "KtString.h"
#include "KtValue.h"

class KtDbDataLink;
class KtDbField;
class KtDbLinkedTableDataImp;
class KtDbTableIterator;

/// Columns, rows of cells, the contents of each cell, custom data, data-link marks and merged
/// ranges of a table, without geometry. Rows and columns count from 0; row -1 with a column
/// addresses the column, column -1 with a row the row. Two indices address content 0 of a cell,
/// three a given content. Invalid indices give eInvalidInput from the writers and neutral
/// answers (empty text, null, 0, -1) from the readers; nothing grows the table implicitly except
/// inserting past the end, which appends. Readers need the object open for read, writers open
/// for write.
class PVDATABASE_EXPORT KtDbLinkedTableData : public KtDbLinkedData
{
    KTRX_DECLARE_CLASS(KtDbLinkedTableData)
public:
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// Binds a new implementation: an empty table.
    KtDbLinkedTableData();
    /// Constructs the base only, for a derived class that binds its own implementation.
    explicit KtDbLinkedTableData(KtDbSystemInternals *);
    ~KtDbLinkedTableData() override;

    /// Empties rows, columns and merged ranges and the name; eOk.
    Tavo::ErrorStatus clear() override;

    /// The whole of source to row 0, column 0; eOk.
    virtual Tavo::ErrorStatus copyFrom(const KtDbLinkedTableData *source, int option);
    /// Cells of sourceRange onto targetRange's top left when they fit; always eOk, newRange is
    /// not written.
    virtual Tavo::ErrorStatus copyFrom(const KtDbLinkedTableData *source, int option,
                                       const KtCellRange &sourceRange,
                                       const KtCellRange &targetRange, KtCellRange *newRange);
    /// Removes every merged range when it shrinks; eOk.
    virtual Tavo::ErrorStatus setSize(int rows, int cols);
    /// The cell count of the first row; 0 without rows.
    virtual int numColumns() const;
    virtual KtString getColumnName(int col) const;
    /// eInvalidInput for an invalid column.
    virtual Tavo::ErrorStatus setColumnName(int col, const wchar_t *name);
    /// The index of the first new column; 0 (and no change) for n below 1.
    virtual int appendColumn(int n);
    /// col below 0 or past the end appends; 0 (and no change) for n below 1.
    virtual int insertColumn(int col, int n);
    /// eInvalidInput when col is invalid or col + n passes the end.
    virtual Tavo::ErrorStatus deleteColumn(int col, int n);
    virtual int numRows() const;
    /// Always true.
    virtual bool canInsert(int index, bool row) const;
    /// The index of the first new row; -1 (and no change) for n below 1.
    virtual int appendRow(int n);
    /// row below 0 or past the end appends; -1 (and no change) for n below 1.
    virtual int insertRow(int row, int n);
    /// Always true.
    virtual bool canDelete(int index, int count, bool row) const;
    /// eInvalidInput when row is invalid or the table would be emptied from row 0.
    virtual Tavo::ErrorStatus deleteRow(int row, int n);
    virtual bool isContentEditable(int row, int col) const;
    virtual KtDb::CellState cellState(int row, int col) const;
    /// The linked bit 0x4 of the cell stays as it was; eInvalidInput for an invalid cell.
    virtual Tavo::ErrorStatus setCellState(int row, int col, KtDb::CellState state);
    virtual KtString getToolTip(int row, int col) const;
    virtual Tavo::ErrorStatus setToolTip(int row, int col, const wchar_t *text);
    virtual int getCustomData(int row, int col) const;
    virtual Tavo::ErrorStatus setCustomData(int row, int col, int data);
    /// eInvalidInput for an invalid target or a key not in its map; value (when given) gets a
    /// copy of the entry's value.
    virtual Tavo::ErrorStatus getCustomData(int row, int col, const wchar_t *key,
                                            KtValue *value) const;
    /// Replaces, appends or (value null) removes the entry; always eOk.
    virtual Tavo::ErrorStatus setCustomData(int row, int col, const wchar_t *key,
                                            const KtValue *value);
    virtual bool isLinked(int row, int col) const;
    virtual KtDbObjectId getDataLink(int row, int col) const;
    /// The open status of the cell's data link.
    virtual Tavo::ErrorStatus getDataLink(int row, int col, KtDbDataLink *&dataLink,
                                          KtDb::OpenMode mode) const;
    /// The data link ids of the anchor cells in range (all cells for null), repeats kept; the
    /// count of ids.
    virtual int getDataLink(const KtCellRange *range, KtArray<KtDbObjectId> &dataLinkIds) const;
    virtual Tavo::ErrorStatus setDataLink(int row, int col, const KtDbObjectId &idDataLink,
                                          bool update);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setDataLink(const KtCellRange &range, const KtDbObjectId &idDataLink,
                                          bool update);
    virtual KtCellRange getDataLinkRange(int row, int col) const;
    virtual Tavo::ErrorStatus removeDataLink(int row, int col);
    virtual Tavo::ErrorStatus removeDataLink();
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus updateDataLink(int row, int col, KtDb::UpdateDirection direction,
                                             KtDb::UpdateOption option);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus updateDataLink(KtDb::UpdateDirection direction,
                                             KtDb::UpdateOption option);
    virtual int numContents(int row, int col) const;
    /// The index of the new content (appended for an index outside the contents); -1 for an
    /// invalid cell.
    virtual int createContent(int row, int col, int index);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus moveContent(int row, int col, int fromIndex, int toIndex);
    virtual Tavo::ErrorStatus deleteContent(int row, int col, int index);
    /// Leaves the cell one empty content.
    virtual Tavo::ErrorStatus deleteContent(int row, int col);
    /// eNotImplementedYet.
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
    /// eKeyNotFound for an invalid cell or a cell without contents.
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
    /// eIsWriteProtected when the content is not editable.
    virtual Tavo::ErrorStatus setText(int row, int col, const wchar_t *text);
    /// An index at or past the end appends a content; eInvalidInput for a negative index.
    virtual Tavo::ErrorStatus setText(int row, int col, int index, const wchar_t *text);
    /// False.
    virtual bool hasFormula(int row, int col, int index) const;
    /// Empty.
    virtual KtString getFormula(int row, int col, int index) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setFormula(int row, int col, int index, const wchar_t *formula);
    virtual KtDbObjectId getFieldId(int row, int col) const;
    virtual KtDbObjectId getFieldId(int row, int col, int index) const;
    virtual Tavo::ErrorStatus setFieldId(int row, int col, const KtDbObjectId &fieldId);
    virtual Tavo::ErrorStatus setFieldId(int row, int col, int index, const KtDbObjectId &fieldId);
    /// field null first; eInvalidInput unless the content is a field with an id; else the open
    /// status.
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
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus evaluateFormula();

    /// No iterator is provided: null.
    KtDbTableIterator *getIterator() const;
    KtDbTableIterator *getIterator(const KtCellRange *range, int option) const;

private:
    KtDbLinkedTableDataImp *imp() const;
};

/// A new, empty linked table data object; the caller owns it.
PVDATABASE_EXPORT KtDbLinkedTableData *makeKtDbLinkedTableData();
