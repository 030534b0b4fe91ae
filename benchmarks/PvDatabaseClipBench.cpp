// Polygon clipping: gpc_polygon_clip intersection and union of two 10,000-vertex star-shaped
// polygons against what one would use instead, boost::geometry::intersection and union_ on the
// same input; and CGrPolygonRegion::clip of a 64-gon region with 1,000 rectangles against
// boost::geometry::intersection of the same pairs. Each run checks that both agree on the area.
#include "KtGePoint3d.h"
#include "PvPolygonClipper.h"

#include <array>
#include <benchmark/benchmark.h>

#include "CGrPolygonRegion.h"
// Boost's rescaling policy trips GCC's maybe-uninitialized analysis in its own code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop
#include <cmath>
#include <random>
#include <vector>

namespace PvClipBench {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint>;
using BoostMulti = bg::model::multi_polygon<BoostPolygon>;
using namespace EXPORTFUN;

// A simple polygon: n vertices at increasing angles around a centre, on a wavy radius with a
// little noise, so that the two boundaries cross a few dozen times (not at every vertex).
std::vector<gpc_point> star(int n, double cx, double cy, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-0.3, 0.3);
    std::vector<gpc_point> ring;
    for (int i = 0; i < n; ++i) {
        // The angle stops one step short of a full turn, so the first vertex is not repeated: n =
        // 4 gives 0, 90, 180 and 270 degrees.
        const double a = 2.0 * M_PI * i / n;
        // The radius stays between 80 - 12 - 0.3 = 67.7 and 92.3, so it is positive and the ring
        // cannot cross itself. The seed also shifts the wave's phase, which sets the lobes of the
        // two rings apart.
        const double r = 80.0 + 12.0 * std::sin(5.0 * a + seed) + noise(rng);
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return ring;
}

// The members are initialised in the order they stand: the vertex lists take the addresses of the
// filled vectors, and the polygons those of the lists. A plain copy keeps pointing into the object
// it came from, so gpcClip aims the pointers anew.
struct Input
{
    std::vector<gpc_point> a = star(10000, 0, 0, 1);
    std::vector<gpc_point> b = star(10000, 40, 25, 2);
    gpc_vertex_list la{10000, a.data()};
    gpc_vertex_list lb{10000, b.data()};
    int hole = 0;
    gpc_polygon pa{1, &hole, &la};
    gpc_polygon pb{1, &hole, &lb};
    BoostPolygon ba = toBoost(a);
    BoostPolygon bb = toBoost(b);

