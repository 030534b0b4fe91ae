/*
 * Checks an ordered list that mixes persistent entries, known by object id, with transient ones,
 * known by raw pointer. The fixture's handle table supplies real ids, fixed dummy addresses stand
 * in for transient reactors, and describe() turns a list into text so that one comparison covers
 * kind, identity and order. The tests go through appending, erasing, iterators that live through
 * changes to their list, and ownership of entry records on copy and assignment.
 */
#include "KtDbReactorCollection.h"

#include "KtDbHandleTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Transient reactors are only stored and compared here, never called.
int g_collectionReactors[4];

// The index must be 0 to 3; each gives a distinct address.
KtDbObjectReactor *transient(int i)
{
    return reinterpret_cast<KtDbObjectReactor *>(&g_collectionReactors[i]);
}

// GoogleTest builds a new fixture for each test, so handle numbering restarts and the first two
// ids read as p1 and p2.
class ReactorCollectionFixture : public ::testing::Test
{
protected:
    KtDbObjectId newId()
    {
        KtDbHandle h;
        return KtDbObjectId(m_table.allocStub(h));
    }

    // The list as text: "p" + handle for persistent entries, "t" + index for transient ones.
    static std::string describe(const KtDbReactorCollection &list)
    {
        std::string text;
        for (int i = 0; i < list.length(); ++i) {
            const KtDbObjectReactorAdapter *entry = list.entry(i);
            if (!text.empty())
                text += ' ';
            // The kind must be tested first, because the subtraction below is valid only for
            // pointers into g_collectionReactors. A list holding any other transient pointer must
            // not be passed here.
            if (entry->isPersistent())
                text += 'p' + std::to_string(entry->persistentId().handle().value());
            else
                text += 't'
                        + std::to_string(static_cast<int *>(entry->pointer())
                                         - g_collectionReactors);
        }
        return text;
    }

    // As a fixture member, the table outlives the lists local to a test body, whose ids refer to
    // its stubs.
    KtDbHandleTable m_table{nullptr};
};

} // namespace

using KtDbReactorCollectionTest = ReactorCollectionFixture;

TEST_F(KtDbReactorCollectionTest, AppendKeepsOrderAndRefusesDuplicatesWhenAsked)
{
    KtDbReactorCollection list;
    const KtDbObjectId a = newId(), b = newId();
    EXPECT_TRUE(list.append(a, true));
    EXPECT_TRUE(list.append(transient(0), true));
    EXPECT_TRUE(list.append(b, true));
    EXPECT_FALSE(list.append(a, true));
    EXPECT_FALSE(list.append(transient(0), true));
    // Null is refused for both kinds, whether or not the duplicate check is requested.
    EXPECT_FALSE(list.append(KtDbObjectId(), true));
    EXPECT_FALSE(list.append(static_cast<KtDbObjectReactor *>(nullptr), false));
    EXPECT_EQ(describe(list), "p1 t0 p2");
    EXPECT_TRUE(list.append(a, false));
    EXPECT_EQ(describe(list), "p1 t0 p2 p1");
    // Four entries make 0 to 3 the valid indexes; one step outside at either end yields null.
    EXPECT_EQ(list.entry(4), nullptr);
    EXPECT_EQ(list.entry(-1), nullptr);
    // Repeats count: p1, p2 and p1 again give 3.
    EXPECT_EQ(list.persistentCount(), 3);
}

