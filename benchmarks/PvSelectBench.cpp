// Selection over a large drawing, and the selection set itself.
//
// ALL with the filter list ((0 . "LINE") (8 . "A")) over a drawing of 1,000,000 model-space
// entities mixed as a real plan is (LINE 45 %, LWPOLYLINE 18 %, TEXT 14 %, ARC 10 %, CIRCLE 7 %,
// INSERT 6 %), half of them on layer "A" and the other half spread over 19 more layers. The
// selection runs as the selection prompt runs mode "X" of a mode string with a filter: the All
// mode of the selection modes with the filter rule as the only exclusion and the query flags of
// a mode-string request, so it gathers every entity of every layout, widens them to their groups
// and lets the filter rule drop what fails. Against it a plain loop over model space opens each
// entity, compares its class with LINE and its layer name with "A" and keeps the ids.
//
// A selection set of 1,000,000 unique entries (the drawing's entity ids) with every second one
// removed, a membership test of every id and one pass by position (the set compacts once),
// against the same work on a std::unordered_set of the ids. The time of each step is given as a
// counter beside the whole.
#include "ITavoDoEntSelect.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "PvDbTestHost.h"
#include "PvMixedBenchDrawing.h"
#include "TavoDoEntSelectContext.h"
#include "TavoEntExcludeContext.h"
#include "TavoResBuf.h"
#include "TavoSelUtil.h"
#include "TavoSelectSet.h"
#include "TavoSelectorParamsEx.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kSelectBenchEntities = 1000000;
constexpr std::uint32_t kSelectBenchSeed = 20261231u;

// The query flags of a mode-string request (no group widening bit) and the exclusion option
// that a filter list adds to it.
constexpr int kSelectBenchQueryFlags = 0x5000;
constexpr int kSelectBenchExclusion = TavoSelUtil::kExcludeApplyFilter;

/// The drawing, the working database of a host for the whole process, and the ids of its
/// model-space entities in their order; null drawing when a step failed.
struct SelectBenchDrawing
{
    PvDbTestHostScope scope;
    std::unique_ptr<KtDbDatabase> db;
    std::vector<KtDbObjectId> ids;
    /// The LINE entities on layer "A", counted while the drawing was made.
    int linesOnA = 0;
};

// Fills db: the 8 small blocks of the mixed drawing, layer "A" and 19 more, and the entities
// in model space, every entity's layer chosen so that exactly half are on "A".
bool selectBenchFill(KtDbDatabase &db, std::vector<KtDbObjectId> &ids, int &linesOnA)
{
    MixedBenchRandom random;
    random.engine.seed(kSelectBenchSeed);
    static const wchar_t *const layerNames[] = {
            L"A",      L"A-WALL", L"A-DOOR", L"A-GLAZ", L"A-FURN", L"A-FLOR", L"A-CLNG",
            L"A-ANNO", L"A-DIMS", L"A-AREA", L"S-GRID", L"S-COLS", L"S-BEAM", L"E-LITE",
            L"E-POWR", L"M-HVAC", L"P-FIXT", L"C-TOPO", L"C-ROAD", L"L-PLNT"};
    std::vector<KtDbObjectId> layers;
    if (mixedBenchLayers(db, layerNames, nullptr, layers))
        return false;
    std::vector<KtDbObjectId> blocks;
    KtDbBlockTableRecord *model = nullptr;
    if (benchBlocksAndModelSpace(
                db, 8, L"SYMBOL-", blocks, model, [] { return 4; },
                [&](int k) {
                    return mixedBenchEntity(k == 3 ? MixedBenchKind::Arc : MixedBenchKind::Line, -1,
                                            -1, random, blocks);
                }))
        return false;
    // Exactly half on "A", in an order the seed shuffles.
    std::vector<bool> onA(std::size_t(kSelectBenchEntities), false);
    std::fill(onA.begin(), onA.begin() + kSelectBenchEntities / 2, true);
    for (std::size_t i = onA.size() - 1; i > 0; --i) {
        const std::size_t j = random.below(static_cast<unsigned>(i + 1));
        const bool t = onA[i];
        onA[i] = onA[j];
        onA[j] = t;
    }
    const std::vector<MixedBenchKind> kinds = mixedBenchKinds(random);
    ids.reserve(std::size_t(kSelectBenchEntities));
    for (int i = 0; i < kSelectBenchEntities; ++i) {
        const int cell = i / 40;
        const MixedBenchKind kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        KtDbEntity *entity =
                mixedBenchEntity(kind, (cell % 250) * 40.0, (cell / 250) * 40.0, random, blocks);
        const bool a = onA[std::size_t(i)];
        KtDbObjectId id;
        if (mixedBenchAppend(
                    model, entity, [&] { return a ? layers[0] : layers[1 + random.below(19)]; },
                    &id)) {
            (void)model->close();
            return false;
        }
        (void)entity->close();
        ids.push_back(id);
        if (a && kind == MixedBenchKind::Line)
            ++linesOnA;
    }
    (void)model->close();
    return true;
}

