// NURBS surface implementation: definition, evaluation, properties and closest points over SISL.
#include "KtGeNurbSurfaceImp.h"

#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbsUt.h"
#include "KtGePointOnSurfaceImp.h"
#include "KtGeSislMemory.h"
#include "PvHeap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sisl.h>

#include "GeNurbSurfaceProject.h"

namespace {

// SISL's evaluation table grows with the square of the order; no caller needs more than this,
// and the limit keeps a wild order from overflowing the table's size.
const int kMaxDerivOrder = 64;

// Slack in parameter units at both ends of a closed range, so that a value off an end by rounding
// alone is not moved a whole period.
const double kParamSnap = 1e-10;
const double kWeightTol = 1e-10;

// Counts are worked out in 64 bits and tested here before they are narrowed, because SISL and the
// arrays take int. Negative counts fail as well.
bool fitsInt(int64_t value)
{
    return value >= 0 && value <= INT_MAX;
}

// Knots may repeat but never go back; SISL's span search assumes it.
bool isNonDecreasing(const double *values, int count)
{
    for (int i = 1; i < count; ++i) {
        // Written as a negated <= so that a NaN beside another knot also fails; a plain > test
        // would let it through.
        if (!(values[i - 1] <= values[i]))
            return false;
    }
    return true;
}

// A base-heap copy of count doubles that SISL may own and free; null for none or on failure.
double *heapCopy(const double *values, int64_t count)
{
    // The range test comes before the multiplication by sizeof, so a negative count cannot turn
    // into a huge size_t.
    if (!values || count <= 0 || !fitsInt(count))
        return nullptr;
    auto *copy = static_cast<double *>(_pvMalloc(size_t(count) * sizeof(double)));
    if (copy)
        memcpy(copy, values, size_t(count) * sizeof(double));
    return copy;
}

// Uninitialised storage from the same heap as heapCopy, so the array can take the place of one in
// a SISL record. The caller must fill every element.
double *heapArray(int64_t count)
{
    if (count <= 0 || !fitsInt(count))
        return nullptr;
    return static_cast<double *>(_pvMalloc(size_t(count) * sizeof(double)));
}

// Raises a value lying below [lower, upper] by whole periods, then lowers one lying above.
// Computed in one step, not by repeated addition, so that a far parameter cannot stall the loop.
double wrapIntoRange(double value, double lower, double upper)
{
    const double period = upper - lower;
    // An empty or reversed range has no period to divide by, and NaN or infinity cannot be brought
    // into range, so such values go back unchanged.
    if (!(period > 0.0) || !std::isfinite(value))
        return value;
    if (value < lower - kParamSnap) {
        // For the range [0, 1], -2.25 needs ceil(2.25) = 3 periods and becomes 0.75. The test that
        // follows adds one more period if rounding left the value just short.
        value += std::ceil((lower - kParamSnap - value) / period) * period;
        if (value < lower - kParamSnap)
            value += period;
    }
    if (value > upper + kParamSnap) {
        // For the range [0, 1], 2.3 loses ceil(1.3) = 2 periods and becomes 0.3. A value of 2.0
        // loses only one and stops at 1.0, the upper end, not at 0.
        value -= std::ceil((value - upper - kParamSnap) / period) * period;
        if (value > upper + kParamSnap)
            value -= period;
    }
    return value;
}

void boundingBox(const KtArray<KtGePoint3d> &points, KtGePoint3d &low, KtGePoint3d &high)
{
    // With no points both corners stay at the origin, which gives a box of zero size.
    low = high = KtGePoint3d::kOrigin;
    for (int i = 0; i < points.length(); ++i) {
        const KtGePoint3d &p = points[i];
        // The first point seeds both corners; otherwise the origin would be counted into the box
        // of a net lying far from it.
        if (i == 0) {
            low = high = p;
            continue;
        }
        low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
}

// Position only, at the parameter as given (no wrapping); the origin when SISL fails.
KtGePoint3d evalRaw(SISLSurf *surf, double u, double v)
{
    double par[2] = {u, v};
    double eder[3] = {0.0, 0.0, 0.0};
    double enorm[3] = {0.0, 0.0, 0.0};
    int left1 = 0;
    int left2 = 0;
    int stat = 0;
    // Order 0 asks for the position alone. A caller must have checked canEvaluate first, since
    // nothing here tests the record.
    s1421(surf, 0, par, &left1, &left2, eder, enorm, &stat);
    if (stat < 0)
        return KtGePoint3d::kOrigin;
    return KtGePoint3d(eder[0], eder[1], eder[2]);
}

// SISL's closest parameter to point within eps, searched from SISL's own start; the status is
// SISL's (negative on failure).
int closestParam(SISLSurf *surf, const KtGePoint3d &point, double eps, KtGePoint2d &param,
                 double &dist)
{
    double pt[3] = {point.x, point.y, point.z};
    double gpar[2] = {0.0, 0.0};
    int stat = 0;
    dist = 0.0;
    // The 3 is the dimension of the point. The parameter starts at (0, 0), and dist is the
    // distance SISL reports, which paramOfPrec uses to judge the result.
    s1958(surf, pt, 3, 0.0, eps, gpar, &dist, &stat);
    param.set(gpar[0], gpar[1]);
    return stat;
}

// One direction's period: the width of its first full-support span, when the knots reach it.
bool readPeriod(const double *knots, int order, int knotCount, int props, double &period)
{
    // With knots 0 0 0 1 2 2 2 and order 3 the period is knots[3] - knots[2] = 1. It is written
    // whether or not the flag 4 is set, and the flag alone decides the result. The index test
    // keeps a raised order from reading past the stored knots.
    if (order >= 1 && order < knotCount)
        period = knots[order] - knots[order - 1];
    return (props & 4) != 0;
}

// One direction's knots, or none while their stored count no longer fits the definition.
void readKnots(const double *knots, int count, int storedCount, KtGeKnotVector &out)
{
    // The definition's count moves as soon as a raw edit changes the degree or the number of
    // points, while the array keeps its length. Reading by the new count could run past the end.
    if (count <= 0 || count != storedCount) {
        out.setLogicalLength(0);
        return;
    }
    out.setLogicalLength(count);
    for (int i = 0; i < count; ++i)
        out[i] = knots[i];
}

// Puts a heap copy of the first order + numPoints knots in place of one direction's knots;
// false, with nothing changed, when they are too few, go back or cannot be copied.
bool replaceKnots(double *&knots, int &storedCount, int order, int numPoints,
                  const KtGeKnotVector &source)
{
    // Order 3 with 4 points takes 7 knots; a longer source is accepted and its tail ignored. The
    // sum is made in 64 bits because raw edits can store very large counts.
    const int64_t count = int64_t(order) + numPoints;
    if (count <= 0 || !fitsInt(count) || source.length() < count
        || !isNonDecreasing(source.asArrayPtr(), int(count)))
        return false;
    double *copy = heapCopy(source.asArrayPtr(), count);
    if (!copy)
        return false;
    // The old array goes only after the copy exists, so a failed allocation keeps the record
    // whole.
    _pvFree(knots);
    knots = copy;
    storedCount = int(count);
    return true;
}

// Copies a record whose arrays no longer fit its counts, array by array at their real lengths;
// copySurface would read them at the lengths the counts claim.
SISLSurf *copyRecord(const SISLSurf *source, int knotsU, int knotsV, int points, int ratPoints)
{
    auto *copy = static_cast<SISLSurf *>(pvMallocAndZeroMem(sizeof(SISLSurf)));
    if (!copy)
        return nullptr;
    *copy = *source;
    // The struct assignment above also copied the pointers to the source's cached direction and
    // box data. They are cleared because two records must not free the same memory.
    copy->pdir = nullptr;
    copy->pbox = nullptr;
    copy->use_count = 0;
    // Tells SISL that this record owns its arrays, so freeSurf releases them.
    copy->icopy = 1;
    // All four array pointers are replaced before the completeness test. If one copy fails,
    // freeSurf below then meets only this record's own arrays or null, never the source's.
    copy->et1 = heapCopy(source->et1, knotsU);
    copy->et2 = heapCopy(source->et2, knotsV);
    copy->ecoef = heapCopy(source->ecoef, int64_t(points) * 3);
    copy->rcoef = heapCopy(source->rcoef, int64_t(ratPoints) * 4);
    // A null copy counts as a failure only where there was something to copy: a non-rational
    // surface has no rcoef and a ratPoints of 0.
    const bool complete = (knotsU <= 0 || copy->et1) && (knotsV <= 0 || copy->et2)
                          && (points <= 0 || copy->ecoef) && (ratPoints <= 0 || copy->rcoef);
    if (!complete) {
        freeSurf(copy);
        return nullptr;
    }
    return copy;
}

} // namespace

// An empty surface: no SISL record and all stored counts 0. The counts give the real lengths of
// the record's arrays, which can differ from what the record's own fields claim during raw edits.
KtGeNurbSurfaceImp::KtGeNurbSurfaceImp()
    : m_propsInU(0),
      m_propsInV(0),
      m_projTol(),
      m_pSislSurf(nullptr),
      m_knotCountU(0),
      m_knotCountV(0),
      m_pointCount(0),
      m_ratPointCount(0)
{}

// The default constructor completes first, so set starts from a valid empty object, and the
// destructor still runs if set throws. Refused input leaves that empty object.
KtGeNurbSurfaceImp::KtGeNurbSurfaceImp(int degreeInU, int degreeInV, int propsInU, int propsInV,
                                       int numControlPointsInU, int numControlPointsInV,
                                       const KtArray<KtGePoint3d> &controlPoints,
                                       const KtArray<double> &weights, const KtGeKnotVector &uKnots,
                                       const KtGeKnotVector &vKnots, const KtGeTol &tol)
    : KtGeNurbSurfaceImp()
{
    set(degreeInU, degreeInV, propsInU, propsInV, numControlPointsInU, numControlPointsInV,
        controlPoints, weights, uKnots, vKnots, tol);
}

KtGeNurbSurfaceImp::KtGeNurbSurfaceImp(int degreeInU, int degreeInV, int propsInU, int propsInV,
                                       int numControlPointsInU, int numControlPointsInV,
                                       const KtGePoint3d controlPoints[], const double weights[],
                                       const KtGeKnotVector &uKnots, const KtGeKnotVector &vKnots,
                                       const KtGeTol &tol)
    : KtGeNurbSurfaceImp()
{
    set(degreeInU, degreeInV, propsInU, propsInV, numControlPointsInU, numControlPointsInV,
        controlPoints, weights, uKnots, vKnots, tol);
}

// The record and its counts start empty and are filled by copySurfaceFrom. If that copy cannot be
// made, the new object has the flags and tolerance but no surface.
KtGeNurbSurfaceImp::KtGeNurbSurfaceImp(const KtGeNurbSurfaceImp &source)
    : KtGeSurfaceImp(source),
      m_propsInU(source.m_propsInU),
      m_propsInV(source.m_propsInV),
      m_projTol(source.m_projTol),
      m_pSislSurf(nullptr),
      m_knotCountU(0),
      m_knotCountV(0),
      m_pointCount(0),
      m_ratPointCount(0)
{
    copySurfaceFrom(source);
}

KtGeNurbSurfaceImp &KtGeNurbSurfaceImp::operator=(const KtGeNurbSurfaceImp &source)
{
    // Without this test, self-assignment would free the very record that is about to be copied.
    if (this == &source)
        return *this;
    KtGeSurfaceImp::operator=(source);
    m_propsInU = source.m_propsInU;
    m_propsInV = source.m_propsInV;
    m_projTol = source.m_projTol;
    clearSurface();
    copySurfaceFrom(source);
    return *this;
}

KtGeNurbSurfaceImp::~KtGeNurbSurfaceImp()
{
    clearSurface();
}

// Record and counts are reset together, since a count left over without its array would mislead
// later length checks. It may be called on an empty surface.
void KtGeNurbSurfaceImp::clearSurface()
{
    if (m_pSislSurf)
        freeSurf(m_pSislSurf);
    m_pSislSurf = nullptr;
    m_knotCountU = m_knotCountV = m_pointCount = m_ratPointCount = 0;
}

// Expects this object to hold no record, as the copy constructor and operator= ensure; one still
// held would be overwritten without being freed.
void KtGeNurbSurfaceImp::copySurfaceFrom(const KtGeNurbSurfaceImp &source)
{
    if (!source.m_pSislSurf)
        return;
    // A consistent surface goes through SISL's own copy. One in the middle of raw edits is copied
    // by its stored array lengths, so the copy can be edited further just like the source.
    SISLSurf *copy = source.canEvaluate() ? copySurface(source.m_pSislSurf)
                                          : copyRecord(source.m_pSislSurf, source.m_knotCountU,
                                                       source.m_knotCountV, source.m_pointCount,
                                                       source.m_ratPointCount);
    if (!copy)
        return;
    m_pSislSurf = copy;
    if (source.canEvaluate()) {
        // copySurface rebuilds through newSurf, which may drop superfluous end knots.
        m_knotCountU = copy->in1 + copy->ik1;
        m_knotCountV = copy->in2 + copy->ik2;
        m_pointCount = copy->in1 * copy->in2;
        m_ratPointCount = copy->ikind == 2 ? m_pointCount : 0;
    } else {
        // The half-edited record keeps its real lengths here; working them out from in1 and ik1
        // would undo the distinction that canEvaluate relies on.
        m_knotCountU = source.m_knotCountU;
        m_knotCountV = source.m_knotCountV;
        m_pointCount = source.m_pointCount;
        m_ratPointCount = source.m_ratPointCount;
    }
}

// The gate before the calls that hand the record to SISL for evaluation. It tests orders, counts,
// dimension and kind first, then array lengths, then pointers, and reads knots last, once their
// indexes are known to exist. Degree 3 with 5 points in U means ik1 = 4, in1 = 5 and 9 stored
// knots, and the range runs from et1[3] to et1[5].
bool KtGeNurbSurfaceImp::canEvaluate() const
{
    const SISLSurf *s = m_pSislSurf;
    if (!s || s->ik1 < 1 || s->ik2 < 1 || s->in1 < s->ik1 || s->in2 < s->ik2)
        return false;
    if (s->idim != 3 || (s->ikind != 1 && s->ikind != 2))
        return false;
    const int64_t points = int64_t(s->in1) * s->in2;
    // Sums and products are made in 64 bits because raw setters store any int, and an overflowed
    // count could happen to match.
    if (m_knotCountU != int64_t(s->in1) + s->ik1 || m_knotCountV != int64_t(s->in2) + s->ik2)
        return false;
    if (m_pointCount != points || (s->ikind == 2 && m_ratPointCount != points))
        return false;
    if (!s->et1 || !s->et2 || !s->ecoef || (s->ikind == 2 && !s->rcoef))
        return false;
    // An empty knot range has nothing to evaluate and makes SISL strip every knot.
    return s->et1[s->ik1 - 1] < s->et1[s->in1] && s->et2[s->ik2 - 1] < s->et2[s->in2];
}

// Runs after each raw edit of degree, count, points, weights or knots. While the parts do not fit
// together it does nothing, which lets a change be made over several calls; the edit that
// completes the definition triggers the rebuild. The closure, rationality and pole flags are not
// measured again here.
void KtGeNurbSurfaceImp::refreshAfterEdit()
{
    if (!canEvaluate())
        return;
    SISLSurf *old = m_pSislSurf;
    const bool rational = old->ikind == 2;
    // For a rational surface the weighted four-value coefficients are the input, for a plain one
    // the points. The final 1 asks for copies, so the new record shares no array with the old one.
    SISLSurf *fresh = newSurf(old->in1, old->in2, old->ik1, old->ik2, old->et1, old->et2,
                              rational ? old->rcoef : old->ecoef, old->ikind, old->idim, 1);
    if (!fresh)
        return; // the old record still fits; only its cached boxes may be stale
    // Dropping superfluous end knots can leave fewer points than the order needs; such a record is
    // discarded and the old one kept.
    if (fresh->in1 < fresh->ik1 || fresh->in2 < fresh->ik2) {
        freeSurf(fresh);
        return;
    }
    // newSurf is not told about these open/closed markers, so they are carried over by hand before
    // the old record is freed.
    fresh->cuopen_1 = old->cuopen_1;
    fresh->cuopen_2 = old->cuopen_2;
    freeSurf(old);
    m_pSislSurf = fresh;
    // Counts are taken from the new record, which may be smaller than the edited one.
    m_knotCountU = fresh->in1 + fresh->ik1;
    m_knotCountV = fresh->in2 + fresh->ik2;
    m_pointCount = fresh->in1 * fresh->in2;
    m_ratPointCount = rational ? m_pointCount : 0;
}

// The caller receives a new, independent object with its own SISL record and must delete it.
KtGeImpEntity3d *KtGeNurbSurfaceImp::copy() const
{
    return new KtGeNurbSurfaceImp(*this);
}

bool KtGeNurbSurfaceImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    const auto *that = dynamic_cast<const KtGeNurbSurfaceImp *>(&other);
    if (!that || that->type() != type())
        return false;
    if (degreeInU() != that->degreeInU() || degreeInV() != that->degreeInV()
        || numControlPointsInU() != that->numControlPointsInU()
        || numControlPointsInV() != that->numControlPointsInV() || m_propsInU != that->m_propsInU
        || m_propsInV != that->m_propsInV)
        return false;
    // Two surfaces without a record are equal once their flags match; one with and one without are
    // not.
    if (!m_pSislSurf || !that->m_pSislSurf)
        return !m_pSislSurf && !that->m_pSislSurf;
    if (m_pSislSurf->ikind != that->m_pSislSurf->ikind)
        return false;

