// The runtime dictionary: keys, ids, ordering, ownership and filtering.
#include "KtRxDictionaryImp.h"
#include "KtRxLinkedList.h"
#include "KtRxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

namespace {
using Dict = std::unique_ptr<KtRxDictionaryImp>;

Dict makeDict(bool sorted, bool ignoreCase, bool deletes = false, const KtRxClass *filter = nullptr)
{
    return Dict(KtRxDictionaryImp::createDictionary(0, deletes, sorted, ignoreCase, filter));
}

std::vector<std::wstring> keysInOrder(KtRxDictionary &dict, KtRx::DictIterType type)
{
    std::vector<std::wstring> keys;
    KtRxDictionaryIterator *it = dict.newIterator(type);
    for (; !it->done(); it->next())
        keys.emplace_back(it->key());
    delete it;
    return keys;
}
} // namespace

TEST(KtRxDictionary, CaseInsensitiveLookupKeepsTheFirstKey)
{
    Dict dict = makeDict(true, true);
    KtRxTracked line, other;
    unsigned int id = 0;
    EXPECT_EQ(dict->atPut(L"AcDbLine", &line, id), nullptr);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(dict->at(L"ACDBLINE"), &line);
    EXPECT_EQ(dict->atPut(L"acdbline", &other, id), &line); // not owning: the old one returned
    EXPECT_EQ(id, 1u);
    EXPECT_STREQ(dict->keyAt(1), L"AcDbLine");
    EXPECT_EQ(dict->numEntries(), 1u);
    EXPECT_EQ(dict->at(L""), nullptr);
    EXPECT_EQ(dict->at(nullptr), nullptr);
    EXPECT_EQ(dict->at(0u), nullptr);
}

TEST(KtRxDictionary, FreedIdsAreReusedLowestFirst)
{
    for (bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted" : "unsorted");
        Dict dict = makeDict(sorted, false);
        KtRxTracked objects[8];
        const wchar_t *keys[] = {L"a", L"b", L"c", L"d", L"e", L"f"};
        for (int i = 0; i < 6; ++i)
            dict->atPut(keys[i], &objects[i]);
        EXPECT_EQ(dict->remove(2u), &objects[1]);
        EXPECT_EQ(dict->remove(L"e"), &objects[4]);
        EXPECT_FALSE(dict->has(5u));
        unsigned int id = 0;
        dict->atPut(L"g", &objects[6], id);
        EXPECT_EQ(id, 2u);
        dict->atPut(L"h", &objects[7], id);
        EXPECT_EQ(id, 5u);
        EXPECT_EQ(dict->numEntries(), 6u);
        EXPECT_EQ(dict->idAt(L"h"), 5u);
    }
}

TEST(KtRxDictionary, IterationOrder)
{
    Dict sorted = makeDict(true, true);
    Dict unsorted = makeDict(false, false);
    KtRxTracked o;
    for (const wchar_t *key : {L"beta", L"Alpha", L"gamma", L"Delta"}) {
        sorted->atPut(key, &o);
        unsorted->atPut(key, &o);
    }
    unsorted->remove(L"Alpha");
    using Keys = std::vector<std::wstring>;
    EXPECT_EQ(keysInOrder(*sorted, KtRx::kDictSorted),
              (Keys{L"Alpha", L"beta", L"Delta", L"gamma"}));
    EXPECT_EQ(keysInOrder(*sorted, KtRx::kDictCollated),
              (Keys{L"beta", L"Alpha", L"gamma", L"Delta"}));
    EXPECT_EQ(keysInOrder(*unsorted, KtRx::kDictSorted), (Keys{L"beta", L"gamma", L"Delta"}));
}

TEST(KtRxDictionary, IgnoringCaseSortsAsWcscasecmp)
{
    // Punctuation between the two letter cases, digits, the end of a key and letters past ASCII.
    const std::vector<std::wstring> keys = {
            L"AcDb_Line", L"ACDBLINE2",   L"acdb[x",      L"AcDbZ",      L"acdb",
            L"AcDb`",     L"AcDb\u00c4r", L"acdb\u00e4s", L"AcDb\u0100", L"AcDb9"};
    Dict dict = makeDict(true, true);
    KtRxTracked o;
    for (const std::wstring &key : keys)
        dict->atPut(key.c_str(), &o);
    std::vector<std::wstring> expected;
    for (const std::wstring &key : keys) {
        const bool seen = std::any_of(expected.begin(), expected.end(), [&](const std::wstring &k) {
            return wcscasecmp(k.c_str(), key.c_str()) == 0;
        });
        if (!seen)
            expected.push_back(key);
    }
    std::sort(expected.begin(), expected.end(), [](const std::wstring &a, const std::wstring &b) {
        return wcscasecmp(a.c_str(), b.c_str()) < 0;
    });
    EXPECT_EQ(keysInOrder(*dict, KtRx::kDictSorted), expected);
    for (const std::wstring &key : keys) {
        std::wstring upper = key;
        for (wchar_t &c : upper)
            c = static_cast<wchar_t>(towupper(static_cast<wint_t>(c)));
        EXPECT_EQ(dict->at(upper.c_str()), &o) << std::string(key.begin(), key.end());
    }
}

