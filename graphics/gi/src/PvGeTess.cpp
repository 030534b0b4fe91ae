// Splitting of a polygon with holes into convex pieces: contours, bridges and diagonals.
#include "PvGeTess.h"

#include "KtGeLineSeg2d.h"
#include "KtGePoint3d.h"
#include "PvAssert.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace PvGeTess {

namespace {

struct TessVec
{
    double x;
    double y;
};

// The result points from b to a, so swapping the arguments flips the sign of the cross products
// built on it.
TessVec delta(const KtGePoint2d &a, const KtGePoint2d &b)
{
    return {a.x - b.x, a.y - b.y};
}

// Positive when b lies counterclockwise of a with y pointing up: (1,0) and (0,1) give 1.
double cross(const TessVec &a, const TessVec &b)
{
    return a.x * b.y - a.y * b.x;
}

double dot(const TessVec &a, const TessVec &b)
{
    return a.x * b.x + a.y * b.y;
}

double length(const TessVec &a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}

double squaredDistance(const KtGePoint2d &a, const KtGePoint2d &b)
{
    const TessVec d = delta(a, b);
    return d.x * d.x + d.y * d.y;
}

// The point is read through the owner's array and its 2D flag, so owner has to be right before
// this is called on a vertex that has changed rings. A LocalVert is told apart by its index and
// carries its own point. 3D points lose their z, so the splitting works on the XY projection.
KtGePoint2d vertexPoint(const Vertex *v)
{
    if (v->index == LocalVert::kIndex)
        return static_cast<const LocalVert *>(v)->point;
    const Contour *c = v->owner;
    if (c->flags & Contour::k2dPoints)
        return static_cast<const KtGePoint2d *>(c->points)[v->index];
    const KtGePoint3d &p = static_cast<const KtGePoint3d *>(c->points)[v->index];
    return {p.x, p.y};
}

// Two crossings of one bridge: the same edge run once each way.
bool isBridgePair(const Intersection &a, const Intersection &b)
{
    // Point indices are compared, not vertex pointers, because concatContours gives each end of a
    // bridge a second vertex with the same index.
    return a.vertex->index == b.vertex->next->index && a.vertex->next->index == b.vertex->index;
}

// Counts from c onwards, not from the start of the chain; chooseEndVertex uses the sum to bound
// its search.
int chainVertexCount(const Contour *c, bool all)
{
    int count = 0;
    for (; c; c = all ? c->next : nullptr)
        count += c->vertexCount();
    return count;
}

// Three or fewer vertices: nothing left to split.
bool isAtMostTriangle(const Contour *c)
{
    // The contour must have a head. With one or two vertices next and prev of the head are the
    // same vertex; with three, two steps forward reach prev.
    const Vertex *h = c->head;
    return h->next == h->prev || h->next->next == h->prev;
}

} // namespace

// Tells the turn at this vertex: 2 for a right turn, 1 for a left turn, 3 when the cross product
// is zero. In a clockwise ring 2 is a convex corner: (0,0), (0,1), (1,1) gives cross((0,1),
// (-1,0)) = 1, hence 2.
int Vertex::edgesType() const
{
    const KtGePoint2d p = vertexPoint(prev);
    const KtGePoint2d v = vertexPoint(this);
    const KtGePoint2d n = vertexPoint(next);
    const double c = cross(delta(v, p), delta(v, n));
    if (c > 0)
        return 2;
    if (c < 0)
        return 1;
    return 3;
}

// Frees the vertices of this ring but not the contours after it; each contour of a chain has to be
// deleted on its own.
Contour::~Contour()
{
    if (head) {
        // The ring is opened at its tail first, so that the walk ends at null instead of coming
        // back to a freed head.
        head->prev->next = nullptr;
        for (Vertex *v = head; v;) {
            Vertex *following = v->next;
            delete v;
            v = following;
        }
        head = nullptr;
    }
    next = nullptr;
}

Contour *Contour::create(const void *points, bool is2d)
{
    return new Contour(points, is2d ? k2dPoints : 0);
}

Vertex *Contour::addVertex(int index, unsigned int attribute)
{
    auto *v = new Vertex;
    v->index = index;
    v->attribute = attribute;
    addVertex(v);
    return v;
}

