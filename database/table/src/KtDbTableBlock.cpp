// The table's generated block: cells measured, rows and columns grown to fit, the block's entities reused in order, and the table broken into parts.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableLayout.h"
#include "KtDbTableStyle.h"
#include "KtGeScale3d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Lengths below this count as zero throughout the layout.
constexpr double kBlockTolerance = 1e-10;
// Part heights and offsets are set per part; no table has more parts than this.
constexpr int kBlockMaxParts = 1 << 20;

// The rows of the label rows repeated at the top and the bottom of every part, counted by the
// break option; a row counted at the top is not counted again at the bottom.
void blockCountLabelRows(const KtDbTable *table, int option, int &top, int &bottom)
{
    // The counts stay 0 unless the option asks for them: bit 2 for rows repeated at the top, bit 4
    // for the bottom. With 10 rows, a title in row 0, a header in row 1 and only bit 2 set, top is
    // 2 and bottom 0.
    top = 0;
    bottom = 0;
    const KtDbTableImp *imp = KtDbTableImp::of(table);
    const int rows = table->numRows();
    auto isLabel = [&](int row) {
        const KtDb::RowType type = imp->rowTypeContent(row);
        return type == KtDb::kTitleRow || type == KtDb::kHeaderRow;
    };
    if ((option & 2) && rows > 0 && isLabel(0)) {
        top = 1;
        if (rows > 1 && imp->rowTypeContent(1) == KtDb::kHeaderRow)
            top = 2;
    }
    // The test against top keeps the two counts from overlapping. A table of one title row with
    // both bits set gives top 1; rows - 1 is then 0, less than top, and bottom stays 0.
    if ((option & 4) && rows - 1 >= top && isLabel(rows - 1)) {
        bottom = 1;
        if (rows - 2 >= top && imp->rowTypeContent(rows - 2) == KtDb::kHeaderRow)
            bottom = 2;
    }
}

double blockHeightOfRows(const KtDbTable *table, int first, int last)
{
    return KtDbTableImp::heightRows(table, first, last);
}

void blockFreeGrid(KtArray<KtArray<KtTableCellCalcCache>> &grid)
{
    // An entry owns the entity it still points to, so code that passes an entity on has to clear
    // m_entity first, or it would be deleted here under its new owner.
    for (int row = 0; row < grid.length(); ++row)
        for (int column = 0; column < grid[row].length(); ++column) {
            KtTableCellCalcCache &entry = grid[row][column];
            delete entry.m_entity;
            entry.m_entity = nullptr;
            entry.m_hasEntity = 0;
        }
    grid.setLogicalLength(0);
}

// The table direction in the table's plane, and the direction from a row to the next one.
void blockDirections(const KtDbTable *table, KtGeVector3d &along, KtGeVector3d &down)
{
    // Dropping z keeps the direction flat in the table's plane. A direction parallel to the normal
    // leaves no length to normalise, so the X axis is used instead.
    along = KtGeMatrix3d::worldToPlane(table->normal()) * table->direction();
    along.z = 0.0;
    if (along.length() <= kBlockTolerance)
        along = KtGeVector3d::kXAxis;
    along.normalize();
    // With along on the X axis, kTtoB gives X × Z = -Y, so rows run downwards; otherwise Z × X =
    // +Y and they run upwards.
    down = table->flowDirection() == KtDb::kTtoB ? along.crossProduct(KtGeVector3d::kZAxis)
                                                 : KtGeVector3d::kZAxis.crossProduct(along);
    down.normalize();
}

bool blockScaleIsOne(const KtGeMatrix3d &matrix)
{
    KtGeScale3d scale;
    scale.extractScale(matrix);
    for (unsigned int axis = 0; axis < 3; ++axis)
        if (std::fabs(std::fabs(scale[axis]) - 1.0) > kBlockTolerance)
            return false;
    return true;
}

} // namespace

