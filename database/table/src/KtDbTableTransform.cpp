// A table transformed, measured, drawn, edited by its grips, and the current cell moved.

#include "KtCmColor.h"
#include "KtDbBlockReference.h"
#include "KtDbEntityContainer.h"
#include "KtDbExtents.h"
#include "KtDbFullSubentPath.h"
#include "KtDbIdMapping.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyle.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeContext.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// {0A848CBD-AE9C-4D45-8EE5-6905F57443D2}
const GUID CLSID_TavoTable = {
        0x0A848CBD, 0xAE9C, 0x4D45, {0x8E, 0xE5, 0x69, 0x05, 0xF5, 0x74, 0x43, 0xD2}};

/// Below this a scale counts as 1 and two text heights as equal.
constexpr double kXformScaleTolerance = 1e-10;

constexpr double kXformHalfPi = 1.57079632679489661923;

/// The matrix turns the plane over when the images of the x and y axes turn the other way.
bool xformIsMirrorMat(const KtGeMatrix3d &xform)
{
    KtGeVector3d x = KtGeVector3d::kXAxis;
    KtGeVector3d y = KtGeVector3d::kYAxis;
    x.transformBy(xform);
    y.transformBy(xform);
    return x.crossProduct(y).z < 0.0;
}

/// The merge range holding a cell of the table; false for a cell outside it or of no merge.
bool xformMergeAt(const KtDbTableImp &imp, int row, int column, KtCellRange &range)
{
    if (row < 0 || column < 0 || row >= imp.numRows() || column >= imp.numColumns())
        return false;
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    if (!imp.isMergedCell(row, column, &top, &bottom, &left, &right))
        return false;
    range.m_topRow = top;
    range.m_bottomRow = bottom;
    range.m_leftColumn = left;
    range.m_rightColumn = right;
    return true;
}

bool xformIsValueText(const KtDbTableImp &imp, int row, int column)
{
    const KtDbTableContent *content = imp.getContentPtr();
    return content && content->contentType(row, column) == KtDb::kCellContentTypeValue;
}

/// The text height the grip floors start from: the title's first cell, raised to the fixed
/// size of the text style of the first row's kind.
double xformGripTextHeight(const KtDbTableImp &imp)
{
    double height = 0.0;
    KtDbObjectId styleId;
    if (imp.numRows() > 0 && imp.rowType(0) == KtDb::kTitleRow) {
        styleId = imp.textStyle(KtDb::kTitleRow);
        if (imp.numColumns() > 0 && xformIsValueText(imp, 0, 0))
            height = imp.textHeight(0, 0);
    } else {
        styleId = imp.textStyle(KtDb::kDataRow);
    }
    KtDbTextStyleTableRecord *style = nullptr;
    if (!styleId.isNull() && ktdbOpenObjectAs(styleId, style, KtDb::kForRead) == Tavo::eOk) {
        height = std::max(height, style->textSize());
        (void)style->close();
    }
    return height;
}

/// The grip moves take the offset into this frame: x along the rows, y the way they advance.
KtGeMatrix3d xformGripFrame(const KtDbTableImp &imp)
{
    KtGeVector3d x = imp.direction();
    x.transformBy(KtGeMatrix3d::worldToPlane(imp.normal()));
    const KtGeVector3d z = KtGeVector3d::kZAxis;
    KtGeVector3d y = imp.flowDirection() != KtDb::kTtoB ? z.crossProduct(x) : x.crossProduct(z);
    x.normalize();
    y.normalize();
    KtGeMatrix3d frame;
    frame.setCoordSystem(imp.position(), x, y, x.crossProduct(y));
    return frame;
}

void g_StrechCellHorz(KtDbTableImp &imp, double dx)
{
    const int columns = imp.numColumns();
    if (columns <= 0)
        return;
    const bool collapse = -dx > imp.width();
    const double share = dx / columns;
    for (int column = 0; column < columns; ++column) {
        const double bound = imp.gripColumnLowerBound(column);
        (void)imp.setColumnWidth(
                column, collapse ? bound : std::max(bound, imp.columnWidth(column) + share));
    }
}

