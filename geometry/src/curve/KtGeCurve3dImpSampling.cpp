// Generic sampling, length, parameter at length and closest points of the curve base.
#include "KtGeConvert.h"
#include "KtGeCurve3dImp.h"
#include "KtGeInterval.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtGeScaledTol.h"
#include "KtGeTol.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Recursion limits of the adaptive sampling: beyond them the samples are coarser than asked.
constexpr int kMaxTesselateDepth = 21;
// The count is taken over the whole output array, so points that were there before an append
// started use up part of this limit.
constexpr int kMaxTesselatePoints = 10000;
// The two inner test fractions of a span (a Gauss-like pair that catches S-shaped spans).
constexpr double kInnerA = 0.3102637180713;
// The two fractions add up to 1, so each serves both as a parameter weight and as the matching
// weight on the chord ends.
constexpr double kInnerB = 0.6897362819287;

// Point and parameter are appended together, which keeps the two arrays index for index in step. A
// null params means the caller wants points only.
void appendSample(const KtGeCurve3dImp &curve, double param, KtArray<KtGePoint3d> &points,
                  KtArray<double> *params)
{
    points.append(curve.evalPoint(param));
    if (params)
        params->append(param);
}

// Appends the interior samples of (a, b) in increasing parameter order.
void tesselate(const KtGeCurve3dImp &curve, double a, double b, const KtGeTol &tol,
               KtArray<KtGePoint3d> &points, KtArray<double> *params, int depth)
{
    // Depth 0 is the full range and each level halves it, so the spans tested at depth 20 are
    // 1/2^20 of the range wide. Past either limit a span is left as it is, without an error.
    if (depth >= kMaxTesselateDepth || points.length() > kMaxTesselatePoints)
        return;
    // The ends are evaluated only for the test. They are not appended here, because a neighbouring
    // span shares them and the outermost two belong to the caller.
    const KtGePoint3d pa = curve.evalPoint(a);
    const KtGePoint3d pb = curve.evalPoint(b);
    const double m = (a + b) / 2.0;
    const KtGePoint3d pm = curve.evalPoint(m);

    // Each curve point is compared with the chord point at the same fraction, not with the nearest
    // point of the chord. A straight curve with uneven speed is therefore split too: for x = t * t
    // on [0, 1] the middle gives 0.25 against 0.5 on the chord. paramAtLength relies on this when
    // it interpolates parameters linearly between samples.
    const bool flat =
            pm.isEqualTo(KtGePoint3d((pa.x + pb.x) / 2.0, (pa.y + pb.y) / 2.0, (pa.z + pb.z) / 2.0),
                         tol)
            && curve.evalPoint(kInnerA * a + kInnerB * b)
                       .isEqualTo(KtGePoint3d(kInnerB * pb.x + kInnerA * pa.x,
                                              kInnerB * pb.y + kInnerA * pa.y,
                                              kInnerB * pb.z + kInnerA * pa.z),
                                  tol)
            && curve.evalPoint(kInnerB * a + kInnerA * b)
                       .isEqualTo(KtGePoint3d(kInnerA * pb.x + kInnerB * pa.x,
                                              kInnerA * pb.y + kInnerB * pa.y,
                                              kInnerA * pb.z + kInnerB * pa.z),
                                  tol);
    if (flat)
        return;
    // First half, middle, second half: this order alone keeps the samples sorted from a to b, as
    // nothing sorts them later.
    tesselate(curve, a, m, tol, points, params, depth + 1);
    points.append(pm);
    if (params)
        params->append(m);
    tesselate(curve, m, b, tol, points, params, depth + 1);
}

// v without its component along the unit direction (nothing removed for the zero direction).
KtGeVector3d perpart(const KtGeVector3d &v, const KtGeVector3d &unitDir)
{
    // The direction must have length 1 or 0. With length 2 the formula would take away four times
    // the component instead of once.
    return v - unitDir * v.dotProduct(unitDir);
}

// A direction too short to normalize becomes the zero vector. perpart then removes nothing, and
// the projected search turns into a plain search by distance in space.
KtGeVector3d unitOrZero(const KtGeVector3d &dir)
{
    if (dir.isZeroLength(KtGeContext::gTol))
        return KtGeVector3d::kIdentity;
    return dir.normal(KtGeContext::gTol);
}

