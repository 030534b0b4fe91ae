// The aligned engine: dimension line pieces, arrowheads, tails and the lower text.

#include "KtAlignedRecomputorEngine.h"
#include "KtDbMText.h"
#include "KtGeMatrix3d.h"

#include <cmath>

namespace {

constexpr double kDimLinePiecePi = 3.14159265358979323846264338327950;
// Arrow lengths and the dimdle extension at or below this count as zero; an arrow length of zero
// marks a tick.
constexpr double kDimLinePieceZero = 1e-10;
// Within this angle a text line counts as running along the dimension line.
constexpr double kDimLinePieceAlongTol = 1e-5;

bool dimLinePieceIsZero(double value)
{
    return std::fabs(value) <= kDimLinePieceZero;
}

// The in-plane quarter turn counter-clockwise, as a unit vector (zero stays zero).
KtGeVector3d dimLinePiecePerp(const KtGeVector3d &v)
{
    KtGeVector3d perp(-v.y, v.x, 0.0);
    KtGe::ErrorCondition flag = KtGe::kOk;
    perp.normalize(KtGeContext::gTol, flag);
    return perp;
}

} // namespace

// Looks for the two points where the text box cuts the dimension line and makes them the inner
// ends of the two pieces. Text off the line, or any result other than two hits, falls back to one
// unbroken line. The two-hit path leaves mDimLineParts alone, and calcDimLinesPoints keeps these
// ends only when it holds 2.
void KtAlignedRecomputorEngine::intersectDimLineWithText()
{
    if (mTextOnDimLine) {
        addGapToTextExtents(true);
        KtGePoint3d p1;
        KtGePoint3d p2;
        if (getIntersectionPoints(p1, p2, true) == 2) {
            // On a tie the second point goes to the first half.
            const bool firstNearer = p1.distanceTo(mArrow1Point) < p2.distanceTo(mArrow1Point);
            mDimLine1End = firstNearer ? p1 : p2;
            mDimLine2End = firstNearer ? p2 : p1;
            return;
        }
    }
    mDimLineParts = 1;
}

void KtAlignedRecomputorEngine::calcDirectionArrows()
{
    // Inequality acts as an exclusive or: a flip reverses the common placement for that one arrow,
    // so arrows inside plus a flip gives outside.
    mArrow1Inside = mArrowsInside != mArrow1Flipped;
    mArrow2Inside = mArrowsInside != mArrow2Flipped;
    const KtGeVector3d &d = mDimLineDir;
    mArrow1Dir = mArrow1Inside ? d : -d;
    mArrow2Dir = mArrow2Inside ? -d : d;
    // A flipped tick stands across the line rather than along it.
    if (mArrow1Flipped && dimLinePieceIsZero(mArrow1Length))
        mArrow1Dir.rotateBy(kDimLinePiecePi / 2.0, KtGeVector3d::kZAxis);
    if (mArrow2Flipped && dimLinePieceIsZero(mArrow2Length))
        mArrow2Dir.rotateBy(kDimLinePiecePi / 2.0, KtGeVector3d::kZAxis);
}

void KtAlignedRecomputorEngine::calcDimLinesPoints()
{
    KtGePoint3d s1 = mArrow1Point;
    // The line stops at the back of an inside arrowhead. A tick has no length to clear, so there
    // the line runs right up to the arrow point.
    if (mArrow1Inside && mArrow1Length > 0.0)
        s1 += mArrowSize * mDimLineDir;
    KtGePoint3d s2 = mArrow2Point;
    if (mArrow2Inside && mArrow2Length > 0.0)
        s2 -= mArrowSize * mDimLineDir;
    // An unbroken line is stored twice, in opposite directions, so mDimLine2Start is its far end
    // whether there are one or two parts. With two parts the inner ends set earlier must survive.
    if (mDimLineParts == 1) {
        mDimLine1Start = s1;
        mDimLine1End = s2;
        mDimLine2Start = s2;
        mDimLine2End = s1;
    } else if (mDimLineParts == 2) {
        mDimLine1Start = s1;
        mDimLine2Start = s2;
    }
}

