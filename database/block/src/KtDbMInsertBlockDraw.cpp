// Drawing a multiple insert: the block once per cell of the array, then the attributes per cell.

#include "KtDbBlockDrawScope.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbExtents.h"
#include "KtDbMInsertBlockImp.h"
#include "KtDbObjectIterator.h"
#include "KtGiTypes.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {
/// Cell spacing in block units. A zero scale (which audit repairs) counts as 1: dividing by it
/// would send every cell but the first to infinity.
double mInsertBlockUnits(double spacing, double scale)
{
    return scale != 0.0 ? spacing / scale : spacing;
}
} // namespace

bool KtDbMInsertBlockImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, blockTableRecord(), KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    KtGiWorldGeometry &geometry = worldDraw->geometry();
    KtDbBlockDrawScope scope(geometry, object);
    auto *record = KtDbBlockTableRecord::cast(object);
    if (!record)
        return false;
    // The path plain references draw along too: a block that holds a reference of itself, of
    // either kind, would otherwise recurse until the stack runs out when the drawing has not
    // been audited.
    std::vector<KtDbObjectId> &drawPath = nestedRecordPath(NestedWalk::kDraw);
    if (KtDbBlockDrawPathEntry::holds(drawPath, blockTableRecord()))
        return true;

    const KtGeMatrix3d m = blockTransform();
    geometry.pushModelTransform(m);
    scope.m_clipPushed = applyClipBoundary(worldDraw, geometry);
    const KtGeScale3d scale = scaleFactors();
    const double dx = mInsertBlockUnits(m_columnSpacing, scale.sx);
    const double dy = mInsertBlockUnits(m_rowSpacing, scale.sy);
    const unsigned rows = std::max<unsigned>(m_rows, 1);
    const unsigned columns = std::max<unsigned>(m_columns, 1);
    {
        // Up to 65,535 x 65,535 cells: an abort is honoured before every cell, not every row.
        const KtDbBlockDrawPathEntry entry(drawPath, blockTableRecord());
        bool aborted = false;
        for (unsigned r = 0; r < rows && !aborted; ++r) {
            for (unsigned c = 0; c < columns; ++c) {
                if (worldDraw->regenAbort()) {
                    aborted = true;
                    break;
                }
                geometry.pushModelTransform(
                        KtGeMatrix3d::translation(KtGeVector3d(c * dx, r * dy, 0)));
                (void)geometry.draw(record);
                geometry.popModelTransform();
            }
        }
    }
    scope.popClip();
    geometry.popModelTransform();

    if (worldDraw->regenType() == kKtGiForExplode)
        return true;
    // Attributes are held in world coordinates: each cell moves them by its offset mapped to
    // world units.
    std::unique_ptr<KtDbObjectIterator> it(attributeIterator());
    if (!it)
        return true;
    it->start();
    if (it->done())
        return true;
    geometry.startAttributesSegment();
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned c = 0; c < columns; ++c) {
            if (worldDraw->regenAbort())
                return true;
            KtGeVector3d offset(c * dx, r * dy, 0);
            offset.transformBy(m);
            geometry.pushModelTransform(KtGeMatrix3d::translation(offset));
            it->start();
            const bool drawn = drawAttributes(worldDraw, geometry, *it);
            geometry.popModelTransform();
            if (!drawn)
                return true;
        }
    }
    return true;
}

Tavo::ErrorStatus KtDbMInsertBlockImp::getGeomExtents(KtDbExtents &extents) const
{
    assertReadEnabled();
    KtDbExtents cell;
    const Tavo::ErrorStatus es = KtDbBlockReferenceImp::getGeomExtents(cell);
    if (es != Tavo::eOk)
        return es;
    if (cell.minPoint().x > cell.maxPoint().x)
        return Tavo::eOk;
    // The cells lie on a lattice, so the corner cells reach furthest in every direction; the
    // offsets are those worldDraw moves each cell's block and attributes by.
    const KtGeMatrix3d m = blockTransform();
    const KtGeScale3d scale = scaleFactors();
    const double dx = mInsertBlockUnits(m_columnSpacing, scale.sx);
    const double dy = mInsertBlockUnits(m_rowSpacing, scale.sy);
    const double lastColumn = std::max<unsigned>(m_columns, 1) - 1.0;
    const double lastRow = std::max<unsigned>(m_rows, 1) - 1.0;
    for (const double c : {0.0, lastColumn}) {
        for (const double r : {0.0, lastRow}) {
            KtGeVector3d offset(c * dx, r * dy, 0);
            offset.transformBy(m);
            KtDbExtents moved;
            (void)moved.set(cell.minPoint() + offset, cell.maxPoint() + offset);
            extents.addExt(moved);
        }
    }
    return Tavo::eOk;
}
