// One level of the nested clip boundaries of a world draw and its reactors.

#include "PvGiClipStack.h"

#include "KtGeExtents3d.h"
#include "KtGiFaceData.h"
#include "PvGiContextImpl.h"
#include "PvPolygonClipper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Returns the points carried through matrix as a new array, in the same order. The input stays
// untouched because each point is copied before transformBy changes it. A count of 0 gives an
// empty array and never reads points, which enter relies on for a null pointer.
KtArray<KtGePoint3d> clipMapped(const KtGeMatrix3d &matrix, int count, const KtGePoint3d *points)
{
    KtArray<KtGePoint3d> out(count, 8);
    for (int i = 0; i < count; ++i)
        out.append(KtGePoint3d(points[i]).transformBy(matrix));
    return out;
}

/// count without a last point that repeats the first.
int clipOpenCount(int count, const KtGePoint3d *points)
{
    // A lone point is kept, since comparing it with itself would reduce it to nothing. Just one
    // repeated point is dropped: A B C A counts as 3, while A B C A A counts as 4.
    if (count > 1 && points[0].isEqualTo(points[count - 1]))
        return count - 1;
    return count;
}

/// Owns a polygon set of the clipper.
struct ClipGpcPolygon
{
    EXPORTFUN::gpc_polygon p{0, nullptr, nullptr};

    ClipGpcPolygon() = default;
    // Not copyable, because two objects holding the same p would both free its contours.
    ClipGpcPolygon(const ClipGpcPolygon &) = delete;
    ClipGpcPolygon &operator=(const ClipGpcPolygon &) = delete;

    ~ClipGpcPolygon() { EXPORTFUN::gpc_free_polygon(&p); }

    // Adds one outer contour; the hole flag passed to the clipper is 0. The clipper copies the
    // vertices, so the caller may refill or drop contour right afterwards, as the code below does
    // with a single reused vector.
    void add(std::vector<EXPORTFUN::gpc_point> &contour)
    {
        // Fewer than three points enclose no area and are left out. A set that stays empty this
        // way still takes part in an intersection, and makes its result empty.
        if (contour.size() < 3)
            return;
        EXPORTFUN::gpc_vertex_list list{static_cast<int>(contour.size()), contour.data()};
        EXPORTFUN::gpc_add_contour(&p, &list, 0);
    }

    /// Replaces this set by its intersection with clip.
    void intersect(ClipGpcPolygon &clip) { combine(EXPORTFUN::GPC_INT, clip); }

    /// Replaces this set by this op clip.
    void combine(EXPORTFUN::gpc_op op, ClipGpcPolygon &clip)
    {
        // The result goes into a fresh set because p is still being read as an operand. The old
        // contours are freed after the clip has run, and p then takes over the new ones, so result
        // itself must not be freed.
        EXPORTFUN::gpc_polygon result{0, nullptr, nullptr};
        EXPORTFUN::gpc_polygon_clip(op, &p, &clip.p, &result);
        EXPORTFUN::gpc_free_polygon(&p);
        p = result;
    }

    // Tells clipAppendPieces whether the contours can be filled one by one. A contour marked as a
    // hole would otherwise be drawn as a filled area.
    bool hasHoles() const
    {
        for (int i = 0; i < p.contour_count; ++i)
            if (p.contour_holes && p.contour_holes[i])
                return true;
        return false;
    }
};

