/*
 * Drives the open state of database objects end to end: objects are bound to stubs of a handle
 * table, opened for read, write or notify, closed, redirected or deleted, and the resulting
 * status, state word, reader count and notifications are compared with exact expectations. The
 * fixture replaces the process-wide database services with a recording fake for the length of each
 * of its tests, so the fake decides on locks and notifications and also logs what it is told.
 * Further tests cover the replacement of implementation objects, the storage of optional members
 * and the allocation of implementations by size.
 */
#include "KtDbImpObject.h"

#include "KtDbAnnotationScale.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbHandleTable.h"
#include "KtDbIdMapping.h"
#include "KtDbImpAnnotationScale.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbImpIdMapping.h"
#include "KtDbObject.h"
#include "KtDbObjectReactor.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbReactorCollection.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The table only stores this address as its database; the fake services answer for it.
int g_impObjectDb;

// The result is an identity and nothing more. It points at an int, so it may be compared or passed
// on, but must never be dereferenced as a database.
KtDbDatabase *impTestDatabase()
{
    return reinterpret_cast<KtDbDatabase *>(&g_impObjectDb);
}

// Stands in for the database behind the handle table. Each override ignores the database pointer
// and answers from a plain field, so a test changes the behaviour by assigning to that field.
// Notifications go into one vector in order of arrival, which lets a test compare both the kind
// and the sequence of calls.
struct RecordingDbServices : KtDbObjectDatabaseServices
{
    bool isLockViolation(KtDbDatabase *) override { return lockViolation; }

    bool notificationsEnabled(KtDbDatabase *) override { return enabled; }

    bool isRollingBack(KtDbDatabase *) override { return false; }

    bool isReadingFromFile(KtDbDatabase *) override { return false; }

    bool isReadingDxf(KtDbDatabase *) override { return false; }

    // Counts up here and down in removeClassInstance, so the counter gives the objects currently
    // bound. The true result accepts the instance.
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override
    {
        ++instances;
        return true;
    }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override { --instances; }

    void objectOpenedForModify(KtDbDatabase *, const KtDbObject *) override
    {
        events.push_back("openedForModify");
    }

    void objectAppended(KtDbDatabase *, const KtDbObject *) override
    {
        events.push_back("appended");
    }

    void objectModified(KtDbDatabase *, const KtDbObject *) override
    {
        events.push_back("modified");
    }

    void objectErased(KtDbDatabase *, const KtDbObject *, bool) override
    {
        events.push_back("erased");
    }

    int saveFileTypeFormat(KtDbDatabase *) override { return saveType; }

    bool lockViolation = false;
    int saveType = 0;
    bool enabled = true;
    int instances = 0;
    std::vector<std::string> events;
};

// Records the transient side of notification: it is attached by pointer through addReactor, has no
// id and is not opened before it is told. Notifications without an override here leave no trace in
// the vector.
struct RecordingReactor : KtDbObjectReactor
{
    void openedForModify(const KtDbObject *) override { heard.push_back("openedForModify"); }

    void modified(const KtDbObject *) override { heard.push_back("modified"); }

    void objectClosed(KtDbObjectId) override { heard.push_back("objectClosed"); }

    void goodbye(const KtDbObject *) override { heard.push_back("goodbye"); }

    void cancelled(const KtDbObject *) override { heard.push_back("cancelled"); }

    std::vector<std::string> heard;
};

// An object that is a persistent reactor of others; it notes whether it was open for notify
// when it heard.
class ListeningObject : public KtDbObject
{
public:
    void openedForModify(const KtDbObject *) override { note("openedForModify"); }

    void modified(const KtDbObject *) override { note("modified"); }

    void subObjModified(const KtDbObject *, const KtDbObject *) override { note("subObjModified"); }

    void objectClosed(KtDbObjectId) override { note("objectClosed"); }

    void goodbye(const KtDbObject *) override { note("goodbye"); }

    // Folds two facts into one string. A listener told of a change while open for notify stores
    // "modified"; otherwise it stores "modified (not open for notify)". Comparing the vector with
    // the plain names therefore also proves that the listener was open at each call.
    void note(const char *what)
    {
        heard.push_back(std::string(what) + (isNotifyEnabled() ? "" : " (not open for notify)"));
    }

    std::vector<std::string> heard;
};

// An implementation whose subOpen refuses on demand, as an entity on a locked layer does.
class RefusingImp : public KtDbImpObject
{
public:
    using KtDbImpObject::KtDbImpObject;

    Tavo::ErrorStatus subOpen(KtDb::OpenMode) override
    {
        // Counted before the decision, so refused opens show in the counter as well as granted
        // ones. The locked layer mark is sampled here because a caller can only observe it while
        // the open is under way.
        ++opens;
        ignoringSeen = isMarkOpenIgnoreLockedLayer();
        return refuse ? Tavo::eOnLockedLayer : Tavo::eOk;
    }

    bool refuse = false;
    int opens = 0;
    bool ignoringSeen = false;
};

class RefusingObject : public KtDbObject
{
public:
    // The cast selects the base constructor that takes a KtDbSystemInternals pointer, and the body
    // then installs the implementation. That order matters for imp(), whose static_cast is valid
    // only because a RefusingImp was put in place here.
    RefusingObject() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
    {
        KtDbSystemInternals::setImpObject(this, new RefusingImp(this));
    }

    RefusingImp *imp()
    {
        return static_cast<RefusingImp *>(KtDbSystemInternals::getImpObject(this));
    }
};

