// The generic map keyed by runtime objects.
#include "KtRxMap.h"

#include "KtRxLinkedList.h"
#include "KtRxString.h"
#include "KtRxTestSupport.h"

#include <gtest/gtest.h>

TEST(KtRxMap, StringKeysKeepSeparateEntries)
{
    // Keys are stored as copies: distinct texts must not collapse into one entry.
    KtRxMap map;
    KtRxTracked one, two, three;
    {
        KtRxString a(L"alpha", false), b(L"beta", false);
        EXPECT_EQ(map.setAt(&a, &one), nullptr);
        EXPECT_EQ(map.setAt(&b, &two), nullptr);
    }
    EXPECT_EQ(map.count(), 2);
    KtRxString probe(L"beta", false);
    EXPECT_EQ(map.find(&probe), &two);
    EXPECT_EQ(map.setAt(&probe, &three), &two);
    EXPECT_EQ(map.count(), 2);
    EXPECT_EQ(map.remove(&probe), &three);
    EXPECT_FALSE(map.has(&probe));
    EXPECT_EQ(map.find(nullptr), nullptr);
}

TEST(KtRxMap, IterationVisitsEveryEntryInKeyOrder)
{
    KtRxMap map;
    KtRxTracked a, b;
    KtRxString kb(L"b", false), ka(L"a", false);
    (void)map.setAt(&kb, &b);
    (void)map.setAt(&ka, &a);
    KtRxGenericMapIterator *it = map.newMapIterator();
    ASSERT_FALSE(it->done());
    EXPECT_EQ(it->object(), &a);
    EXPECT_TRUE(it->next());
    EXPECT_EQ(it->object(), &b);
    EXPECT_FALSE(it->next());
    EXPECT_TRUE(it->done());
    EXPECT_FALSE(it->next());
    delete it;
}

TEST(KtRxMap, RemoveThroughIterator)
{
    KtRxMap map;
    KtRxTracked a, b;
    KtRxString ka(L"a", false), kb(L"b", false);
    (void)map.setAt(&ka, &a);
    (void)map.setAt(&kb, &b);
    KtRxIterator *it = map.newIterator();
    EXPECT_EQ(map.remove(it), &a);
    EXPECT_EQ(it->object(), &b); // advanced past the removed entry
    EXPECT_EQ(map.setAt(it, &a), &b);
    EXPECT_EQ(map.find(&kb), &a);
    delete it;

    EXPECT_EQ(fatalText([&] { map.remove(static_cast<KtRxIterator *>(nullptr)); }),
              L"Rx module fatal error, code is 46");
    KtRxLinkedList list;
    KtRxIterator *foreign = list.newIterator();
    list.addTail(&a);
    EXPECT_EQ(fatalText([&] { map.remove(foreign); }), L"Rx module fatal error, code is 46");
    delete foreign;
}
