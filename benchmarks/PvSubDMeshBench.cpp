// Edge derivation of a subdivision mesh of 100,000 quadrilateral faces, against the pairwise
// search of the edges found so far that a plain derivation would run for every face side.
#include "KtDbSubDMesh.h"
#include "KtDbSubDMeshImp.h"
#include "KtDbSystemInternals.h"
#include "PvDwgBenchDrawing.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

namespace {

// 250 x 400 faces over a grid of 251 x 401 vertices: 200,650 edges.
constexpr int kSubDMeshBenchRows = 250;
constexpr int kSubDMeshBenchColumns = 400;

/// The mesh with its vertices and faces and no edges.
std::unique_ptr<KtDbSubDMesh> subDMeshBenchMesh()
{
    dwgBenchStartRuntime();
    auto mesh = std::make_unique<KtDbSubDMesh>();
    auto *imp = static_cast<KtDbSubDMeshImp *>(KtDbSystemInternals::getImpObject(mesh.get()));
    const int columns = kSubDMeshBenchColumns + 1;
    for (int r = 0; r <= kSubDMeshBenchRows; ++r)
        for (int c = 0; c < columns; ++c)
            imp->vertices().append(KtGePoint3d(c, r, 0.0));
    for (int r = 0; r < kSubDMeshBenchRows; ++r) {
        for (int c = 0; c < kSubDMeshBenchColumns; ++c) {
            const int corner = r * columns + c;
            for (int value : {4, corner, corner + 1, corner + columns + 1, corner + columns})
                imp->faceList().append(value);
        }
    }
    return mesh;
}

KtDbSubDMeshImp *subDMeshBenchImp(KtDbSubDMesh *mesh)
{
    return static_cast<KtDbSubDMeshImp *>(KtDbSystemInternals::getImpObject(mesh));
}

/// The derivation with the hash set of the mesh itself.
void BM_SubDMeshDeriveEdges(benchmark::State &state)
{
    std::unique_ptr<KtDbSubDMesh> mesh = subDMeshBenchMesh();
    KtDbSubDMeshImp *imp = subDMeshBenchImp(mesh.get());
    for (auto _ : state) {
        state.PauseTiming();
        imp->edges().setLogicalLength(0);
        state.ResumeTiming();
        imp->updateEdges();
        benchmark::DoNotOptimize(imp->edges().length());
    }
    state.counters["edges"] = imp->edges().length() / 2;
}

/// The same walk and order with each pair looked up in the list from its start.
void BM_SubDMeshDeriveEdgesPairwise(benchmark::State &state)
{
    std::unique_ptr<KtDbSubDMesh> mesh = subDMeshBenchMesh();
    const KtArray<std::int32_t> &faces = subDMeshBenchImp(mesh.get())->faceList();
    KtArray<std::int32_t> edges;
    for (auto _ : state) {
        edges.setLogicalLength(0);
        auto add = [&edges](std::int32_t a, std::int32_t b) {
            if (b < a)
                std::swap(a, b);
            for (int i = 0; i + 1 < edges.length(); i += 2)
                if (edges[i] == a && edges[i + 1] == b)
                    return;
            edges.append(a);
            edges.append(b);
        };
        for (int at = 0; at < faces.length(); at += faces[at] + 1) {
            const int n = faces[at];
            for (int i = 1; i < n; ++i)
                add(faces[at + i], faces[at + i + 1]);
            add(faces[at + n], faces[at + 1]);
        }
        benchmark::DoNotOptimize(edges.length());
    }
    state.counters["edges"] = edges.length() / 2;
}

BENCHMARK(BM_SubDMeshDeriveEdges)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SubDMeshDeriveEdgesPairwise)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
