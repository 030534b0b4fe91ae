// The layout engine of radius and diameter dimensions: shared geometry, the default text
// placement, the leader length and the extension arc.

#include "KtRadialRecomputorEngine.h"

#include "KtArray.h"
#include "KtGeMatrix3d.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRadEngZeroTol = 1e-10;
constexpr double kRadEngPointTol = 1e-10;
constexpr double kRadEngPi = 3.14159265358979323846;
constexpr double kRadEngTwoPi = 6.28318530717958647692;
constexpr double kRadEngTwelfthPi = 0.2617993877991494;
constexpr double kRadEngTvpTol = 1e-5;
constexpr double kRadEngTvpAbove = 0.7;
// Below this gap the fit test of text and arrowheads reserves a fixed clearance instead.
constexpr double kRadEngFitGap = 0.18;
// Twice kRadEngFitGap, so the two rules meet: a gap of 0.18 reserves 0.36 either way, and a
// smaller one never reserves less.
constexpr double kRadEngFitClearance = 0.36;

bool radEngIsZero(double v)
{
    return std::fabs(v) <= kRadEngZeroTol;
}

KtGeVector3d radEngLeftOf(const KtGeVector3d &v)
{
    KtGeVector3d p(-v.y, v.x, 0.0);
    return p.isZeroLength() ? p : p.normal();
}

// The unsigned angle of v to X, 0 to pi.
double radEngUnsignedAngle(const KtGeVector3d &v)
{
    return std::atan2(std::fabs(v.y), v.x);
}

// The unsigned angle folded into 0 to pi/2.
double radEngFoldedAngle(const KtGeVector3d &v)
{
    const double a = radEngUnsignedAngle(v);
    return a > kRadEngPi / 2.0 ? kRadEngPi - a : a;
}

// The crossing of the infinite line p + t d with the segment a-b, in the plane.
bool radEngLineCutsSegment(const KtGePoint3d &p, const KtGeVector3d &d, const KtGePoint3d &a,
                           const KtGePoint3d &b, KtGePoint3d &hit)
{
    const KtGeVector3d e = b - a;
    const double denom = d.x * e.y - d.y * e.x;
    const double scale = std::max(d.length() * e.length(), 1e-300);
    if (std::fabs(denom) <= kRadEngZeroTol * scale)
        return false;
    const KtGeVector3d w = a - p;
    // Position along the edge, 0 at a and 1 at b. For the X axis and an edge from (2,-1) to (2,1),
    // denom is 2 and s is 0.5, which gives (2,0).
    const double s = (w.x * d.y - w.y * d.x) / denom;
    const double len = e.length();
    // The point tolerance as a share of the edge. A hit on a corner can thus count for both edges
    // that meet there.
    const double slack = len > 0.0 ? kRadEngPointTol / len : 0.0;
    if (s < -slack || s > 1.0 + slack)
        return false;
    hit = KtGePoint3d(a.x + s * e.x, a.y + s * e.y, 0.0);
    return true;
}

bool radEngOnCut(const KtGePoint3d &p, const KtGePoint3d &q, const KtGePoint3d &x)
{
    return std::fabs(p.distanceTo(q) - p.distanceTo(x) - q.distanceTo(x)) <= kRadEngZeroTol;
}

} // namespace

KtRadialRecomputorEngine::KtRadialRecomputorEngine()
{
    mDimAtfit = 3;
}

bool KtRadialRecomputorEngine::textValid() const
{
    const KtGePoint3d low = mTextExtents.minPoint();
    const KtGePoint3d high = mTextExtents.maxPoint();
    return low.x <= high.x && low.y <= high.y && low.z <= high.z;
}

// Length of the radial line inside the text box: a level box of 4 by 2 gives 4 along X and 2 along
// Y. Without two crossings the result is 0, which fitTextAndArrows then adds as no width.
double KtRadialRecomputorEngine::cutLengthOnText()
{
    addGapToTextExtents(true);
    KtGePoint3d p;
    KtGePoint3d q;
    return getIntersectionPoints(p, q, false) == 2 ? p.distanceTo(q) : 0.0;
}

