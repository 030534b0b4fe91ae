// Ellipse/ellipse and ellipse/segment intersection by monotone pieces and bracketed roots.
#include "EllipIntersect.h"

#include "KtGeContext.h"
#include "KtGeConvert.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AuxiGefun.h"

namespace {

// Intervals still waiting in one pair's bisection queue are capped so that a pathological
// pair cannot exhaust memory; real tangencies resolve within a few dozen halvings.
constexpr size_t kMaxQueuedIntervals = 4096;

/// Moves angle by whole turns into [base, base + 2pi).
double normAgainst(double angle, double base)
{
    // fmod keeps the sign of its dividend, so an angle below base leaves a negative remainder that
    // needs one more turn. With angle 0 and base pi/2 the remainder is -pi/2, r becomes 3pi/2 and
    // the result is 2pi.
    double r = std::fmod(angle - base, kTwoPi);
    if (r < 0.0)
        r += kTwoPi;
    return base + r;
}

// Signed vertical gap at x, positive where c1 runs above c2; the search below works on the sign of
// this value. Both ranges must be monotone pieces, since otherwise one abscissa could have two
// ordinates.
double diffAt(const ELLIPSEDATA &c1, const ELLIPSEDATA &c2, double lo1, double hi1, double lo2,
              double hi2, double x)
{
    return c1.XToY(lo1, hi1, x) - c2.XToY(lo2, hi2, x);
}

// A point equal to a stored one replaces it instead of being added, so a crossing on the bound
// shared by two neighbouring pieces is kept once, with the latest coordinates.
void recordPoint(KtArray<KtGePoint2d> &points, const KtGePoint2d &p, const KtGeTol &tol)
{
    for (int i = 0; i < points.length(); ++i) {
        if (points[i].isEqualTo(p, tol)) {
            points[i] = p;
            return;
        }
    }
    points.append(p);
}

void recordPoint(KtArray<KtGePoint2d> &points, const KtGePoint2d &p)
{
    const double eq = KtGeContext::gTol.pointTol();
    KtGeTol tol;
    tol.setPointTol(eq);
    tol.setVectorTol(eq);
    recordPoint(points, p, tol);
}

// Zero has no sign here: the answer is false as soon as either value is 0.
bool sameSign(double a, double b)
{
    return (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0);
}

struct Box
{
    double minX, minY, maxX, maxY;
};

// The corners may come in any order. For a monotone piece the two end points bound the whole curve
// between them, so no other point need be looked at.
Box boxOf(const KtGePoint2d &a, const KtGePoint2d &b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool boxesApart(const Box &a, const Box &b, double margin)
{
    return a.minX > b.maxX + margin || b.minX > a.maxX + margin || a.minY > b.maxY + margin
           || b.minY > a.maxY + margin;
}

// The abscissa span still to be examined, with the parameter range of each curve over just that
// span. IsXptWithin reads its tangents at the ends of these ranges, so they must shrink along with
// the span.
struct QueuedInterval
{
    double lo1, hi1, lo2, hi2;
    double xLo, xHi;
};

/// The parameter range of a piece over the abscissas [xa, xb].
void subRange(const ELLIPSEDATA &c, double lo, double hi, double xa, double xb, double &sLo,
              double &sHi)
{
    // The parameter may fall while x grows: on the upper right quarter of a unit circle, x = 0
    // gives pi/2 and x = 1 gives 0. The two values are therefore sorted before they serve as a
    // range.
    const double ta = c.XToTheta(lo, hi, xa);
    const double tb = c.XToTheta(lo, hi, xb);
    sLo = std::min(ta, tb);
    sHi = std::max(ta, tb);
}

// axis1 carries the major radius, so comparing the vectors checks size as well as direction, and
// the ratio then settles the minor radius.
bool sameSupport(const ELLIPSEDATA &c1, const ELLIPSEDATA &c2)
{
    if (!c1.isArc || !c2.isArc)
        return false;
    if (!c1.center.isEqualTo(c2.center, KtGeContext::gTol))
        return false;
    if (!c1.axis1.isEqualTo(c2.axis1, KtGeContext::gTol)
        && !c1.axis1.isEqualTo(-c2.axis1, KtGeContext::gTol))
        return false;
    return std::fabs(c1.radiusRatio - c2.radiusRatio) <= 1e-10;
}

int sameSupportIntersect(const ELLIPSEDATA &c1, const ELLIPSEDATA &c2, KtArray<KtGePoint2d> &points)
{
    // A full turn has to leave first: its start and end coincide once reduced, so an arc beginning
    // there would pass for an end contact.
    if (std::fabs(std::fabs(c1.endParam - c1.startParam) - kTwoPi) <= 1e-10
        || std::fabs(std::fabs(c2.endParam - c2.startParam) - kTwoPi) <= 1e-10)
        return 255;
    // The base sits a hair above 0 so that 0 and 2pi reduce to the same value: 0 lies below the
    // base and moves up to 2pi, while 2pi stays where it is.
    const double base = 1e-11;
    const double s1 = normAgainst(c1.startParam, base);
    const double e1 = normAgainst(c1.endParam, base);
    const double s2 = normAgainst(c2.startParam, base);
    const double e2 = normAgainst(c2.endParam, base);
    KtGeTol tol;
    tol.setPointTol(1e-9);
    tol.setVectorTol(1e-9);
    bool touched = false;
    // Both ends are tested independently, because two arcs can close the ellipse between them. For
    // 0 to pi and pi to 2pi, s1 and e2 are both 2pi and s2 and e1 are both pi, so two points are
    // recorded.
    if (std::fabs(s1 - e2) <= 1e-10) {
        recordPoint(points, c1.pointAt(c1.startParam), tol);
        touched = true;
    }
    if (std::fabs(s2 - e1) <= 1e-10) {
        recordPoint(points, c1.pointAt(c1.endParam), tol);
        touched = true;
    }
    return touched ? 0 : 255;
}

/// The bisection queue of one pair whose end differences have one sign. Answers the number of
/// points found (the pair is complete at 2).
int processQueue(const ELLIPSEDATA &c1, const ELLIPSEDATA &c2, std::vector<QueuedInterval> &queue,
                 double xLow, double xHigh, double dLow, double dHigh, double tol,
                 KtArray<KtGePoint2d> &points)
{
    int found = 0;
    size_t processed = 0;
    // Each pass takes out one interval and adds at most two, so limiting the passes limits the
    // queue's length too. Intervals come off the back, which makes the search depth first.
    while (!queue.empty() && found < 2 && processed < kMaxQueuedIntervals) {
        ++processed;
        const QueuedInterval q = queue.back();
        queue.pop_back();
        const double m = (q.xLo + q.xHi) / 2.0;
        const double dm = diffAt(c1, c2, q.lo1, q.hi1, q.lo2, q.hi2, m);
        // dLow is the gap at the low end of the whole pair, not of this interval, so it scales the
        // test: with dLow = 0.5 and tol = 1e-10, the midpoint gap must be below 2e-10.
        if (std::fabs(dLow * dm) < tol) {
            // A touching point is suspected: look for parallel tangents near m.
            const KtGePoint2d s1 = c1.pointAt(q.lo1), e1 = c1.pointAt(q.hi1);
            const KtGePoint2d s2 = c2.pointAt(q.lo2), e2 = c2.pointAt(q.hi2);
            double x = m;
            for (int pass = 0; pass < 2 && found < 2; ++pass) {
                KtGeVector2d t1, t2;
                c1.ThetaToTan(c1.XToTheta(q.lo1, q.hi1, x), t1, s1, e1);
                c2.ThetaToTan(c2.XToTheta(q.lo2, q.hi2, x), t2, s2, e2);
                // Both tangents have unit length, so this cross product is the sine of the angle
                // between them. Parallel tangents mean a single touching point, and found jumps to
                // 2 to finish the pair although one point was recorded.
                const bool parallel = std::fabs(t1.x * t2.y - t1.y * t2.x) <= 1e-10;
                if (parallel || pass == 1) {
                    recordPoint(points, KtGePoint2d(x, c2.XToY(q.lo2, q.hi2, x)));
                    found = parallel ? 2 : found + 1;
                    if (parallel)
                        break;
                }
                // A vertical tangent has no finite slope to divide by, so the refinement stops
                // here.
                if (std::fabs(t1.x) <= 1e-12 || std::fabs(t2.x) <= 1e-12)
                    break;
                const double slopeGap = t2.y / t2.x - t1.y / t1.x;
                if (std::fabs(slopeGap) <= 1e-15)
                    break;
                // One Newton step on the gap, whose derivative is slope 1 minus slope 2; slopeGap
                // has the opposite sign, hence the plus. A gap of 1e-6 with slopes 0.1 and 0.3
                // moves x by 5e-6.
                const double nx = x + diffAt(c1, c2, q.lo1, q.hi1, q.lo2, q.hi2, x) / slopeGap;
                // Written as a negation so that a NaN is refused together with a step that leaves
                // the shared abscissas.
                if (!(nx >= xLow && nx <= xHigh))
                    break;
                x = nx;
                const double dx = diffAt(c1, c2, q.lo1, q.hi1, q.lo2, q.hi2, x);
                // Both ends of the pair have the sign of dLow, so an opposite sign at x means two
                // crossings, one on each side of x, and each side is a valid bracket for SearchX.
                if ((dLow > 0.0 && dx < 0.0) || (dLow < 0.0 && dx > 0.0)) {
                    double rx, ry;
                    SearchX(rx, ry, c1, c2, q.lo1, q.hi1, q.lo2, q.hi2, xLow, x, dLow, dx);
                    recordPoint(points, KtGePoint2d(rx, ry));
                    SearchX(rx, ry, c1, c2, q.lo1, q.hi1, q.lo2, q.hi2, x, xHigh, dx, dHigh);
                    recordPoint(points, KtGePoint2d(rx, ry));
                    found = 2;
                }
            }
        } else if (sameSign(dLow, dm)) {
            const double halves[2][2] = {{q.xLo, m}, {m, q.xHi}};
            for (const auto &h : halves) {
                // Dropping halves no wider than tol is what ends the halving when the curves come
                // close without meeting.
                if (h[1] - h[0] <= tol)
                    continue;
                QueuedInterval sub;
                sub.xLo = h[0];
                sub.xHi = h[1];
                subRange(c1, q.lo1, q.hi1, h[0], h[1], sub.lo1, sub.hi1);
                subRange(c2, q.lo2, q.hi2, h[0], h[1], sub.lo2, sub.hi2);
                if (IsXptWithin(c1, c2, sub.lo1, sub.hi1, sub.lo2, sub.hi2))
                    queue.push_back(sub);
            }
        } else {
            double rx, ry;
            // The midpoint lies across from both ends, for example gaps 0.3, -0.1 and 0.2, so each
            // side of m holds a crossing.
            SearchX(rx, ry, c1, c2, q.lo1, q.hi1, q.lo2, q.hi2, xLow, m, dLow, dm);
            recordPoint(points, KtGePoint2d(rx, ry));
            SearchX(rx, ry, c1, c2, q.lo1, q.hi1, q.lo2, q.hi2, m, xHigh, dm, dHigh);
            recordPoint(points, KtGePoint2d(rx, ry));
            found = 2;
        }
    }
    return found;
}

/// A contact within one abscissa: seg is the segment whose ordinate range is tested, other the
/// curve evaluated there.
void singleXContact(const ELLIPSEDATA &other, double loO, double hiO, const ELLIPSEDATA &seg,
                    double loS, double hiS, double x, KtArray<KtGePoint2d> &points)
{
    // The segment has practically one abscissa but a span of ordinates, so the other curve's y
    // decides. The slack of 1e-6 lets a curve through the segment's end count: for a span of 0 to
    // 2, y = 2.0000005 is accepted.
    const double y = other.XToY(loO, hiO, x);
    const double ya = seg.pointAt(loS).y;
    const double yb = seg.pointAt(hiS).y;
    if (y + 1e-6 > std::min(ya, yb) && y < std::max(ya, yb) + 1e-6)
        recordPoint(points, KtGePoint2d(x, y));
}

// Handles one monotone piece of each curve in stages of rising cost: box rejection, contacts at
// the ends of the shared abscissas, a single sign change, and last the bisection queue for gaps of
// equal sign. Each stage relies on the earlier ones having returned.
void intersectPieces(const ELLIPSEDATA &c1, const ELLIPSEDATA &c2, double lo1, double hi1,
                     double lo2, double hi2, double tol, KtArray<KtGePoint2d> &points)
{
    const Box b1 = boxOf(c1.pointAt(lo1), c1.pointAt(hi1));
    const Box b2 = boxOf(c2.pointAt(lo2), c2.pointAt(hi2));
    const double xLow = std::max(b1.minX, b2.minX);
    const double xHigh = std::min(b1.maxX, b2.maxX);
    if (xLow > xHigh + 1e-10)
        return;
    // Two arcs meeting at one abscissa pass through both tests and go on to the end checks further
    // down.
    if (xHigh - xLow < 1e-9) {
        // A vertical segment, or pieces touching at one abscissa: test the segment's ordinate
        // range, whichever curve the segment is.
        if (!c2.isArc) {
            singleXContact(c1, lo1, hi1, c2, lo2, hi2, xLow, points);
            return;
        }
        if (!c1.isArc) {
            singleXContact(c2, lo2, hi2, c1, lo1, hi1, xLow, points);
            return;
        }
    }
    // Each box grows by about 1e-6 and the test adds another 1e-6, so pieces are dropped only when
    // about 3e-6 or more apart in x or y.
    const double grow = 1.0000000000000002e-6;
    const Box g1{b1.minX - grow, b1.minY - grow, b1.maxX + grow, b1.maxY + grow};
    const Box g2{b2.minX - grow, b2.minY - grow, b2.maxX + grow, b2.maxY + grow};
    if (boxesApart(g1, g2, 1e-6))
        return;

    const double dLow = diffAt(c1, c2, lo1, hi1, lo2, hi2, xLow);
    const double dHigh = diffAt(c1, c2, lo1, hi1, lo2, hi2, xHigh);
    // Ends are judged more loosely than the interior: with tol = 1e-10, a gap under 1e-7 counts as
    // contact. Bit 1 of flags marks the low end and bit 2 the high end.
    const double endThreshold = 1000.0 * tol;
    int flags = 0;
    if (std::fabs(dLow) < endThreshold) {
        recordPoint(points, KtGePoint2d(xLow, c2.XToY(lo2, hi2, xLow)));
        flags |= 1;
    }
    if (std::fabs(dHigh) < endThreshold) {
        recordPoint(points, KtGePoint2d(xHigh, c2.XToY(lo2, hi2, xHigh)));
        flags |= 2;
    }
    if (flags == 1 || flags == 2) {
        // One end touches; the pieces may cross once more on the way to the other end.
        const double dir = flags == 1 ? 1.0 : -1.0;
        const double from = flags == 1 ? xLow : xHigh;
        const double farX = flags == 1 ? xHigh : xLow;
        const double farD = flags == 1 ? dHigh : dLow;
        // The walk must first get clear of the contact, where the gap is too small for its sign to
        // mean anything. Steps grow tenfold: over a width of 2 the offsets are 0.0002, 0.0022,
        // 0.0222 and 0.2222, and the next passes the far end.
        double step = (xHigh - xLow) * 1e-4;
        double x = from;
        while (step > 0.0) {
            x += dir * step;
            if ((dir > 0.0 && x >= farX) || (dir < 0.0 && x <= farX))
                break;
            const double d = diffAt(c1, c2, lo1, hi1, lo2, hi2, x);
            if (std::fabs(d) < 1e-9) {
                step *= 10.0;
                continue;
            }
            // The first clear gap decides: if its sign differs from the far end's, a crossing lies
            // between. SearchX wants the lower abscissa first, so the bracket is swapped when
            // walking downwards.
            if ((d > 0.0 && farD < 0.0) || (d < 0.0 && farD > 0.0)) {
                double rx, ry;
                if (dir > 0.0)
                    SearchX(rx, ry, c1, c2, lo1, hi1, lo2, hi2, x, farX, d, farD);
                else
                    SearchX(rx, ry, c1, c2, lo1, hi1, lo2, hi2, farX, x, farD, d);
                recordPoint(points, KtGePoint2d(rx, ry));
            }
            break;
        }
        return;
    }
    if (flags != 0)
        return;
    if ((dLow > 0.0 && dHigh < 0.0) || (dLow < 0.0 && dHigh > 0.0)) {
        double rx, ry;
        SearchX(rx, ry, c1, c2, lo1, hi1, lo2, hi2, xLow, xHigh, dLow, dHigh);
        recordPoint(points, KtGePoint2d(rx, ry));
        return;
    }
    // Equal signs at both ends leave no crossing, a touch or two crossings, which the end gaps
    // alone cannot tell apart.
    QueuedInterval first;
    first.xLo = xLow;
    first.xHi = xHigh;
    subRange(c1, lo1, hi1, xLow, xHigh, first.lo1, first.hi1);
    subRange(c2, lo2, hi2, xLow, xHigh, first.lo2, first.hi2);
    // These boxes cover only the shared abscissas, so they can reject pairs that the boxes of the
    // whole pieces let through.
    const Box s1 = boxOf(c1.pointAt(first.lo1), c1.pointAt(first.hi1));
    const Box s2 = boxOf(c2.pointAt(first.lo2), c2.pointAt(first.hi2));
    if (boxesApart(s1, s2, 1e-6)
        || !IsXptWithin(c1, c2, first.lo1, first.hi1, first.lo2, first.hi2))
        return;
    std::vector<QueuedInterval> queue;
    queue.push_back(first);
    processQueue(c1, c2, queue, xLow, xHigh, dLow, dHigh, tol, points);
}

} // namespace

// For an arc the parameter is not the polar angle unless the ellipse is a circle: with axis1 (2,
// 0) and axis2 (0, 1), pi/4 gives about (1.414, 0.707), seen from the centre at some 26.6 degrees.
// For a segment 0.5 is the midpoint.
KtGePoint2d ELLIPSEDATA::pointAt(double param) const
{
    if (isArc)
        return center + axis1 * std::cos(param) + axis2 * std::sin(param);
    return center + axis1 * param;
}

double ELLIPSEDATA::XToTheta(double lo, double hi, double x) const
{
    if (!isArc) {
        // The linear solution is not clamped to [lo, hi], so an abscissa beyond the segment gives
        // a parameter beyond it.
        if (std::fabs(axis1.x) > 1e-9)
            return (x - center.x) / axis1.x;
        // All points of a vertical segment share one x, so the middle stands in for them. XToY
        // then returns only the middle ordinate, which is why intersectPieces sends such segments
        // to singleXContact.
        return (lo + hi) / 2.0;
    }
    AUXI_GE_FUN::NormAng(&lo, &hi);
    int count = 0;
    double r[2] = {0.0, 0.0};
    // From pointAt, the wanted t satisfies axis1.x cos t + axis2.x sin t = x - center.x. An
    // ellipse can have two such angles, and the loop picks the one belonging to this piece.
    AUXI_GE_FUN::SolveTrigEquation(axis1.x, axis2.x, center.x - x, count, r[0], r[1]);
    for (int i = 0; i < count; ++i) {
        const double t = normAgainst(r[i], lo);
        // The second test catches a root just below lo, which normAgainst has carried almost a
        // full turn up: with lo = 0, a root of -1e-7 becomes 2pi - 1e-7 and still snaps to lo.
        if (std::fabs(t - lo) <= 1e-6 || std::fabs(t - kTwoPi - lo) <= 1e-6)
            return lo;
        if (std::fabs(t - hi) <= 1e-6)
            return hi;
        if (t > lo && t < hi)
            return t;
    }
    // Rounding can push an extreme abscissa just outside the ellipse: the piece end whose
    // abscissa is nearer is then the answer.
    return std::fabs(pointAt(lo).x - x) <= std::fabs(pointAt(hi).x - x) ? lo : hi;
}

double ELLIPSEDATA::XToY(double lo, double hi, double x) const
{
    return pointAt(XToTheta(lo, hi, x)).y;
}

void ELLIPSEDATA::ThetaToTan(double param, KtGeVector2d &tangent, const KtGePoint2d &pieceStart,
                             const KtGePoint2d &pieceEnd) const
{
    // The derivative of pointAt with respect to the parameter; for a segment it is the same
    // everywhere.
    tangent = isArc ? axis1 * -std::sin(param) + axis2 * std::cos(param) : axis1;
    // A vertical tangent points up when the piece rises as x grows: the parameter may run
    // either way along x, so the rise alone does not tell.
    if (std::fabs(tangent.x) <= 1e-10)
        tangent.set(0.0,
                    (pieceEnd.y - pieceStart.y) * (pieceEnd.x - pieceStart.x) >= 0.0 ? 1.0 : -1.0);
    else if (tangent.x < 0.0)
        tangent = -tangent;
    // Unit length makes the y component grow with the slope, which IsXptWithin depends on when it
    // compares y values alone.
    tangent.normalize(KtGeContext::gTol);
}

// The curve comes by value and the pieces use count + 1 entries of bounds. Entries past those are
// either left unset, for a segment, or hold angles at or beyond the arc's end.
void CurveSplit(ELLIPSEDATA curve, int &count, double (&bounds)[6])
{
    count = 0;
    if (!curve.isArc) {
        bounds[0] = curve.startParam;
        bounds[1] = curve.endParam;
        count = 1;
        return;
    }
    double start = curve.startParam;
    double end = curve.endParam;
    // An arc without sweep yields no pieces, so the loops in EllipIntersect pass over it.
    if (std::fabs(end - start) <= 1e-10)
        return;
    AUXI_GE_FUN::NormAng(&start, &end);
    // Zero sweep has already returned, so bounds that coincide now stand for a full turn.
    if (std::fabs(end - start) <= 1e-10)
        end = start + kTwoPi;
    // x(t) = axis1.x cos t + axis2.x sin t is stationary where tan t = axis2.x / axis1.x, that is
    // at tx and half a turn later; ty does the same for y. Four extremes and two ends fill the six
    // bounds.
    const double tx = std::atan2(curve.axis2.x, curve.axis1.x);
    const double ty = std::atan2(curve.axis2.y, curve.axis1.y);
    bounds[0] = start;
    bounds[1] = end;
    bounds[2] = normAgainst(tx, start);
    bounds[3] = normAgainst(tx + kPi, start);
    bounds[4] = normAgainst(ty, start);
    bounds[5] = normAgainst(ty + kPi, start);
    std::sort(bounds, bounds + 6);
    // Counts the bounds that start a piece before the arc's end. A unit circle arc from 0 to pi
    // sorts to 0, 0, pi/2, pi, pi, 3pi/2 and gives 3 pieces; the empty first one is skipped by
    // EllipIntersect.
    for (int k = 0; k < 5; ++k)
        if (bounds[k] < end - 1e-9)
            ++count;
}

// False position that falls back on halving. dLow and dHigh must differ in sign, or dLow be 0, for
// the bracket to hold a root.
void SearchX(double &x, double &y, const ELLIPSEDATA &c1, const ELLIPSEDATA &c2, double lo1,
             double hi1, double lo2, double hi2, double xLow, double xHigh, double dLow,
             double dHigh)
{
    double a = xLow, b = xHigh, fa = dLow, fb = dHigh;
    int falsePosition = 0;
    int bisection = 0;
    double c = a;
    for (;;) {
        // The low end is itself the root, and leaving here also keeps fa out of the division
        // below.
        if (fa == 0.0) {
            c = a;
            break;
        }
        // Splits the bracket in proportion to the end gaps: a = 0, b = 4, fa = 3, fb = -1 gives c
        // = 3. An estimate that lands on an end would make no progress, so the middle is taken
        // instead.
        c = a + (b - a) / (std::fabs(fb / fa) + 1.0);
        if (std::fabs(c - a) <= 1e-10 || std::fabs(c - b) <= 1e-10) {
            c = (a + b) / 2.0;
            ++bisection;
        } else {
            ++falsePosition;
        }
        const double fc = diffAt(c1, c2, lo1, hi1, lo2, hi2, c);
        // Either counter ends the search on reaching 16, so there are at most 31 rounds even if
        // the gap never drops below 1e-10.
        if (bisection > 15 || falsePosition > 15 || std::fabs(fc) < 1e-10)
            break;
        // A second probe a tenth of the way back towards the bracketing end shrinks the bracket
        // from both sides, which false position alone does not.
        if (fa * fc < 0.0) {
            const double p = c + 0.1 * (a - c);
            const double fp = diffAt(c1, c2, lo1, hi1, lo2, hi2, p);
            if (std::fabs(fp) < 1e-10) {
                c = p;
                break;
            }
            // If the sign already changes between a and the probe, the root is there; otherwise it
            // lies between the probe and c, and both ends move in.
            if (fa * fp < 0.0) {
                b = p;
                fb = fp;
            } else {
                a = p;
                fa = fp;
                b = c;
                fb = fc;
            }
        } else {
            const double p = c + 0.1 * (b - c);
            const double fp = diffAt(c1, c2, lo1, hi1, lo2, hi2, p);
            if (std::fabs(fp) < 1e-10) {
                c = p;
                break;
            }
            if (fc * fp < 0.0) {
                a = c;
                fa = fc;
                b = p;
                fb = fp;
            } else {
                a = p;
                fa = fp;
            }
        }
    }
    x = c;
    // The two ordinates may still differ by the remaining gap. Two arcs share the difference, an
    // arc paired with a segment supplies its own value, and two segments use that of c2.
    const double y1 = c1.XToY(lo1, hi1, c);
    const double y2 = c2.XToY(lo2, hi2, c);
    if (c1.isArc && c2.isArc)
        y = (y1 + y2) / 2.0;
    else if (c1.isArc)
        y = y1;
    else
        y = y2;
}

// Two necessary conditions: the ordinate ranges must overlap, and so must the tangent ranges,
// because curves that touch or cross twice have equal slopes somewhere between. A true answer is
// therefore only a possibility.
bool IsXptWithin(const ELLIPSEDATA &c1, const ELLIPSEDATA &c2, double lo1, double hi1, double lo2,
                 double hi2)
{
    const double y1s = c1.pointAt(lo1).y, y1e = c1.pointAt(hi1).y;
    const double y2s = c2.pointAt(lo2).y, y2e = c2.pointAt(hi2).y;
    if (std::max(y1s, y1e) < std::min(y2s, y2e) || std::max(y2s, y2e) < std::min(y1s, y1e))
        return false;
    KtGeVector2d a1, b1, a2, b2;
    const KtGePoint2d s1 = c1.pointAt(lo1), e1 = c1.pointAt(hi1);
    const KtGePoint2d s2 = c2.pointAt(lo2), e2 = c2.pointAt(hi2);
    c1.ThetaToTan(lo1, a1, s1, e1);
    c1.ThetaToTan(hi1, b1, s1, e1);
    c2.ThetaToTan(lo2, a2, s2, e2);
    c2.ThetaToTan(hi2, b2, s2, e2);
    // The slope changes steadily along a monotone piece, so its ends bound it. Slopes 0 to 1 give
    // y from 0 to 0.707 and slopes 2 to 3 give 0.894 to 0.949: no overlap, hence false.
    const double min1 = std::min(a1.y, b1.y), max1 = std::max(a1.y, b1.y);
    const double min2 = std::min(a2.y, b2.y), max2 = std::max(a2.y, b2.y);
    return !(max1 < min2 || max2 < min1);
}

int EllipIntersect(ELLIPSEDATA &c1, ELLIPSEDATA &c2, KtArray<KtGePoint2d> &points, double tol)
{
    points.setLogicalLength(0);
    // Arcs of one ellipse have no gap wherever they overlap, so a search by sign could not work on
    // them and they are settled by their end angles.
    if (sameSupport(c1, c2))
        return sameSupportIntersect(c1, c2, points);
    int n1 = 0, n2 = 0;
    double b1[6], b2[6];
    CurveSplit(c1, n1, b1);
    CurveSplit(c2, n2, b2);
    for (int i = 0; i < n1; ++i) {
        // CurveSplit may repeat a bound where an arc starts or ends at an extreme; such empty
        // pieces have nothing to intersect.
        if (std::fabs(b1[i + 1] - b1[i]) <= 1e-10)
            continue;
        for (int j = 0; j < n2; ++j) {
            if (std::fabs(b2[j + 1] - b2[j]) <= 1e-10)
                continue;
            intersectPieces(c1, c2, b1[i], b1[i + 1], b2[j], b2[j + 1], tol, points);
        }
    }
    return 0;
}

void transformByPtarr(KtArray<KtGePoint2d> &points, const KtGeMatrix3d &xform)
{
    // Points are rewritten in place, so their number and order stay as they were.
    for (int i = 0; i < points.length(); ++i) {
        KtGePoint3d point(points[i].x, points[i].y, 0.0);
        point.transformBy(xform);
        points[i].set(point.x, point.y);
    }
}

int UNKNOW_INT_STATE::GetIntCont() const
{
    return 1;
}
