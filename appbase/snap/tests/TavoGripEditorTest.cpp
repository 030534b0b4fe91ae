// Grip editing over the snap harness: a fake grip manager keeps the grips of the pickfirst set,
// the document's drag engine drags clones, and the final update writes the database.
#include "TavoGripEditor.h"

#include "KtApImpDocument.h"
#include "KtDbDictionary.h"
#include "KtDbGripData.h"
#include "KtDbGroup.h"
#include "KtDbLine.h"
#include "KtDbViewportTable.h"
#include "KtEdInputPointManager.h"
#include "PvDbTestHost.h"
#include "PvFakeGripManager.h"
#include "PvGsTestFakes.h"
#include "PvSnapHarness.h"
#include "PvTestSupport.h"
#include "TavoDocData.h"
#include "TavoDrawableGrips.h"
#include "TavoEntityCmdEditor.h"
#include "TavoPickfirstProc.h"
#include "TavoUndoController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The fake grip manager, remembering the offsets at which drag-image grips were drawn.
class GripEditGripManager : public PvFakeGripManager
{
public:
    using PvFakeGripManager::drawGrips;

    // The call goes to the base first, so the fake keeps its own records, and the offset is noted
    // after it. A drag draws its image many times, so the tests read the newest offset with
    // back().
    void drawGrips(const KtArray<ITavoGrip *> &grips, const KtGeVector3d &offset) override
    {
        PvFakeGripManager::drawGrips(grips, offset);
        dragImageOffsets.push_back(offset);
    }

    std::vector<KtGeVector3d> dragImageOffsets;
};

/// A grip whose record is drawn with the drag image and may move the drag point.
class GripEditCustomGrip : public PvFakeGrip
{
public:
    using PvFakeGrip::PvFakeGrip;

    bool hasCustomData() const override { return true; }

    // The record is a member of the grip, so the pointer handed out is good only as long as the
    // grip lives. A test can still change the record through data after the grip has gone into the
    // manager.
    KtDbGripData *customData() override { return &data; }

    const KtDbGripData *customData() const override { return &data; }

    KtDbGripData data;
};

/// What the input-point function of GripEditCustomGrip was handed, and what it answers: the
/// drag point kept on the x axis, changed or not, with the status answer.
struct GripEditInputPointCall
{
    // One value holds both what was received and what to answer, so assigning a fresh
    // GripEditInputPointCall resets the whole exchange: no calls counted, a changed point and eOk.
    int calls = 0;
    KtDbObjectId entity;
    KtDbObjectId viewport;
    KtGePoint3d lastPoint;
    // Only the address is kept. The test compares it with the address of the input point manager's
    // own description, so handing over a copy would fail.
    const KtEdInputPointDescription *input = nullptr;
    bool changes = true;
    Tavo::ErrorStatus answer = Tavo::eOk;
};

// The grip record takes a plain function pointer, which can't carry state, so the exchange goes
// through this global. A test that uses it has to reset it first, or it sees the calls of an
// earlier test.
GripEditInputPointCall g_gripEditInputPoint;

// Stands in for a grip that constrains the drag: the cursor at (30, 17) becomes (30, 0). The
// viewport draw and the grip record go unused, and every other argument is noted for the test to
// check.
Tavo::ErrorStatus gripEditKeepOnXAxis(KtDbGripData *, const KtDbObjectId &entity,
                                      bool &changedPoint, KtGePoint3d &newPoint, KtGiViewportDraw *,
                                      const KtDbObjectId &viewport, const KtGePoint3d &lastPoint,
                                      const KtEdInputPointDescription &input)
{
    GripEditInputPointCall &call = g_gripEditInputPoint;
    ++call.calls;
    call.entity = entity;
    call.viewport = viewport;
    call.lastPoint = lastPoint;
    call.input = &input;
    // The point is overwritten even when the answer will be "not changed" or an error. An editor
    // that took the point without looking at the flag and the status would then show y as 0, which
    // the test can tell apart.
    newPoint.y = 0.0;
    changedPoint = call.changes;
    return call.answer;
}

/// The harness's world viewport over a view of the graphics system that shows a database
/// viewport.
class GripEditViewport : public PvWorldUcsViewport
{
public:
    ITavoGsView *gsView() override { return &view; }

    const ITavoGsView *gsView() const override { return &view; }

    // Nothing has to be dropped here, as the view is a member and lives as long as the viewport.
    void gsViewHasTerminated() override {}

    PvFakeGsView view;
};

/// The snap harness's graphics with a grip manager.
class GripEditGraphics : public FakeSnapGraphics
{
public:
    // The choice is made anew at each call, so a test can switch withView on after the set-up. The
    // interface is const but hands out a mutable viewport, hence the cast on a member of this
    // object.
    TavoViewport *activeTavoViewport() const override
    {
        return withView ? const_cast<GripEditViewport *>(&shown)
                        : FakeSnapGraphics::activeTavoViewport();
    }

    // Clearing withManager makes the manager disappear without destroying it, so the grips it
    // holds are still there when the flag is set again.
    ITavoGripManager *gsGripManager() const override
    {
        return withManager ? const_cast<GripEditGripManager *>(&grips) : nullptr;
    }

