// Multiline text: grips, snaps, transforms with mirroring, the plane, intersections,
// annotation-scale data and database defaults.

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbMTextImp.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectContextDataImp.h"
#include "KtDbObjectPointer.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxModuleGlobal.h"

#include <cmath>

namespace {

// Absolute tolerance with an inclusive bound, applied alike to box sizes, local coordinate
// differences and scale factors, so a scale of 1e-10 or less counts as zero.
constexpr double kMTextEditTol = 1e-10;
constexpr double kMTextEditPi = 3.141592653589793;

bool mtextEditZero(double value)
{
    return std::fabs(value) <= kMTextEditTol;
}

/// The text frame: local coordinates are the location plus offsets along the text's own axes.
KtGeMatrix3d mtextEditFrame(const KtGePoint3d &location, const KtGeVector3d &direction,
                            const KtGeVector3d &normal)
{
    // Only the direction is normalised. The normal is used as passed, so it has to be of unit
    // length and perpendicular to the direction for the frame to be free of scale and skew.
    const KtGeVector3d x = direction.normal();
    const KtGeVector3d y = normal.crossProduct(x);
    KtGeMatrix3d axes;
    axes.setCoordSystem(KtGePoint3d::kOrigin, x, y, normal);
    // Shifting to the origin, turning and shifting back keeps the location fixed, so local
    // coordinates stay in the neighbourhood of the location. With location (10,5,0), direction
    // (0,1,0) and normal Z, the local point (12,5,0) has offset 2 along the text and maps to
    // (10,7,0).
    return KtGeMatrix3d::translation(location.asVector()) * axes
           * KtGeMatrix3d::translation(-location.asVector());
}

/// Column 0 left, 1 centre, 2 right; row 0 top, 1 middle, 2 bottom (attachment 1..9).
int mtextEditColumn(int attachment)
{
    // Attachment 6 gives 5 % 3 = 2, the right column, and 5 / 3 = 1 in mtextEditRow, the middle
    // row. The value must already lie in 1..9: 0 would give column -1, so the callers check the
    // range first.
    return (attachment - 1) % 3;
}

int mtextEditRow(int attachment)
{
    return (attachment - 1) / 3;
}

/// The size change and location shift of dragging one corner, the opposite corner fixed.
struct MTextEditResize
{
    double dw = 0.0;
    double dh = 0.0;
    // How far the location moves, in local axes. mtextEditCornerResize leaves it at zero because
    // it depends on the attachment, which only the caller looks at.
    KtGeVector3d shift;
};

// Corners follow the order of getGripPoints: 0 top left, 1 top right, 2 bottom right, 3 bottom
// left. The drag d must be in the text's local axes, where moving a left corner to the right
// narrows the box. Corner 0 dragged by (3,2) gives dw = -3 and dh = 2.
MTextEditResize mtextEditCornerResize(int corner, const KtGeVector3d &d)
{
    MTextEditResize r;
    const bool left = corner == 0 || corner == 3;
    const bool top = corner == 0 || corner == 1;
    r.dw = left ? -d.x : d.x;
    r.dh = top ? d.y : -d.y;
    return r;
}

} // namespace

// The text style has to open for reading before the flow direction is looked at, so a text whose
// style is null, invalid or cannot be opened counts as horizontal whatever its flow direction is.
bool KtDbMTextImp::isVerticalText() const
{
    const KtDbObjectId styleId = textStyleId();
    if (styleId.isNull() || !styleId.isValid())
        return false;
    KtDbObjectPointer<KtDbTextStyleTableRecord> style(styleId, KtDb::kForRead);
    if (style.openStatus() != Tavo::eOk || !style.object())
        return false;
    const int flow = m_flowDirection;
    if (flow == 0 || flow == KtDbMText::kTtoB || flow == KtDbMText::kBtoT)
        return true;
    // Values from kByStyle upwards leave the decision to the style; the explicit vertical
    // directions were answered above, and what remains is horizontal.
    return flow >= KtDbMText::kByStyle && style->isVertical();
}

