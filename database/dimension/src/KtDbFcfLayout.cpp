// The feature control frame's rows of cells: laying the frame string out per annotation scale,
// drawing text and frame lines, and what the layout gives the editor (outline, grips, snap
// points, intersections) and the text-measured box.

#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbFcf.h"
#include "KtDbFcfImp.h"
#include "KtDbImpText.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbObjectContextData.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtGiContext.h"
#include "KtGiImpTextStyle.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtStringImp.h"

#include <cmath>
#include <cwchar>
#include <stack>
#include <string>
#include <vector>

namespace {

// Magnitudes up to this value count as zero for the dimension scale, the annotation scale and a
// text style's fixed height; each of them then has a fallback in layOut.
constexpr double kFcfLayoutTiny = 1e-10;

/// The characters of run; a length of -1 runs up to the terminator.
int fcfRunLength(const TextProps &run)
{
    if (run.wordText == nullptr)
        return 0;
    // The length is not just a shortcut: a run with an explicit length need not end in a
    // terminator there, so readers of wordText must go by this count.
    if (run.wordLength < 0)
        return static_cast<int>(std::wcslen(run.wordText));
    return run.wordLength;
}

/// The run that a "%%v" leaves between two cells.
bool fcfIsSeparator(const TextProps &run)
{
    // A line break can also be the last word of its cell, hence the second test. A separator may
    // carry text of its own, so it is not the same as an empty run.
    return run.isLastWord && !run.isLineBreak;
}

/// The database a draw works for, else the frame's own.
KtDbDatabase *fcfDrawDatabase(KtGiCommonDraw *draw, KtDbDatabase *own)
{
    KtGiContext *context = draw ? draw->context() : nullptr;
    KtDbDatabase *db = context ? context->database() : nullptr;
    return db ? db : own;
}

/// The fixed height of the text style record id; 0 when it has none or does not open.
double fcfStyleTextSize(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return 0.0;
    // A record that opens but is no text style also answers 0, which callers read as "no fixed
    // height".
    double size = 0.0;
    if (const auto *style = KtDbTextStyleTableRecord::cast(object))
        size = style->textSize();
    (void)object->close();
    return size;
}

/// The rows of a frame string for the text-measured box: the pieces between line feeds, a
/// line feed at the very end starting no row.
std::vector<std::wstring> fcfBoxRows(const wchar_t *text)
{
    std::vector<std::wstring> rows;
    if (text == nullptr || *text == 0)
        return rows;
    std::wstring row;
    for (const wchar_t *p = text; *p; ++p) {
        // Inner and leading empty rows are kept, so that they count towards the height: "A\n\nB"
        // gives three rows, "A\n" gives one, and a lone line feed gives one empty row.
        if (*p == L'\n') {
            rows.push_back(row);
            row.clear();
        } else {
            row.push_back(*p);
        }
    }
    if (!row.empty())
        rows.push_back(row);
    return rows;
}

/// The cells of one row: the pieces between "%%v" (either case).
std::vector<std::wstring> fcfBoxCells(const std::wstring &row)
{
    std::vector<std::wstring> cells;
    std::wstring cell;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // The bounds test keeps a cut-off "%%" at the end of the row as ordinary text.
        if (row[i] == L'%' && i + 2 < row.size() && row[i + 1] == L'%'
            && (row[i + 2] == L'v' || row[i + 2] == L'V')) {
            cells.push_back(cell);
            cell.clear();
            // Together with the loop's own increment this steps over all three characters of the
            // mark.
            i += 2;
        } else {
            cell.push_back(row[i]);
        }
    }
    // The last piece is added even when empty, so "A%%v" yields "A" and an empty cell, and an
    // empty row yields one empty cell. The measuring loop skips these.
    cells.push_back(cell);
    return cells;
}

} // namespace

// ---- placement in use -------------------------------------------------------------------------