// Projected distance and projected slope of the curve at t, seen from point along unitDir.
void calLengthAndDot(const KtGeCurve3dImp &curve, double t, const KtGePoint3d &point,
                     const KtGeVector3d &unitDir, double &length, double &dot)
{
    KtArray<KtGeVector3d> derivs;
    const KtGePoint3d at = curve.evalPoint(t, 1, derivs);
    const KtGeVector3d d = perpart(at - point, unitDir);
    const KtGeVector3d d1 =
            derivs.length() > 0 ? perpart(derivs[0], unitDir) : KtGeVector3d::kIdentity;
    length = d.length();
    // This is half the derivative of the squared projected distance: negative while the curve
    // comes nearer as t grows, positive while it moves away, zero at an extremum. It is not
    // divided by the length, so it stays defined when the distance is zero.
    dot = d.dotProduct(d1);
}

double projectedDistance(const KtGeCurve3dImp &curve, double t, const KtGePoint3d &point,
                         const KtGeVector3d &unitDir)
{
    return perpart(curve.evalPoint(t) - point, unitDir).length();
}

double projectedSlope(const KtGeCurve3dImp &curve, double t, const KtGePoint3d &point,
                      const KtGeVector3d &unitDir)
{
    double length = 0.0;
    double dot = 0.0;
    calLengthAndDot(curve, t, point, unitDir, length, dot);
    return dot;
}

// A parameter of [a, b] where the projected distance from point is least.
double minimalPoint(const KtGeCurve3dImp &curve, const KtGePoint3d &point, double a, double b,
                    const KtGeVector3d &unitDir, double eps)
{
    double fa = 0.0;
    double ga = 0.0;
    double fb = 0.0;
    double gb = 0.0;
    // The end slopes are weighted with the span width before they are compared with eps. Slopes -2
    // and 3 on a span of width 0.5 give -1 and 1.5, which brackets a minimum. If the test fails,
    // no search is made and the nearer end is returned, a on a tie.
    calLengthAndDot(curve, a, point, unitDir, fa, ga);
    calLengthAndDot(curve, b, point, unitDir, fb, gb);
    // Only a span where the distance first falls and then rises holds an inner minimum.
    if (!(ga * (b - a) <= -eps && gb * (b - a) >= eps))
        return fa <= fb ? a : b;

    double t = (a + b) / 2.0;
    bool havePrevious = false;
    double previousG = 0.0;
    int clamps = 0;
    for (int iteration = 0; iteration < 21; ++iteration) {
        KtArray<KtGeVector3d> derivs;
        const KtGePoint3d at = curve.evalPoint(t, 2, derivs);
        const KtGeVector3d d = perpart(at - point, unitDir);
        const KtGeVector3d d1 =
                derivs.length() > 0 ? perpart(derivs[0], unitDir) : KtGeVector3d::kIdentity;
        const KtGeVector3d d2 =
                derivs.length() > 1 ? perpart(derivs[1], unitDir) : KtGeVector3d::kIdentity;
        const double g = d.dotProduct(d1);
        // h is the derivative of g, so g / h is the Newton step towards g = 0. Close to zero it
        // would throw t far away, so the loop is left before the division.
        const double h = d1.lengthSqrd() + d2.dotProduct(d);
        if (std::fabs(h) < eps)
            break;
        t -= g / h;
        // A step out of the span is pulled back to the end it crossed. The third such step,
        // consecutive or not, ends Newton and hands over to the bracket search.
        if (t < a || t > b) {
            t = t < a ? a : b;
            ++clamps;
        }
        // The slope tested is the one from the iteration before, so a start that already meets eps
        // still gets two Newton steps before it is returned.
        if (havePrevious && std::fabs(previousG) < eps)
            return t;
        havePrevious = true;
        previousG = g;
        if (clamps >= 3)
            break;
    }

    // Newton did not settle: shrink the bracket towards the side whose slope is smaller.
    double lo = a;
    // The end test above guarantees a negative slope at lo and a positive one at hi. The first
    // probe is the t that Newton left, which clamping has kept inside the span.
    double hi = b;
    double gLo = ga;
    double gHi = gb;
    // Stricter than eps itself when eps is below 1: an eps of 1e-4 gives 1e-6. Both bracket slopes
    // must be under it before the loop stops on slope.
    const double e = eps * std::sqrt(eps);
    // After the first probe each round keeps at most 0.618034 of the bracket, so the remaining 65
    // rounds shrink it to about 2.6e-14 of its width.
    for (int iteration = 0; iteration < 66; ++iteration) {
        // The projected curve already meets the point within eps, so no other parameter can be
        // nearer by more than eps.
        if (projectedDistance(curve, t, point, unitDir) < eps)
            return t;
        if (-gLo < e && gHi < e)
            return t;
        const double g = projectedSlope(curve, t, point, unitDir);
        // Replacing the end whose slope has the same sign keeps the minimum between lo and hi. A
        // slope of exactly zero moves hi.
        if (g < 0.0) {
            lo = t;
            gLo = g;
        } else {
            hi = t;
            gHi = g;
        }
        // With lo = 0, hi = 1, gLo = -4 and gHi = 1 the next probe is 0.618034, nearer to hi,
        // where the slope is flatter.
        t = (-gLo >= gHi) ? 0.381966 * lo + 0.618034 * hi : 0.618034 * lo + 0.381966 * hi;
    }
    return t;
}

