// Picking and window selection of the graphics object over a large drawing: pickEntityInViewPort
// per pick point and windowSelect per window, over a plan of 1,000,000 entities in a real plan's
// shares (LINE, LWPOLYLINE, TEXT, ARC, CIRCLE and references of 8 small blocks) on 20 layers; the
// texts are in the system's DejaVu Sans, so that they have extents as a plan's texts with their
// fonts do. The graphics system's screen device and a view of model space show it, regenerated so
// that the device's spatial index holds it; the graphics object asks that view, as the
// application does. Two views: zoomed to the extents and 20 times closer.
//
// Against it the bare pass a programmer would write instead: loop over every entity's box and
// keep those that meet the pick box (the topmost, that is the last drawn, is picked), or that lie
// inside the window (dragged to the right) or meet it (dragged to the left).
//
// The pick points are a fixed, seeded set of 200 (half on lines' midpoints, half anywhere on the
// view), the windows 60 of 80 by 60 pixels (half dragged each way). Before timing, the lines a
// window dragged to the right selects must be exactly the lines whose boxes lie inside it, and
// every entity a pick on a line's midpoint selects must meet the bare pass's pick box; otherwise
// the run stops with a message. Counters: the microseconds per pick and per window of each pass,
// their ratios (bare over graphics), what each found, and the seconds it took to make the drawing
// and show it.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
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
#include "TavoNameToRegVarLink.h"
#include "TavoSelectSet.h"
#include "TavoSelectSetHostServices.h"
#include "TavoViewport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kPickBenchEntities = 1000000;
constexpr std::uint32_t kPickBenchSeed = 20261231u;
constexpr int kPickBenchWidth = 1280;
constexpr int kPickBenchHeight = 1024;
/// PICKBOX while picking: half the side of the pick box, in pixels.
constexpr short kPickBenchPickBox = 3;
constexpr int kPickBenchWindowWidth = 80;
constexpr int kPickBenchWindowHeight = 60;
constexpr int kPickBenchPoints = 200;
constexpr int kPickBenchWindows = 60;
/// Cells of 40 by 40 units, this many to a row, 40 entities to a cell.
constexpr int kPickBenchColumns = 160;
constexpr double kPickBenchMargin = 1.05;

using PickBenchClock = std::chrono::steady_clock;

constexpr const wchar_t *kPickBenchFontName = L"DejaVuSans.ttf";
constexpr const wchar_t *kPickBenchFontPath = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// The test host, which finds the plan's font and nothing else.
class PickBenchHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus findFile(wchar_t *buffer, int length, const wchar_t *name, KtDbDatabase *,
                               FindFileHint) override
    {
        const int needed = int(std::wcslen(kPickBenchFontPath)) + 1;
        if (!buffer || !name || std::wcscmp(name, kPickBenchFontName) != 0 || length < needed)
            return Tavo::eFileNotFound;
        std::wcsncpy(buffer, kPickBenchFontPath, std::size_t(needed));
        return Tavo::eOk;
    }
};

/// What the bare pass knows of an entity: its id and box, and for a line its ends.
struct PickBenchBox
{
    KtDbObjectId id;
    double minX, minY, maxX, maxY;
    bool line;
    double x1, y1, x2, y2;
};

/// The graphics object over the one real view and its viewport.
class PickBenchGraphics : public TavoGraphics
{
public:
    KtGsView *activeGsView() const override { return viewport.view; }

    TavoViewport *activeTavoViewport() const override
    {
        return const_cast<PvSnapRealViewport *>(&viewport);
    }

    PvSnapRealViewport viewport;
};

/// A window in screen pixels: the corner the drag started at and the one it ended at.
struct PickBenchWindow
{
    KtGePoint3d from, to;
};

struct PickBenchScene
{
    PvDbTestHostScopeWith<PickBenchHost> scope;
    std::unique_ptr<KtDbDatabase> db;
    std::vector<PickBenchBox> boxes;
    std::vector<int> lines;
    KtGeExtents3d extents;

    PvGrQtDoubleBufferImage *image = nullptr; // the device's renderer owns it
    std::unique_ptr<PvGsManagerImpl> manager;
    PvGsDeviceImpl *device = nullptr;
    PvGsViewImpl *view = nullptr;
    PickBenchGraphics graphics;

    bool sysvars = false;
    PvTestLoadedCoreUIOModule coreUIO;
    std::unique_ptr<PvTestAppShell> shell;

