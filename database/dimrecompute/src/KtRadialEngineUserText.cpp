// The radial layout engine for text the user has placed: the dimension line, the landing and
// the arrowheads follow the text where it stands.

#include "KtRadialRecomputorEngine.h"

#include <cmath>

namespace {

// Used as an absolute limit for angles and lengths, and scaled by the vector lengths in the test
// for parallel lines.
constexpr double kRadUserZeroTol = 1e-10;
constexpr double kRadUserPi = 3.14159265358979323846;
// This and the next value are 15 and 165 degrees. A dimension line closer to X than that counts as
// near horizontal, and horizontal text on it gets no bent landing.
constexpr double kRadUserTwelfthPi = 0.2617993877991494;
constexpr double kRadUserElevenTwelfthPi = 2.8797932657906435;

// A quarter turn to the left in the plane, at unit length: (3,4) gives (-0.8,0.6). A vector with
// no x or y comes back as zero, so nothing is divided by a zero length.
KtGeVector3d radUserLeftOf(const KtGeVector3d &v)
{
    KtGeVector3d p(-v.y, v.x, 0.0);
    return p.isZeroLength() ? p : p.normal();
}

// The unsigned angle of v to X, 0 to pi.
double radUserAngle(const KtGeVector3d &v)
{
    return std::atan2(std::fabs(v.y), v.x);
}

// The acute angle between the line of v and X, whichever way v points: 170 degrees and 10 degrees
// both give 10.
double radUserFolded(const KtGeVector3d &v)
{
    const double a = radUserAngle(v);
    return a > kRadUserPi / 2.0 ? kRadUserPi - a : a;
}

bool radUserFoot(const KtGePoint3d &p, const KtGePoint3d &a, const KtGePoint3d &b,
                 KtGePoint3d &foot)
{
    const KtGeVector3d d = b - a;
    const double dd = d.x * d.x + d.y * d.y;
    if (dd <= 0.0)
        return false;
    // The parameter is not clamped, so the foot may lie beyond either end. For a (0,0), b (10,0)
    // and p (12,3) it is 1.2 and the foot is (12,0). When a and b coincide, the return above
    // leaves foot unset.
    const double t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / dd;
    foot = KtGePoint3d(a.x + t * d.x, a.y + t * d.y, 0.0);
    return true;
}

bool radUserLinesMeet(const KtGePoint3d &p, const KtGeVector3d &d, const KtGePoint3d &q,
                      const KtGeVector3d &e, KtGePoint3d &hit)
{
    // The cross product is zero for parallel directions, and comparing it with the product of the
    // lengths makes the test independent of scale. From (0,0) along (1,1), and through (4,0) along
    // (0,1), it is 1, t is 4 and the lines meet at (4,4).
    const double denom = d.x * e.y - d.y * e.x;
    const double scale = d.length() * e.length();
    if (scale <= 0.0 || std::fabs(denom) <= kRadUserZeroTol * scale)
        return false;
    const KtGeVector3d w = q - p;
    const double t = (w.x * e.y - w.y * e.x) / denom;
    hit = KtGePoint3d(p.x + t * d.x, p.y + t * d.y, 0.0);
    return true;
}

} // namespace

void KtRadialRecomputorEngine::textLocation(std::int16_t dimtmove)
{
    mTextHorizontal = false;
    const double d = mTextHomePoint.distanceTo(mCenter);
    // Text exactly on the circle counts as outside. For DIMTMOVE 2 DIMTIH decides on horizontal
    // text everywhere; otherwise it rules inside the circle and DIMTOH rules on it and beyond.
    // Text with its own rotation keeps mTextHorizontal false.
    mTextInside = d < mRadius;
    if (!mTextHorizontalInside) {
        if (dimtmove == 2)
            mTextHorizontal = mDimTih;
        else
            mTextHorizontal = d >= mRadius ? mDimToh : mDimTih;
    }
}

