// The undo and redo of a view saved for zoom previous: the records name the view by its
// viewport number and carry its parameters, and each replay records its inverse.
#include "TavoViewUndoHandlers.h"

#include "KtDbUCSInfo.h"
#include "PvGsModuleClasses.h"
#include "PvSysvarAccess.h"
#include "PvTestActiveDocument.h"
#include "PvViewTestSupport.h"
#include "TavoDocData.h"
#include "TavoDwgUndoFiler.h"
#include "TavoGraphics.h"
#include "TavoUndoRecords.h"
#include "TavoViewParam.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The graphics object whose display device is the test's device.
class ViewUndoTestGraphics : public TavoGraphics
{
public:
    // Both forms answer the same pointer, so the code under test reaches the test's device through
    // a const graphics object too.
    ITavoGsDevice *getDisplayDevice() override { return device; }

    const ITavoGsDevice *getDisplayDevice() const override { return device; }

    // Not owned; null until SetUp points it at the fixture's device.
    ITavoGsDevice *device = nullptr;
};

/// A device with one view, viewport number 2, in the active document's graphics; an undo
/// command is open.
class ViewUndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Links document, graphics and device, the path by which a handler that holds only a
        // viewport number can find the view.
        document.activeGraphics = &graphics;
        graphics.device = &device;
        ASSERT_TRUE(device.add(&view));
        KtGsDCRectDouble rect;
        rect.m_max.x = 100.0;
        rect.m_max.y = 100.0;
        view.setViewport(rect);
        ASSERT_EQ(undo().beginCommand(L"ZOOM", L"ZOOM", false, 0), Tavo::eOk);
    }

    // Takes the view out of the device while both still exist; the members are destroyed only
    // afterwards, in reverse order of declaration.
    void TearDown() override { device.eraseAll(); }

    TavoUndoController &undo() { return document.undo; }

    /// Records the view's present parameters as zoom previous does: saved in the view and
    /// written as a record 0x8011 of number and parameters.
    TavoViewParam saveForPrevious(double height)
    {
        // The height serves as width too, which makes the field square like the viewport and
        // leaves one number to tell the saved views apart.
        view.setView(KtGePoint3d(0, 0, 10), KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, height,
                     height);
        // Copied at once, so the result does not depend on the view's list, which later saves and
        // replays change.
        const TavoViewParam param = *view.saveViewportParam(false);
        TavoDwgUndoFiler *filer = undo().createTavoUndoFiler(TavoUndo::kSaveViewParamRecord);
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // one; hence the check followed by the if.
        EXPECT_NE(filer, nullptr);
        if (filer) {
            (void)filer->writeInt32(2);
            // The order is part of the record's format: the handlers read the viewport number
            // first and the parameters after it.
            EXPECT_EQ(param.dwgOut(filer), Tavo::eOk);
            EXPECT_EQ(undo().commitAndReleaseTavoUndoFiler(filer), Tavo::eOk);
        }
        return param;
    }

    /// Takes the newest record off the current buffer as a filer ready for reading.
    std::unique_ptr<TavoDwgUndoFiler> takeNewestRecord()
    {
        return pvTestTakeNewestUndoRecord(undo());
    }

    PvTestActiveDocument document;
    // The view outlives the device, which lets it go when it is destroyed.
    PvViewNumberedGsView<> view{2, 0, 2};
    // Declared after the view and therefore destroyed before it.
    PvGsDeviceImpl device;
    ViewUndoTestGraphics graphics;
};

} // namespace

