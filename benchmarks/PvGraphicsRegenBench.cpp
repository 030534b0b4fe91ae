// Regeneration of in-memory drawings through the world draw under a view zoomed to them, each
// against the floor it is read against:
// - 1,000,000 short LINE regenerated into display objects and replayed into a 1920 × 1080 screen
//   buffer, against a bare QPainter::drawLine loop over the same lines on a QImage of that size;
//   the replay of the regenerated objects alone shows what the regeneration adds;
// - 100,000 full circles of radius 50 pixels likewise, against QPainter::drawEllipse;
// - one wide 2D polyline of 10,000 vertices in a database regenerated and replayed, and
//   regenerated alone;
// - the mixed drawing of the load benchmarks (200,000 entities in the shares of a real plan)
//   regenerated into records, against loading its text DXF with dxfIn alone.
// Every regeneration opens each entity for read, regenerates it through internalDraw into a
// display object under one root, stores its extents in a display-object manager and closes it.
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGsTestFakes.h"
#include "PvMixedBenchDrawing.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRegenWidth = 1920;
constexpr int kRegenHeight = 1080;
constexpr int kRegenLines = 1000000;
constexpr int kRegenCircles = 100000;
constexpr double kRegenRadius = 50.0;
constexpr int kRegenPolylineVertices = 10000;

/// A drawing of entities made in memory and the ids of its model space in order.
struct RegenDrawing
{
    std::unique_ptr<KtDbDatabase> db;
    std::vector<KtDbObjectId> ids;
    KtGeExtents3d extents;

    /// The ids and extents of db's model space.
    void collect()
    {
        KtDbBlockTableRecord *model = benchModelSpace(*db);
        if (!model)
            return;
        KtDbBlockTableRecordIterator *it = nullptr;
        if (model->newIterator(it) == Tavo::eOk) {
            for (; !it->done(); it->step()) {
                KtDbObjectId id;
                if (it->getEntityId(id) == Tavo::eOk)
                    ids.push_back(id);
            }
            delete it;
        }
        (void)model->close();
        if (db->updateExt(true) == Tavo::eOk)
            extents = KtGeExtents3d(db->extmin(), db->extmax());
    }
};

