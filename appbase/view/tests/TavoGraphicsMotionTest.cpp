// Wheel zoom and real-time pan of the graphics object on a view whose refusals the test
// chooses, and the zoom/pan timer that ends a burst of them on the drawing view's Qt timer.
#include "KtEdFlatFunctions.h"
#include "PvDwgViewFake.h"
#include "PvSysvarTestSupport.h"
#include "PvTestActiveDocument.h"
#include "PvViewTestSupport.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"
#include "TavoUndoRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// A view of 300 x 200 pixels showing 30 x 20 units around the origin, which records the
/// factors asked of canZoom and refuses what the test says.
class MotionView : public PvViewNumberedGsView<>
{
public:
    MotionView() : PvViewNumberedGsView<>(2, 0, 2)
    {
        setViewport(KtGsDCRect{{0, 0}, {300, 200}});
        // Both axes show ten pixels per unit (300 / 30 and 200 / 20), with the origin at pixel
        // (150, 100). The expected pan distances below rest on this scale.
        setView(KtGePoint3d(0, 0, 10), KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, 30, 20);
    }

    // Zero allows the zoom and any set bit refuses it. The refusal is 0x10 in both directions, so
    // a 0x20 seen by a test comes from the graphics object.
    int canZoom(double factor, const KtGeVector3d *) override
    {
        zoomAsked.push_back(factor);
        return refuseZoom ? 0x10 : 0;
    }

    // A vector with an x part is answered for x alone; yBits count only for a move purely along y.
    // The tolerance keeps rounding noise in x from hiding such a move.
    int canDolly(const KtGeVector3d &v) override
    {
        dollyAsked.push_back(v);
        if (std::fabs(v.x) > 1e-12)
            return xBits;
        if (std::fabs(v.y) > 1e-12)
            return yBits;
        return 0;
    }

    Tavo::ErrorStatus synchroDbView() const override
    {
        ++synchros;
        return Tavo::eOk;
    }

    std::vector<double> zoomAsked;
    std::vector<KtGeVector3d> dollyAsked;
    bool refuseZoom = false;
    int xBits = 0;
    int yBits = 0;
    // Mutable because synchroDbView is const and still has to count its calls.
    mutable int synchros = 0;
};

resbuf motionShort(short value)
{
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    return rb;
}

class TavoGraphicsMotionTest : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(sysvars.started);
        setShort(L"ZOOMFACTOR", 60);
        setShort(L"ZOOMWHEEL", 0);
        document.activeGraphics = &graphics;
        graphics.setActiveGsView(&view);
    }

    // The timer is stopped and the view detached while all members are still alive.
    void TearDown() override
    {
        (void)graphics.killIntelliTimer();
        graphics.setActiveGsView(nullptr);
    }

    // The assertion leaves only this helper. A setting that fails is reported, but the calling
    // test goes on.
    void setShort(const wchar_t *name, short value)
    {
        const resbuf rb = motionShort(value);
        ASSERT_EQ(ktedSetVar(name, &rb), RTNORM);
    }

    /// The device pixel of a world point in the view.
    KtGePoint3d pixelOf(const KtGePoint3d &world) const
    {
        // transformBy changes the point in place, hence the copy.
        KtGePoint3d p = world;
        p.transformBy(view.worldToDeviceMatrix());
        return p;
    }

    /// The world point under a device pixel.
    KtGePoint3d worldAt(int x, int y) const
    {
        KtGePoint3d p(x, y, 0);
        p.transformBy(view.worldToDeviceMatrix().inverse());
        return p;
    }

    int count(unsigned short type)
    {
        const std::vector<unsigned short> types = pvTestUndoRecordTypes(document.undo);
        return int(std::count(types.begin(), types.end(), type));
    }

    // The order of the members matters: graphics is declared last, so it is destroyed before the
    // view and the drawing view it points to.
    PvSysvarMapsScope sysvars;
    PvTestActiveDocument document;
    PvDwgViewFake dwgView{nullptr, 300, 200};
    MotionView view;
    TavoGraphics graphics{&dwgView};
};

} // namespace

TEST_F(TavoGraphicsMotionTest, AWheelNotchFollowsZoomFactorAndZoomWheel)
{
    struct Case
    {
        short zoomWheel;
        int delta;
        bool made;
        double factor;
    };

    // At ZOOMFACTOR 60 a delta of 120 gives 1.3 and the gain shrinks with the delta: 1 + 0.3 x 40
    // / 120 = 1.1. A negative delta gives the reciprocal, and ZOOMWHEEL 1 swaps the directions. A
    // zero delta is refused with the neutral factor 1.
    const Case cases[] = {
            {0, 120, true, 1.3}, {0, -120, true, 1 / 1.3}, {0, 40, true, 1.1},
            {0, 0, false, 1.0},  {1, 120, true, 1 / 1.3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "ZOOMWHEEL " << c.zoomWheel << " delta " << c.delta);
        setShort(L"ZOOMWHEEL", c.zoomWheel);
        // Starting from -1 shows that the factor is written even when the call answers false.
        double factor = -1;
        EXPECT_EQ(graphics.calculateZoomFactor(c.delta, factor), c.made);
        EXPECT_NEAR(factor, c.factor, 1e-12);
    }
}

