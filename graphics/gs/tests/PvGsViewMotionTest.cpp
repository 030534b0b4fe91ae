// The view's interactive motions, the floating viewports that follow the sheet, copying view
// parameters and cloning a view.
#include "ITavoViewport.h"
#include "KtDbViewport.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvGsManagerImpl.h"
#include "PvGsTestFakes.h"
#include "PvGsViewImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace camera_motion_test {

/// Counts the view's notices.
class MotionViewportNotices : public ITavoViewport
{
public:
    void sceneCSModified() override { ++scene; }

    int scene = 0;
};

/// Notes the right edge of the view's rectangle when it is told of a change.
class MotionRectAtNotice : public ITavoViewport
{
public:
    // The rectangle is read back inside the notice rather than after it, so right shows what an
    // application viewport would see at that moment. A view that gave the notice before storing
    // its new rectangle would leave the old edge here. The pointer is used unchecked, so view has
    // to be set before this object is attached.
    void sceneCSModified() override
    {
        KtGsDCRectDouble r;
        view->getViewport(r);
        right = r.m_max.x;
    }

    const PvGsViewImpl *view = nullptr;
    double right = 0;
};

/// A 200 x 100 view looking down at the origin from 10 above, field 20 x 10.
void motionPlanView(PvGsViewImpl &view)
{
    // Field and rectangle have the same 2:1 shape, so nothing has to be widened to fit and one
    // world unit is 10 pixels. The origin falls on the centre of the rectangle, device point (100,
    // 50).
    view.setViewport(pvGsDcRect(0, 0, 200, 100));
    view.setView(KtGePoint3d(0, 0, 10), KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, 20, 10);
}

/// A view whose display objects the test marks rebuilt, as a regeneration does.
class MotionView : public PvFakeGsView
{
public:
    using PvGsViewImpl::setMode;
    using PvGsViewImpl::setViewport;

    // Clearing the flag by hand makes isValid() true without drawing anything, so a test can tell
    // afterwards whether a motion threw the cache away.
    void regenerated() { m_viewFlags &= ~kCacheInvalidFlag; }

    KtGeVector3d xAxis() const { return m_xAxis; }

    KtGeVector3d eyeDirection() const { return m_eyeDirection; }

    std::uint32_t dirtyBits() const { return m_dirtyMatrixBits; }

    void setViewportId(std::int64_t id) { m_clientViewInfo.viewportId = id; }

    // The id is kept in two places, the client info and the view's own window id, and both must
    // agree. The second is an unsigned short, so only ids up to 65535 come through the cast
    // unchanged.
    void setClientWindowId(std::int64_t id)
    {
        m_clientViewInfo.tavoWindowId = id;
        setWindowId(static_cast<unsigned short>(id));
    }

    void setMinimumZoomField(double field) { m_minimumZoomField = field; }

    double minimumZoomField() const { return m_minimumZoomField; }

    void setVirtualViewSize(double size) { m_virtualViewSize = size; }

    double virtualViewSize() const { return m_virtualViewSize; }

    const PvGrMatrix3d &wcsTo2dLimit() const { return m_wcsTo2dLimit; }

    /// The device is the view's own here, as the device's add sets it.
    void joinDevice(PvGsDeviceImpl *device) { PvGsViewImpl::setDevice(device); }
};

/// A root display object that tells when it is deleted.
class MotionWatchedRoot : public PvDoComplexDisplayObject
{
public:
    // Only a reference to the flag is kept, so the flag has to outlive the root; the destructor
    // writes to it.
    explicit MotionWatchedRoot(bool &deleted) : m_deleted(deleted) {}

    ~MotionWatchedRoot() override { m_deleted = true; }

private:
    bool &m_deleted;
};

} // namespace camera_motion_test

using namespace camera_motion_test;