KtGePoint3d KtDbFcfImp::locationFor(const KtDbFcfObjectContextData *data) const
{
    // Unlike the public location, this takes the context data's value even for the default scale:
    // a layout is placed by the very data it was made for.
    return data ? data->location() : m_location;
}

KtGeVector3d KtDbFcfImp::directionFor(const KtDbFcfObjectContextData *data) const
{
    return data ? data->horizontal() : m_direction;
}

KtGeMatrix3d KtDbFcfImp::layoutMatrix(const KtGePoint3d &location,
                                      const KtGeVector3d &direction) const
{
    // Layout is done in unrotated coordinates around the location, then turned into the frame's
    // plane by this matrix. It moves the location to the origin and maps the axes, so the location
    // itself stays fixed. With location (5,5,0), direction (0,1,0) and normal (0,0,1), the layout
    // point (6,5,0) lands on (5,6,0).
    KtGeVector3d y = m_normal.crossProduct(direction);
    if (!y.isZeroLength())
        y.normalize();
    KtGeMatrix3d frame;
    frame.setCoordSystem(location, direction, y, m_normal);
    return frame * KtGeMatrix3d::translation(KtGePoint3d::kOrigin - location);
}

double KtDbFcfImp::currentScale(const KtDbFcfObjectContextData *&data) const
{
    // Returns two things that belong together: the scale as the cache key, and through data the
    // placement for that scale. No data, or data whose scale cannot be read, means 1.0.
    data = currentFcfContextData();
    double scale = 1.0;
    if (data && data->getScale(scale) != Tavo::eOk)
        scale = 1.0;
    return scale;
}

// ---- layout -----------------------------------------------------------------------------------

const KtDbFcfImp::CacheItem &KtDbFcfImp::layoutItem(double scale,
                                                    const KtDbFcfObjectContextData *data,
                                                    KtGiCommonDraw *draw,
                                                    KtGiWorldDraw *world) const
{
    // The entry is shared by drawing, grips, snaps and outline, so whichever asks first at a scale
    // pays for the layout and the others reuse it until the cache is cleared.
    CacheItem &item = m_cache.find(scale);
    // Queries before the first draw at this scale lay out too, so that they never read rows
    // that are not there.
    if (!item.hasLayout())
        layOut(item, data, draw, world);
    return item;
}

