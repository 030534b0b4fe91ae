// The view's parameter records: their filed form, undo records of the camera, the saved-view
// history and the copying of queued changes.

#include "ITavoViewport.h"
#include "KtDbDwgCopyFiler.h"
#include "PvGsDeviceImpl.h"
#include "PvGsModifiedDrawableQueue.h"
#include "PvGsNodeTestDrawable.h"
#include "PvGsViewImpl.h"
#include "TavoViewParam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A memory filer that logs each typed call by kind and, from call failAt on (1-based), fails
/// as a damaged or exhausted record does: the filer status turns eFilerError and stays.
class ViewParamRecordingFiler : public KtDbDwgCopyFiler
{
public:
    // One entry per outer typed call, whether it succeeded or not; comparing the list with an
    // expected one checks the order and kind of the filed fields.
    std::vector<std::string> calls;
    // Zero means that no call is made to fail.
    int failAt = 0;

    // All the typed overrides work this way: next() logs the call and decides whether it may go
    // on. If not, the base is never reached, so nothing is written, or the reader's output is left
    // as it was, and the filer status is returned.
    Tavo::ErrorStatus writeVector3d(const KtGeVector3d &v) override
    {
        return next("vector") ? nested([&] { return KtDbDwgCopyFiler::writeVector3d(v); })
                              : filerStatus();
    }

    Tavo::ErrorStatus readVector3d(KtGeVector3d *v) override
    {
        return next("vector") ? nested([&] { return KtDbDwgCopyFiler::readVector3d(v); })
                              : filerStatus();
    }

    Tavo::ErrorStatus writePoint3d(const KtGePoint3d &p) override
    {
        return next("point") ? nested([&] { return KtDbDwgCopyFiler::writePoint3d(p); })
                             : filerStatus();
    }

    Tavo::ErrorStatus readPoint3d(KtGePoint3d *p) override
    {
        return next("point") ? nested([&] { return KtDbDwgCopyFiler::readPoint3d(p); })
                             : filerStatus();
    }

    Tavo::ErrorStatus writeDouble(double d) override
    {
        return next("double") ? nested([&] { return KtDbDwgCopyFiler::writeDouble(d); })
                              : filerStatus();
    }

    Tavo::ErrorStatus readDouble(double *d) override
    {
        return next("double") ? nested([&] { return KtDbDwgCopyFiler::readDouble(d); })
                              : filerStatus();
    }

    Tavo::ErrorStatus writeInt32(int i) override
    {
        return next("int32") ? nested([&] { return KtDbDwgCopyFiler::writeInt32(i); })
                             : filerStatus();
    }

    Tavo::ErrorStatus readInt32(int *i) override
    {
        return next("int32") ? nested([&] { return KtDbDwgCopyFiler::readInt32(i); })
                             : filerStatus();
    }

    Tavo::ErrorStatus writeInt16(short i) override
    {
        return next("int16") ? nested([&] { return KtDbDwgCopyFiler::writeInt16(i); })
                             : filerStatus();
    }

    Tavo::ErrorStatus readInt16(short *i) override
    {
        return next("int16") ? nested([&] { return KtDbDwgCopyFiler::readInt16(i); })
                             : filerStatus();
    }

    Tavo::ErrorStatus writeBool(bool b) override
    {
        return next("bool") ? nested([&] { return KtDbDwgCopyFiler::writeBool(b); })
                            : filerStatus();
    }

    Tavo::ErrorStatus readBool(bool *b) override
    {
        return next("bool") ? nested([&] { return KtDbDwgCopyFiler::readBool(b); }) : filerStatus();
    }

    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override
    {
        return next("id") ? nested([&] { return KtDbDwgCopyFiler::writeHardPointerId(id); })
                          : filerStatus();
    }

    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId *id) override
    {
        return next("id") ? nested([&] { return KtDbDwgCopyFiler::readHardPointerId(id); })
                          : filerStatus();
    }

    /// Back to the start for reading, with a fresh log.
    void rewind()
    {
        // The failure count is taken from the length of the log, so clearing it also makes failAt
        // count from the first field again.
        calls.clear();
        ASSERT_EQ(seek(0, 0), Tavo::eOk);
    }

