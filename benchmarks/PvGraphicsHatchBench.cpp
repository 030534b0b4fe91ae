// A pattern hatch of 100,000 segments (one family of lines 0.01 apart across a 32-gon of radius
// 500) regenerated through the world draw into line records, against a bare loop that
// intersects the same lines with the same polygon and pairs the sorted crossings.
#include "KtDbDatabase.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtHatchPatternLine.h"
#include "KtRxModuleGlobal.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDisplayRecord.h"
#include "PvGiContextImpl.h"
#include "PvGsTestFakes.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Times two routes from one polygon and one line spacing to hatch segments. The first builds a
// scene whose constructor wires database, hatch, view and world draw together, then on each pass
// empties the display object, redraws the hatch into it and counts the records by walking their
// list. The second works on plain points alone and keeps its buffers between passes. Both report
// items per second from the count of their last pass, so the two rates compare directly.
constexpr int kHatchSides = 32;
constexpr double kHatchRadius = 500.0;
constexpr double kHatchSpacing = 0.01;

std::vector<KtGePoint2d> hatchPolygon()
{
    std::vector<KtGePoint2d> points;
    for (int i = 0; i < kHatchSides; ++i) {
        // The half step puts flat edges at the top and bottom: vertices 7 and 8 lie at 84.375 and
        // 95.625 degrees, so the polygon reaches only y = 497.59, not 500.
        const double a = 2.0 * M_PI * (i + 0.5) / kHatchSides;
        points.emplace_back(kHatchRadius * std::cos(a), kHatchRadius * std::sin(a));
    }
    return points;
}

/// The hatch in its drawing, a plan view and the world draw writing into one display object.
struct HatchScene
{
    HatchScene()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        hatch = new KtDbHatch;
        KtDbObjectId id;
        (void)db->addKtDbObject(id, hatch);
        hatch->setDatabaseDefaults(db.get());
        (void)hatch->setPattern(KtDbHatch::kUserDefined, L"_USER");
        KtArray<KtGePoint2d> ring;
        for (const KtGePoint2d &p : hatchPolygon())
            ring.append(p);
        (void)hatch->appendLoop(1, ring, KtArray<double>());
        auto *imp = static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(hatch));
        KtHatchPatternLine line;
        line.mBasePoint.set(0.0, kHatchSpacing / 2);
        line.mOffset.set(0.0, kHatchSpacing);
        // Emptying the list first leaves the line pushed next as the sole family, whatever
        // setPattern put there. Its base y of 0.005 and step of 0.01 match the y values of the
        // bare loop.
        imp->patternLines().setLogicalLength(0);
        imp->patternLines().push_back(line);
        view.setMode(0);
        view.setViewDir(KtGeVector3d(0, 0, 1));
        view.setViewDirOriginal(KtGeVector3d(0, 0, 1));
        worldDraw.setCurrentGsView(&view);
        worldDraw.context()->setDatabase(db.get());
        worldDraw.pushCurrentDisplayObject(&object);
    }

    ~HatchScene()
    {
        // The display object is declared after the world draw and so is destroyed before it;
        // popping it here keeps the world draw from holding a dead object.
        worldDraw.popCurrentDisplayObject();
        (void)hatch->close();
    }

    // Declared first, so destroyed last: the hatch is closed in the destructor body while its
    // database still exists.
    std::unique_ptr<KtDbDatabase> db;
    KtDbHatch *hatch = nullptr;
    PvFakeGsView view;
    PvGiWorldDrawImpl worldDraw;
    PvDoComplexDisplayObject object;
};

void BM_PatternHatchRegeneratedIntoRecords(benchmark::State &state)
{
    HatchScene scene;
    std::size_t records = 0;
    for (auto _ : state) {
        (void)scene.object.removeAllRecord();
        benchmark::DoNotOptimize(scene.worldDraw.drawHatch(scene.hatch, nullptr));
        // Reset on each pass, so the counter reports one regeneration and not a running sum.
        records = 0;
        for (PvDoDisplayRecord *r = scene.object.getDisplyRecordHead(); r; r = r->getNext())
            ++records;
    }
    state.counters["records"] = static_cast<double>(records);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records));
}

BENCHMARK(BM_PatternHatchRegeneratedIntoRecords)->Unit(benchmark::kMillisecond);

void BM_BareScanLinesOfTheSamePolygon(benchmark::State &state)
{
    const std::vector<KtGePoint2d> polygon = hatchPolygon();
    const double lo = -kHatchRadius, hi = kHatchRadius;
    // With these constants k runs from -50000 to 49999, which is 100,000 lines from y = -499.995
    // to 499.995. Those beyond 497.59 cross no edge, leaving 99,518 segments.
    const int first = static_cast<int>(std::ceil((lo - kHatchSpacing / 2) / kHatchSpacing));
    const int last = static_cast<int>(std::floor((hi - kHatchSpacing / 2) / kHatchSpacing));
    std::vector<double> crossings;
    std::vector<KtGePoint2d> segments;
    // The polygon is convex, so a line yields at most one segment of two points; this room spares
    // the timed loop any reallocation.
    segments.reserve(2 * static_cast<std::size_t>(last - first + 1));
    for (auto _ : state) {
        segments.clear();
        for (int k = first; k <= last; ++k) {
            const double y = kHatchSpacing / 2 + k * kHatchSpacing;
            crossings.clear();
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                // The modulo joins the last vertex back to the first, closing the ring.
                const KtGePoint2d &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
                // A positive product means both ends lie on the same side of the line. The
                // equality test keeps a horizontal edge from dividing by zero below.
                if ((a.y - y) * (b.y - y) > 0.0 || a.y == b.y)
                    continue;
                crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            // Crossings arrive in edge order, so sorting by x is what makes neighbours the left
            // and right ends of a segment.
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                segments.emplace_back(crossings[i], y);
                segments.emplace_back(crossings[i + 1], y);
            }
        }
        benchmark::DoNotOptimize(segments.data());
    }
    state.counters["segments"] = static_cast<double>(segments.size() / 2);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size() / 2));
}

BENCHMARK(BM_BareScanLinesOfTheSamePolygon)->Unit(benchmark::kMillisecond);

} // namespace