void KtDbFcfImp::layOut(CacheItem &item, const KtDbFcfObjectContextData *data, KtGiCommonDraw *draw,
                        KtGiWorldDraw *world) const
{
    item.clear();
    KtDbDatabase *db = fcfDrawDatabase(draw, database());

    // The base run: the text style of the override, else of the dimension style, else the
    // drawing's current text style.
    KtDbObjectId textStyle = dimtxsty();
    // The style record is opened just when the frame has no text style override, and closed again
    // before the layout goes on.
    if (textStyle.isNull() && !m_dimStyleId.isNull()) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, m_dimStyleId, KtDb::kForRead) == Tavo::eOk) {
            if (const auto *style = KtDbDimStyleTableRecord::cast(object))
                textStyle = style->dimtxsty();
            (void)object->close();
        }
    }
    if (textStyle.isNull() && db)
        textStyle = db->textstyle();
    TextProps base;
    if (!textStyle.isNull())
        (void)fromKtDbTextStyle(base, textStyle);
    (void)base.imp()->loadStyleRec(db);
    // The base run carries formatting alone; it is the bottom of the style stack from which the
    // parsed runs take theirs.
    base.wordText = nullptr;
    base.wordLength = 0;

    // A DIMSCALE of 0 would give text without size, so it lays out as 1.
    double dimscaleValue = dimVarDouble(40, 1.0);
    if (std::fabs(dimscaleValue) <= kFcfLayoutTiny)
        dimscaleValue = 1.0;
    const double dimtxtValue = dimVarDouble(140, 0.18);
    // A scale of nothing would divide by zero: such a scale lays out as 1:1.
    const double s = std::fabs(item.scale) > kFcfLayoutTiny ? item.scale : 1.0;
    // The record's own height, not the converted style's, which stands in the drawing's
    // TEXTSIZE for a style without one.
    if (std::fabs(fcfStyleTextSize(textStyle)) <= kFcfLayoutTiny)
        base.setTextSize(dimscaleValue / s * (dimtxtValue == 0.0 ? 1.0 : dimtxtValue));
    // h is half the height of a row, and half of it is the padding on either side of a cell's
    // text. With DIMSCALE 1 and DIMTXT 0.18 it is 0.18 at scale 1, giving rows 0.36 high, and 0.36
    // at scale 0.5. A text style with a fixed height alters the letters but not h.
    const double h = dimscaleValue / s * dimtxtValue;

    // The runs of the whole string, cells split at "%%v".
    const std::wstring contents = m_text.kwszPtr() ? m_text.kwszPtr() : L"";
    KtMTextIterator parser(contents.c_str(), -1, KtStringImp::systemCodePage(), db,
                           base.imp()->getFont(), base.imp()->getBigFont());
    parser.database = db;
    parser.stopAtV = true;
    parser.fieldsEnabled = false;
    KtList<TextProps> parsed;
    std::stack<TextProps> styles;
    styles.push(base);
    (void)parser.process(parsed, styles, false, true, false);

    // Runs without text that neither separate cells nor break rows add nothing.
    std::vector<TextProps *> runs;
    // runs holds pointers into parsed, so that list has to stay alive and unchanged until the rows
    // are built.
    for (TextProps &run : parsed) {
        if (run.isLineBreak) {
            runs.push_back(&run);
            // One half height per line break and one more after the loop, so there is an entry for
            // each row, counting a possible empty one after a final break.
            item.halfHeights.append(h);
        } else if (fcfIsSeparator(run) || fcfRunLength(run) > 0) {
            runs.push_back(&run);
            if (!fcfIsSeparator(run) || fcfRunLength(run) > 0) {
                // The widths must be known before the pen moves below. With a world draw the text
                // is measured through it; queries and viewport draws have none and measure with
                // the database alone.
                if (world)
                    run.calculateSize(world, db, false);
                else
                    run.calculateSize(db, false);
            }
        }
    }
    item.halfHeights.append(h);

    const KtGePoint3d p = locationFor(data);
    // The pen runs along the middle line of the current row, starting at the location; the row
    // extends h above and below it.
    KtGePoint3d pen = p;
    std::size_t i = 0;
    int row = 0;
    bool lastRowHadCells = false;
    // A do loop, because an empty string still has to produce one row, which outline and grips
    // rely on. Each pass builds one row, and each pass of the loop inside it builds one cell.
    do {
        KtArray<double> positions;
        int cells = 0;
        while (i < runs.size() && !runs[i]->isLineBreak) {
            // A cell can consist of several runs, for instance where the formatting changes;
            // padding goes before the first and after the last of them.
            const TextProps *lastText = nullptr;
            bool atSeparator = false;
            while (i < runs.size() && !runs[i]->isLineBreak) {
                const TextProps &run = *runs[i];
                const int length = fcfRunLength(run);
                if (length > 0) {
                    // The row's left border, recorded once before the first text. After that each
                    // cell adds its right border, so a row of n cells holds n + 1 positions.
                    if (positions.isEmpty())
                        positions.append(pen.x);
                    double x = pen.x;
                    if (lastText == nullptr) {
                        // The run's own leading space is taken off the padding, so that the
                        // visible letters begin h / 2 from the border.
                        pen.x += h / 2.0 - run.leadingSpace();
                        x = pen.x - run.position.x;
                    }
                    KtTextFragmentData fragment;
                    static_cast<KtGiTextStyle &>(fragment) = run;
                    // Lowering the position by half the text size centres the letters on the row's
                    // middle line.
                    fragment.position.set(x, pen.y - run.textSize() / 2.0, pen.z);
                    // Copies just the run's characters, since the text behind the pointer can go
                    // on beyond its length.
                    fragment.text = std::wstring(run.wordText, length).c_str();
                    item.fragments.append(fragment);
                    pen.x += run.width;
                    lastText = &run;
                }
                ++i;
                // Tested after the text was handled, so a separator with text still puts it into
                // the cell that it closes.
                if (fcfIsSeparator(run)) {
                    atSeparator = true;
                    break;
                }
            }
            // Closes the cell at its right border. With h 0.18 and "A%%vB" measuring 0.1 and 0.2
            // without side spaces, the positions from x 0 are 0, 0.28 and 0.66. A cell without
            // text adds no border, so it vanishes from the row.
            if (lastText) {
                pen.x += h / 2.0 - lastText->endingSpace();
                positions.append(pen.x);
                ++cells;
            }
            // Without a separator the inner loop stopped at a line break or at the end of the
            // runs, and either one ends the row.
            if (!atSeparator)
                break;
        }
        // A row without cells still gets two positions, one text size apart, so that it has a
        // width and later code can count on a left and a right border.
        if (cells == 0) {
            positions.setLogicalLength(0);
            positions.append(pen.x);
            positions.append(pen.x + base.textSize());
        }
        item.rowPositions.append(positions);
        lastRowHadCells = cells > 0;
        pen.x = p.x;
        // Row centres lie both half heights apart, here 2h; the bound keeps the access within the
        // rows that were counted.
        if (row + 1 < item.halfHeights.length())
            pen.y -= item.halfHeights[row] + item.halfHeights[row + 1];
        ++row;
        if (i < runs.size() && runs[i]->isLineBreak)
            ++i;
    } while (i < runs.size());

    // A last row without cells is dropped, so there can be one half height more than rows; loops
    // over both arrays therefore stop at the shorter. A single row stays, so an empty frame keeps
    // its layout.
    if (!lastRowHadCells && item.rowPositions.length() > 1)
        item.rowPositions.removeLast();

    const KtGeMatrix3d m = layoutMatrix(p, directionFor(data));
    // The fragments are stored in final position, while the row positions stay in unrotated
    // coordinates and are transformed by their users. A cached layout is thus tied to the
    // placement it was made with, and has to be dropped when that changes.
    if (!m.isEqualTo(KtGeMatrix3d::kIdentity)) {
        for (int k = 0; k < item.fragments.length(); ++k)
            item.fragments[k].position.transformBy(m);
    }
}

