#pragma once

// The table style: the named look of tables, kept in the dictionary "ACAD_TABLESTYLE".

#include "KtDbObject.h"
#include "KtString.h"

#include <cstdint>

/// A table style. For now it carries its place in the table-style dictionary and the values a new
/// drawing's standard style sets (kept, not filed); its runtime class has no factory yet, so
/// drawings keep table styles as they came.
class PVDATABASE_EXPORT KtDbTableStyle : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbTableStyle)
public:
    KtDbTableStyle() = default;
    ~KtDbTableStyle() override = default;

    /// The key under which the owning dictionary holds the style, as a new text the caller frees
    /// with ktutDelBuffer. Throws eOwnerNotSet without owner and eInvalidOwnerObject when the
    /// owner does not open as a dictionary.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;

    virtual Tavo::ErrorStatus getName(wchar_t *&name) const;

    /// The row types a value applies to, as a mask.
    enum RowType { kDataRow = 1, kTitleRow = 2, kHeaderRow = 4 };

    const wchar_t *description() const;
    /// eInvalidInput for a null text.
    Tavo::ErrorStatus setDescription(const wchar_t *description);
    std::uint32_t bitFlags() const;
    Tavo::ErrorStatus setBitFlags(std::uint32_t flags);
    double horzCellMargin() const;
    Tavo::ErrorStatus setHorzCellMargin(double margin);
    double vertCellMargin() const;
    Tavo::ErrorStatus setVertCellMargin(double margin);
    /// The value of the first row type in rowType (the data row when rowType names none).
    KtDbObjectId textStyle(int rowType) const;
    /// Sets the value of every row type in rowTypes.
    Tavo::ErrorStatus setTextStyle(const KtDbObjectId &id, int rowTypes);
    double textHeight(int rowType) const;
    Tavo::ErrorStatus setTextHeight(double height, int rowTypes);

private:
    static int rowIndex(int rowType);

    KtString m_description;
    std::uint32_t m_flags = 0;
    double m_horzCellMargin = 0.06;
    double m_vertCellMargin = 0.06;
    // Title, header and data rows.
    KtDbObjectId m_textStyles[3];
    double m_textHeights[3] = {0.25, 0.18, 0.18};
};
