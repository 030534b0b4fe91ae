// Resolving the xrefs of a host drawing with 50 xref blocks whose drawings hold 10,000 LINE each:
// ktdbResolveCurrentXRefs (finding, reading and merging every drawing, linking its block and the
// post-processing), against reading the same 50 drawings alone as the resolve reads them
// (readDwgFile and every object read in). The drawings are written once per run into a
// temporary folder, where the host services find them. Items are xref entities.
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrefResolve.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvDbXrefBlocks.h"
#include "PvDbXrefTestHost.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kXrefBenchDrawings = 50;
constexpr int kXrefBenchLines = 10000;

std::wstring xrefBenchName(int i)
{
    return L"XR" + std::to_wstring(i);
}

/// The host services with the folder of the 50 drawings, installed for the whole run.
struct XrefBenchFiles
{
    std::unique_ptr<PvXrefTestHostScope> scope;
    std::vector<std::wstring> paths;
    bool made = false;

    XrefBenchFiles()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        ktdbRxInitDwgClasses();
        ktrxBuildClassHierarchy();
        scope = std::make_unique<PvXrefTestHostScope>();
        for (int i = 0; i < kXrefBenchDrawings; ++i) {
            const std::wstring path =
                    scope->host.writeDrawing(xrefBenchName(i) + L".dwg", [i](KtDbDatabase &db) {
                        (void)pvXrefAddLayer(db, L"WALL");
                        const KtDbObjectId model = pvXrefModelSpace(db);
                        KtDbBlockTableRecord *record = nullptr;
                        if (ktdbOpenObjectAs(model, record, KtDb::kForWrite) != Tavo::eOk)
                            return;
                        for (int k = 0; k < kXrefBenchLines; ++k) {
                            auto *line = new KtDbLine(KtGePoint3d(k, i, 0),
                                                      KtGePoint3d(k, i + 1 + k % 7, 0));
                            if (record->appendKtDbEntity(line) != Tavo::eOk) {
                                delete line;
                                break;
                            }
                            (void)line->close();
                        }
                        (void)record->close();
                    });
            if (path.empty())
                return;
            paths.push_back(path);
        }
        made = true;
    }
};

const XrefBenchFiles &xrefBenchFiles()
{
    static const XrefBenchFiles files;
    return files;
}

/// A host with one inserted xref block per drawing.
std::unique_ptr<KtDbDatabase> xrefBenchHost()
{
    auto host = std::make_unique<KtDbDatabase>(true, true);
    for (int i = 0; i < kXrefBenchDrawings; ++i) {
        const std::wstring name = xrefBenchName(i);
        if (pvXrefAddBlock(*host, name.c_str(), (name + L".dwg").c_str()).isNull())
            return nullptr;
    }
    return host;
}

void BM_XrefResolveHost(benchmark::State &state)
{
    const XrefBenchFiles &files = xrefBenchFiles();
    if (!files.made) {
        state.SkipWithError("the xref drawings could not be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<KtDbDatabase> host = xrefBenchHost();
        state.ResumeTiming();
        if (!host || ktdbResolveCurrentXRefs(host.get(), true, false) != Tavo::eOk) {
            state.SkipWithError("the host could not be resolved");
            return;
        }
        state.PauseTiming();
        // Every block shows its drawing: the last one read holds all its lines.
        const PvXrefBlockState last =
                pvXrefState(pvXrefBlock(*host, xrefBenchName(kXrefBenchDrawings - 1).c_str()));
        if (!last.resolved || last.entities != kXrefBenchLines) {
            state.SkipWithError("an xref block was left unresolved");
            return;
        }
        host.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kXrefBenchDrawings * kXrefBenchLines);
}

BENCHMARK(BM_XrefResolveHost)->Unit(benchmark::kMillisecond);

void BM_XrefDrawingsAlone(benchmark::State &state)
{
    const XrefBenchFiles &files = xrefBenchFiles();
    if (!files.made) {
        state.SkipWithError("the xref drawings could not be written");
        return;
    }
    for (auto _ : state) {
        std::vector<std::unique_ptr<KtDbDatabase>> loaded;
        for (const std::wstring &path : files.paths) {
            auto db = std::make_unique<KtDbDatabase>(false, false);
            if (db->readDwgFile(path.c_str(), 32, false, nullptr) != Tavo::eOk
                || KtDbSystemInternals::getImpDatabase(db.get())->closeInput(true) != Tavo::eOk) {
                state.SkipWithError("an xref drawing could not be read");
                return;
            }
            loaded.push_back(std::move(db));
        }
        state.PauseTiming();
        loaded.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kXrefBenchDrawings * kXrefBenchLines);
}

BENCHMARK(BM_XrefDrawingsAlone)->Unit(benchmark::kMillisecond);

} // namespace
