// The view set-up record: filling it from viewports and applying it to a view.
#include "TavoViewInitInfo.h"

#include "KtDbDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbViewport.h"
#include "KtGeMatrix3d.h"
#include "KtGsView.h"
#include "PvEntityTestSupport.h"
#include "PvViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Remembers what a set-up hands the view.
class ViewInitRecordingView : public KtGsView
{
public:
    KtGsDCRect rect;
    bool borderVisible = false;
    // Counts the calls so that a test can tell border properties that were never set from ones set
    // to weight 0.
    int borderCalls = 0;
    int borderWeight = 0;
    KtGePoint3d position;
    KtGePoint3d target;
    double fieldWidth = 0.0;
    double fieldHeight = 0.0;
    Projection projection = kParallel;
    RenderMode mode = k2DOptimized;
    bool shown = false;

    void setViewport(const KtGsDCRect &r) override { rect = r; }

    void getViewport(KtGsDCRect &r) const override { r = rect; }

    void setViewportBorderVisibility(bool visible) override { borderVisible = visible; }

    void setViewportBorderProperties(KtGsColor, int weight) override
    {
        ++borderCalls;
        borderWeight = weight;
    }

    // The up vector is left unnamed and unrecorded, so no expectation in these tests depends on
    // it.
    void setView(const KtGePoint3d &p, const KtGePoint3d &t, const KtGeVector3d &, double fw,
                 double fh, Projection proj) override
    {
        position = p;
        target = t;
        fieldWidth = fw;
        fieldHeight = fh;
        projection = proj;
    }

    void setMode(RenderMode m) override { mode = m; }

    void show() override { shown = true; }

    void hide() override { shown = false; }
};

} // namespace

