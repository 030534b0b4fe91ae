// The whole DWG load and its timed loop, shared by the DWG load benchmarks.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

/// Reads the DWG file at path into db with every object: readDwgFile, then closeInput.
inline Tavo::ErrorStatus pvDwgBenchReadWhole(KtDbDatabase &db, const std::wstring &path)
{
    Tavo::ErrorStatus es = db.readDwgFile(path.c_str(), 32, false, nullptr);
    if (es == Tavo::eOk)
        es = KtDbSystemInternals::getImpDatabase(&db)->closeInput(true);
    return es;
}

/// The file at path reads whole into a database of its own.
inline bool pvDwgBenchOpens(const std::wstring &path)
{
    KtDbDatabase db(false, true);
    return pvDwgBenchReadWhole(db, path) == Tavo::eOk;
}

/// Reads the drawing at path whole into a new database each iteration, its deletion untimed, and
/// counts items per iteration; a load that fails ends the run with an error.
inline void pvDwgBenchLoadEach(benchmark::State &state, const std::wstring &path,
                               std::int64_t items)
{
    for (auto _ : state) {
        auto *db = new KtDbDatabase(false, true);
        const Tavo::ErrorStatus es = pvDwgBenchReadWhole(*db, path);
        state.PauseTiming();
        delete db;
        state.ResumeTiming();
        if (es != Tavo::eOk) {
            state.SkipWithError("the drawing did not load");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * items);
}
