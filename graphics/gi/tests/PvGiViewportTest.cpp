// The viewport object of a view: the world draw hands it out, and it answers from the view.

#include "PvGiViewport.h"

#include "KtDbPredefinedClasses.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDoDrawingTestSupport.h"
#include "PvGiContextImpl.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

void initClasses()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    (void)PvGiViewport::rxInit();
    ktrxBuildClassHierarchy();
}

} // namespace

TEST(PvGiViewport, WorldDrawHandsOutTheViewportOfItsViewAsARuntimeObject)
{
    initClasses();
    PvGiWorldDrawImpl worldDraw;
    PvFakeGsView view;
    worldDraw.setCurrentGsView(&view);

    KtGiViewport &viewport = worldDraw.viewport();
    EXPECT_EQ(&viewport, &view.getKtGiViewport());
    ASSERT_NE(viewport.isA(), nullptr);
    EXPECT_STREQ(viewport.isA()->name(), L"PvGiViewport");
    ASSERT_NE(viewport.isA()->myParent(), nullptr);
    EXPECT_STREQ(viewport.isA()->myParent()->name(), L"AcGiViewport");
    EXPECT_TRUE(ktrxIsKindOf(&viewport, KtGiViewport::desc()));
    // Registering twice keeps the one class.
    EXPECT_EQ(PvGiViewport::rxInit(), PvGiViewport::desc());

    // Without a view a drawable still gets a viewport that answers.
    worldDraw.setCurrentGsView(nullptr);
    KtGiViewport &neutral = worldDraw.viewport();
    EXPECT_NE(&neutral, &view.getKtGiViewport());
    EXPECT_FALSE(neutral.isPerspective());
}

