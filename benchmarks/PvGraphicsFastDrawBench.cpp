// Fast drawing as a drag does it: 10,000 LINE drawn by a view's fastDrawEntities through the fast
// world draw into the front image of a 1920 × 1080 screen device, against a bare
// QPainter::drawLine loop over the same lines on a QImage of that size; the all-views form into
// four views (the quarters of the screen, each showing the whole picture); and 10,000 entities of
// the mixed drawing (the kinds in the shares of a real plan) through the one-view form. Each pass
// first repairs the front image from the back image, as the next mouse move does; the repair is
// also timed alone. The bare loop runs unclipped and clipped to the image, since Qt 5 draws long
// cosmetic lines far faster inside a clip rectangle, which the renderer's painter always has. The road is
// checked once before it is timed: a fast draw that changes no pixel ends the benchmark with an
// error, so that it is never timed as fast.
#include "KtDbLine.h"
#include "KtGsModel.h"
#include "PvGiFastWorldDraw.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtTestApp.h"
#include "PvGraphicsBenchDrawings.h"
#include "PvGsManagerImpl.h"
#include "PvGsQtScreenDeviceImpl.h"
#include "PvGsViewImpl.h"

#include <QImage>
#include <QLine>

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kFastLines = 10000;
constexpr int kFastEntities = 10000;

/// The 10,000 lines, made once, each up to 200 pixels long in x and y: the rubber band of a
/// selection of some hundred entities drawn a few times over.
RegenDrawing &fastLines()
{
    static std::unique_ptr<RegenDrawing> drawing = [] {
        std::mt19937 random(1201);
        std::uniform_int_distribution<int> x(1, kRegenWidth - 2), y(1, kRegenHeight - 2),
                d(-200, 200);
        return regenDrawingOf(kFastLines, [&](int) {
            const int x0 = x(random), y0 = y(random);
            const int x1 = std::min(std::max(x0 + d(random), 1), kRegenWidth - 2);
            const int y1 = std::min(std::max(y0 + d(random), 1), kRegenHeight - 2);
            return new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        });
    }();
    return *drawing;
}

/// The entities of ids open for read as long as it lives, in order.
struct FastOpenEntities
{
    PvVector<KtGiDrawable *> drawables;
    std::vector<KtDbObject *> objects;

    FastOpenEntities(const std::vector<KtDbObjectId> &ids, int most)
    {
        for (const KtDbObjectId &id : ids) {
            if (static_cast<int>(objects.size()) >= most)
                break;
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
                continue;
            objects.push_back(object);
            drawables.push_back(object);
        }
    }

    ~FastOpenEntities()
    {
        for (KtDbObject *object : objects)
            (void)object->close();
    }

    FastOpenEntities(const FastOpenEntities &) = delete;
    FastOpenEntities &operator=(const FastOpenEntities &) = delete;
};

/// A screen device of 1920 × 1080 on a drawing view's double-buffer image with views tiling it
/// (one, or the four quarters), each looking at box; the first error met is kept in error.
struct FastScreen
{
    KtDbDatabase &db;
    PvGrQtDoubleBufferImage *image = new PvGrQtDoubleBufferImage(nullptr); // the renderer's
    PvGsManagerImpl manager;
    PvGsQtScreenDeviceImpl *device = nullptr;
    std::vector<PvGsViewImpl *> views;
    const char *error = nullptr;

    FastScreen(KtDbDatabase &database, const KtGeExtents3d &box, int viewCount) : db(database)
    {
        pvGrEnsureQtApp();
        KtGsModel *model = manager.createMORVAModel();
        manager.setDBModel(model);
        db.setGsModel(model);
        manager.setDatabase(&db);
        device = dynamic_cast<PvGsQtScreenDeviceImpl *>(manager.createMORVADevice(image));
        if (!device) {
            delete image;
            error = "the manager made no screen device";
            return;
        }
        manager.setGUIDevice(device);
        device->onSize(kRegenWidth, kRegenHeight);
        const int side = viewCount == 4 ? 2 : 1;
        const KtGePoint3d centre = box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5;
        const double width = (box.maxPoint().x - box.minPoint().x) * 1.02;
        const double height = (box.maxPoint().y - box.minPoint().y) * 1.02;
        for (int i = 0; i < side * side; ++i) {
            auto *view = dynamic_cast<PvGsViewImpl *>(manager.createMORVAViewport(nullptr));
            if (!view || !device->add(view)) {
                error = "the manager made no view";
                return;
            }
            const double x0 = (i % side) / double(side), y0 = (i / side) / double(side);
            view->setViewport(KtGePoint2d(x0, y0), KtGePoint2d(x0 + 1.0 / side, y0 + 1.0 / side));
            view->setView(centre + KtGeVector3d(0, 0, 1), centre, KtGeVector3d::kYAxis, width,
                          height);
            views.push_back(view);
        }
        if (!device->update(nullptr) || !device->invalidate())
            error = "the screen device did not paint";
    }

    ~FastScreen()
    {
        if (!device)
            return;
        for (PvGsViewImpl *view : views) {
            (void)device->erase(view);
            manager.destroyMORVAView(view);
        }
        db.setGsModel(nullptr);
        manager.setDatabase(nullptr);
    }

