// Drawing a multiple insert against the plain inserts it stands for: a 1,000 x 1,000 array of a
// one-line block into a counting world draw that draws nested blocks, against 10^6 plain
// references of the same block at the same places; and the same array with an abort asked for
// after 1,000 cells, which must stop within one cell.

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtDbMInsertBlock.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvBenchWorldDraw.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kMInsertBenchSide = 1000;
constexpr double kMInsertBenchSpacing = 2.0;

/// Draws every drawable it is handed through its own world draw, as a drawing engine draws a
/// nested block, and counts the blocks drawn. With an abort limit it asks to abort once that
/// many blocks have been drawn.
class PvMInsertBenchDraw : public PvBenchCountingDraw
{
public:
    explicit PvMInsertBenchDraw(long long abortAfterBlocks = -1)
        : m_abortAfterBlocks(abortAfterBlocks)
    {}

    mutable long long blocks = 0;

    bool regenAbort() const override
    {
        return m_abortAfterBlocks >= 0 && blocks >= m_abortAfterBlocks;
    }

    bool draw(KtGiDrawable *drawable) const override
    {
        if (KtDbBlockTableRecord::cast(drawable))
            ++blocks;
        (void)drawable->worldDraw(const_cast<PvMInsertBenchDraw *>(this));
        return false;
    }

private:
    long long m_abortAfterBlocks;
};

/// A drawing with a block of one line, a 1,000 x 1,000 multiple insert of it and 10^6 plain
/// references of it at the cells' places (none of them in the database, as a drawing engine
/// holds what it draws open).
struct PvMInsertBenchDrawing
{
    std::unique_ptr<KtDbDatabase> db;
    KtDbObjectId block;
    std::unique_ptr<KtDbMInsertBlock> array;
    std::vector<std::unique_ptr<KtDbBlockReference>> references;

    PvMInsertBenchDrawing()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        KtDbBlockTable *table = nullptr;
        if (db->getBlockTable(table, KtDb::kForWrite) != Tavo::eOk)
            return;
        auto *record = new KtDbBlockTableRecord;
        (void)record->setName(L"CELL");
        (void)table->add(block, record);
        (void)table->close();
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        KtDbObjectId lineId;
        (void)record->appendKtDbEntity(lineId, line);
        (void)line->close();
        (void)record->close();

        array = std::make_unique<KtDbMInsertBlock>(KtGePoint3d::kOrigin, block, kMInsertBenchSide,
                                                   kMInsertBenchSide, kMInsertBenchSpacing,
                                                   kMInsertBenchSpacing);
        references.reserve(static_cast<std::size_t>(kMInsertBenchSide) * kMInsertBenchSide);
        for (int r = 0; r < kMInsertBenchSide; ++r)
            for (int c = 0; c < kMInsertBenchSide; ++c)
                references.push_back(std::make_unique<KtDbBlockReference>(
                        KtGePoint3d(c * kMInsertBenchSpacing, r * kMInsertBenchSpacing, 0), block));
    }
};

PvMInsertBenchDrawing &mInsertBenchDrawing()
{
    static PvMInsertBenchDrawing drawing;
    return drawing;
}

void reportMInsertBenchCounts(benchmark::State &state, const PvMInsertBenchDraw &draw)
{
    const double iterations = static_cast<double>(state.iterations());
    state.counters["blocks/iter"] = static_cast<double>(draw.blocks) / iterations;
    state.counters["polylines/iter"] = static_cast<double>(draw.polylines) / iterations;
}

void BM_MInsertArrayDraw(benchmark::State &state)
{
    PvMInsertBenchDrawing &drawing = mInsertBenchDrawing();
    if (!drawing.array) {
        state.SkipWithError("no drawing");
        return;
    }
    PvMInsertBenchDraw draw;
    for (auto _ : state)
        benchmark::DoNotOptimize(drawing.array->worldDraw(&draw));
    reportMInsertBenchCounts(state, draw);
}

BENCHMARK(BM_MInsertArrayDraw)->Unit(benchmark::kMillisecond);

void BM_MInsertPlainReferencesDraw(benchmark::State &state)
{
    PvMInsertBenchDrawing &drawing = mInsertBenchDrawing();
    if (drawing.references.empty()) {
        state.SkipWithError("no drawing");
        return;
    }
    PvMInsertBenchDraw draw;
    for (auto _ : state)
        for (const auto &reference : drawing.references)
            benchmark::DoNotOptimize(reference->worldDraw(&draw));
    reportMInsertBenchCounts(state, draw);
}

BENCHMARK(BM_MInsertPlainReferencesDraw)->Unit(benchmark::kMillisecond);

// An abort asked for after 1,000 cells is honoured at the next cell: the draw ends having drawn
// 1,000 blocks, at most one more.
void BM_MInsertArrayDrawAborted(benchmark::State &state)
{
    PvMInsertBenchDrawing &drawing = mInsertBenchDrawing();
    if (!drawing.array) {
        state.SkipWithError("no drawing");
        return;
    }
    constexpr long long abortAfter = 1000;
    long long blocks = 0;
    for (auto _ : state) {
        PvMInsertBenchDraw draw(abortAfter);
        benchmark::DoNotOptimize(drawing.array->worldDraw(&draw));
        blocks = draw.blocks;
        if (draw.blocks < abortAfter || draw.blocks > abortAfter + 1) {
            state.SkipWithError("the abort was not honoured within one cell");
            break;
        }
    }
    state.counters["blocks drawn"] = static_cast<double>(blocks);
}

BENCHMARK(BM_MInsertArrayDrawAborted)->Unit(benchmark::kMicrosecond);

} // namespace
