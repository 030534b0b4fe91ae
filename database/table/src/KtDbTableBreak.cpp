// A cell of several contents laid out as one block, and a table broken into parts.

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableLayout.h"
#include "KtGeScale3d.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Sizes below this count as zero when contents are laid out.
constexpr double kMultiZero = 1e-10;
// The ranged copy that moves the cells of a part into its own table.
constexpr int kBreakSplitCopyOption = 0xB020000;

// Where an alignment puts a content across its room (0 left, 1 centre, 2 right) and down it
// (0 top, 1 middle, 2 bottom); -1 for a value that is no alignment, which moves nothing.
int multiAcross(int alignment)
{
    // Alignments count along the rows of a 3 by 3 grid. For 6 the remainder of 5 by 3 is 2, so
    // right; multiDown divides 5 by 3 and gets 1, so middle.
    return alignment >= 1 && alignment <= 9 ? (alignment - 1) % 3 : -1;
}

int multiDown(int alignment)
{
    return alignment >= 1 && alignment <= 9 ? (alignment - 1) / 3 : -1;
}

bool multiIsZero(double value)
{
    return std::fabs(value) <= kMultiZero;
}

// A block that scales to the room takes the factor that fits it; a block without width or
// height, or a room without space, gives no factor to go by and keeps its own size, since the
// ratio would be infinite, zero or turn the block over.
void multiFit(KtTableCellCalcCache &record, double width, double height, bool byWidthOnly)
{
    // A scale of zero marks a block still to be fitted. One of 40 by 20 in a room of 100 by 30
    // takes the smaller of 2.5 and 1.5 and becomes 60 by 30; fitted by width only it takes 2.5 and
    // becomes 100 by 50.
    if (multiIsZero(record.m_scale)) {
        double factor = 1.0;
        if (byWidthOnly) {
            if (!multiIsZero(record.m_width))
                factor = width / record.m_width;
        } else if (!multiIsZero(record.m_width) && !multiIsZero(record.m_height)) {
            factor = std::min(width / record.m_width, height / record.m_height);
        }
        if (!std::isfinite(factor) || factor <= kMultiZero)
            factor = 1.0;
        record.m_scale = factor;
        record.m_width *= factor;
        record.m_height *= factor;
        // The position is an offset inside the block's drawing, so it has to grow with the same
        // factor as the size.
        for (double &coordinate : record.m_position)
            coordinate *= factor;
    }
    // The scale is set on the reference for blocks with a fixed scale as well, not only for those
    // fitted above.
    if (auto *reference = KtDbBlockReference::cast(record.m_entity))
        (void)reference->setScaleFactors(KtGeScale3d(record.m_scale));
}

// Side by side from x = 0: each content's top, middle or bottom level with the first one's.
void multiPlaceInRow(const KtDbTable *table, int row, int column, double width, double height,
                     bool byWidthOnly, double gap, KtArray<KtTableCellCalcCache> &records)
{
    const int alignment = table->alignment(row, column);
    const int across = multiAcross(alignment);
    const int down = multiDown(alignment);
    double x = 0.0;
    // The reference level is 0 until the first content with a height has been placed; after that
    // it stays fixed for the whole row.
    double reference = 0.0;
    for (int i = 0; i < records.length(); ++i) {
        KtTableCellCalcCache &record = records[i];
        if (!record.m_hasEntity || !record.m_entity)
            continue;
        if (auto *text = KtDbMText::cast(record.m_entity)) {
            // The location is the text's alignment point, so it moves across by half or all of the
            // width: a text 30 wide at x = 50 goes to 65 when centred and to 80 when right
            // aligned. With a first content 10 high, top means y = 10 and middle y = 5.
            const double level = multiIsZero(reference) ? record.m_height : reference;
            const double dx = across == 1   ? record.m_width / 2.0
                              : across == 2 ? record.m_width
                                            : 0.0;
            const double dy = down == 0 ? level : down == 1 ? level / 2.0 : 0.0;
            (void)text->setLocation(KtGePoint3d(x + dx, dy, 0.0));
        } else if (auto *block = KtDbBlockReference::cast(record.m_entity)) {
            // Fitting comes first because it changes the size and offset that the placement below
            // uses.
            multiFit(record, width, height, byWidthOnly);
            // The offset is subtracted when the block is placed, so adding to it moves the block
            // down. A block 16 high beside a first content of 10 is lowered by 6 for top
            // alignment, with its top at 10, and by 3 for middle, with its centre at 5.
            if (!multiIsZero(reference)) {
                if (down == 1)
                    record.m_position[1] += record.m_height / 2.0 - reference / 2.0;
                else if (down == 0)
                    record.m_position[1] += record.m_height - reference;
            }
            (void)block->setPosition(KtGePoint3d(x - record.m_position[0], -record.m_position[1],
                                                 -record.m_position[2]));
        }
        if (multiIsZero(reference))
            reference = record.m_height;
        // Contents without an entity are skipped before this point, so they leave no gap.
        x += record.m_width + gap;
    }
}