/// The part of box where f is not negative; f is affine, so this is the box cut by a line.
template <class F>
std::vector<EXPORTFUN::gpc_point> clipHalfBox(const EXPORTFUN::gpc_point &low,
                                              const EXPORTFUN::gpc_point &high, F f)
{
    // The corners run round the box, so that consecutive ones share an edge and the collected
    // points form a proper outline.
    const EXPORTFUN::gpc_point corners[4] = {
            {low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
    std::vector<EXPORTFUN::gpc_point> out;
    for (int i = 0; i < 4; ++i) {
        const EXPORTFUN::gpc_point &a = corners[i];
        const EXPORTFUN::gpc_point &b = corners[(i + 1) % 4];
        // A plane through the polygon's own plane, within rounding, keeps all of it.
        const double fa = std::fabs(f(a)) <= 1e-10 ? 0.0 : f(a);
        const double fb = std::fabs(f(b)) <= 1e-10 ? 0.0 : f(b);
        if (fa >= 0.0)
            out.push_back(a);
        // The edge changes side, so the point where f becomes zero is added between its ends. For
        // a box from (0, 0) to (10, 10) and f = x - 4, the lower edge has fa = -4 and fb = 6, t =
        // 0.4, and the crossing is (4, 0). The result is (4, 0), (10, 0), (10, 10), (4, 10). If f
        // is negative at all four corners, the result is empty.
        if ((fa >= 0.0) != (fb >= 0.0)) {
            const double t = fa / (fa - fb);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

/// The clipper's result as closed pieces: its contours when none is a hole, else its
/// triangles, since a piece is drawn filled on its own. lift maps a 2D point back into space.
template <class Lift>
void clipAppendPieces(ClipGpcPolygon &result, Lift lift, PvGiClipStack::Polygons &pieces)
{
    // Lifts one outline into space and repeats its first point at the end, so pieces from here are
    // closed. Users of the pieces take that point off again with clipOpenCount.
    auto emit = [&](const EXPORTFUN::gpc_point *v, int n) {
        if (n < 3)
            return;
        KtArray<KtGePoint3d> piece(n + 1, 8);
        for (int i = 0; i < n; ++i)
            piece.append(lift(v[i]));
        piece.append(piece[0]);
        pieces.push_back(piece);
    };
    if (!result.hasHoles()) {
        for (int i = 0; i < result.p.contour_count; ++i)
            emit(result.p.contours[i].vertices, result.p.contours[i].vertex_count);
        return;
    }
    // The strips are allocated by the clipper and must be released below, separately from result,
    // which its owner frees.
    EXPORTFUN::gpc_tristrip strips{0, nullptr};
    EXPORTFUN::gpc_polygon_to_tristrip(&result.p, &strips);
    for (int s = 0; s < strips.strip_count; ++s) {
        const EXPORTFUN::gpc_vertex_list &strip = strips.strips[s];
        // In a strip, each vertex from the third on forms a triangle with the two before it, so 5
        // vertices give 3 triangles, and a strip shorter than 3 gives none.
        for (int k = 0; k + 2 < strip.vertex_count; ++k) {
            const EXPORTFUN::gpc_point *v = strip.vertices + k;
            emit(v, 3);
        }
    }
    EXPORTFUN::gpc_free_tristrip(&strips);
}

/// Keeps the first and last point of every run a clip hands on.
class ClipRunEnds : public PvGiClip::Reactor
{
public:
    // The first point of a run fills both ends, and later points move the second one. A run of a
    // single point therefore has two equal ends. The segment number is not needed here.
    void addVertex(const KtGePoint3d &p, int) override
    {
        if (!m_open)
            m_runs.push_back({p, p});
        m_runs.back().second = p;
        m_open = true;
    }

    // The run stays in m_runs; closing it makes the next vertex start a new pair instead of
    // stretching this one.
    void end() override { m_open = false; }

    using PvGiClip::Reactor::addVertex;

    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> m_runs;

private:
    bool m_open = false;
};

/// The area of the planar face outer less its holes, as closed pieces in the face's plane.
void clipFaceLessHoles(const std::vector<KtGePoint3d> &outer,
                       const std::vector<std::vector<KtGePoint3d>> &holes,
                       PvGiClipStack::Polygons &pieces)
{
    // Newell's sum over the edges, left at its full length of twice the area. For the unit square
    // in the XY plane it is (0, 0, 2). Scaling it is unnecessary, since the lift below divides one
    // component by another and offset carries the same factor.
    KtGeVector3d normal(0, 0, 0);
    const std::size_t n = outer.size();
    for (std::size_t i = 0; i < n; ++i) {
        const KtGePoint3d &a = outer[i];
        const KtGePoint3d &b = outer[(i + 1) % n];
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    // Worked out in the coordinate plane the face leans least against.
    int axis = 2;
    if (std::fabs(normal.x) >= std::fabs(normal.y) && std::fabs(normal.x) >= std::fabs(normal.z))
        axis = 0;
    else if (std::fabs(normal.y) >= std::fabs(normal.z))
        axis = 1;
    // A face without area has no plane to work in and gives no pieces. Written as a negated
    // comparison, the test also catches NaN. It protects the division by normal[axis] in the lift.
    if (!(std::fabs(normal[axis]) > 0.0))
        return;
    // The two axes kept by the projection, in cyclic order: dropping X (0) leaves Y and Z (1 and
    // 2), dropping Y leaves Z and X. The lift must use the same pair.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const double offset = normal.dotProduct(outer[0].asVector());
    auto flat = [&](const std::vector<KtGePoint3d> &loop) {
        std::vector<EXPORTFUN::gpc_point> contour;
        for (const KtGePoint3d &p : loop)
            contour.push_back({p[u], p[v]});
        return contour;
    };
    ClipGpcPolygon face, cut;
    std::vector<EXPORTFUN::gpc_point> contour = flat(outer);
    face.add(contour);
    for (const std::vector<KtGePoint3d> &hole : holes) {
        contour = flat(hole);
        cut.add(contour);
    }
    // The holes are gathered in one set first, so a single difference removes them. Whatever is
    // left may still contain holes, in which case clipAppendPieces hands it on as triangles.
    face.combine(EXPORTFUN::GPC_DIFF, cut);
    // The dropped coordinate is recovered from the plane equation normal . p = offset, so new
    // corners made by the clipper land in the face's plane too.
    clipAppendPieces(
            face,
            [&](const EXPORTFUN::gpc_point &q) {
                KtGePoint3d p;
                p[u] = q.x;
                p[v] = q.y;
                p[axis] = (offset - normal[u] * q.x - normal[v] * q.y) / normal[axis];
                return p;
            },
            pieces);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Level

PvGiClipStack::PvGiClipStack(PvGiClipStack *parent) : m_pParent(parent) {}

PvGiClipStack::~PvGiClipStack() = default;

// Sets the boundary and the matching quick box test together. When the environment refuses the
// boundary, false is returned before m_rectangle and m_filter are touched. An absent plane is
// passed on as the far end of the double range.
bool PvGiClipStack::setClip(const KtArray<KtGePoint2d> &points, bool backClip, double backZ,
                            bool frontClip, double frontZ)
{
    if (!m_environment.setBoundary(points, backClip ? backZ : -DBL_MAX,
                                   frontClip ? frontZ : DBL_MAX))
        return false;
    // Two points stand for the opposite corners of a rectangle. For this form the box test alone
    // can prove that a figure needs no cutting, which is why the methods below check m_rectangle
    // along with Box::kInside.
    m_rectangle = points.length() == 2;
    KtGeExtents2d box;
    for (const KtGePoint2d &p : points)
        box.addPoint(p);
    // The filter knows the boundary just by its bounding box. For an L-shaped loop, a figure in
    // the notch is inside the box but outside the loop, so kInside is not conclusive there;
    // kOutside holds for any shape.
    m_filter.set(box, backClip, backZ, frontClip, frontZ);
    return true;
}

// Common first step of the clip methods: fills q with the points in this level's clip space and
// classes their box against the filter. Callers go on with q and not with points, including when
// they hand the figure to the parent.
PvGiClipStack::Box PvGiClipStack::enter(int count, const KtGePoint3d *points,
                                        KtArray<KtGePoint3d> &q,
                                        const KtGeVector3d *extrusion) const
{
    q = clipMapped(m_entry, points ? count : 0, points);
    KtGeExtents3d box;
    for (const KtGePoint3d &p : q)
        box.addPoint(p);
    // A thickness reaches where its figure does not: its far side counts for the box.
    if (extrusion) {
        // The extrusion goes through m_toClip while the points went through m_entry. The levels
        // hand points on in their own clip space but pass the extrusion on in the space it was
        // first given in.
        const KtGeVector3d e = KtGeVector3d(*extrusion).transformBy(m_toClip);
        for (const KtGePoint3d &p : q)
            box.addPoint(p + e);
    }
    switch (m_filter.intersectExts(box)) {
    case PvGiSpatialFilter::kInside:
        return Box::kInside;
    case PvGiSpatialFilter::kOutside:
        return Box::kOutside;
    default:
        return Box::kPartly;
    }
}

bool PvGiClipStack::thicknessRange(const KtArray<KtGePoint3d> &q, const KtGeVector3d &extrusion,
                                   double &h, double &l) const
{
    // The thickness in this level's clip space, whose Z the planes cut.
    const double e = KtGeVector3d(extrusion).transformBy(m_toClip).z;
    // Heights are measured from the first point alone, so q must not be empty.
    const double z0 = q[0].z;
    h = 0.0;
    l = 1.0;
    if (m_environment.hasBackPlane()) {
        const double back = m_environment.backZ();
        if (e != 0.0) {
            // Fraction at which the thickness crosses the back plane. Rising, it enters there, so
            // t bounds the start; falling, it leaves there, so t bounds the end. With z0 = 10, e =
            // -10 and back 2, t is 0.8 and the last fifth is cut off.
            const double t = (back - z0) / e;
            if (e > 0.0) {
                if (t > 1.0)
                    return false;
                h = std::max(h, t);
            } else {
                if (t < 0.0)
                    return false;
                l = std::min(l, t);
            }
        } else if (z0 <= back) {
            // A thickness that runs parallel to the planes cannot cross them, so the base decides
            // by itself. A base lying exactly on the plane counts as outside, here and at the
            // front plane.
            return false;
        }
    }
    if (m_environment.hasFrontPlane()) {
        const double front = m_environment.frontZ();
        if (e != 0.0) {
            // The front plane works the other way round: a rising thickness leaves through it and
            // a falling one enters. The comparisons use the h and l already narrowed by the back
            // plane, so the back plane has to be handled first.
            const double t = (front - z0) / e;
            if (e > 0.0) {
                if (h > t)
                    return false;
                l = std::min(l, t);
            } else {
                if (t > l)
                    return false;
                h = std::max(h, t);
            }
        } else if (front <= z0) {
            return false;
        }
    }
    return true;
}

namespace {

/// A run of level (in its clip space) on to its parent, or drawn at the bottom.
void clipPassPolyline(PvGiClipStack *level, PvGiWorldDrawImpl *worldDraw, int count,
                      const KtGePoint3d *points, const KtGeVector3d *normal,
                      const KtGeVector3d *extrusion, int marker)
{
    // Without a world draw there is no receiver, and the walk up the parents is skipped as well.
    if (!worldDraw)
        return;
    if (level->parent()) {
        level->parent()->clipPolyline(worldDraw, count, points, normal, extrusion, marker);
        return;
    }
    // The last level in the chain maps the run out of its clip space. The normal and extrusion
    // were never mapped, so they go to the draw as they are.
    const KtArray<KtGePoint3d> world = clipMapped(level->fromClip(), count, points);
    worldDraw->polylineProc(count, world.asArrayPtr(), normal, extrusion, marker);
}

// Gives the height from which a cut thickness is lifted. An empty array returns DBL_MAX.
double clipLowestZ(const KtArray<KtGePoint3d> &q)
{
    double z = DBL_MAX;
    for (const KtGePoint3d &p : q)
        z = std::min(z, p.z);
    return z;
}

} // namespace

// Clips a polyline at this level and sends the surviving runs to the parent or the draw. A figure
// wholly inside a rectangle goes on uncut with its marker unchanged. Otherwise a reactor collects
// runs in m_scratch and passes each one on from its end().
void PvGiClipStack::clipPolyline(PvGiWorldDrawImpl *worldDraw, int count, const KtGePoint3d *points,
                                 const KtGeVector3d *normal, const KtGeVector3d *extrusion,
                                 int baseMarker)
{
    KtArray<KtGePoint3d> q;
    const Box box = enter(count, points, q, extrusion);
    if (box == Box::kOutside)
        return;
    if (box == Box::kInside && m_rectangle) {
        clipPassPolyline(this, worldDraw, count, q.asArrayPtr(), normal, extrusion, baseMarker);
        return;
    }
    // The reactor appends to this array and takes an empty one as the start of a run, so leftovers
    // would join the first run and spoil its marker.
    m_scratch.removeAll();
    if (m_scratch.physicalLength() < count)
        m_scratch.setPhysicalLength(count);
    // Declared at this level because extrusion and the reactors point to it until the clip has
    // finished.
    KtGeVector3d kept;
    // A thickness is cut against the planes as a whole; a bare polyline segment by segment.
    bool planes = true;
    if (extrusion && !extrusion->isZeroLength(m_environment.tolerance())) {
        double h = 0.0, l = 1.0;
        if (!thicknessRange(q, *extrusion, h, l))
            return;
        // The part of the thickness between the planes, in the direction it was given.
        kept = *extrusion * (l - h);
        // The thickness starts below or above the visible range, so its base moves to the entering
        // plane. The reactor writes that one Z into each point it collects, and the loop clip runs
        // without the planes, which have been dealt with already.
        if (h > 0.0) {
            const double e = KtGeVector3d(*extrusion).transformBy(m_toClip).z;
            PvGiPolylineClipReactorMoveZ reactor(this, normal, &kept, baseMarker, worldDraw,
                                                 clipLowestZ(q) + h * e);
            (void)m_environment.clipLoop().clipPolyline(m_environment, count, q.asArrayPtr(),
                                                        reactor, false);
            return;
        }
        extrusion = &kept;
        planes = false;
    }
    PvGiPolylineClipReactor reactor(this, normal, extrusion, baseMarker, worldDraw);
    (void)m_environment.clipLoop().clipPolyline(m_environment, count, q.asArrayPtr(), reactor,
                                                planes);
}

// Follows the same steps as clipPolyline but draws nothing: it returns kInside, kPartly or
// kOutside for this level and its parents together. The runs that survive here are tested by the
// parent, and the helper gathers the answers.
int PvGiClipStack::clipTextExtent(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                                  const KtGeVector3d *extrusion, int baseMarker)
{
    KtArray<KtGePoint3d> q;
    const Box box = enter(count, points, q, extrusion);
    if (box == Box::kOutside)
        return kOutside;
    if (box == Box::kInside && m_rectangle)
        return m_pParent ? m_pParent->clipTextExtent(count, q.asArrayPtr(), normal, extrusion,
                                                     baseMarker)
                         : kInside;
    m_scratch.removeAll();
    if (m_scratch.physicalLength() < count)
        m_scratch.setPhysicalLength(count);
    // Shared by the runs of this call: the reactor merges the parent's answer for each run into
    // m_result. The value -1 means that no answer has arrived.
    PvGiTextExtentClipHelper helper;
    int e = kInside;
    KtGeVector3d kept;
    if (extrusion && !extrusion->isZeroLength(m_environment.tolerance())) {
        double h = 0.0, l = 1.0;
        if (!thicknessRange(q, *extrusion, h, l))
            return kOutside;
        kept = *extrusion * (l - h);
        if (h > 0.0) {
            const double ez = KtGeVector3d(*extrusion).transformBy(m_toClip).z;
            PvGiTextClipReactorMoveZ reactor(this, normal, &kept, baseMarker, &helper,
                                             clipLowestZ(q) + h * ez);
            e = m_environment.clipLoop().clipPolyline(m_environment, count, q.asArrayPtr(), reactor,
                                                      false);
        } else {
            PvGiTextClipReactor reactor(this, normal, &kept, baseMarker, &helper);
            e = m_environment.clipLoop().clipPolyline(m_environment, count, q.asArrayPtr(), reactor,
                                                      false);
        }
    } else {
        PvGiTextClipReactor reactor(this, normal, extrusion, baseMarker, &helper);
        e = m_environment.clipLoop().clipPolyline(m_environment, count, q.asArrayPtr(), reactor);
    }
    const int r = helper.m_result;
    // No parent was asked, either because this is the last level or because no run survived, so
    // this level's own verdict stands.
    if (r == -1)
        return e;
    // Combines both verdicts. Inside here leaves the parents' answer as it is. Cut here, the
    // figure can at best be kPartly, even if the parents find the remaining runs fully inside.
    if (e == kInside)
        return r;
    if (e == kOutside)
        return kOutside;
    return r == kOutside ? kOutside : kPartly;
}

void PvGiClipStack::polygonPieces(const KtArray<KtGePoint3d> &q, Box box, Polygons &pieces)
{
    // The uncut polygon is added as it came, closed or open, whereas clipped pieces are closed.
    // Callers therefore apply clipOpenCount to each piece before using its length.
    if (box == Box::kInside && m_rectangle) {
        pieces.push_back(q);
        return;
    }
    clipSimplePolygon(q.length(), q.asArrayPtr(), pieces);
}

// Cuts the polygon into pieces and sends each one separately to the parent, where it may be split
// again. The last level maps the pieces to the world and draws them.
void PvGiClipStack::clip2DPolygon(PvGiWorldDrawImpl *worldDraw, int count,
                                  const KtGePoint3d *points)
{
    KtArray<KtGePoint3d> q;
    const Box box = enter(count, points, q);
    if (box == Box::kOutside || !worldDraw)
        return;
    Polygons pieces;
    polygonPieces(q, box, pieces);
    for (const KtArray<KtGePoint3d> &piece : pieces) {
        const int n = clipOpenCount(piece.length(), piece.asArrayPtr());
        if (m_pParent) {
            m_pParent->clip2DPolygon(worldDraw, n, piece.asArrayPtr());
        } else {
            const KtArray<KtGePoint3d> world = clipMapped(m_fromClip, n, piece.asArrayPtr());
            worldDraw->polygonOut(n, world.asArrayPtr());
        }
    }
}

// Same path as the drawing overload, but the last level appends the pieces to polygons, in world
// space and closed. Entries already in polygons are kept, so results from several calls can be
// gathered, as clipShell does.
void PvGiClipStack::clip2DPolygon(int count, const KtGePoint3d *points, Polygons &polygons)
{
    KtArray<KtGePoint3d> q;
    const Box box = enter(count, points, q);
    if (box == Box::kOutside)
        return;
    Polygons pieces;
    polygonPieces(q, box, pieces);
    for (const KtArray<KtGePoint3d> &piece : pieces) {
        const int n = clipOpenCount(piece.length(), piece.asArrayPtr());
        if (m_pParent) {
            m_pParent->clip2DPolygon(n, piece.asArrayPtr(), polygons);
            continue;
        }
        KtArray<KtGePoint3d> world = clipMapped(m_fromClip, n, piece.asArrayPtr());
        if (world.length() > 0 && !world.first().isEqualTo(world.last()))
            world.append(world.first());
        polygons.push_back(world);
    }
}

void PvGiClipStack::clip3DPolygon(PvGiWorldDrawImpl *worldDraw, int count,
                                  const KtGePoint3d *points, const KtGeVector3d *normal,
                                  const KtGeVector3d *extrusion)
{
    KtArray<KtGePoint3d> q;
    const Box box = enter(count, points, q, extrusion);
    if (box == Box::kOutside || !worldDraw)
        return;
    // A thickness is cut against the planes as for a polyline: the piece rises to where the
    // thickness enters them and keeps the part between them.
    KtGeVector3d kept;
    // Skipped when the box, which includes the far side of the thickness, lies wholly inside a
    // rectangle: there is nothing to cut then, and the extrusion goes on unchanged.
    if (extrusion && !extrusion->isZeroLength(m_environment.tolerance())
        && !(box == Box::kInside && m_rectangle)) {
        double h = 0.0, l = 1.0;
        if (!thicknessRange(q, *extrusion, h, l))
            return;
        if (h > 0.0) {
            const double e = KtGeVector3d(*extrusion).transformBy(m_toClip).z;
            const double baseZ = clipLowestZ(q) + h * e;
            // Levels the base at the height where the thickness enters the planes, before the
            // outline is cut. The polygon clip below still applies the planes, and would drop a
            // base left at its old height outside them.
            for (KtGePoint3d &p : q)
                p.z = baseZ;
        }
        kept = *extrusion * (l - h);
        // Parents receive the shortened extrusion and cut it further against their own planes. It
        // points to a local, which stays alive through the calls in the loop below.
        extrusion = &kept;
    }
    Polygons pieces;
    polygonPieces(q, box, pieces);
    for (const KtArray<KtGePoint3d> &piece : pieces) {
        const int n = clipOpenCount(piece.length(), piece.asArrayPtr());
        if (m_pParent) {
            m_pParent->clip3DPolygon(worldDraw, n, piece.asArrayPtr(), normal, extrusion);
        } else {
            const KtArray<KtGePoint3d> world = clipMapped(m_fromClip, n, piece.asArrayPtr());
            worldDraw->polygonProc(n, world.asArrayPtr(), normal, extrusion, true);
        }
    }
}

// Cuts one polygon against the loop and the planes and appends closed pieces in this level's clip
// space. Polygons with a usable slope are clipped in XY; upright ones, which have no area in XY,
// are clipped in their own plane.
void PvGiClipStack::clipSimplePolygon(int count, const KtGePoint3d *points, Polygons &pieces)
{
    if (!points)
        return;
    const int n = clipOpenCount(count, points);
    if (n < 3)
        return;
    // The polygon's plane (Newell's normal), through which the clipped outline gets its Z back.
    KtGeVector3d normal(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const KtGePoint3d &a = points[i];
        const KtGePoint3d &b = points[(i + 1) % n];
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    const double size = normal.length();
    if (!(size > 0.0) || !std::isfinite(size))
        return; // no area to fill
    normal /= size;
    const KtGePoint3d &origin = points[0];
    const double offset = normal.dotProduct(origin.asVector());
    const PvGiClip::Loop &loop = m_environment.clipLoop();
    const bool back = m_environment.hasBackPlane();
    const bool front = m_environment.hasFrontPlane();

    ClipGpcPolygon subject;
    std::vector<EXPORTFUN::gpc_point> contour;
    // The plan route divides by normal.z to get heights back, so nearly upright polygons have to
    // take the other route. The normal has unit length here, which makes the limit independent of
    // the polygon's size.
    if (std::fabs(normal.z) > 1e-8) {
        // Clipped in plan: the loop as it is, the planes as the half-planes where the polygon's
        // plane lies above the back and below the front plane.
        EXPORTFUN::gpc_point low{DBL_MAX, DBL_MAX}, high{-DBL_MAX, -DBL_MAX};
        for (int i = 0; i < n; ++i) {
            contour.push_back({points[i].x, points[i].y});
            low = {std::min(low.x, points[i].x), std::min(low.y, points[i].y)};
            high = {std::max(high.x, points[i].x), std::max(high.y, points[i].y)};
        }
        subject.add(contour);
        // A loop without points sets no sideways limit, so the intersection is skipped;
        // intersecting with an empty region would remove the whole polygon.
        if (loop.count() > 0) {
            ClipGpcPolygon region;
            contour.clear();
            for (unsigned int i = 0; i < loop.count(); ++i)
                contour.push_back({loop.point(i).x, loop.point(i).y});
            region.add(contour);
            subject.intersect(region);
        }
        // Height of the polygon's plane above a plan position. It serves both to find where the
        // planes cut and to lift the clipped outline.
        auto zAt = [&](const EXPORTFUN::gpc_point &p) {
            return (offset - normal.x * p.x - normal.y * p.y) / normal.z;
        };
        // One unit of margin keeps the box's own sides clear of the polygon, so that in the
        // half-plane cuts below just the line of the plane can trim it.
        low = {low.x - 1.0, low.y - 1.0};
        high = {high.x + 1.0, high.y + 1.0};
        if (back) {
            ClipGpcPolygon above;
            contour = clipHalfBox(low, high, [&](const EXPORTFUN::gpc_point &p) {
                return zAt(p) - m_environment.backZ();
            });
            above.add(contour);
            subject.intersect(above);
        }
        if (front) {
            ClipGpcPolygon below;
            contour = clipHalfBox(low, high, [&](const EXPORTFUN::gpc_point &p) {
                return m_environment.frontZ() - zAt(p);
            });
            below.add(contour);
            subject.intersect(below);
        }
        clipAppendPieces(
                subject,
                [&](const EXPORTFUN::gpc_point &p) { return KtGePoint3d(p.x, p.y, zAt(p)); },
                pieces);
        return;
    }

    // A polygon standing upright in clip space: it is clipped in its own plane, with u along
    // its horizontal direction and its Z, where the loop leaves the strips over the stretches
    // of its base line that lie inside.
    KtGeVector2d along(-normal.y, normal.x);
    along.normalize();
    double uLow = DBL_MAX, uHigh = -DBL_MAX, zLow = DBL_MAX, zHigh = -DBL_MAX;
    for (int i = 0; i < n; ++i) {
        // Signed distance from the first point along the wall. Together with Z it describes the
        // polygon flat, and the lift at the end reverses this step.
        const double u = (points[i].x - origin.x) * along.x + (points[i].y - origin.y) * along.y;
        contour.push_back({u, points[i].z});
        uLow = std::min(uLow, u);
        uHigh = std::max(uHigh, u);
        zLow = std::min(zLow, points[i].z);
        zHigh = std::max(zHigh, points[i].z);
    }
    subject.add(contour);
    // A missing plane is replaced by a limit one unit beyond the polygon, which cuts nothing. For
    // a wall from Z 0 to 3 with a back plane at 1 and no front plane, the strip runs from 1 to 4
    // and leaves 1 to 3.
    const double bottom = back ? m_environment.backZ() : zLow - 1.0;
    const double top = front ? m_environment.frontZ() : zHigh + 1.0;
    // The planes leave no height between them and the polygon, and an upside-down strip would
    // still enclose an area.
    if (!(bottom < top))
        return;
    std::vector<std::pair<double, double>> stretches;
    uLow -= 1.0;
    uHigh += 1.0;
    if (loop.count() == 0) {
        stretches.push_back({uLow, uHigh});
    } else {
        // The wall seen from above is a line, and clipping it by the loop tells where the wall is
        // visible. Z is 0 for want of a meaning here, which is why the planes are switched off in
        // the call.
        const KtGePoint3d line[2] = {
                KtGePoint3d(origin.x + along.x * uLow, origin.y + along.y * uLow, 0.0),
                KtGePoint3d(origin.x + along.x * uHigh, origin.y + along.y * uHigh, 0.0)};
        ClipRunEnds runs;
        (void)m_environment.clipLoop().clipPolyline(m_environment, 2, line, runs, false);
        for (const auto &run : runs.m_runs) {
            const double a =
                    (run.first.x - origin.x) * along.x + (run.first.y - origin.y) * along.y;
            const double b =
                    (run.second.x - origin.x) * along.x + (run.second.y - origin.y) * along.y;
            // Ordered by size, since the run's direction along the wall is not relied on. A loop
            // with a notch can give several stretches for one wall.
            stretches.push_back({std::min(a, b), std::max(a, b)});
        }
    }
    ClipGpcPolygon region;
    for (const auto &s : stretches) {
        std::vector<EXPORTFUN::gpc_point> strip = {
                {s.first, bottom}, {s.second, bottom}, {s.second, top}, {s.first, top}};
        region.add(strip);
    }
    // If the loop left no stretch, region is empty and so is the result, and no piece is added.
    subject.intersect(region);
    clipAppendPieces(
            subject,
            [&](const EXPORTFUN::gpc_point &p) {
                return KtGePoint3d(origin.x + along.x * p.x, origin.y + along.y * p.x, p.y);
            },
            pieces);
}

// The results are collected in a separate array because polygons is being read in the loop.
// Afterwards it holds the closed world space pieces, whose number may differ from the number of
// polygons put in.
void PvGiClipStack::clip2DPolygons(Polygons &polygons)
{
    Polygons clipped;
    for (const KtArray<KtGePoint3d> &polygon : polygons)
        clip2DPolygon(polygon.length(), polygon.asArrayPtr(), clipped);
    polygons = clipped;
}

// Rebuilds the shell from the clipped pieces of its visible faces and draws it in one call.
// Clipping goes through clip2DPolygon, so the parents' boundaries are already applied. Face data
// is repeated for each piece; edge and vertex data is not carried over, since cutting changes the
// edges and vertices it would refer to.
void PvGiClipStack::clipShell(PvGiWorldDrawImpl *worldDraw, int vertexCount,
                              const KtGePoint3d *points, int faceListSize, const int *faceList,
                              const KtGiEdgeData *, const KtGiFaceData *faceData,
                              const KtGiVertexData *)
{
    if (!worldDraw || !points || !faceList || vertexCount <= 0 || faceListSize <= 0)
        return;
    const std::uint8_t *visibility = faceData ? faceData->visibility() : nullptr;
    const short *colors = faceData ? faceData->colors() : nullptr;
    const KtCmEntityColor *trueColors = faceData ? faceData->trueColors() : nullptr;
    const KtDbObjectId *layers = faceData ? faceData->layerIds() : nullptr;
    const std::int64_t *markers = faceData ? faceData->selectionMarkers() : nullptr;
    const KtGeVector3d *normals = faceData ? faceData->normals() : nullptr;

    std::vector<KtGePoint3d> vertices;
    std::vector<int> faces;
    std::vector<short> outColors;
    std::vector<KtCmEntityColor> outTrueColors;
    std::vector<KtDbObjectId> outLayers;
    std::vector<std::int64_t> outMarkers;
    std::vector<KtGeVector3d> outNormals;
    std::vector<KtGePoint3d> face;
    std::vector<std::vector<KtGePoint3d>> holes;
    int faceIndex = 0;
    for (int i = 0; i < faceListSize;) {
        // Each loop is its size followed by that many vertex indices, with a negative size for a
        // hole. The list 4, 0, 1, 2, 3, -3, 4, 5, 6 is a four-cornered face with a triangular
        // hole.
        const int n = faceList[i];
        const int loopSize = n < 0 ? -n : n;
        // A loop that runs past the list ends it; a hole loop belongs to the face before it.
        if (n == 0 || loopSize > faceListSize - i - 1)
            break;
        const int *indices = faceList + i + 1;
        i += 1 + loopSize;
        // A hole loop met here has no face before it to belong to, and is passed over without
        // using up a face index.
        if (n < 0)
            continue;
        // Counted before the face is checked or hidden, so that the face data arrays stay in step
        // with the list even when a face is skipped.
        const int current = faceIndex++;
        // Copies a loop's corners into out. It returns false at the first index outside the vertex
        // array, and the whole face is then dropped.
        auto gather = [&](const int *loop, int size, std::vector<KtGePoint3d> &out) {
            out.clear();
            for (int k = 0; k < size; ++k) {
                if (loop[k] < 0 || loop[k] >= vertexCount)
                    return false;
                out.push_back(points[loop[k]]);
            }
            return true;
        };
        bool valid = gather(indices, loopSize, face);
        // The hole loops that follow belong to this face.
        holes.clear();
        while (i < faceListSize && faceList[i] < 0 && -faceList[i] <= faceListSize - i - 1) {
            holes.emplace_back();
            // gather stands first so that it runs even if an earlier loop was bad. One bad hole
            // makes the whole face invalid.
            valid = gather(faceList + i + 1, -faceList[i], holes.back()) && valid;
            // The size is negative, so this steps over the count and its indices: a size of -3
            // advances i by 4.
            i += 1 - faceList[i];
        }
        if (!valid || (visibility && visibility[current] == 0))
            continue;
        Polygons pieces;
        if (holes.empty()) {
            clip2DPolygon(loopSize, face.data(), pieces);
        } else {
            // Holes are taken out in the face's own plane before clipping, because the clip
            // methods accept plain outlines without holes.
            Polygons solid;
            clipFaceLessHoles(face, holes, solid);
            for (const KtArray<KtGePoint3d> &part : solid)
                clip2DPolygon(part.length(), part.asArrayPtr(), pieces);
        }
        for (const KtArray<KtGePoint3d> &piece : pieces) {
            const int m = clipOpenCount(piece.length(), piece.asArrayPtr());
            if (m < 3)
                continue;
            faces.push_back(m);
            for (int k = 0; k < m; ++k) {
                // Vertices are not shared between pieces. Two triangles give the face list 3, 0,
                // 1, 2, 3, 3, 4, 5 and six vertices.
                faces.push_back(static_cast<int>(vertices.size()));
                vertices.push_back(piece[k]);
            }
            // One entry per piece, taken from the source face, keeps these arrays parallel to the
            // new face list. A face cut into three pieces has its colour stored three times.
            if (colors)
                outColors.push_back(colors[current]);
            if (trueColors)
                outTrueColors.push_back(trueColors[current]);
            if (layers)
                outLayers.push_back(layers[current]);
            if (markers)
                outMarkers.push_back(markers[current]);
            if (normals)
                outNormals.push_back(normals[current]);
        }
    }
    if (faces.empty())
        return;
    // Receives pointers to the vectors above, which therefore must not change or go away before
    // shellProc returns. Visibility is not set, as hidden faces have already been left out.
    KtGiFaceData pieceData;
    const bool withData = colors || trueColors || layers || markers || normals;
    if (colors)
        pieceData.setColors(outColors.data());
    if (trueColors)
        pieceData.setTrueColors(outTrueColors.data());
    if (layers)
        pieceData.setLayers(outLayers.data());
    if (markers)
        pieceData.setSelectionMarkers(outMarkers.data());
    if (normals)
        pieceData.setNormals(outNormals.data());
    worldDraw->shellProc(static_cast<int>(vertices.size()), vertices.data(),
                         static_cast<int>(faces.size()), faces.data(), nullptr,
                         withData ? &pieceData : nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Reactors

PvGiRunClipReactor::PvGiRunClipReactor(PvGiClipStack *level, const KtGeVector3d *normal,
                                       const KtGeVector3d *extrusion, int baseMarker)
    : m_pLevel(level),
      m_pRun(&level->scratch()),
      m_pNormal(normal),
      m_pExtrusion(extrusion),
      m_baseMarker(baseMarker)
{}

// Collects one point of the current run. The segment of the first point is remembered as the run's
// offset for runMarker; with a negative base marker it is not needed.
void PvGiRunClipReactor::addVertex(const KtGePoint3d &p, int segment)
{
    if (m_baseMarker >= 0 && m_pRun->isEmpty())
        m_firstSegment = segment;
    m_pRun->append(m_moveZ ? KtGePoint3d(p.x, p.y, m_baseZ) : p);
}

// Marks a run by the source segment it starts on: base marker 10 and first segment 3 give 13. A
// negative base marker is passed on unchanged. Must be called before clearRun, which resets the
// segment.
int PvGiRunClipReactor::runMarker() const
{
    return m_baseMarker >= 0 ? m_baseMarker + m_firstSegment : m_baseMarker;
}

// Empties the level's scratch array, so addVertex recognises the next point as the start of a new
// run.
void PvGiRunClipReactor::clearRun()
{
    m_pRun->removeAll();
    m_firstSegment = -1;
}

// From here on, collected points keep their X and Y but take baseZ as their height. It has to be
// set before the clip delivers points, so the MoveZ reactors call it in their constructors.
void PvGiRunClipReactor::moveZ(double baseZ)
{
    m_moveZ = true;
    m_baseZ = baseZ;
}

PvGiPolylineClipReactor::PvGiPolylineClipReactor(PvGiClipStack *level, const KtGeVector3d *normal,
                                                 const KtGeVector3d *extrusion, int baseMarker,
                                                 PvGiWorldDrawImpl *worldDraw)
    : PvGiRunClipReactor(level, normal, extrusion, baseMarker), m_pWorldDraw(worldDraw)
{}

// Hands the finished run on before clearing it, since the call reads straight from the scratch
// array. Without a world draw the run is still cleared, so that runs do not join up.
void PvGiPolylineClipReactor::end()
{
    if (m_pWorldDraw) {
        // The levels below collect into scratch arrays of their own.
        clipPassPolyline(m_pLevel, m_pWorldDraw, m_pRun->length(), m_pRun->asArrayPtr(), m_pNormal,
                         m_pExtrusion, runMarker());
    }
    clearRun();
}

PvGiPolylineClipReactorMoveZ::PvGiPolylineClipReactorMoveZ(
        PvGiClipStack *level, const KtGeVector3d *normal, const KtGeVector3d *extrusion,
        int baseMarker, PvGiWorldDrawImpl *worldDraw, double baseZ)
    : PvGiPolylineClipReactor(level, normal, extrusion, baseMarker, worldDraw)
{
    moveZ(baseZ);
}

PvGiTextExtentClipHelper::~PvGiTextExtentClipHelper() = default;

PvGiTextClipReactor::PvGiTextClipReactor(PvGiClipStack *level, const KtGeVector3d *normal,
                                         const KtGeVector3d *extrusion, int baseMarker,
                                         PvGiTextExtentClipHelper *helper)
    : PvGiRunClipReactor(level, normal, extrusion, baseMarker), m_pHelper(helper)
{}

// Asks the parent about the finished run and merges the answer into the helper. On the last level
// nobody is asked, and m_result stays as it was.
void PvGiTextClipReactor::end()
{
    if (m_pLevel->parent() && m_pHelper) {
        const int r = m_pLevel->parent()->clipTextExtent(m_pRun->length(), m_pRun->asArrayPtr(),
                                                         m_pNormal, m_pExtrusion, runMarker());
        int &h = m_pHelper->m_result;
        // The first answer is taken as it is. After that the result survives just while the runs
        // agree: inside followed by inside stays inside, but inside followed by outside becomes
        // kPartly, and kPartly never changes back.
        if (h == -1)
            h = r;
        else if (!(r == h && r != PvGiClipStack::kPartly))
            h = PvGiClipStack::kPartly;
    }
    clearRun();
}

PvGiTextClipReactorMoveZ::PvGiTextClipReactorMoveZ(PvGiClipStack *level, const KtGeVector3d *normal,
                                                   const KtGeVector3d *extrusion, int baseMarker,
                                                   PvGiTextExtentClipHelper *helper, double baseZ)
    : PvGiTextClipReactor(level, normal, extrusion, baseMarker, helper)
{
    moveZ(baseZ);
}