    KtArray<KtGePoint3d> mine, theirs;
    getControlPoints(mine);
    that->getControlPoints(theirs);
    // Lengths can differ even though the nets agree, because getControlPoints returns nothing when
    // the stored points are of another count.
    if (mine.length() != theirs.length())
        return false;
    for (int i = 0; i < mine.length(); ++i) {
        if (!mine[i].isEqualTo(theirs[i], tol))
            return false;
    }
    if (m_pSislSurf->ikind != 2)
        return true;
    KtArray<double> myWeights, theirWeights;
    getWeights(myWeights);
    that->getWeights(theirWeights);
    if (myWeights.length() != theirWeights.length())
        return false;
    for (int i = 0; i < myWeights.length(); ++i) {
        // Weights are compared by absolute difference against the point tolerance, there being no
        // separate tolerance for them.
        if (std::fabs(myWeights[i] - theirWeights[i]) > tol.pointTol())
            return false;
    }
    return true;
}

// Definition.

KtGeNurbSurfaceImp &KtGeNurbSurfaceImp::set(int degreeInU, int degreeInV, int propsInU,
                                            int propsInV, int numControlPointsInU,
                                            int numControlPointsInV,
                                            const KtArray<KtGePoint3d> &controlPoints,
                                            const KtArray<double> &weights,
                                            const KtGeKnotVector &uKnots,
                                            const KtGeKnotVector &vKnots, const KtGeTol &tol)
{
    // The product is 64-bit so that large counts cannot wrap round to the array's length. Two
    // negative counts can still match here, and the pointer version of set then refuses them.
    const int64_t count = int64_t(numControlPointsInU) * numControlPointsInV;
    if (controlPoints.length() != count || (!weights.isEmpty() && weights.length() != count)) {
        // The arrays tell their lengths, so a mismatch is caught here rather than read past.
        clearSurface();
        return *this;
    }
    // An empty weight array becomes a null pointer, which is how the other version recognises a
    // non-rational surface.
    return set(degreeInU, degreeInV, propsInU, propsInV, numControlPointsInU, numControlPointsInV,
               controlPoints.asArrayPtr(), weights.isEmpty() ? nullptr : weights.asArrayPtr(),
               uKnots, vKnots, tol);
}

