// The owner and purge filers and the clone filers: what they note of the references written
// through them, and the classes the header's filer check goes by.

#include "KtDbDatabase.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbIdRefQueue.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbObjectId.h"
#include "KtDbPurgeFiler.h"
#include "KtDbStub.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every test starts with a new database holding four xrecords, whose ids serve as targets for the
// references written through the filers.
class FilerFamilies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        db = new KtDbDatabase(false, false);
        for (int i = 0; i < 4; ++i) {
            auto *object = new KtDbXrecord;
            KtDbObjectId id;
            ASSERT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
            // The object belongs to the database once it is added. It is closed, not deleted, and
            // goes when TearDown deletes db.
            ASSERT_EQ(object->close(), Tavo::eOk);
            ids.push_back(id);
        }
    }

    void TearDown() override { delete db; }

    KtDbDatabase *db = nullptr;
    std::vector<KtDbObjectId> ids;
};

// Every id that next hands out, in order.
template <class Next> std::vector<KtDbObjectId> filerFamiliesTake(Next next)
{
    // Taking an id out removes it from its queue, so a second call on the same filer gives nothing
    // unless new references were written in between.
    std::vector<KtDbObjectId> out;
    KtDbObjectId id;
    while (next(id))
        out.push_back(id);
    return out;
}

} // namespace

TEST_F(FilerFamilies, OwnerFilerPassesValuesOnAndQueuesWhatItOwns)
{
    // inner is declared first because owner writes through it, and so it has to live longer than
    // owner.
    KtDbDwgCopyFiler inner;
    KtDbOwnerFiler owner(inner);
    EXPECT_EQ(owner.filerType(), KtDb::kCopyFiler) << "the inner filer's type";
    EXPECT_EQ(owner.writeInt32(7), Tavo::eOk);
    EXPECT_EQ(owner.writeHardOwnershipId(ids[0]), Tavo::eOk);
    EXPECT_EQ(owner.writeHardPointerId(ids[1]), Tavo::eOk);
    EXPECT_EQ(owner.writeSoftOwnershipId(ids[2]), Tavo::eOk);
    EXPECT_GT(inner.tell(), 0) << "values reach the inner filer";
    // The entry is a hard pointer, which tells the two walks apart: it belongs to the hard objects
    // but not to the owned ones.
    KtDbIdRefQueue handed(ids[3], KtDb::kHardPointerRef);
    EXPECT_EQ(owner.addReferences(handed), Tavo::eOk);
    EXPECT_EQ(handed.count(), 1) << "the handed queue keeps its entry";
    EXPECT_TRUE(owner.usesReferences());

    // Both walks read the one queue: the owned walk drops the pointer entry.
    EXPECT_EQ(filerFamiliesTake([&](KtDbObjectId &id) { return owner.getNextOwnedObject(id); }),
              (std::vector<KtDbObjectId>{ids[0], ids[2]}));
    (void)owner.addReferences(handed);
    (void)owner.writeHardOwnershipId(ids[0]);
    (void)owner.writeSoftOwnershipId(ids[2]);
    // The queue was filled again with a hard pointer, a hard ownership and a soft ownership. The
    // hard walk gives the first two, in the order they were added, and ids[3] just once, so
    // nothing was left from the owned walk.
    EXPECT_EQ(filerFamiliesTake([&](KtDbObjectId &id) { return owner.getNextHardObject(id); }),
              (std::vector<KtDbObjectId>{ids[3], ids[0]}));

    // A failing inner write is answered and nothing is queued.
    inner.setFilerStatus(Tavo::eFilerError);
    EXPECT_EQ(owner.writeHardOwnershipId(ids[1]), Tavo::eFilerError);
    KtDbObjectId none;
    // This also shows that the hard walk took the soft ownership of ids[2] out of the queue,
    // though it did not hand it on.
    EXPECT_FALSE(owner.getNextOwnedObject(none));
}

TEST_F(FilerFamilies, PurgeFilerTakesHandedReferencesAsWrites)
{
    KtArray<KtDbObjectId> candidates;
    for (const KtDbObjectId &id : ids)
        candidates.append(id);
    KtDbPurgeController controller;
    controller.setDatabase(db);
    // The filer works on the caller's array and not on a copy; the length checked at the end of
    // the test depends on that.
    KtDbPurgeFiler purge(candidates, &controller);
    EXPECT_EQ(purge.filerType(), KtDb::kPurgeFiler);
    EXPECT_EQ(purge.controller(), &controller);
    KtDbIdRefQueue handed;
    (void)handed.enqueue(ids[1], KtDb::kHardPointerRef);
    (void)handed.enqueue(ids[2], KtDb::kSoftPointerRef);
    (void)handed.enqueue(ids[3], KtDb::kSoftOwnershipRef);
    EXPECT_EQ(purge.addReferences(handed), Tavo::eOk);
    EXPECT_TRUE(handed.isEmpty()) << "the purge filer takes the entries out";
    // The mark is a bit on the stub behind the id, so it can be read without opening the object.
    const auto marked = [](const KtDbObjectId &id) {
        return static_cast<KtDbStub *>(id)->isSet(KtDbStub::kHardReferenced);
    };
    EXPECT_TRUE(marked(ids[1])) << "only the hard pointer is a use";
    EXPECT_FALSE(marked(ids[2]));
    EXPECT_FALSE(marked(ids[3]));
    // Handing over references marks the stub of ids[1] but leaves the array alone, unlike
    // referenceId further down.
    EXPECT_EQ(candidates.length(), 4) << "the walk's caller takes the used ones out";
    // The ownership leads the walk on, once.
    (void)purge.writeSoftOwnershipId(ids[3]);
    KtDbObjectId id;
    // Starts with a value other than the expected one, so the check below proves that
    // takeReference sets it.
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    // ids[3] came in twice as a soft ownership, through the handed queue and by the direct write,
    // yet the controller gives it out once.
    ASSERT_TRUE(controller.takeReference(id, type));
    EXPECT_EQ(id, ids[3]);
    EXPECT_EQ(type, KtDb::kSoftOwnershipRef);
    EXPECT_FALSE(controller.takeReference(id, type));
    EXPECT_FALSE(purge.getNextOwnedObject(id)) << "nothing goes into the own queue";

    // referenceId takes the first occurrence out and marks the stub.
    EXPECT_EQ(purge.referenceId(ids[0]), Tavo::eOk);
    // ids[0] was in the list once, so the four candidates become three.
    EXPECT_EQ(candidates.length(), 3);
    EXPECT_TRUE(marked(ids[0]));
    // A null id has no object that could be marked, and it is refused with a status.
    EXPECT_EQ(purge.addAReference(KtDbObjectId(), KtDb::kHardPointerRef), Tavo::eInvalidObjectId);
}