void g_StrechCellVert(KtDbTableImp &imp, double dy)
{
    const int rows = imp.numRows();
    if (rows <= 0)
        return;
    const bool collapse = -dy > imp.height();
    const double share = dy / rows;
    for (int row = 0; row < rows; ++row) {
        const double bound = imp.gripRowLowerBound(row);
        (void)imp.setRowHeight(row, collapse ? bound : std::max(bound, imp.rowHeight(row) + share));
    }
}

void g_MovTablePostion(KtDbTableImp &imp, const KtGeVector3d &offset, const KtGeMatrix3d &toFrame)
{
    KtGePoint3d point = imp.position();
    point.transformBy(toFrame);
    point += offset;
    point.transformBy(toFrame.inverse());
    (void)imp.setPosition(point);
}

Tavo::ErrorStatus g_ColsGripPntMoveS(KtDbTableImp &imp, int boundary, const KtGeVector3d &offset,
                                     const KtGeMatrix3d &toFrame)
{
    const int columns = imp.numColumns();
    if (columns < 1 || boundary < 0 || boundary > columns)
        return Tavo::eInvalidInput;
    const double dx = offset.x;
    if (boundary == 0) {
        // The left edge moves: the right edge of the first column stays where it was.
        const double before = imp.columnWidth(0);
        const double after = std::max(imp.gripColumnLowerBound(0), before - dx);
        (void)imp.setColumnWidth(0, after);
        g_MovTablePostion(imp, KtGeVector3d(before - after, 0.0, offset.z), toFrame);
        return Tavo::eOk;
    }
    const int column = boundary - 1;
    const double bound = imp.gripColumnLowerBound(column);
    (void)imp.setColumnWidth(column, std::max(bound, imp.columnWidth(column) + dx));
    return Tavo::eOk;
}

} // namespace

