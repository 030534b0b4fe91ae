// The layout engine of arc length dimensions: the measured length, the extension lines, the
// arc length symbol and the leader.

#include "KtArcLenRecomputorEngine.h"

#include "KtDbMText.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"

#include <cmath>

namespace {

constexpr double kArcLenPi = 3.14159265358979323846264338327950;
constexpr double kArcLenTwoPi = 6.283185307179586476925286766559;
constexpr double kArcLenHalfPi = 1.5707963267948966192313216916398;
constexpr double kArcLenVectorTol = 1e-10;
// The ends of the symbol above the text: an arc of about 87.2 degrees centred on the upward
// direction.
constexpr double kArcLenAboveStart = 0.809784;
constexpr double kArcLenAboveEnd = 2.33181;

bool arcLenIsZero(const KtGeVector3d &v)
{
    return v.length() <= kArcLenVectorTol;
}

KtGeVector3d arcLenUnit(const KtGeVector3d &v)
{
    const double length = v.length();
    return length > 0.0 ? v / length : v;
}

// The counter-clockwise angle about the plane's Z axis that turns a onto b, in [0, 2 pi).
double arcLenAngleFromTo(const KtGeVector3d &a, const KtGeVector3d &b)
{
    double angle = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
    if (angle < 0.0)
        angle += kArcLenTwoPi;
    if (angle >= kArcLenTwoPi)
        angle -= kArcLenTwoPi;
    return angle;
}

KtGeVector3d arcLenTurned(const KtGeVector3d &v, double angle)
{
    return KtGeVector3d(v).rotateBy(angle, KtGeVector3d::kZAxis);
}

KtGePoint3d arcLenRotatedAbout(const KtGePoint3d &p, const KtGePoint3d &center, double angle)
{
    const KtGeVector3d v = arcLenTurned(p - center, angle);
    return KtGePoint3d(center.x + v.x, center.y + v.y, 0.0);
}

// The crossing of the line through point along unit direction with a circle in the plane that
// lies nearest to near; false when the line misses the circle.
bool arcLenLineCircleNearest(const KtGePoint3d &point, const KtGeVector3d &direction,
                             const KtGePoint3d &center, double radius, const KtGePoint3d &near,
                             KtGePoint3d &result)
{
    const KtGeVector3d d = arcLenUnit(KtGeVector3d(direction.x, direction.y, 0.0));
    if (arcLenIsZero(d))
        return false;
    const KtGeVector3d w(point.x - center.x, point.y - center.y, 0.0);
    const double b = w.dotProduct(d);
    const double disc = b * b - (w.dotProduct(w) - radius * radius);
    if (disc < 0.0)
        return false;
    const double root = std::sqrt(disc);
    const KtGePoint3d flat(point.x, point.y, 0.0);
    const KtGePoint3d first = flat + d * (-b - root);
    const KtGePoint3d second = flat + d * (-b + root);
    const KtGePoint3d target(near.x, near.y, 0.0);
    result = first.distanceTo(target) <= second.distanceTo(target) ? first : second;
    return true;
}

} // namespace

KtArcLenRecomputorEngine::KtArcLenRecomputorEngine() = default;

void KtArcLenRecomputorEngine::calcTextExtents(KtDbMText *&text, bool force)
{
    KtAngularRecomputorEngine::calcTextExtents(text, force);
    applyArcParam();
}

void KtArcLenRecomputorEngine::calcInspectionExtents(KtDbMText *&label, KtDbMText *&rate,
                                                     bool force)
{
    KtAngularRecomputorEngine::calcInspectionExtents(label, rate, force);
    applyArcParam();
}

void KtArcLenRecomputorEngine::addGapToTextExtents(bool flag)
{
    if (mShowLabel || mShowRate) {
        KtAngularRecomputorEngine::addGapToTextExtents(true);
        return;
    }
    KtGePoint3d low = mTextExtents.minPoint();
    KtGePoint3d high = mTextExtents.maxPoint();
    // A text that could not be measured keeps its empty box rather than a huge grown one.
    if (low.x > high.x || low.y > high.y) {
        mTextBoxExtents = mTextExtents;
        return;
    }
    if (flag) {
        // Above the text the box reaches the symbol's ends, not its apex.
        if (mArcSymbolPos == 1)
            high.y = mSymbolArc.startPoint().y;
        else if (mArcSymbolPos == 0)
            low.x = mSymbolArc.endPoint().x;
    }
    mTextBoxExtents = KtDbExtents(KtGePoint3d(low.x - mGap, low.y - mGap, low.z),
                                  KtGePoint3d(high.x + mGap, high.y + mGap, high.z));
}

