// Walking a block of 100,000 lines in the draw order of its table after 10,000 moves to the top,
// against the plain walk of the same block in its own order. The drawing is built once.
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbImpSortentsTable.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSortentsTable.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

// Compares two walks over one block: through its sorted iterator, after many single moves to the
// top, and through its ordinary iterator. Both benchmarks share a drawing that is built on first
// use and kept for the run, so the cost of the moves is not timed. Each opens the block for read
// once and holds it open through the loop. Creating and deleting the iterator is part of each
// timed walk in both.
constexpr int kDrawOrderEntities = 100000;
constexpr int kDrawOrderMoves = 10000;

struct DrawOrderBenchServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }
};

/// A database whose block holds the lines and a table that moved every tenth of them on top.
struct DrawOrderBenchDrawing
{
    DrawOrderBenchDrawing()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        (void)KtDbImpObject::setDatabaseServices(&services);
        db = new KtDbDatabase(false, true);
        auto *record = new KtDbBlockTableRecord;
        (void)db->addKtDbObject(record);
        // The benchmarks reopen the block through this id, since the record is closed at the end
        // of the build.
        recordId = record->objectId();
        for (int i = 0; i < kDrawOrderEntities; ++i) {
            auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
            KtDbObjectId id;
            (void)record->appendKtDbEntity(id, line);
            (void)line->close();
            // Kept in order of appending, so a number below 100,000 picks a line directly.
            ids.push_back(id);
        }
        // Opened for write because the moves below change the table; the last argument asks for
        // one to be made if the block has none.
        KtDbObject *made = nullptr;
        (void)record->getSortentsTable(made, KtDb::kForWrite, true);
        table = KtDbSortentsTable::cast(made);
        std::uint32_t seed = 12345;
        for (int i = 0; i < kDrawOrderMoves; ++i) {
            // A fixed seed and 32-bit wrap-around give the same moves on every run: the first seed
            // becomes 87628868, which picks ids[28868]. A line can be picked more than once, so
            // the moved lines may number fewer than the moves.
            seed = seed * 1664525u + 1013904223u;
            KtArray<KtDbObjectId> one;
            // One id per call, so the table takes 10,000 separate moves and not one large one.
            one.append(ids[seed % ids.size()]);
            (void)table->moveToTop(one);
        }
        (void)table->close();
        (void)record->close();
    }

    DrawOrderBenchServices services;
    KtDbDatabase *db = nullptr;
    KtDbObjectId recordId;
    KtDbSortentsTable *table = nullptr;
    std::vector<KtDbObjectId> ids;
};

DrawOrderBenchDrawing &drawOrderBenchDrawing()
{
    // Built by whichever benchmark asks first; the services inside it must last as long as its
    // database, and so share its static lifetime.
    static DrawOrderBenchDrawing drawing;
    return drawing;
}

void BM_DrawOrderWalkAfterMoves(benchmark::State &state)
{
    DrawOrderBenchDrawing &d = drawOrderBenchDrawing();
    KtDbObject *object = nullptr;
    (void)ktdbOpenKtDbObject(object, d.recordId, KtDb::kForRead);
    // The sorted iterator is reached through the implementation object, so the record is unwrapped
    // here, outside the timing.
    const auto *recordImp =
            static_cast<const KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(object));
    for (auto _ : state) {
        // The block's sorted iterator, which walks the table's order.
        KtDbObjectIterator *it = nullptr;
        (void)recordImp->newIterator(it, true, true, true);
        std::int64_t count = 0;
        for (; !it->done(); it->step()) {
            benchmark::DoNotOptimize(it->objectId());
            ++count;
        }
        delete it;
        benchmark::DoNotOptimize(count);
    }
    (void)object->close();
    state.SetItemsProcessed(state.iterations() * kDrawOrderEntities);
}

BENCHMARK(BM_DrawOrderWalkAfterMoves)->Unit(benchmark::kMillisecond);

void BM_DrawOrderPlainWalk(benchmark::State &state)
{
    DrawOrderBenchDrawing &d = drawOrderBenchDrawing();
    KtDbObject *object = nullptr;
    (void)ktdbOpenKtDbObject(object, d.recordId, KtDb::kForRead);
    auto *record = KtDbBlockTableRecord::cast(object);
    for (auto _ : state) {
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)record->newIterator(it);
        std::int64_t count = 0;
        for (; !it->done(); it->step()) {
            // The id is fetched for each entity without opening it, as in the sorted walk, so the
            // two loops differ in the iterator and not in the work done per entity.
            KtDbObjectId id;
            (void)it->getEntityId(id);
            benchmark::DoNotOptimize(id);
            ++count;
        }
        delete it;
        benchmark::DoNotOptimize(count);
    }
    (void)object->close();
    state.SetItemsProcessed(state.iterations() * kDrawOrderEntities);
}

BENCHMARK(BM_DrawOrderPlainWalk)->Unit(benchmark::kMillisecond);

} // namespace
