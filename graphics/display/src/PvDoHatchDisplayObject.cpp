// The hatch, layout and table display objects.

#include "PvDoHatchDisplayObject.h"

#include "KtDbTable.h"
#include "PvDoDataStructure.h"
#include "PvDoDrawInfo.h"
#include "PvDoLayoutDisplayObject.h"
#include "PvDoSelectorLink.h"
#include "PvDoTableDisplayObject.h"
#include "PvGsEnvironment.h"

// Adapts complex display objects to hatches, layouts and tables, leaving the shared work to
// PvDoComplexDisplayObject. Each copy makes an object of its own type and has
// copyComplexContentsTo fill it. A hatch may drop out of drawing during a pan or zoom, and a table
// adds a cell test to the ordinary selection walk.
PvDoHatchDisplayObject::~PvDoHatchDisplayObject() = default;

bool PvDoHatchDisplayObject::draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited)
{
    const PvGsEnvironment *env = drawInfo.environment;
    // Skipping answers true, so the caller sees a finished draw rather than a failed one. Without
    // an environment the hatch is drawn.
    if (env && !env->zoomDisplayHatch && env->panOrZoomActive)
        return true;
    return PvDoComplexDisplayObject::draw(drawInfo, visited);
}

PvDoDisplayObject *PvDoHatchDisplayObject::copy()
{
    auto *other = new PvDoHatchDisplayObject;
    copyComplexContentsTo(*other);
    return other;
}

PvDoLayoutDisplayObject::~PvDoLayoutDisplayObject() = default;

PvDoDisplayObject *PvDoLayoutDisplayObject::copy()
{
    auto *other = new PvDoLayoutDisplayObject;
    copyComplexContentsTo(*other);
    return other;
}

void PvDoLayoutDisplayObject::initializeSubDoData()
{
    // An existing map is kept, so a repeated call does not lose children.
    if (!m_pChildren)
        m_pChildren = new PvDoDataIdMap;
}

PvDoTableDisplayObject::~PvDoTableDisplayObject() = default;

PvDoDisplayObject *PvDoTableDisplayObject::copy()
{
    auto *other = new PvDoTableDisplayObject;
    copyComplexContentsTo(*other);
    return other;
}

bool PvDoTableDisplayObject::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                        PvDoSelectContext &context,
                                        PvVector<PvDoFullSubentPathGsMarker> &paths, int depth)
{
    if (!link.getPickTableCell())
        return PvDoComplexDisplayObject::isSelected(link, matrix, context, paths, depth);

    // The link is the caller's request; its table-cell state is switched for this walk only.
    auto &request = const_cast<PvDoSelectorLink &>(link);
    // The mode has to be off again before the result is examined, as both outcomes below return.
    request.setTableCellMode(true);
    const bool hit = PvDoComplexDisplayObject::isSelected(link, matrix, context, paths, depth);
    request.setTableCellMode(false);
    if (hit)
        return true;

    const KtDbObjectId id = context.currentEntity;
    if (id.isNull())
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) != Tavo::eOk || !object)
        return false;
    // m_pTable is set just while the object is open; it goes back to null before the close, so no
    // stale pointer remains.
    m_pTable = KtDbTable::cast(object);
    if (!m_pTable) {
        (void)object->close();
        return false;
    }
    int row = -1;
    int column = -1;
    const bool cell =
            m_pTable->hitTest(link.getSelectPoint(), link.getViewDir(), 0.0, 0.0, row, column);
    if (cell)
        request.setSelectTableCell(true);
    m_pTable = nullptr;
    (void)object->close();
    return cell;
}
