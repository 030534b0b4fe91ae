// getAt of 100,000 keys in a 100,000-entry dictionary, against a std::map from wide string to id
// with a case-insensitive comparator, as one would key a name table otherwise. The dictionary
// compares through its key order (anonymous-key test first, then the case-insensitive text).
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"

#include <benchmark/benchmark.h>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compares name lookup in a dictionary object with lookup in a standard map holding the same names
// and ids. Both benchmarks share one data set, built on first use, and the map is filled from the
// dictionary before its timing starts. One timed iteration asks for the whole list of 100,000
// names.
constexpr int kDictBenchEntries = 100000;

// Folds both texts to upper case over their common length, then puts the shorter first. "abc"
// comes before "ABCD" (3 < 4), while "Layout_Name_000001" and "layout_name_000001" are the same
// key, which lets lower-case lookups hit.
struct DictBenchNoCaseLess
{
    bool operator()(const std::wstring &a, const std::wstring &b) const
    {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i) {
            const wint_t ca = std::towupper(a[i]);
            const wint_t cb = std::towupper(b[i]);
            if (ca != cb)
                return ca < cb;
        }
        return a.size() < b.size();
    }
};

// Stored keys in mixed case; the lookups ask in lower case, in a scattered order.
std::wstring dictBenchKey(long long i, bool stored)
{
    wchar_t text[32];
    // 7919 shares no factor with 100,000, so i from 0 to 99,999 gives each number once, scattered:
    // i = 13 gives 102947 % 100000, "Layout_Name_002947". The lookups pass i up to 299,998, whose
    // product is about 2.38 billion, too large for a 32-bit int; hence long long.
    std::swprintf(text, 32, stored ? L"Layout_Name_%06lld" : L"layout_name_%06lld",
                  (i * 7919) % kDictBenchEntries);
    return text;
}

struct DictBenchData
{
    std::unique_ptr<KtDbDatabase> db;
    KtDbDictionary *dict = nullptr;
    std::vector<std::wstring> lookups;

    DictBenchData()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(false, true);
        dict = new KtDbDictionary;
        (void)db->addKtDbObject(dict);
        for (int i = 0; i < kDictBenchEntries; ++i) {
            auto *entry = new KtDbDictionary;
            KtDbObjectId id;
            (void)dict->setAt(dictBenchKey(i, true).c_str(), entry, id);
            (void)entry->close();
        }
        // Steps of 3 also share no factor with 100,000, so each stored name is asked for once, in
        // an order unlike that of insertion.
        for (int i = 0; i < kDictBenchEntries; ++i)
            lookups.push_back(dictBenchKey(i * 3LL + 1, false));
    }
};

DictBenchData &dictBenchData()
{
    static DictBenchData data;
    return data;
}

void BM_DictionaryGetAt(benchmark::State &state)
{
    DictBenchData &data = dictBenchData();
    for (auto _ : state) {
        for (const std::wstring &key : data.lookups) {
            KtDbObjectId id;
            benchmark::DoNotOptimize(data.dict->getAt(key.c_str(), id));
            benchmark::DoNotOptimize(id);
        }
    }
    state.SetItemsProcessed(state.iterations() * kDictBenchEntries);
}

void BM_StdMapNoCaseFind(benchmark::State &state)
{
    DictBenchData &data = dictBenchData();
    std::map<std::wstring, KtDbObjectId, DictBenchNoCaseLess> map;
    for (int i = 0; i < kDictBenchEntries; ++i) {
        KtDbObjectId id;
        (void)data.dict->getAt(dictBenchKey(i, true).c_str(), id);
        map.emplace(dictBenchKey(i, true), id);
    }
    for (auto _ : state) {
        for (const std::wstring &key : data.lookups) {
            auto it = map.find(key);
            // No test against end(): the lookups are drawn from the same set of names as the map.
            benchmark::DoNotOptimize(it->second);
        }
    }
    state.SetItemsProcessed(state.iterations() * kDictBenchEntries);
}

} // namespace

BENCHMARK(BM_DictionaryGetAt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdMapNoCaseFind)->Unit(benchmark::kMillisecond);
