/*
 * These tests cover the database itself: construction with and without a host, header values,
 * handles and ids, stored data blocks, time stamps, teardown, and the counting of bound objects in
 * class records. Tests on the fixture put ClassCountingServices in place before the database is
 * made, so that bindings can be counted or refused; the others work with the services that the
 * database installs itself. Several tests touch process-wide state, such as the host services, the
 * time zone and the list of active databases. They restore it before they end, because other tests
 * start from the same state.
 */
#include "KtDbDatabase.h"

#include "KtDbClassDictionary.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbObjectReactor.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbProxyClass.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvFlatMemBuf.h"
#include "TavoLayerStateDiffMagager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The database's own services, with class records counted as the class dictionary will count
// them; refuseClasses makes every binding fail.
struct ClassCountingServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override
    {
        if (refuseClasses)
            return false;
        // A refused call returns before this, so instances holds just the bindings that succeeded.
        ++instances;
        return true;
    }

    // Does not look at refuseClasses, so objects bound earlier are still counted down and the
    // total returns to 0 after teardown.
    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override { --instances; }

    bool refuseClasses = false;
    int instances = 0;
};

// Destructors and the reactor write to the same log, which makes their relative order visible. It
// outlives a test, so a test that reads it has to clear it first.
std::vector<std::string> g_dbTestLog;

class LoggedObject : public KtDbObject
{
public:
    explicit LoggedObject(std::string name) : m_name(std::move(name)) {}

    // Logging from the destructor records the moment of deletion, whoever deletes the object.
    ~LoggedObject() override { g_dbTestLog.push_back("deleted " + m_name); }

private:
    std::string m_name;
};

// The test keeps this reactor on its stack, and it has to outlive the database, whose deletion
// calls goodbye().
struct GoodbyeLogger : KtDbObjectReactor
{
    void goodbye(const KtDbObject *) override { g_dbTestLog.push_back("goodbye"); }
};

class KtDbDatabaseFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the database is made, so that its bindings go through the counting services
        // from the first object on. The call returns the former services for TearDown to restore.
        former = KtDbImpObject::setDatabaseServices(&services);
        db = new KtDbDatabase(false, true);
    }

    void TearDown() override
    {
        // The database goes first, because deleting it still calls removeClassInstance() on these
        // services. A test that deletes db itself has to set it to null, which makes this delete
        // harmless.
        delete db;
        KtDbImpObject::setDatabaseServices(former);
    }

    // Adds a new object and closes it, so that it is an ordinary object of the database.
    KtDbObjectId addClosed()
    {
        // Each call uses up the next handle. The first object of a new database gets handle 1, and
        // the handles expected in the tests follow from that.
        auto *object = new KtDbObject;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    ClassCountingServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbDatabase *db = nullptr;
};

// A host with its own code page and a default undo controller to hand out.
class UndoHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    KtDbUndoController *defaultUndoController() override
    {
        // Counts the requests, so a test can tell which databases asked for a controller.
        ++asked;
        return controller;
    }

    // There is no object behind this address. It serves for comparing alone, and nothing in a test
    // may call through it.
    KtDbUndoController *controller = reinterpret_cast<KtDbUndoController *>(0x1000);
    int asked = 0;
};

} // namespace

TEST(KtDbDatabase, HostGivesCodePagesAndUndoOnlyWhenAsked)
{
    UndoHost host;
    host.setSystemCodePage(CPID_ANSI_1252);
    (void)ktdbSetHostApplicationServices(&host);
    {
        // The inner scope ends both databases while the host is still installed and alive.
        KtDbDatabase withUndo(false, true);
        KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&withUndo);
        EXPECT_EQ(imp->drawingCodePage(), CPID_ANSI_1252);
        EXPECT_EQ(imp->loadCodePage(), CPID_ANSI_1252);
        EXPECT_EQ(imp->undoController(), host.controller);
        // Once the controller from the host is in place, setting another has no effect.
        imp->setUndoController(reinterpret_cast<KtDbUndoController *>(0x2000));
        EXPECT_EQ(imp->undoController(), host.controller);
        EXPECT_NE(imp->workingGlobals(), nullptr);

        KtDbDatabase withoutUndo(false, false);
        EXPECT_EQ(KtDbSystemInternals::getImpDatabase(&withoutUndo)->undoController(), nullptr);
        // Of the two databases just the one built with true as its second argument asked the host.
        // Reading the controller and trying to set it asked nothing.
        EXPECT_EQ(host.asked, 1);
    }
    (void)ktdbSetHostApplicationServices(nullptr);
}