// Crosses the text box with an endless line, either through the text centre along mRadialDir or
// through both arrow points, so hits beyond the arrows count too. Callers must check the result:
// with 0 neither point is written, and with 1 only the first.
int KtRadialRecomputorEngine::getIntersectionPoints(KtGePoint3d &first, KtGePoint3d &second,
                                                    bool alongArrows)
{
    const double w = textWidth(true);
    const double h = textHeight(true);
    const KtGePoint3d centre(mTextPosition.x, mTextPosition.y, 0.0);
    const KtGeMatrix3d turn = KtGeMatrix3d::rotation(mTextAngle, KtGeVector3d::kZAxis, centre);
    const auto corner = [&](double sx, double sy) {
        return KtGePoint3d(centre.x + sx * w / 2.0, centre.y + sy * h / 2.0, 0.0).transformBy(turn);
    };
    const KtGePoint3d lowerLeft = corner(-1.0, -1.0);
    const KtGePoint3d upperLeft = corner(-1.0, 1.0);
    const KtGePoint3d upperRight = corner(1.0, 1.0);
    const KtGePoint3d lowerRight = corner(1.0, -1.0);

    KtGePoint3d origin = centre;
    KtGeVector3d dir = mRadialDir;
    if (alongArrows) {
        origin = KtGePoint3d(mArrow1Point.x, mArrow1Point.y, 0.0);
        dir = mArrow2Point - mArrow1Point;
        dir.z = 0.0;
    }
    if (dir.isZeroLength())
        return 0;

    const KtGePoint3d edges[4][2] = {{lowerLeft, upperLeft},
                                     {upperLeft, upperRight},
                                     {upperRight, lowerRight},
                                     {lowerRight, lowerLeft}};
    KtArray<KtGePoint3d> hits;
    for (const auto &edge : edges) {
        KtGePoint3d hit;
        if (radEngLineCutsSegment(origin, dir, edge[0], edge[1], hit))
            hits.append(hit);
    }
    switch (hits.length()) {
    case 1:
        first = hits[0];
        return 1;
    case 2:
        first = hits[0];
        second = hits[1];
        return 2;
    case 4:
        first = hits[0];
        // A line through two opposite corners hits all four edges, each corner twice. From lower
        // left to upper right the first two hits already differ; on the other diagonal both are
        // the upper left corner, so the third is taken.
        second = hits[0].isEqualTo(hits[1]) ? hits[2] : hits[1];
        return 2;
    default:
        return 0;
    }
}

void KtRadialRecomputorEngine::calcTextDirection()
{
    if (mTextHorizontal) {
        mTextDir = mUcsXAxis;
        return;
    }
    if (mTextHorizontalInside) {
        mTextDir = KtGeVector3d(mUcsXAxis).rotateBy(mTextAngle, KtGeVector3d::kZAxis);
        return;
    }
    KtGeVector3d t = mRadialDir;
    const double tx = t.dotProduct(mUcsXAxis);
    // Makes aligned text read to the right, or upwards when the line is vertical. Here (0,-1)
    // turns into (0,1) and stays, while (0,1) becomes (0,-1) and the next test turns it back.
    if (tx < 0.0 || std::fabs(tx) <= kRadEngZeroTol)
        t = -t;
    if (std::fabs(t.dotProduct(mUcsXAxis)) <= kRadEngZeroTol) {
        const double ty = t.dotProduct(mUcsYAxis);
        if (ty < 0.0 || std::fabs(ty) <= kRadEngZeroTol)
            t = -t;
    }
    if (!t.isZeroLength())
        t.normalize();
    mTextDir = t;
    mTextAngle = mUcsXAxis.angleTo(t, KtGeVector3d::kZAxis);
}