private:
    /// The base files a point or vector through its doubles: those inner calls are not logged.
    template <typename Call> Tavo::ErrorStatus nested(Call call)
    {
        // The inner calls come back through these same overrides. While the depth is above zero,
        // next() lets them pass unlogged, so a point counts as one call and failAt numbers whole
        // fields.
        ++m_depth;
        const Tavo::ErrorStatus es = call();
        --m_depth;
        return es;
    }

    bool next(const char *kind)
    {
        if (m_depth > 0)
            return true;
        // The entry is added before the failure test, so the failing call is in the log too. With
        // failAt 5 the fifth entry is the first to fail.
        calls.emplace_back(kind);
        if (failAt > 0 && static_cast<int>(calls.size()) >= failAt)
            setFilerStatus(Tavo::eFilerError);
        // The status is looked at even when this call was not chosen to fail, so an error from
        // earlier keeps stopping the calls that follow.
        return filerStatus() == Tavo::eOk;
    }

    int m_depth = 0;
};

// The filed form has no field names, so this sequence is the format: reading has to make the same
// typed calls in the same order as writing.
const std::vector<std::string> kCameraCalls = {"vector", "point", "point", "point", "double",
                                               "double", "int32", "int16", "bool"};
// The UCS block follows directly after the camera fields, and only in a record whose flag is set.
const std::vector<std::string> kUcsCalls = {"point",  "vector", "vector", "int16",
                                            "double", "id",     "id"};

/// An application viewport with a UCS of its own, which records what it is told.
class ViewParamViewport : public ITavoViewport
{
public:
    // The UCS is filled in even when the answer is a failure, so a caller that ignores the status
    // and uses info anyway is found out.
    Tavo::ErrorStatus getUCS(KtDbUCSInfo &info) const override
    {
        info = ucs;
        return answersUcs ? Tavo::eOk : Tavo::eNotApplicable;
    }

    Tavo::ErrorStatus changeUcs(const KtDbUCSInfo &info) override
    {
        changed.push_back(info.m_origin);
        return Tavo::eOk;
    }

    // Both kinds of notice add a letter to one string, which keeps their order as well as their
    // number.
    void sceneCSModified() override { notices += 's'; }

    void persistentCSModified() override { notices += 'p'; }

    KtDbUCSInfo ucs;
    bool answersUcs = true;
    std::vector<KtGePoint3d> changed;
    std::string notices;
};

/// A view that counts its write-backs to the database viewport.
class ViewParamView : public PvGsViewImpl
{
public:
    // The window is square, 100 x 100, and so is the field that look() gives, so the field keeps
    // its shape until a test sets a wider window.
    ViewParamView()
    {
        KtGsDCRectDouble rect;
        rect.m_max.x = 100.0;
        rect.m_max.y = 100.0;
        setViewport(rect);
        look(KtGePoint3d(0, 0, 0), 10.0);
    }

    /// A plan view of target, height high.
    void look(const KtGePoint3d &target, double height)
    {
        setView(target + KtGeVector3d(0, 0, 10), target, KtGeVector3d::kYAxis, height, height);
    }

    // Only the count is kept and no database is needed. The method is const, so the counter has to
    // be mutable.
    Tavo::ErrorStatus synchroDbView() const override
    {
        ++synchronised;
        return Tavo::eOk;
    }

    void setViewingSpace(int space) { m_viewingSpace = space; }

    mutable int synchronised = 0;
};

// The eye is expected 10 above the target, the distance that look() uses, so only target and
// height have to be passed.
void expectSameCamera(const PvGsViewImpl &view, const KtGePoint3d &target, double height)
{
    EXPECT_TRUE(view.target().isEqualTo(target));
    EXPECT_TRUE(view.position().isEqualTo(target + KtGeVector3d(0, 0, 10)));
    EXPECT_DOUBLE_EQ(view.fieldHeight(), height);
}

} // namespace

