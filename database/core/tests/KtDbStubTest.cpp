#include "KtDbStub.h"

#include "KtDbHandleTable.h"
#include "KtDbObjectId.h"
#include "PvHeap.h"

#include <gtest/gtest.h>

namespace {

// Stubs only store and compare these addresses; nothing dereferences them.
int g_stubObjects[3];
int g_stubDatabases[2];

KtDbObject *fakeObject(int i)
{
    return reinterpret_cast<KtDbObject *>(&g_stubObjects[i]);
}

KtDbDatabase *fakeDatabase(int i)
{
    return reinterpret_cast<KtDbDatabase *>(&g_stubDatabases[i]);
}

KtDbStub *boundStub(KtDbHandleTable &table, KtDbObject *object)
{
    KtDbHandle h;
    KtDbStub *stub = table.allocStub(h);
    stub->setPointer(object);
    return stub;
}

// What setRedirectedStub leaves on a stub without an object.
void redirect(KtDbStub *stub, KtDbStub *target)
{
    stub->setPointer(target);
    stub->setBits(KtDbStub::kRedirected);
}

TEST(KtDbStub, NullId)
{
    const KtDbObjectId id;
    EXPECT_TRUE(id.isErased());
    EXPECT_FALSE(id.isValid());
    EXPECT_TRUE(id.handle().isNull());
    EXPECT_EQ(id.database(), nullptr);
    EXPECT_EQ(id.originalDatabase(), nullptr);
    EXPECT_FALSE(id.objectLeftOnDisk());
}

TEST(KtDbStub, IdOfATableStub)
{
    KtDbHandleTable table(fakeDatabase(0));
    KtDbHandle h;
    table.allocStub(h);
    KtDbStub *stub = table.allocStubAt(KtDbHandle(5000));
    const KtDbObjectId id(stub);
    EXPECT_TRUE(id.isValid());
    EXPECT_FALSE(id.isErased());
    EXPECT_EQ(id.handle(), KtDbHandle(5000));
    EXPECT_EQ(id.database(), fakeDatabase(0));
    EXPECT_EQ(stub->page()->base(), 4094u);

    stub->erasePermanently();
    EXPECT_TRUE(id.isErased());
    stub->setBits(KtDbStub::kStillInFile);
    EXPECT_TRUE(id.objectLeftOnDisk());

    table.freeStub(stub);
    EXPECT_FALSE(id.isValid());
    EXPECT_EQ(id.handle(), KtDbHandle(5000)) << "the handle follows from the position";
}

TEST(KtDbStub, RedirectedIdAnswersForItsTarget)
{
    KtDbHandleTable mine(fakeDatabase(0));
    KtDbHandleTable theirs(fakeDatabase(1));
    KtDbStub *target = boundStub(theirs, fakeObject(0));
    KtDbStub *middle = boundStub(theirs, nullptr);
    KtDbStub *stub = boundStub(mine, nullptr);
    redirect(middle, target);
    redirect(stub, middle);

    KtDbObjectId id(stub);
    EXPECT_EQ(id.database(), fakeDatabase(1));
    EXPECT_EQ(id.originalDatabase(), fakeDatabase(0));
    EXPECT_EQ(id.handle(), KtDbHandle(1));
    EXPECT_EQ(stub->object(), fakeObject(0));
    EXPECT_EQ(id.convertToRedirectedId(), KtDbObjectId(target));
    EXPECT_EQ(id, KtDbObjectId(target));
}

TEST(KtDbStub, RedirectionSteps)
{
    KtDbHandleTable table(nullptr);
    KtDbStub *target = boundStub(table, fakeObject(1));
    KtDbStub *stub = boundStub(table, nullptr);

    EXPECT_EQ(stub->unsetRedirectedStub(), Tavo::eWasNotForwarding);
    EXPECT_EQ(stub->changeRedirectedStub(stub), Tavo::ePermanentlyErased);

    // The redirected stub names the target's stub and reaches its object; unsetting leaves it
    // without an object and marks it modified.
    ASSERT_EQ(stub->changeRedirectedStub(target), Tavo::eOk);
    EXPECT_TRUE(stub->isSet(KtDbStub::kRedirected));
    EXPECT_EQ(stub->pointer(), target);
    EXPECT_EQ(stub->resolved(), target);
    EXPECT_EQ(stub->object(), fakeObject(1));
    ASSERT_EQ(stub->unsetRedirectedStub(), Tavo::eOk);
    EXPECT_FALSE(stub->isSet(KtDbStub::kRedirected));
    EXPECT_TRUE(stub->isSet(KtDbStub::kModified));
    EXPECT_EQ(stub->object(), nullptr);

    // Through a chain: a redirected stub is pointed at the end of the new target's chain, and a
    // chain that leads back to the stub is refused.
    KtDbStub *middle = boundStub(table, nullptr);
    redirect(middle, target);
    redirect(stub, middle);
    KtDbStub *other = boundStub(table, fakeObject(2));
    ASSERT_EQ(stub->changeRedirectedStub(other), Tavo::eOk);
    EXPECT_EQ(stub->pointer(), other);
    KtDbStub *plain = boundStub(table, nullptr);
    redirect(middle, plain);
    EXPECT_EQ(plain->changeRedirectedStub(middle), Tavo::ePermanentlyErased);
    EXPECT_FALSE(plain->isSet(KtDbStub::kRedirected));
}

TEST(KtDbStub, SpaceStub)
{
    KtDbHandleTable table(nullptr);
    KtDbStub *stub = boundStub(table, fakeObject(2));
    KtDbSpaceStub space;
    stub->setSpaceStub(&space);
    EXPECT_TRUE(stub->isSet(KtDbStub::kSpaceStub));
    EXPECT_EQ(stub->pointer(), &space);
    EXPECT_EQ(space.m_pObject, fakeObject(2));
    EXPECT_EQ(stub->object(), fakeObject(2));

    stub->setSpaceStub(nullptr);
    EXPECT_FALSE(stub->isSet(KtDbStub::kSpaceStub));
    EXPECT_EQ(stub->pointer(), fakeObject(2));
}

TEST(KtDbStub, PagingInWithoutLoader)
{
    // Without a database there is no input file to page the object in from.
    KtDbHandleTable table(nullptr);
    KtDbStub *stub = boundStub(table, nullptr);
    EXPECT_EQ(stub->flushInObjectData(), Tavo::eOk);
    stub->setBits(KtDbStub::kStillInFile);
    EXPECT_EQ(stub->flushInObjectData(), Tavo::eNullEntityPointer);
    stub->setPointer(&g_stubObjects[0]);
    EXPECT_EQ(stub->flushInObjectData(), Tavo::eNullPtr);
    EXPECT_EQ(stub->object(), nullptr);
    EXPECT_TRUE(stub->isSet(KtDbStub::kStillInFile)) << "a failed page-in leaves the stub";
}

TEST(KtDbStub, SwapMovesObjectAndItsBits)
{
    KtDbHandleTable table(nullptr);
    KtDbStub *a = boundStub(table, fakeObject(0));
    KtDbStub *b = boundStub(table, fakeObject(1));
    KtDbSpaceStub space;
    b->setSpaceStub(&space);
    a->setBits(KtDbStub::kErased | KtDbStub::kModified | 3);
    b->setBits(KtDbStub::kHasReactors | KtDbStub::kUnappended);

    // Swapping through a redirected stub reaches its target.
    KtDbStub *toB = boundStub(table, nullptr);
    redirect(toB, b);
    a->swap(toB);

    EXPECT_EQ(a->object(), fakeObject(1));
    EXPECT_EQ(space.m_pObject, fakeObject(0)) << "the space stub keeps b's object";
    EXPECT_EQ(b->pointer(), &space);
    // Erased, unappended and the read count go with the object; modified, reactors and the
    // space-stub mode stay.
    EXPECT_EQ(a->state(), KtDbStub::kModified | KtDbStub::kUnappended);
    EXPECT_EQ(b->state(), KtDbStub::kErased | KtDbStub::kHasReactors | KtDbStub::kSpaceStub | 3u);
    EXPECT_FALSE(toB->isSet(KtDbStub::kErased));
}

KtDbStub *g_removedStub = nullptr;

// What the spatial index does when asked: it drops its entry, detaching and freeing the link.
void removeFromIndex(KtDbStub *stub)
{
    g_removedStub = stub;
    auto *space = static_cast<KtDbSpaceStub *>(stub->pointer());
    stub->setSpaceStub(nullptr);
    _pvFree(space);
}

KtDbSpaceStub *heapSpaceStub(void *node)
{
    auto *space = new (_pvMalloc(sizeof(KtDbSpaceStub))) KtDbSpaceStub;
    space->m_pNode = node;
    return space;
}

TEST(KtDbStub, UnbindingLeavesTheSpaceStubToTheIndexThatOwnsIt)
{
    KtDbHandleTable table(nullptr);
    int node = 0;
    KtDbStub *indexed = boundStub(table, nullptr);
    indexed->setSpaceStub(heapSpaceStub(&node));
    KtDbStub *loose = boundStub(table, nullptr);
    loose->setSpaceStub(heapSpaceStub(nullptr));

    KtDbStub::setSpaceStubRemover(&removeFromIndex);
    indexed->unbindObject();
    EXPECT_EQ(g_removedStub, indexed);
    EXPECT_FALSE(indexed->isSet(KtDbStub::kSpaceStub));

    // A link that names no node belongs to no index: unbinding frees it.
    g_removedStub = nullptr;
    loose->unbindObject();
    EXPECT_EQ(g_removedStub, nullptr);
    EXPECT_FALSE(loose->isSet(KtDbStub::kSpaceStub));
    EXPECT_EQ(loose->pointer(), nullptr);
    KtDbStub::setSpaceStubRemover(nullptr);
}

} // namespace