KtGeVector3d KtArcLenRecomputorEngine::getMiddleVector()
{
    if (!(mSweepAngle < kArcLenHalfPi))
        return mMidDir;
    KtGeVector3d r = mDimLineStart - mDefPoint1;
    double c = arcLenAngleFromTo(r, mMidDir);
    if (c > kArcLenPi)
        c = kArcLenTwoPi - c;
    if (c > kArcLenHalfPi)
        r = -r;
    return r;
}

double KtArcLenRecomputorEngine::measurement()
{
    testDimExtLineOrder();
    mSweepAngle = arcLenAngleFromTo(mExtLine1Dir, mExtLine2Dir);
    return mSweepAngle * mXLine1Radius;
}

void KtArcLenRecomputorEngine::calcDimExtLineDir()
{
    KtGeVector3d d1 = mDefPoint1 - mCenter;
    KtGeVector3d d2 = mDefPoint2 - mCenter;
    const KtGeVector3d v = mArcPoint - mCenter;
    const bool has1 = !arcLenIsZero(d1);
    const bool has2 = !arcLenIsZero(d2);
    const bool hasV = !arcLenIsZero(v);
    // A missing direction is taken from the other one, turned toward the arc point by three
    // times the angle between them, whichever side the arc point lies on.
    auto towardArcPoint = [&v](const KtGeVector3d &from) {
        const double ccw = arcLenAngleFromTo(from, v);
        const double cw = kArcLenTwoPi - ccw;
        return ccw <= cw ? arcLenTurned(from, 3.0 * ccw) : arcLenTurned(from, -3.0 * cw);
    };
    if (has1 && has2) {
        // Both given.
    } else if (has1 && hasV) {
        d2 = towardArcPoint(d1);
    } else if (has2 && hasV) {
        d1 = towardArcPoint(d2);
    } else {
        d1 = KtGeVector3d::kYAxis;
        d2 = KtGeVector3d::kYAxis;
    }
    mExtLine1Dir = arcLenUnit(d1);
    mExtLine2Dir = arcLenUnit(d2);
}

void KtArcLenRecomputorEngine::calcExtLinePoints()
{
    // 1. Order, sweep and how far the dimension arc lies outside the measured arc.
    testDimExtLineOrder();
    mSweepAngle = arcLenAngleFromTo(mExtLine1Dir, mExtLine2Dir);
    double e = mRadius - mXLine1Radius;
    mArcCenter = mCenter;

    // 2. The bisector.
    KtGeVector3d m = arcLenUnit(mExtLine1Dir) + arcLenUnit(mExtLine2Dir);
    if (arcLenIsZero(m)) {
        const KtGeVector3d chord = mDefPoint1 - mDefPoint2;
        m = KtGeVector3d(-chord.y, chord.x, 0.0);
    }
    m = arcLenUnit(m);

    if (!(mSweepAngle < kArcLenHalfPi)) {
        // 3. Radial extension lines from the arc ends.
        mDimLineStart = mArcCenter + mRadius * mExtLine1Dir;
        mDimLineEnd = mArcCenter + mRadius * mExtLine2Dir;
        if (mSweepAngle > kArcLenPi)
            m = -m;
        mArcMidPoint = mArcCenter + mRadius * m;
    } else {
        // 4. Extension lines parallel to the bisector.
        if (e < 0.0) {
            // A dimension arc inside the measured arc is the measured arc moved along the
            // bisector until it passes through the arc point.
            KtGePoint3d moved;
            if (arcLenLineCircleNearest(mCenter, -m, mArcPoint, mXLine1Radius, mCenter, moved)) {
                mArcCenter = moved;
                mArcCenter.z = 0.0;
            }
            mRadius = mXLine1Radius;
            e = mArcCenter.distanceTo(mCenter);
        }
        const KtGeVector3d s = e * m;
        mDimLineStart = mDefPoint1 + s;
        mDimLineEnd = mDefPoint2 + s;
        if (arcLenIsZero(s)) {
            mDimLineStart = mDefPoint1;
            mDimLineEnd = mDefPoint2;
        } else {
            KtGePoint3d cut;
            if (arcLenLineCircleNearest(mDefPoint1, s, mArcCenter, mRadius, mDimLineStart, cut))
                mDimLineStart = cut;
            if (arcLenLineCircleNearest(mDefPoint2, s, mArcCenter, mRadius, mDimLineEnd, cut))
                mDimLineEnd = cut;
        }
        mDimLineStart.z = 0.0;
        mDimLineEnd.z = 0.0;
        mExtLine1Dir = mDimLineStart - mArcCenter;
        mExtLine2Dir = mDimLineEnd - mArcCenter;
        mSweepAngle = arcLenAngleFromTo(mExtLine1Dir, mExtLine2Dir);
        mArcMidPoint = arcLenRotatedAbout(mDimLineStart, mArcCenter, mSweepAngle / 2.0);
    }

    // 5. Arrowheads at the arc ends.
    mArrow1Point = mDimLineStart;
    mArrow2Point = mDimLineEnd;
    mExtLine1Dir = arcLenUnit(mExtLine1Dir);
    mExtLine2Dir = arcLenUnit(mExtLine2Dir);
}

