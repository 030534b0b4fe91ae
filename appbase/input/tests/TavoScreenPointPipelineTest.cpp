// The screen-point pipeline of a document's user interaction on graphics of the test's own: view
// switching, clamping, snaps, ortho and the paper/model space switch by double-click.
#include "ITavoCoreUserIO.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtGePoint2d.h"
#include "KtGsView.h"
#include "PvSysvarTestSupport.h"
#include "PvTestDocShell.h"
#include "TavoAutoSnapManager.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoGraphics.h"
#include "TavoGridSnapManager.h"
#include "TavoOSnapManager.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Object snap that finds a fixed point whenever its running modes are asked.
class PipelineSnapEngine : public TavoOSnapManager
{
public:
    // Counts the call before it looks at found, so snaps shows that the pipeline asked even where
    // the answer is no.
    bool doObjectSnap(KtGsView *, const KtGePoint3d &) override
    {
        ++snaps;
        if (!found)
            return false;
        // The id is a token made from this object's own address: non-null, but it stands for no
        // database object, so nothing may open it.
        output().entityId = KtDbObjectId(reinterpret_cast<KtDbStub *>(this));
        output().point = at;
        output().pointUcs = at;
        // Finding a point and being near enough to take it are separate answers. With true
        // returned and inAperture false, a move stays at the cursor.
        output().inAperture = inAperture;
        return true;
    }

    bool found = false;
    bool inAperture = true;
    KtGePoint3d at{7.0, 7.0, 0.0};
    int snaps = 0;
};

// Grid snap with a fixed spacing of 10 that accepts whatever it is given: (34, 26) becomes (30,
// 30), and z passes through. Halves round away from zero, so 15 becomes 20.
class PipelineGridSnap : public TavoGridSnapManager
{
public:
    bool doGridSnap(const KtGePoint3d &point, KtGsView *, KtGePoint3d &result) override
    {
        ++snaps;
        result.set(std::round(point.x / 10) * 10, std::round(point.y / 10) * 10, point.z);
        return true;
    }

    int snaps = 0;
};

// Tracking that finds no path and leaves its output arguments untouched, so it cannot move a
// point. The counter alone tells whether the pipeline got as far as asking.
class PipelineTracking : public TavoAutoSnapManager
{
public:
    bool doCalculateTrackPath(KtGsView *, const KtGePoint3d &, bool, int, bool, bool, KtGePoint3d &,
                              int &) override
    {
        ++calculations;
        return false;
    }

    int calculations = 0;
};

// Views are tokens here: the paper-space view of a layout, one floating viewport in it, and a
// model-space view. Every view covers the screen rectangle (0, 0)-(100, 100); the floating
// viewport holds the pixels with x from 50 on.
class PipelineGraphics : public TavoGraphics
{
public:
    // The interface's getters are const but hand out mutable pointers, hence the casts here and
    // below. The index is not checked and must be 0, 1 or 2.
    KtGsView *view(int index) const { return const_cast<KtGsView *>(&m_views[index]); }

    KtGsView *paper() const { return view(0); }

    KtGsView *floating() const { return view(1); }

    KtGsView *activeGsView() const override { return active; }

    TavoViewport *activeTavoViewport() const override
    {
        return const_cast<TavoViewport *>(&m_viewport);
    }

    // The position counts only while the paper view or the floating viewport is active: x 49 gives
    // the paper view, x 50 the floating one. With the model-space view active the answer is that
    // view, so no pointer event can switch away from it.
    KtGsView *getGsViewByScreenPoint(int x, int) const override
    {
        if (active != paper() && active != floating())
            return active;
        return x >= 50 ? floating() : paper();
    }

    // Records the view and nothing else, so activeGsView answers with it from the next call on.
    void activateGsView(KtGsView *view) override { active = view; }

    // Only the paper view answers 1. The floating viewport counts as model space although it lies
    // in the layout.
    int viewingSpaceId(const KtGsView *view) const override { return view == paper() ? 1 : 0; }

    bool isFloatingVp(const KtGsView *view) const override { return view == floating(); }

    TavoViewport *viewportOfView(const KtGsView *) const override
    {
        return const_cast<TavoViewport *>(&m_viewport);
    }

    // Pixels and view units are the same here. The point is clamped first and inside is true only
    // if clamping changed nothing, so the edges 0 and 100 are still inside, while (130, 60) gives
    // (100, 60) and false.
    KtGePoint2d screenToView(const KtGsView *, int x, int y, bool &inside) const override
    {
        const int cx = std::clamp(x, 0, 100);
        const int cy = std::clamp(y, 0, 100);
        inside = cx == x && cy == y;
        return KtGePoint2d(cx, cy);
    }

