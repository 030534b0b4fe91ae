#pragma once

// Linked table data with the formats, merges and field ids of its cells.

#include "KtCmColor.h"
#include "KtDbCellStyle.h"
#include "KtDbLinkedTableData.h"

class KtDbFormattedTableDataImp;

namespace KtDb {

/// What setFieldId does besides binding the field: 1 gives the field the cell's data format.
enum CellOption : int { kCellOptionNone = 0, kInheritCellFormat = 1 };

} // namespace KtDb

/// Linked table data whose table, rows, columns, cells and contents carry format records. A
/// property asked of a cell resolves through the content, the cell, the row, the table and the
/// table style (when one is bound), and falls back to a default. Row -1 with column -1 addresses
/// the table format, row -1 a column, column -1 a row. Holds the merged ranges of the cells.
class PVDATABASE_EXPORT KtDbFormattedTableData : public KtDbLinkedTableData
{
    KTRX_DECLARE_CLASS(KtDbFormattedTableData)
public:
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// Binds a new implementation: an empty table without a table style.
    KtDbFormattedTableData();
    /// Constructs the base only, for a derived class that binds its own implementation.
    explicit KtDbFormattedTableData(KtDbSystemInternals *);
    ~KtDbFormattedTableData() override;

    // ---- merges, inherited insertion and field ids ----
    /// Inserts count rows at index whose height, formats, cell styles, content formats and
    /// one-row merges are copies of row inheritFrom (numbered after the insertion); the first new
    /// row, or -1 (and no change) for a count below 1.
    virtual int insertRowAndInherit(int index, int inheritFrom, int count);
    /// The same with columns.
    virtual int insertColumnAndInherit(int index, int inheritFrom, int count);
    /// Makes content 0 a field with that id; option kInheritCellFormat gives the field the cell's
    /// data format. eInvalidInput for a missing cell or a cell without contents.
    virtual Tavo::ErrorStatus setFieldId(int row, int col, const KtDbObjectId &fieldId,
                                         KtDb::CellOption option);
    /// eNotImplementedYet; nothing changes.
    virtual Tavo::ErrorStatus setFieldId(int row, int col, int index, const KtDbObjectId &fieldId,
                                         KtDb::CellOption option);
    /// Appends the range unchanged; eOk.
    virtual Tavo::ErrorStatus merge(const KtCellRange &range);
    /// Removes every range with the same top, bottom and left and a right at least the given
    /// one; eInvalidInput when there are no merges.
    virtual Tavo::ErrorStatus unmerge(const KtCellRange &range);
    virtual bool isMerged(int row, int col) const;
    /// The first range that holds the cell; four zeros when none does.
    virtual KtCellRange getMergeRange(int row, int col) const;