// Appends at the end of the ring, between the old tail and head, and takes over the vertex. A
// first vertex is linked to itself, so next and prev are not null while a vertex is in a ring.
void Contour::addVertex(Vertex *vertex)
{
    vertex->owner = this;
    if (!head) {
        head = vertex;
        vertex->next = vertex->prev = vertex;
        return;
    }
    Vertex *tail = head->prev;
    tail->next = vertex;
    vertex->prev = tail;
    vertex->next = head;
    head->prev = vertex;
}

// Takes the vertex out without freeing it, so the caller then owns it. Returns the vertex that
// followed, or null when the ring is now empty; removing the head makes the follower the new head.
Vertex *Contour::removeVertex(Vertex *vertex)
{
    PV_ASSERT(vertex->owner == this && "the vertex belongs to another contour");
    if (vertex->next == vertex) {
        head = nullptr;
        vertex->next = vertex->prev = nullptr;
        return nullptr;
    }
    Vertex *following = vertex->next;
    vertex->prev->next = following;
    following->prev = vertex->prev;
    if (head == vertex)
        head = following;
    vertex->next = vertex->prev = nullptr;
    return following;
}

void Contour::delVertex(Vertex *vertex)
{
    removeVertex(vertex);
    delete vertex;
}

Contour *Contour::lastContour()
{
    Contour *c = this;
    while (c->next)
        c = c->next;
    return c;
}

// Copies the vertices but shares the point array, which must outlive the copy. Later contours get
// the points and the 2D flag of this one, so the whole chain has to index a single array. The
// clockwise flag is kept for each contour and kSplitSought is dropped. The caller owns the result.
Contour *Contour::copy(int all) const
{
    Contour *first = nullptr;
    Contour *last = nullptr;
    for (const Contour *c = this; c; c = all ? c->next : nullptr) {
        auto *k = new Contour(points, std::uint8_t((flags & k2dPoints) | (c->flags & kClockwise)));
        if (const Vertex *v = c->head) {
            do {
                k->addVertex(new Vertex{nullptr, nullptr, nullptr, v->index, v->attribute});
                v = v->next;
            } while (v != c->head);
        }
        if (last)
            last->next = k;
        else
            first = k;
        last = k;
    }
    return first;
}

// Turns the ring round in place; the head stays the same vertex and the clockwise flag is toggled,
// even for an empty contour.
void Contour::inverse()
{
    flags ^= kClockwise;
    if (!head)
        return;
    // Each vertex takes its former predecessor's attribute: the edge ending at it now starts
    // at it, so every edge keeps its data.
    unsigned int carried = head->prev->attribute;
    Vertex *v = head;
    do {
        // Read before the swap, because afterwards next leads back to where the walk came from.
        Vertex *following = v->next;
        // For a ring A, B, C with attributes 1, 2, 3 the carried value starts at 3. A gets 3, B
        // gets 1 and C gets 2, which are the data of the edges A to C, B to A and C to B.
        std::swap(v->attribute, carried);
        std::swap(v->next, v->prev);
        v = following;
    } while (v != head);
}

// Signed area by the shoelace sum, positive for a clockwise ring: (0,0), (0,1), (1,1), (1,0) sums
// to 2 and gives 1.
double Contour::squareValue() const
{
    if (!head)
        return 0.0;
    double sum = 0.0;
    const Vertex *v = head;
    do {
        const KtGePoint2d p = vertexPoint(v);
        const KtGePoint2d q = vertexPoint(v->next);
        sum += p.y * q.x - p.x * q.y;
        v = v->next;
    } while (v != head);
    return 0.5 * sum;
}

// Sets the flag from the area and leaves the vertex order alone. A ring of zero area, or an empty
// one, counts as not clockwise.
void Contour::checkClockwiseOriented(int all)
{
    for (Contour *c = this; c; c = all ? c->next : nullptr) {
        if (c->squareValue() > 0)
            c->flags |= kClockwise;
        else
            c->flags &= std::uint8_t(~kClockwise);
    }
}

