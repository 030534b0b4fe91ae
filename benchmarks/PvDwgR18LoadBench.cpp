// 2004 drawings: opening one of 200,000 LINE written by saveAs as "AC1018" (readDwgFile and
// closeInput, every object read; items are entities), and expanding the object pages of the
// corpus's example_2004.dwg through the container (page checks and decompression) against a
// memcpy of the same expanded bytes.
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
#include "PvDwgR18FileController.h"
#include "PvFlatMemBuf.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kR18BenchLines = 200000;

struct R18BenchFile
{
    std::string path;
    bool made = false;

    R18BenchFile()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        ktdbRxInitDwgClasses();
        (void)KtDbDatabase::rxInit();
        ktrxBuildClassHierarchy();
        const char *dir = std::getenv("TMPDIR");
        path = std::string(dir && *dir ? dir : "/tmp") + "/pvdwgr18bench_"
               + std::to_string(getpid()) + ".dwg";
        KtDbDatabase db(true, true);
        KtDbBlockTable *table = nullptr;
        if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return;
        KtDbBlockTableRecord *model = nullptr;
        const Tavo::ErrorStatus es = table->getAt(L"*Model_Space", model, KtDb::kForWrite);
        (void)table->close();
        if (es != Tavo::eOk)
            return;
        for (int i = 0; i < kR18BenchLines; ++i) {
            auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1 + i % 7, 0));
            if (model->appendKtDbEntity(line) != Tavo::eOk) {
                delete line;
                (void)model->close();
                return;
            }
            (void)line->close();
        }
        (void)model->close();
        const std::wstring wide(path.begin(), path.end());
        made = db.saveAs(wide.c_str(), false, KtDb::kDwgAC1018) == Tavo::eOk;
    }

    ~R18BenchFile() { std::remove(path.c_str()); }
};

void BM_R18DwgInDatabaseLines(benchmark::State &state)
{
    static const R18BenchFile file;
    if (!file.made) {
        state.SkipWithError("the drawing could not be written");
        return;
    }
    const std::wstring wide(file.path.begin(), file.path.end());
    for (auto _ : state) {
        auto *db = new KtDbDatabase(false, true);
        Tavo::ErrorStatus es = db->readDwgFile(wide.c_str(), 32, false, nullptr);
        if (es == Tavo::eOk)
            es = KtDbSystemInternals::getImpDatabase(db)->closeInput(true);
        state.PauseTiming();
        delete db;
        state.ResumeTiming();
        if (es != Tavo::eOk) {
            state.SkipWithError("the drawing did not load");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kR18BenchLines);
}

BENCHMARK(BM_R18DwgInDatabaseLines)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string r18BenchExample()
{
    const char *dir = std::getenv("PV_CORPUS_DIR");
    std::ifstream in(std::string(dir ? dir : PV_CORPUS_DIR)
                             + "/dwg/libredwg/test__test-data__example_2004.dwg",
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_R18ExampleObjectPages(benchmark::State &state)
{
    const std::string bytes = r18BenchExample();
    if (bytes.empty()) {
        state.SkipWithError("no corpus drawing");
        return;
    }
    PvFlatMemBuf file;
    file.writeBytes(bytes.data(), std::uint32_t(bytes.size()));
    std::uint64_t expanded = 0;
    for (auto _ : state) {
        PvDwgR18FileController container;
        container.setRawStream(&file);
        if (!container.loadHeaderPage()) {
            state.SkipWithError("not a 2004 drawing");
            return;
        }
        container.loadPagesMap();
        container.loadSectionsMap();
        PvDwgR18FileSection *objects = container.section(PvSectionMap::kObjects);
        expanded = objects ? objects->length() : 0;
        benchmark::DoNotOptimize(objects);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * expanded));
}

BENCHMARK(BM_R18ExampleObjectPages);

// The bare alternative: the same number of expanded bytes copied.
void BM_R18ExampleObjectsMemcpy(benchmark::State &state)
{
    const std::vector<unsigned char> from(364646, 0x5A);
    std::vector<unsigned char> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * from.size()));
}

BENCHMARK(BM_R18ExampleObjectsMemcpy);

} // namespace