void KtArcLenRecomputorEngine::adjustTextByHor(double dimexe)
{
    addGapToTextExtents(mDimJust != 3 && mDimJust != 4);
    double hw = textWidth(true) / 2.0;
    if (mArcSymbolPos == 0 && (mShowLabel || mShowRate))
        hw += 0.9 * textHeight(false);
    if (mDimJust != 1 && mDimJust != 2) {
        KtAngularRecomputorEngine::adjustTextByHor(dimexe);
        return;
    }
    // A radius of about 0 has no room along the arc: the gap then adds no angle.
    const double gapAngle = std::fabs(mRadius) > kArcLenVectorTol ? 2.0 * mGap / mRadius : 0.0;
    const double k = gapAngle + mArrow2Angle;
    if (mTextHorizontalInside || mTextHorizontal)
        hw = widthRotText() / 2.0;
    double e = chordAngle(hw) + k;
    if (mDimTad != 0 && !mTextHorizontalInside && !mTextHorizontal)
        e -= chordAngle(2.0 * mGap);
    if (mDimJust == 1)
        mTextPosition = arcLenRotatedAbout(mDimLineEnd, mArcCenter, -e);
    else
        mTextPosition = arcLenRotatedAbout(mDimLineStart, mArcCenter, e);
    mTextVertDir = radialDirection(mTextPosition);
    mTextDir = arcLenUnit(tangentDirection(mTextPosition));
    correctTextDir();
}

void KtArcLenRecomputorEngine::applyArcParam()
{
    if (mArcSymbolPos == 2)
        return;
    const double x0 = mTextPosition.x;
    const double y0 = mTextPosition.y;
    const double h = textHeight(false);
    const double w = textWidth(false);
    const bool labelOrRate = mShowLabel || mShowRate;
    const double narrowed = labelOrRate ? w - h : w;
    if (mArcSymbolPos == 1) {
        mSymbolArc.set(KtGePoint2d(x0, y0 + h / 80.0), 1.0875 * h, kArcLenAboveStart,
                       kArcLenAboveEnd, KtGeVector2d::kXAxis, false);
    } else if (mArcSymbolPos == 0) {
        const double k = labelOrRate ? 0.7 * h : 0.2 * h;
        mSymbolArc.set(KtGePoint2d(x0 - narrowed / 2.0 - k - 0.8 * h, y0 - 0.4 * h), 0.8 * h, 0.0,
                       kArcLenPi, KtGeVector2d::kXAxis, false);
    } else {
        mSymbolArc.set(KtGePoint2d(0.0, 0.0), 0.0, 0.0, 0.0, KtGeVector2d::kXAxis, false);
    }
}

void KtArcLenRecomputorEngine::fitArcParam(KtDbMText *text)
{
    applyArcParam();
    if (text == nullptr)
        return;
    mSymbolArc.rotateBy(text->rotation(), KtGePoint2d(mTextPosition.x, mTextPosition.y));
}

bool KtArcLenRecomputorEngine::calcUserDefLeaderPoint()
{
    const double measured = mCenter.distanceTo(mDefPoint1);
    const double dimension = mCenter.distanceTo(mArcPoint);
    if (measured > dimension)
        return false;
    const KtGeVector3d u = arcLenUnit(mTextPosition - mCenter);
    const KtGeVector3d current = arcLenUnit(mLeaderStart - mCenter);
    if (mUserDefPosition || !current.isEqualTo(u))
        mLeaderStart = mCenter + measured * u;
    mLeaderMiddle = mTextPosition - 2.0 * mGap * u;
    const double dm = mArcMidPoint.distanceTo(mCenter);
    const double dl = mLeaderMiddle.distanceTo(mCenter);
    if (dl > dm || (dl < dm && mDimTad != 0))
        mLeaderMiddle = mCenter + dm * u;
    return true;
}
