// Cutting, reversing and measuring 2D polylines, the spline of a control polygon and the arc of
// a bulged segment.

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineCurves.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolylineImp.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeTol.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// One tolerance serves parameters, bulges, widths' cut fractions and chord lengths alike, so
// changing it shifts both where a cut snaps to a vertex and when a segment counts as straight.
constexpr double kPl2dEditTol = 1e-10;

KtDb2dVertexImp *pl2dEditVertexImp(const KtDb2dVertex *vertex)
{
    // The casts are unchecked and drop const, so a caller that holds a vertex or polyline just for
    // reading must keep the result in a pointer to const itself.
    return static_cast<KtDb2dVertexImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDb2dVertex *>(vertex)));
}

KtDb2dPolylineImp *pl2dEditImp(const KtDb2dPolyline *polyline)
{
    return static_cast<KtDb2dPolylineImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDb2dPolyline *>(polyline)));
}

/// The drawn vertices of a chain (every one but the spline control vertices), opened by id in
/// the given mode for a resident polyline and closed again when this goes, or taken from the
/// chain of one in memory.
class Pl2dEditVertices
{
public:
    Pl2dEditVertices() = default;
    // A copy would hold the same opened vertices, and both destructors would close them.
    Pl2dEditVertices(const Pl2dEditVertices &) = delete;
    Pl2dEditVertices &operator=(const Pl2dEditVertices &) = delete;

    ~Pl2dEditVertices()
    {
        // Vertices of an in-memory chain are not in m_opened, so they are left as they were.
        for (KtDb2dVertex *vertex : m_opened)
            (void)vertex->close();
    }

    /// A vertex that does not open answers that open's status.
    Tavo::ErrorStatus collect(const KtDb2dPolylineImp &imp, KtDb::OpenMode mode)
    {
        std::unique_ptr<KtDbObjectIterator> it(imp.vertexIterator(true));
        if (!it)
            return Tavo::eNullIterator;
        // A null object id marks a polyline outside any database; its vertices are reached
        // directly through the iterator instead of being opened by id.
        const bool resident = !imp.objectId().isNull();
        for (it->start(); !it->done(); it->step()) {
            KtDb2dVertex *vertex = nullptr;
            if (resident) {
                // Vertices opened before a failure are already in m_opened and get closed by the
                // destructor, but m_vertices is then incomplete, so callers drop the result on any
                // status other than eOk.
                const Tavo::ErrorStatus es = imp.openVertex(vertex, it->objectId(), mode, false);
                if (es != Tavo::eOk)
                    return es;
                // A control vertex is closed right here because it does not enter m_opened, and
                // the destructor would miss it.
                if (pl2dEditVertexImp(vertex)->vertexType() == KtDb::kSplineCtlVertex2d) {
                    (void)vertex->close();
                    continue;
                }
                m_opened.push_back(vertex);
            } else {
                vertex = KtDb2dVertex::cast(it->entity());
                if (!vertex || pl2dEditVertexImp(vertex)->vertexType() == KtDb::kSplineCtlVertex2d)
                    continue;
            }
            m_vertices.append(vertex);
        }
        return Tavo::eOk;
    }

    // For a resident polyline these pointers are open just as long as this object lives, so it has
    // to outlast their use.
    const KtArray<KtDb2dVertex *> &vertices() const { return m_vertices; }

private:
    KtArray<KtDb2dVertex *> m_vertices;
    std::vector<KtDb2dVertex *> m_opened;
};

/// A copy outside any database of a vertex: its data and entity properties, as a simple vertex.
KtDb2dVertex *pl2dEditCloneVertex(const KtDb2dVertex *source)
{
    const KtDb2dVertexImp *from = pl2dEditVertexImp(source);
    auto *vertex = new KtDb2dVertex(from->rawPosition(), from->bulge(), from->startWidth(),
                                    from->endWidth());
    KtDb2dVertexImp *to = pl2dEditVertexImp(vertex);
    to->setTangent(from->tangent());
    // The identifier travels with the copy, so vertices of a split piece carry the identifiers of
    // their sources.
    to->setVertexIdentifier(from->vertexIdentifier());
    // A simple vertex keeps only its tangent flag.
    to->setVertexFlags(from->vertexFlags() & KtDbVertexImp::kTangentUsed);
    (void)vertex->setPropertiesFrom(source);
    return vertex;
}

