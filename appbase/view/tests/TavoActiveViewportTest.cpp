// Switching the active view of the graphics object, its undo record and the entity highlight
// through the views of the display device.
#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtApLayoutManagerImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLine.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSInfo.h"
#include "KtRxModuleGlobal.h"
#include "PvEditorRecorder.h"
#include "PvGsHostServices.h"
#include "PvGsModuleClasses.h"
#include "PvSelectHarness.h"
#include "PvTestActiveDocument.h"
#include "PvViewTestSupport.h"
#include "TavoDwgUndoFiler.h"
#include "TavoGlobalVars.h"
#include "TavoGraphics.h"
#include "TavoSelectSet.h"
#include "TavoUndoRecords.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// The application viewport of a test view: its UCS has the origin (number, 0, 0).
class ActiveVpTestViewport : public TavoViewport
{
public:
    // Sets the origin only and leaves the axes of info as they came; the x coordinate is enough to
    // tell whose UCS was fetched.
    Tavo::ErrorStatus getUCS(KtDbUCSInfo &info) const override
    {
        info.m_origin = KtGePoint3d(origin, 0.0, 0.0);
        return Tavo::eOk;
    }

    double origin = 0.0;
};

/// A view of the device with its number, viewing space, window id and database viewport,
/// counting highlights.
class ActiveVpTestView : public PvViewNumberedGsView<ActiveVpTestViewport>
{
public:
    ActiveVpTestView(int number, int space, int windowId)
        : PvViewNumberedGsView(number, space, windowId)
    {
        // The view numbered 2 thus answers the UCS origin (2, 0, 0), which the test of the delayed
        // UCS compares with.
        viewport.origin = number;
    }

    KtDbObjectId getDbViewportObjectId() const override { return dbViewport; }

    // Draws nothing: it notes the arguments, with the number of ids in place of the ids, and
    // answers true unless refuse is set.
    bool highlight(KtDbObjectId space, const KtArray<KtDbObjectId> &ids, bool on,
                   bool rollover) override
    {
        calls.push_back({space, ids.length(), on, rollover});
        return !refuse;
    }

    bool highlight(const PvVector<KtDbObjectId> &path, bool on, bool) override
    {
        paths.push_back(path);
        (void)on;
        return true;
    }

    struct Call
    {
        KtDbObjectId space;
        int count;
        bool on;
        bool rollover;
    };

    // Stays a default id until a test assigns one; the layout test gives it the paper-space
    // viewport of the drawing.
    KtDbObjectId dbViewport;
    std::vector<Call> calls;
    std::vector<PvVector<KtDbObjectId>> paths;
    bool refuse = false;
};

/// The graphics object whose display device is the test's device (none while device is null).
class ActiveVpTestGraphics : public TavoGraphics
{
public:
    // Both overloads answer the same pointer, so const and non-const callers of the base class see
    // one device, or none at all.
    ITavoGsDevice *getDisplayDevice() override { return device; }

    const ITavoGsDevice *getDisplayDevice() const override { return device; }

    ITavoGsDevice *device = nullptr;
};

