// Entities their class makes (as a load does): facade and implementation in one block of the
// base heap, given back whole however the entity goes away; entities made any other way keep
// their implementation apart.

#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtRxClass.h"
#include "PvEntityTestSupport.h"
#include "PvHeap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct MadeByClassCase
{
    const char *name;
    KtRxClass *(*desc)();
};

const MadeByClassCase kMadeByClassCases[] = {
        {"line", &KtDbLine::desc},         {"circle", &KtDbCircle::desc},
        {"arc", &KtDbArc::desc},           {"text", &KtDbText::desc},
        {"polyline", &KtDbPolyline::desc}, {"block reference", &KtDbBlockReference::desc},
};

KtDbObject *madeByClass(const MadeByClassCase &c)
{
    return KtDbObject::cast(c.desc()->create());
}

bool madeInOneBlock(const KtDbObject *object)
{
    const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    const char *front = reinterpret_cast<const char *>(object);
    const char *at = reinterpret_cast<const char *>(imp);
    return imp != nullptr && imp->isInFacadeBlock() && at > front && at < front + _pvMsize(object);
}

class EntityMadeByClass : public PvEntityDatabaseTest
{
protected:
    EntityMadeByClass() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        ktdbRxInitPredefinedClasses();
    }

    /// Appends entity to the model space and closes it; its id.
    KtDbObjectId append(KtDbEntity *entity)
    {
        KtDbBlockTableRecord *model = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(model->appendKtDbEntity(id, entity), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
        EXPECT_EQ(model->close(), Tavo::eOk);
        return id;
    }
};

} // namespace

// The block goes back to the heap whole, from its front: the next request of its size gets it.
TEST_F(EntityMadeByClass, ShareOneBlockThatIsGivenBackWhole)
{
    for (const MadeByClassCase &c : kMadeByClassCases) {
        SCOPED_TRACE(c.name);
        KtDbObject *object = madeByClass(c);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->isA() == c.desc());
        EXPECT_TRUE(madeInOneBlock(object));
        const std::size_t bytes = _pvMsize(object);
        void *where = object;
        void *inside = KtDbSystemInternals::getImpObject(object);
        delete object;
#if PV_HEAP_USE_CRT
        // The C library's heap does not hand a freed block straight back; the sanitizers check
        // that the whole block, and nothing inside it, went back.
        (void)bytes;
        (void)where;
        (void)inside;
#else
        // Nothing inside the block went back on its own.
        void *again = _pvMalloc(bytes);
        void *next = _pvMalloc(bytes);
        EXPECT_EQ(again, where);
        EXPECT_NE(next, inside);
        _pvFree(next);
        _pvFree(again);
#endif
    }
}

TEST_F(EntityMadeByClass, MadeAnyOtherWayKeepTheirImplementationApart)
{
    KtDbLine onStack;
    EXPECT_FALSE(KtDbSystemInternals::getImpObject(&onStack)->isInFacadeBlock());
    std::unique_ptr<KtDbLine> plain(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    EXPECT_FALSE(KtDbSystemInternals::getImpObject(plain.get())->isInFacadeBlock());
    std::unique_ptr<KtDbCircle> circle(new KtDbCircle);
    EXPECT_FALSE(KtDbSystemInternals::getImpObject(circle.get())->isInFacadeBlock());
}

// Resident, cloned, handed over, erased and deleted with their database: each ends once.
TEST_F(EntityMadeByClass, EndRightHoweverTheyGoAway)
{
    for (const MadeByClassCase &c : kMadeByClassCases) {
        SCOPED_TRACE(c.name);
        auto *first = KtDbEntity::cast(madeByClass(c));
        ASSERT_NE(first, nullptr);
        const KtDbObjectId id = append(first);

        KtDbEntity *open = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, open, KtDb::kForWrite), Tavo::eOk);
        std::unique_ptr<KtDbObject> copy(KtDbObject::cast(open->clone()));
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(madeInOneBlock(copy.get()));

        auto *replacement = KtDbEntity::cast(madeByClass(c));
        ASSERT_EQ(open->handOverTo(replacement), Tavo::eObjectToBeDeleted);
        delete open;
        EXPECT_EQ(replacement->objectId(), id);
        EXPECT_EQ(replacement->close(), Tavo::eOk);

        ASSERT_EQ(ktdbOpenObjectAs(id, open, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(open, replacement);
        EXPECT_EQ(open->erase(), Tavo::eOk);
        EXPECT_EQ(open->close(), Tavo::eOk);

        // One more left resident for the database to delete.
        (void)append(KtDbEntity::cast(madeByClass(c)));
    }
    db.reset();
}