    std::vector<KtGePoint3d> points;      // screen pixels
    std::vector<bool> onLine;             // whether the point is a line's midpoint
    std::vector<PickBenchWindow> windows; // screen pixels
    double setupSeconds = 0.0;
    double regenSeconds = 0.0;
    const char *error = nullptr;
    int zoomed = 0;

    bool build();
    bool fill();
    bool show();
    bool open();
    void look(int factor);
    void zoom(int factor);
    void makePlaces();

    KtGePoint3d screenOf(double x, double y) const
    {
        return view->worldToDeviceMatrix() * KtGePoint3d(x, y, 0.0);
    }

    KtGePoint3d worldOf(const KtGePoint3d &screen) const
    {
        return graphics.viewport.scs2ucs(screen);
    }

    ~PickBenchScene()
    {
        if (shell) {
            shell->docTemplate.docs.clear();
            shell.reset();
        }
        TavoDocContext::UninitialSharedData();
        if (sysvars)
            UninitializeTavoSysVars();
        if (device && view)
            (void)device->erase(view);
        if (manager && view)
            manager->destroyMORVAView(view);
        if (db)
            db->setGsModel(nullptr);
        if (manager)
            manager->setDatabase(nullptr);
    }
};

bool PickBenchScene::build()
{
    const auto start = PickBenchClock::now();
    dwgBenchStartRuntime();
    PvGsModule::initializeModule();
    db = std::make_unique<KtDbDatabase>(true, true);
    scope.host.setWorkingDatabase(db.get());
    if (!fill() || !show() || !open())
        return false;
    setupSeconds = std::chrono::duration<double>(PickBenchClock::now() - start).count();
    zoomed = 1;
    makePlaces();
    return true;
}

bool PickBenchScene::fill()
{
    MixedBenchRandom random;
    random.engine.seed(kPickBenchSeed);
    static const wchar_t *const layerNames[] = {
            L"A-WALL", L"A-DOOR", L"A-GLAZ", L"A-FURN", L"A-FLOR", L"A-CLNG", L"A-ANNO",
            L"A-DIMS", L"A-AREA", L"S-GRID", L"S-COLS", L"S-BEAM", L"E-LITE", L"E-POWR",
            L"M-HVAC", L"P-FIXT", L"C-TOPO", L"C-ROAD", L"L-PLNT", L"G-TTLB"};
    {
        KtDbTextStyleTable *styles = nullptr;
        KtDbTextStyleTableRecord *standard = nullptr;
        if (db->getTextStyleTable(styles, KtDb::kForRead) == Tavo::eOk) {
            if (styles->getAt(L"Standard", standard, KtDb::kForWrite) == Tavo::eOk) {
                (void)standard->setFileName(kPickBenchFontName);
                (void)standard->close();
            }
            (void)styles->close();
        }
    }
    std::vector<KtDbObjectId> layers;
    {
        KtDbLayerTable *table = nullptr;
        if (db->getLayerTable(table, KtDb::kForWrite) != Tavo::eOk) {
            error = "no layer table";
            return false;
        }
        for (const wchar_t *name : layerNames) {
            auto *layer = new KtDbLayerTableRecord;
            (void)layer->setName(name);
            KtDbObjectId id;
            if (table->add(id, layer) != Tavo::eOk) {
                delete layer;
                (void)table->close();
                error = "a layer was not added";
                return false;
            }
            (void)layer->close();
            layers.push_back(id);
        }
        (void)table->close();
    }
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForWrite) != Tavo::eOk) {
        error = "no block table";
        return false;
    }
    std::vector<KtDbObjectId> blocks;
    for (int b = 0; b < 8; ++b) {
        auto *block = new KtDbBlockTableRecord;
        const std::wstring name = L"SYMBOL-" + std::to_wstring(b);
        (void)block->setName(name.c_str());
        KtDbObjectId id;
        if (table->add(id, block) != Tavo::eOk) {
            delete block;
            (void)table->close();
            error = "a block was not added";
            return false;
        }
        for (int k = 0; k < 5; ++k) {
            static const MixedBenchKind parts[] = {MixedBenchKind::Line, MixedBenchKind::Line,
                                                   MixedBenchKind::Arc, MixedBenchKind::Circle,
                                                   MixedBenchKind::Polyline};
            KtDbEntity *entity = mixedBenchEntity(parts[k], -1, -1, random, blocks);
            if (!entity || block->appendKtDbEntity(entity) != Tavo::eOk) {
                delete entity;
                (void)block->close();
                (void)table->close();
                error = "a block's entity was not added";
                return false;
            }
            (void)entity->close();
        }
        (void)block->close();
        blocks.push_back(id);
    }
    KtDbBlockTableRecord *model = nullptr;
    const Tavo::ErrorStatus es = table->getAt(L"*Model_Space", model, KtDb::kForWrite);
    (void)table->close();
    if (es != Tavo::eOk) {
        error = "no model space";
        return false;
    }
    const std::vector<MixedBenchKind> kinds = mixedBenchKinds(random);
    boxes.reserve(std::size_t(kPickBenchEntities));
    for (int i = 0; i < kPickBenchEntities; ++i) {
        const int cell = i / 40;
        const MixedBenchKind kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        KtDbEntity *entity = mixedBenchEntity(kind, (cell % kPickBenchColumns) * 40.0,
                                              (cell / kPickBenchColumns) * 40.0, random, blocks);
        if (!entity) {
            (void)model->close();
            error = "an entity was not made";
            return false;
        }
        (void)entity->setLayer(layers[random.below(static_cast<unsigned>(layers.size()))]);
        if (model->appendKtDbEntity(entity) != Tavo::eOk) {
            delete entity;
            (void)model->close();
            error = "an entity was not added";
            return false;
        }
        PickBenchBox box{};
        box.id = entity->objectId();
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
        if (const KtDbLine *line = KtDbLine::cast(entity)) {
            box.line = true;
            box.x1 = line->startPoint().x;
            box.y1 = line->startPoint().y;
            box.x2 = line->endPoint().x;
            box.y2 = line->endPoint().y;
            lines.push_back(int(boxes.size()));
        }
        boxes.push_back(box);
        (void)entity->close();
    }
    (void)model->close();
    return true;
}

