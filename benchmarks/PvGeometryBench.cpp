// NURBS curve queries through the geometry facades against SISL called directly on the same
// curve: closest point, line and curve intersection, sampling to a chord deviation.
#include "KtGeCurveCurveInt3d.h"
#include "KtGeKnotVector.h"
#include "KtGeLineSeg3d.h"
#include "KtGeNurbCurve3d.h"
#include "PvHeap.h"

#include <benchmark/benchmark.h>
#include <sisl.h>
#include <vector>

namespace {

// A planar cubic of size 100 over [0, 10] with three inner knots, moved to survey coordinates
// (drawings keep their curves in a plane; the facade meets a line there).
const double kBenchShift[3] = {1e6, 8e5, 3e5};

// A yFlip of 1 keeps the points and -1 mirrors them about y = 30 before the shift: 60 becomes 0
// and -10 becomes 70. The two curves then share a plane, and meet wherever the first one crosses
// that level.
KtGeNurbCurve3d benchCubic(double yFlip)
{
    const double points[7][3] = {{0, 0, 0},   {20, 60, 0}, {45, -10, 0}, {60, 70, 0},
                                 {85, 20, 0}, {95, 50, 0}, {100, 40, 0}};
    KtArray<KtGePoint3d> controls;
    for (const auto &p : points)
        controls.append(KtGePoint3d(p[0] + kBenchShift[0],
                                    yFlip * (p[1] - 30) + 30 + kBenchShift[1],
                                    p[2] + kBenchShift[2]));
    KtGeKnotVector knots(1e-9);
    // Eleven knots are what seven control points of degree 3 need (7 + 3 + 1). Repeating each end
    // knot four times makes the curve start at its first control point and end at its last.
    for (double k : {0.0, 0.0, 0.0, 0.0, 2.5, 5.0, 7.5, 10.0, 10.0, 10.0, 10.0})
        knots.append(k);
    return KtGeNurbCurve3d(3, knots, controls);
}

// The same curve handed to SISL as it stands: B-spline coefficients and knots.
SISLCurve *sislOf(const KtGeNurbCurve3d &curve)
{
    // The caller owns the returned curve and must release it with freeCurve.
    std::vector<double> knots;
    for (int i = 0; i < curve.numKnots(); ++i)
        knots.push_back(curve.knotAt(i));
    std::vector<double> coef;
    for (int i = 0; i < curve.numControlPoints(); ++i) {
        const KtGePoint3d p = curve.controlPointAt(i);
        coef.insert(coef.end(), {p.x, p.y, p.z});
    }
    // SISL wants the order, so degree 3 is passed as 4. Then come kind 1 for a polynomial
    // B-spline, dimension 3, and a copy flag of 1, without which the curve would point into
    // vectors that die on return.
    return newCurve(curve.numControlPoints(), curve.degree() + 1, knots.data(), coef.data(), 1, 3,
                    1);
}

// Lies 10 above the curve's plane, so the distance to the curve is never zero.
const KtGePoint3d kBenchQuery(95 + kBenchShift[0], 30 + kBenchShift[1], 10 + kBenchShift[2]);
// Near 1e6 neighbouring doubles are about 1.2e-10 apart, so this tolerance is still some 860 steps
// wide at the shifted coordinates.
constexpr double kBenchEps = 1e-7;

void closestPointFacade(benchmark::State &state)
{
    const KtGeNurbCurve3d curve = benchCubic(1.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(curve.closestPointTo(kBenchQuery));
}

// SISL's extremal points of the distance, each refined, the nearest one kept.
void closestPointSisl(benchmark::State &state)
{
    const KtGeNurbCurve3d curve = benchCubic(1.0);
    SISLCurve *sisl = sislOf(curve);
    double point[3] = {kBenchQuery.x, kBenchQuery.y, kBenchQuery.z};
    for (auto _ : state) {
        int numPoints = 0;
        double *params = nullptr;
        int numCurves = 0;
        SISLIntcurve **curves = nullptr;
        int status = 0;
        // SISL allocates the parameter array and the list of intervals, and the loop body has to
        // release both.
        s1953(sisl, point, 3, 0.0, kBenchEps, &numPoints, &params, &numCurves, &curves, &status);
        double best = 0.0;
        // Larger than any gap here, so the first candidate is taken whatever its distance. With no
        // candidates best stays 0.0.
        double bestGap = 1e300;
        for (int i = 0; i < numPoints; ++i) {
            double t = 0.0;
            // Iterates from the candidate params[i] within the curve's range [0, 10] and leaves
            // the refined parameter in t.
            s1774(sisl, point, 3, kBenchEps, 0.0, 10.0, params[i], &t, &status);
            double at[3];
            int left = 0;
            s1221(sisl, 0, t, &left, at, &status);
            // Squared distances rank the candidates in the same order as distances, without a
            // square root.
            const double gap = (at[0] - point[0]) * (at[0] - point[0])
                               + (at[1] - point[1]) * (at[1] - point[1])
                               + (at[2] - point[2]) * (at[2] - point[2]);
            if (gap < bestGap) {
                bestGap = gap;
                best = t;
            }
        }
        benchmark::DoNotOptimize(best);
        // Released within the iteration, so SISL's allocations count towards its time and memory
        // does not grow with the iteration count.
        _pvFree(params);
        if (curves)
            freeIntcrvlist(curves, numCurves);
    }
    freeCurve(sisl);
}

// A segment across the curve in its plane.
KtGeLineSeg3d benchSegment(const KtGeNurbCurve3d &curve)
{
    // The segment's midpoint is a point of the curve, so at least one crossing exists. It reaches
    // 40 to either side in y, 80 in all.
    const KtGePoint3d on = curve.evalPoint(4.0);
    return KtGeLineSeg3d(on - KtGeVector3d(0, 40, 0), on + KtGeVector3d(0, 40, 0));
}

void lineIntersectFacade(benchmark::State &state)
{
    const KtGeNurbCurve3d curve = benchCubic(1.0);
    const KtGeLineSeg3d segment = benchSegment(curve);
    for (auto _ : state) {
        // Constructed inside the loop, so the time covers the intersection whether it is worked
        // out here or when the count is asked for.
        const KtGeCurveCurveInt3d crossing(curve, segment);
        benchmark::DoNotOptimize(crossing.numIntPoints());
    }
}

// The curve in its plane against the segment's line (SISL takes a line in 2D by a point and its
// normal), then the crossings kept on the segment.
void lineIntersectSisl(benchmark::State &state)
{
    const KtGeNurbCurve3d curve = benchCubic(1.0);
    const KtGeLineSeg3d segment = benchSegment(curve);
    SISLCurve *full = sislOf(curve);
    std::vector<double> flat;
    // Drops z from each coefficient, three numbers becoming two. This is valid because all control
    // points share one z, and the knots remain as they were.
    for (int i = 0; i < full->in; ++i)
        flat.insert(flat.end(), {full->ecoef[3 * i], full->ecoef[3 * i + 1]});
    // The copy flag again matters: full->et belongs to the curve freed on the next line.
    SISLCurve *sisl = newCurve(full->in, full->ik, full->et, flat.data(), 1, 2, 1);
    freeCurve(full);
    const KtGePoint3d from = segment.startPoint();
    const KtGePoint3d to = segment.endPoint();
    double point[2] = {from.x, from.y};
    const double dir[2] = {to.x - from.x, to.y - from.y};
    // A quarter turn of the direction: (0, 80) gives (-80, 0). Its length need not be 1 to define
    // the line.
    double normal[2] = {-dir[1], dir[0]};
    for (auto _ : state) {
        int numPoints = 0;
        double *params = nullptr;
        int numCurves = 0;
        SISLIntcurve **curves = nullptr;
        int status = 0;
        // The line has no ends for SISL, so this can return crossings beyond the segment.
        s1850(sisl, point, normal, 2, 0.0, kBenchEps, &numPoints, &params, &numCurves, &curves,
              &status);
        int kept = 0;
        for (int i = 0; i < numPoints; ++i) {
            double at[2];
            int left = 0;
            s1221(sisl, 0, params[i], &left, at, &status);
            // The position along the segment, 0 at its start and 1 at its end. A crossing 20 above
            // the start gives 20 * 80 / 6400 = 0.25 and is kept; one 100 above gives 1.25 and is
            // not.
            const double s = ((at[0] - point[0]) * dir[0] + (at[1] - point[1]) * dir[1])
                             / (dir[0] * dir[0] + dir[1] * dir[1]);
            kept += (s >= 0.0 && s <= 1.0) ? 1 : 0;
        }
        benchmark::DoNotOptimize(kept);
        _pvFree(params);
        if (curves)
            freeIntcrvlist(curves, numCurves);
    }
    freeCurve(sisl);
}

void curveIntersectFacade(benchmark::State &state)
{
    const KtGeNurbCurve3d first = benchCubic(1.0);
    const KtGeNurbCurve3d second = benchCubic(-1.0);
    // Outlives the loop so that the last count can be reported beside the time. The counters of
    // the facade and SISL runs show whether both found the same number of crossings.
    int found = 0;
    for (auto _ : state) {
        const KtGeCurveCurveInt3d crossing(first, second);
        found = crossing.numIntPoints();
        benchmark::DoNotOptimize(found);
    }
    state.counters["crossings"] = found;
}

// SISL's own curve intersection; it passes over crossings of curves that wind about each other,
// which the facade completes from its hull subdivision.
void curveIntersectSisl(benchmark::State &state)
{
    const KtGeNurbCurve3d first = benchCubic(1.0);
    const KtGeNurbCurve3d second = benchCubic(-1.0);
    SISLCurve *a = sislOf(first);
    SISLCurve *b = sislOf(second);
    int found = 0;
    for (auto _ : state) {
        int numPoints = 0;
        double *params1 = nullptr;
        double *params2 = nullptr;
        int numCurves = 0;
        SISLIntcurve **curves = nullptr;
        int status = 0;
        // The two arrays run in parallel: entry i of each is the same crossing, as a parameter on
        // a and on b. Both need releasing.
        s1857(a, b, 0.0, kBenchEps, &numPoints, &params1, &params2, &numCurves, &curves, &status);
        benchmark::DoNotOptimize(numPoints);
        found = numPoints;
        _pvFree(params1);
        _pvFree(params2);
        if (curves)
            freeIntcrvlist(curves, numCurves);
    }
    state.counters["crossings"] = found;
    freeCurve(a);
    freeCurve(b);
}

// The greatest gap allowed between a chord and the curve, one ten-thousandth of the curve's size
// of 100.
constexpr double kBenchChord = 0.01;

void samplingFacade(benchmark::State &state)
{
    const KtGeNurbCurve3d curve = benchCubic(1.0);
    KtArray<KtGePoint3d> points;
    KtArray<double> params;
    for (auto _ : state) {
        curve.getSamplePoints(0.0, 10.0, kBenchChord, points, params);
        benchmark::DoNotOptimize(points.length());
    }
    state.counters["points"] = points.length();
}

// As many SISL evaluations as the facade gives points, evenly spread.
void samplingSisl(benchmark::State &state)
{
    const KtGeNurbCurve3d curve = benchCubic(1.0);
    KtArray<KtGePoint3d> points;
    KtArray<double> params;
    // An untimed facade run that only supplies the number of points to evaluate.
    curve.getSamplePoints(0.0, 10.0, kBenchChord, points, params);
    const int count = points.length();
    SISLCurve *sisl = sislOf(curve);
    std::vector<double> out(static_cast<size_t>(count) * 3);
    for (auto _ : state) {
        // Carried from one evaluation to the next, it gives s1221 the last knot interval as a
        // starting guess, which suits parameters that only rise.
        int left = 0;
        int status = 0;
        // Dividing by count - 1 puts the first point at 0 and the last exactly at 10, and needs at
        // least two points. With 101 points the step would be 0.1.
        for (int i = 0; i < count; ++i)
            s1221(sisl, 0, 10.0 * i / (count - 1), &left, &out[static_cast<size_t>(i) * 3],
                  &status);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["points"] = count;
    freeCurve(sisl);
}

} // namespace

// Each facade benchmark is registered just before its SISL counterpart, so the pairs stand
// together in the report.
BENCHMARK(closestPointFacade);
BENCHMARK(closestPointSisl);
BENCHMARK(lineIntersectFacade);
BENCHMARK(lineIntersectSisl);
BENCHMARK(curveIntersectFacade);
BENCHMARK(curveIntersectSisl);
BENCHMARK(samplingFacade);
BENCHMARK(samplingSisl);
