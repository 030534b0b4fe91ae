// The timed loop of a whole DXF load, shared by the load benchmarks.
#pragma once

#include "KtDbDatabase.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>

/// Loads the drawing at path into a new database each iteration, its deletion untimed, and
/// counts bytes per iteration; a load that fails ends the run with an error.
inline void pvDxfBenchLoadEach(benchmark::State &state, const wchar_t *path, std::size_t bytes)
{
    for (auto _ : state) {
        auto *db = new KtDbDatabase(false, true);
        const Tavo::ErrorStatus es = db->dxfIn(path);
        state.PauseTiming();
        delete db;
        state.ResumeTiming();
        if (es != Tavo::eOk) {
            state.SkipWithError("the drawing did not load");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(bytes));
}
