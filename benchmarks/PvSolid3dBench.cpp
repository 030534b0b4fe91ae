// DXF load and save of a drawing of 1,000 3D solids, copies of the five bodies of the corpus's
// examples__acistools__3dsolids.dxf, mixed with as many lines, circles and texts as a drawing
// that holds solids has, against the bare pass of the DXF reader's group stream over the same
// bytes, which decodes every group and makes no object. Read the ratios from medians of
// repeated runs (--benchmark_repetitions=5). The solids' bodies go through the modeler module;
// without it they load as placeholders.
#include "KtDb3dSolid.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbText.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDxfBenchDrawing.h"
#include "PvDxfLoadBenchLoop.h"
#include "PvSpaModelerMgr.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Prepares one drawing per process and times three passes over it: the bare group walk, the DXF
// load and the DXF save. The static file object is built on the first request, ahead of the timed
// loops, and keeps both the path on disk and the bytes in memory. An empty path or empty text
// marks a failed setup, and a benchmark that meets it skips with an error. All three report the
// same counters and the same byte count, so their rates can be set side by side.
constexpr int kSolidBenchCount = 1000;
// Ordinary entities per solid.
constexpr int kSolidBenchLinesEach = 4;
constexpr int kSolidBenchCirclesEach = 2;
// With 4 lines, 2 circles and 1 text for each of 1,000 solids, 7,000 plain entities join the
// solids.
constexpr int kSolidBenchTextsEach = 1;

void solidBenchStart()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    (void)KtDbDatabase::rxInit();
    // Comes last because the hierarchy is built from the classes that the calls above register.
    ktrxBuildClassHierarchy();
}

std::wstring solidBenchPath(const char *tag)
{
    // The process id keeps two runs at the same time from writing one file, and the tag keeps the
    // save's output apart from the drawing that is loaded. Process 4242 with the tag "load" gets
    // pv-solid3d-bench-load-4242.dxf.
    return (std::filesystem::temp_directory_path()
            / (std::string("pv-solid3d-bench-") + tag + "-" + std::to_string(::getpid()) + ".dxf"))
            .wstring();
}

/// The 3D solids of model space, as clones the caller owns.
std::vector<KtDbEntity *> solidBenchSolids(KtDbDatabase &db)
{
    // An entity whose clone fails is left out, so the result can be shorter than the number of
    // solids.
    std::vector<KtDbEntity *> solids;
    (void)benchForEachEntity(db, [&](KtDbEntity *entity) {
        if (KtDb3dSolid::cast(entity))
            if (auto *copy = KtDbEntity::cast(entity->clone()))
                solids.push_back(copy);
    });
    return solids;
}

/// The drawing, saved once as DXF 2010, and its bytes.
struct SolidBenchFile
{
    std::wstring path;
    std::string text;
    int solids = 0;
    int entities = 0;
    // Reported as a counter, because times taken with placeholder solids do not compare with times
    // taken with real bodies.
    bool modeler = false;

    SolidBenchFile() : path(solidBenchPath("load"))
    {
        solidBenchStart();
        modeler = getSpaModelerMgr() && getSpaModelerMgr()->getTavoSpaModeler();
        const char *env = std::getenv("PV_CORPUS_DIR");
        // The environment variable wins over the directory compiled in through the macro of the
        // same name.
        const std::string corpus = std::string(env ? env : PV_CORPUS_DIR)
                                   + "/dxf/ezdxf/examples__acistools__3dsolids.dxf";
        KtDbDatabase db(false, true);
        if (!std::ifstream(corpus).good()
            || db.dxfIn(std::filesystem::path(corpus).wstring().c_str()) != Tavo::eOk) {
            path.clear();
            return;
        }
        std::vector<KtDbEntity *> bodies = solidBenchSolids(db);
        KtDbBlockTableRecord *model = benchModelSpace(db, KtDb::kForWrite);
        // An empty list has to stop here, since the copy loop below takes an index modulo its
        // size.
        if (bodies.empty() || !model) {
            for (KtDbEntity *body : bodies)
                delete body;
            path.clear();
            return;
        }
        // The originals are already in model space and count towards the total. Five bodies leave
        // 995 copies to append, and i % 5 deals them out evenly, 199 of each.
        solids = static_cast<int>(bodies.size());
        for (int i = 0; solids < kSolidBenchCount; ++i) {
            auto *copy = KtDbEntity::cast(bodies[i % bodies.size()]->clone());
            // Until the append succeeds the copy is still owned here, so a failure deletes it.
            // After a successful append it is only closed. Leaving the loop early keeps the count
            // below 1,000, which the check before the save turns into a failed setup.
            if (!copy || model->appendKtDbEntity(copy) != Tavo::eOk) {
                delete copy;
                break;
            }
            (void)copy->close();
            ++solids;
        }
        // What else a drawing of solids holds: construction lines, holes and labels.
        for (int i = 0; i < kSolidBenchCount; ++i) {
            // Places the groups in rows of 40, 50 units apart. For i = 45, x is 5 * 50 = 250 and y
            // is 1 * 50 = 50, as i / 40 is an integer division.
            const double x = (i % 40) * 50.0;
            const double y = (i / 40) * 50.0;
            for (int k = 0; k < kSolidBenchLinesEach; ++k) {
                auto *line =
                        new KtDbLine(KtGePoint3d(x, y + k, 0.0), KtGePoint3d(x + 40.0, y + k, 0.0));
                if (model->appendKtDbEntity(line) == Tavo::eOk)
                    (void)line->close();
                else
                    delete line;
            }
            for (int k = 0; k < kSolidBenchCirclesEach; ++k) {
                auto *circle = new KtDbCircle(KtGePoint3d(x + 10.0 * k, y, 0.0),
                                              KtGeVector3d::kZAxis, 2.5);
                if (model->appendKtDbEntity(circle) == Tavo::eOk)
                    (void)circle->close();
                else
                    delete circle;
            }
            for (int k = 0; k < kSolidBenchTextsEach; ++k) {
                auto *label = new KtDbText(KtGePoint3d(x, y - 5.0, 0.0),
                                           (L"Part " + std::to_wstring(i)).c_str());
                if (model->appendKtDbEntity(label) == Tavo::eOk)
                    (void)label->close();
                else
                    delete label;
            }
        }
        (void)model->close();
        for (KtDbEntity *body : bodies)
            delete body;
        if (solids != kSolidBenchCount
            || db.dxfOut(path.c_str(), 16, KtDb::kDwgAC1024) != Tavo::eOk) {
            path.clear();
            return;
        }
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Counts the entities in a fresh database, so the counter tells what a load really
        // delivers. It stays 0 if this load fails, while the path and the text remain usable.
        KtDbDatabase read(false, true);
        if (read.dxfIn(path.c_str()) == Tavo::eOk)
            entities = static_cast<int>(benchModelSpaceEntities(read));
    }

