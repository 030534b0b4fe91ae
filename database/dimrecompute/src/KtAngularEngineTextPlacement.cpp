// The angular engine: where the text goes.

#include "KtAngularRecomputorEngine.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"

#include <algorithm>
#include <cmath>

namespace {

// Places the text of an angular dimension: where its centre goes, which way it reads, and whether
// the arc is broken around it, carries a leader or gets a line under the text. adjustTextLocation
// is the way in for text at its default place: inside text is set along the arc first and then
// shifted across it, outside text goes past an arc end or out along the middle direction. The
// adjustUserDefText methods serve text with a given position, and makeExtensionArc then lengthens
// the arc toward it. The steps share member state, above all mTextPosition, mTextDir and
// mTextVertDir, so a later step builds on what an earlier one left there. Arc ends, radius, sweep
// and arrowhead angles must be set beforehand.
constexpr double kAngTextPi = 3.14159265358979323846264338327950;
constexpr double kAngTextTwoPi = 2.0 * kAngTextPi;
// DIMTVP values this close to 0 count as 0.
constexpr double kAngTextTvpZero = 1e-5;
// From this |DIMTVP| on the text clears the arc; the limit itself counts as clear.
constexpr double kAngTextTvpClear = 0.7;
constexpr double kAngTextTol = 1e-10;

// The sign of DIMTVP does not matter here, so -0.7 clears the arc just as 0.7 does. The tolerance
// lets a limit value that was rounded slightly low still count as clear.
bool angTextTvpClears(double tvp)
{
    return std::fabs(tvp) >= kAngTextTvpClear - kAngTextTol;
}

// A quarter turn counter-clockwise in the plane.
KtGeVector3d angTextQuarterTurn(const KtGeVector3d &v)
{
    return KtGeVector3d(-v.y, v.x, 0.0);
}

// A vector too short to have a direction comes back unchanged, which avoids a division by zero but
// means the result is not guaranteed to have length 1.
KtGeVector3d angTextUnit(const KtGeVector3d &v)
{
    const double length = v.length();
    return length > kAngTextTol ? v / length : v;
}

// Works on a copy because transformBy changes the point it is called on.
KtGePoint3d angTextRotated(const KtGePoint3d &point, double angle, const KtGePoint3d &center)
{
    return KtGePoint3d(point).transformBy(
            KtGeMatrix3d::rotation(angle, KtGeVector3d::kZAxis, center));
}

// The empty box has its minimum above its maximum.
bool angTextBoxValid(const KtDbExtents &box)
{
    const KtGePoint3d low = box.minPoint();
    const KtGePoint3d high = box.maxPoint();
    return low.x <= high.x && low.y <= high.y && low.z <= high.z;
}

KtGePoint2d angTextFlat(const KtGePoint3d &p)
{
    return KtGePoint2d(p.x, p.y);
}

// Counter-clockwise from a to b, in [0, 2 pi).
double angTextCcw(const KtGeVector3d &a, const KtGeVector3d &b)
{
    // The difference of two atan2 values lies between -2 pi and 2 pi. With a at 90 degrees and b
    // at 0 it is -90, which the loop lifts to 270.
    double angle = std::atan2(b.y, b.x) - std::atan2(a.y, a.x);
    while (angle < 0.0)
        angle += kAngTextTwoPi;
    while (angle >= kAngTextTwoPi)
        angle -= kAngTextTwoPi;
    return angle;
}

// Counter-clockwise from angle a to angle b, in [0, 2 pi).
double angTextCcwSweep(double a, double b)
{
    // fmod keeps the sign of its first operand, hence the correction below. From 350 to 10 degrees
    // it gives -340, which becomes a sweep of 20.
    double sweep = std::fmod(b - a, kAngTextTwoPi);
    if (sweep < 0.0)
        sweep += kAngTextTwoPi;
    return sweep;
}

// The common start of the three placements of user-positioned text.
void angTextUserTextStart(KtAngularRecomputorEngine &engine, bool addGap)
{
    // The gap goes into the extents before the early return, so text that is horizontal inside
    // gets it too.
    if (addGap)
        engine.addGapToTextExtents(true);
    if (engine.mTextHorizontalInside)
        return;
    // Inside text follows DIMTIH and outside text DIMTOH. The flag is only raised here; when
    // neither applies, an earlier mTextHorizontal stays and still resets angle and direction
    // below.
    if (engine.mTextInside ? engine.mDimTih : engine.mDimToh)
        engine.mTextHorizontal = true;
    if (engine.mTextHorizontal) {
        engine.mTextAngle = 0.0;
        engine.mTextDir = engine.mUcsXAxis;
    }
}

} // namespace

