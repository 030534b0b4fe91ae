// The scan-beam polygon clipper: local minima feed bounds of rising edges into an active edge
// table, coincident edges are bundled, and every boundary vertex and crossing is classified by
// which of its four quadrants lie inside the result.
#include "PvPolygonClipper.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

namespace EXPORTFUN {

namespace {
// Shared by all calls in the process and not reset between them: EQ uses it to recognise
// coincident edges, and the sweep to decide whether an edge of a contour ends at the top of the
// beam. The starting value is the machine epsilon of a double, so by default only nearly identical
// values match.
double g_rTol = 2.220446049250313e-16;
}

bool EQ(double a, double b)
{
    // The difference is compared as it is, not relative to the size of the values, so the
    // tolerance has to suit the scale of the coordinates. The comparison is strict: with a
    // tolerance of 0 even equal values do not match.
    return std::fabs(a - b) < g_rTol;
}

void SetGTolForPlClip(double tolerance)
{
    g_rTol = tolerance;
}

void InitPOOL() {}

void FreePOOL() {}

} // namespace EXPORTFUN

namespace PvGpcSweep {

using namespace EXPORTFUN;

// Index of an edge's state on either side of the current height: kBelow describes the beam just
// finished and kAbove the one about to start. The sweep copies above to below when it moves up.
enum { kAbove = 0, kBelow = 1 };

// Indexes the owner, the flags and the parities, and is also flipped with a logical not to reach
// the other polygon, so the values have to stay 0 and 1.
enum { kClip = 0, kSubj = 1 };

// Coincident edges form a run in the active edge table: tails first and the head last. The head
// carries the combined flags and acts for the whole run.
enum { kUnbundled = 0, kBundleHead = 1, kBundleTail = 2 };

// Rows: none, bottom horizontal, top horizontal; see classify().
const int kNextHState[3][6] = {{1, 2, 2, 1, 0, 0}, {0, 0, 0, 0, 2, 2}, {0, 0, 0, 0, 1, 1}};

// The C heap throughout, so that results can be released with free(); a failure unwinds to the
// owner of the working structures, whose destructor releases them.
template <typename T> T *allocArray(std::size_t count)
{
    // Returns zeroed memory, or null for a count of zero. The division guards the size computation
    // for any count before calloc is asked.
    if (count == 0)
        return nullptr;
    if (count > SIZE_MAX / sizeof(T))
        throw std::bad_alloc();
    void *p = std::calloc(count, sizeof(T));
    if (!p)
        throw std::bad_alloc();
    return static_cast<T *>(p);
}

struct Vertex
{
    double x;
    double y;
    Vertex *next;
};

// An output contour (polygon mode) or strip (strip mode). Contours use left/right as the two ends
// of one chain; strips keep two chains, each with its own tail.
struct Contour
{
    // In polygon mode 1 marks a live contour and 0 one that has been joined into another; assembly
    // later stores the vertex count here. In strip mode it counts the vertices of both chains from
    // the start.
    int state;
    int hole;
    Vertex *left;
    Vertex *right;
    Vertex *leftTail;
    Vertex *rightTail;
    Contour *next;
    // The node that holds the chain. A join points the absorbed node here and every node that
    // pointed to it follows through holder(), so a join never walks the output list.
    Contour *target;
};

// One rising edge, from its lower to its upper end. Edges of one bound lie next to each other in
// the table of their polygon, and the same slots first serve as storage for the vertices. The
// links tie an edge to its neighbours in the active table, to its bound and to the other bounds
// that start at the same height.
struct Edge
{
    // An input vertex parked here while the table is built; it has nothing to do with the edge in
    // the same slot.
    gpc_point scratch;
    gpc_point bottom;
    gpc_point top;
    // The x at the bottom and, below, at the top of the current beam, not at the ends of the edge.
    // They are moved on with every beam.
    double xBottom;
    double xTop;
    // Change of x for one unit of y, so vertical edges have 0; horizontal ones never become an
    // Edge.
    double dx;
    int owner;
    // First index is above or below, second the polygon. A 1 says that crossing this edge, or the
    // bundle it heads, switches between the inside and outside of that polygon.
    int bundleFlags[2][2];
    // Parity of each polygon just left of the edge, noted at the boundary and flipped at crossings
    // inside the beam.
    int bundleSide[2];
    int bundleState[2];
    Contour *contour[2];
    Edge *aetPrev;
    Edge *aetNext;
    Edge *boundPrev;
    Edge *boundNext;
    Edge *lmtNext;
};

struct LocalMin
{
    double y;
    Edge *bounds;
    LocalMin *next;
};

// The y is measured from the bottom of the beam, so the sweep adds the beam's height before using
// it.
struct Crossing
{
    Edge *edge[2];
    double x;
    double y;
    Crossing *next;
};

// Copy of an active edge's beam values, kept in descending order of xTop while crossings are
// searched.
struct SortedEdge
{
    Edge *edge;
    double xBottom;
    double xTop;
    double dx;
    SortedEdge *next;
};

void freeChain(Vertex *v)
{
    while (v) {
        Vertex *next = v->next;
        std::free(v);
        v = next;
    }
}

template <typename T> void freeList(T *node)
{
    while (node) {
        T *next = node->next;
        std::free(node);
        node = next;
    }
}

// Every structure of one call; the destructor releases whatever is still held, so that an
// allocation failure anywhere leaves nothing behind.
struct Work
{
    gpc_op op;
    gpc_polygon *subject = nullptr;
    gpc_polygon *clip = nullptr;
    Edge *edges[2] = {nullptr, nullptr};
    LocalMin *lmt = nullptr;
    std::vector<double> beams;
    std::vector<Edge *> bounds; // first edges, in the order they were built
    Crossing *crossings = nullptr;
    SortedEdge *sorted = nullptr;
    Contour *out = nullptr; // polygon mode: newest first; strip mode: in creation order
    Contour *outTail = nullptr;
    bool strips = false;

    ~Work()
    {
        // Needed when an exception leaves between the box test and the reading of the contours; on
        // the normal path the counts are positive again by now.
        restoreCounts(subject);
        restoreCounts(clip);
        std::free(edges[0]);
        std::free(edges[1]);
        freeList(lmt);
        freeList(crossings);
        freeList(sorted);
        for (Contour *c = out; c;) {
            Contour *next = c->next;
            // A joined contour still points at vertices that now belong to another node, so in
            // polygon mode only live nodes free their chain. There right is merely the last vertex
            // of that same chain, while a strip's right is a second chain of its own.
            if (c->state != 0 || strips) {
                freeChain(c->left);
                if (strips)
                    freeChain(c->right);
            }
            std::free(c);
            c = next;
        }
    }

    // Counts negated by the box test come back positive however the call ends.
    static void restoreCounts(gpc_polygon *p)
    {
        if (!p || !p->contours)
            return;
        for (int i = 0; i < p->contour_count; ++i) {
            int &count = p->contours[i].vertex_count;
            // INT_MIN has no positive counterpart, and negating it would overflow.
            if (count < 0 && count != INT_MIN)
                count = -count;
        }
    }
};

bool hasContours(const gpc_polygon *p)
{
    return p && p->contour_count > 0 && p->contours;
}

// Contours whose boxes meet no box of the other polygon cannot change a difference or an
// intersection; they are left out by negating their counts.
void minimaxTest(gpc_polygon *subject, gpc_polygon *clip, gpc_op op)
{
    struct Box
    {
        double xMin, yMin, xMax, yMax;
    };

    auto boxes = [](const gpc_polygon *p) {
        // An empty contour keeps this inverted box. Its maximum lies below every minimum, so it
        // overlaps nothing and is left out.
        std::vector<Box> result(static_cast<std::size_t>(p->contour_count),
                                Box{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX});
        for (int c = 0; c < p->contour_count; ++c) {
            Box &b = result[static_cast<std::size_t>(c)];
            for (int v = 0; p->contours[c].vertices && v < p->contours[c].vertex_count; ++v) {
                const gpc_point &pt = p->contours[c].vertices[v];
                b.xMin = std::min(b.xMin, pt.x);
                b.yMin = std::min(b.yMin, pt.y);
                b.xMax = std::max(b.xMax, pt.x);
                b.yMax = std::max(b.yMax, pt.y);
            }
        }
        return result;
    };
    const std::vector<Box> s = boxes(subject);
    const std::vector<Box> c = boxes(clip);
    std::vector<char> overlap(s.size() * c.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        for (std::size_t j = 0; j < c.size(); ++j) {
            // The comparisons are strict, so boxes that only touch count as overlapping and their
            // contours stay in.
            overlap[i * c.size() + j] = !(s[i].xMax < c[j].xMin || s[i].xMin > c[j].xMax
                                          || s[i].yMax < c[j].yMin || s[i].yMin > c[j].yMax);
        }
    }
    for (std::size_t j = 0; j < c.size(); ++j) {
        bool any = false;
        for (std::size_t i = 0; i < s.size() && !any; ++i)
            any = overlap[i * c.size() + j];
        if (!any)
            clip->contours[j].vertex_count = -clip->contours[j].vertex_count;
    }
    // A subject contour away from every clip contour still belongs to a difference unchanged; only
    // an intersection may drop it.
    if (op != GPC_INT)
        return;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool any = false;
        for (std::size_t j = 0; j < c.size() && !any; ++j)
            any = overlap[i * c.size() + j];
        if (!any)
            subject->contours[i].vertex_count = -subject->contours[i].vertex_count;
    }
}

