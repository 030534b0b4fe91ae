// The views a graphics object builds for a drawing's spaces over the bound graphics module.
#include "ITavoGsDevice.h"
#include "KtDbDatabase.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "PvGrQtTestApp.h"
#include "PvGsModuleClasses.h"
#include "PvTestSupport.h"
#include "PvViewTestSupport.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"
#include "TavoViewportManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace {

// A graphics object whose UCS icon manager records the views it refreshes.
class LayoutViewsRecordingIcons : public PvExUcsIconManager
{
public:
    using PvExUcsIconManager::PvExUcsIconManager;

    void update(ITavoGsView *view, bool layoutInit, bool rebuild) override
    {
        (void)layoutInit;
        (void)rebuild;
        refreshed.push_back(view);
    }

    std::vector<ITavoGsView *> refreshed;
};

class LayoutViewsTestGraphics : public TavoGraphics
{
public:
    using TavoGraphics::TavoGraphics;

    PvExUcsIconManager *ucsIconManager() override { return &icons; }

    LayoutViewsRecordingIcons icons{this};
};

const char *const kLayoutViewsDrawing = "dxf/ezdxf/examples_dxf__text_in_viewports.dxf";

class TavoGraphicsLayoutViewsTest : public PvViewGraphicsModuleTest
{
protected:
    void SetUp() override
    {
        pvGrEnsureQtApp();
        PvViewGraphicsModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        ktdbRxInitPredefinedClasses();
        const std::string path = pvCorpusPath(kLayoutViewsDrawing);
        if (!std::ifstream(path).good())
            GTEST_SKIP() << "no corpus";
        db = std::make_unique<KtDbDatabase>(false, true);
        ASSERT_EQ(db->dxfIn(pvWiden(path).c_str()), Tavo::eOk);
        document.database = db.get();
        view.document = &document;
        graphics = std::make_unique<LayoutViewsTestGraphics>(&view);
        ASSERT_TRUE(graphics->initGraphics());
        device = graphics->getDisplayDevice();
        ASSERT_NE(device, nullptr);
    }

    void TearDown() override
    {
        if (graphics)
            graphics->releaseGsManager();
        graphics.reset();
        db.reset();
        PvViewGraphicsModuleTest::TearDown();
    }

    PvGsViewImpl *viewAt(int index) const
    {
        return static_cast<PvGsViewImpl *>(device->viewAt(index));
    }

    PvGsViewImpl *activeView() const
    {
        return static_cast<PvGsViewImpl *>(graphics->activeTavoGsView());
    }

