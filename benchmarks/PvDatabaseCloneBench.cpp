// Deep-cloning 100,000 lines into the model space they lie in, against the same lines copied by
// hand: each filed out through one copy filer and read back into a new line added to the
// database. The difference is what cloning adds per object: the id mapping, the clone filer's
// notes and the translation of every clone's references.
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"

#include <benchmark/benchmark.h>

namespace {

struct CloneBenchServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }
};

void cloneBenchStart()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

// A new drawing with n lines in its model space; ids gets them in order.
KtDbDatabase *cloneBenchDrawing(int n, KtArray<KtDbObjectId> &ids)
{
    auto *db = new KtDbDatabase(true, false);
    KtDbObject *object = nullptr;
    (void)ktdbOpenKtDbObject(object, db->currentSpaceId(), KtDb::kForWrite);
    auto *space = KtDbBlockTableRecord::cast(object);
    ids.setLogicalLength(0);
    for (int i = 0; space && i < n; ++i) {
        auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
        KtDbObjectId id;
        (void)space->appendKtDbEntity(id, line);
        (void)line->close();
        ids.append(id);
    }
    if (object)
        (void)object->close();
    return db;
}

void BM_DeepCloneLines(benchmark::State &state)
{
    cloneBenchStart();
    CloneBenchServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        KtArray<KtDbObjectId> ids;
        KtDbDatabase *db = cloneBenchDrawing(n, ids);
        state.ResumeTiming();
        KtDbIdMapping idMap;
        const Tavo::ErrorStatus es = db->deepCloneObjects(ids, db->currentSpaceId(), idMap);
        state.PauseTiming();
        delete db;
        state.ResumeTiming();
        if (es != Tavo::eOk) {
            state.SkipWithError("deepCloneObjects failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    KtDbImpObject::setDatabaseServices(former);
}

void BM_CopyFilerLines(benchmark::State &state)
{
    cloneBenchStart();
    CloneBenchServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        KtArray<KtDbObjectId> ids;
        KtDbDatabase *db = cloneBenchDrawing(n, ids);
        state.ResumeTiming();
        KtDbDwgCopyFiler filer;
        for (int i = 0; i < ids.length(); ++i) {
            KtDbObject *source = nullptr;
            if (ktdbOpenKtDbObject(source, ids[i], KtDb::kForRead) != Tavo::eOk)
                continue;
            auto *copy = new KtDbLine;
            (void)db->addKtDbObject(copy);
            (void)filer.seek(0, 0);
            (void)source->dwgOut(&filer);
            (void)filer.seek(0, 0);
            (void)copy->dwgIn(&filer);
            (void)copy->close();
            (void)source->close();
        }
        state.PauseTiming();
        delete db;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    KtDbImpObject::setDatabaseServices(former);
}

} // namespace

BENCHMARK(BM_DeepCloneLines)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFilerLines)->Arg(100000)->Unit(benchmark::kMillisecond);
