// The aligned engine: the jog symbol.

#include "KtAlignedRecomputorEngine.h"
#include "KtDbMText.h"
#include "KtGeMatrix3d.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kJogZero = 1e-10;

// The dimension line direction as a unit vector; a zero direction stays zero instead of
// turning into the Z axis.
KtGeVector3d jogUnit(const KtGeVector3d &v)
{
    const double len = std::hypot(v.x, v.y);
    if (len <= kJogZero)
        return KtGeVector3d(0.0, 0.0, 0.0);
    return KtGeVector3d(v.x / len, v.y / len, 0.0);
}

KtGeVector3d jogPerp(const KtGeVector3d &v)
{
    return jogUnit(KtGeVector3d(-v.y, v.x, 0.0));
}

// The foot of a point on the line through base along a unit direction; the point itself when
// the direction has no length.
KtGePoint3d jogFoot(const KtGePoint3d &point, const KtGePoint3d &base, const KtGeVector3d &unit)
{
    if (std::hypot(unit.x, unit.y) <= kJogZero)
        return KtGePoint3d(point.x, point.y, 0.0);
    const double along = (point - base).dotProduct(unit);
    const KtGePoint3d foot = base + along * unit;
    return KtGePoint3d(foot.x, foot.y, 0.0);
}

double jogPlaneDistance(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Distance of a point from the infinite line through base along direction.
double jogDistanceToLine(const KtGePoint3d &point, const KtGePoint3d &base,
                         const KtGeVector3d &direction)
{
    const KtGeVector3d unit = jogUnit(direction);
    if (std::hypot(unit.x, unit.y) <= kJogZero)
        return jogPlaneDistance(point, base);
    const KtGeVector3d off = point - base;
    return std::fabs(off.x * unit.y - off.y * unit.x);
}

// Whether a point of the carrier line lies on the segment from a to b.
bool jogOnSegment(const KtGePoint3d &point, const KtGePoint3d &a, const KtGePoint3d &b)
{
    const double len = jogPlaneDistance(a, b);
    if (len <= kJogZero)
        return jogPlaneDistance(point, a) <= kJogZero;
    return jogPlaneDistance(point, a) + jogPlaneDistance(point, b) - len <= kJogZero * 10.0;
}

KtGePoint3d jogMiddle(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return KtGePoint3d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, 0.0);
}

// A point inside a piece toward the middle of the piece from one of its ends.
KtGePoint3d jogInward(const KtGePoint3d &end, const KtGePoint3d &other, double by)
{
    const KtGeVector3d toward = jogUnit(other - end);
    return end + by * toward;
}

// Keeps the jog half its height clear of both ends of a piece; the outer end also moves the
// stored position, since a jog beyond the extension line could never be dragged back onto the
// line otherwise.
void jogPullIn(KtAlignedRecomputorEngine &engine, KtGePoint3d &position, const KtGePoint3d &foot,
               const KtGePoint3d &inner, const KtGePoint3d &outer, double half)
{
    position = foot;
    engine.mJogPoint = foot;
    if (jogPlaneDistance(foot, inner) < half)
        engine.mJogPoint = jogInward(inner, outer, half);
    if (jogPlaneDistance(foot, outer) < half) {
        engine.mJogPoint = jogInward(outer, inner, half);
        position = engine.mJogPoint;
    }
}

struct JogCorners
{
    KtGePoint3d a;
    KtGePoint3d b;
    KtGePoint3d c1;
    KtGePoint3d c2;
};

JogCorners jogCornersAt(const KtGePoint3d &q, const KtGeVector3d &d, double height)
{
    const KtGeVector3d n = jogPerp(d);
    JogCorners corners;
    corners.a = q + (height / 2.0) * d;
    corners.b = q - (height / 2.0) * d;
    corners.c1 = corners.a - (height / 3.0) * d - (height / 2.0) * n;
    corners.c2 = corners.b + (height / 3.0) * d + (height / 2.0) * n;
    return corners;
}

} // namespace

