// LIST of the 10,052 lines of a corpus drawing: the whole dialogue run as a script (the
// selection answered at once with every line, then the listing through the state machine),
// against the lines' own list calls alone, each line opened and closed around its call. The
// listings go to a host that only counts what it is shown. Read the ratio from medians of
// repeated runs (--benchmark_repetitions=5).
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolUtilities.h"
#include "KtRxModuleGlobal.h"
#include "PvBiCmdsExBenchDrawing.h"
#include "PvListBuildInCommand.h"
#include "TavoEntSelectorEx.h"
#include "TavoEntSelectorRequest.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoSelectSet.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "ListGUI.h"

namespace {

/// Counts the characters the listings show.
class ListBenchHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    Tavo::ErrorStatus displayString(const wchar_t *, int length) override
    {
        shown += length;
        return Tavo::eOk;
    }

    long long shown = 0;
};

// The corpus drawing and the ids of the lines of its model space.
struct ListBenchDrawing
{
    KtDbDatabase db{false, true};
    std::vector<KtDbObjectId> ids;
    bool ok = false;

    ListBenchDrawing()
    {
        if (!biCmdsExBenchCorpusLines(db, ids))
            return;
        ok = !ids.empty();
    }
};

// Kept to the end of the process: the database's clean-up at exit still asks the host.
ListBenchHost &g_listBenchHost = *new ListBenchHost;

ListBenchDrawing &listBenchDrawing()
{
    static bool started = false;
    if (!started) {
        biCmdsExBenchStartClasses();
        (void)ktdbSetHostApplicationServices(&g_listBenchHost);
        started = true;
    }
    static ListBenchDrawing drawing;
    if (drawing.ok)
        g_listBenchHost.setWorkingDatabase(&drawing.db);
    return drawing;
}

// The script's selection: every line of the drawing at once.
long listBenchSelectAll(const TavoEntSelectorRequest &, TavoSelectSet &selected)
{
    for (const KtDbObjectId &id : listBenchDrawing().ids)
        selected.append(id);
    return long(listBenchDrawing().ids.size());
}

void BM_ListScript(benchmark::State &state)
{
    ListBenchDrawing &drawing = listBenchDrawing();
    if (!drawing.ok) {
        state.SkipWithError("the corpus drawing was not found");
        return;
    }
    const TavoEntSelectorEx::Executor former = TavoEntSelectorEx::setExecutor(&listBenchSelectAll);
    TavoImpBuildInCommandContext context;
    PvListBuildInCommand command;
    for (auto _ : state) {
        ListGUI gui;
        benchmark::DoNotOptimize(gui.Invoke(&context, command));
    }
    (void)TavoEntSelectorEx::setExecutor(former);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(drawing.ids.size()));
    state.counters["lines"] = static_cast<double>(drawing.ids.size());
    state.counters["shown"] = static_cast<double>(g_listBenchHost.shown);
}

void BM_ListCallsAlone(benchmark::State &state)
{
    ListBenchDrawing &drawing = listBenchDrawing();
    if (!drawing.ok) {
        state.SkipWithError("the corpus drawing was not found");
        return;
    }
    for (auto _ : state) {
        for (const KtDbObjectId &id : drawing.ids) {
            KtDbEntity *entity = nullptr;
            if (ktdbOpenKtDbEntity(entity, id, KtDb::kForRead) != Tavo::eOk)
                continue;
            entity->list();
            (void)entity->close();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(drawing.ids.size()));
    state.counters["lines"] = static_cast<double>(drawing.ids.size());
}

} // namespace

BENCHMARK(BM_ListScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListCallsAlone)->Unit(benchmark::kMillisecond);
