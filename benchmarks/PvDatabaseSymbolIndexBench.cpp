// The name index of a symbol table: 100,000 layer records bulk-added as a DWG read adds them
// (appended, one sort at the end) and found by name in mixed case, against what one would use
// instead, a std::unordered_map keyed by the case-folded names. Both read each record's name
// from the record, as a table must.
#include "KtDbDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbStub.h"
#include "KtDbSymbolIndexer.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kIndexRecordCount = 100000;

std::wstring foldName(const wchar_t *name)
{
    std::wstring folded;
    for (; *name; ++name)
        folded.push_back(pvTowFold(*name));
    return folded;
}

struct SymbolIndexBenchData
{
    KtDbDatabase *db = nullptr;
    std::vector<KtDbStub *> stubs;     // in DWG order, not sorted
    std::vector<std::wstring> queries; // the names in another case, shuffled

    SymbolIndexBenchData()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = new KtDbDatabase(false, true);
        unsigned seed = 4711;
        stubs.reserve(kIndexRecordCount);
        queries.reserve(kIndexRecordCount);
        for (int i = 0; i < kIndexRecordCount; ++i) {
            seed = seed * 1103515245u + 12345u;
            wchar_t name[64];
            // Random order of names, kept unique by the record number.
            std::swprintf(name, 64, L"%lc-%05u-Wall-\u00E4-%06d",
                          static_cast<wint_t>(L'a' + (seed >> 20) % 26), (seed >> 8) % 100000u, i);
            auto *layer = new KtDbLayerTableRecord;
            (void)layer->setName(name);
            KtDbObjectId id;
            (void)db->addKtDbObject(id, layer);
            (void)layer->close();
            stubs.push_back(id);
            std::wstring query = name;
            for (std::size_t k = 0; k < query.size(); ++k)
                query[k] = ((seed >> (k % 16)) & 1) ? pvTowUpper(query[k]) : pvTowLower(query[k]);
            queries.push_back(query);
        }
        for (std::size_t i = queries.size() - 1; i > 0; --i) {
            seed = seed * 1103515245u + 12345u;
            std::swap(queries[i], queries[(seed >> 8) % (i + 1)]);
        }
    }
};

SymbolIndexBenchData &indexData()
{
    static SymbolIndexBenchData data;
    return data;
}

void BM_SymbolIndexBulkAdd(benchmark::State &state)
{
    SymbolIndexBenchData &data = indexData();
    for (auto _ : state) {
        KtDbSymbolIndexer index(0, 8, true);
        index.beginAdd();
        for (KtDbStub *stub : data.stubs)
            (void)index.addRecord(stub, false);
        index.endAdd();
        benchmark::DoNotOptimize(index.count());
    }
    state.SetItemsProcessed(state.iterations() * kIndexRecordCount);
}

BENCHMARK(BM_SymbolIndexBulkAdd)->Unit(benchmark::kMillisecond);

void BM_SymbolIndexUnorderedMapBuild(benchmark::State &state)
{
    SymbolIndexBenchData &data = indexData();
    for (auto _ : state) {
        std::unordered_map<std::wstring, KtDbStub *> map;
        map.reserve(data.stubs.size());
        for (KtDbStub *stub : data.stubs)
            map.emplace(foldName(KtDbSymbolIndexer::recordName(stub).kwszPtr()), stub);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * kIndexRecordCount);
}

BENCHMARK(BM_SymbolIndexUnorderedMapBuild)->Unit(benchmark::kMillisecond);

void BM_SymbolIndexFind(benchmark::State &state)
{
    SymbolIndexBenchData &data = indexData();
    KtDbSymbolIndexer index(0, 8, true);
    index.beginAdd();
    for (KtDbStub *stub : data.stubs)
        (void)index.addRecord(stub, false);
    index.endAdd();
    for (auto _ : state) {
        int found = 0;
        for (const std::wstring &query : data.queries)
            found += index.getIndexBySymbol(query.c_str()) >= 0;
        if (found != kIndexRecordCount)
            state.SkipWithError("a name was not found");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kIndexRecordCount);
}

BENCHMARK(BM_SymbolIndexFind)->Unit(benchmark::kMillisecond);

void BM_SymbolIndexUnorderedMapFind(benchmark::State &state)
{
    SymbolIndexBenchData &data = indexData();
    std::unordered_map<std::wstring, KtDbStub *> map;
    for (KtDbStub *stub : data.stubs)
        map.emplace(foldName(KtDbSymbolIndexer::recordName(stub).kwszPtr()), stub);
    for (auto _ : state) {
        int found = 0;
        for (const std::wstring &query : data.queries)
            found += map.find(foldName(query.c_str())) != map.end();
        if (found != kIndexRecordCount)
            state.SkipWithError("a name was not found");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kIndexRecordCount);
}

BENCHMARK(BM_SymbolIndexUnorderedMapFind)->Unit(benchmark::kMillisecond);

} // namespace
