// Rebuilding the blocks of a drawing of 30,000 dimensions, rotated, three-point angular and
// radius ones mixed in turn, each with its measured text (each marked for rebuilding and
// closed), against the DXF and the DWG load of the same drawing. The rebuild is timed kind by
// kind; the time per dimension is the "per dimension" counter.
#include "KtDb3PointAngularDimension.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimensionImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRadialDimension.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDxfLoadBenchLoop.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Of each kind.
constexpr int kDimBenchCount = 10000;
// The drawing loop and the load counters use this to give 3 × 10,000 = 30,000 dimensions. A
// further kind needs its own case in the switch of dimBenchDrawing: without one it would fall into
// the default case, and the radial count checked in dimBenchRebuild would no longer match.
constexpr int kDimBenchKinds = 3;

// Called only from dimBenchDrawing, which runs once behind the static of dimBenchFile. The
// hierarchy is built last, after the classes have been registered.
void dimBenchStart()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
}

/// The drawing: a current style "Standard" and rows of horizontal, vertical and slanted
/// dimensions of different lengths in model space, every one with its block built.
std::unique_ptr<KtDbDatabase> dimBenchDrawing()
{
    dimBenchStart();
    auto db = std::make_unique<KtDbDatabase>(true, true);
    KtDbDimStyleTable *styles = nullptr;
    if (db->getDimStyleTable(styles, KtDb::kForWrite) != Tavo::eOk)
        return nullptr;
    KtDbObjectId styleId;
    auto *style = new KtDbDimStyleTableRecord;
    (void)style->setName(L"Standard");
    // The record still belongs to this function when add fails, so it is deleted; once added it is
    // only closed.
    if (styles->add(styleId, style) != Tavo::eOk) {
        delete style;
        (void)styles->close();
        return nullptr;
    }
    (void)style->close();
    (void)styles->close();
    (void)db->setDimstyle(styleId);
    // The built-in font measures the texts, whatever fonts the machine has.
    KtDbTextStyleTableRecord *textStyle = nullptr;
    if (ktdbOpenObjectAs(db->textstyle(), textStyle, KtDb::kForWrite) == Tavo::eOk) {
        (void)textStyle->setFileName(L"");
        (void)textStyle->close();
    }

    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbBlockTableRecord *space = nullptr;
    (void)table->getAt(L"*Model_Space", space, KtDb::kForWrite);
    (void)table->close();
    // The result of getAt is dropped, so the null pointer is what tells that model space did not
    // open.
    if (!space)
        return nullptr;
    // Three consecutive values of i share one n and so one grid cell and length, one for each
    // kind. For i = 305, n is 101 and the kind is 2: x = 40, y = 20 + 4000 = 4020 and length = 5 +
    // 3 × 3 = 14. The rows of a kind start at most 1980 above its first one, so the 2000 step
    // keeps the kinds in separate bands.
    for (int i = 0; i < kDimBenchCount * kDimBenchKinds; ++i) {
        const int n = i / kDimBenchKinds;
        const double x = (n % 100) * 40.0;
        const double y = (n / 100) * 20.0 + (i % kDimBenchKinds) * 2000.0;
        const double length = 5.0 + (n % 7) * 3.0;
        KtDbDimension *dimension = nullptr;
        switch (i % kDimBenchKinds) {
        case 0: {
            // Rotations of 0, 30 and 60 degrees in turn, while the second point rises by 0 to 4.
            // As 3 and 5 share no factor, every rotation meets every rise.
            const double rotation = (n % 3) * M_PI / 6.0;
            dimension = new KtDbRotatedDimension(
                    rotation, KtGePoint3d(x, y, 0), KtGePoint3d(x + length, y + (n % 5), 0),
                    KtGePoint3d(x + length, y + 6.0, 0), nullptr, styleId);
            break;
        }
        case 1: {
            // Legs from 20 to 160 degrees apart, the arc point inside the angle or beyond it.
            const double open = (20.0 + (n % 8) * 20.0) * M_PI / 180.0;
            // Every fourth arc point lies opposite the middle case, beyond the angle. For n = 1
            // the legs are 40 degrees apart and the arc point is at 20; for n = 4 they are 100
            // apart and it is at 280.
            const double arc = (n % 4 == 0) ? open + M_PI : open / 2.0;
            const KtGePoint3d centre(x, y, 0);
            dimension = new KtDb3PointAngularDimension(
                    centre, centre + KtGeVector3d(length, 0, 0),
                    centre + length * KtGeVector3d(std::cos(open), std::sin(open), 0),
                    centre + 0.8 * length * KtGeVector3d(std::cos(arc), std::sin(arc), 0), nullptr,
                    styleId);
            break;
        }
        default: {
            // Chord points all round, the text inside the circle or outside it.
            const double at = (n % 12) * M_PI / 6.0;
            const double radius = length / 2.0;
            // The chord point lies on the circle at a multiple of 30 degrees. The fourth argument
            // alternates between half the radius for even n and zero for odd n.
            dimension = new KtDbRadialDimension(
                    KtGePoint3d(x, y, 0),
                    KtGePoint3d(x + radius * std::cos(at), y + radius * std::sin(at), 0),
                    (n % 2) ? 0.0 : radius * 0.5, nullptr, styleId);
            break;
        }
        }
        dimension->setDatabaseDefaults(db.get());
        KtDbObjectId id;
        (void)space->appendKtDbEntity(id, dimension);
        (void)dimension->close();
    }
    (void)space->close();
    return db;
}

