/*
 * Tests how a database object records, announces and commits its changes: first close, erase and
 * un-erase, handing its id to another object, swapping ids, translating references and redirecting
 * a stub. Fake services answer for the database, and their undo controller keeps the committed
 * records as bytes for the tests to inspect. A typical test binds an object to a stub of a handle
 * table, closes it once so that it no longer counts as new, and opens it for write. Changes then
 * gather in the object's own recorder and reach the controller at close. The last two tests work
 * on the undo filer directly, without the fixture.
 */
#include "KtDbDwgUndoFiler.h"
#include "KtDbHandleTable.h"
#include "KtDbIdMapping.h"
#include "KtDbImpIdMapping.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbObjectReactor.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "PvDbNoUndoController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Handle tables store only these addresses as their databases; the fake services answer.
int g_eraseDbA;
int g_eraseDbB;

// The result serves only as an identity to compare. There is no database behind it, so it must not
// be dereferenced.
KtDbDatabase *eraseDb(int &slot)
{
    return reinterpret_cast<KtDbDatabase *>(&slot);
}

// Keeps each committed object record as the bytes the recorder handed over.
class EraseUndoController : public PvDbNoUndoController
{
public:
    // Starts an empty entry in commits and lends out the shared buffer, which endDbUndoCommit then
    // copies into that entry. The two calls must come in pairs, because the end call writes to the
    // last entry and there is none before the first begin.
    KtDbMemoryBlockBuffer *beginDbUndoCommit(const KtDbDwgUndoFiler *) override
    {
        commits.emplace_back();
        return &buffer;
    }

    void endDbUndoCommit() override
    {
        commits.back().assign(buffer.data(), buffer.data() + buffer.length());
        // The buffer is reused for the next commit. Without the rewind, the next record would be
        // stored behind the bytes of this one.
        buffer.rewind();
    }

    KtDbDwgUndoFiler *createDbUndoFiler(KtDbStub *stub, unsigned short opCode) override
    {
        // The count shows whether a recorder was made at all, which an empty commit list alone
        // would not tell.
        ++recordersMade;
        return new KtDbDwgUndoFiler(stub, opCode);
    }

    bool isUndoRecording() const override { return recording; }

    void stopUndoRecording() override { recording = false; }

    void enableUndoRecording() override { recording = true; }

    KtDbMemoryBlockBuffer *currentUndoBuffer() override { return &buffer; }

    bool undoRecording() const override { return recording; }

    KtDbMemoryBlockBuffer buffer;
    std::vector<std::vector<unsigned char>> commits;
    int recordersMade = 0;
    bool recording = true;
};

// Stands in for the database. The methods ignore the database pointer they are given, so one set
// of answers serves the objects of both handle tables. Tests steer it through depth, quiet and
// controller.recording, and read events and openedForModify afterwards.
struct EraseDbServices : KtDbObjectDatabaseServices
{
    bool isLockViolation(KtDbDatabase *) override { return false; }

    bool notificationsEnabled(KtDbDatabase *) override { return true; }

    bool isRollingBack(KtDbDatabase *) override { return false; }

    bool isReadingFromFile(KtDbDatabase *) override { return false; }

    bool isReadingDxf(KtDbDatabase *) override { return false; }

    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}

    void objectOpenedForModify(KtDbDatabase *, const KtDbObject *) override { ++openedForModify; }

    void objectAppended(KtDbDatabase *, const KtDbObject *) override {}

    void objectModified(KtDbDatabase *, const KtDbObject *) override {}

    void objectErased(KtDbDatabase *, const KtDbObject *, bool erased) override
    {
        // Events are kept in the order they arrive, so a test can check both that a notice came
        // and that none did.
        events.push_back(erased ? "objectErased" : "objectUnerased");
    }

    KtDbUndoController *undoController(KtDbDatabase *) override { return &controller; }

    int transactionDepth(KtDbDatabase *) override { return depth; }

    bool isQuiet(KtDbDatabase *) override { return quiet; }

    EraseUndoController controller;
    std::vector<std::string> events;
    int openedForModify = 0;
    // Number of open transactions the objects are told about; 0 means that no transaction is
    // running.
    int depth = 0;
    // Whether the database says that nothing hears or records its objects' events.
    bool quiet = false;
};

struct EraseReactor : KtDbObjectReactor
{
    void erased(const KtDbObject *, bool erasing) override
    {
        heard.push_back(erasing ? "erased" : "unerased");
    }

    std::vector<std::string> heard;
};

class EntityLikeImp : public KtDbImpObject
{
public:
    // The entity bit alone makes the implementation treat the object as an entity, so no real
    // entity class is needed for these tests.
    explicit EntityLikeImp(KtDbObject *facade) : KtDbImpObject(facade) { setStateBits(kIsEntity); }
};