// Gives the size from which the probe length and tolerances derive. It is at least the diagonal of
// the bounding box, so a probe of 1.1 times this value from a vertex ends outside the box. A 3 by
// 4 box at the origin gives 5. Coordinates far from the origin give a larger value.
double Contour::calcMaxCoordValue() const
{
    if (!head)
        return 0.0;
    KtGePoint2d lo = vertexPoint(head);
    KtGePoint2d hi = lo;
    const Vertex *v = head;
    do {
        const KtGePoint2d p = vertexPoint(v);
        lo.x = std::min(lo.x, p.x);
        lo.y = std::min(lo.y, p.y);
        hi.x = std::max(hi.x, p.x);
        hi.y = std::max(hi.y, p.y);
        v = v->next;
    } while (v != head);
    const double diagonal = length(delta(hi, lo));
    return std::max({std::fabs(hi.x), std::fabs(hi.y), std::fabs(lo.x), std::fabs(lo.y), diagonal});
}

// Counts the edges that a ray from p towards positive x crosses; an odd number means inside. Only
// this ring is tested, not the rest of the chain.
bool Contour::isInside(const KtGePoint2d &p) const
{
    if (!head)
        return false;
    bool inside = false;
    const Vertex *v = head;
    do {
        const KtGePoint2d q = vertexPoint(v->prev);
        const KtGePoint2d c = vertexPoint(v);
        // An edge covers its lower end but not its upper one, so a ray through a vertex between a
        // rising pair of edges counts it once. Horizontal edges fail both halves, which also keeps
        // the division below from having a zero divisor.
        if ((p.y >= q.y && c.y > p.y) || (p.y >= c.y && q.y > p.y)) {
            const double x = (p.y - c.y) * (q.x - c.x) / (q.y - c.y) + c.x;
            // Exactly on the edge counts as inside; any tolerance here would make the test
            // depend on the scale of the drawing.
            if (p.x == x)
                return true;
            if (x > p.x)
                inside = !inside;
        }
        v = v->next;
    } while (v != head);
    return inside;
}

// Collects the edges that the segment from v to w crosses on its way out of the region, sorted so
// that list[0] is nearest to v. Each entry holds the start vertex of the edge and the position
// along the segment, from 0 up to but not including 1. The old content of the list is discarded,
// and false means that nothing was hit.
bool Contour::intersections(const Vertex *v, const Vertex *w, IntersectionList &list,
                            bool all) const
{
    list.setLogicalLength(0);
    const KtGePoint2d pv = vertexPoint(v);
    const KtGePoint2d pw = vertexPoint(w);
    const TessVec dir = delta(pw, pv);
    const double dirSquared = dot(dir, dir);
    for (const Contour *c = this; c; c = all ? c->next : nullptr) {
        const Vertex *e = c->head;
        if (!e)
            continue;
        do {
            const Vertex *n = e->next;
            // Vertices sharing a point index are one point: an edge at V or W is not crossed.
            if (e->index == v->index || e->index == w->index || n->index == v->index
                || n->index == w->index) {
                e = n;
                continue;
            }
            const KtGePoint2d pe = vertexPoint(e);
            const KtGePoint2d pn = vertexPoint(n);
            const TessVec edge = delta(pn, pe);
            // Zero when the start of the edge lies on the line through V and W. Such a vertex is
            // taken as a hit whichever way its edge runs, with its place found by projection.
            const double m = cross(dir, delta(pe, pv));
            double t;
            double s;
            if (std::fabs(m) > 1e-10) {
                // Only edges crossed on the way out of the region count.
                const double d = cross(edge, dir);
                // The region lies to the right of each edge once normalize has set the
                // orientations, so a positive value means that the segment passes from right to
                // left, out of the region. Parallel edges give zero and are skipped here.
                if (!(d > 0)) {
                    e = n;
                    continue;
                }
                t = cross(edge, delta(pe, pv)) / d;
                s = m / d;
            } else {
                if (!(dirSquared > 0)) {
                    e = n;
                    continue;
                }
                t = dot(delta(pe, pv), dir) / dirSquared;
                s = 0.0;
            }
            // The edge's far end is left out, as it is the start of the next edge and would
            // otherwise be recorded twice.
            if (s >= 0 && s < 1 && t >= 0 && t < 1)
                list.push_back(Intersection{const_cast<Vertex *>(e), t});
            e = n;
        } while (e != c->head);
    }
    std::sort(list.begin(), list.end(),
              [](const Intersection &a, const Intersection &b) { return a.t < b.t; });
    return !list.isEmpty();
}

