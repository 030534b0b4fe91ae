#include "KtDbDatabaseReactor.h"

#include "KtDbDatabaseNotifier.h"
#include "KtDbHandleTable.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbStub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int g_reactorTestDb;
int g_otherReactorTestDb;

KtDbDatabase *reactorTestDatabase()
{
    return reinterpret_cast<KtDbDatabase *>(&g_reactorTestDb);
}

// Hears everything and writes it down with the database it came from.
struct DbRecordingReactor : KtDbDatabaseReactor
{
    void note(const KtDbDatabase *db, const std::string &what)
    {
        heard.push_back(what);
        EXPECT_EQ(db, reactorTestDatabase());
    }

    void objectAppended(const KtDbDatabase *db, const KtDbObject *) override
    {
        note(db, "appended");
    }

    void objectUnAppended(const KtDbDatabase *db, const KtDbObject *) override
    {
        note(db, "unappended");
    }

    void objectReAppended(const KtDbDatabase *db, const KtDbObject *) override
    {
        note(db, "reappended");
    }

    void objectOpenedForModify(const KtDbDatabase *db, const KtDbObject *) override
    {
        note(db, "openedForModify");
    }

    void objectModified(const KtDbDatabase *db, const KtDbObject *) override
    {
        note(db, "modified");
    }

    void objectErased(const KtDbDatabase *db, const KtDbObject *, bool erased) override
    {
        note(db, erased ? "erased" : "unerased");
    }

    void headerSysVarWillChange(const KtDbDatabase *db, const wchar_t *name) override
    {
        note(db, "willChange " + narrow(name));
    }

    void headerSysVarChanged(const KtDbDatabase *db, const wchar_t *name, bool success) override
    {
        note(db, "changed " + narrow(name) + (success ? " ok" : " failed"));
    }

    void proxyResurrectionCompleted(const KtDbDatabase *db, const wchar_t *appName,
                                    const KtArray<KtDbObjectId> &ids) override
    {
        note(db, "resurrected " + narrow(appName) + " " + std::to_string(ids.length()));
    }

    void goodbye(const KtDbDatabase *db) override { note(db, "goodbye"); }

    static std::string narrow(const wchar_t *text)
    {
        return std::string(text, text + wcslen(text));
    }

    std::vector<std::string> heard;
};

// Sends every kind of notification once.
void fireEveryKind(const KtDbDatabaseReactors &reactors)
{
    KtArray<KtDbObjectId> ids;
    ids.append(KtDbObjectId());
    ids.append(KtDbObjectId());
    reactors.fire_objectAppended(nullptr);
    reactors.fire_objectUnAppended(nullptr);
    reactors.fire_objectReAppended(nullptr);
    reactors.fire_objectOpenedForModify(nullptr);
    reactors.fire_objectModified(nullptr);
    reactors.fire_objectErased(nullptr, true);
    reactors.fire_headerSysVarWillChange(L"LTSCALE");
    reactors.fire_headerSysVarChanged(L"LTSCALE", true);
    reactors.fire_proxyResurrectionCompleted(L"APP", ids);
    reactors.fire_goodbye();
}

} // namespace

TEST(KtDbDatabaseReactorsTest, EveryKindReachesEveryReactorUnlessSwitchedOff)
{
    KtDbDatabaseReactors reactors(reactorTestDatabase());
    EXPECT_EQ(ktdbDatabaseReactors(reactorTestDatabase()), &reactors);
    DbRecordingReactor first, second;
    reactors.addReactor(&first);
    reactors.addReactor(&second);
    reactors.addReactor(&first);
    reactors.addReactor(nullptr);
    EXPECT_EQ(reactors.reactorCount(), 2);

    fireEveryKind(reactors);
    const std::vector<std::string> all = {
            "appended", "unappended",         "reappended",         "openedForModify",   "modified",
            "erased",   "willChange LTSCALE", "changed LTSCALE ok", "resurrected APP 2", "goodbye"};
    EXPECT_EQ(first.heard, all);
    EXPECT_EQ(second.heard, all);

    first.heard.clear();
    reactors.setEnableNotification(false);
    fireEveryKind(reactors);
    EXPECT_TRUE(first.heard.empty());

    // Nothing was kept for later.
    reactors.setEnableNotification(true);
    EXPECT_TRUE(first.heard.empty());
    EXPECT_TRUE(reactors.removeReactor(&first));
    EXPECT_FALSE(reactors.removeReactor(&first));
    reactors.fire_goodbye();
    EXPECT_TRUE(first.heard.empty());
}

TEST(KtDbDatabaseReactorsTest, DatabaseWithoutReactorListHearsNothing)
{
    DbRecordingReactor reactor;
    {
        KtDbDatabaseReactors reactors(reactorTestDatabase());
        reactors.addReactor(&reactor);
    }
    EXPECT_EQ(ktdbDatabaseReactors(reactorTestDatabase()), nullptr);
    KtDbDatabaseNotifier notifier(KtDbDatabaseNotifier::kGoodbye, reactorTestDatabase());
    PvNotifier::send(&notifier);
    EXPECT_TRUE(reactor.heard.empty());
}

