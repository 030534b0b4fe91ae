// The view command targets on a drawing view of 300 x 200 pixels: real-time zoom by vertical
// drags, real-time pan by the left button under PAN and by the middle button under any
// command, and the keys that end the command.
#include "TavoDragCmdTarget.h"

#include "PvDwgViewFake.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "PvViewTestSupport.h"
#include "TavoGraphics.h"

#include <gtest/gtest.h>

namespace {

/// 300 x 200 pixels showing 30 x 20 units; counts the write-backs to the drawing.
class TargetView : public PvViewNumberedGsView<>
{
public:
    TargetView() : PvViewNumberedGsView<>(2, 0, 2)
    {
        // 300 x 200 pixels over 30 x 20 units make 10 pixels per unit, the scale behind the
        // expected positions in the pan tests.
        setViewport(KtGsDCRect{{0, 0}, {300, 200}});
        setView(KtGePoint3d(0, 0, 10), KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, 30, 20);
    }

    // A result other than 0 means that the zoom is refused.
    int canZoom(double, const KtGeVector3d *) override { return zoomRefused ? 1 : 0; }

    int canDolly(const KtGeVector3d &) override { return 0; }

    Tavo::ErrorStatus synchroDbView() const override
    {
        // Counted without writing anywhere. The method is const, which is why the counter is
        // mutable.
        ++synchros;
        return Tavo::eOk;
    }

    mutable int synchros = 0;
    bool zoomRefused = false; ///< the view can be zoomed no further either way
};

CPoint at(int x, int y)
{
    CPoint p;
    p.x = x;
    p.y = y;
    return p;
}

// Puts a graphics object with a numbered view behind the active document, so that targets can be
// driven by calling their mouse and key methods directly.
class TavoDragCmdTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc = shell.addDocument();
        document.activeGraphics = &graphics;
        graphics.setActiveGsView(&view);
    }

    void TearDown() override
    {
        (void)graphics.killIntelliTimer();
        // Detaches the view before the members are destroyed.
        graphics.setActiveGsView(nullptr);
    }

    /// The keys posted to the document's command input.
    std::vector<int> postedKeys() const
    {
        std::vector<int> keys;
        for (const TavoCoreUIO::InputEvent &record : doc->input()->records) {
            // Each record has to be of kind 0, so that its value can be taken as a key code.
            EXPECT_EQ(record.kind, 0);
            keys.push_back(record.value);
        }
        return keys;
    }

    /// One left-button drag from one point to another.
    void leftDrag(TavoDragCmdTarget &target, CPoint from, CPoint to)
    {
        // Set by hand before the press and again before the release, because the mouse methods of
        // the target are called directly.
        graphics.setLastMousePoint(from.x, from.y);
        target.LButtonDown(0, from, &dwgView);
        target.MouseMove(0, to, &dwgView);
        graphics.setLastMousePoint(to.x, to.y);
        target.LButtonUp(0, to, &dwgView);
    }

    PvTestAppShell shell;
    PvTestDwgDoc *doc = nullptr;
    PvTestActiveDocument document;
    PvDwgViewFake dwgView{nullptr, 300, 200};
    TargetView view;
    // Declared after dwgView because it is built from that object's address: members are
    // constructed in the order of declaration and destroyed in reverse.
    TavoGraphics graphics{&dwgView};
};

} // namespace

TEST_F(TavoDragCmdTargetTest, EachTargetNamesItsTypeAndCursor)
{
    TavoPanCmdTarget pan;
    TavoZoomCmdTarget zoom;
    EXPECT_EQ(pan.getType(), 2);
    EXPECT_EQ(zoom.getType(), 1);
    // The handles here are small numbers, not real cursors, so they are compared as integers.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pan.getCursor(CPoint{})), 0u) << "open hand";
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(zoom.getCursor(CPoint{})), 1u) << "resize arrow";
}