void KtRadialRecomputorEngine::preprocessDimPoints(std::int16_t dimtmove)
{
    textLocation(dimtmove);
    const double d = mTextHomePoint.distanceTo(mCenter);
    // These cases are finished by dimMove2, lines and arrowheads included. The early return in
    // adjustUserDefText matches the inside text case, so that layout is not overwritten; the
    // caller skips that method for DIMTMOVE 2.
    if (dimtmove == 2 || (mDimAtfit <= 2 && dimtmove != 1 && d < mRadius)) {
        dimMove2();
        return;
    }
    if (!textValid())
        return;
    const double a = mArrowSize;
    const double g = mGap;
    const KtGeVector3d &dir = mRadialDir;
    const KtGePoint3d &p1 = mDefPoint1;
    const KtGePoint3d &ch = mDefPoint2;
    KtGePoint3d &tp = mTextHomePoint;
    // The room kept between text or landing and the chord point is two arrow sizes. Only outside
    // text with DIMATFIT 2 and DIMTMOVE 0 gets by with one.
    const double e = (mDimAtfit != 2 || mDimTmove != 0 || d < mRadius) ? 2.0 * a : a;
    const double side = mTextInside ? -1.0 : 1.0;

    if (!mTextHorizontal && !mTextHorizontalInside) {
        KtGePoint3d foot;
        if (radUserFoot(tp, p1, ch, foot)) {
            // Aligned text is dropped onto the dimension line and its centre kept clear of the
            // chord point. With arrow size 1, text width 4 and gap 0.5 the need is 2 + 2 + 0.5 =
            // 4.5, so a foot 3 away is replaced by a point 4.5 away, inward for inside text and
            // outward for outside text.
            const double need = e + textWidth(false) / 2.0 + g;
            if (foot.distanceTo(ch) >= need) {
                tp.x = foot.x;
                tp.y = foot.y;
            } else {
                const KtGePoint3d moved = ch + need * side * dir;
                tp.x = moved.x;
                tp.y = moved.y;
            }
            mLandingPoint = tp;
            if (mDimTmove == 1)
                mTextInside = tp.distanceTo(mCenter) < mRadius;
        }
        return;
    }

    const double angle = radUserAngle(ch - p1);
    KtGePoint3d foot;
    if (angle < kRadUserTwelfthPi || angle > kRadUserElevenTwelfthPi) {
        // On a near horizontal line there is no bend: the text goes along the UCS Y axis onto the
        // line, and landing and text share one point. A foot within two arrow sizes of the chord
        // point is pushed to exactly two. That can carry the text across the circle, so
        // mTextInside is worked out again.
        if (radUserLinesMeet(p1, ch - p1, tp, mUcsYAxis, foot)) {
            mLandingPoint.x = foot.x;
            mLandingPoint.y = foot.y;
            if (foot.distanceTo(ch) <= 2.0 * a) {
                const KtGePoint3d moved =
                        foot.distanceTo(p1) >= mRadius ? ch + 2.0 * a * dir : ch - 2.0 * a * dir;
                mLandingPoint.x = moved.x;
                mLandingPoint.y = moved.y;
            }
            tp.x = mLandingPoint.x;
            tp.y = mLandingPoint.y;
            mTextInside = tp.distanceTo(mCenter) < mRadius;
        }
        return;
    }

    const KtGeVector3d v = side * dir;
    // On a steeper line the landing is where a line through the text along the UCS X axis crosses
    // the dimension line. If the two are parallel there is no crossing, and the text is only kept
    // two arrow sizes from the chord point and serves as its own landing.
    if (!radUserLinesMeet(p1, ch - p1, tp, mUcsXAxis, foot)) {
        if (tp.distanceTo(ch) < 2.0 * a) {
            const KtGePoint3d moved = ch + 2.0 * a * v;
            tp.x = moved.x;
            tp.y = moved.y;
        }
        mLandingPoint = tp;
        return;
    }
    mLandingPoint.x = foot.x;
    mLandingPoint.y = foot.y;
    // The least distance from the bend to the text centre. Width 4 and gap 0.5 give 2.5, and an
    // arrow size of 1 makes it 3.5 where a stub is allowed for.
    double w = textWidth(false) / 2.0 + g;
    if (mDimTad == 0 || mTextHorizontalInside || (mDimTad == 1 && mTextInside))
        w += a;
    // The sign says which way along the UCS X axis the landing runs. It follows the radial
    // direction, and turns round for outside text that is nearer the first definition point than
    // the chord point.
    double s = mUcsXAxis.angleTo(v) <= kRadUserPi / 2.0 ? 1.0 : -1.0;
    if (!mTextInside && tp.distanceTo(p1) < tp.distanceTo(ch))
        s = -s;
    if (dimtmove == 0 && foot.distanceTo(tp) < w) {
        const KtGePoint3d moved = foot + w * s * mUcsXAxis;
        tp.x = moved.x;
        tp.y = moved.y;
    }
    // Text and landing move by the same vector, so the landing keeps its length and direction.
    // With a required 2 and a landing 0.5 from the chord point, both move 1.5 along the line.
    const double toCh = foot.distanceTo(ch);
    if (toCh < e) {
        const KtGeVector3d shift = (e - toCh) * v;
        tp += shift;
        mLandingPoint += shift;
    }
}