// One under the other from y = 0. lineUpWithFirst: each content's left edge, centre or right
// edge level with the first one's; otherwise each aligns on its own width.
void multiPlaceInColumn(const KtDbTable *table, int row, int column, double width, double height,
                        bool byWidthOnly, bool lineUpWithFirst, double gap,
                        KtArray<KtTableCellCalcCache> &records)
{
    const int alignment = table->alignment(row, column);
    const int across = multiAcross(alignment);
    const int down = multiDown(alignment);
    double y = 0.0;
    double reference = 0.0;
    for (int i = 0; i < records.length(); ++i) {
        KtTableCellCalcCache &record = records[i];
        if (!record.m_hasEntity || !record.m_entity)
            continue;
        if (auto *text = KtDbMText::cast(record.m_entity)) {
            const double span = multiIsZero(reference) ? record.m_width : reference;
            const double dx = across == 1 ? span / 2.0 : across == 2 ? span : 0.0;
            // Here y is the top edge of the content, so the text's alignment point drops by half
            // its height for middle and by all of it for bottom.
            const double dy = down == 1 ? record.m_height / 2.0 : down == 2 ? record.m_height : 0.0;
            (void)text->setLocation(KtGePoint3d(dx, y - dy, 0.0));
        } else if (auto *block = KtDbBlockReference::cast(record.m_entity)) {
            multiFit(record, width, height, byWidthOnly);
            // Adding the height makes the block hang below y instead of standing on it. With y =
            // -12 and a height of 8 it covers -20 to -12.
            record.m_position[1] += record.m_height;
            if (!multiIsZero(reference)) {
                if (across == 1)
                    record.m_position[0] += record.m_width / 2.0 - reference / 2.0;
                else if (across == 2)
                    record.m_position[0] += record.m_width - reference;
            }
            (void)block->setPosition(KtGePoint3d(-record.m_position[0], y - record.m_position[1],
                                                 -record.m_position[2]));
        }
        // Without lineUpWithFirst the reference stays 0, so a text uses its own width and a block
        // is not shifted sideways.
        if (lineUpWithFirst && multiIsZero(reference))
            reference = record.m_width;
        y -= record.m_height + gap;
    }
}

} // namespace

// ---- arranging the contents of a cell -------------------------------------------------------

void KtDbTableImp::multipleHorizontal(const KtDbTable *table, int row, int column, double width,
                                      double height, KtArray<KtTableCellCalcCache> &records)
{
    if (!table)
        return;
    multiPlaceInRow(table, row, column, width, height, false,
                    table->margin(row, column, KtDb::kCellMarginHorzSpacing), records);
}

void KtDbTableImp::multipleVertical(const KtDbTable *table, int row, int column, double width,
                                    double height, KtArray<KtTableCellCalcCache> &records)
{
    if (!table)
        return;
    multiPlaceInColumn(table, row, column, width, height, false, true,
                       table->margin(row, column, KtDb::kCellMarginVertSpacing), records);
}

void KtDbTableImp::multipleFlow(const KtDbTable *table, int row, int column, double width,
                                bool vertical, KtArray<KtTableCellCalcCache> &records)
{
    if (!table)
        return;
    // The flow takes the vertical spacing as its gap in both arrangements. It passes a height of
    // 0, which is not read because blocks are fitted by width only.
    const double gap = table->margin(row, column, KtDb::kCellMarginVertSpacing);
    if (!vertical) {
        multiPlaceInRow(table, row, column, width, 0.0, true, gap, records);
        return;
    }
    // Stacked by the flow, each content keeps its own edges.
    multiPlaceInColumn(table, row, column, width, 0.0, true, false, gap, records);
}

