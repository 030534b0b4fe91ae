/*
 * Checks how a draw info takes its state from a view, culls boxes against the viewport, stacks
 * model transforms and asks an interrupter whether to stop. The fixture wires a fake device, a
 * fake view and a counting renderer to one draw info. The view is configured first, because
 * setGsView derives the matrices, rectangles and pixel sizes that the later box tests and pushes
 * use. A test that changes the view therefore calls setGsView again before it checks anything.
 */
#include "PvDoDrawInfo.h"

#include "ITavoProcInterrupter.h"
#include "PvGrBaseRenderer.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

namespace {

// Counts the renderer's preparations for a new drawing-to-device matrix.
class PrepareCountingRenderer : public PvGrBaseRenderer
{
public:
    // Replaces the base preparation with a bare count, so a test sees how often the draw info
    // announced a changed matrix.
    void prePareVirParam() override { ++prepared; }

    // Starts at 0 for every test, since gtest builds a fresh fixture each time.
    int prepared = 0;
};

// Gives the same answer on every call, which makes the outcome of isInterrupt depend on the
// constructor argument alone.
class FixedInterrupter : public ITavoProcInterrupter
{
public:
    explicit FixedInterrupter(int answer) : m_answer(answer) {}

    int procControllerCall() const override { return m_answer; }

private:
    int m_answer;
};

KtGeMatrix3d translation(double x, double y, double z = 0.0)
{
    // Just the last column is written here, so the result is a pure translation because a
    // default-built matrix is the identity.
    KtGeMatrix3d m;
    m(0, 3) = x;
    m(1, 3) = y;
    m(2, 3) = z;
    return m;
}

KtGeMatrix3d uniformScale(double s)
{
    KtGeMatrix3d m;
    m(0, 0) = m(1, 1) = m(2, 2) = s;
    return m;
}

// Drawing space equal to device space: a plan view whose matrices are all the identity, with
// the viewport (0, 0)-(100, 50) on a 200 by 100 device.
class PvDoDrawInfoTest : public ::testing::Test
{
protected:
    // Leaves setGsView to the tests, so that each can still alter the view before the draw info
    // reads it.
    void SetUp() override
    {
        device.setSize(200, 100);
        view.setDevice(&device);
        view.setViewport(0, 0, 100, 50);
        view.setViewDir(KtGeVector3d(0, 0, 1));
        info.renderer = &renderer;
    }

    // Members are destroyed in reverse order: info goes first, while the renderer, view and device
    // it points to still exist. Keep info last.
    PvFakeGsDevice device;
    PvFakeGsView view;
    PrepareCountingRenderer renderer;
    PvDoDrawInfo info;
};

} // namespace