/// The bulge of the part of a segment of bulge between two fractions of its included angle.
double pl2dEditCutBulge(double bulge, double from, double to)
{
    if (bulge == 0.0)
        return 0.0;
    // A bulge is the tangent of a quarter of the included angle, so atan(bulge) scales linearly
    // with the part kept. Half of a semicircle, bulge 1, gives tan(0.5 * 45 degrees) = 0.4142, the
    // bulge of a quarter circle.
    return std::tan((to - from) * std::atan(bulge));
}

/// The point of polyline at param in the coordinates of its plane.
KtGePoint3d pl2dEditPlanePointAt(const KtDb2dPolyline *polyline, double param,
                                 const KtGeMatrix3d &toPlane)
{
    // getPointAtParam works in world coordinates while vertices store plane coordinates, hence the
    // transform before the point can go into setRawPosition.
    KtGePoint3d point;
    (void)polyline->getPointAtParam(param, point);
    point.transformBy(toPlane);
    return point;
}

/// The piece from parameter start to end (end up to twice round a closed polyline), reversed
/// when asked; made closed when it ends where it starts.
bool pl2dEditBuildPiece(const KtDb2dPolyline *polyline, const KtArray<KtDb2dVertex *> &vertices,
                        double start, double end, bool reversed, KtDb2dPolyline *&piece)
{
    // Needs at least one vertex and start below end. The piece is a head vertex for the first,
    // perhaps partial, segment, then the whole segments, then a cut segment if end falls inside
    // one, and a tail vertex that just marks the end point.
    const int n = vertices.length();
    const KtDb2dPolylineImp *sourceImp = pl2dEditImp(polyline);
    // The unique_ptr owns the piece until release() hands it to the caller at the end.
    auto result = std::make_unique<KtDb2dPolyline>();
    (void)result->setPropertiesFrom(polyline);
    KtDb2dPolylineImp *resultImp = pl2dEditImp(result.get());
    resultImp->setDefaultStartWidth(sourceImp->defaultStartWidth());
    resultImp->setDefaultEndWidth(sourceImp->defaultEndWidth());
    resultImp->setEDThickness(sourceImp->getEDThickness());
    resultImp->setNormalVector(sourceImp->getNormalVector());
    resultImp->setElevation(sourceImp->elevation());
    resultImp->setLinetypeGeneration(sourceImp->isLinetypeGenerationOn());

    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(sourceImp->getNormalVector());
    auto append = [&](KtDb2dVertex *vertex) { (void)resultImp->appendVertex(vertex); };
    // The modulo carries a piece across the seam of a closed polyline: with 4 vertices, start 3
    // and end 5 use vertices 3, 0 and 1.
    auto at = [&](int index) { return vertices[index % n]; };

    // The first vertex starts the piece part of the way into its segment.
    const int first = static_cast<int>(std::floor(start));
    // s and firstEnd bound the kept part of the first segment. From 1.25 to 1.75 they are 0.25 and
    // 0.75; from 1.25 to 3 they are 0.25 and 1, because the segment is kept to its end.
    const double s = start - first;
    const double firstEnd = end - first <= 1.0 ? end - first : 1.0;
    KtDb2dVertex *head = pl2dEditCloneVertex(at(first));
    KtDb2dVertexImp *headImp = pl2dEditVertexImp(head);
    {
        // Both original widths are read before either is set, since each new width is interpolated
        // from the pair. Widths 0 and 4 cut at 0.25 and 0.75 become 1 and 3.
        const double sw = headImp->startWidth();
        const double ew = headImp->endWidth();
        headImp->setStartWidth(sw + (ew - sw) * s);
        headImp->setEndWidth(sw + (ew - sw) * firstEnd);
        headImp->setBulge(pl2dEditCutBulge(headImp->bulge(), s, firstEnd));
        // A start on a vertex keeps the stored position exactly instead of one recomputed from the
        // curve.
        if (s > kPl2dEditTol)
            headImp->setRawPosition(pl2dEditPlanePointAt(polyline, start, toPlane));
    }
    append(head);

    int j = first + 1;
    // Takes the start vertex of each segment that lies wholly before end, with the second test
    // accepting one that ends at end within the tolerance. From 0.5 to 3 this adds vertices 1 and
    // 2 and stops at j = 3; from 0.5 to 2.5 it adds vertex 1 and stops at j = 2.
    while (end - j > 1.0 || std::fabs(end - j - 1.0) <= kPl2dEditTol) {
        append(pl2dEditCloneVertex(at(j)));
        ++j;
    }

    const double d = end - j;
    // A piece that crossed the seam has end above n, and getPointAtParam needs it back in the
    // polyline's own range: 5.5 with 4 vertices becomes 1.5.
    const double endParam = end > n ? end - n : end;
    // Either the piece ends inside its first segment (0.25 to 0.75 leaves j = 1 and d = -0.25), or
    // it ends on vertex j. In both cases the last segment is already in place and just its end
    // point is wanted.
    if (end < j || std::fabs(d) <= kPl2dEditTol) {
        KtDb2dVertex *tail = pl2dEditCloneVertex(at(j));
        KtDb2dVertexImp *tailImp = pl2dEditVertexImp(tail);
        // The copy still holds the shape of the segment that follows it in the source, which is
        // not part of the piece.
        tailImp->setBulge(0.0);
        tailImp->setStartWidth(0.0);
        tailImp->setEndWidth(0.0);
        if (std::fabs(d) > kPl2dEditTol)
            tailImp->setRawPosition(pl2dEditPlanePointAt(polyline, endParam, toPlane));
        append(tail);
    } else {
        const double fraction = end - std::floor(end);
        // Vertex j begins the last, partial segment: its position and start width stay, while end
        // width and bulge shrink to the fraction kept.
        KtDb2dVertex *cut = pl2dEditCloneVertex(at(j));
        KtDb2dVertexImp *cutImp = pl2dEditVertexImp(cut);
        const double sw = cutImp->startWidth();
        cutImp->setEndWidth(sw + (cutImp->endWidth() - sw) * fraction);
        cutImp->setBulge(pl2dEditCutBulge(cutImp->bulge(), 0.0, fraction));
        append(cut);
        // The copy of the vertex after the cut lends its properties to the tail and is then moved
        // back to the cut point.
        KtDb2dVertex *tail = pl2dEditCloneVertex(at(j + 1));
        KtDb2dVertexImp *tailImp = pl2dEditVertexImp(tail);
        tailImp->setBulge(0.0);
        tailImp->setStartWidth(0.0);
        tailImp->setEndWidth(0.0);
        tailImp->setRawPosition(pl2dEditPlanePointAt(polyline, endParam, toPlane));
        append(tail);
    }

    if (reversed)
        (void)Reverse2dPoly(result.get());

    // A piece all the way round has a first and a last vertex at the same point, and so has one
    // whose curve happens to return to its start; both get the closed flag.
    KtGePoint3d startPoint;
    KtGePoint3d endPoint;
    if (result->getStartPoint(startPoint) == Tavo::eOk && result->getEndPoint(endPoint) == Tavo::eOk
        && startPoint.isEqualTo(endPoint))
        resultImp->makeClosed();
    piece = result.release();
    return true;
}

} // namespace

