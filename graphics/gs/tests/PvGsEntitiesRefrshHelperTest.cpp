// The refresh helper: its decorator on the device's renderer, its registered entities and the
// redraw of them through its private view.
#include "PvGsEntitiesRefrshHelper.h"

#include "PvDoDrawingTestSupport.h"
#include "PvGrBaseRenderer.h"
#include "PvGrEntityRegener.h"
#include "PvGrRendererDecorator.h"
#include "PvGsManagerImpl.h"
#include "PvGsNodeTestDrawable.h"
#include "PvGsTestFakes.h"
#include "PvGsViewUpdateTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pvrefresht {

/// Has a paint surface when surface is set; counts whole-view invalidates and records the
/// drawing mode and device it is given.
class RefreshRenderer : public PvGrBaseRenderer
{
public:
    HDC getHDC() override { return surface ? static_cast<HDC>(&surfaceByte) : nullptr; }

    bool invalidate() override
    {
        ++invalidates;
        return answer;
    }

    using PvGrBaseRenderer::invalidate;

    bool useGDI(bool use) override
    {
        gdi.push_back(use);
        return PvGrBaseRenderer::useGDI(use);
    }

    void setDevice(ITavoGsDevice *device) override
    {
        devices.push_back(device);
        PvGrBaseRenderer::setDevice(device);
    }

    bool surface = true;
    char surfaceByte = 0;
    bool answer = true;
    int invalidates = 0;
    std::vector<bool> gdi;
    std::vector<ITavoGsDevice *> devices;
};

/// The private view: it logs what the helper asks of it.
class RefreshPrivateView : public PvGsViewImpl
{
public:
    explicit RefreshPrivateView(std::vector<std::string> &log) : m_log(log) {}

    void setDevice(PvGsDeviceImpl *device) override
    {
        m_log.push_back(device ? "setDevice" : "setDevice null");
    }

    void setMode(RenderMode mode) override { m_log.push_back("setMode " + std::to_string(mode)); }

    void setViewParametersWith(const PvGsViewImpl &) override { m_log.push_back("parameters"); }

    void invalidateCachedViewportGeometry() override { m_log.push_back("invalidate"); }

    void updateGsView() override { m_log.push_back("update"); }

    bool add(KtGiDrawable *drawable, KtGsModel *model) override
    {
        added.emplace_back(drawable, model);
        return true;
    }

    bool erase(KtGiDrawable *drawable) override
    {
        erased.push_back(drawable);
        return true;
    }

    void resetDisplayObject(KtGiDrawable *object) override { resets.push_back(object); }

    std::vector<std::pair<KtGiDrawable *, KtGsModel *>> added;
    std::vector<KtGiDrawable *> erased;
    std::vector<KtGiDrawable *> resets;

private:
    std::vector<std::string> &m_log;
};

/// Logs every regeneration it is asked for.
class RefreshRegener : public PvGrEntityRegener
{
public:
    RefreshRegener(std::vector<std::pair<PvGsViewImpl *, KtDbObject *>> &log, bool regenerate)
        : m_log(log)
    {
        regenerateOnRefresh = regenerate;
    }

    void regenerate(PvGsViewImpl *view, KtDbObject *object) override
    {
        m_log.emplace_back(view, object);
    }

private:
    std::vector<std::pair<PvGsViewImpl *, KtDbObject *>> &m_log;
};

/// A view of a 100 x 80 rectangle on a device with a manager and a renderer with a surface, and
/// three objects of a drawing to register.
struct RefreshScene
{
    RefreshScene()
    {
        device.setManager(&manager);
        device.setRenderer(&renderer);
        view.setDevice(&device);
        view.setViewport(0, 0, 100, 80);
        for (int i = 0; i < 3; ++i) {
            KtDbObject *object = nullptr;
            EXPECT_EQ(ktdbOpenKtDbObject(object, drawing.addLine(), KtDb::kForRead), Tavo::eOk);
            (void)object->close(); // the drawing keeps it
            objects.push_back(object);
        }
    }

    /// A helper with a logging private view; privateView points at it.
    std::unique_ptr<PvGsEntitiesRefrshHelper> helper()
    {
        auto *own = new RefreshPrivateView(log);
        privateView = own;
        return std::make_unique<PvGsEntitiesRefrshHelper>(&view, own);
    }

    PvDoTestDrawing drawing;
    PvGsManagerImpl manager;
    RefreshRenderer renderer;
    PvFakeGsDevice device;
    PvFakeGsView view;
    std::vector<KtDbObject *> objects;
    std::vector<std::string> log;
    RefreshPrivateView *privateView = nullptr;
    std::vector<std::pair<PvGsViewImpl *, KtDbObject *>> regenerated;
};

} // namespace pvrefresht

using namespace pvrefresht;