// Objects added to a handle table whose database the fake services answer for, each closed
// once so that it is an ordinary database object.
class KtDbImpObjectTest : public ::testing::Test
{
protected:
    // The services are shared by all objects in the process, so the previous pointer is kept and
    // put back by TearDown.
    void SetUp() override { former = KtDbImpObject::setDatabaseServices(&services); }

    // Order matters. A stub lets go of its object before the object is deleted, so it is not left
    // pointing at freed memory. The former services return only after the last delete, since the
    // deletes may still report to the fake, and before the fixture and its services member are
    // destroyed.
    void TearDown() override
    {
        for (KtDbObject *object : objects) {
            if (KtDbStub *stub = object->objectId())
                stub->unbindObject();
            delete object;
        }
        KtDbImpObject::setDatabaseServices(former);
    }

    // Takes ownership of the object: TearDown deletes it, so a test that deletes one itself must
    // first remove it from the objects vector. Without an argument a plain KtDbObject is made.
    KtDbObjectId add(KtDbObject *object = nullptr)
    {
        if (!object)
            object = new KtDbObject;
        objects.push_back(object);
        KtDbHandle handle;
        KtDbStub *stub = table.allocStub(handle);
        // Binding has to come before the close, because an object without a database gets
        // eNoDatabase from close and stays open.
        EXPECT_TRUE(stub->bindObject(object, false));
        EXPECT_EQ(object->close(), Tavo::eOk);
        // Drops what binding and the first close reported, so a test sees just the events it
        // causes. The instance counter is left running.
        services.events.clear();
        return stub;
    }

    // Returns null when the open is refused, because the pointer starts as null and a refused open
    // does not set it. A wrong status is recorded without stopping the test, so callers that go on
    // to use the object depend on the status they passed in.
    static KtDbObject *open(KtDbObjectId id, KtDb::OpenMode mode, Tavo::ErrorStatus expected)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, mode), expected);
        return object;
    }

    RecordingDbServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbHandleTable table{impTestDatabase()};
    std::vector<KtDbObject *> objects;
};

TEST_F(KtDbImpObjectTest, NewObjectIsOpenForWriteUntilItsFirstClose)
{
    auto *object = new KtDbObject;
    EXPECT_TRUE(object->isWriteEnabled());
    EXPECT_TRUE(object->isNewObject());
    // A close before binding is refused and leaves the object open and new. The add below then
    // binds the same object, and its close is the first to succeed.
    EXPECT_EQ(object->close(), Tavo::eNoDatabase);

    const KtDbObjectId id = add(object);
    EXPECT_FALSE(object->isReadEnabled());
    EXPECT_FALSE(object->isNewObject());
    // The default handle passed to allocStub asks the table to choose; the first stub of a fresh
    // table gets handle 1.
    EXPECT_EQ(id.handle(), KtDbHandle(1));
    EXPECT_EQ(services.instances, 1);
    EXPECT_EQ(object->objectId(), id);
}

