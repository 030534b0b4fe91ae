// Text laid out in a cell for any rotation and attachment, and the backgrounds and contents of a row put into the table's block.

#include "KtDbBlockReference.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbSolid.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableImp.h"
#include "KtDbTableLayout.h"
#include "KtGeMatrix3d.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCellTextPi = 3.14159265358979323846;
constexpr double kCellTextTwoPi = 2.0 * kCellTextPi;
constexpr double kCellTextHalfPi = 0.5 * kCellTextPi;

bool cellTextIsFinite(const KtGePoint3d &point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// The offset of the insertion point from the origin corner, from x and the distance g below the
// cell's top edge: rows that run upward have their origin corner at the bottom.
void cellTextSetOffset(KtDb::FlowDirection flow, double height, double x, double g,
                       KtGeVector3d &offset)
{
    // A cell 10 high with g = 3 gives y = 7 when rows run upward, counted from the bottom corner,
    // and y = -3 otherwise, counted from the top corner. z stays 0 because the layout is flat.
    if (flow == KtDb::kBtoT)
        offset.set(x, height - g, 0.0);
    else
        offset.set(x, -g, 0.0);
}

// The quadrant functions use attachment - 1 as the index into a table of nine rows, so other
// values have to be turned away before the lookup.
bool cellTextIsAttachment(int attachment)
{
    return attachment >= KtDbMText::kTopLeft && attachment <= KtDbMText::kBottomRight;
}

void cellTextAddBackground(const KtDbTable *table, KtDbTableImp *imp, const KtGePoint3d &corner,
                           int row, int column, const KtGeVector3d &rowDirection,
                           const KtGeVector3d &columnDirection, KtDbBlockTableRecord *record)
{
    const int spanColumns = std::max(1, mergedWidth(table, row, column));
    const int spanRows = std::max(1, mergedHeight(table, row, column));
    const KtGeVector3d across = columnDirection * imp->columnsWidth(column, spanColumns);
    const KtGeVector3d down = rowDirection * imp->rowsHeight(row, spanRows);
    // A solid takes its points crosswise, not around the outline: 0 and 1 form one side, 2 and 3
    // the facing side, with 2 below 0. Swapping 2 and 3 would draw a bow tie. The table's
    // properties go on first, so that the cell's own fill colour is the one that stays.
    auto *solid = new KtDbSolid;
    (void)solid->setPropertiesFrom(table);
    (void)solid->setColor(table->backgroundColor(row, column));
    (void)solid->setPointAt(0, corner);
    (void)solid->setPointAt(1, corner + across);
    (void)solid->setPointAt(2, corner + down);
    (void)solid->setPointAt(3, corner + across + down);
    (void)imp->setEntity(record, solid);
}

// The entity handed to the block for a cached one. A copy (a repeated label row) and any row
// of a table with breaking on may be drawn again later, so those place a duplicate and
// keep the cached entity unplaced as the template; otherwise the cached entity itself is
// placed and leaves the cache.
KtDbEntity *cellTextPlaceText(KtTableCellCalcCache &entry, bool duplicate,
                              const KtGePoint3d &location, double tableAngle)
{
    auto *cached = KtDbMText::cast(entry.m_entity);
    if (!cached)
        return nullptr;
    KtDbMText *mtext = cached;
    if (duplicate) {
        mtext = KtDbMText::cast(cached->clone());
        if (!mtext)
            return nullptr;
    }
    (void)mtext->setLocation(location);
    // The table's angle is added to the direction the text already has: text at 30 degrees in a
    // table turned by 90 ends up at 120.
    KtGeVector3d direction = mtext->direction();
    direction.rotateBy(tableAngle, KtGeVector3d::kZAxis);
    (void)mtext->setDirection(direction);
    return mtext;
}

KtDbEntity *cellTextPlaceBlock(KtTableCellCalcCache &entry, bool duplicate,
                               const KtGePoint3d &location, double tableAngle)
{
    auto *cached = KtDbBlockReference::cast(entry.m_entity);
    if (!cached)
        return nullptr;
    // The translation stands leftmost, so turning and scaling act about the block's own origin and
    // leave the location unscaled. The scale is the same on all axes, so its order against the
    // rotation makes no difference.
    const KtGeMatrix3d placement = KtGeMatrix3d::translation(location.asVector())
                                   * KtGeMatrix3d::scaling(entry.m_scale)
                                   * KtGeMatrix3d::rotation(tableAngle, KtGeVector3d::kZAxis);
    // The cached reference can be transformed in place just once: a second pass would add scale
    // and rotation on top of the first. The caller recognises its own pointer and empties the
    // cache entry.
    if (!duplicate) {
        (void)cached->transformBy(placement);
        return cached;
    }
    // The transformed copy carries the reference's attributes along, which a plain clone of a
    // reference outside any database does not.
    KtDbEntity *copy = nullptr;
    // A failed call may still have set copy; deleting a null pointer does nothing.
    if (cached->getTransformedCopy(placement, copy) != Tavo::eOk) {
        delete copy;
        return nullptr;
    }
    return copy;
}

} // namespace

