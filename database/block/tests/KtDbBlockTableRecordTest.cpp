// Block table records: the entity list, its iterator, names, properties and block references.

#include "KtDbBlockTableRecord.h"

#include "KtDb2dVertex.h"
#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbFaceRecord.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbLock.h"
#include "KtDbSequenceEnd.h"
#include "KtDbStub.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvBlockTestSupport.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvEntityUndoCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {
// Leaves the name buffer as it gets it. What the registration test needs is its address, which it
// compares with the class's appNameCallbackPtr().
void blockRecordTestAppName(const KtRxClass *, wchar_t *&, int) {}

// Fixture for the tests that need a database. The tests get db, addRecord() and openRecord() by
// way of it and the test support header; it adds access to the implementation object, a line maker
// and an iterator walk.
class KtDbBlockTableRecordTest : public PvBlockDatabaseTest
{
protected:
    // Gives the implementation object behind the record. Tests read flags, id lists and residency
    // through it, also on a record that has been closed, because the pointer stays valid while the
    // database keeps the object.
    static KtDbImpBlockTableRecord *imp(KtDbBlockTableRecord *record) { return recordImp(record); }

    // Makes a line of length 1 standing at x, so lines made with different x can be told apart. It
    // is a plain new: the caller hands the line to a record or a database, and after that closes
    // it instead of deleting it.
    static KtDbLine *newLine(double x)
    {
        return new KtDbLine(KtGePoint3d(x, 0, 0), KtGePoint3d(x, 1, 0));
    }

    /// The ids the iterator visits from the beginning (forward) or the end.
    static KtDbObjectIdArray walk(KtDbBlockTableRecord *record, bool forward, bool skip)
    {
        // Uses EXPECT, not ASSERT, because a fatal assertion returns without a value and so does
        // not compile in a function that returns one.
        KtDbObjectIdArray ids;
        KtDbBlockTableRecordIterator *it = nullptr;
        EXPECT_EQ(record->newIterator(it, forward, skip), Tavo::eOk);
        // The direction and the skip flag go to every step as well as to newIterator, since step
        // takes its own. Different values here would make the walk start by one rule and continue
        // by another.
        for (; !it->done(); it->step(forward, skip)) {
            KtDbObjectId id;
            EXPECT_EQ(it->getEntityId(id), Tavo::eOk);
            ids.append(id);
        }
        delete it;
        return ids;
    }
};
} // namespace

