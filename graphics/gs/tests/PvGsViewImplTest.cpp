/*
 * Checks a view's camera, rectangle and matrices, and what it tells its viewport, device, renderer
 * and display objects. Most tests set a rectangle first and a camera second, because the view fits
 * the requested field to the rectangle's shape. Results are then read back through the view's
 * getters or from small recorders that log the calls reaching them. Answers replaced in the
 * process-wide host services are put back by a guard object. Several ownership rules have no
 * explicit check and show only when the tests run under a memory sanitizer.
 */
#include "PvGsViewImpl.h"

#include "ITavoViewport.h"
#include "KtDbHeaderVar.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGrBaseRenderer.h"
#include "PvGsHostServices.h"
#include "PvGsManagerImpl.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Records the view's notices in order.
class ViewTestNotices : public ITavoViewport
{
public:
    // One letter per notice, so a single string comparison checks the kind, the number and the
    // order of the calls together.
    void sceneCSModified() override { notices += 's'; }

    void persistentCSModified() override { notices += 'p'; }

    void gsViewHasTerminated() override { notices += 't'; }

    std::string notices;
};

/// A plan view looking down at target from 10 units above.
void viewTestPlan(PvGsViewImpl &view, const KtGePoint3d &target, double width, double height,
                  KtGsView::Projection projection = KtGsView::kParallel)
{
    // The eye is 10 above the target along z, so with the y axis as up vector the view's x and y
    // run along the world's.
    view.setView(target + KtGeVector3d(0, 0, 10), target, KtGeVector3d::kYAxis, width, height,
                 projection);
}

/// A view whose display objects the test marks rebuilt, as a regeneration does.
class ViewTestRegenerated : public PvGsViewImpl
{
public:
    // Clears the flag that isValid() answers from. Without this a test could not tell display
    // objects dropped by the call it checks from ones dropped during its own setup.
    void regenerated() { m_viewFlags &= ~kCacheInvalidFlag; }
};

} // namespace

