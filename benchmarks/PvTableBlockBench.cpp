// A table's generated block: a 1,000 x 20 table with text in every cell built for the first time,
// and rebuilt after one cell edit (the block's ids reused), against appending the same LINEs and
// MTexts to a block directly.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbTable.h"
#include "KtDbTableStyle.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDxfBenchDrawing.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// Times a full build of a table's block, a rebuild after one edit, and the same drawing work done
// by hand. The three benchmarks share one static drawing, whose null database marks a failed
// setup. Tables come from one helper, which returns them in model space and open for write, so
// each benchmark closes its own. The timer is paused around setup and cleanup where these fall
// inside a loop.
constexpr int kTableBenchRows = 1000;
constexpr int kTableBenchColumns = 20;
constexpr double kTableBenchRowHeight = 1.0;
constexpr double kTableBenchColumnWidth = 4.0;

/// A drawing with a table style; tables of 1,000 x 20 cells, each cell with its own text, are
/// made in its model space on demand.
struct PvTableBenchDrawing
{
    std::unique_ptr<KtDbDatabase> db;
    KtDbObjectId style;

    PvTableBenchDrawing()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        (void)KtDbDatabase::rxInit();
        (void)KtDbTable::rxInit();
        // Must follow the registration of the table class, which is not left to the predefined
        // classes alone.
        ktrxBuildClassHierarchy();
        db = std::make_unique<KtDbDatabase>(true, true);
        auto *tableStyle = new KtDbTableStyle;
        // A style that was not posted still belongs to this constructor, so it is deleted, and the
        // database is dropped to signal the failure.
        if (tableStyle->postTableStyleToDb(db.get(), L"Bench", style) != Tavo::eOk) {
            delete tableStyle;
            db.reset();
            return;
        }
        (void)tableStyle->close();
    }

    /// A filled table in model space, open for write; null when it cannot be made.
    KtDbTable *newTable() const
    {
        auto *table = new KtDbTable;
        table->setDatabaseDefaults(db.get());
        // The sizes are set and the layout generated before any cell is filled, and the first step
        // that fails ends the chain.
        if (table->setTableStyle(style) != Tavo::eOk
            || table->setNumRows(kTableBenchRows) != Tavo::eOk
            || table->setNumColumns(kTableBenchColumns) != Tavo::eOk
            || table->generateLayout() != Tavo::eOk) {
            delete table;
            return nullptr;
        }
        // These are the same row height and column width that the direct benchmark draws its grid
        // with.
        for (int row = 0; row < kTableBenchRows; ++row)
            (void)table->setRowHeight(row, kTableBenchRowHeight);
        for (int column = 0; column < kTableBenchColumns; ++column)
            (void)table->setColumnWidth(column, kTableBenchColumnWidth);
        // Each cell gets its running number, so no two texts are equal: row 3, column 7 holds 3 *
        // 20 + 7 = 67.
        for (int row = 0; row < kTableBenchRows; ++row)
            for (int column = 0; column < kTableBenchColumns; ++column)
                (void)table->setTextString(
                        row, column, std::to_wstring(row * kTableBenchColumns + column).c_str());
        KtDbBlockTableRecord *model = modelSpace();
        if (!model) {
            delete table;
            return nullptr;
        }
        const Tavo::ErrorStatus es = model->appendKtDbEntity(table);
        (void)model->close();
        // A table that was not appended has no other owner, so it is deleted here.
        if (es != Tavo::eOk) {
            delete table;
            return nullptr;
        }
        return table;
    }

    // Returns model space open for write, and the caller must close it. The block table itself is
    // closed before the return.
    KtDbBlockTableRecord *modelSpace() const
    {
        KtDbBlockTable *blocks = nullptr;
        if (db->getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk)
            return nullptr;
        KtDbBlockTableRecord *model = nullptr;
        (void)blocks->getAt(L"*Model_Space", model, KtDb::kForWrite);
        (void)blocks->close();
        return model;
    }
};

PvTableBenchDrawing &tableBenchDrawing()
{
    // Built on first use and kept to the end of the process, so whatever one benchmark leaves in
    // the drawing is there for the next.
    static PvTableBenchDrawing drawing;
    return drawing;
}

void BM_TableBlockFirstBuild(benchmark::State &state)
{
    PvTableBenchDrawing &drawing = tableBenchDrawing();
    if (!drawing.db) {
        state.SkipWithError("no drawing");
        return;
    }
    int entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KtDbTable *table = drawing.newTable();
        if (!table) {
            state.SkipWithError("no table");
            return;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(table->recomputeTableBlock(true));
        state.PauseTiming();
        // Counted before the table is erased and closed, as the block's id is asked from the
        // table. The erase keeps finished tables from piling up as live entities in model space.
        entities = benchBlockEntities(table->blockTableRecord());
        (void)table->erase(true);
        (void)table->close();
        state.ResumeTiming();
    }
    state.counters["entities"] = entities;
}

