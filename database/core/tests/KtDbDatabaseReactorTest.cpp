#include "KtDbDatabaseReactor.h"

#include "KtDbDatabase.h"
#include "KtDbDatabaseNotifier.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbObjectReactor.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Hears everything and writes it down.
struct DbRecordingReactor : KtDbDatabaseReactor
{
    void note(const KtDbDatabase *db, const std::string &what)
    {
        heard.push_back(what);
        if (expectedDb) {
            EXPECT_EQ(db, expectedDb);
        }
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
        return std::string(text, text + std::wcslen(text));
    }

    std::vector<std::string> heard;
    const KtDbDatabase *expectedDb = nullptr;
};

// The database's own services, with class records counted as the class dictionary will count
// them.
struct ReactorTestDbServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
};

class KtDbDatabaseReactorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        former = KtDbImpObject::setDatabaseServices(&services);
        db = new KtDbDatabase(false, true);
        reactor.expectedDb = db;
        db->addReactor(&reactor);
    }

    void TearDown() override
    {
        delete db;
        KtDbImpObject::setDatabaseServices(former);
    }

    KtArray<KtDbDatabaseReactor *> &reactors() { return KtDbImpDatabase::of(db)->reactors(); }

    // Sends every kind of notification once.
    void fireEveryKind()
    {
        KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
        KtArray<KtDbObjectId> ids;
        ids.append(KtDbObjectId());
        ids.append(KtDbObjectId());
        imp->fire_objectAppended(nullptr);
        imp->fire_objectUnAppended(nullptr);
        imp->fire_objectReAppended(nullptr);
        imp->fire_objectOpenedForModify(nullptr);
        imp->fire_objectModified(nullptr);
        imp->fire_objectErased(nullptr, true);
        imp->fire_headerSysVarWillChange(L"LTSCALE");
        imp->fire_headerSysVarChanged(L"LTSCALE", true);
        imp->fire_proxyResurrectionCompleted(L"APP", ids);
        imp->fire_goodbye();
    }

    // Adds a new object, owned by ownerId, and closes it the first time.
    KtDbObjectId addAndClose(KtDbObjectId ownerId = KtDbObjectId())
    {
        KtDbObjectId id;
        auto *object = new KtDbObject;
        if (!ownerId.isNull())
            object->setOwnerId(ownerId);
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // An object of the database whose owner is another one, closed after its addition.
    KtDbObjectId addOwned() { return addAndClose(addAndClose()); }

    // One write open of the object with two changes in it.
    static void modifyTwice(KtDbObjectId id)
    {
        KtDbObject *opened = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
        opened->assertWriteEnabled();
        opened->assertWriteEnabled();
        EXPECT_EQ(opened->close(), Tavo::eOk);
    }

    ReactorTestDbServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbDatabase *db = nullptr;
    DbRecordingReactor reactor;
};

} // namespace

TEST_F(KtDbDatabaseReactorTest, EveryKindReachesEveryReactorUnlessSwitchedOff)
{
    DbRecordingReactor second;
    second.expectedDb = db;
    db->addReactor(&second);

    fireEveryKind();
    const std::vector<std::string> all = {
            "appended", "unappended",         "reappended",         "openedForModify",   "modified",
            "erased",   "willChange LTSCALE", "changed LTSCALE ok", "resurrected APP 2", "goodbye"};
    EXPECT_EQ(reactor.heard, all);
    EXPECT_EQ(second.heard, all);

    reactor.heard.clear();
    db->setEnableNotification(false);
    fireEveryKind();
    EXPECT_TRUE(reactor.heard.empty());
    // Nothing was kept for later.
    db->setEnableNotification(true);
    EXPECT_TRUE(reactor.heard.empty());
    db->removeReactor(&second);
}

