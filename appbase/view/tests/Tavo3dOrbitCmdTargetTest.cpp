// 3D orbit on a drawing view of 800 × 600 pixels showing a top view of 80 × 60 units: the handler
// under the pointer, free, axis and roll drags, the middle-button pan and the keys that end the
// command.
#include "Tavo3dOrbitCmdTarget.h"

#include "KtGiBaseVectorizer.h"
#include "PvDwgViewFake.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "PvUser32.h"
#include "PvViewTestSupport.h"
#include "TavoGraphics.h"

#include <QCoreApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// The window system's key input as Qt's own test tools feed it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString &text, bool autorep, ushort count);
QT_END_NAMESPACE

// The window system's key input as Qt's own test tools feed it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString &text, bool autorep, ushort count);
QT_END_NAMESPACE

namespace {

constexpr double kPi = 3.14159265358979323846;

CPoint at(int x, int y)
{
    CPoint p;
    p.x = x;
    p.y = y;
    return p;
}

/// Has the window system report the Shift key pressed or released.
void shiftKey(QWindow &window, bool press)
{
    qt_handleKeyEvent(&window, press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Shift,
                      press ? Qt::ShiftModifier : Qt::NoModifier, QString(), false, 1);
    QCoreApplication::processEvents();
}

/// A view that lets every pan through.
class OrbitView : public PvViewNumberedGsView<>
{
public:
    OrbitView() : PvViewNumberedGsView<>(2, 0, 2) {}

    int canDolly(const KtGeVector3d &) override { return 0; }
};

double angleBetween(const KtGeVector3d &a, const KtGeVector3d &b)
{
    return std::acos(std::clamp(a.normal().dotProduct(b.normal()), -1.0, 1.0));
}

class Tavo3dOrbitCmdTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc = shell.addDocument();
        document.activeGraphics = &graphics;
        view.setViewport(KtGsDCRect{{0, 0}, {800, 600}});
        view.setView(KtGePoint3d(0, 0, 10), KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, 80, 60);
        view.viewport.initialize(&graphics, &view, nullptr);
        graphics.setActiveGsView(&view);
        graphics.setCursorType(1);
        osnapBefore = graphics.osnapManager()->setOsnapOn(true);
        target.initialize();
        target.setRotCenter(KtGePoint3d::kOrigin);
    }

    void TearDown() override
    {
        target.unInitialize();
        (void)graphics.osnapManager()->setOsnapOn(osnapBefore);
        (void)graphics.killIntelliTimer();
        graphics.setActiveGsView(nullptr);
    }

    /// Moves the pointer to from (choosing the handler there), then drags with the left button
    /// to to.
    void leftDrag(CPoint from, CPoint to)
    {
        target.MouseMove(0, from, &dwgView);
        target.LButtonDown(0, from, &dwgView);
        target.MouseMove(0, to, &dwgView);
        target.LButtonUp(0, to, &dwgView);
    }

    /// Where point shows on the device.
    KtGePoint3d onDevice(const KtGePoint3d &point) const
    {
        return KtGePoint3d(point).transformBy(view.worldToDeviceMatrix());
    }

    std::vector<int> postedKeys() const
    {
        std::vector<int> keys;
        for (const TavoCoreUIO::InputEvent &record : doc->input()->records)
            keys.push_back(record.value);
        return keys;
    }

    PvTestAppShell shell;
    PvTestDwgDoc *doc = nullptr;
    PvTestActiveDocument document;
    PvDwgViewFake dwgView{nullptr, 800, 600};
    OrbitView view;
    TavoGraphics graphics{&dwgView};
    Tavo3dOrbitCmdTarget target;
    bool osnapBefore = false;
};

} // namespace

