// DXF load and save of a drawing of 1,000 pattern hatches, each bounded by one loop of 100 line
// and arc edges, against the bare group parse of the same file (codes and numbers read with
// std::from_chars, nothing kept). The drawing is built in memory and written once.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeLineSeg2d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDxfBenchDrawing.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Builds a drawing of hatches in memory, saves it once as DXF and times three things on it:
// loading the file, saving the database again and scanning the file's text. The static
// HatchBenchDrawing keeps the database, the path and the bytes alive for all three. An empty text
// is the sign that set-up failed, and each benchmark tests it first. The load also counts the
// hatches it got back, so an incomplete read can't pass as a fast one.
constexpr int kHatchBenchHatches = 1000;
constexpr int kHatchBenchEdges = 100;

// The static flag makes repeated calls harmless. The order matters: the runtime has to exist
// before classes are registered, and the class hierarchy is built once they are.
void hatchBenchStartRuntime()
{
    static bool started = false;
    if (started)
        return;
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
    (void)KtDbImpObject::setDatabaseServices(KtDbImpDatabase::objectServices());
    started = true;
}

/// One hatch: a user-defined double hatch in a star-shaped loop of edges, every fourth an arc.
KtDbHatch *hatchBenchHatch(double x0, double y0)
{
    // The caller owns the returned hatch until it is appended to a block table record.
    auto *hatch = new KtDbHatch;
    KtArray<void *> edges;
    KtArray<int> types;
    KtGePoint2d corners[kHatchBenchEdges];
    for (int i = 0; i < kHatchBenchEdges; ++i) {
        const double a = 2 * M_PI * i / kHatchBenchEdges;
        // Corners are 3.6 degrees apart and alternate between radius 100 and 90, which makes the
        // star. Corner 0 is at (x0 + 100, y0) and corner 25 at (x0, y0 + 90).
        const double r = i % 2 ? 90.0 : 100.0;
        corners[i].set(x0 + r * std::cos(a), y0 + r * std::sin(a));
    }
    for (int i = 0; i < kHatchBenchEdges; ++i) {
        const KtGePoint2d &a = corners[i];
        // The modulo closes the loop: edge 99 runs from corner 99 back to corner 0.
        const KtGePoint2d &b = corners[(i + 1) % kHatchBenchEdges];
        // Gives 25 arcs and 75 lines. Arcs join the same two corners a line would, so the chain
        // has no gaps. Each edge needs its type appended at the same index, since appendLoop gets
        // them as two parallel arrays.
        if (i % 4 == 0) {
            edges.append(new KtGeCircArc2d(a, b, 0.2, false));
            types.append(KtDbHatch::kCirArc);
        } else {
            edges.append(new KtGeLineSeg2d(a, b));
            types.append(KtDbHatch::kLine);
        }
    }
    (void)hatch->setPattern(KtDbHatch::kUserDefined, L"_USER");
    (void)hatch->setPatternDouble(true);
    (void)hatch->setPatternScale(5.0);
    // 1: the loop was picked as an outer boundary.
    (void)hatch->appendLoop(1 | KtDbHatch::kOutermost, edges, types);
    // The seed point is the centre of the star, which lies inside the loop.
    static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(hatch))
            ->seedPoints()
            .append(KtGePoint2d(x0, y0));
    return hatch;
}

/// The hatches of the model space with a loop of the benchmark's edge count.
int hatchBenchCount(KtDbDatabase *db)
{
    int count = 0;
    (void)benchForEachEntity(*db, [&count](KtDbEntity *entity) {
        const KtDbHatch *hatch = KtDbHatch::cast(entity);
        // Fresh arrays for each entity, so the length compared below is that of one loop alone.
        KtArray<void *> edges;
        KtArray<int> types;
        int loopType = 0;
        // The tests run left to right: an entity that is not a hatch stops at the null check, and
        // loop 0 is asked for only when there is exactly one.
        if (hatch && hatch->numLoops() == 1
            && hatch->getLoopAt(0, loopType, edges, types) == Tavo::eOk
            && edges.length() == kHatchBenchEdges)
            ++count;
    });
    return count;
}

std::string hatchBenchTempPath()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvhatchbenchXXXXXX.dxf";
    // mkstemps replaces the six X's in place, so it needs the string's writable buffer; 4 is the
    // length of the ".dxf" suffix it must leave alone. It also creates the file, and the
    // descriptor is closed at once because only the name is used. An empty result means failure.
    const int fd = ::mkstemps(&path[0], 4);
    if (fd < 0)
        return std::string();
    ::close(fd);
    return path;
}

