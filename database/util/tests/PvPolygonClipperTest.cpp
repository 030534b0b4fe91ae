/*
 * Checks polygon clipping, triangle strips, contour adding and the polygon text format. Small
 * wrappers own the clipper's output and release it when a test ends, so tests pass the raw structs
 * inside them to the calls. Simple shapes are compared vertex by vertex, while random ones are
 * judged by area: the four operations on one pair must satisfy the set identities, and the strips
 * must cover the same area as the contours. The tolerance is state shared by later clips, so the
 * test that changes it also sets it back.
 */
#include "PvPolygonClipper.h"

#include "PvDbPolygonFuzzDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace EXPORTFUN;

namespace {

using Ring = std::vector<gpc_point>;

// A polygon owning its arrays through the clipper's release.
struct Polygon
{
    // Starts as a valid empty polygon, so a default object can serve as an empty operand or as the
    // place for a result.
    gpc_polygon p{0, nullptr, nullptr};

    Polygon() = default;

    Polygon(std::initializer_list<Ring> rings)
    {
        for (const Ring &r : rings)
            add(r);
    }

    // Releases whatever p holds at the end, which may be a clip result that has replaced the
    // contours added first. A copy would release the same arrays twice, hence the deleted copy
    // operations.
    ~Polygon() { gpc_free_polygon(&p); }

    Polygon(const Polygon &) = delete;
    Polygon &operator=(const Polygon &) = delete;

    void add(const Ring &r, int hole = 0)
    {
        // The list only borrows the ring's storage for the call, as gpc_add_contour takes its own
        // copy. The const_cast is needed because the vertex pointer of the list is not const.
        gpc_vertex_list list{static_cast<int>(r.size()), const_cast<gpc_point *>(r.data())};
        gpc_add_contour(&p, &list, hole);
    }

    // Returns a copy, with no check of c; tests therefore assert the contour count before they ask
    // for a ring.
    Ring ring(int c) const
    {
        return Ring(p.contours[c].vertices, p.contours[c].vertices + p.contours[c].vertex_count);
    }
};

struct Strips
{
    // The destructor frees what t holds, so each object must go through a call that fills it
    // before its scope ends; these starting values must never reach the release.
    gpc_tristrip t{-7, reinterpret_cast<gpc_vertex_list *>(0x1)}; // output only: never read

    ~Strips() { gpc_free_tristrip(&t); }
};

// Exact and order-sensitive: the same square starting at another vertex counts as different.
// Expected rings therefore pin down the clipper's starting vertex and direction as well as its
// coordinates.
bool sameRing(const Ring &a, const Ring &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    }
    return true;
}

// For failure messages only; std::to_string prints six decimals, so two rings that differ by less
// may look alike here.
std::string text(const Ring &r)
{
    std::string s;
    for (const gpc_point &pt : r)
        s += "(" + std::to_string(pt.x) + "," + std::to_string(pt.y) + ")";
    return s;
}

// Shoelace sum, closed by the modulo, which pairs the last vertex with the first. The unit square
// sums to 2 and gives 1. Taking the absolute value makes direction irrelevant, but a ring that
// crosses itself has lobes that cancel, so this is its true area only when it does not.
double ringArea(const gpc_vertex_list &list)
{
    double twice = 0.0;
    for (int i = 0; i < list.vertex_count; ++i) {
        const gpc_point &a = list.vertices[i];
        const gpc_point &b = list.vertices[(i + 1) % list.vertex_count];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0;
}

// Shoelace area with holes counted negative.
double area(const gpc_polygon &p)
{
    // The hole flag alone sets the sign: a 3 by 3 square with a 1 by 1 hole gives 9 - 1 = 8,
    // whichever way the rings run.
    double sum = 0.0;
    for (int c = 0; c < p.contour_count; ++c)
        sum += (p.contour_holes[c] ? -1.0 : 1.0) * ringArea(p.contours[c]);
    return sum;
}

// Each run of three neighbouring vertices is one triangle, so a strip of four holds two. Their
// direction alternates along the strip, hence the absolute value. Triangles that overlapped would
// be counted twice and show up as too large a sum.
double stripArea(const gpc_tristrip &t)
{
    double sum = 0.0;
    for (int s = 0; s < t.strip_count; ++s) {
        const gpc_vertex_list &list = t.strips[s];
        // A shorter strip adds no area, so the sum alone would not reveal it.
        EXPECT_GE(list.vertex_count, 3);
        for (int k = 0; k + 2 < list.vertex_count; ++k) {
            const gpc_point &a = list.vertices[k];
            const gpc_point &b = list.vertices[k + 1];
            const gpc_point &c = list.vertices[k + 2];
            sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
        }
    }
    return sum;
}

const Ring kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

} // namespace

