// The 2D polyline's curve fitting (a biarc per segment) and spline fitting (samples of a uniform
// B-spline over the vertices as its control frame).

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexAccess.h"
#include "KtDb2dVertexImp.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObjectIterator.h"
#include "KtDbSystemInternals.h"
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve2d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "KtRxModuleGlobal.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPoly2dFitPi = 3.14159265358979323846;
// Lengths and sines at or below this count as zero.
constexpr double kPoly2dFitZero = 1e-10;
// A tangent this close to its chord (or to the reversed chord) leaves the segment straight.
constexpr double kPoly2dFitParallel = 1e-6;
// Handed to KtGeKnotVector with knot values that splineFit keeps between 0 and 1.
constexpr double kPoly2dKnotTol = 1e-9;

KtDb2dVertexImp *poly2dFitImp(KtDb2dVertex *vertex)
{
    return static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex));
}

// The z component of the cross product: positive when b lies counterclockwise of a, and the sine
// of the angle between them when both have unit length. For (1, 0) and (0, 1) it is 1.
double poly2dCrossProduct2dVec(const KtGeVector2d &a, const KtGeVector2d &b)
{
    return a.x * b.y - a.y * b.x;
}

/// The tangent at points[start] of the circle through it and the next two points in direction
/// (+1 or -1), pointing along the chain; chord 0 measures the angle on the first chord, 1 on
/// the second. tangent stays as it was when there is no such circle.
void poly2dFindCircumscribedCircleTg(const std::vector<KtGePoint2d> &points, bool closed, int start,
                                     int direction, KtGeVector2d &tangent, int chord)
{
    const int n = static_cast<int>(points.size());
    // From here on each early return leaves tangent alone. curveFit relies on that: a tangent
    // still at zero makes poly2dBiarc leave the segment straight.
    if (n < 3)
        return;
    // An open chain does not wrap, so going backwards needs two points before start and going
    // forwards needs two after it.
    if (!closed && direction == -1 && (start < 2 || start > n - 1))
        return;
    if (!closed && direction == 1 && start > n - 3)
        return;
    const KtGePoint2d &q0 = points[start];
    // Adding n before the remainder keeps the index from going negative. With n = 5, start 0 and
    // direction -1, the neighbours are points 4 and 3.
    const KtGePoint2d &q1 = points[(start + direction + n) % n];
    const KtGePoint2d &q2 = points[(start + 2 * direction + n) % n];
    if (q0.isEqualTo(q1) || q1.isEqualTo(q2))
        return;
    const KtGeVector2d a01 = q1 - q0;
    const KtGeVector2d a12 = q2 - q1;
    const KtGeVector2d a02 = q2 - q0;
    const bool counterClockwise = poly2dCrossProduct2dVec(a01, a02) > 0.0;
    // This is the angle at q0, opposite the side a12, so the law of sines gives the radius as
    // |a12| / (2 * sine).
    const double sine = std::sin(a01.angleTo(a02));
    // With chord 0 the result is the tangent at q0; with chord 1 it is the tangent at q1, the
    // middle point. curveFit uses the second form, starting one point earlier.
    KtGeVector2d result = chord == 0 ? a01 : a12;
    // Three collinear points lie on a circle of infinite radius: the tangent is the chord.
    double phi = kPoly2dFitPi * 0.5;
    if (std::fabs(sine) > 1e-300) {
        const double radius = a12.length() / (2.0 * sine);
        // Single precision before the arc cosine, as the fitted vertices have always been made.
        float ratio = static_cast<float>(result.length() * 0.5 / radius);
        // A chord that is a diameter may round past 1.
        ratio = ratio > 1.0f ? 1.0f : (ratio < -1.0f ? -1.0f : ratio);
        phi = std::acos(ratio);
    }
    // phi is the angle between chord and radius, so turn is the angle between chord and tangent.
    // For (1, 0), (0, 1), (-1, 0) the radius is 1 and turn is 45 degrees; the chord (-1, 1)
    // rotated by -45 degrees points along (0, 1), the tangent at (1, 0).
    const double turn = kPoly2dFitPi * 0.5 - phi;
    result.rotateBy(counterClockwise ? -turn : turn);
    // Walking backwards gives a tangent against the chain, so it is reversed. Its length is that
    // of the chord, not 1; users of the tangents depend only on direction and on the vector not
    // being zero.
    if (direction == -1)
        result = -result;
    tangent = result;
}