KtGeNurbSurfaceImp &KtGeNurbSurfaceImp::set(int degreeInU, int degreeInV, int propsInU,
                                            int propsInV, int numControlPointsInU,
                                            int numControlPointsInV,
                                            const KtGePoint3d controlPoints[],
                                            const double weights[], const KtGeKnotVector &uKnots,
                                            const KtGeKnotVector &vKnots, const KtGeTol &tol)
{
    // The old record goes before anything is checked, so each early return below leaves an empty
    // surface. The flags and the projection tolerance are written only on success.
    clearSurface();

    const int nU = numControlPointsInU;
    const int nV = numControlPointsInV;
    const bool rational = weights != nullptr;
    const int kdim = rational ? 4 : 3;
    // The limit on the degree keeps degree + 1 from overflowing in the same test. At least degree
    // + 1 points are needed: a cubic direction takes 4 or more.
    if (!controlPoints || degreeInU < 0 || degreeInV < 0 || degreeInU >= INT_MAX - 1
        || degreeInV >= INT_MAX - 1 || nU < degreeInU + 1 || nV < degreeInV + 1)
        return *this;
    // The knot count is points + degree + 1, so 4 points of degree 3 need 8 knots. Longer vectors
    // are accepted and only these first knots are used.
    const int64_t knotsU = int64_t(nU) + degreeInU + 1;
    const int64_t knotsV = int64_t(nV) + degreeInV + 1;
    const int64_t coefCount = int64_t(nU) * nV * kdim;
    if (!fitsInt(knotsU) || !fitsInt(knotsV) || !fitsInt(coefCount) || uKnots.length() < knotsU
        || vKnots.length() < knotsV)
        return *this;
    const double *ku = uKnots.asArrayPtr();
    const double *kv = vKnots.asArrayPtr();
    // The usable range runs from knot[degree] to knot[number of points] and must have width. The
    // negated < also refuses a NaN at either end.
    if (!isNonDecreasing(ku, int(knotsU)) || !isNonDecreasing(kv, int(knotsV))
        || !(ku[degreeInU] < ku[nU]) || !(kv[degreeInV] < kv[nV]))
        return *this;

    // newSurf shifts the arrays it is given when it drops superfluous end knots, so it gets
    // scratch copies.
    KtArray<double> uScratch{static_cast<int>(knotsU)};
    KtArray<double> vScratch{static_cast<int>(knotsV)};
    KtArray<double> coef{static_cast<int>(coefCount)};
    uScratch.setLogicalLength(int(knotsU));
    vScratch.setLogicalLength(int(knotsV));
    coef.setLogicalLength(int(coefCount));
    std::copy(ku, ku + knotsU, uScratch.begin());
    std::copy(kv, kv + knotsV, vScratch.begin());
    for (int i = 0; i < nU; ++i) {
        for (int j = 0; j < nV; ++j) {
            // The caller's net has V running fastest and SISL's has U. In a 3 by 4 net the point
            // (1, 2) is entry 1 * 4 + 2 = 6 here and entry 2 * 3 + 1 = 7 for SISL.
            const int input = i * nV + j;
            const double w = rational ? weights[input] : 1.0;
            double *c = coef.asArrayPtr() + (int64_t(j) * nU + i) * kdim;
            // SISL takes rational points already multiplied by their weight: (1, 2, 3) with weight
            // 2 is stored as (2, 4, 6, 2).
            c[0] = controlPoints[input].x * w;
            c[1] = controlPoints[input].y * w;
            c[2] = controlPoints[input].z * w;
            if (rational)
                c[3] = w;
        }
    }

    // SISL wants orders, hence degree + 1. Kind 2 is rational and 1 is plain, the dimension stays
    // 3 in both cases, and the final 1 makes SISL copy the scratch arrays, which die with this
    // call.
    SISLSurf *surf = newSurf(nU, nV, degreeInU + 1, degreeInV + 1, uScratch.asArrayPtr(),
                             vScratch.asArrayPtr(), coef.asArrayPtr(), rational ? 2 : 1, 3, 1);
    if (!surf)
        return *this;
    if (surf->in1 < surf->ik1 || surf->in2 < surf->ik2) {
        freeSurf(surf);
        return *this;
    }
    m_pSislSurf = surf;
    // Read back from the record rather than from the arguments, because newSurf may have dropped
    // knots and points.
    m_knotCountU = surf->in1 + surf->ik1;
    m_knotCountV = surf->in2 + surf->ik2;
    m_pointCount = surf->in1 * surf->in2;
    m_ratPointCount = rational ? m_pointCount : 0;

    // The given flags are stored first, then calculateNURBSProperties replaces them with measured
    // ones unless it has to return early.
    m_propsInU = propsInU;
    m_propsInV = propsInV;
    m_projTol.setPointTol(tol.pointTol());
    m_projTol.setVectorTol(tol.vectorTol());
    calculateNURBSProperties();
    return *this;
}

