// ZOOM typed at the command line of a document: the window, typed scales, the centre's height,
// extents, Previous, the main prompt's refusal of text and the pickfirst set afterwards.

#include "TavoZoomCmd.h"

#include "PvBiCmdsTestSupport.h"
#include "PvZoomUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kTol = 1e-9;

int runZoom(ITavoBuildInCommandContext *context)
{
    TavoZoomCmd zoom;
    return zoom.execute(context);
}

class TavoZoomCmdTest : public PvBiCmdsCommandTest
{
protected:
    void SetUp() override
    {
        PvBiCmdsCommandTest::SetUp();
        if (HasFatalFailure())
            return;
        // A view 15 wide and 10 high: the ratio 1.5.
        setRecordView(KtGePoint2d(100, 100), 8.0, 12.0);
    }

    bool zoom(const std::wstring &keys) { return runCommand(runZoom, keys); }

    void expectView(const KtGePoint2d &centre, double height)
    {
        const RecordView view = recordView();
        EXPECT_NEAR(view.centre.x, centre.x, kTol);
        EXPECT_NEAR(view.centre.y, centre.y, kTol);
        EXPECT_NEAR(view.height, height, kTol);
        EXPECT_NEAR(view.width, 1.5 * height, kTol);
    }
};

} // namespace

TEST_F(TavoZoomCmdTest, AWindowFillsTheViewAtItsRatioAndOnlyRedraws)
{
    ASSERT_TRUE(zoom(L"W\r0,0\r30,10\r"));
    EXPECT_EQ(result, 0);
    expectView(KtGePoint2d(15, 5), 20.0);
    EXPECT_EQ(zoomGraphics.invalidations, std::vector<int>{2});
}

TEST_F(TavoZoomCmdTest, APickAtTheMainPromptIsTheFirstCornerOfTheWindow)
{
    // The pick is typed as a point; only the opposite corner is asked then.
    ASSERT_TRUE(zoom(L"10,10\r40,30\r"));
    // (30 / 1.5 = 20) = 20 high: the height of the box, about its middle.
    expectView(KtGePoint2d(25, 20), 20.0);
}

