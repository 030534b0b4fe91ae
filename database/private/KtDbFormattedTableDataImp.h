/*
 * Declares the layer that puts formats, merges and field ids on top of linked table data, and the
 * filing of what it adds. Calls address a cell by row and column, one content of that cell by a
 * further index, or one of its grid lines by a KtDb::GridLineType. Setters answer with a status,
 * while most getters return the bare value and so cannot report a failure. Filing comes in two
 * layers: the overrides that take just a filer, and the partial forms with which another object
 * can embed this data in its own record.
 */
#pragma once

// Not public: the implementation of formatted table data.

#include "KtDbFormattedTableData.h"
#include "KtDbLinkedTableDataImp.h"

// Named here only for the pointers of openTableStyle and closeTableStyle; code that calls into the
// style needs its full definition.
class KtDbTableStyle;

/// The format, merge and field operations of formatted table data (see KtDbFormattedTableData
/// for the public meaning). It adds no fields: it works on the records, merges and table style id
/// of the linked table data implementation.
class PVDATABASE_EXPORT KtDbFormattedTableDataImp : public KtDbLinkedTableDataImp
{
public:
    explicit KtDbFormattedTableDataImp(KtDbObject *facade);
    // Overrides a virtual destructor, so deleting through a pointer to the linked table data class
    // runs this one as well.
    ~KtDbFormattedTableDataImp() override;

    // ---- merges, inherited insertion and field ids ----
    virtual int insertRowAndInherit(int index, int inheritFrom, int count);
    // Three ints in a row: swapping index, inheritFrom and count still compiles, so check the
    // order at each call.
    virtual int insertColumnAndInherit(int index, int inheritFrom, int count);
    virtual Tavo::ErrorStatus setFieldId(int row, int col, const KtDbObjectId &fieldId,
                                         KtDb::CellOption option);
    // Told from the form above by the extra int: four arguments address the cell, five address the
    // content at index.
    virtual Tavo::ErrorStatus setFieldId(int row, int col, int index, const KtDbObjectId &fieldId,
                                         KtDb::CellOption option);
    virtual Tavo::ErrorStatus merge(const KtCellRange &range);
    virtual Tavo::ErrorStatus unmerge(const KtCellRange &range);
    virtual bool isMerged(int row, int col) const;
    // The range comes back by value, so changing the result does not change the merge; go through
    // merge and unmerge for that.
    virtual KtCellRange getMergeRange(int row, int col) const;

