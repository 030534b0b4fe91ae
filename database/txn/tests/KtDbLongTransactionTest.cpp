// Long transactions: building the work set from a clone, hiding and showing the sources, the
// work-set walk, and the reference-editing layer of the edited block reference.

#include "KtDbLongTransaction.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCloneHooks.h"
#include "KtDbDatabase.h"
#include "KtDbEntityImp.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvDbTestRecords.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// An entity that hard-points at the objects of its list, as a leader points at its
// annotation.
class PvLongTransShape : public KtDbEntity
{
    KTRX_DECLARE_CLASS(PvLongTransShape)
public:
    // The base class is given a null internals pointer, so the constructor body has to supply the
    // KtDbEntityImp itself. Without that step the shape would have no implementation object for
    // the base class methods to work on.
    PvLongTransShape() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
    {
        KtDbSystemInternals::setImpObject(this, new KtDbEntityImp(this));
    }

    // Writes a 32-bit count and then that many hard pointer ids, after the base class fields.
    // Library code knows nothing of the uses member, so this filing is how a long transaction can
    // learn what a shape points at. The ids go out as pointers, not as ownerships, and the
    // work-set tests depend on that difference.
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override
    {
        const Tavo::ErrorStatus es = KtDbEntity::dwgOutFields(filer);
        if (es != Tavo::eOk)
            return es;
        (void)filer->writeInt32(static_cast<int>(uses.size()));
        for (const KtDbObjectId &id : uses)
            (void)filer->writeHardPointerId(id);
        return filer->filerStatus();
    }

    // Reads in the order dwgOutFields writes: base fields, count, ids. The old list is cleared
    // even when the base read has failed, so no ids of an earlier state survive. The loop ends at
    // a filer error, at count, or after 16 ids; the lists in these tests hold two at most.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override
    {
        Tavo::ErrorStatus es = KtDbEntity::dwgInFields(filer);
        int count = 0;
        if (es == Tavo::eOk)
            es = filer->readInt32(&count);
        uses.clear();
        for (int i = 0; es == Tavo::eOk && i < count && i < 16; ++i) {
            KtDbHardPointerId id;
            es = filer->readHardPointerId(&id);
            uses.push_back(id);
        }
        return es;
    }

    // Plain ids with no tie to the state of their targets: one may go on naming an object that has
    // since been erased, which AFailedAddIsUndone relies on.
    std::vector<KtDbObjectId> uses;
};

namespace {
// Handed to KTRX_DEFINE_CLASS below, so that the class system can create a shape when it knows
// nothing but the class, as reading or cloning requires.
KtRxObject *makePvLongTransShape()
{
    return new PvLongTransShape;
}
} // namespace

KTRX_DEFINE_CLASS(PvLongTransShape, KtDbEntity, L"PvLongTransShape", L"AcDbEntity", 25, 0, 0,
                  makePvLongTransShape, L"PV_LONG_TRANS_SHAPE", L"PvLongTransTests")

namespace {

// Gives a test a fresh database in which the long transaction leads from block, the origin named
// Door, to model space, the destination. The helpers close the objects they open or add, apart
// from newTransaction and startedTransaction: what these two return stays open for write until the
// test closes it.
class LongTransaction : public ::testing::Test
{
protected:
    // The hooks in force are saved before the clone filers are installed; in the other order
    // TearDown would put back the test's own filers. The new database already has a model space
    // and a layer 0, which the tests use without adding them.
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        formerHooks = KtDbCloneHooks::current();
        ktdbInstallCloneFilers(true);
        db = new KtDbDatabase(true, true);
        block = addBlock(L"Door");
    }

    // The database goes first, while the hooks it worked with are still installed. The hooks
    // outlive the fixture, so leaving them changed would carry over into the tests that run
    // afterwards.
    void TearDown() override
    {
        delete db;
        KtDbCloneHooks::install(&formerHooks);
    }

    KtDbObjectId modelSpace() const { return KtDbImpDatabase::of(db)->headerVar().modelSpace(); }

    KtDbObjectId addBlock(const wchar_t *name) { return pvDbTestAddBlock(db, name); }