// Keeps the given position as the base and moves the text off it across the reading direction, by
// DIMTAD or, when that is 0, by DIMTVP. Horizontal text gets its direction but is not moved.
void KtAngularRecomputorEngine::adjustUserDefText0(double)
{
    angTextUserTextStart(*this, true);
    // Replaces the direction the common start may have set. tangentDirection yields a zero vector
    // for text on the arc centre.
    mTextDir = mDimTih ? mUcsXAxis : tangentDirection(mTextPosition);
    if (mDimTad == 2) {
        mTextVertDir = radialDirection(mTextPosition);
        if (mTextDir.x < 0.0)
            mTextDir = -mTextDir;
    } else {
        if (mTextDir.x < 0.0)
            mTextDir = -mTextDir;
        // With mTextDir.x not negative, the quarter turn has a y that is not negative either, so
        // the shift goes up the page. The flip above must therefore come first; DIMTAD 2 uses the
        // outward radius instead.
        mTextVertDir = angTextQuarterTurn(mTextDir);
    }
    if (mDimTad != 0) {
        if (mTextHorizontalInside || mTextHorizontal)
            return;
        // Split text keeps its position, but the flag below still takes it off the dimension line.
        if (!mTextSplitX)
            mTextPosition += (textHeight(true) / 2.0 + frameGap()) * mTextVertDir;
        mTextOnDimLine = false;
        return;
    }
    if (std::fabs(mDimTvp) <= kAngTextTvpZero || mTextHorizontalInside || mTextHorizontal)
        return;
    // The shift is signed: with a text height of 2.5, a DIMTVP of 1 moves the text 2.5 up and -1
    // moves it 2.5 down.
    if (!mTextSplitX)
        mTextPosition += mDimTvp * textHeight(false) * mTextVertDir;
    // A DIMTVP of 0.5 moves the text yet leaves it on the dimension line, so the arc can still be
    // broken for it; from 0.7 on it counts as off the line.
    mTextOnDimLine = !angTextTvpClears(mDimTvp);
}

// Builds a three-point leader from the text over a landing to the arc middle. It is dropped again
// when the text is so near the circle that the arc can run up to it.
void KtAngularRecomputorEngine::adjustUserDefText1(double arrowSize, double)
{
    const bool hasExtents = angTextBoxValid(mTextExtents);
    angTextUserTextStart(*this, hasExtents);
    mTextOnDimLine = false;
    mTextDir = KtGeVector3d::kXAxis;
    mHasLeader = true;

    // Distance of the text centre from the circle, inward or outward alike. With radius 10 and the
    // text 10.5 from the centre it is 0.5, so a text height of 2.5 makes the arc break instead of
    // a leader being drawn.
    const double clearance = std::fabs(mRadius - (mTextPosition - mArcCenter).length());
    if (textHeight(true) > clearance) {
        // The text sits on the arc circle: no leader, the arc breaks around it.
        mHasLeader = false;
        mTextOnDimLine = true;
        return;
    }

    // Without valid extents both sides fall together on the text position, and the leader is laid
    // out from that one point.
    double hi = mTextPosition.x;
    double lo = mTextPosition.x;
    double y0 = mTextPosition.y;
    if (hasExtents) {
        hi = mTextBoxExtents.maxPoint().x;
        lo = mTextBoxExtents.minPoint().x;
        y0 = mTextBoxExtents.minPoint().y;
    }
    const double h = textHeight(false);
    // Here the landing follows the bottom edge of the text box from right to left, whichever side
    // the arc middle is on.
    if (mDimTad >= 2 && !mTextHorizontalInside && !mTextHorizontal) {
        mLeaderStart = KtGePoint3d(hi - mGap, y0, 0.0);
        mLeaderMiddle = KtGePoint3d(lo, y0, 0.0);
    } else {
        double y = mTextPosition.y;
        // Text level with its leader gets the landing beside it, at mid height, on the side facing
        // the arc middle. With the right edge at 12 and an arrow size of 3, the leader starts at
        // 12 and bends at 15.
        const bool nearText = (mDimTad == 0 && !angTextTvpClears(mDimTvp)) || mTextHorizontalInside;
        const bool middleOnRight = mArcMidPoint.x > mTextPosition.x;
        if (nearText) {
            if (middleOnRight) {
                mLeaderStart = KtGePoint3d(hi, y, 0.0);
                mLeaderMiddle = KtGePoint3d(hi + arrowSize, y, 0.0);
            } else {
                mLeaderStart = KtGePoint3d(lo, y, 0.0);
                mLeaderMiddle = KtGePoint3d(lo - arrowSize, y, 0.0);
            }
        } else {
            // The landing runs under the text toward the arc middle.
            y -= h / 2.0 + mGap;
            if (middleOnRight) {
                mLeaderStart = KtGePoint3d(lo + mGap, y, 0.0);
                mLeaderMiddle = KtGePoint3d(hi, y, 0.0);
            } else {
                mLeaderStart = KtGePoint3d(hi - mGap, y, 0.0);
                mLeaderMiddle = KtGePoint3d(lo, y, 0.0);
            }
        }
    }
    mLeaderEnd = mArcMidPoint;
}

