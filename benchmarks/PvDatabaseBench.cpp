// The database's interface string against std::wstring, on names of 8 and 40 characters:
// construction, appending and the wide form of a narrow name. Each pair is registered next to
// each other so that the two run under the same machine state.
#include "KtString.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::wstring benchWideName(std::size_t length)
{
    std::wstring name;
    for (std::size_t i = 0; i < length; ++i)
        name.push_back(static_cast<wchar_t>(L'A' + i % 26));
    return name;
}

std::string benchNarrowName(std::size_t length)
{
    std::string name;
    for (std::size_t i = 0; i < length; ++i)
        name.push_back(static_cast<char>('a' + i % 26));
    return name;
}

// ---- Construction from wide text ---------------------------------------------------------------

void BM_KtStringConstruct(benchmark::State &state)
{
    const std::wstring name = benchWideName(std::size_t(state.range(0)));
    for (auto _ : state) {
        KtString s(name.c_str());
        benchmark::DoNotOptimize(&s);
    }
}

void BM_StdWStringConstruct(benchmark::State &state)
{
    const std::wstring name = benchWideName(std::size_t(state.range(0)));
    for (auto _ : state) {
        std::wstring s(name.c_str());
        benchmark::DoNotOptimize(s.data());
    }
}

// ---- Appending a name to a short prefix --------------------------------------------------------

void BM_KtStringAppend(benchmark::State &state)
{
    const std::wstring name = benchWideName(std::size_t(state.range(0)));
    for (auto _ : state) {
        KtString s(L"Lay");
        s.append(name.c_str());
        benchmark::DoNotOptimize(s.kwszPtr());
    }
}

void BM_StdWStringAppend(benchmark::State &state)
{
    const std::wstring name = benchWideName(std::size_t(state.range(0)));
    for (auto _ : state) {
        std::wstring s(L"Lay");
        s.append(name);
        benchmark::DoNotOptimize(s.data());
    }
}

// ---- Wide form of a narrow name (first request converts and caches) ----------------------------

void BM_KtStringKwszPtr(benchmark::State &state)
{
    const std::string name = benchNarrowName(std::size_t(state.range(0)));
    for (auto _ : state) {
        KtString s(name.c_str());
        benchmark::DoNotOptimize(s.kwszPtr());
    }
}

void BM_StdWStringWiden(benchmark::State &state)
{
    const std::string name = benchNarrowName(std::size_t(state.range(0)));
    for (auto _ : state) {
        const std::string s(name.c_str());
        std::wstring w(s.begin(), s.end());
        benchmark::DoNotOptimize(w.c_str());
    }
}

} // namespace

BENCHMARK(BM_KtStringConstruct)->Arg(8)->Arg(40);
BENCHMARK(BM_StdWStringConstruct)->Arg(8)->Arg(40);
BENCHMARK(BM_KtStringAppend)->Arg(8)->Arg(40);
BENCHMARK(BM_StdWStringAppend)->Arg(8)->Arg(40);
BENCHMARK(BM_KtStringKwszPtr)->Arg(8)->Arg(40);
BENCHMARK(BM_StdWStringWiden)->Arg(8)->Arg(40);
