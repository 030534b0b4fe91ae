// NURBS curves: fit data and the interpolation of fit points.
#include "KtGeContext.h"
#include "KtGeLinearEqSysSolver.h"
#include "KtGeMatrix.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbsUt.h"
#include "KtGeTriDiagonalMatrix.h"

#include <algorithm>
#include <cmath>

namespace {

// Tolerance given to the knot vectors built here, for fits and for closing. buildFitData compares
// existing knots with the tolerance they carry themselves instead.
constexpr double kKnotTol = 1e-9;
constexpr int kCubic = 3;

bool isFinite(const KtGePoint3d &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool allFinite(const KtArray<KtGePoint3d> &points)
{
    // An empty array counts as finite, so callers have to check the number of points themselves.
    return std::all_of(points.begin(), points.end(), isFinite);
}

KtGePoint3d asPoint(const KtGeVector3d &v)
{
    // The right-hand sides of the linear systems are arrays of points, so a tangent condition has
    // to be stored as a point too.
    return KtGePoint3d(v.x, v.y, v.z);
}

// The parameters of the fit points by the given rule, not normalised. Rules without a formula
// leave every parameter at 0.
KtArray<double> fitParameters(const KtArray<KtGePoint3d> &points, KtGe::KnotParameterization kind)
{
    const int c = points.length();
    KtArray<double> t(c);
    t.setLogicalLength(c);
    if (c == 0)
        return t;
    t[0] = 0.0;
    for (int i = 1; i < c; ++i) {
        const double chord = (points[i] - points[i - 1]).length();
        // Points whose distances are 4 and then 9 get the parameters 0, 4, 13 by chord, 0, 2, 5 by
        // square root of chord and 0, 1, 2 when uniform. Coincident neighbours share a parameter
        // under the two chord rules but not under the uniform one.
        switch (kind) {
        case KtGe::kChord:
            t[i] = t[i - 1] + chord;
            break;
        case KtGe::kSqrtChord:
            t[i] = t[i - 1] + std::sqrt(chord);
            break;
        case KtGe::kUniform:
            t[i] = i;
            break;
        default:
            t[i] = 0.0;
            break;
        }
    }
    return t;
}

// The knots of a clamped cubic through c points: four zeros, the parameters of the inner
// points, the last parameter four times (c + 6 values).
KtGeKnotVector clampedFitKnots(const KtArray<KtGePoint3d> &points, KtGe::KnotParameterization kind)
{
    const KtArray<double> t = fitParameters(points, kind);
    const int c = t.length();
    // The first parameter is covered by the four zeros, and the last one is appended once by the
    // inner loop and three more times after it. Parameters 0, 4, 13 give 0, 0, 0, 0, 4, 13, 13,
    // 13, 13, which is 9 values for c = 3. For c = 0 the result has 7 values, but interpolateCubic
    // turns away fewer than two points anyway.
    KtGeKnotVector K(c + 6, 8, kKnotTol);
    for (int i = 0; i < 4; ++i)
        K.append(0.0);
    for (int i = 1; i < c; ++i)
        K.append(t[i]);
    for (int i = 0; i < 3; ++i)
        K.append(c > 0 ? t[c - 1] : 0.0);
    return K;
}

// Control points of the clamped cubic with knots K through the points, with the end tangents
// where defined and a vanishing second derivative at a free end. False when K does not have
// the c + 6 values of that layout, or when the system has no usable solution (coincident
// parameters make it singular and the unpivoted solver then yields non-finite values).
bool interpolateCubic(const KtArray<KtGePoint3d> &F, const KtGeKnotVector &K, bool startDefined,
                      const KtGeVector3d &startTangent, bool endDefined,
                      const KtGeVector3d &endTangent, KtArray<KtGePoint3d> &Q)
{
    // Sets up one equation per control point: the first point, the start condition, the c - 2
    // inner points, the end condition, the last point. Each equation touches at most three
    // neighbouring control points, which is why a tridiagonal solver is enough. An early false
    // leaves Q alone, while a false after the solve leaves unusable values in it.
    const int c = F.length();
    if (c < 2 || K.length() != c + 6)
        return false;
    // A cubic with c + 6 knots has c + 2 control points, two more than there are fit points; the
    // two end conditions supply the missing equations.
    const int n = c + 2;
    // The first and last rows hold two entries and the others three. For c = 3 that makes n = 5
    // and 13 entries, with row 1 at indexes 2 to 4 and row 4 at 11 and 12.
    KtArray<double> band(3 * n - 2);
    band.setLogicalLength(3 * n - 2);
    std::fill(band.begin(), band.end(), 0.0);
    // Row 0 is b0, c0; row i > 0 starts at 3i - 1 with the entry left of the diagonal.
    auto setRow = [&band](int row, double a, double b, double cc) {
        if (row == 0) {
            band[0] = b;
            band[1] = cc;
            return;
        }
        band[3 * row - 1] = a;
        band[3 * row] = b;
        // The last row has no entry to the right of the diagonal; without this test it would be
        // written one past the end of the band.
        if (3 * row + 1 < band.length())
            band[3 * row + 1] = cc;
    };
    KtArray<KtGePoint3d> rhs(n);
    rhs.setLogicalLength(n);
    const double T = K[c + 5];

    setRow(0, 0.0, 1.0, 0.0);
    rhs[0] = F[0];
    if (startDefined) {
        setRow(1, -1.0, 1.0, 0.0);
        // The derivative at the start of a clamped cubic is 3 (Q1 - Q0) / (K[4] - K[3]), solved
        // here for Q1 - Q0. With a first span of 6 and a tangent of (1, 0, 0), Q1 lies 2 to the
        // right of Q0. The tangent's length therefore matters, not just its direction.
        rhs[1] = asPoint(startTangent * ((K[4] - K[3]) / 3.0));
    } else {
        // Only the first three basis functions have a second derivative at the start, so the
        // free-end condition still fits into the tridiagonal row.
        setRow(1, KtGeNurbsUt::deBoor2Der(K, 0, kCubic, K[0]),
               KtGeNurbsUt::deBoor2Der(K, 1, kCubic, K[0]),
               KtGeNurbsUt::deBoor2Der(K, 2, kCubic, K[0]));
        rhs[1] = KtGePoint3d(0, 0, 0);
    }
    for (int k = 2; k <= c - 1; ++k) {
        // Inner fit point k - 1 sits at knot k + 2, so k = 2 places F[1] at K[4]. At a simple knot
        // just the three cubic basis functions k - 1 to k + 1 are non-zero.
        const double t = K[k + 2];
        setRow(k, KtGeNurbsUt::deBoor(K, k - 1, kCubic, t), KtGeNurbsUt::deBoor(K, k, kCubic, t),
               KtGeNurbsUt::deBoor(K, k + 1, kCubic, t));
        rhs[k] = F[k - 1];
    }
    if (endDefined) {
        // Mirror of the start condition: the last control point minus the one before it equals the
        // tangent times a third of the last span.
        setRow(c, 0.0, -1.0, 1.0);
        rhs[c] = asPoint(endTangent * ((K[c + 2] - K[c + 1]) / 3.0));
    } else {
        setRow(c, KtGeNurbsUt::deBoor2Der(K, c - 1, kCubic, T),
               KtGeNurbsUt::deBoor2Der(K, c, kCubic, T),
               KtGeNurbsUt::deBoor2Der(K, c + 1, kCubic, T));
        rhs[c] = KtGePoint3d(0, 0, 0);
    }
    setRow(c + 1, 0.0, 1.0, 0.0);
    rhs[c + 1] = F[c - 1];

    KtGeTriDiagonalMatrix m;
    m.n = n;
    // The matrix only points into the local band array, which must therefore stay alive and
    // unresized until the solve is done.
    m.band = band.asArrayPtr();
    Q.setLogicalLength(n);
    KtGeLinearEqSysSolver::solveThomas(m, rhs, Q);
    // This test is the only place where a failed solve is noticed, so Q must not be used without
    // looking at the result.
    return allFinite(Q);
}

// The cubic Bezier with the given control points at v in [0, 1] (de Casteljau).
KtGePoint3d bezierPoint(const KtGePoint3d (&b)[4], double v)
{
    // Works on a copy because each round overwrites the points. Going upwards in i is required,
    // since p[i] needs p[i + 1] from the previous round. Values 0, 3, 6, 9 at v = 0.5 become 1.5,
    // 4.5, 7.5, then 3, 6, then 4.5.
    KtGePoint3d p[4] = {b[0], b[1], b[2], b[3]};
    for (int r = 1; r < 4; ++r)
        for (int i = 0; i < 4 - r; ++i)
            p[i] = p[i] + (p[i + 1] - p[i]) * v;
    return p[0];
}

} // namespace

int KtGeNurbCurve3dImp::numFitPoints() const
{
    return m_fitPoints.length();
}

bool KtGeNurbCurve3dImp::getFitKnotParameterization(KtGe::KnotParameterization &knotParam) const
{
    knotParam = m_fitKnotParam;
    // Succeeds without any fit points as well, so the result does not tell whether the curve has
    // fit data.
    return true;
}

bool KtGeNurbCurve3dImp::getFitPointAt(int index, KtGePoint3d &point) const
{
    if (index < 0 || index >= m_fitPoints.length())
        return false;
    point = m_fitPoints[index];
    return true;
}

bool KtGeNurbCurve3dImp::getFitTolerance(KtGeTol &fitTolerance) const
{
    // The output is written even when the result is false because there are no fit points.
    fitTolerance = m_fitTolerance;
    return !m_fitPoints.isEmpty();
}

bool KtGeNurbCurve3dImp::getFitTangents(KtGeVector3d &startTangent, KtGeVector3d &endTangent) const
{
    startTangent = m_startTangent;
    endTangent = m_endTangent;
    // True as soon as one end has a tangent. The overload with the two flags is needed to find out
    // which one.
    return m_startTangentDefined || m_endTangentDefined;
}

bool KtGeNurbCurve3dImp::getFitTangents(KtGeVector3d &startTangent, KtGeVector3d &endTangent,
                                        bool &startTangentDefined, bool &endTangentDefined) const
{
    startTangentDefined = m_startTangentDefined;
    endTangentDefined = m_endTangentDefined;
    return getFitTangents(startTangent, endTangent);
}

bool KtGeNurbCurve3dImp::getFitData(KtArray<KtGePoint3d> &fitPoints, KtGeTol &fitTolerance,
                                    bool &tangentsExist, KtGeVector3d &startTangent,
                                    KtGeVector3d &endTangent) const
{
    // A caller may pass the member array itself, in which case there is nothing to copy.
    if (&fitPoints != &m_fitPoints)
        fitPoints = m_fitPoints;
    fitTolerance = m_fitTolerance;
    tangentsExist = m_startTangentDefined || m_endTangentDefined;
    startTangent = m_startTangent;
    endTangent = m_endTangent;
    return !m_fitPoints.isEmpty();
}

bool KtGeNurbCurve3dImp::getFitData(KtArray<KtGePoint3d> &fitPoints, KtGeTol &fitTolerance,
                                    bool &tangentsExist, KtGeVector3d &startTangent,
                                    KtGeVector3d &endTangent,
                                    KtGe::KnotParameterization &knotParam) const
{
    // Unlike the overload it calls, this one leaves every output untouched when there are no fit
    // points.
    if (m_fitPoints.isEmpty())
        return false;
    getFitData(fitPoints, fitTolerance, tangentsExist, startTangent, endTangent);
    knotParam = m_fitKnotParam;
    return true;
}

bool KtGeNurbCurve3dImp::setFitPointAt(int index, const KtGePoint3d &point)
{
    if (index < 0 || index >= m_fitPoints.length())
        return false;
    m_fitSegments.setLogicalLength(0);
    // The built curve no longer matches once a point moves. The index is checked first, so a
    // refused call changes nothing.
    purgeNurbsData();
    m_fitPoints[index] = point;
    return true;
}

bool KtGeNurbCurve3dImp::addFitPointAt(int index, const KtGePoint3d &point)
{
    m_fitSegments.setLogicalLength(0);
    const int c = m_fitPoints.length();
    if (index < 0 || index > c)
        return false;
    // A point on top of its neighbour would give a zero-length span: it is taken as added.
    if (c > 0) {
        // The comparison is with the point now at index, or with the last one when appending: of
        // three points, index 1 compares with point 1 and index 3 with point 2. The tolerance is
        // that of the fit, not the global one.
        const KtGePoint3d &neighbour = index == c ? m_fitPoints[c - 1] : m_fitPoints[index];
        if (point.isEqualTo(neighbour, m_fitTolerance))
            return true;
    }
    purgeNurbsData();
    m_fitPoints.insertAt(index, point);
    // c is the count before the insertion, so from here on there are at least two points and the
    // fit data alone define the curve. The explicit definition is released, as in adoptFitPoints.
    if (c >= 1) {
        m_defControlPoints.setPhysicalLength(0);
        m_defWeights.setPhysicalLength(0);
        m_defKnots.setPhysicalLength(0);
    }
    return true;
}

bool KtGeNurbCurve3dImp::deleteFitPointAt(int index)
{
    m_fitSegments.setLogicalLength(0);
    if (index < 0 || index >= m_fitPoints.length())
        return false;
    purgeNurbsData();
    // This may leave fewer than two points, from which rebuildFromFitData builds nothing.
    m_fitPoints.removeAt(index);
    return true;
}

bool KtGeNurbCurve3dImp::setFitTolerance(const KtGeTol &fitTolerance)
{
    // Unlike the other setters, which return false, this one throws when there are no fit points.
    // The thrown value is a wide string literal, so a handler has to catch const wchar_t *.
    if (m_fitPoints.isEmpty())
        throw L"eDegenerateGeometry";
    // The tolerance limits how far rebuildFromFitData may move the inner points, so a new value
    // can change the shape and the built curve has to go.
    purgeNurbsData();
    m_fitTolerance = fitTolerance;
    return true;
}

bool KtGeNurbCurve3dImp::setFitTangents(const KtGeVector3d &startTangent,
                                        const KtGeVector3d &endTangent)
{
    return setFitTangents(startTangent, endTangent, true, true);
}

bool KtGeNurbCurve3dImp::setFitTangents(const KtGeVector3d &startTangent,
                                        const KtGeVector3d &endTangent, bool startTangentDefined,
                                        bool endTangentDefined)
{
    m_fitSegments.setLogicalLength(0);
    if (m_fitPoints.isEmpty())
        return false;
    purgeNurbsData();
    m_startTangent = startTangent;
    m_endTangent = endTangent;
    // The flags decide whether rebuildFromFitData uses a vector at all. An end whose flag is false
    // gets a vanishing second derivative in the first interpolation, whatever vector is stored for
    // it.
    m_startTangentDefined = startTangentDefined;
    m_endTangentDefined = endTangentDefined;
    return true;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::setFitData(const KtArray<KtGePoint3d> &fitPoints,
                                                   const KtGeVector3d &startTangent,
                                                   const KtGeVector3d &endTangent,
                                                   const KtGeTol &fitTolerance)
{
    purgeNurbsData();
    adoptFitPoints(fitPoints);
    m_startTangent = startTangent;
    m_endTangent = endTangent;
    m_fitTolerance = fitTolerance;
    // Both ends count as defined whatever the vectors hold. A zero vector is not read as "no
    // tangent": it makes the two control points at that end coincide.
    m_startTangentDefined = true;
    m_endTangentDefined = true;
    return *this;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::setFitData(const KtGeKnotVector &fitKnots,
                                                   const KtArray<KtGePoint3d> &fitPoints,
                                                   const KtGeVector3d &startTangent,
                                                   const KtGeVector3d &endTangent,
                                                   const KtGeTol &fitTolerance, bool isPeriodic)
{
    // interpolateCubic needs exactly this layout, for example 9 knots for 3 points. Checking
    // before anything is changed leaves the curve intact when the call throws.
    if (fitKnots.length() != fitPoints.length() + 6)
        throw L"eDegenerateGeometry";
    // fitKnots may be the knot cache itself, which the purge below rewrites.
    const KtGeKnotVector knots(fitKnots);
    setFitData(fitPoints, startTangent, endTangent, fitTolerance);
    // The knots have to be stored after the inner call because that call purges. The custom kind
    // set next makes rebuildFromFitData use them as they are instead of deriving knots from the
    // points.
    m_knots = knots;
    m_knotParam = KtGe::kCustomParameterization;
    m_fitKnotParam = KtGe::kCustomParameterization;
    m_isPeriodic = isPeriodic;
    return *this;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::setFitData(int, const KtArray<KtGePoint3d> &fitPoints,
                                                   const KtGeTol &fitTolerance)
{
    // A fit-driven curve is always cubic, so the degree has no say.
    purgeNurbsData();
    adoptFitPoints(fitPoints);
    m_fitTolerance = fitTolerance;
    return *this;
}

void KtGeNurbCurve3dImp::adoptFitPoints(const KtArray<KtGePoint3d> &fitPoints)
{
    if (&fitPoints != &m_fitPoints)
        m_fitPoints = fitPoints;
    // Two points are the least that rebuildFromFitData can interpolate. From then on the fit data
    // are the source of the curve, and the explicit control points, weights and knots are
    // released. With fewer points the explicit definition is kept.
    if (m_fitPoints.length() >= 2) {
        m_defControlPoints.setPhysicalLength(0);
        m_defWeights.setPhysicalLength(0);
        m_defKnots.setPhysicalLength(0);
    }
    // The pieces belong to the previous points; left in place, they would be interpolated instead
    // of the new ones when the knots are custom.
    m_fitSegments.setLogicalLength(0);
}

bool KtGeNurbCurve3dImp::purgeFitData()
{
    if (m_fitPoints.isEmpty())
        return false;
    // Build first so that the shape the fit data gives survives the data.
    if (m_pSislCurve == nullptr) {
        // A failed build does not stop the purge: the exception is swallowed and the fit data are
        // removed all the same.
        try {
            updateNurbsData();
        } catch (...) {
        }
    }
    m_fitPoints.setLogicalLength(0);
    m_startTangentDefined = false;
    m_endTangentDefined = false;
    m_startTangent = KtGeVector3d(0, 0, 0);
    m_endTangent = KtGeVector3d(0, 0, 0);
    m_fitSegments.setLogicalLength(0);
    return true;
}

// Derives fit data from the curve: one point per distinct knot and a tangent at each end that has
// a direction. A curve with inner triple knots is also cut there into pieces, each stored in
// m_fitSegments with its own knots. False means that no curve could be built or that it has fewer
// than two control points.
bool KtGeNurbCurve3dImp::buildFitData(KtGe::KnotParameterization knotParam)
{
    if (m_pSislCurve == nullptr) {
        try {
            updateNurbsData();
        } catch (...) {
        }
    }
    if (m_pSislCurve == nullptr)
        return false;
    const int p = degree();
    // The interpolation handles cubics only, so a lower degree is raised first. This has to
    // precede the reading of control points and knots below, whose numbers it changes.
    if (p < kCubic)
        elevateDegree(kCubic - p);
    purgeFitData();
    const int n = numControlPoints();
    if (n < 2)
        return false;
    // A copy, so that the scan and the later evaluation do not depend on the curve's own knot
    // storage.
    const KtGeKnotVector U(knots());

    // Distinct knots and, for each, the index distance to the next one: the multiplicity.
    KtArray<double> D;
    KtArray<int> G;
    D.append(U[0]);
    int firstIndex = 0;
    // Knots 0, 0, 0, 0, 2, 5, 5, 5, 5 give D = 0, 2, 5 and G = 4, 1, 3. The scan leaves out the
    // last knot, so the final count is one short; only the inner entries of G are read below.
    for (int i = 1; i <= U.length() - 2; ++i) {
        if (std::fabs(U[i] - D.last()) > U.tolerance()) {
            D.append(U[i]);
            G.append(i - firstIndex);
            firstIndex = i;
        }
    }
    G.append(U.length() - 1 - firstIndex);

    // rest is a working copy that loses its front piece at every cut, so the curve itself stays
    // whole for the points and tangents taken further down.
    KtGeNurbCurve3dImp rest(3);
    rest.copyFrom(*this, true);
    m_fitSegments.setLogicalLength(0);

    // A triple knot leaves the cubic only continuous in position there: each side becomes its
    // own piece of fit data.
    if (D.length() >= 3) {
        bool split = false;
        for (int i = 1; i <= D.length() - 2; ++i) {
            if (G[i] != 3)
                continue;
            KtGeCurve3dImp *first = nullptr;
            KtGeCurve3dImp *second = nullptr;
            rest.getSplitCurves(D[i], first, second);
            auto *head = dynamic_cast<KtGeNurbCurve3dImp *>(first);
            auto *tail = dynamic_cast<KtGeNurbCurve3dImp *>(second);
            // Without two NURBS halves the whole split is given up and the pieces collected so far
            // are discarded, since a partial list would not cover the curve. Deleting a null half
            // does nothing.
            if (head == nullptr || tail == nullptr) {
                delete first;
                delete second;
                m_fitSegments.setLogicalLength(0);
                split = false;
                break;
            }
            // The recursion ends here because the cuts go from left to right: head contains no
            // inner triple knot any more and is not split again.
            head->buildFitData(KtGe::kCustomParameterization);
            GeFitData record;
            head->getFitData(record.fitPoints, record.fitTolerance, record.tangentsDefined,
                             record.startTangent, record.endTangent);
            record.fitKnots = head->knots();
            m_fitSegments.append(record);
            // The tail has to be copied into rest before second is deleted, as tail points to the
            // same object.
            rest.copyFrom(*tail, true);
            delete first;
            delete second;
            split = true;
        }
        if (split) {
            // What is left after the last cut is the final piece. The chord argument only sets
            // m_fitKnotParam of rest, which is not copied to the record; the record keeps the
            // actual knots.
            rest.buildFitData(KtGe::kChord);
            GeFitData record;
            rest.getFitData(record.fitPoints, record.fitTolerance, record.tangentsDefined,
                            record.startTangent, record.endTangent);
            record.fitKnots = rest.knots();
            m_fitSegments.append(record);
        }
    }

    m_fitPoints.setLogicalLength(0);
    // The end points are taken from the control points, which a clamped curve passes through, and
    // the inner ones by evaluation. The knots 0, 2, 5 from above with 5 control points give 3 fit
    // points, matching the c + 2 rule of interpolateCubic.
    for (int i = 0; i < D.length(); ++i) {
        if (i == 0)
            m_fitPoints.append(controlPointAt(0));
        else if (i == D.length() - 1)
            m_fitPoints.append(controlPointAt(n - 1));
        else
            m_fitPoints.append(evalPoint(D[i]));
    }
    if (m_fitPoints.length() >= 2) {
        m_defControlPoints.setPhysicalLength(0);
        m_defWeights.setPhysicalLength(0);
        m_defKnots.setPhysicalLength(0);
    }

    // For a clamped cubic these are the end derivatives of the curve.
    const KtGeVector3d startLeg = controlPointAt(1) - controlPointAt(0);
    // A leg of zero length has no direction, so no tangent is recorded from it.
    if (!startLeg.isZeroLength(KtGeContext::gTol)) {
        m_startTangentDefined = true;
        // Inverse of the start condition in interpolateCubic: a leg of (2, 0, 0) over a first span
        // of 6 gives the tangent (1, 0, 0), which leads back to the same leg.
        m_startTangent = startLeg * (3.0 / (knotAt(4) - knotAt(3)));
    }
    const KtGeVector3d endLeg = controlPointAt(n - 1) - controlPointAt(n - 2);
    if (!endLeg.isZeroLength(KtGeContext::gTol)) {
        m_endTangentDefined = true;
        m_endTangent = endLeg * (3.0 / (knotAt(n) - knotAt(n - 1)));
    }
    // The caller's rule is only recorded. rebuildFromFitData reads m_knotParam, so a rebuild with
    // the value set below spaces the points by chord length.
    m_fitKnotParam = knotParam;
    m_knotParam = KtGe::kChord;
    return true;
}

void KtGeNurbCurve3dImp::makeClosedFit()
{
    m_fitSegments.setLogicalLength(0);
    const int c = m_fitPoints.length();
    if (c <= 1)
        return;
    // m counts the fit points with the closing one included, whether it was already there or is
    // appended here.
    int m = c;
    if (!m_fitPoints[0].isEqualTo(m_fitPoints[c - 1], KtGeContext::gTol)) {
        m_fitPoints.append(m_fitPoints[0]);
        m = c + 1;
    }
    // In a periodic curve the wrap-around equations settle the direction at the seam, so given end
    // tangents would be two conditions too many.
    m_startTangentDefined = false;
    m_endTangentDefined = false;
    m_startTangent = KtGeVector3d(0, 0, 0);
    m_endTangent = KtGeVector3d(0, 0, 0);
    // With a zero tolerance, rebuildFromFitData does not relax the inner points later on.
    m_fitTolerance.setPointTol(0.0);
    m_fitTolerance.setVectorTol(0.0);
    if (m_knotParam == KtGe::kNotDefinedKnotParam)
        return;

    KtGeKnotVector K = m_knotParam == KtGe::kCustomParameterization
                               ? KtGeKnotVector(m_knots)
                               : clampedFitKnots(m_fitPoints, m_knotParam);
    K.setTolerance(kKnotTol);
    const int L = K.length();
    // Custom knots of another length cannot carry the m + 2 control points: the curve is left
    // unbuilt rather than following the fit points it had before closing.
    if (L != m + 6) {
        purgeNurbsData();
        return;
    }

    // The end spans repeat the spans at the other end.
    K[L - 3] = K[4] - K[3] + K[L - 4];
    // The order of these lines matters, because each outer knot builds on the one set just before
    // it. For m = 4 the knots 0, 0, 0, 0, 1, 3, 6, 6, 6, 6 become -6, -5, -3, 0, 1, 3, 6, 7, 9,
    // 12: the spans 1, 2, 3 go on past both ends.
    K[2] = K[3] - (K[L - 4] - K[L - 5]);
    K[L - 2] = K[5] - K[4] + K[L - 3];
    K[1] = K[2] - (K[L - 5] - K[L - 6]);
    K[L - 1] = K[6] - K[5] + K[L - 2];
    K[0] = K[1] - (K[L - 6] - K[L - 7]);

    // Interpolation rows, then the last three control points repeating the first three.
    const int n = m + 2;
    KtGeMatrix A(n);
    // Every diagonal entry is overwritten below; what counts is that all other entries start at
    // zero. The first index of at() is used as the column and the second as the row.
    A.MakeI();
    KtArray<KtGePoint3d> rhs(n);
    rhs.setLogicalLength(n);
    // The last fit point repeats the first and gets no row of its own. That leaves m - 1
    // interpolation rows, which with the three closing rows make up the m + 2 needed.
    for (int r = 0; r <= m - 2; ++r) {
        for (int j = r; j <= r + 2; ++j)
            A.at(j, r) = KtGeNurbsUt::deBoor(K, j, kCubic, K[r + 3]);
        rhs[r] = m_fitPoints[r];
    }
    // Each row states that Q[i] - Q[m - 1 + i] is zero. For m = 4 this ties Q3 to Q0, Q4 to Q1 and
    // Q5 to Q2.
    for (int i = 0; i < 3; ++i) {
        const int row = m - 1 + i;
        A.at(i, row) = 1.0;
        A.at(row, row) = -1.0;
        rhs[row] = KtGePoint3d(0, 0, 0);
    }
    KtArray<KtGePoint3d> Q(n);
    Q.setLogicalLength(n);
    // A singular system (coincident fit points) would give control points near 1e300: the
    // curve is dropped instead and rebuilt from the closed fit points on the next read.
    if (!A.inverse() || !A.mult(rhs, Q) || !allFinite(Q)) {
        purgeNurbsData();
        return;
    }
    set(kCubic, K.asArrayPtr(), L, Q.asArrayPtr(), n, nullptr, true, false);
}

void KtGeNurbCurve3dImp::makeClosed2013()
{
    if (hasFitData()) {
        makeClosedFit();
        return;
    }
    if (m_pSislCurve == nullptr) {
        try {
            updateNurbsData();
        } catch (...) {
        }
    }
    // A curve that is already closed within the global tolerance keeps its knots and shape.
    if (m_pSislCurve == nullptr || isClosed(KtGeContext::gTol))
        return;
    auto [p, rational, periodic, knots, points, weights] = definitionData();
    const int n = points.length();
    // n control points get n + 1 evenly spaced knots, 0 to 5 for five points, which is the form
    // handed over for a periodic curve. The old knot spacing is dropped, so the closed curve does
    // not follow the old shape exactly.
    KtGeKnotVector uniform(n + 1, 8, kKnotTol);
    for (int i = 0; i <= n; ++i)
        uniform.append(i);
    set(p, uniform, points, weights, true);
}

void KtGeNurbCurve3dImp::rebuildFromFitData()
{
    // Goes from fit points to knots, control points and the stored curve, then may relax the
    // result. The plain interpolation is stored before the relaxation starts, so giving up later
    // still leaves a curve through the fit points. Too few points or a failed first solve store
    // nothing.
    const int c = m_fitPoints.length();
    if (c < 2 || m_knotParam == KtGe::kNotDefinedKnotParam)
        return;

    if (m_knotParam == KtGe::kCustomParameterization && !m_fitSegments.isEmpty()) {
        // Each piece is interpolated on its own knots; neighbouring pieces share an end point.
        KtArray<KtGePoint3d> all;
        const int count = m_fitSegments.length();
        for (int s = 0; s < count; ++s) {
            const GeFitData &piece = m_fitSegments[s];
            KtArray<KtGePoint3d> Q;
            if (!interpolateCubic(piece.fitPoints, piece.fitKnots, true, piece.startTangent, true,
                                  piece.endTangent, Q))
                return;
            // The shared end point would otherwise appear twice. Two pieces of 3 points give 5
            // control points each, joined to 4 + 5 = 9, which calls for 13 knots in m_knots.
            if (s + 1 < count)
                Q.removeLast();
            all.append(Q);
        }
        set(kCubic, m_knots.asArrayPtr(), m_knots.length(), all.asArrayPtr(), all.length(), nullptr,
            false, false);
        return;
    }

    // Custom knots are copied, as K is needed once more for the relaxed points after set() has
    // replaced the curve.
    const KtGeKnotVector K = m_knotParam == KtGe::kCustomParameterization
                                     ? KtGeKnotVector(m_knots)
                                     : clampedFitKnots(m_fitPoints, m_knotParam);
    KtArray<KtGePoint3d> Q;
    if (!interpolateCubic(m_fitPoints, K, m_startTangentDefined, m_startTangent,
                          m_endTangentDefined, m_endTangent, Q))
        return;
    set(kCubic, K.asArrayPtr(), K.length(), Q.asArrayPtr(), Q.length(), nullptr, false, false);

    // Relaxation: with a fit tolerance above the global one the inner points may move towards
    // the Bezier spanned by the end points and end tangents, by at most that tolerance.
    const double e = m_fitTolerance.pointTol();
    const double g = KtGeContext::gTol.pointTol();
    // With two points there is nothing between the ends to move. Writing the test as !(e > g) also
    // stops here if a tolerance is not a number.
    if (c < 3 || !(e > g) || m_pSislCurve == nullptr)
        return;
    const double a = startKnotParam();
    const double b = endKnotParam();
    if (!(b > a))
        return;
    // A free end takes its tangent from the curve just stored, read slightly inside the parameter
    // range. This is why the first interpolation has to come before the relaxation.
    const KtGeVector3d S =
            m_startTangentDefined ? m_startTangent : KtGeNurbCurve3dImp_der(*this, a + g);
    const KtGeVector3d E =
            m_endTangentDefined ? m_endTangent : KtGeNurbCurve3dImp_der(*this, b - g);
    const KtGePoint3d &F0 = m_fitPoints[0];
    const KtGePoint3d &Fl = m_fitPoints[c - 1];
    const double third = (b - a) / 3.0;
    // A cubic Bezier over a range of length b - a has the end derivatives S and E when its outer
    // legs are a third of that length times the tangents. For a range of 6 and S = (1, 0, 0) the
    // first leg is 2 long.
    const KtGePoint3d bezier[4] = {F0, F0 + S * third, Fl - E * third, Fl};

    double r = e;
    if (F0.isEqualTo(Fl, KtGeContext::gTol)) {
        double farthest = 0.0;
        for (int i = 1; i < c; ++i)
            farthest = std::max(farthest, (m_fitPoints[i] - F0).length());
        // On a closed curve the limit is also held to 0.9 of the largest distance from the seam,
        // so the farthest point cannot be drawn all the way onto it. With e = 5 and a largest
        // distance of 2 the limit is 1.8.
        r = std::min(e, 0.9 * farthest);
    }

    // The relaxed points go into a copy; the stored fit points keep the values they were given.
    KtArray<KtGePoint3d> G(m_fitPoints);
    for (int i = 1; i <= c - 2; ++i) {
        // Inner point i has its parameter at knot i + 3, behind the four equal start knots.
        const double u = knotAt(i + 3);
        const KtGePoint3d B = bezierPoint(bezier, (u - a) / (b - a));
        const KtGeVector3d d = B - m_fitPoints[i];
        const double dist = d.length();
        // A point within r of the Bezier lands on it, any other moves exactly r towards it: at
        // distance 4 with r = 1 it goes a quarter of the way. Distance 0 takes the first branch,
        // so there is no division by zero.
        G[i] = dist <= r ? B : m_fitPoints[i] + d * (r / dist);
    }
    // The relaxed points are interpolated with both end tangents on knots of the same kind;
    // custom knots stay as given, since they describe the parameters and not the positions.
    const KtGeKnotVector K2 =
            m_knotParam == KtGe::kCustomParameterization ? K : clampedFitKnots(G, m_knotParam);
    KtArray<KtGePoint3d> Q2;
    if (!interpolateCubic(G, K2, true, S, true, E, Q2))
        return;
    set(kCubic, K2.asArrayPtr(), K2.length(), Q2.asArrayPtr(), Q2.length(), nullptr, m_isPeriodic,
        false);
}

KtGeVector3d KtGeNurbCurve3dImp_der(const KtGeNurbCurve3dImp &curve, double param)
{
    // Sums the control points weighted with the first derivatives of the basis functions. Curve
    // weights do not enter, so the result is the derivative of a non-rational curve.
    const int p = curve.degree();
    const KtGeKnotVector &U = curve.knots();
    double **ders = nullptr;
    const int span = KtGeNurbsUt::dersBasisFunctions(U, p, param, 1, ders);
    KtGeVector3d result(0, 0, 0);
    // No span was found for the parameter, and the zero vector is returned.
    if (span < 0)
        return result;
    // Degree 0 has no derivative row.
    if (p >= 1) {
        for (int j = 0; j <= p; ++j) {
            // Only p + 1 basis functions are non-zero on a span, and they belong to the control
            // points span - p to span: points 2 to 5 for degree 3 and span 5.
            const KtGePoint3d P = curve.controlPointAt(span - p + j);
            result += KtGeVector3d(P.x, P.y, P.z) * ders[1][j];
        }
    }
    // The table comes from dersBasisFunctions and is released by its counterpart once the sum no
    // longer reads it.
    KtGeNurbsUt::delete2DArrayD(ders);
    return result;
}
