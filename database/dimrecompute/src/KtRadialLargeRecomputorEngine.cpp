// The jogged radius engine.

#include "KtRadialLargeRecomputorEngine.h"

#include "KtDimRecomputor.h"
#include "KtGeCircArc2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kJogPi = 3.14159265358979323846;
constexpr double kJogZero = 1e-10;
constexpr double kJogTvpZero = 1e-5;
// |DIMTVP| from which the text stands clear of the dimension line.
constexpr double kJogTvpClear = 0.7;

/// The counter-clockwise angle about Z from a to b, in [0, 2 pi).
double jogAngleFrom(const KtGeVector3d &a, const KtGeVector3d &b)
{
    return a.angleTo(b, KtGeVector3d::kZAxis);
}

/// v normalised; the Z axis for no length, which is no direction of the plane.
KtGeVector3d jogUnit(const KtGeVector3d &v)
{
    return v.normal();
}

KtGePoint2d jogFlat(const KtGePoint3d &p)
{
    return KtGePoint2d(p.x, p.y);
}

} // namespace

KtRadialLargeRecomputorEngine::KtRadialLargeRecomputorEngine() : mJogAngle(kJogPi / 2.0) {}

void KtRadialLargeRecomputorEngine::tranformBy(const KtGeMatrix3d &xform)
{
    for (KtGePoint3d *point : {&mCenter, &mChordPoint, &mOverrideCenter, &mJogPoint}) {
        *point = xform * *point;
        point->z = 0.0;
    }
}

void KtRadialLargeRecomputorEngine::setTextParams(std::uint16_t tad, double gap)
{
    mDimTad = tad;
    // A negative gap carries the frame flag: -0.09 gives a framed text with a gap of 0.09, so
    // later sums can add mGap unsigned.
    mTextFrame = gap < 0.0;
    mGap = std::fabs(gap);
}

void KtRadialLargeRecomputorEngine::calcTextExtents(KtDbMText *&text)
{
    KtRecomputorEngine::calcTextExtents(text, false);
}

// Turns the chord-to-centre vector by the jog angle, towards the side that the override centre
// calls for. With centre (0,0), chord point (10,0), override centre (4,3) and text inside the
// radius, v is at 180 degrees and w at about 217, so the angle of 37 keeps the turn positive;
// (4,-3) gives 323 and a negative turn. The result keeps the length of the radius; calcDimLines
// uses its direction.
KtGeVector3d KtRadialLargeRecomputorEngine::jogDirection(const KtGePoint3d &center,
                                                         const KtGePoint3d &chordPoint,
                                                         const KtGePoint3d &overrideCenter,
                                                         const KtGePoint3d &text, double jogAngle)
{
    const KtGeVector3d v = center - chordPoint;
    const KtGeVector3d w = center - overrideCenter;
    double sign = 1.0;
    if (v.length() > text.distanceTo(center)) {
        if (jogAngleFrom(v, w) > kJogPi)
            sign = -1.0;
    } else {
        // For text at or beyond the radius the angle is taken from w to v: 90 or 330 degrees turn
        // negative, 30 or 200 positive.
        const double g = jogAngleFrom(w, v);
        if ((g > kJogPi / 3.0 && g < kJogPi) || (g > 5.0 * kJogPi / 3.0 && g < 2.0 * kJogPi))
            sign = -1.0;
    }
    KtGeVector3d direction = v;
    direction.rotateBy(sign * jogAngle, KtGeVector3d::kZAxis);
    return direction;
}

