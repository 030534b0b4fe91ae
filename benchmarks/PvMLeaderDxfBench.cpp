// DXF load, draw and save of a drawing of 10,000 multileaders, each with MText content and two
// leaders of one two-vertex line on either side of the text, against the same load, draw and save
// of a drawing of as many MTexts alone, of the same contents and places.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbMLeader.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMText.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvBenchWorldDraw.h"
#include "PvDwgBenchDrawing.h"
#include "PvDxfBenchDrawing.h"
#include "PvDxfLoadBenchLoop.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Times load, draw and save for two matching drawings, one of multileaders and one of the bare
// MTexts, so that the difference between a pair shows what the leaders cost. Each operation has
// one shared function with a withLeaders flag, and the registered benchmarks merely choose the
// flag. Loads read two static files, made together at first use, each loaded back once to count
// its entities before any timing. Draws and saves build their own drawing ahead of the loop, and
// saves take only their byte count from the static files.
constexpr int kMLeaderBenchCount = 10000;

// The callers pass four different tags, so the two load copies and the two save targets never
// share a file; the process id separates runs at the same time.
std::wstring mleaderBenchPath(const char *tag)
{
    return (std::filesystem::temp_directory_path()
            / (std::string("pv-mleader-bench-") + tag + "-" + std::to_string(::getpid()) + ".dxf"))
            .wstring();
}

/// An MText of the bench's contents at location, outside any database.
KtDbMText *mleaderBenchText(KtDbDatabase *db, const KtGePoint3d &location, int i)
{
    // The caller takes over the new object: it either appends it to model space or hands it to a
    // multileader's context.
    auto *mtext = new KtDbMText;
    mtext->setDatabaseDefaults(db);
    wchar_t contents[32];
    // The longest text, "Part 9999", needs ten characters with its terminator, well within the
    // buffer.
    std::swprintf(contents, 32, L"Part %d", i);
    (void)mtext->setContents(contents);
    (void)mtext->setTextHeight(2.5);
    (void)mtext->setLocation(location);
    return mtext;
}

/// A leader of one line from tip to the landing point, its dogleg along direction.
void mleaderBenchLeader(KtDbMLeaderObjectContextData *context, int index, const KtGePoint3d &tip,
                        const KtGePoint3d &landing, const KtGeVector3d &direction)
{
    // The root and its line are created here and handed on through the two appends at the end;
    // nothing is deleted in this function.
    auto *root = new ML_LeaderRoot;
    root->leaderIndex = index;
    root->setLastLeaderPoint(landing);
    (void)root->setBaseVector(direction);
    root->doglegLength = 2.0;
    auto *line = new ML_Leader(root);
    // Each root has just one line, so the leader's index also serves as a line index that is
    // unique within the multileader.
    line->leaderLineIndex = index;
    line->points.append(tip);
    // The line stops 3.0 short of the landing point, on the side away from the text, because
    // direction points from the landing towards the text. For the left leader the landing is at x
    // + 7.6 and the line ends at x + 4.6; for the right one they are x + 24 and x + 27.
    line->points.append(landing - 3.0 * direction + KtGeVector3d(0, 0, 0));
    root->leaderLines.append(line);
    context->LeaderRootPtr()->append(root);
}