    // Replaces the drawing's active tiled configuration by count new records, numbered after
    // the erased one.
    void replaceTiledViewports(int count)
    {
        KtDbViewportTable *table = nullptr;
        ASSERT_EQ(db->getViewportTable(table, KtDb::kForWrite), Tavo::eOk);
        KtDbViewportTableRecord *old = nullptr;
        ASSERT_EQ(table->getAt(L"*Active", old, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(old->erase(), Tavo::eOk);
        (void)old->close();
        for (int i = 0; i < count; ++i) {
            auto *record = new KtDbViewportTableRecord;
            ASSERT_EQ(record->setName(L"*Active"), Tavo::eOk);
            ASSERT_EQ(table->add(record), Tavo::eOk);
            (void)record->close();
        }
        (void)table->close();
    }

    PvViewTestDoc document;
    PvViewTestView view{nullptr, 640, 480};
    std::unique_ptr<KtDbDatabase> db;
    std::unique_ptr<LayoutViewsTestGraphics> graphics;
    ITavoGsDevice *device = nullptr;
};

} // namespace

TEST_F(TavoGraphicsLayoutViewsTest, ALayoutShowsItsSheetFirstThenItsFloatingViewports)
{
    ASSERT_EQ(db->setTilemode(false), Tavo::eOk);
    ASSERT_TRUE(graphics->initLayout());

    ASSERT_EQ(device->numViews(), 7);
    EXPECT_EQ(viewAt(0)->viewingSpace(), 1);
    EXPECT_EQ(viewAt(0)->viewNumb(), 1);
    EXPECT_FALSE(viewAt(0)->isViewportBorderVisible());
    for (int i = 0; i < device->numViews(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            EXPECT_EQ(viewAt(i)->viewingSpace(), 0);
            EXPECT_GE(viewAt(i)->viewNumb(), 2);
        }
        // Every view has an application viewport of this graphics.
        const auto *viewport = dynamic_cast<const TavoViewport *>(viewAt(i)->getTavoViewport());
        ASSERT_NE(viewport, nullptr);
        EXPECT_EQ(viewport->graphics(), graphics.get());
        EXPECT_EQ(viewport->gsView(), viewAt(i));
    }
    EXPECT_EQ(graphics->activeLayoutName(), L"Layout1");
    EXPECT_NE(activeView(), nullptr);
    // The device took the drawing view's size, and the view was asked to repaint.
    int width = 0;
    int height = 0;
    device->getSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_GE(view.updates, 1);
    EXPECT_TRUE(graphics->hasDisplayDevice());
    std::unique_ptr<TavoViewportIterator> iterator(graphics->newTavoViewportIterator());
    ASSERT_NE(iterator, nullptr);
    EXPECT_FALSE(iterator->isDone());
}

TEST_F(TavoGraphicsLayoutViewsTest, AViewportAddedToTheLayoutIsShownWithEveryOtherOne)
{
    // The new viewport alone gets a record of the viewport-entity table, which the drawing's own
    // viewports have none of.
    KtDbObjectId addedId;
    ASSERT_TRUE(pvViewAddToPaperSpace(db.get(), new KtDbViewport(), addedId));

    ASSERT_EQ(db->setTilemode(false), Tavo::eOk);
    ASSERT_TRUE(graphics->initLayout());
    ASSERT_EQ(device->numViews(), 8) << "the sheet, the six viewports and the new one";
    EXPECT_EQ(viewAt(0)->viewingSpace(), 1);
    EXPECT_EQ(viewAt(0)->viewNumb(), 1);
    KtDbViewport *viewport = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(addedId, viewport, KtDb::kForRead), Tavo::eOk);
    EXPECT_NE(viewport->getGsView(), nullptr);
    (void)viewport->close();
}

