// NURBS curves: data, construction, copying and the stored definition.
#include "KtGeNurbCurve3dImp.h"

#include "KtGeConvert.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeLine3dImp.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGePolyline3dImp.h"

#include <cmath>
#include <sisl.h>

namespace {

// The pointer itself is what gets thrown, so a handler has to catch `const wchar_t *`. The
// control-point editing methods do exactly that around `set` and turn the refusal into a false
// return.
const wchar_t *const kDegenerateGeometry = L"eDegenerateGeometry";

// A quadratic arc segment needs a positive middle weight cos(Δ/2) and end tangents that meet,
// so no segment may sweep half a turn or more.
int minimumArcSegments(double sweep)
{
    // Written as a negated comparison so that a NaN sweep also ends here instead of reaching the
    // integer cast.
    if (!(sweep > 0.0))
        return 1;
    // A sweep of exactly half a turn must already give two segments, because its middle weight
    // cos(π/2) would be zero; floor plus one does that, where rounding up would not. A full turn
    // gives floor(2) + 1 = 3 segments of 120 degrees, each with middle weight cos(60°) = 0.5.
    return static_cast<int>(std::floor(sweep / kPi)) + 1;
}

} // namespace

// The other constructors, apart from the copy constructor, delegate here first. Once this one has
// finished, the object counts as constructed, so if `set` then throws in a delegating body, the
// destructor still runs and releases any curve already held.
KtGeNurbCurve3dImp::KtGeNurbCurve3dImp(int dimension)
{
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kNurbCurve3d);
    constructorInit(dimension);
}

// An empty weight array is how a non-rational curve is requested; `set` hands it on as a null
// weight pointer.
KtGeNurbCurve3dImp::KtGeNurbCurve3dImp(int dimension, int degree, const KtGeKnotVector &knots,
                                       const KtArray<KtGePoint3d> &controlPoints, bool isPeriodic)
    : KtGeNurbCurve3dImp(dimension)
{
    set(degree, knots, controlPoints, KtArray<double>(), isPeriodic);
}

KtGeNurbCurve3dImp::KtGeNurbCurve3dImp(int dimension, int degree, const KtGeKnotVector &knots,
                                       const KtArray<KtGePoint3d> &controlPoints,
                                       const KtArray<double> &weights, bool isPeriodic)
    : KtGeNurbCurve3dImp(dimension)
{
    set(degree, knots, controlPoints, weights, isPeriodic);
}

KtGeNurbCurve3dImp::KtGeNurbCurve3dImp(int dimension, int degree, const KtGeKnotVector &knots,
                                       const KtGePoint3d *controlPoints,
                                       unsigned int numControlPoints, const double *weights,
                                       unsigned int numWeights, bool isPeriodic)
    : KtGeNurbCurve3dImp(dimension)
{
    // Counts beyond int cannot describe a curve; refuse them before anything is read.
    if (numControlPoints > 0x7fffffffu || numWeights > 0x7fffffffu
        || (numControlPoints > 0 && controlPoints == nullptr)
        || (numWeights > 0 && weights == nullptr))
        throw kDegenerateGeometry;
    const int count = static_cast<int>(numControlPoints);
    // The argument only reserves room. The length stays zero until the points are appended, so
    // `set` sees the true count.
    KtArray<KtGePoint3d> points(count < 8 ? 8 : count);
    for (int i = 0; i < count; ++i)
        points.append(controlPoints[i]);
    KtArray<double> weightArray(static_cast<int>(numWeights));
    for (unsigned int i = 0; i < numWeights; ++i)
        weightArray.append(weights[i]);
    set(degree, knots, points, weightArray, isPeriodic);
}

