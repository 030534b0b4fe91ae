// The 2D polyline's grips, grip moves, spline refit, object snaps and transforms.

#include "KtArray.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexAccess.h"
#include "KtDb2dVertexImp.h"
#include "KtDbCurveAuxi.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolylineTransfer.h"
#include "KtDbSystemInternals.h"
#include "KtGeKnotVector.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "KtRxModuleGlobal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace {

// The cast is unchecked, so callers must pass a vertex of this class that is not null.
KtDb2dVertexImp *poly2dGripVertexImp(KtDb2dVertex *vertex)
{
    return static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex));
}

/// What the grip operations read of one vertex of the chain.
struct Poly2dGripVertex
{
    // Either id or inMemory serves to reach the vertex again for writing: poly2dGripWriteVertex
    // tests inMemory first and opens by id only when it is null.
    KtDbObjectId id;        ///< for a resident polyline
    KtDb2dVertex *inMemory; ///< for one outside a database
    KtGePoint3d position;   ///< stored, in the plane
    // Tangent of a quarter of the arc's included angle, for the segment from this vertex to the
    // next; its sign gives the turning direction.
    double bulge;
    KtDb::Vertex2dType type;
};

// This one tolerance decides which vertices get a middle grip. getGripPoints and moveGripPointsAt
// both rely on it, so the numbering of middle grips depends on their using the same test.
bool poly2dGripBulged(double bulge)
{
    return std::fabs(bulge) > 1e-10;
}

/// The middle of the segment from a to b with the given bulge: the chord's middle for a
/// straight segment, else the point of the arc half-way through its included angle, which lies
/// off the chord by bulge times half the chord, right of a → b for a positive bulge.
KtGePoint2d poly2dGripSegmentMiddle(const KtGePoint2d &a, const KtGePoint2d &b, double bulge)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if (!poly2dGripBulged(bulge))
        return KtGePoint2d((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
    // For a = (0,0), b = (2,0) and bulge 1, a half circle, dx is 2 and dy is 0, which gives (1,
    // -1): one unit, half the chord, to the right of the direction of travel.
    return KtGePoint2d((a.x + b.x) * 0.5 + bulge * dy * 0.5, (a.y + b.y) * 0.5 - bulge * dx * 0.5);
}

bool poly2dGripSamePoint(const KtGePoint2d &a, const KtGePoint2d &b)
{
    return a.isEqualTo(b);
}

/// The bulge of the circular arc from a through m to b; false when no arc passes through them.
bool poly2dGripBulgeThrough(const KtGePoint2d &a, const KtGePoint2d &m, const KtGePoint2d &b,
                            double &bulge)
{
    const KtGeVector2d ma = a - m;
    const KtGeVector2d mb = b - m;
    const double cross = ma.x * mb.y - ma.y * mb.x;
    const double lengths = ma.length() * mb.length();
    // The negated comparison also rejects NaN lengths. The cross product is compared relative to
    // the lengths, so collinearity is judged alike at any drawing scale. On false, bulge keeps the
    // value the caller had in it.
    if (!(lengths > 0.0) || std::fabs(cross) <= 1e-12 * lengths)
        return false;
    // The inscribed angle at m is pi minus half the included angle, so a quarter of the
    // included angle is (pi - angle at m) / 2. The arc turns counter-clockwise (positive bulge)
    // when m lies right of a → b, that is when (a - m) x (b - m) is negative.
    const double atM = std::atan2(std::fabs(cross), ma.x * mb.x + ma.y * mb.y);
    const double magnitude = std::tan((M_PI - atM) * 0.5);
    // With a = (0,0), m = (1,-1) and b = (2,0), cross is -2 and the dot product 0, so the angle at
    // m is a right angle and the bulge tan(pi/4) = 1. This inverts poly2dGripSegmentMiddle, which
    // yields that m from bulge 1.
    bulge = cross < 0.0 ? magnitude : -magnitude;
    return true;
}

KtGePoint2d poly2dGripFlat(const KtGePoint3d &p)
{
    return KtGePoint2d(p.x, p.y);
}

} // namespace

// ---- Reading and writing the chain ----------------------------------------------------------

