/*
 * Checks how KtString searches, cuts, compares, parses numbers and decodes escapes. A string can
 * hold a narrow form, a wide form or both, so many tests repeat the same cases on each form and
 * expect the same answer, apart from the differences noted where they occur. Lower-level routines
 * of PvCharOp and KtStringImp are also called directly. The last test replays stored inputs
 * through the fuzz driver.
 */
#include "KtString.h"
#include "KtStringImp.h"
#include "PvCharOpSearch.h"
#include "PvDbStringFuzzDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a string that holds both forms. The discarded kwszPtr call is what creates the wide form
// next to the narrow one, so it must stay.
KtString searchBothForms(const char *text)
{
    KtString s(text);
    (void)s.kwszPtr();
    return s;
}

// Copies the text into a std::wstring so that comparisons look at characters and not at pointers.
std::wstring searchWide(const KtString &s)
{
    return s.kwszPtr();
}

} // namespace

TEST(KtStringSearch, FindOnEveryForm)
{
    const KtString w(L"abcabc");
    EXPECT_EQ(w.find(L'c'), 2);
    EXPECT_EQ(w.findRev(L'c'), 5);
    EXPECT_EQ(w.find(L"bc"), 1);
    EXPECT_EQ(w.findRev(L"bc"), 4);
    EXPECT_EQ(w.findRev(L"abcabc"), 0);
    // A pattern longer than the text is simply not found.
    EXPECT_EQ(w.findRev(L"abcabcx"), -1);
    EXPECT_EQ(w.findOneOf(L"xc"), 2);
    // The set is searched from the end: position 5 is 'c', so the 'b' at 4 is the answer.
    EXPECT_EQ(w.findOneOfRev(L"ab"), 4);
    EXPECT_EQ(w.findOneOf(L""), -1);
    EXPECT_EQ(w.findOneOfRev(L"xyz"), -1);
    EXPECT_EQ(w.find(L'z'), -1);
    EXPECT_EQ(w.find(L"cb"), -1);
    EXPECT_EQ(w.find(KtString("ca")), 2);
    EXPECT_EQ(w.findRev(KtString(L"a")), 3);

    // NUL and empty patterns give the length; nothing is found in the empty string.
    EXPECT_EQ(w.find(L'\0'), 6);
    EXPECT_EQ(w.find(L""), 6);
    EXPECT_EQ(w.find(KtString()), 6);
    // A null pattern differs from an empty one: it gives -1, not the length.
    EXPECT_EQ(w.find(static_cast<const wchar_t *>(nullptr)), -1);
    EXPECT_EQ(KtString().find(L'\0'), -1);
    EXPECT_EQ(KtString().find(L""), 0);
    EXPECT_EQ(KtString().find(L"a"), -1);
    EXPECT_EQ(KtString().findOneOf(L"a"), -1);

    // A narrow-only string is searched byte-wise for ASCII, its wide form for text.
    const KtString n("a\\U+00E9b");
    // The result counts positions in the form that was searched. The escape takes seven bytes, so
    // 'b' is at byte 8, but the pattern "b" is looked up in the wide text, where the escape is one
    // character and 'b' is at 2. Positions from the two overloads must not be mixed.
    EXPECT_EQ(n.find(L'b'), 8);
    EXPECT_EQ(n.findRev(L'a'), 0);
    EXPECT_EQ(n.find(L"b"), 2);
    EXPECT_EQ(n.find(L'\u00E9'), 1);
    EXPECT_EQ(KtString("abcabc").findRev(L'c'), 5);
    EXPECT_EQ(KtString("abcabc").findRev(L'z'), -1);
}