// ---- drawing ----------------------------------------------------------------------------------

void KtDbFcfImp::drawFcf(KtGiCommonDraw *draw, const KtGiGeometry &geometry, const CacheItem &item,
                         const KtDbFcfObjectContextData *data) const
{
    const KtGePoint3d p = locationFor(data);
    const KtGeVector3d direction = directionFor(data);
    // Needed for the lines alone: the fragments were already moved by layOut, and transforming
    // them here would do it twice.
    const KtGeMatrix3d m = layoutMatrix(p, direction);
    KtGiSubEntityTraits &traits = draw->subEntityTraits();

    const KtCmColor textColor = dimclrt();
    // A ByBlock dimension colour means the frame's own colour; the same holds for the lines
    // further down.
    traits.setTrueColor(textColor.isByBlock() ? entityColor() : textColor.entityColor());
    for (int k = 0; k < item.fragments.length(); ++k) {
        const KtTextFragmentData &fragment = item.fragments[k];
        (void)geometry.text(fragment.position, m_normal, direction, fragment.text.kwszPtr(),
                            fragment.text.length(), false, fragment);
    }

    const KtCmColor lineColor = dimclrd();
    traits.setTrueColor(lineColor.isByBlock() ? entityColor() : lineColor.entityColor());
    traits.setLineType(linetypeId());
    traits.setLineWeight(static_cast<KtDb::LineWeight>(dimVarInt(371, -2)));

    if (item.rowPositions.isEmpty() || item.halfHeights.isEmpty())
        return;
    const auto line = [&](double x0, double y0, double x1, double y1) {
        // Takes unrotated layout coordinates and turns both ends into the frame's plane, so the
        // loops below can work with plain x and y.
        KtGePoint3d ends[2] = {KtGePoint3d(x0, y0, p.z), KtGePoint3d(x1, y1, p.z)};
        ends[0].transformBy(m);
        ends[1].transformBy(m);
        (void)geometry.polyline(2, ends, nullptr, -1);
    };
    double top = p.y + item.halfHeights[0];
    // A frame without text draws no box, just the top edge of its first row.
    if (item.fragments.isEmpty()) {
        const KtArray<double> &first = item.rowPositions[0];
        if (first.length() >= 2)
            line(first[0], top, first[1], top);
        return;
    }
    for (int r = 0; r < item.rowPositions.length() && r < item.halfHeights.length(); ++r) {
        const KtArray<double> &xs = item.rowPositions[r];
        const int n = xs.length();
        // Rows stack without gaps: the bottom of one is the top of the next. From y 0 with h 0.18
        // the first row spans 0.18 to -0.18 and the second -0.18 to -0.54.
        double bottom = top - 2.0 * item.halfHeights[r];
        for (int k = 0; k < n; ++k)
            line(xs[k], top, xs[k], bottom);
        if (n >= 2) {
            line(xs[0], top, xs[n - 1], top);
            line(xs[0], bottom, xs[n - 1], bottom);
        } else {
            // A row with fewer than two positions takes up no height, so the next one starts at
            // the same top.
            bottom = top;
        }
        top = bottom;
    }
}