TEST(KtDbDatabase, RegistersItsRuntimeClass)
{
    if (!ktrxSysRegistry())
        InitializeKtRxSystem();
    KtRxClass *cls = KtDbDatabase::rxInit();
    ASSERT_NE(cls, nullptr);
    // The parent link is available only after the hierarchy has been built, so this has to come
    // before myParent().
    ktrxBuildClassHierarchy();
    EXPECT_EQ(std::wstring(cls->name()), L"AcDbDatabase");
    EXPECT_EQ(cls->myParent(), KtRxObject::desc());
    // A second rxInit() answers the class already registered instead of making another.
    EXPECT_EQ(KtDbDatabase::rxInit(), cls);
    KtDbDatabase db(false, true);
    EXPECT_EQ(db.isA(), cls);
}

TEST(KtDbDatabase, EmptyDatabaseHasNoTablesAndHeaderDefaults)
{
    // Built without host services.
    KtDbHostApplicationServices *host = s_pServices;
    // The host is taken away just for the constructor and put back before the first check, so a
    // failing ASSERT cannot leave later tests without it.
    s_pServices = nullptr;
    KtDbDatabase db(false, true);
    s_pServices = host;
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&db);
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->owner(), &db);
    EXPECT_EQ(db.approxNumObjects(), 0);
    EXPECT_TRUE(db.blockTableId().isNull());
    EXPECT_TRUE(db.namedObjectsDictionaryId().isNull());
    EXPECT_TRUE(db.dataLinkDictionaryId().isNull());
    // The header's HANDSEED is still 0, while the handle table already answers 1, the handle that
    // the first added object will get.
    EXPECT_EQ(db.handseed(), KtDbHandle(std::uint64_t(0)));
    EXPECT_EQ(imp->getMaxHandle(), KtDbHandle(1));
    EXPECT_EQ(imp->originalFileVersion(), 31);
    EXPECT_EQ(imp->originalFileMaintenanceVersion(), 8);

    // Without host services both code pages are the one nearest the locale, and no undo
    // controller.
    const code_page_id ansi = _getDefaultSystemCodePage();
    EXPECT_EQ(imp->drawingCodePage(), ansi);
    EXPECT_EQ(imp->loadCodePage(), ansi);
    EXPECT_EQ(imp->undoController(), nullptr);

    // Header values come through unchanged, the few with their own rule included.
    EXPECT_DOUBLE_EQ(db.ltscale(), 1.0);
    EXPECT_DOUBLE_EQ(db.textsize(), 0.2);
    EXPECT_EQ(db.sortEnts(), 127);
    EXPECT_DOUBLE_EQ(db.dimasz(), 0.18);
    EXPECT_TRUE(db.xclipFrame()); // stored as 2
    EXPECT_EQ(db.updateExt(true), Tavo::eNotImplementedYet);
    EXPECT_EQ(db.updateExt(false), Tavo::eNotImplementedYet);
    // The name comes back as an allocated copy that the caller releases with free(). An unset name
    // is an empty string and not a null pointer.
    wchar_t *name = nullptr;
    ASSERT_EQ(db.getProjectName(name), Tavo::eOk);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::wstring(name), L"");
    std::free(name);
}

TEST(KtDbDatabase, DecimalSeparatorTakesAny16BitCharacter)
{
    KtDbDatabase db(false, true);
    EXPECT_EQ(db.dimdsep(), L'.');
    // As a signed 16-bit number 0xFF0C would be -244 instead of 65292, so a getter that extended
    // the sign would return a different character.
    ASSERT_EQ(db.setDimdsep(L'\xFF0C'), Tavo::eOk); // full-width comma, above 0x7FFF
    EXPECT_EQ(db.dimdsep(), L'\xFF0C');
    // A character beyond 16 bits has no form in the header and is refused whole.
    EXPECT_EQ(db.setDimdsep(static_cast<wchar_t>(0x1F600)), Tavo::eInvalidInput);
    EXPECT_EQ(db.dimdsep(), L'\xFF0C');
}