// Needs a placed mTextPosition, which decides whether the line runs from the chord point towards
// the centre or away. The jog ends are where the jog line meets two parallels to the radius, one
// through the chord point and one through the override centre. With chord point (10,0), centre
// (0,0), override centre (4,3), a 90 degree jog through (7,1.5) and text inside, they are (7,0)
// and (7,3).
void KtRadialLargeRecomputorEngine::calcDimLines()
{
    const KtGeVector3d v = mCenter - mChordPoint;
    const double r = v.length();
    const double d = mTextPosition.distanceTo(mCenter);
    mDimLineDir = r > d ? jogUnit(v) : jogUnit(-v);
    const KtGeVector3d jog =
            jogDirection(mCenter, mChordPoint, mOverrideCenter, mTextPosition, mJogAngle);
    // Lines that do not cross (no radius, or a jog along the radius) leave the jog at the
    // chord point and the override centre: nothing is made from an undefined crossing.
    const auto crossings = [&](const KtGePoint3d &through) {
        mJogStartPoint = mChordPoint;
        mJogEndPoint = mOverrideCenter;
        KtDimRecomputor::intersectLines(mJogStartPoint, mChordPoint, through, v, jog);
        KtDimRecomputor::intersectLines(mJogEndPoint, mOverrideCenter, through, v, jog);
        mJogStartPoint.z = 0.0;
        mJogEndPoint.z = 0.0;
    };
    crossings(mJogPoint);
    // A jog start behind the chord point would run the line backwards, so the jog is moved to pass
    // through the chord point. In the same example a jog point at (12,1) gives (12,0), which is
    // then pulled back to (10,0).
    if (!jogUnit(mJogStartPoint - mChordPoint).isEqualTo(mDimLineDir)) {
        mJogStartPoint = mChordPoint;
        crossings(mChordPoint);
    }
    if (!jogUnit(mOverrideCenter - mJogEndPoint).isEqualTo(mDimLineDir)) {
        mJogEndPoint = mOverrideCenter;
        crossings(mOverrideCenter);
    }
    mJogPoint = mJogStartPoint + 0.5 * (mJogEndPoint - mJogStartPoint);
    mArrowTailPoint = mChordPoint + mArrow1Length * mDimLineDir;
}

void KtRadialLargeRecomputorEngine::calcTextDirection()
{
    if (mTextHorizontalInside || mTextHorizontal) {
        mTextDir = mUcsXAxis;
        return;
    }
    const KtGeVector3d u = mCenter - mChordPoint;
    const double a = jogAngleFrom(u, mUcsXAxis);
    mTextDir = (a > kJogPi / 2.0 && a < 3.0 * kJogPi / 2.0) ? -u : u;
}

void KtRadialLargeRecomputorEngine::calcTextHomePosition()
{
    // Halfway between arrow tail and jog start: 6 units of line with an arrow of 2 give 4.
    // calcDimLines must have run, and mTextDir must be set for the vertical shift.
    const double s = (mJogStartPoint.distanceTo(mChordPoint) - mArrow1Length) / 2.0 + mArrow1Length;
    mTextPosition = mChordPoint + s * mDimLineDir;
    adjustTextByVert();
    // A centred text stands on the line, unless DIMTVP lifted it: the lift has decided then,
    // and a text lifted clear (0.7 of its height or more) leaves the line whole.
    if ((mDimTad == 0 && std::fabs(mDimTvp) <= kJogTvpZero) || mTextHorizontalInside)
        mTextOnDimLine = true;
}

void KtRadialLargeRecomputorEngine::adjustTextByVert()
{
    if (mTextHorizontalInside)
        return;
    const KtGeVector3d p = jogUnit(KtGeVector3d::kZAxis.crossProduct(mTextDir));
    const double h = textHeight(false);
    if (mDimTad != 0) {
        // A height of 2 with a gap of 0.5 gives 1.5, or 2 with a frame, whose own gap is added. A
        // nonzero DIMTAD returns here, so DIMTVP has no say.
        double offset = h / 2.0 + mGap;
        if (mTextFrame)
            offset += mGap;
        if (!mTextSplitX)
            mTextPosition += offset * p;
        mTextOnDimLine = false;
        return;
    }
    if (std::fabs(mDimTvp) <= kJogTvpZero)
        return;
    if (!mTextSplitX)
        mTextPosition += (h * mDimTvp) * p;
    mTextOnDimLine = std::fabs(mDimTvp) < kJogTvpClear - kJogZero;
}