// An object that lives inside a transaction.
class ResidentImp : public KtDbImpObject
{
public:
    using KtDbImpObject::KtDbImpObject;

    void makeResident() { setStateBits(kTransactionResident); }
};

class ResidentObject : public KtDbObject
{
public:
    // The typed null selects the base constructor that takes an internals pointer. The body then
    // installs a ResidentImp, and makeResident depends on that when it casts the implementation
    // object back.
    ResidentObject() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
    {
        KtDbSystemInternals::setImpObject(this, new ResidentImp(this));
    }

    // The bit is set on request and not in the constructor, so the object can first be bound,
    // closed and reopened like an ordinary one.
    void makeResident()
    {
        static_cast<ResidentImp *>(KtDbSystemInternals::getImpObject(this))->makeResident();
    }
};

class EntityLikeObject : public KtDbObject
{
public:
    EntityLikeObject() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
    {
        KtDbSystemInternals::setImpObject(this, new EntityLikeImp(this));
    }
};

using Bytes = std::vector<unsigned char>;

// Returns a copy of the bytes the object has recorded but not yet committed, or nothing when it
// has no recorder. Because it is a copy, a test can hold it and compare it with what is recorded
// or committed later. The cast is valid because the fake controller makes only KtDbDwgUndoFiler
// recorders.
Bytes recorded(KtDbObject *object)
{
    auto *recorder = static_cast<KtDbDwgUndoFiler *>(object->undoFiler());
    if (!recorder)
        return {};
    const KtDbMemoryBlockBuffer &block = recorder->buffer();
    return Bytes(block.data(), block.data() + block.length());
}

class KtDbImpObjectEraseTest : public ::testing::Test
{
protected:
    // The services are one static setting shared by all objects, so the former ones are kept and
    // put back in TearDown.
    void SetUp() override { former = KtDbImpObject::setDatabaseServices(&services); }

    void TearDown() override
    {
        for (KtDbObject *object : objects) {
            // The handle table outlives this loop, so a stub that still has an object must drop it
            // before the object is deleted. An object without an id, such as one that was handed
            // over or redirected, is simply deleted.
            if (KtDbStub *stub = object->objectId())
                stub->unbindObject();
            delete object;
        }
        // Restored only after the loop, so that the objects are unbound and deleted while the fake
        // services still answer.
        KtDbImpObject::setDatabaseServices(former);
    }

    // An ordinary database object: bound and closed once (its append committed and dropped).
    KtDbObjectId add(KtDbObject *object = nullptr, KtDbHandleTable *in = nullptr)
    {
        if (!object)
            object = new KtDbObject;
        // From here on the fixture owns the object, and TearDown deletes it even if the test stops
        // early.
        objects.push_back(object);
        KtDbHandle handle;
        KtDbStub *stub = (in ? in : &table)->allocStub(handle);
        EXPECT_TRUE(stub->bindObject(object, false));
        EXPECT_EQ(object->close(), Tavo::eOk);
        // The first close commits an append record, which would otherwise be counted by the test.
        // This also wipes whatever a test has gathered so far, so all objects should be added
        // before the changes under test. The openedForModify counter is not reset here.
        services.controller.commits.clear();
        services.controller.recordersMade = 0;
        services.events.clear();
        return stub;
    }

    // The last argument lets an erased object be opened too, which a test needs when it takes back
    // an erase in a later open.
    static KtDbObject *openForWrite(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite, true), Tavo::eOk);
        return object;
    }

    EraseDbServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    // Declared after services and therefore destroyed before them.
    KtDbHandleTable table{eraseDb(g_eraseDbA)};
    std::vector<KtDbObject *> objects;
};

TEST_F(KtDbImpObjectEraseTest, FirstCloseOfANewObjectRecordsItsAppend)
{
    auto *object = new KtDbObject;
    objects.push_back(object);
    KtDbHandle handle;
    KtDbStub *stub = table.allocStub(handle);
    ASSERT_TRUE(stub->bindObject(object, false));
    object->assertWriteEnabled();
    // A new object has no earlier state to go back to, so asking for write access makes no
    // recorder. Its append is recorded only by the close below.
    EXPECT_EQ(object->undoFiler(), nullptr) << "a new object records no change";
    EXPECT_EQ(object->close(), Tavo::eOk);
    ASSERT_EQ(services.controller.commits.size(), 1u);
    // The code 0x8005 is stored low byte first as 05 80. The four bytes after it are the trailer,
    // which gives the offset where the record begins, here 0.
    EXPECT_EQ(services.controller.commits[0], (Bytes{0x05, 0x80, 0, 0, 0, 0}));
    EXPECT_EQ(object->undoFiler(), nullptr);
}