// Unlike intersections, this counts a crossing in either direction, but only strictly inside both
// segments. Edges at v or w are left out by vertex pointer, so another vertex at the same point is
// still tested. Parallel edges do not count.
bool Contour::vectorIntersects(const Vertex *v, const Vertex *w, bool all) const
{
    const KtGePoint2d pv = vertexPoint(v);
    const TessVec dir = delta(vertexPoint(w), pv);
    for (const Contour *c = this; c; c = all ? c->next : nullptr) {
        const Vertex *e = c->head;
        if (!e)
            continue;
        do {
            const Vertex *n = e->next;
            if (e != v && e != w && n != v && n != w) {
                const KtGePoint2d pe = vertexPoint(e);
                const TessVec edge = delta(vertexPoint(n), pe);
                const double d = cross(edge, dir);
                if (d != 0) {
                    const double t = cross(edge, delta(pe, pv)) / d;
                    const double s = cross(dir, delta(pe, pv)) / d;
                    if (t > 0 && t < 1 && s > 0 && s < 1)
                        return true;
                }
            }
            e = n;
        } while (e != c->head);
    }
    return false;
}

// Whether w, seen from v, lies in the interior angle at v, for a ring with the region on its
// right. With prev (0,0), v (0,1) and next (1,1), the point (1,0) gives 1 and -1 and is accepted.
bool Contour::isIncomming(const Vertex *v, const Vertex *w)
{
    const KtGePoint2d pv = vertexPoint(v);
    const TessVec fromPrev = delta(pv, vertexPoint(v->prev));
    const TessVec fromNext = delta(pv, vertexPoint(v->next));
    const TessVec away = delta(pv, vertexPoint(w));
    // Negative at a reflex corner, where the outer wedge is the smaller one: everything outside
    // that wedge passes, its borders excluded. At other corners the direction has to lie strictly
    // between the two edges.
    const double c = cross(fromPrev, fromNext);
    if (c < 0)
        return !(cross(fromPrev, away) <= 0 && cross(fromNext, away) >= 0);
    return cross(fromPrev, away) > 0 && cross(fromNext, away) < 0;
}

// Merges neighbours that coincide within the tolerance, in this contour and those after it. Equal
// points that are not adjacent stay; splitOnCoincidentPoint deals with those.
void Contour::removeEqualVertexes(const KtGeTol &tol)
{
    for (Contour *c = this; c; c = c->next) {
        if (!c->head || c->head->next == c->head)
            continue;
        Vertex *v = c->head;
        for (;;) {
            Vertex *following = v->next;
            if (following == v)
                break; // a single vertex is left
            if (vertexPoint(v).isEqualTo(vertexPoint(following), tol)) {
                // At the end of the ring the current vertex goes instead of the head, so the head
                // stays valid and the walk can stop.
                if (following == c->head) {
                    c->delVertex(v);
                    break;
                }
                // The edge leaving the removed vertex is the one that remains: keep its data,
                // not that of the zero-length edge.
                v->attribute = following->attribute;
                c->delVertex(following);
                // The same vertex is compared again, since its new follower may coincide with it
                // too.
                continue;
            }
            if (following == c->head)
                break;
            v = following;
        }
    }
}

// The head does not move: inserting before it places the new vertex at the end of the ring.
Vertex *Contour::newVertexBefore(Vertex *at, std::int64_t index, unsigned int attribute)
{
    auto *v = new Vertex{this, at, at->prev, index, attribute};
    at->prev->next = v;
    at->prev = v;
    return v;
}

// The ring must be closed before this is called, or the walk does not get back to start.
void Contour::adoptRing(Vertex *start)
{
    Vertex *v = start;
    do {
        v->owner = this;
        v = v->next;
    } while (v != start);
}

// Joins the ring of other into this one by a bridge run once each way. The new ring is v to its
// old predecessor, a copy of v, w to its old predecessor, a copy of w, and back to v. An outer
// ring of 4 and a hole of 3 vertices make 9. The bridge edges carry attribute 0. The contour other
// is left empty and still chained, so the caller has to unlink it.
Vertex *Contour::concatContours(Vertex *v, Contour *other, Vertex *w)
{
    head = v;
    Vertex *vCopy = newVertexBefore(v, v->index, 0);
    other->head = w;
    Vertex *wCopy = other->newVertexBefore(w, w->index, 0);
    vCopy->next = w;
    w->prev = vCopy;
    wCopy->next = v;
    v->prev = wCopy;
    adoptRing(v);
    other->head = nullptr;
    return wCopy;
}