TEST_F(KtDbImpObjectTest, OpenModesExcludeEachOther)
{
    struct Case
    {
        const char *name;
        KtDb::OpenMode first;
        KtDb::OpenMode second;
        Tavo::ErrorStatus expected;
    };

    // Each row opens one object twice. A read admits further reads and a notify open, while write
    // and notify admit nothing on top of them. The error names the mode already held, not the mode
    // asked for: a write over a read gives eWasOpenForRead.
    const Case cases[] = {
            {"write over read", KtDb::kForRead, KtDb::kForWrite, Tavo::eWasOpenForRead},
            {"read over write", KtDb::kForWrite, KtDb::kForRead, Tavo::eWasOpenForWrite},
            {"write over write", KtDb::kForWrite, KtDb::kForWrite, Tavo::eWasOpenForWrite},
            {"read over notify", KtDb::kForNotify, KtDb::kForRead, Tavo::eWasOpenForNotify},
            {"write over notify", KtDb::kForNotify, KtDb::kForWrite, Tavo::eWasOpenForNotify},
            {"read over read", KtDb::kForRead, KtDb::kForRead, Tavo::eOk},
            {"notify over read", KtDb::kForRead, KtDb::kForNotify, Tavo::eOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtDbObjectId id = add();
        KtDbObject *object = open(id, c.first, Tavo::eOk);
        ASSERT_NE(object, nullptr);
        // State word and reader count are taken between the two opens. A refused second open must
        // leave both exactly as they were, or the later close would not balance the first open.
        const std::uint32_t state = KtDbSystemInternals::getImpObject(object)->state();
        // The conversion operator is called by name because member access with an arrow does not
        // apply a user-defined conversion to a pointer.
        const int readers = id.operator KtDbStub *()->readCount();
        KtDbObject *second = open(id, c.second, c.expected);
        if (c.expected != Tavo::eOk) {
            EXPECT_EQ(second, nullptr);
            EXPECT_EQ(KtDbSystemInternals::getImpObject(object)->state(), state);
            EXPECT_EQ(id.operator KtDbStub *()->readCount(), readers);
        } else {
            // A granted second open needs a close of its own. In "notify over read", for example,
            // one close ends the notify open, the next ends the read, and the object is then
            // closed.
            EXPECT_EQ(second->close(), Tavo::eOk);
        }
        EXPECT_EQ(object->close(), Tavo::eOk);
        EXPECT_FALSE(object->isReadEnabled());
    }
}

TEST_F(KtDbImpObjectTest, ReadersAreCountedUpTo255)
{
    const KtDbObjectId id = add();
    KtDbObject *object = nullptr;
    // Fills the count to its limit: 255 opens succeed, the 256th gets eAtMaxReaders and the count
    // stays at 255 and does not wrap to 0.
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    open(id, KtDb::kForRead, Tavo::eAtMaxReaders);
    EXPECT_EQ(id.operator KtDbStub *()->readCount(), 255);

    // 255 readers less 254 closes leaves one. The object is still readable, and isReallyClosing
    // reports that the next close ends the open state.
    for (int i = 0; i < 254; ++i)
        ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_TRUE(object->isReadEnabled());
    EXPECT_TRUE(object->isReallyClosing());
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_FALSE(object->isReadEnabled());
    EXPECT_EQ(id.operator KtDbStub *()->readCount(), 0);
}

TEST_F(KtDbImpObjectTest, UpgradeAndDowngrade)
{
    const KtDbObjectId id = add();
    KtDbObject *object = open(id, KtDb::kForRead, Tavo::eOk);
    open(id, KtDb::kForRead, Tavo::eOk);
    // An upgrade would pull the object from under the second reader, so it is refused and both
    // readers stay counted. After one of them closes, the same call succeeds.
    EXPECT_EQ(object->upgradeOpen(), Tavo::eHadMultipleReaders);
    EXPECT_EQ(id.operator KtDbStub *()->readCount(), 2);

    ASSERT_EQ(object->close(), Tavo::eOk);
    ASSERT_EQ(object->upgradeOpen(), Tavo::eOk);
    EXPECT_TRUE(object->isWriteEnabled());
    // The upgrade turns the remaining reader into the writer, so the count drops from 1 to 0. The
    // downgrade below turns it back and the count is 1 again; one close is then enough.
    EXPECT_EQ(id.operator KtDbStub *()->readCount(), 0);
    EXPECT_EQ(object->upgradeOpen(), Tavo::eWasOpenForWrite);

    ASSERT_EQ(object->downgradeOpen(), Tavo::eOk);
    EXPECT_FALSE(object->isWriteEnabled());
    EXPECT_TRUE(object->isReadEnabled());
    EXPECT_EQ(id.operator KtDbStub *()->readCount(), 1);
    EXPECT_EQ(object->downgradeOpen(), Tavo::eWasNotOpenForWrite);
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_FALSE(object->isReadEnabled());
}

TEST_F(KtDbImpObjectTest, NotifyOpenUpgradesToWriteAndBack)
{
    const KtDbObjectId id = add();
    KtDbObject *object = open(id, KtDb::kForNotify, Tavo::eOk);
    // Starts as true so that the false expected below must have been written by upgradeFromNotify.
    bool wasWritable = true;
    ASSERT_EQ(object->upgradeFromNotify(wasWritable), Tavo::eOk);
    EXPECT_FALSE(wasWritable);
    EXPECT_TRUE(object->isWriteEnabled());
    // The notify open survives underneath the write access. The flag filled in by the upgrade is
    // handed back to downgradeToNotify, which ends the write access and leaves the object open for
    // notify with no reader counted.
    EXPECT_TRUE(object->isNotifyEnabled());

    ASSERT_EQ(object->downgradeToNotify(wasWritable), Tavo::eOk);
    EXPECT_FALSE(object->isWriteEnabled());
    EXPECT_TRUE(object->isNotifyEnabled());
    EXPECT_EQ(id.operator KtDbStub *()->readCount(), 0);
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_FALSE(object->isReadEnabled());
    EXPECT_EQ(object->upgradeFromNotify(wasWritable), Tavo::eNotApplicable);
}

TEST_F(KtDbImpObjectTest, ErasedObjectsOpenOnlyWhenAskedFor)
{
    const KtDbObjectId id = add();
    id.operator KtDbStub *()->erasePermanently();
    KtDbObject *object = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eWasErased);
    EXPECT_EQ(object, nullptr);
    // The fourth argument asks for erased objects too. Without it the same open gives eWasErased
    // and leaves the pointer null.
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, true), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);

    // The erased bit of the stub named by the id counts, not that of the target.
    KtDbHandle handle;
    KtDbStub *redirected = table.allocStub(handle);
    const KtDbObjectId target = add();
    // Opening the redirected stub yields the object of the target, and its objectId is that of the
    // target, not the id used for the open.
    ASSERT_EQ(redirected->setRedirectedStub(target, false), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(object, redirected, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(object->objectId(), target);
    EXPECT_EQ(object->close(), Tavo::eOk);
    redirected->erasePermanently();
    EXPECT_EQ(ktdbOpenKtDbObject(object, redirected, KtDb::kForRead), Tavo::eWasErased);

    EXPECT_EQ(ktdbOpenKtDbObject(object, KtDbObjectId(), KtDb::kForRead), Tavo::eNullObjectId);
}

TEST_F(KtDbImpObjectTest, RefusedSubOpenLeavesTheOpenStateAsItWas)
{
    auto *object = new RefusingObject;
    const KtDbObjectId id = add(object);
    ASSERT_EQ(open(id, KtDb::kForRead, Tavo::eOk), object);
    // Set only after the read open has succeeded, so the refusals below hit an object that already
    // has one reader. Both modes would be granted over a read otherwise, which leaves subOpen as
    // the cause of the failure.
    object->imp()->refuse = true;
    const std::uint32_t state = object->imp()->state();
    for (KtDb::OpenMode mode : {KtDb::kForRead, KtDb::kForNotify}) {
        open(id, mode, Tavo::eOnLockedLayer);
        EXPECT_EQ(object->imp()->state(), state);
        EXPECT_EQ(id.operator KtDbStub *()->readCount(), 1);
    }
    object->imp()->refuse = false;
    EXPECT_EQ(object->close(), Tavo::eOk);
    object->imp()->refuse = true;
    // The same check from the closed state: a refused write open must not leave the object open.
    open(id, KtDb::kForWrite, Tavo::eOnLockedLayer);
    EXPECT_FALSE(object->isReadEnabled());
}

TEST_F(KtDbImpObjectTest, VisitForReadOpensAndClosesAsAReadOpenAndItsCloseDo)
{
    // The class descriptors used below exist only once the runtime class system is up and the
    // predefined classes are registered. Another test in the same process may have started the
    // system already, hence the check.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    ASSERT_NE(KtDbObject::desc(), nullptr);
    ASSERT_NE(KtDbObjectReactor::desc(), nullptr);

    struct Seen
    {
        int visits = 0;
        int readers = 0;
        bool readEnabled = false;
    };

    // Samples the state from inside the visit, the one moment when the read open made by
    // visitForRead can be seen. It captures nothing, so it converts to a plain function pointer
    // and gets its results out through the context.
    const auto visit = [](KtDbObject *object, void *context) {
        auto &seen = *static_cast<Seen *>(context);
        ++seen.visits;
        seen.readers = object->objectId().operator KtDbStub *()->readCount();
        seen.readEnabled = object->isReadEnabled() && !object->isWriteEnabled();
    };

    // Held open before (read, write, notify) or not at all; a reactor on the object hears none
    // of it, and the object is left as it was found.
    enum Held { kNone, kRead, kWrite, kNotify };

    struct Case
    {
        const char *name;
        Held held;
        Tavo::ErrorStatus expected;
        int readersSeen;
    };

    // readersSeen includes the visit itself: a closed object shows 1, and one already held by a
    // reader shows 2. For the write and notify rows the visitor does not run, so their 0 is not
    // compared.
    const std::vector<Case> cases{
            {"closed", kNone, Tavo::eOk, 1},
            {"read", kRead, Tavo::eOk, 2},
            {"write", kWrite, Tavo::eWasOpenForWrite, 0},
            {"notify", kNotify, Tavo::eWasOpenForNotify, 0},
    };
    for (const bool withReactor : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withReactor ? " with a reactor" : ""));
            const KtDbObjectId id = add();
            RecordingReactor reactor;
            KtDbObject *object = nullptr;
            if (withReactor) {
                // Attaching the reactor takes a write open whose close may notify it. The log is
                // therefore emptied afterwards, so that anything found in it later comes from the
                // visit.
                object = open(id, KtDb::kForWrite, Tavo::eOk);
                object->addReactor(&reactor);
                ASSERT_EQ(object->close(), Tavo::eOk);
                reactor.heard.clear();
            }
            // Indexed by Held, so the order must follow that enum: kRead is 1, kWrite 2 and
            // kNotify 3. Entry 0 only fills the place of kNone, which opens nothing.
            const KtDb::OpenMode modes[] = {KtDb::kForRead, KtDb::kForRead, KtDb::kForWrite,
                                            KtDb::kForNotify};
            object = c.held == kNone ? nullptr : open(id, modes[c.held], Tavo::eOk);
            KtDbStub *stub = id;
            // Taken from the stub because object is null in the closed case, while the state still
            // has to be compared.
            KtDbObject *held = stub->object();
            const std::uint32_t state = KtDbSystemInternals::getImpObject(held)->state();
            const int readers = stub->readCount();
            Seen seen;
            EXPECT_EQ(stub->visitForRead(KtDbObject::desc(), false, visit, &seen), c.expected);
            EXPECT_EQ(seen.visits, c.expected == Tavo::eOk ? 1 : 0);
            if (c.expected == Tavo::eOk) {
                EXPECT_EQ(seen.readers, c.readersSeen);
                EXPECT_TRUE(seen.readEnabled);
            }
            EXPECT_EQ(KtDbSystemInternals::getImpObject(held)->state(), state);
            EXPECT_EQ(stub->readCount(), readers);
            EXPECT_TRUE(reactor.heard.empty());

            // An object of another class is closed unseen.
            seen = Seen{};
            // The class is tested only where the open itself can succeed; for an object held for
            // write or notify the open state is reported instead.
            if (c.expected == Tavo::eOk)
                EXPECT_EQ(stub->visitForRead(KtDbObjectReactor::desc(), false, visit, &seen),
                          Tavo::eNotThatKindOfClass);
            EXPECT_EQ(seen.visits, 0);
            EXPECT_EQ(KtDbSystemInternals::getImpObject(held)->state(), state);
            EXPECT_EQ(stub->readCount(), readers);
            if (object)
                EXPECT_EQ(object->close(), Tavo::eOk);
            // The reactor ends with this iteration while the object lives until TearDown, so the
            // object must not keep the pointer. The call also runs in the rounds where no reactor
            // was added.
            held->removeReactor(&reactor);
        }
    }

    // A refused open leaves the object closed and unseen; an erased stub opens only when asked.
    auto *refusing = new RefusingObject;
    const KtDbObjectId refusingId = add(refusing);
    refusing->imp()->refuse = true;
    Seen seen;
    KtDbStub *stub = refusingId;
    const std::uint32_t state = refusing->imp()->state();
    // A null class sets no condition on the kind of object: the last visit below, also with null,
    // reaches the visitor.
    EXPECT_EQ(stub->visitForRead(nullptr, false, visit, &seen), Tavo::eOnLockedLayer);
    EXPECT_EQ(seen.visits, 0);
    EXPECT_EQ(refusing->imp()->state(), state);
    EXPECT_EQ(stub->readCount(), 0);
    refusing->imp()->refuse = false;
    // Only the mark on the stub changes; the object stays bound, which is why the visit that asks
    // for erased objects still finds it.
    stub->setBits(KtDbStub::kErased);
    EXPECT_EQ(stub->visitForRead(nullptr, false, visit, &seen), Tavo::eWasErased);
    EXPECT_EQ(stub->visitForRead(nullptr, true, visit, &seen), Tavo::eOk);
    EXPECT_EQ(seen.visits, 1);
    stub->clearBits(KtDbStub::kErased);
}