namespace {

/// The box extents along the text's X and Y axes, laying the text out where a size is missing.
void mtextEditBox(const KtDbMTextImp &text, bool vertical, double &wx, double &hy)
{
    // Horizontal text maps the stored width to X and the stored height to Y. A missing height is
    // taken from the layout, and if that is zero too, from the height of the characters, so one
    // line's worth of box remains. A missing width stays zero.
    if (!vertical) {
        wx = mtextEditZero(text.m_width) ? 0.0 : text.m_width;
        hy = text.m_height;
        if (mtextEditZero(hy)) {
            (void)text.makeFragments();
            hy = text.m_extentsHeight;
            if (mtextEditZero(hy))
                hy = text.m_textHeight;
        }
    } else {
        // Vertical text swaps the roles of the two fields: the stored height runs along X and the
        // stored width along Y. The layout fills in only the Y extent here, with no fallback to
        // the character height.
        wx = text.m_height;
        hy = text.m_width;
        if (mtextEditZero(hy)) {
            (void)text.makeFragments();
            hy = text.m_extentsHeight;
        }
    }
    // Tiny sizes are snapped to exactly 0.0, which lets getGripPoints test for a missing box with
    // a plain comparison.
    if (mtextEditZero(wx))
        wx = 0.0;
    if (mtextEditZero(hy))
        hy = 0.0;
}

} // namespace

Tavo::ErrorStatus KtDbMTextImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    // The plane passes through the location and is spanned by the text's own X axis and its Y
    // axis, normal x direction.
    plane = KtGePlane(m_location, m_direction, m_normal.crossProduct(m_direction));
    planarity = KtDb::kPlanar;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                              KtArray<int> &) const
{
    assertReadEnabled();
    double wx = 0.0;
    double hy = 0.0;
    mtextEditBox(*this, isVerticalText(), wx, hy);
    if (wx == 0.0 || hy == 0.0) {
        gripPoints.append(m_location);
        return Tavo::eOk;
    }
    // An attachment outside 1..9 (which audit repairs) is placed as top left.
    const int attachment = m_attachment >= 1 && m_attachment <= 9 ? m_attachment : 1;
    // x0 is the left edge and y1 the top edge, both relative to the location. For attachment 5
    // with a box of 10 by 4, x0 = -5 and y1 = 2, so below x1 = 5 and y0 = -2.
    double x0 = 0.0;
    double y1 = 0.0;
    switch (mtextEditColumn(attachment)) {
    case 0:
        x0 = 0.0;
        break;
    case 1:
        x0 = -wx / 2.0;
        break;
    default:
        x0 = -wx;
        break;
    }
    switch (mtextEditRow(attachment)) {
    case 0:
        y1 = 0.0;
        break;
    case 1:
        y1 = hy / 2.0;
        break;
    default:
        y1 = hy;
        break;
    }
    const double x1 = x0 + wx;
    const double y0 = y1 - hy;
    const KtGeMatrix3d frame = mtextEditFrame(m_location, m_direction, m_normal);
    const KtGePoint3d &o = m_location;
    gripPoints.setLogicalLength(5);
    gripPoints[0] = frame * KtGePoint3d(o.x + x0, o.y + y1, o.z);
    gripPoints[1] = frame * KtGePoint3d(o.x + x1, o.y + y1, o.z);
    gripPoints[2] = frame * KtGePoint3d(o.x + x1, o.y + y0, o.z);
    gripPoints[3] = frame * KtGePoint3d(o.x + x0, o.y + y0, o.z);
    gripPoints[4] = m_location;
    return Tavo::eOk;
}

