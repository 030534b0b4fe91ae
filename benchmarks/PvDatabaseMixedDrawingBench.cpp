// Loading and saving the mixed drawing (200,000 entities in the shares of a real plan), in each
// form the engine writes: text and binary DXF, DWG AC1015, AC1018 and AC1027. Each pass runs on
// the mixed drawing (argument 0) and on the LINE drawing of the DXF read benchmarks in the same
// form (argument 1), so that the ratio of the two tells what a real drawing costs beyond the
// cheapest entity; and each against the bare pass the other load benchmarks compare with: the
// group stream over the bytes of a DXF form, reading the bytes of a DWG form into memory, and
// writing as many bytes as a save wrote. Bytes are those of the file read or written, items the
// model-space entities.
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvMixedBenchDrawing.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *kMixedDrawingStems[] = {"mixed", "lines"};

/// Both drawings in every form, written once per run into a temporary folder removed at exit.
struct MixedDrawingFiles
{
    std::string dir;
    bool made[2] = {false, false};

    MixedDrawingFiles()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvmixedbenchXXXXXX";
        if (!::mkdtemp(&pattern[0]))
            return;
        dir = pattern;
        made[0] = mixedBenchWrite(dir);
        made[1] = linesBenchWrite(dir);
    }

    ~MixedDrawingFiles()
    {
        if (dir.empty())
            return;
        for (const char *stem : kMixedDrawingStems)
            for (const BenchDrawingForm &form : kBenchDrawingForms)
                std::remove(benchDrawingPath(dir, stem, form).c_str());
        for (const char *extra : {"/out.dxf", "/out.dwg"})
            std::remove((dir + extra).c_str());
        ::rmdir(dir.c_str());
    }
};

const MixedDrawingFiles &mixedDrawingFiles()
{
    static const MixedDrawingFiles files;
    return files;
}

std::unique_ptr<KtDbDatabase> mixedDrawingLoad(const BenchDrawingForm &form,
                                               const std::string &path)
{
    auto db = std::make_unique<KtDbDatabase>(false, true);
    const std::wstring wide = benchDrawingWide(path);
    Tavo::ErrorStatus es;
    if (form.dwg) {
        es = db->readDwgFile(wide.c_str(), 32, false, nullptr);
        if (es == Tavo::eOk)
            es = KtDbSystemInternals::getImpDatabase(db.get())->closeInput(true);
    } else {
        es = db->dxfIn(wide.c_str());
    }
    return es == Tavo::eOk ? std::move(db) : nullptr;
}

/// The form and drawing of a benchmark's arguments (form index, drawing index) and the file;
/// null form (the run skipped) when that drawing could not be made.
const BenchDrawingForm *mixedDrawingFile(benchmark::State &state, std::string &path)
{
    const MixedDrawingFiles &files = mixedDrawingFiles();
    const auto drawing = static_cast<std::size_t>(state.range(1));
    if (!files.made[drawing]) {
        state.SkipWithError(drawing == 0 ? "the mixed drawing was not made"
                                         : "the LINE drawing was not made (no corpus drawing?)");
        return nullptr;
    }
    const BenchDrawingForm &form = kBenchDrawingForms[state.range(0)];
    path = benchDrawingPath(files.dir, kMixedDrawingStems[drawing], form);
    state.SetLabel(std::string(kMixedDrawingStems[drawing]) + "-" + form.suffix);
    return &form;
}

void BM_MixedDrawingLoad(benchmark::State &state)
{
    std::string path;
    const BenchDrawingForm *form = mixedDrawingFile(state, path);
    if (!form)
        return;
    const long entities = benchTimeLoads(
            state, [&] { return mixedDrawingLoad(*form, path); }, "the drawing did not load");
    if (state.error_occurred())
        return;
    state.SetItemsProcessed(state.iterations() * entities);
    state.SetBytesProcessed(state.iterations() * benchFileSize(path));
}

