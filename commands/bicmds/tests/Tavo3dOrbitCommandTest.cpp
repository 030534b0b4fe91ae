// 3DORBIT on a scripted document: refused in a layout's paper space and without a view; while
// it waits the view is locked and drawn in 3D; afterwards lock, render mode, LASTPOINT and
// OSMODE are as they were, whatever the view had before.
#include "KtEdFlatFunctions.h"
#include "PvBiCmdsTestSupport.h"
#include "PvSysvarLink.h"
#include "Tavo3dOrbitCmd.h"
#include "Tavo3dOrbitCmdTarget.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoImpInternalServices.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <string>

#include "CTavoDwgDoc.h"

namespace {

/// A view that keeps its lock and render mode.
class OrbitTestView : public KtGsView
{
public:
    bool isLocked() const override { return locked; }

    bool setLocked(bool lock) override
    {
        locked = lock;
        return true;
    }

    int mode() const override { return renderMode; }

    void setMode(RenderMode mode) override { renderMode = mode; }

    KtGePoint3d target() const override { return cameraTarget; }

    bool locked = false;
    int renderMode = k2DOptimized;
    KtGePoint3d cameraTarget;
};

/// A drawing view with the orbit target among its command targets.
class OrbitTestDwgView : public CTavoDwgView
{
public:
    // Returns the type that was active before, which lets the caller put it back once the orbit
    // ends.
    int ActivateCmdTarget(int type) override
    {
        const int former = activeType;
        activeType = type;
        return former;
    }

    ITavoCmdTarget *getActiveCmdTarget() const override
    {
        // The orbit target is handed out only while its own type is active; with any other type
        // there is no target.
        return activeType == Tavo3dOrbitCmdTarget::kType ? &orbit : nullptr;
    }

    int activeType = 0;
    // Mutable because the const getActiveCmdTarget hands out a non-const pointer to it.
    mutable Tavo3dOrbitCmdTarget orbit;
};

/// The document's context with the test's view as the active one (none when null).
class OrbitTestContext : public TavoImpBuildInCommandContext
{
public:
    OrbitTestContext(TavoDocContext *doc, KtGsView *view, CTavoDwgView *dwgView)
        : TavoImpBuildInCommandContext(doc), m_view(view), m_dwgView(dwgView)
    {}

    KtGsView *activeGsView() override { return m_view; }

    CTavoDwgView *currentDwgView() override { return m_dwgView; }

private:
    KtGsView *m_view;
    CTavoDwgView *m_dwgView;
};

/// Gives a variable that is worked out from the drawing a fixed value for the scope.
class FixedShortVar
{
public:
    // Saves the row's getter and storage, then clears the getter and points storage at m_value, so
    // that the fixed number is read instead of one worked out from the drawing. An unknown name
    // leaves m_row null and nothing is changed.
    FixedShortVar(const wchar_t *name, short value) : m_row(tavoFindSysvar(name)), m_value(value)
    {
        if (!m_row)
            return;
        m_getter = m_row->getter;
        m_storage = m_row->storage;
        m_row->getter = nullptr;
        m_row->storage = &m_value;
    }

    // The row outlives this object, so both pointers go back here; otherwise storage would keep
    // the address of a dead m_value.
    ~FixedShortVar()
    {
        if (!m_row)
            return;
        m_row->getter = m_getter;
        m_row->storage = m_storage;
    }

    // The row holds the address of this very object's m_value, so a copy could not take over the
    // pin.
    FixedShortVar(const FixedShortVar &) = delete;
    FixedShortVar &operator=(const FixedShortVar &) = delete;

private:
    PvSysvarLink *m_row;
    short m_value;
    PvSysvarAccessor m_getter = nullptr;
    void *m_storage = nullptr;
};

short osmode()
{
    // 5100 is the success code; a failed read gives -1, which cannot pass for the 39 set in SetUp.
    resbuf value = {};
    return ktedGetVar(L"OSMODE", &value) == 5100 ? value.resval.rint : -1;
}

class Tavo3dOrbitCommandTest : public PvBiCmdsModuleHarness
{
public:
    void SetUp() override
    {
        PvBiCmdsModuleHarness::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // lines below would run on a half-built harness.
        if (HasFatalFailure())
            return;
        // LASTPOINT and OSMODE start at values other than zero, so a command that resets them
        // instead of restoring them is noticed.
        data->_currentLastX().lastPoint = kLastPoint;
        resbuf value = {};
        value.restype = RB_SHORT;
        value.resval.rint = 39;
        ASSERT_EQ(ktedSetVar(L"OSMODE", &value), 5100);
    }