/// A new drawing whose model space holds the entities make gives for 0 … count - 1.
template <class Make> std::unique_ptr<RegenDrawing> regenDrawingOf(int count, Make make)
{
    dwgBenchStartRuntime();
    auto drawing = std::make_unique<RegenDrawing>();
    drawing->db = std::make_unique<KtDbDatabase>(true, true);
    KtDbBlockTable *table = nullptr;
    if (drawing->db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return drawing;
    KtDbBlockTableRecord *model = nullptr;
    const Tavo::ErrorStatus es = table->getAt(L"*Model_Space", model, KtDb::kForWrite);
    (void)table->close();
    if (es != Tavo::eOk)
        return drawing;
    for (int i = 0; i < count; ++i) {
        KtDbEntity *entity = make(i);
        if (model->appendKtDbEntity(entity) != Tavo::eOk) {
            delete entity;
            break;
        }
        (void)entity->close();
    }
    (void)model->close();
    drawing->collect();
    return drawing;
}

/// The screen: world units are pixels, y upward, inside 1 … size - 2 so that nothing touches the
/// virtual boundary.
const KtGeExtents3d kRegenScreen(KtGePoint3d(0, 0, 0),
                                 KtGePoint3d(kRegenWidth - 1, kRegenHeight - 1, 0));

std::mt19937 &regenRandom()
{
    static std::mt19937 random(1057);
    return random;
}

RegenDrawing &regenLines()
{
    static std::unique_ptr<RegenDrawing> drawing = [] {
        std::mt19937 &random = regenRandom();
        std::uniform_int_distribution<int> x(1, kRegenWidth - 2), y(1, kRegenHeight - 2),
                d(-40, 40);
        return regenDrawingOf(kRegenLines, [&](int) {
            const int x0 = x(random), y0 = y(random);
            const int x1 = std::min(std::max(x0 + d(random), 1), kRegenWidth - 2);
            const int y1 = std::min(std::max(y0 + d(random), 1), kRegenHeight - 2);
            return new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        });
    }();
    return *drawing;
}

RegenDrawing &regenCircles()
{
    static std::unique_ptr<RegenDrawing> drawing = [] {
        std::mt19937 &random = regenRandom();
        const int r = static_cast<int>(kRegenRadius);
        std::uniform_int_distribution<int> x(r + 1, kRegenWidth - r - 2),
                y(r + 1, kRegenHeight - r - 2);
        return regenDrawingOf(kRegenCircles, [&](int) {
            return new KtDbCircle(KtGePoint3d(x(random), y(random), 0), KtGeVector3d::kZAxis,
                                  kRegenRadius);
        });
    }();
    return *drawing;
}

/// One 2D polyline of width 2 zigzagging across the screen, its vertices made before it joins
/// the drawing.
RegenDrawing &regen2dPolyline()
{
    static std::unique_ptr<RegenDrawing> drawing = regenDrawingOf(1, [](int) {
        auto *polyline = new KtDb2dPolyline;
        for (int i = 0; i < kRegenPolylineVertices; ++i) {
            const KtGePoint3d p(10.0 + i * (kRegenWidth - 20.0) / kRegenPolylineVertices,
                                i % 2 == 0 ? 300.0 : 700.0, 0.0);
            (void)polyline->appendVertex(new KtDb2dVertex(p, 0.0, 2.0, 2.0));
        }
        return polyline;
    });
    return *drawing;
}

/// A 1920 × 1080 screen buffer with a view zoomed to box over db's layers, and the world draw
/// regenerating for it.
struct RegenScreen
{
    PvFakeGsDevice device;
    PvGrQtDoubleBufferImage *buffer = new PvGrQtDoubleBufferImage(nullptr); // the renderer's
    PvGrQtPainterBufferRenderer renderer{buffer};
    PvFakeGsView view;
    PvDoManager manager;
    PvGiWorldDrawImpl worldDraw;

    RegenScreen(KtDbDatabase &db, const KtGeExtents3d &box, double margin)
    {
        device.setSize(kRegenWidth, kRegenHeight);
        device.setRenderer(&renderer);
        renderer.setDevice(&device);
        renderer.create(kRegenWidth, kRegenHeight, buffer->getHPalette());
        view.setDevice(&device);
        view.zoomToExtents(box, kRegenWidth, kRegenHeight, margin);
        view.setLayersOf(db);
        worldDraw.setCurrentGsView(&view);
        worldDraw.setDisplayObjectManager(&manager);
        worldDraw.context()->setDatabase(&db);
    }

    /// Every entity of drawing regenerated under a new root.
    std::unique_ptr<PvDoComplexDisplayObject> regenerate(const RegenDrawing &drawing)
    {
        auto root = std::make_unique<PvDoComplexDisplayObject>();
        for (const KtDbObjectId &id : drawing.ids) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
                continue;
            unsigned int flags = 0;
            if (PvDoDisplayObject *result = worldDraw.internalDraw(object, flags, false))
                root->addWorldDrawDisplayObject(id, result);
            (void)object->close();
        }
        return root;
    }

    void replay(PvDoDisplayObject &root)
    {
        PvDoDrawInfo &info = *view.drawInfo();
        info.setGsView(&view, KtGeMatrix3d());
        info.renderer = &renderer;
        info.view = &view;
        info.worldDraw = &worldDraw;
        renderer.clear();
        renderer.beginDraw(&view);
        root.draw(info, nullptr);
        renderer.endDraw();
        benchmark::DoNotOptimize(renderer.memoryBits()[0]);
    }
};

void regenAndReplay(benchmark::State &state, RegenDrawing &drawing)
{
    RegenScreen screen(*drawing.db, kRegenScreen, 1.0);
    for (auto _ : state) {
        std::unique_ptr<PvDoComplexDisplayObject> root = screen.regenerate(drawing);
        screen.replay(*root);
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(drawing.ids.size()));
}

void replayOnly(benchmark::State &state, RegenDrawing &drawing)
{
    RegenScreen screen(*drawing.db, kRegenScreen, 1.0);
    std::unique_ptr<PvDoComplexDisplayObject> root = screen.regenerate(drawing);
    for (auto _ : state)
        screen.replay(*root);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(drawing.ids.size()));
}

/// The device pixel of a world point of the screen: y downward.
QPointF regenPixel(const KtGePoint3d &point)
{
    static const KtGeMatrix3d toDevice = [] {
        PvFakeGsView view;
        view.zoomToExtents(kRegenScreen, kRegenWidth, kRegenHeight, 1.0);
        return view.worldToDeviceMatrix();
    }();
    const KtGePoint3d p = toDevice * point;
    return QPointF(p.x, p.y);
}

/// draw on a QImage of the screen, count items a pass.
template <class Draw> void drawWithQPainter(benchmark::State &state, long count, Draw draw)
{
    QImage image(kRegenWidth, kRegenHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(0xFF000000u);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red, 0));
        draw(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits()[0]);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

/// What read makes of each entity of class T among ids, opened for read in turn.
template <class T, class Out, class Read>
std::vector<Out> regenReadEach(const std::vector<KtDbObjectId> &ids, Read read)
{
    std::vector<Out> out;
    for (const KtDbObjectId &id : ids) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (auto *entity = T::cast(object))
            out.push_back(read(*entity));
        (void)object->close();
    }
    return out;
}