// This is a whole layout in one pass: text position, arrowhead side, directions and then the
// lines. A caller needs no further step, but textLocation must have run, because mTextInside and
// mTextHorizontal are read here.
void KtRadialRecomputorEngine::dimMove2()
{
    mArrow1Point = mDefPoint2;
    mArrow2Point = mDefPoint1;
    calcTextDirection();
    const double a = mArrowSize;
    if (textValid()) {
        addGapToTextExtents(true);
        if (mTextInside && !mTextHorizontal && mDimTmove == 0) {
            // Only DIMTMOVE 0 pulls aligned inside text onto the dimension line. With DIMTMOVE 2
            // the text stays where the user put it.
            KtGePoint3d foot;
            if (radUserFoot(mTextHomePoint, mDefPoint1, mDefPoint2, foot)) {
                mTextHomePoint.x = foot.x;
                mTextHomePoint.y = foot.y;
            }
        }
        mTextPosition = mTextHomePoint;
        adjustTextByVert();
        const bool ok = isTextMovedUp() ? true : adjustArrowPlace2();
        mTextOnDimLine = true;
        // An arrowhead longer than the radius cannot stand inside the circle, whatever the fit
        // step found. The arrowheads then go outside with an outer line, and the line is broken
        // for the text only under the DIMTOFL condition below.
        if (!mArrowsInside || a > mRadius) {
            mArrowsInside = false;
            mHasOuterLine = true;
            mTextOnDimLine = false;
            if (mDimTofl && (mDimUpt || mDimTix) && mDimAtfit != 3 && mTextInside)
                mTextOnDimLine = true;
        } else if (!mTextInside || ok) {
            mSinglePartLine = true;
            mTextOnDimLine = false;
        }
        if (!mIsRadius) {
            mHasFarTail = mHasOuterLine;
            mDrawFarArrow = true;
        }
    } else {
        // With no text to fit, the side of the home point alone decides where the arrowheads go,
        // subject to the same limit against the radius.
        mArrowsInside = mTextInside;
        if (a > mRadius)
            mArrowsInside = false;
        if (!mIsRadius)
            mDrawFarArrow = true;
        if (mArrowsInside) {
            mSinglePartLine = true;
            mTextOnDimLine = false;
        } else {
            mHasOuterLine = true;
            mHasFarTail = mDrawFarArrow;
            mSinglePartLine = false;
            mTextOnDimLine = false;
        }
    }
    // This stands after the last change to mArrowsInside, and the part count is cleared before the
    // line steps so that no pieces of an earlier layout remain counted.
    calcDirectionArrows();
    mDimLineParts = 0;
    makeDimLine();
    makeArrowTails();
}

