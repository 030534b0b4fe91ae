// The generic collection as a linked list.
#include "KtRxLinkedList.h"

#include "KtRxMap.h"
#include "KtRxString.h"
#include "KtRxTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<KtRxObject *> contents(const KtRxGenericCollection &list)
{
    std::vector<KtRxObject *> out;
    KtRxIterator *it = list.newIterator();
    for (; !it->done(); it->next())
        out.push_back(it->object());
    delete it;
    return out;
}
} // namespace

TEST(KtRxLinkedList, AddAfterAndRemoveAtKeepTheLinks)
{
    KtRxTracked a, b, c, d;
    KtRxLinkedList list;
    list.addTail(&a);
    list.addTail(&b);
    KtRxIterator *it = list.find(&b);
    list.addAfter(it, &c); // after the last node: the new last node
    EXPECT_EQ(list.tail(), &c);
    delete it;

    it = list.find(&b);
    EXPECT_EQ(list.removeAt(it), &b);
    delete it;
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(contents(list), (std::vector<KtRxObject *>{&a, &c}));
    EXPECT_EQ(list.removeTail(), &c);
    EXPECT_EQ(list.front(), &a);
    EXPECT_EQ(list.tail(), &a);

    KtRxIterator *done = list.find(&d);
    EXPECT_TRUE(done->done());
    list.addAfter(done, &d); // a done iterator appends
    EXPECT_EQ(list.tail(), &d);
    delete done;
}

TEST(KtRxLinkedList, InsertionOrders)
{
    KtRxTracked a, b, c, x, y;
    KtRxLinkedList source;
    source.addTail(&a);
    source.addTail(&b);
    source.addTail(&c);

    KtRxLinkedList front;
    front.addTail(&x);
    front.addTail(&y);
    front.insertFront(source);
    EXPECT_EQ(contents(front), (std::vector<KtRxObject *>{&a, &c, &b, &x, &y}));

    KtRxLinkedList at;
    at.addTail(&x);
    KtRxIterator *it = at.newIterator();
    at.insertAt(it, source);
    EXPECT_EQ(it->object(), &x);
    EXPECT_EQ(contents(at), (std::vector<KtRxObject *>{&x, &c, &b, &a}));
    delete it;

    // Appending a list to itself ends after one copy of it.
    source.insertTail(source);
    EXPECT_EQ(contents(source), (std::vector<KtRxObject *>{&a, &b, &c, &a, &b, &c}));
}

TEST(KtRxLinkedList, ContainsComparesByValueFindByIdentity)
{
    KtRxString held(L"abc", false), equal(L"abc", false);
    KtRxLinkedList list;
    list.addTail(&held);
    EXPECT_TRUE(list.contains(&equal));
    KtRxIterator *it = list.find(&equal);
    EXPECT_TRUE(it->done());
    delete it;
    EXPECT_EQ(list.removeAt(static_cast<KtRxObject *>(&equal)), nullptr);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.setFront(&equal), &held);
    KtRxLinkedList empty;
    EXPECT_EQ(empty.setTail(&held), nullptr);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(KtRxLinkedList, ForeignIteratorIsFatal)
{
    KtRxTracked a;
    KtRxLinkedList list;
    list.addTail(&a);
    KtRxMap map;
    KtRxString key(L"k", false);
    (void)map.setAt(&key, &a);
    KtRxIterator *foreign = map.newIterator();
    EXPECT_EQ(fatalText([&] { list.removeAt(foreign); }), L"Rx module fatal error, code is 46");
    EXPECT_EQ(list.count(), 1);
    delete foreign;
    EXPECT_TRUE(IsObjectIterable(&list));
    EXPECT_EQ(GetIterableInterface(&a), nullptr);
}
