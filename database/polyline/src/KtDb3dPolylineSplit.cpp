// The 3D polyline's pieces: split curves, sub-polylines and reversal, the orthogonal projection
// and the spline through its control frame.

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineCurves.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineImp.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDb3dPolylineVertexAccess.h"
#include "KtDbDatabase.h"
#include "KtDbObjectIterator.h"
#include "KtDbSpline.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Tolerance in curve parameter units, where 1.0 is the length of one segment whatever its size in
// space. Points are compared at the end of getSub3dPolyline with the library's own tolerance
// instead.
constexpr double kPoly3dSplitEps = 1e-10;

/// A simple vertex with every property of source, at source's position.
KtDb3dPolylineVertex *poly3dSplitVertexLike(const KtDb3dPolylineVertex &source)
{
    // The position goes in through the constructor; setPropertiesFrom then adds the entity
    // properties. The caller owns the new vertex until it is appended to a polyline.
    auto *vertex = new KtDb3dPolylineVertex(source.position());
    (void)vertex->setPropertiesFrom(&source, false);
    return vertex;
}

} // namespace

// Builds the part of source between two parameters. A parameter's whole part indexes drawn and its
// fraction runs along the segment that starts there, so drawn must hold the vertices in parameter
// order, without control vertices. From 0.5 to 3 the piece gets a new point at 0.5 and then
// vertices 1, 2 and 3. On false, piece is null; on true, the caller owns it.
bool getSub3dPolyline(const KtDb3dPolyline *source, const KtArray<KtDb3dPolylineVertex *> &drawn,
                      double t0, double t1, KtDb3dPolyline *&piece)
{
    piece = nullptr;
    const int m = drawn.length();
    if (!source || m == 0 || std::fabs(t0 - t1) <= kPoly3dSplitEps)
        return false;
    const bool closed = source->isClosed();
    // Parameters off the polyline (or not numbers) and missing vertices make no piece. A closed
    // polyline's piece may run once round, past its end parameter m.
    const double last = closed ? 2.0 * m : m - 1;
    for (const double t : {t0, t1}) {
        // Written as a negated range test because each comparison with NaN is false, which lands
        // it in the rejecting branch.
        if (!(t >= -kPoly3dSplitEps && t <= last + kPoly3dSplitEps))
            return false;
    }
    for (int i = 0; i < m; ++i) {
        if (!drawn[i])
            return false;
    }
    // The tolerance above lets through values such as -1e-11, whose floor is -1 and would index
    // before the first vertex, so both ends are clamped to the exact range.
    t0 = t0 < 0.0 ? 0.0 : (t0 > last ? last : t0);
    t1 = t1 < 0.0 ? 0.0 : (t1 > last ? last : t1);
    double s = t0;
    double e = t1;
    // Descending parameters mean two things. On a closed polyline the piece runs forward through
    // the closing segment: with m = 4, 3 to 1 becomes s = 3, e = 5 and yields vertices 3, 0, 1. On
    // an open one the ends are swapped here and the finished piece is reversed below.
    if (t0 > t1) {
        if (closed) {
            // Running on through the closing segment starts on the polyline itself.
            if (t0 > m + kPoly3dSplitEps)
                return false;
            // Parameter m is the same place as 0 on a closed polyline, so 4 to 1 with m = 4 is
            // simply 0 to 1 and needs no wrap.
            if (std::fabs(t0 - m) <= kPoly3dSplitEps) {
                s = 0.0;
                e = t1;
            } else {
                s = t0;
                e = m + t1;
            }
        } else {
            s = t1;
            e = t0;
        }
    }

    auto made = std::make_unique<KtDb3dPolyline>();
    (void)made->setPropertiesFrom(source, false);
    // Parameters past m belong to the second round and are folded back before the source is asked:
    // 4.5 with m = 4 is read at 0.5.
    auto pointAt = [&](double param) {
        KtGePoint3d point;
        (void)source->getPointAtParam(param > m ? param - m : param, point);
        return point;
    };

    const int k = static_cast<int>(std::floor(s));
    KtDb3dPolylineVertex *first = poly3dSplitVertexLike(*drawn[k % m]);
    // A start inside a segment keeps the properties of the vertex before it and takes just its
    // position from the curve.
    if (std::fabs(s - k) > kPoly3dSplitEps)
        (void)first->setPosition(pointAt(s));
    const KtGePoint3d p0 = first->position();
    (void)made->appendVertex(first);

    int h = k + 1;
    KtDb3dPolylineVertex *candidate = poly3dSplitVertexLike(*drawn[h % m]);
    // Candidate is the next vertex not yet appended. The loop hands it over while at least one
    // whole segment remains after it, so one candidate is left at the end and either branch below
    // must append it, or it would leak.
    while (e - h >= 1.0 - kPoly3dSplitEps) {
        (void)made->appendVertex(candidate);
        ++h;
        candidate = poly3dSplitVertexLike(*drawn[h % m]);
    }
    KtGePoint3d p1;
    // The piece ends in the segment leading to h, or on h itself. From 0.2 to 0.7, h is 1 and lies
    // past the end, so the candidate is moved back to 0.7; when e equals h it stays where it is.
    if (h > e || std::fabs(e - h) <= kPoly3dSplitEps) {
        if (std::fabs(e - h) > kPoly3dSplitEps)
            (void)candidate->setPosition(pointAt(e));
        p1 = candidate->position();
        (void)made->appendVertex(candidate);
    } else {
        (void)made->appendVertex(candidate);
        // Here e lies between h and h + 1, so h is a full vertex and one more is needed for the
        // end. From 0.5 to 2.5 the loop appends vertex 1, then vertex 2 goes in, then a copy of
        // vertex 3 moved to 2.5.
        KtDb3dPolylineVertex *last = poly3dSplitVertexLike(*drawn[(h + 1) % m]);
        (void)last->setPosition(pointAt(e));
        p1 = last->position();
        (void)made->appendVertex(last);
    }
    if (t0 > t1 && !closed)
        (void)Reverse3dPoly(made.get());
    // p0 and p1 were noted before any reversal, but swapping the ends does not change whether they
    // meet.
    if (p0.isEqualTo(p1, KtGeContext::gTol))
        (void)made->makeClosed();
    piece = made.release();
    return true;
}