TEST(TavoViewParam, TheCameraIsFiledFieldByFieldAndTheUcsOnlyWhenFlagged)
{
    TavoViewParam param;
    param.m_upVector = KtGeVector3d(0, 1, 0);
    param.m_dcsOrigin = KtGePoint3d(1, 2, 3);
    param.m_target = KtGePoint3d(4, 5, 6);
    param.m_position = KtGePoint3d(4, 5, 16);
    param.m_lensLength = 50.0;
    param.m_fieldHeight = 12.5;
    param.m_renderMode = 3;
    param.m_ucs.m_origin = KtGePoint3d(7, 8, 9);
    param.m_ucs.m_elevation = 2.5;

    // The UCS fields are already filled here but the flag is still off, so the log shows that the
    // flag decides and not the contents.
    ViewParamRecordingFiler without;
    EXPECT_EQ(param.dwgOut(&without), Tavo::eOk);
    EXPECT_EQ(without.calls, kCameraCalls);

    param.m_hasUcs = true;
    ViewParamRecordingFiler with;
    EXPECT_EQ(param.dwgOut(&with), Tavo::eOk);
    std::vector<std::string> expected = kCameraCalls;
    expected.insert(expected.end(), kUcsCalls.begin(), kUcsCalls.end());
    EXPECT_EQ(with.calls, expected);

    // The record was just written and the filer stands at its end, so it has to go back before the
    // same bytes can be read.
    with.rewind();
    TavoViewParam back;
    EXPECT_EQ(back.dwgIn(&with), Tavo::eOk);
    EXPECT_EQ(with.calls, expected);
    EXPECT_TRUE(back.m_dcsOrigin.isEqualTo(param.m_dcsOrigin));
    EXPECT_TRUE(back.m_position.isEqualTo(param.m_position));
    EXPECT_DOUBLE_EQ(back.m_fieldHeight, 12.5);
    EXPECT_EQ(back.m_renderMode, 3);
    EXPECT_TRUE(back.m_hasUcs);
    EXPECT_TRUE(back.m_ucs.m_origin.isEqualTo(KtGePoint3d(7, 8, 9)));
    EXPECT_DOUBLE_EQ(back.m_ucs.m_elevation, 2.5);

    // A failure among the camera fields still runs the nine calls, skips the UCS and is the
    // result.
    ViewParamRecordingFiler failing;
    // The fifth call is the first double. The UCS flag is still set from above, so the missing UCS
    // calls in the log come from the failure and not from the flag.
    failing.failAt = 5;
    EXPECT_EQ(param.dwgOut(&failing), Tavo::eFilerError);
    EXPECT_EQ(failing.calls, kCameraCalls);
    EXPECT_EQ(param.dwgOut(nullptr), Tavo::eNullPtr);
}

// Reading back restores camera and DCS origin together. All fields have to be read successfully
// before any is applied, otherwise a broken record would leave a mixture of two cameras.
TEST(PvGsViewImpl, AnUndoRecordPutsTheCameraBackAndADamagedOneChangesNothing)
{
    ViewParamView view;
    ViewParamViewport viewport;
    view.look(KtGePoint3d(5, 5, 0), 20.0);
    view.setDcsOrigin(KtGePoint3d(5, 5, 0));
    ViewParamRecordingFiler record;
    EXPECT_EQ(view.writeToUndoFiler(&record), Tavo::eOk);
    EXPECT_EQ(record.calls, kCameraCalls) << "the undo record holds no UCS";

    // The view is moved away from the recorded state first, or a read that did nothing would pass.
    view.look(KtGePoint3d(-3, 7, 0), 4.0);
    view.setDcsOrigin(KtGePoint3d(-3, 7, 0));
    view.setTavoViewport(&viewport);
    record.rewind();
    view.readFromUndoFiler(&record);
    expectSameCamera(view, KtGePoint3d(5, 5, 0), 20.0);
    EXPECT_TRUE(view.dcsOrigin().isEqualTo(KtGePoint3d(5, 5, 0)));
    ASSERT_GE(viewport.notices.size(), 2u);
    // Only the last two notices are fixed: the scene change comes before the persistent one.
    // Earlier notices from the setters along the way are allowed.
    EXPECT_EQ(viewport.notices.substr(viewport.notices.size() - 2), "sp");
    // The record carries no UCS, so the viewport must not be told to change its own.
    EXPECT_TRUE(viewport.changed.empty());
    // The viewport is declared after the view and is destroyed first, so it is detached before the
    // view could be left pointing to it.
    view.setTavoViewport(nullptr);

    // The record breaks off at each of its fields in turn.
    for (int failAt = 1; failAt <= static_cast<int>(kCameraCalls.size()); ++failAt) {
        SCOPED_TRACE(failAt);
        view.look(KtGePoint3d(-3, 7, 0), 4.0);
        view.setDcsOrigin(KtGePoint3d(-3, 7, 0));
        record.rewind();
        // The error status of the previous round stays until it is reset; without this every later
        // round would fail at its first field instead of at failAt.
        record.resetFilerStatus();
        record.failAt = failAt;
        view.readFromUndoFiler(&record);
        // In the last round eight of the nine fields have been read correctly, and still none of
        // them may reach the view.
        expectSameCamera(view, KtGePoint3d(-3, 7, 0), 4.0);
        EXPECT_TRUE(view.dcsOrigin().isEqualTo(KtGePoint3d(-3, 7, 0)));
    }
}