// An untouched record covers a window of 900 by 700 with no inset and no border call. The view's
// centre (10.5, 4.5) is added to a target that starts at the origin.
TEST(TavoViewInitInfo, DefaultRecordFillsTheWindowAndMovesTheTargetByTheCentre)
{
    ViewInitRecordingView view;
    TavoViewInitInfo info;
    ASSERT_TRUE(InitializeViewWithInformation(&view, info));
    EXPECT_EQ(view.rect.m_min.x, 0);
    EXPECT_EQ(view.rect.m_min.y, 0);
    EXPECT_EQ(view.rect.m_max.x, 900);
    EXPECT_EQ(view.rect.m_max.y, 700);
    EXPECT_FALSE(view.borderVisible);
    EXPECT_EQ(view.borderCalls, 0);
    // Looking down z without twist, the view's x and y axes are the world's.
    EXPECT_NEAR(view.target.x, 10.5, 1e-12);
    EXPECT_NEAR(view.target.y, 4.5, 1e-12);
    // The eye is moved together with the target, so the viewing distance stays 1.
    EXPECT_NEAR(view.position.z - view.target.z, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(view.fieldHeight, 9.0);
    // The field keeps its height of 9 and takes its width from the device's aspect: 900 * 9 / 700,
    // about 11.57.
    EXPECT_DOUBLE_EQ(view.fieldWidth, 900.0 * 9.0 / 700.0);
    EXPECT_EQ(view.projection, KtGsView::kParallel);
    EXPECT_TRUE(view.shown);
    EXPECT_FALSE(InitializeViewWithInformation(nullptr, info));
}

TEST(TavoViewInitInfo, PartialViewportIsInsetAndBordered)
{
    ViewInitRecordingView view;
    TavoViewInitInfo info;
    // Half the width and the full height: before the inset the right edge is 0.5 * 900 = 450 and
    // the top edge 600.
    info.upperRight = KtGePoint2d(0.5, 1.0);
    info.deviceWidth = 900.0;
    info.deviceHeight = 600.0;
    info.borderWeight = 3;
    (void)InitializeViewWithInformation(&view, info);
    // Every edge moves inwards to leave room for the border: 0 becomes 2, 450 becomes 448 and 600
    // becomes 598.
    EXPECT_EQ(view.rect.m_min.x, 2);
    EXPECT_EQ(view.rect.m_min.y, 2);
    EXPECT_EQ(view.rect.m_max.x, 448); // 448.5 truncated
    EXPECT_EQ(view.rect.m_max.y, 598);
    EXPECT_TRUE(view.borderVisible);
    EXPECT_EQ(view.borderWeight, 3);

    // An explicit rectangle: visible border only above weight 1; far values saturate.
    info.hasDeviceRect = true;
    info.borderWeight = 1;
    // These values count as left, bottom, right and top in device units. The upper right corner of
    // 0.5 is still in the record but no longer matters. A double outside the range of int has no
    // defined conversion, so the large values must be clamped before the cast.
    info.deviceRect = {10.9, 20.2, 1e300, -1e300};
    (void)InitializeViewWithInformation(&view, info);
    EXPECT_EQ(view.rect.m_min.x, 10);
    EXPECT_EQ(view.rect.m_min.y, 20);
    EXPECT_EQ(view.rect.m_max.x, 2147483647);
    // The lowest int is written as a difference because 2147483648 does not fit an int. The top
    // now lies below the bottom: the rectangle is passed on without sorting its edges.
    EXPECT_EQ(view.rect.m_max.y, -2147483647 - 1);
    // The first set-up left this true in the same view, so false shows that the border was
    // switched off explicitly.
    EXPECT_FALSE(view.borderVisible);
}

TEST(TavoViewInitInfo, PerspectiveRaisesFlatModesAndKeepsTheTarget)
{
    struct Case
    {
        int mode;
        bool perspective;
        KtGsView::RenderMode expected;
    };

    // Perspective lifts modes 0 and 1 to hidden line, leaves mode 3 flat shaded, and without
    // perspective mode 1 stays wireframe. None of the expected modes is the recorder's initial
    // one, so a set-up that never called setMode would fail.
    const Case cases[] = {{0, true, KtGsView::kHiddenLine},
                          {1, true, KtGsView::kHiddenLine},
                          {3, true, KtGsView::kFlatShaded},
                          {1, false, KtGsView::kWireframe}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        ViewInitRecordingView view;
        TavoViewInitInfo info;
        info.renderMode = c.mode;
        info.perspective = c.perspective;
        info.isOn = false;
        // Starts as shown, the opposite of the recorder's default, so that only a call of hide can
        // make the check below pass.
        view.shown = true;
        (void)InitializeViewWithInformation(&view, info);
        EXPECT_EQ(view.mode, c.expected);
        EXPECT_FALSE(view.shown);
        if (c.perspective) {
            EXPECT_EQ(view.projection, KtGsView::kPerspective);
            // In perspective the centre is not added: the target stays at 0 where the parallel
            // default moves to 10.5.
            EXPECT_NEAR(view.target.x, 0.0, 1e-12);
            EXPECT_NEAR(view.target.y, 0.0, 1e-12);
        }
    }
}

namespace {

class TavoViewInitInfoDrawingTest : public PvEntityDatabaseTest
{
protected:
    TavoViewInitInfoDrawingTest() : PvEntityDatabaseTest(true) {}
};

} // namespace

TEST_F(TavoViewInitInfoDrawingTest, OtherObjectsLeaveTheRecordAlone)
{
    TavoViewInitInfo info;
    // Differs from the default height of 9, so both an overwrite and a reset would be noticed.
    info.height = 42.0;
    KtDbLayerTableRecord layer;
    info.initValueWith(&layer);
    info.initValueWith(static_cast<const KtDbObject *>(nullptr));
    EXPECT_DOUBLE_EQ(info.height, 42.0);
    EXPECT_DOUBLE_EQ(info.center.x, 10.5);
}

TEST_F(TavoViewInitInfoDrawingTest, OverallViewportTwistIsZeroedInTheRecordOnly)
{
    auto *overall = new KtDbViewport;
    (void)overall->setWidth(20);
    (void)overall->setHeight(10);
    (void)overall->setTwistAngle(0.3);
    KtDbObjectId id;
    ASSERT_TRUE(pvViewAddToPaperSpace(db.get(), overall, id));

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    auto *vp = KtDbViewport::cast(object);
    ASSERT_NE(vp, nullptr);
    // The twist is dropped for the overall viewport, which is number 1; with another number the
    // checks below would test a different case.
    ASSERT_EQ(vp->number(), 1);

    TavoViewInitInfo info;
    info.initValueWith(object);
    EXPECT_DOUBLE_EQ(info.twist, 0.0);
    EXPECT_DOUBLE_EQ(vp->twistAngle(), 0.3); // the drawing is not changed
    // The width stays 900 and the height follows the viewport's proportions: 10 * 900 / 20 = 450.
    EXPECT_DOUBLE_EQ(info.deviceHeight, 10.0 * 900.0 / 20.0);

    TavoViewInitInfo withMatrix;
    // The form with a matrix keeps the twist even for viewport number 1. It takes the viewport's
    // own size as an explicit device rectangle, whose height is signed and comes out as -10 under
    // the identity matrix.
    withMatrix.initValueWith(vp, KtGeMatrix3d());
    EXPECT_DOUBLE_EQ(withMatrix.twist, 0.3);
    EXPECT_TRUE(withMatrix.hasDeviceRect);
    EXPECT_DOUBLE_EQ(withMatrix.deviceWidth, 20.0);
    EXPECT_DOUBLE_EQ(withMatrix.deviceHeight, -10.0);
    (void)vp->close();
}

TEST_F(TavoViewInitInfoDrawingTest, ViewportWithoutWidthKeepsTheDefaultHeight)
{
    KtDbViewport vp;
    (void)vp.setWidth(0.0);
    (void)vp.setHeight(10.0);
    TavoViewInitInfo info;
    info.initValueWith(&vp);
    // Scaling by the aspect would divide 10 * 900 by 0, so the height falls back to 600. That is
    // not the 700 an untouched record gives.
    EXPECT_DOUBLE_EQ(info.deviceWidth, 900.0);
    EXPECT_DOUBLE_EQ(info.deviceHeight, 600.0);
    EXPECT_TRUE(std::isfinite(info.deviceHeight));
}