// Plain queries.

bool KtGeNurbSurfaceImp::isRationalInU() const
{
    // Answers for the kind of the whole surface, so U and V agree. The flag 8 in the props is
    // finer: it tells whether weights really vary along one direction.
    return m_pSislSurf && m_pSislSurf->ikind == 2;
}

bool KtGeNurbSurfaceImp::isRationalInV() const
{
    return isRationalInU();
}

bool KtGeNurbSurfaceImp::isPeriodicInU(double &period) const
{
    return m_pSislSurf
           && readPeriod(m_pSislSurf->et1, m_pSislSurf->ik1, m_knotCountU, m_propsInU, period);
}

bool KtGeNurbSurfaceImp::isPeriodicInV(double &period) const
{
    return m_pSislSurf
           && readPeriod(m_pSislSurf->et2, m_pSislSurf->ik2, m_knotCountV, m_propsInV, period);
}

int KtGeNurbSurfaceImp::singularityInU() const
{
    return m_propsInU;
}

int KtGeNurbSurfaceImp::singularityInV() const
{
    return m_propsInV;
}

int KtGeNurbSurfaceImp::degreeInU() const
{
    // SISL stores the order, one more than the degree. An empty surface gives 0.
    return m_pSislSurf ? m_pSislSurf->ik1 - 1 : 0;
}

int KtGeNurbSurfaceImp::numControlPointsInU() const
{
    return m_pSislSurf ? m_pSislSurf->in1 : 0;
}

int KtGeNurbSurfaceImp::degreeInV() const
{
    return m_pSislSurf ? m_pSislSurf->ik2 - 1 : 0;
}

int KtGeNurbSurfaceImp::numControlPointsInV() const
{
    return m_pSislSurf ? m_pSislSurf->in2 : 0;
}

void KtGeNurbSurfaceImp::getControlPoints(KtArray<KtGePoint3d> &controlPoints) const
{
    controlPoints.setLogicalLength(0);
    if (!m_pSislSurf)
        return;
    const int nU = m_pSislSurf->in1;
    const int nV = m_pSislSurf->in2;
    // While a raw edit has changed the net but not yet the points, the caller gets an empty array
    // instead of points read at the wrong stride.
    if (nU <= 0 || nV <= 0 || m_pointCount != int64_t(nU) * nV)
        return;
    controlPoints.setLogicalLength(m_pointCount);
    for (int i = 0; i < nU; ++i) {
        for (int j = 0; j < nV; ++j) {
            // Undoes the reordering done by set. ecoef holds the plain points even for a rational
            // surface, so no division by the weight is needed.
            const double *c = m_pSislSurf->ecoef + (int64_t(j) * nU + i) * 3;
            controlPoints[i * nV + j].set(c[0], c[1], c[2]);
        }
    }
}

