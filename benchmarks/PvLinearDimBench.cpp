// Rebuilding the blocks of a drawing of 10,000 rotated dimensions with their measured text (each
// marked for rebuilding and closed), against the DXF and the DWG load of the same drawing. The
// time per dimension is the "per dimension" counter.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimensionImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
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

// Times three ways to bring the same rotated dimensions to life: a DXF load, a DWG load and a
// rebuild of their blocks in a database already loaded. A static file object builds the drawing
// once, saves it in both formats and removes the files at exit; an empty path tells a benchmark
// that its format is not there. The rebuild loads the DXF copy, gathers the ids of the dimensions
// by walking the handles, then marks and closes each one in the timed loop. All three report the
// time per dimension through the same inverted rate counter.
constexpr int kLinearDimBenchCount = 10000;

// The system start is guarded because it must happen once, while the calls after it are simply
// repeated. Class registration comes before the hierarchy is built, and both come before the first
// database is made.
void linearDimBenchStart()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
}

/// The drawing: a current style "Standard" and rows of horizontal, vertical and slanted
/// dimensions of different lengths in model space, every one with its block built.
std::unique_ptr<KtDbDatabase> linearDimBenchDrawing()
{
    linearDimBenchStart();
    auto db = std::make_unique<KtDbDatabase>(true, true);
    KtDbDimStyleTable *styles = nullptr;
    if (db->getDimStyleTable(styles, KtDb::kForWrite) != Tavo::eOk)
        return nullptr;
    KtDbObjectId styleId;
    auto *style = new KtDbDimStyleTableRecord;
    (void)style->setName(L"Standard");
    // A record that the table did not take still belongs to this function, so it is deleted here;
    // one that was added is closed instead.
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
    // With the status of getAt dropped, the pointer alone says whether model space was opened.
    if (!space)
        return nullptr;
    for (int i = 0; i < kLinearDimBenchCount; ++i) {
        // Dimensions stand 100 to a row, with length, slope and rotation cycling at periods of 7,
        // 5 and 3. For i = 10, x is 400, y is 0, the length is 5 + 3 * 3 = 14, the rotation is
        // M_PI / 6 (30 degrees) and both measured points have the same y, since 10 % 5 is 0.
        const double x = (i % 100) * 40.0;
        const double y = (i / 100) * 20.0;
        const double length = 5.0 + (i % 7) * 3.0;
        const double rotation = (i % 3) * M_PI / 6.0;
        auto *dimension = new KtDbRotatedDimension(
                rotation, KtGePoint3d(x, y, 0), KtGePoint3d(x + length, y + (i % 5), 0),
                KtGePoint3d(x + length, y + 6.0, 0), nullptr, styleId);
        dimension->setDatabaseDefaults(db.get());
        KtDbObjectId id;
        (void)space->appendKtDbEntity(id, dimension);
        (void)dimension->close();
    }
    (void)space->close();
    return db;
}

/// The ids of the rotated dimensions of db.
std::vector<KtDbObjectId> linearDimBenchIds(KtDbDatabase &db)
{
    std::vector<KtDbObjectId> ids;
    // The seed is the next handle to be given out, so the values from 1 up to but not including it
    // cover the handles in use. Values with no object behind them are passed over.
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk || id.isNull())
            continue;
        KtDbRotatedDimension *dimension = nullptr;
        // The typed open doubles as the filter: an object of another class does not open as a
        // rotated dimension and is skipped. Each match is closed again before its id is kept, so
        // the caller can open it for write.
        if (ktdbOpenObjectAs(id, dimension, KtDb::kForRead) != Tavo::eOk)
            continue;
        (void)dimension->close();
        ids.push_back(id);
    }
    return ids;
}

/// A saved copy of the drawing, made once, as DXF and as DWG.
struct LinearDimBenchFile
{
    std::wstring path;
    std::uintmax_t bytes = 0;
    std::wstring dwgPath;

    LinearDimBenchFile()
        : path((std::filesystem::temp_directory_path()
                / ("pv-lineardim-bench-" + std::to_string(::getpid()) + ".dxf"))
                       .wstring()),
          dwgPath((std::filesystem::temp_directory_path()
                   / ("pv-lineardim-bench-" + std::to_string(::getpid()) + ".dwg"))
                          .wstring())
    {
        std::unique_ptr<KtDbDatabase> db = linearDimBenchDrawing();
        // A failed DXF save clears both paths and the DWG save is not tried, so every benchmark
        // here skips.
        if (!db || db->dxfOut(path.c_str()) != Tavo::eOk) {
            path.clear();
            dwgPath.clear();
            return;
        }
        bytes = std::filesystem::file_size(std::filesystem::path(path));
        // A failed DWG save costs only the DWG benchmark; the DXF path stays set. Whatever was
        // written is removed at once, because the destructor passes over an empty path.
        if (db->saveAs(dwgPath.c_str(), false, KtDb::kDwgAC1027) != Tavo::eOk) {
            std::filesystem::remove(std::filesystem::path(dwgPath));
            dwgPath.clear();
        }
    }