TEST_F(ViewUndoTest, UndoTakesTheSavedViewOffAndRedoPutsItBack)
{
    (void)saveForPrevious(8.0);
    const TavoViewParam saved = saveForPrevious(12.0);
    ASSERT_EQ(view.savedViewportParamCount(), 2);

    // Taking the record off the buffer before replaying it means that the newest record afterwards
    // is the inverse the replay wrote.
    std::unique_ptr<TavoDwgUndoFiler> record = takeNewestRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->recordType(), TavoUndo::kSaveViewParamRecord);
    // True replays for undo: the save of height 12 is taken back, and the view saved with height 8
    // is the last again.
    EXPECT_EQ(undo().replayFilerRecord(*record, true), Tavo::eOk);
    EXPECT_EQ(view.savedViewportParamCount(), 1);
    TavoViewParam last;
    ASSERT_TRUE(view.lastSavedViewportParam(last));
    EXPECT_DOUBLE_EQ(last.m_fieldHeight, 8.0);

    // The inverse record holds the same number and parameters; replayed for redo it saves them
    // again.
    std::unique_ptr<TavoDwgUndoFiler> inverse = takeNewestRecord();
    ASSERT_NE(inverse, nullptr);
    ASSERT_EQ(inverse->recordType(), TavoUndo::kSaveViewParamRecord);
    // False replays for redo, which appends the parameters carried by the inverse and brings the
    // count from 1 back to 2.
    EXPECT_EQ(undo().replayFilerRecord(*inverse, false), Tavo::eOk);
    EXPECT_EQ(view.savedViewportParamCount(), 2);
    ASSERT_TRUE(view.lastSavedViewportParam(last));
    EXPECT_DOUBLE_EQ(last.m_fieldHeight, saved.m_fieldHeight);
    EXPECT_TRUE(last.m_target.isEqualTo(saved.m_target));
    EXPECT_NE(takeNewestRecord(), nullptr) << "redo recorded its inverse too";
}

TEST_F(ViewUndoTest, ARecordOfNoViewOrADamagedOneChangesNothing)
{
    (void)saveForPrevious(8.0);
    (void)takeNewestRecord();

    struct Case
    {
        const char *name;
        int number;
        int doubles; // how many of the parameters' fields follow, as doubles
        Tavo::ErrorStatus status;
    };

    // A number that leads to no view is not an error: the handler answers eOk and does nothing.
    // Once the view is found, a record that ends too early gives eEndOfFile, and the view must
    // still be unchanged.
    const Case cases[] = {
            {"no viewport", 0, 0, Tavo::eOk},
            {"no view of that number", 7, 0, Tavo::eOk},
            {"cut after the number", 2, 0, Tavo::eEndOfFile},
            {"cut in the camera", 2, 4, Tavo::eEndOfFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoDwgUndoFiler record(&undo(), TavoUndo::kSaveViewParamRecord);
        (void)record.writeInt32(c.number);
        // Number 7 gets complete parameters, so its eOk comes from the missing view and not from
        // the way a short record is treated.
        if (c.number == 7) {
            TavoViewParam param;
            EXPECT_EQ(param.dwgOut(&record), Tavo::eOk);
        }
        for (int i = 0; i < c.doubles; ++i)
            (void)record.writeDouble(1.0);
        // Writing leaves the position at the end; without going back to the start the handler
        // would find nothing to read.
        ASSERT_EQ(record.seek(0, 0), Tavo::eOk);
        const int before = undo().currentBuffer()->length();
        EXPECT_EQ(SaveViewParamUndoHandler(&undo(), &record), c.status);
        // The one entry is the view saved at the start of the test; a handler that removed it
        // before reading the whole record would leave 0.
        EXPECT_EQ(view.savedViewportParamCount(), 1);
        EXPECT_EQ(undo().currentBuffer()->length(), before) << "no inverse record";
    }
    // Serves as the valid argument beside a null controller, so that each call has just one null
    // argument.
    TavoDwgUndoFiler empty(&undo(), TavoUndo::kSaveViewParamRecord);
    EXPECT_EQ(SaveViewParamRedoHandler(nullptr, &empty), Tavo::eNullPtr);
    EXPECT_EQ(SaveViewParamRedoHandler(&undo(), nullptr), Tavo::eNullPtr);
}

TEST_F(ViewUndoTest, ASnapSettingOfTheViewIsUndoneThroughItsVariable)
{
    // The variables' rows and setters by name, for this test.
    const bool rows = !TavoNameToSysvarLink::GetInstance();
    // Both flags remember whether this test creates the instance, so that the end destroys only
    // what was created here and leaves instances that already existed.
    const bool setters = !TavoNameToHdrVarFunc::GetInstance();
    (void)TavoNameToSysvarLink::InitializeInstance();
    (void)TavoNameToHdrVarFunc::InitializeInstance();
    graphics.setActiveGsView(&view);

    // The first pair gives the values to return to, the second pair the changes to undo. Each
    // setter leaves two records, the variable's old value and a regeneration mark on top of it.
    view.setSnapAngle(0.25);
    view.setSnapBase(KtGePoint2d(4, 5));
    view.setSnapAngle(1.0);
    view.setSnapBase(KtGePoint2d(6, 7));
    // Newest first: step 0 takes the snap base from (6, 7) back to (4, 5), step 1 the snap angle
    // from 1.0 back to 0.25. The mark has to come off before the record beneath it can be reached.
    for (int step = 0; step < 2; ++step) {
        std::unique_ptr<TavoDwgUndoFiler> mark = takeNewestRecord();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->recordType(), TavoUndo::kRegenCurrentMark);
        std::unique_ptr<TavoDwgUndoFiler> record = takeNewestRecord();
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->recordType(), TavoUndo::kSysvarDrawingRecord);
        // What the replay records for redo is dropped, so that the older change comes next.
        const int kept = undo().currentBuffer()->length();
        EXPECT_EQ(undo().replayFilerRecord(*record, true), Tavo::eOk);
        EXPECT_GT(undo().currentBuffer()->length(), kept) << "the redo step";
        (void)undo().currentBuffer()->truncate(kept);
    }
    EXPECT_DOUBLE_EQ(view.snapAngle(), 0.25);
    EXPECT_TRUE(view.snapBase()->isEqualTo(KtGePoint2d(4, 5)));

    // Undoes the set-up of this test, so the graphics no longer refer to the view when the fixture
    // is torn down.
    graphics.setActiveGsView(nullptr);
    if (setters)
        TavoNameToHdrVarFunc::DestroyInstance();
    if (rows)
        TavoNameToSysvarLink::DestroyInstance();
}