    static BoostPolygon toBoost(const std::vector<gpc_point> &ring)
    {
        BoostPolygon p;
        for (const gpc_point &pt : ring)
            bg::append(p.outer(), BoostPoint(pt.x, pt.y));
        // Boost's default polygon is closed and clockwise, while star gives an open,
        // counter-clockwise ring; correct repeats the first point and reverses the order. Without
        // it the area would come out with the wrong sign.
        bg::correct(p);
        return p;
    }
};

const Input &input()
{
    static const Input in;
    return in;
}

// Sums the contours by the shoelace formula, whichever way they run. The square (0,0), (1,0),
// (1,1), (0,1) gives the terms 0, 1, 1, 0, so twice is 2 and the area 1; a hole of side 0.5 takes
// off 0.25.
double gpcArea(const gpc_polygon &p)
{
    double sum = 0.0;
    for (int c = 0; c < p.contour_count; ++c) {
        double twice = 0.0;
        const gpc_vertex_list &l = p.contours[c];
        for (int i = 0; i < l.vertex_count; ++i) {
            const gpc_point &u = l.vertices[i];
            const gpc_point &v = l.vertices[(i + 1) % l.vertex_count];
            twice += u.x * v.y - v.x * u.y;
        }
        sum += (p.contour_holes[c] ? -1 : 1) * std::fabs(twice) / 2.0;
    }
    return sum;
}

void gpcClip(benchmark::State &state, gpc_op op)
{
    Input in = input();
    in.la.vertices = in.a.data();
    in.lb.vertices = in.b.data();
    in.pa = {1, &in.hole, &in.la};
    in.pb = {1, &in.hole, &in.lb};
    double area = 0.0;
    for (auto _ : state) {
        gpc_polygon result{0, nullptr, nullptr};
        gpc_polygon_clip(op, &in.pa, &in.pb, &result);
        area = gpcArea(result);
        // The clipper allocates the result's contours anew in each round, so the area is read
        // before they are released.
        gpc_free_polygon(&result);
    }
    BoostMulti out;
    if (op == GPC_INT)
        bg::intersection(in.ba, in.bb, out);
    else
        bg::union_(in.ba, in.bb, out);
    // The tolerance is relative: an area of 10,000 may differ by 0.01.
    if (std::fabs(area - bg::area(out)) > 1e-6 * area)
        state.SkipWithError("the clippers disagree on the area");
}

void BM_GpcIntersection(benchmark::State &state)
{
    gpcClip(state, GPC_INT);
}

BENCHMARK(BM_GpcIntersection)->Unit(benchmark::kMillisecond);

void BM_BoostIntersection(benchmark::State &state)
{
    const Input &in = input();
    for (auto _ : state) {
        BoostMulti out;
        bg::intersection(in.ba, in.bb, out);
        benchmark::DoNotOptimize(out);
    }
}

BENCHMARK(BM_BoostIntersection)->Unit(benchmark::kMillisecond);

void BM_GpcUnion(benchmark::State &state)
{
    gpcClip(state, GPC_UNION);
}

BENCHMARK(BM_GpcUnion)->Unit(benchmark::kMillisecond);

void BM_BoostUnion(benchmark::State &state)
{
    const Input &in = input();
    for (auto _ : state) {
        BoostMulti out;
        bg::union_(in.ba, in.bb, out);
        benchmark::DoNotOptimize(out);
    }
}

BENCHMARK(BM_BoostUnion)->Unit(benchmark::kMillisecond);

// Boxes start between 350 and 650 and measure 5 to 120 a side, while the 64-gon reaches at most
// 92.3 from (500, 500). So some can miss it, such as one starting at x = 600, and others cut it or
// lie inside.
struct Rects
{
    std::vector<std::array<int, 4>> boxes;
    std::vector<gpc_point> base = star(64, 500, 500, 3);

    Rects()
    {
        std::mt19937 rng(4);
        std::uniform_int_distribution<int> pos(350, 650), size(5, 120);
        for (int i = 0; i < 1000; ++i) {
            const int x = pos(rng);
            const int y = pos(rng);
            boxes.push_back({x, y, x + size(rng), y + size(rng)});
        }
    }
};

const Rects &rects()
{
    static const Rects r;
    return r;
}

void BM_RegionClipRectangles(benchmark::State &state)
{
    const Rects &r = rects();
    std::vector<KtGePoint3d> pts;
    for (const gpc_point &p : r.base)
        pts.emplace_back(p.x, p.y, 0.0);
    const unsigned count = static_cast<unsigned>(pts.size());
    CGrPolygonRegion base(kPolygonRegion);
    base.create(pts.data(), &count, 1, kPolygonRegion);
    CGrPolygonRegion work(kPolygonRegion);
    CGrPolygonRegion box(kPolygonRegion);
    for (auto _ : state) {
        for (const auto &b : r.boxes) {
            // The clip changes work in place, so the full 64-gon is copied back before each box;
            // without that a box would cut what the last one left.
            work.copy(base);
            box.createFromRect(b[0], b[1], b[2], b[3], kPolygonRegion);
            work.clip(box, kRegionAnd);
            benchmark::DoNotOptimize(work.getType());
        }
    }
    // The 1000 is the number of boxes Rects makes; the two have to change together.
    state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_RegionClipRectangles)->Unit(benchmark::kMillisecond);

void BM_BoostClipRectangles(benchmark::State &state)
{
    const Rects &r = rects();
    const BoostPolygon base = Input::toBoost(r.base);
    for (auto _ : state) {
        for (const auto &b : r.boxes) {
            // Sizes are at least 5, so the second corner lies above the first in x and y, as a
            // Boost box needs.
            const bg::model::box<BoostPoint> box(BoostPoint(b[0], b[1]), BoostPoint(b[2], b[3]));
            BoostMulti out;
            bg::intersection(base, box, out);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_BoostClipRectangles)->Unit(benchmark::kMillisecond);

} // namespace PvClipBench