// Turns the home and landing points from preprocessDimPoints into the text position, the landing
// line, the arrowhead side and the dimension line. It must follow that call.
void KtRadialRecomputorEngine::adjustUserDefText(std::uint16_t move, double, double)
{
    const std::int16_t dimtmove = static_cast<std::int16_t>(move);
    if (mDimAtfit < 3 && dimtmove != 1 && mTextInside)
        return;
    calcTextDirection();
    mTextPosition = mTextHomePoint;
    mArrow1Point = mDefPoint2;
    mArrow2Point = mDefPoint1;
    if (!textValid()) {
        mArrowsInside = mTextInside;
        mLandingPoint = mTextPosition;
        calcDirectionArrows();
        adjustUserDefText0(mArrowSize);
        return;
    }
    if (!mIsRadius && !mTextInside)
        mDrawFarArrow = true;

    const bool aligned = !mTextHorizontal && !mTextHorizontalInside;
    // A bent landing needs text that is not aligned and a line at least 15 degrees off X. At 45
    // degrees there is a bend; at 10 or 170 there is none, and the mode below becomes 1 whatever
    // DIMTMOVE says.
    const bool knee = !aligned && radUserFolded(mRadialDir) >= kRadUserTwelfthPi;
    const std::int16_t mode = aligned ? dimtmove : (knee ? dimtmove : 1);
    const double a = mArrowSize;
    const double g = mGap;
    const KtGePoint3d &tp = mTextHomePoint;

    const KtGeVector3d v = (mTextInside ? -1.0 : 1.0) * mRadialDir;
    const double theta = mUcsXAxis.angleTo(v);
    double s = theta <= kRadUserPi / 2.0 ? 1.0 : -1.0;
    mTextOnFarSide = false;
    if (!mTextInside && tp.distanceTo(mDefPoint1) < tp.distanceTo(mDefPoint2)) {
        mTextOnFarSide = true;
        s = -s;
    }

    if (mode == 1 && !aligned) {
        double w = textWidth(false) / 2.0 + g;
        if (knee
            && (mDimTad == 0 || mTextHorizontalInside
                || (dimtmove == 1 && mDimTad == 1 && mTextInside)))
            w += a;
        // The text centre is measured from the landing, not from the point the user picked. Width
        // 4, gap 0.5 and the extra arrow size of 1 put it 3.5 away along the UCS X axis.
        mTextPosition = mLandingPoint + w * s * mUcsXAxis;
    }

    bool moved = false;
    if (isTextMovedUp()) {
        adjustTextByVert();
        moved = mTextHorizontal;
    }

    // The length of the line under raised text, counted from the home point. Mode 0 has the text
    // centred there, so half the width is enough: 2 for width 4. Other modes need the full width
    // and the gap, 4.5 for gap 0.5. A frame adds another gap.
    double t = mode == 0 ? textWidth(false) / 2.0 : textWidth(false) + g;
    if (mTextFrame)
        t += g;

    if (moved) {
        mHasTextLine = true;
        mTextLineStart = mLandingPoint;
        mTextLineEnd = tp + t * s * mUcsXAxis;
    } else if (knee) {
        mHasTextLine = true;
        mTextLineStart = mLandingPoint;
        if (mode == 1) {
            mTextLineEnd = tp + a * s * mUcsXAxis;
        } else {
            // The landing stops at the near edge of the text. With the text centre 5 from the
            // landing, width 4 and gap 0.5, it ends 2.5 from its start. If the text lies on the
            // other side of the landing, the sign turns first so that the edge facing the landing
            // is used.
            const double t2 = textWidth(false) / 2.0 + g;
            if ((tp - mTextLineStart).dotProduct(s * mUcsXAxis) < 0.0)
                s = -s;
            mTextLineEnd = tp - t2 * s * mUcsXAxis;
        }
    }

    // This may turn mRadialDir and settle mArrowsInside, so it runs before the arrowhead choice.
    // When it has applied, the block below leaves that choice alone.
    AdjustForDimtmove(knee, moved, theta);

    if (!(mDimTmove == 1 && mDimTmoveApplied)) {
        if (mTextInside) {
            mArrowsInside = true;
        } else {
            mArrowsInside = mTextOnFarSide;
            if (!mArrowsInside) {
                // The fit trial may change both flags. The text is known to be outside here, so
                // mTextInside is set back to false whatever the trial left.
                testUserDefPlace();
                mTextInside = false;
            }
        }
    }
    calcDirectionArrows();
    adjustUserDefText0(a);
}