void KtRadialRecomputorEngine::calcDirectionArrows()
{
    mArrow1Dir = mRadialDir;
    if (!mArrow1Dir.isZeroLength())
        mArrow1Dir.normalize();
    if (mArrowsInside || (mDimTmove == 1 && mDimTmoveApplied))
        mArrow1Dir = -mArrow1Dir;
    // For moved text the arrow direction must not point away from the landing point, whatever the
    // first flip chose.
    if (mDimTmoveApplied && (mDefPoint2 - mLandingPoint).dotProduct(mArrow1Dir) > 0.0)
        mArrow1Dir = -mArrow1Dir;
    mArrow2Dir = -mArrow1Dir;
}

bool KtRadialRecomputorEngine::isCenterMark() const
{
    return !mArrowsInside;
}

// The order of the exits carries the rules: the special cases that keep text on the line come
// first, then DIMTVP, which counts for DIMTAD 0 alone. Level text inside is lifted from DIMTAD 2
// upwards.
bool KtRadialRecomputorEngine::isTextMovedUp() const
{
    if (mDimTix && !mTextInside && mTextHorizontal && mDimTad == 1 && mDimTih && !mUserDefPosition)
        return false;
    if (mTextHorizontalInside)
        return false;
    if (mUserDefPosition && mDimTmove == 2)
        return false;
    if (mDimTad == 0 && std::fabs(mDimTvp) > kRadEngTvpTol)
        return true;
    if (mTextHorizontal && mTextInside)
        return mDimTad >= 2;
    return mDimTad != 0;
}

void KtRadialRecomputorEngine::adjustTextByVert()
{
    if (!isTextMovedUp())
        return;
    // Level text on a sloping line is pushed square to the line, not to itself, far enough for its
    // box to clear it; the sign makes the push go upwards.
    if (mTextHorizontal && mTextInside && mDimAtfit != 3) {
        KtGeVector3d u = radEngLeftOf(mRadialDir);
        if (u.y < 0.0)
            u = -u;
        if (!mTextSplitX)
            mTextPosition += distanceToHorText() * u;
    } else {
        const KtGeVector3d u = radEngLeftOf(mTextDir);
        double s = textHeight(false) / 2.0 + mGap;
        if (mTextFrame)
            s += mGap;
        if (mDimTad == 0 && std::fabs(mDimTvp) > kRadEngTvpTol)
            s = textHeight(false) * mDimTvp;
        if (!mTextSplitX)
            mTextPosition += s * u;
    }
    mTextClearOfLine = true;
    if (mDimTad == 0 && std::fabs(mDimTvp) < kRadEngTvpAbove
        && std::fabs(std::fabs(mDimTvp) - kRadEngTvpAbove) > kRadEngZeroTol)
        mTextClearOfLine = false;
}

// Reach of the text box square to the dimension line: half the diagonal times the cosine between
// the diagonal and that direction. Half sizes of 2 and 1 give 1 for a level line and 2 for a
// vertical one. It also sets mTextVertDir, which adjustTextByJust multiplies with the result.
double KtRadialRecomputorEngine::distanceToHorText()
{
    mTextVertDir = radEngLeftOf(mDefPoint2 - mDefPoint1);
    if (mTextVertDir.y <= kRadEngZeroTol)
        mTextVertDir = -mTextVertDir;
    const double alpha = radEngFoldedAngle(mTextVertDir);
    const double hh = textHeight(true) / 2.0;
    const double hw = textWidth(true) / 2.0;
    const double phi = hw > 0.0 ? std::atan(hh / hw) : kRadEngPi / 2.0;
    double result = std::sqrt(hw * hw + hh * hh) * std::cos(alpha - phi);
    if (mTextFrame)
        result += mGap;
    return result;
}

// The return value is not a success flag: true tells adjustTextLocation to restore the earlier
// mArrowsInside, false to keep the one set here. True comes back when the text does not cross the
// arrow line twice or covers both ends.
bool KtRadialRecomputorEngine::adjustArrowPlace2()
{
    KtGePoint3d p;
    KtGePoint3d q;
    const int n = getIntersectionPoints(p, q, true);
    mArrowsInside = true;
    if (n != 2)
        return true;
    const bool p1On = radEngOnCut(p, q, mDefPoint1);
    const bool chOn = radEngOnCut(p, q, mDefPoint2);
    if (p1On && chOn)
        return true;
    if (p1On != chOn) {
        mArrowsInside = false;
        return false;
    }
    if (mTextInside) {
        if (mArrowSize > std::min(p.distanceTo(mDefPoint1), q.distanceTo(mDefPoint1))
            || (!mIsRadius
                && mArrowSize > std::min(p.distanceTo(mDefPoint2), q.distanceTo(mDefPoint2))))
            mArrowsInside = false;
    }
    return false;
}