// Measures the text, finds its insertion offset in a cell of the given width and height, and
// stores both in the entry that addRowContent reads later. The offset takes no account of the
// table's angle, which addRowContent applies.
void g_calcMtextLayeroutInCell(const KtDbTable *table, const KtDbTableImp *imp, int row, int column,
                               double width, double height, KtDbMText *mtext,
                               KtTableCellCalcCache *cache)
{
    if (!table || !imp || !mtext || !cache)
        return;
    const KtDb::FlowDirection flow = imp->flowDirection();
    const double left = imp->margin(row, column, KtDb::kCellMarginLeft);
    const double top = imp->margin(row, column, KtDb::kCellMarginTop);
    // Both helpers' results can be ignored because they reset their outputs before they can fail:
    // text that cannot be measured gets size 0 and offset 0, and the entry records the margins
    // alone.
    double extentWidth = 0.0;
    double extentHeight = 0.0;
    KtArray<KtGePoint3d> points;
    (void)g_calcRotateTxtExtentSize(mtext, extentWidth, extentHeight, points);
    KtGeVector3d offset;
    (void)g_calcRotateTxtPosion(left, top, flow, mtext, width, height, points, offset);
    // The top margin is counted at the bottom too, and the left margin on the right: text 8 wide
    // and 2 high with margins 1 and 0.5 asks for 10 by 3.
    cache->m_hasEntity = 1;
    cache->m_height = extentHeight + 2.0 * top;
    cache->m_width = extentWidth + 2.0 * left;
    cache->m_entity = mtext;
    cache->m_position[0] = offset.x;
    cache->m_position[1] = offset.y;
    cache->m_position[2] = offset.z;
}

// Gives the size of the upright box round the turned text, not of the text's own frame: text 4
// wide and 1 high at 90 degrees has width 1 and height 4. The points go on to
// g_calcRotateTxtPosion, which works from the same corners.
bool g_calcRotateTxtExtentSize(KtDbMText *mtext, double &width, double &height,
                               KtArray<KtGePoint3d> &points)
{
    width = 0.0;
    height = 0.0;
    points.setLogicalLength(0);
    auto *imp = static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(mtext));
    if (!imp)
        return false;
    // The bounding points come from the stored extents, which only a layout brings up to date.
    (void)imp->actualHeight();
    if (imp->getActualBoundingPoints(points, false) != Tavo::eOk)
        return false;
    KtGePoint3d minimum;
    KtGePoint3d maximum;
    if (!g_getMaxOrMinPoint(points, minimum, maximum))
        return false;
    // A point that is not finite makes no box at all.
    if (!cellTextIsFinite(minimum) || !cellTextIsFinite(maximum))
        return false;
    if (minimum.x > maximum.x || minimum.y > maximum.y || minimum.z > maximum.z)
        return false;
    width = maximum.x - minimum.x;
    height = maximum.y - minimum.y;
    return true;
}

