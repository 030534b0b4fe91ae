// Reading the LINEs of a corpus drawing into line entities through the DXF input filer, against
// reading the same groups through the filer and keeping nothing.
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Measures what building line entities adds to a walk over a DXF drawing's groups. The file is
// read into memory once, before timing, from the folder in the PV_CORPUS_DIR environment variable
// or else the compiled-in one. Both benchmarks go through the same run and walk functions and
// differ in one flag. A file that cannot be read gives an empty string, which the run function
// turns into a skipped benchmark.
std::string curveBenchDrawing()
{
    const char *dir = std::getenv("PV_CORPUS_DIR");
    const std::string path = std::string(dir ? dir : PV_CORPUS_DIR)
                             + "/dxf/ezdxf/examples__edgeminer__3_us_main.dxf";
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Walks every group of the drawing; with entities, each LINE goes into a new line. The
/// number of LINEs met.
long curveBenchWalk(const std::string &bytes, bool entities)
{
    // Database, stream set-up and header parse are inside the timed walk for both variants, so
    // they cancel out in the comparison.
    KtDbDatabase db(false, true);
    KtDbDxfInputStreamImp stream;
    stream.openBytes(bytes.data(), bytes.size());
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return -1;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    long lines = 0;
    resbuf rb{};
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        // A record starts at group 0 with its type name as text; other groups are passed over.
        if (rb.restype != 0 || !rb.resval.rstring)
            continue;
        if (std::wcscmp(rb.resval.rstring, L"EOF") == 0)
            break;
        if (std::wcscmp(rb.resval.rstring, L"LINE") != 0)
            continue;
        ++lines;
        if (!entities)
            continue;
        KtDbLine line;
        // The halt is on just while the line reads its own fields. Afterwards it is lifted and the
        // status cleared, because the outer loop ends on any status but eOk.
        filer.haltAtClassBoundries(true);
        benchmark::DoNotOptimize(line.dxfInFields(&filer));
        filer.haltAtClassBoundries(false);
        filer.resetFilerStatus();
    }
    return lines;
}

void curveBenchRun(benchmark::State &state, bool entities)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    const std::string bytes = curveBenchDrawing();
    if (bytes.empty()) {
        state.SkipWithError("corpus drawing missing");
        return;
    }
    long lines = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(lines = curveBenchWalk(bytes, entities));
    // A failed set-up shows here as -1.
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_DxfLinesIntoEntities(benchmark::State &state)
{
    curveBenchRun(state, true);
}

void BM_DxfLineGroupsOnly(benchmark::State &state)
{
    curveBenchRun(state, false);
}

} // namespace

BENCHMARK(BM_DxfLinesIntoEntities)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfLineGroupsOnly)->Unit(benchmark::kMillisecond);