TEST(KtStringSearch, CharOpRoutines)
{
    // The routines treat the position differently on failure: the wide findRev leaves it alone,
    // while find and the byte findRev set it to -1. The returned pointer tells in each case
    // whether there was a match.
    int position = 99;
    EXPECT_EQ(PvCharOp::findRev(L"abc", L"x", 0, &position), nullptr);
    EXPECT_EQ(position, 99); // untouched when not found
    const wchar_t *text = L"xxabxab";
    EXPECT_EQ(PvCharOp::findRev(text, L"ab", 0, &position), text + 5);
    EXPECT_EQ(position, 5);
    EXPECT_EQ(PvCharOp::find(text, L"ab", 0, &position), text + 2);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(PvCharOp::find(text, L"q", 0, &position), nullptr);
    EXPECT_EQ(position, -1);
    const auto *bytes = reinterpret_cast<const unsigned char *>("abca");
    EXPECT_EQ(PvCharOp::findRev(bytes, 'a', 0, &position), bytes + 3);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(PvCharOp::findRev(bytes, 'z', 0, &position), nullptr);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(PvCharOp::findRev(reinterpret_cast<const unsigned char *>(""), 'a', 0, &position),
              nullptr);
}

TEST(KtStringSearch, Substrings)
{
    struct Case
    {
        const char *name;
        int position;
        int count;
        const wchar_t *text;
    };

    // A negative start moves to 0 without shortening the count, so -3 with 2 gives "ab". A
    // negative count means the rest of the text, and a count that is too long stops at the end.
    const Case cases[] = {
            {"middle", 1, 2, L"bc"},
            {"rest", 1, -1, L"bcdef"},
            {"none", 1, 0, L""},
            {"negative start", -3, 2, L"ab"},
            {"count below -1", 2, -7, L"cdef"},
            {"past the end", 9, 2, L""},
            {"long count", 4, 50, L"ef"},
    };
    for (const KtString &s : {KtString("abcdef"), KtString(L"abcdef"), searchBothForms("abcdef")}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(searchWide(s.substr(c.position, c.count)), c.text);
        }
        // With one argument substr takes a count from the front, not a start position: 3 gives
        // "abc", not "def".
        EXPECT_EQ(searchWide(s.substr(3)), L"abc");
        EXPECT_EQ(searchWide(s.substrRev(2)), L"ef");
        EXPECT_EQ(searchWide(s.substrRev(6)), L"abcdef");
        EXPECT_EQ(searchWide(s.substrRev(10)), L"abcdef");
        EXPECT_EQ(searchWide(s.substrRev(0)), L"");
        // Here -1 does not mean the rest, as it does for substr; zero and negative counts give an
        // empty string.
        EXPECT_EQ(searchWide(s.substrRev(-1)), L"");
        EXPECT_EQ(searchWide(s.substrRev(-5)), L"");
    }
    EXPECT_TRUE(KtString().substr(0, 3).isEmpty());
    EXPECT_TRUE(KtString().substrRev(3).isEmpty());
    // The cut keeps the form it was made in.
    EXPECT_EQ(KtStringImp::kind(KtString(L"abcdef").substr(1, 2)), KtStringImp::kWideInline);
    // A string that holds both forms is cut in its narrow form, so the piece is narrow only.
    EXPECT_EQ(KtStringImp::kind(searchBothForms("abcdef").substr(1, 2)),
              KtStringImp::kNarrowInline);
}