// The bare pass over a form's bytes: the group stream's decoding of every group of a DXF form,
// the bytes of a DWG form read into memory.
void BM_MixedDrawingBareRead(benchmark::State &state)
{
    std::string path;
    const BenchDrawingForm *form = mixedDrawingFile(state, path);
    if (!form)
        return;
    const auto readAll = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    if (form->dwg) {
        for (auto _ : state) {
            const std::string bytes = readAll();
            benchmark::DoNotOptimize(bytes.data());
        }
    } else {
        const std::string bytes = readAll();
        KtDbDxfInputStreamImp stream;
        if (!dxfBenchOpenStream(stream, bytes)) {
            state.SkipWithError("the header does not pre-parse");
            return;
        }
        const KtDbDxfInputStreamImp::Mark start = stream.mark();
        for (auto _ : state)
            benchmark::DoNotOptimize(dxfBenchCountGroups(stream, start));
    }
    state.SetBytesProcessed(state.iterations() * benchFileSize(path));
}

// Saves of the drawing as its text DXF loads.
std::string mixedDrawingOutPath(const BenchDrawingForm &form)
{
    return mixedDrawingFiles().dir + (form.dwg ? "/out.dwg" : "/out.dxf");
}

Tavo::ErrorStatus mixedDrawingSave(KtDbDatabase &db, const BenchDrawingForm &form)
{
    return benchDrawingSaveAs(db, mixedDrawingOutPath(form), form);
}

std::unique_ptr<KtDbDatabase> mixedDrawingSource(benchmark::State &state,
                                                 const BenchDrawingForm *&form)
{
    std::string path;
    form = mixedDrawingFile(state, path);
    if (!form)
        return nullptr;
    const MixedDrawingFiles &files = mixedDrawingFiles();
    std::unique_ptr<KtDbDatabase> db = mixedDrawingLoad(
            kBenchDrawingForms[0],
            benchDrawingPath(files.dir, kMixedDrawingStems[state.range(1)], kBenchDrawingForms[0]));
    if (!db)
        state.SkipWithError("the drawing did not load");
    return db;
}

void BM_MixedDrawingSave(benchmark::State &state)
{
    const BenchDrawingForm *form = nullptr;
    std::unique_ptr<KtDbDatabase> db = mixedDrawingSource(state, form);
    if (!db)
        return;
    const long entities = benchModelSpaceEntities(*db);
    for (auto _ : state) {
        if (mixedDrawingSave(*db, *form) != Tavo::eOk) {
            state.SkipWithError("the drawing was not written");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * entities);
    state.SetBytesProcessed(state.iterations() * benchFileSize(mixedDrawingOutPath(*form)));
}

// The floor of a save: as many bytes as the save wrote, written to a file.
void BM_MixedDrawingBareWrite(benchmark::State &state)
{
    const BenchDrawingForm *form = nullptr;
    std::unique_ptr<KtDbDatabase> db = mixedDrawingSource(state, form);
    if (!db)
        return;
    const std::string out = mixedDrawingOutPath(*form);
    const std::vector<char> bytes(
            std::size_t(mixedDrawingSave(*db, *form) == Tavo::eOk ? benchFileSize(out) : 0), 'x');
    db.reset();
    if (bytes.empty()) {
        state.SkipWithError("the drawing was not written");
        return;
    }
    for (auto _ : state) {
        std::FILE *file = std::fopen(out.c_str(), "wb");
        const bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (file)
            std::fclose(file);
        if (!ok) {
            state.SkipWithError("the bytes were not written");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}

// Each form over the mixed drawing, then over the LINE drawing.
void mixedDrawingArgs(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"form", "lines"});
    for (int form = 0; form < int(std::size(kBenchDrawingForms)); ++form)
        for (int drawing = 0; drawing < 2; ++drawing)
            b->Args({form, drawing});
}

} // namespace

BENCHMARK(BM_MixedDrawingLoad)
        ->Apply(mixedDrawingArgs)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
BENCHMARK(BM_MixedDrawingBareRead)->Apply(mixedDrawingArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedDrawingSave)
        ->Apply(mixedDrawingArgs)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
BENCHMARK(BM_MixedDrawingBareWrite)->Apply(mixedDrawingArgs)->Unit(benchmark::kMillisecond);