/// The ids of the dimensions of kind in db.
std::vector<KtDbObjectId> dimBenchIds(KtDbDatabase &db, KtRxClass *kind)
{
    // Walks every handle value from 1 up to the database's seed, skipping those that give no id
    // and objects that do not open as a dimension. The class must be exactly kind, since isA is
    // compared and derived classes are not accepted. The ids come out in ascending handle order.
    std::vector<KtDbObjectId> ids;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk || id.isNull())
            continue;
        KtDbDimension *dimension = nullptr;
        if (ktdbOpenObjectAs(id, dimension, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (dimension->isA() == kind)
            ids.push_back(id);
        (void)dimension->close();
    }
    return ids;
}

/// A saved copy of the drawing, made once, as DXF and as DWG.
struct DimBenchFile
{
    // An empty path means that file is not available; the benchmarks test for this before they use
    // it, and the destructor removes only files whose path is still set.
    std::wstring path;
    std::uintmax_t bytes = 0;
    std::wstring dwgPath;

    // The process id in the names keeps runs going on at the same time from writing over each
    // other's files. A failed DXF save clears both paths, whereas a failed DWG save clears only
    // its own, so the DXF load and the rebuilds can still run.
    DimBenchFile()
        : path((std::filesystem::temp_directory_path()
                / ("pv-dim-bench-" + std::to_string(::getpid()) + ".dxf"))
                       .wstring()),
          dwgPath((std::filesystem::temp_directory_path()
                   / ("pv-dim-bench-" + std::to_string(::getpid()) + ".dwg"))
                          .wstring())
    {
        std::unique_ptr<KtDbDatabase> db = dimBenchDrawing();
        if (!db || db->dxfOut(path.c_str()) != Tavo::eOk) {
            path.clear();
            dwgPath.clear();
            return;
        }
        bytes = std::filesystem::file_size(std::filesystem::path(path));
        if (db->saveAs(dwgPath.c_str(), false, KtDb::kDwgAC1027) != Tavo::eOk) {
            // Removed here because the destructor passes over an empty path and would leave a
            // partly written file behind.
            std::filesystem::remove(std::filesystem::path(dwgPath));
            dwgPath.clear();
        }
    }

    ~DimBenchFile()
    {
        if (!path.empty())
            std::filesystem::remove(std::filesystem::path(path));
        if (!dwgPath.empty())
            std::filesystem::remove(std::filesystem::path(dwgPath));
    }
};

const DimBenchFile &dimBenchFile()
{
    // Made by whichever benchmark asks first, before its timed loop, and shared by the rest; the
    // files go when the static is destroyed at program exit.
    static const DimBenchFile file;
    return file;
}