    /// Records the ends of the lines of each drag image shown.
    std::int64_t addShortTermGiDrawable(const std::vector<KtGiDrawable *> &drawables,
                                        ITavoProcInterrupter *, const KtGeMatrix3d *,
                                        const KtGsView *) override
    {
        std::vector<KtGePoint3d> image;
        for (KtGiDrawable *drawable : drawables) {
            // Null drawables and those that are not lines are passed over, but the call still
            // records an image, perhaps an empty one. The images therefore match the calls one to
            // one.
            if (KtDbLine *line = drawable ? KtDbLine::cast(drawable) : nullptr) {
                image.push_back(line->startPoint());
                image.push_back(line->endPoint());
            }
        }
        images.push_back(image);
        // The id is the number of images so far, so the first one gets 1 and 0 is never handed
        // out.
        return std::int64_t(images.size());
    }

    GripEditGripManager grips;
    bool withManager = true;
    /// The active viewport is one with a view (shown) instead of the harness's.
    bool withView = false;
    GripEditViewport shown;
    // One entry for each image, with two points for each line: start, then end. With a single line
    // dragged, images.back()[1] is the end point of its latest clone.
    std::vector<std::vector<KtGePoint3d>> images;
};

class TavoGripEditorTest : public PvSnapHarness
{
public:
    void SetUp() override
    {
        PvSnapHarness::SetUp();
        // A fatal failure in the base set-up only returns from that function. Without this check
        // the lines below would go on with a harness that is half built.
        if (HasFatalFailure())
            return;
        gripGraphics.database = db();
        // The document's view is redirected to the fixture's graphics, so code that goes through
        // the document meets the fake grip manager and the recorded drag images.
        doc->view->graphics = &gripGraphics;
        // The variables are pinned so that the outcome doesn't depend on defaults. GRIPS has to be
        // on, since with 0 no grips are added, and the object limit of 100 is far above the five
        // lines that the largest selection here holds.
        ASSERT_TRUE(pinShort(L"GRIPS", 1));
        ASSERT_TRUE(pinShort(L"GRIPOBJLIMIT", 100));
        ASSERT_TRUE(pinShort(L"HIGHLIGHT", 1));
        ASSERT_NE(undo(), nullptr);
        // Copies go to the current space, which the host's services name.
        drawing.host().internal = &internal;
    }

    void TearDown() override
    {
        // The services object is a member of this class and is destroyed before anything inherited
        // from the harness. The host's pointer is cleared first so that it doesn't outlive what it
        // points to.
        drawing.host().internal = nullptr;
        PvSnapHarness::TearDown();
    }

    TavoUndoController *undo() { return doc->document()->undoController(); }

    TavoPickfirstProc *pickfirst() { return context->pickfirstProc(); }

    /// The lines' ids put into the pickfirst set, their grips shown.
    void select(const std::vector<KtDbObjectId> &ids)
    {
        TavoSelectSet set;
        for (const KtDbObjectId &id : ids)
            set.append(id);
        // In a helper, a fatal assertion leaves only the helper. The test goes on after a failed
        // selection and then fails again where it asks for a grip.
        ASSERT_TRUE(pickfirst()->appendToPickfirst(&set));
        ASSERT_TRUE(pickfirst()->isGripsShown());
    }

    /// The grip at position index of the entity, made hot.
    ITavoGrip *hotGrip(const KtDbObjectId &id, int index)
    {
        // The check is non-fatal because a fatal one can't be used in a function that returns a
        // value. A missing grip is reported here and null is returned, which a caller must test
        // before using the grip.
        PvFakeGrip *grip = gripGraphics.grips.grip(id, index);
        EXPECT_NE(grip, nullptr);
        if (grip)
            grip->type = KtDbGripOperations::kHotGrip;
        return grip;
    }

    /// Runs editor.start(grip, true) on the command fiber.
    void edit(TavoGripEditor &editor, ITavoGrip *grip)
    {
        // Cleared first so that a true left by an earlier edit can't pass for this one. The fiber
        // writes the result only when the editor returns, so it means something only after
        // finished() is true. The editor is captured by reference and has to outlive the edit.
        m_result = false;
        start([this, &editor, grip] { m_result = editor.start(grip, true); });
    }

    static std::pair<KtGePoint3d, KtGePoint3d> endsOf(const KtDbObjectId &id)
    {
        KtDbLine *line = nullptr;
        // A line that can't be opened gives a pair of default points and no failure of its own.
        // The line is closed again before returning, so the edit under test never finds it open.
        if (ktdbOpenObjectAs(id, line, KtDb::kForRead) != Tavo::eOk)
            return {};
        const std::pair<KtGePoint3d, KtGePoint3d> ends{line->startPoint(), line->endPoint()};
        (void)line->close();
        return ends;
    }

    /// The entities of model space.
    int entityCount() { return int(gripGraphics.candidates().size()); }

    PvDbTestInternalServices internal;
    GripEditGraphics gripGraphics;
    bool m_result = false;
};

} // namespace

