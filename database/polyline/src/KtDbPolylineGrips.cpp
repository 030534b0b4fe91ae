// Grips, stretch points and the whole-entity transform of the lightweight polyline. Moving a
// vertex next to an arc segment keeps the segment an arc: its bulge is worked out anew from a
// circle through three points.

#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Several tests share this bound: a smaller bulge counts as straight, a smaller thickness or
// normal gives no top copies, and in lwGripBulgeThrough it limits the sine of the turn at the
// middle point.
constexpr double kLwGripTiny = 1e-10;
constexpr double kLwGripPi = 3.14159265358979323846;

bool lwGripListed(const KtArray<int> &indices, int index)
{
    return std::find(indices.begin(), indices.end(), index) != indices.end();
}

/// The bulge of the circular arc from a through m to b; false when no circle passes through
/// the three points (two of them coincide or all lie on a line).
bool lwGripBulgeThrough(const KtGePoint2d &a, const KtGePoint2d &m, const KtGePoint2d &b,
                        double &bulge)
{
    // Equal neighbours would make one of the lengths in the division below zero, and equal ends
    // would leave the arc without a chord.
    if (a.isEqualTo(m) || m.isEqualTo(b) || a.isEqualTo(b))
        return false;
    const KtGeVector2d toMid = m - a;
    const KtGeVector2d fromMid = b - m;
    // The cross product is positive when the path a, m, b turns left, as on a counter-clockwise
    // arc. Comparing it with the product of both lengths tests the sine of the turn, so the size
    // of the drawing does not matter.
    const double turn = toMid.x * fromMid.y - toMid.y * fromMid.x;
    if (std::fabs(turn) <= kLwGripTiny * toMid.length() * fromMid.length())
        return false;
    // The angle the arc subtends is twice the supplement of the inscribed angle at m.
    const KtGeVector2d ma = a - m;
    const KtGeVector2d mb = b - m;
    // Rounding can push the quotient slightly past 1 or -1, where acos gives NaN; the clamp
    // prevents that.
    const double inscribed =
            std::acos(std::clamp(ma.dotProduct(mb) / (ma.length() * mb.length()), -1.0, 1.0));
    // A bulge is the tangent of a quarter of the subtended angle. For a (0, 0), m (1, -1) and b
    // (2, 0) the turn is 2, the inscribed angle 90 degrees and the bulge tan 45 degrees = 1, a
    // counter-clockwise half circle.
    const double magnitude = std::tan((kLwGripPi - inscribed) * 0.5);
    bulge = turn > 0.0 ? magnitude : -magnitude;
    return true;
}

/// What the grip and stretch edits of one call work with: the vertices' and arc mid points'
/// positions when the call starts, and the layout of the grip indices.
struct KtDbPolylineGripScheme
{
    // With four vertices, closed, and arcs on segments 1 and 3, n is 4, arcs is {1, 3}, midGripOf
    // is {-1, 4, -1, 5} and base() is 6. On a thick polyline grips 6 to 11 are then the top copies
    // of 0 to 5.
    int n = 0;
    /// The segments that are arcs, in order; the k-th has mid grip n + k.
    std::vector<int> arcs;
    /// For each vertex, the arc mid grip index of the segment it starts, or -1.
    std::vector<int> midGripOf;
    std::vector<KtGePoint3d> vertices;
    // Runs parallel to arcs, so the point of mid grip g is mids[g - n].
    std::vector<KtGePoint3d> mids;
    bool thick = false;

    // The number of grips without top copies, and so also the distance from a grip to its top
    // copy.
    int base() const { return n + static_cast<int>(arcs.size()); }
};

// The scheme holds copies, so its positions stay those of the call's start while an edit
// overwrites m_points and m_bulges. An edit must build it before its first change.
KtDbPolylineGripScheme lwGripScheme(const KtDbPolylineImp &pline, bool closed)
{
    KtDbPolylineGripScheme scheme;
    scheme.n = static_cast<int>(pline.numVerts());
    scheme.midGripOf.assign(static_cast<std::size_t>(scheme.n), -1);
    for (int i = 0; i < scheme.n; ++i) {
        KtGePoint3d p;
        (void)pline.getPointAt(static_cast<unsigned int>(i), p);
        scheme.vertices.push_back(p);
    }
    // Closing adds the segment from the last vertex to the first: four vertices make 4 segments
    // when closed and 3 when open.
    const int segments = scheme.n < 2 ? 0 : (closed ? scheme.n : scheme.n - 1);
    for (int i = 0; i < segments; ++i) {
        double bulge = 0.0;
        (void)pline.getBulgeAt(static_cast<unsigned int>(i), bulge);
        // The negated comparison skips a NaN bulge too, which a plain "less or equal" test would
        // let through as an arc.
        if (!(std::fabs(bulge) > kLwGripTiny))
            continue;
        scheme.midGripOf[static_cast<std::size_t>(i)] =
                scheme.n + static_cast<int>(scheme.arcs.size());
        scheme.arcs.push_back(i);
        KtGePoint3d mid;
        (void)pline.getPointAtParam(i + 0.5, mid);
        scheme.mids.push_back(mid);
    }
    const KtGeVector3d normal = pline.getNormalVector();
    scheme.thick = std::fabs(pline.getEDThickness()) > kLwGripTiny && normal.length() > kLwGripTiny;
    return scheme;
}

