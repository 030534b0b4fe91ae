#include "KtDbStubContainer.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbHandleTable.h"
#include "KtDbLine.h"
#include "KtRxClass.h"
#include "PvDbFolderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Stubs of handles 1 to n from a table of their own.
struct ContainerStubs
{
    explicit ContainerStubs(int n) : table(nullptr)
    {
        for (int i = 0; i < n; ++i) {
            KtDbHandle h;
            stubs.push_back(table.allocStub(h));
        }
    }

    KtDbHandleTable table;
    std::vector<KtDbStub *> stubs;
};

std::vector<KtDbStub *> containerWalk(const KtDbStubContainer &container, bool backwards,
                                      bool skipErased)
{
    std::vector<KtDbStub *> seen;
    for (KtDbStubContainerIterator it(&container, !backwards, skipErased); !it.done();
         it.step(backwards, skipErased))
        seen.push_back(it.stub());
    return seen;
}

TEST(KtDbStubContainer, AppendAndUndoAcrossBlocks)
{
    ContainerStubs s(3);
    KtDbStubContainer container;
    EXPECT_EQ(container.undo_append(nullptr, 4), Tavo::eInvalidContext);
    EXPECT_EQ(container.first(), nullptr);
    EXPECT_EQ(container.last(), nullptr);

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

    ASSERT_EQ(container.undo_append(nullptr, 0), Tavo::eOk);
    ASSERT_EQ(container.undo_append(nullptr, 0), Tavo::eOk);
    EXPECT_EQ(container.count(), 0);
    EXPECT_EQ(container.firstBlock(), nullptr);
    EXPECT_EQ(container.capacity(), 256);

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
    s.stubs[2]->erasePermanently();
    s.stubs[4]->erasePermanently();

    using Stubs = std::vector<KtDbStub *>;
    EXPECT_EQ(containerWalk(container, false, true), (Stubs{s.stubs[0], s.stubs[3]}));
    EXPECT_EQ(containerWalk(container, true, true), (Stubs{s.stubs[3], s.stubs[0]}));
    EXPECT_EQ(containerWalk(container, false, false),
              (Stubs{s.stubs[0], nullptr, s.stubs[2], s.stubs[3], s.stubs[4]}));

    KtDbStubContainerIterator it(&container);
    ASSERT_EQ(it.setPosition(s.stubs[3]), Tavo::eOk);
    ASSERT_FALSE(it.done());
    EXPECT_EQ(it.objectId(), KtDbObjectId(s.stubs[3]));
    EXPECT_EQ(it.setStub(s.stubs[1]), s.stubs[3]);
    EXPECT_EQ(container.lastBlock()->m_pPrev->entries()[1], s.stubs[1]);

    ASSERT_EQ(it.setPosition(s.stubs[2]), Tavo::eOk);
    EXPECT_TRUE(it.done()) << "an erased entry is not a position";
    EXPECT_EQ(it.stub(), nullptr);
    EXPECT_EQ(it.setStub(s.stubs[0]), nullptr);

    KtDbStubContainer empty;
    EXPECT_TRUE(KtDbStubContainerIterator(&empty, false, false).done());
}

// Ids in the order a space iterator visits them.
std::vector<KtDbObjectId> spaceWalk(KtDbSpaceIterator &it, bool backwards, bool skipErased)
{
    std::vector<KtDbObjectId> seen;
    for (; !it.done(); it.step(backwards, skipErased))
        seen.push_back(it.objectId());
    return seen;
}

class StubSpaceHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

using StubContainerSpaceIterator = PvDbFolderDatabaseTest<StubSpaceHost>;

TEST_F(StubContainerSpaceIterator, WalksOpensAndPositionsAsASpaceIterator)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    std::vector<KtDbObjectId> ids;
    for (int i = 0; i < 3; ++i) {
        auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 3, 0));
        ASSERT_EQ(model->appendKtDbEntity(line), Tavo::eOk);
        ids.push_back(line->objectId());
        (void)line->close();
    }
    (void)model->close();
    // The block table's own stub is an entry that opens, but not as an entity.
    const KtDbObjectId tableId = db->blockTableId();

    // Blocks of two: [A, B] [table, C].
    KtDbStubContainer container;
    for (KtDbObjectId id : {ids[0], ids[1], tableId, ids[2]})
        ASSERT_EQ(container.append(id, 2), Tavo::eOk);
    KtDbObject *erased = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(erased, ids[1], KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(erased->erase(), Tavo::eOk);
    (void)erased->close();

    using Ids = std::vector<KtDbObjectId>;

    const struct
    {
        bool atBeginning;
        bool skipErased;
        Ids walk;
    } cases[] = {
            {true, true, {ids[0], tableId, ids[2]}},
            {false, true, {ids[2], tableId, ids[0]}},
            {true, false, {ids[0], ids[1], tableId, ids[2]}},
    };

    for (const auto &c : cases) {
        std::unique_ptr<KtDbSpaceIterator> it(
                KtDbSpaceIterator::createIterator(&container, c.atBeginning, c.skipErased, false));
        ASSERT_EQ(it->isA(), KtDbStubContainerIterator::desc());
        EXPECT_EQ(spaceWalk(*it, !c.atBeginning, c.skipErased), c.walk)
                << c.atBeginning << c.skipErased;
    }
    EXPECT_EQ(KtDbStubContainerIterator::desc()->myParent(), KtDbSpaceIterator::desc());

    std::unique_ptr<KtDbSpaceIterator> it(
            KtDbSpaceIterator::createIterator(&container, true, true, false));
    KtDbEntity *entity = it->entity(KtDb::kForRead, false);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->objectId(), ids[0]);
    (void)entity->close();

    EXPECT_EQ(it->setPosition(ids[2]), Tavo::eOk);
    EXPECT_EQ(it->objectId(), ids[2]);
    EXPECT_EQ(it->setPosition(static_cast<KtDbEntity *>(nullptr)), Tavo::eOk);
    EXPECT_EQ(it->objectId(), ids[2]) << "a null entity does not move the iterator";
    EXPECT_EQ(it->setPosition(tableId), Tavo::eOk);
    EXPECT_EQ(it->entity(KtDb::kForRead, false), nullptr) << "not an entity: closed again";
    KtDbObject *tableAgain = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(tableAgain, tableId, KtDb::kForWrite), Tavo::eOk);
    (void)tableAgain->close();

    EXPECT_EQ(it->setPosition(ids[1]), Tavo::eOk);
    EXPECT_TRUE(it->done()) << "an erased entry is not a position";
    EXPECT_EQ(it->entity(KtDb::kForRead, false), nullptr);

    KtDbStubContainer empty;
    std::unique_ptr<KtDbSpaceIterator> none(
            KtDbSpaceIterator::createIterator(&empty, false, true, false));
    EXPECT_TRUE(none->done());
    EXPECT_TRUE(none->objectId().isNull());
}

} // namespace