TEST_F(KtDbReactorCollectionTest, EraseMatchesPointerAndKind)
{
    KtDbReactorCollection list;
    const KtDbObjectId a = newId(), b = newId();
    // A transient entry whose pointer equals a persistent one's stub is another entry.
    auto *sameAddress = reinterpret_cast<KtDbObjectReactor *>(static_cast<KtDbStub *>(b));
    list.append(a, true);
    list.append(transient(1), true);
    list.append(b, true);
    list.append(sameAddress, true);
    list.append(transient(2), true);
    // Five entries prove that sameAddress was not taken for a duplicate of b.
    ASSERT_EQ(list.length(), 5);

    EXPECT_FALSE(list.erase(transient(3)));
    EXPECT_TRUE(list.erase(sameAddress));
    EXPECT_TRUE(list.contains(b));
    EXPECT_FALSE(list.erase(sameAddress));
    // A separate record with equal content is enough to erase by; it need not be the one stored in
    // the list.
    const KtDbObjectReactorAdapter record(transient(1));
    EXPECT_TRUE(list.erase(&record));
    EXPECT_EQ(describe(list), "p1 p2 t2");

    list.append(transient(0), true);
    list.eraseAllPersisentReactor();
    EXPECT_EQ(describe(list), "t2 t0");
}

TEST_F(KtDbReactorCollectionTest, LiveIteratorsStayOnTheirEntry)
{
    KtDbReactorCollection list;
    for (int i = 0; i < 4; ++i)
        list.append(transient(i), true);
    // The three iterators end up at positions 0, 2 and 3, so the first erase, at position 1, falls
    // after one and before the other two.
    KtDbReactorCollectionIterator before(&list), at(&list), after(&list);
    at.step();
    at.step();
    after.step();
    after.step();
    after.step();
    ASSERT_EQ(at.entry()->transientReactor(), transient(2));

    // The list becomes t0 t2 t3: the later iterators must move down by one to keep their entries,
    // while the first stays at 0.
    EXPECT_TRUE(list.erase(transient(1)));
    EXPECT_EQ(before.position(), 0);
    EXPECT_EQ(at.entry()->transientReactor(), transient(2));
    EXPECT_EQ(after.entry()->transientReactor(), transient(3));

    // Removing the entry an iterator stands on leaves it on the one that followed.
    EXPECT_TRUE(list.erase(transient(2)));
    EXPECT_EQ(at.entry()->transientReactor(), transient(3));
    // Entries appended during a walk are reached.
    list.append(transient(1), true);
    // The list is now t0 t3 t1, so one step from t3 reaches the new entry.
    after.step();
    EXPECT_EQ(after.entry()->transientReactor(), transient(1));
}

TEST_F(KtDbReactorCollectionTest, IteratorEndsWhenItsCollectionGoes)
{
    auto *list = new KtDbReactorCollection;
    list->append(transient(0), true);
    KtDbReactorCollectionIterator it(list);
    // Checked before the delete, so that the later true can only come from the collection's
    // destruction.
    EXPECT_FALSE(it.done());
    delete list;
    EXPECT_TRUE(it.done());
    EXPECT_EQ(it.entry(), nullptr);
}

// Assignment used to share the source's entry records, so both collections freed them.
TEST_F(KtDbReactorCollectionTest, AssignmentAndCopyOwnTheirRecords)
{
    const KtDbObjectId a = newId();
    KtDbReactorCollection source;
    source.append(a, true);
    source.append(transient(0), true);
    {
        KtDbReactorCollection target(1);
        target.append(transient(3), true);
        KtDbReactorCollectionIterator it(&target);
        it.step();
        target = source;
        EXPECT_EQ(target.flags(), 0);
        // The iterator had stepped past the single old entry; assignment rewinds it to the start
        // of the new contents.
        EXPECT_EQ(it.position(), 0);
        // Equal text with different addresses shows that the records were duplicated, not shared.
        EXPECT_NE(target.entry(0), source.entry(0));
        EXPECT_EQ(describe(target), "p1 t0");

        KtDbReactorCollection copy(source);
        EXPECT_NE(copy.entry(1), source.entry(1));
        EXPECT_EQ(describe(copy), "p1 t0");
        // Self-assignment must not release the records before they are read.
        target = target;
        EXPECT_EQ(describe(target), "p1 t0");
    }
    // The source's records outlive both copies.
    EXPECT_TRUE(source.erase(a));
    EXPECT_EQ(describe(source), "t0");
}
