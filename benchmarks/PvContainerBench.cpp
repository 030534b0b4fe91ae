// The base layer's containers and wide string against the standard ones they stand in for:
// appending to PvVector and PvFlatMemBuf, comparing and searching CStdStr<wchar_t>. Each pair is
// registered next to each other so that the two run interleaved under the same machine state.
#include "PvFlatMemBuf.h"
#include "PvVector.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "CStdStr.h"

namespace {

// ---- PvVector<int>::append against std::vector<int>::push_back -------------------------------

void BM_PvVectorAppendOne(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        PvVector<int> v;
        for (int i = 0; i < count; ++i)
            v.append(&i, 1);
        benchmark::DoNotOptimize(v.asArrayPtr());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_StdVectorPushBack(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i)
            v.push_back(i);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// ---- 100 MB appended to a memory stream against a std::vector<char> ---------------------------

constexpr std::size_t kStreamBytes = std::size_t(100) << 20;

void BM_PvFlatMemBufAppend(benchmark::State &state)
{
    const auto chunk = std::size_t(state.range(0));
    const std::vector<char> bytes(chunk, 'x');
    for (auto _ : state) {
        PvFlatMemBuf buf;
        for (std::size_t done = 0; done < kStreamBytes; done += chunk)
            buf.writeBytes(bytes.data(), std::uint32_t(chunk));
        benchmark::DoNotOptimize(buf.buffer());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kStreamBytes));
}

void BM_StdVectorCharAppend(benchmark::State &state)
{
    const auto chunk = std::size_t(state.range(0));
    const std::vector<char> bytes(chunk, 'x');
    for (auto _ : state) {
        std::vector<char> buf;
        for (std::size_t done = 0; done < kStreamBytes; done += chunk)
            buf.insert(buf.end(), bytes.begin(), bytes.end());
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kStreamBytes));
}

// ---- CStdStr<wchar_t> against std::wstring ---------------------------------------------------

// Path-like texts of the given length that differ only in their last character, the case a
// sorted list of layer or block names meets most.
template <class Str> std::vector<Str> texts(int length)
{
    std::vector<Str> out;
    for (int i = 0; i < 64; ++i) {
        std::wstring text(std::size_t(length), L'a');
        text.back() = wchar_t(L'a' + i % 26);
        out.emplace_back(text.c_str());
    }
    return out;
}

template <class Str> void compareAll(benchmark::State &state)
{
    const std::vector<Str> all = texts<Str>(int(state.range(0)));
    for (auto _ : state) {
        int less = 0;
        for (const Str &a : all)
            for (const Str &b : all)
                less += a < b;
        benchmark::DoNotOptimize(less);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(all.size() * all.size()));
}

void BM_CStdStrCompare(benchmark::State &state)
{
    compareAll<CStdStrW>(state);
}

void BM_WStringCompare(benchmark::State &state)
{
    compareAll<std::wstring>(state);
}

template <class Str> void equalAll(benchmark::State &state)
{
    const std::vector<Str> all = texts<Str>(int(state.range(0)));
    for (auto _ : state) {
        int equal = 0;
        for (const Str &a : all)
            for (const Str &b : all)
                equal += a == b;
        benchmark::DoNotOptimize(equal);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(all.size() * all.size()));
}

void BM_CStdStrEqual(benchmark::State &state)
{
    equalAll<CStdStrW>(state);
}

void BM_WStringEqual(benchmark::State &state)
{
    equalAll<std::wstring>(state);
}

// A needle near the end of a text whose prefix matches the needle's first characters often,
// so that a naive search compares at every position.
template <class Str> void findNeedle(benchmark::State &state)
{
    const auto length = std::size_t(state.range(0));
    std::wstring hay;
    while (hay.size() < length)
        hay += L"ENTITIES;SECTION;";
    hay += L"ENDSEC";
    const Str text(hay.c_str());
    const wchar_t *needle = L"ENDSEC";
    for (auto _ : state) {
        auto at = text.find(needle);
        benchmark::DoNotOptimize(at);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(hay.size() * sizeof(wchar_t)));
}

void BM_CStdStrFind(benchmark::State &state)
{
    findNeedle<CStdStrW>(state);
}

void BM_WStringFind(benchmark::State &state)
{
    findNeedle<std::wstring>(state);
}

// Building a text by appending, which takes every block from the heap.
template <class Str> void appendChars(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        Str text;
        for (int i = 0; i < count; ++i)
            text += wchar_t(L'a' + i % 26);
        benchmark::DoNotOptimize(text.c_str());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_CStdStrAppend(benchmark::State &state)
{
    appendChars<CStdStrW>(state);
}

void BM_WStringAppend(benchmark::State &state)
{
    appendChars<std::wstring>(state);
}

} // namespace

BENCHMARK(BM_PvVectorAppendOne)->Arg(10000);
BENCHMARK(BM_StdVectorPushBack)->Arg(10000);
BENCHMARK(BM_PvVectorAppendOne)->Arg(300000);
BENCHMARK(BM_StdVectorPushBack)->Arg(300000);
BENCHMARK(BM_PvFlatMemBufAppend)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdVectorCharAppend)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PvFlatMemBufAppend)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdVectorCharAppend)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CStdStrCompare)->Arg(8);
BENCHMARK(BM_WStringCompare)->Arg(8);
BENCHMARK(BM_CStdStrCompare)->Arg(64);
BENCHMARK(BM_WStringCompare)->Arg(64);
BENCHMARK(BM_CStdStrEqual)->Arg(64);
BENCHMARK(BM_WStringEqual)->Arg(64);
BENCHMARK(BM_CStdStrFind)->Arg(1000);
BENCHMARK(BM_WStringFind)->Arg(1000);
BENCHMARK(BM_CStdStrFind)->Arg(100000);
BENCHMARK(BM_WStringFind)->Arg(100000);
BENCHMARK(BM_CStdStrAppend)->Arg(1000);
BENCHMARK(BM_WStringAppend)->Arg(1000);