// Heights, x and slopes in a total order: NaN after every number, so that sorting stays sound.
bool totalLess(double a, double b)
{
    // std::sort and std::stable_sort need a strict weak ordering, and the plain comparison with
    // NaN does not give one.
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a < b;
}

// Files the collected bounds into the local-minimum list: ascending heights, one node per
// height, the bounds of a node by bottom x, then slope, equal ones in the order they were built.
void buildLocalMinima(Work &w)
{
    std::stable_sort(w.bounds.begin(), w.bounds.end(), [](const Edge *a, const Edge *b) {
        if (totalLess(a->bottom.y, b->bottom.y))
            return true;
        if (totalLess(b->bottom.y, a->bottom.y))
            return false;
        if (totalLess(a->bottom.x, b->bottom.x))
            return true;
        if (totalLess(b->bottom.x, a->bottom.x))
            return false;
        return totalLess(a->dx, b->dx);
    });
    LocalMin **tail = &w.lmt;
    LocalMin *node = nullptr;
    Edge **boundTail = nullptr;
    for (Edge *e : w.bounds) {
        const double y = e->bottom.y;
        // The list is built through pointers to the last link, so nodes and bounds are appended in
        // the sorted order without a search. A new node starts whenever the height changes.
        if (!node || !(node->y == y || (std::isnan(node->y) && std::isnan(y)))) {
            node = allocArray<LocalMin>(1);
            node->y = y;
            *tail = node;
            tail = &node->next;
            boundTail = &node->bounds;
        }
        *boundTail = e;
        boundTail = &e->lmtNext;
    }
    w.bounds.clear();
}

// Turns the contours of one polygon into bounds, which are runs of edges rising from a local
// minimum to a local maximum. A first pass counts the usable vertices to size the table; the
// second parks each contour's vertices in it and then collects the bounds in both directions. The
// result tells whether at least one bound was found.
bool buildLmt(Work &w, gpc_polygon *p, int owner)
{
    bool anyBound = false;
    if (!hasContours(p))
        return false;
    // Contours left out by the box test get their counts back and contribute nothing.
    std::vector<char> skip(static_cast<std::size_t>(p->contour_count), 0);
    std::size_t total = 0;
    for (int c = 0; c < p->contour_count; ++c) {
        gpc_vertex_list &list = p->contours[c];
        if (list.vertex_count < 0) {
            if (list.vertex_count != INT_MIN)
                list.vertex_count = -list.vertex_count;
            skip[static_cast<std::size_t>(c)] = 1;
            continue;
        }
        if (!list.vertices) {
            skip[static_cast<std::size_t>(c)] = 1;
            continue;
        }
        const int n = list.vertex_count;
        for (int i = 0; i < n; ++i) {
            const double y = list.vertices[i].y;
            // A vertex inside a horizontal run, with both neighbours at its own height, adds
            // nothing to the outline and is left out. The ends of such a run stay, since one
            // neighbour of each lies at another height. The second pass must apply the same
            // condition, or the count would not match the table.
            if (list.vertices[(i + n - 1) % n].y != y || list.vertices[(i + 1) % n].y != y)
                ++total;
        }
    }
    // Every rising edge starts or ends at a counted vertex and a closed outline has no more edges
    // than vertices, so one table of this size holds both.
    Edge *table = allocArray<Edge>(total);
    w.edges[owner] = table;
    std::size_t edgeIndex = 0;
    std::size_t vertexBase = 0;
    for (int c = 0; c < p->contour_count; ++c) {
        if (skip[static_cast<std::size_t>(c)])
            continue;
        const gpc_vertex_list &list = p->contours[c];
        const int n = list.vertex_count;
        // Vertices and edges of a contour share slots without harm: the edges fill the other
        // members and leave scratch alone, so later bounds can still read their vertices.
        Edge *v = table + vertexBase;
        int nv = 0;
        for (int i = 0; i < n; ++i) {
            const double y = list.vertices[i].y;
            if (list.vertices[(i + n - 1) % n].y != y || list.vertices[(i + 1) % n].y != y) {
                if (vertexBase + static_cast<std::size_t>(nv) >= total)
                    break;
                v[nv].scratch = list.vertices[i];
                // Every kept vertex height becomes a beam boundary; this is why an edge can only
                // start or end on a boundary and never inside a beam.
                w.beams.push_back(y);
                ++nv;
            }
        }
        if (nv == 0)
            continue;
        auto next = [nv](int i) { return (i + 1) % nv; };
        // Adding nv first keeps the remainder from going negative at index 0.
        auto prev = [nv](int i) { return (i + nv - 1) % nv; };
        auto fileBound = [&](int start, int numEdges, bool forward) {
            if (edgeIndex + static_cast<std::size_t>(numEdges) > total)
                return;
            Edge *e = table + edgeIndex;
            edgeIndex += static_cast<std::size_t>(numEdges);
            // Only the first edge needs its lower state set here. The others receive theirs from
            // the edge before them when the sweep passes from one to the next.
            e[0].bundleState[kBelow] = kUnbundled;
            e[0].bundleFlags[kBelow][kClip] = 0;
            e[0].bundleFlags[kBelow][kSubj] = 0;
            int vi = start;
            for (int i = 0; i < numEdges; ++i) {
                e[i].bottom = v[vi].scratch;
                e[i].xBottom = e[i].bottom.x;
                vi = forward ? next(vi) : prev(vi);
                e[i].top = v[vi].scratch;
                // The minimum tests and the climbing loops admit only steps to a greater height,
                // so the divisor is not zero.
                e[i].dx = (e[i].top.x - e[i].bottom.x) / (e[i].top.y - e[i].bottom.y);
                e[i].owner = owner;
                e[i].contour[kAbove] = nullptr;
                e[i].contour[kBelow] = nullptr;
                e[i].aetPrev = nullptr;
                e[i].aetNext = nullptr;
                e[i].boundPrev = i > 0 ? &e[i - 1] : nullptr;
                e[i].boundNext = i + 1 < numEdges ? &e[i + 1] : nullptr;
                e[i].lmtNext = nullptr;
                // A difference treats the clip polygon as inside out, so its sides start at 1. The
                // sweep starts its parity in the same way, and both have to agree.
                e[i].bundleSide[kClip] = w.op == GPC_DIFF ? 1 : 0;
                e[i].bundleSide[kSubj] = 0;
            }
            w.bounds.push_back(e);
            anyBound = true;
        };
        auto y = [&](int i) { return v[i].scratch.y; };
        for (int i = 0; i < nv; ++i) {
            // The comparisons here and in the reverse pass are strict on opposite sides, which
            // splits a flat bottom correctly. For (0,0), (4,0), (4,3), (0,3) this pass starts a
            // bound at (4,0) and the reverse pass one at (0,0); the horizontal between them is
            // never stored as an edge.
            if (y(prev(i)) >= y(i) && y(next(i)) > y(i)) {
                int numEdges = 1;
                int top = next(i);
                // The bound climbs while the next vertex is higher. The limit of nv ends the walk
                // even if the comparisons should not.
                while (y(next(top)) > y(top) && numEdges < nv) {
                    ++numEdges;
                    top = next(top);
                }
                fileBound(i, numEdges, true);
            }
        }
        for (int i = 0; i < nv; ++i) {
            // Same search against the contour's direction, collecting the edges that descend in
            // input order as rising ones.
            if (y(prev(i)) > y(i) && y(next(i)) >= y(i)) {
                int numEdges = 1;
                int top = prev(i);
                while (y(prev(top)) > y(top) && numEdges < nv) {
                    ++numEdges;
                    top = prev(top);
                }
                fileBound(i, numEdges, false);
            }
        }
        vertexBase += static_cast<std::size_t>(nv);
    }
    return anyBound;
}