TEST_F(KtDbImpObjectTest, OpenAndCloseForReadIsTheReadOpenIgnoringLockedLayersAndItsClose)
{
    // Held open before (read, write) or not at all, refused, or erased: the status, the marks
    // the object's own open sees and the object left behind are those of openObject(kForRead,
    // openErased, ignoring locked layers) and its close.
    enum Held { kNone, kRead, kWrite };

    struct Case
    {
        const char *name;
        Held held;
        bool refuse;
        bool erased;
        Tavo::ErrorStatus expected;
    };

    // The write row fails because of the mode held and the refused row because of subOpen, so both
    // ways to fail are covered. The erased row expects eOk since openAndCloseForRead takes erased
    // stubs without being asked.
    const std::vector<Case> cases{
            {"closed", kNone, false, false, Tavo::eOk},
            {"read", kRead, false, false, Tavo::eOk},
            {"write", kWrite, false, false, Tavo::eWasOpenForWrite},
            {"refused", kNone, true, false, Tavo::eOnLockedLayer},
            {"erased", kNone, false, true, Tavo::eOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *object = new RefusingObject;
        const KtDbObjectId id = add(object);
        KtDbObject *holder =
                c.held == kNone
                        ? nullptr
                        : open(id, c.held == kRead ? KtDb::kForRead : KtDb::kForWrite, Tavo::eOk);
        KtDbStub *stub = id;
        if (c.erased)
            stub->setBits(KtDbStub::kErased);
        object->imp()->refuse = c.refuse;
        const std::uint32_t state = object->imp()->state();
        const int readers = stub->readCount();

        // Cleared because add and the holder's open have already passed through subOpen; the
        // values read after the call then belong to openAndCloseForRead alone.
        object->imp()->opens = 0;
        object->imp()->ignoringSeen = false;
        EXPECT_EQ(stub->openAndCloseForRead(), c.expected);
        const int opens = object->imp()->opens;
        const bool ignoring = object->imp()->ignoringSeen;
        EXPECT_EQ(object->imp()->state(), state);
        EXPECT_EQ(stub->readCount(), readers);

        // The general open and close, for comparison.
        object->imp()->opens = 0;
        object->imp()->ignoringSeen = false;
        KtDbObject *opened = nullptr;
        EXPECT_EQ(stub->openObject(opened, KtDb::kForRead, true, true, true), c.expected);
        if (opened != nullptr)
            EXPECT_EQ(opened->close(), Tavo::eOk);
        // Equal counts show that both paths consult the object's own subOpen equally often, so the
        // short path cannot skip a refusal that the general one would meet.
        EXPECT_EQ(object->imp()->opens, opens);
        EXPECT_EQ(object->imp()->ignoringSeen, ignoring);
        EXPECT_EQ(object->imp()->state(), state);
        EXPECT_EQ(stub->readCount(), readers);
        // An object held for write is turned down for its mode, so no sight of the mark is
        // demanded in that row.
        if (c.expected != Tavo::eWasOpenForWrite)
            EXPECT_TRUE(ignoring);

        // Undone before the holder closes and before the next row, so each row ends with an object
        // that opens and closes normally.
        object->imp()->refuse = false;
        stub->clearBits(KtDbStub::kErased);
        if (holder != nullptr)
            EXPECT_EQ(holder->close(), Tavo::eOk);
    }
}

TEST_F(KtDbImpObjectTest, WriteOpenNotifiesOnceAndCloses)
{
    const KtDbObjectId id = add();
    RecordingReactor reactor;
    KtDbObject *object = open(id, KtDb::kForWrite, Tavo::eOk);
    object->addReactor(&reactor);
    // Adding the same reactor twice keeps one entry; with two, each notification would be heard
    // twice.
    object->addReactor(&reactor);
    ASSERT_NE(object->reactors(), nullptr);
    EXPECT_EQ(object->reactors()->length(), 1);
    // This is the first write access of the open and triggers openedForModify. The second call
    // adds nothing, so the reactor hears it once, with modified and objectClosed following at the
    // close.
    object->assertWriteEnabled();
    object->assertWriteEnabled();
    EXPECT_TRUE(object->isModified());
    EXPECT_TRUE(id.operator KtDbStub *()->isSet(KtDbStub::kModified | KtDbStub::kHasReactors));
    ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(reactor.heard,
              (std::vector<std::string>{"openedForModify", "modified", "objectClosed"}));
    // The object has no owner yet, so its database hears of the modification but of neither an
    // append nor a change at the close.
    EXPECT_EQ(services.events, (std::vector<std::string>{"openedForModify"}));

    // An owned object also tells its database at the close; a read close tells no one.
    reactor.heard.clear();
    services.events.clear();
    object = open(id, KtDb::kForWrite, Tavo::eOk);
    // Any owner that is not null will do here, so the object's own id serves. It makes this the
    // first close with an owner, and the database gets "appended" ahead of "modified".
    object->setOwnerId(id);
    object->assertWriteEnabled();
    ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(services.events,
              (std::vector<std::string>{"openedForModify", "appended", "modified"}));
    reactor.heard.clear();
    ASSERT_EQ(open(id, KtDb::kForRead, Tavo::eOk)->close(), Tavo::eOk);
    EXPECT_TRUE(reactor.heard.empty());

    // With notifications switched off in the database, the close of a write open reaches no
    // reactor either.
    services.enabled = false;
    ASSERT_EQ(open(id, KtDb::kForWrite, Tavo::eOk)->close(), Tavo::eOk);
    EXPECT_TRUE(reactor.heard.empty());

    // For an object with an id, removing the last reactor drops the list and clears the stub's
    // kHasReactors bit. It also has to happen here because the reactor is a local that ends before
    // TearDown deletes the object.
    object->removeReactor(&reactor);
    EXPECT_EQ(object->reactors(), nullptr);
    EXPECT_FALSE(id.operator KtDbStub *()->isSet(KtDbStub::kHasReactors));
}

TEST_F(KtDbImpObjectTest, PersistentReactorsHearWhileOpenForNotify)
{
    auto *listener = new ListeningObject;
    const KtDbObjectId listenerId = add(listener);
    const KtDbObjectId id = add();
    KtDbObject *object = open(id, KtDb::kForWrite, Tavo::eOk);
    // With no list at all the removal reports eNullIterator. Once a list exists, removing an id
    // that is not in it gives eOk and changes nothing, as the call with the object's own id shows
    // below.
    EXPECT_EQ(object->removePersistentReactor(listenerId), Tavo::eNullIterator);
    object->addPersistentReactor(listenerId);
    object->addPersistentReactor(listenerId);
    ASSERT_NE(object->reactors(), nullptr);
    EXPECT_EQ(object->reactors()->length(), 1);
    EXPECT_EQ(object->removePersistentReactor(id), Tavo::eOk); // not in the list
    EXPECT_TRUE(object->hasPersistentReactor(listenerId));
    ASSERT_EQ(object->close(), Tavo::eOk);
    // The first write access of the open came before the reactor was there.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"modified", "objectClosed"}));
    // Each notification opens the listener for notify and closes it again, so it must be found
    // closed here.
    EXPECT_FALSE(listener->isReadEnabled());

    listener->heard.clear();
    // Raises a notification directly, without any open. It takes one member pointer for each class
    // of receiver, and the listener is passed along merely as the sub-object argument.
    KtDbSystemInternals::getImpObject(object)->notifyReactors(
            &KtDbObjectReactor::subObjModified, &KtDbObject::subObjModified, listener);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"subObjModified"}));

    // A reactor object deleted for good is dropped at the next notification.
    objects.erase(std::find(objects.begin(), objects.end(), listener));
    delete listener;
    object = open(id, KtDb::kForWrite, Tavo::eOk);
    // The write access sends openedForModify, and on that pass the id whose object is gone is
    // taken off the list. Opening alone would not be enough to show this.
    object->assertWriteEnabled();
    EXPECT_FALSE(object->hasPersistentReactor(listenerId));
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbImpObjectTest, LockViolationRefusesWriteOnly)
{
    const KtDbObjectId id = add();
    // The fake's answer is read at each open, so the same closed object is refused for write and
    // granted for read.
    services.lockViolation = true;
    open(id, KtDb::kForWrite, Tavo::eLockViolation);
    KtDbObject *object = open(id, KtDb::kForRead, Tavo::eOk);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbImpObjectTest, OpenStateChecksAndTheSaveFormat)
{
    KtDbObject loose;
    // Set before the loose object is asked, to show that its 0 comes from having no database to
    // ask and not from the default of the field.
    services.saveType = 2;
    EXPECT_EQ(KtDbSystemInternals::getImpObject(&loose)->curSaveFileTypeFormat(), 0);
    const KtDbObjectId id = add();
    KtDbObject *object = open(id, KtDb::kForRead, Tavo::eOk);
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    EXPECT_EQ(imp->curSaveFileTypeFormat(), 2);
    // A plain read open does not pass this check; it passes while the notifying mark is set. The
    // write check below fails because the object is open for read only, whereas
    // _lockStateInWriteMode follows the database's lock answer and not the open mode.
    EXPECT_EQ(imp->_openReadChackState(), Tavo::eInvalidOpenState);
    imp->setIsNotifying(true);
    EXPECT_EQ(imp->_openReadChackState(), Tavo::eOk);
    imp->setIsNotifying(false);
    EXPECT_EQ(imp->_openWriteChackState(), Tavo::eInvalidOpenState);
    EXPECT_EQ(imp->_lockStateInWriteMode(), Tavo::eOk);
    services.lockViolation = true;
    EXPECT_EQ(imp->_lockStateInWriteMode(), Tavo::eLockViolation);
    services.lockViolation = false;
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST(KtDbSystemInternals, ImplementationsAreHandedOutAndReplaced)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    KtDbIdMapping mapping;
    // The test does not delete this implementation or filerImp after handing it over, unlike made
    // below, which belongs to the caller and is deleted here.
    auto *mappingImp = new KtDbImpIdMapping;
    KtDbSystemInternals::setImpIdMapping(&mapping, mappingImp);
    EXPECT_EQ(KtDbSystemInternals::getImpIdMapping(&mapping), mappingImp);
    // A null owner must be tolerated by the setters, and the getters answer null for it.
    KtDbSystemInternals::setImpIdMapping(nullptr, nullptr);

    KtDbDeepCloneFiler filer;
    EXPECT_NE(KtDbSystemInternals::getImpCloneFiler(&filer), nullptr);
    auto *filerImp = new KtDbImpDeepCloneFiler;
    KtDbSystemInternals::setImpCloneFiler(&filer, filerImp);
    EXPECT_EQ(KtDbSystemInternals::getImpCloneFiler(&filer), filerImp);
    EXPECT_EQ(KtDbSystemInternals::getImpCloneFiler(nullptr), nullptr);
    KtDbSystemInternals::setImpCloneFiler(nullptr, nullptr);

    KtDbAnnotationScale scale;
    KtDbImpAnnotationScale *scaleImp = KtDbSystemInternals::getImpAnnotationScale(&scale);
    ASSERT_NE(scaleImp, nullptr);
    // Set through the public object and read from its implementation, which shows that
    // getImpAnnotationScale returns the one in use and not a copy.
    scale.setName(KtString(L"1:2"));
    EXPECT_EQ(scaleImp->m_name.compare(L"1:2"), 0);
    EXPECT_EQ(KtDbSystemInternals::getImpAnnotationScale(nullptr), nullptr);
    // The class passed in decides the result: the annotation scale class yields a new
    // implementation with 1.0 paper units, while KtDbObject, which has no such implementation,
    // yields null.
    KtDbImpAnnotationScale *made =
            KtDbSystemInternals::createAnnotationScaleImp(KtDbAnnotationScale::desc(), &scale);
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->m_paperUnits, 1.0);
    delete made;
    EXPECT_EQ(KtDbSystemInternals::createAnnotationScaleImp(KtDbObject::desc(), &scale), nullptr);
}

