// The angular engine: set-up, the fit and the dimension arc.

#include "KtAngularRecomputorEngine.h"

#include "KtGeLineSeg2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"

#include <cmath>
#include <utility>

namespace {

// Prepares the geometry of an angular dimension and decides what fits inside its arc.
// testDimExtLineOrder settles which extension line comes first and sets the radius, on which the
// angles taken from lengths depend. adjustTextAndArrowsPlace then tries text and arrowheads at the
// arc middle, and the later steps turn the result into arrow directions, arc limits, tails and the
// cut around the text. All of them pass results on through members, so the order of the calls
// matters. Angles run counter-clockwise, and an arc's end angle can be smaller than its start
// angle when it passes the X axis.
constexpr double kAngEngPi = 3.14159265358979323846264338327950;
constexpr double kAngEngTwoPi = 2.0 * kAngEngPi;

bool angEngZero(double value)
{
    return std::fabs(value) <= 1e-10;
}

// A zero vector stays zero instead of turning into the Z axis, so that a degenerate dimension
// keeps its geometry in the plane.
KtGeVector3d angEngUnit(KtGeVector3d v)
{
    KtGe::ErrorCondition flag = KtGe::kOk;
    v.normalize(KtGeContext::gTol, flag);
    return v;
}

// The angle of a vector from the X axis, in [0, 2pi).
double angEngAngleOf(const KtGeVector3d &v)
{
    double a = std::atan2(v.y, v.x);
    if (a < 0.0)
        a += kAngEngTwoPi;
    // A tiny negative angle can round to exactly 2 pi once a full turn is added, which would break
    // the half-open range.
    return a >= kAngEngTwoPi ? 0.0 : a;
}

// The counter-clockwise angle from a to b about Z, in [0, 2pi).
double angEngCcw(const KtGeVector3d &a, const KtGeVector3d &b)
{
    // Cross and dot product give the signed angle in one step, so neither vector needs unit
    // length.
    double angle = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
    if (angle < 0.0)
        angle += kAngEngTwoPi;
    return angle >= kAngEngTwoPi ? 0.0 : angle;
}

// The unsigned angle between two vectors, 0 to pi; 0 when either is zero.
double angEngBetween(const KtGeVector3d &a, const KtGeVector3d &b)
{
    return std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

KtGeVector3d angEngRotated(KtGeVector3d v, double angle)
{
    return v.rotateBy(angle, KtGeVector3d::kZAxis);
}

KtGePoint3d angEngRotated(KtGePoint3d p, double angle, const KtGePoint3d &center)
{
    return p.rotateBy(angle, KtGeVector3d::kZAxis, center);
}

// A quarter turn counter-clockwise in the plane.
KtGeVector3d angEngQuarterTurn(const KtGeVector3d &v)
{
    return KtGeVector3d(-v.y, v.x, 0.0);
}

KtGePoint2d angEngFlat(const KtGePoint3d &p)
{
    return KtGePoint2d(p.x, p.y);
}

KtGePoint3d angEngLift(const KtGePoint2d &p)
{
    return KtGePoint3d(p.x, p.y, 0.0);
}

// Counter-clockwise from the first to the second angle on the dimension circle.
KtGeCircArc2d angEngArc(const KtGePoint3d &center, double radius, double start, double end)
{
    return KtGeCircArc2d(angEngFlat(center), radius, start, end);
}

} // namespace

KtAngularRecomputorEngine::KtAngularRecomputorEngine() = default;

// Flattens both points after the transformation, because the angle work here is done in the XY
// plane.
void KtAngularRecomputorEngine::tranformBy(const KtGeMatrix3d &xform)
{
    KtRecomputorEngine::tranformBy(xform);
    mCenter.transformBy(xform);
    mArcPoint.transformBy(xform);
    mCenter.z = 0.0;
    mArcPoint.z = 0.0;
}

void KtAngularRecomputorEngine::setAszParams(double length1, double length2, double size,
                                             std::uint16_t flags)
{
    KtRecomputorEngine::setAszParams(length1, length2, size, flags);
    // The angles depend on mRadius as it is now, so the radius must be known before the sizes are
    // set, and a later change of radius leaves these values behind.
    mArrow1Angle = chordAngle(length1);
    mArrow2Angle = chordAngle(length2);
}

KtGeVector3d KtAngularRecomputorEngine::getMiddleVector()
{
    return mMidDir;
}

void KtAngularRecomputorEngine::testDimExtLineOrder()
{
    calcDimExtLineDir();
    KtGeVector3d v = mArcPoint - mCenter;
    v.z = 0.0;
    const double sweep = angEngCcw(mExtLine1Dir, mExtLine2Dir);
    bool swap = false;
    if (!v.isZeroLength()) {
        // Through the arc point the way round from line 1 to line 2 must be the sweep itself.
        const double through = angEngCcw(mExtLine1Dir, v) + angEngCcw(v, mExtLine2Dir);
        swap = std::fabs(through - sweep) > 1e-10;
    } else {
        swap = !angEngZero(sweep);
    }
    if (swap) {
        std::swap(mDefPoint1, mDefPoint2);
        std::swap(mExtLine1Dir, mExtLine2Dir);
    }
    mExtLine1Dir = angEngUnit(mExtLine1Dir);
    mExtLine2Dir = angEngUnit(mExtLine2Dir);
    // Measured after the swap, since it belongs to whichever point is now the first.
    mXLine1Radius = (mDefPoint1 - mCenter).length();
    mRadius = (mArcPoint - mCenter).length();
}

double KtAngularRecomputorEngine::measurement()
{
    return 0.0;
}

void KtAngularRecomputorEngine::calcExtLinePoints() {}

// Leaves the directions as they stand; testDimExtLineOrder calls this first and reads both right
// after.
void KtAngularRecomputorEngine::calcDimExtLineDir() {}

double KtAngularRecomputorEngine::chordAngle(double length) const
{
    return KtRecomputorEngine::chordAngle(length, mRadius);
}

// Tests text and arrowheads together first, then each on its own. mArrowsFit and mTextFits can
// thus both be true while mAllFit is false: either would fit, but not side by side.
void KtAngularRecomputorEngine::fitTextAndArrows(bool textCheck, bool arrowCheck, bool withGap)
{
    mArrowsFit = false;
    mAllFit = false;
    mTextFits = false;
    mGapAngle = chordAngle(mGap);
    const double gap = withGap ? mGapAngle : 0.0;
    addGapToTextExtents(true);

    // With a sweep of 1.0, arrowheads of 0.2 each and a gap of 0.05, the need is 0.5. The text
    // must then stay 0.25 clear of each end.
    if (textCheck && arrowCheck && mSweepAngle > 2.0 * gap + mArrow1Angle + mArrow2Angle) {
        const KtGePoint3d limit1 = angEngRotated(mDimLineStart, mArrow1Angle + gap, mArcCenter);
        const KtGePoint3d limit2 = angEngRotated(mDimLineEnd, -(mArrow2Angle + gap), mArcCenter);
        if (isTextIn(limit1, limit2)) {
            mArrowsFit = true;
            mAllFit = true;
            mTextFits = true;
            return;
        }
    }
    if (arrowCheck && mSweepAngle > mArrow1Angle + mArrow2Angle)
        mArrowsFit = true;
    if (textCheck) {
        const KtGePoint3d limit1 = angEngRotated(mDimLineStart, gap, mArcCenter);
        const KtGePoint3d limit2 = angEngRotated(mDimLineEnd, -gap, mArcCenter);
        mTextFits = isTextIn(limit1, limit2);
        // Set whenever this separate text test runs, whatever it finds.
        mTextWiderThanArrows = true;
    }
}

// Looks for a limit line crossing the text box. It expects the text centre to lie between the
// limits already, which adjustTextAndArrowsPlace sees to by putting the text at the arc middle
// first.
bool KtAngularRecomputorEngine::isTextIn(const KtGePoint3d &limit1, const KtGePoint3d &limit2)
{
    KtGeVector3d chord = mDimLineStart - mDimLineEnd;
    chord.z = 0.0;
    // With both arc ends on the same point there is no chord to set the limits square to, so
    // nothing counts as fitting.
    if (angEngZero(chord.length()))
        return false;
    // Radial limit lines long enough to cross any box that reaches the sweep's ends.
    const KtGeVector3d reach = angEngUnit(angEngQuarterTurn(chord)) * (2.0 * mRadius);

    const double halfWidth = textWidth(true) / 2.0;
    const double halfHeight = textHeight(true) / 2.0;
    const KtGePoint3d &p = mTextPosition;
    KtGePoint3d corners[4] = {
            KtGePoint3d(p.x - halfWidth, p.y - halfHeight, 0.0),
            KtGePoint3d(p.x + halfWidth, p.y + halfHeight, 0.0),
            KtGePoint3d(p.x - halfWidth, p.y + halfHeight, 0.0),
            KtGePoint3d(p.x + halfWidth, p.y - halfHeight, 0.0),
    };
    // With DIMTIH on, the box is tested unturned, as horizontal text will occupy it.
    if (!mDimTih) {
        const KtGePoint3d pivot(p.x, p.y, 0.0);
        for (KtGePoint3d &corner : corners)
            corner = angEngRotated(corner, mTextAngle, pivot);
    }
    // A line that cuts through a rectangle has to cross one of its diagonals, so two segments
    // stand in for the four edges.
    const KtGeLineSeg2d diagonals[2] = {
            KtGeLineSeg2d(angEngFlat(corners[0]), angEngFlat(corners[1])),
            KtGeLineSeg2d(angEngFlat(corners[2]), angEngFlat(corners[3])),
    };
    const KtGeLineSeg2d limits[2] = {
            KtGeLineSeg2d(angEngFlat(limit1 - reach), angEngFlat(limit1 + reach)),
            KtGeLineSeg2d(angEngFlat(limit2 - reach), angEngFlat(limit2 + reach)),
    };
    for (const KtGeLineSeg2d &limit : limits) {
        for (const KtGeLineSeg2d &diagonal : diagonals) {
            KtGePoint2d crossing;
            if (limit.intersectWith(diagonal, crossing))
                return false;
        }
    }
    return true;
}

// Starts from the arc middle, decides whether text and arrowheads go inside or outside, and from
// that whether the text is horizontal.
void KtAngularRecomputorEngine::adjustTextAndArrowsPlace(std::uint16_t dimatfit, bool dimtix)
{
    mTextPosition = mArcMidPoint;
    if (mDimJust == 3 || mDimJust == 4) {
        // Text over an extension line leaves the sweep to the arrowheads.
        mArrowsFit = false;
        mAllFit = false;
        mTextFits = false;
        mGapAngle = chordAngle(mGap);
        addGapToTextExtents(true);
        if (mSweepAngle > mArrow1Angle + mArrow2Angle)
            mArrowsFit = true;
        else
            mArrowsInside = false;
        return;
    }
    // The gap around the text counts only for text centred on the arc.
    fitTextAndArrows(true, true, mDimTad == 0);
    // DIMTIX forces the text inside, and the arrowheads stay with it only if both fit together.
    // Otherwise applyDimTFit decides.
    if (dimtix) {
        mTextInside = true;
        mArrowsInside = mAllFit;
    } else {
        applyDimTFit(dimatfit);
    }
    if (!mTextHorizontalInside) {
        // Needs the final mTextInside, as DIMTIH governs inside text and DIMTOH outside text.
        if (mTextInside ? mDimTih : mDimToh)
            mTextHorizontal = true;
        if (mTextHorizontal) {
            mTextAngle = 0.0;
            mTextDir = mUcsXAxis;
        }
    }
}

void KtAngularRecomputorEngine::calcExtLineAngles()
{
    mStartAngle = angEngAngleOf(mDimLineStart - mArcCenter);
    mEndAngle = angEngAngleOf(mDimLineEnd - mArcCenter);
    // An arc middle on the centre gives no direction, so the middle is taken opposite to the sum
    // of the two extension line directions.
    if (mArcMidPoint.isEqualTo(mArcCenter))
        mMidDir = -(mExtLine1Dir + mExtLine2Dir);
    else
        mMidDir = mArcMidPoint - mArcCenter;
    mMidDir.z = 0.0;
    mMidDir = angEngUnit(mMidDir);
}

// Derives the arc point from the text position: the text sets the radius, and the point goes a
// third of the sweep in from one line, on the side farther from the text.
void KtAngularRecomputorEngine::calcDimArcPoint()
{
    testDimExtLineOrder();
    // Replaces the radius that testDimExtLineOrder has just taken from the old arc point.
    mRadius = (mTextPosition - mCenter).length();
    const double sweep = angEngCcw(mExtLine1Dir, mExtLine2Dir);
    const KtGeVector3d third1 = angEngRotated(mExtLine1Dir, sweep / 3.0);
    const KtGeVector3d third2 = angEngRotated(mExtLine2Dir, -sweep / 3.0);
    KtGeVector3d toText = mTextPosition - mCenter;
    toText.z = 0.0;
    // For lines at 0 and 90 degrees the candidates lie at 30 and 60. Text at 20 is 10 from the
    // first and 40 from the second, so 60 is taken; a tie goes to the first.
    if (angEngBetween(toText, third2) > angEngBetween(toText, third1))
        mArcPoint = mCenter + third2 * mRadius;
    else
        mArcPoint = mCenter + third1 * mRadius;
}

// Makes the same choice as calcDimArcPoint, but from the finished arrow points and by distance,
// and leaves the radius alone.
void KtAngularRecomputorEngine::correctDimArcPoint()
{
    const KtGePoint3d third1 = angEngRotated(mArrow1Point, mSweepAngle / 3.0, mArcCenter);
    const KtGePoint3d third2 = angEngRotated(mArrow2Point, -mSweepAngle / 3.0, mArcCenter);
    const double distance1 = third1.distanceTo(mTextPosition);
    const double distance2 = third2.distanceTo(mTextPosition);
    if (angEngZero(distance1 - distance2) || distance1 > distance2)
        mArcPoint = third1;
    else
        mArcPoint = third2;
}

// A flip reverses the common decision for one arrowhead, so this must run after the last change to
// mArrowsInside and before the steps that read the two separate flags.
void KtAngularRecomputorEngine::applyFlipArrows()
{
    mArrow1Inside = mArrow1Flipped ? !mArrowsInside : mArrowsInside;
    mArrow2Inside = mArrow2Flipped ? !mArrowsInside : mArrowsInside;
}

void KtAngularRecomputorEngine::calcDirectionArrows()
{
    const double sign1 = mArrow1Inside ? 1.0 : -1.0;
    const double sign2 = mArrow2Inside ? -1.0 : 1.0;
    // The half chord angle turns the arrowhead so that its base sits on the arc.
    mArrow1Dir = angEngRotated(angEngQuarterTurn(mExtLine1Dir) * sign1, sign1 * mArrow1Angle / 2.0);
    mArrow2Dir = angEngRotated(angEngQuarterTurn(mExtLine2Dir) * sign2, sign2 * mArrow2Angle / 2.0);
    // A flipped arrowhead block of zero length points along the extension line.
    if (mArrow1Flipped && angEngZero(mArrow1Length))
        mArrow1Dir = angEngRotated(mArrow1Dir, kAngEngPi / 2.0);
    if (mArrow2Flipped && angEngZero(mArrow2Length))
        mArrow2Dir = angEngRotated(mArrow2Dir, kAngEngPi / 2.0);
}

void KtAngularRecomputorEngine::prepareDimArc()
{
    // An inside arrowhead covers the end of the arc, so drawing starts at its base. An arc from 30
    // to 120 degrees with arrowheads of 5 is drawn from 35 to 115; an outside arrowhead leaves its
    // end in full.
    mDrawStartAngle = mStartAngle + (mArrow1Inside ? mArrow1Angle : 0.0);
    mDrawEndAngle = mEndAngle - (mArrow2Inside ? mArrow2Angle : 0.0);
}

// Adds the short arcs that continue the dimension circle past its ends, toward outside text or
// behind outside arrowheads.
void KtAngularRecomputorEngine::addTailDimLineArc(double length, bool dimsoxd)
{
    const double c = chordAngle(length);
    auto tail1 = [this](double start, double end) {
        mTailArc1 = angEngArc(mArcCenter, mRadius, start, end);
        mHasTailArc1 = true;
    };
    auto tail2 = [this](double start, double end) {
        mTailArc2 = angEngArc(mArcCenter, mRadius, start, end);
        mHasTailArc2 = true;
    };
    const bool textBeside = !mTextInside && !mUserDefPosition;
    const bool justAtLine1 = mDimJust == 0 || mDimJust == 2;
    if (mArrowsInside) {
        // The tail leads from the arc end toward the text outside.
        if (textBeside && mDimJust == 1)
            tail2(mEndAngle, mEndAngle + c);
        else if (textBeside && justAtLine1)
            tail1(mStartAngle - c, mStartAngle);
    } else if (dimsoxd) {
        // The doubled angle starts at the arc end itself, so one piece covers both the arrowhead
        // and the stretch beyond it.
        if (textBeside && mDimJust == 1 && !mArrow2Inside)
            tail2(mEndAngle, mEndAngle + 2.0 * c);
        else if (textBeside && justAtLine1 && !mArrow1Inside)
            tail1(mStartAngle - 2.0 * c, mStartAngle);
    } else {
        if (angEngZero(mArrow1Length) && angEngZero(mArrow2Length))
            return;
        // Each tail begins beyond its arrowhead.
        if (!mArrow1Inside)
            tail1(mStartAngle - mArrow1Angle - c, mStartAngle - mArrow1Angle);
        if (!mArrow2Inside)
            tail2(mEndAngle + mArrow2Angle, mEndAngle + mArrow2Angle + c);
    }
    // A flipped arrowhead can be outside while mArrowsInside is true, and the branches above give
    // it no tail in that case. Where they already did, this sets the arc for a tail beyond the
    // arrowhead.
    if (mArrow1Flipped && !mArrow1Inside && !angEngZero(mArrow1Angle))
        tail1(mStartAngle - mArrow1Angle - c, mStartAngle - mArrow1Angle);
    if (mArrow2Flipped && !mArrow2Inside && !angEngZero(mArrow2Angle))
        tail2(mEndAngle + mArrow2Angle, mEndAngle + mArrow2Angle + c);
}

// Finds where the text box interrupts the arc. Without a usable cut it stores the arc's end as cut
// start and its start as cut end, and keeps the arc in one part. With one, mDimLineParts is left
// as it was.
void KtAngularRecomputorEngine::intersectTextBoxWithDimArc(bool withGap)
{
    if (!mTextOnDimLine) {
        mTextCutStartAngle = mEndAngle;
        mTextCutEndAngle = mStartAngle;
        mDimLineParts = 1;
        return;
    }
    addGapToTextExtents(withGap);
    const KtGeCircArc2d arc = angEngArc(mArcCenter, mRadius, mStartAngle, mEndAngle);

    const KtGePoint3d low = mTextBoxExtents.minPoint();
    const KtGePoint3d high = mTextBoxExtents.maxPoint();
    const KtGePoint3d pivot(mTextPosition.x, mTextPosition.y, 0.0);
    KtGePoint3d corners[4] = {
            KtGePoint3d(low.x, low.y, 0.0),
            KtGePoint3d(low.x, high.y, 0.0),
            KtGePoint3d(high.x, high.y, 0.0),
            KtGePoint3d(high.x, low.y, 0.0),
    };
    for (KtGePoint3d &corner : corners)
        corner = angEngRotated(corner, mTextAngle, pivot);

    // Left, top, right, bottom.
    KtGePoint3d cuts[8];
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const KtGeLineSeg2d edge(angEngFlat(corners[i]), angEngFlat(corners[(i + 1) % 4]));
        int found = 0;
        KtGePoint2d first;
        KtGePoint2d second;
        if (!arc.intersectWith(edge, found, first, second))
            continue;
        if (found > 0)
            cuts[count++] = angEngLift(first);
        if (found > 1)
            cuts[count++] = angEngLift(second);
    }