// The first close of a new object of the library's own classes records, tells and leaves what
// close() does, whether the database records undo or is quiet, and whether the object has its
// own reactor.
TEST_F(KtDbImpObjectEraseTest, AnOwnClassFirstCloseRecordsAndLeavesWhatTheCloseDoes)
{
    struct OpenReactor : KtDbObjectReactor
    {
        void openedForModify(const KtDbObject *) override { heard.push_back("openedForModify"); }

        void objectClosed(KtDbObjectId) override { heard.push_back("closed"); }

        std::vector<std::string> heard;
    };

    // Everything a close can leave behind that the two ways of closing are compared on.
    struct After
    {
        std::vector<std::vector<unsigned char>> commits;
        int recordersMade = 0, openedForModify = 0;
        std::vector<std::string> heard;
        std::uint32_t state = 0, stub = 0;
    };

    for (const bool recording : {true, false})
        for (const bool objectHears : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "recording " << recording << ", object hears " << objectHears);
            services.controller.recording = recording;
            // Quiet is the opposite of recording, so the loop covers a database that records and
            // is heard, and one that does neither.
            services.quiet = !recording;
            // Indexed by ownClass: entry 0 holds the result of close(), entry 1 that of
            // closeOwnClass().
            After after[2];
            for (const bool ownClass : {false, true}) {
                services.controller.commits.clear();
                services.controller.recordersMade = 0;
                services.openedForModify = 0;
                OpenReactor own;
                // Every round needs an object of its own, since an object has only one first
                // close.
                auto *object = new EntityLikeObject;
                objects.push_back(object);
                KtDbHandle handle;
                KtDbStub *stub = table.allocStub(handle);
                ASSERT_TRUE(stub->bindObject(object, false));
                if (objectHears)
                    object->addReactor(&own);
                KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
                EXPECT_EQ(ownClass ? imp->closeOwnClass() : object->close(), Tavo::eOk);
                After &result = after[ownClass];
                result.commits = services.controller.commits;
                result.recordersMade = services.controller.recordersMade;
                result.openedForModify = services.openedForModify;
                result.heard = own.heard;
                result.state = imp->state();
                // The read count bits are masked out, so only the remaining state bits of the stub
                // are compared.
                result.stub = stub->state() & ~KtDbStub::kReadCountMask;
                // The reactor is local to this round while the object lives until TearDown, so it
                // must be taken off before it goes out of scope.
                if (objectHears)
                    object->removeReactor(&own);
            }
            EXPECT_EQ(after[1].commits, after[0].commits);
            EXPECT_EQ(after[1].recordersMade, after[0].recordersMade);
            EXPECT_EQ(after[1].openedForModify, after[0].openedForModify);
            EXPECT_EQ(after[1].heard, after[0].heard);
            EXPECT_EQ(after[1].state, after[0].state);
            EXPECT_EQ(after[1].stub, after[0].stub);
            // Equal results would also come from two closes that both do nothing. This makes sure
            // that records were committed when recording was on, and none when it was off.
            EXPECT_EQ(after[0].commits.empty(), !recording);
        }
    services.controller.recording = true;
    services.quiet = false;
}

TEST_F(KtDbImpObjectEraseTest, FullStateIsRecordedOncePerOpen)
{
    KtDbObject *object = openForWrite(add());
    // The first call writes the full state and the second adds nothing, because the state is
    // already held for this open. The third asks for a partial record, so only the two-byte head
    // 0x8004 is appended.
    object->assertWriteEnabled(true, true);
    object->assertWriteEnabled(true, true);
    object->assertWriteEnabled(false, true);
    // One full state (the common fields), then the head of a partial record.
    const Bytes state = recorded(object);
    ASSERT_GE(state.size(), 6u);
    EXPECT_EQ((Bytes{state[0], state[1]}), (Bytes{0x03, 0x80}));
    EXPECT_EQ((Bytes{state[state.size() - 2], state.back()}), (Bytes{0x04, 0x80}));
    EXPECT_EQ(services.controller.recordersMade, 1);
    EXPECT_EQ(object->close(), Tavo::eOk);
    ASSERT_EQ(services.controller.commits.size(), 1u);
    // The commit closes the record with the offset of the partial record's head.
    Bytes committed = state;
    // The trailer is four bytes, low byte first, but only the lowest is filled in here. That holds
    // while the head starts below offset 256: a state of 20 bytes gives head 18 and the trailer
    // 18, 0, 0, 0.
    const auto head = static_cast<unsigned char>(state.size() - 2);
    committed.insert(committed.end(), {head, 0, 0, 0});
    EXPECT_EQ(services.controller.commits[0], committed);
}