// The distinct heights ascending. A NaN height sorts last and matches nothing.
void buildBeams(Work &w)
{
    std::sort(w.beams.begin(), w.beams.end(), totalLess);
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    w.beams.erase(std::unique(w.beams.begin(), w.beams.end(), same), w.beams.end());
}

void addEdgeToAet(Edge **aet, Edge *e)
{
    Edge *prev = nullptr;
    Edge *at = *aet;
    // Keeps the table ordered by x at the bottom of the beam and, for equal x, by slope, which is
    // the order just above the boundary. An edge equal in both goes behind those already present.
    // The bundling relies on coincident edges being neighbours.
    while (at && !(e->xBottom < at->xBottom || (e->xBottom == at->xBottom && e->dx < at->dx))) {
        prev = at;
        at = at->aetNext;
    }
    e->aetPrev = prev;
    e->aetNext = at;
    if (prev)
        prev->aetNext = e;
    else
        *aet = e;
    if (at)
        at->aetPrev = e;
}

void addCrossing(Crossing **list, Edge *e0, Edge *e1, double x, double y)
{
    Crossing **slot = list;
    // Keeps crossings in ascending height, with equal heights in the order they were found. The
    // sweep applies them one after another, and each changes the order the next one sees.
    while (*slot && !((*slot)->y > y))
        slot = &(*slot)->next;
    Crossing *node = allocArray<Crossing>(1);
    node->edge[0] = e0;
    node->edge[1] = e1;
    node->x = x;
    node->y = y;
    node->next = *slot;
    *slot = node;
}

// Finds crossings by an insertion sort. The edges arrive in their order at the bottom of the beam
// and are sorted by x at its top; each edge that has to be passed on the way is crossed inside the
// beam. The list and the sort nodes hang on Work, so an exception in between still releases them.
void buildCrossings(Work &w, Edge *aet, double dy)
{
    freeList(w.crossings);
    w.crossings = nullptr;
    for (Edge *e = aet; e; e = e->aetNext) {
        // Tails of a bundle are passed over, because their head stands for the whole run.
        if (!(e->bundleState[kAbove] == kBundleHead || e->bundleFlags[kAbove][kClip]
              || e->bundleFlags[kAbove][kSubj]))
            continue;
        SortedEdge **slot = &w.sorted;
        for (;;) {
            SortedEdge *s = *slot;
            if (s) {
                // For an edge going from 0 to 4 and one from 2 to 0 the denominator is 4 + 2 = 6
                // and r is 2/6, so they meet at x = 4/3, a third of the way up. Nearly parallel
                // pairs are excluded, as they would divide by almost nothing.
                const double den = (s->xTop - s->xBottom) - (e->xTop - e->xBottom);
                if (!(e->xTop >= s->xTop || e->dx == s->dx || std::fabs(den) <= DBL_EPSILON)) {
                    const double r = (e->xBottom - s->xBottom) / den;
                    const double x = s->xBottom + r * (s->xTop - s->xBottom);
                    addCrossing(&w.crossings, s->edge, e, x, r * dy);
                    slot = &s->next;
                    continue;
                }
            }
            SortedEdge *node = allocArray<SortedEdge>(1);
            node->edge = e;
            node->xBottom = e->xBottom;
            node->xTop = e->xTop;
            node->dx = e->dx;
            node->next = s;
            *slot = node;
            break;
        }
    }
    freeList(w.sorted);
    w.sorted = nullptr;
}

// ---- contour building (polygon mode)

Vertex *newVertex(double x, double y)
{
    Vertex *v = allocArray<Vertex>(1);
    v->x = x;
    v->y = y;
    v->next = nullptr;
    return v;
}

// The node whose chain a contour node stands for, shortening the path on the way.
Contour *holder(Contour *n)
{
    // After the first loop has found the root, the second points every node on the way straight at
    // it, so repeated joins do not build long paths. A root is recognised by pointing at itself.
    Contour *root = n;
    while (root->target != root)
        root = root->target;
    while (n->target != root) {
        Contour *next = n->target;
        n->target = root;
        n = next;
    }
    return root;
}

// Starts a contour whose only vertex is both its left and right end. It is hooked into the output
// list at once, so that Work owns it before anything else can fail.
void addLocalMin(Work &w, Edge *edge, double x, double y)
{
    Vertex *v = newVertex(x, y);
    Contour *n = static_cast<Contour *>(std::calloc(1, sizeof(Contour)));
    if (!n) {
        // The vertex belongs to nobody yet and would be lost if it were not released before the
        // throw.
        std::free(v);
        throw std::bad_alloc();
    }
    n->state = 1;
    n->target = n;
    n->left = n->right = v;
    n->next = w.out;
    w.out = n;
    edge->contour[kAbove] = n;
}

void addLeft(Contour *p, double x, double y)
{
    if (!p)
        return;
    // The edge may still refer to a node that was joined away, so the live chain is looked up
    // first. Left vertices are put in front and right ones behind, which makes both constant in
    // time.
    Contour *t = holder(p);
    Vertex *v = newVertex(x, y);
    v->next = t->left;
    t->left = v;
}

void addRight(Contour *p, double x, double y)
{
    if (!p)
        return;
    Contour *t = holder(p);
    Vertex *v = newVertex(x, y);
    t->right->next = v;
    t->right = v;
}

// Every node standing for from now stands for to; the nodes other than from itself were retired
// when they were joined into it.
void redirect(Contour *from, Contour *to)
{
    // The cleared state keeps the assembly and the destructor away from a chain that now belongs
    // to the other node.
    from->state = 0;
    from->target = to;
}

// Puts the chain of p in front of q's: a, b and c, d become a, b, c, d, held by q. Joining on this
// side closes an internal maximum, so the contour is marked as a hole. When both stand for the
// same contour it has closed on itself, and only the mark is set.
void leftJoin(Work &w, Contour *p, Contour *q)
{
    if (!p || !q)
        return;
    Contour *pt = holder(p);
    Contour *qt = holder(q);
    qt->hole = 1;
    if (pt == qt)
        return;
    pt->right->next = qt->left;
    qt->left = pt->left;
    redirect(pt, qt);
}

// Appends the chain of p behind q's: c, d and a, b become c, d, a, b. This closes an external
// maximum, so the hole mark is cleared, again before the test for a contour meeting itself.
void rightJoin(Work &w, Contour *p, Contour *q)
{
    if (!p || !q)
        return;
    Contour *pt = holder(p);
    Contour *qt = holder(q);
    qt->hole = 0;
    if (pt == qt)
        return;
    qt->right->next = pt->left;
    qt->right = pt->right;
    redirect(pt, qt);
}

// ---- strip building (strip mode)

enum { kOpenNone = 0, kOpenLeftEdge = 10, kOpenInternalLeft = 11, kOpenInternalMax = 14 };

// Strips are appended at the tail and so come out in the order they were started. The first vertex
// goes to the left chain and is already counted in state.
void newStrip(Work &w, Edge *edge, double x, double y)
{
    if (!edge)
        return;
    Vertex *v = newVertex(x, y);
    Contour *n = static_cast<Contour *>(std::calloc(1, sizeof(Contour)));
    if (!n) {
        std::free(v);
        throw std::bad_alloc();
    }
    n->state = 1;
    n->left = n->leftTail = v;
    if (w.outTail)
        w.outTail->next = n;
    else
        w.out = n;
    w.outTail = n;
    edge->contour[kAbove] = n;
}

// Appends to one chain of the strip that the edge holds on the given side. Without an edge or a
// strip it does nothing, which lets the callers pass on the result of a failed neighbour search.
void stripAdd(Edge *edge, int side, bool right, double x, double y)
{
    if (!edge || !edge->contour[side])
        return;
    Contour *s = edge->contour[side];
    Vertex *v = newVertex(x, y);
    Vertex *&head = right ? s->right : s->left;
    Vertex *&tail = right ? s->rightTail : s->leftTail;
    if (tail)
        tail->next = v;
    else
        head = v;
    tail = v;
    ++s->state;
}

double xAt(const Edge *e, double y)
{
    // Computed from the true lower end of the edge rather than from the previous beam, so rounding
    // errors do not add up over many beams.
    return e->bottom.x + e->dx * (y - e->bottom.y);
}

