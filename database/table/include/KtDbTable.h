#pragma once

// The table entity: a block reference whose generated block shows a grid of cells.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDbBlockReference.h"
#include "KtDbCellStyle.h"
#include "KtDbObjectId.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

class KtDbLinkedTableData;
class KtDbTableImp;
class KtGePoint3d;

namespace KtDb {

/// How a table is built from linked table data; the table entity takes it and copies nothing.
enum TableCopyOption : int {
    kTableCopyNone = 0,
};

/// The edges of a cell; setters take a mask of them.
enum CellEdgeMask : int { kTopMask = 1, kRightMask = 2, kBottomMask = 4, kLeftMask = 8 };

/// 0 undetermined, 1 text, 2 block, 3 several contents.
enum CellType : int { kUnknownCell = 0, kTextCell = 1, kBlockCell = 2, kMultipleContentCell = 3 };

} // namespace KtDb

/// A table of cells, drawn as the block reference of its generated block. The class is
/// registered by whoever initialises it (not at start-up, and without a file factory, so that
/// drawings keep loading their tables as they do until the entity files itself).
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

    // ---- style, direction, flow, breaking ----
    virtual KtDbObjectId tableStyle() const;
    /// eInvalidInput for an invalid id, nothing changed.
    virtual Tavo::ErrorStatus setTableStyle(const KtDbObjectId &id);
    virtual KtGeVector3d direction() const;
    /// Stored normalised.
    virtual Tavo::ErrorStatus setDirection(const KtGeVector3d &direction);
    virtual int numRows() const;
    virtual int numColumns() const;
    /// The sum of the row heights.
    virtual double height() const;
    virtual KtDb::FlowDirection flowDirection() const;
    /// Moves the table by its height when the flow turns, so that its cells keep their place.
    virtual Tavo::ErrorStatus setFlowDirection(KtDb::FlowDirection direction);
    bool isBreakEnabled() const;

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
    /// The row's type by the suppression of the title and header rows.
    virtual KtDb::RowType rowType(int row) const;

    // ---- cell text style, read and written on the content alone ----
    virtual KtDbObjectId textStyle(int row, int column) const;
    /// eInvalidContext without content.
    virtual Tavo::ErrorStatus setTextStyle(int row, int column, const KtDbObjectId &id);

    // ---- hit testing and sub-selection ----
    /// True when the line through point along viewDirection hits a cell, given as row and
    /// column (a merged cell as its first cell); the apertures widen the test in x and y.
    /// False so far.
    virtual bool hitTest(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                         double xAperture, double yAperture, int &row, int &column) const;
    /// The selected rows and columns, -1 each without a sub-selection.
    virtual Tavo::ErrorStatus getSubSelection(int &minRow, int &maxRow, int &minColumn,
                                              int &maxColumn) const;
    virtual bool hasSubSelection() const;

protected:
    /// A facade without implementation, for a derived class that binds its own.
    explicit KtDbTable(KtDbSystemInternals *internals);

private:
    KtDbTableImp *tableImp();
    const KtDbTableImp *tableImp() const;
};

/// A new, empty table; the caller owns it.
PVDATABASE_EXPORT KtRxObject *makeKtDbTable();