// Settles inside or outside for text and arrows, which adjustTextLocation then reads. DIMATFIT 3
// puts both outside; otherwise DIMTMOVE 1 follows the sign of the leader length, and the remaining
// modes measure the fit.
void KtRadialRecomputorEngine::adjustTextAndArrowsPlace(std::int16_t dimtmove,
                                                        std::uint16_t dimatfit, bool dimtix,
                                                        bool dimtofl, bool dimsoxd)
{
    if (dimatfit == 3) {
        mTextInside = false;
        if (mDimToh)
            mTextHorizontal = true;
        if (dimtix) {
            mTextHorizontal = mDimTih;
            // DIMTAD is changed in the member itself, so later tests such as isTextMovedUp see a
            // centred text.
            if (mDimTih && mDimTad == 1)
                mDimTad = 0;
        }
        mArrowsInside = false;
    } else {
        if (dimtmove == 1) {
            mTextInside = mArrowsInside = mLeaderLength < 0.0;
            if (!mTextHorizontalInside && (dimtix ? mDimTih : mDimToh))
                mTextHorizontal = true;
        } else {
            if (!mTextHorizontalInside
                && (((dimtix || mTextInside) && mDimTih) || (!mTextInside && mDimToh)))
                mTextHorizontal = true;
            const double tvp = std::fabs(mDimTvp);
            const bool onLine = mDimTad == 0 && !(tvp > kRadEngTvpTol && tvp >= kRadEngTvpAbove);
            bool useGap = onLine;
            if (!radEngIsZero(mTextAngle) || (mDimTad < 2 && mDimTih))
                useGap = onLine || tvp < kRadEngTvpAbove;
            fitTextAndArrows(true, true, useGap);
            if (!dimtix) {
                applyDimTFit(dimatfit);
            } else {
                // DIMTIX keeps the text inside even when it does not fit. The local fit only
                // decides whether mSuppressOutside is raised, since mArrowsInside is set afresh
                // below.
                mTextInside = true;
                bool fit = mArrowsInside;
                if (textWidth(false) > mRadius || mRadius < mArrowSize) {
                    fit = false;
                    mArrowsInside = false;
                }
                if (!fit && dimsoxd)
                    mSuppressOutside = true;
                // getIntersectionPoints with alongArrows reads these two points, so they must be
                // set before the call.
                mArrow1Point = mDefPoint2;
                mArrow2Point = mDefPoint1;
                mArrowsInside = true;
                KtGePoint3d p;
                KtGePoint3d q;
                if (mIsRadius && getIntersectionPoints(p, q, true) == 2
                    && p.distanceTo(q) > mDefPoint1.distanceTo(mDefPoint2))
                    mArrowsInside = false;
            }
        }
        if (radEngIsZero(mTextAngle) && (mTextInside ? mDimTih : mDimToh))
            mTextHorizontal = true;
        if (mTextHorizontal && mDimTad == 1 && mTextInside && mDimTih)
            mDimTad = 0;
    }
    if (!mIsRadius
        && ((mTextInside && mArrowsInside) || dimtofl
            || (dimatfit != 3 && mTextInside != mArrowsInside)))
        mDrawFarArrow = true;
}