/// The drawing of multileaders (withLeaders) or of their MTexts alone, in model space.
std::unique_ptr<KtDbDatabase> mleaderBenchDrawing(bool withLeaders)
{
    dwgBenchStartRuntime();
    auto db = std::make_unique<KtDbDatabase>(true, true);
    // Model space stays open for write through the whole fill and is closed before the drawing is
    // returned, so that callers can open it again or save.
    KtDbBlockTableRecord *space = benchModelSpace(*db, KtDb::kForWrite);
    if (!space)
        return nullptr;
    KtDbObjectId styleId;
    KtDbDictionary *styles = nullptr;
    // If the dictionary does not open or has another class, styleId keeps its initial value and
    // the drawing is built all the same. The cast pointer is used only while the object is open.
    if (KtDbObject *object = nullptr;
        ktdbOpenKtDbObject(object, db->mleaderStyleDictionaryId(), KtDb::kForRead) == Tavo::eOk) {
        if ((styles = KtDbDictionary::cast(object)))
            (void)styles->getAt(L"Standard", styleId);
        (void)object->close();
    }
    for (int i = 0; i < kMLeaderBenchCount; ++i) {
        // Cells of 40 by 20, 100 to a row. For i = 250, x is 2000 and y is 40, which puts the text
        // at (2010, 45).
        const double x = (i % 100) * 40.0;
        const double y = (i / 100) * 20.0;
        const KtGePoint3d location(x + 10.0, y + 5.0, 0.0);
        KtDbMText *mtext = mleaderBenchText(db.get(), location, i);
        // Without leaders the text itself goes into model space. With them it goes into the
        // multileader's context, and the multileader is appended in its place, so both drawings
        // hold the same number of entities.
        KtDbEntity *entity = mtext;
        if (withLeaders) {
            auto *mleader = new KtDbMLeader;
            mleader->setDatabaseDefaults(db.get());
            auto *imp = static_cast<KtDbMLeaderImp *>(KtDbSystemInternals::getImpObject(mleader));
            imp->m_mleaderStyleId = styleId;
            imp->m_contentType = KtDbMLeaderStyle::kContentMText;
            KtDbMLeaderObjectContextData *context = imp->getMleaderContextData();
            (void)context->setMtext(mtext);
            (void)context->setTextHeight(false, 2.5);
            (void)context->setArrowHeadSize(0.18);
            (void)context->setLandingGap(0.4);
            (void)context->setToleranceLocation(location);
            // The left leader runs from the cell's corner towards +X and the right one from x + 30
            // towards -X, so the two face each other across the text.
            mleaderBenchLeader(context, 0, KtGePoint3d(x, y, 0.0),
                               location + KtGeVector3d(-2.4, -1.25, 0.0), KtGeVector3d::kXAxis);
            mleaderBenchLeader(context, 1, KtGePoint3d(x + 30.0, y, 0.0),
                               location + KtGeVector3d(14.0, -1.25, 0.0), -KtGeVector3d::kXAxis);
            entity = mleader;
        }
        KtDbObjectId id;
        (void)space->appendKtDbEntity(id, entity);
        (void)entity->close();
    }
    (void)space->close();
    return db;
}

/// The entities of model space that are of the class.
int mleaderBenchCount(KtDbDatabase &db, const KtRxClass *kind)
{
    int count = 0;
    (void)benchForEachEntity(db, [&](KtDbEntity *entity) {
        // An exact class match: an object of a derived class is not counted.
        if (entity->isA() == kind)
            ++count;
    });
    return count;
}

/// A saved copy of one drawing, made once.
struct MLeaderBenchFile
{
    std::wstring path;
    std::size_t bytes = 0;
    /// The entities of the drawn class that a load of the file gives.
    int loadedCount = 0;

    explicit MLeaderBenchFile(bool withLeaders)
        : path(mleaderBenchPath(withLeaders ? "mleader" : "mtext"))
    {
        std::unique_ptr<KtDbDatabase> db = mleaderBenchDrawing(withLeaders);
        if (!db || db->dxfOut(path.c_str()) != Tavo::eOk) {
            path.clear();
            return;
        }
        bytes = static_cast<std::size_t>(std::filesystem::file_size(std::filesystem::path(path)));
        // What a load of the file gives back, so that a load that keeps nothing is not timed as
        // a fast one.
        KtDbDatabase loaded(false, true);
        // A load that fails leaves the count at zero, which the load benchmark then rejects just
        // like a load that lost some entities.
        if (loaded.dxfIn(path.c_str()) == Tavo::eOk)
            loadedCount = mleaderBenchCount(loaded,
                                            withLeaders ? KtDbMLeader::desc() : KtDbMText::desc());
    }

    ~MLeaderBenchFile()
    {
        if (!path.empty())
            std::filesystem::remove(std::filesystem::path(path));
    }
};

const MLeaderBenchFile &mleaderBenchFile(bool withLeaders)
{
    // Both files are built on the first call, whichever one is asked for. A run of a single
    // benchmark therefore pays for both drawings, but outside the timed loops.
    static const MLeaderBenchFile mleaders(true);
    static const MLeaderBenchFile texts(false);
    return withLeaders ? mleaders : texts;
}

