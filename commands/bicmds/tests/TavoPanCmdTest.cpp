// PAN at the scripted command line: two points move the view, anything else leaves it, and input
// typed by the user runs the real-time form.

#include "TavoPanCmd.h"

#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "PvBiCmdsTestSupport.h"
#include "PvPanUtil.h"
#include "TavoDocData.h"
#include "TavoDragCmdTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

/// The view's pan target, counting what the command asks of it.
class CountingPanTarget : public TavoPanCmdTarget
{
public:
    void initialize() override { ++initialized; }

    void unInitialize() override { ++uninitialized; }

    int initialized = 0;
    int uninitialized = 0;
};

/// A drawing view whose active target is the test's pan target while type 2 is active.
class PanTestDwgView : public CTavoDwgView
{
public:
    ITavoCmdTarget *getActiveCmdTarget() const override
    {
        return activeType == TavoPanCmdTarget::kType ? const_cast<CountingPanTarget *>(&target)
                                                     : nullptr;
    }

    CountingPanTarget target;
    int activeType = 1;
};

/// The context of a run whose input a script may supply, in a drawing view whose command targets
/// the test follows.
class PanTestContext : public PvBiCmdsTestContext
{
public:
    using PvBiCmdsTestContext::PvBiCmdsTestContext;

    bool scriptWorking() override { return script; }

    CTavoDwgView *currentDwgView() override { return &view; }

    int setActiveCmdTarget(int type) override
    {
        activations.push_back(type);
        return std::exchange(view.activeType, type);
    }

    bool script = false;
    PanTestDwgView view;
    std::vector<int> activations;
};

/// The drawing's record is centred on (100, 50) in a plan view of the world.
class TavoPanCmdTest : public PvBiCmdsCommandTest
{
protected:
    void SetUp() override
    {
        PvBiCmdsCommandTest::SetUp();
        if (HasFatalFailure())
            return;
        panContext = std::make_unique<PanTestContext>(context);
        setRecordView(KtGePoint2d(100, 50), 40.0, 60.0);
    }

    void TearDown() override
    {
        panContext.reset();
        PvBiCmdsCommandTest::TearDown();
    }

    /// Runs PAN in the context of the test, as runCommand does in its own.
    bool pan(const std::wstring &keys)
    {
        return run(
                [this] {
                    TavoCommandGlobal::getInstance()->setCurBuildInCmdCtx(panContext.get());
                    TavoPanCmd command;
                    result = command.execute(panContext.get());
                    TavoCommandGlobal::getInstance()->setCurBuildInCmdCtx(nullptr);
                },
                keys);
    }

    /// The redraws asked for: the input layer asks for other repairs of its own.
    int redraws() const
    {
        return int(std::count(zoomGraphics.invalidations.begin(), zoomGraphics.invalidations.end(),
                              2));
    }

    void expectCentre(double x, double y)
    {
        const RecordView view = recordView();
        EXPECT_NEAR(view.centre.x, x, 1e-9);
        EXPECT_NEAR(view.centre.y, y, 1e-9);
        EXPECT_DOUBLE_EQ(view.height, 40.0) << "the scale stays";
    }

    std::unique_ptr<PanTestContext> panContext;
};

} // namespace

TEST_F(TavoPanCmdTest, TwoPointsFromAScriptALispExpressionOrAMenuMoveTheView)
{
    struct Case
    {
        const char *name;
        bool script;
        std::uint32_t sourceBits;
    };

    const Case cases[] = {
            {"a script", true, 0},
            {"a LISP expression", false, 0x1},
            {"a menu macro", false, 0x4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setRecordView(KtGePoint2d(100, 50), 40.0, 60.0);
        zoomGraphics.invalidations.clear();
        panContext->script = c.script;
        data->_scriptCmdLineState = c.sourceBits;
        ASSERT_TRUE(pan(L"10,10\r15,12\r"));
        EXPECT_EQ(result, 0);
        // The drawing moves with the displacement (5, 2): the centre goes the other way.
        expectCentre(95, 48);
        EXPECT_EQ(redraws(), 1) << "a redraw at the next repair";
    }
    data->_scriptCmdLineState = 0;
}

TEST_F(TavoPanCmdTest, ANumberAtTheSecondPointOrEscChangesNothing)
{
    panContext->script = true;
    ASSERT_TRUE(pan(L"10,10\r5\r"));
    expectCentre(100, 50);
    EXPECT_EQ(redraws(), 0);
    const std::wstring shown = takeCommandLine();
    EXPECT_NE(shown.find(L"Specify the base point or displacement: "), std::wstring::npos);
    EXPECT_NE(shown.find(L"Please specify second point: "), std::wstring::npos);

    ASSERT_TRUE(pan(L"10,10\r\x1b"));
    expectCentre(100, 50);
    ASSERT_TRUE(pan(L"\x1b"));
    expectCentre(100, 50);

    // The same point twice moves nothing but still asks for the redraw.
    zoomGraphics.invalidations.clear();
    ASSERT_TRUE(pan(L"10,10\r10,10\r"));
    expectCentre(100, 50);
    EXPECT_EQ(redraws(), 1);
}

TEST_F(TavoPanCmdTest, TypedByTheUserItHandsTheMouseToThePanTargetUntilTheWaitEnds)
{
    ASSERT_FALSE(pan(L""));
    EXPECT_NE(drawing.host().printed.find(
                      L"Press ESC or ENTER to exit, or right-click to display shortcut menu.\n"),
              std::wstring::npos);
    // The pan target has the mouse while the command waits.
    EXPECT_EQ(panContext->activations, std::vector<int>{2});
    EXPECT_EQ(panContext->view.target.initialized, 1);
    // No base point is asked: the typed point is the real-time wait's text.
    type(L"10,10\r");
    ASSERT_TRUE(finished());
    expectCentre(100, 50);
    // The target that was active before (the zoom target) is active again.
    EXPECT_EQ(panContext->activations, (std::vector<int>{2, 1}));
    EXPECT_EQ(panContext->view.target.uninitialized, 1);
}

TEST_F(TavoPanCmdTest, InALayoutTheViewportEntitysViewCentreMoves)
{
    KtDbObjectId id;
    ASSERT_NO_FATAL_FAILURE(showLayoutViewport(KtGePoint2d(100, 50), 40.0, id));

    panContext->script = true;
    ASSERT_TRUE(pan(L"10,10\r15,12\r"));
    KtDbViewport *moved = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, moved, KtDb::kForRead), Tavo::eOk);
    EXPECT_NEAR(moved->viewCenter().x, 95.0, 1e-9);
    EXPECT_NEAR(moved->viewCenter().y, 48.0, 1e-9);
    EXPECT_DOUBLE_EQ(moved->viewHeight(), 40.0);
    (void)moved->close();
    expectCentre(100, 50);
}

TEST_F(TavoPanCmdTest, AViewOfAnotherObjectOrNoneMovesNothing)
{
    const double by[3] = {5, 2, 0};
    // The view names the layer "0": no viewport, nothing written, nothing redrawn.
    zoomGraphics.zoomView.record = drawing.database()->layerZero();
    PvPanUtil(panContext.get()).updateCurViewPortPos(by);
    zoomGraphics.zoomView.record = KtDbObjectId();
    PvPanUtil(panContext.get()).updateCurViewPortPos(by);
    PvPanUtil(nullptr).updateCurViewPortPos(by);
    PvPanUtil(nullptr).doPanCmd();
    EXPECT_EQ(redraws(), 0);
    expectCentre(100, 50);
}