TEST(KtDbDatabase, LayerStateDiffManagerIsMadeOnceOnDemand)
{
    KtDbDatabase db(false, true);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&db);
    // With false the call just asks and makes nothing. After the first call with true, both forms
    // give the same manager.
    EXPECT_EQ(imp->getLayerStateDiffManager(false), nullptr);
    TavoLayerStateDiffMagager *made = imp->getLayerStateDiffManager(true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isEmpty());
    EXPECT_FALSE(made->needSyncToGraphic());
    EXPECT_EQ(imp->getLayerStateDiffManager(true), made);
    EXPECT_EQ(imp->getLayerStateDiffManager(false), made);
}

// The blocks a database keeps for its objects: listed in the order added, the first one handed
// out on extraction, the rest deleted with the database (or by clearing), never a handed-out one.
TEST(KtDbDatabase, DataStorageBlocksBelongToTheDatabaseUntilExtracted)
{
    struct DbWatchedBuf : PvFlatMemBuf
    {
        // The counter lives outside the buffer, so a deletion can still be seen when the buffer is
        // gone.
        explicit DbWatchedBuf(int *deleted) : m_pDeleted(deleted) {}

        ~DbWatchedBuf() override { ++*m_pDeleted; }

        int *m_pDeleted;
    };

    int deleted = 0;
    auto *db = new KtDbDatabase(false, true);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    const KtDbHandle handle(0x40), other(0x41);
    EXPECT_FALSE(imp->hasDsRecords());
    // This overload takes bytes and a length, and the database makes the block itself. It becomes
    // the first one under handle, ahead of second.
    EXPECT_TRUE(imp->addDsRecord(handle, "abc", 3));
    auto *second = new DbWatchedBuf(&deleted);
    auto *kept = new DbWatchedBuf(&deleted);
    // With this overload the database takes over the buffer, and from here on the test must not
    // delete it unless it extracts it first.
    imp->addDsRecord(handle, second);
    imp->addDsRecord(other, kept);
    EXPECT_TRUE(imp->hasDsRecords());
    EXPECT_TRUE(imp->hasDsRecords(handle));
    EXPECT_FALSE(imp->hasDsRecords(KtDbHandle(0x42)));
    ASSERT_EQ(imp->getDsRecords(handle).length(), 2);
    EXPECT_EQ(imp->getDsRecords(handle)[1], second);

    // Extraction takes the block off the list and hands over its ownership, which is why the test
    // deletes it. The next call then reaches second.
    PvStreamBuf *first = imp->extractDsAcisData(handle);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->length(), 3u);
    delete first;
    EXPECT_EQ(imp->extractDsAcisData(handle), second);
    EXPECT_FALSE(imp->hasDsRecords(handle));
    // With both blocks gone the handle has no records left, and extraction answers null.
    EXPECT_EQ(imp->extractDsAcisData(handle), nullptr);

    delete db;
    // Only kept was still listed, under the other handle. Since second was extracted before, the
    // database leaves it to the test, which raises the count to 2.
    EXPECT_EQ(deleted, 1); // kept went with the database
    delete second;
    EXPECT_EQ(deleted, 2);

    KtDbDatabase cleared(false, true);
    imp = KtDbSystemInternals::getImpDatabase(&cleared);
    // Clearing has to delete at once: the count goes from 2 to 3 while the database is still
    // alive.
    imp->addDsRecord(handle, new DbWatchedBuf(&deleted));
    imp->clearDsRecords();
    EXPECT_EQ(deleted, 3);
    EXPECT_FALSE(imp->hasDsRecords());
}

TEST(KtDbDatabase, ConvertingWhileTheMeterRuns)
{
    // A null database is answered with false, so callers need no check of their own.
    EXPECT_FALSE(KtDbSystemInternals::isDatabaseConverting(nullptr));
    EXPECT_FALSE(KtDbSystemInternals::isDatabaseLoading(nullptr));
    KtDbDatabase db(false, true);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&db);
    EXPECT_FALSE(KtDbSystemInternals::isDatabaseConverting(&db));
    // The database counts as converting from here until the meter is stopped; a progress step in
    // between does not end it.
    imp->startConversionMeter(L"Converting");
    EXPECT_TRUE(KtDbSystemInternals::isDatabaseConverting(&db));
    imp->progressConversionMeter();
    EXPECT_TRUE(imp->isDatabaseConverting());
    imp->stopConversionMeter();
    EXPECT_FALSE(KtDbSystemInternals::isDatabaseConverting(&db));
    EXPECT_FALSE(KtDbSystemInternals::isDatabaseLoading(&db));
}