TEST_F(Tavo3dOrbitCmdTargetTest, ThePointerPicksTheHandlerOfTheArcballRegionUnderIt)
{
    EXPECT_EQ(target.getType(), 3);
    EXPECT_EQ(graphics.cursorType(), TavoDragCmdTarget::kHiddenCursorType);
    EXPECT_FALSE(graphics.osnapManager()->isOsnapOn());
    EXPECT_NEAR(target.getFreeOrbit()->circleRadius(), 28.236, 1e-9);
    EXPECT_NEAR(target.getFreeOrbit()->getScreenRadius(), 400.0, 1e-9);

    // Before the pointer has moved no handler is chosen: a press starts nothing.
    EXPECT_EQ(target.getCurrentHandler(), nullptr);
    target.LButtonDown(0, at(400, 300), &dwgView);
    EXPECT_FALSE(target.isDragging());

    struct Case
    {
        const char *name;
        CPoint point;
        Tavo3dOrbitCmdBase *handler;
        int kind;
    };

    const Case cases[] = {
            {"the centre", at(400, 300), target.getFreeOrbit(), 3},
            {"the right handle", at(682, 300), target.getRightOrbit(), 1},
            {"the left handle", at(118, 302), target.getRightOrbit(), 1},
            {"the top handle", at(400, 18), target.getTopOrbit(), 0},
            {"the bottom handle", at(398, 582), target.getTopOrbit(), 0},
            {"inside the ball and the right handle", at(672, 300), target.getRightOrbit(), 1},
            {"inside the ball near its rim", at(600, 450), target.getFreeOrbit(), 3},
            {"a corner", at(20, 20), target.getRollOrbit(), 2},
            {"beyond the right handle", at(750, 300), target.getRollOrbit(), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        target.MouseMove(0, c.point, &dwgView);
        EXPECT_EQ(target.getCurrentHandler(), c.handler);
        EXPECT_EQ(c.handler->getCursorType(), c.kind);
    }
    // A view command's cursor request keeps what is given back at the end.
    target.setCursor();
    target.unInitialize();
    EXPECT_EQ(graphics.cursorType(), 1u);
    EXPECT_TRUE(graphics.osnapManager()->isOsnapOn()) << "running object snap is back on";
    EXPECT_EQ(target.getFreeOrbit(), nullptr);
}

TEST_F(Tavo3dOrbitCmdTargetTest, AFreeDragTurnsTheViewAboutTheRotationCentre)
{
    // Along the middle row from the centre: a turn about the vertical screen axis by twice the
    // angle the pointer's point on the ball moves, with the target and distance kept.
    leftDrag(at(400, 300), at(500, 300));
    EXPECT_NEAR(angleBetween(view.viewDir(), KtGeVector3d::kZAxis), 2.0 * std::asin(0.25), 1e-9);
    EXPECT_NEAR(view.target().distanceTo(KtGePoint3d::kOrigin), 0.0, 1e-9);
    EXPECT_NEAR(view.position().distanceTo(view.target()), 10.0, 1e-9);
    EXPECT_NEAR(angleBetween(view.upVector(), KtGeVector3d::kYAxis), 0.0, 1e-9);
    EXPECT_FALSE(target.isDragging());
    EXPECT_EQ(view.savedViewportParamCount(), 1) << "the view before the drag is kept";

    // About a centre off the target, that centre stays on its pixel.
    const KtGePoint3d centre(10.0, 5.0, 2.0);
    target.setRotCenter(centre);
    const KtGePoint3d before = onDevice(centre);
    const KtGeVector3d direction = view.viewDir();
    leftDrag(at(380, 280), at(430, 330));
    EXPECT_GT(angleBetween(view.viewDir(), direction), 0.05);
    const KtGePoint3d after = onDevice(centre);
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.y, before.y, 1e-6);
}