TEST(PvPolygonClipper, UnionWithEmptyClipKeepsTheSquare)
{
    Polygon subject{kUnitSquare};
    Polygon empty;
    Polygon result;
    gpc_polygon_clip(GPC_UNION, &subject.p, &empty.p, &result.p);
    ASSERT_EQ(result.p.contour_count, 1);
    EXPECT_EQ(result.p.contour_holes[0], 0);
    // The input runs counter-clockwise from (0,0); the result runs clockwise from (1,0), so
    // callers cannot count on getting their own vertex order back.
    EXPECT_TRUE(sameRing(result.ring(0), {{1, 0}, {0, 0}, {0, 1}, {1, 1}})) << text(result.ring(0));
}

TEST(PvPolygonClipper, InnerContourBecomesHoleWhateverItsOrientation)
{
    // The inner ring runs the same way as the outer one; it still comes out as a hole, first.
    Polygon subject{{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}};
    Polygon empty;
    Polygon result;
    gpc_polygon_clip(GPC_UNION, &subject.p, &empty.p, &result.p);
    ASSERT_EQ(result.p.contour_count, 2);
    EXPECT_EQ(result.p.contour_holes[0], 1);
    // The hole runs counter-clockwise and the outer ring clockwise, although both inputs ran the
    // same way.
    EXPECT_TRUE(sameRing(result.ring(0), {{2, 2}, {1, 2}, {1, 1}, {2, 1}})) << text(result.ring(0));
    EXPECT_EQ(result.p.contour_holes[1], 0);
    EXPECT_TRUE(sameRing(result.ring(1), {{3, 0}, {0, 0}, {0, 3}, {3, 3}})) << text(result.ring(1));
}

TEST(PvPolygonClipper, TrivialCasesGiveEmptyResults)
{
    Polygon square{kUnitSquare};
    Polygon empty;

    const struct
    {
        const char *name;
        gpc_op op;
        gpc_polygon *subject;
        gpc_polygon *clip;
    } cases[] = {
            {"intersection with empty clip", GPC_INT, &square.p, &empty.p},
            {"difference of empty subject", GPC_DIFF, &empty.p, &square.p},
            {"intersection of empty subject", GPC_INT, &empty.p, &square.p},
            {"union of two empties", GPC_UNION, &empty.p, &empty.p},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The output starts with a bad count and pointer, so a clip that released or read the old
        // contents would most likely crash. The raw struct needs no release afterwards, since an
        // empty result holds null pointers.
        gpc_polygon result{99, reinterpret_cast<int *>(0x1), nullptr}; // never read
        gpc_polygon_clip(c.op, c.subject, c.clip, &result);
        EXPECT_EQ(result.contour_count, 0);
        EXPECT_EQ(result.contour_holes, nullptr);
        EXPECT_EQ(result.contours, nullptr);
        Strips strips;
        gpc_tristrip_clip(c.op, c.subject, c.clip, &strips.t);
        EXPECT_EQ(strips.t.strip_count, 0);
        EXPECT_EQ(strips.t.strips, nullptr);
    }
}