TEST(KtDbDatabase, ActiveDatabasesKeepTheirOrderWhenOneGoes)
{
    // A reference to the live array, so its length follows the constructions and deletions below.
    KtArray<KtDbDatabase *> &active = ktdbActiveDatabaseArray();
    // Other databases may already be listed, so positions are counted from here and not from 0.
    const int before = active.length();
    auto *a = new KtDbDatabase(false, true);
    auto *b = new KtDbDatabase(false, true);
    auto *c = new KtDbDatabase(false, true);
    ASSERT_EQ(active.length(), before + 3);
    delete b;
    ASSERT_EQ(active.length(), before + 2);
    // The gap left by b is closed: c moves from before + 2 to before + 1, and a keeps its place.
    EXPECT_EQ(active[before], a);
    EXPECT_EQ(active[before + 1], c);
    delete a;
    delete c;
    EXPECT_EQ(active.length(), before);
}

TEST(KtDbDatabase, ServicesComeAndGoWithTheDatabases)
{
    // Holds only if no database is alive here, so a test that leaked one would make this fail.
    ASSERT_EQ(KtDbImpObject::databaseServices(), nullptr);
    auto *a = new KtDbDatabase(false, true);
    EXPECT_EQ(KtDbImpObject::databaseServices(), KtDbImpDatabase::objectServices());
    auto *b = new KtDbDatabase(false, true);
    delete a;
    // The services have to survive the deletion of the database that was made first, because b
    // still needs them. They go away with the last database.
    EXPECT_EQ(KtDbImpObject::databaseServices(), KtDbImpDatabase::objectServices());
    delete b;
    EXPECT_EQ(KtDbImpObject::databaseServices(), nullptr);
}

TEST(KtDbDatabase, CreationTimeIsShiftedToLocalTime)
{
    const char *formerTz = std::getenv("TZ");
    // Copied because setenv() may invalidate the text that getenv() returned. Afterwards formerTz
    // is tested just for null, to tell an unset variable from an empty one.
    const std::string saved = formerTz ? formerTz : "";

    struct Case
    {
        const char *name;
        const char *tz;
        // Expected local time minus universal time, in milliseconds.
        long long shiftMs;
    };

    // POSIX zones count west positive: "UTC-2" is two hours ahead of universal time.
    const Case cases[] = {
            {"universal", "UTC0", 0},
            {"east", "UTC-2", 2LL * 3600 * 1000},
            {"west", "UTC+11", -11LL * 3600 * 1000},
    };
    KtDbDatabase db(false, true);
    KtDbDate stamp;
    stamp.setDate(3, 1, 2021);
    stamp.setTime(6, 0, 0, 0);
    // The stamps are written straight to the header as universal time. Local time is worked out
    // when it is read, so one database serves all the zones.
    KtDbHeaderVar &header = KtDbImpDatabase::of(&db)->headerVar();
    ASSERT_EQ(header.setTduCreate(stamp), Tavo::eOk);
    ASSERT_EQ(header.setTduUpdate(stamp), Tavo::eOk);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setenv("TZ", c.tz, 1);
        // Makes the C library take over the new TZ value; changing the variable alone is not
        // enough for all of its time functions.
        tzset();
        const KtDbDate universal = db.tducreate();
        const KtDbDate local = db.tdcreate();
        // Day and time are joined into one number because a shift can cross midnight. Eleven hours
        // west of 06:00 is 19:00 on the day before: -86400000 + 68400000 - 21600000 = -39600000,
        // which is -11 hours.
        const long long day = 86400000LL;
        const long long u = universal.julianDay() * day + universal.msecsPastMidnight();
        const long long l = local.julianDay() * day + local.msecsPastMidnight();
        EXPECT_EQ(l - u, c.shiftMs);
        // The universal stamp has to stay the same in each zone.
        EXPECT_EQ(db.tduupdate(), universal);
    }
    if (formerTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // Needed after the restore as well, or the C library would go on with the last case's zone.
    tzset();
}

