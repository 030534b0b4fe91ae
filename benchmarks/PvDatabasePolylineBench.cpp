// Curve queries and DWG filing of 1,000-vertex lightweight and 2D polylines, against the same
// loops over a bare array of 2D points: what lies between the two is the entities' own cost.
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtRxModuleGlobal.h"
#include "PvDwgFileStreamFiler.h"
#include "PvFlatMemBuf.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Three operations are timed: finding the parameter at a point, finding the distance at a
// parameter, and filing to DWG and back. Each runs on a lightweight polyline, a 2D polyline and a
// plain point array, all holding the same zigzag. The entity builders start the engine themselves,
// so any benchmark can run alone. Filing goes through a memory buffer, so no disk time is
// included.
constexpr int kPlineBenchVertices = 1000;

/// A zigzag: vertex i at (i, 0) or (i, 1).
KtGePoint2d plineBenchVertex(int i)
{
    // Neighbouring vertices differ by 1 in both x and y, so each segment is the square root of 2
    // long and none has zero length.
    return KtGePoint2d(i, i % 2);
}

void plineBenchStart()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

std::unique_ptr<KtDbPolyline> plineBenchLw()
{
    plineBenchStart();
    auto pline = std::make_unique<KtDbPolyline>();
    // Index i equals the number of vertices so far, so each one is added at the end.
    for (int i = 0; i < kPlineBenchVertices; ++i)
        (void)pline->addVertexAt(static_cast<unsigned int>(i), plineBenchVertex(i));
    return pline;
}

/// A 2D polyline outside a database; it owns the vertices appended to it.
std::unique_ptr<KtDb2dPolyline> plineBench2d()
{
    plineBenchStart();
    auto pline = std::make_unique<KtDb2dPolyline>();
    for (int i = 0; i < kPlineBenchVertices; ++i) {
        const KtGePoint2d p = plineBenchVertex(i);
        (void)pline->appendVertex(new KtDb2dVertex(KtGePoint3d(p.x, p.y, 0.0)));
    }
    return pline;
}

std::vector<KtGePoint2d> plineBenchArray()
{
    std::vector<KtGePoint2d> points;
    for (int i = 0; i < kPlineBenchVertices; ++i)
        points.push_back(plineBenchVertex(i));
    return points;
}

/// The middle of the last segment: a search from the start visits every segment.
const KtGePoint3d kPlineBenchQueryPoint(kPlineBenchVertices - 1.5, 0.5, 0.0);
// With 1,000 vertices this is 998.5: halfway along segment 998, which runs from (998, 0) to (999,
// 1). It must stay the parameter of the query point above.
const double kPlineBenchQueryParam = kPlineBenchVertices - 1.5;

// ---- getParamAtPoint

template <typename Pline> void plineBenchParamAtPoint(benchmark::State &state, const Pline &pline)
{
    for (auto _ : state) {
        double param = 0.0;
        if (pline.getParamAtPoint(kPlineBenchQueryPoint, param) != Tavo::eOk) {
            // SkipWithError does not leave the loop by itself, so the break is needed.
            state.SkipWithError("getParamAtPoint failed");
            break;
        }
        benchmark::DoNotOptimize(param);
    }
}

void BM_PlineLwParamAtPoint(benchmark::State &state)
{
    // The temporary pointer lives until the end of this full expression, so the polyline stays
    // valid for the whole timed run.
    plineBenchParamAtPoint(state, *plineBenchLw());
}

void BM_Pline2dParamAtPoint(benchmark::State &state)
{
    plineBenchParamAtPoint(state, *plineBench2d());
}

/// The bare pass: the first segment that the point projects onto within tolerance.
void BM_PlineArrayParamAtPoint(benchmark::State &state)
{
    const std::vector<KtGePoint2d> points = plineBenchArray();
    const KtGePoint2d q(kPlineBenchQueryPoint.x, kPlineBenchQueryPoint.y);
    for (auto _ : state) {
        // Stays -1 if no segment matches.
        double param = -1.0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const KtGeVector2d along = points[i + 1] - points[i];
            // The projection onto the segment as a fraction of its length. On segment 998 the
            // offset (0.5, 0.5) along (1, 1) gives 1 / 2 = 0.5, hence parameter 998.5. The divisor
            // is the squared length, 2 for this zigzag.
            const double t = (q - points[i]).dotProduct(along) / along.dotProduct(along);
            if (t < 0.0 || t > 1.0)
                continue;
            // A fraction within range is not enough. Segment 997 gives t = 1 for the query point,
            // but its foot (998, 0) is about 0.71 away, so the search has to go on.
            if ((points[i] + along * t).distanceTo(q) <= 1e-10) {
                param = static_cast<double>(i) + t;
                break;
            }
        }
        benchmark::DoNotOptimize(param);
    }
}

// ---- getDistAtParam

template <typename Pline> void plineBenchDistAtParam(benchmark::State &state, const Pline &pline)
{
    for (auto _ : state) {
        double dist = 0.0;
        if (pline.getDistAtParam(kPlineBenchQueryParam, dist) != Tavo::eOk) {
            state.SkipWithError("getDistAtParam failed");
            break;
        }
        benchmark::DoNotOptimize(dist);
    }
}

void BM_PlineLwDistAtParam(benchmark::State &state)
{
    plineBenchDistAtParam(state, *plineBenchLw());
}

void BM_Pline2dDistAtParam(benchmark::State &state)
{
    plineBenchDistAtParam(state, *plineBench2d());
}

