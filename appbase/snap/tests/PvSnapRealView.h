// The snap harness over a real view: a drawing read from the corpus, shown offscreen by the
// graphics system's Qt screen device and a view of its model space looking at the drawing's
// extents, whose selection runs through the device's spatial index and whose viewport converts
// through the view's matrices.
//
//   TEST_F(PvSnapRealView, Example)
//   {
//       ASSERT_TRUE(load("dxf/ezdxf/examples__edgeminer__3_us_main.dxf"));
//       const KtGePoint3d screen = real.viewport.ucs2scs(KtGePoint3d(x, y, 0));
//       TavoOSnapManager *engine = real.osnapManager();
//       ASSERT_TRUE(engine->doObjectSnap(real.activeGsView(), {screen.x + 1, screen.y, 0}));
//   }
//
// Screen pixels have y growing downward; the UCS is the WCS. A test without the corpus skips
// (load answers false and records the skip).
#pragma once

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtRxModuleGlobal.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGrScreenRenderer.h"
#include "PvGsHostServices.h"
#include "PvGsModuleClasses.h"
#include "PvGsViewUpdateTestSupport.h"
#include "PvSnapHarness.h"
#include "PvSnapRealViewport.h"
#include "PvTestSupport.h"
#include "TavoEntSelectParameter.h"
#include "TavoSelectSetHostServices.h"
#include "TavoViewport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

/// A drawing with its GS manager and model, the Qt screen device (its renderer paints into an
/// offscreen image) and a view of model space, regenerated once through the view's update so
/// that the device's spatial index holds the model space.
struct PvSnapRealScene
{
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

    /// Reads path (DXF by its extension, else DWG) and shows it zoomed to its extents; false
    /// with a message on failure.
    bool load(const std::string &path, std::string &message)
    {
        pvGrEnsureQtApp();
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(false, true);
        const bool dxf = path.size() > 4
                         && (path.compare(path.size() - 4, 4, ".dxf") == 0
                             || path.compare(path.size() - 4, 4, ".DXF") == 0);
        const Tavo::ErrorStatus read =
                dxf ? db->dxfIn(pvWiden(path).c_str()) : db->readDwgFile(pvWiden(path).c_str());
        if (read != Tavo::eOk) {
            message = "cannot read " + path;
            return false;
        }
        modelSpace = db->currentSpaceId();
        measure();
        if (!extents.isValidExtents()) {
            message = "no extents";
            return false;
        }
        manager.setDatabase(db.get());
        model = std::make_unique<PvGsModelImpl>(KtGsModel::kMain, 0, &PvGsManagerImpl::getInterface,
                                                &PvGsManagerImpl::releaseInterface);
        buffer = new PvGrQtDoubleBufferImage(nullptr); // the device's
        device = std::make_unique<PvGsQtScreenDeviceImpl>(buffer);
        modelManager.guiDevice = device.get();
        model->setManager(&modelManager);
        device->onSize(kWidth, kHeight);
        device->setManager(&manager);
        device->setModelSpaceId(modelSpace);
        unsigned char palette[256 * 4] = {};
        for (int i = 0; i < 256; ++i)
            palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = 0xFF;
        device->setLogicalPalette(palette, 256);
        view = std::make_unique<regentest::CountingView>();
        viewport.view = view.get();
        view->setTavoViewport(&viewport);
        view->setLayersOf(*db);
        if (!device->add(view.get())) {
            message = "the device took no view";
            return false;
        }
        if (!view->lookAtExtents(fitted(), kWidth, kHeight)) {
            message = "the view has no boundary";
            return false;
        }
        KtDbObject *space = nullptr;
        if (ktdbOpenKtDbObject(space, modelSpace, KtDb::kForRead) != Tavo::eOk) {
            message = "no model space";
            return false;
        }
        const bool added = view->add(static_cast<KtDbBlockTableRecord *>(space), model.get());
        (void)space->close();
        if (!added) {
            message = "the view took no model space";
            return false;
        }
        db->setGsModel(model.get());
        renderer = dynamic_cast<PvGrQtPainterBufferRenderer *>(device->getRenderer());
        if (!renderer) {
            message = "the device has no Qt renderer";
            return false;
        }
        (void)renderer->clear();
        view->updateGsView();
        if (!device->modelSpaceIndex() || !device->modelSpaceIndex()->root) {
            message = "the regeneration indexed nothing";
            return false;
        }
        return true;
    }

