// Appending 100,000 lines to a block table record and walking them with the record's iterator,
// against the same lines added to the database and their stubs kept in a bare stub container
// walked by its own iterator. The difference is the record's checks and bookkeeping per entity.
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbStubContainer.h"
#include "KtRxModuleGlobal.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

// Answers true for whatever database and class it is given and does no work of its own, so this
// call adds next to nothing to either pass.
struct BlockRecordBenchServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }
};

void blockRecordBenchStart()
{
    // Both benchmarks call this in one process, so the runtime system is set up only when no
    // instance stands yet.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

void BM_BlockRecordAppendAndWalk(benchmark::State &state)
{
    blockRecordBenchStart();
    const auto n = static_cast<int>(state.range(0));
    BlockRecordBenchServices services;
    // The services object is a local of this function, so the former one is kept and put back at
    // the end; otherwise the library would hold a pointer to a dead object.
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    for (auto _ : state) {
        state.PauseTiming();
        auto *db = new KtDbDatabase(false, true);
        auto *record = new KtDbBlockTableRecord;
        (void)db->addKtDbObject(record);
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
            (void)record->appendKtDbEntity(line);
            (void)line->close();
        }
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)record->newIterator(it);
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            (void)it->getEntityId(id);
            benchmark::DoNotOptimize(id);
        }
        // Making, stepping and deleting the iterator all fall inside the timed part.
        delete it;
        // The record is closed while its database still exists, and the teardown of the 100,000
        // lines stays off the clock.
        state.PauseTiming();
        (void)record->close();
        delete db;
        state.ResumeTiming();
    }
    KtDbImpObject::setDatabaseServices(former);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}

void BM_StubContainerAppendAndWalk(benchmark::State &state)
{
    blockRecordBenchStart();
    const auto n = static_cast<int>(state.range(0));
    BlockRecordBenchServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    for (auto _ : state) {
        state.PauseTiming();
        auto *db = new KtDbDatabase(false, true);
        KtDbStubContainer list;
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
            // Here adding to the database and keeping the id are two calls, where the other pass
            // has the single appendKtDbEntity.
            KtDbObjectId id;
            (void)db->addKtDbObject(id, line);
            (void)list.append(id, KtDbStubContainer::kDefaultCapacity);
            (void)line->close();
        }
        for (KtDbStubContainerIterator it(&list); !it.done(); it.step())
            benchmark::DoNotOptimize(it.objectId());
        state.PauseTiming();
        // The list outlives the database within this round, since its destructor runs at the
        // closing brace. Emptying it first means it holds no stub of a deleted database by then.
        list.clear();
        delete db;
        state.ResumeTiming();
    }
    KtDbImpObject::setDatabaseServices(former);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}

} // namespace

BENCHMARK(BM_BlockRecordAppendAndWalk)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StubContainerAppendAndWalk)->Arg(100000)->Unit(benchmark::kMillisecond);
