// The MPolygon's data and its loops: building, crossing checks, direction, perimeter, drawing,
// grips, transforms, explode and audit.

#include "KtDbImpMPolygon.h"

#include "KtCmColor.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbAuditInfo.h"
#include "KtDbChainVertexAccess.h"
#include "KtDbCircle.h"
#include "KtDbFunctions.h"
#include "KtDbHatchImp.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg2d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGePolyline2dWithBulge.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Bulges no larger than this in magnitude count as straight. Radius grows as the bulge shrinks: a
// chord of length 1 with bulge 1e-10 would need a radius of about 2.5e9, too large for useful arc
// intersection.
constexpr double kMPolygonStraightBulge = 1e-10;

// Supplies 0.0, a straight side, when the bulge array is shorter than the vertex array, so callers
// may index by vertex without checking lengths. Only the upper end is tested, so index must not be
// negative.
double mpolygonBulgeAt(const KtArray<double> &bulges, int index)
{
    return index < bulges.length() ? bulges[index] : 0.0;
}

bool mpolygonIsBulged(double bulge)
{
    return std::fabs(bulge) > kMPolygonStraightBulge;
}

/// Whether segment a-b of bulge ba meets segment c-d of bulge bc within tol.
bool mpolygonSegmentsMeet(const KtGePoint2d &a, const KtGePoint2d &b, double ba,
                          const KtGePoint2d &c, const KtGePoint2d &d, double bc, const KtGeTol &tol)
{
    // p1, p2 and count only satisfy the intersection calls; the points found are discarded because
    // callers need just a yes or no.
    KtGePoint2d p1;
    KtGePoint2d p2;
    int count = 0;
    const bool heldArc = mpolygonIsBulged(ba);
    const bool newArc = mpolygonIsBulged(bc);
    // Two straight sides take the segment test, since a circular arc cannot be built from a zero
    // bulge.
    if (!heldArc && !newArc)
        return KtGeLineSeg2d(a, b).intersectWith(KtGeLineSeg2d(c, d), p1, tol);
    // In the mixed cases the arc is the object queried and the segment the argument, whichever
    // loop it came from. The extra count test demands at least one actual point.
    if (!heldArc)
        return KtGeCircArc2d(c, d, bc, false).intersectWith(KtGeLineSeg2d(a, b), count, p1, p2, tol)
               && count > 0;
    if (!newArc)
        return KtGeCircArc2d(a, b, ba, false).intersectWith(KtGeLineSeg2d(c, d), count, p1, p2, tol)
               && count > 0;
    return KtGeCircArc2d(a, b, ba, false)
                   .intersectWith(KtGeCircArc2d(c, d, bc, false), count, p1, p2, tol)
           && count > 0;
}

/// Reverses a loop in place keeping its shape: vertex j becomes old vertex n-1-j and bulge j
/// the negated old bulge of the side that now runs from vertex j to j+1.
void mpolygonReverse(KtGePolyline2dWithBulge &poly)
{
    const int n = poly.mVertices.length();
    KtArray<KtGePoint2d> vertices(n, 8);
    for (int j = 0; j < n; ++j)
        vertices.append(poly.mVertices[n - 1 - j]);
    // An empty bulge array stays empty, so an all-straight loop gains no bulges by being reversed.
    if (!poly.mBulges.isEmpty()) {
        const KtArray<double> old = poly.mBulges;
        KtArray<double> bulges(std::max(n, old.length()), 8);
        // Walking a side backwards flips the sign of its bulge. With n = 4 the old indices come
        // out as 2, 1, 0, 3: new side 0 runs from old vertex 3 to old vertex 2, which was side 2,
        // and the closing side keeps index 3. Adding n before the second modulo handles j = n-1,
        // where n-2-j is -1.
        for (int j = 0; j < n; ++j)
            bulges.append(-mpolygonBulgeAt(old, ((n - 2 - j) % n + n) % n));
        // Bulges beyond the vertex count belong to no side; they keep their positions and are
        // negated like the rest.
        for (int j = n; j < old.length(); ++j)
            bulges.append(-old[j]);
        poly.mBulges = bulges;
    }
    poly.mVertices = vertices;
    // Runs last so that it sees the new vertices and the new bulges together.
    poly.updateLengths();
}
} // namespace