    ~PvSnapRealScene()
    {
        if (db)
            db->setGsModel(nullptr);
        if (device && view)
            (void)device->erase(view.get());
        view.reset();
        device.reset();
        model.reset();
    }

    /// The extents grown about their centre to the device's aspect, so that the view shows all
    /// of them.
    KtGeExtents3d fitted() const
    {
        const KtGePoint3d low = extents.minPoint();
        const KtGePoint3d high = extents.maxPoint();
        const KtGePoint3d centre = low + 0.5 * (high - low);
        const double aspect = double(kWidth) / double(kHeight);
        double w = std::max(high.x - low.x, 1e-9);
        double h = std::max(high.y - low.y, 1e-9);
        if (w / h < aspect)
            w = h * aspect;
        else
            h = w / aspect;
        return KtGeExtents3d(centre - KtGeVector3d(w / 2, h / 2, 0),
                             centre + KtGeVector3d(w / 2, h / 2, 0));
    }

    /// The extents of every model-space entity.
    void measure()
    {
        KtDbBlockTableRecord *space = nullptr;
        if (ktdbOpenObjectAs(modelSpace, space, KtDb::kForRead) != Tavo::eOk)
            return;
        KtDbBlockTableRecordIterator *it = nullptr;
        if (space->newIterator(it) == Tavo::eOk && it) {
            for (it->start(); !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                    continue;
                KtDbExtents box;
                if (entity->getGeomExtents(box) == Tavo::eOk) {
                    extents.addPoint(box.minPoint());
                    extents.addPoint(box.maxPoint());
                }
                (void)entity->close();
            }
            delete it;
        }
        (void)space->close();
    }

    /// The pixel (x, y) of the front image (what the window shows, where short-term drawables
    /// paint) as 0x00RRGGBB.
    std::uint32_t frontPixel(int x, int y) const
    {
        const QImage *front = buffer ? buffer->frontImage() : nullptr;
        if (!front || x < 0 || y < 0 || x >= front->width() || y >= front->height())
            return 0;
        return static_cast<std::uint32_t>(front->pixel(x, y)) & 0x00FFFFFFu;
    }

    /// The pixel (x, y) of the memory image (where the regeneration paints) as 0x00RRGGBB.
    std::uint32_t pixel(int x, int y) const
    {
        if (!renderer || x < 0 || y < 0 || x >= kWidth || y >= kHeight)
            return 0;
        const auto *bits = reinterpret_cast<const std::uint32_t *>(renderer->memoryBits());
        return bits[y * renderer->width() + x] & 0x00FFFFFFu;
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDbObjectId modelSpace;
    KtGeExtents3d extents;
    PvGsManagerImpl manager;
    PvGsModelTestManager modelManager;
    std::unique_ptr<PvGsModelImpl> model;
    std::unique_ptr<PvGsQtScreenDeviceImpl> device;
    PvSnapRealViewport viewport;
    std::unique_ptr<regentest::CountingView> view;
    PvGrQtPainterBufferRenderer *renderer = nullptr;
    PvGrQtDoubleBufferImage *buffer = nullptr;
};

/// The snap harness's graphics over the real view: the view is the active one, its viewport
/// the active viewport, selections run through the view, matrices and grid-snap settings are
/// the view's. Short-term drawables go into the recording renderer, or onto the device's
/// offscreen image while paintOnDevice is set.
class PvSnapRealGraphics : public FakeSnapGraphics
{
public:
    KtGsView *activeGsView() const override { return scene ? scene->view.get() : nullptr; }