// Returns false and leaves piece untouched for a null polyline, no vertices, equal parameters or
// ones out of range. On success the caller owns the new piece.
bool getSub2dPolyline(const KtDb2dPolyline *polyline, const KtArray<KtDb2dVertex *> &vertices,
                      double from, double to, KtDb2dPolyline *&piece)
{
    if (!polyline || vertices.isEmpty() || std::fabs(to - from) <= kPl2dEditTol)
        return false;
    const int n = vertices.length();
    const bool closed = polyline->isClosed();
    // On a closed polyline the closing segment adds one parameter unit, and n is the same point as
    // 0.
    const double last = closed ? n : n - 1;
    if (from < 0.0 || to < 0.0 || from > last + kPl2dEditTol || to > last + kPl2dEditTol)
        return false;
    from = std::min(std::max(from, 0.0), last);
    to = std::min(std::max(to, 0.0), last);

    double start = from;
    double end = to;
    // A descending range on an open polyline is cut ascending and then turned round. On a closed
    // one it runs forward through the seam instead: with 4 vertices, 3.5 to 1 becomes 3.5 to 5.
    // Starting at n is the same as starting at 0, so there the range needs no wrap.
    if (to < from) {
        if (!closed) {
            start = to;
            end = from;
        } else if (std::fabs(from - n) <= kPl2dEditTol) {
            start = 0.0;
        } else {
            end = n + to;
        }
    }

    return pl2dEditBuildPiece(polyline, vertices, start, end, to < from && !closed, piece);
}

