// A table in a drawing file: a 200 x 20 table with text in every cell, beside 20,000 entities of a
// plan's mix (lines, polylines, texts, arcs, circles, inserts), saved once as text DXF into a
// folder of this process. Timed each on its own: the DXF load of that file, the content made from
// the loaded table's cells, the loaded table's block rebuilt, and the DXF save; against a bare
// pass over the same file that reads its pairs of lines, a group code and its value, and keeps
// nothing.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbTable.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyle.h"
#include "PvDxfBenchDrawing.h"
#include "PvDxfLoadBenchLoop.h"
#include "PvMixedBenchDrawing.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int kTableFileRows = 200;
constexpr int kTableFileColumns = 20;
constexpr int kTableFileOtherEntities = 20000;
constexpr double kTableFileRowHeight = 1.0;
constexpr double kTableFileColumnWidth = 4.0;

void tableFileStart()
{
    dwgBenchStartRuntime();
    (void)KtDbTable::rxInit();
    // The table's class joins its parents only then, and model space takes entities only.
    ktrxBuildClassHierarchy();
}

/// The plan's mix and, below it, the filled table, closed; null when a step fails.
std::unique_ptr<KtDbDatabase> tableFileDrawing()
{
    tableFileStart();
    auto db = std::make_unique<KtDbDatabase>(true, true);
    if (!mixedBenchFill(*db, kTableFileOtherEntities))
        return nullptr;
    auto *style = new KtDbTableStyle;
    KtDbObjectId styleId;
    if (style->postTableStyleToDb(db.get(), L"Bench", styleId) != Tavo::eOk) {
        delete style;
        return nullptr;
    }
    (void)style->close();

    auto table = std::make_unique<KtDbTable>();
    table->setDatabaseDefaults(db.get());
    if (table->setTableStyle(styleId) != Tavo::eOk || table->setNumRows(kTableFileRows) != Tavo::eOk
        || table->setNumColumns(kTableFileColumns) != Tavo::eOk
        || table->generateLayout() != Tavo::eOk)
        return nullptr;
    (void)table->setPosition(KtGePoint3d(0.0, -20.0, 0.0));
    for (int row = 0; row < kTableFileRows; ++row)
        (void)table->setRowHeight(row, kTableFileRowHeight);
    for (int column = 0; column < kTableFileColumns; ++column)
        (void)table->setColumnWidth(column, kTableFileColumnWidth);
    for (int row = 0; row < kTableFileRows; ++row)
        for (int column = 0; column < kTableFileColumns; ++column) {
            const std::wstring text =
                    L"Item " + std::to_wstring(row) + L"." + std::to_wstring(column);
            (void)table->setTextString(row, column, text.c_str());
        }

    KtDbBlockTable *blocks = nullptr;
    if (db->getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbBlockTableRecord *model = nullptr;
    (void)blocks->getAt(L"*Model_Space", model, KtDb::kForWrite);
    (void)blocks->close();
    if (!model)
        return nullptr;
    const Tavo::ErrorStatus es = model->appendKtDbEntity(table.get());
    (void)model->close();
    if (es != Tavo::eOk)
        return nullptr;
    // Its close builds the block and files the cells in the form the file keeps.
    return table.release()->close() == Tavo::eOk ? std::move(db) : nullptr;
}

/// A folder of this process under the temporary one, removed with everything in it at the end.
struct TableFileFolder
{
    std::filesystem::path path;

    TableFileFolder()
    {
        std::error_code ec;
        path = std::filesystem::temp_directory_path(ec)
               / ("pv-table-file-bench-" + std::to_string(::getpid()));
        if (ec || !std::filesystem::create_directories(path, ec) || ec)
            path.clear();
    }

    ~TableFileFolder()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

/// The drawing saved once, and its text.
struct TableFileSaved
{
    TableFileFolder folder;
    std::wstring path;
    std::string text;

    TableFileSaved()
    {
        if (folder.path.empty())
            return;
        const std::filesystem::path file = folder.path / "table.dxf";
        std::unique_ptr<KtDbDatabase> db = tableFileDrawing();
        if (!db || db->dxfOut(file.wstring().c_str()) != Tavo::eOk)
            return;
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!text.empty())
            path = file.wstring();
    }
};

const TableFileSaved &tableFileSaved()
{
    static const TableFileSaved saved;
    return saved;
}

/// The saved file loaded, with its one table open for write; empty when either fails.
struct TableFileLoaded
{
    std::unique_ptr<KtDbDatabase> db;
    KtDbTable *table = nullptr;

    TableFileLoaded()
    {
        const TableFileSaved &saved = tableFileSaved();
        if (saved.path.empty())
            return;
        db = std::make_unique<KtDbDatabase>(false, true);
        if (db->dxfIn(saved.path.c_str()) != Tavo::eOk)
            return;
        KtDbObjectId tableId;
        (void)benchForEachEntity(*db, [&tableId](KtDbEntity *entity) {
            if (tableId.isNull() && KtDbTable::cast(entity))
                tableId = entity->objectId();
        });
        KtDbObject *object = nullptr;
        if (tableId.isNull() || ktdbOpenKtDbObject(object, tableId, KtDb::kForWrite) != Tavo::eOk)
            return;
        table = KtDbTable::cast(object);
        if (!table)
            (void)object->close();
    }

    ~TableFileLoaded()
    {
        if (table)
            (void)table->close();
    }

    TableFileLoaded(const TableFileLoaded &) = delete;
    TableFileLoaded &operator=(const TableFileLoaded &) = delete;
};

void BM_TableFileBareGroupParse(benchmark::State &state)
{
    const std::string &text = tableFileSaved().text;
    if (text.empty()) {
        state.SkipWithError("the drawing was not saved");
        return;
    }
    for (auto _ : state) {
        double sum = 0.0;
        benchmark::DoNotOptimize(dxfBenchLineScan(text, sum));
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_TableFileBareGroupParse)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TableFileLoad(benchmark::State &state)
{
    const TableFileSaved &saved = tableFileSaved();
    if (saved.path.empty()) {
        state.SkipWithError("the drawing was not saved");
        return;
    }
    pvDxfBenchLoadEach(state, saved.path.c_str(), saved.text.size());
}

BENCHMARK(BM_TableFileLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The content of the loaded table's cells, made each time into a content of its own as the load
// makes the table's.
void BM_TableFileMakeContent(benchmark::State &state)
{
    TableFileLoaded loaded;
    if (!loaded.table) {
        state.SkipWithError("the table was not loaded");
        return;
    }
    KtDbTableImp *imp = KtDbTableImp::of(loaded.table);
    int cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto content = std::make_unique<KtDbTableContent>();
        state.ResumeTiming();
        imp->makeContent(loaded.table, content.get());
        state.PauseTiming();
        cells = content->numRows() * content->numColumns();
        content.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = cells;
}

BENCHMARK(BM_TableFileMakeContent)->Unit(benchmark::kMillisecond)->Iterations(5);

// The loaded table's block built again, with its content made first as the load makes it.
void BM_TableFileRecomputeBlock(benchmark::State &state)
{
    TableFileLoaded loaded;
    if (!loaded.table) {
        state.SkipWithError("the table was not loaded");
        return;
    }
    KtDbTableImp *imp = KtDbTableImp::of(loaded.table);
    imp->makeContent(loaded.table, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        imp->setRecomputeTableBlock(true);
        state.ResumeTiming();
        if (loaded.table->recomputeTableBlock(true) != Tavo::eOk) {
            state.SkipWithError("the block was not built");
            return;
        }
    }
    state.counters["entities"] = benchBlockEntities(loaded.table->blockTableRecord());
}

BENCHMARK(BM_TableFileRecomputeBlock)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TableFileSave(benchmark::State &state)
{
    const TableFileSaved &saved = tableFileSaved();
    std::unique_ptr<KtDbDatabase> db = saved.path.empty() ? nullptr : tableFileDrawing();
    if (!db) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    const std::wstring path = (saved.folder.path / "save.dxf").wstring();
    for (auto _ : state) {
        if (db->dxfOut(path.c_str()) != Tavo::eOk) {
            state.SkipWithError("the drawing was not saved");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(saved.text.size()));
}

BENCHMARK(BM_TableFileSave)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