    double snapAngle(const KtGsView *) const override { return angle; }

    int snapMode(const KtGsView *) const override { return gridOn ? 1 : 0; }

    TavoOSnapManager *osnapManager() const override
    {
        return const_cast<PipelineSnapEngine *>(&snap);
    }

    TavoGridSnapManager *gridSnapManager() const override
    {
        return const_cast<PipelineGridSnap *>(&grid);
    }

    TavoAutoSnapManager *autoSnapManager() const override
    {
        return const_cast<PipelineTracking *>(&tracking);
    }

    void updateCoordinateDisplay(const wchar_t *text) override { coordinates = text; }

    // The magnet does not look at the incoming position: while onGrip is set, whatever comes in
    // moves to (40, 40), on the screen and in the drawing alike. The grip point is optional, and
    // with onGrip off both arguments stay as they were.
    bool gripMagnetic(KtGePoint2d &screenPoint, KtGePoint3d *gripPoint) override
    {
        if (!onGrip)
            return false;
        screenPoint.set(40, 40);
        if (gripPoint)
            gripPoint->set(40, 40, 0);
        return true;
    }

    bool onGrip = false;

    // Null until SetUp chooses a view; a test that needs a layout sets it again before its first
    // pointer event.
    KtGsView *active = nullptr;
    double angle = 0.0;
    bool gridOn = false;
    PipelineSnapEngine snap;
    PipelineGridSnap grid;
    PipelineTracking tracking;
    std::wstring coordinates;

private:
    // Index 0 is the paper view, 1 the floating viewport and 2 the model-space view. Only their
    // addresses matter, since views are compared by pointer.
    KtGsView m_views[3];
    TavoViewport m_viewport;
};

// Builds one document on the graphics and database held here and sends single pointer events
// through its user interaction. The document is given pointers to these members, so TearDown drops
// it while they still exist.
class TavoScreenPointPipelineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body but still runs TearDown, which therefore uses
        // none of the three pointers set below.
        ASSERT_TRUE(sysvars.started);
        ASSERT_TRUE(module.loaded());
        doc = pvTestAddDrawingDocument(shell, &module, &graphics, &db);
        context = doc->GetTavoDocContext();
        ui = context->userInteraction();
        // The model-space view is the start for each test, so positions on either side of x 50
        // stay in one view until a test makes another one active.
        graphics.active = graphics.view(2);
        (void)db.setTilemode(true);
    }

    void TearDown() override
    {
        // The document list is emptied before the shared data goes, and both before the members
        // are destroyed.
        shell.docTemplate.docs.clear();
        TavoDocContext::UninitialSharedData();
    }

    // Runs the pointer event of kind at (x, y) with modifiers through the pipeline.
    KtGePoint3d screenPoint(unsigned kind, int x, int y, unsigned modifiers = 0)
    {
        // Position, kind and modifiers are read from ui by the handler, so all three are set
        // before it runs. The request is the same object for each call of a test: a setting such
        // as setNoOrtho stays on for later calls.
        ui->setScreenPosition(x, y);
        ui->setPointerKind(kind);
        ui->setModifiers(modifiers);
        ui->_handleScreenPoint(&request);
        return ui->point();
    }

    // The base of the rubber band, shown.
    void rubberBandFrom(const KtGePoint3d &base)
    {
        // Ortho is measured from this base: with the base at (0, 0), the cursor (30, 10) locks to
        // (30, 0).
        ui->rubberBand().setBasePoint(base);
        ui->setDisplayRubberband(true);
    }

    // The text is taken by its count and not up to a terminator. No queue reads as an empty
    // string.
    std::wstring queued() const
    {
        const TavoCoreUIO::InputQueue *queue = context->coreUserIO()->inputQueue();
        return queue ? std::wstring(queue->text, std::size_t(queue->count)) : std::wstring();
    }

    PvSysvarMapsScope sysvars;
    PvTestLoadedCoreUIOModule module;
    PvTestAppShell shell;
    KtDbDatabase db{false, true};
    PipelineGraphics graphics;
    PvTestDwgDoc *doc = nullptr;
    TavoDocContext *context = nullptr;
    TavoUserInteraction *ui = nullptr;
    TavoCoreUserInteractionCtx request;
};