TEST_F(TavoDragCmdTargetTest, EscapeDuringADragDoesNothingAndAfterItEndsTheCommand)
{
    TavoZoomCmdTarget target;
    target.initialize();
    target.LButtonDown(0, at(10, 100), &dwgView);
    ASSERT_TRUE(target.isDragging());
    target.Char(27, 1, 0, &dwgView);
    EXPECT_TRUE(target.isDragging());
    EXPECT_TRUE(postedKeys().empty());

    // Released where it was pressed, so the drag ends without any zoom.
    target.LButtonUp(0, at(10, 100), &dwgView);
    EXPECT_FALSE(target.isDragging());
    target.Char('a', 1, 0, &dwgView);
    EXPECT_TRUE(postedKeys().empty()) << "no other key ends it";
    target.Char(27, 1, 0, &dwgView);
    // Exactly one key in all: neither the Escape during the drag nor the letter was posted.
    EXPECT_EQ(postedKeys(), std::vector<int>{27});
    target.unInitialize();
}

TEST_F(TavoDragCmdTargetTest, AFullHeightZoomDragUpDoublesAndDownHalves)
{
    TavoZoomCmdTarget target;
    target.initialize();
    EXPECT_EQ(graphics.cursorType(), TavoDragCmdTarget::kHiddenCursorType);
    // A reference, so it follows the later clear and the texts recorded after it.
    const std::vector<std::wstring> &shown = shell.mainFrame.informTexts;

    target.LButtonDown(0, at(150, 200), &dwgView);
    // 200 pixels up is the full view height, a factor of 2: the field height goes from 20 to 10.
    target.MouseMove(0, at(150, 0), &dwgView);
    EXPECT_NEAR(view.fieldHeight(), 10, 1e-9) << "x2";
    // A move without vertical displacement changes nothing and clears nothing.
    shell.mainFrame.clear();
    target.MouseMove(0, at(40, 0), &dwgView);
    EXPECT_NEAR(view.fieldHeight(), 10, 1e-9);
    EXPECT_TRUE(shown.empty());
    // Shows that each move counts from the one before and not from the press point. The press was
    // also at y = 200, so measured from there the displacement would be 0; from y = 0 it is a full
    // height down, and 10 becomes 20.
    target.MouseMove(0, at(40, 200), &dwgView);
    EXPECT_NEAR(view.fieldHeight(), 20, 1e-9) << "then 1/2";
    EXPECT_EQ(shown, std::vector<std::wstring>{L""})
            << "a zoom that went through clears the message";
    target.LButtonUp(0, at(40, 200), &dwgView);
    EXPECT_EQ(view.realtimeMotions(), 0);

    target.unInitialize();
    EXPECT_EQ(graphics.cursorType(), 1u) << "the cross-hair is back";
}

TEST_F(TavoDragCmdTargetTest, AZoomThatIsRefusedTellsTheMainWindowWhichWay)
{
    TavoZoomCmdTarget target;
    target.initialize();
    view.zoomRefused = true;
    const std::vector<std::wstring> &shown = shell.mainFrame.informTexts;
    target.LButtonDown(0, at(150, 100), &dwgView);
    shell.mainFrame.clear();
    // Up from y = 100 to 50 asks to zoom in; the next move, down to 150, asks to zoom out. Each
    // refusal gives its own message.
    target.MouseMove(0, at(150, 50), &dwgView);
    target.MouseMove(0, at(150, 150), &dwgView);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Can't be further zoomed in.",
                                                L"Can't be further zoomed out."}));
    EXPECT_NEAR(view.fieldHeight(), 20, 1e-9) << "the view is left as it was";

    // Without a main window the message goes nowhere.
    shell.withMainFrame = false;
    shell.mainFrame.clear();
    // Another upward move that is refused, which would add a text if a main window were there.
    target.MouseMove(0, at(150, 50), &dwgView);
    EXPECT_TRUE(shown.empty());
    shell.withMainFrame = true;
    target.LButtonUp(0, at(150, 50), &dwgView);
    target.unInitialize();
}