void BM_DimDxfLoad(benchmark::State &state)
{
    const DimBenchFile &file = dimBenchFile();
    if (file.path.empty()) {
        state.SkipWithError("the drawing was not saved");
        return;
    }
    pvDxfBenchLoadEach(state, file.path.c_str(), file.bytes);
    // The inverted rate is the time for one dimension: a load of 1.5 s over 30,000 dimensions
    // shows as 50 µs.
    state.counters["per dimension"] = benchmark::Counter(
            kDimBenchCount * kDimBenchKinds,
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DimDxfLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The DWG load of the same drawing, every object read in (the file closed after the read).
void BM_DimDwgLoad(benchmark::State &state)
{
    const DimBenchFile &file = dimBenchFile();
    if (file.dwgPath.empty()) {
        state.SkipWithError("the drawing was not saved as DWG");
        return;
    }
    for (auto _ : state) {
        auto *db = new KtDbDatabase(false, true);
        Tavo::ErrorStatus es = db->readDwgFile(file.dwgPath.c_str());
        if (es == Tavo::eOk)
            es = db->closeInput(true);
        // Freeing the database is kept out of the load time. It comes before the error test, so a
        // failed load is freed as well.
        state.PauseTiming();
        delete db;
        state.ResumeTiming();
        if (es != Tavo::eOk) {
            state.SkipWithError("the drawing did not load");
            return;
        }
    }
    state.counters["per dimension"] = benchmark::Counter(
            kDimBenchCount * kDimBenchKinds,
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DimDwgLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The blocks of one kind rebuilt, the others left as they are.
void dimBenchRebuild(benchmark::State &state, KtRxClass *kind)
{
    const DimBenchFile &file = dimBenchFile();
    if (file.path.empty()) {
        state.SkipWithError("the drawing was not saved");
        return;
    }
    // Each run loads its own copy, so the marks and rebuilt blocks of one kind do not carry over
    // to another's run.
    KtDbDatabase db(false, true);
    if (db.dxfIn(file.path.c_str()) != Tavo::eOk) {
        state.SkipWithError("the drawing did not load");
        return;
    }
    const std::vector<KtDbObjectId> ids = dimBenchIds(db, kind);
    // An exact count keeps the per-dimension figure true and guarantees that ids.front() below
    // exists.
    if (ids.size() != static_cast<std::size_t>(kDimBenchCount)) {
        state.SkipWithError("the drawing lacks its dimensions");
        return;
    }
    for (auto _ : state) {
        for (const KtDbObjectId &id : ids) {
            KtDbDimension *dimension = nullptr;
            if (ktdbOpenObjectAs(id, dimension, KtDb::kForWrite) != Tavo::eOk) {
                state.SkipWithError("a dimension did not open");
                return;
            }
            // The cast holds because ids contains only objects that opened as dimensions. The mark
            // is set anew in every iteration, since a rebuild clears it and a later close would
            // otherwise have nothing to do. The timing therefore covers open, mark and close.
            static_cast<KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(dimension))
                    ->setRecomputeFlag(true);
            (void)dimension->close();
        }
    }
    // A rebuilt block clears the mark; one left set means the close built nothing.
    KtDbDimension *first = nullptr;
    // One dimension stands as a sample for all, checked after the loop so that it adds nothing to
    // the time.
    if (ktdbOpenObjectAs(ids.front(), first, KtDb::kForRead) == Tavo::eOk) {
        const bool rebuilt =
                !static_cast<KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(first))
                         ->recomputeFlag();
        (void)first->close();
        if (!rebuilt)
            state.SkipWithError("the blocks were not rebuilt");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kDimBenchCount);
    // Divided by the count of one kind, not by all 30,000, because only that kind is rebuilt here.
    state.counters["per dimension"] =
            benchmark::Counter(kDimBenchCount, benchmark::Counter::kIsIterationInvariantRate
                                                       | benchmark::Counter::kInvert);
}

void BM_RotatedDimRebuildBlocks(benchmark::State &state)
{
    dimBenchRebuild(state, KtDbRotatedDimension::desc());
}

void BM_3PointAngularDimRebuildBlocks(benchmark::State &state)
{
    dimBenchRebuild(state, KtDb3PointAngularDimension::desc());
}

void BM_RadialDimRebuildBlocks(benchmark::State &state)
{
    dimBenchRebuild(state, KtDbRadialDimension::desc());
}

// The iteration count is fixed at 3, so each kind rebuilds 30,000 blocks in a run, however fast
// the machine is.
BENCHMARK(BM_RotatedDimRebuildBlocks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_3PointAngularDimRebuildBlocks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RadialDimRebuildBlocks)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
