// Shallow copies and deep clones of objects through stand-in copy and clone filers.
#include "KtDbCloneHooks.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbObjectReactor.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbReactorCollection.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <deque>

// A concrete object class of the tests: the object class itself has no factory.
class PvCloneTestObject : public KtDbObject
{
    KTRX_DECLARE_CLASS(PvCloneTestObject)
};

namespace {
// The creation function handed to KTRX_DEFINE_CLASS below. It must be declared before that macro
// names it, and the new object belongs to the caller.
KtRxObject *makeCloneTestObject()
{
    return new PvCloneTestObject;
}
} // namespace

KTRX_DEFINE_CLASS(PvCloneTestObject, KtDbObject, L"PvCloneTestObject", L"AcDbObject", 0, 0, 0,
                  makeCloneTestObject, L"PVCLONETESTOBJECT", L"Tests")

namespace {

// Brings the runtime up once for the process. The static flag keeps later tests from registering
// the classes again. The order matters: the predefined classes supply the parent class KtDbObject,
// rxInit then registers the test class under it, and the hierarchy is built last so that it
// includes the test class.
void startCloneRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    static bool registered = false;
    if (!registered) {
        ktdbRxInitPredefinedClasses();
        PvCloneTestObject::rxInit();
        ktrxBuildClassHierarchy();
        registered = true;
    }
}

// Accepts an instance of whatever class the tests add to a database and keeps no count of them.
// The remaining services are inherited from the base.
struct CloneDbServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
};

// The stand-in for the cloning module's filers: an in-memory filer of the given type that
// remembers the ownership ids written to it and, as a shallow-copy filer, reads them back null.
class CloneTestFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    explicit CloneTestFiler(int type) : m_type(type) {}

    // The type is chosen at construction, so one class serves as the filer for shallow copies,
    // deep clones and wblock clones.
    int filerType() const override { return m_type; }

    // Queues the ids in the order the object writes them, which is the order in which nextOwned
    // later hands them out. Null ids are left out of the queue but still go to the base filer, so
    // that a later read finds a value for every id written.
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override
    {
        if (!id.isNull())
            owned.push_back(id);
        return KtDbDwgFilerBase::writeHardOwnershipId(id);
    }

    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId *id) override
    {
        // The base read comes first even for a shallow copy, because it moves the read position
        // past the id. Skipping it would shift whatever is read afterwards.
        const Tavo::ErrorStatus es = KtDbDwgFilerBase::readHardOwnershipId(id);
        // A shallow copy must not end up owning what the source owns, so its ownership ids turn
        // null here. The deep and wblock filers hand back the id as it was written.
        if (m_type == KtDb::kCopyFiler && id)
            *id = KtDbHardOwnershipId();
        return es;
    }

    // With s_failReads set, a 32-bit integer read reports eFilerError while writes still succeed.
    // The source can thus be filed out normally and the failure comes when the clone reads its
    // data.
    Tavo::ErrorStatus readInt32(int *value) override
    {
        if (s_failReads)
            return Tavo::eFilerError;
        return KtDbDwgFilerBase::readInt32(value);
    }

    // Filled at the back by writeHardOwnershipId and emptied from the front by nextOwned.
    std::deque<KtDbObjectId> owned;
    // Static because the filers are made inside the hook functions, where a test has no pointer to
    // the filer it wants to fail.
    static bool s_failReads;

private:
    int m_type;
};

bool CloneTestFiler::s_failReads = false;

// The filer works in memory and needs nothing from the database, so the argument stays unnamed.
// The two functions below ignore their mapping in the same way.
KtDbDwgFiler *newShallowFiler(KtDbDatabase *)
{
    return new CloneTestFiler(KtDb::kCopyFiler);
}

KtDbDwgFiler *newDeepFiler(KtDbIdMapping &)
{
    return new CloneTestFiler(KtDb::kDeepCloneFiler);
}

KtDbDwgFiler *newWblockFiler(KtDbIdMapping &)
{
    return new CloneTestFiler(KtDb::kWblockCloneFiler);
}

// Takes the next owned id off the filer's queue, so an id is handed out once per time it was
// written. With A and B queued, three calls give A, B and then false, and the last one leaves id
// untouched.
bool nextOwned(KtDbDwgFiler *filer, KtDbObjectId &id)
{
    // The cast relies on the fixture's hooks, which create nothing but CloneTestFiler objects.
    // Installing another filer factory next to this function would break it.
    auto *own = static_cast<CloneTestFiler *>(filer);
    if (own->owned.empty())
        return false;
    id = own->owned.front();
    own->owned.pop_front();
    return true;
}