void KtGeNurbSurfaceImp::getWeights(KtArray<double> &weights) const
{
    weights.setLogicalLength(0);
    if (!m_pSislSurf || m_pSislSurf->ikind != 2)
        return;
    const int nU = m_pSislSurf->in1;
    const int nV = m_pSislSurf->in2;
    if (nU <= 0 || nV <= 0 || m_ratPointCount != int64_t(nU) * nV)
        return;
    weights.setLogicalLength(m_ratPointCount);
    for (int i = 0; i < nU; ++i) {
        // The weight is the fourth of each group of four values, after the weighted x, y and z.
        for (int j = 0; j < nV; ++j)
            weights[i * nV + j] = m_pSislSurf->rcoef[(int64_t(j) * nU + i) * 4 + 3];
    }
}

int KtGeNurbSurfaceImp::numKnotsInU() const
{
    // The count the definition calls for, not the length of the stored array; getUKnots compares
    // the two.
    return m_pSislSurf ? numControlPointsInU() + degreeInU() + 1 : 0;
}

int KtGeNurbSurfaceImp::numKnotsInV() const
{
    return m_pSislSurf ? numControlPointsInV() + degreeInV() + 1 : 0;
}

void KtGeNurbSurfaceImp::getUKnots(KtGeKnotVector &uKnots) const
{
    // The null passed for an empty surface is never read, because numKnotsInU is then 0 and
    // readKnots stops on it.
    readKnots(m_pSislSurf ? m_pSislSurf->et1 : nullptr, numKnotsInU(), m_knotCountU, uKnots);
}

void KtGeNurbSurfaceImp::getVKnots(KtGeKnotVector &vKnots) const
{
    readKnots(m_pSislSurf ? m_pSislSurf->et2 : nullptr, numKnotsInV(), m_knotCountV, vKnots);
}

void KtGeNurbSurfaceImp::getDefinition(int &degreeInU, int &degreeInV, int &propsInU, int &propsInV,
                                       int &numControlPointsInU, int &numControlPointsInV,
                                       KtArray<KtGePoint3d> &controlPoints,
                                       KtArray<double> &weights, KtGeKnotVector &uKnots,
                                       KtGeKnotVector &vKnots) const
{
    // The parameters hide the methods of the same name, so this-> is needed to reach the methods.
    degreeInU = this->degreeInU();
    degreeInV = this->degreeInV();
    propsInU = singularityInU();
    propsInV = singularityInV();
    numControlPointsInU = this->numControlPointsInU();
    numControlPointsInV = this->numControlPointsInV();
    getControlPoints(controlPoints);
    getWeights(weights);
    getUKnots(uKnots);
    getVKnots(vKnots);
}

int KtGeNurbSurfaceImp::loc(int i, int j) const
{
    // The position of point (i, j) in the arrays of getControlPoints and getWeights: with 4 points
    // in V, (2, 1) is 9. The indexes are not checked against the net.
    return i * numControlPointsInV() + j;
}

// Envelope and evaluation.

void KtGeNurbSurfaceImp::getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const
{
    // Both intervals are reset when there is no usable range. calculateNURBSProperties tests
    // isBounded before it uses them.
    if (!canEvaluate()) {
        intrvlU.set();
        intrvlV.set();
        return;
    }
    double umin = 0.0, vmin = 0.0, umax = 0.0, vmax = 0.0;
    int stat = 0;
    // The outputs come as both lower ends and then both upper ends, not as one pair for each
    // direction.
    s1603(m_pSislSurf, &umin, &vmin, &umax, &vmax, &stat);
    intrvlU.set(umin, umax);
    intrvlV.set(vmin, vmax);
}

bool KtGeNurbSurfaceImp::isClosedInU(const KtGeTol &) const
{
    // Reads the stored flag and ignores the tolerance. The answer is therefore as old as the last
    // calculateNURBSProperties or setsingularityInU.
    return (m_propsInU & 2) != 0;
}

bool KtGeNurbSurfaceImp::isClosedInV(const KtGeTol &) const
{
    return (m_propsInV & 2) != 0;
}

KtGePoint2d KtGeNurbSurfaceImp::getClosedParam(const KtGePoint2d &param) const
{
    KtGePoint2d result = param;
    // Only closed directions are wrapped. In an open direction the parameter passes through
    // unchanged, even outside the range.
    if (!(m_propsInU & 2) && !(m_propsInV & 2))
        return result;
    if (!canEvaluate())
        return result;
    KtGeInterval u, v;
    getEnvelope(u, v);
    if (m_propsInU & 2)
        result.x = wrapIntoRange(result.x, u.lowerBound(), u.upperBound());
    if (m_propsInV & 2)
        result.y = wrapIntoRange(result.y, v.lowerBound(), v.upperBound());
    return result;
}

KtGePoint3d KtGeNurbSurfaceImp::evalPoint(const KtGePoint2d &param) const
{
    if (!canEvaluate())
        return KtGePoint3d::kOrigin;
    // Wrapping lets a parameter beyond the seam of a closed surface reach the same point one
    // period back: 1.25 on the range [0, 1] evaluates at 0.25.
    const KtGePoint2d wrapped = getClosedParam(param);
    return evalRaw(m_pSislSurf, wrapped.x, wrapped.y);
}

KtGePoint3d KtGeNurbSurfaceImp::evalPoint(const KtGePoint2d &param, int numDeriv,
                                          KtArray<KtGeVector3d> &derivatives) const
{
    // The normal is computed in any case and discarded here.
    KtGeVector3d normal;
    return evalPoint(param, numDeriv, derivatives, normal);
}

