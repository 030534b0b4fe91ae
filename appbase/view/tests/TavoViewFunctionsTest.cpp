// The view direction, extents framing and named-view functions: the six-pixel margin at the
// view's proportions, the framing of extents or limits, and a view turned through its database
// record.

#include "TavoViewFunctions.h"

#include "KtDbDatabase.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeExtents3d.h"
#include "PvSysvarTestSupport.h"
#include "PvTestActiveDocument.h"
#include "PvViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

/// The application viewport of the test view; display coordinates are world coordinates.
class ViewFnViewport : public TavoViewport
{
public:
    ITavoGsView *gsView() override { return view; }

    const ITavoGsView *gsView() const override { return view; }

    void gsViewHasTerminated() override {}

    const KtGeMatrix3d &wcs2dcsMtx() const override { return KtGeMatrix3d::kIdentity; }

    ITavoGsView *view = nullptr;
};

/// A view of 600 x 400 pixels showing the test's record, whose drawing has the extents the test
/// gives (none when empty).
class ViewFnView : public PvViewNumberedGsView<ViewFnViewport>
{
public:
    ViewFnView() : PvViewNumberedGsView(2, 0, 1)
    {
        viewport.view = this;
        KtGsDCRectDouble rect;
        rect.m_max.x = 600.0;
        rect.m_max.y = 400.0;
        setViewport(rect);
        setView(KtGePoint3d(0, 0, 1), KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, 12.0, 8.0);
    }

    void clientViewInfo(KtGsClientViewInfo &info) const override { info.viewportObjectId = record; }

    bool dcsWorldExtend(KtGeExtents3d &ext, bool) const override
    {
        ext = extents;
        return extents.isValidExtents();
    }

    KtDbObjectId record;
    KtGeExtents3d extents;
};

/// The active graphics of the test, with the view as its active view and viewport; counts the
/// repairs and invalidations asked of it.
class ViewFnGraphics : public TavoGraphics
{
public:
    KtGsView *activeGsView() const override { return view; }

    TavoViewport *activeTavoViewport() const override { return view ? &view->viewport : nullptr; }

    void repairScreenRect(const KtGsDCRect *) override { ++repairs; }

    void invalidate(int bits, bool, bool) override { invalidations.push_back(bits); }

    ViewFnView *view = nullptr;
    int repairs = 0;
    std::vector<int> invalidations;
};

/// A new drawing as working database, its "*ACTIVE" viewport record shown by the active view.
class TavoViewFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KtDbViewportTable *table = nullptr;
        ASSERT_EQ(drawing.database()->getViewportTable(table, KtDb::kForRead), Tavo::eOk);
        const Tavo::ErrorStatus found = table->getAt(L"*ACTIVE", view.record);
        (void)table->close();
        ASSERT_EQ(found, Tavo::eOk);
        graphics.view = &view;
        document.activeGraphics = &graphics;
    }

    /// The record open for read; the caller closes it.
    KtDbViewportTableRecord *record()
    {
        KtDbViewportTableRecord *open = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(view.record, open, KtDb::kForRead), Tavo::eOk);
        return open;
    }

    PvSysvarTestDrawing drawing;
    PvTestActiveDocument document;
    ViewFnView view;
    ViewFnGraphics graphics;
};

} // namespace

TEST_F(TavoViewFunctionsTest, DrawingSizeGetsSixPixelsAndTheHeightTheWidthNeeds)
{
    // 600 x 400 pixels, field 12 x 8: 10 + 6 * 10 / 600 = 10.1 wide, as high as 10.1 / 1.5.
    double width = 10.0;
    double height = 2.0;
    ASSERT_TRUE(adjustViewDrawingSize(width, height));
    EXPECT_DOUBLE_EQ(width, 10.1);
    EXPECT_DOUBLE_EQ(height, 10.1 / 1.5);

    // A framing higher than the width needs keeps its own height, with its margin.
    width = 3.0;
    height = 8.0;
    ASSERT_TRUE(adjustViewDrawingSize(width, height));
    EXPECT_DOUBLE_EQ(height, 8.0 + 6.0 * 8.0 / 400.0);

    graphics.view = nullptr;
    EXPECT_FALSE(adjustViewDrawingSize(width, height));
}

TEST_F(TavoViewFunctionsTest, ExtentsFramingFallsBackToTheLimits)
{
    KtGePoint2d centre;
    double height = 0.0;
    double width = 0.0;
    view.extents = KtGeExtents3d(KtGePoint3d(-10, -5, 0), KtGePoint3d(30, 15, 0));
    ASSERT_TRUE(zoomExtentsFactors(&view, centre, height, &width));
    EXPECT_TRUE(centre.isEqualTo(KtGePoint2d(10, 5)));
    EXPECT_DOUBLE_EQ(height, 20.0);
    EXPECT_DOUBLE_EQ(width, 40.0);

    // An empty drawing frames its limits.
    view.extents = KtGeExtents3d();
    ASSERT_EQ(drawing.database()->setLimmin(KtGePoint2d(0, 0)), Tavo::eOk);
    ASSERT_EQ(drawing.database()->setLimmax(KtGePoint2d(420, 297)), Tavo::eOk);
    ASSERT_TRUE(zoomExtentsFactors(&view, centre, height, nullptr));
    EXPECT_TRUE(centre.isEqualTo(KtGePoint2d(210, 148.5)));
    EXPECT_DOUBLE_EQ(height, 297.0);
}