// The degree is ignored and no curve is built here. Only the fit points and the periodic flag are
// stored, and the flag has to come after the delegated constructor, which clears it.
KtGeNurbCurve3dImp::KtGeNurbCurve3dImp(int dimension, int, const KtGePolyline3dImp &fitPolyline,
                                       bool isPeriodic)
    : KtGeNurbCurve3dImp(dimension)
{
    const int count = fitPolyline.numFitPoints();
    for (int i = 0; i < count; ++i)
        m_fitPoints.append(fitPolyline.fitPointAt(i));
    m_isPeriodic = isPeriodic;
}

// Stores the fit data as given and leaves the curve pointer null. The tangents are kept even when
// their flags say they are not defined.
KtGeNurbCurve3dImp::KtGeNurbCurve3dImp(int dimension, const KtArray<KtGePoint3d> &fitPoints,
                                       const KtGeVector3d &startTangent,
                                       const KtGeVector3d &endTangent, bool startTangentDefined,
                                       bool endTangentDefined, const KtGeTol &fitTolerance)
    : KtGeNurbCurve3dImp(dimension)
{
    m_fitPoints = fitPoints;
    m_startTangent = startTangent;
    m_endTangent = endTangent;
    m_fitTolerance = fitTolerance;
    m_startTangentDefined = startTangentDefined;
    m_endTangentDefined = endTangentDefined;
}

KtGeNurbCurve3dImp::KtGeNurbCurve3dImp(int dimension, const KtArray<KtGePoint3d> &fitPoints,
                                       const KtGeTol &fitTolerance)
    : KtGeNurbCurve3dImp(dimension)
{
    m_fitPoints = fitPoints;
    m_fitTolerance = fitTolerance;
}

// Builds a cubic through the points with the given derivatives and passes it to `set` as an
// ordinary definition. The fit points are not stored as fit data, and the unnamed tolerance and
// flag have no effect.
KtGeNurbCurve3dImp::KtGeNurbCurve3dImp(int dimension, const KtArray<KtGePoint3d> &fitPoints,
                                       const KtArray<KtGeVector3d> &fitTangents, const KtGeTol &,
                                       bool)
    : KtGeNurbCurve3dImp(dimension)
{
    const int n = fitPoints.length();
    // Fewer than two points leave an object without a curve rather than throwing. The code below
    // relies on this, since it reads t[1] and t[n - 2].
    if (n <= 1)
        return;
    // One tangent per point is the contract; a short tangent list would be read past its end.
    if (fitTangents.length() < n)
        throw kDegenerateGeometry;

    // Parameters are accumulated chord lengths: points (0,0,0), (3,4,0), (3,4,2) give t = 0, 5, 7.
    // The tangents are therefore derivatives with respect to chord length.
    KtArray<double> t(n);
    t.append(0.0);
    for (int j = 1; j < n; ++j)
        t.append(t[j - 1] + fitPoints[j].distanceTo(fitPoints[j - 1]));

    KtGeKnotVector knots(1.e-9);
    for (int i = 0; i < 4; ++i)
        knots.append(0.0);
    // Each inner parameter appears twice, which lets two cubic pieces meet with a continuous first
    // derivative and gives every inner fit point two control points. For n = 3 that makes 4 + 2 +
    // 4 = 10 knots and 6 points, matching 6 = 10 - 3 - 1 in `set`. For n = 2 the loop is skipped
    // and one Bezier piece remains.
    for (int j = 1; j <= n - 2; ++j) {
        knots.append(t[j]);
        knots.append(t[j]);
    }
    for (int i = 0; i < 4; ++i)
        knots.append(t[n - 1]);

    // Hermite data in Bezier form: the inner control points sit a third of the neighbouring
    // chord along the given derivative, so the derivative at every point is the one given.
    KtArray<KtGePoint3d> points(2 * n);
    points.append(fitPoints[0]);
    points.append(fitPoints[0] + fitTangents[0] * ((t[1] - t[0]) / 3.0));
    // An inner fit point is not itself a control point. It lies on the line between its two
    // neighbours here, dividing it in the ratio of the adjacent chords: with chords 3 and 6 and
    // tangent T, they sit at -T and +2T from it.
    for (int j = 1; j <= n - 2; ++j) {
        points.append(fitPoints[j] - fitTangents[j] * ((t[j] - t[j - 1]) / 3.0));
        points.append(fitPoints[j] + fitTangents[j] * ((t[j + 1] - t[j]) / 3.0));
    }
    points.append(fitPoints[n - 1] - fitTangents[n - 1] * ((t[n - 1] - t[n - 2]) / 3.0));
    points.append(fitPoints[n - 1]);

    set(3, knots, points, KtArray<double>(), false);
}