/// A drawing and a graphics object over a device of three views: the paper-space overall view
/// (number 1, window 1) and two floating viewports (2 and 3), or three tiled views.
class ActiveVpTest : public PvSelectHarness
{
protected:
    // The base harness comes first because doc is used below. The graphics object is then made the
    // active one of the document and of the drawing view, and gets its device before views are
    // added.
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would run on a half-built harness.
        if (HasFatalFailure())
            return;
        document = std::make_unique<PvTestActiveDocument>();
        document->activeGraphics = &graphics;
        doc->view->graphics = &graphics;
        graphics.device = &device;
        for (int number = 1; number <= 3; ++number) {
            // views[0] holds number 1 in window 1; views[1] and views[2] hold numbers 2 and 3 and
            // share window 2. An index is therefore one less than the view's number.
            views.push_back(std::make_unique<ActiveVpTestView>(number, 0, number == 1 ? 1 : 2));
            views.back()->viewport.initialize(&graphics, views.back().get(), nullptr);
            ASSERT_TRUE(device.add(views.back().get()));
        }
        // Opens a command on the undo controller before a test switches views, so the switch
        // records fall inside it.
        ASSERT_EQ(undo().beginCommand(L"VPORT", L"VPORT", false, 0), Tavo::eOk);
    }

    // Undoes the wiring of SetUp while the members still exist: the document goes first, then the
    // drawing view gets the harness's own graphics object back, so it keeps no pointer to the one
    // that dies with this fixture.
    void TearDown() override
    {
        document.reset();
        // The qualified name is needed because the member graphics of this class hides the one of
        // PvSelectHarness.
        doc->view->graphics = &(PvSelectHarness::graphics);
        PvSelectHarness::TearDown();
    }

    // Usable only between SetUp and TearDown, since the controller belongs to document.
    TavoUndoController &undo() { return document->undo; }

    /// Takes the newest record off the current buffer as a filer ready for reading.
    std::unique_ptr<TavoDwgUndoFiler> takeNewestRecord()
    {
        return pvTestTakeNewestUndoRecord(undo());
    }

    ITavoGsView *gsView(int index) { return views[index].get(); }

    // Answers the border width alone; the colour is read because the call fills both, and is
    // dropped.
    static int weight(const PvGsViewImpl &view)
    {
        KtGsColor color = 0;
        int w = 0;
        view.getViewportBorderProperties(color, w);
        return w;
    }

    std::unique_ptr<PvTestActiveDocument> document;
    PvEditorRecorder notices;
    // The views outlive the device, which lets them go when it is destroyed.
    std::vector<std::unique_ptr<ActiveVpTestView>> views;
    // Declared after views and before graphics: members are destroyed in reverse order, so
    // graphics goes while its device still exists, and the device while its views do.
    PvGsDeviceImpl device;
    ActiveVpTestGraphics graphics;
};

} // namespace

// Three requests that must answer null: the view already active, no view, and a view of the device
// that lost its application viewport. The undo record types and the notices are compared to show
// that nothing was left behind.
TEST_F(ActiveVpTest, ActivatingTheActiveViewOrOneWithoutViewportDoesNothing)
{
    graphics.setActiveGsView(views[0].get());
    const std::vector<unsigned short> before = pvTestUndoRecordTypes(undo());
    EXPECT_EQ(graphics.activateGsView(views[0].get(), true), nullptr);
    EXPECT_EQ(graphics.activateGsView(nullptr, true), nullptr);
    // The view stays in the device; only its link to the application viewport is cut.
    views[1]->setTavoViewport(nullptr);
    EXPECT_EQ(graphics.activateGsView(views[1].get(), true), nullptr);
    EXPECT_EQ(graphics.activeTavoGsView(), views[0].get());
    EXPECT_EQ(pvTestUndoRecordTypes(undo()), before) << "no viewport-switch record";
    EXPECT_TRUE(notices.events.empty()) << "no CVPORT notice";
}