// ---- transformation -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::transformBy(const KtGeMatrix3d &xform)
{
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;

    const KtGeMatrix3d m = xform * tableTranform(KtDb::kBtoT);
    KtGePoint3d origin;
    KtGeVector3d axisX;
    KtGeVector3d axisY;
    KtGeVector3d axisZ;
    m.getCoordSystem(origin, axisX, axisY, axisZ);
    double scale = axisX.length();
    if (scale <= kXformScaleTolerance)
        scale = 1.0;
    const bool scaling = std::fabs(1.0 - scale) > kXformScaleTolerance;

    // The style is needed for a scaling transform: it is asked before anything changes, so that
    // a table whose style is gone is left as it was.
    KtDb::FlowDirection styleFlow = KtDb::kTtoB;
    if (scaling) {
        KtDbTableStyle *style = nullptr;
        if (ktdbOpenObjectAs(tableStyle(), style, KtDb::kForRead) != Tavo::eOk)
            return Tavo::eNullObjectId;
        styleFlow = style->flowDirection();
        (void)style->close();
    }

    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    const KtGeVector3d before = m_direction;

    const KtGeVector3d d = axisX / scale;
    const KtGeVector3d n = axisZ / scale;
    // The normal first: the block reference keeps the insertion point in the plane's frame.
    (void)KtDbBlockReferenceImp::setNormal(n);
    if (!xformIsMirrorMat(xform)) {
        m_direction = d;
        (void)setPosition(origin);
    } else if (before.angleTo(-d) >= kXformHalfPi) {
        // The columns keep their sense: the rows run the other way round. The corner stays at
        // the image of the old one, so the flow turns without moving the table.
        m_direction = d;
        (void)setPosition(origin);
        (void)setContentFlowDirection(m_content,
                                      flowDirection() == KtDb::kBtoT ? KtDb::kTtoB : KtDb::kBtoT);
    } else {
        // The columns run backwards: the table starts from the image of its old far end, which
        // lies as far from the corner's image as the width once scaled below.
        m_direction = -d;
        (void)setPosition(origin + scale * width() * d);
    }

    if (scaling) {
        (void)setHorzCellMargin(horzCellMargin() * scale);
        (void)setVertCellMargin(vertCellMargin() * scale);
        // A content that takes its flow from the style shows the style's and now holds it; one
        // with a flow of its own that differs (a mirror above turned it) keeps that.
        if (flowDirection() == styleFlow)
            (void)setContentFlowDirection(m_content, styleFlow);
        const int rows = numRows();
        const int columns = numColumns();
        for (int row = 0; row < rows; ++row)
            (void)setRowHeight(row, rowHeight(row) * scale);
        for (int column = 0; column < columns; ++column)
            (void)setColumnWidth(column, columnWidth(column) * scale);
        for (int row = 0; row < rows; ++row) {
            const double typeHeight = textHeight(rowType(row));
            for (int column = 0; column < columns; ++column) {
                if (cellType(row, column) == KtDb::kBlockCell) {
                    (void)setBlockScale(row, column, blockScale(row, column) * scale);
                    continue;
                }
                const double own = textHeight(row, column);
                // A cell that follows its row type grows with the row type below.
                if (std::fabs(own - typeHeight) > kXformScaleTolerance && m_content)
                    (void)m_content->setTextHeight(row, column, own * scale);
            }
        }
        const double title = textHeight(KtDb::kTitleRow);
        const double header = textHeight(KtDb::kHeaderRow);
        const double data = textHeight(KtDb::kDataRow);
        (void)setTextHeight(title * scale, KtDb::kTitleRow);
        (void)setTextHeight(header * scale, KtDb::kHeaderRow);
        (void)setTextHeight(data * scale, KtDb::kDataRow);
    }

    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::getGeomExtents(KtDbExtents &extents) const
{
    KtGeVector3d across = m_direction.crossProduct(normal());
    if (!across.isZeroLength())
        across.normalize();
    if (flowDirection() == KtDb::kBtoT)
        across = -across;
    const double w = width();
    const double h = height();
    const KtGePoint3d p0 = position();
    const KtGePoint3d p1 = p0 + w * m_direction;
    const KtGePoint3d p2 = p1 + h * across;
    const KtGePoint3d p3 = p0 + h * across;
    (void)extents.set(p0, p0);
    extents.addPoint(p1);
    extents.addPoint(p2);
    extents.addPoint(p3);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    return KtDbEntityImp::explode(entitySet);
}

Tavo::ErrorStatus KtDbTableImp::setPosition(const KtGePoint3d &position)
{
    const Tavo::ErrorStatus es = KtDbBlockReferenceImp::setPosition(position);
    setRecomputeTableBlock(true);
    return es;
}

Tavo::ErrorStatus KtDbTableImp::setNormal(const KtGeVector3d &normal)
{
    const Tavo::ErrorStatus es = KtDbBlockReferenceImp::setNormal(normal);
    setRecomputeTableBlock(true);
    return es;
}

void KtDbTableImp::setRegen()
{
    if (assertWriteEnabled(true, true) != Tavo::eOk)
        return;
    m_stateBits |= 0x40;
}

void KtDbTableImp::suppressInvisibleGrid(bool suppress)
{
    if (suppress)
        m_stateBits |= 0x80;
    else
        m_stateBits &= static_cast<std::uint16_t>(~0x80u);
}

// ---- the current cell -----------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::select_next_cell(int direction, int &row, int &column,
                                                 KtArray<KtDbFullSubentPath> *paths, bool) const
{
    assertReadEnabled();
    const int rows = numRows();
    const int columns = numColumns();
    // A start cell outside the table has no neighbours to step to.
    if (row < 0 || column < 0 || row >= rows || column >= columns)
        return Tavo::eInvalidInput;

    int r = row;
    int c = column;
    bool moved = false;
    KtCellRange range;
    switch (direction) {
    case 5: // up
        if (xformMergeAt(*this, m_subMinRow, m_subMinColumn, range))
            r = range.m_topRow;
        if (r > 0) {
            --r;
            moved = true;
        }
        break;
    case 4: // down
        if (xformMergeAt(*this, m_subMaxRow, m_subMaxColumn, range))
            r = range.m_bottomRow;
        if (r < rows - 1) {
            ++r;
            moved = true;
        }
        break;
    case 3: // left, to the previous row's end from the first column
        if (xformMergeAt(*this, m_subMinRow, m_subMinColumn, range)) {
            r = range.m_topRow;
            c = range.m_leftColumn;
        }
        if (c > 0) {
            --c;
            moved = true;
        } else if (r > 0) {
            --r;
            c = columns - 1;
            moved = true;
        }
        break;
    default: // right, to the next row's start from the last column
        if (xformMergeAt(*this, m_subMaxRow, m_subMaxColumn, range))
            c = range.m_rightColumn;
        if (c < columns - 1) {
            ++c;
            moved = true;
        } else if (r < rows - 1) {
            ++r;
            c = 0;
            moved = true;
        }
        break;
    }

    if (paths)
        paths->append(KtDbFullSubentPath(objectId(), 0, 0));
    if (!moved)
        return Tavo::eInvalidInput;
    if (xformMergeAt(*this, r, c, range)) {
        r = range.m_topRow;
        c = range.m_leftColumn;
    }
    row = r;
    column = c;
    return Tavo::eOk;
}