void BM_RegenLinesAndReplay(benchmark::State &state)
{
    regenAndReplay(state, regenLines());
}

void BM_ReplayRegeneratedLines(benchmark::State &state)
{
    replayOnly(state, regenLines());
}

void BM_QPainterDrawLine(benchmark::State &state)
{
    // The lines as the drawing holds them in whole device pixels, read once.
    static const std::vector<QLine> lines =
            regenReadEach<KtDbLine, QLine>(regenLines().ids, [](const KtDbLine &line) {
                return QLine(regenPixel(line.startPoint()).toPoint(),
                             regenPixel(line.endPoint()).toPoint());
            });
    drawWithQPainter(state, static_cast<long>(lines.size()), [](QPainter &painter) {
        for (const QLine &line : lines)
            painter.drawLine(line);
    });
}

void BM_Regen2dPolylineAndReplay(benchmark::State &state)
{
    regenAndReplay(state, regen2dPolyline());
}

// The regeneration alone: filling the wide outlines dominates the replay.
void BM_Regen2dPolyline(benchmark::State &state)
{
    RegenDrawing &drawing = regen2dPolyline();
    RegenScreen screen(*drawing.db, kRegenScreen, 1.0);
    for (auto _ : state) {
        std::unique_ptr<PvDoComplexDisplayObject> root = screen.regenerate(drawing);
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
}

void BM_RegenCirclesAndReplay(benchmark::State &state)
{
    regenAndReplay(state, regenCircles());
}

void BM_ReplayRegeneratedCircles(benchmark::State &state)
{
    replayOnly(state, regenCircles());
}

void BM_QPainterDrawEllipse(benchmark::State &state)
{
    static const std::vector<QPointF> centres =
            regenReadEach<KtDbCircle, QPointF>(regenCircles().ids, [](const KtDbCircle &circle) {
                return regenPixel(circle.center());
            });
    drawWithQPainter(state, static_cast<long>(centres.size()), [](QPainter &painter) {
        for (const QPointF &centre : centres)
            painter.drawEllipse(centre, kRegenRadius, kRegenRadius);
    });
}

/// The mixed drawing saved once as text DXF into a temporary folder removed at exit.
struct RegenMixedFile
{
    std::string dir;
    std::string path;
    bool made = false;

    RegenMixedFile()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvregenbenchXXXXXX";
        if (!::mkdtemp(&pattern[0]))
            return;
        dir = pattern;
        path = benchDrawingPath(dir, "mixed", kBenchDrawingForms[0]);
        dwgBenchStartRuntime();
        KtDbDatabase db(true, true);
        made = mixedBenchFill(db)
               && benchDrawingSaveAs(db, path, kBenchDrawingForms[0]) == Tavo::eOk;
    }

    ~RegenMixedFile()
    {
        if (dir.empty())
            return;
        std::remove(path.c_str());
        ::rmdir(dir.c_str());
    }
};

const RegenMixedFile &regenMixedFile()
{
    static const RegenMixedFile file;
    return file;
}

std::unique_ptr<KtDbDatabase> regenMixedLoad()
{
    auto db = std::make_unique<KtDbDatabase>(false, true);
    const std::wstring wide = benchDrawingWide(regenMixedFile().path);
    return db->dxfIn(wide.c_str()) == Tavo::eOk ? std::move(db) : nullptr;
}

void BM_MixedDrawingRegen(benchmark::State &state)
{
    if (!regenMixedFile().made) {
        state.SkipWithError("the mixed drawing was not made");
        return;
    }
    RegenDrawing drawing;
    drawing.db = regenMixedLoad();
    if (!drawing.db) {
        state.SkipWithError("the mixed drawing did not load");
        return;
    }
    drawing.collect();
    RegenScreen screen(*drawing.db, drawing.extents, 0.95);
    for (auto _ : state) {
        std::unique_ptr<PvDoComplexDisplayObject> root = screen.regenerate(drawing);
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(drawing.ids.size()));
}

void BM_MixedDrawingDxfIn(benchmark::State &state)
{
    if (!regenMixedFile().made) {
        state.SkipWithError("the mixed drawing was not made");
        return;
    }
    const long entities = benchTimeLoads(
            state, [] { return regenMixedLoad(); }, "the mixed drawing did not load");
    if (state.error_occurred())
        return;
    state.SetItemsProcessed(state.iterations() * entities);
}

} // namespace

BENCHMARK(BM_RegenLinesAndReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayRegeneratedLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenCirclesAndReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayRegeneratedCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawEllipse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regen2dPolylineAndReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regen2dPolyline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedDrawingRegen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedDrawingDxfIn)->Unit(benchmark::kMillisecond);
