// The scene of the benchmarks that work through a real view, as the application does: the
// runtime classes and the graphics module started, a drawing, the graphics system's manager,
// model and Qt screen device, and one view of model space zoomed to the drawing's extents and
// regenerated once, whose viewport converts through the view's matrices; beside it an active
// document of the test shell whose graphics is the benchmark's. Also the plan drawing of the
// picking and object-snap benchmarks: the mixed drawing's kinds in cells of 40 by 40 units on
// 20 layers, with texts in the system's DejaVu Sans so that they have extents as a plan's texts
// with their fonts do.
#pragma once

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGsModel.h"
#include "PvDbTestHost.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGsHostServices.h"
#include "PvGsManagerImpl.h"
#include "PvGsModule.h"
#include "PvGsQtScreenDeviceImpl.h"
#include "PvGsViewImpl.h"
#include "PvMixedBenchDrawing.h"
#include "PvSnapRealViewport.h"
#include "PvSysvarAccess.h"
#include "PvTestDocShell.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoSelectSetHostServices.h"
#include "TavoViewport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

/// The seed of the plan and the size of the screen that shows it.
inline constexpr std::uint32_t kPlanBenchSeed = 20261231u;
inline constexpr int kPlanBenchWidth = 1280;
inline constexpr int kPlanBenchHeight = 1024;

/// The room left around the extents when a view is zoomed to them.
inline constexpr double kRealViewBenchMargin = 1.05;

/// The system's DejaVu Sans, the font of the plan's texts.
inline constexpr const wchar_t *kPlanBenchFontName = L"DejaVuSans.ttf";
inline constexpr const wchar_t *kPlanBenchFontPath =
        L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// The test host, which finds the plan's font and nothing else.
class PlanBenchFontHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus findFile(wchar_t *buffer, int length, const wchar_t *name, KtDbDatabase *,
                               FindFileHint) override
    {
        const int needed = int(std::wcslen(kPlanBenchFontPath)) + 1;
        if (!buffer || !name || std::wcscmp(name, kPlanBenchFontName) != 0 || length < needed)
            return Tavo::eFileNotFound;
        std::wcsncpy(buffer, kPlanBenchFontPath, std::size_t(needed));
        return Tavo::eOk;
    }
};

/// What the plan does with its entity of index i.
enum class PlanBenchStep { kMake, kSkip, kStop };

/// Fills db with the plan from kPlanBenchSeed: the Standard style in the plan's font, the 20
/// layers, 8 blocks of two lines, an arc, a circle and a polyline, and in model space entity
/// after entity of the mixed drawing's kinds, 40 to a cell, columns cells to a row, each on a
/// layer the seed picks. step(i) says whether entity i is made, its cell left out or the plan
/// done; visit(entity, kind) sees each entity appended, before it is closed. What failed, or
/// null.
template <class Step, class Visit>
const char *planBenchFill(KtDbDatabase &db, int columns, Step step, Visit visit)
{
    MixedBenchRandom random;
    random.engine.seed(kPlanBenchSeed);
    KtDbTextStyleTable *styles = nullptr;
    KtDbTextStyleTableRecord *standard = nullptr;
    if (db.getTextStyleTable(styles, KtDb::kForRead) == Tavo::eOk) {
        if (styles->getAt(L"Standard", standard, KtDb::kForWrite) == Tavo::eOk) {
            (void)standard->setFileName(kPlanBenchFontName);
            (void)standard->close();
        }
        (void)styles->close();
    }
    std::vector<KtDbObjectId> layers;
    if (const char *error = mixedBenchLayers(db, kMixedBenchLayerNames, nullptr, layers))
        return error;
    static const MixedBenchKind parts[] = {MixedBenchKind::Line, MixedBenchKind::Line,
                                           MixedBenchKind::Arc, MixedBenchKind::Circle,
                                           MixedBenchKind::Polyline};
    std::vector<KtDbObjectId> blocks;
    KtDbBlockTableRecord *model = nullptr;
    if (const char *error = benchBlocksAndModelSpace(
                db, 8, L"SYMBOL-", blocks, model, [] { return 5; },
                [&](int k) { return mixedBenchEntity(parts[k], -1, -1, random, blocks); }))
        return error;
    const std::vector<MixedBenchKind> kinds = mixedBenchKinds(random);
    for (int i = 0;; ++i) {
        const PlanBenchStep what = step(i);
        if (what == PlanBenchStep::kStop)
            break;
        if (what == PlanBenchStep::kSkip)
            continue;
        const int cell = i / 40;
        const MixedBenchKind kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        KtDbEntity *entity = mixedBenchEntity(kind, (cell % columns) * 40.0,
                                              (cell / columns) * 40.0, random, blocks);
        if (const char *error = mixedBenchAppend(model, entity, [&] {
                return layers[random.below(static_cast<unsigned>(layers.size()))];
            })) {
            (void)model->close();
            return error;
        }
        visit(entity, kind);
        (void)entity->close();
    }
    (void)model->close();
    return nullptr;
}