/// The object coordinates (x, y) of a world point; the part along the normal is dropped.
KtGePoint2d lwGripToOcs(const KtGeVector3d &normal, const KtGePoint3d &world)
{
    // transformBy changes the point it is called on, so it gets a copy.
    const KtGePoint3d p = KtGePoint3d(world).transformBy(KtGeMatrix3d::worldToPlane(normal));
    return KtGePoint2d(p.x, p.y);
}

/// The segments before and after vertex z (-1 for none) and the vertex that ends the next one.
void lwGripNeighbours(const KtDbPolylineGripScheme &scheme, bool closed, int z, int &previous,
                      int &next, int &end)
{
    const int n = scheme.n;
    // Segment i starts at vertex i. With four vertices and z = 3, a closed polyline gives previous
    // 2, next 3 and end 0; an open one gives next -1, and end, still 0, then has no meaning.
    previous = z > 0 ? z - 1 : (closed && n > 1 ? n - 1 : -1);
    next = (z + 1 < n || (closed && n > 1)) ? z : -1;
    end = z + 1 < n ? z + 1 : 0;
}

/// The mid grip index of the segment when it is an arc, else -1.
int lwGripArcMid(const KtDbPolylineGripScheme &scheme, int segment)
{
    // Accepts the -1 that lwGripNeighbours gives for a missing segment, so callers need no test of
    // their own.
    return segment < 0 ? -1 : scheme.midGripOf[static_cast<std::size_t>(segment)];
}

} // namespace

