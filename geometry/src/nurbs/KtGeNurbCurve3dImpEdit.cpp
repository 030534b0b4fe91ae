// NURBS curves: editing.
#include "KtGeLine3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbCurve3dImpUtil.h"
#include "KtGePointOnCurve3dImp.h"

#include <algorithm>
#include <cmath>
#include <sisl.h>
#include <utility>
#include <vector>

namespace {

using KtGeNurbCurveUtil::rangeEnd;
using KtGeNurbCurveUtil::rangeStart;

// Thrown as a plain pointer, so a handler must catch const wchar_t * or everything. joinWith,
// hardTrimByParams and getSplitCurves throw it for input that doesn't fit the curve.
const wchar_t *const kDegenerateGeometry = L"eDegenerateGeometry";

// SISL's rational kinds carry a weight after each vertex's coordinates.
bool isRationalKind(const SISLCurve *c)
{
    // Kinds 1 and 3 are the polynomial B-spline and Bezier forms, 2 and 4 their rational
    // counterparts. The answer decides whether callers read rcoef with idim + 1 values per vertex
    // or ecoef with idim.
    return c->ikind == 2 || c->ikind == 4;
}

// Puts a curve SISL made in place of the current one. SISL reports failure by handing back no
// curve; the current curve is then kept, since a curve built directly could not be rebuilt.
void replaceCurve(SISLCurve *&current, SISLCurve *made)
{
    if (!made)
        return;
    if (current)
        freeCurve(current);
    current = made;
}

// A new record from edited coefficients (homogeneous for kind 2). SISL keeps box and direction
// caches inside a record, so vertices are never edited behind its back.
void rebuildCurve(SISLCurve *&current, KtArray<double> &coefficients, int kind)
{
    SISLCurve *c = current;
    // newCurve runs while the argument list is evaluated, so it reads c->et before replaceCurve
    // frees the old record. The final 1 makes SISL copy the arrays, so the new record depends
    // neither on the freed knots nor on the caller's array.
    replaceCurve(current,
                 newCurve(c->in, c->ik, c->et, coefficients.asArrayPtr(), kind, c->idim, 1));
}

// Keeps a transformed tangent's length: a fit tangent's length shapes the interpolation.
void keepTangentLength(KtGeVector3d &tangent, const KtGeMatrix3d &xform)
{
    // Example: under a rotation by 90 degrees with scale 3, (2,0,0) maps to (0,6,0) and comes back
    // as (0,2,0). Under the scale alone it stays (2,0,0).
    const KtGeVector3d old = tangent;
    KtGeVector3d moved = old;
    moved.transformBy(xform);
    const bool lengthChanged = std::fabs(moved.length() - old.length()) > 1e-10;
    // The zero-length tests come first so that no angle is asked of a vector without direction.
    // The normalisation below also runs only after they have passed.
    const bool turned = !moved.isZeroLength() && !old.isZeroLength() && moved.angleTo(old) > 1e-10;
    if (lengthChanged && turned)
        moved = moved.normal() * old.length();
    else if (lengthChanged)
        moved = old;
    tangent = moved;
}

// One Boehm insertion of u into knots t (order k) and coefficients c (width per vertex).
void insertOnce(std::vector<double> &t, std::vector<double> &c, int k, int width, double u)
{
    const int p = k - 1;
    const int n = static_cast<int>(t.size()) - k;
    // mu becomes the last index in p .. n - 1 whose knot is not above u. The cap at n - 1 keeps u
    // equal to the range end in the last real span, so the blend below stays inside the arrays.
    int mu = p;
    while (mu < n - 1 && t[mu + 1] <= u)
        ++mu;
    std::vector<double> out((n + 1) * width);
    // Vertices up to mu - p are copied, those after mu move up by one, and the p between are
    // blends of two old neighbours. With cubic knots 0..7, four vertices and u = 4, mu is 3 and
    // alpha is 1, 2/3 and 1/3 for i = 1, 2, 3.
    for (int i = 0; i <= n; ++i) {
        for (int d = 0; d < width; ++d) {
            double v;
            if (i <= mu - p) {
                v = c[i * width + d];
            } else if (i > mu) {
                v = c[(i - 1) * width + d];
            } else {
                const double span = t[i + p] - t[i];
                // Coinciding knots leave no span to divide by; alpha 0 then takes the preceding
                // vertex unchanged.
                const double alpha = span > 0.0 ? (u - t[i]) / span : 0.0;
                v = (1.0 - alpha) * c[(i - 1) * width + d] + alpha * c[i * width + d];
            }
            out[i * width + d] = v;
        }
    }
    c.swap(out);
    // The knot goes in last because the alphas above are computed from the old knot vector.
    t.insert(t.begin() + mu + 1, u);
}

// The same curve over its range with both ends clamped (end knots p + 1-fold), or null.
// SISL's record constructor copies overlapping memory when it drops the vertices outside
// the range, so an unclamped curve is never handed to its splitting routines.
SISLCurve *clampedCopy(const SISLCurve *c)
{
    // Works on copies of the knots and coefficients, so the source record stays untouched. A
    // non-null result belongs to the caller, who frees it with freeCurve.
    const int k = c->ik;
    const int p = k - 1;
    const bool rational = isRationalKind(c);
    const int width = rational ? c->idim + 1 : c->idim;
    std::vector<double> t(c->et, c->et + c->in + k);
    // Rational curves are processed in homogeneous form, since linear blending of knot insertion
    // is exact there but not on the divided coordinates in ecoef.
    std::vector<double> coef(rational ? c->rcoef : c->ecoef,
                             (rational ? c->rcoef : c->ecoef) + c->in * width);

    // End: with b at least p-fold from index j on, vertex j - 1 is the end point and
    // everything after it lies outside the range.
    const double b = t[c->in];
    for (int count = static_cast<int>(std::count(t.begin(), t.end(), b)); count < p; ++count)
        insertOnce(t, coef, k, width, b);
    // Example: cubic knots 0..7 with four vertices have the range 3..4. After two insertions 4 is
    // threefold from index 4, so j = 4: four vertices stay and the knots become 0,1,2,3,4,4,4,4.
    const int j = static_cast<int>(std::find(t.begin(), t.end(), b) - t.begin());
    // Fewer vertices than the order would remain, which is no spline.
    if (j < k)
        return nullptr;
    t.resize(j);
    t.insert(t.end(), k, b);
    coef.resize(j * width);

    // Start: with a m-fold from index f on, vertex f + m - 1 - p is the start point.
    const double a = t[p];
    for (int count = static_cast<int>(std::count(t.begin(), t.end(), a)); count < p; ++count)
        insertOnce(t, coef, k, width, a);
    const int f = static_cast<int>(std::find(t.begin(), t.end(), a) - t.begin());
    const int m = static_cast<int>(std::count(t.begin(), t.end(), a));
    // Continuing the example, inserting 3 twice gives f = 3, m = 3 and v = 2. Two leading vertices
    // go, and the result has four vertices on the knots 3,3,3,3,4,4,4,4.
    const int v = f + m - 1 - p;
    if (v < 0)
        return nullptr;
    t.erase(t.begin(), t.begin() + f + m);
    t.insert(t.begin(), k, a);
    coef.erase(coef.begin(), coef.begin() + v * width);
    const int n = static_cast<int>(coef.size()) / width;
    // A record needs at least k vertices and exactly n + k knots; newCurve reads that many knots
    // from the pointer and cannot check the count itself.
    if (n < k || static_cast<int>(t.size()) != n + k)
        return nullptr;
    return newCurve(n, k, t.data(), coef.data(), c->ikind, c->idim, 1);
}

// True when the bottom row differs from 0 0 0 1. A corner value of 2 counts as well, because every
// image point then has to be divided by 2.
bool isProjective(const KtGeMatrix3d &m)
{
    const double tol = KtGeContext::gTol.vectorTol();
    return std::fabs(m(3, 0)) > tol || std::fabs(m(3, 1)) > tol || std::fabs(m(3, 2)) > tol
           || std::fabs(m(3, 3) - 1.0) > tol;
}

// A projective map sends some points to infinity; such a divisor would write inf/NaN vertices.
bool usableDivisor(double v)
{
    // The comparison is false for NaN, so a NaN divisor is refused too.
    return std::fabs(v) > 1e-300;
}

} // namespace

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::insertKnot(double newKnot)
{
    if (!ensureSislCurve())
        return *this;
    // A knot at or beyond an end would only add vertices outside the range, and SISL's record
    // constructor mishandles those.
    if (!(newKnot > rangeStart(m_pSislCurve) && newKnot < rangeEnd(m_pSislCurve)))
        return *this;
    SISLCurve *made = nullptr;
    int status = 0;
    s1017(m_pSislCurve, &made, newKnot, &status);
    replaceCurve(m_pSislCurve, made);
    return *this;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::addKnot(double newKnot)
{
    auto [degree, rational, periodic, knots, points, weights] = definitionData();
    // A value that isOn() reports as a knot adds nothing, whereas insertKnot() may raise the
    // multiplicity of an existing knot.
    if (!knots.isOn(newKnot))
        insertKnot(newKnot);
    return *this;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::elevateDegree(int plusDegree)
{
    if (!ensureSislCurve() || plusDegree <= 0)
        return *this;
    SISLCurve *made = nullptr;
    int status = 0;
    // s1750 takes the target order, not the increase: a cubic has ik = 4, so plusDegree 2 asks for
    // order 6, that is degree 5.
    s1750(m_pSislCurve, m_pSislCurve->ik + plusDegree, &made, &status);
    replaceCurve(m_pSislCurve, made);
    return *this;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::makeClosed()
{
    if (isClosed(KtGeTol()))
        return *this;

    const int numFit = m_fitPoints.logicalLength();
    if (numFit >= 2) {
        // The stored segments describe the open curve, so they go before the point list is
        // extended.
        m_fitSegments.setLogicalLength(0);
        KtGeVector3d tangent = m_startTangent;
        if (!m_startTangentDefined) {
            // Without a given tangent, the chord across the joint from the last fit point to the
            // second one serves. For (0,0), (2,0), (2,2), (0,2) that is (2,-2), normalised to
            // about (0.71,-0.71).
            tangent = (m_fitPoints[1] - m_fitPoints[numFit - 1]).normal(KtGeContext::gTol);
            m_startTangent = tangent;
            m_startTangentDefined = true;
        }
        // Both ends share one tangent so that the curve passes through the joint without a corner.
        m_endTangent = tangent;
        m_endTangentDefined = true;
        // The explicit copy keeps the value valid if append moves the array that holds the
        // original.
        m_fitPoints.append(KtGePoint3d(m_fitPoints[0]));
        // The old curve has to go first. Dropping the fit data ensures a curve again, and that one
        // must be built from the extended point list.
        purgeNurbsData();
        purgeFitData();
        // Set last, because a rebuild that goes through set() assigns this flag itself.
        m_isPeriodic = true;
        return *this;
    }

    if (!m_pSislCurve)
        return *this;
    // The bridge has four control points, the old last point and three appended ones, which is one
    // cubic segment; lower degrees are raised to match.
    if (degree() < 3)
        elevateDegree(3 - degree());

    KtArray<KtGeVector3d> derivs;
    evalPoint(rangeStart(m_pSislCurve), 1, derivs);
    // evalPoint() returns the point and fills the array with derivatives alone, so derivs[0] is
    // the first derivative. The array is empty when the evaluation fails, and a zero vector then
    // stands in.
    const KtGeVector3d ds = derivs.isEmpty() ? KtGeVector3d() : derivs[0];
    evalPoint(rangeEnd(m_pSislCurve), 1, derivs);
    const KtGeVector3d de = derivs.isEmpty() ? KtGeVector3d() : derivs[0];

    auto [p, rational, periodic, knots, points, weights] = definitionData();
    const int n = points.logicalLength();
    if (n == 0)
        return *this;

    // Where the tangent lines at the two ends meet decides how far the closing bridge reaches.
    const KtGeLine3dImp startLine(points[0], -ds);
    // Both lines point away from the curve, the start line along -ds. A positive parameter
    // therefore lies on the open side that the bridge has to cross.
    const KtGeLine3dImp endLine(points[n - 1], de);
    KtGePointOnCurve3dImp onStart;
    KtGePointOnCurve3dImp onEnd;
    startLine.getClosestPointTo(endLine, onStart, onEnd);
    const double g = onStart.parameter();
    const double l = onEnd.parameter();
    double w;
    // With w = 0 the two inner bridge points fall on last and first, so the bridge is a straight
    // segment.
    if (g == 0.0 && l == 0.0) {
        w = 0.0;
    } else {
        double h = 0.0;
        bool direct = false;
        if (g >= 0.0 && l >= 0.0) {
            // The nearer meeting point sets the reach so that neither handle overshoots: g = 2 and
            // l = 5 give h = 2 and w = 1.28.
            h = std::min(g, l);
        } else if (g >= 0.0) {
            if (g < 1.0) {
                h = g;
            } else {
                // This is the value 0.64 * h reaches at h = 1, so a forward meeting on the start
                // line alone is capped there. A lone l is not capped: l = 3 gives w = 1.92.
                w = 0.64;
                direct = true;
            }
        } else if (l >= 0.0) {
            h = l;
        } else {
            // The lines meet behind both ends, so their distance says nothing about the bridge and
            // a fixed reach is used.
            w = 4.0;
            direct = true;
        }
        // h can still be 0 here, for example with g = 0 and l = 2; the fixed reach 4.0 then
        // replaces a handle of no length.
        if (!direct)
            w = h > 0.0 ? 0.64 * h : 4.0;
    }

    // Copies, because the appends below may move the storage that these elements live in.
    const KtGePoint3d first = points[0];
    const KtGePoint3d last = points[n - 1];
    // The handles lie along the end derivative and against the start derivative, so the bridge
    // leaves and arrives in the curve's own directions. The last appended point repeats the first
    // and closes the polygon.
    points.append(last + w * de);
    points.append(first - w * ds);
    points.append(first);
    if (rational && !weights.isEmpty()) {
        const double lastWeight = weights.last();
        for (int i = 0; i < 3; ++i)
            weights.append(lastWeight);
        // The first weight is made equal to the appended ones so that the start and end vertices
        // agree in weight as well as position.
        weights[0] = lastWeight;
    }

    const double end = knots.endParam();
    const double bridge = first.distanceTo(last);
    const int oldLength = knots.length();
    // Three more vertices need three more knots, and n + p + 4 equals (n + 3) + p + 1.
    knots.setLogicalLength(n + p + 4);
    for (int i = oldLength; i < n + p + 4; ++i)
        knots[i] = end;
    // The last p + 1 knots form the new clamped end, with the chord length as the bridge's
    // parameter length. For p = 3, n = 4, knots 0,0,0,0,1,1,1,1 and a gap of 5 this gives
    // 0,0,0,0,1,1,1,6,6,6,6.
    for (int i = n + 3; i < n + p + 4; ++i)
        knots[i] = end + bridge;

    set(p, knots, points, weights, false);
    // set() is given false because a true flag makes it call makeClosed() again; the flag is
    // therefore raised here, after the curve is in place.
    m_isPeriodic = true;
    return *this;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::makePeriodic()
{
    return makeClosed();
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::makeNonPeriodic()
{
    return *this;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::makeOpen()
{
    return *this;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::joinWith(const KtGeNurbCurve3dImp &curve)
{
    if (!ensureSislCurve())
        return *this;
    // The joined curve no longer interpolates these fit points, and a later rebuild from them
    // would lose the joined part.
    purgeFitData();
    if (isClosed(KtGeContext::gTol) || curve.isClosed(KtGeContext::gTol)
        || !curve.startPoint().isEqualTo(endPoint(), KtGeContext::gTol))
        throw kDegenerateGeometry;
    // The pointer can be read directly because curve.startPoint() above has already tried to build
    // the other curve; null means that it has none.
    if (!curve.m_pSislCurve)
        return *this;
    SISLCurve *made = nullptr;
    int status = 0;
    // The flags 1 and 0 join the end of this curve to the start of the other, the pair of points
    // compared above. SISL translates the second curve onto the first, which closes a gap within
    // the tolerance.
    s1715(m_pSislCurve, curve.m_pSislCurve, 1, 0, &made, &status);
    replaceCurve(m_pSislCurve, made);
    return *this;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::hardTrimByParams(double newStartParam, double newEndParam)
{
    if (!ensureSislCurve())
        return *this;
    purgeFitData();
    if (!m_pSislCurve)
        return *this;
    if (newStartParam < rangeStart(m_pSislCurve) || newEndParam > rangeEnd(m_pSislCurve))
        throw kDegenerateGeometry;
    // A shorter interval leaves no curve to pick, so the built curve is dropped further down
    // instead of staying untrimmed.
    if (std::fabs(newStartParam - newEndParam) > 1e-10) {
        SISLCurve *made = nullptr;
        int status = 0;
        s1712(m_pSislCurve, newStartParam, newEndParam, &made, &status);
        replaceCurve(m_pSislCurve, made);
        return *this;
    }
    purgeNurbsData();
    return *this;
}

void KtGeNurbCurve3dImp::getSplitCurves(double param, KtGeCurve3dImp *&piece1,
                                        KtGeCurve3dImp *&piece2) const
{
    // Cleared first, so every early return and the throw below leave both outputs null.
    piece1 = nullptr;
    piece2 = nullptr;
    if (!ensureSislCurve())
        return;
    const double a = rangeStart(m_pSislCurve);
    const double b = rangeEnd(m_pSislCurve);
    // A parameter within 1e-9 of an end is moved exactly onto it: on 0..1, 1 + 5e-10 becomes 1,
    // while 1.001 throws.
    double at = param;
    if (std::fabs(param - a) <= 1e-9)
        at = a;
    else if (std::fabs(param - b) <= 1e-9)
        at = b;
    else if (param < a || param > b)
        throw kDegenerateGeometry;

    SISLCurve *source = m_pSislCurve;
    SISLCurve *clamped = nullptr;
    const int p = source->ik - 1;
    // Knots do not decrease, so comparing the outermost knot with the p-th one from each end is
    // enough to tell whether all p + 1 coincide.
    if (std::fabs(source->et[0] - source->et[p]) > 1e-10
        || std::fabs(source->et[source->in] - source->et[source->in + p]) > 1e-10) {
        clamped = clampedCopy(source);
        if (!clamped)
            return;
        source = clamped;
    }
    SISLCurve *first = nullptr;
    SISLCurve *second = nullptr;
    int status = 0;
    s1710(source, at, &first, &second, &status);
    // The two pieces are records of their own, so the temporary clamped copy can go before the
    // status is looked at.
    if (clamped)
        freeCurve(clamped);
    // With this status whatever pieces came back are freed, and both outputs stay null.
    if (status == -154) {
        if (first)
            freeCurve(first);
        if (second)
            freeCurve(second);
        return;
    }
    KtGeCurve3dImp *pieces[2] = {nullptr, nullptr};
    SISLCurve *made[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        if (!made[i])
            continue;
        auto *piece = new KtGeNurbCurve3dImp(m_dimension);
        // The new object takes over the SISL record. It must be in place before isClosed() on the
        // next line, which examines the piece itself.
        piece->m_pSislCurve = made[i];
        piece->m_isPeriodic = m_isPeriodic && piece->isClosed(KtGeContext::gTol);
        pieces[i] = piece;
    }
    // The pieces are plain heap objects that pass to the caller; a side for which SISL made no
    // curve stays null.
    piece1 = pieces[0];
    piece2 = pieces[1];
}

bool KtGeNurbCurve3dImp::setInterval(const KtGeInterval &range)
{
    if (!ensureSislCurve() || !range.isBounded())
        return false;
    double period = 0.0;
    int closed = 0;
    if (!isPeriodic(period))
        s1364(m_pSislCurve, m_fitTolerance.pointTol(), &closed);
    // A closed curve accepts an interval beyond its knots because evaluation wraps the parameter
    // by whole periods. On a range 0..4 the interval 3..5 is allowed, and putParamInBounds() turns
    // 5 into 1.
    const bool wraps = m_isPeriodic || closed == 1;
    if (!wraps
        && (range.lowerBound() < rangeStart(m_pSislCurve)
            || range.upperBound() > rangeEnd(m_pSislCurve)))
        return false;
    // The SISL curve is not cut; startParam() and endParam() report these bounds from now on.
    // hardTrimByParams() is the method that shortens the curve itself.
    m_interval = range;
    return true;
}

KtGeCurve3dImp &KtGeNurbCurve3dImp::reverseParam()
{
    ensureSislCurve();
    // The segments are not reversed along with the rest, so they are dropped.
    m_fitSegments.setLogicalLength(0);
    if (!m_pSislCurve)
        return *this;
    // Reverses the record in place, unlike the calls that hand back a new curve, so there is
    // nothing to replace here.
    s1706(m_pSislCurve);
    // SISL may keep a box and a direction cone in the record; those of the reversed curve
    // are built afresh.
    if (m_pSislCurve->pdir || m_pSislCurve->pbox) {
        const SISLCurve *c = m_pSislCurve;
        const bool rational = isRationalKind(c);
        const int width = rational ? c->idim + 1 : c->idim;
        const double *source = rational ? c->rcoef : c->ecoef;
        // The coefficients are copied out before the rebuild, homogeneous for a rational kind as
        // rebuildCurve() expects.
        KtArray<double> coefficients(c->in * width);
        for (int i = 0; i < c->in * width; ++i)
            coefficients.append(source[i]);
        rebuildCurve(m_pSislCurve, coefficients, c->ikind);
    }
    // The reversed curve runs the other way, so the old end tangent, turned round, is the
    // new start tangent; a rebuild from the fit data must give the same curve.
    std::swap(m_startTangent, m_endTangent);
    // Example: tangents (1,0,0) at the start and (0,1,0) at the end become (0,-1,0) and (-1,0,0).
    // The defined flags move with them.
    m_startTangent = -m_startTangent;
    m_endTangent = -m_endTangent;
    std::swap(m_startTangentDefined, m_endTangentDefined);
    m_fitPoints.reverse();
    return *this;
}

KtGeImpEntity3d &KtGeNurbCurve3dImp::transformBy(const KtGeMatrix3d &xform)
{
    ensureSislCurve();
    const double vtol = KtGeTol().vectorTol();
    // A non-uniform scale changes the ratios of the distances between fit points, and a projective
    // row bends the map. Interpolating the images would then give a different curve, so such maps
    // go to the control points.
    const bool fitFriendly = hasFitData() && xform.isUniScaledOrtho(KtGeContext::gTol)
                             && std::fabs(xform(3, 0)) <= vtol && std::fabs(xform(3, 1)) <= vtol
                             && std::fabs(xform(3, 2)) <= vtol;
    if (fitFriendly) {
        // A similarity maps the interpolation of the fit points onto the interpolation of
        // their images, so the fit data moves and the curve is rebuilt from it.
        for (KtGePoint3d &p : m_fitPoints)
            p.transformBy(xform);
        keepTangentLength(m_startTangent, xform);
        keepTangentLength(m_endTangent, xform);
        for (GeFitData &segment : m_fitSegments) {
            for (KtGePoint3d &p : segment.fitPoints)
                p.transformBy(xform);
            keepTangentLength(segment.startTangent, xform);
            keepTangentLength(segment.endTangent, xform);
        }
        // The next ensureSislCurve() rebuilds the curve from the moved fit points.
        purgeNurbsData();
        return *this;
    }
    // Kept fit points would still describe the curve before the map, and a later rebuild would
    // bring it back.
    purgeFitData();
    if (!m_pSislCurve)
        return *this;
    if (isRational())
        transformControlPointsInternalyWeigth(xform);
    else
        transformControlPointsInternaly(xform);
    return *this;
}

void KtGeNurbCurve3dImp::transformControlPointsInternaly(const KtGeMatrix3d &xform)
{
    purgeFitData();
    if (!m_pSislCurve)
        return;
    const SISLCurve *c = m_pSislCurve;
    const int dim = c->idim;
    const bool rational = isRationalKind(c);
    const bool projective = isProjective(xform);
    const int width = rational ? dim + 1 : dim;
    KtArray<double> coefficients(c->in * width);
    for (int i = 0; i < c->in; ++i) {
        // ecoef holds coordinates already divided by the weight, also for a rational curve, so the
        // matrix applies to them directly.
        const double *v = c->ecoef + i * dim;
        const double x = v[0];
        const double y = dim > 1 ? v[1] : 0.0;
        const double z = dim > 2 ? v[2] : 0.0;
        double out[3];
        if (dim == 3) {
            for (int r = 0; r < 3; ++r)
                out[r] = xform(r, 0) * x + xform(r, 1) * y + xform(r, 2) * z + xform(r, 3);
        } else {
            for (int r = 0; r < 2; ++r)
                out[r] = xform(r, 0) * x + xform(r, 1) * y + xform(r, 3);
            out[2] = 0.0;
        }
        if (projective) {
            const double divisor =
                    xform(3, 0) * x + xform(3, 1) * y + xform(3, 2) * z + xform(3, 3);
            if (!usableDivisor(divisor))
                return; // a vertex would go to infinity: the curve stays as it was
            for (double &o : out)
                o /= divisor;
        }
        // The weight stays as it is and is multiplied back in. A vertex (1,2,0) of weight 2 moved
        // by 1 in x is stored as 4,4,0,2.
        const double w = rational ? c->rcoef[i * width + dim] : 1.0;
        for (int k = 0; k < dim; ++k)
            coefficients.append(out[k] * w);
        if (rational)
            coefficients.append(w);
    }
    // The curve is replaced only after every vertex has been computed, so the early return in the
    // loop leaves no half-mapped curve.
    rebuildCurve(m_pSislCurve, coefficients, c->ikind);
}

void KtGeNurbCurve3dImp::transformControlPointsInternalyWeigth(const KtGeMatrix3d &xform)
{
    purgeFitData();
    if (!m_pSislCurve)
        return;
    const SISLCurve *c = m_pSislCurve;
    const int dim = c->idim;
    const bool rational = isRationalKind(c);
    KtArray<double> coefficients(c->in * (dim + 1));
    bool weightsStayOne = !rational;
    for (int i = 0; i < c->in; ++i) {
        const double *v = c->ecoef + i * dim;
        const double w = rational ? c->rcoef[i * (dim + 1) + dim] : 1.0;
        // The matrix acts on the homogeneous vector, so translation scales with the weight. Vertex
        // (1,0,0) of weight 2 moved by 3 in x gives (2,0,0,2), then (8,0,0,2), which is the point
        // x = 4.
        const double h[4] = {w * v[0], dim > 1 ? w * v[1] : 0.0, dim > 2 ? w * v[2] : 0.0, w};
        double out[4];
        for (int r = 0; r < 4; ++r)
            out[r] = xform(r, 0) * h[0] + xform(r, 1) * h[1] + xform(r, 2) * h[2]
                     + xform(r, 3) * h[3];
        if (!usableDivisor(out[3]))
            return; // a zero weight would put the vertex at infinity: no change
        // One weight other than exactly 1 is enough to need the rational form.
        if (out[3] != 1.0)
            weightsStayOne = false;
        // (x' v, y' v, z' v, v) with x' = out / v is the image itself.
        for (int k = 0; k < dim; ++k)
            coefficients.append(out[k]);
        coefficients.append(out[3]);
    }
    if (weightsStayOne) {
        // A polynomial curve under an affine map stays polynomial.
        KtArray<double> plain(c->in * dim);
        for (int i = 0; i < c->in; ++i)
            for (int k = 0; k < dim; ++k)
                plain.append(coefficients[i * (dim + 1) + k]);
        // Drops the fourth value of each vertex and stores kind 1, so isRational() keeps answering
        // false for the curve.
        rebuildCurve(m_pSislCurve, plain, 1);
        return;
    }
    // Weights that differ from 1 make even a polynomial curve rational.
    rebuildCurve(m_pSislCurve, coefficients, 2);
}

int findKnot(const KtGeKnotVector &knots, double u, bool upper)
{
    // A binary search for the first knot not below u, or above u when upper is set; the length is
    // returned if there is none. For knots 0,0,1,1,2 and u = 1 the results are 2 and 4.
    int lo = 0;
    int hi = knots.length();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const bool before = upper ? knots[mid] <= u : knots[mid] < u;
        if (before)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

double GetDJS(const KtGeKnotVector &knots, const KtArray<KtGePoint3d> &points,
              const KtArray<double> *weights, double u, int i, int r, int degree,
              const KtGePoint3d *dLeft, const KtGePoint3d *dRight, const double *wLeft,
              const double *wRight, KtGePoint3d &out, double *wOut,
              const KtGeKnotVector *overrideKnots, int nV, int sV,
              const KtArray<KtGePoint3d> *overridePoints, int nQ, int sQ)
{
    // Level 0 is a control point itself. Indices below nQ come from the override array when there
    // is one, the others from points shifted by sQ; an index outside gives a default point with
    // weight 1.
    if (r <= 0) {
        const bool fromOverride =
                overridePoints && i < nQ && i >= 0 && i < overridePoints->logicalLength();
        const int source = fromOverride ? i : i - sQ;
        if (fromOverride)
            out = (*overridePoints)[i];
        else if (source >= 0 && source < points.logicalLength())
            out = points[source];
        else
            out = KtGePoint3d();
        double w = 1.0;
        if (weights && source >= 0 && source < weights->logicalLength())
            w = (*weights)[source];
        if (wOut)
            *wOut = w;
        return w;
    }

    auto knotAt = [&](int index) {
        if (overrideKnots && index < nV)
            return (*overrideKnots)[index];
        return knots[index - sV];
    };
    const double a = knotAt(i + r);
    const double b = knotAt(i + degree + 1);
    // For degree 3, knots 0,0,0,0,1,1,1,1, u = 0.5, i = 0 and r = 1, a is 0 and b is 1, so alpha
    // is 0.5. A span of no length gives alpha 0, which keeps the left point.
    const double alpha = std::fabs(b - a) <= 1e-10 ? 0.0 : (u - a) / (b - a);

    KtGePoint3d left;
    KtGePoint3d right;
    double wl = 1.0;
    double wr = 1.0;
    // A caller that holds the previous level passes it in, and the call is then a single blend.
    // Without it each level makes two recursive calls, so the work doubles with every step of r.
    if (dLeft) {
        left = *dLeft;
        wl = wLeft ? *wLeft : 1.0;
    } else {
        wl = GetDJS(knots, points, weights, u, i, r - 1, degree, nullptr, nullptr, nullptr, nullptr,
                    left, nullptr, overrideKnots, nV, sV, overridePoints, nQ, sQ);
    }
    if (dRight) {
        right = *dRight;
        wr = wRight ? *wRight : 1.0;
    } else {
        wr = GetDJS(knots, points, weights, u, i + 1, r - 1, degree, nullptr, nullptr, nullptr,
                    nullptr, right, nullptr, overrideKnots, nV, sV, overridePoints, nQ, sQ);
    }

    double w = 1.0;
    if (weights) {
        w = (1.0 - alpha) * wl + alpha * wr;
        if (std::fabs(w) > 1e-300) {
            // Points are kept divided by their weight, so they are multiplied by it for the blend
            // and divided afterwards. With alpha 0.5, weights 1 and 3 and x values 0 and 4, w is 2
            // and x is 3, not 2.
            out.set(((1.0 - alpha) * wl * left.x + alpha * wr * right.x) / w,
                    ((1.0 - alpha) * wl * left.y + alpha * wr * right.y) / w,
                    ((1.0 - alpha) * wl * left.z + alpha * wr * right.z) / w);
        } else {
            out = left + alpha * (right - left);
        }
    } else {
        out = left + alpha * (right - left);
    }
    if (wOut)
        *wOut = w;
    return w;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::insertKnot(double newKnot, int times, int span,
                                                   int multiplicity, KtGeKnotVector *outKnots,
                                                   int *outKnotCount,
                                                   KtArray<KtGePoint3d> *outPoints,
                                                   int *outPointOffset)
{
    if (!ensureSislCurve() || times <= 0)
        return *this;
    const int p = degree();
    const int n = numControlPoints();
    KtArray<KtGePoint3d> points(n);
    for (int i = 0; i < n; ++i)
        points.append(controlPointAt(i));
    KtArray<double> weights;
    const bool rational = isRational();
    for (int i = 0; rational && i < n; ++i)
        weights.append(weightAt(i));
    KtGeKnotVector knotCopy = knots();
    // The formulas below index knots by this count, and degree 0 has no neighbours to blend.
    if (knotCopy.length() != n + p + 1 || p < 1)
        return *this;

    double u = newKnot;
    if (span == -1) {
        // A value within the knot tolerance of a knot is that knot: a sliver span would only
        // add a needless control point.
        const int near = findKnot(knotCopy, u, false);
        if (near < knotCopy.length() && std::fabs(knotCopy[near] - u) <= knotCopy.tolerance())
            u = knotCopy[near];
        else if (near > 0 && std::fabs(knotCopy[near - 1] - u) <= knotCopy.tolerance())
            u = knotCopy[near - 1];
        const int first = findKnot(knotCopy, u, false);
        multiplicity = 0;
        while (first + multiplicity < knotCopy.length() && knotCopy[first + multiplicity] == u)
            ++multiplicity;
        // span is the last knot equal to u, or the one before u if it is new. With knots
        // 0,0,0,0,1,2,2,2,2, u = 1 gives multiplicity 1 and span 4, and u = 0.5 gives 0 and 3.
        span = first + multiplicity - 1;
    }
    // Only the inside of the range can take a knot, and never beyond full multiplicity.
    if (u < knotCopy[p] || u > knotCopy[n] || span < p || span > n - 1 || knotCopy[span] > u
        || knotCopy[span + 1] < u || multiplicity < 0)
        return *this;
    // A knot is raised to at most p-fold: for a cubic with u already present once, a request for 5
    // becomes 2.
    times = std::min(times, p - multiplicity);
    if (times <= 0)
        return *this;

    // Triangle of de Boor points: level j replaces the points span - p + j ... span - s.
    const int s = multiplicity;
    const KtArray<double> *w = rational ? &weights : nullptr;
    KtArray<KtGePoint3d> level(p - s + 1);
    KtArray<double> levelW(p - s + 1);
    for (int i = 0; i <= p - s; ++i) {
        KtGePoint3d pt;
        double wt = 1.0;
        GetDJS(knotCopy, points, w, u, span - p + i, 0, p, nullptr, nullptr, nullptr, nullptr, pt,
               &wt, nullptr, 0, 0, nullptr, 0, 0);
        level.append(pt);
        levelW.append(wt);
    }
    KtArray<KtGePoint3d> front; // Q[L] of each level
    KtArray<double> frontW;
    KtArray<KtGePoint3d> back; // Q[span + times - j - s] of each level
    KtArray<double> backW;
    for (int j = 1; j <= times; ++j) {
        for (int i = 0; i <= p - j - s; ++i) {
            KtGePoint3d pt;
            double wt = 1.0;
            GetDJS(knotCopy, points, w, u, span - p + i, j, p, &level[i], &level[i + 1], &levelW[i],
                   &levelW[i + 1], pt, &wt, nullptr, 0, 0, nullptr, 0, 0);
            // Overwriting in place works because level[i] is not read again for this level, and
            // level[i + 1] still holds the previous one.
            level[i] = pt;
            levelW[i] = wt;
        }
        front.append(level[0]);
        frontW.append(levelW[0]);
        back.append(level[p - j - s]);
        backW.append(levelW[p - j - s]);
    }

    const int total = n + times;
    KtArray<KtGePoint3d> result(total);
    KtArray<double> resultW(total);
    result.setLogicalLength(total);
    resultW.setLogicalLength(total);
    for (int i = 0; i <= span - p; ++i) {
        result[i] = points[i];
        resultW[i] = rational ? weights[i] : 1.0;
    }
    // Points from span - s on are unaffected and move up by the number of inserted knots.
    for (int i = span - s; i < n; ++i) {
        result[i + times] = points[i];
        resultW[i + times] = rational ? weights[i] : 1.0;
    }
    for (int j = 1; j <= times; ++j) {
        result[span - p + j] = front[j - 1];
        resultW[span - p + j] = frontW[j - 1];
        // At full multiplicity the last level has a single point, so front and back write the same
        // value to the same slot.
        result[span + times - j - s] = back[j - 1];
        resultW[span + times - j - s] = backW[j - 1];
    }
    const int lastL = span - p + times;
    // The rest comes from the last level. For one insertion of 0.5 into a cubic with four points,
    // the result is P0, front, level[1], back, P3.
    for (int i = lastL + 1; i < span - s; ++i) {
        result[i] = level[i - lastL];
        resultW[i] = levelW[i - lastL];
    }

    if (outKnots || outKnotCount || outPoints || outPointOffset) {
        // Accumulation: hand out the points that the insertion created (those that replace
        // span - p + 1 ... span - s - 1) and the inserted knots; the curve itself stays.
        const int firstNew = span - p + 1;
        const int lastNew = span - s - 1 + times;
        if (outPoints) {
            // Existing entries are overwritten from the offset on and further ones appended. The
            // offset is written back, so a following call continues where this one stopped.
            int offset = outPointOffset ? *outPointOffset : outPoints->logicalLength();
            for (int i = firstNew; i <= lastNew; ++i, ++offset) {
                if (offset < outPoints->logicalLength())
                    (*outPoints)[offset] = result[i];
                else
                    outPoints->append(result[i]);
            }
            if (outPointOffset)
                *outPointOffset = offset;
        }
        if (outKnots) {
            for (int i = 0; i < times; ++i)
                outKnots->append(u);
        }
        if (outKnotCount)
            *outKnotCount += times;
        return *this;
    }

    // Placed after the last knot not above u, which keeps the vector in non-decreasing order.
    knotCopy.insertAt(span + 1, u, times);
    // set() takes a curve as rational when it receives weights, so an empty array keeps this one
    // polynomial.
    if (!rational)
        resultW.setLogicalLength(0);
    purgeFitData();
    set(p, knotCopy, result, resultW, m_isPeriodic);
    return *this;
}

void KtGeNurbCurve3dImp::Bezier(KtGeNurbCurve3dImp *&bezier) const
{
    bezier = nullptr;
    // Taken by value, because knots() returns a reference to a cache that is refilled on each
    // call.
    const KtGeKnotVector original = knots();
    const int p = degree();
    const int n = numControlPoints();
    if (original.isEmpty() || p < 1 || original.length() != n + p + 1)
        return;

    // Interior knot values with their multiplicities, read before the copy changes.
    KtArray<double> values;
    KtArray<int> counts;
    const double tol = original.tolerance();
    for (int i = p + 1; i < n; ++i) {
        const double k = original[i];
        // Knots that coincide with an end of the range separate no segments.
        if (k - original[p] <= tol || original[n] - k <= tol)
            continue;
        if (!values.isEmpty() && std::fabs(k - values.last()) <= tol)
            ++counts.last();
        else {
            values.append(k);
            counts.append(1);
        }
    }

    auto *result = static_cast<KtGeNurbCurve3dImp *>(copy());
    if (!result)
        return;
    try {
        // Each insertion carries the weights of the new points along, so rational curves
        // decompose exactly.
        for (int i = 0; i < values.logicalLength(); ++i) {
            // At p-fold interior knots, each run of p + 1 control points is one Bezier segment,
            // sharing its end point with the next. A cubic on 0,0,0,0,1,2,2,2,2 gets 1 twice more
            // and ends with seven points in two segments.
            if (counts[i] < p)
                result->insertKnot(values[i], p - counts[i], -1, 0, nullptr, nullptr, nullptr,
                                   nullptr);
        }
    } catch (...) {
        // bezier is still null here, so the caller sees no result and has nothing to free. On
        // success the copy passes to the caller.
        delete result;
        return;
    }
    bezier = result;
}

// The unnamed flag is not consulted: set() derives whether the curve is rational from the weights
// it is given.
void KtGeNurbCurve3dImp::setDefinitionData(int degree, bool, bool periodic,
                                           const KtGeKnotVector &knots,
                                           const KtArray<KtGePoint3d> &controlPoints,
                                           const KtArray<double> &weights)
{
    set(degree, knots, controlPoints, weights, periodic);
}
