// The rotated dimension's grips, snaps and transform.

#include "KtDbRotatedDimension.h"
#include "KtDbRotatedDimensionImp.h"
#include "KtGeMatrix3d.h"

#include <cmath>

namespace {

// Turns grip drags and transforms into new values for the defining point, the extension-line
// points, the text position and the rotation. Both grip methods build a frame from the current
// normal and angles and use it to cut the dimension line with an extension line. The order in
// which getGripPoints appends its points gives the indices that moveGripPointsAt decodes, so the
// two must change together. Moves end by setting the recompute flag.
constexpr double kRotatedGripTiny = 1e-10;
constexpr double kRotatedGripHalfPi = 1.5707963267948966;

/// The dimension-line and extension-line directions of a rotated dimension in its plane.
struct RotatedGripFrame
{
    // The two matrices undo each other. In plane coordinates x and y lie in the dimension's plane
    // and z is the height along its normal.
    KtGeMatrix3d toPlane;
    KtGeMatrix3d toWorld;
    KtGeVector3d along;  // the dimension line
    KtGeVector3d across; // the extension lines
    double elevation = 0.0;

    RotatedGripFrame(const KtGeVector3d &normal, double rotation, double oblique,
                     const KtGePoint3d &dimLinePoint)
        : toPlane(KtGeMatrix3d::worldToPlane(normal)),
          toWorld(KtGeMatrix3d::planeToWorld(normal)),
          along(std::cos(rotation), std::sin(rotation), 0.0)
    {
        // An oblique angle of zero means extension lines square to the dimension line, not along
        // it. With rotation 0 the angle is a quarter turn and across is (0, 1); with oblique 1.0
        // it is simply 1.0.
        const double angle = std::fabs(oblique) <= kRotatedGripTiny ? rotation + kRotatedGripHalfPi
                                                                    : rotation + oblique;
        across.set(std::cos(angle), std::sin(angle), 0.0);
        // Height is taken from the dimension-line point alone, so a computed foot lies in the
        // dimension's plane even if the extension points are higher or lower.
        elevation = (toPlane * dimLinePoint).z;
    }

    /// The plane point at the cut of the line through a along the dimension line with the line
    /// through b along the extension lines, at the elevation of the dimension-line point, in
    /// world coordinates; false for parallel lines.
    bool foot(const KtGePoint3d &a, const KtGePoint3d &b, KtGePoint3d &result) const
    {
        // Both directions have unit length, so this is the sine of the angle between them. Near
        // zero they are parallel, and the division below would blow up.
        const double cross = along.x * across.y - along.y * across.x;
        if (std::fabs(cross) <= kRotatedGripTiny)
            return false;
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        // With along (1, 0), across (0, 1), a (0, 5) and b (3, 1), dx is 3, dy is -4 and cross is
        // 1, so s is 3 and the foot is (3, 5). The z of a and b plays no part.
        const double s = (dx * across.y - dy * across.x) / cross;
        result = toWorld * KtGePoint3d(a.x + s * along.x, a.y + s * along.y, elevation);
        return true;
    }

    /// The world point taken into the plane with its z dropped.
    KtGePoint3d flat(const KtGePoint3d &world) const
    {
        KtGePoint3d point = toPlane * world;
        point.z = 0.0;
        return point;
    }
};

bool rotatedGripHas(const KtArray<int> &indices, int index)
{
    for (int i = 0; i < indices.length(); ++i)
        if (indices[i] == index)
            return true;
    return false;
}

} // namespace