// ---- recomputation --------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::recomputeTableBlock(bool force)
{
    if (isKtDbObjectIdsInFlux()) {
        recordGraphicsModified(false);
        return Tavo::eOk;
    }
    // A forced call only gets past suppression and the unmodified state; the checks on style,
    // write access and the recompute flag below still apply to it.
    if (!force && (isRegenerateTableSuppressed() || !isModifiedGraphics()))
        return Tavo::eOk;

    m_tableStyleId = tableStyle();
    // A new table that has no style yet counts as done, while the same lack in an older table is
    // an error.
    if (m_tableStyleId.isNull() && isNewObject())
        return Tavo::eOk;
    if (!m_tableStyleId.isValid())
        return Tavo::eInvalidInput;
    if (!isWriteEnabled())
        return Tavo::eWasNotOpenForWrite;
    // This exit leaves the graphics mark set, so the pending change is still known to a later
    // call.
    if (!isRecomputeTableBlock() && !isReallyClosing())
        return Tavo::eOk;

    auto *table = static_cast<KtDbTable *>(facade());
    KtDbDatabase *db = database();
    releaseLayoutEntities();

    // The flags are built afresh on each rebuild, so the bits for a suppressed title (0x20) and
    // for top-to-bottom flow (0x10) cannot linger from an earlier state.
    m_legacyFlags = 6;
    if (isTitleSuppressed())
        m_legacyFlags |= 0x20;
    if (flowDirection() == KtDb::kTtoB)
        m_legacyFlags |= 0x10;

    const int rows = numRows();
    const int columns = numColumns();
    // The record comes from one of three places: the table's existing block, a new block added to
    // the database, or, without a database, a record held in m_tableBlock whose entities are kept
    // in m_layoutEntities.
    KtDbBlockTableRecord *record = nullptr;
    if (!blockTableRecord().isNull()) {
        const Tavo::ErrorStatus es = ktdbOpenObjectAs(blockTableRecord(), record, KtDb::kForWrite);
        if (es != Tavo::eOk)
            return es;
    } else if (db) {
        KtDbBlockTable *blocks = nullptr;
        Tavo::ErrorStatus es = db->getBlockTable(blocks, KtDb::kForWrite);
        if (es != Tavo::eOk)
            return es;
        record = new KtDbBlockTableRecord;
        (void)record->setName(L"*T");
        KtDbObjectId recordId;
        es = blocks->add(recordId, record);
        (void)blocks->close();
        // A record the block table refused has no owner, so it is discarded here. The block table
        // is closed before this test, so neither outcome leaves it open.
        if (es != Tavo::eOk) {
            ktdbDiscardNewObject(record);
            return es;
        }
        // The record is closed while the table takes it, so that the table is listed among its
        // references also when the table is not new any more.
        (void)record->close();
        (void)setBlockTableRecord(recordId);
        es = ktdbOpenObjectAs(recordId, record, KtDb::kForWrite);
        if (es != Tavo::eOk)
            return es;
    } else {
        record = new KtDbBlockTableRecord;
        (void)record->setName(L"*T");
        m_tableBlock = record;
        if (!m_layoutEntities) {
            const std::int64_t cells = std::int64_t(rows) * columns;
            // The product is taken in 64 bits so that large counts cannot overflow an int before
            // the cap of 1048576 applies. 100 rows by 20 columns give 2000 cells, so 4000 places
            // are reserved and the array grows by 2000; an empty table gets 20 and 10.
            const std::int64_t reserve =
                    cells > 0 ? std::min<std::int64_t>(2 * cells, 1 << 20) : 20;
            const std::int64_t grow = cells > 0 ? std::min<std::int64_t>(cells, 1 << 20) : 10;
            m_layoutEntities = new KtArray<KtDbEntity *>(int(reserve), int(grow));
        }
    }

    // This has to come before the first setEntity call, since it sets the iterator on the old
    // entities that are then replaced in order.
    startSettingEntities(record);

    KtTableCellCalcGrid grid(0, 8);
    calcCells(table, grid);
    // Grown rows or columns change the room the cells were measured for, so they are measured once
    // more. The grid is freed first because calcCells resets it without deleting the entities it
    // holds.
    if (adjustRowColumnSize(table, grid)) {
        blockFreeGrid(grid);
        calcCells(table, grid);
    }

    KtDbObjectId hiddenLayer;
    if (db)
        (void)KtDbSymbolUtilities::makeDefpointsLayer(hiddenLayer, db);

    KtGeVector3d along;
    KtGeVector3d down;
    blockDirections(table, along, down);
    // The angle is taken around Z, so a direction along +Y gives a quarter turn.
    const double angle = KtGeVector3d::kXAxis.angleTo(along, KtGeVector3d::kZAxis);

    const bool breaking = isBreakEnabled();
    int top = 0;
    int bottom = 0;
    if (breaking) {
        // The sizes have already been grown above, so the break data is computed without measuring
        // again. It fills m_ranges, which the row loop below reads.
        calcBreakData(table, false);
        getTopBottomLabels(table, top, bottom);
    }
    const KtArray<KtTableBreakRowRange> &parts = m_breakData.m_ranges;

    KtArray<KtDbEntity *> lines(0, 64);
    KtGePoint3d point = KtGePoint3d::kOrigin;
    // Contents and lines are placed from the row's starting edge, so point moves on by the row
    // height only after them. The copy flag is true for a label row repeated in another part.
    auto drawRow = [&](int row, bool copy) {
        addRowContent(table, this, point, row, angle, down, along, grid, record, copy);
        const KtGePoint3d corner = makeRow(table, point, row, down, along, hiddenLayer, lines);
        addRightVerticalLine(table, corner, row, down, along, hiddenLayer, lines);
        point += rowHeight(row) * down;
    };
    auto drawBottomLines = [&](int row) {
        KtGePoint3d start = point;
        addBottomHorLines(table, start, row, down, along, hiddenLayer, lines);
    };
    int part = 0;
    for (int row = 0; row < rows; ++row) {
        // With 12 rows, one label row at each end and parts 1-5 and 6-10, row 6 is past the first
        // part: row 11 is drawn as a copy, point jumps to the second origin, row 0 is copied, then
        // row 6 follows. Row 11 itself fails the first test and simply ends the last part.
        if (breaking && row + bottom < rows && part + 1 < parts.length()
            && parts[part].m_lastRow < row) {
            // The closing line belongs to the row drawn last: the final bottom label when labels
            // are repeated, otherwise the last row of the part.
            if (bottom > 0) {
                for (int label = rows - bottom; label < rows; ++label)
                    drawRow(label, true);
                drawBottomLines(rows - 1);
            } else {
                drawBottomLines(row - 1);
            }
            ++part;
            point = parts[part].m_origin;
            for (int label = 0; label < top; ++label)
                drawRow(label, true);
        }
        drawRow(row, false);
    }
    if (rows > 0)
        drawBottomLines(rows - 1);

    for (int i = 0; i < lines.length(); ++i)
        (void)setEntity(record, lines[i]);

    // The block is seen through the reference's scale, so its entities are transformed by the
    // inverse. With a scale of 2 they are halved, and the reference brings them back to the
    // measured size.
    KtGeMatrix3d scale;
    scaleFactors().getMatrix(scale);
    finishSettingEntities(record, scale.inverse());

    if (force)
        (void)updateBlock();

    // With a database the record was opened in this call and must be closed; without one it stays
    // with the table.
    if (db)
        (void)record->close();
    // The marks are cleared only once the block is complete, so an error exit above leaves the
    // table due for another rebuild.
    recordGraphicsModified(false);
    if (isRecomputeTableBlock()) {
        (void)assertWriteEnabled(true, true);
        setRecomputeTableBlock(false);
    }
    blockFreeGrid(grid);
    return Tavo::eOk;
}

