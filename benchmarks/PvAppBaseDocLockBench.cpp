// The document lock's test for open objects over a drawing of 200,000 objects, against a bare walk
// of the same handle table.
#include "KtDbDatabase.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDocLock.h"
#include "KtRxModuleGlobal.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kDocLockBenchObjects = 200000;

// One drawing for every run: its default contents and the lines, all closed.
KtDbDatabase *docLockBenchDrawing()
{
    static std::unique_ptr<KtDbDatabase> db = [] {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        std::unique_ptr<KtDbDatabase> made(new KtDbDatabase(true, true));
        for (int i = 0; i < kDocLockBenchObjects; ++i) {
            KtDbLine *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
            KtDbObjectId id;
            if (made->addKtDbObject(id, line) != Tavo::eOk) {
                delete line;
                continue;
            }
            (void)line->close();
        }
        return made;
    }();
    return db.get();
}

void checkDbObjectAccessible(benchmark::State &state)
{
    KtDbDatabase *db = docLockBenchDrawing();
    KtDocLock lock(nullptr);
    lock.attachDatabase(db);
    for (auto _ : state)
        benchmark::DoNotOptimize(lock.getConstImp()->innerCheckDbObjectAccessible());
    state.SetItemsProcessed(state.iterations() * kDocLockBenchObjects);
}

// The walk alone: every stub in use whose object is in memory is counted.
void bareHandleTableWalk(benchmark::State &state)
{
    KtDbDatabase *db = docLockBenchDrawing();
    const KtDbHandleTable *table = KtDbSystemInternals::getImpDatabase(db)->handleTable();
    for (auto _ : state) {
        int inMemory = 0;
        KtDbStubTableIterator walk(table);
        for (const KtDbStub *stub = walk.stub(); stub; stub = walk.next())
            inMemory += stub->pointer() != nullptr;
        benchmark::DoNotOptimize(inMemory);
    }
    state.SetItemsProcessed(state.iterations() * kDocLockBenchObjects);
}

} // namespace

BENCHMARK(checkDbObjectAccessible)->Unit(benchmark::kMillisecond);
BENCHMARK(bareHandleTableWalk)->Unit(benchmark::kMillisecond);