// Raises mAllFit, mArrowsFit and mTextFits but does not clear them, so they must be false before a
// fresh measurement. A diameter has twice the room, as l reaches from the centre to mDefPoint2.
// For a radius with w 3, arrow 1 and gap 0.1, need is 4.36: it fits l of 5, not 4.
void KtRadialRecomputorEngine::fitTextAndArrows(bool checkText, bool checkArrows, bool useGap)
{
    const double g = useGap ? mGap : 0.0;
    double w = textWidth(true);
    const double l = mCenter.distanceTo(mDefPoint2);
    if (checkText && checkArrows) {
        // Level text on a sloping line takes up the stretch the line runs through its box, not its
        // width. That value stays in w for the text test below unless widthRotText replaces it.
        if (mTextHorizontalInside || mTextHorizontal)
            w = cutLengthOnText();
        const double need = g >= kRadEngFitGap ? w + mArrow2Length + 2.0 * g
                                               : w + mArrow2Length + kRadEngFitClearance;
        if (mIsRadius) {
            if (need < l)
                mAllFit = true;
        } else if (2.0 * g + mArrow2Length + mArrow1Length + w < 2.0 * l) {
            mAllFit = true;
        }
    }
    if (checkArrows) {
        if (mIsRadius) {
            if (2.0 * mGap + mArrow2Length <= l)
                mArrowsFit = true;
        } else if (2.0 * g + mArrow2Length + mArrow1Length <= 2.0 * l) {
            mArrowsFit = true;
        }
    }
    if (checkText) {
        if (mTextHorizontalInside)
            w = widthRotText();
        if (mIsRadius) {
            if (w < l) {
                mTextFits = true;
                mTextWiderThanArrows = 2.0 * mGap + mArrowSize <= w;
            }
        } else if (w < 2.0 * l) {
            mTextFits = true;
            mTextWiderThanArrows = 2.0 * mGap + 2.0 * mArrowSize <= w;
        }
    }
}

// Direction comes first because the vertical shift uses mTextDir; the arrow test follows the shift
// because it measures against the shifted text box, and the arrow directions come after it because
// they depend on its outcome.
void KtRadialRecomputorEngine::adjustTextLocation(std::int16_t)
{
    calcTextDirection();
    mDimLineParts = 0;
    mArrow1Point = mDefPoint2;
    mArrow2Point = mDefPoint1;
    const KtGeVector3d &d = mRadialDir;
    const double a = mArrowSize;
    if (mTextInside) {
        const double l = mDefPoint2.distanceTo(mDefPoint1);
        const double e = mArrowsInside ? mArrow1Length : 0.0;
        double s = 0.0;
        // Centres the text in the stretch the arrows leave free, measured back from mDefPoint2. A
        // length of 10 with an arrow of 2 gives 6; with a second arrow of 2 at the far end it is
        // 5.
        if (!mDrawFarArrow)
            s = (l - e) / 2.0 + e;
        else if (mArrowsInside)
            s = (l - e - mArrow2Length) / 2.0 + mArrow1Length;
        else
            s = l / 2.0;
        mTextPosition = mDefPoint2 - s * d;
    } else {
        double l = mLeaderLength;
        // A leader shorter than two arrow sizes is replaced, sign kept: with size 1, both 0.5 and
        // 0 become 2, and -5 becomes -2.
        if (l < 2.0 * a)
            l = radEngIsZero(l) ? 2.0 * a : std::copysign(2.0 * a, l);
        if (!mTextHorizontal && !mTextHorizontalInside) {
            if (l <= 0.0)
                mLandingPoint = mDefPoint2 + (l - 2.0 * a - 4.0 * mGap) * d;
            else
                mLandingPoint = mDefPoint2 + (textWidth(false) / 2.0 + l + mGap) * d;
            mTextPosition = mLandingPoint;
        } else {
            // Text above a line that runs downwards gets one text height more; makeLines takes it
            // off mTextPosition again.
            if (mDimTad != 0 && d.y < 0.0)
                l += textHeight(false);
            mLandingPoint = mDefPoint2 + l * d;
            mTextPosition = mLandingPoint;
            double w = textWidth(false) / 2.0 + mGap;
            if (!isTextMovedUp())
                w += a;
            // Level text goes to the side away from the centre, and a negative leader length
            // reverses that.
            const double sx = mLandingPoint.x <= mCenter.x ? -1.0 : 1.0;
            const double sl = mLeaderLength >= 0.0 ? 1.0 : -1.0;
            mTextPosition += w * sx * sl * mUcsXAxis;
        }
    }
    adjustTextByVert();
    if (mTextInside) {
        const bool kept = mArrowsInside;
        if (adjustArrowPlace2())
            mArrowsInside = kept;
    }
    calcDirectionArrows();
    mTextHomePoint = mTextPosition;
}