TEST_F(TavoViewFunctionsTest, APlanViewUnderTheWorldUcsHasNoTwist)
{
    KtDbViewportTableRecord *open = record();
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->upgradeOpen(), Tavo::eOk);
    open->setViewTwist(1.0);
    changeViewportTableRecordViewDir(open, KtGeVector3d(0, 0, 1), false);
    EXPECT_DOUBLE_EQ(open->viewTwist(), 0.0);
    EXPECT_TRUE(open->viewDirection().isEqualTo(KtGeVector3d(0, 0, 1)));
    (void)open->close();

    KtDbViewport viewport;
    ASSERT_EQ(viewport.setTwistAngle(0.5), Tavo::eOk);
    changeViewportViewDir(&viewport, KtGeVector3d(0, 0, 1), true);
    EXPECT_DOUBLE_EQ(viewport.twistAngle(), 0.0);
}

TEST_F(TavoViewFunctionsTest, ViewPointTurnsTheRecordFramesTheDrawingAndKeepsTheLock)
{
    view.extents = KtGeExtents3d(KtGePoint3d(-10, -5, 0), KtGePoint3d(10, 5, 0));
    (void)view.setLocked(true);
    const int saved = view.savedViewportParamCount();

    ASSERT_TRUE(setViewPt(KtGeVector3d(1, 1, 1)));
    KtDbViewportTableRecord *open = record();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->viewDirection().isEqualTo(KtGeVector3d(1, 1, 1)));
    EXPECT_DOUBLE_EQ(open->viewTwist(), 0.0);
    EXPECT_TRUE(open->centerPoint().isEqualTo(KtGePoint2d(0, 0)));
    // 20 wide + 6 pixels of 600 = 20.2; the height that width needs at 1.5 beats 10.15.
    EXPECT_DOUBLE_EQ(open->width(), 20.2);
    EXPECT_DOUBLE_EQ(open->height(), 20.2 / 1.5);
    (void)open->close();
    EXPECT_EQ(view.savedViewportParamCount(), saved + 1) << "saved for zoom previous";
    EXPECT_TRUE(view.isLocked());
    EXPECT_EQ(graphics.repairs, 1);
    EXPECT_EQ(graphics.invalidations, std::vector<int>{2});

    // The orthographic form sets the front view's direction.
    ASSERT_TRUE(setOrthoViewPt(KtDb::kFrontView));
    open = record();
    ASSERT_NE(open, nullptr);
    KtDb::OrthographicView type = KtDb::kNonOrthoView;
    EXPECT_TRUE(open->isViewOrthographic(type));
    EXPECT_EQ(type, KtDb::kFrontView);
    (void)open->close();
    EXPECT_TRUE(view.isLocked());

    // A view whose record does not open ends early, its lock state kept.
    view.record = KtDbObjectId();
    EXPECT_FALSE(setOrthoViewPt(KtDb::kTopView));
    EXPECT_TRUE(view.isLocked());
    graphics.view = nullptr;
    EXPECT_FALSE(setViewPt(KtGeVector3d(0, 0, 1)));
}

TEST_F(TavoViewFunctionsTest, NamedViewIsRestoredIntoTheActiveRecord)
{
    KtDbViewTableRecord named;
    named.setCenterPoint(KtGePoint2d(3, 4));
    named.setHeight(7.0);
    named.setWidth(9.0);
    named.setViewDirection(KtGeVector3d(0, -1, 0));
    named.setViewTwist(0.25);
    named.setLensLength(35.0);
    KtDbViewportTableRecord *open = record();
    ASSERT_NE(open, nullptr);
    restoreViewInfoModel(open, &named);
    EXPECT_TRUE(open->centerPoint().isEqualTo(KtGePoint2d(3, 4)));
    EXPECT_DOUBLE_EQ(open->height(), 7.0);
    EXPECT_DOUBLE_EQ(open->width(), 9.0);
    EXPECT_DOUBLE_EQ(open->viewTwist(), 0.25);
    EXPECT_DOUBLE_EQ(open->lensLength(), 35.0);
    EXPECT_TRUE(open->viewDirection().isEqualTo(KtGeVector3d(0, -1, 0)));
    (void)open->close();

    KtDbViewport viewport;
    restoreViewInfoPaper(&viewport, &named);
    EXPECT_DOUBLE_EQ(viewport.viewHeight(), 7.0);
    EXPECT_TRUE(viewport.viewCenter().isEqualTo(KtGePoint2d(3, 4)));
    EXPECT_DOUBLE_EQ(viewport.twistAngle(), 0.25);

    EXPECT_FALSE(restoreViewById(KtDbObjectId(), nullptr, KtDbObjectId(), 0)) << "no view record";
}