// From the base (0, 0) the cursor (30, 10) lies nearer the horizontal, so a lock sets y to 0.
// Modifier bit 0x1 is tried with ortho on and 0x2 with it off, and each reverses the setting for
// its own event only.
TEST_F(TavoScreenPointPipelineTest, ShiftInvertsOrthomode)
{
    rubberBandFrom(KtGePoint3d(0, 0, 0));

    struct Case
    {
        const char *name;
        bool orthomode;
        unsigned modifiers;
        KtGePoint3d expected;
    };

    const Case cases[] = {
            {"ortho off", false, 0, {30, 10, 0}},
            {"ortho on", true, 0, {30, 0, 0}},
            {"ortho on, shift held", true, 0x1, {30, 10, 0}},
            {"ortho off, shift held", false, 0x2, {30, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        (void)db.setOrthomode(c.orthomode);
        const KtGePoint3d p = screenPoint(1, 30, 10, c.modifiers);
        EXPECT_EQ(p, c.expected);
    }
    // A request without ortho leaves the point alone.
    (void)db.setOrthomode(true);
    // This comes last because the request is shared by the calls and would switch ortho off for
    // the table as well.
    request.setNoOrtho();
    EXPECT_EQ(screenPoint(1, 30, 10), KtGePoint3d(30, 10, 0));
}

// On a diagonal both directions are equally near, so the rule for ties is fixed here: each
// boundary belongs to the sector that follows it counter-clockwise. From 45 up to but not
// including 135 degrees is vertical, from 135 up to 225 horizontal, and so on round.
TEST_F(TavoScreenPointPipelineTest, OrthoDiagonalsTurnOnTheBoundary)
{
    const KtGePoint3d base(10, 10, 0);

    struct Case
    {
        const char *name;
        double snapAngle;
        KtGePoint3d cursor;
        KtGePoint3d expected;
    };

    // In the 30 degree case the offset (10, 0) is projected on the rotated x axis: x is 10 times
    // the squared cosine, 7.5, and y is 7.5 divided by the root of 3, about 4.33. The result is
    // near (17.5, 14.33), so the point leaves the cursor's own row.
    const Case cases[] = {
            {"45 degrees is vertical", 0.0, {15, 15, 0}, {10, 15, 0}},
            {"135 degrees is horizontal", 0.0, {5, 15, 0}, {5, 10, 0}},
            {"225 degrees is vertical", 0.0, {5, 5, 0}, {10, 5, 0}},
            {"315 degrees is horizontal", 0.0, {15, 5, 0}, {15, 10, 0}},
            {"flat", 0.0, {40, 11, 0}, {40, 10, 0}},
            {"snap angle 90 degrees, along the rotated x",
             3.14159265358979323846 / 2,
             {10, 30, 0},
             {10, 30, 0}},
            {"snap angle 30 degrees",
             3.14159265358979323846 / 6,
             {20, 10, 0},
             {10 + 10 * 0.75, 10 + 10 * 0.75 / std::sqrt(3.0), 0}},
            {"snap angle, cursor on the base", 0.5, {10, 10, 0}, {10, 10, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The angle is no argument of calcOrthoPoint; it comes from the graphics, so it has to be
        // set before the call.
        graphics.angle = c.snapAngle;
        KtGePoint3d out;
        ui->calcOrthoPoint(base, c.cursor, out);
        // The rotated cases go through sine and cosine, so the result is compared with a tolerance
        // and not exactly.
        EXPECT_NEAR(out.x, c.expected.x, 1e-9);
        EXPECT_NEAR(out.y, c.expected.y, 1e-9);
    }
}

// Ortho, object snap and grid are all switched on first. The zero counts below then show that the
// position outside the view held them back, not that they were off.
TEST_F(TavoScreenPointPipelineTest, OutsideTheViewIsClampedAndNothingSnaps)
{
    (void)db.setOrthomode(true);
    rubberBandFrom(KtGePoint3d(0, 0, 0));
    graphics.snap.found = true;
    graphics.gridOn = true;

    // x 130 is clamped to the edge at 100. Had ortho applied, the offset (100, 60) would have
    // become (100, 0).
    const KtGePoint3d p = screenPoint(1, 130, 60);
    // The clamped position is written back, so later readers of the screen position see 100 and
    // not 130.
    EXPECT_EQ(ui->screenX(), 100);
    EXPECT_EQ(ui->screenY(), 60);
    EXPECT_EQ(p, KtGePoint3d(100, 60, 0)) << "no ortho outside the view";
    EXPECT_EQ(graphics.snap.snaps, 0);
    EXPECT_EQ(graphics.grid.snaps, 0);
    EXPECT_EQ(graphics.tracking.calculations, 0);
    EXPECT_EQ(ui->snapResult(), 0u);
    // The rubber band follows the clamped point.
    EXPECT_EQ(ui->rubberBand().dragPoint(), KtGePoint3d(100, 60, 0));

    // Inside, the running snap wins over ortho for a pick.
    const KtGePoint3d picked = screenPoint(2, 30, 10);
    EXPECT_EQ(picked, graphics.snap.at);
    // Only the object snap bit is tested, because the grid is on too and this test leaves the
    // other bits open.
    EXPECT_EQ(ui->snapResult() & TavoUserInteraction::kSnapObject,
              TavoUserInteraction::kSnapObject);
    // The count was still 0 after the first event, so this pick asked the snap exactly once.
    EXPECT_EQ(graphics.snap.snaps, 1);
}

// The snap result describes the latest point alone, so each event here follows one with a
// different outcome and would show a mark left over from it.
TEST_F(TavoScreenPointPipelineTest, SnapMarkOnlyForAPointThatTookTheSnap)
{
    graphics.snap.found = true;
    EXPECT_EQ(screenPoint(1, 30, 10), graphics.snap.at);
    EXPECT_EQ(ui->snapResult(), TavoUserInteraction::kSnapObject);
    // Outside the view nothing snaps, so nothing is marked.
    EXPECT_EQ(screenPoint(1, 130, 10), KtGePoint3d(100, 10, 0));
    EXPECT_EQ(ui->snapResult(), 0u);
    // A snapped move with the snap point out of the aperture keeps the cursor and no mark.
    EXPECT_EQ(screenPoint(1, 30, 10), graphics.snap.at);
    // The engine still reports a point, so what changes the outcome is the aperture and not a
    // failed search.
    graphics.snap.inAperture = false;
    EXPECT_EQ(screenPoint(1, 30, 10), KtGePoint3d(30, 10, 0));
    EXPECT_EQ(ui->snapResult(), 0u);
}

TEST_F(TavoScreenPointPipelineTest, GripMagnetMarksOnlyThePointItMoved)
{
    graphics.onGrip = true;
    // The cursor is at (38, 41), and both the point and the stored screen position jump to the
    // grip at (40, 40).
    EXPECT_EQ(screenPoint(1, 38, 41), KtGePoint3d(40, 40, 0));
    EXPECT_EQ(ui->screenX(), 40);
    EXPECT_EQ(ui->snapResult(), TavoUserInteraction::kSnapGrip);
    // Away from the grip the mark of the last point does not stay behind.
    graphics.onGrip = false;
    EXPECT_EQ(screenPoint(1, 20, 30), KtGePoint3d(20, 30, 0));
    EXPECT_EQ(ui->snapResult(), 0u);
    EXPECT_EQ(graphics.coordinates, L"") << "COORDS 0 shows no coordinates for a move";
    // Kind 2 is a pick, and unlike the move before it at the same position it does write the
    // coordinate text.
    screenPoint(2, 20, 30);
    EXPECT_NE(graphics.coordinates.find(L"20"), std::wstring::npos);
}

// The double-click does not change the view itself: it queues a command for the document. Where
// the click lands, against the view that is active, decides which command that is.
TEST_F(TavoScreenPointPipelineTest, DoubleClickSwitchesBetweenPaperAndModelSpace)
{
    (void)db.setTilemode(false);
    // From the paper area into the floating viewport: MSPACE.
    graphics.active = graphics.paper();
    screenPoint(10, 70, 20);
    // The Escape in front cancels what may be pending, and the space behind the name ends it like
    // Enter.
    EXPECT_EQ(queued(), std::wstring(L"\x1bMSPACE "));
    EXPECT_EQ(ui->pointerKind(), 0u) << "the double-click is no pick";

    // From the floating viewport back into the paper area: PSPACE.
    graphics.active = graphics.floating();
    const std::wstring before = queued();
    screenPoint(10, 20, 20);
    // Nothing reads the queue during the test, so its text grows. Only the part behind the earlier
    // text belongs to this click.
    EXPECT_EQ(queued().substr(before.size()), std::wstring(L"\x1bPSPACE "));

    // While a command runs nothing is switched.
    const std::wstring held = queued();
    // The same click that queued PSPACE just above is repeated with a command depth of 1, so the
    // depth is the only difference.
    context->setCmdDepth(1);
    screenPoint(10, 20, 20);
    EXPECT_EQ(queued(), held);
    context->setCmdDepth(0);
}

} // namespace