TEST_F(KtDbImpObjectTest, CancelNeedsAnUndoRecorder)
{
    const KtDbObjectId id = add();
    KtDbObject *object = open(id, KtDb::kForWrite, Tavo::eOk);
    const std::uint32_t state = KtDbSystemInternals::getImpObject(object)->state();
    // A failed cancel must not close the object or alter its state word, so the ordinary close
    // afterwards still succeeds.
    EXPECT_EQ(object->cancel(), Tavo::eNoDatabase);
    EXPECT_EQ(KtDbSystemInternals::getImpObject(object)->state(), state);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbImpObjectTest, RedirectingAStubSaysGoodbyeAndDeletesItsObject)
{
    RecordingReactor reactor;
    // Bound by hand and not through add, because the redirection deletes this object; had it been
    // entered in the objects vector, TearDown would delete it a second time.
    auto *object = new KtDbObject;
    KtDbHandle handle;
    KtDbStub *stub = table.allocStub(handle);
    ASSERT_TRUE(stub->bindObject(object, false));
    ASSERT_EQ(object->close(), Tavo::eOk);
    object->addReactor(&reactor);
    auto *listener = new ListeningObject;
    const KtDbObjectId listenerId = add(listener);
    ASSERT_EQ(open(stub, KtDb::kForWrite, Tavo::eOk), object);
    object->addPersistentReactor(listenerId);
    ASSERT_EQ(object->close(), Tavo::eOk);
    // Setting up the persistent reactor and closing the write open already caused notifications.
    // Both logs are emptied so that only the redirection is heard.
    reactor.heard.clear();
    listener->heard.clear();
    const KtDbObjectId target = add();

    ASSERT_EQ(stub->setRedirectedStub(target, false), Tavo::eOk);
    EXPECT_EQ(reactor.heard, (std::vector<std::string>{"goodbye"}));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"goodbye"}));
    // Three objects were bound and the redirected one has been taken off the count, 3 - 1 = 2.
    EXPECT_EQ(services.instances, 2); // the listener and the target
    EXPECT_EQ(stub->resolved(), static_cast<KtDbStub *>(target));
    // A stub cannot be redirected to itself; that would leave nothing to resolve to.
    EXPECT_EQ(stub->setRedirectedStub(stub, false), Tavo::eNotApplicable);
}

