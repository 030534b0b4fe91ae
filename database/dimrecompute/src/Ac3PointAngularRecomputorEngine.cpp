// The layout engines of the three-point and the two-line angular dimensions.

#include "Ac3PointAngularRecomputorEngine.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kAcAngularPi = 3.14159265358979323846;
constexpr double kAcAngularTwoPi = 6.28318530717958647692;
// Directions of the three-point kind count as absent below this length.
constexpr double kAcAngularThreePointTol = 1e-10;
// The two-line kind works with points a user picked on lines: a coarser tolerance.
constexpr double kAcAngularTwoLineTol = 1e-6;

bool acAngularIsZero(const KtGeVector3d &v, double tol)
{
    return v.length() <= tol;
}

// A vector of length 0 comes back unchanged instead of being divided by 0, so callers that need a
// real direction test for zero length themselves.
KtGeVector3d acAngularUnit(const KtGeVector3d &v)
{
    const double length = v.length();
    return length > 0.0 ? v / length : v;
}

// The counter-clockwise angle from a to b about the plane's Z axis, in [0, 2 pi).
double acAngularCcw(const KtGeVector3d &a, const KtGeVector3d &b)
{
    double angle = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
    if (angle < 0.0)
        angle += kAcAngularTwoPi;
    // A tiny negative angle can round up to exactly 2 pi when the full turn is added; this second
    // test brings it back to 0 and keeps the upper bound exclusive.
    if (angle >= kAcAngularTwoPi)
        angle -= kAcAngularTwoPi;
    return angle;
}

KtGeVector3d acAngularQuarterTurn(const KtGeVector3d &v)
{
    return KtGeVector3d(-v.y, v.x, 0.0);
}

// The vector is copied because rotateBy turns its object in place. Positive angles run
// counter-clockwise.
KtGeVector3d acAngularRotated(const KtGeVector3d &v, double angle)
{
    return KtGeVector3d(v).rotateBy(angle, KtGeVector3d::kZAxis);
}

// from turned toward v by factor times the smaller of the two angles between them.
KtGeVector3d acAngularTurnedToward(const KtGeVector3d &from, const KtGeVector3d &v, double factor)
{
    // With v 300 degrees counter-clockwise from the start, minus is 60 and wins, so a factor of
    // 1.5 turns the result 90 degrees clockwise.
    const double plus = acAngularCcw(from, v);
    const double minus = acAngularCcw(v, from);
    return plus <= minus ? acAngularRotated(from, factor * plus)
                         : acAngularRotated(from, -factor * minus);
}

} // namespace

// The three-point engine.

double Ac3PointAngularRecomputorEngine::measurement()
{
    testDimExtLineOrder();
    // The sweep depends on the order of the two directions: 90 degrees becomes 270 when they are
    // exchanged. The order is therefore tested before the angle is taken.
    mSweepAngle = acAngularCcw(mExtLine1Dir, mExtLine2Dir);
    return mSweepAngle;
}

void Ac3PointAngularRecomputorEngine::calcExtLinePoints()
{
    testDimExtLineOrder();
    mSweepAngle = acAngularCcw(mExtLine1Dir, mExtLine2Dir);
    mArcCenter = mCenter;
    // The sum of two unit vectors bisects the smaller angle between them. Opposite directions
    // cancel out, and the perpendicular to the line through the definition points stands in.
    KtGeVector3d middle = acAngularUnit(mExtLine1Dir) + acAngularUnit(mExtLine2Dir);
    if (acAngularIsZero(middle, kAcAngularThreePointTol))
        middle = acAngularQuarterTurn(mDefPoint1 - mDefPoint2);
    // These points lie at mRadius only because calcDimExtLineDir leaves both directions with
    // length 1.
    mDimLineStart = mArcCenter + mRadius * mExtLine1Dir;
    mDimLineEnd = mArcCenter + mRadius * mExtLine2Dir;
    middle = acAngularUnit(middle);
    // Beyond half a turn the arc lies on the other side of the bisector. Directions at 0 and 270
    // degrees add up to one at 315, while the middle of the 270 degree sweep is at 135.
    if (mSweepAngle > kAcAngularPi)
        middle = -middle;
    mArcMidPoint = mArcCenter + mRadius * middle;
    mArrow1Point = mDimLineStart;
    mArrow2Point = mDimLineEnd;
}

// A definition point lying on the centre gives no direction, so the missing leg is derived from
// the other leg and the arc point. The factors agree with each other: with legs at 0 and 60
// degrees and the arc point at 40, leg 1 gives 40 * 1.5 = 60 and leg 2 gives 20 * 3 = 60.
void Ac3PointAngularRecomputorEngine::calcDimExtLineDir()
{
    KtGeVector3d d1 = mDefPoint1 - mCenter;
    KtGeVector3d d2 = mDefPoint2 - mCenter;
    const KtGeVector3d v = mArcPoint - mCenter;
    const bool has1 = !acAngularIsZero(d1, kAcAngularThreePointTol);
    const bool has2 = !acAngularIsZero(d2, kAcAngularThreePointTol);
    const bool hasArc = !acAngularIsZero(v, kAcAngularThreePointTol);
    if (has1 && has2) {
        // Both legs are given.
    } else if (has1 && hasArc) {
        d2 = acAngularTurnedToward(d1, v, 1.5);
    } else if (has2 && hasArc) {
        d1 = acAngularTurnedToward(d2, v, 3.0);
    } else {
        // Fewer than two usable directions leave both legs on the Y axis, which makes the sweep 0.
        d1 = KtGeVector3d::kYAxis;
        d2 = KtGeVector3d::kYAxis;
    }
    mExtLine1Dir = acAngularUnit(d1);
    mExtLine2Dir = acAngularUnit(d2);
}