void KtRadialRecomputorEngine::adjustTextByJust()
{
    if (mDimAtfit == 3 || !mAllFit || !mTextInside)
        return;
    double w = textWidth(true);
    if (mTextHorizontal || mTextHorizontalInside)
        w = cutLengthOnText();
    const KtGeVector3d line = mDefPoint2 - mDefPoint1;
    const double angle = radEngUnsignedAngle(line);
    const bool low = angle < kRadEngPi / 2.0 - kRadEngZeroTol;
    const double step = w / 2.0 + mArrowSize + mGap;
    // DIMJUST 1 is the left end and 2 the right end. The left end is mDefPoint1 for a line running
    // right and mDefPoint2 for one running left, so the slope has to be known first.
    const bool atP1 = (mDimJust == 1 && low) || (mDimJust == 2 && !low);
    const bool atCh = (mDimJust == 2 && low) || (mDimJust == 1 && !low);
    if (atP1)
        mTextPosition = mDefPoint1 + step * mRadialDir;
    else if (atCh)
        mTextPosition = mDefPoint2 - step * mRadialDir;
    if (mDimTad > 1 && !mTextHorizontalInside)
        mTextPosition += distanceToHorText() * mTextVertDir;
}

// Needs the points set by adjustTextLocation, and justifies the text first, since the line is cut
// where the text ends up. On the way mDefPoint1 and mDefPoint2 can turn from measured points into
// ends of line parts, so code that needs the former must read them earlier; mArrow1Point and
// mArrow2Point keep their copies.
void KtRadialRecomputorEngine::makeLines(bool)
{
    adjustTextByJust();
    addGapToTextExtents(true);
    const KtGeVector3d &d = mRadialDir;
    const double a = mArrowSize;
    const auto outerPiece = [&]() {
        mOuterLineStart = mArrow1Point + mArrow1Length * d;
        mOuterLineEnd = mOuterLineStart + a * d;
        mHasOuterLine = true;
    };
    if (mTextInside) {
        bool arrowsIn = mArrowsInside;
        if (!mTextClearOfLine && !radEngIsZero(textWidth(true))) {
            mTextOnDimLine = true;
            makeDimLine();
        } else {
            mDimLineParts += 1;
            mDimLineStart = mDefPoint1;
            if (arrowsIn)
                mDefPoint1 = mDefPoint2 - mArrow2Length * d;
            else
                mDefPoint1 = mArrow1Point;
        }
        if (!arrowsIn)
            outerPiece();
    } else {
        if (mDimTad != 0 && d.y < 0.0)
            mTextPosition -= textHeight(false) * d;
        KtGePoint3d q;
        if (mArrowsInside) {
            q = mArrow1Point;
            mLeaderStart = mArrow1Point + mArrow1Length * mArrow1Dir;
            mTextHomePoint -= mArrow1Length * d;
            mTextPosition -= mArrow1Length * d;
            mHasInnerLine = true;
        } else {
            q = mArrow1Point + mArrow1Length * d;
        }
        const double s = d.x >= 0.0 ? 1.0 : -1.0;
        const bool aligned = !mTextHorizontal && !mTextHorizontalInside;
        if (!mTextHorizontalInside && mTextClearOfLine && aligned) {
            mTextLineStart = mArrowsInside ? q : mArrow1Point + a * d;
            mTextLineEnd = mTextLineStart + (textWidth(true) + a) * d;
            mHasTextLine = true;
        } else if (!mTextHorizontalInside && mTextClearOfLine && !radEngIsZero(d.y)) {
            mOuterLineStart = q;
            mOuterLineEnd = q + a * d;
            mHasOuterLine = true;
            mTextLineStart = mOuterLineEnd;
            const double len = textWidth(false) + mGap + (mTextFrame ? mGap : 0.0);
            mTextLineEnd = mTextLineStart + s * len * mUcsXAxis;
            mHasTextLine = true;
        } else if (!mTextHorizontalInside && mTextClearOfLine) {
            mTextLineStart = mArrow1Point + mArrow1Length * d;
            mTextLineEnd = mTextLineStart + s * (2.0 * mGap + textWidth(false) + a) * mUcsXAxis;
            mHasTextLine = true;
        } else {
            mOuterLineStart = q;
            mOuterLineEnd = q + a * d;
            mHasOuterLine = true;
            if (!aligned) {
                mTextLineStart = mOuterLineEnd;
                mTextLineEnd = mTextLineStart + s * a * mUcsXAxis;
                mHasTextLine = true;
            }
        }
    }
    // Without text the line below it goes, but a tail must remain at the arrow, so the outer piece
    // is made if the text line stood in for it.
    if (radEngIsZero(textWidth(false))) {
        if (mHasTextLine && !mHasOuterLine)
            outerPiece();
        mHasTextLine = false;
    }
    if (mDrawFarArrow && !mArrowsInside) {
        mFarTailStart = mArrow2Point - mArrow2Length * d;
        mFarTailEnd = mFarTailStart - a * d;
        mHasFarTail = true;
    }
}