// The history works as a stack with a limit: records are taken from the newest end, and an
// eleventh save pushes out the oldest. An empty history answers false and causes no write-back to
// the database.
TEST(PvGsViewImpl, TheHistoryKeepsTheTenNewestRecords)
{
    ViewParamView view;
    TavoViewParam param;
    EXPECT_FALSE(view.lastSavedViewportParam(param));
    view.removeViewportLastParam(&param); // nothing to remove
    EXPECT_FALSE(view.applyLastSavedViewportParam());
    EXPECT_EQ(view.synchronised, 0);

    for (int i = 1; i <= 11; ++i) {
        // Each record gets its own number as field height, so the heights read back later tell
        // which records were kept and in what order.
        view.look(KtGePoint3d(i, 0, 0), i);
        const TavoViewParam *stored = view.saveViewportParam(false);
        ASSERT_NE(stored, nullptr);
        EXPECT_DOUBLE_EQ(stored->m_fieldHeight, i);
    }
    EXPECT_EQ(view.savedViewportParamCount(), 10);
    ASSERT_TRUE(view.lastSavedViewportParam(param));
    EXPECT_DOUBLE_EQ(param.m_fieldHeight, 11.0);

    // Newest first, down to record 2.
    std::vector<double> heights;
    while (view.savedViewportParamCount() > 0) {
        TavoViewParam removed;
        view.removeViewportLastParam(&removed);
        heights.push_back(removed.m_fieldHeight);
    }
    EXPECT_EQ(heights, (std::vector<double>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));

    // A record saved as given keeps its UCS.
    param.m_hasUcs = true;
    param.m_ucs.m_origin = KtGePoint3d(1, 1, 1);
    view.saveViewportParam(param);
    // Null means that the record is dropped without being handed out. The save before and the one
    // after it therefore leave a single record.
    view.removeViewportLastParam(nullptr);
    view.saveViewportParam(param);
    TavoViewParam copy;
    ASSERT_TRUE(view.lastSavedViewportParam(copy));
    EXPECT_TRUE(copy.m_hasUcs);
    EXPECT_TRUE(copy.m_ucs.m_origin.isEqualTo(KtGePoint3d(1, 1, 1)));
    EXPECT_EQ(view.savedViewportParamCount(), 1);
}