// Recomputes the inner ends from the text's width along the line, measured from mDimLineMidPoint.
// With definition points 10 apart, text centred at 4 and half width 2, the gap would be 2 to 6;
// the upper end is cut back to 5.
void KtAlignedRecomputorEngine::correctDimLinesPoints()
{
    addGapToTextExtents(true);
    const KtGeVector3d xAxis = mDimLineDir;
    const auto localX = [&](const KtGePoint3d &p) {
        return (p - mDimLineMidPoint).dotProduct(xAxis);
    };
    const double halfWidth = textWidth(true) / 2.0;
    const double t = localX(mTextPosition);
    const double c = std::fabs(localX(mDefPoint1) - localX(mDefPoint2)) / 2.0;
    double x1 = t - halfWidth;
    double x2 = t + halfWidth;
    if (x1 < -c)
        x1 = -c;
    if (x2 > c)
        x2 = c;
    // The new ends are built from the midpoint, which would bring in its elevation, so each end's
    // own z is kept and put back.
    const double z1 = mDimLine1End.z;
    const double z2 = mDimLine2End.z;
    mDimLine1End = mDimLineMidPoint + x1 * xAxis;
    mDimLine1End.z = z1;
    mDimLine2End = mDimLineMidPoint + x2 * xAxis;
    mDimLine2End.z = z2;
}

// Must run after calcDimLinesPoints, which would overwrite the extended starts. The extension is
// added to the current start, so a second call would lengthen the line again.
void KtAlignedRecomputorEngine::addDimLineTails(double dimdle)
{
    const KtGeVector3d &d = mDimLineDir;
    // These begin as "this arrow is a tick" but are cleared below where a tail is drawn, which
    // stops the dimdle extension at that end.
    bool zero1 = dimLinePieceIsZero(mArrow1Length);
    bool zero2 = dimLinePieceIsZero(mArrow2Length);
    const auto tail1 = [&]() {
        mTail1Start = mArrow1Point - mArrow1Length * d;
        mTail1End = mTail1Start - mArrowSize * d;
        mHasTail1 = true;
    };
    const auto tail2 = [&]() {
        mTail2Start = mArrow2Point + mArrow2Length * d;
        mTail2End = mTail2Start + mArrowSize * d;
        mHasTail2 = true;
    };
    const bool textOutsideAtHome = !mTextInside && !mUserDefPosition;

    if (!mArrowsInside) {
        if (!textOutsideAtHome) {
            tail1();
            tail2();
            // The leader or text line already runs from the arrowhead on the text's side.
            if ((mHasLeader || mHasTextLine) && mUserDefPosition && mDimTmove == 0
                && !mTextInside) {
                if (mTextHomePoint.distanceTo(mArrow2Point)
                    <= mTextHomePoint.distanceTo(mArrow1Point))
                    mHasTail2 = false;
                else
                    mHasTail1 = false;
            }
        } else if (mDimJust == 0 || mDimJust == 2) {
            tail1();
            zero1 = false;
        } else if (mDimJust == 1) {
            tail2();
            zero1 = false;
            zero2 = false;
        } else {
            // For the remaining mDimJust values a tick gets no tail.
            if (!zero1)
                tail1();
            if (!zero2)
                tail2();
        }
    }

    if (!dimLinePieceIsZero(dimdle)) {
        // With text outside at its home position and mDimJust below 3, only the first end can be
        // extended, and only for 0 or 2.
        if (textOutsideAtHome && mDimJust < 3) {
            if ((mDimJust == 0 || mDimJust == 2) && zero1)
                mDimLine1Start -= dimdle * d;
        } else {
            if (zero1 && mArrowsInside)
                mDimLine1Start -= dimdle * d;
            if (zero2 && mArrowsInside && (mTextInside || mDimTmove != 0))
                mDimLine2Start += dimdle * d;
        }
    }

    // An arrow flipped to the outside gets a tail even though the common placement is inside. It
    // runs from one to two arrow sizes beyond the point: size 2.5 at x = 0 with the line along +X
    // gives -2.5 to -5.
    if (mArrow1Flipped && !mArrow1Inside && mArrow1Length > 0.0) {
        mTail1Start = mArrow1Point - mArrowSize * d;
        mTail1End = mArrow1Point - 2.0 * mArrowSize * d;
        mHasTail1 = true;
    }
    if (mArrow2Flipped && !mArrow2Inside && mArrow2Length > 0.0) {
        mTail2Start = mArrow2Point + mArrowSize * d;
        mTail2End = mArrow2Point + 2.0 * mArrowSize * d;
        mHasTail2 = true;
    }
}

