// The VX table: records of any name, the viewport links and their DWG round trip, and the
// table kept in step with (fake) paper-space viewports.

#include "KtDbVXTable.h"

#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTableHooks.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewportTableImp.h"
#include "KtDbXrecord.h"
#include "PvDbSymtabTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <vector>

namespace {
using VXTableTest = PvDbSymtabTableTest<KtDbVXTable, KtDbVXTableRecord>;

// The cast is unchecked, so the argument must be a live VX record. The tests go through it for
// verifyName, dwgOutFields and dwgInFields, which they call on the implementation object.
KtDbVXTableRecordImp *vxTestImp(KtDbVXTableRecord *record)
{
    return static_cast<KtDbVXTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}
} // namespace

// Adds three records without setting a name and two named "1". All five must be taken and walked,
// so the expected count is 3 + 2 = 5.
TEST_F(VXTableTest, RecordsNeedNoUniqueOrAnyName)
{
    EXPECT_STREQ(table->dxfTableTypeName(), L"VX");
    KtDbObjectId ids[3];
    for (KtDbObjectId &id : ids) {
        auto *record = new KtDbVXTableRecord;
        ASSERT_EQ(table->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->ownerId(), tableId);
        (void)record->close();
    }
    addRecord(L"1");
    addRecord(L"1");
    EXPECT_NE(ids[0], ids[1]);

    int count = 0;
    KtDbVXTableIterator *iterator = nullptr;
    ASSERT_EQ(table->newIterator(iterator), Tavo::eOk);
    for (; !iterator->done(); iterator->step()) {
        KtDbVXTableRecord *record = nullptr;
        // getRecord hands back an opened record, so each pass has to close it before the iterator
        // steps on.
        ASSERT_EQ(iterator->getRecord(record), Tavo::eOk);
        ++count;
        (void)record->close();
    }
    delete iterator;
    EXPECT_EQ(count, 5);

    // The table audit accepts any name.
    auto *odd = new KtDbVXTableRecord;
    PvDbSymtabAudit audit;
    // This record never joins the table, which is why it is deleted below instead of closed.
    EXPECT_EQ(vxTestImp(odd)->verifyName(&audit), Tavo::eOk);
    EXPECT_TRUE(audit.lines.empty());
    delete odd;
}

