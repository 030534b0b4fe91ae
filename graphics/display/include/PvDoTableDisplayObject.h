#pragma once

// The display object of a table, which lets a pick select one table cell.

#include "PvDoComplexDisplayObject.h"

class KtDbTable;

/// When the link asks for table cells, selects through the cell contents and, failing that,
/// through the table's own cell hit test, which also marks the link's selected table cell.
class PVGRAPHICS_EXPORT PvDoTableDisplayObject : public PvDoComplexDisplayObject
{
public:
    PvDoTableDisplayObject() = default;
    ~PvDoTableDisplayObject() override;

    PvDoDisplayObject *copy() override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    PvDoSelectContext &context, PvVector<PvDoFullSubentPathGsMarker> &paths,
                    int depth) override;

private:
    /// The table while it is open during a cell hit test; null otherwise.
    KtDbTable *m_pTable = nullptr;
};
