// Erasing the 200,000 LINE of the DWG load benchmarks' drawing in one command recorded by the
// editor's undo controller, then undoing (U) and redoing (REDO) that command. Each is timed on
// its own; the undo and the redo are to be read against the erase alone. Items are lines.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObjectId.h"
#include "KtDbOpenObjectAs.h"
#include "PvDwgBenchDrawing.h"
#include "PvDwgLineBenchDrawing.h"
#include "TavoUndoController.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

#include "IPvFileFactory.h"

namespace {

class UndoBenchHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

/// The drawing with its lines and a controller of its own, made once for the run.
struct UndoBenchSetting
{
    UndoBenchSetting()
    {
        dwgBenchStartRuntime();
        PvUnixFileFactory::initialize();
        (void)ktdbSetHostApplicationServices(&host);
        db = std::make_unique<KtDbDatabase>(true, true);
        host.setWorkingDatabase(db.get());
        if (!dwgLineBenchFill(*db))
            return;
        KtDbBlockTable *table = nullptr;
        if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return;
        KtDbBlockTableRecord *model = nullptr;
        const Tavo::ErrorStatus es = table->getAt(L"*Model_Space", model, KtDb::kForRead);
        (void)table->close();
        if (es != Tavo::eOk)
            return;
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)model->newIterator(it);
        for (; it && !it->done(); it->step()) {
            KtDbObjectId id;
            if (it->getEntityId(id) == Tavo::eOk)
                lines.push_back(id);
        }
        delete it;
        (void)model->close();
        undo = std::make_unique<TavoUndoController>(nullptr, db.get());
        ready = int(lines.size()) == kDwgLoadBenchLines;
    }

    ~UndoBenchSetting()
    {
        undo.reset();
        host.setWorkingDatabase(nullptr);
        db.reset();
        (void)ktdbSetHostApplicationServices(nullptr);
    }

    /// ERASE of every line in one command; false when a line does not go.
    bool erase()
    {
        undo->beginCommand(L"ERASE", L"Erase", false, 3);
        bool ok = true;
        for (const KtDbObjectId &id : lines) {
            KtDbEntity *entity = nullptr;
            if (ktdbOpenObjectAs(id, entity, KtDb::kForWrite) != Tavo::eOk) {
                ok = false;
                continue;
            }
            ok = entity->erase() == Tavo::eOk && ok;
            (void)entity->close();
        }
        return undo->endCommand(false) == Tavo::eOk && ok;
    }

    bool erased() const
    {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenObjectAs(lines.back(), entity, KtDb::kForRead, true) != Tavo::eOk)
            return false;
        const bool gone = entity->isErased();
        (void)entity->close();
        return gone;
    }

    UndoBenchHost host;
    std::unique_ptr<KtDbDatabase> db;
    std::unique_ptr<TavoUndoController> undo;
    std::vector<KtDbObjectId> lines;
    bool ready = false;
};

UndoBenchSetting &undoBenchSetting()
{
    static UndoBenchSetting setting;
    return setting;
}

enum UndoBenchPhase : int { kErase = 0, kUndo = 1, kRedo = 2 };

// One round is erase, U, REDO and a last U that brings the lines back for the next round; only
// the phase asked for is timed.
void BM_UndoErasedLines(benchmark::State &state)
{
    UndoBenchSetting &setting = undoBenchSetting();
    if (!setting.ready) {
        state.SkipWithError("the LINE drawing could not be made");
        return;
    }
    const int phase = int(state.range(0));
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        const bool erasedOk = setting.erase() && setting.erased();
        const Clock::time_point t1 = Clock::now();
        const bool undoneOk = setting.undo->undo(1, false) == Tavo::eOk && !setting.erased();
        const Clock::time_point t2 = Clock::now();
        const bool redoneOk = setting.undo->redo(1, false) == Tavo::eOk && setting.erased();
        const Clock::time_point t3 = Clock::now();
        const bool restoredOk = setting.undo->undo(1, false) == Tavo::eOk && !setting.erased();
        if (!erasedOk || !undoneOk || !redoneOk || !restoredOk) {
            state.SkipWithError("a step of the round failed");
            return;
        }
        const Clock::duration took = phase == kErase ? t1 - t0 : phase == kUndo ? t2 - t1 : t3 - t2;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    state.SetItemsProcessed(state.iterations() * kDwgLoadBenchLines);
    state.SetLabel(phase == kErase ? "erase" : phase == kUndo ? "U" : "REDO");
}

BENCHMARK(BM_UndoErasedLines)
        ->Arg(kErase)
        ->Arg(kUndo)
        ->Arg(kRedo)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

} // namespace
