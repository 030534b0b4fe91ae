/*
 * Checks a container that keeps stub pointers in linked blocks and the iterator that walks them.
 * Stubs come from a handle table or, in the last test, from real database objects, and are
 * appended with a block size that matters when a new block is opened. The walks then go over the
 * blocks from either end, with or without null and erased entries. The last test drives the same
 * iterator through its base class, where a position is also opened as an entity that the caller
 * has to close.
 */
#include "KtDbStubContainer.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbHandleTable.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Stubs of handles 1 to n from a table of their own.
struct ContainerStubs
{
    explicit ContainerStubs(int n) : table(nullptr)
    {
        // Entry i of the vector gets handle i + 1, so the index used in a test is one less than
        // the handle.
        for (int i = 0; i < n; ++i) {
            KtDbHandle h;
            stubs.push_back(table.allocStub(h));
        }
    }

    KtDbHandleTable table;
    std::vector<KtDbStub *> stubs;
};

// With along, the walk steps by stepAlong; every walk reads its entries both ways.
std::vector<KtDbStub *> containerWalk(const KtDbStubContainer &container, bool backwards,
                                      bool skipErased, bool along = false)
{
    std::vector<KtDbStub *> seen;
    // The constructor takes the forward direction but both step calls take the backward one, hence
    // the negation. If the two disagreed, a walk would start at one end and step straight off it
    // after a single entry.
    for (KtDbStubContainerIterator it(&container, !backwards, skipErased); !it.done();
         along ? it.stepAlong(backwards, skipErased) : it.step(backwards, skipErased)) {
        EXPECT_EQ(it.current(), it.stub());
        seen.push_back(it.stub());
    }
    return seen;
}

TEST(KtDbStubContainer, AppendAndUndoAcrossBlocks)
{
    ContainerStubs s(3);
    KtDbStubContainer container;
    EXPECT_EQ(container.undo_append(nullptr, 4), Tavo::eInvalidContext);
    EXPECT_EQ(container.first(), nullptr);
    EXPECT_EQ(container.last(), nullptr);

    // The size passed counts when a block is opened: two appends fill a block of two, so the third
    // opens a block of three. The capacity then reads 3, that of the last block, and not the sum
    // 5.
    ASSERT_EQ(container.append(s.stubs[0], 2), Tavo::eOk);
    ASSERT_EQ(container.append(s.stubs[1], 2), Tavo::eOk);
    ASSERT_EQ(container.append(s.stubs[2], 3), Tavo::eOk);
    EXPECT_EQ(container.count(), 3);
    EXPECT_EQ(container.first(), s.stubs[0]);
    EXPECT_EQ(container.last(), s.stubs[2]);
    EXPECT_EQ(container.lastBlock()->m_capacity, 3);
    EXPECT_EQ(container.firstBlock()->m_pNext, container.lastBlock());
    EXPECT_EQ(container.capacity(), 3);

    // The last block held one entry: it goes, and the capacity falls back to the previous one's.
    ASSERT_EQ(container.undo_append(s.stubs[2], 3), Tavo::eOk);
    EXPECT_EQ(container.firstBlock(), container.lastBlock());
    EXPECT_EQ(container.capacity(), 2);
    EXPECT_EQ(container.last(), s.stubs[1]);

    // Undo also works without naming the stub or a size. The first call leaves stub 0 alone in the
    // block of two; the second empties that block, so it goes too and the capacity returns to 256.
    ASSERT_EQ(container.undo_append(nullptr, 0), Tavo::eOk);
    ASSERT_EQ(container.undo_append(nullptr, 0), Tavo::eOk);
    EXPECT_EQ(container.count(), 0);
    EXPECT_EQ(container.firstBlock(), nullptr);
    EXPECT_EQ(container.capacity(), 256);

    // Zero and 0x10000, one more than 16 bits can hold, are refused as block sizes before anything
    // is stored, so the count stays 0.
    EXPECT_EQ(container.append(s.stubs[0], 0), Tavo::eInvalidInput);
    EXPECT_EQ(container.append(s.stubs[0], 0x10000), Tavo::eInvalidInput);
    EXPECT_EQ(container.count(), 0);
}