TEST(KtStringSearch, CompareOrdersEveryPairOfForms)
{
    struct Case
    {
        const char *name;
        const wchar_t *left;
        const wchar_t *right;
        bool noCase;
        int order;
    };

    // The underscore rows fix the direction of folding: 'A' is 65 and '_' is 95, but 'A' folds to
    // 'a', 97, which moves it behind '_'. Folding to upper case would turn that order round.
    const Case cases[] = {
            {"equal", L"abc", L"abc", false, 0},
            {"shorter first", L"ab", L"abc", false, -1},
            {"longer after", L"abc", L"ab", false, 1},
            {"no case, ABC before abd", L"ABC", L"abd", true, -1},
            {"no case, equal", L"ABC", L"abc", true, 0},
            {"no case, A after _", L"A", L"_", true, 1},
            {"case, A before _", L"A", L"_", false, -1},
            {"non-ASCII decides by code point", L"a\u00E9", L"a\u00FC", false, -1},
            {"non-ASCII after ASCII", L"\u00E9", L"zz", false, 1},
            {"non-ASCII equal", L"x\u00E9y", L"x\u00E9y", false, 0},
    };
    // Every form of each side, so each of the three comparison routines is taken.
    auto forms = [](const wchar_t *text) {
        const KtString w(text);
        const KtString n(w.kszPtr()); // narrow-only, escapes for non-ASCII
        KtString both(n.kszPtr());
        (void)both.kwszPtr();
        // The three entries are wide only, narrow only and both, so nine pairs are compared for
        // each row.
        return std::vector<KtString>{w, n, both};
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const KtString &l : forms(c.left)) {
            for (const KtString &r : forms(c.right)) {
                // The trace packs both kinds into one number, with the left kind in the tens.
                SCOPED_TRACE(int(KtStringImp::kind(l)) * 10 + int(KtStringImp::kind(r)));
                // Two narrow texts order by their bytes, escapes as written.
                if (KtStringImp::isUnicodeNotInSync(l) && KtStringImp::isUnicodeNotInSync(r)
                    && std::strcmp(c.name, "non-ASCII after ASCII") == 0) {
                    // The narrow left side starts with the backslash of its escape, 92, which is
                    // below 'z', 122. As characters, U+00E9 comes after 'z', so this pair gives
                    // the opposite sign to the table.
                    EXPECT_EQ(l.compare(r), -1);
                    continue;
                }
                // The objects are compared before kwszPtr is called on r, because that call adds a
                // wide form and r would no longer be of the kind under test.
                EXPECT_EQ(c.noCase ? l.compareNoCase(r) : l.compare(r), c.order);
                EXPECT_EQ(c.noCase ? l.compareNoCase(r.kwszPtr()) : l.compare(r.kwszPtr()),
                          c.order);
                EXPECT_EQ(c.noCase ? l.compareNoCase(r.kszPtr()) : l.compare(r.kszPtr()), c.order);
            }
        }
    }
    EXPECT_EQ(KtString().compare(L""), 0);
    // A null pointer compares like the empty string.
    EXPECT_EQ(KtString().compare(static_cast<const char *>(nullptr)), 0);
    EXPECT_EQ(KtString("abc").compare(L""), 1);
    EXPECT_EQ(KtString().compare("abc"), -1);
    EXPECT_EQ(KtString(L"b").compare(L'a'), 1);
    EXPECT_EQ(KtString(L"b").compareNoCase(L'B'), 0);
    EXPECT_EQ(KtString("abc").compare(KtString()), 1);
}

TEST(KtStringSearch, Match)
{
    // The result is the number of leading characters that agree, so "abXd" gives 2 although the
    // last character matches again, and a longer argument gives at most the length of the string.
    for (const KtString &s : {KtString("abcd"), KtString(L"abcd"), searchBothForms("abcd")}) {
        EXPECT_EQ(s.match("abXd"), 2);
        EXPECT_EQ(s.match(L"abXd"), 2);
        EXPECT_EQ(s.match(KtString(L"abcdef")), 4);
        EXPECT_EQ(s.match(KtString("ab")), 2);
        EXPECT_EQ(s.matchNoCase("ABcD"), 4);
        EXPECT_EQ(s.matchNoCase(L"aBx"), 2);
        EXPECT_EQ(s.matchNoCase(KtString("ABCD")), 4);
        EXPECT_EQ(s.matchNoCase(KtString(L"ABxD")), 2);
        EXPECT_EQ(s.match(""), 0);
        EXPECT_EQ(s.match(static_cast<const wchar_t *>(nullptr)), 0);
        EXPECT_EQ(s.match(KtString()), 0);
    }
    EXPECT_EQ(KtString("ABcd").matchNoCase(KtString("abCD")), 4);
    EXPECT_EQ(KtString().match("a"), 0);
    // Lowering folds A-Z only: '[' and '{' never agree.
    EXPECT_EQ(KtString(L"a[").matchNoCase(L"A{"), 1);
}