/// The drawing in memory and as a DXF file of the current version, with the file's bytes.
struct HatchBenchDrawing
{
    std::unique_ptr<KtDbDatabase> db;
    std::string path;
    std::string text;

    HatchBenchDrawing()
    {
        hatchBenchStartRuntime();
        db = std::make_unique<KtDbDatabase>(true, true);
        KtDbBlockTable *table = nullptr;
        // Returning early from here leaves text empty, which the benchmarks report as an error.
        if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return;
        KtDbBlockTableRecord *model = nullptr;
        // The status is kept so that the table is closed on both outcomes before it is tested.
        const Tavo::ErrorStatus es = table->getAt(L"*Model_Space", model, KtDb::kForWrite);
        (void)table->close();
        if (es != Tavo::eOk)
            return;
        for (int i = 0; i < kHatchBenchHatches; ++i) {
            // Places 40 hatches per row, 250 apart. A star's corners reach 100 from its centre, so
            // neighbours don't overlap. Hatch 999 is in column 39 of row 24, at (9750, 6000).
            KtDbHatch *hatch = hatchBenchHatch(250.0 * (i % 40), 250.0 * (i / 40));
            if (model->appendKtDbEntity(hatch) != Tavo::eOk) {
                // A hatch that was not appended still belongs to this code. Skipping it leaves the
                // drawing one short, which the count in BM_HatchDxfIn then reports.
                delete hatch;
                continue;
            }
            (void)hatch->close();
        }
        (void)model->close();
        path = hatchBenchTempPath();
        const std::wstring wide(path.begin(), path.end());
        if (path.empty() || db->dxfOut(wide.c_str()) != Tavo::eOk) {
            path.clear();
            return;
        }
        // Binary mode keeps the line ends as stored, so the length of text is the file size used
        // for the byte rates.
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ~HatchBenchDrawing()
    {
        if (!path.empty())
            std::remove(path.c_str());
    }
};

const HatchBenchDrawing &hatchBenchDrawing()
{
    static const HatchBenchDrawing drawing;
    return drawing;
}

void BM_HatchDxfIn(benchmark::State &state)
{
    const HatchBenchDrawing &drawing = hatchBenchDrawing();
    if (drawing.text.empty()) {
        state.SkipWithError("the drawing was not written");
        return;
    }
    const std::wstring wide(drawing.path.begin(), drawing.path.end());
    for (auto _ : state) {
        auto *db = new KtDbDatabase(false, true);
        const Tavo::ErrorStatus es = db->dxfIn(wide.c_str());
        // Counting and deleting the database are kept out of the measurement; creating it and
        // reading the file are in it.
        state.PauseTiming();
        const int read = es == Tavo::eOk ? hatchBenchCount(db) : 0;
        delete db;
        // The timer runs again before the check, so leaving through the error branch doesn't end
        // the benchmark with it paused.
        state.ResumeTiming();
        if (es != Tavo::eOk || read != kHatchBenchHatches) {
            state.SkipWithError("the drawing did not load with its hatches");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(drawing.text.size()));
}

BENCHMARK(BM_HatchDxfIn)->Unit(benchmark::kMillisecond);

void BM_HatchDxfOut(benchmark::State &state)
{
    const HatchBenchDrawing &drawing = hatchBenchDrawing();
    if (drawing.text.empty()) {
        state.SkipWithError("the drawing was not written");
        return;
    }
    // Saves to a file of its own, so the one that BM_HatchDxfIn reads stays untouched. Each pass
    // writes over the same path.
    const std::string path = hatchBenchTempPath();
    const std::wstring wide(path.begin(), path.end());
    for (auto _ : state) {
        if (drawing.db->dxfOut(wide.c_str()) != Tavo::eOk) {
            state.SkipWithError("the drawing was not saved");
            break;
        }
    }
    std::remove(path.c_str());
    // The rate uses the size of the file saved during set-up, not of the files written here.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(drawing.text.size()));
}

BENCHMARK(BM_HatchDxfOut)->Unit(benchmark::kMillisecond);

void BM_HatchDxfGroupParse(benchmark::State &state)
{
    const std::string &text = hatchBenchDrawing().text;
    if (text.empty()) {
        state.SkipWithError("the drawing was not written");
        return;
    }
    for (auto _ : state) {
        double sum = 0;
        // Works on the bytes already in memory, so unlike the load it includes no file access.
        const long groups = dxfBenchLineScan(text, sum);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(groups);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_HatchDxfGroupParse)->Unit(benchmark::kMillisecond);

} // namespace