/// The two arcs of one segment: the junction, the included angles, the arc measures (radii).
struct Poly2dBiarc
{
    KtGePoint2d junction;
    // Angles are in radians and unsigned. Index 0 is the arc from the first vertex to the
    // junction, index 1 the arc from there to the next vertex; the side each arc bends to is kept
    // in k0 and k1.
    double theta0 = 0.0;
    double theta1 = 0.0;
    double r0 = 0.0;
    double r1 = 0.0;
};

bool poly2dNearZeroOrPi(double angle)
{
    return std::fabs(angle) <= kPoly2dFitParallel
           || std::fabs(angle - kPoly2dFitPi) <= kPoly2dFitParallel;
}

/// The biarc from p0 (tangent t0) to p1 (tangent t1); false when the segment stays straight.
bool poly2dBiarc(const KtGePoint2d &p0, const KtGePoint2d &p1, const KtGeVector2d &t0,
                 const KtGeVector2d &t1, Poly2dBiarc &arc, double &k0, double &k1)
{
    const KtGeVector2d c = p1 - p0;
    const double length = c.length();
    // A zero tangent means none could be found. Leaving here also avoids dividing by a zero chord
    // length below.
    if (std::fabs(length) <= kPoly2dFitZero || t0.isZeroLength() || t1.isZeroLength())
        return false;
    const double alpha = c.angleTo(t0);
    const double beta = c.angleTo(t1);
    // At 0 or pi the sines of alpha and beta vanish, and the radii below divide by them.
    if (poly2dNearZeroOrPi(alpha) || poly2dNearZeroOrPi(beta))
        return false;
    // The signs tell on which side of the chord each tangent lies. Opposite signs mean both arcs
    // bend the same way, equal signs mean the bend reverses at the junction.
    k0 = poly2dCrossProduct2dVec(c, t0);
    k1 = poly2dCrossProduct2dVec(c, t1);
    if ((k0 > 0.0) != (k1 > 0.0)) {
        // A C-shaped pair: the junction tangent runs parallel to the chord.
        const double a = alpha * 0.5;
        const double b = beta * 0.5;
        const double g = kPoly2dFitPi - (a + b);
        KtGeVector2d u = c / length;
        u.rotateBy(k0 > 0.0 ? a : -a);
        // Law of sines in the triangle of the two vertices and the junction, with angles a, b and
        // g. With a chord of 2 and alpha = beta = 60 degrees, a = b = 30 and g = 120 degrees, so d
        // = e = 1.155 and both radii are 1.155.
        const double d = length * std::sin(b) / std::sin(g);
        const double e = length * std::sin(a) / std::sin(g);
        arc.junction = p0 + u * d;
        arc.r0 = d * std::cos(a) / std::sin(alpha);
        arc.r1 = e * std::cos(b) / std::sin(beta);
        arc.theta0 = alpha;
        arc.theta1 = beta;
        return true;
    }
    // This case must be split off: equal angles make delta zero below, and the general formulas
    // divide by sin(delta). For a chord of 4 and 30 degrees each arc has radius 2 and includes 60
    // degrees.
    if (std::fabs(alpha - beta) <= kPoly2dFitZero) {
        // A symmetric S: each half of the chord is the chord of an arc that leaves its end
        // vertex at alpha, so each arc includes twice that angle.
        arc.junction = p0 + c * 0.5;
        arc.theta0 = arc.theta1 = 2.0 * alpha;
        arc.r0 = arc.r1 = length / (4.0 * std::sin(alpha));
        return true;
    }
    // An S-shaped pair whose circles touch at the junction on the line of centres.
    double alpha1 = alpha;
    double gamma = kPoly2dFitPi - beta;
    // Switching to the supplements keeps delta positive, so it is always the difference of alpha
    // and beta. For 60 and 40 degrees the sum is 200, the pair becomes 120 and 40, and delta is
    // 20.
    if (alpha1 + gamma > kPoly2dFitPi) {
        alpha1 = kPoly2dFitPi - alpha1;
        gamma = kPoly2dFitPi - gamma;
    }
    const double delta = kPoly2dFitPi - (gamma + alpha1);
    // The tangent lines and the chord form a triangle with delta at its apex; p is the distance
    // from p1 to the apex and q that from p0.
    const double p = length * std::sin(alpha1) / std::sin(delta);
    const double q = length * std::sin(gamma) / std::sin(delta);
    const double g = std::sqrt(p * q);
    const double s = std::sin(delta * 0.5);
    const double o = std::cos(delta * 0.5);
    // The numerator is the squared distance, by the law of cosines, from the end vertex to the
    // point on the bisector at distance g from the apex. The denominator is twice that point's
    // distance from the tangent line. On a circle the squared chord equals 2 * radius * that
    // distance, which gives the radius.
    arc.r1 = (g * g + p * p - 2.0 * p * g * o) / (2.0 * g * s);
    arc.r0 = (g * g + q * q - 2.0 * q * g * o) / (2.0 * g * s);
    KtGeVector2d n0 = t0;
    // The normal has to point at the centre, which lies on the right of a clockwise arc. A first
    // tangent left of the chord (k0 > 0) starts a clockwise arc, and the second arc turns the
    // other way, hence the opposite signs for n1.
    n0.rotateBy(k0 > 0.0 ? -kPoly2dFitPi * 0.5 : kPoly2dFitPi * 0.5);
    n0.normalize();
    KtGeVector2d n1 = t1;
    n1.rotateBy(k1 > 0.0 ? kPoly2dFitPi * 0.5 : -kPoly2dFitPi * 0.5);
    n1.normalize();
    const KtGePoint2d c0 = p0 + n0 * arc.r0;
    const KtGePoint2d c1 = p1 + n1 * arc.r1;
    const KtGeVector2d dc = c1 - c0;
    arc.junction = c0 + dc * (arc.r0 / (arc.r0 + arc.r1));
    // angleTo does not tell which way round the arc runs. The cross product picks between the
    // angle and its complement to 2 pi, at first as if the first arc were clockwise.
    arc.theta0 = dc.angleTo(-n0);
    if (!(poly2dCrossProduct2dVec(dc, -n0) > 0.0))
        arc.theta0 = 2.0 * kPoly2dFitPi - arc.theta0;
    arc.theta1 = dc.angleTo(n1);
    if (!(poly2dCrossProduct2dVec(dc, n1) > 0.0))
        arc.theta1 = 2.0 * kPoly2dFitPi - arc.theta1;
    // When the first arc is counterclockwise both sweeps run the other way, so each angle is
    // replaced by its complement.
    if (k0 <= 0.0) {
        arc.theta0 = 2.0 * kPoly2dFitPi - arc.theta0;
        arc.theta1 = 2.0 * kPoly2dFitPi - arc.theta1;
    }
    return true;
}