TEST(KtStringSearch, NumberParsing)
{
    // The last four fields are the results of asDeci, asHex, asUDeci and asUHex. They are 64 bits
    // wide so that one type can hold both negative and large unsigned values.
    struct Case
    {
        const char *text;
        int flags;
        std::int64_t deci, hex, udeci, uhex;
    };

    // All 32 bits set: the unsigned readers report a failure this way under flag 1, where the
    // signed readers report -1.
    constexpr std::int64_t kFail32 = 0xFFFFFFFF;
    // Without flag 1 a failure gives 0. The same text can fit one base and not the other:
    // "100000000" is fine as decimal but needs 33 bits as hexadecimal. A minus sign fails in the
    // unsigned readers, and a prefix, a plus sign or a leading blank fails in all four. Under flag
    // 1 the signed result -1 is ambiguous, as "-1" itself gives it too.
    const Case cases[] = {
            {"2147483647", 0, 2147483647, 0, 2147483647, 0},
            {"-2147483648", 0, -2147483647 - 1, 0, 0, 0},
            {"2147483648", 0, 0, 0, 2147483648, 0},
            {"2147483648", 1, -1, -1, 2147483648, kFail32},
            {"ffffffff", 0, 0, 0, 0, 0xFFFFFFFF},
            {"7FFFFFFF", 0, 0, 0x7FFFFFFF, 0, 0x7FFFFFFF},
            {"-80000000", 0, -80000000, -2147483647 - 1, 0, 0},
            {"0x10", 0, 0, 0, 0, 0},
            {"0x10", 1, -1, -1, kFail32, kFail32},
            {"-1", 0, -1, -1, 0, 0},
            {"-1", 1, -1, -1, kFail32, kFail32},
            {"+1", 1, -1, -1, kFail32, kFail32},
            {" 1", 0, 0, 0, 0, 0},
            {"-", 1, 0, 0, kFail32, kFail32},
            {"4294967295", 0, 0, 0, 4294967295, 0},
            {"4294967296", 0, 0, 0, 0, 0},
            {"100000000", 0, 100000000, 0, 100000000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " flags " + std::to_string(c.flags));
        // Parses the text once from a narrow string and once from one made of wide text.
        for (const KtString &s : {KtString(c.text), KtString(KtString(c.text).kwszPtr())}) {
            EXPECT_EQ(s.asDeci(c.flags), static_cast<std::int32_t>(c.deci));
            EXPECT_EQ(s.asHex(c.flags), static_cast<std::int32_t>(c.hex));
            EXPECT_EQ(s.asUDeci(c.flags), static_cast<std::uint32_t>(c.udeci));
            EXPECT_EQ(s.asUHex(c.flags), static_cast<std::uint32_t>(c.uhex));
        }
    }
    // The empty string fails only with both flags.
    EXPECT_EQ(KtString().asDeci(0), 0);
    EXPECT_EQ(KtString().asDeci(1), 0);
    EXPECT_EQ(KtString().asDeci(8), 0);
    // 9 combines flags 8 and 1: a text without digits counts as a failure only with 8, and the
    // failure shows as -1 only with 1.
    EXPECT_EQ(KtString().asDeci(9), -1);
    EXPECT_EQ(KtString("-").asDeci(9), -1);

    EXPECT_EQ(KtString("9223372036854775807").asDeci64(), INT64_MAX);
    EXPECT_EQ(KtString("-9223372036854775808").asDeci64(), INT64_MIN);
    EXPECT_EQ(KtString("9223372036854775808").asDeci64(1), -1);
    EXPECT_EQ(KtString("18446744073709551615").asUDeci64(), UINT64_MAX);
    // Just past the limit: caught before the multiplication wraps.
    EXPECT_EQ(KtString("18446744073709551616").asUDeci64(), 0u);
    // The digits before the last form 1844674407370955162, and ten times that is 2^64 + 4, which
    // would wrap to a harmless-looking 4. In the line above the product still fits and only adding
    // the 6 goes past the limit.
    EXPECT_EQ(KtString("18446744073709551620").asUDeci64(), 0u);
    EXPECT_EQ(KtString("FFFFFFFFFFFFFFFF").asUHex64(), UINT64_MAX);
    EXPECT_EQ(KtString("10000000000000000").asUHex64(1), UINT64_MAX);
    EXPECT_EQ(KtString("-8000000000000000").asHex64(), INT64_MIN);
    // Handles are read as hexadecimal, so "1F" is 31.
    EXPECT_EQ(KtString(L"1F").asKtDbHandle(), KtDbHandle(0x1F));
    EXPECT_TRUE(KtString("xyz").asKtDbHandle().isNull());
    // A non-hexadecimal character gives the null handle even where flag 1 makes other failures
    // all bits set; an overflow still follows the flag.
    EXPECT_TRUE(KtString("1G").asKtDbHandle(1).isNull());
    EXPECT_TRUE(KtString(L"-1").asKtDbHandle(1).isNull());
    EXPECT_EQ(KtString("10000000000000000").asKtDbHandle(1), KtDbHandle(~0ull));
}