// Leaves the text where the user put it and settles only its direction. Text on the arc centre is
// made horizontal, since there is no tangent to follow at that point.
void KtAngularRecomputorEngine::adjustUserDefText2(double)
{
    angTextUserTextStart(*this, true);
    if (mDimTih || mTextPosition.isEqualTo(mArcCenter)) {
        mTextDir = mUcsXAxis;
        mTextHorizontal = true;
    } else {
        mTextDir = tangentDirection(mTextPosition);
    }
    if (!mTextHorizontalInside && !mTextHorizontal && mTextDir.x < 0.0)
        mTextDir = -mTextDir;
}

// Sets the text's place along the arc from DIMJUST: 0 the arc middle, 1 near the arc end, 2 near
// the arc start, 3 and 4 over the first and second extension line. It also leaves the mTextVertDir
// that adjustTextByVert shifts along or turns round.
void KtAngularRecomputorEngine::adjustTextByHor(double dimexe)
{
    double hw = textWidth(true) / 2.0;
    const bool horizontal = mTextHorizontalInside || mTextHorizontal;
    if (mDimJust == 1 || mDimJust == 2) {
        // Both ends keep the room of arrowhead 2. A vanishing radius leaves no room to measure
        // the gap in.
        const double gapAngle = std::fabs(mRadius) > kAngTextTol ? 2.0 * mGap / mRadius : 0.0;
        const double k = gapAngle + mArrow2Angle;
        if (horizontal)
            hw = widthRotText() / 2.0;
        // The turn from the arc end to the text centre: half the text's width plus arrowhead and
        // gap. Text set off the line needs less room beside the arrowhead, so the next step takes
        // the gap share back.
        double e = chordAngle(hw) + k;
        if (mDimTad != 0 && !horizontal)
            e -= chordAngle(2.0 * mGap);
        // Value 1 turns clockwise back from the end and value 2 counter-clockwise on from the
        // start, so both move into the sweep.
        if (mDimJust == 1)
            mTextPosition = angTextRotated(mDimLineEnd, -e, mArcCenter);
        else
            mTextPosition = angTextRotated(mDimLineStart, e, mArcCenter);
    } else if (mDimJust == 3 || mDimJust == 4) {
        const KtGePoint3d end = mDimJust == 3 ? mDimLineStart : mDimLineEnd;
        const KtGePoint3d origin = mDimJust == 3 ? mDefPoint1 : mDefPoint2;
        // The centre goes half a text width plus dimexe past the arc end, so that the near edge of
        // the text sits dimexe away from the arc.
        KtGeVector3d v = radialDirection(end) * (hw + dimexe);
        // Taken before v may be reversed below, so mTextVertDir depends on the outward radius and
        // not on the side the text ends up on.
        mTextVertDir = angTextUnit(v.crossProduct(KtGeVector3d::kZAxis));
        // An extension line coming from outside the arc has its text lean inward.
        if ((origin - mArcCenter).length() > mRadius)
            v = -v;
        mTextPosition = end + v;
        mTextDir = angTextUnit(v);
        mDimLineParts = 1;
        correctTextDir();
        return;
    } else if (mDimJust == 0) {
        mTextPosition = mArcMidPoint;
    } else {
        mTextDir = angTextUnit(mTextDir);
        correctTextDir();
        return;
    }
    // Radius and tangent are read at the new position, so these lines must follow the placement
    // above.
    mTextVertDir = radialDirection(mTextPosition);
    mTextDir = angTextUnit(tangentDirection(mTextPosition));
    correctTextDir();
}