TEST(PvGiViewport, EveryQueryIsAnsweredByTheView)
{
    // A real camera looking down at (1, 2, 0), its up vector along world x, in a 200 × 100 pixel
    // viewport showing 50 × 25 units; the ids come from the client information.
    KtGsClientViewInfo info;
    info.viewportId = 42;
    info.tavoWindowId = 3;
    PvFakeGsView view(&info, false);
    KtGsDCRectDouble rect;
    rect.m_min.x = 10;
    rect.m_min.y = 20;
    rect.m_max.x = 210;
    rect.m_max.y = 120;
    view.PvGsViewImpl::setViewport(rect);
    view.setView(KtGePoint3d(1, 2, 30), KtGePoint3d(1, 2, 0), KtGeVector3d(1, 0, 0), 50.0, 25.0,
                 PvGsViewImpl::kParallel);
    // Eye x is up × eye z, eye y the up vector, eye z toward the viewer.
    KtGeMatrix3d eyeToWorld;
    eyeToWorld.setCoordSystem(KtGePoint3d::kOrigin, KtGeVector3d(0, -1, 0), KtGeVector3d(1, 0, 0),
                              KtGeVector3d(0, 0, 1));
    view.setClipDistances(1.5, -2.5);
    PvDoTestDrawing drawing;
    const KtDbObjectId shown = drawing.addLine();
    const KtDbObjectId hidden = drawing.addLine();
    const KtDbObjectId unknown = drawing.addLine();
    PvGiLayerTraitsData off;
    off.flags |= PvGiLayerTraitsData::kOff;
    view.setLayer(shown, PvGiLayerTraitsData());
    view.setLayer(hidden, off);

    const KtGiViewport &viewport = view.getKtGiViewport();
    KtGeMatrix3d m;
    viewport.getEyeToWorldTransform(m);
    EXPECT_TRUE(m.isEqualTo(eyeToWorld));
    viewport.getWorldToEyeTransform(m);
    EXPECT_TRUE(m.isEqualTo(eyeToWorld.inverse()));
    // Model to eye follows the model transform in force.
    const KtGeMatrix3d model = KtGeMatrix3d::scaling(2.0);
    view.setModelToWorldTransform(model);
    viewport.getModelToEyeTransform(m);
    EXPECT_TRUE(m.isEqualTo(eyeToWorld.inverse() * model));
    viewport.getEyeToModelTransform(m);
    EXPECT_TRUE(m.isEqualTo((eyeToWorld.inverse() * model).inverse()));

    KtGePoint3d p;
    viewport.getCameraLocation(p);
    EXPECT_EQ(p, KtGePoint3d(1, 2, 30));
    viewport.getCameraTarget(p);
    EXPECT_EQ(p, KtGePoint3d(1, 2, 0));
    KtGeVector3d up;
    viewport.getCameraUpVector(up);
    EXPECT_EQ(up, KtGeVector3d(1, 0, 0));
    EXPECT_EQ(viewport.viewDir(), view.viewDir());
    EXPECT_TRUE(viewport.viewDir().isCodirectionalTo(KtGeVector3d(0, 0, 1)));
    EXPECT_EQ(viewport.viewportId(), 42u);
    EXPECT_EQ(viewport.tavoWindowId(), 3);

    KtGePoint2d lowerLeft;
    KtGePoint2d upperRight;
    viewport.getViewportDcCorners(lowerLeft, upperRight);
    // The field (50 x 25 on the 2:1 rectangle) around the target (1, 2, 0), which the eye
    // system puts at (-2, 1).
    EXPECT_EQ(lowerLeft, KtGePoint2d(-27, -11.5));
    EXPECT_EQ(upperRight, KtGePoint2d(23, 13.5));
    KtGePoint2d pixels;
    viewport.getNumPixelsInUnitSquare(KtGePoint3d::kOrigin, pixels);
    EXPECT_EQ(pixels, KtGePoint2d(4.0, 4.0));
    // Two pixels of the larger count.
    EXPECT_DOUBLE_EQ(viewport.linetypeGenerationCriteria(), 0.5);
    // No camera gives unequal densities: a stored pair shows that the larger one counts.
    view.setPixelsPerUnit(4.0, -8.0);
    EXPECT_DOUBLE_EQ(viewport.linetypeGenerationCriteria(), 0.25);
    EXPECT_DOUBLE_EQ(viewport.linetypeScaleMultiplier(), 0.0);

    bool frontOn = true;
    bool backOn = true;
    double front = 0.0;
    double back = 0.0;
    EXPECT_FALSE(viewport.getFrontAndBackClipValues(frontOn, backOn, front, back));
    EXPECT_DOUBLE_EQ(front, 1.5);
    EXPECT_DOUBLE_EQ(back, -2.5);

    EXPECT_TRUE(viewport.layerVisible(shown));
    EXPECT_FALSE(viewport.layerVisible(hidden));
    EXPECT_FALSE(viewport.layerVisible(unknown));
    EXPECT_EQ(viewport.contextualColors(), nullptr);
}

TEST(PvGiViewport, PerspectiveRefusesPointsAtTheEye)
{
    PvFakeGsView view;
    const KtGeMatrix3d projection = KtGeMatrix3d::scaling(0.5);
    view.setProjection(projection);
    view.setViewDir(KtGeVector3d(0, 0, 10)); // eye distance 10: squared length 100
    const KtGiViewport &viewport = view.getKtGiViewport();

    KtGePoint3d p(2, 4, 50);
    EXPECT_TRUE(viewport.doPerspective(p)) << "a parallel view projects nothing";
    EXPECT_EQ(p, KtGePoint3d(2, 4, 50));

    view.setPerspective(true);
    EXPECT_TRUE(viewport.doPerspective(p));
    EXPECT_EQ(p, KtGePoint3d(1, 2, 25));
    EXPECT_TRUE(viewport.doInversePerspective(p));
    EXPECT_EQ(p, KtGePoint3d(2, 4, 50));
    KtGePoint3d behind(1, 1, 100.0);
    EXPECT_FALSE(viewport.doPerspective(behind));
    EXPECT_EQ(behind, KtGePoint3d(1, 1, 100.0));
    EXPECT_FALSE(viewport.doInversePerspective(behind));
}