// Moves the text as a whole or resizes its box, depending on which grips are dragged. Resizing is
// worked out in local axes, where the box is upright: the size fields and a local copy of the
// location are changed, and the copy is turned back into world coordinates at the end.
Tavo::ErrorStatus KtDbMTextImp::moveGripPointsAt(const KtArray<int> &indices,
                                                 const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);

    KtArray<KtGePoint3d> grips;
    KtArray<int> osnapModes;
    KtArray<int> geomIds;
    (void)getGripPoints(grips, osnapModes, geomIds);
    // Both matrices are built from the location before the drag and must stay unchanged to the
    // end, because the new location is expressed in this old frame.
    const KtGeMatrix3d frame = mtextEditFrame(m_location, m_direction, m_normal);
    const KtGeMatrix3d toLocal = frame.inverse();
    for (int i = 0; i < grips.length(); ++i)
        grips[i] = toLocal * grips[i];

    // A single grip means there is no box to resize, four dragged grips move the entire box, and
    // grip 4 is the location itself. In each of these cases the text is moved without resizing.
    bool translate = grips.length() == 1 || indices.length() == 4;
    for (int i = 0; i < indices.length(); ++i)
        translate = translate || indices[i] == 4;
    // transformBy makes its own write check and drops the layout. A pure translation has scale 1
    // and does not mirror, so sizes and attachment stay as they were.
    if (translate)
        return transformBy(KtGeMatrix3d::translation(offset));

    const Tavo::ErrorStatus status = assertWriteEnabled(true, true);
    if (status != Tavo::eOk)
        return status;
    const bool vertical = isVerticalText();
    double wx = 0.0;
    double hy = 0.0;
    mtextEditBox(*this, vertical, wx, hy);
    // The Y extent may have come from the layout and not from the stored field. Storing it first
    // makes the drag add to the height the grips were placed by: with a stored 0 and a laid-out 6,
    // a growth of 2 gives 8, not 2.
    if (vertical)
        m_width = hy;
    else
        m_height = hy;
    // From here w is the extent along the text's X axis and h the one along Y. The references hide
    // the swap of the stored fields for vertical text, so the branches below need not distinguish
    // the two.
    double &w = vertical ? m_height : m_width;
    double &h = vertical ? m_width : m_height;

    // The offset is a vector, so only the rotation of the frame affects it and the translation
    // part drops out.
    const KtGeVector3d d = toLocal * offset;
    KtGePoint3d local = toLocal * m_location;
    const int attachment = m_attachment;
    // Each index names a corner 0..3 here: grip 4 and single grips translated above.
    const auto corner = [&](int index) { return index >= 0 && index <= 3; };
    const auto apply = [&](const MTextEditResize &r) {
        w += r.dw;
        h += r.dh;
        // Dragging a side past the opposite one would give a negative size; it is held at zero
        // instead. A width of 4 with dw = -6 becomes 0.
        if (w < 0.0)
            w = 0.0;
        if (h < 0.0)
            h = 0.0;
        local += r.shift;
    };

    if (attachment >= 1 && attachment <= 9) {
        const int column = mtextEditColumn(attachment);
        const int row = mtextEditRow(attachment);
        if (indices.length() == 1 && corner(indices[0])) {
            int k = indices[0];
            // The corner on the location itself: the branches of the other corners decide.
            if (attachment == 1 && k == 0)
                k = -1;
            else if ((attachment == 3 && k == 1) || (attachment == 9 && k == 2))
                k = 3;
            else if (attachment == 7 && k == 3)
                k = 2;
            if (k >= 0) {
                MTextEditResize r = mtextEditCornerResize(k, d);
                const bool leftCorner = k == 0 || k == 3;
                const bool topCorner = k == 0 || k == 1;
                // The location follows the drag fully along an axis when the dragged corner lies
                // on its side of the box, by half when it is centred on that axis, and otherwise
                // stays. For attachment 5, dragging corner 2 by (4,-2) grows the box by 4 and 2
                // and moves the location by (2,-1), which leaves corner 0 in place.
                if ((column == 0 && leftCorner) || (column == 2 && !leftCorner))
                    r.shift.x = d.x;
                else if (column == 1)
                    r.shift.x = d.x / 2.0;
                if ((row == 0 && topCorner) || (row == 2 && !topCorner))
                    r.shift.y = d.y;
                else if (row == 1)
                    r.shift.y = d.y / 2.0;
                if (attachment == KtDbMText::kMiddleCenter)
                    r.shift.z = d.z / 2.0;
                apply(r);
            }
        } else if (indices.length() == 3 && corner(indices[0]) && corner(indices[1])
                   && corner(indices[2])) {
            // For three different corners the sum tells which one is left out: 0+1+2 = 3 leaves
            // out corner 3, 4 leaves out 2, 5 leaves out 1 and 6 leaves out 0. The order of the
            // indices therefore does not matter.
            int t = indices[0] + indices[1] + indices[2];
            // With a bottom corner attachment the sum is replaced so that the corner diagonally
            // opposite the location is resized: 1 for bottom left, 0 for bottom right. The
            // location then needs no shift.
            if (attachment == KtDbMText::kBottomLeft)
                t = 3;
            else if (attachment == KtDbMText::kBottomRight)
                t = 4;
            MTextEditResize r;
            // The resized corner is the middle one of the three, opposite the corner left out. Sum
            // 3, for corners 0, 1 and 2, resizes at corner 1. A sum outside 3..6 can come from
            // repeated indices and leaves the size unchanged.
            switch (t) {
            case 3:
                r = mtextEditCornerResize(1, d);
                break;
            case 4:
                r = mtextEditCornerResize(0, d);
                break;
            case 5:
                r = mtextEditCornerResize(3, d);
                break;
            case 6:
                r = mtextEditCornerResize(2, d);
                break;
            default:
                break;
            }
            // The location takes half the drag along an axis on which it is centred. On the other
            // axis it takes the full drag if the resized corner is on its side, and none if not.
            // Top centre with sum 3 shifts by (d.x / 2, d.y), with sum 6 by (d.x / 2, 0).
            switch (attachment) {
            case KtDbMText::kTopCenter:
                if (t == 3 || t == 4)
                    r.shift = KtGeVector3d(d.x / 2.0, d.y, 0.0);
                else if (t == 5 || t == 6)
                    r.shift = KtGeVector3d(d.x / 2.0, 0.0, 0.0);
                break;
            case KtDbMText::kMiddleLeft:
                if (t == 4 || t == 5)
                    r.shift = KtGeVector3d(d.x, d.y / 2.0, 0.0);
                else
                    r.shift = KtGeVector3d(0.0, d.y / 2.0, 0.0);
                break;
            case KtDbMText::kMiddleCenter:
                r.shift = KtGeVector3d(d.x / 2.0, d.y / 2.0, d.z / 2.0);
                break;
            case KtDbMText::kMiddleRight:
                r.shift = KtGeVector3d(t == 3 || t == 6 ? d.x : 0.0, d.y / 2.0, 0.0);
                break;
            case KtDbMText::kBottomCenter:
                r.shift = KtGeVector3d(d.x / 2.0, t == 5 || t == 6 ? d.y : 0.0, 0.0);
                break;
            default:
                break;
            }
            apply(r);
        } else if (indices.length() == 2 && corner(indices[0]) && corner(indices[1])) {
            const int i0 = indices[0];
            const int i1 = indices[1];
            const KtGePoint3d &p0 = grips[i0];
            const KtGePoint3d &p1 = grips[i1];
            // The edge is always directed from the lower to the higher index, so the order in
            // which the two grips were picked has no influence on the angle below.
            const KtGeVector3d edge = i0 < i1 ? p1 - p0 : p0 - p1;
            // The angle is measured counterclockwise about local Z from 0 to 2 pi, so "up" means
            // that the drag points to the left of the directed edge. The top edge 0 to 1 runs
            // along +X and its left is outwards; the bottom edge 2 to 3 runs along -X and its left
            // is outwards too. Both therefore grow on "up".
            const double alpha = edge.angleTo(d, KtGeVector3d::kZAxis);
            const bool up = alpha > 0.0 && alpha < kMTextEditPi;
            const bool down = alpha > kMTextEditPi && alpha < 2.0 * kMTextEditPi;
            MTextEditResize r;
            if (mtextEditZero(p0.y - p1.y)) {
                if (up)
                    r.dh = std::fabs(d.y);
                else if (down)
                    r.dh = -std::fabs(d.y);
            } else if (mtextEditZero(p0.x - p1.x)) {
                // The right edge 1 to 2 runs downwards with its left pointing outwards, but the
                // left edge 0 to 3 also runs downwards and there the same side is inwards. Hence
                // the opposite signs: dragging the left edge by +3 in X gives dw = -3.
                const bool leftEdge = i0 == 0 || i0 == 3;
                if (up)
                    r.dw = leftEdge ? -std::fabs(d.x) : std::fabs(d.x);
                else if (down)
                    r.dw = leftEdge ? std::fabs(d.x) : -std::fabs(d.x);
            }
            const KtGePoint3d &o = local;
            // Counts how many ends of the edge share the location's Y. For top centre, the top
            // edge gives 2 and the location moves with it, a side edge gives 1 and the location
            // moves by half to stay centred, and the bottom edge gives 0 and the location stays.
            const int onY =
                    (mtextEditZero(p0.y - o.y) ? 1 : 0) + (mtextEditZero(p1.y - o.y) ? 1 : 0);
            // The same count for X, used by the middle left and middle right attachments: 2 is the
            // side holding the location, 1 is the top or bottom edge.
            const int onX =
                    (mtextEditZero(p0.x - o.x) ? 1 : 0) + (mtextEditZero(p1.x - o.x) ? 1 : 0);
            switch (attachment) {
            case KtDbMText::kTopCenter:
            case KtDbMText::kBottomCenter:
                if (onY == 2)
                    r.shift = KtGeVector3d(0.0, d.y, 0.0);
                else if (onY == 1)
                    r.shift = KtGeVector3d(d.x / 2.0, 0.0, 0.0);
                break;
            case KtDbMText::kMiddleLeft:
            case KtDbMText::kMiddleRight:
                if (onX == 2)
                    r.shift = KtGeVector3d(d.x, 0.0, 0.0);
                else if (onX == 1)
                    r.shift = KtGeVector3d(0.0, d.y / 2.0, 0.0);
                break;
            case KtDbMText::kMiddleCenter:
                // Corners 0 and 3 or 1 and 2 add up to 3 and form the left or right side, where
                // the centre moves along X. The top edge adds up to 1 and the bottom edge to 5,
                // and there it moves along Y.
                if (i0 + i1 == 3)
                    r.shift = KtGeVector3d(d.x / 2.0, 0.0, 0.0);
                else
                    r.shift = KtGeVector3d(0.0, d.y / 2.0, 0.0);
                break;
            default:
                break;
            }
            apply(r);
        }
    }
    m_location = frame * local;
    // The box changed: what was laid out for the old one is stale.
    dropFragments();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t,
                                               const KtGePoint3d &, const KtGePoint3d &,
                                               const KtGeMatrix3d &,
                                               KtArray<KtGePoint3d> &snapPoints,
                                               KtArray<int> &) const
{
    assertReadEnabled();
    // Other snap modes are not an error; they simply add no points.
    if (mode != KtDb::kOsModeNode && mode != KtDb::kOsModeIns)
        return Tavo::eOk;
    KtArray<KtGePoint3d> grips;
    KtArray<int> osnapModes;
    KtArray<int> geomIds;
    (void)getGripPoints(grips, osnapModes, geomIds);
    if (grips.isEmpty())
        return Tavo::eOk;
    // The location is the last grip whether there is one grip or five, so the insertion snap needs
    // no case distinction. The node snap gives the box corners and leaves the location out, unless
    // the location is the sole grip.
    if (mode == KtDb::kOsModeIns) {
        snapPoints.append(grips[grips.length() - 1]);
    } else if (grips.length() == 1) {
        snapPoints.append(grips[0]);
    } else {
        for (int i = 0; i + 1 < grips.length(); ++i)
            snapPoints.append(grips[i]);
    }
    return Tavo::eOk;
}