// Shifts the text across its direction, off the arc. Below DIMJUST 3 the shift direction is worked
// out from the text or the radius; from 3 on it is the one adjustTextByHor stored, turned round in
// some cases.
void KtAngularRecomputorEngine::adjustTextByVert()
{
    const bool alongArcOnly = mTextHorizontalInside && !mTextHorizontal;
    const double g = frameGap();
    // Measured before any shift. It tells textHalfExtent how far a box lying along the X axis
    // reaches in the shift direction.
    const double angleToX = angTextCcw(mTextDir, KtGeVector3d::kXAxis);

    switch (mDimTad) {
    case 0: {
        mTextOnDimLine = true;
        if (std::fabs(mDimTvp) <= kAngTextTvpZero || mTextHorizontalInside
            || (mUserDefPosition && mDimTmove != 0))
            return;
        double d = textHeight(false) * mDimTvp;
        if (mDimJust <= 2) {
            mTextVertDir = angTextUnit(angTextQuarterTurn(mTextDir));
            if (mTextHorizontal && angTextTvpClears(mDimTvp))
                d = textHalfExtent(angleToX);
        } else if (mArcMidPoint.y > mArcCenter.y) {
            mTextVertDir = -mTextVertDir;
        }
        if (!mTextSplitX)
            mTextPosition += d * mTextVertDir;
        // Text that has cleared the arc no longer interrupts it. Over an extension line,
        // addUnderline then draws that line on along the text.
        if (angTextTvpClears(mDimTvp)) {
            mTextOnDimLine = false;
            addUnderline();
        }
        return;
    }
    case 1:
    case 3: {
        if (mDimTad == 1 && mDimTih && mDimToh)
            return;
        if (alongArcOnly && mDimJust > 2)
            return;
        // Half the text height plus the gap, and the gap once more for a frame. Height 2.5 and gap
        // 0.6 give 1.85, or 2.45 with a frame.
        double d = g + textHeight(false) / 2.0 + mGap;
        if (mDimJust <= 2) {
            mTextVertDir = angTextUnit(angTextQuarterTurn(mTextDir));
            if (mDimTad == 3 && mTextHorizontal)
                d = g + textHalfExtent(angleToX);
        } else if (mArcMidPoint.y > mArcCenter.y) {
            mTextVertDir = -mTextVertDir;
        }
        if (!mTextSplitX)
            mTextPosition += d * mTextVertDir;
        mTextOnDimLine = false;
        if (!alongArcOnly)
            addUnderline();
        return;
    }
    case 2: {
        if (alongArcOnly && mDimJust > 2)
            return;
        // Outside the arc: away from where the extension lines come from.
        if ((mDimJust <= 2 && mXLine1Radius >= mRadius)
            || (mDimJust > 2 && mRadius > mXLine1Radius))
            mTextVertDir = -mTextVertDir;
        mTextVertDir = angTextUnit(mTextVertDir);
        double d = g + textHeight(false) / 2.0 + mGap;
        if (mDimJust <= 2 && mTextHorizontal)
            d = g + textHalfExtent(angleToX);
        if (!mTextSplitX)
            mTextPosition += d * mTextVertDir;
        mTextOnDimLine = false;
        if (!alongArcOnly)
            addUnderline();
        return;
    }
    default:
        return;
    }
}