/// The bare pass: the lengths of the whole segments plus the part of the last one.
void BM_PlineArrayDistAtParam(benchmark::State &state)
{
    const std::vector<KtGePoint2d> points = plineBenchArray();
    for (auto _ : state) {
        // Truncates 998.5 to 998: segments 0 to 997 are added whole, then half of segment 998,
        // about 1412.09 in all. The parameter must stay below the last vertex index, since
        // points[whole + 1] is read.
        const auto whole = static_cast<std::size_t>(kPlineBenchQueryParam);
        double dist = 0.0;
        for (std::size_t i = 0; i < whole; ++i)
            dist += points[i].distanceTo(points[i + 1]);
        dist += (kPlineBenchQueryParam - whole) * points[whole].distanceTo(points[whole + 1]);
        benchmark::DoNotOptimize(dist);
    }
}

// ---- DWG filing out and back in through the file stream filer

void plineBenchOpen(PvDwgFileStreamFiler &filer, PvFlatMemBuf &buf, bool write)
{
    (void)filer.setDwgVer(KtDb::kDwgAC1027, KtDb::kMaintenanceReleaseCurrent);
    // The version is set before opening and is the same in both directions, because the layout of
    // DWG data depends on it and the reader must expect what the writer wrote.
    if (write)
        filer.openW(&buf, nullptr);
    else
        filer.openR(&buf, nullptr);
}

void BM_PlineLwDwgOutIn(benchmark::State &state)
{
    const std::unique_ptr<KtDbPolyline> pline = plineBenchLw();
    // One receiver serves all passes, so its construction is not timed and its vertex count can be
    // reported after the loop.
    KtDbPolyline back;
    for (auto _ : state) {
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        plineBenchOpen(out, buf, true);
        const Tavo::ErrorStatus written = pline->dwgOutFields(&out);
        // The writer is closed before the buffer is rewound, so it has finished with the buffer
        // when the reader starts from the beginning.
        out.close();
        buf.rewind();
        PvDwgFileStreamFiler in;
        plineBenchOpen(in, buf, false);
        // The write status is tested first, so after a failed write nothing is read back.
        if (written != Tavo::eOk || back.dwgInFields(&in) != Tavo::eOk) {
            state.SkipWithError("lightweight polyline filing failed");
            break;
        }
        in.close();
    }
    state.counters["vertices"] = back.numVerts();
}

/// The polyline's record, then every vertex's record, as a drawing files them.
void BM_Pline2dDwgOutIn(benchmark::State &state)
{
    const std::unique_ptr<KtDb2dPolyline> pline = plineBench2d();
    // Borrowed pointers: the vertices belong to pline, which must outlive them. The iterator
    // belongs to the caller and is deleted once the list is filled.
    std::vector<KtDb2dVertex *> vertices;
    KtDbObjectIterator *it = pline->vertexIterator();
    for (it->start(); !it->done(); it->step())
        vertices.push_back(KtDb2dVertex::cast(it->entity()));
    delete it;
    KtDb2dPolyline back;
    std::vector<std::unique_ptr<KtDb2dVertex>> backVertices;
    // One receiver per source vertex, allocated ahead of the loop to keep allocation out of the
    // timing.
    for (std::size_t i = 0; i < vertices.size(); ++i)
        backVertices.push_back(std::make_unique<KtDb2dVertex>());
    for (auto _ : state) {
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        plineBenchOpen(out, buf, true);
        // The first failure in es stops the remaining writes and reads, yet the writer is still
        // closed and the single check below reports it.
        Tavo::ErrorStatus es = pline->dwgOutFields(&out);
        for (std::size_t i = 0; i < vertices.size() && es == Tavo::eOk; ++i)
            es = vertices[i]->dwgOutFields(&out);
        out.close();
        buf.rewind();
        PvDwgFileStreamFiler in;
        plineBenchOpen(in, buf, false);
        if (es == Tavo::eOk)
            es = back.dwgInFields(&in);
        // Records are read in the order they were written, the polyline first and then its
        // vertices; nothing here looks a record up by position.
        for (std::size_t i = 0; i < backVertices.size() && es == Tavo::eOk; ++i)
            es = backVertices[i]->dwgInFields(&in);
        if (es != Tavo::eOk) {
            state.SkipWithError("2D polyline filing failed");
            break;
        }
        in.close();
    }
    state.counters["vertices"] = static_cast<double>(vertices.size());
}

/// The bare pass: the points alone, written and read back through the same filer.
void BM_PlineArrayDwgOutIn(benchmark::State &state)
{
    const std::vector<KtGePoint2d> points = plineBenchArray();
    // Sized in advance because the read loop fills existing elements. No count is filed, so this
    // size alone tells how many points to read.
    std::vector<KtGePoint2d> back(points.size());
    for (auto _ : state) {
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        plineBenchOpen(out, buf, true);
        for (const KtGePoint2d &p : points)
            (void)out.writePoint2d(p);
        out.close();
        buf.rewind();
        PvDwgFileStreamFiler in;
        plineBenchOpen(in, buf, false);
        for (KtGePoint2d &p : back)
            (void)in.readPoint2d(&p);
        in.close();
        benchmark::DoNotOptimize(back.data());
    }
}

// No unit is given, so times appear in the library's default, nanoseconds. Each group of three
// ends with the bare array that its two entity benchmarks are measured against.
BENCHMARK(BM_PlineLwParamAtPoint);
BENCHMARK(BM_Pline2dParamAtPoint);
BENCHMARK(BM_PlineArrayParamAtPoint);
BENCHMARK(BM_PlineLwDistAtParam);
BENCHMARK(BM_Pline2dDistAtParam);
BENCHMARK(BM_PlineArrayDistAtParam);
BENCHMARK(BM_PlineLwDwgOutIn);
BENCHMARK(BM_Pline2dDwgOutIn);
BENCHMARK(BM_PlineArrayDwgOutIn);

} // namespace
