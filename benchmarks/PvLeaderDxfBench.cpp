// DXF load and save of a drawing of 10,000 leaders (three vertices each, every fourth a spline,
// every other one with its arrowhead off), against a bare pass over the same text that parses
// each group code and number with std::from_chars and keeps nothing.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLeader.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDxfLoadBenchLoop.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Builds a drawing of leaders in memory, saves it once to a temporary DXF file, and times a bare
// scan of that file's text, a full load of it and a save of a freshly built drawing. The scan and
// the load share one static file object, made at first use and removed at program exit. The save
// writes to a path of its own but takes its byte count from the shared file, so the rates rest on
// the same text size. An empty path or text marks a failed setup, which the benchmarks report as
// an error instead of timing nothing.
constexpr int kLeaderBenchCount = 10000;

// Runs each time a drawing is built, so the system start is guarded by the check for an existing
// module instance. The hierarchy is built last because it has to take in the classes registered by
// the two calls before it.
void leaderBenchStart()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
}

std::wstring leaderBenchPath(const char *tag)
{
    // The process id keeps two runs at the same time apart, and the tag keeps the save benchmark
    // from overwriting the copy that the load reads.
    return (std::filesystem::temp_directory_path()
            / (std::string("pv-leader-bench-") + tag + "-" + std::to_string(::getpid()) + ".dxf"))
            .wstring();
}

/// The drawing of leaders in model space.
std::unique_ptr<KtDbDatabase> leaderBenchDrawing()
{
    leaderBenchStart();
    auto db = std::make_unique<KtDbDatabase>(true, true);
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbBlockTableRecord *space = nullptr;
    (void)table->getAt(L"*Model_Space", space, KtDb::kForWrite);
    (void)table->close();
    // The status of getAt is dropped, so a null pointer is what tells of failure. The table is
    // closed before this test and so is closed on both paths.
    if (!space)
        return nullptr;
    for (int i = 0; i < kLeaderBenchCount; ++i) {
        auto *leader = new KtDbLeader;
        leader->setDatabaseDefaults(db.get());
        // A grid of 100 leaders a row; the integer division picks the row. For i = 250, x is 50 *
        // 20 = 1000 and y is 2 * 10 = 20.
        const double x = (i % 100) * 20.0;
        const double y = (i / 100) * 10.0;
        (void)leader->appendVertex(KtGePoint3d(x, y, 0));
        (void)leader->appendVertex(KtGePoint3d(x + 5, y + 4, 0));
        (void)leader->appendVertex(KtGePoint3d(x + 12, y + 4, 0));
        // Multiples of four are even too, so every spline leader also loses its arrowhead: of i =
        // 0 to 3, 0 is a spline without one, 2 is straight without one, and 1 and 3 are straight
        // with one.
        if (i % 4 == 0)
            leader->setToSplineLeader();
        if (i % 2 == 0)
            leader->disableArrowHead();
        KtDbObjectId id;
        (void)space->appendKtDbEntity(id, leader);
        (void)leader->close();
    }
    (void)space->close();
    return db;
}

/// A saved copy of the drawing, made once, and its text.
struct LeaderBenchFile
{
    std::wstring path;
    std::string text;

    LeaderBenchFile() : path(leaderBenchPath("load"))
    {
        std::unique_ptr<KtDbDatabase> db = leaderBenchDrawing();
        if (!db || db->dxfOut(path.c_str()) != Tavo::eOk) {
            // The empty path is the failure signal for the load benchmark, and it also keeps the
            // destructor from removing anything.
            path.clear();
            return;
        }
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ~LeaderBenchFile()
    {
        if (!path.empty())
            std::filesystem::remove(std::filesystem::path(path));
    }
};

const LeaderBenchFile &leaderBenchFile()
{
    // Built on the first call, which the load and the scan make ahead of their timed loops.
    static const LeaderBenchFile file;
    return file;
}

void BM_LeaderDxfBareGroupParse(benchmark::State &state)
{
    const std::string &text = leaderBenchFile().text;
    if (text.empty()) {
        state.SkipWithError("the drawing was not saved");
        return;
    }
    for (auto _ : state) {
        long long sum = 0;
        const char *p = text.data();
        const char *end = p + text.size();
        bool codeLine = true;
        while (p < end) {
            // std::from_chars does not skip leading blanks, so a padded group code such as "  0"
            // would fail to parse without this.
            while (p < end && *p == ' ')
                ++p;
            const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', end - p));
            if (!lineEnd)
                lineEnd = end;
            if (codeLine) {
                int code = 0;
                (void)std::from_chars(p, lineEnd, code);
                sum += code;
            } else {
                double value = 0.0;
                // A text value such as "LEADER" fails to parse and adds nothing; a number is cut
                // to its whole part, so "2.5" adds 2. A carriage return at the line's end merely
                // stops the parse.
                if (std::from_chars(p, lineEnd, value).ec == std::errc())
                    sum += static_cast<long long>(value);
            }
            // DXF text alternates a group code line with a value line, so one flag turned over at
            // each line is enough to tell them apart.
            codeLine = !codeLine;
            p = lineEnd + 1;
        }
        // Keeps the compiler from dropping the parsing, whose result is otherwise unused.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_LeaderDxfBareGroupParse)->Unit(benchmark::kMillisecond);

void BM_LeaderDxfLoad(benchmark::State &state)
{
    const LeaderBenchFile &file = leaderBenchFile();
    if (file.path.empty()) {
        state.SkipWithError("the drawing was not saved");
        return;
    }
    pvDxfBenchLoadEach(state, file.path.c_str(), file.text.size());
}

BENCHMARK(BM_LeaderDxfLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LeaderDxfSave(benchmark::State &state)
{
    std::unique_ptr<KtDbDatabase> db = leaderBenchDrawing();
    if (!db) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    const std::wstring path = leaderBenchPath("save");
    for (auto _ : state) {
        if (db->dxfOut(path.c_str()) != Tavo::eOk) {
            state.SkipWithError("the drawing was not saved");
            break;
        }
    }
    // The shared file may be built by this very call if no other benchmark ran first; coming after
    // the loop, that work is not timed.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(leaderBenchFile().text.size()));
    std::filesystem::remove(std::filesystem::path(path));
}

BENCHMARK(BM_LeaderDxfSave)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