// The active view trades border widths with the one it hands over to. Numbers 2 and 3 start with
// widths 3 and 1, have 1 and 3 after the switch, and are back at 3 and 1 after the undo.
TEST_F(ActiveVpTest, ASwitchIsRecordedAndUndoneWithItsBordersAndWeights)
{
    graphics.setActiveGsView(views[1].get());
    views[1]->setViewportBorderVisibility(true);
    views[1]->setViewportBorderProperties(5, 3);
    views[2]->setViewportBorderProperties(5, 1);

    ASSERT_EQ(graphics.activateGsView(views[2].get(), true), views[2].get());
    // The order counts: the notice before the change comes first, then the one after it.
    const std::vector<std::wstring> cvport{L"will:CVPORT", L"changed:CVPORT:1"};
    EXPECT_EQ(notices.events, cvport);
    // Emptied so that the comparison after the undo sees only the notices the undo itself sends.
    notices.events.clear();
    EXPECT_TRUE(graphics.isActiveGsView(views[2].get()));
    EXPECT_EQ(weight(*views[1]), 1);
    EXPECT_EQ(weight(*views[2]), 3);
    EXPECT_TRUE(views[2]->isViewportBorderVisible());

    std::unique_ptr<TavoDwgUndoFiler> record = takeNewestRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->recordType(), TavoUndo::kViewportSwitchRecord);
    // Changed behind the record's back, so a visible border after the undo can only come from the
    // recorded state.
    views[1]->setViewportBorderVisibility(false);
    ASSERT_EQ(graphics.switchViewportUndoHandler(&undo(), record.get()), Tavo::eOk);
    EXPECT_TRUE(graphics.isActiveGsView(views[1].get()));
    EXPECT_EQ(notices.events, cvport) << "the record keeps that the switch was announced";
    EXPECT_TRUE(views[1]->isViewportBorderVisible()) << "the recorded visibility comes back";
    EXPECT_EQ(weight(*views[1]), 3);
    EXPECT_EQ(weight(*views[2]), 1);
    KtGsColor color = 0;
    int w = 0;
    views[1]->getViewportBorderProperties(color, w);
    EXPECT_EQ(color, 5u) << "the colour is kept";

    // The handler recorded the inverse switch, so redo goes to the second view again.
    std::unique_ptr<TavoDwgUndoFiler> redo = takeNewestRecord();
    // Taking the first record off the buffer left room for no mix-up: the newest one now is the
    // one the handler wrote while undoing.
    ASSERT_NE(redo, nullptr);
    ASSERT_EQ(redo->recordType(), TavoUndo::kViewportSwitchRecord);
    ASSERT_EQ(graphics.switchViewportUndoHandler(&undo(), redo.get()), Tavo::eOk);
    EXPECT_TRUE(graphics.isActiveGsView(views[2].get()));
}

