// One status-line DIESEL expression, as the status bar evaluates it on every refresh, against a
// bare copy-and-replace of the same text.
#include "TavoDSLUtil.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <benchmark/benchmark.h>
#include <cwchar>
#include <string>

namespace {

// With the values benchGetVar answers, the layer gives Walls, the snapmode of 1 takes the true
// branch and gives SNAP, and the viewsize of 25.0 is formatted by rtos.
const wchar_t kStatusLine[] = L"$(getvar,clayer) $(if,$(getvar,snapmode),SNAP) "
                              L"$(rtos,$(getvar,viewsize))";
// The same three kinds of result from constants alone: the bitwise and of 1 and 3 is 1, so the
// condition holds, and 12.5 times 2 is again 25.
const wchar_t kStatusLineNoVars[] = L"Walls $(if,$(and,1,3),SNAP) $(rtos,$(*,12.5,2))";

// The variables a status line reads, answered as the table would.
int benchGetVar(const wchar_t *name, resbuf &value)
{
    if (std::wcscmp(name, L"clayer") == 0) {
        value.restype = RTSTR;
        // Cleared before the call, because ktutNewString takes the pointer by reference.
        value.resval.rstring = nullptr;
        return ktutNewString(L"Walls", value.resval.rstring) == Tavo::eOk ? RTNORM : RTERROR;
    }
    // The integer type serves snapmode, LUNITS and LUPREC, and viewsize overrides it below. An
    // unknown name leaves it set too, so only the return code tells whether value holds an answer.
    value.restype = RTSHORT;
    if (std::wcscmp(name, L"snapmode") == 0) {
        value.resval.rint = 1;
        return RTNORM;
    }
    if (std::wcscmp(name, L"viewsize") == 0) {
        value.restype = RTREAL;
        value.resval.rreal = 25.0;
        return RTNORM;
    }
    if (std::wcscmp(name, L"LUNITS") == 0 || std::wcscmp(name, L"LUPREC") == 0) {
        // The third letter tells the two names apart: N in LUNITS gives 2, P in LUPREC gives 4.
        value.resval.rint = name[2] == L'N' ? 2 : 4;
        return RTNORM;
    }
    return RTERROR;
}

void evaluateStatusLine(benchmark::State &state, const wchar_t *text)
{
    // The hooks are reached by reference and outlive this call, so the setting stays in force for
    // the whole loop and has to be undone after it.
    TavoDSLUtil::tavoDSLHostHooks().getVar = &benchGetVar;
    const KtString input(text);
    for (auto _ : state) {
        // A new output string in each pass keeps its construction and release inside the measured
        // time.
        KtString out;
        benchmark::DoNotOptimize(TavoDSLUtil::EvaluteDSLsInString(input, out));
        benchmark::DoNotOptimize(out.kwszPtr());
    }
    // Assigning default hooks drops benchGetVar, so later benchmarks do not inherit these answers.
    TavoDSLUtil::tavoDSLHostHooks() = TavoDSLUtil::TavoDSLHostHooks();
}

void BM_DieselStatusLine(benchmark::State &state)
{
    evaluateStatusLine(state, kStatusLine);
}

void BM_DieselStatusLineWithoutVariables(benchmark::State &state)
{
    evaluateStatusLine(state, kStatusLineNoVars);
}

// The floor: copy the text and replace its three expressions by fixed results.
void BM_StatusLineCopyReplace(benchmark::State &state)
{
    const std::wstring input = kStatusLine;
    for (auto _ : state) {
        std::wstring out = input;
        // The rtos expression ends the text, so npos as the length takes in all that is left of
        // it.
        out.replace(out.find(L"$(rtos"), std::wstring::npos, L"25.0000");
        out.replace(out.find(L"$(if"), out.find(L") ") + 1 - out.find(L"$(if"), L"SNAP");
        out.replace(0, out.find(L' '), L"Walls");
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

BENCHMARK(BM_DieselStatusLine)->Iterations(100000);
BENCHMARK(BM_DieselStatusLineWithoutVariables)->Iterations(100000);
BENCHMARK(BM_StatusLineCopyReplace)->Iterations(100000);
