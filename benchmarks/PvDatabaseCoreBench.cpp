// Finding a stub by handle in the handle table against a hash map from handle to pointer, with
// 1e3, 1e5 and 1e6 stubs in use. The table's lookup is one ordered-map search among the pages, so
// it should stay flat as the table grows. Then a whole pass through a database: 1e6 objects
// added, closed, and each opened by id for read and closed again, against the same objects put
// in a hash map by handle and looked up.
#include "KtDbDatabase.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// Random handles among the first n, the same sequence for both contenders.
std::vector<std::uint64_t> benchRandomHandles(std::uint64_t n)
{
    std::mt19937_64 random(42);
    std::uniform_int_distribution<std::uint64_t> pick(1, n);
    std::vector<std::uint64_t> handles(4096);
    for (std::uint64_t &h : handles)
        h = pick(random);
    return handles;
}

void BM_HandleTableHandleToStub(benchmark::State &state)
{
    const auto n = static_cast<std::uint64_t>(state.range(0));
    auto table = std::make_unique<KtDbHandleTable>(nullptr);
    KtDbHandle h;
    for (std::uint64_t i = 0; i < n; ++i)
        (void)table->allocStub(h);
    const std::vector<std::uint64_t> handles = benchRandomHandles(n);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table->handleToStub(KtDbHandle(handles[i])));
        i = (i + 1) & 4095;
    }
}

void BM_UnorderedMapFind(benchmark::State &state)
{
    const auto n = static_cast<std::uint64_t>(state.range(0));
    std::unordered_map<std::uint64_t, void *> map;
    std::vector<int> objects(n);
    for (std::uint64_t i = 0; i < n; ++i)
        map.emplace(i + 1, &objects[i]);
    const std::vector<std::uint64_t> handles = benchRandomHandles(n);
    std::size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(handles[i]);
        benchmark::DoNotOptimize(it->second);
        i = (i + 1) & 4095;
    }
}

// Class records are counted by the class dictionary, which a database does not have yet.
struct BenchClassServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }
};

std::vector<KtDbObject *> benchNewObjects(std::size_t n)
{
    std::vector<KtDbObject *> objects(n);
    for (KtDbObject *&object : objects)
        object = new KtDbObject;
    return objects;
}

void BM_DatabaseAddAndOpenForRead(benchmark::State &state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    BenchClassServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<KtDbObject *> objects = benchNewObjects(n);
        auto *db = new KtDbDatabase(false, true);
        std::vector<KtDbObjectId> ids(n);
        state.ResumeTiming();
        for (std::size_t i = 0; i < n; ++i) {
            (void)db->addKtDbObject(ids[i], objects[i]);
            (void)objects[i]->close();
        }
        for (const KtDbObjectId &id : ids) {
            KtDbObject *object = nullptr;
            (void)ktdbOpenKtDbObject(object, id, KtDb::kForRead);
            benchmark::DoNotOptimize(object);
            (void)object->close();
        }
        state.PauseTiming();
        delete db;
        state.ResumeTiming();
    }
    KtDbImpObject::setDatabaseServices(former);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_UnorderedMapAddAndFind(benchmark::State &state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<KtDbObject *> objects = benchNewObjects(n);
        state.ResumeTiming();
        std::unordered_map<std::uint64_t, KtDbObject *> map;
        for (std::size_t i = 0; i < n; ++i)
            map.emplace(i + 1, objects[i]);
        for (std::size_t i = 0; i < n; ++i)
            benchmark::DoNotOptimize(map.find(i + 1)->second);
        state.PauseTiming();
        for (KtDbObject *object : objects)
            delete object;
        map.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

BENCHMARK(BM_DatabaseAddAndOpenForRead)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMapAddAndFind)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandleTableHandleToStub)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_UnorderedMapFind)->Arg(1000)->Arg(100000)->Arg(1000000);

} // namespace
