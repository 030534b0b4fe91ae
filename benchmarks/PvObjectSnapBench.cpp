// Object snap over a large drawing: the object-snap engine's doObjectSnap per cursor point, with
// the modes end point, mid point, centre and intersection (OSMODE 1|2|4|32) and an aperture of 10
// pixels, over a plan of 1,000,000 LINE entities among the other kinds in a real plan's shares
// (LWPOLYLINE, TEXT, ARC, CIRCLE and references of 8 small blocks; about 2,220,000 entities) on
// 20 layers, with a few open courts; the texts are in the system's DejaVu Sans, so that they have
// extents as a plan's texts with their fonts do. The graphics system's screen device and a view
// of model space show it, regenerated so that the device's spatial index holds it; the engine
// selects what lies under the aperture through that view, as the application does. Two views:
// zoomed to the extents (hundreds of entities under the aperture) and 20 times closer over a
// court.
//
// Against it the bare pass a programmer would write instead: loop over every entity's box, keep
// those that meet the aperture square, offer the kept lines' end and mid points and the kept arcs'
// and circles' centres, intersect the kept lines pairwise, and take the point nearest to the
// cursor inside the square.
//
// The cursor points are a fixed, seeded set of 300 over the view: near line ends, near crossings
// of two lines, where nothing lies under the aperture, and anywhere. Before timing, both passes
// must find the same kind of point at the same distance at a few exact ends, crossings and empty
// places; otherwise the run stops with a message. Counters: the microseconds per point of each
// pass, their ratio (bare over engine), the points each snapped, and the seconds it took to make
// the drawing and show it and to update the view after the zoom.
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
#include "TavoDocDataContext.h"
#include "TavoEntSelectParameter.h"
#include "TavoGraphics.h"
#include "TavoNameToRegVarLink.h"
#include "TavoOSnapManager.h"
#include "TavoSelectSet.h"
#include "TavoSelectSetHostServices.h"
#include "TavoUserPreference.h"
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

constexpr int kSnapBenchLines = 1000000;
constexpr std::uint32_t kSnapBenchSeed = 20261231u;
constexpr int kSnapBenchWidth = 1280;
constexpr int kSnapBenchHeight = 1024;
/// Half the side of the aperture square, in pixels.
constexpr short kSnapBenchAperture = 10;
constexpr unsigned kSnapBenchModes = 0x1 | 0x2 | 0x4 | 0x20;
/// The room left around the extents when the view is zoomed to them.
constexpr double kSnapBenchMargin = 1.05;

using SnapBenchClock = std::chrono::steady_clock;

/// Whether the cell lies in one of the plan's open courts: blocks of 3 by 3 cells left empty,
/// every 50 cells along and across.
bool snapBenchCourt(int cell)
{
    const int column = cell % 250, row = cell / 250;
    return column % 50 >= 20 && column % 50 < 23 && row % 50 >= 20 && row % 50 < 23;
}

/// The system's DejaVu Sans, the font of the plan's texts, so that they measure as texts with
/// a font do.
constexpr const wchar_t *kSnapBenchFontName = L"DejaVuSans.ttf";
constexpr const wchar_t *kSnapBenchFontPath = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// The test host, which finds the plan's font and nothing else.
class SnapBenchHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus findFile(wchar_t *buffer, int length, const wchar_t *name, KtDbDatabase *,
                               FindFileHint) override
    {
        const int needed = int(std::wcslen(kSnapBenchFontPath)) + 1;
        if (!buffer || !name || std::wcscmp(name, kSnapBenchFontName) != 0 || length < needed)
            return Tavo::eFileNotFound;
        std::wcsncpy(buffer, kSnapBenchFontPath, std::size_t(needed));
        return Tavo::eOk;
    }
};

/// What the bare pass knows of an entity: its box, and for a line its ends, for an arc or a
/// circle its centre.
struct SnapBenchBox
{
    double minX, minY, maxX, maxY;

    enum Kind : unsigned char { kOther, kLine, kCentred } kind;

    double x1, y1, x2, y2; // a line's ends; a centre in x1, y1
};

/// The graphics the engine reaches: the one view and its viewport, the view's matrices, and
/// selection through the view's spatial index. It owns the engine.
class SnapBenchGraphics : public TavoGraphics
{
public:
    KtGsView *activeGsView() const override { return viewport.view; }