// Cuts the line at the text box into up to two parts, from mDefPoint1 to mDimLineStart and from
// mDimLineEnd to mDefPoint2, or makes it in one when the text does not cross it.
void KtRadialRecomputorEngine::makeDimLine()
{
    const KtGeVector3d &d = mRadialDir;
    const double a = mArrowSize;
    bool onePart = false;
    if (mTextOnDimLine) {
        KtGePoint3d p;
        KtGePoint3d q;
        if (getIntersectionPoints(p, q, true) == 0) {
            onePart = true;
        } else {
            // Afterwards q is the crossing nearer mDefPoint1 and p the farther one; the parts
            // below rely on that.
            if (p.distanceTo(mDefPoint1) < q.distanceTo(mDefPoint1))
                std::swap(p, q);
            if (mIsRadius || q.distanceTo(mDefPoint1) > a) {
                mDimLineStart = q;
                if (mDrawFarArrow && mArrowsInside)
                    mDefPoint1 += mArrow1Length * d;
                mDimLineParts += 1;
            }
            bool second = true;
            if (mArrowsInside) {
                if (p.distanceTo(mDefPoint2) > a) {
                    mDimLineEnd = p;
                    mDefPoint2 -= mArrow2Length * d;
                } else {
                    second = false;
                }
            } else {
                mDimLineEnd = p;
            }
            if (second) {
                const bool wasNone = mDimLineParts == 0;
                mDimLineParts += 1;
                // A lone second part moves into the slot of the first, so a single part is found
                // in mDimLineStart and mDefPoint1.
                if (wasNone) {
                    mDimLineStart = mDimLineEnd;
                    mDefPoint1 = mDefPoint2;
                }
            }
            // When the text reaches past the centre of a radius, both inner ends go to the centre:
            // with the centre 5 from mDefPoint2 and p at 7, the first part shrinks to a point and
            // the second runs to the centre.
            if (mIsRadius && mDimTmove == 2
                && mCenter.distanceTo(mDefPoint2) < p.distanceTo(mDefPoint2)) {
                mDimLineStart = mCenter;
                mDimLineEnd = mCenter;
                mDefPoint1 = mCenter;
            }
            return;
        }
    }
    if (!onePart && !mTextOnDimLine && !mSinglePartLine)
        return;
    mDimLineStart = mDefPoint2 + mArrow2Length * mArrow1Dir;
    if (mDrawFarArrow)
        mDefPoint1 -= mArrow1Length * mArrow1Dir;
    mDimLineParts += 1;
}