// Zoomed to the extents for factor 1; for a larger factor, factor times closer about the middle
// of the plan.
void PickBenchScene::look(int factor)
{
    const KtGePoint3d low = extents.minPoint(), high = extents.maxPoint();
    const KtGePoint3d centre((low.x + high.x) / 2, (low.y + high.y) / 2, 0.0);
    const double aspect = double(kPickBenchWidth) / kPickBenchHeight;
    const double fieldHeight = std::max({high.y - low.y, (high.x - low.x) / aspect, 1e-6})
                               * kPickBenchMargin / std::max(1, factor);
    view->setView(centre + KtGeVector3d(0, 0, fieldHeight), centre, KtGeVector3d::kYAxis,
                  fieldHeight * aspect, fieldHeight);
}

void PickBenchScene::zoom(int factor)
{
    if (factor == zoomed)
        return;
    look(factor);
    const auto start = PickBenchClock::now();
    view->updateGsView();
    regenSeconds = std::chrono::duration<double>(PickBenchClock::now() - start).count();
    zoomed = factor;
    makePlaces();
}

bool PickBenchScene::show()
{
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
    device->onSize(kPickBenchWidth, kPickBenchHeight);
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
    whole.m_max.x = kPickBenchWidth;
    whole.m_max.y = kPickBenchHeight;
    view->setViewport(whole);
    look(1);
    graphics.viewport.view = view;
    view->setTavoViewport(&graphics.viewport);
    const bool taken = view->add(space, manager->getDBModel());
    (void)space->close();
    if (!taken) {
        error = "the view did not take model space";
        return false;
    }
    view->updateGsView();
    if (!device->modelSpaceIndex() || !device->modelSpaceIndex()->root) {
        error = "the regeneration indexed nothing";
        return false;
    }
    tavoFillSelectSetHostServices(PvGsHostServices::instance());
    return true;
}

// An active document of the test shell over the drawing, whose view's graphics is ours: the
// system variables and the working database that selection reads.
bool PickBenchScene::open()
{
    sysvars = InitializeTavoSysVars();
    if (!sysvars || !coreUIO.loaded()) {
        error = "the system variables or the user-input module are missing";
        return false;
    }
    shell = std::make_unique<PvTestAppShell>();
    (void)pvTestAddDrawingDocument(*shell, &coreUIO, &graphics, db.get());
    return true;
}

bool pickBenchOnScreen(const KtGePoint3d &p, double edge)
{
    return p.x > edge && p.y > edge && p.x < kPickBenchWidth - edge
           && p.y < kPickBenchHeight - edge;
}

