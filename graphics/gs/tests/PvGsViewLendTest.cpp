// The world draws a view lends for regenerating single objects, its hatch-evaluation world
// draw, the re-application of its camera and the linetype-scale guard.

#include "KtDbHatch.h"
#include "KtDbLine.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGiWorldDrawImplForHatchEvaluate.h"
#include "PvGsAutoChangeLineType.h"
#include "PvGsViewImpl.h"
#include "PvGsViewUpdateTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace pvlend {

/// A display object that counts its deletion.
class WatchedObject : public PvDoComplexDisplayObject
{
public:
    explicit WatchedObject(int &deaths) : m_deaths(deaths) {}

    ~WatchedObject() override { ++m_deaths; }

private:
    int &m_deaths;
};

/// Puts object in place of the world draw's current display object, which is deleted.
void replaceCurrent(PvGiWorldDrawImpl &worldDraw, PvDoDisplayObject *object)
{
    PvDoDisplayObject *current = worldDraw.getCurrentDisplayObject();
    worldDraw.popCurrentDisplayObject();
    delete current;
    worldDraw.pushCurrentDisplayObject(object);
}

/// A view with a set paper-space linetype scale that records the matrices it is moved with.
class View : public PvFakeGsView
{
public:
    double getPSLTScale() const override { return 3.0; }

    void setViewportPosAdjustMatrix(const KtGeMatrix3d &matrix) override
    {
        adjustedWith.push_back(matrix);
    }

    std::vector<KtGeMatrix3d> adjustedWith;
};

/// A device whose views and overall view the test names.
class Device : public PvFakeGsDevice
{
public:
    int numViews() const override { return static_cast<int>(views.size()); }

    KtGsView *viewAt(int index) const override
    {
        return index >= 0 && index < numViews() ? views[static_cast<std::size_t>(index)] : nullptr;
    }

    KtGsView *overallView() const override { return overall; }

    std::vector<KtGsView *> views;
    KtGsView *overall = nullptr;
};

/// The update tests' drawing with its manager and device; the manager has a database model
/// of its own, and the view of this file has a root display object in the manager.
struct Scene : regentest::Scene
{
    Scene()
    {
        manager.setDBModel(new PvGsModelImpl(KtGsModel::kMain, 0, &PvGsManagerImpl::getInterface,
                                             &PvGsManagerImpl::releaseInterface));
        view.setDevice(&device);
        PvDoManager *objects = manager.displayObjectManager();
        EXPECT_TRUE(objects->addViewAndDispplayObject(&view, objects->createDisplayObject()));
    }

    View view;
};

TEST(PvGsViewLend, ALentWorldDrawIsBoundToTheViewAndReleasedWithItsDisplayObject)
{
    Scene s;
    PvGiWorldDrawImpl *lent = s.view.createWorldDrawImpl(s.db.get());
    EXPECT_EQ(lent->getCurrentGsView(), &s.view);
    EXPECT_EQ(lent->context()->database(), s.db.get());
    ASSERT_NE(lent->getCurrentDisplayObject(), nullptr);
    EXPECT_EQ(lent->getCurrentDisplayObject()->getDisplyRecordHead(), nullptr) << "empty";
    s.view.releaseCurrWorldDraw(lent); // the sanitizer tells a leak

    s.view.releaseCurrWorldDraw(nullptr);
    s.view.releaseCurrWorldDraw(new PvGiWorldDrawImpl); // without a display object
}

TEST(PvGsViewLend, BeginRegenReplacesTheDisplayObjectAndNeedsTheViewsRoot)
{
    Scene s;
    PvGiWorldDrawImpl *lent = s.view.createWorldDrawImpl(s.db.get());
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    PvGsManagerImpl otherManager; // no display objects of this view

    lent->setCurrentGsView(nullptr);
    EXPECT_FALSE(s.view.beginRegen(&line, &otherManager, lent));
    EXPECT_FALSE(s.view.beginRegen(&line, nullptr, lent));
    EXPECT_EQ(lent->getCurrentGsView(), &s.view) << "bound before the manager is asked";
    EXPECT_EQ(s.view.rebuiltFrom, s.db.get()) << "the layers of the context's drawing";
    EXPECT_FALSE(s.view.beginRegen(&line, &s.manager, nullptr));

    lent->subEntityTraitsImp().setTraitsChanged(false);
    EXPECT_TRUE(s.view.beginRegen(&line, &s.manager, lent));
    EXPECT_TRUE(lent->subEntityTraitsImp().traitsChanged());
    EXPECT_TRUE(s.view.beginRegen(&line, &s.manager, lent));
    // One display object, not two stacked: after one pop there is none. The sanitizer tells
    // whether begin deleted what it replaced.
    std::unique_ptr<PvDoDisplayObject> current(lent->getCurrentDisplayObject());
    lent->popCurrentDisplayObject();
    EXPECT_EQ(lent->getCurrentDisplayObject(), nullptr);
    s.view.releaseCurrWorldDraw(lent);
}