// In plan the mirror line runs through both points, and z is left alone. The line through (1, 1)
// and (2, 2) is y = x, so it swaps the coordinates: (3, 0, -2) becomes (0, 3, -2). The z of 7 on
// the second case's point doesn't tilt the plane.
TEST(TavoGripEditorMirror, TheMirrorMatrixReflectsInTheVerticalPlaneThroughBothPoints)
{
    struct Case
    {
        KtGePoint3d p, q, in, out;
    };

    const Case cases[] = {
            {{0, 0, 0}, {0, 10, 0}, {3, 4, 5}, {-3, 4, 5}},
            {{0, 0, 0}, {10, 0, 7}, {3, 4, 5}, {3, -4, 5}},
            {{1, 1, 0}, {2, 2, 0}, {3, 0, -2}, {0, 3, -2}},
            // No line in plan: the points stay where they are instead of turning into NaN.
            {{5, 5, 0}, {5, 5, 9}, {3, 4, 5}, {3, 4, 5}},
            {{5, 5, 0}, {5 + 1e-11, 5, 0}, {3, 4, 5}, {3, 4, 5}},
    };
    for (const Case &c : cases) {
        const KtGePoint3d got = getMirrMatrix(c.p, c.q) * c.in;
        EXPECT_NEAR(got.x, c.out.x, 1e-12);
        EXPECT_NEAR(got.y, c.out.y, 1e-12);
        EXPECT_NEAR(got.z, c.out.z, 1e-12);
    }
    // Only the distance in plan counts: 1e-10 is too short and 1e-9 is enough, and the 3 between
    // the z values doesn't help the first pair.
    EXPECT_FALSE(tavoIsMirrorLineValid({0, 0, 0}, {0, 1e-10, 3}));
    EXPECT_TRUE(tavoIsMirrorLineValid({0, 0, 0}, {0, 1e-9, 3}));
}

// A refused mode leaves the earlier one in force, so the test sets mirror first and expects to
// find it after each bad value. The editor has no context here, which setMode doesn't need.
TEST(TavoGripEditorModes, OnlyTheFiveEditModesCanBeSetAndTheCallbacksRefuseNoEditor)
{
    TavoGripEditor editor(nullptr);
    editor.setMode(TavoGripEditor::kMirror);
    // The right-click entry asks for no input: a drag in it would never end.
    for (const int mode : {int(TavoGripEditor::kRightClick), -1, 6}) {
        editor.setMode(mode);
        EXPECT_EQ(editor.mode(), TavoGripEditor::kMirror) << mode;
    }
    KtGePoint3d point;
    EXPECT_EQ(TavoGripEditor::samplerCB(nullptr, point, nullptr), -2);
    EXPECT_EQ(TavoGripEditor::updaterCB(nullptr, nullptr), -2);
    // Here the editor is given and the other argument is null, and the answer is the same -2.
    EXPECT_EQ(TavoGripEditor::customDispCB(&editor, nullptr), -2);
}

TEST_F(TavoGripEditorTest, AddDrawableGripsSkipsLockedAndOffLayersButTheDrawableFormDoesNot)
{
    layer(L"Locked", false, true, false);
    layer(L"Off", false, false, true);
    const KtDbObjectId shown = addLine(0, 0, 10, 0);
    const KtDbObjectId locked = addLine(0, 5, 10, 5, L"Locked");
    const KtDbObjectId off = addLine(0, 9, 10, 9, L"Off");
    TavoSelectSet set;
    for (const KtDbObjectId &id : {shown, locked, off})
        set.append(id);

    // The set holds all three lines, but only the one on the ordinary layer gets grips. The second
    // argument clears the grips that were there before.
    EXPECT_EQ(AddDrawableGrips(&set, true), Tavo::eOk);
    EXPECT_EQ(gripGraphics.grips.grippedIds(), std::vector<KtDbObjectId>{shown});
    // The form for one drawable doesn't look at the layer, and it adds to the grips already shown:
    // the first line keeps its own.
    EXPECT_EQ(AddDrawableGrips(locked), Tavo::eOk);
    EXPECT_EQ(gripGraphics.grips.grippedIds(), (std::vector<KtDbObjectId>{shown, locked}));

    // Clear-first starts over; removal takes the grips off and invalidates once.
    EXPECT_EQ(AddDrawableGrips(&set, true), Tavo::eOk);
    EXPECT_EQ(gripGraphics.grips.grippedIds(), std::vector<KtDbObjectId>{shown});
    // The earlier additions may have recorded invalidations too, so the list is emptied to leave
    // only those of the removal.
    gripGraphics.invalidations.clear();
    EXPECT_EQ(RemoveDrawableGrips(&set), Tavo::eOk);
    EXPECT_EQ(gripGraphics.grips.numbGrips(), 0);
    ASSERT_FALSE(gripGraphics.invalidations.empty());
    for (const auto &invalidation : gripGraphics.invalidations)
        EXPECT_EQ(invalidation.level, 2);

    // GRIPS 0 adds nothing; without a grip manager the set forms answer eNullPtr.
    ASSERT_TRUE(pinShort(L"GRIPS", 0));
    EXPECT_EQ(AddDrawableGrips(&set, false), Tavo::eOk);
    EXPECT_EQ(AddDrawableGrips(shown), Tavo::eOk);
    EXPECT_EQ(gripGraphics.grips.numbGrips(), 0);
    ASSERT_TRUE(pinShort(L"GRIPS", 1));
    // GRIPS is back at 1 by now, so the eNullPtr below comes from the missing manager and not from
    // the switch, which answered eOk.
    gripGraphics.withManager = false;
    EXPECT_EQ(AddDrawableGrips(&set, false), Tavo::eNullPtr);
    EXPECT_EQ(RemoveDrawableGrips(&set), Tavo::eNullPtr);
    // Unlike the set form, removal for a single id answers eOk without a manager, even for a null
    // id.
    EXPECT_EQ(RemoveDrawableGrips(KtDbObjectId()), Tavo::eOk);
}