// Hard ownership is a hard reference too.
bool nextHard(KtDbDwgFiler *filer, KtDbObjectId &id)
{
    return nextOwned(filer, id);
}

// Keeps the two arguments of the latest copied() notification. Both stay null until one arrives,
// and the test just compares the pointers.
class CopiedReactor : public KtDbObjectReactor
{
public:
    void copied(const KtDbObject *object, const KtDbObject *copy) override
    {
        source = object;
        target = copy;
    }

    const KtDbObject *source = nullptr;
    const KtDbObject *target = nullptr;
};

// Gives each test a fresh database that runs on the services and hooks defined above, and puts the
// previous ones back afterwards.
class ObjectClone : public ::testing::Test
{
protected:
    // Services and hooks are set before the database is created, and TearDown deletes the database
    // before restoring them. They therefore serve the database for its whole life.
    void SetUp() override
    {
        startCloneRuntime();
        former = KtDbImpObject::setDatabaseServices(&services);
        KtDbCloneHooks hooks;
        hooks.newShallowCopyFiler = newShallowFiler;
        hooks.newDeepCloneFiler = newDeepFiler;
        hooks.nextOwnedObject = nextOwned;
        hooks.newWblockCloneFiler = newWblockFiler;
        hooks.nextHardObject = nextHard;
        // install returns the hooks that were in force, which TearDown needs in order to put them
        // back.
        formerHooks = KtDbCloneHooks::install(&hooks);
        db = new KtDbDatabase(false, true);
    }

    void TearDown() override
    {
        // Reset here and not in the test, because a failed ASSERT leaves the test body early and
        // the flag would then spoil the reads of the tests that follow.
        CloneTestFiler::s_failReads = false;
        delete db;
        KtDbCloneHooks::install(&formerHooks);
        KtDbImpObject::setDatabaseServices(former);
    }

    // Adds object, or a new PvCloneTestObject when none is given, to db. The object stays open
    // after the call, so the caller has to close it, while the database takes over its ownership.
    KtDbObject *added(KtDbObject *object = nullptr)
    {
        if (!object)
            object = new PvCloneTestObject;
        EXPECT_EQ(db->addKtDbObject(object), Tavo::eOk);
        return object;
    }

    // For objects that a test needs by id alone. The id is fetched before close(), after which the
    // object must be reached by opening the id again.
    KtDbObjectId addedId(KtDbObject *object = nullptr)
    {
        object = added(object);
        const KtDbObjectId id = object->objectId();
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    static KtDbImpObject *imp(KtDbObject *object)
    {
        return KtDbSystemInternals::getImpObject(object);
    }

    CloneDbServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbCloneHooks formerHooks;
    KtDbDatabase *db = nullptr;
};

} // namespace

TEST_F(ObjectClone, CopyFromChecksItsSourceFirst)
{
    PvCloneTestObject target;
    // The persistent reactor is state that a copy would replace. Finding it unchanged below shows
    // that the refused calls returned before touching the target.
    target.addPersistentReactor(addedId());
    KtDbDictionary otherClass;
    EXPECT_EQ(target.copyFrom(nullptr), Tavo::eNullObjectPointer);
    EXPECT_EQ(target.copyFrom(&otherClass), Tavo::eWrongObjectType);
    ASSERT_NE(target.reactors(), nullptr);
    EXPECT_EQ(target.reactors()->length(), 1);

    // Both objects are of the right class and resident, but in different databases, so the
    // database check is the one that answers here.
    KtDbDatabase other(false, true);
    KtDbObject *elsewhere = new PvCloneTestObject;
    ASSERT_EQ(other.addKtDbObject(elsewhere), Tavo::eOk);
    KtDbObject *here = added();
    EXPECT_EQ(here->copyFrom(elsewhere), Tavo::eWrongDatabase);
    EXPECT_EQ(here->close(), Tavo::eOk);
    // Closed before other goes out of scope and takes its objects with it.
    EXPECT_EQ(elsewhere->close(), Tavo::eOk);
}

