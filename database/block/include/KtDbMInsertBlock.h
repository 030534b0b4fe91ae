#pragma once

// A block reference repeated in rows and columns.

#include "KtDbBlockReference.h"

#include <cstdint>

/// A block reference whose block is drawn as a rectangular array: columns along the block's X
/// axis and rows along its Y axis, at spacings given in drawing units. Everything but the array
/// is the block reference's.
class PVDATABASE_EXPORT KtDbMInsertBlock : public KtDbBlockReference
{
    KTRX_DECLARE_CLASS(KtDbMInsertBlock)
public:
    /// No record, no rows, no columns and no spacing (the audit sets one row and one column).
    KtDbMInsertBlock();
    /// The reference at position of blockTableRecord; the array values are stored unchecked.
    KtDbMInsertBlock(const KtGePoint3d &position, KtDbObjectId blockTableRecord,
                     std::uint16_t columns, std::uint16_t rows, double columnSpacing,
                     double rowSpacing);
    ~KtDbMInsertBlock() override;

    std::uint16_t columns() const;
    /// Stored unchecked; eOk.
    Tavo::ErrorStatus setColumns(std::uint16_t columns);
    std::uint16_t rows() const;
    /// Stored unchecked; eOk.
    Tavo::ErrorStatus setRows(std::uint16_t rows);
    /// Distance between columns along the block's X axis; may be negative.
    double columnSpacing() const;
    Tavo::ErrorStatus setColumnSpacing(double spacing);
    /// Distance between rows along the block's Y axis.
    double rowSpacing() const;
    Tavo::ErrorStatus setRowSpacing(double spacing);
};
