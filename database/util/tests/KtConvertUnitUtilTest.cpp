#include "KtConvertUnitUtil.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

wchar_t *cvTestCopy(const wchar_t *text)
{
    wchar_t *copy = new wchar_t[std::wcslen(text) + 1];
    std::wcscpy(copy, text);
    return copy;
}

// A few units in the list for one test; the list is emptied again afterwards.
class KtConvertUnitUtilTest : public testing::Test
{
protected:
    void TearDown() override { KtConvertUnitUtil::freeUnitList(); }

    static PV_CvFundamental *addUnit(std::initializer_list<const wchar_t *> names, double factor,
                                     std::initializer_list<double> dimension,
                                     const wchar_t *definition = nullptr)
    {
        PV_CvFundamental *r = nullptr;
        EXPECT_TRUE(KtConvertUnitUtil::pv_CVunitMakeLink(r));
        r->names = new wchar_t *[names.size()];
        for (const wchar_t *n : names)
            r->names[r->nameCount++] = cvTestCopy(n);
        r->factor = factor;
        int i = 0;
        for (double d : dimension)
            r->dimension[i++] = d;
        if (definition)
            r->definition = cvTestCopy(definition);
        return r;
    }

    static void addStandardUnits()
    {
        addUnit({L"m", L"meter", L"metre"}, 1, {1});
        addUnit({L"in", L"inch"}, 0.0254, {1});
        addUnit({L"s", L"sec"}, 1, {0, 0, 1});
        addUnit({L"kg"}, 1, {0, 1});
        addUnit({L"N", L"newton"}, 0, {}, L"kg*m/s^2");
        addUnit({L"square"}, 0, {}, L"^2");
        addUnit({L"loop"}, 0, {}, L"loop*m");
    }

    static std::wstring parse(const wchar_t *text)
    {
        std::unique_ptr<wchar_t[]> parsed(KtConvertUnitUtil::pv_CVParseString(text));
        return parsed ? parsed.get() : L"(null)";
    }
};

TEST_F(KtConvertUnitUtilTest, EmptyListConvertsNothing)
{
    EXPECT_EQ(KtConvertUnitUtil::readUntFileData(), Tavo::eOk);
    KtConvertUnitUtil cv(1, L"m", L"mm");
    EXPECT_FALSE(cv.doConvertUnit());
    EXPECT_EQ(cv.result(), 0);
    PV_CvFundamental *found = nullptr;
    EXPECT_EQ(KtConvertUnitUtil::pv_CVSearchLink(found, L"m"), -1);
    EXPECT_EQ(found, nullptr);
}

TEST_F(KtConvertUnitUtilTest, Converts)
{
    addStandardUnits();

    struct Case
    {
        double value;
        const wchar_t *from, *to;
        bool ok;
        double expected;
    };

    const Case cases[] = {
            {10, L"in", L"m", true, 0.254},
            {10, L"INCH", L"Metre", true, 0.254},
            {1, L"square in", L"m^2", true, 0.0254 * 0.0254},
            {2, L"N", L"kg m / sec^2", true, 2},
            {3, L"in*in/in", L"m", true, 3 * 0.0254},
            {1, L"2 m", L"in", true, 2 / 0.0254},
            {1, L"in", L"kg", false, 0},
            {1, L"in", L"furlong", false, 0},
            {1, L"in */ in", L"m", false, 0},
            {1, L"loop", L"m", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.from) + L" -> " + c.to));
        KtConvertUnitUtil cv(c.value, c.from, c.to);
        EXPECT_EQ(cv.doConvertUnit(), c.ok);
        EXPECT_NEAR(cv.result(), c.expected, 1e-12);
    }
}

TEST_F(KtConvertUnitUtilTest, NormalisesExpressions)
{
    addStandardUnits();
    EXPECT_EQ(parse(L"square in"), L"in^2");
    EXPECT_EQ(parse(L"square in*s"), L"in^2*s");
    EXPECT_EQ(parse(L"kg*m/s^2"), L"kg*m/s^2");
    EXPECT_EQ(parse(L"big m"), L" m");            // unknown words drop, their separator stays
    EXPECT_EQ(parse(L"m furlong"), L"m furlong"); // the last word is kept as it is
    EXPECT_EQ(parse(nullptr), L"(null)");
}

TEST_F(KtConvertUnitUtilTest, ListAndTextHelpers)
{
    addUnit({L"a", L"b"}, 1, {});
    addUnit({L"c", L"d", L"e"}, 1, {});
    PV_CvFundamental *found = nullptr;
    EXPECT_EQ(KtConvertUnitUtil::pv_CVSearchLink(found, L"D"), 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->nameCount, 3);
    EXPECT_EQ(KtConvertUnitUtil::pv_CVSearchLink(found, L"z"), 3);
    EXPECT_EQ(found, nullptr);

    PV_CvFundamental target;
    target.factor = 5;
    target.dimension[2] = 1;
    KtConvertUnitUtil::pv_copyfund(nullptr, &target);
    EXPECT_EQ(target.factor, 0);
    EXPECT_EQ(target.dimension[2], 0);

    EXPECT_EQ(KtConvertUnitUtil::strings_i_compare(L"ABC", L"abc"), 0);
    EXPECT_LT(KtConvertUnitUtil::strings_i_compare(L"abc", L"abd"), 0);
    EXPECT_EQ(KtConvertUnitUtil::strings_i_compare(nullptr, L"a"), -1);

    struct OpCase
    {
        const wchar_t *text;
        int pos, operation, endPos;
    };

    for (const OpCase &c : {OpCase{L"a * b", 1, KtConvertUnitUtil::kMultiply, 3},
                            OpCase{L"a   b", 1, KtConvertUnitUtil::kMultiply, 3},
                            OpCase{L"a / b", 1, KtConvertUnitUtil::kDivide, 3},
                            OpCase{L"a*/b", 1, KtConvertUnitUtil::kBadOperation, 1},
                            OpCase{L"a//b", 1, KtConvertUnitUtil::kBadOperation, 1},
                            OpCase{L"ab", 1, KtConvertUnitUtil::kBadOperation, 1}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        int pos = c.pos;
        EXPECT_EQ(KtConvertUnitUtil::pv_getactiontype(c.text, pos), c.operation);
        EXPECT_EQ(pos, c.endPos);
    }
    EXPECT_EQ(KtConvertUnitUtil::pv_eval(2, 4, KtConvertUnitUtil::kPower, 3), 2.0);
    EXPECT_EQ(KtConvertUnitUtil::pv_eval(2, 4, 9, 3), 2.0);

    struct TrimCase
    {
        const wchar_t *text, *letters, *expected;
    };

    for (const TrimCase &c :
         {TrimCase{L"  a b  ", L"B", L"a b  "}, TrimCase{L"  a b  ", L"e", L"  a b"},
          TrimCase{L"  a b c  ", L"M", L"  abc  "}, TrimCase{L"  a b  ", L"bEm", L"ab"},
          TrimCase{L"    ", L"", L""}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text) + L"|" + c.letters));
        std::wstring buffer = c.text;
        KtConvertUnitUtil::pv_trim(&buffer[0], c.letters);
        EXPECT_EQ(std::wstring(buffer.c_str()), c.expected);
    }
}

} // namespace