void KtRadialRecomputorEngine::AdjustForDimtmove(bool knee, bool moved, double theta)
{
    if (!(knee || moved) || theta < kRadUserTwelfthPi || theta > kRadUserElevenTwelfthPi
        || mDimTmove != 1)
        return;
    const double a = mArrowSize;
    const double g = mGap;
    const KtGePoint3d &ch = mDefPoint2;
    const KtGeVector3d old = mRadialDir;
    // With DIMTMOVE 1 the dimension line swings to follow the landing: its new direction runs from
    // the landing to the chord point. With the centre at (0,0) and the chord point at (0,10), a
    // landing at (0,4) keeps the old direction and puts the arrowheads inside, while one at (0,15)
    // reverses it and puts them outside. Any other direction leaves the flag as it was.
    KtGeVector3d d = ch - mTextLineStart;
    d.z = 0.0;
    d = d.isZeroLength() ? mUcsXAxis : d.normal();
    mRadialDir = d;
    if (d.isEqualTo(old))
        mArrowsInside = true;
    else if (d.isEqualTo(-old))
        mArrowsInside = false;

    double o = (mDimTad == 0 || mTextInside) ? g + a : g;
    o += textWidth(false) / 2.0;
    const double l = mTextLineStart.distanceTo(ch);
    const KtGeVector3d u = radUserLeftOf(mTextDir);
    double hh = textHeight(false) / 2.0 + g;
    if (mTextFrame)
        hh += g;
    const KtGeVector3d t = mTextHomePoint - mTextLineStart;
    const double s = t.dotProduct(mUcsXAxis) > 0.0 ? 1.0 : -1.0;
    const double tLength = std::sqrt(t.x * t.x + t.y * t.y);
    const bool near = l < 2.0 * a || std::fabs(l - 2.0 * a) <= kRadUserZeroTol;
    // A landing closer than two arrow sizes is moved back to exactly two, which leaves room for
    // the arrowhead and a piece of line. The text then takes the larger of the needed offset and
    // the user's own, so it never gets closer to the landing than the user had it.
    if (near) {
        mTextLineStart = ch - 2.0 * a * d;
        mTextPosition = mTextLineStart + (o > tLength ? o : tLength) * s * mUcsXAxis;
    } else if (tLength < o) {
        mTextPosition = mTextLineStart + o * s * mUcsXAxis;
    } else {
        mTextPosition = mTextHomePoint;
    }
    const double half = textWidth(false) / 2.0 + g;
    // Raised text is underlined to its far edge and then lifted by half its height and the gap.
    // Text level with the landing has the line stop at its near edge.
    if (moved) {
        mTextLineEnd = mTextPosition + half * s * mUcsXAxis;
        mTextPosition += hh * u;
    } else {
        mTextLineEnd = mTextPosition - half * s * mUcsXAxis;
    }
    if (mCenter.distanceTo(mTextLineStart) < mRadius || !mDimTofl)
        mDrawFarArrow = false;
    if (moved)
        mTextHomePoint = mTextLineStart;
    mDimTmoveApplied = true;
}