TEST_F(TavoZoomCmdTest, TypedScalesChangeTheHeightAboutTheSameCentre)
{
    struct Case
    {
        const char *name;
        const wchar_t *keys;
        double height;
    };

    // A new drawing's limits are 12 x 9: at the ratio 1.5 they need a height of 9.
    const Case cases[] = {
            {"nX halves the present height", L"2x\r", 4.0},
            {"n is relative to the limits", L"2\r", 4.5},
            {"nXP in the model tab is nX", L"4xp\r", 2.0},
            {"the Scale option", L"S\r0.5x\r", 16.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setRecordView(KtGePoint2d(100, 100), 8.0, 12.0);
        ASSERT_TRUE(zoom(c.keys));
        expectView(KtGePoint2d(100, 100), c.height);
    }
}

TEST_F(TavoZoomCmdTest, AtTheScaleOrHeightPromptANumberIsTheNewHeight)
{
    // Enter keeps the centre; 10 is a height, not a factor.
    ASSERT_TRUE(zoom(L"C\r\r10\r"));
    expectView(KtGePoint2d(100, 100), 10.0);

    // A new centre; Enter at the height keeps the height.
    ASSERT_TRUE(zoom(L"C\r5,6\r\r"));
    expectView(KtGePoint2d(5, 6), 10.0);

    // Left: the corner and the height give the view above and right of it.
    ASSERT_TRUE(zoom(L"L\r0,0\r4\r"));
    expectView(KtGePoint2d(3, 2), 4.0);
}

TEST_F(TavoZoomCmdTest, TextThatIsNoScaleAtTheHeightPromptIsAskedAgain)
{
    for (const wchar_t *option : {L"C\r\r", L"L\r\r"}) {
        SCOPED_TRACE(option[0] == L'C' ? "Center" : "Left");
        setRecordView(KtGePoint2d(100, 100), 8.0, 12.0);
        zoomGraphics.invalidations.clear();
        EXPECT_FALSE(zoom(std::wstring(option) + L"abc\r"));
        EXPECT_NEAR(recordView().height, 8.0, kTol) << "no height was given";
        EXPECT_TRUE(zoomGraphics.invalidations.empty());
        type(L"6\r");
        ASSERT_TRUE(finished());
        EXPECT_NEAR(recordView().height, 6.0, kTol);
    }
}

TEST_F(TavoZoomCmdTest, ExtentsOfASinglePointGiveAViewOneHighHalfAUnitAbove)
{
    zoomGraphics.zoomView.shown = KtGeExtents3d(KtGePoint3d(2, 3, 0), KtGePoint3d(2, 3, 0));
    ASSERT_TRUE(zoom(L"E\r"));
    expectView(KtGePoint2d(2, 3.5), 1.0);
    EXPECT_EQ(zoomGraphics.invalidations, std::vector<int>{2});

    // The box grows by three pixels of the view's height on every side: 300 pixels high, a
    // box 30 high grows by 0.3.
    zoomGraphics.zoomView.shown = KtGeExtents3d(KtGePoint3d(0, 0, 0), KtGePoint3d(30, 30, 0));
    ASSERT_TRUE(zoom(L"E\r"));
    expectView(KtGePoint2d(15, 15), 30.6);
}

TEST_F(TavoZoomCmdTest, WithoutExtentsOrLimitsTheViewStays)
{
    // Nothing shown, and no application viewport to see the limits through.
    zoomGraphics.zoomView.viewport = nullptr;
    for (const wchar_t *keys : {L"E\r", L"A\r"}) {
        ASSERT_TRUE(zoom(keys));
        expectView(KtGePoint2d(100, 100), 8.0);
        EXPECT_TRUE(zoomGraphics.invalidations.empty());
    }
}

TEST_F(TavoZoomCmdTest, TextAtTheMainPromptIsRefusedAndTheMainPromptAskedAgain)
{
    (void)takeCommandLine();
    EXPECT_FALSE(zoom(L"abc\r"));
    const std::wstring shown = takeCommandLine();
    EXPECT_NEAR(recordView().height, 8.0, kTol);
    type(L"2x\r");
    ASSERT_TRUE(finished()) << "the main prompt was asked again";
    EXPECT_NEAR(recordView().height, 4.0, kTol);
    if (!commandStringsBuilt())
        GTEST_SKIP() << "the command string module is not built";
    EXPECT_NE(shown.find(L"Requires a distance, number, or option keyword."), std::wstring::npos)
            << std::string(shown.begin(), shown.end());
}

TEST_F(TavoZoomCmdTest, PreviousWithNothingSavedSaysSo)
{
    (void)takeCommandLine();
    ASSERT_TRUE(zoom(L"P\r"));
    const std::wstring shown = takeCommandLine();
    expectView(KtGePoint2d(100, 100), 8.0);
    if (!commandStringsBuilt())
        GTEST_SKIP() << "the command string module is not built";
    EXPECT_NE(shown.find(L"Previous view not saved."), std::wstring::npos)
            << std::string(shown.begin(), shown.end());
}

TEST_F(TavoZoomCmdTest, ThePickfirstSetIsEmptyAfterwards)
{
    for (const wchar_t *keys : {L"2x\r", L"\x1b"}) {
        commandContext->pickfirst.append(recordId);
        ASSERT_EQ(commandContext->pickfirst.length(), 1);
        ASSERT_TRUE(zoom(keys));
        EXPECT_EQ(commandContext->pickfirst.length(), 0);
    }
}

TEST_F(TavoZoomCmdTest, EscAtAnyPromptLeavesTheView)
{
    for (const wchar_t *keys :
         {L"\x1b", L"W\r\x1b", L"W\r0,0\r\x1b", L"C\r\x1b", L"C\r\r\x1b", L"S\r\x1b"}) {
        ASSERT_TRUE(zoom(keys));
        expectView(KtGePoint2d(100, 100), 8.0);
    }
    EXPECT_TRUE(zoomGraphics.invalidations.empty());
}

// The start view comes back through the running command's undo, which the command machinery
// opens: the window test of the shell shows that part.
TEST_F(TavoZoomCmdTest, DynamicShowsTheWholeDrawingUntilEsc)
{
    zoomGraphics.zoomView.shown = KtGeExtents3d(KtGePoint3d(0, 0, 0), KtGePoint3d(300, 200, 0));
    EXPECT_FALSE(zoom(L"D\r"));
    // The drawing and a tenth more: 300 wide at the ratio 1.5 is 200 high, 220 with the tenth.
    expectView(KtGePoint2d(150, 100), 220.0);
    escape();
    EXPECT_TRUE(finished());
    EXPECT_TRUE(zoomGraphics.drawables.empty()) << "the overlays are gone";
}