namespace {

/// Reads every vertex of the polyline's chain; a failed open is the status.
Tavo::ErrorStatus poly2dGripReadVertices(const KtDb2dPolylineImp &polyline,
                                         std::vector<Poly2dGripVertex> &vertices)
{
    // The result is a snapshot in chain order. The vertex pointer is kept only when the id is
    // null; a resident vertex is remembered by its id and opened again for each write.
    return ktdb2dVisitVertices(polyline, [&](KtDb2dVertex *vertex, KtDbObjectId id) {
        const KtDb2dVertexImp *imp = poly2dGripVertexImp(vertex);
        vertices.push_back({id, id.isNull() ? vertex : nullptr, imp->rawPosition(), imp->bulge(),
                            imp->vertexType()});
    });
}

/// Runs change on the vertex opened for write (resident) or in memory; the open's status.
template <class Change>
Tavo::ErrorStatus poly2dGripWriteVertex(const KtDb2dPolylineImp &polyline,
                                        const Poly2dGripVertex &entry, Change change)
{
    // An in-memory vertex needs neither open nor close. For a resident one, change runs only if
    // the open succeeds, and the implementation reference it receives must not be kept after the
    // call.
    if (entry.inMemory) {
        change(*poly2dGripVertexImp(entry.inMemory));
        return Tavo::eOk;
    }
    KtDb2dVertex *vertex = nullptr;
    const Tavo::ErrorStatus es = polyline.openVertex(vertex, entry.id, KtDb::kForWrite, false);
    if (es != Tavo::eOk)
        return es;
    change(*poly2dGripVertexImp(vertex));
    (void)vertex->close();
    return Tavo::eOk;
}

/// Writes back the positions and bulges that differ from what was read.
Tavo::ErrorStatus poly2dGripWriteBack(const KtDb2dPolylineImp &polyline,
                                      const std::vector<Poly2dGripVertex> &before,
                                      const std::vector<Poly2dGripVertex> &after)
{
    // Both vectors must describe the same vertices in the same order, since entries are paired by
    // index.
    for (std::size_t i = 0; i < after.size(); ++i) {
        const KtGePoint3d &p = after[i].position;
        const KtGePoint3d &q = before[i].position;
        // Exact comparison is intended to work on copies: an entry nobody touched is bit for bit
        // equal to its source, so its vertex is not opened for write at all.
        if (p.x == q.x && p.y == q.y && p.z == q.z && after[i].bulge == before[i].bulge)
            continue;
        const Tavo::ErrorStatus es =
                poly2dGripWriteVertex(polyline, after[i], [&](KtDb2dVertexImp &imp) {
                    imp.setRawPosition(after[i].position);
                    imp.setBulge(after[i].bulge);
                });
        // The first failed open ends the loop; vertices written before it keep their new values.
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

/// Whether the indices name every one of base grips, counting an upper grip k >= base as
/// grip k - base when the polyline is thick.
bool poly2dGripWholeMove(const KtArray<int> &indices, int base, bool thick)
{
    if (base <= 0 || indices.length() < base)
        return false;
    // The set makes duplicates, and a lower grip chosen together with its upper twin, count once.
    // With base 4 and a thick polyline, indices 0, 5, 2, 7 become 0, 1, 2, 3 and name the whole
    // polyline; other indices out of range are ignored.
    std::set<int> named;
    for (int i = 0; i < indices.length(); ++i) {
        const int k = indices[i];
        if (k >= 0 && k < base)
            named.insert(k);
        else if (thick && k >= base && k < 2 * base)
            named.insert(k - base);
    }
    return static_cast<int>(named.size()) == base;
}

} // namespace

namespace {

/// Whether the polyline draws with a thickness along its normal.
bool poly2dGripIsThick(const KtDb2dPolylineImp &polyline)
{
    return std::fabs(polyline.getEDThickness()) > 1e-10
           && polyline.getNormalVector().length() > 1e-10;
}

} // namespace

// ---- Grips ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dPolylineImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                                   KtArray<int> &) const
{
    assertReadEnabled();
    std::vector<Poly2dGripVertex> vertices;
    const Tavo::ErrorStatus es = poly2dGripReadVertices(*this, vertices);
    if (es != Tavo::eOk)
        return es;
    // A chain without vertices is reported as degenerate and leaves gripPoints as it was.
    if (vertices.empty())
        return Tavo::eDegenerateGeometry;
    // With kOwnZ set each vertex supplies its own height above the plane; otherwise the stored z
    // is ignored and the polyline's common elevation is used.
    const bool ownZ = (polylineFlags() & kOwnZ) != 0;
    auto toWorld = [&](const KtGePoint3d &p) {
        return planeToWorld(KtGePoint3d(p.x, p.y, ownZ ? p.z : m_elevation));
    };

    // The order of this list is a contract with moveGripPointsAt, which gets only indices back:
    // vertices first, then one middle per bulged vertex, then the whole sequence again lifted by
    // the thickness. Four vertices with one bulge give grips 0 to 3, middle grip 4 and, when
    // thick, upper grips 5 to 9.
    std::vector<KtGePoint3d> grips;
    if (polylineFlags() & kSplineFit) {
        for (const Poly2dGripVertex &v : vertices)
            if (v.type == KtDb::kSplineCtlVertex2d)
                grips.push_back(toWorld(v.position));
    } else {
        std::vector<const Poly2dGripVertex *> counted;
        for (const Poly2dGripVertex &v : vertices)
            if (v.type != KtDb::kSplineCtlVertex2d)
                counted.push_back(&v);
        for (const Poly2dGripVertex *v : counted)
            grips.push_back(toWorld(v->position));
        const std::size_t n = counted.size();
        // Middle grips follow vertex order but skip straight segments, so their index says nothing
        // about the segment without the list of bulged vertices.
        for (std::size_t i = 0; i < n; ++i) {
            if (!poly2dGripBulged(counted[i]->bulge))
                continue;
            // The last vertex of an open polyline starts no segment: its middle grip is the
            // vertex itself, which keeps the numbering of the grips.
            if (i + 1 == n && !isClosed()) {
                grips.push_back(toWorld(counted[i]->position));
                continue;
            }
            // The modulo closes the ring: for the last vertex of a closed polyline the segment
            // ends at vertex 0.
            const KtGePoint2d middle = poly2dGripSegmentMiddle(
                    poly2dGripFlat(counted[i]->position),
                    poly2dGripFlat(counted[(i + 1) % n]->position), counted[i]->bulge);
            grips.push_back(toWorld(KtGePoint3d(middle.x, middle.y, counted[i]->position.z)));
        }
    }
    if (poly2dGripIsThick(*this)) {
        const KtGeVector3d lift = getNormalVector() * getEDThickness();
        // The count is taken before the loop because the loop appends to the same vector. It makes
        // grip i + base the upper twin of grip i.
        const std::size_t base = grips.size();
        for (std::size_t i = 0; i < base; ++i)
            grips.push_back(grips[i] + lift);
    }
    // Points are appended to whatever the caller's array already holds, and only after everything
    // above has succeeded.
    for (const KtGePoint3d &p : grips)
        gripPoints.append(p);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::moveGripPointsAt(const KtArray<int> &indices,
                                                      const KtGeVector3d &offset)
{
    if (indices.length() == 0 || offset.isZeroLength())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus writable = assertWriteEnabled(true, true);
    if (writable != Tavo::eOk)
        return writable;
    recordGraphicsModified(true);
    // The offset arrives in world coordinates, while vertices are stored in the plane. Only its x
    // and y in the plane are used for single grips, so their part along the normal is dropped; a
    // move of the whole polyline uses the full offset instead.
    KtGeVector3d planeOffset = offset;
    planeOffset.transformBy(KtGeMatrix3d::worldToPlane(getNormalVector()));
    const KtGeVector2d shift(planeOffset.x, planeOffset.y);
    const bool thick = poly2dGripIsThick(*this);

    std::vector<Poly2dGripVertex> before;
    Tavo::ErrorStatus es = poly2dGripReadVertices(*this, before);
    if (es != Tavo::eOk)
        return es;

    if (polylineFlags() & kSplineFit) {
        // The control vertices: every vertex whose type value is odd.
        std::vector<std::size_t> controls;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (static_cast<int>(before[i].type) % 2 == 1)
                controls.push_back(i);
        const int c = static_cast<int>(controls.size());
        // When every control vertex is named, a translation of the whole entity gives the same
        // shape without a refit, and it can also shift the elevation.
        if (poly2dGripWholeMove(indices, c, thick))
            return transformBy(KtGeMatrix3d::translation(offset));
        std::vector<Poly2dGripVertex> after = before;
        // A copy is needed because the loop adds lower grips to the list while walking it by
        // index.
        std::vector<int> list(indices.asArrayPtr(), indices.asArrayPtr() + indices.length());
        for (std::size_t j = 0; j < list.size(); ++j) {
            int k = list[j];
            // An upper grip stands for the control vertex below it. With 4 controls, index 6
            // appends 2, which a later turn of the loop moves; if 2 was already selected nothing
            // is appended, so choosing both moves the vertex once.
            if (thick && k >= c && k < 2 * c) {
                k -= c;
                if (std::find(list.begin(), list.end(), k) == list.end())
                    list.push_back(k);
                continue;
            }
            if (k < 0 || k >= c)
                continue;
            KtGePoint3d &p = after[controls[k]].position;
            p.set(p.x + shift.x, p.y + shift.y, p.z);
        }
        // The moved control vertices must be in the chain before the refit, because newSplineFit
        // reads the chain afresh and does not see this function's copies.
        es = poly2dGripWriteBack(*this, before, after);
        if (es != Tavo::eOk)
            return es;
        return newSplineFit();
    }

    std::vector<Poly2dGripVertex> after = before;
    const int n = static_cast<int>(after.size());
    // Collected once, before anything moves, so that the meaning of each middle grip index stays
    // fixed even though the loop below changes bulges.
    std::vector<int> bulgedAt;
    for (int i = 0; i < n; ++i)
        if (poly2dGripBulged(after[i].bulge))
            bulgedAt.push_back(i);
    // The number of grips without thickness, vertices plus arc middles; indices from g up to 2g -
    // 1 are the upper twins.
    const int g = n + static_cast<int>(bulgedAt.size());
    // A translation of the whole polyline keeps every arc as it is, so no bulge has to be worked
    // out again.
    if (poly2dGripWholeMove(indices, g, thick))
        return transformBy(KtGeMatrix3d::translation(offset));

    const bool closed = isClosed();
    // Whether vertex i starts a segment, and that segment's middle now.
    auto startsSegment = [&](int i) { return closed || i + 1 < n; };
    // This reads the working copy, so it reflects moves already made for earlier grips in the same
    // call.
    auto middleOf = [&](int i) {
        return poly2dGripSegmentMiddle(poly2dGripFlat(after[i].position),
                                       poly2dGripFlat(after[(i + 1) % n].position), after[i].bulge);
    };
    auto at = [&](int i) { return poly2dGripFlat(after[i].position); };
    auto moveTo = [&](int i, const KtGePoint2d &q) {
        after[i].position.set(q.x, q.y, after[i].position.z);
    };

    std::vector<int> list(indices.asArrayPtr(), indices.asArrayPtr() + indices.length());
    bool stopped = false;
    for (std::size_t j = 0; j < list.size() && !stopped; ++j) {
        int k = list[j];
        // Upper grips are folded onto their lower twins by the same append-and-continue scheme as
        // in the spline branch, here with g as the base.
        if (thick && k >= g && k < 2 * g) {
            k -= g;
            if (std::find(list.begin(), list.end(), k) == list.end())
                list.push_back(k);
            continue;
        }
        if (k < 0 || k >= g)
            continue;
        if (k < n) {
            const int i = k;
            // Vertex 0 takes the last vertex as its predecessor, but the flag below lets that
            // count only when the polyline is closed. The inequality tests keep a one-vertex
            // polyline from forming an arc with itself.
            const int previous = i > 0 ? i - 1 : n - 1;
            const bool incoming =
                    (i > 0 || closed) && previous != i && poly2dGripBulged(after[previous].bulge);
            const bool outgoing =
                    startsSegment(i) && (i + 1) % n != i && poly2dGripBulged(after[i].bulge);
            // Both middles must be taken before moveTo: the arcs at this vertex are rebuilt
            // through the middles they had before the move, and afterwards those points could no
            // longer be derived from the bulge.
            const KtGePoint2d inMiddle = incoming ? middleOf(previous) : KtGePoint2d();
            const KtGePoint2d outMiddle = outgoing ? middleOf(i) : KtGePoint2d();
            const KtGePoint2d q = at(i) + shift;
            moveTo(i, q);
            // The incoming arc's bulge is stored on the previous vertex. For an arc from (0,0) to
            // (2,0) with bulge 1 and middle (1,-1), moving the end to (3,0) gives cross -3 and dot
            // -1 at the middle, and so a bulge of about 0.72.
            if (incoming) {
                const KtGePoint2d a = at(previous);
                // Three distinct points are needed to define the arc. If two coincide, no further
                // grips are handled, but the changes made so far, this vertex's new position
                // included, are still written back at the end.
                if (poly2dGripSamePoint(a, inMiddle) || poly2dGripSamePoint(a, q)
                    || poly2dGripSamePoint(q, inMiddle)) {
                    stopped = true;
                    break;
                }
                (void)poly2dGripBulgeThrough(a, inMiddle, q, after[previous].bulge);
            }
            if (outgoing) {
                const KtGePoint2d b = at((i + 1) % n);
                if (poly2dGripSamePoint(q, outMiddle) || poly2dGripSamePoint(q, b)
                    || poly2dGripSamePoint(b, outMiddle)) {
                    stopped = true;
                    break;
                }
                (void)poly2dGripBulgeThrough(q, outMiddle, b, after[i].bulge);
            }
            continue;
        }
        // A middle grip: the arc of the (k - n + 1)-th bulged vertex.
        const int i = bulgedAt[static_cast<std::size_t>(k - n)];
        // The last vertex of an open polyline may own a middle grip that exists only for
        // numbering; dragging it changes nothing.
        if (!startsSegment(i) || !poly2dGripBulged(after[i].bulge))
            continue;
        // Dragging a middle grip leaves both end points where they are; only the bulge changes, so
        // that the arc passes through the shifted middle.
        const KtGePoint2d r = middleOf(i) + shift;
        const KtGePoint2d a = at(i);
        const KtGePoint2d b = at((i + 1) % n);
        if (poly2dGripSamePoint(a, r) || poly2dGripSamePoint(a, b) || poly2dGripSamePoint(r, b)) {
            stopped = true;
            break;
        }
        (void)poly2dGripBulgeThrough(a, r, b, after[i].bulge);
    }
    return poly2dGripWriteBack(*this, before, after);
}

// ---- Spline refit ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dPolylineImp::newSplineFit()
{
    // A polyline outside any database borrows the working database, since the spline type and
    // segment count are read from database settings.
    KtDbDatabase *db = database();
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    int degree = 0;
    // Value 5 selects a quadratic B-spline and 6 a cubic one. Any other value is refused before a
    // vertex has been changed.
    switch (db->splinetype()) {
    case 5:
        degree = 2;
        break;
    case 6:
        degree = 3;
        break;
    default:
        return Tavo::eInvalidInput;
    }
    const int segments = db->splinesegs();

    std::vector<Poly2dGripVertex> vertices;
    Tavo::ErrorStatus es = poly2dGripReadVertices(*this, vertices);
    if (es != Tavo::eOk)
        return es;
    KtArray<KtGePoint2d> controls;
    // These pointers refer into vertices, which must not grow or be reordered while they are in
    // use.
    std::vector<const Poly2dGripVertex *> fits;
    for (const Poly2dGripVertex &v : vertices) {
        const int type = static_cast<int>(v.type);
        // Vertices sorted to this side become plain control vertices with no bulge, and their
        // order in the chain is the order of the control polygon. The rest are candidates for
        // carrying the sampled curve points.
        if (type == KtDb::kSplineCtlVertex2d || type > 3) {
            es = poly2dGripWriteVertex(*this, v, [](KtDb2dVertexImp &imp) {
                imp.setBulge(0.0);
                imp.setVertexType(KtDb::kSplineCtlVertex2d);
            });
            if (es != Tavo::eOk)
                return es;
            controls.append(poly2dGripFlat(v.position));
        } else {
            fits.push_back(&v);
        }
    }
    int e = controls.length();
    // Fewer than three control vertices give no spline here. The polyline is straightened and the
    // caller receives eNotApplicable, also when it came through moveGripPointsAt.
    if (e <= 2) {
        (void)straighten(true);
        return Tavo::eNotApplicable;
    }

    const bool closed = isClosed();
    KtArray<double> knots;
    int samples = 0;
    // A closed curve repeats its first control points, as many as the degree, at the end, so that
    // the last spans run over into the first ones.
    if (closed) {
        for (int j = 0; j < degree; ++j)
            controls.append(KtGePoint2d(controls[j]));
        // The knot count is the extended control count, e + degree, plus degree + 1. Four controls
        // and degree 3 give 7 control points and 11 evenly spaced knots, 0, 1/11 up to 10/11.
        const int m = e + 2 * degree + 1;
        for (int j = 0; j < m; ++j)
            knots.append(double(j) / m);
        samples = segments * e;
    } else {
        // As e is at least 3, this happens only for three controls with degree 3. The middle one
        // is doubled, in this array and not in the chain, because a cubic needs four control
        // points.
        if (e - degree <= 0) {
            controls.insertAt(1, KtGePoint2d(controls[1]));
            ++e;
        }
        // Repeating the end knots degree + 1 times makes the open curve start at the first control
        // point and end at the last. Five controls with degree 3 give 0, 0, 0, 0, 0.5, 1, 1, 1, 1.
        for (int j = 0; j <= degree; ++j)
            knots.append(0.0);
        for (int j = 1; j < e - degree; ++j)
            knots.append(double(j) / (e - degree));
        for (int j = 0; j <= degree; ++j)
            knots.append(1.0);
        // Each span gets the set number of segments, and the extra one is the end point: 5
        // controls, degree 3 and 8 segments per span give 8 * 2 + 1 = 17 samples.
        samples = segments * (controls.length() - degree) + 1;
    }
    // The flags and curve type are set before the choice below, so they hold for the full refit as
    // well as for the repositioning.
    setPolylineFlags(static_cast<std::uint16_t>((polylineFlags() | kSplineFit) & ~kCurveFit));
    setCurveType(degree == 3 ? 6 : 5);

    // A refit repositions the fit vertices it has; when their number is not the number of
    // samples (the segment count changed since the last fit) the polyline is fitted anew.
    if (samples <= 0 || static_cast<std::size_t>(samples) != fits.size())
        return splineFit();

    const KtGeNurbCurve2d curve(degree, KtGeKnotVector(knots, 1e-9), controls, closed);
    KtArray<KtGePoint2d> points;
    curve.getSamplePoints(samples, points);
    // The smaller of the two counts bounds the loop, so neither the vertices nor the sampled
    // points are read past their end.
    const std::size_t count = std::min(fits.size(), static_cast<std::size_t>(points.length()));
    // When the curve reports itself closed, the last fit vertex keeps its stored position and only
    // has its type set.
    const std::size_t last = curve.isClosed() && count > 0 ? count - 1 : count;
    for (std::size_t i = 0; i < count; ++i) {
        const KtGePoint2d p = points[static_cast<int>(i)];
        const bool move = i < last;
        es = poly2dGripWriteVertex(*this, *fits[i], [&](KtDb2dVertexImp &imp) {
            if (move)
                imp.setRawPosition(KtGePoint3d(p.x, p.y, m_elevation));
            imp.setVertexType(KtDb::kSplineFitVertex2d);
        });
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

// ---- Object snaps ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dPolylineImp::getOsnapPoints(KtDb::OsnapMode osnapMode,
                                                    long long gsSelectionMark, const KtGePoint3d &,
                                                    const KtGePoint3d &, const KtGeMatrix3d &,
                                                    KtArray<KtGePoint3d> &snapPoints,
                                                    KtArray<int> &geomIds) const
{
    assertReadEnabled();
    // Marker 0 means that no segment was picked; getGsMarkerBySubEnt returns the same value for a
    // vertex it cannot find. The result is success without points.
    if (gsSelectionMark == 0)
        return Tavo::eOk;
    const bool thick = poly2dGripIsThick(*this);
    const KtGeVector3d lift = getNormalVector() * getEDThickness();

    // Middle snaps are given for every segment, whichever one the marker names.
    if (osnapMode == KtDb::kOsModeMid) {
        std::vector<Poly2dGripVertex> vertices;
        const Tavo::ErrorStatus es = poly2dGripReadVertices(*this, vertices);
        if (es != Tavo::eOk)
            return es;
        // The segments run between the vertices that the curve counts: not the spline frame.
        std::vector<const Poly2dGripVertex *> counted;
        for (const Poly2dGripVertex &v : vertices)
            if (v.type != KtDb::kSplineCtlVertex2d)
                counted.push_back(&v);
        const std::size_t c = counted.size();
        // A closed polyline has as many segments as counted vertices, an open one has one less;
        // the inner test keeps the unsigned subtraction from wrapping when there are none.
        const std::size_t last = isClosed() ? c : (c > 0 ? c - 1 : 0);
        // Segment i starts at vertex i - 1. With 4 vertices in a closed polyline, i = 4 runs from
        // vertex 3 back to vertex 0 through the modulo.
        for (std::size_t i = 1; i <= last; ++i) {
            const Poly2dGripVertex &from = *counted[i - 1];
            const Poly2dGripVertex &to = *counted[i % c];
            const KtGePoint2d middle = poly2dGripSegmentMiddle(
                    poly2dGripFlat(from.position), poly2dGripFlat(to.position), from.bulge);
            const KtGePoint3d world = planeToWorld(KtGePoint3d(middle.x, middle.y, m_elevation));
            snapPoints.append(world);
            if (thick)
                snapPoints.append(world + lift);
        }
        return Tavo::eOk;
    }
    if (osnapMode != KtDb::kOsModeEnd)
        return Tavo::eOk;

    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    const Tavo::ErrorStatus es = getGripPoints(grips, modes, geomIds);
    if (es != Tavo::eOk)
        return es;
    // The vertex grips come first: the control vertices of a spline fit, else every counted
    // vertex.
    std::vector<Poly2dGripVertex> vertices;
    (void)poly2dGripReadVertices(*this, vertices);
    // Only vertex grips may serve as segment ends, so n leaves out the arc middles and upper grips
    // that follow them in the list. The comparison counts control vertices for a spline fit and
    // all others otherwise.
    const bool splineFit = (polylineFlags() & kSplineFit) != 0;
    long long n = 0;
    for (const Poly2dGripVertex &v : vertices)
        if ((v.type == KtDb::kSplineCtlVertex2d) == splineFit)
            ++n;
    n = std::min<long long>(n, grips.length());
    // Segment `marker` runs from grip marker - 1 to grip marker, the closing one back to grip 0.
    const long long marker = gsSelectionMark;
    // Markers start at 1. With 4 vertices, 1 to 3 are valid on an open polyline, and 4, the
    // closing segment, only on a closed one.
    if (marker < 1 || marker > n || (marker == n && !isClosed()))
        return Tavo::eOk;
    const KtGePoint3d from = grips[static_cast<int>(marker - 1)];
    const KtGePoint3d to = grips[static_cast<int>(marker == n ? 0 : marker)];
    snapPoints.append(from);
    snapPoints.append(to);
    if (thick) {
        snapPoints.append(from + lift);
        snapPoints.append(to + lift);
    }
    return Tavo::eOk;
}

// ---- Transforms -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dPolylineImp::transformBy(const KtGeMatrix3d &xform)
{
    // Arcs are stored as bulges and must remain circular, which non-uniform scaling or shear would
    // not allow. The test comes first, so a refused matrix changes nothing.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    const Tavo::ErrorStatus writable = assertWriteEnabled(true, true);
    if (writable != Tavo::eOk)
        return writable;
    recordGraphicsModified(true);
    const double scale = xform.scale();
    m_defaultStartWidth *= scale;
    m_defaultEndWidth *= scale;

    // The old normal is kept as a copy because the plane matrix below still needs it after the new
    // normal has been set.
    const KtGeVector3d oldNormal = getNormalVector();
    KtGeVector3d newNormal = oldNormal;
    newNormal.transformBy(xform);
    const double s = newNormal.length();
    // The length of the transformed normal is the scale along it, so the thickness grows with the
    // polyline. The normal is then brought back to unit length, unless it has all but vanished.
    setEDThickness(getEDThickness() * s);
    if (s > 1e-10)
        setNormalVector(newNormal / s);
    // Read from right to left: old plane to world, the requested transform, then world to new
    // plane. Vertices can thus be changed directly in their stored plane coordinates.
    const KtGeMatrix3d toNewPlane = KtGeMatrix3d::worldToPlane(getNormalVector()) * xform
                                    * KtGeMatrix3d::planeToWorld(oldNormal);
    // The elevation is found by carrying a point of the old plane across. With a normal along z,
    // elevation 2 and a translation by (0, 0, 5), it becomes 7.
    KtGePoint3d origin(0.0, 0.0, m_elevation);
    origin.transformBy(toNewPlane);
    m_elevation = origin.z;

    const bool resident = !objectId().isNull();
    // The iterator belongs to this function, and the smart pointer releases it on the early return
    // as well.
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    for (it->start(); !it->done(); it->step()) {
        KtDb2dVertex *vertex = nullptr;
        // Resident vertices are opened by id and closed again in each turn, whereas in-memory ones
        // are used straight from the iterator. Extended data is given the world matrix, not the
        // plane one.
        if (resident) {
            const Tavo::ErrorStatus es = openVertex(vertex, it->objectId(), KtDb::kForWrite, false);
            if (es != Tavo::eOk)
                return es;
        } else {
            vertex = KtDb2dVertex::cast(it->entity());
            if (!vertex)
                continue;
        }
        (void)poly2dGripVertexImp(vertex)->transformBy(toNewPlane);
        (void)vertex->xDataTransformBy(xform);
        if (resident)
            (void)vertex->close();
    }
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

// ---- Sub-entity markers and vertex defaults -------------------------------------------------

int KtDb2dPolylineImp::getGsMarkerBySubEnt(KtDbObjectId vertexId) const
{
    const unsigned index = getIndex(vertexId);
    // The largest unsigned value is getIndex's answer for not found and becomes marker 0. A found
    // index is raised by one, so vertex 0 has marker 1, in line with the markers getOsnapPoints
    // expects.
    return index == 0xFFFFFFFFu ? 0 : static_cast<int>(index) + 1;
}

Tavo::ErrorStatus KtDb2dPolylineImp::postProcessVertices()
{
    std::vector<Poly2dGripVertex> vertices;
    const Tavo::ErrorStatus es = poly2dGripReadVertices(*this, vertices);
    if (es != Tavo::eOk)
        return es;
    for (const Poly2dGripVertex &v : vertices) {
        const Tavo::ErrorStatus written =
                poly2dGripWriteVertex(*this, v, [&](KtDb2dVertexImp &imp) {
                    // A negative width stands for one that was not given and takes the polyline's
                    // default. Zero is a real width and is kept.
                    if (imp.startWidth() < 0.0)
                        imp.setStartWidth(m_defaultStartWidth);
                    if (imp.endWidth() < 0.0)
                        imp.setEndWidth(m_defaultEndWidth);
                });
        if (written != Tavo::eOk)
            return written;
    }
    return Tavo::eOk;
}

// ---- Transfer of far-away entities ----------------------------------------------------------

KtGeVector3d getTransferVec(bool &shifted, const KtDbEntityImp *entity)
{
    // Gives the vector that brings the centre of the entity's extents to the origin, or zero if
    // there is no entity, no extents or no need to shift.
    KtDbExtents extents;
    if (!entity || entity->getGeomExtents(extents) != Tavo::eOk)
        return KtGeVector3d(0.0, 0.0, 0.0);
    const KtGePoint3d low = extents.minPoint();
    const KtGePoint3d high = extents.maxPoint();
    double largest = 0.0;
    for (unsigned i = 0; i < 3; ++i)
        largest = std::max({largest, std::fabs(low[i]), std::fabs(high[i])});
    // A shift is made only for an entity that is both far out and small enough to gain from it.
    // Extents from (20000,0,0) to (20010,10,0) have a largest coordinate of 20010 and a diagonal
    // of about 14, and yield (-20005, -5, 0).
    if (largest <= 10000.0 || (high - low).length() >= 10000.0)
        return KtGeVector3d(0.0, 0.0, 0.0);
    // The flag is only ever raised here, so the caller has to initialise it.
    shifted = true;
    return KtGeVector3d(-(low.x + high.x) * 0.5, -(low.y + high.y) * 0.5, -(low.z + high.z) * 0.5);
}

bool getTransMatrix(KtGeMatrix3d &matrix, const KtGeVector3d &normal, const KtGeVector3d &vector)
{
    matrix = KtGeMatrix3d::worldToPlane(normal);
    const double lengthSq = normal.lengthSqrd();
    // The part of the vector along the normal is removed, leaving the part within the plane.
    // Dividing by the squared length allows a normal that is not of unit length, and a zero normal
    // skips the step to avoid dividing by zero.
    KtGeVector3d inPlane = vector;
    if (lengthSq > 0.0)
        inPlane -= normal * (vector.dotProduct(normal) / lengthSq);
    // This replaces the matrix's translation and leaves its rotation alone. With normal (0,0,1)
    // and vector (-20005, -5, 3) the translation becomes (20005, 5, 0).
    matrix.setTranslation(-inPlane);
    return true;
}

// The segments, piece by piece; only the end pieces of an open polyline are extended.
PV_COMPOSITE_INTERSECT_THROUGH_AUXI(KtDb2dPolylineImp)