// The point of segment [from, to] nearest to point, and its fraction s along the segment.
KtGePoint3d closestOnChordAt(const KtGePoint3d &from, const KtGePoint3d &to,
                             const KtGePoint3d &point, double &s)
{
    s = 0.0;
    const KtGeVector3d chord = to - from;
    const double lengthSqrd = chord.lengthSqrd();
    // Equal ends give a chord without direction. Returning here avoids a division by zero and
    // leaves s at 0; getClosestPointTo uses this for its first sample.
    if (lengthSqrd <= 0.0)
        return from;
    // For from (0, 0, 0), to (4, 0, 0) and point (3, 2, 0) this is 12 / 16 = 0.75, so the result
    // is (3, 0, 0). Values outside [0, 1] are cut back so that the result stays on the segment.
    s = (point - from).dotProduct(chord) / lengthSqrd;
    if (s < 0.0)
        s = 0.0;
    else if (s > 1.0)
        s = 1.0;
    return from + chord * s;
}

// The sampling deviation of the closest-point search: a small share of the curve's size, so
// that every bend is seen, and never below the rounding of its coordinates.
double closestSampleDeviation(const KtGeCurve3dImp &curve, double lo, double hi, const KtGeTol &tol)
{
    // The middle point is needed for closed curves, where both ends coincide and their distance
    // alone would give size 0.
    const KtGePoint3d a = curve.evalPoint(lo);
    const KtGePoint3d m = curve.evalPoint((lo + hi) / 2.0);
    const KtGePoint3d b = curve.evalPoint(hi);
    const double size = std::max({a.distanceTo(m), m.distanceTo(b), a.distanceTo(b)});
    const double magnitude = std::max({KtGeScaledTol::magnitude(a), KtGeScaledTol::magnitude(m),
                                       KtGeScaledTol::magnitude(b)});
    const double deviation = KtGeScaledTol::equalPoint(magnitude, tol);
    // A size of 50 asks for a deviation of at least 0.005. If the size is not finite, only the
    // tolerance-based value is used.
    return std::isfinite(size) ? std::max(deviation, size * 1e-4) : deviation;
}

// The result is a squared distance, so compare it only with other values from this function and
// not with the chord gaps.
double gapSqrdAt(const KtGeCurve3dImp &curve, double t, const KtGePoint3d &point)
{
    return (curve.evalPoint(t) - point).lengthSqrd();
}