void KtDbFcfImp::draw(KtGiCommonDraw *draw, KtGiWorldDraw *world, const KtGiGeometry &geometry,
                      bool annotative) const
{
    double scale = 1.0;
    const KtDbFcfObjectContextData *data = nullptr;
    // An annotative draw takes placement and scale from the context data for this draw, and shows
    // nothing when there is none for it. Any other draw uses the frame's own fields at scale 1.
    if (annotative) {
        KtDbAnnotScaleObjectContextData *found = nullptr;
        if (!KtdbGetContextDataAndScale(draw, facade(), found, nullptr, false))
            return;
        data = KtDbFcfObjectContextData::cast(found);
        if (data && data->getScale(scale) != Tavo::eOk)
            scale = 1.0;
    }
    const CacheItem &item = layoutItem(scale, data, draw, world);
    if (!item.hasLayout())
        return;
    // An extents pass reports the box around the outline and draws nothing. It needs the world
    // geometry, so a viewport draw in this mode returns without reporting.
    if (draw->regenType() == kKtGiForExtents) {
        if (world == nullptr)
            return;
        KtArray<KtGePoint3d> outline;
        outlineOf(item, locationFor(data), directionFor(data), outline);
        // Starts inverted, with the minimum above the maximum, so that the first outline point
        // replaces both.
        KtGePoint3d extents[2] = {KtGePoint3d(1e20, 1e20, 1e20), KtGePoint3d(-1e20, -1e20, -1e20)};
        for (int k = 0; k < outline.length(); ++k) {
            for (unsigned c = 0; c < 3; ++c) {
                extents[0][c] = std::fmin(extents[0][c], outline[k][c]);
                extents[1][c] = std::fmax(extents[1][c], outline[k][c]);
            }
        }
        world->geometry().setExtents(extents);
        return;
    }
    drawFcf(draw, geometry, item, data);
}

bool KtDbFcfImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    if (worldDraw == nullptr)
        return true;
    const KtGiRegenType type = worldDraw->regenType();
    // Explode draws reuse the layouts; every other regeneration lays out afresh.
    if (type != kKtGiForExplode)
        m_cache.clear(true, nullptr);
    const bool annotative = isAnnotative();
    // Regeneration types below extents are display draws, where an annotative frame depends on the
    // viewport's scale; false hands over to viewportDraw. Extents and the types after it are
    // answered here.
    if (annotative && type < kKtGiForExtents)
        return false;
    draw(worldDraw, worldDraw, worldDraw->geometry(), annotative);
    return true;
}

void KtDbFcfImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    assertReadEnabled();
    if (viewportDraw == nullptr)
        return;
    // There is no world draw to pass on, so texts are measured through the database. The cache is
    // not cleared here, so viewports showing the same scale share one layout.
    draw(viewportDraw, nullptr, viewportDraw->geometry(), true);
}

Tavo::ErrorStatus KtDbFcfImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    assertReadEnabled();
    // A frame is no piece already: it breaks into the text and lines it draws.
    const PvDbEntityDrawHooks &hooks = PvDbEntityDrawHooks::current();
    // The breaking up is done by an installed hook; without one the frame reports that it cannot
    // be exploded.
    if (!hooks.explode)
        return Tavo::eNotImplementedYet;
    return hooks.explode(static_cast<const KtDbEntity *>(facade()), entitySet);
}

// ---- outline, grips, snap points, intersections -----------------------------------------------

void KtDbFcfImp::outlineOf(const CacheItem &item, const KtGePoint3d &location,
                           const KtGeVector3d &direction, KtArray<KtGePoint3d> &points) const
{
    if (item.rowPositions.isEmpty() || item.halfHeights.isEmpty() || item.rowPositions[0].isEmpty())
        return;
    // Points already in the array belong to the caller. Remembering where the new ones begin keeps
    // the transformation at the end off the earlier ones.
    const int from = points.length();
    const double z = location.z;
    double top = location.y + item.halfHeights[0];
    points.append(KtGePoint3d(item.rowPositions[0][0], top, z));
    double bottom = top;
    for (int r = 0; r < item.rowPositions.length() && r < item.halfHeights.length(); ++r) {
        const KtArray<double> &xs = item.rowPositions[r];
        if (xs.isEmpty())
            continue;
        bottom = top - 2.0 * item.halfHeights[r];
        const KtGePoint3d corner(xs.last(), top, z);
        const KtGePoint3d down(xs.last(), bottom, z);
        // Where two rows end at the same x, the new corner equals the last point, which is then
        // moved down instead of leaving a needless vertex on a straight edge. Two rows ending at x
        // 3, from the origin with h 0.18, give four points: (0,0.18), (3,0.18), (3,-0.54) and
        // (0,-0.54).
        if (!corner.isEqualTo(points.last()))
            points.append(corner), points.append(down);
        else
            points.last() = down;
        top = bottom;
    }
    const KtArray<double> &lastRow = item.rowPositions.last();
    // The bottom left corner ends the outline. The first point is not repeated, so users have to
    // close the polygon themselves.
    points.append(KtGePoint3d(lastRow.isEmpty() ? location.x : lastRow[0], bottom, z));
    const KtGeMatrix3d m = layoutMatrix(location, direction);
    for (int k = from; k < points.length(); ++k)
        points[k].transformBy(m);
}

void KtDbFcfImp::getBoundingPline(KtArray<KtGePoint3d> &points) const
{
    assertReadEnabled();
    const KtDbFcfObjectContextData *data = nullptr;
    const double scale = currentScale(data);
    const CacheItem &item = layoutItem(scale, data);
    outlineOf(item, locationFor(data), directionFor(data), points);
}

