// The id mapping: the first record of a key wins, deleted keys, the destination and origin
// databases by clone kind, copies, and the iterator.
#include "KtDbIdMapping.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbImpObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct IdMapDbServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
};

class KtDbIdMappingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        former = KtDbImpObject::setDatabaseServices(&services);
        source = new KtDbDatabase(false, true);
        destination = new KtDbDatabase(false, true);
    }

    void TearDown() override
    {
        delete source;
        delete destination;
        KtDbImpObject::setDatabaseServices(former);
    }

    static KtDbObjectId addedTo(KtDbDatabase *db)
    {
        auto *object = new KtDbDictionary;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    static KtDbImpIdMapping *imp(KtDbIdMapping &mapping)
    {
        return KtDbSystemInternals::getImpIdMapping(&mapping);
    }

    IdMapDbServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbDatabase *source = nullptr;
    KtDbDatabase *destination = nullptr;
};

} // namespace

TEST_F(KtDbIdMappingTest, FirstAssignWinsAndChangeReplacesIt)
{
    KtDbIdMapping mapping;
    const KtDbObjectId key = addedTo(source);
    const KtDbObjectId first = addedTo(destination);
    const KtDbObjectId second = addedTo(destination);
    EXPECT_EQ(mapping.assign(KtDbIdPair(KtDbObjectId(), first, true)), Tavo::eNullObjectId);
    ASSERT_EQ(mapping.assign(KtDbIdPair(key, first, true, true, false)), Tavo::eOk);
    EXPECT_EQ(mapping.assign(KtDbIdPair(key, second, false, false, true)), Tavo::eOk);

    KtDbIdPair pair(key, KtDbObjectId(), false, false, true);
    ASSERT_TRUE(mapping.compute(pair));
    EXPECT_EQ(pair.value(), first);
    EXPECT_TRUE(pair.isCloned());
    EXPECT_TRUE(pair.isPrimary());
    EXPECT_FALSE(pair.isOwnerXlated());

    EXPECT_TRUE(mapping.change(KtDbIdPair(key, second, false, false, true)));
    ASSERT_TRUE(mapping.compute(pair));
    EXPECT_EQ(pair.value(), second);
    EXPECT_FALSE(pair.isCloned());
    EXPECT_TRUE(pair.isOwnerXlated());
    EXPECT_FALSE(mapping.change(KtDbIdPair(second, key, false)));
    EXPECT_EQ(imp(mapping)->numIds(), 1);
}

TEST_F(KtDbIdMappingTest, ComputeOfUnknownKeysAnswersByDatabase)
{
    KtDbIdMapping mapping;
    const KtDbObjectId own = addedTo(destination);
    const KtDbObjectId foreign = addedTo(source);
    const KtDbObjectId storedNull = addedTo(source);
    ASSERT_EQ(mapping.assign(KtDbIdPair(storedNull, KtDbObjectId(), false)), Tavo::eOk);

    KtDbIdPair pair(own, foreign, false);
    EXPECT_FALSE(mapping.compute(pair));
    EXPECT_TRUE(pair.value().isNull()) << "no destination set yet";
    ASSERT_EQ(mapping.setDestDb(destination), Tavo::eOk);
    EXPECT_FALSE(mapping.compute(pair));
    EXPECT_EQ(pair.value(), own);

    pair = KtDbIdPair(foreign, own, false);
    EXPECT_FALSE(mapping.compute(pair));
    EXPECT_TRUE(pair.value().isNull());

    pair = KtDbIdPair(storedNull, own, false);
    EXPECT_TRUE(mapping.compute(pair));
    EXPECT_TRUE(pair.value().isNull());

    pair = KtDbIdPair(KtDbObjectId(), own, false);
    EXPECT_FALSE(mapping.compute(pair));
    EXPECT_TRUE(pair.value().isNull());
}