// Takes the place of adjustTextByVert for horizontal inside text. The shift runs along the radius
// instead of at right angles to the text, by as much as the unturned box needs to come off the
// arc.
void KtAngularRecomputorEngine::adjustTextBySpecialVect()
{
    const bool alongArcOnly = mTextHorizontalInside && !mTextHorizontal;
    const double g = frameGap();
    switch (mDimTad) {
    case 0:
        mTextOnDimLine = true;
        if (std::fabs(mDimTvp) > kAngTextTvpZero && !mTextHorizontalInside && mDimTmove == 0)
            mTextOnDimLine = angTextTvpClears(mDimTvp) ? false : mUserDefPosition;
        return;
    case 1:
    case 2: {
        if (mDimTad == 1 && mDimTih && mDimToh)
            return;
        if (alongArcOnly && mDimJust > 2)
            return;
        if (mDimJust <= 2) {
            KtGeVector3d v = radialDirection(mTextPosition);
            if (mXLine1Radius >= mRadius)
                v = -v;
            if (mDimTad >= 2 && mTextHorizontal) {
                mTextDir = mUcsXAxis;
                const double a = mTextDir.angleTo(v);
                // The shift depends on the radius direction: straight up it is half the text
                // height, sideways half the text width, plus the gap of a frame.
                mTextPosition += (g + textHalfExtent(a)) * v;
                mTextOnDimLine = false;
            }
        }
        if (!alongArcOnly)
            addUnderline();
        return;
    }
    case 3: {
        if (alongArcOnly && mDimJust > 2)
            return;
        // Below the arc centre the outward radius points down, so -1 turns the shift round and
        // DIMTAD 3 text moves up the page there too.
        const double s = mArcCenter.y - mTextPosition.y > kAngTextTol ? -1.0 : 1.0;
        if (mDimJust <= 2) {
            const KtGeVector3d v = radialDirection(mTextPosition);
            if (mTextHorizontal) {
                mTextDir = mUcsXAxis;
                const double a = mTextDir.angleTo(v);
                mTextPosition += (g + textHalfExtent(a)) * s * v;
                mTextOnDimLine = false;
            }
        }
        if (!alongArcOnly)
            addUnderline();
        return;
    }
    default:
        return;
    }
}

void KtAngularRecomputorEngine::adjustTextLocation(std::int16_t dimtmove, double dimexe)
{
    if (mTextInside) {
        adjustTextByHor(dimexe);
        if (!mTextHorizontalInside && !mTextHorizontal)
            adjustTextByVert();
        else if (mDimJust > 2 || (mTextHorizontal && mDimTad >= 2))
            adjustTextBySpecialVect();
        // Text over an extension line counts as outside from here on.
        if (mDimJust >= 3)
            mTextInside = false;
    } else {
        mTextOnDimLine = false;
        if ((dimtmove == 1 || dimtmove == 2) && mDimJust <= 2) {
            applyDimMoveForDefaultPos(static_cast<std::uint16_t>(dimtmove));
            mTextInside = true;
        } else if (mDimJust <= 2) {
            // The largest arrowhead sets the length of a horizontal landing, while the turn past
            // the arc end uses mArrowSize. It is doubled when the arrowheads are outside, since
            // they take up the first part of that room.
            const double largest = std::max({mArrow1Length, mArrow2Length, mArrowSize});
            const double c = chordAngle(mArrowSize);
            textToOutside(largest, mArrowsInside ? c : 2.0 * c);
        }
    }
    if (mTextHorizontal)
        mTextDir = mUcsXAxis;
}