Tavo::ErrorStatus KtDbRotatedDimensionImp::getOsnapPoints(
        KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark, const KtGePoint3d &pickPoint,
        const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
        KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const
{
    assertReadEnabled();
    return KtDbAlignedDimensionImp::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                   viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                         KtArray<int> &, KtArray<int> &) const
{
    assertReadEnabled();
    const RotatedGripFrame frame(m_normal, m_rotation, m_obliqueAngle, m_definingPoint);
    KtGePoint3d atFirst;
    // Without a cut, the grip falls back to the plane's origin at the dimension's height, so the
    // later grips keep their indices.
    if (!frame.foot(frame.toPlane * m_definingPoint, frame.toPlane * m_xLine1Point, atFirst))
        atFirst = frame.toWorld * KtGePoint3d(0.0, 0.0, frame.elevation);
    // The order fixes the indices: 0 and 1 are the extension-line points, 2 the foot on the first
    // extension line, 3 the defining point, 4 the text.
    gripPoints.append(m_xLine1Point);
    gripPoints.append(m_xLine2Point);
    gripPoints.append(atFirst);
    gripPoints.append(m_definingPoint);
    gripPoints.append(textPosition());
    // The jog grip exists only while the symbol is on. Being last, as index 5, it leaves the other
    // indices unchanged when absent.
    if (KtDbDimensionImp::jogSymbolOn(dimension()))
        gripPoints.append(KtDbDimensionImp::jogSymbolPosition(this));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::moveGripPointsAt(const KtArray<int> &indices,
                                                            const KtGeVector3d &offset)
{
    // Rejected before write access is asserted or the graphics are marked, so such a call leaves
    // the dimension as it was.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);

    // The frame and the points below are captured before anything moves. The steps that follow
    // rely on these old values and would drift if they were read again later.
    const RotatedGripFrame frame(m_normal, m_rotation, m_obliqueAngle, m_definingPoint);
    // The text point is kept in plane coordinates, so it needs the offset in that form; the
    // extension and defining points take the world offset directly.
    KtGeVector3d v = offset;
    v.transformBy(frame.toPlane);
    // Names ending in 0 are positions before the drag, those ending in 1 after it. Choosing
    // between them says which line moves and which one stays.
    const KtGePoint3d d0 = frame.flat(m_definingPoint);
    const KtGePoint3d d1 = frame.flat(m_definingPoint + offset);
    const KtGePoint3d x20 = frame.flat(m_xLine2Point);
    const KtGePoint3d x21 = frame.flat(m_xLine2Point + offset);
    // Worked out now because the jog position may depend on points that change below. It is held
    // in plane coordinates, and moveJog turns it back.
    const KtGePoint3d jog = frame.toPlane * (KtDbDimensionImp::jogSymbolPosition(this) + offset);
    const bool userText = !isUsingDefaultTextPosition();

    // A dimension line that cannot meet the extension line keeps its point.
    const auto moveLineTo = [&](const KtGePoint3d &a, const KtGePoint3d &b) {
        KtGePoint3d point;
        if (frame.foot(a, b, point))
            m_definingPoint = point;
    };
    // The text's z is the dimension's elevation, which a grip does not move.
    const auto moveText = [&] {
        m_textMidPoint.set(m_textMidPoint.x + v.x, m_textMidPoint.y + v.y);
    };
    // Unlike moveText, this also marks the text as placed by the user. The userText flag was read
    // earlier, so this does not change the branches below.
    const auto placeText = [&] {
        moveText();
        m_userTextPosition = true;
    };
    const auto moveJog = [&] {
        (void)KtDbDimensionImp::setJogSymbolPosition(this, frame.toWorld * jog);
    };
    const auto moveJogByUser = [&] {
        moveJog();
        (void)KtDbDimensionImp::setJogSymbolUserDefPos(this, true);
    };

    if (indices.length() == 1) {
        switch (indices[0]) {
        // The defining point is tied to the second extension line, so moving the first point
        // leaves it alone.
        case 0:
            m_xLine1Point += offset;
            break;
        case 1:
            m_xLine2Point += offset;
            // The dimension line stays and its point slides to the moved extension line. With no
            // rotation, d0 (10, 5) and x21 (12, 1) give (12, 5).
            moveLineTo(d0, x21);
            break;
        // Both ends of the dimension line drag it alike. With user-placed text the new point is
        // cut back to the unmoved second extension line: d0 (10, 5) dragged by (3, 2) with x20
        // (10, 0) gives (10, 7), while the text takes the full offset.
        case 2:
        case 3:
            if (userText) {
                moveLineTo(d1, x20);
                moveText();
            } else {
                m_definingPoint += offset;
            }
            break;
        case 4:
            placeText();
            break;
        case 5:
            moveJogByUser();
            if (userText)
                m_textMidPoint.y += v.y;
            else
                m_definingPoint += offset;
            break;
        default:
            break;
        }
        m_recomputeFlag = true;
        return Tavo::eOk;
    }

    // With several grips the branches depend on which extension-line points are held. Grips 2 and
    // 3 are not looked up; they only matter through the count and the remaining branches.
    const bool h0 = rotatedGripHas(indices, 0);
    const bool h1 = rotatedGripHas(indices, 1);
    const bool hText = rotatedGripHas(indices, 4);
    const bool hJog = rotatedGripHas(indices, 5);
    if (h0 != h1) {
        // Exactly the first extension point and the text: the dimension line keeps its place.
        if (indices.length() == 2 && h0 && hText) {
            placeText();
        } else {
            // The line passes through the dragged point d1. The second extension line is still at
            // x20 when only the first point is held, otherwise it has moved to x21.
            moveLineTo(d1, h0 ? x20 : x21);
            if (hJog) {
                moveJog();
                if (userText)
                    m_textMidPoint.y += v.y;
            } else if (hText || userText) {
                placeText();
            }
        }
        // Moving the point after the cut is harmless, since x20 and x21 were captured beforehand.
        if (h0)
            m_xLine1Point += offset;
        else
            m_xLine2Point += offset;
    } else if (!h0) {
        // Neither extension point is held, so the line moves along the fixed second extension line
        // and the text goes with it.
        if (hText || userText) {
            moveLineTo(d1, x20);
            placeText();
            if (hJog)
                moveJogByUser();
        } else if (hJog) {
            moveJogByUser();
            m_definingPoint += offset;
        } else {
            m_definingPoint += offset;
        }
    } else if (indices.length() == 2) {
        // Both extension points alone: the line keeps its height, and with user-placed text its
        // point slides to the moved second extension line.
        if (userText)
            moveLineTo(d0, x21);
        m_xLine1Point += offset;
        m_xLine2Point += offset;
    } else if (hText) {
        placeText();
        m_xLine1Point += offset;
        m_xLine2Point += offset;
    } else {
        (void)transformBy(KtGeMatrix3d::translation(offset));
    }
    m_recomputeFlag = true;
    return Tavo::eOk;
}

void KtDbRotatedDimensionImp::resetOblique(double angle)
{
    // The angle comes in measured in the plane, while the stored one is relative to the dimension
    // line, so m_rotation must already be current. With no horizontal rotation, angle 2.0 and
    // rotation 0.5 give 1.5; a difference of a quarter turn is stored as 0.0, the value for square
    // lines.
    const double oblique = angle - m_horizontalRotation - m_rotation;
    // Extension lines along or across the dimension line have no oblique angle.
    m_obliqueAngle = std::fabs(std::sin(oblique)) <= kRotatedGripTiny
                                     || std::fabs(std::cos(oblique)) <= kRotatedGripTiny
                             ? 0.0
                             : oblique;
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::transformBy(const KtGeMatrix3d &xform)
{
    // Uneven scaling or shear is refused before any member changes.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    (void)_startTransformBy(xform);

    // Kept because the rotation is still measured in the old plane after the base has moved on to
    // the new normal.
    const KtGeVector3d oldNormal = m_normal;
    const bool obliqued = std::fabs(m_obliqueAngle) > kRotatedGripTiny;
    // Taken before anything moves: the extension lines' direction after the transform.
    const double extensionAngle = obliqued ? calObliqueByMat(xform) : 0.0;

    // On failure the method leaves before the three points and the rotation are touched.
    const Tavo::ErrorStatus es = _transformBy(xform);
    if (es != Tavo::eOk)
        return es;
    m_definingPoint.transformBy(xform);
    m_xLine1Point.transformBy(xform);
    m_xLine2Point.transformBy(xform);

    // A point one unit along the dimension line, in world coordinates. Its image under the
    // transform shows where the line now points.
    const KtGePoint3d tip = KtGeMatrix3d::planeToWorld(oldNormal)
                            * KtGePoint3d(std::cos(m_rotation), std::sin(m_rotation), 0.0);
    // Subtracting the image of the origin removes any shift. For rotation 0, a quarter turn about
    // z plus a move by (5, 5) gives (5, 6) minus (5, 5), so (0, 1) and a new rotation of a quarter
    // turn. Scaling only changes the length, which atan2 ignores.
    KtGeVector3d direction = (xform * tip) - (xform * KtGePoint3d::kOrigin);
    direction.transformBy(KtGeMatrix3d::worldToPlane(m_normal));
    m_rotation = normalizeAngle(std::atan2(direction.y, direction.x));

    // Must follow the new m_rotation, which resetOblique subtracts.
    if (obliqued)
        resetOblique(extensionAngle);
    (void)_endTransformBy(xform);
    return Tavo::eOk;
}