Tavo::ErrorStatus KtDbPolylineImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    const KtDbPolylineGripScheme scheme = lwGripScheme(*this, m_closed);
    // The array may already hold points, so the top copies are made from this position on and not
    // from 0.
    const int first = gripPoints.length();
    // The order of appending is the index layout that moveGripPointsAt decodes: vertices, arc mid
    // points, then top copies. The two must change together.
    for (const KtGePoint3d &p : scheme.vertices)
        gripPoints.append(p);
    for (const KtGePoint3d &p : scheme.mids)
        gripPoints.append(p);
    if (scheme.thick) {
        const KtGeVector3d lift = getNormalVector() * getEDThickness();
        // Fixed before the loop, because each append makes the array longer.
        const int last = gripPoints.length();
        for (int i = first; i < last; ++i)
            gripPoints.append(gripPoints[i] + lift);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::moveGripPointsAt(const KtArray<int> &indices,
                                                    const KtGeVector3d &offset)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    const KtDbPolylineGripScheme scheme = lwGripScheme(*this, m_closed);
    const int n = scheme.n;
    const int base = scheme.base();
    // With all grips given the polyline moves as a whole, including the part of the offset along
    // the normal, which the grip by grip path drops. For a base of 6 that takes 6 indices, or 12
    // when thick.
    if (indices.length() >= (scheme.thick ? 2 * base : base))
        return static_cast<KtDbEntity *>(facade())->transformBy(KtGeMatrix3d::translation(offset));

    const KtGeVector3d normal = getNormalVector();
    const auto ocs = [&](const KtGePoint3d &world) { return lwGripToOcs(normal, world); };
    // A grip counts as given when it or, on a thick polyline, its top copy is.
    const auto given = [&](int grip) {
        return lwGripListed(indices, grip) || (scheme.thick && lwGripListed(indices, grip + base));
    };
    const auto setBulge = [&](int segment, const KtGePoint2d &a, const KtGePoint2d &m,
                              const KtGePoint2d &b) {
        double bulge = 0.0;
        // Without a circle through the three points the segment keeps its old bulge.
        if (!lwGripBulgeThrough(a, m, b, bulge))
            return false;
        (void)setBulgeAt(static_cast<unsigned int>(segment), bulge);
        return true;
    };
    const auto moveVertex = [&](int z) {
        int previous = -1;
        int next = -1;
        int end = 0;
        lwGripNeighbours(scheme, m_closed, z, previous, next, end);
        const int previousMid = lwGripArcMid(scheme, previous);
        const int nextMid = lwGripArcMid(scheme, next);
        const KtGePoint2d moved = ocs(toWorld(m_points[z]) + offset);
        m_points[z] = moved;
        recordGraphicsModified(true);
        // When the arc's other end and its mid grip are given as well, the arc travels as a whole
        // and moveMid sets its bulge. Otherwise it is bent anew through its old mid point, which
        // stays in place while this end moves.
        if (previousMid >= 0 && !(given(previous) && given(previousMid))) {
            const KtGePoint2d start = m_points[previous];
            if (moved.isEqualTo(start)
                || !setBulge(previous, start, ocs(scheme.mids[previousMid - n]), moved))
                return;
        }
        // The segment after the vertex starts at it, so moved comes first here: the sign of the
        // bulge depends on the direction of travel.
        if (nextMid >= 0 && !(given(end) && given(nextMid)) && !moved.isEqualTo(m_points[end]))
            (void)setBulge(next, moved, ocs(scheme.mids[nextMid - n]), m_points[end]);
    };
    const auto moveMid = [&](int k) {
        const int segment = scheme.arcs[static_cast<std::size_t>(k)];
        const int end = segment + 1 < n ? segment + 1 : 0;
        // All three points are start positions plus the offset, so the result does not depend on
        // whether the ends have already been moved in this loop.
        if (indices.length() > 2 && given(segment) && given(end)) {
            (void)setBulge(segment, ocs(scheme.vertices[segment] + offset),
                           ocs(scheme.mids[k] + offset), ocs(scheme.vertices[end] + offset));
            return;
        }
        // Read afresh instead of from the scheme, because a vertex moved earlier in the loop may
        // have reshaped this arc.
        KtGePoint3d mid;
        (void)getPointAtParam(segment + 0.5, mid);
        const KtGePoint2d newMid = ocs(mid + offset);
        if (!newMid.isEqualTo(m_points[segment]) && !newMid.isEqualTo(m_points[end]))
            (void)setBulge(segment, m_points[segment], newMid, m_points[end]);
    };
    std::vector<int> work(indices.begin(), indices.end());
    // The loop appends to work while reading it, so it goes by index; push_back can invalidate
    // iterators.
    for (std::size_t k = 0; k < work.size(); ++k) {
        const int index = work[k];
        // A top copy is moved through the grip below it. With base 6, the indices {7} add 1 to the
        // list, while {1, 7} add nothing, so vertex 1 moves once and not twice. Indices outside
        // the layout match no branch and change nothing.
        if (scheme.thick && index >= base && index < 2 * base) {
            if (std::find(work.begin(), work.end(), index - base) == work.end())
                work.push_back(index - base);
        } else if (index >= 0 && index < n) {
            moveVertex(index);
        } else if (index >= n && index < base) {
            moveMid(index - n);
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    assertReadEnabled();
    // Arc mid points are no stretch points, so the layout is simpler than that of the grips: after
    // any points already in the array, vertex i is at i and its top copy at i + n.
    const int first = stretchPoints.length();
    const int n = m_points.length();
    for (int i = 0; i < n; ++i)
        stretchPoints.append(toWorld(m_points[i]));
    const double thick = getEDThickness();
    const KtGeVector3d normal = getNormalVector();
    if (std::fabs(thick) > kLwGripTiny && normal.length() > kLwGripTiny) {
        const KtGeVector3d lift = normal.normal() * thick;
        for (int i = 0; i < n; ++i)
            stretchPoints.append(stretchPoints[first + i] + lift);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::moveStretchPointsAt(const KtArray<int> &indices,
                                                       const KtGeVector3d &offset)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    KtArray<KtGePoint3d> stretch;
    (void)getStretchPoints(stretch);
    if (indices.length() == stretch.length())
        return static_cast<KtDbEntity *>(facade())->transformBy(KtGeMatrix3d::translation(offset));

    const KtDbPolylineGripScheme scheme = lwGripScheme(*this, m_closed);
    const int n = scheme.n;
    const bool thick = stretch.length() == 2 * n && n > 0;
    const auto given = [&](int vertex) {
        return lwGripListed(indices, vertex) || (thick && lwGripListed(indices, vertex + n));
    };
    const KtGeVector3d normal = getNormalVector();
    // A zero normal gives no direction to split the offset by, so the Z axis is used.
    const KtGeVector3d axis = normal.isZeroLength() ? KtGeVector3d::kZAxis : normal.normal();
    // Only the offset's part in the plane moves anything.
    const KtGeVector3d inPlane = offset - axis * offset.dotProduct(axis);
    std::vector<int> work(indices.begin(), indices.end());
    for (std::size_t k = 0; k < work.size(); ++k) {
        const int index = work[k];
        if (thick && index >= n && index < 2 * n) {
            if (!lwGripListed(indices, index - n))
                work.push_back(index - n);
            continue;
        }
        if (index < 0 || index >= n)
            continue;
        const int z = index;
        int previous = -1;
        int next = -1;
        int end = 0;
        lwGripNeighbours(scheme, m_closed, z, previous, next, end);
        const KtGePoint3d old = scheme.vertices[z];
        const KtGePoint2d moved = lwGripToOcs(normal, old + inPlane);
        bool handled = false;
        // Reshapes the arc between the fixed vertex and z so that it keeps its height above the
        // chord and turns with it; false when the two end points coincide.
        const auto reshape = [&](int segment, int fixedVertex, bool fixedFirst) {
            // The callers run this only when the fixed vertex is not among the given ones, so its
            // current position is still the one from the start of the call.
            const KtGePoint3d p = toWorld(m_points[fixedVertex]);
            const KtGeVector3d chord = old - p;
            if (chord.isZeroLength())
                return false;
            const KtGeVector3d newChord = chord + inPlane;
            // v leads from the fixed end to the arc's mid point; half the chord's growth keeps it
            // over the chord's middle. With p (0, 0), old (2, 0), mid point (1, -0.5) and offset
            // (2, 0), the chord grows from 2 to 4, v becomes (2, -0.5) and the bulge goes from 0.5
            // to 0.25.
            KtGeVector3d v =
                    scheme.mids[static_cast<std::size_t>(lwGripArcMid(scheme, segment) - n)] - p;
            v += chord.normal() * ((newChord.length() - chord.length()) * 0.5);
            // The turn comes after the shift, which was made along the old chord. A zero-length
            // new chord has no angle to turn by.
            if (!newChord.isZeroLength())
                v.rotateBy(chord.angleTo(newChord, axis), axis);
            double bulge = 0.0;
            const KtGePoint2d fixed = m_points[fixedVertex];
            const KtGePoint2d through = lwGripToOcs(normal, p + v);
            const bool ok = fixedFirst ? lwGripBulgeThrough(fixed, through, moved, bulge)
                                       : lwGripBulgeThrough(moved, through, fixed, bulge);
            if (ok)
                (void)setBulgeAt(static_cast<unsigned int>(segment), bulge);
            return true;
        };
        if (lwGripArcMid(scheme, previous) >= 0) {
            handled = true;
            // If the neighbour is given too, both ends move alike and the bulge still fits. When
            // reshape finds no chord, the vertex stays where it is.
            if (!given(previous) && !moved.isEqualTo(m_points[previous])
                && !reshape(previous, previous, true))
                continue;
        }
        if (lwGripArcMid(scheme, next) >= 0) {
            handled = true;
            if (!given(end) && !moved.isEqualTo(m_points[end]) && !reshape(next, end, false))
                continue;
        }
        if (handled) {
            m_points[z] = moved;
        } else {
            m_points[z] = lwGripToOcs(normal, toWorld(m_points[z]) + inPlane);
        }
        recordGraphicsModified(true);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::transformBy(const KtGeMatrix3d &xform)
{
    // Uneven scaling would make ellipses of the arcs, which a bulge cannot describe. The refusal
    // comes before anything is opened or changed.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    // Kept because toNew below still needs the plane the stored vertices lie in, after the new
    // normal has been stored.
    const KtGeVector3d oldNormal = getNormalVector();
    const KtGeVector3d turned = KtGeVector3d(oldNormal).transformBy(xform);
    const double stretch = turned.length();
    setEDThickness(getEDThickness() * stretch);
    if (stretch > kLwGripTiny)
        setNormalVector(turned / stretch);
    // Read from right to left: old plane to world, the transform itself, world to new plane.
    const KtGeMatrix3d toNew = KtGeMatrix3d::worldToPlane(getNormalVector()) * xform
                               * KtGeMatrix3d::planeToWorld(oldNormal);
    double elevation = 0.0;
    for (int i = 0; i < m_points.length(); ++i) {
        const KtGePoint3d p =
                KtGePoint3d(m_points[i].x, m_points[i].y, m_elevation).transformBy(toNew);
        m_points[i] = KtGePoint2d(p.x, p.y);
        // The new plane is perpendicular to the transformed normal, so the vertices still share
        // one height and the last one's z serves for all.
        elevation = p.z;
    }
    m_elevation = elevation;
    const double scale = xform.scale();
    m_constantWidth *= scale;
    for (KtGePoint2d &w : m_widths) {
        w.x *= scale;
        w.y *= scale;
    }
    const KtGeVector3d x = KtGeVector3d(KtGeVector3d::kXAxis).transformBy(toNew);
    const KtGeVector3d y = KtGeVector3d(KtGeVector3d::kYAxis).transformBy(toNew);
    // Mirroring reverses the direction in which arcs run. Mirroring X under a Z normal gives x
    // (-1, 0, 0) and y (0, 1, 0); the z of their cross product is -1, and the bulges change sign.
    if (x.crossProduct(y).z < 0.0) {
        for (double &bulge : m_bulges)
            bulge = -bulge;
    }
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

void KtDbPolylineImp::gripStatus(KtDb::GripStat) {}