    // Closes both the owner and the new entity, so the caller goes on with the id and must open
    // the object again to change it. A setting the entity needs from the start, such as the layer
    // of a block reference, is made before the call. owner has to be the id of a block table
    // record, because the result of the cast is used directly.
    KtDbObjectId append(KtDbObjectId owner, KtDbEntity *entity)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, owner, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)object->close();
        return id;
    }

    KtDbObjectId addLine(KtDbObjectId owner)
    {
        return append(owner, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 0)));
    }

    KtDbObjectId addLayer(const wchar_t *name, unsigned short colour)
    {
        KtDbLayerTable *table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
        // Name and colour are set before the record is added, because a symbol table files its
        // records by name.
        auto *layer = new KtDbLayerTableRecord;
        EXPECT_EQ(layer->setName(name), Tavo::eOk);
        KtCmColor color;
        (void)color.setColorIndex(colour);
        layer->setColor(color);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, layer), Tavo::eOk);
        (void)layer->close();
        (void)table->close();
        return id;
    }

    /// A new long transaction of db from block to model space, open for write.
    KtDbLongTransaction *newTransaction(KtDbObjectId &id)
    {
        auto *transaction = new KtDbLongTransaction;
        // Type and both blocks are set before the object joins the database. There is still no
        // work set at this point: that takes _initWorkSet, which startedTransaction calls.
        transaction->_setType(KtDbLongTransaction::kSameDb);
        transaction->_setOriginBlock(block);
        transaction->_setDestinationBlock(modelSpace());
        EXPECT_EQ(db->addKtDbObject(id, transaction), Tavo::eOk);
        return transaction;
    }

    // Gives 0 for a visible entity and 1 for an invisible one. An object that cannot be opened
    // gives -1, which matches neither value, so the comparison in the test fails as well. The id
    // has to be that of an entity.
    static int visibilityOf(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        const int visibility = object ? KtDbEntity::cast(object)->visibility() : -1;
        if (object)
            (void)object->close();
        return visibility;
    }

    // Reads the flag from the stub behind the id without opening the object, so the answer does
    // not depend on whether the object is open at the moment. The id must not be null.
    static bool inLongTransaction(KtDbObjectId id)
    {
        return static_cast<KtDbStub *>(id)->isSet(KtDbStub::kLongTransaction);
    }

    /// A new shape in owner pointing at nothing yet.
    KtDbObjectId addShape(KtDbObjectId owner)
    {
        // The static initialiser runs once per process, before the first shape is constructed.
        // rxInit has to come before ktrxBuildClassHierarchy, which links the registered classes
        // into the class tree; a shape whose class is not in the tree could not be identified or
        // cast at run time.
        static const bool registered = [] {
            PvLongTransShape::rxInit();
            ktrxBuildClassHierarchy();
            return true;
        }();
        (void)registered;
        return append(owner, new PvLongTransShape);
    }

    // Replaces the whole list instead of adding to it: to give keeper a second target, the sync
    // test passes {kept, later} and so names kept again. shape must come from addShape, since the
    // cast does not test the class. A failing ASSERT leaves this helper, not the test that called
    // it.
    static void pointAt(KtDbObjectId shape, std::vector<KtDbObjectId> uses)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, shape, KtDb::kForWrite), Tavo::eOk);
        static_cast<PvLongTransShape *>(object)->uses = std::move(uses);
        (void)object->close();
    }

    // Opens the object for write itself, so a test that holds the object open closes it first. The
    // id stays usable after the erase, and several tests hand such an id back to the transaction
    // or to a later check.
    static void erase(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(object->erase(true), Tavo::eOk);
        (void)object->close();
    }

    /// A long transaction of the given type whose work set holds one line of the origin block
    /// worked on in place; open for write.
    KtDbLongTransaction *startedTransaction(int type, KtDbObjectId &id)
    {
        KtDbLongTransaction *transaction = newTransaction(id);
        // newTransaction has set kSameDb. The wanted type replaces it before the work set is
        // built, and the later adds follow it: kSameDb brings in what an object owns, kXrefDb also
        // what it points at.
        transaction->_setType(type);
        KtDbIdMapping mapping;
        // _initWorkSet refuses to run without an active id map, even when nothing was cloned and
        // the map stays empty, as here.
        transaction->_setActiveIdMap(&mapping);
        KtArray<KtDbObjectId> inPlace;
        inPlace.append(addLine(block));
        EXPECT_EQ(transaction->_initWorkSet(KtArray<KtDbObjectId>(), inPlace), Tavo::eOk);
        // mapping is a local of this method and the transaction has been given its address. Taking
        // the address back before the return keeps the transaction from holding a dangling
        // pointer.
        transaction->_setActiveIdMap(nullptr);
        return transaction;
    }

    // Held by value, so that installing the test's filers does not alter what TearDown puts back.
    KtDbCloneHooks formerHooks;
    KtDbDatabase *db = nullptr;
    KtDbObjectId block;
};