// A refused setView has to leave everything as it was: a half-applied camera would show as a mix
// of old and new values in the getters below.
TEST(PvGsViewImpl, SetViewIgnoresABadFieldOrCameraAndKeepsTheOldOne)
{
    const KtGePoint3d at(1, 2, 0);

    struct Case
    {
        const char *name;
        KtGePoint3d position;
        KtGePoint3d target;
        double width;
        double height;
    };

    // The field rows keep a usable camera and the camera rows keep a usable 10 by 10 field, so a
    // refusal can be traced to one argument group. A size can be refused while positive: 1e-11 is
    // too small and 1e13 too large.
    const Case cases[] = {
            {"zero height", at + KtGeVector3d(0, 0, 5), at, 10, 0},
            {"negative width", at + KtGeVector3d(0, 0, 5), at, -10, 10},
            {"tiny field", at + KtGeVector3d(0, 0, 5), at, 1e-11, 10},
            {"huge field", at + KtGeVector3d(0, 0, 5), at, 1e13, 10},
            {"NaN field", at + KtGeVector3d(0, 0, 5), at, std::nan(""), 10},
            {"target at the eye", at, at, 10, 10},
            {"huge coordinate", KtGePoint3d(2e13, 0, 5), at, 10, 10},
            {"huge distance", KtGePoint3d(-2e13, 0, 0), KtGePoint3d(0, 0, 0), 10, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ViewTestNotices viewport;
        PvGsViewImpl view;
        view.setViewport(pvGsDcRect(0, 0, 200, 100));
        // 40 by 20 already has the 2:1 shape of the 200 by 100 rectangle, so fitting leaves it
        // alone and the same numbers can be expected later.
        viewTestPlan(view, KtGePoint3d(7, 8, 0), 40, 20);
        // Attached only after the good camera is set, so the recorder stays empty unless the
        // refused call sends something.
        view.setTavoViewport(&viewport);
        // The up vector differs from the stored y axis on purpose; taking over just the up vector
        // of a refused camera would be noticed.
        view.setView(c.position, c.target, KtGeVector3d::kXAxis, c.width, c.height);
        EXPECT_EQ(view.target(), KtGePoint3d(7, 8, 0));
        EXPECT_EQ(view.position(), KtGePoint3d(7, 8, 10));
        EXPECT_EQ(view.upVector(), KtGeVector3d::kYAxis);
        EXPECT_DOUBLE_EQ(view.fieldWidth(), 40);
        EXPECT_DOUBLE_EQ(view.fieldHeight(), 20);
        EXPECT_EQ(viewport.notices, "");
        EXPECT_TRUE(view.isValid());
    }
}

// The field only ever grows in these cases, so what was asked for stays visible. On a 2:1
// rectangle, 10 by 10 becomes 20 by 10 (10 * 200 / 100), while 40 by 10 is too wide and becomes 40
// by 20 (40 * 100 / 200).
TEST(PvGsViewImpl, SetViewFitsTheFieldToTheDeviceAspect)
{
    struct Case
    {
        const char *name;
        bool attached;
        KtGsDCRectDouble device;
        double width, height;
        double fieldWidth, fieldHeight;
    };

    // The last row has equal top and bottom edges, so there is no aspect to divide by. The width
    // then comes out as 1.5 times the height, 15 for 10.
    const Case cases[] = {
            {"narrow request widens", false, pvGsDcRect(0, 0, 200, 100), 10, 10, 20, 10},
            {"wide request grows taller", false, pvGsDcRect(0, 0, 200, 100), 40, 10, 40, 20},
            {"attached viewport takes the height", true, pvGsDcRect(0, 0, 200, 100), 10, 10, 20,
             10},
            {"attached, no device height", true, pvGsDcRect(0, 50, 200, 50), 10, 10, 15, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ViewTestNotices viewport;
        PvGsViewImpl view;
        // Attached before the rectangle and the camera are set, because the fit is worked out
        // during those calls and depends on whether a viewport is there.
        if (c.attached)
            view.setTavoViewport(&viewport);
        view.setViewport(c.device);
        viewTestPlan(view, KtGePoint3d::kOrigin, c.width, c.height);
        EXPECT_DOUBLE_EQ(view.fieldWidth(), c.fieldWidth);
        EXPECT_DOUBLE_EQ(view.fieldHeight(), c.fieldHeight);
        // A division by the zero device height would reach the view direction as an infinity or a
        // NaN.
        EXPECT_TRUE(std::isfinite(view.viewDir().length()));
    }
}

TEST(PvGsViewImpl, WidthWithoutAViewportFollowsTheRectangleButSurvivesAFlatOne)
{
    PvGsViewImpl view;
    view.setViewport(pvGsDcRect(0, 0, 200, 100));
    viewTestPlan(view, KtGePoint3d::kOrigin, 10, 10);
    // The height of 10 stays and the width is worked out anew: 10 * 300 / 100 = 30, up from the 20
    // of the first rectangle.
    view.setViewport(pvGsDcRect(0, 0, 300, 100));
    EXPECT_DOUBLE_EQ(view.fieldWidth(), 30);
    // A rectangle with no height keeps the last width instead of dividing by zero.
    view.setViewport(pvGsDcRect(0, 40, 300, 40));
    EXPECT_DOUBLE_EQ(view.fieldWidth(), 30);
    // The projection scales by the field width, so a bad width would surface here even if the
    // getter looked right.
    EXPECT_TRUE(std::isfinite(view.projectionMatrix()(0, 0)));
}

TEST(PvGsViewImpl, ANewRectangleLaysTheGridOutAgainAndTheSameOneKeepsIt)
{
    struct Case
    {
        const char *name;
        KtGsDCRectDouble next;
        bool madeAgain;
    };

    // The moved rectangle is still 200 by 100, so comparing sizes is not enough: the corners
    // decide whether the grid is kept.
    const Case cases[] = {
            {"the same rectangle", pvGsDcRect(0, 0, 200, 100), false},
            {"a wider window", pvGsDcRect(0, 0, 500, 100), true},
            {"a taller window", pvGsDcRect(0, 0, 200, 300), true},
            {"moved", pvGsDcRect(10, 0, 210, 100), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGsViewImpl view;
        view.setViewport(pvGsDcRect(0, 0, 200, 100));
        // The view takes ownership of the grid object, which is why nothing here deletes it.
        view.setGridDisplayObject(new PvDoComplexDisplayObject);
        view.setViewport(c.next);
        // A null grid means the old one was dropped and has to be laid out again; a kept grid is
        // still returned.
        EXPECT_EQ(view.gridDisplayObject() == nullptr, c.madeAgain);
    }
}

TEST(PvGsViewImpl, CameraAndRectangleChangesTellTheViewportSceneThenPersistent)
{
    ViewTestNotices viewport;
    PvGsViewImpl view;
    view.setTavoViewport(&viewport);
    view.setViewport(pvGsDcRect(0, 0, 200, 100));
    EXPECT_EQ(viewport.notices, "sp");
    // An unchanged rectangle still tells, and so does every form of the setter.
    view.setViewport(pvGsDcRect(0, 0, 200, 100));
    view.setViewport(KtGePoint2d(0, 0), KtGePoint2d(0.5, 1));
    viewTestPlan(view, KtGePoint3d::kOrigin, 10, 10);
    // Four pairs for four calls: the first rectangle, the same rectangle again, the two-point form
    // and the camera.
    EXPECT_EQ(viewport.notices, "spspspsp");
    KtGePoint2d lowerLeft, upperRight;
    view.getViewport(lowerLeft, upperRight);
    EXPECT_EQ(upperRight, KtGePoint2d(0.5, 1));

    // Once the view has told the viewport it is gone, it tells it nothing more.
    view.notifyZVPTerminate();
    EXPECT_EQ(view.getTavoViewport(), nullptr);
    viewTestPlan(view, KtGePoint3d(1, 0, 0), 10, 10);
    EXPECT_EQ(viewport.notices, "spspspspt");
}

// Wireframe graphics depend on the direction they are seen from, so panning or changing the
// distance may keep them while turning or rolling may not. In the shaded mode tried here even a
// new direction keeps them.
TEST(PvGsViewImpl, WireframeDropsItsDisplayObjectsOnlyWhenTheDirectionOrUpTurns)
{
    struct Case
    {
        const char *name;
        KtGsView::RenderMode mode;
        KtGePoint3d position;
        KtGePoint3d target;
        KtGeVector3d up;
        bool valid;
    };

    // The first camera looks down from (0, 0, 10) at the origin, y up.
    const Case cases[] = {
            {"target shift along the direction",
             KtGsView::k2DOptimized,
             {5, 5, 20},
             {5, 5, 3},
             KtGeVector3d::kYAxis,
             true},
            {"new direction",
             KtGsView::kWireframe,
             {10, 0, 0},
             {0, 0, 0},
             KtGeVector3d::kZAxis,
             false},
            {"rolled up vector",
             KtGsView::k2DOptimized,
             {0, 0, 10},
             {0, 0, 0},
             KtGeVector3d::kXAxis,
             false},
            {"shaded keeps them",
             KtGsView::kFlatShaded,
             {10, 0, 0},
             {0, 0, 0},
             KtGeVector3d::kZAxis,
             true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ViewTestRegenerated view;
        view.setViewport(pvGsDcRect(0, 0, 200, 100));
        // The mode is set before regenerated(), since a mode change can itself drop the display
        // objects and would blur the result.
        view.setMode(c.mode);
        viewTestPlan(view, KtGePoint3d::kOrigin, 10, 10);
        view.regenerated();
        view.setView(c.position, c.target, c.up, 10, 10);
        EXPECT_EQ(view.isValid(), c.valid);
    }
}

// k2DOptimized and kWireframe form one group, the two shaded modes the other. Display objects
// survive a change within a group and are dropped by a change between groups, in either direction.
TEST(PvGsViewImpl, SetModeDropsDisplayObjectsOnlyAcrossTheWireframeGroup)
{
    struct Case
    {
        KtGsView::RenderMode from, to;
        bool valid;
    };

    const Case cases[] = {
            {KtGsView::kWireframe, KtGsView::kFlatShaded, false},
            {KtGsView::kGouraudShaded, KtGsView::k2DOptimized, false},
            {KtGsView::k2DOptimized, KtGsView::kWireframe, true},
            {KtGsView::kFlatShaded, KtGsView::kGouraudShaded, true},
    };
    for (const Case &c : cases) {
        // The modes are printed as their enum numbers.
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        ViewTestRegenerated view;
        view.setMode(c.from);
        // Reaching the starting mode may already have crossed the groups, so the flag is cleared
        // before the change that counts.
        view.regenerated();
        view.setMode(c.to);
        EXPECT_EQ(view.mode(), c.to);
        EXPECT_EQ(view.isValid(), c.valid);
    }
}

// A field of 20 by 10 on 200 by 100 pixels gives 10 pixels per unit. The target lands in the
// middle of the rectangle, ((10 + 210) / 2, (20 + 120) / 2) = (110, 70), and the field's upper
// right corner (15, 10) at x = 110 + 10 * 10 and y = 70 - 5 * 10.
TEST(PvGsViewImpl, WorldToDeviceMapsTheFieldOntoTheRectangleWithYDownward)
{
    PvGsViewImpl view;
    view.setViewport(pvGsDcRect(10, 20, 210, 120));
    viewTestPlan(view, KtGePoint3d(5, 5, 0), 20, 10);
    const KtGeMatrix3d toDevice = view.worldToDeviceMatrix();
    EXPECT_TRUE(KtGePoint3d(5, 5, 0).transformBy(toDevice).isEqualTo(KtGePoint3d(110, 70, 0)));
    KtGePoint3d corner = KtGePoint3d(15, 10, 0).transformBy(toDevice);
    EXPECT_NEAR(corner.x, 210, 1e-9);
    EXPECT_NEAR(corner.y, 20, 1e-9);
    // The view-to-world matrix undoes the viewing matrix, whose z points away from the eye.
    KtGePoint3d eye = KtGePoint3d(5, 5, 10).transformBy(view.worldToViewMatrix());
    EXPECT_NEAR(eye.z, -10, 1e-9);
    EXPECT_TRUE(eye.transformBy(view.viewToWorldMatrix()).isEqualTo(KtGePoint3d(5, 5, 10)));

    // The caches follow the next camera.
    viewTestPlan(view, KtGePoint3d(0, 0, 0), 20, 10);
    // The new target must land on the same middle pixel; a matrix left over from the camera at (5,
    // 5, 0) would put it elsewhere.
    EXPECT_TRUE(KtGePoint3d(0, 0, 0)
                        .transformBy(view.worldToDeviceMatrix())
                        .isEqualTo(KtGePoint3d(110, 70, 0)));
    KtGePoint2d pixels;
    // 200 pixels over a field width of 20 make 10 pixels per unit, and the call below returns the
    // inverse, 0.1 units per pixel.
    view.getNumPixelsInUnitSquare(KtGePoint3d::kOrigin, pixels);
    EXPECT_EQ(pixels, KtGePoint2d(10, 10));
    double x = 0, y = 0;
    view.unitSquarePerPixel(x, &y, KtGePoint3d::kOrigin, true);
    EXPECT_DOUBLE_EQ(x, 0.1);
    EXPECT_DOUBLE_EQ(y, 0.1);
}

// In perspective the eye distance follows from the field and the lens length, not from the
// position passed in: the helper asks for 10 units, yet the view stands about 70.71 away.
TEST(PvGsViewImpl, PerspectiveRefusesPointsAtTheEyeAndProjectsTheRest)
{
    PvGsViewImpl view;
    view.setViewport(pvGsDcRect(0, 0, 100, 100));
    viewTestPlan(view, KtGePoint3d::kOrigin, 42, 42, KtGsView::kPerspective);
    ASSERT_TRUE(view.isPerspective());
    const double d = std::sqrt(2.0) * 42 * 50 / 42; // field diagonal × lens / 42
    EXPECT_NEAR(view.viewDir().length(), d, 1e-9);
    // d * d is 5000, far behind an eye at about 70.71. Such a point has no projection, so the call
    // returns false.
    KtGePoint3d beyond(0, 0, d * d);
    EXPECT_FALSE(view.doPerspective(beyond));
    KtGePoint3d point(21, 0, 0);
    EXPECT_TRUE(view.doPerspective(point));
    EXPECT_NEAR(point.x, 1, 1e-12); // half the field onto the unit square
    // Back again through the whole projective inverse.
    KtGePoint3d deep(10, -5, -30);
    ASSERT_TRUE(view.doPerspective(deep));
    // The point lies 30 behind the target plane, so it is foreshortened. Its x must differ from
    // the flat result 10 * 2 / 42, about 0.476, or the depth was ignored.
    EXPECT_NE(deep.x, 10.0 * 2 / 42);
    ASSERT_TRUE(view.doInversePerspective(deep));
    EXPECT_TRUE(deep.isEqualTo(KtGePoint3d(10, -5, -30), KtGeTol()));

    viewTestPlan(view, KtGePoint3d::kOrigin, 42, 42);
    EXPECT_FALSE(view.isPerspective());
    KtGePoint3d unchanged(0, 0, d * d);
    // In a parallel view the call succeeds without touching the point, even for the one refused
    // above, so callers need not ask for the projection first.
    EXPECT_TRUE(view.doPerspective(unchanged));
    EXPECT_EQ(unchanged, KtGePoint3d(0, 0, d * d));
}

TEST(PvGsViewImpl, FlagsAndClipsAsStored)
{
    PvGsViewImpl view;
    view.hide();
    view.setViewportBorderVisibility(true);
    EXPECT_FALSE(view.isVisible());
    EXPECT_TRUE(view.isViewportBorderVisible());
    view.show();
    EXPECT_TRUE(view.isVisible());
    // The maximized bit belongs to the maximizing code only.
    view.setViewFlag(PvGsViewImpl::kMaximizedFlag | PvGsViewImpl::kLockedFlag, true);
    EXPECT_FALSE(view.hasViewFlag(PvGsViewImpl::kMaximizedFlag));
    EXPECT_TRUE(view.hasViewFlag(PvGsViewImpl::kLockedFlag));

    view.setEnableFrontClip(true);
    view.setFrontClip(3);
    view.setBackClip(4);
    bool frontOn = true, backOn = true;
    double front = 0, back = 0;
    EXPECT_FALSE(view.getFrontAndBackClipValues(frontOn, backOn, front, back));
    EXPECT_EQ(front, 3);
    EXPECT_EQ(back, 0);
    EXPECT_FALSE(view.isFrontClipped());

    KtGsClientViewInfo info;
    info.viewportId = 9;
    info.tavoWindowId = 2;
    PvGsViewImpl fromInfo(&info, false);
    EXPECT_EQ(fromInfo.viewportId(), 9u);
    EXPECT_EQ(fromInfo.tavoWindowId(), 2);
    // A null info is accepted and leaves the viewport id at 0.
    PvGsViewImpl fromNull(nullptr, false);
    EXPECT_EQ(fromNull.viewportId(), 0u);
}

namespace camera_view_test {

/// A renderer that counts what it is asked to present.
class PresentCounter : public PvGrBaseRenderer
{
public:
    bool invalidate() override
    {
        ++whole;
        return true;
    }

    bool invalidate(const KtGsDCRect &rect) override
    {
        // The right edge alone is enough to recognise which rectangle arrived.
        rects.push_back(rect.m_max.x);
        return true;
    }

    int whole = 0;
    std::vector<int> rects;
};

/// A root display object that tells when it is deleted.
class CountedRoot : public PvDoComplexDisplayObject
{
public:
    // The flag is held by reference, so it has to outlive the display object, whoever deletes
    // that.
    explicit CountedRoot(bool &deleted) : m_deleted(deleted) {}

    ~CountedRoot() override { m_deleted = true; }

private:
    bool &m_deleted;
};

/// Puts the host's answers back when the test ends.
struct HostServicesGuard
{
    // Copies the whole set of host answers. The instance is shared by all tests, and a callback
    // left in it could refer to local variables of a test that has ended.
    HostServicesGuard() : saved(PvGsHostServices::instance()) {}

    ~HostServicesGuard() { PvGsHostServices::instance() = saved; }

    PvGsHostServices saved;
};

} // namespace camera_view_test

// A view belongs to one device at a time: taking a new one removes it from the old device's list
// together with its clip region. The device's size is used only while the view has no rectangle,
// shown by getXDots() being -1.
TEST(PvGsViewImpl, SetDeviceLeavesTheOldDeviceAndSizesANeverSetRectangle)
{
    PvFakeGsDevice first;
    PvFakeGsDevice second;
    second.setSize(1024, 768);
    PvGsViewImpl view;
    EXPECT_EQ(view.getXDots(), -1); // never set
    view.setDevice(&first);
    EXPECT_EQ(view.getXDots(), 800);
    EXPECT_EQ(view.getYDots(), 600);
    ASSERT_TRUE(first.add(&view));
    const KtGePoint3d corners[] = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};
    first.setViewClipRgnVertices(&view, corners, 3);

    view.setDevice(&second);
    EXPECT_EQ(view.getDevice(), &second);
    EXPECT_EQ(first.numViews(), 0);
    EXPECT_EQ(first.getViewClipRgnVertices(&view), nullptr);
    EXPECT_EQ(view.getXDots(), 800); // a rectangle once set stays

    PvGsViewImpl placed;
    placed.setViewport(pvGsDcRect(0, 0, 200, 100));
    placed.setDevice(&second);
    // Set before any device was given, the rectangle wins over the second device's 1024 by 768.
    EXPECT_EQ(placed.getXDots(), 200);
    placed.setDevice(nullptr);
    EXPECT_EQ(placed.getDevice(), nullptr);
}

// Deleting a view has to undo every link made below, since the icon service, the viewport, the
// device and the display object manager would otherwise go on holding a pointer to it.
TEST(PvGsViewImpl, DestructionLeavesTheGraphicsViewportDeviceAndDisplayObjects)
{
    using namespace camera_view_test;
    HostServicesGuard guard;
    std::vector<std::pair<ITavoGraphics *, KtGsView *>> iconsDeleted;
    PvGsHostServices::instance().deleteUcsIcon = [&](ITavoGraphics *graphics, KtGsView *view) {
        iconsDeleted.emplace_back(graphics, view);
    };
    int marker = 0;
    // Only the address matters: it is handed through the callback and compared, and this test
    // never reads through it.
    auto *graphics = reinterpret_cast<ITavoGraphics *>(&marker);

    PvGsManagerImpl manager;
    PvFakeGsDevice device;
    // The device leads the view to its manager, and so to the display objects that must go with
    // it.
    device.setManager(&manager);
    PvDoManager &objects = *manager.displayObjectManager();
    ViewTestNotices viewport;
    bool rootDeleted = false;
    // Made on the heap so that the view dies while the manager, the device and the viewport are
    // still alive to be inspected.
    auto *view = new PvGsViewImpl;
    view->setGraphics(graphics);
    view->setTavoViewport(&viewport);
    view->setDevice(&device);
    ASSERT_TRUE(device.add(view));
    const KtGePoint3d corners[] = {{0, 0, 0}, {5, 0, 0}};
    device.setViewClipRgnVertices(view, corners, 2);
    ASSERT_TRUE(objects.addViewAndDispplayObject(view, new CountedRoot(rootDeleted)));
    view->setGridDisplayObject(new PvDoComplexDisplayObject); // the sanitizer checks its delete

    const PvGsViewImpl *gone = view;
    delete view;
    ASSERT_EQ(iconsDeleted.size(), 1u);
    EXPECT_EQ(iconsDeleted[0].first, graphics);
    EXPECT_EQ(iconsDeleted[0].second, gone);
    // The lone t also shows that taking over the device's size in setDevice sends no camera
    // notices.
    EXPECT_EQ(viewport.notices, "t");
    EXPECT_EQ(device.numViews(), 0);
    // The viewport was forgotten first, so the device keeps no supplement entry of a dead view.
    EXPECT_TRUE(device.supplementViews().empty());
    // The manager is still alive here, so the root was deleted because of the view and not by the
    // manager's own cleanup.
    EXPECT_TRUE(rootDeleted);
}

// The origin of the eye system comes from the database viewport the view shows, not from the
// view's own target. With no such viewport, or an object of another type, it is the world origin.
TEST(PvGsViewImpl, EyeSystemStandsAtTheTargetOfTheDatabaseViewport)
{
    PvDoTestDrawing drawing;
    auto *record = new KtDbViewportTableRecord;
    record->setTarget(KtGePoint3d(5, 5, 0));
    const KtDbObjectId recordId = drawing.add(record);
    auto *entity = new KtDbViewport;
    ASSERT_EQ(entity->setViewTarget(KtGePoint3d(-3, 2, 0)), Tavo::eOk);
    const KtDbObjectId entityId = drawing.add(entity);
    const KtDbObjectId lineId = drawing.addLine();

    struct Case
    {
        const char *name;
        KtDbObjectId shown;
        KtGePoint3d origin;
    };

    const Case cases[] = {
            {"no database viewport", KtDbObjectId(), KtGePoint3d::kOrigin},
            {"viewport table record", recordId, KtGePoint3d(5, 5, 0)},
            {"viewport entity", entityId, KtGePoint3d(-3, 2, 0)},
            {"not a viewport", lineId, KtGePoint3d::kOrigin},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFakeGsView view;
        view.setShownObject(c.shown);
        // The qualified name runs PvGsViewImpl's own setter, whatever the derived class might put
        // in its place.
        view.PvGsViewImpl::setViewport(pvGsDcRect(0, 0, 200, 100));
        // The target (1, 1, 0) matches none of the database targets, so mixing up the two would
        // show.
        viewTestPlan(view, KtGePoint3d(1, 1, 0), 20, 10);
        KtGeMatrix3d toEye, toWorld;
        view.getWorldToEyeTransform(toEye);
        view.getEyeToWorldTransform(toWorld);
        EXPECT_TRUE(KtGePoint3d(c.origin).transformBy(toEye).isEqualTo(KtGePoint3d::kOrigin));
        // The two transforms must be exact inverses, as points are taken back and forth between
        // the systems.
        EXPECT_TRUE((toWorld * toEye).isEqualTo(KtGeMatrix3d::kIdentity));
        // Eye z toward the viewer.
        EXPECT_NEAR(KtGePoint3d(c.origin.x, c.origin.y, 4).transformBy(toEye).z, 4, 1e-12);
        // The visible window: the target in eye coordinates, widened by half the field.
        KtGePoint2d low, high;
        view.getViewportDcCorners(low, high);
        // For the table record at (5, 5, 0) the view's target is at (-4, -4) in eye coordinates,
        // so the window runs from (-14, -9) to (6, 1).
        const double x = 1 - c.origin.x;
        const double y = 1 - c.origin.y;
        EXPECT_TRUE(low.isEqualTo(KtGePoint2d(x - 10, y - 5)));
        EXPECT_TRUE(high.isEqualTo(KtGePoint2d(x + 10, y + 5)));
    }
}

// Three things must hold together: the current drawing is in a layout, the viewing space is 0 and
// the object shown is a viewport entity. The corners are then its centre plus and minus half its
// size: (50, 40, 3) with 20 by 10 gives (40, 35, 3) and (60, 45, 3).
TEST(PvGsViewImpl, WcsCornersOnlyForAViewportEntityShownAsAFloatingViewport)
{
    using namespace camera_view_test;
    HostServicesGuard guard;
    PvDoTestDrawing drawing;
    auto *entity = new KtDbViewport;
    ASSERT_EQ(entity->setCenterPoint(KtGePoint3d(50, 40, 3)), Tavo::eOk);
    ASSERT_EQ(entity->setWidth(20), Tavo::eOk);
    ASSERT_EQ(entity->setHeight(10), Tavo::eOk);
    const KtDbObjectId entityId = drawing.add(entity);
    const KtDbObjectId lineId = drawing.addLine();
    KtDbHeaderVar layoutHeader;
    ASSERT_EQ(layoutHeader.setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    // Left at its defaults, which stand for a drawing with model space current.
    KtDbHeaderVar modelHeader;

    struct Case
    {
        const char *name;
        KtDbHeaderVar *header;
        int space;
        KtDbObjectId shown;
        bool floating;
    };

    const Case cases[] = {
            {"floating viewport", &layoutHeader, 0, entityId, true},
            {"model space current", &modelHeader, 0, entityId, false},
            {"no current drawing", nullptr, 0, entityId, false},
            {"the sheet itself", &layoutHeader, 1, entityId, false},
            {"not a viewport", &layoutHeader, 0, lineId, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbHeaderVar *header = c.header;
        // The callback keeps its own copy of the pointer, because it stays in the host services
        // after this pass of the loop.
        PvGsHostServices::instance().currentHeaderVar = [header] { return header; };
        PvFakeGsView view;
        view.setShownObject(c.shown);
        view.setViewingSpace(c.space);
        // Starting at -1 tells an untouched result from one set to zero: when the view is not a
        // floating viewport, the call leaves both points alone.
        KtGePoint3d low(-1, -1, -1), high(-1, -1, -1);
        view.getViewportWcsCorners(low, high);
        EXPECT_EQ(low, c.floating ? KtGePoint3d(40, 35, 3) : KtGePoint3d(-1, -1, -1));
        EXPECT_EQ(high, c.floating ? KtGePoint3d(60, 45, 3) : KtGePoint3d(-1, -1, -1));
    }
}

TEST(PvGsViewImpl, DrawingContextIsTheViewsOwnUntilAnotherIsGiven)
{
    // Declared before the view so that it is destroyed after it; the view keeps a bare pointer to
    // a context it does not own.
    PvGiContextImpl lent;
    PvGsViewImpl view;
    PvGiContextImpl *own = view.userGiContext();
    ASSERT_NE(own, nullptr);
    view.setIsPlotGeneration2GiContext(true);
    EXPECT_TRUE(own->isPlotGeneration());

    view.setUserGiContext(&lent);
    view.setUserGiContext(nullptr); // ignored
    EXPECT_EQ(view.userGiContext(), &lent);
    // The plot settings go to whichever context is in use at the time of the call, so now the lent
    // one receives them.
    view.setIsPlotGeneration2GiContext(true);
    EXPECT_TRUE(lent.isPlotGeneration());
    view.setPlotStyleTable2GiContext(nullptr);
    EXPECT_EQ(lent.getPlotStyleTable(), nullptr);
    // The view deletes only the context it made: the sanitizer tells a wrong delete.
}

TEST(PvGsViewImpl, PresentingGoesToTheDevicesRendererAndTheGridIsMadeAgain)
{
    using namespace camera_view_test;
    PvGsViewImpl view;
    view.invalidate(); // no device: nothing
    PvFakeGsDevice device;
    view.setDevice(&device);
    view.invalidate(); // no renderer: nothing
    PresentCounter renderer;
    device.setRenderer(&renderer);
    view.invalidate();
    KtGsDCRect rect;
    rect.m_max.x = 42;
    view.invalidate(rect);
    // Still one: the call with a rectangle goes to the renderer's own overload and does not fall
    // back to presenting everything.
    EXPECT_EQ(renderer.whole, 1);
    EXPECT_EQ(renderer.rects, std::vector<int>{42});

    view.setGridDisplayObject(new PvDoComplexDisplayObject);
    view.invalidateGridGraphCache();
    EXPECT_EQ(view.gridDisplayObject(), nullptr);
    // The device was declared after the view and is destroyed first, so the view has to let go of
    // it here.
    view.setDevice(nullptr);
}

TEST(PvGsViewImpl, UpdateAsksTheDeviceToUpdateItsWholeSurface)
{
    struct UpdateCountingDevice : PvGsDeviceImpl
    {
        bool update(const KtGsDCRect *rect) override
        {
            // A null rectangle stands for the whole surface. Once a call brings a real one, the
            // flag stays false, so a later good call cannot hide it.
            whole = whole && rect == nullptr;
            ++updates;
            return true;
        }

        int updates = 0;
        bool whole = true;
    };

    UpdateCountingDevice device;
    PvGsViewImpl view;
    view.update(); // without a device: nothing
    // Adding the view to the device is enough for update() to reach it; setDevice is not called
    // separately.
    ASSERT_TRUE(device.add(&view));
    view.update();
    EXPECT_EQ(device.updates, 1);
    EXPECT_TRUE(device.whole);
    device.eraseAll();
}
