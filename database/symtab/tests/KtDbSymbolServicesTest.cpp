/*
 * Exercises the symbol table services and their helper functions on a small database in memory,
 * from adding and finding records to handing layer changes to the host. The fixture builds a new
 * database for each test, stores the ids of empty tables in its header and deletes it afterwards.
 * The services reach a table through its header id, so a test can provoke a failure by changing
 * that id or leaving it null. Records and tables that a test opens are closed again before the
 * database goes.
 */
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbUCSTable.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbViewTableRecord.h"
#include "PvDbSymtabTestSupport.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

namespace {

const KtDbSymbolUtilities::Services &symSvc()
{
    return *ktdbGetSymbolSvc();
}

/// A database without default contents holding empty layer, linetype, registered-application,
/// text-style, UCS and block tables under the header's ids (no view, viewport or dimension-style
/// table).
class KtDbSymbolServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime has to be up before the database and its tables are constructed.
        pvDbSymtabStartRuntime();
        db = new KtDbDatabase(false, false);
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
        // Adding the table yields the id that the header then stores. Without this second step the
        // table would be in the database, but the services would not find it.
        header._setlayerTable(install(new KtDbLayerTable));
        header._setlinetypeTable(install(new KtDbLinetypeTable));
        header._setregAppTable(install(new KtDbRegAppTable));
        header._settextStyleTable(install(new KtDbTextStyleTable));
        header._setucsTable(install(new KtDbUCSTable));
        header._setblockTable(install(new KtDbBlockTable));
    }

    void TearDown() override { delete db; }

    // Hands the table over to the database and returns its id. Adding leaves the table open, so it
    // is closed here; otherwise a later open for writing would be refused. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    KtDbObjectId install(KtDbSymbolTable *table)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, table), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    /// Adds a layer through the services; its id.
    KtDbObjectId addLayer(const wchar_t *name)
    {
        KtDbLayerTableRecord *layer = nullptr;
        KtDbObjectId id;
        EXPECT_EQ(symSvc().addKtDbLayerTableRecord(layer, name, db, &id), Tavo::eOk);
        // A successful add returns the record open, and it has to be closed before others can open
        // it for writing. After a failed add the pointer stays null and so does the returned id.
        if (layer) {
            EXPECT_EQ(layer->close(), Tavo::eOk);
        }
        return id;
    }

    KtDbDatabase *db = nullptr;
};

} // namespace

TEST_F(KtDbSymbolServices, AddAndLookUpLayers)
{
    // Positions follow the order of adding, from 0: Walls is 0 and Doors is 1.
    const KtDbObjectId first = addLayer(L"Walls");
    const KtDbObjectId second = addLayer(L"Doors");
    ASSERT_FALSE(first.isNull());

    int count = 0;
    EXPECT_EQ(symSvc().recordCountInKtDbLayerTable(count, db), Tavo::eOk);
    EXPECT_EQ(count, 2);

    KtDbObjectId id;
    // Names are found without regard to case, but the table keeps them as they were given.
    EXPECT_EQ(symSvc().layerNameToObjectId(id, L"doors", db), Tavo::eOk);
    EXPECT_EQ(id, second);
    int position = -1;
    EXPECT_EQ(symSvc().layerObjectIdToIndex(second, position, db), Tavo::eOk);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(symSvc().layerIndexToObjectId(id, 0, db), Tavo::eOk);
    EXPECT_EQ(id, first);
    EXPECT_EQ(symSvc().layerNameToIndex(position, L"WALLS", db), Tavo::eOk);
    EXPECT_EQ(position, 0);
    bool has = false;
    EXPECT_EQ(symSvc().layerHasRecord(has, L"Walls", db), Tavo::eOk);
    EXPECT_TRUE(has);
    EXPECT_EQ(symSvc().getKtDbLayerTableRecordId(id, L"Doors", db), Tavo::eOk);
    EXPECT_EQ(id, second);

    KtDbLayerTableRecord *layer = nullptr;
    // The overloads take a position or a name. The record is closed before the pointer is reused,
    // or the first one would stay open with nothing left to close it.
    EXPECT_EQ(symSvc().openKtDbLayerTableRecord(layer, 1, KtDb::kForRead, db, false), Tavo::eOk);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->objectId(), second);
    EXPECT_EQ(layer->close(), Tavo::eOk);
    EXPECT_EQ(symSvc().openKtDbLayerTableRecord(layer, L"walls", KtDb::kForRead, db, false),
              Tavo::eOk);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->objectId(), first);
    EXPECT_EQ(layer->close(), Tavo::eOk);
}