void KtRadialRecomputorEngine::testUserDefPlace()
{
    // The trial applies to DIMATFIT 2 alone; other values keep the arrowhead side the caller
    // chose.
    if (mDimAtfit != 2)
        return;
    if (mDimTmove == 1) {
        mArrowsInside = mTextInside;
        return;
    }
    const double tvp = std::fabs(mDimTvp);
    // Text counts as standing on the line with DIMTAD 0 until DIMTVP reaches 0.7 in magnitude: 0.5
    // is still on the line, 0.8 is not.
    const bool onLine = mDimTad == 0 && !(tvp > 1e-5 && tvp >= 0.7);
    bool useGap = onLine;
    if (std::fabs(mTextAngle) > kRadUserZeroTol || (mDimTad < 2 && mDimTih))
        useGap = onLine || tvp < 0.7;
    fitTextAndArrows(true, true, useGap);
    applyDimTFit(2);
}

void KtRadialRecomputorEngine::adjustUserDefText0(double)
{
    mDimLineParts = 0;
    // The arrow points are taken first because mDefPoint1 is overwritten below with the base of
    // the chord point arrowhead, the end to which buildDimension draws the line. Read afterwards,
    // the far arrowhead would land at the wrong end.
    mArrow1Point = mDefPoint2;
    mArrow2Point = mDefPoint1;
    const KtGeVector3d &d = mRadialDir;
    const KtGePoint3d &ch = mDefPoint2;
    if (!textValid()) {
        mHasTextLine = true;
        mTextLineStart = ch + mArrow2Length * d;
        mTextLineEnd = mTextHomePoint;
        return;
    }
    if (mDrawFarArrow && !mArrowsInside) {
        // The tail begins one arrow length from the far point, where the arrowhead ends, and is
        // one more arrow length long.
        mFarTailStart = mArrow2Point + mArrow1Length * mArrow2Dir;
        mFarTailEnd = mFarTailStart + mArrow1Length * mArrow2Dir;
        mHasFarTail = true;
    }
    if (mHasTextLine) {
        mDimLineParts = 1;
        mDimLineStart = mTextLineStart;
        // The line joins the landing to the arrowhead base, so it needs the direction that
        // calcDirectionArrows has already set.
        mDefPoint1 = ch + mArrow2Length * mArrow1Dir;
        return;
    }
    const bool inward = mTextInside || mTextOnFarSide;
    const KtGeVector3d w = (inward || mArrowsInside) ? -d : d;
    mDefPoint1 = ch + mArrow2Length * w;
    mDimLineParts = 1;
    const KtGeVector3d v = inward ? -d : d;
    addGapToTextExtents(true);
    const bool aligned = !mTextHorizontal && !mTextHorizontalInside;
    double h = 0.0;
    if (aligned) {
        h = textWidth(true) / 2.0;
    } else {
        KtGePoint3d p;
        KtGePoint3d q;
        // Text that is not aligned covers a length of the line that depends on its angle, so its
        // box is cut with the line. Crossings 6 apart give a half length of 3; anything but two
        // crossings gives 0.
        if (getIntersectionPoints(p, q, false) == 2)
            h = p.distanceTo(q) / 2.0;
    }
    if (mTextClearOfLine) {
        mDimLineStart = mTextHomePoint + h * v;
    } else {
        mDimLineStart = mLandingPoint;
        if (aligned)
            mDimLineStart -= h * v;
    }
}

void KtRadialRecomputorEngine::adjustArrowAndLines(bool dimtofl, std::uint16_t dimatfit)
{
    // This runs after adjustUserDefText and has the last word on the far arrowhead. A radius has
    // none, because its other end is the centre.
    if (mIsRadius) {
        mDrawFarArrow = false;
        return;
    }
    if (!mArrowsInside) {
        if (dimtofl) {
            mDrawFarArrow = true;
        } else {
            // Without DIMTOFL outside arrowheads lose the far end and the outer lines, except for
            // inside text with DIMATFIT other than 3, which gets them all.
            mHasOuterLine = mHasFarTail = mDrawFarArrow = false;
            if (dimatfit != 3 && mTextInside)
                mHasOuterLine = mHasFarTail = mDrawFarArrow = true;
        }
        return;
    }
    // With arrowheads inside, DIMATFIT 3 leaves inside text a single arrowhead and the other
    // values give it both. Outside text on the near side keeps the earlier choice.
    if ((dimatfit == 3 && mTextInside) || mTextOnFarSide)
        mDrawFarArrow = false;
    else if (dimatfit != 3 && mTextInside)
        mDrawFarArrow = true;
}