    FastScreen(const FastScreen &) = delete;
    FastScreen &operator=(const FastScreen &) = delete;

    /// Whether draw changes the front image.
    template <class Draw> bool paints(Draw draw)
    {
        (void)device->invalidate();
        const QImage before = image->frontImage()->copy();
        draw();
        return std::memcmp(before.constBits(), image->frontImage()->constBits(),
                           static_cast<std::size_t>(before.sizeInBytes()))
               != 0;
    }
};

/// Times draw on screen after a repair of the front image, count items a pass.
template <class Draw>
void timeFastDraw(benchmark::State &state, FastScreen &screen, long count, Draw draw)
{
    if (screen.error) {
        state.SkipWithError(screen.error);
        return;
    }
    if (!screen.paints(draw)) {
        state.SkipWithError("the fast draw changed no pixel of the front image");
        return;
    }
    for (auto _ : state) {
        (void)screen.device->invalidate();
        draw();
        benchmark::DoNotOptimize(screen.image->frontImage()->constBits()[0]);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_FastDrawLines(benchmark::State &state)
{
    RegenDrawing &lines = fastLines();
    FastOpenEntities open(lines.ids, kFastLines);
    FastScreen screen(*lines.db, kRegenScreen, 1);
    PvGsViewImpl *view = screen.views.empty() ? nullptr : screen.views[0];
    timeFastDraw(state, screen, open.drawables.length(),
                 [&] { (void)view->fastDrawEntities(open.drawables, nullptr, nullptr); });
}

void BM_FastDrawLinesInFourViews(benchmark::State &state)
{
    RegenDrawing &lines = fastLines();
    FastOpenEntities open(lines.ids, kFastLines);
    FastScreen screen(*lines.db, kRegenScreen, 4);
    PvGsViewImpl *view = screen.views.empty() ? nullptr : screen.views[0];
    timeFastDraw(state, screen, 4L * open.drawables.length(),
                 [&] { view->fastDrawEntitiesInAllView(open.drawables, nullptr, nullptr); });
}

/// The same lines in whole device pixels, read once.
const std::vector<QLine> &fastPixelLines()
{
    static const std::vector<QLine> lines =
            regenReadEach<KtDbLine, QLine>(fastLines().ids, [](const KtDbLine &line) {
                return QLine(regenPixel(line.startPoint()).toPoint(),
                             regenPixel(line.endPoint()).toPoint());
            });
    return lines;
}

/// The lines drawn with QPainter::drawLine on a QImage of the screen; the fill stands for the
/// repair.
void BM_QPainterDrawLine(benchmark::State &state)
{
    pvGrEnsureQtApp();
    const std::vector<QLine> &lines = fastPixelLines();
    drawWithQPainter(state, static_cast<long>(lines.size()), [&](QPainter &painter) {
        for (const QLine &line : lines)
            painter.drawLine(line);
    });
}

/// The same with the painter clipped to the image, as the renderer's painter is clipped to the
/// view: Qt 5 draws long cosmetic lines far faster with a clip rectangle than without.
void BM_QPainterDrawLineClipped(benchmark::State &state)
{
    pvGrEnsureQtApp();
    const std::vector<QLine> &lines = fastPixelLines();
    drawWithQPainter(state, static_cast<long>(lines.size()), [&](QPainter &painter) {
        painter.setClipRect(QRect(0, 0, kRegenWidth, kRegenHeight));
        for (const QLine &line : lines)
            painter.drawLine(line);
    });
}

/// The repair of the front image from the back image alone, which every fast-draw pass above
/// includes.
void BM_FrontImageRepair(benchmark::State &state)
{
    RegenDrawing &lines = fastLines();
    FastScreen screen(*lines.db, kRegenScreen, 1);
    if (screen.error) {
        state.SkipWithError(screen.error);
        return;
    }
    for (auto _ : state) {
        (void)screen.device->invalidate();
        benchmark::DoNotOptimize(screen.image->frontImage()->constBits()[0]);
    }
}

void BM_FastDrawMixedEntities(benchmark::State &state)
{
    static std::unique_ptr<KtDbDatabase> db = regenMixedLoad();
    if (!db) {
        state.SkipWithError("the mixed drawing did not load");
        return;
    }
    std::vector<KtDbObjectId> ids;
    KtGeExtents3d box;
    (void)benchForEachEntity(*db, [&](KtDbEntity *entity) {
        if (static_cast<int>(ids.size()) >= kFastEntities)
            return;
        ids.push_back(entity->objectId());
        KtDbExtents extents;
        if (entity->getGeomExtents(extents) == Tavo::eOk) {
            box.addPoint(extents.minPoint());
            box.addPoint(extents.maxPoint());
        }
    });
    FastOpenEntities open(ids, kFastEntities);
    FastScreen screen(*db, box, 1);
    PvGsViewImpl *view = screen.views.empty() ? nullptr : screen.views[0];
    timeFastDraw(state, screen, open.drawables.length(),
                 [&] { (void)view->fastDrawEntities(open.drawables, nullptr, nullptr); });
}

} // namespace

BENCHMARK(BM_FastDrawLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastDrawLinesInFourViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawLineClipped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontImageRepair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastDrawMixedEntities)->Unit(benchmark::kMillisecond);
