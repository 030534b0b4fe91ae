// The box conversions and small queries of a view.

#include "ITavoViewport.h"
#include "KtDbHeaderVar.h"
#include "KtDbLine.h"
#include "KtGeContext.h"
#include "PvDoManager.h"
#include "PvGiLayerTraitsData.h"
#include "PvGsHostServices.h"
#include "PvGsManagerImpl.h"
#include "PvGsTestFakes.h"
#include "PvGsViewImpl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pvext {

/// A device that may name an overall view.
class Device : public PvFakeGsDevice
{
public:
    // Null until a test names a view, which is the case without an overall view.
    KtGsView *overallView() const override { return overall; }

    KtGsView *overall = nullptr;
};

/// A view with an application viewport, world extents the test sets and a plan camera on a
/// 200 × 100 rectangle showing 20 × 10 units around (50, 50) (10 pixels a unit).
class View : public PvGsViewImpl
{
public:
    View()
    {
        setViewport(KtGsDCRect{{0, 0}, {200, 100}});
        // The eye is 10 above the target, looking straight down with y up, so x runs from 40 to 60
        // and y from 45 to 55.
        setView(KtGePoint3d(50, 50, 10), KtGePoint3d(50, 50, 0), KtGeVector3d(0, 1, 0), 20, 10);
    }

    // Sets the back pointer alone; the device is not told of the view.
    void attach(PvGsDeviceImpl *device) { m_pDevice = device; }

    void setWorldExtents(const KtGeExtents3d &box) { m_worldExtents = box; }

    // These are in eye coordinates, unlike the world extents above.
    void setViewExtents(const KtGeExtents3d &box) { m_viewExtents = box; }

    // 1 selects paper space, where the depth comes from the paper limits.
    void setSpace(int space) { m_viewingSpace = space; }
};

/// Sets the current drawing header of the host for the life of the object.
struct CurrentHeader
{
    // A null header can be passed too; the pointer is copied, so the header must outlive this
    // object.
    explicit CurrentHeader(KtDbHeaderVar *header)
    {
        PvGsHostServices::instance().currentHeaderVar = [header] { return header; };
    }

    // Leaves the host without a hook, whatever was set before.
    ~CurrentHeader() { PvGsHostServices::instance().currentHeaderVar = nullptr; }
};

KtGeExtents3d box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return KtGeExtents3d(KtGePoint3d(x0, y0, z0), KtGePoint3d(x1, y1, z1));
}

// Compares corner by corner and names the axis that differs; the tolerance is absolute.
void expectBox(const KtGeExtents3d &actual, const KtGeExtents3d &expected, double tol = 1e-9)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual.minPoint()[i], expected.minPoint()[i], tol) << "min " << i;
        EXPECT_NEAR(actual.maxPoint()[i], expected.maxPoint()[i], tol) << "max " << i;
    }
}