// Half the pick points on the midpoints of lines shown well inside the view, half anywhere; the
// windows anywhere, every other one dragged to the left.
void PickBenchScene::makePlaces()
{
    points.clear();
    onLine.clear();
    windows.clear();
    std::mt19937 random(kPickBenchSeed + unsigned(zoomed));
    std::vector<int> shown;
    for (int index : lines) {
        const PickBenchBox &line = boxes[std::size_t(index)];
        if (pickBenchOnScreen(screenOf((line.x1 + line.x2) / 2, (line.y1 + line.y2) / 2), 10.0))
            shown.push_back(index);
    }
    if (shown.empty())
        return;
    std::uniform_int_distribution<std::size_t> anyLine(0, shown.size() - 1);
    while (int(points.size()) < kPickBenchPoints / 2) {
        const PickBenchBox &line = boxes[std::size_t(shown[anyLine(random)])];
        points.push_back(screenOf((line.x1 + line.x2) / 2, (line.y1 + line.y2) / 2));
        onLine.push_back(true);
    }
    std::uniform_real_distribution<double> column(1.0, kPickBenchWidth - 1.0);
    std::uniform_real_distribution<double> row(1.0, kPickBenchHeight - 1.0);
    while (int(points.size()) < kPickBenchPoints) {
        points.emplace_back(column(random), row(random), 0.0);
        onLine.push_back(false);
    }
    std::uniform_real_distribution<double> left(1.0, kPickBenchWidth - kPickBenchWindowWidth - 1.0);
    std::uniform_real_distribution<double> top(1.0,
                                               kPickBenchHeight - kPickBenchWindowHeight - 1.0);
    for (int i = 0; i < kPickBenchWindows; ++i) {
        const KtGePoint3d a(left(random), top(random), 0.0);
        const KtGePoint3d b(a.x + kPickBenchWindowWidth, a.y + kPickBenchWindowHeight, 0.0);
        windows.push_back(i % 2 == 0 ? PickBenchWindow{a, b} : PickBenchWindow{b, a});
    }
}

PickBenchScene &pickBenchScene()
{
    static PickBenchScene scene;
    static const bool built = [] { return scene.build(); }();
    (void)built;
    return scene;
}

/// The graphics object's pick at the screen point: the id it selected, or null.
KtDbObjectId pickBenchGraphicsPick(PickBenchScene &scene, const KtGePoint3d &screen)
{
    TavoSelectSet set;
    KtDbObjectId viewportId;
    const KtGePoint3d at = scene.worldOf(screen);
    if (!scene.graphics.pickEntityInViewPort(static_cast<ITavoGsView *>(scene.view), at, &set,
                                             viewportId, nullptr)
        || set.length() < 1)
        return KtDbObjectId();
    return set.getAt(0)->mainId;
}

/// The bare pick: the last entity whose box meets the pick box about the screen point; hits
/// counts those that did.
KtDbObjectId pickBenchBarePick(const PickBenchScene &scene, const KtGePoint3d &screen, int &hits)
{
    const KtGePoint3d a = scene.worldOf(
            KtGePoint3d(screen.x - kPickBenchPickBox, screen.y - kPickBenchPickBox, 0.0));
    const KtGePoint3d b = scene.worldOf(
            KtGePoint3d(screen.x + kPickBenchPickBox, screen.y + kPickBenchPickBox, 0.0));
    const double lowX = std::min(a.x, b.x), highX = std::max(a.x, b.x);
    const double lowY = std::min(a.y, b.y), highY = std::max(a.y, b.y);
    KtDbObjectId top;
    hits = 0;
    for (const PickBenchBox &box : scene.boxes) {
        if (box.maxX < lowX || box.minX > highX || box.maxY < lowY || box.minY > highY)
            continue;
        ++hits;
        top = box.id;
    }
    return top;
}

/// The graphics object's window: the entities it selected.
int pickBenchGraphicsWindow(PickBenchScene &scene, const PickBenchWindow &window,
                            std::vector<KtDbObjectId> *ids)
{
    TavoSelectSet set;
    if (!scene.graphics.windowSelect(scene.worldOf(window.from), scene.worldOf(window.to), &set,
                                     false))
        return -1;
    if (ids) {
        for (int i = 0; i < set.length(); ++i)
            ids->push_back(set.getAt(i)->mainId);
    }
    return set.length();
}