TEST_F(KtDbImpObjectTest, BindingNeedsTheDatabaseClassDictionary)
{
    // Binding registers the object with the database's class instances, so without services it
    // fails and the object keeps a null id. The object can therefore live on the stack here.
    KtDbImpObject::setDatabaseServices(nullptr);
    KtDbObject object;
    KtDbHandle handle;
    KtDbStub *stub = table.allocStub(handle);
    EXPECT_FALSE(stub->bindObject(&object, false));
    EXPECT_TRUE(object.objectId().isNull());

    KtDbHandleTable noDatabase(nullptr);
    // The services are back, so the second failure is due to the table's null database alone.
    KtDbImpObject::setDatabaseServices(&services);
    EXPECT_FALSE(noDatabase.allocStub(handle)->bindObject(&object, false));
}

TEST(KtDbImpObject, SaveVersionOverrideIsClearedByFalse)
{
    KtDbObject object;
    object.setHasSaveVersionOverride(true);
    EXPECT_TRUE(object.hasSaveVersionOverride());
    object.setHasSaveVersionOverride(false);
    EXPECT_FALSE(object.hasSaveVersionOverride());
}

// The optional members share one block in presence-bit order; any of them may come and go
// without disturbing the others.
TEST(KtDbImpObject, OptionalMembersComeAndGoIndependently)
{
    KtDbObject object;
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(&object);
    EXPECT_FALSE(imp->elasticData().hasBlock());

    KtDbHandleTable table(nullptr);
    KtDbHandle handle;
    // Only an id is needed, and the stub is never bound or opened, so a table without a database
    // is enough.
    const KtDbObjectId dictionary = table.allocStub(handle);
    RecordingReactor reactor;
    imp->setXDictionaryId(dictionary);
    object.addReactor(&reactor);
    EXPECT_EQ(imp->presenceBits(), KtDbImpObject::kHasReactors | KtDbImpObject::kHasXDictionary);
    // Two members are present at 8 bytes each, 2 * 8 = 16. Dropping the reactors leaves 8, and
    // dropping the dictionary leaves 0.
    EXPECT_EQ(imp->elasticData().length(), 16);
    EXPECT_EQ(imp->getXDictionaryId(), dictionary);
    // 5 is binary 101, two bits set, and its entry equals the length of a block with two members.
    EXPECT_EQ(KtDbImpObject::smEDataOffsetTable[5], 16);

    object.removeReactor(&reactor); // without id the empty list stays
    ASSERT_NE(imp->getReactors(), nullptr);
    imp->setReactors(nullptr);
    EXPECT_EQ(imp->presenceBits(), KtDbImpObject::kHasXDictionary);
    EXPECT_EQ(imp->getXDictionaryId(), dictionary);
    EXPECT_EQ(imp->elasticData().length(), 8);

    imp->setXDictionaryId(KtDbObjectId());
    EXPECT_EQ(imp->presenceBits(), 0);
    // Removing the last member empties the block but does not give it up, so hasBlock stays true
    // where a fresh object reported false.
    EXPECT_TRUE(imp->elasticData().hasBlock());
    EXPECT_EQ(imp->elasticData().length(), 0);
    EXPECT_TRUE(imp->getXDictionaryId().isNull());
}

