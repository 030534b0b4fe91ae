// 100,000 line edits (open for write, move the start point, close) with undo recording, and the
// rollback of their records, against the same edits with recording stopped. What lies between
// the two is the cost of the recorders, the commits and the replay.
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbMemoryBlockBuffer.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbUndoControllerImp.h"
#include "KtGePoint3d.h"
#include "KtRxModuleGlobal.h"
#include "TavoUndo.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kUndoBenchLines = 100000;

struct UndoBenchServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }
};

// The editor's part reduced to one buffer of records, rolled back from its end.
class UndoBenchController : public KtDbUndoControllerImp
{
public:
    explicit UndoBenchController(KtDbDatabase *db) : KtDbUndoControllerImp(db, nullptr) {}

    /// Replays every record of the buffer, last first; the replay's own records go to redo.
    bool rollbackAll()
    {
        current = &redo;
        bool ok = true;
        int end = undo.length();
        while (ok && end > 0) {
            int start = -1;
            unsigned short code = 0;
            ok = end >= 6 && undo.setPosition(end - 4) && undo.read(&start, 4) == Tavo::eOk
                 && start >= 0 && start <= end - 6 && undo.setPosition(start)
                 && undo.read(&code, 2) == Tavo::eOk && code == TavoUndo::kObjectRecord
                 && _rollbackDatabaseData(&undo, end - 4 - (start + 2)) == Tavo::eOk;
            end = start;
        }
        current = &undo;
        return ok;
    }

    int undoStreamBufferOffset() const override { return 0; }

    void recordCommonStruct(unsigned long long, unsigned short, bool) override {}

    bool isNonDocumenController() const override { return false; }

    Tavo::ErrorStatus undoDatabase() override { return Tavo::eOk; }

    Tavo::ErrorStatus redoDatabase() override { return Tavo::eOk; }

    int getCurOffset() override { return current->position(); }

    Tavo::ErrorStatus rollbackToOffset(int) override { return Tavo::eOk; }

    int getUndoFileName(wchar_t *, int) const override { return -1; }

    int getRedoFileName(wchar_t *, int) const override { return -1; }

    void subSetUndoControl(TavoUndo::eControl) override {}

    KtDbMemoryBlockBuffer *currentUndoBuffer() override { return current; }

    bool undoRecording() const override { return true; }

    void setDocModifiedTypeBit(short) override {}

    KtDbMemoryBlockBuffer undo{1 << 20, 1 << 20};
    KtDbMemoryBlockBuffer redo{1 << 20, 1 << 20};
    KtDbMemoryBlockBuffer *current = &undo;
};

// A database of kUndoBenchLines lines with its controller; the lines are added unrecorded.
struct UndoBenchDrawing
{
    UndoBenchDrawing()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        former = KtDbImpObject::setDatabaseServices(&services);
        db = std::make_unique<KtDbDatabase>(false, true);
        controller = std::make_unique<UndoBenchController>(db.get());
        controller->stopUndoRecording();
        ids.reserve(kUndoBenchLines);
        for (int i = 0; i < kUndoBenchLines; ++i) {
            auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
            KtDbObjectId id;
            (void)db->addKtDbObject(id, line);
            (void)line->close();
            ids.push_back(id);
        }
        controller->enableUndoRecording();
    }

    ~UndoBenchDrawing()
    {
        db.reset();
        controller.reset();
        KtDbImpObject::setDatabaseServices(former);
    }

    /// Moves each line's start point up by dy; false when a line does not open or change.
    bool editAll(double dy)
    {
        for (int i = 0; i < kUndoBenchLines; ++i) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, ids[i], KtDb::kForWrite) != Tavo::eOk)
                return false;
            const Tavo::ErrorStatus es =
                    static_cast<KtDbLine *>(object)->setStartPoint(KtGePoint3d(i, dy, 0));
            if (object->close() != Tavo::eOk || es != Tavo::eOk)
                return false;
        }
        return true;
    }

    UndoBenchServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    std::unique_ptr<KtDbDatabase> db;
    std::unique_ptr<UndoBenchController> controller;
    std::vector<KtDbObjectId> ids;
};

void BM_UndoLineEditsRecordedAndRolledBack(benchmark::State &state)
{
    UndoBenchDrawing drawing;
    for (auto _ : state) {
        drawing.controller->undo.rewind();
        drawing.controller->redo.rewind();
        if (!drawing.editAll(0.5) || !drawing.controller->rollbackAll()) {
            state.SkipWithError("an edit or its rollback failed");
            break;
        }
        benchmark::DoNotOptimize(drawing.controller->undo.length());
    }
    state.counters["undoBytes"] = drawing.controller->undo.length();
    state.SetItemsProcessed(state.iterations() * kUndoBenchLines);
}

BENCHMARK(BM_UndoLineEditsRecordedAndRolledBack)->Unit(benchmark::kMillisecond);

void BM_UndoLineEditsRecordedOnly(benchmark::State &state)
{
    UndoBenchDrawing drawing;
    for (auto _ : state) {
        drawing.controller->undo.rewind();
        if (!drawing.editAll(0.5)) {
            state.SkipWithError("an edit failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kUndoBenchLines);
}

BENCHMARK(BM_UndoLineEditsRecordedOnly)->Unit(benchmark::kMillisecond);

void BM_UndoLineEditsUndoOff(benchmark::State &state)
{
    UndoBenchDrawing drawing;
    drawing.controller->stopUndoRecording();
    for (auto _ : state) {
        if (!drawing.editAll(0.5)) {
            state.SkipWithError("an edit failed");
            break;
        }
        benchmark::DoNotOptimize(drawing.controller->undo.length());
    }
    state.SetItemsProcessed(state.iterations() * kUndoBenchLines);
}

BENCHMARK(BM_UndoLineEditsUndoOff)->Unit(benchmark::kMillisecond);

} // namespace
