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
#include <cstdint>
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

    /// Erases (or unerases) every line; false when one does not change.
    bool eraseLines(bool erasing)
    {
        bool ok = true;
        for (const KtDbObjectId &id : lines) {
            KtDbEntity *entity = nullptr;
            if (ktdbOpenObjectAs(id, entity, KtDb::kForWrite, !erasing) != Tavo::eOk) {
                ok = false;
                continue;
            }
            ok = entity->erase(erasing) == Tavo::eOk && ok;
            (void)entity->close();
        }
        return ok;
    }

    /// ERASE of every line in one command.
    bool erase()
    {
        if (undo->beginCommand(L"ERASE", L"Erase", false, 3) != Tavo::eOk)
            return false;
        const bool ok = eraseLines(true);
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

enum UndoBenchPhase : int { kErase = 0, kUndo = 1, kRedo = 2, kEraseUnrecorded = 3 };

const char *undoBenchLabel(int phase)
{
    switch (phase) {
    case kErase:
        return "erase";
    case kUndo:
        return "U";
    case kRedo:
        return "REDO";
    default:
        return "erase, not recorded";
    }
}

// One round is erase, U, REDO and a last U that brings the lines back for the next round; only
// the phase asked for is timed. The unrecorded erase is the same erase with recording stopped,
// for what the recording itself costs.
void BM_UndoErasedLines(benchmark::State &state)
{
    UndoBenchSetting &setting = undoBenchSetting();
    if (!setting.ready) {
        state.SkipWithError("the LINE drawing could not be made");
        return;
    }
    const int phase = int(state.range(0));
    state.SetLabel(undoBenchLabel(phase));
    using Clock = std::chrono::steady_clock;
    if (phase == kEraseUnrecorded) {
        setting.undo->stopUndoRecording();
        for (auto _ : state) {
            const Clock::time_point t0 = Clock::now();
            const bool erasedOk = setting.eraseLines(true) && setting.erased();
            const Clock::time_point t1 = Clock::now();
            if (!erasedOk || !setting.eraseLines(false)) {
                state.SkipWithError("the lines could not be erased and brought back");
                break;
            }
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        }
        setting.undo->enableUndoRecording();
        state.SetItemsProcessed(state.iterations() * kDwgLoadBenchLines);
        return;
    }
    std::int32_t recordBytes = 0;
    for (auto _ : state) {
        // Each round has a controller of its own, as a document's first ERASE would: one whose
        // buffers already grew to the command's size would hide what growing them costs.
        setting.undo.reset();
        setting.undo = std::make_unique<TavoUndoController>(nullptr, setting.db.get());
        const Clock::time_point t0 = Clock::now();
        const bool erasedOk = setting.erase() && setting.erased();
        const Clock::time_point t1 = Clock::now();
        if (const TavoUndo::Command *record = setting.undo->undoStack().top)
            recordBytes = record->length;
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
    // The bytes the erase's record holds in the undo file.
    state.counters["record_bytes"] = recordBytes;
}

BENCHMARK(BM_UndoErasedLines)
        ->Arg(kErase)
        ->Arg(kUndo)
        ->Arg(kRedo)
        ->Arg(kEraseUnrecorded)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

} // namespace