// Turns the direction round by swapping positions alone: each vertex object keeps its place in the
// chain, its properties and its flags. Control vertices are left untouched. A null polyline counts
// as done.
bool Reverse3dPoly(KtDb3dPolyline *polyline)
{
    if (!polyline)
        return true;
    const bool resident = !polyline->objectId().isNull();
    // The swap works through pointers obtained from these accessors, so they must all live until
    // the loop below has finished.
    std::vector<std::unique_ptr<KtDb3dPolylineVertexAccess>> drawn;
    std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
    for (it->start(); !it->done(); it->step()) {
        auto vertex = std::make_unique<KtDb3dPolylineVertexAccess>(*it, resident, KtDb::kForWrite);
        if (vertex->get() && vertex->imp()->vertexType() != KtDb::kControlVertex3d)
            drawn.push_back(std::move(vertex));
    }
    const std::size_t count = drawn.size();
    // With five vertices, 0 swaps with 4 and 1 with 3; the middle one stays.
    for (std::size_t i = 0; i < count / 2; ++i) {
        KtDb3dPolylineVertexImp *a = drawn[i]->imp();
        KtDb3dPolylineVertexImp *b = drawn[count - 1 - i]->imp();
        const KtGePoint3d position = a->rawPosition();
        a->setRawPosition(b->rawPosition());
        b->setRawPosition(position);
    }
    return true;
}