SelectBenchDrawing &selectBenchDrawing()
{
    static SelectBenchDrawing drawing;
    static const bool filled = [] {
        dwgBenchStartRuntime();
        drawing.db = std::make_unique<KtDbDatabase>(true, true);
        drawing.scope.host.setWorkingDatabase(drawing.db.get());
        if (selectBenchFill(*drawing.db, drawing.ids, drawing.linesOnA))
            return true;
        drawing.scope.host.setWorkingDatabase(nullptr);
        drawing.db.reset();
        drawing.ids.clear();
        return false;
    }();
    (void)filled;
    return drawing;
}

/// The filter list of the benchmark, released at the end of the scope.
struct SelectBenchFilter
{
    resbuf *head = ktutBuildList(RB_DXF0, L"LINE", 8, L"A", 0);

    SelectBenchFilter() = default;

    ~SelectBenchFilter() { (void)ktutRelRb(head); }

    SelectBenchFilter(const SelectBenchFilter &) = delete;
    SelectBenchFilter &operator=(const SelectBenchFilter &) = delete;
};

using SelectBenchClock = std::chrono::steady_clock;

double selectBenchMillis(SelectBenchClock::time_point from, SelectBenchClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// ---- ALL with a filter list -------------------------------------------------------------------

void BM_SelectAllFilteredByMode(benchmark::State &state)
{
    SelectBenchDrawing &drawing = selectBenchDrawing();
    SelectBenchFilter filter;
    if (!drawing.db || !filter.head) {
        state.SkipWithError("the drawing or the filter list was not made");
        return;
    }
    TavoSelectorParamsEx params(filter.head, TavoSelUtil::kMarkX);
    params.literal = L"X";
    int selected = 0;
    int filtered = 0;
    for (auto _ : state) {
        // As the selection prompt runs one query: counts reset, the filter given to the
        // exclusion state, the mode made for the selection type and run.
        TavoDoEntSelectContext context(nullptr);
        context.setFoundCount(0);
        context.excludeContext().reset();
        context.excludeContext().setFilterRb(params.filter);
        context.setExclusionOptions(kSelectBenchExclusion);
        context.setQueryFlags(kSelectBenchQueryFlags);
        context.setSelType(TavoSelUtil::kSelX);
        std::unique_ptr<ITavoDoEntSelect> mode(ITavoDoEntSelect::createDoEntSelect(context));
        mode->setSelectorParams(&params);
        TavoSelectSet &result = mode->doSelect();
        mode->postDoSelect(result, nullptr);
        selected = result.length();
        filtered = context.excludeContext().excludeCounts(TavoSelUtil::kExcludeApplyFilter);
        benchmark::DoNotOptimize(selected);
    }
    if (selected != drawing.linesOnA)
        state.SkipWithError("the selection did not keep exactly the lines on layer A");
    state.counters["selected"] = selected;
    state.counters["filtered"] = filtered;
    state.SetItemsProcessed(state.iterations() * kSelectBenchEntities);
}

BENCHMARK(BM_SelectAllFilteredByMode)->Unit(benchmark::kMillisecond);

// The same query with its steps called one by one in the order the mode's doSelect calls them,
// each timed: the gathering of every entity, the group widening, the exclusion with its merge
// into the result, and the release of the gathered set.
void BM_SelectAllFilteredByModeSteps(benchmark::State &state)
{
    SelectBenchDrawing &drawing = selectBenchDrawing();
    SelectBenchFilter filter;
    if (!drawing.db || !filter.head) {
        state.SkipWithError("the drawing or the filter list was not made");
        return;
    }
    TavoSelectorParamsEx params(filter.head, TavoSelUtil::kMarkX);
    params.literal = L"X";
    double gather = 0;
    double group = 0;
    double exclude = 0;
    double release = 0;
    int selected = 0;
    for (auto _ : state) {
        TavoDoEntSelectContext context(nullptr);
        context.excludeContext().reset();
        context.excludeContext().setFilterRb(params.filter);
        context.setExclusionOptions(kSelectBenchExclusion);
        context.setQueryFlags(kSelectBenchQueryFlags);
        context.setSelType(TavoSelUtil::kSelX);
        std::unique_ptr<ITavoDoEntSelect> made(ITavoDoEntSelect::createDoEntSelect(context));
        auto *mode = dynamic_cast<TavoBaseEntSelect *>(made.get());
        if (!mode || !mode->prepareDoEntSelectEnv()) {
            state.SkipWithError("the All mode did not start");
            return;
        }
        mode->setSelectorParams(&params);
        const auto t0 = SelectBenchClock::now();
        auto set = std::make_unique<TavoSelectSet>();
        mode->applySelect(*set);
        const auto t1 = SelectBenchClock::now();
        mode->doGroup(*set);
        const auto t2 = SelectBenchClock::now();
        (void)mode->doExclude(*set);
        mode->actionAfterExclude(*set);
        const auto t3 = SelectBenchClock::now();
        set.reset();
        const auto t4 = SelectBenchClock::now();
        selected = context.resultSet().length();
        gather += selectBenchMillis(t0, t1);
        group += selectBenchMillis(t1, t2);
        exclude += selectBenchMillis(t2, t3);
        release += selectBenchMillis(t3, t4);
    }
    if (selected != drawing.linesOnA)
        state.SkipWithError("the selection did not keep exactly the lines on layer A");
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["gather_ms"] = benchmark::Counter(gather, avg);
    state.counters["group_ms"] = benchmark::Counter(group, avg);
    state.counters["exclude_ms"] = benchmark::Counter(exclude, avg);
    state.counters["release_ms"] = benchmark::Counter(release, avg);
}

BENCHMARK(BM_SelectAllFilteredByModeSteps)->Unit(benchmark::kMillisecond);

void BM_SelectAllFilteredPlainLoop(benchmark::State &state)
{
    SelectBenchDrawing &drawing = selectBenchDrawing();
    if (!drawing.db) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    const KtRxClass *lineClass = KtDbLine::desc();
    std::size_t selected = 0;
    for (auto _ : state) {
        std::vector<KtDbObjectId> kept;
        KtDbBlockTable *table = nullptr;
        KtDbBlockTableRecord *model = nullptr;
        if (drawing.db->getBlockTable(table, KtDb::kForRead) == Tavo::eOk) {
            (void)table->getAt(L"*Model_Space", model, KtDb::kForRead);
            (void)table->close();
        }
        KtDbBlockTableRecordIterator *it = nullptr;
        if (model && model->newIterator(it) == Tavo::eOk && it) {
            for (it->start(); !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                    continue;
                if (entity->isA() == lineClass) {
                    wchar_t *layer = entity->layer();
                    if (std::wcscmp(layer, L"A") == 0)
                        kept.push_back(entity->objectId());
                    delete[] layer;
                }
                (void)entity->close();
            }
            delete it;
        }
        if (model)
            (void)model->close();
        selected = kept.size();
        benchmark::DoNotOptimize(kept.data());
    }
    if (selected != std::size_t(drawing.linesOnA))
        state.SkipWithError("the loop did not keep exactly the lines on layer A");
    state.counters["selected"] = double(selected);
    state.SetItemsProcessed(state.iterations() * kSelectBenchEntities);
}

BENCHMARK(BM_SelectAllFilteredPlainLoop)->Unit(benchmark::kMillisecond);

// ---- The selection set ------------------------------------------------------------------------

/// The time of each step summed over the iterations, given as counters per iteration.
struct SelectBenchSteps
{
    double add = 0;
    double remove = 0;
    double find = 0;
    double pass = 0;

    void report(benchmark::State &state) const
    {
        const auto avg = benchmark::Counter::kAvgIterations;
        state.counters["add_ms"] = benchmark::Counter(add, avg);
        state.counters["remove_ms"] = benchmark::Counter(remove, avg);
        state.counters["find_ms"] = benchmark::Counter(find, avg);
        state.counters["pass_ms"] = benchmark::Counter(pass, avg);
    }
};

void BM_SelectSetUniqueRemoveFindPass(benchmark::State &state)
{
    const std::vector<KtDbObjectId> &ids = selectBenchDrawing().ids;
    if (ids.size() != std::size_t(kSelectBenchEntities)) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    SelectBenchSteps steps;
    int found = 0;
    int passed = 0;
    for (auto _ : state) {
        TavoSelectSet set;
        const auto t0 = SelectBenchClock::now();
        for (const KtDbObjectId &id : ids)
            set.append(id);
        const auto t1 = SelectBenchClock::now();
        for (std::size_t i = 0; i < ids.size(); i += 2)
            (void)set.remove(ids[i]);
        const auto t2 = SelectBenchClock::now();
        // The first test compacts the set: the removed entries go, the index is renumbered.
        found = 0;
        for (const KtDbObjectId &id : ids)
            found += set.find(id, KtDbObjectId(), -1) >= 0 ? 1 : 0;
        const auto t3 = SelectBenchClock::now();
        std::uintptr_t sum = 0;
        passed = 0;
        KtDbObjectId id;
        const int length = set.length();
        for (int i = 0; i < length; ++i) {
            if (set.getAt(i, id)) {
                sum += reinterpret_cast<std::uintptr_t>(static_cast<KtDbStub *>(id));
                ++passed;
            }
        }
        const auto t4 = SelectBenchClock::now();
        benchmark::DoNotOptimize(sum);
        steps.add += selectBenchMillis(t0, t1);
        steps.remove += selectBenchMillis(t1, t2);
        steps.find += selectBenchMillis(t2, t3);
        steps.pass += selectBenchMillis(t3, t4);
    }
    if (found != kSelectBenchEntities / 2 || passed != kSelectBenchEntities / 2)
        state.SkipWithError("the set did not keep every second id");
    steps.report(state);
}

BENCHMARK(BM_SelectSetUniqueRemoveFindPass)->Unit(benchmark::kMillisecond);

void BM_SelectSetUnorderedSetOfIds(benchmark::State &state)
{
    const std::vector<KtDbObjectId> &ids = selectBenchDrawing().ids;
    if (ids.size() != std::size_t(kSelectBenchEntities)) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    SelectBenchSteps steps;
    int found = 0;
    int passed = 0;
    for (auto _ : state) {
        std::unordered_set<KtDbStub *> set;
        const auto t0 = SelectBenchClock::now();
        for (const KtDbObjectId &id : ids)
            set.insert(static_cast<KtDbStub *>(id));
        const auto t1 = SelectBenchClock::now();
        for (std::size_t i = 0; i < ids.size(); i += 2)
            set.erase(static_cast<KtDbStub *>(ids[i]));
        const auto t2 = SelectBenchClock::now();
        found = 0;
        for (const KtDbObjectId &id : ids)
            found += set.count(static_cast<KtDbStub *>(id)) != 0 ? 1 : 0;
        const auto t3 = SelectBenchClock::now();
        std::uintptr_t sum = 0;
        passed = 0;
        for (KtDbStub *stub : set) {
            sum += reinterpret_cast<std::uintptr_t>(stub);
            ++passed;
        }
        const auto t4 = SelectBenchClock::now();
        benchmark::DoNotOptimize(sum);
        steps.add += selectBenchMillis(t0, t1);
        steps.remove += selectBenchMillis(t1, t2);
        steps.find += selectBenchMillis(t2, t3);
        steps.pass += selectBenchMillis(t3, t4);
    }
    if (found != kSelectBenchEntities / 2 || passed != kSelectBenchEntities / 2)
        state.SkipWithError("the set did not keep every second id");
    steps.report(state);
}

BENCHMARK(BM_SelectSetUnorderedSetOfIds)->Unit(benchmark::kMillisecond);

} // namespace