    ~LinearDimBenchFile()
    {
        if (!path.empty())
            std::filesystem::remove(std::filesystem::path(path));
        if (!dwgPath.empty())
            std::filesystem::remove(std::filesystem::path(dwgPath));
    }
};

const LinearDimBenchFile &linearDimBenchFile()
{
    // Both files are made on the first call from whichever benchmark runs first, ahead of its
    // timed loop.
    static const LinearDimBenchFile file;
    return file;
}

void BM_RotatedDimDxfLoad(benchmark::State &state)
{
    const LinearDimBenchFile &file = linearDimBenchFile();
    if (file.path.empty()) {
        state.SkipWithError("the drawing was not saved");
        return;
    }
    pvDxfBenchLoadEach(state, file.path.c_str(), file.bytes);
    // The library multiplies the count by the iterations, divides by the elapsed time and then
    // inverts, which gives seconds per dimension. Three iterations of 0.2 s each make 30,000 / 0.6
    // = 50,000 a second, shown inverted as 20 microseconds.
    state.counters["per dimension"] =
            benchmark::Counter(kLinearDimBenchCount, benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
}

BENCHMARK(BM_RotatedDimDxfLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The DWG load of the same drawing, every object read in (the file closed after the read).
void BM_RotatedDimDwgLoad(benchmark::State &state)
{
    const LinearDimBenchFile &file = linearDimBenchFile();
    if (file.dwgPath.empty()) {
        state.SkipWithError("the drawing was not saved as DWG");
        return;
    }
    for (auto _ : state) {
        // Held by a plain pointer so that the delete can be placed inside the paused stretch
        // below; a local object would be destroyed with the timer running.
        auto *db = new KtDbDatabase(false, true);
        Tavo::ErrorStatus es = db->readDwgFile(file.dwgPath.c_str());
        if (es == Tavo::eOk)
            es = db->closeInput(true);
        state.PauseTiming();
        delete db;
        state.ResumeTiming();
        // Tested only after the delete, so a failed load frees its database as well.
        if (es != Tavo::eOk) {
            state.SkipWithError("the drawing did not load");
            return;
        }
    }
    state.counters["per dimension"] =
            benchmark::Counter(kLinearDimBenchCount, benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
}

BENCHMARK(BM_RotatedDimDwgLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RotatedDimRebuildBlocks(benchmark::State &state)
{
    const LinearDimBenchFile &file = linearDimBenchFile();
    if (file.path.empty()) {
        state.SkipWithError("the drawing was not saved");
        return;
    }
    // Loaded once, outside the timed loop; every iteration marks and rebuilds the same dimensions
    // in this database.
    KtDbDatabase db(false, true);
    if (db.dxfIn(file.path.c_str()) != Tavo::eOk) {
        state.SkipWithError("the drawing did not load");
        return;
    }
    const std::vector<KtDbObjectId> ids = linearDimBenchIds(db);
    // The counters below divide by the fixed count, so a list of any other size would make them
    // wrong. The check also guarantees that ids.front() has an element to return.
    if (ids.size() != static_cast<std::size_t>(kLinearDimBenchCount)) {
        state.SkipWithError("the drawing lacks its dimensions");
        return;
    }
    for (auto _ : state) {
        for (const KtDbObjectId &id : ids) {
            KtDbRotatedDimension *dimension = nullptr;
            if (ktdbOpenObjectAs(id, dimension, KtDb::kForWrite) != Tavo::eOk) {
                state.SkipWithError("a dimension did not open");
                return;
            }
            // The mark alone builds nothing; the close that follows does the work being timed. The
            // cast to the dimension's implementation class rests on the typed open above having
            // succeeded.
            static_cast<KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(dimension))
                    ->setRecomputeFlag(true);
            (void)dimension->close();
        }
    }
    // A rebuilt block clears the mark; one left set means the close built nothing.
    KtDbRotatedDimension *first = nullptr;
    if (ktdbOpenObjectAs(ids.front(), first, KtDb::kForRead) == Tavo::eOk) {
        // The mark is read into a variable before the close, since the object must be open while
        // it is looked at. Only the first dimension is checked, as a sample for the whole list.
        const bool rebuilt =
                !static_cast<KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(first))
                         ->recomputeFlag();
        (void)first->close();
        if (!rebuilt)
            state.SkipWithError("the blocks were not rebuilt");
    }
    // Iterations times dimensions: three iterations make 30,000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kLinearDimBenchCount);
    state.counters["per dimension"] =
            benchmark::Counter(kLinearDimBenchCount, benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
}

BENCHMARK(BM_RotatedDimRebuildBlocks)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