// ---- the block's entities -------------------------------------------------------------------

void KtDbTableImp::startSettingEntities(KtDbBlockTableRecord *record)
{
    delete m_blockIterator;
    m_blockIterator = nullptr;
    if (!record)
        return;
    KtDbBlockTableRecordIterator *iterator = nullptr;
    if (record->newIterator(iterator, true, true) == Tavo::eOk)
        m_blockIterator = iterator;
}

KtDbObjectId KtDbTableImp::setEntity(KtDbBlockTableRecord *record, KtDbEntity *entity)
{
    if (!record || !entity || !m_blockIterator)
        return KtDbObjectId();
    const bool inDatabase = database() != nullptr;
    // Once the old entities are used up, new ones are appended. Outside a database they go to
    // m_layoutEntities, and the null id returned then does not mean failure.
    if (m_blockIterator->done()) {
        if (!inDatabase) {
            if (m_layoutEntities)
                m_layoutEntities->append(entity);
            else
                delete entity;
            return KtDbObjectId();
        }
        KtDbObjectId id;
        if (record->appendKtDbEntity(id, entity) != Tavo::eOk) {
            delete entity;
            return KtDbObjectId();
        }
        (void)entity->close();
        return id;
    }

    KtDbObjectId id;
    KtDbEntity *old = nullptr;
    if (m_blockIterator->getEntity(old, KtDb::kForRead) != Tavo::eOk || !old) {
        // An entity that does not open keeps its place; the new one has none.
        m_blockIterator->step(true, true);
        delete entity;
        return KtDbObjectId();
    }
    // The result eObjectToBeDeleted is the success case: the new entity has taken over the old
    // one's id and place, and the old object, no longer in the database, has to be deleted by
    // hand. References to that id keep working.
    const Tavo::ErrorStatus upgraded = old->upgradeOpen();
    if (upgraded == Tavo::eOk && old->handOverTo(entity) == Tavo::eObjectToBeDeleted) {
        id = entity->objectId();
        delete old;
        if (inDatabase)
            (void)entity->close();
    } else {
        // The old entity cannot give its id away: it goes, and the new one is added instead.
        if (upgraded == Tavo::eOk)
            (void)old->erase(true);
        (void)old->close();
        m_blockIterator->step(true, true);
        if (record->appendKtDbEntity(id, entity) != Tavo::eOk) {
            delete entity;
            return KtDbObjectId();
        }
        if (inDatabase)
            (void)entity->close();
        return id;
    }
    // Moving on after the hand-over makes the next call replace the next old entity.
    m_blockIterator->step(true, true);
    return id;
}

