#pragma once

// The table entity: a block reference whose generated block shows a grid of cells.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDbBlockReference.h"
#include "KtDbCellStyle.h"
#include "KtDbFormattedTableData.h"
#include "KtDbObjectId.h"
#include "KtDbTableRecords.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "KtValue.h"

class KtDbFullSubentPath;
class KtDbLinkedTableData;
class KtDbTableImp;

namespace KtDb {

/// How a table is built from linked table data; the table entity takes it and copies nothing.
enum TableCopyOption : int {
    kTableCopyNone = 0,
};

/// The edges of a cell; setters take a mask of them.
enum CellEdgeMask : int { kTopMask = 1, kRightMask = 2, kBottomMask = 4, kLeftMask = 8 };

/// 0 undetermined, 1 text, 2 block, 3 several contents.
enum CellType : int { kUnknownCell = 0, kTextCell = 1, kBlockCell = 2, kMultipleContentCell = 3 };

/// Quarter turns of a cell's text.
enum RotationAngle : int { kDegrees000 = 0, kDegrees090 = 1, kDegrees180 = 2, kDegrees270 = 3 };

/// What a pick on a table met.
enum TableHitItem : int { kTableHitNone = 0, kTableHitCell = 1, kTableHitGridLine = 8 };

} // namespace KtDb

/// A table of cells, drawn as the block reference of its generated block. The class is
/// registered at start-up with the other entities, with its factory, so that drawings load
/// their tables as this entity.
class PVDATABASE_EXPORT KtDbTable : public KtDbBlockReference
{
    KTRX_DECLARE_CLASS(KtDbTable)
public:
    /// The same registration, passing the application-name callback on.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    KtDbTable();
    /// The same empty table as the default constructor: the data is not copied.
    KtDbTable(const KtDbLinkedTableData *data, KtDb::TableCopyOption option);
    ~KtDbTable() override;

    // The table's own virtual operations keep this order: classes derived elsewhere rely on the
    // slots they occupy.

    // ---- style, direction, sizes ----
    virtual KtDbObjectId tableStyle() const;
    /// eInvalidInput for an invalid id, nothing changed.
    virtual Tavo::ErrorStatus setTableStyle(const KtDbObjectId &id);
    virtual KtGeVector3d direction() const;
    /// Stored normalised.
    virtual Tavo::ErrorStatus setDirection(const KtGeVector3d &direction);
    virtual int numRows() const;
    /// eInvalidInput for n <= 0.
    virtual Tavo::ErrorStatus setNumRows(int rows);
    virtual int numColumns() const;
    virtual Tavo::ErrorStatus setNumColumns(int columns);
    /// The sum of the column widths.
    virtual double width() const;
    virtual Tavo::ErrorStatus setWidth(double width);
    virtual double columnWidth(int column) const;
    virtual Tavo::ErrorStatus setColumnWidth(int column, double width);
    /// Every column.
    virtual Tavo::ErrorStatus setColumnWidth(double width);
    /// The sum of the row heights.
    virtual double height() const;
    virtual Tavo::ErrorStatus setHeight(double height);
    virtual double rowHeight(int row) const;
    virtual Tavo::ErrorStatus setRowHeight(int row, double height);
    /// Every row.
    virtual Tavo::ErrorStatus setRowHeight(double height);
    /// What the contents of the column need.
    virtual double minimumColumnWidth(int column) const;
    virtual double minimumRowHeight(int row) const;
    virtual double minimumTableWidth() const;
    virtual double minimumTableHeight() const;
    virtual double horzCellMargin() const;
    virtual Tavo::ErrorStatus setHorzCellMargin(double margin);
    virtual double vertCellMargin() const;
    virtual Tavo::ErrorStatus setVertCellMargin(double margin);
    virtual KtDb::FlowDirection flowDirection() const;
    /// Moves the table by its height when the flow turns, so that its cells keep their place.
    virtual Tavo::ErrorStatus setFlowDirection(KtDb::FlowDirection direction);