    // A clean break needs one point where the arc enters the box and one where it leaves. A single
    // crossing means an arc end lies within the box.
    if (count != 2) {
        mTextCutStartAngle = mEndAngle;
        mTextCutEndAngle = mStartAngle;
        mDimLineParts = 1;
        return;
    }
    const KtGeVector3d u0 = angEngUnit(cuts[0] - mArcCenter);
    const KtGeVector3d u1 = angEngUnit(cuts[1] - mArcCenter);
    double room1 = 0.0;
    double room2 = 0.0;
    // A negative cross product means the second cut lies clockwise of the first. Cuts at 60 and 50
    // degrees are therefore stored as 50 to 60, so that the cut runs counter-clockwise like the
    // arc.
    if (u0.x * u1.y - u0.y * u1.x < 0.0) {
        mTextCutStartAngle = angEngAngleOf(u1);
        mTextCutEndAngle = angEngAngleOf(u0);
        room1 = mDimLineStart.distanceTo(cuts[1]);
        room2 = mDimLineEnd.distanceTo(cuts[0]);
    } else {
        mTextCutStartAngle = angEngAngleOf(u0);
        mTextCutEndAngle = angEngAngleOf(u1);
        room1 = mDimLineStart.distanceTo(cuts[0]);
        room2 = mDimLineEnd.distanceTo(cuts[1]);
    }
    // An arrowhead that would run into the text goes outside.
    if (mArrow1Length > room1 || room2 < mArrow2Length)
        mArrowsInside = false;
}

// Gives the angles the text takes up on the circle: the exact cuts when the arc is in two parts,
// otherwise an estimate from half the text width and the gap.
void KtAngularRecomputorEngine::calcTextAngles()
{
    if (mDimLineParts == 2) {
        mTextEndAngle = mTextCutEndAngle;
        mTextStartAngle = mTextCutStartAngle;
        return;
    }
    const double along = angEngAngleOf(mTextPosition - mArcCenter);
    const double half = chordAngle(textWidth(false) / 2.0);
    mGapAngle = chordAngle(mGap);
    // Not brought back into one turn: text at 5 degrees with a gap of 1 and a half width of 8 runs
    // from -4 to 14.
    mTextEndAngle = along + mGapAngle + half;
    mTextStartAngle = along - mGapAngle - half;
}