KtGePoint3d KtGeNurbSurfaceImp::evalPoint(const KtGePoint2d &param, int numDeriv,
                                          KtArray<KtGeVector3d> &derivatives,
                                          KtGeVector3d &normal) const
{
    // On refusal the derivatives are emptied and the origin returned, but normal keeps the value
    // the caller passed in.
    if (numDeriv < 0 || numDeriv > kMaxDerivOrder || !canEvaluate()) {
        derivatives.setLogicalLength(0);
        return KtGePoint3d::kOrigin;
    }
    // At least first order, so that SISL always computes the normal.
    const int order = std::max(numDeriv, 1);
    // The number of partial derivatives up to this order, with the position included: 3 for order
    // 1, and 6 for order 2, which makes 18 doubles.
    const int count = (order + 1) * (order + 2) / 2;
    KtArray<double> eder(count * 3);
    eder.setLogicalLength(count * 3);
    std::fill(eder.begin(), eder.end(), 0.0);
    double enorm[3] = {0.0, 0.0, 0.0};
    double par[2];
    const KtGePoint2d wrapped = getClosedParam(param);
    par[0] = wrapped.x;
    par[1] = wrapped.y;
    int left1 = 0;
    int left2 = 0;
    int stat = 0;
    s1421(m_pSislSurf, order, par, &left1, &left2, eder.asArrayPtr(), enorm, &stat);

    derivatives.setLogicalLength(count);
    for (int k = 0; k < count; ++k)
        derivatives[k].set(eder[3 * k], eder[3 * k + 1], eder[3 * k + 2]);
    normal.set(enorm[0], enorm[1], enorm[2]);
    // The reversal affects only the normal; point and derivatives stay those of the underlying
    // surface.
    if (isNormalReversed())
        normal.negate();
    normal.normalize(KtGeContext::gTol);

    // SISL returns the position as the first vector. It is saved before that entry is removed
    // below.
    const KtGePoint3d point(derivatives[0].x, derivatives[0].y, derivatives[0].z);
    // The first-order terms were computed only for the normal, so a caller who asked for no
    // derivatives gets an empty array.
    if (numDeriv == 0) {
        derivatives.setLogicalLength(0);
        return point;
    }
    derivatives.removeFirst();
    if (numDeriv == 2) {
        // SISL lists Su, Sv, Suu, Suv, Svv; callers read u first, then v, then the mixed one.
        const KtGeVector3d su = derivatives[0], sv = derivatives[1], suu = derivatives[2],
                           suv = derivatives[3], svv = derivatives[4];
        // All five vectors were copied out first, because writing Suu into slot 1 would otherwise
        // destroy Sv before it moved to slot 2. The order becomes Su, Suu, Sv, Svv, Suv; for other
        // values of numDeriv SISL's order stays.
        derivatives[0] = su;
        derivatives[1] = suu;
        derivatives[2] = sv;
        derivatives[3] = svv;
        derivatives[4] = suv;
    }
    return point;
}

bool KtGeNurbSurfaceImp::getDerivativesAt(const KtGePoint2d &param, unsigned int order,
                                          KtGeVector3d out[][3]) const
{
    // The fixed buffer below holds the 6 vectors of second order, so nothing higher is accepted.
    // out is not written when the result is false.
    if ((order != 1 && order != 2) || !canEvaluate())
        return false;
    double eder[18] = {};
    double enorm[3] = {};
    // The parameter is used as given, without the wrapping evalPoint does, so the caller must
    // bring it into range.
    double par[2] = {param.x, param.y};
    int left1 = 0;
    int left2 = 0;
    int stat = 0;
    s1421(m_pSislSurf, int(order), par, &left1, &left2, eder, enorm, &stat);
    if (stat < 0)
        return false;
    const int count = order == 1 ? 3 : 6;
    // Fills rows of three in SISL's order: out[0] gets position, Su and Sv, and for order 2 out[1]
    // gets Suu, Suv and Svv. The caller must supply two rows for order 2 and one for order 1.
    for (int k = 0; k < count; ++k)
        out[k / 3][k % 3].set(eder[3 * k], eder[3 * k + 1], eder[3 * k + 2]);
    return true;
}

// Properties.

void KtGeNurbSurfaceImp::calculateNURBSProperties()
{
    // A surface in the middle of raw edits keeps its former flags.
    if (!canEvaluate())
        return;
    KtArray<KtGePoint3d> points;
    getControlPoints(points);
    KtGePoint3d low, high;
    boundingBox(points, low, high);
    // Samples count as equal within 0.15 percent of the diagonal of the control net's box, so the
    // test scales with the model: a diagonal of 100 gives 0.15.
    const double t = 0.0015 * (high - low).length();
    KtGeTol sampleTol;
    sampleTol.setPointTol(t);
    sampleTol.setVectorTol(t);

    int ratU = 0;
    int ratV = 0;
    if (isRationalInU()) {
        KtArray<double> w;
        getWeights(w);
        const int nU = numControlPointsInU();
        const int nV = numControlPointsInV();
        // V counts as rational when, for some fixed i, a weight differs from the first one in its
        // row. Equal weights throughout leave both flags at 0, even on a surface of the rational
        // kind.
        for (int i = 0; i < nU && !ratV; ++i) {
            for (int j = 1; j < nV; ++j) {
                if (std::fabs(w[loc(i, j)] - w[loc(i, 0)]) > kWeightTol) {
                    ratV = 8;
                    break;
                }
            }
        }
        // The same test across the net: weights at a fixed j are compared with the one at i = 0,
        // which decides U.
        for (int j = 0; j < nV && !ratU; ++j) {
            for (int i = 1; i < nU; ++i) {
                if (std::fabs(w[loc(i, j)] - w[loc(0, j)]) > kWeightTol) {
                    ratU = 8;
                    break;
                }
            }
        }
    }

    KtGeInterval iu, iv;
    getEnvelope(iu, iv);
    if (!iu.isBounded() || !iv.isBounded())
        return;
    double u[6], v[6];
    u[0] = iu.lowerBound();
    v[0] = iv.lowerBound();
    // Six samples in each direction, five steps apart: the range [0, 10] is sampled at 0, 2, 4, 6,
    // 8 and 10.
    const double du = (iu.upperBound() - iu.lowerBound()) / 5.0;
    const double dv = (iv.upperBound() - iv.lowerBound()) / 5.0;
    for (int k = 0; k < 4; ++k) {
        u[k + 1] = u[k] + du;
        v[k + 1] = v[k] + dv;
    }
    // The last sample is set to the exact end instead of being added up, so that rounding cannot
    // move it off the edge or outside the range.
    u[5] = iu.upperBound();
    v[5] = iv.upperBound();

    // Every sample the tests below compare: at(k, l) is the point at (u(k), v(l)).
    KtGePoint3d grid[6][6];
    for (int k = 0; k < 6; ++k) {
        for (int l = 0; l < 6; ++l) {
            // Only the border is evaluated, as the tests below read nothing inside it. evalRaw is
            // used because evalPoint would wrap by the closure flags, which are still being worked
            // out here.
            if (k == 0 || k == 5 || l == 0 || l == 5)
                grid[k][l] = evalRaw(m_pSislSurf, u[k], v[l]);
        }
    }
    bool closedV = true, closedU = true;
    bool poleVLow = true, poleVHigh = true, poleULow = true, poleUHigh = true;
    for (int k = 0; k < 6; ++k) {
        // V is closed when the edges at its low and high ends coincide at all six u samples. A
        // pole is an edge whose six samples all fall on one point, such as the tip of a cone.
        closedV = closedV && grid[k][0].isEqualTo(grid[k][5], sampleTol);
        closedU = closedU && grid[0][k].isEqualTo(grid[5][k], sampleTol);
        poleVLow = poleVLow && grid[k][0].isEqualTo(grid[0][0], sampleTol);
        poleVHigh = poleVHigh && grid[k][5].isEqualTo(grid[5][5], sampleTol);
        poleULow = poleULow && grid[0][k].isEqualTo(grid[0][0], sampleTol);
        poleUHigh = poleUHigh && grid[5][k].isEqualTo(grid[5][5], sampleTol);
    }
    // Exactly one of the four values is returned: 16 for no pole, 32 for the low end, 64 for the
    // high end and 128 for both, not 32 and 64 together.
    auto poleBits = [](bool low, bool high) {
        if (low && high)
            return 128;
        if (low)
            return 32;
        if (high)
            return 64;
        return 16;
    };
    // A direction that is closed, rational and without poles gives 2 | 8 | 16 = 26. Both values
    // are replaced whole, so flags stored earlier through setsingularityInU or setsingularityInV
    // are lost, including the 4 that readPeriod looks for.
    m_propsInU = (closedU ? 2 : 1) | ratU | poleBits(poleULow, poleUHigh);
    m_propsInV = (closedV ? 2 : 1) | ratV | poleBits(poleVLow, poleVHigh);
}

