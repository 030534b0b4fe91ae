// The viewport maximizer: the frame a window gives a maximized viewport, the layers it opens up
// for a moment and its undo record.
#include "TavoVpMaximizerManager.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtGeMatrix3d.h"
#include "PvEntityTestSupport.h"
#include "PvEntityUndoCounter.h"
#include "PvQtPainterWrapper.h"
#include "PvTestActiveDocument.h"
#include "PvViewTestSupport.h"
#include "TavoDwgUndoFiler.h"
#include "TavoUndoRecords.h"

#include <gtest/gtest.h>

namespace {

// Device pixels to paper units at one unit a pixel, y up on the sheet, for a window height h.
KtGeMatrix3d pixelsToPaper(double h)
{
    // Starts from the identity, so only y changes: (x, y) goes to (x, h - y). With h = 700, pixel
    // row 0 lands at 700 and row 700 at 0.
    KtGeMatrix3d m;
    m(1, 1) = -1.0;
    m(1, 3) = h;
    return m;
}

/// An undo counter that records only while undo recording is on, as a document's controller does.
class MaximizerUndoCounter : public PvEntityUndoCounter
{
public:
    // Both queries answer from one flag, so a stop without a matching enable shows whichever of
    // them is asked.
    bool isUndoRecording() const override { return recording; }

    bool undoRecording() const override { return recording; }

    void stopUndoRecording() override { recording = false; }

    void enableUndoRecording() override { recording = true; }

    // On from the start, so that changes made before any stop are recorded.
    bool recording = true;
};

/// The test services with undo recorded into a MaximizerUndoCounter.
struct MaximizerUndoServices : PvEntityTestServices
{
    // Ignores which database asks: every one shares the same counter, and a test has a single list
    // of records to look at.
    KtDbUndoController *undoController(KtDbDatabase *) override { return &counter; }

    MaximizerUndoCounter counter;
};

} // namespace

TEST(TavoVpMaximizerFrame, TheWindowLessItsMarginsIsTheFrameAndTooSmallAWindowIsRefused)
{
    struct Case
    {
        const char *name;
        int width, height;
        bool fits;
        double frameWidth, frameHeight;
    };

    // The first case shows margins of 20 pixels in each direction: 1000 - 20 = 980 and 700 - 20 =
    // 680. The next two sit on either side of the limit: a height of 21 leaves 1 and fits, 20
    // leaves 0 and is refused.
    const Case cases[] = {
            {"1000 x 700", 1000, 700, true, 980.0, 680.0},
            {"one pixel above the margins", 400, 21, true, 380.0, 1.0},
            {"no higher than the margins", 400, 20, false, 0.0, 0.0},
            {"no height", 400, 0, false, 0.0, 0.0},
            {"no wider than the margins", 20, 400, false, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CRect rect{0, 0, c.width, c.height};
        double width = 0.0;
        double height = 0.0;
        KtGePoint3d center;
        ASSERT_EQ(TavoVpMaximizerManager::maximizedFrame(pixelsToPaper(c.height), rect, width,
                                                         height, center),
                  c.fits);
        // A refused window has no frame to compare; its zeros in the table are only fillers.
        if (!c.fits)
            continue;
        EXPECT_DOUBLE_EQ(width, c.frameWidth);
        EXPECT_DOUBLE_EQ(height, c.frameHeight);
        // Centred on the sheet point under the window's centre.
        EXPECT_DOUBLE_EQ(center.x, c.width / 2.0);
        // The flip leaves the middle where it is: for a height of 700, pixel row 350 maps to 700 -
        // 350 = 350.
        EXPECT_DOUBLE_EQ(center.y, c.height / 2.0);
    }
    // A matrix that turns the sheet upside down gives a frame of no height: refused.
    double width = 0.0;
    double height = 0.0;
    KtGePoint3d center;
    // The identity leaves out the y flip, so the window's bottom edge (pixel row 700) lies above
    // its top edge (row 0) on the sheet. The window is the same 1000 x 700 that fits above; only
    // the matrix makes the difference.
    EXPECT_FALSE(TavoVpMaximizerManager::maximizedFrame(KtGeMatrix3d(), CRect{0, 0, 1000, 700},
                                                        width, height, center));
}

// Gives each test a database with one locked layer and an undo counter that can be switched off,
// and puts the former database services back afterwards.
class TavoVpMaximizerLayerTest : public PvEntityDatabaseTest
{
protected:
    TavoVpMaximizerLayerTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        // Runs after the base SetUp, and keeps the services that were installed until now for
        // TearDown.
        m_former = KtDbImpObject::setDatabaseServices(&services);
        // The database gets the counter that the services hand out as well, so both routes lead to
        // the same records and the same recording flag.
        KtDbSystemInternals::getImpDatabase(db.get())->setUndoController(&services.counter);
        KtDbLayerTable *table = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->layerTableId(), table, KtDb::kForWrite), Tavo::eOk);
        auto *layer = new KtDbLayerTableRecord;
        ASSERT_EQ(layer->setName(L"Frames"), Tavo::eOk);
        layer->setIsLocked(true);
        // add() fills layerId, by which the tests reach the layer; the pointer itself is not used
        // after the close below.
        ASSERT_EQ(table->add(layerId, layer), Tavo::eOk);
        ASSERT_EQ(layer->close(), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        // Drops what creating the layer recorded, so that a test sees only its own changes.
        services.counter.records.clear();
    }

    void TearDown() override
    {
        // The services are a member of this fixture and are destroyed with it, so they must not
        // stay installed beyond the test.
        KtDbImpObject::setDatabaseServices(m_former);
        PvEntityDatabaseTest::TearDown();
    }

    // Returns null if the open fails. The EXPECT only notes the failure, because a gtest ASSERT
    // cannot be used in a function that returns a value; callers therefore check the pointer, and
    // they also close the layer.
    KtDbLayerTableRecord *openLayer(KtDb::OpenMode mode)
    {
        KtDbLayerTableRecord *layer = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(layerId, layer, mode), Tavo::eOk);
        return layer;
    }

    MaximizerUndoServices services;
    KtDbObjectId layerId;