Edge *prevWithStrip(Edge *e)
{
    // Starts at the neighbour, not at e itself, and gives null when the table ends first.
    for (e = e->aetPrev; e && !e->contour[kAbove]; e = e->aetPrev) {
    }
    return e;
}

Edge *nextWithStrip(Edge *e)
{
    for (e = e->aetNext; e && !e->contour[kAbove]; e = e->aetNext) {
    }
    return e;
}

Contour *aboveOf(const Edge *e)
{
    return e ? e->contour[kAbove] : nullptr;
}

bool combine(gpc_op op, int u, int v)
{
    switch (op) {
    case GPC_XOR:
        return (u ^ v) != 0;
    case GPC_UNION:
        return u || v;
    default:
        // Covers intersection and difference alike. For a difference the clip parity is inverted
        // from the start, so inside both means inside the subject and outside the clip.
        return u && v;
    }
}

// What is being followed along one boundary from left to right: the contour or edge from which a
// horizontal piece of outline leads to the next vertex.
struct BoundaryState
{
    Contour *open = nullptr;  // polygon mode
    Edge *openEdge = nullptr; // strip mode
    int openClass = kOpenNone;
};

// Extends, starts or joins contours at one vertex on a beam boundary. A 4 by 3 rectangle passes
// classes 8 and 4 at its bottom, which start a contour and hand it to the right edge, and then 2
// and 1 at its top, which lead along the horizontal and close it.
void polygonBoundaryAction(Work &w, BoundaryState &st, Edge *edge, int vclass, double yb,
                           double &lastX)
{
    const double x = edge->xBottom;
    Contour *&below = edge->contour[kBelow];
    Contour *&above = edge->contour[kAbove];
    switch (vclass) {
    case 1: // external maximum
        // A contour already has a vertex at lastX on this boundary, so a second edge at the same x
        // must not add it again.
        if (x != lastX) {
            addLeft(st.open, x, yb);
            lastX = x;
        }
        rightJoin(w, st.open, below);
        st.open = nullptr;
        break;
    case 2: // external left intermediate
        addLeft(below, x, yb);
        lastX = x;
        st.open = below;
        break;
    case 4: // external right intermediate
        if (x != lastX) {
            addRight(st.open, x, yb);
            lastX = x;
        }
        above = st.open;
        st.open = nullptr;
        break;
    case 5: // right edge
        // Only a vertex of this edge is added. An edge that merely passes a height belonging to
        // some other vertex hands its contour on without a new point.
        if (edge->bottom.y == yb)
            addRight(below, x, yb);
        above = below;
        lastX = x;
        break;
    case 6: // internal maximum and minimum
        if (x != lastX) {
            addRight(st.open, x, yb);
            lastX = x;
        }
        leftJoin(w, st.open, below);
        // The old contour was closed by the join; the edge now carries a new one upwards, and the
        // open piece continues with that one.
        below = nullptr;
        addLocalMin(w, edge, x, yb);
        st.open = above;
        break;
    case 7: // internal minimum
    case 8: // external minimum
        addLocalMin(w, edge, x, yb);
        lastX = x;
        st.open = above;
        break;
    case 9: // external maximum and minimum
        if (x != lastX) {
            addLeft(st.open, x, yb);
            lastX = x;
        }
        rightJoin(w, st.open, below);
        below = nullptr;
        addLocalMin(w, edge, x, yb);
        st.open = above;
        break;
    case 10: // left edge
        if (edge->bottom.y == yb)
            addLeft(below, x, yb);
        above = below;
        lastX = x;
        break;
    case 11: // internal left intermediate
        if (x != lastX) {
            addLeft(st.open, x, yb);
            lastX = x;
        }
        above = st.open;
        st.open = nullptr;
        break;
    case 13: // internal right intermediate
        addRight(below, x, yb);
        lastX = x;
        st.open = below;
        below = nullptr;
        break;
    case 14: // internal maximum
        if (x != lastX) {
            addRight(st.open, x, yb);
            lastX = x;
        }
        leftJoin(w, st.open, below);
        st.open = nullptr;
        below = nullptr;
        break;
    default:
        break;
    }
}

// Does for strips what polygonBoundaryAction does for contours. The left and the right edge of a
// filled piece hold the same strip and feed its left and right chain. A rectangle starts a strip
// in class 8, shares it in class 4, and gets its upper vertices in classes 2 and 1.
void stripBoundaryAction(Work &w, BoundaryState &st, Edge *edge, int vclass, double yb)
{
    const double x = edge->xBottom;
    Edge *open = st.openEdge;
    // Without an open edge there is nothing the vertex could coincide with.
    const bool differs = !open || x != open->xBottom;
    switch (vclass) {
    case 1:
        if (differs)
            stripAdd(edge, kBelow, true, x, yb);
        edge->contour[kAbove] = nullptr;
        st.openEdge = nullptr;
        break;
    case 2:
        stripAdd(edge, kBelow, false, x, yb);
        edge->contour[kAbove] = nullptr;
        st.openEdge = edge;
        break;
    case 4:
        edge->contour[kAbove] = aboveOf(open);
        if (differs)
            stripAdd(edge, kAbove, true, x, yb);
        st.openEdge = nullptr;
        break;
    case 5:
        edge->contour[kAbove] = aboveOf(open);
        // A right edge directly after a left one closes a plain piece. If neither edge starts here
        // nothing is added and the piece simply continues. If the left edge starts here its vertex
        // is already in, and the right chain gets the matching one; if only the right edge does,
        // the left chain first gets a point at the same height.
        if (st.openClass == kOpenLeftEdge) {
            if (open && open->bottom.y == yb) {
                stripAdd(edge, kBelow, true, x, yb);
            } else if (edge->bottom.y == yb) {
                if (open)
                    stripAdd(open, kBelow, false, open->xBottom, yb);
                stripAdd(edge, kBelow, true, x, yb);
            }
        } else {
            stripAdd(edge, kBelow, true, x, yb);
            stripAdd(edge, kAbove, true, x, yb);
        }
        st.openEdge = nullptr;
        break;
    case 6:
        stripAdd(edge, kBelow, false, x, yb);
        edge->contour[kAbove] = aboveOf(open);
        if (differs)
            stripAdd(open, kAbove, true, x, yb);
        st.openEdge = edge;
        break;
    case 7:
        // A gap opens inside a piece, so the strip under it ends and a new one begins on the left
        // edge. The left edge gets a closing vertex only if it does not start here, since it has
        // then added that vertex itself.
        if (st.openClass == kOpenLeftEdge && open) {
            if (open->bottom.y != yb)
                stripAdd(open, kBelow, false, open->xBottom, yb);
            newStrip(w, open, open->xBottom, yb);
        }
        edge->contour[kAbove] = aboveOf(open);
        stripAdd(edge, kAbove, true, x, yb);
        break;
    case 8:
        newStrip(w, edge, x, yb);
        st.openEdge = edge;
        break;
    case 9:
        stripAdd(edge, kBelow, true, x, yb);
        edge->contour[kAbove] = nullptr;
        newStrip(w, edge, x, yb);
        st.openEdge = edge;
        break;
    case 10:
        if (edge->bottom.y == yb)
            stripAdd(edge, kBelow, false, x, yb);
        // The strip continues on the same edge, and the class is noted so that the next edge on
        // this boundary knows it stands to the right of a plain left edge.
        edge->contour[kAbove] = edge->contour[kBelow];
        st.openEdge = edge;
        st.openClass = kOpenLeftEdge;
        break;
    case 11:
        newStrip(w, edge, x, yb);
        st.openEdge = edge;
        st.openClass = kOpenInternalLeft;
        break;
    case 13:
        if (st.openClass == kOpenLeftEdge && open) {
            // The strip below is completed before the new one starts at the same point, so both
            // pieces share the edge between them.
            if (open->bottom.y != yb)
                stripAdd(open, kBelow, false, open->xBottom, yb);
            newStrip(w, open, open->xBottom, yb);
        }
        stripAdd(edge, kBelow, true, x, yb);
        edge->contour[kAbove] = nullptr;
        break;
    case 14:
        stripAdd(edge, kBelow, false, x, yb);
        edge->contour[kAbove] = nullptr;
        st.openClass = kOpenInternalMax;
        break;
    default:
        break;
    }
}

