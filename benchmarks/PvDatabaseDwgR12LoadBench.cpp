// Opening an "AC1009" drawing of 100,000 entities (lines, circles, arcs, points and texts in
// equal parts, assembled byte by byte as no writer makes the format) with readDwgFile, against
// opening the same drawing saved as "AC1015" (readDwgFile and closeInput, every object read, as
// the R12 reader reads everything at once). Items are entities.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvDwgBenchDrawing.h"
#include "PvDwgLoadBenchLoop.h"
#include "PvDwgR12TestFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Times the loading of one generated drawing in two formats. A static R12BenchFiles writes the R12
// file, reads it into a database and saves that database as the AC1015 file, so both benchmarks
// load the same entities. Each benchmark fetches this shared object, gives up with an error unless
// made is set, and passes its path to pvDwgBenchLoadEach with the expected entity count. The
// benchmark that runs first triggers the set-up, before its own loads begin.
constexpr int kR12BenchEntities = 100000;

/// The record of one entity of kind i % 5, with a handle.
pvr12test::Entity r12BenchEntity(int i)
{
    pvr12test::Entity entity;
    entity.layer = 0;
    entity.option = 0x20;
    // Handles start at 0x100 and differ for each i. The body opens with the byte count 3, then the
    // handle with its high byte first: i = 99999 gives 0x1879F, stored as 03 01 87 9F.
    const unsigned handle = 0x100u + static_cast<unsigned>(i);
    entity.body.u8(3).u8((handle >> 16) & 0xFF).u8((handle >> 8) & 0xFF).u8(handle & 0xFF);
    // Lays the entities on a grid of 1000 per row, two units apart. The integer division picks the
    // row: i = 12345 lands at x = 690, y = 24.
    const double x = (i % 1000) * 2.0;
    const double y = (i / 1000) * 2.0;
    switch (i % 5) {
    case 0:
        entity.type = 1;
        entity.body.dbl(x).dbl(y).dbl(0).dbl(x + 1).dbl(y + 1).dbl(0);
        break;
    case 1:
        entity.type = 3;
        entity.body.dbl(x).dbl(y).dbl(0.75);
        break;
    case 2:
        entity.type = 8;
        entity.body.dbl(x).dbl(y).dbl(0.5).dbl(0.0).dbl(1.5);
        break;
    case 3:
        entity.type = 2;
        entity.body.dbl(x).dbl(y).dbl(0);
        break;
    default:
        entity.type = 7;
        entity.flags = 0x0001;
        entity.body.dbl(x).dbl(y).dbl(0.25).str("R12 bench text").dbl(0.5);
        break;
    }
    return entity;
}

// The process id keeps runs at the same time from sharing files, and the tag keeps the two formats
// apart. An empty TMPDIR counts as unset.
std::string r12BenchPath(const char *tag)
{
    const char *dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/pvr12loadbench_" + std::to_string(getpid())
           + "_" + tag + ".dwg";
}

/// The entities of model space.
int r12BenchCount(KtDbDatabase &db)
{
    KtDbBlockTableRecord *space = nullptr;
    KtDbBlockTable *table = nullptr;
    // The -1 returned on failure can't equal an expected count, so the caller's single comparison
    // also catches a model space that did not open.
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return -1;
    const KtDbObjectId id = table->modelSpaceId();
    (void)table->close();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return -1;
    // If the cast yields null the count stays 0 and the iterator stays null, which delete accepts.
    // The close below therefore goes through object, not space.
    space = KtDbBlockTableRecord::cast(object);
    int count = 0;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (space && space->newIterator(it) == Tavo::eOk) {
        for (; !it->done(); it->step())
            ++count;
    }
    delete it;
    (void)object->close();
    return count;
}

/// Both drawings, written once per run and removed at exit.
struct R12BenchFiles
{
    std::string r12 = r12BenchPath("ac1009");
    std::string modern = r12BenchPath("ac1015");
    bool made = false;

    R12BenchFiles()
    {
        dwgBenchStartRuntime();
        pvr12test::File file("AC1009");
        file.addLayer("0");
        for (int i = 0; i < kR12BenchEntities; ++i)
            file.addEntity(file.entityList(), r12BenchEntity(i));
        (void)file.writeTo(r12);
        // The result of writeTo is dropped above, so a bad R12 file has to be caught by the read
        // and the entity count here. Either one failing leaves made false.
        KtDbDatabase db(false, true);
        const std::wstring wide(r12.begin(), r12.end());
        if (pvDwgBenchReadWhole(db, wide) != Tavo::eOk || r12BenchCount(db) != kR12BenchEntities)
            return;
        const std::wstring saved(modern.begin(), modern.end());
        made = db.saveAs(saved.c_str(), false, KtDb::kDwgAC1015) == Tavo::eOk
               && pvDwgBenchOpens(saved);
    }

    // The early return still completes the constructor, so this also runs after a failed set-up
    // and removes whatever was written.
    ~R12BenchFiles()
    {
        std::remove(r12.c_str());
        std::remove(modern.c_str());
    }
};

const R12BenchFiles &r12BenchFiles()
{
    static const R12BenchFiles files;
    return files;
}

void r12BenchLoad(benchmark::State &state, const std::string &path)
{
    pvDwgBenchLoadEach(state, std::wstring(path.begin(), path.end()), kR12BenchEntities);
}

void BM_DwgR12Load(benchmark::State &state)
{
    const R12BenchFiles &files = r12BenchFiles();
    if (!files.made) {
        state.SkipWithError("the drawings could not be written");
        return;
    }
    r12BenchLoad(state, files.r12);
}

void BM_DwgR12LoadSameAsAC1015(benchmark::State &state)
{
    const R12BenchFiles &files = r12BenchFiles();
    if (!files.made) {
        state.SkipWithError("the drawings could not be written");
        return;
    }
    r12BenchLoad(state, files.modern);
}

BENCHMARK(BM_DwgR12Load)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DwgR12LoadSameAsAC1015)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