    // ---- row types and their properties ----
    virtual bool isTitleSuppressed() const;
    virtual Tavo::ErrorStatus suppressTitleRow(bool suppress);
    virtual bool isHeaderSuppressed() const;
    virtual Tavo::ErrorStatus suppressHeaderRow(bool suppress);
    virtual KtDb::CellAlignment alignment(KtDb::RowType rowType) const;
    virtual Tavo::ErrorStatus setAlignment(KtDb::CellAlignment alignment, int rowTypes);
    virtual bool isBackgroundColorNone(KtDb::RowType rowType) const;
    virtual Tavo::ErrorStatus setBackgroundColorNone(bool none, int rowTypes);
    virtual KtCmColor backgroundColor(KtDb::RowType rowType) const;
    virtual Tavo::ErrorStatus setBackgroundColor(const KtCmColor &color, int rowTypes);
    virtual KtCmColor contentColor(KtDb::RowType rowType) const;
    virtual Tavo::ErrorStatus setContentColor(const KtCmColor &color, int rowTypes);
    /// eOk in every case; the outputs stay as they are when nothing answers.
    virtual Tavo::ErrorStatus getDataType(int &dataType, int &unitType,
                                          KtDb::RowType rowType) const;
    virtual Tavo::ErrorStatus setDataType(int dataType, int unitType);
    virtual Tavo::ErrorStatus setDataType(int dataType, int unitType, int rowTypes);
    /// Owned by the table or its style; valid at least until the next call.
    virtual const wchar_t *format(KtDb::RowType rowType) const;
    virtual Tavo::ErrorStatus setFormat(const wchar_t *format);
    /// eNotImplementedYet: row types keep their formats in their cell styles.
    virtual Tavo::ErrorStatus setFormat(const wchar_t *format, int rowTypes);
    virtual KtDbObjectId textStyle(KtDb::RowType rowType) const;
    virtual Tavo::ErrorStatus setTextStyle(const KtDbObjectId &id, int rowTypes);
    virtual double textHeight(KtDb::RowType rowType) const;
    virtual Tavo::ErrorStatus setTextHeight(double height, int rowTypes);
    virtual KtDb::LineWeight gridLineWeight(KtDb::GridLineType lineType,
                                            KtDb::RowType rowType) const;
    virtual Tavo::ErrorStatus setGridLineWeight(KtDb::LineWeight weight, int lineTypes,
                                                int rowTypes);
    virtual KtCmColor gridColor(KtDb::GridLineType lineType, KtDb::RowType rowType) const;
    virtual Tavo::ErrorStatus setGridColor(const KtCmColor &color, int lineTypes, int rowTypes);
    virtual KtDb::Visibility gridVisibility(KtDb::GridLineType lineType,
                                            KtDb::RowType rowType) const;
    virtual Tavo::ErrorStatus setGridVisibility(KtDb::Visibility visibility, int lineTypes,
                                                int rowTypes);
    /// The keys of the table-level overrides in their order; true.
    virtual bool tableStyleOverrides(KtArray<int> &overrides) const;
    /// 0 or 1: the table-level overrides; 2: the overrides of every cell.
    virtual Tavo::ErrorStatus clearTableStyleOverrides(int option = 0);

