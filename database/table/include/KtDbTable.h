#pragma once

// The table entity, so far as the display of a picked table cell needs it.

#include "KtDbBlockReference.h"

class KtGePoint3d;
class KtGeVector3d;

/// A table of cells, drawn as the block reference of its generated block. Only the cell hit
/// test is declared so far; the cell content, styles and filing come with the table itself,
/// and until then the class is registered by whoever initialises it (not at start-up, so that
/// drawings keep loading their tables as they do).
class PVDATABASE_EXPORT KtDbTable : public KtDbBlockReference
{
    KTRX_DECLARE_CLASS(KtDbTable)
public:
    KtDbTable();
    ~KtDbTable() override;

    /// True when the line through point along viewDirection hits a cell, given as row and
    /// column (a merged cell as its first cell); the apertures widen the test in x and y.
    /// False here: a table without cells is hit by none.
    virtual bool hitTest(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                         double xAperture, double yAperture, int &row, int &column) const;
    /// True when cells of the table are selected; false here: a table without cells has none.
    virtual bool hasSubSelection() const;
};