// A zone with summer time shifts each stamp by the offset in force on its own date.
TEST(KtDbDatabase, StampsTakeTheOffsetOfTheirOwnDate)
{
    const char *formerTz = std::getenv("TZ");
    const std::string saved = formerTz ? formerTz : "";
    // Central European rules in POSIX form: one hour ahead of universal time, and two from the
    // last Sunday of March to the last Sunday of October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();

    struct Case
    {
        const char *name;
        short month;
        short expectedHour;
    };

    // The stamp is 12:30 universal time. January adds one hour and gives 13:30, July adds two and
    // gives 14:30. Using today's offset for both would fail one of the cases.
    const Case cases[] = {{"winter", 1, 13}, {"summer", 7, 14}};
    KtDbDatabase db(false, true);
    KtDbHeaderVar &header = KtDbImpDatabase::of(&db)->headerVar();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDate universal;
        universal.setDate(c.month, 15, 2020);
        universal.setTime(12, 30, 0, 250);
        ASSERT_EQ(header.setTduCreate(universal), Tavo::eOk);
        ASSERT_EQ(header.setTduUpdate(universal), Tavo::eOk);
        for (const KtDbDate &local : {db.tdcreate(), db.tdupdate()}) {
            EXPECT_EQ(local.year(), 2020);
            EXPECT_EQ(local.month(), c.month);
            EXPECT_EQ(local.day(), 15);
            EXPECT_EQ(local.hour(), c.expectedHour);
            // The offsets are whole hours, so minutes and milliseconds have to come through
            // untouched.
            EXPECT_EQ(local.minute(), 30);
            EXPECT_EQ(local.millisecond(), 250);
        }
        EXPECT_EQ(db.tducreate(), universal);
    }
    if (formerTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(KtDbDatabaseFixture, AddedObjectsGetHandlesInOrderAndAdvanceHandseed)
{
    auto *first = new KtDbObject;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, first), Tavo::eOk);
    EXPECT_EQ(id, first->objectId());
    EXPECT_EQ(id.handle(), KtDbHandle(1));
    EXPECT_EQ(id.database(), db);
    // HANDSEED is the next handle to give out, one above the handle just used.
    EXPECT_EQ(db->handseed(), KtDbHandle(2));
    // The addition leaves the object open for write, so the caller still has to close it.
    EXPECT_TRUE(KtDbSystemInternals::getImpObject(first)->isWriteEnabled());

    auto *second = new KtDbObject;
    ASSERT_EQ(db->addKtDbObject(second), Tavo::eOk);
    EXPECT_EQ(second->objectId().handle(), KtDbHandle(2));
    EXPECT_EQ(db->handseed(), KtDbHandle(3));
    EXPECT_EQ(db->approxNumObjects(), 2);
    // Each addition makes exactly one call to addClassInstance().
    EXPECT_EQ(services.instances, 2);
    EXPECT_EQ(first->close(), Tavo::eOk);
    EXPECT_EQ(second->close(), Tavo::eOk);

    // An object already in the database answers its own id and uses up nothing.
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId again;
    EXPECT_EQ(db->addKtDbObject(again, opened), Tavo::eOk);
    EXPECT_EQ(again, id);
    EXPECT_EQ(db->handseed(), KtDbHandle(3));
    EXPECT_EQ(db->approxNumObjects(), 2);
    EXPECT_EQ(opened->close(), Tavo::eOk);

    EXPECT_EQ(db->addKtDbObject(nullptr), Tavo::eInvalidInput);
}

// Regression: a failed binding answered eOk with a null id, advanced HANDSEED and kept the stub.
TEST_F(KtDbDatabaseFixture, FailedBindingAddsNothing)
{
    // Uses up handle 1, which puts HANDSEED at 2 before the failure.
    addClosed();
    services.refuseClasses = true;
    auto *object = new KtDbObject;
    KtDbObjectId id;
    EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eInvalidInput);
    EXPECT_TRUE(id.isNull());
    EXPECT_TRUE(object->objectId().isNull());
    // The failed try has spent handle 2 in the handle table, but the header does not move.
    EXPECT_EQ(db->handseed(), KtDbHandle(2));
    EXPECT_EQ(db->approxNumObjects(), 1);
    KtDbObjectId lost;
    // Passing false asks without making a stub, so this shows that none was left behind under
    // handle 2.
    EXPECT_EQ(db->getKtDbObjectId(lost, false, KtDbHandle(2)), Tavo::eUnknownHandle);
    // A failed addition leaves the object with the caller.
    delete object;

    // Handles are never handed out twice, so the next object skips the spent one.
    services.refuseClasses = false;
    // HANDSEED catches up with the table on this success and jumps from 2 to 4.
    EXPECT_EQ(addClosed().handle(), KtDbHandle(3));
    EXPECT_EQ(db->handseed(), KtDbHandle(4));
}