// The guard works by scope: its constructor opens the command and its destructor takes back the
// name, the depth and the undo record. The values noted before the block are what must be found
// again after it.
TEST_F(TavoGripEditorTest, TheCommandGuardRunsUnnamedOperationsAsCommandGroup)
{
    const int depth = context->cmdDepth();
    const int names = data->activeCommandCount();
    {
        TavoSessionCommandHelper command(context, L"", nullptr);
        ASSERT_TRUE(command.isCommandReadyToGo());
        EXPECT_STREQ(command.globalName(), L"Command Group");
        EXPECT_STREQ(command.localName(), L"Command Group");
        EXPECT_EQ(data->_currentCommand, L"Command Group");
        EXPECT_EQ(data->activeCommand(data->activeCommandCount() - 1), L"Command Group");
        EXPECT_EQ(context->cmdDepth(), depth + 1);
        ASSERT_NE(undo()->currentRecord(), nullptr);
    }
    EXPECT_TRUE(data->_currentCommand.empty());
    EXPECT_EQ(data->activeCommandCount(), names);
    EXPECT_EQ(context->cmdDepth(), depth);
    EXPECT_EQ(undo()->currentRecord(), nullptr);

    // The list of the active commands holds five names: the sixth drops the oldest.
    for (const wchar_t *name : {L"A", L"B", L"C", L"D", L"E"})
        data->pushActiveCommand(name);
    {
        TavoSessionCommandHelper command(context, L"GripEdit", L"Grip edit");
        ASSERT_TRUE(command.isCommandReadyToGo());
        // A to E fill the five places and GripEdit is the sixth name, so the list becomes B, C, D,
        // E, GripEdit: A is gone and the newest name stands at index 4.
        EXPECT_EQ(data->activeCommand(0), L"B");
        EXPECT_EQ(data->activeCommand(4), L"GripEdit");
    }

    // Without a context the guard can be built but isn't ready, so callers have to ask
    // isCommandReadyToGo() before they rely on the command.
    TavoSessionCommandHelper orphan(nullptr, L"GripEdit", L"Grip edit");
    EXPECT_FALSE(orphan.isCommandReadyToGo());
}

// Five presses of Enter lead from stretch through all modes and back to stretch. The drag stays
// open meanwhile, so the cancel at the end has to discard an edit that has been through every
// mode.
TEST_F(TavoGripEditorTest, EnterCyclesTheFiveModesAndACancelChangesNothing)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    select({line});
    TavoGripEditor editor(context);
    edit(editor, hotGrip(line, 0));
    ASSERT_FALSE(finished());
    EXPECT_EQ(editor.mode(), TavoGripEditor::kStretch);
    EXPECT_NE(takeCommandLine().find(L"STRETCH"), std::wstring::npos);

    const wchar_t *titles[] = {L"\nMOVE", L"\nROTATE", L"\nSCALE", L"\nMIRROR", L"\nSTRETCH"};
    const int modes[] = {TavoGripEditor::kMove, TavoGripEditor::kRotate, TavoGripEditor::kScale,
                         TavoGripEditor::kMirror, TavoGripEditor::kStretch};
    for (int i = 0; i < 5; ++i) {
        enter();
        ASSERT_FALSE(finished());
        EXPECT_EQ(editor.mode(), modes[i]);
        // Adding 1 skips the line break at the head of the title, so the search matches wherever
        // the prompt begins.
        EXPECT_NE(takeCommandLine().find(titles[i] + 1), std::wstring::npos) << i;
    }

    // The cursor is moved first so that there is a drag image to throw away. Otherwise the
    // unchanged ends below would prove little.
    move(40, 30);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_FALSE(m_result);
    const auto ends = endsOf(line);
    EXPECT_EQ(ends.first, KtGePoint3d(0, 0, 0));
    EXPECT_EQ(ends.second, KtGePoint3d(10, 0, 0));
    EXPECT_EQ(entityCount(), 1);
}

// The base is the hot grip at (0, 0), so the typed point (15, 5) is also the displacement, and the
// far end goes from (10, 0) to (25, 5).
TEST_F(TavoGripEditorTest, ATypedMovePointMovesTheLineInOneUndoStep)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    select({line});
    TavoGripEditor editor(context);
    editor.setMode(TavoGripEditor::kMove);
    const int records = undo()->undoStack().count;
    edit(editor, hotGrip(line, 0));
    ASSERT_FALSE(finished());
    type(L"15,5\r");
    ASSERT_TRUE(finished());
    EXPECT_TRUE(m_result);
    EXPECT_EQ(endsOf(line).first, KtGePoint3d(15, 5, 0));
    EXPECT_EQ(endsOf(line).second, KtGePoint3d(25, 5, 0));
    EXPECT_EQ(entityCount(), 1) << "the clones stay out of the drawing";
    // Clones, transformation and command together must leave a single undo step. If they left
    // more, the undo of one step below wouldn't bring the line back to the origin.
    EXPECT_EQ(undo()->undoStack().count, records + 1);
    ASSERT_EQ(undo()->undo(1, false), Tavo::eOk);
    EXPECT_EQ(endsOf(line).first, KtGePoint3d(0, 0, 0));
}