// Newton on (C(t) - P) . C'(t) = 0 inside [lo, hi] from seed; the parameter of the least
// distance met, so that a wild step never makes the answer worse than the seed.
double refineClosestParam(const KtGeCurve3dImp &curve, const KtGePoint3d &point, double seed,
                          double lo, double hi)
{
    // Needs lo <= hi, which getClosestPointTo ensures by sorting the two bounds.
    double t = std::min(std::max(seed, lo), hi);
    double best = t;
    double bestGap = gapSqrdAt(curve, t, point);
    KtArray<KtGeVector3d> derivs;
    for (int iteration = 0; iteration < 30; ++iteration) {
        const KtGePoint3d at = curve.evalPoint(t, 2, derivs);
        // Without a second derivative there is no Newton step, and the best parameter so far, at
        // first the clamped seed, is the answer.
        if (derivs.length() < 2)
            break;
        const KtGeVector3d d = at - point;
        const double g = d.dotProduct(derivs[0]);
        const double h = derivs[0].lengthSqrd() + d.dotProduct(derivs[1]);
        // Where h is not positive the squared distance does not curve upwards, and the step could
        // lead to a maximum. The negated form also stops on a NaN.
        if (!(h > 0.0) || !std::isfinite(g))
            break;
        // If the minimum lies beyond a bound, t lands on that bound, the next step there is 0 and
        // the loop ends.
        const double next = std::min(std::max(t - g / h, lo), hi);
        const double step = std::fabs(next - t);
        t = next;
        const double gap = gapSqrdAt(curve, t, point);
        if (gap < bestGap) {
            bestGap = gap;
            best = t;
        }
        // The limit grows with the size of the parameters, because their rounding does: about
        // 8.9e-16 for bounds within [-1, 1], about 8.9e-13 for a bound of 1000.
        if (step <= 4.0 * DBL_EPSILON * std::max({1.0, std::fabs(lo), std::fabs(hi)}))
            break;
    }
    return best;
}

} // namespace

// Both ends are appended outside the recursion, so at least two samples are added however flat the
// span is. Existing array contents are kept; the getSamplePoints methods clear them first.
void KtGeCurve3dImp::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                        KtArray<KtGePoint3d> &pointArray,
                                        KtArray<double> *paramArray) const
{
    // A zero (or negative) tolerance would ask for infinite depth; the point tolerance stands in.
    const double eps = approxEps > 0.0 ? approxEps : KtGeContext::gTol.pointTol();
    KtGeTol tol;
    tol.setPointTol(eps);
    tol.setVectorTol(eps);
    appendSample(*this, fromParam, pointArray, paramArray);
    tesselate(*this, fromParam, toParam, tol, pointArray, paramArray, 0);
    appendSample(*this, toParam, pointArray, paramArray);
}

// The samples are evenly spaced in the parameter, not along the curve. A count below 1 or an
// unbounded curve leaves the arrays unchanged.
void KtGeCurve3dImp::appendSamplePoints(int numSample, KtArray<KtGePoint3d> &pointArray,
                                        KtArray<double> *paramArray) const
{
    KtGeInterval range(kRangeTol);
    getInterval(range);
    if (numSample <= 0 || !range.isBounded())
        return;
    const double lower = range.lowerBound();
    appendSample(*this, lower, pointArray, paramArray);
    if (numSample == 1)
        return;
    // The return for a single sample keeps the divisor at 1 or more. Five samples on [0, 10] give
    // step 2.5 and parameters 0, 2.5, 5, 7.5 and 10.
    const double step = range.length() / (numSample - 1);
    double param = lower;
    for (int i = 0; i < numSample - 2; ++i) {
        param += step;
        appendSample(*this, param, pointArray, paramArray);
    }
    // The last sample takes the bound itself, so the rounding gathered in param cannot make it
    // miss the end of the curve.
    appendSample(*this, range.upperBound(), pointArray, paramArray);
}

void KtGeCurve3dImp::appendSamplePoints(const KtGeInterval *range, double approxEps,
                                        KtArray<KtGePoint3d> &pointArray,
                                        KtArray<double> *paramArray) const
{
    // Declared outside the if because range may point to it until the end of the method. A null
    // range stands for the curve's own interval.
    KtGeInterval own(kRangeTol);
    if (!range) {
        getInterval(own);
        range = &own;
    }
    if (!range->isBounded())
        return;
    appendSamplePoints(range->lowerBound(), range->upperBound(), approxEps, pointArray, paramArray);
}

// The unnamed bool has no effect on the result.
void KtGeCurve3dImp::getSamplePoints(double fromParam, double toParam, double approxEps,
                                     KtArray<KtGePoint3d> &pointArray, KtArray<double> &paramArray,
                                     bool) const
{
    pointArray.setLogicalLength(0);
    paramArray.setLogicalLength(0);
    appendSamplePoints(fromParam, toParam, approxEps, pointArray, &paramArray);
}

void KtGeCurve3dImp::getSamplePoints(int numSample, KtArray<KtGePoint3d> &pointArray) const
{
    pointArray.setLogicalLength(0);
    appendSamplePoints(numSample, pointArray, nullptr);
}