    TavoViewport *activeTavoViewport() const override { return scene ? &scene->viewport : nullptr; }

    TavoViewport *viewportOfView(const KtGsView *which) const override
    {
        return which && which == activeGsView() ? activeTavoViewport() : nullptr;
    }

    KtGsView *getGsViewByScreenPoint(int x, int y) const override
    {
        const bool inside =
                x >= 0 && y >= 0 && x < PvSnapRealScene::kWidth && y < PvSnapRealScene::kHeight;
        return inside ? activeGsView() : nullptr;
    }

    KtGeMatrix3d viewScreenMatrix(const KtGsView *which) const override
    {
        const PvGsViewImpl *real = realView(which);
        return real ? real->screenMatrix() : KtGeMatrix3d::kIdentity;
    }

    KtGeMatrix3d viewWorldToDeviceMatrix(const KtGsView *which) const override
    {
        const PvGsViewImpl *real = realView(which);
        return real ? real->worldToDeviceMatrix() : KtGeMatrix3d::kIdentity;
    }

    int snapStyle(const KtGsView *which) const override
    {
        const PvGsViewImpl *real = realView(which);
        return real ? real->snapStyle() : 0;
    }

    KtGePoint2d snapBase(const KtGsView *which) const override
    {
        const PvGsViewImpl *real = realView(which);
        const KtGePoint2d *base = real ? real->snapBase() : nullptr;
        return base ? *base : KtGePoint2d(0.0, 0.0);
    }

    KtGePoint2d snapUnit(const KtGsView *which) const override
    {
        const PvGsViewImpl *real = realView(which);
        return real ? real->snapUnit() : KtGePoint2d(0.0, 0.0);
    }

    void unitSquarePerPixel(const KtGsView *which, double &x, double *y, const KtGePoint3d *point,
                            bool flag) const override
    {
        const PvGsViewImpl *real = realView(which);
        if (!real) {
            FakeSnapGraphics::unitSquarePerPixel(which, x, y, point, flag);
            return;
        }
        real->unitSquarePerPixel(x, y, point ? *point : real->target(), flag);
    }

    const ITavoGsView *shortTermView(const KtGsView *which) const override
    {
        return realView(which);
    }

    /// The real view's rectangle on the device.
    bool viewDeviceRect(const KtGsView *which, KtGsDCRect &rect) const override
    {
        const PvGsViewImpl *real = realView(which);
        if (!real)
            return FakeSnapGraphics::viewDeviceRect(which, rect);
        real->getViewport(rect);
        return true;
    }

    /// With paintOnDevice, paints the drawable onto the device's image through the view's
    /// screen renderer; else records it.
    int drawShortTermDrawable(KtGsView *which, ITavoShortTermDrawable *drawable) override
    {
        PvGsViewImpl *real = realView(which);
        if (!paintOnDevice || !real || !drawable || !scene->renderer)
            return FakeSnapGraphics::drawShortTermDrawable(which, drawable);
        PvGrScreenRenderer screen(scene->renderer);
        (void)screen.beginDraw(real);
        const int result = drawable->draw(real, &scene->viewport, &screen);
        (void)screen.endDraw();
        shortTermDraws.push_back({drawable, which, result});
        return result;
    }

    /// The view's selection through its spatial index.
    bool selectByParameter(const TavoEntSelectParameter &parameter, TavoSelectSet *set,
                           bool multiple) override
    {
        Query query{Query::kSelectByParameter, parameter, {}, {}, multiple};
        queries.push_back(query);
        PvGsViewImpl *real = realView(activeGsView());
        if (!real || !set)
            return false;
        return real->selectByParameter(parameter, *set, multiple, nullptr);
    }

