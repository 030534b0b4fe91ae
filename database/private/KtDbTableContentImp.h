#pragma once

// Not public: the implementation of table content.

#include "KtDbFormattedTableDataImp.h"
#include "KtDbTableContent.h"

/// The cell-style names, row heights and column widths of table content and its filing (see
/// KtDbTableContent for the public meaning). The table style id it adds is the linked table data
/// implementation's m_tableStyleId, filed here as a hard pointer.
class PVDATABASE_EXPORT KtDbTableContentImp : public KtDbFormattedTableDataImp
{
public:
    explicit KtDbTableContentImp(KtDbObject *facade);
    ~KtDbTableContentImp() override;

    virtual KtDbObjectId tableStyleId() const;
    virtual Tavo::ErrorStatus setTableStyleId(const KtDbObjectId &id);
    virtual const wchar_t *cellStyle(int row, int col) const;
    virtual Tavo::ErrorStatus setCellStyle(int row, int col, const wchar_t *name);
    virtual double rowHeight(int row) const;
    virtual Tavo::ErrorStatus setRowHeight(int row, double height);
    virtual double columnWidth(int col) const;
    virtual Tavo::ErrorStatus setColumnWidth(int col, double width);

    /// The formatted table data's fields, then the table style id as a hard pointer.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// The formatted table data's groups, then 100 "AcDbTableContent" and 340 the table style.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The form a table entity embeds in its own record: the formatted table data's embedded
    /// form when withData is set, then always the table style id as a hard pointer.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer, bool withData);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer, bool withData) const;
};