// Closest points and projection.

double KtGeNurbSurfaceImp::getParamOfTol(double x) const
{
    const double defaultTol = KtGeTol().pointTol();
    // A stored tolerance still equal to the library default is taken as not chosen yet. It is then
    // replaced by one percent of half the net's diagonal, but at least 1e-4: a diagonal of 10
    // gives 0.05. This const method thus changes m_projTol, and later queries use the stored
    // value.
    if (std::fabs(m_projTol.pointTol() - defaultTol) <= 1e-16) {
        KtArray<KtGePoint3d> points;
        getControlPoints(points);
        KtGePoint3d low, high;
        boundingBox(points, low, high);
        m_projTol.setPointTol(std::max(1e-4, 0.01 * 0.5 * (high - low).length()));
        return x < 0.0 ? -x : std::max(x, m_projTol.pointTol());
    }
    // A negative x asks for its own magnitude, so -1e-6 gives 1e-6. project relies on this.
    // Otherwise the stored tolerance is the answer.
    return x < 0.0 ? -x : m_projTol.pointTol();
}

KtGePoint2d KtGeNurbSurfaceImp::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (!canEvaluate())
        return KtGePoint2d(0.0, 0.0);
    KtGePoint2d param;
    double dist = 0.0;
    // The distance and SISL's status are not looked at; paramOfPrec is the variant that checks
    // them.
    closestParam(m_pSislSurf, point, getParamOfTol(tol.pointTol()), param, dist);
    return param;
}

KtGePoint2d KtGeNurbSurfaceImp::paramOfPrec(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (!canEvaluate())
        return KtGePoint2d(0.0, 0.0);
    const double eps = getParamOfTol(tol.pointTol());
    KtGePoint2d param;
    double dist = 0.0;
    int stat = closestParam(m_pSislSurf, point, eps, param, dist);
    // The quick search from a single start is accepted only if it ends within eps of the point. A
    // point lying farther from the surface always goes on to the global search below.
    if (stat >= 0 && dist <= eps)
        return param;

    int numPoints = 0;
    double *params = nullptr;
    int numCurves = 0;
    SISLIntcurve **curves = nullptr;
    double pt[3] = {point.x, point.y, point.z};
    stat = 0;
    // The global search returns isolated closest points as parameter pairs and also whole curves
    // of closest points, as for a point on the axis of a cylinder. SISL allocates both lists and
    // they must be freed here.
    s1954(m_pSislSurf, pt, 3, 0.0, std::min(1e-5, eps), &numPoints, &params, &numCurves, &curves,
          &stat);

    const double kMissing = 1e300;
    KtGePoint2d pointParam, curveParam;
    double pointDist = kMissing;
    double curveDist = kMissing;
    // Only the first isolated point is taken as a candidate, and its distance is measured again on
    // the surface.
    if (params && numPoints > 0) {
        pointParam.set(params[0], params[1]);
        pointDist = point.distanceTo(evalPoint(pointParam));
    }
    // A curve is represented by its first stored parameter pair. The tests guard against a curve
    // without points or parameters.
    if (curves && numCurves > 0 && curves[0] && curves[0]->ipoint > 0 && curves[0]->epar1) {
        curveParam.set(curves[0]->epar1[0], curves[0]->epar1[1]);
        curveDist = point.distanceTo(evalPoint(curveParam));
    }
    // Both candidates have been copied out by now, so the lists can go before any return.
    if (params)
        _pvFree(params);
    if (curves)
        freeIntcrvlist(curves, numCurves);

    if (pointDist == kMissing && curveDist == kMissing)
        return KtGePoint2d(0.0, 0.0);
    // At equal distance the curve's candidate wins. Only one may exist; the other then keeps the
    // huge marker distance and loses.
    return curveDist <= pointDist ? curveParam : pointParam;
}

KtGePoint3d KtGeNurbSurfaceImp::closestPointTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return evalPoint(paramOfPrec(point, tol));
}

void KtGeNurbSurfaceImp::getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                                           const KtGeTol &tol) const
{
    result.setSurface(*this);
    // Uses the quick search of paramOf, whereas closestPointTo takes the checked one, so the two
    // can give different points.
    result.setParameter(paramOf(point, tol));
}

bool KtGeNurbSurfaceImp::project(const KtGePoint3d &point, KtGePoint3d &projected,
                                 const KtGeTol &tol) const
{
    // Negated, the caller's tolerance passes getParamOfTol unchanged.
    KtGeTol passThrough;
    passThrough.setPointTol(-tol.pointTol());
    passThrough.setVectorTol(-tol.pointTol());
    // A tight tolerance takes the checked search, and its answer is final. With 1e-6 the negated
    // value turns back into an eps of exactly 1e-6.
    if (tol.pointTol() < 1e-5) {
        projected = evalPoint(paramOfPrec(point, passThrough));
        return true;
    }
    GeNurbSurfaceProject::GeSurfaceVector vector;
    vector.setSurface(this);
    // For looser tolerances the quick search only supplies the starting parameter, which relax
    // then works on. Its result is ignored, and the point is read from wherever the vector stands.
    vector.setParam(paramOf(point, passThrough));
    (void)vector.relax(point, false);
    vector.prepare_data(0);
    projected = vector.point();
    return true;
}

// Isoparameter curves.

void KtGeNurbSurfaceImp::computeIsoLine(double value, int direction,
                                        KtGeNurbCurve3dImp &curve) const
{
    if (!canEvaluate())
        return;
    SISLCurve *iso = nullptr;
    int stat = 0;
    s1439(m_pSislSurf, value, direction, &iso, &stat);
    if (!iso)
        return;
    // An incomplete curve is freed here and the caller's curve stays as it was.
    if (stat < 0 || iso->idim != 3 || iso->ik < 1 || iso->in < iso->ik) {
        freeCurve(iso);
        return;
    }
    int degree = 0;
    KtArray<double> knots;
    KtArray<KtGePoint3d> points;
    KtArray<double> weights;
    // The data is copied into local arrays so that the SISL curve can be freed before curve.set,
    // which may throw.
    getSislCurveDefinitionData(iso, degree, knots, points, weights);
    freeCurve(iso);
    try {
        curve.set(degree, KtGeKnotVector(knots, 1e-9), points, weights, false);
    } catch (const wchar_t *) {
        // SISL's curve always fits its own counts; nothing reaches the caller regardless.
    }
}