TEST_F(Tavo3dOrbitCmdTargetTest, AnAxisDragTurnsAboutOneScreenAxisFromItsOwnMotionOnly)
{
    struct Case
    {
        const char *name;
        CPoint handle, to;
        // The screen axis that stays, and the turn.
        KtGeVector3d kept;
        double turn;
    };

    const Case cases[] = {
            // The pointer vector of a side handle keeps x only, of a top handle y only.
            {"the right handle, moved right and down", at(682, 300), at(720, 350),
             KtGeVector3d::kYAxis, 2.0 * (std::asin(320.0 / 400.0) - std::asin(282.0 / 400.0))},
            {"the top handle, moved down and right", at(400, 18), at(450, 100),
             KtGeVector3d::kXAxis, 2.0 * (std::asin(282.0 / 400.0) - std::asin(200.0 / 400.0))},
            {"the right handle, moved straight down", at(682, 300), at(682, 400),
             KtGeVector3d::kYAxis, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view.setView(KtGePoint3d(0, 0, 10), KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, 80, 60);
        leftDrag(c.handle, c.to);
        const KtGeVector3d keptAfter = c.kept == KtGeVector3d::kYAxis
                                               ? view.upVector()
                                               : view.upVector().crossProduct(view.viewDir());
        EXPECT_NEAR(angleBetween(keptAfter, c.kept), 0.0, 1e-7);
        EXPECT_NEAR(angleBetween(view.viewDir(), KtGeVector3d::kZAxis), c.turn, 1e-9);
        EXPECT_NEAR(view.target().distanceTo(KtGePoint3d::kOrigin), 0.0, 1e-9);
    }
}

TEST_F(Tavo3dOrbitCmdTargetTest, OutsideTheBallTheDragRollsAboutTheViewingDirection)
{
    // A quarter turn around the screen centre.
    leftDrag(at(750, 300), at(400, -50));
    EXPECT_NEAR(angleBetween(view.viewDir(), KtGeVector3d::kZAxis), 0.0, 1e-9);
    EXPECT_NEAR(angleBetween(view.upVector(), KtGeVector3d::kYAxis), kPi / 2.0, 1e-9);
    EXPECT_NEAR(view.target().distanceTo(KtGePoint3d::kOrigin), 0.0, 1e-9);

    // Straight away from the centre: no roll.
    const KtGeVector3d up = view.upVector();
    leftDrag(at(750, 300), at(790, 300));
    EXPECT_NEAR(angleBetween(view.upVector(), up), 0.0, 1e-7);
}

TEST_F(Tavo3dOrbitCmdTargetTest, TheMiddleButtonPansAndGivesTheHandlerBack)
{
    target.MouseMove(0, at(400, 300), &dwgView);
    graphics.setLastMousePoint(400, 300);
    target.MButtonDown(0, at(400, 300), &dwgView);
    EXPECT_TRUE(target.isPanning());
    EXPECT_EQ(target.getCurrentHandler(), target.getPanTarget());
    target.MouseMove(0, at(440, 300), &dwgView);
    EXPECT_NEAR(view.target().x, -4.0, 1e-9) << "ten pixels a unit";
    EXPECT_TRUE(view.viewDir().isParallelTo(KtGeVector3d::kZAxis)) << "panned, not turned";
    target.MButtonUp(0, at(440, 300), &dwgView);
    EXPECT_FALSE(target.isPanning());
    EXPECT_FALSE(target.getPanTarget()->isDragging());
    EXPECT_EQ(target.getCurrentHandler(), target.getFreeOrbit());
    // Each circle places the arcball on the view before it draws.
    view.zoom(2.0);
    KtGiBaseVectorizer draw;
    target.getTopOrbit()->viewportDraw(&draw);
    EXPECT_NEAR(target.getFreeOrbit()->circleCenter().x, -4.0, 1e-9);
    EXPECT_NEAR(target.getFreeOrbit()->circleRadius(), 28.236 / 2.0, 1e-9);
    EXPECT_NEAR(target.getTopOrbit()->circleCenter().y, 28.236 / 2.0, 1e-9);
    // The next moves choose handlers again.
    target.MouseMove(0, at(20, 20), &dwgView);
    EXPECT_EQ(target.getCurrentHandler(), target.getRollOrbit());
    EXPECT_EQ(graphics.cursorType(), TavoDragCmdTarget::kHiddenCursorType);

    // A press before any move pans as well, and its release gives a handler back.
    Tavo3dOrbitCmdTarget fresh;
    fresh.initialize();
    fresh.MButtonDown(0, at(400, 300), &dwgView);
    EXPECT_TRUE(fresh.isPanning());
    fresh.MButtonUp(0, at(400, 300), &dwgView);
    EXPECT_EQ(fresh.getCurrentHandler(), fresh.getFreeOrbit());
    fresh.unInitialize();
}

TEST_F(Tavo3dOrbitCmdTargetTest, WithLeftShiftHeldAShiftStartedOrbitTurnsWithTheMiddleButton)
{
    QWindow window;
    window.resize(20, 20);
    window.show();
    target.changeStartMethodByShift();
    EXPECT_FALSE(target.isStartByCmd());
    shiftKey(window, true);
    ASSERT_NE(GetKeyState(160), 0);
    target.MButtonDown(0, at(400, 300), &dwgView);
    EXPECT_FALSE(target.isPanning());
    EXPECT_EQ(target.getCurrentHandler(), target.getFreeOrbit());
    target.MouseMove(0, at(500, 300), &dwgView);
    EXPECT_NEAR(angleBetween(view.viewDir(), KtGeVector3d::kZAxis), 2.0 * std::asin(0.25), 1e-9);
    target.MButtonUp(0, at(500, 300), &dwgView);
    EXPECT_FALSE(target.isDragging()) << "the release ends the orbit";
    shiftKey(window, false);

    // Without Shift the same press pans.
    target.MButtonDown(0, at(400, 300), &dwgView);
    EXPECT_TRUE(target.isPanning());
    target.MButtonUp(0, at(400, 300), &dwgView);
    target.restoreStartMethodByCmd();
    EXPECT_TRUE(target.isStartByCmd());
}

TEST_F(Tavo3dOrbitCmdTargetTest, EscapeDuringADragDoesNothingAndAfterItEndsTheCommand)
{
    target.MouseMove(0, at(400, 300), &dwgView);
    target.LButtonDown(0, at(400, 300), &dwgView);
    ASSERT_TRUE(target.isDragging());
    target.Char(27, 1, 0, &dwgView);
    EXPECT_TRUE(target.isDragging());
    EXPECT_TRUE(postedKeys().empty());
    target.LButtonUp(0, at(400, 300), &dwgView);
    EXPECT_FALSE(target.getFreeOrbit()->isDragging());
    target.Char(27, 1, 0, &dwgView);
    EXPECT_EQ(postedKeys(), std::vector<int>{27});
}