TEST_F(KtDbSymbolServices, LookupFailures)
{
    (void)addLayer(L"Walls");
    // The outputs start with values that a failure must overwrite: 7 has to become -1, and the
    // valid table id below has to become null.
    int position = 7;
    EXPECT_EQ(symSvc().layerNameToIndex(position, L"Missing", db), Tavo::eKeyNotFound);
    EXPECT_EQ(position, -1);
    KtDbObjectId id = db->layerTableId();
    EXPECT_EQ(symSvc().getKtDbLayerTableRecordId(id, L"Missing", db), Tavo::eKeyNotFound);
    EXPECT_TRUE(id.isNull());
    // An empty name is bad input, whereas a proper name that no record has is a key not found.
    EXPECT_EQ(symSvc().getKtDbLayerTableRecordId(id, L"", db), Tavo::eInvalidInput);
    EXPECT_EQ(symSvc().layerIndexToObjectId(id, 5, db), Tavo::eRecordNotInTable);
    // The id is valid and belongs to this database, but it names the table and not one of its
    // records.
    EXPECT_EQ(symSvc().layerObjectIdToIndex(db->layerTableId(), position, db),
              Tavo::eRecordNotInTable);
    KtDbLayerTableRecord *layer = nullptr;
    EXPECT_EQ(symSvc().openKtDbLayerTableRecord(layer, 3, KtDb::kForRead, db, false),
              Tavo::eRecordNotInTable);
    EXPECT_EQ(layer, nullptr);

    // A table id that holds another kind of table.
    KtDbSystemInternals::getImpDatabase(db)->headerVar()._setviewTable(db->layerTableId());
    // The class of the table is checked before the search, so the Walls layer in it is not
    // reported. The flag starts true to show that the failure clears it.
    bool has = true;
    EXPECT_EQ(symSvc().viewHasRecord(has, L"Walls", db), Tavo::eNotThatKindOfClass);
    EXPECT_FALSE(has);
    // No table at all.
    int count = 3;
    // The fixture installs no dimension style table, so its header id is null and there is nothing
    // to open.
    EXPECT_EQ(symSvc().recordCountInKtDbDimStyleTable(count, db), Tavo::eNullObjectId);
}

TEST_F(KtDbSymbolServices, NullDatabaseMeansTheWorkingDatabase)
{
    int count = 0;
    // With no host there is no working database to fall back on. Calls with a status say so, while
    // layerDefpointsId has only a null id to answer with.
    EXPECT_EQ(symSvc().recordCountInKtDbLayerTable(count, nullptr), Tavo::eNoDatabase);
    KtDbLayerTableRecord *layer = nullptr;
    EXPECT_EQ(symSvc().addKtDbLayerTableRecord(layer, L"A", nullptr, nullptr), Tavo::eNoDatabase);
    EXPECT_TRUE(symSvc().layerDefpointsId(nullptr).isNull());

    PvDbTestHostScope host;
    // A host alone is not enough; it must also have a working database.
    EXPECT_EQ(symSvc().recordCountInKtDbLayerTable(count, nullptr), Tavo::eNoDatabase);
    host.host.setWorkingDatabase(db);
    (void)addLayer(L"Walls");
    EXPECT_EQ(symSvc().recordCountInKtDbLayerTable(count, nullptr), Tavo::eOk);
    EXPECT_EQ(count, 1);
    // The id output is optional: with null passed for it, the record is still added and returned
    // open.
    EXPECT_EQ(symSvc().addKtDbLayerTableRecord(layer, L"Doors", nullptr, nullptr), Tavo::eOk);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->close(), Tavo::eOk);
    EXPECT_EQ(symSvc().recordCountInKtDbLayerTable(count, db), Tavo::eOk);
    EXPECT_EQ(count, 2);
    // Cleared while db is still alive, so the host never holds a pointer to a deleted database.
    // TearDown deletes db after this body ends.
    host.host.setWorkingDatabase(nullptr);
}