    /// The selection through the spatial index of view, polled through interrupter.
    bool selectInViewByParameter(KtGsView *which, const TavoEntSelectParameter &parameter,
                                 TavoSelectSet *set, bool multiple,
                                 ITavoProcInterrupter *interrupter) override
    {
        Query query{Query::kSelectByParameter, parameter, {}, {}, multiple};
        queries.push_back(query);
        selectionView = which;
        selectionInterrupter = interrupter;
        PvGsViewImpl *real = realView(which);
        if (!real || !set)
            return false;
        return real->selectByParameter(parameter, *set, multiple, interrupter);
    }

    /// A crossing pick box of pickBox pixels around point (UCS), selected through the view.
    bool pickEntity(const KtGePoint3d &point, TavoSelectSet *set) override
    {
        Query query{Query::kPick, {}, point, {}, false};
        queries.push_back(query);
        if (!scene || !set)
            return false;
        const KtGePoint3d screen = scene->viewport.ucs2scs(point);
        const KtGeMatrix3d toProjection = scene->view->screenMatrix().inverse();
        KtGePoint3d a = toProjection * KtGePoint3d(screen.x - pickBox, screen.y - pickBox, 0);
        KtGePoint3d b = toProjection * KtGePoint3d(screen.x + pickBox, screen.y + pickBox, 0);
        TavoEntSelectParameter parameter;
        parameter.firstCorner = KtGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), 0);
        parameter.secondCorner = KtGePoint3d(std::max(a.x, b.x), std::max(a.y, b.y), 0);
        parameter.points.push_back(parameter.firstCorner);
        parameter.points.push_back(parameter.secondCorner);
        parameter.selectionType = 2;
        parameter.selectionMode = 1;
        return scene->view->selectByParameter(parameter, *set, false, nullptr) && !set->isEmpty();
    }

    PvGsViewImpl *realView(const KtGsView *which) const
    {
        return scene && which && which == scene->view.get() ? scene->view.get() : nullptr;
    }

    PvSnapRealScene *scene = nullptr;
    bool paintOnDevice = false;
};

/// The snap harness with a PvSnapRealGraphics (member real) in the document's view; load reads
/// a corpus drawing into it. The application's selection members fill the graphics system's
/// host table for the test.
class PvSnapRealView : public PvSnapHarness
{
public:
    void SetUp() override
    {
        PvSnapHarness::SetUp();
        if (HasFatalFailure())
            return;
        PvGsHostServices &host = PvGsHostServices::instance();
        m_savedHost = host;
        tavoFillSelectSetHostServices(host);
        m_hostFilled = true;
        doc->view->graphics = &real;
    }

    void TearDown() override
    {
        if (m_hostFilled)
            PvGsHostServices::instance() = m_savedHost;
        real.scene = nullptr;
        scene.reset();
        PvSnapHarness::TearDown();
    }

    /// Loads the corpus drawing name (a path under the corpus folder); false when the corpus
    /// lacks it (the test should skip) or it could not be shown (a failure is recorded).
    bool load(const std::string &name)
    {
        const std::string path = pvCorpusPath(name);
        if (!std::ifstream(path).good())
            return false;
        scene = std::make_unique<PvSnapRealScene>();
        std::string message;
        if (!scene->load(path, message)) {
            ADD_FAILURE() << message;
            return false;
        }
        real.scene = scene.get();
        real.database = scene->db.get();
        real.width = PvSnapRealScene::kWidth;
        real.height = PvSnapRealScene::kHeight;
        return true;
    }

    /// The screen position of a world point.
    KtGePoint3d screenOf(const KtGePoint3d &world) const
    {
        return scene ? scene->viewport.ucs2scs(world) : world;
    }

    std::unique_ptr<PvSnapRealScene> scene;
    PvSnapRealGraphics real;

private:
    PvGsHostServices m_savedHost;
    bool m_hostFilled = false;
};