TEST(PvPolygonClipper, BoxTestLeavesFarContoursOutAndRestoresTheirCounts)
{
    Polygon subject{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
    Polygon clip{{{2, 2}, {6, 2}, {6, 6}, {2, 6}}, {{10, 10}, {11, 10}, {11, 11}}};
    // Both operations use the same inputs, so a vertex count left changed by the first clip would
    // also spoil the second.
    for (gpc_op op : {GPC_DIFF, GPC_INT}) {
        SCOPED_TRACE(op);
        Polygon result;
        gpc_polygon_clip(op, &subject.p, &clip.p, &result.p);
        EXPECT_EQ(clip.p.contours[1].vertex_count, 3);
        EXPECT_EQ(subject.p.contours[0].vertex_count, 4);
        // The squares overlap in 2 by 2, so the intersection is 4 and the difference 16 - 4 = 12.
        // The far triangle must add nothing to either.
        EXPECT_DOUBLE_EQ(area(result.p), op == GPC_INT ? 4.0 : 12.0);
    }
}

TEST(PvPolygonClipper, DegenerateInputAddsNothing)
{
    // A two-vertex contour cancels in its own bundle; the middle of a horizontal run is dropped.
    Polygon subject{{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, {{5, 5}, {6, 7}}};
    Polygon empty;
    Polygon result;
    gpc_polygon_clip(GPC_UNION, &subject.p, &empty.p, &result.p);
    ASSERT_EQ(result.p.contour_count, 1);
    // Five vertices went in for the outer contour; four are left once (1,0) is gone.
    ASSERT_EQ(result.p.contours[0].vertex_count, 4);
    for (const gpc_point &pt : result.ring(0))
        EXPECT_FALSE(pt.x == 1 && pt.y == 0);
}

TEST(PvPolygonClipper, ResultMayReplaceAnInput)
{
    Polygon subject{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
    Polygon clip{{{2, 2}, {6, 2}, {6, 6}, {2, 6}}};
    // The result is written over the subject, so its old arrays must be read in full before they
    // are replaced. The area is 16 + 16 - 4 = 28.
    gpc_polygon_clip(GPC_UNION, &subject.p, &clip.p, &subject.p);
    EXPECT_DOUBLE_EQ(area(subject.p), 28.0);
    // One polygon is subject, clip and result at once; a square cut with itself keeps its area of
    // 16.
    gpc_polygon_clip(GPC_INT, &clip.p, &clip.p, &clip.p);
    EXPECT_DOUBLE_EQ(area(clip.p), 16.0);
    // Trivial: the aliased subject is released, not dropped (the sanitizer build sees a leak).
    Polygon empty;
    gpc_polygon_clip(GPC_INT, &subject.p, &empty.p, &subject.p);
    EXPECT_EQ(subject.p.contour_count, 0);
    EXPECT_EQ(subject.p.contours, nullptr);
    // Likewise when the input yields no bound at all (a flat contour).
    Polygon flat{{{0, 0}, {1, 0}, {2, 0}}};
    gpc_polygon_clip(GPC_UNION, &flat.p, &empty.p, &flat.p);
    EXPECT_EQ(flat.p.contour_count, 0);
    EXPECT_EQ(flat.p.contours, nullptr);
}

TEST(PvPolygonClipper, TristripOfTheUnitSquare)
{
    Polygon square{kUnitSquare};
    Strips strips;
    gpc_polygon_to_tristrip(&square.p, &strips.t);
    ASSERT_EQ(strips.t.strip_count, 1);
    const gpc_vertex_list &s = strips.t.strips[0];
    // The strip climbs from the bottom edge to the top one, so its triangles are (0,0) (1,0) (0,1)
    // and (1,0) (0,1) (1,1).
    EXPECT_TRUE(sameRing(Ring(s.vertices, s.vertices + s.vertex_count),
                         {{0, 0}, {1, 0}, {0, 1}, {1, 1}}))
            << text(Ring(s.vertices, s.vertices + s.vertex_count));
}

namespace {

// A skyline on a random base: columns of random widths and heights, optionally hanging down and
// optionally transposed, so that pairs share edges, touch at corners and cross.
Ring skyline(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> base(-5, 5), width(1, 4), height(1, 8), columns(1, 6),
            coin(0, 1);
    const int x0 = base(rng);
    const int y0 = base(rng);
    const int sign = coin(rng) ? 1 : -1;
    const bool transpose = coin(rng);
    Ring r;
    // Walks along the column tops and ends on the base line, which the closing edge follows back.
    // From (0,0) upwards, widths 2 and 1 with heights 3 and 5 give (0,0) (0,3) (2,3) (2,5) (3,5)
    // (3,0). Heights are at least 1, so the ring never crosses itself; neighbours of equal height
    // produce a repeated vertex.
    int x = x0;
    r.push_back({double(x), double(y0)});
    const int n = columns(rng);
    for (int i = 0; i < n; ++i) {
        const int h = y0 + sign * height(rng);
        r.push_back({double(x), double(h)});
        x += width(rng);
        r.push_back({double(x), double(h)});
    }
    r.push_back({double(x), double(y0)});
    // Swapping the coordinates turns the base vertical and reverses the ring's direction.
    if (transpose) {
        for (gpc_point &pt : r)
            std::swap(pt.x, pt.y);
    }
    return r;
}

} // namespace

TEST(PvPolygonClipper, RandomRectilinearPairsKeepAreaIdentities)
{
    // The fixed seed makes a failing index repeatable with one standard library; another library
    // may draw different shapes, since the distributions are not specified exactly.
    std::mt19937 rng(20261217);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        Polygon a{skyline(rng)};
        Polygon b{skyline(rng)};
        // The plain shoelace area is valid for these inputs because a skyline does not cross
        // itself.
        const double areaA = area(a.p);
        const double areaB = area(b.p);
        double result[4];
        // Relies on the four gpc_op values being 0 to 3; the results are then looked up by name.
        for (int op = 0; op < 4; ++op) {
            Polygon r;
            gpc_polygon_clip(gpc_op(op), &a.p, &b.p, &r.p);
            result[op] = area(r.p);
            Strips strips;
            gpc_tristrip_clip(gpc_op(op), &a.p, &b.p, &strips.t);
            EXPECT_NEAR(stripArea(strips.t), result[op], 1e-9) << "strips of op " << op;
        }
        const double diff = result[GPC_DIFF], inter = result[GPC_INT], exor = result[GPC_XOR],
                     uni = result[GPC_UNION];
        EXPECT_NEAR(uni, areaA + areaB - inter, 1e-9);
        EXPECT_NEAR(exor, uni - inter, 1e-9);
        EXPECT_NEAR(diff, areaA - inter, 1e-9);
    }
}

TEST(PvPolygonClipper, CrossingEdgesAreSplitAtTheirIntersection)
{
    // Two triangles whose slanted edges cross inside a beam.
    Polygon a{{{0, 0}, {4, 0}, {2, 4}}};
    Polygon b{{{0, 3}, {2, -1}, {4, 3}}};
    Polygon inter;
    Polygon uni;
    gpc_polygon_clip(GPC_INT, &a.p, &b.p, &inter.p);
    gpc_polygon_clip(GPC_UNION, &a.p, &b.p, &uni.p);
    EXPECT_NEAR(area(uni.p), area(a.p) + area(b.p) - area(inter.p), 1e-9);
    // The hexagon of the overlap.
    EXPECT_EQ(inter.p.contour_count, 1);
    // The triangles have area 8 each. Their sides cross at y = 1.5, and the overlap has 2.625
    // below that height and 2.625 above it.
    EXPECT_NEAR(area(inter.p), 5.25, 1e-9) << text(inter.ring(0));
}

TEST(PvPolygonClipper, AddContourCopiesAndRefusesTheMarkedPolygon)
{
    Polygon p;
    p.add(kUnitSquare, 1);
    Ring moved = {{5, 5}, {6, 5}, {6, 6}};
    p.add(moved);
    moved[0].x = 99; // a copy was taken
    ASSERT_EQ(p.p.contour_count, 2);
    EXPECT_EQ(p.p.contour_holes[0], 1);
    EXPECT_EQ(p.p.contour_holes[1], 0);
    EXPECT_EQ(p.p.contours[1].vertices[0].x, 5);
    gpc_vertex_list none{0, nullptr};
    // A contour without vertices is still stored as the third one, with a null vertex pointer.
    p.add({});
    EXPECT_EQ(p.p.contours[2].vertices, nullptr);

    // A contour count of -1 marks a polygon that must stay as it is, so the add leaves both the
    // count and the pointer alone.
    gpc_polygon marked{-1, nullptr, nullptr};
    gpc_add_contour(&marked, &none, 0);
    EXPECT_EQ(marked.contour_count, -1);
    EXPECT_EQ(marked.contours, nullptr);
}

namespace {

// Reads a polygon from text held in memory; holes says whether the text carries a hole flag per
// contour. A failed assertion here leaves only this helper, not the calling test.
void readFrom(const std::string &text, int holes, gpc_polygon *p)
{
    std::FILE *f = pvDbPolygonMemoryFile(text.data(), text.size());
    ASSERT_NE(f, nullptr);
    gpc_read_polygon(f, holes, p);
    std::fclose(f);
}

} // namespace

TEST(PvPolygonClipper, TextRoundTripAndRefusedCounts)
{
    Polygon original{{{0.5, -1}, {3, 0}, {2, 2}}};
    original.add({{1, 1}, {2, 1}, {1.5, 1.25}}, 1);
    // Wide-character output needs a real file; the raw bytes are read through its descriptor.
    std::FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    gpc_write_polygon(file, 1, &original.p);
    // pread goes past the stream's buffer straight to the descriptor, so the text has to be
    // flushed first. It does not move the file offset either, which leaves the stream usable for
    // the read below.
    std::fflush(file);
    std::string written(4096, '\0');
    const ssize_t length = pread(fileno(file), &written[0], written.size(), 0);
    written.resize(length > 0 ? std::size_t(length) : 0);
    // rfind with position 0 can match only at the start, so this is a prefix test: contour count,
    // vertex count, hole flag, then the first vertex with 15 decimals.
    EXPECT_EQ(written.rfind("2\n3\n0\n 0.500000000000000 -1.000000000000000\n", 0), 0u) << written;

    Polygon back;
    std::rewind(file);
    gpc_read_polygon(file, 1, &back.p);
    std::fclose(file);
    ASSERT_EQ(back.p.contour_count, 2);
    EXPECT_EQ(back.p.contour_holes[1], 1);
    // An exact comparison works because these coordinates are short binary fractions that 15
    // decimals write without loss.
    EXPECT_TRUE(sameRing(back.ring(0), original.ring(0)));
    EXPECT_TRUE(sameRing(back.ring(1), original.ring(1)));

    const struct
    {
        const char *name;
        const char *text;
        int holes;
        int contours;
    } cases[] = {
            {"without hole flags", "1 3 0 0 1 0 0 1", 0, 1},
            {"empty contour", "2 0 3 0 0 1 0 0 1", 0, 2},
            {"zero contours", "0", 0, 0},
            {"negative contour count", "-2 3 0 0 1 0 0 1", 0, 0},
            {"negative vertex count", "1 -3 0 0 1 0 0 1", 0, 0},
            {"text ends early", "1 3 0 0 1 0", 0, 0},
            {"inflated counts", "2000000000 2000000000 1 2", 1, 0},
            {"not a number", "x", 0, 0},
    };

    // Refusal is all or nothing: text that ends within a contour gives an empty polygon, not a
    // partial one. A contour of 0 vertices is accepted and counted. Without hole flags in the
    // text, contours come back as outer ones.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Polygon p;
        readFrom(c.text, c.holes, &p.p);
        EXPECT_EQ(p.p.contour_count, c.contours);
        EXPECT_EQ(p.p.contours == nullptr, c.contours == 0);
        for (int i = 0; i < p.p.contour_count; ++i)
            EXPECT_EQ(p.p.contour_holes[i], 0);
    }
    gpc_read_polygon(nullptr, 0, nullptr); // a null polygon is left alone
}

TEST(PvPolygonClipper, ToleranceDecidesBundling)
{
    // The clip's left edge sits 1e-12 right of the subject's: under the default tolerance the
    // edges stay apart and a sliver survives the difference; with a looser one they bundle.
    Polygon subject{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
    Polygon clip{{{1e-12, -1}, {3, -1}, {3, 3}, {1e-12, 3}}};
    Polygon sliver;
    gpc_polygon_clip(GPC_DIFF, &subject.p, &clip.p, &sliver.p);
    EXPECT_EQ(sliver.p.contour_count, 1);
    EXPECT_TRUE(EQ(0.0, 1e-17));
    EXPECT_FALSE(EQ(0.0, 1e-12));
    // The new tolerance applies to EQ and to later clips alike. No check below may end the test
    // early, or the tests after it would run with the loose value.
    SetGTolForPlClip(1e-9);
    EXPECT_TRUE(EQ(0.0, 1e-12));
    Polygon none;
    gpc_polygon_clip(GPC_DIFF, &subject.p, &clip.p, &none.p);
    EXPECT_EQ(none.p.contour_count, 0);
    SetGTolForPlClip(2.220446049250313e-16);
}

TEST(PvPolygonClipper, RandomSelfCrossingPairsKeepAreaIdentities)
{
    // Random rings that cross themselves and each other; each input's area is that of its own
    // union with nothing, which resolves the crossings by parity.
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    std::uniform_int_distribution<int> vertices(3, 9);
    Polygon none;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        Polygon a;
        Polygon b;
        for (Polygon *p : {&a, &b}) {
            // The braced pair is evaluated from left to right, so x is drawn before y and the
            // sequence is well defined.
            Ring r(static_cast<std::size_t>(vertices(rng)));
            for (gpc_point &pt : r)
                pt = {coordinate(rng), coordinate(rng)};
            p->add(r);
        }
        Polygon ua;
        Polygon ub;
        // The shoelace sum fails for crossing rings: (0,0) (2,2) (2,0) (0,2) sums to 0 although
        // its two lobes cover 2. The union resolves the lobes into separate contours whose areas
        // can be added.
        gpc_polygon_clip(GPC_UNION, &a.p, &none.p, &ua.p);
        gpc_polygon_clip(GPC_UNION, &b.p, &none.p, &ub.p);
        double result[4];
        for (int op = 0; op < 4; ++op) {
            Polygon r;
            gpc_polygon_clip(gpc_op(op), &a.p, &b.p, &r.p);
            result[op] = area(r.p);
            Strips strips;
            gpc_tristrip_clip(gpc_op(op), &a.p, &b.p, &strips.t);
            EXPECT_NEAR(stripArea(strips.t), result[op], 1e-9) << "strips of op " << op;
        }
        EXPECT_NEAR(result[GPC_UNION], area(ua.p) + area(ub.p) - result[GPC_INT], 1e-9);
        EXPECT_NEAR(result[GPC_XOR], result[GPC_UNION] - result[GPC_INT], 1e-9);
        EXPECT_NEAR(result[GPC_DIFF], area(ua.p) - result[GPC_INT], 1e-9);
    }
}
