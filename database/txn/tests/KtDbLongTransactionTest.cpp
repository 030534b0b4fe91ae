// Long transactions: building the work set from a clone, hiding and showing the sources, the
// work-set walk, and the reference-editing layer of the edited block reference.

#include "KtDbLongTransaction.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCloneHooks.h"
#include "KtDbDatabase.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbStub.h"
#include "KtGePoint3d.h"
#include "PvDbTestRecords.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class LongTransaction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        formerHooks = KtDbCloneHooks::current();
        ktdbInstallCloneFilers(true);
        db = new KtDbDatabase(true, true);
        block = addBlock(L"Door");
    }

    void TearDown() override
    {
        delete db;
        KtDbCloneHooks::install(&formerHooks);
    }

    KtDbObjectId modelSpace() const { return KtDbImpDatabase::of(db)->headerVar().modelSpace(); }

    KtDbObjectId addBlock(const wchar_t *name) { return pvDbTestAddBlock(db, name); }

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
        transaction->_setType(KtDbLongTransaction::kSameDb);
        transaction->_setOriginBlock(block);
        transaction->_setDestinationBlock(modelSpace());
        EXPECT_EQ(db->addKtDbObject(id, transaction), Tavo::eOk);
        return transaction;
    }

    static int visibilityOf(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        const int visibility = object ? KtDbEntity::cast(object)->visibility() : -1;
        if (object)
            (void)object->close();
        return visibility;
    }

    static bool inLongTransaction(KtDbObjectId id)
    {
        return static_cast<KtDbStub *>(id)->isSet(KtDbStub::kLongTransaction);
    }

    KtDbCloneHooks formerHooks;
    KtDbDatabase *db = nullptr;
    KtDbObjectId block;
};

TEST_F(LongTransaction, InitialisingChecksItsRequestInOrder)
{
    KtDbObjectId id;
    KtDbLongTransaction *transaction = newTransaction(id);
    KtDbLongTransWorkSetIterator *iterator = reinterpret_cast<KtDbLongTransWorkSetIterator *>(1);
    EXPECT_EQ(transaction->newWorkSetIterator(iterator), Tavo::eNoWorkSet);
    EXPECT_EQ(iterator, nullptr);
    EXPECT_EQ(transaction->type(), 0);

    const KtDbObjectId line = addLine(block);
    KtArray<KtDbObjectId> none;
    KtArray<KtDbObjectId> one;
    one.append(line);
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
    KtDbIdPair pair(source, KtDbObjectId(), false);
    ASSERT_TRUE(mapping.compute(pair));
    const KtDbObjectId clone = pair.value();

    KtDbObjectId id;
    KtDbLongTransaction *transaction = newTransaction(id);
    transaction->_setActiveIdMap(&mapping);
    ASSERT_EQ(transaction->_initWorkSet(ids, KtArray<KtDbObjectId>()), Tavo::eOk);
    transaction->_setActiveIdMap(nullptr);

    EXPECT_EQ(transaction->originObject(clone), source);
    EXPECT_EQ(transaction->originObject(unrelated), KtDbObjectId());
    EXPECT_EQ(transaction->originObject(KtDbObjectId()), KtDbObjectId());
    EXPECT_TRUE(inLongTransaction(clone));
    EXPECT_FALSE(inLongTransaction(source));
    EXPECT_EQ(visibilityOf(source), 1);
    EXPECT_EQ(visibilityOf(clone), 0);

    KtDbLongTransWorkSetIterator *iterator = nullptr;
    ASSERT_EQ(transaction->newWorkSetIterator(iterator), Tavo::eOk);
    std::unique_ptr<KtDbLongTransWorkSetIterator> owned(iterator);
    ASSERT_FALSE(iterator->done());
    EXPECT_EQ(iterator->objectId(), clone);
    EXPECT_TRUE(iterator->curObjectIsPrimary());
    EXPECT_FALSE(iterator->curObjectIsRemoved());
    iterator->step();
    EXPECT_TRUE(iterator->done());
    EXPECT_EQ(iterator->objectId(), KtDbObjectId());

    EXPECT_EQ(transaction->_renewDisplay(), Tavo::eOk);
    EXPECT_EQ(visibilityOf(source), 0);
    (void)transaction->close();
}

TEST_F(LongTransaction, EditedReferenceSitsOnALockedCopyOfItsLayerUntilTheTransactionIsErased)
{
    const KtDbObjectId walls = addLayer(L"Walls", 3);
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
    EXPECT_TRUE(layer->isLocked());
    EXPECT_EQ(layer->color().colorIndex(), 3);
    (void)object->close();
    ASSERT_EQ(ktdbOpenKtDbObject(object, referenceId, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(KtDbEntity::cast(object)->layerId(), temporary);
    (void)object->close();

    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(true), Tavo::eOk);
    EXPECT_EQ(object->erase(false), Tavo::eCannotBeErasedByCaller);
    (void)object->close();
    EXPECT_TRUE(temporary.isErased());
    ASSERT_EQ(ktdbOpenKtDbObject(object, referenceId, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(KtDbEntity::cast(object)->layerId(), walls);
    (void)object->close();
}

} // namespace