// A record the table refuses was left in the database with its id handed out.
TEST_F(KtDbSymbolServices, RefusedRecordIsErasedAndItsIdNulled)
{
    const KtDbObjectId walls = addLayer(L"Walls");
    KtDbLayerTableRecord *layer = nullptr;
    KtDbObjectId id = walls;
    // The seed is the handle the next new object gets. It is read before the add because the
    // refused record's id does not come back, which leaves the handle as the only way to find it.
    const KtDbHandle refusedHandle = db->handseed();
    EXPECT_EQ(symSvc().addKtDbLayerTableRecord(layer, L"WALLS", db, &id),
              Tavo::eDuplicateRecordName);
    EXPECT_EQ(layer, nullptr);
    EXPECT_TRUE(id.isNull());
    // The record made for the add is in the database, erased.
    KtDbObjectId refused;
    ASSERT_EQ(db->getKtDbObjectId(refused, false, refusedHandle), Tavo::eOk);
    KtDbObject *object = nullptr;
    // A plain open refuses an erased object. The same call with true as its last argument opens
    // it, which shows that the record was erased and not removed.
    EXPECT_EQ(ktdbOpenKtDbObject(object, refused, KtDb::kForRead), Tavo::eWasErased);
    ASSERT_EQ(ktdbOpenKtDbObject(object, refused, KtDb::kForRead, true), Tavo::eOk);
    EXPECT_TRUE(object->isErased());
    EXPECT_EQ(object->close(), Tavo::eOk);
    int count = 0;
    EXPECT_EQ(symSvc().recordCountInKtDbLayerTable(count, db), Tavo::eOk);
    EXPECT_EQ(count, 1);

    // No view table to add to: the record made for it goes the same way.
    KtDbViewTableRecord *view = nullptr;
    EXPECT_EQ(symSvc().addKtDbViewTableRecord(view, L"Front", db, &id), Tavo::eNullObjectId);
    EXPECT_EQ(view, nullptr);
    EXPECT_TRUE(id.isNull());

    KtDbRegAppTableRecord *app = nullptr;
    EXPECT_EQ(symSvc().addKtDbRegAppTableRecord(app, nullptr, db, nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(symSvc().addKtDbRegAppTableRecord(app, L"", db, nullptr), Tavo::eInvalidInput);
}

TEST_F(KtDbSymbolServices, ReservedIds)
{
    // These ids are looked up by name in the tables, so they are null until a matching record
    // exists.
    EXPECT_TRUE(symSvc().layerDefpointsId(db).isNull());
    EXPECT_TRUE(symSvc().regAppTavoId(db).isNull());
    EXPECT_TRUE(symSvc().textStyleStandardId(db).isNull());

    // The upper case spelling shows that the reserved name is matched without regard to case as
    // well.
    const KtDbObjectId defpoints = addLayer(L"DEFPOINTS");
    KtDbRegAppTableRecord *app = nullptr;
    KtDbObjectId appId;
    ASSERT_EQ(symSvc().addKtDbRegAppTableRecord(app, L"ACAD", db, &appId), Tavo::eOk);
    EXPECT_EQ(app->close(), Tavo::eOk);
    KtDbTextStyleTableRecord *style = nullptr;
    KtDbObjectId styleId;
    ASSERT_EQ(symSvc().addKtDbTextStyleTableRecord(style, L"Standard", db, &styleId), Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);

    EXPECT_EQ(symSvc().layerDefpointsId(db), defpoints);
    EXPECT_EQ(symSvc().regAppTavoId(db), appId);
    EXPECT_EQ(symSvc().textStyleStandardId(db), styleId);

    // An erased Defpoints is not found.
    KtDbObject *object = nullptr;
    // Erasing changes the object, so it has to be open for writing.
    ASSERT_EQ(ktdbOpenKtDbObject(object, defpoints, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(object->erase(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_TRUE(symSvc().layerDefpointsId(db).isNull());
}

TEST_F(KtDbSymbolServices, MakeDefpointsLayer)
{
    KtDbObjectId id;
    // With no database given and no host present, the function succeeds and leaves the id null,
    // where the services would report eNoDatabase.
    EXPECT_EQ(KtDbSymbolUtilities::makeDefpointsLayer(id, nullptr), Tavo::eOk);
    EXPECT_TRUE(id.isNull());

    ASSERT_EQ(KtDbSymbolUtilities::makeDefpointsLayer(id, db), Tavo::eOk);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(symSvc().layerDefpointsId(db), id);
    KtDbLayerTableRecord *layer = nullptr;
    ASSERT_EQ(symSvc().openKtDbLayerTableRecord(layer, L"Defpoints", KtDb::kForRead, db, false),
              Tavo::eOk);
    // The linetype is compared with the one the database itself names as continuous, not with a
    // fixed id.
    EXPECT_EQ(layer->linetypeObjectId(), db->continuousLinetype());
    EXPECT_EQ(layer->close(), Tavo::eOk);

    // A second call finds the existing layer and returns its id, so the count stays at 1.
    KtDbObjectId again;
    EXPECT_EQ(KtDbSymbolUtilities::makeDefpointsLayer(again, db), Tavo::eOk);
    EXPECT_EQ(again, id);
    int count = 0;
    EXPECT_EQ(symSvc().recordCountInKtDbLayerTable(count, db), Tavo::eOk);
    EXPECT_EQ(count, 1);
}

TEST_F(KtDbSymbolServices, RecordAccessByPosition)
{
    const KtDbObjectId walls = addLayer(L"Walls");
    const KtDbObjectId doors = addLayer(L"Doors");
    // These helpers work on a table the caller has already opened and keeps open. They answer a
    // null table, a position out of range or a foreign id with a null id, -1 or a null pointer
    // instead of a status.
    KtDbLayerTable *table = nullptr;
    ASSERT_EQ(symSvc().openKtDbLayerTable(table, KtDb::kForRead, db), Tavo::eOk);
    EXPECT_EQ(KtDbSymbolUtilities::getSymbolTableRecordIdByIndex(table, 1), doors);
    EXPECT_TRUE(KtDbSymbolUtilities::getSymbolTableRecordIdByIndex(table, 2).isNull());
    EXPECT_TRUE(KtDbSymbolUtilities::getSymbolTableRecordIdByIndex(nullptr, 0).isNull());
    EXPECT_EQ(KtDbSymbolUtilities::getIndexBySymbolTableRecordId(table, walls), 0);
    EXPECT_EQ(KtDbSymbolUtilities::getIndexBySymbolTableRecordId(table, db->layerTableId()), -1);
    EXPECT_EQ(KtDbSymbolUtilities::getIndexBySymbolTableRecordId(nullptr, walls), -1);
    // The record comes back open, and closing it is the caller's task, separate from closing the
    // table.
    KtDbSymbolTableRecord *record =
            KtDbSymbolUtilities::getSymbolTableRecordByIndex(table, 0, KtDb::kForRead);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->objectId(), walls);
    EXPECT_EQ(record->close(), Tavo::eOk);
    EXPECT_EQ(KtDbSymbolUtilities::getSymbolTableRecordByIndex(table, -1, KtDb::kForRead), nullptr);
    EXPECT_EQ(table->close(), Tavo::eOk);
}

// Every group reaches its own table: a record added through one group is counted there only.
TEST_F(KtDbSymbolServices, GroupsReachTheirOwnTables)
{
    KtDbLinetypeTableRecord *linetype = nullptr;
    ASSERT_EQ(symSvc().addKtDbLinetypeTableRecord(linetype, L"Dashed", db, nullptr), Tavo::eOk);
    EXPECT_EQ(linetype->close(), Tavo::eOk);
    KtDbUCSTableRecord *ucs = nullptr;
    ASSERT_EQ(symSvc().addKtDbUCSTableRecord(ucs, L"Front", db, nullptr), Tavo::eOk);
    EXPECT_EQ(ucs->close(), Tavo::eOk);
    KtDbBlockTableRecord *block = nullptr;
    ASSERT_EQ(symSvc().addKtDbBlockTableRecord(block, L"Door", db, nullptr), Tavo::eOk);
    EXPECT_EQ(block->close(), Tavo::eOk);

    // One count for each table. Nothing is added to the layer table, so its 0 shows that no other
    // group's record ended up there.
    int counts[4] = {};
    EXPECT_EQ(symSvc().recordCountInKtDbLinetypeTable(counts[0], db), Tavo::eOk);
    EXPECT_EQ(symSvc().recordCountInKtDbUCSTable(counts[1], db), Tavo::eOk);
    EXPECT_EQ(symSvc().recordCountInKtDbBlockTable(counts[2], db), Tavo::eOk);
    EXPECT_EQ(symSvc().recordCountInKtDbLayerTable(counts[3], db), Tavo::eOk);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[3], 0);
    bool has = false;
    EXPECT_EQ(symSvc().lineTypeHasRecord(has, L"DASHED", db), Tavo::eOk);
    EXPECT_TRUE(has);
    // The flag is still true from the call before, so false here must have been written by this
    // call. "Dashed" exists among the linetypes only.
    EXPECT_EQ(symSvc().ucsHasRecord(has, L"Dashed", db), Tavo::eOk);
    EXPECT_FALSE(has);
}

namespace {
// Internal services that count the layer-table changes handed to them.
class SymSvcLayerChangeServices : public PvDbTestInternalServices
{
public:
    // Returns a status that stands out from both eOk and eNotApplicable, so the test can tell that
    // the host's own answer is passed on unchanged.
    Tavo::ErrorStatus pvApplyCurDwgLayerTableChanges() override
    {
        ++applied;
        return Tavo::eInvalidContext;
    }

    int applied = 0;
};

// A host whose internal services can be switched off, so one object serves both the case with them
// and the case without.
class SymSvcLayerChangeHost : public PvDbTestHost
{
public:
    TavoInternalServices *tavoInternalServices() override
    {
        return withInternal ? &counting : nullptr;
    }

    SymSvcLayerChangeServices counting;
    bool withInternal = true;
};
} // namespace

TEST(KtDbSymbolUtilitiesLayerChanges, ReachTheApplicationThroughItsInternalServices)
{
    EXPECT_EQ(KtDbSymbolUtilities::applyCurDwgLayerTableChanges(), Tavo::eNotApplicable);
    // The host is a local object registered by address, so the last call of the test takes it out
    // again before it is destroyed.
    SymSvcLayerChangeHost host;
    (void)ktdbSetHostApplicationServices(&host);
    EXPECT_EQ(KtDbSymbolUtilities::applyCurDwgLayerTableChanges(), Tavo::eInvalidContext);
    EXPECT_EQ(host.counting.applied, 1);
    host.withInternal = false;
    // A host without internal services gives the same answer as no host at all.
    EXPECT_EQ(KtDbSymbolUtilities::applyCurDwgLayerTableChanges(), Tavo::eNotApplicable);
    (void)ktdbSetHostApplicationServices(nullptr);
}