TEST_F(KtDbBlockTableRecordTest, EntityWithIdAppendedOutsideDatabaseIsRefused)
{
    // The line joins a record of the database first, so it has a real id and an owner before the
    // record outside the database is offered it.
    KtDbBlockTableRecord *space = addRecord(L"Owner");
    KtDbLine *line = newLine(0);
    KtDbObjectId lineId;
    ASSERT_EQ(space->appendKtDbEntity(lineId, line), Tavo::eOk);
    ASSERT_EQ(line->close(), Tavo::eOk);

    // This record stays on the stack and joins no database. It may hold entities that have no id
    // yet, but must refuse one that already lives in a database, or the line would stand in two
    // lists with one owner.
    KtDbBlockTableRecord loose;
    KtDbObject *opened = nullptr;
    // The line was closed after its append, so it is opened again for write before it is offered.
    // The refused append leaves it open, and the close after it is still the test's to make.
    ASSERT_EQ(ktdbOpenKtDbObject(opened, lineId, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(loose.appendKtDbEntity(KtDbEntity::cast(opened)), Tavo::eOwnerNotInDatabase);
    EXPECT_EQ(opened->close(), Tavo::eOk);

    // An attribute is refused for its class even though it has no id or owner. A refused entity
    // stays with the caller, which is why one on the stack can be offered. A null pointer gets a
    // status of its own and is not dereferenced.
    KtDbAttribute attribute;
    EXPECT_EQ(loose.appendKtDbEntity(&attribute), Tavo::eIllegalEntityType);
    EXPECT_EQ(loose.appendKtDbEntity(nullptr), Tavo::eNullObjectPointer);
    EXPECT_EQ(space->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordTest, OnlyEntitiesThatStandAloneMayJoinARecord)
{
    // Each class is paired with the answer expected for it. The base entity class passes, while
    // entities that are parts of something else (vertices, attributes, face records, the begin,
    // end and sequence markers) do not. Classes that are no entities, and a null class, are
    // refused too.
    const std::pair<const KtRxClass *, bool> cases[] = {
            {KtDbLine::desc(), true},
            {KtDbEntity::desc(), true},
            {KtDbAttributeDefinition::desc(), true},
            {KtDbAttribute::desc(), false},
            {KtDbVertex::desc(), false},
            {KtDb2dVertex::desc(), false},
            {KtDbFaceRecord::desc(), false},
            {KtDbBlockBegin::desc(), false},
            {KtDbBlockEnd::desc(), false},
            {KtDbSequenceEnd::desc(), false},
            {KtDbObject::desc(), false},
            {KtDbBlockTable::desc(), false},
            {nullptr, false},
    };
    for (const auto &[cls, valid] : cases) {
        // The last row has a null class, so its name must not be asked for. The wide literal gives
        // both branches of the choice the same type.
        SCOPED_TRACE(cls ? cls->name() : L"null");
        EXPECT_EQ(KtDbImpBlockTableRecord::isValidSubentityClass(cls), valid);
    }
}

TEST_F(KtDbBlockTableRecordTest, AppendListsEntitiesInOrderAndTheSameEntityTwice)
{
    // addRecord returns the record open for write, so the appends below work on it directly, and
    // it is closed once at the end of the test.
    KtDbBlockTableRecord *block = addRecord(L"Door");
    KtDbLine *line = newLine(0);
    KtDbObjectId first;
    ASSERT_EQ(block->appendKtDbEntity(first, line), Tavo::eOk);
    EXPECT_EQ(line->ownerId(), block->objectId());
    KtDbObjectId again;
    // The line is already owned by this record, so a second append succeeds, returns the same id
    // and lists it once more. With the other line added later, the list reads first, first,
    // second.
    EXPECT_EQ(block->appendKtDbEntity(again, line), Tavo::eOk);
    EXPECT_EQ(again, first);
    EXPECT_EQ(line->close(), Tavo::eOk);

    KtDbLine *other = newLine(1);
    KtDbObjectId second;
    ASSERT_EQ(block->appendKtDbEntity(second, other), Tavo::eOk);
    EXPECT_EQ(other->close(), Tavo::eOk);

    // Duplicates are not folded by the iterator: two entries of one line and one of the other give
    // a length of 3.
    const KtDbObjectIdArray ids = walk(block, true, true);
    ASSERT_EQ(ids.length(), 3);
    EXPECT_EQ(ids[0], first);
    EXPECT_EQ(ids[1], first);
    EXPECT_EQ(ids[2], second);
    const KtDbObjectIdArray backwards = walk(block, false, true);
    ASSERT_EQ(backwards.length(), 3);
    // The backward walk starts at the entry appended last, so the first id it yields is the one
    // that ended the forward walk.
    EXPECT_EQ(backwards[0], second);

    // An entity of another record is not taken over.
    KtDbBlockTableRecord *site = addRecord(L"Site");
    // The second line is owned by Door. Site answers eAlreadyInDb, unlike Door itself, which took
    // its own line twice. The line must be open for write here, so that the owner is what the
    // append objects to.
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, second, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(site->appendKtDbEntity(KtDbEntity::cast(opened)), Tavo::eAlreadyInDb);
    EXPECT_EQ(opened->close(), Tavo::eOk);
    EXPECT_EQ(site->close(), Tavo::eOk);
    EXPECT_EQ(block->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordTest, IteratorStartsAtFirstLiveEntryAndStepsAsAsked)
{
    KtDbBlockTableRecord *block = addRecord(L"Door");
    KtDbObjectId ids[3];
    // Builds the list erased, erased, live. An erased line keeps its entry in the list, and its id
    // stays usable for the un-erase below.
    for (int i = 0; i < 3; ++i) {
        KtDbLine *line = newLine(i);
        ASSERT_EQ(block->appendKtDbEntity(ids[i], line), Tavo::eOk);
        if (i < 2) {
            ASSERT_EQ(line->erase(), Tavo::eOk);
        }
        ASSERT_EQ(line->close(), Tavo::eOk);
    }
    // The second entry erased and the first one erased: a start never stops on them.
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipping" : "not skipping");
        // With two erased entries at the front, both walks begin at the third one. The skip flag
        // of a forward start makes no difference to leading erased entries, so both lengths are 1.
        const KtDbObjectIdArray visited = walk(block, true, skip);
        ASSERT_EQ(visited.length(), 1);
        EXPECT_EQ(visited[0], ids[2]);
    }

    // Un-erase the first: a walk without skipping then visits the erased second entry.
    KtDbObject *opened = nullptr;
    // The last argument lets an erased object be opened; without it the open would fail.
    // erase(false) takes the erasure back, so the list becomes live, erased, live.
    ASSERT_EQ(ktdbOpenKtDbObject(opened, ids[0], KtDb::kForWrite, true), Tavo::eOk);
    ASSERT_EQ(opened->erase(false), Tavo::eOk);
    ASSERT_EQ(opened->close(), Tavo::eOk);
    // The start now stops at entry one. Stepping without skipping visits the erased middle entry
    // as well, 3 in all; stepping with skipping passes over it and gives 2.
    EXPECT_EQ(walk(block, true, false).length(), 3);
    EXPECT_EQ(walk(block, true, true).length(), 2);

    KtDbBlockTableRecordIterator *it = nullptr;
    ASSERT_EQ(block->newIterator(it), Tavo::eOk);
    EXPECT_EQ(it->blockTableRecord(), block);
    // The two seek overloads report a null argument differently. The cast on the null pointer
    // picks the overload that takes an entity.
    EXPECT_EQ(it->seek(KtDbObjectId()), Tavo::eNullObjectId);
    EXPECT_EQ(it->seek(static_cast<const KtDbEntity *>(nullptr)), Tavo::eNullEntityPointer);
    // A seek to a listed id moves the iterator there, and getEntity then opens that entity. The
    // opened entity is the caller's to close, whatever becomes of the iterator.
    EXPECT_EQ(it->seek(ids[2]), Tavo::eOk);
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(it->getEntity(entity, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(entity->objectId(), ids[2]);
    EXPECT_EQ(entity->close(), Tavo::eOk);
    // The block's own id is not in its entity list. Such a seek still returns eOk but runs to the
    // end, so a caller has to look at done() to learn whether the id was found. At the end both
    // getters answer eNullHandle.
    EXPECT_EQ(it->seek(block->objectId()), Tavo::eOk);
    EXPECT_TRUE(it->done());
    KtDbObjectId id;
    EXPECT_EQ(it->getEntityId(id), Tavo::eNullHandle);
    EXPECT_EQ(it->getEntity(entity, KtDb::kForRead), Tavo::eNullHandle);
    delete it;
    EXPECT_EQ(block->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordTest, TheIteratorOpensAnEntityAsAnOpenOfItsIdDoes)
{
    // Each entity in its state is opened by the iterator and by its id: same status, and the
    // same readers after.
    enum Held { kClosed, kRead, kWrite, kErased };

    // held is the state the entity is put into beforehand; mode and openErased are the arguments
    // given to both ways of opening. The cases cover an entity with no holder, one with a reader,
    // one with a writer, and an erased one.
    const struct
    {
        const char *what;
        Held held;
        KtDb::OpenMode mode;
        bool openErased;
    } cases[] = {
            {"closed, for read", kClosed, KtDb::kForRead, false},
            {"read already", kRead, KtDb::kForRead, false},
            {"open for write", kWrite, KtDb::kForRead, false},
            {"erased", kErased, KtDb::kForRead, false},
            {"erased, opened erased", kErased, KtDb::kForRead, true},
            {"closed, for write", kClosed, KtDb::kForWrite, false},
    };

    int serial = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The records stay in the database from one case to the next, so the serial number keeps
        // their names apart: Opened1, Opened2 and so on.
        const std::wstring name = L"Opened" + std::to_wstring(++serial);
        KtDbBlockTableRecord *record = addRecord(name.c_str());
        // A live first entry: an erased one is reached only by a step.
        KtDbLine *first = newLine(1);
        ASSERT_EQ(record->appendKtDbEntity(first), Tavo::eOk);
        ASSERT_EQ(first->close(), Tavo::eOk);
        KtDbLine *line = newLine(0);
        KtDbObjectId id;
        ASSERT_EQ(record->appendKtDbEntity(id, line), Tavo::eOk);
        if (c.held == kErased)
            ASSERT_EQ(line->erase(), Tavo::eOk);
        ASSERT_EQ(line->close(), Tavo::eOk);
        // Stays null for the closed and erased cases. For the others it keeps the entity open
        // through both attempts, so both meet the same holder.
        KtDbObject *held = nullptr;
        if (c.held == kRead || c.held == kWrite)
            ASSERT_EQ(ktdbOpenKtDbObject(held, id,
                                         c.held == kRead ? KtDb::kForRead : KtDb::kForWrite),
                      Tavo::eOk);

        // Indexed by byIterator: slot 0 holds the result of the plain open, slot 1 that of the
        // iterator.
        Tavo::ErrorStatus status[2] = {};
        int readers[2] = {};
        for (const bool byIterator : {false, true}) {
            KtDbEntity *entity = nullptr;
            if (byIterator) {
                KtDbBlockTableRecordIterator *it = nullptr;
                // Starts on the live first entry and takes one step without skipping. That lands
                // on the second entry even when it is erased, and the id check below makes sure of
                // it before anything is opened.
                ASSERT_EQ(record->newIterator(it, true, false), Tavo::eOk);
                it->step(true, false);
                KtDbObjectId at;
                ASSERT_EQ(it->getEntityId(at), Tavo::eOk);
                ASSERT_EQ(at, id);
                status[byIterator] = it->getEntity(entity, c.mode, c.openErased);
                delete it;
            } else {
                KtDbObject *object = nullptr;
                status[byIterator] = ktdbOpenKtDbObject(object, id, c.mode, c.openErased);
                entity = KtDbEntity::cast(object);
            }
            // Taken before the entity is closed again, so a reader added by the open still counts.
            // An open that left the wrong number of readers would show here even if its status
            // were right.
            readers[byIterator] = static_cast<const KtDbStub *>(id)->readCount();
            if (status[byIterator] == Tavo::eOk) {
                // Closing after each attempt restores the state the entity had before, so the
                // second attempt starts from the same point as the first.
                ASSERT_NE(entity, nullptr);
                EXPECT_EQ(entity->objectId(), id);
                EXPECT_EQ(entity->close(), Tavo::eOk);
            }
        }
        EXPECT_EQ(status[1], status[0]);
        EXPECT_EQ(readers[1], readers[0]);
        // Ties the agreement to a known answer, since two wrong ways could also agree. A write
        // holder always makes the open fail; an erased line opens only with openErased. For the
        // row that opens it erased this gives true && (false || true), hence eOk.
        EXPECT_EQ(status[0] == Tavo::eOk, c.held != kWrite && (c.held != kErased || c.openErased));
        if (held)
            EXPECT_EQ(held->close(), Tavo::eOk);
        // With the holder closed no reader may be left. A count above 0 would mean that one of the
        // two ways opened the entity without its close taking the reader back.
        EXPECT_EQ(static_cast<const KtDbStub *>(id)->readCount(), 0);
        EXPECT_EQ(record->close(), Tavo::eOk);
    }
}

TEST_F(KtDbBlockTableRecordTest, EntitiesHeldBeforeTheRecordJoinsBecomeResidents)
{
    // The record is filled before it belongs to a database, so its lines cannot get database ids
    // yet.
    auto *record = new KtDbBlockTableRecord;
    KtDbLine *lines[2] = {newLine(0), newLine(1)};
    for (KtDbLine *line : lines) {
        KtDbObjectId id;
        ASSERT_EQ(record->appendKtDbEntity(id, line), Tavo::eOk);
        // Until the record joins, the id handed out is the entity's own address in the place of a
        // stub pointer. It identifies the entry, but it must not be used as a stub or kept across
        // the join.
        EXPECT_EQ(static_cast<KtDbStub *>(id), reinterpret_cast<KtDbStub *>(line));
    }
    EXPECT_FALSE(imp(record)->entitiesResident());
    EXPECT_EQ(walk(record, true, true).length(), 2); // the entities themselves
    // Given a record, addRecord puts that one into the database under the name instead of making a
    // new one.
    addRecord(L"Loose", record);
    imp(record)->makeDBROList();
    EXPECT_TRUE(imp(record)->entitiesResident());
    // The order of the entries survives the change from addresses to ids. lines[i] still points to
    // the same object, which now answers with a real id and with the record as its owner.
    const KtDbObjectIdArray ids = walk(record, true, true);
    ASSERT_EQ(ids.length(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ids[i], lines[i]->objectId());
        EXPECT_EQ(lines[i]->ownerId(), record->objectId());
    }
    EXPECT_EQ(record->close(), Tavo::eOk);

    // A record outside a database that already holds residents takes no more.
    KtDbBlockTableRecord loose;
    // Builds by hand a state the appends above do not reach: a record without a database whose
    // list already holds a resident id. It cannot add a bare entity address to such a list, so the
    // append answers eNotInDatabase and spare stays on the stack.
    imp(&loose)->setSubContainer(new KtDbStubContainer, false);
    EXPECT_EQ(imp(&loose)->subContainer()->append(ids[0], 256), Tavo::eOk);
    KtDbLine spare;
    EXPECT_EQ(loose.appendKtDbEntity(&spare), Tavo::eNotInDatabase);

    // Entities the record never handed to a database go with it.
    auto *dropped = new KtDbBlockTableRecord;
    // The test keeps no pointer to this line. Once the append succeeds the record owns it, so
    // deleting the record is what frees it.
    EXPECT_EQ(dropped->appendKtDbEntity(newLine(3)), Tavo::eOk);
    delete dropped;
}

TEST_F(KtDbBlockTableRecordTest, EntitiesJoiningWithTheRecordRecordNoAppendOfTheirOwn)
{
    // The services object is on the stack while the setting is shared by the process, so the
    // former services are kept and put back at the end; later tests would otherwise call into a
    // dead object.
    PvEntityUndoServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    auto *record = new KtDbBlockTableRecord;
    KtDbLine *lines[] = {newLine(0), newLine(1)};
    for (KtDbLine *line : lines)
        ASSERT_EQ(record->appendKtDbEntity(line), Tavo::eOk);
    // The counting services are in place before this call, so what joining records for the record
    // and for its lines is counted.
    addRecord(L"Joining", record);
    ASSERT_TRUE(imp(record)->entitiesResident());
    // Fetched while the record is open; the undo counter is asked by id once the record is closed.
    const KtDbObjectId recordId = record->objectId();
    ASSERT_EQ(record->close(), Tavo::eOk);

    const PvEntityUndoCounter &undo = services.counter;
    // One append is recorded for the record and none for its lines. The lines did arrive, though:
    // each has an id and no longer counts as a new object.
    EXPECT_EQ(undo.count(recordId, TavoUndo::kAppend), 1);
    for (KtDbLine *line : lines) {
        const KtDbObjectId id = line->objectId();
        ASSERT_FALSE(id.isNull());
        EXPECT_FALSE(KtDbSystemInternals::getImpObject(line)->isNewObject());
        EXPECT_EQ(undo.count(id, TavoUndo::kAppend), 0);
    }
    KtDbImpObject::setDatabaseServices(former);
}

TEST_F(KtDbBlockTableRecordTest, AttributeDefinitionSetsTheFlagOfBlocksOnly)
{
    KtDbBlockTableRecord *block = addRecord(L"Tag");
    KtDbBlockTableRecord *layout = addRecord(L"Sheet");
    ASSERT_EQ(layout->setLayoutId(block->objectId()), Tavo::eOk); // any id marks a layout
    EXPECT_TRUE(layout->isLayout());
    // Both records get the same kind of entity, so a difference in the flag can come only from one
    // of them being a layout.
    for (KtDbBlockTableRecord *record : {block, layout}) {
        auto *definition = new KtDbAttributeDefinition;
        EXPECT_EQ(record->appendKtDbEntity(definition), Tavo::eOk);
        EXPECT_EQ(definition->close(), Tavo::eOk);
    }
    // The layout's flag stays false although an attribute definition is in its entity list.
    // hasAttributeDefinitions() is therefore no test for whether the list holds one.
    EXPECT_TRUE(block->hasAttributeDefinitions());
    EXPECT_FALSE(layout->hasAttributeDefinitions());
    EXPECT_EQ(layout->close(), Tavo::eOk);
    EXPECT_EQ(block->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordTest, AQuietAppendOfAReadEntityLeavesWhatTheOpenAppendLeaves)
{
    // One entity joins a record through the record's open, the append and its close, its twins
    // join records like it without the open (on the record asked for first, and in the load's
    // one step, asking the database or told it is quiet and closed so): records, entities, stubs
    // and lists end alike, and so do the entities once closed.
    struct Case
    {
        // definition picks an attribute definition instead of a line, owned sets the record as
        // owner before the append, and layout marks the record as a layout. The second row checks
        // that the append supplies the missing owner itself.
        const char *what;
        bool definition;
        bool owned;
        bool layout;
    };

    const Case cases[] = {{"line", false, true, false},
                          {"line without owner", false, false, false},
                          {"attribute definition of a block", true, true, false},
                          {"attribute definition of a layout", true, true, true}};

    struct After
    {
        // State words as they stand right after the append, with the entity still open. The closed
        // pair below holds the entity's and its stub's state once more after the close.
        std::uint32_t record = 0, recordStub = 0, entity = 0, entityStub = 0;
        std::uint32_t closed = 0, closedStub = 0;
        bool definitions = false;
        bool owned = false;
        KtDbObjectId layer;
        KtCmEntityColor color;
        int listed = 0;
    };

    int serial = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Indexed by way: 0 opens the record, appends and closes; 1 appends quietly on the closed
        // record; 2 uses the load's one step, which asks the database; 3 uses the same step but is
        // told that the database is quiet. Way 0 is the measure for the others.
        After after[4];
        for (const int way : {0, 1, 2, 3}) {
            const std::wstring name = L"R" + std::to_wstring(++serial);
            KtDbBlockTableRecord *record = addRecord(name.c_str());
            if (c.layout)
                ASSERT_EQ(record->setLayoutId(record->objectId()), Tavo::eOk);
            // Puts one entry into the list first, so the entity is appended to a list in use. This
            // is also why 2 entries are expected further down.
            KtDbLine *first = newLine(0);
            ASSERT_EQ(record->appendKtDbEntity(first), Tavo::eOk);
            ASSERT_EQ(first->close(), Tavo::eOk);
            const KtDbObjectId recordId = record->objectId();
            ASSERT_EQ(record->close(), Tavo::eOk);

            KtDbEntity *entity = c.definition
                                         ? static_cast<KtDbEntity *>(new KtDbAttributeDefinition)
                                         : newLine(1);
            KtDbObjectId id;
            // The entity gets its id from the database before the record knows of it, so it is in
            // no entity list yet. The appends tested here take such an entity and only have to
            // list it and settle its owner and states.
            ASSERT_EQ(db->addKtDbObject(id, entity), Tavo::eOk);
            if (c.owned)
                entity->setOwnerId(recordId);
            // As a saved record is: the append marks it changed again.
            static_cast<KtDbStub *>(recordId)->clearBits(KtDbStub::kModified);
            // Starts as something other than eOk, so the check after a successful one-step append
            // passes only if the call really stores its status.
            Tavo::ErrorStatus es = Tavo::eNotApplicable;
            // An attribute definition that marks the record takes the open.
            // Told so on the database's own services, which alone the load's check trusts.
            KtDbObjectDatabaseServices *former =
                    way == 3 ? KtDbImpObject::setDatabaseServices(KtDbImpDatabase::objectServices())
                             : nullptr;
            // Stays null for way 2, which makes the one-step append put its questions to the
            // database itself.
            const KtDbDatabase *quietDb = nullptr;
            if (way == 3) {
                // Handing over the database amounts to a claim that it is quiet, so the claim is
                // checked first. Passing one that records undo or is locked would skip the
                // questions that protect it.
                ASSERT_TRUE(KtDbSystemInternals::getImpDatabase(db.get())->isQuietForLoad());
                quietDb = db.get();
            }
            // The first operand keeps ways 0 and 1 from calling the one-step append at all. A
            // false return means the entity was not appended, and the ordinary path below has to
            // do it.
            const bool inOneStep = way >= 2
                                   && KtDbImpBlockTableRecord::appendReadEntityQuietly(
                                           recordId, entity, false, es, quietDb);
            // The one-step append declines when the record itself would have to be marked. For a
            // definition in a block, !true || false is false; for a line, or a definition in a
            // layout, the result is true.
            if (way >= 2)
                EXPECT_EQ(inOneStep, !c.definition || c.layout);
            if (inOneStep) {
                EXPECT_EQ(es, Tavo::eOk);
            } else if (way == 1) {
                // Works on the closed record directly, without opening it, and here takes the
                // attribute definition of a block too.
                EXPECT_EQ(imp(record)->appendDBROKtDbEntityQuietly(entity), Tavo::eOk);
            } else {
                // Used by way 0, and by ways 2 and 3 when the one step declined. The open returns
                // the very object that addRecord gave, so imp(record) stays the right one to use.
                KtDbBlockTableRecord *opened = openRecord(recordId, KtDb::kForWrite);
                ASSERT_EQ(opened, record);
                EXPECT_EQ(imp(record)->appendDBROKtDbEntity(entity), Tavo::eOk);
                EXPECT_EQ(record->close(), Tavo::eOk);
            }
            After &result = after[way];
            // These are read before the entity is closed and before the record is opened again
            // below, so that neither of the two can mix into what the append left behind.
            result.record = imp(record)->state();
            result.recordStub = static_cast<const KtDbStub *>(recordId)->state();
            result.entity = KtDbSystemInternals::getImpObject(entity)->state();
            result.entityStub = static_cast<const KtDbStub *>(id)->state();
            result.owned = entity->ownerId() == recordId;
            result.layer = entity->layerId();
            result.color = entity->entityColor();
            KtDbImpObject *entityImp = KtDbSystemInternals::getImpObject(entity);
            // Way 3 also closes by the load's own route, again telling it the quiet database. The
            // former services come back only after that, since the claim of quietness was made on
            // the database's own ones.
            EXPECT_EQ(way == 3 ? entityImp->closeOwnClass(quietDb) : entity->close(), Tavo::eOk);
            result.closed = entityImp->state();
            result.closedStub = static_cast<const KtDbStub *>(id)->state();
            if (way == 3)
                KtDbImpObject::setDatabaseServices(former);
            KtDbBlockTableRecord *read = openRecord(recordId, KtDb::kForRead);
            ASSERT_NE(read, nullptr);
            result.definitions = read->hasAttributeDefinitions();
            // Walks without skipping so that each entry counts. The entity must be the last one,
            // which shows that it was added at the end and not merely somewhere.
            const KtDbObjectIdArray ids = walk(read, true, false);
            result.listed = ids.length();
            EXPECT_EQ(ids.last(), id);
            EXPECT_EQ(read->close(), Tavo::eOk);
        }
        for (const int way : {1, 2, 3}) {
            SCOPED_TRACE(way == 1 ? "quiet" : way == 2 ? "in one step" : "told it is quiet");
            EXPECT_EQ(after[way].record, after[0].record);
            EXPECT_EQ(after[way].recordStub, after[0].recordStub);
            EXPECT_EQ(after[way].entity, after[0].entity);
            EXPECT_EQ(after[way].entityStub, after[0].entityStub);
            EXPECT_EQ(after[way].closed, after[0].closed);
            EXPECT_EQ(after[way].closedStub, after[0].closedStub);
            EXPECT_EQ(after[way].definitions, after[0].definitions);
            EXPECT_EQ(after[way].listed, 2);
            // Holds for the row without an owner too: each way of appending sets the record as
            // owner when the entity came with none.
            EXPECT_TRUE(after[way].owned);
            EXPECT_EQ(after[way].layer, after[0].layer);
            // The database's current colour fills in the colour a new entity lacks.
            EXPECT_EQ(after[way].color, after[0].color);
        }
        // Checks on way 0 alone, so that four ways agreeing on a wrong result do not pass. The
        // modified bit, cleared before the append, has to be back on the record's stub, and the
        // definitions flag may stand only for a definition in a record that is no layout.
        EXPECT_EQ(after[0].listed, 2);
        EXPECT_TRUE(after[0].recordStub & KtDbStub::kModified);
        EXPECT_NE(after[1].color.colorMethod(), KtCmEntityColor::kNone);
        EXPECT_TRUE(after[0].owned);
        EXPECT_EQ(after[0].definitions, c.definition && !c.layout);
    }
}

TEST_F(KtDbBlockTableRecordTest, ANewEntityWritesGraphicsOnlyWhileItsDatabaseRecordsUndo)
{
    // The database's own services answer from its undo controller (none here) in place; other
    // services are asked. Either way a new entity's write check marks its stub, and its
    // graphics while undo records: the first check once the mark is cleared, then the next.
    struct Recording : KtDbImpDatabaseServices
    {
        // Answers that undo is being recorded although the database has no undo controller. The
        // graphics mark can then come only from asking these services.
        bool isUndoRecordingDisabled(KtDbDatabase *) override { return false; }
    };

    // Overrides nothing. It differs from the database's own services just by being another object,
    // which takes the path where the services are asked.
    struct Quiet : KtDbImpDatabaseServices
    {};

    Recording recording;
    Quiet quiet;

    // graphics is the value expected from isModifiedGraphics() after a write check under those
    // services.
    const struct
    {
        KtDbObjectDatabaseServices *services;
        bool graphics;
    } cases[] = {{KtDbImpDatabase::objectServices(), false}, {&recording, true}, {&quiet, false}};

    // The first case depends on this: with an undo controller present, the database's own services
    // could give another answer.
    ASSERT_EQ(KtDbSystemInternals::getImpDatabase(db.get())->undoController(), nullptr);
    KtDbBlockTableRecord *record = addRecord(L"Marks");
    for (const auto &c : cases) {
        KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(c.services);
        KtDbLine *line = newLine(0);
        ASSERT_EQ(record->appendKtDbEntity(line), Tavo::eOk);
        // Clears the graphics mark that making or appending the line may have left, so that a mark
        // found later is the work of the write check.
        line->recordGraphicsModified(false);
        ASSERT_FALSE(line->isModifiedGraphics());
        KtDbStub *stub = line->objectId();
        // The stub's mark is cleared before both rounds, so each write check has to set it anew.
        // The graphics mark is not cleared in between: it must stay set while undo records and
        // must not appear in the second round otherwise.
        for (int write = 0; write < 2; ++write) {
            stub->clearBits(KtDbStub::kModified);
            EXPECT_EQ(KtDbSystemInternals::getImpObject(line)->assertWriteEnabled(true, true),
                      Tavo::eOk);
            EXPECT_TRUE(stub->isSet(KtDbStub::kModified));
            EXPECT_EQ(line->isModifiedGraphics(), c.graphics);
        }
        ASSERT_EQ(line->close(), Tavo::eOk);
        // Put back after each case, so the next one starts from the former services, and no
        // pointer to recording or quiet outlives this function.
        KtDbImpObject::setDatabaseServices(former);
    }
    ASSERT_EQ(record->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordTest, AQuietAppendTargetHearsOtherServicesAndALockHeldAgainstTheCaller)
{
    // The database's own services without an undo controller: nothing records and no
    // transaction is open. Services of the host's, which answer the same questions otherwise,
    // are asked.
    struct Recording : KtDbImpDatabaseServices
    {
        bool isUndoRecordingDisabled(KtDbDatabase *) override { return false; }
    };

    struct InTransaction : KtDbImpDatabaseServices
    {
        // Reports a transaction one level deep, which by itself must be enough to rule out a quiet
        // append.
        int transactionDepth(KtDbDatabase *) override { return 1; }
    };

    struct Silent : KtDbImpDatabaseServices
    {};

    KtDbBlockTableRecord *record = addRecord(L"Quiet");
    KtDbLine *first = newLine(0);
    ASSERT_EQ(record->appendKtDbEntity(first), Tavo::eOk);
    ASSERT_EQ(first->close(), Tavo::eOk);
    const KtDbObjectId recordId = record->objectId();
    ASSERT_EQ(record->close(), Tavo::eOk);
    ASSERT_EQ(KtDbSystemInternals::getImpDatabase(db.get())->undoController(), nullptr);
    // The line is only asked about and never appended, so it can stay on the stack.
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));

    // A load's own verdict (isQuietForLoad) never calls quiet what the target's questions do
    // not: only the database's own services are taken on trust.
    KtDbImpDatabase *dbImp = KtDbSystemInternals::getImpDatabase(db.get());
    Recording recording;
    InTransaction inTransaction;
    Silent silent;

    // target says whether quietAppendTarget hands out the record, quietForLoad what isQuietForLoad
    // answers. The two differ in the last row: the host's silent services allow a quiet append
    // when asked, yet the load's shortcut still says no.
    const struct
    {
        const char *what;
        KtDbObjectDatabaseServices *services;
        bool target;
        bool quietForLoad;
    } cases[] = {{"own", KtDbImpDatabase::objectServices(), true, true},
                 {"recording", &recording, false, false},
                 {"in a transaction", &inTransaction, false, false},
                 {"the host's", &silent, true, false}};

    KtDbObjectDatabaseServices *former = KtDbImpObject::databaseServices();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        KtDbImpObject::setDatabaseServices(c.services);
        // A null result tells the caller to open the record the ordinary way; otherwise it gets
        // the implementation object to append to, while the record stays closed.
        EXPECT_EQ(KtDbImpBlockTableRecord::quietAppendTarget(recordId, &line),
                  c.target ? imp(record) : nullptr);
        EXPECT_EQ(dbImp->isQuietForLoad(), c.quietForLoad);
    }
    // Back to the one set of services for which both answers were yes, so that a change below can
    // come only from the lock.
    KtDbImpObject::setDatabaseServices(KtDbImpDatabase::objectServices());

    // A document lock is heard only when it is held against the caller.
    int editing = 0;
    int other = 0;
    KtDbLock lock;
    // The database is given a pointer to a lock on the stack, so it has to be taken off again
    // before the function ends.
    dbImp->setLock(&lock);
    KtDbLockImp::setCurContext(&editing);
    // Taken while editing is the current context. The caller who holds the write lock is still
    // quiet, but as soon as the context changes to other, the same lock turns both answers to no.
    ASSERT_EQ(lock.beginLocked(KtAp::kDocLockWrite, L"EDIT", false), Tavo::eOk);
    EXPECT_EQ(KtDbImpBlockTableRecord::quietAppendTarget(recordId, &line), imp(record));
    EXPECT_TRUE(dbImp->isQuietForLoad());
    KtDbLockImp::setCurContext(&other);
    EXPECT_EQ(KtDbImpBlockTableRecord::quietAppendTarget(recordId, &line), nullptr);
    EXPECT_FALSE(dbImp->isQuietForLoad());
    // The lock is ended under the context that began it. After that the context and the database's
    // lock are cleared, so nothing of this test stays behind in shared state.
    KtDbLockImp::setCurContext(&editing);
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    KtDbLockImp::setCurContext(nullptr);
    dbImp->setLock(nullptr);
    KtDbImpObject::setDatabaseServices(former);
}

TEST_F(KtDbBlockTableRecordTest, FramingObjectsAreMadeOnFirstOpen)
{
    // A record in no database has nowhere to put a begin object, so the open fails and leaves the
    // pointer null.
    KtDbBlockTableRecord loose;
    KtDbBlockBegin *begin = nullptr;
    EXPECT_EQ(loose.openBlockBegin(begin, KtDb::kForRead), Tavo::eInvalidContext);
    EXPECT_EQ(begin, nullptr);

    KtDbBlockTableRecord *block = addRecord(L"Door");
    const KtDbObjectId blockId = block->objectId();
    // Closed after being written and opened again for read, so that what follows shows how the
    // framing objects are made from a record that is open only for read.
    ASSERT_EQ(block->close(), Tavo::eOk);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, blockId, KtDb::kForRead), Tavo::eOk);
    block = KtDbBlockTableRecord::cast(opened);
    // The close after the write made both objects; forget them to watch them being made.
    EXPECT_FALSE(imp(block)->blockBeginId().isNull());
    // A null id is what makes the next open create the object. Here the first open makes a new
    // begin owned by the block, and the block is still open only for read afterwards.
    imp(block)->setBlockBeginIdFromDxf(KtDbObjectId());
    ASSERT_EQ(block->openBlockBegin(begin, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(begin->ownerId(), blockId);
    EXPECT_EQ(begin->close(), Tavo::eOk);
    EXPECT_FALSE(block->isWriteEnabled());
    KtDbBlockEnd *end = nullptr;
    imp(block)->setBlockEndIdFromDxf(KtDbObjectId());
    ASSERT_EQ(block->openBlockEnd(end, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(end->close(), Tavo::eOk);
    // Making the end object, unlike making the begin, leaves the record open for write. A caller
    // who opened it for read must expect that and has to close it as a writer.
    EXPECT_TRUE(block->isWriteEnabled());
    // Opening again finds the same objects.
    const KtDbObjectId beginId = imp(block)->blockBeginId();
    ASSERT_EQ(block->openBlockBegin(begin, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(begin->objectId(), beginId);
    EXPECT_EQ(begin->close(), Tavo::eOk);
    // The placeholder is not a null id, so no end object is made for it, and as it leads to no
    // object the open fails with eNullObjectPointer. The id is set back to null before the record
    // is closed, so the placeholder does not stay in it.
    imp(block)->setBlockEndIdFromDxf(KtDbImpBlockTableRecord::dxfPlaceholderId());
    EXPECT_EQ(block->openBlockEnd(end, KtDb::kForRead), Tavo::eNullObjectPointer);
    imp(block)->setBlockEndIdFromDxf(KtDbObjectId());
    EXPECT_EQ(block->close(), Tavo::eOk);
}

TEST(KtDbBlockTableRecordNameTest, NameRule)
{
    struct Case
    {
        // name and version go in and result is the return value. nameAfter is the name as
        // rewritten in place, presented is what the second string receives.
        const char *label;
        const wchar_t *name;
        int version;
        bool result;
        const wchar_t *nameAfter;
        const wchar_t *presented;
    };

    // For the current version an index is cut from the stored name and kept in the presented one:
    // *U7 is stored as *U and shown as *U7. Space names are stored in capitals but shown as given.
    // A bare star or a bare *u returns false, yet both strings are still filled. For kDwgAC1009,
    // *X passes unchanged.
    const Case cases[] = {
            {"bare star", L"*", KtDb::kDwgCurrent, false, L"*U", L"*U"},
            {"indexed anonymous", L"*U7", KtDb::kDwgCurrent, true, L"*U", L"*U7"},
            {"bare anonymous", L"*u", KtDb::kDwgCurrent, false, L"*U", L"*u"},
            {"paper space", L"*Paper_Space12", KtDb::kDwgCurrent, true, L"*PAPER_SPACE",
             L"*Paper_Space12"},
            {"model space", L"*Model_Space", KtDb::kDwgCurrent, true, L"*MODEL_SPACE",
             L"*Model_Space"},
            {"ordinary", L"Door", KtDb::kDwgCurrent, true, L"Door", L"Door"},
            {"R12 anonymous", L"*X", KtDb::kDwgAC1009, true, L"*X", L"*X"},
            {"R12 paper space", L"$PAPER_SPACE1", KtDb::kDwgAC1009, true, L"$PAPER_SPACE1",
             L"$PAPER_SPACE1"},
            {"no star", L"$PAPER_SPACE1", KtDb::kDwgCurrent, true, L"$PAPER_SPACE1",
             L"$PAPER_SPACE1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The name goes in and out through the same string, so each case needs a fresh copy of its
        // text.
        KtString name(c.name);
        KtString presented;
        EXPECT_EQ(KtDbImpBlockTableRecord::verifyNameWithIndex(name, presented, c.version),
                  c.result);
        EXPECT_STREQ(name.kwszPtr(), c.nameAfter);
        EXPECT_STREQ(presented.kwszPtr(), c.presented);
    }
}

TEST_F(KtDbBlockTableRecordTest, AnonymousBlockPresentsItsIndex)
{
    // Twelve ordinary records, B0 to B11, come first. The anonymous record added after them then
    // presents itself as *U12, a number with two digits.
    for (int i = 0; i < 12; ++i) {
        KtString name;
        name.format(L"B%d", i);
        EXPECT_EQ(addRecord(name.kwszPtr())->close(), Tavo::eOk);
    }
    KtDbBlockTableRecord *anonymous = addRecord(L"*U");
    EXPECT_EQ(anonymous->setName(L"*U"), Tavo::eOk);
    const wchar_t *name = nullptr;
    // getName gives the name with its index, while getOrdinaryName gives the plain *U. Anonymous
    // records therefore share their ordinary name, and only the presented one tells them apart.
    ASSERT_EQ(anonymous->getName(name), Tavo::eOk);
    EXPECT_STREQ(name, L"*U12");
    ASSERT_EQ(imp(anonymous)->getOrdinaryName(name), Tavo::eOk);
    EXPECT_STREQ(name, L"*U");
    EXPECT_EQ(anonymous->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordTest, PropertiesChangeOnlyWhenTheValueDoes)
{
    KtDbBlockTableRecord *block = addRecord(L"Door");
    const wchar_t *text = nullptr;
    // A null path is accepted and reads back as an empty string, not as a null pointer.
    EXPECT_EQ(block->setPathName(nullptr), Tavo::eOk);
    ASSERT_EQ(block->pathName(text), Tavo::eOk);
    EXPECT_STREQ(text, L"");
    // Setting the same text a second time is no error: it returns eOk, and the path reads the
    // same.
    EXPECT_EQ(block->setPathName(L"site.dwg"), Tavo::eOk);
    EXPECT_EQ(block->setPathName(L"site.dwg"), Tavo::eOk);
    ASSERT_EQ(block->pathName(text), Tavo::eOk);
    EXPECT_STREQ(text, L"site.dwg");

    KtArray<std::uint8_t> icon;
    for (std::uint8_t b : {1, 2, 3})
        icon.append(b);
    EXPECT_FALSE(block->hasPreviewIcon());
    EXPECT_EQ(block->setPreviewIcon(icon), Tavo::eOk);
    // Changes one byte and keeps the length at 3. A comparison by length alone would take the icon
    // for unchanged and keep the old 2; the value read back has to be 9.
    icon[1] = 9;
    EXPECT_EQ(block->setPreviewIcon(icon), Tavo::eOk);
    KtArray<std::uint8_t> back;
    ASSERT_EQ(block->getPreviewIcon(back), Tavo::eOk);
    ASSERT_EQ(back.length(), 3);
    EXPECT_EQ(back[1], 9);

    // A new record may be exploded until it is told otherwise.
    EXPECT_TRUE(block->explodable());
    EXPECT_EQ(block->setExplodable(false), Tavo::eOk);
    EXPECT_FALSE(block->explodable());
    EXPECT_EQ(block->setBlockScaling(KtDbBlockTableRecord::kUniform), Tavo::eOk);
    EXPECT_EQ(block->blockScaling(), KtDbBlockTableRecord::kUniform);
    EXPECT_EQ(block->setBlockInsertUnits(KtDb::kUnitsMeters), Tavo::eOk);
    EXPECT_EQ(block->blockInsertUnits(), KtDb::kUnitsMeters);
    EXPECT_EQ(block->setOrigin(KtGePoint3d(1, 2, 3)), Tavo::eOk);
    EXPECT_TRUE(block->origin().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_EQ(block->close(), Tavo::eOk);
}

TEST(KtDbBlockTableRecordCommentsTest, LineBreaksBecomeSpaces)
{
    KtString cleaned;
    // Each character of the break becomes one space, so \r\n leaves two and the text keeps its
    // length. The return value says whether anything was replaced.
    EXPECT_TRUE(KtDbImpBlockTableRecord::commentsWithoutLineBreaks(L"a\r\nb", cleaned));
    EXPECT_STREQ(cleaned.kwszPtr(), L"a  b");
    // With nothing to replace the result is false, but the text is still copied and overwrites
    // what the string held from the call before.
    EXPECT_FALSE(KtDbImpBlockTableRecord::commentsWithoutLineBreaks(L"plain", cleaned));
    EXPECT_STREQ(cleaned.kwszPtr(), L"plain");
}

TEST_F(KtDbBlockTableRecordTest, ReferenceListKeepsNullEntriesAndSkipsThem)
{
    KtDbBlockTableRecord *door = addRecord(L"Door");
    KtDbBlockTableRecord *space = addRecord(L"Space");
    KtDbObjectId refs[2];
    // The references are appended to Space and then registered with Door by hand. They are not
    // told which block they insert, so the explicit call is what fills Door's list.
    for (KtDbObjectId &ref : refs) {
        auto *reference = new KtDbBlockReference;
        ASSERT_EQ(space->appendKtDbEntity(ref, reference), Tavo::eOk);
        ASSERT_EQ(reference->close(), Tavo::eOk);
        EXPECT_TRUE(KtDbImpBlockTableRecord::addReferenceId(door, ref));
    }
    // An id already listed returns true without being added again, so true means that it is
    // registered, not that it is new. A null id is refused, and the length stays 2.
    EXPECT_TRUE(KtDbImpBlockTableRecord::addReferenceId(door, refs[0]));
    EXPECT_FALSE(KtDbImpBlockTableRecord::addReferenceId(door, KtDbObjectId()));
    EXPECT_EQ(imp(door)->blockReferenceIds().length(), 2);
    EXPECT_EQ(space->close(), Tavo::eOk);

    // Fetched in advance, because the removal below closes Door and the test then needs the id to
    // open it again.
    const KtDbObjectId doorId = door->objectId();
    EXPECT_EQ(KtDbImpBlockTableRecord::removeReferenceId(door, refs[0]), Tavo::eOk); // closes
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, doorId, KtDb::kForWrite), Tavo::eOk);
    // The removal replaces the id with null and keeps the slot, so the length is still 2. Code
    // that reads this list has to expect null entries, and its length is not the number of
    // references.
    ASSERT_EQ(imp(door)->blockReferenceIds().length(), 2);
    EXPECT_TRUE(imp(door)->blockReferenceIds()[0].isNull());
    EXPECT_TRUE(imp(door)->hasBlockReference());

    // A null entry of the other list is passed over, not the end of the walk.
    KtDbBlockTableRecord *copy = addRecord(L"Copy");
    // Door's list is now null, refs[1]. The copy skips the null and takes the rest, which leaves
    // it with one entry.
    EXPECT_EQ(imp(copy)->appendBlockReferences(imp(door)), Tavo::eOk);
    ASSERT_EQ(imp(copy)->blockReferenceIds().length(), 1);
    EXPECT_EQ(imp(copy)->blockReferenceIds()[0], refs[1]);

    // refs[0] is put in beforehand to show how the two getters differ: the first adds to the
    // caller's array, the second discards what is there. As no reference has been erased, the
    // second leaves the array empty.
    KtDbObjectIdArray ids;
    ids.append(refs[0]);
    EXPECT_EQ(door->getBlockReferenceIds(ids), Tavo::eOk);
    ASSERT_EQ(ids.length(), 2); // appended to what the caller had
    EXPECT_EQ(ids[1], refs[1]);
    EXPECT_EQ(door->getErasedBlockReferenceIds(ids), Tavo::eOk);
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(copy->close(), Tavo::eOk);
    EXPECT_EQ(door->close(), Tavo::eOk);

    // Verifying registers a missing reference through a write open of the closed record.
    EXPECT_TRUE(KtDbImpBlockTableRecord::verifyReferenceId(doorId, refs[0]));
    // The record was closed for the call above, which needs to open it for write itself. The check
    // opens it again, this time for read, to see refs[0] back in the list. A null record id simply
    // gives false.
    ASSERT_EQ(ktdbOpenKtDbObject(opened, doorId, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(imp(door)->blockReferenceIds().contains(refs[0]));
    EXPECT_EQ(opened->close(), Tavo::eOk);
    EXPECT_FALSE(KtDbImpBlockTableRecord::verifyReferenceId(KtDbObjectId(), refs[0]));
}

namespace {

// As many block references as refs has room for, appended to space, which is closed then; refs
// holds their ids in id order.
void appendSortedReferences(KtDbBlockTableRecord *space, std::vector<KtDbObjectId> &refs)
{
    // A failed ASSERT in here ends only this helper, so the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    for (KtDbObjectId &ref : refs) {
        auto *reference = new KtDbBlockReference;
        ASSERT_EQ(space->appendKtDbEntity(ref, reference), Tavo::eOk);
        ASSERT_EQ(reference->close(), Tavo::eOk);
    }
    EXPECT_EQ(space->close(), Tavo::eOk);
    // After the sort a higher index means a higher id. The tests can then choose an ascending or a
    // mixed order of registration simply by choosing indices.
    std::sort(refs.begin(), refs.end());
}

} // namespace

TEST_F(KtDbBlockTableRecordTest, ReferencesRegisterOnceInAnyOrder)
{
    KtDbBlockTableRecord *door = addRecord(L"Door");
    KtDbBlockTableRecord *space = addRecord(L"Space");
    std::vector<KtDbObjectId> refs(6);
    ASSERT_NO_FATAL_FAILURE(appendSortedReferences(space, refs));
    // In order, then again, then out of order with repeats: each id is in the list once.
    const int order[] = {0, 2, 4, 4, 0, 2, 5, 1, 3, 1, 5, 0, 3};
    for (const int i : order)
        EXPECT_TRUE(KtDbImpBlockTableRecord::addReferenceId(door, refs[i]));
    const KtArray<KtDbObjectId> &list = imp(door)->blockReferenceIds();
    ASSERT_EQ(list.length(), 6);
    for (const KtDbObjectId &ref : refs)
        EXPECT_TRUE(list.contains(ref));
    // After a removal leaves a null entry the list still takes each id once.
    const KtDbObjectId doorId = door->objectId();
    // Slot 2 of the sorted ids leaves a null behind. Registering everything again adds just that
    // one id at the end: six old slots plus one new entry make 7.
    EXPECT_EQ(KtDbImpBlockTableRecord::removeReferenceId(door, refs[2]), Tavo::eOk); // closes
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, doorId, KtDb::kForWrite), Tavo::eOk);
    for (const int i : order)
        EXPECT_TRUE(KtDbImpBlockTableRecord::addReferenceId(door, refs[i]));
    EXPECT_EQ(imp(door)->blockReferenceIds().length(), 7);
    EXPECT_EQ(door->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordTest, NestedCollectionFollowsTheContainingBlocks)
{
    // A inserted once in model space and once in B; B inserted twice in model space.
    KtDbBlockTableRecord *a = addRecord(L"A");
    KtDbBlockTableRecord *b = addRecord(L"B");
    KtDbBlockTableRecord *model = addRecord(L"Model");
    // Puts a new reference into one record and registers its id with the block it stands for. The
    // first argument is the container, the second the block inserted.
    auto insert = [](KtDbBlockTableRecord *into, KtDbBlockTableRecord *block) {
        auto *reference = new KtDbBlockReference;
        KtDbObjectId id;
        EXPECT_EQ(into->appendKtDbEntity(id, reference), Tavo::eOk);
        EXPECT_EQ(reference->close(), Tavo::eOk);
        EXPECT_TRUE(KtDbImpBlockTableRecord::addReferenceId(block, id));
    };
    insert(model, a);
    insert(b, a);
    insert(model, b);
    insert(model, b);
    EXPECT_EQ(model->close(), Tavo::eOk);
    EXPECT_EQ(b->close(), Tavo::eOk);

    // The direct list holds the references to A itself, one in Model and one in B, so 2.
    KtDbObjectIdArray direct;
    EXPECT_EQ(a->getBlockReferenceIds(direct), Tavo::eOk);
    EXPECT_EQ(direct.length(), 2);
    // With false the search goes on to the blocks that contain A. B does, so its own two
    // references join the 2 direct ones: 4. This counts references, not visible copies of A, of
    // which there would be 1 + 2 = 3.
    KtDbObjectIdArray all;
    EXPECT_EQ(a->getBlockReferenceIds(all, false), Tavo::eOk);
    EXPECT_EQ(all.length(), 4);
    EXPECT_EQ(a->close(), Tavo::eOk);

    KtDbBlockTableRecord loose;
    // A record outside a database is refused with eNoDatabase when the third argument is set.
    EXPECT_EQ(loose.getBlockReferenceIds(all, true, true), Tavo::eNoDatabase);
}

TEST_F(KtDbBlockTableRecordTest, XrefStatus)
{
    // Each step sets one more mark and the test itself clears none, so every new status has to win
    // over those before it. The order of the steps shows the precedence, from not external at all
    // up to unloaded, which comes before resolved.
    KtDbBlockTableRecord *block = addRecord(L"Site");
    EXPECT_EQ(block->xrefStatus(), KtDb::kXrefNone);
    ASSERT_EQ(block->setIsFromExternalReference(true), Tavo::eOk);
    EXPECT_EQ(block->xrefStatus(), KtDb::kXrefUnreferenced);
    ASSERT_EQ(imp(block)->setRecordFlag(KtDbSymbolTableRecordImp::kReferenced, true), Tavo::eOk);
    EXPECT_EQ(block->xrefStatus(), KtDb::kXrefUnresolved);
    imp(block)->setBlockFlag(KtDbImpBlockTableRecord::kXrefFileNotFound, true);
    EXPECT_EQ(block->xrefStatus(), KtDb::kXrefFileNotFound);
    ASSERT_EQ(block->setXrefDatabase(db.get()), Tavo::eOk);
    EXPECT_EQ(block->xrefStatus(), KtDb::kXrefResolved);
    ASSERT_EQ(block->setIsUnloaded(true), Tavo::eOk);
    EXPECT_EQ(block->xrefStatus(), KtDb::kXrefUnloaded);
    EXPECT_EQ(block->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordTest, BlockEntityCarriesTheRecordHeader)
{
    // A BLOCK naming no record makes one and files the header into it.
    PvEntityDxfGroups groups(db.get(),
                             "100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\nSite\n70\n52\n"
                             "10\n1.0\n20\n2.0\n30\n3.0\n3\nSite\n1\nsite.dwg\n4\nLot\n",
                             false, "BLOCK");
    KtDbBlockBegin begin;
    groups.filer->haltAtClassBoundries(true);
    // The begin object is on the stack and has no owner. Reading the header gives it one, and the
    // new owner's id is the only way to reach the record made for it.
    ASSERT_EQ(begin.dxfInFields(groups.filer.get()), Tavo::eOk);
    ASSERT_FALSE(begin.ownerId().isNull());
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, begin.ownerId(), KtDb::kForRead), Tavo::eOk);
    auto *record = KtDbBlockTableRecord::cast(opened);
    ASSERT_NE(record, nullptr);
    const wchar_t *text = nullptr;
    ASSERT_EQ(record->getName(text), Tavo::eOk);
    EXPECT_STREQ(text, L"Site");
    EXPECT_TRUE(record->isFromExternalReference());
    EXPECT_TRUE(record->isDependent());
    EXPECT_FALSE(record->isResolved()); // 0x20 of the group is never taken
    EXPECT_TRUE(record->origin().isEqualTo(KtGePoint3d(1, 2, 3)));
    ASSERT_EQ(record->pathName(text), Tavo::eOk);
    EXPECT_STREQ(text, L"site.dwg");
    ASSERT_EQ(record->comments(text), Tavo::eOk);
    EXPECT_STREQ(text, L"Lot");
    // The record was opened for read to check what came in; setting the overlay flag needs it open
    // for write.
    ASSERT_EQ(record->upgradeOpen(), Tavo::eOk);
    ASSERT_EQ(record->setIsFromOverlayReference(true), Tavo::eOk);

    // The output keeps the overlay bit of an external reference.
    begin.setOwnerId(record->objectId());
    PvDbDxfRecordingOutFiler out;
    ASSERT_EQ(begin.dxfOutFields(&out), Tavo::eOk);
    const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(out.groups, L"AcDbBlockBegin");
    // emplace keeps the first group of each code. Looking up a code that was not written yields an
    // empty group, and numbers.at(0) then throws instead of reading past the end.
    std::map<short, PvDbDxfGroup> byCode;
    for (const PvDbDxfGroup &group : own)
        byCode.emplace(group.code, group);
    EXPECT_EQ(byCode[2].text, L"Site");
    // The input flags 52 are 0x34, that is 4, 0x10 and 0x20. Without 0x20 the record holds 0x14,
    // and the overlay flag set above adds 8, which gives 0x1C.
    EXPECT_EQ(byCode[70].numbers.at(0), 0x1C);
    EXPECT_EQ(byCode[1].text, L"site.dwg");
    EXPECT_EQ(byCode[4].text, L"Lot");
    EXPECT_EQ(record->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordTest, R12BlockEntityFilesTheHeaderIntoItsRecord)
{
    // The drawing's reader refuses R12 files: the groups go to the input filer of one.
    const auto readR12 = [this](KtDbBlockBegin &begin, const std::string &groups) {
        // The last argument gives the input its R12 version. The implementation's reader is called
        // directly, so its status is the one the tests compare.
        PvEntityDxfGroups input(db.get(), groups, false, "BLOCK", "AC1009");
        return KtDbSystemInternals::getImpObject(&begin)->dxfInFields_R12(input.filer.get());
    };
    // Opens the record afresh and compares the header filed into it. Only the low seven flag bits
    // take part, so other bits of the record do not matter.
    const auto expectHeader = [](KtDbObjectId id, const wchar_t *name, std::uint16_t flags,
                                 const KtGePoint3d &base, const wchar_t *path) {
        KtDbBlockTableRecord *record = openRecord(id, KtDb::kForRead);
        ASSERT_NE(record, nullptr);
        const wchar_t *text = nullptr;
        ASSERT_EQ(record->getName(text), Tavo::eOk);
        EXPECT_STREQ(text, name);
        EXPECT_EQ(imp(record)->flags() & 0x7F, flags);
        EXPECT_TRUE(record->origin().isEqualTo(base));
        ASSERT_EQ(record->pathName(text), Tavo::eOk);
        EXPECT_STREQ(text, path);
        EXPECT_EQ(record->close(), Tavo::eOk);
    };

    // Without an owner the BLOCK makes its record, which joins the table only when the load
    // composes the blocks. Groups 3 and 67 are passed over, the colour goes to the entity.
    KtDbBlockBegin loose;
    ASSERT_EQ(readR12(loose, "8\n0\n62\n3\n67\n1\n2\nDOOR\n70\n68\n10\n1.5\n20\n2.5\n30\n3.5\n"
                             "3\nOTHER\n1\ndoor.dwg\n"),
              Tavo::eOk);
    ASSERT_FALSE(loose.ownerId().isNull());
    // Flag group 68 is 0x44 and arrives unchanged. The name stays DOOR although group 3 says
    // OTHER.
    expectHeader(loose.ownerId(), L"DOOR", 0x44, KtGePoint3d(1.5, 2.5, 3.5), L"door.dwg");
    EXPECT_EQ(loose.colorIndex(), 3);
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(table->has(loose.ownerId()));
    EXPECT_EQ(table->close(), Tavo::eOk);

    // An owner takes bits 1, 4, 8, 0x10, 0x20 and 0x40 as the group gives them, the resolved
    // bit too; the attribute-definition bit stays.
    KtDbBlockTableRecord *site = addRecord(L"SITE");
    (void)imp(site)->setFlags(0x2 | 0x8 | 0x10 | 0x40);
    // The record starts with flags 0x5A, a mix of bits that the input is to clear and the one bit,
    // 0x2, that it has to keep.
    const KtDbObjectId siteId = site->objectId();
    ASSERT_EQ(site->close(), Tavo::eOk);
    KtDbBlockBegin begin;
    begin.setOwnerId(siteId);
    ASSERT_EQ(readR12(begin, "8\n0\n2\nSITE\n70\n36\n10\n4\n20\n5\n30\n6\n1\nsite.dwg\n"),
              Tavo::eOk);
    EXPECT_EQ(begin.ownerId(), siteId);
    // Group 70 is 36, or 0x24. Bits 8, 0x10 and 0x40 of the old flags go, 0x2 stays, and 0x24 |
    // 0x2 gives 0x26.
    expectHeader(siteId, L"SITE", 0x26, KtGePoint3d(4, 5, 6), L"site.dwg");
    // A BLOCK without a name leaves the record its own.
    ASSERT_EQ(readR12(begin, "8\n0\n70\n0\n10\n0\n20\n0\n30\n0\n"), Tavo::eOk);
    // A header without group 1 empties the path instead of keeping site.dwg, while a missing name
    // keeps the old one. Flags of 0 again leave the 0x2 in place.
    expectHeader(siteId, L"SITE", 0x2, KtGePoint3d(0, 0, 0), L"");

    // An owner that does not open ends the input with the open status.
    site = openRecord(siteId, KtDb::kForWrite);
    // The owner is erased while begin still holds its id, so the next read finds an owner it
    // cannot open and passes on eWasErased.
    ASSERT_NE(site, nullptr);
    ASSERT_EQ(site->erase(), Tavo::eOk);
    ASSERT_EQ(site->close(), Tavo::eOk);
    EXPECT_EQ(readR12(begin, "8\n0\n2\nSITE\n70\n0\n"), Tavo::eWasErased);
}

TEST_F(KtDbBlockTableRecordTest, BlockMarkersNeitherCastNorReceiveShadows)
{
    KtDbBlockBegin begin;
    KtDbBlockEnd end;
    // The casts give both markers one element type, which the braced list needs.
    for (KtDbEntity *marker :
         {static_cast<KtDbEntity *>(&begin), static_cast<KtDbEntity *>(&end)}) {
        // The setters report success, yet the getters still answer false. A caller cannot tell
        // from the status that the setting was ignored.
        EXPECT_EQ(marker->setCastShadows(true), Tavo::eOk);
        EXPECT_EQ(marker->setReceiveShadows(true), Tavo::eOk);
        EXPECT_FALSE(marker->castShadows());
        EXPECT_FALSE(marker->receiveShadows());
    }
}

TEST_F(KtDbBlockTableRecordTest, R12BlockEntityWritesTheHeaderOfItsRecord)
{
    // Keeps the 2D points too, which the first R12 files hold.
    class R12Out : public PvDbDxfRecordingOutFiler
    {
    public:
        using PvDbDxfRecordingOutFiler::PvDbDxfRecordingOutFiler;

        // Stores the point as two numbers, so its length in the record of groups shows whether a
        // 2D or a 3D point was written.
        Tavo::ErrorStatus writePoint2d(short code, const KtGePoint2d &value, int) override
        {
            groups.push_back({code, {value.x, value.y}, {}});
            return Tavo::eOk;
        }
    };

    // Sets the raw flag word first, then a path and a base point. The point is the same for every
    // record, so the expected group 10 depends on the version alone.
    const auto setHeader = [](KtDbObjectId id, std::uint16_t flags, const wchar_t *path) {
        KtDbBlockTableRecord *record = openRecord(id, KtDb::kForWrite);
        ASSERT_NE(record, nullptr);
        (void)imp(record)->setFlags(flags);
        ASSERT_EQ(record->setPathName(path), Tavo::eOk);
        ASSERT_EQ(record->setOrigin(KtGePoint3d(1, 2, 3)), Tavo::eOk);
        ASSERT_EQ(record->close(), Tavo::eOk);
    };
    std::wstring layer;
    // Writes the BLOCK of one record as the given version and returns the groups. The record is
    // closed before the output, because the writer opens the owner by itself; the end of this test
    // shows what happens when it cannot.
    const auto writeR12 = [&layer](KtDbObjectId id, int version,
                                   std::vector<PvDbDxfGroup> &groups) {
        KtDbBlockTableRecord *record = openRecord(id, KtDb::kForRead);
        KtDbBlockBegin *begin = nullptr;
        EXPECT_EQ(record->openBlockBegin(begin, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        R12Out out(static_cast<KtDb::KtDbDwgVersion>(version));
        const Tavo::ErrorStatus es =
                KtDbSystemInternals::getImpObject(begin)->dxfOutFields_R12(&out);
        // layer() returns a string that the caller has to free. A copy is kept outside the lambda,
        // to compare with group 8 later.
        wchar_t *name = begin->layer();
        layer = name;
        delete[] name;
        EXPECT_EQ(begin->close(), Tavo::eOk);
        groups = out.groups;
        return es;
    };

    // An overlay that depends on an external reference, and a plain block with the bits only
    // external references keep; both spaces with a path, under the names an R12 save gives them.
    const KtDbObjectId overlay = addClosedRecord(L"DOOR");
    // 0x7F sets all seven low bits. The plain block gets 0x7B, which is the same without 4, the
    // bit of an external reference.
    setHeader(overlay, 0x7F, L"door.dwg");
    const KtDbObjectId plain = addClosedRecord(L"WINDOW");
    setHeader(plain, 0x7B, L"");
    KtDbImpDatabase *header = KtDbImpDatabase::of(db.get());
    // The database header has to name these two records as its spaces before the output, since
    // that and not the record's name is what the setHeader calls below go by as well.
    header->setModelSpace(addClosedRecord(L"$MODEL_SPACE"));
    header->setPaperSpace(addClosedRecord(L"$PAPER_SPACE"));
    setHeader(header->modelSpace(), 0, L"model.dwg");
    setHeader(header->paperSpace(), 0, L"paper.dwg");

    // codes lists the groups in the exact order they must appear. A null path means that groups 3
    // and 1 are not written at all, which differs from an empty path.
    struct Case
    {
        KtDbObjectId id;
        int version;
        std::vector<short> codes;
        int flags;
        const wchar_t *path;
    };

    // For the overlay, 0x7F without 8 is 0x77, and without 0x10 too it is 0x67. The plain block
    // loses 8, 0x20 and 0x40 of its 0x7B, leaving 0x13, and in the older version 0x3. The spaces
    // write an empty path although they have one, and paper space adds group 67.
    const std::vector<Case> cases = {
            // AC1009 and AC1007: 3D base point, name again and path; 0x10 kept, no overlay.
            {overlay, 16, {0, 8, 2, 70, 10, 3, 1}, 0x77, L"door.dwg"},
            {overlay, 14, {0, 8, 2, 70, 10, 3, 1}, 0x77, L"door.dwg"},
            // AC1005: 3D point, no 0x10, no name or path; older: a 2D point.
            {overlay, 12, {0, 8, 2, 70, 10}, 0x67, nullptr},
            {overlay, 10, {0, 8, 2, 70, 10}, 0x67, nullptr},
            {plain, 16, {0, 8, 2, 70, 10, 3, 1}, 0x13, L""},
            {plain, 12, {0, 8, 2, 70, 10}, 0x3, nullptr},
            {header->modelSpace(), 16, {0, 8, 2, 70, 10, 3, 1}, 0, L""},
            {header->paperSpace(), 16, {0, 67, 8, 2, 70, 10, 3, 1}, 0, L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<PvDbDxfGroup> groups;
        ASSERT_EQ(writeR12(c.id, c.version, groups), Tavo::eOk);
        std::map<short, PvDbDxfGroup> byCode;
        std::vector<short> codes;
        for (const PvDbDxfGroup &group : groups) {
            codes.push_back(group.code);
            byCode.emplace(group.code, group);
        }
        // Comparing the whole sequence catches a group that is missing, additional or out of
        // place, which the lookups by code below would not.
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(byCode[0].text, L"BLOCK");
        EXPECT_EQ(byCode[8].text, layer);
        EXPECT_EQ(byCode[70].numbers.at(0), c.flags);
        // The base point is (1, 2, 3). Version 12 and later write all three numbers, version 10
        // drops the 3.
        const std::vector<double> base =
                c.version >= 12 ? std::vector<double>{1, 2, 3} : std::vector<double>{1, 2};
        EXPECT_EQ(byCode[10].numbers, base);
        if (c.path) {
            EXPECT_EQ(byCode[3].text, byCode[2].text);
            EXPECT_EQ(byCode[1].text, c.path);
        }
        // Counted first, because looking the code up directly would add an empty group to the map.
        // Of the cases here only paper space has it.
        if (byCode.count(67)) {
            EXPECT_EQ(byCode[67].numbers.at(0), 1);
        }
    }

    // A record that does not open ends the output with the open status.
    KtDbBlockTableRecord *record = openRecord(plain, KtDb::kForRead);
    KtDbBlockBegin *begin = nullptr;
    // The begin object is opened while the record is still open for read, and the record is
    // upgraded afterwards. The writer then meets an owner held for write and returns
    // eWasOpenForWrite.
    ASSERT_EQ(record->openBlockBegin(begin, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(record->upgradeOpen(), Tavo::eOk);
    R12Out out(KtDb::kDwgAC1009);
    EXPECT_EQ(KtDbSystemInternals::getImpObject(begin)->dxfOutFields_R12(&out),
              Tavo::eWasOpenForWrite);
    EXPECT_EQ(begin->close(), Tavo::eOk);
    EXPECT_EQ(record->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordTest, RegistrationWithAnApplicationNameCallback)
{
    // Registered already: the class stands as it was.
    KtRxClass *registered = KtDbBlockTableRecord::desc();
    // A second registration returns the existing class and ignores the callback passed with it, so
    // the class still has none.
    EXPECT_EQ(KtDbBlockTableRecord::rxInit(&blockRecordTestAppName), registered);
    EXPECT_EQ(registered->appNameCallbackPtr(), nullptr);

    // Registered afresh (in a process of its own, whose class dictionary loses the class first).
    EXPECT_EXIT(
            {
                auto *classes = KtRxDictionary::cast(ktrxSysRegistry()->at(L"ClassDictionary"));
                (void)classes->remove(L"AcDbBlockTableRecord");
                KtRxClass *cls = KtDbBlockTableRecord::rxInit(&blockRecordTestAppName);
                const bool ok = cls && cls == KtDbBlockTableRecord::desc()
                                && cls->appNameCallbackPtr() == &blockRecordTestAppName
                                && std::wcscmp(cls->dxfName(), L"BLOCK_RECORD") == 0
                                && std::wcscmp(cls->appName(), L"MORVA") == 0;
                std::_Exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
}

TEST_F(KtDbBlockTableRecordTest, ReferenceListFindsEachIdOnceInAnyOrder)
{
    // Ids registering as a load gives them: an ascending run, then earlier and later ones in
    // turn, then removals and repeats of every kind. Each id goes in once, in the order it first
    // came: in a short list and in one long enough for the rest to be hashed.
    for (const int count : {12, 300}) {
        SCOPED_TRACE(count);
        // The records of the first round stay in the database, so the second round takes other
        // names.
        KtDbBlockTableRecord *door = addRecord(count == 12 ? L"Door" : L"Gate");
        KtDbBlockTableRecord *space = addRecord(count == 12 ? L"Space" : L"Yard");
        std::vector<KtDbObjectId> sorted(count);
        ASSERT_NO_FATAL_FAILURE(appendSortedReferences(space, sorted));
        std::vector<int> order;
        // For 12 this gives the run 4 to 8, then 0, 9, 1, 10, 2, 11, 3. For 300 it is 100 to 200,
        // a run of 101, and then 199 ids from below and above in turn.
        for (int i = count / 3; i <= 2 * count / 3; ++i)
            order.push_back(i);
        for (int i = 0; i < count / 3; ++i) {
            order.push_back(i);
            // The upper part can be one id shorter than the lower one: for 12 it has 9, 10 and 11
            // against 0 to 3. Without this check the last turn would run past the end.
            if (2 * count / 3 + 1 + i < count)
                order.push_back(2 * count / 3 + 1 + i);
        }
        ASSERT_EQ(int(order.size()), count);
        for (int i : order)
            EXPECT_TRUE(KtDbImpBlockTableRecord::addReferenceId(door, sorted[i]));
        for (int i : order)
            EXPECT_TRUE(KtDbImpBlockTableRecord::addReferenceId(door, sorted[i]));
        // This refers to the record's own list, not to a copy, so it shows the later removals and
        // additions too, through each close and open of the record.
        const KtArray<KtDbObjectId> &ids = imp(door)->blockReferenceIds();
        ASSERT_EQ(ids.length(), count);
        // The list keeps the order of first arrival, not the order of the ids, and the second
        // round of registrations moved nothing.
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(ids[i], sorted[order[i]]);

        // A removal inside the ascending part leaves a null there, one past it a null in the
        // rest; each id registers again at the end, once.
        const KtDbObjectId doorId = door->objectId();
        // For 12 these are order[2] = 6, inside the ascending run, and order[10] = 11, among the
        // ids that came after it.
        const int inRun = order[2], inRest = order[count - 2];
        EXPECT_EQ(KtDbImpBlockTableRecord::removeReferenceId(door, sorted[inRun]), Tavo::eOk);
        KtDbObject *opened = nullptr;
        // The removal closes the record, so it has to be opened for write again before the next
        // removal, and once more before the registrations.
        ASSERT_EQ(ktdbOpenKtDbObject(opened, doorId, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(KtDbImpBlockTableRecord::removeReferenceId(door, sorted[inRest]), Tavo::eOk);
        ASSERT_EQ(ktdbOpenKtDbObject(opened, doorId, KtDb::kForWrite), Tavo::eOk);
        for (int i : order)
            EXPECT_TRUE(KtDbImpBlockTableRecord::addReferenceId(door, sorted[i]));
        // The loop has put this id back already, so one more registration must find it in its new
        // place and add nothing.
        EXPECT_TRUE(KtDbImpBlockTableRecord::addReferenceId(door, sorted[inRest]));
        // The two nulls keep their slots and the two ids come back at the end, so 12 becomes 14.
        // The loop reaches order[2] before order[count - 2], which is why the id from the run
        // stands first of the two.
        ASSERT_EQ(ids.length(), count + 2);
        EXPECT_TRUE(ids[2].isNull());
        EXPECT_TRUE(ids[count - 2].isNull());
        EXPECT_EQ(ids[count], sorted[inRun]);
        EXPECT_EQ(ids[count + 1], sorted[inRest]);
        EXPECT_EQ(opened->close(), Tavo::eOk);
    }
}