TEST_F(ObjectClone, CopyFromTakesTheStateButNoOwnershipAndTellsTheSourceReactors)
{
    KtDbObject *source = added();
    const KtDbObjectId reactorId = addedId();
    source->addPersistentReactor(reactorId);
    // The extension dictionary is hard-owned, so its id passes through writeHardOwnershipId and
    // comes back null from the shallow-copy filer. The persistent reactor id is a plain reference
    // and survives the copy.
    imp(source)->setXDictionaryId(addedId());
    CopiedReactor reactor;
    source->addReactor(&reactor);

    // The target belongs to no database, which copyFrom accepts even though the source is
    // resident.
    PvCloneTestObject target;
    ASSERT_EQ(target.copyFrom(source), Tavo::eOk);
    EXPECT_TRUE(target.hasPersistentReactor(reactorId));
    EXPECT_TRUE(imp(&target)->getXDictionaryId().isNull());
    EXPECT_EQ(reactor.source, source);
    EXPECT_EQ(reactor.target, &target);
    // The reactor lives on the stack, so it has to be detached before the test ends. Detaching it
    // here also keeps clone() below from notifying it.
    source->removeReactor(&reactor);

    // clone: a new object of the class, without owner.
    source->setOwnerId(addedId());
    KtRxObject *copy = source->clone();
    ASSERT_NE(KtDbObject::cast(copy), nullptr);
    EXPECT_EQ(copy->isA(), PvCloneTestObject::desc());
    EXPECT_TRUE(static_cast<KtDbObject *>(copy)->ownerId().isNull());
    EXPECT_TRUE(static_cast<KtDbObject *>(copy)->hasPersistentReactor(reactorId));
    // The copy was not added to a database, so it is deleted directly instead of being closed.
    delete copy;
    EXPECT_EQ(source->close(), Tavo::eOk);
}

// Removes one requirement of deepClone at a time: the destination database, the owner and the
// installed hooks. Each lack has its own status.
TEST_F(ObjectClone, DeepCloneCheckArguments)
{
    KtDbObject *source = added();
    KtDbObject *owner = added();
    KtDbObject *clone = nullptr;
    // Left without setDestDb, so the mapping names no database for the clone to go to.
    KtDbIdMapping noDestination;
    EXPECT_EQ(source->deepClone(owner, clone, noDestination, false), Tavo::eNoDatabase);
    KtDbIdMapping idMap;
    ASSERT_EQ(idMap.setDestDb(db), Tavo::eOk);
    EXPECT_EQ(source->deepClone(nullptr, clone, idMap, false), Tavo::eInvalidOwnerObject);
    EXPECT_EQ(clone, nullptr);
    KtDbCloneHooks none;
    // The default-constructed hooks replace the fixture's for a single call. The returned set is
    // put back right after it, since TearDown restores the hooks from before SetUp and not these.
    const KtDbCloneHooks installed = KtDbCloneHooks::install(&none);
    EXPECT_EQ(source->deepClone(owner, clone, idMap, false), Tavo::eNotImplementedYet);
    KtDbCloneHooks::install(&installed);
    EXPECT_EQ(owner->close(), Tavo::eOk);
    EXPECT_EQ(source->close(), Tavo::eOk);
}