// The box of a transformed box has to be built from all eight corners, because a rotation, a
// negative scale or a projection can make any of them the new extreme.
TEST(PvGsViewExtents, TransformExtentsTakesEveryCornerAndWidensThinAxes)
{
    // x becomes -y and y becomes x: the y range 2 to 5 turns into x from -5 to -2, and the x range
    // 1 to 3 into y.
    KtGeMatrix3d rotate; // a quarter turn about z
    rotate(0, 0) = rotate(1, 1) = 0.0;
    rotate(0, 1) = -1.0;
    rotate(1, 0) = 1.0;
    // The negative y scale swaps the ends, 0 to 1 becoming -3 to 0, so minimum and maximum have to
    // be sorted anew.
    KtGeMatrix3d scaleShift;
    scaleShift(0, 0) = 2.0;
    scaleShift(1, 1) = -3.0;
    scaleShift(2, 2) = 4.0;
    scaleShift(0, 3) = 1.0;
    // For z from 1 to 3, w is 2 or 4. The largest x, 4 / 2 = 2, comes from the lower z, and z
    // itself becomes 1 / 2 = 0.5 and 3 / 4 = 0.75.
    KtGeMatrix3d projective; // w = 1 + z
    projective(3, 2) = 1.0;
    // An axis without thickness is widened by this much on both sides, so a flat box or a single
    // point still has a volume.
    const double tol = KtGeContext::gTol.pointTol();

    struct Case
    {
        const char *what;
        KtGeMatrix3d matrix;
        KtGeExtents3d in;
        KtGeExtents3d out;
    };

    const Case cases[] = {
            {"identity", KtGeMatrix3d(), box(0, 0, 0, 1, 2, 3), box(0, 0, 0, 1, 2, 3)},
            {"rotation", rotate, box(1, 2, 0, 3, 5, 1), box(-5, 1, 0, -2, 3, 1)},
            {"scale and shift", scaleShift, box(0, 0, 0, 1, 1, 1), box(1, -3, 0, 3, 0, 4)},
            {"projective divides", projective, box(0, 0, 1, 4, 4, 3), box(0, 0, 0.5, 2, 2, 0.75)},
            {"flat in z", KtGeMatrix3d(), box(0, 0, 5, 1, 1, 5), box(0, 0, 5 - tol, 1, 1, 5 + tol)},
            {"a point", KtGeMatrix3d(), box(1, 1, 1, 1, 1, 1),
             box(1 - tol, 1 - tol, 1 - tol, 1 + tol, 1 + tol, 1 + tol)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Larger than any expected result: if the call added to the box instead of replacing it,
        // these corners would remain.
        KtGeExtents3d out = box(-9, -9, -9, 9, 9, 9); // dropped
        EXPECT_TRUE(PvGsViewImpl::transformExtents(c.in, PvGrMatrix3d(c.matrix), out));
        expectBox(out, c.out, 1e-12);
    }

    // A corner at w = 0 is taken as it is: z = -1 under w = 1 + z.
    KtGeExtents3d out;
    // There w is 1 - 1 = 0 and the division is left out. The box is flat in z as well, so it is
    // also widened by the tolerance.
    EXPECT_TRUE(
            PvGsViewImpl::transformExtents(box(0, 0, -1, 2, 2, -1), PvGrMatrix3d(projective), out));
    expectBox(out, box(0, 0, -1 - tol, 2, 2, -1 + tol), 1e-12);

    // An empty input box is refused, and the output keeps what it held.
    KtGeExtents3d untouched = box(1, 2, 3, 4, 5, 6);
    EXPECT_FALSE(PvGsViewImpl::transformExtents(KtGeExtents3d(), PvGrMatrix3d(), untouched));
    expectBox(untouched, box(1, 2, 3, 4, 5, 6));
}

// The rectangle is given in projection coordinates from -1 to 1. Its corners go back to world
// coordinates, and the depth is then added from the view extents.
TEST(PvGsViewExtents, RectangleBecomesAWorldBoxOverTheShownDepth)
{
    ITavoViewport viewport; // outlives the view, which tells it when it goes
    View view;
    KtGeExtents3d out = box(7, 7, 7, 8, 8, 8);
    EXPECT_FALSE(view.getWCSExtentsByRPPExtents(KtGePoint3d(-1, -1, 0), KtGePoint3d(1, 1, 0), out))
            << "no application viewport";
    expectBox(out, box(7, 7, 7, 8, 8, 8));

    // Needed before any of the conversions succeeds; the call above failed without it.
    view.setTavoViewport(&viewport);
    // The whole projection square is the field: 40..60 by 45..55. With world extents the depth
    // is the view extents as they stand: none yet, so no box.
    view.setWorldExtents(box(0, 0, 2, 1, 1, 6));
    EXPECT_FALSE(view.getWCSExtentsByRPPExtents(KtGePoint3d(-1, -1, 0), KtGePoint3d(1, 1, 0), out));
    // With valid view extents the same call that failed just before now succeeds.
    view.setViewExtents(box(-100, -100, -6, 100, 100, -2)); // eye z: world z 2..6

    ASSERT_TRUE(view.getWCSExtentsByRPPExtents(KtGePoint3d(-1, -1, 0), KtGePoint3d(1, 1, 0), out));
    EXPECT_NEAR(out.minPoint().x, 40, 1e-9);
    EXPECT_NEAR(out.maxPoint().x, 60, 1e-9);
    EXPECT_NEAR(out.minPoint().y, 45, 1e-9);
    EXPECT_NEAR(out.maxPoint().y, 55, 1e-9);
    EXPECT_NEAR(out.minPoint().z, 0, 1e-9) << "the corners' own depth stays in the box";
    EXPECT_NEAR(out.maxPoint().z, 6, 1e-9);

    // In world x and y these are (50, 50), (60, 45) and (55, 55), so the box runs from 50 to 60 in
    // x and starts at 45 in y.
    const KtGePoint3d points[3] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, -1, 0),
                                   KtGePoint3d(0.5, 1, 0)};
    KtGeExtents3d fromPoints;
    ASSERT_TRUE(view.getWCSExtentsByRPPPoints(points, 3, fromPoints));
    EXPECT_NEAR(fromPoints.minPoint().x, 50, 1e-9);
    EXPECT_NEAR(fromPoints.maxPoint().x, 60, 1e-9);
    EXPECT_NEAR(fromPoints.minPoint().y, 45, 1e-9);
    // No points, given as a zero count or a null array, means no box.
    EXPECT_FALSE(view.getWCSExtentsByRPPPoints(points, 0, fromPoints));
    EXPECT_FALSE(view.getWCSExtentsByRPPPoints(nullptr, 3, fromPoints));
}