// Cuts the ring along the diagonal from v to w, each half getting its own copy of the far end.
// Hexagon 0 to 5 cut between 0 and 3 gives 0, 1, 2, 3 in this contour and 3, 4, 5, 0 in a new one.
// The diagonal carries attribute 0 on both sides.
void Contour::splitPolygon(Vertex *v, Vertex *w)
{
    Vertex *vCopy = newVertexBefore(v, v->index, 0);
    Vertex *wCopy = newVertexBefore(w, w->index, 0);
    wCopy->next = v;
    v->prev = wCopy;
    vCopy->next = w;
    w->prev = vCopy;
    chainSplitRing(v, w);
}

// Both rings must already be closed. The new contour goes directly after this one, so the loop in
// breakToConvex2 reaches it next.
void Contour::chainSplitRing(Vertex *kept, Vertex *split)
{
    head = kept;
    auto *piece = new Contour(points, flags & k2dPoints);
    piece->head = split;
    piece->adoptRing(split);
    piece->next = next;
    next = piece;
}

// Splits the ring where a vertex X touches an edge A to B that does not start or end at it, and
// returns after the first split, so the caller repeats the call. Rings of three or fewer vertices
// leave the inner loop at once.
bool Contour::splitOnCoincidentPoint(double /*scale*/)
{
    if (!head)
        return false;
    Vertex *v = head;
    do {
        const KtGePoint2d p = vertexPoint(v);
        for (Vertex *a = v->next->next; a != v->prev && a != v; a = a->next) {
            Vertex *b = a->next;
            const KtGeLineSeg2d segment(vertexPoint(a), vertexPoint(b));
            if (!segment.isOn(p))
                continue;
            flags &= std::uint8_t(~kSplitSought);
            Vertex *after = b;
            // A parameter of 1 means that X coincides with B, which then serves as the second
            // vertex at that point; otherwise a new vertex with the index of X is put on the edge.
            if (std::fabs(segment.paramOf(p) - 1.0) > 1e-10) {
                // X lies on the edge A → B, so the stretch X → B carries that edge's data.
                after = newVertexBefore(b, v->index, a->attribute);
            }
            // The links are crossed over here: X to A closes into one ring, and the second vertex
            // to the old predecessor of X closes into the other.
            Vertex *before = v->prev;
            before->next = after;
            after->prev = before;
            a->next = v;
            v->prev = a;
            chainSplitRing(after, v);
            return true;
        }
        v = v->next;
    } while (v != head);
    return false;
}

namespace {

// Outcome of one pass: the hole was joined to the outer loop, it absorbed another hole, its probe
// met no edge, or no vertex gave a bridge.
enum class HolePass { Bridged, Merged, Dropped, NoBridge };

} // namespace