void BM_TableBlockAfterCellEdit(benchmark::State &state)
{
    PvTableBenchDrawing &drawing = tableBenchDrawing();
    KtDbTable *table = drawing.db ? drawing.newTable() : nullptr;
    // This first build happens before the loop, so the passes below time rebuilds only.
    if (!table || table->recomputeTableBlock(true) != Tavo::eOk) {
        state.SkipWithError("no table");
        return;
    }
    // The counter's parity switches the text, "again" on the first pass and "edited" on the
    // second, so each pass really changes the cell. The edit is timed along with the rebuild.
    int edits = 0;
    for (auto _ : state) {
        // One cell changes; every other entity keeps its id.
        (void)table->setTextString(kTableBenchRows / 2, kTableBenchColumns / 2,
                                   (edits++ % 2) ? L"edited" : L"again");
        benchmark::DoNotOptimize(table->recomputeTableBlock(true));
    }
    state.counters["entities"] = benchBlockEntities(table->blockTableRecord());
    (void)table->close();
}

// The grid's segments and one text per cell, appended to a new block as they come.
void BM_TableBlockDirect(benchmark::State &state)
{
    PvTableBenchDrawing &drawing = tableBenchDrawing();
    if (!drawing.db) {
        state.SkipWithError("no drawing");
        return;
    }
    int entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KtDbBlockTable *blocks = nullptr;
        if (drawing.db->getBlockTable(blocks, KtDb::kForWrite) != Tavo::eOk) {
            state.SkipWithError("no block table");
            return;
        }
        auto *record = new KtDbBlockTableRecord;
        (void)record->setName(L"*T");
        KtDbObjectId recordId;
        // The block table is closed whatever the result. If the add failed, the record is still
        // owned here and is deleted.
        const Tavo::ErrorStatus added = blocks->add(recordId, record);
        (void)blocks->close();
        if (added != Tavo::eOk) {
            delete record;
            state.SkipWithError("no block");
            return;
        }
        state.ResumeTiming();
        // Starts again in each pass, so the counter shows one block: 20,000 texts and 41,020
        // lines, 61,020 entities if every append succeeds.
        entities = 0;
        auto append = [&](KtDbEntity *entity) {
            entity->setDatabaseDefaults(drawing.db.get());
            if (record->appendKtDbEntity(entity) == Tavo::eOk) {
                (void)entity->close();
                ++entities;
            } else {
                delete entity;
            }
        };
        auto line = [&](double x1, double y1, double x2, double y2) {
            append(new KtDbLine(KtGePoint3d(x1, y1, 0.0), KtGePoint3d(x2, y2, 0.0)));
        };
        const double w = kTableBenchColumnWidth;
        const double h = kTableBenchRowHeight;
        for (int row = 0; row < kTableBenchRows; ++row)
            for (int column = 0; column < kTableBenchColumns; ++column) {
                // The text sits 0.06 inside the cell's top left corner and is 0.12 narrower than
                // the column. Row 3, column 2 puts it at (8.06, -3.06) with a width of 3.88.
                auto *text = new KtDbMText;
                (void)text->setLocation(KtGePoint3d(column * w + 0.06, -row * h - 0.06, 0.0));
                (void)text->setTextHeight(0.18);
                (void)text->setWidth(w - 0.12);
                (void)text->setContents(std::to_wstring(row * kTableBenchColumns + column).c_str());
                append(text);
            }
        for (int row = 0; row < kTableBenchRows; ++row) {
            for (int column = 0; column < kTableBenchColumns; ++column) {
                // Each cell draws just its top and left sides, so a side shared by two cells is
                // drawn once. Row 3, column 2 gives (8, -3) to (12, -3) and (8, -3) to (8, -4).
                line(column * w, -row * h, (column + 1) * w, -row * h);
                line(column * w, -row * h, column * w, -(row + 1) * h);
            }
            // Closes the row at the right edge, x = 80, which makes 41 lines per row.
            line(kTableBenchColumns * w, -row * h, kTableBenchColumns * w, -(row + 1) * h);
        }
        // The bottom edge at y = -1000 belongs to no cell's top, so its 20 segments are added
        // last.
        for (int column = 0; column < kTableBenchColumns; ++column)
            line(column * w, -kTableBenchRows * h, (column + 1) * w, -kTableBenchRows * h);
        state.PauseTiming();
        (void)record->close();
        state.ResumeTiming();
    }
    state.counters["entities"] = entities;
}

// The fixed count limits how many tables and blocks the shared drawing gathers.
BENCHMARK(BM_TableBlockFirstBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TableBlockAfterCellEdit)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TableBlockDirect)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