namespace {

/// A UCS whose origin is at x on the world x axis.
KtDbUCSInfo ucsAt(double x)
{
    // Only the origin is set; its x serves as a label by which the tests recognise an entry.
    KtDbUCSInfo ucs;
    ucs.m_origin = KtGePoint3d(x, 0, 0);
    return ucs;
}

} // namespace

TEST_F(ViewUndoTest, PuttingAUcsBackOnAFullListDropsTheOldest)
{
    TavoUcsSaveList *list = document.data.ucsSaveList(&view);
    ASSERT_NE(list, nullptr);
    // Labels the entries 0 to kCapacity - 1, oldest first, so that a shift of the list can be read
    // from the origins.
    for (int i = 0; i < TavoUcsSaveList::kCapacity; ++i)
        list->items[i] = ucsAt(i);
    list->count = TavoUcsSaveList::kCapacity;

    // The record is named after the operation it reverses: undoing a removal puts the UCS back, so
    // the record carries the UCS after the viewport number.
    TavoDwgUndoFiler record(&undo(), TavoUndo::kRemoveUcsParamRecord);
    (void)record.writeInt32(2);
    ASSERT_EQ(ucsAt(99).dwgBackup(&record), Tavo::eOk);
    ASSERT_EQ(record.seek(0, 0), Tavo::eOk);
    EXPECT_EQ(undo().replayFilerRecord(record, true), Tavo::eOk);
    EXPECT_EQ(list->count, TavoUcsSaveList::kCapacity);
    // The entries move down by one: 0 is lost, 1 becomes the first, and 99 takes the last place
    // while the count stays at capacity.
    EXPECT_DOUBLE_EQ(list->items[0].m_origin.x, 1) << "the oldest went";
    EXPECT_DOUBLE_EQ(list->items[TavoUcsSaveList::kCapacity - 1].m_origin.x, 99);

    std::unique_ptr<TavoDwgUndoFiler> inverse = takeNewestRecord();
    ASSERT_NE(inverse, nullptr);
    // Reversing the put-back means taking a UCS off, which is what a save record does when
    // replayed.
    EXPECT_EQ(inverse->recordType(), TavoUndo::kSaveUcsParamRecord);
}