void KtGeNurbSurfaceImp::computeUIsoLine(double u, KtGeNurbCurve3dImp &curve) const
{
    // Direction 1 holds u fixed, so the resulting curve runs along v; direction 2 below does the
    // opposite.
    computeIsoLine(u, 1, curve);
}

void KtGeNurbSurfaceImp::computeVIsoLine(double v, KtGeNurbCurve3dImp &curve) const
{
    computeIsoLine(v, 2, curve);
}

// Raw edits.

void KtGeNurbSurfaceImp::setsingularityInU(int props)
{
    // An empty surface ignores the flags. On any other they are stored unchecked, and they steer
    // closure, wrapping and periodicity at once.
    if (m_pSislSurf)
        m_propsInU = props;
}

void KtGeNurbSurfaceImp::setsingularityInV(int props)
{
    if (m_pSislSurf)
        m_propsInV = props;
}

void KtGeNurbSurfaceImp::setdegreeInU(int degree)
{
    // Guards the degree + 1 below against overflow. Other values, negative ones included, are
    // stored as they are, and canEvaluate then reports whether the surface is usable.
    if (!m_pSislSurf || degree == INT_MAX)
        return;
    m_pSislSurf->ik1 = degree + 1;
    refreshAfterEdit();
}

void KtGeNurbSurfaceImp::setdegreeInV(int degree)
{
    if (!m_pSislSurf || degree == INT_MAX)
        return;
    m_pSislSurf->ik2 = degree + 1;
    refreshAfterEdit();
}

void KtGeNurbSurfaceImp::setnumControlPointsInU(int count)
{
    if (!m_pSislSurf)
        return;
    // Stores the count only. Going from 4 to 5 points at degree 3 also needs a full new net and 9
    // knots before the surface evaluates again; a rational one needs new weights too.
    m_pSislSurf->in1 = count;
    refreshAfterEdit();
}

void KtGeNurbSurfaceImp::setnumControlPointsInV(int count)
{
    if (!m_pSislSurf)
        return;
    m_pSislSurf->in2 = count;
    refreshAfterEdit();
}

void KtGeNurbSurfaceImp::setControlPoints(const KtArray<KtGePoint3d> &controlPoints)
{
    if (!m_pSislSurf)
        return;
    const int nU = m_pSislSurf->in1;
    const int nV = m_pSislSurf->in2;
    const int64_t count = int64_t(nU) * nV;
    // The array must match the net as it stands now, so the counts have to be set first. Otherwise
    // the call changes nothing.
    if (nU <= 0 || nV <= 0 || controlPoints.length() != count)
        return;
    double *coef = heapArray(count * 3);
    if (!coef)
        return;
    for (int i = 0; i < nU; ++i) {
        for (int j = 0; j < nV; ++j) {
            const KtGePoint3d &p = controlPoints[i * nV + j];
            double *c = coef + (int64_t(j) * nU + i) * 3;
            c[0] = p.x;
            c[1] = p.y;
            c[2] = p.z;
        }
    }
    // The old points are released only once the new array is filled, so a failed allocation leaves
    // the surface as it was.
    _pvFree(m_pSislSurf->ecoef);
    m_pSislSurf->ecoef = coef;
    m_pointCount = int(count);

    // SISL evaluates a rational surface from its weighted coefficients: they follow the points,
    // keeping the weights, whenever those weights belong to the same number of points.
    if (m_pSislSurf->ikind == 2 && m_ratPointCount == count) {
        for (int64_t k = 0; k < count; ++k) {
            double *r = m_pSislSurf->rcoef + k * 4;
            const double *c = coef + k * 3;
            // The weight in r[3] is kept and only the products change: a weight of 2 and a new
            // point (1, 2, 3) give (2, 4, 6). refreshAfterEdit rebuilds rational surfaces from
            // these values, so it must come afterwards.
            r[0] = c[0] * r[3];
            r[1] = c[1] * r[3];
            r[2] = c[2] * r[3];
        }
    }
    refreshAfterEdit();
}

void KtGeNurbSurfaceImp::setWeights(const KtArray<double> &weights)
{
    // A plain surface has no weights to replace and is not turned into a rational one here.
    if (!m_pSislSurf || m_pSislSurf->ikind != 2)
        return;
    const int nU = m_pSislSurf->in1;
    const int nV = m_pSislSurf->in2;
    const int64_t count = int64_t(nU) * nV;
    if (nU <= 0 || nV <= 0 || weights.length() != count)
        return;
    double *rcoef = heapArray(count * 4);
    if (!rcoef)
        return;
    // The weighted coordinates are rebuilt from the points; while the points are still of an
    // older count they stay zero, and the surface evaluates nothing until the points follow.
    const bool pointsFit = m_pointCount == count;
    for (int i = 0; i < nU; ++i) {
        for (int j = 0; j < nV; ++j) {
            const int64_t k = int64_t(j) * nU + i;
            const double w = weights[i * nV + j];
            double *r = rcoef + k * 4;
            const double *c = pointsFit ? m_pSislSurf->ecoef + k * 3 : nullptr;
            // Points and weights may arrive in either order. If the weights come first the
            // products are zero for now, and setControlPoints fills them in because the weight
            // count already matches.
            r[0] = c ? c[0] * w : 0.0;
            r[1] = c ? c[1] * w : 0.0;
            r[2] = c ? c[2] * w : 0.0;
            r[3] = w;
        }
    }
    _pvFree(m_pSislSurf->rcoef);
    m_pSislSurf->rcoef = rcoef;
    m_ratPointCount = int(count);
    refreshAfterEdit();
}

void KtGeNurbSurfaceImp::setUknots(const KtGeKnotVector &uKnots)
{
    // The length needed follows from the order and count in force, so change the degree and the
    // number of points before the knots. Refused knots leave the surface untouched and skip the
    // rebuild.
    if (m_pSislSurf
        && replaceKnots(m_pSislSurf->et1, m_knotCountU, m_pSislSurf->ik1, m_pSislSurf->in1, uKnots))
        refreshAfterEdit();
}

void KtGeNurbSurfaceImp::setVknots(const KtGeKnotVector &vKnots)
{
    if (m_pSislSurf
        && replaceKnots(m_pSislSurf->et2, m_knotCountV, m_pSislSurf->ik2, m_pSislSurf->in2, vKnots))
        refreshAfterEdit();
}