TEST_F(KtDbDatabaseFixture, OpenRulesHoldThroughTheDatabase)
{
    const KtDbObjectId id = addClosed();
    KtDbObject *reader = nullptr;
    KtDbObject *other = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(reader, id, KtDb::kForRead), Tavo::eOk);
    // The status names the kind of open that stands in the way, a reader here and a writer further
    // down.
    EXPECT_EQ(ktdbOpenKtDbObject(other, id, KtDb::kForWrite), Tavo::eWasOpenForRead);
    ASSERT_EQ(ktdbOpenKtDbObject(other, id, KtDb::kForRead), Tavo::eOk);
    // An upgrade needs the caller to be the sole reader, and other still has the object open.
    EXPECT_EQ(KtDbSystemInternals::getImpObject(reader)->upgradeOpen(false),
              Tavo::eHadMultipleReaders);
    EXPECT_EQ(other->close(), Tavo::eOk);
    EXPECT_EQ(reader->close(), Tavo::eOk);

    KtDbObject *writer = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(writer, id, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(ktdbOpenKtDbObject(other, id, KtDb::kForRead), Tavo::eWasOpenForWrite);
    EXPECT_EQ(writer->close(), Tavo::eOk);

    std::vector<KtDbObject *> readers;
    Tavo::ErrorStatus es = Tavo::eOk;
    // The bound of 300 just ends the loop if no limit were enforced. 255 readers fit, and the next
    // open is refused.
    while (es == Tavo::eOk && readers.size() < 300) {
        KtDbObject *r = nullptr;
        es = ktdbOpenKtDbObject(r, id, KtDb::kForRead);
        if (es == Tavo::eOk)
            readers.push_back(r);
    }
    EXPECT_EQ(es, Tavo::eAtMaxReaders);
    EXPECT_EQ(readers.size(), 255u);
    for (KtDbObject *r : readers)
        EXPECT_EQ(r->close(), Tavo::eOk);

    // Erased, directly and through a redirection.
    KtDbStub *stub = id;
    // Erases through the stub without opening the object. A normal open then fails, while one with
    // true as its last argument still reaches the object.
    stub->erasePermanently();
    EXPECT_EQ(ktdbOpenKtDbObject(other, id, KtDb::kForRead), Tavo::eWasErased);
    ASSERT_EQ(ktdbOpenKtDbObject(other, id, KtDb::kForRead, true), Tavo::eOk);
    EXPECT_EQ(other->close(), Tavo::eOk);

    const KtDbObjectId target = addClosed();
    KtDbObjectId forward;
    // Passing true makes a stub at handle 0x40 with no object of its own, which can then be
    // pointed at the target.
    ASSERT_EQ(db->getKtDbObjectId(forward, true, KtDbHandle(0x40)), Tavo::eOk);
    KtDbStub *forwardStub = forward;
    ASSERT_EQ(forwardStub->setRedirectedStub(target, false), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(other, forward, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(other->objectId(), target);
    EXPECT_EQ(other->close(), Tavo::eOk);
    forwardStub->erasePermanently();
    // The erased state of the forwarding stub itself decides, although the target it leads to is
    // not erased.
    EXPECT_EQ(ktdbOpenKtDbObject(other, forward, KtDb::kForRead), Tavo::eWasErased);
}

TEST_F(KtDbDatabaseFixture, AddingAtAHandleFollowsTheReaderRules)
{
    struct Case
    {
        const char *name;
        std::uint64_t handle;
        Tavo::ErrorStatus expected;
    };

    addClosed(); // handle 1
    const Case cases[] = {
            {"zero handle", 0, Tavo::eUnknownHandle},
            {"handle in use", 1, Tavo::eHandleInUse},
            {"free handle in the first page", 0x20, Tavo::eOk},
            {"handle in a new page", 5000, Tavo::eOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *object = new KtDbObject;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObjectAtKtDbHandle(&id, object, KtDbHandle(c.handle)), c.expected);
        if (c.expected == Tavo::eOk) {
            EXPECT_EQ(id.handle(), KtDbHandle(c.handle));
            EXPECT_EQ(object->objectId(), id);
            EXPECT_EQ(object->close(), Tavo::eOk);
        } else {
            // The refused object was not taken over, so the test has to delete it.
            delete object;
        }
    }
    // The readers set HANDSEED themselves; the table still knows what comes next.
    EXPECT_EQ(db->handseed(), KtDbHandle(2));
    // The highest handle used is 5000, so the table goes on at 5001, although HANDSEED still
    // stands at 2 from addClosed().
    EXPECT_EQ(KtDbSystemInternals::getImpDatabase(db)->getMaxHandle(), KtDbHandle(5001));

    KtDbObject *opened = nullptr;
    KtDbObjectId first;
    ASSERT_EQ(db->getKtDbObjectId(first, false, KtDbHandle(1)), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(opened, first, KtDb::kForWrite), Tavo::eOk);
    // An object that already has an id cannot be given a second handle, even a free one.
    EXPECT_EQ(db->addKtDbObjectAtKtDbHandle(nullptr, opened, KtDbHandle(0x30)), Tavo::eAlreadyInDb);
    EXPECT_EQ(opened->close(), Tavo::eOk);

    // A stub without an object, as the readers place them ahead of their objects.
    KtDbObjectId placed;
    EXPECT_EQ(db->addKtDbObjectAtKtDbHandle(&placed, nullptr, KtDbHandle(0x31)), Tavo::eOk);
    EXPECT_TRUE(placed.isValid());
}

TEST_F(KtDbDatabaseFixture, ObjectIdsAreMadeOnlyWhenAsked)
{
    // Starts from a valid id, so that the null checks below show that a failed lookup clears it.
    KtDbObjectId id = addClosed();
    // Handle 0 never gets a stub, even when making one is asked for.
    EXPECT_EQ(db->getKtDbObjectId(id, true, KtDbHandle(std::uint64_t(0))), Tavo::eUnknownHandle);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(db->getKtDbObjectId(id, false, KtDbHandle(0x99)), Tavo::eUnknownHandle);
    EXPECT_TRUE(id.isNull());
    ASSERT_EQ(db->getKtDbObjectId(id, true, KtDbHandle(0x99)), Tavo::eOk);
    EXPECT_EQ(id.handle(), KtDbHandle(0x99));
    KtDbObjectId again;
    // The stub made by the call before is found again, so the same handle leads to the same id.
    ASSERT_EQ(db->getKtDbObjectId(again, false, KtDbHandle(0x99)), Tavo::eOk);
    EXPECT_EQ(again, id);
}

TEST_F(KtDbDatabaseFixture, TeardownSaysGoodbyeBeforeDeletingAnyObject)
{
    GoodbyeLogger reactor;
    g_dbTestLog.clear();
    auto *a = new LoggedObject("a");
    auto *b = new LoggedObject("b");
    ASSERT_EQ(db->addKtDbObject(a), Tavo::eOk);
    ASSERT_EQ(db->addKtDbObject(b), Tavo::eOk);
    b->addReactor(&reactor);
    EXPECT_EQ(a->close(), Tavo::eOk);
    EXPECT_EQ(b->close(), Tavo::eOk);
    // One stays open: the database deletes it all the same.
    KtDbObject *open = nullptr;
    // Nobody closes this reader, and the pointer must not be used once the database is gone.
    ASSERT_EQ(ktdbOpenKtDbObject(open, a->objectId(), KtDb::kForRead), Tavo::eOk);

    delete db;
    // Keeps TearDown from deleting the database a second time.
    db = nullptr;
    // The reactor is on b, yet its goodbye comes before the deletion of a. So the farewells go out
    // before any of the objects is deleted, and a reactor can still look at the others.
    EXPECT_EQ(g_dbTestLog, (std::vector<std::string>{"goodbye", "deleted a", "deleted b"}));
    EXPECT_EQ(services.instances, 0);
}

TEST_F(KtDbDatabaseFixture, CleaningRedirectionsLeavesTheTargetsAlone)
{
    const KtDbObjectId target = addClosed();
    KtDbObjectId forward;
    ASSERT_EQ(db->getKtDbObjectId(forward, true, KtDbHandle(0x50)), Tavo::eOk);
    KtDbStub *forwardStub = forward;
    ASSERT_EQ(forwardStub->setRedirectedStub(target, false), Tavo::eOk);
    ASSERT_TRUE(forwardStub->state() & KtDbStub::kRedirected);

    EXPECT_EQ(KtDbSystemInternals::getImpDatabase(db)->cleanRedirectedStubs(), Tavo::eOk);
    // The stub stays and just loses its redirection, so ids that point to it remain usable as ids.
    EXPECT_FALSE(forwardStub->state() & KtDbStub::kRedirected);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, target, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

// With its own services the database counts objects in the class records of its class
// dictionary, which share the fixed classes' records with every other database.
TEST(KtDbDatabase, BindingCountsObjectsInTheClassDictionary)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    auto *db = new KtDbDatabase(false, true);
    KtDbClassDictionaryEx *classes = KtDbSystemInternals::getImpDatabase(db)->classDictionary();
    ASSERT_NE(classes, nullptr);
    KtRxClass *text = classes->getRxClassAtClassId(1);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->name(), L"AcDbText");
    EXPECT_EQ(classes->getRxClassAtClassId(500), nullptr);

    // The record is shared with other databases, and it may not exist yet. The count is therefore
    // compared with the value before and not with a fixed number.
    KtDbProxyClass *record = classes->getProxyClassByRxClass(KtDbObject::desc());
    const unsigned int before = record ? record->m_instanceCount : 0;
    auto *object = new KtDbObject;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
    // Looked up again, because the binding may have been what created the record.
    record = classes->getProxyClassByRxClass(KtDbObject::desc());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_instanceCount, before + 1);
    delete db;
}