// Handles two contours meeting at a crossing. The edges are still in their lower order here, e0
// left of e1, and change places afterwards; the contours are therefore reassigned for the order
// above the crossing. When a contour that the class needs is absent, the crossing adds no vertex.
void polygonCrossingAction(Work &w, Edge *e0, Edge *e1, int vclass, double ix, double iy)
{
    Contour *p = e0->contour[kAbove];
    Contour *q = e1->contour[kAbove];
    switch (vclass) {
    case 1:
        if (p && q) {
            addLeft(p, ix, iy);
            rightJoin(w, p, q);
            e0->contour[kAbove] = e1->contour[kAbove] = nullptr;
        }
        break;
    case 2:
        if (q) {
            addLeft(q, ix, iy);
            // The outline goes on along the other edge from here, so its contour changes over as
            // well.
            e0->contour[kAbove] = q;
            e1->contour[kAbove] = nullptr;
        }
        break;
    case 4:
        if (p) {
            addRight(p, ix, iy);
            e1->contour[kAbove] = p;
            e0->contour[kAbove] = nullptr;
        }
        break;
    case 6:
        if (p && q) {
            addRight(p, ix, iy);
            leftJoin(w, p, q);
            addLocalMin(w, e0, ix, iy);
            // Both edges leave the crossing as the two sides of the same new contour.
            e1->contour[kAbove] = e0->contour[kAbove];
        }
        break;
    case 7:
    case 8:
        addLocalMin(w, e0, ix, iy);
        e1->contour[kAbove] = e0->contour[kAbove];
        break;
    case 9:
        if (p && q) {
            addLeft(p, ix, iy);
            rightJoin(w, p, q);
            addLocalMin(w, e0, ix, iy);
            e1->contour[kAbove] = e0->contour[kAbove];
        }
        break;
    case 11:
        if (p) {
            addLeft(p, ix, iy);
            e1->contour[kAbove] = p;
            e0->contour[kAbove] = nullptr;
        }
        break;
    case 13:
        if (q) {
            addRight(q, ix, iy);
            e0->contour[kAbove] = q;
            e1->contour[kAbove] = nullptr;
        }
        break;
    case 14:
        if (p && q) {
            addRight(p, ix, iy);
            leftJoin(w, p, q);
            e0->contour[kAbove] = e1->contour[kAbove] = nullptr;
        }
        break;
    default:
        break;
    }
}

// A search for the neighbouring edge with a strip that runs out of the table skips the vertex
// (and whatever the action would have done with that edge).
void stripCrossingAction(Work &w, Edge *e0, Edge *e1, int vclass, double ix, double iy)
{
    const bool p = e0->contour[kAbove] != nullptr;
    const bool q = e1->contour[kAbove] != nullptr;
    auto leftAdd = [](Edge *e, double x, double y) { stripAdd(e, kAbove, false, x, y); };
    auto rightAdd = [](Edge *e, double x, double y) { stripAdd(e, kAbove, true, x, y); };
    Edge *prev = nullptr;
    Edge *next = nullptr;
    double px = 0.0;
    double nx = 0.0;
    auto findPrev = [&] {
        prev = prevWithStrip(e0);
        // The x is computed at the crossing itself, because the stored values of the neighbour
        // belong to the bottom and top of the beam.
        if (prev)
            px = xAt(prev, iy);
    };
    auto findNext = [&] {
        next = nextWithStrip(e1);
        if (next)
            nx = xAt(next, iy);
    };
    switch (vclass) {
    case 1:
        if (p && q) {
            leftAdd(e0, ix, iy);
            e0->contour[kAbove] = e1->contour[kAbove] = nullptr;
        }
        break;
    case 2:
        if (q) {
            findNext();
            leftAdd(e1, ix, iy);
            rightAdd(next, nx, iy);
            e0->contour[kAbove] = e1->contour[kAbove];
            e1->contour[kAbove] = nullptr;
        }
        break;
    case 4:
        if (p) {
            findPrev();
            leftAdd(prev, px, iy);
            rightAdd(e0, ix, iy);
            e1->contour[kAbove] = e0->contour[kAbove];
            e0->contour[kAbove] = nullptr;
        }
        break;
    case 6:
        // Two pieces touch in one point. The strips below are completed first; then one new strip
        // is started from the left neighbour to e1 and another from e0 to the right neighbour, as
        // e1 lies on the left above the crossing.
        if (p && q) {
            rightAdd(e0, ix, iy);
            leftAdd(e1, ix, iy);
            findPrev();
            leftAdd(prev, px, iy);
            newStrip(w, prev, px, iy);
            findNext();
            rightAdd(next, nx, iy);
            e1->contour[kAbove] = aboveOf(prev);
            rightAdd(e1, ix, iy);
            newStrip(w, e0, ix, iy);
            if (next)
                next->contour[kAbove] = e0->contour[kAbove];
            rightAdd(next, nx, iy);
        }
        break;
    case 7:
        // A gap opens inside a single piece: its strip is finished on both neighbours and two new
        // ones start, on the left and on the right of the gap.
        findPrev();
        leftAdd(prev, px, iy);
        findNext();
        rightAdd(next, nx, iy);
        newStrip(w, prev, px, iy);
        e1->contour[kAbove] = aboveOf(prev);
        rightAdd(e1, ix, iy);
        newStrip(w, e0, ix, iy);
        if (next)
            next->contour[kAbove] = e0->contour[kAbove];
        rightAdd(next, nx, iy);
        break;
    case 8:
        newStrip(w, e1, ix, iy);
        e0->contour[kAbove] = e1->contour[kAbove];
        break;
    case 9:
        if (p && q) {
            leftAdd(e0, ix, iy);
            newStrip(w, e1, ix, iy);
            e0->contour[kAbove] = e1->contour[kAbove];
        }
        break;
    case 11:
        if (p) {
            leftAdd(e0, ix, iy);
            findNext();
            rightAdd(next, nx, iy);
            e1->contour[kAbove] = e0->contour[kAbove];
            e0->contour[kAbove] = nullptr;
        }
        break;
    case 13:
        if (q) {
            rightAdd(e1, ix, iy);
            findPrev();
            leftAdd(prev, px, iy);
            e0->contour[kAbove] = e1->contour[kAbove];
            e1->contour[kAbove] = nullptr;
        }
        break;
    case 14:
        if (p && q) {
            rightAdd(e0, ix, iy);
            leftAdd(e1, ix, iy);
            // Nothing is left between the edges above this point, so they give up their strips,
            // and one new strip spans from the left to the right neighbour.
            e0->contour[kAbove] = e1->contour[kAbove] = nullptr;
            findPrev();
            leftAdd(prev, px, iy);
            newStrip(w, prev, px, iy);
            findNext();
            rightAdd(next, nx, iy);
            if (next)
                next->contour[kAbove] = aboveOf(prev);
            rightAdd(next, nx, iy);
        }
        break;
    default:
        break;
    }
}

// Moves the run from e0's successor to e1 in front of the run that ends with e0 (e0's bundle
// when e0 heads one). Pairs that are no longer in that order are left where they are.
void exchange(Edge **aet, Edge *e0, Edge *e1)
{
    // Checks by walking that e1 really follows e0, because an earlier crossing may already have
    // changed the order.
    Edge *walk = e0->aetNext;
    while (walk && walk != e1)
        walk = walk->aetNext;
    if (!walk)
        return;
    Edge *prev = e0->aetPrev;
    Edge *next = e1->aetNext;
    if (e0->bundleState[kAbove] == kBundleHead) {
        // Steps back over the tails of e0's bundle to the edge before the run. With P, tail A,
        // head B as e0, C as e1 and N, the table goes from P A B C N to P C A B N.
        do {
            prev = prev ? prev->aetPrev : nullptr;
        } while (prev && prev->bundleState[kAbove] == kBundleTail);
    }
    Edge *runStart = prev ? prev->aetNext : *aet;
    Edge *moved = e0->aetNext;
    if (next)
        next->aetPrev = e0;
    if (prev)
        prev->aetNext = moved;
    else
        *aet = moved;
    moved->aetPrev = prev;
    e1->aetNext = runStart;
    runStart->aetPrev = e1;
    e0->aetNext = next;
}