TEST_F(LongTransaction, InitialisingChecksItsRequestInOrder)
{
    KtDbObjectId id;
    KtDbLongTransaction *transaction = newTransaction(id);
    // Starts from a non-null value, so that the nullptr check below proves the failing call resets
    // its out parameter. The value is not dereferenced.
    KtDbLongTransWorkSetIterator *iterator = reinterpret_cast<KtDbLongTransWorkSetIterator *>(1);
    EXPECT_EQ(transaction->newWorkSetIterator(iterator), Tavo::eNoWorkSet);
    EXPECT_EQ(iterator, nullptr);
    EXPECT_EQ(transaction->type(), 0);

    const KtDbObjectId line = addLine(block);
    KtArray<KtDbObjectId> none;
    KtArray<KtDbObjectId> one;
    one.append(line);
    // Each of the following requests cures what the one before it failed on: first there is no id
    // map, then both lists are empty, then the origin block is null. That the fourth request
    // succeeds shows the refusals left no half-built work set behind; the fifth is refused because
    // the set exists by then.
    EXPECT_EQ(transaction->_initWorkSet(none, one), Tavo::eInvalidIdMap);
    KtDbIdMapping mapping;
    transaction->_setActiveIdMap(&mapping);
    EXPECT_EQ(transaction->_initWorkSet(none, none), Tavo::eInvalidInput);
    transaction->_setOriginBlock(KtDbObjectId());
    EXPECT_EQ(transaction->_initWorkSet(none, one), Tavo::eNullObjectId);
    transaction->_setOriginBlock(block);
    EXPECT_EQ(transaction->_initWorkSet(none, one), Tavo::eOk);
    EXPECT_EQ(transaction->_initWorkSet(none, one), Tavo::eNotNewlyCreated);
    // Worked on in place: its own origin, marked as in the long transaction.
    EXPECT_EQ(transaction->originObject(line), line);
    EXPECT_TRUE(inLongTransaction(line));
    transaction->_setActiveIdMap(nullptr);
    (void)transaction->close();
}