// Puts the text beyond one arc end, the counter-clockwise one for DIMJUST 1 and the clockwise one
// otherwise. angle is the extra turn past that end: a 60 degree sweep and an angle of 10 put the
// base point 40 degrees from the middle.
void KtAngularRecomputorEngine::textToOutside(double arrowSize, double angle)
{
    const double w = textWidth(false);
    const double h = textHeight(false);
    KtGeVector3d v = mMidDir;
    KtGeVector3d n;
    if (mDimJust == 1) {
        v.rotateBy(mSweepAngle / 2.0 + angle, KtGeVector3d::kZAxis);
        n = angTextUnit(v.crossProduct(-KtGeVector3d::kZAxis));
    } else {
        v.rotateBy(-(mSweepAngle / 2.0 + angle), KtGeVector3d::kZAxis);
        n = angTextUnit(v.crossProduct(KtGeVector3d::kZAxis));
    }
    v = angTextUnit(v);
    // A point of the dimension circle beyond the arc end.
    const KtGePoint3d p = mArcCenter + mRadius * v;
    // n is the tangent leading away from the arc, so the near edge of the text starts one gap from
    // the base point.
    mTextPosition = p + (w / 2.0 + mGap) * n;
    mTextDir = angTextUnit(v.crossProduct(KtGeVector3d::kZAxis));
    mTextVertDir = v;
    correctTextDir();

    if (mTextHorizontalInside || mTextHorizontal) {
        mTextLineStart = p;
        mHasTextLine = true;
        KtGeVector3d u = mUcsXAxis;
        // Tells whether the arc opens up or down the page. On an arc opening upward the
        // counter-clockwise end is on the left, so the landing for DIMJUST 1 runs left; on one
        // opening downward the other end is.
        const double k = getMiddleVector().dotProduct(mUcsYAxis);
        if ((mDimJust == 1 && k > 0.0) || (mDimJust != 1 && k < 0.0))
            u = -u;
        mTextPosition = p + (w / 2.0 + mGap + arrowSize) * u;
        mTextLineEnd = p + arrowSize * u;
        if (mTextHorizontal && (mDimTad != 0 || angTextTvpClears(mDimTvp))) {
            // Text above its landing has the line drawn on beneath it. With arrow size 3, width 8
            // and gap 1 the line grows from 3 to 13, one gap past the text on either side.
            mTextPosition += (h / 2.0 + mGap + frameGap()) * mUcsYAxis;
            mTextLineEnd += (2.0 * mGap + w) * u;
        }
        return;
    }

    if (mDimTad == 0) {
        if (std::fabs(mDimTvp) <= kAngTextTvpZero)
            return;
        adjustTextByVert();
        // Text still on the line needs nothing beneath it, so the routine ends before a text line
        // is set.
        if (!angTextTvpClears(mDimTvp))
            return;
    } else {
        adjustTextByVert();
    }
    mTextLineStart = p;
    mTextLineEnd = p + (2.0 * mGap + w) * n;
    mHasTextLine = true;
}

// Leaves twice the arrow's angle, one share for the arrowhead and one beyond it; textOnlyToOutside
// leaves one. Text over an extension line is not touched by either.
void KtAngularRecomputorEngine::textAndArrowToOutside()
{
    if (mDimJust > 2)
        return;
    textToOutside(std::max({mArrow1Length, mArrow2Length, mArrowSize}),
                  2.0 * chordAngle(mArrowSize));
}

void KtAngularRecomputorEngine::textOnlyToOutside()
{
    if (mDimJust > 2)
        return;
    textToOutside(std::max({mArrow1Length, mArrow2Length, mArrowSize}), chordAngle(mArrowSize));
}

// Value 2 moves the text out along the middle direction without a line, value 1 adds a leader or
// text line back to the arc, and other values change nothing.
void KtAngularRecomputorEngine::applyDimMoveForDefaultPos(std::uint16_t dimtmove)
{
    if (dimtmove == 2) {
        mTextMovedFlag = true;
        mTextPosition = mArcMidPoint + 2.0 * mArrowSize * mMidDir;
        if (!mTextHorizontalInside && !mTextHorizontal) {
            mTextDir = angTextUnit(mMidDir.crossProduct(KtGeVector3d::kZAxis));
            correctTextDir();
        }
        return;
    }
    if (dimtmove != 1)
        return;

    // Two arrow sizes outside the circle: radius 10 and arrow size 2 put this point 14 from
    // mCenter.
    const KtGePoint3d p0 = mCenter + (2.0 * mArrowSize + mRadius) * mMidDir;
    mTextPosition = p0;
    const double w = textWidth(false);
    const double h = textHeight(false);
    if (mTextHorizontal) {
        mHasLeader = true;
        mLeaderMiddle = p0;
        mLeaderEnd = mArcMidPoint;
        KtGeVector3d u = mUcsXAxis;
        if (mMidDir.x < 0.0)
            u = -u;
        // Text level with the landing sits past its end, while raised text sits over it. So the
        // landing is one arrow size long in the first case and spans the text width plus a gap in
        // the second.
        if (mDimTad == 0 && !angTextTvpClears(mDimTvp)) {
            mTextPosition += mArrowSize * u;
            mLeaderStart = mTextPosition;
            mTextPosition += (w / 2.0 + mGap) * u;
        } else {
            mTextPosition += (w / 2.0 + mGap) * u;
            mLeaderStart = p0 + (w + mGap) * u;
            // Saved before mGap may be doubled, so the vertical shift below uses the single gap.
            const double gap = mGap;
            // A framed text keeps the doubled gap for the rest of the recomputation.
            if (mTextFrame)
                mGap = 2.0 * mGap;
            const bool below = mDimTad == 2 && mXLine1Radius >= mRadius;
            mTextPosition += (h / 2.0 + gap) * (below ? -mUcsYAxis : mUcsYAxis);
        }
    } else {
        mHasTextLine = true;
        mTextLineStart = mArcMidPoint;
        mTextLineEnd = p0;
        if (!mTextHorizontalInside) {
            mTextDir = angTextUnit(mMidDir.crossProduct(KtGeVector3d::kZAxis));
            correctTextDir();
        }
        mTextPosition += (h / 2.0 + mGap) * mMidDir;
    }
    mTextMovedFlag = true;
}