// A reactor that takes itself and the next reactor off the list when it hears: the walk neither
// calls the removed one nor reads past the end of the shorter list.
TEST(KtDbDatabaseReactorsTest, ReactorsRemovedDuringTheWalkAreNotCalled)
{
    KtDbDatabaseReactors reactors(reactorTestDatabase());

    struct Remover : DbRecordingReactor
    {
        void goodbye(const KtDbDatabase *db) override
        {
            DbRecordingReactor::goodbye(db);
            list->removeReactor(this);
            list->removeReactor(next);
        }

        KtDbDatabaseReactors *list = nullptr;
        KtDbDatabaseReactor *next = nullptr;
    };

    Remover remover;
    DbRecordingReactor removed, last;
    remover.list = &reactors;
    remover.next = &removed;
    reactors.addReactor(&remover);
    reactors.addReactor(&removed);
    reactors.addReactor(&last);

    reactors.fire_goodbye();
    EXPECT_EQ(remover.heard.size(), 1u);
    EXPECT_TRUE(removed.heard.empty());
    // last moved to position 0, which the walk had passed.
    EXPECT_TRUE(last.heard.empty());
    EXPECT_EQ(reactors.reactorCount(), 1);
}

TEST(KtDbDatabaseReactorsTest, ConstructedDatabaseIsActiveUntilRemoved)
{
    KtDbDatabaseReactors first(reactorTestDatabase());
    KtDbDatabaseReactors second(reinterpret_cast<KtDbDatabase *>(&g_otherReactorTestDb));
    const int before = ktdbActiveDatabaseArray().length();
    first.fireDatabaseConstructed();
    first.fireDatabaseConstructed();
    second.fireDatabaseConstructed();
    KtArray<KtDbDatabase *> &active = ktdbActiveDatabaseArray();
    ASSERT_EQ(active.length(), before + 2);
    EXPECT_EQ(active[before], first.database());
    EXPECT_EQ(active[before + 1], second.database());

    first.removeFromActiveDatabases();
    ASSERT_EQ(active.length(), before + 1);
    EXPECT_EQ(active[before], second.database());
    second.removeFromActiveDatabases();
    EXPECT_EQ(active.length(), before);
}

namespace {

// The database side of the object model answered from the database's reactor list, as the
// database does.
struct ReactorListDbServices : KtDbObjectDatabaseServices
{
    bool isLockViolation(KtDbDatabase *) override { return false; }

    bool notificationsEnabled(KtDbDatabase *db) override
    {
        KtDbDatabaseReactors *list = ktdbDatabaseReactors(db);
        return !list || list->notificationsEnabled();
    }

    bool isRollingBack(KtDbDatabase *) override { return false; }

    bool isReadingFromFile(KtDbDatabase *) override { return false; }

    bool isReadingDxf(KtDbDatabase *) override { return false; }

    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}

    void objectOpenedForModify(KtDbDatabase *db, const KtDbObject *object) override
    {
        if (KtDbDatabaseReactors *list = ktdbDatabaseReactors(db))
            list->fire_objectOpenedForModify(object);
    }

    void objectAppended(KtDbDatabase *db, const KtDbObject *object) override
    {
        if (KtDbDatabaseReactors *list = ktdbDatabaseReactors(db))
            list->fire_objectAppended(object);
    }

    void objectModified(KtDbDatabase *db, const KtDbObject *object) override
    {
        if (KtDbDatabaseReactors *list = ktdbDatabaseReactors(db))
            list->fire_objectModified(object);
    }

    void objectErased(KtDbDatabase *db, const KtDbObject *object, bool erased) override
    {
        if (KtDbDatabaseReactors *list = ktdbDatabaseReactors(db))
            list->fire_objectErased(object, erased);
    }
};

class KtDbDatabaseReactorOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        former = KtDbImpObject::setDatabaseServices(&services);
        reactors.addReactor(&reactor);
        KtDbHandle handle;
        ownerStub = table.allocStub(handle);
        object = new KtDbObject;
        object->setOwnerId(ownerStub);
        KtDbStub *stub = table.allocStub(handle);
        ASSERT_TRUE(stub->bindObject(object, false));
        id = stub;
        ASSERT_EQ(object->close(), Tavo::eOk);
        reactor.heard.clear();
    }

    void TearDown() override
    {
        static_cast<KtDbStub *>(id)->unbindObject();
        delete object;
        KtDbImpObject::setDatabaseServices(former);
    }

    // One write open of the object with two changes in it.
    void modifyTwice()
    {
        KtDbObject *opened = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
        opened->assertWriteEnabled();
        opened->assertWriteEnabled();
        EXPECT_EQ(opened->close(), Tavo::eOk);
    }

    ReactorListDbServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbDatabaseReactors reactors{reactorTestDatabase()};
    DbRecordingReactor reactor;
    KtDbHandleTable table{reactorTestDatabase()};
    KtDbStub *ownerStub = nullptr;
    KtDbObject *object = nullptr;
    KtDbObjectId id;
};

} // namespace

TEST_F(KtDbDatabaseReactorOpenTest, WriteOpenIsHeardOnceThenModifiedAtClose)
{
    modifyTwice();
    EXPECT_EQ(reactor.heard, (std::vector<std::string>{"openedForModify", "modified"}));

    reactor.heard.clear();
    modifyTwice();
    EXPECT_EQ(reactor.heard, (std::vector<std::string>{"openedForModify", "modified"}));
}

TEST_F(KtDbDatabaseReactorOpenTest, SwitchedOffDatabaseTellsNothing)
{
    reactors.setEnableNotification(false);
    modifyTwice();
    reactors.fire_goodbye();
    EXPECT_TRUE(reactor.heard.empty());
}