void KtDbTableImp::finishSettingEntities(KtDbBlockTableRecord *record, const KtGeMatrix3d &matrix)
{
    if (m_blockIterator) {
        // Old entities that were not replaced are left over from a larger layout. If the block had
        // 50 and this pass set 42, the last 8 are erased here.
        for (; !m_blockIterator->done(); m_blockIterator->step(true, true)) {
            KtDbEntity *old = nullptr;
            if (m_blockIterator->getEntity(old, KtDb::kForWrite) != Tavo::eOk || !old)
                continue;
            (void)old->erase(true);
            (void)old->close();
        }
    }
    // The whole block is walked with a second iterator, because the first has reached its end. It
    // runs after the erasing, and a scale of one saves the pass.
    if (record && !blockScaleIsOne(matrix)) {
        KtDbBlockTableRecordIterator *all = nullptr;
        if (record->newIterator(all, true, true) == Tavo::eOk && all) {
            for (; !all->done(); all->step(true, true)) {
                KtDbEntity *entity = nullptr;
                if (all->getEntity(entity, KtDb::kForWrite) != Tavo::eOk || !entity)
                    continue;
                (void)entity->transformBy(matrix);
                (void)entity->close();
            }
            delete all;
        }
    }
    delete m_blockIterator;
    m_blockIterator = nullptr;
}

Tavo::ErrorStatus KtDbTableImp::updateBlock()
{
    // Without m_layoutEntities there is nothing to move. Otherwise the loose entities are carried
    // from block coordinates by the table's block transform.
    if (!m_layoutEntities)
        return Tavo::eOk;
    const KtGeMatrix3d xform = blockTransform();
    for (int i = 0; i < m_layoutEntities->length(); ++i)
        if (KtDbEntity *entity = (*m_layoutEntities)[i])
            (void)entity->transformBy(xform);
    return Tavo::eOk;
}

// ---- cells and sizes ------------------------------------------------------------------------

void KtDbTableImp::calcCells(const KtDbTable *table, KtArray<KtArray<KtTableCellCalcCache>> &grid)
{
    const int rows = table->numRows();
    const int columns = table->numColumns();
    // The reset drops the old entries but deletes no entities, so a grid that has been used must
    // go through blockFreeGrid before it is passed in again.
    grid.setLogicalLength(0);
    grid.setGrowLength(8);
    for (int row = 0; row < rows; ++row)
        grid.append(KtArray<KtTableCellCalcCache>());
    for (int row = 0; row < rows; ++row) {
        grid[row].setLogicalLength(columns);
        for (int column = 0; column < columns; ++column)
            grid[row][column] = KtTableCellCalcCache();
    }
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // A cell without a positive merged width keeps its empty entry. For the others the
            // room is the sum over the whole merge, clipped to the table: two rows of 10 and three
            // columns of 20 give 20 high and 60 wide.
            const int spanColumns = mergedWidth(table, row, column);
            if (spanColumns <= 0)
                continue;
            const int spanRows = std::max(mergedHeight(table, row, column), 1);
            double height = 0.0;
            for (int j = row; j < row + spanRows && j < rows; ++j)
                height += table->rowHeight(j);
            double width = 0.0;
            for (int k = column; k < column + spanColumns && k < columns; ++k)
                width += table->columnWidth(k);
            KtTableCellCalcCache &entry = grid[row][column];
            // The index -1 stands for the cell as a whole, whereas calcMultipleContentCell passes
            // the number of one content.
            switch (table->cellType(row, column)) {
            case KtDb::kUnknownCell:
            case KtDb::kTextCell:
                calcTextCell(table, row, column, width, height, entry, -1);
                break;
            case KtDb::kMultipleContentCell:
                calcMultipleContentCell(table, row, column, width, height, entry);
                break;
            case KtDb::kBlockCell:
                calcBlockCell(table, row, column, width, height, entry, -1);
                break;
            }
        }
}