TEST_F(ViewUndoTest, TakingTheNewestUcsOffRecordsItAndReplayingThatPutsItBack)
{
    TavoUcsSaveList *list = document.data.ucsSaveList(&view);
    for (int i = 0; i < 3; ++i)
        list->items[i] = ucsAt(10 + i);
    list->count = 3;

    // A save record needs the viewport number alone, because the UCS to take off is the newest in
    // the list.
    TavoDwgUndoFiler record(&undo(), TavoUndo::kSaveUcsParamRecord);
    (void)record.writeInt32(2);
    ASSERT_EQ(record.seek(0, 0), Tavo::eOk);
    EXPECT_EQ(undo().replayFilerRecord(record, true), Tavo::eOk);
    EXPECT_EQ(list->count, 2);

    std::unique_ptr<TavoDwgUndoFiler> inverse = takeNewestRecord();
    ASSERT_NE(inverse, nullptr);
    ASSERT_EQ(inverse->recordType(), TavoUndo::kRemoveUcsParamRecord);
    // The inverse carries the UCS taken off, with x = 10 + 2 = 12, and the replay appends it
    // behind the two that stayed.
    EXPECT_EQ(undo().replayFilerRecord(*inverse, false), Tavo::eOk);
    ASSERT_EQ(list->count, 3);
    EXPECT_DOUBLE_EQ(list->items[2].m_origin.x, 12);
    EXPECT_DOUBLE_EQ(list->items[0].m_origin.x, 10);
}

TEST_F(ViewUndoTest, TakingAUcsOffAnEmptyListRecordsTheWorldUcs)
{
    TavoUcsSaveList *list = document.data.ucsSaveList(&view);
    list->count = 0;
    TavoDwgUndoFiler record(&undo(), TavoUndo::kSaveUcsParamRecord);
    (void)record.writeInt32(2);
    ASSERT_EQ(record.seek(0, 0), Tavo::eOk);
    // With nothing to take off, the count must stay 0 and not become negative. An inverse is still
    // written, and it holds the world UCS in place of a saved one.
    EXPECT_EQ(SaveUCSParamUndoHandler(&undo(), &record), Tavo::eOk);
    EXPECT_EQ(list->count, 0);

    std::unique_ptr<TavoDwgUndoFiler> inverse = takeNewestRecord();
    ASSERT_NE(inverse, nullptr);
    ASSERT_EQ(inverse->recordType(), TavoUndo::kRemoveUcsParamRecord);
    int number = 0;
    // The number has to be read first, since it precedes the UCS in the record.
    ASSERT_EQ(inverse->readInt32(&number), Tavo::eOk);
    EXPECT_EQ(number, 2);
    // Starts with an origin that is not the world's, so a restore that left it untouched would
    // fail the check.
    KtDbUCSInfo written = ucsAt(5);
    ASSERT_EQ(written.dwgRestore(inverse.get()), Tavo::eOk);
    EXPECT_TRUE(written.m_origin.isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_TRUE(written.m_xAxis.isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_TRUE(written.m_yAxis.isEqualTo(KtGeVector3d::kYAxis));

    // No view of the number, or a record cut short: nothing changes and nothing is recorded.
    list->items[0] = ucsAt(1);
    list->count = 1;
    // Neither number leads to a view: 7 belongs to none in the device and 0 stands for no
    // viewport. Both are answered with eOk.
    for (int number : {7, 0}) {
        TavoDwgUndoFiler other(&undo(), TavoUndo::kSaveUcsParamRecord);
        (void)other.writeInt32(number);
        ASSERT_EQ(other.seek(0, 0), Tavo::eOk);
        const int before = undo().currentBuffer()->length();
        EXPECT_EQ(SaveUCSParamUndoHandler(&undo(), &other), Tavo::eOk);
        EXPECT_EQ(undo().currentBuffer()->length(), before);
    }
    TavoDwgUndoFiler cut(&undo(), TavoUndo::kRemoveUcsParamRecord);
    (void)cut.writeInt32(2);
    ASSERT_EQ(cut.seek(0, 0), Tavo::eOk);
    // The view exists but no UCS follows its number. The read must fail before the list is
    // touched, so the single entry remains; which error is returned is left open.
    EXPECT_NE(RemoveUCSParamUndoHandler(&undo(), &cut), Tavo::eOk);
    EXPECT_EQ(list->count, 1);
}