KtGeNurbCurve3dImp::KtGeNurbCurve3dImp(int dimension, const KtArray<KtGePoint3d> &fitPoints,
                                       const KtGeVector3d &startTangent,
                                       const KtGeVector3d &endTangent, bool startTangentDefined,
                                       bool endTangentDefined, KtGe::KnotParameterization knotParam,
                                       const KtGeTol &fitTolerance)
    : KtGeNurbCurve3dImp(dimension)
{
    // The two flags are assigned after this call so that the constructor's arguments decide their
    // final values.
    setFitData(fitPoints, startTangent, endTangent, knotParam, fitTolerance);
    m_startTangentDefined = startTangentDefined;
    m_endTangentDefined = endTangentDefined;
}

KtGeNurbCurve3dImp::KtGeNurbCurve3dImp(int dimension, const KtGeEllipArc3dImp &ellipse,
                                       int numSpans)
    : KtGeNurbCurve3dImp(dimension)
{
    set(ellipse, numSpans);
}

KtGeNurbCurve3dImp::KtGeNurbCurve3dImp(int dimension, const KtGeLineSeg3dImp &lineSeg)
    : KtGeNurbCurve3dImp(dimension)
{
    KtGeInterval range;
    KtGePoint3d start;
    KtGePoint3d end;
    lineSeg.getInterval(range, start, end);
    double startCoords[3] = {start.x, start.y, start.z};
    double endCoords[3] = {end.x, end.y, end.z};
    // Any dimension other than 2 is treated as 3. For 2, the z coordinates in the arrays above are
    // not used.
    const int dim = (m_dimension == 2) ? 2 : 3;
    double endParam = 0.0;
    SISLCurve *curve = nullptr;
    int status = 0;
    // Order 2 means degree 1, so the result has two control points and four knots, the first two
    // at the lower bound of the range.
    s1602(startCoords, endCoords, 2, dim, range.lowerBound(), &endParam, &curve, &status);
    if (curve == nullptr)
        return;
    // The segment keeps its own parameterization rather than the chord length s1602 gives.
    curve->et[2] = range.upperBound();
    // The end knot of a clamped line is doubled, so both copies must move together. A segment of
    // length 5 with range 0 to 1 ends up with knots 0, 0, 1, 1 instead of 0, 0, 5, 5.
    curve->et[3] = range.upperBound();
    // Ownership passes to this object; the destructor, `copyFrom` or `purgeNurbsData` frees the
    // curve later.
    m_pSislCurve = curve;
}