// ---- cloning, attributes, class id ----------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                              KtDbIdMapping &idMap)
{
    const Tavo::ErrorStatus es = KtDbBlockReferenceImp::appendToOwner(pair, owner, idMap);
    if (es != Tavo::eOk)
        return es;
    bool blockCloned = false;
    KtDbTable *source = nullptr;
    if (ktdbOpenObjectAs(pair.key(), source, KtDb::kForRead) == Tavo::eOk) {
        KtDbIdPair blockPair(source->blockTableRecord(), KtDbObjectId(), false);
        blockCloned = !blockPair.key().isNull() && idMap.compute(blockPair) && blockPair.isCloned();
        (void)source->close();
    }
    if (blockCloned)
        m_cloneFlags |= 0x04;
    else
        m_cloneFlags &= static_cast<std::uint8_t>(~0x04u);
    return Tavo::eOk;
}

bool KtDbTableImp::deleteAttributes(KtDbBlockReference *reference)
{
    if (!reference)
        return false;
    KtDbObjectIterator *it = reference->attributeIterator();
    if (!it)
        return false;
    // Collected first: an entity destroyed under the iterator would leave it nowhere to step.
    std::vector<KtDbEntity *> attributes;
    for (it->start(); !it->done(); it->step()) {
        if (KtDbEntity *attribute = it->entity())
            attributes.push_back(attribute);
    }
    delete it;
    auto *owner =
            static_cast<KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(reference));
    for (KtDbEntity *attribute : attributes) {
        if (!attribute->objectId().isNull()) {
            // The database owns it: destroying it would leave its id dangling.
            (void)attribute->close();
            continue;
        }
        // Out of the chain first, so that the reference does not destroy it a second time.
        if (owner)
            (void)owner->removeSubEnt(KtDbEntityContainer::entryOf(attribute));
        delete attribute;
    }
    return true;
}

Tavo::ErrorStatus KtDbTableImp::subGetClassID(_GUID *classId) const
{
    if (classId)
        *classId = CLSID_TavoTable;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::getClassID(_GUID *classId) const
{
    return subGetClassID(classId);
}

// ---- drawing --------------------------------------------------------------------------------

bool KtDbTableImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    if (!worldDraw)
        return true;
    if (!objectId().isNull()) {
        (void)KtDbBlockReferenceImp::worldDraw(worldDraw);
        return true;
    }
    if (isWriteEnabled() && isRecomputeTableBlock())
        (void)recomputeTableBlock(true);
    if (!m_tableBlock || !m_layoutEntities)
        return true;
    const KtCmColor tableColor = color();
    for (int i = 0; i < m_layoutEntities->length(); ++i) {
        KtDbEntity *entity = (*m_layoutEntities)[i];
        if (!entity)
            continue;
        if (entity->color().isByBlock())
            (void)entity->setColor(tableColor, true);
        (void)worldDraw->geometry().draw(entity);
    }
    return true;
}

// ---- grips ----------------------------------------------------------------------------------