TEST_F(FilerFamilies, CloneFilersNoteOwnedAndWblockAlsoHardObjects)
{
    KtDbDeepCloneFiler deep;
    KtDbWblockCloneFiler wblock;
    // The cast gives both list elements the same pointer type, so one loop can drive the two
    // filers through their base class.
    for (KtDbDeepCloneFiler *filer : {&deep, static_cast<KtDbDeepCloneFiler *>(&wblock)}) {
        EXPECT_EQ(filer->writeHardPointerId(ids[0]), Tavo::eOk);
        EXPECT_EQ(filer->writeSoftOwnershipId(ids[1]), Tavo::eOk);
        EXPECT_EQ(filer->writeSoftPointerId(ids[2]), Tavo::eOk);
        // A null id is written without an error but is not noted: it turns up in neither of the
        // walks below.
        EXPECT_EQ(filer->writeHardOwnershipId(KtDbObjectId()), Tavo::eOk);
        EXPECT_TRUE(filer->usesReferences());
    }
    EXPECT_EQ(deep.filerType(), KtDb::kDeepCloneFiler);
    EXPECT_EQ(wblock.filerType(), KtDb::kWblockCloneFiler);
    EXPECT_EQ(filerFamiliesTake([&](KtDbObjectId &id) { return deep.getNextOwnedObject(id); }),
              (std::vector<KtDbObjectId>{ids[1]}));
    // The soft ownership of ids[1] is not a hard reference, so this walk leaves it out.
    EXPECT_EQ(filerFamiliesTake([&](KtDbObjectId &id) { return wblock.getNextHardObject(id); }),
              (std::vector<KtDbObjectId>{ids[0]}));

    // What was written reads back through the same filer.
    KtDbWblockCloneFiler copy;
    (void)copy.writeHardPointerId(ids[3]);
    (void)copy.writeInt16(12);
    (void)copy.seek(0, 0);
    // The filer keeps one stream, so after going back to its start the values have to be read in
    // the order they were written: first the id, then the short.
    KtDbHardPointerId back;
    short value = 0;
    EXPECT_EQ(copy.readHardPointerId(&back), Tavo::eOk);
    EXPECT_EQ(copy.readInt16(&value), Tavo::eOk);
    EXPECT_EQ(back, ids[3]);
    EXPECT_EQ(value, 12);
}

TEST(FilerFamilyClasses, RuntimeClassesAndTypes)
{
    pvDwgTestStartRuntime();

    struct Case
    {
        KtRxClass *cls;
        const wchar_t *name;
        KtRxClass *parent;
    };

    // The name checked is the one registered at run time. For three of these classes it differs
    // from the C++ name, so a lookup by name has to use the registered text.
    const Case cases[] = {
            {KtDbOwnerFiler::desc(), L"KtDbOwnerFiler", KtDbDwgFiler::desc()},
            {KtDbPurgeFiler::desc(), L"KtDbPurgeFiler", KtDbOwnerFiler::desc()},
            {KtDbDwgCopyFiler::desc(), L"AcDbDwgCopyFiler", KtDbDwgFiler::desc()},
            {KtDbXlateFilerImp::desc(), L"KtDbXlateFilerImp", KtDbDwgCopyFiler::desc()},
            {KtDbDeepCloneFiler::desc(), L"AcDbDeepCloneFiler", KtDbDwgFiler::desc()},
            {KtDbWblockCloneFiler::desc(), L"AcDbWblockCloneFiler", KtDbDeepCloneFiler::desc()},
    };
    for (const Case &c : cases) {
        // Fatal, because the next checks go through the pointer.
        ASSERT_NE(c.cls, nullptr) << c.name;
        EXPECT_STREQ(c.cls->name(), c.name);
        EXPECT_TRUE(c.cls->isDerivedFrom(c.parent)) << c.name;
    }
    // The class derives from the copy filer but answers a type of its own, so code that tests
    // filerType for kCopyFiler does not take it for one.
    KtDbXlateFilerImp xlate;
    EXPECT_EQ(xlate.filerType(), KtDb::kIdXlateFiler);
    KtDbDwgCopyFiler copy;
    EXPECT_EQ(copy.filerType(), KtDb::kCopyFiler);
}