namespace {

// Swaps the left and right columns and keeps the row; centred attachments map to themselves. A
// value outside 1..9 is treated as top left, as in getGripPoints, and so becomes 3.
int mtextEditMirrorLeftRight(int attachment)
{
    switch (attachment) {
    case 1:
        return 3;
    case 3:
        return 1;
    case 4:
        return 6;
    case 6:
        return 4;
    case 7:
        return 9;
    case 9:
        return 7;
    case 2:
    case 5:
    case 8:
        return attachment;
    default:
        return 3;
    }
}

// Swaps the top and bottom rows and keeps the column. A value outside 1..9 again counts as top
// left and becomes 7.
int mtextEditMirrorTopBottom(int attachment)
{
    switch (attachment) {
    case 1:
        return 7;
    case 7:
        return 1;
    case 2:
        return 8;
    case 8:
        return 2;
    case 3:
        return 9;
    case 9:
        return 3;
    case 4:
    case 5:
    case 6:
        return attachment;
    default:
        return 7;
    }
}

} // namespace

Tavo::ErrorStatus KtDbMTextImp::transformBy(const KtGeMatrix3d &xform)
{
    // This test comes before anything is changed, so a refused matrix leaves the text untouched.
    // One character height and a perpendicular frame cannot represent uneven scaling or shear.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    const Tavo::ErrorStatus status = assertWriteEnabled(true, true);
    if (status != Tavo::eOk)
        return status;
    recordGraphicsModified(true);

    // A text that is in no database takes the mirroring setting from the working database. If
    // there is none either, mirrored text is kept readable.
    KtDbDatabase *db = database();
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    const bool mirrorText = db && db->mirrtext();

    dropFragments();
    m_location = xform * m_location;
    const double s = xform.scale();
    // The old axes are kept because the mirroring test below needs their images under the matrix,
    // while the members are already overwritten by then.
    const KtGeVector3d oldDirection = m_direction;
    const KtGeVector3d oldNormal = m_normal;
    const KtGeVector3d oldY = oldNormal.crossProduct(oldDirection);
    // Dividing by the scale keeps direction and normal at unit length. With a scale of practically
    // zero the old axes stay, since the division would produce unusable values.
    if (!mtextEditZero(s)) {
        m_direction = (xform * oldDirection) / s;
        m_normal = (xform * oldNormal) / s;
    }
    m_textHeight *= s;
    m_width *= s;
    m_height *= s;

    const KtGeVector3d xNew = xform * oldDirection;
    const KtGeVector3d yNew = xform * oldY;
    // A negative result means that the matrix reverses handedness. Mirroring x to -x takes
    // direction X to -X and leaves Y and the normal Z alone; -X x Y = -Z, and its product with Z
    // is -1.
    if (xNew.crossProduct(yNew).dotProduct(m_normal) < 0.0) {
        if (mirrorText) {
            // The text is shown mirrored.
            m_normal = -m_normal;
        } else {
            // Keep the text readable: undo the reversal or the upside-down turn.
            const KtGeVector3d xp = KtGeMatrix3d::worldToPlane(m_normal) * xNew;
            const KtGeVector3d dp = KtGeMatrix3d::worldToPlane(oldNormal) * oldDirection;
            const double a = xp.x;
            const double b = xp.y;
            const double c = dp.x;
            const double dd = dp.y;
            const double e = kMTextEditTol;
            const double tV = KtGeContext::gTol.vectorTol();
            bool upsideDown = false;
            // If the direction keeps its sense along the plane's X axis, the mirroring turned the
            // text upside down; if the sense changes, it reversed the text. Mirroring y for
            // horizontal text gives c = 1, a = 1, upside down; mirroring x gives c = 1, a = -1,
            // reversed.
            if (c > e) {
                upsideDown = a > e;
            } else if (c < -e) {
                upsideDown = a < -e;
            } else if (a > e) {
                upsideDown = true;
            } else if (a < -e) {
                upsideDown = false;
            } else {
                // Old and new direction both run practically along the plane's Y axis here, so
                // their Y components decide: 1 and 1 count as upside down, 1 and -1 as reversed.
                upsideDown = (a > tV && c > tV) || (a < -tV && c < -tV) || b * dd >= 0.0;
            }
            if (upsideDown) {
                // The derived Y axis is not mirrored, so the text stays upright, and swapping the
                // attachment row makes the box cover the mirrored area. Top left text hangs below
                // its location; its image stands above it, which is bottom left.
                m_attachment = static_cast<std::uint8_t>(mtextEditMirrorTopBottom(m_attachment));
            } else {
                // Negating the direction restores the reading sense, and the swapped column keeps
                // the box on the mirrored side of the location: attachment 1 becomes 3.
                m_direction = -m_direction;
                m_attachment = static_cast<std::uint8_t>(mtextEditMirrorLeftRight(m_attachment));
            }
        }
    }
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::transformByEx(const KtGeMatrix3d &xform)
{
    const Tavo::ErrorStatus status = assertWriteEnabled(true, true);
    if (status != Tavo::eOk)
        return status;
    // Unlike transformBy, which manages without a database, this call requires one.
    if (!database())
        return Tavo::eNoDatabase;
    dropFragments();
    // A transform that went through moved the extended data already; moving it twice would
    // misplace its points.
    if (transformBy(xform) != Tavo::eOk)
        (void)xDataTransformBy(xform);
    // The result of transformBy is not passed on. For a non-uniform matrix the text keeps its
    // geometry, its extended data is moved, and the call still reports eOk.
    return Tavo::eOk;
}

double KtDbMTextImp::lineWidth() const
{
    assertReadEnabled();
    (void)makeFragments();
    // The value belongs to the layout, so makeFragments has to run before it is read.
    return m_lineWidth;
}

Tavo::ErrorStatus KtDbMTextImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                              KtDb::Intersect intType, int, int,
                                              KtArray<KtGePoint3d> &points, std::intptr_t,
                                              std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    // Marks where the caller's own points end. A failure further down cuts the array back to this
    // length, and the removal of repeated points is given it as its start.
    const int entry = points.length();
    (void)boundingBoxIntersectWith(other, intType, nullptr, points, otherGsMarker);
    const KtDb::Intersect sideType = ktdbIntersectNotExtendingThis(intType);
    KtArray<KtGePoint3d> grips;
    KtArray<int> osnapModes;
    KtArray<int> geomIds;
    (void)getGripPoints(grips, osnapModes, geomIds);
    // Five grips mean that there is a box with four sides; a single grip has no sides to
    // intersect.
    if (grips.length() == 5) {
        for (int side = 0; side < 4; ++side) {
            const KtGePoint3d &from = grips[side];
            // The modulo closes the outline: side 3 runs from corner 3 back to corner 0.
            const KtGePoint3d &to = grips[(side + 1) % 4];
            if (from.isEqualTo(to))
                continue;
            KtDbLine line(from, to);
            const Tavo::ErrorStatus status =
                    line.intersectWith(other, sideType, points, 0, otherGsMarker);
            // eOutOfRange from one side does not end the search; the remaining sides are still
            // tried. Other errors discard the points gathered in this call.
            if (status != Tavo::eOk && status != Tavo::eOutOfRange) {
                points.setLogicalLength(entry);
                return status;
            }
        }
    }
    // The bounding box test and the sides can report the same point, and neighbouring sides share
    // a corner, so repeats are to be expected.
    ktdbRemoveRepeatedPoints(points, entry);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                              KtDb::Intersect intType, int, int,
                                              const KtGePlane &projPlane,
                                              KtArray<KtGePoint3d> &points, std::intptr_t,
                                              std::intptr_t otherGsMarker, bool) const
{
    // With a projection plane the bounding box test alone gives the result; the sides are not
    // intersected one by one.
    return boundingBoxIntersectWith(other, intType, &projPlane, points, otherGsMarker);
}

