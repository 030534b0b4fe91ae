// Entity lists of the function interface: ktdbEntGet of the 10,052 lines of a corpus drawing
// against opening each line and reading its two points, and ktdbEntMake of 100,000 LINE lists
// against appending the same lines to model space directly.
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtDbSymbolUtilities.h"
#include "KtEdFlatFunctions.h"
#include "PvDbFuzzRuntime.h"
#include "PvDbSpaceContents.h"
#include "PvDbTestHost.h"
#include "PvTestActiveDocument.h"
#include "TavoResBuf.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The host whose working database the functions use, with a document to hold their state.
struct EntityBenchHost
{
    PvDbTestHost host;
    PvTestActiveDocument document;

    // Registers a host that lives inside this object, so the registration must not outlast it. The
    // destructor body runs before the members are destroyed and withdraws the host while it still
    // exists.
    EntityBenchHost() { (void)ktdbSetHostApplicationServices(&host); }

    ~EntityBenchHost() { (void)ktdbSetHostApplicationServices(nullptr); }
};

// The corpus drawing and the ids of the lines of its model space.
struct EntityBenchDrawing
{
    // Built without default contents, since dxfIn supplies them, and without a document.
    KtDbDatabase db{false, true};
    std::vector<KtDbObjectId> lines;
    // Stays false when the import fails or finds no line; both reading benchmarks test it before
    // they use the ids.
    bool ok = false;

    EntityBenchDrawing()
    {
        // The environment variable wins over the path compiled in under the same name. Only an
        // unset variable falls back; an empty one is used as it is.
        const char *env = std::getenv("PV_CORPUS_DIR");
        const std::string dir = env ? env : PV_CORPUS_DIR;
        const std::string path = dir + "/dxf/ezdxf/examples__edgeminer__3_us_main.dxf";
        if (db.dxfIn(std::wstring(path.begin(), path.end()).c_str()) != Tavo::eOk)
            return;
        // The cast gives null for other entity types, so only lines are kept. Ids are stored
        // rather than pointers, and each pass opens the objects anew.
        pvForEachSpaceEntity(ktdbGetSymbolSvc()->blockModelSpaceId(&db), [&](KtDbEntity *entity) {
            if (KtDbLine::cast(entity))
                lines.push_back(entity->objectId());
        });
        ok = !lines.empty();
    }
};

EntityBenchDrawing &entityBenchDrawing()
{
    // The runtime must be up before the static drawing is constructed, because its constructor
    // already builds a database and imports into it. The drawing is then loaded once and shared by
    // the two reading benchmarks.
    pvDbFuzzStartRuntime();
    static EntityBenchDrawing drawing;
    return drawing;
}