    TavoViewport *activeTavoViewport() const override
    {
        return const_cast<PvSnapRealViewport *>(&viewport);
    }

    TavoViewport *viewportOfView(const KtGsView *which) const override
    {
        return which == activeGsView() ? activeTavoViewport() : nullptr;
    }

    KtGsView *getGsViewByScreenPoint(int, int) const override { return activeGsView(); }

    KtGeMatrix3d viewScreenMatrix(const KtGsView *) const override
    {
        return viewport.view->screenMatrix();
    }

    KtGeMatrix3d viewWorldToDeviceMatrix(const KtGsView *) const override
    {
        return viewport.view->worldToDeviceMatrix();
    }

    void unitSquarePerPixel(const KtGsView *, double &x, double *y, const KtGePoint3d *point,
                            bool flag) const override
    {
        viewport.view->unitSquarePerPixel(x, y, point ? *point : viewport.view->target(), flag);
    }

    TavoOSnapManager *osnapManager() const override
    {
        return const_cast<TavoOSnapManager *>(&engine);
    }

    bool selectByParameter(const TavoEntSelectParameter &parameter, TavoSelectSet *set,
                           bool multiple) override
    {
        return set && viewport.view->selectByParameter(parameter, *set, multiple, nullptr);
    }

    PvSnapRealViewport viewport;
    TavoOSnapManager engine;
};

/// A cursor point in screen pixels, and what made it.
struct SnapBenchCursor
{
    KtGePoint3d screen;

    enum Kind { kNearEnd, kNearCrossing, kEmpty, kAnywhere } kind;
};

/// The drawing, its view and a document showing it, made once for the process; error says what
/// failed.
struct SnapBenchScene
{
    PvDbTestHostScopeWith<SnapBenchHost> scope;
    std::unique_ptr<KtDbDatabase> db;
    std::vector<SnapBenchBox> boxes;
    /// Indices into boxes of the lines, and where each cell's lines start among them.
    std::vector<int> lines;
    std::vector<int> cellLines;
    KtGeExtents3d extents;

    PvGrQtDoubleBufferImage *image = nullptr; // the device's renderer owns it
    std::unique_ptr<PvGsManagerImpl> manager;
    PvGsDeviceImpl *device = nullptr;
    PvGsViewImpl *view = nullptr;
    SnapBenchGraphics graphics;

    bool sysvars = false;
    PvTestLoadedCoreUIOModule coreUIO;
    std::unique_ptr<PvTestAppShell> shell;

    std::vector<SnapBenchCursor> cursors;
    double setupSeconds = 0.0;
    /// The last update of the view after a zoom.
    double regenSeconds = 0.0;
    const char *error = nullptr;

    bool build();
    bool fill();
    bool show();
    bool open();
    void makeCursors();
    void look(int factor);
    bool zoom(int factor);
    /// The zoom factor the view and the cursor points are made for; 0 before the first.
    int zoomed = 0;

