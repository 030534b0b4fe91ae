// The runtime string: construction, buffer filling, comparison and copying.
#include "KtRxString.h"

#include "KtRxTestSupport.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

TEST(KtRxString, ConstructorsTakeThePartAsked)
{
    KtRxString stem(L"drawing.part.dwg", L'.', false);
    EXPECT_STREQ(stem.kwszPtr(), L"drawing");
    EXPECT_EQ(stem.length(), 7);

    KtRxString padded(L"ab", 4, false);
    ASSERT_EQ(padded.length(), 4);
    EXPECT_EQ(padded.getAt(1), L'b');
    EXPECT_EQ(padded.getAt(2), 0);
    EXPECT_EQ(padded.getAt(3), 0);

    KtRxString none1(nullptr, 3, false), none2(L"abc", 0, false), none3(L"", L'.', true);
    EXPECT_EQ(none1.length() + none2.length() + none3.length(), 0);
}

TEST(KtRxString, ReleaseBufferSetsTheLength)
{
    KtRxString s;
    wchar_t *buffer = s.getBuffer(5);
    ASSERT_NE(buffer, nullptr);
    wcscpy(buffer, L"hello");
    s.releaseBuffer(-1);
    EXPECT_EQ(s.length(), 5);
    EXPECT_TRUE(s == L"hello");

    buffer = s.getBuffer(5);
    wcscpy(buffer, L"hi");
    s.releaseBuffer(-1);
    EXPECT_EQ(s.length(), 2);
    EXPECT_TRUE(s == L"hi");

    s.releaseBuffer(10); // above the length: emptied
    EXPECT_EQ(s.length(), 0);
    EXPECT_TRUE(s == L"");
    EXPECT_EQ(s.getBuffer(-1), nullptr);
}

TEST(KtRxString, ComparisonFollowsTheFirstStringsCaseFlag)
{
    KtRxString empty, otherEmpty, text(L"abc", false);
    EXPECT_EQ(empty.comparedTo(&text), KtRx::kLessThan);
    EXPECT_EQ(text.comparedTo(&empty), KtRx::kGreaterThan);
    EXPECT_EQ(empty.comparedTo(&otherEmpty), KtRx::kEqual);
    EXPECT_EQ(text.comparedTo(nullptr), KtRx::kGreaterThan);
    KtRxTracked plain;
    EXPECT_EQ(text.comparedTo(&plain), KtRx::kNotOrderable);
    EXPECT_FALSE(text.isEqualTo(&plain));

    struct Case
    {
        const char *name;
        bool firstIgnores, secondIgnores, equal;
    };

    const Case cases[] = {
            {"first ignores case", true, false, true},
            {"both ignore case", true, true, true},
            {"first keeps case", false, true, false},
            {"both keep case", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtRxString a(L"AcDbLine", c.firstIgnores), b(L"ACDBLINE", c.secondIgnores);
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a.isEqualTo(&b), c.equal);
        EXPECT_EQ(a.comparedTo(&b) == KtRx::kEqual, c.equal);
    }
}

TEST(KtRxString, IndexingOutsideTheText)
{
    KtRxString s(L"ab", false);
    EXPECT_EQ(s.getAt(2), 0);
    EXPECT_EQ(s.getAt(-1), 0);
    s.at(1) = L'z';
    EXPECT_TRUE(s == L"az");
    EXPECT_EQ(fatalText([&] { s.at(2); }), L"KtRxString::at - index out bound!!");
}

TEST(KtRxString, CopyingAndAppending)
{
    KtRxString s(L"ab", true);
    s.catString(s);
    EXPECT_TRUE(s == L"abab");
    s.catString(s.kwszPtr() + 2); // a part of its own text
    EXPECT_TRUE(s == L"ababab");
    s.copyString(s.kwszPtr());
    EXPECT_TRUE(s == L"ababab");
    s = L"";
    EXPECT_EQ(s.length(), 0);
    EXPECT_TRUE(s.isIgnoreCase());

    KtRxString target(L"old", false);
    KtRxTracked plain;
    EXPECT_EQ(target.copyFrom(&plain), Tavo::eNotThatKindOfClass);
    EXPECT_TRUE(target == L"old");
    KtRxString source(L"abab", true);
    EXPECT_EQ(target.copyFrom(&source), Tavo::eOk);
    EXPECT_TRUE(target == L"ABAB"); // took the ignore-case flag too
}

TEST(KtRxString, CloneGivesAnEqualIndependentString)
{
    KtRxString s(L"Layer", true);
    std::unique_ptr<KtRxObject> copy(s.clone());
    ASSERT_NE(copy, nullptr);
    auto *string = KtRxString::cast(copy.get());
    ASSERT_NE(string, nullptr);
    EXPECT_TRUE(string->isIgnoreCase());
    EXPECT_NE(string->kwszPtr(), s.kwszPtr());
    EXPECT_TRUE(*string == L"layer");
}