void KtRadialLargeRecomputorEngine::intersectTextBoxWithDimLine()
{
    if (!mTextOnDimLine) {
        mTextCutsDimLine = false;
        return;
    }
    const double w = textWidth(true);
    const double h = textHeight(true);
    const KtGePoint3d c = mTextPosition;
    const KtGePoint3d ll(c.x - w / 2.0, c.y - h / 2.0, 0.0);
    const KtGePoint3d ur(c.x + w / 2.0, c.y + h / 2.0, 0.0);
    const KtGePoint3d ul(ll.x, ur.y, 0.0);
    const KtGePoint3d lr(ur.x, ll.y, 0.0);
    const KtGeMatrix3d turn = KtGeMatrix3d::rotation(mTextAngle, KtGeVector3d::kZAxis, c);
    const KtGeLineSeg2d line(jogFlat(mJogStartPoint), jogFlat(mChordPoint));
    std::vector<KtGePoint3d> hits;
    const KtGePoint3d corners[] = {ll, ul, ur, lr, ll};
    for (int i = 0; i < 4; ++i) {
        const KtGeLineSeg2d edge(jogFlat(turn * corners[i]), jogFlat(turn * corners[i + 1]));
        KtGePoint2d hit;
        if (edge.intersectWith(line, hit))
            hits.emplace_back(hit.x, hit.y, 0.0);
    }
    // A full cut needs a way in and a way out. A segment that ends inside the box gives one hit,
    // and the line stays uncut.
    if (hits.size() != 2) {
        mTextCutsDimLine = false;
        return;
    }
    // At equal distances the second hit is the far one.
    const bool firstFar = hits[0].distanceTo(mChordPoint) > hits[1].distanceTo(mChordPoint);
    mTextCutFar = firstFar ? hits[0] : hits[1];
    mTextCutNear = firstFar ? hits[1] : hits[0];
    mTextCutsDimLine = true;
}

// Finds the arc that bridges from the nearer end of the measured arc to the chord point. False
// means there is nothing to draw: the sweep is zero or the chord point is already on the arc.
bool KtRadialLargeRecomputorEngine::calcExtensionArc(double startAngle, double endAngle,
                                                     double extension, double offset)
{
    if (std::fabs(endAngle - startAngle) <= kJogZero)
        return false;
    const double r = mChordPoint.distanceTo(mCenter);
    const KtGeCircArc2d arc(jogFlat(mCenter), r, startAngle, endAngle, KtGeVector2d::kXAxis, false);
    if (arc.isOn(jogFlat(mChordPoint)))
        return false;
    const KtGePoint2d startPoint = arc.startPoint();
    const KtGePoint2d endPoint = arc.endPoint();
    const KtGePoint3d s(startPoint.x, startPoint.y, 0.0);
    const KtGePoint3d e(endPoint.x, endPoint.y, 0.0);
    const double aExt = chordAngle(extension, r);
    const double aOff = chordAngle(offset, r);
    double base = 0.0;
    double d = 0.0;
    double sign = 1.0;
    if (mChordPoint.distanceTo(e) > mChordPoint.distanceTo(s)) {
        base = arc.startAng();
        d = mChordPoint.distanceTo(s);
        sign = -1.0;
    } else {
        base = arc.endAng();
        d = mChordPoint.distanceTo(e);
    }
    mExtArcEndAngle = base + sign * (chordAngle(d, r) + aExt);
    // The offset leaves a gap at the arc end, but not when the chord point is nearer than that
    // gap. On the start side both angles run backwards, hence the swap that keeps start below end.
    mExtArcStartAngle = d > offset ? base + sign * aOff : base;
    if (mExtArcStartAngle > mExtArcEndAngle)
        std::swap(mExtArcStartAngle, mExtArcEndAngle);
    return true;
}
