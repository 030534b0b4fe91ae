// The hatch's geometry: transforms, area, grip and snaps, the per-loop edge accessors and the
// associativity notice.

#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbHatchScaleContextData.h"
#include "KtDbHatchScaleContextDataImp.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbObjectContextDataManager.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeContext.h"
#include "KtGeCurve2d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePolyline2dWithBulge.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

#include <cmath>

namespace {

// Given to the parameter interval in geomCurveArea, apart from the tolerance used for the area
// itself.
constexpr double kGeomIntervalTol = 1e-12;
// Sides with a smaller bulge become line segments in Loop::transformBy. An arc with bulge b over
// chord c has radius c(1 + b²) / 4b, so at this limit the radius would already be 2.5e9 times the
// chord.
constexpr double kGeomZeroBulge = 1e-10;

/// The area between a curve and its chord over its whole interval; false when the curve
/// cannot give one.
bool geomCurveArea(const KtGeCurve2d &curve, double &area)
{
    KtGeInterval range;
    curve.getInterval(range);
    range.setTolerance(kGeomIntervalTol);
    return curve.area(range.lowerBound(), range.upperBound(), area, KtGeContext::gTol);
}

// Signed area between the chord a-b and its arc: positive for a counterclockwise arc, negative for
// a clockwise one, so it can be added to the signed triangles of the same outline. An arc that
// yields no area counts as straight.
double geomArcTerm(const KtGePoint2d &a, const KtGePoint2d &b, double bulge)
{
    const KtGeCircArc2d arc(a, b, bulge, false);
    double area = 0.0;
    if (!geomCurveArea(arc, area))
        return 0.0;
    return arc.isClockWise() ? -area : area;
}

// Half the cross product of the two sides leaving p0. With p0 (0,0), s (4,0) and e (4,3) it gives
// 0.5 * (4*3 - 0*4) = 6, and swapping s and e gives -6. The sign is what lets a fan of such
// triangles measure concave outlines too.
double geomTriangle(const KtGePoint2d &p0, const KtGePoint2d &s, const KtGePoint2d &e)
{
    const KtGeVector2d a = s - p0;
    const KtGeVector2d b = e - p0;
    return 0.5 * (a.x * b.y - a.y * b.x);
}

// A loop skipped here neither adds nor cuts area, and getArea() does not count it as surrounding
// another loop either. The first test applies to solid fills only; the second needs both text
// flags set together.
bool geomSkippedLoop(int type, bool solid)
{
    if (solid && (type & (KtDbHatch::kNotClosed | KtDbHatch::kDuplicate)))
        return true;
    return (type & KtDbHatch::kTextbox) && (type & KtDbHatch::kTextIsland);
}

// Unsigned area of one loop, so the direction in which its boundary runs does not matter. An edge
// loop is summed as a fan from the start point of its first edge: for each edge the triangle to
// its chord, plus the area between chord and curve.
double geomLoopArea(const KtDbHatchImp::Loop &loop)
{
    if (loop.isPolyline()) {
        if (!loop.polyline)
            return 0.0;
        return std::fabs(ktgePolylineArea(loop.polyline->mVertices, loop.polyline->mBulges));
    }
    // The first edge supplies the fan's origin, so a loop whose first edge is missing counts as 0
    // even if later edges exist. A missing edge further on is just left out.
    if (!loop.edges || loop.edges->isEmpty() || !(*loop.edges)[0])
        return 0.0;
    KtGePoint2d p0;
    if (!(*loop.edges)[0]->hasStartPoint(p0))
        return 0.0;
    double sum = 0.0;
    for (const KtGeCurve2d *edge : *loop.edges) {
        if (!edge)
            continue;
        const KtGe::EntityId type = edge->type();
        const bool curve =
                type == KtGe::kCircArc2d || type == KtGe::kEllipArc2d || type == KtGe::kNurbCurve2d;
        if (!curve && type != KtGe::kLineSeg2d)
            continue;
        if (curve) {
            double area = 0.0;
            if (geomCurveArea(*edge, area)) {
                // Arcs and ellipses are signed by their direction. A spline has no such query
                // here, so its area is added with the sign the curve returned.
                bool clockwise = false;
                if (type == KtGe::kCircArc2d)
                    clockwise = static_cast<const KtGeCircArc2d *>(edge)->isClockWise();
                else if (type == KtGe::kEllipArc2d)
                    clockwise = static_cast<const KtGeEllipArc2d *>(edge)->isClockWise();
                sum += clockwise ? -area : area;
            }
        }
        KtGePoint2d s;
        KtGePoint2d e;
        // A full circle starts and ends at the same point, which makes its triangle 0 and leaves
        // the area term to carry the whole disc. A gap between the last edge and p0 adds nothing,
        // because the closing triangle would have two corners at p0.
        if (edge->hasStartPoint(s) && edge->hasEndPoint(e))
            sum += geomTriangle(p0, s, e);
    }
    return std::fabs(sum);
}

/// Whether p lies inside the closed outline of the segments, by the crossing rule.
bool geomRingContains(const PvVector<KtGeLineSeg2d> &ring, const KtGePoint2d &p)
{
    bool inside = false;
    for (const KtGeLineSeg2d &segment : ring) {
        const KtGePoint2d a = segment.startPoint();
        const KtGePoint2d b = segment.endPoint();
        // Counts the sides crossed by a ray from p towards +x. Comparing both ends with the same
        // strict test counts a shared vertex once and passes over horizontal sides, so the
        // division never meets a zero height. In the square (0,0) to (4,4), p (1,2) crosses only
        // the side at x = 4 and is inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace

// Signed area of the outline, treated as closed whatever the source says: positive for
// counterclockwise, negative for clockwise. For the square (0,0), (2,0), (2,2), (0,2) the steps k
// = 1, 2, 3 add 2, 2 and 0, giving 4.
double ktgePolylineArea(const KtArray<KtGePoint2d> &points, const KtArray<double> &bulges)
{
    const int n = points.length();
    if (n < 2)
        return 0.0;
    double area = 0.0;
    // The side from vertex 0 to 1 is handled apart from the loop because its triangle with
    // points[0] is always 0; only its arc can count. Two vertices with bulges 1 and 1 thus make a
    // full circle from two half discs.
    if (!bulges.isEmpty() && bulges[0] != 0.0)
        area += geomArcTerm(points[0], points[1], bulges[0]);
    for (int k = 1; k < n; ++k) {
        const KtGePoint2d &a = points[k];
        const KtGePoint2d &b = points[(k + 1) % n];
        // Repeated points, including a closing vertex equal to the first, have no chord to build
        // an arc on.
        if (a.isEqualTo(b, KtGeContext::gTol))
            continue;
        // The bulge list may be shorter than the vertex list; sides beyond its end are straight.
        if (k < bulges.length() && bulges[k] != 0.0)
            area += geomArcTerm(a, b, bulges[k]);
        area += geomTriangle(points[0], a, b);
    }
    return area;
}

// ---- Transforms -----------------------------------------------------------------------------

void KtDbHatchImp::Loop::transformBy(const KtGeMatrix2d &m, bool keepPolylines)
{
    // Only a uniform scale with rotation, mirroring or translation keeps circles round. Anything
    // else needs the conversions below.
    const bool conformal = m.isUniScaledOrtho(KtGeContext::gTol);
    if (isPolyline()) {
        // Kept polylines are left where they are, and so are the edges of a loop typed polyline.
        if (!polyline || keepPolylines)
            return;
        if (polyline->hasBulges() && !conformal) {
            // A circle does not stay one: the polyline becomes edges.
            auto *pieces = new KtArray<KtGeCurve2d *>(polyline->mVertices.length(), 8);
            const KtArray<KtGePoint2d> &v = polyline->mVertices;
            const KtArray<double> &b = polyline->mBulges;
            const int n = v.length();
            // An open polyline has no side back to its start: four vertices give three sides when
            // open and four when closed.
            const int sides = polyline->mClosed ? n : n - 1;
            for (int i = 0; i < sides; ++i) {
                const KtGePoint2d &a = v[i];
                const KtGePoint2d &c = v[(i + 1) % n];
                const double bulge = i < b.length() ? b[i] : 0.0;
                if (std::fabs(bulge) < kGeomZeroBulge)
                    pieces->append(new KtGeLineSeg2d(a, c));
                else
                    pieces->append(new KtGeCircArc2d(a, c, bulge, false));
            }
            // The type bit has to change together with the storage, since the loop is read as a
            // polyline or as edges according to it.
            loopType &= ~KtDbHatch::kPolyline;
            // Ends the life of v and b: setEdges() deletes the polyline they refer to, so the
            // pieces must be complete by now. The loop owns them from here on, and control falls
            // through to the edge loop below, which still has to map them.
            setEdges(pieces);
        } else {
            polyline->transformBy(m);
            return;
        }
    }
    if (!edges)
        return;
    // Taken by reference to the pointer, so that a circle's slot can be given its replacement.
    for (KtGeCurve2d *&edge : *edges) {
        if (!edge)
            continue;
        // The conversion must precede the mapping, because a circular arc cannot hold the
        // stretched result. The ellipse is built from the arc before the arc is deleted.
        if (!conformal && edge->type() == KtGe::kCircArc2d) {
            auto *ellipse = new KtGeEllipArc2d(*static_cast<KtGeCircArc2d *>(edge));
            delete edge;
            edge = ellipse;
        }
        edge->transformBy(m);
    }
}

// Moves the hatch with its plane. The 3D transform is reduced to a 2D one between the old and the
// new plane, and everything stored in plane coordinates goes through that. A non-uniform scale is
// refused before anything changes.
Tavo::ErrorStatus KtDbHatchImp::transformBy(const KtGeMatrix3d &xform)
{
    if (!xform.isUniScaledOrtho(KtGeContext::gTol))
        return Tavo::eCannotScaleNonUniformly;
    (void)assertWriteEnabled(true, true);
    markGraphicsModified();
    // Kept because the members are overwritten below while the 2D matrix still needs the old
    // elevation.
    const KtGeVector3d oldNormal = m_normal;
    const double oldElevation = m_elevation;
    KtGeVector3d newNormal = xform * oldNormal;
    newNormal.normalize();
    // Read from right to left: old plane to world, the transform, world to new plane. The normal
    // is normalized first because a scaling transform also scales its length.
    const KtGeMatrix3d m2 =
            KtGeMatrix3d::worldToPlane(newNormal) * xform * KtGeMatrix3d::planeToWorld(oldNormal);
    // With the normal along z, a scale of 2 and a shift of 5 in z, elevation 3 becomes 2*3 + 5 =
    // 11.
    m_elevation = (m2 * KtGePoint3d(0.0, 0.0, oldElevation)).z;
    m_normal = newNormal;

    KtGeMatrix2d t;
    t(0, 0) = m2(0, 0);
    t(0, 1) = m2(0, 1);
    // Plane points all sit at z = oldElevation, so the z column of m2 is a constant for them and
    // is folded into the translation.
    t(0, 2) = m2(0, 2) * oldElevation + m2(0, 3);
    t(1, 0) = m2(1, 0);
    t(1, 1) = m2(1, 1);
    t(1, 2) = m2(1, 2) * oldElevation + m2(1, 3);

    // The cached strokes and the shell are carried along instead of being dropped, so they must
    // get the same matrix as the loops.
    for (KtGePoint2d &p : m_lineStarts)
        p.transformBy(t);
    for (KtGePoint2d &p : m_lineEnds)
        p.transformBy(t);
    if (m_shellCache) {
        // The shell lies in the hatch plane at z 0: the plane part of m2 maps it.
        for (KtGePoint3d &p : m_shellCache->vertices) {
            KtGePoint2d q(p.x, p.y);
            q.transformBy(t);
            p.set(q.x, q.y, 0.0);
        }
    }
    for (KtGePoint2d &p : m_seedPoints)
        p.transformBy(t);
    const bool pattern = !isGradient() && !m_solidFill;
    // Stays 1 for solid and gradient fills, and is handed to the scale records in that case too.
    double factor = 1.0;
    if (pattern) {
        // A unit vector along the pattern angle shows both the turn and the scale. At angle 0, a
        // quarter turn with scale 2 maps (1,0) to (0,2): the angle becomes 90 degrees and the
        // factor 2.
        KtGeVector2d axis(std::cos(m_patternAngle), std::sin(m_patternAngle));
        axis.transformBy(t);
        m_patternAngle = axis.angle();
        factor = axis.length();
        m_patternScale *= factor;
    }
    for (KtHatchPatternLine &line : m_patternLines)
        line.transformBy(t);
    // Passing false makes polyline loops move as well; true would leave them in place.
    for (Loop &loop : m_loops)
        loop.transformBy(t, false);
    // The records of the annotation scales hold the same plane's loops, pattern and segments.
    if (KtDbObjectContextDataManager *manager = contextDataManager()) {
        KtDbContextDataSubManager *scales =
                manager->getSubManager(KtString(L"ACDB_ANNOTATIONSCALES"));
        for (KtDbObjectContextDataIterator it(scales); !it.done(); it.next())
            if (KtDbHatchScaleContextData *record =
                        KtDbHatchScaleContextData::cast(it.contextData()))
                static_cast<KtDbHatchScaleContextDataImp *>(
                        KtDbSystemInternals::getImpObject(record))
                        ->followHatchTransform(t, factor, pattern);
    }
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

// ---- Area -----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::getArea(double &area) const
{
    assertReadEnabled();
    // Outermost loops count, every other loop is an island cut out of them; without an
    // outermost loop the loops are simply added.
    bool outermost = false;
    for (const Loop &loop : m_loops)
        if (!geomSkippedLoop(loop.loopType, m_solidFill) && (loop.loopType & KtDbHatch::kOutermost))
            outermost = true;
    // Without one, a loop inside an odd number of other loops is an island (the loops of an
    // MPolygon carry no such flag).
    PvVector<PvVector<KtGeLineSeg2d>> rings;
    // Flattened outlines are needed only for the nesting test, which a single loop cannot use.
    // Below they are read by loop index, so rings[i] has to belong to m_loops[i].
    if (!outermost && m_loops.length() > 1)
        (void)fillSegmentLoopLtArrays(rings);
    double total = 0.0;
    for (int i = 0; i < m_loops.length(); ++i) {
        const Loop &loop = m_loops[i];
        if (geomSkippedLoop(loop.loopType, m_solidFill))
            continue;
        const double a = geomLoopArea(loop);
        bool island = outermost && !(loop.loopType & KtDbHatch::kOutermost);
        // Each surrounding loop flips the flag. Three nested squares of 100, 36 and 4 without the
        // outermost flag give 100 - 36 + 4 = 68: the middle one is flipped once, the inner one
        // twice. One boundary point is enough as probe as long as loops do not cross.
        if (!outermost && !rings.isEmpty() && !rings[i].isEmpty()) {
            const KtGePoint2d probe = rings[i][0].startPoint();
            for (int j = 0; j < m_loops.length(); ++j)
                if (j != i && !geomSkippedLoop(m_loops[j].loopType, m_solidFill)
                    && geomRingContains(rings[j], probe))
                    island = !island;
        }
        total += island ? -a : a;
    }
    area = total;
    return Tavo::eOk;
}

// ---- Grip and snaps -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    KtDbExtents extents;
    // Asked through the facade, since the extents query belongs to the entity interface. Its error
    // is passed on and no grip is added.
    const Tavo::ErrorStatus es = static_cast<const KtDbEntity *>(facade())->getGeomExtents(extents);
    if (es != Tavo::eOk)
        return es;
    const KtGePoint3d lo = extents.minPoint();
    const KtGePoint3d hi = extents.maxPoint();
    // The single grip is the middle of the bounding box, which for a concave or ring-shaped hatch
    // can lie outside the filled area.
    gripPoints.append(KtGePoint3d((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0, (lo.z + hi.z) / 2.0));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t marker,
                                               const KtGePoint3d &pickPoint,
                                               const KtGePoint3d &lastPoint,
                                               const KtGeMatrix3d &viewXform,
                                               KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    if (m_solidFill || isGradient())
        return Tavo::eNotApplicable;
    KtGePoint3d start;
    KtGePoint3d end;
    // Markers count from 1 and stroke indices from 0. The range is tested on the full-width
    // marker, before it is narrowed to int.
    if (marker < 1 || marker > numHatchLines()
        || getHatchLineDataAt(static_cast<int>(marker - 1), start, end) != Tavo::eOk)
        return Tavo::eInvalidInput;
    // A segment snaps as a line entity of the same ends would, in every mode a line answers.
    const KtDbLine line(start, end);
    return line.getOsnapPoints(mode, 0, pickPoint, lastPoint, viewXform, snapPoints);
}

// ---- Per-loop edge accessors ----------------------------------------------------------------

int KtDbHatchImp::getEdgeCountOfLoop(int loop) const
{
    // The loop index is not checked in these accessors; callers keep it within 0 to numLoops() -
    // 1. A polyline loop counts as one edge, whatever its number of sides.
    const Loop &l = m_loops[loop];
    if (l.isPolyline())
        return 1;
    return l.edges ? l.edges->length() : 0;
}

int KtDbHatchImp::getEdgeTypeOfLoop(int loop, int edge) const
{
    const Loop &l = m_loops[loop];
    if (l.isPolyline())
        return KtGe::kPolyline2d;
    // The edge index must be within getEdgeCountOfLoop(). A missing edge or edge list answers 0.
    const KtGeCurve2d *curve = l.edges ? (*l.edges)[edge] : nullptr;
    return curve ? static_cast<int>(curve->type()) : 0;
}

const KtGePolyline2dWithBulge *KtDbHatchImp::getEdgePlineOfLoop(int loop) const
{
    const Loop &l = m_loops[loop];
    return l.isPolyline() ? l.polyline : nullptr;
}

KtGePolyline2dWithBulge *KtDbHatchImp::getEdgePlineOfLoop(int loop)
{
    Loop &l = m_loops[loop];
    return l.isPolyline() ? l.polyline : nullptr;
}

const KtGeCurve2d *KtDbHatchImp::getEdgeOfLoop(int loop, int edge) const
{
    return const_cast<KtDbHatchImp *>(this)->getEdgeOfLoop(loop, edge);
}

KtGeCurve2d *KtDbHatchImp::getEdgeOfLoop(int loop, int edge)
{
    Loop &l = m_loops[loop];
    if (l.isPolyline())
        return nullptr;
    // After this call an edge loop has a list, empty if need be, even when the wanted edge does
    // not exist.
    if (!l.edges)
        l.edges = new KtArray<KtGeCurve2d *>(0, 8);
    return edge >= 0 && edge < l.edges->length() ? (*l.edges)[edge] : nullptr;
}

// ---- Associativity notice -------------------------------------------------------------------

void KtDbHatchImp::modifiedGraphics(const KtDbEntity *changed)
{
    assertNotifyEnabled();
    KtDbDatabase *db = database();
    if (db) {
        // Objects being read in or converted also report changes, but these are not edits that the
        // hatch should follow.
        const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
        if (imp && (imp->isDatabaseLoading() || imp->isPerObjectConverting()))
            return;
    }
    // Changes replayed by undo are not reported.
    if (changed && changed->isUndoing())
        return;
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (!internal)
        return;
    // The hatch is only reported here with the object that changed, not evaluated again. Without a
    // changed entity the second id is null.
    KtDbHatchUpdEvalInfo info{objectId(), changed ? changed->objectId() : KtDbObjectId()};
    (void)internal->pvHatchUpdInfo(&info);
}
