// Finding every system variable by name through the table's map, against a std::unordered_map
// keyed by std::wstring.
#include "PvSysvarAccess.h"

#include <benchmark/benchmark.h>
#include <cwctype>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The names in the table's case (mixed false), or every second one in lower case (mixed true).
std::vector<std::wstring> sysvarBenchNames(bool mixed)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < sysvarStorageCount; ++i) {
        std::wstring name = sysvarStorage[i].name;
        if (mixed && i % 2)
            for (wchar_t &c : name)
                if (c >= L'A' && c <= L'Z')
                    c = static_cast<wchar_t>(c - L'A' + L'a');
        names.push_back(name);
    }
    return names;
}

void findThroughTheSysvarMap(benchmark::State &state)
{
    (void)InitializeTavoSysVars();
    const std::vector<std::wstring> names = sysvarBenchNames(state.range(0) != 0);
    for (auto _ : state)
        for (const std::wstring &name : names)
            benchmark::DoNotOptimize(tavoFindSysvarData(name.c_str()));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
    UninitializeTavoSysVars();
}

// The same work with a standard map: the name upper-cased into a std::wstring, then found.
void findThroughAStdUnorderedMap(benchmark::State &state)
{
    std::unordered_map<std::wstring, PvSysvarLink *> map(193);
    for (int i = 0; i < sysvarStorageCount; ++i)
        map[sysvarStorage[i].name] = &sysvarStorage[i];
    const std::vector<std::wstring> names = sysvarBenchNames(state.range(0) != 0);
    for (auto _ : state)
        for (const std::wstring &name : names) {
            std::wstring key = name;
            for (wchar_t &c : key)
                c = static_cast<wchar_t>(std::towupper(c));
            const auto it = map.find(key);
            benchmark::DoNotOptimize(it == map.end() ? nullptr : it->second);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}

} // namespace

// Argument 0: names in the table's case; 1: every second name in lower case.
BENCHMARK(findThroughTheSysvarMap)->Arg(0)->Arg(1);
BENCHMARK(findThroughAStdUnorderedMap)->Arg(0)->Arg(1);