// In copy mode each point adds an entity and the drag goes on, so the count climbs 1, 2, 3 while
// the original stays put. Undo works on the copies first and on the mode only once none is left.
TEST_F(TavoGripEditorTest, CopyModeAddsCopiesThatUndoTakesBackBeforeTurningItOff)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    select({line});
    TavoGripEditor editor(context);
    editor.setMode(TavoGripEditor::kMove);
    edit(editor, hotGrip(line, 0));
    type(L"C\r");
    ASSERT_TRUE(editor.isCopyMode());
    EXPECT_NE(takeCommandLine().find(L"MOVE (multiple)"), std::wstring::npos);

    type(L"20,0\r");
    ASSERT_FALSE(finished());
    EXPECT_EQ(entityCount(), 2);
    type(L"40,0\r");
    EXPECT_EQ(entityCount(), 3);

    // This takes back the copy at 40 and leaves the one at 20. The drag and the copy mode go on.
    type(L"U\r");
    EXPECT_EQ(entityCount(), 2);
    EXPECT_TRUE(editor.isCopyMode());
    type(L"U\r");
    EXPECT_EQ(entityCount(), 1);
    EXPECT_TRUE(editor.isCopyMode());
    type(L"U\r");
    EXPECT_FALSE(editor.isCopyMode()) << "no copy left to undo";
    ASSERT_FALSE(finished());

    escape();
    ASSERT_TRUE(finished());
    // All copies had been undone, so only the source line is left. It never moved, because the
    // points made copies of it.
    EXPECT_EQ(entityCount(), 1);
    EXPECT_EQ(endsOf(line).first, KtGePoint3d(0, 0, 0));
}

TEST_F(TavoGripEditorTest, AScaleFactorOfZeroDragsWithAThousandth)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    select({line});
    TavoGripEditor editor(context);
    editor.setMode(TavoGripEditor::kScale);
    edit(editor, hotGrip(line, 0));
    ASSERT_FALSE(finished());
    // The scale request refuses a typed zero and asks again.
    type(L"0\r");
    ASSERT_FALSE(finished());
    // The cursor 50 from the base (away from the snap points of the line) scales by 50; the
    // cursor on the base is refused too.
    move(40, 30);
    ASSERT_FALSE(gripGraphics.images.empty());
    ASSERT_EQ(gripGraphics.images.back().size(), 2u);
    // The distance of (40, 30) from the base is the root of 1600 + 900, which is 50. The end at x
    // = 10 is therefore drawn at 500.
    EXPECT_NEAR(gripGraphics.images.back()[1].x, 500.0, 1e-9);
    // Here the distance is 0, which would be a factor of 0. It is refused, so the factor of the
    // move before stays in force.
    move(0, 0);
    EXPECT_EQ(editor.scaleFactor(), 50.0);
    // A factor of 0 kept from before drags with 0.001: the Scale keyword updates the image
    // with the factor in force.
    editor.setScaleFactor(0.0);
    type(L"SC\r");
    ASSERT_FALSE(finished());
    ASSERT_EQ(gripGraphics.images.back().size(), 2u);
    // With the replacement factor, the end at 10 is drawn at 10 * 0.001 = 0.01. A factor of
    // exactly 0 would collapse the line to a point.
    EXPECT_NEAR(gripGraphics.images.back()[1].x, 0.01, 1e-12);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_FALSE(m_result);
    EXPECT_EQ(endsOf(line).second, KtGePoint3d(10, 0, 0));
}

TEST_F(TavoGripEditorTest, AMirrorPointOnTheBaseInPlanIsRefused)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    select({line});
    TavoGripEditor editor(context);
    editor.setMode(TavoGripEditor::kMirror);
    edit(editor, hotGrip(line, 0));
    // The point differs from the base in z alone, so no mirror line can be drawn in plan. The
    // request is repeated instead of finishing with an unchanged drawing.
    type(L"0,0,5\r");
    ASSERT_FALSE(finished()) << "the point is refused and the drag goes on";
    EXPECT_EQ(endsOf(line).second, KtGePoint3d(10, 0, 0));
    type(L"0,10\r");
    ASSERT_TRUE(finished());
    EXPECT_TRUE(m_result);
    const auto ends = endsOf(line);
    EXPECT_EQ(ends.first, KtGePoint3d(0, 0, 0));
    // The mirror line is now the y axis. The first end lies on it and stays, and the second goes
    // from 10 to -10.
    EXPECT_NEAR(ends.second.x, -10.0, 1e-12);
    EXPECT_NEAR(ends.second.y, 0.0, 1e-12);
}

