// Filing a NURBS curve of 200 control points through the in-memory DWG filer (write, then read
// back into a curve) against what one would use instead: copying its definition arrays into a
// byte block with memcpy and building the curve from copies of them.
#include "KtDbDwgFilerBase.h"
#include "KtGeDwgIO.h"
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve3d.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// Times two round trips of one cubic rational curve, both starting from sampleCurve() so that they
// move the same data. The filer case keeps a single filer for the whole run and goes back to
// position 0 between writing and reading. The memcpy case packs knots, points and weights end to
// end, and unpacks them by the same offsets. Both build a new curve in each iteration, so its
// construction is part of the measured time.
constexpr int kPoints = 200;

class MemoryFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    int filerType() const override { return KtDb::kCopyFiler; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = KtDb::kDwgAC1027;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }
};

KtGeNurbCurve3d sampleCurve()
{
    KtGeKnotVector knots(1e-9);
    // A cubic needs points + degree + 1 = 204 knots. The first four are 0 and the last four 1,
    // which clamps the ends; between them i = 4 gives 1/197 and i = 199 gives 196/197.
    for (int i = 0; i < kPoints + 4; ++i)
        knots.append(i < 4 ? 0.0 : i >= kPoints ? 1.0 : double(i - 3) / (kPoints - 3));
    KtArray<KtGePoint3d> points;
    KtArray<double> weights;
    for (int i = 0; i < kPoints; ++i) {
        points.append(KtGePoint3d(i, (i * 7) % 13, 0.5 * i));
        // Weights cycle through 1.0, 1.25 and 1.5; being unequal, they keep the curve truly
        // rational.
        weights.append(1.0 + (i % 3) * 0.25);
    }
    return KtGeNurbCurve3d(3, knots, points, weights);
}

void BM_NurbThroughDwgFiler(benchmark::State &state)
{
    const KtGeNurbCurve3d curve = sampleCurve();
    MemoryFiler filer;
    for (auto _ : state) {
        filer.buffer().rewind();
        (void)KtGeDwgIO::outFields(&filer, curve);
        (void)filer.buffer().setPosition(0);
        KtGeNurbCurve3d back;
        benchmark::DoNotOptimize(KtGeDwgIO::inFields(&filer, back));
    }
}

BENCHMARK(BM_NurbThroughDwgFiler);

void BM_NurbByMemcpy(benchmark::State &state)
{
    const KtGeNurbCurve3d curve = sampleCurve();
    std::vector<unsigned char> block;
    for (auto _ : state) {
        int degree = 0;
        bool rational = false, periodic = false;
        KtGeKnotVector knots;
        KtArray<KtGePoint3d> points;
        KtArray<double> weights;
        curve.getDefinitionData(degree, rational, periodic, knots, points, weights);
        const std::size_t nk = sizeof(double) * knots.length();
        const std::size_t np = sizeof(KtGePoint3d) * points.length();
        const std::size_t nw = sizeof(double) * weights.length();
        // The sizes repeat in each iteration, so only the first resize has to grow the block.
        block.resize(nk + np + nw);
        std::memcpy(block.data(), knots.asArrayPtr(), nk);
        std::memcpy(block.data() + nk, points.asArrayPtr(), np);
        std::memcpy(block.data() + nk + np, weights.asArrayPtr(), nw);
        KtArray<double> knotsBack, weightsBack;
        KtArray<KtGePoint3d> pointsBack;
        // The lengths must be set before the copies below, since memcpy writes through the raw
        // pointers and cannot grow an array.
        knotsBack.setLogicalLength(knots.length());
        pointsBack.setLogicalLength(points.length());
        weightsBack.setLogicalLength(weights.length());
        std::memcpy(knotsBack.asArrayPtr(), block.data(), nk);
        std::memcpy(pointsBack.asArrayPtr(), block.data() + nk, np);
        std::memcpy(weightsBack.asArrayPtr(), block.data() + nk + np, nw);
        KtGeNurbCurve3d back(degree, KtGeKnotVector(knotsBack, 1e-9), pointsBack, weightsBack);
        benchmark::DoNotOptimize(&back);
    }
}

BENCHMARK(BM_NurbByMemcpy);

} // namespace