TEST(PvGsViewLend, EndRegenHandsTheGraphicsToTheObjectsScreenGraph)
{
    // The line outlives the view, which keeps it as a root of the manager's model.
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    int deaths = 0;
    Scene s;
    PvGiWorldDrawImpl *lent = s.view.createWorldDrawImpl(s.db.get());

    ASSERT_TRUE(s.view.beginRegen(&line, &s.manager, lent));
    auto *first = new WatchedObject(deaths);
    replaceCurrent(*lent, first);
    ASSERT_TRUE(s.view.endRegen(&line, &s.manager, lent));
    EXPECT_EQ(lent->getCurrentDisplayObject(), nullptr);
    EXPECT_EQ(s.view.getExternalDo(&line), first);

    // The next regeneration replaces the object's graphics and deletes the old ones.
    ASSERT_TRUE(s.view.beginRegen(&line, &s.manager, lent));
    ASSERT_TRUE(s.view.endRegen(&line, &s.manager, lent));
    EXPECT_EQ(deaths, 1);
    EXPECT_NE(s.view.getExternalDo(&line), nullptr);

    struct Case
    {
        const char *name;
        bool manager;
        bool object;
        bool device;
        bool result;
    };

    const Case cases[] = {
            {"no manager", false, true, true, false},
            {"no object", true, false, true, false},
            {"no device", true, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbLine other(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 1, 0));
        ASSERT_TRUE(s.view.beginRegen(&other, &s.manager, lent));
        replaceCurrent(*lent, new WatchedObject(deaths));
        const int before = deaths;
        s.view.setDevice(c.device ? &s.device : nullptr);
        EXPECT_EQ(s.view.endRegen(c.object ? &other : nullptr, c.manager ? &s.manager : nullptr,
                                  lent),
                  c.result);
        EXPECT_EQ(deaths, before + 1) << "nobody else would delete it";
        EXPECT_FALSE(s.view.hasScreenGraph(&other));
        s.view.setDevice(&s.device);
    }
    // The graphics stay with the screen graph until the next regeneration replaces them.
    delete s.view.getExternalDo(&line);
    s.view.erase(&line);
    s.view.releaseCurrWorldDraw(lent);
}

TEST(PvGsViewLend, TheHatchEvaluationWorldDrawIsTheViewsOwnAndTakesEachHatch)
{
    View view;
    auto first = std::make_unique<KtDbHatch>();
    auto second = std::make_unique<KtDbHatch>();
    PvGiWorldDrawImplForHatchEvaluate *evaluate = view.getEvaluateHatchWorldDraw(first.get());
    ASSERT_NE(evaluate, nullptr);
    EXPECT_EQ(evaluate->hatchObj(), first.get());
    EXPECT_EQ(view.getEvaluateHatchWorldDraw(second.get()), evaluate) << "made once";
    EXPECT_EQ(evaluate->hatchObj(), second.get());
}

TEST(PvGsViewLend, TheLinetypeGuardScalesByLtscaleAndInFloatingViewportsByThePaperScale)
{
    regentest::Scene scene;
    ASSERT_EQ(scene.db->setLtscale(2.0), Tavo::eOk);

    struct Case
    {
        const char *name;
        bool database;
        bool psltscale;
        unsigned short window;
        double scale;
    };

    const Case cases[] = {
            {"tiled view", true, true, 0, 2.0},
            {"the sheet's own view", true, true, 1, 2.0},
            {"floating viewport", true, true, 2, 6.0},
            {"floating viewport without PSLTSCALE", true, false, 2, 2.0},
            {"no drawing", false, true, 2, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(scene.db->setPsltscale(c.psltscale), Tavo::eOk);
        View view;
        view.setWindowId(c.window);
        PvGiWorldDrawImpl worldDraw;
        worldDraw.setCurrentGsView(&view);
        {
            PvGsAutoChangeLineType guard(&worldDraw, c.database ? scene.db.get() : nullptr);
            EXPECT_DOUBLE_EQ(worldDraw.linetypeScaleFactor(), c.scale);
            EXPECT_DOUBLE_EQ(guard.factor(), c.scale);
        }
        EXPECT_DOUBLE_EQ(worldDraw.linetypeScaleFactor(), 1.0);
    }
}

TEST(PvGsViewLend, ApplyingTheViewKeepsItsCameraAndMovesTheFloatingViewsWithTheSheet)
{
    Device device;
    View sheet;
    View floating;
    sheet.setDevice(&device);
    sheet.setWindowId(1);
    floating.setWindowId(2);
    device.views = {&sheet, &floating};
    sheet.PvGsViewImpl::setViewport(KtGsDCRect{{0, 0}, {200, 100}});
    sheet.setView(KtGePoint3d(1, 2, 10), KtGePoint3d(1, 2, 0), KtGeVector3d::kYAxis, 40, 20,
                  KtGsView::kPerspective);
    const KtGePoint3d position = sheet.position();
    const double height = sheet.fieldHeight();

    EXPECT_TRUE(sheet.applyGsView());
    EXPECT_TRUE(floating.adjustedWith.empty()) << "no overall view";
    device.overall = &sheet;
    EXPECT_TRUE(sheet.applyGsView());
    EXPECT_TRUE(sheet.position().isEqualTo(position));
    EXPECT_DOUBLE_EQ(sheet.fieldHeight(), height);
    EXPECT_TRUE(sheet.isPerspective()) << "the projection is the view's own";
    ASSERT_EQ(floating.adjustedWith.size(), 1u);
    EXPECT_TRUE(floating.adjustedWith[0].isEqualTo(sheet.worldToDeviceMatrix()));
    EXPECT_TRUE(sheet.adjustedWith.empty());

    floating.setDevice(&device);
    EXPECT_TRUE(floating.applyGsView());
    EXPECT_EQ(floating.adjustedWith.size(), 1u) << "only the sheet moves the others";
    sheet.setDevice(nullptr);
    floating.setDevice(nullptr);
}

TEST(PvGsViewLend, AHighlightRecordSharesItsPathAndStartsWithoutSubEntities)
{
    PvVector<KtDbObjectId> path;
    path.push_back(KtDbObjectId());
    path.push_back(KtDbObjectId());
    const PvGsViewImpl::PvHighlightInfo info(path);
    EXPECT_EQ(info.path.asArrayPtr(), std::as_const(path).asArrayPtr()) << "not copied";
    EXPECT_TRUE(info.subEntityIndexes.isEmpty());
}

} // namespace pvlend
