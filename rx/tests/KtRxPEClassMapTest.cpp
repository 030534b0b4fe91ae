// Protocol extensions: copied down the class tree, found by one lookup.
#include "KtRxPEClassMap.h"

#include "KtRxClassImp.h"
#include "KtRxLinkedList.h"
#include "KtRxTestSupport.h"

#include <gtest/gtest.h>

namespace {
// base <- derived <- leaf, base <- sibling; key is the extension's interface class.
class KtRxPEClassMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        key = newKtRxClass(L"TstPeKey", L"VuRuVuvuvu");
        base = newKtRxClass(L"TstPeBase", L"VuRuVuvuvu");
        derived = newKtRxClass(L"TstPeDerived", L"TstPeBase");
        leaf = newKtRxClass(L"TstPeLeaf", L"TstPeDerived");
        sibling = newKtRxClass(L"TstPeSibling", L"TstPeBase");
        ktrxBuildClassHierarchy();
    }

    void TearDown() override
    {
        for (KtRxClass *cls : {late, leaf, sibling, derived, base, key})
            deleteKtRxClass(cls);
        KtRxClassImp::destroyDoomedRxClasses(true);
    }

    KtRxClass *key = nullptr, *base = nullptr, *derived = nullptr, *leaf = nullptr,
              *sibling = nullptr, *late = nullptr;
    KtRxTracked e, f, g;
};
} // namespace

TEST_F(KtRxPEClassMapTest, ExtensionReachesDerivedAndLaterClasses)
{
    EXPECT_EQ(base->addX(key, &e), nullptr);
    for (KtRxClass *cls : {base, derived, leaf, sibling})
        EXPECT_EQ(cls->queryX(key), &e);
    late = newKtRxClass(L"TstPeLate", L"TstPeLeaf");
    ktrxBuildClassHierarchy();
    EXPECT_EQ(late->queryX(key), &e);
    EXPECT_EQ(base->queryX(nullptr), nullptr);
    EXPECT_EQ(base->addX(nullptr, &e), nullptr);
}

TEST_F(KtRxPEClassMapTest, OwnExtensionShieldsItsBranch)
{
    (void)base->addX(key, &e);
    EXPECT_EQ(derived->addX(key, &f), &e);
    EXPECT_EQ(leaf->queryX(key), &f);
    EXPECT_EQ(sibling->queryX(key), &e);

    EXPECT_EQ(base->addX(key, &g), &e);
    EXPECT_EQ(base->queryX(key), &g);
    EXPECT_EQ(sibling->queryX(key), &g);
    EXPECT_EQ(derived->queryX(key), &f);
    EXPECT_EQ(leaf->queryX(key), &f);

    EXPECT_EQ(derived->delX(key), &f); // falls back to what it inherits
    EXPECT_EQ(derived->queryX(key), &g);
    EXPECT_EQ(leaf->queryX(key), &g);
    EXPECT_EQ(base->delX(key), &g); // no parent extension: null
    EXPECT_EQ(leaf->queryX(key), nullptr);
}

TEST_F(KtRxPEClassMapTest, MissingExtensionThroughX)
{
    KtRxTracked object; // of the root class, which has no extension for the key
    EXPECT_EQ(object.queryX(key), nullptr);
    EXPECT_EQ(fatalText([&] { object.x(key); }), L"Fail to get protocol extension object");
    (void)KtRxObject::desc()->addX(key, &e);
    EXPECT_EQ(object.x(key), &e);
    EXPECT_EQ(KtRxObject::desc()->delX(key), &e);
    EXPECT_EQ(object.queryX(key), nullptr);
}

TEST_F(KtRxPEClassMapTest, DestroyedKeyLeavesNoEntry)
{
    (void)base->addX(key, &e);
    deleteKtRxClass(key);
    KtRxClassImp::destroyDoomedRxClasses(true);
    for (KtRxClass *cls : {base, derived, leaf, sibling})
        EXPECT_EQ(static_cast<KtRxClassImp *>(cls)->getPEObjectMap()->count(), 0);
    key = nullptr;
}

TEST(KtRxPEClassMap, ForeignIteratorIsFatal)
{
    KtRxPEClassMap map, other;
    KtRxTracked k, o;
    (void)other.setAt(&k, &o);
    KtRxIterator *it = other.newIterator();
    EXPECT_EQ(fatalText([&] { map.remove(it); }), L"Rx module fatal error, code is 46");
    EXPECT_EQ(other.remove(it), &o);
    EXPECT_TRUE(it->done());
    EXPECT_EQ(other.remove(it), nullptr);
    delete it;
    EXPECT_EQ(map.setAt(static_cast<const KtRxObject *>(nullptr), &o), nullptr);
    (void)map.setAt(&k, nullptr);
    EXPECT_FALSE(map.has(&k)); // an entry holding null counts as absent
    EXPECT_EQ(map.count(), 1);
}