TEST_F(LongTransaction, ClonedSourcesAreHiddenUntilTheDisplayIsRenewed)
{
    const KtDbObjectId source = addLine(block);
    const KtDbObjectId unrelated = addLine(block);
    KtArray<KtDbObjectId> ids;
    ids.append(source);
    KtDbIdMapping mapping;
    ASSERT_EQ(db->deepCloneObjects(ids, modelSpace(), mapping), Tavo::eOk);
    // The pair goes in with its key alone. compute looks up source and fills in the value, which
    // is the id of the clone.
    KtDbIdPair pair(source, KtDbObjectId(), false);
    ASSERT_TRUE(mapping.compute(pair));
    const KtDbObjectId clone = pair.value();

    KtDbObjectId id;
    KtDbLongTransaction *transaction = newTransaction(id);
    transaction->_setActiveIdMap(&mapping);
    // The call names the sources, not the clones; the clones are found through the active id map.
    // The clone thus becomes the member of the work set and the source is remembered as its
    // origin.
    ASSERT_EQ(transaction->_initWorkSet(ids, KtArray<KtDbObjectId>()), Tavo::eOk);
    transaction->_setActiveIdMap(nullptr);

    EXPECT_EQ(transaction->originObject(clone), source);
    // Asking for the origin of an object outside the work set, or of a null id, is allowed and
    // yields a null id.
    EXPECT_EQ(transaction->originObject(unrelated), KtDbObjectId());
    EXPECT_EQ(transaction->originObject(KtDbObjectId()), KtDbObjectId());
    EXPECT_TRUE(inLongTransaction(clone));
    // The mark sits on the clone, while the source is hidden. For an object worked on in place
    // there is one object for both roles, so it bears the mark itself.
    EXPECT_FALSE(inLongTransaction(source));
    EXPECT_EQ(visibilityOf(source), 1);
    EXPECT_EQ(visibilityOf(clone), 0);

    KtDbLongTransWorkSetIterator *iterator = nullptr;
    ASSERT_EQ(transaction->newWorkSetIterator(iterator), Tavo::eOk);
    // The iterator belongs to the caller. The walk has a single entry, the clone: the source can
    // be reached through originObject but is not listed.
    std::unique_ptr<KtDbLongTransWorkSetIterator> owned(iterator);
    ASSERT_FALSE(iterator->done());
    EXPECT_EQ(iterator->objectId(), clone);
    EXPECT_TRUE(iterator->curObjectIsPrimary());
    EXPECT_FALSE(iterator->curObjectIsRemoved());
    iterator->step();
    EXPECT_TRUE(iterator->done());
    EXPECT_EQ(iterator->objectId(), KtDbObjectId());

    // The source becomes visible again although the transaction is still open and has its work
    // set.
    EXPECT_EQ(transaction->_renewDisplay(), Tavo::eOk);
    EXPECT_EQ(visibilityOf(source), 0);
    (void)transaction->close();
}