/// Puts the box of entity's geometric extents into box (minX … maxY) and adds it to extents;
/// an entity without extents gets a box that meets nothing. For a line, line's ends into box's
/// x1 … y2; whether it is a line.
template <class Box> bool planBenchBox(KtDbEntity *entity, Box &box, KtGeExtents3d &extents)
{
    KtDbExtents of;
    if (entity->getGeomExtents(of) == Tavo::eOk) {
        box.minX = of.minPoint().x;
        box.minY = of.minPoint().y;
        box.maxX = of.maxPoint().x;
        box.maxY = of.maxPoint().y;
        extents.addPoint(of.minPoint());
        extents.addPoint(of.maxPoint());
    } else {
        box.minX = box.minY = 1.0;
        box.maxX = box.maxY = -1.0; // meets nothing
    }
    const KtDbLine *line = KtDbLine::cast(entity);
    if (!line)
        return false;
    box.x1 = line->startPoint().x;
    box.y1 = line->startPoint().y;
    box.x2 = line->endPoint().x;
    box.y2 = line->endPoint().y;
    return true;
}

/// The graphics object over the one real view and its viewport.
class PvRealViewBenchGraphics : public TavoGraphics
{
public:
    KtGsView *activeGsView() const override { return viewport.view; }

    TavoViewport *activeTavoViewport() const override
    {
        return const_cast<PvSnapRealViewport *>(&viewport);
    }

    PvSnapRealViewport viewport;
};