// ---- measuring a cell of several contents ---------------------------------------------------

void KtDbTableImp::calcMultipleContentCell(const KtDbTable *table, int row, int column,
                                           double width, double height, KtTableCellCalcCache &cache)
{
    // The old entity is deleted before the entry is reset, so the same entry can be measured
    // again. The early exits below then leave it empty.
    delete cache.m_entity;
    cache = KtTableCellCalcCache();
    const KtDbTableImp *imp = table ? of(table) : nullptr;
    const KtDbTableContent *data = imp ? imp->getContentPtr() : nullptr;
    if (!data)
        return;
    const int count = data->numContents(row, column);
    if (count <= 0)
        return;
    const KtDb::CellContentLayout layout = data->contentLayout(row, column);
    const double spacing = table->margin(row, column,
                                         layout == KtDb::kCellContentLayoutStackedHorizontal
                                                 ? KtDb::kCellMarginHorzSpacing
                                                 : KtDb::kCellMarginVertSpacing);

    // The records own their entities until the group's block takes them.
    KtArray<KtTableCellCalcCache> records(count);
    records.setLogicalLength(count);

    // The guard is declared after the records, so it is destroyed before them and can still reach
    // their entities on whichever exit is taken.
    struct RecordsGuard
    {
        KtArray<KtTableCellCalcCache> &records;

        ~RecordsGuard()
        {
            for (int i = 0; i < records.length(); ++i) {
                delete records[i].m_entity;
                records[i].m_entity = nullptr;
            }
        }
    } guard{records};

    double fixedHeight = 0.0;
    double fixedWidth = 0.0;
    int fitted = 0;
    int texts = 0;
    // Only the stacked direction is divided: three contents side by side in a cell 90 wide get 30
    // each and the full height. Blocks are measured against the whole cell instead.
    const double textWidth =
            layout == KtDb::kCellContentLayoutStackedHorizontal ? width / count : width;
    const double textHeight =
            layout == KtDb::kCellContentLayoutStackedVertical ? height / count : height;
    for (int k = 0; k < count; ++k) {
        KtTableCellCalcCache &record = records[k];
        record = KtTableCellCalcCache();
        if (data->contentType(row, column, k) == KtDb::kCellContentTypeBlock) {
            calcBlockCell(table, row, column, width, height, record, k);
            if (!record.m_hasEntity)
                continue;
            // A block without a scale of its own will share the remaining room, so it is only
            // counted. A block with a fixed scale takes its size out of that room.
            if (multiIsZero(record.m_scale)) {
                ++fitted;
            } else {
                fixedHeight += record.m_height;
                fixedWidth += record.m_width;
            }
        } else {
            calcTextCell(table, row, column, textWidth, textHeight, record, k);
            if (record.m_hasEntity)
                ++texts;
        }
    }

    // The group's block lives in the database; a table outside any has nowhere to keep it, and
    // a block nobody owns would only be lost, so such a cell shows no group.
    KtDbDatabase *database = table->database();
    KtDbBlockTable *blocks = nullptr;
    if (!database || database->getBlockTable(blocks, KtDb::kForWrite) != Tavo::eOk)
        return;
    auto *group = new KtDbBlockTableRecord;
    (void)group->setName(L"*U");
    KtDbObjectId groupId;
    const Tavo::ErrorStatus added = blocks->add(groupId, group);
    (void)blocks->close();
    // A group the block table did not accept is discarded, and the guard deletes the measured
    // entities.
    if (added != Tavo::eOk) {
        ktdbDiscardNewObject(group);
        return;
    }

    const double left = table->margin(row, column, KtDb::kCellMarginLeft);
    const double top = table->margin(row, column, KtDb::kCellMarginTop);
    const double gaps = (count - 1) * spacing;
    if (layout == KtDb::kCellContentLayoutStackedHorizontal) {
        // The left margin is taken for both sides. A cell 100 wide with three contents, a spacing
        // of 2, a margin of 3 and one fixed block of 20 leaves 100 - 4 - 20 - 6 = 70; a fitted
        // block and a text then get 35 each.
        double room = width - gaps - fixedWidth - 2.0 * left;
        if (fitted > 0)
            room /= fitted + texts;
        multipleHorizontal(table, row, column, room, height - 2.0 * top, records);
    } else if (layout == KtDb::kCellContentLayoutStackedVertical) {
        // The same sum as for the row, made with heights and the top margin. The width is not
        // divided, since stacked contents can each use all of it.
        double room = height - gaps - fixedHeight - 2.0 * top;
        if (fitted > 0)
            room /= fitted + texts;
        multipleVertical(table, row, column, width - 2.0 * left, room, records);
    } else {
        double room = width - gaps - fixedWidth - 2.0 * left;
        if (fitted > 0)
            room /= fitted + texts;
        // Contents too narrow for two lines of text go one under the other instead.
        const bool vertical = room < 2.0 * table->textHeight(row, column);
        if (vertical)
            room = width - 2.0 * left;
        multipleFlow(table, row, column, room, vertical, records);
    }

    for (int k = 0; k < count; ++k) {
        KtTableCellCalcCache &record = records[k];
        if (!record.m_hasEntity || !record.m_entity)
            continue;
        KtDbObjectId entityId;
        // An entity that could not be appended stays in its record, and the guard deletes it.
        if (group->appendKtDbEntity(entityId, record.m_entity) != Tavo::eOk)
            continue;
        (void)record.m_entity->close();
        // The group owns the entity from here on, so the pointer is cleared to keep the guard from
        // deleting it.
        record.m_entity = nullptr;
    }
    (void)group->close();

    auto reference = std::make_unique<KtDbBlockReference>();
    reference->setDatabaseDefaults(database);
    (void)reference->setBlockTableRecord(groupId);
    KtGePoint3d minimum = KtGePoint3d::kOrigin;
    KtGePoint3d maximum = KtGePoint3d::kOrigin;
    KtDbExtents extents;
    // An empty group is placed as a point at its origin.
    if (reference->getGeomExtents(extents) == Tavo::eOk) {
        const KtGePoint3d low = extents.minPoint();
        const KtGePoint3d high = extents.maxPoint();
        // Extents whose minimum lies above their maximum hold no geometry, and the origin is kept
        // for both corners.
        if (low.x <= high.x && low.y <= high.y && low.z <= high.z) {
            minimum = low;
            maximum = high;
        }
    }
    // The group is placed in the cell as a single block, by the corners of everything in it.
    const KtGePoint3d insert = getInsertPoint(table, row, column, width, height, minimum, maximum);
    cache.m_hasEntity = 1;
    // Ownership passes to the cache entry here; until this point the reference is deleted on
    // leaving the function.
    cache.m_entity = reference.release();
    cache.m_scale = 1.0;
    cache.m_position[0] = insert.x;
    cache.m_position[1] = insert.y;
    cache.m_position[2] = 0.0;
}