// Needs exactly four corners in a fixed order: point 0 to point 1 runs along the text's width,
// point 0 to point 2 along its height. These distances do not change with rotation, while the
// extents do. A false result goes with a zero offset.
bool g_calcRotateTxtPosion(double left, double top, KtDb::FlowDirection flow,
                           const KtDbMText *mtext, double width, double height,
                           const KtArray<KtGePoint3d> &points, KtGeVector3d &offset)
{
    offset.set(0.0, 0.0, 0.0);
    if (!mtext || points.length() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!cellTextIsFinite(points[i]))
            return false;
    }
    const double angle = g_adjustRadianAngle(mtext->rotation());
    const int attachment = mtext->attachment();
    const double textWidth = points[0].distanceTo(points[1]);
    const double textHeight = points[0].distanceTo(points[2]);
    KtGePoint3d minimum;
    KtGePoint3d maximum;
    (void)g_getMaxOrMinPoint(points, minimum, maximum);
    const double extentWidth = maximum.x - minimum.x;
    const double extentHeight = maximum.y - minimum.y;
    // The angle is already in 0 up to but not including 2 pi, so the four ranges cover every case.
    // A boundary belongs to the higher quadrant: exactly 90 degrees is handled as the second.
    if (angle < kCellTextHalfPi)
        g_caclRotateTxtPosInQuad1(flow, width, height, attachment, left, top, angle, textWidth,
                                  textHeight, extentWidth, extentHeight, offset);
    else if (angle < kCellTextPi)
        g_caclRotateTxtPosInQuad2(flow, width, height, attachment, left, top, angle, textWidth,
                                  textHeight, extentWidth, extentHeight, offset);
    else if (angle < kCellTextPi + kCellTextHalfPi)
        g_caclRotateTxtPosInQuad3(flow, width, height, attachment, left, top, angle, textWidth,
                                  textHeight, extentWidth, extentHeight, offset);
    else
        g_caclRotateTxtPosInQuad4(flow, width, height, attachment, left, top, angle, textWidth,
                                  textHeight, extentWidth, extentHeight, offset);
    return true;
}

// Angles from 0 up to 90 degrees, where the text climbs to the right. The attachment decides which
// margins the text's box rests against; the offset is then the place of the matching corner or
// side middle of the text.
void g_caclRotateTxtPosInQuad1(KtDb::FlowDirection flow, double width, double height,
                               int attachment, double left, double top, double angle,
                               double textWidth, double textHeight, double extentWidth,
                               double extentHeight, KtGeVector3d &offset)
{
    offset.set(0.0, 0.0, 0.0);
    if (!cellTextIsAttachment(attachment))
        return;
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    const double tw = textWidth;
    const double th = textHeight;
    const double ew = extentWidth;
    const double eh = extentHeight;
    const double W = width;
    const double H = height;
    const double L = left;
    const double T = top;
    // Rows follow the attachments from top left to bottom right; columns are x and the distance
    // below the top edge. With margins 1 and 0.5 and text 4 by 1 at 30 degrees, top left gives x =
    // 1 and g = 0.5 + 0.5 * 4 = 2.5. Middle centre is half the cell in all four quadrants, since
    // turning about the centre does not move it.
    const double table[9][2] = {
            {L, T + s * tw},         {W / 2 - (ew / 2 - c * tw / 2), T + s * tw / 2},
            {W - L - s * th, T},     {L + s * th / 2, H / 2 + eh / 2 - c * th / 2},
            {W / 2, H / 2},          {W - L - s * th / 2, H / 2 - (eh / 2 - c * th / 2)},
            {L + s * th, H - T},     {W / 2 + ew / 2 - c * tw / 2, H - T - s * tw / 2},
            {W - L, H - T - s * tw},
    };
    cellTextSetOffset(flow, H, table[attachment - 1][0], table[attachment - 1][1], offset);
}

void g_caclRotateTxtPosInQuad2(KtDb::FlowDirection flow, double width, double height,
                               int attachment, double left, double top, double angle,
                               double textWidth, double textHeight, double extentWidth,
                               double extentHeight, KtGeVector3d &offset)
{
    offset.set(0.0, 0.0, 0.0);
    if (!cellTextIsAttachment(attachment))
        return;
    // Angles from 90 up to 180 degrees, where the text runs up to the left. alpha and beta add up
    // to 90 degrees, so sa equals cb and ca equals sb; the table uses both forms.
    const double alpha = kCellTextPi - angle;
    const double beta = angle - kCellTextHalfPi;
    const double sa = std::sin(alpha);
    const double ca = std::cos(alpha);
    const double sb = std::sin(beta);
    const double cb = std::cos(beta);
    const double tw = textWidth;
    const double th = textHeight;
    const double ew = extentWidth;
    const double eh = extentHeight;
    const double W = width;
    const double H = height;
    const double L = left;
    const double T = top;
    // For text 4 by 1 at 120 degrees ca is 0.5, so top left lands 2 to the right of the left
    // margin and a full box height below the top margin: it is now the box's lowest point.
    const double table[9][2] = {
            {L + ca * tw, T + eh},
            {W / 2 - (ew / 2 - ca * tw / 2), T + eh - sa * tw / 2},
            {W - L - ew, T + ca * th},
            {L + ew - cb * th / 2, H / 2 + eh / 2 - sb * th / 2},
            {W / 2, H / 2},
            {W - L - (ew - sa * th / 2), H / 2 - (eh / 2 - ca * th / 2)},
            {L + ew, H - T - sb * th},
            {W / 2 + ew / 2 - sb * tw / 2, H - T - (eh - cb * tw / 2)},
            {W - L - sb * tw, H - T - eh},
    };
    cellTextSetOffset(flow, H, table[attachment - 1][0], table[attachment - 1][1], offset);
}