private:
    KtDbObjectDatabaseServices *m_former = nullptr;
};

TEST_F(TavoVpMaximizerLayerTest, ALockedLayerIsOpenedForAMomentAndLockedAgainWithoutUndo)
{
    // Frozen and switched off as well, so that every bit of the state is given back.
    KtDbLayerTableRecord *layer = openLayer(KtDb::kForWrite);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->setIsFrozen(true), Tavo::eOk);
    layer->setIsOff(true);
    ASSERT_EQ(layer->close(), Tavo::eOk);
    // Proves that the counter does see layer changes; without this, the empty list expected at the
    // end would mean nothing.
    ASSERT_FALSE(services.counter.records.empty()) << "a change of the layer is recorded";
    services.counter.records.clear();

    int state = 0;
    ASSERT_TRUE(TavoVpMaximizerManager::checkLayer(layerId, state));
    // One bit for each thing opened up, 7 in all. Bit 1 is the lock, as the test with a layer that
    // is only locked shows; 2 and 4 cover frozen and off.
    EXPECT_EQ(state, 1 | 2 | 4);
    layer = openLayer(KtDb::kForRead);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isLocked());
    EXPECT_FALSE(layer->isFrozen());
    EXPECT_FALSE(layer->isOff());
    // The layer is closed before restoreLayer has to change it.
    ASSERT_EQ(layer->close(), Tavo::eOk);

    TavoVpMaximizerManager::restoreLayer(layerId, state);
    layer = openLayer(KtDb::kForRead);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isLocked());
    EXPECT_TRUE(layer->isFrozen());
    EXPECT_TRUE(layer->isOff());
    ASSERT_EQ(layer->close(), Tavo::eOk);
    // The list was last cleared before checkLayer, so this covers the opening as well as the
    // restoring.
    EXPECT_TRUE(services.counter.records.empty()) << "no undo entry for the layer";
    // Were recording left off, later edits of the drawing would be missing from undo.
    EXPECT_TRUE(db->undoRecording()) << "undo recording is on again";
}

TEST_F(TavoVpMaximizerLayerTest, OnlyWhatWasClosedIsGivenBackAndALayerIdMustBeALayer)
{
    // Locked only: the layer stays thawed and on.
    int state = 0;
    ASSERT_TRUE(TavoVpMaximizerManager::checkLayer(layerId, state));
    EXPECT_EQ(state, 1);
    TavoVpMaximizerManager::restoreLayer(layerId, state);
    KtDbLayerTableRecord *layer = openLayer(KtDb::kForRead);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isLocked());
    EXPECT_FALSE(layer->isFrozen());
    EXPECT_FALSE(layer->isOff());
    ASSERT_EQ(layer->close(), Tavo::eOk);

    // A value other than 0 going in shows that checkLayer resets the state itself when there is no
    // layer.
    state = 5;
    EXPECT_TRUE(TavoVpMaximizerManager::checkLayer(KtDbObjectId(), state)) << "no layer at all";
    EXPECT_EQ(state, 0);
    // The id is valid but names an object of another class, so unlike the null id it is an error.
    EXPECT_FALSE(TavoVpMaximizerManager::checkLayer(db->layerTableId(), state)) << "a table";
}

class TavoVpMaximizerUndoTest : public TavoVpMaximizerLayerTest
{
protected:
    // A record as the manager writes it: id maximized, with two viewports switched off and a
    // backup of the viewport's data.
    void writeRecord(TavoDwgUndoFiler &filer, KtDbObjectId id)
    {
        // The order of the writes is the record's format: the reader takes the values back in the
        // same sequence, so a change here has to match readUndo.
        ASSERT_EQ(filer.writeHardPointerId(id), Tavo::eOk);
        ASSERT_EQ(filer.writeBool(true), Tavo::eOk);
        // The count of the switched-off viewports, followed by that many ids.
        ASSERT_EQ(filer.writeInt16(2), Tavo::eOk);
        ASSERT_EQ(filer.writeHardPointerId(layerId), Tavo::eOk);
        ASSERT_EQ(filer.writeHardPointerId(db->layerTableId()), Tavo::eOk);
        ASSERT_EQ(filer.writeBool(true), Tavo::eOk);
        ASSERT_EQ(filer.writeHardPointerId(KtDbObjectId()), Tavo::eOk);
        ASSERT_EQ(filer.writeBool(false), Tavo::eOk);
        ASSERT_EQ(filer.writeBool(true), Tavo::eOk);
        for (double value : {40.0, 30.0, 20.0})
            ASSERT_EQ(filer.writeDouble(value), Tavo::eOk);
        ASSERT_EQ(filer.writePoint2d(KtGePoint2d(1.0, 2.0)), Tavo::eOk);
        ASSERT_EQ(filer.writePoint3d(KtGePoint3d(3.0, 4.0, 0.0)), Tavo::eOk);
        // Writing leaves the filer at its end; reading has to start from the first value.
        filer.rewind();
    }