// A usable factor divides both field sizes, so 2 turns 20 x 10 into 10 x 5 and 0.25 turns it into
// 80 x 40. Zero, negative, infinite and NaN factors must leave the field as it was and record no
// motion.
TEST(PvGsViewMotion, ZoomDividesTheFieldOnlyForAUsableFactor)
{
    struct Case
    {
        const char *name;
        double factor;
        double width, height;
        // The expected realtimeMotions() value, which also tells the cases apart: 2 for an
        // accepted zoom, 0 for a refused one.
        int motions;
    };

    const Case cases[] = {
            {"in by two", 2, 10, 5, 2},
            {"out by four", 0.25, 80, 40, 2},
            {"zero", 0, 20, 10, 0},
            {"negative", -1, 20, 10, 0},
            {"infinite", std::numeric_limits<double>::infinity(), 20, 10, 0},
            {"not a number", std::nan(""), 20, 10, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MotionView view;
        motionPlanView(view);
        view.regenerated();
        // Each case starts with a grid object in place, so a null grid afterwards can only come
        // from the zoom.
        view.setGridDisplayObject(new PvDoSimpleDisplayObject);
        view.zoom(c.factor);
        EXPECT_DOUBLE_EQ(view.fieldWidth(), c.width);
        EXPECT_DOUBLE_EQ(view.fieldHeight(), c.height);
        EXPECT_EQ(view.realtimeMotions(), c.motions);
        // All bits are expected for the refused factors too, so this value does not separate an
        // accepted zoom from a refused one. It is read before worldToDeviceMatrix() is called
        // below.
        EXPECT_EQ(view.dirtyBits(), PvGsViewImpl::kAllMatrixBits);
        // The grid is made again at a new scale only; the drawing's cache always stays.
        EXPECT_EQ(view.gridDisplayObject() == nullptr, c.motions == 2);
        EXPECT_TRUE(view.isValid());
        // Asking for the matrix makes the view work with the field it kept; a field of zero or
        // infinity let through by a bad factor would show here as a scale that is not finite.
        EXPECT_TRUE(std::isfinite(view.worldToDeviceMatrix()(0, 0)));
    }
}

// The field width is what counts against the minimum. A factor of 2 leaves 10 x 5, whose height is
// already below 6, and is still allowed; a factor of 4 leaves a width of 5 and is refused with
// 0x10.
TEST(PvGsViewMotion, CanZoomRefusesOnlyZoomingInBelowTheMinimumField)
{
    MotionView view;
    motionPlanView(view);
    view.setMinimumZoomField(6);
    EXPECT_EQ(view.canZoom(2), 0);    // 20 / 2 = 10
    EXPECT_EQ(view.canZoom(4), 0x10); // 5 is too deep
    EXPECT_EQ(view.canZoom(0.1), 0);  // zooming out is never too deep
    EXPECT_EQ(view.canDolly(1, 2, 3), 0);
    const KtGeVector3d towards(1, 0, 0);
    // With a direction given, the virtual boundary is set as well. The zoomed field of 10 x 5 lies
    // well inside -100..100, so no further bits join the answer and the minimum field alone
    // decides.
    view.setVirtualBoundary(KtGePoint3d(-100, -100, 0), KtGePoint3d(100, 100, 0));
    EXPECT_EQ(view.canZoom(4, &towards), 0x10);
    EXPECT_EQ(view.canZoom(2, &towards), 0);
}

// Both motions swing one end of the line of sight around the other: orbit keeps the target and
// moves the eye, pan keeps the eye and moves the target. The distance of 10 between them has to
// survive either.
TEST(PvGsViewMotion, OrbitTurnsAboutTheTargetAndPanAboutTheEye)
{
    struct Case
    {
        const char *name;
        bool orbit;
        double x, y;
    };

    const Case cases[] = {
            {"orbit sideways", true, 0.5, 0}, {"orbit up", true, 0, 0.3},
            {"orbit both", true, -0.7, 0.2},  {"pan sideways", false, 0.5, 0},
            {"pan up", false, 0, 0.3},        {"pan both", false, -0.7, 0.2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MotionViewportNotices viewport;
        MotionView view;
        motionPlanView(view);
        // The viewport is attached after motionPlanView has set the camera, so the notices of the
        // setup are not counted and the single one expected below belongs to the motion.
        view.setTavoViewport(&viewport);
        view.regenerated();
        const KtGePoint3d position = view.position();
        const KtGePoint3d target = view.target();
        if (c.orbit)
            view.orbit(c.x, c.y);
        else
            view.pan(c.x, c.y);

        // Selecting the still and the moving end here lets one set of checks serve both motions.
        const KtGePoint3d &fixed = c.orbit ? view.target() : view.position();
        const KtGePoint3d &moved = c.orbit ? view.position() : view.target();
        EXPECT_EQ(fixed, c.orbit ? target : position);
        EXPECT_NEAR(view.position().distanceTo(view.target()), 10, 1e-9);
        // Without this check a motion that did nothing at all would pass the distance and frame
        // checks.
        EXPECT_FALSE(moved.isEqualTo(c.orbit ? position : target));
        // The camera frame stays square: up and x across the new direction.
        const KtGeVector3d direction = (view.position() - view.target()).normal();
        // The stored eye direction is a unit vector that points from the target to the eye,
        // against the direction of view, and has to be brought up to date together with the
        // points.
        EXPECT_TRUE(view.eyeDirection().isEqualTo(direction));
        EXPECT_NEAR(view.upVector().dotProduct(direction), 0, 1e-12);
        EXPECT_NEAR(view.xAxis().dotProduct(direction), 0, 1e-12);
        // Orbit reports the same value as roll does below, and pan the same as dolly.
        EXPECT_EQ(view.realtimeMotions(), c.orbit ? 10 : 3);
        EXPECT_EQ(viewport.scene, 1);
        EXPECT_TRUE(view.isValid());
    }
}

// A roll leaves the eye where it is and turns only the up and x vectors, which must turn together
// to stay perpendicular.
TEST(PvGsViewMotion, RollTurnsUpAndXAboutTheViewDirection)
{
    MotionView view;
    motionPlanView(view);
    view.roll(M_PI / 2);
    // Looking down -z, a quarter roll takes up from +y to +x, and x from +x to -y.
    EXPECT_TRUE(view.upVector().isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_TRUE(view.xAxis().isEqualTo(-KtGeVector3d::kYAxis));
    EXPECT_EQ(view.position(), KtGePoint3d(0, 0, 10));
    EXPECT_EQ(view.realtimeMotions(), 10);
    // The roll shows in the device: world +x now points up the screen.
    const KtGePoint3d above = KtGePoint3d(5, 0, 0).transformBy(view.worldToDeviceMatrix());
    // At 10 pixels per unit the point lies 50 pixels from the centre (100, 50). Device y runs
    // down, so straight up the screen is (100, 0).
    EXPECT_NEAR(above.x, 100, 1e-9);
    EXPECT_NEAR(above.y, 0, 1e-9);
}

// The dolly is given in eye coordinates and shifts eye and target by the same world vector, so
// direction and distance do not change. The sign of y depends on whether an application viewport
// is attached.
TEST(PvGsViewMotion, DollyMovesEyeAndTargetAndTurnsYWithoutAViewport)
{
    struct Case
    {
        const char *name;
        bool attached;
        // The argument of dolly(), in eye coordinates; the next field holds the world displacement
        // it has to produce.
        KtGeVector3d eye;
        KtGeVector3d world;
    };

    // The view looks down -z, so 4 forward is -4 in world z. An upward 3 becomes world -3 without
    // a viewport and +3 with one, while sideways is the same as world x.
    const Case cases[] = {
            {"sideways", false, {2, 0, 0}, {2, 0, 0}},
            {"up without a viewport", false, {0, 3, 0}, {0, -3, 0}},
            {"up with a viewport", true, {0, 3, 0}, {0, 3, 0}},
            {"forward", true, {0, 0, 4}, {0, 0, -4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MotionViewportNotices viewport;
        MotionView view;
        if (c.attached)
            view.setTavoViewport(&viewport);
        motionPlanView(view);
        view.dolly(c.eye.x, c.eye.y, c.eye.z);
        EXPECT_TRUE(view.position().isEqualTo(KtGePoint3d(0, 0, 10) + c.world));
        EXPECT_TRUE(view.target().isEqualTo(KtGePoint3d::kOrigin + c.world));
        EXPECT_EQ(view.realtimeMotions(), 3);
        EXPECT_EQ(view.dirtyBits(), PvGsViewImpl::kAllMatrixBits);
    }
}

// canDolly() is a question, not a motion: it reports as bits which sides of the virtual boundary
// the shifted field would reach, and the camera has to be the old one afterwards.
TEST(PvGsViewMotion, CanDollyTellsTheBoundaryReachedAndLeavesTheCameraAlone)
{
    struct Case
    {
        const char *name;
        KtGeVector3d eye;
        int bits;
    };

    // The field spans x -10..10 and y -5..5; the boundary is -100..100 both ways.
    const Case cases[] = {
            {"stays inside", {0, 0, 0}, 0},
            {"right edge", {90, 0, 0}, 0x4},
            {"past the left", {-95, 0, 0}, 0x1},
            {"top", {0, 96, 0}, 0x2},
            {"bottom left corner", {-95, -96, 0}, 0x1 | 0x8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MotionView view;
        motionPlanView(view);
        view.setVirtualBoundary(KtGePoint3d(-100, -100, 0), KtGePoint3d(100, 100, 0));
        // The matrix is used once before the trial, so the comparison at the end would notice one
        // left over from the trial position.
        const KtGePoint3d before = KtGePoint3d(3, 4, 0).transformBy(view.worldToDeviceMatrix());
        const KtGePoint3d position = view.position();
        const KtGePoint3d target = view.target();
        const KtGeVector3d xAxis = view.xAxis();
        const KtGeVector3d eye = view.eyeDirection();
        const KtGeVector3d viewDir = view.viewDir();
        EXPECT_EQ(view.canDolly(c.eye), c.bits);
        // The camera after the trial is the one before it, bit for bit.
        EXPECT_EQ(view.position(), position);
        EXPECT_EQ(view.target(), target);
        EXPECT_EQ(view.xAxis(), xAxis);
        EXPECT_EQ(view.eyeDirection(), eye);
        EXPECT_EQ(view.viewDir(), viewDir);
        // A trial must not count as a motion, or the view would be taken as having moved when only
        // the question was asked.
        EXPECT_EQ(view.realtimeMotions(), 0);
        EXPECT_TRUE(KtGePoint3d(3, 4, 0).transformBy(view.worldToDeviceMatrix()).isEqualTo(before));
    }
}

// One moving sheet view and four others on the same device show who is adjusted: a floating view
// found by window id, a maximized one, one found by viewport number, and one with neither, which
// keeps its rectangle.
TEST(PvGsViewMotion, FloatingViewportsFollowTheSheetWhenItMoves)
{
    PvDoTestDrawing drawing;
    auto *entity = new KtDbViewport;
    // Centre (50, 40) and size 20 x 10 put the viewport's corners at (40, 35) and (60, 45) on the
    // sheet, the two points that expectFollows transforms.
    ASSERT_EQ(entity->setCenterPoint(KtGePoint3d(50, 40, 0)), Tavo::eOk);
    ASSERT_EQ(entity->setWidth(20), Tavo::eOk);
    ASSERT_EQ(entity->setHeight(10), Tavo::eOk);
    const KtDbObjectId viewportId = drawing.add(entity);

    // The device is declared before the views, so it is still there when they are destroyed;
    // likewise the notice outlives the floating view that points to it.
    PvFakeGsDevice device;
    MotionView sheet;
    sheet.setClientWindowId(1);
    sheet.setViewport(pvGsDcRect(0, 0, 800, 600));
    // The sheet shows 200 x 150 units in 800 x 600 pixels, 4 pixels per unit, so the floating
    // viewport is first 80 x 40 pixels in size.
    sheet.setView(KtGePoint3d(50, 40, 10), KtGePoint3d(50, 40, 0), KtGeVector3d::kYAxis, 200, 150);
    MotionRectAtNotice notice;
    MotionView floating;
    floating.setClientWindowId(2);
    floating.setShownObject(viewportId);
    // The back pointer is set before the notice is attached, because any notice from then on reads
    // the rectangle through it.
    notice.view = &floating;
    floating.setTavoViewport(&notice);
    MotionView maximized;
    maximized.setClientWindowId(3);
    maximized.setMaximized(true);
    MotionView unnumbered; // window id 0 and no viewport number: never adjusted
    unnumbered.setShownObject(viewportId);
    unnumbered.setViewport(pvGsDcRect(1, 2, 3, 4));

    // Window id 0 takes the viewport's number; this entity lies in no layout, so the view
    // answers the number itself.
    struct NumberedView : MotionView
    {
        int viewNumb() const override { return 4; }
    } numberedView;

    MotionView &numbered = numberedView;
    numbered.setShownObject(viewportId);
    for (MotionView *view : {&sheet, &floating, &maximized, &unnumbered, &numbered}) {
        ASSERT_TRUE(device.add(view));
        view->setDevice(&device);
    }
    // The remaining checks depend on this: the other views are aligned when the device's overall
    // view moves, so the sheet has to be the one chosen.
    ASSERT_EQ(device.overallView(), &sheet);

    // The expected rectangle is computed from the sheet's matrix at the time of the call, so the
    // same lambda fits after every motion.
    auto expectFollows = [&]() {
        const KtGeMatrix3d toDevice = sheet.worldToDeviceMatrix();
        const KtGePoint3d low = KtGePoint3d(40, 35, 0).transformBy(toDevice);
        const KtGePoint3d high = KtGePoint3d(60, 45, 0).transformBy(toDevice);
        for (MotionView *view : {&floating, &numbered}) {
            KtGsDCRectDouble r;
            view->getViewport(r);
            EXPECT_NEAR(r.m_min.x, low.x, 1e-9);
            // The lower world corner supplies the larger device y, because the y axis is turned
            // over between sheet and device.
            EXPECT_NEAR(r.m_max.y, low.y, 1e-9);
            EXPECT_NEAR(r.m_max.x, high.x, 1e-9);
            EXPECT_NEAR(r.m_min.y, high.y, 1e-9);
            EXPECT_LT(r.m_min.y, r.m_max.y); // y runs down the device
        }
        // The application viewport heard of the change with the new rectangle in place.
        EXPECT_DOUBLE_EQ(notice.right, high.x);
        KtGsDCRectDouble r;
        KtGsDCRect m;
        maximized.getViewport(m);
        // A maximized view ignores the viewport entity and fills the sheet's rectangle less 10
        // pixels on each side: 10 to 790 across and 10 to 590 down.
        EXPECT_EQ(m.m_min.x, 10);
        EXPECT_EQ(m.m_min.y, 10);
        EXPECT_EQ(m.m_max.x, 790);
        EXPECT_EQ(m.m_max.y, 590);
        unnumbered.getViewport(r);
        EXPECT_EQ(r.m_max.y, 4);
    };
    // Moving the sheet view 30 units to the right shifts what it shows 120 pixels to the left, so
    // the floating rectangle's left edge goes from 360 to 240.
    sheet.dolly(30, -12, 0);
    {
        SCOPED_TRACE("dolly");
        expectFollows();
    }
    // The scale rises from 4 to 6 pixels per unit, so this time the floating rectangle changes
    // size as well, to 120 x 60.
    sheet.zoom(1.5);
    {
        SCOPED_TRACE("zoom");
        expectFollows();
    }

    // A sheet smaller than twice the padding leaves the maximized view a point, not a negative
    // rectangle.
    sheet.setViewport(pvGsDcRect(0, 0, 15, 12));
    // A factor of 1 keeps the field but is still a usable zoom, so the other views are aligned to
    // the new small rectangle. Its right side would be 15 - 10 = 5, left of the 10 it starts at,
    // and is held at 10.
    sheet.zoom(1);
    KtGsDCRect m;
    maximized.getViewport(m);
    EXPECT_EQ(m.m_min.x, 10);
    EXPECT_EQ(m.m_max.x, 10);
    EXPECT_EQ(m.m_min.y, 10);
    EXPECT_EQ(m.m_max.y, 10);
}

TEST(PvGsViewMotion, ViewParametersGoThroughTheOtherViewsSetters)
{
    MotionView source;
    motionPlanView(source);
    source.setMode(KtGsView::kFlatShaded);
    source.setViewport(KtGePoint2d(0.25, 0), KtGePoint2d(1, 0.5));
    source.setViewport(pvGsDcRect(0, 0, 200, 100));
    source.setView(KtGePoint3d(1, 2, 30), KtGePoint3d(1, 2, 0), KtGeVector3d::kXAxis, 20, 10,
                   KtGsView::kPerspective);
    source.setFrontClip(2);
    source.setViewportBorderVisibility(true);
    source.setViewportBorderProperties(0x123456, 5);
    source.setLensLength(35);

    MotionViewportNotices viewport;
    MotionView other;
    other.setTavoViewport(&viewport);
    // The cast picks the overload that takes the interface. The call pushes the source's
    // parameters into the other view, the reverse of setViewParametersWith, which pulls them.
    source.viewParameters(static_cast<ITavoGsView *>(&other));
    EXPECT_EQ(other.mode(), KtGsView::kFlatShaded);
    EXPECT_EQ(other.position(), KtGePoint3d(1, 2, 30));
    EXPECT_EQ(other.target(), KtGePoint3d(1, 2, 0));
    EXPECT_EQ(other.upVector(), KtGeVector3d::kXAxis);
    // The same field, as the rectangle is given before the camera.
    EXPECT_DOUBLE_EQ(other.fieldWidth(), 20);
    EXPECT_DOUBLE_EQ(other.fieldHeight(), 10);
    EXPECT_TRUE(other.isPerspective());
    KtGePoint2d low, high;
    other.getViewport(low, high);
    EXPECT_EQ(low, KtGePoint2d(0.25, 0));
    EXPECT_EQ(high, KtGePoint2d(1, 0.5));
    EXPECT_EQ(other.getXDots(), 200);
    EXPECT_DOUBLE_EQ(other.frontClip(), 2);
    EXPECT_TRUE(other.isViewportBorderVisible());
    KtGsColor color = 0;
    int weight = 0;
    other.getViewportBorderProperties(color, weight);
    EXPECT_EQ(color, 0x123456u);
    EXPECT_EQ(weight, 5);
    EXPECT_DOUBLE_EQ(other.lensLength(), 35);
    // Each setter told the other view's viewport: the camera and both rectangles.
    EXPECT_EQ(viewport.scene, 3);
    // A null target has to be accepted and ignored; getting past this line is the whole check.
    source.viewParameters(static_cast<PvGsViewImpl *>(nullptr));
}

// Camera, border, lineweight scale and zoom limits are copied in either mode. The virtual boundary
// and the 2D limit matrix come along only when both views have the same mode, and the mode itself
// is never copied.
TEST(PvGsViewMotion, SetViewParametersWithCopiesTheBoundaryOnlyInTheSameMode)
{
    for (const bool sameMode : {true, false}) {
        SCOPED_TRACE(sameMode ? "same mode" : "other mode");
        MotionView source;
        motionPlanView(source);
        source.setMode(KtGsView::kWireframe);
        source.setVirtualBoundary(KtGePoint3d(-5, -6, 0), KtGePoint3d(7, 8, 0));
        source.setWcsTo2dLimit(KtGeMatrix3d::scaling(16.0));
        source.setMinimumZoomField(0.5);
        source.setVirtualViewSize(8);
        source.setLineweightToDcScale(0.25);
        source.setViewportBorderVisibility(true);
        // The zoom comes last, so the copy must take the current field of 20 / 2 = 10 and not the
        // one given to setView.
        source.zoom(2);

        MotionViewportNotices viewport;
        MotionView copy;
        copy.setMode(sameMode ? KtGsView::kWireframe : KtGsView::kFlatShaded);
        copy.setTavoViewport(&viewport);
        copy.setViewParametersWith(static_cast<const ITavoGsView &>(source));
        EXPECT_EQ(copy.position(), source.position());
        EXPECT_EQ(copy.xAxis(), source.xAxis());
        EXPECT_DOUBLE_EQ(copy.fieldWidth(), 10);
        EXPECT_EQ(copy.getXDots(), 200);
        EXPECT_TRUE(copy.isViewportBorderVisible());
        EXPECT_DOUBLE_EQ(copy.lineweightToDcScale(), 0.25);
        EXPECT_DOUBLE_EQ(copy.minimumZoomField(), 0.5);
        EXPECT_DOUBLE_EQ(copy.virtualViewSize(), 8);
        EXPECT_TRUE(
                KtGePoint3d(1, 1, 0)
                        .transformBy(copy.worldToDeviceMatrix())
                        .isEqualTo(KtGePoint3d(1, 1, 0).transformBy(source.worldToDeviceMatrix())));
        EXPECT_EQ(copy.mode(), sameMode ? KtGsView::kWireframe : KtGsView::kFlatShaded);
        // Unlike viewParameters, which goes through the setters and gives three notices, this copy
        // tells the application viewport nothing.
        EXPECT_EQ(viewport.scene, 0);
        KtGePoint3d low, high;
        copy.getVirtualBoundary(low, high);
        // In the other mode the boundary stays at the origin and the limit matrix keeps the scale
        // of 1 it had before.
        EXPECT_EQ(high, sameMode ? KtGePoint3d(7, 8, 0) : KtGePoint3d::kOrigin);
        EXPECT_EQ(copy.wcsTo2dLimit()(0, 0), sameMode ? 16.0 : 1.0);
    }
}

TEST(PvGsViewMotion, CloneComesFromTheFactoryAndSharesTheGeometryWhileItLives)
{
    MotionView lonely;
    // A view that belongs to no device has no factory to make the clone with, so it answers null
    // instead of a half-made view.
    EXPECT_EQ(lonely.clone(true, true), nullptr);

    PvDoTestDrawing drawing;
    const KtDbObjectId shown = drawing.addLine();
    PvGsManagerImpl manager;
    PvFakeGsDevice device;
    device.setManager(&manager);
    PvDoManager &objects = *manager.displayObjectManager();
    bool rootDeleted = false;
    // The test never deletes the root. It goes when the last view registered for it gives up its
    // share, and the flag shows when that happens.
    auto *root = new MotionWatchedRoot(rootDeleted);
    {
        // The inner scope ends the view's life while manager and device still exist, since the
        // view's destructor has to reach the display objects through them.
        MotionView view;
        view.setClientWindowId(2);
        view.setViewportId(77);
        view.setShownObject(shown);
        // The device lists the view, so the view still reaches the device's display objects
        // when it goes.
        ASSERT_TRUE(device.add(&view));
        motionPlanView(view);
        view.setViewportBorderVisibility(true);
        view.setMinimumZoomField(3);
        view.setVirtualBoundary(KtGePoint3d(-1, -2, 0), KtGePoint3d(3, 4, 0));
        ASSERT_TRUE(objects.addViewAndDispplayObject(&view, root));

        // The caller owns what clone() returns. Both arguments true ask for the view parameters
        // and for a share in the geometry.
        std::unique_ptr<KtGsView> whole(view.clone(true, true));
        auto *copy = dynamic_cast<PvGsViewImpl *>(whole.get());
        ASSERT_NE(copy, nullptr);
        KtGsClientViewInfo info;
        copy->clientViewInfo(info);
        EXPECT_EQ(info.viewportId, 77);
        EXPECT_EQ(info.tavoWindowId, 2);
        EXPECT_EQ(info.viewportObjectId, shown);
        EXPECT_EQ(copy->position(), view.position());
        EXPECT_DOUBLE_EQ(copy->fieldWidth(), 20);
        EXPECT_DOUBLE_EQ(copy->fieldHeight(), 10);
        EXPECT_TRUE(copy->isViewportBorderVisible());
        KtGePoint3d low, high;
        copy->getVirtualBoundary(low, high);
        EXPECT_EQ(high, KtGePoint3d(3, 4, 0));
        // The clone starts outside any device; being listed in one is a separate step left to the
        // caller.
        EXPECT_EQ(copy->getDevice(), nullptr);
        // The same root is registered for the clone, not a copy of it, so two views now hold it.
        EXPECT_EQ(objects.getDisplayObjectWithView(copy), root);

        std::unique_ptr<KtGsView> bare(view.clone(false, false));
        auto *plain = dynamic_cast<PvGsViewImpl *>(bare.get());
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->position(), KtGePoint3d::kOrigin);
        EXPECT_TRUE(plain->isViewportBorderVisible()); // the flags come along anyway
        EXPECT_EQ(objects.getDisplayObjectWithView(plain), nullptr);

        // The clone gives its share of the root back when it goes, so the root goes with the
        // last view that really shows it.
        whole.reset();
        // The original view still holds its share, so dropping the clone must not take the root
        // away from it.
        EXPECT_FALSE(rootDeleted);
    }
    EXPECT_TRUE(rootDeleted);
}

// None of these views' setters has been called, so there is no given camera to turn or move. Each
// motion must still leave finite points and vectors, since a single NaN would spread into every
// later matrix.
TEST(PvGsViewMotion, AViewWithoutACameraMovesNowhereStrange)
{
    MotionView view;
    view.dolly(1, 2, 3);
    view.pan(0.5, 0.5);
    view.orbit(0.5, 0.5);
    view.roll(0.5);
    view.zoom(2);
    (void)view.canDolly(KtGeVector3d(1, 0, 0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(view.position()[i])) << i;
        EXPECT_TRUE(std::isfinite(view.target()[i])) << i;
        EXPECT_TRUE(std::isfinite(view.upVector()[i])) << i;
    }
}