Tavo::ErrorStatus KtDbFcfImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    const KtDbFcfObjectContextData *data = nullptr;
    const double scale = currentScale(data);
    const CacheItem &item = layoutItem(scale, data);
    const KtGePoint3d &p = m_location;
    const KtGeMatrix3d m = layoutMatrix(p, m_direction);
    // The order is fixed, as getOsnapPoints counts on it: the location, the top left corner, then
    // three corners per row. A frame with one row gives five points.
    gripPoints.append(p);
    if (item.halfHeights.isEmpty())
        return Tavo::eOk;
    double top = p.y + item.halfHeights[0];
    gripPoints.append(m * KtGePoint3d(p.x, top, p.z));
    // Every row starts at the x its layout started from.
    m_rowWidths.setLogicalLength(0);
    for (int r = 0; r < item.rowPositions.length(); ++r) {
        const KtArray<double> &xs = item.rowPositions[r];
        // m_rowWidths is kept as a member and rebuilt on each call, because getOsnapPoints needs
        // the number of rows after it has asked for the grips.
        if (xs.length() >= 2)
            m_rowWidths.push_back(xs.last() - xs.first());
    }
    for (int r = 0; r < item.halfHeights.length() && r < m_rowWidths.length(); ++r) {
        const double bottom = top - 2.0 * item.halfHeights[r];
        // Widths are measured from each row's first position, so adding them to the location's x
        // gives the right border without depending on where the layout began.
        const double right = p.x + m_rowWidths[r];
        gripPoints.append(m * KtGePoint3d(right, top, p.z));
        gripPoints.append(m * KtGePoint3d(right, bottom, p.z));
        gripPoints.append(m * KtGePoint3d(p.x, bottom, p.z));
        top = bottom;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFcfImp::getOsnapPoints(KtDb::OsnapMode mode,
                                             KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    if (mode == KtDb::kOsModeIns) {
        snapPoints.append(m_location);
        return Tavo::eOk;
    }
    if (mode != KtDb::kOsModeEnd && mode != KtDb::kOsModeMid)
        return Tavo::eOk;
    // This call also refreshes m_rowWidths, which the midpoint case reads further down, so it has
    // to come before it.
    KtArray<KtGePoint3d> grips;
    (void)getGripPoints(grips);
    if (grips.length() < 2)
        return Tavo::eOk;
    if (mode == KtDb::kOsModeEnd) {
        // Begins at 1 because grip 0 is the insertion point, which has a snap mode of its own.
        for (int k = 1; k < grips.length(); ++k)
            snapPoints.append(grips[k]);
        return Tavo::eOk;
    }
    // g0 is the top left corner, then per row its top right, bottom right and bottom left.
    const auto g = [&](int k) { return grips[k + 1]; };
    const int corners = grips.length() - 1;
    const auto mid = [&](int a, int b) {
        // Pairs that reach beyond the corners present are skipped, so an index can never run past
        // the grips.
        if (a < corners && b < corners)
            snapPoints.append(g(a) + (g(b) - g(a)) / 2.0);
    };
    const KtDbFcfObjectContextData *data = nullptr;
    const CacheItem &item = layoutItem(currentScale(data), data);
    const int rows = item.halfHeights.length() < m_rowWidths.length() ? item.halfHeights.length()
                                                                      : m_rowWidths.length();
    for (int r = 0; r < rows; ++r) {
        // Each row contributes three corners after corner 0: row 0 has 1, 2 and 3, row 1 has 4, 5
        // and 6.
        const int topRight = 1 + 3 * r;
        if (r == 0)
            mid(0, topRight);
        mid(topRight, topRight + 1);
        mid(topRight + 1, topRight + 2);
        if (r + 1 < rows) {
            // The upper end of a row's left edge is the bottom left corner of the row above, 3 for
            // row 1; the first row has none above it and uses corner 0.
            const int previousLeft = r == 0 ? 0 : topRight - 1;
            mid(topRight + 2, previousLeft);
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFcfImp::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                            const KtGePlane *projPlane,
                                            KtArray<KtGePoint3d> &points) const
{
    KtArray<KtGePoint3d> outline;
    getBoundingPline(outline);
    // Two frames with the same outline, which includes a frame tested against itself, count as not
    // intersecting; their edges would coincide along the full length instead of crossing.
    if (const KtDbFcf *frame = KtDbFcf::cast(other)) {
        KtArray<KtGePoint3d> theirs;
        frame->getBoundingPline(theirs);
        bool same = theirs.length() == outline.length();
        for (int k = 0; same && k < outline.length(); ++k)
            same = outline[k].isEqualTo(theirs[k]);
        if (same)
            return Tavo::eOutOfRange;
    }
    bool found = false;
    for (int k = 0; k < outline.length(); ++k) {
        // The modulo joins the last point to the first and so closes the outline, which
        // getBoundingPline leaves open.
        const KtGePoint3d &end = outline[(k + 1) % outline.length()];
        KtDbLine edge(outline[k], end);
        const Tavo::ErrorStatus es =
                projPlane ? edge.intersectWith(other, intType, *projPlane, points, 0, 0)
                          : edge.intersectWith(other, intType, points, 0, 0);
        // One edge that meets the other entity is enough for eOk. Points from all edges gather in
        // the caller's array, and an empty outline ends as eOutOfRange.
        found = found || es == Tavo::eOk;
    }
    return found ? Tavo::eOk : Tavo::eOutOfRange;
}

// ---- the text-measured box --------------------------------------------------------------------

void KtDbFcfImp::getBoundingPoints(KtArray<KtGePoint3d> &points) const
{
    assertReadEnabled();
    // This box does not use the cached layout or the annotation scale. It takes text height, scale
    // and text style straight from the dimension style record, leaving out overrides on the frame.
    // t plays the part that h has in layOut, and stays 0 when the style does not open.
    double t = 0.0;
    KtDbObjectId textStyle;
    bool styled = false;
    KtDbObject *object = nullptr;
    if (!m_dimStyleId.isNull()
        && ktdbOpenKtDbObject(object, m_dimStyleId, KtDb::kForRead) == Tavo::eOk) {
        if (const auto *style = KtDbDimStyleTableRecord::cast(object)) {
            double scale = style->dimscale();
            if (scale == 0.0)
                scale = 1.0;
            t = std::fabs(style->dimtxt() * scale);
            textStyle = style->dimtxsty();
            styled = true;
        }
        (void)object->close();
    }
    if (styled && textStyle.isNull() && database())
        textStyle = database()->textstyle();
    // A text style's fixed height decides how large the cells are measured, while t still sets
    // padding and row height.
    const double fixed = styled ? fcfStyleTextSize(textStyle) : 0.0;

    double width = 0.0;
    const std::vector<std::wstring> rows = fcfBoxRows(m_text.kwszPtr());
    for (const std::wstring &row : rows) {
        double rowWidth = 0.0;
        for (const std::wstring &cell : fcfBoxCells(row)) {
            // Empty cells get no width, not even padding, in line with layOut, which drops them
            // too.
            if (cell.empty())
                continue;
            KtDbMText measure;
            (void)measure.setNormal(m_normal);
            (void)measure.setDirection(m_direction);
            (void)measure.setLocation(m_location);
            (void)measure.setAttachment(KtDbMText::kMiddleLeft);
            if (styled) {
                if (!textStyle.isNull())
                    (void)measure.setTextStyle(textStyle);
                (void)measure.setTextHeight(fixed > 0.0 ? fixed : t);
                (void)measure.setContents(cell.c_str());
            }
            // The t added per cell is its padding, half on each side. Texts of 0.1 and 0.2 with t
            // 0.18 make a row of 0.28 + 0.38 = 0.66.
            rowWidth += measure.actualWidth() + t;
        }
        // The widest row sets the width of the whole box.
        if (rowWidth > width)
            width = rowWidth;
    }
    const double height = 2.0 * t * static_cast<double>(rows.size());

    KtGeVector3d y = m_normal.crossProduct(m_direction);
    if (!y.isZeroLength())
        y.normalize();
    // The location lies at the left end of the first row's middle line, so the top edge is t above
    // it. Two rows with t 0.18 give a height of 0.72, from 0.18 above to 0.54 below. The corners
    // are appended from the top left through the top right and bottom right to the bottom left.
    const KtGePoint3d p0 = m_location + y * t;
    const KtGePoint3d p1 = p0 + m_direction * width;
    const KtGePoint3d p2 = p1 - y * height;
    const KtGePoint3d p3 = p2 - m_direction * width;
    points.append(p0);
    points.append(p1);
    points.append(p2);
    points.append(p3);
}