TEST(KtDbStubContainer, IteratorSkipsNullAndErased)
{
    ContainerStubs s(5);
    KtDbStubContainer container;
    // Blocks of two: [0, null] [2, 3] [4].
    for (KtDbStub *stub :
         {s.stubs[0], static_cast<KtDbStub *>(nullptr), s.stubs[2], s.stubs[3], s.stubs[4]})
        ASSERT_EQ(container.append(stub, 2), Tavo::eOk);
    // Erasing marks the stub and leaves its entry in place, so the container still holds five
    // entries. Stub 1 was not appended and is kept for the replacement below.
    s.stubs[2]->erasePermanently();
    s.stubs[4]->erasePermanently();

    using Stubs = std::vector<KtDbStub *>;
    // Skipping drops the null entry as well as the erased stubs 2 and 4, which leaves 0 and 3. The
    // last block then yields nothing and has to be passed over in both directions.
    EXPECT_EQ(containerWalk(container, false, true), (Stubs{s.stubs[0], s.stubs[3]}));
    EXPECT_EQ(containerWalk(container, true, true), (Stubs{s.stubs[3], s.stubs[0]}));
    // Without skipping, a null stub is an ordinary entry in mid-walk, so a loop must end on done()
    // and not on a null stub.
    EXPECT_EQ(containerWalk(container, false, false),
              (Stubs{s.stubs[0], nullptr, s.stubs[2], s.stubs[3], s.stubs[4]}));
    // The step in place within a block and the general one across blocks agree.
    for (const bool backwards : {false, true})
        for (const bool skip : {false, true})
            EXPECT_EQ(containerWalk(container, backwards, skip, true),
                      containerWalk(container, backwards, skip));

    KtDbStubContainerIterator it(&container);
    it.setPosition(s.stubs[3]);
    ASSERT_FALSE(it.done());
    EXPECT_EQ(it.objectId(), KtDbObjectId(s.stubs[3]));
    // setStub hands back the stub it replaces and writes into the container itself: the new one is
    // found in the second slot of the middle block, the one before the last.
    EXPECT_EQ(it.setStub(s.stubs[1]), s.stubs[3]);
    EXPECT_EQ(container.lastBlock()->m_pPrev->entries()[1], s.stubs[1]);

    it.setPosition(s.stubs[2]);
    EXPECT_TRUE(it.done()) << "an erased entry is not a position";
    EXPECT_EQ(it.stub(), nullptr);
    EXPECT_EQ(it.setStub(s.stubs[0]), nullptr);

    KtDbStubContainer empty;
    EXPECT_TRUE(KtDbStubContainerIterator(&empty, false, false).done());
}

} // namespace

TEST(KtDbStubContainer, IteratorOpensEntitiesAsASpaceIterator)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    auto *db = new KtDbDatabase(false, true);
    KtDbObject *objects[] = {new KtDbLine, new KtDbDictionary, new KtDbLine};
    KtDbStubContainer container(4);
    for (KtDbObject *object : objects) {
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        // Closing ends the open state left by adding the object, so that the iterator and the
        // later open for write can open it again.
        ASSERT_EQ(object->close(), Tavo::eOk);
        ASSERT_EQ(container.append(id, 4), Tavo::eOk);
    }

    KtDbStubContainerIterator it(&container);
    KtDbSpaceIterator &space = it;
    EXPECT_TRUE(it.isA()->isDerivedFrom(KtDbSpaceIterator::desc()));
    EXPECT_STREQ(it.isA()->name(), L"KtDbStubContainerIterator");

    // The entity comes back open, so the caller closes it; the null check stands before the close
    // because that call would dereference it.
    KtDbEntity *entity = space.entity(KtDb::kForRead, false);
    EXPECT_EQ(entity, objects[0]);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->close(), Tavo::eOk);
    // A non-entity gives null and is closed again: it opens for write afterwards.
    space.step(false, true);
    EXPECT_EQ(space.entity(KtDb::kForRead, false), nullptr);
    KtDbObject *dict = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(dict, objects[1]->objectId(), KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(dict->close(), Tavo::eOk);

    // The cast is needed because the array holds plain object pointers; this entry was made as a
    // line. Positioning works by entity and by id, backwards as well as forwards.
    EXPECT_EQ(space.setPosition(static_cast<KtDbEntity *>(objects[2])), Tavo::eOk);
    EXPECT_EQ(space.objectId(), objects[2]->objectId());
    EXPECT_EQ(space.setPosition(objects[0]->objectId()), Tavo::eOk);
    EXPECT_EQ(space.objectId(), objects[0]->objectId());
    // From the first of three entries, two steps reach the last and the third goes past it, where
    // entity() gives null.
    space.step(false, true);
    space.step(false, true);
    space.step(false, true);
    EXPECT_TRUE(space.done());
    EXPECT_EQ(space.entity(KtDb::kForRead, false), nullptr);

    // The factory starts a walk from either end.
    std::unique_ptr<KtDbSpaceIterator> fromEnd(
            KtDbSpaceIterator::createIterator(&container, false, true, false));
    EXPECT_EQ(fromEnd->objectId(), objects[2]->objectId());
    std::unique_ptr<KtDbSpaceIterator> fromStart(
            KtDbSpaceIterator::createIterator(&container, true, true, false));
    EXPECT_EQ(fromStart->objectId(), objects[0]->objectId());
    delete db;
}
