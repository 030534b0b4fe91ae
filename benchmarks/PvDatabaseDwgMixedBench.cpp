// Opening and saving the DWG benchmarks' drawing (200,000 entities of six kinds on 20 layers,
// 8 blocks): readDwgFile and closeInput of it as saved in each version from AC1015 to AC1027;
// saveAs AC1015 and AC1027 and dxfOut (text at 16 decimals, binary) of the loaded drawing. Each
// against the bare cost of its bytes: reading the file into memory, and writing as many bytes to
// a file. Items are entities, bytes those of the file read or written.
#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvDwgBenchDrawing.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string dwgMixedBenchPath(const std::string &name)
{
    const char *dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/pvdwgmixedbench_" + std::to_string(getpid())
           + "_" + name;
}

/// The drawing saved once per run in every version, removed at exit.
struct DwgMixedBenchFiles
{
    std::map<int, std::string> paths;

    DwgMixedBenchFiles()
    {
        dwgBenchStartRuntime();
        KtDbDatabase db(true, true);
        if (!dwgBenchFill(db))
            return;
        for (const KtDb::KtDbDwgVersion version : kDwgBenchVersions) {
            const std::string path =
                    dwgMixedBenchPath(std::string(dwgBenchVersionName(version)) + ".dwg");
            if (db.saveAs(benchDrawingWide(path).c_str(), false, version) == Tavo::eOk)
                paths[version] = path;
        }
    }

    ~DwgMixedBenchFiles()
    {
        for (const auto &entry : paths)
            std::remove(entry.second.c_str());
    }
};

const DwgMixedBenchFiles &dwgMixedBenchFiles()
{
    static const DwgMixedBenchFiles files;
    return files;
}

KtDbDatabase *dwgMixedBenchLoad(const std::string &path)
{
    auto db = std::make_unique<KtDbDatabase>(false, true);
    Tavo::ErrorStatus es = db->readDwgFile(benchDrawingWide(path).c_str(), 32, false, nullptr);
    if (es == Tavo::eOk)
        es = KtDbSystemInternals::getImpDatabase(db.get())->closeInput(true);
    return es == Tavo::eOk ? db.release() : nullptr;
}

// The drawing saved in the version of the benchmark's argument; null (the run skipped) when it
// could not be saved so.
const std::string *dwgMixedBenchFile(benchmark::State &state)
{
    const auto &files = dwgMixedBenchFiles().paths;
    const auto found = files.find(int(state.range(0)));
    if (found == files.end()) {
        state.SkipWithError("the drawing could not be saved in this version");
        return nullptr;
    }
    return &found->second;
}

void BM_DwgMixedLoad(benchmark::State &state)
{
    const std::string *path = dwgMixedBenchFile(state);
    if (!path)
        return;
    for (auto _ : state) {
        KtDbDatabase *db = dwgMixedBenchLoad(*path);
        state.PauseTiming();
        delete db;
        state.ResumeTiming();
        if (!db) {
            state.SkipWithError("the drawing did not load");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kDwgBenchEntities);
    state.SetBytesProcessed(state.iterations() * benchFileSize(*path));
}

// The floor of a load: the file's bytes read into memory.
void BM_DwgMixedReadBytes(benchmark::State &state)
{
    const std::string *path = dwgMixedBenchFile(state);
    if (!path)
        return;
    for (auto _ : state) {
        std::ifstream in(*path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * kDwgBenchEntities);
    state.SetBytesProcessed(state.iterations() * benchFileSize(*path));
}

// Saves: range 0 is a version for saveAs, or 16 (text) or -1 (binary) for dxfOut.
constexpr int kDwgMixedDxfText = 16;
constexpr int kDwgMixedDxfBinary = -1;

std::string dwgMixedBenchOutPath(int format)
{
    return dwgMixedBenchPath(
            "out_" + std::to_string(format)
            + (format == kDwgMixedDxfText || format == kDwgMixedDxfBinary ? ".dxf" : ".dwg"));
}

void BM_DwgMixedSave(benchmark::State &state)
{
    const auto &files = dwgMixedBenchFiles().paths;
    const auto found = files.find(KtDb::kDwgAC1015);
    std::unique_ptr<KtDbDatabase> db(found == files.end() ? nullptr
                                                          : dwgMixedBenchLoad(found->second));
    if (!db) {
        state.SkipWithError("the drawing did not load");
        return;
    }
    const int format = int(state.range(0));
    const std::string out = dwgMixedBenchOutPath(format);
    for (auto _ : state) {
        const Tavo::ErrorStatus es =
                format == kDwgMixedDxfText || format == kDwgMixedDxfBinary
                        ? db->dxfOut(benchDrawingWide(out).c_str(), format)
                        : db->saveAs(benchDrawingWide(out).c_str(), false,
                                     static_cast<KtDb::KtDbDwgVersion>(format));
        if (es != Tavo::eOk) {
            state.SkipWithError("the drawing was not written");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kDwgBenchEntities);
    state.SetBytesProcessed(state.iterations() * benchFileSize(out));
    std::remove(out.c_str());
}

// The floor of a save: as many bytes as the save wrote, written to a file.
void BM_DwgMixedWriteBytes(benchmark::State &state)
{
    const auto &files = dwgMixedBenchFiles().paths;
    const auto found = files.find(KtDb::kDwgAC1015);
    std::unique_ptr<KtDbDatabase> db(found == files.end() ? nullptr
                                                          : dwgMixedBenchLoad(found->second));
    const int format = int(state.range(0));
    const std::string out = dwgMixedBenchOutPath(format);
    const Tavo::ErrorStatus es = !db ? Tavo::eNullPtr
                                 : format == kDwgMixedDxfText || format == kDwgMixedDxfBinary
                                         ? db->dxfOut(benchDrawingWide(out).c_str(), format)
                                         : db->saveAs(benchDrawingWide(out).c_str(), false,
                                                      static_cast<KtDb::KtDbDwgVersion>(format));
    const std::vector<char> bytes(std::size_t(es == Tavo::eOk ? benchFileSize(out) : 0), 'x');
    if (bytes.empty()) {
        state.SkipWithError("the drawing was not written");
        return;
    }
    for (auto _ : state) {
        std::FILE *file = std::fopen(out.c_str(), "wb");
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            if (file)
                std::fclose(file);
            state.SkipWithError("the bytes were not written");
            break;
        }
        std::fclose(file);
    }
    state.SetItemsProcessed(state.iterations() * kDwgBenchEntities);
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
    std::remove(out.c_str());
}

void dwgMixedBenchVersions(benchmark::internal::Benchmark *b)
{
    for (const KtDb::KtDbDwgVersion version : kDwgBenchVersions)
        b->Arg(version);
}

void dwgMixedBenchSaves(benchmark::internal::Benchmark *b)
{
    b->Arg(KtDb::kDwgAC1015)->Arg(KtDb::kDwgAC1027)->Arg(kDwgMixedDxfText)->Arg(kDwgMixedDxfBinary);
}

} // namespace

BENCHMARK(BM_DwgMixedLoad)
        ->Apply(dwgMixedBenchVersions)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
BENCHMARK(BM_DwgMixedReadBytes)->Apply(dwgMixedBenchVersions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DwgMixedSave)->Apply(dwgMixedBenchSaves)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DwgMixedWriteBytes)->Apply(dwgMixedBenchSaves)->Unit(benchmark::kMillisecond);