// Files one open record twice and reads each result into a new record. A new record is off, so the
// first pass, with the state on, is the one that proves the flag itself is filed.
TEST_F(VXTableTest, LinksAndOnStateSurviveDwgFiling)
{
    const KtDbObjectId previous = addRecord(L"1");
    auto *record = new KtDbVXTableRecord;
    EXPECT_FALSE(record->isViewportOn());
    record->setViewportOn(true);
    // The table's own id serves as the viewport here, because the round trip merely compares ids.
    record->setViewportEntityId(tableId);
    record->setPrevActiveRecordId(previous);
    EXPECT_TRUE(record->isViewportOn());
    KtDbObjectId id;
    ASSERT_EQ(table->add(id, record), Tavo::eOk);

    // A file filer and the undo filer that takes the record back.
    for (const bool on : {true, false}) {
        record->setViewportOn(on);
        PvDbSymtabMemoryFiler filer(on ? KtDb::kFileFiler : KtDb::kUndoFiler);
        ASSERT_EQ(vxTestImp(record)->dwgOutFields(&filer), Tavo::eOk);
        // The position after writing is kept so that the end of reading can be compared with it.
        // Equal positions mean that dwgInFields consumed exactly what dwgOutFields wrote.
        const long long written = filer.tell();
        filer.rewind();
        auto *copy = new KtDbVXTableRecord;
        ASSERT_EQ(vxTestImp(copy)->dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(copy->isViewportOn(), on);
        EXPECT_EQ(copy->viewportEntityId(), tableId);
        EXPECT_EQ(copy->prevActiveRecordId(), previous);
        EXPECT_EQ(filer.tell(), written);
        delete copy;
    }
    (void)record->close();
}

namespace {
// The fake viewport entities: xrecords standing in for viewports, with their values by id, and
// the paper-space layout's viewport list.
std::map<KtDbObjectId, KtDbVXViewportValues> gVxFakeViewports;
// The hooks are free functions that get no fixture argument, so their data lives at namespace
// scope. SetUp clears both containers, or entries of an earlier test would show up in the next
// one.
std::vector<KtDbObjectId> gVxFakeLayout;

bool vxFakeReadViewport(const KtDbObject *viewport, KtDbVXViewportValues &values)
{
    // Looks the id up with find, since operator[] would insert an entry and so turn any object
    // asked about into a viewport.
    const auto found = gVxFakeViewports.find(viewport->objectId());
    if (found == gVxFakeViewports.end())
        return false;
    values = found->second;
    return true;
}

void vxFakeSetRecordId(KtDbObject *viewport, const KtDbObjectId &recordId)
{
    // Here operator[] is used, so setting a record id on an object without an entry makes one with
    // default values, and the object counts as a viewport from then on.
    gVxFakeViewports[viewport->objectId()].vxTableRecordId = recordId;
}

bool vxFakeLayoutViewports(KtDbDatabase *, KtDbObjectIdArray &ids)
{
    // Appends in list order. The rebuild test relies on that order to pair records with viewports.
    for (const KtDbObjectId &id : gVxFakeLayout)
        ids.append(id);
    return true;
}

class VXTableBuildTest : public VXTableTest
{
protected:
    void SetUp() override
    {
        VXTableTest::SetUp();
        gVxFakeViewports.clear();
        gVxFakeLayout.clear();
        KtDbVXTableHooks hooks;
        hooks.readViewport = vxFakeReadViewport;
        hooks.setVxTableRecordId = vxFakeSetRecordId;
        hooks.paperLayoutViewportIds = vxFakeLayoutViewports;
        // install returns the hooks that were in place, and TearDown needs them to undo the
        // change.
        former = KtDbVXTableHooks::install(&hooks);
        // updateVxTable and the KtDbVxTableRecordUtil calls are given a database or a viewport id
        // but no table, so the header has to name the fixture's table.
        KtDbSystemInternals::getImpDatabase(db)->headerVar()._setvxTable(tableId);
    }

    void TearDown() override
    {
        (void)KtDbVXTableHooks::install(&former);
        VXTableTest::TearDown();
    }

    /// A new fake viewport of that on state and rectangle; its id.
    KtDbObjectId addViewport(bool on, KtGePoint3d center = KtGePoint3d(), double width = 0,
                             double height = 0)
    {
        auto *viewport = new KtDbXrecord;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, viewport), Tavo::eOk);
        (void)viewport->close();
        // operator[] makes the entry, and that entry is what marks the plain xrecord as a viewport
        // for vxFakeReadViewport.
        KtDbVXViewportValues &values = gVxFakeViewports[id];
        values.on = on;
        values.centerPoint = center;
        values.width = width;
        values.height = height;
        return id;
    }

    // Valid only until closeTable(), which sets the table pointer to null.
    KtDbVXTableImp *tableImp() const
    {
        return static_cast<KtDbVXTableImp *>(KtDbSystemInternals::getImpObject(table));
    }

    /// Adds a record for the viewport through the table's own step; the new id.
    KtDbObjectId createFor(KtDbObjectId viewportId)
    {
        KtDbObject *viewport = nullptr;
        // Read access is enough: the fake setter stores the new record id in the map and leaves
        // the object alone.
        EXPECT_EQ(ktdbOpenKtDbObject(viewport, viewportId, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(tableImp()->createAndAddVXTableRecord(id, viewport), Tavo::eOk);
        (void)viewport->close();
        return id;
    }

    // After this call tableImp() and createFor() must not be used, so a test adds its records
    // first and closes the table before the calls that work from the database.
    void closeTable()
    {
        (void)table->close();
        table = nullptr;
    }

    struct RecordState
    {
        bool erased;
        bool on;
        KtDbObjectId viewport;
        KtDbObjectId previous;
    };

    static RecordState stateOf(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        // The last argument opens erased records too. The rebuild test needs it to look at the
        // record that was dropped.
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, true), Tavo::eOk);
        auto *record = KtDbVXTableRecord::cast(object);
        const RecordState state{record->isErased(), record->isViewportOn(),
                                record->viewportEntityId(), record->prevActiveRecordId()};
        (void)record->close();
        return state;
    }

    KtDbVXTableHooks former;
};
} // namespace

// Two viewports give three records: entry 0 is the placeholder, on and without a viewport, then
// come the records of the paper and the floating viewport. Each takes its on state from its
// viewport.
TEST_F(VXTableBuildTest, FirstViewportOfAnEmptyTableComesAfterAPlaceholder)
{
    const KtDbObjectId paper = addViewport(false);
    const KtDbObjectId floating = addViewport(true);
    const KtDbObjectId first = createFor(paper);
    const KtDbObjectId second = createFor(floating);

    ASSERT_EQ(tableImp()->listCount(), 3);
    const KtDbObjectId placeholder = tableImp()->listEntry(0);
    EXPECT_EQ(nameOf(placeholder), L"");
    EXPECT_TRUE(stateOf(placeholder).on);
    EXPECT_TRUE(stateOf(placeholder).viewport.isNull());
    EXPECT_EQ(nameOf(first), L"1");
    EXPECT_EQ(stateOf(first).viewport, paper);
    EXPECT_FALSE(stateOf(first).on);
    EXPECT_EQ(nameOf(second), L"");
    EXPECT_TRUE(stateOf(second).on);
}

