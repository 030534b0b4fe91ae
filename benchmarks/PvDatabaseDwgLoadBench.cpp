// Opening a drawing of 200,000 LINE written by saveAs as "AC1015", "AC1018" (the 2004 container)
// and "AC1021" (the 2007 container): readDwgFile and closeInput (every object read), against a
// bare pass that reads the file, walks the object map and reads the size of each object record,
// keeping nothing else. Items are entities. A version that cannot be saved yet is skipped.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvDwgBenchDrawing.h"
#include "PvDwgLineBenchDrawing.h"
#include "PvDwgLoadBenchLoop.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// The drawing, written once per run beside the other temporary files and removed at exit.
struct DwgLoadBenchFile
{
    std::string path;
    bool made = false;

    explicit DwgLoadBenchFile(KtDb::KtDbDwgVersion version)
    {
        dwgBenchStartRuntime();
        const char *dir = std::getenv("TMPDIR");
        path = std::string(dir && *dir ? dir : "/tmp") + "/pvdwgloadbench_"
               + std::to_string(getpid()) + "_" + std::to_string(int(version)) + ".dwg";
        KtDbDatabase db(true, true);
        if (!dwgLineBenchFill(db))
            return;
        const std::wstring wide(path.begin(), path.end());
        // A version whose writer is not finished may save a file that does not open.
        made = db.saveAs(wide.c_str(), false, version) == Tavo::eOk && pvDwgBenchOpens(wide);
    }

    ~DwgLoadBenchFile() { std::remove(path.c_str()); }
};

const DwgLoadBenchFile &dwgLoadBenchFile(KtDb::KtDbDwgVersion version = KtDb::kDwgAC1015)
{
    static const DwgLoadBenchFile r2000(KtDb::kDwgAC1015);
    if (version == KtDb::kDwgAC1015)
        return r2000;
    if (version == KtDb::kDwgAC1018) {
        static const DwgLoadBenchFile r2004(KtDb::kDwgAC1018);
        return r2004;
    }
    static const DwgLoadBenchFile r2007(KtDb::kDwgAC1021);
    return r2007;
}

void BM_DwgInDatabaseLines(benchmark::State &state)
{
    const DwgLoadBenchFile &file =
            dwgLoadBenchFile(static_cast<KtDb::KtDbDwgVersion>(state.range(0)));
    if (!file.made) {
        state.SkipWithError("the drawing could not be saved and reopened in this version");
        return;
    }
    pvDwgBenchLoadEach(state, std::wstring(file.path.begin(), file.path.end()), kDwgLoadBenchLines);
}

BENCHMARK(BM_DwgInDatabaseLines)
        ->Arg(KtDb::kDwgAC1015)
        ->Arg(KtDb::kDwgAC1018)
        ->Arg(KtDb::kDwgAC1021)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);

// The bare pass: the object map's pairs summed per page, each record's MS size read.
void BM_DwgObjectMapWalk(benchmark::State &state)
{
    const DwgLoadBenchFile &file = dwgLoadBenchFile();
    if (!file.made) {
        state.SkipWithError("the drawing could not be written");
        return;
    }
    for (auto _ : state) {
        std::ifstream in(file.path, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        auto rl = [&](std::size_t at) {
            return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8
                   | std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
        };
        std::size_t at = rl(0x19 + 2 * 9 + 1);
        std::uint64_t objects = 0;
        std::uint64_t total = 0;
        while (at + 2 <= bytes.size()) {
            const std::size_t size = std::size_t(bytes[at]) << 8 | bytes[at + 1];
            const std::size_t end = at + size;
            if (size <= 2 || end > bytes.size())
                break;
            std::size_t p = at + 2;
            std::int64_t location = 0;
            while (p < end) {
                while (bytes[p++] & 0x80) {
                }
                std::int64_t offset = 0;
                int shift = 0;
                for (;;) {
                    const unsigned char byte = bytes[p++];
                    if (byte & 0x80) {
                        offset |= std::int64_t(byte & 0x7F) << shift;
                        shift += 7;
                        continue;
                    }
                    offset |= std::int64_t(byte & 0x3F) << shift;
                    if (byte & 0x40)
                        offset = -offset;
                    break;
                }
                location += offset;
                const std::size_t record = static_cast<std::size_t>(location);
                total += std::uint32_t(bytes[record]) | std::uint32_t(bytes[record + 1]) << 8;
                ++objects;
            }
            at = end + 2;
        }
        benchmark::DoNotOptimize(total);
        if (objects < kDwgLoadBenchLines) {
            state.SkipWithError("the object map is short");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kDwgLoadBenchLines);
}

BENCHMARK(BM_DwgObjectMapWalk)->Unit(benchmark::kMillisecond);

} // namespace