bool KtDbTableImp::adjustRowColumnSize(KtDbTable *table,
                                       const KtArray<KtArray<KtTableCellCalcCache>> &grid)
{
    KtDbTableImp *imp = KtDbTableImp::of(table);
    const int rows = std::min(table->numRows(), grid.length());
    const int columns = table->numColumns();
    bool changed = false;
    // Rows are handled first, then columns in the same way. Sizes are read live from the table, so
    // a later cell sees what an earlier one has already added, and rows and columns only grow.
    for (int row = 0; row < rows; ++row) {
        double covered = 0.0;
        for (int column = 0; column < columns && column < grid[row].length(); ++column) {
            const KtTableCellCalcCache &entry = grid[row][column];
            if (mergedFlag(table, row, column)) {
                covered = std::max(covered, entry.m_height);
                continue;
            }
            const int last = std::min(row + std::max(mergedHeight(table, row, column), 1), rows);
            double current = 0.0;
            for (int j = row; j < last; ++j)
                current += table->rowHeight(j);
            // The shortage is shared equally among the spanned rows. A cell over two rows of 5
            // that needs 16 lacks 6, so both become 8. The span is at least one row, so the
            // division cannot be by zero.
            if (entry.m_height - current > kBlockTolerance) {
                const double share = (entry.m_height - current) / (last - row);
                for (int j = row; j < last; ++j)
                    (void)imp->setRowHeight(j, table->rowHeight(j) + share);
                changed = true;
            }
        }
        // Cells with the merged flag are compared with this row alone, after the others have had
        // their share.
        if (covered - table->rowHeight(row) > kBlockTolerance) {
            (void)imp->setRowHeight(row, covered);
            changed = true;
        }
    }
    for (int column = 0; column < columns; ++column) {
        double covered = 0.0;
        for (int row = 0; row < rows; ++row) {
            if (column >= grid[row].length())
                continue;
            const KtTableCellCalcCache &entry = grid[row][column];
            if (mergedFlag(table, row, column)) {
                covered = std::max(covered, entry.m_width);
                continue;
            }
            const int last =
                    std::min(column + std::max(mergedWidth(table, row, column), 1), columns);
            double current = 0.0;
            for (int k = column; k < last; ++k)
                current += table->columnWidth(k);
            // Three columns of 10 under a cell that needs 45 lack 15, so 5 is added to each.
            if (entry.m_width - current > kBlockTolerance) {
                const double share = (entry.m_width - current) / (last - column);
                for (int k = column; k < last; ++k)
                    (void)imp->setColumnWidth(k, table->columnWidth(k) + share);
                changed = true;
            }
        }
        if (covered - table->columnWidth(column) > kBlockTolerance) {
            (void)imp->setColumnWidth(column, covered);
            changed = true;
        }
    }
    // A true result tells the caller that the grid no longer fits the table and has to be measured
    // again.
    return changed;
}

// ---- table breaks ---------------------------------------------------------------------------

void KtDbTableImp::getTopBottomLabels(const KtDbTable *table, int &top, int &bottom)
{
    blockCountLabelRows(table, KtDbTableImp::of(table)->breakOption(), top, bottom);
}