    PvTestUndoController undo;
};

TEST_F(TavoVpMaximizerUndoTest, UndoSwitchesTheMaximizedViewportAndRecordsTheWayBack)
{
    TavoVpMaximizerManager manager;
    TavoDwgUndoFiler record(&undo, TavoUndo::kVpMaximizerRecord);
    writeRecord(record, layerId);
    // The ids in the record belong to a layer and a table, not to viewports, and are still
    // accepted: the handler takes over the state without requiring real viewports.
    ASSERT_EQ(manager.undoHandler(&undo, &record), Tavo::eOk);
    EXPECT_TRUE(manager.isMaximized());
    EXPECT_EQ(manager.maximizedVpId(), layerId);
    EXPECT_EQ(manager.maximizeViewport(db->layerTableId()), Tavo::eNotApplicable)
            << "a second viewport while one is maximized";
    EXPECT_EQ(manager.maximizedVpId(), layerId) << "and nothing changed";

    // What the manager writes reads back as the same state.
    TavoDwgUndoFiler copy(&undo, TavoUndo::kVpMaximizerRecord);
    ASSERT_EQ(manager.writeUndo(&copy), Tavo::eOk);
    copy.rewind();
    TavoVpMaximizerManager other;
    ASSERT_EQ(other.readUndo(&copy), Tavo::eOk);
    EXPECT_EQ(other.maximizedVpId(), layerId);
    TavoDwgUndoFiler again(&undo, TavoUndo::kVpMaximizerRecord);
    ASSERT_EQ(other.writeUndo(&again), Tavo::eOk);
    // maximizedVpId() tells nothing about the switched-off viewports or the backup. A lost id or
    // value would make the second record shorter.
    EXPECT_EQ(again.recordLength(), copy.recordLength());

    // The record of the state before maximizing (none) takes the maximized viewport away.
    TavoDwgUndoFiler none(&undo, TavoUndo::kVpMaximizerRecord);
    // A manager that never maximized anything writes a valid record too, one that says "none".
    TavoVpMaximizerManager idle;
    ASSERT_EQ(idle.writeUndo(&none), Tavo::eOk);
    none.rewind();
    ASSERT_EQ(manager.readUndo(&none), Tavo::eOk);
    EXPECT_FALSE(manager.isMaximized());
    EXPECT_EQ(manager.minimizeViewport(), Tavo::eNotApplicable);
}

TEST_F(TavoVpMaximizerUndoTest, BadRecordsAndArgumentsAreRefused)
{
    TavoVpMaximizerManager manager;
    TavoDwgUndoFiler record(&undo, TavoUndo::kVpMaximizerRecord);
    EXPECT_EQ(manager.undoHandler(nullptr, &record), Tavo::eNullPtr);
    EXPECT_EQ(manager.undoHandler(&undo, nullptr), Tavo::eNullPtr);
    EXPECT_EQ(manager.writeUndo(nullptr), Tavo::eNullPtr);
    EXPECT_EQ(manager.readUndo(nullptr), Tavo::eNullPtr);
    EXPECT_NE(manager.readUndo(&record), Tavo::eOk) << "an empty record";

    // A record cut short after its count leaves no half-read backup.
    TavoDwgUndoFiler cut(&undo, TavoUndo::kVpMaximizerRecord);
    ASSERT_EQ(cut.writeHardPointerId(KtDbObjectId()), Tavo::eOk);
    ASSERT_EQ(cut.writeBool(false), Tavo::eOk);
    // Promises 30000 ids with none behind it, so reading runs out of data right after the count.
    ASSERT_EQ(cut.writeInt16(30000), Tavo::eOk);
    cut.rewind();
    EXPECT_NE(manager.readUndo(&cut), Tavo::eOk);
    EXPECT_FALSE(manager.isMaximized());

    // The id is checked before the document: this manager has no document either, yet a null id
    // gets its own error, while the valid id below gets eNotApplicable.
    EXPECT_EQ(manager.maximizeViewport(KtDbObjectId()), Tavo::eNullObjectId);
    // Without a document nothing can be maximized, and the state stays 0.
    EXPECT_EQ(manager.maximizeViewport(layerId), Tavo::eNotApplicable);
    EXPECT_FALSE(manager.isMaximized());
    EXPECT_EQ(manager.maximizedState(), 0);
}