// When no world extents are set, the depth reaches half the longer side of the drawing limits to
// either side of zero: model limits in model space, paper limits in paper space.
TEST(PvGsViewExtents, WithoutWorldExtentsTheDepthComesFromTheLimits)
{
    View view;
    ITavoViewport viewport;
    view.setTavoViewport(&viewport);
    KtGeExtents3d out;

    // No current drawing: the 12 × 9 sheet, 6 deep on either side.
    ASSERT_TRUE(view.getWCSExtentsByRPPExtents(KtGePoint3d(-1, -1, 0), KtGePoint3d(1, 1, 0), out));
    // Half of the sheet's longer side, 12 / 2.
    EXPECT_NEAR(out.minPoint().z, -6, 1e-9);
    EXPECT_NEAR(out.maxPoint().z, 6, 1e-9);

    KtDbHeaderVar header;
    ASSERT_EQ(header.setLimmin(KtGePoint2d(0, 0)), Tavo::eOk);
    ASSERT_EQ(header.setLimmax(KtGePoint2d(420, 297)), Tavo::eOk);
    ASSERT_EQ(header.setPlimmin(KtGePoint2d(0, 0)), Tavo::eOk);
    ASSERT_EQ(header.setPlimmax(KtGePoint2d(10, 4)), Tavo::eOk);
    // Installed after the first check, which needs the host to have no header, and cleared at the
    // end of the test.
    CurrentHeader current(&header);
    ASSERT_TRUE(view.getWCSExtentsByRPPExtents(KtGePoint3d(-1, -1, 0), KtGePoint3d(1, 1, 0), out));
    // The longer side is 420, so the depth is 420 / 2 = 210 both ways.
    EXPECT_NEAR(out.minPoint().z, -210, 1e-9) << "half the longer side of the limits";
    EXPECT_NEAR(out.maxPoint().z, 210, 1e-9);
    EXPECT_NEAR(out.minPoint().x, 40, 1e-9) << "x and y from the rectangle";

    // The paper limits are 10 by 4, so the depth drops to 10 / 2 = 5 while the model limits stay
    // set.
    view.setSpace(1);
    ASSERT_TRUE(view.getWCSExtentsByRPPExtents(KtGePoint3d(-1, -1, 0), KtGePoint3d(1, 1, 0), out));
    EXPECT_NEAR(out.maxPoint().z, 5, 1e-9) << "paper space takes the paper limits";

    // The viewport rectangle itself: the field in eye and in world coordinates.
    const KtGeExtents3d eye = view.getViewportViewingExtents();
    // In eye coordinates the field is centred on zero; the world box below is the same field moved
    // by the target (50, 50).
    EXPECT_NEAR(eye.minPoint().x, -10, 1e-9);
    EXPECT_NEAR(eye.maxPoint().x, 10, 1e-9);
    EXPECT_NEAR(eye.minPoint().y, -5, 1e-9);
    EXPECT_NEAR(eye.maxPoint().y, 5, 1e-9);
    const KtGeExtents3d world = view.getViewportWorldExtents();
    EXPECT_NEAR(world.minPoint().x, 40, 1e-9);
    EXPECT_NEAR(world.maxPoint().y, 55, 1e-9);
    // Without the application viewport the result is an empty box. This also detaches the
    // viewport, which is destroyed before the view.
    view.setTavoViewport(nullptr);
    EXPECT_FALSE(view.getViewportWorldExtents().isValidExtents());
}