TEST_F(KtDbImpObjectEraseTest, TransactionLevelsLearnWhereTheirRecordsBegin)
{
    auto *object = new ResidentObject;
    const KtDbObjectId id = add(object);
    ASSERT_EQ(openForWrite(id), object);
    object->makeResident();
    // With two transactions open, the recorder must note an offset for each level. The top one is
    // 0 because nothing was recorded before the partial head.
    services.depth = 2;
    object->assertWriteEnabled(false, true);
    auto *recorder = static_cast<KtDbDwgUndoFiler *>(object->undoFiler());
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->getNumOfTransactionOffsets(), 2);
    EXPECT_EQ(recorder->getTopTransactionOffset(), 0);
    EXPECT_EQ(recorded(object), (Bytes{0x04, 0x80}));

    KtDbObject replacement;
    // An object living inside a transaction cannot give its id away. The refusal leaves the id in
    // place, so the replacement on the stack never becomes bound to a stub.
    EXPECT_EQ(object->handOverTo(&replacement), Tavo::eInvalidContext);
    EXPECT_EQ(object->objectId(), id);
}

TEST_F(KtDbImpObjectEraseTest, SecondEraseAnswersOkAndRecordsNothing)
{
    const KtDbObjectId id = add();
    EraseReactor reactor;
    KtDbObject *object = openForWrite(id);
    object->addReactor(&reactor);
    EXPECT_EQ(object->erase(true), Tavo::eOk);
    const Bytes once = recorded(object);
    EXPECT_EQ(once, (Bytes{0x07, 0x80}));
    // The object is already erased, so the call succeeds without a second record, and the recorded
    // bytes stay at the single code 0x8007.
    EXPECT_EQ(object->erase(true), Tavo::eOk);
    EXPECT_EQ(recorded(object), once);
    EXPECT_TRUE(object->isErased());
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(reactor.heard, (std::vector<std::string>{"erased"}));
    ASSERT_EQ(services.controller.commits.size(), 1u);
    EXPECT_EQ(services.controller.commits[0], (Bytes{0x07, 0x80, 0, 0, 0, 0}));
    // The reactor is a local variable and the object outlives it, so it is removed before the test
    // returns.
    object->removeReactor(&reactor);
}

TEST_F(KtDbImpObjectEraseTest, EraseThenUneraseInOneOpenIsNoErasedNotice)
{
    const KtDbObjectId id = add();
    EraseReactor reactor;
    KtDbObject *object = openForWrite(id);
    object->addReactor(&reactor);
    EXPECT_EQ(object->erase(true), Tavo::eOk);
    EXPECT_EQ(object->erase(false), Tavo::eOk);
    EXPECT_FALSE(object->isEraseStatusToggled());
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_FALSE(id.isErased());
    // Notices follow the net change of the whole open and are sent at close. The erase was undone
    // before that, so neither the reactor nor the database hears anything.
    EXPECT_TRUE(reactor.heard.empty());
    EXPECT_TRUE(services.events.empty());
    // Both records stand, chained by their trailers.
    ASSERT_EQ(services.controller.commits.size(), 1u);
    // The erase record takes bytes 0 to 5: the code 0x8007 and trailer 0. The un-erase record
    // begins at 6, so its trailer is 6. Read from the end, the last four bytes lead to offset 6,
    // and the four bytes before that offset lead to 0, the start of the first record.
    EXPECT_EQ(services.controller.commits[0],
              (Bytes{0x07, 0x80, 0, 0, 0, 0, 0x08, 0x80, 6, 0, 0, 0}));
    object->removeReactor(&reactor);
}