TEST(PvGsViewImpl, ASavedViewComesBackAtItsHeightInAWiderWindowWithItsUcs)
{
    ViewParamView view;
    ViewParamViewport viewport;
    viewport.ucs.m_origin = KtGePoint3d(3, 2, 1);
    view.look(KtGePoint3d(5, 5, 0), 10.0);
    view.setTavoViewport(&viewport);
    // The argument true asks for the viewport's UCS to be stored along with the camera.
    EXPECT_TRUE(view.saveViewportParam(true)->m_hasUcs);
    viewport.answersUcs = false;
    EXPECT_FALSE(view.saveViewportParam(true)->m_hasUcs) << "the viewport gave no UCS";
    // The record without a UCS is removed, so the one saved first, with origin (3, 2, 1), is the
    // newest again and is what gets applied below.
    view.removeViewportLastParam(nullptr);
    view.setTavoViewport(nullptr);

    view.look(KtGePoint3d(0, 0, 0), 40.0);
    KtGsDCRectDouble wider;
    wider.m_max.x = 200.0;
    wider.m_max.y = 100.0;
    view.setViewport(wider);
    view.setTavoViewport(&viewport);
    // The application viewport makes the view keep the field it is given.
    ASSERT_TRUE(view.applyLastSavedViewportParam());
    view.setTavoViewport(nullptr);
    expectSameCamera(view, KtGePoint3d(5, 5, 0), 10.0);
    // The height is what is restored, and the width follows from the window: 10 high in a 200 x
    // 100 window gives 20 wide.
    EXPECT_DOUBLE_EQ(view.fieldWidth(), 20.0);
    // Applying a record also takes it off the history.
    EXPECT_EQ(view.savedViewportParamCount(), 0);
    EXPECT_EQ(view.synchronised, 1);
    ASSERT_EQ(viewport.changed.size(), 1u);
    EXPECT_TRUE(viewport.changed[0].isEqualTo(KtGePoint3d(3, 2, 1)));

    // An undo record in a view without application viewport, whose field follows the window.
    ViewParamView plain;
    ViewParamRecordingFiler record;
    // The recorded height is the 10 that the constructor gave the view.
    EXPECT_EQ(plain.writeToUndoFiler(&record), Tavo::eOk);
    plain.look(KtGePoint3d(0, 0, 0), 40.0);
    plain.setViewport(wider);
    record.rewind();
    plain.readFromUndoFiler(&record);
    expectSameCamera(plain, KtGePoint3d(0, 0, 0), 10.0);
    EXPECT_DOUBLE_EQ(plain.fieldWidth(), 20.0);
}

namespace {

/// A view of window id window that keeps the matrices the sheet's view hands it.
class ViewParamWindowView : public PvGsViewImpl
{
public:
    // The base constructor needs the info before any member of this class exists, so it comes from
    // a static function and not from a field.
    explicit ViewParamWindowView(int window) : PvGsViewImpl(&info(window), false) {}

    // The matrix is only noted and the view's own rectangle is not adjusted, so the test can count
    // the calls and compare what was passed.
    void setViewportPosAdjustMatrix(const KtGeMatrix3d &matrix) override
    {
        adjusted.push_back(matrix);
    }

    std::vector<KtGeMatrix3d> adjusted;

private:
    static const KtGsClientViewInfo &info(int window)
    {
        // One static entry per window id, so the address stays valid after the constructor; the id
        // must be 0, 1 or 2.
        static KtGsClientViewInfo infos[3];
        infos[window].tavoWindowId = window;
        return infos[window];
    }
};

} // namespace

// Moving the sheet's camera by restoring it has to align the floating views just as a motion does.
// Both ways back are tried, the undo record and the saved-view history.
TEST(PvGsViewImpl, TheSheetsViewRestoredAlignsTheFloatingViewports)
{
    ViewParamWindowView sheet(1);
    ViewParamWindowView floating(2);
    PvGsDeviceImpl device;
    ASSERT_TRUE(device.add(&sheet));
    ASSERT_TRUE(device.add(&floating));
    ASSERT_EQ(device.overallView(), &sheet);
    sheet.setView(KtGePoint3d(5, 5, 10), KtGePoint3d(5, 5, 0), KtGeVector3d::kYAxis, 20, 20);
    ViewParamRecordingFiler record;
    EXPECT_EQ(sheet.writeToUndoFiler(&record), Tavo::eOk);
    // The same camera goes into the history here, before the view is moved away, for the second
    // half of the test.
    sheet.saveViewportParam(false);
    sheet.setView(KtGePoint3d(0, 0, 10), KtGePoint3d(0, 0, 0), KtGeVector3d::kYAxis, 80, 80);

    // Setting the view may already have sent matrices, so the list is emptied and the count of one
    // below covers the restore alone.
    floating.adjusted.clear();
    record.rewind();
    sheet.readFromUndoFiler(&record);
    ASSERT_EQ(floating.adjusted.size(), 1u);
    // The matrix handed over has to be the one after the restore; one sent too early would still
    // carry the field of 80.
    EXPECT_TRUE(floating.adjusted[0].isEqualTo(sheet.worldToDeviceMatrix()));
    EXPECT_TRUE(sheet.adjusted.empty());

    sheet.setView(KtGePoint3d(0, 0, 10), KtGePoint3d(0, 0, 0), KtGeVector3d::kYAxis, 80, 80);
    floating.adjusted.clear();
    ASSERT_TRUE(sheet.applyLastSavedViewportParam());
    ASSERT_EQ(floating.adjusted.size(), 1u);
    EXPECT_TRUE(floating.adjusted[0].isEqualTo(sheet.worldToDeviceMatrix()));
    // The device is declared after the views and is destroyed before them, so its list is emptied
    // while all are still alive.
    device.eraseAll();
}