TEST(KtStringSearch, EscapesInWideText)
{
    // The change is the new length minus the old one, so it is zero or negative here.
    struct Case
    {
        const wchar_t *text;
        const wchar_t *decoded;
        int change;
    };

    // A \\U+ escape has seven characters and becomes one, a change of -6; a \\M+ escape has eight,
    // a change of -7. Two escapes add up, giving -12. An escape that cannot be decoded stays in
    // the text unchanged, with a change of 0.
    const Case cases[] = {
            {L"A\\U+0042C", L"ABC", -6},
            {L"\\u+00e9\\U+00FC", L"\u00E9\u00FC", -12},
            {L"\\M+10041x", L"Ax", -7},            // an ASCII code of code page 1
            {L"\\M+00041", L"A", -7},              // the system code page
            {L"\\M+18140", L"\u3000", -7},         // a double-byte code of code page 1
            {L"\\M+1FFFF", L"\\M+1FFFF", 0},       // no character of code page 1: kept
            {L"\\M+60041", L"\\M+60041", 0},       // no code page 6
            {L"\\m+10041", L"\\m+10041", 0},       // lower-case m is no escape here
            {L"\\U+00G1", L"\\U+00G1", 0},         // not hexadecimal
            {L"tail \\U+004", L"tail \\U+004", 0}, // cut short by the end
            {L"a\\U+0000b", L"a\\U+0000b", 0},     // a NUL would cut the text: kept
            {L"", L"", 0},
    };
    for (const Case &c : cases) {
        std::wstring buffer(c.text);
        // The trace is taken before the call, while the buffer still holds the source text,
        // because decoding works in place.
        SCOPED_TRACE(std::string(buffer.begin(), buffer.end()));
        EXPECT_EQ(KtStringImp::MIFCIFStrToUniStr(&buffer[0]), c.change);
        // Compares up to the terminator through c_str, because the std::wstring keeps its old size
        // after its characters have been shortened in place.
        EXPECT_STREQ(buffer.c_str(), c.decoded);
    }
    EXPECT_EQ(KtStringImp::MIFCIFStrToUniStr(nullptr), 0);
}

TEST(KtStringSearch, FuzzSeedsReplay)
{
    // Lengths are given explicitly because the first seed starts with a NUL, which would end a
    // plain C string. The literals are split after the first byte where a hexadecimal digit
    // follows, since \x would otherwise take those digits as part of its own number.
    const std::string seeds[] = {
            std::string("\x00"
                        "2147483648",
                        11),
            std::string("\x01"
                        "A\\U+0042C\\M+10041",
                        18),
            std::string("\x02"
                        "abc\\u+00e9",
                        11),
            std::string("\x03", 1),
            std::string("\x07-9223372036854775808\\", 22),
            // An escape of NUL once cut the decoded text short.
            std::string("\x02"
                        "a\\u+\\u+00000e9 \xE9\xF5",
                        18),
    };
    // Nothing is compared here; a seed passes when the driver returns normally.
    for (const std::string &seed : seeds)
        pvDbStringFuzz(reinterpret_cast<const std::uint8_t *>(seed.data()), seed.size());
}
