// Associative dimensions at the end of a command: 10,000 rotated dimensions, each tied to the
// start and end points of its own line, and all 10,000 lines moved in one command. The time
// from the command watcher's commandEnded to the last dimension update is set against the same
// moves of the lines with associativity off (a drawing whose dimensions are not tied). The aim
// is an update under ten times the plain move.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimAssoc.h"
#include "KtDbDimAssocUtil.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbFullSubentPath.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPointRef.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRotatedDimension.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kAssocBenchCount = 10000;

/// Internal services that hand out the benchmark's command watcher.
class AssocBenchInternal : public PvDbTestInternalServices
{
public:
    KtEditorReactor *getCurDimAssocReactor() override { return reactor; }

    KtEditorReactor *reactor = nullptr;
};

/// One drawing of lines and rotated dimensions, with the product's object services (so that
/// persistent reactors hear the moves) and a host whose watcher is the benchmark's.
struct AssocBenchDrawing
{
    std::unique_ptr<KtDbDatabase> db;
    std::vector<KtDbObjectId> lines;
    std::vector<KtDbObjectId> dimensions;
    KtDimAssocReactor watcher;
    PvDbTestHostWith<AssocBenchInternal> host;
    KtDbObjectDatabaseServices *formerServices = nullptr;
    KtDbHostApplicationServices *formerHost = nullptr;
    bool ok = false;

    explicit AssocBenchDrawing(bool associative);
    ~AssocBenchDrawing();
    AssocBenchDrawing(const AssocBenchDrawing &) = delete;
    AssocBenchDrawing &operator=(const AssocBenchDrawing &) = delete;

    /// Moves every line by dx along X, as one command would.
    bool moveLines(double dx) const;
};

void assocBenchStart()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    static bool registered = false;
    if (registered)
        return;
    ktdbRxInitPredefinedClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
    registered = true;
}

KtDbOsnapPointRef *assocBenchRef(const KtDbObjectId &lineId, KtDbPointRef::OsnapType type)
{
    KtDbObjectIdArray ids;
    ids.append(lineId);
    auto *ref = new KtDbOsnapPointRef;
    (void)ref->setOsnapType(type);
    (void)ref->setIdPath(KtDbFullSubentPath(ids, KtDbSubentId()));
    return ref;
}

/// Ties slot 0 of the dimension to the line's start and slot 1 to its end.
bool assocBenchTie(const KtDbObjectId &dimId, const KtDbObjectId &lineId)
{
    auto *assoc = new KtDbDimAssoc;
    (void)assoc->setDimObjId(dimId);
    for (int slot = 0; slot < 2; ++slot) {
        KtDbOsnapPointRef *ref = assocBenchRef(lineId, slot == 0 ? KtDbPointRef::kSnapStartpoint
                                                                 : KtDbPointRef::kSnapEndpoint);
        if (assoc->setPointRef(slot, ref) != Tavo::eOk) {
            delete ref;
            delete assoc;
            return false;
        }
    }
    KtDbObjectId assocId;
    return ktdbPostDimAssoc(dimId, assoc, assocId, true) == Tavo::eOk;
}

AssocBenchDrawing::AssocBenchDrawing(bool associative)
{
    assocBenchStart();
    formerServices = KtDbImpObject::setDatabaseServices(KtDbImpDatabase::objectServices());
    db = std::make_unique<KtDbDatabase>(true, true);
    host.internal.reactor = &watcher;
    host.setWorkingDatabase(db.get());
    formerHost = s_pServices;
    s_pServices = &host;

    KtDbDimStyleTable *styles = nullptr;
    if (db->getDimStyleTable(styles, KtDb::kForWrite) != Tavo::eOk)
        return;
    KtDbObjectId styleId;
    auto *style = new KtDbDimStyleTableRecord;
    (void)style->setName(L"Standard");
    if (styles->add(styleId, style) != Tavo::eOk) {
        delete style;
        (void)styles->close();
        return;
    }
    (void)style->close();
    (void)styles->close();
    (void)db->setDimstyle(styleId);
    // The built-in font measures the texts, whatever fonts the machine has.
    KtDbTextStyleTableRecord *textStyle = nullptr;
    if (ktdbOpenObjectAs(db->textstyle(), textStyle, KtDb::kForWrite) == Tavo::eOk) {
        (void)textStyle->setFileName(L"");
        (void)textStyle->close();
    }

    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbBlockTableRecord *space = nullptr;
    (void)table->getAt(L"*Model_Space", space, KtDb::kForWrite);
    (void)table->close();
    if (!space)
        return;
    for (int i = 0; i < kAssocBenchCount; ++i) {
        const double x = (i % 100) * 40.0;
        const double y = (i / 100) * 20.0;
        const double length = 5.0 + (i % 7) * 3.0;
        const KtGePoint3d start(x, y, 0);
        const KtGePoint3d end(x + length, y, 0);
        auto *line = new KtDbLine(start, end);
        line->setDatabaseDefaults(db.get());
        KtDbObjectId lineId;
        (void)space->appendKtDbEntity(lineId, line);
        (void)line->close();
        auto *dimension = new KtDbRotatedDimension(0.0, start, end, KtGePoint3d(end.x, y + 6.0, 0),
                                                   nullptr, styleId);
        dimension->setDatabaseDefaults(db.get());
        KtDbObjectId dimId;
        (void)space->appendKtDbEntity(dimId, dimension);
        (void)dimension->close();
        lines.push_back(lineId);
        dimensions.push_back(dimId);
    }
    (void)space->close();
    if (associative) {
        for (int i = 0; i < kAssocBenchCount; ++i) {
            if (!assocBenchTie(dimensions[i], lines[i]))
                return;
        }
    }
    // Whatever building the drawing noted is not part of a command.
    watcher.commandEnded(L"UNDO");
    ok = true;
}