TEST_F(ObjectClone, DeepCloneFollowsOwnedObjectsAndClonesOnceAMapping)
{
    // The source owns its extension dictionary, which the clone gets a copy of.
    KtDbObject *source = added();
    auto *extension = new KtDbDictionary;
    const KtDbObjectId extensionId = addedId(extension);
    // Makes the dictionary an owned object of the source. Filing the source out then queues its
    // id, and nextOwned leads the deep clone to it.
    imp(source)->setXDictionaryId(extensionId);
    KtDbObject *owner = added();

    KtDbIdMapping idMap;
    ASSERT_EQ(idMap.setDestDb(db), Tavo::eOk);
    KtDbObject *clone = nullptr;
    ASSERT_EQ(source->deepClone(owner, clone, idMap, false), Tavo::eOk);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, source);
    EXPECT_EQ(clone->ownerId(), owner->objectId());
    // The clone's ids are still in flux after deepClone returns: the references it holds have yet
    // to be translated through the mapping.
    EXPECT_TRUE(clone->isKtDbObjectIdsInFlux());

    // compute looks the pair up by its key, here the source's id, and fills in the value and the
    // cloned flag. The null value is just a starting point.
    KtDbIdPair pair(source->objectId(), KtDbObjectId(), false);
    ASSERT_TRUE(idMap.compute(pair));
    EXPECT_EQ(pair.value(), clone->objectId());
    EXPECT_TRUE(pair.isCloned());
    // The dictionary was not passed to deepClone itself, so its pair proves that the owned object
    // was followed.
    KtDbIdPair owned(extensionId, KtDbObjectId(), false);
    ASSERT_TRUE(idMap.compute(owned));
    KtDbObjectId ownedOwner;
    // The owner is read through the id, without opening the cloned dictionary. It has to be the
    // clone, not the source.
    ASSERT_EQ(KtDbImpObject::getOwnerIdById(owned.value(), ownedOwner, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(ownedOwner, clone->objectId());

    // The second deep clone with the same mapping clones nothing.
    const std::int32_t before = db->approxNumObjects();
    KtDbObject *again = nullptr;
    // The source is already a key of idMap, so the call succeeds and leaves the pointer null.
    // Callers must therefore not take eOk as proof of a new object. The unchanged object count
    // rules out a stray one.
    EXPECT_EQ(source->deepClone(owner, again, idMap, false), Tavo::eOk);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(db->approxNumObjects(), before);

    EXPECT_EQ(clone->close(), Tavo::eOk);
    EXPECT_EQ(owner->close(), Tavo::eOk);
    EXPECT_EQ(source->close(), Tavo::eOk);
}

// A clone whose data could not be read used to stay in the database, unreferenced.
TEST_F(ObjectClone, AFailedDeepCloneErasesThePartlyBuiltClone)
{
    KtDbObject *source = added();
    KtDbObject *owner = added();
    KtDbIdMapping idMap;
    ASSERT_EQ(idMap.setDestDb(db), Tavo::eOk);
    // Predicts the handle of the clone that will fail. Handles are given out in sequence and owner
    // was added last, so if owner has handle 2A, the next object gets 2B. Adding an object between
    // here and deepClone would break the prediction.
    KtDbHandle next = owner->objectId().handle();
    next += KtDbHandle(1);

    CloneTestFiler::s_failReads = true;
    KtDbObject *clone = nullptr;
    EXPECT_NE(source->deepClone(owner, clone, idMap, false), Tavo::eOk);
    EXPECT_EQ(clone, nullptr);
    KtDbObjectId partial;
    // An erased object keeps its id in the database, so the lookup by handle succeeds and the
    // erased flag can be tested.
    ASSERT_EQ(db->getKtDbObjectId(partial, false, next), Tavo::eOk);
    EXPECT_TRUE(partial.isErased());
    KtDbIdPair pair(source->objectId(), KtDbObjectId(), false);
    // No pair may stay behind, or a later clone with the same mapping would take the source as
    // already cloned.
    EXPECT_FALSE(idMap.compute(pair));

    EXPECT_EQ(owner->close(), Tavo::eOk);
    EXPECT_EQ(source->close(), Tavo::eOk);
}

namespace {

// A dictionary of db open for write, with object entered under key when given.
KtDbDictionary *dictionaryIn(KtDbDatabase *db, const wchar_t *key = nullptr,
                             KtDbObject *object = nullptr)
{
    auto *dictionary = new KtDbDictionary;
    EXPECT_EQ(db->addKtDbObject(dictionary), Tavo::eOk);
    // Without a key the dictionary stays empty and object is ignored. With one, setAt also brings
    // object into db and leaves it open, so the caller has to close both.
    if (key) {
        KtDbObjectId id;
        EXPECT_EQ(dictionary->setAt(key, object, id), Tavo::eOk);
    }
    return dictionary;
}

} // namespace

TEST_F(ObjectClone, WblockCloneMapsToAnEntryOfTheSameNameUnderRuleOne)
{
    KtDbDatabase destination(false, true);
    auto *entry = new PvCloneTestObject;
    KtDbDictionary *source = dictionaryIn(db, L"Red", entry);
    auto *existing = new PvCloneTestObject;
    KtDbDictionary *target = dictionaryIn(&destination, L"RED", existing);
    // Counted after the existing entry went in, so the figure covers the dictionary and that
    // entry.
    const std::int32_t before = destination.approxNumObjects();
    // The source's dictionary is read while the entry clones.
    EXPECT_EQ(source->close(), Tavo::eOk);

    // The order of the rules matters: kDrcIgnore runs first and adds nothing, so the comparison
    // with before holds. The second rule then adds a clone.
    for (const KtDb::DuplicateRecordCloning rule : {KtDb::kDrcIgnore, KtDb::kDrcNotApplicable}) {
        SCOPED_TRACE(rule);
        // A new mapping for each rule. With a shared one the second pass would find the entry
        // already mapped and clone nothing.
        KtDbIdMapping idMap;
        ASSERT_EQ(idMap.setDestDb(&destination), Tavo::eOk);
        KtDbSystemInternals::getImpIdMapping(&idMap)->setDuplicateRecordCloning(rule);
        KtDbObject *clone = nullptr;
        ASSERT_EQ(entry->wblockClone(target, clone, idMap, false), Tavo::eOk);
        KtDbIdPair pair(entry->objectId(), KtDbObjectId(), false);
        ASSERT_TRUE(idMap.compute(pair));
        // Keys match without regard to case, so "Red" finds "RED". Under this rule the pair points
        // to the entry already there and is not marked as cloned, which tells it apart from a real
        // clone.
        if (rule == 1) {
            EXPECT_EQ(clone, nullptr);
            EXPECT_EQ(pair.value(), existing->objectId());
            EXPECT_FALSE(pair.isCloned());
            EXPECT_EQ(destination.approxNumObjects(), before);
        } else {
            ASSERT_NE(clone, nullptr);
            EXPECT_EQ(clone->database(), &destination);
            EXPECT_EQ(clone->ownerId(), target->objectId());
            EXPECT_EQ(pair.value(), clone->objectId());
            EXPECT_TRUE(pair.isCloned());
            EXPECT_EQ(clone->close(), Tavo::eOk);
        }
    }
    EXPECT_EQ(existing->close(), Tavo::eOk);
    EXPECT_EQ(target->close(), Tavo::eOk);
    EXPECT_EQ(entry->close(), Tavo::eOk);
}

TEST_F(ObjectClone, AppendToOwnerAddsAnonymousEntriesAndMapsNamedOnes)
{
    KtDbDatabase destination(false, true);
    auto *anonymousSource = new PvCloneTestObject;
    // The key "*" asks the dictionary for an anonymous entry, which has no name of its own to be
    // matched in the destination.
    KtDbDictionary *anonymousOwner = dictionaryIn(db, L"*", anonymousSource);
    auto *namedSource = new PvCloneTestObject;
    KtDbDictionary *namedOwner = dictionaryIn(db, L"Blue", namedSource);
    auto *existing = new PvCloneTestObject;
    KtDbDictionary *target = dictionaryIn(&destination, L"BLUE", existing);
    KtDbIdMapping idMap;
    ASSERT_EQ(idMap.setDestDb(&destination), Tavo::eOk);
    // The sources and their dictionaries are read while the clones are entered.
    for (KtDbObject *source :
         {static_cast<KtDbObject *>(anonymousSource), static_cast<KtDbObject *>(anonymousOwner),
          static_cast<KtDbObject *>(namedSource), static_cast<KtDbObject *>(namedOwner)})
        EXPECT_EQ(source->close(), Tavo::eOk);

    // An anonymous entry always becomes a new entry.
    for (int i = 0; i < 2; ++i) {
        auto *clone = new PvCloneTestObject;
        ASSERT_EQ(destination.addKtDbObject(clone), Tavo::eOk);
        // appendToOwner is handed a pair that already links source and clone. The key leads it
        // back to the source's dictionary and so to the entry name.
        KtDbIdPair pair(anonymousSource->objectId(), clone->objectId(), true);
        EXPECT_EQ(imp(clone)->appendToOwner(pair, target, idMap), Tavo::eOk);
        EXPECT_TRUE(target->has(clone->objectId()));
        EXPECT_EQ(clone->close(), Tavo::eOk);
    }
    // The existing "BLUE" entry plus one new entry from each of the two passes makes three.
    EXPECT_EQ(target->numEntries(), 3);

    // A named entry that the destination has: the pair takes the entry; nothing is added.
    auto *clone = new PvCloneTestObject;
    ASSERT_EQ(destination.addKtDbObject(clone), Tavo::eOk);
    KtDbIdPair pair(namedSource->objectId(), clone->objectId(), true);
    EXPECT_EQ(imp(clone)->appendToOwner(pair, target, idMap), Tavo::eOk);
    // The pair went in with the clone as its value and comes out with the existing entry, so
    // references translated through it reach that entry.
    EXPECT_EQ(pair.value(), existing->objectId());
    EXPECT_EQ(target->numEntries(), 3);
    EXPECT_EQ(imp(clone)->appendToOwner(pair, nullptr, idMap), Tavo::eInvalidOwnerObject);
    // An owner that is not a dictionary is refused with the same status as a null one.
    EXPECT_EQ(imp(clone)->appendToOwner(pair, clone, idMap), Tavo::eInvalidOwnerObject);
    // No dictionary took this clone, but the database holds it. It is therefore erased and closed,
    // not deleted.
    EXPECT_EQ(clone->erase(), Tavo::eOk);
    EXPECT_EQ(clone->close(), Tavo::eOk);

    EXPECT_EQ(existing->close(), Tavo::eOk);
    EXPECT_EQ(target->close(), Tavo::eOk);
}

// In the explode context the object itself moves into the destination; it used to be refused
// there because it already belonged to its source database.
TEST_F(ObjectClone, WblockCloneInTheExplodeContextMovesTheObjectItself)
{
    KtDbDatabase destination(false, true);
    KtDbDictionary *target = dictionaryIn(&destination);
    // The extension dictionary, hard-owned, moves along under the object's new id.
    KtDbObject *moving = added();
    // Kept from before the move, because the object has another id afterwards and the checks below
    // start from this one.
    const KtDbObjectId formerId = moving->objectId();
    auto *extension = new KtDbDictionary;
    extension->setOwnerId(formerId);
    const KtDbObjectId extensionId = addedId(extension);
    imp(moving)->setXDictionaryId(extensionId);
    EXPECT_EQ(moving->close(), Tavo::eOk);
    KtDbObject *source = nullptr;
    // Opened for read on purpose: moving the object changes it, so wblockClone has to raise the
    // open mode itself. The isWriteEnabled check below confirms that.
    ASSERT_EQ(ktdbOpenKtDbObject(source, formerId, KtDb::kForRead), Tavo::eOk);
    const std::int32_t destinationBefore = destination.approxNumObjects();

    KtDbIdMapping idMap;
    ASSERT_EQ(idMap.setDestDb(&destination), Tavo::eOk);
    // This context value is what makes wblockClone move the object instead of building a second
    // one.
    KtDbSystemInternals::getImpIdMapping(&idMap)->setDeepCloneContext(KtDb::kDcReserved6);
    KtDbObject *clone = nullptr;
    ASSERT_EQ(source->wblockClone(target, clone, idMap, false), Tavo::eOk);
    // The returned pointer is the source itself, so one close() further down serves both names.
    ASSERT_EQ(clone, source);
    EXPECT_EQ(source->database(), &destination);
    EXPECT_NE(source->objectId(), formerId);
    EXPECT_EQ(source->ownerId(), target->objectId());
    EXPECT_TRUE(source->isWriteEnabled());
    // Two more objects: the moved one and its extension dictionary. The target dictionary was
    // already counted.
    EXPECT_EQ(destination.approxNumObjects(), destinationBefore + 2);
    KtDbIdPair extensionPair(extensionId, KtDbObjectId(), false);
    ASSERT_TRUE(idMap.compute(extensionPair));
    EXPECT_EQ(extensionPair.value().database(), &destination);
    KtDbObjectId extensionOwner;
    // The former extension id still reaches the dictionary after the move, and the owner it
    // reports is the object's new id, not formerId.
    ASSERT_EQ(KtDbImpObject::getOwnerIdById(extensionId, extensionOwner, KtDb::kForRead),
              Tavo::eOk);
    EXPECT_EQ(extensionOwner, source->objectId());
    KtDbIdPair pair(formerId, KtDbObjectId(), false);
    ASSERT_TRUE(idMap.compute(pair));
    EXPECT_EQ(pair.value(), source->objectId());
    EXPECT_TRUE(pair.isCloned());
    // The object is open for write here and has to be closed before it can be opened for read
    // through its former id.
    EXPECT_EQ(source->close(), Tavo::eOk);

    // The former id leads to the object in its new database.
    EXPECT_EQ(formerId.database(), &destination);
    // The id keeps a record of where it came from, although database() now answers with the
    // destination.
    EXPECT_EQ(formerId.originalDatabase(), db);
    KtDbObject *reopened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(reopened, formerId, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(reopened, source);
    EXPECT_EQ(reopened->close(), Tavo::eOk);
    EXPECT_EQ(target->close(), Tavo::eOk);
}