// The polygon holds no loop geometry of its own: it creates a private KtDbHatch and keeps loops,
// normal, elevation and colour there. The methods below either forward to that hatch or edit its
// loop data directly through hatchImp().
KtDbImpMPolygon::KtDbImpMPolygon(KtDbObject *facade) : KtDbEntityImp(facade)
{
    m_hatch = new KtDbHatch;
    (void)m_hatch->setHatchStyle(KtDbHatch::kNormal);
}

KtDbImpMPolygon::~KtDbImpMPolygon()
{
    // The hatch was allocated in the constructor and is owned solely by this object, so pointers
    // obtained from hatchImp() or loopPolyline() die with it.
    delete m_hatch;
}

// Gives access to the hatch's internals, and a non-const pointer even from a const method. Code
// that writes through it bypasses the hatch's public setters, so it must refresh polyline lengths
// and clear the stroke cache itself after changing geometry.
KtDbHatchImp *KtDbImpMPolygon::hatchImp() const
{
    return static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(m_hatch));
}

// Maps world points into the hatch's plane, which lies at the elevation along the normal from the
// world origin. The x and y of a result are loop coordinates, and z is the height above that
// plane.
KtGeMatrix3d KtDbImpMPolygon::ocsMatrix() const
{
    const KtGeVector3d normal = m_hatch->normal();
    const KtGePoint3d origin = KtGePoint3d::kOrigin + normal * m_hatch->elevation();
    return KtGeMatrix3d::worldToPlane(KtGePlane(origin, normal));
}

// Returns a borrowed pointer, null both for an index out of range and for a loop that has no
// polyline data. Callers that must tell the two apart check the index first, as getMPolygonLoopAt
// does.
KtGePolyline2dWithBulge *KtDbImpMPolygon::loopPolyline(int index) const
{
    const PvVector<KtDbHatchImp::Loop> &loops = hatchImp()->loops();
    if (index < 0 || index >= loops.length())
        return nullptr;
    return loops[index].polyline;
}