void KtGeCurve3dImp::getSamplePoints(int numSample, KtArray<KtGePoint3d> &pointArray,
                                     KtArray<double> &paramArray) const
{
    pointArray.setLogicalLength(0);
    paramArray.setLogicalLength(0);
    appendSamplePoints(numSample, pointArray, &paramArray);
}

void KtGeCurve3dImp::getSamplePoints(double fromParam, double toParam, double approxEps,
                                     KtArray<KtGePoint3d> &pointArray,
                                     KtArray<double> *paramArray) const
{
    pointArray.setLogicalLength(0);
    if (paramArray)
        paramArray->setLogicalLength(0);
    appendSamplePoints(fromParam, toParam, approxEps, pointArray, paramArray);
}

// Since the arrays are cleared before the range is looked at, an unbounded range gives empty
// arrays, not the old contents.
void KtGeCurve3dImp::getSamplePoints(const KtGeInterval *range, double approxEps,
                                     KtArray<KtGePoint3d> &pointArray,
                                     KtArray<double> *paramArray) const
{
    pointArray.setLogicalLength(0);
    if (paramArray)
        paramArray->setLogicalLength(0);
    appendSamplePoints(range, approxEps, pointArray, paramArray);
}

double KtGeCurve3dImp::length(double fromParam, double toParam, double tol) const
{
    // The chords of the samples are added up, so a bent curve measures slightly short. tol limits
    // the deviation tested while sampling, not the error of the sum.
    KtArray<KtGePoint3d> samples;
    getSamplePoints(fromParam, toParam, tol, samples, nullptr);
    double sum = 0.0;
    for (int i = 1; i < samples.length(); ++i)
        sum += samples[i - 1].distanceTo(samples[i]);
    return sum;
}

double KtGeCurve3dImp::paramAtLength(double datumParam, double length, bool posParamDir,
                                     double tol) const
{
    KtGeInterval range(kRangeTol);
    getInterval(range);
    KtArray<KtGePoint3d> samples;
    KtArray<double> params;
    if (posParamDir) {
        getSamplePoints(datumParam, range.upperBound(), tol, samples, &params);
        // For a length of 0 or more, prev <= length < cum holds where the loop returns, so the
        // divisor is positive. With prev 4, cum 6, length 5 and parameters 2 and 3 the answer is
        // 2.5. If the samples end first, the upper bound is returned.
        double cum = 0.0;
        for (int i = 1; i < samples.length(); ++i) {
            const double prev = cum;
            cum += samples[i - 1].distanceTo(samples[i]);
            if (cum > length)
                return params[i - 1] + (length - prev) * (params[i] - params[i - 1]) / (cum - prev);
        }
        return range.upperBound();
    }
    // Samples still run upwards and the datum is the last one, so the walk goes from the end of
    // the array to its start and the interpolation subtracts from the higher parameter.
    getSamplePoints(range.lowerBound(), datumParam, tol, samples, &params);
    double cum = 0.0;
    for (int i = samples.length() - 2; i >= 0; --i) {
        const double prev = cum;
        cum += samples[i + 1].distanceTo(samples[i]);
        if (cum > length)
            return params[i + 1] - (length - prev) * (params[i + 1] - params[i]) / (cum - prev);
    }
    return range.lowerBound();
}

KtGePoint3d KtGeCurve3dImp::closestPointTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    // The range is checked before the search because getClosestPointTo sets no parameter on an
    // unbounded curve, and there would be nothing to evaluate.
    KtGeInterval range(kRangeTol);
    getInterval(range);
    if (!range.isBounded())
        return KtGePoint3d::kOrigin;
    KtGePointOnCurve3dImp onThis;
    getClosestPointTo(point, onThis, tol);
    return evalPoint(onThis.parameter());
}