AssocBenchDrawing::~AssocBenchDrawing()
{
    watcher.commandEnded(L"UNDO");
    db.reset();
    s_pServices = formerHost;
    host.setWorkingDatabase(nullptr);
    KtDbImpObject::setDatabaseServices(formerServices);
}

bool AssocBenchDrawing::moveLines(double dx) const
{
    const KtGeMatrix3d move = KtGeMatrix3d::translation(KtGeVector3d(dx, 0, 0));
    for (const KtDbObjectId &id : lines) {
        KtDbLine *line = nullptr;
        if (ktdbOpenObjectAs(id, line, KtDb::kForWrite) != Tavo::eOk)
            return false;
        const Tavo::ErrorStatus es = line->transformBy(move);
        (void)line->close();
        if (es != Tavo::eOk)
            return false;
    }
    return true;
}

/// Whether the first dimension's first point lies on its line's start.
bool assocBenchFollowed(const AssocBenchDrawing &drawing)
{
    KtDbLine *line = nullptr;
    if (ktdbOpenObjectAs(drawing.lines.front(), line, KtDb::kForRead) != Tavo::eOk)
        return false;
    const KtGePoint3d start = line->startPoint();
    (void)line->close();
    KtDbRotatedDimension *dimension = nullptr;
    if (ktdbOpenObjectAs(drawing.dimensions.front(), dimension, KtDb::kForRead) != Tavo::eOk)
        return false;
    const bool followed = dimension->xLine1Point().isEqualTo(start);
    (void)dimension->close();
    return followed;
}

void assocBenchCounters(benchmark::State &state)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kAssocBenchCount);
    state.counters["per dimension"] =
            benchmark::Counter(kAssocBenchCount, benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

/// The lines move outside the timing; the watcher then brings every dimension onto its line.
void BM_AssocDimUpdateAtCommandEnd(benchmark::State &state)
{
    AssocBenchDrawing drawing(true);
    if (!drawing.ok) {
        state.SkipWithError("the drawing was not built");
        return;
    }
    double dx = 1.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!drawing.moveLines(dx)) {
            state.SkipWithError("a line did not move");
            break;
        }
        dx = -dx;
        if (drawing.watcher.queued().length() != kAssocBenchCount) {
            state.SkipWithError("the moves were not noted");
            break;
        }
        state.ResumeTiming();
        drawing.watcher.commandEnded(L"MOVE");
    }
    if (!assocBenchFollowed(drawing))
        state.SkipWithError("the dimensions did not follow their lines");
    assocBenchCounters(state);
}

/// The same moves of the lines, with no dimension tied to them.
void BM_PlainLineMove(benchmark::State &state)
{
    AssocBenchDrawing drawing(false);
    if (!drawing.ok) {
        state.SkipWithError("the drawing was not built");
        return;
    }
    double dx = 1.0;
    for (auto _ : state) {
        if (!drawing.moveLines(dx)) {
            state.SkipWithError("a line did not move");
            break;
        }
        dx = -dx;
        state.PauseTiming();
        drawing.watcher.commandEnded(L"MOVE");
        state.ResumeTiming();
    }
    assocBenchCounters(state);
}

BENCHMARK(BM_AssocDimUpdateAtCommandEnd)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_PlainLineMove)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
