// Variants: integer widths, equality, copy-on-write arrays and the kinds of the field variant.
#include "KtVariant.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// Runs f and answers whether it threw the variant's type-mismatch text.
template <class F> bool variantThrowsMismatch(F f)
{
    try {
        f();
    } catch (const wchar_t *text) {
        return std::wcscmp(text, L"ERROR") == 0;
    }
    return false;
}

} // namespace

TEST(KtVariant, IntegerGettersWidenAndRefuseWiderPayloads)
{
    KtVariant v;
    v.setInt32(-1);
    EXPECT_EQ(v.varType(), KtVariant::kInt32);
    EXPECT_EQ(v.getInt64(), 4294967295LL); // zero-extended, not sign-extended
    EXPECT_EQ(v.getUInt32(), 0xFFFFFFFFu);
    EXPECT_TRUE(variantThrowsMismatch([&] { (void)v.getInt16(); }));
    EXPECT_TRUE(variantThrowsMismatch([&] { (void)v.getDouble(); }));
    EXPECT_EQ(v.getInt32(), -1); // the failed getters left it alone

    v.setUInt8(200);
    EXPECT_EQ(v.getInt32(), 200);
    v.setBool(true);
    EXPECT_EQ(v.getInt64(), 1);
    v.setInt64(-5);
    EXPECT_TRUE(variantThrowsMismatch([&] { (void)v.getInt32(); }));

    EXPECT_EQ(KtVariant::appropriateIntPtrType(4), KtVariant::kInt32);
    EXPECT_EQ(KtVariant::appropriateIntPtrType(8), KtVariant::kInt64);
    EXPECT_TRUE(variantThrowsMismatch([] { (void)KtVariant::appropriateIntPtrType(3); }));
}

TEST(KtVariant, Equality)
{
    EXPECT_FALSE(KtVariant() == KtVariant()); // empty never equals
    EXPECT_TRUE(KtVariant(0.1 + 0.2) == KtVariant(0.3));
    EXPECT_FALSE(KtVariant(0.3) == KtVariant(0.3 + 1e-9));
    EXPECT_TRUE(KtVariant(KtString(L"abc")) == KtVariant(KtString(L"abc")));
    EXPECT_FALSE(KtVariant(KtString(L"abc")) == KtVariant(KtString(L"abd")));
    EXPECT_FALSE(KtVariant(5) == KtVariant(5LL)); // another width is another kind
    EXPECT_TRUE(KtVariant(true) == KtVariant(true));

    int n = 5;
    KtVariant pointer;
    pointer.setInt32Ptr(&n);
    EXPECT_FALSE(pointer == pointer); // pointer kinds never compare equal
    EXPECT_TRUE(variantThrowsMismatch([&] { (void)(KtVariant(5) == pointer); }));
}

TEST(KtVariant, CopiesShareArraysUntilOneChanges)
{
    KtVariant first;
    PvVector<std::int32_t> &numbers = first.asInt32Array();
    numbers.push_back(1);
    numbers.push_back(2);

    KtVariant second(first);
    EXPECT_EQ(second.getInt32Array().asArrayPtr(), first.getInt32Array().asArrayPtr());
    second.asInt32Array()[0] = 9;
    EXPECT_EQ(second.getInt32Array()[0], 9);
    EXPECT_EQ(first.getInt32Array()[0], 1);
    EXPECT_EQ(first.getInt32Array().length(), 2);

    // A text array replacing another releases the old texts as texts.
    KtVariant names;
    names.asStringArray().push_back(KtString(L"first"));
    KtVariant others;
    others.asStringArray().push_back(KtString(L"second"));
    names = others;
    ASSERT_EQ(names.getStringArray().length(), 1);
    EXPECT_EQ(names.getStringArray()[0].compare(L"second"), 0);

    // The unsigned array shares the tag of its width.
    KtVariant bytes;
    bytes.asUInt8Array().push_back(200);
    EXPECT_EQ(bytes.varType(), KtVariant::kArray | KtVariant::kInt8);
    EXPECT_EQ(bytes.getInt8Array().length(), 1);
    EXPECT_EQ(bytes.getUInt8Array()[0], 200);
}

TEST(KtVariant, TextIsOwnedAndReleasedOnTheNextKind)
{
    KtString original(L"payload");
    KtVariant v(original);
    KtVariant copy;
    copy = v;
    original.assign(L"changed");
    v.setString(KtString(L"other"));
    EXPECT_EQ(copy.getString().compare(L"payload"), 0);
    copy.setString(copy.getString()); // its own text as the source
    EXPECT_EQ(copy.getString().compare(L"payload"), 0);
    copy.setDouble(2.5); // the sanitizer reports the text if it leaked
    EXPECT_TRUE(variantThrowsMismatch([&] { (void)copy.getString(); }));
    EXPECT_DOUBLE_EQ(copy.getDouble(), 2.5);
}

TEST(KtFieldVariant, Kinds)
{
    KtFieldVariant a;
    a.setPoint2d(KtGePoint2d(1.0, 2.0));
    KtFieldVariant b;
    b.setPoint2d(KtGePoint2d(1.0, 2.0 + 1e-12));
    EXPECT_TRUE(a == b);
    EXPECT_EQ(KtFieldVariant().getPoint3d(), KtGePoint3d(0, 0, 0));

    KtFieldVariant real;
    real.setDouble(1.5);
    EXPECT_TRUE(real.getObjectId().isNull());
    EXPECT_EQ(real.getPoint2d(), KtGePoint2d(0, 0));
    EXPECT_TRUE(variantThrowsMismatch([&] { (void)real.getBinaryData(); }));

    KtFieldVariant bytes;
    bytes.setBinaryData(PvBinaryData{1, 2, 3});
    KtFieldVariant copy(bytes);
    EXPECT_TRUE(copy == bytes);
    bytes.setBinaryData(bytes.getBinaryData()); // its own bytes as the source
    EXPECT_EQ(bytes.getBinaryData(), (PvBinaryData{1, 2, 3}));
    copy = real; // the byte vector goes, the real comes
    EXPECT_DOUBLE_EQ(copy.getDouble(), 1.5);

    // A field kind survives a copy through the base type.
    const KtVariant &asBase = a;
    KtFieldVariant fromBase(asBase);
    EXPECT_EQ(fromBase.getPoint2d(), KtGePoint2d(1.0, 2.0));
}