void KtDbMTextImp::copyFromContextData(KtDbObject *, KtDbObjectContextData *source,
                                       KtDbObjectContextData *target)
{
    if (!source)
        return;
    // The character height is converted by the ratio of the two scales, which requires both to be
    // readable and non-zero. A source scale of 0.02, a target scale of 0.01 and a height of 5 give
    // 2.5.
    if (target) {
        const auto *from = KtDbAnnotScaleObjectContextData::cast(source);
        const auto *before = KtDbAnnotScaleObjectContextData::cast(target);
        double s1 = 0.0;
        double s2 = 0.0;
        if (from && before && from->getScale(s1) == Tavo::eOk && before->getScale(s2) == Tavo::eOk
            && !mtextEditZero(s1) && !mtextEditZero(s2))
            m_textHeight = s2 * m_textHeight / s1;
    }
    const auto *data = KtDbMTextObjectContextData::cast(source);
    const auto *imp = data ? static_cast<const KtDbMTextObjectContextDataImp *>(
                              KtDbSystemInternals::getImpObject(data))
                           : nullptr;
    // The layout is dropped before the early return because the height may have changed already,
    // even if the source holds no multiline text data.
    dropFragments();
    if (!imp)
        return;
    m_attachment = imp->m_attachment;
    m_direction = imp->m_direction;
    m_location = imp->m_location;
    m_width = imp->m_width;
    m_height = imp->m_height;
    m_columnType = imp->m_columnType;
    // Without columns the remaining column fields keep their previous values.
    if (m_columnType == 0)
        return;
    m_columnCount = imp->m_columnCount;
    m_columnWidth = imp->m_columnWidth;
    m_columnGutter = imp->m_gutter;
    m_columnAutoHeight = imp->m_autoHeight;
    m_columnFlowReversed = imp->m_flowReversed;
    // The list of heights is emptied first and refilled only for dynamic columns without automatic
    // height, so no heights from an earlier state linger for other column kinds.
    m_columnHeights.setLogicalLength(0);
    if (!m_columnAutoHeight && m_columnType == KtDbMText::kDynamicColumns)
        m_columnHeights = imp->m_columnHeights;
}

void KtDbMTextImp::subSetDatabaseDefaults(KtDbDatabase *db)
{
    // A valid style is kept; the database's current style only fills a gap. A null database leaves
    // the text unchanged.
    if (!db || (!m_textStyleId.isNull() && m_textStyleId.isValid()))
        return;
    m_textStyleId = db->textstyle();
    // A layout made without this style no longer applies.
    dropFragments();
}