    ~SolidBenchFile()
    {
        if (!path.empty())
            std::filesystem::remove(std::filesystem::path(path));
    }

    // The destructor removes the file on disk, so a copy would delete it while the other object
    // still names it.
    SolidBenchFile(const SolidBenchFile &) = delete;
    SolidBenchFile &operator=(const SolidBenchFile &) = delete;
};

const SolidBenchFile &solidBenchFile()
{
    // The library may call a benchmark function several times while it settles on an iteration
    // count; the static spares each call the setup.
    static const SolidBenchFile file;
    return file;
}

void solidBenchCounters(benchmark::State &state, const SolidBenchFile &file)
{
    state.counters["solids"] = file.solids;
    state.counters["entities"] = file.entities;
    state.counters["modeler"] = file.modeler ? 1 : 0;
    // The product is formed in 64 bits because bytes times iterations can outgrow an int. For the
    // save this is the size of the loaded file, not of the one written.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(file.text.size()));
}

void BM_Solid3dBareGroupParse(benchmark::State &state)
{
    const SolidBenchFile &file = solidBenchFile();
    if (file.text.empty()) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    KtDbDxfInputStreamImp stream;
    if (!dxfBenchOpenStream(stream, file.text)) {
        state.SkipWithError("the header does not pre-parse");
        return;
    }
    // Taken once after the header and handed to each pass, so opening the stream stays out of the
    // timing.
    const KtDbDxfInputStreamImp::Mark start = stream.mark();
    for (auto _ : state)
        benchmark::DoNotOptimize(dxfBenchCountGroups(stream, start));
    solidBenchCounters(state, file);
}

BENCHMARK(BM_Solid3dBareGroupParse)->Unit(benchmark::kMillisecond);

void BM_Solid3dDxfLoad(benchmark::State &state)
{
    const SolidBenchFile &file = solidBenchFile();
    if (file.path.empty()) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    pvDxfBenchLoadEach(state, file.path.c_str(), file.text.size());
    solidBenchCounters(state, file);
}

BENCHMARK(BM_Solid3dDxfLoad)->Unit(benchmark::kMillisecond);

void BM_Solid3dDxfSave(benchmark::State &state)
{
    const SolidBenchFile &file = solidBenchFile();
    KtDbDatabase db(false, true);
    // The path is tested first, so no load is tried without a file. This load precedes the loop
    // and is not timed.
    if (file.path.empty() || db.dxfIn(file.path.c_str()) != Tavo::eOk) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    const std::wstring path = solidBenchPath("save");
    for (auto _ : state) {
        if (db.dxfOut(path.c_str(), 16, KtDb::kDwgAC1024) != Tavo::eOk) {
            state.SkipWithError("the drawing was not saved");
            // Only the loop ends here; the cleanup below still removes whatever the save left at
            // its path.
            break;
        }
    }
    solidBenchCounters(state, file);
    std::filesystem::remove(std::filesystem::path(path));
}

BENCHMARK(BM_Solid3dDxfSave)->Unit(benchmark::kMillisecond);

} // namespace