double KtDbTableImp::gripColumnLowerBound(int column) const
{
    const double margin = horzCellMargin();
    double bound = std::max(minimumColumnWidth(column), xformGripTextHeight(*this) + 2.0 * margin);
    const int rows = numRows();
    for (int row = 0; row < rows;) {
        KtCellRange range;
        int r = row;
        int next = row + 1;
        if (xformMergeAt(*this, row, column, range)) {
            next = std::max(range.m_bottomRow + 1, row + 1);
            if (range.m_leftColumn < column) {
                // The region was counted in its first column.
                row = next;
                continue;
            }
            r = std::max(range.m_topRow, 0);
        }
        if (xformIsValueText(*this, r, column))
            bound = std::max(bound, textHeight(r, column) + 2.0 * margin);
        row = next;
    }
    return bound;
}

double KtDbTableImp::gripRowLowerBound(int row) const
{
    const double margin = vertCellMargin();
    double bound = std::max(minimumRowHeight(row), 2.0 * margin);
    const int columns = numColumns();
    for (int column = 0; column < columns;) {
        KtCellRange range;
        int c = column;
        int next = column + 1;
        if (xformMergeAt(*this, row, column, range)) {
            next = std::max(range.m_rightColumn + 1, column + 1);
            if (range.m_topRow < row) {
                column = next;
                continue;
            }
            c = std::max(range.m_leftColumn, 0);
        }
        if (xformIsValueText(*this, row, c))
            bound = std::max(bound, textHeight(row, c) * 4.0 / 3.0 + 2.0 * margin);
        column = next;
    }
    return bound;
}

Tavo::ErrorStatus KtDbTableImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                              KtArray<int> &) const
{
    assertReadEnabled();
    const double across = flowDirection() == KtDb::kBtoT ? 1.0 : -1.0;
    const int columns = numColumns();
    const double w = width();
    const double h = height();
    const double first = numRows() > 0 ? rowHeight(0) : 0.0;
    const KtGeMatrix3d toWorld = tableTranform(flowDirection());
    auto add = [&](double x, double y) {
        gripPoints.append(KtGePoint3d(x, across * y, 0.0).transformBy(toWorld));
    };
    add(0.0, 0.0);
    add(w, 0.0);
    double x = 0.0;
    for (int k = 0; k <= columns; ++k) {
        add(x, first);
        if (k < columns)
            x += columnWidth(k);
    }
    add(0.0, h);
    add(w, h);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::moveGripPointsAt(const KtArray<int> &indices,
                                                 const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] < 0)
            return Tavo::eInvalidInput;
    }
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] == 0)
            return transformBy(KtGeMatrix3d::translation(offset));
    }

    const KtGeMatrix3d toFrame = xformGripFrame(*this).inverse();
    KtGeVector3d local = offset;
    local.transformBy(toFrame);
    const int grips = numColumns() + 5;
    Tavo::ErrorStatus result = Tavo::eOk;
    for (int i = 0; i < indices.length(); ++i) {
        const int index = indices[i];
        if (index == 1) {
            g_StrechCellHorz(*this, local.x);
        } else if (index == grips - 2) {
            g_StrechCellVert(*this, local.y);
        } else if (index == grips - 1) {
            g_StrechCellHorz(*this, local.x);
            g_StrechCellVert(*this, local.y);
        } else {
            result = g_ColsGripPntMoveS(*this, index - 2, local, toFrame);
        }
    }
    setRecomputeTableBlock(true);
    return result;
}

// ---- facade ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTable::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                           KtArray<int> &osnapModes, KtArray<int> &geomIds) const
{
    return tableImp()->getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDbTable::moveGripPointsAt(const KtArray<int> &indices,
                                              const KtGeVector3d &offset)
{
    return tableImp()->moveGripPointsAt(indices, offset);
}

void KtDbTable::setRegen()
{
    tableImp()->setRegen();
}

void KtDbTable::suppressInvisibleGrid(bool suppress)
{
    tableImp()->suppressInvisibleGrid(suppress);
}

bool KtDbTable::isRegenerateTableSuppressed() const
{
    return tableImp()->isRegenerateTableSuppressed();
}

void KtDbTable::suppressRegenerateTable(bool suppress)
{
    tableImp()->suppressRegenerateTable(suppress);
}

Tavo::ErrorStatus KtDbTable::select_next_cell(int direction, int &row, int &column,
                                              KtArray<KtDbFullSubentPath> *paths, bool flag) const
{
    return tableImp()->select_next_cell(direction, row, column, paths, flag);
}