// Walks the beam heights upwards. At each height it adds the bounds that start there, bundles and
// classifies the edges, and drops those that end; then it handles the crossings up to the next
// height and moves all edges there. The order matters, as each step reads flags, sides or
// positions that the one before has set.
void sweep(Work &w)
{
    const gpc_op op = w.op;
    // Far to the left a point is outside both polygons. For a difference the clip is inverted, so
    // there its parity starts at 1.
    int parity[2] = {op == GPC_DIFF ? 1 : 0, 0};
    Edge *aet = nullptr;
    LocalMin *localMin = w.lmt;
    BoundaryState st;
    double yt = 0.0;
    double dy = 0.0;
    const std::size_t beamCount = w.beams.size();
    for (std::size_t k = 0; k < beamCount; ++k) {
        const double yb = w.beams[k];
        if (k + 1 < beamCount) {
            yt = w.beams[k + 1];
            dy = yt - yb;
        }
        // Minima and beams are both ascending and every minimum's height is also a beam, so one
        // pointer moving forward is enough.
        if (localMin && localMin->y == yb) {
            for (Edge *e = localMin->bounds; e; e = e->lmtNext)
                addEdgeToAet(&aet, e);
            localMin = localMin->next;
        }
        if (!aet)
            continue;

        // Bundle coincident edges that continue above this boundary.
        Edge *ref = aet;
        for (Edge *e = aet; e; e = e->aetNext) {
            e->bundleFlags[kAbove][e->owner] = e->top.y != yb;
            e->bundleFlags[kAbove][!e->owner] = 0;
            e->bundleState[kAbove] = kUnbundled;
            if (e == aet || !e->bundleFlags[kAbove][e->owner])
                continue;
            // Edges at the same place with the same slope stay together through the whole beam.
            // The reference is the last edge that goes on above, as edges ending here were passed
            // over.
            if (EQ(ref->xBottom, e->xBottom) && EQ(ref->dx, e->dx) && ref->top.y != yb) {
                // Two coincident edges of the same polygon cancel, as 1 xor 1 is 0, while edges of
                // different polygons give the head a flag for each. The earlier edge loses its
                // flags and turns into a tail.
                e->bundleFlags[kAbove][e->owner] ^= ref->bundleFlags[kAbove][e->owner];
                e->bundleFlags[kAbove][!e->owner] = ref->bundleFlags[kAbove][!e->owner];
                e->bundleState[kAbove] = kBundleHead;
                ref->bundleFlags[kAbove][kClip] = 0;
                ref->bundleFlags[kAbove][kSubj] = 0;
                ref->bundleState[kAbove] = kBundleTail;
            }
            ref = e;
        }

        // Classify the edge ends on this boundary.
        double lastX = -DBL_MAX;
        int horiz[2] = {0, 0};
        for (Edge *e = aet; e; e = e->aetNext) {
            const int *a = e->bundleFlags[kAbove];
            const int *b = e->bundleFlags[kBelow];
            // 0 means no edge of that polygon here, 1 only above, 2 only below and 3 on both sides
            // of the boundary.
            const int exists[2] = {a[kClip] + 2 * b[kClip], a[kSubj] + 2 * b[kSubj]};
            if (!exists[kClip] && !exists[kSubj])
                continue;
            e->bundleSide[kClip] = parity[kClip];
            e->bundleSide[kSubj] = parity[kSubj];
            const int pc = parity[kClip];
            const int ps = parity[kSubj];
            const int hc = horiz[kClip] != 0;
            const int hs = horiz[kSubj] != 0;
            bool contributing;
            // For an intersection or difference an edge matters only where the other polygon is
            // filled or has a horizontal; for a union only where it is not filled or has one.
            // Coincident edges count when both polygons are filled on the same side.
            switch (op) {
            case GPC_XOR:
                contributing = exists[kClip] || exists[kSubj];
                break;
            case GPC_UNION:
                contributing = (exists[kClip] && (!ps || hs)) || (exists[kSubj] && (!pc || hc))
                               || (exists[kClip] && exists[kSubj] && pc == ps);
                break;
            default:
                contributing = (exists[kClip] && (ps || hs)) || (exists[kSubj] && (pc || hc))
                               || (exists[kClip] && exists[kSubj] && pc == ps);
                break;
            }
            // The b values describe the area above this height and the t values that below it; r
            // is the side of smaller x and l that of larger x. A plain left edge has nothing at r
            // and the inside at l, which gives 2 + 8 = 10.
            const int tr = combine(op, pc ^ hc, ps ^ hs);
            const int tl = combine(op, pc ^ hc ^ b[kClip], ps ^ hs ^ b[kSubj]);
            const int br = combine(op, pc, ps);
            const int bl = combine(op, pc ^ a[kClip], ps ^ a[kSubj]);
            // Parity and horizontal state are updated before non-contributing edges are skipped,
            // since all edges further right depend on them.
            parity[kClip] ^= a[kClip];
            parity[kSubj] ^= a[kSubj];
            for (int poly = 0; poly < 2; ++poly) {
                if (exists[poly])
                    horiz[poly] =
                            kNextHState[horiz[poly]][(2 * (exists[poly] - 1) + parity[poly]) % 6];
            }
            if (!contributing)
                continue;
            const int vclass = tr + 2 * tl + 4 * br + 8 * bl;
            if (w.strips)
                stripBoundaryAction(w, st, e, vclass, yb);
            else
                polygonBoundaryAction(w, st, e, vclass, yb, lastX);
        }

        // Drop edges that end here; the others get their x at the next height.
        for (Edge *e = aet; e; e = e->aetNext) {
            // Only the last edge of a bound can still be here with its top at this height; others
            // were replaced by their successor when the sweep moved up.
            if (e->top.y == yb) {
                Edge *prev = e->aetPrev;
                Edge *next = e->aetNext;
                if (prev)
                    prev->aetNext = next;
                else
                    aet = next;
                if (next)
                    next->aetPrev = prev;
                // The head of a bundle leaves, so the contour it held passes to the tail before
                // it. That edge becomes the new head if more tails precede it, and an ordinary
                // edge otherwise.
                if (e->bundleState[kBelow] == kBundleHead && prev
                    && prev->bundleState[kBelow] == kBundleTail) {
                    prev->contour[kBelow] = e->contour[kBelow];
                    prev->bundleState[kBelow] = kUnbundled;
                    if (prev->aetPrev && prev->aetPrev->bundleState[kBelow] == kBundleTail)
                        prev->bundleState[kBelow] = kBundleHead;
                }
            } else {
                // Strips take the top only at exactly that height; contours within tolerance.
                const bool atTop = w.strips ? e->top.y == yt : std::fabs(e->top.y - yt) < g_rTol;
                // At its upper end an edge takes the stored x instead of the computed one, so
                // edges that meet in a vertex agree exactly.
                e->xTop = atTop ? e->top.x : xAt(e, yt);
            }
        }
        if (k + 1 >= beamCount)
            break;

        // Crossings inside the beam, lowest first.
        buildCrossings(w, aet, dy);
        for (Crossing *c = w.crossings; c; c = c->next) {
            Edge *e0 = c->edge[0];
            Edge *e1 = c->edge[1];
            const int *a0 = e0->bundleFlags[kAbove];
            const int *a1 = e1->bundleFlags[kAbove];
            if ((a0[kClip] || a0[kSubj]) && (a1[kClip] || a1[kSubj])) {
                const double ix = c->x;
                // Crossing heights are relative to the beam and become real coordinates here.
                const double iy = c->y + yb;
                int in[2];
                // Tells for each polygon whether the wedge between the two edges below the
                // crossing is filled. Crossing e1 from there gives the area on the right, crossing
                // e0 the one on the left, and crossing both the wedge above. If only the upper
                // wedge is filled the class is 8, and something new starts here.
                for (int poly = 0; poly < 2; ++poly) {
                    in[poly] = (a0[poly] && !e0->bundleSide[poly])
                               || (a1[poly] && e1->bundleSide[poly])
                               || (!a0[poly] && !a1[poly] && e0->bundleSide[poly]
                                   && e1->bundleSide[poly]);
                }
                const int tr = combine(op, in[kClip], in[kSubj]);
                const int tl = combine(op, in[kClip] ^ a1[kClip], in[kSubj] ^ a1[kSubj]);
                const int br = combine(op, in[kClip] ^ a0[kClip], in[kSubj] ^ a0[kSubj]);
                const int bl = combine(op, in[kClip] ^ a1[kClip] ^ a0[kClip],
                                       in[kSubj] ^ a1[kSubj] ^ a0[kSubj]);
                const int vclass = tr + 2 * tl + 4 * br + 8 * bl;
                if (w.strips)
                    stripCrossingAction(w, e0, e1, vclass, ix, iy);
                else
                    polygonCrossingAction(w, e0, e1, vclass, ix, iy);
            }
            // The edges are about to change sides, so each now sees the other's flags on its left,
            // and its stored parity flips where the other one carries a flag.
            for (int poly = 0; poly < 2; ++poly) {
                const int flip1 = a0[poly];
                const int flip0 = a1[poly];
                if (flip1)
                    e1->bundleSide[poly] = !e1->bundleSide[poly];
                if (flip0)
                    e0->bundleSide[poly] = !e0->bundleSide[poly];
            }
            // Comes last, because the actions above look for neighbours in the order below the
            // crossing, while the next crossing expects the new order.
            exchange(&aet, e0, e1);
        }

        // Advance every edge to the next boundary; an edge ending there hands over to the next
        // edge of its bound.
        for (Edge *e = aet, *next = nullptr; e; e = next) {
            // Taken before e is unlinked; the successor that replaces it starts at the new height
            // and must not be visited in this round.
            next = e->aetNext;
            Edge *succ = e->boundNext;
            if (e->top.y == yt && succ) {
                // The next edge of the bound takes over the contour and flags as its lower state.
                // Its xBottom is already the shared vertex.
                succ->contour[kBelow] = e->contour[kAbove];
                succ->bundleState[kBelow] = e->bundleState[kAbove];
                succ->bundleFlags[kBelow][kClip] = e->bundleFlags[kAbove][kClip];
                succ->bundleFlags[kBelow][kSubj] = e->bundleFlags[kAbove][kSubj];
                Edge *prev = e->aetPrev;
                if (prev)
                    prev->aetNext = succ;
                else
                    aet = succ;
                if (next)
                    next->aetPrev = succ;
                succ->aetPrev = prev;
                succ->aetNext = next;
            } else {
                e->contour[kBelow] = e->contour[kAbove];
                e->bundleState[kBelow] = e->bundleState[kAbove];
                e->bundleFlags[kBelow][kClip] = e->bundleFlags[kAbove][kClip];
                e->bundleFlags[kBelow][kSubj] = e->bundleFlags[kAbove][kSubj];
                e->xBottom = e->xTop;
            }
            // Cleared so that the next boundary assigns the contour anew.
            e->contour[kAbove] = nullptr;
        }
    }
}