void mleaderBenchLoad(benchmark::State &state, bool withLeaders)
{
    const MLeaderBenchFile &file = mleaderBenchFile(withLeaders);
    if (file.path.empty()) {
        state.SkipWithError("the drawing was not saved");
        return;
    }
    state.counters["loaded"] = file.loadedCount;
    // The count has to match exactly, because the loaded drawings are compared as equal numbers of
    // entities.
    if (file.loadedCount != kMLeaderBenchCount) {
        state.SkipWithError("a load of the file does not give every entity back");
        return;
    }
    pvDxfBenchLoadEach(state, file.path.c_str(), file.bytes);
}

void BM_MLeaderDxfLoad(benchmark::State &state)
{
    mleaderBenchLoad(state, true);
}

void BM_MLeaderMTextAloneDxfLoad(benchmark::State &state)
{
    mleaderBenchLoad(state, false);
}

BENCHMARK(BM_MLeaderDxfLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MLeaderMTextAloneDxfLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Every entity of model space opened for read and drawn into a counting draw.
void mleaderBenchDraw(benchmark::State &state, bool withLeaders)
{
    std::unique_ptr<KtDbDatabase> db = mleaderBenchDrawing(withLeaders);
    KtDbBlockTableRecord *space = nullptr;
    KtDbBlockTable *table = nullptr;
    // The null test comes first, so a drawing that was not made is never dereferenced.
    if (!db || db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    (void)table->getAt(L"*Model_Space", space, KtDb::kForRead);
    (void)table->close();
    if (!space) {
        state.SkipWithError("the drawing has no model space");
        return;
    }
    // One draw serves all iterations and its counts add up, which is why the polyline counter is
    // divided by the number of iterations at the end.
    PvBenchCountingDraw draw;
    for (auto _ : state) {
        // An iterator is used up by one pass, so each iteration makes and deletes its own. Its
        // cost, and that of opening and closing each entity, is part of the measured time.
        KtDbBlockTableRecordIterator *iterator = nullptr;
        if (space->newIterator(iterator) != Tavo::eOk || !iterator)
            break;
        for (; !iterator->done(); iterator->step()) {
            KtDbEntity *entity = nullptr;
            // An entity that does not open is passed over; the step in the loop header still moves
            // on, so the pass ends.
            if (iterator->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            (void)entity->worldDraw(&draw);
            (void)entity->close();
        }
        delete iterator;
    }
    (void)space->close();
    // Uses the gathered point total so that the compiler cannot discard the drawing work behind
    // it.
    benchmark::DoNotOptimize(draw.points);
    state.counters["polylines"] =
            static_cast<double>(draw.polylines) / static_cast<double>(state.iterations());
}

void BM_MLeaderDraw(benchmark::State &state)
{
    mleaderBenchDraw(state, true);
}

void BM_MLeaderMTextAloneDraw(benchmark::State &state)
{
    mleaderBenchDraw(state, false);
}

BENCHMARK(BM_MLeaderDraw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MLeaderMTextAloneDraw)->Unit(benchmark::kMillisecond)->Iterations(5);

void mleaderBenchSave(benchmark::State &state, bool withLeaders)
{
    std::unique_ptr<KtDbDatabase> db = mleaderBenchDrawing(withLeaders);
    if (!db) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    const std::wstring path = mleaderBenchPath(withLeaders ? "mleader-save" : "mtext-save");
    // Only dxfOut is timed. Each iteration writes the same unchanged drawing to the same path, and
    // the file is removed once after the loop.
    for (auto _ : state) {
        if (db->dxfOut(path.c_str()) != Tavo::eOk) {
            state.SkipWithError("the drawing was not saved");
            break;
        }
    }
    // The size comes from the static file of the same kind. It is asked for after the loop because
    // the call may have to build both static files first.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(mleaderBenchFile(withLeaders).bytes));
    std::filesystem::remove(std::filesystem::path(path));
}

void BM_MLeaderDxfSave(benchmark::State &state)
{
    mleaderBenchSave(state, true);
}

void BM_MLeaderMTextAloneDxfSave(benchmark::State &state)
{
    mleaderBenchSave(state, false);
}

BENCHMARK(BM_MLeaderDxfSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MLeaderMTextAloneDxfSave)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