// Builds three records in turn and checks the chain they form: active, then paper, then other,
// then null.
TEST_F(VXTableBuildTest, BuildingAfterLoadingLinksTheActiveRecord)
{
    const KtDbObjectId paper = addViewport(true);
    const KtDbObjectId active = addViewport(true);
    const KtDbObjectId other = addViewport(false);
    auto build = [&](KtDbObjectId viewportId, KtDbObjectId previous, KtDbObjectId otherRecord) {
        KtDbObject *viewport = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(viewport, viewportId, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(tableImp()->buildVXTableRecords(viewport, active, previous, otherRecord),
                  Tavo::eOk);
        (void)viewport->close();
        // The id arrives through vxFakeSetRecordId, so this also shows that the build tells the
        // viewport about its record.
        return gVxFakeViewports[viewportId].vxTableRecordId;
    };
    const KtDbObjectId paperRecord = build(paper, KtDbObjectId(), KtDbObjectId());
    const KtDbObjectId activeRecord = build(active, paperRecord, KtDbObjectId());
    // Passing paperRecord last makes that record's previous link name the record built here.
    const KtDbObjectId otherRecord = build(other, KtDbObjectId(), paperRecord);

    EXPECT_EQ(KtDbSystemInternals::getImpDatabase(db)->headerVar().topvpind(), activeRecord);
    EXPECT_EQ(stateOf(activeRecord).previous, paperRecord);
    EXPECT_EQ(stateOf(paperRecord).previous, otherRecord);
    EXPECT_TRUE(stateOf(otherRecord).previous.isNull());
}

TEST_F(VXTableBuildTest, RebuildReusesRecordsInLayoutOrderAndErasesTheRest)
{
    std::vector<KtDbObjectId> records;
    for (int i = 0; i < 4; ++i)
        records.push_back(createFor(addViewport(false)));
    // With the placeholder put in front, index 0 is the placeholder and indexes 1 to 4 are the
    // records of the four viewports.
    records.insert(records.begin(), tableImp()->listEntry(0));
    // Record three was erased; the rebuild takes it back.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, records[2], KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(), Tavo::eOk);
    (void)object->close();
    closeTable();

    gVxFakeViewports.clear();
    // Three viewports meet four records, so records 1 to 3 are reused in this order and record 4
    // is erased.
    const KtDbObjectId layout[] = {addViewport(true), addViewport(false), addViewport(true)};
    gVxFakeLayout.assign(std::begin(layout), std::end(layout));
    KtDbVXTable::updateVxTable(db);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RecordState state = stateOf(records[i + 1]);
        EXPECT_FALSE(state.erased);
        EXPECT_EQ(state.viewport, layout[i]);
        EXPECT_EQ(state.on, i != 1);
        EXPECT_EQ(gVxFakeViewports[layout[i]].vxTableRecordId, records[i + 1]);
        // Each reused record links to the next one: 1 to 2, 2 to 3, and 3 to null.
        EXPECT_EQ(state.previous, i < 2 ? records[i + 2] : KtDbObjectId());
    }
    EXPECT_TRUE(stateOf(records[4]).erased);
    EXPECT_FALSE(stateOf(records[0]).erased);
}

// The first viewport is the paper one, and its 1000 x 1000 size must not count. The second spans x
// 8 to 12 and y 9 to 11, the third x 19 to 21 and y 4 to 6, so together they give (8, 4) to (21,
// 11).
TEST_F(VXTableBuildTest, PaperExtentsGrowOverTheFloatingViewportsOnly)
{
    createFor(addViewport(true, KtGePoint3d(0, 0, 0), 1000, 1000));
    createFor(addViewport(true, KtGePoint3d(10, 10, 0), 4, 2));
    createFor(addViewport(true, KtGePoint3d(20, 5, 0), 2, 2));
    closeTable();
    // A minimum above the maximum stands for empty extents, so the result comes from the viewports
    // alone.
    ASSERT_GT(db->pextmin().x, db->pextmax().x);

    ASSERT_EQ(KtDbVxTableRecordUtil::syncKtDbViewportInVxTableExtToHeader(db), Tavo::eOk);
    EXPECT_EQ(db->pextmin(), KtGePoint3d(8, 4, 0));
    EXPECT_EQ(db->pextmax(), KtGePoint3d(21, 11, 0));
}

TEST_F(VXTableBuildTest, ViewportsWithoutRecordsGetThemWhenAsked)
{
    // Gives the table its first viewport record, so the viewport under test is not the first one.
    createFor(addViewport(true));
    closeTable();
    const KtDbObjectId viewport = addViewport(true);
    KtDbVXTableRecord *record = nullptr;
    EXPECT_EQ(KtDbVxTableRecordUtil::getVxTableRecordByKtDbViewportId(record, viewport,
                                                                      KtDb::kForRead),
              Tavo::eNullObjectId);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(KtDbVxTableRecordUtil::syncViewportToVxSymbolTableRecord(KtDbObjectId(), true),
              Tavo::eNullObjectId);
    // Without the request to create, a missing record is no error and none is made.
    EXPECT_EQ(KtDbVxTableRecordUtil::syncViewportToVxSymbolTableRecord(viewport, false), Tavo::eOk);
    EXPECT_TRUE(gVxFakeViewports[viewport].vxTableRecordId.isNull());

    ASSERT_EQ(KtDbVxTableRecordUtil::syncViewportToVxSymbolTableRecord(viewport, true), Tavo::eOk);
    ASSERT_EQ(KtDbVxTableRecordUtil::getVxTableRecordByKtDbViewportId(record, viewport,
                                                                      KtDb::kForRead),
              Tavo::eOk);
    EXPECT_EQ(record->viewportEntityId(), viewport);
    EXPECT_TRUE(record->isViewportOn());
    (void)record->close();
}