// The scale is 1 whenever one of the two pixel sizes cannot be had: no device, no overall view or
// an empty rectangle.
TEST(PvGsViewExtents, PaperSpaceLinetypeScaleIsTheOverallViewsPixelsOverOurs)
{
    Device device;
    View floating; // 10 pixels a unit
    floating.attach(&device);
    EXPECT_DOUBLE_EQ(floating.getPSLTScale(), 1.0) << "no overall view";
    View overall;
    // 5 by 5 units on the 200 by 100 rectangle: the height decides, 100 / 5 = 20 pixels a unit,
    // and 20 over the floating view's 10 gives 2.
    overall.setView(KtGePoint3d(0, 0, 1), KtGePoint3d::kOrigin, KtGeVector3d(0, 1, 0), 5, 5);
    device.overall = &overall; // 20 pixels a unit
    EXPECT_DOUBLE_EQ(floating.getPSLTScale(), 2.0);
    View flat; // no rectangle: no pixel size
    flat.attach(&device);
    // A rectangle without area would give a pixel size of zero, so the scale falls back to 1 even
    // with an overall view.
    flat.setViewport(KtGsDCRect{{0, 0}, {0, 0}});
    EXPECT_DOUBLE_EQ(flat.getPSLTScale(), 1.0);
    View alone;
    EXPECT_DOUBLE_EQ(alone.getPSLTScale(), 1.0) << "no device";
}

// Views find the manager through their device. Two views are the same when the manager holds the
// same root display object for both, or none for either.
TEST(PvGsViewExtents, DisplayObjectQueriesGoThroughTheManager)
{
    PvGsManagerImpl manager;
    Device device;
    device.setManager(&manager);
    View a, b, c;
    a.attach(&device);
    b.attach(&device);
    c.attach(&device);
    PvDoManager *doManager = manager.displayObjectManager();
    ASSERT_NE(doManager, nullptr);
    EXPECT_EQ(a.getDoManager(), doManager);
    EXPECT_TRUE(a.isSameView(&b)) << "neither has a root";
    EXPECT_FALSE(a.isSameView(nullptr));
    PvDoDisplayObject *shared = doManager->createDisplayObject();
    // Gives both views one root; until b has it as well, they would differ.
    ASSERT_TRUE(doManager->addViewAndDispplayObject(&a, shared));
    ASSERT_TRUE(doManager->addViewAndDispplayObject(&b, shared));
    EXPECT_TRUE(a.isSameView(&b));
    // Here one view has a root and the other has none, which also counts as different.
    EXPECT_FALSE(a.isSameView(&c));
    // Now both have a root, but not the same one.
    ASSERT_TRUE(doManager->addViewAndDispplayObject(&c, doManager->createDisplayObject()));
    EXPECT_FALSE(a.isSameView(&c));

    KtDbLine line;
    KtGeExtents3d recorded = box(1, 2, 3, 4, 5, 6);
    KtGeExtents3d out;
    EXPECT_FALSE(a.getExtents(&line, out)) << "nothing recorded";
    // Recorded with the manager under the line's address; the view only looks it up.
    doManager->setDrawableExtent(&line, recorded);
    ASSERT_TRUE(a.getExtents(&line, out));
    expectBox(out, recorded);
    EXPECT_FALSE(a.getExtents(nullptr, out));

    PvVector<KtDbObjectId> path;
    // Refused with empty paths.
    EXPECT_FALSE(a.copyAndTransformFrom(path, path, PvGrMatrix3d()));
    View alone;
    // Without a device there is no manager, and the queries answer no instead of failing.
    EXPECT_EQ(alone.getDoManager(), nullptr);
    EXPECT_FALSE(alone.isSameView(&a));
    EXPECT_FALSE(alone.getExtents(&line, out));
    // The line is local and is destroyed before the manager, so its entry is taken out first.
    doManager->removeDrawableExtent(&line);
}