TEST_F(KtDbDatabaseReactorTest, AReactorIsAttachedOnceAndDetachedByItsFirstEntry)
{
    DbRecordingReactor other;
    other.expectedDb = db;
    // Attaching twice keeps one entry; detaching one never attached changes nothing.
    db->addReactor(&reactor);
    db->removeReactor(&other);
    db->addReactor(nullptr);
    db->addReactor(&other);
    KtDbImpDatabase::of(db)->fire_goodbye();
    EXPECT_EQ(reactor.heard, std::vector<std::string>{"goodbye"});
    EXPECT_EQ(other.heard, std::vector<std::string>{"goodbye"});

    db->removeReactor(&reactor);
    KtDbImpDatabase::of(db)->fire_goodbye();
    EXPECT_EQ(reactor.heard.size(), 1u);
    EXPECT_EQ(other.heard.size(), 2u);
    db->removeReactor(&other);
    EXPECT_EQ(reactors().length(), 0);
}

// The first close of a new object records its append for undo, which opens it for modify once
// it is no longer new; only an object with an owner is announced as appended, between that and
// its modification.
TEST_F(KtDbDatabaseReactorTest, FirstCloseOfANewObjectAnnouncesItsAppendWhenOwned)
{
    const KtDbObjectId ownerId = addAndClose();
    EXPECT_EQ(reactor.heard, std::vector<std::string>{"openedForModify"});

    reactor.heard.clear();
    addAndClose(ownerId);
    EXPECT_EQ(reactor.heard, (std::vector<std::string>{"openedForModify", "appended", "modified"}));
}

// Nobody hears the first close of a new object while neither the database nor the object has a
// reactor; the object is left settled all the same, so that its next write open is heard as any.
// The object's own reactor hears that first close open it for modify whether or not the database
// has reactors.
TEST_F(KtDbDatabaseReactorTest, FirstCloseHeardByNobodyLeavesTheObjectSettled)
{
    struct OwnReactor : KtDbObjectReactor
    {
        void openedForModify(const KtDbObject *) override { heard.push_back("openedForModify"); }

        std::vector<std::string> heard;
    };

    const KtDbObjectId ownerId = addAndClose();
    for (const bool databaseHears : {false, true}) {
        SCOPED_TRACE(databaseHears ? "database reactor" : "no database reactor");
        if (!databaseHears)
            db->removeReactor(&reactor);
        reactor.heard.clear();
        KtDbObjectId quietId;
        auto *quiet = new KtDbObject;
        quiet->setOwnerId(ownerId);
        ASSERT_EQ(db->addKtDbObject(quietId, quiet), Tavo::eOk);
        EXPECT_EQ(quiet->close(), Tavo::eOk);
        EXPECT_FALSE(quiet->isNewObject());
        EXPECT_TRUE(static_cast<KtDbStub *>(quietId)->isSet(KtDbStub::kModified));

        OwnReactor own;
        KtDbObjectId heardId;
        auto *heard = new KtDbObject;
        heard->setOwnerId(ownerId);
        ASSERT_EQ(db->addKtDbObject(heardId, heard), Tavo::eOk);
        heard->addReactor(&own);
        EXPECT_EQ(heard->close(), Tavo::eOk);
        EXPECT_EQ(own.heard, std::vector<std::string>{"openedForModify"});
        EXPECT_FALSE(heard->isNewObject());
        heard->removeReactor(&own);

        db->addReactor(&reactor);
        reactor.heard.clear();
        modifyTwice(quietId);
        EXPECT_EQ(reactor.heard, (std::vector<std::string>{"openedForModify", "modified"}));
    }
}