bool Reverse2dPoly(KtDb2dPolyline *polyline)
{
    if (!polyline)
        return true;
    Pl2dEditVertices drawn;
    // The vertices are collected before anything is changed, so one that does not open leaves the
    // polyline as it was.
    if (drawn.collect(*pl2dEditImp(polyline), KtDb::kForWrite) != Tavo::eOk)
        return true;
    const KtArray<KtDb2dVertex *> &vertices = drawn.vertices();
    const int n = vertices.length();
    if (n == 0)
        return true;

    // The vertex objects keep their place in the chain and exchange their data. The old values are
    // saved first because the loop overwrites vertices that later steps still need as sources.
    struct Before
    {
        KtGePoint3d position;
        double bulge, startWidth, endWidth;
    };

    std::vector<Before> before;
    before.reserve(n);
    for (int i = 0; i < n; ++i) {
        const KtDb2dVertexImp *imp = pl2dEditVertexImp(vertices[i]);
        before.push_back({imp->rawPosition(), imp->bulge(), imp->startWidth(), imp->endWidth()});
    }
    // Vertex j takes the point of n-1-j and the segment that ended there, walked backwards.
    for (int j = 0; j < n; ++j) {
        // With n = 4, vertices 0, 1 and 2 take segments 2, 1 and 0, and vertex 3 takes segment 3,
        // the closing one. There n - 2 - j is -1, which % leaves negative, so n is added before
        // the second %.
        const Before &segment = before[((n - 2 - j) % n + n) % n];
        KtDb2dVertexImp *imp = pl2dEditVertexImp(vertices[j]);
        imp->setRawPosition(before[n - 1 - j].position);
        // Walked backwards, an arc bends to the other side and its width runs from the old end to
        // the old start.
        imp->setBulge(-segment.bulge);
        imp->setStartWidth(segment.endWidth);
        imp->setEndWidth(segment.startWidth);
    }
    return true;
}

// Split and area.