// Joins the holes into the first contour, so that one ring remains in the chain. The outer loop is
// made clockwise and the holes counterclockwise first, which puts the region on the right of each
// edge, as intersections and isIncomming need. Contours taken out of the chain are not freed here.
bool Contour::normalize(double scale)
{
    KtGeTol tol;
    tol.setPointTol(1e-15 * scale);
    tol.setVectorTol(1e-15 * scale);
    removeEqualVertexes(tol);

    checkClockwiseOriented(0);
    if (!(flags & kClockwise))
        inverse();
    for (Contour *hole = next; hole; hole = hole->next) {
        hole->checkClockwiseOriented(0);
        if (hole->flags & kClockwise)
            hole->inverse();
    }

    const double dist = 1.1 * scale;
    IntersectionList list;
    LocalVert local;
    local.owner = this;
    // The first contour cannot be unlinked, as the search looks at successors only.
    auto unlink = [this](Contour *c) {
        for (Contour *p = this; p; p = p->next) {
            if (p->next == c) {
                p->next = c->next;
                c->next = nullptr;
                return;
            }
        }
    };
    // One pass over the vertices of hole from start, looking for a bridge.
    auto pass = [&](Contour *hole, Vertex *start) {
        Vertex *v = start;
        do {
            if (calcCandidate(v, local, dist)) {
                if (!intersections(v, &local, list, true))
                    return HolePass::Dropped; // the probe left without meeting the outer loop
                // A nearest hit on the hole itself gives no way out from this vertex, so the next
                // one is tried.
                if (list[0].vertex->owner != hole) {
                    if (Vertex *e = chooseEndVertex(this, v, list, true)) {
                        if (e->owner == this) {
                            concatContours(e, hole, v);
                            return HolePass::Bridged;
                        }
                        Contour *other = e->owner;
                        hole->concatContours(v, other, e);
                        unlink(other);
                        return HolePass::Merged;
                    }
                }
            }
            v = v->next;
        } while (v != start);
        return HolePass::NoBridge;
    };

    // Each round takes one contour out of the chain, either the hole or the one merged into it, so
    // the loop ends.
    while (Contour *hole = next) {
        if (hole->vertexCount() < 3) {
            unlink(hole);
            continue;
        }
        bool reversed = false;
        int failedAttempts = 0;
        Vertex *start = hole->head;
        for (;;) {
            list.setLogicalLength(0);
            const HolePass outcome = pass(hole, start);
            if (outcome == HolePass::Bridged || outcome == HolePass::Dropped) {
                unlink(hole);
                break;
            }
            if (outcome == HolePass::Merged)
                break; // hole grew: start again with the first hole of the chain
            // The list still holds the crossings from the last search of the pass. An even number
            // on the hole beyond the first entry leads to one retry with the hole reversed; if
            // that pass ends even as well, the hole is given up.
            int onHole = 0;
            for (int i = 1; i < list.length(); ++i)
                onHole += list[i].vertex->owner == hole ? 1 : 0;
            if (onHole % 2 == 0) {
                if (reversed) {
                    unlink(hole);
                    break;
                }
                hole->inverse();
                reversed = true;
                start = hole->head->next;
                continue;
            }
            // A fresh attempt changes nothing when no pass found a bridge, so a hole that
            // fails twice is given up instead of being tried for ever.
            if (++failedAttempts >= 2) {
                unlink(hole);
                break;
            }
            reversed = false;
            start = hole->head;
        }
    }
    return true;
}

// Cuts each ring of the chain until no vertex yields a diagonal. Since calcCandidate also accepts
// nearly straight vertices, a square with an extra vertex in the middle of one side is cut there
// too. Only the ring's own edges are tested, so the holes must have been joined before.
void Contour::breakToConvex2(double scale)
{
    const double dist = 1.1 * scale;
    IntersectionList list;
    LocalVert local;
    local.owner = this;
    for (Contour *c = this; c; c = c->next) {
        c->flags &= std::uint8_t(~kSplitSought);
        for (;;) {
            if (!c->head || isAtMostTriangle(c))
                break;
            bool split = false;
            Vertex *v = c->head;
            do {
                if (calcCandidate(v, local, dist)) {
                    // Marks that some vertex still asked for a cut; only then is a touching vertex
                    // worth looking for below. Without the mark the ring is finished.
                    c->flags |= kSplitSought;
                    if (c->intersections(v, &local, list, false)) {
                        if (Vertex *e = chooseEndVertex(c, v, list, false)) {
                            c->flags &= std::uint8_t(~kSplitSought);
                            c->splitPolygon(v, e);
                            split = true;
                            break;
                        }
                    }
                }
                v = v->next;
            } while (v != c->head);
            if (split)
                continue;
            if ((c->flags & kSplitSought) && c->splitOnCoincidentPoint(scale))
                continue;
            break;
        }
    }
}

// Returns the head of the chain of pieces, which is this contour itself unless kWorkOnCopy is set;
// a copy belongs to the caller.
Contour *Contour::breakToConvex(unsigned int flagBits)
{
    const bool onCopy = (flagBits & kWorkOnCopy) != 0;
    Contour *work = onCopy ? copy(1) : this;
    const double scale = calcMaxCoordValue();
    if (!(flagBits & kSkipNormalize)) {
        // The copies are recorded before normalize runs, because an unlinked hole can no longer be
        // reached through the chain. Those still linked afterwards are blanked out and the rest
        // deleted.
        std::vector<Contour *> copies;
        if (onCopy) {
            for (Contour *c = work; c; c = c->next)
                copies.push_back(c);
        }
        work->normalize(scale);
        // The copied holes that normalize unlinked are nobody else's: free them here.
        if (onCopy) {
            for (Contour *c = work; c; c = c->next)
                std::replace(copies.begin(), copies.end(), c, static_cast<Contour *>(nullptr));
            for (Contour *c : copies)
                delete c;
        }
    }
    work->breakToConvex2(scale);
    return work;
}