TEST_F(LongTransaction, EditedReferenceSitsOnALockedCopyOfItsLayerUntilTheTransactionIsErased)
{
    const KtDbObjectId walls = addLayer(L"Walls", 3);
    KtDbLinetypeTable *linetypes = nullptr;
    ASSERT_EQ(db->getLinetypeTable(linetypes, KtDb::kForWrite), Tavo::eOk);
    const KtDbObjectId dashed = pvDbTestAddRecord<KtDbLinetypeTableRecord>(linetypes, L"Dashed");
    KtDbObject *wallsObject = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(wallsObject, walls, KtDb::kForWrite), Tavo::eOk);
    KtDbLayerTableRecord::cast(wallsObject)->setLinetypeObjectId(dashed);
    (void)wallsObject->close();
    // Occupies the name with number 0, so the copy made for Walls has to be called Walls-RefEdit1.
    // The colour 1 differs from the 3 of Walls, so taking this layer for the copy would show in
    // the colour check below.
    addLayer(L"Walls-RefEdit0", 1);
    auto *reference = new KtDbBlockReference(KtGePoint3d(0, 0, 0), block);
    ASSERT_EQ(reference->setLayer(walls), Tavo::eOk);
    const KtDbObjectId referenceId = append(modelSpace(), reference);

    KtDbObjectId id;
    KtDbLongTransaction *transaction = newTransaction(id);
    EXPECT_EQ(transaction->setBlockReferenceToRefEditLayer(true, KtDbObjectId()),
              Tavo::eNullObjectId);
    ASSERT_EQ(transaction->setBlockReferenceToRefEditLayer(true, referenceId), Tavo::eOk);
    (void)transaction->close();

    KtDbLayerTable *table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId temporary;
    ASSERT_EQ(table->getAt(L"Walls-RefEdit1", temporary), Tavo::eOk);
    (void)table->close();
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, temporary, KtDb::kForRead), Tavo::eOk);
    auto *layer = KtDbLayerTableRecord::cast(object);
    // The lock belongs to the copy, as Walls itself was not locked. Colour 3 and the linetype show
    // that the other properties were taken over from Walls.
    EXPECT_TRUE(layer->isLocked());
    EXPECT_EQ(layer->color().colorIndex(), 3);
    EXPECT_EQ(layer->linetypeObjectId(), dashed);
    (void)object->close();
    ASSERT_EQ(ktdbOpenKtDbObject(object, referenceId, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(KtDbEntity::cast(object)->layerId(), temporary);
    (void)object->close();

    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    // Erasing the transaction reverses the layer change: the reference returns to Walls and the
    // temporary layer is erased. There is no way back, since erase(false) on the transaction is
    // refused.
    ASSERT_EQ(object->erase(true), Tavo::eOk);
    EXPECT_EQ(object->erase(false), Tavo::eCannotBeErasedByCaller);
    (void)object->close();
    EXPECT_TRUE(temporary.isErased());
    ASSERT_EQ(ktdbOpenKtDbObject(object, referenceId, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(KtDbEntity::cast(object)->layerId(), walls);
    (void)object->close();
}

TEST_F(LongTransaction, AddingChecksTheObjectAndItsOwner)
{
    const KtDbObjectId free = addLine(modelSpace());
    KtDbObjectId id;
    KtDbLongTransaction *transaction = newTransaction(id);
    // The line is a candidate that is accepted later in this test, so the status stems from the
    // missing work set and not from the object.
    EXPECT_EQ(transaction->addToWorkSet(free), Tavo::eNoActiveTransactions);
    EXPECT_EQ(transaction->removeFromWorkSet(free), Tavo::eNoActiveTransactions);
    EXPECT_EQ(transaction->syncWorkSet(), Tavo::eNoActiveTransactions);
    EXPECT_FALSE(transaction->workSetHas(free));
    (void)transaction->close();
    erase(id);

    transaction = startedTransaction(KtDbLongTransaction::kSameDb, id);
    KtString name;
    EXPECT_EQ(transaction->getLongTransactionName(name), Tavo::eOk);
    // The test sets no name; the transaction answers with the name of its origin block.
    EXPECT_EQ(std::wstring(name.kwszPtr()), L"Door");

    const KtDbObjectId otherBlock = addBlock(L"Window");
    const KtDbObjectId elsewhere = addLine(otherBlock);
    // The reference lies in model space, where other entities are accepted, but it refers to Door.
    // Saving it back into Door would make the block contain itself.
    const KtDbObjectId selfReference =
            append(modelSpace(), new KtDbBlockReference(KtGePoint3d(0, 0, 0), block));
    const KtDbObjectId erased = addLine(modelSpace());
    erase(erased);
    // A second database on the stack. It lives until the end of the test body, so foreign remains
    // usable for the checks, and it is gone before TearDown deletes db.
    KtDbDatabase other(true, true);
    KtDbObject *otherSpace = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(otherSpace, KtDbImpDatabase::of(&other)->headerVar().modelSpace(),
                                 KtDb::kForWrite),
              Tavo::eOk);
    KtDbObjectId foreign;
    auto *foreignLine = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    ASSERT_EQ(KtDbBlockTableRecord::cast(otherSpace)->appendKtDbEntity(foreign, foreignLine),
              Tavo::eOk);
    (void)foreignLine->close();
    (void)otherSpace->close();

    struct Case
    {
        const char *what;
        KtDbObjectId id;
        Tavo::ErrorStatus want;
    };

    // The line of the third case lies in Window, which is neither the origin, Door, nor the
    // destination, model space. Entities of those two blocks are accepted further down.
    const Case cases[] = {
            {"null id", KtDbObjectId(), Tavo::eNullObjectId},
            {"not an entity", db->layerZero(), Tavo::eNotAnEntity},
            {"owned by a third block", elsewhere, Tavo::eInvalidOwnerObject},
            {"a reference to the origin block", selfReference, Tavo::eSelfReference},
            {"erased", erased, Tavo::eWasErased},
            {"of another database", foreign, Tavo::eWrongDatabase},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(transaction->addToWorkSet(c.id), c.want);
        EXPECT_FALSE(transaction->workSetHas(c.id, true));
    }
    // The line has not joined yet, and with a work set in place that gives eKeyNotFound. The
    // transaction without a work set answered the same request with eNoActiveTransactions.
    EXPECT_EQ(transaction->removeFromWorkSet(free), Tavo::eKeyNotFound);
    EXPECT_EQ(transaction->removeFromWorkSet(KtDbObjectId()), Tavo::eNullObjectId);

    // A new object of the destination joins without origin; one of the origin block is its
    // own origin.
    ASSERT_EQ(transaction->addToWorkSet(free), Tavo::eOk);
    EXPECT_TRUE(transaction->workSetHas(free));
    EXPECT_TRUE(inLongTransaction(free));
    EXPECT_EQ(transaction->originObject(free), KtDbObjectId());
    const KtDbObjectId inBlock = addLine(block);
    ASSERT_EQ(transaction->addToWorkSet(inBlock), Tavo::eOk);
    EXPECT_EQ(transaction->originObject(inBlock), inBlock);
    (void)transaction->close();
}

// References that point back at each other are walked once: the add ends.
TEST_F(LongTransaction, AReferenceCycleJoinsTheWorkSetOnce)
{
    const KtDbObjectId first = addShape(modelSpace());
    const KtDbObjectId second = addShape(modelSpace());
    // Both shapes have to exist before either gets its list, because a list needs the id of the
    // other shape.
    pointAt(first, {second});
    pointAt(second, {first});
    KtDbObjectId id;
    KtDbLongTransaction *transaction = startedTransaction(KtDbLongTransaction::kXrefDb, id);
    // kXrefDb makes the add follow hard pointers. first joins as a primary and second through it;
    // the pointer from second back to first then meets an entry that is already there, which ends
    // the walk.
    ASSERT_EQ(transaction->addToWorkSet(first), Tavo::eOk);
    EXPECT_TRUE(transaction->workSetHas(first));
    EXPECT_TRUE(transaction->workSetHas(second));
    EXPECT_TRUE(inLongTransaction(second));
    // The layer each shape sits on comes along as well.
    EXPECT_TRUE(transaction->workSetHas(db->layerZero()));

    KtDbLongTransWorkSetIterator *iterator = nullptr;
    ASSERT_EQ(transaction->newWorkSetIterator(iterator, true, true), Tavo::eOk);
    std::unique_ptr<KtDbLongTransWorkSetIterator> owned(iterator);
    int primaries = 0;
    // Starts as false, so the check after the loop also fails when second is not listed at all.
    bool secondSecondary = false;
    for (; !iterator->done(); iterator->step()) {
        primaries += iterator->curObjectIsPrimary() ? 1 : 0;
        if (iterator->objectId() == second)
            secondSecondary = !iterator->curObjectIsPrimary();
    }
    EXPECT_EQ(primaries, 2); // the line worked on in place and the first shape
    EXPECT_TRUE(secondSecondary);
    (void)transaction->close();
}

// A primary whose walk fails leaves the work set again.
TEST_F(LongTransaction, AFailedAddIsUndone)
{
    const KtDbObjectId shape = addShape(modelSpace());
    const KtDbObjectId gone = addLine(modelSpace());
    pointAt(shape, {gone});
    erase(gone);
    KtDbObjectId id;
    KtDbLongTransaction *transaction = startedTransaction(KtDbLongTransaction::kXrefDb, id);
    // The shape itself can be added; the failure comes one step further on, at the erased line it
    // points at. Undoing therefore has to take back both the entry and the mark the shape was
    // given.
    EXPECT_EQ(transaction->addToWorkSet(shape), Tavo::eWasErased);
    EXPECT_FALSE(transaction->workSetHas(shape));
    EXPECT_FALSE(inLongTransaction(shape));
    (void)transaction->close();
}

TEST_F(LongTransaction, RemovingMarksTheObjectAndWhatItOwns)
{
    const KtDbObjectId line = addLine(modelSpace());
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, line, KtDb::kForWrite), Tavo::eOk);
    // The extension dictionary is owned by the line, which gives the test an object that joins and
    // leaves along with its owner.
    ASSERT_EQ(object->createExtensionDictionary(), Tavo::eOk);
    const KtDbObjectId dictionary = object->extensionDictionary();
    (void)object->close();
    KtDbObjectId id;
    KtDbLongTransaction *transaction = startedTransaction(KtDbLongTransaction::kSameDb, id);
    ASSERT_EQ(transaction->addToWorkSet(line), Tavo::eOk);
    // The same database brings what the object owns, not what it points at.
    EXPECT_TRUE(transaction->workSetHas(dictionary));
    EXPECT_FALSE(transaction->workSetHas(db->layerZero()));

    ASSERT_EQ(transaction->removeFromWorkSet(line), Tavo::eOk);
    EXPECT_FALSE(transaction->workSetHas(line));
    EXPECT_FALSE(transaction->workSetHas(dictionary));
    EXPECT_FALSE(inLongTransaction(line));
    EXPECT_FALSE(inLongTransaction(dictionary));
    // A removed object keeps its entry with a mark, so removing it twice succeeds. An object that
    // has not joined at all gives eKeyNotFound instead.
    EXPECT_EQ(transaction->removeFromWorkSet(line), Tavo::eOk); // nothing left to do

    // Without erased entries the walk still lists the removed primary until it is erased.
    const auto listed = [&](KtDbObjectId wanted) {
        // True means that the entry was found and bears the removed mark. False covers two cases,
        // no entry and an entry without the mark, so the lambda is suited to objects that were
        // removed before.
        KtDbLongTransWorkSetIterator *iterator = nullptr;
        EXPECT_EQ(transaction->newWorkSetIterator(iterator, false, false), Tavo::eOk);
        std::unique_ptr<KtDbLongTransWorkSetIterator> owned(iterator);
        for (; !iterator->done(); iterator->step()) {
            if (iterator->objectId() == wanted)
                return iterator->curObjectIsRemoved();
        }
        return false;
    };
    EXPECT_TRUE(listed(line));
    erase(line);
    EXPECT_FALSE(listed(line));

    // Joining again takes the mark away.
    const KtDbObjectId again = addLine(modelSpace());
    ASSERT_EQ(transaction->addToWorkSet(again), Tavo::eOk);
    ASSERT_EQ(transaction->removeFromWorkSet(again), Tavo::eOk);
    ASSERT_EQ(transaction->addToWorkSet(again), Tavo::eOk);
    EXPECT_TRUE(transaction->workSetHas(again));
    (void)transaction->close();
}