Tavo::ErrorStatus KtDb2dPolylineImp::getSplitCurves(const KtArray<double> &params,
                                                    KtArray<void *> &curves) const
{
    assertReadEnabled();
    // The first parameter is read further down for a closed polyline, so an empty list cannot go
    // on.
    if (params.isEmpty())
        return Tavo::eInvalidInput;
    double endParam = 0.0;
    Tavo::ErrorStatus es = getEndParam(endParam);
    if (es != Tavo::eOk)
        return es;
    Pl2dEditVertices drawn;
    es = drawn.collect(*this, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;

    // An open polyline is cut from 0 through the parameters, in the order given, to its end. A
    // closed one starts and finishes at the first parameter, so its last piece crosses the seam: 1
    // and 3 on 4 vertices give 1 to 3 and 3 to 5.
    std::vector<double> cuts;
    const bool closed = isClosed();
    if (!closed)
        cuts.push_back(0.0);
    for (int i = 0; i < params.length(); ++i)
        cuts.push_back(params[i]);
    cuts.push_back(closed ? params.first() : endParam);

    const auto *self = static_cast<const KtDb2dPolyline *>(facade());
    // curves may already hold entries of the caller, so new pieces are recognised by growth and
    // not by a non-empty array.
    const int piecesBefore = curves.length();
    double previous = cuts.front();
    if (previous < -kPl2dEditTol || previous > endParam + kPl2dEditTol)
        return Tavo::eInvalidInput;
    for (std::size_t i = 1; i < cuts.size(); ++i) {
        const double cut = cuts[i];
        if (cut < -kPl2dEditTol || cut > endParam + kPl2dEditTol)
            return Tavo::eInvalidInput;
        // Skips repeated parameters, and a cut at either end of an open polyline, which would give
        // a piece of no length.
        if (std::fabs(cut - previous) <= kPl2dEditTol)
            continue;
        KtDb2dPolyline *piece = nullptr;
        if (getSub2dPolyline(self, drawn.vertices(), previous, cut, piece))
            curves.append(piece);
        previous = cut;
    }
    // Cut at a single place, a closed polyline opens there into one piece all the way round.
    if (closed && curves.length() == piecesBefore) {
        KtDb2dPolyline *piece = nullptr;
        const double at = std::min(std::max(previous, 0.0), endParam);
        // The end parameter is the same place as 0, and starting from 0 keeps the far end of the
        // range at one turn. With 4 vertices and a cut at 2 the piece runs from 2 to 6 over
        // vertices 2, 3, 0, 1 and back to 2. getSub2dPolyline cannot do this, as it refuses equal
        // parameters.
        const double start = at >= endParam - kPl2dEditTol ? 0.0 : at;
        if (pl2dEditBuildPiece(self, drawn.vertices(), start, start + drawn.vertices().length(),
                               false, piece))
            curves.append(piece);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getSplitCurves(const KtArray<KtGePoint3d> &points,
                                                    KtArray<void *> &curves) const
{
    assertReadEnabled();
    return splitAtPointParams(points, curves);
}

// Works on the stored plane coordinates and ignores height. An open polyline is measured as if a
// straight line joined its ends, because the fan of triangles closes on the first vertex by
// itself.
double KtDb2dPolylineImp::GetSignArea() const
{
    assertReadEnabled();
    Pl2dEditVertices drawn;
    if (drawn.collect(*this, KtDb::kForRead) != Tavo::eOk)
        return 0.0;
    const KtArray<KtDb2dVertex *> &vertices = drawn.vertices();
    const int n = vertices.length();
    // Two vertices are enough, since two arcs between them can enclose an area without any
    // triangle.
    if (n < 2)
        return 0.0;
    const KtGeTol &tol = KtGeContext::gTol;
    auto planar = [&](int i) {
        const KtGePoint3d p = pl2dEditVertexImp(vertices[i])->rawPosition();
        return KtGePoint2d(p.x, p.y);
    };
    auto bulgeOf = [&](int i) { return pl2dEditVertexImp(vertices[i])->bulge(); };
    // A fan of triangles from the first vertex, plus the segments between each arc and its chord.
    const KtGePoint2d p0 = planar(0);
    double area = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const KtGePoint2d prev = planar(i);
        const KtGePoint2d cur = planar(i + 1);
        // For i = 0 the previous point is p0 itself and the triangle would be flat.
        if (i > 0)
            area += triangleArea(p0, prev, cur);
        const double bulge = bulgeOf(i);
        if (std::fabs(bulge) > kPl2dEditTol && !prev.isEqualTo(cur, tol))
            area += ktdbSignedArcArea(prev, cur, bulge);
    }
    const KtGePoint2d lastPoint = planar(n - 1);
    const double lastBulge = bulgeOf(n - 1);
    // The chord of the closing segment is already an edge of the last triangle, so just the part
    // between its arc and that chord is missing.
    if (isClosed() && std::fabs(lastBulge) > kPl2dEditTol && !lastPoint.isEqualTo(p0, tol))
        area += ktdbSignedArcArea(lastPoint, p0, lastBulge);
    return area;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getArea(double &area) const
{
    area = std::fabs(GetSignArea());
    return Tavo::eOk;
}

// Splines of control polygons.

Tavo::ErrorStatus getKnots(KtArray<double> &knots, int count, int degree, bool periodic)
{
    // Both forms give count + degree + 1 knots. Five points of degree 3 give 0 0 0 0 1 2 2 2 2,
    // where the repeated end knots make the curve start and finish at the end points; the periodic
    // form is evenly spaced with no repeats.
    knots.setLogicalLength(0);
    if (periodic) {
        for (int k = -degree; k <= count; ++k)
            knots.append(k);
        return Tavo::eOk;
    }
    for (int i = 0; i <= degree; ++i)
        knots.append(0.0);
    for (int k = 1; k <= count - degree - 1; ++k)
        knots.append(k);
    for (int i = 0; i <= degree; ++i)
        knots.append(count - degree);
    return Tavo::eOk;
}

// Changes the caller's points array when it doubles or wraps points. On success spline is a new
// object that the caller owns; on eInvalidInput it is not touched.
Tavo::ErrorStatus createSplineFromCtrlPoints(KtDbSpline *&spline, KtArray<KtGePoint3d> &points,
                                             bool closed, int degree)
{
    if (points.isEmpty() || degree < 1)
        return Tavo::eInvalidInput;
    // Two points can carry nothing but a straight line, whatever degree was asked for.
    if (points.length() == 2)
        degree = 1;
    // A cubic needs four control points, so A, B, C becomes A, B, B, C.
    if (degree == 3 && points.length() == 3) {
        const KtGePoint3d second = points[1]; // insertAt may move the storage
        points.insertAt(1, second);
    }
    // A single point, or too few for the degree, makes no curve.
    if (points.length() <= degree)
        return Tavo::eInvalidInput;
    if (closed && degree > 1) {
        // The periodic form repeats points from the start at the end: degree 3 adds points 1 and
        // 2. The knots are built after this because their number depends on the lengthened array.
        for (int i = 1; i < degree; ++i) {
            const KtGePoint3d wrapped = points[i];
            points.append(wrapped);
        }
    }
    KtArray<double> knots;
    (void)getKnots(knots, points.length(), degree, closed);
    spline = new KtDbSpline(degree, false, closed, closed, points, knots, KtArray<double>(), 0.0,
                            0.0);
    return Tavo::eOk;
}

// Arcs of bulged segments.

double pv_atan2(double y, double x)
{
    constexpr double kHalfPi = 1.57079632679489661923;
    constexpr double kPi = 3.14159265358979323846;
    const double tiny = 1e-300;
    // Keeps the division below away from a zero or vanishing x; when y vanishes too, the direction
    // is undefined and 0 is the answer.
    if (std::fabs(x) < tiny) {
        if (std::fabs(y) < tiny)
            return 0.0;
        return y > 0.0 ? kHalfPi : -kHalfPi;
    }
    // y / x would overflow.
    if (std::fabs(y) >= tiny && std::log10(std::fabs(y)) - std::log10(std::fabs(x)) > 300.0)
        return y > 0.0 ? kHalfPi : -kHalfPi;
    const double angle = std::atan(y / x);
    // atan covers just the right half plane, so a negative x needs half a turn more: y = 1, x = -1
    // gives -pi/4 + pi = 3pi/4.
    if (x < 0.0)
        return y >= 0.0 ? angle + kPi : angle - kPi;
    return angle;
}

// Returns 0 with the arc, 1 for a straight segment, -1 for coincident points and -2 for ends at
// different heights. The outputs are written only when the result is 0.
std::int16_t pv_bulge2arc(const double p0[3], const double p1[3], double b, double centre[3],
                          double &radius, double &startAngle, double &endAngle)
{
    if (std::fabs(b) <= kPl2dEditTol)
        return 1;
    if (std::fabs(p0[2]) > kPl2dEditTol) {
        // The heights are compared by ratio, so the tolerance grows with their size. If p1's
        // height is 0 the quotient is infinite and the ends count as different.
        if (std::fabs(p0[2] / p1[2] - 1.0) > kPl2dEditTol)
            return -2;
    } else if (std::fabs(p1[2]) > kPl2dEditTol) {
        return -2;
    }
    const double dx = p1[0] - p0[0];
    const double dy = p1[1] - p0[1];
    const double chord = std::hypot(dx, dy);
    if (chord <= kPl2dEditTol)
        return -1;
    radius = std::fabs((1.0 / b + b) * chord / 4.0);
    // k is the distance from chord midpoint to centre divided by the chord, so multiplying it by
    // dx and dy needs no normalising. For a semicircle the difference is 0 and rounding could make
    // it negative, hence the max.
    const double k = std::sqrt(std::max(0.0, radius * radius - chord * chord / 4.0)) / chord;
    const double mx = (p0[0] + p1[0]) * 0.5;
    const double my = (p0[1] + p1[1]) * 0.5;
    // The centre lies left of the direction p0 to p1 for a counter-clockwise arc under half a turn
    // or a clockwise one over it. From (1,0) to (0,1) with bulge 0.4142, radius is 1 and k 0.5,
    // which puts the centre at (0,0).
    if (b < -1.0 || (b > 0.0 && b < 1.0)) {
        centre[0] = mx - k * dy;
        centre[1] = my + k * dx;
    } else {
        centre[0] = mx + k * dy;
        centre[1] = my - k * dx;
    }
    centre[2] = (p0[2] + p1[2]) * 0.5;
    constexpr double kTwoPi = 6.28318530717958647692;
    double a0 = pv_atan2(p0[1] - centre[1], p0[0] - centre[0]);
    double a1 = pv_atan2(p1[1] - centre[1], p1[0] - centre[0]);
    if (a0 < 0.0)
        a0 += kTwoPi;
    if (a1 < 0.0)
        a1 += kTwoPi;
    // The angles describe a counter-clockwise arc, so a negative bulge swaps them. Both are in one
    // turn from 0, and the end is the smaller number when the arc crosses the X axis.
    startAngle = b > 0.0 ? a0 : a1;
    endAngle = b > 0.0 ? a1 : a0;
    return 0;
}