// Reads the inputs into the edge tables, local minima and beam heights; false when no bound
// came out, so that the result is empty.
bool prepare(Work &w)
{
    if ((w.op == GPC_DIFF || w.op == GPC_INT) && hasContours(w.subject) && hasContours(w.clip))
        minimaxTest(w.subject, w.clip, w.op);
    bool any = false;
    if (hasContours(w.subject))
        any = buildLmt(w, w.subject, kSubj) || any;
    if (hasContours(w.clip))
        any = buildLmt(w, w.clip, kClip) || any;
    buildLocalMinima(w);
    buildBeams(w);
    return any;
}

bool trivial(gpc_op op, const gpc_polygon *subject, const gpc_polygon *clip)
{
    const bool s = hasContours(subject);
    const bool c = hasContours(clip);
    // A difference with an empty clip polygon is not trivial here; gpc_polygon_to_tristrip depends
    // on that.
    return (!s && !c) || (!s && (op == GPC_DIFF || op == GPC_INT)) || (!c && op == GPC_INT);
}

// Overwrites without releasing, so the caller must have freed or handed on the old arrays.
void setEmpty(gpc_polygon *p)
{
    p->contour_count = 0;
    p->contour_holes = nullptr;
    p->contours = nullptr;
}

// Copies the live contours into the result, newest first, each chain in reverse.
void assembleContours(Work &w, gpc_polygon *result)
{
    int count = 0;
    for (Contour *c = w.out; c; c = c->next) {
        if (c->state == 0)
            continue;
        int n = 0;
        for (Vertex *v = c->target->left; v; v = v->next)
            ++n;
        // Fewer than three vertices enclose no area. The chain is released and the node retired,
        // so the second pass and the destructor pass over it.
        if (n < 3) {
            freeChain(c->target->left);
            c->left = nullptr;
            c->state = 0;
            continue;
        }
        c->state = n;
        ++count;
    }
    setEmpty(result);
    if (count == 0)
        return;
    int *holes = allocArray<int>(static_cast<std::size_t>(count));
    gpc_vertex_list *contours = static_cast<gpc_vertex_list *>(
            std::calloc(static_cast<std::size_t>(count), sizeof(gpc_vertex_list)));
    if (!contours) {
        std::free(holes);
        throw std::bad_alloc();
    }
    result->contour_holes = holes;
    result->contours = contours;
    int i = 0;
    for (Contour *c = w.out; c; c = c->next) {
        if (c->state == 0)
            continue;
        gpc_point *pts = static_cast<gpc_point *>(
                std::malloc(static_cast<std::size_t>(c->state) * sizeof(gpc_point)));
        if (!pts) {
            // The count covers only finished contours, so the release touches no entry that is
            // still unfilled. The chain of the current contour stays with Work.
            result->contour_count = i;
            gpc_free_polygon(result);
            throw std::bad_alloc();
        }
        holes[i] = c->target->hole;
        contours[i].vertex_count = c->state;
        contours[i].vertices = pts;
        int slot = c->state;
        for (Vertex *v = c->left; v;) {
            Vertex *next = v->next;
            // Filled from the end backwards. The rectangle's chain (4,3), (0,3), (0,0), (4,0)
            // comes out as (4,0), (0,0), (0,3), (4,3).
            pts[--slot] = gpc_point{v->x, v->y};
            std::free(v);
            v = next;
        }
        // The vertices were freed while copying, and clearing the pointer keeps the destructor
        // from freeing them again.
        c->left = nullptr;
        c->state = 0;
        ++i;
        result->contour_count = i;
    }
}

void assembleStrips(Work &w, gpc_tristrip *result)
{
    result->strip_count = 0;
    result->strips = nullptr;
    int count = 0;
    for (Contour *s = w.out; s; s = s->next) {
        // A strip needs at least three vertices to hold a triangle; shorter ones are skipped in
        // both passes and left to the destructor.
        if (s->state > 2)
            ++count;
    }
    if (count == 0)
        return;
    gpc_vertex_list *strips = static_cast<gpc_vertex_list *>(
            std::calloc(static_cast<std::size_t>(count), sizeof(gpc_vertex_list)));
    if (!strips)
        throw std::bad_alloc();
    result->strips = strips;
    int i = 0;
    for (Contour *s = w.out; s; s = s->next) {
        if (s->state <= 2)
            continue;
        int n = 0;
        for (Vertex *v = s->left; v; v = v->next)
            ++n;
        for (Vertex *v = s->right; v; v = v->next)
            ++n;
        gpc_point *pts = static_cast<gpc_point *>(
                std::malloc(static_cast<std::size_t>(n) * sizeof(gpc_point)));
        if (!pts) {
            result->strip_count = i;
            gpc_free_tristrip(result);
            throw std::bad_alloc();
        }
        int k = 0;
        // Takes one vertex from the left and one from the right in turn, so the rectangle gives
        // (0,0), (4,0), (0,3), (4,3), which is two triangles. Once one chain is used up, the rest
        // of the other follows. Each head moves on before its vertex is freed, so Work never holds
        // a released one.
        while (s->left || s->right) {
            if (Vertex *v = s->left) {
                pts[k++] = gpc_point{v->x, v->y};
                s->left = v->next;
                std::free(v);
            }
            if (Vertex *v = s->right) {
                pts[k++] = gpc_point{v->x, v->y};
                s->right = v->next;
                std::free(v);
            }
        }
        strips[i].vertex_count = n;
        strips[i].vertices = pts;
        ++i;
        result->strip_count = i;
    }
}

} // namespace PvGpcSweep