TEST_F(TavoDragCmdTargetTest, TwoDragsInOnePanSaveTheViewOnceAndWriteItBackAtTheEnd)
{
    // Without undo the bursts record no zoom-previous entries of their own.
    document.withController = false;
    TavoPanCmdTarget target;
    target.initialize();
    EXPECT_TRUE(target.isInitializedByCommand());
    // Each drag goes 10 pixels right and 10 up, one unit each way. The drawing follows the hand,
    // so the view's target moves by -1 in x and y per drag, -2 in all.
    leftDrag(target, at(100, 100), at(110, 90));
    leftDrag(target, at(50, 50), at(60, 40));
    EXPECT_NEAR(view.target().x, -2, 1e-9) << "both drags moved the view";
    EXPECT_NEAR(view.target().y, -2, 1e-9);
    // The second drag adds no second saved view, since both belong to one run of the command.
    EXPECT_EQ(view.savedViewportParamCount(), 1);
    EXPECT_FALSE(target.isViewSynchronized());
    // Fired by hand so that writes belonging to the bursts are in the count taken next; the exit
    // can then be checked as exactly one more.
    graphics.onIntelliTimer();
    const int burstWrites = view.synchros;

    // Enter (13) ends the command just as Escape does, and the key itself is posted.
    target.Char(13, 1, 0, &dwgView);
    EXPECT_EQ(postedKeys(), std::vector<int>{13});
    EXPECT_EQ(view.synchros, burstWrites + 1) << "written back once, at exit";
    EXPECT_TRUE(target.isViewSynchronized());
    target.unInitialize();
    EXPECT_FALSE(target.isInitializedByCommand());
}

TEST_F(TavoDragCmdTargetTest, AMiddleButtonPanHidesTheCursorForTheDragOnly)
{
    // A type other than the cross-hair's 1, so the check after the drag tells a restored cursor
    // from one reset to the default.
    graphics.setCursorType(3);
    // The call returns the former state, which is put back at the end. Snaps are switched on here
    // so that the drag has something to suspend.
    const bool osnapOn = graphics.osnapManager()->setOsnapOn(true);
    // Never initialized: a middle-button pan runs under another command, so the press itself has
    // to hide the cursor and the release has to restore it.
    TavoPanCmdTarget target;
    graphics.setLastMousePoint(100, 100);
    target.MButtonDown(0, at(100, 100), &dwgView);
    ASSERT_TRUE(target.isDragging());
    EXPECT_EQ(graphics.cursorType(), TavoDragCmdTarget::kHiddenCursorType);
    EXPECT_FALSE(graphics.osnapManager()->isOsnapOn());
    EXPECT_TRUE(view.target().isEqualTo(KtGePoint3d::kOrigin)) << "the press point moves nothing";
    EXPECT_EQ(view.realtimeMotions(), 3);

    target.MouseMove(0, at(120, 100), &dwgView);
    // 20 pixels to the right are 2 units, so the target moves to x = -2.
    EXPECT_NEAR(view.target().x, -2, 1e-9);
    target.MButtonUp(0, at(120, 100), &dwgView);
    EXPECT_FALSE(target.isDragging());
    EXPECT_EQ(graphics.cursorType(), 3u);
    EXPECT_TRUE(graphics.osnapManager()->isOsnapOn());
    (void)graphics.osnapManager()->setOsnapOn(osnapOn);
}

TEST_F(TavoDragCmdTargetTest, WithoutGraphicsAPressEndsAtOnceAndTheCursorIsLeftAlone)
{
    // Cleared before initialize, so the target finds no graphics at any point of its life.
    document.activeGraphics = nullptr;
    graphics.setCursorType(3);
    TavoZoomCmdTarget target;
    target.initialize();
    target.LButtonDown(0, at(10, 10), &dwgView);
    EXPECT_FALSE(target.isDragging());
    target.unInitialize();
    // Still the 3 set above, so neither initialize nor unInitialize changed the cursor of a
    // graphics object that is not the active one.
    EXPECT_EQ(graphics.cursorType(), 3u);
    EXPECT_EQ(view.savedViewportParamCount(), 0);
}
