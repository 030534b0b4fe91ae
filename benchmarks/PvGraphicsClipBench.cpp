// 100,000 segments clipped by a triangle through the world draw's clip stack (each segment drawn
// as a polyline under a pushed clip boundary, the surviving runs counted at the proc stage),
// against Boost.Geometry's intersection of the same segments with the same triangle.
#include "KtGiClipBoundary.h"
#include "PvGiContextImpl.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <random>
#include <vector>

namespace {

// Both benchmarks report this count as items per pass, so their items-per-second figures compare
// directly.
constexpr int kClipSegments = 100000;

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgLine = bg::model::linestring<BgPoint>;
using BgPolygon = bg::model::polygon<BgPoint>;

/// Random segments up to 200 units long over a 1000 × 1000 square around the triangle.
const std::vector<KtGePoint3d> &clipSegments()
{
    // Built on the first call and then shared, so both benchmarks clip the very same segments.
    // Segment i occupies entries 2 * i and 2 * i + 1, an order both loops index by.
    static const std::vector<KtGePoint3d> segments = [] {
        std::mt19937 random(20251231);
        // Each offset stays within 100 units along x and along y, so a segment is at most about
        // 141 units long. The end may leave the square: (990, 5) moved by (50, -20) ends at (1040,
        // -15).
        std::uniform_real_distribution<double> at(0.0, 1000.0), move(-100.0, 100.0);
        std::vector<KtGePoint3d> out;
        out.reserve(2 * kClipSegments);
        for (int i = 0; i < kClipSegments; ++i) {
            const KtGePoint3d a(at(random), at(random), 0.0);
            out.push_back(a);
            out.push_back(a + KtGeVector3d(move(random), move(random), 0.0));
        }
        return out;
    }();
    return segments;
}

const KtGePoint2d kTriangle[3] = {{100, 100}, {900, 150}, {450, 900}};

/// Counts the runs and their vertices that reach the proc stage.
class RunCounter : public PvGiWorldDrawImpl
{
public:
    bool polylineProc(int count, const KtGePoint3d *points, const KtGeVector3d *,
                      const KtGeVector3d *, std::int64_t) override
    {
        ++runs;
        vertices += count;
        benchmark::DoNotOptimize(points);
        return true;
    }

    long runs = 0;
    long vertices = 0;
};

void BM_ClipStackSegmentsByTriangle(benchmark::State &state)
{
    // Fetched ahead of the timed loop, so that making the random points is not measured.
    const std::vector<KtGePoint3d> &segments = clipSegments();
    RunCounter draw;
    KtGiClipBoundary boundary;
    for (const KtGePoint2d &p : kTriangle)
        boundary.m_points.append(p);
    if (!draw.pushClipBoundary(&boundary)) {
        state.SkipWithError("boundary refused");
        return;
    }
    for (auto _ : state) {
        // Reset in each pass, so the counter reported after the loop holds the runs of one pass
        // and does not grow with the number of iterations.
        draw.runs = 0;
        for (int i = 0; i < kClipSegments; ++i)
            (void)draw.polylineDraw(2, &segments[2 * static_cast<std::size_t>(i)], nullptr, nullptr,
                                    -1);
        benchmark::DoNotOptimize(draw.runs);
    }
    state.counters["runs"] = static_cast<double>(draw.runs);
    state.SetItemsProcessed(state.iterations() * kClipSegments);
    draw.popClipBoundary();
}

BENCHMARK(BM_ClipStackSegmentsByTriangle)->Unit(benchmark::kMillisecond);

void BM_BoostIntersectionSegmentsByTriangle(benchmark::State &state)
{
    const std::vector<KtGePoint3d> &segments = clipSegments();
    BgPolygon triangle;
    for (const KtGePoint2d &p : kTriangle)
        bg::append(triangle.outer(), BgPoint(p.x, p.y));
    bg::append(triangle.outer(), BgPoint(kTriangle[0].x, kTriangle[0].y));
    // The corners run counterclockwise: the cross product of the first two edges is 800 * 800 - 50
    // * 350 = 622500, which is positive. Boost's default polygon expects a clockwise ring, so this
    // call reverses it before any intersection is taken.
    bg::correct(triangle);
    std::vector<BgLine> pieces;
    long runs = 0;
    for (auto _ : state) {
        runs = 0;
        for (int i = 0; i < kClipSegments; ++i) {
            const KtGePoint3d &a = segments[2 * static_cast<std::size_t>(i)];
            const KtGePoint3d &b = segments[2 * static_cast<std::size_t>(i) + 1];
            BgLine line{BgPoint(a.x, a.y), BgPoint(b.x, b.y)};
            // The intersection appends to its output, so without this the pieces of earlier
            // segments would be counted again. Clearing keeps the vector's capacity for the next
            // segment.
            pieces.clear();
            bg::intersection(line, triangle, pieces);
            // The triangle is convex, so a segment adds at most one piece.
            runs += static_cast<long>(pieces.size());
        }
        benchmark::DoNotOptimize(runs);
    }
    state.counters["runs"] = static_cast<double>(runs);
    state.SetItemsProcessed(state.iterations() * kClipSegments);
}

BENCHMARK(BM_BoostIntersectionSegmentsByTriangle)->Unit(benchmark::kMillisecond);

} // namespace