void g_caclRotateTxtPosInQuad3(KtDb::FlowDirection flow, double width, double height,
                               int attachment, double left, double top, double angle,
                               double textWidth, double textHeight, double extentWidth,
                               double extentHeight, KtGeVector3d &offset)
{
    offset.set(0.0, 0.0, 0.0);
    if (!cellTextIsAttachment(attachment))
        return;
    const double s = std::sin(angle - kCellTextPi);
    const double c = std::cos(angle - kCellTextPi);
    const double tw = textWidth;
    const double th = textHeight;
    const double ew = extentWidth;
    const double eh = extentHeight;
    const double W = width;
    const double H = height;
    const double L = left;
    const double T = top;
    // Upside-down text has its top left corner at the far side of the box. At exactly 180 degrees,
    // with text 4 by 1 and margins 1 and 0.5, top left gives x = 1 + 4 = 5 and g = 0.5 + 1 = 1.5.
    const double table[9][2] = {
            {L + ew, T + c * th},
            {W / 2 + ew / 2 - c * tw / 2, T + eh - s * tw / 2},
            {W - L - c * tw, T + eh},
            {L + ew - s * th / 2, H / 2 - (eh / 2 - c * th / 2)},
            {W / 2, H / 2},
            {W - L - (ew - s * th / 2), H / 2 + eh / 2 - c * th / 2},
            {L + c * tw, H - T - eh},
            {W / 2 - (ew / 2 - c * tw / 2), H - T - (eh - s * tw / 2)},
            {W - L - ew, H - T - c * th},
    };
    cellTextSetOffset(flow, H, table[attachment - 1][0], table[attachment - 1][1], offset);
}

void g_caclRotateTxtPosInQuad4(KtDb::FlowDirection flow, double width, double height,
                               int attachment, double left, double top, double angle,
                               double textWidth, double textHeight, double extentWidth,
                               double extentHeight, KtGeVector3d &offset)
{
    offset.set(0.0, 0.0, 0.0);
    if (!cellTextIsAttachment(attachment))
        return;
    const double s = std::sin(kCellTextTwoPi - angle);
    const double c = std::cos(kCellTextTwoPi - angle);
    const double tw = textWidth;
    const double th = textHeight;
    const double ew = extentWidth;
    const double eh = extentHeight;
    const double W = width;
    const double H = height;
    const double L = left;
    const double T = top;
    // The mirror image of the first quadrant's table: left and right attachments change places and
    // x is counted from the other side. Top left here is L + s * th where top right there is W - L
    // - s * th.
    const double table[9][2] = {
            {L + s * th, T},         {W / 2 + ew / 2 - c * tw / 2, T + s * tw / 2},
            {W - L, T + s * tw},     {L + s * th / 2, H / 2 - (eh / 2 - c * th / 2)},
            {W / 2, H / 2},          {W - L - s * th / 2, H / 2 + eh / 2 - c * th / 2},
            {L, H - T - s * tw},     {W / 2 - (ew / 2 - c * tw / 2), H - T - s * tw / 2},
            {W - L - s * th, H - T},
    };
    cellTextSetOffset(flow, H, table[attachment - 1][0], table[attachment - 1][1], offset);
}