TEST_F(TavoGripEditorTest, AGripsInputPointFunctionMovesTheStretchPoint)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    select({line});
    // Grip 0 of the line becomes one with a record of its own.
    auto &grips = gripGraphics.grips.grips;
    // Looked up by owner and index, because the position in the manager's list isn't fixed by the
    // test.
    auto at = std::find_if(grips.begin(), grips.end(), [&](const std::unique_ptr<PvFakeGrip> &g) {
        return PvFakeGripManager::ownerId(g.get()) == line && g->gripIndex == 0;
    });
    ASSERT_NE(at, grips.end());
    // The owner and the position are copied out of the old grip now, as the assignment further
    // down destroys it.
    auto custom = std::make_unique<GripEditCustomGrip>((*at)->owner, 0, (*at)->at);
    custom->data.setBitFlags(0x8);
    custom->data.setInputPointFunc(&gripEditKeepOnXAxis);
    custom->type = KtDbGripOperations::kHotGrip;
    // The raw pointer is taken before the move, which empties custom. The manager owns the grip
    // from then on.
    ITavoGrip *grip = custom.get();
    *at = std::move(custom);
    g_gripEditInputPoint = GripEditInputPointCall();
    // The last point differs from both the base and the cursor, so the test can tell which of the
    // three the grip function was handed.
    data->_currentLastX().lastPoint = KtGePoint3d(3, 4, 0);
    // The active view shows the drawing's tiled viewport.
    KtDbObjectId tiled;
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(db()->getViewportTable(table, KtDb::kForRead), Tavo::eOk);
    // A fatal check here would leave the table open, so the failure is only noted and the null id
    // is caught after the close.
    EXPECT_EQ(table->getAt(L"*Active", tiled), Tavo::eOk);
    (void)table->close();
    ASSERT_FALSE(tiled.isNull());
    gripGraphics.shown.view.setShownObject(tiled);
    gripGraphics.withView = true;

    TavoGripEditor editor(context);
    edit(editor, grip);
    ASSERT_FALSE(finished());
    move(30, 17);
    // One cursor move may ask the function more than once, so the test asks for at least one call
    // and not for an exact number.
    ASSERT_GE(g_gripEditInputPoint.calls, 1);
    EXPECT_EQ(g_gripEditInputPoint.entity, line);
    EXPECT_EQ(g_gripEditInputPoint.viewport, tiled) << "the active view's database viewport";
    EXPECT_EQ(g_gripEditInputPoint.lastPoint, KtGePoint3d(3, 4, 0));
    const auto *points =
            dynamic_cast<KtEdImpInputPointManager *>(doc->document()->inputPointManager());
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(g_gripEditInputPoint.input, &points->description());
    ASSERT_FALSE(gripGraphics.grips.dragImageOffsets.empty());
    EXPECT_EQ(gripGraphics.grips.dragImageOffsets.back(), KtGeVector3d(30, 0, 0))
            << "the drag image follows the point the grip chose";

    // A point the function leaves unchanged, or a failing function, keeps the drag's offset.
    for (const bool failing : {false, true}) {
        // Each pass has exactly one reason to ignore the grip's point: first the flag says
        // unchanged with status eOk, then the flag says changed but the status is an error.
        g_gripEditInputPoint.changes = failing;
        g_gripEditInputPoint.answer = failing ? Tavo::eInvalidInput : Tavo::eOk;
        // The cursor goes to a new x in each pass, so the offset left by the move before can't
        // satisfy the check. The y of 17 shows that the cursor was followed and not the grip's
        // point on the axis.
        move(failing ? 36 : 33, 17);
        ASSERT_FALSE(gripGraphics.grips.dragImageOffsets.empty());
        EXPECT_EQ(gripGraphics.grips.dragImageOffsets.back(),
                  KtGeVector3d(failing ? 36 : 33, 17, 0))
                << failing;
    }
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(endsOf(line).first, KtGePoint3d(0, 0, 0));
}

// The lines of group G1 of the groups drawing, brought into the document's drawing.
TEST_F(TavoGripEditorTest, AGripMoveOfTheFirstGroupOfTheGroupsFileMovesEveryEndByTen)
{
    const std::string path = pvCorpusPath("dxf/ezdxf/integration_tests__data__groups.dxf");
    // The corpus is optional, so a missing file skips the test instead of failing it.
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus file " << path;
    std::unique_ptr<KtDbDatabase> file = std::make_unique<KtDbDatabase>(false, true);
    ASSERT_EQ(file->dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);

    // The ends of G1's lines in the file.
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> ends;
    {
        KtDbDictionary *groups = nullptr;
        ASSERT_EQ(file->getGroupDictionary(groups, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId groupId;
        ASSERT_EQ(groups->getAt(L"G1", groupId), Tavo::eOk);
        (void)groups->close();
        KtDbGroup *group = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(groupId, group, KtDb::kForRead), Tavo::eOk);
        KtArray<KtDbObjectId> members;
        (void)group->allEntityIds(members);
        (void)group->close();
        for (int i = 0; i < members.length(); ++i)
            ends.push_back(endsOf(members[i]));
    }
    ASSERT_EQ(ends.size(), 5u);
    // The insertion gets a command of its own. The single undo at the end then takes back only the
    // grip move and leaves the inserted lines in place to be compared.
    ASSERT_EQ(undo()->beginCommand(L"INSERT", L"Insert", false, 3), Tavo::eOk);
    ASSERT_EQ(db()->insert(KtGeMatrix3d::kIdentity, file.get()), Tavo::eOk);
    ASSERT_EQ(undo()->endCommand(false), Tavo::eOk);
    // Inserted entities have new ids, so the lines are found again by their ends. Comparing
    // exactly works because the insertion used the identity matrix, and keeping the order of ends
    // lets lines[i] be checked against ends[i].
    std::vector<KtDbObjectId> lines;
    for (const auto &end : ends) {
        for (const KtDbObjectId &id : gripGraphics.candidates()) {
            if (endsOf(id) == end) {
                lines.push_back(id);
                // The first match is enough. Two lines with equal ends would both lead to the same
                // id.
                break;
            }
        }
    }
    ASSERT_EQ(lines.size(), 5u);

    select(lines);
    TavoGripEditor editor(context);
    editor.setMode(TavoGripEditor::kMove);
    const int records = undo()->undoStack().count;
    ITavoGrip *grip = hotGrip(lines[0], 0);
    ASSERT_NE(grip, nullptr);
    // The pick of the grip left its position as the last point.
    data->_currentLastX().lastPoint = grip->position();
    edit(editor, grip);
    // The @ makes the entry relative to the last point, which was set to the grip's position
    // above. The move is then exactly 10 along x wherever the group lies in the file.
    type(L"@10,0\r");
    ASSERT_TRUE(finished());
    EXPECT_TRUE(m_result);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto moved = endsOf(lines[i]);
        EXPECT_EQ(moved.first.x, ends[i].first.x + 10.0) << i;
        EXPECT_EQ(moved.first.y, ends[i].first.y) << i;
        EXPECT_EQ(moved.second.x, ends[i].second.x + 10.0) << i;
        EXPECT_EQ(moved.second.y, ends[i].second.y) << i;
    }
    EXPECT_EQ(undo()->undoStack().count, records + 1);
    ASSERT_EQ(undo()->undo(1, false), Tavo::eOk);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(endsOf(lines[i]), ends[i]) << i;
}