/// The bare window: the entities whose boxes lie inside it (dragged to the right) or meet it.
int pickBenchBareWindow(const PickBenchScene &scene, const PickBenchWindow &window,
                        std::vector<KtDbObjectId> &ids, bool linesOnly)
{
    const KtGePoint3d a = scene.worldOf(window.from), b = scene.worldOf(window.to);
    const bool inside = window.to.x > window.from.x;
    const double lowX = std::min(a.x, b.x), highX = std::max(a.x, b.x);
    const double lowY = std::min(a.y, b.y), highY = std::max(a.y, b.y);
    ids.clear();
    for (const PickBenchBox &box : scene.boxes) {
        if (box.maxX < box.minX || (linesOnly && !box.line))
            continue;
        const bool hit = inside ? box.minX >= lowX && box.maxX <= highX && box.minY >= lowY
                                          && box.maxY <= highY
                                : !(box.maxX < lowX || box.minX > highX || box.maxY < lowY
                                    || box.minY > highY);
        if (hit)
            ids.push_back(box.id);
    }
    return int(ids.size());
}

// A window dragged to the right selects exactly the lines inside it; a pick on a line's midpoint
// selects an entity whose box meets the pick box. The run stops otherwise.
void pickBenchCheck(PickBenchScene &scene)
{
    std::vector<KtDbObjectId> lineIds;
    for (int index : scene.lines)
        lineIds.push_back(scene.boxes[std::size_t(index)].id);
    std::sort(lineIds.begin(), lineIds.end());
    int checked = 0;
    for (const PickBenchWindow &window : scene.windows) {
        if (window.to.x <= window.from.x || checked == 4)
            continue;
        std::vector<KtDbObjectId> selected, expected;
        if (pickBenchGraphicsWindow(scene, window, &selected) < 0) {
            std::fprintf(stderr, "picking: the graphics refused a window\n");
            std::exit(2);
        }
        std::vector<KtDbObjectId> selectedLines;
        for (const KtDbObjectId &id : selected)
            if (std::binary_search(lineIds.begin(), lineIds.end(), id))
                selectedLines.push_back(id);
        (void)pickBenchBareWindow(scene, window, expected, true);
        std::sort(selectedLines.begin(), selectedLines.end());
        std::sort(expected.begin(), expected.end());
        checked += expected.empty() ? 0 : 1;
        if (selectedLines != expected) {
            std::fprintf(stderr,
                         "picking: the window (%.1f, %.1f)-(%.1f, %.1f) selected %zu lines, the "
                         "bare pass finds %zu inside\n",
                         window.from.x, window.from.y, window.to.x, window.to.y,
                         selectedLines.size(), expected.size());
            std::exit(2);
        }
    }
    if (checked == 0) {
        std::fprintf(stderr, "picking: no window dragged to the right holds a line\n");
        std::exit(2);
    }
    for (std::size_t i = 0, done = 0; i < scene.points.size() && done < 8; ++i) {
        if (!scene.onLine[i])
            continue;
        ++done;
        const KtDbObjectId picked = pickBenchGraphicsPick(scene, scene.points[i]);
        int hits = 0;
        (void)pickBenchBarePick(scene, scene.points[i], hits);
        bool met = false;
        if (!picked.isNull()) {
            const KtGePoint3d a =
                    scene.worldOf(KtGePoint3d(scene.points[i].x - kPickBenchPickBox - 1,
                                              scene.points[i].y - kPickBenchPickBox - 1, 0.0));
            const KtGePoint3d b =
                    scene.worldOf(KtGePoint3d(scene.points[i].x + kPickBenchPickBox + 1,
                                              scene.points[i].y + kPickBenchPickBox + 1, 0.0));
            for (const PickBenchBox &box : scene.boxes) {
                if (box.id != picked)
                    continue;
                met = !(box.maxX < std::min(a.x, b.x) || box.minX > std::max(a.x, b.x)
                        || box.maxY < std::min(a.y, b.y) || box.minY > std::max(a.y, b.y));
                break;
            }
        }
        if (!met || hits < 1) {
            std::fprintf(stderr,
                         "picking: at (%.1f, %.1f) on a line the graphics picked %s, the bare "
                         "pass met %d boxes\n",
                         scene.points[i].x, scene.points[i].y,
                         picked.isNull() ? "nothing" : "an entity away from the point", hits);
            std::exit(2);
        }
    }
}

void pickBenchPrepare(PickBenchScene &scene, int factor)
{
    scene.zoom(factor);
    static std::vector<int> checked;
    if (std::find(checked.begin(), checked.end(), factor) != checked.end())
        return;
    const auto start = PickBenchClock::now();
    pickBenchCheck(scene);
    std::fprintf(stderr,
                 "picking: drawing and view made in %.1f s, %zu entities; zoom %d: check %.1f s\n",
                 scene.setupSeconds, scene.boxes.size(), factor,
                 std::chrono::duration<double>(PickBenchClock::now() - start).count());
    checked.push_back(factor);
}