KtGeNurbCurve3dImp::KtGeNurbCurve3dImp(const KtGeNurbCurve3dImp &source)
    : KtGeSplineEnt3dImp(source)
{
    // Must precede `copyFrom`, which frees whatever `m_pSislCurve` points to and so needs it to be
    // null in a new object.
    constructorInit(source.m_dimension);
    copyFrom(source, true);
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::operator=(const KtGeNurbCurve3dImp &source)
{
    if (this != &source)
        copyFrom(source, true);
    return *this;
}

KtGeNurbCurve3dImp::~KtGeNurbCurve3dImp()
{
    if (m_pSislCurve != nullptr)
        freeCurve(m_pSislCurve);
    m_pSislCurve = nullptr;
}

// The caller owns the returned object.
KtGeImpEntity3d *KtGeNurbCurve3dImp::copy() const
{
    return new KtGeNurbCurve3dImp(*this);
}

// Meant for an object that holds no curve yet: the pointer is overwritten, not freed, so calling
// this on a built curve would leak it.
void KtGeNurbCurve3dImp::constructorInit(int dimension)
{
    m_pSislCurve = nullptr;
    m_dimension = dimension;
    m_isPeriodic = false;
    m_startTangentDefined = false;
    m_endTangentDefined = false;
    m_knotParam = KtGe::kChord;
    m_fitKnotParam = KtGe::kChord;
    m_evalMode = false;
    m_isKnotsOnly = false;
    m_knotsOnlyDegree = 0;
    m_defDegree = 1;
    m_defPeriodic = false;
    m_defKnots.setLogicalLength(0);
    m_defKnots.setPhysicalLength(0);
    m_defWeights.setLogicalLength(0);
    m_defControlPoints.setLogicalLength(0);
}

// Without fit data, only the curve, the knots and the stored definition are taken over; the target
// keeps its own fit points and tangents.
KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::copyFrom(const KtGeNurbCurve3dImp &source, bool withFitData)
{
    if (this == &source)
        return *this;

    m_dimension = source.m_dimension;
    KtGeSplineEnt3dImp::operator=(source);
    // A deep copy, so two objects never free the same curve. It is made before the old curve is
    // released.
    SISLCurve *curve = (source.m_pSislCurve != nullptr) ? copyCurve(source.m_pSislCurve) : nullptr;
    if (m_pSislCurve != nullptr)
        freeCurve(m_pSislCurve);
    m_pSislCurve = curve;
    m_knots = source.m_knots;
    m_isKnotsOnly = source.m_isKnotsOnly;
    m_knotsOnlyDegree = source.m_knotsOnlyDegree;
    m_defControlPoints = source.m_defControlPoints;
    m_defKnots = source.m_defKnots;
    m_defPeriodic = source.m_defPeriodic;
    m_defWeights = source.m_defWeights;
    m_defDegree = source.m_defDegree;

    if (!withFitData) {
        m_fitSegments.setLogicalLength(0);
        return *this;
    }

    m_fitPoints = source.m_fitPoints;
    // With zero or one fit point there is nothing to rebuild from, so the definition copied above
    // is kept.
    if (m_fitPoints.length() >= 2) {
        // A curve with fit data is rebuilt from it, never from a stale definition.
        m_defControlPoints.setLogicalLength(0);
        m_defControlPoints.setPhysicalLength(0);
        m_defWeights.setLogicalLength(0);
        m_defWeights.setPhysicalLength(0);
        m_defKnots.setLogicalLength(0);
        m_defKnots.setPhysicalLength(0);
    }
    m_startTangent = source.m_startTangent;
    m_endTangent = source.m_endTangent;
    m_isPeriodic = source.m_isPeriodic;
    m_startTangentDefined = source.m_startTangentDefined;
    m_endTangentDefined = source.m_endTangentDefined;
    m_fitTolerance = source.m_fitTolerance;
    m_interval = source.m_interval;
    m_knotParam = source.m_knotParam;
    m_fitKnotParam = source.m_fitKnotParam;
    m_evalMode = source.m_evalMode;
    m_fitSegments = source.m_fitSegments;
    return *this;
}

// Drops the built curve but leaves the fit data and the stored definition in place for a later
// rebuild.
void KtGeNurbCurve3dImp::purgeNurbsData()
{
    // `knots()` must be read while the curve still exists, so this step has to stay ahead of
    // `freeCurve`.
    if (m_knotParam == KtGe::kCustomParameterization) {
        // The knots of the curve being dropped become the interpolation knots of the rebuild.
        const KtGeKnotVector &current = knots();
        // `knots()` may return `m_knots` itself, in which case there is nothing to copy.
        if (&current != &m_knots)
            m_knots = current;
    } else {
        m_knots.setLogicalLength(0);
    }
    if (m_pSislCurve != nullptr)
        freeCurve(m_pSislCurve);
    m_pSislCurve = nullptr;
    m_isPeriodic = false;
    m_isKnotsOnly = false;
}

void KtGeNurbCurve3dImp::set(int degree, const KtGeKnotVector &knots,
                             const KtArray<KtGePoint3d> &controlPoints,
                             const KtArray<double> &weights, bool isPeriodic)
{
    // Wide integers keep `k - degree - 1` from overflowing for extreme degrees.
    const long long n = controlPoints.length();
    const long long k = knots.length();
    // Three knot layouts are accepted. The usual one has degree + 1 more knots than points, for
    // example 4 points and 8 knots for a cubic; the others have as many knots as points or, for
    // periodic curves only, one more. Without control points these checks are skipped.
    if (n > 0) {
        const bool usual = (n == k - degree - 1);
        const bool clamped = (n == k);
        const bool unrolled = (n == k - 1 && isPeriodic);
        if (!usual && !clamped && !unrolled)
            throw kDegenerateGeometry;
        if (!weights.isEmpty() && weights.length() != n)
            throw kDegenerateGeometry;
    }

    set(degree, knots.asArrayPtr(), knots.length(), controlPoints.asArrayPtr(),
        controlPoints.length(), weights.isEmpty() ? nullptr : weights.asArrayPtr(), isPeriodic,
        true);

    // The definition is recorded only after the curve data has been accepted, so a throw above
    // leaves the previous one unchanged. The address tests allow a caller to pass the stored
    // members themselves.
    if (&controlPoints != &m_defControlPoints)
        m_defControlPoints = controlPoints;
    if (&weights != &m_defWeights)
        m_defWeights = weights;
    if (&knots != &m_defKnots)
        m_defKnots = knots;
    m_defPeriodic = isPeriodic;
    m_defDegree = degree;
}

// `numSpans` can only raise the segment count, never lower it below the minimum. With n spans
// there are 2n + 1 points and 2n + 4 knots, the usual layout for degree 2.
KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::set(const KtGeEllipArc3dImp &ellipse, int numSpans)
{
    const double s = ellipse.startAng();
    const double e = ellipse.endAng();
    const double sweep = e - s;
    int n = minimumArcSegments(sweep);
    if (numSpans > n)
        n = numSpans;
    const double delta = sweep / n;
    // For a positive sweep each span is under half a turn, so this weight is above zero and the
    // division by it below is defined.
    const double w = std::cos(delta / 2.0);

    KtArray<KtGePoint3d> points(2 * n + 1);
    KtArray<double> weights(2 * n + 1);
    KtGePoint3d p0 = ellipse.evalPoint(s);
    points.append(p0);
    weights.append(1.0);
    // The middle control point is where the end tangents of a span meet; taken directly from
    // the centre and the semi-axes it keeps its accuracy far from the origin, where meeting
    // two nearly parallel tangent lines does not.
    const KtGeVector3d semiA = ellipse.majorAxis() * ellipse.majorRadius();
    const KtGeVector3d semiB = ellipse.minorAxis() * ellipse.minorRadius();
    const KtGePoint3d centre = ellipse.center();
    for (int i = 0; i < n; ++i) {
        // Computed from the start angle each time, so rounding does not build up from span to
        // span.
        const double u = s + (i + 1) * delta;
        const KtGePoint3d p = ellipse.evalPoint(u);
        // The middle point lies at the span's mid-angle, pushed outwards by 1/w. For a quarter
        // circle of radius r from angle 0, w is about 0.7071 and the point is the corner (r, r).
        const double m = s + i * delta + delta / 2.0;
        const KtGePoint3d middle = centre + (semiA * std::cos(m) + semiB * std::sin(m)) * (1.0 / w);
        points.append(middle);
        weights.append(w);
        points.append(p);
        weights.append(1.0);
    }

    KtGeKnotVector knots(1.e-9);
    for (int i = 0; i < 3; ++i)
        knots.append(s);
    // Doubled inner knots make each span a separate Bezier arc. The curve parameter equals the
    // ellipse angle at the joints, but in general not between them.
    for (int i = 1; i < n; ++i) {
        knots.append(s + i * delta);
        knots.append(s + i * delta);
    }
    for (int i = 0; i < 3; ++i)
        knots.append(e);

    set(2, knots, points, weights, false);
    return *this;
}

// Reads the curve as built, not the stored `m_def` members, so the caller's arrays are replaced
// with the current state. Without a curve the result is degree 0 and empty arrays.
void KtGeNurbCurve3dImp::getDefinitionData(int &degree, bool &rational, bool &periodic,
                                           KtGeKnotVector &knots,
                                           KtArray<KtGePoint3d> &controlPoints,
                                           KtArray<double> &weights) const
{
    ensureSislCurve();
    periodic = m_isPeriodic;
    controlPoints.setLogicalLength(0);
    weights.setLogicalLength(0);
    const SISLCurve *curve = m_pSislCurve;
    if (curve == nullptr) {
        rational = false;
        degree = 0;
        knots.setLogicalLength(0);
        return;
    }
    rational = (curve->ikind == 2);
    // SISL stores the order, which is one more than the degree.
    degree = curve->ik - 1;
    const int dim = curve->idim;
    for (int i = 0; i < curve->in; ++i) {
        // `ecoef` holds plain coordinates without weights, `dim` values per point; coordinates a
        // lower-dimensional curve lacks are filled with zero.
        const double *v = curve->ecoef + static_cast<long>(i) * dim;
        controlPoints.append(KtGePoint3d(v[0], dim > 1 ? v[1] : 0.0, dim > 2 ? v[2] : 0.0));
    }
    if (rational) {
        for (int i = 0; i < curve->in; ++i)
            weights.append(weightAt(i));
    }
    // There are order + point count knots, and the caller's knot tolerance is kept.
    knots.set(curve->ik + curve->in, curve->et, knots.tolerance());
}

// Returns an independent snapshot: the editing methods change it freely and the curve is
// unaffected until they pass it back to `set`.
KtGeNurbDefinition KtGeNurbCurve3dImp::definitionData() const
{
    KtGeNurbDefinition def;
    getDefinitionData(def.degree, def.rational, def.periodic, def.knots, def.points, def.weights);
    return def;
}

// Zero means either no curve or a non-rational one.
int KtGeNurbCurve3dImp::numWeights() const
{
    if (!ensureSislCurve())
        return 0;
    return (m_pSislCurve->ikind == 2) ? m_pSislCurve->in : 0;
}

// Returns -1.0 when there is no curve, the curve has no weights or the index is out of range.
double KtGeNurbCurve3dImp::weightAt(int index) const
{
    if (!ensureSislCurve())
        return -1.0;
    const SISLCurve *curve = m_pSislCurve;
    if (curve->ikind != 2 || curve->rcoef == nullptr || index < 0 || index >= curve->in)
        return -1.0;
    // `rcoef` stores each point's coordinates followed by its weight. In 3D the stride is 4, so
    // the weight of point 2 is at 2 * 4 + 3 = 11.
    const int stride = curve->idim + 1;
    return curve->rcoef[static_cast<long>(index) * stride + curve->idim];
}

bool KtGeNurbCurve3dImp::evalMode() const
{
    return m_evalMode;
}

bool KtGeNurbCurve3dImp::getParamsOfC1Discontinuity(KtArray<double> &, const KtGeTol &) const
{
    return false;
}

bool KtGeNurbCurve3dImp::getParamsOfG1Discontinuity(KtArray<double> &, const KtGeTol &) const
{
    return false;
}