/// A new vertex like source: a copy through the object copy when that is at hand, else its
/// entity properties and vertex fields.
KtDb2dVertex *poly2dCopyVertex(KtDb2dVertex *source)
{
    // The caller owns the new vertex until the chain has taken it.
    auto *copy = new KtDb2dVertex;
    if (copy->copyFrom(source) == Tavo::eOk)
        return copy;
    (void)copy->setPropertiesFrom(source, false);
    const KtDb2dVertexImp *from = poly2dFitImp(source);
    KtDb2dVertexImp *to = poly2dFitImp(copy);
    to->setVertexFlags(from->vertexFlags());
    to->setRawPosition(from->rawPosition());
    to->setStartWidth(from->startWidth());
    to->setEndWidth(from->endWidth());
    to->setBulge(from->bulge());
    to->setTangent(from->tangent());
    to->setVertexIdentifier(from->vertexIdentifier());
    return copy;
}

} // namespace

// ---- Curve fitting --------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dPolylineImp::curveFit(bool fitThroughSplinePoints)
{
    (void)assertWriteEnabled(true, true);
    // A fresh fit starts by straightening the polyline. When called from splineFit this is
    // skipped, as the sampled points just made are the input.
    if (!fitThroughSplinePoints)
        (void)straighten(true);
    const bool resident = !objectId().isNull();
    const bool closed = isClosed();

    // The four lists share one index: entry i of each belongs to the same vertex. The accesses
    // stay here until the end because the last loop still writes through them.
    std::vector<std::unique_ptr<KtDb2dVertexAccess>> selected;
    std::vector<KtGePoint2d> points;
    std::vector<bool> tangentUsed;
    std::vector<KtGeVector2d> tangents;
    int distinct = 0;
    {
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        for (it->start(); !it->done(); it->step()) {
            auto vertex = std::make_unique<KtDb2dVertexAccess>(*it, resident, KtDb::kForWrite);
            if (!vertex->get())
                continue;
            const KtDb2dVertexImp *imp = vertex->imp();
            // After a spline fit the chain also holds the control frame; only the samples may take
            // part in the fit.
            if (fitThroughSplinePoints && imp->vertexType() != KtDb::kSplineFitVertex2d)
                continue;
            const KtGePoint2d p(imp->rawPosition().x, imp->rawPosition().y);
            // Only direct neighbours are compared, so the run A, B, A counts as three and the run
            // A, A, B as two.
            if (points.empty() || !p.isEqualTo(points.back()))
                ++distinct;
            points.push_back(p);
            tangentUsed.push_back(imp->isTangentUsed());
            // The stored tangent is an angle in radians. The zero vector marks a tangent that is
            // still to be worked out.
            tangents.push_back(imp->isTangentUsed() ? KtGeVector2d(std::cos(imp->tangent()),
                                                                   std::sin(imp->tangent()))
                                                    : KtGeVector2d(0.0, 0.0));
            selected.push_back(std::move(vertex));
        }
    }
    // The flag is set before the count is tested, so a polyline with two distinct points or fewer
    // is marked as fitted although no arcs are added.
    setPolylineFlags(polylineFlags() | kCurveFit);
    if (distinct <= 2)
        return Tavo::eOk;
    recordGraphicsModified(true);

    int n = static_cast<int>(points.size());
    // The sine of the turn at points[i - 1], kept at index i.
    std::vector<double> turnSines(n, 0.0);
    for (int i = 0; i < n; ++i) {
        // In an open chain no turn ends at the first two points, so their entries stay 0. A closed
        // chain wraps: with five points, index 0 holds the turn at point 4.
        if (i < 2 && !closed)
            continue;
        const int a = i == 0 ? n - 1 : i - 1;
        const int b = i - 2 < 0 ? i - 2 + n : i - 2;
        const KtGeVector2d d1 = points[a] - points[b];
        const KtGeVector2d d2 = points[i] - points[a];
        // Coincident neighbours have no direction to normalise; their entry stays 0.
        if (d1.isZeroLength() || d2.isZeroLength())
            continue;
        turnSines[i] = std::fabs(poly2dCrossProduct2dVec(d1.normal(), d2.normal()));
    }

    for (int j = 0; j < n; ++j) {
        // A tangent given on the vertex itself is kept as it is.
        if (tangentUsed[j])
            continue;
        KtGeVector2d prev(0.0, 0.0);
        KtGeVector2d next(0.0, 0.0);
        if (j > 0 || closed)
            prev = points[j] - points[j == 0 ? n - 1 : j - 1];
        if (j < n - 1 || closed)
            next = points[j == n - 1 ? 0 : j + 1] - points[j];
        double lp = prev.length();
        double ln = next.length();
        if (lp <= 1e-300)
            lp = 0.0;
        if (ln <= 1e-300)
            ln = 0.0;
        const KtGeVector2d up = lp > 0.0 ? prev / lp : prev;
        const KtGeVector2d un = ln > 0.0 ? next / ln : next;
        KtGeVector2d &tangent = tangents[j];
        if (std::fabs(lp) > kPoly2dFitZero && std::fabs(ln) > kPoly2dFitZero) {
            // As the turns are stored one index late, wA is the turn at the next point and wB the
            // turn at the previous one.
            double wA = turnSines[(j + 2) % n];
            double wB = turnSines[j];
            // With no turn at either neighbour the weights say nothing, so the tangent at j comes
            // from the circle through j - 1, j and j + 1.
            if (std::fabs(wA) <= kPoly2dFitZero && std::fabs(wB) <= kPoly2dFitZero) {
                poly2dFindCircumscribedCircleTg(points, closed, j == 0 ? n - 1 : j - 1, 1, tangent,
                                                1);
                continue;
            }
            // A single zero weight is raised to 1, so neither direction drops out of the sum.
            if (std::fabs(wA) <= kPoly2dFitZero)
                wA = 1.0;
            if (std::fabs(wB) <= kPoly2dFitZero)
                wB = 1.0;
            // Each direction is weighted with the length of the other segment, so the nearer
            // neighbour counts more. With lengths 1 before and 3 after and equal turns, the
            // incoming direction weighs three times the outgoing one.
            tangent = un * (lp * wB) + up * (ln * wA);
        } else if (std::fabs(lp) > kPoly2dFitZero) {
            // No usable segment follows, as at the end of an open chain, so the circle is taken
            // through the points before j.
            poly2dFindCircumscribedCircleTg(points, closed, j, -1, tangent, 0);
        } else if (std::fabs(ln) > kPoly2dFitZero) {
            poly2dFindCircumscribedCircleTg(points, closed, j, 1, tangent, 0);
        }
    }

    // Repeating the first point lets the loop below treat the closing segment like the others.
    // selected needs no extra entry, since only the start vertex of a segment is read from it.
    if (closed) {
        points.push_back(points.front());
        tangents.push_back(tangents.front());
        ++n;
    }

    for (int i = 0; i + 1 < n; ++i) {
        Poly2dBiarc arc;
        double k0 = 0.0;
        double k1 = 0.0;
        if (!poly2dBiarc(points[i], points[i + 1], tangents[i], tangents[i + 1], arc, k0, k1))
            continue;
        KtDb2dVertex *vertex = selected[i]->get();
        KtDb2dVertexImp *imp = selected[i]->imp();
        // A bulge is the tangent of a quarter of the included angle, negative for a clockwise arc.
        // An arc of 60 degrees with k0 > 0 gives about -0.268.
        double b0 = std::tan(arc.theta0 / 4.0);
        if (k0 > 0.0)
            b0 = -b0;
        double b1 = std::tan(arc.theta1 / 4.0);
        if (!(k1 > 0.0))
            b1 = -b1;
        // Widths change in proportion to arc length.
        const double sw = imp->startWidth();
        // Both widths must be read before setEndWidth below overwrites the end width, which the
        // second arc still needs.
        const double ew = imp->endWidth();
        const double l0 = arc.r0 * arc.theta0;
        const double l1 = arc.r1 * arc.theta1;
        // With widths 0 and 1 and arc lengths 1 and 3, the width at the junction is 0.25. The
        // first arc ends with it and the second starts with it, so the outline has no step.
        const double m = (l0 + l1) != 0.0 ? sw + (ew - sw) * l0 / (l0 + l1) : sw;
        imp->setEndWidth(m);
        imp->setBulge(b0);

        KtDb2dVertex *junction = poly2dCopyVertex(vertex);
        KtDb2dVertexImp *junctionImp = poly2dFitImp(junction);
        junctionImp->setRawPosition(KtGePoint3d(arc.junction.x, arc.junction.y, m_elevation));
        // This type marks the vertex as generated, which lets splineFit pick it out and erase it
        // later.
        junctionImp->setVertexType(KtDb::kCurveFitVertex2d);
        junctionImp->setStartWidth(m);
        junctionImp->setEndWidth(ew);
        junctionImp->setBulge(b1);
        (void)insertVertexAt(vertex, junction);
        // In a polyline without an id the inserted pointer remains in use by the chain, so it must
        // be neither closed nor deleted here.
        if (!resident)
            continue;
        // A null id shows that the insertion did not take the junction, so it is still owned here;
        // otherwise it is an open database object and has to be closed.
        if (junction->objectId().isNull())
            delete junction;
        else
            (void)junction->close();
    }
    return Tavo::eOk;
}