void KtRadialRecomputorEngine::adjustUserDefText2(double)
{
    mDimLineParts = 0;
    mArrow1Point = mDefPoint2;
    mArrow2Point = mDefPoint1;
    const KtGeVector3d &d = mRadialDir;
    if (!textValid()) {
        mDimLineStart = mDefPoint2 + mArrow2Length * mArrow1Dir;
        mDimLineParts = 1;
        return;
    }
    const double half = lengthTextOnDimLine() / 2.0;
    const double toCh = mTextPosition.distanceTo(mDefPoint2);
    const double toP1 = mTextPosition.distanceTo(mDefPoint1);
    // Each arrowhead needs its own size beyond half the text. With half 2 and arrow size 1, a
    // centre 3.5 from the chord point keeps them inside. At 2.5 they go outside, but the line can
    // still be split around the text; at 1.5 it cannot.
    mArrowsInside =
            mTextInside && toCh > half + mArrowSize && (mIsRadius || toP1 > half + mArrowSize);
    mTextOnDimLine = mTextInside && toCh > half && toP1 > half;
    mSinglePartLine = !mTextOnDimLine;
    mHasOuterLine = !mArrowsInside;
    mHasFarTail = !mIsRadius && mHasOuterLine;
    calcDirectionArrows();
    (void)d;
    makeDimLine();
    makeArrowTails();
}

bool KtRadialRecomputorEngine::isHorDimLine() const
{
    return radUserFolded(mRadialDir) < kRadUserTwelfthPi;
}

double KtRadialRecomputorEngine::lengthTextOnDimLine()
{
    // Adding the gap changes the stored extents, so this is not a plain query. The length is 0
    // when the line does not cross the text box twice.
    addGapToTextExtents(true);
    if (!mTextHorizontal && !mTextHorizontalInside)
        return textWidth(true);
    KtGePoint3d p;
    KtGePoint3d q;
    return getIntersectionPoints(p, q, false) == 2 ? p.distanceTo(q) : 0.0;
}

KtGeVector3d KtRadialRecomputorEngine::dirToText() const
{
    // The direction runs from the chord point to the text's side of the circle. For horizontal or
    // rotated text it is turned so that x is not negative: (-0.6,0.8) becomes (0.6,-0.8).
    KtGeVector3d v = (mTextInside ? -1.0 : 1.0) * mRadialDir;
    if ((mTextHorizontal || mTextHorizontalInside) && v.x < 0.0)
        v = -v;
    return v;
}

void KtRadialRecomputorEngine::makeLines2()
{
    mDimLineParts = 0;
    makeDimLine();
    makeArrowTails();
}

void KtRadialRecomputorEngine::makeTextLine()
{
    mHasTextLine = true;
    const KtGeVector3d &d = mRadialDir;
    // Horizontal text takes two lines, an outer one from the chord point to the landing and the
    // text line from there. Other text takes one straight line, begun an arrow length out when the
    // arrowheads are outside so that it does not run through the head.
    if (mTextHorizontal) {
        mTextLineStart = mLandingPoint;
        mOuterLineStart = mDefPoint2;
        mOuterLineEnd = mLandingPoint;
        mHasOuterLine = true;
    } else {
        mTextLineStart = mDefPoint2;
        if (!mArrowsInside)
            mTextLineStart += mArrow1Length * d;
    }
    KtGeVector3d reading = mTextDir;
    if (!reading.isZeroLength())
        reading.normalize();
    // The line ends half the text width before the centre, counted along the reading direction.
    // With no reading direction it ends at the text position itself.
    mTextLineEnd = mTextPosition - (textWidth(false) / 2.0) * reading;
}