// The close of an object of one of the library's own classes tells whoever listens what close()
// tells, and leaves the object and its stub as close() leaves them, heard or not.
TEST_F(KtDbDatabaseReactorTest, AnOwnClassCloseTellsAndLeavesWhatTheCloseDoes)
{
    struct OwnReactor : KtDbObjectReactor
    {
        void openedForModify(const KtDbObject *) override { heard.push_back("openedForModify"); }

        void modified(const KtDbObject *) override { heard.push_back("modified"); }

        void objectClosed(KtDbObjectId) override { heard.push_back("closed"); }

        std::vector<std::string> heard;
    };

    struct After
    {
        std::vector<std::string> heard;
        std::uint32_t state = 0;
        std::uint32_t stub = 0;
    };

    const KtDbObjectId ownerId = addAndClose();
    for (const bool databaseHears : {false, true})
        for (const bool objectHears : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "database hears " << databaseHears << ", object hears " << objectHears);
            After after[2];
            for (const bool ownClass : {false, true}) {
                db->removeReactor(&reactor);
                if (databaseHears)
                    db->addReactor(&reactor);
                reactor.heard.clear();
                OwnReactor own;
                KtDbObjectId id;
                auto *object = new KtDbObject;
                object->setOwnerId(ownerId);
                ASSERT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
                if (objectHears)
                    object->addReactor(&own);
                KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
                EXPECT_EQ(ownClass ? imp->closeOwnClass() : object->close(), Tavo::eOk);
                After &result = after[ownClass];
                result.heard = reactor.heard;
                result.heard.insert(result.heard.end(), own.heard.begin(), own.heard.end());
                result.state = imp->state();
                result.stub = static_cast<const KtDbStub *>(id)->state();
                if (objectHears)
                    object->removeReactor(&own);
            }
            EXPECT_EQ(after[1].heard, after[0].heard);
            EXPECT_EQ(after[1].state, after[0].state);
            EXPECT_EQ(after[1].stub, after[0].stub);
            EXPECT_EQ(after[0].heard.empty(), !databaseHears && !objectHears);
        }
    db->addReactor(&reactor);
}

TEST_F(KtDbDatabaseReactorTest, WriteOpenIsHeardOnceThenModifiedAtClose)
{
    const KtDbObjectId id = addOwned();
    for (int open = 0; open < 2; ++open) {
        reactor.heard.clear();
        modifyTwice(id);
        EXPECT_EQ(reactor.heard, (std::vector<std::string>{"openedForModify", "modified"}));
    }
}

TEST_F(KtDbDatabaseReactorTest, TeardownSaysGoodbyeUnlessSwitchedOff)
{
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "on" : "off");
        const KtDbObjectId id = addOwned();
        reactor.heard.clear();
        db->setEnableNotification(enabled);
        modifyTwice(id);
        delete db;
        db = nullptr;
        const std::vector<std::string> expected =
                enabled ? std::vector<std::string>{"openedForModify", "modified", "goodbye"}
                        : std::vector<std::string>{};
        EXPECT_EQ(reactor.heard, expected);

        db = new KtDbDatabase(false, true);
        reactor.expectedDb = db;
        db->addReactor(&reactor);
    }
}

// A reactor that takes itself and the next reactor off the list when it hears: the walk neither
// calls the removed one nor reads past the end of the shorter list.
TEST_F(KtDbDatabaseReactorTest, ReactorsRemovedDuringTheWalkAreNotCalled)
{
    struct Remover : DbRecordingReactor
    {
        void goodbye(const KtDbDatabase *db) override
        {
            DbRecordingReactor::goodbye(db);
            db->removeReactor(this);
            db->removeReactor(next);
        }

        KtDbDatabaseReactor *next = nullptr;
    };

    db->removeReactor(&reactor);
    Remover remover;
    DbRecordingReactor removed, last;
    remover.next = &removed;
    db->addReactor(&remover);
    db->addReactor(&removed);
    db->addReactor(&last);

    KtDbImpDatabase::of(db)->fire_goodbye();
    EXPECT_EQ(remover.heard.size(), 1u);
    EXPECT_TRUE(removed.heard.empty());
    // last moved to position 0, which the walk had passed.
    EXPECT_TRUE(last.heard.empty());
    EXPECT_EQ(reactors().length(), 1);
    db->removeReactor(&last);
}