    // ---- cells ----
    virtual KtDb::CellType cellType(int row, int column) const;
    virtual Tavo::ErrorStatus setCellType(int row, int column, KtDb::CellType type);
    /// The cell's corners in world space: top left, top right, bottom left, bottom right; inset
    /// by the table's margins unless outer is set.
    virtual Tavo::ErrorStatus getCellExtents(int row, int column, bool outer,
                                             KtArray<KtGePoint3d> &points) const;
    /// Where the cell's content is aligned, in world space; throws PvErrorStatus eInvalidInput
    /// for a cell outside the table.
    virtual KtGePoint3d attachmentPoint(int row, int column) const;
    virtual KtDb::CellAlignment alignment(int row, int column) const;
    virtual Tavo::ErrorStatus setAlignment(int row, int column, KtDb::CellAlignment alignment);
    virtual bool isBackgroundColorNone(int row, int column) const;
    virtual Tavo::ErrorStatus setBackgroundColorNone(int row, int column, bool none);
    virtual KtCmColor backgroundColor(int row, int column) const;
    virtual Tavo::ErrorStatus setBackgroundColor(int row, int column, const KtCmColor &color);
    virtual KtCmColor contentColor(int row, int column) const;
    virtual Tavo::ErrorStatus setContentColor(int row, int column, const KtCmColor &color);
    /// Appends the keys of the cell's overridden properties; true when there are any.
    virtual bool cellStyleOverrides(int row, int column, KtArray<int> &overrides) const;
    virtual Tavo::ErrorStatus deleteCellContent(int row, int column);
    /// The row's type by the suppression of the title and header rows.
    virtual KtDb::RowType rowType(int row) const;
    /// The text of the cell's field; owned by the table, valid at least until the next call.
    virtual const wchar_t *textStringConst(int row, int column) const;
    /// A new buffer the caller frees.
    virtual wchar_t *textString(int row, int column) const;
    virtual Tavo::ErrorStatus textString(int row, int column, KtValue::FormatOption option,
                                         KtString &text) const;
    virtual Tavo::ErrorStatus setTextString(int row, int column, const wchar_t *text);
    virtual KtDbObjectId fieldId(int row, int column) const;
    virtual Tavo::ErrorStatus setFieldId(int row, int column, const KtDbObjectId &id);
    virtual Tavo::ErrorStatus setFieldId(int row, int column, const KtDbObjectId &id,
                                         KtDb::CellOption option);
    /// Read and written on the content alone.
    virtual KtDbObjectId textStyle(int row, int column) const;
    /// eInvalidContext without content.
    virtual Tavo::ErrorStatus setTextStyle(int row, int column, const KtDbObjectId &id);
    virtual double textHeight(int row, int column) const;
    virtual Tavo::ErrorStatus setTextHeight(int row, int column, double height);
    virtual KtDb::RotationAngle textRotation(int row, int column) const;
    virtual Tavo::ErrorStatus setTextRotation(int row, int column, KtDb::RotationAngle angle);
    virtual bool isAutoScale(int row, int column) const;
    virtual Tavo::ErrorStatus setAutoScale(int row, int column, bool autoScale);
    virtual KtDbObjectId blockTableRecordId(int row, int column) const;
    virtual Tavo::ErrorStatus setBlockTableRecordId(int row, int column, const KtDbObjectId &id,
                                                    bool autoFit = false);
    virtual double blockScale(int row, int column) const;
    virtual Tavo::ErrorStatus setBlockScale(int row, int column, double scale);
    virtual double blockRotation(int row, int column) const;
    virtual Tavo::ErrorStatus setBlockRotation(int row, int column, double rotation);
    /// The text is a new buffer the caller frees.
    virtual Tavo::ErrorStatus
    getBlockAttributeValue(int row, int column, const KtDbObjectId &attDefId, wchar_t *&text) const;
    virtual Tavo::ErrorStatus
    setBlockAttributeValue(int row, int column, const KtDbObjectId &attDefId, const wchar_t *text);
    virtual KtCmColor gridColor(int row, int column, KtDb::CellEdgeMask edge) const;
    /// For each edge of the mask.
    virtual Tavo::ErrorStatus setGridColor(int row, int column, short edges,
                                           const KtCmColor &color);
    virtual KtDb::Visibility gridVisibility(int row, int column, KtDb::CellEdgeMask edge) const;
    virtual Tavo::ErrorStatus setGridVisibility(int row, int column, short edges,
                                                KtDb::Visibility visibility);
    virtual KtDb::LineWeight gridLineWeight(int row, int column, KtDb::CellEdgeMask edge) const;
    virtual Tavo::ErrorStatus setGridLineWeight(int row, int column, short edges,
                                                KtDb::LineWeight weight);

    // ---- rows and columns, merging ----
    virtual Tavo::ErrorStatus insertColumns(int column, double width, int count = 1);
    virtual Tavo::ErrorStatus deleteColumns(int column, int count = 1);
    virtual Tavo::ErrorStatus insertRows(int row, double height, int count = 1);
    virtual Tavo::ErrorStatus deleteRows(int row, int count = 1);
    virtual Tavo::ErrorStatus mergeCells(int minRow, int maxRow, int minColumn, int maxColumn);
    virtual Tavo::ErrorStatus unmergeCells(int minRow, int maxRow, int minColumn, int maxColumn);
    /// The outputs stay as they are for a cell of no merge.
    virtual bool isMergedCell(int row, int column, int *minRow = nullptr, int *maxRow = nullptr,
                              int *minColumn = nullptr, int *maxColumn = nullptr) const;
    /// Gives a new table its row styles and sizes the legacy cell store.
    virtual Tavo::ErrorStatus generateLayout();