// Replaces the tails from makeLines, whose flags it needs, by ones as long as the arrow: a length
// of 3 gives a tail from 3 to 6 units away from the arrow point.
void KtRadialRecomputorEngine::makeArrowTails()
{
    if (mHasOuterLine) {
        mOuterLineStart = mDefPoint2 + mArrow2Length * mArrow1Dir;
        mOuterLineEnd = mDefPoint2 + 2.0 * mArrow2Length * mArrow1Dir;
    }
    if (mHasFarTail) {
        mFarTailStart = mArrow2Point - mArrow1Length * mRadialDir;
        mFarTailEnd = mArrow2Point - 2.0 * mArrow1Length * mRadialDir;
    }
}

// Works once: mLeaderLength is zeroed at the end, so a second call returns at once and leaves the
// text where it is.
void KtRadialRecomputorEngine::applyLeaderLen()
{
    if (radEngIsZero(mLeaderLength) || !textValid())
        return;
    mTextHomePoint = mDefPoint2 + mLeaderLength * mRadialDir;
    // From 15 degrees of slope level text is moved half its width, so its edge rather than its
    // centre meets the leader end. A direction of 150 degrees folds to 30 and shifts left.
    if (radEngFoldedAngle(mRadialDir) >= kRadEngTwelfthPi && (mDimToh || mDimTih)) {
        const double s = radEngUnsignedAngle(mRadialDir) <= kRadEngPi / 2.0 ? 1.0 : -1.0;
        mTextHomePoint += (textWidth(true) / 2.0) * s * mUcsXAxis;
    }
    mTextPosition = mTextHomePoint;
    mLandingPoint = mTextHomePoint;
    mLeaderLength = 0.0;
}

bool KtRadialRecomputorEngine::calcExtensionArc(double startAngle, double endAngle, double dimexe,
                                                double dimexo)
{
    if (std::fabs(endAngle - startAngle) <= kRadEngZeroTol)
        return false;
    const double r = mRadius;
    const KtGePoint3d q(mArrow1Point.x, mArrow1Point.y, 0.0);
    // Whether the chord point lies on the measured arc, counter-clockwise from start to end.
    double sweep = std::fmod(endAngle - startAngle, kRadEngTwoPi);
    // An arc over the zero angle ends below its start: 350 to 10 degrees gives -340, which becomes
    // 20.
    if (sweep <= 0.0)
        sweep += kRadEngTwoPi;
    const KtGeVector3d toQ = q - mCenter;
    if (std::fabs(toQ.length() - r) <= kRadEngPointTol) {
        double at = std::fmod(std::atan2(toQ.y, toQ.x) - startAngle, kRadEngTwoPi);
        if (at < 0.0)
            at += kRadEngTwoPi;
        const double slack = r > 0.0 ? kRadEngPointTol / r : 0.0;
        if (at <= sweep + slack || at >= kRadEngTwoPi - slack)
            return false;
    }
    const double cExe = chordAngle(dimexe, r);
    const double cExo = chordAngle(dimexo, r);
    const KtGePoint3d startPoint(mCenter.x + r * std::cos(startAngle),
                                 mCenter.y + r * std::sin(startAngle), 0.0);
    const KtGePoint3d endPoint(mCenter.x + r * std::cos(startAngle + sweep),
                               mCenter.y + r * std::sin(startAngle + sweep), 0.0);
    const double dS = q.distanceTo(startPoint);
    const double dE = q.distanceTo(endPoint);
    double b = startAngle;
    double d = dS;
    double s = -1.0;
    // At equal distances the end wins over the start. s points away from the measured arc,
    // backwards from its start and forwards from its end.
    if (dE <= dS) {
        b = endAngle;
        d = dE;
        s = 1.0;
    }
    mExtArcEndAngle = b + s * (chordAngle(d, r) + cExe);
    // The offset gap is left out when the chord point is closer than the gap itself. For s of -1
    // the angles come out reversed, and the swap restores their order.
    mExtArcStartAngle = d > dimexo ? b + s * cExo : b;
    if (mExtArcEndAngle < mExtArcStartAngle)
        std::swap(mExtArcStartAngle, mExtArcEndAngle);
    return true;
}