TEST(PvGsViewExtents, LayerIsVisibleWhenNeitherOffNorFrozen)
{
    PvFakeGsView view;
    // Made-up addresses that serve as keys alone; nothing may follow them to an object.
    const KtDbObjectId ids[] = {KtDbObjectId(reinterpret_cast<KtDbStub *>(0x10)),
                                KtDbObjectId(reinterpret_cast<KtDbStub *>(0x20)),
                                KtDbObjectId(reinterpret_cast<KtDbStub *>(0x30)),
                                KtDbObjectId(reinterpret_cast<KtDbStub *>(0x40)),
                                KtDbObjectId(reinterpret_cast<KtDbStub *>(0x50))};
    // Lined up with the expected answers below: locking does not hide a layer, but a locked layer
    // that is also off stays hidden.
    const unsigned int flags[] = {0, PvGiLayerTraitsData::kOff, PvGiLayerTraitsData::kFrozen,
                                  PvGiLayerTraitsData::kLocked,
                                  PvGiLayerTraitsData::kLocked | PvGiLayerTraitsData::kOff};
    const bool visible[] = {true, false, false, true, false};
    for (int i = 0; i < 5; ++i) {
        PvGiLayerTraitsData traits;
        traits.flags = flags[i];
        view.setLayer(ids[i], traits);
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(view.layerVisible(ids[i]), visible[i]) << "flags " << flags[i];
    // An unknown layer counts as not visible.
    EXPECT_FALSE(view.layerVisible(KtDbObjectId(reinterpret_cast<KtDbStub *>(0x60))))
            << "a layer without traits";
}

TEST(PvGsViewExtents, MaximizedPaddingComesFromTheGraphicsObject)
{
    View view;
    // The default while the host has no hook.
    EXPECT_EQ(view.maximizedBoderPadding(), 10);
    EXPECT_FALSE(view.isMaximized());
    auto &host = PvGsHostServices::instance();
    // The result of the hook decides whether its padding counts. For the other view it also writes
    // 25 but returns false, so the default of 10 stays.
    host.maximizedViewportPadding = [&view](const KtGsView *of, int &padding) {
        padding = 25;
        return of == &view;
    };
    EXPECT_EQ(view.maximizedBoderPadding(), 25);
    View other;
    EXPECT_EQ(other.maximizedBoderPadding(), 10) << "a view without graphics object";
    // The hook holds a reference to the local view while the host services live on, so it is
    // removed before the view goes.
    host.maximizedViewportPadding = nullptr;
}

// Pins down the calls that have no effect and the fixed answers of the queries, so callers must
// not rely on them to move the camera or to test visibility.
TEST(PvGsViewExtents, OperationsThisSystemDoesNotDoChangeNothing)
{
    View view;
    const KtGePoint3d position = view.position();
    const double width = view.fieldWidth();
    view.zoomExtents(KtGePoint3d(-100, -100, 0), KtGePoint3d(100, 100, 0));
    view.zoomWindow(KtGePoint2d(0, 0), KtGePoint2d(1, 1));
    EXPECT_TRUE(view.position().isEqualTo(position));
    EXPECT_DOUBLE_EQ(view.fieldWidth(), width);
    view.setMaximumUpgrade(5);
    view.setMinimumDegrade(5);
    EXPECT_EQ(view.maximumUpgrade(), 0);
    EXPECT_EQ(view.minimumDegrade(), 0);
    // The point is the very centre of the field, and the box below surrounds it, yet both queries
    // answer no.
    EXPECT_FALSE(view.pointInView(KtGePoint3d(50, 50, 0)));
    EXPECT_FALSE(view.extentsInView(KtGePoint3d(49, 49, 0), KtGePoint3d(51, 51, 0)));
    EXPECT_FALSE(view.RenderToImage(nullptr, nullptr, nullptr, KtGsDCRect{}, true));
    EXPECT_TRUE(view.visualStyle().isNull());
    EXPECT_TRUE(view.background().isNull());
    EXPECT_EQ(view.genDrawableObjll(nullptr), nullptr);
    EXPECT_NE(view.getViewportDraw(), nullptr) << "the view's world draw as a viewport draw";
}

} // namespace pvext