void entGetOfEveryLine(benchmark::State &state)
{
    EntityBenchDrawing &drawing = entityBenchDrawing();
    if (!drawing.ok) {
        state.SkipWithError("the corpus drawing was not found");
        return;
    }
    EntityBenchHost scope;
    // ktdbEntGet is given a name and no database, so the working database has to be in place
    // before the first call.
    scope.host.setWorkingDatabase(&drawing.db);
    std::vector<std::vector<long long>> names;
    for (const KtDbObjectId &id : drawing.lines) {
        // An entity name is two long long values. They are held in a vector because a plain array
        // cannot be a vector element, and they are looked up before the loop so that the
        // conversion is not timed.
        std::vector<long long> name(2, 0);
        (void)ktdbGetHqsName(name.data(), id);
        names.push_back(name);
    }
    for (auto _ : state) {
        double sum = 0.0;
        for (const std::vector<long long> &name : names) {
            // The list belongs to this loop, which releases it in the same pass, so building and
            // freeing it are both part of the cost. A null list would simply add nothing to the
            // sum.
            resbuf *list = ktdbEntGet(name.data());
            // Groups 10 and 11 hold the start and end points of a LINE. Adding their x and y gives
            // the same sum that linePointsOfEveryLine forms from the opened objects.
            for (const resbuf *item = list; item; item = item->rbnext)
                if (item->restype == 10 || item->restype == 11)
                    sum += item->resval.rpoint[0] + item->resval.rpoint[1];
            (void)ktutRelRb(list);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
    // The drawing is static and outlives this local host, so the link between them is cut before
    // the host goes.
    scope.host.setWorkingDatabase(nullptr);
}

void linePointsOfEveryLine(benchmark::State &state)
{
    EntityBenchDrawing &drawing = entityBenchDrawing();
    if (!drawing.ok) {
        state.SkipWithError("the corpus drawing was not found");
        return;
    }
    for (auto _ : state) {
        double sum = 0.0;
        for (const KtDbObjectId &id : drawing.lines) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
                continue;
            // The cast needs no null test, as the ids were collected from lines only.
            const KtDbLine *line = KtDbLine::cast(object);
            const KtGePoint3d start = line->startPoint();
            const KtGePoint3d end = line->endPoint();
            sum += start.x + start.y + end.x + end.y;
            (void)object->close();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(drawing.lines.size()));
}

constexpr int kMadeLines = 100000;

double madeX(int i)
{
    return static_cast<double>(i % 1000);
}

void entMakeOfLineLists(benchmark::State &state)
{
    pvDbFuzzStartRuntime();
    std::vector<resbuf *> lists;
    for (int i = 0; i < kMadeLines; ++i) {
        const double start[3] = {madeX(i), static_cast<double>(i / 1000), 0};
        const double end[3] = {madeX(i) + 1, static_cast<double>(i / 1000) + 1, 0};
        // The closing 0 ends the argument list, which is why the entity type goes in under RB_DXF0
        // and not under a literal 0.
        lists.push_back(ktutBuildList(RB_DXF0, L"LINE", 8, L"0", 10, start, 11, end, 0));
    }
    EntityBenchHost scope;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass gets a new database, so entities from an earlier pass do not pile up, and its
        // construction is kept out of the time.
        auto db = std::make_unique<KtDbDatabase>(true, true);
        scope.host.setWorkingDatabase(db.get());
        state.ResumeTiming();
        for (resbuf *list : lists)
            benchmark::DoNotOptimize(ktdbEntMake(list));
        state.PauseTiming();
        // The host lets go of the database before it is deleted, so it never holds a pointer to a
        // freed one.
        scope.host.setWorkingDatabase(nullptr);
        db.reset();
        state.ResumeTiming();
    }
    // Released only here, because every pass reuses the same lists.
    for (resbuf *list : lists)
        (void)ktutRelRb(list);
    state.SetItemsProcessed(state.iterations() * kMadeLines);
}

void appendOfTheSameLines(benchmark::State &state)
{
    pvDbFuzzStartRuntime();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<KtDbDatabase>(true, true);
        state.ResumeTiming();
        KtDbObject *object = nullptr;
        // Model space is opened once and stays open for write during all 100,000 appends, so the
        // open and the close hardly weigh on the cost per line.
        if (ktdbOpenKtDbObject(object, ktdbGetSymbolSvc()->blockModelSpaceId(db.get()),
                               KtDb::kForWrite)
            != Tavo::eOk) {
            state.SkipWithError("model space did not open");
            return;
        }
        auto *space = KtDbBlockTableRecord::cast(object);
        for (int i = 0; i < kMadeLines; ++i) {
            auto *line = new KtDbLine(KtGePoint3d(madeX(i), i / 1000, 0),
                                      KtGePoint3d(madeX(i) + 1, i / 1000 + 1, 0));
            KtDbObjectId id;
            // A successful append hands the line to the database, and it is then only closed.
            // After a failure it still belongs to this loop and must be deleted.
            if (space->appendKtDbEntity(id, line) == Tavo::eOk)
                (void)line->close();
            else
                delete line;
        }
        (void)space->close();
        state.PauseTiming();
        // The database is destroyed with the timer stopped, after model space has been closed.
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMadeLines);
}

} // namespace

BENCHMARK(entGetOfEveryLine)->Unit(benchmark::kMillisecond);
BENCHMARK(linePointsOfEveryLine)->Unit(benchmark::kMillisecond);
// Three fixed passes make 300,000 entities in all, instead of a count chosen by the library.
BENCHMARK(entMakeOfLineLists)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(appendOfTheSameLines)->Unit(benchmark::kMillisecond)->Iterations(3);
