// MText in an older file: saving 10,000 three-column texts as AC1024 (decomposeForSave splits
// each into three texts and writes the round-trip records) and loading that file again
// (composeForLoad merges them back), against a DXF load of as many plain texts that carry no
// round-trip data.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbMText.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDxfLoadBenchLoop.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kMTextBenchCount = 10000;

void mtextBenchStart()
{
    // The system is initialised only when no global module instance exists, so each benchmark can
    // go through here without starting it twice. The database class is registered after the
    // predefined classes, and the hierarchy is built last so that it covers both.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
}

// The tag keeps the files of one process apart, and the process id keeps two runs at the same time
// from overwriting each other's.
std::wstring mtextBenchPath(const char *tag)
{
    return (std::filesystem::temp_directory_path()
            / (std::string("pv-mtext-bench-") + tag + "-" + std::to_string(::getpid()) + ".dxf"))
            .wstring();
}

/// Model space full of texts: three static columns each, or plain ones.
std::unique_ptr<KtDbDatabase> mtextBenchDrawing(bool columns)
{
    mtextBenchStart();
    auto db = std::make_unique<KtDbDatabase>(true, true);
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbBlockTableRecord *space = nullptr;
    (void)table->getAt(L"*Model_Space", space, KtDb::kForWrite);
    (void)table->close();
    if (!space)
        return nullptr;
    // Texts run 100 to a row: text 250 goes to x = 50 * 40 = 2000, y = 2 * 10 = 20. Three columns
    // of 10 with two gaps of 1 take the width of 32 set below, which fits the spacing of 40.
    for (int i = 0; i < kMTextBenchCount; ++i) {
        auto *text = new KtDbMText;
        text->setDatabaseDefaults(db.get());
        (void)text->setLocation(KtGePoint3d((i % 100) * 40.0, (i / 100) * 10.0, 0.0));
        (void)text->setTextHeight(1.0);
        (void)text->setContents(L"first line\\Psecond line\\Pthird line");
        if (columns) {
            (void)text->setWidth(32.0);
            (void)text->setHeight(1.2);
            (void)text->setStaticColumns(10.0, 1.0, 3);
        }
        // An appended text belongs to the database and is only closed here; one that was refused
        // still belongs to this function and has to be deleted.
        if (space->appendKtDbEntity(text) == Tavo::eOk)
            (void)text->close();
        else
            delete text;
    }
    (void)space->close();
    return db;
}

/// A saved drawing, removed at the end.
struct MTextBenchFile
{
    std::wstring path;
    std::size_t bytes = 0;

    ~MTextBenchFile()
    {
        // The error_code overload reports a failed removal without throwing, which matters because
        // an exception leaving a destructor ends the program.
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

bool mtextBenchSave(bool columns, const char *tag, MTextBenchFile &file)
{
    std::unique_ptr<KtDbDatabase> db = mtextBenchDrawing(columns);
    // The path is stored before anything can fail, so the destructor of the caller's file also
    // removes what a failed save left behind.
    file.path = mtextBenchPath(tag);
    if (!db || db->dxfOut(file.path.c_str(), 16, KtDb::kDwgAC1024) != Tavo::eOk)
        return false;
    std::error_code ec;
    file.bytes = static_cast<std::size_t>(std::filesystem::file_size(file.path, ec));
    return !ec;
}

void BM_MTextColumnsSaveAC1024(benchmark::State &state)
{
    // The drawing is built once, outside the timed loop; each iteration saves the same database
    // over the same path.
    std::unique_ptr<KtDbDatabase> db = mtextBenchDrawing(true);
    if (!db) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    const std::wstring path = mtextBenchPath("save");
    for (auto _ : state) {
        if (db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1024) != Tavo::eOk) {
            state.SkipWithError("the drawing was not saved");
            break;
        }
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // Items are texts, not saves: three iterations count as 30,000.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kMTextBenchCount);
}

BENCHMARK(BM_MTextColumnsSaveAC1024)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MTextColumnsLoadAC1024(benchmark::State &state)
{
    MTextBenchFile file;
    if (!mtextBenchSave(true, "columns", file)) {
        state.SkipWithError("the drawing was not saved");
        return;
    }
    pvDxfBenchLoadEach(state, file.path.c_str(), file.bytes);
}

BENCHMARK(BM_MTextColumnsLoadAC1024)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same texts at the same places as in the column benchmark, but without width, height or
// columns, so the difference between the two times comes from the columns.
void BM_MTextPlainLoadAC1024(benchmark::State &state)
{
    MTextBenchFile file;
    if (!mtextBenchSave(false, "plain", file)) {
        state.SkipWithError("the drawing was not saved");
        return;
    }
    pvDxfBenchLoadEach(state, file.path.c_str(), file.bytes);
}

BENCHMARK(BM_MTextPlainLoadAC1024)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