// An object class of no fixed number: a database keeps its record in its own dictionary.
class PvBindCountTestObject : public KtDbObject
{
    // A runtime class of its own is what gives these objects a class record apart from the one for
    // KtDbObject.
    KTRX_DECLARE_CLASS(PvBindCountTestObject)
};

KTRX_DEFINE_CLASS(PvBindCountTestObject, KtDbObject, L"PvBindCountTestObject", L"AcDbObject", 0, 0,
                  0, nullptr, L"PVBINDCOUNTTESTOBJECT", L"Tests")

// The records found for binding are remembered, but not past a change of the dictionary: once
// the record is taken out, the next object of its class counts on a new one.
TEST(KtDbDatabase, BindingAfterTheClassRecordWasRemovedCountsOnANewRecord)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    // Registration lasts for the whole process, so the class is registered just when its name is
    // not yet known.
    if (ktdbRuntimeClassNamed(L"PvBindCountTestObject") == nullptr)
        PvBindCountTestObject::rxInit();
    auto *db = new KtDbDatabase(false, true);
    KtDbClassDictionaryEx *classes = KtDbSystemInternals::getImpDatabase(db)->classDictionary();
    ASSERT_NE(classes, nullptr);
    // The lambda returns nothing, so ASSERT_ can be used in it, but a failure there ends the
    // lambda and not the test.
    auto bindOne = [db] {
        auto *object = new PvBindCountTestObject;
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
    };
    bindOne();
    bindOne();
    KtDbProxyClass *record = classes->ownClassRecord(PvBindCountTestObject::desc());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(classes->getProxyClassByRxClass(PvBindCountTestObject::desc()), record);
    // The record belongs to this database alone, so the count is exactly the two objects bound
    // above and needs no value from before.
    EXPECT_EQ(record->m_instanceCount, 2u);
    // After this the record pointer must not be used until it has been looked up again.
    ASSERT_EQ(classes->removeClassByRxClass(PvBindCountTestObject::desc()), Tavo::eOk);
    ASSERT_EQ(classes->getProxyClassByRxClass(PvBindCountTestObject::desc()), nullptr);

    bindOne();
    record = classes->getProxyClassByRxClass(PvBindCountTestObject::desc());
    ASSERT_NE(record, nullptr);
    // The count is 1 and not 3: the new record starts from nothing. Had the binding gone on using
    // a remembered record, the dictionary would have none to show here.
    EXPECT_EQ(record->m_instanceCount, 1u);
    delete db;
}