void Ac3PointAngularRecomputorEngine::adjustTextByHor(double dimexe)
{
    addGapToTextExtents(true);
    KtAngularRecomputorEngine::adjustTextByHor(dimexe);
}

// The two-line engine.

void Ac2LineAngularRecomputorEngine::calcDimExtLineDir()
{
    // The directions come out of the full point calculation, so this call can also exchange the
    // two lines and resets the arc middle and the arrow points.
    calcDimPoints();
}

void Ac2LineAngularRecomputorEngine::calcDimPoints()
{
    mArcCenter = mCenter;
    const KtGeVector3d v = mArcPoint - mCenter;
    // An origin may coincide with the vertex, and then the arc end supplies the direction.
    // mDimLineStart and mDimLineEnd must therefore be set before this runs.
    KtGeVector3d d1 = mDefPoint1 - mCenter;
    if (acAngularIsZero(d1, kAcAngularTwoLineTol))
        d1 = mDimLineStart - mCenter;
    KtGeVector3d d2 = mDefPoint2 - mCenter;
    if (acAngularIsZero(d2, kAcAngularTwoLineTol))
        d2 = mDimLineEnd - mCenter;
    mExtLine1Dir = d1;
    mExtLine2Dir = d2;

    // The arc point outside the counter-clockwise sweep from line 1 to line 2 exchanges them.
    const double through = acAngularCcw(d1, v) + acAngularCcw(v, d2);
    // With lines at 0 and 90 degrees, an arc point at 45 gives 45 + 45 = 90 and nothing changes.
    // At 180 it gives 180 + 270 = 450, so the lines are exchanged and the sweep becomes 270.
    // Everything stored per line has to be exchanged together, and the flag lets the drawing step
    // find out which line is which.
    if (std::fabs(through - acAngularCcw(d1, d2)) > kAcAngularTwoLineTol) {
        std::swap(mDefPoint1, mDefPoint2);
        std::swap(mDimLineStart, mDimLineEnd);
        std::swap(mExtLine1Dir, mExtLine2Dir);
        std::swap(mStartAngle, mEndAngle);
        std::swap(mDrawExtLine1, mDrawExtLine2);
        mExtLinesSwapped = true;
    }

    mSweepAngle = acAngularCcw(mExtLine1Dir, mExtLine2Dir);
    KtGeVector3d middle = acAngularUnit(mExtLine1Dir) + acAngularUnit(mExtLine2Dir);
    if (acAngularIsZero(middle, kAcAngularTwoLineTol)) {
        // Opposite directions have no bisector, so a perpendicular is used. If both origins
        // coincide as well, the arc ends supply the line it is perpendicular to.
        KtGeVector3d across = mDefPoint1 - mDefPoint2;
        if (acAngularIsZero(across, kAcAngularTwoLineTol))
            across = mDimLineStart - mDimLineEnd;
        middle = acAngularQuarterTurn(across);
    }
    middle = acAngularUnit(middle);
    mArcMidPoint = mArcCenter + mRadius * middle;
    mArrow1Point = mDimLineStart;
    mArrow2Point = mDimLineEnd;
    // Every later comparison with the radius then takes the origins as inside the arc.
    mXLine1Radius = mRadius / 2.0;

    mExtLine1Dir = acAngularUnit(mExtLine1Dir);
    mExtLine2Dir = acAngularUnit(mExtLine2Dir);
    const KtGeVector3d toMiddle = mArcMidPoint - mArcCenter;
    // With a radius of 0 the arc middle falls on the centre and gives no direction.
    if (mArcMidPoint.isEqualTo(mArcCenter))
        mMidDir = acAngularUnit(-(mExtLine1Dir + mExtLine2Dir));
    else
        mMidDir = acAngularUnit(toMiddle);
}

void Ac2LineAngularRecomputorEngine::adjustTextByHor(double dimexe)
{
    addGapToTextExtents(true);
    const double width = textWidth(true);
    // DIMJUST 3 and 4 set the text over the first or second extension line; the other values use
    // the shared placement.
    if (mDimJust != 3 && mDimJust != 4) {
        KtAngularRecomputorEngine::adjustTextByHor(dimexe);
        return;
    }
    const KtGePoint3d over = mDimJust == 3 ? mDimLineStart : mDimLineEnd;
    mTextPosition = over;
    // The text centre moves past the arc end along the extension line by half the text width plus
    // dimexe: a width of 4 and a dimexe of 0.5 give 2.5.
    KtGeVector3d offset = acAngularUnit(over - mArcCenter) * (width / 2.0 + dimexe);
    mTextVertDir = acAngularUnit(offset.crossProduct(KtGeVector3d::kZAxis));
    // An origin farther out than the arc means the extension line runs inward, so the text goes
    // inward too. mTextVertDir is computed before this and keeps its side.
    if (mDimJustDistance > mRadius)
        offset = -offset;
    mTextPosition += offset;
    mTextDir = offset;
    mDimLineParts = 1;
    mTextDir = acAngularUnit(mTextDir);
    correctTextDir();
}

void Ac2LineAngularRecomputorEngine::calcDistanceforDimJust(const KtGePoint3d &p1,
                                                            const KtGePoint3d &p2)
{
    // The distance is measured from mArcCenter, so calcDimPoints has to run first.
    mDimJustDistance = mDimJust == 3 ? (p1 - mArcCenter).length() : (p2 - mArcCenter).length();
}