// Turns the text round when it would read from right to left. It needs mTextDir already set, and
// for DIMJUST up to 2 it expects the clockwise tangent, because it tests the arc middle and not
// the text direction itself.
void KtAngularRecomputorEngine::correctTextDir()
{
    const bool horizontal = mTextHorizontalInside || mTextHorizontal;
    if (horizontal && mDimJust < 3)
        return;
    if (!horizontal && mDimJust <= 2) {
        // Text along an arc below the UCS X axis, or on its right, reads left to right.
        if (angTextCcw(mArcMidPoint - mArcCenter, mUcsXAxis) < kAngTextPi)
            mTextDir = -mTextDir;
        return;
    }
    const double a = angTextCcw(mTextDir, mUcsXAxis);
    // The bounds are exclusive, so vertical text keeps its direction. A direction of 120 degrees
    // gives 240 here and is turned to 300.
    if (a > kAngTextPi / 2.0 && a < 3.0 * kAngTextPi / 2.0)
        mTextDir = -mTextDir;
}

// Lengthens the extension line so that it runs along the text placed over it.
void KtAngularRecomputorEngine::addUnderline()
{
    if (mDimJust != 3 && mDimJust != 4)
        return;
    // A reference, so the stored arc end itself moves and later readers of mDimLineStart or
    // mDimLineEnd see the longer line. Every call that gets this far adds the length again.
    KtGePoint3d &end = mDimJust == 4 ? mDimLineEnd : mDimLineStart;
    const KtGePoint3d &origin = mDimJust == 4 ? mDefPoint2 : mDefPoint1;
    const KtGeVector3d line = end - origin;
    KtGeVector3d v = radialDirection(end);
    // The line must go on the way it already runs, which is inward when its origin lies outside
    // the arc. If it follows the radius neither way, it is left alone.
    if (!v.isCodirectionalTo(line)) {
        v = -v;
        if (!v.isCodirectionalTo(line))
            return;
    }
    end += (textWidth(false) + mGap) * v;
}

// Works out the extra arc from the nearer arrow point to text dragged past the sweep. The angles
// in mExtArcStartAngle and mExtArcEndAngle count when it returns true; a false return may already
// have overwritten the first.
bool KtAngularRecomputorEngine::makeExtensionArc(std::uint16_t dimtmove)
{
    if (!mUserDefPosition || mHasLeader)
        return false;
    const KtGePoint3d onCircle = mArcCenter + mRadius * radialDirection(mTextPosition);
    // With a DIMTMOVE other than 0, text more than half its height off the circle is treated as
    // moved away from it and gets no arc.
    if (dimtmove != 0
        && std::fabs(mRadius - (mTextPosition - mArcCenter).length()) > textHeight(true) / 2.0)
        return false;
    const KtGeCircArc2d arc(angTextFlat(mArcCenter), mRadius, mStartAngle,
                            mStartAngle + angTextCcwSweep(mStartAngle, mEndAngle));
    if (arc.isOn(angTextFlat(onCircle)))
        return false;

    const double d1 = (onCircle - mArrow1Point).length();
    const double d2 = (onCircle - mArrow2Point).length();
    KtGePoint3d nearEnd = mArrow2Point;
    double s = 1.0;
    double d = d2;
    mExtArcStartAngle = mEndAngle;
    // On a tie the second arrow point wins. s gives the way to go on: counter-clockwise past the
    // end, clockwise before the start.
    if (d2 > d1) {
        nearEnd = mArrow1Point;
        mExtArcStartAngle = mStartAngle;
        s = -1.0;
        d = d1;
    }
    const double hw = textWidth(true) / 2.0;
    if (dimtmove == 0 && mDimTad != 0 && d > hw && !mTextHorizontalInside) {
        // The arc stops half a text width short of the text's direction.
        mExtArcEndAngle = mExtArcStartAngle + s * chordAngle(d) - s * chordAngle(hw);
    } else {
        KtArray<KtGePoint3d> cuts;
        intersectTextBoxWithExtDimArc(cuts);
        // Fewer than two cuts mean the circle does not pass through the text box, so there is no
        // edge to stop at.
        if (cuts.logicalLength() < 2)
            return false;
        const int considered = std::min(cuts.logicalLength(), 3);
        double nearest = (nearEnd - cuts[0]).length();
        for (int i = 1; i < considered; ++i)
            nearest = std::min(nearest, (nearEnd - cuts[i]).length());
        mExtArcEndAngle = mExtArcStartAngle + s * chordAngle(nearest);
    }
    // On the start side the arc was built clockwise. The angles are put in rising order but not
    // brought into one turn, so -20 to 10 degrees is a possible result.
    if (mExtArcStartAngle > mExtArcEndAngle)
        std::swap(mExtArcStartAngle, mExtArcEndAngle);
    return true;
}