TEST_F(KtDbIdMappingTest, DeletedKeyStaysVisibleButRefusesChange)
{
    KtDbIdMapping mapping;
    const KtDbObjectId key = addedTo(source);
    const KtDbObjectId clone = addedTo(destination);
    ASSERT_EQ(mapping.assign(KtDbIdPair(key, clone, true)), Tavo::eOk);
    EXPECT_FALSE(mapping.del(KtDbObjectId()));
    EXPECT_FALSE(mapping.del(clone));
    EXPECT_TRUE(mapping.del(key));

    KtDbIdPair pair(key, KtDbObjectId(), false);
    EXPECT_TRUE(mapping.compute(pair));
    EXPECT_EQ(pair.value(), clone);
    EXPECT_FALSE(mapping.change(KtDbIdPair(key, KtDbObjectId(), false)));
    EXPECT_EQ(imp(mapping)->numIds(), 1);
    EXPECT_TRUE(imp(mapping)->isInIdMapping(key));
    EXPECT_FALSE(imp(mapping)->isInIdMapping(KtDbObjectId()));

    KtDbIdMappingIter iter(mapping);
    iter.start();
    ASSERT_FALSE(iter.done());
    KtDbIdPair seen;
    ASSERT_TRUE(iter.getMap(seen));
    EXPECT_EQ(seen.key(), key);
    EXPECT_FALSE(iter.next());
    EXPECT_TRUE(iter.done());
}

TEST_F(KtDbIdMappingTest, SecondDestinationIsTheWrongDatabase)
{
    KtDbIdMapping mapping;
    KtDbDatabase *db = destination;
    EXPECT_EQ(mapping.destDb(db), Tavo::eNullObjectId);
    EXPECT_EQ(db, nullptr);
    ASSERT_EQ(mapping.setDestDb(destination), Tavo::eOk);
    EXPECT_EQ(mapping.setDestDb(destination), Tavo::eOk);
    EXPECT_EQ(mapping.setDestDb(source), Tavo::eWrongDatabase);
    EXPECT_EQ(static_cast<int>(Tavo::eWrongDatabase), 35);
    ASSERT_EQ(mapping.destDb(db), Tavo::eOk);
    EXPECT_EQ(db, destination);
}

TEST_F(KtDbIdMappingTest, OriginByCloneKind)
{
    struct Case
    {
        KtDb::DeepCloneType context;
        bool withDestination;
        bool withOrigin;
        Tavo::ErrorStatus status;
        int gives; // 0 null, 1 destination, 2 origin, 3 unchanged
    };

    const Case cases[] = {
            {KtDb::kDcObjects, false, false, Tavo::eNoDatabase, 0},
            {KtDb::kDcObjects, true, false, Tavo::eNotApplicable, 1},
            {KtDb::kDcReserved0, true, false, Tavo::eOk, 1},
            {KtDb::kDcReserved2, false, false, Tavo::eNoDatabase, 0},
            {KtDb::kDcReserved3, true, true, Tavo::eNotApplicable, 0},
            {KtDb::kDcWblkObjects, true, true, Tavo::eNotApplicable, 0},
            {KtDb::kDcSymTableMerge, true, true, Tavo::eOk, 2},
            {KtDb::kDcWblock, true, false, Tavo::eNoDatabase, 0},
            {KtDb::kDcInsert, false, true, Tavo::eOk, 2},
            {KtDb::kDcReserved5, true, true, Tavo::eInvalidIdMap, 3},
            {static_cast<KtDb::DeepCloneType>(12), true, true, Tavo::eInvalidIdMap, 3},
    };
    KtDbDatabase *sentinel = reinterpret_cast<KtDbDatabase *>(this);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.context);
        KtDbIdMapping mapping;
        if (c.context != KtDb::kDcObjects)
            imp(mapping)->setDeepCloneContext(c.context);
        if (c.withDestination) {
            ASSERT_EQ(mapping.setDestDb(destination), Tavo::eOk);
        }
        if (c.withOrigin)
            imp(mapping)->setOrigDb(source);
        KtDbDatabase *db = sentinel;
        EXPECT_EQ(mapping.origDb(db), c.status);
        KtDbDatabase *const expected[] = {nullptr, destination, source, sentinel};
        EXPECT_EQ(db, expected[c.gives]);
    }
}