TEST_F(KtDbImpObjectEraseTest, UneraseInALaterOpenIsNoErasedNotice)
{
    const KtDbObjectId id = add();
    EraseReactor reactor;
    KtDbObject *object = openForWrite(id);
    object->addReactor(&reactor);
    EXPECT_EQ(object->erase(true), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
    // The erase was committed and announced by the close above, so this open starts from an erased
    // object.
    ASSERT_EQ(openForWrite(id), object);
    EXPECT_EQ(object->erase(false), Tavo::eOk);
    EXPECT_FALSE(object->isEraseStatusToggled());
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_FALSE(id.isErased());
    // The list still holds only the notice from the first open. The un-erase added none, although
    // the object did change from erased to present.
    EXPECT_EQ(reactor.heard, (std::vector<std::string>{"erased"}));
    object->removeReactor(&reactor);
}

TEST_F(KtDbImpObjectEraseTest, AnEntityTakenForWriteHasItsGraphicsChanged)
{
    // A new object, still open from its creation, takes a shorter way that must mark the same.
    const struct
    {
        const char *name;
        bool entity;
        bool fresh;
        bool recording;
        bool recordModified;
        // The expected result: true only where entity, recording and recordModified are all true,
        // whether the object is fresh or not.
        bool graphics;
    } cases[] = {
            {"entity", true, false, true, true, true},
            {"undo recording off", true, false, false, true, false},
            {"not recorded as modified", true, false, true, false, false},
            {"not an entity", false, false, true, true, false},
            {"new entity", true, true, true, true, true},
            {"new entity, undo recording off", true, true, false, true, false},
            {"new entity not recorded as modified", true, true, true, false, false},
            {"new object", false, true, true, true, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbObject *object = c.entity ? new EntityLikeObject : new KtDbObject;
        KtDbObjectId id;
        // A fresh object is bound by hand, because add() would close it and it would no longer be
        // new.
        if (c.fresh) {
            objects.push_back(object);
            KtDbHandle handle;
            id = table.allocStub(handle);
            ASSERT_TRUE(static_cast<KtDbStub *>(id)->bindObject(object, false));
        } else {
            id = add(object);
            ASSERT_EQ(openForWrite(id), object);
        }
        services.controller.recording = c.recording;
        services.openedForModify = 0;
        // Cleared first, so that finding the bit set further down proves that assertWriteEnabled
        // set it.
        static_cast<KtDbStub *>(id)->clearBits(KtDbStub::kModified);
        EXPECT_FALSE(object->isModifiedGraphics());
        object->assertWriteEnabled(false, c.recordModified);
        EXPECT_EQ(object->isModifiedGraphics(), c.graphics);
        // The modified bit is set in every case, even with undo recording off or recordModified
        // false. Only the graphics flag depends on those.
        EXPECT_TRUE(static_cast<KtDbStub *>(id)->isSet(KtDbStub::kModified));
        // Only a change to an object that was there before is an opened-for-modify event.
        EXPECT_EQ(services.openedForModify, c.fresh ? 0 : 1);
        EXPECT_EQ(object->close(), Tavo::eOk);
    }
}

TEST_F(KtDbImpObjectEraseTest, EraseWithUndoRecordingOffMakesNoRecorder)
{
    const KtDbObjectId id = add();
    // Switched off after add(), so that the object itself is set up as usual.
    services.controller.recording = false;
    KtDbObject *object = openForWrite(id);
    EXPECT_EQ(object->erase(true), Tavo::eOk);
    // The erase must still take effect without undo: the object ends up erased although no
    // recorder was ever made.
    EXPECT_EQ(object->undoFiler(), nullptr);
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_TRUE(id.isErased());
    EXPECT_EQ(services.controller.recordersMade, 0);
}

TEST_F(KtDbImpObjectEraseTest, HandOverRefusals)
{
    const KtDbObjectId id = add();
    const KtDbObjectId otherId = add();
    KtDbObject *object = openForWrite(id);
    KtDbObject *withId = openForWrite(otherId);
    // The target must not have an id yet, since it would lose its own by taking over another.
    EXPECT_EQ(object->handOverTo(withId), Tavo::eIllegalReplacement);
    EXPECT_EQ(object->handOverTo(nullptr), Tavo::eNullObjectPointer);
    EntityLikeObject entity;
    // An entity and a plain object cannot stand in for each other. The target may live on the
    // stack because a refused hand-over binds nothing to it.
    EXPECT_EQ(object->handOverTo(&entity), Tavo::eIsAnEntity);
    // A refusal changes neither side: the object keeps its id and the target stays without one.
    EXPECT_EQ(object->objectId(), id);
    EXPECT_TRUE(entity.objectId().isNull());
    EXPECT_EQ(withId->close(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);

    KtDbObject unbound;
    KtDbObject target;
    // The object giving up its place must have an id itself; without one there is nothing to hand
    // over.
    EXPECT_EQ(unbound.handOverTo(&target), Tavo::eIllegalReplacement);
}

TEST_F(KtDbImpObjectEraseTest, HandOverGivesIdHandleOwnerAndReactors)
{
    const KtDbObjectId ownerId = add();
    const KtDbObjectId id = add();
    EraseReactor reactor;
    KtDbObject *old = openForWrite(id);
    old->setOwnerId(ownerId);
    old->addReactor(&reactor);
    // Read before the hand-over, to show afterwards that the replacement answers with the very
    // same handle.
    const KtDbHandle handle = id.handle();

    auto *replacement = new KtDbObject;
    // This status is the success answer. It tells the caller that the old object has lost its
    // place in the database and is now the caller's to delete.
    EXPECT_EQ(old->handOverTo(replacement), Tavo::eObjectToBeDeleted);
    // The replacement now stands behind the stub, so the fixture must unbind and delete it in
    // TearDown.
    objects.push_back(replacement);
    EXPECT_TRUE(old->objectId().isNull());
    EXPECT_TRUE(old->ownerId().isNull());
    EXPECT_EQ(old->reactors(), nullptr);
    EXPECT_EQ(replacement->objectId(), id);
    KtDbHandle replacementHandle;
    replacement->getKtDbHandle(replacementHandle);
    EXPECT_EQ(replacementHandle, handle);
    EXPECT_EQ(replacement->ownerId(), ownerId);
    // The replacement takes over an existing place, so it must not count as newly appended.
    EXPECT_FALSE(replacement->isNewObject());
    EXPECT_TRUE(replacement->hasPersistentReactor(KtDbObjectId()) || replacement->reactors());
    EXPECT_EQ(static_cast<KtDbStub *>(id)->object(), replacement);
    // The old object is deleted by hand here. Left in the list, it would be deleted a second time
    // in TearDown.
    objects.erase(std::find(objects.begin(), objects.end(), old));
    delete old;

    // The hand-over record names the class that undo recreates.
    ASSERT_FALSE(services.controller.commits.empty());
    // Looked at before the replacement is closed, because that close may add a commit of its own
    // behind this one.
    const Bytes &record = services.controller.commits.back();
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ(record[0], 0x19);
    EXPECT_EQ(record[1], 0x80);

    EXPECT_EQ(replacement->close(), Tavo::eOk);
    replacement->removeReactor(&reactor);
}

TEST_F(KtDbImpObjectEraseTest, SwapAcrossDatabasesIsRefused)
{
    KtDbHandleTable otherTable{eraseDb(g_eraseDbB)};
    const KtDbObjectId id = add();
    // The fixture's list holds this object too, so TearDown deletes it although its table is local
    // to the test.
    const KtDbObjectId foreign = add(nullptr, &otherTable);
    KtDbObject *object = openForWrite(id);
    // The two tables were built with different database addresses, and that alone makes the swap
    // cross databases. The null id below belongs to no database and gets a different status.
    EXPECT_EQ(object->swapIdWith(foreign), Tavo::eWrongDatabase);
    EXPECT_EQ(object->swapIdWith(KtDbObjectId()), Tavo::eNoDatabase);
    EXPECT_EQ(object->close(), Tavo::eOk);
    // The foreign object lives in a table that goes first.
    static_cast<KtDbStub *>(foreign)->unbindObject();
}

TEST_F(KtDbImpObjectEraseTest, SwapBetweenEntityAndObjectLeavesBothClosedAndOwned)
{
    const KtDbObjectId ownerA = add();
    const KtDbObjectId ownerB = add();
    const KtDbObjectId id = add();
    const KtDbObjectId entityId = add(new EntityLikeObject);
    KtDbObject *entity = openForWrite(entityId);
    entity->setOwnerId(ownerB);
    EXPECT_EQ(entity->close(), Tavo::eOk);
    KtDbObject *object = openForWrite(id);
    object->setOwnerId(ownerA);

    EXPECT_EQ(object->swapIdWith(entityId), Tavo::eIllegalReplacement);
    EXPECT_EQ(object->objectId(), id);
    // The refusal must come before anything is exchanged, so both owners are checked as well as
    // the id.
    EXPECT_EQ(object->ownerId(), ownerA);
    EXPECT_EQ(entity->ownerId(), ownerB);
    // The other object was closed again: it opens for write.
    KtDbObject *reopened = openForWrite(entityId);
    EXPECT_EQ(reopened, entity);
    // A failed open is only reported by the checks above and does not end the test, so the pointer
    // is tested before use.
    if (reopened) {
        EXPECT_EQ(reopened->close(), Tavo::eOk);
    }
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbImpObjectEraseTest, SwapExchangesIdsAndOwnersAndUndoSwapsBack)
{
    const KtDbObjectId ownerA = add();
    const KtDbObjectId ownerB = add();
    const KtDbObjectId idA = add();
    const KtDbObjectId idB = add();
    const KtDbObjectId dictA = add();
    const KtDbObjectId dictB = add();
    KtDbObject *a = openForWrite(idA);
    KtDbObject *b = openForWrite(idB);
    a->setOwnerId(ownerA);
    b->setOwnerId(ownerB);
    KtDbSystemInternals::getImpObject(a)->setXDictionaryId(dictA);
    KtDbSystemInternals::getImpObject(b)->setXDictionaryId(dictB);
    // swapIdWith is given an id and opens the other object itself, so that object must be closed
    // beforehand.
    EXPECT_EQ(b->close(), Tavo::eOk);

    EXPECT_EQ(a->swapIdWith(idB), Tavo::eOk);
    EXPECT_EQ(a->objectId(), idB);
    EXPECT_EQ(b->objectId(), idA);
    EXPECT_EQ(a->ownerId(), ownerB);
    EXPECT_EQ(b->ownerId(), ownerA);
    // The stubs must follow the swap as well: opening idB now leads to a, and opening idA leads to
    // b.
    EXPECT_EQ(static_cast<KtDbStub *>(idB)->object(), a);
    EXPECT_EQ(static_cast<KtDbStub *>(idA)->object(), b);
    // Each keeps its own dictionary, owned by the id the object now carries.
    EXPECT_EQ(KtDbSystemInternals::getImpObject(a)->getXDictionaryId(), dictA);
    // Each dictionary stays with its object, but its owner is an id and has to change. Object a
    // now carries idB, so dictA must name idB as its owner.
    EXPECT_EQ(KtDbSystemInternals::getImpObject(dictA.operator KtDbStub *()->object())->ownerId(),
              idB);
    EXPECT_EQ(KtDbSystemInternals::getImpObject(dictB.operator KtDbStub *()->object())->ownerId(),
              idA);
    EXPECT_FALSE(b->isWriteEnabled()) << "the other object is closed again";

    // The partial record: head, the class, then the swap code and its operands.
    const Bytes record = recorded(a);
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ(record[0], 0x04);
    EXPECT_EQ(record[1], 0x80);

    // The swap record is put together by hand in the order it is read back: the swap code, the id
    // to swap with, then two flags. The seek returns to the start, because writing leaves the
    // position behind the last byte.
    KtDbDwgUndoFiler replay(nullptr, TavoUndo::kObjectRecord);
    ASSERT_EQ(replay.writeInt16(static_cast<short>(TavoUndo::kIdSwap)), Tavo::eOk);
    ASSERT_EQ(replay.writeHardPointerId(idB), Tavo::eOk);
    ASSERT_EQ(replay.writeBool(false), Tavo::eOk);
    ASSERT_EQ(replay.writeBool(false), Tavo::eOk);
    ASSERT_EQ(replay.seek(0, 0), Tavo::eOk);
    // Replayed on the object that now stands behind the first id.
    EXPECT_EQ(a->close(), Tavo::eOk);
    b = openForWrite(idA);
    // Before the replay idA leads to b and idB to a. Undoing on b swaps it with the object behind
    // idB, so afterwards idA leads to a again and idB to b, with the owners back in place too.
    EXPECT_EQ(b->applyPartialUndo(&replay, KtDbObject::desc()), Tavo::eOk);
    EXPECT_EQ(a->objectId(), idA);
    EXPECT_EQ(b->objectId(), idB);
    EXPECT_EQ(a->ownerId(), ownerA);
    EXPECT_EQ(b->close(), Tavo::eOk);
    // No object still names a dictionary when TearDown starts to unbind and delete the objects one
    // after another.
    for (KtDbObject *object : objects)
        KtDbSystemInternals::getImpObject(object)->setXDictionaryId(KtDbObjectId());
}

TEST_F(KtDbImpObjectEraseTest, ReferenceTranslationTakesTheOwnerFromTheMapping)
{
    const KtDbObjectId id = add();
    const KtDbObjectId newOwner = add();
    KtDbObject *object = openForWrite(id);
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    KtDbIdMapping mapping;
    // Set beforehand to show that swapReferences clears it, since it translates references in
    // place and clones nothing.
    KtDbSystemInternals::getImpIdMapping(&mapping)->setIsCloning(true);

    EXPECT_EQ(object->swapReferences(mapping), Tavo::eOk);
    EXPECT_FALSE(KtDbSystemInternals::getImpIdMapping(&mapping)->isCloning());
    EXPECT_TRUE(object->ownerId().isNull()) << "owners are kept";

    // The mapping has no entry for this object yet, so there is no owner to take from it and the
    // translation fails.
    EXPECT_EQ(imp->xlateObjReferenceShip(mapping, nullptr, false, true, false), Tavo::eOwnerNotSet);
    // The pair is keyed by the object's own id, not by that of a former owner, and its value is
    // the new owner.
    ASSERT_EQ(mapping.assign(KtDbIdPair(id, newOwner, true, false, true)), Tavo::eOk);
    EXPECT_EQ(imp->xlateObjReferenceShip(mapping, nullptr, false, true, false), Tavo::eOk);
    EXPECT_EQ(object->ownerId(), newOwner);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbImpObjectEraseTest, ReferenceTranslationReachesTheIdsOfTheObjectsFields)
{
    const KtDbObjectId id = add();
    const KtDbObjectId owner = add(), newOwner = add();
    const KtDbObjectId reactor = add(), newReactor = add();
    const KtDbObjectId dict = add(), newDict = add();
    const KtDbObjectId unmapped = add();
    KtDbObject *object = openForWrite(id);
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    object->setOwnerId(owner);
    object->addPersistentReactor(reactor);
    object->addPersistentReactor(unmapped);
    imp->setXDictionaryId(dict);

    KtDbIdMapping mapping;
    // Owner, reactor and dictionary each get a pair. The id called unmapped gets none on purpose.
    for (auto [from, to] :
         {std::pair{owner, newOwner}, std::pair{reactor, newReactor}, std::pair{dict, newDict}})
        ASSERT_EQ(mapping.assign(KtDbIdPair(from, to, true)), Tavo::eOk);
    EXPECT_EQ(object->swapReferences(mapping), Tavo::eOk);

    EXPECT_EQ(object->ownerId(), newOwner);
    EXPECT_EQ(imp->getXDictionaryId(), newDict);
    EXPECT_TRUE(object->hasPersistentReactor(newReactor));
    // An id without an entry in the mapping is kept as it is, while a mapped reactor is replaced
    // and its old id is gone.
    EXPECT_TRUE(object->hasPersistentReactor(unmapped));
    EXPECT_FALSE(object->hasPersistentReactor(reactor));
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbImpObjectEraseTest, StubRedirectionIsRecordedAndCommitted)
{
    const KtDbObjectId id = add();
    const KtDbObjectId target = add();
    // The pointer is fetched before the redirection, because afterwards the object has no id by
    // which it could be reached.
    KtDbObject *object = static_cast<KtDbStub *>(id)->object();
    ASSERT_EQ(static_cast<KtDbStub *>(id)->setRedirectedStub(target, true), Tavo::eOk);
    EXPECT_TRUE(object->objectId().isNull());
    EXPECT_EQ(object->undoFiler(), nullptr) << "the record went to the controller";
    // The object was not open, so no later close would commit its record. The redirection has to
    // hand it to the controller itself.
    ASSERT_EQ(services.controller.commits.size(), 1u);
    const Bytes &record = services.controller.commits[0];
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ(record[0], 0x14);
    EXPECT_EQ(record[1], 0x80);
    (void)static_cast<KtDbStub *>(id)->setRedirectedStub(nullptr, false);
}

TEST(KtDbImpObjectUndo, ObjectLevelPartialRecords)
{
    struct Case
    {
        const char *name;
        short code;
        Tavo::ErrorStatus expected;
    };

    // Codes 1 and 2 are handled by the object itself. Any code it does not know must give
    // eNotApplicable and not a plain failure, so that a caller can tell the two apart.
    const Case cases[] = {
            {"reactor removed", 1, Tavo::eOk},
            {"reactor added", 2, Tavo::eOk},
            {"someone else's", 0x0003, Tavo::eNotApplicable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbObject object;
        KtDbDwgUndoFiler filer(nullptr, TavoUndo::kObjectRecord);
        ASSERT_EQ(filer.writeInt16(c.code), Tavo::eOk);
        // Writing leaves the position behind the code, so without the seek there would be nothing
        // to read.
        ASSERT_EQ(filer.seek(0, 0), Tavo::eOk);
        EXPECT_EQ(object.applyPartialUndo(&filer, KtDbObject::desc()), c.expected);
    }
}

TEST(KtDbDwgUndoFiler, RawCodesOffsetsAndTrailer)
{
    KtDbDwgUndoFiler filer(nullptr, TavoUndo::kObjectRecord);
    EXPECT_EQ(filer.filerType(), KtDb::kUndoFiler);
    EXPECT_EQ(filer.database(), nullptr);
    EXPECT_EQ(filer.getTopTransactionOffset(), 0);
    EXPECT_EQ(filer.getNumOfTransactionOffsets(), 0);
    // A code takes two bytes and an offset four, both low byte first: 0x8003 becomes 03 80 and the
    // offset 1 becomes 01 00 00 00, six bytes in all.
    EXPECT_EQ(filer.writeSubOpCode(0x8003), Tavo::eOk);
    EXPECT_EQ(filer.writeOffset(1), Tavo::eOk);
    const KtDbMemoryBlockBuffer &block = filer.buffer();
    EXPECT_EQ(Bytes(block.data(), block.data() + block.length()),
              (Bytes{0x03, 0x80, 0x01, 0, 0, 0}));
    ASSERT_EQ(filer.seek(0, 0), Tavo::eOk);
    unsigned short code = 0;
    int offset = 0;
    EXPECT_EQ(filer.readSubOpCode(&code), Tavo::eOk);
    EXPECT_EQ(filer.readOffset(&offset), Tavo::eOk);
    EXPECT_EQ(code, 0x8003);
    EXPECT_EQ(offset, 1);
    // All six bytes have been read, so the filer reports the end of its data, and the null pointer
    // is not written to.
    EXPECT_EQ(filer.readOffset(nullptr), Tavo::eEndOfFile);

    // Sub-record started at 0, position 10: the trailer 0 closes it, 14 bytes go.
    KtDbDwgUndoFiler ten(nullptr, TavoUndo::kObjectRecord);
    ten.m_curSubRecordStart = 0;
    const unsigned char payload[10] = {};
    ASSERT_EQ(ten.writeBytes(payload, sizeof payload), Tavo::eOk);
    KtDbMemoryBlockBuffer out;
    EXPECT_EQ(ten.flushOut(&out), Tavo::eOk);
    ASSERT_EQ(out.length(), 14);
    EXPECT_EQ(Bytes(out.data() + 10, out.data() + 14), (Bytes{0, 0, 0, 0}));

    // Without a destination the record would go to the undo controller of the stub's database.
    // This filer has no stub and therefore no database to ask.
    EXPECT_EQ(filer.flushOut(), Tavo::eNoDatabase);
}

} // namespace