// Cuts the polyline at the given parameters in the order given, without sorting them. An open
// polyline ending at 4 and cut at 1 and 2.5 gives 0 to 1, 1 to 2.5 and 2.5 to 4. A closed one has
// no natural ends: cut at 1 and 3 it gives 1 to 3 and 3 round to 1.
Tavo::ErrorStatus KtDb3dPolylineImp::getSplitCurves(const KtArray<double> &params,
                                                    KtArray<void *> &curves) const
{
    assertReadEnabled();
    if (params.isEmpty())
        return Tavo::eInvalidInput;
    double end = 0.0;
    if (getEndParam(end) != Tavo::eOk)
        end = 0.0;
    const bool resident = !objectId().isNull();
    // The drawn vertices stay open while the pieces are made.
    std::vector<std::unique_ptr<KtDb3dPolylineVertexAccess>> held;
    KtArray<KtDb3dPolylineVertex *> drawn;
    {
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        for (it->start(); !it->done(); it->step()) {
            auto vertex =
                    std::make_unique<KtDb3dPolylineVertexAccess>(*it, resident, KtDb::kForRead);
            if (!vertex->get() || vertex->imp()->vertexType() == KtDb::kControlVertex3d)
                continue;
            // The raw pointer is taken before the accessor is moved into held, which empties the
            // local variable.
            drawn.append(vertex->get());
            held.push_back(std::move(vertex));
        }
    }
    KtArray<double> cuts;
    if (!isClosed())
        cuts.append(0.0);
    cuts.append(params);
    if (isClosed())
        cuts.append(params[0]);
    else
        cuts.append(end);
    const auto *self = static_cast<const KtDb3dPolyline *>(facade());
    for (int i = 0; i < cuts.length(); ++i) {
        if (!(cuts[i] >= 0.0 && cuts[i] <= end))
            return Tavo::eInvalidInput;
        // The first cut is merely range-checked; a piece needs a cut before it.
        if (i == 0)
            continue;
        double to = cuts[i];
        // Equal neighbours bound nothing, as when an open polyline is cut at its own start, and
        // are skipped.
        if (std::fabs(to - cuts[i - 1]) <= kPoly3dSplitEps) {
            // A closed polyline cut at one place is one piece all the way round.
            if (!isClosed() || i + 1 != cuts.length())
                continue;
            // Adding the vertex count makes the full turn: a closed polyline of 4 vertices cut at
            // 1 runs from 1 to 5, which getSub3dPolyline accepts as its second round.
            to = cuts[i - 1] + drawn.length();
        }
        KtDb3dPolyline *piece = nullptr;
        if (getSub3dPolyline(self, drawn, cuts[i - 1], to, piece) && piece)
            curves.append(piece);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolylineImp::getSplitCurves(const KtArray<KtGePoint3d> &points,
                                                    KtArray<void *> &curves) const
{
    assertReadEnabled();
    return splitAtPointParams(points, curves);
}

// Projects the vertices onto the plane and returns a new simple 2D polyline, closed like this one.
// On the plane z = 5 with normal z, the vertex (1, 2, 9) becomes (1, 2) at elevation 5. projected
// is null when the vertices cannot be read.
Tavo::ErrorStatus KtDb3dPolylineImp::getOrthoProjectedCurve(const KtGePlane &plane,
                                                            KtDbCurve *&projected) const
{
    assertReadEnabled();
    projected = nullptr;
    KtArray<KtGePoint3d> points;
    const Tavo::ErrorStatus es = getPointsFromVertex(points, true);
    if (es != Tavo::eOk)
        return es;
    // The 2D polyline lies in the plane: its normal is the plane's, its elevation the plane's
    // height along that normal.
    const KtGeVector3d normal = plane.normal();
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(normal);
    KtArray<KtGePoint3d> planar;
    double elevation = 0.0;
    for (int i = 0; i < points.length(); ++i) {
        KtGePoint3d p = points[i].orthoProject(plane);
        p.transformBy(toPlane);
        // After projection all points share the same height along the normal, so the first one
        // gives the elevation.
        if (i == 0)
            elevation = p.z;
        planar.append(KtGePoint3d(p.x, p.y, 0.0));
    }
    auto *polyline = new KtDb2dPolyline(KtDb::kSimplePoly2d, planar, 0.0, isClosed());
    (void)polyline->setNormal(normal);
    (void)polyline->setElevation(elevation);
    projected = polyline;
    return Tavo::eOk;
}

// Makes a spline with the vertices as its control points: the control frame of a fitted polyline,
// or the plain vertices of an unfitted one. Generated fit vertices are passed over because they
// are results of the curve, not its frame.
Tavo::ErrorStatus KtDb3dPolylineImp::getSpline(KtDbSpline *&spline) const
{
    assertReadEnabled();
    spline = nullptr;
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (!it)
        return Tavo::eNullIterator;
    if (chain().count() == 0)
        return Tavo::eInvalidInput;
    const bool resident = !objectId().isNull();
    KtArray<KtGePoint3d> points;
    for (it->start(); !it->done(); it->step()) {
        KtDb3dPolylineVertexAccess vertex(*it, resident, KtDb::kForRead);
        if (vertex.status() != Tavo::eOk)
            return vertex.status();
        if (vertex.get() && vertex.imp()->vertexType() != KtDb::kFitVertex3d)
            points.append(vertex.imp()->rawPosition());
    }
    if (points.isEmpty())
        return Tavo::eInvalidInput;
    // The frame is closed by repeating its first point: A, B, C becomes A, B, C, A.
    if (isClosed())
        points.append(points[0]);
    // Cubic unless type 5, the quadratic B-spline, applies. A spline-fit polyline carries its own
    // type; otherwise the database's splinetype setting decides, and without a database the degree
    // stays 3.
    int degree = 3;
    if (polylineFlags() & kSplineFit) {
        if (curveType() == 5)
            degree = 2;
    } else if (database() && database()->splinetype() == 5) {
        degree = 2;
    }
    Tavo::ErrorStatus es = createSplineFromCtrlPoints(spline, points, isClosed(), degree);
    if (es != Tavo::eOk)
        return es;
    es = spline->setPropertiesFrom(static_cast<const KtDbEntity *>(facade()), false);
    if (es != Tavo::eOk) {
        // A spline without the polyline's properties is not handed out: it is deleted and the
        // pointer cleared, so the caller has nothing to free on this error.
        delete spline;
        spline = nullptr;
    }
    return es;
}
