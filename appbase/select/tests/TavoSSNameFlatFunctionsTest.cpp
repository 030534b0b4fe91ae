// The named-set functions: a set of the application's list read by its name and freed.
#include "KtEdFlatFunctions.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoSelectSet.h"
#include "TavoSelectSetList.h"

#include <gtest/gtest.h>

namespace ssnamet {

// The id is made from a bare number, with no object behind it: 1 gives the address 16 and 2 gives
// 32. Such ids can be stored and compared, but nothing may open them.
KtDbObjectId ssnameId(int n)
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(std::uintptr_t(n) * 16));
}

/// A named set of the application's list holding the ids.
void ssnameMakeSet(long long name[2], std::initializer_list<KtDbObjectId> ids)
{
    // The list taken here is given back by unlock() below, so the new set is filled between the
    // two calls.
    TavoSSListSmartPtr *handle = TavoSelectSetListManager::getInstance();
    TavoSelectSet *set = handle->getDataPtr()->newSelectSet(name);
    for (const KtDbObjectId &id : ids)
        set->append(id);
    TavoSelectSetListManager::unlock();
}

} // namespace ssnamet

using namespace ssnamet;

TEST(TavoSSNameFlatFunctions, MembersAreReadByNameUntilTheSetIsFreed)
{
    long long set[2] = {0, 0};
    ssnameMakeSet(set, {ssnameId(1), ssnameId(2)});

    std::int32_t length = -1;
    EXPECT_EQ(ktedSSLength(set, &length), Tavo::RTNORMAL);
    EXPECT_EQ(length, 2);
    long long name[2] = {0, 0};
    // Members count from 0, so index 1 is the second id and 2 is already past the end.
    ASSERT_EQ(ktedSSName(set, 1, name), Tavo::RTNORMAL);
    KtDbObjectId id;
    ASSERT_EQ(ktdbGetObjectId(id, name), Tavo::eOk) << "the check word is computed";
    EXPECT_EQ(id, ssnameId(2));

    struct Case
    {
        const char *name;
        std::int32_t index;
    };

    const Case outside[] = {{"past the end", 2}, {"negative", -1}};
    for (const Case &c : outside) {
        SCOPED_TRACE(c.name);
        // The 7 is a marker: a failed call must leave the caller's name as it was.
        long long untouched[2] = {7, 7};
        EXPECT_EQ(ktedSSName(set, c.index, untouched), Tavo::RTFAILED);
        EXPECT_EQ(untouched[0], 7);
    }
    EXPECT_EQ(ktedSSName(set, 0, nullptr), Tavo::RTFAILED);
    EXPECT_EQ(ktedSSLength(set, nullptr), Tavo::RTFAILED);

    EXPECT_EQ(ktedSSFree(set), Tavo::RTNORMAL);
    // Set to -1 again so that the 0 expected below shows that the failing call itself writes the
    // length.
    length = -1;
    EXPECT_EQ(ktedSSLength(set, &length), Tavo::RTFAILED) << "gone";
    EXPECT_EQ(length, 0);
    EXPECT_EQ(ktedSSName(set, 0, name), Tavo::RTFAILED);
    EXPECT_EQ(ktedSSFree(set), Tavo::RTNORMAL) << "freeing a gone set is no error";
    EXPECT_EQ(ktedSSFree(nullptr), Tavo::RTFAILED);
    const long long forged[2] = {set[0], set[1] + 1};
    EXPECT_EQ(ktedSSLength(forged, &length), Tavo::RTFAILED);
}