// Brings the angle into 0 up to but not including 2 pi, the range the quadrant choice needs: -pi /
// 2 becomes 3 pi / 2 and 5 pi becomes pi. An infinite or NaN angle counts as unturned.
double g_adjustRadianAngle(double angle)
{
    // Stepping by 2 pi never ends on a huge angle and never changes a NaN; fmod takes any
    // finite angle into range at once.
    if (!std::isfinite(angle))
        return 0.0;
    // fmod keeps the sign of its first argument and stays below 2 pi in size, so one addition is
    // enough for a negative angle.
    double reduced = std::fmod(angle, kCellTextTwoPi);
    if (reduced < 0.0)
        reduced += kCellTextTwoPi;
    // A tiny negative remainder rounds up to 2 pi itself, which lies outside the range.
    if (reduced >= kCellTextTwoPi)
        reduced = 0.0;
    return reduced;
}

// Works on each coordinate separately, so the results are box corners and need not be among the
// points: (0, 3) and (2, 1) give (0, 1) and (2, 3). With no points both outputs stay as they were.
bool g_getMaxOrMinPoint(const KtArray<KtGePoint3d> &points, KtGePoint3d &minimum,
                        KtGePoint3d &maximum)
{
    if (points.isEmpty())
        return false;
    // Starting from the first point leaves no bound on how far out the points may lie.
    minimum = points[0];
    maximum = points[0];
    for (int i = 1; i < points.length(); ++i) {
        const KtGePoint3d &p = points[i];
        minimum.set(std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z));
        maximum.set(std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z));
    }
    return true;
}

// Walks along columnDirection from rowStart, one column width per step, and puts each cell's fill
// into the block before its content. The cache must have been filled beforehand, by
// g_calcMtextLayeroutInCell for text, or just the fills appear.
void addRowContent(const KtDbTable *table, KtDbTableImp *imp, KtGePoint3d rowStart, int row,
                   double tableAngle, const KtGeVector3d &rowDirection,
                   const KtGeVector3d &columnDirection, KtTableCellCalcGrid &cache,
                   KtDbBlockTableRecord *record, bool copy)
{
    // Without a block nothing could take what would be built.
    if (!table || !imp || !record)
        return;
    if (row < 0 || row >= imp->numRows())
        return;
    const int columns = imp->numColumns();
    const bool duplicate = copy || imp->isBreakEnabled();
    // A row beyond the cache still gets its backgrounds, but no content.
    KtArray<KtTableCellCalcCache> *cells = row < cache.length() ? &cache[row] : nullptr;
    KtGePoint3d corner = rowStart;
    for (int column = 0; column < columns; ++column) {
        // The corner moves on before the first continue, so skipped cells still take up their
        // width and later cells keep their place.
        const KtGePoint3d cellCorner = corner;
        corner += columnDirection * imp->columnWidth(column);
        if (mergedWidth(table, row, column) == 0)
            continue;
        if (!table->isBackgroundColorNone(row, column))
            cellTextAddBackground(table, imp, cellCorner, row, column, rowDirection,
                                  columnDirection, record);
        if (!cells || column >= cells->length())
            continue;
        KtTableCellCalcCache &entry = (*cells)[column];
        if (!entry.m_hasEntity || !entry.m_entity)
            continue;
        // The stored offset is for an unturned table, so it turns with the table before it is
        // added to the corner: (2, -1) at 90 degrees becomes (1, 2).
        KtGeVector3d position(entry.m_position[0], entry.m_position[1], entry.m_position[2]);
        position.rotateBy(tableAngle, KtGeVector3d::kZAxis);
        const KtGePoint3d location = cellCorner + position;
        KtDbEntity *placed = nullptr;
        switch (table->cellType(row, column)) {
        case KtDb::kTextCell:
            placed = cellTextPlaceText(entry, duplicate, location, tableAngle);
            break;
        case KtDb::kBlockCell:
        case KtDb::kMultipleContentCell:
            placed = cellTextPlaceBlock(entry, duplicate, location, tableAngle);
            break;
        default:
            break;
        }
        if (!placed)
            continue;
        (void)placed->setPropertiesFrom(table);
        (void)placed->setColor(table->contentColor(row, column));
        // The same pointer back means that the cached entity itself goes into the block. The entry
        // lets go of it, so a later pass cannot place it twice. The stored size and position stay.
        if (placed == entry.m_entity) {
            entry.m_entity = nullptr;
            entry.m_hasEntity = 0;
        }
        (void)imp->setEntity(record, placed);
    }
}