TEST_F(KtDbIdMappingTest, CopyFromTakesPairsAndSettingsButNotTheOrigin)
{
    KtDbIdMapping from;
    const KtDbObjectId kept = addedTo(source);
    const KtDbObjectId dropped = addedTo(source);
    const KtDbObjectId clone = addedTo(destination);
    ASSERT_EQ(from.assign(KtDbIdPair(kept, clone, true, true, false)), Tavo::eOk);
    ASSERT_EQ(from.assign(KtDbIdPair(dropped, clone, true)), Tavo::eOk);
    ASSERT_TRUE(from.del(dropped));
    ASSERT_EQ(from.setDestDb(destination), Tavo::eOk);
    imp(from)->setDeepCloneContext(KtDb::kDcInsert);
    imp(from)->setDuplicateRecordCloning(KtDb::kDrcIgnore);
    imp(from)->setIsCloning(true);
    imp(from)->setOrigDb(source);

    KtDbIdMapping to;
    const KtDbObjectId own = addedTo(destination);
    ASSERT_EQ(to.assign(KtDbIdPair(own, own, false)), Tavo::eOk);
    KtDbDictionary notAMapping;
    EXPECT_EQ(to.copyFrom(&notAMapping), Tavo::eInvalidInput);
    EXPECT_EQ(to.copyFrom(nullptr), Tavo::eInvalidInput);
    EXPECT_TRUE(imp(to)->isInIdMapping(own));

    ASSERT_EQ(to.copyFrom(&from), Tavo::eOk);
    EXPECT_FALSE(imp(to)->isInIdMapping(own));
    EXPECT_EQ(imp(to)->numIds(), 2);
    EXPECT_TRUE(to.change(KtDbIdPair(dropped, KtDbObjectId(), false))) << "marks are not copied";
    KtDbIdPair pair(kept, KtDbObjectId(), false);
    ASSERT_TRUE(to.compute(pair));
    EXPECT_EQ(pair.value(), clone);
    EXPECT_TRUE(pair.isPrimary());
    EXPECT_FALSE(pair.isOwnerXlated());
    EXPECT_EQ(to.deepCloneContext(), 10);
    EXPECT_EQ(to.duplicateRecordCloning(), 1);
    EXPECT_TRUE(imp(to)->isCloning());
    KtDbDatabase *db = nullptr;
    EXPECT_EQ(to.destDb(db), Tavo::eOk);
    EXPECT_EQ(db, destination);
    EXPECT_EQ(to.origDb(db), Tavo::eNoDatabase);

    EXPECT_EQ(to.copyFrom(&to), Tavo::eOk);
    EXPECT_EQ(imp(to)->numIds(), 2) << "a copy onto itself keeps the pairs";
}

TEST_F(KtDbIdMappingTest, IteratorWalksEveryPairInKeyOrder)
{
    KtDbIdMapping mapping;
    std::vector<KtDbObjectId> keys;
    for (int i = 0; i < 5; ++i) {
        keys.push_back(addedTo(source));
        ASSERT_EQ(mapping.assign(KtDbIdPair(keys.back(), KtDbObjectId(), false)), Tavo::eOk);
    }
    KtDbIdMappingIter iter(mapping);
    std::vector<KtDbObjectId> seen;
    for (iter.start(); !iter.done(); iter.next()) {
        KtDbIdPair pair;
        ASSERT_TRUE(iter.getMap(pair));
        // Changing the pair under the iterator is allowed.
        pair.setValue(pair.key());
        EXPECT_TRUE(mapping.change(pair));
        seen.push_back(pair.key());
    }
    ASSERT_EQ(seen.size(), keys.size());
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LT(seen[i - 1], seen[i]);

    KtDbIdMapping empty;
    EXPECT_EQ(iter.iterateOn(empty), Tavo::eOk);
    iter.start();
    EXPECT_TRUE(iter.done());
    KtDbIdPair none;
    EXPECT_FALSE(iter.getMap(none));
}

TEST_F(KtDbIdMappingTest, RegisteredUnderItsRuntimeName)
{
    KtDbIdMapping mapping;
    ASSERT_NE(KtDbIdMapping::desc(), nullptr);
    EXPECT_EQ(mapping.isA(), KtDbIdMapping::desc());
    EXPECT_EQ(mapping.clone(), nullptr) << "the class has no factory";
    KtDbIdMappingIter iter(mapping);
    EXPECT_EQ(iter.isA(), KtDbIdMappingIter::desc());
}