KtGePoint2d Contour::pointOf(const Vertex *vertex) const
{
    return vertexPoint(vertex);
}

int Contour::vertexCount() const
{
    int count = 0;
    if (const Vertex *v = head) {
        do {
            ++count;
            v = v->next;
        } while (v != head);
    }
    return count;
}

// Decides whether a cut should start at v and, if so, sets local to the end of a probe of length
// dist into the region. Clearly convex corners and sharp convex spikes are refused, as are
// vertices with a neighbour closer than 1e-10, where the sine could not be formed.
bool calcCandidate(const Vertex *v, LocalVert &local, double dist)
{
    const KtGePoint2d p = vertexPoint(v);
    const TessVec a = delta(p, vertexPoint(v->prev));
    const TessVec b = delta(p, vertexPoint(v->next));
    const double la = length(a);
    const double lb = length(b);
    if (la <= 1e-10 || lb <= 1e-10)
        return false;
    const double s = cross(a, b) / (la * lb);
    if (s > 0.1)
        return false;
    if (s > 0 && dot(a, b) > 0)
        return false;
    if (s >= -0.2) {
        // Nearly straight: leave along the right-hand normal of the incoming edge.
        local.point.set(p.x + dist * a.y / la, p.y - dist * a.x / la);
        return true;
    }
    // The probe leaves away from both neighbours. With prev (1,2), v (1,1) and next (2,1) the sum
    // is (-1,-1), which heads into the region.
    const TessVec u{a.x + b.x, a.y + b.y};
    const double lu = length(u);
    if (!(lu > 0))
        return false;
    local.point.set(p.x + dist * u.x / lu, p.y + dist * u.y / lu);
    return true;
}

// Finds a vertex that v can be joined to without crossing an edge. It starts from the nearest edge
// in list, picks an end that v can see, and tests the straight line to it. If that line is
// blocked, the search repeats with the blocking edge. The list is overwritten on the way.
Vertex *chooseEndVertex(const Contour *chain, const Vertex *v, IntersectionList &list, bool all)
{
    const KtGePoint2d p = vertexPoint(v);
    double best = 1e300;
    // With equal distances allowed, two blocked vertices could hand the search back and forth;
    // each vertex can be chosen once when the distance falls.
    for (int tries = chainVertexCount(chain, all) + 1; tries > 0; --tries) {
        Vertex *chosen = nullptr;
        double chosenDistance = 0.0;
        for (;;) {
            if (list.isEmpty())
                return nullptr;
            Vertex *e = list[0].vertex;
            // When bridging holes, an edge of the vertex's own contour is no target.
            if (all && e->owner == v->owner)
                return nullptr;
            Vertex *n = e->next;
            // A direct neighbour is refused because the diagonal would repeat an existing edge,
            // and each end has to lie in the interior angle of the other.
            const bool takeE =
                    e->prev != v && Contour::isIncomming(e, v) && Contour::isIncomming(v, e);
            const bool takeN =
                    n->next != v && Contour::isIncomming(n, v) && Contour::isIncomming(v, n);
            if (takeE || takeN) {
                const double dE = takeE ? squaredDistance(p, vertexPoint(e)) : 0.0;
                const double dN = takeN ? squaredDistance(p, vertexPoint(n)) : 0.0;
                if (takeE && (!takeN || dE < dN)) {
                    chosen = e;
                    chosenDistance = dE;
                } else {
                    chosen = n;
                    chosenDistance = dN;
                }
                break;
            }
            // A bridge is crossed twice, once each way: look past it.
            if (list.length() < 2 || !isBridgePair(list[0], list[1]))
                return nullptr;
            list.removeAt(0);
        }
        // These are squared distances, so the lower limit of 1e-10 means a length of 1e-5.
        if (chosenDistance > best || std::fabs(chosenDistance) <= 1e-10)
            return nullptr;
        if (!chain->intersections(v, chosen, list, all))
            return chosen;
        best = chosenDistance;
    }
    return nullptr;
}

} // namespace PvGeTess