void KtAlignedRecomputorEngine::caleDimJogMidpoint(KtGePoint3d &jogPosition, double heightFactor,
                                                   std::uint16_t dimtad, std::uint16_t dimjust)
{
    const double height = textHeight(false) * heightFactor;
    const double half = height / 2.0;
    const KtGeVector3d d = jogUnit(mDimLineDir);
    const KtGePoint3d origin(0.0, 0.0, 0.0);
    const KtGePoint3d foot = jogFoot(jogPosition, mDimLine1Start, d);
    const bool nearerLine1 = jogDistanceToLine(foot, mDefPoint1, mExtLineDir)
                             <= jogDistanceToLine(foot, mDefPoint2, mExtLineDir);
    const bool onLine = jogOnSegment(foot, mDimLine1Start, mDimLine2Start);

    if (mDimLineParts == 2) {
        const double len1 = jogPlaneDistance(mDimLine1Start, mDimLine1End);
        const double len2 = jogPlaneDistance(mDimLine2Start, mDimLine2End);
        if (!mJogPositionSet) {
            if (height <= len1)
                jogPosition = mJogPoint = jogMiddle(mDimLine1Start, mDimLine1End);
            else if (height <= len2)
                jogPosition = mJogPoint = jogMiddle(mDimLine2Start, mDimLine2End);
            else
                jogPosition = origin;
            return;
        }
        const bool onPiece1 = jogOnSegment(foot, mDimLine1Start, mDimLine1End);
        const bool onPiece2 = jogOnSegment(foot, mDimLine2Start, mDimLine2End);
        if (onPiece1 && height <= len1) {
            jogPullIn(*this, jogPosition, foot, mDimLine1End, mDimLine1Start, half);
        } else if (onPiece2 && height <= len2) {
            jogPullIn(*this, jogPosition, foot, mDimLine2End, mDimLine2Start, half);
        } else if (onLine && !onPiece1 && !onPiece2) {
            // In the text gap: the jog goes beside the gap, the stored position stays.
            if (height <= len1) {
                jogPosition = foot;
                mJogPoint = mDimLine1End - half * d;
            } else if (height <= len2) {
                jogPosition = foot;
                mJogPoint = mDimLine2End + half * d;
            }
        } else if (!onLine) {
            if (nearerLine1 && height <= len1)
                jogPosition = mJogPoint = mDimLine1Start + half * d;
            else if (!nearerLine1 && height <= len2)
                jogPosition = mJogPoint = mDimLine2Start - half * d;
        }
        return;
    }

    if (mDimLineParts != 1)
        return;
    const double len = jogPlaneDistance(mDimLine1Start, mDimLine2Start);
    if (!mJogPositionSet) {
        if (len < height) {
            jogPosition = origin;
            return;
        }
        double fraction = 0.5;
        // Text above or below the line sits at its middle; the jog keeps clear of it.
        if (dimtad != 0)
            fraction = (dimjust == 0 || dimjust == 2 || dimjust == 4) ? 0.25 : 0.75;
        const KtGeVector3d run = mDimLine2Start - mDimLine1Start;
        const KtGePoint3d point = mDimLine1Start + fraction * run;
        jogPosition = mJogPoint = KtGePoint3d(point.x, point.y, 0.0);
        return;
    }
    if (onLine && height <= len) {
        jogPullIn(*this, jogPosition, foot, mDimLine2Start, mDimLine1Start, half);
    } else if (!onLine && len >= height) {
        if (nearerLine1)
            jogPosition = mJogPoint = mDimLine1Start + half * d;
        else
            jogPosition = mJogPoint = mDimLine2Start - half * d;
    }
}

bool KtAlignedRecomputorEngine::makeJogSymbol(KtGePoint3d jogPoint, double heightFactor,
                                              KtArray<KtGePoint3d> &points, bool line1Suppressed,
                                              bool line2Suppressed)
{
    if (!mUserDefPosition && !(mTextInside && (mArrow1Inside || mArrow2Inside)))
        return false;
    const double height = textHeight(false) * heightFactor;
    const double half = height / 2.0;
    const KtGeVector3d d = jogUnit(mDimLineDir);
    KtGePoint3d q = jogFoot(jogPoint, mDimLinePoint, d);
    const double length = jogPlaneDistance(mDimLineStart, mDimLineEnd);
    const double q1 = jogPlaneDistance(q, mDimLineStart);
    const double q2 = jogPlaneDistance(q, mDimLineEnd);
    if (std::fabs(length - q1 - q2) > kJogZero * std::max(1.0, length))
        return false;
    if (height > length - 2.0 * mArrowSize)
        return false;
    if (std::min(q1, q2) < mArrowSize + half - kJogZero)
        return false;
    if (!(line1Suppressed && line2Suppressed)) {
        const double e1 = jogPlaneDistance(q, mDimLine1End);
        const double e2 = jogPlaneDistance(q, mDimLine2End);
        if ((e1 <= e2 && line1Suppressed) || (e1 > e2 && line2Suppressed))
            return false;
    }
    JogCorners corners = jogCornersAt(q, d, height);

    if (mDimLineParts == 2) {
        bool gapLine = true;
        const double gapHalf = jogPlaneDistance(mDimLine1End, mDimLine2End) / 2.0;
        if (jogPlaneDistance(q, mTextPosition) < gapHalf + half) {
            // The jog would run into the text: it goes to the end of dimension line 1, where it
            // replaces the end of that piece and leaves nothing to bridge.
            q = mDimLine1End - half * d;
            if (jogPlaneDistance(q, mDimLineStart) < half + mArrowSize
                || jogPlaneDistance(q, mDimLineEnd) < half + mArrowSize)
                return false;
            corners = jogCornersAt(q, d, height);
            gapLine = false;
        }
        if (jogPlaneDistance(q, mDimLine2End) <= jogPlaneDistance(q, mDimLine1End)) {
            mJogGapLineEnd = mDimLine2End;
            mJogGapLineStart = corners.b;
            mDimLine2End = corners.a;
        } else {
            mJogGapLineEnd = mDimLine1End;
            mJogGapLineStart = corners.a;
            mDimLine1End = corners.b;
        }
        mHasJogGapLine = gapLine;
    } else if (line1Suppressed && line2Suppressed) {
        mDimLine1End = corners.b;
        mDimLine2End = corners.a;
    } else {
        if (!line1Suppressed) {
            mJogGapLineEnd = mDimLine2End;
            mDimLine2End = corners.b;
            mJogGapLineStart = corners.a;
        } else {
            mJogGapLineEnd = mDimLine1End;
            mDimLine1End = corners.a;
            mJogGapLineStart = corners.b;
        }
        mHasJogGapLine = true;
    }
    points.append(corners.a);
    points.append(corners.c1);
    points.append(corners.c2);
    points.append(corners.b);
    return true;
}
