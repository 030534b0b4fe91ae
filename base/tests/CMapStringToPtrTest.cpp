/*
 * Pins down the behaviour of the string-keyed maps: insertion through the index operator, removal,
 * bucket order, the hash and the limit on key length. The last test fixes the answers of
 * CMapStringToString, which accepts writes but keeps nothing.
 */
#include "CMapStringToPtr.h"

#include "PvAssertCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CMapStringToString.h"

namespace {
// Only the addresses matter: they serve as three distinct pointer values.
int tag[3];
} // namespace

TEST(CMapStringToPtr, AddLookupRemove)
{
    CMapStringToPtr map(10);
    // Indexing a missing key inserts it with a null value, hence the count of 1 below.
    EXPECT_EQ(map[L"missing"], nullptr);
    EXPECT_EQ(map.GetCount(), 1);

    map.SetAt(L"Key", &tag[0]);
    void *value = nullptr;
    EXPECT_TRUE(map.Lookup(L"Key", value));
    EXPECT_EQ(value, &tag[0]);
    EXPECT_FALSE(map.Lookup(L"key", value)); // keys are case-sensitive
    const wchar_t *stored = nullptr;
    ASSERT_TRUE(map.LookupKey(L"Key", stored));
    EXPECT_STREQ(stored, L"Key");

    // Removes the entry that the index operator created. A second try finds nothing.
    EXPECT_TRUE(map.RemoveKey(L"missing"));
    EXPECT_FALSE(map.RemoveKey(L"missing"));
    // The storage stays while "Key" is in the map and is released with the last entry.
    EXPECT_TRUE(map.hasBlocks());
    EXPECT_TRUE(map.RemoveKey(L"Key"));
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.hasBlocks());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CMapStringToPtr, IteratesInBucketOrder)
{
    // With the default 17 buckets: "a" (97) is bucket 12, "b" (98) bucket 13, "c" (99) bucket 14.
    CMapStringToPtr map;
    // Inserted out of order, so the sorted result below can come only from the buckets.
    map[L"c"] = &tag[2];
    map[L"a"] = &tag[0];
    map[L"b"] = &tag[1];
    std::uint32_t bucket = 0, hash = 0;
    EXPECT_NE(map.GetAssocAt(L"a", bucket, hash), nullptr);
    EXPECT_EQ(bucket, 12u);

    std::vector<std::wstring> keys;
    std::vector<void *> values;
    // GetNextAssoc advances pos and sets it to null after the last entry.
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CStdStr<wchar_t> key;
        void *value = nullptr;
        map.GetNextAssoc(pos, key, value);
        keys.emplace_back(key.c_str());
        values.push_back(value);
    }
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(values, (std::vector<void *>{&tag[0], &tag[1], &tag[2]}));
}

TEST(CMapStringToPtr, HashIsTimes33PlusCharacter)
{
    EXPECT_EQ(CMapStringToPtr::HashKey(L""), 0u);
    // Starting from 0, 'a' gives 97 and 'b' then gives 97 * 33 + 98 = 3299.
    EXPECT_EQ(CMapStringToPtr::HashKey(L"ab"), 97u * 33u + 98u);
}

// Keys live in a fixed array of 512 characters; a longer key must never be copied into it.
TEST(CMapStringToPtr, KeysLongerThanTheBufferAreNeverStored)
{
    PvAssertCounter asserts;
    CMapStringToPtr map;
    // A key of exactly kMaxKeyLength characters is still accepted.
    const std::wstring longest(CMapStringToPtr::kMaxKeyLength, L'k');
    const std::wstring tooLong(4 * CMapStringToPtr::kMaxKeyLength, L'k');

    map.SetAt(longest.c_str(), &tag[0]);
    map.SetAt(tooLong.c_str(), &tag[1]);
    // The index operator has to return something assignable even for a refused key, but the write
    // must not add an entry.
    map[tooLong.c_str()] = &tag[2];
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_GT(asserts.count(), 0);

    void *value = nullptr;
    ASSERT_TRUE(map.Lookup(longest.c_str(), value));
    // The refused keys share all their leading characters with this one, so a truncated copy would
    // have overwritten its value.
    EXPECT_EQ(value, &tag[0]);
    EXPECT_FALSE(map.Lookup(tooLong.c_str(), value));
    EXPECT_FALSE(map.RemoveKey(tooLong.c_str()));
}

TEST(CMapStringToString, IsAStubThatStoresNothing)
{
    CMapStringToString map;
    map.SetAt(L"k", L"v");
    map[L"k"] = L"changed";
    CStdStr<wchar_t> value;
    // The stub's answers do not agree with each other: not empty, yet a count of 0, and a removal
    // that reports success. Callers may meet exactly these values.
    EXPECT_FALSE(map.IsEmpty());
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_FALSE(map.Lookup(L"k", value));
    EXPECT_TRUE(map[L"k"].IsEmpty());
    EXPECT_TRUE(map.RemoveKey(L"k"));
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}