double KtDbTableImp::heightLabelRows(const KtDbTable *table, int &first, int &end)
{
    int top = 0;
    int bottom = 0;
    blockCountLabelRows(table, KtDbTableImp::of(table)->breakOption(), top, bottom);
    const int rows = table->numRows();
    // The body rows are those from first up to, but not including, end. With 12 rows, two labels
    // at the top and one at the bottom, first is 2, end is 11, and the height is that of rows 0, 1
    // and 11.
    first = top;
    end = rows - bottom;
    return heightRows(table, 0, top - 1) + heightRows(table, end, rows - 1);
}

int KtDbTableImp::getLastNoMergedRow(const KtDbTable *table, int row)
{
    // The merges anchored in each row of the group reach further rows, whose merges are
    // followed in turn; walked row by row rather than recursively, as merges chained down a
    // long table would otherwise be revisited once per path.
    const int rows = table->numRows();
    const int columns = table->numColumns();
    if (row < 0 || row >= rows)
        return row;
    const KtDbTableContent *content = KtDbTableImp::of(table)->getContentPtr();
    // The loop bound grows while the loop runs. A merge over rows 2-4 and another anchored in row
    // 4 that reaches row 6 make the group starting at row 2 end at 6.
    int last = row;
    for (int r = row; r <= last; ++r)
        for (int column = 0; column < columns; ++column) {
            if (!content || !content->isMerged(r, column))
                continue;
            const KtCellRange range = content->getMergeRange(r, column);
            // A merge counts only at its top left cell, so its other cells are passed over.
            if (range.m_topRow == r && range.m_leftColumn == column)
                last = std::max(last, std::min(range.m_bottomRow, rows - 1));
        }
    return last;
}

void KtDbTableImp::calcBreakData(KtDbTable *table, bool recomputeSizes)
{
    KtDbTableImp *imp = KtDbTableImp::of(table);
    if (!imp->isBreakEnabled())
        return;
    if (recomputeSizes) {
        KtTableCellCalcGrid grid(0, 8);
        calcCells(table, grid);
        if (adjustRowColumnSize(table, grid)) {
            blockFreeGrid(grid);
            calcCells(table, grid);
        }
        blockFreeGrid(grid);
    }

    KtGeVector3d along;
    KtGeVector3d down;
    blockDirections(table, along, down);
    const double totalWidth = table->width();
    KtArray<KtTableBreakRowRange> &parts = imp->m_breakData.m_ranges;
    // The ranges are rebuilt from nothing, so origins stored earlier by setBreakOffset are
    // replaced by computed ones.
    parts.setLogicalLength(0);

    int first = 0;
    int end = table->numRows();
    const double labelHeight = heightLabelRows(table, first, end);
    // When the labels have height, one overflow in the whole table is let through. With labels of
    // 10, rows of 10 and a limit of 35, the first part takes three body rows (40 in all) and later
    // parts two (30).
    bool tolerance = std::fabs(labelHeight) > kBlockTolerance;
    double limit = imp->breakHeight(0);
    KtGePoint3d origin = KtGePoint3d::kOrigin;
    int partStart = first;
    int count = 0;
    double accumulated = labelHeight;
    const int flow = imp->breakFlowDirection();
    const double spacing = imp->breakSpacing();
    auto appendPart = [&](int last) {
        KtTableBreakRowRange part;
        part.m_origin = origin;
        part.m_firstRow = partStart;
        part.m_lastRow = last;
        parts.append(part);
    };
    int row = first;
    while (row < end) {
        const int group = getLastNoMergedRow(table, row);
        const double groupHeight = blockHeightOfRows(table, row, group);
        const double reached = accumulated + groupHeight;
        if (reached - limit <= kBlockTolerance) {
            accumulated = reached;
        } else if (tolerance) {
            // The first overflow is accepted; the whole group stays, so no merge is split.
            accumulated = reached;
            tolerance = false;
        } else {
            // A part is closed only when it holds rows: a first group over the limit after
            // label rows of no height opens the first part instead.
            if (row > partStart) {
                // The origin moves after the part is stored, so the shift applies to the next one.
                // With a width of 100 and a spacing of 5, flow 1 puts the parts at 0, 105 and 210.
                // The downward flow needs accumulated before it is reset below.
                appendPart(row - 1);
                if (flow == 1)
                    origin += (spacing + totalWidth) * along;
                else if (flow == 4)
                    origin -= (spacing + totalWidth) * along;
                else if (flow == 2) // below the closed part, whatever the new group's height
                    origin += (accumulated + spacing) * down;
            }
            partStart = row;
            // The label rows are drawn again in the new part, so their height counts against its
            // limit from the start.
            accumulated = groupHeight + labelHeight;
            ++count;
            // Bit 0x10 gives parts their own heights. With heights 100 and 60, count 1 gives the
            // limit 60, while count 2 reads 0 and falls back to 100.
            const double next = imp->breakHeight(count);
            limit = (imp->breakOption() & 0x10) && std::fabs(next) > kBlockTolerance
                            ? next
                            : imp->breakHeight(0);
        }
        row = group + 1;
    }
    // The last part is stored even when there are no body rows, so there is at least one range; in
    // that case its last row is one less than its first.
    appendPart(row - 1);
}

