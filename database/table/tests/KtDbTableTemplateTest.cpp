#include "KtTableVariant.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// Runs f and answers the wide text it threw, or null when it threw nothing.
template <class F> const wchar_t *tableVariantThrown(F f)
{
    try {
        f();
    } catch (const wchar_t *text) {
        return text;
    }
    return nullptr;
}

KtCmColor tableVariantRed()
{
    KtCmColor color;
    EXPECT_EQ(color.setColorIndex(1), Tavo::eOk);
    return color;
}

} // namespace

TEST(KtTableVariantTest, SwitchingKindDestroysThePreviousPayload)
{
    KtTableVariant value;
    value.setCmColor(tableVariantRed());
    ASSERT_EQ(value.varType(), KtTableVariant::kCmColor);
    EXPECT_EQ(value.getCmColor(), tableVariantRed());

    // An id is compared by its stub pointer only; this one is never opened.
    alignas(8) static unsigned char stubMark[64];
    const KtDbObjectId id(reinterpret_cast<KtDbStub *>(stubMark));
    value.setObjectId(id);
    EXPECT_EQ(value.varType(), KtTableVariant::kObjectId);
    EXPECT_EQ(value.getObjectId(), id);
    const wchar_t *thrown = tableVariantThrown([&] { (void)value.getCmColor(); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_STREQ(thrown, L"eInvalidVariantType");

    // Back to a kind of the base: the table payload is gone and the base value is plain.
    value.setString(KtString(L"cell"));
    EXPECT_EQ(value.varType(), KtVariant::kString);
    EXPECT_STREQ(value.getString().kwszPtr(), L"cell");
    EXPECT_NE(tableVariantThrown([&] { (void)value.getObjectId(); }), nullptr);
}

TEST(KtTableVariantTest, GettersOfAnotherKindThrow)
{
    KtTableVariant empty;
    KtTableVariant number(KtVariant(2.5));
    for (const KtTableVariant *value : {&empty, &number}) {
        EXPECT_STREQ(tableVariantThrown([&] { (void)value->getCmColor(); }),
                     L"eInvalidVariantType");
        EXPECT_STREQ(tableVariantThrown([&] { (void)value->getObjectId(); }),
                     L"eInvalidVariantType");
        EXPECT_STREQ(tableVariantThrown([&] { (void)value->getFormatData(); }),
                     L"eInvalidVariantType");
    }
}

TEST(KtTableVariantTest, CopiesOwnTheirPayload)
{
    KtFormatData format;
    format.m_dataType = 2;
    format.m_unitType = 4;
    format.m_format = KtString(L"%lu2%pr3");
    KtTableVariant source;
    source.setFormatData(format);

    KtTableVariant copy(source);
    ASSERT_EQ(copy.varType(), KtTableVariant::kFormatData);
    EXPECT_EQ(copy.getFormatData().m_dataType, 2);
    EXPECT_EQ(copy.getFormatData().m_unitType, 4);
    KtFormatData changed = copy.getFormatData();
    changed.m_format = KtString(L"%lu6");
    copy.setFormatData(changed);
    EXPECT_STREQ(source.getFormatData().m_format.kwszPtr(), L"%lu2%pr3");
    EXPECT_STREQ(copy.getFormatData().m_format.kwszPtr(), L"%lu6");

    // Assignment between table kinds and from a base variant, through both operators.
    KtTableVariant colour;
    colour.setCmColor(tableVariantRed());
    copy = colour;
    EXPECT_EQ(copy.varType(), KtTableVariant::kCmColor);
    EXPECT_EQ(copy.getCmColor(), tableVariantRed());
    const KtVariant &asBase = source;
    copy = asBase;
    EXPECT_EQ(copy.varType(), KtTableVariant::kFormatData);
    EXPECT_STREQ(copy.getFormatData().m_format.kwszPtr(), L"%lu2%pr3");
    copy = KtVariant(KtString(L"text"));
    EXPECT_EQ(copy.varType(), KtVariant::kString);
    EXPECT_STREQ(copy.getString().kwszPtr(), L"text");
    copy = copy;
    EXPECT_STREQ(copy.getString().kwszPtr(), L"text");
}

TEST(KtTableVariantTest, BaseValuesKeepTheirTypeAndValue)
{
    const KtTableVariant number(KtVariant(2.5));
    EXPECT_EQ(number.varType(), KtVariant::kDouble);
    EXPECT_DOUBLE_EQ(number.getDouble(), 2.5);
    const KtTableVariant copied(number);
    EXPECT_DOUBLE_EQ(copied.getDouble(), 2.5);
    const KtTableVariant text(KtVariant(KtString(L"abc")));
    EXPECT_STREQ(text.getString().kwszPtr(), L"abc");
}

TEST(KtTableVariantTest, FactoriesOfTheTableKinds)
{
    const KtVariant::TypeFactory *colour = KtTableVariant::typeFactory(KtTableVariant::kCmColor);
    const KtVariant::TypeFactory *id = KtTableVariant::typeFactory(KtTableVariant::kObjectId);
    const KtVariant::TypeFactory *format = KtTableVariant::typeFactory(KtTableVariant::kFormatData);
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(id, nullptr);
    ASSERT_NE(format, nullptr);
    EXPECT_NE(colour, id);
    EXPECT_NE(id, format);
    EXPECT_EQ(KtTableVariant::typeFactory(KtVariant::kDouble),
              KtVariant::typeFactory(KtVariant::kDouble));
}