    // ---- cell formats ----
    /// False for a missing cell or one whose state locks its format.
    virtual bool isFormatEditable(int row, int col) const;
    virtual double rotation(int row, int col) const;
    virtual double rotation(int row, int col, int index) const;
    virtual Tavo::ErrorStatus setRotation(int row, int col, double rotation);
    virtual Tavo::ErrorStatus setRotation(int row, int col, int index, double rotation);
    /// Throws the wide text "eInvalidInput" for an address without a record.
    virtual double scale(int row, int col) const;
    virtual double scale(int row, int col, int index) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setScale(int row, int col, double scale);
    virtual Tavo::ErrorStatus setScale(int row, int col, int index, double scale);
    /// False.
    virtual bool isAutoScale(int row, int col) const;
    virtual bool isAutoScale(int row, int col, int index) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setAutoScale(int row, int col, bool autoScale);
    virtual Tavo::ErrorStatus setAutoScale(int row, int col, int index, bool autoScale);
    virtual KtDb::CellAlignment alignment(int row, int col) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setAlignment(int row, int col, KtDb::CellAlignment alignment);
    virtual KtCmColor contentColor(int row, int col) const;
    virtual KtCmColor contentColor(int row, int col, int index) const;
    virtual Tavo::ErrorStatus setContentColor(int row, int col, const KtCmColor &color);
    virtual Tavo::ErrorStatus setContentColor(int row, int col, int index, const KtCmColor &color);
    virtual KtDbObjectId textStyle(int row, int col) const;
    virtual KtDbObjectId textStyle(int row, int col, int index) const;
    virtual Tavo::ErrorStatus setTextStyle(int row, int col, const KtDbObjectId &id);
    virtual Tavo::ErrorStatus setTextStyle(int row, int col, int index, const KtDbObjectId &id);
    virtual double textHeight(int row, int col) const;
    virtual double textHeight(int row, int col, int index) const;
    virtual Tavo::ErrorStatus setTextHeight(int row, int col, double height);
    virtual Tavo::ErrorStatus setTextHeight(int row, int col, int index, double height);
    virtual KtCmColor backgroundColor(int row, int col) const;
    virtual Tavo::ErrorStatus setBackgroundColor(int row, int col, const KtCmColor &color);
    virtual KtDb::CellContentLayout contentLayout(int row, int col) const;
    virtual Tavo::ErrorStatus setContentLayout(int row, int col, KtDb::CellContentLayout layout);
    virtual KtDb::FlowDirection flowDirection() const;
    virtual Tavo::ErrorStatus setFlowDirection(KtDb::FlowDirection direction);
    /// One margin code; a combination answers the style's margin or 0.06.
    virtual double margin(int row, int col, KtDb::CellMargin margin) const;
    /// Every margin of the mask gets the value.
    virtual Tavo::ErrorStatus setMargin(int row, int col, KtDb::CellMargin margins, double value);
    virtual bool isMergeAllEnabled(int row, int col) const;
    virtual Tavo::ErrorStatus enableMergeAll(int row, int col, bool enable);
    virtual KtDb::GridLineStyle gridLineStyle(int row, int col, KtDb::GridLineType type) const;
    /// Grid setters set every edge of the mask.
    virtual Tavo::ErrorStatus setGridLineStyle(int row, int col, KtDb::GridLineType types,
                                               KtDb::GridLineStyle style);
    /// Throws the wide text "eInvalidInput" for an address without the grid line.
    virtual KtDb::LineWeight gridLineWeight(int row, int col, KtDb::GridLineType type) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setGridLineWeight(int row, int col, KtDb::GridLineType types,
                                                KtDb::LineWeight lineWeight);
    virtual KtDbObjectId gridLinetype(int row, int col, KtDb::GridLineType type) const;
    virtual Tavo::ErrorStatus setGridLinetype(int row, int col, KtDb::GridLineType types,
                                              const KtDbObjectId &linetype);
    virtual KtCmColor gridColor(int row, int col, KtDb::GridLineType type) const;
    virtual Tavo::ErrorStatus setGridColor(int row, int col, KtDb::GridLineType types,
                                           const KtCmColor &color);
    virtual KtDb::Visibility gridVisibility(int row, int col, KtDb::GridLineType type) const;
    virtual Tavo::ErrorStatus setGridVisibility(int row, int col, KtDb::GridLineType types,
                                                KtDb::Visibility visibility);
    virtual double gridDoubleLineSpacing(int row, int col, KtDb::GridLineType type) const;
    virtual Tavo::ErrorStatus setGridDoubleLineSpacing(int row, int col, KtDb::GridLineType types,
                                                       double spacing);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus getGridProperty(int row, int col, KtDb::GridLineType type,
                                              KtGridProperty &property) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setGridProperty(int row, int col, KtDb::GridLineType types,
                                              const KtGridProperty &property);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setGridProperty(const KtCellRange &range, KtDb::GridLineType types,
                                              const KtGridProperty &property);
    /// The override word of the record at (row, col, index); 0 when there is none.
    virtual KtDb::CellProperty getOverride(int row, int col, int index) const;
    /// The override bits of a grid line; 0 when there is none.
    virtual KtDb::GridProperty getOverride(int row, int col, KtDb::GridLineType type) const;
    /// ORs the bits into the override word; eInvalidInput without a record.
    virtual Tavo::ErrorStatus setOverride(int row, int col, int index,
                                          KtDb::CellProperty properties);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setOverride(int row, int col, KtDb::GridLineType type,
                                          KtDb::GridProperty properties);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus removeAllOverrides(int row, int col);

    // ---- filing ----
    /// The linked table data's fields, then the table format and the merged ranges.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    // The base's other forms stay visible beside the ones added here.
    using KtDbLinkedTableData::setFieldId;

private:
    KtDbFormattedTableDataImp *imp() const;
};

/// A new, empty formatted table data object; the caller owns it.
PVDATABASE_EXPORT KtDbFormattedTableData *makeKtDbFormattedTableData();