    // ---- cell formats ----
    virtual bool isFormatEditable(int row, int col) const;
    virtual double rotation(int row, int col) const;
    virtual double rotation(int row, int col, int index) const;
    virtual Tavo::ErrorStatus setRotation(int row, int col, double rotation);
    // The content index comes before the value. Leaving out the value still compiles:
    // setRotation(2, 3, 1) picks the three-argument form and turns cell (2, 3) by 1.0 instead of
    // addressing content 1. The scale and text height setters have the same trap.
    virtual Tavo::ErrorStatus setRotation(int row, int col, int index, double rotation);
    virtual double scale(int row, int col) const;
    virtual double scale(int row, int col, int index) const;
    virtual Tavo::ErrorStatus setScale(int row, int col, double scale);
    virtual Tavo::ErrorStatus setScale(int row, int col, int index, double scale);
    virtual bool isAutoScale(int row, int col) const;
    virtual bool isAutoScale(int row, int col, int index) const;
    virtual Tavo::ErrorStatus setAutoScale(int row, int col, bool autoScale);
    // With three arguments an index would be taken as the flag: setAutoScale(2, 3, 1) means true
    // for the cell, and so does setAutoScale(2, 3, 4), since a non-zero int converts to true.
    virtual Tavo::ErrorStatus setAutoScale(int row, int col, int index, bool autoScale);
    virtual KtDb::CellAlignment alignment(int row, int col) const;
    // Alignment has no form with a content index, so through this class it is set for the cell as
    // a whole; background colour, content layout and margins are alike in this.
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
    // Takes no row or column: the direction belongs to the whole table, unlike the cell formats
    // around it.
    virtual KtDb::FlowDirection flowDirection() const;
    virtual Tavo::ErrorStatus setFlowDirection(KtDb::FlowDirection direction);
    virtual double margin(int row, int col, KtDb::CellMargin margin) const;
    virtual Tavo::ErrorStatus setMargin(int row, int col, KtDb::CellMargin margins, double value);
    virtual bool isMergeAllEnabled(int row, int col) const;
    virtual Tavo::ErrorStatus enableMergeAll(int row, int col, bool enable);
    // One call gives one style, so grid lines that may differ have to be asked for one type at a
    // time.
    virtual KtDb::GridLineStyle gridLineStyle(int row, int col, KtDb::GridLineType type) const;
    virtual Tavo::ErrorStatus setGridLineStyle(int row, int col, KtDb::GridLineType types,
                                               KtDb::GridLineStyle style);
    virtual KtDb::LineWeight gridLineWeight(int row, int col, KtDb::GridLineType type) const;
    virtual Tavo::ErrorStatus setGridLineWeight(int row, int col, KtDb::GridLineType types,
                                                KtDb::LineWeight lineWeight);
    // Two similar words meet here: type picks which grid line is meant, while the result is the
    // object id of the linetype that line is drawn with.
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
    // Unlike the single-value grid getters, this one returns a status and fills property, so check
    // the status before using property.
    virtual Tavo::ErrorStatus getGridProperty(int row, int col, KtDb::GridLineType type,
                                              KtGridProperty &property) const;
    virtual Tavo::ErrorStatus setGridProperty(int row, int col, KtDb::GridLineType types,
                                              const KtGridProperty &property);
    virtual Tavo::ErrorStatus setGridProperty(const KtCellRange &range, KtDb::GridLineType types,
                                              const KtGridProperty &property);
    virtual KtDb::CellProperty getOverride(int row, int col, int index) const;
    // The type of the third argument alone separates the two getOverride forms. An int does not
    // convert to an enumeration by itself, so a plain number is always taken as a content index
    // and answers with a CellProperty; a grid line needs a real KtDb::GridLineType.
    virtual KtDb::GridProperty getOverride(int row, int col, KtDb::GridLineType type) const;
    virtual Tavo::ErrorStatus setOverride(int row, int col, int index,
                                          KtDb::CellProperty properties);
    virtual Tavo::ErrorStatus setOverride(int row, int col, KtDb::GridLineType type,
                                          KtDb::GridProperty properties);
    virtual Tavo::ErrorStatus removeAllOverrides(int row, int col);

    // ---- filing (KtDbFormattedTableDataFiling.cpp) ----
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The table format and the merged ranges, preceded by the linked table data's embedded form
    /// when withLinkedData is set; the filer's status.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer, bool withLinkedData);
    // The reader is told about the linked part by its own argument, so dwgOut and dwgIn must be
    // given the same withLinkedData. After dwgOut(filer, true), a dwgIn(filer, false) would take
    // the start of the linked data for the table format, and everything after it would be read out
    // of step.
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer, bool withLinkedData) const;
    /// The table format's groups and the merged ranges after the "AcDbFormattedTableData"
    /// subclass marker (the form the table content embeds).
    Tavo::ErrorStatus dxfInFormattedPart(KtDbDxfFiler *filer);
    // Has no switch for the linked table data, unlike the DWG pair: an embedding object has to
    // file that part separately. Keep the groups in step with dxfInFormattedPart.
    Tavo::ErrorStatus dxfOutFormattedPart(KtDbDxfFiler *filer) const;
    // The last three parameters are references through which the override can hand back a
    // replacement object, its id and the extended data flag, beside the status.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    // The base's other forms stay visible beside the ones added here.
    using KtDbLinkedTableDataImp::setFieldId;

    /// The table style for read, or null when no id is bound or it does not open; close it with
    /// closeTableStyle.
    KtDbTableStyle *openTableStyle() const;
    // Static, as the style pointer is all it needs. The pointer from openTableStyle is a raw one
    // that closes nothing by itself, so each path after a successful open, early returns included,
    // has to end here or the style stays open.
    static void closeTableStyle(KtDbTableStyle *style);
};