// ---- Spline fitting -------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dPolylineImp::splineFit(KtDb::Poly2dType splineType, short splineSegs)
{
    // The degree is settled before anything is opened or changed, so an unsupported type leaves
    // the polyline untouched.
    int degree = 0;
    if (splineType == KtDb::kQuadSplinePoly2d)
        degree = 2;
    else if (splineType == KtDb::kCubicSplinePoly2d)
        degree = 3;
    else
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    const bool resident = !objectId().isNull();
    const bool closed = isClosed();
    // Only the size of splineSegs sets the number of samples per span; its sign is looked at again
    // at the end.
    const int segments = std::abs(static_cast<int>(splineSegs));

    std::unique_ptr<KtDb2dVertexAccess> first;
    std::vector<KtDbObjectId> generatedIds;
    std::vector<KtDb2dVertex *> generated;
    KtArray<KtGePoint2d> control;
    double sw = 0.0;
    double ew = 0.0;
    {
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        for (it->start(); !it->done(); it->step()) {
            auto vertex = std::make_unique<KtDb2dVertexAccess>(*it, resident, KtDb::kForWrite);
            if (!vertex->get())
                continue;
            KtDb2dVertexImp *imp = vertex->imp();
            const KtDb::Vertex2dType type = imp->vertexType();
            // Vertices from an earlier fit are only collected here and erased after the walk, so
            // the chain does not change under the iterator.
            if (type == KtDb::kSplineFitVertex2d || type == KtDb::kCurveFitVertex2d) {
                if (resident)
                    generatedIds.push_back(vertex->get()->objectId());
                else
                    generated.push_back(vertex->get());
                continue;
            }
            // The start width is that of the first control vertex. The end width is overwritten by
            // each later one, so that of the last remains; widths in between have no effect on the
            // samples.
            if (control.isEmpty())
                sw = imp->startWidth();
            else
                ew = imp->endWidth();
            imp->setBulge(0.0);
            imp->setVertexType(KtDb::kSplineCtlVertex2d);
            control.append(KtGePoint2d(imp->rawPosition().x, imp->rawPosition().y));
            // The first vertex stays open: the samples go in right after it.
            if (!first)
                first = std::move(vertex);
        }
    }
    ktdbEraseChainVertices(*this, generatedIds, generated);

    int m = control.length();
    if (m < 3) {
        // The first vertex is still open for write and is released before straighten goes to work
        // on the chain.
        first.reset();
        (void)straighten(true);
        return Tavo::eNotApplicable;
    }
    recordGraphicsModified(true);

    KtArray<double> knotValues;
    KtArray<double> params;
    if (!closed) {
        // As m is at least 3, this holds only for three points with degree 3. The frame A, B, C
        // becomes A, B, B, C.
        if (m == degree) {
            // Three points and a cubic: the doubled middle point makes a Bezier curve.
            const KtGePoint2d middle = control[1];
            control.insertAt(2, middle);
            ++m;
        }
        // The end knots are repeated degree + 1 times, so the curve starts and ends on the outer
        // control points. Five points with degree 2 give three spans and the knots 0, 0, 0, 1/3,
        // 2/3, 1, 1, 1.
        const int spans = m - degree;
        for (int j = 0; j <= degree; ++j)
            knotValues.append(0.0);
        for (int j = 1; j < spans; ++j)
            knotValues.append(static_cast<double>(j) / spans);
        for (int j = 0; j <= degree; ++j)
            knotValues.append(1.0);
        // One sample more than the steps, so that the end point is included: three spans of 8 give
        // 25. With zero segments a single sample remains, which the test in the loop keeps from
        // dividing by zero.
        const int samples = segments * spans + 1;
        for (int k = 0; k < samples; ++k)
            params.append(samples > 1 ? static_cast<double>(k) / (samples - 1) : 0.0);
    } else {
        const int total = m + 1 + 2 * degree;
        // Repeating the first control points at the end closes the curve smoothly. The copy is
        // made before append, which may move the array's storage.
        for (int j = 0; j < degree; ++j) {
            const KtGePoint2d again = control[j];
            control.append(again);
        }
        for (int j = 0; j < total; ++j)
            knotValues.append(static_cast<double>(j) / total);
        // The curve runs over the m spans from knot degree to knot m + degree; the last sample
        // stops one step short of the start it closes on.
        const int samples = m * segments;
        // With four points, degree 2 and 8 segments there are 9 intervals: 32 samples run from 2/9
        // to 47/72, one step short of 6/9.
        const double from = static_cast<double>(degree) / total;
        const double span = 1.0 / total;
        for (int k = 0; k < samples; ++k)
            params.append(from + span * static_cast<double>(k) / segments);
    }

    std::uint16_t flags = polylineFlags();
    // The flag for curve fitting is cleared here; curveFit sets it again if it runs at the end.
    flags = static_cast<std::uint16_t>((flags | kSplineFit) & ~kCurveFit);
    setPolylineFlags(flags);
    setCurveType(degree == 2 ? 5 : 6);

    const KtGeKnotVector knots(knotValues, kPoly2dKnotTol);
    // The last argument is false for closed polylines too, because the repeated control points
    // already close the curve.
    const KtGeNurbCurve2d curve(degree, knots, control, false);
    std::vector<KtGePoint2d> samples;
    samples.reserve(static_cast<std::size_t>(params.length()));
    for (int k = 0; k < params.length(); ++k)
        samples.push_back(curve.evalPoint(params[k]));

    double total = 0.0;
    for (std::size_t k = 1; k < samples.size(); ++k)
        total += samples[k].distanceTo(samples[k - 1]);
    // Width gained per unit of length along the samples. If all samples coincide the length is 0
    // and the start width is used throughout.
    const double slope = total > 0.0 ? (ew - sw) / total : 0.0;

    auto *self = static_cast<KtDb2dPolyline *>(facade());
    KtArray<KtDbEntity *> vertices;
    double along = 0.0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        // The end width of one sample is the start width of the next. With widths 0 and 2 over a
        // length of 10, a sample at 4 followed by one at 5 gets 0.8 and 1.0. The last one has
        // nothing after it and keeps one width.
        const double next =
                k + 1 < samples.size() ? along + samples[k + 1].distanceTo(samples[k]) : along;
        auto *vertex = new KtDb2dVertex;
        (void)vertex->setPropertiesFrom(self, false);
        KtDb2dVertexImp *imp = poly2dFitImp(vertex);
        imp->setRawPosition(KtGePoint3d(samples[k].x, samples[k].y, m_elevation));
        imp->setStartWidth(sw + slope * along);
        imp->setEndWidth(sw + slope * next);
        imp->setVertexType(KtDb::kSplineFitVertex2d);
        vertices.append(vertex);
        along = next;
    }
    (void)insertAt(first ? first->get() : nullptr, vertices);
    // As in curveFit, only a resident polyline needs this: vertices without an id were not taken
    // and are deleted, the others are closed.
    if (resident) {
        for (int k = 0; k < vertices.length(); ++k) {
            if (vertices[k]->objectId().isNull())
                delete vertices[k];
            else
                (void)vertices[k]->close();
        }
    }
    // Must be released before curveFit, which opens the vertices for write again.
    first.reset();

    // A negative segment count asks for arcs through the samples instead of straight pieces.
    if (splineSegs < 0)
        (void)curveFit(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::splineFit()
{
    KtDbDatabase *db = database();
    // A polyline outside a database takes the settings of the working database, if there is one.
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    KtDb::Poly2dType type = KtDb::kSimplePoly2d;
    // The values 5 and 6 are the same codes the other splineFit stores as the curve type; anything
    // else is refused before the polyline is touched.
    switch (db->splinetype()) {
    case 5:
        type = KtDb::kQuadSplinePoly2d;
        break;
    case 6:
        type = KtDb::kCubicSplinePoly2d;
        break;
    default:
        return Tavo::eInvalidInput;
    }
    // The segment count is passed on with its sign, so a negative setting leads to the curve fit
    // as well.
    return splineFit(type, db->splinesegs());
}