namespace {

/// A device that shows the given blocks.
class ViewParamDevice : public PvGsDeviceImpl
{
public:
    // The view compares the block of a queued change with these ids to find out whether the change
    // concerns the space it shows.
    KtDbObjectId getModelSpaceId() const override { return modelSpace; }

    KtDbObjectId getPaperSpaceId() const override { return paperSpace; }

    KtDbObjectId modelSpace = pvGsTestId(1);
    KtDbObjectId paperSpace = pvGsTestId(2);
};

} // namespace

TEST(PvGsViewImpl, QueuedChangesAreCopiedOnlyForTheSpaceTheViewShows)
{
    ViewParamDevice device;
    ViewParamView view;
    view.setDevice(&device);
    PvGsModifiedDrawableQueue queue;
    // Both entries belong to the model-space block, so a view either takes both or none.
    queue.appendDrawable(device.modelSpace, pvGsTestId(10), ITavoGsView::kModified);
    queue.appendDrawable(device.modelSpace, pvGsTestId(11), ITavoGsView::kErased);

    view.setViewingSpace(1);
    view.recordModifiedDrawableQueue(queue);
    EXPECT_TRUE(view.recordedQueue().isEmpty()) << "model space into a paper-space view";

    // Space 0 stands for model space here and 1 for paper space, so the same queue that was passed
    // over before is now copied whole.
    view.setViewingSpace(0);
    view.recordModifiedDrawableQueue(queue);
    EXPECT_EQ(view.recordedQueue().size(), 2);
    // Appending a queue to itself would double its entries or never end, so the size has to stay
    // 2.
    view.recordModifiedDrawableQueue(view.recordedQueue()); // its own queue: nothing
    EXPECT_EQ(view.recordedQueue().size(), 2);

    // A view that regenerates completely forgets what it had kept.
    view.invalidateCachedViewportGeometry();
    view.recordModifiedDrawableQueue(queue);
    // The view will draw everything again anyway, so single changes are neither kept from before
    // nor taken in now.
    EXPECT_TRUE(view.recordedQueue().isEmpty());
    view.setDevice(nullptr);
}

// Without a block the entity is added to the path as it stands, so 5 becomes 5, 7. With a block
// the old path is discarded and built anew from block and entity, so 5, 7 becomes 3, 7 and not a
// path of four ids.
TEST(PvGsModifiedDrawableQueue, TheIdPathStartsAtTheBlockWhenThereIsOne)
{
    PvVector<KtDbObjectId> path;
    path.push_back(pvGsTestId(5));
    PvGsModifiedDrawableQueue::Element element;
    element.entityId = pvGsTestId(7);
    EXPECT_TRUE(element.buildIdPath(path));
    ASSERT_EQ(path.length(), 2) << "without a block the entity is appended";
    EXPECT_EQ(path[0], pvGsTestId(5));
    EXPECT_EQ(path[1], pvGsTestId(7));

    element.blockId = pvGsTestId(3);
    EXPECT_TRUE(element.buildIdPath(path));
    ASSERT_EQ(path.length(), 2);
    EXPECT_EQ(path[0], pvGsTestId(3));
    EXPECT_EQ(path[1], pvGsTestId(7));
}