// With tile mode off, a switch also changes border visibility: all three borders are on before it,
// and only that of view 3 after it. The widths move as between tiled views.
TEST_F(ActiveVpTest, InALayoutASwitchShowsOnlyTheNewBorderAndUndoBringsTheBordersBack)
{
    KtDbDatabase *db = s_pServices->workingDatabase();
    ASSERT_NE(db, nullptr);
    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
    // Kept for the last line of the test, which puts the drawing's tile mode back.
    const bool tiled = db->tilemode();
    ASSERT_EQ(header.setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    graphics.setActiveGsView(views[1].get());
    views[2]->setViewportBorderProperties(0, 1);
    for (auto &view : views)
        view->setViewportBorderVisibility(true);
    views[1]->setViewportBorderProperties(0, 3);

    ASSERT_EQ(graphics.activateGsView(views[2].get(), true), views[2].get());
    EXPECT_FALSE(views[0]->isViewportBorderVisible()) << "the sheet";
    EXPECT_FALSE(views[1]->isViewportBorderVisible());
    EXPECT_TRUE(views[2]->isViewportBorderVisible());
    EXPECT_EQ(weight(*views[2]), 3);
    EXPECT_EQ(weight(*views[1]), 1);

    std::unique_ptr<TavoDwgUndoFiler> record = takeNewestRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(graphics.switchViewportUndoHandler(&undo(), record.get()), Tavo::eOk);
    EXPECT_TRUE(graphics.isActiveGsView(views[1].get()));
    // The switch turned this border off, so the undo has to bring it back from the record.
    EXPECT_TRUE(views[1]->isViewportBorderVisible()) << "the border of the viewport left";
    EXPECT_EQ(weight(*views[1]), 3);
    EXPECT_EQ(weight(*views[2]), 1);
    ASSERT_EQ(header.setTilemodeOnlyDbValue(tiled, false), Tavo::eOk);
}

// Feeds the handler a missing device, a missing controller and then records it cannot use, each
// with its own expected answer. View 1 is made active before the records are tried and must still
// be active at the end.
TEST_F(ActiveVpTest, TheUndoHandlerRefusesWhatItCannotReplay)
{
    TavoDwgUndoFiler empty(&undo(), TavoUndo::kViewportSwitchRecord);
    graphics.device = nullptr;
    EXPECT_EQ(graphics.switchViewportUndoHandler(&undo(), &empty), Tavo::eNullPtr)
            << "no display device";
    graphics.device = &device;
    graphics.setActiveGsView(views[0].get());
    EXPECT_EQ(graphics.switchViewportUndoHandler(nullptr, &empty), Tavo::eNullPtr);
    // Nothing was written to this record, so the first read already fails; the test asks only for
    // some error, not a particular one.
    EXPECT_NE(graphics.switchViewportUndoHandler(&undo(), &empty), Tavo::eOk) << "a short record";

    TavoDwgUndoFiler unknown(&undo(), TavoUndo::kViewportSwitchRecord);
    ASSERT_EQ(unknown.writeInt32(1), Tavo::eOk);
    // No view of the device has the number 9, so the record reads well but leads nowhere.
    ASSERT_EQ(unknown.writeInt32(9), Tavo::eOk);
    ASSERT_EQ(unknown.writeBoolean(false), Tavo::eOk);
    // Writing leaves the filer at its end; without going back to the start the handler would find
    // nothing to read.
    unknown.rewind();
    EXPECT_EQ(graphics.switchViewportUndoHandler(&undo(), &unknown), Tavo::ErrorStatus(511));

    TavoDwgUndoFiler huge(&undo(), TavoUndo::kViewportSwitchRecord);
    // The fourth value is taken as the length of the history, and no entries follow it. The
    // handler has to turn the count down before it reads or reserves that much.
    for (int value : {1, 2, 0, 0x7FFFFFFF})
        ASSERT_EQ(huge.writeInt32(value), Tavo::eOk);
    huge.rewind();
    EXPECT_EQ(graphics.switchViewportUndoHandler(&undo(), &huge), Tavo::eInvalidInput)
            << "a history count beyond the record";
    EXPECT_TRUE(graphics.isActiveGsView(views[0].get()));
}

// The history holds view numbers, newest last. Asking for the last active viewport fills it from
// the device; saving a number already there moves it to the end.
TEST_F(ActiveVpTest, TheHistoryKeepsEachNumberOnceAndSkipsHiddenViews)
{
    graphics.setActiveGsView(views[0].get());
    EXPECT_EQ(graphics.getLastActiveViewport(), views[0].get())
            << "the first view of the walk is filled in last";
    EXPECT_EQ(graphics.viewportHistory().length(), 3);
    // Saving numbers 2, 3 and 2 again turns a history ending in 1 into 1, 2, 3 and then 1, 3, 2,
    // with the length still 3.
    graphics.saveLastActiveViewport(gsView(1));
    graphics.saveLastActiveViewport(gsView(2));
    graphics.saveLastActiveViewport(gsView(1));
    const PvVector<int> &history = graphics.viewportHistory();
    ASSERT_EQ(history.length(), 3);
    EXPECT_EQ(history[0], 1);
    EXPECT_EQ(history[1], 3);
    EXPECT_EQ(history[2], 2);
    // Number 2 is the newest entry but now hidden, so the search goes back one entry to number 3.
    views[1]->hide();
    EXPECT_EQ(graphics.getLastActiveViewport(), views[2].get());
}

TEST_F(ActiveVpTest, SettingTheActiveViewportNeedsItsView)
{
    graphics.setActiveGsView(views[0].get());
    // This viewport was never initialized with a graphics object and a view, so there is no view
    // to activate for it.
    TavoViewport lonely;
    EXPECT_EQ(graphics.setActiveTavoViewport(static_cast<ITavoViewport *>(&lonely)), nullptr);
    EXPECT_EQ(graphics.setActiveTavoViewport(static_cast<ITavoViewport *>(nullptr)), nullptr);
    EXPECT_TRUE(graphics.isActiveGsView(views[0].get()));
    EXPECT_FALSE(graphics.isActiveTavoViewport(nullptr));
}

// The forms that take or answer a KtGsView must agree with the newer ones: they look the view up
// in the display device, switch with the CVPORT notices and record its number.
TEST_F(ActiveVpTest, TheOlderFormsAnswerAndSwitchTheRealView)
{
    graphics.setActiveGsView(views[0].get());
    EXPECT_EQ(graphics.activeGsView(), static_cast<KtGsView *>(views[0].get()));
    EXPECT_EQ(graphics.activeTavoViewport(), &views[0]->viewport);

    // A view the display device does not hold is not taken.
    ActiveVpTestView stray(7, 0, 2);
    graphics.activateGsView(static_cast<KtGsView *>(&stray));
    graphics.saveLastActiveViewport(static_cast<KtGsView *>(&stray));
    EXPECT_TRUE(graphics.isActiveGsView(views[0].get()));
    for (int i = 0; i < graphics.viewportHistory().length(); ++i)
        EXPECT_NE(graphics.viewportHistory()[i], 7);

    graphics.activateGsView(static_cast<KtGsView *>(views[1].get()));
    EXPECT_EQ(graphics.activeGsView(), static_cast<KtGsView *>(views[1].get()));
    EXPECT_EQ(graphics.activeTavoViewport(), &views[1]->viewport);
    EXPECT_EQ(notices.events.size(), 2u) << "the click's CVPORT notices";
    graphics.saveLastActiveViewport(static_cast<KtGsView *>(views[2].get()));
    const PvVector<int> &history = graphics.viewportHistory();
    EXPECT_EQ(history[history.length() - 1], 3);

    // Clearing the active view clears the active viewport too, as it is reached through the view.
    graphics.setActiveGsView(nullptr);
    EXPECT_EQ(graphics.activeGsView(), nullptr);
    EXPECT_EQ(graphics.activeTavoViewport(), nullptr);
}

TEST_F(ActiveVpTest, ASwitchStoresTheViewportInTheLayoutAndReleasesItsLock)
{
    KtApDocImpManager *documents = getKtApDocImpManager();
    ASSERT_NE(documents, nullptr);
    KtApDocument *current = documents->curDocument();
    ASSERT_NE(current, nullptr);
    // The document must start unlocked, or the same check after the switch would not show that the
    // switch let its own lock go.
    ASSERT_EQ(current->lockMode(true), KtAp::kDocLockNotLocked);
    // Gives the view a real database viewport, whose id the switch can store in the active layout.
    views[2]->dbViewport = db()->paperSpaceVportId();
    graphics.setActiveGsView(views[0].get());
    ASSERT_EQ(graphics.activateGsView(views[2].get(), false), views[2].get());
    EXPECT_EQ(current->lockMode(true), KtAp::kDocLockNotLocked) << "the lock taken is released";

    KtApLayoutManagerImp *layouts = KtApLayoutManagerImp::getInstance();
    KtDbLayout *layout = layouts->findLayoutNamed(layouts->findActiveLayout(true), false);
    ASSERT_NE(layout, nullptr);
    // The active viewport id is read from the layout's implementation object, while the layout is
    // still open.
    const auto *imp = static_cast<const KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
    EXPECT_EQ(imp->getActiveVpId(), views[2]->dbViewport);
    (void)layout->close();
    EXPECT_TRUE(views[2]->isUcsIconVisible());
}

// A switch under a write lock parks the UCS of the new viewport in the global variables; releasing
// the lock applies it and empties the place. A switch without an outer lock must leave nothing
// parked.
TEST_F(ActiveVpTest, UnderACommandsLockTheNewViewportsUcsWaitsForTheUnlock)
{
    KtApDocImpManager *documents = getKtApDocImpManager();
    ASSERT_NE(documents, nullptr);
    KtApDocument *current = documents->curDocument();
    ASSERT_NE(current, nullptr);
    TavoGlobalVars *globals = tavoGetGlobalVars();
    ASSERT_NE(globals, nullptr);
    graphics.setActiveGsView(views[0].get());
    ASSERT_EQ(documents->lockDocument(current, KtAp::kDocLockWrite, nullptr, nullptr, false),
              Tavo::eOk);
    ASSERT_EQ(graphics.activateGsView(views[1].get(), false), views[1].get());
    ASSERT_NE(globals->ucsToApply(), nullptr);
    // views[1] has the number 2, so its UCS origin is (2, 0, 0).
    EXPECT_EQ(globals->ucsToApply()->m_origin, KtGePoint3d(2.0, 0.0, 0.0))
            << "the UCS of viewport 2";
    ASSERT_EQ(documents->unlockDocument(current), Tavo::eOk);
    EXPECT_EQ(globals->ucsToApply(), nullptr) << "applied by the last unlock";

    // Without a lock nothing waits.
    ASSERT_EQ(graphics.activateGsView(views[2].get(), false), views[2].get());
    EXPECT_EQ(globals->ucsToApply(), nullptr);
}

// Calls the graphics system's callbacks as the graphics module would, after checking that they are
// filled in, and compares their answers with the active view set here.
TEST_F(ActiveVpTest, TheGraphicsSystemReachesTheActiveViewItsPaddingAndTheInvalidation)
{
    PvGsHostServices host;
    TavoGraphics::fillHostServices(host);
    ASSERT_TRUE(host.activeGsView && host.maximizedViewportPadding && host.syncCursorState);
    ASSERT_TRUE(host.invalidateActiveGraphics && host.selectSetSelect && host.selectSetCount);
    graphics.setActiveGsView(views[1].get());
    EXPECT_EQ(host.activeGsView(), views[1].get());
    int padding = 0;
    EXPECT_TRUE(host.maximizedViewportPadding(views[2].get(), padding));
    EXPECT_EQ(padding, 10);
    PvGsViewImpl bare;
    // A value no padding has, to show that a failed call leaves the argument untouched.
    padding = -1;
    EXPECT_FALSE(host.maximizedViewportPadding(&bare, padding)) << "a view without graphics";
    EXPECT_EQ(padding, -1);
    graphics.repairScreenRect(nullptr);
    // Makes sure the buffer is valid beforehand, so that the state after the callback is the
    // callback's doing.
    ASSERT_TRUE(graphics.isBufferValid(TavoGraphics::kDirtyDevice));
    // No graphics object is passed: the callback finds the one SetUp made active in the document.
    host.invalidateActiveGraphics(TavoGraphics::kDirtyDevice, false, false);
    EXPECT_FALSE(graphics.isBufferValid(TavoGraphics::kDirtyDevice));
    graphics.setActiveGsView(nullptr);
    EXPECT_EQ(host.activeGsView(), nullptr);
}

TEST_F(ActiveVpTest, SettingTheCurrentViewportNumberActivatesItsView)
{
    graphics.setActiveGsView(views[0].get());
    // Makes number 1 the document's current viewport, which the last request below relies on.
    document->viewport = &views[0]->viewport;
    EXPECT_EQ(ktedSetCurrentVPortImp(3, true), Tavo::eOk);
    EXPECT_TRUE(graphics.isActiveGsView(views[2].get()));
    EXPECT_EQ(notices.events.size(), 2u) << "activate: with the CVPORT notices";
    EXPECT_EQ(ktedSetCurrentVPortImp(9, true), Tavo::eInvalidInput) << "no view of that number";
    // Number 1 is what the document already calls current, so the call succeeds without a switch,
    // and view 3 stays active in the graphics object.
    EXPECT_EQ(ktedSetCurrentVPortImp(1, true), Tavo::eOk) << "the document's current viewport";
    EXPECT_TRUE(graphics.isActiveGsView(views[2].get()));
}

// Without a working database no active layout is found. The switch gives up after writing its undo
// record but before announcing anything, so the record count grows by one, the notices stay empty
// and the lock is let go.
TEST_F(ActiveVpTest, WithoutAnActiveLayoutTheRecordStaysAndTheViewDoesNotChange)
{
    graphics.setActiveGsView(views[0].get());
    const std::size_t before = pvTestUndoRecordTypes(undo()).size();
    KtDbDatabase *working = s_pServices->workingDatabase();
    s_pServices->setWorkingDatabase(nullptr);
    EXPECT_EQ(graphics.activateGsView(views[1].get(), true), nullptr);
    // Put back before the other checks, which need a current drawing; the check in between is not
    // a fatal one, so this line is reached even when it fails.
    s_pServices->setWorkingDatabase(working);
    EXPECT_TRUE(graphics.isActiveGsView(views[0].get()));
    EXPECT_EQ(pvTestUndoRecordTypes(undo()).size(), before + 1) << "the record written stays";
    EXPECT_TRUE(notices.events.empty());
    KtApDocument *current = getKtApDocImpManager()->curDocument();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->lockMode(true), KtAp::kDocLockNotLocked) << "the lock taken is released";
}