TEST(PvGsEntitiesRefrshHelper, DecoratesTheRendererWhileItLives)
{
    RefreshScene scene;
    {
        auto helper = scene.helper();
        EXPECT_EQ(scene.log, (std::vector<std::string>{"setDevice", "setMode 0", "parameters",
                                                       "invalidate", "update"}));
        ASSERT_NE(helper->refreshRenderer(), nullptr);
        EXPECT_EQ(scene.device.getRenderer(), helper->refreshRenderer());
        EXPECT_EQ(helper->refreshRenderer()->decorated(), &scene.renderer);
        EXPECT_EQ(helper->previousRenderer(), &scene.renderer);
        EXPECT_EQ(scene.renderer.devices, (std::vector<ITavoGsDevice *>{&scene.device}));

        // Whatever the device holds by then, the destructor puts the first renderer back.
        RefreshRenderer other;
        scene.device.setRenderer(&other);
    }
    EXPECT_EQ(scene.device.getRenderer(), &scene.renderer);
    EXPECT_EQ(scene.renderer.devices, (std::vector<ITavoGsDevice *>{&scene.device, &scene.device}));

    // The view's own pair of operations does the same.
    ITavoGsEntitiesRefrshHelper *made = scene.view.createRefreshHelper();
    ASSERT_NE(dynamic_cast<PvGsEntitiesRefrshHelper *>(made), nullptr);
    EXPECT_NE(scene.device.getRenderer(), &scene.renderer);
    scene.view.releaseRefreshHelper(made);
    EXPECT_EQ(scene.device.getRenderer(), &scene.renderer);
    scene.view.releaseRefreshHelper(nullptr);
}

TEST(PvGsEntitiesRefrshHelper, WithoutDeviceOrRendererNothingIsInstalled)
{
    RefreshScene scene;
    scene.view.setDevice(nullptr);
    {
        auto helper = scene.helper();
        EXPECT_EQ(helper->refreshRenderer(), nullptr);
        EXPECT_EQ(helper->previousRenderer(), nullptr);
        helper->addEntity(scene.objects[0], nullptr);
        EXPECT_FALSE(helper->refresh());
        EXPECT_TRUE(scene.privateView->added.empty());
    }
    EXPECT_EQ(scene.renderer.invalidates, 0);

    scene.view.setDevice(&scene.device);
    scene.device.setRenderer(nullptr);
    {
        auto helper = scene.helper();
        EXPECT_EQ(helper->refreshRenderer(), nullptr);
        EXPECT_FALSE(helper->refresh());
    }
    EXPECT_EQ(scene.device.getRenderer(), nullptr);

    PvGsEntitiesRefrshHelper none;
    EXPECT_EQ(none.privateView(), nullptr);
    none.addEntity(scene.objects[0], nullptr);
    none.eraseEntity(scene.objects[0]);
    EXPECT_FALSE(none.refresh());
}

TEST(PvGsEntitiesRefrshHelper, AnObjectIsRegisteredOnce)
{
    RefreshScene scene;
    auto helper = scene.helper();
    RefreshRegener first(scene.regenerated, true);
    RefreshRegener second(scene.regenerated, false);
    helper->addEntity(scene.objects[0], &first);
    helper->addEntity(scene.objects[1], &second);
    helper->addEntity(scene.objects[0], &second);
    helper->addEntity(nullptr, &second);
    EXPECT_EQ(helper->objects(), (std::vector<KtDbObject *>{scene.objects[0], scene.objects[1]}));
    EXPECT_EQ(helper->regenerators(), (std::vector<PvGrEntityRegener *>{&first, &second}));
    ASSERT_EQ(scene.privateView->added.size(), 2u);
    EXPECT_EQ(scene.privateView->added[0].first, scene.objects[0]);
    EXPECT_EQ(scene.privateView->added[0].second, scene.manager.getDBModel());

    helper->eraseEntity(scene.objects[2]); // never added
    EXPECT_TRUE(scene.privateView->erased.empty());
    helper->eraseEntity(scene.objects[0]);
    EXPECT_EQ(helper->objects(), (std::vector<KtDbObject *>{scene.objects[1]}));
    EXPECT_EQ(helper->regenerators(), (std::vector<PvGrEntityRegener *>{&second}));
    EXPECT_EQ(scene.privateView->erased, (std::vector<KtGiDrawable *>{scene.objects[0]}));

    // Without a manager the private view is not given the object.
    scene.device.setManager(nullptr);
    helper->addEntity(scene.objects[2], &first);
    EXPECT_EQ(helper->objects().size(), 2u);
    EXPECT_EQ(scene.privateView->added.size(), 2u);
}

TEST(PvGsEntitiesRefrshHelper, RefreshFallsBackToTheWholeView)
{
    enum Missing { kEntities, kSurface, kManager, kDecorator, kWidth, kHeight };

    for (Missing missing : {kEntities, kSurface, kManager, kDecorator, kWidth, kHeight}) {
        SCOPED_TRACE(int(missing));
        RefreshScene scene;
        auto helper = scene.helper();
        RefreshRegener regener(scene.regenerated, true);
        if (missing != kEntities)
            helper->addEntity(scene.objects[0], &regener);
        RefreshRenderer other;
        if (missing == kSurface)
            scene.renderer.surface = false;
        else if (missing == kManager)
            scene.device.setManager(nullptr);
        else if (missing == kDecorator)
            scene.device.setRenderer(&other);
        else if (missing == kWidth)
            scene.view.setViewport(10, 0, 10, 80);
        else if (missing == kHeight)
            scene.view.setViewport(0, 80, 100, 0);
        scene.renderer.answer = false;
        EXPECT_FALSE(helper->refresh());
        scene.renderer.answer = true;
        EXPECT_TRUE(helper->refresh());
        EXPECT_EQ(scene.renderer.invalidates, 2);
        EXPECT_TRUE(scene.regenerated.empty());
        if (missing == kDecorator)
            scene.device.setRenderer(helper->refreshRenderer());
    }
}