void KtGeCurve3dImp::getClosestPointTo(const KtGePoint3d &point, KtGePointOnCurve3dImp &pntOnCrv,
                                       const KtGeTol &tol) const
{
    // The nearest chord of a fine sampling brackets the answer; Newton on the curve itself
    // then finds the point, so the answer lies on the curve rather than on a chord.
    pntOnCrv.setCurve(*this);
    KtGeInterval range(kRangeTol);
    getInterval(range);
    if (!range.isBounded())
        return;
    const double lo = range.lowerBound();
    const double hi = range.upperBound();
    KtArray<KtGePoint3d> samples;
    KtArray<double> params;
    const double deviation = closestSampleDeviation(*this, lo, hi, tol);
    appendSamplePoints(lo, hi, deviation, samples, &params);
    if (samples.isEmpty() || params.length() != samples.length()) {
        pntOnCrv.setParameter(lo);
        return;
    }
    // Both arrays are read later with the sample index, so each pass of the loop must append
    // exactly one value to each.
    KtArray<double> chordGaps(samples.length());
    KtArray<double> chordParams(samples.length());
    double bestChordGap = std::numeric_limits<double>::infinity();
    for (int i = 0; i < samples.length(); ++i) {
        // The first sample is paired with itself, a chord of length zero, which keeps the indices
        // of all four arrays aligned.
        const int from = i == 0 ? 0 : i - 1;
        double s = 0.0;
        const KtGePoint3d candidate = closestOnChordAt(samples[from], samples[i], point, s);
        const double gap = candidate.distanceTo(point);
        chordGaps.append(gap);
        // Linear interpolation along the chord gives only a starting value; refineClosestParam
        // corrects it on the curve.
        chordParams.append(params[from] + s * (params[i] - params[from]));
        bestChordGap = std::min(bestChordGap, gap);
    }
    // Every chord within two deviations of the nearest one may hold the nearest point.
    double best = params[0];
    // This holds a squared distance, unlike bestChordGap. The two must not be mixed.
    double bestGap = std::numeric_limits<double>::infinity();
    for (int i = 0; i < samples.length(); ++i) {
        // A chord gap can be off by about one deviation, both for this chord and for the nearest
        // one. With a best gap of 5 and a deviation of 0.01, chords up to 5.02 are refined.
        if (!(chordGaps[i] <= bestChordGap + 2.0 * deviation))
            continue;
        // Chord i runs from sample i - 1 to i. The window adds one sample on each side, 3 to 6 for
        // i = 5, so that Newton can cross into a neighbouring chord.
        const double a = params[std::max(i - 2, 0)];
        const double b = params[std::min(i + 1, params.length() - 1)];
        const double t =
                refineClosestParam(*this, point, chordParams[i], std::min(a, b), std::max(a, b));
        const double gap = gapSqrdAt(*this, t, point);
        // The strict comparison keeps the earlier candidate when two are equally near.
        if (gap < bestGap) {
            bestGap = gap;
            best = t;
        }
    }
    pntOnCrv.setParameter(best);
}

void KtGeCurve3dImp::getProjClosestPointTo(const KtGePoint3d &point, const KtGeVector3d &projDir,
                                           KtGePointOnCurve3dImp &pntOnCrv,
                                           const KtGeTol &tol) const
{
    pntOnCrv.setCurve(*this);
    const KtGeVector3d unitDir = unitOrZero(projDir);
    KtGeInterval range(kRangeTol);
    getInterval(range);
    const double lo = range.lowerBound();
    const double hi = range.upperBound();
    // The range is searched in 21 equal spans because minimalPoint finds one minimum per span, and
    // a curve may have several.
    const double step = (hi - lo) / 21.0;
    const double eps = tol.pointTol();

    double bestDist = 3.4028234663852886e38;
    double bestParam = lo - 1.0;
    // Counted, not accumulated: an empty range (step 0) must not scan for ever.
    for (int i = 1; i <= 21; ++i) {
        const double t = lo + i * step;
        // The slack lets the last span through when lo + 21 * step rounds to slightly more than
        // hi.
        if (!(t < hi + 1.e-7))
            break;
        const double u = minimalPoint(*this, point, t - step, t, unitDir, eps);
        const double dist = projectedDistance(*this, u, point, unitDir);
        if (dist < bestDist) {
            bestDist = dist;
            bestParam = u;
        }
    }
    // minimalPoint does not compare an inner minimum with its span ends, so the ends of the range
    // are checked here. An end wins only if it is strictly nearer than the best span result; of
    // two equally near ends the lower one is taken.
    const double dLo = projectedDistance(*this, lo, point, unitDir);
    const double dHi = projectedDistance(*this, hi, point, unitDir);
    double answer = bestParam;
    if (dHi < dLo && dHi < bestDist)
        answer = hi;
    else if (dLo < bestDist)
        answer = lo;
    pntOnCrv.setParameter(answer);
}