TEST_F(PvDoDrawInfoTest, CullsInBothSpaces)
{
    info.setGsView(&view, KtGeMatrix3d::kIdentity);
    ASSERT_TRUE(info.simpleView);

    struct Case
    {
        const char *name;
        KtGePoint3d min;
        KtGePoint3d max;
        // The answers are 0 for a box that is culled, 1 for one wholly inside and 2 for one that
        // may cross the edge.
        int inDrawingSpace;
        int inDeviceSpace;
    };

    // The two spaces differ in the edge they cull against. Drawing space rejects beyond the
    // viewport grown by half a pixel, device space beyond the viewport shrunk by the same amount.
    // A box starting at x = 99.7 is below 100.5, so drawing space answers 2, but it is past 99.5,
    // so device space answers 0. Touching the shrunk edge at 0.5 does not count as inside, hence
    // 2.
    const Case cases[] = {
            {"right of the viewport by more than half a pixel", {100.6, 10, 0}, {120, 20, 0}, 0, 0},
            {"left edge in the last half pixel", {99.7, 10, 0}, {120, 20, 0}, 2, 0},
            {"below it", {10, 50.6, 0}, {20, 60, 0}, 0, 0},
            {"strictly inside the shrunk viewport", {10, 10, 0}, {20, 20, 0}, 1, 1},
            {"touching the shrunk viewport", {0.5, 10, 0}, {20, 20, 0}, 2, 2},
            {"around the viewport", {-10, -10, 0}, {300, 300, 0}, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool small = true;
        // The flag selects the space of the test, so setting it by hand runs both paths on the
        // same box without another setGsView.
        info.simpleView = true;
        EXPECT_EQ(info.isDoInView(c.min, c.max, small), c.inDrawingSpace);
        info.simpleView = false;
        EXPECT_EQ(info.isDoInView(c.min, c.max, small), c.inDeviceSpace);
    }
    // The integer forms: drawing space only outside a 3D highlight, which grows the box.
    info.simpleView = true;
    bool small = false;
    EXPECT_EQ(info.isSimpleDoInView({101, 10}, {120, 20}, small), 0);
    EXPECT_EQ(info.isSimpleDoInView({10, 10}, {20, 20}), 1);
    EXPECT_EQ(info.isSimpleDoInView({1, 10}, {20, 20}), 1);
    EXPECT_EQ(info.isSimpleDoInView({100, 10}, {120, 20}, small), 2);
    info.highlight3d = true;
    // The same box gave 1 above: its left side at 1 clears the inner edge at 0.5, but the growth
    // for the highlight pushes it across.
    EXPECT_EQ(info.isSimpleDoInView({1, 10}, {20, 20}), 2);
    EXPECT_EQ(info.isSimpleDoInView({100, 10}, {120, 20}, small), 2);
    info.highlight3d = false;
    info.simpleView = false;
    EXPECT_EQ(info.isSimpleDoInView({100, 10}, {120, 20}, small), 0);
}

TEST_F(PvDoDrawInfoTest, SmallBoxes)
{
    info.setGsView(&view, KtGeMatrix3d::kIdentity);
    // The threshold is one and a half pixels. With a pixel one unit long that is 1.5, which the
    // integer drawing-space value truncates to 1.
    EXPECT_EQ(info.smallSizeInDrawing, 1);
    EXPECT_DOUBLE_EQ(info.worldPixelSize, 1.5);
    EXPECT_DOUBLE_EQ(info.smallSizeInPixels, 1.5);
    bool small = false;
    EXPECT_EQ(info.isDoInView({10, 10, 0}, {10.5, 10.5, 0}, small), 1);
    EXPECT_TRUE(small);
    info.isDoInView({10, 10, 0}, {10, 10, 0}, small);
    EXPECT_FALSE(small) << "a single point is never small";
    // One long side is enough to keep a box from being small: the width 2 exceeds the threshold
    // although the height is 0.5.
    info.isDoInView({10, 10, 0}, {12, 10.5, 0}, small);
    EXPECT_FALSE(small);
    info.isSimpleDoInView({10, 10}, {10, 10}, small);
    EXPECT_FALSE(small);

    info.simpleView = false;
    // Device space compares with the untruncated 1.5, so a box of 1 by 1 is small here.
    info.isDoInView({10, 10, 0}, {11, 11, 0}, small);
    EXPECT_TRUE(small);
    info.isDoInView({10, 10, 0}, {10, 10, 0}, small);
    EXPECT_FALSE(small);

    // One device pixel 0.4 drawing units long: the threshold 0.6 truncates to 0.
    view.setWorldToDevice(uniformScale(2.5));
    info.setGsView(&view, KtGeMatrix3d::kIdentity);
    EXPECT_EQ(info.smallSizeInDrawing, 0);
    // With a threshold of 0, even a box 0.01 wide is not reported as small.
    info.isDoInView({4, 4, 0}, {4.01, 4.01, 0}, small);
    EXPECT_FALSE(small);
}

TEST_F(PvDoDrawInfoTest, SetGsViewClipsTheViewportAndFindsTheEnvironment)
{
    // Reaches past the 200 by 100 device on all four sides, so every edge has to be clipped.
    view.setViewport(-20, -5, 300, 150);
    PvGsEnvironment &env = device.addEnvironment();
    info.setGsView(&view, KtGeMatrix3d::kIdentity);
    EXPECT_EQ(info.viewportMinX, 0.0);
    EXPECT_EQ(info.viewportMinY, 0.0);
    EXPECT_EQ(info.viewportMaxX, 200.0);
    EXPECT_EQ(info.viewportMaxY, 100.0);
    EXPECT_EQ(info.environment, &env);
    EXPECT_EQ(info.view, &view);
    // The carried-back rectangles come out ordered although device y runs downward.
    KtGeMatrix3d flip;
    // Maps y to 100 - y. The grown device edge 100.5 comes back as -0.5 and the shrunk edge 0.5 as
    // 99.5, so minimum and maximum must be swapped after the mapping.
    flip(1, 1) = -1.0;
    flip(1, 3) = 100.0;
    view.setWorldToDevice(flip);
    info.setGsView(&view, KtGeMatrix3d::kIdentity);
    EXPECT_LT(info.outerMin.y, info.outerMax.y);
    EXPECT_DOUBLE_EQ(info.outerMin.y, -0.5);
    EXPECT_DOUBLE_EQ(info.innerMax.y, 99.5);

    // A null view leaves a new draw info in its initial state.
    PvDoDrawInfo untouched;
    untouched.setGsView(nullptr, KtGeMatrix3d::kIdentity);
    EXPECT_EQ(untouched.view, nullptr);
    EXPECT_TRUE(untouched.simpleView);
}

TEST_F(PvDoDrawInfoTest, LimitSpaceAndShadedModes)
{
    // Plan view: drawing space is limit space, here world scaled by 10.
    view.setWcsTo2dLimit(uniformScale(10.0));
    info.setGsView(&view, KtGeMatrix3d::kIdentity);
    // The drawing point (50, 20) is divided by 10 to reach world and then goes through the
    // identity to the device. This local hides the fixture's device for the rest of the test.
    const KtGePoint3d device = info.drawingToDevice * KtGePoint3d(50, 20, 0);
    EXPECT_DOUBLE_EQ(device.x, 5.0);
    EXPECT_DOUBLE_EQ(device.y, 2.0);
    // The small size is measured in limit units, 1.5 times 10, while worldPixelSize stays in world
    // units.
    EXPECT_EQ(info.smallSizeInDrawing, 15);
    EXPECT_DOUBLE_EQ(info.worldPixelSize, 1.5);

    // Shaded: simple only while the eye matrix is a pure translation and the model is the
    // identity.
    view.setMode(3);
    KtGeMatrix3d viewing;
    // The eye matrix counts z the other way, so this negated z is what leaves it a pure
    // translation by 4.
    viewing(2, 2) = -1.0;
    viewing(0, 3) = 4.0;
    view.setViewing(viewing);
    info.setGsView(&view, KtGeMatrix3d::kIdentity);
    EXPECT_TRUE(info.simpleView);
    info.setGsView(&view, translation(1, 0));
    EXPECT_FALSE(info.simpleView);
    view.setViewing(KtGeMatrix3d::kIdentity); // z not negated: the eye matrix mirrors
    info.setGsView(&view, KtGeMatrix3d::kIdentity);
    EXPECT_FALSE(info.simpleView);
    view.setViewing(viewing);
    view.setPerspective(true);
    info.setGsView(&view, KtGeMatrix3d::kIdentity);
    EXPECT_FALSE(info.simpleView);
}

TEST_F(PvDoDrawInfoTest, ModelTransformStack)
{
    info.setGsView(&view, KtGeMatrix3d::kIdentity);
    ASSERT_TRUE(info.simpleView);
    EXPECT_EQ(info.topModelTransform(), nullptr);

    info.pushModelTransform(translation(1, 2));
    EXPECT_FALSE(info.simpleView);
    info.pushModelTransform(translation(10, 20));
    ASSERT_NE(info.topModelTransform(), nullptr);
    // Entries hold the accumulated product, not the matrix passed in: (1, 2) and (10, 20) give
    // (11, 22).
    EXPECT_EQ(info.topModelTransform()->m_matrix, translation(11, 22));
    KtGePoint3d moved = info.drawingToDevice * KtGePoint3d(0, 0, 0);
    EXPECT_EQ(moved, KtGePoint3d(11, 22, 0));
    EXPECT_EQ(renderer.prepared, 2);

    // The pop that leaves an entry restores the flag saved by the last push (already false).
    info.popModelTransform();
    EXPECT_FALSE(info.simpleView);
    moved = info.drawingToDevice * KtGePoint3d(0, 0, 0);
    EXPECT_EQ(moved, KtGePoint3d(1, 2, 0));
    info.popModelTransform();
    EXPECT_FALSE(info.simpleView) << "only setGsView brings simple view back";
    EXPECT_EQ(info.drawingToDevice.classBits(), 0u);
    info.popModelTransform();
    EXPECT_EQ(info.topModelTransform(), nullptr);
    // Two pushes and three pops make five: the last pop finds the stack empty and still prepares
    // the renderer.
    EXPECT_EQ(renderer.prepared, 5);

    // Without a renderer nothing is told; entries left on the stack go with the draw info.
    info.renderer = nullptr;
    info.pushModelTransform(uniformScale(2.0));
    info.pushModelTransform(uniformScale(3.0));
    EXPECT_EQ(info.topModelTransform()->m_matrix, uniformScale(6.0));
    EXPECT_EQ(renderer.prepared, 5);

    // After a push onto a plan view the limit space is taken back to world first.
    PvDoDrawInfo plan;
    view.setWcsTo2dLimit(uniformScale(10.0));
    plan.setGsView(&view, KtGeMatrix3d::kIdentity);
    plan.pushModelTransform(translation(5, 0));
    // The limit point 100 becomes world 10 and then moves by 5 to 15. Applying the translation
    // before the limit scale is undone would give 10.5.
    moved = plan.drawingToDevice * KtGePoint3d(100, 0, 0);
    EXPECT_DOUBLE_EQ(moved.x, 15.0);
    plan.popModelTransform();
}

TEST(PvDoDrawInfo, InterrupterAndInitialState)
{
    PvDoDrawInfo info;
    EXPECT_FALSE(info.isInterrupt());
    EXPECT_EQ(info.renderer, nullptr);
    EXPECT_TRUE(info.lit);
    EXPECT_EQ(info.highlightMode, 8);
    EXPECT_EQ(info.traitCache.color.color(), 0xC2000000u);
    const FixedInterrupter stop(1);
    const FixedInterrupter goOn(0);
    // setInterrupter hands back the one it replaces, null the first time, so a caller can restore
    // it later.
    EXPECT_EQ(info.setInterrupter(&stop), nullptr);
    EXPECT_TRUE(info.isInterrupt());
    EXPECT_EQ(info.setInterrupter(&goOn), &stop);
    EXPECT_FALSE(info.isInterrupt());
    EXPECT_EQ(info.getInterrupter(), &goOn);
}