TEST(PvGsEntitiesRefrshHelper, RefreshRegeneratesTheFlaggedAndMovesTheRestAfterTheFirst)
{
    struct Case
    {
        std::vector<bool> flags;
        std::vector<int> regenerated;
        std::vector<int> reset;
    };

    const Case cases[] = {
            {{true, false, false}, {0}, {1, 2}},
            {{false, true, false}, {1}, {}},
            {{true, true, false}, {0, 1}, {2}},
    };
    for (const Case &c : cases) {
        RefreshScene scene;
        auto helper = scene.helper();
        std::vector<std::unique_ptr<RefreshRegener>> regeners;
        for (std::size_t i = 0; i < c.flags.size(); ++i) {
            regeners.push_back(std::make_unique<RefreshRegener>(scene.regenerated, c.flags[i]));
            helper->addEntity(scene.objects[i], regeners.back().get());
        }
        scene.view.getClipRegion()->createFromRect(5, 6, 50, 60, kPolygonRegion);
        scene.privateView->getClipRegion()->createFromRect(0, 0, 1, 1, kPolygonRegion);
        scene.log.clear();

        EXPECT_TRUE(helper->refresh());
        EXPECT_EQ(scene.renderer.invalidates, 0);
        EXPECT_EQ(scene.renderer.gdi, std::vector<bool>{true});
        EXPECT_EQ(scene.log, std::vector<std::string>{"parameters"});
        CGrDCRect clip;
        scene.privateView->getClipRegion()->getRegionBox(clip);
        EXPECT_EQ(clip.left, 5);
        EXPECT_EQ(clip.bottom, 60);

        std::vector<std::pair<PvGsViewImpl *, KtDbObject *>> regenerated;
        for (int i : c.regenerated)
            regenerated.emplace_back(scene.privateView, scene.objects[std::size_t(i)]);
        EXPECT_EQ(scene.regenerated, regenerated);
        std::vector<KtGiDrawable *> reset;
        for (int i : c.reset)
            reset.push_back(scene.objects[std::size_t(i)]);
        EXPECT_EQ(scene.privateView->resets, reset);
    }
}

// What a refresh asks of the private view for an entity it does not regenerate: the entity's
// screen graph goes to the end of the list with the display object it had.
TEST(PvGsEntitiesRefrshHelper, ResetMovesAScreenGraphToTheEndKeepingItsDisplayObject)
{
    PvGsNodeTestDrawable first, second, external, never; // outlive the view
    regentest::Scene scene;
    regentest::CountingView &view = *scene.view;
    EXPECT_TRUE(view.add(&first, scene.model.get()));
    EXPECT_TRUE(view.add(&second, scene.model.get()));
    auto given = std::make_unique<PvDoSimpleDisplayObject>();
    view.addScreenGraph(&external, scene.model.get(), given.get());
    view.generateScreenGraph();
    PvDoDisplayObject *firstObject = view.screenGraphs()[0].displayObject;
    ASSERT_NE(firstObject, nullptr);
    EXPECT_EQ(view.getExternalDo(&external), given.get());
    EXPECT_EQ(view.getExternalDo(&first), nullptr) << "the view made that one itself";
    EXPECT_EQ(view.getExternalDo(&never), nullptr);

    // A drawable the view draws itself keeps its cached display object, not turned external.
    view.resetDisplayObject(&first);
    EXPECT_EQ(view.screenGraphIndex(&second), 0);
    EXPECT_EQ(view.screenGraphIndex(&external), 1);
    ASSERT_EQ(view.screenGraphIndex(&first), 2);
    EXPECT_EQ(view.screenGraphs()[2].displayObject, firstObject);
    EXPECT_FALSE(view.screenGraphs()[2].isExternal);

    view.resetDisplayObject(&external);
    ASSERT_EQ(view.screenGraphIndex(&external), 2);
    EXPECT_EQ(view.getExternalDo(&external), given.get());
    EXPECT_EQ(view.screenGraphIndex(&first), 1);

    // Nothing for a drawable never added (it is not added by the move) or for null.
    view.resetDisplayObject(&never);
    view.resetDisplayObject(nullptr);
    EXPECT_EQ(view.screenGraphIndex(&never), -1);
    EXPECT_EQ(view.screenGraphs().size(), 3u);

    // Without a manager an external drawable is only taken off, its display object kept.
    scene.device.setManager(nullptr);
    view.resetDisplayObject(&external);
    EXPECT_EQ(view.screenGraphIndex(&external), -1);
    scene.device.setManager(&scene.manager);
}