// Appends to points without clearing it, so the caller passes an empty array.
void KtAngularRecomputorEngine::intersectTextBoxWithExtDimArc(KtArray<KtGePoint3d> &points)
{
    addGapToTextExtents(true);
    // The part of the circle outside the sweep.
    const KtGeCircArc2d rest(angTextFlat(mArcCenter), mRadius, mEndAngle,
                             mEndAngle + angTextCcwSweep(mEndAngle, mStartAngle));
    const double hw = textWidth(true) / 2.0;
    const double hh = textHeight(true) / 2.0;
    const KtGeMatrix3d turn =
            KtGeMatrix3d::rotation(mTextAngle, KtGeVector3d::kZAxis, mTextPosition);
    const KtGePoint3d &c = mTextPosition;
    // Neighbouring corners must stay next to each other in this order, because the loop below
    // joins each one to the next to form an edge.
    KtGePoint3d corners[4] = {
            KtGePoint3d(c.x - hw, c.y - hh, 0.0), KtGePoint3d(c.x - hw, c.y + hh, 0.0),
            KtGePoint3d(c.x + hw, c.y + hh, 0.0), KtGePoint3d(c.x + hw, c.y - hh, 0.0)};
    for (KtGePoint3d &corner : corners)
        corner.transformBy(turn);
    // Left, top, right, bottom.
    for (int i = 0; i < 4; ++i) {
        const KtGeLineSeg2d edge(angTextFlat(corners[i]), angTextFlat(corners[(i + 1) % 4]));
        int count = 0;
        KtGePoint2d q1;
        KtGePoint2d q2;
        if (!rest.intersectWith(edge, count, q1, q2))
            continue;
        if (count > 0)
            points.append(KtGePoint3d(q1.x, q1.y, 0.0));
        if (count > 1)
            points.append(KtGePoint3d(q2.x, q2.y, 0.0));
    }
}

// Returns the outward unit direction in the plane, or a zero vector for a point on the arc centre,
// where callers get no shift and no tangent.
KtGeVector3d KtAngularRecomputorEngine::radialDirection(const KtGePoint3d &point) const
{
    KtGeVector3d v = point - mArcCenter;
    v.z = 0.0;
    const double length = v.length();
    return length > 1e-10 ? v / length : KtGeVector3d(0.0, 0.0, 0.0);
}

KtGeVector3d KtAngularRecomputorEngine::tangentDirection(const KtGePoint3d &point) const
{
    const KtGeVector3d radial = radialDirection(point);
    // radial x Z: a quarter turn clockwise.
    return KtGeVector3d(radial.y, -radial.x, 0.0);
}

// Half the reach of the text box in a direction at this angle to the text. For a box of 8 by 2
// that is 4 along the text and 1 across it. The absolute values make the quadrant irrelevant.
double KtAngularRecomputorEngine::textHalfExtent(double angle)
{
    return std::fabs(std::cos(angle)) * textWidth(true) / 2.0
           + std::fabs(std::sin(angle)) * textHeight(true) / 2.0;
}

double KtAngularRecomputorEngine::frameGap() const
{
    return mTextFrame ? mGap : 0.0;
}