TEST(KtRxDictionary, DisplacedObjects)
{
    int deaths = 0;
    Dict owning = makeDict(false, false, true);
    auto *first = new KtRxTracked(&deaths);
    owning->atPut(L"k", first);
    EXPECT_EQ(owning->atPut(L"k", first), nullptr); // the same object: nothing changes
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(owning->atPut(L"k", new KtRxTracked(&deaths)), nullptr);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(owning->remove(L"k"), nullptr);
    EXPECT_EQ(deaths, 2);

    owning->atPut(L"left", new KtRxTracked(&deaths));
    owning.reset();
    EXPECT_EQ(deaths, 3);
}

TEST(KtRxDictionary, FilterRefusesOtherClasses)
{
    Dict dict = makeDict(false, false, false, KtRxString::desc());
    KtRxLinkedList list;
    KtRxString text(L"t", false);
    unsigned int id = 77;
    EXPECT_EQ(dict->atPut(L"list", &list, id), &list);
    EXPECT_EQ(id, 77u);
    EXPECT_FALSE(dict->atKeyAndIdPut(L"list", 3, &list));
    EXPECT_EQ(dict->numEntries(), 0u);
    EXPECT_EQ(dict->atPut(L"text", &text), nullptr);
    EXPECT_EQ(dict->atPut(1u, &list), &list);
    EXPECT_EQ(dict->at(1u), &text);
}

TEST(KtRxDictionary, KeyAndIdPutBeyondTheEnd)
{
    Dict dict = makeDict(true, false);
    KtRxTracked o, p;
    EXPECT_TRUE(dict->atKeyAndIdPut(L"ten", 10, &o));
    EXPECT_EQ(dict->logicalLength(), 10);
    EXPECT_EQ(dict->numEntries(), 1u);
    EXPECT_FALSE(dict->atKeyAndIdPut(L"again", 10, &p));
    EXPECT_FALSE(dict->atKeyAndIdPut(L"zero", 0, &p));
    KtRxDictionaryIterator *it = dict->newIterator(KtRx::kDictCollated);
    ASSERT_FALSE(it->done());
    EXPECT_EQ(it->id(), 10u);
    EXPECT_FALSE(it->next());
    EXPECT_EQ(it->id(), 0u);
    delete it;
    // The next key takes the lowest free slot.
    unsigned int id = 0;
    dict->atPut(L"one", &p, id);
    EXPECT_EQ(id, 1u);
}

TEST(KtRxDictionary, DuplicateKeyReachableByIdOnly)
{
    Dict dict = makeDict(true, false);
    KtRxTracked first, second;
    dict->atPut(L"k", &first);
    ASSERT_TRUE(dict->atKeyAndIdPut(L"k", 4, &second));
    EXPECT_EQ(dict->at(L"k"), &first);
    EXPECT_EQ(dict->at(4u), &second);
    // Removing the id-only twin must leave the first entry's key in the index.
    EXPECT_EQ(dict->remove(4u), &second);
    EXPECT_EQ(dict->at(L"k"), &first);
    EXPECT_EQ(dict->numEntries(), 1u);
}

TEST(KtRxDictionary, ResetKeyMovesTheEntry)
{
    Dict dict = makeDict(true, true);
    KtRxTracked o;
    dict->atPut(L"old", &o);
    EXPECT_TRUE(dict->resetKey(L"OLD", L"new"));
    EXPECT_FALSE(dict->has(L"old"));
    EXPECT_EQ(dict->at(L"NEW"), &o);
    EXPECT_FALSE(dict->resetKey(L"missing", L"x"));
    EXPECT_TRUE(dict->resetKey(1u, nullptr)); // reachable by id only
    EXPECT_EQ(dict->at(1u), &o);
    EXPECT_EQ(dict->numEntries(), 0u);
}

TEST(KtRxDictionary, PutByInvalidIdIsFatal)
{
    Dict dict = makeDict(false, false);
    KtRxTracked o;
    EXPECT_EQ(fatalText([&] { dict->atPut(3u, &o); }), L"KtRxDictionary::atPut - Invalid id");
}