TEST_F(TavoGripEditorTest, TheSelectionLoopTogglesShiftPickedGripsAndStartsOnAPlainPick)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    select({line});
    PvFakeGrip *first = nullptr;
    PvFakeGrip *other = nullptr;
    // The grips are picked by the cursor later, so they are found by where they stand and not by
    // their index.
    for (const auto &grip : gripGraphics.grips.grips) {
        if (grip->at == KtGePoint3d(0, 0, 0))
            first = grip.get();
        else if (grip->at == KtGePoint3d(10, 0, 0))
            other = grip.get();
    }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(other, nullptr);

    TavoGripEditor editor(context);
    editor.setMode(TavoGripEditor::kMove);
    m_result = false;
    // With false as the second argument, start doesn't begin the drag at once but lets further
    // grips be picked. It also makes the given grip hot by itself, so hotGrip isn't needed here.
    start([this, &editor, first] { m_result = editor.start(first, false); });
    ASSERT_FALSE(finished());
    EXPECT_EQ(first->type, KtDbGripOperations::kHotGrip);

    press(10, 0, 0x3);
    EXPECT_EQ(other->type, KtDbGripOperations::kHotGrip);
    // The same shift pick again turns the grip from hot back to warm.
    press(10, 0, 0x3);
    EXPECT_EQ(other->type, KtDbGripOperations::kWarmGrip);
    ASSERT_FALSE(finished()) << "the selection loop goes on";

    // A plain pick on a grip starts the drag from that grip with the hot grips there are.
    press(10, 0);
    ASSERT_FALSE(finished());
    type(L"30,0\r");
    ASSERT_TRUE(finished());
    EXPECT_TRUE(m_result);
    // The base is the grip picked last, at x = 10, so typing 30 moves the line by 20. Measured
    // from the grip given to start, it would have moved by 30.
    EXPECT_EQ(endsOf(line).first, KtGePoint3d(20, 0, 0));
    EXPECT_EQ(endsOf(line).second, KtGePoint3d(30, 0, 0));
}

TEST_F(TavoGripEditorTest, WithModeKeywordsOffEnterAsksForAKeywordAndStaysInStretch)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    select({line});
    ITavoGrip *grip = hotGrip(line, 0);
    // The bit is set on the grip and not on the editor, so the restriction has to be in place
    // before the edit starts with this grip.
    static_cast<PvFakeGrip *>(grip)->controlBits = TavoGripEditor::kNoModeKeywords;
    TavoGripEditor editor(context);
    editor.setMode(TavoGripEditor::kRotate);
    edit(editor, grip);
    // Rotate was asked for beforehand, but with the mode keywords off the editor falls back to
    // stretch.
    EXPECT_EQ(editor.mode(), TavoGripEditor::kStretch);
    (void)takeCommandLine();
    enter();
    type(L"MO\r");
    ASSERT_FALSE(finished());
    EXPECT_EQ(editor.mode(), TavoGripEditor::kStretch);
    const std::wstring shown = takeCommandLine();
    // Both Enter and the mode keyword MO must have been turned down, so the message is looked for
    // twice: once from the start and once from just behind the first find.
    const std::size_t first = shown.find(L"Please input keyword.");
    ASSERT_NE(first, std::wstring::npos);
    EXPECT_NE(shown.find(L"Please input keyword.", first + 1), std::wstring::npos);
    escape();
    ASSERT_TRUE(finished());
}

namespace {

/// An editor command that moves its selection by the drag, in place or as copies.
class EntityMoveCommand : public TavoEntityCmdEditor
{
public:
    EntityMoveCommand() : TavoEntityCmdEditor(nullptr, nullptr) {}