TEST_F(TavoGraphicsMotionTest, AZeroDeltaOnlyMovesTheCursor)
{
    const double height = view.fieldHeight();
    // The cursor is moved before the delta is found useless, and the view is never asked.
    EXPECT_EQ(graphics.zoom(0, 123, 45), 0x20);
    EXPECT_EQ(graphics.cursorX(), 123);
    EXPECT_EQ(graphics.cursorY(), 45);
    EXPECT_TRUE(view.zoomAsked.empty());
    EXPECT_DOUBLE_EQ(view.fieldHeight(), height);
    EXPECT_FALSE(graphics.isIntelliTimerRunning());
}

TEST_F(TavoGraphicsMotionTest, ARefusedZoomTriesSmallerDeltasThreeTimesThenGivesUp)
{
    view.refuseZoom = true;
    const double height = view.fieldHeight();
    for (int delta : {120, -120}) {
        SCOPED_TRACE(delta);
        view.zoomAsked.clear();
        // The view refuses with 0x10 both times, yet zooming out answers 0x20: the result tells
        // the direction of the request, not the view's bits.
        EXPECT_EQ(graphics.zoom(delta, 150, 100), delta > 0 ? 0x10 : 0x20);
        std::vector<double> expected;
        // Each retry takes 40 off the size of the delta and keeps its sign, so the view is asked
        // three times and the delta never reaches zero.
        for (int d : {120, 80, 40}) {
            double f = 0;
            ASSERT_TRUE(graphics.calculateZoomFactor(delta > 0 ? d : -d, f));
            expected.push_back(f);
        }
        ASSERT_EQ(view.zoomAsked.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(view.zoomAsked[i], expected[i], 1e-12);
    }
    EXPECT_DOUBLE_EQ(view.fieldHeight(), height);
    EXPECT_FALSE(graphics.isIntelliTimerRunning());
    EXPECT_EQ(document.undo.currentRecord(), nullptr) << "no undo group for a refused zoom";
}

TEST_F(TavoGraphicsMotionTest, ThePointUnderThePointerStaysOnItsPixel)
{
    // The world point is taken before the first notch, well off the centre, where a zoom about the
    // centre would visibly move it. Three notches leave a height of 20 / 2.197, about 9.10.
    const KtGePoint3d world = worldAt(40, 170);
    for (int notch = 0; notch < 3; ++notch)
        ASSERT_EQ(graphics.zoom(120, 40, 170), 0);
    EXPECT_NEAR(view.fieldHeight(), 20 / std::pow(1.3, 3), 1e-9);
    const KtGePoint3d pixel = pixelOf(world);
    EXPECT_NEAR(pixel.x, 40, 1e-6);
    EXPECT_NEAR(pixel.y, 170, 1e-6);
    ASSERT_EQ(graphics.zoom(-120, 250, 20), 0);
    // Taken after the first zoom out, which has already shifted the drawing, so only the second
    // one is measured here.
    const KtGePoint3d other = worldAt(250, 20);
    ASSERT_EQ(graphics.zoom(-120, 250, 20), 0);
    EXPECT_NEAR(pixelOf(other).x, 250, 1e-6);
    EXPECT_NEAR(pixelOf(other).y, 20, 1e-6);
}

TEST_F(TavoGraphicsMotionTest, ThreeNotchesMakeOneUndoGroupAndOneWriteBackAfterTheTimer)
{
    ASSERT_EQ(document.undo.currentRecord(), nullptr);
    const TavoUndo::Command *group = nullptr;
    for (int notch = 0; notch < 3; ++notch) {
        ASSERT_EQ(graphics.zoom(120, 150, 100), 0);
        // The group opened by the first notch is kept so that later notches can be compared with
        // it by address.
        if (notch == 0)
            group = document.undo.currentRecord();
        ASSERT_NE(group, nullptr) << "the burst's group is open";
        EXPECT_EQ(document.undo.currentRecord(), group) << "one group for the burst";
        EXPECT_EQ(document.undo.nestingDepth(), 1);
        // This wait is short enough for the burst to go on; the longer one after the loop lets the
        // timer run out.
        PvDwgViewFake::runEvents(50);
    }
    // All bits of 0x103 must be set; other flags are ignored.
    EXPECT_EQ(group->flags & 0x103u, 0x103u) << "a zoom/pan group";
    EXPECT_TRUE(dwgView.hasTimer(TavoGraphics::kIntelliTimerId));
    EXPECT_EQ(count(TavoUndo::kSaveViewParamRecord), 1) << "one zoom-previous record";
    EXPECT_EQ(view.savedViewportParamCount(), 1);
    EXPECT_EQ(view.synchros, 0) << "not written back while the burst runs";

    PvDwgViewFake::runEvents(350);
    EXPECT_EQ(view.synchros, 1);
    EXPECT_FALSE(dwgView.hasTimer(TavoGraphics::kIntelliTimerId));
    EXPECT_FALSE(graphics.isIntelliTimerRunning());
    EXPECT_EQ(document.undo.currentRecord(), nullptr) << "the timer closed the group";

    // An undo command open before the burst is used and left open.
    ASSERT_EQ(document.undo.beginCommand(L"ZOOM", L"ZOOM", false, 0), Tavo::eOk);
    ASSERT_EQ(graphics.zoom(120, 150, 100), 0);
    // Calling the handler directly ends the burst without waiting. The view is written back a
    // second time, although the command that was already open stays open.
    graphics.onIntelliTimer();
    EXPECT_NE(document.undo.currentRecord(), nullptr);
    EXPECT_EQ(view.synchros, 2);
    (void)document.undo.endCommand(false);
}

TEST_F(TavoGraphicsMotionTest, APanAtTheLastMousePointDoesNothing)
{
    graphics.setLastMousePoint(20, 30);
    graphics.updateCursorPosition(5, 6);
    const KtGePoint3d target = view.target();
    // The point equals the last mouse point, so the pan answers 256 and returns before touching
    // the cursor, which stays at (5, 6).
    EXPECT_EQ(graphics.dolly(20, 30), 256);
    EXPECT_EQ(graphics.cursorX(), 5);
    EXPECT_EQ(graphics.cursorY(), 6);
    EXPECT_TRUE(view.target().isEqualTo(target));
    EXPECT_FALSE(graphics.isIntelliTimerRunning());
}

TEST_F(TavoGraphicsMotionTest, APanFollowsThePointerAndMovesOnlyAlongTheAxisThatIsFree)
{
    // 10 pixels right and 10 up: the drawing follows, the camera goes 1 unit left and 1 down.
    graphics.setLastMousePoint(100, 100);
    ASSERT_EQ(graphics.dolly(110, 90), 0);
    EXPECT_NEAR(view.target().x, -1, 1e-9);
    EXPECT_NEAR(view.target().y, -1, 1e-9);
    EXPECT_EQ(graphics.cursorX(), 110);
    EXPECT_TRUE(graphics.isIntelliTimerRunning());

    // x is refused at its full and at its half step: only y moves, and x's bits are the answer.
    view.xBits = 0x1;
    view.dollyAsked.clear();
    // The step is measured from the previous pan's point (110, 90), so y moves by one unit to -2.
    // Measured from (100, 100) it would have reached -3.
    ASSERT_EQ(graphics.dolly(120, 80), 0x1);
    EXPECT_NEAR(view.target().x, -1, 1e-9);
    EXPECT_NEAR(view.target().y, -2, 1e-9);
    ASSERT_GE(view.dollyAsked.size(), 3u);
    EXPECT_NEAR(view.dollyAsked[1].x, view.dollyAsked[0].x / 2, 1e-12) << "the half step";

    // Both axes refused: their bits together, and nothing moves.
    view.yBits = 0x2;
    // The answer joins the bits of both axes: 0x1 | 0x2 = 0x3.
    EXPECT_EQ(graphics.dolly(130, 70), 0x3);
    EXPECT_NEAR(view.target().y, -2, 1e-9);

    // The pans belong to one burst, so only the first one that moved the view saved a record.
    EXPECT_EQ(count(TavoUndo::kSaveViewParamRecord), 1) << "one zoom-previous record";
    graphics.onIntelliTimer();
    EXPECT_EQ(view.synchros, 1);
    EXPECT_EQ(document.undo.currentRecord(), nullptr);
}

TEST_F(TavoGraphicsMotionTest, WithoutAnActiveViewEveryMotionAnswersZero)
{
    graphics.setActiveGsView(nullptr);
    EXPECT_EQ(graphics.zoom(120, 1, 2), 0);
    EXPECT_EQ(graphics.zoom(2.0), 0);
    EXPECT_EQ(graphics.dolly(5, 5), 0);
    EXPECT_FALSE(graphics.isIntelliTimerRunning());
    // Stopping the timer succeeds even when none is running.
    EXPECT_TRUE(graphics.killIntelliTimer());
}

TEST_F(TavoGraphicsMotionTest, ZoomByAFactorAnswersWhichWayItWasRefused)
{
    // This overload takes the factor itself and no pointer position. The height goes from 20 to 10
    // at once, and no timer is started.
    EXPECT_EQ(graphics.zoom(2.0), 0);
    EXPECT_NEAR(view.fieldHeight(), 10, 1e-12);
    EXPECT_FALSE(graphics.isIntelliTimerRunning()) << "no burst";
    view.refuseZoom = true;
    EXPECT_EQ(graphics.zoom(2.0), 0x10);
    EXPECT_EQ(graphics.zoom(0.5), 0x20);
    // A negative factor answers 0 even while the view refuses zooms, and the height stays at 10.
    // An answer of 0 is therefore no proof that the view changed.
    EXPECT_EQ(graphics.zoom(-1.0), 0);
    EXPECT_NEAR(view.fieldHeight(), 10, 1e-12);
}