    // ---- the generated block ----
    /// Rebuilds the table's anonymous block from its cells; force also when nothing changed.
    virtual Tavo::ErrorStatus recomputeTableBlock(bool forceUpdate = true);

    /// Bits: 1 breaking on, 2 repeat the top label rows, 4 the bottom ones, 0x10 own part
    /// heights.
    int breakOption() const;
    /// Rebuilds the block when the table is closed after a change.
    Tavo::ErrorStatus subClose() override;

    // ---- hit testing and sub-selection ----
    /// True when the line through point along viewDirection hits a cell, given as row and
    /// column (a merged cell as its first cell).
    virtual bool hitTest(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                         double xAperture, double yAperture, int &row, int &column) const;
    virtual Tavo::ErrorStatus select(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                                     const KtGeVector3d &viewXDirection, double xAperture,
                                     double yAperture, bool allowOutside, bool inPickFirst,
                                     int &row, int &column,
                                     KtArray<KtDbFullSubentPath> *paths = nullptr) const;
    /// eOk; a window over the cells selects nothing.
    virtual Tavo::ErrorStatus selectSubRegion(const KtGePoint3d &point1, const KtGePoint3d &point2,
                                              const KtGeVector3d &viewDirection,
                                              const KtGeVector3d &viewXDirection, double xAperture,
                                              double yAperture, int selectType,
                                              bool includeCurrentSelection, bool inPickFirst,
                                              KtArray<KtDbFullSubentPath> *paths) const;
    /// True; the table's path is added when it has a sub-selection.
    virtual bool reselectSubRegion(KtArray<KtDbFullSubentPath> &paths) const;
    /// The selected rows and columns; eSubSelectionSetEmpty without a sub-selection, when the
    /// bounds handed out are -1 each once cleared.
    virtual Tavo::ErrorStatus getSubSelection(int &minRow, int &maxRow, int &minColumn,
                                              int &maxColumn) const;
    /// Widened to the merges at its corners; eInvalidInput for a cell outside the table.
    virtual Tavo::ErrorStatus setSubSelection(int minRow, int maxRow, int minColumn, int maxColumn);
    virtual void clearSubSelection();
    virtual bool hasSubSelection() const;
    /// Adds the legacy sizes of the cell's span to width and height.
    virtual Tavo::ErrorStatus getCellExtents(int row, int column, double &width, double &height,
                                             bool adjustForMargins) const;