    // Plays back the listed points, one at each call. The last one comes together with -4, which
    // ends the drag: for two points the answers are 0 and then -4. With an empty list the answer
    // is -4 with a default point.
    int sampler(KtGePoint3d &point, const DragContext *) override
    {
        point = points.empty() ? KtGePoint3d() : points.front();
        if (!points.empty())
            points.erase(points.begin());
        return points.empty() ? -4 : 0;
    }

    // Built from the base each time and not from the previous point, so successive drag steps
    // replace one another instead of adding up.
    void getDragMatrix(const DragContext *context, KtGeMatrix3d &matrix) override
    {
        matrix = KtGeMatrix3d::translation(context->dragPointWcs() - context->basePointWcs());
    }

    // The two answers are independent: with cancel set, inPlace is still true, and the editor has
    // to look at the cancel flag to leave the drawing alone.
    bool transformInPlace(bool &cancelled) override
    {
        cancelled = cancel;
        return inPlace;
    }

    void transformEntity(KtDbEntity *entity, const KtGeMatrix3d &matrix) override
    {
        (void)entity->transformBy(matrix);
    }

    std::vector<KtGePoint3d> points;
    bool inPlace = true;
    bool cancel = false;
};

} // namespace

TEST_F(TavoGripEditorTest, TheEntityCommandEditorMovesInPlaceAddsCopiesOrCancels)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    TavoSelectSet set;
    set.append(line);
    // The editor is started directly here, so the test opens the command around all three runs and
    // closes it at the end.
    ASSERT_EQ(undo()->beginCommand(L"EDIT", L"Edit", false, 3), Tavo::eOk);
    int status = 0;

    EntityMoveCommand move;
    move.points = {{3, 0, 0}, {5, 0, 0}};
    start([&] { status = move.start(KtGePoint3d(0, 0, 0), &set); });
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, -4);
    // Only the final point counts: the line starts at 5, not at 3 + 5 = 8.
    EXPECT_EQ(endsOf(line).first, KtGePoint3d(5, 0, 0));

    // Copies: one step behind an undo mark, which rollback takes back.
    EntityMoveCommand copy;
    copy.inPlace = false;
    copy.points = {{0, 7, 0}};
    start([&] { status = copy.start(KtGePoint3d(0, 0, 0), &set); });
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, -4);
    EXPECT_EQ(entityCount(), 2);
    EXPECT_EQ(endsOf(line).first, KtGePoint3d(5, 0, 0));
    for (const KtDbObjectId &id : gripGraphics.candidates()) {
        // The source line now starts at (5, 0) from the run before, so its copy, moved by (0, 7),
        // starts at (5, 7).
        if (id != line)
            EXPECT_EQ(endsOf(id).first, KtGePoint3d(5, 7, 0)) << "the copy is transformed";
    }
    // False doesn't mean that nothing was undone: the copy goes away, and the answer says that no
    // further mark is left to go back to.
    EXPECT_FALSE(copy.rollback()) << "no mark is left";
    EXPECT_EQ(entityCount(), 1);

    // A cancelled final step leaves the drawing as it is.
    EntityMoveCommand cancelled;
    cancelled.cancel = true;
    cancelled.points = {{0, 9, 0}};
    start([&] { status = cancelled.start(KtGePoint3d(0, 0, 0), &set); });
    ASSERT_TRUE(finished());
    // The sampler ended with -4 as in the runs before, but the cancelled last step turns the
    // status into -5, so a caller can tell the two endings apart.
    EXPECT_EQ(status, -5);
    EXPECT_EQ(endsOf(line).first, KtGePoint3d(5, 0, 0));
    EXPECT_EQ(entityCount(), 1);
    (void)undo()->endCommand(false);
}

TEST_F(TavoGripEditorTest, RotateTakesATypedAngleAndScaleAReferenceLength)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    select({line});
    TavoGripEditor editor(context);
    editor.setMode(TavoGripEditor::kRotate);
    edit(editor, hotGrip(line, 0));
    // The angle is typed in degrees and turns about the hot grip at the origin, so the end at (10,
    // 0) goes to (0, 10).
    type(L"90\r");
    ASSERT_TRUE(finished());
    EXPECT_TRUE(m_result);
    EXPECT_NEAR(endsOf(line).second.x, 0.0, 1e-9);
    EXPECT_NEAR(endsOf(line).second.y, 10.0, 1e-9);

    // Enter at the reference length takes 1; the factor typed then is measured against it.
    editor.setMode(TavoGripEditor::kScale);
    // The same editor is used for a second edit, now on the turned line, which runs from the
    // origin to (0, 10).
    edit(editor, hotGrip(line, 0));
    type(L"R\r");
    ASSERT_FALSE(finished());
    EXPECT_NE(drawing.host().printed.find(L"Specify reference length <"), std::wstring::npos);
    enter();
    EXPECT_EQ(editor.referenceLength(), 1.0);
    EXPECT_NE(takeCommandLine().find(L"Specify a new length"), std::wstring::npos);
    type(L"3\r");
    ASSERT_TRUE(finished());
    EXPECT_TRUE(m_result);
    // The factor is the new length over the reference, 3 / 1, so the end goes from y = 10 to 30.
    EXPECT_NEAR(endsOf(line).second.y, 30.0, 1e-9);
}