/// The drawing, its device and view, and a document showing it whose graphics is a Graphics (a
/// PvRealViewBenchGraphics); Host is the drawing's host. error says what failed.
template <class Host, class Graphics> struct PvRealViewBenchScene
{
    using Clock = std::chrono::steady_clock;

    PvDbTestHostScopeWith<Host> scope;
    std::unique_ptr<KtDbDatabase> db;
    /// The box of model space's entities; the benchmark fills it before show.
    KtGeExtents3d extents;

    PvGrQtDoubleBufferImage *image = nullptr; // the device's renderer owns it
    std::unique_ptr<PvGsManagerImpl> manager;
    PvGsDeviceImpl *device = nullptr;
    PvGsViewImpl *view = nullptr;
    Graphics graphics;

    bool sysvars = false;
    PvTestLoadedCoreUIOModule coreUIO;
    std::unique_ptr<PvTestAppShell> shell;

    int width = 0, height = 0;
    /// The zoom factor the view is set for; 0 before show.
    int zoomed = 0;
    /// The last update of the view after a zoom.
    double regenSeconds = 0.0;
    const char *error = nullptr;

    /// The runtime classes and the graphics module started, and a new drawing, the host's
    /// working database.
    void start()
    {
        dwgBenchStartRuntime();
        PvGsModule::initializeModule();
        db = std::make_unique<KtDbDatabase>(true, true);
        scope.host.setWorkingDatabase(db.get());
    }

    /// Adds the box of every model-space entity's geometric extents to extents.
    void measure()
    {
        (void)benchForEachEntity(*db, [this](KtDbEntity *entity) {
            KtDbExtents box;
            if (entity->getGeomExtents(box) == Tavo::eOk) {
                extents.addPoint(box.minPoint());
                extents.addPoint(box.maxPoint());
            }
        });
    }

    /// The middle of extents.
    KtGePoint3d middle() const
    {
        const KtGePoint3d low = extents.minPoint(), high = extents.maxPoint();
        return KtGePoint3d((low.x + high.x) / 2, (low.y + high.y) / 2, 0.0);
    }

    /// The view factor times closer than zoomed to the extents, about centre.
    void look(int factor, const KtGePoint3d &centre)
    {
        const KtGePoint3d low = extents.minPoint(), high = extents.maxPoint();
        const double aspect = double(width) / height;
        const double fieldHeight = std::max({high.y - low.y, (high.x - low.x) / aspect, 1e-6})
                                   * kRealViewBenchMargin / std::max(1, factor);
        view->setView(centre + KtGeVector3d(0, 0, fieldHeight), centre, KtGeVector3d::kYAxis,
                      fieldHeight * aspect, fieldHeight);
    }

    /// The view at factor about centre, updated and timed in regenSeconds; false when it was
    /// there already.
    bool zoom(int factor, const KtGePoint3d &centre)
    {
        if (factor == zoomed)
            return false;
        look(factor, centre);
        const auto begin = Clock::now();
        view->updateGsView();
        regenSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
        zoomed = factor;
        return true;
    }

    /// Manager, model, a screen device of w × h pixels and a view of model space zoomed to the
    /// extents, regenerated once; the graphics' viewport is the view's.
    bool show(int w, int h)
    {
        width = w;
        height = h;
        manager = std::make_unique<PvGsManagerImpl>();
        KtGsModel *model = manager->createMORVAModel();
        if (!model) {
            error = "the manager made no database model";
            return false;
        }
        manager->setDBModel(model);
        db->setGsModel(model);
        manager->setDatabase(db.get());
        image = new PvGrQtDoubleBufferImage(nullptr);
        KtGsDevice *made = manager->createMORVADevice(image);
        device = dynamic_cast<PvGsQtScreenDeviceImpl *>(made);
        if (!device) {
            if (!made)
                delete image;
            manager->destroyMORVADevice(made);
            error = "the manager made no screen device";
            return false;
        }
        manager->setGUIDevice(device);
        // Timed as the drawing view's device is once its first frame has shown: its cache holds
        // the whole virtual boundary.
        dynamic_cast<PvGsQtScreenDeviceImpl *>(made)->setNarrowsFirstRegeneration(false);
        device->onSize(width, height);
        KtDbBlockTableRecord *space = nullptr;
        if (ktdbOpenObjectAs(db->currentSpaceId(), space, KtDb::kForRead) != Tavo::eOk) {
            error = "model space did not open";
            return false;
        }
        device->setModelSpaceId(space->objectId());
        view = dynamic_cast<PvGsViewImpl *>(manager->createMORVAViewport(nullptr));
        if (!view) {
            (void)space->close();
            error = "the manager made no view";
            return false;
        }
        view->setViewport(KtGePoint2d(0, 0), KtGePoint2d(1, 1));
        (void)device->add(view);
        KtGsDCRectDouble whole;
        whole.m_min.x = whole.m_min.y = 0.0;
        whole.m_max.x = width;
        whole.m_max.y = height;
        view->setViewport(whole);
        look(1, middle());
        graphics.viewport.view = view;
        view->setTavoViewport(&graphics.viewport);
        const bool taken = view->add(space, manager->getDBModel());
        (void)space->close();
        if (!taken) {
            error = "the view did not take model space";
            return false;
        }
        view->updateGsView();
        zoomed = 1;
        return true;
    }

    /// After show: selection through the device's spatial index, which must hold the drawing.
    bool selectThroughIndex()
    {
        if (!device->modelSpaceIndex() || !device->modelSpaceIndex()->root) {
            error = "the regeneration indexed nothing";
            return false;
        }
        tavoFillSelectSetHostServices(PvGsHostServices::instance());
        return true;
    }

    /// An active document of the test shell over the drawing, whose view's graphics is ours:
    /// the active graphics, the system variables and the working database the application's
    /// code reads.
    bool open()
    {
        sysvars = InitializeTavoSysVars();
        if (!sysvars || !coreUIO.loaded()) {
            error = "the system variables or the user-input module are missing";
            return false;
        }
        shell = std::make_unique<PvTestAppShell>();
        (void)pvTestAddDrawingDocument(*shell, &coreUIO, &graphics, db.get());
        if (tavoGetActiveGraphics() != &graphics) {
            error = "the document's graphics is not the active one";
            return false;
        }
        return true;
    }

    /// The screen pixel of the world point (x, y).
    KtGePoint3d screenOf(double x, double y) const
    {
        return view->worldToDeviceMatrix() * KtGePoint3d(x, y, 0.0);
    }

    PvRealViewBenchScene() = default;

    ~PvRealViewBenchScene()
    {
        if (shell) {
            shell->docTemplate.docs.clear();
            shell.reset();
        }
        TavoDocContext::UninitialSharedData();
        if (sysvars)
            UninitializeTavoSysVars();
        graphics.setActiveGsView(nullptr);
        if (device && view)
            (void)device->erase(view);
        if (manager && view)
            manager->destroyMORVAView(view);
        if (db)
            db->setGsModel(nullptr);
        if (manager)
            manager->setDatabase(nullptr);
    }

    PvRealViewBenchScene(const PvRealViewBenchScene &) = delete;
    PvRealViewBenchScene &operator=(const PvRealViewBenchScene &) = delete;
};

/// Times passed() and then bare() once each iteration of state, each over items items, and sets
/// the counters WHO_us_per_UNIT and bare_us_per_UNIT (microseconds an item) and bare_over_WHO
/// (their ratio).
template <class Passed, class Bare>
void realViewBenchAgainstBare(benchmark::State &state, const char *who, const char *unit,
                              double items, Passed passed, Bare bare)
{
    using Clock = std::chrono::steady_clock;
    double passedSeconds = 0.0, bareSeconds = 0.0;
    for (auto _ : state) {
        const auto passedStart = Clock::now();
        passed();
        const auto bareStart = Clock::now();
        bare();
        const auto end = Clock::now();
        passedSeconds += std::chrono::duration<double>(bareStart - passedStart).count();
        bareSeconds += std::chrono::duration<double>(end - bareStart).count();
    }
    const double all = items * double(state.iterations());
    const double passedMicros = 1e6 * passedSeconds / all;
    const double bareMicros = 1e6 * bareSeconds / all;
    state.counters[std::string(who) + "_us_per_" + unit] = passedMicros;
    state.counters[std::string("bare_us_per_") + unit] = bareMicros;
    state.counters[std::string("bare_over_") + who] =
            passedMicros > 0.0 ? bareMicros / passedMicros : 0.0;
}