// ---- breaking a table -----------------------------------------------------------------------

double KtDbTableImp::heightRows(const KtDbTable *table, int first, int last)
{
    if (!table)
        return 0.0;
    // Clamping makes an empty or outlying range harmless: heightLabelRows asks for rows 0 to -1
    // when no labels repeat at the top, and gets 0.
    first = std::max(first, 0);
    last = std::min(last, table->numRows() - 1);
    double sum = 0.0;
    for (int row = first; row <= last; ++row)
        sum += table->rowHeight(row);
    return sum;
}

void KtDbTableImp::splitTable(KtDbTable *table, KtTableBreakData &data)
{
    if (!table || (data.m_option & 1) == 0)
        return;
    KtDbBlockTableRecord *owner = nullptr;
    if (ktdbOpenObjectAs(table->ownerId(), owner, KtDb::kForWrite) != Tavo::eOk)
        return;

    // The list is refilled on each run, so ids from an earlier split do not stay in it.
    data.m_splitTables.setLogicalLength(0);
    int top = 0;
    int bottom = 0;
    getTopBottomLabels(table, top, bottom);
    const int rows = table->numRows();
    const int columns = table->numColumns();
    const KtDbTableContent *source = of(table)->getContentPtr();
    // Part 0 gets no new table; the loop starts with the second range.
    for (int k = 1; k < data.m_ranges.length(); ++k) {
        const KtTableBreakRowRange range = data.m_ranges[k];
        // Ranges may come from a file: a part that names rows the table lacks is left out
        // rather than copied from cells that are not there.
        if (!source || columns <= 0 || range.m_firstRow < 0 || range.m_lastRow < range.m_firstRow
            || range.m_lastRow >= rows)
            continue;
        // The span is one less than the number of body rows. For rows 6-10 it is 4, so with one
        // label row at each end the new table has 4 + 1 + 1 + 1 = 7 rows.
        const int span = range.m_lastRow - range.m_firstRow;

        auto *part = new KtDbTable;
        (void)part->setPropertiesFrom(table);
        (void)part->setDirection(table->direction());
        KtDbObjectId partId;
        // The part is discarded when the owner does not accept it, and the remaining parts are
        // still tried.
        if (owner->appendKtDbEntity(partId, part) != Tavo::eOk) {
            ktdbDiscardNewObject(part);
            continue;
        }
        (void)part->setTableStyle(source->tableStyleId());
        (void)part->setPosition(table->position() + range.m_origin.asVector());
        (void)part->setSize(span + top + bottom + 1, columns);

        KtDbTableContent *target = of(part)->getContentPtr();
        // The copies fill the new table from top to bottom without overlap. In the table of 7
        // rows, row 0 takes the top label, rows 1-5 the body and row 6 the bottom label.
        if (target) {
            KtCellRange result;
            if (top > 0)
                (void)target->copyFrom(source, kBreakSplitCopyOption,
                                       KtCellRange(0, 0, top - 1, columns - 1),
                                       KtCellRange(0, 0, top - 1, columns - 1), &result);
            (void)target->copyFrom(source, kBreakSplitCopyOption,
                                   KtCellRange(range.m_firstRow, 0, range.m_lastRow, columns - 1),
                                   KtCellRange(top, 0, top + span, columns - 1), &result);
            if (bottom > 0)
                (void)target->copyFrom(
                        source, kBreakSplitCopyOption,
                        KtCellRange(rows - bottom, 0, rows - 1, columns - 1),
                        KtCellRange(top + span + 1, 0, top + span + bottom, columns - 1), &result);
        }
        of(part)->clearNewObjectMark();
        (void)part->recomputeTableBlock(true);
        // The id is kept rather than the pointer, since the part is closed right after.
        data.m_splitTables.append(partId);
        (void)part->close();
    }
    (void)owner->close();
}