    // ---- the operations that are not virtual ----
    bool isBreakEnabled() const;
    double margin(int row, int column, KtDb::CellMargin kind) const;
    KtGePoint3d attachmentPoint(int row, int column, int content) const;
    KtCmColor contentColor(int row, int column, int content) const;
    Tavo::ErrorStatus setContentColor(int row, int column, int content, const KtCmColor &color);
    Tavo::ErrorStatus getDataType(int row, int column, int &dataType, int &unitType) const;
    Tavo::ErrorStatus getDataType(int row, int column, int content, int &dataType,
                                  int &unitType) const;
    Tavo::ErrorStatus setDataType(int row, int column, int dataType, int unitType);
    Tavo::ErrorStatus setDataType(int row, int column, int content, int dataType, int unitType);
    /// Owned by the table; valid at least until the next call.
    const wchar_t *format(int row, int column) const;
    Tavo::ErrorStatus setFormat(int row, int column, const wchar_t *format);
    KtDbObjectId textStyle(int row, int column, int content) const;
    Tavo::ErrorStatus setTextStyle(int row, int column, int content, const KtDbObjectId &id);
    double textHeight(int row, int column, int content) const;
    Tavo::ErrorStatus setTextHeight(int row, int column, int content, double height);
    KtDb::LineWeight gridLineWeight(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setGridLineWeight(int row, int column, KtDb::GridLineType lineType,
                                        KtDb::LineWeight weight);
    KtCmColor gridColor(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setGridColor(int row, int column, KtDb::GridLineType lineType,
                                   const KtCmColor &color);
    KtDb::Visibility gridVisibility(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setGridVisibility(int row, int column, KtDb::GridLineType lineType,
                                        KtDb::Visibility visibility);
    Tavo::ErrorStatus clearCellOverrides(int row, int column);

    KtValue value(int row, int column) const;
    KtValue value(int row, int column, int content) const;
    KtValue value(int row, int column, int content, KtValue::FormatOption option) const;
    /// The legacy value alone; eOk also for a missing cell.
    Tavo::ErrorStatus setValue(int row, int column, const KtValue &value);
    Tavo::ErrorStatus setValue(int row, int column, const wchar_t *text,
                               KtValue::ParseOption option);
    Tavo::ErrorStatus setValue(int row, int column, int content, const KtValue &value);
    Tavo::ErrorStatus setValue(int row, int column, int content, const KtValue &value,
                               KtValue::ParseOption option);
    Tavo::ErrorStatus setValue(int row, int column, int content, const wchar_t *text,
                               KtValue::ParseOption option);
    Tavo::ErrorStatus resetValue(int row, int column);
    /// Throws L"eNullObjectPointer" without content.
    KtString textString(int row, int column, int content) const;
    Tavo::ErrorStatus textString(int row, int column, int content, KtValue::FormatOption option,
                                 KtString &text) const;
    Tavo::ErrorStatus setTextString(int row, int column, int content, const wchar_t *text);
    KtDbObjectId fieldId(int row, int column, int content) const;
    Tavo::ErrorStatus setFieldId(int row, int column, int content, const KtDbObjectId &id,
                                 KtDb::CellOption option);

    bool isAutoScale(int row, int column, int content) const;
    Tavo::ErrorStatus setAutoScale(int row, int column, int content, bool autoScale);
    KtDbObjectId blockTableRecordId(int row, int column, int content) const;
    Tavo::ErrorStatus setBlockTableRecordId(int row, int column, int content,
                                            const KtDbObjectId &id, bool autoFit);
    Tavo::ErrorStatus getBlockAttributeValue(int row, int column, int content,
                                             const KtDbObjectId &attDefId, wchar_t *&text) const;
    Tavo::ErrorStatus setBlockAttributeValue(int row, int column, int content,
                                             const KtDbObjectId &attDefId, const wchar_t *text);

    /// The cell, grid line or content the line hits.
    bool hitTest(const KtGePoint3d &point, const KtGeVector3d &viewDirection, double xAperture,
                 double yAperture, int &row, int &column, int &content,
                 KtDb::TableHitItem &item) const;
    KtCellRange getSubSelection() const;
    Tavo::ErrorStatus setSubSelection(const KtCellRange &range);
    /// Throws L"eInvalidInput" for a cell that does not exist.
    int numContents(int row, int column) const;

    // ---- DWG filing ----

    // ---- DXF filing ----
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    // ---- legacy model conversion and override bookkeeping ----

    // ---- closing, style reactor, audit, listing and the content interface ----
    /// Follows the table style: a style closed with a change rebuilds the table.
    void objectClosed(KtDbObjectId id) override;
    void erased(const KtDbObject *object, bool erasing) override;
    /// The rotation of the block reference.
    double rotation() const;
    Tavo::ErrorStatus setRotation(double angle) override;
    using KtDbBlockReference::copyFrom;

    /// eInvalidInput for a zero count, nothing changed.
    Tavo::ErrorStatus setSize(int rows, int columns);
    bool canInsert(int index, bool row) const;
    /// eOk whatever the content made of the insertion.
    Tavo::ErrorStatus insertRowsAndInherit(int index, int inheritFrom, int count);
    Tavo::ErrorStatus insertColumnsAndInherit(int index, int inheritFrom, int count);
    bool canDelete(int index, int count, bool row) const;
    /// True unless one of the cell's contents holds a block, a field or a text.
    bool isEmpty(int row, int column) const;
    /// Throws PvErrorStatus eNullObjectPointer without content.
    KtCellRange getMergeRange(int row, int column) const;
    /// No iterator: null.
    KtDbTableIterator *getIterator() const;
    KtDbTableIterator *getIterator(const KtCellRange *range, int option) const;
    bool isContentEditable(int row, int column) const;
    bool isFormatEditable(int row, int column) const;
    KtDb::CellState cellState(int row, int column) const;
    Tavo::ErrorStatus setCellState(int row, int column, KtDb::CellState state);
    int createContent(int row, int column, int index);
    Tavo::ErrorStatus moveContent(int row, int column, int fromIndex, int toIndex);
    Tavo::ErrorStatus deleteContent(int row, int column);
    Tavo::ErrorStatus deleteContent(int row, int column, int index);
    Tavo::ErrorStatus deleteContent(const KtCellRange &range);
    KtDb::CellContentType contentType(int row, int column) const;
    KtDb::CellContentType contentType(int row, int column, int index) const;
    KtString dataFormat(int row, int column) const;
    KtString dataFormat(int row, int column, int index) const;
    Tavo::ErrorStatus setDataFormat(int row, int column, const wchar_t *format);
    Tavo::ErrorStatus setDataFormat(int row, int column, int index, const wchar_t *format);
    bool hasFormula(int row, int column, int index) const;
    KtString getFormula(int row, int column, int index) const;
    Tavo::ErrorStatus setFormula(int row, int column, int index, const wchar_t *formula);
    int getCustomData(int row, int column) const;
    Tavo::ErrorStatus getCustomData(int row, int column, const wchar_t *key, KtValue *value) const;
    Tavo::ErrorStatus setCustomData(int row, int column, int data);
    Tavo::ErrorStatus setCustomData(int row, int column, const wchar_t *key, const KtValue *value);
    /// The cell style's name, owned by the content.
    const wchar_t *cellStyle(int row, int column) const;
    /// eInvalidInput for a null name.
    Tavo::ErrorStatus setCellStyle(int row, int column, const wchar_t *name);
    Tavo::ErrorStatus setMargin(int row, int column, KtDb::CellMargin margins, double value);
    double rotation(int row, int column, int index) const;
    Tavo::ErrorStatus setRotation(int row, int column, int index, double angle);
    double scale(int row, int column, int index) const;
    Tavo::ErrorStatus setScale(int row, int column, int index, double scale);
    KtDb::CellContentLayout contentLayout(int row, int column) const;
    Tavo::ErrorStatus setContentLayout(int row, int column, KtDb::CellContentLayout layout);
    bool isMergeAllEnabled(int row, int column) const;
    Tavo::ErrorStatus enableMergeAll(int row, int column, bool enable);
    KtDb::CellProperty getOverride(int row, int column, int index) const;
    KtDb::GridProperty getOverride(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setOverride(int row, int column, int index, KtDb::CellProperty property);
    Tavo::ErrorStatus setOverride(int row, int column, KtDb::GridLineType lineType,
                                  KtDb::GridProperty property);
    Tavo::ErrorStatus removeAllOverrides(int row, int column);
    KtDb::GridLineStyle gridLineStyle(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setGridLineStyle(int row, int column, KtDb::GridLineType lineTypes,
                                       KtDb::GridLineStyle style);
    KtDbObjectId gridLinetype(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setGridLinetype(int row, int column, KtDb::GridLineType lineTypes,
                                      const KtDbObjectId &linetypeId);
    double gridDoubleLineSpacing(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setGridDoubleLineSpacing(int row, int column, KtDb::GridLineType lineTypes,
                                               double spacing);
    Tavo::ErrorStatus getGridProperty(int row, int column, KtDb::GridLineType lineType,
                                      KtGridProperty &property) const;
    Tavo::ErrorStatus setGridProperty(int row, int column, KtDb::GridLineType lineTypes,
                                      const KtGridProperty &property);
    Tavo::ErrorStatus setGridProperty(const KtCellRange &range, KtDb::GridLineType lineTypes,
                                      const KtGridProperty &property);
    bool isLinked(int row, int column) const;
    KtDbObjectId getDataLink(int row, int column) const;
    Tavo::ErrorStatus getDataLink(int row, int column, KtDbDataLink *&dataLink,
                                  KtDb::OpenMode mode) const;
    /// What the content answers; 0 and the ids untouched without content.
    int getDataLink(const KtCellRange *range, KtArray<KtDbObjectId> &dataLinkIds) const;
    Tavo::ErrorStatus setDataLink(int row, int column, const KtDbObjectId &dataLinkId, bool update);
    Tavo::ErrorStatus setDataLink(const KtCellRange &range, const KtDbObjectId &dataLinkId,
                                  bool update);
    KtCellRange getDataLinkRange(int row, int column) const;
    Tavo::ErrorStatus removeDataLink(int row, int column);
    Tavo::ErrorStatus removeDataLink();
    /// eNotImplementedYet: linked data is not brought up to date.
    Tavo::ErrorStatus updateDataLink(int row, int column, KtDb::UpdateDirection direction,
                                     KtDb::UpdateOption option);
    Tavo::ErrorStatus updateDataLink(KtDb::UpdateDirection direction, KtDb::UpdateOption option);
    KtString getColumnName(int column) const;
    Tavo::ErrorStatus setColumnName(int column, const wchar_t *name);
    KtString getToolTip(int row, int column) const;
    Tavo::ErrorStatus setToolTip(int row, int column, const wchar_t *text);
    Tavo::ErrorStatus copyFrom(const KtDbLinkedTableData *source, int option);
    Tavo::ErrorStatus copyFrom(const KtDbLinkedTableData *source, int option,
                               const KtCellRange &sourceRange, const KtCellRange &targetRange,
                               KtCellRange *resultRange);
    /// Copies from the other table's content; eInvalidInput for no table.
    Tavo::ErrorStatus copyFrom(const KtDbTable *source, int option, const KtCellRange &sourceRange,
                               const KtCellRange &targetRange, KtCellRange *resultRange);
    /// eOk; nothing is filled.
    Tavo::ErrorStatus fill(const KtCellRange &sourceRange, const KtCellRange &targetRange,
                           int option);
    /// eOk; no template is made and templateOut is left as it is.
    Tavo::ErrorStatus createTemplate(class KtDbTableTemplate *&templateOut, int option);
    /// eOk; the sizes are left as they are.
    Tavo::ErrorStatus getIndicatorSize(double &width, double &height) const;

    // ---- transformation, extents, navigation, drawing and grips ----
    using KtDbBlockReference::getGripPoints;
    using KtDbBlockReference::moveGripPointsAt;
    /// The insertion corner, the far end of the first row's outer edge, every column boundary
    /// of the first row and the two far corners; modes and ids are left alone.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// Grip 0 moves the table, grip 1 stretches the columns, the last but one the rows, the last
    /// both, the others move a column boundary; no column or row gets smaller than its content.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    void setRegen();
    void suppressInvisibleGrid(bool suppress);
    bool isRegenerateTableSuppressed() const;
    /// The next close leaves the table block as it is.
    void suppressRegenerateTable(bool suppress);
    /// Moves the current cell one step: 5 up, 4 down, 3 left, any other right.
    Tavo::ErrorStatus select_next_cell(int direction, int &row, int &column,
                                       KtArray<KtDbFullSubentPath> *paths = nullptr,
                                       bool flag = false) const;

    // ---- multiple-content cells and table breaking ----
    Tavo::ErrorStatus enableBreak(bool enable);
    /// Replaces the whole option word, the enabled bit with it.
    Tavo::ErrorStatus setBreakOption(int option);
    int breakFlowDirection() const;
    Tavo::ErrorStatus setBreakFlowDirection(int direction);
    /// 0.0 for a part without height of its own.
    double breakHeight(int index) const;
    /// Grows the heights to index + 1 parts; eInvalidInput for a negative or huge index.
    Tavo::ErrorStatus setBreakHeight(int index, double height);
    /// The zero vector for a part the break layout did not make.
    KtGeVector3d breakOffset(int index) const;
    /// Grows the parts to index + 1; eInvalidInput for a negative or huge index.
    Tavo::ErrorStatus setBreakOffset(int index, const KtGeVector3d &offset);
    double breakSpacing() const;
    /// eInvalidInput for a spacing below 1e-10, nothing changed.
    Tavo::ErrorStatus setBreakSpacing(double spacing);

    // ---- round trip through older file versions ----

protected:
    /// A facade without implementation, for a derived class that binds its own.
    explicit KtDbTable(KtDbSystemInternals *internals);

private:
    KtDbTableImp *tableImp();
    const KtDbTableImp *tableImp() const;
};

/// A new, empty table; the caller owns it.
PVDATABASE_EXPORT KtRxObject *makeKtDbTable();