    void startOrbit(KtGsView *activeView, CTavoDwgView *dwgView = nullptr)
    {
        // The call returns while the orbit still waits for input, so the pointers are captured by
        // value and the views must live until the run has finished. status is written only when
        // execute returns, so it counts only once finished() is true.
        start([this, activeView, dwgView] {
            OrbitTestContext orbitContext(context, activeView, dwgView);
            Tavo3dOrbitCommand command;
            status = command.execute(&orbitContext);
        });
    }

    const KtGePoint3d kLastPoint{1.0, 2.0, 3.0};
    int status = 0;
};

} // namespace

TEST_F(Tavo3dOrbitCommandTest, PaperSpaceOfALayoutRefusesTheOrbit)
{
    // TILEMODE 0 with CVPORT 1 stands for a layout's paper space; the next test changes only
    // CVPORT to 2, a floating viewport, and the orbit runs.
    const FixedShortVar tilemode(L"TILEMODE", 0);
    const FixedShortVar cvport(L"CVPORT", 1);
    OrbitTestView view;
    startOrbit(&view);
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, -1);
    EXPECT_NE(drawing.host().printed.find(L"Orbit commands only valid in Model space."),
              std::wstring::npos)
            << drawing.host().printed;
    EXPECT_EQ(osmode(), 39);
    EXPECT_EQ(data->_currentLastX().lastPoint, kLastPoint);
    // The refusal comes before the view is touched: lock and render mode still have their initial
    // values.
    EXPECT_FALSE(view.locked);
    EXPECT_EQ(view.renderMode, 0);
}

TEST_F(Tavo3dOrbitCommandTest, FloatingViewportOfALayoutOrbits)
{
    const FixedShortVar tilemode(L"TILEMODE", 0);
    const FixedShortVar cvport(L"CVPORT", 2);
    OrbitTestView view;
    startOrbit(&view);
    EXPECT_FALSE(finished());
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 0);
}

TEST_F(Tavo3dOrbitCommandTest, WithoutAViewNothingIsOrbited)
{
    startOrbit(nullptr);
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, -1);
    EXPECT_EQ(data->_currentLastX().lastPoint, kLastPoint);
}

TEST_F(Tavo3dOrbitCommandTest, ViewGetsBackItsLockAndModeAndLastPointStays)
{
    struct Case
    {
        const char *name;
        bool locked;
        int mode;
        const wchar_t *end; // the key that ends the orbit
    };

    const Case cases[] = {
            {"unlocked, 2D, Enter", false, 0, L"\r"},
            {"locked before, wireframe, Esc", true, 1, L"\x1b"},
            {"unlocked, shaded, space", false, 3, L" "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrbitTestView view;
        view.locked = c.locked;
        view.renderMode = c.mode;
        startOrbit(&view);
        ASSERT_FALSE(finished());
        EXPECT_TRUE(view.locked);
        // Modes below 2 are raised to 2 while the orbit waits, and others are kept: 0 and 1 become
        // 2, 3 stays 3.
        EXPECT_EQ(view.renderMode, c.mode < 2 ? 2 : c.mode);
        // Typed text does not end the orbit; what the orbit moved LASTPOINT to is undone.
        data->_currentLastX().lastPoint = KtGePoint3d(7.0, 8.0, 9.0);
        // The Enter after abc only completes the typed text; an Enter, Esc or space on its own
        // ends the orbit.
        type(L"abc\r");
        EXPECT_FALSE(finished());
        type(c.end);
        ASSERT_TRUE(finished());
        EXPECT_EQ(status, 0);
        EXPECT_EQ(view.locked, c.locked);
        EXPECT_EQ(view.renderMode, c.mode);
        EXPECT_EQ(data->_currentLastX().lastPoint, kLastPoint);
        EXPECT_EQ(osmode(), 39);
    }
}

TEST_F(Tavo3dOrbitCommandTest, OrbitTargetTurnsAboutTheCentreAndTheFormerTargetComesBack)
{
    OrbitTestView view;
    view.cameraTarget = KtGePoint3d(4.0, 5.0, 6.0);
    OrbitTestDwgView dwgView;
    // A former type other than the default 0 tells putting it back from merely clearing it.
    dwgView.activeType = 2;
    startOrbit(&view, &dwgView);
    ASSERT_FALSE(finished());
    EXPECT_EQ(dwgView.activeType, Tavo3dOrbitCmdTarget::kType);
    // The free orbit exists only while the command runs, and the next line dereferences it, hence
    // the fatal check.
    ASSERT_NE(dwgView.orbit.getFreeOrbit(), nullptr);
    EXPECT_EQ(dwgView.orbit.getFreeOrbit()->getRotateCenter(), view.cameraTarget);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dwgView.activeType, 2);
    EXPECT_EQ(dwgView.orbit.getFreeOrbit(), nullptr);
}