TEST_F(TavoGraphicsLayoutViewsTest, TiledViewsKeepTheirNumbersAcrossASpaceSwitch)
{
    ASSERT_EQ(db->setTilemode(true), Tavo::eOk);
    replaceTiledViewports(3);
    ASSERT_TRUE(graphics->initLayout());
    ASSERT_EQ(device->numViews(), 3);
    std::vector<int> numbers;
    for (int i = 0; i < device->numViews(); ++i) {
        numbers.push_back(viewAt(i)->viewNumb());
        EXPECT_EQ(viewAt(i)->viewingSpace(), 0);
        EXPECT_TRUE(viewAt(i)->isViewportBorderVisible());
    }
    // The views carry the records' own numbers (a counter from 2 would give 2, 3, 4).
    EXPECT_NE(numbers, (std::vector<int>{2, 3, 4}));
    ASSERT_NE(activeView(), nullptr);
    const int active = activeView()->viewNumb();
    // Only views of the active view's space refresh their UCS icons.
    EXPECT_EQ(graphics->icons.refreshed.size(), 3u);

    ASSERT_EQ(db->setTilemode(false), Tavo::eOk);
    ASSERT_TRUE(graphics->updateLayout());
    EXPECT_EQ(device->numViews(), 7);
    ASSERT_EQ(db->setTilemode(true), Tavo::eOk);
    ASSERT_TRUE(graphics->updateLayout());

    // CVPORT, the active view's number, is what it was before the switch.
    ASSERT_EQ(device->numViews(), 3);
    ASSERT_NE(activeView(), nullptr);
    EXPECT_EQ(activeView()->viewNumb(), active);
    for (int i = 0; i < device->numViews(); ++i)
        EXPECT_EQ(viewAt(i)->viewNumb(), numbers[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(graphics->needsFullUpdate());
}

TEST_F(TavoGraphicsLayoutViewsTest, ViewportsAddedLaterGetTheirViews)
{
    ASSERT_EQ(db->setTilemode(false), Tavo::eOk);
    ASSERT_TRUE(graphics->initLayout());
    ASSERT_EQ(device->numViews(), 7);
    KtGsClientViewInfo info;
    viewAt(1)->clientViewInfo(info);
    const KtDbObjectId floating = info.viewportObjectId;
    ASSERT_FALSE(floating.isNull());

    // Objects that are no viewport, or do not open, get no view.
    EXPECT_NE(graphics->addViewport(KtDbObjectId()), Tavo::eOk);
    EXPECT_NE(graphics->addViewport(db->layerZero()), Tavo::eOk);
    EXPECT_FALSE(graphics->initGsViewForViewport(KtDbObjectId()));
    EXPECT_FALSE(graphics->initGsViewForViewport(db->layerZero()));
    EXPECT_EQ(device->numViews(), 7);

    // A floating viewport attached again keeps its view, which the device holds once, and gets
    // a new application viewport.
    PvGsViewImpl *before = viewAt(1);
    EXPECT_EQ(graphics->addViewport(floating), Tavo::eOk);
    ASSERT_EQ(device->numViews(), 7);
    EXPECT_EQ(viewAt(1), before);
    EXPECT_EQ(before->viewingSpace(), 0);
    EXPECT_FALSE(before->isViewportBorderVisible());
    const auto *viewport = dynamic_cast<const TavoViewport *>(before->getTavoViewport());
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->graphics(), graphics.get());

    // A view made for a viewport entity shows it as a sheet, without application viewport.
    EXPECT_TRUE(graphics->initGsViewForViewport(floating));
    ASSERT_EQ(device->numViews(), 8);
    EXPECT_NE(viewAt(7), before);
    EXPECT_EQ(viewAt(7)->viewingSpace(), 1);
    EXPECT_EQ(viewAt(7)->getTavoViewport(), nullptr);
}

TEST_F(TavoGraphicsLayoutViewsTest, RequestsPassToTheActiveViewAndItsSpace)
{
    ASSERT_EQ(db->setTilemode(false), Tavo::eOk);
    KtGePoint3d out(7, 7, 7);
    EXPECT_FALSE(graphics->doPerspectiveTransformIfPossible(KtGePoint3d(1, 2, 3), out));
    EXPECT_FALSE(graphics->doInversePerspectiveTransformIfPossible(KtGePoint3d(1, 2, 3), out));
    EXPECT_EQ(out, KtGePoint3d(7, 7, 7));
    std::vector<KtDbObjectId> ids;
    EXPECT_FALSE(graphics->viewportsAtPaperPoint(KtGePoint3d(0, 0, 0), ids)); // no sheet view
    EXPECT_EQ(graphics->rollbackView(nullptr), Tavo::eNullPtr);

    ASSERT_TRUE(graphics->initLayout());
    ASSERT_EQ(device->numViews(), 7);
    graphics->setActiveGsView(viewAt(2)); // a floating viewport: model space
    graphics->icons.refreshed.clear();
    graphics->updateUcsIcon(viewAt(0), true, false); // the sheet: the other space
    graphics->updateUcsIcon(viewAt(3), true, false);
    graphics->updateUcsIcon(viewAt(2), true, false);
    EXPECT_EQ(graphics->icons.refreshed, (std::vector<ITavoGsView *>{viewAt(3), viewAt(2)}));
    graphics->setActiveGsView(viewAt(0));
    graphics->updateUcsIcon(viewAt(3), true, false);
    EXPECT_EQ(graphics->icons.refreshed.size(), 2u);

    // A parallel view keeps the input point.
    ASSERT_FALSE(viewAt(0)->isPerspective());
    EXPECT_TRUE(graphics->doPerspectiveTransformIfPossible(KtGePoint3d(1, 2, 3), out));
    EXPECT_EQ(out, KtGePoint3d(1, 2, 3));
    out = KtGePoint3d();
    EXPECT_TRUE(graphics->doInversePerspectiveTransformIfPossible(KtGePoint3d(4, 5, 6), out));
    EXPECT_EQ(out, KtGePoint3d(4, 5, 6));

    // Only floating viewports are found under a paper point.
    KtGsClientViewInfo sheet;
    viewAt(0)->clientViewInfo(sheet);
    EXPECT_TRUE(graphics->viewportsAtPaperPoint(KtGePoint3d(0, 0, 0), ids));
    for (const KtDbObjectId &id : ids)
        EXPECT_NE(id, sheet.viewportObjectId);

    graphics->onSize(320, 200);
    EXPECT_TRUE(graphics->needsFullUpdate());
    int width = 0;
    int height = 0;
    device->getSize(width, height);
    EXPECT_EQ(width, 320);
}