TEST_F(LongTransaction, SyncingDropsWhatNoPrimaryReferencesAnyMore)
{
    const KtDbObjectId keeper = addShape(modelSpace());
    const KtDbObjectId leaver = addShape(modelSpace());
    const KtDbObjectId kept = addLine(modelSpace());
    const KtDbObjectId dropped = addLine(modelSpace());
    // Each line hangs on one shape: kept on keeper, dropped on leaver. Neither line is added by
    // itself, so both are secondary entries.
    pointAt(keeper, {kept});
    pointAt(leaver, {dropped});
    KtDbObjectId id;
    KtDbLongTransaction *transaction = startedTransaction(KtDbLongTransaction::kXrefDb, id);
    ASSERT_EQ(transaction->addToWorkSet(keeper), Tavo::eOk);
    ASSERT_EQ(transaction->addToWorkSet(leaver), Tavo::eOk);
    ASSERT_TRUE(transaction->workSetHas(dropped));
    erase(leaver);

    // A reference made meanwhile joins on the sync.
    const KtDbObjectId later = addLine(modelSpace());
    pointAt(keeper, {kept, later});
    // The sync walks again from the primaries that are left. leaver is erased, so nothing leads to
    // dropped any more, while keeper leads to kept and, through its new list, to later.
    ASSERT_EQ(transaction->syncWorkSet(), Tavo::eOk);
    EXPECT_TRUE(transaction->workSetHas(kept));
    EXPECT_TRUE(inLongTransaction(kept));
    EXPECT_TRUE(transaction->workSetHas(later));
    EXPECT_FALSE(transaction->workSetHas(dropped));
    EXPECT_FALSE(inLongTransaction(dropped));
    // Layer 0 is never recomputed into the work set.
    EXPECT_FALSE(transaction->workSetHas(db->layerZero()));
    (void)transaction->close();
}

} // namespace
