#pragma once

// The content of a table: its formatted data and its cell styles.

#include "KtDbFormattedTableData.h"

class KtDbTableContentImp;

/// The formatted table data of a table bound to a table style: rows, columns and cells refer to
/// the table style's named cell styles by id, and this class translates between ids and names.
/// A table entity keeps its data in one of these.
class PVDATABASE_EXPORT KtDbTableContent : public KtDbFormattedTableData
{
    KTRX_DECLARE_CLASS(KtDbTableContent)
public:
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// Binds a new implementation: an empty table without a table style.
    KtDbTableContent();
    /// Constructs the base only, for a derived class that binds its own implementation.
    explicit KtDbTableContent(KtDbSystemInternals *);
    ~KtDbTableContent() override;

    /// The table style whose cell styles the records name; null until set.
    virtual KtDbObjectId tableStyleId() const;
    virtual Tavo::ErrorStatus setTableStyleId(const KtDbObjectId &id);
    /// The name of the cell style in force at a column (row -1), a row (column -1) or a cell (one
    /// without its own answers its row's); null without a table style. The text stays owned by
    /// the table style.
    virtual const wchar_t *cellStyle(int row, int col) const;
    /// Stores the id of the named cell style; a row takes "_DATA" for a name the table style does
    /// not know, a column or a cell 0. Throws PvErrorStatus(eNotApplicable) without a table style
    /// and PvErrorStatus(eInvalidInput) for a missing cell; eNullObjectPointer when the table
    /// style does not open.
    virtual Tavo::ErrorStatus setCellStyle(int row, int col, const wchar_t *name);
    /// 0 for a missing row.
    virtual double rowHeight(int row) const;
    /// eInvalidInput for a missing row.
    virtual Tavo::ErrorStatus setRowHeight(int row, double height);
    /// 0 for a missing column.
    virtual double columnWidth(int col) const;
    /// Throws PvErrorStatus(eInvalidIndex) for a missing column.
    virtual Tavo::ErrorStatus setColumnWidth(int col, double width);

    // ---- filing ----
    /// The formatted table data's fields, then the table style id.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    KtDbTableContentImp *imp() const;
};

/// A new, empty table content object; the caller owns it.
PVDATABASE_EXPORT KtDbTableContent *makeKtDbTableContent();