void BM_PickEntityInViewPort(benchmark::State &state)
{
    PickBenchScene &scene = pickBenchScene();
    if (scene.error) {
        state.SkipWithError(scene.error);
        return;
    }
    const short formerPickBox = g_regPICKBOX;
    g_regPICKBOX = kPickBenchPickBox;
    pickBenchPrepare(scene, int(state.range(0)));
    if (int(scene.points.size()) < kPickBenchPoints) {
        state.SkipWithError("the pick points were not made");
        return;
    }
    double graphicsSeconds = 0.0, bareSeconds = 0.0;
    int graphicsFound = 0, bareFound = 0;
    for (auto _ : state) {
        const auto graphicsStart = PickBenchClock::now();
        for (const KtGePoint3d &point : scene.points)
            graphicsFound += !pickBenchGraphicsPick(scene, point).isNull();
        const auto bareStart = PickBenchClock::now();
        for (const KtGePoint3d &point : scene.points) {
            int hits = 0;
            bareFound += !pickBenchBarePick(scene, point, hits).isNull();
        }
        const auto end = PickBenchClock::now();
        graphicsSeconds += std::chrono::duration<double>(bareStart - graphicsStart).count();
        bareSeconds += std::chrono::duration<double>(end - bareStart).count();
    }
    g_regPICKBOX = formerPickBox;
    const double picks = double(scene.points.size()) * double(state.iterations());
    const double graphicsMicros = 1e6 * graphicsSeconds / picks;
    const double bareMicros = 1e6 * bareSeconds / picks;
    state.counters["graphics_us_per_pick"] = graphicsMicros;
    state.counters["bare_us_per_pick"] = bareMicros;
    state.counters["bare_over_graphics"] = graphicsMicros > 0.0 ? bareMicros / graphicsMicros : 0.0;
    state.counters["graphics_picked"] = double(graphicsFound) / double(state.iterations());
    state.counters["bare_picked"] = double(bareFound) / double(state.iterations());
    state.counters["entities"] = double(scene.boxes.size());
    state.counters["setup_s"] = scene.setupSeconds;
}

void BM_WindowSelect(benchmark::State &state)
{
    PickBenchScene &scene = pickBenchScene();
    if (scene.error) {
        state.SkipWithError(scene.error);
        return;
    }
    pickBenchPrepare(scene, int(state.range(0)));
    if (int(scene.windows.size()) < kPickBenchWindows) {
        state.SkipWithError("the windows were not made");
        return;
    }
    std::vector<KtDbObjectId> ids;
    double graphicsSeconds = 0.0, bareSeconds = 0.0;
    double graphicsFound = 0, bareFound = 0;
    for (auto _ : state) {
        const auto graphicsStart = PickBenchClock::now();
        for (const PickBenchWindow &window : scene.windows)
            graphicsFound += std::max(0, pickBenchGraphicsWindow(scene, window, nullptr));
        const auto bareStart = PickBenchClock::now();
        for (const PickBenchWindow &window : scene.windows)
            bareFound += pickBenchBareWindow(scene, window, ids, false);
        const auto end = PickBenchClock::now();
        graphicsSeconds += std::chrono::duration<double>(bareStart - graphicsStart).count();
        bareSeconds += std::chrono::duration<double>(end - bareStart).count();
    }
    const double windows = double(scene.windows.size()) * double(state.iterations());
    const double graphicsMicros = 1e6 * graphicsSeconds / windows;
    const double bareMicros = 1e6 * bareSeconds / windows;
    state.counters["graphics_us_per_window"] = graphicsMicros;
    state.counters["bare_us_per_window"] = bareMicros;
    state.counters["bare_over_graphics"] = graphicsMicros > 0.0 ? bareMicros / graphicsMicros : 0.0;
    state.counters["graphics_selected_per_window"] = graphicsFound / windows;
    state.counters["bare_selected_per_window"] = bareFound / windows;
    state.counters["entities"] = double(scene.boxes.size());
}

// Zoomed to the extents, where a pick box meets several entities and a window holds thousands,
// and 20 times closer.
BENCHMARK(BM_PickEntityInViewPort)
        ->ArgName("zoom")
        ->Arg(1)
        ->Arg(20)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
BENCHMARK(BM_WindowSelect)
        ->ArgName("zoom")
        ->Arg(1)
        ->Arg(20)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);

} // namespace