// ---- facade ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTable::enableBreak(bool enable)
{
    // The break setters only store their value; the block shows it after the next recomputation.
    return tableImp()->enableBreak(enable);
}

Tavo::ErrorStatus KtDbTable::setBreakOption(int option)
{
    return tableImp()->setBreakOption(option);
}

int KtDbTable::breakFlowDirection() const
{
    return tableImp()->breakFlowDirection();
}

Tavo::ErrorStatus KtDbTable::setBreakFlowDirection(int direction)
{
    return tableImp()->setBreakFlowDirection(direction);
}

double KtDbTable::breakHeight(int index) const
{
    return tableImp()->breakHeight(index);
}

Tavo::ErrorStatus KtDbTable::setBreakHeight(int index, double height)
{
    return tableImp()->setBreakHeight(index, height);
}

KtGeVector3d KtDbTable::breakOffset(int index) const
{
    return tableImp()->breakOffset(index);
}

Tavo::ErrorStatus KtDbTable::setBreakOffset(int index, const KtGeVector3d &offset)
{
    // An offset set here lasts until calcBreakData next rebuilds the ranges of a table with
    // breaking enabled.
    return tableImp()->setBreakOffset(index, offset);
}

double KtDbTable::breakSpacing() const
{
    return tableImp()->breakSpacing();
}

Tavo::ErrorStatus KtDbTable::setBreakSpacing(double spacing)
{
    return tableImp()->setBreakSpacing(spacing);
}
