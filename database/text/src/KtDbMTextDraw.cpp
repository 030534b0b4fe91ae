// Multiline text: layout, drawing, vertical layout, the text box and the fragment export.

#include "KtCmColor.h"
#include "KtCmEntityColor.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbMTextImp.h"
#include "KtDbObjectPointer.h"
#include "KtDbTextDrawCommon.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtFont.h"
#include "KtFontServices.h"
#include "KtGeMatrix3d.h"
#include "KtGiCommonDraw.h"
#include "KtGiContext.h"
#include "KtGiGeometry.h"
#include "KtGiImpTextStyle.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtGiWorldGeometry.h"
#include "KtMTextLayout.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stack>
#include <string>
#include <utility>
#include <vector>

namespace {

// An absolute tolerance in drawing units, not relative to the text size. It decides whether a
// width or height counts as undefined.
constexpr double kDrawTol = 1e-10;
constexpr int kDrawNormalCompletion = 5100;
/// The "TEXT" field's code with its evaluated text and field markers.
constexpr int kDrawFieldCodeForm = 18;
/// The regeneration type of a render draw.
constexpr int kDrawRenderRegen = 4;

bool drawIsZero(double value)
{
    return std::fabs(value) <= kDrawTol;
}

// Null when there is no draw, no context or no database in it. Layout code then falls back on the
// text's own database, while the grey field boxes are left out.
KtDbDatabase *drawDatabase(KtGiCommonDraw *draw)
{
    KtGiContext *context = draw ? draw->context() : nullptr;
    return context ? context->database() : nullptr;
}

/// FIELDDISPLAY through the host's internal services; 1 when it cannot be read.
int drawFieldDisplay()
{
    if (!s_pServices)
        return 1;
    TavoInternalServices *services = s_pServices->tavoInternalServices();
    if (!services)
        return 1;
    resbuf value{};
    if (services->ktedGetSystemVar(L"FIELDDISPLAY", &value) != kDrawNormalCompletion)
        return 1;
    return value.resval.rint;
}

/// The placement transform: the layout frame turned about location into the text plane.
KtGeMatrix3d drawPlacement(const KtMTextRendererData &data)
{
    // Shifts the location to the origin, turns, and shifts back, so the location itself stays
    // fixed. With location (10,5), direction +Y and normal +Z, the point (12,5) becomes (2,0),
    // then (0,2), and ends at (10,7). Direction and normal go in unscaled, so they must be unit
    // vectors or the text is stretched.
    const KtGeVector3d x = data.m_direction;
    const KtGeVector3d y = data.m_normal.crossProduct(x).normal();
    KtGeMatrix3d frame;
    frame.setCoordSystem(KtGePoint3d::kOrigin, x, y, data.m_normal);
    const KtGeVector3d to = data.m_location.asVector();
    return KtGeMatrix3d::translation(to) * frame * KtGeMatrix3d::translation(-to);
}

/// Lays text out as vertical: flow 0, 3 and 4; 1 and 2 horizontal; 5 and above by the style.
bool drawIsVerticalFlow(int flow, bool styleVertical)
{
    if (flow == 0 || flow == 3 || flow == 4)
        return true;
    if (flow == 1 || flow == 2)
        return false;
    return styleVertical;
}

/// The box corners from width g and height h by the attachment: TL, TR, BL, BR.
void drawBoxCorners(const KtMTextRendererData &data, double g, double h, KtGePoint3d corners[4])
{
    // Reads attachments 1 to 9 as a grid of three columns and three rows. Attachment 6 is column
    // 2, row 1: with g 10, h 4 and the location at the origin, left is -10 and top is 2. The
    // corners come out unplaced, so callers still have to apply drawPlacement.
    const KtGePoint3d &p = data.m_location;
    // An attachment outside the range is treated as top left, so a damaged value cannot lead to a
    // wild offset.
    int a = data.m_attachment;
    if (a < 1 || a > 9)
        a = 1;
    const int column = (a - 1) % 3;
    const int row = (a - 1) / 3;
    const double left = p.x - g * column / 2.0;
    const double top = p.y + h * row / 2.0;
    corners[0].set(left, top, p.z);
    corners[1].set(left + g, top, p.z);
    corners[2].set(left, top - h, p.z);
    corners[3].set(left + g, top - h, p.z);
}

/// The four corners of a field box lo..hi in the fragment's frame, sheared by angle (0: not),
/// into the fragment's points.
void drawSetFieldBox(KtMTextFragmentData &fragment, const KtGePoint3d &lo, const KtGePoint3d &hi,
                     double angle, const KtGeVector3d &xAxis, const KtGeVector3d &yAxis,
                     const KtGeVector3d &normal)
{
    // The shear acts first, in the fragment's own frame, and moves a point sideways by its height
    // times the tangent of the angle. At 15 degrees a point 10 up moves about 2.68. The points run
    // round the box, so they can go straight to polygon.
    KtGeMatrix3d shear;
    if (angle != 0.0)
        shear(0, 1) = std::tan(angle);
    KtGeMatrix3d frame;
    frame.setCoordSystem(fragment.position, xAxis, yAxis, normal);
    const KtGeMatrix3d toPlane = frame * shear;
    PvVector<KtGePoint3d> points;
    points.push_back(toPlane * KtGePoint3d(lo.x, lo.y, 0.0));
    points.push_back(toPlane * KtGePoint3d(lo.x, hi.y, 0.0));
    points.push_back(toPlane * KtGePoint3d(hi.x, hi.y, 0.0));
    points.push_back(toPlane * KtGePoint3d(hi.x, lo.y, 0.0));
    fragment.points = points;
}

/// The field box height of fragment: the box of "Ay/" for a shape font (measure gives it),
/// else the font's above and below at the text size.
template <class Measure>
void drawFieldBoxHeight(const KtMTextFragmentData &fragment, bool vertical, KtGePoint3d &lo,
                        KtGePoint3d &hi, Measure measure)
{
    // For a shape font the box of the sample string replaces one pair of limits: the x pair in
    // vertical text and the y pair otherwise. When no font is available, lo and hi keep the values
    // the caller measured.
    if (ktdbTextIsShapeFont(fragment)) {
        KtGePoint3d rlo;
        KtGePoint3d rhi;
        measure(L"Ay/", 3, rlo, rhi);
        if (vertical) {
            lo.x = rlo.x;
            hi.x = rhi.x;
        } else {
            lo.y = rlo.y;
            hi.y = rhi.y;
        }
    } else if (KtFont *font = fragment.imp()->getFont()) {
        (void)ktdbTextFieldBand(*font, fragment.textSize(), lo.y, hi.y);
    }
}

// A negative length means the text is null-terminated; a null pointer counts as empty. The text
// need not end at the returned length, so copying has to be limited by it.
int drawRunLength(const TextProps &run)
{
    if (run.wordText == nullptr)
        return 0;
    return run.wordLength < 0 ? static_cast<int>(std::wcslen(run.wordText)) : run.wordLength;
}

// The column settings in the form that layout and background masking share. heights is a borrowed
// pointer that must outlive the struct, and it must be set before drawColumnHeight is asked about
// dynamic columns of manual height.
struct DrawColumns
{
    int type = 0;
    bool autoHeight = false;
    int count = 0;
    bool reversed = false;
    double gutter = 0.0;
    const KtArray<double> *heights = nullptr;
};

/// The height column c may fill, or -1 when no height limits it: static columns and dynamic
/// ones of auto height share the text's defined height; dynamic columns of manual height each
/// have their stored one, the last stored height serving any further column.
double drawColumnHeight(const DrawColumns &columns, const KtMTextRendererData &data, int c)
{
    double height = data.m_height;
    if (columns.type == KtDbMText::kDynamicColumns && !columns.autoHeight) {
        // A first height below a fifth of the text height counts as not set, and then no column is
        // limited. With heights 50 and 30, columns 0 and 1 get 50 and 30, and column 5 gets 30
        // again.
        const KtArray<double> &heights = *columns.heights;
        if (heights.isEmpty() || heights[0] < data.m_textHeight / 5.0)
            return -1.0;
        height = heights[std::min(c, heights.length() - 1)];
    }
    return height > 1e-10 ? height : -1.0;
}

/// Whether the line ends with a column break, after which the text goes on in the next column.
bool drawEndsColumn(const KtMTextLine &line)
{
    for (const KtMTextComplexWord &span : line.spans)
        for (const TextProps *run : span.runs)
            if (run->isColumnEnd)
                return true;
    return false;
}

/// Lays the lines out column by column: a line that would reach below its column's height, or
/// that follows a column break, moves to the top of the next one, as long as a next column
/// exists; the last column keeps any overflow. The text box spans the columns used (all of them for static columns) and the
/// tallest column height, and the attachment places that box.
void drawColumnLayout(KtGiWorldDraw *worldDraw, KtMTextRendererData &data,
                      const DrawColumns &columns, PvVector<KtMTextParagraph> &paragraphs,
                      PvVector<KtMTextFragmentData> &fragments)
{
    // Works in two passes. The first gives every line a column and a depth below the column top;
    // the second turns these into positions. They cannot be merged, because the attachment needs
    // the final box size and that is known after the last line.
    const double w = data.m_width;
    // At least one column exists, even with a stored count of 0. Dynamic columns of auto height
    // ignore the count, and the large index below serves as no practical limit.
    int last = std::max(0, columns.count - 1);
    if (columns.type == KtDbMText::kDynamicColumns && columns.autoHeight)
        last = 65535;

    struct Slot
    {
        int column;
        double top;
    };

    // Holds one slot per line, in paragraph and line order. The second pass walks the same loops
    // with s, so both passes must visit exactly the same lines.
    std::vector<Slot> slots;
    std::vector<double> used(1, 0.0);
    double y = 0.0;
    int c = 0;
    double limit = drawColumnHeight(columns, data, 0);
    double m = 0.0;
    double ascent = 0.0;
    const KtMTextLine *previous = nullptr;
    bool first = true;
    bool broken = false;
    for (int i = 0; i < paragraphs.length(); ++i) {
        KtMTextParagraph &paragraph = paragraphs[i];
        const KtTextIndent &indent = paragraph.indent;
        if (indent.hasSpacing)
            y += indent.spaceBefore;
        for (int j = 0; j < paragraph.lines.length(); ++j) {
            KtMTextLine &line = paragraph.lines[j];
            line.calcLineParam(first, data, previous, indent, true);
            if (first)
                ascent = line.maxAscent;
            // minY is negative for parts below the baseline, so subtracting it adds their depth.
            // With limit 10, y 8, line space 1.5 and minY -0.7 the line would reach 10.2 and is
            // moved on.
            const bool full = limit >= 0.0 && y + line.lineSpace - line.minY > limit;
            // The very first line stays in column 0 even if it is too tall, which avoids an empty
            // first column. The test runs once per line, so a line too tall for the next column as
            // well still stays there.
            if (!first && c < last && (broken || full)) {
                ++c;
                used.push_back(0.0);
                limit = drawColumnHeight(columns, data, c);
                // The first line of a column stands at the column's top like the text's first.
                line.calcLineParam(true, data, &line, indent, false);
                y = 0.0;
            }
            // The slot stores y before the line's own space is added, as it marks the top of the
            // line.
            slots.push_back({c, y});
            // Remembered for the next turn of the loop: the line holding the break stays in its
            // column and the line after it moves.
            broken = drawEndsColumn(line);
            y += line.lineSpace;
            m = line.minY;
            used[c] = std::max(used[c], y - std::min(0.0, m));
            first = false;
            previous = &line;
        }
        if (indent.hasSpacing)
            y += indent.spaceAfter;
    }

    // The columns actually used, or for static columns the stored count if that is larger. The c +
    // 1 also covers a stored count of 0.
    const int n =
            columns.type == KtDbMText::kStaticColumns ? std::max(columns.count, c + 1) : c + 1;
    double boxHeight = 0.0;
    for (int k = 0; k < n; ++k) {
        const double height = drawColumnHeight(columns, data, k);
        boxHeight = std::max(boxHeight, height >= 0.0 ? height : 0.0);
        if (k < static_cast<int>(used.size()))
            boxHeight = std::max(boxHeight, used[k]);
    }
    // Gutters lie between columns, so there is one fewer of them: three columns of 40 with a
    // gutter of 5 make 130.
    const double boxWidth = n * w + (n - 1) * columns.gutter;
    data.m_descent = std::fabs(m);
    data.m_extentsWidth = boxWidth;
    data.m_extentsHeight = boxHeight;
    data.m_ascent = ascent;

    int a = data.m_attachment;
    if (a < 1 || a > 9)
        a = 1;
    const bool centre = a == 2 || a == 5 || a == 8;
    const bool right = a == 3 || a == 6 || a == 9;
    const KtGePoint3d &location = data.m_location;
    const double top = a >= 7   ? location.y + boxHeight
                       : a >= 4 ? location.y + boxHeight / 2.0
                                : location.y;
    const double left = location.x - (centre ? boxWidth / 2.0 : right ? boxWidth : 0.0);
    std::size_t s = 0;
    for (int i = 0; i < paragraphs.length(); ++i) {
        KtMTextParagraph &paragraph = paragraphs[i];
        const KtTextIndent &indent = paragraph.indent;
        for (int j = 0; j < paragraph.lines.length(); ++j, ++s) {
            if (worldDraw && worldDraw->regenAbort())
                return;
            const Slot &slot = slots[s];
            // Reversed flow mirrors the column: with three columns, the first one filled gets
            // position 2, at the far right.
            const int k = columns.reversed ? n - 1 - slot.column : slot.column;
            const double columnLeft = left + k * (w + columns.gutter);
            // The starting point inside the column matches the alignment: its left edge, its
            // middle or its right edge. alignPosition may then replace both the point and the
            // alignment by those of the paragraph.
            KtGePoint3d at(columnLeft
                                   + (centre  ? w / 2.0
                                      : right ? w
                                              : 0.0),
                           top - slot.top, location.z);
            bool lineCentre = centre;
            bool lineRight = right;
            paragraph.alignPosition(at, lineCentre, lineRight, w);
            // Centres an indented first line in the room it really has, by shifting it half the
            // difference of the two indents. With a first line indent of 4 and a left indent of 2
            // the shift is (6 - 2) / 2 = 2.
            if (lineCentre && j == 0)
                at.x += (std::max(0.0, indent.firstLineIndent + indent.leftIndent)
                         - std::max(0.0, indent.leftIndent))
                        / 2.0;
            paragraph.lines[j].getFragments(at, lineCentre, lineRight, j == 0, fragments, 0, w,
                                            worldDraw);
        }
    }
    // Nothing follows the last fragment, so its break flag is cleared; explodeFragments would
    // otherwise report a line break to its callback.
    if (!fragments.isEmpty())
        fragments.last().isLineBreak = false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// World draw

bool KtDbMTextImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    if (!worldDraw)
        return false;
    // Notes whether the text belongs to a table's anonymous block, whose name starts with *T. This
    // is looked up just while no fragments are cached, and the flag is set here but not cleared.
    if (!hasFragments() && !ownerId().isNull()) {
        KtDbObjectPointer<KtDbBlockTableRecord> owner(ownerId(), KtDb::kForRead);
        if (owner.openStatus() == Tavo::eOk && owner.object()) {
            KtString name;
            if (owner->getName(name) == Tavo::eOk && name.length() >= 2 && name.kwszPtr()[0] == L'*'
                && name.kwszPtr()[1] == L'T')
                m_tableOwner = 1;
        }
    }
    // An ordinary draw lays the text out afresh, so changes of style or context show up. Exploding
    // reuses the cached fragments unless the text has fields; then it lays out the stored contents
    // instead of the field code.
    if (worldDraw->regenType() != kKtGiForExplode) {
        dropFragments();
    } else if (hasFields()) {
        dropFragments();
        m_layoutStoredContents = true;
    }
    KtGiTextStyle style;
    (void)fromKtDbTextStyle(style, textStyleId());

    KtFontServices *services = KtFontServices::registered();
    // The flag for stored contents is meant for this one draw, so it is reset on this early exit
    // as well as at the end. A new exit would have to do the same.
    if (!services) {
        m_layoutStoredContents = false;
        return false;
    }
    // The font services are given the address of a local style. It must be taken back after
    // drawing and before this method returns, or they would keep a pointer to a destroyed object.
    services->setDefaultTextstyle(&style);
    drawMText(worldDraw, true);
    services->setDefaultTextstyle(nullptr);
    m_layoutStoredContents = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Layout and draw

void KtDbMTextImp::drawMText(KtGiWorldDraw *worldDraw, bool draw) const
{
    if (!worldDraw || worldDraw->regenAbort())
        return;
    auto *self = const_cast<KtDbMTextImp *>(this);
    // Layout runs just when the cache is empty; otherwise the method goes straight to drawing.
    // Whoever changes a property that affects layout must therefore drop the fragments first.
    if (!hasFragments()) {
        TextProps base;
        (void)fromKtDbTextStyle(base, textStyleId());
        KtDbDatabase *db = drawDatabase(worldDraw);
        (void)base.imp()->loadStyleRec(db ? db : database());
        const bool vertical = drawIsVerticalFlow(m_flowDirection, base.isVertical());
        // Upside-down and backward settings of the style do not apply to multiline text. Vertical
        // is overwritten too, since the flow direction may overrule the style.
        base.setUpsideDown(false);
        base.setBackward(false);
        base.setVertical(vertical);
        base.color = worldDraw->subEntityTraits().trueColor();
        base.setTextSize(m_textHeight);
        base.wordText = nullptr;
        base.wordLength = 0;

        // Layout works on a copy because it replaces data on the way: the contents by the field
        // code, and the width by the column width. Just the measured results are copied back
        // below, so the stored contents and width stay as they were.
        KtMTextRendererData copy = *this;
        copy.m_fieldMarkers = 0;
        if (!m_layoutStoredContents) {
            // If a leader implementation is set, the field code is taken from it. The marker flag
            // is raised just when a code was obtained, and it then switches on field parsing and
            // the field boxes.
            const KtDbImpObject *source = GetMLeaderImpl() ? GetMLeaderImpl() : this;
            KtString code;
            // A field whose code cannot be given (no field evaluator) leaves the contents.
            if (source->GetFieldCode(code, kDrawFieldCodeForm) && !code.isEmpty()) {
                copy.m_contents = code;
                copy.m_fieldMarkers = 1;
            }
        }
        PvVector<KtMTextFragmentData> laidOut;
        if (vertical)
            drawVMText(worldDraw, copy, &base, false, laidOut);
        else
            drawHMText(worldDraw, copy, &base, false, laidOut);
        self->m_extentsHeight = copy.m_extentsHeight;
        self->m_extentsWidth = copy.m_extentsWidth;
        self->m_lineWidth = copy.m_lineWidth;
        self->m_ascent = copy.m_ascent;
        self->m_descent = copy.m_descent;
        self->m_vertical = vertical ? 1 : 0;
        if (copy.m_fieldMarkers)
            processFields(worldDraw, laidOut);
        m_fragments = laidOut;
    }
    // With draw false the call stops here, having done no more than bring the fragments and
    // extents up to date.
    if (!draw)
        return;

    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    // The background goes out before the fragments, so the text lies on top of it. Colour and fill
    // type of the traits are changed for this and not restored.
    if (m_backgroundFlags & kBackgroundFill) {
        KtCmColor colour = m_backgroundColor;
        if (m_backgroundFlags & kBackgroundUseColor) {
            colour = KtCmColor();
            (void)colour.setColorMethod(KtCmEntityColor::kNone);
        }
        traits.setFillType(kKtGiFillAlways);
        traits.setTrueColor(colour.entityColor());
        // A text laid out in columns is masked column by column, each to its own height.
        std::vector<std::array<KtGePoint3d, 4>> boxes;
        // The same test as in drawHMText, with vertical text ruled out in addition. The two must
        // agree, or the masks would not match the columns that were laid out.
        const bool columned = !m_vertical
                              && (m_columnType == KtDbMText::kStaticColumns
                                  || m_columnType == KtDbMText::kDynamicColumns)
                              && !drawIsZero(m_columnWidth) && m_columnWidth > 0.0;
        if (columned) {
            DrawColumns columns;
            columns.type = m_columnType;
            columns.autoHeight = m_columnAutoHeight;
            columns.count = m_columnCount;
            columns.gutter = std::max(0.0, m_columnGutter);
            columns.heights = &m_columnHeights;
            const double w = m_columnWidth;
            // Recovers the number of columns from the laid out width, since the layout does not
            // store it. A width of 130 with columns of 40 and a gutter of 5 gives 135 / 45 = 3;
            // rounding absorbs small floating point errors.
            const int n = std::max(1, static_cast<int>(std::lround((m_extentsWidth + columns.gutter)
                                                                   / (w + columns.gutter))));
            KtGePoint3d whole[4];
            drawBoxCorners(*this, m_extentsWidth, m_extentsHeight, whole);
            const KtGeMatrix3d placement = drawPlacement(*this);
            for (int k = 0; k < n; ++k) {
                // k counts positions from the left, while c is the column's place in reading
                // order. Heights are stored in reading order, so reversed flow has to look them up
                // with c.
                const int c = m_columnFlowReversed ? n - 1 - k : k;
                double height = drawColumnHeight(columns, *this, c);
                // A column without a height limit is masked over the whole height of the text box.
                if (height < 0.0)
                    height = m_extentsHeight;
                const double left = whole[0].x + k * (w + columns.gutter);
                const double top = whole[0].y;
                const double z = whole[0].z;
                boxes.push_back({placement * KtGePoint3d(left, top, z),
                                 placement * KtGePoint3d(left + w, top, z),
                                 placement * KtGePoint3d(left, top - height, z),
                                 placement * KtGePoint3d(left + w, top - height, z)});
            }
        } else {
            KtArray<KtGePoint3d> bounds;
            (void)getBoundingPoints(bounds);
            boxes.push_back({bounds[0], bounds[1], bounds[2], bounds[3]});
        }
        const double s = m_backgroundScaleFactor;
        double f = s;

        enum { kPlain, kWidenLeft, kRaiseTop } mode = kPlain;

        // Negative factors select a mode as well as a size: -1.1 and -1.25 widen the mask to the
        // left, -2.2 and -2.5 raise its top, with factors 1.1 and 1.25 in each pair. A different
        // negative value means a plain mask at 1.25. Positive factors are used as they are.
        if (s < 0.0) {
            f = 1.25;
            if (std::fabs(s + 1.1) <= kDrawTol) {
                f = 1.1;
                mode = kWidenLeft;
            } else if (std::fabs(s + 1.25) <= kDrawTol) {
                mode = kWidenLeft;
            } else if (std::fabs(s + 2.2) <= kDrawTol) {
                f = 1.1;
                mode = kRaiseTop;
            } else if (std::fabs(s + 2.5) <= kDrawTol) {
                mode = kRaiseTop;
            }
        }
        // The margin depends on the text height and not on the box: factor 1.5 with text height 2
        // gives 1 on each side, however large the text is. A factor of 1 gives no margin.
        const double e = (f - 1.0) * m_textHeight;
        const KtGeVector3d d = m_direction;
        for (const std::array<KtGePoint3d, 4> &box : boxes) {
            // The upward direction comes from the left edge of the box. A box of no height has no
            // such direction, and normalising a zero vector would fail, so it is then derived from
            // normal and direction.
            KtGeVector3d u = box[0] - box[2];
            if (u.length() > kDrawTol)
                u = u.normal();
            else
                u = m_normal.crossProduct(d).normal();
            // Rearranges the corners into the order round the box: top left, bottom left, bottom
            // right, top right. Entries 0 and 1 are thus the left side that widening moves, and 0
            // and 3 are the top that raising moves.
            KtGePoint3d mask[5] = {box[0] + e * u - e * d, box[2] - e * u - e * d,
                                   box[3] - e * u + e * d, box[1] + e * u + e * d, KtGePoint3d()};
            if (mode == kWidenLeft) {
                mask[0] -= 1.8 * m_textHeight * d;
                mask[1] -= 1.8 * m_textHeight * d;
            } else if (mode == kRaiseTop) {
                mask[0] += 0.8 * m_textHeight * u;
                mask[3] += 0.8 * m_textHeight * u;
            }
            // Repeats the first point to close the outline. polygon takes the first four points
            // and closes by itself; polyline needs the fifth.
            mask[4] = mask[0];
            (void)worldDraw->geometry().polygon(4, mask);
            if (static_cast<int>(worldDraw->regenType()) == kDrawRenderRegen)
                (void)worldDraw->geometry().polyline(5, mask, nullptr, -1);
        }
        // When measuring extents, the masks alone stand for the text and the fragments are not
        // drawn.
        if (worldDraw->regenType() == kKtGiForExtents)
            return;
    }
    traits.setFillType(kKtGiFillAlways);
    drawFragments(worldDraw->geometry(), worldDraw, m_fragments);
}

// Lays out and draws data supplied by the caller, without touching the cached fragments. The
// measured results go straight into data, which the layout may also change, for example its width
// in column text. Pass a copy if the original has to survive.
void KtDbMTextImp::drawMText(KtGiWorldDraw *worldDraw, KtMTextRendererData &data,
                             KtDbObjectId styleId, bool plain,
                             PvVector<KtMTextFragmentData> *fragments, bool draw) const
{
    if (!worldDraw)
        return;
    PvVector<KtMTextFragmentData> local;
    PvVector<KtMTextFragmentData> &out = fragments ? *fragments : local;
    KtDbDatabase *db = drawDatabase(worldDraw);
    // Fragments the caller passes in are drawn as they are. Layout runs just for an empty list, so
    // one list can be laid out once and drawn again later.
    if (out.isEmpty()) {
        TextProps base;
        (void)fromKtDbTextStyle(base, styleId);
        (void)base.imp()->loadStyleRec(db ? db : database());
        const bool vertical = drawIsVerticalFlow(data.m_flowDirection, base.isVertical());
        base.setUpsideDown(false);
        base.setBackward(false);
        base.setVertical(vertical);
        base.color = worldDraw->subEntityTraits().trueColor();
        base.setTextSize(data.m_textHeight);
        base.wordText = nullptr;
        base.wordLength = 0;
        if (vertical) {
            drawVMText(worldDraw, data, &base, plain, out);
        } else {
            drawHMText(worldDraw, data, &base, plain, out);
            // Field boxes of the horizontal text, measured on their text without trailing
            // blanks and sheared by the base run's obliquing angle.
            const KtGeVector3d yAxis = data.m_normal.crossProduct(data.m_direction).normal();
            // The angle is held between 0 and a full turn, so a slant to the left appears close to
            // a full turn: 6.02 stands for about -0.26. The second half of the test accepts these,
            // and the tangent is the same for both forms.
            const double phi = base.obliquingAngle();
            const bool sheared =
                    !drawIsZero(phi)
                    && (phi < kKtDbTextShearLimit || kKtDbTextTwoPi - phi < kKtDbTextShearLimit);
            for (KtMTextFragmentData &fragment : out) {
                if (fragment.isTab || fragment.text.isEmpty() || !fragment.isField)
                    continue;
                // Measures with an extents draw of its own, so that nothing reaches the caller's
                // draw while sizes are being taken.
                KtGiWorldDrawForExtent measurer;
                measurer.setDatabase(db);
                std::wstring text = fragment.text.kwszPtr();
                while (!text.empty() && text.back() == L' ')
                    text.pop_back();
                KtGePoint3d lo;
                KtGePoint3d hi;
                KtGePoint3d end;
                (void)measurer.textExtentsBox(fragment, text.c_str(), static_cast<int>(text.size()),
                                              4, lo, hi, &end);
                // The box starts at the insertion point, or further left if the ink does, and ends
                // where the next character would begin rather than at the last ink.
                lo.x = std::min(lo.x, 0.0);
                hi.x = end.x;
                drawFieldBoxHeight(fragment, false, lo, hi,
                                   [&](const wchar_t *t, int n, KtGePoint3d &a, KtGePoint3d &b) {
                                       (void)measurer.textExtentsBox(fragment, t, n, 4, a, b);
                                   });
                drawSetFieldBox(fragment, lo, hi, sheared ? phi : 0.0, data.m_direction, yAxis,
                                data.m_normal);
            }
        }
        data.m_vertical = vertical ? 1 : 0;
    }
    if (!draw)
        return;
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    KtGiWorldGeometry &geometry = worldDraw->geometry();
    const bool boxes = worldDraw->regenType() != kKtGiForExtents && db != nullptr;
    for (KtMTextFragmentData &fragment : out) {
        if (!fragment.isTab && !fragment.text.isEmpty()) {
            if (boxes && fragment.isField && fragment.points.length() == 4
                && drawFieldDisplay() != 0) {
                KtCmEntityColor grey;
                (void)grey.setRGB(192, 192, 192);
                traits.setTrueColor(grey);
                // The fill type is restored after the box because later output depends on it. The
                // grey colour needs no restoring, since the fragment's own colour is set next.
                const KtGiFillType fill = traits.fillType();
                traits.setFillType(kKtGiFillAlways);
                (void)geometry.polygon(4, fragment.points.asArrayPtr());
                traits.setFillType(fill);
            }
            traits.setTrueColor(fragment.color);
            (void)geometry.text(fragment.position, data.m_normal, data.m_direction,
                                fragment.text.kwszPtr(), fragment.text.length(), true, fragment);
        }
        // Stands outside the test for text, so a tab or an empty fragment still gets its lines and
        // an underline runs on unbroken across a tab.
        const std::pair<bool, std::pair<KtGePoint3d, KtGePoint3d>> lines[3] = {
                {fragment.hasUnderline, {fragment.underlineStart, fragment.underlineEnd}},
                {fragment.hasOverline, {fragment.overlineStart, fragment.overlineEnd}},
                {fragment.hasStrike, {fragment.strikeStart, fragment.strikeEnd}}};
        for (const auto &line : lines) {
            if (!line.first)
                continue;
            const KtGePoint3d ends[2] = {line.second.first, line.second.second};
            (void)geometry.polyline(2, ends, nullptr, -1);
        }
    }
}

// Parses the contents into runs, breaks them into paragraphs and lines, measures these and then
// positions the fragments. The closing transform touches everything in fragments, so the list has
// to be empty on entry; both callers see to that.
void KtDbMTextImp::drawHMText(KtGiWorldDraw *worldDraw, KtMTextRendererData &data, TextProps *base,
                              bool plain, PvVector<KtMTextFragmentData> &fragments) const
{
    KtList<TextProps> runs;
    std::stack<TextProps> styles;
    styles.push(*base);
    PvVector<KtTextIndent> indents;
    PvVector<KtMTextParagraph> paragraphs;
    KtDbDatabase *db = drawDatabase(worldDraw);
    // The drawing's code page, so escapes and big-font words read alike on every machine.
    const code_page_id codePage = KtMTextIterator::drawingCodePage(db ? db : database());
    // The parser works on a raw pointer into this string, so the string must stay alive and
    // unchanged as long as the parser and its runs are in use.
    const std::wstring contents = data.m_contents.kwszPtr() ? data.m_contents.kwszPtr() : L"";
    KtMTextIterator parser(contents.c_str(), -1, codePage, db, base->imp()->getFont(),
                           base->imp()->getBigFont());
    parser.database = db;
    parser.fieldsEnabled = data.m_fieldMarkers != 0;
    parser.baseHeight = data.m_textHeight;
    (void)parser.process(runs, styles, indents, plain, true, false);

    // The column settings come from this object and not from data. A caller that passes its own
    // data still gets the columns of this text.
    DrawColumns columns;
    columns.type = m_columnType;
    columns.autoHeight = m_columnAutoHeight;
    columns.count = m_columnCount;
    columns.reversed = m_columnFlowReversed;
    columns.gutter = std::max(0.0, m_columnGutter);
    columns.heights = &m_columnHeights;
    const bool columned = (columns.type == KtDbMText::kStaticColumns
                           || columns.type == KtDbMText::kDynamicColumns)
                          && !drawIsZero(m_columnWidth) && m_columnWidth > 0.0;
    // Lines break at the column width: the reference width is the frame of the first column.
    if (columned)
        data.m_width = m_columnWidth;

    getParagraphs(worldDraw, db, data, runs, indents, paragraphs);

    // Columns have their own measuring and attachment rules, so this branch sets the extents
    // itself, places its fragments and returns before the plain layout.
    if (columned) {
        drawColumnLayout(worldDraw, data, columns, paragraphs, fragments);
        const KtGeMatrix3d placement = drawPlacement(data);
        if (!placement.isEqualTo(KtGeMatrix3d::kIdentity))
            for (KtMTextFragmentData &fragment : fragments)
                fragment.tranformBy(placement);
        return;
    }

    // The first loop just measures. The total height has to be known before the top can be derived
    // from a middle or bottom attachment.
    const double h = data.m_textHeight;
    double height = 0.0;
    double widest = 0.0;
    double m = 0.0;
    double ascent = 0.0;
    const KtMTextLine *previous = nullptr;
    bool first = true;
    for (int i = 0; i < paragraphs.length(); ++i) {
        if (worldDraw && worldDraw->regenAbort())
            return;
        KtMTextParagraph &paragraph = paragraphs[i];
        const KtTextIndent &indent = paragraph.indent;
        if (indent.hasSpacing)
            height += indent.spaceBefore;
        for (int j = 0; j < paragraph.lines.length(); ++j) {
            KtMTextLine &line = paragraph.lines[j];
            // Each line is measured relative to the one before it, so the lines must be visited in
            // order and previous must carry over from one paragraph to the next.
            line.calcLineParam(first, data, previous, indent, true);
            if (first)
                ascent = line.maxAscent;
            first = false;
            widest = std::max(widest, line.width);
            // After the loop this holds the lowest point of the last line, which gives the descent
            // and the bottom edge of the box.
            m = line.minY;
            height += line.lineSpace;
            previous = &line;
        }
        // A one-line paragraph with multiple spacing gets a correction: a third of the text
        // height, less the depth below the baseline. With h 3 and minY -0.5 the height grows by
        // 0.5.
        if (paragraph.lines.length() == 1 && indent.hasLineSpacing
            && indent.lineSpacingKind == KtTextIndent::kSpacingMultiple)
            height += std::min(0.0, m) + h / 3.0;
        // The space after the last paragraph is left out, so it does not enlarge the box or shift
        // text attached at its middle or bottom.
        if (indent.hasSpacing && i + 1 < paragraphs.length())
            height += indent.spaceAfter;
    }
    data.m_descent = std::fabs(m);
    // Closes the box below the last baseline. Spacing style 2 adds a fixed third of the text
    // height, 1 for a height of 3. Otherwise the real depth is added, so a minY of -0.6 adds 0.6.
    if (data.m_lineSpacingStyle == 2)
        height += h / 3.0;
    else
        height += std::max(0.0, -m);
    data.m_extentsWidth = widest;
    data.m_extentsHeight = height;
    data.m_ascent = ascent;

    int a = data.m_attachment;
    if (a < 1 || a > 9)
        a = 1;
    const KtGePoint3d &location = data.m_location;
    // With location y 20 and height 12, the top is 20 for attachments 1 to 3, 26 for 4 to 6 and 32
    // for 7 to 9.
    const double top = a >= 7   ? location.y + height
                       : a >= 4 ? location.y + height / 2.0
                                : location.y;
    const bool centre = a == 2 || a == 5 || a == 8;
    const bool right = a == 3 || a == 6 || a == 9;
    KtGePoint3d point(location.x, top, location.z);
    for (int i = 0; i < paragraphs.length(); ++i) {
        // Only x is set back for each paragraph. y is left alone, because the next paragraph
        // continues below the one before.
        point.x = location.x;
        paragraphs[i].getFragments(point, centre, right, data.m_width, fragments, worldDraw);
    }
    if (!fragments.isEmpty())
        fragments.last().isLineBreak = false;

    const KtGeMatrix3d placement = drawPlacement(data);
    if (!placement.isEqualTo(KtGeMatrix3d::kIdentity))
        for (KtMTextFragmentData &fragment : fragments)
            fragment.tranformBy(placement);
}

// ---------------------------------------------------------------------------------------------
// Vertical layout

void KtDbMTextImp::drawVMText(KtGiWorldDraw *worldDraw, KtMTextRendererData &data, TextProps *base,
                              bool plain, PvVector<KtMTextFragmentData> &fragments) const
{
    // Non-breaking symbols are replaced before parsing, and the parser then reads from the local
    // copy. As in the horizontal layout, that copy must outlive the runs, whose text is read again
    // when the fragments are built.
    const KtString prepared = replaceNonBreakSymbol(data.m_contents);
    const std::wstring contents = prepared.kwszPtr() ? prepared.kwszPtr() : L"";
    KtList<TextProps> list;
    std::stack<TextProps> styles;
    styles.push(*base);
    PvVector<KtTextIndent> indents;
    KtDbDatabase *db = drawDatabase(worldDraw);
    const code_page_id codePage = KtMTextIterator::drawingCodePage(db ? db : database());
    KtMTextIterator parser(contents.c_str(), -1, codePage, db, base->imp()->getFont(),
                           base->imp()->getBigFont());
    parser.database = db;
    parser.fieldsEnabled = data.m_fieldMarkers != 0;
    parser.baseHeight = data.m_textHeight;
    (void)parser.process(list, styles, indents, plain, true, false);

    // Pointers into the list allow stepping back by index and marking earlier runs. The list must
    // not be changed while they are in use.
    std::vector<TextProps *> runs;
    for (TextProps &run : list)
        runs.push_back(&run);

    const double textHeight = data.m_textHeight;
    const double w = data.m_width;
    // In vertical text the width limits the length of a column. It takes effect above a tenth of
    // the text height: with height 2.5, a width of 0.2 means no wrapping.
    const bool wrapping = w * 10.0 > textHeight;
    const bool shapeBase = ktdbTextIsShapeFont(*base);

    // Reuses the line statistics with turned meaning: width is the length down the column,
    // maxTextSize its thickness across, and lineSpace the distance to the next column.
    struct Column
    {
        LineStats stats;
        std::size_t firstRun = 0;
    };

    std::vector<Column> columns;
    // With text height 3, breadth 3, thickness 2 and length 10, style 1 gives 2 + 1 + 1 = 4. A
    // column thicker than it is long, say thickness 4 and length 2, gives 0 + 4 + 3 = 7. The other
    // style gives 6 whatever the characters are. The spacing factor then scales the result.
    auto advanceOf = [&](double thickness, double breadth, double length) {
        double value = 0.0;
        if (data.m_lineSpacingStyle == 1) {
            if (thickness <= length || drawIsZero(length))
                value = 2.0 * textHeight / 3.0 + breadth / 3.0 + thickness / 2.0;
            else
                value = (breadth - textHeight) / 3.0 + thickness + textHeight;
        } else {
            value = 2.0 * textHeight;
        }
        return value * data.m_lineSpacingFactor;
    };
    auto addColumn = [&](double length, double thickness, double breadth, std::size_t from) {
        Column column;
        column.stats.width = length;
        column.stats.maxTextSize = thickness;
        column.stats.lineSpace = advanceOf(thickness, breadth, length);
        column.firstRun = from;
        columns.push_back(column);
    };

    // State of the column being filled: n counts its text runs, a is the length so far, t the
    // blank space after the last run, h and breadth the largest sizes met. cut tells that the last
    // column ended by overflow and not by a break.
    int n = 0;
    double a = 0.0;
    double t = 0.0;
    double h = 0.0;
    double breadth = 0.0;
    bool cut = false;
    std::size_t columnStart = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        TextProps &r = *runs[i];
        const bool isBreak = !r.isHasText() && (r.isLineBreak || r.isParagraphEnd);
        r.calculateSize(worldDraw, db, true);
        // An exact fit counts as overflow: with w 10 and 7 already used, a run of 3 starts a new
        // column. The run must be measured first, which is why calculateSize comes before this.
        const bool overflows = wrapping && w > textHeight / 10.0 && w <= a + r.inkWidth;
        if (overflows || isBreak) {
            if (n == 0) {
                // A run too long for a whole column has just ended its own column, and now a break
                // follows. Clearing the run's flag lets the break end that same column, so no
                // empty one appears between them.
                if (cut && isBreak) {
                    if (i > 0)
                        runs[i - 1]->isLineBreak = false;
                } else {
                    double thick = r.getActualHeight(true);
                    double wide = r.textSize() * r.imp()->xScale();
                    // A break has no characters to measure, so an empty column takes the text
                    // height as its thickness and keeps its room in the layout.
                    if (drawIsZero(thick)) {
                        wide += textHeight / 2.0;
                        thick = textHeight;
                    }
                    addColumn(r.inkWidth, thick, wide, i);
                    r.setAsLineBreak();
                    if (!isBreak)
                        cut = true;
                }
                columnStart = i + 1;
            } else {
                // Blanks at the end of a column do not count towards its length, so they do not
                // shift middle or bottom attached text.
                addColumn(a - t, h, breadth, columnStart);
                if (!isBreak) {
                    cut = true;
                    // The second pass splits columns where it finds break flags, so the cut has to
                    // be marked on the last run that fitted. Without it, the runs and the list of
                    // columns would drift apart.
                    runs[i - 1]->setAsLineBreak();
                    columnStart = i;
                    // i is at least 1 here, because n > 0 means an earlier run was taken. On the
                    // second visit n is 0, so a run that is still too long gets a column of its
                    // own and the loop moves on.
                    --i; // the run starts the next column
                } else {
                    columnStart = i + 1;
                }
            }
            n = 0;
            a = 0.0;
            h = 0.0;
            breadth = 0.0;
            t = 0.0;
            continue;
        }
        h = std::max(h, r.getActualHeight(true));
        breadth = std::max(breadth, r.textSize() * r.imp()->xScale());
        if (r.isHasText()) {
            a += r.width;
            ++n;
            t = shapeBase ? r.width - r.inkWidth : r.trailingSpaceWidth;
        }
        cut = false;
    }
    // The last column usually ends with the text rather than with a break, so it is added here.
    if (n > 0)
        addColumn(a - t, h, breadth, columnStart);
    if (columns.empty())
        return;

    double x = 0.0;
    double y = 0.0;
    for (const Column &column : columns) {
        x += column.stats.lineSpace;
        y = std::max(y, column.stats.width);
    }
    // After the last column no advance is needed, just its own thickness. Three advances of 4 and
    // a last thickness of 2 give 12 - 4 + 2 = 10.
    x = x - columns.back().stats.lineSpace + columns.back().stats.maxTextSize;
    data.m_extentsWidth = x;
    data.m_extentsHeight = y;

    int attachment = data.m_attachment;
    if (attachment < 1 || attachment > 9)
        attachment = 1;
    const KtGePoint3d &location = data.m_location;
    const int columnOfAttachment = (attachment - 1) % 3;
    const int rowOfAttachment = (attachment - 1) / 3;
    double left = location.x - x * columnOfAttachment / 2.0;
    const KtGeMatrix3d placement = drawPlacement(data);

    KtMTextFragmentData current;
    bool pendingParagraph = false;
    std::size_t next = 0;
    bool firstColumn = true;
    // The second pass goes through the runs once, with next running on from column to column. It
    // ends at the same breaks the first pass set or found, which keeps the runs in step with
    // columns[c].
    for (std::size_t c = 0; c < columns.size() && next < runs.size(); ++c) {
        if (!firstColumn)
            left += columns[c - 1].stats.lineSpace;
        firstColumn = false;
        double curX = left;
        // Each column is attached by its own length and not by the longest one. In the middle row
        // a column of length 6 starts 3 above the location, so shorter columns are centred one by
        // one.
        double py = location.y + columns[c].stats.width * rowOfAttachment / 2.0;
        double d = 0.0;
        bool firstRun = true;
        bool endedOnBreak = false;
        while (next < runs.size()) {
            TextProps &r = *runs[next++];
            // The paragraph mark itself makes no text. It ends the current fragment, and the first
            // fragment after it is marked as a paragraph end through pendingParagraph.
            if (!r.isHasText() && r.isParagraphEnd) {
                current.isLineBreak = true;
                if (firstRun)
                    current.position.set(curX, py, location.z);
                pendingParagraph = true;
                endedOnBreak = true;
                break;
            }
            double rx = left - r.leftBearing;
            // Runs of unchanged format share one edge, so the larger of both x values wins. The
            // first run and a run with a new format start again from their own left bearing.
            if (!firstRun && !r.formatChanged)
                rx = std::max(curX, rx);
            else
                py -= d;
            if (r.isStacked)
                py -= r.width;
            r.position.set(rx, py, location.z);
            curX = rx;
            py += r.endX;
            d = r.isStacked ? 0.0 : r.boxMax.y;
            // A format change closes the current fragment. A transformed copy is stored, while
            // current stays in the untransformed layout frame in which the remaining runs are
            // positioned.
            if (r.formatChanged && !firstRun) {
                KtMTextFragmentData done = current;
                done.tranformBy(placement);
                fragments.push_back(done);
            }
            if (firstRun || r.formatChanged) {
                if (!r.isStacked) {
                    current = r;
                    current.isParagraphEnd = pendingParagraph;
                    const int len = drawRunLength(r);
                    current.text = KtString(
                            len > 0 ? std::wstring(r.wordText, static_cast<std::size_t>(len))
                                              .c_str()
                                    : L"");
                } else {
                    KtMTextFragmentData upper;
                    KtMTextFragmentData lower;
                    r.getStackedFragments(upper, lower);
                    if (current.text.isEmpty()) {
                        current = upper;
                        current.isParagraphEnd = pendingParagraph;
                    } else {
                        upper.isParagraphEnd = pendingParagraph;
                        upper.tranformBy(placement);
                        fragments.push_back(upper);
                        current = lower;
                    }
                }
                pendingParagraph = false;
            } else {
                const int len = drawRunLength(r);
                if (len > 0) {
                    // A run of the same format extends the current fragment instead of starting
                    // another, so a column in one format comes out as one piece of text.
                    std::wstring joined = current.text.kwszPtr() ? current.text.kwszPtr() : L"";
                    joined.append(r.wordText, static_cast<std::size_t>(len));
                    current.text = KtString(joined.c_str());
                }
                current.position.x = curX;
            }
            firstRun = false;
            if (r.isLineBreak) {
                current.isLineBreak = true;
                endedOnBreak = true;
                break;
            }
        }
        // Measured when the column is complete, since the text may have grown with every run added
        // to it.
        current.calculateExtents(worldDraw, db);
        KtMTextFragmentData done = current;
        done.tranformBy(placement);
        fragments.push_back(done);
        // Takes over the format of the coming run, so that a column holding no text still yields a
        // fragment with a font and size.
        if (endedOnBreak && next < runs.size())
            current = *runs[next];
    }
}

// ---------------------------------------------------------------------------------------------
// Field boxes and drawing the fragments

void KtDbMTextImp::processFields(KtGiCommonDraw *draw,
                                 PvVector<KtMTextFragmentData> &fragments) const
{
    // Computes the grey field boxes after the layout has been placed. The fragment positions are
    // already in the text plane, so the axes here have to be the placed ones, built from normal
    // and direction.
    if (!drawDatabase(draw))
        return;
    const KtGeVector3d yAxis = m_normal.crossProduct(m_direction).normal();
    for (KtMTextFragmentData &fragment : fragments) {
        if (fragment.isTab || fragment.text.isEmpty() || !fragment.isField)
            continue;
        KtGePoint3d lo;
        KtGePoint3d hi;
        KtGePoint3d end;
        (void)fragment.imp()->textExtentsBox(fragment.text.kwszPtr(), -1, 4, lo, hi,
                                             getMtextExtentWorldDraw(), &end);
        const bool shape = ktdbTextIsShapeFont(fragment);
        const bool vertical = fragment.isVertical();
        // A vertical shape font runs downwards from its origin: the top is kept at or below 0 and
        // the bottom is the end point. Other text runs along x and is limited there instead.
        if (shape && vertical) {
            hi.y = std::min(hi.y, 0.0);
            lo.y = end.y;
        } else {
            lo.x = std::min(lo.x, 0.0);
            hi.x = end.x;
        }
        drawFieldBoxHeight(fragment, vertical, lo, hi,
                           [&](const wchar_t *text, int length, KtGePoint3d &a, KtGePoint3d &b) {
                               (void)fragment.imp()->textExtentsBox(text, length, 4, a, b,
                                                                    getMtextExtentWorldDraw());
                           });
        const double phi = fragment.obliquingAngle();
        const bool sheared =
                !drawIsZero(phi)
                && (phi <= kKtDbTextShearLimit || kKtDbTextTwoPi - phi <= kKtDbTextShearLimit);
        drawSetFieldBox(fragment, lo, hi, sheared ? phi : 0.0, m_direction, yAxis, m_normal);
    }
}

void KtDbMTextImp::drawFragments(KtGiGeometry &geometry, KtGiCommonDraw *draw,
                                 PvVector<KtMTextFragmentData> &fragments) const
{
    KtDbDatabase *db = drawDatabase(draw);
    KtGiTextStyle base;
    (void)fromKtDbTextStyle(base, textStyleId());
    const bool quick = db ? db->qtextmode() : false;
    if (fragments.isEmpty())
        return;
    KtGiContext *context = draw->context();
    // Field boxes are an aid on screen: they must not enlarge the extents and do not appear on a
    // plot.
    const bool boxes =
            draw->regenType() != kKtGiForExtents && !(context && context->isPlotGeneration());
    const bool explode = draw->regenType() == kKtGiForExplode;
    // When exploding or in quick text mode, underline and overline travel as flags of the text
    // style. Drawing them as separate lines as well would double them.
    const bool carried = explode || quick;
    bool separate = false;
    KtGiSubEntityTraits &traits = draw->subEntityTraits();
    for (KtMTextFragmentData &fragment : fragments) {
        if (draw->regenAbort())
            break;
        if (!fragment.isTab && !fragment.text.isEmpty()) {
            if (boxes && fragment.isField && db && fragment.points.length() == 4
                && drawFieldDisplay() == 1) {
                KtCmEntityColor grey;
                (void)grey.setRGB(192, 192, 192);
                traits.setTrueColor(grey);
                const KtGiFillType fill = traits.fillType();
                traits.setFillType(kKtGiFillAlways);
                (void)geometry.polygon(4, fragment.points.asArrayPtr());
                traits.setFillType(fill);
            }
            traits.setTrueColor(fragment.color);
            if (quick) {
                // Writes the flags into the fragment itself, because the fragment is also the text
                // style passed to geometry.text below.
                fragment.setUnderlined(fragment.hasUnderline);
                fragment.setOverlined(fragment.hasOverline);
                fragment.setStrikethrough(fragment.hasStrike);
            }
            const KtGiTextStyle *style = &fragment;
            KtGiTextStyle exploded;
            // Starts from the text's own style, so an exploded piece keeps that style, and takes
            // over the size, width factor and slant of the fragment. Upside-down and backward are
            // switched off here as they were for layout.
            if (explode) {
                exploded = base;
                exploded.setUpsideDown(false);
                exploded.setBackward(false);
                exploded.setVertical(m_vertical != 0);
                exploded.setTextSize(fragment.textSize());
                exploded.setXScale(fragment.xScale());
                exploded.setObliquingAngle(fragment.obliquingAngle());
                // The parts of a stacked fraction do not carry line flags; separate makes their
                // lines come out as geometry further down. It is set when exploded text is drawn,
                // so a tab keeps the value of the fragment before it.
                if (fragment.isStackTop || fragment.isStackBottom) {
                    separate = true;
                    exploded.setUnderlined(false);
                    exploded.setOverlined(false);
                    exploded.setStrikethrough(false);
                } else {
                    separate = false;
                    exploded.setUnderlined(fragment.hasUnderline);
                    exploded.setOverlined(fragment.hasOverline);
                    exploded.setStrikethrough(fragment.hasStrike);
                }
                style = &exploded;
            }
            (void)geometry.text(fragment.position, m_normal, m_direction, fragment.text.kwszPtr(),
                                fragment.text.length(), true, *style);
        }
        if (!carried || separate) {
            if (fragment.hasUnderline) {
                const KtGePoint3d line[2] = {fragment.underlineStart, fragment.underlineEnd};
                (void)geometry.polyline(2, line, nullptr, -1);
            }
            if (fragment.hasOverline) {
                const KtGePoint3d line[2] = {fragment.overlineStart, fragment.overlineEnd};
                (void)geometry.polyline(2, line, nullptr, -1);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Text box and fragment export

Tavo::ErrorStatus KtDbMTextImp::getBoundingPoints(KtArray<KtGePoint3d> &points) const
{
    assertReadEnabled();
    bool vertical = false;
    const KtDbObjectId styleId = textStyleId();
    if (!styleId.isNull()) {
        KtDbObjectPointer<KtDbTextStyleTableRecord> style(styleId, KtDb::kForRead);
        if (style.openStatus() == Tavo::eOk && style.object())
            vertical = drawIsVerticalFlow(m_flowDirection, style->isVertical());
    }
    double g = 0.0;
    double h = 0.0;
    if (!vertical) {
        // A defined height or width takes priority. Layout runs just when one of them is 0, and a
        // text without any measured height still gets a box one text height tall.
        h = m_height;
        if (drawIsZero(h)) {
            (void)makeFragments();
            h = m_extentsHeight;
            if (drawIsZero(h))
                h = m_textHeight;
        }
        g = m_width;
        if (drawIsZero(g)) {
            (void)makeFragments();
            g = m_extentsWidth;
        }
    } else {
        (void)makeFragments();
        // In vertical text the stored width is the length of a column, so here it sets the height
        // of the box. The width of the box comes from the layout.
        h = drawIsZero(m_width) ? m_extentsHeight : m_width;
        g = m_extentsWidth;
    }
    KtGePoint3d corners[4];
    drawBoxCorners(*this, g, h, corners);
    const KtGeMatrix3d placement = drawPlacement(*this);
    points.setLogicalLength(4);
    for (int i = 0; i < 4; ++i)
        points[i] = placement * corners[i];
    return Tavo::eOk;
}

// Uses the measured extents instead of the defined width and height, and starts no layout itself.
// The extents must therefore be up to date before the call.
Tavo::ErrorStatus KtDbMTextImp::getActualBoundingPoints(KtArray<KtGePoint3d> &points,
                                                        bool withBackground) const
{
    assertReadEnabled();
    KtGePoint3d corners[4];
    drawBoxCorners(*this, m_extentsWidth, m_extentsHeight, corners);
    if (withBackground) {
        // Grows the box before it is placed, while its sides still run along x and y. Factor 1.5
        // with text height 2 moves each side out by 1.
        const double e = (m_backgroundScaleFactor - 1.0) * m_textHeight;
        corners[0] += KtGeVector3d(-e, e, 0.0);
        corners[1] += KtGeVector3d(e, e, 0.0);
        corners[2] += KtGeVector3d(-e, -e, 0.0);
        corners[3] += KtGeVector3d(e, -e, 0.0);
    }
    const KtGeMatrix3d placement = drawPlacement(*this);
    points.setLogicalLength(4);
    for (int i = 0; i < 4; ++i)
        points[i] = placement * corners[i];
    return Tavo::eOk;
}

void KtDbMTextImp::explodeFragments(int (*callback)(KtDbMTextFragment *, void *), void *param,
                                    KtGiWorldDraw *worldDraw) const
{
    assertReadEnabled();
    (void)makeFragments(worldDraw);
    if (m_fragments.isEmpty() || !callback)
        return;
    // Measuring needs a draw even when the caller gives none, so the shared one for extents steps
    // in.
    KtGiWorldDraw *measure = worldDraw ? worldDraw : getMtextExtentWorldDraw();
    // Loops over a copy, so a callback that changes the text and thereby empties the cache does
    // not pull the fragments away from under the loop.
    const PvVector<KtMTextFragmentData> fragments = m_fragments;
    for (const KtMTextFragmentData &source : fragments) {
        KtMTextFragmentData fragment = source;
        fragment.calculateExtents(measure, database());
        const bool shape = ktdbTextIsShapeFont(fragment);
        // The file names are held in local strings until the callback has returned, because the
        // record is filled from their character pointers.
        const KtString fontFile = fragment.fileName() ? KtString(fragment.fileName()) : KtString();
        const KtString bigFontFile =
                fragment.bigFontFileName() ? KtString(fragment.bigFontFileName()) : KtString();
        KtDbMTextFragment record;
        record.location = fragment.position;
        record.text =
                fragment.isTab ? L"" : (fragment.text.kwszPtr() ? fragment.text.kwszPtr() : L"");
        // Shape fonts are described by their files, other fonts by typeface, bold and italic.
        // Where no typeface is known, the font file name stands in for it.
        record.font = shape && fontFile.kwszPtr() ? fontFile.kwszPtr() : L"";
        record.bigfont = shape && bigFontFile.kwszPtr() ? bigFontFile.kwszPtr() : L"";
        record.extentsWidth = fragment.extentWidth;
        record.extentsHeight = fragment.extentHeight;
        record.capsHeight = fragment.textSize();
        record.widthFactor = fragment.xScale();
        record.obliqueAngle = fragment.obliquingAngle();
        record.trackingFactor = fragment.trackingPercent();
        record.color = fragment.color.color();
        // One bit per property: an underlined upper part of a stack gives 1 + 4 = 5.
        record.flags = static_cast<std::uint8_t>(
                (fragment.isStackTop ? 1 : 0) | (fragment.isStackBottom ? 2 : 0)
                | (fragment.hasUnderline ? 4 : 0) | (fragment.hasOverline ? 8 : 0)
                | (fragment.hasStrike ? 16 : 0));
        record.underPoints[0] = fragment.underlineStart;
        record.underPoints[1] = fragment.underlineEnd;
        record.overPoints[0] = fragment.overlineStart;
        record.overPoints[1] = fragment.overlineEnd;
        record.strikePoints[0] = fragment.strikeStart;
        record.strikePoints[1] = fragment.strikeEnd;
        wchar_t *typeface = nullptr;
        if (!shape) {
            bool bold = false;
            bool italic = false;
            int charset = 0;
            int pitch = 0;
            static_cast<void>(fragment.font(typeface, bold, italic, charset, pitch));
            record.bold = bold;
            record.italic = italic;
            record.fontname = typeface && *typeface
                                      ? typeface
                                      : (fontFile.kwszPtr() ? fontFile.kwszPtr() : L"");
        }
        record.lineBreak = fragment.isLineBreak;
        const int answer = callback(&record, param);
        // The typeface buffer is released after the callback, which may still read it through the
        // record. The test for stopping comes after this, so an early end releases it as well.
        if (typeface) {
            void *buffer = typeface;
            ktutDelBuffer(buffer);
        }
        if (answer == 0)
            break;
    }
}

// Opens the record first to learn whether the id is usable: on failure its status is returned and
// style is left unchanged. The style itself is filled from the id, and a successful call returns
// the status of closing the record.
Tavo::ErrorStatus giFromDbTextStyle(const KtDbObjectId &id, KtGiTextStyle &style)
{
    KtDbObjectPointer<KtDbTextStyleTableRecord> record(id, KtDb::kForRead);
    if (record.openStatus() != Tavo::eOk)
        return record.openStatus();
    (void)fromKtDbTextStyle(style, id);
    (void)style.loadStyleRec();
    return record.close();
}