void KtAlignedRecomputorEngine::adjustTextLineForDimsd(bool sd1, bool sd2)
{
    if (mDimTmove != 0 || mTextInside)
        return;
    const double r1 = mTextPosition.distanceTo(mArrow1Point);
    const double r2 = mTextPosition.distanceTo(mArrow2Point);
    const KtGeVector3d run = mTextLineStart - mTextLineEnd;
    bool along = false;
    if (!run.isZeroLength() && !mDimLineDir.isZeroLength()) {
        // The text line may run either way, so angles past a quarter turn are folded back: a half
        // turn becomes 0 and still counts as along.
        double angle = mDimLineDir.angleTo(run);
        if (angle > kDimLinePiecePi / 2.0)
            angle = kDimLinePiecePi - angle;
        along = angle <= kDimLinePieceAlongTol;
    }
    // The text line is moved onto the arrowhead of the half that is still drawn.
    const auto moveTo = [&](const KtGePoint3d &outsideTarget, const KtGePoint3d &insideTarget,
                            bool hasTail) {
        // Arrows outside use the far arrow as target, arrows inside the near one. The flag also
        // picks which end of the text line moves.
        if (!mArrowsInside) {
            (along ? mTextLineStart : mTextLineEnd) = outsideTarget;
        } else if (along) {
            if (hasTail)
                mTextLineStart = insideTarget;
        } else {
            mTextLineEnd = insideTarget;
        }
    };
    // When both flags are set only the first is acted on. Equal distances count as nearer arrow 2,
    // so a tie changes nothing for sd1.
    if (sd1) {
        if (r1 < r2)
            moveTo(mArrow2Point, mArrow1Point, mHasTail1);
    } else if (sd2) {
        if (r1 >= r2)
            moveTo(mArrow1Point, mArrow2Point, mHasTail2);
    }
}

void KtAlignedRecomputorEngine::adjustLeaderForDimsd(bool sd1, bool sd2)
{
    // With arrows inside the leader start is left as it is.
    if (mDimTmove != 0 || mTextInside || mArrowsInside)
        return;
    const double r1 = mTextPosition.distanceTo(mArrow1Point);
    const double r2 = mTextPosition.distanceTo(mArrow2Point);
    if (sd1) {
        if (r2 > r1)
            mLeaderStart = mArrow2Point;
    } else if (sd2) {
        if (r1 >= r2)
            mLeaderStart = mArrow1Point;
    }
}

void KtAlignedRecomputorEngine::applyAddedText(KtDbMText *lower, KtArray<KtGePoint3d> &frame)
{
    if (lower == nullptr)
        return;
    const KtGeVector3d down = -dimLinePiecePerp(mTextDir);
    const double mainHeight = textHeight(false);

    // The lower text's own height, measured running along the X axis.
    const KtGeVector3d direction = lower->direction();
    (void)lower->setDirection(KtGeVector3d::kXAxis);
    KtDbExtents box;
    // Stays zero if the extents cannot be read; the text is then placed just one gap below
    // mTextPosition.
    double halfHeight = 0.0;
    // The box is axis-aligned, so slanted text would measure too tall; hence the temporary turn to
    // the X axis and the restored direction afterwards.
    if (lower->getGeomExtents(box) == Tavo::eOk)
        halfHeight = (box.maxPoint().y - box.minPoint().y) / 2.0;
    (void)lower->setDirection(direction);

    // With a gap of 1 and a lower text 4 high, the location lies 3 below mTextPosition, measured
    // across the text direction.
    const KtGePoint3d location = mTextPosition + (mGap + halfHeight) * down;
    (void)lower->setLocation(location);
    (void)lower->setDirection(mTextDir);
    if (!mTextFrame)
        return;

    addGapToTextExtents(true);
    const double width = textWidth(true);
    // Corners go from lower left to upper left, upper right and lower right, without repeating the
    // first. With gap 1, half height 2 and main height 10, p0 is 6 below mTextPosition and p1 is
    // 12 above p0.
    const KtGePoint3d p0 = location + (halfHeight + mGap) * down - (width / 2.0) * mTextDir;
    const KtGePoint3d p1 = p0 - (2.0 * mGap + mainHeight) * down;
    frame.removeAll();
    frame.append(p0);
    frame.append(p1);
    frame.append(p1 + width * mTextDir);
    frame.append(p0 + width * mTextDir);
}