// ---- break settings -------------------------------------------------------------------------

int KtDbTableImp::breakOption() const
{
    return m_breakData.m_option;
}

Tavo::ErrorStatus KtDbTableImp::setBreakOption(int option)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The whole set of bits is replaced, including bit 1, which enableBreak switches on its own.
    // Bits 2 and 4 repeat labels, and 0x10 selects separate heights.
    m_breakData.m_option = option;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::enableBreak(bool enable)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (enable)
        m_breakData.m_option |= 1;
    else
        m_breakData.m_option &= ~1;
    return Tavo::eOk;
}

int KtDbTableImp::breakFlowDirection() const
{
    return m_breakData.m_flowDirection;
}

Tavo::ErrorStatus KtDbTableImp::setBreakFlowDirection(int direction)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_breakData.m_flowDirection = direction;
    return Tavo::eOk;
}

double KtDbTableImp::breakHeight(int part) const
{
    // A part without a height reads as 0, which calcBreakData takes as a sign to use the height of
    // part 0.
    if (part < 0 || part >= m_breakData.m_heights.length())
        return 0.0;
    return m_breakData.m_heights[part].m_height;
}

Tavo::ErrorStatus KtDbTableImp::setBreakHeight(int part, double height)
{
    // The bound is checked before write access is asked for, and it also limits how far the loop
    // below can extend the array.
    if (part < 0 || part >= kBlockMaxParts)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtArray<KtTableBreakHeight> &heights = m_breakData.m_heights;
    while (heights.length() <= part)
        heights.append(KtTableBreakHeight());
    heights[part].m_height = height;
    return Tavo::eOk;
}

KtGeVector3d KtDbTableImp::breakOffset(int part) const
{
    if (part < 0 || part >= m_breakData.m_ranges.length())
        return KtGeVector3d::kIdentity;
    return m_breakData.m_ranges[part].m_origin.asVector();
}

Tavo::ErrorStatus KtDbTableImp::setBreakOffset(int part, const KtGeVector3d &offset)
{
    if (part < 0 || part >= kBlockMaxParts)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The list is shared with calcBreakData. Setting part 3 in an empty list adds four ranges, of
    // which the first three keep their default origin.
    KtArray<KtTableBreakRowRange> &ranges = m_breakData.m_ranges;
    while (ranges.length() <= part)
        ranges.append(KtTableBreakRowRange());
    ranges[part].m_origin = KtGePoint3d::kOrigin + offset;
    return Tavo::eOk;
}

double KtDbTableImp::breakSpacing() const
{
    return m_breakData.m_spacing;
}

Tavo::ErrorStatus KtDbTableImp::setBreakSpacing(double spacing)
{
    // Written as a negation so that NaN is refused too, along with zero and negative spacings.
    if (!(spacing >= kBlockTolerance))
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_breakData.m_spacing = spacing;
    return Tavo::eOk;
}

void KtDbTableImp::suppressRegenerateTable(bool suppress)
{
    // This only sets the flag that an unforced recomputeTableBlock tests; lifting the suppression
    // does not rebuild the block by itself.
    m_layoutByte = suppress ? 1 : 0;
}

bool KtDbTableImp::isRegenerateTableSuppressed() const
{
    return m_layoutByte != 0;
}

// ---- facade ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTable::recomputeTableBlock(bool forceUpdate)
{
    return tableImp()->recomputeTableBlock(forceUpdate);
}

int KtDbTable::breakOption() const
{
    return tableImp()->breakOption();
}

Tavo::ErrorStatus KtDbTable::subClose()
{
    // A facade bound to another implementation closes as a plain block reference.
    if (!tableImp())
        return KtDbBlockReference::subClose();
    return tableImp()->subClose();
}