// ---- Gradient -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpMPolygon::setGradientAngle(double angle)
{
    // The angle goes into m_patternAngle, so the gradient test also keeps this call from
    // overwriting the angle of a fill that is not a gradient.
    KtDbHatchImp *hatch = hatchImp();
    if (!hatch->isGradient())
        return Tavo::eNotApplicable;
    hatch->m_patternAngle = angle;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpMPolygon::setGradientShift(float shift)
{
    hatchImp()->m_gradientShift = static_cast<double>(shift);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpMPolygon::setGradientOneColorMode(bool oneColorMode)
{
    KtDbHatchImp *hatch = hatchImp();
    if (!hatch->isGradient())
        return Tavo::eNotApplicable;
    hatch->m_oneColorMode = oneColorMode;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpMPolygon::setGradientName(const wchar_t *name)
{
    KtDbHatchImp *hatch = hatchImp();
    if (!hatch->isGradient())
        return Tavo::eNotApplicable;
    // A null pointer is replaced before the assignment, because building a string from null is not
    // allowed.
    hatch->m_gradientName = name ? name : L"";
    return Tavo::eOk;
}

// ---- Loops ----------------------------------------------------------------------------------

int KtDbImpMPolygon::numMPolygonLoops() const
{
    return m_hatch->numLoops();
}

// Copies the loop out, so later edits to the arrays do not reach the hatch. On a bad index the
// outputs are left untouched; a valid loop without polyline data gives eOk and two empty arrays.
// The bulge array may be shorter than the vertex array.
Tavo::ErrorStatus KtDbImpMPolygon::getMPolygonLoopAt(int index, KtArray<KtGePoint2d> &vertices,
                                                     KtArray<double> &bulges) const
{
    assertReadEnabled();
    if (index < 0 || index >= numMPolygonLoops())
        return Tavo::eInvalidInput;
    const KtGePolyline2dWithBulge *poly = loopPolyline(index);
    vertices = poly ? poly->mVertices : KtArray<KtGePoint2d>();
    bulges = poly ? poly->mBulges : KtArray<double>();
    return Tavo::eOk;
}

// Tests each side of the candidate against the sides of every held loop and stops at the first
// meeting, so the cost grows with the product of the vertex counts. Only boundaries are compared:
// a loop lying wholly inside another without touching it passes, and the candidate is not tested
// against itself.
bool KtDbImpMPolygon::loopCrossesLoops(const KtArray<KtGePoint2d> &vertices,
                                       const KtArray<double> &bulges, double tol) const
{
    KtGeTol tolerance;
    tolerance.setPointTol(tol);
    tolerance.setVectorTol(tol);
    const int m = vertices.length();
    for (const KtDbHatchImp::Loop &loop : hatchImp()->loops()) {
        const KtGePolyline2dWithBulge *held = loop.polyline;
        if (!held)
            continue;
        const int n = held->mVertices.length();
        for (int i = 0; i < n; ++i) {
            const KtGePoint2d &a = held->mVertices[i];
            // The modulo adds the closing side from the last vertex back to the first, so loops
            // are treated as closed without repeating the first vertex. With no vertices the loop
            // body never runs, so there is no modulo by zero.
            const KtGePoint2d &b = held->mVertices[(i + 1) % n];
            const double ba = mpolygonBulgeAt(held->mBulges, i);
            for (int j = 0; j < m; ++j) {
                if (mpolygonSegmentsMeet(a, b, ba, vertices[j], vertices[(j + 1) % m],
                                         mpolygonBulgeAt(bulges, j), tolerance))
                    return true;
            }
        }
    }
    return false;
}

Tavo::ErrorStatus KtDbImpMPolygon::appendMPolygonLoop(const KtArray<KtGePoint2d> &vertices,
                                                      const KtArray<double> &bulges,
                                                      bool excludeCrossing, double tol)
{
    (void)assertWriteEnabled(true, true);
    // The check comes before the hatch is touched, so a rejected loop leaves the polygon
    // unchanged. tol matters only when excludeCrossing is set.
    if (excludeCrossing && loopCrossesLoops(vertices, bulges, tol))
        return Tavo::eAmbiguousInput;
    // A loop the hatch refuses (no vertices) is not added: its status tells the caller.
    return m_hatch->appendLoop(KtDbHatch::kPolyline, vertices, bulges);
}

Tavo::ErrorStatus KtDbImpMPolygon::insertMPolygonLoopAt(int index,
                                                        const KtArray<KtGePoint2d> &vertices,
                                                        const KtArray<double> &bulges,
                                                        bool excludeCrossing, double tol)
{
    (void)assertWriteEnabled(true, true);
    // An index equal to the loop count is accepted and means insertion at the end. With three
    // loops, 0 to 3 are valid here, while removal accepts only 0 to 2.
    if (index < 0 || index > numMPolygonLoops())
        return Tavo::eInvalidIndex;
    if (excludeCrossing && loopCrossesLoops(vertices, bulges, tol))
        return Tavo::eAmbiguousInput;
    return m_hatch->insertLoopAt(index, KtDbHatch::kPolyline, vertices, bulges);
}

Tavo::ErrorStatus KtDbImpMPolygon::removeMPolygonLoopAt(int index)
{
    (void)assertWriteEnabled(true, true);
    if (index < 0 || index >= numMPolygonLoops())
        return Tavo::eInvalidIndex;
    return m_hatch->removeLoopAt(index);
}

// Re-expresses 2D points from a source plane in the hatch's plane, going through world space. The
// points are changed in place and any height left over the hatch's plane is dropped.
void KtDbImpMPolygon::transformToOcs(KtArray<KtGePoint2d> &points, const KtGeVector3d &normal,
                                     double elevation) const
{
    // With equal normals the planes can differ only in elevation, which does not alter the 2D
    // coordinates, so the points are already right.
    if (normal.isEqualTo(m_hatch->normal()))
        return;
    const KtGePlane source(KtGePoint3d::kOrigin + normal * elevation, normal);
    const KtGeMatrix3d toOcs = ocsMatrix() * KtGeMatrix3d::planeToWorld(source);
    for (KtGePoint2d &point : points) {
        KtGePoint3d p(point.x, point.y, 0.0);
        p.transformBy(toOcs);
        point.set(p.x, p.y);
    }
}

// Stores a circle as two opposite vertices joined by two half-turn arcs. A centre at (5, 2) in the
// hatch's plane with radius 3 gives vertices (8, 2) and (2, 2). moveGripPointsAt recognises
// circles by exactly this form.
Tavo::ErrorStatus KtDbImpMPolygon::appendLoopFromBoundary(const KtDbCircle *circle,
                                                          bool excludeCrossing, double tol)
{
    if (!circle)
        return Tavo::eNullEntityPointer;
    KtGePoint3d centre = circle->center();
    centre.transformBy(ocsMatrix());
    const double radius = circle->radius();
    KtArray<KtGePoint2d> vertices;
    vertices.append(KtGePoint2d(centre.x + radius, centre.y));
    vertices.append(KtGePoint2d(centre.x - radius, centre.y));
    KtArray<double> bulges;
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle and its
    // positive sign makes the arc run counter-clockwise.
    bulges.append(1.0);
    bulges.append(1.0);
    return appendMPolygonLoop(vertices, bulges, excludeCrossing, tol);
}

// Carries over only points and bulges. The source's closed state is not consulted, because a loop
// always has a side from its last vertex to its first.
Tavo::ErrorStatus KtDbImpMPolygon::appendLoopFromBoundary(const KtDbPolyline *polyline,
                                                          bool excludeCrossing, double tol)
{
    if (!polyline)
        return Tavo::eNullEntityPointer;
    KtArray<KtGePoint2d> vertices;
    KtArray<double> bulges;
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
        KtGePoint2d point;
        double bulge = 0.0;
        (void)polyline->getPointAt(i, point);
        (void)polyline->getBulgeAt(i, bulge);
        vertices.append(point);
        bulges.append(bulge);
    }
    transformToOcs(vertices, polyline->normal(), polyline->elevation());
    return appendMPolygonLoop(vertices, bulges, excludeCrossing, tol);
}

Tavo::ErrorStatus KtDbImpMPolygon::appendLoopFromBoundary(const KtDb2dPolyline *polyline,
                                                          bool excludeCrossing, double tol)
{
    if (!polyline)
        return Tavo::eNullEntityPointer;
    KtArray<KtGePoint2d> vertices;
    KtArray<double> bulges;
    // The vertices are separate objects visited along the polyline's chain. Their z is dropped,
    // and the height comes from the polyline's elevation in the conversion below.
    ktdbReadChainVertices<KtDb2dVertex>(*polyline, [&](const KtDb2dVertex *vertex) {
        const KtGePoint3d position = vertex->position();
        vertices.append(KtGePoint2d(position.x, position.y));
        bulges.append(vertex->bulge());
    });
    transformToOcs(vertices, polyline->normal(), polyline->elevation());
    return appendMPolygonLoop(vertices, bulges, excludeCrossing, tol);
}

// Derives the direction from the sign of the loop's area instead of storing it, so it follows
// later edits to the vertices. A flagged loop reports kFlaggedLoop and hides its actual winding.
// On a bad index dir is not written.
Tavo::ErrorStatus KtDbImpMPolygon::getLoopDirection(int index, KtDbMPolygon::loopDir &dir) const
{
    if (index < 0)
        return Tavo::eInvalidInput;
    assertReadEnabled();
    if (index >= numMPolygonLoops())
        return Tavo::eInvalidInput;
    const KtDbHatchImp::Loop &loop = hatchImp()->loops()[index];
    if (loop.flagged) {
        dir = KtDbMPolygon::kFlaggedLoop;
        return Tavo::eOk;
    }
    const KtGePolyline2dWithBulge *poly = loop.polyline;
    const double area = poly ? ktgePolylineArea(poly->mVertices, poly->mBulges) : 0.0;
    // Zero area, including that of a loop without polyline data, counts as clockwise.
    dir = area <= 0.0 ? KtDbMPolygon::kClockwiseLoop : KtDbMPolygon::kCounterClockwiseLoop;
    return Tavo::eOk;
}

// Flagging only sets a mark and keeps the vertex order. For the other directions the loop is
// reversed only when its present winding differs, so repeating a request that already holds
// changes no geometry.
Tavo::ErrorStatus KtDbImpMPolygon::setLoopDirection(int index, KtDbMPolygon::loopDir dir)
{
    if (index < 0)
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    if (index >= numMPolygonLoops())
        return Tavo::eInvalidInput;
    KtDbHatchImp::Loop &loop = hatchImp()->m_loops[index];
    if (dir == KtDbMPolygon::kFlaggedLoop) {
        loop.flagged = true;
        return Tavo::eOk;
    }
    // Must be cleared before getLoopDirection is called, which would otherwise answer
    // kFlaggedLoop; that never equals the requested winding and would force a reversal every time.
    loop.flagged = false;
    KtDbMPolygon::loopDir current = KtDbMPolygon::kClockwiseLoop;
    (void)getLoopDirection(index, current);
    if (current != dir && loop.polyline) {
        mpolygonReverse(*loop.polyline);
        // Strokes cached for the old vertex order must not outlive the reversal.
        KtDbHatchImp::clearStrokeCache(hatchImp());
    }
    return Tavo::eOk;
}

// Sums the lengths of the unflagged loops, with outer boundaries and holes both adding. A 2 by 2
// square holding a 1 by 1 hole gives 8 + 4 = 12.
double KtDbImpMPolygon::getPerimeter() const
{
    double perimeter = 0.0;
    for (const KtDbHatchImp::Loop &loop : hatchImp()->loops()) {
        if (loop.flagged || !loop.polyline)
            continue;
        const KtGePolyline2dWithBulge &poly = *loop.polyline;
        // A temporary polyline on the stack does the measuring, arcs included; it is discarded
        // after each loop.
        KtDbPolyline outline;
        for (int i = 0; i < poly.mVertices.length(); ++i)
            (void)outline.addVertexAt(static_cast<unsigned int>(i), poly.mVertices[i],
                                      mpolygonBulgeAt(poly.mBulges, i), -1.0, -1.0);
        // Closing comes before the end parameter is read, so that the distance includes the side
        // back to the first vertex. If either query fails, the loop adds nothing.
        outline.setClosed(true);
        double endParam = 0.0;
        double length = 0.0;
        if (outline.getEndParam(endParam) == Tavo::eOk
            && outline.getDistAtParam(endParam, length) == Tavo::eOk)
            perimeter += length;
    }
    return perimeter;
}

// ---- Drawing and editing --------------------------------------------------------------------

bool KtDbImpMPolygon::worldDraw(KtGiWorldDraw *worldDraw) const
{
    if (!worldDraw)
        return true;
    const KtCmColor fill = m_hatch->color();
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    // The fill is drawn first, with the full colour, so the loop outlines that follow are issued
    // after it.
    traits.setTrueColor(fill.entityColor());
    (void)m_hatch->worldDraw(worldDraw);

    const KtGeVector3d normal = m_hatch->normal();
    // This transform has no elevation in it, unlike ocsMatrix(); the elevation enters as the z of
    // each point before the transform is applied.
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(normal);
    const bool flat = normal.isEqualTo(KtGeVector3d::kZAxis);
    traits.setColor(fill.colorIndex());
    const KtGeVector2d offset = hatchImp()->offsetVector();
    const double elevation = m_hatch->elevation();
    for (const KtDbHatchImp::Loop &loop : hatchImp()->loops()) {
        if (!loop.polyline)
            continue;
        const KtGePolyline2dWithBulge &poly = *loop.polyline;
        // The sampler turns arcs into short chords within the global point tolerance, so the
        // outlines go out as plain 3D polylines.
        KtGeInterval range(1e-12);
        poly.getInterval(range);
        KtArray<KtGePoint2d> samples(128, 128);
        KtArray<double> params;
        poly.getSamplePoints(range.lowerBound(), range.upperBound(), KtGeContext::gTol.pointTol(),
                             samples, params);
        if (samples.isEmpty())
            continue;
        // One extra slot leaves room for the repeated first point of a closed loop.
        KtArray<KtGePoint3d> points(samples.length() + 1, 128);
        for (const KtGePoint2d &sample : samples) {
            // The hatch's offset vector is added here, not held in the vertices. explode adds it
            // too, so the exploded outlines land where the drawn ones were.
            KtGePoint3d point(sample.x + offset.x, sample.y + offset.y, elevation);
            if (!flat)
                point.transformBy(toWorld);
            points.append(point);
        }
        if (poly.mClosed)
            points.append(points.first());
        (void)worldDraw->geometry().polyline(static_cast<std::uint32_t>(points.length()),
                                             points.asArrayPtr(), nullptr, -1);
    }
    return true;
}

// Appends one grip per vertex, loop by loop, without clearing the array. The numbering is a
// contract with moveGripPointsAt: with loops of 4 and 3 vertices, grip 5 is vertex 1 of the second
// loop.
Tavo::ErrorStatus KtDbImpMPolygon::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    for (const KtDbHatchImp::Loop &loop : hatchImp()->loops()) {
        if (!loop.polyline)
            continue;
        for (const KtGePoint2d &vertex : loop.polyline->mVertices)
            gripPoints.append(KtGePoint3d(vertex.x, vertex.y, 0.0));
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpMPolygon::moveGripPointsAt(const KtArray<int> &indices,
                                                    const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    // A sorted copy lets the picks be matched in grip order and leaves the caller's array alone.
    KtArray<int> sorted = indices;
    std::sort(sorted.begin(), sorted.end());
    // Positions are captured before any change, so new coordinates are computed from the original
    // grips.
    KtArray<KtGePoint3d> grips;
    (void)getGripPoints(grips);

    // first is the grip number of the current loop's vertex 0, and position indexes the next
    // unmatched entry in sorted. Loops without a polyline are skipped as in getGripPoints, which
    // keeps the numbering in step.
    int first = 0;
    int position = 0;
    for (KtDbHatchImp::Loop &loop : hatchImp()->m_loops) {
        if (!loop.polyline)
            continue;
        KtGePolyline2dWithBulge &poly = *loop.polyline;
        const int n = poly.mVertices.length();
        // The exact comparison with 1.0 is deliberate in effect: it matches the values that
        // appendLoopFromBoundary stores for a circle, while other two-vertex loops move vertex by
        // vertex.
        const bool circle = n == 2 && poly.mBulges.length() >= 2 && poly.mBulges[0] == 1.0
                            && poly.mBulges[1] == 1.0;
        if (circle) {
            if (position < sorted.length()
                && (sorted[position] == first || sorted[position] == first + 1)) {
                // Dragging either grip resizes the circle about its fixed centre, moving both
                // vertices by equal and opposite amounts so that they stay a diameter apart.
                const KtGePoint2d p0(grips[first].x, grips[first].y);
                const KtGePoint2d p1(grips[first + 1].x, grips[first + 1].y);
                const KtGePoint2d centre(0.5 * (p0.x + p1.x), 0.5 * (p0.y + p1.y));
                const bool pickedFirst = sorted[position] == first;
                const KtGePoint2d &other = pickedFirst ? p1 : p0;
                KtGeVector2d w = other - centre;
                const double length = offset.length();
                const KtGeVector2d u(offset.x / length, offset.y / length);
                // Coincident vertices give no radius direction to normalise, so such a circle is
                // left as it is.
                if (!w.isZeroLength()) {
                    w.normalize();
                    const double s = pickedFirst ? -1.0 : 1.0;
                    // Only the part of the drag along the diameter counts. For vertices (8, 2) and
                    // (2, 2), dragging the first by (1, 0) gives w = (-1, 0), s = -1 and e = (-1,
                    // 0), so the vertices become (9, 2) and (1, 2) and the radius goes from 3 to
                    // 4. A drag at right angles changes nothing.
                    const KtGeVector2d e = w * (s * length * (u.x * w.x + u.y * w.y));
                    poly.mVertices[0] = p0 - e;
                    poly.mVertices[1] = p1 + e;
                    poly.updateLengths();
                }
            }
            first += 2;
            continue;
        }
        for (int d = 0; d < n && position < sorted.length(); ++d) {
            if (first + d != sorted[position])
                continue;
            const KtGePoint3d &grip = grips[first + d];
            poly.mVertices[d].set(grip.x + offset.x, grip.y + offset.y);
            ++position;
        }
        poly.updateLengths();
        first += n;
    }
    KtDbHatchImp::clearStrokeCache(hatchImp());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpMPolygon::transformBy(const KtGeMatrix3d &xform)
{
    // Unequal scaling would turn arcs into ellipses, which vertices and bulges cannot describe, so
    // it is refused before anything is modified.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    recordGraphicsModified(true);
    (void)assertWriteEnabled(true, true);
    for (KtDbHatchImp::Loop &loop : hatchImp()->m_loops) {
        if (!loop.polyline)
            continue;
        for (KtGePoint2d &vertex : loop.polyline->mVertices) {
            KtGePoint3d point(vertex.x, vertex.y, 0.0);
            point.transformBy(xform);
            vertex.set(point.x, point.y);
        }
        loop.polyline->updateLengths();
    }
    KtDbHatchImp::clearStrokeCache(hatchImp());
    return Tavo::eOk;
}

// Creates one closed polyline per loop that has data, flagged loops included. The new objects are
// handed over through entitySet and not deleted here; the polygon itself is unchanged.
Tavo::ErrorStatus KtDbImpMPolygon::explode(KtArray<KtRxObject *> &entitySet) const
{
    const KtGeVector2d offset = hatchImp()->offsetVector();
    for (const KtDbHatchImp::Loop &loop : hatchImp()->loops()) {
        if (!loop.polyline)
            continue;
        const KtGePolyline2dWithBulge &poly = *loop.polyline;
        auto *outline = new KtDbPolyline;
        (void)outline->setPropertiesFrom(static_cast<const KtDbEntity *>(facade()), true);
        (void)outline->setNormal(m_hatch->normal());
        // Loop vertices are 2D, so the normal and elevation must be set on the outline to place it
        // in the hatch's plane.
        outline->setElevation(m_hatch->elevation());
        for (int i = 0; i < poly.mVertices.length(); ++i)
            (void)outline->addVertexAt(static_cast<unsigned int>(i), poly.mVertices[i] + offset,
                                       mpolygonBulgeAt(poly.mBulges, i), -1.0, -1.0);
        outline->setClosed(true);
        entitySet.append(outline);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpMPolygon::audit(KtDbAuditInfo *auditInfo)
{
    (void)KtDbEntityImp::audit(auditInfo);
    if (!auditInfo)
        return Tavo::eOk;
    const int loops = numMPolygonLoops();
    if (loops > 0) {
        // There cannot be more degenerate loops than loops: a count of 3 with 2 loops is reported
        // as an error and, when fixing is on, reset to 0.
        if (m_degenerateLoopCount > loops) {
            auditInfo->errorsFound(1);
            if (auditInfo->fixErrors()) {
                m_degenerateLoopCount = 0;
                auditInfo->errorsFixed(1);
            }
        }
        return Tavo::eOk;
    }
    // A polygon without loops has no boundary, so it is reported and, when fixing is on, erased.
    // That needs the object open for write; if opening fails, nothing is counted or printed.
    KtDbObject *self = nullptr;
    if (ktdbOpenKtDbObject(self, objectId(), KtDb::kForWrite, nullptr) != Tavo::eOk || !self)
        return Tavo::eOk;
    auditInfo->errorsFound(1);
    auditInfo->printError(self, ktdbFormatErrMessage(L"No Closed Hatch Boundary Loops").kwszPtr(),
                          ktdbFormatErrMessage(L"Invalid").kwszPtr(),
                          ktdbFormatErrMessage(L"Removed").kwszPtr());
    if (auditInfo->fixErrors()) {
        (void)self->erase(true);
        auditInfo->errorsFixed(1);
    }
    (void)self->close();
    return Tavo::eOk;
}

// Versions below 17 get no substitute object, and replaceId and exchangeXData are left as the
// caller set them. For later versions the base class decides.
Tavo::ErrorStatus KtDbImpMPolygon::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                    KtDbObject *&replaceObj,
                                                    KtDbObjectId &replaceId, bool &exchangeXData)
{
    if (static_cast<int>(version) < 17) {
        // The R12 generation has no such entity: it is left out of the file.
        (void)erase(true);
        replaceObj = nullptr;
        return Tavo::eOk;
    }
    return KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}