// Implementations of a given whole size, filled with a mark so that overlapping units show.
template <std::size_t Bytes> class SizedImp : public KtDbImpObject
{
public:
    // Marks only the bytes behind the base part, leaving the base members intact. If another unit
    // overlapped this one, its constructor would overwrite part of the mark and holds would find
    // it.
    explicit SizedImp(unsigned char mark) : KtDbImpObject(nullptr)
    {
        std::memset(m_fill, mark, sizeof(m_fill));
    }

    bool holds(unsigned char mark) const
    {
        for (unsigned char byte : m_fill)
            if (byte != mark)
                return false;
        return true;
    }

private:
    // Brings the whole object to Bytes, which must therefore be larger than sizeof(KtDbImpObject).
    unsigned char m_fill[Bytes - sizeof(KtDbImpObject)];
};

// Checks the allocator in two ways: by content, as each object must still hold its own mark after
// its neighbours were freed and replaced, and by address, as no two live objects may share one.
// The mark is the index cut to a byte, so objects 0 and 256 carry the same one; the address check
// does not depend on it.
template <class Imp> void checkImpUnits(int count)
{
    std::vector<KtDbImpObject *> made;
    for (int i = 0; i < count; ++i)
        made.push_back(new Imp(static_cast<unsigned char>(i)));
    // Every second one goes, and new ones take the freed units.
    for (int i = 0; i < count; i += 2) {
        delete made[i];
        made[i] = new Imp(static_cast<unsigned char>(i));
    }
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(static_cast<Imp *>(made[i])->holds(static_cast<unsigned char>(i))) << i;
    std::vector<KtDbImpObject *> sorted = made;
    std::sort(sorted.begin(), sorted.end());
    // Sorting puts equal addresses side by side, so a single pass finds a unit handed out twice.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (KtDbImpObject *imp : made)
        delete imp;
}

TEST(KtDbImpObjectAllocation, LargeImplementationsGetUnitsOfTheirOwn)
{
    // 352 and 496 bytes come from the chunks (several of them for 3000), 520 from the heap.
    checkImpUnits<SizedImp<352>>(3000);
    checkImpUnits<SizedImp<496>>(300);
    checkImpUnits<SizedImp<520>>(50);
    // After every unit went back, and all chunks but one with them, the units serve again.
    checkImpUnits<SizedImp<352>>(3000);
    // The range checks need the heap's address range, so they are skipped when no start address is
    // set. Where it is set, the 352-byte object must lie inside the range and the 520-byte one
    // outside it.
    if (PvHeapConfigurator::pStartAddress != nullptr) {
        std::unique_ptr<KtDbImpObject> pooled(new SizedImp<352>(1));
        std::unique_ptr<KtDbImpObject> large(new SizedImp<520>(1));
        EXPECT_TRUE(PvGlobalHeap::inRange(pooled.get()));
        EXPECT_FALSE(PvGlobalHeap::inRange(large.get()));
    }
}

} // namespace