    ~SnapBenchScene()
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

bool SnapBenchScene::build()
{
    const auto start = SnapBenchClock::now();
    dwgBenchStartRuntime();
    PvGsModule::initializeModule();
    db = std::make_unique<KtDbDatabase>(true, true);
    scope.host.setWorkingDatabase(db.get());
    if (!fill())
        return false;
    if (!show() || !open())
        return false;
    setupSeconds = std::chrono::duration<double>(SnapBenchClock::now() - start).count();
    zoomed = 1;
    makeCursors();
    return true;
}

// The plan: cells of 40 by 40 units, 250 to a row, 40 entities to a cell in the mixed drawing's
// shares, until the model space holds kSnapBenchLines lines; every entity on one of 20 layers.
bool SnapBenchScene::fill()
{
    MixedBenchRandom random;
    random.engine.seed(kSnapBenchSeed);
    static const wchar_t *const layerNames[] = {
            L"A-WALL", L"A-DOOR", L"A-GLAZ", L"A-FURN", L"A-FLOR", L"A-CLNG", L"A-ANNO",
            L"A-DIMS", L"A-AREA", L"S-GRID", L"S-COLS", L"S-BEAM", L"E-LITE", L"E-POWR",
            L"M-HVAC", L"P-FIXT", L"C-TOPO", L"C-ROAD", L"L-PLNT", L"G-TTLB"};
    {
        KtDbTextStyleTable *styles = nullptr;
        KtDbTextStyleTableRecord *standard = nullptr;
        if (db->getTextStyleTable(styles, KtDb::kForRead) == Tavo::eOk) {
            if (styles->getAt(L"Standard", standard, KtDb::kForWrite) == Tavo::eOk) {
                (void)standard->setFileName(kSnapBenchFontName);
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
    boxes.reserve(std::size_t(kSnapBenchLines) * 100 / 44);
    lines.reserve(std::size_t(kSnapBenchLines));
    for (int i = 0; int(lines.size()) < kSnapBenchLines; ++i) {
        const int cell = i / 40;
        if (i % 40 == 0)
            cellLines.push_back(int(lines.size()));
        if (snapBenchCourt(cell))
            continue;
        const MixedBenchKind kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        KtDbEntity *entity =
                mixedBenchEntity(kind, (cell % 250) * 40.0, (cell / 250) * 40.0, random, blocks);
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
        SnapBenchBox box{};
        KtDbExtents extentsOf;
        if (entity->getGeomExtents(extentsOf) == Tavo::eOk) {
            box.minX = extentsOf.minPoint().x;
            box.minY = extentsOf.minPoint().y;
            box.maxX = extentsOf.maxPoint().x;
            box.maxY = extentsOf.maxPoint().y;
            extents.addPoint(extentsOf.minPoint());
            extents.addPoint(extentsOf.maxPoint());
        } else {
            box.minX = box.minY = 1.0;
            box.maxX = box.maxY = -1.0; // meets nothing
        }
        box.kind = SnapBenchBox::kOther;
        if (const KtDbLine *line = KtDbLine::cast(entity)) {
            box.kind = SnapBenchBox::kLine;
            box.x1 = line->startPoint().x;
            box.y1 = line->startPoint().y;
            box.x2 = line->endPoint().x;
            box.y2 = line->endPoint().y;
            lines.push_back(int(boxes.size()));
        } else if (kind == MixedBenchKind::Arc || kind == MixedBenchKind::Circle) {
            const KtDbCurve *curve = static_cast<const KtDbCurve *>(entity);
            box.kind = SnapBenchBox::kCentred;
            if (const auto *arc = KtDbArc::cast(curve)) {
                box.x1 = arc->center().x;
                box.y1 = arc->center().y;
            } else if (const auto *circle = KtDbCircle::cast(curve)) {
                box.x1 = circle->center().x;
                box.y1 = circle->center().y;
            }
        }
        boxes.push_back(box);
        (void)entity->close();
    }
    cellLines.push_back(int(lines.size()));
    (void)model->close();
    return true;
}

// Sets the view: zoomed to the extents for factor 1; for a larger factor, factor times closer
// about the centre of the open court nearest to the middle of the plan.
void SnapBenchScene::look(int factor)
{
    const KtGePoint3d low = extents.minPoint(), high = extents.maxPoint();
    KtGePoint3d centre((low.x + high.x) / 2, (low.y + high.y) / 2, 0.0);
    if (factor > 1)
        centre.set(121.5 * 40.0, 121.5 * 40.0, 0.0);
    const double aspect = double(kSnapBenchWidth) / kSnapBenchHeight;
    const double fieldHeight = std::max({high.y - low.y, (high.x - low.x) / aspect, 1e-6})
                               * kSnapBenchMargin / std::max(1, factor);
    view->setView(centre + KtGeVector3d(0, 0, fieldHeight), centre, KtGeVector3d::kYAxis,
                  fieldHeight * aspect, fieldHeight);
}

// The view at factor, updated, and the cursor points made anew for it.
bool SnapBenchScene::zoom(int factor)
{
    if (factor == zoomed)
        return true;
    look(factor);
    const auto start = SnapBenchClock::now();
    view->updateGsView();
    regenSeconds = std::chrono::duration<double>(SnapBenchClock::now() - start).count();
    zoomed = factor;
    cursors.clear();
    makeCursors();
    return true;
}

// Manager, model, screen device and a view of model space zoomed to the extents, regenerated
// once; the graphics answers through that view.
bool SnapBenchScene::show()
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
    device->onSize(kSnapBenchWidth, kSnapBenchHeight);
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
    whole.m_max.x = kSnapBenchWidth;
    whole.m_max.y = kSnapBenchHeight;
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

// An active document of the test shell over the drawing, whose view's graphics is ours: what
// the engine finds through the active graphics, and the system variables it reads.
bool SnapBenchScene::open()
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

KtGePoint3d snapBenchScreenOf(const SnapBenchScene &scene, double x, double y)
{
    return scene.view->worldToDeviceMatrix() * KtGePoint3d(x, y, 0.0);
}

bool snapBenchOnScreen(const KtGePoint3d &p)
{
    const double edge = 2.0 * kSnapBenchAperture;
    return p.x > edge && p.y > edge && p.x < kSnapBenchWidth - edge
           && p.y < kSnapBenchHeight - edge;
}

/// Where two lines cross strictly inside both (away from their ends); false when they do not.
bool snapBenchCrossing(const SnapBenchBox &a, const SnapBenchBox &b, double margin, double &x,
                       double &y)
{
    const double rx = a.x2 - a.x1, ry = a.y2 - a.y1;
    const double sx = b.x2 - b.x1, sy = b.y2 - b.y1;
    const double den = rx * sy - ry * sx;
    if (std::fabs(den) < 1e-12)
        return false;
    const double t = ((b.x1 - a.x1) * sy - (b.y1 - a.y1) * sx) / den;
    const double u = ((b.x1 - a.x1) * ry - (b.y1 - a.y1) * rx) / den;
    if (t < margin || t > 1.0 - margin || u < margin || u > 1.0 - margin)
        return false;
    x = a.x1 + t * rx;
    y = a.y1 + t * ry;
    return true;
}

/// The lines with an end well inside the view, and the cells with a corner well inside it.
void snapBenchVisible(const SnapBenchScene &scene, std::vector<int> &lines, std::vector<int> &cells)
{
    for (int index : scene.lines) {
        const SnapBenchBox &line = scene.boxes[std::size_t(index)];
        if (snapBenchOnScreen(snapBenchScreenOf(scene, line.x1, line.y1))
            || snapBenchOnScreen(snapBenchScreenOf(scene, line.x2, line.y2)))
            lines.push_back(index);
    }
    for (int cell = 0; cell + 1 < int(scene.cellLines.size()); ++cell) {
        if (snapBenchOnScreen(snapBenchScreenOf(scene, (cell % 250) * 40.0, (cell / 250) * 40.0)))
            cells.push_back(cell);
    }
}

/// The first crossing of two lines of the cell inside the view, strictly inside both.
bool snapBenchCellCrossing(const SnapBenchScene &scene, int cell, KtGePoint3d &at)
{
    const int first = scene.cellLines[std::size_t(cell)];
    const int last = scene.cellLines[std::size_t(cell) + 1];
    for (int i = first; i < last; ++i) {
        for (int j = i + 1; j < last; ++j) {
            double x = 0, y = 0;
            if (snapBenchCrossing(scene.boxes[std::size_t(scene.lines[std::size_t(i)])],
                                  scene.boxes[std::size_t(scene.lines[std::size_t(j)])], 0.05, x,
                                  y)) {
                at = snapBenchScreenOf(scene, x, y);
                if (snapBenchOnScreen(at))
                    return true;
            }
        }
    }
    return false;
}

/// Whether no entity's box meets the aperture square about the cursor (pixels).
bool snapBenchNothingUnder(const SnapBenchScene &scene, const KtGePoint3d &cursor)
{
    const KtGeMatrix3d back = scene.view->worldToDeviceMatrix().inverse();
    const KtGePoint3d a = back
                          * KtGePoint3d(cursor.x - kSnapBenchAperture - 1,
                                        cursor.y - kSnapBenchAperture - 1, 0.0);
    const KtGePoint3d b = back
                          * KtGePoint3d(cursor.x + kSnapBenchAperture + 1,
                                        cursor.y + kSnapBenchAperture + 1, 0.0);
    const double lowX = std::min(a.x, b.x), highX = std::max(a.x, b.x);
    const double lowY = std::min(a.y, b.y), highY = std::max(a.y, b.y);
    for (const SnapBenchBox &box : scene.boxes) {
        if (!(box.maxX < lowX || box.minX > highX || box.maxY < lowY || box.minY > highY))
            return false;
    }
    return true;
}

// 120 points within 3 pixels of a line's end, 60 within 3 pixels of a crossing, 40 where nothing
// lies under the aperture (off the drawing or in a court) and 80 anywhere on the view; the order
// mixed by the seed.
void SnapBenchScene::makeCursors()
{
    std::mt19937 random(kSnapBenchSeed + unsigned(zoomed));
    std::uniform_real_distribution<double> jitter(-3.0, 3.0);
    const auto near = [&](const KtGePoint3d &p) {
        return KtGePoint3d(p.x + jitter(random), p.y + jitter(random), 0.0);
    };
    std::vector<int> shownLines, shownCells;
    snapBenchVisible(*this, shownLines, shownCells);
    if (shownLines.empty() || shownCells.empty())
        return;
    std::uniform_int_distribution<std::size_t> anyLine(0, shownLines.size() - 1);
    while (cursors.size() < 120) {
        const SnapBenchBox &line = boxes[std::size_t(shownLines[anyLine(random)])];
        const KtGePoint3d end = random() % 2 ? snapBenchScreenOf(*this, line.x1, line.y1)
                                             : snapBenchScreenOf(*this, line.x2, line.y2);
        if (snapBenchOnScreen(end))
            cursors.push_back({near(end), SnapBenchCursor::kNearEnd});
    }
    std::uniform_int_distribution<std::size_t> anyCell(0, shownCells.size() - 1);
    for (int tries = 0; cursors.size() < 180 && tries < 100000; ++tries) {
        KtGePoint3d at;
        if (snapBenchCellCrossing(*this, shownCells[anyCell(random)], at))
            cursors.push_back({near(at), SnapBenchCursor::kNearCrossing});
    }
    std::uniform_real_distribution<double> column(1.0, kSnapBenchWidth - 1.0);
    std::uniform_real_distribution<double> row(1.0, kSnapBenchHeight - 1.0);
    for (int tries = 0; cursors.size() < 220 && tries < 5000; ++tries) {
        const KtGePoint3d p(column(random), row(random), 0.0);
        if (snapBenchNothingUnder(*this, p))
            cursors.push_back({p, SnapBenchCursor::kEmpty});
    }
    while (cursors.size() < 300)
        cursors.push_back(
                {KtGePoint3d(column(random), row(random), 0.0), SnapBenchCursor::kAnywhere});
    std::shuffle(cursors.begin(), cursors.end(), random);
}

SnapBenchScene &snapBenchScene()
{
    static SnapBenchScene scene;
    static const bool built = [] {
        tavoGetUserPreference().AUTOSNAP = 1;
        g_regAPERTURE = kSnapBenchAperture;
        return scene.build();
    }();
    (void)built;
    return scene;
}

/// What one pass found: the mode (TavoOSnapMode, kNone for nothing) and the distance in pixels
/// from the cursor.
struct SnapBenchAnswer
{
    unsigned mode = TavoOSnapMode::kNone;
    double distance = -1.0;
    KtGePoint3d point;
};

SnapBenchAnswer snapBenchEngine(SnapBenchScene &scene, const KtGePoint3d &cursor)
{
    TavoOSnapManager &engine = scene.graphics.engine;
    engine.setInterrupted(false);
    engine.clearLastOSnapOutput();
    engine.clearOsnapContext();
    engine.inputContext().modeWord = kSnapBenchModes;
    engine.inputContext().hasLastPoint = false;
    SnapBenchAnswer answer;
    if (!engine.doObjectSnap(scene.view, cursor))
        return answer;
    const TavoOSnapContext::Output &out = engine.outputContext();
    if (out.entityId.isNull() || !out.inAperture)
        return answer;
    const KtGePoint3d at = snapBenchScreenOf(scene, out.point.x, out.point.y);
    answer.mode = out.mode;
    answer.distance = std::hypot(at.x - cursor.x, at.y - cursor.y);
    answer.point = out.point;
    return answer;
}

// The bare pass, in world units: the aperture square about the cursor's world point.
SnapBenchAnswer snapBenchBruteForce(const SnapBenchScene &scene, const KtGePoint3d &cursor,
                                    std::vector<const SnapBenchBox *> &kept)
{
    const KtGeMatrix3d back = scene.view->worldToDeviceMatrix().inverse();
    const KtGePoint3d c = back * cursor;
    const KtGePoint3d corner =
            back * KtGePoint3d(cursor.x + kSnapBenchAperture, cursor.y + kSnapBenchAperture, 0);
    const double h = std::max(std::fabs(corner.x - c.x), std::fabs(corner.y - c.y));
    const double lowX = c.x - h, lowY = c.y - h, highX = c.x + h, highY = c.y + h;
    SnapBenchAnswer best;
    double bestSquare = -1.0;
    const auto offer = [&](double x, double y, unsigned mode) {
        if (x < lowX || x > highX || y < lowY || y > highY)
            return;
        const double d = (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y);
        if (bestSquare < 0.0 || d < bestSquare) {
            bestSquare = d;
            best.mode = mode;
            best.point.set(x, y, 0.0);
        }
    };
    kept.clear();
    for (const SnapBenchBox &box : scene.boxes) {
        if (box.maxX < lowX || box.minX > highX || box.maxY < lowY || box.minY > highY)
            continue;
        if (box.kind == SnapBenchBox::kLine) {
            offer(box.x1, box.y1, TavoOSnapMode::kEnd);
            offer(box.x2, box.y2, TavoOSnapMode::kEnd);
            offer((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2, TavoOSnapMode::kMid);
            kept.push_back(&box);
        } else if (box.kind == SnapBenchBox::kCentred) {
            offer(box.x1, box.y1, TavoOSnapMode::kCenter);
        }
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        for (std::size_t j = i + 1; j < kept.size(); ++j) {
            double x = 0, y = 0;
            if (snapBenchCrossing(*kept[i], *kept[j], 0.0, x, y))
                offer(x, y, TavoOSnapMode::kIntersection);
        }
    }
    if (bestSquare >= 0.0) {
        const KtGePoint3d at = snapBenchScreenOf(scene, best.point.x, best.point.y);
        best.distance = std::hypot(at.x - cursor.x, at.y - cursor.y);
    }
    return best;
}

// Both passes at exact line ends, exact crossings and empty places must find the same kind of
// point at the same distance; the run stops otherwise.
void snapBenchCheck(SnapBenchScene &scene)
{
    std::vector<KtGePoint3d> places;
    std::vector<unsigned> expected;
    std::vector<int> shownLines, shownCells;
    snapBenchVisible(scene, shownLines, shownCells);
    if (shownLines.empty() || shownCells.empty()) {
        std::fprintf(stderr, "object snap: the view shows no line to check\n");
        std::exit(2);
    }
    std::mt19937 random(kSnapBenchSeed + 100u + unsigned(scene.zoomed));
    std::uniform_int_distribution<std::size_t> anyLine(0, shownLines.size() - 1);
    for (int tries = 0; places.size() < 4 && tries < 10000; ++tries) {
        const SnapBenchBox &line = scene.boxes[std::size_t(shownLines[anyLine(random)])];
        const KtGePoint3d end = snapBenchScreenOf(scene, line.x2, line.y2);
        if (snapBenchOnScreen(end)) {
            places.push_back(end);
            expected.push_back(TavoOSnapMode::kEnd);
        }
    }
    std::uniform_int_distribution<std::size_t> anyCell(0, shownCells.size() - 1);
    for (int tries = 0; places.size() < 8 && tries < 10000; ++tries) {
        KtGePoint3d at;
        if (snapBenchCellCrossing(scene, shownCells[anyCell(random)], at)) {
            places.push_back(at);
            expected.push_back(TavoOSnapMode::kIntersection);
        }
    }
    for (const SnapBenchCursor &cursor : scene.cursors) {
        if (cursor.kind == SnapBenchCursor::kEmpty && places.size() < 11) {
            places.push_back(cursor.screen);
            expected.push_back(TavoOSnapMode::kNone);
        }
    }
    const auto count = [&expected](unsigned mode) {
        return std::count(expected.begin(), expected.end(), mode);
    };
    if (count(TavoOSnapMode::kEnd) < 4 || count(TavoOSnapMode::kIntersection) < 4
        || count(TavoOSnapMode::kNone) < 1) {
        std::fprintf(stderr, "object snap: too few ends, crossings or empty places to check\n");
        std::exit(2);
    }
    std::vector<const SnapBenchBox *> kept;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const SnapBenchAnswer engine = snapBenchEngine(scene, places[i]);
        const SnapBenchAnswer brute = snapBenchBruteForce(scene, places[i], kept);
        const bool same = engine.mode == brute.mode && engine.mode == expected[i]
                          && std::fabs(engine.distance - brute.distance) < 1e-3;
        if (!same) {
            std::fprintf(stderr,
                         "object snap: at the cursor (%.3f, %.3f) the engine found mode %u at "
                         "%.4f pixels, the bare pass mode %u at %.4f pixels (expected mode %u)\n",
                         places[i].x, places[i].y, engine.mode, engine.distance, brute.mode,
                         brute.distance, expected[i]);
            std::exit(2);
        }
    }
}

void BM_ObjectSnapPerCursorPoint(benchmark::State &state)
{
    SnapBenchScene &scene = snapBenchScene();
    if (scene.error) {
        state.SkipWithError(scene.error);
        return;
    }
    const int factor = int(state.range(0));
    if (!scene.zoom(factor) || scene.cursors.size() < 300) {
        state.SkipWithError("the cursor points were not made");
        return;
    }
    static std::vector<int> checked;
    if (std::find(checked.begin(), checked.end(), factor) == checked.end()) {
        const auto start = SnapBenchClock::now();
        snapBenchCheck(scene);
        std::fprintf(stderr,
                     "object snap: drawing and view made in %.1f s, %zu entities; zoom %d: "
                     "check of both passes %.1f s\n",
                     scene.setupSeconds, scene.boxes.size(), factor,
                     std::chrono::duration<double>(SnapBenchClock::now() - start).count());
        checked.push_back(factor);
    }
    std::vector<const SnapBenchBox *> kept;
    double engineSeconds = 0.0, bruteSeconds = 0.0;
    int engineFound = 0, bruteFound = 0;
    for (auto _ : state) {
        const auto engineStart = SnapBenchClock::now();
        for (const SnapBenchCursor &cursor : scene.cursors) {
            const SnapBenchAnswer answer = snapBenchEngine(scene, cursor.screen);
            engineFound += answer.mode != TavoOSnapMode::kNone;
        }
        const auto bruteStart = SnapBenchClock::now();
        for (const SnapBenchCursor &cursor : scene.cursors) {
            const SnapBenchAnswer answer = snapBenchBruteForce(scene, cursor.screen, kept);
            bruteFound += answer.mode != TavoOSnapMode::kNone;
        }
        const auto end = SnapBenchClock::now();
        engineSeconds += std::chrono::duration<double>(bruteStart - engineStart).count();
        bruteSeconds += std::chrono::duration<double>(end - bruteStart).count();
    }
    const double points = double(scene.cursors.size()) * double(state.iterations());
    const double engineMicros = 1e6 * engineSeconds / points;
    const double bruteMicros = 1e6 * bruteSeconds / points;
    state.counters["engine_us_per_point"] = engineMicros;
    state.counters["bare_us_per_point"] = bruteMicros;
    state.counters["bare_over_engine"] = engineMicros > 0.0 ? bruteMicros / engineMicros : 0.0;
    state.counters["engine_snapped"] = double(engineFound) / double(state.iterations());
    state.counters["bare_snapped"] = double(bruteFound) / double(state.iterations());
    state.counters["setup_s"] = scene.setupSeconds;
    state.counters["entities"] = double(scene.boxes.size());
    state.counters["regen_s"] = scene.regenSeconds;
}

// Zoomed to the extents, where hundreds of entities lie under the aperture, and 20 times closer
// over a court of the plan, where a few do.
BENCHMARK(BM_ObjectSnapPerCursorPoint)
        ->ArgName("zoom")
        ->Arg(1)
        ->Arg(20)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);

} // namespace