namespace EXPORTFUN {

// Releases the vertices first, as their pointers live in the array freed afterwards. All arrays
// must come from the C heap. The struct itself stays with the caller and is left empty, so a
// second call finds nothing to free.
void gpc_free_polygon(gpc_polygon *polygon)
{
    if (!polygon)
        return;
    if (polygon->contours) {
        for (int c = 0; c < polygon->contour_count; ++c) {
            std::free(polygon->contours[c].vertices);
            polygon->contours[c].vertices = nullptr;
        }
    }
    std::free(polygon->contour_holes);
    std::free(polygon->contours);
    polygon->contour_holes = nullptr;
    polygon->contours = nullptr;
    polygon->contour_count = 0;
}

void gpc_free_tristrip(gpc_tristrip *tristrip)
{
    if (!tristrip)
        return;
    if (tristrip->strips) {
        for (int s = 0; s < tristrip->strip_count; ++s) {
            std::free(tristrip->strips[s].vertices);
            tristrip->strips[s].vertices = nullptr;
        }
    }
    std::free(tristrip->strips);
    tristrip->strips = nullptr;
    tristrip->strip_count = 0;
}

void gpc_read_polygon(std::FILE *stream, int read_hole_flags, gpc_polygon *polygon)
{
    if (!polygon)
        return;
    // The old content is overwritten, not released, and the polygon stays empty unless the whole
    // text can be read.
    PvGpcSweep::setEmpty(polygon);
    if (!stream)
        return;
    int count = 0;
    // Reading with a wide function gives the stream wide orientation, so byte functions must not
    // be mixed in on it.
    if (std::fwscanf(stream, L"%d", &count) != 1 || count <= 0)
        return;
    // The arrays grow with what the text really holds, so that an inflated count costs nothing
    // before the text runs out.
    gpc_polygon read{0, nullptr, nullptr};
    int capacity = 0;
    auto fail = [&read] { gpc_free_polygon(&read); };
    auto grow = [](void *p, std::size_t bytes) {
        void *q = std::realloc(p, bytes);
        if (!q)
            throw std::bad_alloc();
        return q;
    };
    try {
        for (int c = 0; c < count; ++c) {
            int vertexCount = 0;
            int hole = 0;
            if (std::fwscanf(stream, L"%d", &vertexCount) != 1 || vertexCount < 0)
                return fail();
            if (read_hole_flags && std::fwscanf(stream, L"%d", &hole) != 1)
                return fail();
            if (read.contour_count == capacity) {
                // Doubles from 4 and stops at the announced number: for 10 contours the capacity
                // is 4, 8 and then 10.
                const int next =
                        std::min(count, std::max(4, capacity < count / 2 ? capacity * 2 : count));
                const std::size_t n = static_cast<std::size_t>(next);
                // Each array is stored back before the next one grows. If the second allocation
                // throws, read still owns both blocks and the handler can release them.
                read.contour_holes = static_cast<int *>(grow(read.contour_holes, n * sizeof(int)));
                read.contours = static_cast<gpc_vertex_list *>(
                        grow(read.contours, n * sizeof(gpc_vertex_list)));
                capacity = next;
            }
            gpc_vertex_list &list = read.contours[read.contour_count];
            // Set before the contour is counted, as the cleanup frees the vertices of every
            // counted entry.
            list.vertex_count = 0;
            list.vertices = nullptr;
            read.contour_holes[read.contour_count] = hole;
            ++read.contour_count;
            int vertexCapacity = 0;
            for (int v = 0; v < vertexCount; ++v) {
                gpc_point pt;
                if (std::fwscanf(stream, L"%lf %lf", &pt.x, &pt.y) != 2)
                    return fail();
                if (list.vertex_count == vertexCapacity) {
                    const int next =
                            std::min(vertexCount, std::max(8, vertexCapacity < vertexCount / 2
                                                                      ? vertexCapacity * 2
                                                                      : vertexCount));
                    list.vertices = static_cast<gpc_point *>(grow(
                            list.vertices, static_cast<std::size_t>(next) * sizeof(gpc_point)));
                    vertexCapacity = next;
                }
                list.vertices[list.vertex_count++] = pt;
            }
        }
    } catch (...) {
        fail();
        throw;
    }
    *polygon = read;
}

// Writes the layout that gpc_read_polygon expects, so both calls have to use the same setting for
// the hole flags. A polygon without a contour array is written as 0 contours.
void gpc_write_polygon(std::FILE *stream, int write_hole_flags, const gpc_polygon *polygon)
{
    if (!stream || !polygon)
        return;
    const int count = polygon->contours ? std::max(0, polygon->contour_count) : 0;
    std::fwprintf(stream, L"%d\n", count);
    for (int c = 0; c < count; ++c) {
        const gpc_vertex_list &list = polygon->contours[c];
        std::fwprintf(stream, L"%d\n", list.vertex_count);
        if (write_hole_flags)
            std::fwprintf(stream, L"%d\n", polygon->contour_holes ? polygon->contour_holes[c] : 0);
        for (int v = 0; v < list.vertex_count; ++v)
            std::fwprintf(stream, L"% .*lf % .*lf\n", 15, list.vertices[v].x, 15,
                          list.vertices[v].y);
    }
}

void gpc_add_contour(gpc_polygon *polygon, const gpc_vertex_list *contour, int hole)
{
    if (!polygon || !contour || polygon->contour_count == -1)
        return;
    const int old = polygon->contours ? std::max(0, polygon->contour_count) : 0;
    const std::size_t n = static_cast<std::size_t>(old) + 1;
    // All memory is obtained before the polygon is touched, so a failed allocation throws with the
    // polygon unchanged.
    int *holes = static_cast<int *>(std::malloc(n * sizeof(int)));
    gpc_vertex_list *lists =
            static_cast<gpc_vertex_list *>(std::malloc(n * sizeof(gpc_vertex_list)));
    gpc_point *vertices = nullptr;
    const int count = std::max(0, contour->vertex_count);
    if (count > 0 && contour->vertices) {
        vertices = static_cast<gpc_point *>(
                std::malloc(static_cast<std::size_t>(count) * sizeof(gpc_point)));
    }
    if (!holes || !lists || (count > 0 && contour->vertices && !vertices)) {
        std::free(holes);
        std::free(lists);
        std::free(vertices);
        throw std::bad_alloc();
    }
    for (int c = 0; c < old; ++c) {
        holes[c] = polygon->contour_holes ? polygon->contour_holes[c] : 0;
        // Only the list entries are copied; the vertex arrays move over with them and are
        // therefore not freed below.
        lists[c] = polygon->contours[c];
    }
    holes[old] = hole;
    lists[old].vertex_count = vertices ? count : 0;
    lists[old].vertices = vertices;
    // Has to happen before the old arrays are released, because the contour passed in may be an
    // entry of this very polygon.
    if (vertices)
        std::memcpy(vertices, contour->vertices,
                    static_cast<std::size_t>(count) * sizeof(gpc_point));
    std::free(polygon->contour_holes);
    std::free(polygon->contours);
    polygon->contour_holes = holes;
    polygon->contours = lists;
    polygon->contour_count = old + 1;
}

void gpc_polygon_clip(gpc_op op, gpc_polygon *subject, gpc_polygon *clip, gpc_polygon *result, bool)
{
    using namespace PvGpcSweep;
    if (!result)
        return;
    // The result may be the same struct as an input. Otherwise its old content is simply
    // overwritten and is the caller's to release beforehand.
    const bool aliased = result == subject || result == clip;
    if (trivial(op, subject, clip)) {
        // An aliased input is released rather than dropped, so that its arrays do not leak.
        if (aliased)
            gpc_free_polygon(result);
        setEmpty(result);
        return;
    }
    Work w;
    w.op = op;
    w.subject = subject;
    w.clip = clip;
    if (!prepare(w)) {
        if (aliased)
            gpc_free_polygon(result);
        setEmpty(result);
        return;
    }
    if (aliased) {
        // The inputs have been read; the aliased one is replaced by the result.
        gpc_free_polygon(result);
        // The tests are separate because subject and clip may both be the result. Without them the
        // destructor would go over the finished result as if it were an input.
        if (w.subject == result)
            w.subject = nullptr;
        if (w.clip == result)
            w.clip = nullptr;
    }
    sweep(w);
    assembleContours(w, result);
}

void gpc_tristrip_clip(gpc_op op, gpc_polygon *subject, gpc_polygon *clip, gpc_tristrip *result,
                       bool)
{
    using namespace PvGpcSweep;
    if (!result)
        return;
    // Old strips are overwritten, not released. The result is empty from here on, so the early
    // returns need no further work.
    result->strip_count = 0;
    result->strips = nullptr;
    if (trivial(op, subject, clip))
        return;
    Work w;
    w.op = op;
    w.subject = subject;
    w.clip = clip;
    w.strips = true;
    if (!prepare(w))
        return;
    sweep(w);
    assembleStrips(w, result);
}

void gpc_polygon_to_tristrip(gpc_polygon *polygon, gpc_tristrip *result, bool keepWork)
{
    // Subtracting an empty polygon leaves the shape as it is, so the sweep only cuts it into
    // strips.
    gpc_polygon none{0, nullptr, nullptr};
    gpc_tristrip_clip(GPC_DIFF, polygon, &none, result, keepWork);
}

} // namespace EXPORTFUN
