// Named selection sets: names made from the list, found only through it with their check word.
#include "TavoSelectSetList.h"

#include "TavoFiberDataExchangeContext.h"
#include "TavoSelectSet.h"

#include <gtest/gtest.h>

namespace selsetlistt {

KtDbObjectId selsetListId(int n)
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(std::uintptr_t(n) * 16));
}

} // namespace selsetlistt

using namespace selsetlistt;

TEST(TavoSelectSetList, NewSetsGetDistinctNamesAndTheNewestComesFirst)
{
    TavoSelectSetList list;
    long long first[2] = {0, 0};
    long long second[2] = {0, 0};
    TavoSelectSet *a = list.newSelectSet(first);
    TavoSelectSet *b = list.newSelectSet(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.setAt(0), b);
    EXPECT_EQ(list.setAt(1), a);
    EXPECT_EQ(list.setAt(2), nullptr);
    EXPECT_EQ(list.getSSetByName(first), a);
    EXPECT_EQ(list.getSSetByName(second), b);
    EXPECT_TRUE(a->isUnique());
    EXPECT_FALSE(a->releasesStorageOnClear());
    EXPECT_EQ(list.newSelectSet(nullptr), nullptr);

    // The name of a set tells the same words.
    long long named[2] = {0, 0};
    EXPECT_EQ(ktdbGetHqsNameBySelectionSet(named, a), 1);
    EXPECT_EQ(named[0], first[0]);
    EXPECT_EQ(named[1], first[1]);
    EXPECT_EQ(ktdbGetHqsNameBySelectionSet(nullptr, a), 0);

    list.delSelectSet(first);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.getSSetByName(first), nullptr);
    EXPECT_EQ(list.setAt(0), b);
    list.delSelectSet(first);
    EXPECT_EQ(list.count(), 1);
    list.delSelectSet(second);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.setAt(0), nullptr);
}

TEST(TavoSelectSetList, StaleOrForgedNamesFindNothing)
{
    TavoSelectSetList list;
    long long name[2] = {0, 0};
    TavoSelectSet *set = list.newSelectSet(name);
    set->append(selsetListId(1));

    long long altered[2] = {name[0], name[1] ^ 1};
    long long shifted[2] = {name[0] + 8, name[1]};
    long long forged[2] = {name[0] + 8, 0};
    long long other[2] = {0, 0};
    TavoSelectSet outside;
    (void)ktdbGetHqsNameBySelectionSet(other, &outside); // a right check word, not in the list
    for (const long long *bad :
         {static_cast<const long long *>(altered), static_cast<const long long *>(shifted),
          static_cast<const long long *>(forged), static_cast<const long long *>(other),
          static_cast<const long long *>(nullptr)}) {
        EXPECT_EQ(list.getSSetByName(bad), nullptr);
        list.delSelectSet(bad);
        EXPECT_EQ(list.count(), 1);
    }

    // Once freed, its old name finds nothing.
    list.delSelectSet(name);
    EXPECT_EQ(list.getSSetByName(name), nullptr);
    EXPECT_EQ(list.count(), 0);
}

TEST(TavoSelectSetList, AddedSetHoldsTheLiveEntriesOfItsSource)
{
    TavoSelectSetList list;
    TavoSelectSet source;
    source.append(selsetListId(1));
    source.append(selsetListId(2));
    source.append(selsetListId(3));
    source.remove(selsetListId(2));
    long long name[2] = {0, 0};
    TavoSelectSet *named = list.addSelectSet(&source, name);
    ASSERT_EQ(list.getSSetByName(name), named);
    ASSERT_EQ(named->length(), 2);
    KtDbObjectId id;
    ASSERT_TRUE(named->getAt(1, id));
    EXPECT_EQ(id, selsetListId(3));
    named->remove(selsetListId(1));
    EXPECT_EQ(source.length(), 2);
}

TEST(TavoSelectSetList, TheApplicationListAnswersItsNames)
{
    TavoSSListSmartPtr *handle = TavoSelectSetListManager::getInstance();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(TavoSelectSetListManager::getInstance(), handle);
    TavoSelectSetList *list = handle->getDataPtr();
    ASSERT_NE(list, nullptr);
    long long name[2] = {0, 0};
    TavoSelectSet *set = list->newSelectSet(name);

    TavoSelectSet *found = nullptr;
    EXPECT_EQ(ktdbGetSelectionSetByHqsName(&found, name), 1);
    EXPECT_EQ(found, set);
    EXPECT_EQ(ktdbGetSelectionSetByHqsName(nullptr, name), 0);
    long long altered[2] = {name[0], name[1] + 1};
    EXPECT_EQ(ktdbGetSelectionSetByHqsName(&found, altered), 0);
    EXPECT_EQ(found, nullptr);

    // The function interface's input resolves picked-set names the same way.
    TavoFiberDataExchangeInput exchange(nullptr, nullptr);
    EXPECT_EQ(exchange.selectionSetOf(name), set);
    EXPECT_EQ(exchange.selectionSetOf(altered), nullptr);

    {
        // Shares of the handle see the same list.
        TavoSSListSmartPtr share(*handle);
        TavoSSListSmartPtr again(handle);
        EXPECT_EQ(share.getDataPtr(), list);
        EXPECT_EQ(again.getDataPtr(), list);
        TavoSSListSmartPtr own;
        EXPECT_NE(own.getDataPtr(), list);
        delete own.getDataPtr();
        own = share;
        EXPECT_EQ(own.getDataPtr(), list);
    }
    EXPECT_EQ(handle->getDataPtr(), list);

    TavoSelectSetListManager::destroy();
    EXPECT_EQ(ktdbGetSelectionSetByHqsName(&found, name), 0);
    TavoSelectSetListManager::destroy();
}
